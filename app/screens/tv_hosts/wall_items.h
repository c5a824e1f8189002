#pragma once

#include "kits/tv_frame/tv_frame.h"
#include "screens/tv_hosts/dashboard_style.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <tuple>
#include <typeinfo>

/// The painted pieces the wall displays build their scenes from, over the presentation kit's
/// V2 items: texts placed in a box, boxes, dots and bars, a text on a few lines, a picture and
/// an icon button. UI thread.
namespace wall_items {

inline V2TextStyle ts(qreal size, int weight, QColor color, bool tabular = false)
{
    V2TextStyle s;
    s.size = size;
    s.weight = weight;
    s.color = std::move(color);
    s.tabular = tabular;
    return s;
}

/// A one-line text placed in `box` (cut with an ellipsis, or shrunk when `shrink`).
inline V2Text *text(QGraphicsItem *parent, QList<V2Span> spans, V2TextStyle s, const QRectF &box,
                    Qt::Alignment align = Qt::AlignLeft, bool shrink = false)
{
    auto *item = new V2Text(std::move(spans), s, parent);
    item->setShrink(shrink);
    item->setAlignment(align);
    item->resize(box.size());
    // A text keeps the height of its line; it sits in the middle of its box.
    item->setPos(box.x(), box.y() + (box.height() - item->size().height()) / 2);
    return item;
}
inline V2Text *text(QGraphicsItem *parent, const QString &line, V2TextStyle s, const QRectF &box,
                    Qt::Alignment align = Qt::AlignLeft, bool shrink = false)
{
    return text(parent, QList<V2Span>{V2Span{line, {}, {}, {}}}, s, box, align, shrink);
}

inline V2Box *box(QGraphicsItem *parent, const QRectF &rect, QColor fill, qreal radius = 0,
                  QColor border = Qt::transparent, qreal borderWidth = 0)
{
    auto *item = new V2Box(parent);
    item->fill = std::move(fill);
    item->radius = radius;
    item->border = std::move(border);
    item->borderWidth = borderWidth;
    item->centre = false;
    item->resize(rect.size());
    item->setPos(rect.topLeft());
    return item;
}

template <class Item>
Item *named(Item *item, const QString &name)
{
    item->setObjectName(name);
    item->setProperty("accessibleName", name);
    return item;
}

/// A painted shape of its own (dots, bars, rules).
class Shape final : public V2Item {
public:
    using Painter = std::function<void(QPainter &, QSizeF)>;
    Shape(QGraphicsItem *parent, const QRectF &rect, Painter painter)
        : V2Item(parent), m_painter(std::move(painter))
    {
        setSize(rect.size());
        setPos(rect.topLeft());
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        m_painter(*painter, m_size);
    }

private:
    Painter m_painter;
};

inline void dot(QGraphicsItem *parent, QPointF centre, qreal side, QColor color)
{
    new Shape(parent, QRectF(centre - QPointF(side / 2, side / 2), QSizeF(side, side)),
              [color](QPainter &p, QSizeF s) {
                  p.setPen(Qt::NoPen);
                  p.setBrush(color);
                  p.drawEllipse(QRectF(QPointF(), s));
              });
}

/// Text on at most `lines` lines, the last cut with an ellipsis.
class WrapText final : public V2Item {
public:
    WrapText(QGraphicsItem *parent, QString text, QFont font, QColor color, const QRectF &rect,
             int lines)
        : V2Item(parent), m_text(std::move(text)), m_font(std::move(font)),
          m_color(std::move(color)), m_lines(lines)
    {
        setSize(rect.size());
        setPos(rect.topLeft());
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setFont(m_font);
        painter->setPen(m_color);
        const QFontMetricsF fm(m_font);
        const int fit = std::max(1, std::min(m_lines, int(m_size.height() / fm.lineSpacing())));
        QStringList out;
        QString rest = m_text.simplified();
        while (!rest.isEmpty() && out.size() < fit) {
            if (out.size() == fit - 1 || fm.horizontalAdvance(rest) <= m_size.width()) {
                out.append(fm.elidedText(rest, Qt::ElideRight, m_size.width()));
                break;
            }
            // The longest head of whole words that fits.
            qsizetype cut = rest.size();
            while (cut > 0 && fm.horizontalAdvance(rest.left(cut)) > m_size.width()) {
                const qsizetype space = rest.lastIndexOf(QLatin1Char(' '), cut - 1);
                cut = space > 0 ? space : cut - 1;
            }
            cut = std::max<qsizetype>(cut, 1);
            out.append(rest.left(cut));
            rest = rest.mid(cut).trimmed();
        }
        const qreal top = (m_size.height() - out.size() * fm.lineSpacing()) / 2;
        for (int i = 0; i < out.size(); ++i)
            painter->drawText(QPointF(0, top + i * fm.lineSpacing() + fm.ascent()), out[i]);
    }
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_text);
        key.add(m_font.key());
        key.add(m_color);
        key.add(m_lines);
        return true;
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_color;
    int m_lines;
};

/// The logo picture, fitted inside its box.
class Picture final : public V2Item {
public:
    Picture(QGraphicsItem *parent, QImage image, const QRectF &rect)
        : V2Item(parent), m_image(std::move(image))
    {
        setSize(rect.size());
        setPos(rect.topLeft());
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_image.isNull())
            return;
        const QSizeF fitted = QSizeF(m_image.size()).scaled(m_size, Qt::KeepAspectRatio);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->drawImage(QRectF(QPointF(0, (m_size.height() - fitted.height()) / 2), fitted),
                           m_image);
    }
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_image.cacheKey());
        return true;
    }

private:
    QImage m_image;
};

inline V2Box *iconButton(QGraphicsItem *parent, const QRectF &rect, const char *icon,
                         const QString &tooltip, std::function<void()> onTap, const QString &name,
                         QColor ground = dashboard_style::kButtonGround,
                         QColor line = dashboard_style::kButtonLine,
                         QColor ink = dashboard_style::kIcon)
{
    V2Box *button = box(parent, rect, std::move(ground), 8, std::move(line), 1);
    auto *glyph = new V2Glyph(vaduIcon(QString::fromLatin1(icon)), 16, std::move(ink), button);
    glyph->setPos((rect.width() - 16) / 2, (rect.height() - 16) / 2);
    button->setToolTip(tooltip);
    button->setOnTap(std::move(onTap));
    return named(button, name);
}

/// `_hours`: the figure bold and tabular, " h" after it in 11 regular; "—" for a dash.
inline QList<V2Span> hours(const QString &figure, bool dash, qreal size)
{
    if (dash)
        return {V2Span{QStringLiteral("—"), {}, 700, size}};
    return {V2Span{figure, {}, 700, size}, V2Span{QStringLiteral(" h"), {}, 400, 11}};
}

/// The part between x = `a` and x = `b` of a box of `size` with fully rounded ends (the shape
/// `drawRoundedRect` draws with half the height as its radius): a segment of a rounded track
/// cut by the track's ends.
inline QPainterPath capsuleSlice(QSizeF size, qreal a, qreal b)
{
    const qreal w = size.width();
    const qreal h = size.height();
    a = std::clamp(a, 0.0, w);
    b = std::clamp(b, 0.0, w);
    QPainterPath path;
    if (b <= a)
        return path;
    const qreal r = h / 2;
    if (r <= 0 || w < h) {
        // Ends narrower than round: the track's own shape, cut to the segment.
        QPainterPath track;
        track.addRoundedRect(QRectF(QPointF(), size), r, r);
        QPainterPath cut;
        cut.addRect(QRectF(a, 0, b - a, h));
        return track.intersected(cut);
    }
    const QRectF left(0, 0, h, h);
    const QRectF right(w - h, 0, h, h);
    // The angle (degrees, counter-clockwise from 3 o'clock) of the upper point of an end's
    // circle at `dx` from its centre; the lower point is at minus it.
    const auto angle = [r](qreal dx) {
        return std::acos(std::clamp(dx / r, -1.0, 1.0)) * 180.0 / 3.14159265358979323846;
    };
    const auto depth = [w, r](qreal x) {
        const qreal dx = x < r ? r - x : (x > w - r ? x - (w - r) : 0);
        return r - std::sqrt(std::max(0.0, r * r - dx * dx));
    };
    // The upper edge from a to b.
    if (a < r) {
        path.arcMoveTo(left, angle(a - r));
        path.arcTo(left, angle(a - r), angle(std::min(b, r) - r) - angle(a - r));
    } else if (a <= w - r) {
        path.moveTo(a, 0);
    } else {
        path.arcMoveTo(right, angle(a - (w - r)));
    }
    if (b > r && a < w - r)
        path.lineTo(std::min(b, w - r), 0);
    if (b > w - r) {
        const qreal from = std::max(a, w - r);
        path.arcTo(right, angle(from - (w - r)), angle(b - (w - r)) - angle(from - (w - r)));
    }
    // Down at b, and the lower edge back to a.
    path.lineTo(b, h - depth(b));
    if (b > w - r) {
        const qreal to = std::max(a, w - r);
        path.arcTo(right, -angle(b - (w - r)), angle(b - (w - r)) - angle(to - (w - r)));
    }
    if (b > r && a < w - r)
        path.lineTo(std::max(a, r), h);
    if (a < r) {
        const qreal from = std::min(b, r);
        path.arcTo(left, -angle(from - r), angle(from - r) - angle(a - r));
    }
    path.closeSubpath();
    return path;
}

/// An element of a painted group that tells which device pixels its paint reaches.
class InkOnDevice {
public:
    virtual ~InkOnDevice() = default;
    /// The device pixels a paint with `painter` under `device` (the element's transform to the
    /// device) reaches; none when it cannot tell.
    [[nodiscard]] virtual std::optional<QRect> inkPixels(const QPainter &painter,
                                                         const QTransform &device) const = 0;
};

/// The device pixels every pixel of `rect` touches, under `device`.
inline QRect touchedPixels(const QTransform &device, const QRectF &rect)
{
    return device.mapRect(rect).toAlignedRect();
}

/// Elements drawn as one item: they hang under a holder outside the scene and the item paints
/// them in order, cut at its box. A line of many texts, chips and bars costs the scene one
/// item; its elements stay readable by name (`parts()`).
class PaintedGroup final : public V2Item {
public:
    /// The data key under which an element keeps the marks its maker gives it (`marksOf`).
    static constexpr int kMarksKey = 0x466c6f77;

    PaintedGroup(QGraphicsItem *parent, const QRectF &rect) : V2Item(parent)
    {
        m_parts->resize(rect.size());
        setSize(rect.size());
        setPos(rect.topLeft());
        // The exposed part of the box comes with each paint: elements outside it are left out.
        setFlag(ItemUsesExtendedStyleOption);
    }
    /// The holder of the elements (their parent; never in a scene).
    [[nodiscard]] V2Item *parts() const { return m_parts.get(); }
    /// What a paint asks of one element, taken when the elements last changed (one added or
    /// taken away): its kind and its maker's marks do not change with what it shows, and its
    /// box changes only where its maker says so (`remeasure`). An element's own elements are
    /// made with it.
    struct Part {
        QGraphicsItem *item = nullptr;
        QRectF box;                         ///< where it paints, in the group's coordinates
        const InkOnDevice *inked = nullptr; ///< when it tells its ink itself
        const V2Text *line = nullptr;       ///< when it is a line of text
        bool plainBox = false;              ///< a V2Box of no kind of its own
        bool holds = false;                 ///< it has elements of its own
        bool plainLine = false;             ///< a V2Text of no kind of its own, alone
        int marks = 0;                      ///< its data under `kMarksKey`
    };
    /// The elements in paint order.
    [[nodiscard]] const QList<Part> &kept() const
    {
        if (m_parts->stale) {
            m_parts->stale = false;
            m_kept.clear();
            const QList<QGraphicsItem *> items = m_parts->childItems();
            m_kept.reserve(items.size());
            for (QGraphicsItem *item : items) {
                Part part = partOf(item);
                part.marks = item->data(kMarksKey).toInt();
                part.box = paintedBox(part);
                m_kept.append(part);
            }
        }
        return m_kept;
    }
    /// Takes the box of the element at `index` of `kept()` again, after a change of what it
    /// shows that may have moved its ink (a line's new figures).
    void remeasure(qsizetype index)
    {
        Part &part = m_kept[index];
        part.box = paintedBox(part);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        // The elements ask the device's pixel ratio again and again: it is taken once.
        const VaduPaintRatio ratio(*painter);
        // What this paint may change: the exposed box, and on the device the part of its clip
        // (the region repainted) over this box. The exposed box alone is the bounds of every
        // region repainted in the view, which may span the whole row.
        const QRectF exposed = option ? option->exposedRect : QRectF(QPointF(), m_size);
        const QPaintEngine *engine = painter->paintEngine();
        const QRegion clip = engine ? engine->systemClip() : QRegion();
        const QTransform toDevice = painter->deviceTransform();
        const bool byClip = !clip.isEmpty() && toDevice.type() <= QTransform::TxScale;
        const auto onDevice = [&toDevice](const QRectF &box) {
            return toDevice.mapRect(box).toAlignedRect().adjusted(-1, -1, 1, 1);
        };
        const QRegion here = byClip ? clip.intersected(onDevice(QRectF(QPointF(), m_size))) : clip;
        QVarLengthArray<const Part *, 16> shown;
        for (const Part &part : kept()) {
            // A maker that changes what an element shows takes its box again (`remeasure`).
            Q_ASSERT(part.box == paintedBox(part));
            if (exposed.intersects(part.box) && (!byClip || here.intersects(onDevice(part.box))))
                shown.append(&part);
        }
        // The box's own cut is set only for elements that reach past it: inside a clip that is
        // not a plain rectangle (a rounded panel's), a cut at a box on fractional pixels makes
        // Qt build a mask of spans the frame's height. Elements whose ink stays on the device
        // pixels the box covers whole draw the same pixels without it.
        // Each element leaves the painter as it found it: the state is kept only about a cut.
        const bool cut = !inkStaysInside(*painter, toDevice, shown);
        if (cut) {
            painter->save();
            painter->setClipRect(QRectF(QPointF(), m_size), Qt::IntersectClip);
        }
        for (const Part *part : shown)
            paintPart(painter, part->item, part->plainLine, option, widget);
        if (cut)
            painter->restore();
    }

private:
    /// The holder: it tells when an element is added or taken away.
    class Holder final : public V2Item {
    public:
        bool stale = true;

    protected:
        QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
        {
            if (change == ItemChildAddedChange || change == ItemChildRemovedChange)
                stale = true;
            return V2Item::itemChange(change, value);
        }
    };

    /// Where `part` paints, in the group's coordinates.
    static QRectF paintedBox(const Part &part)
    {
        const QGraphicsItem *item = part.item;
        return item->mapRectToParent(part.holds
                                         ? item->boundingRect() | item->childrenBoundingRect()
                                         : item->boundingRect());
    }
    static Part partOf(QGraphicsItem *item)
    {
        Part part;
        part.item = item;
        part.inked = dynamic_cast<const InkOnDevice *>(item);
        part.line = qobject_cast<const V2Text *>(item->toGraphicsObject());
        part.plainBox = typeid(*item) == typeid(V2Box);
        part.holds = !item->childItems().isEmpty();
        part.plainLine = isPlainLine(item);
        return part;
    }
    /// Whether all that `parts` draw stands on the device pixels this box covers whole (under
    /// `device`, the painter's transform to the device).
    bool inkStaysInside(const QPainter &painter, const QTransform &device,
                        const QVarLengthArray<const Part *, 16> &parts) const
    {
        if (device.type() > QTransform::TxScale)
            return false;
        const QRectF mapped = device.mapRect(QRectF(QPointF(), m_size));
        const QRect whole(
            QPoint(int(std::ceil(mapped.left())), int(std::ceil(mapped.top()))),
            QPoint(int(std::floor(mapped.right())) - 1, int(std::floor(mapped.bottom())) - 1));
        if (whole.isEmpty())
            return false;
        // Lines of text last: their ink is the dearest to tell.
        for (const bool lines : {false, true}) {
            for (const Part *part : parts) {
                if ((part->line != nullptr) == lines && !inkInside(painter, *part, device, whole))
                    return false;
            }
        }
        return true;
    }
    /// Whether what `part` (at its place under `holder`, the holder's transform) and what it
    /// holds draw stands inside `whole`.
    static bool inkInside(const QPainter &painter, const Part &part, const QTransform &holder,
                          const QRect &whole)
    {
        const QGraphicsItem *item = part.item;
        if (!item->isVisible())
            return true;
        // Placed by its position alone; a part turned or scaled on its own is not told.
        if (!item->transform().isIdentity() || item->rotation() != 0 || item->scale() != 1)
            return false;
        const QTransform device = QTransform::fromTranslate(item->x(), item->y()) * holder;
        std::optional<QRect> ink;
        if (part.inked) {
            ink = part.inked->inkPixels(painter, device);
        } else if (part.line) {
            // A pixel about the line's ink for the glyphs' anti-aliased edges and their placing.
            if (const std::optional<QRectF> inkBox = part.line->lineInk())
                ink = touchedPixels(device, *inkBox).adjusted(-1, -1, 1, 1);
        } else if (part.plainBox) {
            // A plain box (a chip) paints inside its box unless it casts a shadow or a ring.
            const auto *box = static_cast<const V2Box *>(item);
            if (!box->shadow && !box->ring)
                ink = touchedPixels(device, QRectF(QPointF(), box->size()));
        }
        if (!ink || !whole.contains(*ink))
            return false;
        if (!part.holds)
            return true;
        const QList<QGraphicsItem *> children = item->childItems();
        return std::all_of(children.begin(), children.end(), [&](QGraphicsItem *child) {
            return inkInside(painter, partOf(child), device, whole);
        });
    }
    static void paintPart(QPainter *painter, const QGraphicsItem *item, bool plainLine,
                          const QStyleOptionGraphicsItem *option, QWidget *widget)
    {
        if (!item->isVisible())
            return;
        auto *drawn = const_cast<QGraphicsItem *>(item);
        // A line of text keeps the painter's state around its own paint: only its place is
        // taken back (a row paints a few of them in every repaint, and a saved state costs
        // as much as the line's glyphs).
        if (plainLine) {
            const QTransform kept = painter->worldTransform();
            painter->translate(item->pos());
            drawn->paint(painter, option, widget);
            painter->setWorldTransform(kept);
            return;
        }
        painter->save();
        painter->translate(item->pos());
        drawn->paint(painter, option, widget);
        for (const QGraphicsItem *child : item->childItems())
            paintPart(painter, child, isPlainLine(child), option, widget);
        painter->restore();
    }
    static bool isPlainLine(const QGraphicsItem *item)
    {
        return typeid(*item) == typeid(V2Text) && item->childItems().isEmpty();
    }

    std::unique_ptr<Holder> m_parts = std::make_unique<Holder>();
    mutable QList<Part> m_kept;
};

/// A thin bar with rounded ends: a track and up to two segments from the left (shares of the
/// width); the live bars change their shares in place.
class Meter final : public V2Item, public InkOnDevice {
public:
    Meter(QGraphicsItem *parent, const QRectF &rect, QColor track, QColor first, double firstShare,
          QColor second = Qt::transparent, double secondShare = 0)
        : V2Item(parent), m_track(std::move(track)), m_first(std::move(first)),
          m_second(std::move(second)), m_firstShare(firstShare), m_secondShare(secondShare)
    {
        setSize(rect.size());
        setPos(rect.topLeft());
    }
    [[nodiscard]] double firstShare() const { return m_firstShare; }
    [[nodiscard]] double secondShare() const { return m_secondShare; }
    void setShare(double share)
    {
        if (share == m_firstShare)
            return;
        m_firstShare = share;
        update();
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const qreal r = m_size.height() / 2;
        const QRectF all(QPointF(), m_size);
        painter->setBrush(m_track);
        painter->drawRoundedRect(all, r, r);
        // The segments take the track's rounded ends as their own outline (no clip path),
        // made again only when the size or a share changes.
        const qreal w1 = m_size.width() * std::clamp(m_firstShare, 0.0, 1.0);
        const qreal w2 = m_size.width() * std::clamp(m_secondShare, 0.0, 1.0);
        const std::tuple made{m_size.width(), m_size.height(), m_firstShare, m_secondShare};
        if (m_madeFor != made) {
            m_madeFor = made;
            m_firstPath = w1 > 0 ? capsuleSlice(m_size, 0, w1) : QPainterPath();
            m_secondPath = w2 > 0 ? capsuleSlice(m_size, w1, w1 + w2) : QPainterPath();
        }
        if (w1 > 0) {
            painter->setBrush(m_first);
            painter->drawPath(m_firstPath);
        }
        if (w2 > 0) {
            painter->setBrush(m_second);
            painter->drawPath(m_secondPath);
        }
    }
    [[nodiscard]] std::optional<QRect> inkPixels(const QPainter &,
                                                 const QTransform &device) const override
    {
        // The track and its segments stand inside the box; their edges are anti-aliased.
        return touchedPixels(device, QRectF(QPointF(), m_size));
    }
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_track);
        key.add(m_first);
        key.add(m_second);
        key.add(m_firstShare);
        key.add(m_secondShare);
        return true;
    }

private:
    QColor m_track;
    QColor m_first;
    QColor m_second;
    double m_firstShare;
    double m_secondShare;
    /// The segments' outlines and the size and shares they were made for.
    std::optional<std::tuple<qreal, qreal, double, double>> m_madeFor;
    QPainterPath m_firstPath;
    QPainterPath m_secondPath;
};

} // namespace wall_items
