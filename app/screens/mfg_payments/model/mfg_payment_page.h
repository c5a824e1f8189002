#pragma once

#include "core/json.h"

#include <QString>

/// The answer of one payment statement (`mfg_payment_page.php?op=view`). No answer fails the
/// load here: a member that is missing or of another kind reads as empty. The statement's
/// amount reads as the tolerant number (0 when it does not read), `tpl_active` and the
/// statement's `actions.edit_lines` by the loose flag (true, 1 or "1"), texts as the server
/// writes them. Free-form, as they came: `view` (the statement, which the approval part reads:
/// its seal steps, alert, hints and actions), its `lines` (read by the line editor), its
/// `invoice` (read by the shared invoice badge and viewer) and `texts` (the page's `t`, which
/// the labels and those parts read). Value type.
struct MfgPaymentPage {
    QString worker;
    QString month;
    double amount = 0;
    QString printWeb;
    bool editLines = false;
    bool tplActive = false;
    QString portalAdminUrl;
    kjson::Object view;
    kjson::Object lines;
    kjson::Object invoice;
    kjson::Object texts;

    [[nodiscard]] static MfgPaymentPage fromJson(const kjson::Object &answer);
};
