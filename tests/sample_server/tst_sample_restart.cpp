// A token the sample server issued stays good when the server is started again on the same
// machine (the same state folder), so `make run` after a normal quit finds its user signed in;
// a token of another machine, a forged one and one signed out are refused by every run.
#include "test_support.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// Runs real sample servers on local ports and checks over HTTP which tokens they accept. Each test
// makes its own temporary state folder, starts one or more servers on it with `started`, gets a
// token with `signIn`, and reads the verdict as the HTTP code `status` returns for `kPage`: 200
// for an accepted token, 401 for a refused one. What a second run knows of the first can reach it
// only through the state folder or the token itself, as the server objects share nothing else
// here.
class TestSampleRestart : public QObject {
    Q_OBJECT
private:
    QNetworkAccessManager m_http;

    // Null when the server can't listen, so a test checks the result before using it. Port 0 lets
    // the system pick a free port, which may differ between runs: addresses are built from
    // `origin()`.
    static std::unique_ptr<KSampleServer> started(const QString &stateDir)
    {
        auto server = std::make_unique<KSampleServer>(kSampleDataDir());
        server->setStateDir(stateDir);
        if (!server->listen(0))
            return nullptr;
        return server;
    }

    // Only "POST" sends a body, an empty JSON object; any other `method` goes out as a GET.
    int status(KSampleServer &server, const QString &path, const QString &token,
               const QByteArray &method = "GET")
    {
        QNetworkRequest request(QUrl(server.origin() + path));
        request.setRawHeader("Authorization", "Bearer " + token.toUtf8());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        int code = 0;
        kReplyBody(method == "POST" ? m_http.post(request, QByteArray("{}")) : m_http.get(request),
                   &code);
        return code;
    }

    // Empty when the answer is not a JSON object or holds no text `token`.
    QString signIn(KSampleServer &server)
    {
        QNetworkRequest request(QUrl(server.origin() + "/api/mobile/brisel/v1/login.php"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        const QByteArray body = kReplyBody(
            m_http.post(request, QByteArray(R"({"email":"ana@velmar.test","password":"brisel"})")));
        return QJsonDocument::fromJson(body).object().value("token").toString();
    }

    static constexpr char kPage[] = "/api/mobile/brisel/v1/tasks_page.php?tab=all";

private Q_SLOTS:
    void aTokenOutlivesTheServer()
    {
        QTemporaryDir state;
        QString token;
        {
            // This block destroys the first server before the second starts; the token is declared
            // outside it to outlive that run.
            const auto first = started(state.path());
            QVERIFY(first);
            token = signIn(*first);
            QVERIFY(!token.isEmpty());
            QCOMPARE(status(*first, kPage, token), 200);
        }
        const auto second = started(state.path());
        QVERIFY(second);
        QCOMPARE(status(*second, kPage, token), 200);
        // The account the token signed in with is known to the new run too.
        KLocalHttpRequest request;
        // Built by hand and passed straight to the lookup, with no network involved.
        request.headers.append({"Authorization", "Bearer " + token.toUtf8()});
        QCOMPARE(kSampleSignedInEmail(*second, request), QStringLiteral("ana@velmar.test"));
    }

    void theKeyIsMadeOncePerMachineAndKeptPrivate()
    {
        // Declared before the servers, so the folders are removed only after the servers are
        // destroyed.
        QTemporaryDir state;
        QTemporaryDir otherMachine;
        const auto here = started(state.path());
        const auto there = started(otherMachine.path());
        QVERIFY(here && there);
        const QString token = signIn(*here);
        QCOMPARE(status(*here, kPage, token), 200);
        QCOMPARE(status(*there, kPage, token), 401);
        const QString secret = state.path() + "/token_secret";
        QVERIFY(QFileInfo::exists(secret));
        // Leaves just the two read bits: mode 0600 gives the empty set and passes, 0640 keeps
        // `ReadGroup` and fails.
        QCOMPARE(QFileInfo(secret).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther),
                 QFileDevice::Permissions());
        QFile a(secret);
        QFile b(otherMachine.path() + "/token_secret");
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        QVERIFY(a.readAll() != b.readAll());
    }

    void aForgedTokenIsRefused_data()
    {
        // An index into the token split at its dots; part 0 is not replaced by any row.
        QTest::addColumn<int>("part");
        QTest::newRow("e-mail") << 1;
        QTest::newRow("nonce") << 2;
        QTest::newRow("mac") << 3;
    }

    void aForgedTokenIsRefused()
    {
        QFETCH(int, part);
        QTemporaryDir state;
        const auto server = started(state.path());
        QVERIFY(server);
        QStringList parts = signIn(*server).split('.');
        QCOMPARE(parts.size(), 4);
        // The URL-safe Base64 alphabet has no dot, so the changed token still splits into four
        // parts.
        parts[part] = QString::fromLatin1(
            QByteArray("bruno@velmar.test")
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        QCOMPARE(status(*server, kPage, parts.join('.')), 401);
        // Three parts instead of four: a token of the wrong shape gets the same 401.
        QCOMPARE(status(*server, kPage, QStringLiteral("s1.x.y")), 401);
    }

    void aSignedOutTokenStaysSignedOutAfterARestart()
    {
        QTemporaryDir state;
        QString token;
        QString kept;
        {
            const auto first = started(state.path());
            QVERIFY(first);
            token = signIn(*first);
            // A second token of the same account, never signed out. Its 200 after the restart
            // shows that the other's 401 comes from its own sign-out, not from a lost key or a
            // blocked account.
            kept = signIn(*first);
            QCOMPARE(status(*first, "/api/mobile/logout.php", token, "POST"), 200);
            QCOMPARE(status(*first, kPage, token), 401);
        }
        const auto second = started(state.path());
        QVERIFY(second);
        QCOMPARE(status(*second, kPage, token), 401);
        QCOMPARE(status(*second, kPage, kept), 200);
    }
};

// No GUI is needed here, but the network calls need the event loop of a core application.
QTEST_GUILESS_MAIN(TestSampleRestart)
#include "tst_sample_restart.moc"
