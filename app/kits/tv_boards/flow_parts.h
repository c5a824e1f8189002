#pragma once

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/flow_board.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/pieces.h"

#include <QPainter>

#include <functional>
#include <optional>

/// The flow board's drawing pieces: its inks, the painted block and meter items, and the one
/// build of a board page (header, key figures, footer, the body of each layout and the panels
/// that fill it). A build is made for one page, tick and time of the next load and only reads
/// them. UI thread.
namespace tvb_flow {

inline const QColor kNavy{boards_style::kFlowPartsNavy};
inline const QColor kSlate{boards_style::kFlowPartsSlate};
inline const QColor kDarkBlue{boards_style::kFlowPartsDarkBlue};
inline const QColor kBorder{boards_style::kFlowPartsBorder};
inline const QColor kRule{boards_style::kFlowPartsRule};
inline const QColor kGreen{boards_style::kFlowPartsGreen};
inline const QColor kUrgent{boards_style::kFlowPartsUrgent};
inline const QColor kDoing{boards_style::kFlowPartsDoing};
inline const QColor kQueue{boards_style::kFlowPartsQueue};

/// A box of a fixed size that paints itself with a function (grounds, dividers, bars); its
/// children are placed by the build. `divider` marks a row drawn with a rule under it.
class Block final : public V2Item {
    Q_OBJECT
public:
    using Paint = std::function<void(QPainter &, const QRectF &)>;
    explicit Block(QSizeF size, Paint paint = {}, QGraphicsItem *parent = nullptr);
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    void setClip(bool clip) { setFlag(ItemClipsChildrenToShape, clip); }

    bool divider = false;
    /// The page text of a lane header, the rank of a bar row … (tests read it).
    QString note;

private:
    Paint m_paint;
};

/// A bar 5 high with round ends: the track and, from the left, the share in the colour.
class Meter final : public V2Item {
    Q_OBJECT
public:
    Meter(QColor color, double percent, qreal width, QGraphicsItem *parent = nullptr);
    [[nodiscard]] qreal share() const { return m_share; }
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QColor m_color;
    qreal m_share;
};

/// A panel's content and its page count (at least 1).
struct Content {
    V2Item *item = nullptr;
    int pages = 1;
};

/// Places `item` under `parent` at `pos`.
template <typename T>
T *put(T *item, QGraphicsItem *parent, QPointF pos)
{
    item->setParentItem(parent);
    item->setPos(pos);
    return item;
}

/// One build of a board map: each piece is made for the size it is given.
class Build {
public:
    using Filler = std::function<Content(QSizeF)>;

    /// `ring` is the board's kept ring, taken and given back by the gauge.
    Build(const tvb::FlowPage &board, qint64 tick, QDateTime nextAt,
          const QStringList *families = nullptr, tvb::Seconds *seconds = nullptr,
          QPointer<FlowRing> *ring = nullptr);

    /// `_t`: 16 × `scale` canvas pixels in `color`, weight `w`, letter spacing `ls` × size,
    /// line height `h` (0: the font's), tabular figures on request.
    [[nodiscard]] tvb::Style t(qreal scale, QColor color = kNavy, int w = 400, qreal ls = 0,
                               qreal h = 0, bool tabular = false) const;
    /// A style given in canvas pixels.
    [[nodiscard]] tvb::Style px(qreal size, QColor color = kNavy, int w = 400, qreal h = 0,
                                bool tabular = false) const;
    /// A one-line text `width` wide (its natural width when none).
    [[nodiscard]] tvb::Txt *line(const QString &text, const tvb::Style &style,
                                 std::optional<qreal> width = std::nullopt,
                                 Qt::Alignment align = Qt::AlignLeft, int lines = 1) const;

    [[nodiscard]] QColor accent() const { return m_accent; }
    [[nodiscard]] QString copy(const char *key) const;

    /// The whole board on a canvas `size` big.
    V2Item *board(QSizeF size);
    V2Item *header(qreal width);
    V2Item *kpis(qreal width);
    V2Item *footer(qreal width);
    V2Item *body(QSizeF size);

    /// `_box`: the white panel box with border and shadow, its child clipped to it.
    V2Item *box(QSizeF size, V2Item *child = nullptr);
    /// `_panel`: the titled panel of section `name` with the content `fill` makes.
    V2Item *panel(const char *name, const Filler &fill, QSizeF size);
    /// `_split`: `left` and `right` panels side by side, the right one's width by ratio.
    V2Item *split(const std::function<V2Item *(QSizeF)> &left,
                  const std::function<V2Item *(QSizeF)> &right, qreal ratio, qreal minRight,
                  QSizeF size);
    /// `_empty`: the icon and `copy.no_data`, centred.
    Content empty(const char *icon, QSizeF size);
    /// `_meter`.
    V2Item *meter(QColor color, double percent, qreal width);

    Content bars(const QList<tvb::FlowItem> &items, QSizeF size);
    Content list(const QList<tvb::FlowItem> &items, QSizeF size);
    V2Item *listRow(const tvb::FlowItem &item, QSizeF size, bool divider);
    V2Item *lane(const QString &title, const QList<tvb::FlowItem> &items, QColor color,
                 QSizeF size);
    V2Item *taskCard(const tvb::FlowItem &item, qreal width);
    enum class Card { Route, Portfolio };
    Content cards(const QList<tvb::FlowItem> &items, Card card, QSizeF size);
    V2Item *routeCard(const tvb::FlowItem &item, QSizeF size);
    V2Item *portfolioCard(const tvb::FlowItem &item, QSizeF size);
    V2Item *status(const QString &text, QColor color, qreal maxWidth);

    V2Item *funnel(const QList<tvb::FlowItem> &items, QSizeF size);
    V2Item *steps(const QList<tvb::FlowItem> &items, QSizeF size);
    V2Item *routeLine(const QList<tvb::FlowItem> &items, QSizeF size);
    V2Item *dxNodes(const QList<tvb::FlowItem> &items, QSizeF size);
    V2Item *gauge(QSizeF size);

private:
    /// The side panel's ranked bars of `side`.
    V2Item *sidePanel(QSizeF size);
    /// The table panel with the list of `rows`.
    V2Item *tablePanel(QSizeF size);
    /// The flow panel with a strip of `steps`.
    V2Item *flowPanel(V2Item *(Build::*strip)(const QList<tvb::FlowItem> &, QSizeF), QSizeF size);

    const tvb::FlowPage &m_board;
    QHash<QString, QString> m_copy;
    QColor m_accent;
    qint64 m_tick;
    QDateTime m_nextAt;
    const QStringList *m_families;
    tvb::Seconds *m_seconds;
    QPointer<FlowRing> *m_ring;
};

} // namespace tvb_flow
