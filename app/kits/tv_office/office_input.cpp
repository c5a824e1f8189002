// The office's V3 screen input: the tap recogniser over the surface's raw pointer events, the
// taps that select people, agents and rooms, the camera toggle, the view-to-world conversion
// and the re-framing after a resize.
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/office_windows.h"

#include <QTimer>

#include <cmath>

using namespace office_world;

namespace {

/// A tap lasts at most this long from press to release (µs).
constexpr qint64 kTapUs = 450'000;
/// A pointer further than this from its press makes a drag (logical pixels).
constexpr double kTapSlop = 12;
/// The flights of the V3 taps and the camera toggle (s).
constexpr double kFlight = 0.45;

/// A map entry of a tolerant reader: the member as a map, an empty one when it is not.
kjson::Object cityMap(const kjson::Object &from, const char *key)
{
    return kjson::object(kjson::at(from, key));
}

} // namespace

// v3Paint uses m_v3Ui without testing it, and v3Select does so for conversations, so this must
// have run before either of them.
void AiOfficeV2View::installV3Ui()
{
    m_v3Ui = std::make_unique<ai_office::AiOfficeV3Ui>(*this);
    m_v3Ui->install();
}

void AiOfficeV2View::v3Paint(AiCanvas &canvas, QSizeF size)
{
    // The scene goes first so that the interface lies over it. The interface is painted even while
    // the scene is not ready.
    if (ready())
        m_painter->paint(canvas, size);
    m_v3Ui->paint(canvas, size);
}

void AiOfficeV2View::v3Resized(QSizeF before)
{
    const QSizeF now = m_cam.viewSize;
    // A change of one pixel or less in both directions does not count as a resize.
    const bool resized =
        std::abs(now.width() - before.width()) > 1 || std::abs(now.height() - before.height()) > 1;
    if (!resized || !m_world || m_v3.cam != u"floor")
        return;
    // After the frame that laid out the new size, so that the floor is framed with it.
    QPointer<AiOfficeV2View> self(this);
    QTimer::singleShot(0, this, [self] {
        // The world and the camera mode may have changed before the timer fires, so both are
        // tested again and the floor is read at that moment. A flight time of 0 replaces the usual
        // kFlight.
        if (self && self->m_world && self->m_v3.cam == u"floor")
            self->v3Floor(self->m_v3.floor, 0, false);
    });
}

// --- The tap recogniser -------------------------------------------------------------------

void AiOfficeV2View::v3Down(QPointF pos, qint64 us)
{
    // The pointers are counted because a tap is made by one pointer alone. The first press records
    // place and time, and later ones just spoil the tap.
    const int before = m_v3.pointers;
    m_v3.pointers = before + 1;
    if (before > 0) {
        // A second pointer makes the gesture a pinch or a drag.
        m_v3.dragged = true;
        return;
    }
    m_v3.downAt = pos;
    m_v3.downUs = us;
    m_v3.dragged = false;
}

void AiOfficeV2View::v3Move(QPointF pos)
{
    // Without a recorded press there is nothing to measure from. The distance is taken from the
    // press and not from the last move, so a slow drift past 12 pixels still makes a drag, and
    // moving back does not undo it.
    if (!m_v3.downAt)
        return;
    const QPointF d = pos - *m_v3.downAt;
    if (std::hypot(d.x(), d.y()) > kTapSlop)
        m_v3.dragged = true;
}

void AiOfficeV2View::v3Up(QPointF pos, qint64 us)
{
    // The count is held at 0, so a release without a matching press cannot upset the next gesture.
    // After a pinch, m_v3.dragged stays set until a new first press, so lifting the last finger is
    // no tap either.
    const int left = m_v3.pointers - 1;
    m_v3.pointers = std::max(left, 0);
    if (!m_v3.downAt || m_v3.dragged || left > 0)
        return;
    const QPointF pressed = *m_v3.downAt;
    m_v3.downAt.reset();
    // A press of exactly 450,000 µs still counts as a tap.
    if (us - m_v3.downUs > kTapUs)
        return;
    // A press on the head-up display or one of its buttons is theirs, not the scene's.
    if (m_v3Ui && (m_v3Ui->barRect().contains(pressed) || m_surface->hitAreaAt(pressed) >= 0))
        return;
    // The display was tested with the point of the press, while the scene is hit where the pointer
    // was released, up to 12 pixels away.
    v3Tap(pos, us);
}

void AiOfficeV2View::v3Cancel()
{
    // Dropping the press point makes v3Up ignore the release of a pointer that is still down.
    m_v3.pointers = std::max(m_v3.pointers - 1, 0);
    m_v3.downAt.reset();
}

// --- Taps and selection -------------------------------------------------------------------

QPointF AiOfficeV2View::v3World(QPointF pos) const
{
    // The camera stands at the middle of the view, so offsets are taken from there. At zoom 2 in a
    // view 800 wide, a tap at x 600 lies (600 - 400) / 2 = 100 world units right of m_cam.x.
    const QSizeF view = m_cam.viewSize;
    return {m_cam.x + (pos.x() - view.width() / 2) / m_cam.zoom,
            m_cam.y + (pos.y() - view.height() / 2) / m_cam.zoom};
}

ORoom *AiOfficeV2View::v3RoomAt(QPointF world) const
{
    if (!m_world || !m_world->W.isSet())
        return nullptr;
    const double cx = std::floor(world.x() / kTilePx);
    const double cy = std::floor(world.y() / kTilePx);
    // Written as a negated range so that NaN fails it too, before the casts to int below, which
    // would be undefined for such a value.
    if (!(cx >= 0 && cx < m_world->W() && cy >= 0 && cy < kWorldRows))
        return nullptr;
    return m_world->roomAt(int(cx), int(cy));
}

// Finds the visible actor nearest to the point, among those whose touch box holds it: 10 units to
// either side, and from 28 above actor->y to 3 below it.
std::shared_ptr<OActor> AiOfficeV2View::v3HitActor(QPointF world) const
{
    if (!m_sim)
        return nullptr;
    std::shared_ptr<OActor> best;
    double bound = 1e9;
    for (const std::shared_ptr<OActor> &actor : m_sim->actors) {
        if (!actor->visible)
            continue;
        const double dx = std::abs(world.x() - actor->x);
        if (!(dx <= 10))
            continue;
        const double dy = world.y() - (actor->y - 12);
        if (!(dy >= -16 && dy <= 15))
            continue;
        // Vertical distance weighs half, as figures are taller than wide. An actor 8 units off
        // vertically scores 32 and beats one 6 units off sideways, which scores 36. On a tie the
        // earlier actor in the list stays.
        const double score = dx * dx + 0.5 * dy * dy;
        if (score < bound) {
            bound = score;
            best = actor;
        }
    }
    return best;
}

// Actors win over the room they stand in. A first tap selects, a second tap on the same actor or
// room opens its window, and a tap on a corridor, a yard or no room clears the selection.
void AiOfficeV2View::v3Tap(QPointF pos, qint64 us)
{
    if (!m_world)
        return;
    const QPointF w = v3World(pos);
    const std::shared_ptr<OActor> hit = v3HitActor(w);
    if (!hit) {
        ORoom *room = v3RoomAt(w);
        if (!room || room->corridor || room->yard) {
            // Read before the selection is cleared, since the camera flies back to the floor just
            // when there was something to leave.
            const bool hadSelection = m_v3.hasSelection();
            m_v3.selActor.reset();
            m_v3.selRoom.clear();
            m_v3.follow = false;
            m_cam.target.reset();
            if (hadSelection && m_v3.camPref != u"free")
                v3Floor(m_v3.floor, kFlight);
            uiTick();
            return;
        }
        // selActor is a weak reference, so an actor that no longer exists counts as none selected.
        if (room->key == m_v3.selRoom && m_v3.selActor.expired()) {
            v3Modal(us);
            return;
        }
        m_v3.selActor.reset();
        m_cam.target.reset();
        m_v3.selRoom = room->key;
        m_v3.tapUs = us;
        // The room is remembered across taps just in room mode; in the other modes a tap leaves
        // the stored preference alone.
        if (m_v3.camPref == u"room") {
            m_v3.roomPref = room->key;
            savePref(QStringLiteral("room"), room->key);
        }
        v3Room(*room, kFlight);
        uiTick();
        return;
    }
    if (hit == m_v3.selActor.lock()) {
        v3Modal(us);
        return;
    }
    v3Select(hit, us);
}

void AiOfficeV2View::v3Select(const std::shared_ptr<OActor> &actor, qint64 us)
{
    if (!actor)
        return;
    m_v3.selActor = actor;
    m_v3.selRoom.clear();
    m_v3.tapUs = us;
    m_v3.follow = true;
    m_cam.target = ai_office::AiOfficeTarget{QStringLiteral("actor"), nullptr, actor, actor->name};
    m_cam.targetAt = clockTime();
    // Stops a flight in progress, which would otherwise go on towards its old goal. A new one
    // starts below if needed.
    m_cam.tweenStart = -1;
    const double close = roomZ();
    // Flies in just when the view is clearly farther out than the room zoom. With roomZ() at 2, a
    // zoom of 1.5 flies to 2, while 1.7 is kept.
    if (m_cam.zoom < 0.8 * close) {
        m_cam.fromX = m_cam.x;
        m_cam.fromY = m_cam.y;
        m_cam.fromZoom = m_cam.zoom;
        m_cam.toX = actor->x;
        m_cam.toY = actor->y - 20;
        m_cam.toZoom = close;
        m_cam.tweenDur = kFlight;
        m_cam.tweenStart = clockTime();
    }
    uiTick();
    m_surface->update();

    // Conversations, only where the office's city has them.
    const kjson::Object city = cityMap(m_v3.worldData, "city");
    // The selection and the camera are already settled here, so leaving early skips the
    // conversation alone.
    if (!kjson::isTrue(kjson::at(city, "enabled")))
        return;
    const kjson::Value *cityCopy = kjson::at(city, "copy");
    if (actor->kind == u"agent") {
        if (actor->id <= 0)
            return;
        kjson::Object subject;
        subject["thread"] = kjson::jstr(QStringLiteral("agent:") + QString::number(actor->id));
        subject["title"] = kjson::jstr(actor->name);
        m_v3Ui->asks.talks.append({kjson::object(cityCopy), lang(), subject});
        ai_office::openV3Talk(*this, m_v3Ui->asks.talks.last());
    } else if (actor->kind == u"person") {
        if (m_input.host.openChat)
            m_input.host.openChat(actor->id);
    } else if (actor->kind == u"task") {
        const OV3Actor *record = OV3Layer::v3of(*actor);
        if (!record || record->kind != u"task")
            return;
        kjson::Object copy;
        // The city's own texts are preferred. Without them the view's texts are converted entry by
        // entry, so the talk still gets its copy.
        if (kjson::obj(cityCopy)) {
            copy = kjson::object(cityCopy);
        } else {
            for (auto it = m_copy.cbegin(); it != m_copy.cend(); ++it)
                copy[it.key().toStdString()] = kjson::jstr(it.value());
        }
        m_v3Ui->asks.talks.append({copy, lang(), record->data});
        ai_office::openV3Talk(*this, m_v3Ui->asks.talks.last());
    }
}

void AiOfficeV2View::v3Modal(qint64 us)
{
    // Only the V3 screen has windows.
    const std::shared_ptr<OActor> actor = m_v3.selActor.lock();
    // Needs a live actor or a room key. With a room selected, the actor passed on is null.
    if (!m_v3Ui || (!actor && m_v3.selRoom.isEmpty()))
        return;
    ++m_v3Ui->asks.modal;
    m_v3Ui->asks.modalUs = us;
    ai_office::openV3Modal(*this, actor, m_v3.selRoom, us);
}

void AiOfficeV2View::v3PushSheet()
{
    if (!m_v3Ui)
        return;
    ++m_v3Ui->asks.pushSheet;
    ai_office::openV3PushSheet(*this);
}

void AiOfficeV2View::v3CloseCard()
{
    m_v3.selActor.reset();
    m_v3.selRoom.clear();
    m_v3.follow = false;
    m_cam.target.reset();
    if (m_v3.cam != u"free" && m_world)
        v3Floor(m_v3.floor, kFlight);
    uiTick();
}

// --- The head-up display's commands -------------------------------------------------------

void AiOfficeV2View::v3SetCam(const QString &mode)
{
    // The preference is stored even before a world exists; the camera itself moves just when there
    // is one.
    m_v3.camPref = mode;
    savePref(QStringLiteral("cam"), mode);
    if (m_world) {
        if (mode == u"floor") {
            // Floor mode shows a single floor, so "all" is replaced by floor "1".
            v3Floor(m_v3.floor == u"all" ? QStringLiteral("1") : m_v3.floor, kFlight);
        } else if (mode == u"room") {
            ORoom *room = m_world->roomOf(m_v3.selRoom);
            if (!room) {
                // With no selected room, the one under the middle of the view is taken. If that is
                // a corridor, a yard or nothing, the camera stays as it is.
                const QSizeF view = m_cam.viewSize;
                room = v3RoomAt(v3World(QPointF(view.width() / 2, view.height() / 2)));
            }
            if (room && !room->corridor && !room->yard) {
                m_v3.selRoom = room->key;
                m_v3.roomPref = room->key;
                savePref(QStringLiteral("room"), room->key);
                v3Room(*room, kFlight);
            }
        } else {
            // No flight here: the camera keeps its present place and zoom.
            m_v3.cam = QStringLiteral("free");
        }
    }
    uiTick();
}

void AiOfficeV2View::v3Retry()
{
    // Cleared before startBoot(), so that an error raised by the new attempt is not wiped.
    m_bootError.clear();
    uiTick();
    startBoot();
}

void AiOfficeV2View::v3ToggleFps()
{
    m_v3.showFps = !m_v3.showFps;
    uiTick();
}
