/*
 * Runs the mail client's API classes against a local sample server: listing, searching, contacts,
 * folders, accounts, bulk moves, the assistant and the live stream. Each test starts with a
 * fixture that brings the server up, points the mail host at it and signs in as ana. Calls are
 * asynchronous, and kAwait waits for one and hands back its result. Tests change data on the
 * server and read it back, so the order of steps within a test matters. The expected counts
 * describe the sample data and have to change along with it.
 */
#include "mail_test_env.h"
#include "manual_clock.h"
#include "sample_server.h"

#include "core/secure_box.h"
#include "kits/mail/free_api.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/notifications.h"
#include "kits/mail/saas_api.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>

using namespace mail_test;

namespace {

/// The kit signed in to the sample mail service as ana, without a host.
struct SampleEnv : MailEnv {
    // Two states are involved: sample.state() belongs to the server and ties the token to ana's
    // address, while state() belongs to the client and is given the same token.
    SampleEnv() : MailEnv(false), sample(kSampleDataDir())
    {
        sample.listen(0);
        // The server has to be listening before its origin is read, since port 0 leaves the choice
        // of a free port to the system. Requests for the mail host then go to that origin.
        KHttpTransport::instance().setDevHosts("mail.brisel.test=" + sample.origin());
        sample.state().insert("mail/token.vm-test", "ana@velmar.test");
        kAwait(state().setToken("vm-test"));
        // Loads the account that tests read through me(). It comes last because it needs the
        // route, the server's token entry and the client's token.
        kAwait(state().refreshMe());
    }
    // Declared before `mail`, so the server is destroyed after the client object that talks to it.
    KSampleServer sample;
    velmail::MailApi mail;
};

} // namespace

class TestMailSample : public QObject {
    Q_OBJECT
private Q_SLOTS:
    /// A conversation in the list is the thread it opens: the reader asks for the thread by
    /// its subject, every inbox message that answer holds is of the row's conversation, and the
    /// row's count is the number of those messages (a conversation at a page's edge may go on
    /// on the next page).
    void aListedConversationIsTheThreadItOpens()
    {
        SampleEnv env;
        for (const char *tab : {"principal", "promocoes", "social", "atualizacoes"})
            for (int page = 1; page <= 2; ++page) {
                const velmail::MessagesPage listed = kAwait(env.mail.messages("INBOX", page, tab));
                // Page 2 is empty for the small tabs: promocoes has 30 messages and a page holds
                // 50.
                if (listed.rows.isEmpty())
                    continue;
                for (const velmail::MailThread &conversation :
                     velmail::MailThread::group(listed.rows)) {
                    // A page can cut through a conversation at its first or last row. One that
                    // touches either row gets the looser check below.
                    const bool atEdge =
                        std::any_of(conversation.rows.begin(), conversation.rows.end(),
                                    [&listed](const velmail::MailRow &row) {
                                        return row.uid == listed.rows.first().uid ||
                                               row.uid == listed.rows.last().uid;
                                    });
                    const QString key = conversation.head().groupKey();
                    // The lookup uses the subject alone and may bring messages from other folders
                    // too. Those are skipped in the count, because the row was built from inbox
                    // messages.
                    const QList<velmail::MailRow> thread =
                        kAwait(env.mail.thread("INBOX", conversation.head().subject));
                    int inInbox = 0;
                    for (const velmail::MailRow &row : thread) {
                        if (row.folder != u"INBOX")
                            continue;
                        ++inInbox;
                        // Guards against a thread that mixes conversations: an equal subject is
                        // not enough, the group key has to match as well.
                        QVERIFY2(row.groupKey() == key, qPrintable(conversation.head().subject));
                    }
                    // This holds at the edge too: the thread may know more messages than the page
                    // showed, but not fewer.
                    QVERIFY2(inInbox >= conversation.count(),
                             qPrintable(conversation.head().subject));
                    // Away from the edge the numbers must be equal. Three listed and four in the
                    // thread passes for a conversation at the edge and fails for one in the
                    // middle.
                    QVERIFY2(atEdge || inInbox == conversation.count(),
                             qPrintable(QStringLiteral("%1: %2 listed, %3 in the thread")
                                            .arg(conversation.head().subject)
                                            .arg(conversation.count())
                                            .arg(inInbox)));
                }
            }
    }

    void theDemoMailboxPagesByTab()
    {
        SampleEnv env;
        QCOMPARE(env.state().me()->activeAccount, QStringLiteral("ana@velmar.test"));
        const velmail::MessagesPage first = kAwait(env.mail.messages("INBOX", 1, "principal"));
        QCOMPARE(first.rows.size(), 50);
        // The total covers the whole tab, not the page: 180 messages make pages of 50, 50, 50 and
        // 30, which is why page 4 is expected to hold 30.
        QCOMPARE(first.total, 180);
        QCOMPARE(first.counts,
                 (std::map<QString, qint64>{
                     {"atualizacoes", 8}, {"principal", 180}, {"promocoes", 30}, {"social", 12}}));
        // Newest first.
        QVERIFY(first.rows.at(0).date > first.rows.at(1).date);
        const velmail::MessagesPage last = kAwait(env.mail.messages("INBOX", 4, "principal"));
        QCOMPARE(last.rows.size(), 30);
        // Without a tab the total spans all four: 8 + 180 + 30 + 12 = 230.
        QCOMPARE(kAwait(env.mail.messages("INBOX", 1)).total, 230);
        // Conversations span messages.
        const QList<velmail::MailThread> threads = velmail::MailThread::group(first.rows);
        // Fewer conversations than rows means that at least one of them holds two or more
        // messages.
        QVERIFY(threads.size() < first.rows.size());

        QCOMPARE(kAwait(env.mail.messages("INBOX.Drafts", 1)).rows.size(), 2);
        QCOMPARE(kAwait(env.mail.messages("INBOX.Trash", 1)).total, 1);
        const velmail::MessagesPage sent = kAwait(env.mail.messages("INBOX.Sent", 1, "social"));
        QVERIFY(std::any_of(sent.rows.begin(), sent.rows.end(),
                            [](const velmail::MailRow &r) { return r.toCount == 3; }));
        const velmail::FoldersResult folders = kAwait(env.mail.folders());
        QVERIFY(std::any_of(folders.folders.begin(), folders.folders.end(),
                            [](const velmail::MailFolder &f) { return f.depth == 2; }));
        QVERIFY(kAwait(env.mail.counts()).at("INBOX").unread > 0);
    }

    void theAddressBook()
    {
        SampleEnv env;
        const velmail::ContactsAll all = kAwait(env.mail.allContacts());
        QVERIFY(all.contacts.size() >= 35);
        qint64 brisel = 0;
        bool tel = false;
        bool kanji = false;
        for (const velmail::Contact &c : all.contacts) {
            // The comparison adds 0 or 1, so this counts the contacts of the group.
            brisel += c.sourceGroup == u"brisel";
            if (c.sourceGroup == u"brisel")
                QVERIFY(c.readonly);
            // Looks for a contact known by phone alone: a "tel:" entry in place of the address,
            // and no name.
            tel = tel || (c.email.startsWith(u"tel:") && c.name.isEmpty());
            kanji = kanji || c.name == u"山田 太郎";
        }
        QVERIFY(tel && kanji);
        QCOMPARE(all.counts.at("brisel"), brisel);
        // The two groups share out the whole book, so whatever is not in "brisel" has to be
        // counted as personal.
        QCOMPARE(all.counts.at("personal"), qint64(all.contacts.size()) - brisel);
        // A directory contact stays; a personal one is resolved, moved to a new address and
        // deleted.
        QCOMPARE(
            failureOf(kAwaitError(env.mail.deleteContact("carlos.nakamura@velmar.test"))).status(),
            403);
        const kjson::Object lucas = kAwait(
            env.state().api().get("contacts/resolve", true,
                                  kjson::Object{{"email", "lucas.prado@construtora-prado.test"}}));
        QCOMPARE(kjson::str(lucas, "jobTitle"), QStringLiteral("Engenheiro civil"));
        // "old" names the address the entry has had so far. The count of one below shows that the
        // entry was moved and no second Lucas stayed behind under the former address.
        kAwait(env.mail.saveContact(kjson::Object{{"email", "lucas@prado.test"},
                                                  {"name", "Lucas Prado"},
                                                  {"old", "lucas.prado@construtora-prado.test"}}));
        qsizetype lucases = 0;
        for (const velmail::Contact &c : kAwait(env.mail.allContacts()).contacts)
            lucases += c.name == u"Lucas Prado";
        QCOMPARE(lucases, 1);
        const kjson::Object imported = kAwait(env.state().api().post(
            "contacts/import", true,
            kjson::Object{{"content", "name,email,phone\r\nNova,nova@x.test,1\r\nLucas Prado,"
                                      "lucas@prado.test,2\r\n"}}));
        QCOMPARE(kjson::integer(imported, "added"), 1);
        QCOMPARE(kjson::integer(imported, "updated"), 1);
        // The directory and the exported card are removed when `dir` goes out of scope. `file` is
        // declared later and therefore closed before that.
        QTemporaryDir dir;
        const QString path = dir.filePath("book.vcf");
        kAwait(
            env.state().api().download("contacts/export", kjson::Object{{"format", "vcf"}}, path));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray card = file.readAll();
        QVERIFY(card.startsWith("BEGIN:VCARD"));
        QVERIFY(card.contains("EMAIL:nova@x.test"));
        // The directory contact that could not be deleted above is left out of the export as well.
        QVERIFY(!card.contains("carlos.nakamura"));
    }

    void searchFoldersAndScheduledSends()
    {
        SampleEnv env;
        // Purchase orders carry their PDF; a search stays in its folder.
        const QList<velmail::MailRow> found = kAwait(env.mail.search("pedido", "INBOX"));
        QVERIFY(found.size() >= 3);
        // contains() minds the case by default; leaving off the first letter lets both "Pedido"
        // and "pedido" match.
        QVERIFY(std::all_of(found.begin(), found.end(), [](const velmail::MailRow &r) {
            return r.subject.contains(u"edido") || r.snippet.contains(u"edido");
        }));
        QVERIFY(std::any_of(found.begin(), found.end(),
                            [](const velmail::MailRow &r) { return r.hasAttachments; }));
        QVERIFY(!kAwait(env.mail.search("Pedido", "INBOX.Sent")).isEmpty());
        // A search for blanks gives an empty list, neither an error nor the whole folder.
        QVERIFY(kAwait(env.mail.search("   ", "INBOX")).isEmpty());
        // The three contacts seeded for the search and Bob Souza (written to, not saved).
        QCOMPARE(kAwait(env.mail.contacts("bo")).size(), 4);

        velmail::FoldersResult folders = kAwait(env.mail.folders());
        QVERIFY(folders.palette.isEmpty());
        // Keeps the order of the folders, so a position found in this list can be used in
        // result.folders too.
        const auto paths = [](const velmail::FoldersResult &result) {
            QStringList out;
            for (const velmail::MailFolder &f : result.folders)
                out.append(f.path);
            return out;
        };
        // Also guards the next step: for a missing path indexOf() gives -1, which at() must not be
        // handed.
        QVERIFY(paths(folders).contains("INBOX.Clientes.2024"));
        QCOMPARE(folders.folders.at(paths(folders).indexOf("INBOX.Clientes.2024")).delimiter,
                 QStringLiteral("."));
        // Moved under its sibling, the folder takes its mail along; the old path is gone.
        kAwait(env.mail.moveFolder("INBOX.Clientes.2024", QStringLiteral("INBOX.Clientes2")));
        folders = kAwait(env.mail.folders());
        QVERIFY(!paths(folders).contains("INBOX.Clientes.2024"));
        const qsizetype moved = paths(folders).indexOf("INBOX.Clientes2.2024");
        // The moved folder has to come after its new parent. A missing one fails here as well,
        // since -1 is never greater than another result of indexOf(), so at(moved) below gets a
        // valid position.
        QVERIFY(moved > paths(folders).indexOf("INBOX.Clientes2"));
        QCOMPARE(folders.folders.at(moved).depth, 1);
        QCOMPARE(folders.folders.at(moved).count, 2);
        // No parent means the top level: the folder becomes INBOX.2024 and is listed last.
        kAwait(env.mail.moveFolder("INBOX.Clientes2.2024", std::nullopt));
        QVERIFY(kAwait(env.mail.folders()).folders.last().path == u"INBOX.2024");
        // An order must list every folder once.
        QStringList order = paths(kAwait(env.mail.folders()));
        // Reversed, so that the order sent differs from the one the server just gave and the
        // comparison below proves that it was stored.
        std::reverse(order.begin(), order.end());
        kAwait(env.mail.folderOrder(order));
        QCOMPARE(paths(kAwait(env.mail.folders())), order);
        order.removeLast();
        try {
            kAwait(env.mail.folderOrder(order));
            // Reached when the call does not throw. The handler below takes ApiError alone; an
            // exception of another type leaves the test and fails it.
            QFAIL("an incomplete order was taken");
        } catch (const velmail::ApiError &e) {
            QCOMPARE(e.code(), QStringLiteral("bad_order"));
        }
        kAwait(env.mail.deleteFolder("INBOX.Clientes"));
        QVERIFY(!paths(kAwait(env.mail.folders())).contains("INBOX.Clientes"));

        QList<velmail::ScheduledSend> scheduled = kAwait(env.mail.scheduled());
        QCOMPARE(scheduled.size(), 3);
        QCOMPARE(scheduled.at(0).attachCount, 3);
        QVERIFY(scheduled.at(1).subject.isEmpty());
        const QDateTime later = QDateTime::currentDateTime().addDays(3);
        kAwait(env.mail.rescheduleScheduled("s3", later));
        // Times are compared in milliseconds since the epoch. The new time is three days ahead,
        // and s3 is still expected in third place.
        QCOMPARE(kAwait(env.mail.scheduled()).at(2).fireAt, later.toMSecsSinceEpoch());
        kAwait(env.mail.sendScheduledNow("s1"));
        kAwait(env.mail.cancelScheduled("s2"));
        scheduled = kAwait(env.mail.scheduled());
        // Three were scheduled, s1 was sent and s2 cancelled, which leaves s3 with the time set
        // above.
        QCOMPARE(scheduled.size(), 1);
        QCOMPARE(scheduled.first().id, QStringLiteral("s3"));
        // Sending early and cancelling both empty a place in the queue; looking in the Sent folder
        // tells the two apart.
        QVERIFY(!kAwait(env.mail.search("Resumo semanal", "INBOX.Sent")).isEmpty());
    }

    void linkedMailboxesSwitchAndGrow()
    {
        SampleEnv env;
        QList<velmail::MailAccount> accounts = kAwait(env.mail.accounts());
        QCOMPARE(accounts.size(), 4);
        QVERIFY(accounts[0].primary && accounts[0].active && accounts[0].lastLogin > 0);
        QCOMPARE(accounts[0].lastIp, QStringLiteral("187.45.12.9"));
        QVERIFY(!accounts[1].removable && accounts[1].lastLogin == 0);
        QVERIFY(accounts[2].removable);
        QCOMPARE(accounts[3].email, QStringLiteral("livre@velmar.test"));
        QCOMPARE(env.state().me()->accounts.size(), 4);

        // A wrong password is refused and must add nothing: after the accepted attempt below the
        // list has 5 accounts, not 6.
        const velmail::ApiError refused = failureOf(kAwaitError(
            env.mail.addAccount("novo@velmar.test", "errada", std::nullopt, std::nullopt)));
        QCOMPARE(refused.code(), QStringLiteral("auth_failed"));
        kAwait(env.mail.addAccount("novo@velmar.test", "pw", QStringLiteral("imap.x.test"),
                                   QStringLiteral("smtp.x.test")));
        accounts = kAwait(env.mail.accounts());
        QCOMPARE(accounts.size(), 5);
        QCOMPARE(accounts[4].imapHost, QStringLiteral("imap.x.test"));
        kAwait(env.mail.switchAccount("novo@velmar.test"));
        const velmail::MessagesPage inbox = kAwait(env.mail.messages("INBOX", 1));
        QVERIFY(inbox.total > 0);
        // The same client object now reads another mailbox: switching changes what INBOX stands
        // for, and the recipient of each row shows it.
        QVERIFY(std::all_of(inbox.rows.begin(), inbox.rows.end(), [](const velmail::MailRow &r) {
            return r.toAddr == u"novo@velmar.test";
        }));
        // The FreeApi temporary lives until the end of the full expression, so it outlasts the
        // call being awaited.
        kAwait(velmail::FreeApi().removeMailbox("novo@velmar.test"));
        QCOMPARE(kAwait(env.mail.accounts()).size(), 4);
        // This mailbox may not be removed: the service answers 403, and the list below still has
        // four entries.
        QCOMPARE(failureOf(kAwaitError(velmail::FreeApi().removeMailbox("arquivo@velmar.test")))
                     .status(),
                 403);
        QCOMPARE(kAwait(velmail::FreeApi().me()).mailboxes.size(), 4);
    }

    void theFreeAccountDevicesAndDeletion()
    {
        SampleEnv env;
        const QList<velmail::DeviceSession> devices = kAwait(env.mail.devices());
        QCOMPARE(devices.size(), 3);
        QVERIFY(devices[0].current);
        QCOMPARE(devices[1].platform, QStringLiteral("iOS 17"));
        QVERIFY(devices[1].lastUsedAt > 0 && !devices[1].lastIp.isEmpty());
        QVERIFY(devices[2].deviceName.isEmpty());
        kAwait(env.mail.revokeDevice("d-phone"));
        // One of the three sessions was revoked; the current one remains, so the calls that follow
        // are still signed in.
        QCOMPARE(kAwait(env.mail.devices()).size(), 2);

        // Switched to the free account, the service answers as it.
        QVERIFY(!env.state().me()->free);
        kAwait(env.mail.switchAccount("livre@velmar.test"));
        // The switch happens on the server. refreshMe() asks again who is signed in, and the
        // answer now describes the free account.
        QVERIFY(kAwait(env.state().refreshMe())->free);
        velmail::FreeAccount account = kAwait(velmail::FreeApi().me());
        QCOMPARE(account.email, QStringLiteral("livre@velmar.test"));
        QCOMPARE(account.maxMailboxes, 3);
        QCOMPARE(account.mailboxes.size(), 2);
        QVERIFY(account.mailboxes[0].primary);
        QCOMPARE(account.mailboxes[1].smtp.security, QStringLiteral("starttls"));
        // A failed attempt must not use up a place. The account starts with two mailboxes, so the
        // accepted one below makes three, which is the maximum reported above.
        const velmail::ApiError failed = failureOf(kAwaitError(
            velmail::FreeApi().addMailbox("x@none.test", "errada", {}, {}, "x@none.test", "en")));
        QCOMPARE(failed.code(), QStringLiteral("imap_failed"));
        kAwait(velmail::FreeApi().addMailbox("x@none.test", "pw", {"imap.none.test", 993, "ssl"},
                                             {"smtp.none.test", 465, "ssl"}, "x@none.test", "en"));
        QCOMPARE(kAwait(velmail::FreeApi().me()).mailboxes.size(), 3);
        kAwait(velmail::FreeApi().removeMailbox("x@none.test"));
        QCOMPARE(kAwait(velmail::FreeApi().me()).mailboxes.size(), 2);

        // The deletion is filed and the token ends.
        QCOMPARE(kjson::isTrue(kjson::at(kAwait(env.mail.deleteAccount("bye")), "ok")), true);
        // The token that worked up to here is now answered with 401, so no step that needs the
        // sign-in can follow in this test.
        QCOMPARE(failureOf(kAwaitError(env.mail.devices())).status(), 401);
    }

    void discoveryAndTheHostedServices()
    {
        SampleEnv env;
        // One string holds both mappings, separated by a comma. The mail host and the core host
        // lead to the same sample server.
        KHttpTransport::instance().setDevHosts("mail.brisel.test=" + env.sample.origin() +
                                               ",core.brisel.test=" + env.sample.origin());
        velmail::FreeApi free;
        // The blanks around the address must not spoil the lookup. A provider that is known gives
        // neither a guess nor a manual setup.
        const velmail::FreeDiscovery gmail = kAwait(free.discover(" x@gmail.test ", "pt"));
        QVERIFY(!gmail.guess() && !gmail.manual() && gmail.appPassword);
        QCOMPARE(gmail.imap.host, QStringLiteral("imap.gmail.test"));
        const velmail::FreeDiscovery guess = kAwait(free.discover("y@provedor.test", "pt"));
        // Between known and unknown: the settings are marked as a guess but are filled in, port
        // included. The address after this one yields nothing and is left to manual entry.
        QVERIFY(guess.guess());
        QCOMPARE(guess.smtp.port, 587);
        QVERIFY(kAwait(free.discover("z@nada.test", "pt")).manual());
        QVERIFY(kjson::at(kAwait(velmail::saasMailboxInfo()), "plan"));

        velmail::SaasApi &saas = velmail::SaasApi::instance();
        // The token is written to the secure box first, because load() is what brings it into the
        // client. The same pair of steps puts the expired token in place further down.
        kAwait(KSecureBox::instance().write("saas_token", "S1"));
        kAwait(saas.load());
        const kjson::Object prefs = kAwait(saas.call());
        QCOMPARE(kjson::objects(prefs, "categories").size(), 3);
        const kjson::Object saved =
            kAwait(saas.saveNotifyPrefs(kjson::parse("{\"limits\":{\"push\":true}}")->as_object()));
        // The request sends "push" under "limits", while the answer reports it per category; the
        // second category has to show it switched on.
        QVERIFY(kjson::flag(kjson::objects(saved, "categories").at(1), "push"));
        kAwait(KSecureBox::instance().write("saas_token", "expired"));
        kAwait(saas.load());
        QCOMPARE(failureOf(kAwaitError(saas.call())).code(), QStringLiteral("token_expired"));
        // The refusal does more than throw: the client has dropped the expired token as well.
        QVERIFY(!saas.token());
    }

    void bulkMovesUndoAndPreviewsCountOnly()
    {
        SampleEnv env;
        const QList<velmail::MailRow> rows =
            kAwait(env.mail.messages("INBOX", 1, "principal")).rows;
        const QList<qint64> uids{rows.at(0).uid, rows.at(1).uid};
        const velmail::BatchResult preview = kAwait(env.mail.batchPreview("INBOX", uids));
        // The preview may count more than the two chosen messages, hence no exact number.
        QVERIFY(preview.count >= 2);
        // A preview moves nothing, so there is nothing to undo and the trash still holds its one
        // message.
        QVERIFY(!preview.canUndo());
        QCOMPARE(kAwait(env.mail.messages("INBOX.Trash", 1)).total, 1);

        velmail::BatchItem item;
        item.uids = uids;
        // The result is kept because undoBatch() works from it. The trash goes from 1 to 3 and,
        // after the undo, back to 1, with the inbox at 230 again.
        const velmail::BatchResult trashed = kAwait(env.mail.batch({item}, "trash"));
        QCOMPARE(trashed.count, 2);
        QVERIFY(trashed.canUndo());
        QCOMPARE(trashed.goneKeys("trash").size(), 2);
        QCOMPARE(kAwait(env.mail.messages("INBOX.Trash", 1)).total, 3);
        kAwait(env.mail.undoBatch(trashed));
        QCOMPARE(kAwait(env.mail.messages("INBOX.Trash", 1)).total, 1);
        QCOMPARE(kAwait(env.mail.messages("INBOX", 1)).total, 230);
    }

    void aiAnswersOnTheThirdPoll()
    {
        SampleEnv env;
        // Stands in for real time, so the pauses between polls pass at once. It is created after
        // the sign-in and before the call whose timers it has to hold.
        KManualClock clock;
        auto task = env.mail.ai("summarize", "t1");
        for (int i = 0; i < 3; ++i) {
            // The timer must be running before the clock moves: time advanced too early would not
            // count for a timer started afterwards. Three rounds of 1200 ms make 3600 ms of
            // simulated time.
            QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; }));
            clock.advance(std::chrono::milliseconds(1200));
        }
        // The task has been running since ai() was called, otherwise no timer would have shown up
        // above; awaiting it here collects the answer.
        const velmail::AiResult result = kAwait(std::move(task));
        QVERIFY(result.ok);
        QVERIFY(result.text.startsWith(u"Resumo"));
    }

    /// The assistant answers by the last message, in the language it was written in.
    void theAssistantAnswersByTheLastMessage()
    {
        SampleEnv env;
        QCOMPARE(env.state().me()->assistantIcon, QString::fromUtf8("\xe2\x9c\xa8"));
        KManualClock clock;
        // Sends a short history that ends with `text` and drives the polls until the answer is
        // there. The two earlier messages are the same each time, so differences between answers
        // come from the last one.
        auto ask = [&](const QString &text) {
            kjson::Array history;
            history.push_back(kjson::Object{{"role", "user"}, {"content", "oi"}});
            history.push_back(kjson::Object{{"role", "assistant"}, {"content", "Oi!"}});
            history.push_back(kjson::Object{{"role", "user"}, {"content", kjson::jstr(text)}});
            auto task = env.mail.chat(std::move(history));
            for (int i = 0; i < 3; ++i) {
                // QVERIFY returns without a value and cannot be used in a lambda that returns an
                // object. A missing timer ends the loop instead, and the task is awaited as it is.
                if (!kWaitFor([&] { return clock.activeTimers() == 1; }))
                    break;
                clock.advance(std::chrono::milliseconds(1200));
            }
            return kAwait(std::move(task));
        };
        const kjson::Object draft = ask(QStringLiteral("faz um rascunho para o Carlos"));
        QVERIFY(kjson::str(kjson::object(draft, "draft"), "body").startsWith(u"Oi Carlos"));
        // The earlier messages are in Portuguese and this one is in English, so an English reply
        // shows that the last message decides the language.
        const kjson::Object spam = ask(QStringLiteral("Is this spam?"));
        QCOMPARE(kjson::str(spam, "action"), QStringLiteral("spam"));
        QVERIFY(kjson::str(spam, "reply").startsWith(u"The mail"));
        QVERIFY(kjson::isTrue(
            kjson::at(ask(QString::fromUtf8("\xe4\xb8\x8d\xe5\x85\xb7\xe5\x90\x88\xe3\x81\x8c\xe3"
                                            "\x81\x82\xe3\x82\x8a\xe3\x81\xbe\xe3\x81\x99")),
                      "bugFiled")));
        const kjson::Object found = ask(QStringLiteral("medição da obra"));
        const QList<kjson::Object> results = kjson::objects(found, "results");
        // One match in the inbox and one among the sent mail, in that order: this search is not
        // bound to a folder.
        QCOMPARE(results.size(), 2);
        QCOMPARE(kjson::str(results.at(0), "folder"), QStringLiteral("INBOX"));
        QCOMPARE(kjson::str(results.at(1), "folder"), QStringLiteral("INBOX.Sent"));
        QVERIFY(kjson::str(found, "reply").startsWith(u"Encontrei"));
    }

    void theStreamAnnouncesOneNewMessage()
    {
        SampleEnv env;
        // Set on the server before the stream starts, so that the new message is held back for 50
        // ms.
        env.sample.state().insert("mail/new_after_ms", 50);
        QList<qint64> reported;
        velmail::Notifications &n = velmail::Notifications::instance();
        // Assigned before startStream(), so no message can arrive without a receiver. It collects
        // the uids and ignores the second argument.
        n.onNew = [&](const QList<velmail::MailRow> &rows, std::optional<qint64>) {
            for (const velmail::MailRow &row : rows)
                reported << row.uid;
        };
        n.startStream();
        QVERIFY(kWaitFor([&] { return !reported.isEmpty(); }));
        // The inbox held 230 messages and the new one has uid 231. Comparing the whole list also
        // catches a message that is reported twice.
        QCOMPARE(reported, (QList<qint64>{231}));
        QCOMPARE(kAwait(env.mail.messages("INBOX", 1, "principal")).rows.at(0).uid, 231);
        // Notifications is a shared instance that lives on after the test, while the callback
        // refers to the local `reported`. The stream is stopped first, then the callback is taken
        // away.
        n.stopStream();
        n.onNew = nullptr;
    }
};

QTEST_MAIN(TestMailSample)
#include "tst_mail_sample.moc"
