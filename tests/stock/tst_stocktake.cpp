/*
 * Runs the stocktake screen, its donut painter and its chart widgets against a local HTTP server
 * that answers from a scripted queue. `start` builds the environment and queues one page, `open`
 * pushes a screen and waits for its first answer, and the slots then click controls or call the
 * screen and check the requests sent and the widgets shown. Page loads and exports share one path
 * and differ by the `op` parameter, so `gets` counts the loads alone. `start` has to come before
 * `open`, and `cleanup` drops the environment after each slot. The geometry and chart text slots
 * need no server.
 */
#include "local_day.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/stock/stocktake_chart.h"
#include "screens/stock/stocktake_screen.h"
#include "ui/kit/save_bytes.h"
#include "ui/kit/search_field.h"
#include "viewers/pdf_preview_page.h"

#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QtMath>

#include <cmath>
#include <limits>

namespace {

// Page loads and exports both go to this path. An export carries an `op` parameter and a page load
// has none.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/stocktake_page.php");

/// A stocktake page on `page` of 3, echoing `filters` (none when empty), with `rows` materials.
QByteArray stocktakePage(
    int page = 1,
    const QByteArray &filters =
        R"({"q":"aço","stock_type":"raw_material","period":"current_jp_fy","start_date":"2025-04-01","end_date":"2026-03-31"})",
    int rows = 2)
{
    // The preset list puts "current_jp_fy" at index 0 and "custom" at index 1, and the tests pick
    // by these indexes. The distribution chart ends in a 0 value, and the answer starts without
    // `filters`, `rows` and `pagination`, which are added below.
    kjson::Object answer = kjson::parse(R"({"title":"Stocktake","export_name":"tanaoroshi-2025",
        "labels":{"tanaoroshi_all_types":"All types","no_records_found":"Nothing",
                  "tanaoroshi_chart_empty":"No chart","reference":"Ref"},
        "period_label":"FY 2025","total_items_label":"40 items",
        "kpis":[{"label":"Value","value":"¥ 1","color":"teal"},{"label":"In","value":"2","color":"green"},
                {"label":"Out","value":"3","color":"red"},{"label":"Items","value":"4","color":"slate"}],
        "types":[{"value":"raw_material","label":"Raw"},{"value":"utensils","label":"Tools"}],
        "presets":[{"value":"current_jp_fy","label":"This FY"},{"value":"custom","label":"Custom"}],
        "charts":{"distribution":{"labels":["A","B","C","D"],"values":[1,1,2,0]},
                  "top_items":{"labels":["X","Y"],"values":[50,100]}},
        "summary":[],
        "fiscal_periods":[{"label":"FY 2024","fiscal_year":"2024","start":"2024-04-01","end":"2025-03-31"}]})")
                               ->as_object();
    // With empty `filters` the member is left out altogether, which is not the same as sending an
    // object of empty texts. One test relies on it being absent.
    if (!filters.isEmpty())
        answer["filters"] = *kjson::parse(filters);
    kjson::Array list;
    for (int i = 0; i < rows; ++i) {
        kjson::Object row;
        // Ids count up from 7, so the first row's widgets are found under names such as
        // "stocktake-value-7".
        row["id"] = 7 + i;
        row["item_name"] = "Bar " + std::to_string(i);
        row["sku"] = "MAT-1";
        row["stock_label"] = "12";
        row["unit_type"] = "kg";
        row["inbound_label"] = "120 kg";
        row["outbound_label"] = "30 kg";
        row["value_label"] = "¥ 100";
        list.push_back(std::move(row));
    }
    answer["rows"] = std::move(list);
    kjson::Object pagination;
    pagination["page"] = page;
    pagination["total_pages"] = 3;
    // The page buttons are the same whatever `page` is. With `page` 1 there is a next page but no
    // previous one, and with `page` 3 it is the other way round.
    pagination["pages"] = kjson::Array{1, 2, 3};
    answer["pagination"] = std::move(pagination);
    return kjson::serialize(answer);
}

/// The colour painted at `radius` from the centre of `image`, `degrees` clockwise from twelve.
QColor at(const QImage &image, QPointF centre, double radius, double degrees)
{
    // Sine goes to x and minus cosine to y because image rows grow downwards, which puts 0 degrees
    // at the top and 90 at the right. For centre (100,100), radius 81 and 45 degrees the offset is
    // about 57.3, so pixel (157,43) is read.
    const double a = qDegreesToRadians(degrees);
    return image.pixelColor(QPoint(qRound(centre.x() + radius * std::sin(a)),
                                   qRound(centre.y() - radius * std::cos(a))));
}

QImage donut(QSize size, const QList<double> &values)
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels. The tests read alpha 0 as "nothing painted here", which
    // holds only after this fill.
    image.fill(Qt::transparent);
    QPainter p(&image);
    stocktake::paintDonut(p, QRectF(QPointF(0, 0), size), values);
    return image;
}

} // namespace

class TstStocktake : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Answers for page loads, handed out in order. The last one is not removed and serves every
    // later load, so the list must never be empty when a request arrives.
    QList<KScript> m_gets;

    void start(QSize size = QSize(1200, 900))
    {
        m_env = std::make_unique<KScreenTestEnv>(size);
        m_gets = {KScript::json(200, stocktakePage())};
        // The handler reads `m_gets` at each request, so a test can assign a new list at any time
        // and the next load uses it. With two entries the first is taken and the second then
        // stays.
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
            return m_gets.size() > 1 ? m_gets.takeFirst() : m_gets.first();
        });
    }
    StocktakeScreen *open(const QByteArray &args = "{}")
    {
        auto *screen = new StocktakeScreen(kjson::parse(args)->as_object(), "Label");
        m_env->navigator->push(screen);
        // Waits for either outcome, a page or a failure, so a failed first load ends the wait too.
        // Tests that need the page find out when they look for its widgets.
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    QList<KLocalHttpRequest> gets() const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath)) {
            // Exports are skipped, so the sizes and indexes the tests use count page loads only.
            if (r.queryValue("op").isEmpty())
                out.append(r);
        }
        return out;
    }
    static QByteArray own(const KLocalHttpRequest &r)
    {
        // Cuts the query at the language parameter, so that exact comparisons depend neither on
        // the language of the run nor on what follows it. A query without that parameter is
        // returned whole.
        const qsizetype cut = r.rawQuery.indexOf("&ui_lang=");
        return cut < 0 ? r.rawQuery : r.rawQuery.left(cut);
    }

private Q_SLOTS:
    void cleanup()
    {
        // The chooser set by the export tests holds references to locals of a slot that has ended,
        // so it is replaced by an empty one before the next slot runs.
        kSetSaveTargetChooser({});
        m_env.reset();
    }

    void firstQueryAndTheEcho()
    {
        start();
        // No arguments: the current fiscal year, every other filter empty.
        StocktakeScreen *screen = open();
        QCOMPARE(own(gets().first()),
                 QByteArray("q=&stock_type=&period=current_jp_fy&start_date=&end_date="));
        // The answer fills every control from what the server applied.
        auto *search = screen->findChild<KSearchField *>("stocktake-search");
        QCOMPARE(search->text(), QString("aço"));
        QCOMPARE(screen->findChild<QComboBox *>("stocktake-type")->currentText(), QString("Raw"));
        // The date comes from the `start_date` the server echoed, since the screen itself sent an
        // empty one.
        QCOMPARE(screen->findChild<QPushButton *>("stocktake-start")->text(),
                 QString("2025-04-01"));
        // The screen was made with the title "Label"; the title in the answer replaces it.
        QCOMPARE(screen->title(), QString("Stocktake"));
        m_env->navigator->pop();
        m_env->server->clearRequests();

        // Arguments: a search with blanks is sent trimmed, an extra argument goes along.
        m_gets = {KScript::json(200, stocktakePage()).withDelay(300)};
        auto *held =
            new StocktakeScreen(kjson::parse(R"({"q":"  aço ","page":3})")->as_object(), {});
        m_env->navigator->push(held);
        QVERIFY(kWaitFor([&] { return gets().size() == 1; }));
        const KLocalHttpRequest first = gets().first();
        QCOMPARE(first.queryValue("q"), QString("aço"));
        // The raw query is checked as well: "ç" has to travel as its two UTF-8 bytes, %C3%A7, and
        // the "&" right after the "o" proves the trailing blank is gone.
        QVERIFY(first.rawQuery.contains("q=a%C3%A7o&"));
        QCOMPARE(first.queryValue("page"), QString("3"));
        QCOMPARE(first.queryValue("period"), QString("current_jp_fy"));
        QVERIFY(kWaitFor([&] { return held->page().has_value(); }));

        // An answer without filters empties all five controls.
        m_gets = {KScript::json(200, stocktakePage(1, {}))};
        held->apply();
        // Both conditions are needed: the screen is already idle from the first load, so idleness
        // alone could be seen before the second request reaches the server.
        QVERIFY(kWaitFor([&] { return !held->loadCycle().isLoading() && gets().size() == 2; }));
        QVERIFY(kWaitFor(
            [&] { return held->findChild<KSearchField *>("stocktake-search")->text().isEmpty(); }));
        // An empty stock type selects the first entry, while an empty period matches no preset and
        // leaves the drop-down without a selection, index -1.
        QCOMPARE(held->findChild<QComboBox *>("stocktake-type")->currentIndex(), 0);
        QCOMPARE(held->findChild<QComboBox *>("stocktake-period")->currentIndex(), -1);
        QCOMPARE(
            held->draftQuery(),
            kjson::parse(R"({"q":"","stock_type":"","period":"","start_date":"","end_date":""})")
                ->as_object());
    }

    void applyResetAndPaging()
    {
        start();
        StocktakeScreen *screen = open();
        m_env->server->clearRequests();
        screen->reset();
        QVERIFY(kWaitFor([&] { return gets().size() == 1 && !screen->loadCycle().isLoading(); }));
        // A reset sends no filter at all, only the page, and leaves it to the server to choose the
        // filters it echoes back.
        QCOMPARE(own(gets().at(0)), QByteArray("page=1"));
        screen->findChild<KSearchField *>("stocktake-search")->setText("tubo");
        // Setting the text and emitting `changed` together stand in for typing, so the screen's
        // draft has "tubo" before the button is clicked.
        emit screen->findChild<KSearchField *>("stocktake-search")->changed("tubo");
        QTest::mouseClick(screen->findChild<QPushButton *>("stocktake-apply"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !screen->loadCycle().isLoading(); }));
        // Only the search was edited. The other four filters are those echoed by the answer to the
        // reset, and applying goes back to page 1.
        QCOMPARE(own(gets().at(1)),
                 QByteArray("q=tubo&stock_type=raw_material&period=current_jp_fy&start_date=2025-"
                            "04-01&end_date=2026-03-31&page=1"));
        // The pager sends the echoed filters with the page; the current page's button is off.
        QVERIFY(!screen->findChild<QPushButton *>("stocktake-page-1")->isEnabled());
        // On the first page the previous button does not exist, whereas the current page's number
        // button exists but is disabled.
        QVERIFY(!screen->findChild<QPushButton *>("stocktake-prev"));
        QTest::mouseClick(screen->findChild<QPushButton *>("stocktake-next"), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return gets().size() == 3; }));
        QCOMPARE(gets().at(2).queryValue("page"), QString("2"));
        // The search is "aço" and not "tubo" because the scripted answer to the last load echoed
        // "aço". Paging follows what the server says it applied, not what was typed.
        QCOMPARE(gets().at(2).queryValue("q"), QString("aço"));

        // Rapid paging: only the last answer shows.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // The answer for page 2 is held for 400 ms and the one for page 3 comes at once, so the
        // older answer would arrive last and overwrite the newer page if it were still accepted.
        m_gets = {KScript::json(200, stocktakePage(2)).withDelay(400),
                  KScript::json(200, stocktakePage(3))};
        screen->goToPage(2);
        screen->goToPage(3);
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // Gives a late answer the chance to do its damage before the page is checked; without it
        // the test could pass too early.
        QVERIFY(kSettle());
        QCOMPARE(screen->page()->appliedPage, qint64(3));
        QVERIFY(screen->findChild<QPushButton *>("stocktake-prev"));
        QVERIFY(!screen->findChild<QPushButton *>("stocktake-next"));
    }

    void datesOnlyForACustomPeriod()
    {
        start();
        StocktakeScreen *screen = open();
        auto *startButton = screen->findChild<QPushButton *>("stocktake-start");
        QVERIFY(!startButton->isEnabled());
        auto *period = screen->findChild<QComboBox *>("stocktake-period");
        period->setCurrentIndex(1);
        // QComboBox emits `activated` only when a user picks an entry, not on `setCurrentIndex`,
        // so the signal is emitted by hand to stand for the user's choice.
        emit period->activated(1);
        QVERIFY(startButton->isEnabled());
        QVERIFY(screen->findChild<QPushButton *>("stocktake-end")->isEnabled());
        // A stock type no option has shows an empty drop-down; a custom period without dates.
        m_gets = {
            KScript::json(200, stocktakePage(1, R"({"stock_type":"ghost","period":"custom"})"))};
        const int before = int(gets().size());
        screen->reload();
        QVERIFY(kWaitFor(
            [&] { return !screen->loadCycle().isLoading() && gets().size() == before + 1; }));
        QVERIFY(kWaitFor([&] {
            return screen->findChild<QComboBox *>("stocktake-type")->currentIndex() == -1;
        }));
        // The button is looked up again after the reload instead of trusting that the earlier
        // pointer still names the one on show.
        startButton = screen->findChild<QPushButton *>("stocktake-start");
        QVERIFY(startButton->isEnabled());
        QCOMPARE(startButton->text(), QString());
        // A chosen date is written as yyyy-MM-dd and loads nothing.
        const QDate since = QDate::currentDate();
        // The task ends only once the picker is answered, so it is started detached and the test
        // goes on to click the picker's button itself.
        kDetach(screen->pickDate(true), "pick");
        QWidget *ok = nullptr;
        QVERIFY(kWaitFor([&] {
            return (ok = m_env->window->findChild<QWidget *>("stocktake-start-picker-ok"));
        }));
        QTest::mouseClick(ok, Qt::LeftButton);
        // The text was empty before the picker opened, so any text here means the chosen date has
        // arrived.
        QVERIFY(kWaitFor([&] { return !startButton->text().isEmpty(); }));
        const QString picked = startButton->text();
        QCOMPARE(picked, kOfToday(since, picked,
                                  [](const QDate &day) { return day.toString("yyyy-MM-dd"); }));
        QCOMPARE(screen->draftQuery().at("start_date").as_string(), picked.toStdString());
        // Events are drained first, so that a load wrongly started by the pick would be seen in
        // the count below.
        kDrainEvents();
        QCOMPARE(int(gets().size()), before + 1);
    }

    void tilesTableAndCards_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("perRow");
        QTest::addColumn<bool>("table");
        // The widths lie on both sides of a limit: four tiles a row from 1128 and two at 1127, a
        // table from 928 and cards at 927. The two limits are independent, so 1127 still has the
        // table while its tiles are already two a row.
        QTest::newRow("1128: four") << 1128 << 4 << true;
        QTest::newRow("1127: two") << 1127 << 2 << true;
        QTest::newRow("928: table") << 928 << 2 << true;
        QTest::newRow("927: cards") << 927 << 2 << false;
        QTest::newRow("677: one") << 677 << 1 << false;
    }
    void tilesTableAndCards()
    {
        QFETCH(int, width);
        QFETCH(int, perRow);
        QFETCH(bool, table);
        start(QSize(width, 900));
        StocktakeScreen *screen = open();
        QCOMPARE(screen->findChild<QWidget *>("stocktake-tiles")->property("perRow").toInt(),
                 perRow);
        QCOMPARE(
            screen->findChild<QWidget *>("stocktake-kpi-0")->property("stripe").value<QColor>(),
            QColor(0x0F766E));
        // The fourth tile is sent as "slate" and is expected in this colour, so the stripe follows
        // the colour's name in the answer.
        QCOMPARE(
            screen->findChild<QWidget *>("stocktake-kpi-3")->property("stripe").value<QColor>(),
            QColor(0x1E5DC8));
        QCOMPARE(screen->findChild<QWidget *>("stocktake-table") != nullptr, table);
        QCOMPARE(screen->findChild<QWidget *>("stocktake-cards") != nullptr, !table);
        auto *in = screen->findChild<QLabel *>("stocktake-in");
        QCOMPARE(in->text(), QString("+ 120 kg"));
        // The sign is added by the screen, as the answer holds just "30 kg". It is the true minus
        // sign, not a hyphen, and the comparison tells them apart.
        QCOMPARE(screen->findChild<QLabel *>("stocktake-out")->text(), QString("− 30 kg"));
        QVERIFY(screen->findChild<QWidget *>("stocktake-ai-7"));
        QCOMPARE(screen->findChild<QLabel *>("stocktake-value-7")->text(), QString("¥ 100"));
    }

    void donutGeometry()
    {
        const QPointF c(100, 100);
        const QImage quarters = donut(QSize(200, 200), {1, 1, 2});
        // The values 1, 1 and 2 make 4, so the slices run from 0 to 90, 90 to 180 and 180 to 360
        // degrees, clockwise from twelve. Radius 81 is the middle of the ring. QColor made from a
        // plain RGB number is opaque, so a half-covered pixel would not match.
        QCOMPARE(at(quarters, c, 81, 45), QColor(0xB42318));
        QCOMPARE(at(quarters, c, 81, 135), QColor(0xF97316));
        QCOMPARE(at(quarters, c, 81, 200), QColor(0x0F766E));
        QCOMPARE(at(quarters, c, 81, 340), QColor(0x0F766E));
        // The ring lies between 62 and 100 from the centre.
        QCOMPARE(at(quarters, c, 64, 45), QColor(0xB42318));
        QCOMPARE(at(quarters, c, 98, 45), QColor(0xB42318));
        QCOMPARE(at(quarters, c, 58, 45).alpha(), 0);
        QCOMPARE(at(quarters, QPointF(100, 100), 0, 0).alpha(), 0);

        // A total of 0 and an empty list both have no shares to divide, and both must leave the
        // image untouched.
        for (const QList<double> &nothing : {QList<double>{0, 0}, QList<double>{}}) {
            const QImage none = donut(QSize(200, 200), nothing);
            QCOMPARE(at(none, c, 81, 45).alpha(), 0);
        }
        QList<double> nine(9, 1.0);
        const QImage ninth = donut(QSize(200, 200), nine);
        // The middle of the ninth of nine equal slices is at 360 * 8.5 / 9 = 340 degrees. It has
        // the first slice's colour again, so more slices than colours are allowed.
        QCOMPARE(at(ninth, c, 81, 360.0 * 8.5 / 9), QColor(0xB42318));

        // Sized by the shorter side, centred.
        const QImage wide = donut(QSize(300, 100), {1});
        // The shorter side is 100, so the outer radius is 50 and the inner one 31, around
        // (150,50). Radius 40.5 is mid-ring, 28 falls in the hole and 55 lies outside.
        QCOMPARE(at(wide, QPointF(150, 50), 40.5, 90), QColor(0xB42318));
        QCOMPARE(at(wide, QPointF(150, 50), 40.5, 270), QColor(0xB42318));
        QCOMPARE(at(wide, QPointF(150, 50), 28, 90).alpha(), 0);
        QCOMPARE(at(wide, QPointF(150, 50), 55, 90).alpha(), 0);

        // Values that are no finite number of 0 or more count as 0: two halves.
        kjson::Array raw{1.0, std::numeric_limits<double>::quiet_NaN(), -2.0, 1.0, "3"};
        QList<double> values;
        for (const kjson::Value &v : raw)
            values.append(stocktake::chartValue(kjson::number(&v)));
        QCOMPARE(values, (QList<double>{1, 0, 0, 1, 0}));
        const QImage halves = donut(QSize(200, 200), values);
        QCOMPARE(at(halves, c, 81, 90), QColor(0xB42318));
        // The second half is the fourth value and has the fourth colour: zero values take no angle
        // but keep their place in the palette, so colours stay matched to their labels.
        QCOMPARE(at(halves, c, 81, 270), stocktake::paletteColour(3));
    }

    void chartTexts()
    {
        const auto chartOf = [](const char *json) {
            const kjson::Value chart = *kjson::parse(json);
            return StocktakeChartData::fromJson(&chart);
        };
        const KStocktakeChart zero(chartOf((R"({"labels":["a","b"],"values":[0,0]})")), true,
                                   "No chart");
        // Having labels is not enough: a chart whose values are all 0 counts as empty and shows
        // the given text.
        QVERIFY(zero.isEmpty());
        QCOMPARE(zero.findChild<QLabel *>("stocktake-chart-empty")->text(), QString("No chart"));
        const KStocktakeChart bars(chartOf((R"({"labels":["a","b","c"],"values":[50,100]})")),
                                   false, "No chart");
        // A bar's fill is its value over the largest one, 50 / 100 = 0.5. The third label has no
        // value and is treated as 0, not dropped.
        QCOMPARE(bars.fills(), (QList<double>{0.5, 1.0, 0.0}));
        QCOMPARE(bars.amounts(), (QStringList{"¥ 50.00", "¥ 100.00", "¥ 0.00"}));
        QVERIFY(!bars.donut());
        const KStocktakeChart shares(chartOf((R"({"labels":["a","b"],"values":[250,1234567.5]})")),
                                     true, "No chart");
        // The first 16 characters end at the dot, which leaves the percentage out of this check;
        // the next chart covers it with 250 of 1000, 25.0%.
        QCOMPARE(shares.amounts().at(1).left(16), QString("¥ 1,234,567.50 ·"));
        const KStocktakeChart quarter(chartOf((R"({"labels":["a","b"],"values":[250,750]})")), true,
                                      "No chart");
        QCOMPARE(quarter.amounts().first(), QString("¥ 250.00 · 25.0%"));
        QCOMPARE(quarter.donut()->values(), (QList<double>{250, 750}));
        // The donut repaints only when its values' text changes.
        KStocktakeDonut donutView;
        donutView.setValues({1, 2});
        donutView.setValues({1, 2});
        QCOMPARE(donutView.repaints(), 1);
        donutView.setValues({1, 3});
        QCOMPARE(donutView.repaints(), 2);
    }

    void exports()
    {
        start();
        QTemporaryDir dir;
        QString asked;
        const QString target = dir.filePath("out.bin");
        kSetSaveTargetChooser([&](QWidget *, QString, QString suggested) -> QCoro::Task<QString> {
            asked = suggested;
            co_return target;
        });
        const QByteArray csv = "\xEF\xBB\xBF"
                               "a;b\r\n1;2\r\n";
        // Registered after `start`, this handler has to answer in place of the one set there. It
        // tells exports from loads by `op`, and leaves the page answer in the list.
        m_env->server->on("GET", kPath, [this, csv](const KLocalHttpRequest &r) {
            const QString op = r.queryValue("op");
            if (op == u"csv")
                return KScript::raw(200, "text/csv; charset=utf-8", csv);
            if (op == u"pdf" || op == u"page_pdf")
                return KScript::raw(200, "application/pdf", "%PDF-1.4\n%%EOF\n");
            return m_gets.first();
        });
        StocktakeScreen *screen = open();
        QTest::mouseClick(screen->findChild<QPushButton *>("stocktake-csv"), Qt::LeftButton);
        // Checked straight after the click with no wait: the screen must be marked busy at once,
        // with the other export button off, so that a second export cannot be started.
        QVERIFY(screen->exporting());
        QVERIFY(!screen->findChild<QPushButton *>("stocktake-pdf")->isEnabled());
        QVERIFY(kWaitFor([&] { return !screen->exporting(); }));
        // The name is the answer's `export_name` plus an ending for the kind of export.
        QCOMPARE(asked, QString("tanaoroshi-2025.csv"));
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The file must equal the answer byte for byte, including the three bytes of the UTF-8
        // mark at its start.
        QCOMPARE(saved.readAll(), csv);
        const KLocalHttpRequest sent = *m_env->server->lastTo(kPath);
        QCOMPARE(sent.queryValue("op"), QString("csv"));
        QCOMPARE(sent.queryValue("q"), QString("aço"));
        QCOMPARE(sent.queryValue("page"), QString("1"));

        QTest::mouseClick(screen->findChild<QPushButton *>("stocktake-pdf"), Qt::LeftButton);
        // `asked` still holds the CSV name from before, so its ending is awaited too, as proof
        // that the chooser ran again.
        QVERIFY(kWaitFor([&] { return !screen->exporting() && asked.endsWith(".pdf"); }));
        QCOMPARE(asked, QString("tanaoroshi-2025.pdf"));
        QCOMPARE(screen->exportFileName("page_pdf"), QString("tanaoroshi-2025-overview.pdf"));
    }

    void exportFailures_data()
    {
        QTest::addColumn<QByteArray>("op");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("snack");
        // Status and content type both say PDF here, so only a look at the first bytes can refuse
        // it. The next row shows that the bare four-byte signature is not accepted either.
        QTest::newRow("zip for pdf") << QByteArray("pdf") << 200 << QByteArray("application/pdf")
                                     << QByteArray("PK\x03\x04xx") << "Could not open the file.";
        QTest::newRow("four bytes") << QByteArray("pdf") << 200 << QByteArray("application/pdf")
                                    << QByteArray("%PDF") << "Could not open the file.";
        QTest::newRow("refusal with message")
            << QByteArray("pdf") << 422 << QByteArray("application/json")
            << QByteArray(R"({"message":"Sem dados"})") << "Sem dados";
        QTest::newRow("502 without body") << QByteArray("pdf") << 502 << QByteArray("text/plain")
                                          << QByteArray() << "Could not open the file.";
        // A CSV answer without the byte order mark is refused, and with another message than a bad
        // PDF.
        QTest::newRow("csv without mark") << QByteArray("csv") << 200 << QByteArray("text/csv")
                                          << QByteArray("a;b\r\n") << "Something went wrong.";
    }
    void exportFailures()
    {
        QFETCH(QByteArray, op);
        QFETCH(int, status);
        QFETCH(QByteArray, type);
        QFETCH(QByteArray, body);
        QFETCH(QString, snack);
        start();
        bool saved = false;
        // The chooser only records that it was asked. A refused answer must be noticed before the
        // user is asked for a place to save.
        kSetSaveTargetChooser([&](QWidget *, QString, QString) -> QCoro::Task<QString> {
            saved = true;
            co_return QString();
        });
        m_env->server->on("GET", kPath, [&, this](const KLocalHttpRequest &r) {
            if (!r.queryValue("op").isEmpty())
                return KScript::raw(status, type, body);
            return m_gets.first();
        });
        StocktakeScreen *screen = open();
        // The export is called directly, so that the table can name the operation instead of a
        // button.
        kDetach(screen->exportAs(QString::fromLatin1(op), true), "export");
        QVERIFY(kWaitFor([&] { return !screen->exporting(); }));
        QCOMPARE(m_env->snack(), snack);
        QVERIFY(!saved);
        QVERIFY(screen->findChild<QPushButton *>("stocktake-csv")->isEnabled());
    }

    void failedReloadShowsThePaneInTheColumn()
    {
        start();
        StocktakeScreen *screen = open();
        m_gets = {KScript::json(500, R"({"error":"boom"})"), KScript::json(200, stocktakePage(2))};
        screen->goToPage(2);
        QVERIFY(kWaitFor([&] { return screen->findChild<QWidget *>("stocktake-error"); }));
        // A page was loaded before, so the failure stays inside the column: the screen does not
        // count as failed, no snack is shown and the filters remain usable.
        QVERIFY(!screen->showsFailure());
        QCOMPARE(m_env->snack(), QString());
        QVERIFY(screen->findChild<QWidget *>("stocktake-filters"));
        // Its retry loads the applied query again.
        m_env->server->clearRequests();
        QTest::mouseClick(
            screen->findChild<QWidget *>("stocktake-error")->findChild<QAbstractButton *>(),
            Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !gets().isEmpty(); }));
        // The failed request asked for page 2 but was never applied, so the retry asks for page 1,
        // the last page the server answered.
        QCOMPARE(gets().first().queryValue("page"), QString("1"));
        QVERIFY(kWaitFor([&] { return !screen->findChild<QWidget *>("stocktake-error"); }));
    }
};

QTEST_MAIN(TstStocktake)
#include "tst_stocktake.moc"
