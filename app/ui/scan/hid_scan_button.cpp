/*
 * Paints the reader's state as a pill with icon and label, and opens the test dialog on a click.
 * Label, icon, colours and width all come from ready(), which asks the followed target at each
 * call, so a change of readiness needs only new geometry and a repaint. The flash is a separate
 * state, driven by the scanner's signal and a single-shot timer.
 */
#include "ui/scan/hid_scan_button.h"

#include "l10n/scan_texts.h"
#include "ui/kit/kit_style.h"
#include "ui/scan/hid_scan_dialog.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/scan/hid_scanner.h"
#include "ui/scan/scan_type.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QPainter>
#include <QTimer>

namespace {

constexpr int kHeight = 34;
constexpr int kPad = 10;
constexpr int kIcon = 16;
constexpr int kGap = 6;
constexpr int kMaxLabel = 110;

QFont labelFont()
{
    return KKitStyle::font(scan_type::kLabelFontPx, QFont::Bold);
}

} // namespace

HidScanButton::HidScanButton(QWidget *parent) : KTappable(parent), m_flashTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("hid-scan-button"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setToolTip(hidScanText(QStringLiteral("btn")).toHtmlEscaped());
    setAccessibleName(hidScanText(QStringLiteral("btn")));
    m_flashTimer->setSingleShot(true);
    m_flashTimer->setTimerType(Qt::PreciseTimer); // never ends early
    connect(m_flashTimer, &QTimer::timeout, this, [this] { setFlashing(false); });
    // The connection is tried only here, so the scanner must exist before the button is built for
    // the button to flash.
    if (HidScanner::hasInstance()) {
        connect(&HidScanner::instance(), &HidScanner::flashed, this, [this] {
            // Starting a running timer restarts it: a second delivery at 500 ms keeps the flash
            // until 1400 ms. setFlashing() ignores the repeated true, so flashingChanged is
            // emitted once for the whole stretch.
            m_flashTimer->start(kFlashMs);
            setFlashing(true);
        });
    }
    connect(this, &QAbstractButton::clicked, this, [this] { showHidScanDialog(this); });
    KKitStyle::followTextScale(this);
}

void HidScanButton::follow(HidScanTarget *target)
{
    if (target == m_target)
        return;
    // Drops the old target's connections to this button, otherwise it would go on triggering
    // updates here.
    if (m_target)
        disconnect(m_target, nullptr, this, nullptr);
    m_target = target;
    if (m_target)
        connect(m_target, &HidScanTarget::readyChanged, this, [this] {
            // The label differs between the two states and so does the width, which is why the
            // layout is told as well.
            updateGeometry();
            update();
        });
    updateGeometry();
    update();
}

bool HidScanButton::event(QEvent *event)
{
    // The nearest target depends on the ancestors. ParentChange covers a move of the button
    // itself; Show covers a target that was added after the button, as HidScanCheckPage does.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        follow(HidScanTarget::nearest(this));
    return KTappable::event(event);
}

bool HidScanButton::ready() const
{
    // Before the first follow(), or after the followed target was deleted, the search is made on
    // the spot.
    const HidScanTarget *target = m_target ? m_target.data() : HidScanTarget::nearest(this);
    return !target || target->ready();
}

QString HidScanButton::labelText() const
{
    return scanReadyText(ready() ? QStringLiteral("ready") : QStringLiteral("paused"));
}

QString HidScanButton::iconName() const
{
    return ready() ? QStringLiteral("qr_code") : QStringLiteral("hourglass_empty");
}

QColor HidScanButton::background() const
{
    // The flash outranks readiness but changes only the background; text, icon and border keep the
    // colours of ready().
    if (m_flashing)
        return KTheme::kSuccessFlash;
    return ready() ? KTheme::kSuccessSurface : KTheme::kNeutralSurface;
}

void HidScanButton::setFlashing(bool flashing)
{
    if (flashing == m_flashing)
        return;
    m_flashing = flashing;
    update();
    Q_EMIT flashingChanged(flashing);
}

QSize HidScanButton::sizeHint() const
{
    // +1: rounding of the painted advance must not elide a label that fits.
    const int text =
        std::min(kMaxLabel, QFontMetrics(labelFont(), this).horizontalAdvance(labelText()) + 1);
    // A label of 70 pixels gives 10 + 16 + 6 + 71 + 10 = 113. The cap on the label limits the
    // width to 152.
    return {kPad + kIcon + kGap + text + kPad, kHeight};
}

QSize HidScanButton::minimumSizeHint() const
{
    return sizeHint();
}

QPainterPath HidScanButton::tapShape() const
{
    QPainterPath path;
    // The outline is drawn centred on this path, so the half-pixel inset keeps a one-pixel line
    // inside the widget.
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusSmall,
                        KTheme::kRadiusSmall);
    return path;
}

void HidScanButton::paintEvent(QPaintEvent *)
{
    const bool isReady = ready();
    const QColor text = isReady ? KTheme::kSuccess : KTheme::kSlate;
    const QColor border = isReady ? KTheme::kSuccessLine : KTheme::kNeutralLine;

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = tapShape();
    p.fillPath(shape, background());
    p.setPen(QPen(border, KTheme::kLineWidth));
    p.drawPath(shape);

    const int iconTop = (height() - kIcon) / 2;
    p.drawPixmap(QRect(kPad, iconTop, kIcon, kIcon),
                 KIcons::pixmap(iconName(), kIcon, text, devicePixelRatioF()));
    const QFont font = labelFont();
    p.setFont(font);
    p.setPen(text);
    // Mirrors the sum in sizeHint(): at the full width of 152 it leaves 110 for the text, and a
    // longer label is elided.
    const QRect textRect(kPad + kIcon + kGap, 0, width() - kPad - kIcon - kGap - kPad, height());
    const QString label = p.fontMetrics().elidedText(labelText(), Qt::ElideRight, textRect.width());
    p.drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, label);
    // Painted last so that the feedback lies over the background, icon and label.
    paintFeedback(p);
}
