#include "ui/theme/chip_style.h"

#include "ui/kit/kit_style.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <list>
#include <unordered_set>

KChipStyle KChipStyle::tinted(const QColor &color, qreal groundAlpha) const
{
    KChipStyle style = *this;
    style.tone.fg = color;
    style.tone.bg = color;
    style.tone.bg.setAlphaF(color.alphaF() * groundAlpha);
    style.tone.line = color;
    style.tone.line.setAlphaF(std::min<qreal>(1, color.alphaF() * groundAlpha * 2));
    return style;
}

int KChipStyle::markRoom() const
{
    const int icon = iconSize > 0 ? iconSize + iconGap : 0;
    const int mark = dot.isValid() ? dotSize + dotGap : 0;
    return icon + mark + (endIconSize > 0 ? endIconSize + endIconGap : 0);
}

namespace chip_style {

/// The style's own font, else its families' or the kit's at `weight`, spaced as it says.
QFont fontAt(const KChipStyle &style, QFont::Weight weight)
{
    QFont f = style.ownFont    ? *style.ownFont
              : style.families ? style.familiesFont(weight)
                               : KKitStyle::font(style.fontPx, weight);
    if (style.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return f;
}

} // namespace chip_style

QFont KChipStyle::font() const
{
    return chip_style::fontAt(*this, weight);
}

QFont KChipStyle::leadFont() const
{
    return chip_style::fontAt(*this, leadWeight);
}

int KChipStyle::leadRoom(const QString &text) const
{
    return lead ? KKitStyle::advance(leadFont(), text) + leadGap : 0;
}

QMargins KChipStyle::shownPadding() const
{
    if (!paddingFollowsScale)
        return padding;
    const qreal scale = KKitStyle::textScale();
    return {qRound(padding.left() * scale), qRound(padding.top() * scale),
            qRound(padding.right() * scale), qRound(padding.bottom() * scale)};
}

namespace {

// The padding's sums across and down, as a chip is measured.
QSize paddingRoom(const KChipStyle &style)
{
    const QMargins &m = style.padding;
    if (!style.paddingFollowsScale)
        return {m.left() + m.right(), m.top() + m.bottom()};
    const qreal scale = KKitStyle::textScale();
    return {qRound((m.left() + m.right()) * scale), qRound((m.top() + m.bottom()) * scale)};
}

// The height of `text` broken at its words in a room `room` wide.
int wrappedHeight(const KChipStyle &style, const QString &text, int room)
{
    constexpr int kTallEnough = 100'000;
    return QFontMetrics(style.font())
        .boundingRect(QRect(0, 0, std::max(1, room), kTallEnough), Qt::TextWordWrap, text)
        .height();
}

} // namespace

QSize KChipStyle::sizeFor(const QString &text, const QString &lead) const
{
    const QFont f = sizeFont();
    const int icon = markRoom();
    const int line = roundUp ? int(std::ceil(QFontMetricsF(f).height())) : QFontMetrics(f).height();
    const QSize pad = paddingRoom(*this);
    const int h =
        height > 0 ? height : std::max(std::max(line, iconSize) + pad.height(), minHeight);
    const qreal again = spacingCountedAgain ? letterSpacing * text.size() : 0;
    const int advance = roundUp ? int(std::ceil(QFontMetricsF(f).horizontalAdvance(text) + again))
                                : KKitStyle::advance(f, text);
    const int w = advance + icon + leadRoom(lead) + pad.width() + slack;
    if (wordWrap)
        return {std::max(w, minWidth), heightFor(text, std::max(w, minWidth))};
    return {std::max(w, minWidth), h};
}

QSize KChipStyle::minimumSize() const
{
    const QSize empty = sizeFor(QString());
    const int icon = markRoom();
    const int w =
        KKitStyle::advance(font(), QStringLiteral("…")) + icon + paddingRoom(*this).width();
    return {leastWidth > 0 ? leastWidth : std::max(w, minWidth), empty.height()};
}

QString KChipStyle::shownText(const QString &text, int width, const QString &lead) const
{
    const QMargins pad = shownPadding();
    const int room = width - pad.left() - pad.right() - markRoom() - leadRoom(lead);
    const QFont f = font();
    // A chip measured to its text's rounded advance shows all of it (the eliding measures
    // fractions of a pixel and would cut it).
    if (!elidesByFraction && KKitStyle::advance(f, text) <= room)
        return text;
    return QFontMetrics(f).elidedText(text, elide, std::max(0, room));
}

namespace {

// The chip's ground and border: one rounded rectangle (half a pixel inside for an inset chip,
// its border drawn with it) or the ground's path and its line over it.
void paintGround(QPainter &p, const QRectF &box, qreal radius, const KChipStyle &style)
{
    if (style.inset) {
        // One rounded rectangle half a pixel inside, its border drawn with it.
        const qreal in = style.lineOnEdge        ? 0
                         : style.groundInset > 0 ? style.groundInset
                         : style.insetByLine     ? style.lineWidth / 2
                                                 : 0.5;
        const QRectF ground = box.adjusted(in, in, -in, -in);
        const qreal groundRadius = style.radius >= 0           ? style.radius
                                   : style.insetRoundsByHeight ? box.height() / 2
                                                               : ground.height() / 2;
        if (style.border)
            p.setPen(QPen(style.tone.line, style.lineWidth));
        p.drawRoundedRect(ground, groundRadius, groundRadius);
    } else if (style.border) {
        p.drawPath(KKitStyle::roundedPath(box, radius));
        p.setPen(QPen(style.tone.line, style.lineWidth));
        p.setBrush(Qt::NoBrush);
        p.drawPath(KKitStyle::roundedPath(box, radius));
    } else {
        p.drawRoundedRect(box, radius, radius);
    }
}

// A smoothed ground is filled in two halves, each the same fill clipped at the chip's middle
// row, so each pixel is painted once as before: Qt's raster engine hands a fill of 96 spans or
// more to its thread pool and waits for it there, and a wide pill has about 110 (a half has
// under 60). The clips reach past the chip, so a line or a ground moved by a fraction of a
// pixel keeps its outer edges.
template <typename Paint>
void paintGroundInHalves(QPainter &p, const QRect &rect, const KChipStyle &style, Paint paint)
{
    // Under a clip of the painter's own (a card's rounded edge) the halves' clips would be joined
    // to it, and a path joined to a rectangle is filled otherwise: the ground is filled whole.
    const int half = rect.height() / 2;
    if (half <= 0 || p.hasClipping() || style.lineOnEdge) {
        paint();
        return;
    }
    const int reach = 2 + int(std::ceil(style.lineWidth));
    const QRect around = rect.adjusted(-reach, -reach, reach, reach);
    const int middle = rect.top() + half;
    p.save();
    p.setClipRect(QRect(QPoint(around.left(), around.top()), QPoint(around.right(), middle - 1)),
                  Qt::IntersectClip);
    paint();
    p.restore();
    p.save();
    p.setClipRect(QRect(QPoint(around.left(), middle), around.bottomRight()), Qt::IntersectClip);
    paint();
    p.restore();
}

// `box` is the chip's true box, `rect` its whole pixels (the same, or `box` rounded up from its
// corner): the ground and the text's room take the true box, the marks the whole one.
void paintChip(QPainter &p, const QRect &rect, const QRectF &box, const KChipStyle &style,
               const QString &text, const QIcon &icon, const KChipIconPainter *iconPainter,
               const QString &lead, const QIcon &endIcon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (style.opacity < 1)
        p.setOpacity(p.opacity() * style.opacity);
    const qreal radius = style.radius < 0 ? box.height() / 2 : style.radius;
    p.setPen(Qt::NoPen);
    p.setBrush(style.tone.bg);
    paintGroundInHalves(p, rect, style, [&] { paintGround(p, box, radius, style); });
    QRect inner = rect.marginsRemoved(style.shownPadding());
    const QString shown = style.maxLines > 1 || style.wordWrap
                              ? QString()
                              : style.shownText(text, rect.width(), lead);
    Qt::Alignment align = style.textAtStart ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
    if (style.dot.isValid() && style.dotGlow.isValid()) {
        // The glow fades out from the dot's middle, the dot over it, both to the fraction of a
        // pixel.
        const QPointF middle(inner.left() + style.dotSize / 2.0, box.center().y());
        QColor clear = style.dotGlow;
        clear.setAlpha(0);
        QRadialGradient glow(middle, style.dotGlowRadius);
        glow.setColorAt(0, style.dotGlow);
        glow.setColorAt(1, clear);
        p.setPen(Qt::NoPen);
        p.setBrush(glow);
        p.drawEllipse(middle, style.dotGlowRadius, style.dotGlowRadius);
        p.setPen(style.dotLine.isValid() ? QPen(style.dotLine, style.dotLineWidth)
                                         : QPen(Qt::NoPen));
        p.setBrush(style.dot);
        const qreal half = style.dotSize / 2.0;
        if (style.dotRadius < 0)
            p.drawEllipse(middle, half, half);
        else
            p.drawRoundedRect(QRectF(middle - QPointF(half, half), QSizeF(2 * half, 2 * half)),
                              style.dotRadius, style.dotRadius);
        inner.setLeft(inner.left() + style.dotSize + style.dotGap);
    } else if (style.dot.isValid()) {
        p.setPen(style.dotLine.isValid() ? QPen(style.dotLine, style.dotLineWidth)
                                         : QPen(Qt::NoPen));
        p.setBrush(style.dot);
        const QRect dot(inner.left(), rect.top() + (rect.height() - style.dotSize) / 2,
                        style.dotSize, style.dotSize);
        if (style.dotRadius < 0)
            p.drawEllipse(dot);
        else
            p.drawRoundedRect(QRectF(dot), style.dotRadius, style.dotRadius);
        inner.setLeft(inner.left() + style.dotSize + style.dotGap);
    }
    if (style.endIconSize > 0) {
        const QRectF endRect(inner.right() + 1 - style.endIconSize,
                             rect.top() + (rect.height() - style.endIconSize) / 2.0,
                             style.endIconSize, style.endIconSize);
        KKitStyle::paintIcon(p, endRect, endIcon,
                             style.endIconInk.isValid() ? style.endIconInk : style.tone.fg);
        inner.setRight(inner.right() - style.endIconSize - style.endIconGap);
    }
    // A wrapping chip's icon sits beside its first line, another's in the middle of the chip.
    const bool wraps = style.maxLines > 1 && !style.wordWrap;
    const int lineHeight = wraps ? QFontMetrics(style.font()).height() : 0;
    const int markTop = wraps ? inner.top() : rect.top();
    const int markSpan = wraps ? lineHeight : rect.height();
    if (style.iconSize > 0) {
        const int x = style.iconAtEnd ? inner.right() + 1 - style.iconSize : inner.left();
        if (iconPainter && *iconPainter) {
            const QRectF box = style.iconExact
                                   ? QRectF(x, markTop + (markSpan - style.iconSize) / 2.0,
                                            style.iconSize, style.iconSize)
                                   : QRectF(x, markTop + (markSpan - style.iconSize) / 2,
                                            style.iconSize, style.iconSize);
            (*iconPainter)(p, box, style.iconInk.isValid() ? style.iconInk : style.tone.fg);
        } else if (!icon.isNull() && style.iconExact) {
            const QRectF iconRect(x, markTop + (markSpan - style.iconSize) / 2.0, style.iconSize,
                                  style.iconSize);
            KKitStyle::paintIcon(p, iconRect, icon,
                                 style.iconInk.isValid() ? style.iconInk : style.tone.fg);
        } else if (!icon.isNull()) {
            const QRect iconRect(x, markTop + (markSpan - style.iconSize) / 2, style.iconSize,
                                 style.iconSize);
            icon.paint(&p, iconRect);
        }
        if (style.iconAtEnd)
            inner.setRight(inner.right() - style.iconSize - style.iconGap);
        else
            inner.setLeft(inner.left() + style.iconSize + style.iconGap);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    }
    if (style.wordWrap) {
        // The block of lines in the middle of the chip's height.
        p.setFont(style.font());
        p.setPen(style.tone.fg);
        const int clip = style.textOverPadding ? int(Qt::TextDontClip) : 0;
        const int tall = wrappedHeight(style, text, inner.width());
        p.drawText(
            QRect(inner.left(), rect.top() + (rect.height() - tall) / 2, inner.width(), tall),
            int(align) | Qt::TextWordWrap | clip, text);
        p.restore();
        return;
    }
    if (wraps) {
        // Line under line from the top of the room, as the text breaks.
        p.setFont(style.font());
        p.setPen(style.tone.fg);
        const int clip = style.textOverPadding ? int(Qt::TextDontClip) : 0;
        const int room = std::max(1, inner.width());
        int y = inner.top();
        for (const QString &line : style.shownLines(text, rect.width())) {
            p.drawText(QRect(inner.left(), y, room, lineHeight), int(align) | clip, line);
            y += lineHeight;
        }
        p.restore();
        return;
    }
    if (style.lead) {
        // The lead whole, in a box of its advance; the text after its gap.
        const QFont leadFont = style.leadFont();
        const int advance = KKitStyle::advance(leadFont, lead);
        p.setFont(leadFont);
        p.setPen(style.leadInk.isValid() ? style.leadInk : style.tone.fg);
        p.drawText(QRect(inner.left(), inner.top(), advance + style.leadSlack, inner.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, lead);
        inner.setLeft(inner.left() + advance + style.leadGap);
        align = Qt::AlignLeft | Qt::AlignVCenter;
    }
    p.setFont(style.font());
    p.setPen(style.tone.fg);
    if (style.textOnFontLine) {
        // At a point on the font's own line: at the start of the room or in its middle.
        const QFontMetricsF metrics(style.font());
        const qreal x = (align & Qt::AlignLeft)
                            ? qreal(inner.left())
                            : inner.left() + (inner.width() - metrics.horizontalAdvance(shown)) / 2;
        const qreal baseline = box.top() + (box.height() - metrics.height()) / 2 + metrics.ascent();
        p.drawText(QPointF(x, baseline), shown);
        p.restore();
        return;
    }
    const int clip = style.textOverPadding ? int(Qt::TextDontClip) : 0;
    // The room ends where the true box ends (a fraction short of the whole pixels).
    const QRectF room =
        QRectF(inner)
            .translated(box.topLeft() - QPointF(rect.topLeft()))
            .adjusted(0, 0, box.width() - rect.width(), box.height() - rect.height());
    p.drawText(room, int(align) | Qt::TextSingleLine | clip, shown);
    p.restore();
}

// The room the marks before the text take (the dot, an icon before it).
int roomBeforeText(const KChipStyle &style)
{
    const int icon = style.iconSize > 0 && !style.iconAtEnd ? style.iconSize + style.iconGap : 0;
    return icon + (style.dot.isValid() ? style.dotSize + style.dotGap : 0);
}

// The figure after the text, at the fraction of a pixel after its advance, whole while the chip
// has the width the figure's shape asks, then cut, and left out under 5 pixels of room.
void paintTail(QPainter &p, const QRect &rect, const KChipStyle &style, const QString &text,
               const QString &tail)
{
    if (style.tailPx <= 0 || tail.isEmpty())
        return;
    const QMargins pad = style.shownPadding();
    const qreal x = rect.left() + pad.left() + roomBeforeText(style) +
                    QFontMetricsF(style.font()).horizontalAdvance(text) + style.tailGap;
    const qreal room = rect.left() + rect.width() - x - pad.right();
    if (room <= 4)
        return;
    const QFont font = style.tailFont();
    const QFontMetricsF metrics(font);
    const bool fits = rect.width() >= style.sizeWithTail(text, tail).width();
    p.save();
    if (style.opacity < 1)
        p.setOpacity(p.opacity() * style.opacity);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(font);
    p.setPen(style.tailInk.isValid() ? style.tailInk : style.tone.fg);
    const qreal baseline = rect.top() + (rect.height() - metrics.height()) / 2 + metrics.ascent();
    p.drawText(QPointF(x, baseline), fits ? tail : metrics.elidedText(tail, Qt::ElideRight, room));
    p.restore();
}

} // namespace

void kPaintChipWithTail(QPainter &p, const QRect &rect, const KChipStyle &style,
                        const QString &text, const QString &tail)
{
    paintChip(p, rect, QRectF(rect), style, text, QIcon(), nullptr, QString(), QIcon());
    paintTail(p, rect, style, text, tail);
}

QFont KChipStyle::tailFont() const
{
    if (!families)
        return KKitStyle::font(tailPx, tailWeight);
    QFont f;
    f.setFamilies(*families);
    f.setPixelSize(std::max(1, int(std::lround(tailPx))));
    f.setWeight(tailWeight);
    return f;
}

QString KChipStyle::digitShape(QString text)
{
    for (QChar &c : text) {
        if (c.isDigit())
            c = u'0';
    }
    return text;
}

QSize KChipStyle::sizeWithTail(const QString &text, const QString &tail) const
{
    if (tailPx <= 0)
        return sizeFor(text);
    const QFont f = sizeFont();
    const QFont t = tailFont();
    const QMargins pad = shownPadding();
    const qreal line = std::max(QFontMetricsF(f).height(), QFontMetricsF(t).height());
    const int h =
        height > 0 ? height
                   : std::max(std::max(int(std::ceil(line)), iconSize) + pad.top() + pad.bottom(),
                              minHeight);
    // Summed in fractions and rounded up once: the text's and the figure's fractions share a
    // pixel.
    double w = pad.left() + markRoom() + QFontMetricsF(f).horizontalAdvance(text);
    if (!tail.isEmpty())
        w += tailGap + QFontMetricsF(t).horizontalAdvance(digitShape(tail));
    w += pad.right();
    return {std::max(int(std::ceil(w)) + slack, minWidth), h};
}

void kPaintChip(QPainter &p, const QRect &rect, const KChipStyle &style, const QString &text,
                const QIcon &icon, const QString &lead, const QIcon &endIcon)
{
    paintChip(p, rect, QRectF(rect), style, text, icon, nullptr, lead, endIcon);
}

void kPaintChip(QPainter &p, const QRect &rect, const KChipStyle &style, const QString &text,
                const KChipIconPainter &icon, const QString &lead, const QIcon &endIcon)
{
    paintChip(p, rect, QRectF(rect), style, text, QIcon(), &icon, lead, endIcon);
}

KChipLabel::KChipLabel(QString text, KChipStyle style, QIcon icon, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_style(style), m_icon(std::move(icon))
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setAccessibleName(m_text);
    KKitStyle::followTextScale(this);
}

void KChipLabel::setText(QString text)
{
    m_text = std::move(text);
    updateName();
    updateGeometry();
    update();
}

void KChipLabel::setStyle(KChipStyle style)
{
    if (style.cachedFace && style == m_style)
        return;
    // A chip whose look changes every second (a blinking mark) keeps its layout.
    const QSize hint = sizeHint();
    const QSize least = minimumSizeHint();
    m_style = style;
    if (sizeHint() != hint || minimumSizeHint() != least)
        updateGeometry();
    update();
}

void KChipLabel::setTailText(QString tail)
{
    if (tail == m_tail)
        return;
    // The chip keeps the width of the figure's shape: it changes only with the shape.
    const bool reshaped = KChipStyle::digitShape(tail) != KChipStyle::digitShape(m_tail);
    m_tail = std::move(tail);
    updateName();
    if (reshaped)
        updateGeometry();
    update();
}

void KChipLabel::updateName()
{
    if (m_style.tailPx > 0)
        setAccessibleName(m_text + QStringLiteral(" · ") + m_tail);
    else
        setAccessibleName(m_text);
}

void KChipLabel::setLeadText(QString lead)
{
    m_lead = std::move(lead);
    setAccessibleName(m_style.lead ? m_lead + QLatin1Char(' ') + m_text : m_text);
    updateGeometry();
    update();
}

QString KChipLabel::shownText() const
{
    return m_style.shownText(m_text, width(), m_lead);
}

QSize KChipLabel::sizeHint() const
{
    if (m_style.tailPx > 0)
        return m_style.sizeWithTail(m_text, m_tail);
    return m_style.sizeFor(m_text, m_lead);
}

QSize KChipLabel::minimumSizeHint() const
{
    // A chip with a figure goes down to its size without it.
    if (m_style.tailPx > 0)
        return {m_style.sizeWithTail(m_text, QString()).width(), sizeHint().height()};
    // A text shorter than an ellipsis is never cut.
    const QSize least = m_style.minimumSize();
    return {std::min(least.width(), sizeHint().width()), least.height()};
}

void KChipLabel::setIcon(QIcon icon)
{
    m_icon = std::move(icon);
    m_faces.clear();
    update();
}

void KChipLabel::setIconPainter(KChipIconPainter painter)
{
    m_iconPainter = std::move(painter);
    m_faces.clear();
    update();
}

void KChipLabel::paintBody(QPainter &p) const
{
    if (m_iconPainter)
        kPaintChip(p, rect(), m_style, m_text, m_iconPainter, m_lead);
    else
        kPaintChip(p, rect(), m_style, m_text, m_icon, m_lead);
}

const QPixmap &KChipLabel::face()
{
    const qreal dpr = devicePixelRatioF();
    for (const Face &kept : m_faces) {
        if (kept.size == size() && kept.dpr == dpr && kept.text == m_text && kept.lead == m_lead &&
            kept.style == m_style)
            return kept.pixmap;
    }
    // A few looks (a blinking mark's two, a state's colours); a long run of others starts over.
    if (m_faces.size() > 8)
        m_faces.clear();
    QPixmap pixmap(size() * dpr);
    pixmap.setDevicePixelRatio(dpr);
    pixmap.fill(Qt::transparent);
    {
        QPainter q(&pixmap);
        q.setRenderHint(QPainter::Antialiasing);
        q.setRenderHint(QPainter::TextAntialiasing);
        paintBody(q);
    }
    m_faces.push_back(Face{m_style, m_text, m_lead, size(), dpr, std::move(pixmap)});
    return m_faces.back().pixmap;
}

void KChipLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_style.cachedFace)
        p.drawPixmap(0, 0, face());
    else
        paintBody(p);
    paintTail(p, rect(), m_style, m_text, m_tail);
}

QStringList KChipStyle::shownLines(const QString &text, int width) const
{
    if (maxLines <= 1)
        return {shownText(text, width)};
    const QMargins pad = shownPadding();
    const int room = std::max(1, width - pad.left() - pad.right() - markRoom());
    const QFont f = font();
    QStringList lines;
    QString rest = text;
    while (lines.size() + 1 < maxLines) {
        if (KKitStyle::advance(f, rest) <= room) {
            lines.append(rest);
            return lines;
        }
        QTextLayout layout(rest, f);
        layout.beginLayout();
        QTextLine first = layout.createLine();
        first.setLineWidth(room);
        layout.endLayout();
        const int cut = first.textLength();
        if (cut >= rest.size()) {
            lines.append(rest);
            return lines;
        }
        lines.append(rest.left(cut).trimmed());
        rest = rest.mid(cut).trimmed();
    }
    lines.append(QFontMetrics(f).elidedText(rest, elide, room));
    return lines;
}

QSize KChipStyle::sizeWithin(const QString &text, int maxWidth) const
{
    if (maxLines <= 1) {
        const QSize whole = sizeFor(text);
        return {std::min(whole.width(), maxWidth), whole.height()};
    }
    const QFont f = font();
    const QSize pad = paddingRoom(*this);
    const int marks = markRoom();
    const QStringList lines = shownLines(text, maxWidth);
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, KKitStyle::advance(f, line));
    const int tall = int(lines.size()) * QFontMetrics(f).height();
    const int h =
        height > 0 ? height : std::max(std::max(tall, iconSize) + pad.height(), minHeight);
    const int w = std::min(maxWidth, textWidth + marks + pad.width() + slack);
    return {std::max(w, minWidth), h};
}

QFont KChipStyle::sizeFont() const
{
    return sizedInWeight && !ownFont ? KKitStyle::font(fontPx, sizeWeight) : font();
}

KChipStyle KChipStyle::withFamilies(const QStringList &list) const
{
    // A style is a value copied freely: it points at one kept copy of each list.
    static std::list<QStringList> kept;
    auto found = std::find(kept.begin(), kept.end(), list);
    if (found == kept.end())
        found = kept.insert(kept.end(), list);
    KChipStyle style = *this;
    style.families = &*found;
    return style;
}

namespace {

// Fonts equal in what they ask and in which of those they set, so a kept copy paints as the
// caller's font would, whatever the painter's own font fills in.
struct KeptFontHash {
    size_t operator()(const QFont &font) const { return qHash(font) ^ font.resolveMask(); }
};
struct KeptFontEqual {
    bool operator()(const QFont &a, const QFont &b) const
    {
        return a == b && a.resolveMask() == b.resolveMask();
    }
};

} // namespace

KChipStyle KChipStyle::withOwnFont(const QFont &font) const
{
    // A style is a value copied freely, beyond the paint it was made for: it points at one kept
    // copy of each font (a set's elements stay where they are as it grows).
    static QBasicMutex guard;
    static std::unordered_set<QFont, KeptFontHash, KeptFontEqual> kept;
    const QMutexLocker lock(&guard);
    KChipStyle style = *this;
    style.ownFont = &*kept.insert(font).first;
    return style;
}

QFont KChipStyle::familiesFont(QFont::Weight w) const
{
    QFont f;
    f.setFamilies(families ? *families : QStringList());
    f.setPixelSize(std::max(1, int(std::lround(fontPx))));
    f.setWeight(w);
    return f;
}

void kPaintChip(QPainter &p, const QRectF &box, const KChipStyle &style, const QString &text,
                const QIcon &icon, const QString &lead)
{
    // Painted at the whole corner moved by the corner's fractions; the size stays true, its
    // whole pixels rounded up.
    const QPoint corner(int(std::floor(box.left())), int(std::floor(box.top())));
    const QRect whole(corner, QSize(int(std::ceil(box.width())), int(std::ceil(box.height()))));
    if (style.lineOnEdge) {
        // The ground and the text in the exact box, as a tag over a drawing is placed.
        paintChip(p, whole, box, style, text, QIcon(), nullptr, lead, QIcon());
        return;
    }
    p.save();
    p.translate(box.topLeft() - QPointF(corner));
    paintChip(p, whole, QRectF(QPointF(corner), box.size()), style, text, QIcon(), nullptr, lead,
              QIcon());
    p.restore();
    if (style.iconSize <= 0 || icon.isNull() || style.iconAtEnd)
        return;
    p.save();
    if (style.opacity < 1)
        p.setOpacity(p.opacity() * style.opacity);
    const qreal left = box.left() + style.shownPadding().left() +
                       (style.dot.isValid() ? style.dotSize + style.dotGap : 0);
    const qreal top = box.top() + (box.height() - style.iconSize) / 2.0;
    if (style.iconExact)
        KKitStyle::paintIcon(p, QRectF(left, top, style.iconSize, style.iconSize), icon,
                             style.iconInk.isValid() ? style.iconInk : style.tone.fg);
    else
        icon.paint(&p, QRect(int(left), int(top), style.iconSize, style.iconSize));
    p.restore();
}

QSizeF KChipStyle::exactSizeFor(const QString &text) const
{
    const QFontMetricsF metrics(font());
    return {exactPadding.left() + exactPadding.right() + exactIcon + exactGap +
                metrics.horizontalAdvance(text),
            std::max(exactIcon, metrics.height()) + (exactPadding.top() + exactPadding.bottom())};
}

void kPaintChip(QPainter &p, const QRectF &box, const KChipStyle &style, const QString &text,
                const KChipIconPainter &icon)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (style.opacity < 1)
        p.setOpacity(p.opacity() * style.opacity);
    p.setPen(Qt::NoPen);
    p.setBrush(style.tone.bg);
    paintGround(p, box, style.radius < 0 ? box.height() / 2 : style.radius, style);
    const QRectF iconBox(box.left() + style.exactPadding.left(),
                         box.top() + (box.height() - style.exactIcon) / 2, style.exactIcon,
                         style.exactIcon);
    if (icon && style.exactIcon > 0)
        icon(p, iconBox, style.iconInk.isValid() ? style.iconInk : style.tone.fg);
    if (!text.isEmpty()) {
        const QFont font = style.font();
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setFont(font);
        p.setPen(style.tone.fg);
        const qreal advance = QFontMetricsF(font).horizontalAdvance(text);
        p.drawText(QRectF(iconBox.right() + style.exactGap, box.top(), advance + style.slack,
                          box.height()),
                   Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    }
    p.restore();
}

int KChipStyle::heightFor(const QString &text, int width) const
{
    if (height > 0)
        return height;
    if (!wordWrap)
        return maxLines > 1 ? sizeWithin(text, width).height() : sizeFor(text).height();
    const QSize pad = paddingRoom(*this);
    const int tall = wrappedHeight(*this, text, width - pad.width() - markRoom());
    return std::max(std::max(tall, iconSize) + pad.height(), minHeight);
}
