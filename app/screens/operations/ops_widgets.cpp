/*
 * Supplies small painted parts and widgets: tags, a progress bar, a sideways scroll area, a
 * line-limited label, a flow chip and an icon tile. Sizes are worked out from the same fonts and
 * styles that painting uses, so a change to one side has to be made on the other as well. The
 * label and the flow chip ask for a new layout when the text scale changes. The scroll area
 * instead recomputes its height when it is resized or when fit() is called.
 */
#include "screens/operations/ops_widgets.h"

#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>

namespace OpsPaint {

// One colour makes the whole tag; the tone's members are text, fill and border, in that order.
KChipStyle tagStyle(const QColor &color)
{
    return ops::kCaseTag.withTone(
        KToneColors{color, KKitStyle::withAlpha(color, 0.09), KKitStyle::withAlpha(color, 0.25)});
}

// Measures with the style before it is toned, as the colour has no part in the size.
QSize pillSize(const QString &text)
{
    return ops::kCaseTag.sizeFor(text);
}

void pill(QPainter &p, const QRect &r, const QString &text, const QColor &color)
{
    kPaintChip(p, r, tagStyle(color), text);
}

KChipButton *tag(const QString &text, const QColor &color, bool tappable, QWidget *parent)
{
    auto *chip = new KChipButton(text, tagStyle(color), parent);
    chip->setTappable(tappable);
    // Keeps a layout from stretching the tag beyond its text.
    chip->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return chip;
}

// The painter is saved and restored, so the caller's pen, brush and render hints survive.
void progressBar(QPainter &p, const QRectF &r, qreal share)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(KTheme::kCardBorder);
    p.drawRoundedRect(r, 2, 2);
    // A share of 0 or less leaves the empty track. Above 1 it is capped: in a bar 200 wide, 0.25
    // fills 50 and 1.3 fills 200.
    if (share > 0) {
        p.setBrush(ops::kCaseTeal);
        p.drawRoundedRect(
            QRectF(r.left(), r.top(), r.width() * std::min<qreal>(share, 1), r.height()), 2, 2);
    }
    p.restore();
}

} // namespace OpsPaint

OpsSideways::OpsSideways(QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // The content keeps its own size instead of being stretched to the view; otherwise there would
    // be nothing to scroll.
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    content->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The scroll area takes ownership of the content here. fit() finds it through widget(), so it
    // has to run after this.
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    fit();
}

// Sets the height to that of the content, plus the scroll bar if one is needed. Content 1230 wide
// in a view of 900 gets the extra height; in a view of 1300 it does not.
void OpsSideways::fit()
{
    QWidget *content = widget();
    if (!content)
        return;
    content->adjustSize();
    const int bar = content->width() > width() ? horizontalScrollBar()->sizeHint().height() : 0;
    setFixedHeight(content->height() + bar);
}

// Setting the height in fit() can cause another resize, but the choice of the scroll bar depends
// on widths alone, so the second pass finds the same height and it ends there.
void OpsSideways::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fit();
}

// A limit below 1 is raised to 1. The height-for-width policy makes layouts ask for the height
// again when the width changes.
OpsClampLabel::OpsClampLabel(QString text, qreal px, QFont::Weight weight, QColor color,
                             int maxLines, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_px(px), m_weight(weight), m_color(color),
      m_maxLines(std::max(1, maxLines))
{
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_text);
    KKitStyle::followTextScale(this, [this] { updateGeometry(); });
}

QFont OpsClampLabel::textFont() const
{
    return KKitStyle::font(m_px, m_weight);
}

// Both heightForWidth() and paintEvent() take their lines from here, so the reserved height fits
// what is drawn at that width.
QStringList OpsClampLabel::shownLines(int width) const
{
    if (m_text.isEmpty())
        return {};
    return KRecordRowPaint::elidedLines(m_text, textFont(), std::max(1, width), m_maxLines);
}

int OpsClampLabel::heightForWidth(int width) const
{
    // Empty text still takes up the height of one line.
    const int lines = std::max<qsizetype>(1, shownLines(width).size());
    return QFontMetrics(textFont()).lineSpacing() * int(lines);
}

// Asks for the width of the text on one line, up to 600, plus 2 spare pixels. A text 250 wide asks
// for 252; one 1500 wide asks for 602 and the height it needs when wrapped at 600.
QSize OpsClampLabel::sizeHint() const
{
    const QFontMetrics fm(textFont());
    return {std::min(fm.horizontalAdvance(m_text), 600) + 2, heightForWidth(600)};
}

// Lets a layout squeeze the label far below its preferred width; the text then wraps and is cut.
QSize OpsClampLabel::minimumSizeHint() const
{
    return {20, QFontMetrics(textFont()).lineSpacing()};
}

void OpsClampLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setFont(textFont());
    p.setPen(m_color);
    const QFontMetrics fm(p.font());
    int y = 0;
    for (const QString &line : shownLines(width())) {
        p.drawText(QRect(0, y, width(), fm.lineSpacing()), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += fm.lineSpacing();
    }
}

void OpsClampLabel::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        updateGeometry();
}

// ---- OpsFlowChip

OpsFlowChip::OpsFlowChip(QString key, QString label, qint64 count, QColor color, QString icon,
                         bool selected, QWidget *parent)
    : KTappable(parent), m_key(std::move(key)), m_label(std::move(label)), m_count(count),
      m_color(color), m_icon(std::move(icon)), m_selected(selected)
{
    setObjectName(QStringLiteral("tks-flow-") + m_key);
    setAccessibleName(m_label);
    // The selected look is fixed at construction and a click does not flip it, so showing another
    // choice takes a new chip.
    setCheckable(false);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    KKitStyle::followTextScale(this, [this] { updateGeometry(); });
}

// Adds up the parts from left to right: margin 6, disc 22, gap 8, label, gap 8, count pill, margin
// 8. A label 60 wide and a count 14 wide give 138. paintEvent() places the parts with the same
// numbers.
QSize OpsFlowChip::sizeHint() const
{
    const QFontMetrics label(KKitStyle::font(operations_type::kOpsFlowChipLabelPx, QFont::Bold));
    const QFontMetrics count(KKitStyle::font(operations_type::kOpsFlowChipCountPx, QFont::Bold));
    const int pill = count.horizontalAdvance(QString::number(m_count)) + 12;
    const int h = std::max(34, label.height() + 14);
    return {6 + 22 + 8 + label.horizontalAdvance(m_label) + 8 + pill + 8, h};
}

// The half-pixel inset and the radius of half the height give fully round ends.
QPainterPath OpsFlowChip::tapShape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                        height() / 2.0);
    return path;
}

void OpsFlowChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const KToneColors ground = m_selected
                                   ? KToneColors{KRole::kOnAccent, m_color, m_color}
                                   : KToneColors{KRole::kText, KRole::kSurface, KRole::kBorder};
    // Just the ground is painted, without text, because the label has to start after the disc.
    kPaintChip(p, rect(), ops::kFlowChip.withTone(ground), QString());
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(6, (height() - 22) / 2.0, 22, 22);
    p.setPen(Qt::NoPen);
    // On a selected chip the ground already has the chip's colour, so a disc in that colour would
    // vanish; a translucent light one is used instead.
    QColor veil = KRole::kOnAccent;
    veil.setAlpha(56);
    p.setBrush(m_selected ? veil : m_color);
    p.drawEllipse(disc);
    KIcons::of(m_icon, KRole::kOnAccent).paint(&p, disc.adjusted(5, 5, -5, -5).toRect());
    const QFont labelFont = KKitStyle::font(operations_type::kOpsFlowChipLabelPx, QFont::Bold);
    p.setFont(labelFont);
    p.setPen(m_selected ? KRole::kOnAccent : KRole::kText);
    const int lx = int(disc.right()) + 8;
    const int lw = QFontMetrics(labelFont).horizontalAdvance(m_label);
    // The extra pixel gives the label a little room beyond its measured width.
    p.drawText(QRect(lx, 0, lw + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    const QString count = QString::number(m_count);
    // The tones swap with the selection, so the pill stands out from both the filled and the plain
    // ground.
    const KChipStyle countStyle = ops::kFlowCount.withTone(
        m_selected
            ? KToneColors{m_color, KRole::kSurface, KRole::kSurface}
            : KToneColors{KRole::kTextSecondary, KRole::kSurfaceMuted, KRole::kSurfaceMuted});
    const QSize pill = countStyle.sizeFor(count);
    kPaintChip(p, QRect(QPoint(lx + lw + 8, (height() - pill.height()) / 2), pill), countStyle,
               count);
    // Drawn last so that it lies over the ground, disc, label and count.
    paintFeedback(p);
}

// ---- OpsIconTile

OpsIconTile::OpsIconTile(QString icon, QColor color, int side, QWidget *parent)
    : QWidget(parent), m_icon(std::move(icon)), m_color(color)
{
    setFixedSize(side, side);
}

void OpsIconTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    kFillBox(p, rect(), m_color, 12);
    // The icon takes half the side and is centred: a tile of 40 shows an icon of 20 placed 10 from
    // each edge.
    const int icon = width() / 2;
    KIcons::of(m_icon, KRole::kOnAccent)
        .paint(&p, QRect((width() - icon) / 2, (height() - icon) / 2, icon, icon));
}
