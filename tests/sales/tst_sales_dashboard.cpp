/*
 * Drives the sales dashboard screen against a local HTTP server and checks what it asks for and
 * what it shows. A test sets the JSON to serve, pushes the screen on the navigator, waits until
 * loading ends and looks widgets up by object name in the window. The served answer, the held
 * exchanges and the failure counter are members that the server's handler reads when a request
 * arrives, so a test steers the next load by changing them beforehand. The environment is built
 * anew before a test function and torn down after it.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "screens/sales/sales_dashboard_screen.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/kit_label.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>

namespace {

// The handler and the request log both go by this path, so a load sent elsewhere would leave
// gets() empty and let the waits run out.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/sales_dashboard_page.php");

// Works on its own copy of the fixture, so an edit reaches just the answer being built and the
// next call starts from the unchanged page.
QByteArray page(const std::function<void(boost::json::object &)> &edit = {})
{
    boost::json::value value = kFixtureJson(QStringLiteral("sales/sales_dashboard_page.json"));
    if (edit)
        edit(value.as_object());
    return kjson::serialize(value);
}

} // namespace

class TstSalesDashboard : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QByteArray m_page;
    // Shared ownership keeps a held exchange open after the handler has returned, so a test can
    // answer it later and in an order of its choosing.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;
    bool m_hold = false;
    // Number of coming requests to answer with 500. The handler counts it down; a held request
    // leaves it as it is.
    int m_fail = 0;

    // The handler captures this and reads the members when a request comes in, not when it is
    // registered, so m_page, m_hold and m_fail may change between loads without a second call.
    // Holding is tested before failing, and failing before the normal answer.
    void serve()
    {
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> ex) {
            if (m_hold) {
                m_held.append(ex);
                return;
            }
            if (m_fail > 0) {
                --m_fail;
                ex->respondJson(500, "{\"message\":\"falhou\"}");
                return;
            }
            ex->respondJson(200, m_page);
        });
    }
    // Not for use while m_hold is set: the page would not arrive and the wait would run its full
    // time. Tests that look at the screen before its first answer call serve() and push the screen
    // themselves.
    SalesDashboardScreen *open(const QByteArray &args = "{}")
    {
        serve();
        auto *screen = new SalesDashboardScreen(kjson::parse(args)->as_object());
        m_env->navigator->push(screen);
        kWaitFor(
            [screen] { return screen->page().has_value() && !screen->loadCycle().isLoading(); });
        return screen;
    }
    // Counts from the building of the environment, the first load included. After open() there is
    // one request, so the next load is awaited as the second.
    [[nodiscard]] QList<KLocalHttpRequest> gets() const { return m_env->server->requestsTo(kPath); }
    template <typename T = QWidget>
    T *find(const QString &name) const
    {
        // Searches the whole widget tree below the window and gives nullptr when name or type does
        // not fit. The checks for absent widgets rest on that.
        return m_env->window->findChild<T *>(name);
    }
    template <typename T = QWidget>
    QList<T *> all(const QString &name) const
    {
        return m_env->window->findChildren<T *>(name);
    }
    [[nodiscard]] bool hasText(QWidget *root, const QString &text) const
    {
        for (QLabel *label : root->findChildren<QLabel *>())
            if (label->text() == text)
                return true;
        return false;
    }
    // When the button is missing, QVERIFY2 leaves this helper alone. The calling test is marked as
    // failed but goes on with its next line.
    void press(const QString &name) const
    {
        auto *button = find<QAbstractButton>(name);
        QVERIFY2(button, qPrintable(name));
        button->click();
    }
    SalesDashboardScreen *reopen(const QByteArray &json, QSize size = QSize(1440, 900))
    {
        // Resetting first keeps two environments from existing side by side. Pointers to earlier
        // screens and widgets are dangling from here on.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_page = json;
        return open();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        m_page = page();
        m_held.clear();
        m_hold = false;
        m_fail = 0;
    }
    void cleanup()
    {
        // The exchanges are let go before the environment whose server handed them over.
        m_held.clear();
        m_env.reset();
    }

    void readers()
    {
        // The limits are taken from both sides: 767 still gives 2 columns and 768 already 4. A
        // width of 3000 gives no more than the 9 of 1552.
        QCOMPARE(SalesDashboardScreen::kpiColumns(767), 2);
        QCOMPARE(SalesDashboardScreen::kpiColumns(768), 4);
        QCOMPARE(SalesDashboardScreen::kpiColumns(1000), 5);
        QCOMPARE(SalesDashboardScreen::kpiColumns(1552), 9);
        QCOMPARE(SalesDashboardScreen::kpiColumns(3000), 9);
        const QColor green(0x16, 0xA3, 0x4A);
        const QColor blue(0x1D, 0x4E, 0xD8);
        // The number sign may be missing and small letters are accepted. Of eight digits the
        // leading pair is dropped, so the result is the opaque green.
        for (const char *text : {"#16A34A", "16a34a", "#8016A34A"})
            QCOMPARE(SalesDashboardScreen::phaseColor(QString::fromLatin1(text)), green);
        // A text that is not made of hexadecimal digits falls back to blue, a valid colour name
        // and a doubled number sign included.
        for (const char *text : {"", "blue", "##16A34A", "#"})
            QCOMPARE(SalesDashboardScreen::phaseColor(QString::fromLatin1(text)), blue);
        QCOMPARE(SalesDashboardScreen::tone("danger"), QColor(0xDC, 0x26, 0x26));
        QCOMPARE(SalesDashboardScreen::tone("Danger"), QColor(0x0F, 0x17, 0x2A));
    }

    void theQueryCarriesThePeriodAndTheSelection()
    {
        SalesDashboardScreen *screen = open(R"({"period":"2025-03","user_id":"7"})");
        // Comparing the raw query also fixes the order of the two parameters.
        QVERIFY(gets().first().rawQuery.startsWith("period=2025-03&user_id=7"));
        QCOMPARE(m_env->navigator->top()->findChild<QWidget *>("sales_dashboard-app-bar") !=
                     nullptr,
                 true);
        QCOMPARE(screen->titleText(), QStringLiteral("L_dashboard_title"));
        // The combo's object name ends in the selected id, so finding it by name proves the
        // selection as well.
        QVERIFY(find<QComboBox>("sales-user-7"));

        // Without arguments: an empty period and everybody.
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // Holding the answer keeps the screen in its state before the first page, where the title
        // is still the general one.
        m_hold = true;
        serve();
        auto *fresh = new SalesDashboardScreen({});
        m_env->navigator->push(fresh);
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        QCOMPARE(gets().first().queryValue("period"), QString());
        QCOMPARE(gets().first().queryValue("user_id"), QStringLiteral("0"));
        QCOMPARE(fresh->titleText(), QStringLiteral("Reports"));
        // The held exchange is answered directly. m_hold stays set, but it matters to new requests
        // alone.
        m_held.first()->respondJson(200, m_page);
        QVERIFY(kWaitFor([&] { return fresh->page().has_value(); }));
    }

    void theSelectionFollowsThePage()
    {
        m_page = page([](boost::json::object &root) { root.erase("user_id"); });
        SalesDashboardScreen *screen = open(R"({"user_id":"99"})");
        QCOMPARE(gets().first().queryValue("user_id"), QStringLiteral("99"));
        // The page had no user_id: the selection is empty and shows "all".
        QCOMPARE(screen->selection(), QString());
        auto *combo = find<QComboBox>("sales-user-");
        QVERIFY(combo);
        QCOMPARE(combo->currentText(), QStringLiteral("L_all"));
        press("sales-filter");
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !screen->loadCycle().isLoading(); }));
        // The empty selection from the page has replaced the 99 of the arguments. It is sent as an
        // empty value, not as the 0 used when no user was given.
        QCOMPARE(gets().last().queryValue("user_id"), QString());

        // An id outside the choices shows as itself and is sent as it is.
        m_page = page([](boost::json::object &root) { root["user_id"] = "99"; });
        screen->reload();
        QVERIFY(kWaitFor([&] { return find<QComboBox>("sales-user-99") != nullptr; }));
        QCOMPARE(find<QComboBox>("sales-user-99")->currentText(), QStringLiteral("99"));
        combo = find<QComboBox>("sales-user-99");
        // setCurrentIndex() does not emit activated(), which Qt keeps for a user's choice, so the
        // test emits it to start the load. This is the fourth request, after the opening, the
        // filter and the reload.
        combo->setCurrentIndex(2);
        emit combo->activated(2);
        QVERIFY(kWaitFor([&] { return gets().size() == 4 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(gets().last().queryValue("user_id"), QStringLiteral("8"));
    }

    void theArrowsLoadThePagesNeighbours()
    {
        SalesDashboardScreen *screen = open();
        press("sales-next");
        // Waiting for the count alone would end once the server has seen the request, before the
        // answer has reached the screen.
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(gets().last().queryValue("period"), QStringLiteral("2025-04"));
        // Without a previous period the button still loads, and it asks for an empty one.
        m_page = page([](boost::json::object &root) { root.erase("prev"); });
        screen->reload();
        QVERIFY(kWaitFor([&] { return gets().size() == 3 && !screen->loadCycle().isLoading(); }));
        press("sales-prev");
        QVERIFY(kWaitFor([&] { return gets().size() == 4 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(gets().last().queryValue("period"), QString());
    }

    void twoQuickSubmitsShowTheSecond()
    {
        SalesDashboardScreen *screen = open();
        m_hold = true;
        auto *field = find<QLineEdit>("sales-period");
        field->setText(QStringLiteral("2024-01"));
        QTest::keyClick(field, Qt::Key_Return);
        field->setText(QStringLiteral("2024-02"));
        QTest::keyClick(field, Qt::Key_Return);
        // Both requests have to be held before one is answered. The list is in order of arrival,
        // so index 1 is the later request.
        QVERIFY(kWaitFor([&] { return m_held.size() == 2; }));
        m_held.at(1)->respondJson(200, page([](boost::json::object &root) {
                                      root["period"] = "2024-02";
                                      root["period_label"] = "second";
                                  }));
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        m_held.at(0)->respondJson(200, page([](boost::json::object &root) {
                                      root["period"] = "2024-01";
                                      root["period_label"] = "first";
                                  }));
        // Nothing is supposed to happen, so there is no condition to wait for; the test gives the
        // overtaken answer time to do harm before it looks.
        QVERIFY(kSettle());
        QCOMPARE(screen->periodText(), QStringLiteral("2024-02"));
        QCOMPARE(screen->page()->periodLabel, QStringLiteral("second"));
    }

    void aFailedReloadShowsThePaneAboveTheTiles()
    {
        SalesDashboardScreen *screen = open();
        // The submit uses up this one failure, so the reload further down gets a normal answer and
        // the pane goes away.
        m_fail = 1;
        find<QLineEdit>("sales-period")->setText(QStringLiteral("2030-01"));
        screen->submitPeriod();
        QVERIFY(kWaitFor([&] { return find<KErrorPane>("sales-dashboard-error") != nullptr; }));
        // The tiles of the earlier page stay on show, and the typed period is not put back to the
        // loaded one.
        QVERIFY(find("sales-dashboard-kpis"));
        QCOMPARE(screen->periodText(), QStringLiteral("2030-01"));
        QVERIFY(!screen->showsFailure());
        screen->reload();
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        QVERIFY(!find<KErrorPane>("sales-dashboard-error"));
    }

    void theHeaderAndThePanelsFollowThePage()
    {
        SalesDashboardScreen *screen = open();
        // Goal bar: 85 fills 0.85 on the revenue tile only.
        auto *bar = find<SalesBar>("sales-goal-bar");
        QVERIFY(bar);
        QCOMPARE(bar->fraction(), 0.85);
        QCOMPARE(all<SalesBar>("sales-goal-bar").size(), 1);
        // Phases: 3 and 6 on a scale of 6; an unreadable value is empty.
        const QList<SalesBar *> phases = all<SalesBar>("sales-phase-bar");
        QCOMPARE(phases.size(), 3);
        QCOMPARE(phases.at(0)->fraction(), 0.5);
        QCOMPARE(phases.at(1)->fraction(), 1.0);
        QCOMPARE(phases.at(2)->fraction(), 0.0);
        QCOMPARE(phases.at(0)->color(), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(phases.at(1)->color(), QColor(0x1D, 0x4E, 0xD8));
        // Funnel with one value above 0: every step.
        QCOMPARE(all<QWidget>("sales-funnel-step").size(), 2);
        // Alerts: 7 gives the "view all" link with the count.
        QCOMPARE(find<QPushButton>("sales-all-alerts")->text(), QStringLiteral("Ver os 7 alertas"));
        QVERIFY(find("sales-ranking"));
        // A window 1440 wide: the stalled opportunities are a table.
        QVERIFY(find("sales-stalled-table"));
        QVERIFY(!find("sales-stalled-card"));
        // The arrow marks an entry that opens an address, as linksOpenTheirRoutes() shows for this
        // button. Entry 3 opens a screen and has no arrow.
        QCOMPARE(find<QPushButton>("sales-nav-1")->text(), QStringLiteral("Web ↗"));
        QCOMPARE(find<QPushButton>("sales-nav-3")->text(), QStringLiteral("Outro"));

        // The check runs after the edited page has been loaded into the screen opened above. An
        // edit starts from the unchanged fixture, so the cases do not build on each other.
        struct Case {
            const char *name;
            std::function<void(boost::json::object &)> edit;
            std::function<void()> check;
        };
        const QList<Case> cases{
            {"achievement 0: no chip", [](boost::json::object &r) { r["achievement"] = 0; },
             [&] { QVERIFY(!find("sales-achievement")); }},
            {"99.9 is red", [](boost::json::object &r) { r["achievement"] = 99.9; },
             [&] {
                 QVERIFY(kMetaChipOf(find<KChipLabel>("sales-achievement"))
                             .label.startsWith(u"99.9% "));
                 QCOMPARE(*kMetaChipOf(find<KChipLabel>("sales-achievement")).color,
                          QColor(0xDC, 0x26, 0x26));
             }},
            {"100 is green", [](boost::json::object &r) { r["achievement"] = 100; },
             [&] {
                 QCOMPARE(*kMetaChipOf(find<KChipLabel>("sales-achievement")).color,
                          QColor(0x16, 0xA3, 0x4A));
             }},
            {"130 fills the bar, a word leaves it empty",
             [](boost::json::object &r) { r["achievement"] = 130; },
             [&] { QCOMPARE(find<SalesBar>("sales-goal-bar")->fraction(), 1.0); }},
            {"abc", [](boost::json::object &r) { r["achievement"] = "abc"; },
             [&] {
                 // The word reads as 0. The bar stays because the goal is still set, while the
                 // chip goes as it does for an achievement of 0.
                 QCOMPARE(find<SalesBar>("sales-goal-bar")->fraction(), 0.0);
                 QVERIFY(!find("sales-achievement"));
             }},
            {"has_goal as text: no bar", [](boost::json::object &r) { r["has_goal"] = "true"; },
             [&] { QVERIFY(!find("sales-goal-bar")); }},
            {"alert_count 6: no view all", [](boost::json::object &r) { r["alert_count"] = 6; },
             [&] {
                 QVERIFY(!find("sales-all-alerts"));
                 QVERIFY(find("sales-alerts"));
             }},
            {"no alerts listed with 9: chip, no panel",
             [](boost::json::object &r) {
                 // The chip goes by the count and the panel by the list, so one can be there
                 // without the other.
                 r["alerts"] = boost::json::array();
                 r["alert_count"] = 9;
             },
             [&] {
                 QVERIFY(find("sales-alert-chip"));
                 QVERIFY(!find("sales-alerts"));
             }},
            {"funnel all 0",
             [](boost::json::object &r) {
                 r["funnel"] =
                     *kjson::parse(R"([{"label":"a","value":0},{"label":"b","value":"0"}])");
             },
             [&] {
                 QVERIFY(hasText(find("sales-funnel"), QStringLiteral("L_no_data_period")));
                 QVERIFY(!find("sales-funnel-step"));
             }},
            {"phases 0.2 and 0.5 keep the scale 1",
             [](boost::json::object &r) {
                 r["phases"] =
                     *kjson::parse(R"([{"label":"a","value":0.2},{"label":"b","value":0.5}])");
             },
             [&] {
                 // The scale does not fall below 1. With the largest value as the scale, 0.2 would
                 // fill 0.2 / 0.5 = 0.4 of the bar.
                 const QList<SalesBar *> bars = all<SalesBar>("sales-phase-bar");
                 QCOMPARE(bars.at(0)->fraction(), 0.2);
                 QCOMPARE(bars.at(1)->fraction(), 0.5);
             }},
            {"not a manager: no filters, no ranking",
             [](boost::json::object &r) { r["manager"] = 1; },
             [&] {
                 // The number 1 does not count as the flag true.
                 QVERIFY(!find("sales-dashboard-filters"));
                 QVERIFY(!find("sales-ranking"));
             }},
            {"empty with four nav items: links for the second and third",
             [](boost::json::object &r) { r["empty"] = true; },
             [&] {
                 QVERIFY(find("sales-dashboard-empty"));
                 QVERIFY(find("sales-empty-link-1"));
                 QVERIFY(find("sales-empty-link-2"));
                 QVERIFY(!find("sales-empty-link-3"));
             }},
        };
        for (const Case &c : cases) {
            m_page = page(c.edit);
            screen->reload();
            QVERIFY2(kWaitFor([&] { return !screen->loadCycle().isLoading(); }), c.name);
            QVERIFY(kSettle());
            c.check();
            // A failed check returns from the lambda alone, so the loop has to ask for the result
            // itself, name the case and stop.
            if (QTest::currentTestFailed()) {
                qWarning() << "case:" << c.name;
                return;
            }
        }
    }

    void tilesAndPanelsFollowTheirWidth()
    {
        SalesDashboardScreen *screen = open();
        Q_UNUSED(screen);
        auto *tiles = find<SalesColumns>("sales-dashboard-kpis");
        for (const auto &[width, columns, cell] : QList<std::tuple<int, int, double>>{
                 {767, 2, 377.5}, {768, 4, 183}, {1000, 5, 190.4}}) {
            // The cells share what is left after gaps of 12: (767 - 12) / 2 = 377.5, (768 - 36) /
            // 4 = 183 and (1000 - 48) / 5 = 190.4.
            tiles->resize(width, tiles->heightForWidth(width));
            QCOMPARE(tiles->columns(), columns);
            QCOMPARE(tiles->cellWidth(), cell);
        }
        auto *panels = find<SalesColumns>("sales-dashboard-panels");
        // Two gaps of 12 leave (900 - 24) / 3 = 292 for a panel. Equal tops show that the panels
        // share a row; one pixel less and they are stacked.
        panels->resize(900, panels->heightForWidth(900));
        QCOMPARE(panels->columns(), 3);
        QCOMPARE(panels->cellWidth(), 292.0);
        QCOMPARE(panels->cells().at(0)->geometry().top(), panels->cells().at(1)->geometry().top());
        panels->resize(899, panels->heightForWidth(899));
        QCOMPARE(panels->columns(), 1);
        QVERIFY(panels->cells().at(1)->geometry().top() >
                panels->cells().at(0)->geometry().bottom());

        // A window exactly 900 wide: the stalled table, panels stacked inside the margins.
        reopen(page(), QSize(900, 900));
        QVERIFY(find("sales-stalled-table"));
        // The panels are looked up again because the earlier pointer died with its window. The
        // wait lets the layout give them a width first.
        QVERIFY(
            kWaitFor([&] { return find<SalesColumns>("sales-dashboard-panels")->width() > 0; }));
        QCOMPARE(find<SalesColumns>("sales-dashboard-panels")->columns(), 1);
        // Narrower: cards, red from 14 days.
        m_env->window->resize(899, 900);
        m_env->navigator->resize(899, 900);
        QVERIFY(kWaitFor([&] { return find("sales-stalled-card") != nullptr; }));
        const QList<KAccentCard *> cards = all<KAccentCard>("sales-stalled-card");
        QCOMPARE(cards.size(), 3);
        QCOMPARE(*cards.at(0)->accent(), QColor(0xDC, 0x26, 0x26));
        QCOMPARE(*cards.at(1)->accent(), QColor(0xD9, 0x77, 0x06));
        QCOMPARE(*cards.at(2)->accent(), QColor(0xD9, 0x77, 0x06));
    }

    void linksOpenTheirRoutes()
    {
        KUrlRecorder recorder;
        m_env->recordScreens();
        open();
        press("sales-nav-1");
        QVERIFY(kWaitFor([&] { return !recorder.urls.isEmpty(); }));
        QCOMPARE(recorder.urls.last().toString(),
                 QStringLiteral("https://acme.brisel.test/modules/comercial/pipeline.php"));
        press("sales-nav-2");
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("LeadsScreen"));
        // The list already holds the screen from the previous click, so the wait compares with its
        // size before this one.
        const int before = int(m_env->made.size());
        press("sales-nav-3");
        QVERIFY(kWaitFor([&] { return m_env->made.size() > before; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("NotificationsScreen"));
    }

    void closingWhileLoadingChangesNothing()
    {
        m_hold = true;
        serve();
        auto *screen = new SalesDashboardScreen({});
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        // QPointer turns null when the screen is deleted, which makes sure that the late answer
        // meets a closed screen. No value is compared afterwards: the test passes when the answer
        // is taken without a crash.
        QPointer<SalesDashboardScreen> guard(screen);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return !guard; }));
        m_held.first()->respondJson(200, m_page);
        QVERIFY(kSettle());
    }
};

// Supplies main() with the application object and runs the slots. The moc output is included after
// it because the Q_OBJECT class is declared in this source file.
QTEST_MAIN(TstSalesDashboard)
#include "tst_sales_dashboard.moc"
