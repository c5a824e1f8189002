#pragma once

#include "core/json.h"
#include "core/json_read.h"
#include "screens/mfg_payments/model/mfg_invoice.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// One payment statement of the month list, with the worker's invoice block.
struct MfgPaymentRow {
    qint64 id = 0;
    QString worker;
    QString month;
    double amount = 0;
    QString no;
    QString confirmedAt;
    QString confirmedTip;
    QString paState;
    QString portalLabel;
    QString portalTone;
    QString deleteConfirm;
    MfgInvoice invoice;
};

/// A worker of the manual statement's choice.
struct MfgPaymentWorker {
    QString name;
    QString dept;
    bool retired = false;
};

/// A group of workers of the manual statement's choice.
struct MfgPaymentWorkerGroup {
    QString group;
    QString label;
    QList<MfgPaymentWorker> items;
};

/// The answer of the payment statements list (`mfg_payment_page.php`). No answer fails the
/// load here: a member that is missing or of another kind reads as empty, lists that are no
/// list as none and their entries that are not maps are skipped. Amounts read as the tolerant
/// number (0 when they do not read), ids and pages as whole numbers, `can_edit`, `tpl_active`
/// and a worker's `retired` by the loose flag (true, 1 or "1"); texts as the server writes
/// them. `texts` is `t` as it came, which the labels and the shared invoice viewer read
/// (free-form). Value type.
struct MfgPaymentsPage {
    QString month;
    bool canEdit = false;
    bool tplActive = false;
    double totalAmount = 0;
    qint64 page = 0;
    qint64 pages = 0;
    QList<MfgPaymentRow> rows;
    /// The workers of the filter (the texts of `workers`).
    QStringList workers;
    QList<MfgPaymentWorkerGroup> workerOptions;
    QString portalAdminUrl;
    kjson::Labels texts; ///< `t`: the page's label table

    [[nodiscard]] static MfgPaymentsPage fromJson(const kjson::Object &answer);
};
