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
#include "kits/whats_new/strings.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_registry.h"
#include "shell/app_start.h"
#include "ui/kit/kit_label.h"
#include "ui/runtime/navigator.h"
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

void pushPage(QWidget *page)
{
    if (KNav::instance().rootNavigator())
        kDetach(KNav::instance().push(page), QStringLiteral("opening a profile page"));
    else
        delete page;
}

} // namespace

KAccountPage::KAccountPage(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("ProfileScreen"));
    const QString iso = brisel::briselIntroIso(KSession::instance().lang());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL);
    layout->setSpacing(KTheme::kSpaceM);

    m_name = kPlainLabel(QString(), this);
    m_name->setObjectName(QStringLiteral("account_name"));
    KTheme::setRole(m_name, KTheme::Type::Title);
    layout->addWidget(m_name);
    m_workspace = kPlainLabel(QString(), this);
    m_workspace->setObjectName(QStringLiteral("account_workspace"));
    layout->addWidget(m_workspace);
    showAccount();
    if (BriselWorkHabits::hasInstance())
        layout->addWidget(new WorkHabitsSettingsTile(&BriselWorkHabits::instance().consent(),
                                                     KSession::instance().lang(), this));

    QLabel *textSize = kPlainLabel(S::t(QStringLiteral("ts_title")), this);
    textSize->setObjectName(QStringLiteral("account_text_size"));
    layout->addWidget(textSize);
    layout->addWidget(new KTextScalePicker(QStringLiteral("Ctrl"), this));

    QPushButton *notifications =
        rowButton(VelmarPushTexts::of(iso).title(), "account_notifications", this);
    connect(notifications, &QPushButton::clicked, this, [] {
        pushPage(KScreenRegistry::make(QStringLiteral("VelmarNotificationSettingsScreen")));
    });
    layout->addWidget(notifications);

    QPushButton *notes =
        rowButton(WhatsNewStrings(iso).t(QStringLiteral("screen")), "account_whats_new", this);
    connect(notes, &QPushButton::clicked, this,
            [] { pushPage(KScreenRegistry::make(QStringLiteral("VelmarWhatsNewScreen"))); });
    layout->addWidget(notes);

    layout->addStretch(1);
    m_signOut = rowButton(S::t(QStringLiteral("profile_logout")), "profile_logout", this);
    m_signOut->setProperty("kind", QStringLiteral("danger"));
    connect(m_signOut, &QPushButton::clicked, this,
            [this] { kDetach(onSignOut(), QStringLiteral("signing out")); });
    layout->addWidget(m_signOut);
}

void KAccountPage::showAccount()
{
    m_name->setText(KSession::instance().displayName());
    m_workspace->setText(KWorkspaceStore::instance().current().name());
}

QCoro::Task<void> KAccountPage::load(KLoadTicket ticket)
{
    // Everything shown is local: the load only reads it again.
    if (ticket)
        showAccount();
    co_return;
}

QCoro::Task<void> KAccountPage::onSignOut()
{
    QPointer guard(this);
    m_signOut->setEnabled(false);
    co_await signOut();
    if (guard)
        m_signOut->setEnabled(true);
}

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
    KHub::instance().clear();
    try {
        co_await KSession::instance().signOut();
    } catch (...) {
        KErrorHook::report(QStringLiteral("signing out"), std::current_exception());
    }
}
