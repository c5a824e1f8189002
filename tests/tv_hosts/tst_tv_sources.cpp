// The TV host screens' data sources against the loopback server: what each call sends and how
// it reads the answers, the production monitor's kept answer, and file downloads.
#include "../support/screen_test_env.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session_expiry_bus.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Each path is used twice: to register the scripted answer on the server and to look up the
// requests that arrived there. A mismatch between the two would leave the query list empty.
const QString kSales = QStringLiteral("/api/mobile/brisel/v1/sales_design_page.php");
const QString kV3 = QStringLiteral("/api/mobile/brisel/v1/factory_v3_page.php");
const QString kPeople = QStringLiteral("/api/mobile/brisel/v1/tv_people_v2_page.php");
const QString kZft = QStringLiteral("/api/mobile/brisel/v1/zvr_fenlo_page.php");
const QString kBoard = QStringLiteral("/api/mobile/brisel/v1/tv_board_page.php");
const QString kAi = QStringLiteral("/api/mobile/brisel/v1/ai_screens_page.php");
const QString kLiveMap = QStringLiteral("/api/mobile/brisel/v1/live_map_page.php");

} // namespace

// Each test scripts an answer for one path on the loopback server, builds a source, waits for its
// call with kAwait and then compares both the result and the queries the server recorded. The
// queries are compared as exact strings in order of arrival, so parameter order, left-out
// parameters and extra requests all count. Calls expected to fail go through kAwaitError, and the
// stored exception is rethrown to check its type and fields.
class TstTvSources : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Lists the queries sent to one path, oldest first, in the form ownQuery gives. That form is
    // decoded and lacks the tenant parameter, which the raw query in fileDownloads does show.
    [[nodiscard]] QStringList queries(const QString &path) const
    {
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(path))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }
    [[nodiscard]] int count(const QString &path) const
    {
        return int(m_env->server->requestsTo(path).size());
    }

private Q_SLOTS:
    // Qt Test runs this before each test function and again before each data row, so every row
    // starts with a new server and an empty request list.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720)); }
    void cleanup() { m_env.reset(); }

    void sigIsText_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("sig");
        // The signature comes back as text whatever its JSON type: the number 42 reads as "42",
        // and an answer without one gives an empty string, not an error.
        QTest::newRow("number") << QByteArray("{\"sig\":42}") << "42";
        QTest::newRow("text") << QByteArray("{\"sig\":\"a1\"}") << "a1";
        QTest::newRow("missing") << QByteArray("{}") << "";
    }
    void sigIsText()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, sig);
        m_env->server->on("GET", kSales, KScript::json(200, answer));
        DadiVaduSource source;
        QCOMPARE(kAwait(source.sig()), sig);
        QCOMPARE(queries(kSales), QStringList({"sig=1"}));
    }

    void v3ProcsGoOnlyWithThePage()
    {
        // One scripted answer serves all four calls below, because only their queries matter here.
        m_env->server->on("GET", kV3, KScript::json(200, "{\"sig\":\"s\"}"));
        DadiV2Source source(area::tv_hosts::endpoints::kFactoryV3Page.url(),
                            QStringLiteral("cut,weld"));
        kAwait(source.page(QStringLiteral("pt")));
        kAwait(source.sig());
        kAwait(source.staffSig());
        kAwait(source.fileMeta(4, 9, QStringLiteral("pt")));
        // The process list appears in the page query alone. The signature, staff signature and
        // file calls to the same path go without it.
        QCOMPARE(queries(kV3), QStringList({"screen_lang=pt&procs=cut,weld", "sig=1", "staff_sig=1",
                                            "detail=4&file=9&screen_lang=pt"}));
        // With an empty process list the parameter is left out altogether, not sent as "procs=".
        DadiV2Source ops(area::tv_hosts::endpoints::kOperationsV2Page.url(), QString());
        m_env->server->clearRequests();
        m_env->server->on("GET", "/api/mobile/brisel/v1/operations_v2_page.php",
                          KScript::json(200, "{}"));
        kAwait(ops.page(QStringLiteral("en")));
        QCOMPARE(queries("/api/mobile/brisel/v1/operations_v2_page.php"),
                 QStringList({"screen_lang=en"}));
    }

    void v2DetailAndStaffBlock()
    {
        m_env->server->on("GET", kV3, KScript::json(404, "{\"error\":\"not_found\"}"));
        DadiV2Source source(area::tv_hosts::endpoints::kFactoryV3Page.url(), QString());
        // A 404 with "not_found" means the record is gone, so the result is an empty optional and
        // nothing is thrown.
        QVERIFY(!kAwait(source.detail(5, QStringLiteral("en"))).has_value());
        // The staff block never fails: a broken answer is none.
        m_env->server->on("GET", "/api/mobile/brisel/v1/team_location_page.php",
                          KScript::json(500, "{}"));
        QVERIFY(!kAwait(source.staffBlock(QStringLiteral("en"))).has_value());
    }

    void peoplePageIsMarkedOk()
    {
        m_env->server->on("GET", kPeople, KScript::json(200, "{\"sig\":\"p1\"}"));
        DadiPeopleSource source(QStringLiteral("tv_staff_v2"));
        kAwait(source.sig());
        const kjson::Object page = kAwait(source.page(QStringLiteral("jp")));
        // The scripted answer has no payload, yet the page returned holds {"ok":true}: the source
        // adds it after the reply arrives.
        QCOMPARE(kjson::serialize(*kjson::at(page, "payload")), QByteArray("{\"ok\":true}"));
        // Asked again on purpose: the first signature call had no language to send, while this one
        // repeats the "jp" that the page call left in the source.
        kAwait(source.sig());
        QCOMPARE(queries(kPeople),
                 QStringList({"key=tv_staff_v2&sig=1", "key=tv_staff_v2&screen_lang=jp",
                              "key=tv_staff_v2&sig=1&screen_lang=jp"}));
        // This source has no records or files. Details, file data and raw text come back empty,
        // and a 3D model raises the unsupported-operation error with "3d" as its text.
        QVERIFY(!kAwait(source.detail(1, QStringLiteral("jp"))).has_value());
        QVERIFY(kAwait(source.fileMeta(1, 2, QStringLiteral("jp"))).empty());
        QVERIFY(kAwait(source.fileRaw(1, 2)).isEmpty());
        const std::exception_ptr error = kAwaitError(source.fileModel(1, 2));
        try {
            std::rethrow_exception(error);
        } catch (const VaduUnsupportedError &e) {
            QCOMPARE(QString::fromLatin1(e.what()), QString("3d"));
        } catch (...) {
            QFAIL("not the unsupported-operation error");
        }
        // Still the three requests from the signature and page calls, so none of the four calls
        // above reached the server.
        QCOMPARE(count(kPeople), 3);
    }

    void productionMonitorKeepsTheChangedAnswer()
    {
        // Handed out one per request, so the order here is the order of the calls below. The list
        // is captured by reference and the script must not run after this function returns.
        QList<QByteArray> answers{"{\"sig\":\"z1\",\"n\":1}", "{\"same\":true}",
                                  "{\"sig\":\"z2\",\"n\":2}", "{\"sig\":\"z3\",\"n\":3}"};
        m_env->server->on("GET", kZft, [&answers](const KLocalHttpRequest &) {
            return KScript::json(200, answers.isEmpty() ? "{}" : answers.takeFirst());
        });
        // These fixed parameters lead every query, ahead of the language and signature.
        DadiZftSource source({{"board", "3"}, {"dwell", "30"}});
        // Before any page: Japanese and no signature.
        QCOMPARE(kAwait(source.sig()), QString("z1"));
        QVERIFY(source.hasPending());
        // The kept answer serves the page in its language without a request.
        QCOMPARE(kjson::integer(kAwait(source.page(QStringLiteral("jp"))), "n"), 1);
        QVERIFY(!source.hasPending());
        // "same" keeps the signature.
        QCOMPARE(kAwait(source.sig()), QString("z1"));
        // The server now reports a change, so the answer with n = 2 is kept for a page in
        // Japanese.
        QCOMPARE(kAwait(source.sig()), QString("z2"));
        // Another language drops the kept answer and asks again.
        QCOMPARE(kjson::integer(kAwait(source.page(QStringLiteral("pt"))), "n"), 3);
        QCOMPARE(source.lastSig(), QString("z3"));
        QCOMPARE(queries(kZft), QStringList({"board=3&dwell=30&screen_lang=jp",
                                             "board=3&dwell=30&screen_lang=jp&sig=z1",
                                             "board=3&dwell=30&screen_lang=jp&sig=z1",
                                             "board=3&dwell=30&screen_lang=pt"}));
    }

    void boardAndAiQueries()
    {
        m_env->server->on("GET", kBoard, KScript::json(200, "{\"kind\":\"department\"}"));
        m_env->server->on("GET", kAi, KScript::json(200, "{}"));
        DadiBoardSource board;
        const kjson::Object answer = kAwait(
            board.board(QStringLiteral("department_tasks_tv"), QStringLiteral("pt"), QString()));
        QCOMPARE(kjson::str(answer, "kind"), QString("department"));
        // The same call with a signature appends it as "sig=a1"; the empty one above added
        // nothing.
        kAwait(board.board(QStringLiteral("department_tasks_tv"), QStringLiteral("pt"),
                           QStringLiteral("a1")));
        QCOMPARE(queries(kBoard), QStringList({"key=department_tasks_tv&screen_lang=pt",
                                               "key=department_tasks_tv&screen_lang=pt&sig=a1"}));
        DadiAiSource ai;
        kjson::Object extra;
        // An extra named like a standard parameter replaces its value in place, so "screen=x" is
        // sent instead of "galaxy". An extra with a new name, such as "since", goes at the end.
        extra["screen"] = "x";
        extra["since"] = "12";
        kAwait(
            ai.get(QStringLiteral("galaxy"), QStringLiteral("feed"), QStringLiteral("en"), extra));
        kAwait(ai.get(QStringLiteral("office"), QStringLiteral("live"), QStringLiteral("jp")));
        QCOMPARE(queries(kAi), QStringList({"screen=x&call=feed&screen_lang=en&since=12",
                                            "screen=office&call=live&screen_lang=jp"}));
    }

    void liveMapQueryAndPhotos()
    {
        m_env->server->on("GET", kLiveMap, KScript::json(200, "{\"sig\":\"m\"}"));
        DadiLiveMapSource source(QString(), QStringLiteral("11"));
        // Before any page has been asked for, the language is Japanese. The empty company is left
        // out of the query.
        kAwait(source.sig());
        // The company can change between calls and applies from the next request. The ampersand
        // and spaces test the escaping in the photo address below.
        source.company = QStringLiteral("acme & co");
        kAwait(source.page(QStringLiteral("en")));
        QCOMPARE(queries(kLiveMap), QStringList({"sig=1&screen_lang=jp&zoom=11",
                                                 "screen_lang=en&company=acme & co&zoom=11"}));
        // An empty photo id gives none without a request. Settling before the count lets a request
        // sent late still show up in it.
        QVERIFY(!kAwait(source.photo(QString())).has_value());
        QVERIFY(kSettle());
        QCOMPARE(count(kLiveMap), 2);
        // The address is complete by itself, tenant included. The "&" in the company must become
        // %26, or it would end the value and start another parameter.
        QCOMPARE(source.photoUrl(QStringLiteral("p 7")),
                 area::tv_hosts::endpoints::kLiveMapPage.url() +
                     QStringLiteral("?photo=p%207&company=acme%20%26%20co&tenant=acme"));
    }

    void recordsGoneAreNone()
    {
        // The reply depends on the record asked for: 1 is gone with a 404, any other fails with a
        // 500. Only the first may read as none; the second must surface as an API error that keeps
        // its status.
        m_env->server->on("GET", kSales, [](const KLocalHttpRequest &request) {
            return request.queryValue("detail") == u"1"
                       ? KScript::json(404, "{\"error\":\"not_found\"}")
                       : KScript::json(500, "{\"error\":\"boom\"}");
        });
        DadiVaduSource source;
        QVERIFY(!kAwait(source.detail(1, QStringLiteral("en"))).has_value());
        const std::exception_ptr error = kAwaitError(source.detail(2, QStringLiteral("en")));
        try {
            std::rethrow_exception(error);
        } catch (const KApiError &e) {
            QCOMPARE(e.status(), 500);
        } catch (...) {
            QFAIL("not an API error");
        }
    }

    void fileDownloads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("errorStatus"); // -1: no error
        QTest::addColumn<QString>("errorMessage");
        QTest::newRow("200 with bytes") << 200 << QByteArray("PNG") << -1 << "";
        QTest::newRow("200 empty") << 200 << QByteArray() << -1 << "";
        // A 204 counts as an error although it is a success status, while an empty 200 is a valid
        // empty file. For the 404 the message is built from the status, not from the body "gone".
        QTest::newRow("204") << 204 << QByteArray() << 204 << "file";
        QTest::newRow("404") << 404 << QByteArray("gone") << 404 << "HTTP 404";
    }
    void fileDownloads()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, errorStatus);
        QFETCH(QString, errorMessage);
        m_env->server->on("GET", kSales, KScript::raw(status, "image/png", body));
        DadiVaduSource source;
        QByteArray got;
        std::exception_ptr error;
        // Caught here instead of through kAwaitError because some rows succeed and their bytes are
        // needed.
        try {
            got = kAwait(source.filePage(4512, 901, 2));
        } catch (...) {
            error = std::current_exception();
        }
        if (errorStatus < 0) {
            QVERIFY(!error);
            QCOMPARE(got, body);
        } else {
            try {
                std::rethrow_exception(error);
            } catch (const KApiError &e) {
                QCOMPARE(e.status(), errorStatus);
                QCOMPARE(e.message(), errorMessage);
            } catch (...) {
                QFAIL("not an API error");
            }
        }
        const KLocalHttpRequest request = *m_env->server->lastTo(kSales);
        // The raw query is compared so that the tenant parameter is checked too.
        QCOMPARE(QString::fromUtf8(request.rawQuery),
                 QString("detail=4512&file=901&page=2&tenant=acme"));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
        // File requests carry the bearer token but no header starting with "x-brisel", in any
        // letter case. On failure the offending header's name is printed.
        for (const auto &[name, value] : request.headers)
            QVERIFY2(!name.toLower().startsWith("x-brisel"), name.constData());
    }

    void aFileRefusedFor401EndsTheSession()
    {
        m_env->server->on("GET", kSales, KScript::json(401, "{}"));
        // The spy must exist before the request, since it records only signals emitted after its
        // creation.
        QSignalSpy expired(&KSessionExpiryBus::instance(), &KSessionExpiryBus::expiredSignalled);
        DadiVaduSource source;
        const std::exception_ptr error = kAwaitError(source.filePage(4512, 901, 2));
        try {
            std::rethrow_exception(error);
        } catch (const KApiError &e) {
            QCOMPARE(e.status(), 401);
        } catch (...) {
            QFAIL("not an API error");
        }
        // One refused download signals the expiry once, and the bus also keeps the expired state
        // for later readers.
        QCOMPARE(expired.count(), 1);
        QVERIFY(KSessionExpiryBus::instance().expired());
    }

    void fileTextAndModel()
    {
        m_env->server->on("GET", kSales, KScript::raw(200, "text/plain", "0\nSECTION"));
        DadiVaduSource source;
        // The line break arrives unchanged in the text. The same path serves both forms, and
        // "raw=1" or "model=1" tells the server which one is wanted.
        QCOMPARE(kAwait(source.fileRaw(4512, 902)), QString("0\nSECTION"));
        kAwait(source.fileModel(4512, 903));
        QCOMPARE(queries(kSales),
                 QStringList({"detail=4512&file=902&raw=1", "detail=4512&file=903&model=1"}));
    }
};

QTEST_MAIN(TstTvSources)
#include "tst_tv_sources.moc"
