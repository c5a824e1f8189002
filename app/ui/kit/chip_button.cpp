/*
 * Paints a chip whose look is picked at each paint from its base, checked, disabled and hover
 * styles, and layers ground, feedback and content in one of three orders. Setters that alter the
 * look ask for a repaint. When the chip is enabled or disabled, changeEvent starts a timer-driven
 * glide of the text colour. While it runs, m_fadeInk holds the colour of the moment and overrides
 * the style's.
 */
#include "ui/kit/chip_button.h"

#include "core/timers.h"
#include "ui/kit/kit_style.h"
#include "ui/theme/motion.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <chrono>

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
    // A button that is not checkable cannot be checked, so without this the look would not be
    // picked.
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
    return styleWhen(isEnabled());
}

// The first match wins: disabled, checked, hover, then the base style. A checked chip with a
// checked look thus shows no hover look, and a disabled chip without a disabled look can still
// show the checked one. The state is a parameter so that startFade can also ask for the look just
// left.
const KChipStyle &KChipButton::styleWhen(bool enabled) const
{
    if (!enabled && m_disabledStyle)
        return *m_disabledStyle;
    if (isChecked() && m_checkedStyle)
        return *m_checkedStyle;
    return m_hoverStyle && isTappable() && enabled && underMouse() ? *m_hoverStyle : m_style;
}

QColor KChipButton::shownInk() const
{
    return m_fadeInk ? *m_fadeInk : shownStyle().tone.fg;
}

QString KChipButton::shownText() const
{
    return shownStyle().shownText(m_text, width(), m_lead);
}

QSize KChipButton::sizeHint() const
{
    // A base look of 72×24 and a checked one of 80×22 together ask for 80×24.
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
    // A chip that wraps its words is never cut: narrower, it grows in height.
    if (m_style.wordWrap)
        return sizeHint();
    // A text shorter than an ellipsis is never cut.
    const QSize least = m_style.minimumSize();
    // A hint of 18 pixels under a style minimum of 30 gives 18.
    return {std::min(least.width(), sizeHint().width()), least.height()};
}

bool KChipButton::hasHeightForWidth() const
{
    return m_style.wordWrap;
}

int KChipButton::heightForWidth(int width) const
{
    // The tallest look at this width counts, so checking or disabling a wrapped chip keeps its
    // height.
    int height = m_style.heightFor(m_text, width);
    if (m_checkedStyle)
        height = std::max(height, m_checkedStyle->heightFor(m_text, width));
    if (m_disabledStyle)
        height = std::max(height, m_disabledStyle->heightFor(m_text, width));
    return height;
}

void KChipButton::paintContent(QPainter &p, const KChipStyle &style) const
{
    // An icon painter, when set, takes the place of the stored icon.
    if (m_iconPainter)
        kPaintChip(p, rect(), style, m_text, m_iconPainter, m_lead, m_endIcon);
    else
        kPaintChip(p, rect(), style, m_text, m_icon, m_lead, m_endIcon);
}

void KChipButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // A copy, so the glide's colour and the clear ground below can be written into it without
    // changing the stored style.
    KChipStyle style = shownStyle();
    if (m_fadeInk)
        style.tone.fg = *m_fadeInk;
    if (m_pressShade > 0) {
        if (isDown() && isTappable() && isEnabled()) {
            // The ground, the text's colour over it, then the border, the marks and the text.
            KChipStyle ground = style;
            ground.border = false;
            kPaintChip(p, rect(), ground, QString());
            // The shade is the text colour itself at the opacity m_pressShade, 0.1 being a tenth,
            // so the share has to lie between 0 and 1.
            ground.tone.bg = style.tone.fg;
            ground.tone.bg.setAlphaF(m_pressShade);
            kPaintChip(p, rect(), ground, QString());
            // Ground and shade are painted by now, and a solid ground would cover them. The border
            // stays on, because the two passes above left it out.
            style.tone.bg = Qt::transparent;
        }
        paintContent(p, style);
        // The shade already shows the press, so only the keyboard focus is passed on.
        if (isTappable() && isEnabled())
            KKitStyle::paintInteraction(p, tapShape(), false, false, showsKeyboardFocus());
        return;
    }
    if (m_shadeUnder) {
        // The ground, the shade, then the marks and the text on a clear ground.
        kPaintChip(p, rect(), style, QString());
        paintFeedback(p);
        KChipStyle content = style;
        content.tone.bg = Qt::transparent;
        // The first pass drew the border along with the ground, so it is not drawn again over the
        // shade.
        content.border = false;
        paintContent(p, content);
        return;
    }
    paintContent(p, style);
    // With a hover look the style itself shows the hovering, so the general feedback is replaced
    // by one that gets only the press and the focus.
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
    // A negative radius stands for fully round ends: a chip 36 high with an inset of 2 has a box
    // of 32 and a radius of 16.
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

void KChipButton::setIconPainter(KChipIconPainter painter)
{
    m_iconPainter = std::move(painter);
    update();
}

void KChipButton::setPressShade(qreal share)
{
    m_pressShade = share;
    update();
}

void KChipButton::setInkFade(int baseMs)
{
    // Takes effect at the next change of the enabled state; 0 or less makes the colour switch at
    // once.
    m_fadeBaseMs = baseMs;
}

void KChipButton::changeEvent(QEvent *event)
{
    KTappable::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        startFade();
}

void KChipButton::startFade()
{
    // From the colour shown a moment ago: the glide's of the moment, or the other state's look.
    const QColor from = m_fadeInk ? *m_fadeInk : styleWhen(!isEnabled()).tone.fg;
    // isEnabled() already gives the new state when the change event arrives, so this is the look
    // to reach, and the negated state above names the one left.
    const QColor to = shownStyle().tone.fg;
    // A chip turned on or off before it shows (one made without an action) takes its look at
    // once.
    const int ms = m_fadeBaseMs > 0 && isVisible() ? KMotion::ms(m_fadeBaseMs) : 0;
    // With nothing to glide, a glide still running is stopped and its colour dropped; otherwise
    // the old ink would go on overriding the style.
    if (ms <= 0 || from == to) {
        if (m_fadeTimer)
            m_fadeTimer->stop();
        m_fadeInk.reset();
        update();
        return;
    }
    // Made at the first glide and reused later, so the timeout is connected only once.
    if (!m_fadeTimer) {
        m_fadeTimer = KTimers::make(this);
        m_fadeTimer->setInterval(std::chrono::milliseconds(16));
        m_fadeTimer->setPrecise(true);
        connect(m_fadeTimer, &KTimer::timeout, this, &KChipButton::stepFade);
    }
    m_fadeFrom = from;
    m_fadeTo = to;
    m_fadeMs = ms;
    // A change in the middle of a glide restarts the clock with the full duration, from the colour
    // reached so far.
    m_fadeStart = KTimers::now();
    // Set before the first tick, so the next paint still has the old colour instead of a flash of
    // the new one.
    m_fadeInk = from;
    m_fadeTimer->start();
    update();
}

void KChipButton::stepFade()
{
    // Progress comes from the clock and not from counting ticks, so late ticks do not lengthen the
    // glide: 50 of 200 ms is 0.25. The divisor is above 0 because startFade returns early
    // otherwise.
    const qreal t = std::clamp(qreal(KTimers::now() - m_fadeStart) / m_fadeMs, qreal(0), qreal(1));
    if (t >= 1) {
        m_fadeTimer->stop();
        // Without the override the style's own colour counts again, so later hover and check
        // changes show.
        m_fadeInk.reset();
        update();
        return;
    }
    const auto mix = [t](float a, float b) { return a + (b - a) * float(t); };
    // At t = 0.25 a channel going from 0.2 to 0.6 stands at 0.3. Alpha is mixed too, so looks of
    // different opacity also blend smoothly.
    m_fadeInk = QColor::fromRgbF(
        mix(m_fadeFrom.redF(), m_fadeTo.redF()), mix(m_fadeFrom.greenF(), m_fadeTo.greenF()),
        mix(m_fadeFrom.blueF(), m_fadeTo.blueF()), mix(m_fadeFrom.alphaF(), m_fadeTo.alphaF()));
    update();
}
