/*
 * Runs the mail API client against a local HTTP server and checks both the exact requests it sends
 * and how it turns the replies into results or errors. Each test builds its own MailEnv, registers
 * replies by method and path, makes the call, then reads the recorded request back from the
 * environment. Calls are awaited to completion, except the polled jobs, which are left running
 * while a manual clock is moved forward. Failing calls are awaited for their ApiError, whose
 * status and code are then compared.
 */
#include "mail_test_env.h"
#include "manual_clock.h"
#include "multipart.h"

#include "kits/mail/mail_api.h"

#include <QTemporaryDir>

using namespace mail_test;

class TestMailOperations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsSendTheirQueries_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("target");
        // Both rows call with the tab "social", but it reaches the query only for INBOX; for the
        // other folder it is dropped.
        QTest::newRow("inbox tab") << "INBOX"
                                   << "/api/mobile/v1/messages?folder=INBOX&tab=social&page=2"
                                      "&size=50&fresh=1";
        QTest::newRow("sent, no tab")
            << "INBOX.Sent"
            << "/api/mobile/v1/messages?folder=INBOX.Sent&page=2&size=50&fresh=1";
    }
    void readsSendTheirQueries()
    {
        QFETCH(QString, folder);
        QFETCH(QString, target);
        MailEnv env;
        env.server->on("GET", kApi + "messages",
                       KScript::json(200, "{\"messages\":[],\"total\":0}"));
        velmail::MailApi mail;
        // The page size is not passed here, so size=50 in the target is the client's own. The
        // final true becomes fresh=1.
        kAwait(mail.messages(folder, 2, QStringLiteral("social"), true));
        QCOMPARE(QString::fromUtf8(env.to("messages").last().target), target);
    }

    void writesSendTheirBodies()
    {
        MailEnv env;
        env.server->on("POST", kApi + "share", KScript::json(200, "{\"url\":\"u\"}"));
        env.server->on("POST", kApi + "auth/devices/d1/revoke", KScript::json(200, "{}"));
        // Routes are registered under the decoded path, so the slash and question mark of the id
        // appear here as they are. The raw target checked further down shows the encoded form.
        env.server->on("POST", kApi + "auth/devices/a/b?x/revoke", KScript::json(200, "{}"));
        env.server->on("POST", kApi + "action/batch",
                       KScript::json(200, "{\"op\":\"trash\",\"count\":2}"));
        velmail::MailApi mail;
        // An empty password leaves the key out of the body instead of sending an empty text; the
        // second call shows it present. Bodies are compared as bytes, so key order matters too.
        kAwait(mail.share("INBOX", QString(), 168, 7));
        QCOMPARE(env.to("share").last().body,
                 QByteArray("{\"uid\":7,\"folder\":\"INBOX\",\"ttlHours\":168}"));
        kAwait(mail.share("INBOX", "s3nha", 24, 7));
        QCOMPARE(
            env.to("share").last().body,
            QByteArray("{\"uid\":7,\"folder\":\"INBOX\",\"ttlHours\":24,\"password\":\"s3nha\"}"));
        kAwait(mail.revokeDevice("d1"));
        QCOMPARE(env.to("auth/devices/d1/revoke").last().body, QByteArray("{}"));
        // An id from data stays one path segment.
        kAwait(mail.revokeDevice("a/b?x"));
        QCOMPARE(env.to("auth/devices/a/b?x/revoke").last().target,
                 QByteArray("/api/mobile/v1/auth/devices/a%2Fb%3Fx/revoke"));

        velmail::BatchItem item;
        item.folder = "INBOX";
        item.uids = {5, 6};
        // The count comes from the scripted reply and the operation from the argument, which is
        // why the reply's "trash" does not disturb a "move". No "preview" key is written when no
        // preview is asked for.
        const velmail::BatchResult result =
            kAwait(mail.batch({item}, "move", QStringLiteral("INBOX.RH"), true, false));
        QCOMPARE(result.count, 2);
        QCOMPARE(env.to("action/batch").last().body,
                 QByteArray("{\"op\":\"move\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[5,6]}],"
                            "\"expand\":\"thread\",\"dest\":\"INBOX.RH\"}"));
        // A preview goes to the same endpoint as the real operation. The preview flag and
        // operation name set it apart, and no "dest" is sent.
        kAwait(mail.batchPreview("INBOX", {9}));
        QCOMPARE(env.to("action/batch").last().body,
                 QByteArray("{\"op\":\"preview\",\"items\":[{\"folder\":\"INBOX\",\"uids\":[9]}],"
                            "\"expand\":\"thread\",\"preview\":true}"));
    }

    void sendStreamsTheFormFromDisk()
    {
        MailEnv env;
        env.server->on("POST", kApi + "send", KScript::json(200, "{\"ok\":true}"));
        QTemporaryDir dir;
        const QString path = dir.filePath("relatorio.pdf");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("%PDF-1.4 relatório");
        // Closing flushes the buffered bytes to disk; without it the upload could read a file that
        // is still empty.
        file.close();
        velmail::MailApi mail;
        velmail::OutgoingMail out;
        out.to = "carlos.nakamura@velmar.test";
        out.subject = "Relatório";
        out.body = "Segue.";
        // The same path is attached twice under different names, so the form must use the name
        // given for each attachment and not the one on disk.
        kAwait(mail.send(out, {{path, "relatório.pdf", "application/pdf"},
                               {path, "copia.pdf", "application/pdf"}}));
        const std::optional<QList<KSamplePart>> parts = kSampleMultipart(env.to("send").last());
        QVERIFY(parts);
        QStringList names;
        for (const KSamplePart &part : *parts)
            names << part.name + (part.file ? ":" + part.fileName : QString());
        // Fields left empty in the message produce no part. The text fields come first, so the
        // first file is at index 3.
        QCOMPARE(names,
                 (QStringList{"to", "subject", "body", "files:relatório.pdf", "files:copia.pdf"}));
        QCOMPARE(parts->at(3).value, QByteArray("%PDF-1.4 relatório"));

        // A file that went away fails the send before anything goes out.
        QFile::remove(path);
        const velmail::ApiError error =
            failureOf(kAwaitError(mail.send(out, {{path, "x.pdf", "application/pdf"}})));
        QCOMPARE(error.code(), QStringLiteral("upload_failed"));
        // Still 1, from the first send: the missing file is noticed before a request is made.
        QCOMPARE(env.to("send").size(), 1);
    }

    void aiJobsArePolledUntilDone()
    {
        MailEnv env;
        KManualClock clock;
        int asked = 0;
        env.server->on("POST", kApi + "ai", [&](const KLocalHttpRequest &) {
            // The first request goes to the background; the second is answered at once.
            return ++asked == 1 ? KScript::json(200, "{\"jobId\":\"j 1\"}")
                                : KScript::json(200, "{\"ok\":true,\"text\":\"Já\"}");
        });
        int polls = 0;
        env.server->on("GET", kApi + "ai/job/j 1", [&](const KLocalHttpRequest &) {
            // The counter rises before the comparison, so polls 1 and 2 answer pending and poll 3
            // delivers the text.
            ++polls;
            return polls < 3 ? KScript::json(200, "{\"pending\":true}")
                             : KScript::json(200, "{\"ok\":true,\"text\":\"Resumo\"}");
        });
        velmail::MailApi mail;
        // The task is kept and not awaited, because its waits end only when this test moves the
        // clock. The request goes out all the same, as the next line checks.
        auto task = mail.ai("summarize", "t1");
        QVERIFY(kWaitFor([&] { return env.to("ai").size() == 1; }));
        for (int n = 1; n <= 3; ++n) {
            // The clock may move only once the wait has been armed. Advancing earlier would spend
            // the time before the timer exists, and the poll would then not come when expected.
            QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; })); // the wait began
            QCOMPARE(polls, n - 1); // nothing before the 1.2 s are up
            clock.advance(std::chrono::milliseconds(1199));
            // Lets pending events run, so that a poll sent too early would be counted before the
            // check.
            kDrainEvents();
            QCOMPARE(polls, n - 1);
            clock.advance(std::chrono::milliseconds(1));
            QVERIFY(kWaitFor([&] { return polls == n; }));
        }
        const velmail::AiResult result = kAwait(std::move(task));
        QCOMPARE(result.text, QStringLiteral("Resumo"));
        // The space in the job id is encoded as %20 in the target, while the route above is
        // registered with the plain space.
        QCOMPARE(env.to("ai/job/j 1").last().target, QByteArray("/api/mobile/v1/ai/job/j%201"));

        // Answered at once: no poll.
        QCOMPARE(kAwait(mail.ai("reply", "t2")).text, QStringLiteral("Já"));
        QCOMPARE(polls, 3);
    }

    void aJobStillPendingAt150sTimesOut()
    {
        MailEnv env;
        KManualClock clock;
        env.server->on("POST", kApi + "chat", KScript::json(200, "{\"jobId\":\"c9\"}"));
        int polls = 0;
        env.server->on("GET", kApi + "chat/job/c9", [&](const KLocalHttpRequest &) {
            ++polls;
            return KScript::json(200, "{\"pending\":true}");
        });
        velmail::MailApi mail;
        auto task = mail.chat(kjson::Array{kjson::Object{{"role", "user"}, {"content", "oi"}}});
        QVERIFY(kWaitFor([&] { return env.to("chat").size() == 1; }));
        // 125 polls at 1200 ms each make 150,000 ms, exactly the 150 s limit. The poll count is
        // awaited in each round so that no two intervals merge.
        for (int n = 1; n <= 125; ++n) {
            QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; }));
            clock.advance(std::chrono::milliseconds(1200));
            QVERIFY(kWaitFor([&] { return polls == n; }));
        }
        const velmail::ApiError error = failureOf(kAwaitError(std::move(task)));
        // Status 0 marks an error raised by the client itself, since the server answered each poll
        // with 200.
        QCOMPARE(error.status(), 0);
        QCOMPARE(error.code(), QStringLiteral("ai_timeout"));
        // Another 5000 ms would cover four more intervals, so an unchanged count shows that
        // polling has ended.
        clock.advance(std::chrono::milliseconds(5000));
        kDrainEvents();
        QCOMPARE(polls, 125);
    }

    void downloadsLandWholeOrNotAtAll()
    {
        MailEnv env;
        env.server->on("GET", kApi + "attachment/7",
                       KScript::raw(200, "application/pdf", QByteArray(70'000, 'p')));
        QTemporaryDir dir;
        const QString path = dir.filePath("7_relatorio.pdf");
        velmail::MailApi mail;
        velmail::MailAttachment attachment;
        attachment.part = "1";
        attachment.filename = "relatório.pdf";
        kAwait(mail.downloadAttachment(7, attachment, "INBOX", path, true));
        QCOMPARE(QFileInfo(path).size(), 70'000);
        // Neither the group nor others may read the saved attachment, so masking those two bits
        // must leave nothing.
        QCOMPARE(QFile(path).permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        // The final true of the call becomes ack=1, and the accented letter travels as its UTF-8
        // bytes, %C3%B3.
        QCOMPARE(QString::fromUtf8(env.to("attachment/7").last().target),
                 QStringLiteral("/api/mobile/v1/attachment/"
                                "7?folder=INBOX&part=1&filename=relat%C3%B3rio.pdf&ack=1"));

        env.server->on("GET", kApi + "attachment/8",
                       KScript::json(404, "{\"message\":\"Anexo removido\"}"));
        const QString gone = dir.filePath("8_x");
        const velmail::ApiError error =
            failureOf(kAwaitError(mail.downloadAttachment(8, attachment, "INBOX", gone)));
        QCOMPARE(error.status(), 404);
        // The message in the JSON error body is carried into the ApiError, and the body itself
        // must not end up in the target file.
        QCOMPARE(error.message(), QStringLiteral("Anexo removido"));
        QVERIFY(!QFile::exists(gone));
    }

    void aDownloadThatIsNotA200WithABodyFails_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        // A redirect is not followed: the call fails with status 302 itself, whatever the Location
        // header says.
        QTest::newRow("a redirect's page") << 302 << QByteArray("<html>moved</html>");
        QTest::newRow("another success") << 203 << QByteArray("partial");
        QTest::newRow("an empty 200") << 200 << QByteArray();
    }
    void aDownloadThatIsNotA200WithABodyFails()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        MailEnv env;
        env.server->on("GET", kApi + "attachment/9",
                       KScript::raw(status, "text/html", body)
                           .withHeader("Location", "https://elsewhere.test/x"));
        QTemporaryDir dir;
        const QString path = dir.filePath("9_x.pdf");
        velmail::MailApi mail;
        velmail::MailAttachment attachment;
        attachment.part = "1";
        attachment.filename = "x.pdf";
        const velmail::ApiError error =
            failureOf(kAwaitError(mail.downloadAttachment(9, attachment, "INBOX", path, false)));
        // The error keeps the status received, so the empty reply fails with 200. A caller cannot
        // take a 200 in an error for success.
        QCOMPARE(error.status(), status);
        QVERIFY(!QFile::exists(path));
        // Looks at the whole directory as well as the target path, so a partial file left under
        // another visible name would show up.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QTEST_MAIN(TestMailOperations)
#include "tst_mail_operations.moc"
