/*
 * Runs the API client against a loopback HTTP server and checks both ends of a call: the request
 * that arrives and the value or KApiError that comes back. Before each test init builds the
 * services, starts a server that answers for the test host names, makes acme the workspace and
 * signs in, so token T, tenant acme and language es are the given state. A test scripts a path on
 * m_server, awaits a KApi call, then reads the recorded request or the error text. The script has
 * to be in place before the call goes out, and a signal spy before the answer arrives.
 */
#include "hostile_meter.h"
#include "loopback_server.h"
#include "test_support.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "core/workspace.h"
#include "screens/attendance/model/endpoints.h"
#include "screens/home/model/endpoints.h"
#include "screens/login/model/endpoints.h"
#include "screens/reports/model/endpoints.h"
#include "shell/services.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

// Lets KQueryItems be the type of a test data column, which addColumn and QFETCH handle through
// its meta type.
Q_DECLARE_METATYPE(KQueryItems)

namespace {

// The path alone, as the server matches and records it. The calls use the full URL of the endpoint
// constant, whose path has to equal this one for a script to answer.
const QString kDashboard = "/api/mobile/brisel/v1/dashboard.php";
// Every character that a lax encoder would let through or mangle.
const QString kTricky = QStringLiteral("a+b&c=d ") + QChar(0x23) + QStringLiteral("é");

// Takes text that parses to a JSON object; there is no branch for a parse error or another kind of
// value.
kjson::Object object(const char *text)
{
    return kjson::parse(text).value().as_object();
}

// Turns a caught exception back into its type by rethrowing it, so a test can read code, status
// and required fields.
KApiError apiError(std::exception_ptr error)
{
    try {
        // rethrow_exception must not be given a null pointer, so a call that succeeded skips it
        // and reaches the last return.
        if (error)
            std::rethrow_exception(error);
    } catch (const KApiError &e) {
        return e;
    } catch (...) {
    }
    // Status -1 and code none match no expectation here, so a missing error or one of another type
    // fails the comparison with a readable text.
    return KApiError("no KApiError", -1, "none");
}

} // namespace

class TestApi : public QObject {
    Q_OBJECT
private:
    // One directory for the whole run: QTest calls init and cleanup around each test and data row
    // on the same object, so the two members below are new each time while this path stays.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
    std::unique_ptr<KLoopbackServer> m_server;

private Q_SLOTS:
    // The services come first, because the workspace store and the session are used right after
    // them.
    void init()
    {
        m_root = KServices::forTests(m_dir.path());
        m_server = std::make_unique<KLoopbackServer>();
        // The workspace's core host, its own host and a foreign one all lead to the loopback
        // server, so a test tells them apart by the recorded host.
        m_server->mapHosts({"core.brisel.test", "acme.brisel.test", "elsewhere.example"});
        // fromJson can yield nothing, and the dereference relies on this host being accepted with
        // custom false.
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            object(R"({"key":"acme","name":"Acme","host":"acme.brisel.test","custom":false})")));
        // Both calls are awaited so that token and language are settled before a test sends its
        // first request; T, es and acme reappear in the expected headers and queries.
        kAwait(KSession::instance().signIn("T", object(R"({"id":42,"name":"Ana"})")));
        kAwait(KSession::instance().setLang("es"));
    }
    void cleanup()
    {
        // The server goes before the services, the reverse of the order in init.
        m_server.reset();
        m_root.reset();
    }

    void getSendsQueryAndHeadersInOrder()
    {
        m_server->on("GET", kDashboard, KScript::json(200, R"({"ok":1})"));
        // A null member is dropped and a list becomes one pair per element: a vanishes, n gives
        // n=3, and l gives l=1 and l=2.
        kjson::Object query = object(R"({"a":null,"n":3,"l":[1,2]})");
        query["q"] = kjson::jstr(kTricky);
        // A caller cannot choose the language this way: xx is replaced by the session's es, and
        // ui_lang still appears once.
        query["ui_lang"] = "xx";
        const auto answer =
            kAwait(KApi::instance().get(area::home::endpoints::kDashboard.url(), query));
        QCOMPARE(kjson::serialize(answer), QByteArray(R"({"ok":1})"));
        const auto request = m_server->lastTo(kDashboard);
        QVERIFY(request);
        QCOMPARE(request->method, QByteArray("GET"));
        QCOMPARE(request->host(), QString("acme.brisel.test"));
        const QList<std::pair<QString, QString>> expectedQuery = {
            {"n", "3"},     {"l", "1"},        {"l", "2"},
            {"q", kTricky}, {"ui_lang", "es"}, {"tenant", "acme"}};
        QCOMPARE(request->queryItems(), expectedQuery);
        // Looks at the undecoded text, since queryItems() gives decoded values and would not show
        // a space sent as it is.
        QVERIFY(!request->rawQuery.contains(' '));

        // The list fixes order as well as names and values, so a header added to the client needs
        // its entry here at the place where it is sent.
        const KHeaderList expected = {
            {"Accept", "application/json"},
            {"Authorization", "Bearer T"},
            {"X-Brisel-Lang", "es"},
            {"X-Brisel-Ui-Rev", "71"},
            {"X-Brisel-My-Purchases", "1"},
            {"X-Brisel-Private-Assets", "private-assets-v1"},
            {"X-Brisel-Invitation-Confirmation", "invitation-confirm-v1"},
            {"X-Brisel-Route-Edit", "route-edit-v1"},
            {"X-Brisel-Map-Preview", "map-preview-v1"},
            {"X-Brisel-Daily-Detail", "daily-detail-v1"},
            {"X-Brisel-Native-Interview-Schedule", "schedule-v1"},
            {"X-Brisel-Native-Calendar", "calendar-v1"},
            {"X-Brisel-Clock-Sites", "1"},
            {"X-Brisel-Work-Schedule-Rules", "rules-v1"},
            {"X-Brisel-Calendar-Grid", "calendar-grid-v1"},
            {"X-Brisel-Calendar-Recurrence", "calendar-recurrence-v1"},
            {"X-Brisel-Daily-Lifecycle", "daily-lifecycle-v1"},
            {"X-Brisel-Receipt-Ocr-Confirmation", "receipt-ocr-confirm-v1"},
            {"X-Brisel-Dist", "dmg"},
        };
        // Keeps the headers the client sets for the service and leaves out what the HTTP stack
        // adds by itself, such as Host.
        KHeaderList sent;
        for (const auto &[name, value] : request->headers) {
            if (name.compare("Accept", Qt::CaseInsensitive) == 0 ||
                name.compare("Authorization", Qt::CaseInsensitive) == 0 ||
                name.toLower().startsWith("x-brisel-"))
                sent.append({name, value});
        }
        QCOMPARE(sent, expected);
    }

    void queryTextEncodesEveryNameAndValueInFull_data()
    {
        QTest::addColumn<KQueryItems>("items");
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("none") << KQueryItems{} << QByteArray();
        QTest::newRow("space") << KQueryItems{{"q", "a b"}} << QByteArray("q=a%20b");
        // The plus sign has to become %2B, because form decoding reads a bare + as a space. The &,
        // = and # would otherwise end the value, the name or the whole query.
        QTest::newRow("separators in name and value")
            << KQueryItems{{"k&=+", "v&=+#?/"}} << QByteArray("k%26%3D%2B=v%26%3D%2B%23%3F%2F");
        // Escapes work on UTF-8 bytes, not on characters: é is the two bytes C3 A9, and U+65E5 the
        // three bytes E6 97 A5.
        QTest::newRow("non-ASCII as UTF-8")
            << KQueryItems{{"n", QStringLiteral("é") + QChar(0x65E5)}}
            << QByteArray("n=%C3%A9%E6%97%A5");
        // An empty value keeps its equals sign, so the pair a with nothing is written a= and is
        // not dropped.
        QTest::newRow("empty values")
            << KQueryItems{{"a", ""}, {"b", "x"}, {"c", ""}} << QByteArray("a=&b=x&c=");
        QTest::newRow("order and repeats kept")
            << KQueryItems{{"z", "1"}, {"a", "2"}, {"z", "3"}} << QByteArray("z=1&a=2&z=3");
        QTest::newRow("unreserved as written")
            << KQueryItems{{"k", "Az-09._~"}} << QByteArray("k=Az-09._~");
    }
    void queryTextEncodesEveryNameAndValueInFull()
    {
        QFETCH(KQueryItems, items);
        QFETCH(QByteArray, text);
        QCOMPARE(kQueryText(items), text);
        // Appending pair by pair to an empty array has to give the same bytes, so kAppendQueryItem
        // itself decides where an & belongs: none before the first pair, one before each later
        // pair.
        QByteArray appended;
        for (const auto &[name, value] : items)
            kAppendQueryItem(appended, name, value);
        QCOMPARE(appended, text);

        // The bytes reach the server as written and read back as the same names and values.
        m_server->on("GET", "/q", KScript::json(200, "{}"));
        KHttpRequest request;
        // fromEncoded takes the bytes as already escaped, and StrictMode makes the URL invalid on
        // a bad character where the tolerant mode would repair it and hide the mistake.
        request.url = QUrl::fromEncoded("https://acme.brisel.test/q?" + text, QUrl::StrictMode);
        QVERIFY(request.url.isValid());
        // Goes through the transport and not through KApi, which would add ui_lang and tenant and
        // make the raw query differ from the text.
        QVERIFY(kAwait(KHttpTransport::instance().send(request)).ok());
        const auto sent = m_server->lastTo("/q");
        QVERIFY(sent);
        QCOMPARE(sent->rawQuery, text);
        QCOMPARE(sent->queryItems(), items);
    }

    void credentialsOnlyToOwnOrigins()
    {
        m_server->on("POST", "/api/mobile/brisel/v1/tenant_lookup.php", KScript::json(200, "{}"));
        m_server->on("GET", "/x", KScript::json(200, "{}"));
        // With false as the last argument the call leaves out token and tenant although a session
        // is open. The host is not the reason: the last request of this test goes to the same core
        // host and does carry the token.
        kAwait(KApi::instance().post(area::login::endpoints::kTenantLookup.url(),
                                     object(R"({"code":"acme"})"), {}, false));
        const auto lookup = m_server->lastTo("/api/mobile/brisel/v1/tenant_lookup.php");
        QVERIFY(lookup);
        QCOMPARE(lookup->host(), QString("core.brisel.test"));
        QVERIFY(!lookup->hasHeader("Authorization"));
        QVERIFY(lookup->queryValue("tenant").isNull());
        QCOMPARE(lookup->body, QByteArray(R"({"code":"acme"})"));
        QCOMPARE(lookup->header("Content-Type"), QByteArray("application/json"));

        // The requests from here on share the path /x, and lastTo finds them by path, so each has
        // to be checked before the next one is sent.
        kAwait(KApi::instance().get("https://elsewhere.example/x"));
        QVERIFY(!m_server->lastTo("/x")->hasHeader("Authorization"));
        // Same host, other scheme or port: no credentials either.
        kAwait(KApi::instance().get("https://acme.brisel.test:8443/x"));
        QVERIFY(!m_server->lastTo("/x")->hasHeader("Authorization"));
        // The core host counts as an own origin even while acme is the current workspace.
        kAwait(KApi::instance().get("https://core.brisel.test/x"));
        QCOMPARE(m_server->lastTo("/x")->header("Authorization"), QByteArray("Bearer T"));
    }

    // Each row gives an answer and the exact text of the error, written as KApiError(status code):
    // message. With no code the space after the status stays, as in "KApiError(307 ): erro_307".
    void statusMapping_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("what"); // "" when the call succeeds
        QTest::addColumn<QStringList>("required");
        QTest::addColumn<int>("expirySignals");
        // The message in the body is ignored for this status; code and text are fixed.
        QTest::newRow("302") << 302 << QByteArray("application/json")
                             << QByteArray(R"({"message":"m"})")
                             << "KApiError(302 redirect): redirect_inesperado" << QStringList()
                             << 0;
        QTest::newRow("empty 307") << 307 << QByteArray("text/plain") << QByteArray()
                                   << "KApiError(307 ): erro_307" << QStringList() << 0;
        // The reason becomes the code and the message the text, and the list in required travels
        // along with the error.
        QTest::newRow("403") << 403 << QByteArray("application/json")
                             << QByteArray(R"({"message":"m","reason":"r","required":["a","b"]})")
                             << "KApiError(403 r): m" << QStringList{"a", "b"} << 0;
        // Without reason and message the fixed values forbidden and sem_permissao step in. A
        // required that is text and not a list reads as an empty list.
        QTest::newRow("403 bare") << 403 << QByteArray("application/json")
                                  << QByteArray(R"({"required":"a"})")
                                  << "KApiError(403 forbidden): sem_permissao" << QStringList()
                                  << 0;
        // The error member fills both code and text. A 503 alone does not signal expiry; the next
        // row shows that the code workspace_unavailable does.
        QTest::newRow("503 other")
            << 503 << QByteArray("application/json") << QByteArray(R"({"error":"x"})")
            << "KApiError(503 x): x" << QStringList() << 0;
        QTest::newRow("503 unavailable")
            << 503 << QByteArray("application/json")
            << QByteArray(R"({"error":"workspace_unavailable"})")
            << "KApiError(503 workspace_unavailable): workspace_unavailable" << QStringList() << 1;
        QTest::newRow("400 required")
            << 400 << QByteArray("application/json")
            << QByteArray(R"({"error":"workspace_required"})")
            << "KApiError(400 workspace_required): workspace_required" << QStringList() << 1;
        // A body that does not parse leaves the code empty on an error status, and the text is
        // erro_ followed by the status.
        QTest::newRow("500 broken json")
            << 500 << QByteArray("application/json") << QByteArray("{oops")
            << "KApiError(500 ): erro_500" << QStringList() << 0;
        QTest::newRow("401") << 401 << QByteArray("application/json") << QByteArray("{}")
                             << "KApiError(401 unauthenticated): sessao_expirada" << QStringList()
                             << 1;
        // Valid JSON is not enough for a 2xx: the top level has to be an object.
        QTest::newRow("array") << 200 << QByteArray("application/json") << QByteArray("[]")
                               << "KApiError(200 bad_payload): resposta_nao_json" << QStringList()
                               << 0;
        // The content type decides before the body counts, so an object sent as HTML is refused.
        QTest::newRow("object as html")
            << 200 << QByteArray("text/html") << QByteArray("{}")
            << "KApiError(200 bad_payload): resposta_nao_json" << QStringList() << 0;
        QTest::newRow("2xx broken json")
            << 201 << QByteArray("application/json") << QByteArray("{")
            << "KApiError(201 bad_payload): resposta_nao_json" << QStringList() << 0;
        QTest::newRow("empty object") << 200 << QByteArray("application/json") << QByteArray("{}")
                                      << "" << QStringList() << 0;
        // A type with the +json suffix and a charset parameter is accepted as JSON, and 202 counts
        // as success like 200.
        QTest::newRow("problem+json 204-ish")
            << 202 << QByteArray("application/problem+json; charset=utf-8")
            << QByteArray(R"({"a":1})") << "" << QStringList() << 0;
    }
    void statusMapping()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, what);
        QFETCH(QStringList, required);
        QFETCH(int, expirySignals);
        KScript script = KScript::raw(status, contentType, body);
        // Gives a client that follows redirects somewhere to go; the check for exactly one request
        // below would then fail.
        if (status == 302)
            script.withHeader("Location", "/elsewhere");
        m_server->on("GET", kDashboard, script);
        QSignalSpy expired(&KSessionExpiryBus::instance(), &KSessionExpiryBus::expiredSignalled);
        const std::exception_ptr error =
            kAwaitError(KApi::instance().get(area::home::endpoints::kDashboard.url()));
        // Stands before the early return so that the rows that succeed are also held to their
        // count of zero signals.
        QCOMPARE(expired.count(), expirySignals);
        if (what.isEmpty()) {
            QVERIFY(!error);
            return;
        }
        const KApiError e = apiError(error);
        QCOMPARE(QString::fromUtf8(e.what()), what);
        QCOMPARE(e.required(), required);
        QCOMPARE(m_server->requests().size(), 1); // no redirect followed
        // The workspace errors with 400 and 503 signal expiry too, but notice() is true after the
        // 401 alone.
        if (expirySignals)
            QCOMPARE(KSessionExpiryBus::instance().notice(), status == 401);
    }

    // The bus lets one signal through and then stays quiet until reset(). The spy counts over the
    // whole test, so it goes from 1 to 2 after the first reset and has to stay at 2.
    void burstOf401SignalsOnceAndOnlyForTheCurrentToken()
    {
        m_server->on("GET", kDashboard, KScript::json(401, "{}"));
        KSessionExpiryBus &bus = KSessionExpiryBus::instance();
        QSignalSpy expired(&bus, &KSessionExpiryBus::expiredSignalled);
        kAwaitError(KApi::instance().get(area::home::endpoints::kDashboard.url()));
        kAwaitError(KApi::instance().get(area::home::endpoints::kDashboard.url()));
        QCOMPARE(expired.count(), 1);
        QVERIFY(bus.notice());
        bus.reset();
        kAwaitError(KApi::instance().get(area::home::endpoints::kDashboard.url()));
        QCOMPARE(expired.count(), 2);
        // Clears the state once more, so that expired() at the end can only be true through the
        // late answer.
        bus.reset();

        // An answer to a call sent with the previous token only fails that call.
        std::shared_ptr<KLocalHttpExchange> held;
        // Keeps the exchange without answering it, which leaves the call in flight while the
        // session changes.
        m_server->onRaw("GET", "/api/mobile/brisel/v1/summary.php",
                        [&held](std::shared_ptr<KLocalHttpExchange> exchange) { held = exchange; });
        auto call = KApi::instance().get(area::attendance::endpoints::kSummary.url());
        // Once the server holds the request, it has gone out with token T; signing in earlier
        // could send it with T2 and miss the case.
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        kAwait(KSession::instance().signIn("T2", object(R"({"id":42})")));
        held->respondJson(401, "{}");
        // The caller still gets its 401 error; what must not happen is a signal that would end the
        // new session.
        QCOMPARE(apiError(kAwaitError(std::move(call))).code(), QString("unauthenticated"));
        QCOMPARE(expired.count(), 2);
        QVERIFY(!bus.expired());
    }

    void downloads_data()
    {
        // Picks the client method in downloads(): bin for getBytes, doc for getDocumentBytes, csv
        // for getCsvBytes and att for getAttachmentBytes.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("status");
        QTest::addColumn<KHeaderList>("headers");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("what"); // "" when the bytes come back
        const KHeaderList bin = {{"Content-Type", "application/octet-stream"}};
        const KHeaderList csv = {{"Content-Type", "text/csv; charset=utf-8"}};
        const KHeaderList json = {{"Content-Type", "application/json"}};
        // Status 200 alone does not make a file: the four bytes %PDF are refused, while %PDF-1 in
        // the next row passes.
        QTest::newRow("short pdf")
            << "bin" << 200 << bin << QByteArray("%PDF") << "KApiError(200 file_failed): erro_200";
        QTest::newRow("pdf") << "bin" << 200 << bin << QByteArray("%PDF-1") << "";
        // The length is given because the literal contains a zero byte; without it QByteArray
        // would stop there and hold four bytes, not five.
        QTest::newRow("zip") << "bin" << 200 << bin << QByteArray("PK\x03\x04\x00", 5) << "";
        QTest::newRow("begi") << "bin" << 200 << bin << QByteArray("BEGIN:VCALENDAR") << "";
        QTest::newRow("html") << "bin" << 200 << bin << QByteArray("<html>")
                              << "KApiError(200 file_failed): erro_200";
        // Stored documents take pictures by their signature too; the plain byte call never does.
        const QByteArray jpeg("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10);
        QTest::newRow("jpeg as bytes")
            << "bin" << 200 << bin << jpeg << "KApiError(200 file_failed): erro_200";
        QTest::newRow("doc jpeg") << "doc" << 200 << bin << jpeg << "";
        QTest::newRow("doc png") << "doc" << 200 << bin
                                 << QByteArray("\x89PNG\r\n\x1A\n\x00\x00", 10) << "";
        QTest::newRow("doc webp") << "doc" << 200 << bin
                                  << QByteArray("RIFF\x10\x00\x00\x00WEBPVP8 ", 16) << "";
        // RIFF is a container for several formats, so the first four bytes do not settle it: the
        // name at offset 8 has to be WEBP, and WAVE there is refused.
        QTest::newRow("doc riff without webp")
            << "doc" << 200 << bin << QByteArray("RIFF\x10\x00\x00\x00WAVEfmt ", 16)
            << "KApiError(200 file_failed): erro_200";
        QTest::newRow("doc gif") << "doc" << 200 << bin << QByteArray("GIF89a\x01\x00", 8) << "";
        // Builds BM followed by fourteen more letters, 16 bytes in all. Two letters are a weak
        // signature, so length matters as well: BMxx in the next row is refused.
        QTest::newRow("doc bmp") << "doc" << 200 << bin << QByteArray(16, 'B').replace(1, 1, "M")
                                 << "";
        QTest::newRow("doc short bm")
            << "doc" << 200 << bin << QByteArray("BMxx") << "KApiError(200 file_failed): erro_200";
        QTest::newRow("doc pdf") << "doc" << 200 << bin << QByteArray("%PDF-1") << "";
        QTest::newRow("doc html") << "doc" << 200 << bin << QByteArray("<html>")
                                  << "KApiError(200 file_failed): erro_200";
        // The literal is split after the byte order mark because the a that follows is a hex digit
        // and would be read as part of the \xBF escape.
        QTest::newRow("csv with bom") << "csv" << 200 << csv
                                      << QByteArray("\xEF\xBB\xBF"
                                                    "a,b")
                                      << "";
        QTest::newRow("csv without bom")
            << "csv" << 200 << csv << QByteArray("a,b,c") << "KApiError(200 file_failed): erro_200";
        // The mark does not make up for the type: CSV needs both text/csv and the mark at the
        // start.
        QTest::newRow("csv as text") << "csv" << 200 << KHeaderList{{"Content-Type", "text/plain"}}
                                     << QByteArray("\xEF\xBB\xBF"
                                                   "a,b")
                                     << "KApiError(200 file_failed): erro_200";
        // An attachment is judged by the file name in its Content-Disposition and not by its
        // bytes, so a body of x passes here while a PDF start without a name fails in the next
        // row.
        QTest::newRow("attachment utf8 name")
            << "att" << 200
            << KHeaderList{{"Content-Disposition", "attachment; filename*=UTF-8''a.pdf"}}
            << QByteArray("x") << "";
        QTest::newRow("attachment without name")
            << "att" << 200 << KHeaderList{{"Content-Disposition", "attachment"}}
            << QByteArray("%PDF-1") << "KApiError(200 file_failed): erro_200";
        QTest::newRow("500 message trimmed")
            << "bin" << 500 << json << QByteArray(R"({"message":"  no  "})")
            << "KApiError(500 file_failed): no";
        // The message is trimmed before it is tested for being empty, so blanks alone fall back to
        // erro_500.
        QTest::newRow("500 blank message")
            << "bin" << 500 << json << QByteArray(R"({"message":"  "})")
            << "KApiError(500 file_failed): erro_500";
        // The body would pass as a PDF, but a status other than 200 fails it. Downloads report 302
        // as file_failed, not as the redirect of the JSON calls.
        QTest::newRow("302 is no redirect here") << "bin" << 302 << bin << QByteArray("%PDF-1")
                                                 << "KApiError(302 file_failed): erro_302";
        // An expired session keeps its own code here, so callers can tell it from a file that
        // failed.
        QTest::newRow("401") << "bin" << 401 << json << QByteArray("{}")
                             << "KApiError(401 unauthenticated): sessao_expirada";
    }
    void downloads()
    {
        QFETCH(QString, kind);
        QFETCH(int, status);
        QFETCH(KHeaderList, headers);
        QFETCH(QByteArray, body);
        QFETCH(QString, what);
        const QString path = "/api/mobile/file.php";
        KScript script;
        script.status = status;
        script.headers = headers;
        script.body = body;
        m_server->on("GET", path, script);
        // A kind not named here falls to getBytes, which is how the bin rows get there.
        auto task = kind == "csv"
                        ? KApi::instance().getCsvBytes(area::reports::endpoints::kFile.url())
                    : kind == "att"
                        ? KApi::instance().getAttachmentBytes(area::reports::endpoints::kFile.url())
                    : kind == "doc"
                        ? KApi::instance().getDocumentBytes(area::reports::endpoints::kFile.url())
                        : KApi::instance().getBytes(area::reports::endpoints::kFile.url());
        QByteArray bytes;
        std::exception_ptr error;
        // Uses kAwait in a try block, not kAwaitError, because the rows that succeed need the
        // bytes as well.
        try {
            bytes = kAwait(std::move(task));
        } catch (...) {
            error = std::current_exception();
        }
        if (what.isEmpty()) {
            QVERIFY(!error);
            QCOMPARE(bytes, body);
        } else {
            QCOMPARE(QString::fromUtf8(apiError(error).what()), what);
        }
        // Checked for failing rows too: each of the four methods sends token and tenant.
        const auto request = m_server->lastTo(path);
        QCOMPARE(request->header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(request->queryValue("tenant"), QString("acme"));
    }

    void attachmentCapFailsTheLongerAnswer()
    {
        const QString path = "/api/mobile/file.php";
        // The handler captures size by reference and builds its body on each request, so changing
        // the variable changes the next answer. With a cap of 1000, 1001 bytes fail and exactly
        // 1000 pass, which makes the cap inclusive.
        qsizetype size = 1001;
        m_server->on("GET", path, [&size](const KLocalHttpRequest &) {
            KScript script;
            script.headers = {{"Content-Disposition", "inline; filename=a.pdf"}};
            script.body = QByteArray(size, 'x');
            return script;
        });
        const KApiError error = apiError(kAwaitError(KApi::instance().getAttachmentBytes(
            area::reports::endpoints::kFile.url(), {}, std::nullopt, 1000)));
        QCOMPARE(error.code(), QString("too_large"));
        size = 1000;
        QCOMPARE(kAwait(KApi::instance().getAttachmentBytes(area::reports::endpoints::kFile.url(),
                                                            {}, std::nullopt, 1000)),
                 QByteArray(1000, 'x'));
    }

    // Answers streamed without a length, far past every bound: the client stops reading at its
    // bound (give or take what the sockets held on the way) and fails with its own code.
    void answersPastTheDefaultBoundsAreCutAsTheyArrive_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<qint64>("bound");
        QTest::newRow("json answer") << "json" << QByteArray("application/json") << KBodyCap::kJson;
        QTest::newRow("json post") << "post" << QByteArray("application/json") << KBodyCap::kJson;
        QTest::newRow("document") << "doc" << QByteArray("application/pdf") << KBodyCap::kDocument;
        QTest::newRow("bytes") << "bin" << QByteArray("application/pdf") << KBodyCap::kDocument;
        QTest::newRow("csv") << "csv" << QByteArray("text/csv") << KBodyCap::kDocument;
    }
    void answersPastTheDefaultBoundsAreCutAsTheyArrive()
    {
        QFETCH(QString, kind);
        QFETCH(QByteArray, type);
        QFETCH(qint64, bound);
        // The stream offers up to 1 GiB (1 << 30 bytes), so a client that reads to the end is easy
        // to tell from one that stops at its bound.
        KEndlessBody endless(type, qint64(1) << 30);
        m_server->onRaw("GET", kDashboard, endless.handler());
        m_server->onRaw("POST", kDashboard, endless.handler());
        m_server->onRaw("GET", "/api/mobile/file.php", endless.handler());
        const QString json = area::home::endpoints::kDashboard.url();
        const QString file = area::reports::endpoints::kFile.url();
        // Created before the call so that memory growth during the call falls within what it
        // measures.
        const KHostileMeter meter;
        std::exception_ptr error;
        if (kind == "json")
            error = kAwaitError(KApi::instance().get(json));
        else if (kind == "post")
            error = kAwaitError(KApi::instance().post(json));
        else if (kind == "doc")
            error = kAwaitError(KApi::instance().getDocumentBytes(file));
        else if (kind == "csv")
            error = kAwaitError(KApi::instance().getCsvBytes(file));
        else
            error = kAwaitError(KApi::instance().getBytes(file));
        QCOMPARE(QString::fromUtf8(apiError(error).what()),
                 QString("KApiError(0 too_large): too_large"));
        // Cut long before the end, and never held past the bound.
        QVERIFY2(endless.written() > bound && endless.written() < (qint64(1) << 30),
                 qPrintable(QString::number(endless.written())));
        // The shift turns bytes into MiB, and 64 MiB are added as slack for buffers and the rest
        // of the process: a bound of 8388608 bytes would give 8 + 64 = 72.
        QVERIFY2(meter.peakGrowthMiB() < KHostileMeter::peakBoundMiB((bound >> 20) + 64),
                 qPrintable(QString::number(meter.peakGrowthMiB())));
        // The body is a local object, while the server that was given its handlers lives on until
        // cleanup, so the stream is ended here.
        endless.stop();
    }

    void stoppedServerIsOffline()
    {
        m_server->stop();
        const KApiError error =
            apiError(kAwaitError(KApi::instance().get(area::home::endpoints::kDashboard.url())));
        QCOMPARE(QString::fromUtf8(error.what()), QString("KApiError(0 network): offline"));
        // Downloads report a lost connection as network as well, not as the file_failed they use
        // for a bad answer.
        const KApiError download =
            apiError(kAwaitError(KApi::instance().getBytes(area::reports::endpoints::kFile.url())));
        QCOMPARE(download.code(), QString("network"));
    }

    void receiveTimeoutNamesTheLimit()
    {
        // Takes the request and never answers, so the limit passed to postMultipart is what ends
        // the call. 300 ms appears in the error text as 0.3s.
        m_server->onRaw("POST", "/api/mobile/files.php",
                        [](std::shared_ptr<KLocalHttpExchange>) {});
        KMultipartForm form;
        form.addField("a", "1").addFile("f", "a\"b.txt", "hello", "text/plain");
        const KApiError error = apiError(kAwaitError(KApi::instance().postMultipart(
            area::reports::endpoints::kFiles.url(), form, std::chrono::milliseconds(300))));
        QCOMPARE(QString::fromUtf8(error.what()),
                 QString("KApiError(0 network): receive timeout 0.3s"));
        const auto request = m_server->lastTo("/api/mobile/files.php");
        QVERIFY(request->header("Content-Type").startsWith("multipart/form-data; boundary="));
        // The quote in a"b.txt is sent as %22, since a bare one would end the quoted file name
        // early. The bytes of the file follow after one blank line.
        QVERIFY(request->body.contains(
            "name=\"f\"; filename=\"a%22b.txt\"\r\nContent-Type: text/plain\r\n\r\nhello\r\n"));
        // A plain field has no Content-Type line: the value comes directly after the blank line.
        QVERIFY(request->body.contains("name=\"a\"\r\n\r\n1\r\n"));
    }

    void unreadableUploadIsAnApiError_data()
    {
        QTest::addColumn<bool>("device");
        QTest::newRow("missing file") << false;
        QTest::newRow("device that cannot open") << true;
    }
    void unreadableUploadIsAnApiError()
    {
        QFETCH(bool, device);
        KMultipartForm form;
        // Both branches point into a directory that is not created here, so opening fails whether
        // the form is given a path or a device.
        if (device)
            form.addDevice("f", std::make_shared<QFile>(m_dir.filePath("none/x.bin")), "x.bin");
        else
            form.addFilePath("f", m_dir.filePath("none/x.bin"));
        const KApiError error = apiError(kAwaitError(
            KApi::instance().postMultipart(area::reports::endpoints::kFiles.url(), form)));
        QCOMPARE(error.code(), QString("upload_failed"));
        QCOMPARE(error.status(), 0);
        // The failure comes before anything is sent, which is why the status is 0.
        QVERIFY(m_server->requests().isEmpty());
    }

    void coreWorkspaceSendsNoTenant()
    {
        // Replaces the acme workspace that init has set.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        m_server->on("DELETE", kDashboard, KScript::json(200, "{}"));
        kAwait(
            KApi::instance().del(area::home::endpoints::kDashboard.url(), object(R"({"id":1})")));
        const auto request = m_server->lastTo(kDashboard);
        QCOMPARE(request->host(), QString("core.brisel.test"));
        // The tenant is left out altogether, not sent empty, while ui_lang stays.
        QVERIFY(request->queryValue("tenant").isNull());
        QCOMPARE(request->queryValue("ui_lang"), QString("es"));
        QCOMPARE(request->body, QByteArray(R"({"id":1})"));
    }
};

// The calls need an event loop for their sockets but no windows, so a QCoreApplication is enough.
QTEST_GUILESS_MAIN(TestApi)
#include "tst_api.moc"
