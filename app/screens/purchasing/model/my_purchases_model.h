#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QString>

#include <optional>

/// The rules of "my purchases", the requester's list of purchase requests: how its dates read,
/// its built-in texts, the list query, the browser target of a request and what one row shows.
/// Pure functions and value types; any thread.
struct MyPurchaseItem;

namespace mypurchases {

/// A date text that begins "YYYY-MM-DD" as "YYYY/MM/DD" ("jp"), "MM/DD/YYYY" ("en") or
/// "DD/MM/YYYY" (any other language), anything after the date dropped; any other text as given.
[[nodiscard]] QString displayDate(const QString &text, const QString &lang);
/// `displayDate` followed by " HH:MM" when the text is a date, a blank or "T", and a time.
[[nodiscard]] QString displayMoment(const QString &text, const QString &lang);

/// The title when the page gives none: Japanese for "jp", English for "en", else Portuguese.
[[nodiscard]] QString titleFallback(const QString &lang);
/// The repeat action: Portuguese for "pt", Japanese for "jp" or "ja", else English.
[[nodiscard]] QString repeatLabel(const QString &lang);

/// What the list asks for.
struct Filters {
    QString tab = QStringLiteral("mine");
    QString stage;
    QString search;
    /// 0 every case, -1 purchases without a case, else the case's id.
    qint64 caseId = 0;
    QString from;
    QString to;
    /// On "team": 0 everybody, else the person's id.
    qint64 person = 0;
    int page = 1;

    /// Whether anything narrows the list beyond its tab.
    [[nodiscard]] bool narrowed() const;
};

/// The list query, in the order the server reads it: tab, stage, q (trimmed), case ("none"
/// for -1, "" for 0), from, to, person (only on "team"), page.
[[nodiscard]] kjson::Object listQuery(const Filters &filters);

/// The workspace page a request opens in the browser:
/// "modules/financeiro/my_purchases.php?tab=<tab>&open=<id>" ("repeat" in place of "open").
[[nodiscard]] QString browserTarget(const QString &tab, qint64 id, bool repeat);

/// What one list row shows, read once from its record.
struct Row {
    /// The request's id when it is a whole number.
    std::optional<qint64> id;
    QString title;
    /// Quantity and unit, case, supplier, the empty ones left out, " · " between.
    QString line;
    QString photo;
    QString stageLabel;
    /// The stage's CSS colour text.
    QString stageColor;
    /// The shown date ("—" when none) and its caption.
    QString date;
    QString caption;

    [[nodiscard]] static Row from(const MyPurchaseItem &item, const kjson::Labels &labels,
                                  const QString &lang);
};

} // namespace mypurchases
