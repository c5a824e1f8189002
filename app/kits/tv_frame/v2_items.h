#pragma once

// The painted elements of the V2 television views (see tv_frame.h, which includes this header
// after the style, metrics and frame it builds on).

#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/tv_frame_style.h"

#include <QLinearGradient>
#include <QRegion>

#include <optional>

class QVariantAnimation;

/// What an element paints, written down as bytes: two elements whose keys are equal paint the
/// same pixels in the same box. A block card keeps its picture across rebuilds while the key of
/// everything inside it stays the same.
class V2PaintKey {
public:
    void add(const void *data, qsizetype size)
    {
        m_bytes.append(static_cast<const char *>(data), size);
    }
    template <typename T>
        requires std::is_trivially_copyable_v<T>
    void add(const T &value)
    {
        add(&value, sizeof value);
    }
    void add(const QString &text)
    {
        add(text.size());
        add(text.constData(), text.size() * qsizetype(sizeof(QChar)));
    }
    void add(const QColor &color)
    {
        add(color.isValid());
        add(color.rgba64());
    }
    void add(const std::optional<QColor> &color)
    {
        add(color.has_value());
        if (color)
            add(*color);
    }
    [[nodiscard]] const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

/// An item that can write down what it paints (`V2PaintKey`); an item of the scene that is not
/// one, or answers false, keeps its card painting afresh.
class VaduPaintKeyed {
public:
    /// Adds what the item itself paints (not its children, nor its place); false when the item
    /// paints something its key cannot tell.
    virtual bool paintKey(V2PaintKey &key) const = 0;

protected:
    ~VaduPaintKeyed() = default;
};

/// The key of what `item` and everything inside it paint (the item's own effect aside); false
/// when some part of it cannot tell (an item of another kind, a picture effect inside).
bool v2PaintKeyOf(const QGraphicsItem *item, V2PaintKey &key);

/// The painted elements of the V2 television views: text, icons, boxes, a strip that lays
/// elements out left to right, a column, and the selectable row. Every element is a graphics
/// item whose box runs from (0, 0) to `size()`; layouts give flexible elements their width
/// through `resize`. Texts are plain (never interpreted). UI thread.

/// The base of the V2 elements: a box of `size()` that layouts may resize.
class V2Item : public QGraphicsObject, public VaduPaintKeyed {
    Q_OBJECT
public:
    explicit V2Item(QGraphicsItem *parent = nullptr);

    /// A plain element paints nothing; a kind that paints answers for itself.
    bool paintKey(V2PaintKey &key) const override;

    [[nodiscard]] QSizeF size() const { return m_size; }
    /// Lays the element out in a box of `size` (an element may keep a height of its own).
    virtual void resize(QSizeF size);
    void setWidth(qreal width) { resize({width, m_size.height()}); }

    /// A share of the free width of a strip; 0 keeps the natural width.
    qreal flex = 0;
    /// With `flex`: takes at most its natural width of its share (the rest stays free).
    bool loose = false;
    /// The width the element would take unconstrained.
    [[nodiscard]] virtual qreal naturalWidth() const { return m_size.width(); }

    [[nodiscard]] QRectF boundingRect() const override { return {QPointF(), m_size}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

    /// Whether the element repaints itself as time passes (a ticking text, a blink, a
    /// spinner) without a rebuild. A block card holding one paints directly rather than from
    /// a kept picture of itself, so that such a repaint covers the element's own box only.
    [[nodiscard]] bool repaintsItself() const { return m_repaintsItself; }
    /// Whether `item` or anything inside it repaints itself.
    [[nodiscard]] static bool holdsSelfRepainting(const QGraphicsItem *item);

protected:
    void setSize(QSizeF size);
    void setRepaintsItself() { m_repaintsItself = true; }

    QSizeF m_size{0, 0};

private:
    bool m_repaintsItself = false;
};

/// One piece of styled text; unset parts take the text element's style.
struct V2Span {
    QString text;
    std::optional<QColor> color;
    std::optional<int> weight;
    std::optional<qreal> size;
    bool operator==(const V2Span &) const = default;
};

/// The style of a text element.
struct V2TextStyle {
    QColor color = QColor(tv_frame_style::kV2ItemsBlack);
    qreal size = 13;
    int weight = 400;
    qreal lineHeight = 1.2;
    qreal letterSpacing = 0;
    /// Fixed-width figures: every digit takes the widest digit's advance, centred in it (the
    /// font's own tabular figures are out of reach in Qt 6.4).
    bool tabular = false;
};

/// A text style of `size`, `weight` and `color` (tabular figures when `tabular`), the rest as
/// `V2TextStyle` has it.
[[nodiscard]] V2TextStyle v2Style(qreal size, int weight, QColor color, bool tabular = false);

/// One line of spans. Its natural width is the text's; narrower, it ends in an ellipsis, or
/// with `shrink` it scales down to fit (never up).
class V2Text final : public V2Item {
    Q_OBJECT
public:
    V2Text(QList<V2Span> spans, V2TextStyle style, QGraphicsItem *parent = nullptr);
    V2Text(const QString &text, V2TextStyle style, QGraphicsItem *parent = nullptr);

    void resize(QSizeF size) override;
    /// Restyles the spans that have no colour, weight or size of their own.
    void setStyle(V2TextStyle style);
    /// Replaces the spans (a live text); the width stays, the natural width follows. Repaints
    /// only where the old or the new text is drawn, and nothing when the spans are the same.
    void setSpans(QList<V2Span> spans);
    void setShrink(bool shrink);
    /// Cuts the text's ink at `box` (in the text's coordinates), on whole device pixels the
    /// same for a whole repaint and for a repaint of a few small places. A line whose ink
    /// `lineInk` tells and that stands past the box's sides by no more than `overhang` is drawn
    /// whole instead.
    void setCut(std::optional<QRectF> box, qreal overhang = 0);
    /// Where the ink of a line drawn whole (neither cut with an ellipsis nor shrunk) can stand,
    /// in the text's coordinates; none for a line whose glyphs are not each one character's
    /// (marks, other scripts) or that is not drawn whole.
    [[nodiscard]] std::optional<QRectF> lineInk() const;
    void setAlignment(Qt::Alignment alignment);

    [[nodiscard]] const V2TextStyle &style() const { return m_style; }
    [[nodiscard]] const QList<V2Span> &spans() const { return m_spans; }
    /// The whole text.
    [[nodiscard]] QString text() const;
    /// The width the whole text takes.
    [[nodiscard]] qreal naturalWidth() const override { return m_natural; }
    /// The natural width a text of `text` in `style` takes, without making one.
    [[nodiscard]] static qreal naturalWidthOf(const QString &text, const V2TextStyle &style);
    /// The scale the text is drawn at (below 1 when shrunk).
    [[nodiscard]] qreal scale() const;
    /// The colour and font of span `i` as drawn.
    [[nodiscard]] QColor colorOf(int i) const;
    [[nodiscard]] QFont fontOf(int i) const;

    /// Where the text is drawn inside the box (with a little room for glyphs' overhang): a
    /// wide box holding a short live text repaints only about the text.
    [[nodiscard]] QRectF boundingRect() const override { return inkRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool paintKey(V2PaintKey &key) const override;

private:
    /// Takes the natural width again and answers the line's height.
    [[nodiscard]] qreal measure();
    /// Where the line starts in a box `width` wide (unscaled), as its alignment places it.
    [[nodiscard]] qreal alignedX(qreal width) const;
    /// Repaints the part of `ink` from the glyph `changedAt` (from the line's start) on.
    void repaintFrom(qreal changedAt, const QRectF &ink);
    /// The part of the box the text is drawn in (with a little room for glyphs' overhang).
    [[nodiscard]] QRectF inkRect() const;
    /// The line's baseline in the box.
    [[nodiscard]] qreal baselineOf() const;
    /// `lineInk` measured again.
    [[nodiscard]] std::optional<QRectF> measureLineInk() const;
    /// Forgets the kept `lineInk` (its spans, style, shrink or alignment change).
    void forgetLineInk() { m_lineInkFor.reset(); }

    QList<V2Span> m_spans;
    V2TextStyle m_style;
    qreal m_natural = 0;
    /// The widest line a live text has shown since its box last changed: its box keeps that
    /// line's ink, so a line a little narrower or wider within it repaints only what changed.
    qreal m_reach = 0;
    std::optional<QRectF> m_cut;
    qreal m_overhang = 0;
    bool m_shrink = false;
    Qt::Alignment m_alignment = Qt::AlignLeft;
    /// `lineInk` as last measured, and the box it was measured in (a row's check of its ink
    /// and the line's own paint ask it in the same repaint).
    mutable std::optional<QSizeF> m_lineInkFor;
    mutable std::optional<QRectF> m_lineInk;
};

/// One line of text that follows a live value (a status line in a footer): `setText` redraws
/// the line and never rebuilds what holds it. Given a width, it keeps the line's height.
class V2LiveText final : public V2Item {
    Q_OBJECT
public:
    V2LiveText(const QString &text, V2TextStyle style, QGraphicsItem *parent = nullptr);

    [[nodiscard]] V2Text *text() const { return m_text; }
    void setText(const QString &text);
    [[nodiscard]] qreal naturalWidth() const override { return m_text->naturalWidth(); }
    void resize(QSizeF size) override;
    bool paintKey(V2PaintKey &) const override { return true; }

private:
    V2Text *m_text;
};

/// One icon of the solid font in a square of `side`.
class V2Glyph final : public V2Item {
    Q_OBJECT
public:
    V2Glyph(VaduIcon icon, qreal side, QColor color, QGraphicsItem *parent = nullptr);
    [[nodiscard]] VaduIcon icon() const { return m_icon; }
    [[nodiscard]] QColor color() const { return m_color; }
    /// Draws a slash over the icon (a Wi-Fi that is off).
    void setStruck(bool struck) { m_struck = struck; }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool paintKey(V2PaintKey &key) const override;

private:
    VaduIcon m_icon;
    QColor m_color;
    bool m_struck = false;
};

/// A rounded box around one optional child: fill or a two-colour gradient, a border, a shadow,
/// a ring outside the edge and a tap action (hand cursor). The child sits inside the padding;
/// the box's natural size is the child's plus the padding, at least `minSize`.
class V2Box : public V2Item {
    Q_OBJECT
public:
    explicit V2Box(QGraphicsItem *parent = nullptr);

    struct Gradient {
        QColor from;
        QColor to;
        /// Alignments in [-1, 1] of the box (Flutter-style): (-1, -1) top left.
        QPointF begin{-1, 0};
        QPointF end{1, 0};
        /// The gradient laid over `box`.
        [[nodiscard]] QLinearGradient over(const QRectF &box) const;
    };
    struct Shadow {
        QColor color;
        QPointF offset;
        qreal blur = 0;
    };

    QColor fill = Qt::transparent;
    std::optional<Gradient> gradient;
    qreal radius = 0;
    QColor border = Qt::transparent;
    qreal borderWidth = 0;
    std::optional<Shadow> shadow;
    /// A 1-pixel line along the bottom edge.
    std::optional<QColor> bottomRule;
    /// A ring `ringSpread` pixels wide outside the edge.
    std::optional<QColor> ring;
    qreal ringSpread = 2;
    QMarginsF padding;
    QSizeF minSize;
    /// Centres the child instead of placing it at the padding's corner.
    bool centre = true;

    /// Puts `child` in the box (reparented) and takes its natural size plus the padding.
    void setChild(V2Item *child);
    [[nodiscard]] V2Item *child() const { return m_child; }
    /// Recomputes the natural size from the child (after the fields were set).
    void fit();
    void resize(QSizeF size) override;

    void setOnTap(std::function<void()> onTap);
    [[nodiscard]] bool tappable() const { return bool(m_onTap); }
    void tap();

    /// Sets or clears the ring and repaints.
    void setRing(std::optional<QColor> color);
    /// Clips the children to the rounded shape.
    void setClip(bool clip) { setFlag(ItemClipsChildrenToShape, clip); }

    [[nodiscard]] QRectF boundingRect() const override;
    [[nodiscard]] QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    /// Whether painting the box covers its whole shape opaquely (nothing under it shows).
    [[nodiscard]] bool coversItself() const;
    /// A kind derived from the box that paints more answers for itself.
    bool paintKey(V2PaintKey &key) const override;

protected:
    /// What `paint` draws of the box.
    void boxKey(V2PaintKey &key) const;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;
    void placeChild();

    V2Item *m_child = nullptr;
    std::function<void()> m_onTap;
};

/// Paints a soft shadow under a rounded box the way `V2Box` does: from a patch cached per radius,
/// blur and colour in device pixels (its corners and edge cross-sections copied at whole device
/// pixels), or as widening layers of the shape when the painter is rotated or the box is too
/// small for the patch. With `covered` the box hides the shadow's middle, which is then left
/// out.
void vaduPaintShadow(QPainter &painter, const QRectF &box, qreal radius,
                     const V2Box::Shadow &shadow, bool covered);
/// Paints a rounded box (fill, and a border of `borderWidth` inside its edge) the way `V2Box`
/// does, from a patch cached per scale, radius, colours and border in device pixels, at whole
/// device pixels: its corners copied, its edges stretched, its middle filled. False (nothing
/// painted) when the painter is rotated or sheared or does not compose over. With `within` (in
/// the pixels of `vaduExposedPixels`, a part of what the paint reaches) it paints there alone.
bool vaduPaintBox(QPainter &painter, const QRectF &box, qreal radius, const QColor &fill,
                  const QColor &border, qreal borderWidth, const QRegion *within = nullptr);
/// The device pixel ratio `painter` paints at: the one a `VaduPaintRatio` took for it while
/// that lasts, else its device's (1 without a device).
[[nodiscard]] qreal vaduDeviceRatio(const QPainter &painter);
/// Takes the device pixel ratio of `painter` once for all that is painted with it while this
/// lasts (the elements of one row): a widget's ratio is asked of its window's screen each time.
/// Scopes nest; UI thread.
class VaduPaintRatio {
public:
    explicit VaduPaintRatio(const QPainter &painter);
    ~VaduPaintRatio();
    VaduPaintRatio(const VaduPaintRatio &) = delete;
    VaduPaintRatio &operator=(const VaduPaintRatio &) = delete;

private:
    friend qreal vaduDeviceRatio(const QPainter &painter);
    const QPainter *m_painter;
    const QPaintDevice *m_device;
    qreal m_ratio;
    const VaduPaintRatio *m_outer;
};
/// Item coordinates to the device's own pixels (the device pixel ratio is in the painter's
/// combined transform), leaving out where the device lies on the surface it is redirected to (a
/// widget inside its window, a grab of part of one): pieces placed in these pixels after
/// `resetTransform()`, which keeps that offset and the ratio, are placed at them divided by the
/// ratio.
[[nodiscard]] QTransform vaduDevicePixels(const QPainter &painter);
/// The part of the device this paint may change (its system clip), in the pixels of
/// `vaduDevicePixels`: nothing outside it shows, so a part of a drawing that lies wholly outside
/// may be left out. None when the paint is not bounded (a picture being made) or the device
/// lies off the painter by more than whole pixels.
[[nodiscard]] std::optional<QRegion> vaduExposedPixels(const QPainter &painter);
/// The device pixels that `box` (item coordinates) covers in full through `pixels` (the item to
/// the pixels of `vaduExposedPixels`): an opaque fill of the box gives each its whole colour.
[[nodiscard]] QRect vaduWholePixels(const QTransform &pixels, const QRectF &box);

/// Paints what `draw` paints within `box` (item coordinates) from a picture kept under `look`
/// (everything the drawing depends on, with the caller's kind) and the painter's scale, hints
/// and place within the device pixel, so many items of one look share one drawing. False
/// (nothing painted) when the painter is rotated or sheared, the device scaled, the painter
/// translucent or not composing over, or the picture larger than 120,000 pixels. At most 512
/// pictures of 4 M pixels in all are kept, then they start afresh. UI thread.
bool vaduPaintKept(QPainter &painter, const QRectF &box, V2PaintKey look,
                   const std::function<void(QPainter &)> &draw);

/// Elements left to right, each after its own space, centred vertically. Elements with `flex`
/// share the free width; the others keep their natural width. Its natural size is the sum of
/// the widths and spaces by the tallest element.
class V2Strip final : public V2Item {
    Q_OBJECT
public:
    explicit V2Strip(QGraphicsItem *parent = nullptr);

    /// Adds an element (reparented) `before` pixels after the previous one; none is skipped.
    void add(V2Item *item, qreal before = 0);
    /// Adds the elements with `gap` pixels between neighbours.
    void addAll(const QList<V2Item *> &items, qreal gap);
    /// Space before the next element.
    void space(qreal width) { m_pending += width; }
    [[nodiscard]] const QList<V2Item *> &items() const { return m_items; }
    void resize(QSizeF size) override;
    bool paintKey(V2PaintKey &) const override { return true; }

private:
    void layout();

    QList<V2Item *> m_items;
    QList<qreal> m_before;
    qreal m_pending = 0;
};

/// Elements top to bottom, each after its own space, at the column's width (`stretch`) or
/// their natural width (at most the column's) aligned left or centred; the block is centred
/// vertically in the box.
class V2Column final : public V2Item {
    Q_OBJECT
public:
    explicit V2Column(QGraphicsItem *parent = nullptr);

    void add(V2Item *item, qreal before = 0);
    bool stretch = true;
    Qt::Alignment alignment = Qt::AlignLeft;
    [[nodiscard]] const QList<V2Item *> &items() const { return m_items; }
    void resize(QSizeF size) override;
    bool paintKey(V2PaintKey &) const override { return true; }

private:
    void layout();

    QList<V2Item *> m_items;
    QList<qreal> m_before;
};

/// A selectable row of a V2 block's line: its content inside `padding`, a 4-pixel bar in
/// `accent` on the left, a bottom divider, an optional right divider, the cursor's fill and
/// 3-pixel frame when `selected`, else an optional 2-pixel `outline`. With `onTap` a tap runs
/// it, the pointer shows a hand and hovering tints the fill.
class V2Row final : public V2Item {
    Q_OBJECT
public:
    struct Config {
        V2Item *child = nullptr;
        bool selected = false;
        bool divider = false;
        std::function<void()> onTap;
        QColor accent = Qt::transparent;
        QColor background = Qt::white;
        /// Drawn over the background while neither selected nor hovered.
        std::optional<V2Box::Gradient> gradient;
        QMarginsF padding;
        std::optional<QColor> outline;
        /// The theme's colours of the cursor's fill, the hover tint and the bottom divider
        /// (the kit's light ones when unset).
        std::optional<QColor> selectedFill;
        std::optional<QColor> hoverFill;
        std::optional<QColor> rule;
        /// Passed alike by every view; they change nothing in the drawing.
        bool dense = false;
        bool animated = true;
    };

    V2Row(Config config, QGraphicsItem *parent = nullptr);

    [[nodiscard]] bool hovered() const { return m_hover; }
    [[nodiscard]] bool selected() const { return m_config.selected; }
    /// What the row was made with.
    [[nodiscard]] const Config &config() const { return m_config; }
    /// The fill as drawn now.
    [[nodiscard]] QColor currentFill() const;
    void tap();
    void resize(QSizeF size) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool paintKey(V2PaintKey &key) const override;

protected:
    void hoverEnterEvent(QGraphicsSceneHoverEvent *event) override;
    void hoverLeaveEvent(QGraphicsSceneHoverEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    Config m_config;
    bool m_hover = false;
};

/// Any graphics item as a V2 element: its box is the item's bounding box moved to (0, 0).
class V2Wrap final : public V2Item {
    Q_OBJECT
public:
    explicit V2Wrap(QGraphicsItem *item, QGraphicsItem *parent = nullptr);
    [[nodiscard]] QGraphicsItem *item() const { return m_item; }
    void resize(QSizeF) override {}
    /// The wrapped item paints, as a child.
    bool paintKey(V2PaintKey &) const override { return true; }

private:
    QGraphicsItem *m_item;
};

/// Blank width between elements of a strip.
[[nodiscard]] V2Item *v2Gap(qreal width);

/// A turning arc (the frame's first load).
class V2Spinner final : public V2Item {
    Q_OBJECT
public:
    V2Spinner(qreal side, QColor color, QGraphicsItem *parent = nullptr);
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QColor m_color;
    int m_step = 0;
};
