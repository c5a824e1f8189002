/*
 * Drives the reports panel screen through a local server: a prepared page is registered for kPath,
 * the route is opened, and the checks read the queries sent, the widgets found by object name and
 * the screens or URLs that a click leads to. card() and page() put the answer together as
 * single-quoted text, which page() converts at the end. The tests share m_env, which init() builds
 * anew and cleanup() drops. open() has to run before any widget is looked up.
 */
#include "route_screen_test.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "nav/modules.h"
#include "screens/management/reports_panel_screen.h"
#include "ui/kit/info.h"
#include "ui/kit/panel.h"
#include "ui/theme/lucide.h"

#include <QComboBox>
#include <QTest>

using namespace area::management;

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/reports_panel_page.php");

/// JSON written with single quotes (test literals stay free of escapes).
QByteArray quoted(QByteArray json)
{
    // Text that is already converted passes through unchanged, so a test may hand page() a
    // fragment it has quoted itself.
    return json.replace('\'', '"');
}

/// A card; `extra` (single-quoted JSON members) adds to or replaces the defaults.
QByteArray card(const char *title, const char *extra = "")
{
    // The title also ends the web address, so it has to be fit for a URL path; opening() tells the
    // cards apart by that ending.
    QByteArray out = "{'title':'";
    out += title;
    out += "','value':'42','hint':'Nota','web_url':'https://acme.brisel.test/r/";
    out += title;
    out += "'";
    // The comma is added only together with extra members, as JSON allows none before the closing
    // brace.
    if (*extra) {
        out += ',';
        out += extra;
    }
    out += '}';
    return out;
}

// The cards come as bare objects joined by commas, since the brackets are added here, while the
// series brings its own brackets.
QByteArray page(const QByteArray &cards, const QByteArray &series = "[]",
                const char *period = "{'label':'Maio 2025','previous_label':'Abril 2025',"
                                     "'year':2025,'month':'05'}")
{
    QByteArray out = "{'title':'Painel','period':";
    out += period;
    // The years include numeric text and an unreadable entry, so the drop-down can be checked for
    // both: they become 2023 and 0.
    out += ",'years':[2025,2024,'2023','x'],'months':[{'key':'04','label':'Abril'},"
           "{'key':'05','label':'Maio'}],'cards':[";
    out += cards;
    out += "],'series':";
    out += series;
    out += ",'web_url':'https://acme.brisel.test/modules/reports/panel.php'}";
    return quoted(out);
}

// The tests address these cards by index, so their order is part of the contract: 0 history, 1
// payments, 2 plain, 3 page, 4 nopage. Add new ones at the end, and then adjust the check in
// pillsAndMarks() that card 5 is absent.
QByteArray samplePage()
{
    return page(card("history", "'delta_percent':-12.34,'tone':'down',"
                                "'native_destination':{'route':'delivery_history','id':3}") +
                    ',' +
                    card("payments", "'delta_percent':0,'tone':'flat',"
                                     "'native_destination':{'route':'payments'}") +
                    ',' + card("plain", "'delta_percent':'abc','tone':'up'") + ',' +
                    card("page", "'delta_percent':5.55,'tone':'up',"
                                 "'native_destination':{'route':'native_page','id':9,"
                                 "'args':{'page':'demo/blocks','tab':'a'}}") +
                    ',' + card("nopage", "'native_destination':{'route':'native_page','args':{}}"),
                "[{'label':'jan','value':250,'previous':125},{'label':'fev','value':-5,"
                "'previous':'x'}]");
}

} // namespace

/// The reports panel against a loopback server: the queries of the period choices, the
/// drop-downs' selection, the cards' pills and marks and what each opens, the chart.
class TstReportsPanelScreen : public QObject, protected KRouteScreenTest<ReportsPanelScreen> {
    Q_OBJECT
private:
    [[nodiscard]] QStringList queries() const { return queriesTo(kPath); }
    // The answer is registered before the route opens because the screen asks for its page as it
    // loads. It is the same for every query, so a new period changes the request but not the
    // content shown.
    ReportsPanelScreen *open(const QByteArray &answer)
    {
        m_env->server->on("GET", kPath, KScript::json(200, answer));
        return openRoute(QStringLiteral("reports_panel"));
    }
    ReportsCardView *cardAt(int index) const
    {
        return child<ReportsCardView>(QStringLiteral("reports_panel-card-") +
                                      QString::number(index));
    }
    // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
    // signal is sent by hand. A failed QVERIFY here leaves only this helper; the calling test is
    // marked as failed but runs on.
    void choose(const char *box, int index) const
    {
        auto *combo = child<QComboBox>(QString::fromLatin1(box));
        QVERIFY(combo);
        combo->setCurrentIndex(index);
        emit combo->activated(index);
        QVERIFY(kSettle());
    }

private Q_SLOTS:
    // QTest calls this before each test and before each row of a table, so chart() gets a new
    // server and window per row.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900), QStringList{}, "pt"); }
    void cleanup() { m_env.reset(); }

    void routeAndModule()
    {
        QVERIFY(open(samplePage()));
        QCOMPARE(screen()->objectName(), QStringLiteral("ReportsPanelScreen"));
        // The widget made here belongs to the test, so the unique_ptr deletes it.
        std::unique_ptr<QWidget> module(KModules::screenFor(QStringLiteral("reports_panel")));
        QVERIFY(qobject_cast<ReportsPanelScreen *>(module.get()));
    }

    void periodQueries()
    {
        QVERIFY(open(samplePage()));
        // One request with an empty query: the first load leaves the period to the server.
        QCOMPARE(queries(), QStringList{QString()});
        auto *years = child<QComboBox>("reports_panel-year");
        QVERIFY(years);
        QCOMPARE(years->count(), 4);
        QCOMPARE(years->itemText(2), QStringLiteral("2023"));
        QCOMPARE(years->itemData(2).toLongLong(), 2023);
        QCOMPARE(years->itemText(3), QStringLiteral("0"));
        // The selection follows the period in the answer: 2025 is entry 0, and '05' is Maio.
        QCOMPARE(years->currentIndex(), 0);
        QCOMPARE(child<QComboBox>("reports_panel-month")->currentText(), QStringLiteral("Maio"));

        // Maio is already selected, yet choosing it still asks again. Only the month is sent; the
        // year shown came from the server and is not treated as a choice.
        choose("reports_panel-month", 1);
        QCOMPARE(queries().last(), QStringLiteral("month=05"));
        // Choices add up: the month picked before goes along with the new year.
        choose("reports_panel-year", 1);
        QCOMPARE(queries().last(), QStringLiteral("year=2024&month=05"));
        // Entry 3 is the unreadable year, held as 0. Choosing it removes the year from the query
        // and keeps the month.
        choose("reports_panel-year", 3);
        QCOMPARE(queries().last(), QStringLiteral("month=05"));
        QCOMPARE(queries().size(), 4);
        QCOMPARE(screen()->panelQuery().year, 0);
    }

    void periodOutsideChoices()
    {
        // Neither 2019 nor '13' is on offer, so both boxes must stay without a selection; showing
        // the first entry would name a wrong period.
        QVERIFY(open(page(card("a"), "[]", "{'label':'Maio 2019','year':2019,'month':'13'}")));
        QCOMPARE(child<QComboBox>("reports_panel-year")->currentIndex(), -1);
        QCOMPARE(child<QComboBox>("reports_panel-year")->currentText(), QString());
        QCOMPARE(child<QComboBox>("reports_panel-month")->currentIndex(), -1);
    }

    void pillsAndMarks()
    {
        QVERIFY(open(samplePage()));
        struct Case {
            int index;
            const char *pill;
            QColor color;
            const char *mark;
        };
        // The colour follows the tone even where the pill has no text, as in card 2. The mark
        // depends on having a destination, so payments gets the chevron although it ends in the
        // browser. 5.55 shows as 5.5 because the nearest double lies just below it.
        const Case cases[] = {
            {0, "▼ 12.3%", QColor(0xDC, 0x26, 0x26), "chevron-right"},
            {1, "• 0.0%", QColor(0x64, 0x74, 0x8B), "chevron-right"},
            {2, "", QColor(0x16, 0xA3, 0x4A), "external-link"},
            {3, "▲ 5.5%", QColor(0x16, 0xA3, 0x4A), "chevron-right"},
        };
        for (const Case &c : cases) {
            ReportsCardView *view = cardAt(c.index);
            QVERIFY(view);
            QCOMPARE(view->card().pillText(), QString::fromUtf8(c.pill));
            QCOMPARE(view->pillColor(), c.color);
            QCOMPARE(view->mark()->name(), QString::fromLatin1(c.mark));
            QCOMPARE(view->mark()->iconSize(), 16);
            QCOMPARE(view->hintLines(), QStringList{QStringLiteral("Nota")});
        }
        // The sample has cards 0 to 4, so a sixth would mean a card made from nothing.
        QVERIFY(!cardAt(5));
        QVERIFY(kUnnamedControls(m_env->window.get()).isEmpty());
    }

    void opening()
    {
        QVERIFY(open(samplePage()));
        // Recording starts once the panel is open, so the list counts only what the clicks below
        // open.
        m_env->recordScreens();
        KUrlRecorder recorder;
        // A delivery history destination opens its screen; nothing leaves for the browser.
        cardAt(0)->click();
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("DeliveryHistoryScreen"));
        QVERIFY(recorder.urls.isEmpty());
        // Back to the panel, so that the next card is clicked on the screen in front.
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // Another route: the card's web page.
        cardAt(1)->click();
        QVERIFY(kSettle());
        QCOMPARE(recorder.urls, QList<QUrl>{QUrl("https://acme.brisel.test/r/payments")});
        // No destination: the web page too.
        cardAt(2)->click();
        QVERIFY(kSettle());
        QCOMPARE(recorder.urls.last(), QUrl("https://acme.brisel.test/r/plain"));
        QCOMPARE(m_env->made.size(), 1);
        // A native page with its page, its id and arguments.
        cardAt(3)->click();
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("NativePageScreen"));
        QCOMPARE(kjson::str(m_env->made.last().values, "page"), QStringLiteral("demo/blocks"));
        // The destination's id and the arguments other than the page travel together in the query.
        const kjson::Object query = kjson::object(m_env->made.last().values, "query");
        QCOMPARE(kjson::str(query, "tab"), QStringLiteral("a"));
        QCOMPARE(kjson::integer(query, "id"), 9);
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // A native page without one opens nothing.
        const int depth = m_env->navigator->depth();
        cardAt(4)->click();
        QVERIFY(kSettle());
        // This card has a web address too, but it is not used as a fallback: the screens, the
        // depth and the two recorded URLs all stay as they were.
        QCOMPARE(m_env->made.size(), 2);
        QCOMPARE(m_env->navigator->depth(), depth);
        QCOMPARE(recorder.urls.size(), 2);
    }

    void untrustedCardOpensNothing()
    {
        // The card has no destination, so its click takes the web route as card 2 does in
        // opening(). Its address is on a host other than acme.brisel.test, and nothing may be
        // opened.
        QVERIFY(open(page(quoted("{'title':'x','web_url':'https://evil.test/r'}"))));
        KUrlRecorder recorder;
        cardAt(0)->click();
        // Settling first gives a late opening the time to show up before the list is checked.
        QVERIFY(kSettle());
        QVERIFY(recorder.urls.isEmpty());
    }

    void chart_data()
    {
        QTest::addColumn<QByteArray>("series");
        QTest::addColumn<QList<int>>("heights");
        // Here the previous bar comes first: 125 * 100 / 250 = 50, then 100 for the largest. The
        // negative figure and the text give 0.
        QTest::newRow("largest 250") << QByteArray("[{'label':'jan','value':250,'previous':125},"
                                                   "{'label':'fev','value':-5,'previous':'x'}]")
                                     << QList<int>{125 * 100 / 250, 100, 0, 0};
        QTest::newRow("all zero") << QByteArray("[{'value':0,'previous':0},{'value':0}]")
                                  << QList<int>{0, 0, 0, 0};
    }
    void chart()
    {
        QFETCH(QByteArray, series);
        QFETCH(QList<int>, heights);
        QVERIFY(open(page(card("a"), quoted(series))));
        auto *chart = child<ReportsBarChart>("reports_panel-chart");
        QVERIFY(chart);
        QCOMPARE(chart->height(), ReportsBarChart::kHeight);
        QList<int> got;
        const auto bars = chart->bars();
        for (const auto &[previous, value] : bars) {
            got << previous.height() << value.height();
            QCOMPARE(previous.width(), 5);
            QCOMPARE(value.width(), 7);
            // The right edge of an integer rectangle is its last pixel, so + 2 leaves one pixel
            // free: a previous bar on pixels 10 to 14 puts the value bar at 16.
            QCOMPARE(value.left(), previous.right() + 2);
            // Both bars stand on the same base line, whatever their heights.
            QCOMPARE(value.bottom(), previous.bottom());
        }
        QCOMPARE(got, heights);
        QVERIFY(child<KPanel>("reports_panel-series"));
    }

    void noSeriesNoPanel()
    {
        // page() supplies an empty series by default, which must remove the panel and its chart.
        // The web button depends on the page's own address and stays.
        QVERIFY(open(page(card("a"))));
        QVERIFY(!child<KPanel>("reports_panel-series"));
        QVERIFY(!child<ReportsBarChart>("reports_panel-chart"));
        QVERIFY(child<KOpenWebButton>("reports_panel-web")->isOffered());
    }
};

QTEST_MAIN(TstReportsPanelScreen)
#include "tst_reports_panel_screen.moc"
