/*
 * Draws a key-figure tile whose variant follows from which optional is filled: `m_head` (child
 * views in a Qt layout), `m_stack` (lines painted by hand) or neither (icon, label and figure
 * painted by hand). Size answers and painting test `m_head` first, then `m_stack`, and otherwise
 * treat the tile as the icon variant. A stack with a `now` callback is asked again through
 * shownStack() whenever a size hint or a paint needs it, and its answer is not stored. Setters
 * store the new state and then ask Qt for a relayout, a repaint or both. A small grid class places
 * tiles two to a row.
 */
#include "ui/kit/kpi.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QBoxLayout>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {

// These three serve the icon tile only. One further pixel per side is added wherever `kKpiPad` is
// used, so the content starts 11 pixels inside the card.
constexpr int kKpiPad = 10;
constexpr int kBox = 36;
constexpr qreal kValuePx = 20;

QFont kpiLabelFont()
{
    return KKitStyle::font(kit_type::kKpiLabelFontPx, QFont::Medium);
}
QFont valueFont()
{
    return KKitStyle::font(kValuePx, QFont::Bold);
}

} // namespace

KKpiTile::KKpiTile(QIcon icon, QString label, QString value, QColor color,
                   std::optional<QColor> valueColor, bool tappable, QWidget *parent)
    : KTappable(parent), m_icon(std::move(icon)), m_label(std::move(label)),
      m_value(std::move(value)), m_color(color), m_valueColor(valueColor.value_or(KTheme::kInk))
{
    setTappable(tappable);
    setAccessibleName(m_label);
    // Ignored lets a layout give the tile any width, since the label is cut and the figure
    // shrinks; the widths from sizeHint() and minimumSizeHint() then carry no weight there.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    KKitStyle::followTextScale(this);
}

KKpiTile::KKpiTile(KKpiStack stack, QWidget *parent) : KTappable(parent), m_stack(std::move(stack))
{
    applyStack();
}

KKpiTile::KKpiTile(const KKpiHead &head, QWidget *parent) : KTappable(parent), m_head(head)
{
    setTappable(false);
    setObjectName(head.key);
    setAccessibleName(head.label);
    // Sized by its views, as a plain widget is (a button's policy would fix its height).
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Keeps value() and the figure's label in step until the first setValue().
    m_value = QStringLiteral("–");
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(head.margins);
    column->setSpacing(head.spacing);
    auto *top = new QHBoxLayout;
    top->setSpacing(head.headGap);
    top->addWidget(new KIconView(KIcons::named(head.icon, head.ink), head.iconPx, head.ink, this));
    auto *caption = new KKitLabel(head.label, head.labelPx, head.labelWeight, head.ink, this);
    caption->setWordWrap(true);
    // The stretch gives the caption all the width right of the icon, which is the room it wraps
    // in.
    top->addWidget(caption, 1);
    column->addLayout(top);
    // Kept as a member because setValue() must pass new text on to it; in the other variants it
    // stays null and the figure, if shown, is painted.
    m_valueLabel = new KKitLabel(m_value, head.valuePx, head.valueWeight, head.valueColor, this);
    m_valueLabel->setObjectName(head.key + QStringLiteral("-value"));
    column->addWidget(m_valueLabel);
}

// Replaces the stack whole, including a width set earlier by setStackWidth(). The size hints
// depend on the stack, so the layout is told as well as the painter.
void KKpiTile::setStack(KKpiStack stack)
{
    m_stack = std::move(stack);
    applyStack();
    updateGeometry();
    update();
}

// Needs `m_stack` filled, as it is read unchecked. It takes the tap state, accessible name and
// size policy from the stack as given, so a `now` answer has no influence on these three.
void KKpiTile::applyStack()
{
    setTappable(m_stack->tappable);
    QStringList texts;
    for (const KKpiLine &line : m_stack->lines)
        texts.append(line.text);
    setAccessibleName(m_stack->accessibleName.isEmpty() ? texts.join(QLatin1Char(' '))
                                                        : m_stack->accessibleName);
    // Works on a copy, so the stored stack keeps its policy. The height-for-width flag follows
    // `aspect` alone, whatever the given policy said.
    QSizePolicy policy = m_stack->policy;
    policy.setHeightForWidth(m_stack->aspect > 0);
    setSizePolicy(policy);
}

// Does nothing without a stack, and skips the relayout when the width is unchanged. With an
// `aspect` the preferred height follows: a width of 200 at aspect 2 makes sizeHint() answer 200 by
// 100.
void KKpiTile::setStackWidth(int width)
{
    if (!m_stack || m_stack->size.width() == width)
        return;
    m_stack->size.setWidth(width);
    updateGeometry();
}

// Returns the full text as given, before any cutting or wrapping; a negative index or one past the
// end gives an empty string.
QString KKpiTile::lineText(qsizetype index) const
{
    if (!m_stack || index < 0 || index >= m_stack->lines.size())
        return {};
    return m_stack->lines[index].text;
}

bool KKpiTile::hasHeightForWidth() const
{
    if (m_head)
        return KTappable::hasHeightForWidth();
    return m_stack && m_stack->aspect > 0;
}

// The hasHeightForWidth() test guarantees both a stack and an `aspect` above 0, so the division is
// defined. Halves round away from zero: width 161 at aspect 2 is 80.5, answered as 81.
int KKpiTile::heightForWidth(int width) const
{
    if (m_head || !hasHeightForWidth())
        return KTappable::heightForWidth(width);
    return int(std::lround(width / m_stack->aspect));
}

// The icon tile's size does not depend on its figure, so a repaint is enough. A stacked tile
// stores the value but does not draw it; its figures are the texts of its lines.
void KKpiTile::setValue(const QString &value)
{
    m_value = value;
    if (m_valueLabel)
        m_valueLabel->setText(value);
    update();
}

// Negative widths count as 0. Only the icon tile reads this member; a stack carries its own
// `stripe`.
void KKpiTile::setStripe(int width)
{
    m_stripe = qMax(0, width);
    update();
}

// Without a stack this is a default-constructed one, not an error. `now` receives the stored stack
// each time, so its answers do not build on one another.
KKpiStack KKpiTile::shownStack() const
{
    if (!m_stack)
        return {};
    return m_stack->now ? m_stack->now(*m_stack, *this) : *m_stack;
}

QSize KKpiTile::sizeHint() const
{
    if (m_head)
        return KTappable::sizeHint();
    // The size in a `now` answer is taken as it is, and `aspect` is not applied to it.
    if (m_stack && m_stack->now) {
        const KKpiStack stack = shownStack();
        return stack.size;
    }
    if (m_stack)
        return {m_stack->size.width(), hasHeightForWidth() ? heightForWidth(m_stack->size.width())
                                                           : m_stack->size.height()};
    const QMargins m = KKitStyle::shadowPad();
    const int texts = QFontMetrics(kpiLabelFont()).height() + QFontMetrics(valueFont()).height();
    // The taller of icon box and text block decides. With texts 40 pixels high in total, that is
    // 40 + 20 + 2 = 62, plus the shadow margins.
    const int inner = qMax(kBox, texts) + 2 * kKpiPad + 2;
    return {160, inner + m.top() + m.bottom()};
}

QSize KKpiTile::minimumSizeHint() const
{
    if (m_head)
        return KTappable::minimumSizeHint();
    if (m_stack && m_stack->now) {
        const KKpiStack stack = shownStack();
        // Only the width may shrink below the preferred size; the height stays that of `size`, so
        // a layout does not squeeze the lines together.
        return {stack.minimum.width(), stack.size.height()};
    }
    if (m_stack)
        return {m_stack->minimum.width(), hasHeightForWidth()
                                              ? heightForWidth(m_stack->minimum.width())
                                              : m_stack->size.height()};
    return {80, sizeHint().height()};
}

// The icon tile's rectangle includes room for the card's shadow. Painting and tapShape() both go
// through here, so the drawn card and the tap area coincide.
QRectF KKpiTile::cardRect() const
{
    return QRectF(rect().marginsRemoved(KKitStyle::shadowPad()));
}

QPainterPath KKpiTile::tapShape() const
{
    // A stack fills the whole tile, so its shape comes from rect() without shadow margins, and its
    // radius may change with `now`. The icon tile's shape also clips its stripe in paintEvent().
    if (m_stack) {
        const qreal radius = m_stack->now ? shownStack().radius : m_stack->radius;
        return radius > 0 ? KKitStyle::roundedPath(QRectF(rect()), radius) : KTappable::tapShape();
    }
    return KKitStyle::roundedPath(cardRect(), 12);
}

namespace {

// A pixel-sized font shrunk, not below `minPx`, until `text` fits `room`.
QFont fittedFont(QFont font, const QString &text, int room, int minPx)
{
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    // A font sized in points reports a pixel size of -1 and is left alone. The size is scaled
    // once, in proportion: 20 px with a text 150 wide in a room of 100 gives 20 * 100 / 150 = 13.
    if (natural > room && font.pixelSize() > 0)
        font.setPixelSize(std::max(minPx, font.pixelSize() * room / natural));
    return font;
}

// `text` in at most `maxLines` lines of `width`: each but the last breaks after the most
// characters that fit, back at the last space among them; the last is cut with "…".
QStringList linesBrokenAtSpaces(const QString &text, const QFont &font, int width, int maxLines)
{
    const QFontMetrics fm(font);
    QStringList lines;
    QString rest = text;
    for (int line = 0; line < maxLines && !rest.isEmpty(); ++line) {
        if (line == maxLines - 1) {
            lines.append(fm.elidedText(rest, Qt::ElideRight, width));
            break;
        }
        int cut = int(rest.size());
        // Stops at one character even if that is too wide, so `rest` shrinks on each pass.
        while (cut > 1 && fm.horizontalAdvance(rest.left(cut)) > width)
            --cut;
        const int space = int(rest.left(cut).lastIndexOf(QLatin1Char(' ')));
        // Steps back to a space only when text is left over. If "Total op" is what fits of "Total
        // open orders", the last space is at 5, so the line is "Total" and the trimmed rest "open
        // orders". A space at position 0 does not count, as it would give an empty line.
        if (cut < rest.size() && space > 0)
            cut = space;
        lines.append(rest.left(cut));
        rest = rest.mid(cut).trimmed();
    }
    return lines;
}

// `text` with its digits in cells of the widest digit's width, centred in `rect`'s height
// (and in its width with Qt::AlignHCenter).
void drawFigures(QPainter &p, const QRect &rect, const QString &text, Qt::Alignment align)
{
    const QFontMetrics fm(p.font());
    int cell = 0;
    for (QChar c = u'0'; c <= u'9'; c = QChar(c.unicode() + 1))
        cell = std::max(cell, fm.horizontalAdvance(c));
    const auto advance = [&](QChar c) { return c.isDigit() ? cell : fm.horizontalAdvance(c); };
    int width = 0;
    for (QChar c : text)
        width += advance(c);
    int x = align & Qt::AlignHCenter ? rect.left() + (rect.width() - width) / 2 : rect.left();
    // Centres the font's height, then steps down to the baseline: a 20-pixel rectangle with a font
    // 16 high and an ascent of 12 puts it at 2 + 12 = 14.
    const int baseline = rect.top() + (rect.height() - fm.height()) / 2 + fm.ascent();
    for (QChar c : text) {
        const int w = advance(c);
        // Centres the character in its cell: a digit 6 wide in a cell of 8 starts 1 pixel in.
        // Other characters have a cell of their own width, so their offset is 0.
        p.drawText(x + (w - fm.horizontalAdvance(c)) / 2, baseline, QString(c));
        x += w;
    }
}

} // namespace

void KKpiTile::paintStack(QPainter &p) const
{
    // `now` is asked once for everything drawn from `stack` here, so the parts agree with each
    // other. The answer needs a local that outlives the reference below; a stack without `now` is
    // read in place, uncopied.
    const KKpiStack shown = m_stack->now ? shownStack() : KKpiStack{};
    const KKpiStack &stack = m_stack->now ? shown : *m_stack;
    p.setRenderHint(QPainter::Antialiasing);
    // This layout draws its own card, so it branches off before the ground is painted. In each
    // branch the feedback comes last, over the finished content.
    if (stack.onBaselines) {
        paintOnBaselines(p, stack);
        paintFeedback(p);
        return;
    }
    // A pen is centred on the path it strokes, so the card is pulled in by half the line width to
    // keep the whole line inside the tile.
    const qreal half = stack.lineWidth / 2;
    const QRectF body =
        stack.line.isValid() ? QRectF(rect()).adjusted(half, half, -half, -half) : QRectF(rect());
    if (stack.line.isValid()) {
        p.setPen(QPen(stack.line, stack.lineWidth));
        p.setBrush(stack.ground);
        p.drawRoundedRect(body, stack.radius, stack.radius);
    } else if (stack.radius > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(stack.ground);
        p.drawRoundedRect(QRectF(rect()), stack.radius, stack.radius);
    } else {
        p.fillRect(rect(), stack.ground);
    }
    if (stack.stripe > 0) {
        // Draws the complete rounded card in the stripe's colour but clips it to the leftmost
        // pixels, so the stripe follows the rounded corners.
        p.save();
        p.setClipRect(QRectF(0, 0, stack.stripe, height()));
        p.setPen(Qt::NoPen);
        p.setBrush(stack.stripeColor);
        p.drawRoundedRect(body, stack.radius, stack.radius);
        p.restore();
    }
    if (!stack.marker.isEmpty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(stack.markerColor);
        p.drawRoundedRect(QRectF(QPointF(stack.pad, stack.pad), QSizeF(stack.marker)),
                          stack.markerRadius, stack.markerRadius);
    }
    int left = stack.pad;
    int badgeTop = 0;
    if (stack.badge) {
        const KKpiBadge &badge = *stack.badge;
        // In a tile 41 high, a badge of 36 starts at 2 on whole pixels and at 2.5 otherwise.
        const qreal top =
            badge.wholePixels ? qreal((height() - badge.size) / 2) : (height() - badge.size) / 2.0;
        const QRectF box(badge.left, top, badge.size, badge.size);
        if (badge.line.isValid()) {
            p.setPen(QPen(badge.line, 1));
            p.setBrush(badge.fill);
            p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), badge.radius, badge.radius);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(badge.fill);
            p.drawRoundedRect(box, badge.radius, badge.radius);
        }
        const QRectF glyph =
            box.adjusted(badge.iconInset, badge.iconInset, -badge.iconInset, -badge.iconInset);
        if (badge.iconColor.isValid())
            KKitStyle::paintIcon(p, glyph, badge.icon, badge.iconColor);
        else
            badge.icon.paint(&p, glyph.toRect());
        // With the badge's defaults the texts start at 12 + 36 + 10 = 58.
        left = int(box.right()) + badge.gap;
        badgeTop = int(top);
    }
    if (stack.trailing) {
        paintBesideTrailing(p, stack, left);
        paintFeedback(p);
        return;
    }
    // At width 200 with the default pad and badge this is 200 - 58 - 12 = 130, without a badge 200
    // - 24 = 176. `minInner` counts only beside a badge, and can carry the texts past the right
    // pad.
    const int inner = stack.badge ? std::max(stack.minInner, width() - left - stack.pad)
                                  : width() - 2 * stack.pad;
    const auto heightOf = [](const KKpiLine &line) {
        return line.height > 0 ? line.height : QFontMetrics(line.font).height();
    };
    const qsizetype count = stack.lines.size();
    const auto sharesNext = [&stack, count](qsizetype i) {
        return i + 1 < count && stack.lines[i + 1].beside;
    };
    // Each line's room on its row (from the left of the texts, and wide), then its shown texts:
    // one, or its wrapped lines.
    QList<QPair<int, int>> room(count, {0, inner});
    for (qsizetype i = 1; i < count; ++i) {
        if (!stack.lines[i].beside)
            continue;
        const KKpiLine &first = stack.lines[i - 1];
        const KKpiLine &second = stack.lines[i];
        const int own = QFontMetrics(second.font).horizontalAdvance(second.text) + 2;
        // With 150 pixels of row and a second line needing 60, the first may take up to 90; if it
        // needs 72, the second gets 78. If the second needs 140, the first is still allowed a
        // third, 50, leaving 100.
        const int firstWidth =
            std::max(0, std::min(QFontMetrics(first.font).horizontalAdvance(first.text) + 2,
                                 std::max(inner / 3, inner - own)));
        room[i - 1] = {0, firstWidth};
        room[i] = {firstWidth, inner - firstWidth};
    }
    QList<QStringList> texts;
    for (qsizetype i = 0; i < count; ++i) {
        const KKpiLine &line = stack.lines[i];
        // Sharing a row overrides wrapping, `whole` and `figures` in the choices below: both lines
        // of a pair are cut to one line in their own room.
        const bool paired = line.beside || sharesNext(i);
        const int width = room[i].second;
        if (line.maxLines > 1 && !paired && line.breakAtSpaces)
            texts.append(linesBrokenAtSpaces(line.text, line.font, width, line.maxLines));
        else if (line.maxLines > 1 && !paired)
            texts.append(KRecordRowPaint::elidedLines(line.text, line.font, width, line.maxLines));
        else if ((line.whole || line.figures) && !paired)
            texts.append({line.text});
        else
            texts.append({QFontMetrics(line.font).elidedText(line.text, Qt::ElideRight, width)});
    }
    int y = stack.badge && stack.badgeTop ? badgeTop + *stack.badgeTop : stack.top;
    // A negative `top` asks for centring, but a negative position that comes from the badge offset
    // is a real one and is kept.
    if (y < 0 && !(stack.badge && stack.badgeTop)) {
        // Sums the rows as the drawing loop will advance: a line beside another adds no height,
        // `keepLines` reserves empty lines, and the last gap is left out. Two rows of 20 with a
        // gap of 4 in a tile 80 high start at (80 - 44) / 2 = 18.
        int block = 0;
        for (qsizetype i = 0; i < count; ++i) {
            if (!stack.lines[i].beside)
                block += heightOf(stack.lines[i]) *
                         std::max(int(texts[i].size()), stack.lines[i].keepLines);
            if (i + 1 < count && !sharesNext(i))
                block += stack.lines[i].gapBelow;
        }
        y = (height() - block) / 2;
    }
    int rowTop = y;
    for (qsizetype i = 0; i < count; ++i) {
        const KKpiLine &line = stack.lines[i];
        if (line.beside)
            y = rowTop;
        else
            rowTop = y;
        const int lineHeight = heightOf(line);
        const Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter;
        // Qt::TextSingleLine turns a line break into a space, so neither line of a pair runs out
        // of its row.
        const int flags =
            line.beside || sharesNext(i) ? int(align) | Qt::TextSingleLine : int(align);
        p.setFont(line.fitMinPx > 0
                      ? fittedFont(line.font, line.text, room[i].second, line.fitMinPx)
                      : line.font);
        p.setPen(line.color);
        for (const QString &text : std::as_const(texts[i])) {
            const QRect box(left + room[i].first, y, room[i].second, lineHeight);
            if (line.figures)
                drawFigures(p, box, text, Qt::AlignLeft);
            else
                p.drawText(box, flags, text);
            y += lineHeight;
        }
        // Adds the height of reserved but unfilled lines: one line of 16 with `keepLines` 2 adds
        // another 16. An empty text broken at spaces yields no lines at all, so only `keepLines`
        // holds its place.
        y += lineHeight * std::max(0, line.keepLines - int(texts[i].size()));
        // The first line's own `gapBelow` is skipped; the gap under a shared row is that of the
        // line beside it, as in the centring sum.
        if (sharesNext(i))
            continue; // the next line stands on this row
        y += line.gapBelow;
    }
    paintFeedback(p);
}

void KKpiTile::paintOnBaselines(QPainter &p, const KKpiStack &stack) const
{
    const QRectF box =
        QRectF(rect()).adjusted(stack.inset, stack.inset, -stack.inset, -stack.inset);
    if (stack.underlay) {
        QPainterPath shape;
        shape.addRoundedRect(box, stack.radius, stack.radius);
        // The clip must be undone before the outline is drawn, or its outer edge would be trimmed.
        // The outline then uses no brush, as a filled one would cover the underlay.
        p.save();
        p.setClipPath(shape);
        p.fillRect(box, stack.ground);
        stack.underlay(p, box);
        p.restore();
        p.setPen(QPen(stack.line, 1));
        p.setBrush(Qt::NoBrush);
    } else {
        p.setPen(QPen(stack.line, 1));
        p.setBrush(stack.ground);
    }
    p.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), stack.radius, stack.radius);
    const double left = box.left() + stack.pad;
    const double right = stack.padRight < 0 ? stack.pad : stack.padRight;
    const double inner = std::max(0.0, box.width() - stack.pad - right);
    const auto cut = [&stack](const QFontMetricsF &metrics, const QString &text, double room) {
        return stack.cut ? stack.cut(metrics, text, room)
                         : metrics.elidedText(text, Qt::ElideRight, room);
    };
    double y = box.top() + stack.padY;
    double step = 0;
    double end = left;
    bool first = true;
    for (const KKpiLine &line : stack.lines) {
        const QFontMetricsF metrics(line.font);
        p.setFont(line.font);
        p.setPen(line.color);
        // A `beside` line that comes first has no row to join, so it starts one like any other
        // line.
        if (line.beside && !first) {
            p.drawText(QPointF(end, y), cut(metrics, line.text, std::max(0.0, left + inner - end)));
            continue;
        }
        const QString shown = cut(metrics, line.text, inner);
        // Leaves `y`, `step` and `first` untouched, so lines after it continue as if it were not
        // there.
        if (line.atBottom) {
            p.drawText(QPointF(left, box.bottom() - stack.padBottom - metrics.descent()), shown);
            continue;
        }
        // `y` is a baseline, not a top. With the card's top at 0, `padY` 8 and an ascent of 15 the
        // first is at 23; a descent of 4, a gap of 3 and a next ascent of 10 put the second at 40.
        y += first ? metrics.ascent() : step + metrics.ascent();
        p.drawText(QPointF(left, y), shown);
        // Measured on the cut text, so a line beside it follows what is actually visible.
        end = left + metrics.horizontalAdvance(shown);
        step = metrics.descent() + line.gapBelow;
        first = false;
    }
}

void KKpiTile::paintBesideTrailing(QPainter &p, const KKpiStack &stack, int left) const
{
    const KKpiTrailing &figure = *stack.trailing;
    // At width 200 with texts from 58 and a pad of 12 the room is 130, so a share of 0.55 allows
    // the figure 71.5.
    const qreal room = width() - stack.pad - qreal(left);
    qreal px = figure.px;
    QFont font = KKitStyle::font(px, figure.weight);
    // The size stops falling at `minPx` even if the text is still too wide; the elision below then
    // cuts it.
    while (px > figure.minPx &&
           QFontMetricsF(font).horizontalAdvance(figure.text) > room * figure.share) {
        px -= 1;
        font = KKitStyle::font(px, figure.weight);
    }
    const QFontMetricsF metrics(font);
    // The extra pixel gives a fitting figure some slack, so that rounding does not cut it. A short
    // figure takes only its own width and leaves the rest to the lines.
    const qreal figureWidth =
        std::min(room * figure.share, metrics.horizontalAdvance(figure.text) + 1);
    p.setPen(figure.color);
    p.setFont(font);
    p.drawText(QRectF(width() - stack.pad - figureWidth, 0, figureWidth, height()),
               Qt::AlignVCenter | Qt::AlignRight,
               metrics.elidedText(figure.text, Qt::ElideRight, figureWidth));

    const qreal lineRoom = std::max(0.0, room - figureWidth - figure.gap);
    qreal block = 0;
    for (const KKpiLine &line : stack.lines)
        block += QFontMetricsF(line.font).height();
    qreal y = (height() - block) / 2.0;
    for (const KKpiLine &line : stack.lines) {
        const QFontMetricsF lineMetrics(line.font);
        const qreal lineHeight = lineMetrics.height();
        p.setPen(line.color);
        p.setFont(line.font);
        p.drawText(QRectF(left, y, lineRoom, lineHeight), Qt::AlignVCenter | Qt::AlignLeft,
                   lineMetrics.elidedText(line.text, Qt::ElideRight, lineRoom));
        y += lineHeight;
    }
}

void KKpiTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Only the box is painted here, since the icon, caption and figure are child widgets that
    // paint themselves. No feedback is needed, as this variant is not tappable.
    if (m_head) {
        kPaintBox(p, rect(), m_head->ground, m_head->line, m_head->radius);
        return;
    }
    if (m_stack) {
        paintStack(p);
        return;
    }
    const QRectF card = cardRect();
    KKitStyle::paintCardDecoration(p, card);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_stripe > 0) {
        p.save();
        // Clips to the card's rounded shape so the stripe does not stick out at the corners; the
        // restore lifts the clip for the rest.
        p.setClipPath(tapShape());
        p.fillRect(QRectF(card.left(), card.top(), m_stripe, card.height()), m_color);
        p.restore();
    }
    // The stripe pushes the content right by its width: a stripe of 4 starts the icon box 15
    // pixels inside the card instead of 11.
    const QRectF inner =
        card.adjusted(kKpiPad + 1 + m_stripe, kKpiPad + 1, -kKpiPad - 1, -kKpiPad - 1);
    const QRectF box(inner.left(), inner.top() + (inner.height() - kBox) / 2, kBox, kBox);
    p.setPen(Qt::NoPen);
    p.setBrush(KKitStyle::withAlpha(m_color, 0.12));
    p.drawRoundedRect(box, 8, 8);
    KKitStyle::paintIcon(p, box.adjusted(8, 8, -8, -8), m_icon, m_color);

    const QRectF texts = inner.adjusted(kBox + 10, 0, 0, 0);
    const QFontMetrics lfm(kpiLabelFont());
    QFont vf = valueFont();
    // One line: the figure shrinks until it fits.
    const qreal natural = QFontMetricsF(vf).horizontalAdvance(m_value);
    // Scales in proportion, but not below 6: at 20 px, a figure 150 wide in a room of 100 becomes
    // 13 px. An empty figure has no width and skips the division.
    if (natural > texts.width() && natural > 0)
        vf.setPixelSize(qMax(6, int(vf.pixelSize() * texts.width() / natural)));
    const QFontMetrics vfm(vf);
    // Uses the unshrunk figure's height, so the label stays at the same height however long the
    // figure is.
    const qreal total = lfm.height() + QFontMetrics(valueFont()).height();
    const qreal top = texts.top() + (texts.height() - total) / 2;
    p.setFont(kpiLabelFont());
    p.setPen(KTheme::kHint);
    p.drawText(QRectF(texts.left(), top, texts.width(), lfm.height()),
               Qt::AlignLeft | Qt::AlignVCenter,
               lfm.elidedText(m_label, Qt::ElideRight, int(texts.width())));
    p.setFont(vf);
    p.setPen(m_valueColor);
    p.drawText(
        QRectF(texts.left(), top + lfm.height(), texts.width(), QFontMetrics(valueFont()).height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_value);
    paintFeedback(p);
}

KKpiGrid::KKpiGrid(QList<QWidget *> tiles, QWidget *parent) : QWidget(parent)
{
    // The layout must exist before setTiles() runs, because that fetches it through layout() and
    // casts it without a check.
    auto *grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(8);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    setTiles(std::move(tiles));
}

void KKpiGrid::setTiles(QList<QWidget *> tiles)
{
    auto *grid = static_cast<QGridLayout *>(layout());
    // Empties the grid first, as tiles are placed from cell 0 again and would otherwise share
    // cells with the old ones. The entries of `tiles` must not be null.
    kClearLayout(grid);
    for (qsizetype i = 0; i < tiles.size(); ++i) {
        // Tiles share the row equally whatever their own widths.
        tiles[i]->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        // Fills row by row: the fifth tile, index 4, goes to row 2, column 0. Adding a widget also
        // makes the grid its parent.
        grid->addWidget(tiles[i], int(i / 2), int(i % 2));
    }
}
