/*
 * Floats a round button over a scrolling area and takes the area's scroll bar back to 0 when it is
 * clicked. Scroll bar and viewport changes end in follow(), which compares the offset with the
 * viewport height and calls animateTo() when the answer flips. m_visible is the wanted state and
 * changes at the start of a fade, so a button on its way out stays on screen until the fade ends.
 * Both animations take their length from KMotion, and a length of 0 or less applies the change at
 * once.
 */
#include "ui/views/back_to_top.h"

#include "ui/theme/motion.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr QColor kNavy = KTone::kNavy;
constexpr int kDiameter = 44;
constexpr int kEdge = 16;
constexpr int kFadeMs = 180;
constexpr int kScrollMs = 450;

/// The painted circle with its chevron; `progress` 0 (hidden) to 1 (shown) sets opacity and
/// scale.
class KBackToTopButton final : public QAbstractButton {
public:
    explicit KBackToTopButton(QWidget *parent) : QAbstractButton(parent)
    {
        // The widget is 52 px square for a 44 px circle, which leaves 4 px around it. The shadow
        // needs this room: with a radius of 23 and an offset of 2 it reaches 25 px below the
        // centre, where 26 are available.
        setFixedSize(kDiameter + 8, kDiameter + 8);
        setCursor(Qt::PointingHandCursor);
    }
    void setProgress(double progress)
    {
        m_progress = progress;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setOpacity(m_progress);
        const double scale = 0.8 + 0.2 * m_progress;
        painter.translate(width() / 2.0, height() / 2.0);
        painter.scale(scale, scale);
        // Elevation 4: a soft shadow under the circle.
        painter.setPen(Qt::NoPen);
        painter.setBrush(kCssColor(KCSS_BLACK, 40));
        painter.drawEllipse(QPointF(0, 2), kDiameter / 2.0 + 1, kDiameter / 2.0 + 1);
        painter.setBrush(isDown() ? kNavy.lighter(130) : kNavy);
        painter.drawEllipse(QPointF(0, 0), kDiameter / 2.0, kDiameter / 2.0);
        QPen chevron(Qt::white, 2.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
        painter.setPen(chevron);
        painter.setBrush(Qt::NoBrush);
        QPainterPath path;
        path.moveTo(-7, 3.5);
        path.lineTo(0, -3.5);
        path.lineTo(7, 3.5);
        painter.drawPath(path);
    }

private:
    double m_progress = 0;
};

} // namespace

BackToTop::BackToTop(QAbstractScrollArea *controller, const QString &label, QWidget *child,
                     int bottomOffset, QWidget *parent)
    : QWidget(parent), m_child(child), m_button(new KBackToTopButton(this)),
      m_fade(new QVariantAnimation(this)), m_bottomOffset(bottomOffset)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    if (child)
        layout->addWidget(child);
    m_button->setObjectName(QStringLiteral("back-to-top"));
    // Qt shows a tooltip that looks like markup as rich text, so the label is escaped here; the
    // accessible name takes it as it is.
    m_button->setToolTip(label.toHtmlEscaped());
    m_button->setAccessibleName(label);
    m_button->hide();
    connect(m_button, &QAbstractButton::clicked, this, &BackToTop::scrollToTop);
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        static_cast<KBackToTopButton *>(m_button)->setProgress(value.toDouble());
    });
    // Stopping a fade midway does not emit finished, and m_visible already holds the newest wish,
    // so a fade-out that was turned round does not hide the button.
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_visible)
            m_button->hide();
    });
    setController(controller);
}

void BackToTop::setController(QAbstractScrollArea *controller)
{
    if (m_controller == controller)
        return;
    if (m_controller) {
        m_controller->verticalScrollBar()->disconnect(this);
        m_controller->viewport()->removeEventFilter(this);
    }
    m_controller = controller;
    if (m_controller) {
        QScrollBar *bar = m_controller->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, this, &BackToTop::follow);
        connect(bar, &QScrollBar::rangeChanged, this, &BackToTop::follow);
        m_controller->viewport()->installEventFilter(this);
    }
    // The new list may already be scrolled, and no signal would say so until it moves.
    follow();
}

bool BackToTop::eventFilter(QObject *watched, QEvent *event)
{
    if (m_controller && watched == m_controller->viewport() && event->type() == QEvent::Resize)
        follow();
    return QWidget::eventFilter(watched, event);
}

void BackToTop::follow()
{
    if (!m_controller)
        return;
    const int offset = m_controller->verticalScrollBar()->value();
    const int viewport = m_controller->viewport()->height();
    // With a viewport of 600 px the button appears from offset 601 and goes again at 300. Offsets
    // between keep the present state, so small movements around one threshold do not make it
    // flicker.
    const bool visible = m_visible ? offset > viewport / 2.0 : offset > viewport;
    if (visible != m_visible)
        animateTo(visible);
}

void BackToTop::animateTo(bool visible)
{
    m_visible = visible;
    // Hidden, it takes no taps and is not announced.
    m_button->setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
    m_button->setFocusPolicy(visible ? Qt::StrongFocus : Qt::NoFocus);
    if (visible) {
        m_button->show();
        m_button->raise();
        place();
    }
    // A fade that is turned round goes on from the value it had reached, say 0.4, instead of
    // jumping to an end. This is read before stop(), after which the state is no longer Running.
    const double from = m_fade->state() == QAbstractAnimation::Running
                            ? m_fade->currentValue().toDouble()
                            : (visible ? 0.0 : 1.0);
    m_fade->stop();
    const int duration = KMotion::ms(kFadeMs);
    if (duration <= 0) {
        static_cast<KBackToTopButton *>(m_button)->setProgress(visible ? 1.0 : 0.0);
        if (!visible)
            m_button->hide();
        return;
    }
    m_fade->setStartValue(from);
    m_fade->setEndValue(visible ? 1.0 : 0.0);
    m_fade->setDuration(duration);
    m_fade->start();
}

void BackToTop::scrollToTop()
{
    if (!m_controller)
        return;
    QScrollBar *bar = m_controller->verticalScrollBar();
    const int duration = KMotion::ms(kScrollMs);
    if (duration <= 0) {
        bar->setValue(0);
        return;
    }
    delete m_scroll;
    m_scroll = new QVariantAnimation(this);
    m_scroll->setStartValue(bar->value());
    m_scroll->setEndValue(0);
    m_scroll->setDuration(duration);
    m_scroll->setEasingCurve(QEasingCurve::OutCubic);
    // The animation stays with the bar it started on, even if setController() changes the list
    // meanwhile, and does nothing more once that bar is destroyed.
    QPointer<QScrollBar> target(bar);
    connect(m_scroll, &QVariantAnimation::valueChanged, this, [target](const QVariant &value) {
        if (target)
            target->setValue(value.toInt());
    });
    m_scroll->start();
}

void BackToTop::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void BackToTop::place()
{
    // The distances apply to the circle, not to the larger widget. With a width of 400 the widget
    // starts at 400 - 16 - 44 - 4 = 336, so the circle spans 340 to 384 and leaves 16 px.
    const int margin = (m_button->width() - kDiameter) / 2;
    m_button->move(width() - kEdge - kDiameter - margin,
                   height() - (m_bottomOffset + kEdge) - kDiameter - margin);
    m_button->raise();
}
