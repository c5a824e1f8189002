/*
 * Draws the small parts the DX finance page is put together from: labels, boxes, pills, buttons,
 * tabs, figure tiles, flow bars, a tile grid and a sideways scroller. Buttons and bars take their
 * size hints from the same constants and fonts as their paintEvent(), so a change to one side has
 * to be made on the other. Pills and tiles are instead described as style values and left to the
 * kit to draw. The grid and the scroller work out their height from the width they are given.
 */
#include "screens/automation_finance/dx_finance_parts.h"

#include "screens/automation_finance/automation_finance_type.h"
#include "screens/automation_finance/model/dx_finance_page.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kpi.h"
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace dx_finance_parts {

using namespace area::automation_finance;

constexpr qreal kPillText = 11;
constexpr int kPillPadX = 8;
constexpr int kPillHeight = 20;
constexpr int kPayText = 11;
constexpr int kPayIcon = 13;
constexpr int kPayPad = 8;
constexpr int kPayHeight = 22;
constexpr int kIconSquare = 32;
constexpr int kIconSquareRadius = 9;
constexpr int kTileIcon = 16;
constexpr int kTilePad = 12;
constexpr qreal kTileValue = 18;
constexpr qreal kTileValueMin = 10;
constexpr int kTabHeight = 38;
constexpr int kTabPadX = 12;
constexpr int kBadgePadX = 6;
constexpr int kBadgeHeight = 18;
constexpr int kTrackHeight = 7;
constexpr int kBarLine = 18;
constexpr int kIconButton = 30;

QFont font(qreal px, QFont::Weight weight)
{
    return KKitStyle::font(px, weight);
}

// Rounds up, since a width cut down to whole pixels could be narrower than the text: 40.2 becomes
// 41.
int advance(const QFont &f, const QString &text)
{
    return int(std::ceil(QFontMetricsF(f).horizontalAdvance(text)));
}

void paintIcon(QPainter &p, const QRectF &box, const QString &name, const QColor &color)
{
    KKitStyle::paintIcon(p, box, KKitStyle::icon(name), color);
}

/// A badge: a rounded pill with the text in small bold letters.
int badgeWidth(const QString &badge)
{
    return advance(font(kPillText, QFont::Bold), badge) + 2 * kBadgePadX;
}

void paintBadge(QPainter &p, const QRectF &box, const QString &badge, const QColor &ground,
                const QColor &ink)
{
    // The text in the middle of the whole box (its padding is in the box's width).
    const KChipStyle style = kChip.withFont(kPillText, QFont::Bold)
                                 .withPadding({})
                                 .withSlack(0)
                                 .withTone({ink, ground, ground});
    kPaintChip(p, box, style, badge);
}

} // namespace dx_finance_parts

using namespace area::automation_finance;
namespace dfp = dx_finance_parts;

KKitLabel *area::automation_finance::dxfLabel(const QString &text, qreal px, QFont::Weight weight,
                                              const QColor &color, bool oneLine)
{
    auto *label = new KKitLabel(text, px, weight, color);
    // A one-line label gives up its claim on width through the Ignored policy. Otherwise its full
    // text would set the smallest width of its column, and a long translation could push the
    // neighbours aside.
    label->setWordWrap(!oneLine);
    if (oneLine)
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return label;
}

// --- DxfBox ---

DxfBox::DxfBox(std::optional<QColor> accent, QMargins padding, bool top, int accentWidth,
               QWidget *parent)
    : QWidget(parent), m_accent(accent), m_top(top), m_accentWidth(accentWidth),
      m_column(new QVBoxLayout(this))
{
    // Adds the bar's thickness to the padding on the side where it lies, so the content starts
    // clear of it. The summary card, with zero padding and a 3 px top bar, gets a top margin of 3.
    // Without an accent the thickness has no effect.
    QMargins m = padding;
    if (m_accent) {
        if (m_top)
            m.setTop(m.top() + m_accentWidth);
        else
            m.setLeft(m.left() + m_accentWidth);
    }
    m_column->setContentsMargins(m);
    m_column->setSpacing(0);
}

// Once set, the pair wins over the fill colour in paintEvent(). The first colour is at the left
// edge, the second at the right.
void DxfBox::setGradient(const QColor &from, const QColor &to)
{
    m_gradient = std::pair{from, to};
}

// Paints from back to front: ground, accent bar, bottom rule, border. The border has to come last,
// or the bar would cover part of it.
void DxfBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The inset of half a pixel puts the centre of the 1 px border pen in the middle of the
    // outermost pixels, so the border is sharp and is not cut off at the widget's edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    const qreal radius = m_plain ? 0 : kBoxRadius;
    shape.addRoundedRect(r, radius, radius);
    if (m_gradient) {
        QLinearGradient g(r.topLeft(), r.topRight());
        g.setColorAt(0, m_gradient->first);
        g.setColorAt(1, m_gradient->second);
        p.fillPath(shape, g);
    } else {
        p.fillPath(shape, m_fill);
    }
    if (m_accent) {
        // The clip makes the bar follow the rounded corners. It is lifted again before the rule
        // and the border are drawn, as both reach beyond the inset shape.
        p.save();
        p.setClipPath(shape);
        const QRectF bar =
            m_top ? QRectF(0, 0, width(), m_accentWidth) : QRectF(0, 0, m_accentWidth, height());
        p.fillRect(bar, *m_accent);
        p.restore();
    }
    if (m_rule)
        p.fillRect(QRectF(0, height() - 1, width(), 1), palette::kBorder);
    if (!m_plain) {
        p.setPen(QPen(m_border, 1));
        p.setBrush(Qt::NoBrush);
        p.drawPath(shape);
    }
}

// --- Pills ---

KChipStyle area::automation_finance::dxfPill(QStringView tone, bool dot)
{
    // The left padding of 8, the right one of 7 and the slack of 1 add up to 16 px, the same as
    // two full paddings, so lending a pixel to the text leaves the total unchanged.
    const KToneColors colors = palette::toneOf(tone);
    // A pill squeezed by its column is cut, not shortened with an ellipsis; its text may reach
    // one pixel into the end padding (that pixel counted in the slack).
    KChipStyle style = kChip.withFont(dfp::kPillText, QFont::DemiBold)
                           .withHeight(dfp::kPillHeight)
                           .withPadding(QMargins(dfp::kPillPadX, 0, dfp::kPillPadX - 1, 0))
                           .withSlack(1)
                           .withRoundUp()
                           .withTextAtStart()
                           .withTone(colors);
    style.elide = Qt::ElideNone;
    return dot ? style.withDot(colors.fg, kPillDot, 5) : style;
}

KChipStyle area::automation_finance::dxfPayPill(QStringView tone)
{
    const KToneColors colors = palette::toneOf(tone);
    // The border is the tone's text colour at 30 percent opacity and takes the place of the third
    // colour that toneOf() returned.
    QColor line = colors.fg;
    line.setAlphaF(0.3F);
    return kChip.withFont(dfp::kPayText, QFont::Bold)
        .withHeight(dfp::kPayHeight)
        .withPadding(QMargins(dfp::kPayPad, 0, dfp::kPayPad, 0))
        .withIcon(dfp::kPayIcon, 4)
        .withSlack(0)
        .withTextAtStart()
        .withTextOverPadding()
        .withBorder()
        .withInset()
        .withTone(KToneColors{colors.fg, colors.bg, line});
}

KChipLabel *area::automation_finance::dxfPayPillLabel(const QString &text, const QString &tone,
                                                      const QString &icon, QWidget *parent)
{
    const KChipStyle style = dxfPayPill(tone);
    auto *pill = new KChipLabel(text, style, KIcons::named(icon, style.tone.fg), parent);
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Dynamic properties keep the tone and the icon by name, so they can be read back from the
    // finished pill through property().
    pill->setProperty("tone", tone);
    pill->setProperty("iconName", icon);
    return pill;
}

KChipLabel *area::automation_finance::dxfPillLabel(const QString &text, QStringView tone, bool dot,
                                                   QWidget *parent)
{
    auto *pill = new KChipLabel(text, dxfPill(tone, dot), {}, parent);
    // Fixed in both directions, so a layout neither stretches the pill over spare room nor
    // squeezes it below its hint.
    pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pill;
}

// --- DxfButton ---

DxfButton::DxfButton(const QString &label, const QString &icon, const QString &keyName,
                     bool primary, QWidget *parent)
    : KTappable(parent), m_icon(icon), m_primary(primary)
{
    setText(label);
    setObjectName(QStringLiteral("dxf-") + keyName);
    setAccessibleName(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Adds up the row that paintEvent() draws. The text is measured in the same DemiBold font; another
// weight would cut the label or leave a gap.
QSize DxfButton::sizeHint() const
{
    return {2 * kButtonPadding + kButtonIcon + kButtonGap +
                dfp::advance(dfp::font(kButtonText, QFont::DemiBold), text()),
            kButtonHeight};
}

void DxfButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor ink = m_primary ? palette::kWhite : palette::kInk;
    // The two kinds show the disabled state differently. A primary button greys its ground and
    // keeps white ink; a secondary one keeps its white ground and greys icon and text.
    if (m_primary) {
        p.setPen(Qt::NoPen);
        p.setBrush(isEnabled() ? palette::kBrand : palette::kFaint);
    } else {
        p.setPen(QPen(palette::kBorder, 1));
        p.setBrush(palette::kWhite);
        if (!isEnabled())
            ink = palette::kFaint;
    }
    p.drawRoundedRect(r, kButtonRadius, kButtonRadius);
    const qreal iconTop = (height() - kButtonIcon) / 2.0;
    dfp::paintIcon(p, QRectF(kButtonPadding, iconTop, kButtonIcon, kButtonIcon), m_icon, ink);
    p.setPen(ink);
    p.setFont(dfp::font(kButtonText, QFont::DemiBold));
    const qreal x = kButtonPadding + kButtonIcon + kButtonGap;
    // At the hinted width the space left equals the measured text. The extra 2 px reach into the
    // end padding and keep a glyph that overhangs its advance from being cut off.
    p.drawText(QRectF(x, 0, width() - x - kButtonPadding + 2, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
    paintFeedback(p);
}

// --- DxfIconButton ---

DxfIconButton::DxfIconButton(const QString &icon, const QColor &color, const QString &tip,
                             QWidget *parent)
    : KTappable(parent), m_icon(icon), m_color(color)
{
    setToolTip(tip.toHtmlEscaped());
    setAccessibleName(tip);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DxfIconButton::sizeHint() const
{
    return {dfp::kIconButton, dfp::kIconButton};
}

void DxfIconButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = isEnabled() ? m_color : palette::kFaint;
    // Six pixels off each side of the 30 px button leave 18 px for the icon.
    dfp::paintIcon(p, QRectF(rect()).adjusted(6, 6, -6, -6), m_icon, ink);
    paintFeedback(p);
}

// --- DxfTabButton ---

DxfTabButton::DxfTabButton(Shape shape, const QString &icon, const QString &label, QString badge,
                           bool selected, QWidget *parent)
    : KTappable(parent), m_shape(shape), m_icon(icon), m_badge(std::move(badge)),
      m_selected(selected)
{
    setText(label);
    setAccessibleName(label);
    // The look depends on m_selected and not on a checked state, so a click by itself does not
    // move the selection.
    setCheckable(false);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize DxfTabButton::sizeHint() const
{
    int w = 2 * dfp::kTabPadX + kButtonIcon + kButtonGap +
            dfp::advance(dfp::font(kButtonText, QFont::Bold), text());
    // The same test decides in paintEvent() whether a badge is drawn. The two must agree, or the
    // badge would be cut off or an empty space would remain.
    if (!m_badge.isEmpty() || m_alwaysBadge)
        w += kButtonGap + dfp::badgeWidth(m_badge);
    return {w, dfp::kTabHeight};
}

void DxfTabButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor icon = palette::kMuted;
    QColor ink = m_shape == Shape::Tab ? palette::kMuted : palette::kInk;
    QColor badgeGround = palette::kHeadStrip;
    QColor badgeInk = palette::kMuted;
    // Selection has two looks. A tab gets a white ground with a 2 px brand line at its foot, at y
    // 35 to 37 in a button 38 px high, as r is inset by 1 px. The other shape is filled and turns
    // its content white, with the fill colour as the badge's ink.
    if (m_selected && m_shape == Shape::Tab) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::kWhite);
        p.drawRoundedRect(r, 8, 8);
        p.fillRect(QRectF(r.left(), r.bottom() - 2, r.width(), 2), palette::kBrand);
        icon = palette::kBrand;
        ink = palette::kInk;
    } else if (m_selected) {
        p.setPen(Qt::NoPen);
        p.setBrush(palette::kChipSelected);
        p.drawRoundedRect(r, 8, 8);
        icon = ink = badgeGround = palette::kWhite;
        badgeInk = palette::kChipSelected;
    }
    qreal x = dfp::kTabPadX;
    dfp::paintIcon(p, QRectF(x, (height() - kButtonIcon) / 2.0, kButtonIcon, kButtonIcon), m_icon,
                   icon);
    x += kButtonIcon + kButtonGap;
    // Bold whether or not the button is selected, so the width stays the same when the selection
    // moves.
    const QFont f = dfp::font(kButtonText, QFont::Bold);
    const int tw = dfp::advance(f, text());
    p.setPen(ink);
    p.setFont(f);
    p.drawText(QRectF(x, 0, tw + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    x += tw + kButtonGap;
    if (!m_badge.isEmpty() || m_alwaysBadge)
        dfp::paintBadge(p,
                        QRectF(x, (height() - dfp::kBadgeHeight) / 2.0, dfp::badgeWidth(m_badge),
                               dfp::kBadgeHeight),
                        m_badge, badgeGround, badgeInk);
    paintFeedback(p);
}

// --- The figure tile ---

namespace {

// Describes the tile as a plain value without touching a widget, so dxfTile() can call it again.
// The 32 px icon square with 12 px above and below makes the height 56 px, or 60 px with a sub
// line. The 16 px icon is inset by 8 px in its square.
KKpiStack dxfTileStack(const QString &icon, const QString &label, const QString &value,
                       const QColor &color, const QString &sub, bool tappable)
{
    KKpiStack stack;
    stack.ground = palette::kWhite;
    stack.radius = 0;
    stack.pad = dfp::kTilePad;
    KKpiBadge badge;
    badge.icon = KKitStyle::icon(icon);
    badge.iconColor = color;
    badge.iconInset = (dfp::kIconSquare - dfp::kTileIcon) / 2;
    badge.left = dfp::kTilePad;
    badge.size = dfp::kIconSquare;
    badge.radius = dfp::kIconSquareRadius;
    badge.fill = KKitStyle::withAlpha(color, 0.10);
    badge.gap = 10;
    stack.badge = badge;
    stack.lines = {KKpiLine{label, dfp::font(kSmallText, QFont::DemiBold), palette::kMuted}};
    if (!sub.isEmpty())
        stack.lines.append(KKpiLine{
            sub, dfp::font(automation_finance_type::kCaptionPx, QFont::Normal), palette::kFaint});
    stack.trailing = KKpiTrailing{
        value, dfp::kTileValue, dfp::kTileValueMin, QFont::Black, palette::kInk, 0.55, 8};
    stack.size = {220, dfp::kIconSquare + 2 * dfp::kTilePad + (sub.isEmpty() ? 0 : 4)};
    stack.minimum = {120, stack.size.height()};
    stack.policy = QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    stack.tappable = tappable;
    stack.accessibleName = label + QLatin1Char(' ') + value;
    return stack;
}

} // namespace

KKpiTile *area::automation_finance::dxfTile(const QString &icon, const QString &label,
                                            const QString &value, const QColor &color,
                                            const QString &sub, bool tappable, QWidget *parent)
{
    auto *tile = new KKpiTile(dxfTileStack(icon, label, value, color, sub, tappable), parent);
    // The stack holds finished fonts, so a new text scale calls for a new stack. The callback
    // captures copies of the arguments, because the references end with this call.
    KKitStyle::followTextScale(tile, [tile, icon, label, value, color, sub, tappable] {
        tile->setStack(dxfTileStack(icon, label, value, color, sub, tappable));
    });
    return tile;
}

// --- DxfBar ---

DxfBar::DxfBar(const QString &icon, QString label, QString amount, double percent,
               const QColor &color, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_label(std::move(label)), m_amount(std::move(amount)),
      m_color(color)
{
    // Fractions of a percent are dropped and the result is held to the track: 37.9 becomes 0.37,
    // 130 becomes 1, and a negative value 0.
    const double whole = std::trunc(percent);
    m_fraction = std::clamp(whole, 0.0, 100.0) / 100.0;
    setAccessibleName(m_label + QLatin1Char(' ') + m_amount);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize DxfBar::sizeHint() const
{
    // From the top: 5 px of space, the 18 px text line, a 4 px gap, the 7 px track and 5 px below,
    // 39 px in all. paintEvent() places the line and the track by the same figures.
    return {200, 5 + dfp::kBarLine + 4 + dfp::kTrackHeight + 5};
}

QSize DxfBar::minimumSizeHint() const
{
    return {80, sizeHint().height()};
}

void DxfBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF line(0, 5, width(), dfp::kBarLine);
    dfp::paintIcon(p, QRectF(0, line.top() + 2.5, 13, 13), m_icon, m_color);
    const QFont amountFont = dfp::font(automation_finance_type::kBarAmountPx, QFont::Black);
    // The amount is measured first and keeps its full text; the label gets what is left and ends
    // in an ellipsis if that is too little. In a bar 200 px wide with an amount of 60 px, aw is 61
    // and the room is 200 - 61 - 18 - 8 = 113 px.
    const qreal aw = QFontMetricsF(amountFont).horizontalAdvance(m_amount) + 1;
    p.setPen(m_color);
    p.setFont(amountFont);
    p.drawText(QRectF(width() - aw, line.top(), aw, line.height()),
               Qt::AlignVCenter | Qt::AlignRight, m_amount);
    const QFont labelFont = dfp::font(automation_finance_type::kBarLabelPx, QFont::Bold);
    const qreal room = std::max(0.0, width() - aw - 18 - 8);
    p.setFont(labelFont);
    p.drawText(QRectF(18, line.top(), room, line.height()), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(labelFont).elidedText(m_label, Qt::ElideRight, room));
    const QRectF track(0, line.bottom() + 4, width(), dfp::kTrackHeight);
    p.setPen(Qt::NoPen);
    p.setBrush(palette::kTrack);
    p.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    if (m_fraction > 0) {
        p.setBrush(m_color);
        p.drawRoundedRect(
            QRectF(track.left(), track.top(), track.width() * m_fraction, track.height()),
            track.height() / 2, track.height() / 2);
    }
}

// --- DxfGridLayout ---

DxfGridLayout::DxfGridLayout(QWidget *parent, int maxCols, double minCellWidth)
    : KPlacingLayout(parent), m_maxCols(maxCols), m_minCell(minCellWidth)
{
}

int DxfGridLayout::columnsAt(int width) const
{
    return dxfGridColumns(width, m_maxCols, m_minCell);
}

// Asks for one row of up to m_maxCols cells at their smallest width, but for no more cells than
// there are tiles; an empty grid counts as one cell.
QSize DxfGridLayout::sizeHint() const
{
    const int w = int(m_minCell * std::max(1, std::min(m_maxCols, int(items().size()))));
    return {w, heightForWidth(w)};
}

// Zero, so the grid does not keep its parent from shrinking; columnsAt() chooses the columns anew
// for the narrower width.
QSize DxfGridLayout::minimumSize() const
{
    return {0, 0};
}

// Walks the tiles row by row and returns the total height. With apply false it only measures, so
// sizes and final positions come from one calculation. Two rows of 60 px give 60 + 1 + 60 = 121;
// an empty grid gives 0. The column count must be at least 1, as the index is taken modulo it.
int DxfGridLayout::place(const QRect &rect, bool apply) const
{
    const int columns = columnsAt(rect.width());
    const double cell = dxfGridCellWidth(rect.width(), columns);
    double y = rect.top();
    int rowHeight = 0;
    for (int i = 0; i < items().size(); ++i) {
        const int column = i % columns;
        if (column == 0 && i > 0) {
            y += rowHeight + 1;
            rowHeight = 0;
        }
        QLayoutItem *item = items().at(i);
        const double x = rect.left() + column * (cell + 1);
        // Both edges are rounded, not the width, so the 1 px gaps stay even. With cells of 32.67
        // px the columns cover 0 to 33, 34 to 66 and 67 to 100, which makes them 33, 32 and 33 px
        // wide.
        const int left = int(std::round(x));
        const int right = int(std::round(x + cell));
        const int h = item->hasHeightForWidth() ? item->heightForWidth(right - left)
                                                : item->sizeHint().height();
        if (apply)
            item->setGeometry(QRect(left, int(y), right - left, h));
        rowHeight = std::max(rowHeight, h);
    }
    return int(y) + rowHeight - rect.top();
}

// --- DxfSideScroll ---

DxfSideScroll::DxfSideScroll(QWidget *view, int minWidth, QWidget *parent)
    : QScrollArea(parent), m_view(view), m_minWidth(minWidth)
{
    setFrameShape(QFrame::NoFrame);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // The scroll area must not size the view itself, because resizeEvent() does so with the
    // minimum width taken into account.
    setWidgetResizable(false);
    setWidget(view);
    view->setMinimumWidth(minWidth);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a parent layout would not ask heightForWidth(), and with the vertical
    // scroll bar off, a view given too little height could not be scrolled by a bar.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
}

bool DxfSideScroll::scrolls() const
{
    return width() < m_minWidth;
}

int DxfSideScroll::heightForWidth(int width) const
{
    // Below the minimum width the view keeps that width and the scroll bar's height is added. With
    // a minimum of 700 and 500 px given, the view is measured at 700.
    const int w = std::max(width, m_minWidth);
    const int h =
        m_view->hasHeightForWidth() ? m_view->heightForWidth(w) : m_view->sizeHint().height();
    return h + (width < m_minWidth ? horizontalScrollBar()->sizeHint().height() : 0);
}

QSize DxfSideScroll::sizeHint() const
{
    return {m_minWidth, heightForWidth(m_minWidth)};
}

// Zero, so a parent can become narrower than m_minWidth; the view itself keeps that minimum and is
// scrolled.
QSize DxfSideScroll::minimumSizeHint() const
{
    return {0, 0};
}

void DxfSideScroll::resizeEvent(QResizeEvent *event)
{
    // The view fills the viewport but does not go below m_minWidth. It is resized before the base
    // handler runs, because that one works out the scroll bar range from the view's size.
    const int w = std::max(viewport()->width(), m_minWidth);
    const int h =
        m_view->hasHeightForWidth() ? m_view->heightForWidth(w) : m_view->sizeHint().height();
    m_view->resize(w, h);
    QScrollArea::resizeEvent(event);
}
