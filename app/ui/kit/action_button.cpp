/*
 * Draws a centred row of icon, label and unread pill on a rounded ground, and measures the same
 * row for the size hint. The action given to setAction feeds it all: its callback decides whether
 * the button is enabled, and its kind picks the colours. sizeHint and paintEvent must add up the
 * same paddings, gaps and pill width, or the label is cut even at the hinted size.
 */
#include "ui/kit/action_button.h"

#include "ui/kit/kit_style.h"
#include "ui/kit/kit_type.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QtMath>

namespace {

struct KindColors {
    QColor background;
    QColor foreground;
    QColor border;
};

KindColors colorsOf(KActionKind kind)
{
    switch (kind) {
    case KActionKind::Primary:
        return {KTheme::kPrimary, KTheme::kSurface, KTheme::kPrimary};
    case KActionKind::Dark:
        return {KTheme::kNavy, KTheme::kSurface, KTheme::kNavy};
    case KActionKind::Outline:
        return {KTheme::kSurface, KTheme::kNavyText, KTheme::kOutline};
    case KActionKind::Success:
        return {KTheme::kSuccessFill, KTheme::kSurface, KTheme::kSuccessFill};
    }
    // Reached only by a value outside the enumeration, which gets the Primary look.
    return {KTheme::kPrimary, KTheme::kSurface, KTheme::kPrimary};
}

constexpr int kPad = 10;
constexpr int kIcon = 16;
constexpr int kButtonGap = 6;

// Asked for anew at each measuring and painting instead of being stored, so nothing here goes
// stale when KKitStyle returns another font.
QFont labelFont()
{
    return KKitStyle::font(kit_type::kLabelFontPx, QFont::DemiBold);
}
QFont pillFont()
{
    return KKitStyle::font(kit_type::kPillFontPx, QFont::Bold);
}

// Empty text means no pill and takes no width. Otherwise 12 pixels are added, with a floor of 20:
// a 6-pixel digit gives 20, a 15-pixel number 27.
int pillWidth(const QString &text)
{
    if (text.isEmpty())
        return 0;
    return qMax(20, QFontMetrics(pillFont()).horizontalAdvance(text) + 12);
}

} // namespace

KActionButton::KActionButton(KHeroAction action, bool compact, QWidget *parent)
    : KTappable(parent), m_compact(compact)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setAction(std::move(action));
    // The callback is read from m_action at each click and not captured, so setAction can replace
    // it without a new connection.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_action.onPressed)
            m_action.onPressed();
    });
    KKitStyle::followTextScale(this);
}

void KActionButton::setAction(KHeroAction action)
{
    m_action = std::move(action);
    setEnabled(bool(m_action.onPressed));
    setAccessibleName(m_action.label);
    setToolTip(m_action.label.toHtmlEscaped());
    updateGeometry();
    update();
}

QString KActionButton::badgeText() const
{
    return m_action.unread > 0 ? QString::number(m_action.unread) : QString();
}

QSize KActionButton::sizeHint() const
{
    // Rounded up: the painted label is elided against its exact width.
    const int text = qCeil(QFontMetricsF(labelFont()).horizontalAdvance(m_action.label));
    const int pill = pillWidth(badgeText());
    // With an icon, a 50-pixel label and no pill this is 10 + 22 + 50 + 10 = 92.
    const int width = kPad + (m_action.icon.isNull() ? 0 : kIcon + kButtonGap) + text +
                      (pill > 0 ? kButtonGap + pill : 0) + kPad;
    return {width, m_compact ? 36 : 40};
}

QSize KActionButton::minimumSizeHint() const
{
    // Room for the paddings and an icon only, 36 pixels, since paintEvent can shorten the label
    // down to nothing.
    return {2 * kPad + kIcon, m_compact ? 36 : 40};
}

QPainterPath KActionButton::tapShape() const
{
    return KKitStyle::roundedPath(rect(), 8);
}

void KActionButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const KindColors c = colorsOf(m_action.kind);
    const QPainterPath shape = tapShape();
    p.fillPath(shape, c.background);
    p.strokePath(shape, QPen(c.border, 1));

    const QColor fg = isEnabled() ? c.foreground : KKitStyle::withAlpha(c.foreground, 0.5);
    const QString badge = badgeText();
    const int pill = pillWidth(badge);
    const int iconPart = m_action.icon.isNull() ? 0 : kIcon + kButtonGap;
    const int pillPart = pill > 0 ? kButtonGap + pill : 0;
    const QFontMetrics fm(labelFont());
    // The label gets what the fixed parts leave: at 120 pixels with an icon and a 20-pixel pill,
    // 120 − 20 − 22 − 26 = 52. The floor of 0 covers widths too small for those parts.
    const int room = qMax(0, width() - 2 * kPad - iconPart - pillPart);
    const QString label = fm.elidedText(m_action.label, Qt::ElideRight, room);
    // Measured from the shortened label, so the row stays centred when the text is elided.
    const int contentWidth = iconPart + fm.horizontalAdvance(label) + pillPart;
    int x = (width() - contentWidth) / 2;
    const int cy = height() / 2;
    if (iconPart > 0) {
        KKitStyle::paintIcon(p, QRectF(x, cy - kIcon / 2, kIcon, kIcon), m_action.icon, fg);
        x += iconPart;
    }
    p.setFont(labelFont());
    p.setPen(fg);
    const int labelWidth = fm.horizontalAdvance(label);
    p.drawText(QRect(x, 0, labelWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, label);
    x += labelWidth;
    if (pill > 0) {
        const QColor fill = m_action.kind == KActionKind::Outline
                                ? KTheme::kChosenFill
                                : KKitStyle::withAlpha(QColor(Qt::white), 0.24);
        KKitStyle::paintPill(p, QRectF(x + kButtonGap, cy - 9, pill, 18), fill, Qt::transparent, 0,
                             badge, pillFont(), fg);
    }
    // Called last, so the feedback lies over the ground, the label and the pill.
    paintFeedback(p);
}
