// The office's live-operations answer, as JSON: the V3 and presence layers over whatever shape
// the answer has, on the office built for that mode. Applying either succeeds or fails with the
// layer's own error; then two simulated seconds run, every status line and sign is read, and no
// room may show more than 8 visible figures nor any floor more than 40. An answer holding
// "next" applies that map as a second answer before a second run.
#include "kits/tv_office_world/model/office_world/office_v3.h"
#include "core/json.h"

#include <QTimeZone>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void checkCaps(const office_world::OSim &sim)
{
    QHash<const office_world::ORoom *, int> perRoom;
    QHash<int, int> perFloor;
    for (const std::shared_ptr<office_world::OActor> &actor : sim.actors) {
        if (!actor->visible)
            continue;
        const auto [tx, ty] = sim._tileOf(actor->x, actor->y);
        const office_world::ORoom *room = sim.world->roomAt(tx, ty);
        if (!room)
            continue;
        if (++perRoom[room] > 8 || ++perFloor[office_world::OPresenceLayer::floorOf(*room)] > 40) {
            std::fprintf(stderr, "office crowd cap broken in %s\n", qPrintable(room->key));
            std::abort();
        }
    }
}

void runAndRead(office_world::OSim &sim, office_world::OV3Layer &v3, double &t)
{
    for (int f = 0; f < 120; ++f) {
        t += 1.0 / 60.0;
        sim.update(1.0 / 60.0, t, 0);
        checkCaps(sim);
    }
    for (const std::shared_ptr<office_world::OActor> &actor : sim.actors)
        (void)v3.statusLine(*actor);
    for (const office_world::ORoom &room : sim.world->rooms)
        (void)v3.roomSuffix(room);
    for (const office_world::OObj &obj : sim.world->objs)
        (void)v3.rackState(obj);
    (void)v3.buildTotals();
    (void)v3.vpsCounts();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<kjson::Value> parsed = kjson::parse(bytes);
    if (!parsed || !parsed->is_object())
        return 0;
    kjson::Object layout;
    layout["v3"] = true;
    auto t = std::make_shared<double>(0);
    office_world::OSim sim(office_world::buildWorld(layout), 1, [t] {
        return QDateTime(QDate(2026, 3, 2), QTime(1, 0), QTimeZone::utc())
            .addMSecs(qint64(*t * 1000));
    });
    sim.v3Elevators = true;
    office_world::OV3Layer v3(
        sim, [](const QString &key, const office_world::OTextValues &) { return key; },
        [](double, double, int) {}, [](const QString &, const QString &) {});
    const auto apply = [&](const kjson::Object &answer) {
        try {
            v3.apply(answer);
        } catch (const office_world::OV3Error &) {
            v3.stale = true;
        }
    };
    apply(parsed->get_object());
    runAndRead(sim, v3, *t);
    if (const kjson::Object *next = kjson::obj(kjson::at(parsed->get_object(), "next"))) {
        apply(*next);
        runAndRead(sim, v3, *t);
    }
    return 0;
}
