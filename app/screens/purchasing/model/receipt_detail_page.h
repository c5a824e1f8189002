#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

/// One fact of the order: its label above its value. Value type.
struct ReceiptFact {
    QString label;
    QString value;
};

/// One document of the receipt's evidence. Value type.
struct ReceiptDocument {
    QString id;
    QString name;
    QString createdAt;
};

/// One line of the order. `receivable` is `purchasing::receiptLineReceivable` of the line;
/// `line` is the line as sent, which the receive dialog reads for itself. Value type.
struct ReceiptLine {
    QString id;
    QString name;
    QString destinationLabel;
    QString destinationTitle;
    QString received;
    QString ordered;
    QString unit;
    QString etaRaw;
    QString statusLabel;
    qint64 linkedStockItemId = 0;
    bool receivable = false;
    kjson::Object line;
};

/// One cut of a case. `unsure` only as the JSON literal true. Value type.
struct ReceiptCut {
    QString name;
    QString product;
    QString cut;
    QString size;
    QString next;
    bool unsure = false;
    QString unsureText;
    QString qty;
    QString unit;
};

/// The cuts of one case with what prints their labels: the print kind ("cut_labels" when the
/// group names none) and its parameters, each member as its text (a list or map as its JSON).
/// Value type.
struct ReceiptCutGroup {
    QString caseCode;
    QString labelsText;
    QString ticketId;
    QString printKind;
    QList<std::pair<QString, QString>> printParams;
    QList<ReceiptCut> lines;
};

/// The cuts per case: their captions (`col`: case, cut, size, next) and groups. Value type.
struct ReceiptCuts {
    QString title;
    QString labelsText;
    QString hint;
    QString printLabel;
    QString caseCaption;
    QString cutCaption;
    QString sizeCaption;
    QString nextCaption;
    QList<ReceiptCutGroup> groups;
};

/// The answer of the goods receipt page (`receipt_detail_page.php`). An answer whose `schema`
/// is not `purchasing::kReceiptSchema` fails the load (`fromJson` throws `KApiError` with the
/// shared error text, status 200, code "unsupported_schema"). Else nothing fails: texts as
/// they come (a number as its digits, another kind as ""), lists that are not lists read as
/// none and their entries that are not maps are skipped, `suppliers` keeps its texts only,
/// `can_edit` and `unsure` are true only for the JSON literal true, `linked_stock_item_id` is a
/// whole number (0 when it does not read). A label the page lacks reads as "". Two blocks stay
/// as sent: `scope`, which every request of the screen carries back, and `labels`, which the
/// receive and evidence dialogs read for themselves. `reviewLines` are
/// `purchasing::receiptReviewLines` of a non-empty `review` (none without one). Value type.
struct ReceiptDetailPage {
    QString title;
    QString code;
    QString ticketCode;
    QString ticketTitle;
    QString client;
    QStringList suppliers;
    QString status;
    QString totalReceived;
    QString totalOrdered;
    QString priority;
    QString labelUrl;
    QString expectedAmount;
    bool canEdit = false;
    QList<ReceiptFact> facts;
    QList<ReceiptDocument> attachments;
    bool hasReview = false;
    QStringList reviewLines;
    QList<ReceiptLine> items;
    ReceiptCuts cuts;
    kjson::Object scope;
    kjson::Object labels;

    /// The page's text for `key`; "" when it has none.
    [[nodiscard]] QString label(const char *key) const;
    /// The lines as sent, in page order.
    [[nodiscard]] QList<kjson::Object> lines() const;

    [[nodiscard]] static ReceiptDetailPage fromJson(const kjson::Object &answer);
};
