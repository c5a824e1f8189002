// A staff block as the team location page or the operations page sends it: every board rule
// (entries, filters, groups, counts, zone words and pills, ages and clock texts) and every map
// rule (positions, further devices, layout, trails, badges, cluster taps) over any JSON.
#include "core/json_read.h"
#include "kits/tv_people/model/staff_map.h"
#include "kits/tv_people/model/staff_pins.h"

#include <cstddef>
#include <cstdint>

namespace {

// Feeds one JSON object through two chains: the staff board with the texts made for each shown
// item, then the map built from the located entries of a second, unfiltered board. No result is
// compared with an expected value, so a failure shows only as a crash, a sanitizer report or an
// exception that escapes. The clock is a constant, so the same bytes take the same path on each
// replay.
QString echo(const QString &key)
{
    return key + QStringLiteral(" {n}{t}{a}");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> value = kjson::parse(bytes);
    if (!value || !value->is_object())
        return 0;
    // A reference into the parsed value, which must therefore outlive all the code below.
    const kjson::Object &block = value->as_object();
    // The time is 09:00 UTC, in milliseconds; the ages and the trails below are measured against
    // it.
    const qint64 now = 1'772'874'000'000; // 2026-03-07
    const staff_map::Texts ts = echo;
    staff_map::Filters filters;
    filters.base = true;
    filters.query = QStringLiteral("a b");
    for (const char *loc : {"", "live", "nopos", "office"}) {
        filters.loc = QString::fromLatin1(loc);
        const staff_map::Board board = staff_map::Board::derive(block, filters, now, u"-"_qs);
        for (const staff_map::StaffItem &item : board.shown) {
            (void)staff_map::zoneLabel(item, ts);
            (void)staff_map::zoneLook(item, ts, true);
            (void)item.stale();
            (void)staff_map::ago(ts, kjson::textOrJson(item.entry, "last_at"), now);
            (void)staff_map::hm(kjson::textOrJson(item.entry, "last_at"));
        }
    }
    (void)staff_map::offsetMs(
        staff_map::isoMs(kjson::textOrJson(staff_map::payloadOf(block), "now")), now);
    // Default filters this time, and the loop below reads items rather than shown, so the map does
    // not depend on the last filter used above.
    const staff_map::Board all = staff_map::Board::derive(block, {}, now, u"-"_qs);
    QList<kjson::Object> people;
    for (const staff_map::StaffItem &item : all.items)
        if (item.located)
            people.append(item.entry);
    const QList<staff_map::MapEntry> entries = staff_map::mapEntries(people, now, all.onlineS);
    // Built from entries and not from people, in the same order: the layout answers with indexes
    // that are used on entries.
    QList<QPointF> offsets;
    // Scaled degrees with y turned over, so north is up on a y-down plane: longitude 9 and
    // latitude 45 give (9000, -45000).
    for (const staff_map::MapEntry &e : entries)
        offsets.append(QPointF(1000 * e.pos.lng, -1000 * e.pos.lat));
    for (const double zoom : {12.0, 18.0}) {
        const staff_map::Layout layout = staff_map::layout(entries, offsets, zoom);
        for (const QList<int> &cluster : layout.clusters) {
            QList<staff_map::MapEntry> members;
            for (const int i : cluster)
                members.append(entries[i]);
            (void)staff_map::clusterMark(members, u"{n}"_qs);
            (void)staff_map::tapCluster(members);
        }
    }
    staff_map::Trails trails;
    staff_map::updateTrails(trails, entries, now, 3, 60);
    for (const staff_map::MapEntry &e : entries) {
        (void)staff_map::hasCircle(e);
        (void)staff_map::arrowHeading(e);
    }
    const staff_map::MapSettings cfg =
        staff_map::MapSettings::fromJson(kjson::object(block, "map"));
    (void)staff_map::target(cfg, {});
    (void)staff_map::fitKey(entries);
    return 0;
}
