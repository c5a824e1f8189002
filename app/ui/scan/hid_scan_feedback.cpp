/*
 * Gives feedback on a scan as a sound cue from the scanner and a short notice painted over the
 * window. Both entry points play their cue and then call ScanNotice::show, which replaces the
 * notice kept in s_current. The notice places itself, watches its window for resizing and new
 * children, and closes on a timer.
 */
#include "ui/scan/hid_scan_feedback.h"

#include "l10n/scan_texts.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/theme.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// A QPointer, so it turns null by itself when the notice closes or its window is destroyed.
QPointer<ScanNotice> s_current;

constexpr int kMargin = 12;

} // namespace

void HidScanFeedback::received(QWidget *context)
{
    if (HidScanner::hasInstance())
        HidScanner::instance().playCue(false);
    ScanNotice::show(context, scanReadyText(QStringLiteral("received")));
}

void HidScanFeedback::error(QWidget *context)
{
    if (HidScanner::hasInstance())
        HidScanner::instance().playCue(true);
    ScanNotice::show(context, scanReadyText(QStringLiteral("error")));
}

ScanNotice *ScanNotice::show(QWidget *context, const QString &text)
{
    QWidget *window = context ? context->window() : nullptr;
    if (!window)
        return nullptr;
    // Deleted at once instead of closed, so two notices do not overlap. Its pending timer goes
    // with it, because the notice is the timer's context.
    if (s_current)
        delete s_current.data();
    auto *notice = new ScanNotice(window, text);
    s_current = notice;
    // The static show of this class hides QWidget's, so the base version has to be named.
    notice->QWidget::show();
    notice->raise();
    return notice;
}

ScanNotice *ScanNotice::current()
{
    return s_current;
}

ScanNotice::ScanNotice(QWidget *window, const QString &text)
    : QWidget(window), m_label(new QLabel(text, this))
{
    setObjectName(QStringLiteral("hid-scan-notice"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The timer below only calls close(); this attribute turns that into deletion.
    setAttribute(Qt::WA_DeleteOnClose);
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    KTheme::setRole(m_label, KTheme::Type::BodyStrong);
    QPalette palette = m_label->palette();
    palette.setColor(QPalette::WindowText, KTheme::kOnPrimary);
    m_label->setPalette(palette);
    m_label->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kOnPrimary.name()));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceM, KTheme::kSpaceL, KTheme::kSpaceM);
    layout->addWidget(m_label);

    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(18);
    shadow->setOffset(0, 4);
    shadow->setColor(kCssColor(KCSS_BLACK, 70));
    setGraphicsEffect(shadow);

    // The window is watched so that the notice can follow its size and stay above children added
    // later.
    window->installEventFilter(this);
    place();

    QTimer::singleShot(HidScanFeedback::kNoticeMs, this, [this] {
        if (s_current == this)
            close();
    });
}

QString ScanNotice::text() const
{
    return m_label->text();
}

void ScanNotice::place()
{
    const QWidget *window = parentWidget();
    // In a window 400 wide the room is 376: a hint of 500 is cut to 376 and starts at x = 12,
    // while a hint of 200 stays and starts at x = 100. A window narrower than both margins gives
    // 0, not a negative width.
    const int room = std::max(0, window->width() - 2 * kMargin);
    const int width = std::min(room, sizeHint().width());
    // The label wraps, so the height depends on the width just chosen; the plain hint serves when
    // the layout gives no height for that width.
    const int height = heightForWidth(width) > 0 ? heightForWidth(width) : sizeHint().height();
    setGeometry((window->width() - width) / 2, HidScanFeedback::kNoticeTop, width, height);
}

bool ScanNotice::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget()) {
        if (event->type() == QEvent::Resize)
            place();
        else if (event->type() == QEvent::ChildAdded)
            QTimer::singleShot(0, this, [this] { raise(); });
    }
    // The event is only observed, and the window still handles it.
    return QWidget::eventFilter(watched, event);
}

void ScanNotice::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    card.addRoundedRect(QRectF(rect()), KTheme::kRadiusControl, KTheme::kRadiusControl);
    painter.fillPath(card, KTheme::kNotice);
}
