#include "kits/mail/area.h"

#include "core/detach.h"
#include "kits/mail/accounts_pages.h"
#include "kits/mail/app_state.h"
#include "kits/mail/attachments.h"
#include "kits/mail/brand.h"
#include "kits/mail/common_views.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/saas_api.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/signature_screen.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "ui/runtime/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace mail_area_detail {

/// The attachments of one message on the kit's ground, until the reader shows them under it.
class AttachmentsPage final : public QWidget {
public:
    explicit AttachmentsPage(const velmail::MailMessage &message)
    {
        setObjectName(QStringLiteral("velmail-attachments-page"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(16, 16, 16, 16);
        column->setSpacing(12);
        auto *subject = new QLabel(message.subject, this);
        subject->setTextFormat(Qt::PlainText);
        subject->setWordWrap(true);
        QFont font = subject->font();
        font.setPixelSize(18);
        font.setWeight(QFont::DemiBold);
        subject->setFont(font);
        column->addWidget(subject);
        column->addWidget(new velmail::AttachmentsBox(
            message.uid, message.folder.isEmpty() ? QStringLiteral("INBOX") : message.folder,
            message.attachments, this));
        column->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), velmail::currentTokens().bg);
    }
};

/// QA: opens the mail page and waits until the sample mailbox is signed in (false when it
/// does not sign in within twenty state changes).
QCoro::Task<bool> openSignedIn()
{
    kDetach(KNav::instance().open(QStringLiteral("native_mail")),
            QStringLiteral("opening the mail page"));
    velmail::AppState &state = velmail::AppState::instance();
    for (int change = 0; !state.signedIn(); ++change) {
        if (change > 20)
            co_return false;
        co_await qCoro(&state, &velmail::AppState::changed);
    }
    co_return true;
}

/// QA: the mail page, then the attachments of the sample mailbox's message 7 and, with a part,
/// that attachment's preview.
QCoro::Task<void> showAttachments(QString part)
{
    try {
        QCoro::Task<bool> opening = openSignedIn();
        if (!co_await std::move(opening))
            co_return;
        velmail::MailApi api;
        QCoro::Task<velmail::MailMessage> reading = api.message(7, QStringLiteral("INBOX"));
        const velmail::MailMessage message = co_await std::move(reading);
        QWidget *embed = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!embed)
                embed = top->findChild<QWidget *>(QStringLiteral("VelmailEmbedScreen"));
        }
        KNavigator *navigator = KNavigator::of(embed);
        if (!navigator)
            co_return;
        kDetach(navigator->push(new AttachmentsPage(message)),
                QStringLiteral("showing attachments"));
        for (const velmail::MailAttachment &attachment : message.attachments) {
            if (attachment.part == part)
                kDetach(navigator->push(new velmail::AttachmentPreviewPage(
                            message.uid, QStringLiteral("INBOX"), attachment)),
                        QStringLiteral("showing an attachment"));
        }
    } catch (...) {
        // The picture shows what opened.
    }
}

/// The rows of one folder's first page on the kit's ground, until the mail home lists them.
class ListPage final : public QWidget {
public:
    ListPage(const QString &folder, const velmail::MessagesPage &page)
    {
        setObjectName(QStringLiteral("velmail-list-page"));
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        auto *model = new velmail::MailListModel(this);
        model->setFolder(folder);
        model->setRows(page.rows);
        if (!model->visible().isEmpty())
            model->setActiveUid(model->visible().size() > 2 ? model->threadAt(2).head().uid : 0);
        column->addWidget(new velmail::MailListView(model, this));
    }
};

/// QA: the mail page, then the first page of `folder` as mail rows.
QCoro::Task<void> showList(QString folder)
{
    try {
        QCoro::Task<bool> opening = openSignedIn();
        if (!co_await std::move(opening))
            co_return;
        velmail::MailApi api;
        std::optional<QString> tab;
        if (folder == u"INBOX")
            tab = QStringLiteral("principal");
        QCoro::Task<velmail::MessagesPage> reading = api.messages(folder, 1, tab);
        const velmail::MessagesPage page = co_await std::move(reading);
        QWidget *embed = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (!embed)
                embed = top->findChild<QWidget *>(QStringLiteral("VelmailEmbedScreen"));
        }
        if (KNavigator *navigator = KNavigator::of(embed))
            kDetach(navigator->push(new ListPage(folder, page)), QStringLiteral("showing rows"));
    } catch (...) {
        // The picture shows what opened.
    }
}

/// QA: the mail page, then the settings' mail accounts page ("accounts") or IMAP page ("imap")
/// over the signed-in mailbox.
QCoro::Task<void> showSettingsPage(QString page)
{
    try {
        QCoro::Task<bool> opening = openSignedIn();
        if (!co_await std::move(opening))
            co_return;
        KNavigator *navigator = KNav::instance().rootNavigator();
        if (!navigator)
            co_return;
        if (page == u"imap") {
            velmail::MailApi api;
            QCoro::Task<velmail::Settings> reading = api.settings();
            const velmail::Settings settings = co_await std::move(reading);
            kDetach(navigator->push(new velmail::ImapPage(settings.email)),
                    QStringLiteral("showing the IMAP page"));
        } else {
            kDetach(navigator->push(new velmail::AccountsPage(nullptr)),
                    QStringLiteral("showing the mail accounts"));
        }
    } catch (...) {
        // The picture shows what opened.
    }
}

} // namespace mail_area_detail

void area::mail::registerArea(KAreaRegistry &registry)
{
    // The kit's session, after the secure store, the preferences and the transport.
    registry.provide<velmail::AppState>();
    registry.fill<MailEmbedFactory>(&VelmailKit::embedScreen);
    // The hosted mailbox's notification preferences (its token read when its page opens).
    registry.provide<velmail::SaasApi>();
    // The signature editor; the settings hub pushes it with the settings it loaded, the class
    // name opens it over the settings it reads itself.
    registry.addScreen("velmail::SignatureScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::SignatureScreen();
                       });
    // The kit's settings, which the mail home's "Settings" opens ("tab" may name the first).
    registry.addScreen("velmail::SettingsScreen",
                       [](const kjson::Object &values, const KScreenActions &) -> QWidget * {
                           QString tab = kjson::str(kjson::at(values, "tab"));
                           if (tab.isEmpty())
                               tab = QStringLiteral("general");
                           return new velmail::SettingsScreen(tab);
                       });
    // The settings pages still to come.
    for (const char *page :
         {"velmail::ContaPage", "velmail::IaPage", "velmail::SyncPage", "velmail::AgendaPage",
          "velmail::BackupPage", "velmail::AppearancePage", "velmail::PasswordPage",
          "velmail::RecoveryPage", "velmail::FreeAccountScreen", "velmail::DevicesScreen",
          "velmail::DeleteAccountScreen", "velmail::MailboxPlanScreen"})
        registry.addPendingScreen(QString::fromLatin1(page));
    // The mailbox's own screens come next; the embedded page shows a stand-in until then.
    registry.addPendingScreen(QStringLiteral("velmail::HomeScreen"));
    // First, before the session forgets its token; it never fails.
    registry.addSignOutStep(KSession::SignOutStage::First, &VelmailKit::signOut);
    // mail_attachments (message 7's tiles), mail_attachments:<part> (that file's preview)
    registry.addQaEntry("mail_attachments", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString part = p.value(1);
        return KQaOpen::run([part] {
            kDetach(mail_area_detail::showAttachments(part), QStringLiteral("showing attachments"));
        });
    });
    // mail_settings_page:accounts (the linked mailboxes), mail_settings_page:imap
    registry.addQaEntry("mail_settings_page", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString page = p.value(1);
        return KQaOpen::run([page] {
            kDetach(mail_area_detail::showSettingsPage(page),
                    QStringLiteral("showing a settings page"));
        });
    });
    // mail_rows (the inbox's first page as mail rows), mail_rows:<folder>
    registry.addQaEntry("mail_rows", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString folder = p.size() > 1 ? p.mid(1).join(QLatin1Char(':')) : "INBOX";
        return KQaOpen::run([folder] {
            kDetach(mail_area_detail::showList(folder), QStringLiteral("showing rows"));
        });
    });
}
