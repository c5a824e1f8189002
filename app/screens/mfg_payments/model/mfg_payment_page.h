#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/mfg_payments/model/mfg_invoice.h"

#include <QList>
#include <QString>

#include <optional>

/// One seal step of a statement's approval (`hanko`).
struct MfgSealStep {
    /// "done", "returned", "you", "now" or anything else (still to come).
    QString state;
    QString label;
    QString who;
    /// When it was sealed, or the step's note.
    QString at;
    /// The text inside a done step's seal.
    QString seal;
};

/// The payment alert under the seals.
struct MfgPayAlert {
    QString tone;
    QString text;
    /// The alert links to the portal's admin page.
    bool portalLink = false;
};

/// A hint under the seals: its icon name ("lock", another or none) and its text.
struct MfgApprovalHint {
    QString icon;
    QString text;
};

/// The approval of a statement as the panel shows it, read from the statement (`view`): the
/// seal steps (`hanko`), the payment alert (`alert`, none when it is no map or an empty one),
/// the hints and the actions the server offers (`actions`: `submit` when it is a map that is
/// not empty, with its label and tone; `cancel` and `revoke` by the loose flag; `mine`, the
/// current user's approval to stamp or return, as a whole number, 0 for none). Lists that are
/// no lists read as none and their entries that are not maps are skipped; texts as the server
/// writes them. Value type.
struct MfgApproval {
    QList<MfgSealStep> steps;
    std::optional<MfgPayAlert> alert;
    QList<MfgApprovalHint> hints;
    bool submit = false;
    QString submitLabel;
    QString submitTone;
    bool cancel = false;
    qint64 mine = 0;
    bool revoke = false;

    [[nodiscard]] static MfgApproval fromJson(const kjson::Object &view);
};

/// The answer of an action on statements: the server's `message` and its `tone` word for the
/// snack bar, and the statement a manual creation made (`view`, a whole number, 0 for none).
/// Texts as the server writes them; nothing fails. Value type.
struct MfgActionAnswer {
    QString message;
    QString tone;
    qint64 view = 0;

    [[nodiscard]] static MfgActionAnswer fromJson(const kjson::Object &answer);
};

/// The answer of one payment statement (`mfg_payment_page.php?op=view`). No answer fails the
/// load here: a member that is missing or of another kind reads as empty. The statement's
/// amount reads as the tolerant number (0 when it does not read), `tpl_active` and the
/// statement's `actions.edit_lines` by the loose flag (true, 1 or "1"), texts as the server
/// writes them; the approval and the invoice are read by their own types. Free-form, as they
/// came: `view` (the statement), its `lines` (read by the line editor) and `texts` (the page's
/// `t`, which the labels read). Value type.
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
    MfgApproval approval;
    MfgInvoice invoice;
    kjson::Labels texts; ///< `t`: the page's label table

    [[nodiscard]] static MfgPaymentPage fromJson(const kjson::Object &answer);
};
