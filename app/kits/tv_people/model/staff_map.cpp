/*
 * Derives what the staff board shows from one JSON block, a set of filters and a clock value.
 * `Board::derive` drives it: the payload becomes a flat item list, the list is narrowed by
 * department and search, then by location, and the result is grouped and counted. Presence is
 * never stored but worked out by `status` from times that `isoMs` parses, so ranks, filters and
 * counts agree only when they are given the same `nowMs` and window. The zone and time helpers at
 * the end turn the same entries into words, colours and clock texts.
 */
#include "kits/tv_people/model/staff_map.h"

#include "core/json_read.h"
#include "kits/tv_people/model/staff_style.h"

#include <QDateTime>
#include <QHash>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace staff_map {

namespace staff_map_rules {

/// Reads `count` decimal digits at `at`; none when any is missing.
std::optional<int> digits(QStringView s, qsizetype &at, int count)
{
    // The cursor moves only after all `count` digits are read, so a failed read leaves `at` where
    // it was.
    if (at + count > s.size())
        return std::nullopt;
    int value = 0;
    for (int i = 0; i < count; ++i) {
        const char16_t c = s[at + i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + int(c - u'0');
    }
    at += count;
    return value;
}

// Steps over `c` if it comes next and otherwise leaves the cursor alone, so a caller can try
// alternatives in turn or ignore the result for an optional sign.
bool take(QStringView s, qsizetype &at, char16_t c)
{
    if (at < s.size() && s[at].unicode() == c) {
        ++at;
        return true;
    }
    return false;
}

const QColor kSlate(staff_style::kSlate);

} // namespace staff_map_rules

// Walks one cursor through the text from left to right, each part starting where the last one
// ended; the text may end after the day, the minutes, the seconds or the fraction, and then counts
// as local time.
std::optional<qint64> isoMs(const QString &input)
{
    using staff_map_rules::digits;
    using staff_map_rules::take;
    const QString trimmedText = input.trimmed();
    const QStringView s(trimmedText);
    qsizetype at = 0;
    const std::optional<int> year = digits(s, at, 4);
    if (!year || !take(s, at, u'-'))
        return std::nullopt;
    const std::optional<int> month = digits(s, at, 2);
    if (!month || !take(s, at, u'-'))
        return std::nullopt;
    const std::optional<int> day = digits(s, at, 2);
    if (!day)
        return std::nullopt;
    const QDate date(*year, *month, *day);
    if (!date.isValid())
        return std::nullopt;
    if (at == s.size())
        return QDateTime(date, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
    if (!take(s, at, u'T') && !take(s, at, u' '))
        return std::nullopt;
    const std::optional<int> hour = digits(s, at, 2);
    if (!hour || !take(s, at, u':'))
        return std::nullopt;
    const std::optional<int> minute = digits(s, at, 2);
    if (!minute)
        return std::nullopt;
    int second = 0;
    int milli = 0;
    if (take(s, at, u':')) {
        const std::optional<int> sec = digits(s, at, 2);
        if (!sec)
            return std::nullopt;
        second = *sec;
        if (take(s, at, u'.')) {
            const qsizetype from = at;
            // Each digit weighs a tenth of the one before, and from the fourth on the scale is 0,
            // so finer digits are cut off: ".5" gives 500 and ".1239" gives 123.
            int scale = 100;
            // `isDigit` also accepts digits of other scripts, for which subtracting '0' would give
            // nonsense, hence the ASCII bound.
            while (at < s.size() && s[at].isDigit() && s[at].unicode() < 0x80) {
                milli += scale * int(s[at].unicode() - u'0');
                scale /= 10;
                ++at;
            }
            if (at == from)
                return std::nullopt;
        }
    }
    // Two digits can still spell an impossible time: "24:00" and a second of 60 fail here.
    const QTime time(*hour, *minute, second, milli);
    if (!time.isValid())
        return std::nullopt;
    if (at == s.size())
        return QDateTime(date, time, Qt::LocalTime).toMSecsSinceEpoch();
    int offsetS = 0;
    if (take(s, at, u'Z')) {
        offsetS = 0;
    } else if (at < s.size() && (s[at] == u'+' || s[at] == u'-')) {
        const bool negative = s[at] == u'-';
        ++at;
        const std::optional<int> oh = digits(s, at, 2);
        if (!oh)
            return std::nullopt;
        // The colon is optional, so the result is ignored: "+09:00" and "+0900" read alike.
        take(s, at, u':');
        const std::optional<int> om = digits(s, at, 2);
        if (!om || *oh > 23 || *om > 59)
            return std::nullopt;
        offsetS = (*oh * 3600 + *om * 60) * (negative ? -1 : 1);
    } else {
        return std::nullopt;
    }
    // Text left over after the zone makes the whole value unreadable, not just its tail.
    if (at != s.size())
        return std::nullopt;
    // The written time is first taken as UTC and the offset then removed: 09:00 at "+09:00" has
    // `offsetS` 32400 and becomes 00:00 UTC.
    return QDateTime(date, time, QTimeZone::utc()).toMSecsSinceEpoch() - qint64(offsetS) * 1000;
}

QString norm(const QString &input)
{
    const QString lower = input.toLower();
    QString out;
    out.reserve(lower.size());
    for (const QChar c : lower) {
        // U+FEFF is a format character that `isSpace` does not cover, so it is tested by itself.
        if (c.isSpace() || c.unicode() == 0xFEFF)
            continue;
        out.append(c);
    }
    return out;
}

kjson::Object payloadOf(const kjson::Object &block)
{
    return kjson::object(block, "payload");
}

qint64 offsetMs(std::optional<qint64> serverNowMs, qint64 deviceNowMs)
{
    // Adding the result to a device time gives the server's time: server 5000 and device 4200 give
    // 800.
    return serverNowMs ? *serverNowMs - deviceNowMs : 0;
}

QString status(const kjson::Object &entry, qint64 nowMs, qint64 onlineS)
{
    const kjson::Object live = kjson::object(entry, "live");
    if (!live.empty()) {
        const std::optional<qint64> until = isoMs(kjson::textOrJson(live, "until"));
        // A live share that has run out, or whose end can't be read, falls through and is judged
        // by the age of the last position.
        if (until && nowMs < *until)
            return QStringLiteral("live");
    }
    const std::optional<qint64> last = isoMs(kjson::textOrJson(entry, "last_at"));
    if (!last)
        return QStringLiteral("recent");
    // The division drops part seconds, so with a window of 1200 an age of 1200.9 s is still online
    // and 1201 s is not; a future time gives a negative or zero age and passes too.
    const qint64 age = (nowMs - *last) / 1000;
    const qint64 window = onlineS > 0 ? onlineS : 1200;
    return age > window ? QStringLiteral("recent") : QStringLiteral("online");
}

QString zone(const kjson::Object &entry, bool located)
{
    // Comes before the zone text is read, so an entry without a position is "nopos" even if it
    // carries a zone.
    if (!located)
        return QStringLiteral("nopos");
    const QString code = kjson::textOrJson(entry, "zone");
    return code.isEmpty() ? QStringLiteral("unknown") : code;
}

std::optional<kjson::Object> StaffItem::stale() const
{
    if (located)
        return std::nullopt;
    if (kjson::textOrJson(entry, "status") == u"stale")
        return entry;
    // Entries built by `items` have no `app`, so for them only the "status" test above can give a
    // position.
    if (app) {
        if (const kjson::Object *last = kjson::obj(kjson::at(*app, "last_pos")))
            return *last;
    }
    return std::nullopt;
}

QList<StaffItem> items(const kjson::Object &payload)
{
    QList<StaffItem> out;
    // The payload is const, so these maps are already copies, and moving them into the items
    // spares a second copy.
    for (kjson::Object &person : kjson::objects(payload, "people"))
        out.append(StaffItem{std::move(person), true, std::nullopt});
    for (kjson::Object &entry : kjson::objects(payload, "stale"))
        out.append(StaffItem{std::move(entry), false, std::nullopt});
    return out;
}

int rank(const StaffItem &item, qint64 nowMs, qint64 onlineS)
{
    // Without a position there is no time to judge, so the "status" text as sent decides; even
    // "online" then ranks 3, behind a located "recent" at 2.
    if (!item.located)
        return kjson::textOrJson(item.entry, "status") == u"online" ? 3 : 4;
    const QString st = status(item.entry, nowMs, onlineS);
    if (st == u"live")
        return 0;
    return st == u"online" ? 1 : 2;
}

namespace staff_map_rules {

/// Sorts a department's members in member order: the empty section first, then sections in
/// text order; within a section by rank, then by name; ties keep entry order.
QList<StaffItem> sorted(const QList<StaffItem> &members, qint64 nowMs, qint64 onlineS)
{
    // The keys are worked out once per member, so the comparison doesn't parse JSON and dates
    // again for each pair; `index` leads back to the member.
    struct Keyed {
        QString section;
        int rank;
        QString name;
        qsizetype index;
    };
    QList<Keyed> keys;
    keys.reserve(members.size());
    for (qsizetype i = 0; i < members.size(); ++i)
        keys.append(Keyed{kjson::textOrJson(members[i].entry, "section"),
                          rank(members[i], nowMs, onlineS),
                          kjson::textOrJson(members[i].entry, "name"), i});
    std::stable_sort(keys.begin(), keys.end(), [](const Keyed &a, const Keyed &b) {
        if (a.section != b.section) {
            // The sections differ here, so at most one is empty, and asking whether it is `a`'s
            // keeps the ordering strict, as the sort requires.
            if (a.section.isEmpty() || b.section.isEmpty())
                return a.section.isEmpty();
            return QString::compare(a.section, b.section, Qt::CaseSensitive) < 0;
        }
        if (a.rank != b.rank)
            return a.rank < b.rank;
        return QString::compare(a.name, b.name, Qt::CaseSensitive) < 0;
    });
    QList<StaffItem> out;
    out.reserve(members.size());
    for (const Keyed &key : keys)
        out.append(members[key.index]);
    return out;
}

} // namespace staff_map_rules

// Buckets the items by department key, orders the buckets by the payload's lists, then splits a
// lone department by section if it has more than one. Empty `items` give no groups.
QList<StaffGroup> groups(const QList<StaffItem> &items, const kjson::Object &payload, qint64 nowMs,
                         const QString &noDept)
{
    using staff_map_rules::kSlate;
    const qint64 onlineS = kjson::integer(payload, "online_s");
    QStringList order;
    QHash<QString, QList<StaffItem>> byDept;
    for (const StaffItem &item : items) {
        const QString key = kjson::textOrJson(item.entry, "dept_key");
        auto found = byDept.find(key);
        if (found == byDept.end()) {
            // The hash has no order of its own, so `order` records each key at its first
            // appearance.
            order.append(key);
            found = byDept.insert(key, {});
        }
        found->append(item);
    }
    QHash<QString, int> rankOf;
    int index = 0;
    for (const char *list : {"groups", "departments"}) {
        for (const kjson::Object &dept : kjson::objects(payload, list)) {
            const QString key = kjson::textOrJson(dept, "key");
            // The first listing of a key wins, but the index moves on for repeats too: "groups" a,
            // b and "departments" b, c give a 0, b 1, c 3.
            if (!rankOf.contains(key))
                rankOf.insert(key, index);
            ++index;
        }
    }
    // Departments in neither list share the value 999, and the stable sort keeps them in order of
    // first appearance.
    std::stable_sort(order.begin(), order.end(), [&rankOf](const QString &a, const QString &b) {
        return rankOf.value(a, 999) < rankOf.value(b, 999);
    });
    const auto nameOf = [&noDept](const kjson::Object &entry) {
        const QString name = kjson::textOrJson(entry, "dept");
        return name.isEmpty() ? noDept : name;
    };

    if (order.size() == 1) {
        const QString &dept = order.first();
        // Sorting first puts the empty section in front and the others in text order, so
        // `sections` and each section's members come out ordered without another sort.
        const QList<StaffItem> members =
            staff_map_rules::sorted(byDept.value(dept), nowMs, onlineS);
        QStringList sections;
        QHash<QString, QList<StaffItem>> bySection;
        for (const StaffItem &item : members) {
            const QString section = kjson::textOrJson(item.entry, "section");
            if (!bySection.contains(section))
                sections.append(section);
            bySection[section].append(item);
        }
        // A single section, named or empty, falls through to one plain department group. With
        // sections "" and "A", department "d" gives the keys "d:" and "d:A", and the first takes
        // the department's name as its heading.
        if (sections.size() > 1) {
            const kjson::Object &first = members.first().entry;
            const QColor color = kjson::color(first, "color").value_or(kSlate);
            QList<StaffGroup> out;
            for (const QString &section : sections)
                out.append(StaffGroup{color, bySection.value(section),
                                      dept + QLatin1Char(':') + section,
                                      section.isEmpty() ? nameOf(first) : section});
            return out;
        }
    }
    QList<StaffGroup> out;
    for (const QString &dept : order) {
        const QList<StaffItem> &members = byDept[dept];
        // A key enters `order` only together with an item, so `first` has an element. It is the
        // first entry in item order, not sorted order, so a change of presence alone doesn't alter
        // the group's colour or name.
        const kjson::Object &first = members.first().entry;
        out.append(StaffGroup{kjson::color(first, "color").value_or(kSlate),
                              staff_map_rules::sorted(members, nowMs, onlineS), dept,
                              nameOf(first)});
    }
    return out;
}

QMap<QString, int> counts(const QList<StaffItem> &items, qint64 nowMs, qint64 onlineS)
{
    QMap<QString, int> out;
    // Seeding with 0 lets a reader find these keys even when nobody is counted; a zone code
    // outside the list is added on its first hit.
    for (const char *key : {"office", "external", "home", "nopos", "unknown", "live", "map"})
        out.insert(QString::fromLatin1(key), 0);
    for (const StaffItem &item : items) {
        out[zone(item.entry, item.located)] += 1;
        if (item.located) {
            // "map" and "live" are counted on top of the zone, so the values don't add up to the
            // number of items: one live person at the office adds 1 to "office", "map" and "live".
            out[QStringLiteral("map")] += 1;
            if (status(item.entry, nowMs, onlineS) == u"live")
                out[QStringLiteral("live")] += 1;
        }
    }
    return out;
}

bool passesLoc(const StaffItem &item, const QString &loc, qint64 nowMs, qint64 onlineS)
{
    if (loc.isEmpty())
        return true;
    // "live" is a presence, not a zone, so it cuts across the zones: a live person at the office
    // passes both "live" and "office".
    if (loc == u"live")
        return item.located && status(item.entry, nowMs, onlineS) == u"live";
    return zone(item.entry, item.located) == loc;
}

bool passesBase(const StaffItem &item, const Filters &filters)
{
    if (!filters.base)
        return true;
    if (!filters.dept.isEmpty() && kjson::textOrJson(item.entry, "dept_key") != filters.dept)
        return false;
    if (!filters.query.isEmpty()) {
        const kjson::Object &e = item.entry;
        const QString all =
            kjson::textOrJson(e, "name") + QLatin1Char(' ') + kjson::textOrJson(e, "dept") +
            QLatin1Char(' ') + kjson::textOrJson(e, "section") + QLatin1Char(' ') +
            kjson::textOrJson(e, "place") + QLatin1Char(' ') + kjson::textOrJson(e, "zone_place");
        // `norm` strips the joining spaces as well, so a query may run across neighbouring fields:
        // "sales north" finds department "Sales" with section "North". A query of blanks alone
        // becomes empty and matches everyone.
        if (!norm(all).contains(norm(filters.query)))
            return false;
    }
    return true;
}

Board Board::derive(const kjson::Object &block, const Filters &filters, qint64 nowMs,
                    const QString &noDept)
{
    Board board;
    board.payload = payloadOf(block);
    board.nowMs = nowMs;
    board.onlineS = kjson::integer(board.payload, "online_s");
    // Inside `Board` the bare names `items`, `groups` and `counts` mean the members, so the
    // functions need the `staff_map::` prefix.
    board.items = staff_map::items(board.payload);
    for (const StaffItem &item : std::as_const(board.items)) {
        if (!passesBase(item, filters))
            continue;
        board.base.append(item);
        // Tested only for entries already in `base`, so `shown` is a subset in the same order, and
        // `baseCounts` doesn't change with the location filter.
        if (passesLoc(item, filters.loc, nowMs, board.onlineS))
            board.shown.append(item);
    }
    board.groups = staff_map::groups(board.shown, board.payload, nowMs, noDept);
    board.counts = staff_map::counts(board.shown, nowMs, board.onlineS);
    board.baseCounts = staff_map::counts(board.base, nowMs, board.onlineS);
    return board;
}

namespace staff_map_rules {

struct ZoneRow {
    const char *word;
    QRgb color;
    char32_t icon;
};

// Word, colour and icon of a zone come from one row, so the three public lookups can't disagree.
// The last row catches "unknown" as well as codes without a row.
ZoneRow zoneRow(const QString &zone)
{
    if (zone == u"office")
        return {"loc_office", 0xFF2563EB, 0xF1AD};
    if (zone == u"external")
        return {"loc_external", 0xFFEA580C, 0xF1B9};
    if (zone == u"home")
        return {"loc_home", 0xFF0D9488, 0xF015};
    if (zone == u"nopos")
        return {"loc_nopos", 0xFF94A3B8, 0xF05B};
    return {"loc_unknown", 0xFF64748B, 0xF3C5};
}

} // namespace staff_map_rules

QString zoneWordKey(const QString &zone)
{
    return QString::fromLatin1(staff_map_rules::zoneRow(zone).word);
}

QColor zoneColor(const QString &zone)
{
    return QColor::fromRgba(staff_map_rules::zoneRow(zone).color);
}

char32_t zoneIcon(const QString &zone)
{
    return staff_map_rules::zoneRow(zone).icon;
}

QColor statusColor(const QString &status)
{
    const KToneKind kind = status == u"live"     ? KToneKind::Danger
                           : status == u"online" ? KToneKind::Success
                                                 : KToneKind::Neutral;
    return staff_style::kStatusTones.of(kind).fg;
}

QString zoneLabel(const StaffItem &item, const Texts &ts)
{
    const QString code = zone(item.entry, item.located);
    const QString place = kjson::textOrJson(item.entry, "zone_place");
    QString label = code == u"office" && !place.isEmpty()
                        ? ts(QStringLiteral("loc_office_at")).replace(u"{n}"_qs, place)
                        : ts(zoneWordKey(code));
    // The mark needs a position: an entry shown as "nopos" gets none even if "zone_approx" is set.
    if (item.located && kjson::isTrue(item.entry, "zone_approx"))
        label += QStringLiteral(" (") + ts(QStringLiteral("loc_approx")) + QLatin1Char(')');
    return label;
}

ZoneLook zoneLook(const StaffItem &item, const Texts &ts, bool words)
{
    ZoneLook tag;
    tag.zone = zone(item.entry, item.located);
    const bool approximate = item.located && kjson::isTrue(item.entry, "zone_approx");
    const bool nopos = tag.zone == u"nopos";
    tag.border = zoneColor(tag.zone);
    // "nopos" swaps the scheme to a white fill, so its border, still in the zone colour, is what
    // outlines the pill.
    tag.fill = nopos ? QColor(Qt::white) : tag.border;
    tag.ink = nopos ? QColor(staff_style::kNoPositionInk) : QColor(Qt::white);
    tag.icon = zoneIcon(tag.zone);
    const QString approx = approximate ? QStringLiteral("≈") : QString();
    // An exact zone without words leaves `text` unset rather than empty, so a drawer can tell that
    // there is no text.
    if (words)
        tag.text = ts(zoneWordKey(tag.zone)) + approx;
    else if (approximate)
        tag.text = approx;
    return tag;
}

QString ago(const Texts &ts, const QString &iso, qint64 nowMs)
{
    const std::optional<qint64> at = isoMs(iso);
    if (!at)
        return QStringLiteral("—");
    // A time ahead of the clock would give a negative age; it is held at 0 and reads as "ago_now".
    const qint64 seconds = std::max<qint64>(0, (nowMs - *at) / 1000);
    if (seconds < 45)
        return ts(QStringLiteral("ago_now"));
    if (seconds < 3600) {
        // Minutes are rounded while hours and days are cut: 89 s gives 1 and 90 s gives 2, 3599 s
        // gives 60 minutes, 7199 s gives 1 hour, and 172800 s is the first to read as 2 days.
        const qint64 minutes = std::max<qint64>(1, std::llround(double(seconds) / 60.0));
        return ts(QStringLiteral("ago_min")).replace(u"{n}"_qs, QString::number(minutes));
    }
    if (seconds < 172800)
        return ts(QStringLiteral("ago_h")).replace(u"{n}"_qs, QString::number(seconds / 3600));
    return ts(QStringLiteral("ago_d")).replace(u"{n}"_qs, QString::number(seconds / 86400));
}

QString hm(const QString &iso)
{
    const std::optional<qint64> at = isoMs(iso);
    if (!at)
        return QStringLiteral("—");
    // Shifts the instant by nine hours and formats it as UTC, so the device's zone plays no part:
    // 20:30 UTC on 7 March gives "03/08 05:30".
    return QDateTime::fromMSecsSinceEpoch(*at + 9 * 3600 * 1000LL, QTimeZone::utc())
        .toString(QStringLiteral("MM/dd HH:mm"));
}

QString nextLoc(const QString &current, const QString &code)
{
    // Pressing the filter that is already set clears it, and an empty result lets everything
    // through in `passesLoc`.
    return !code.isEmpty() && code != current ? code : QString();
}

} // namespace staff_map
