#include "ui/kit/chip_button.h"

#include "ui/kit/kit_style.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

KChipButton::KChipButton(QString text, KChipStyle style, QWidget *parent)
    : KTappable(parent), m_text(std::move(text)), m_style(style)
{
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    updateName();
    KKitStyle::followTextScale(this);
}

void KChipButton::setChipText(QString text)
{
    m_text = std::move(text);
    updateName();
    updateGeometry();
    update();
}

void KChipButton::setLeadText(QString lead)
{
    m_lead = std::move(lead);
    updateName();
    updateGeometry();
    update();
}

void KChipButton::updateName()
{
    setAccessibleName(m_style.lead ? m_lead + QLatin1Char(' ') + m_text : m_text);
}

void KChipButton::setChipStyle(KChipStyle style)
{
    m_style = style;
    updateGeometry();
    update();
}

void KChipButton::setCheckedStyle(KChipStyle style)
{
    m_checkedStyle = style;
    setCheckable(true);
    updateGeometry();
    update();
}

void KChipButton::setDisabledStyle(KChipStyle style)
{
    m_disabledStyle = style;
    updateGeometry();
    update();
}

void KChipButton::setChipIcon(QIcon icon)
{
    m_icon = std::move(icon);
    update();
}

const KChipStyle &KChipButton::shownStyle() const
{
    if (!isEnabled() && m_disabledStyle)
        return *m_disabledStyle;
    if (isChecked() && m_checkedStyle)
        return *m_checkedStyle;
    return m_hoverStyle && isTappable() && isEnabled() && underMouse() ? *m_hoverStyle : m_style;
}

QString KChipButton::shownText() const
{
    return shownStyle().shownText(m_text, width(), m_lead);
}

QSize KChipButton::sizeHint() const
{
    QSize size = m_style.sizeFor(m_text, m_lead);
    // Checking or locking a chip never moves its neighbours: it asks for the largest of its
    // looks.
    if (m_checkedStyle)
        size = size.expandedTo(m_checkedStyle->sizeFor(m_text, m_lead));
    if (m_disabledStyle)
        size = size.expandedTo(m_disabledStyle->sizeFor(m_text, m_lead));
    return size;
}

QSize KChipButton::minimumSizeHint() const
{
    // A text shorter than an ellipsis is never cut.
    const QSize least = m_style.minimumSize();
    return {std::min(least.width(), sizeHint().width()), least.height()};
}

void KChipButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_shadeUnder) {
        // The ground, the shade, then the marks and the text on a clear ground.
        const KChipStyle &style = shownStyle();
        kPaintChip(p, rect(), style, QString());
        paintFeedback(p);
        KChipStyle content = style;
        content.tone.bg = Qt::transparent;
        content.border = false;
        kPaintChip(p, rect(), content, m_text, m_icon, m_lead, m_endIcon);
        return;
    }
    kPaintChip(p, rect(), shownStyle(), m_text, m_icon, m_lead, m_endIcon);
    if (!m_hoverStyle)
        paintFeedback(p);
    else if (isTappable() && isEnabled())
        KKitStyle::paintInteraction(p, tapShape(), false, isDown(), showsKeyboardFocus());
}

QPainterPath KChipButton::tapShape() const
{
    const KChipStyle &style = shownStyle();
    const qreal in = style.groundInset;
    const QRectF box = QRectF(rect()).adjusted(in, in, -in, -in);
    const qreal radius = style.radius < 0 ? box.height() / 2 : style.radius;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    return path;
}

void KChipButton::setHoverStyle(KChipStyle style)
{
    m_hoverStyle = style;
    updateGeometry();
    update();
}

void KChipButton::setEndIcon(QIcon icon)
{
    m_endIcon = std::move(icon);
    update();
}

void KChipButton::setShadeUnderContent(bool under)
{
    m_shadeUnder = under;
    update();
}
