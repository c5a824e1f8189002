// The elevators of the top wall (cabin, sliding leaves, riders, floor display and arrows), the
// particles and the status markers over agents and task figures.
#include "kits/tv_office/office_fixtures.h"

#include "kits/tv_office/office_palette.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office_style.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <algorithm>
#include <cmath>

using namespace office_world;

namespace ai_office {

namespace {

/// The floor number of a car position, never below 1, as text.
QString floorText(double pos)
{
    // The index is the floor number itself. Entry 0 is there just to keep that match, since the
    // floor below is clamped to at least 1.
    static const QStringList kFloors = [] {
        QStringList floors;
        for (int n = 0; n <= 20; ++n)
            floors.append(QString::number(n));
        return floors;
    }();
    // A position that is not finite counts as floor 1. The clamp comes before the cast because
    // converting a double outside the range of int is undefined. For example 3.5 gives "4" and 0.2
    // gives "1".
    const double rounded = std::isfinite(pos) ? std::round(pos) : 1;
    const int floor = int(std::clamp(rounded, 1.0, 1e6));
    return floor <= 20 ? kFloors.at(floor) : QString::number(floor);
}

// Compares elevators by address, so the caller must pass the world's own object and not a copy. A
// ride between two elevators counts at both ends.
bool rides(const OActor &actor, const OElevator *elevator)
{
    if (actor.inElevator == elevator || actor.outElevator == elevator)
        return true;
    return actor.ride && (actor.ride->from == elevator || actor.ride->to == elevator);
}

} // namespace

// The fade scales the particle's own alpha: life 0.25 with fade 0.5 and alpha 0.8 gives 0.4. A
// result that is not finite becomes 0, which makes particles() skip the particle.
double officeParticleAlpha(const OParticle &p)
{
    // Opaque until the simulation removes it when there is no fade time.
    const double fade = p.fade > 0 ? std::min(p.life / p.fade, 1.0) : 1.0;
    const double a = fade * p.alpha;
    return std::isfinite(a) ? std::clamp(a, 0.0, 1.0) : 0.0;
}

void AiOfficeFixtures::elevators(const QRectF &box)
{
    const OWorld *world = m_p.m_view.world();
    if (!world)
        return;
    for (const OElevator &e : world->elevators) {
        // The elevators share the rows 14 to 48 and are 36 wide. The box is widened by 8 at the
        // sides and below and by 40 above, so a box starting at row 90 no longer reaches them.
        if (!(e.x < box.right() + 8 && e.x + 36 > box.left() - 8 && box.bottom() + 8 > 14 &&
              box.top() - 40 < 48))
            continue;
        elevator(e);
    }
}

// Paints from back to front: frame, cabin, riders, leaves, then the display. The riders must come
// before the leaves so that closing doors cover them.
void AiOfficeFixtures::elevator(const OElevator &e)
{
    const OSim *sim = m_p.m_view.sim();
    const double x = e.x;
    m_p.sprFrame(m_p.m_elevator, x, 16);
    const QString floorColour = e.dwell > 0 ? palette::kFloorHold : palette::kFloorGo;
    if (!sim || !sim->v3Elevators) {
        // Each leaf is 15 wide and shrinks towards its own side. At door 1 the gap is 15 and both
        // leaves have no width left.
        const double gap = std::round(15 * e.door);
        m_p.rect(x + 3, 23, 30, 25, palette::kCabin);
        m_p.rect(x + 3, 23, 15 - gap, 25, palette::kLeaf);
        m_p.rect(x + 18 + gap, 23, 15 - gap, 25, palette::kLeaf);
        m_p.rect(x + 17 - gap, 23, 1, 25, palette::kLeafEdge);
        m_p.rect(x + 18 + gap, 23, 1, 25, palette::kLeafEdge);
        m_p.text(floorText(e.pos), x + 15, 16, floorColour);
        return;
    }
    // The leaves move in sixths of their way.
    const double door = std::isfinite(e.door) ? std::clamp(e.door, 0.0, 1.0) : 0.0;
    // A door at 0.4 gives round(2.4) / 6, a third, and so a gap of 5. Anything below a twelfth
    // rounds to exactly 0, so the comparisons with 0 further down are exact.
    const double o = std::round(6 * door) / 6;
    const double gap = std::round(15 * o);
    // Borrowed pointers: the simulation owns the actors, and the list lives for this one drawing.
    std::vector<const OActor *> riders;
    for (const std::shared_ptr<OActor> &actor : sim->actors) {
        if (rides(*actor, &e))
            riders.push_back(actor.get());
    }
    // The light stays on behind closed doors while somebody rides.
    const bool lit = o > 0 || !riders.empty();
    m_p.rect(x + 3, 23, 30, 25,
             lit ? tv_office_style::kElevatorLemonChiffon : tv_office_style::kElevatorTan);
    if (lit) {
        m_p.rect(x + 5, 23, 26, 1, 0xFFFFFFFF);
        m_p.rect(x + 3, 45, 30, 3, tv_office_style::kElevatorTan2);
    }
    if (o > 0) {
        static const int kIndex = office_art::charPoseIndex(u"down", u"stand", 0, 0);
        // A single rider is moved 6 to the right, to x + 10. Several stand 9 apart from x + 4, and
        // those after the third are not drawn.
        const double s = riders.size() == 1 ? 6 : 0;
        for (std::size_t i = 0; i < std::min<std::size_t>(riders.size(), 3); ++i) {
            const OActor &a = *riders[i];
            // The same frame key as the figure's own sprite of that pose.
            const quint64 kind = a.kind == u"agent" ? 1 : a.kind == u"person" ? 2 : 3;
            // The kind sits from bit 40 up and the id in bits 4 to 35. The cast to 32 bits keeps a
            // negative id from spilling into the kind.
            const quint64 who = (kind << 40) | (quint64(quint32(a.id)) << 4);
            m_p.sprFrame(m_p.frameFor(who, kIndex,
                                      [&] {
                                          return QStringLiteral("ch:") + officeActorKey(a) +
                                                 QLatin1Char(':') + QString::number(kIndex);
                                      }),
                         x + 4 + 9 * double(i) + s, 22);
        }
    }
    m_p.rect(x + 3, 23, 15 - gap, 25, palette::kLeaf);
    m_p.rect(x + 18 + gap, 23, 15 - gap, 25, palette::kLeaf);
    // With the doors fully open the edges would fall on x + 2 and x + 33, just outside the cabin,
    // so they are left out.
    if (gap < 15) {
        m_p.rect(x + 17 - gap, 23, 1, 25, palette::kLeafEdge);
        m_p.rect(x + 18 + gap, 23, 1, 25, palette::kLeafEdge);
        m_p.rect(x + 4, 24, std::max(13 - gap, 0.0), 1, 0x59FFFFFF);
    }
    m_p.rect(x + 9, 15, 19, 7, tv_office_style::kElevatorBlack);
    m_p.text(floorText(e.pos), x + 11, 16, floorColour);
    const QRgb on = AiOfficePainter::cc(tv_office_style::kElevatorGoldenrod);
    const QRgb off = AiOfficePainter::cc(tv_office_style::kElevatorOffDarkSlateGray);
    // A direction of 0 leaves both arrows dim.
    const QRgb up = e.dir >= 1 ? on : off;
    m_p.rect(x + 19, 16, 1, 1, up);
    m_p.rect(x + 18, 17, 3, 1, up);
    m_p.rect(x + 17, 18, 5, 1, up);
    const QRgb down = e.dir < 0 ? on : off;
    m_p.rect(x + 22, 18, 5, 1, down);
    m_p.rect(x + 23, 19, 3, 1, down);
    m_p.rect(x + 24, 20, 1, 1, down);
    // Behind closed doors the riders show as small marks on the display. Four of them end at x +
    // 22; a fifth would cover the tip of the down arrow at x + 24.
    if (o == 0) {
        for (std::size_t i = 0; i < std::min<std::size_t>(riders.size(), 4); ++i)
            m_p.rect(x + 12 + 3 * double(i), 20, 2, 1, tv_office_style::kElevatorKhaki);
    }
}

void AiOfficeFixtures::particles()
{
    const OSim *sim = m_p.m_view.sim();
    if (!sim)
        return;
    for (const OParticle &p : sim->particles) {
        if (!std::isfinite(p.x) || !std::isfinite(p.y))
            continue;
        // The alpha is rounded to a byte first, so a particle too faint to show costs no drawing.
        const int alpha = int(std::lround(officeParticleAlpha(p) * 255));
        if (alpha <= 0)
            continue;
        // Replaces whatever alpha the colour carried with the particle's own.
        auto argb = [alpha](QRgb rgb) { return (QRgb(alpha) << 24) | (rgb & 0xFFFFFF); };
        const QString &k = p.kind;
        if (k == u"steam") {
            // The steam sways up to 1.5 to either side, and the phase shifts where in the sway a
            // particle is.
            m_p.p1(std::round(p.x + 1.5 * std::sin(6 * p.life + p.phase)), std::round(p.y),
                   argb(tv_office_style::effects::kSteam));
        } else if (k == u"spark") {
            m_p.p1(std::round(p.x), std::round(p.y),
                   argb(p.life > 0.2 ? tv_office_style::effects::kSparkHot
                                     : tv_office_style::effects::kSparkCool));
        } else if (k == u"bit") {
            m_p.p1(std::round(p.x), std::round(p.y),
                   argb(AiOfficePainter::cc(
                       p.color.value_or(tv_office_style::kParticlesSpringGreen))));
        } else if (k == u"z") {
            m_p.text(QStringLiteral("Z"), std::round(p.x + 2 * std::sin(3 * p.life)),
                     std::round(p.y), argb(tv_office_style::effects::kSleep));
        } else if (k == u"note") {
            m_p.text(p.text.value_or(QStringLiteral("!")), std::round(p.x), std::round(p.y),
                     argb(AiOfficePainter::cc(
                         p.color.value_or(tv_office_style::kParticlesNavajoWhite))));
        }
    }
}

void AiOfficeFixtures::markers(const QRectF &box, double t)
{
    const OSim *sim = m_p.m_view.sim();
    if (!sim)
        return;
    for (const std::shared_ptr<OActor> &actor : sim->actors) {
        const OActor &a = *actor;
        if (!a.visible || (a.kind != u"agent" && a.kind != u"task"))
            continue;
        // The tested area starts at a.y - 30 because that is the marker's highest row: 25 above
        // the figure, 4 for its top and 1 for the bobbing.
        if (!std::isfinite(a.x) || !std::isfinite(a.y) ||
            !AiOfficePainter::passes(box, a.x - 10, a.y - 30, 20, 34))
            continue;
        // The actor's phase lets figures bob out of step. The rounded offset is -1, 0 or 1, so the
        // marker moves by whole pixels.
        const double wave = std::sin(a.phase + 3 * t);
        const double b = std::isfinite(wave) ? std::round(1.2 * wave) : 0;
        const double cx = std::round(a.x);
        const double cy = std::round(a.y - 25);
        const QRgb colour = AiOfficePainter::cc(a.color);
        m_p.p1(cx, cy + b - 4, colour);
        m_p.rect(cx - 1, cy + b - 3, 3, 1, colour);
        m_p.p1(cx, cy + b - 2, colour);
    }
}

} // namespace ai_office
