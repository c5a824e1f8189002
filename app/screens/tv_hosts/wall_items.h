#pragma once

#include "kits/tv_presentation/tv_presentation.h"
#include "screens/tv_hosts/dashboard_style.h"

#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <functional>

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

/// A thin bar with rounded ends: a track and up to two segments from the left (shares of the
/// width); the live bars change their shares in place.
class Meter final : public V2Item {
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
        // The segments are clipped to the track's rounded shape.
        QPainterPath clip;
        clip.addRoundedRect(all, r, r);
        painter->setClipPath(clip);
        const qreal w1 = m_size.width() * std::clamp(m_firstShare, 0.0, 1.0);
        const qreal w2 = m_size.width() * std::clamp(m_secondShare, 0.0, 1.0);
        if (w1 > 0) {
            painter->setBrush(m_first);
            painter->drawRect(QRectF(0, 0, w1, m_size.height()));
        }
        if (w2 > 0) {
            painter->setBrush(m_second);
            painter->drawRect(QRectF(w1, 0, w2, m_size.height()));
        }
    }

private:
    QColor m_track;
    QColor m_first;
    QColor m_second;
    double m_firstShare;
    double m_secondShare;
};

} // namespace wall_items
