/*
 * Runs the asset page in a test window against a loopback HTTP server and checks what it asks,
 * shows and posts. A fresh environment is built before each test; push then registers the page's
 * GET answer, puts the screen on the navigator and waits for the page. From there a test clicks
 * widgets found by object name or calls the screen directly, and reads the outcome from the
 * server's request log, the snack text or the list of recorded screens. An answer has to be
 * registered before the step that fetches it.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "l10n/s.h"
#include "screens/field_pages/asset_screen.h"
#include "ui/kit/format.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using namespace area::field_pages;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/asset_page.php");

// listView swaps the exact text "not_found":"" for another value, and a byte replace that finds no
// match changes nothing and reports nothing. Keep the spelling and spacing of that member when
// editing this answer.
const QByteArray kList =
    "{\"mode\":\"list\",\"title\":\"Patrimônio\",\"total\":6,\"not_found\":\"\","
    "\"assets\":[{\"id\":7,\"name\":\"Empilhadeira\",\"code\":\"EMP-07\",\"location\":\"A1\","
    "\"record_number\":\"PAT-0007\",\"status\":{\"label\":\"Em uso\",\"color\":\"#B45309\"}}]}";

// The tests repeat values from here literally: map_zone_id 42 is the id the location button must
// open, and PAT-0007, EMP-07 and 45 min appear in expected texts.
const QByteArray kAsset =
    "{\"mode\":\"asset\",\"title\":\"Empilhadeira\",\"can_edit\":true,\"usage_total\":\"2 h\","
    "\"asset\":{\"id\":7,\"name\":\"Empilhadeira\",\"code\":\"EMP-07\",\"record_number\":\"PAT-"
    "0007\","
    "\"map_zone_id\":42,\"notes\":\"Carregar\"},"
    "\"photos\":[{\"url\":\"/uploads/stock/box.jpg\"}],"
    "\"usage\":[{\"started_at\":\"\",\"when\":\"2026-12-27 14:05\",\"duration\":\"45 min\","
    "\"who\":\"Carla\",\"notes\":\"\"}]}";

} // namespace

/// The asset page against a loopback server: its queries, views, scans and actions.
class TstAssetScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    AssetScreen *push(qint64 id, const QString &rn, const QByteArray &json)
    {
        // Registered first because nothing below asks for the load: pushing the screen is enough
        // to start it, and the answer must be waiting by then.
        m_env->server->on("GET", kPage, KScript::json(200, json));
        auto *screen = new AssetScreen(id, rn);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    // Holds one entry for each GET of the page, in the order of the request log. A GET without
    // parameters still adds an empty entry, so the size of the list counts loads.
    [[nodiscard]] QStringList getQueries() const
    {
        QStringList out;
        for (const KLocalHttpRequest &r : m_env->server->requests())
            if (r.method == "GET" && r.path == kPage)
                out.append(KScreenTestEnv::ownQuery(r));
        return out;
    }
    // The page loads and posts on the same path, so the method is what tells an action from a
    // reload.
    [[nodiscard]] QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requests())
            if (r.method == "POST" && r.path == kPage)
                out.append(r);
        return out;
    }
    // Searches the whole window, not one screen, which is how widgets of the usage sheet are found
    // too. The result is null when no widget has that name and type; some tests rely on that to
    // prove a control is absent.
    template <class W>
    W *child(const QString &name) const
    {
        return m_env->window->findChild<W *>(name);
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en"); }
    void cleanup() { m_env.reset(); }

    void queries()
    {
        // The three sources have a fixed rank: a non-zero id beats the record number, and the
        // record number beats the search text. With id 12 and PAT-1 the record number is dropped;
        // with id 0 it is sent and "x" is dropped.
        QCOMPARE(kjson::serialize(assetQuery(12, QStringLiteral("PAT-1"), {})),
                 QByteArray(R"({"id":12})"));
        QCOMPARE(kjson::serialize(assetQuery(0, QStringLiteral("PAT-1"), QStringLiteral("x"))),
                 QByteArray(R"({"rn":"PAT-1"})"));
        QCOMPARE(kjson::serialize(assetQuery(0, {}, {})), QByteArray("{}"));
        AssetScreen *screen = push(12, QStringLiteral("PAT-1"), kAsset);
        QCOMPARE(getQueries(), QStringList{"id=12"});
        // A search leaves the asset for good: every later reload repeats it.
        screen->submitSearch(QStringLiteral(" furadeira "));
        QVERIFY(kSettle());
        kAwait(screen->loadCycle().reloadAndWait());
        // The entries are the first load, the search with its outer spaces trimmed, and the
        // explicit reload. The id 12 must not come back in the third.
        QCOMPARE(getQueries(), (QStringList{"id=12", "q=furadeira", "q=furadeira"}));
        screen->submitSearch(QStringLiteral("  "));
        QVERIFY(kSettle());
        // A search of blanks trims to nothing, so the page is asked without parameters.
        QCOMPARE(getQueries().last(), QString());
    }

    void listView()
    {
        QByteArray json = kList;
        json.replace("\"not_found\":\"\"", "\"not_found\":\"XYZ\"");
        AssetScreen *screen = push(0, {}, json);
        // This is a list with one empty entry, meaning one GET without parameters; an empty list
        // would mean that no request was made.
        QCOMPARE(getQueries(), QStringList{QString()});
        auto *hint = child<QWidget>(QStringLiteral("asset-not-found"));
        QVERIFY(hint);
        // The sentence may be in any label below the hint, so all of them are looked at and one
        // match is enough.
        bool named = false;
        for (QLabel *label : hint->findChildren<QLabel *>())
            named = named || label->text() == u"Nothing found for \"XYZ\". Similar:";
        QVERIFY(named);
        // The 6 is the answer's "total". The answer carries a single row, so counting rows would
        // give 1.
        QCOMPARE(child<QLabel>(QStringLiteral("asset-total"))->text(),
                 QStringLiteral("6 registered items"));
        // Recording has to be on before the click; the test then reads the class name and values
        // of the screen that the click asked for.
        m_env->recordScreens();
        child<QAbstractButton>(QStringLiteral("asset-row-7"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("AssetScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 7);
        QVERIFY(kUnnamedControls(screen).isEmpty());
    }

    void detailView()
    {
        AssetScreen *screen = push(7, {}, kAsset);
        QCOMPARE(child<QLabel>(QStringLiteral("asset-numbers"))->text(),
                 QStringLiteral("#PAT-0007 · EMP-07"));
        // The expected date goes through kShortDateTime as well, so this checks which parts are
        // joined and leaves the date format to that function.
        QCOMPARE(child<QLabel>(QStringLiteral("asset-usage-0-title"))->text(),
                 kShortDateTime(QStringLiteral("2026-12-27 14:05")) + QStringLiteral(" · 45 min"));
        QVERIFY(kUnnamedControls(screen).isEmpty());
        m_env->recordScreens();
        child<QAbstractButton>(QStringLiteral("asset-location"))->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("LocationScreen"));
        // 42 is the asset's map_zone_id; the asset's own id, 7, would open the wrong place.
        QCOMPARE(kjson::integer(m_env->made.last().values, "id"), 42);
    }

    void detailWithoutAsset()
    {
        push(7, {}, R"({"mode":"asset","can_edit":false})");
        // With no "asset" member the page still loads, and the fixed signs of the numbers line
        // remain around two missing values.
        QCOMPARE(child<QLabel>(QStringLiteral("asset-numbers"))->text(), QStringLiteral("# · "));
        // The controls must be missing altogether, not just disabled: the lookup has to return
        // null.
        QVERIFY(!child<QWidget>(QStringLiteral("asset-log-usage")));
        QVERIFY(!child<QWidget>(QStringLiteral("asset-location")));
    }

    void scansOpenFurtherPages()
    {
        AssetScreen *screen = push(7, {}, kAsset);
        m_env->recordScreens();
        screen->readCode(QStringLiteral(" PAT-0007 "));
        screen->readCode(QStringLiteral("   "));
        kDrainEvents();
        QCOMPARE(m_env->made.size(), 2);
        QCOMPARE(kjson::str(m_env->made.at(0).values, "rn"), QStringLiteral("PAT-0007"));
        // The id has to stay 0, because assetQuery would prefer a non-zero id and ignore the
        // scanned number.
        QCOMPARE(kjson::integer(m_env->made.at(0).values, "id"), 0);
        // A scan of blanks is not dropped: it opens a page too, with no record number.
        QCOMPARE(kjson::str(m_env->made.at(1).values, "rn"), QString());
    }

    void usageBodies_data()
    {
        QTest::addColumn<QString>("minutes");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("45")
            << "45"
            << QByteArray(R"({"id":7,"action":"log_usage","duration_minutes":45,"notes":""})");
        // Anything but a positive whole number leaves duration_minutes out of the body instead of
        // sending 0 or a rounded value; "1.5" does not become 1 or 2.
        for (const char *none : {"", "0", "-3", "1.5", "abc"})
            QTest::newRow(none) << QString::fromLatin1(none)
                                << QByteArray(R"({"id":7,"action":"log_usage","notes":""})");
    }
    void usageBodies()
    {
        QFETCH(QString, minutes);
        QFETCH(QByteArray, body);
        // The two blanks given as notes are trimmed, yet the notes member is still sent in every
        // row.
        QCOMPARE(kjson::serialize(assetUsageBody(7, minutes, QStringLiteral("  "))), body);
    }

    void logUsageThroughTheSheet()
    {
        AssetScreen *screen = push(7, {}, kAsset);
        // Keeping the exchange unanswered freezes the action halfway, which gives the checks below
        // time to see the busy state.
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("POST", kPage, [&held](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        child<QPushButton>(QStringLiteral("asset-log-usage"))->click();
        QVERIFY(kWaitFor([&] { return child<QLineEdit>(QStringLiteral("asset-minutes")); }));
        QTest::keyClicks(child<QLineEdit>(QStringLiteral("asset-minutes")), QStringLiteral("45"));
        child<QPushButton>(QStringLiteral("asset-usage-save"))->click();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(kBodyOf(held.first()->request()),
                 QByteArray(R"({"id":7,"action":"log_usage","duration_minutes":45,"notes":""})"));
        QVERIFY(screen->busy());
        QVERIFY(!child<QPushButton>(QStringLiteral("asset-log-usage"))->isEnabled());
        QVERIFY(!child<QPushButton>(QStringLiteral("asset-add-photo"))->isEnabled());
        // Taken while the POST is still open, so the one extra GET counted later can be put down
        // to the successful answer.
        const int gets = int(getQueries().size());
        held.first()->respond(200, {{"Content-Type", "application/json"}},
                              R"({"message":"Uso registrado"})");
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("Uso registrado"));
        QCOMPARE(getQueries().size(), gets + 1);
        QVERIFY(child<QPushButton>(QStringLiteral("asset-log-usage"))->isEnabled());
    }

    // A failure without the server's words shows the shared text for its status in the
    // session's language, never the client's code word ("erro_502", "sem_permissao").
    void aFailureWithoutWordsShowsTheSharedText_data()
    {
        QTest::addColumn<QByteArray>("lang");
        // Status 0 is no HTTP status; the test reads it as a request to drop the connection.
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("key");
        for (const char *lang : {"en", "jp", "pt"}) {
            const QByteArray l(lang);
            QTest::addRow("%s 502", lang) << l << 502 << QByteArray("{}") << "common_error";
            QTest::addRow("%s 403", lang) << l << 403 << QByteArray("{}") << "common_forbidden";
            QTest::addRow("%s error word", lang)
                << l << 404 << QByteArray(R"({"error":"not_found"})") << "common_error";
            // A 200 does not suffice: a body that is an array instead of an object counts as a
            // failure.
            QTest::addRow("%s not json", lang) << l << 200 << QByteArray("[1]") << "common_error";
            QTest::addRow("%s dropped", lang) << l << 0 << QByteArray() << "common_offline";
        }
    }
    void aFailureWithoutWordsShowsTheSharedText()
    {
        QFETCH(QByteArray, lang);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, key);
        // init has already built an English environment. It is destroyed first because assigning
        // the new one directly would construct it while the old one still exists.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, lang.constData());
        AssetScreen *screen = push(7, {}, kAsset);
        m_env->server->on("POST", kPage,
                          status == 0 ? KScript::dropped() : KScript::json(status, body));
        kAwait(screen->postUsage(QStringLiteral("10"), QString()));
        const QString shown = m_env->snack();
        QCOMPARE(shown, S::tIn(QString::fromLatin1(lang), key));
        // Guards against a raw key or code word: if both sides of the comparison above were
        // "common_error", that comparison alone would pass.
        QVERIFY(!shown.contains(u'_'));
    }

    void aFailedActionReloadsNothing()
    {
        AssetScreen *screen = push(7, {}, kAsset);
        m_env->server->on("POST", kPage, KScript::json(500, R"({"message":"Falhou"})"));
        const int gets = int(getQueries().size());
        kAwait(screen->postUsage(QStringLiteral("10"), QString()));
        QCOMPARE(m_env->snack(), QStringLiteral("Falhou"));
        QCOMPARE(m_env->snackColour(), QColor(0xB9, 0x1C, 0x1C));
        // Leaves time for an unwanted reload to reach the server; comparing the count at once
        // could miss it.
        QVERIFY(kSettle());
        QCOMPARE(getQueries().size(), gets);
        QVERIFY(!screen->busy());
        QVERIFY(child<QPushButton>(QStringLiteral("asset-add-photo"))->isEnabled());
    }

    void photoUpload()
    {
        AssetScreen *screen = push(7, {}, kAsset);
        m_env->server->on("POST", kPage, KScript::json(200, "{}"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("foto.jpg"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("JPEG");
        // Closing writes the buffered bytes to disk, so the upload reads the whole file.
        file.close();
        kAwait(screen->postPhoto(path));
        QCOMPARE(posts().size(), 1);
        const QByteArray body = posts().first().body;
        QVERIFY(posts().first().header("Content-Type").startsWith("multipart/form-data"));
        // In a multipart body a blank line separates a part's headers from its value, hence the
        // double line break before the 7. The file part must carry the bare name foto.jpg, not the
        // temporary path.
        QVERIFY(body.contains("name=\"id\"\r\n\r\n7\r\n"));
        QVERIFY(body.contains("name=\"action\"\r\n\r\nupload_photo\r\n"));
        QVERIFY(body.contains("name=\"photo\"; filename=\"foto.jpg\""));
        // The answer {} has no message, so the page's own English text is shown.
        QCOMPARE(m_env->snack(), QStringLiteral("Saved"));
    }
};

// The class with Q_OBJECT is declared in this source file, so its moc output is included below it;
// without that the meta-object code is missing at link time.
QTEST_MAIN(TstAssetScreen)
#include "tst_asset_screen.moc"
