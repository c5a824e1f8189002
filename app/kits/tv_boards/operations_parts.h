#pragma once

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/operations_logic.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPainter>

#include <chrono>
#include <functional>
#include <optional>

/// The operations board's shared drawing pieces: its inks, text styles, painted items, card
/// frames, status bars and title blocks. Used by the board and its feed cards; UI thread.
namespace tvb_operations_board {

inline const QColor kScreen{boards_style::kOperationsPartsScreen};
inline const QColor kInk{boards_style::kOperationsPartsInk};
inline const QColor kDark{boards_style::kOperationsPartsDark};
inline const QColor kSlate{boards_style::kOperationsPartsSlate};
inline const QColor kSlateDark{boards_style::kOperationsPartsSlateDark};
inline const QColor kBlue{boards_style::kOperationsPartsBlue};
inline const QColor kGrey{boards_style::kOperationsPartsGrey};
inline const QColor kRule{boards_style::kOperationsPartsRule};

inline constexpr qint64 kFirstStepMs = 3'500;
inline constexpr std::chrono::milliseconds kFlash{18'000};

inline QColor alpha(QColor color, qreal share)
{
    color.setAlphaF(float(share));
    return color;
}

inline tvb::Style st(qreal size, QColor color = kInk, int weight = 700, qreal letterSpacing = 0,
                     qreal lineHeight = 0)
{
    return tvb::Style{size, color, weight, letterSpacing, lineHeight};
}

/// An item that paints itself with a function (backdrops, bars, stripes).
class Painted final : public V2Item {
public:
    using Paint = std::function<void(QPainter &, const QRectF &)>;
    Painted(QSizeF size, Paint paint) : m_paint(std::move(paint))
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize(size);
    }
    void resize(QSizeF size) override
    {
        prepareGeometryChange();
        setSize(size);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        m_paint(*painter, QRectF(QPointF(), m_size));
    }

private:
    Paint m_paint;
};

/// A rounded box with the usual fields, shadow and all.
inline V2Box *card(V2Item *child, QColor fill, QColor border, qreal radius, QMarginsF padding,
                   std::optional<V2Box::Shadow> shadow = std::nullopt)
{
    V2Box *result = tvb::box(child, fill, radius, padding, border);
    result->shadow = shadow;
    return result;
}

/// The status bar of a feed card: a rounded bar in the status colour, glowing unless idle.
inline V2Item *statusBar(const QString &status, bool factory, qreal height, qreal width)
{
    const QColor color = tvb::operations::statusColor(status, factory);
    auto *bar = new V2Box;
    bar->fill = color;
    bar->radius = width / 2;
    bar->minSize = {width, height};
    if (tvb::operations::statusGlows(status))
        bar->shadow = V2Box::Shadow{alpha(color, 0.32), {0, 0}, 12};
    bar->fit();
    bar->setObjectName(QStringLiteral("status-") + status);
    return bar;
}

/// Title, meta and detail lines of a feed card.
inline V2Item *texts(const QString &title, const QString &meta, const QString &detail, qreal width)
{
    auto *column = new V2Column;
    auto *first = new tvb::Txt(title, st(12.5, kDark, 900), 1);
    first->resize({width, 0});
    column->add(first);
    if (!meta.isEmpty()) {
        auto *line = new tvb::Line(meta, st(10.5, kSlate, 700));
        line->resize({width, 0});
        column->add(line, 4);
    }
    if (!detail.isEmpty()) {
        auto *line = new tvb::Line(detail, st(10.5, kSlateDark, 700));
        line->resize({width, 0});
        column->add(line, 4);
    }
    column->flex = 1;
    return column;
}

/// Places `item` under `parent` at `pos`.
template <typename T>
T *place(T *item, QGraphicsItem *parent, QPointF pos)
{
    item->setParentItem(parent);
    item->setPos(pos);
    return item;
}

} // namespace tvb_operations_board
