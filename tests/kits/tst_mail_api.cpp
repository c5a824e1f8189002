/*
 * Exercises the mail kit's HTTP client against a scripted loopback server, checking what requests
 * look like on the wire and how answers become results or ApiError values. A test builds a fresh
 * environment, scripts answers by method and path, runs a client coroutine to its end and then
 * compares the outcome, and in places the requests the server recorded. Client and sign-in state
 * come from one AppState instance, so a token gained by a sign-in shows up in later requests.
 * Scripts must be registered before the call that uses them; several for one path are used in
 * order, and the last one keeps answering.
 */
#include "screen_test_env.h"

#include "kits/mail/api.h"
#include "kits/mail/app_state.h"
#include "kits/mail/attachments.h"
#include "kits/mail/mail.h"
#include "kits/mail/util.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QString kMe = "/api/mobile/v1/me";
const QString kExchange = "/api/mobile/v1/auth/sso/exchange";

/// A host whose tickets are "T1", "T2" …, counted.
class CountingHost final : public VelmailHost {
public:
    QString owner() const override { return QStringLiteral("velmar:42"); }
    QCoro::Task<QString> mintTicket() override
    {
        // Counting comes before the ticket is built, so the first ticket is T1 and the counter
        // equals the number of sign-ins that asked for one.
        ++minted;
        co_return QStringLiteral("T") + QString::number(minted);
    }
    int minted = 0;
};

// Rethrows the stored exception to get at its type and returns a copy of the ApiError inside. The
// pointer must not be null, as std::rethrow_exception requires; a caller that also expects success
// has to test for null first.
velmail::ApiError failureOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const velmail::ApiError &failure) {
        return failure;
    } catch (...) {
    }
    // Status -1 matches none of the expected statuses, so an exception of another type shows up as
    // a failed comparison instead of escaping from the test.
    return velmail::ApiError(-1, "not an ApiError");
}

/// The session's client in a test root whose loopback server also answers the mail host.
class MailEnv : public KScreenTestEnv {
public:
    MailEnv() : KScreenTestEnv(QSize(420, 860), {"core.brisel.test", "mail.brisel.test"}) {}
    velmail::AppState &state() { return velmail::AppState::instance(); }
    velmail::Api &api() { return state().api(); }
};

} // namespace

// Qt Test runs the private slots as tests and pairs a slot with the one of the same name plus
// "_data", which supplies its rows. Rename both together, or the test loses its table.
class TestMailApi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row with a non-empty result expects success, and its error columns stay unused; an empty
    // result means the call must fail with the given code, message and ref. An empty ray means
    // that no cf-ray header is sent.
    void decodesAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("ray");
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("ref");
        const QByteArray json = "application/json";
        const QByteArray html = "text/html";
        QTest::newRow("empty") << 200 << json << QByteArray() << QByteArray() << "{}"
                               << ""
                               << ""
                               << "";
        // Callers get an object whatever the top-level JSON is: an array is wrapped under "list",
        // while an empty body or a bare scalar such as true gives {}.
        QTest::newRow("list") << 200 << json << QByteArray("[1]") << QByteArray()
                              << "{\"list\":[1]}"
                              << ""
                              << ""
                              << "";
        QTest::newRow("scalar") << 200 << json << QByteArray("true") << QByteArray() << "{}"
                                << ""
                                << ""
                                << "";
        // A 200 does not make an answer good: a body that is not JSON fails as bad_response, and
        // the ref keeps the HTTP status because the body offers no words.
        QTest::newRow("html") << 200 << html << QByteArray("<html>hi</html>") << QByteArray() << ""
                              << "bad_response"
                              << ""
                              << "HTTP 200";
        // The same kind of page with a 403 is reported as blocked, and the cf-ray value is
        // appended to the ref.
        QTest::newRow("blocked") << 403 << html << QByteArray("<html>no</html>")
                                 << QByteArray("abc") << ""
                                 << "blocked"
                                 << ""
                                 << "HTTP 403 · cf-ray abc";
        // "ok": false turns even a 200 into a failure. The body's "error" becomes the code and its
        // "message" the message.
        QTest::newRow("ok false") << 200 << json
                                  << QByteArray(
                                         "{\"ok\":false,\"error\":\"quota\",\"message\":\"Full\"}")
                                  << QByteArray() << ""
                                  << "quota"
                                  << "Full"
                                  << "";
        // Without a "message", the "error" word serves as both code and message.
        QTest::newRow("not found")
            << 404 << json << QByteArray("{\"error\":\"not_found\"}") << QByteArray() << ""
            << "not_found"
            << "not_found"
            << "";
        // With neither word in the body, the code is built from the status, 500 giving http_500,
        // and the message stays empty.
        QTest::newRow("server") << 500 << json << QByteArray("{}") << QByteArray() << ""
                                << "http_500"
                                << ""
                                << "";
    }
    void decodesAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, ray);
        QFETCH(QString, result);
        QFETCH(QString, code);
        QFETCH(QString, message);
        QFETCH(QString, ref);
        MailEnv env;
        KScript script = KScript::raw(status, type, body);
        if (!ray.isEmpty())
            script.withHeader("cf-ray", ray);
        env.server->on("GET", "/api/mobile/v1/probe", script);
        // The expectation has to be set before the request runs. It also asserts the log line,
        // since Qt Test fails a test whose ignored message never arrives.
        if (code == u"bad_response")
            QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^VELMAIL-NET non-json GET "
                                                               "/api/mobile/v1/probe status=200"));
        auto task = env.api().get("probe", false);
        const std::exception_ptr error = kAwaitError(std::move(task));
        // kAwaitError hands back only the error, so the request is sent a second time to get the
        // decoded object; the server repeats its single script for it.
        if (!result.isEmpty()) {
            QVERIFY(!error);
            kjson::Object again = kAwait(env.api().get("probe", false));
            QCOMPARE(QString::fromUtf8(kjson::serialize(again)), result);
            return;
        }
        const velmail::ApiError failure = failureOf(error);
        QCOMPARE(failure.status(), status);
        QCOMPARE(failure.code(), code);
        QCOMPARE(failure.message(), message);
        QCOMPARE(failure.ref(), ref);
    }

    void sendsCleanQueriesAndTheKitsHeaders()
    {
        MailEnv env;
        env.server->on("GET", "/api/mobile/v1/probe", KScript::json(200, "{}"));
        // Null and empty-string parameters are left out of the query, but zero is a real value and
        // stays: a, b, c and d shrink to b=x&c=0.
        kAwait(env.api().get(
            "probe", false,
            kjson::parse("{\"a\":null,\"b\":\"x\",\"c\":0,\"d\":\"\"}")->as_object()));
        const KLocalHttpRequest request = *env.server->lastTo("/api/mobile/v1/probe");
        QCOMPARE(request.rawQuery, QByteArray("b=x&c=0"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QVERIFY(request.header("User-Agent").startsWith("VelMailApp/"));
        QVERIFY(!request.hasHeader("Authorization"));
        // The Host header may carry the loopback server's port, so only the part before the first
        // colon is compared.
        QCOMPARE(QString::fromLatin1(request.header("Host")).section(':', 0, 0),
                 QString("mail.brisel.test"));
    }

    void droppedConnectionIsANetworkFailure()
    {
        MailEnv env;
        env.server->on("GET", "/api/mobile/v1/probe", KScript::dropped());
        QTest::ignoreMessage(QtInfoMsg, QRegularExpression("^VELMAIL-NET NET-connectionError GET "
                                                           "/api/mobile/v1/probe"));
        const velmail::ApiError failure = failureOf(kAwaitError(env.api().get("probe", false)));
        // Status 0 stands for a request that got no HTTP answer. The ref then names the network
        // error, the same word as in the log line.
        QCOMPARE(failure.status(), 0);
        QCOMPARE(failure.code(), QString("network"));
        QCOMPARE(failure.ref(), QString("NET-connectionError"));
    }

    void bytesReadTheBodyOrFail()
    {
        MailEnv env;
        // The two scripts are used in order: the first call gets the 304, which counts as success
        // with an empty body, and the second gets the 404.
        env.server->on("GET", "/api/mobile/v1/file", KScript::raw(304, "text/plain", ""));
        env.server->on("GET", "/api/mobile/v1/file", KScript::json(404, "{\"message\":\"gone\"}"));
        QCOMPARE(kAwait(env.api().bytes("file")), QByteArray());
        const velmail::ApiError failure = failureOf(kAwaitError(env.api().bytes("file")));
        QCOMPARE(failure.status(), 404);
        // The body has a "message" but no "error", so the code falls back to the status while the
        // message is still taken from the JSON.
        QCOMPARE(failure.code(), QString("http_404"));
        QCOMPARE(failure.message(), QString("gone"));
    }

    /// A refusal whose only words are the service's bare `error` word shows the kit's own
    /// failure text (with the code as its reference), in the reader's bars and in the
    /// attachment preview; the answer's own "message" and real sentences still show.
    void refusalsShowWordsNotCodeWords_data()
    {
        QTest::addColumn<bool>("asBytes");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("preview");
        const QString generic = QStringLiteral("Couldn't finish. Please try again.");
        const QString noPreview =
            QStringLiteral("The preview could not be generated.\nUse the download button.");
        // The JSON call keeps the body's word as its code, so mailbox_gone appears in brackets.
        // The byte calls below report http_ plus the status instead, and the service's word is not
        // shown at all.
        QTest::newRow("json, a bare word")
            << false << 500 << QByteArray(R"({"error":"mailbox_gone"})")
            << generic + " (mailbox_gone)" << noPreview;
        QTest::newRow("bytes, a bare word")
            << true << 500 << QByteArray(R"({"error":"converter_crashed"})")
            << generic + " (http_500)" << noPreview;
        QTest::newRow("bytes, a bare word on 409")
            << true << 409 << QByteArray(R"({"ok":false,"error":"locked_by_other"})")
            << generic + " (http_409)" << noPreview;
        QTest::newRow("bytes, the answer's message")
            << true << 500 << QByteArray(R"({"error":"x","message":"O anexo está corrompido."})")
            << QString::fromUtf8("O anexo está corrompido.")
            << QString::fromUtf8("O anexo está corrompido.");
        // Text from "message" is shown as it stands, even when it has the form of a code word;
        // only a bare word in "error" gives way to the generic text.
        QTest::newRow("bytes, the answer's message that looks like a code")
            << true << 500 << QByteArray(R"({"message":"quota_exceeded"})") << "quota_exceeded"
            << "quota_exceeded";
        QTest::newRow("json, a sentence in error")
            << false << 409 << QByteArray(R"({"error":"Mailbox is full"})") << "Mailbox is full"
            << "Mailbox is full";
    }
    void refusalsShowWordsNotCodeWords()
    {
        QFETCH(bool, asBytes);
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QFETCH(QString, preview);
        MailEnv env;
        env.server->on("GET", "/api/mobile/v1/thing", KScript::json(status, answer));
        // One scripted refusal is read through either call, and the same exception then goes to
        // both text functions, so the reader's bars and the preview are checked against one
        // failure.
        const std::exception_ptr failure =
            asBytes ? kAwaitError(env.api().bytes("thing")) : kAwaitError(env.api().get("thing"));
        QVERIFY(failure);
        QCOMPARE(failureOf(failure).status(), status);
        QCOMPARE(velmail::errText(failure), shown);
        QCOMPARE(velmail::attachmentPreviewError(failure), preview);
    }

    // The announced length is a column apart from the body, so that a row can promise more bytes
    // than it sends. An empty code marks the row that must succeed.
    void downloadsAreWholeOrNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<qint64>("announced");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("code");
        // Bodies larger than what the network layer reads ahead, so that a body nobody read
        // as it came would hold the answer back until the receive limit.
        QByteArray zip(5 * 1024 * 1024, Qt::Uninitialized);
        // Fills each byte of the uninitialized buffer. Since 131 * 4096 is a multiple of 256, the
        // first term alone would repeat in every 4096-byte block; i / 4096 shifts each block by
        // one, so byte 0 is 0 and byte 4096 is 1. Neighbouring blocks that are swapped or doubled
        // therefore fail the comparison.
        for (qsizetype i = 0; i < zip.size(); ++i)
            zip[i] = char((i * 131 + i / 4096) & 0xFF);
        const QByteArray busy =
            "{\"message\":\"busy\",\"pad\":\"" + QByteArray(3 * 1024 * 1024, 'x') + "\"}";
        QTest::newRow("whole, over an older copy") << 200 << zip.size() << zip << QString();
        // Announces 5 MiB but sends half of it before finishing, which must count as a network
        // failure and not as a short file.
        QTest::newRow("cut off") << 200 << zip.size() << zip.left(zip.size() / 2)
                                 << QStringLiteral("network");
        QTest::newRow("large error") << 500 << busy.size() << busy << QStringLiteral("http_500");
        // The redirect is not followed: the 302 itself is the failure, and its two-byte body must
        // not reach the target file.
        QTest::newRow("redirect") << 302 << qint64(2) << QByteArray("PK")
                                  << QStringLiteral("http_302");
    }
    void downloadsAreWholeOrNothing()
    {
        QFETCH(int, status);
        QFETCH(qint64, announced);
        QFETCH(QByteArray, body);
        QFETCH(QString, code);
        MailEnv env;
        // The handler captures the row's values by reference. They are declared before the
        // environment and so outlive its server.
        env.server->onRaw(
            "GET", "/api/mobile/v1/backup", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
                exchange->startStream(status, {{"Content-Type", "application/octet-stream"},
                                               {"Content-Length", QByteArray::number(announced)},
                                               {"Location", "https://elsewhere.test/x.zip"}});
                exchange->write(body);
                exchange->finish();
            });
        QTemporaryDir dir;
        const QString path = dir.filePath("backup.zip");
        QFile older(path);
        // An older copy is in place beforehand, so a failed download can be seen to leave it alone
        // and a good one to replace it. It is closed first, so its five bytes are on disk when the
        // download starts.
        QVERIFY(older.open(QIODevice::WriteOnly) && older.write("older") == 5);
        older.close();
        const std::exception_ptr error =
            kAwaitError(env.api().download("backup", std::nullopt, path));
        // A null error means success and maps to an empty code, which also keeps null away from
        // failureOf.
        QCOMPARE(error ? failureOf(error).code() : QString(), code);
        // Only the target is left, either whole or as it was; nothing half-written beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"backup.zip"});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QVERIFY(file.readAll() == (code.isEmpty() ? body : QByteArray("older")));
        // Qt may report the current user's rights in the User flags besides the Owner flags, so
        // those are masked out. What remains must be owner read and write alone, 0600 in Unix
        // terms, with nothing for group or others.
        if (code.isEmpty())
            QCOMPARE(file.permissions() & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
                     QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void unauthorizedSignsInOnceThenRepeatsOnce()
    {
        MailEnv env;
        auto host = std::make_shared<CountingHost>();
        // The first sign-in gets K1 and the next K2, so the bearer token in a recorded request
        // tells which sign-in it followed.
        env.server->on("POST", kExchange, KScript::json(200, "{\"token\":\"K1\"}"));
        env.server->on("POST", kExchange, KScript::json(200, "{\"token\":\"K2\"}"));
        env.server->on("GET", kMe, KScript::json(200, "{\"activeAccount\":\"ana@velmar.test\"}"));
        kAwait(env.state().startEmbedded(host));
        QVERIFY(env.state().signedIn());
        QCOMPARE(*env.state().token(), QString("K1"));

        // This single script refuses both the first request and its repetition, so the new token
        // does not help and the 401 reaches the caller.
        env.server->on("GET", "/api/mobile/v1/folders", KScript::json(401, "{}"));
        const velmail::ApiError failure = failureOf(kAwaitError(env.api().get("folders")));
        QCOMPARE(failure.status(), 401);
        QCOMPARE(failure.code(), QString("unauthorized"));
        const auto asks = env.server->requestsTo("/api/mobile/v1/folders");
        QCOMPARE(asks.size(), 2);
        QCOMPARE(asks[0].header("Authorization"), QByteArray("Bearer K1"));
        QCOMPARE(asks[1].header("Authorization"), QByteArray("Bearer K2"));
        // The repetition's refusal drops the token and signs in anew (the session's answer to a
        // 401); the request itself is never sent a third time.
        QVERIFY(kWaitFor([&] { return !env.state().signInRunning(); }));
        kDrainEvents();
        // Three tickets: one for the start, one after the refusal of K1 and one after the refusal
        // of K2.
        QCOMPARE(host->minted, 3);
        QCOMPARE(env.server->requestsTo("/api/mobile/v1/folders").size(), 2);
    }

    void serviceRefusalsKeepTheSession()
    {
        MailEnv env;
        auto host = std::make_shared<CountingHost>();
        env.server->on("POST", kExchange, KScript::json(200, "{\"token\":\"K1\"}"));
        env.server->on("GET", kMe, KScript::json(200, "{\"activeAccount\":\"ana@velmar.test\"}"));
        kAwait(env.state().startEmbedded(host));
        // This 401 carries the service's own error word and answers a call made with false, unlike
        // the bare {} in the test above. It must come back as an ordinary failure, with no new
        // sign-in and no loss of the token.
        env.server->on("POST", "/api/mobile/v1/login",
                       KScript::json(401, "{\"error\":\"login_failed\",\"message\":\"x\"}"));
        const velmail::ApiError failure = failureOf(kAwaitError(env.api().post("login", false)));
        QCOMPARE(failure.code(), QString("login_failed"));
        QCOMPARE(failure.message(), QString("x"));
        // Pending events run first, so that a sign-in started in the background would already be
        // counted when the ticket number is compared.
        kDrainEvents();
        QCOMPARE(host->minted, 1);
        QCOMPARE(*env.state().token(), QString("K1"));
    }
};

QTEST_MAIN(TestMailApi)
#include "tst_mail_api.moc"
