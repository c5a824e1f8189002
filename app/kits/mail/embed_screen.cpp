/*
 * Shows one page at a time for an embedded mail session and swaps it as the session changes. The
 * constructor subscribes to AppState, starts the session and builds the first page. From then on
 * each notification leads to rebuild(), which works out the state afresh from AppState and its own
 * flags, then keeps the current page or replaces it. The opening and failure pages are wrapped by
 * framePage(), while the mailbox is used as it comes. retry() goes through the same rebuild().
 */
#include "kits/mail/embed_screen.h"

#include "core/detach.h"
#include "kits/mail/app_state.h"
#include "kits/mail/brand.h"
#include "kits/mail/mail_args.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/kit/action_button.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

namespace velmail {

namespace embed_detail {

/// The page's own ground in the kit's light tokens.
class Ground final : public QWidget {
public:
    explicit Ground(QColor color, QWidget *parent = nullptr)
        : QWidget(parent), m_color(std::move(color))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), m_color); }

private:
    QColor m_color;
};

} // namespace embed_detail

EmbedScreen::EmbedScreen(std::shared_ptr<VelmailHost> host, std::function<void()> onClose,
                         QWidget *parent)
    : QWidget(parent), m_host(std::move(host)), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("VelmailEmbedScreen"));
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    AppState &state = AppState::instance();
    // Both signals are connected before the session starts, so a notification sent while
    // startEmbedded() is still in its first synchronous part isn't missed.
    connect(&state, &AppState::changed, this, &EmbedScreen::rebuild);
    connect(&state, &AppState::signInEnded, this, &EmbedScreen::rebuild);
    // Not awaited: the page follows the session's notifications.
    kDetach(state.startEmbedded(m_host), QStringLiteral("opening the mailbox"));
    rebuild();
}

// Puts body under a bar with a back button and returns the whole as a page without a parent;
// rebuild() gives it one. The body takes the stretch, so the bar keeps its own height.
QWidget *EmbedScreen::framePage(QWidget *body)
{
    const Tokens tokens = Tokens::of(AppState::instance().brand(), false);
    auto *page = new embed_detail::Ground(tokens.bg);
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *bar = new KAppBar(QStringLiteral("VelMail"), page);
    bar->setObjectName(QStringLiteral("velmail-embed-bar"));
    auto *back = new QToolButton(bar);
    back->setObjectName(QStringLiteral("close"));
    back->setAccessibleName(QStringLiteral("close"));
    back->setIcon(icon(QStringLiteral("back"), tokens.ink));
    back->setIconSize(QSize(20, 20));
    back->setFixedSize(44, 44);
    back->setAutoRaise(true);
    QPointer<EmbedScreen> self(this);
    connect(back, &QToolButton::clicked, this, [self] {
        if (self && self->m_onClose) {
            // Runs a copy, since the callback may delete this screen, and m_onClose with it, while
            // it is still executing.
            const std::function<void()> close = self->m_onClose;
            close();
        }
    });
    bar->addLeading(back);
    column->addWidget(bar);
    column->addWidget(body, 1);
    return page;
}

// Picks the state first, then the page. Being signed in wins over a leftover error, an error
// counts only while no retry or sign-in runs, and anything undecided is Opening. For example, an
// error with m_retrying true gives Opening; once m_retrying is false and no sign-in runs, it gives
// Failed.
void EmbedScreen::rebuild()
{
    const AppState &session = AppState::instance();
    State next = State::Opening;
    if (session.signedIn())
        next = State::SignedIn;
    else if (session.embedError() && !m_retrying && !session.signInRunning())
        next = State::Failed;
    // Signed out here (the account deleted, this device disconnected) with no sign-in on its
    // way: the failure page offers "Try again" rather than opening for ever.
    else if (m_built && m_state != State::Opening && !session.token() && !m_retrying &&
             !session.signInRunning())
        next = State::Failed;

    if (next == State::SignedIn) {
        const QString key = session.me()->activeAccount;
        // A notification for the same account keeps the mailbox and whatever is open in it; a
        // changed activeAccount gets past this and builds a new one.
        if (m_built && m_state == State::SignedIn && m_homeKey == key)
            return;
        QWidget *home = kMakeScreen(MailHomeArgs{key, session.me()->email},
                                    {{QStringLiteral("close"), m_onClose}});
        m_homeKey = key;
        m_home = home;
        if (m_page)
            m_page->deleteLater();
        m_page = home;
    } else {
        // Keeps the spinner running through repeated notifications. m_built matters on the first
        // call, when m_state is already Opening but no page exists. Failed isn't skipped, as the
        // error to show may have changed.
        if (m_built && m_state == next && next == State::Opening)
            return;
        const Tokens tokens = Tokens::of(session.brand(), false);
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(24, 24, 24, 24);
        column->setSpacing(0);
        column->addStretch(1);
        if (next == State::Opening) {
            auto *spinner = new KLoading(28, tokens.accent, body);
            spinner->setObjectName(QStringLiteral("velmail-embed-progress"));
            column->addWidget(spinner, 0, Qt::AlignHCenter);
            column->addSpacing(14);
            auto *text =
                new KKitLabel(L::app().t(QStringLiteral("kit_embed_opening")),
                              mail_type::kEmbedOpeningPx, QFont::Normal, tokens.muted, body);
            text->setObjectName(QStringLiteral("velmail-embed-opening"));
            text->setAlignment(Qt::AlignCenter);
            column->addWidget(text);
        } else {
            const L l = L::app();
            auto *mark =
                new KIconView(icon(QStringLiteral("mail"), tokens.muted), 44, tokens.muted, body);
            column->addWidget(mark, 0, Qt::AlignHCenter);
            column->addSpacing(14);
            auto *fail =
                new KKitLabel(l.t(QStringLiteral("kit_embed_fail")), mail_type::kFailureTitlePx,
                              QFont::DemiBold, tokens.ink, body);
            fail->setObjectName(QStringLiteral("velmail-embed-fail"));
            fail->setAlignment(Qt::AlignCenter);
            fail->setWordWrap(true);
            column->addWidget(fail);
            column->addSpacing(6);
            if (session.embedError()) {
                auto *reason =
                    new KKitLabel(errText(session.embedError()), mail_type::kFailureReasonPx,
                                  QFont::Normal, tokens.muted, body);
                reason->setObjectName(QStringLiteral("velmail-embed-error"));
                reason->setAlignment(Qt::AlignCenter);
                reason->setWordWrap(true);
                column->addWidget(reason);
            }
            column->addSpacing(18);
            KHeroAction action;
            action.label = l.t(QStringLiteral("app_retry"));
            action.icon = icon(QStringLiteral("refresh"), KTheme::kOnPrimary);
            QPointer<EmbedScreen> self(this);
            action.onPressed = [self] {
                if (self)
                    self->retry();
            };
            auto *button = new KActionButton(action, false, body);
            button->setObjectName(QStringLiteral("velmail-embed-retry"));
            button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
            column->addWidget(button, 0, Qt::AlignHCenter);
        }
        column->addStretch(1);
        QWidget *page = framePage(body);
        m_home = nullptr;
        m_homeKey.clear();
        // Deletion is deferred because rebuild() can be running inside a click on this very page,
        // as when the retry button is pressed.
        if (m_page)
            m_page->deleteLater();
        m_page = page;
    }
    m_state = next;
    m_built = true;
    // setParent() hides a widget, hence the show() below. The old page leaves the layout when its
    // deferred deletion runs.
    m_page->setParent(this);
    m_layout->addWidget(m_page);
    m_page->show();
}

void EmbedScreen::retry()
{
    // Set before rebuild(), so the error of the last attempt doesn't bring the failure page
    // straight back and the spinner shows instead.
    m_retrying = true;
    rebuild();
    QPointer<EmbedScreen> self(this);
    // The lambda captures nothing and takes the pointer as a parameter, which is copied into the
    // coroutine's frame; captures would die with the lambda object at the end of this statement.
    kDetach(
        [](QPointer<EmbedScreen> page) -> QCoro::Task<void> {
            QCoro::Task<void> retrying = AppState::instance().embedRetry();
            co_await std::move(retrying);
            if (!page)
                co_return;
            page->m_retrying = false;
            page->rebuild();
        }(self),
        QStringLiteral("retrying the mailbox"));
}

} // namespace velmail
