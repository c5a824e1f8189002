#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// One status of the quotes list: its key, label, count as shown ("0" when missing), colour
/// (a CSS text, trimmed; "" for none) and icon.
struct QuoteStatus {
    QString key;
    QString label;
    QString count;
    QString color;
    QString icon;
};

/// One quote of the list. `caseId` is the quote's `id` when it is a JSON number (truncated;
/// 0 for anything else or beyond ±9e15). The colours are CSS texts, trimmed ("" for none).
/// `review` is there when the answer's `review` is a map. `drawing` is the server's drawing
/// block as it came (its shape is the drawing thumbnail's), and `record` the whole entry,
/// handed as it is to the quote's detail page: both free-form.
struct QuoteRow {
    qint64 caseId = 0;
    QString caseNo;
    QString title;
    QString status;
    QString statusLabel;
    QString statusIcon;
    QString statusColor;
    QString statusBg;
    std::optional<std::pair<bool, bool>> review;
    bool draftKept = false;
    QString blocked;
    QString client;
    QString clientNo;
    QString endUser;
    QString endUserNo;
    QString due;
    QString responsible;
    QString responsiblePhoto;
    QString amount;
    QString margin;
    QString marginRate;
    QString marginColor;
    QString subtotal;
    std::optional<kjson::Object> drawing;
    kjson::Object record;

    /// The quote of one entry of the list.
    [[nodiscard]] static QuoteRow fromJson(const kjson::Object &item);
};

/// The answer of the quotes list (`quotes_page.php`). No answer fails the load here: a member
/// that is missing or of another kind reads as empty, lists that are no list as none and
/// their entries that are not maps are skipped; `total` and a status's `count` read "0" only
/// when missing. Texts are shown as the server writes them (a number as its digits).
/// `labels` keeps its non-empty texts; `labelsRecord` (the map as it came, handed to a quote's
/// detail page with its record) and `drawingTexts` (the drawing thumbnail's own texts) are
/// free-form. Value type.
struct QuotesPage {
    QString title;
    QString subtitle;
    QString newUrl;
    QString total;
    QList<QuoteStatus> statuses;
    QList<QuoteRow> items;
    QHash<QString, QString> labels;
    kjson::Object labelsRecord;
    kjson::Object drawingTexts;

    /// The quotes that `status` lets through ("" lets all through), in order.
    [[nodiscard]] QList<QuoteRow> shown(const QString &status) const;

    [[nodiscard]] static QuotesPage fromJson(const kjson::Object &answer);
};
