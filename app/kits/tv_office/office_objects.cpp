// The animated objects of the office: desk monitors, printers, server racks, the GPU box,
// conveyors, the yard's dock building, factory machines, andon poles, work-in-progress shelves
// and arcades. Each is drawn from the object, the clock time and the live data alone.
#include "kits/tv_office/office_fixtures.h"

#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <algorithm>
#include <cmath>

using namespace office_world;

namespace ai_office {

namespace {

/// The counts of a factory process room, or none.
const kjson::Object *countsOf(const OObj &o)
{
    // Null stands for both a missing room and a room without counts. Otherwise the pointer leads
    // into the room's own data and is meant for use within the draw.
    return o.stationRoom && o.stationRoom->counts ? &*o.stationRoom->counts : nullptr;
}

// Missing counts read as 0, so an andon without data shows its dark lamps and a shelf stays empty.
double countOf(const kjson::Object *counts, const char *key)
{
    return counts ? officeNum0(kjson::at(*counts, key)) : 0;
}

const QString kWipDefault = tv_office_style::kOfficeObjectsWipDefaultDarkGray;
/// The attract line of a dark arcade: alpha 89, red 120, green 140, blue 200.
using tv_office_style::objects::kAttract;

} // namespace

// Returns false, with nothing drawn, for a kind it does not know, so the caller can tell. In each
// branch the sprite goes down before its moving parts, which would otherwise be covered.
bool AiOfficeFixtures::object(OObj &o, const AiOfficeEnv &env, double t)
{
    Q_UNUSED(env);
    const QString &k = o.kind;
    if (k == u"monitor") {
        monitor(o, t);
    } else if (k == u"printer") {
        put(
            &o, 0, [] { return QStringLiteral("printer"); }, o.x - 4, o.y - 4);
        if (o.busy > 0) {
            // The sheet grows from 2 px to 8 px while the print runs.
            const double v = 6 * (1 - std::min(o.busy, 1.0));
            // The lower edge stays at y + 8 while the top moves up. At busy = 1 the sheet is 2 px
            // high, at 0.5 it is 5 px from y + 3. Capping busy at 1 keeps the height from falling
            // below 2.
            m_p.rect(o.x + 2, o.y + 6 - v, 12, v + 2, 0xFFFFFFFF);
        }
    } else if (k == u"rack") {
        rack(o, t);
    } else if (k == u"gpu") {
        put(
            &o, 0, [] { return QStringLiteral("gpu"); }, o.x - 4, o.y);
        const bool busy = board().veliaCalls1h > 0;
        // The sine is brought into 0 to 1 for the colour mix, and o.x shifts its phase so that
        // boxes at different places need not pulse together. An idle box keeps a steady faint
        // 0.15.
        const double u = busy ? (std::sin(5 * t + o.x) + 1) / 2 : 0.15;
        m_p.rect(o.x - 2, o.y + 25, 20, 1,
                 m_p.mixed(3, tv_office_style::kObjectDarkSlateGray,
                           tv_office_style::kObjectCornflowerBlue, u));
    } else if (k == u"conveyor") {
        conveyor(o, t);
    } else if (k == u"dockBuilding") {
        dockBuilding(o);
    } else if (k == u"fabmachine") {
        fabMachine(o, t);
    } else if (k == u"andon") {
        andon(o, t);
    } else if (k == u"wip") {
        wip(o);
    } else if (k == u"arcade") {
        arcade(o, t);
    } else {
        return false;
    }
    return true;
}

// The lights have three sources: a negative bench state draws none, a state of 0 or more is used
// as the load, and a rack without a state follows the board's overall load.
void AiOfficeFixtures::rack(OObj &o, double t)
{
    put(
        &o, 0, [] { return QStringLiteral("rack"); }, o.x, o.y);
    const OV3Layer *layer = m_p.m_view.v3Layer();
    const std::optional<double> state = layer ? layer->rackState(o) : std::nullopt;
    if (state && *state < 0) {
        // No data (−1) or a bench that is not online (−2): no lights.
        if (*state == -2)
            m_p.p1(o.x + 3, o.y + 4, AiOfficePainter::cc(tv_office_style::kRackTomato));
        m_p.benchPlate(o);
        return;
    }
    double load = 0;
    if (state) {
        m_p.benchPlate(o);
        // A bench reporting 0 counts as 0.05, so its lights run a little faster than on a rack at
        // board load 0.
        load = std::max(*state, 0.05);
    } else {
        // The board gives a percentage and the formulas below expect a fraction.
        load = board().loadPercent / 100;
    }
    const QRgb lit = AiOfficePainter::cc(tv_office_style::kRackLitSpringGreen);
    const QRgb hot = AiOfficePainter::cc(tv_office_style::kRackHotTomato);
    const QRgb off = AiOfficePainter::cc(tv_office_style::kRackOffDarkSlateGray);
    // The rate rises with the load: 4 at no load, 9 at half, 14 at full.
    const double speed = (10 * load + 4) * t;
    const long rx = std::lround(o.x);
    for (int i = 0; i < 7; ++i) {
        for (int j = 0; j < 3; ++j) {
            const long a = rx + 3 * i + j;
            // Each light gets its own rate factor, from 1 to 2.2, and its own phase, so the panel
            // does not blink in step. The double remainder keeps the factor from going negative
            // for racks left of x = 0: −3 becomes 2.
            const double s = std::sin(speed * (0.3 * double(((a % 5) + 5) % 5) + 1) + 2.1 * i + j);
            // More load lowers the threshold, so lights stay on longer: about 44% of the time at
            // load 0 (sine above 0.2) and about 60% at load 1 (above −0.3).
            const bool on = s > 0.2 - 0.5 * load;
            // Above 0.85 the last light of rows 0, 3 and 6 turns hot, so at most three of the 21,
            // and just while they are on.
            const QRgb colour = !on ? off : j == 2 && load > 0.85 && i % 3 == 0 ? hot : lit;
            m_p.p1(o.x + 3 + 2 * j, o.y + 4 + 4 * i, colour);
        }
    }
}

void AiOfficeFixtures::conveyor(const OObj &o, double t)
{
    put(
        &o, 0, [&] { return office_art::conveyorKey(office_art::KeyValue(o.w)); }, o.x, o.y);
    double speed = 1.2;
    if (o.room && o.room->key == u"cron") {
        // In the "cron" room the belt shows the job rate: 15 recent jobs give 1.5, one running
        // makes it 2.5, which is 35 px a second. With none recent and none running the boxes stand
        // still.
        speed = std::min(board().cronRecent / 10, 3.0);
        if (board().cronRunning > 0)
            speed += 1;
    }
    const double width = o.w.value_or(32);
    // Boxes are 18 px apart, so wrapping the offset at 18 repeats the same pattern and the motion
    // runs on without a jump.
    const double offset = officeWrap(14 * t * speed, 18);
    for (double p = offset - 18; p < width; p += 18) {
        // A box shows only while it fits on the belt whole. At width 32 and offset 5 the places
        // are −13, 5 and 23, and the last two are drawn.
        if (p > 0 && p < width - 8) {
            m_p.rect(o.x + p, o.y - 3, 8, 6, tv_office_style::kConveyorBurlyWood);
            m_p.rect(o.x + p, o.y - 3, 8, 1, tv_office_style::kConveyorBurlyWood2);
        }
    }
}

// Walls and sign follow the object, but the doors have absolute x positions. Moving the building
// along x means changing those too.
void AiOfficeFixtures::dockBuilding(const OObj &o)
{
    const double w = o.w.value_or(32);
    m_p.rect(o.x, o.y, w, 6, tv_office_style::kDockBuildingDarkSlateGray);
    m_p.rect(o.x, o.y + 6, w, 58, tv_office_style::kDockBuildingLightSlateGray);
    m_p.rect(o.x, o.y + 6, w, 2, tv_office_style::kDockBuildingDarkGray);
    // The three dock doors stand at fixed tile columns of the yard.
    for (const double x : {768.0, 896.0, 1024.0})
        put(
            &o, 0, [] { return office_art::dockDoorKey(0); }, x, o.y + 8);
    m_p.text(QStringLiteral("UKEIRE"), o.x + 6, o.y + 42,
             tv_office_style::kDockBuildingDarkSlateGray2);
}

void AiOfficeFixtures::fabMachine(const OObj &o, double t)
{
    const QString family = o.fam.value_or(QStringLiteral("generic"));
    put(
        &o, 0, [&] { return office_art::fabKey(family); }, o.x, o.y);
    // Tools move just while the station has workers. A family not named below still gets its
    // sprite and lamp, without a moving part.
    const bool active = o.stationRoom && o.stationRoom->workers > 0;
    // A counter of six steps a second. Its low bits give the short loops below.
    const qint64 f = qint64(std::floor(6 * t));
    const QString tool = tv_office_style::kFabMachineToolAliceBlue;
    if (active) {
        if (family == u"saw") {
            // Three sparks 8 px apart run at 40 px a second and wrap within 24 px: at 0, 8 and 16
            // at first, at 20, 4 and 12 half a second later.
            for (int i = 0; i < 3; ++i)
                m_p.rect(o.x + 13 + officeWrap(8 * i + 40 * t, 24), o.y + 12, 3, 1, 0xFFFFFFFF);
        } else if (family == u"drill") {
            // The bit sinks 0 to 3 px in four steps and then jumps back up.
            m_p.rect(o.x + 16, o.y + 13 + double(f & 3), 3, 7, tool);
        } else if (family == u"brake") {
            // The absolute value makes the beam dip up to 4 px and return, without rising above
            // its rest position.
            m_p.rect(o.x + 6, o.y + 17 + 4 * std::abs(std::sin(1.6 * t)), 36, 2, tool);
        } else if (family == u"press") {
            m_p.rect(o.x + 21, o.y + 15 + 4 * std::abs(std::sin(1.6 * t)), 6, 2, tool);
        } else if (family == u"generic") {
            // The line climbs from y + 26 to y + 19 in eight steps, then starts again.
            m_p.rect(o.x + 7, o.y + 26 - double(f & 7), 20, 1,
                     tv_office_style::kFabMachineSkyBlueAlpha60);
        }
    }
    const QString lamp = !active   ? tv_office_style::kFabMachineLampDarkSlateGray
                         : (f & 1) ? tv_office_style::kFabMachineLampSpringGreen
                                   : tv_office_style::kFabMachineLampForestGreen;
    m_p.rect(o.x + 44, o.y + 30, 2, 2, lamp);
}

void AiOfficeFixtures::andon(const OObj &o, double t)
{
    put(
        &o, 0, [] { return QStringLiteral("andon"); }, o.x, o.y);
    const kjson::Object *counts = countsOf(o);
    const bool problem = countOf(counts, "problem") > 0;
    const bool running = countOf(counts, "running") > 0;
    // The middle lamp gives way to the other two, while those can be lit together: one problem,
    // two paused and one running blink the top, leave the middle grey and light the bottom.
    const bool held = !problem && countOf(counts, "paused") > 0 && !running;
    const bool blink = (qint64(std::floor(2.4 * t)) & 1) != 0;
    m_p.rect(o.x + 3, o.y + 1, 4, 3,
             !problem ? tv_office_style::kAndonBlack
             : blink  ? tv_office_style::kAndonTomato
                      : tv_office_style::kAndonBrown);
    m_p.rect(o.x + 3, o.y + 5, 4, 3,
             held ? tv_office_style::kAndonGoldenrod : tv_office_style::kAndonDimGray);
    m_p.rect(o.x + 3, o.y + 9, 4, 3,
             running ? tv_office_style::kAndonSpringGreen : tv_office_style::kAndonDarkSlateGray);
}

void AiOfficeFixtures::wip(const OObj &o)
{
    // The board is drawn ahead of the count, so an empty shelf still shows.
    m_p.rect(o.x, o.y + 14, 32, 3, tv_office_style::kWipPeru);
    const kjson::Object *counts = countsOf(o);
    const double waiting = countOf(counts, "waiting") + countOf(counts, "paused");
    // Capping ahead of the conversion keeps a huge count within int. Two waiting and one paused
    // give 3 boxes, 40 waiting give 6.
    const int n = int(std::min(std::trunc(waiting), 6.0));
    if (n <= 0)
        return;
    const int frame = m_p.frameFor(quint64(quintptr(&o)), 0, [&] {
        QString colour = kWipDefault;
        const ORoom *room = o.stationRoom;
        if (room && room->station) {
            const kjson::Value *value = kjson::at(*room->station, "color");
            if (value && value->is_string())
                colour = kjson::str(value);
        }
        const QString key = office_art::wipKey(colour);
        // A station colour that has no frame in the art falls back to the default, so the boxes do
        // not vanish.
        return m_p.frameOf(key) >= 0 ? key : office_art::wipKey(kWipDefault);
    });
    // Three to a row, filling upwards: box 4 stands in the second column of the second row, at x +
    // 11, y − 2.
    for (int i = 0; i < n; ++i)
        m_p.sprFrame(frame, o.x + 1 + 10 * (i % 3), o.y + 6 - 8 * (i / 3));
}

void AiOfficeFixtures::arcade(const OObj &o, double t)
{
    const OSim *sim = m_p.m_view.sim();
    const kjson::Object *record = nullptr;
    if (sim && o.room) {
        const auto found = sim->games.find(o.room->key);
        if (found != sim->games.end())
            record = &found->second;
    }
    // On for half a second, off for half a second.
    const bool flash = (qint64(std::floor(2 * t)) & 1) == 0;
    // Players light the screen steadily. Fireworks alone make it flash.
    const bool lit = record && (officeNum0(kjson::at(*record, "players")) > 0 ||
                                (kjson::isTrue(kjson::at(*record, "fireworks")) && flash));
    // The lit and dark pictures go under different numbers, as their keys differ.
    put(
        &o, lit ? 1 : 0, [&] { return office_art::arcadeKey(office_art::KeyValue(o.color), lit); },
        o.x, o.y);
    if (lit) {
        m_p.rect(o.x + 7 + officeWrap(std::floor(6 * t), 6), o.y + 14, 2, 2, 0xFFFFFFFF);
    } else if (officeWrap(std::floor(0.5 * t + o.x), 7) == 0) {
        // Seven steps of two seconds make the line show for 2 s in every 14. Adding o.x staggers
        // the cabinets: 16 px apart means 4 s apart.
        m_p.rect(o.x + 7, o.y + 18, 10, 1, kAttract);
    }
}

} // namespace ai_office
