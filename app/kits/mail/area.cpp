#include "kits/mail/area.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/mail/account_screens.h"
#include "kits/mail/accounts_pages.h"
#include "kits/mail/app_state.h"
#include "kits/mail/assistant_screen.h"
#include "kits/mail/attachments.h"
#include "kits/mail/brand.h"
#include "kits/mail/calendar_screen.h"
#include "kits/mail/common_views.h"
#include "kits/mail/compose_screen.h"
#include "kits/mail/contact_pages.h"
#include "kits/mail/contacts_screen.h"
#include "kits/mail/folders_screen.h"
#include "kits/mail/free_account_screen.h"
#include "kits/mail/home_screen.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_args.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/mail_type.h"
#include "kits/mail/plan_screens.h"
#include "kits/mail/reader_screen.h"
#include "kits/mail/saas_api.h"
#include "kits/mail/scheduled_screen.h"
#include "kits/mail/search_screen.h"
#include "kits/mail/send_job.h"
#include "kits/mail/settings_pages.h"
#include "kits/mail/settings_screen.h"
#include "kits/mail/signature_screen.h"
#include "kits/mail/sync_pages.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "ui/runtime/navigator.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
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
        font.setPixelSize(mail_type::kAttachmentsPagePx);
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

/// The mail home inside the open mail page, or null.
velmail::HomeScreen *findHome()
{
    for (QWidget *top : QApplication::topLevelWidgets()) {
        if (auto *home = top->findChild<velmail::HomeScreen *>())
            return home;
    }
    return nullptr;
}

/// QA: the mail home, then `folder` (when not the inbox) and a state: "drawer" (the slide-in
/// drawer), "select" (three conversations selected), "pane" (the third conversation opened) or
/// a uid (the conversation that holds it opened).
QCoro::Task<void> showHome(QString folder, QString state)
{
    try {
        QCoro::Task<bool> opening = openSignedIn();
        if (!co_await std::move(opening))
            co_return;
        QPointer<velmail::HomeScreen> home;
        for (int tries = 0; tries < 50 && !home; ++tries) {
            home = findHome();
            if (!home)
                co_await KTimers::sleep(std::chrono::milliseconds(20));
        }
        if (!home)
            co_return;
        if (folder != u"INBOX")
            home->goFolder(folder, QString());
        for (int tries = 0;
             tries < 200 && home &&
             (home->loading() || home->page() < 1 || home->model()->visible().isEmpty());
             ++tries)
            co_await KTimers::sleep(std::chrono::milliseconds(20));
        if (!home)
            co_return;
        if (state == u"drawer") {
            if (auto *menu = home->findChild<QToolButton *>(QStringLiteral("velmail-home-menu")))
                menu->click();
        } else if (state == u"select") {
            const QList<velmail::MailThread> &shown = home->model()->visible();
            for (int i = 0; i < std::min<qsizetype>(3, shown.size()); ++i)
                home->toggle(shown.at(i).head().uid);
        } else if (state == u"pane" && home->model()->visible().size() > 2) {
            home->openRow(2);
        } else if (const qint64 uid = state.toLongLong(); uid > 0) {
            // The conversation holding that message, further pages loaded until it is there:
            // the reader as a page, or in the pane.
            for (int tries = 0; tries < 400 && home; ++tries) {
                const QList<velmail::MailThread> &shown = home->model()->visible();
                for (int row = 0; row < shown.size(); ++row) {
                    for (const velmail::MailRow &each : shown.at(row).rows) {
                        if (each.uid == uid) {
                            home->openRow(row);
                            co_return;
                        }
                    }
                }
                if (home->model()->rows().size() >= home->total())
                    co_return;
                if (!home->loadingMore()) {
                    QScrollBar *bar = home->list()->verticalScrollBar();
                    bar->setValue(bar->maximum());
                }
                co_await KTimers::sleep(std::chrono::milliseconds(20));
            }
        }
    } catch (...) {
        // The picture shows what opened.
    }
}

/// QA: the mail page, then the composer: a filled new message, "forward" (message 7 forwarded,
/// its quote folded under the body) or "schedule" (the filled message's schedule dialog).
QCoro::Task<void> showComposer(QString state)
{
    try {
        QCoro::Task<bool> opening = openSignedIn();
        if (!co_await std::move(opening))
            co_return;
        KNavigator *navigator = nullptr;
        for (int tries = 0; tries < 50 && !navigator; ++tries) {
            if (velmail::HomeScreen *home = findHome())
                navigator = KNavigator::of(home);
            if (!navigator)
                co_await KTimers::sleep(std::chrono::milliseconds(20));
        }
        if (!navigator)
            co_return;
        velmail::ComposeInput input;
        if (state == u"forward") {
            velmail::MailApi api;
            QCoro::Task<velmail::MailMessage> reading = api.message(7, QStringLiteral("INBOX"));
            input.source = co_await std::move(reading);
            input.mode = velmail::ComposeMode::Forward;
            input.bodyHtml = QStringLiteral("Carlos, segue abaixo para conferência.");
        } else {
            input.to = QStringLiteral("Carlos Nakamura <carlos.nakamura@velmar.test>, "
                                      "juliana.sato@velmar.test");
            input.subject = QStringLiteral("Medição da obra Norte — semana 48");
            input.bodyHtml = QStringLiteral(
                "Bom dia, Carlos!<br><br>Seguem os pontos da <b>medição desta semana</b>:"
                "<ul><li>fundação do bloco B concluída</li><li>atraso de <i>dois dias</i> na "
                "entrega do aço</li></ul>Detalhes no <a href=\"https://velmar.test/obra\">painel "
                "da obra</a>.<br><br>Abraço,<br>Ana");
        }
        auto *screen = new velmail::ComposeScreen(std::move(input));
        QPointer<velmail::ComposeScreen> guard(screen);
        kDetach(navigator->push(screen), QStringLiteral("writing mail"));
        if (state == u"schedule") {
            co_await KTimers::sleep(std::chrono::milliseconds(400));
            if (guard)
                kDetach(guard->openSchedule(), QStringLiteral("scheduling a message"));
        }
    } catch (...) {
        // The picture shows what opened.
    }
}

/// QA: the conversation holding `uid` opened from the inbox, then a state of its reader:
/// "select" (selection mode with every message), "ai" (a summary in the AI panel), "share"
/// (the share-link dialog) or "more" (the more menu).
QCoro::Task<void> showReader(QString uid, QString state)
{
    try {
        QCoro::Task<void> opening = showHome(QStringLiteral("INBOX"), uid);
        co_await std::move(opening);
        QPointer<velmail::ReaderScreen> reader;
        for (int tries = 0; tries < 200; ++tries) {
            for (QWidget *top : QApplication::topLevelWidgets()) {
                for (auto *each : top->findChildren<velmail::ReaderScreen *>()) {
                    if (each->isVisible() && each->message())
                        reader = each;
                }
            }
            if (reader && reader->conversation().size() > 1)
                break;
            co_await KTimers::sleep(std::chrono::milliseconds(20));
        }
        if (!reader)
            co_return;
        if (state == u"select") {
            reader->enterSelection();
            reader->selectAll(true);
        } else if (state == u"ai") {
            reader->runAi(QStringLiteral("summarize"));
        } else if (state == u"share") {
            reader->shareLink();
        } else if (state == u"more") {
            if (auto *more =
                    reader->findChild<QToolButton *>(QStringLiteral("velmail-reader-more")))
                more->click();
        }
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
        if (page == u"imap" || page == u"imap-guides") {
            velmail::MailApi api;
            QCoro::Task<velmail::Settings> reading = api.settings();
            const velmail::Settings settings = co_await std::move(reading);
            auto *imap = new velmail::ImapPage(settings.email);
            kDetach(navigator->push(imap), QStringLiteral("showing the IMAP page"));
            if (page == u"imap-guides") {
                // The first guide open, scrolled to the end.
                if (auto *head = imap->findChild<QAbstractButton *>(
                        QStringLiteral("velmail-imap-guide-head")))
                    head->click();
                co_await KTimers::sleep(std::chrono::milliseconds(50));
                if (auto *scroll = imap->findChild<QScrollArea *>())
                    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
            }
        } else if (page == u"free" || page == u"free-add") {
            // The sample service answers as its free account once switched to it.
            velmail::MailApi api;
            QCoro::Task<kjson::Object> switching =
                api.switchAccount(QStringLiteral("livre@velmar.test"));
            co_await std::move(switching);
            QCoro::Task<std::optional<velmail::Me>> refreshing =
                velmail::AppState::instance().refreshMe();
            co_await std::move(refreshing);
            if (page == u"free") {
                kDetach(navigator->push(new velmail::FreeAccountScreen),
                        QStringLiteral("showing the free account"));
            } else {
                auto *form = new velmail::AddFreeMailboxScreen;
                kDetach(navigator->push(form), QStringLiteral("showing the new mailbox form"));
                if (auto *email =
                        form->findChild<QLineEdit *>(QStringLiteral("velmail-free-email")))
                    email->setText(QStringLiteral("nova@provedor.test"));
                kDetach(form->go(), QStringLiteral("finding the servers"));
            }
        } else {
            kDetach(navigator->push(new velmail::AccountsPage(nullptr)),
                    QStringLiteral("showing the mail accounts"));
        }
    } catch (...) {
        // The picture shows what opened.
    }
}

/// QA: the mail page, then one of the mailbox's pages pushed over it: the search (with
/// `state` a query that is run), the folders (with "actions" or "move" the first folder's
/// sheet) or the scheduled sends (with "reschedule" the first card's dialog).
QCoro::Task<void> showPage(QString page, QString state)
{
    try {
        QCoro::Task<bool> opening = openSignedIn();
        if (!co_await std::move(opening))
            co_return;
        KNavigator *navigator = KNav::instance().rootNavigator();
        if (!navigator)
            co_return;
        if (page == u"search") {
            QPointer<velmail::SearchScreen> search =
                new velmail::SearchScreen(QStringLiteral("INBOX"));
            kDetach(navigator->push(search), QStringLiteral("showing the search"));
            if (!state.isEmpty())
                search->run(state);
            co_return;
        }
        if (page == u"folders") {
            QPointer<velmail::FoldersScreen> folders = new velmail::FoldersScreen();
            kDetach(navigator->push(folders), QStringLiteral("showing the folders"));
            for (int tries = 0; tries < 200 && folders && folders->folders().isEmpty(); ++tries)
                co_await KTimers::sleep(std::chrono::milliseconds(20));
            if (!folders || folders->folders().isEmpty())
                co_return;
            if (state == u"actions")
                kDetach(folders->actions(0), QStringLiteral("folder actions"));
            else if (state == u"move")
                kDetach(folders->move(folders->folders().first()),
                        QStringLiteral("moving a folder"));
            co_return;
        }
        if (page == u"assistant") {
            // The chat, with `state` sent as the first message when given.
            QPointer<velmail::AssistantScreen> chat = new velmail::AssistantScreen();
            kDetach(navigator->push(chat), QStringLiteral("showing the assistant"));
            if (!state.isEmpty()) {
                chat->input()->setPlainText(state);
                kDetach(chat->send(), QStringLiteral("talking to the assistant"));
            }
            co_return;
        }
        if (page == u"contacts") {
            // The address book under a filter ("noemail", "brisel"), a contact's detail (its
            // address), the edit page of ana's contact ("edit") or a new one ("new").
            QPointer<velmail::ContactsScreen> contacts = new velmail::ContactsScreen();
            kDetach(navigator->push(contacts), QStringLiteral("showing the contacts"));
            for (int tries = 0; tries < 200 && contacts && !contacts->loaded(); ++tries)
                co_await KTimers::sleep(std::chrono::milliseconds(20));
            if (!contacts || !contacts->loaded())
                co_return;
            if (state == u"noemail" || state == u"brisel") {
                contacts->setFilter(state);
            } else if (state == u"new") {
                kDetach(contacts->newContact(), QStringLiteral("a new contact"));
            } else if (state == u"edit") {
                QPointer<velmail::ContactDetailPage> detail = new velmail::ContactDetailPage(
                    QStringLiteral("lucas.prado@construtora-prado.test"));
                kDetach(navigator->push(detail), QStringLiteral("showing a contact"));
                for (int tries = 0; tries < 200 && detail && !detail->card(); ++tries)
                    co_await KTimers::sleep(std::chrono::milliseconds(20));
                if (detail && detail->card())
                    kDetach(detail->edit(), QStringLiteral("editing a contact"));
            } else if (!state.isEmpty()) {
                kDetach(contacts->openDetail(state), QStringLiteral("showing a contact"));
            }
            co_return;
        }
        if (page == u"calendar") {
            // The view of `state` ("list", "year"), or the month with the editor of a new entry
            // ("new"), of the first shared entry ("shared") or the first entry's menu ("menu").
            velmail::CalendarScreen::setViewMode(
                state == u"list" || state == u"year" ? state : QStringLiteral("month"));
            QPointer<velmail::CalendarScreen> calendar = new velmail::CalendarScreen();
            kDetach(navigator->push(calendar), QStringLiteral("showing the calendar"));
            for (int tries = 0; tries < 200 && calendar && !calendar->loaded(); ++tries)
                co_await KTimers::sleep(std::chrono::milliseconds(20));
            if (!calendar || !calendar->loaded())
                co_return;
            if (state == u"new") {
                kDetach(calendar->edit(std::nullopt), QStringLiteral("opening the editor"));
            } else if (state == u"shared" || state == u"menu") {
                for (const velmail::CalEntry &entry : calendar->entries()) {
                    if (state == u"menu") {
                        kDetach(calendar->menuFor(entry), QStringLiteral("an entry's menu"));
                        break;
                    }
                    if (entry.isBrisel() && !entry.readonly()) {
                        kDetach(calendar->edit(entry), QStringLiteral("opening the editor"));
                        break;
                    }
                }
            }
            co_return;
        }
        QPointer<velmail::ScheduledScreen> scheduled = new velmail::ScheduledScreen();
        kDetach(navigator->push(scheduled), QStringLiteral("showing the scheduled sends"));
        for (int tries = 0; tries < 200 && scheduled && !scheduled->items(); ++tries)
            co_await KTimers::sleep(std::chrono::milliseconds(20));
        if (scheduled && scheduled->items() && !scheduled->items()->isEmpty() &&
            state == u"reschedule")
            kDetach(scheduled->reschedule(scheduled->items()->first()),
                    QStringLiteral("rescheduling a send"));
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
    // The mailbox. Registry names keep the kit's namespace ("CalendarScreen" is the program's).
    registry.addScreen(QString::fromLatin1(velmail::MailHomeArgs::kScreen),
                       [](const kjson::Object &, const KScreenActions &actions) -> QWidget * {
                           return new velmail::HomeScreen(actions.value(QStringLiteral("close")));
                       });
    registry.addScreen(QString::fromLatin1(velmail::ReaderArgs::kScreen),
                       [](const kjson::Object &values, const KScreenActions &actions) -> QWidget * {
                           return new velmail::ReaderScreen(
                               velmail::ReaderInput::fromValues(values, actions));
                       });
    // The search, over the folder the home shows.
    registry.addScreen<velmail::MailSearchArgs>([](velmail::MailSearchArgs args) -> QWidget * {
        return new velmail::SearchScreen(args.folder.isEmpty() ? QStringLiteral("INBOX")
                                                               : std::move(args.folder));
    });
    // The drawer's pages: folder management and the scheduled sends.
    registry.addScreen(QStringLiteral("velmail::FoldersScreen"),
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::FoldersScreen();
                       });
    registry.addScreen(QStringLiteral("velmail::ScheduledScreen"),
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::ScheduledScreen();
                       });
    // The composer: a new message, a draft, a reply or forward ("mode", "source", "quotedHtml").
    registry.addScreen<velmail::ComposeInput>([](velmail::ComposeInput input) -> QWidget * {
        return new velmail::ComposeScreen(std::move(input));
    });
    // The drawer's calendar (it pushes its editor itself).
    registry.addScreen(QStringLiteral("velmail::CalendarScreen"),
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::CalendarScreen();
                       });
    // The drawer's address book (it pushes a contact's detail and edit pages itself).
    registry.addScreen(QStringLiteral("velmail::ContactsScreen"),
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::ContactsScreen();
                       });
    // The drawer's chat with the assistant (the drawer shows it for a user it is enabled for).
    registry.addScreen(QStringLiteral("velmail::AssistantScreen"),
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::AssistantScreen();
                       });
    // The hosted mailbox's notification preferences (its token read when its page opens).
    registry.provide<velmail::SaasApi>();
    // The signature editor; the settings hub pushes it with the settings it loaded, the class
    // name opens it over the settings it reads itself.
    registry.addScreen("velmail::SignatureScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::SignatureScreen();
                       });
    // The kit's settings, which the mail home's "Settings" opens ("tab" may name the first).
    registry.addScreen<velmail::MailSettingsArgs>([](velmail::MailSettingsArgs args) -> QWidget * {
        return new velmail::SettingsScreen(args.tab.isEmpty() ? QStringLiteral("general")
                                                              : std::move(args.tab));
    });
    // The free account (the Mail accounts tab's "Free account"), the signed-in devices and the
    // account's deletion (Account & privacy, and the free account's last row).
    registry.addScreen("velmail::FreeAccountScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::FreeAccountScreen();
                       });
    registry.addScreen("velmail::DevicesScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::DevicesScreen();
                       });
    registry.addScreen("velmail::DeleteAccountScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::DeleteAccountScreen();
                       });
    // The settings pages; the hub pushes them with its controller, the class name opens them
    // over a controller of their own that reads the settings first.
    registry.addScreen("velmail::ContaPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::ContaPage();
                       });
    registry.addScreen("velmail::IaPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::IaPage();
                       });
    registry.addScreen("velmail::PasswordPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::PasswordPage();
                       });
    registry.addScreen("velmail::RecoveryPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::RecoveryPage();
                       });
    registry.addScreen("velmail::AppearancePage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::AppearancePage();
                       });
    registry.addScreen("velmail::SyncPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::SyncPage();
                       });
    registry.addScreen("velmail::AgendaPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::AgendaPage();
                       });
    registry.addScreen("velmail::BackupPage",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::BackupPage();
                       });
    // The hosted mailbox's plan and storage (the quota strip and Account & privacy open it).
    registry.addScreen("velmail::MailboxPlanScreen",
                       [](const kjson::Object &, const KScreenActions &) -> QWidget * {
                           return new velmail::MailboxPlanScreen();
                       });
    // Mail waiting out its undo time goes at once when the program quits.
    registry.addQuitStep([] { return velmail::SendJob::flushAll(); });
    // First, before the session forgets its token; it never fails.
    registry.addSignOutStep(KSession::SignOutStage::First, &VelmailKit::signOut);
    // mail_attachments (message 7's tiles), mail_attachments:<part> (that file's preview)
    registry.addQaEntry("mail_attachments", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString part = p.value(1);
        return KQaOpen::run([part] {
            kDetach(mail_area_detail::showAttachments(part), QStringLiteral("showing attachments"));
        });
    });
    // mail_settings_page:accounts (the linked mailboxes), mail_settings_page:imap (and
    // :imap-guides, its end with the first guide open), :free (the sample's free account
    // switched to) and :free-add (its new mailbox form after the discovery)
    registry.addQaEntry("mail_settings_page", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString page = p.value(1);
        return KQaOpen::run([page] {
            kDetach(mail_area_detail::showSettingsPage(page),
                    QStringLiteral("showing a settings page"));
        });
    });
    // mail_search[:<query>], mail_folders[:actions|move], mail_scheduled[:reschedule],
    // mail_calendar[:list|year|new|shared|menu], mail_contacts[:noemail|brisel|<address>|edit|new],
    // mail_assistant[:<first message>]
    for (const char *page :
         {"search", "folders", "scheduled", "calendar", "contacts", "assistant"}) {
        const QString name = QString::fromLatin1(page);
        registry.addQaEntry(QStringLiteral("mail_") + name,
                            [name](const QStringList &p) -> std::optional<KQaOpen> {
                                const QString state = p.mid(1).join(u':');
                                return KQaOpen::run([name, state] {
                                    kDetach(mail_area_detail::showPage(name, state),
                                            QStringLiteral("showing a mail page"));
                                });
                            });
    }
    // mail_compose[:forward|schedule]: the composer over the mail home
    registry.addQaEntry("mail_compose", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString state = p.value(1);
        return KQaOpen::run([state] {
            kDetach(mail_area_detail::showComposer(state), QStringLiteral("showing the composer"));
        });
    });
    // mail_reader:<uid>[:select|ai|share|more]: the reader of that message's conversation
    registry.addQaEntry("mail_reader", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString uid = p.value(1).isEmpty() ? QStringLiteral("57") : p.value(1);
        const QString state = p.value(2);
        return KQaOpen::run([uid, state] {
            kDetach(mail_area_detail::showReader(uid, state), QStringLiteral("showing mail"));
        });
    });
    // mail_home[:<folder>[:drawer|select|pane|<uid>]]: the mail home in a folder, and a state
    registry.addQaEntry("mail_home", [](const QStringList &p) -> std::optional<KQaOpen> {
        const QString folder = p.value(1).isEmpty() ? QStringLiteral("INBOX") : p.value(1);
        const QString state = p.value(2);
        return KQaOpen::run([folder, state] {
            kDetach(mail_area_detail::showHome(folder, state), QStringLiteral("showing mail"));
        });
    });
}
