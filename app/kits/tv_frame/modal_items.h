#pragma once

#include "core/json.h"
#include "kits/tv_frame/frame.h"
#include "kits/tv_frame/model_renderer.h"
#include "kits/tv_frame/v2_items.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QGraphicsObject>
#include <QImage>
#include <QPointer>
#include <QVariantAnimation>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>
#include <typeinfo>

class KTimer;

/// The answer of a source call, or none when it failed in any way (a missing source included).
template <typename T>
QCoro::Task<std::optional<T>> vaduModalAttempt(std::function<QCoro::Task<T>()> call)
{
    try {
        QCoro::Task<T> task = call();
        T value = co_await std::move(task);
        co_return std::optional<T>(std::move(value));
    } catch (...) {
        co_return std::nullopt;
    }
}

/// The painted pieces of the detail modal. UI thread.

/// A scroll position shared by whichever scrolling body is attached: the offset, the body's
/// maximum extent and an eased move (ease-out, `durationMs` through `KMotion`'s factor).
class VaduScroller final : public QObject {
    Q_OBJECT
public:
    explicit VaduScroller(Qt::Orientation orientation, int durationMs, QObject *parent = nullptr);

    [[nodiscard]] double offset() const { return m_offset; }
    [[nodiscard]] double extent() const { return m_extent; }
    [[nodiscard]] bool attached() const { return !m_body.isNull(); }
    [[nodiscard]] Qt::Orientation orientation() const { return m_orientation; }

    /// Makes `body` the scrolled body; `key` names its content: another key starts at 0.
    void attach(QGraphicsObject *body, const QString &key, double extent);
    /// Jumps (clamped to 0 … extent).
    void jumpTo(double offset);
    /// Moves there over the scroller's duration (clamped); nothing while no body is attached.
    void animateTo(double offset);
    /// The target of a running move, else the offset.
    [[nodiscard]] double target() const;

Q_SIGNALS:
    void moved(double offset);

private:
    Qt::Orientation m_orientation;
    int m_durationMs;
    double m_offset = 0;
    double m_extent = 0;
    QString m_key;
    QPointer<QGraphicsObject> m_body;
    QVariantAnimation *m_animation;
};

/// A rounded box: fill (or a diagonal two-colour gradient), border, optional shadow-free
/// look; taps call `onTap`; hovering shows a pointing hand when tappable.
class VaduModalBox : public QGraphicsObject, public VaduPaintKeyed {
    Q_OBJECT
public:
    VaduModalBox(QRectF rect, QColor fill, qreal radius, QGraphicsItem *parent = nullptr);

    void setBorder(QColor color, qreal width = 1);
    void setGradient(QColor from, QColor to);
    void setOnTap(std::function<void()> onTap);
    void setRect(const QRectF &rect);
    void setTooltipText(const QString &text) { setToolTip(text); }
    [[nodiscard]] const QRectF &rect() const { return m_rect; }
    [[nodiscard]] const QColor &fill() const { return m_fill; }
    /// Calls `onTap` as a tap would.
    void tap();

    [[nodiscard]] QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_rect);
        key.add(m_fill);
        key.add(m_radius);
        key.add(m_border);
        key.add(m_borderWidth);
        key.add(m_gradient.has_value());
        if (m_gradient) {
            key.add(m_gradient->first);
            key.add(m_gradient->second);
        }
        return typeid(*this) == typeid(VaduModalBox);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    QRectF m_rect;
    QColor m_fill;
    qreal m_radius;
    QColor m_border = Qt::transparent;
    qreal m_borderWidth = 0;
    std::optional<std::pair<QColor, QColor>> m_gradient;
    std::function<void()> m_onTap;
};

/// Plain text in a box of `width`: one line, or up to `maxLines` wrapped lines, ellipsis at the
/// end of the last; `align` horizontal alignment; optional letter spacing and upper case done by
/// the caller. The text is never interpreted (no rich text).
class VaduModalText final : public QGraphicsItem, public VaduPaintKeyed {
public:
    VaduModalText(QString text, QFont font, QColor color, qreal width, int maxLines = 1,
                  Qt::Alignment align = Qt::AlignLeft, QGraphicsItem *parent = nullptr);

    void setText(const QString &text);
    [[nodiscard]] const QString &text() const { return m_text; }
    /// The lines as laid out (elided where cut).
    [[nodiscard]] const QStringList &lines() const { return m_lines; }
    [[nodiscard]] qreal height() const { return m_height; }
    /// The width of the widest line.
    [[nodiscard]] qreal usedWidth() const { return m_used; }
    /// The natural one-line width of `text` in `font`.
    [[nodiscard]] static qreal widthOf(const QString &text, const QFont &font);

    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_width, m_height}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_font.key());
        key.add(m_color);
        key.add(m_width);
        key.add(m_lineHeight);
        key.add(int(m_align));
        key.add(m_lines.size());
        for (const QString &line : m_lines)
            key.add(line);
        return true;
    }

private:
    void layout();

    QString m_text;
    QFont m_font;
    QColor m_color;
    qreal m_width;
    int m_maxLines;
    Qt::Alignment m_align;
    QStringList m_lines;
    qreal m_lineHeight = 0;
    qreal m_height = 0;
    qreal m_used = 0;
};

/// One icon of the solid font in a square.
class VaduModalIcon final : public QGraphicsItem, public VaduPaintKeyed {
public:
    VaduModalIcon(VaduIcon icon, qreal side, QColor color, QGraphicsItem *parent = nullptr);
    [[nodiscard]] VaduIcon icon() const { return m_icon; }
    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_side, m_side}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_icon.codepoint);
        key.add(m_side);
        key.add(m_color);
        return true;
    }

private:
    VaduIcon m_icon;
    qreal m_side;
    QColor m_color;
};

/// A turning arc.
class VaduModalSpinner final : public QGraphicsObject {
    Q_OBJECT
public:
    VaduModalSpinner(qreal side, QColor color, QGraphicsItem *parent = nullptr);
    [[nodiscard]] QRectF boundingRect() const override { return {0, 0, m_side, m_side}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    qreal m_side;
    QColor m_color;
    int m_step = 0;
    KTimer *m_timer;
};

/// A clipped vertical (or horizontal) window over its content, scrolled by a `VaduScroller`
/// and by the wheel.
class VaduModalScrollBody final : public QGraphicsObject {
    Q_OBJECT
public:
    VaduModalScrollBody(QSizeF size, VaduScroller *scroller, QGraphicsItem *parent = nullptr);

    /// The item the content goes under.
    [[nodiscard]] QGraphicsItem *content() const { return m_content; }
    /// Attaches to the scroller once the content's length is known.
    void attach(const QString &key, qreal contentLength);

    [[nodiscard]] QRectF boundingRect() const override { return {{0, 0}, m_size}; }
    void paint(QPainter *, const QStyleOptionGraphicsItem *, QWidget *) override {}

protected:
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;

private:
    void follow(double offset);

    QSizeF m_size;
    QPointer<VaduScroller> m_scroller;
    QGraphicsObject *m_content;
};

/// A page image fitted inside its box (whole image, aspect kept) that zooms with the wheel or a
/// pinch from 1 up to 8 times around the pointer and pans by dragging.
class VaduModalZoomImage final : public QGraphicsObject {
    Q_OBJECT
public:
    static constexpr double kMaxZoom = 8;

    VaduModalZoomImage(QImage image, QSizeF size, QGraphicsItem *parent = nullptr);
    void setImage(QImage image);
    void setSize(QSizeF size);
    [[nodiscard]] const QImage &image() const { return m_image; }
    [[nodiscard]] double zoom() const { return m_zoom; }
    /// Zooms by `factor` around `anchor` (item coordinates), between 1 and 8.
    void zoomAt(double factor, QPointF anchor);

    [[nodiscard]] QRectF boundingRect() const override { return {{0, 0}, m_size}; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

protected:
    bool sceneEvent(QEvent *event) override;
    void wheelEvent(QGraphicsSceneWheelEvent *event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    [[nodiscard]] QRectF fitted() const;
    void clampPan();

    QImage m_image;
    QSizeF m_size;
    double m_zoom = 1;
    double m_pinchStart = 1;
    QPointF m_pan;
};

struct VaduChipLook;
/// The kit's toned chip (`VaduChip`) as an item at (0, 0) under `parent`: a pill in the tone's
/// colours with the optional icon, the label (ellipsis within `maxWidth`) and, for a count above
/// 0, a blank and the count in bold.
[[nodiscard]] VaduModalBox *vaduChipItem(const VaduChipLook &look, qreal maxWidth,
                                         QGraphicsItem *parent = nullptr);
