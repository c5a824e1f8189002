/*
 * Lays out a one-column failure page in the constructor and offers one way on, a retry callback
 * handed in by the caller. The message is settled at construction, and `message()` reads it back
 * from the label, so no second copy is kept. The button leads to the private `retry()`, which pops
 * the page before it runs the callback; the callback must therefore not rely on this page.
 */
#include "screens/hosts/qr_failure_screen.h"

#include "l10n/s.h"
#include "screens/hosts/hosts_style.h"
#include "screens/hosts/hosts_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPointer>
#include <QVBoxLayout>

namespace hosts_qr {
/// The content column's widest and its margin.
constexpr int kMaxWidth = 480;
constexpr int kMargin = 24;
constexpr int kIconPx = 64;
} // namespace hosts_qr

QrFailureScreen::QrFailureScreen(QString message, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), m_retry(std::move(retry))
{
    setObjectName(QStringLiteral("QrFailureScreen"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    KAppBar *bar = kPageBar(this, QStringLiteral("qr_failure"));
    bar->setTitle(S::t(QStringLiteral("ql_native_title")));
    page->addWidget(bar);

    auto *content = new QWidget(this);
    content->setObjectName(QStringLiteral("qr_failure_content"));
    // The limit includes both side margins, so the text itself gets at most 480 pixels: 480 + 2 *
    // 24 = 528 for the widget.
    content->setMaximumWidth(hosts_qr::kMaxWidth + 2 * hosts_qr::kMargin);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(hosts_qr::kMargin, hosts_qr::kMargin, hosts_qr::kMargin,
                               hosts_qr::kMargin);
    column->setSpacing(0);
    // This stretch and the equal one after the button share the spare height, which keeps the
    // group vertically centred.
    column->addStretch(1);
    auto *icon = new KIconView(KIcons::named(QStringLiteral("qr_code")), hosts_qr::kIconPx,
                               hosts_style::kQrIcon, content);
    icon->setObjectName(QStringLiteral("qr_failure_icon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(KTheme::kSpaceM);
    // Trimming serves the blank test alone; a message with any visible text is shown as it came,
    // outer spaces included.
    const QString shown =
        message.trimmed().isEmpty() ? S::t(QStringLiteral("ql_native_failure")) : message;
    m_message = new KKitLabel(shown, hosts_type::kQrFailureMessagePx, QFont::Normal, KTheme::kText,
                              content);
    m_message->setObjectName(QStringLiteral("qr_failure_message"));
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    column->addWidget(m_message);
    column->addSpacing(20);
    KHeroAction action;
    action.label = S::t(QStringLiteral("common_retry"));
    action.icon = KIcons::named(QStringLiteral("refresh"), KTheme::kOnPrimary);
    action.kind = KActionKind::Primary;
    QPointer<QrFailureScreen> self(this);
    // The page may be deleted while the button's callback still exists, so it holds a QPointer and
    // does nothing once the page is gone.
    action.onPressed = [self] {
        if (self)
            self->retry();
    };
    auto *button = new KActionButton(action, false, content);
    button->setObjectName(QStringLiteral("retry"));
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch(1);

    // The factor 100 gives the content nearly all the width until its maximum is reached; the side
    // stretches then take the rest. In a 1000-pixel row the content stops at 528 and 236 remain on
    // each side.
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->addStretch(1);
    row->addWidget(content, 100);
    row->addStretch(1);
    page->addLayout(row, 1);
}

QString QrFailureScreen::message() const
{
    return m_message->text();
}

void QrFailureScreen::retry()
{
    // The page goes first, so that a second failure leaves one failure page.
    const std::function<void()> retryNow = m_retry;
    // The callback was copied to a local first because the pop may end this page's life and its
    // members with it. From here on nothing may touch `this`.
    if (KNavigator *navigator = KNavigator::of(this))
        navigator->pop();
    if (retryNow)
        retryNow();
}
