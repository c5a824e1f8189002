#pragma once

#include "core/json.h"
#include "screens/management/model/v19_values.h"

#include <QColor>
#include <QList>
#include <QString>

/// The invoices page (`invoices_page.php`): the month list, one invoice with its stamp chain,
/// and the decision posted back. Every value is read tolerantly (`v19s`, `v19i`, `v19m`,
/// `v19l`, `v19color`): nothing of an answer that is a JSON object fails, a missing or mistyped
/// key reads as empty, 0, an empty list or the slate colour. Value types; any thread.

/// The endpoint of both invoice screens.
[[nodiscard]] QString invoicesEndpoint();

/// An invoice that waits for the user's stamp (the list's upper panel).
struct InvoiceWaiting {
    qint64 id = 0;
    QString client;
    /// `number` and `period`, the non-empty ones joined with " · ".
    QString subtitle;
    QString stageLabel;
    QString total;
};

/// One invoice of the month.
struct InvoiceRow {
    qint64 id = 0;
    QString client;
    /// `number`, then " (rev N)" when the revision is 1 or more.
    QString subtitle;
    QString statusLabel;
    QColor statusColor = KRole::kTextMuted;
    /// Left out when empty.
    QString approval;
    /// `labels.due`, a space and `due_date`; empty when there is no due date.
    QString due;
    QString total;
};

/// The list page: the month shown (`ym`, the base of the arrows), the invoices awaiting the
/// user (`mine`) and the month's invoices (`items`).
struct InvoicesPage {
    QString title;
    QString ym;
    QString mineTitle;
    QList<InvoiceWaiting> mine;
    QList<InvoiceRow> items;
    QString webUrl;

    [[nodiscard]] static InvoicesPage fromJson(const kjson::Object &answer);
};

/// One line of an invoice: title `project`, else `description`; subtitle `date`,
/// `description` and `qty`, the ones not blank joined with " · "; the amount text.
struct InvoiceLine {
    QString title;
    QString subtitle;
    QString amount;
};

/// The detail page of one invoice (the answer of `?id=`).
struct InvoiceDetailPage {
    /// `invoice.number` and `invoice.period`, the non-empty ones joined with " · ".
    QString eyebrow;
    QString client;
    QString total;
    QString statusLabel;
    QColor statusColor = KRole::kTextMuted;
    QString subtotal;
    QString tax;
    /// `adjustment` and `adjustment_note`, the non-empty ones joined with " · ".
    QString adjustment;
    QString issueDate;
    QString dueDate;
    /// The approval step that waits for the user; the decisions show only above 0.
    qint64 myApprovalId = 0;
    QString approvalLabel;
    QList<V19Step> steps;
    /// The note of a return, shown as an alert when not empty.
    QString note;
    V19Labels labels;
    QList<InvoiceLine> lines;
    QString webUrl;

    [[nodiscard]] bool canDecide() const { return myApprovalId > 0; }
    [[nodiscard]] static InvoiceDetailPage fromJson(const kjson::Object &answer);
};

/// What a decision posts: `{"action","approval_id","id","comment"}` in that order.
struct InvoiceDecision {
    bool approve = true;
    qint64 approvalId = 0;
    qint64 invoiceId = 0;
    QString comment;

    [[nodiscard]] kjson::Object toJson() const;
};
