/*
 * Shows one of three homes, splash, sign-in page or shell, inside a fixed first page of the root
 * navigator, and swaps it as the session changes. Session changes arrive through refresh() and
 * expiries through onExpired(); both end in rebuild(), which asks wantedHome() what to show and
 * replaces the widget only if the kind of home differs. The token flags and m_ending must
 * therefore be up to date before rebuild() is called.
 */
#include "shell/brisel_app.h"

#include "core/error_hook.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "desktop/desktop_updater.h"
#include "desktop/qa_shot.h"
#include "desktop/work_habits.h"
#include "kits/whats_new/whats_new.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/qr_links.h"
#include "nav/screen_registry.h"
#include "shell/app_start.h"
#include "shell/mobile_shell.h"
#include "shell/page_wrapper.h"
#include "shell/shell_log.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/theme.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// In logical pixels; the splash multiplies it by the screen's pixel ratio.
constexpr int kWordmarkWidth = 180;
constexpr std::chrono::milliseconds kWhatsNewDelay{900};

} // namespace

KSplash::KSplash(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("splash"));
    // A plain QWidget does not paint its palette's Window colour as background unless this is set.
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, KTheme::kSurface);
    setPalette(pal);
    auto *layout = new QVBoxLayout(this);
    auto *mark = new QLabel(this);
    mark->setObjectName(QStringLiteral("splash-wordmark"));
    const QPixmap wordmark(QStringLiteral(":/assets/brand/brisel-wordmark.png"));
    // Without the picture the label stays empty and the splash is just the plain surface.
    if (!wordmark.isNull()) {
        const qreal ratio = devicePixelRatioF();
        // Scaled to device pixels to stay sharp: at a ratio of 1.5 the picture is 270 pixels wide,
        // and setting the ratio on it brings it back to 180 logical pixels.
        QPixmap scaled =
            wordmark.scaledToWidth(int(kWordmarkWidth * ratio), Qt::SmoothTransformation);
        scaled.setDevicePixelRatio(ratio);
        mark->setPixmap(scaled);
    }
    mark->setAlignment(Qt::AlignCenter);
    layout->addWidget(mark, 0, Qt::AlignCenter);
}

BriselApp::BriselApp(bool workHabitsQa, QWidget *parent)
    : QWidget(parent), m_workHabitsQa(workHabitsQa)
{
    setObjectName(QStringLiteral("BriselApp"));
    const bool qaShot = KQaShot::instance().enabled();
    // Taken before the session is connected, so that the first change is compared with the real
    // state and a sign-out is recognised.
    m_hadToken = KSession::instance().signedIn();

    m_navigator = new KNavigator;
    m_navigator->setObjectName(QStringLiteral("root-navigator"));
    m_homeSlot = new QWidget;
    m_homeSlot->setObjectName(QStringLiteral("root-home"));
    auto *slotLayout = new QVBoxLayout(m_homeSlot);
    slotLayout->setContentsMargins(0, 0, 0, 0);
    slotLayout->setSpacing(0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(kWrapPage(m_navigator));
    // The slot is the page that popToFirst() returns to. Homes are exchanged inside it, so the
    // navigator's first page itself stays the same.
    m_navigator->push(m_homeSlot);
    KNav::instance().setRootNavigator(m_navigator);

    // Lifecycle: the work-habit tracking knows whether the program is in front.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState s) {
        BriselWorkHabits::instance().setForeground(s == Qt::ApplicationActive);
    });
    BriselWorkHabits::instance().observeRoot(m_navigator);
    // A screenshot run starts the tracking with false, unless it is the run for the work habits
    // themselves.
    BriselWorkHabits::instance().start(m_workHabitsQa || !qaShot);
    // Posted to the event loop, so it runs after this constructor has returned; with this object
    // as context it is dropped if the view is deleted first.
    if (!qaShot)
        QTimer::singleShot(0, this, [] { KDesktopUpdater::start(); });
    connect(&KSession::instance(), &KSession::changed, this, &BriselApp::refresh);
    // Queued: the expiry is signalled from inside a failing request, whose caller must finish
    // before the session it is using goes away.
    connect(
        &KSessionExpiryBus::instance(), &KSessionExpiryBus::expiredSignalled, this,
        [this] { onExpired(); }, Qt::QueuedConnection);
    if (!qaShot)
        static_cast<void>(KQrLinks::instance());
    rebuild();
}

BriselApp::~BriselApp()
{
    if (BriselWorkHabits::hasInstance())
        BriselWorkHabits::instance().stop();
}

BriselApp::Home BriselApp::wantedHome() const
{
    const KSession &session = KSession::instance();
    if (!session.loaded() || m_ending)
        return Home::Splash;
    // The refused token blocks only itself: after "A" was refused and its sign-out failed, a
    // session still holding "A" gets the sign-in page, while a new sign-in with "B" gets the
    // shell.
    if (!session.signedIn() || (!m_refusedToken.isEmpty() && session.bearer() == m_refusedToken))
        return Home::SignIn;
    return Home::Shell;
}

void BriselApp::refresh()
{
    const bool hasToken = KSession::instance().signedIn();
    // Only the step from signed in to signed out closes pages. Other session changes leave the
    // open pages and the hub alone.
    if (m_hadToken && !hasToken) {
        m_navigator->popToFirst();
        KHub::instance().clear();
    }
    m_hadToken = hasToken;
    rebuild();
}

void BriselApp::rebuild()
{
    const Home home = wantedHome();
    // The widget test makes the first call build something, since m_home already starts as Splash.
    // With an unchanged home the widget is kept, along with whatever it read from the session when
    // it was built.
    if (m_homeWidget && home == m_home)
        return;
    m_home = home;
    // Deleted at once and before its successor is built, so two homes never exist side by side.
    delete m_homeWidget;
    m_homeWidget = buildHome(home);
    m_homeSlot->layout()->addWidget(m_homeWidget);
    m_homeWidget->show();
}

QWidget *BriselApp::buildHome(Home home)
{
    switch (home) {
    case Home::Splash:
        return new KSplash;
    case Home::SignIn:
        return KScreenRegistry::make(QStringLiteral("LoginScreen"));
    case Home::Shell:
        break;
    }
    QWidget *shell = new KMobileShell;
    if (!KQaShot::instance().enabled())
        shell = new VelmarWhatsNewGate(&VelmarWhatsNew::instance(), shell, kWhatsNewDelay);
    // The notice is the outermost widget, so homeWidget() returns it and not the shell. The gate
    // sits between the two in ordinary runs only.
    return new WorkHabitsNotice(KSession::instance().lang(), shell);
}

QCoro::Task<void> BriselApp::onExpired()
{
    QPointer guard(this);
    // Kept from before the sign-out, to tell afterwards whether the session still holds the same
    // token.
    const QString token = KSession::instance().bearer();
    // The ended session's pages go at once: its sign-out steps (the mail service's sign-out,
    // the secure store) may take seconds, and the pages are no longer the user's.
    m_ending = true;
    // m_ending is already set here, so session changes that arrive during the sign-out find
    // wantedHome() answering Splash.
    m_navigator->popToFirst();
    KHub::instance().clear();
    rebuild();
    bool failed = false;
    try {
        co_await KSession::instance().signOut();
    } catch (...) {
        failed = true;
        qCCritical(lcAppShell).noquote() << "[app] falha ao encerrar a sessão expirada:"
                                         << KErrorHook::describe(std::current_exception());
    }
    // Placed before the guard test, so the bus is reset even if this view was deleted during the
    // sign-out, and also when the sign-out failed.
    if (KSessionExpiryBus::hasInstance())
        KSessionExpiryBus::instance().reset();
    if (!guard)
        co_return;
    m_ending = false;
    // If another token has taken its place meanwhile, nothing is marked as refused and the session
    // decides the home as usual.
    if (failed && KSession::instance().signedIn() && KSession::instance().bearer() == token) {
        m_refusedToken = token;
        m_navigator->popToFirst();
        KHub::instance().clear();
    }
    rebuild();
}
