#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

/// One purchase request of the list, as sent: `id` is its whole number (`mypurchases::
/// wholeNumber`), `idText` its text (posted back when the request's detail is asked for);
/// `caseLabel` and `supplier` are trimmed. Value type.
struct MyPurchaseItem {
    std::optional<qint64> id;
    QString idText;
    QString title;
    QString quantity;
    QString unit;
    QString caseLabel;
    QString supplier;
    QString photo;
    QString stageKey;
    QString stageLabel;
    QString stageColor;
    QString receivedAt;
    QString expectedAt;

    [[nodiscard]] static MyPurchaseItem fromJson(const kjson::Object &record);
};

/// A case or a person to filter by: its label and whole-number id (none when it does not
/// read). Value type.
struct MyPurchaseChoice {
    QString label;
    std::optional<qint64> id;
};

/// A stage tab: key, label and the number of requests when it reads. Value type.
struct MyPurchaseStage {
    QString key;
    QString label;
    std::optional<qint64> count;
};

/// The answer of "my purchases" (`my_purchases.php`, the list). Nothing fails the load:
/// `labels`, `capabilities` and `pagination` that are not maps read as empty, lists that are
/// not lists as none (their entries that are not maps skipped). Texts as they come (a number as
/// its digits, another kind as ""); whole numbers as `mypurchases::wholeNumber` reads them;
/// the flags are true only for the JSON literal true. Value type.
struct MyPurchasesPage {
    kjson::Labels labels;
    bool requiresBadge = false;
    /// "capabilities"."team": the team tab is offered.
    bool team = false;
    QList<MyPurchaseChoice> cases;
    QList<MyPurchaseChoice> people;
    QList<MyPurchaseStage> stages;
    /// The pager's texts as sent, the number of pages when it reads, and "has_more".
    QString pageText;
    QString pagesText;
    std::optional<qint64> pages;
    bool hasMore = false;
    QList<MyPurchaseItem> items;

    /// The page's text for `key`, `fallback` when it has none.
    [[nodiscard]] QString text(std::string_view key, const QString &fallback = {}) const;

    [[nodiscard]] static MyPurchasesPage fromJson(const kjson::Object &answer);
};

/// A withdrawal of the requested item by the user: quantity, unit and the last one's moment,
/// as sent. Value type.
struct MyPurchaseWithdrawal {
    QString quantity;
    QString unit;
    QString lastAt;
};

/// A step of a request's timeline: its label, moment, who and the note, as sent. Value type.
struct MyPurchaseStep {
    QString label;
    QString at;
    QString by;
    QString note;
};

/// The answer of one request's detail (`my_purchases.php` with `tab` and `id`): its member
/// "item". An "item" of another kind than a map (null included) fails the load with
/// `KShapeError`; a missing "item" reads as an empty request. Within it nothing fails: texts as
/// they come (a number as its digits, another kind as ""), "withdrawals" and "timeline" that are
/// not lists as none (their entries that are not maps skipped). Value type.
struct MyPurchaseDetailPage {
    QString title;
    QString stageLabel;
    QString stageColor;
    QString quantity;
    QString unit;
    QString caseLabel;
    QString supplier;
    QString createdAt;
    QString expectedAt;
    QString receivedAt;
    QString decidedBy;
    QString reason;
    QString where;
    QString notes;
    QList<MyPurchaseWithdrawal> withdrawals;
    QList<MyPurchaseStep> timeline;

    [[nodiscard]] static MyPurchaseDetailPage fromJson(const kjson::Object &answer);
};
