#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::home {

/// Where a tap of the desktop home leads: a route key with a record id and a web address.
struct DeskTarget {
    QString route;
    qint64 id = 0;
    QString webUrl;

    [[nodiscard]] bool operator==(const DeskTarget &) const = default;
};

/// A button of the hero (its key is the route it opens).
struct DeskAction {
    QString key;
    QString label;

    [[nodiscard]] bool operator==(const DeskAction &) const = default;
};

/// The hero: greeting and name, kicker, the line of date and role, the clock state and actions.
struct DeskHero {
    QString greeting;
    QString name;
    QString kicker;
    /// Date and role joined by " · " (blanks left out).
    QString line;
    QString clockStateLabel;
    bool working = false;
    QList<DeskAction> actions;

    /// The greeting, then the name after "、" (Japanese) or ", "; the greeting alone without one.
    [[nodiscard]] QString greetingLine(const QString &lang) const;

    [[nodiscard]] bool operator==(const DeskHero &) const = default;
};

/// A key figure: `value` is its text ("0" when absent or null).
struct DeskKpi {
    QString key;
    QString tone;
    QString icon;
    QString label;
    QString value;
    bool alert = false;
    QString route;
    QString webUrl;

    /// A tile of the answer: its `value` as text, "0" when absent or null.
    [[nodiscard]] static DeskKpi fromJson(const kjson::Object &tile);

    [[nodiscard]] bool operator==(const DeskKpi &) const = default;
};

/// A row of the urgent or normal work box; `count` only when the answer gives a number.
struct DeskWorkRow {
    QString title;
    QString meta;
    QString pill;
    QString icon;
    QString bg;
    QString fg;
    std::optional<qint64> count;
    bool alert = false;
    /// Its `route` ("web" when missing or null), `id` and `web_url`.
    DeskTarget target;

    /// A row of the answer: texts as `str`, `count` only for a JSON number, `alert` only for
    /// the literal true.
    [[nodiscard]] static DeskWorkRow fromJson(const kjson::Object &row);

    [[nodiscard]] bool operator==(const DeskWorkRow &) const = default;
};

/// The needs panel's head and work boxes.
struct DeskAttention {
    QString kicker;
    QString title;
    QString urgentLabel;
    QString normalLabel;
    QString urgentEmpty;
    QString normalEmpty;
    QList<DeskWorkRow> urgent;
    QList<DeskWorkRow> normal;

    [[nodiscard]] bool operator==(const DeskAttention &) const = default;
};

/// An entry of the today strip.
struct DeskEvent {
    QString time;
    QString title;

    [[nodiscard]] bool operator==(const DeskEvent &) const = default;
};

struct DeskToday {
    QString label;
    QString empty;
    QList<DeskEvent> events;

    [[nodiscard]] bool operator==(const DeskToday &) const = default;
};

/// A small figure of a department card: `shown` is its `txt`, or `v` as digits when that is
/// absent or null.
struct DeskStat {
    qint64 v = 0;
    QString tone;
    QString url;
    QString label;
    QString shown;

    [[nodiscard]] bool operator==(const DeskStat &) const = default;
};

/// A line of a department card (`m` and `tag` trimmed).
struct DeskCardItem {
    QString t;
    QString m;
    QString tag;
    QString tone;
    QString url;

    [[nodiscard]] bool operator==(const DeskCardItem &) const = default;
};

/// The trend of a department card: bar heights as fractions of the box and the sum of its points
/// (a point that is no number counts 0). No bars when there are no points or none above 0.
struct DeskTrend {
    QString label;
    QList<double> heights;
    qint64 sum = 0;
    [[nodiscard]] bool shown() const { return !heights.isEmpty(); }

    [[nodiscard]] bool operator==(const DeskTrend &) const = default;
};

/// A department card; `n` only when the answer gives a number.
struct DeskDeptCard {
    QString key;
    QString tone;
    QString url;
    QString icon;
    QString title;
    QString dept;
    std::optional<qint64> n;
    QString nLabel;
    bool alert = false;
    QList<DeskStat> stats;
    DeskTrend trend;
    QList<DeskCardItem> items;
    QString note;

    [[nodiscard]] bool operator==(const DeskDeptCard &) const = default;
};

/// A link of the company panel; `count` only when the answer gives a number.
struct DeskLink {
    QString key;
    QString icon;
    QString label;
    std::optional<qint64> count;
    QString url;

    [[nodiscard]] bool operator==(const DeskLink &) const = default;
};

/// A notice of the notices panel: its title and target (route "notification" when missing,
/// null, empty or "web"; no web address).
struct DeskNotice {
    QString title;
    DeskTarget target;

    [[nodiscard]] bool operator==(const DeskNotice &) const = default;
};

/// The department block (the company panel inside it).
struct DeskDept {
    QString hint;
    QString kicker;
    QString title;
    QString empty;
    QString allClear;
    QString myReportsLabel;
    QList<DeskDeptCard> cards;
    bool hasCompany = false;
    QString companyKicker;
    QString companyTitle;
    QList<DeskLink> companyLinks;

    [[nodiscard]] bool operator==(const DeskDept &) const = default;
};

struct DeskNotices {
    QString label;
    QString allLabel;
    QString empty;
    QList<DeskNotice> items;

    [[nodiscard]] bool operator==(const DeskNotices &) const = default;
};

/// What the desktop home draws of the dashboard page: hero, key figures (the `personal_kpis`
/// when the answer has them and they are not null, else the `kpis`), the work boxes, today, the
/// department block (only when `dept` is a map) and the notices. While the approvals card lists
/// items, the urgent rows whose `kind` is "approval" are left out (the approvals card shows
/// them). No answer fails the load: texts read as `str` (a number as its digits, "" for none), a
/// member of another kind reads as empty (list entries that are not maps skipped), figures as
/// `wholeNumber`, flags only for the JSON literal true. Read once per build of the desktop home
/// from the page the home screen holds. Value type.
struct DeskHomePage {
    DeskHero hero;
    QList<DeskKpi> tiles;
    DeskAttention attention;
    DeskToday today;
    std::optional<DeskDept> dept;
    DeskNotices notices;

    [[nodiscard]] static DeskHomePage fromJson(const kjson::Object &page);

    [[nodiscard]] bool operator==(const DeskHomePage &) const = default;
};

} // namespace area::home
