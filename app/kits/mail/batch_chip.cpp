/*
 * Paints and measures a pill-shaped button whose enabled state follows from whether it has an
 * action. Giving or taking the action goes through setEnabled to changeEvent, which moves the
 * shown colour towards the target colour, at once or by the fade, and painting reads that shown
 * colour. Measuring and painting share one label font and one wrap width, so the height asked of
 * the layout is the height the text is drawn in.
 */
#include "kits/mail/batch_chip.h"

#include "kits/mail/app_state.h"
#include "kits/mail/kit_palette.h"
#include "ui/theme/motion.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

namespace velmail {

namespace chip_detail {
constexpr int kPadX = 12;
constexpr int kPadY = 6;
constexpr int kIcon = 16;
constexpr int kGap = 6;
constexpr int kMinHeight = 36;

QFont labelFont(const QFont &base)
{
    QFont font = base;
    font.setPixelSize(13);
    font.setWeight(QFont::Medium);
    return font;
}
} // namespace chip_detail

// Tokens without a valid ink, as the default argument has, are replaced by the light tokens of the
// session's current brand.
BatchChip::BatchChip(const QString &icon, const QString &label, std::function<void()> onTap,
                     bool danger, const Tokens &tokens, QWidget *parent)
    : QAbstractButton(parent), m_icon(icon), m_danger(danger),
      m_tokens(tokens.ink.isValid() ? tokens : Tokens::of(AppState::instance().brand(), false))
{
    setText(label);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Preferred);
    m_fade = new QVariantAnimation(this);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_shown = value.value<QColor>();
        update();
    });
    // The action is looked up at each click, so setOnTap can replace it without connecting again.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (m_onTap)
            m_onTap();
    });
    setOnTap(std::move(onTap));
    // Needed when an action was given: enabling an already enabled widget sends no change event,
    // so nothing has set the colour yet.
    m_shown = targetColor();
}

void BatchChip::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setEnabled(bool(m_onTap));
}

QColor BatchChip::targetColor() const
{
    // Tested before danger, so a dangerous chip without an action takes the border colour, not
    // red.
    if (!isEnabled())
        return m_tokens.border;
    return m_danger ? palette::kDanger : m_tokens.ink;
}

QColor BatchChip::contentColor() const
{
    // Gives the colour a running fade is heading for, not the one on screen.
    return targetColor();
}

void BatchChip::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() != QEvent::EnabledChange || !m_fade)
        return;
    // Stopping leaves the last painted colour in place, so a change in mid-fade goes on from there
    // without a jump.
    m_fade->stop();
    // A chip turned on or off before it shows (one made without an action) takes its colour at
    // once rather than fading in from none.
    if (!isVisible()) {
        m_shown = targetColor();
        update();
        return;
    }
    m_fade->setStartValue(m_shown);
    m_fade->setEndValue(targetColor());
    m_fade->setDuration(KMotion::ms(200));
    if (m_fade->duration() <= 0)
        m_shown = targetColor();
    else
        m_fade->start();
    update();
}

QRect BatchChip::labelRect(int width) const
{
    using namespace chip_detail;
    // At 100 px wide the label gets 100 - 24 - 16 - 6 = 54 px; at 46 px or less it still gets 1.
    const int room = std::max(1, width - 2 * kPadX - kIcon - kGap);
    const QFontMetrics metrics(labelFont(font()));
    return metrics.boundingRect(QRect(0, 0, room, 10'000), Qt::TextWordWrap, text());
}

QSize BatchChip::sizeHint() const
{
    using namespace chip_detail;
    const QFontMetrics metrics(labelFont(font()));
    const int labelWidth = metrics.horizontalAdvance(text());
    // The extra pixel keeps a label that exactly fills its room from wrapping.
    const int width = 2 * kPadX + kIcon + kGap + labelWidth + 1;
    return {width, heightForWidth(width)};
}

int BatchChip::heightForWidth(int width) const
{
    using namespace chip_detail;
    const int content = std::max(kIcon, labelRect(width).height());
    // Content of up to 24 px stays at the 36 px minimum; a 32 px label gives 44.
    return std::max(kMinHeight, content + 2 * kPadY);
}

void BatchChip::paintEvent(QPaintEvent *)
{
    using namespace chip_detail;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1 px outline on whole pixels and inside the widget.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const bool red = isEnabled() && m_danger;
    QColor fill = palette::kDanger;
    fill.setAlphaF(0.08);
    QColor outline = palette::kDanger;
    outline.setAlphaF(0.5);
    QPainterPath pill;
    pill.addRoundedRect(box, box.height() / 2, box.height() / 2);
    if (red)
        painter.fillPath(pill, fill);
    if (isDown()) {
        // The press tint comes from the shown colour, so it follows a fade.
        QColor ink = m_shown;
        ink.setAlphaF(0.12);
        painter.fillPath(pill, ink);
    }
    painter.setPen(QPen(red ? outline : m_tokens.border, 1));
    painter.drawPath(pill);
    const int top = (height() - kIcon) / 2;
    velmail::icon(m_icon, m_shown).paint(&painter, QRect(kPadX, top, kIcon, kIcon));
    painter.setPen(m_shown);
    painter.setFont(labelFont(font()));
    const QRect label = labelRect(width());
    const QRect area(kPadX + kIcon + kGap, (height() - label.height()) / 2,
                     width() - 2 * kPadX - kIcon - kGap, label.height());
    painter.drawText(area, Qt::TextWordWrap | Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace velmail
