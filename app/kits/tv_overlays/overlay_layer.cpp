/*
 * Turns the controller's observables into painted cards. A change of an observable calls `rebuild`
 * for its slot, which asks `itemsOf` for the cards, deletes those no longer wanted, lets `place`
 * lay them out and marks the old and new area for repainting. Between changes a ticker repaints
 * the parts that the cards report as moving, and stops once none do. `m_slots` is the state shared
 * by all of this. `paintEvent` only reads it, so origin, scale and dim have to be settled before a
 * repaint is asked for.
 */
#include "kits/tv_overlays/overlay_layer.h"

#include "core/timers.h"
#include "kits/tv_overlays/overlay_controller.h"
#include "kits/tv_overlays/overlay_palette.h"

#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

namespace overlay_layer {

constexpr qreal kTallScreen = 620;
constexpr qreal kBaseTall = 24;
constexpr qreal kBaseShort = 14;
constexpr double kInsetShare = 0.025;

template <class Event>
QString eventId(const std::shared_ptr<const Event> &event)
{
    // No event gives an empty id. Two cards of one slot that both lack an event therefore count as
    // the same card, and the second inherits the card time of the first.
    return event ? event->id : QString();
}

/// A help call's id, from its free-form record.
QString eventId(const VudEvent &event)
{
    return event ? kjson::str(kjson::at(*event, "id")) : QString();
}

// The enumerators double as indices into `m_slots`, and `rebuildAll` casts the other way. Their
// number has to stay equal to `kSlotCount`, and their order is the drawing order.
int slotIndex(TvOverlayLayer::Slot slot)
{
    return static_cast<int>(slot);
}

} // namespace overlay_layer

TvOverlayLayer::TvOverlayLayer(TvOverlayController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::NoFocus);
    // `pixelSize()` is -1 for a font that was set in points, hence the fallback to 14.
    setFont(vudFont(font().pixelSize() > 0 ? font().pixelSize() : 14));
    m_ticker = KTimers::make(this);
    m_ticker->setInterval(std::chrono::milliseconds(kFrameMs));
    connect(m_ticker, &KTimer::timeout, this, &TvOverlayLayer::tick);
    if (!controller)
        return;
    const auto follow = [this](const VudObservableBase &observable, Slot slot) {
        connect(&observable, &VudObservableBase::changed, this, [this, slot] { rebuild(slot); });
    };
    // Material cards and process badges share one slot because they stand in one column: a change
    // of either has to move the other.
    follow(controller->material(), Slot::Material);
    follow(controller->processBadges(), Slot::Material);
    follow(controller->punchNote(), Slot::PunchNote);
    follow(controller->punchBadges(), Slot::PunchBadges);
    follow(controller->punch(), Slot::Punch);
    follow(controller->clock(), Slot::Clock);
    follow(controller->call(), Slot::Call);
    // The signals report later changes only, so what the controller already holds is picked up
    // here.
    rebuildAll();
}

TvOverlayLayer::~TvOverlayLayer() = default;

qreal TvOverlayLayer::baseDistance(const QSizeF &screen)
{
    using namespace overlay_layer;
    return screen.height() > kTallScreen ? kBaseTall : kBaseShort;
}

qreal TvOverlayLayer::inset(qreal distance, const QSizeF &screen)
{
    return std::max(distance, overlay_layer::kInsetShare * screen.width());
}

QList<TvOverlayLayer::Placed> TvOverlayLayer::placed(Slot slot) const
{
    QList<Placed> out;
    for (const Item &item : m_slots[overlay_layer::slotIndex(slot)].items) {
        if (!item.card)
            continue;
        // The box is scaled as `paintEvent` scales the card, while `card->size()` alone is
        // unscaled. The layer keeps the card: after a later `rebuild` it may be gone.
        out.append({item.card.data(), QRectF(item.origin, item.card->size() * item.scale)});
    }
    return out;
}

bool TvOverlayLayer::drawsAnything() const
{
    return std::any_of(m_slots.begin(), m_slots.end(),
                       [](const SlotState &state) { return !state.items.isEmpty(); });
}

QRegion TvOverlayLayer::takeRepainted()
{
    QRegion out = m_repainted;
    m_repainted = QRegion();
    return out;
}

void TvOverlayLayer::rebuildAll()
{
    for (int i = 0; i < kSlotCount; ++i)
        rebuild(static_cast<Slot>(i));
}

void TvOverlayLayer::rebuild(Slot slot)
{
    SlotState &state = m_slots[overlay_layer::slotIndex(slot)];
    const QRectF before = state.bounds;
    // The previous items are moved out but kept until the new list exists, since `itemsOf` picks
    // the cards to keep from them and the loop below finds the dropped ones by comparing both
    // lists.
    QList<Item> old = std::move(state.items);
    state.items = itemsOf(slot, old);
    for (const Item &item : std::as_const(old)) {
        const bool kept = std::any_of(state.items.cbegin(), state.items.cend(),
                                      [&item](const Item &now) { return now.card == item.card; });
        // Deletion waits for the event loop, so a card that is still on the call stack when its
        // slot changes is not destroyed under its own code.
        if (!kept && item.card)
            item.card->deleteLater();
    }
    state.dim = 0;
    if (!state.items.isEmpty() && slot == Slot::Punch)
        state.dim = kPunchDim;
    if (!state.items.isEmpty() && slot == Slot::Call)
        state.dim = kCallDim;
    // The dim has to be set and the cards placed before `boundsOf` reads them: a dimmed slot
    // covers the whole screen, any other just its cards.
    place(slot, state);
    state.bounds = boundsOf(state, QRectF(rect()));
    // The old bounds are included so that a card that moved or left is wiped. When a punch card
    // goes, `before` is the full screen, which also clears its dim.
    dirty(before.united(state.bounds));
    armTicker();
}

QList<TvOverlayLayer::Item> TvOverlayLayer::itemsOf(Slot slot, QList<Item> old)
{
    using namespace overlay_layer;
    QList<Item> out;
    if (!m_controller)
        return out;
    const qint64 now = KTimers::now();
    // A card of the same identity is kept (with its card time); anything else is made anew.
    const auto reuse = [&old](const QString &id, const void *ref) -> Item * {
        // Both parts of the identity must match. Text cards pass an id and a null `ref`, badges an
        // empty id and the address of their event record, so neither kind can be taken for the
        // other.
        for (Item &item : old)
            if (item.card && item.id == id && item.ref == ref)
                return &item;
        return nullptr;
    };
    const auto take = [this, &out, now](Item *found, QString id, const void *ref,
                                        auto make) -> Item & {
        // The copied item brings its `shownAt` along, which is what keeps an entrance from
        // starting over. The reference returned points into `out` and holds only until the next
        // append.
        if (found) {
            out.append(*found);
            return out.last();
        }
        Item item;
        item.card = make();
        item.id = std::move(id);
        item.ref = ref;
        item.shownAt = now;
        // A card that changes by itself repaints the whole layer. This goes past `dirty`, so
        // `takeRepainted` does not count it.
        connect(item.card.data(), &VudCard::changed, this, [this, slot = item.card] {
            if (slot)
                update();
        });
        out.append(item);
        return out.last();
    };
    switch (slot) {
    case Slot::Material: {
        const std::shared_ptr<const VudMaterialState> &material = m_controller->material().value();
        VudProcessBadges badges = m_controller->processBadges().value();
        // The last badge is the one kept. With a material card and three badges, a layer 900 px
        // high shows one badge and a layer 901 px high shows all three. Without a material card
        // nothing is dropped.
        if (material && height() <= kMaterialTallScreen && badges.size() > 1)
            badges = VudProcessBadges{badges.constLast()};
        for (const std::shared_ptr<const VudProcessBadgeState> &badge : std::as_const(badges)) {
            if (!badge)
                continue;
            const void *ref = badge->event.get();
            Item *found = reuse(QString(), ref);
            Item &item = take(found, QString(), ref,
                              [this, badge] { return new VudProcessBadge(badge, this); });
            // A new badge got its state from its constructor. A kept one is handed the current
            // state together with its own card time, measured from when it was first shown.
            if (found)
                static_cast<VudProcessBadge *>(item.card.data())
                    ->setState(badge, now - item.shownAt);
        }
        if (material) {
            const QString id = QStringLiteral("material-") + eventId(material->event);
            // Appended after the badges, so `place` puts the material card at the bottom of the
            // column with the badges above it. A kept card is not given a new state: while the
            // event id stays, it goes on showing the state it was made with.
            take(reuse(id, nullptr), id, nullptr,
                 [this, material] { return new VudMaterialCard(material, this); });
        }
        break;
    }
    case Slot::PunchNote: {
        const std::optional<VudPunchNote> &note = m_controller->punchNote().value();
        if (!note || note->second.isEmpty())
            break;
        // The newline keeps the two parts apart: without it "ab" with "c" and "a" with "bc" would
        // give the same id.
        const QString id = note->first + u'\n' + note->second;
        take(reuse(id, nullptr), id, nullptr,
             [this, note] { return new VudPunchCorner(note->first, note->second, this); });
        break;
    }
    case Slot::PunchBadges:
        for (const std::shared_ptr<const VudPunchBadgeState> &badge :
             m_controller->punchBadges().value()) {
            if (!badge)
                continue;
            const void *ref = badge->event.get();
            Item *found = reuse(QString(), ref);
            Item &item = take(found, QString(), ref,
                              [this, badge] { return new VudPunchBadge(badge, this); });
            if (found)
                static_cast<VudPunchBadge *>(item.card.data())->setState(badge, now - item.shownAt);
        }
        break;
    case Slot::Punch: {
        const std::shared_ptr<const VudPunchState> &punch = m_controller->punch().value();
        if (!punch)
            break;
        const QString id = QStringLiteral("punch-") + eventId(punch->event);
        take(reuse(id, nullptr), id, nullptr,
             [this, punch] { return new VudPunchCard(punch, this); });
        break;
    }
    case Slot::Clock: {
        const std::shared_ptr<const VudClockState> &clock = m_controller->clock().value();
        if (!clock)
            break;
        // A new time text or day gives a new id and so a new card that enters afresh. Any other
        // change of the clock state reaches the kept card through `setState`.
        const QString id =
            QStringLiteral("clock-") + clock->time + u'-' + QString::number(clock->day);
        Item *found = reuse(id, nullptr);
        Item &item =
            take(found, id, nullptr, [this, clock] { return new VudClockCard(clock, this); });
        if (found)
            static_cast<VudClockCard *>(item.card.data())->setState(clock, now - item.shownAt);
        break;
    }
    case Slot::Call: {
        const std::shared_ptr<const VudCallState> &call = m_controller->call().value();
        if (!call)
            break;
        const QString id = QStringLiteral("call-") + eventId(call->event);
        Item *found = reuse(id, nullptr);
        Item &item = take(found, id, nullptr, [this, call] { return new VudCallCard(call, this); });
        if (found)
            static_cast<VudCallCard *>(item.card.data())->setState(call, now - item.shownAt);
        break;
    }
    }
    return out;
}

void TvOverlayLayer::place(Slot slot, SlotState &state) const
{
    const QSizeF screen = size();
    // Without a size there is nothing to lay out against. `resizeEvent` rebuilds every slot once
    // the layer has one.
    if (screen.isEmpty())
        return;
    const qreal w = screen.width();
    const qreal h = screen.height();
    for (Item &item : state.items) {
        // Has to come before the placing below, which reads `size()`. Kept cards are laid out
        // again too, as the screen may have changed since.
        item.card->layout(screen);
        item.scale = 1;
    }
    // A column standing on the bottom edge, its last card lowest.
    const auto column = [&state, h](qreal distance, bool right, qreal w) {
        // Works upwards from the bottom edge. On 1920 x 1080 the inset is max(24, 48) = 48, so a
        // last card 100 px high starts at y = 1080 - 48 - 100 = 932, and an 80 px card above it at
        // 932 - 10 - 80 = 842.
        qreal y = h - distance;
        for (auto it = state.items.rbegin(); it != state.items.rend(); ++it) {
            const QSizeF card = it->card->size();
            y -= card.height();
            it->origin = QPointF(right ? w - distance - card.width() : distance, y);
            y -= kColumnGap;
        }
    };
    switch (slot) {
    case Slot::Material:
        column(inset(baseDistance(screen), screen), true, w);
        break;
    case Slot::PunchNote:
        column(inset(kNoteDistance, screen), false, w);
        break;
    case Slot::PunchBadges:
        column(inset(baseDistance(screen), screen), false, w);
        break;
    case Slot::Punch:
        for (Item &item : state.items) {
            const QSizeF card = item.card->size();
            // Shrinks a card that is too tall and enlarges none. A card of 1000 x 1200 on 1920 x
            // 1080 gets scale 0.9, so it is drawn 900 x 1080 at x = 510, y = 0.
            item.scale = card.height() > h ? h / card.height() : 1.0;
            item.origin =
                QPointF((w - card.width() * item.scale) / 2, (h - card.height() * item.scale) / 2);
        }
        break;
    case Slot::Clock:
        for (Item &item : state.items)
            item.origin = QPointF(0, 0);
        break;
    case Slot::Call:
        for (Item &item : state.items)
            item.origin = QPointF((w - item.card->size().width()) / 2, kCallTop * h);
        break;
    }
}

QRectF TvOverlayLayer::boundsOf(const SlotState &state, const QRectF &screen)
{
    if (state.dim > 0)
        return screen;
    QRectF out;
    for (const Item &item : state.items)
        if (item.card)
            out = out.united(QRectF(item.origin, item.card->size() * item.scale));
    return out;
}

void TvOverlayLayer::dirty(const QRectF &rect)
{
    if (rect.isEmpty())
        return;
    // Rounded outwards and widened by a pixel for antialiased edges, then cut to the layer.
    const QRect box = rect.toAlignedRect().adjusted(-1, -1, 1, 1).intersected(this->rect());
    m_repainted += box;
    update(box);
}

void TvOverlayLayer::armTicker()
{
    const bool moving = std::any_of(m_slots.begin(), m_slots.end(),
                                    [](const SlotState &state) { return !state.items.isEmpty(); });
    // Starts the ticker for any card, moving or not; the first `tick` that finds no motion stops
    // it again. A running ticker is left alone so that frequent rebuilds do not keep pushing its
    // next frame back.
    if (moving && !m_ticker->isActive())
        m_ticker->start();
    else if (!moving)
        m_ticker->stop();
}

void TvOverlayLayer::tick()
{
    const qint64 now = KTimers::now();
    bool moving = false;
    for (const SlotState &state : m_slots) {
        for (const Item &item : state.items) {
            if (!item.card)
                continue;
            const QList<QRectF> rects = item.card->motionRects(now - item.shownAt);
            for (const QRectF &r : rects) {
                moving = true;
                // `motionRects` are in the card's own unscaled coordinates, so they go through the
                // same scale and shift as the painting. With scale 0.9 and origin (510, 0), a 50
                // px square at (100, 200) becomes a 45 px square at (600, 180).
                const QRectF scaled(r.topLeft() * item.scale, r.size() * item.scale);
                dirty(scaled.translated(item.origin));
            }
        }
    }
    if (!moving)
        m_ticker->stop();
}

void TvOverlayLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The material column's badges depend on the height: rebuild every slot for the new size.
    for (SlotState &state : m_slots)
        state.bounds = QRectF();
    // Cards keep their identity through this, so a resize does not replay entrances. The old
    // bounds could be cleared because the full `update` below repaints everything anyway.
    rebuildAll();
    update();
}

void TvOverlayLayer::paintEvent(QPaintEvent *event)
{
    const qint64 now = KTimers::now();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setClipRegion(event->region());
    const QRectF screen(rect());
    for (const SlotState &state : m_slots) {
        if (state.items.isEmpty())
            continue;
        // The dim is painted just before its own slot, so it darkens the slots drawn earlier and
        // leaves the later ones bright: a punch card dims the badges but not the clock, while a
        // call dims everything under it.
        if (state.dim > 0) {
            QColor dim = vud_palette::kDim;
            dim.setAlphaF(float(state.dim));
            painter.fillRect(screen, dim);
        }
        for (const Item &item : state.items) {
            if (!item.card)
                continue;
            // Each card paints from (0, 0) in its own coordinates. Saving and restoring keeps its
            // shift, scale and opacity from reaching the next card.
            painter.save();
            painter.translate(item.origin);
            if (item.scale != 1)
                painter.scale(item.scale, item.scale);
            item.card->paint(painter, now - item.shownAt);
            painter.restore();
        }
    }
}
