#pragma once

// The office's furniture and fixtures at work: what desk monitors and wall screens show, the
// hands of the wall clocks, the animated parts of objects (printer paper, rack lights, the GPU
// glow, conveyor crates, the dock building, factory machines, andon poles, work waiting on its
// shelf, arcades), room signs and ticket boards, elevators with their cabins and riders,
// particles and the markers over agents and task figures. Everything goes into the painter's one
// sprite batch; nothing here keeps state between frames or makes images. Live values are read
// tolerantly: a missing, ill-typed or non-finite number counts as 0.

#include "kits/tv_office/office_painter.h"

#include "core/json.h"
#include "kits/tv_office_world/model/office_world_model.h"

#include <QPoint>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <initializer_list>
#include <optional>
#include <string_view>

namespace office_world {
struct OActor;
struct OElevator;
struct OObj;
struct OParticle;
struct OWallDecor;
class OSim;
} // namespace office_world

namespace ai_office {

/// a mod b, from 0 up to b (b positive).
[[nodiscard]] double officeWrap(double a, double b);
/// A JSON number, or 0 for anything else (a text, none, a non-finite value).
[[nodiscard]] double officeNum0(const kjson::Value *value);
/// A number as the pixel font shows it: whole numbers without decimals.
[[nodiscard]] QString officeNumText(double value);
/// The character key of an actor's sprites: its own sprite key, else "a" + id for an agent and
/// "p" + id for anyone else.
[[nodiscard]] QString officeActorKey(const office_world::OActor &actor);
/// The tip of a clock hand: `angle` radians clockwise from 12 o'clock, rounded to whole pixels.
[[nodiscard]] QPoint officeHandTip(QPointF centre, double angle, double length);
/// The opacity of a particle: its remaining life over its fade time (at most 1; opaque while the
/// fade time is 0 or less), times its own opacity, within 0..1.
[[nodiscard]] double officeParticleAlpha(const office_world::OParticle &particle);
/// The name on a room sign: the prefix "game:" removed (for games), "-" and "_" as blanks (only
/// "_" for products), upper-cased, at most 4 characters on a sign up to 40 px wide (or of no
/// width), else 11.
[[nodiscard]] QString officeSignName(const QString &key, bool game, std::optional<int> width);
/// A game's version as its sign shows it: only digits and dots, at most 5 characters.
[[nodiscard]] QString officeSignVersion(const QString &version);

/// Draws the fixtures of one frame into a painter's batch; made on the stack by the painter's
/// passes (and by tests), it holds nothing but the painter.
class AiOfficeFixtures {
public:
    explicit AiOfficeFixtures(AiOfficePainter &painter) : m_p(painter) {}

    // --- Monitors, wall screens and clocks (office_fixtures.cpp) ---
    /// A desk monitor: its screen by `state`, then the "monitor" frame over it.
    void monitor(const office_world::OObj &object, double t);
    /// A wall screen over the simulation's live data.
    void screen(const office_world::OWallDecor &decor, const office_world::OSim &sim, double t);
    /// The hour, minute and second hands of a clock face of radius `r` around `centre`.
    void clock(QPointF centre, double r, int hour, int minute, int second);
    /// The wall-fixture pass: screens, clocks, room signs and ticket boards in view.
    void wallFixtures(const QRectF &box, const AiOfficeEnv &env, double t);
    /// A room sign (sprite, name, and a game's version or a product's online count).
    void sign(const office_world::OWallDecor &decor);

    // --- Objects (office_objects.cpp) ---
    /// The objects drawn here (monitors and every animated kind); false for the other kinds,
    /// which the painter draws as plain sprites.
    bool object(office_world::OObj &object, const AiOfficeEnv &env, double t);

    // --- Elevators, particles and markers (office_effects.cpp) ---
    void elevators(const QRectF &box);
    void elevator(const office_world::OElevator &elevator);
    void particles();
    /// The status diamonds over visible agents and task figures in view.
    void markers(const QRectF &box, double t);

private:
    void rack(office_world::OObj &object, double t);
    void conveyor(const office_world::OObj &object, double t);
    void dockBuilding(const office_world::OObj &object);
    void fabMachine(const office_world::OObj &object, double t);
    void andon(const office_world::OObj &object, double t);
    void wip(const office_world::OObj &object);
    void arcade(const office_world::OObj &object, double t);
    /// The sprite of `key` for `object` and `variant`, its frame looked up once per bake.
    template <typename Make>
    void put(const void *thing, int variant, Make make, double x, double y)
    {
        m_p.sprFrame(m_p.frameFor(quint64(quintptr(thing)), variant, make), x, y);
    }
    /// The live answer's figures (none before the first answer).
    [[nodiscard]] const office_world::OLiveBoard &board() const;

    AiOfficePainter &m_p;
};

} // namespace ai_office
