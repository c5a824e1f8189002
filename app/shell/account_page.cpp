/*
 * Shows the account settings as a set of tabs and carries out signing out. Each tab has a builder
 * function that receives the parent for its page; two of them take their page from the screen
 * registry. The profile builder stores its labels and button in guarded pointers, which the page's
 * load uses to refresh the name and workspace. The static sign-out works without a page, and the
 * button's handler only wraps it to block further clicks meanwhile.
 */
#include "shell/account_page.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/error_hook.h"
#include "core/session.h"
#include "core/workspace.h"
#include "desktop/work_habits.h"
#include "foundation/push.h"
#include "kits/notify/notify.h"
#include "kits/settings/settings.h"
#include "kits/whats_new/whats_new.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/screen_registry.h"
#include "shell/app_start.h"
#include "ui/kit/kit_label.h"
#include "ui/theme/text_scale.h"
#include "ui/theme/theme.h"

#include <QLabel>
#include <QLoggingCategory>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcAccount, "brisel.account")

namespace {

QPushButton *rowButton(const QString &text, const char *name, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

/// A page of another area shown inside a tab (a placeholder when it is not built).
QWidget *hosted(QWidget *page, QWidget *parent)
{
    // The registry may have no page to give; an empty widget then takes its place, so the tab
    // frame still receives a valid page.
    if (!page)
        page = new QWidget;
    page->setParent(parent);
    return page;
}

} // namespace

KAccountPage::KAccountPage(const QString &initialTab, QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("ProfileScreen"));
    const QString iso = brisel::briselIntroIso(KSession::instance().lang());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    VelmarSettingsTabs::Options options;
    // Must equal one of the ids listed below, such as "about", to select that tab.
    options.initialId = initialTab;
    options.tabs = {
        {QStringLiteral("profile"), S::t(QStringLiteral("profile_title")), QStringLiteral("person"),
         [this](QWidget *parent) { return profilePage(parent); }},
        {QStringLiteral("text_size"), S::t(QStringLiteral("ts_title")),
         QStringLiteral("text_fields"),
         [](QWidget *parent) -> QWidget * {
             return new VelmarSettingsPage(
                 {new KTextScalePicker(QStringLiteral("Ctrl"))},
                 QMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL),
                 parent);
         }},
        {QStringLiteral("notifications"), VelmarPushTexts::of(iso).title(),
         QStringLiteral("notifications"),
         [](QWidget *parent) {
             // The lookup happens when the builder runs, not when the options are put together, so
             // the screen is created only if its tab is built.
             return hosted(
                 KScreenRegistry::make(QStringLiteral("VelmarNotificationSettingsScreen")), parent);
         }},
        {QStringLiteral("about"), WhatsNewStrings(iso).t(QStringLiteral("screen")),
         QStringLiteral("info"),
         [](QWidget *parent) {
             return hosted(KScreenRegistry::make(QStringLiteral("VelmarWhatsNewScreen")), parent);
         }},
    };
    m_tabs = new VelmarSettingsTabs(std::move(options), this);
    layout->addWidget(m_tabs);
}

// Each call creates new widgets and points `m_name`, `m_workspace` and `m_signOut` at them, so
// these members refer to the latest build. The rows have no parent until they are handed to the
// settings page at the end.
QWidget *KAccountPage::profilePage(QWidget *parent)
{
    QList<QWidget *> rows;
    m_name = kPlainLabel(QString());
    m_name->setObjectName(QStringLiteral("account_name"));
    KTheme::setRole(m_name, KTheme::Type::Title);
    rows << m_name;
    m_workspace = kPlainLabel(QString());
    m_workspace->setObjectName(QStringLiteral("account_workspace"));
    rows << m_workspace;
    // Has to follow the creation of both labels: with either one missing it returns without
    // writing, and the new tab would stay blank until the next load.
    showAccount();
    // The tile takes a pointer to the instance's consent object, so it is added only when that
    // instance exists; otherwise the sign-out button directly follows the workspace.
    if (BriselWorkHabits::hasInstance())
        rows << new WorkHabitsSettingsTile(&BriselWorkHabits::instance().consent(),
                                           KSession::instance().lang());
    m_signOut = rowButton(S::t(QStringLiteral("profile_logout")), "profile_logout", nullptr);
    m_signOut->setProperty("kind", QStringLiteral("danger"));
    // A clicked signal cannot await a coroutine, so the task is handed to `kDetach` and the click
    // returns while signing out goes on.
    connect(m_signOut, &QPushButton::clicked, this,
            [this] { kDetach(onSignOut(), QStringLiteral("signing out")); });
    rows << m_signOut;
    return new VelmarSettingsPage(
        rows, QMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL), parent);
}

void KAccountPage::showAccount()
{
    // The profile tab is built again when it is chosen again in the side list.
    if (!m_name || !m_workspace)
        return;
    m_name->setText(KSession::instance().displayName());
    m_workspace->setText(KWorkspaceStore::instance().current().name());
}

// A ticket that tests false leaves the labels untouched. Nothing is awaited here, so the load is
// complete as soon as it has run.
QCoro::Task<void> KAccountPage::load(KLoadTicket ticket)
{
    // Everything shown is local: the load only reads it again.
    if (ticket)
        showAccount();
    co_return;
}

QCoro::Task<void> KAccountPage::onSignOut()
{
    // A local guarded copy is kept across the wait, because the tab may be rebuilt or the page
    // destroyed before it ends. The same button that was disabled is enabled again if it still
    // exists, and no member is touched after the wait.
    QPointer<QPushButton> button = m_signOut;
    if (button)
        button->setEnabled(false);
    co_await signOut();
    if (button)
        button->setEnabled(true);
}

// The order matters: the two server calls come first, while the session they rely on still exists,
// then the hub is emptied, and the local session ends last.
QCoro::Task<void> KAccountPage::signOut()
{
    // While the bearer is still valid: the server forgets this device's push token.
    co_await KPush::unregister();
    try {
        const QString url = KConfig::logout();
        co_await KApi::instance().post(url);
    } catch (...) {
        // The server's sign-out is a courtesy: the local sign-out happens regardless.
        qCInfo(lcAccount) << "[conta] logout no servidor falhou; saindo localmente";
    }
    // Reached whether or not the server answered, so being offline does not keep the user signed
    // in on this device.
    KHub::instance().clear();
    // A failure here is reported instead of passed on, so `onSignOut()` continues after its wait
    // and can enable the button again for another try.
    try {
        co_await KSession::instance().signOut();
    } catch (...) {
        KErrorHook::report(QStringLiteral("signing out"), std::current_exception());
    }
}
