// The office view's per-tick step: the time of day, the simulation, the camera's flights and
// follow, the automatic tour, the V3 camera commands and hook, the gestures and the statistics.
#include "kits/tv_office/office_view.h"

#include "core/wall_clock.h"

#include <QLoggingCategory>
#include <QResizeEvent>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

// Moves the office view forward one tick at a time: frame() hands the time of day to the
// simulation, updates it, then moves the camera. goTarget() and v3Frame0() store a start, an end
// and a duration in m_cam, and frame() plays that flight back on later ticks; a tweenStart of -1
// means no flight is running. Without the V3 interface an idle view tours actors and rooms through
// nextTarget(); with it, v3Frame() looks after the selection instead. The wheel and pinch gestures
// go through markInput() first, which ends flight, tour and target, and scaleUpdate() relies on
// the values scaleStart() saved.
Q_DECLARE_LOGGING_CATEGORY(lcOfficeView)

using namespace office_world;
using ai_office::AiOfficeBox;
using ai_office::AiOfficeTarget;

namespace {

/// The weak pointer was once given an actor (an empty one never was).
bool wasSet(const std::weak_ptr<OActor> &pointer)
{
    // An expired pointer still owns its control block, so it orders differently from an empty one.
    // expired() is true for both and could not tell "never set" from "actor gone".
    const std::weak_ptr<OActor> none;
    return pointer.owner_before(none) || none.owner_before(pointer);
}

bool holds(const OSim &sim, const std::shared_ptr<OActor> &actor)
{
    // Being alive is not enough: an actor that something else still holds but that has left the
    // simulation's list counts as gone. A null pointer gives false.
    return actor && std::find(sim.actors.begin(), sim.actors.end(), actor) != sim.actors.end();
}

QString oneDecimal(double value)
{
    // NaN and infinity are shown as "0.0", so the statistics line keeps its form.
    return QString::number(std::isfinite(value) ? value : 0, 'f', 1);
}

} // namespace

QDateTime AiOfficeV2View::wallNow() const
{
    // An installed clock takes precedence over the system one; the fallback is in UTC.
    return m_wallClock ? m_wallClock()
                       : QDateTime::fromMSecsSinceEpoch(KWallClock::nowMs(), QTimeZone::utc());
}

ai_office::AiOfficeEnv AiOfficeV2View::currentEnv() const
{
    const kjson::Object *world = m_sim && m_sim->worldData ? &*m_sim->worldData : nullptr;
    return ai_office::officeEnv(wallNow(), world);
}

double AiOfficeV2View::fitZ() const
{
    // Until the world has a width, one tile stands in for it, so the zoom is never worked out from
    // a width of 0.
    const int tiles = m_world && m_world->W.isSet() ? m_world->W() : 1;
    return ai_office::officeFitZoom(m_cam.viewSize, tiles);
}

double AiOfficeV2View::roomZ() const
{
    return ai_office::officeCloseZoom(m_cam.viewSize.height(), m_cam.dpr);
}

double AiOfficeV2View::clockTime() const
{
    return m_clock->t();
}

void AiOfficeV2View::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The old size must be read before layoutCamera() overwrites it, because v3Resized() is given
    // the size from before the change.
    const QSizeF before = m_cam.viewSize;
    m_surface->setGeometry(rect());
    layoutCamera();
    if (m_input.v3)
        v3Resized(before);
}

void AiOfficeV2View::layoutCamera()
{
    m_cam.viewSize = QSizeF(size());
    m_cam.dpr = devicePixelRatioF();
}

// --- Targets and the tour -----------------------------------------------------------------

void AiOfficeV2View::goTarget(AiOfficeTarget target, double seconds)
{
    const double t = clockTime();
    double x = 0;
    double y = 0;
    double zoom = 1;
    // An actor that no longer exists locks to null; its target then falls through to the room
    // branch or to the last one, which leaves the camera where it is.
    const std::shared_ptr<OActor> actor = target.actor.lock();
    const int tiles = m_world && m_world->W.isSet() ? m_world->W() : 0;
    if (target.kind == u"overview") {
        x = tiles * kTilePx / 2.0;
        y = 556;
        zoom = fitZ();
    } else if (target.kind == u"actor" && actor) {
        x = actor->x;
        // The same 20 px above the actor that frame() aims at while following, so the camera does
        // not jump when the flight ends and following begins.
        y = actor->y - 20;
        zoom = roomZ();
    } else if (target.room) {
        const ORoom &room = *target.room;
        // Tiles to pixels at the room's middle: a room at x 10 and 6 wide is centred on tile 13.
        x = (room.x + room.w / 2.0) * kTilePx;
        y = (room.y + room.h / 2.0) * kTilePx - 8;
        if (room.outdoor) {
            zoom = roomZ();
        } else {
            // The room is fitted with two spare tiles on each side and 140 px of the height left
            // free. The result is raised to twice the fit zoom, then capped by roomZ(), which wins
            // if they conflict: fit 1.2, fitZ 0.8 and roomZ 3 give 1.6.
            const QSizeF view = m_cam.viewSize;
            const double fit = std::min(view.width() / ((room.w + 4) * kTilePx),
                                        (view.height() - 140) / ((room.h + 4) * kTilePx));
            zoom = std::min(roomZ(), std::max(2 * fitZ(), fit));
        }
        zoom = ai_office::officeSnapZoom(zoom, m_cam.dpr);
    } else {
        x = m_cam.x;
        y = m_cam.y;
        zoom = m_cam.zoom;
    }
    m_cam.target = std::move(target);
    // The dwell time in frame() counts from here, the start of the flight and not its end.
    m_cam.targetAt = t;
    m_cam.fromX = m_cam.x;
    m_cam.fromY = m_cam.y;
    m_cam.fromZoom = m_cam.zoom;
    m_cam.toX = x;
    m_cam.toY = y;
    m_cam.toZoom = zoom;
    m_cam.tweenDur = seconds;
    if (seconds > 0) {
        m_cam.tweenStart = t;
    } else {
        // With no duration the camera jumps at once, and a flight that was still running is
        // dropped.
        m_cam.tweenStart = -1;
        m_cam.x = x;
        m_cam.y = y;
        m_cam.zoom = zoom;
    }
    // The target card changes.
    if (m_input.v3)
        uiTick();
    m_surface->update();
}

// Chooses the next stop of the tour. While someone is busy, the stops alternate between a busy
// actor and a room, since an actor is never followed directly by another actor. With nobody busy
// the tour walks the rooms, with an overview now and then.
void AiOfficeV2View::nextTarget()
{
    if (!m_sim || !m_world)
        return;
    std::vector<std::shared_ptr<OActor>> busy;
    for (const std::shared_ptr<OActor> &actor : m_sim->actors) {
        if (!actor->visible || !actor->intent)
            continue;
        const QString &kind = actor->intent->kind;
        if (kind == u"work" || kind == u"talk" || kind == u"fab")
            busy.push_back(actor);
    }
    const bool onActor = m_cam.target && m_cam.target->kind == u"actor";
    const bool onRoom = m_cam.target && m_cam.target->kind == u"room";
    if (!onActor && !busy.empty()) {
        const int n = int(busy.size());
        // The double remainder keeps the index within 0 to n-1 even for a negative step: with n =
        // 3, step 7 gives 1 and step -1 gives 2.
        const std::shared_ptr<OActor> &actor = busy[std::size_t(((m_cam.tourStep % n) + n) % n)];
        ++m_cam.tourStep;
        goTarget({QStringLiteral("actor"), nullptr, actor, actor->name}, 1.8);
        return;
    }
    // Reached from a room only when nobody is busy, because a busy actor would have been taken
    // above.
    if (onRoom && ((m_cam.tourStep % 5) + 5) % 5 == 4) {
        ++m_cam.tourStep;
        goTarget({QStringLiteral("overview"), nullptr, {}, QString()}, 1.8);
        return;
    }
    const QStringList &rooms = ai_office::officeTourRooms();
    const int count = int(rooms.size());
    // The fab is worth a stop only while a visible actor stands inside these pixel bounds.
    bool someoneInFab = false;
    for (const std::shared_ptr<OActor> &actor : m_sim->actors) {
        if (actor->visible && actor->x >= 2048 && actor->y < 816) {
            someoneInFab = true;
            break;
        }
    }
    // Starts at the current step and tries each entry of the list at most once, passing over rooms
    // the world does not have. An empty list skips the loop, so nothing is divided by 0.
    for (int i = 0; i < count; ++i) {
        const QString &key = rooms.at((((m_cam.tourStep + i) % count) + count) % count);
        ORoom *room = m_world->roomOf(key);
        if (!room)
            continue;
        if (key == u"fab" && !someoneInFab)
            continue;
        // Moves past the chosen room and the skipped ones: from step 3 with i = 1 the entry for
        // step 4 is shown and the next search starts at 5.
        m_cam.tourStep += i + 1;
        goTarget({QStringLiteral("room"), room, {}, roomName(*room)}, 1.8);
        return;
    }
    goTarget({QStringLiteral("overview"), nullptr, {}, QString()}, 1.8);
}

// --- Input --------------------------------------------------------------------------------

void AiOfficeV2View::markInput()
{
    // Restarts the 40 seconds of quiet that frame() waits for before it begins the tour again.
    m_cam.lastInput = clockTime();
    m_cam.autoTour = false;
    m_cam.tweenStart = -1;
    const bool hadTarget = m_cam.target.has_value();
    m_cam.target.reset();
    if (hadTarget) {
        if (m_input.v3)
            uiTick();
        m_surface->update();
    }
}

void AiOfficeV2View::wheelZoom(double dy, QPointF pos)
{
    // Checked before markInput(), so a broken delta neither moves the camera nor ends the tour.
    if (!std::isfinite(dy))
        return;
    markInput();
    // Limits what one event can do: 240 * 0.0022 = 0.528, so the zoom changes by a factor of about
    // 1.7 at most.
    const double step = std::clamp(dy, -240.0, 240.0);
    const double old = m_cam.zoom;
    const double zoom = ai_office::officeUserZoom(old * std::exp(-step * 0.0022), fitZ());
    const double ox = pos.x() - m_cam.viewSize.width() / 2;
    const double oy = pos.y() - m_cam.viewSize.height() / 2;
    // Keeps the scene point under the pointer in place. For a pointer 200 px right of the middle
    // and a zoom from 1 to 2, x grows by 200 - 100 = 100, and x + 200 before equals x + 100 + 100
    // after.
    m_cam.x += ox / old - ox / zoom;
    m_cam.y += oy / old - oy / zoom;
    m_cam.zoom = zoom;
    m_surface->update();
}

void AiOfficeV2View::scaleStart(QPointF focal)
{
    // Must run before the values are saved: it stops a running flight, which would otherwise go on
    // moving the camera under the pinch.
    markInput();
    m_cam.pinchZoom = m_cam.zoom;
    m_cam.pinchX = m_cam.x;
    m_cam.pinchY = m_cam.y;
    m_cam.pinchFocal = focal;
}

void AiOfficeV2View::scaleUpdate(QPointF focal, double scale)
{
    if (!std::isfinite(scale) || scale <= 0)
        return;
    const double zoom = ai_office::officeUserZoom(m_cam.pinchZoom * scale, fitZ());
    const double w2 = m_cam.viewSize.width() / 2;
    const double h2 = m_cam.viewSize.height() / 2;
    // Works from the saved start and not from the last update, so rounding does not add up. The
    // scene point first under the fingers stays under them: at scale 1 and zoom 2, moving them 30
    // px right shifts x by -15.
    m_cam.x =
        m_cam.pinchX + (m_cam.pinchFocal.x() - w2) / m_cam.pinchZoom - (focal.x() - w2) / zoom;
    m_cam.y =
        m_cam.pinchY + (m_cam.pinchFocal.y() - h2) / m_cam.pinchZoom - (focal.y() - h2) / zoom;
    m_cam.zoom = zoom;
    m_surface->update();
}

// --- V3 camera ----------------------------------------------------------------------------

QRectF AiOfficeV2View::v3Free() const
{
    const QSizeF view = m_cam.viewSize;
    // A selection takes more room at the top, so rooms and floors are framed lower while there is
    // one.
    const double top = m_v3.hasSelection() ? 150 : 64;
    return QRectF(QPointF(8, top), QPointF(view.width() - 8, view.height() - 48));
}

void AiOfficeV2View::v3Frame0(const AiOfficeBox &tiles, double duration, double pad, double maxZ)
{
    const QRectF free = v3Free();
    const double fitting = std::min(free.width() / ((tiles.width() + 2 * pad) * kTilePx),
                                    free.height() / ((tiles.height() + 2 * pad) * kTilePx));
    const double low = 0.9 * fitZ();
    // The negated comparison also sends a NaN to the lower bound. That bound is not cut by maxZ,
    // which limits just the fitted value.
    const double zoom = !(fitting >= low) ? low : std::min(fitting, maxZ);
    m_cam.fromX = m_cam.x;
    m_cam.fromY = m_cam.y;
    m_cam.fromZoom = m_cam.zoom;
    m_cam.toZoom = zoom;
    const QPointF centre = free.center();
    // The box is centred in the free area and not in the view. In a view 800 high without a
    // selection the free middle is 408, 8 px below the view's, so at zoom 2 the camera aims 4 px
    // higher.
    m_cam.toX =
        (tiles.left + tiles.right) / 2 * kTilePx - (centre.x() - m_cam.viewSize.width() / 2) / zoom;
    m_cam.toY = (tiles.top + tiles.bottom) / 2 * kTilePx -
                (centre.y() - m_cam.viewSize.height() / 2) / zoom;
    m_cam.tweenDur = duration;
    if (duration > 0) {
        m_cam.tweenStart = clockTime();
    } else {
        m_cam.tweenStart = -1;
        m_cam.x = m_cam.toX;
        m_cam.y = m_cam.toY;
        m_cam.zoom = zoom;
    }
    m_surface->update();
}

void AiOfficeV2View::v3Floor(const QString &key, double duration, bool remember)
{
    if (!m_world)
        return;
    m_v3.cam = QStringLiteral("floor");
    // Compared before m_v3.floor is overwritten below; afterwards the key would never differ and
    // nothing would be saved.
    if (remember && key != m_v3.floor)
        savePref(QStringLiteral("floor"), key);
    m_v3.floor = key;
    m_v3.follow = false;
    // The selection goes before v3Frame0() runs, as that measures the free area by hasSelection().
    m_v3.selActor.reset();
    m_v3.selRoom.clear();
    m_cam.target.reset();
    v3Frame0(ai_office::officeFloorBox(key, *m_world), duration, 0.5);
    uiTick();
}

void AiOfficeV2View::v3Room(const ORoom &room, double duration)
{
    m_v3.cam = QStringLiteral("room");
    m_v3.follow = false;
    v3Frame0({double(room.x), double(room.y), double(room.x + room.w), double(room.y + room.h)},
             duration, 1.2, 7);
}

void AiOfficeV2View::v3CamBoot()
{
    if (!m_world)
        return;
    // A remembered room that this world does not have gives null, and the start falls back to the
    // floor.
    ORoom *room = m_v3.camPref == u"room" ? m_world->roomOf(m_v3.roomPref) : nullptr;
    if (room) {
        // Selected before the framing, so that v3Room() measures the free area with the selection
        // in place.
        m_v3.selRoom = room->key;
        v3Room(*room, 0);
    } else {
        const bool free = m_v3.camPref == u"free";
        // The last argument keeps this start from overwriting the saved floor. v3Floor() sets the
        // camera mode to "floor", which is why "free" is written after it.
        v3Floor(free ? QStringLiteral("all") : m_v3.floor, 0, false);
        if (free)
            m_v3.cam = QStringLiteral("free");
    }
    uiTick();
}

void AiOfficeV2View::v3ElevSetup()
{
    if (m_sim && m_world)
        ai_office::officeElevSetup(*m_sim, *m_world);
}

void AiOfficeV2View::v3Frame()
{
    // Tells a selected actor that has vanished from no selection at all; only the first needs
    // clearing up.
    if (wasSet(m_v3.selActor)) {
        const std::shared_ptr<OActor> selected = m_v3.selActor.lock();
        if (!m_sim || !holds(*m_sim, selected)) {
            m_v3.selActor.reset();
            m_v3.follow = false;
            m_cam.target.reset();
            uiTick();
        }
    }
    if (m_v3.showFps) {
        const double t = clockTime();
        const double dt = m_clock->dt();
        // True when a half-second boundary lies within this tick: t = 10.01 and dt = 0.02 give 20
        // against 19. The figures are thus refreshed about twice a second and not on every frame.
        if (std::floor(2 * t) != std::floor(2 * (t - dt)))
            uiTick();
    }
}

// --- The frame ----------------------------------------------------------------------------

void AiOfficeV2View::frame()
{
    if (!m_sim || m_images.atlas.isNull())
        return;
    const double t = clockTime();
    const double dt = m_clock->dt();
    m_env = currentEnv();
    // Time and night flag are set before update(), so the simulation steps with the values of this
    // tick. Night runs from 22:00 to 05:59.
    m_sim->clock = {m_env.hour, m_env.minute, m_env.second};
    m_sim->night = m_env.hour >= 22 || m_env.hour < 6;
    m_sim->update(dt, t, m_env.dark);

    // A flight has precedence; following an actor starts once it has ended.
    if (m_cam.flying()) {
        m_cam.stepFlight(t);
    } else if (m_cam.target && m_cam.target->kind == u"actor" && wasSet(m_cam.target->actor)) {
        const std::shared_ptr<OActor> actor = m_cam.target->actor.lock();
        if (!holds(*m_sim, actor)) {
            nextTarget();
        } else if (!m_input.v3 || m_v3.follow) {
            // Closes a share of the gap each tick, about 5 % at 60 frames a second. The cap of 1
            // makes a tick longer than a third of a second land on the actor instead of
            // overshooting.
            const double k = std::min(1.0, 3 * dt);
            m_cam.x += (actor->x - m_cam.x) * k;
            m_cam.y += (actor->y - 20 - m_cam.y) * k;
        }
    }

    if (m_input.v3) {
        v3Frame();
    } else if (m_cam.autoTour) {
        const QString kind = m_cam.target ? m_cam.target->kind : QString();
        const double dwell = kind == u"overview" ? 7 : kind == u"actor" ? 10 : 8;
        // The 1.8 is the flight time nextTarget() uses, so the dwell counts from arrival: an
        // overview is left after 8.8 seconds in all.
        if (t - m_cam.targetAt > dwell + 1.8)
            nextTarget();
    } else if (t - m_cam.lastInput > 40) {
        m_cam.autoTour = true;
        nextTarget();
    }

    if (t - m_cam.statsAt > 15) {
        m_cam.statsAt = t;
        qCDebug(lcOfficeView).noquote() << statsLine();
    }
    m_surface->update();
}

QString AiOfficeV2View::statsLine() const
{
    return QStringLiteral("[ai-tv] office fps=") + oneDecimal(m_clock->fps()) +
           QStringLiteral(" ui=") + oneDecimal(m_clock->buildMs()) + QStringLiteral("ms raster=") +
           oneDecimal(m_clock->rasterMs()) + QStringLiteral("ms build p50/p90=") +
           oneDecimal(m_clock->buildP50()) + QLatin1Char('/') + oneDecimal(m_clock->buildP90()) +
           QStringLiteral(" raster p50/p90=") + oneDecimal(m_clock->rasterP50()) +
           QLatin1Char('/') + oneDecimal(m_clock->rasterP90()) + QStringLiteral(" atores=") +
           QString::number(m_sim ? m_sim->actors.size() : 0) + QStringLiteral(" z=") +
           QString::number(m_cam.zoom, 'f', 2) + QStringLiteral(" v3=") +
           (m_input.v3 ? QStringLiteral("true") : QStringLiteral("false"));
}
