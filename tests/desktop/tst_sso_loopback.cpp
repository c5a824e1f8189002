/*
 * Sends real HTTP requests to a receiver on the loopback address and checks its answers, what the
 * waiting side gets and when the port closes. Most tests open a receiver, start a wait with
 * startWaiting(), send requests with call() and then use kWaitFor until the shared Waiting record
 * is done. A wait ends with the query's parameters, with an expiry marker, or with nothing after
 * cancel() or close(). The wait limit and the KQaShot instance are shared by the whole process, so
 * a test that changes them affects the ones after it.
 */
#include "test_support.h"

#include "core/http_transport.h"
#include "desktop/desktop_sso_loopback.h"
#include "desktop/qa_shot.h"

#include <QFile>
#include <QTcpSocket>
#include <QTemporaryDir>

namespace {

using Params = KDesktopSsoLoopback::Params;

const QString kState = QStringLiteral("S");
// Exactly 43 characters: 26 small letters, "_-", ten capitals and five digits. failurePage_data()
// derives its bad codes from it by changing the length or the last character.
const QString kCode43 = QStringLiteral("abcdefghijklmnopqrstuvwxyz_-ABCDEFGHIJ01234");

// Returns only once the response has arrived, so a test can check status and body at once.
KHttpResponse call(const QByteArray &method, quint16 port, const QByteArray &pathAndQuery)
{
    KHttpRequest request;
    request.method = method;
    // The address is taken as already encoded, so an escape such as %2F reaches the receiver as
    // written.
    request.url = QUrl::fromEncoded("http://127.0.0.1:" + QByteArray::number(port) + pathAndQuery);
    return kAwait(KHttpTransport::instance().send(request));
}

/// Follows a wait without blocking the test on it.
struct Waiting {
    // Tells a finished wait from a running one. The result alone cannot, because it is also empty
    // after a cancelled wait.
    bool done = false;
    std::optional<Params> result;
};

// Both pointers are taken by value on purpose: the coroutine frame then owns a share of each, and
// receiver and record stay alive across the co_await even if the test returns first.
QCoro::Task<void> follow(std::shared_ptr<KDesktopSsoLoopback> loopback,
                         std::shared_ptr<Waiting> waiting)
{
    waiting->result = co_await loopback->wait();
    // Set after the result, so whoever sees done can read the result.
    waiting->done = true;
}

// The returned task is dropped. A QCoro task starts running when it is called and goes on without
// its handle, so the wait has already begun when this returns.
std::shared_ptr<Waiting> startWaiting(const std::shared_ptr<KDesktopSsoLoopback> &loopback)
{
    auto waiting = std::make_shared<Waiting>();
    follow(loopback, waiting);
    return waiting;
}

// Tries a real connection for at most two seconds; a port nobody listens on gives false. The
// socket is closed when it goes out of scope.
bool portOpen(quint16 port)
{
    QTcpSocket socket;
    socket.connectToHost(QHostAddress::LocalHost, port);
    return socket.waitForConnected(2000);
}

/// The /proc/net/tcp lines of listening sockets on a port (local address as the kernel writes it).
QStringList listeners(quint16 port)
{
    QStringList out;
    // Both tables are read, because a socket listening on an IPv6 address is listed only in the
    // second.
    for (const char *table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray &line : lines) {
            // Field 1 is the local address and field 3 the state, where 0A means listening. The
            // port is four hex digits after the colon: 8080 is looked for as ":1F90". The size
            // check skips the empty last line.
            const QList<QByteArray> fields = line.simplified().split(' ');
            if (fields.size() > 3 && fields[3] == "0A" &&
                fields[1].endsWith(':' +
                                   QByteArray::number(port, 16).toUpper().rightJustified(4, '0')))
                out << QString::fromLatin1(fields[1]);
        }
    }
    return out;
}

} // namespace

// The one-shot receiver of a browser sign-in, called as a browser would.
class TestSsoLoopback : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listensOnLoopbackOnly()
    {
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const quint16 port = loopback->port();
        QVERIFY(port > 0);
        QCOMPARE(loopback->redirect(), QString("http://127.0.0.1:%1/callback").arg(port));
        const QString hexPort = QString::number(port, 16).toUpper().rightJustified(4, '0');
        QCOMPARE(listeners(port), QStringList{"0100007F:" + hexPort});
    }

    void callbackIsAccepted()
    {
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const auto waiting = startWaiting(loopback);
        const KHttpResponse page =
            call("GET", loopback->port(),
                 "/callback?state=S&social_code=" + kCode43.toLatin1() + "&x=1");
        QCOMPARE(page.status, 200);
        QCOMPARE(page.header("Content-Type"), QByteArray("text/html; charset=utf-8"));
        QCOMPARE(page.header("Cache-Control"), QByteArray("no-store"));
        QVERIFY(page.body.startsWith("<!doctype html>"));
        QVERIFY(page.body.contains("<html lang=\"en\">"));
        QVERIFY(page.body.contains("Authorization received. Go back to BRISEL."));
        QVERIFY(page.body.toLower().contains("#16a34a"));
        QVERIFY(kWaitFor([&] { return waiting->done; }));
        // The waiting side gets the complete query, including the state and the unrelated x.
        QCOMPARE(*waiting->result, (Params{{"state", "S"}, {"social_code", kCode43}, {"x", "1"}}));
        // The port is closed once the wait has its result.
        QVERIFY(!loopback->isListening());
        // port() still gives the old number after closing, which lets the test try to connect to
        // it.
        QVERIFY(!portOpen(loopback->port()));
    }

    // Each row spoils one thing about a good callback: the state, the method or the path.
    void otherRequests_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("target");
        QTest::newRow("wrong state")
            << QByteArray("GET") << QByteArray("/callback?state=T&social_code=x");
        QTest::newRow("missing state")
            << QByteArray("GET") << QByteArray("/callback?social_code=x");
        QTest::newRow("empty state") << QByteArray("GET") << QByteArray("/callback?state=");
        QTest::newRow("POST") << QByteArray("POST") << QByteArray("/callback?state=S");
        QTest::newRow("other path") << QByteArray("GET") << QByteArray("/callback/x?state=S");
        QTest::newRow("root") << QByteArray("GET") << QByteArray("/?state=S");
    }
    void otherRequests()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, target);
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const auto waiting = startWaiting(loopback);
        const KHttpResponse answer = call(method, loopback->port(), target);
        QCOMPARE(answer.status, 404);
        QCOMPARE(answer.body, QByteArray());
        // A request that does not match must leave the wait running and the port open, or a stray
        // request would use up the single callback.
        QVERIFY(!waiting->done);
        QVERIFY(loopback->isListening());
        // The right callback is still taken afterwards.
        QCOMPARE(call("GET", loopback->port(), "/callback?state=S&social_error=x").status, 200);
        QVERIFY(kWaitFor([&] { return waiting->done; }));
    }

    // No wait is started, so none can finish and close the port. The second request therefore
    // still gets an answer, a 404, instead of a refused connection.
    void secondCallbackIsRefused()
    {
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const QByteArray target = "/callback?state=S&social_code=" + kCode43.toLatin1();
        QCOMPARE(call("GET", loopback->port(), target).status, 200);
        const KHttpResponse again = call("GET", loopback->port(), target);
        QCOMPARE(again.status, 404);
        QCOMPARE(again.body, QByteArray());
    }

    void failurePage_data()
    {
        QTest::addColumn<QByteArray>("query");
        QTest::newRow("42 characters") << "social_code=" + kCode43.left(42).toLatin1();
        QTest::newRow("44 characters") << "social_code=" + kCode43.toLatin1() + "A";
        // With 42 characters plus one the length is right, so only the last character can be the
        // reason for the failure. The slash in the next row works the same way.
        QTest::newRow("plus sign") << "social_code=" + kCode43.left(42).toLatin1() + "+";
        QTest::newRow("slash") << "social_code=" + kCode43.left(42).toLatin1() + "%2F";
        // A well-formed code does not outweigh an error word sent with it.
        QTest::newRow("error word")
            << "social_code=" + kCode43.toLatin1() + "&social_error=not_linked";
        QTest::newRow("no code") << QByteArray("x=1");
    }
    void failurePage()
    {
        QFETCH(QByteArray, query);
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const auto waiting = startWaiting(loopback);
        const KHttpResponse page = call("GET", loopback->port(), "/callback?state=S&" + query);
        QCOMPARE(page.status, 200);
        QVERIFY(page.body.contains("Could not sign in."));
        QVERIFY(page.body.toLower().contains("#b91c1c"));
        // The failure page is only what the browser shows. The callback had the right state, so
        // the wait ends and its parameters are delivered.
        QVERIFY(kWaitFor([&] { return waiting->done; }));
        QCOMPARE(waiting->result->value("state"), QString("S"));
    }

    void pageTextsAreEscaped()
    {
        KDesktopSsoLoopback::Texts texts;
        texts.ok = "<b>&";
        texts.okBody = "<script>x</script>";
        // The language goes inside a quoted attribute, so its quote must be escaped as well, or
        // the text would end the attribute early.
        const QByteArray page = KDesktopSsoLoopback::page(true, texts, "\"><i>");
        QVERIFY(page.contains("&lt;b&gt;&amp;"));
        QVERIFY(page.contains("&lt;script&gt;x&lt;/script&gt;"));
        QVERIFY(page.contains("lang=\"&quot;&gt;&lt;i&gt;\""));
        QVERIFY(!page.contains("<b>"));
        QVERIFY(!page.contains("<i>"));
    }

    void cancelGivesNothing()
    {
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const auto waiting = startWaiting(loopback);
        loopback->cancel();
        QVERIFY(kWaitFor([&] { return waiting->done; }));
        // Cancelling gives no result at all, unlike an expired wait, which delivers parameters.
        QVERIFY(!waiting->result);
        QVERIFY(!portOpen(loopback->port()));
    }

    void closeDropsAtOnce()
    {
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const auto waiting = startWaiting(loopback);
        loopback->close();
        // Checked before anything is awaited, so close() has to stop listening within the call
        // itself.
        QVERIFY(!loopback->isListening());
        QVERIFY(kWaitFor([&] { return waiting->done; }));
        QVERIFY(!waiting->result);
    }

    void waitLimit()
    {
        // Set before the receiver is opened and the wait begins, so that the wait ends after 20 ms
        // instead of minutes.
        KDesktopSsoLoopback::setWaitLimit(std::chrono::milliseconds(20));
        const auto loopback = KDesktopSsoLoopback::open(kState);
        const auto waiting = startWaiting(loopback);
        QVERIFY(kWaitFor([&] { return waiting->done; }));
        // Raised again before the last check, because a failed comparison returns at once and
        // would leave the short limit to later tests.
        KDesktopSsoLoopback::setWaitLimit(std::chrono::minutes(10));
        QCOMPARE(*waiting->result, (Params{{"social_error", "expired"}}));
    }

    void qaFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("url.txt");
        // recordQaUrl() is given only the address, so the file path has to come from the shared
        // instance. When the option is repeated, the last path counts.
        KQaShot::instance().parse({"--qa-sso-url-file=" + dir.filePath("other.txt"), "--qa-shot=x",
                                   "--qa-sso-url-file=" + path});
        KDesktopSsoLoopback::recordQaUrl("https://a/1");
        KDesktopSsoLoopback::recordQaUrl("https://a/2?x=1");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Each call replaces the content: only the second address is left, followed by a newline.
        QCOMPARE(file.readAll(), QByteArray("https://a/2?x=1\n"));
        QVERIFY(!QFile::exists(dir.filePath("other.txt")));

        // Parsing without the option clears the path, so the third address must not reach the
        // file.
        KQaShot::instance().parse({"--qa-shot=x"});
        KDesktopSsoLoopback::recordQaUrl("https://a/3");
        // Closed and opened again so that the second read starts at the beginning of the file.
        file.close();
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("https://a/2?x=1\n"));
    }

private:
    // A member rather than a local, so one root lasts for all slots of this class.
    KTestRoot m_root;
};

QTEST_GUILESS_MAIN(TestSsoLoopback)
#include "tst_sso_loopback.moc"
