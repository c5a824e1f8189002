#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A place a card of the quotation history leads to: a route with its record and arguments, or
/// a web address. `args` is the route's own block, passed on as sent. Value type.
struct QuotationHistoryTarget {
    QString route;
    QString url;
    qint64 id = 0;
    kjson::Object args;

    [[nodiscard]] static QuotationHistoryTarget fromJson(const kjson::Object &target);
};

/// The figures of one view of the quotation history (whole numbers, 0 when absent). Value type.
struct QuotationHistoryCounts {
    qint64 all = 0;
    qint64 requests = 0;
    qint64 answered = 0;
    qint64 waiting = 0;
    qint64 quote = 0;
    qint64 order = 0;
    qint64 other = 0;

    [[nodiscard]] static QuotationHistoryCounts fromJson(const kjson::Object &counts);
};

/// One item of a request group, with the lowest price the suppliers gave for it. Value type.
struct QuotationHistoryItem {
    QString key;
    QString name;
    QString qty;
    QString unit;
    std::optional<double> lowest;
};

/// One supplier asked in a request group. `prices` holds its price for each item of the group,
/// in the group's item order (none where it gave none); `total` is none when the request has
/// no total (absent or null), else the decimal number, 0 when it does not read. `bestTotal`
/// marks the total the group names as the best (`purchasing::historyBestTotal`). Value type.
struct QuotationHistoryRequest {
    QString supplier;
    QString status;
    QString statusLabel;
    QString sentAt;
    QString by;
    std::optional<double> total;
    QList<std::optional<double>> prices;
    bool bestTotal = false;
};

/// One case of the requests view: its items, the suppliers asked, the best total and the
/// dates. `hasBest` is false when "best" is absent or an empty map. Value type.
struct QuotationHistoryGroup {
    QString kind;
    QString key;
    QString code;
    QString ticketTitle;
    QList<QuotationHistoryItem> items;
    QList<QuotationHistoryRequest> requests;
    bool hasBest = false;
    double bestTotal = 0;
    QString bestSupplier;
    qint64 answered = 0;
    QuotationHistoryTarget caseTarget;
    QString firstSent;
    QString lastSent;
    bool resendable = false;
    QString notResendableReason;

    [[nodiscard]] static QuotationHistoryGroup fromJson(const kjson::Object &group);
};

/// One supplier's answer to an archived record. Value type.
struct QuotationHistoryAnswer {
    QString supplier;
    double price = 0;
    QString date;
    QString delivery;
    QString lead;
};

/// One request of an archived record still without an answer. Value type.
struct QuotationHistorySent {
    QString supplier;
    QString sentAt;
    QString status;
};

/// One archived record of the archived view. `hasBest` is false when "best" is absent or an
/// empty map. Value type.
struct QuotationHistoryRecord {
    qint64 id = 0;
    QString kind;
    QString code;
    QString ticketTitle;
    QString partName;
    QString qty;
    QString unit;
    QStringList suppliers;
    qint64 requestsCount = 0;
    bool hasBest = false;
    double bestPrice = 0;
    QString bestSupplier;
    QString requestedAt;
    QString archivedAt;
    QString archivedBy;
    QuotationHistoryTarget caseTarget;
    QList<QuotationHistoryAnswer> answers;
    QList<QuotationHistorySent> requests;

    [[nodiscard]] static QuotationHistoryRecord fromJson(const kjson::Object &record);
};

/// The answer of the quotation history (`quotation_history_page.php`), both views. Nothing
/// fails the load: a member of the wrong kind reads as empty (texts as `kjson::str`, a number
/// as its digits; lists that are not lists as none, their entries that are not maps skipped;
/// figures as whole numbers, 0 when they do not read; `can_edit` is the loose flag). Prices
/// and totals are the finite numbers of `kjson::finiteNum`, 0 where a figure is shown
/// but does not read. Dates stay as sent (the cards format them). A caption the texts map
/// `t` lacks reads as its key. Value type.
struct QuotationHistoryPage {
    kjson::Labels labels;
    QuotationHistoryCounts requestCounts;
    QuotationHistoryCounts archivedCounts;
    QStringList requestSuppliers;
    QStringList archivedSuppliers;
    bool canEdit = false;
    QuotationHistoryTarget estimate;
    QString webPage;
    QList<QuotationHistoryGroup> groups;
    QList<QuotationHistoryRecord> archived;

    [[nodiscard]] static QuotationHistoryPage fromJson(const kjson::Object &answer);
};

/// The answer of a restore (`{"action":"restore"}` posted to `quotation_history_page.php`).
/// Nothing fails: the restore took place only when "ok" is the loose flag and "count", read as
/// a whole number, is above 0; anything else (a missing or odd member) reads as refused.
/// `message` is the server's text as sent. Value type.
struct QuotationRestoreAnswer {
    bool restored = false;
    QString message;

    [[nodiscard]] static QuotationRestoreAnswer fromJson(const kjson::Object &answer);
};
