/*
 * Drives a DeliveryHistoryScreen inside a KScreenTestEnv and checks the requests it sends and the
 * widgets it builds. Tests that show the screen call start(), which registers a GET handler on the
 * env's server; open() then pushes the screen and waits for its first page, while tests of a held
 * or failing first load push it themselves. The handler reads m_hold, m_status and m_page when a
 * request arrives, so a test sets these before it triggers a load. Held exchanges stay in m_held
 * until the test answers them. The chart's geometry is checked by plain function calls, without a
 * server.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/logistics/delivery_history_screen.h"
#include "screens/logistics/dh_line_chart.h"
#include "screens/logistics/dh_shipments.h"
#include "screens/logistics/logistics_palette.h"

#include <QComboBox>
#include <QFontMetricsF>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>

namespace {

// Used both to register the handler and to look up the recorded requests, so the two can't drift
// apart.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/delivery_history_page.php");

// Returned by value: a test can change or erase members of its own object without altering another
// test's report.
boost::json::object fixture()
{
    return kFixtureJson(QStringLiteral("logistics/delivery_history.json")).as_object();
}

// Searches the whole subtree and gives null when no object has both this name and type T. Tests
// mostly look a widget up again after a load or a width change, as the earlier pointer may belong
// to a replaced widget.
template <class T = QWidget>
T *findIn(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

// The label carries the index, so {10, 2} becomes L0 = 10 and L1 = 2, and a test can tell from the
// label texts which points were labelled.
QList<area::logistics::DeliveryChartPoint> points(const QList<double> &values)
{
    QList<area::logistics::DeliveryChartPoint> out;
    for (qsizetype i = 0; i < values.size(); ++i)
        out.append({QStringLiteral("L%1").arg(i), values[i]});
    return out;
}

QStringList texts(const QList<DhChartLabel> &labels)
{
    QStringList out;
    for (const DhChartLabel &l : labels)
        out << l.text;
    return out;
}

} // namespace

/// The delivery history against a loopback server: what it asks and how the filters travel,
/// the layouts at 899 and 900 px, tiles, bars, proofs and notes, the chart's geometry, and
/// overlapping or failing loads.
class TstDeliveryHistory : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // The body for status 200, read at answer time: changing it affects the next request, not a
    // page already shown.
    QByteArray m_page;
    int m_status = 200;
    // While set, requests are parked in m_held unanswered, which lets a test look at the screen in
    // mid-load or choose the order of the answers.
    bool m_hold = false;
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;

    // Qt Test runs all test functions on one object, so the status, the hold flag and the page
    // left by the previous test must be reset here; cleanup() doesn't do it.
    void start(QSize size = QSize(1200, 900))
    {
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_page = kjson::serialize(fixture());
        m_status = 200;
        m_hold = false;
        m_held.clear();
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (m_hold) {
                m_held.append(exchange);
                return;
            }
            exchange->respondJson(m_status, m_status == 200 ? m_page : "{\"message\":\"falhou\"}");
        });
    }

    // Needs m_hold off and m_status 200, because the wait ends only once a page is there and no
    // load is running.
    DeliveryHistoryScreen *open()
    {
        auto *screen = new DeliveryHistoryScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->page() && !screen->loadCycle().isLoading(); });
        kDrainEvents();
        return screen;
    }

    [[nodiscard]] QWidget *find(const QString &name) const
    {
        return findIn(m_env->window.get(), name);
    }
    [[nodiscard]] QString lastQuery() const
    {
        return KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPath).last());
    }
    // Finds the button by name on each call, so it also works after a rebuild has replaced the
    // button.
    void press(const QString &name)
    {
        auto *button = findIn<QPushButton>(m_env->window.get(), name);
        QVERIFY2(button, qPrintable(name));
        button->click();
        // The argument is the number of exchanges the test keeps unanswered; with none held, this
        // waits for the click's own load to finish.
        QVERIFY(kSettleHolding(int(m_held.size())));
        kDrainEvents();
    }
    /// Makes the report list `width` wide and waits for the build that follows.
    void listWidth(DeliveryHistoryScreen *screen, int width)
    {
        auto *scroll = screen->findChild<QScrollArea *>();
        // The layout depends on the viewport, not the window, so the difference between them is
        // added to the target. With a 1000 px window and a 980 px viewport, extra is 20, and a
        // list width of 899 needs a window of 919.
        const int extra = m_env->window->width() - scroll->viewport()->width();
        m_env->window->resize(width + extra, m_env->window->height());
        m_env->navigator->resize(m_env->window->size());
        QVERIFY(kWaitFor([&] { return scroll->viewport()->width() == width; }));
        kDrainEvents();
        QCOMPARE(screen->isWide(), width >= 900);
    }

private Q_SLOTS:
    // Runs after each test function, failed ones included. The held exchanges are let go before
    // the env that owns their server.
    void cleanup()
    {
        m_held.clear();
        m_env.reset();
    }

    void theFiltersTravelAsTheStateSays()
    {
        start();
        // Holding the first request leaves time to check the title shown before the server has
        // sent any texts.
        m_hold = true;
        auto *screen = new DeliveryHistoryScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        bool titled = false;
        for (QLabel *l : screen->findChildren<QLabel *>())
            titled |= l->text() == u"Delivery history report";
        QVERIFY(titled);
        // ownQuery leaves out the parameters common to the app's requests: it is empty here
        // although the raw query carries ui_lang. The first load thus sends no filter, and the
        // server picks the period.
        QCOMPARE(KScreenTestEnv::ownQuery(m_held[0]->request()), QString());
        QVERIFY(m_held[0]->request().rawQuery.contains("ui_lang="));
        QVERIFY(!m_held[0]->request().rawQuery.contains("tenant=") ||
                m_held[0]->request().queryValue(QStringLiteral("tenant")) == u"acme");
        // Must be off before the answer goes out, so that the loads started by press() below are
        // answered at once.
        m_hold = false;
        m_held[0]->respondJson(200, m_page);
        m_held.clear();
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        kDrainEvents();
        // Same check again, now for the title from the answer's own texts, which replaces the
        // built-in one.
        titled = false;
        for (QLabel *l : screen->findChildren<QLabel *>())
            titled |= l->text() == u"Relatório de entregas";
        QVERIFY(titled);

        press(QStringLiteral("dh_filter"));
        // Nothing was picked yet: the month and year come from the period in the first answer.
        QCOMPARE(lastQuery(), QStringLiteral("month=2025-03&year=2025"));
        // Both pointers are used across several loads below, so this test relies on the text
        // fields outliving a reload, unlike the combo boxes, which are looked up again.
        auto *search = findIn<QLineEdit>(m_env->window.get(), QStringLiteral("dh_q"));
        auto *provider = findIn<QLineEdit>(m_env->window.get(), QStringLiteral("dh_provider"));
        search->setText(QStringLiteral(" ab "));
        provider->setText(QStringLiteral(" Sagawa "));
        // Return in the search field loads just as the button does. Both texts are trimmed on the
        // way: " ab " travels as q=ab.
        QTest::keyClick(search, Qt::Key_Return);
        QVERIFY(kSettle());
        QCOMPARE(lastQuery(), QStringLiteral("month=2025-03&year=2025&q=ab&provider=Sagawa"));
        // A text of blanks only is left out of the query altogether, not sent as an empty q.
        search->setText(QStringLiteral("   "));
        press(QStringLiteral("dh_filter"));
        QCOMPARE(lastQuery(), QStringLiteral("month=2025-03&year=2025&provider=Sagawa"));

        // A picked priority goes with the next load; clear sends none of the six.
        auto *priority = findIn<QComboBox>(m_env->window.get(), QStringLiteral("dh_priority"));
        QCOMPARE(priority->currentText(), QStringLiteral("Todas"));
        priority->setCurrentIndex(1);
        // setCurrentIndex() doesn't emit activated(), which Qt keeps for a user's choice, so the
        // test emits it by hand.
        Q_EMIT priority->activated(1);
        kDrainEvents();
        press(QStringLiteral("dh_filter"));
        // The whole string is compared, so the order of the parameters counts too: priority goes
        // before provider whatever was set first.
        QCOMPARE(lastQuery(),
                 QStringLiteral("month=2025-03&year=2025&priority=urgent&provider=Sagawa"));
        search->setText(QStringLiteral("x"));
        press(QStringLiteral("dh_clear"));
        QCOMPARE(lastQuery(), QString());
        QVERIFY(search->text().isEmpty() && provider->text().isEmpty());
        // The answer's period comes back into the state.
        press(QStringLiteral("dh_filter"));
        QCOMPARE(lastQuery(), QStringLiteral("month=2025-03&year=2025"));
    }

    // The month 2025-13 matches no item, so the box shows index -1, yet the state keeps the value
    // and sends it until the user picks another.
    void aStateMonthOutsideTheChoicesShowsNoChoiceButTravels()
    {
        start();
        boost::json::object page = fixture();
        page["period"].as_object()["month"] = "2025-13";
        m_page = kjson::serialize(page);
        open();
        auto *month = findIn<QComboBox>(m_env->window.get(), QStringLiteral("dh_month"));
        QCOMPARE(month->currentIndex(), -1);
        press(QStringLiteral("dh_filter"));
        QCOMPARE(lastQuery(), QStringLiteral("month=2025-13&year=2025"));
        // The load may have rebuilt the box, so it is fetched again before the pick, and once more
        // after it.
        month = findIn<QComboBox>(m_env->window.get(), QStringLiteral("dh_month"));
        month->setCurrentIndex(0);
        Q_EMIT month->activated(0);
        kDrainEvents();
        QCOMPARE(findIn<QComboBox>(m_env->window.get(), QStringLiteral("dh_month"))->currentText(),
                 QStringLiteral("Fevereiro 2025"));
        press(QStringLiteral("dh_filter"));
        QCOMPARE(lastQuery(), QStringLiteral("month=2025-02&year=2025"));
        // Years: plain values of any kind are their own labels.
        auto *year = findIn<QComboBox>(m_env->window.get(), QStringLiteral("dh_year"));
        QCOMPARE(year->count(), 2);
        QCOMPARE(year->itemText(1), QStringLiteral("2025"));
    }

    // Without the "t" member each text falls back to its own key, so the button reads "filter" and
    // the title is the bare key.
    void aPageWithoutTextsShowsTheKeys()
    {
        start();
        boost::json::object page = fixture();
        page.erase("t");
        m_page = kjson::serialize(page);
        open();
        bool titled = false;
        for (QLabel *l : m_env->window->findChildren<QLabel *>())
            titled |= l->text() == u"report_delivery_history";
        QVERIFY(titled);
        QCOMPARE(findIn<QPushButton>(m_env->window.get(), QStringLiteral("dh_filter"))->text(),
                 QStringLiteral("filter"));
    }

    void narrowAndWideLayouts()
    {
        // 899 and 900 are the two sides of the wide-layout limit. Widgets are fetched again after
        // each listWidth(), since the change of layout builds new ones.
        start(QSize(1000, 900));
        DeliveryHistoryScreen *screen = open();
        listWidth(screen, 899);
        auto *rows = findIn<DhShipmentsView>(m_env->window.get(), QStringLiteral("dh_rows"));
        QVERIFY(rows && !rows->isWide());
        QWidget *a = find(QStringLiteral("dh_bars_priority"));
        QWidget *b = find(QStringLiteral("dh_bars_provider"));
        // mapTo() gives both positions in the screen's coordinates, so they compare correctly even
        // if the two widgets have different parents. A smaller y means stacked; an equal y means
        // side by side.
        QVERIFY(a->mapTo(screen, QPoint()).y() < b->mapTo(screen, QPoint()).y());
        QWidget *search = find(QStringLiteral("dh_q"));
        QVERIFY(search->width() > 600);
        QWidget *c0 = find(QStringLiteral("dh_compare_0"));
        QWidget *c1 = find(QStringLiteral("dh_compare_1"));
        QVERIFY(c0->mapTo(screen, QPoint()).y() < c1->mapTo(screen, QPoint()).y());

        listWidth(screen, 900);
        rows = findIn<DhShipmentsView>(m_env->window.get(), QStringLiteral("dh_rows"));
        QVERIFY(rows && rows->isWide());
        QCOMPARE(rows->rowKeys(), (QStringList{"dh_row_11", "dh_row_12", "dh_row_13"}));
        a = find(QStringLiteral("dh_bars_priority"));
        b = find(QStringLiteral("dh_bars_provider"));
        QCOMPARE(a->mapTo(screen, QPoint()).y(), b->mapTo(screen, QPoint()).y());
        QCOMPARE(a->height(), b->height());
        QCOMPARE(a->width(), b->width());
        c0 = find(QStringLiteral("dh_compare_0"));
        c1 = find(QStringLiteral("dh_compare_1"));
        QCOMPARE(c0->mapTo(screen, QPoint()).y(), c1->mapTo(screen, QPoint()).y());
        QCOMPARE(c0->height(), c1->height());
        QCOMPARE(find(QStringLiteral("dh_q"))->width(), 260);

        // Three comparison tiles stack even when wide.
        boost::json::object page = fixture();
        // Appends a copy of the first tile to make three. The list is still 900 px wide, so the
        // count alone causes the stacking.
        page["compare"].as_array().push_back(page["compare"].as_array()[0]);
        m_page = kjson::serialize(page);
        press(QStringLiteral("dh_filter"));
        QVERIFY(find(QStringLiteral("dh_compare_0"))->mapTo(screen, QPoint()).y() <
                find(QStringLiteral("dh_compare_1"))->mapTo(screen, QPoint()).y());
    }

    void keyFigureTilesShareTheWidth()
    {
        QCOMPARE(DeliveryHistoryScreen::tileColumns(519), 1);
        QCOMPARE(DeliveryHistoryScreen::tileColumns(520), 2);
        QCOMPARE(DeliveryHistoryScreen::tileColumns(899), 2);
        QCOMPARE(DeliveryHistoryScreen::tileColumns(900), 3);
        start(QSize(1400, 900));
        DeliveryHistoryScreen *screen = open();
        // The widths stand for one, two and three columns; the grid itself is resized, so the
        // window's size doesn't matter.
        for (const int width : {519, 520, 900}) {
            QWidget *grid = find(QStringLiteral("dh_kpis"));
            grid->resize(width, grid->heightForWidth(width));
            kDrainEvents();
            const int columns = DeliveryHistoryScreen::tileColumns(width);
            // Gaps of 10 px come off first and the division drops the remainder: 520 gives (520 -
            // 10) / 2 = 255 with the second tile at x 265, and 900 gives (900 - 20) / 3 = 293 with
            // the second at 303.
            const int tile = (width - 10 * (columns - 1)) / columns;
            QCOMPARE(find(QStringLiteral("dh_kpi_0"))->width(), tile);
            QCOMPARE(find(QStringLiteral("dh_kpi_1"))->x(), columns == 1 ? 0 : tile + 10);
        }
        Q_UNUSED(screen);
    }

    void barsProofsAndNotes()
    {
        start();
        open();
        QList<double> fractions;
        QWidget *priority = find(QStringLiteral("dh_bars_priority"));
        for (QWidget *bar : priority->findChildren<QWidget *>(QStringLiteral("dh_bar")))
            fractions << bar->property("fraction").toDouble();
        // A fraction is the bar's share of the largest in its group: the second is the largest at
        // 1.0 and the first has half its count.
        QCOMPARE(fractions, (QList<double>{0.5, 1.0}));
        fractions.clear();
        for (QWidget *bar : find(QStringLiteral("dh_bars_provider"))
                                ->findChildren<QWidget *>(QStringLiteral("dh_bar")))
            fractions << bar->property("fraction").toDouble();
        QCOMPARE(fractions, (QList<double>{0.0, 0.0}));
        // Numeric text scales as its number, other text as 0; both show as sent.
        fractions.clear();
        QWidget *weekday = find(QStringLiteral("dh_bars_weekday"));
        for (QWidget *bar : weekday->findChildren<QWidget *>(QStringLiteral("dh_bar")))
            fractions << bar->property("fraction").toDouble();
        QCOMPARE(fractions, (QList<double>{0.5, 0.0, 1.0}));
        bool shownAsSent = false;
        for (QLabel *l : weekday->findChildren<QLabel *>())
            shownAsSent |= l->text() == u"x";
        QVERIFY(shownAsSent);
        // No items: the no-data text.
        bool noData = false;
        for (QLabel *l : find(QStringLiteral("dh_bars_evidence"))->findChildren<QLabel *>())
            noData |= l->text() == u"Sem dados";
        QVERIFY(noData);

        auto *rows = findIn<DhShipmentsView>(m_env->window.get(), QStringLiteral("dh_rows"));
        QVERIFY(rows->hasPhoto(0));
        QVERIFY(!rows->hasPhoto(1));
        QVERIFY(!rows->hasPhoto(2));
        QCOMPARE(logipal::kHistoryTones.of(QStringLiteral("good")).fg.rgb(),
                 QColor(0x16A34A).rgb());
        QCOMPARE(logipal::kHistoryTones.of(QStringLiteral("warning")).fg.rgb(),
                 QColor(0xD97706).rgb());
        QCOMPARE(logipal::kHistoryTones.of(QStringLiteral("other")).fg.rgb(),
                 QColor(0x64748B).rgb());
        QVERIFY(!rows->printRect(0).isEmpty());
        QVERIFY(rows->printRect(1).isEmpty());
        QVERIFY(rows->printRect(2).isEmpty());

        QVERIFY(!find(QStringLiteral("dh_zero_note")));
        // "null" here means the member is missing: it is erased below, not set to a JSON null.
        // Both cases must bring up the note.
        for (const char *activity : {"false", "null"}) {
            boost::json::object page = fixture();
            if (QByteArray(activity) == "false")
                page["throughput_has_activity"] = false;
            else
                page.erase("throughput_has_activity");
            m_page = kjson::serialize(page);
            press(QStringLiteral("dh_filter"));
            QVERIFY2(find(QStringLiteral("dh_zero_note")), activity);
        }
    }

    void chartGeometry()
    {
        QFont font;
        // Sets the size in pixels, so the label sizes don't depend on the screen's resolution.
        font.setPixelSize(11);
        const QFontMetricsF metrics(font);
        const QSizeF canvas(346, 230);
        QVERIFY(dhChartGeometry(canvas, {}, metrics).isEmpty());
        // A series without points counts as no data, just like having no series.
        QVERIFY(dhChartGeometry(canvas, {{Qt::red, {}}}, metrics).isEmpty());

        DhChartGeometry g = dhChartGeometry(canvas, {{Qt::red, points({0, 0, 0})}}, metrics);
        // The canvas less its margins: 34 left, 10 top, 12 right and 26 below, so 346 - 46 = 300
        // wide and 230 - 36 = 194 high, with the baseline at y 204.
        QCOMPARE(g.plot, QRectF(34, 10, 300, 194));
        // The scale's top is at least 1, which avoids dividing by zero for all-zero data. Its four
        // steps 1, 0.67, 0.33 and 0 round to these texts.
        QCOMPARE(texts(g.valueLabels), (QStringList{"1", "1", "0", "0"}));
        for (const QPointF &p : g.lines.first().second)
            QCOMPARE(p.y(), 204.0);
        QCOMPARE(g.valueLabels[0].rect.right(), 34.0 - 6);
        QCOMPARE(g.dashes.first(), QLineF(34, 10, 38, 10));
        QVERIFY(g.dashes.last().x2() <= 334.0);

        g = dhChartGeometry(canvas, {{Qt::red, points({10, 2})}, {Qt::blue, points({-5})}},
                            metrics);
        // The largest value of all the series sets the scale: 10, 6.67, 3.33 and 0, rounded.
        QCOMPARE(texts(g.valueLabels), (QStringList{"10", "7", "3", "0"}));
        QCOMPARE(g.lines[0].second[0], QPointF(34, 10));
        // The longest series sets the spacing, so a lone point beside a series of two sits at the
        // left edge. Below, a lone point with no longer series is centred at 34 + 300 / 2 = 184.
        QCOMPARE(g.lines[1].second[0].x(), 34.0);
        // Negative values aren't clamped and fall below the baseline.
        QVERIFY(g.lines[1].second[0].y() > 204);

        QList<double> twelve;
        for (int i = 0; i < 12; ++i)
            twelve << i;
        g = dhChartGeometry(canvas, {{Qt::red, points(twelve)}}, metrics);
        // Twelve points get a label at every third index, and the last one is added even though 11
        // isn't a multiple of 3.
        QCOMPARE(texts(g.categoryLabels), (QStringList{"L0", "L3", "L6", "L9", "L11"}));
        QCOMPARE(g.categoryLabels.first().rect.left(),
                 34 - g.categoryLabels.first().rect.width() / 2);
        QCOMPARE(g.categoryLabels.last().rect.bottom(), 230.0);

        g = dhChartGeometry(canvas, {{Qt::red, points({4})}}, metrics);
        QCOMPARE(g.categoryLabels.first().rect.center().x(), 184.0);

        // Labels near the edges stay inside; a label wider than the canvas starts at 0.
        QList<area::logistics::DeliveryChartPoint> wide = points({1, 2});
        wide[0].label = QStringLiteral("a long first label");
        wide[1].label = QStringLiteral("a long last label");
        g = dhChartGeometry(canvas, {{Qt::red, wide}}, metrics);
        QCOMPARE(g.categoryLabels.first().rect.left(), 0.0);
        QCOMPARE(g.categoryLabels.last().rect.right(), 346.0);
        g = dhChartGeometry(QSizeF(60, 230), {{Qt::red, wide}}, metrics);
        QCOMPARE(g.categoryLabels.first().rect.left(), 0.0);
        // Values that are no numbers read 0.
        const QList<area::logistics::DeliveryChartPoint> odd = {
            area::logistics::DeliveryChartPoint::fromJson(
                kjson::parse(R"({"label":"L0","value":"9"})")->as_object())};
        g = dhChartGeometry(canvas, {{Qt::red, odd}}, metrics);
        // The text "9" isn't read as a number here, so the value is 0 and the scale falls back to
        // its least top of 1.
        QCOMPARE(g.scaleMax, 1.0);
    }

    void theNewestLoadWinsAndFailuresKeepTheReport()
    {
        start();
        DeliveryHistoryScreen *screen = open();
        m_hold = true;
        auto *filter = findIn<QPushButton>(m_env->window.get(), QStringLiteral("dh_filter"));
        // Clicked directly, not through press(): that would take the held count right after the
        // click, before the new request has reached the server.
        filter->click();
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        filter->click();
        QVERIFY(kWaitFor([&] { return m_held.size() == 2; }));
        boost::json::object older = fixture();
        older["kpis"].as_array()[0].as_object()["value"] = "1";
        boost::json::object newer = fixture();
        newer["kpis"].as_array()[0].as_object()["value"] = "2";
        newer["period"].as_object()["month"] = "2025-02";
        // The later request is answered first. The older answer then arrives last and must not
        // overwrite it, neither in the tiles nor in the period.
        m_held[1]->respondJson(200, kjson::serialize(newer));
        QVERIFY(kSettleHolding(1));
        m_held[0]->respondJson(200, kjson::serialize(older));
        QVERIFY(kSettle());
        kDrainEvents();
        // Looks the tile up on each call, so it can be used again after the failed load.
        const auto shown = [&](const QString &value) {
            for (QLabel *l : find(QStringLiteral("dh_kpi_0"))->findChildren<QLabel *>())
                if (l->text() == value)
                    return true;
            return false;
        };
        QVERIFY(shown(QStringLiteral("2")));
        QCOMPARE(findIn<QComboBox>(m_env->window.get(), QStringLiteral("dh_month"))->currentText(),
                 QStringLiteral("Fevereiro 2025"));
        m_hold = false;
        m_held.clear();

        // With a report already on screen, a failed reload is silent: no failure pane, no snack,
        // and the old figures stay.
        m_status = 500;
        press(QStringLiteral("dh_filter"));
        QVERIFY(!screen->showsFailure());
        QVERIFY(shown(QStringLiteral("2")));
        QCOMPARE(m_env->snack(), QString());
    }

    void aFailedFirstLoadShowsThePaneWithRetry()
    {
        start();
        // There is no earlier report to keep this time, so the failure takes over the screen.
        // open() can't be used, as it waits for a page.
        m_status = 500;
        auto *screen = new DeliveryHistoryScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([screen] { return screen->showsFailure(); }));
        m_status = 200;
        auto *retry = screen->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([screen] { return screen->page().has_value(); }));
        QVERIFY(!screen->showsFailure());
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the moc output has to be included after
// it.
QTEST_MAIN(TstDeliveryHistory)
#include "tst_delivery_history.moc"
