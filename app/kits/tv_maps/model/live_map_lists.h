#pragma once

#include "core/json.h"
#include "kits/tv_maps/model/live_map_page.h"
#include "kits/tv_maps/model/live_map_records.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <variant>

/// The model of the live map's four lists ("drivers", "online", "companies", "alerts"): the
/// items of a page ranked and grouped by company, the search folding, and the layout that cuts
/// a list into pages and group windows that fit its card, with the timed turning of both.
/// Widget-free value types and pure functions; any thread.

/// One list item: the payload record, its rank, its position in its payload list, its folded
/// search text and its company key ("" = core). A company line ("people", "work" or "act",
/// its `kind`) holds the company's record as the page has it; `line()` gives the line as its
/// row reads it, {"_kind", "co"}. The record is shared by the item's copies (the list, its
/// group, a layout's rows).
struct LmItem {
    std::shared_ptr<const kjson::Object> record;
    /// The record; an empty one when the item has none.
    [[nodiscard]] const kjson::Object &data() const
    {
        static const kjson::Object kNone;
        return record ? *record : kNone;
    }
    /// The company line {"_kind": kind, "co": record}.
    [[nodiscard]] kjson::Object line() const
    {
        kjson::Object out;
        out["_kind"] = kjson::jstr(kind);
        out["co"] = data();
        return out;
    }
    int rank = 0;
    int index = 0;
    QString text;
    QString company;
    /// A company line's kind; empty for every other item.
    QString kind;
    /// A company line's figures, read once from its record and shared by its three lines;
    /// none for every other item.
    std::shared_ptr<const live_map::CompanyFigures> figures;
    /// A driver's, a person's or an alert's record as its row shows it, read once with the
    /// page; none for the other lists' items.
    std::shared_ptr<const live_map::Driver> driver;
    std::shared_ptr<const live_map::Person> person;
    std::shared_ptr<const live_map::Alert> alert;
};

/// The group key of the items without a company.
inline const QString kLmCore = QStringLiteral("~core");

/// One company group of a list.
struct LmGroup {
    QString key;
    /// The company record, shared with the page it was read from; none for the core group.
    std::shared_ptr<const kjson::Object> company;
    /// The company record's figures and marks as the group's head shows them; none for the
    /// core group.
    std::shared_ptr<const live_map::CompanyFigures> figures;
    QString name;
    QString color;
    QList<LmItem> items;
    int alerts = 0;
    bool active = false;
    /// Position among the payload's companies (the later one of a twice-listed key); 100000
    /// when absent, 1000000 for the core group.
    int order = 0;
};

/// One list: its items in display order and its groups (none for the alerts).
struct LmSpec {
    QString key;
    QList<LmItem> items;
    QList<LmGroup> groups;
    bool grouped = false;
    bool multi = false;
};

/// Whether a group counts as active: (group key, its items).
using LmActiveTest = std::function<bool(const QString &key, const QList<LmItem> &items)>;

/// Groups items by company: keys in order of first appearance, then sorted by alerts (groups
/// with alerts first), activity, company position and first appearance.
[[nodiscard]] QList<LmGroup> lmGroups(const QList<LmItem> &items, const LmActiveTest &activeTest,
                                      const QHash<QString, int> &alertCounts,
                                      const QList<kjson::Object> &companies,
                                      const QHash<QString, kjson::Object> &companiesByKey,
                                      const QString &coreName);

/// The folded search form of a value: lower case, full-width ASCII and the ideographic space
/// made half-width, half-width katakana made full-width (a following sound mark composed when
/// the kana takes it, else kept as the combining mark), white space dropped. An answer's
/// value folds its `kjson::textOrJson` (null gives "").
[[nodiscard]] QString lmNorm(const QString &text);
/// `lmNorm(a) + separator + lmNorm(b)`, made in one text.
[[nodiscard]] QString lmNormJoined(const QString &a, QChar separator, const QString &b);

/// A driver's rank 0..9: alerts 0, moving 1, stopped 2, a position 3, then the duty state
/// (on_duty 4 … cancelled 8), anything else 9.
[[nodiscard]] int lmDriverRank(const live_map::Driver &driver,
                               const QHash<QString, int> &alertsByDriver);

/// A position of a record's "lat" and "lng": both JSON numbers, finite, inside ±90 and ±180.
[[nodiscard]] std::optional<std::pair<double, double>> lmPosition(const kjson::Object &record);

/// The paging and search state of one list.
struct LmPager {
    int page = 0;
    int pages = 1;
    int matches = 0;
    QHash<QString, int> groupPage;
    QHash<QString, int> groupPages;
    QSet<QString> cycled;
    QHash<QString, bool> opened;
    QStringList multi;
    QString norm;
    QString query;

    /// Back to the first page and the first window of every group.
    void resetPages();
};

/// A group head of a laid-out page.
struct LmHead {
    LmGroup group;
    bool open = false;
    int page = 0;
    int pages = 1;
    int count = 0;
};
/// An item row.
struct LmRow {
    LmItem item;
};
/// The empty line: `searching` when nothing matched a query.
struct LmEmpty {
    bool searching = false;
};
using LmEntry = std::variant<LmHead, LmRow, LmEmpty>;

struct LmLayout {
    QList<LmEntry> entries;
    double height = 0;
};

using LmMatch = std::function<bool(const LmItem &item)>;

/// Lays the current page of a list out in `avail` pixels and updates the pager (page and
/// window numbers past the new counts start again at 0). `userOpen` holds the user's open
/// choices under "<list key>:<group key>".
[[nodiscard]] LmLayout lmLayoutList(const LmSpec &spec, LmPager &pager, const LmMatch &match,
                                    int minRows, const QHash<QString, bool> &userOpen, double avail,
                                    double groupH, double rowH);

/// One timed step: the next window of every multi-window group of the page, and the next page
/// once all of them have wrapped (or at once when none has windows). True when it changed.
bool lmTick(LmPager &pager);

/// The records of one live map payload by key and its four lists, rebuilt at each arrival.
struct LmRecords {
    /// The drivers and the people online by key (the later one of a twice-listed key).
    QHash<QString, live_map::Driver> drivers;
    /// The routes by key, and in payload order.
    QHash<QString, live_map::Route> routes;
    QList<live_map::Route> routeList;
    QHash<QString, kjson::Object> companies;
    /// The companies' figures by key, read from `companies`.
    QHash<QString, live_map::CompanyFigures> companyFigures;
    /// The figures of each company record of the page read ("companies", and the "selector"
    /// entries `companies` takes), by record, read once with that page: the lists' groups and
    /// company lines share them while `page` is that page.
    struct RecordFigures {
        std::shared_ptr<const kjson::Object> page;
        std::unordered_map<const kjson::Object *, std::shared_ptr<const live_map::CompanyFigures>>
            byRecord;
    };
    RecordFigures recordFigures;
    QHash<QString, live_map::Person> online;
    /// The map entries of the payload's "drivers", "online" and "alerts" in payload order,
    /// each read once; the lists' items share them.
    QList<std::shared_ptr<const live_map::Driver>> driverList;
    QList<std::shared_ptr<const live_map::Person>> onlineList;
    QList<std::shared_ptr<const live_map::Alert>> alertList;
    /// Stop key → (stop, route).
    QHash<QString, std::pair<live_map::Stop, live_map::Route>> stops;
    QHash<QString, QString> driverPhotos;
    QHash<QString, int> alertsByDriver;
    QHash<QString, int> alertsByCompany;
    /// "drivers", "online", "companies", "alerts".
    QHash<QString, LmSpec> specs;
    /// The payload last read, which the lists' items point into.
    std::shared_ptr<const kjson::Object> page;

    /// Reads the by-key maps and the counts of `payload` and keeps a copy of it; throws
    /// `KShapeError` when a list field is present but not a list (everything is then left
    /// as it was).
    void read(const kjson::Object &payload);
    /// Rebuilds the four lists from the payload read and the maps; the core group is
    /// `coreName`.
    void buildSpecs(const QString &coreName);
    /// Whether a driver, a stop or a shared position has coordinates.
    [[nodiscard]] bool hasPoints() const;
};
