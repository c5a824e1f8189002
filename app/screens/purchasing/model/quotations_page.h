#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

/// One recent answer of a supplier to a part's request. Value type.
struct QuotationResponse {
    QString supplier;
    QString price;
    QString unit;
    QString date;
    QString origin;
};

/// One part of a quotation case. Value type.
struct QuotationPart {
    QString name;
    QString qty;
    QString unit;
    QString supplier;
    bool quoteOnly = false;
    QString bestQuote;
    QString bestQuoteSupplier;
    QString bestQuoteDate;
    QString price;
    double quotes = 0;
    bool online = false;
    bool noQuote = false;
    QString due;
    QList<QuotationResponse> recentResponses;

    [[nodiscard]] static QuotationPart fromJson(const kjson::Object &part);
};

/// One quotation case: its texts, status (label, icon name, CSS colour as sent), counts and
/// links. `buyable` is the number of entries of `buyable_ids` (0 when it is not a list).
/// Value type.
struct QuotationGroup {
    QString label;
    QString ticketTitle;
    QString items;
    QString statusLabel;
    QString statusIcon;
    QString statusColor;
    double quoteOnlyCount = 0;
    bool quoteOnlyAll = false;
    qsizetype buyable = 0;
    double rfqPending = 0;
    QString due;
    /// The case's ticket: the whole part of the tolerant number, 0 when it does not read.
    qint64 ticketId = 0;
    QString casePurchaseUrl;
    bool casePurchaseNative = false;
    QString webUrl;
    double quoteTotal = 0;
    QString quoteTotalText;
    QString quoted;
    QList<QuotationPart> parts;

    [[nodiscard]] static QuotationGroup fromJson(const kjson::Object &group);
};

/// One status chip of the hero: label, count, CSS colour and icon name as sent. Value type.
struct QuotationStatus {
    QString label;
    double count = 0;
    QString color;
    QString icon;
};

/// One filter segment. Value type.
struct QuotationFilter {
    QString value;
    QString label;
};

/// The answer of the quotations list (`quotations_page.php`). Nothing fails the load:
/// `labels` that is not a map reads as empty, lists that are not lists as none (their entries
/// that are not maps skipped). Texts as they come (a number as its digits, another kind as
/// ""); counts are the tolerant number (`kjson::real`, 0 when it does not read); the flags are
/// true only for the JSON literal true. A label the page lacks reads as "". Value type.
struct QuotationsPage {
    QString title;
    QString subtitle;
    double demands = 0;
    double itemsCount = 0;
    QList<QuotationStatus> statuses;
    QList<QuotationFilter> filters;
    QList<QuotationGroup> groups;
    kjson::Labels labels;

    [[nodiscard]] static QuotationsPage fromJson(const kjson::Object &answer);
};

/// A count shown in a text: the whole part, without decimals.
[[nodiscard]] QString quotationCount(double count);
/// The text of `labels` for `key`, "" when it has none.
[[nodiscard]] QString quotationLabel(const kjson::Labels &labels, const char *key);
/// The warning for the quote-only items of a case: "" without any; the label "qo_warn" when
/// every item is quote-only; else "qo_warn_partial" with its first "%1$d" replaced by their
/// count and then its first "%2$d" by that count plus the buyable items.
[[nodiscard]] QString quotationQuoteOnlyWarning(const QuotationGroup &group,
                                                const kjson::Labels &labels);
/// The note of a part's recent supplier responses: "" without any; else "recent_title" and one
/// line per response (supplier, price / unit, date, origin; empty ones left out, " · " between).
[[nodiscard]] QString quotationRecentResponsesNote(const QuotationPart &part,
                                                   const kjson::Labels &labels);
