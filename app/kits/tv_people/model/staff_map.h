#pragma once

#include "core/json.h"

#include <QColor>
#include <QList>
#include <QMap>
#include <QString>

#include <functional>
#include <optional>

/// The staff board's rules, without widgets: who is where on a staff block (the team location
/// page, or the operations page's "staff_map" value), live or recent, by zone; the location,
/// department and search filters; groups by department or section; counts; zone words, colours
/// and icons; the relative age and Japan-time clock texts. Every function is pure and reads the
/// block tolerantly: a value of the wrong kind reads as empty, a "people", "stale", "groups",
/// "departments" or "devices" value that is not a list as an empty list, and nothing throws.
/// Any thread.
namespace staff_map {

/// The time of an ISO 8601 text in milliseconds since the epoch: a date ("2026-03-07",
/// midnight), or a date and time joined by "T" or one space, with optional seconds and fraction,
/// and an optional zone ("Z", "±hh:mm" or "±hhmm"; without one, device local time). Blanks
/// around are ignored; anything else, an impossible day or hour included, gives none. An
/// answer's value reads by its `kjson::textOrJson`.
[[nodiscard]] std::optional<qint64> isoMs(const QString &text);

/// The search form of a text: lower case, without white space and byte-order marks.
[[nodiscard]] QString norm(const QString &text);

/// The staff payload of a block: its "payload" as a map (empty when it is not one).
[[nodiscard]] kjson::Object payloadOf(const kjson::Object &block);
/// The clock offset the server's clock gives (a payload's "now" read by `isoMs`): it minus
/// `deviceNowMs`, 0 without one.
[[nodiscard]] qint64 offsetMs(std::optional<qint64> serverNowMs, qint64 deviceNowMs);

/// Presence: "live" while a non-empty "live" map's "until" lies after `nowMs`; else "recent"
/// without a readable "last_at"; else "online" when the last position is at most the window old
/// (`onlineS`, 1200 s when not positive; whole seconds, a future time counts as fresh), else
/// "recent".
[[nodiscard]] QString status(const kjson::Object &entry, qint64 nowMs, qint64 onlineS);
/// The zone code: "nopos" for an entry that is not located; else its "zone" text, "unknown"
/// when that is empty.
[[nodiscard]] QString zone(const kjson::Object &entry, bool located);

/// One board entry: a copy of the payload's map, whether it is located (from "people") or
/// stale (from "stale"), and an app record (only the entry sheet makes one).
struct StaffItem {
    kjson::Object entry;
    bool located = false;
    std::optional<kjson::Object> app;

    /// The last known position of an entry that is not located: the entry itself when its
    /// "status" is "stale", else a copy of the app record's "last_pos" map; none otherwise.
    [[nodiscard]] std::optional<kjson::Object> stale() const;
};

/// One group of the board's list: colour, members in member order, key (the department key,
/// or "<department>:<section>") and heading.
struct StaffGroup {
    QColor color;
    QList<StaffItem> items;
    QString key;
    QString name;
};

/// The entries of a payload: its "people" (located), then its "stale" entries, in list order;
/// nothing merged.
[[nodiscard]] QList<StaffItem> items(const kjson::Object &payload);
/// The member rank: 0 live, 1 online, 2 recent for a located entry; 3 for another entry whose
/// "status" is "online", else 4.
[[nodiscard]] int rank(const StaffItem &item, qint64 nowMs, qint64 onlineS);
/// The groups of `items`: by department in the payload's order ("groups" then "departments";
/// others last in order of first appearance), or, when only one department is shown and its
/// members have several sections, by section. `noDept` names a department without a name.
[[nodiscard]] QList<StaffGroup> groups(const QList<StaffItem> &items, const kjson::Object &payload,
                                       qint64 nowMs, const QString &noDept);
/// Counts by zone code (every listed code present, further codes added), "map" (located
/// entries) and "live".
[[nodiscard]] QMap<QString, int> counts(const QList<StaffItem> &items, qint64 nowMs,
                                        qint64 onlineS);

/// The board's filters: the location filter ("", "live" or a zone code), and for the team map
/// the department and the search text.
struct Filters {
    QString loc;
    bool base = false; ///< the department and search filters apply (the team map)
    QString dept;
    QString query;
};
[[nodiscard]] bool passesLoc(const StaffItem &item, const QString &loc, qint64 nowMs,
                             qint64 onlineS);
[[nodiscard]] bool passesBase(const StaffItem &item, const Filters &filters);

/// What one build of the board shows, derived once from the block, the filters and the clock.
struct Board {
    kjson::Object payload;
    qint64 nowMs = 0;
    qint64 onlineS = 0;
    QList<StaffItem> items;
    QList<StaffItem> base;  ///< the entries that pass the department and search filters
    QList<StaffItem> shown; ///< those of `base` that also pass the location filter
    QList<StaffGroup> groups;
    QMap<QString, int> counts; ///< of `shown`
    QMap<QString, int> baseCounts;

    [[nodiscard]] static Board derive(const kjson::Object &block, const Filters &filters,
                                      qint64 nowMs, const QString &noDept);
};

/// The zone table: the word key, colour and icon (a code point of the kit's solid icon font)
/// of a zone code; every code other than the four styled ones takes the "unknown" row.
[[nodiscard]] QString zoneWordKey(const QString &zone);
[[nodiscard]] QColor zoneColor(const QString &zone);
[[nodiscard]] char32_t zoneIcon(const QString &zone);
/// The colour of a presence status.
[[nodiscard]] QColor statusColor(const QString &status);

/// A text lookup by key (the board's `ts`).
using Texts = std::function<QString(const QString &key)>;

/// The zone label of an item: "loc_office_at" with the place for the office with a
/// "zone_place", else the zone word; " (<loc_approx>)" after it for a located item whose
/// "zone_approx" is true.
[[nodiscard]] QString zoneLabel(const StaffItem &item, const Texts &ts);

/// What the zone pill shows: white icon and text on the zone colour, or muted ink on white for
/// "nopos"; the text is the zone word (with "≈" when approximate) when `words`, else "≈" alone
/// for an approximate zone, else none.
struct ZoneLook {
    QString zone;
    QColor fill;
    QColor border;
    QColor ink;
    char32_t icon = 0;
    std::optional<QString> text;
};
[[nodiscard]] ZoneLook zoneLook(const StaffItem &item, const Texts &ts, bool words);

/// The relative age of `iso` at `nowMs`: "ago_now" below 45 s (a future time too), "ago_min"
/// (1 to 60), "ago_h" (below 48 h) or "ago_d" with "{n}" filled; "—" when it does not parse.
[[nodiscard]] QString ago(const Texts &ts, const QString &iso, qint64 nowMs);
/// The Japan-time clock text "MM/DD HH:mm" of `iso`; "—" when it does not parse.
[[nodiscard]] QString hm(const QString &iso);

/// The location filter after a press of `code`: `code`, unless it is empty or already set (then
/// none).
[[nodiscard]] QString nextLoc(const QString &current, const QString &code);

} // namespace staff_map
