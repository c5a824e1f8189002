#pragma once

#include "kits/tv_overlays/overlay_cards.h"

#include <QList>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <array>

class KTimer;
class TvOverlayController;

/// The overlay's cards over a television view: one transparent painted widget, a sibling above
/// the view filling the same rectangle, that never takes pointer input. Six slots drawn in
/// order (material column, punch note, punch badges, punch card, clock, call), each following
/// one observable of the controller; a slot that changes repaints only its old and new
/// rectangles, and a frame tick repaints only the cards' `motionRects`. Cards keep their card
/// time (and so their entrance and timed bars) while their identity stays: the event id for
/// punch and material cards, the minute and day for the clock, the call's id, the record
/// itself for badges. Card time runs on `KTimers::now`. Owned by its host; UI thread.
class TvOverlayLayer final : public QWidget {
    Q_OBJECT
public:
    enum class Slot { Material, PunchNote, PunchBadges, Punch, Clock, Call };
    static constexpr int kSlotCount = 6;
    static constexpr double kPunchDim = 0.65;
    static constexpr double kCallDim = 0.45;
    static constexpr qreal kNoteDistance = 24;
    static constexpr qreal kCallSide = 14;
    static constexpr double kCallTop = 0.06;
    static constexpr qreal kColumnGap = 10;
    static constexpr int kFrameMs = 16;
    /// At this height or less, a material card keeps only the newest process badge above it.
    static constexpr int kMaterialTallScreen = 900;

    explicit TvOverlayLayer(TvOverlayController *controller, QWidget *parent = nullptr);
    ~TvOverlayLayer() override;

    /// 24 px above 620 px of height, else 14 px.
    [[nodiscard]] static qreal baseDistance(const QSizeF &screen);
    /// The larger of `distance` and 2.5 % of the screen width.
    [[nodiscard]] static qreal inset(qreal distance, const QSizeF &screen);

    /// A card as the layer placed it: its box in the layer's coordinates (scaled).
    struct Placed {
        VudCard *card = nullptr;
        QRectF box;
    };
    /// The cards of a slot, in drawing order.
    [[nodiscard]] QList<Placed> placed(Slot slot) const;
    /// Whether any slot draws something.
    [[nodiscard]] bool drawsAnything() const;
    /// The area repainted since the last call (the layer's own bookkeeping, for the benchmark).
    [[nodiscard]] QRegion takeRepainted();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Item {
        QPointer<VudCard> card;
        QString id;                ///< text identity, or empty
        const void *ref = nullptr; ///< record identity of a badge
        qint64 shownAt = 0;
        QPointF origin;
        qreal scale = 1;
    };
    struct SlotState {
        QList<Item> items;
        double dim = 0; ///< full-screen dim under the cards (0: none)
        QRectF bounds;
    };

    void rebuild(Slot slot);
    void rebuildAll();
    [[nodiscard]] QList<Item> itemsOf(Slot slot, QList<Item> old);
    void place(Slot slot, SlotState &state) const;
    [[nodiscard]] static QRectF boundsOf(const SlotState &state, const QRectF &screen);
    void tick();
    void armTicker();
    void dirty(const QRectF &rect);

    QPointer<TvOverlayController> m_controller;
    std::array<SlotState, kSlotCount> m_slots;
    KTimer *m_ticker = nullptr;
    QRegion m_repainted;
};
