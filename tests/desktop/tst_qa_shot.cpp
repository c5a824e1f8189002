/*
 * Tests the option parsing, session rules, route entries, picture names and log file behind a
 * scripted picture run. Most checks are Qt data-driven pairs: a slot ending in _data fills a
 * table, and the slot it is named after runs once per row and fetches the columns by name.
 * Failures arrive as KQaError, whose what() text is compared with the row's error column; an empty
 * error column means the call must succeed. Tests that depend on entries registered by the areas
 * build a KTestRoot before asking for a navigation.
 */
#include "test_support.h"

#include "core/json.h"
#include "desktop/qa_shot.h"

namespace {

// Parses a literal that must hold a JSON object: the parse result is dereferenced unchecked, and
// as_object() throws for another kind of value. The object is returned as a copy, so it outlives
// the temporary parse result.
boost::json::object object(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

} // namespace

// Keeps no state between slots: a slot either builds its own KQaShot or calls KQaShot functions
// that need no object.
class TestQaShot : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Rows with an error text still fill the size and routes columns, because a row needs a value
    // for each column, but parse() returns before comparing them.
    void parse_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QSize>("size"); // invalid: none
        QTest::addColumn<QStringList>("routes");
        QTest::addColumn<QString>("error");
        QTest::newRow("no arguments") << QStringList{} << false << QSize() << QStringList{} << "";
        QTest::newRow("size with output") << QStringList{"--qa-shot=/tmp/o", "--qa-size=1280x800"}
                                          << true << QSize(1280, 800) << QStringList{} << "";
        // Without an output folder the size is not judged at all: 12x8 gives neither a size nor an
        // error, although 100x100 is refused below once --qa-shot is present.
        QTest::newRow("size without output is ignored")
            << QStringList{"--qa-size=12x8"} << false << QSize() << QStringList{} << "";
        // The width is what fails here, since a height of 800 passes with 1280 in the row above.
        // The run stays enabled in the table, but the exception is what counts.
        QTest::newRow("too narrow") << QStringList{"--qa-shot=/o", "--qa-size=419x800"} << true
                                    << QSize() << QStringList{} << "QA_SIZE_INVALID";
        // A width with too many digits shares its error text with a size out of range, so a caller
        // cannot tell the two apart.
        QTest::newRow("five digits") << QStringList{"--qa-shot=/o", "--qa-size=12800x800"} << true
                                     << QSize() << QStringList{} << "QA_SIZE_INVALID";
        QTest::newRow("too small") << QStringList{"--qa-shot=/o", "--qa-size=100x100"} << true
                                   << QSize() << QStringList{} << "QA_SIZE_INVALID";
        // Pins 3840x2160 as an accepted size, so an upper limit must include it.
        QTest::newRow("largest") << QStringList{"--qa-shot=/o", "--qa-size=3840x2160"} << true
                                 << QSize(3840, 2160) << QStringList{} << "";
        // An option with nothing after the equals sign counts as no folder, and the run stays off.
        QTest::newRow("empty shot is no run")
            << QStringList{"--qa-shot="} << false << QSize() << QStringList{} << "";
        // The later, empty --qa-shot replaces /a and turns the run off. Routes are collected all
        // the same: "home,, ,tasks" splits into four parts, the empty and the blank one are
        // dropped, and home and tasks remain in order.
        QTest::newRow("last shot counts")
            << QStringList{"--qa-shot=/a", "--qa-shot=", "--qa-routes=home,, ,tasks"} << false
            << QSize() << QStringList{"home", "tasks"} << "";
    }
    void parse()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, enabled);
        QFETCH(QSize, size);
        QFETCH(QStringList, routes);
        QFETCH(QString, error);
        KQaShot shot;
        try {
            shot.parse(args);
            // Reached only if parse() did not throw. A row that expects an error has to stop here,
            // or its placeholder values would be compared as if they were real.
            QVERIFY2(error.isEmpty(), "parse should have failed");
        } catch (const KQaError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
            return;
        }
        QCOMPARE(shot.enabled(), enabled);
        // No size becomes the invalid QSize the table uses for "none", so one comparison covers
        // both cases.
        QCOMPARE(shot.windowSize().value_or(QSize()), size);
        QCOMPARE(shot.routes(), routes);
    }

    // The two flags are separate answers about the same session. In these rows managed is never
    // true without valid, while the sessions with a plain QA id are valid and not managed.
    void sessions_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<bool>("managed");
        QTest::newRow("core qa") << QByteArray(R"({"token":"t","user":{"id":900001}})") << true
                                 << false;
        // Text is accepted as an id here, unlike in workHabitsQa(), which insists on a JSON
        // number.
        QTest::newRow("id as text")
            << QByteArray(R"({"token":"t","user":{"id":"900002"}})") << true << false;
        QTest::newRow("velmar workspace")
            << QByteArray(R"({"token":"t","user":{"id":900003},"workspace":{"key":"velmar"}})")
            << true << false;
        QTest::newRow("user_id differs")
            << QByteArray(R"({"token":"t","user":{"id":5,"user_id":6}})") << false << false;
        // The id 900001 passes without a workspace in the first row, so it is the workspace key
        // that makes this session invalid.
        QTest::newRow("core id in demo workspace")
            << QByteArray(R"({"token":"t","user":{"id":900001},"workspace":{"key":"demo"}})")
            << false << false;
        // Two spaces count as no token, even with an id that is otherwise accepted.
        QTest::newRow("blank token")
            << QByteArray(R"({"token":"  ","user":{"id":900001}})") << false << false;
        QTest::newRow("ordinary user")
            << QByteArray(R"({"token":"t","user":{"id":42}})") << false << false;
        // The id 42 is refused on its own in the row above. Here the fixture name, the bot flag,
        // the matching portal_ref and the workspace make the session both valid and managed.
        QTest::newRow("review")
            << QByteArray(
                   R"({"token":"t","qa_fixture":"brisel-store-review","user":{"id":42,"is_bot":true,"portal_ref":"brisel-store-review"},"workspace":{"key":"demo","host":"demo.brisel.test"}})")
            << true << true;
        QTest::newRow("review on a foreign host")
            << QByteArray(
                   R"({"token":"t","qa_fixture":"brisel-store-review","user":{"id":42,"is_bot":1,"portal_ref":"brisel-store-review"},"workspace":{"key":"demo","host":"evil.example"}})")
            << false << false;
        // Only is_bot differs from the accepted row: the text "true" is not the JSON value true,
        // and that alone costs the session both flags.
        QTest::newRow("review without bot flag")
            << QByteArray(
                   R"({"token":"t","qa_fixture":"brisel-store-review","user":{"id":42,"is_bot":"true","portal_ref":"brisel-store-review"},"workspace":{"key":"demo","host":"demo.brisel.test"}})")
            << false << false;
    }
    void sessions()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, valid);
        QFETCH(bool, managed);
        // The object is copied out of the temporary parse result, so both checks below can use it.
        const auto session = kjson::parse(json)->as_object();
        QCOMPARE(KQaShot::validSession(session), valid);
        QCOMPARE(KQaShot::managedReviewSession(session), managed);
    }

    // The id must be a JSON number from a set narrower than the valid sessions: 900001 passes, the
    // text "900001" does not, and neither does 900003, although sessions_data() has a valid
    // session with that id.
    void workHabitsNeedsANumericAllowedId()
    {
        KQaShot shot;
        shot.parse({"--qa-shot=/o", "--qa-interactive", "--qa-work-habits"});
        QVERIFY(shot.workHabitsQa(object(R"({"id":900001})")));
        QVERIFY(!shot.workHabitsQa(object(R"({"id":"900001"})")));
        QVERIFY(!shot.workHabitsQa(object(R"({"id":900003})")));
        // Parsing again on the same object must forget --qa-interactive from the first call. If
        // options piled up, the user would still be let in below.
        shot.parse({"--qa-shot=/o", "--qa-work-habits"});
        QVERIFY(!shot.workHabitsQa(object(R"({"id":900001})")));
    }

    void navigation_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        // Zero means that the navigation itself carries no id, even when the arguments hold one,
        // as in the row for sales/list:7.
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QByteArray>("args"); // JSON, key order included
        QTest::addColumn<QString>("error");
        // Query parameters come first in the arguments, then page and view, and the year stays
        // text.
        QTest::newRow("native page with logs")
            << "native_page:sales/list?year=2024:logs"
            << "native_page" << qint64(0)
            << QByteArray(R"({"year":"2024","page":"sales/list","view":"logs"})") << "";
        // The same last part that gave a view for "logs" becomes a JSON number under id when it is
        // numeric.
        QTest::newRow("native page with id")
            << "native_page:sales/list:7"
            << "native_page" << qint64(0) << QByteArray(R"({"page":"sales/list","id":7})") << "";
        // A page must be a relative path. This row and the next three are refused with one shared
        // error: a leading slash, one part too many, a fragment and an authority.
        QTest::newRow("native page absolute")
            << "native_page:/abs/path"
            << "" << qint64(0) << QByteArray() << "INVALID_NATIVE_QA_ROUTE";
        QTest::newRow("native page four parts")
            << "native_page:a:b:c"
            << "" << qint64(0) << QByteArray() << "INVALID_NATIVE_QA_ROUTE";
        QTest::newRow("native page with fragment")
            << "native_page:a#b"
            << "" << qint64(0) << QByteArray() << "INVALID_NATIVE_QA_ROUTE";
        QTest::newRow("native page with authority")
            << "native_page://evil/x"
            << "" << qint64(0) << QByteArray() << "INVALID_NATIVE_QA_ROUTE";
        // A form's id is stored twice, in the navigation's id and in the arguments.
        QTest::newRow("native form")
            << "native_form:orders/new:12"
            << "native_form" << qint64(12) << QByteArray(R"({"form":"orders/new","id":12})") << "";
        // Unlike a page, a form takes no word as its last part; "x" is not a number, so the entry
        // is refused with an error text of its own.
        QTest::newRow("native form bad tail")
            << "native_form:orders:x"
            << "" << qint64(0) << QByteArray() << "INVALID_NATIVE_FORM_QA_ROUTE";
        // The two ids are split off as numbers and the rest is kept whole, so the reference
        // PO:2024:01 keeps its colons.
        QTest::newRow("receipt")
            << "receipt_detail:5:7:PO:2024:01"
            << "receipt_detail" << qint64(0)
            << QByteArray(R"({"ticket_id":5,"part_id":7,"purchase_order_ref":"PO:2024:01"})") << "";
        // Without a reference the entry is not an error. It falls through and becomes the key as a
        // whole, with no arguments.
        QTest::newRow("receipt too short")
            << "receipt_detail:5:7"
            << "receipt_detail:5:7" << qint64(0) << QByteArray("{}") << "";
        QTest::newRow("ticket") << "ticket:42"
                                << "ticket" << qint64(42) << QByteArray("{}") << "";
        QTest::newRow("stock edit") << "stock_edit:12"
                                    << "stock_edit" << qint64(12) << QByteArray("{}") << "";
        // A bare key can still get arguments: tickets falls back to the scope "case", as
        // monthly_report_list below falls back to the side "out".
        QTest::newRow("tickets default")
            << "tickets"
            << "tickets" << qint64(0) << QByteArray(R"({"scope":"case"})") << "";
        // A tail that is not a number is dropped and the id stays 0, whereas report:31 in the next
        // row gives 31.
        QTest::newRow("report") << "report:x"
                                << "report" << qint64(0) << QByteArray("{}") << "";
        QTest::newRow("report id") << "report:31"
                                   << "report" << qint64(31) << QByteArray("{}") << "";
        QTest::newRow("monthly list default")
            << "monthly_report_list"
            << "monthly_report_list" << qint64(0) << QByteArray(R"({"side":"out"})") << "";
        QTest::newRow("dx finance") << "dx_finance:cost:sub"
                                    << "dx_finance" << qint64(0)
                                    << QByteArray(R"({"fintab":"cost","costsub":"sub"})") << "";
        QTest::newRow("mfg docs tab")
            << "mfg_docs:dwg:list"
            << "mfg_docs" << qint64(0) << QByteArray(R"({"doc":"dwg","tab":"list"})") << "";
        // The word "open" in the tab's place turns the part after it into an id and leaves no tab.
        // The id stays the text "4", not a number.
        QTest::newRow("mfg docs open")
            << "mfg_docs:dwg:open:4"
            << "mfg_docs" << qint64(0) << QByteArray(R"({"doc":"dwg","id":"4"})") << "";
        QTest::newRow("mfg payments month")
            << "mfg_payments:2024-05"
            << "mfg_payments" << qint64(0) << QByteArray(R"({"month":"2024-05"})") << "";
        // Here "open" stands where the month would be, so 9 is read as an id and no month is set.
        QTest::newRow("mfg payments open")
            << "mfg_payments:open:9"
            << "mfg_payments" << qint64(0) << QByteArray(R"({"id":"9"})") << "";
        QTest::newRow("outsourced new")
            << "outsourced:new"
            << "outsourced" << qint64(0) << QByteArray(R"({"new":"true"})") << "";
        QTest::newRow("factory tab")
            << "dadi_factory:rudazo"
            << "dadi_factory" << qint64(0) << QByteArray(R"({"tab":"rudazo"})") << "";
        // The order is a JSON number, unlike the text ids of the mfg rows above.
        QTest::newRow("factory dialog")
            << "dadi_factory:transit:delivery:41"
            << "dadi_factory" << qint64(0)
            << QByteArray(R"({"tab":"transit","open":"delivery","order":41})") << "";
        // A lead is named by text, so it travels in the arguments and the navigation's id stays 0.
        QTest::newRow("lead") << "lead:pre_ana_01"
                              << "lead" << qint64(0) << QByteArray(R"({"lead":"pre_ana_01"})")
                              << "";
        QTest::newRow("lead tasks")
            << "lead:pre_ana_01:tasks"
            << "lead" << qint64(0) << QByteArray(R"({"lead":"pre_ana_01","tab":"tasks"})") << "";
        // The key is known but takes no arguments, so the tail is cut off and discarded.
        QTest::newRow("no arguments") << "sales_revenue:x"
                                      << "sales_revenue" << qint64(0) << QByteArray("{}") << "";
        // An unknown key is never split, which keeps the colon inside the address intact.
        QTest::newRow("unknown key whole")
            << "wm:https://a/b"
            << "wm:https://a/b" << qint64(0) << QByteArray("{}") << "";
    }
    void navigation()
    {
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QFETCH(qint64, id);
        QFETCH(QByteArray, args);
        QFETCH(QString, error);
        // The areas' entries are read from the live registry.
        KTestRoot root;
        try {
            const KQaNavigation nav = KQaShot::navigationFor(entry);
            QVERIFY2(error.isEmpty(), "the entry should have been refused");
            // Each row that succeeds expects Kind::Open; screens, tabs and the text scale have
            // tests of their own.
            QCOMPARE(int(nav.kind), int(KQaNavigation::Kind::Open));
            QCOMPARE(nav.key, key);
            QCOMPARE(nav.id, id);
            // Comparing the text makes the order of the keys part of the check, which a comparison
            // of objects would ignore.
            QCOMPARE(kjson::serialize(nav.args), args);
        } catch (const KQaError &e) {
            QCOMPARE(QString::fromUtf8(e.what()), error);
        }
    }

    // A bare entry gives an empty query, not a missing one. Only the first colon separates, so
    // search:pump:42 asks for "pump:42".
    void searchOpensTheSearchScreen()
    {
        // The search area registers the entry.
        KTestRoot root;
        const KQaNavigation plain = KQaShot::navigationFor("search");
        QCOMPARE(int(plain.kind), int(KQaNavigation::Kind::Screen));
        QCOMPARE(plain.key, QStringLiteral("SearchScreen"));
        QCOMPARE(kjson::serialize(plain.args), QByteArray(R"({"query":""})"));
        const KQaNavigation asked = KQaShot::navigationFor("search:pump:42");
        QCOMPARE(int(asked.kind), int(KQaNavigation::Kind::Screen));
        QCOMPARE(kjson::serialize(asked.args), QByteArray(R"({"query":"pump:42"})"));
    }

    void screenEntriesKeepNamespacedClasses()
    {
        // Only the first ":" separates the class from "screen".
        const KQaNavigation plain = KQaShot::navigationFor("screen:SearchScreen");
        QCOMPARE(int(plain.kind), int(KQaNavigation::Kind::Screen));
        QCOMPARE(plain.key, QStringLiteral("SearchScreen"));
        // Split at every colon, this class name would fall into "velmail", an empty part and
        // "SignatureScreen".
        const KQaNavigation spaced = KQaShot::navigationFor("screen:velmail::SignatureScreen");
        QCOMPARE(int(spaced.kind), int(KQaNavigation::Kind::Screen));
        QCOMPARE(spaced.key, QStringLiteral("velmail::SignatureScreen"));
    }

    // The tail is stored under a name that depends on the route: "key" for boards and people,
    // "screen" for the AI screen.
    void tvEntriesOpenTheirRoutes_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QByteArray>("args");
        QTest::newRow("board") << "tv_board:department_tasks_tv"
                               << "tv_board" << QByteArray("{\"key\":\"department_tasks_tv\"}");
        QTest::newRow("people") << "people_v2_tv:tv_staff_v2"
                                << "people_v2_tv" << QByteArray("{\"key\":\"tv_staff_v2\"}");
        QTest::newRow("ai") << "ai_screen_tv:office"
                            << "ai_screen_tv" << QByteArray("{\"screen\":\"office\"}");
    }
    void tvEntriesOpenTheirRoutes()
    {
        QFETCH(QString, entry);
        QFETCH(QString, key);
        QFETCH(QByteArray, args);
        KTestRoot root;
        const KQaNavigation nav = KQaShot::navigationFor(entry);
        QCOMPARE(int(nav.kind), int(KQaNavigation::Kind::Open));
        QCOMPARE(nav.key, key);
        QCOMPARE(kjson::serialize(nav.args), args);
        // A plain route key goes to the dispatcher whole.
        QCOMPARE(KQaShot::navigationFor("sales_design_tv").key, QString("sales_design_tv"));
    }

    // A tail does not stop an entry from being a tab: reports:x is still one. The text scale takes
    // its number from the tail and falls back to 1.0 when the tail is not a number, as with "big".
    void tabsAndTextScale()
    {
        QCOMPARE(KQaShot::navigationFor("tasks").tab, 2);
        QCOMPARE(int(KQaShot::navigationFor("reports:x").kind), int(KQaNavigation::Kind::Tab));
        QCOMPARE(KQaShot::navigationFor("textscale:1.2").scale, 1.2);
        QCOMPARE(KQaShot::navigationFor("textscale:big").scale, 1.0);
    }

    void pictureNames_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("name");
        // Colons, slashes, the question mark and the equals sign each become an underscore, so the
        // entry stays readable in the file name.
        QTest::newRow("native") << 1 << "native_page:sales/list?year=2024:logs"
                                << "01-native_page_sales_list_year_2024_logs";
        // A run of replaced characters gives a single underscore: ":/" does not become two.
        QTest::newRow("absolute") << 2 << "native_page:/abs/path"
                                  << "02-native_page_abs_path";
        // Two characters that cannot be kept still leave one underscore, so the name does not end
        // at the dash.
        QTest::newRow("nothing left") << 3 << "日本"
                                      << "03-_";
        // Two digits are the minimum width of the index, not a limit.
        QTest::newRow("three digits") << 100 << "home"
                                      << "100-home";
        // The entry is cut from 300 to 128 characters, not counting the "01-" in front, which
        // makes a name of 131.
        QTest::newRow("long") << 1 << QString(300, QLatin1Char('a'))
                              << "01-" + QString(128, QLatin1Char('a'));
    }
    void pictureNames()
    {
        QFETCH(int, index);
        QFETCH(QString, entry);
        QFETCH(QString, name);
        QCOMPARE(KQaShot::pictureName(index, entry), name);
    }

    // Neither the folder nor its "nested" child exists when log() is called, so log() has to
    // create the whole path itself.
    void logCreatesTheFolder()
    {
        const QString dir =
            QDir::tempPath() + "/qa-log-" + QString::number(QCoreApplication::applicationPid());
        // A failed check returns before the cleanup at the end, so a folder may be left from an
        // earlier run with the same process id. Its old log.txt could spoil the comparison of the
        // full content.
        QDir(dir).removeRecursively();
        KQaShot shot;
        shot.parse({"--qa-shot=" + dir + "/nested"});
        shot.log("falhou: QA_SESSION_REQUIRED");
        QFile file(dir + "/nested/log.txt");
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The newline is added by log(); the caller passes the bare text.
        QCOMPARE(file.readAll(), QByteArray("falhou: QA_SESSION_REQUIRED\n"));
        QDir(dir).removeRecursively();
    }
};

// This main creates a QCoreApplication, so no slot may use widgets. The moc output is included
// after it because the Q_OBJECT class is declared in a source file.
QTEST_GUILESS_MAIN(TestQaShot)
#include "tst_qa_shot.moc"
