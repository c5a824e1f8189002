/*
 * Runs DadiApi against a loopback server that plays the workspace host and a second, foreign host.
 * Each test scripts the server's answers, calls the client, and then checks both the result and
 * the request the server recorded. Credentials and cookies belong to the current session and
 * workspace, so several tests change the session between requests. A manual clock controls the
 * pause before a retry without real waiting. The last test swaps the scripted server for the
 * sample server and runs a help call end to end.
 */
#include "screen_test_env.h"

#include "handlers/auth.h"
#include "hostile_meter.h"
#include "manual_clock.h"
#include "sample_server.h"

#include "core/api_error.h"
#include "core/session_expiry_bus.h"
#include "dadi/model/dadi_api.h"

#include <QSignalSpy>
#include <QTest>

// Lets QTest carry a KScript as a column value in the data tables below.
Q_DECLARE_METATYPE(KScript)

namespace {

const QString kPath = QStringLiteral("/api/mobile/v1/x.php");
const QString kCookiePath = QStringLiteral("/api/mobile/v1/login_cookie.php");

// Gives the message of a KApiError and an empty string for no error. An exception of another type
// is not caught here, so it leaves the function instead of passing for an API error.
QString errorText(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return e.message();
    }
    return QString();
}

int errorStatus(std::exception_ptr error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return e.status();
    }
    // -1 is no HTTP status, so a call that unexpectedly succeeded cannot match an expected one.
    return -1;
}

KScript html(int status)
{
    return KScript::raw(status, "text/html", "<html><body>Not here</body></html>");
}

} // namespace

/// The floor client against a loopback workspace server: its headers, where credentials go,
/// its cookie jar, the reply checks, the form encoding and the help-call results.
class TestDadiApi : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Valid only between init() and cleanup(), as the server belongs to the environment.
    KLoopbackServer &server() { return *m_env->server; }
    DadiApi &api() { return DadiApi::instance(); }

    /// Fills the jar with "s=1" from the workspace.
    void storeACookie()
    {
        server().on("GET", kCookiePath, KScript::json(200, "{}").withHeader("Set-Cookie", "s=1"));
        kAwait(api().getJson(kCookiePath));
        // Makes sure the jar is really filled before the calling test goes on; an empty jar would
        // make a later "no Cookie header" check pass for the wrong reason.
        QCOMPARE(api().cookies(), (DadiPairs{{"s", "1"}}));
    }

private Q_SLOTS:
    void init()
    {
        // A new environment for every test, including every data row, keeps scripts and recorded
        // requests apart. The expectations below rely on its starting state: token "T", workspace
        // acme.brisel.test over https and language "en". The second host is named here so that
        // foreign addresses can be answered as well.
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860),
                                                 QStringList{QStringLiteral("cdn.brisel.test")});
    }
    void cleanup() { m_env.reset(); }

    void floorHeadersFollowTheSession_data()
    {
        QTest::addColumn<QString>("sessionLang");
        QTest::addColumn<QString>("floorLang");
        QTest::newRow("vietnamese") << "vi"
                                    << "vi";
        QTest::newRow("tagalog") << "tl"
                                 << "tl";
        QTest::newRow("japanese") << "jp"
                                  << "jp";
        // A session language the floor screens do not offer falls back to Portuguese.
        QTest::newRow("not a floor language") << "de"
                                              << "pt";
    }
    void floorHeadersFollowTheSession()
    {
        QFETCH(QString, sessionLang);
        QFETCH(QString, floorLang);
        kAwait(KSession::instance().setLang(sessionLang));
        const QString path = QStringLiteral("/api/mobile/v1/station.php");
        server().on("GET", path, KScript::json(200, R"({"ok":true,"items":[]})"));
        const kjson::Object reply = kAwait(api().getJson(path, {{"step", "cut"}}));
        QVERIFY(kjson::at(reply, "items"));
        const KLocalHttpRequest request = *server().lastTo(path);
        QCOMPARE(request.header("X-Dadi-Lang"), floorLang.toUtf8());
        QCOMPARE(request.header("X-Dadi-App-Build"), QByteArray("3"));
        QCOMPARE(request.header("Accept"), QByteArray("application/json"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(request.rawQuery, QByteArray("step=cut"));
        // The static accessor must agree with the header that was sent.
        QCOMPARE(DadiApi::lang(), floorLang);
    }

    void queriesAppendToThePathsOwn()
    {
        const QString path = QStringLiteral("/api/mobile/v1/field_delivery.php");
        server().on("GET", path, KScript::json(200, "{}"));
        // The path already has a query, so the pairs are joined to it with "&" and not with a
        // second "?".
        kAwait(api().getJson(path + "?leader_capable=1", {{"q", "a b+c&d=#é"}}));
        // Form encoding: the space becomes "+", so a real plus must be %2B; "&", "=" and "#" are
        // escaped because they would otherwise end the value, and "é" goes out as its two UTF-8
        // bytes.
        QCOMPARE(server().lastTo(path)->rawQuery,
                 QByteArray("leader_capable=1&q=a+b%2Bc%26d%3D%23%C3%A9"));
    }

    void credentialsGoOnlyToTheWorkspace_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("credentials");
        QTest::newRow("workspace path") << "/files/a.png" << true;
        QTest::newRow("other host") << "https://cdn.brisel.test/a.png" << false;
        // The host name alone does not make an address the workspace's: port and scheme must match
        // too, as this row and the next show.
        QTest::newRow("workspace host, other port")
            << "https://acme.brisel.test:8443/a.png" << false;
        QTest::newRow("workspace host, plain http") << "http://acme.brisel.test/a.png" << false;
    }
    void credentialsGoOnlyToTheWorkspace()
    {
        QFETCH(QString, url);
        QFETCH(bool, credentials);
        storeACookie();
        // The server is scripted by path alone. A bare path gets a throwaway host so that QUrl
        // parses both kinds of address alike.
        const QString path = QUrl(url.startsWith('/') ? "https://x" + url : url).path();
        server().on("GET", path, KScript::raw(200, "image/png", kPng(Qt::red)));
        const std::optional<QByteArray> bytes = kAwait(api().getBytes(url));
        // The escape ends after 89 because "P" is not a hex digit.
        QVERIFY(bytes && bytes->startsWith("\x89PNG"));
        const KLocalHttpRequest request = *server().lastTo(path);
        QCOMPARE(request.hasHeader("Authorization"), credentials);
        QCOMPARE(request.hasHeader("Cookie"), credentials);
        // The language header is no credential and goes to the foreign addresses too.
        QCOMPARE(request.header("X-Dadi-Lang"), QByteArray("en"));
        // imageHeaders() must draw the same line as the requests, since whoever loads the picture
        // sends what it returns.
        QCOMPARE(api().imageHeaders(url).isEmpty(), !credentials);
    }

    void cookieJarKeepsTheWorkspacesCookies()
    {
        // Of these five only two are kept: "a=1", without its attributes, and "d=4", trimmed
        // around name and value. A cookie without a name, without "=" or with a blank value is
        // dropped.
        server().on("GET", kCookiePath,
                    KScript::json(200, "{}")
                        .withHeader("Set-Cookie", "a=1; Path=/")
                        .withHeader("Set-Cookie", "=x")
                        .withHeader("Set-Cookie", "b")
                        .withHeader("Set-Cookie", "c= ")
                        .withHeader("Set-Cookie", " d = 4 "));
        const QString later = QStringLiteral("/api/mobile/v1/later.php");
        // The value "deleted" is not stored, and it does not remove the cookie held either: a
        // stays 1 below.
        server().on("GET", later, KScript::json(200, "{}").withHeader("Set-Cookie", "a=deleted"));
        // Another host's cookie is never stored, so never sent.
        server().on("GET", "/cdn.png",
                    KScript::raw(200, "image/png", kPng(Qt::blue)).withHeader("Set-Cookie", "z=9"));
        kAwait(api().getJson(kCookiePath));
        kAwait(api().getJson(later));
        QVERIFY(kAwait(api().getBytes("https://cdn.brisel.test/cdn.png")));
        QCOMPARE(api().cookies(), (DadiPairs{{"a", "1"}, {"d", "4"}}));

        const QString next = QStringLiteral("/api/mobile/v1/next.php");
        server().on("GET", next, KScript::json(200, "{}"));
        kAwait(api().getJson(next));
        // Cookies are sent in the order in which they were stored, joined by "; ".
        QCOMPARE(server().lastTo(next)->header("Cookie"), QByteArray("a=1; d=4"));
        const KMediaHeaders image = api().imageHeaders("/system/files/a.png");
        QVERIFY(image.contains(std::pair<QString, QString>("Cookie", "a=1; d=4")));

        // Another user: the first request goes out without the earlier session's cookies.
        kAwait(KSession::instance().signIn("U", kjson::parse(R"({"id":8})")->as_object()));
        kAwait(api().getJson(next));
        QVERIFY(!server().lastTo(next)->hasHeader("Cookie"));
        QCOMPARE(server().lastTo(next)->header("Authorization"), QByteArray("Bearer U"));
    }

    void lostConnectionIsAskedOnceMoreAfterAPause()
    {
        // Created before the request so that the retry pause runs on this clock and the test
        // decides when it ends.
        KManualClock clock;
        bool resumed = false;
        server().on("GET", kPath, [&resumed](const KLocalHttpRequest &) {
            return resumed ? KScript::json(200, R"({"n":2})") : KScript::dropped();
        });
        auto task = api().getJson(kPath);
        // One active timer means the first attempt has failed and the pause has begun.
        QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; }));
        // The count is read here and not taken to be 1; what matters is that it stands still
        // during the pause and grows after it.
        const qsizetype lost = server().requestsTo(kPath).size();
        // 499 ms must not be enough and one more must be, which fixes the pause at exactly 500 ms.
        clock.advance(std::chrono::milliseconds(499));
        kDrainEvents();
        QCOMPARE(server().requestsTo(kPath).size(), lost);
        // The server has to recover before the last millisecond passes, or the repeated request
        // would be lost as well.
        resumed = true;
        clock.advance(std::chrono::milliseconds(1));
        const kjson::Object reply = kAwait(std::move(task));
        QCOMPARE(kjson::integer(kjson::at(reply, "n")), 2);
        QVERIFY(server().requestsTo(kPath).size() > lost);
    }

    void secondLossReachesTheCaller()
    {
        KManualClock clock;
        server().on("GET", kPath, KScript::dropped());
        auto task = api().getJson(kPath);
        QVERIFY(kWaitFor([&] { return clock.activeTimers() == 1; }));
        const qsizetype lost = server().requestsTo(kPath).size();
        // Ends the pause while the server still drops connections, so the second attempt fails
        // too.
        clock.advance(DadiApi::kRetryDelay);
        const std::exception_ptr error = kAwaitError(std::move(task));
        QVERIFY(error);
        QVERIFY(server().requestsTo(kPath).size() > lost);
        // No further pause is running: the client repeats a request once and then hands the error
        // over.
        QCOMPARE(clock.activeTimers(), 0);
    }

    void replyChecksOfGetJson_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure"); // empty: the body comes back
        // A status of 500 or above is a failure even with a valid JSON body, and only a lost
        // connection is repeated.
        QTest::newRow("server error, not asked again")
            << 503 << QByteArray("application/json") << QByteArray("{}") << "HTTP 503";
        QTest::newRow("redirect not followed")
            << 302 << QByteArray("text/html") << QByteArray("")
            << "A API respondeu 302 (redirect) em /api/mobile/v1/x.php.";
        QTest::newRow("html page") << 404 << QByteArray("text/html") << QByteArray("<html></html>")
                                   << "Resposta não-JSON em /api/mobile/v1/x.php (HTTP 404).";
        // The body is valid JSON, but callers are promised an object, so a list counts as no JSON
        // reply.
        QTest::newRow("json list is no object")
            << 200 << QByteArray("application/json") << QByteArray("[1]")
            << "Resposta não-JSON em /api/mobile/v1/x.php (HTTP 200).";
        // Below 500 the JSON object comes back whatever the status, leaving the caller to read
        // "ok" and "error".
        QTest::newRow("client error with json is data")
            << 422 << QByteArray("application/json") << QByteArray(R"({"ok":false,"error":"qty"})")
            << "";
        // The body decides, not the declared content type.
        QTest::newRow("json sent as text")
            << 200 << QByteArray("text/plain") << QByteArray(R"({"ok":true})") << "";
    }
    void replyChecksOfGetJson()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        // With the clock standing still, a wrongly planned retry would remain visible as an active
        // timer at the end.
        KManualClock clock;
        // Every row carries a Location header; its target must never be asked for, not even in the
        // 302 row.
        server().on(
            "GET", kPath,
            KScript::raw(status, contentType, body).withHeader("Location", "/elsewhere.php"));
        auto task = api().getJson(kPath);
        if (failure.isEmpty()) {
            const kjson::Object reply = kAwait(std::move(task));
            QCOMPARE(kjson::serialize(reply), kjson::serialize(*kjson::parse(body)));
        } else {
            const std::exception_ptr error = kAwaitError(std::move(task));
            QCOMPARE(errorText(error), failure);
            QCOMPARE(errorStatus(error), status);
        }
        QCOMPARE(clock.activeTimers(), 0);
        QCOMPARE(server().requestsTo(kPath).size(), 1);
        QVERIFY(server().requestsTo("/elsewhere.php").isEmpty());
    }

    void unauthorisedReplyEndsTheCurrentSessionOnce()
    {
        KSessionExpiryBus &bus = KSessionExpiryBus::instance();
        QSignalSpy expired(&bus, &KSessionExpiryBus::expiredSignalled);
        server().on("GET", kPath, KScript::json(401, R"({"error":"auth"})"));
        server().on("POST", kPath, KScript::json(401, R"({"error":"auth"})"));
        // A 401 with a JSON body is still returned as data; the expiry is signalled beside it and
        // not thrown.
        const kjson::Object reply = kAwait(api().getJson(kPath));
        QCOMPARE(kjson::str(kjson::at(reply, "error")), QString("auth"));
        const DadiFormReply posted = kAwait(api().postForm(kPath, DadiPairs{}));
        QCOMPARE(posted.status, 401);
        // Two requests were refused but the session ended once, so a screen with several calls
        // under way triggers one sign-out.
        QCOMPARE(expired.count(), 1);
    }

    void lateUnauthorisedReplyOfAnEarlierSessionIsOnlyData()
    {
        QSignalSpy expired(&KSessionExpiryBus::instance(), &KSessionExpiryBus::expiredSignalled);
        std::shared_ptr<KLocalHttpExchange> held;
        // Keeps the exchange open so that the test chooses the moment of the answer.
        server().onRaw("GET", kPath, [&held](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        auto task = api().getJson(kPath);
        // The request must have reached the server, carrying the old session, before the user
        // changes.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        kAwait(KSession::instance().signIn("U", kjson::parse(R"({"id":8})")->as_object()));
        // The late answer tries two things at once: ending the session and storing a cookie.
        // Neither may touch user "U", who has signed in since.
        held->respond(401, {{"Content-Type", "application/json"}, {"Set-Cookie", "old=1"}},
                      R"({"error":"auth"})");
        kAwait(std::move(task));
        QCOMPARE(expired.count(), 0);
        QVERIFY(api().cookies().isEmpty());
    }

    void formPostsEncodePairsInFull()
    {
        server().on("POST", kPath, KScript::json(200, R"({"ok":true})"));
        // A repeated name stays two pairs in the given order, which a map would merge into one.
        // The brackets are percent-encoded like other reserved characters.
        const DadiFormReply reply = kAwait(api().postForm(
            kPath, {{"ticket_ids[]", "7"}, {"ticket_ids[]", "12"}, {"q", "a b+c&d"}}));
        QCOMPARE(reply.status, 200);
        const KLocalHttpRequest request = *server().lastTo(kPath);
        QCOMPARE(request.body, QByteArray("ticket_ids%5B%5D=7&ticket_ids%5B%5D=12&q=a+b%2Bc%26d"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/x-www-form-urlencoded"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
    }

    void formRepliesAreNeverJudged_data()
    {
        QTest::addColumn<KScript>("script");
        QTest::addColumn<QByteArray>("body");
        // A refusal without JSON gets a made-up body, "http_" plus the status, so the caller
        // always has an object to read.
        QTest::newRow("html refusal")
            << html(403) << QByteArray(R"({"ok":false,"error":"http_403"})");
        // A JSON refusal is handed on unchanged.
        QTest::newRow("json refusal") << KScript::json(403, R"({"ok":false,"error":"perm"})")
                                      << QByteArray(R"({"ok":false,"error":"perm"})");
        // The redirect is not followed; it turns into the same made-up body.
        QTest::newRow("redirect") << KScript::raw(302, "text/html", "")
                                  << QByteArray(R"({"ok":false,"error":"http_302"})");
    }
    void formRepliesAreNeverJudged()
    {
        QFETCH(KScript, script);
        QFETCH(QByteArray, body);
        server().on("POST", kPath, script);
        KMultipartForm form;
        form.addField("note", "Peça 3 com rebarba").addFile("photo", "a.png", kPng(Qt::red));
        const DadiFormReply reply = kAwait(api().postForm(kPath, std::move(form)));
        QCOMPARE(reply.status, script.status);
        QCOMPARE(kjson::serialize(reply.body), body);
        const KLocalHttpRequest request = *server().lastTo(kPath);
        // The boundary differs between requests, so only the start of the header is compared.
        QVERIFY(request.header("Content-Type").startsWith("multipart/form-data; boundary="));
        // Multipart fields carry their UTF-8 bytes as they are, unlike the percent-encoded pairs.
        QVERIFY(request.body.contains("Peça 3 com rebarba"));
    }

    void serverErrorOfAFormPostIsAFailure()
    {
        server().on("POST", kPath, KScript::json(500, R"({"ok":false})"));
        // The limit of the tolerance shown above: from 500 on a form post throws, even when the
        // body is a readable object.
        QCOMPARE(errorStatus(kAwaitError(api().postForm(kPath, {{"a", "1"}}))), 500);
        QCOMPARE(server().requestsTo(kPath).size(), 1);
    }

    void helpCallResults_data()
    {
        QTest::addColumn<KScript>("script");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<QString>("error"); // "-": none
        QTest::newRow("created") << KScript::json(200, R"({"ok":true})") << true << "-";
        // Only status 200 together with "ok": true is success. With 201 the result is negative yet
        // has no error text.
        QTest::newRow("201 is no success") << KScript::json(201, R"({"ok":true})") << false << "-";
        QTest::newRow("message") << KScript::json(200, R"({"ok":false,"message":"m"})") << false
                                 << "m";
        // "error" wins over "message", and a number is turned into text: 7 becomes "7".
        QTest::newRow("error before message")
            << KScript::json(400, R"({"ok":false,"error":7,"message":"m"})") << false << "7";
        // A page that is no JSON yields the general text "erro", although its status is 200.
        QTest::newRow("html") << html(200) << false << "erro";
    }
    void helpCallResults()
    {
        QFETCH(KScript, script);
        QFETCH(bool, ok);
        QFETCH(QString, error);
        server().on("POST", DadiApi::kCallPath, script);
        const DadiCallResult result = kAwait(api().createCall({{"message", "machine"}}));
        QCOMPARE(result.ok, ok);
        // The dash stands for a missing error, so an error that is present but empty would not
        // pass as none.
        QCOMPARE(result.error.value_or("-"), error);
        QCOMPARE(server().lastTo(DadiApi::kCallPath)->body, QByteArray("message=machine"));
    }

    void helpCallOptionsAndCatalog()
    {
        int options = 0;
        server().on("GET", DadiApi::kCallPath, [&options](const KLocalHttpRequest &request) {
            // Only callOptions() asks without an "action"; the counter therefore counts its calls
            // and not those of callAction().
            if (request.queryValue("action").isNull())
                return KScript::json(200, ++options == 1 ? R"({"ok":true,"messages":[]})"
                                                         : R"({"ok":false})");
            return KScript::json(200, R"({"groups":[]})");
        });
        QVERIFY(kjson::at(kAwait(api().callOptions()), "messages"));
        QCOMPARE(errorText(kAwaitError(api().callOptions())),
                 QString("API request failed: call.php"));
        // Without an action of its own the call asks for the catalog.
        kAwait(api().callAction({{"q", "chapa"}}));
        QCOMPARE(server().lastTo(DadiApi::kCallPath)->rawQuery,
                 QByteArray("action=catalog&q=chapa"));
        // The given action replaces the default but keeps its place at the front, although it was
        // passed after "q".
        kAwait(api().callAction({{"q", "x"}, {"action", "search"}}));
        QCOMPARE(server().lastTo(DadiApi::kCallPath)->rawQuery, QByteArray("action=search&q=x"));
    }

    void addressesOfServerPaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("absolute");
        // The "/system" prefix is dropped when the address is built.
        QTest::newRow("system prefix") << "/system/files/a.png"
                                       << "https://acme.brisel.test/files/a.png";
        // Resolved as a URL reference, "//x/y" would point to a host named x; the slashes are
        // reduced to one so that it stays on the workspace.
        QTest::newRow("two slashes") << "//x/y"
                                     << "https://acme.brisel.test/x/y";
        QTest::newRow("no slash") << "uploads/p.jpg"
                                  << "https://acme.brisel.test/uploads/p.jpg";
        // A full address is left as it is, even on another host.
        QTest::newRow("address") << "https://cdn.brisel.test/a.png"
                                 << "https://cdn.brisel.test/a.png";
    }
    void addressesOfServerPaths()
    {
        QFETCH(QString, path);
        QFETCH(QString, absolute);
        QCOMPARE(DadiApi::absolute(path), absolute);
    }

    void imageHeadersOfTheWorkspace()
    {
        // The jar is empty in a new environment, so the token is the only header.
        QCOMPARE(api().imageHeaders("/files/a.png"),
                 (KMediaHeaders{{"Authorization", "Bearer T"}}));
        QVERIFY(api().imageHeaders("https://cdn.brisel.test/a.png").isEmpty());
        kAwait(KSession::instance().signOut());
        // Signed out, even a workspace path gets no headers.
        QVERIFY(api().imageHeaders("/files/a.png").isEmpty());
    }

    void bytesOnlyForAFullReply_data()
    {
        QTest::addColumn<KScript>("script");
        QTest::addColumn<bool>("bytes");
        QTest::newRow("picture") << KScript::raw(200, "image/png", kPng(Qt::red)) << true;
        // A successful reply without content counts as no picture.
        QTest::newRow("empty") << KScript::raw(200, "image/png", "") << false;
        QTest::newRow("not found") << KScript::raw(404, "image/png", kPng(Qt::red)) << false;
        QTest::newRow("server error") << KScript::raw(503, "image/png", kPng(Qt::red)) << false;
        QTest::newRow("dropped") << KScript::dropped() << false;
    }
    void bytesOnlyForAFullReply()
    {
        QFETCH(KScript, script);
        QFETCH(bool, bytes);
        server().on("GET", "/files/a.png", script);
        // Each failure, the dropped connection included, ends in an empty optional, so callers of
        // getBytes() need no error handling for these cases.
        QCOMPARE(kAwait(api().getBytes("/files/a.png")).has_value(), bytes);
    }

    // A photo, an original or a JSON page streamed without a length far past its bound is cut
    // where the bound lies, and says so.
    void answersPastTheirBoundAreCut()
    {
        // The body would run to 1 GiB if nobody cut it, far above each of the bounds tried here.
        KEndlessBody endless("image/png", qint64(1) << 30);
        server().onRaw("GET", "/files/huge.png", endless.handler());
        server().onRaw("GET", "/api/mobile/v1/station.php", endless.handler());
        const KHostileMeter meter;
        // getDocument() takes its bound from the caller, here four chunks, and reports the cut as
        // an error.
        QCOMPARE(errorText(kAwaitError(api().getDocument("/files/huge.png", DadiApi::kBytesTimeout,
                                                         4 * KEndlessBody::kChunk))),
                 QStringLiteral("too_large"));
        endless.stop();
        // getBytes() meets the same endless body but answers with an empty optional and not with
        // the error.
        QVERIFY(!kAwait(api().getBytes("/files/huge.png")).has_value());
        // The lower limit shows that the reply was not cut before its bound, the upper one that it
        // was not read to the end.
        QVERIFY2(endless.written() > KBodyCap::kDocument && endless.written() < (qint64(1) << 30),
                 qPrintable(QString::number(endless.written())));
        endless.stop();
        // The JSON call is bounded too, so the size is judged before the content could be rejected
        // as no JSON.
        QCOMPARE(errorText(kAwaitError(api().getJson("/api/mobile/v1/station.php"))),
                 QStringLiteral("too_large"));
        QVERIFY(endless.written() < (qint64(1) << 30));
        endless.stop();
        // The longest answer held is the document's cap; the network thread reads on until the
        // abort reaches it, and on a loaded machine that is up to about as much again in
        // flight (182-214 MiB alone, 256 in a loaded run), still far from the gigabyte sent.
        QVERIFY2(meter.peakGrowthMiB() <
                     KHostileMeter::peakBoundMiB(2 * (KBodyCap::kDocument >> 20)),
                 qPrintable(QString::number(meter.peakGrowthMiB())));
    }

    void sampleWorkspaceAnswersTheHelpCall()
    {
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system pick a free one, so origin() is read only after listening.
        QVERIFY(sample.listen(0));
        // Sends the workspace's host name to the sample server from here on, in place of the
        // environment's scripted one.
        KHttpTransport::instance().setDevHosts("acme.brisel.test=" + sample.origin());
        // The sample server is addressed with its own demo token, not with the "T" of the
        // environment.
        kAwait(KSession::instance().signIn(kSampleDemoToken,
                                           kjson::parse(R"({"id":7})")->as_object()));
        const kjson::Object options = kAwait(api().callOptions());
        QCOMPARE(kjson::arr(kjson::at(options, "messages"))->size(), 4u);
        const kjson::Object catalog = kAwait(api().callAction());
        QCOMPARE(kjson::arr(kjson::at(catalog, "requesters"))->size(), 5u);
        QCOMPARE(kjson::integer(catalog, "default_requester_id"), 42);
        const DadiPairs call{{"action", "create"},    {"csrf", "c1"},
                             {"source_key", "z-12"},  {"requester_user_id", "42"},
                             {"target_type", "user"}, {"target_kind", "person"},
                             {"target_id", "7"},      {"message_tag", "urgent"}};
        // The first call has to succeed, because it starts the waiting time that the second one
        // runs into.
        const DadiCallResult filed = kAwait(api().createCall(call));
        QVERIFY(filed.ok);
        // The same caller again within 30 s waits.
        const DadiCallResult again = kAwait(api().createCall(call));
        QCOMPARE(again.error.value_or(QString()), QString("cooldown"));
        // Sent right after the others, yet the answer names the blank reason and not the cooldown.
        // The server's own text reaches the caller unchanged.
        const DadiCallResult refused = kAwait(api().createCall({{"message_tag", " "}}));
        QVERIFY(!refused.ok);
        QCOMPARE(refused.error.value_or(QString()), QString("Choose the reason of the call."));
    }
};

QTEST_MAIN(TestDadiApi)
#include "tst_dadi_api.moc"
