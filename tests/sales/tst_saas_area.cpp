/*
 * Checks the SaaS area in two ways: as a whole screen loaded from a local server, and as a bare
 * SaasOverviewPanel built straight from JSON. Both start from the same sample page on disk, which
 * samplePage() loads and lets a test edit before use. Panel tests go through samplePanel() and
 * then panel(), which fixes the width and lays the widget out in the test window. Screen tests
 * call serve() first and steer its answers through the m_hold, m_fail and m_page members, which
 * init() resets for each test.
 */
#include "screen_test_env.h"

#include "screens/sales/saas_area_screen.h"
#include "screens/sales/saas_overview_panel.h"
#include "screens/sales/sales_dashboard_screen.h"

#include <QFile>
#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace {

const QString kPath = QStringLiteral("/api/mobile/brisel/v1/saas_area_page.php");

// The sample server's page, edited by `edit`.
boost::json::value samplePage(const std::function<void(boost::json::object &)> &edit = {})
{
    QFile file(kSampleDataDir() + QStringLiteral("/api/mobile/brisel/v1/saas_area_page.php.json"));
    // A file that cannot be opened or parsed gives a null value, and `edit` is then not called.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    boost::json::value value = kjson::parse(file.readAll()).value_or(boost::json::value());
    // as_object() needs an actual object, so the type is checked before the edit runs.
    if (edit && value.is_object())
        edit(value.as_object());
    return value;
}

// Returns a reference into `root`, so edits change the caller's page. The overview must already be
// there as an object: for a missing key, operator[] would insert a null.
boost::json::object &overviewOf(boost::json::object &root)
{
    return root["overview"].as_object();
}

QStringList labelTexts(const QWidget *root)
{
    QStringList out;
    for (const QLabel *label : root->findChildren<QLabel *>())
        out << label->text();
    return out;
}

} // namespace

class TstSaasArea : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;
    QByteArray m_page;
    bool m_hold = false;
    int m_fail = 0;

    // Registers the page handler. The members are read when a request comes in, so a test can
    // change them between two loads. Holding is checked before failing: a held request does not
    // use up a failure.
    void serve()
    {
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> ex) {
            if (m_hold) {
                m_held.append(ex);
                return;
            }
            if (m_fail > 0) {
                // Each failure is spent once; with m_fail at 1 the next request gets a 500 and the
                // one after it gets the page.
                --m_fail;
                ex->respondJson(500, "{\"message\":\"falhou\"}");
                return;
            }
            ex->respondJson(200, m_page);
        });
    }
    [[nodiscard]] int gets() const { return int(m_env->server->requestsTo(kPath).size()); }

    // A panel of `overview` laid out `width` wide in the test window.
    SaasOverviewPanel *panel(const boost::json::value &overview, int width, double scale = 1.0,
                             const QString &lang = QStringLiteral("en"))
    {
        // The test window is the parent, so the panel is deleted with it and tests do not free it.
        auto *made = new SaasOverviewPanel(SaasOverview::fromJson(&overview), lang, scale,
                                           m_env->window.get());
        made->setFixedWidth(width);
        // heightForWidth() is -1 for a widget whose height does not depend on its width; 2000 then
        // gives the layout ample room.
        made->resize(width, made->heightForWidth(width) > 0 ? made->heightForWidth(width) : 2000);
        made->show();
        // Fits the height to the content. The width stays as asked because setFixedWidth() has
        // pinned it.
        made->adjustSize();
        kDrainEvents();
        return made;
    }
    // `edit` receives the overview object rather than the whole page, and may be empty to use the
    // sample unchanged.
    SaasOverviewPanel *samplePanel(int width,
                                   const std::function<void(boost::json::object &)> &edit,
                                   double scale = 1.0)
    {
        boost::json::value root = samplePage([&](boost::json::object &page) {
            if (edit)
                edit(overviewOf(page));
        });
        // The panel is built from the copy in the member, since `root` ends with this call.
        m_keep = root.as_object()["overview"];
        return panel(m_keep, width, scale);
    }
    // Overview behind the latest samplePanel() call. A further call overwrites it, so a test that
    // builds two panels finishes its checks on the first before making the second.
    boost::json::value m_keep;

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1440, 900));
        // Serialized anew for each test, because some tests replace m_page.
        m_page = kjson::serialize(samplePage());
        m_held.clear();
        m_hold = false;
        m_fail = 0;
    }
    void cleanup()
    {
        // The held exchanges are let go before the environment that owns the server is torn down.
        m_held.clear();
        m_env.reset();
    }

    void theRouteOpensTheSamplePage()
    {
        serve();
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("saas_area"));
        // The cast gives null until the screen is on top, so the wait covers navigation as well as
        // loading.
        QVERIFY(kWaitFor([&] {
            auto *screen = qobject_cast<SaasAreaScreen *>(KScreen::within(m_env->top()));
            return screen && screen->page() && !screen->loadCycle().isLoading();
        }));
        auto *screen = qobject_cast<SaasAreaScreen *>(KScreen::within(m_env->top()));
        QCOMPARE(KScreenTestEnv::ownQuery(m_env->server->requestsTo(kPath).first()), QString());
        QCOMPARE(screen->titleText(), QStringLiteral("Área SaaS"));
        for (const char *key : {"saas_kpi_clients", "saas_kpi_paying", "saas_kpi_mrr",
                                "saas_kpi_trial", "saas_product_chart", "saas_evolution_chart",
                                "saas_revenue", "saas_status", "saas_recent"})
            QVERIFY2(screen->findChild<QWidget *>(QString::fromLatin1(key)), key);
        QVERIFY(!screen->findChild<QWidget *>("saas_overview_unavailable"));
        QCOMPARE(screen->findChildren<QWidget *>("saas-recent-line").size(), 5);
        QCOMPARE(screen->findChildren<QWidget *>(QRegularExpression("^saas-plot-col-")).size(), 12);
        // An available product without customers is only named; the unavailable one is drawn.
        QCOMPARE(screen->findChild<QLabel *>("saas-idle")->text(),
                 QStringLiteral("Sem clientes: Brisel Estoque"));
        QCOMPARE(screen->findChild<QLabel *>("saas-product-unavailable")->text(),
                 QStringLiteral("Brisel Portal: Indisponível"));
        QCOMPARE(screen->findChildren<QWidget *>("saas-product").size(), 2);

        // Without a title the shared text names the screen.
        m_page =
            kjson::serialize(samplePage([](boost::json::object &page) { page.erase("title"); }));
        screen->reload();
        // The request count is part of the condition because the screen may still look idle right
        // after reload(), before the new load has begun.
        QVERIFY(kWaitFor([&] { return gets() == 2 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(screen->titleText(), QStringLiteral("SaaS area"));
    }

    // Each row is an overview the panel must refuse: a wrong schema number, a list, the schema as
    // text, no schema, and null. Both "jp" and "ja" give Japanese, while "zh" and "es" have no
    // text of their own here and fall back to English.
    void aMissingOverviewSaysSoInTheSessionLanguage_data()
    {
        QTest::addColumn<QString>("overview");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        const QString english = QStringLiteral("Overview unavailable. Pull down to refresh.");
        QTest::newRow("schema 2, pt")
            << QStringLiteral("{\"schema\":2}") << QStringLiteral("pt")
            << QStringLiteral("Visão geral indisponível. Puxe para atualizar.");
        QTest::newRow("a list, jp")
            << QStringLiteral("[1]") << QStringLiteral("jp")
            << QStringLiteral("概要を取得できません。下に引いて再読み込みしてください。");
        QTest::newRow("text schema, ja")
            << QStringLiteral("{\"schema\":\"1\"}") << QStringLiteral("ja")
            << QStringLiteral("概要を取得できません。下に引いて再読み込みしてください。");
        QTest::newRow("no schema, tl")
            << QStringLiteral("{}") << QStringLiteral("tl")
            << QStringLiteral("Hindi available ang pangkalahatang-ideya. Hilahin para i-refresh.");
        QTest::newRow("null, zh") << QStringLiteral("null") << QStringLiteral("zh") << english;
        QTest::newRow("schema 2, es")
            << QStringLiteral("{\"schema\":2}") << QStringLiteral("es") << english;
    }
    void aMissingOverviewSaysSoInTheSessionLanguage()
    {
        QFETCH(QString, overview);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        const boost::json::value value = kjson::parse(overview.toUtf8()).value();
        SaasOverviewPanel *made = panel(value, 600, 1.0, lang);
        QVERIFY(made->findChild<QWidget *>("saas_overview_unavailable"));
        QCOMPARE(made->findChild<QLabel *>("saas-unavailable-text")->text(), expected);
        // The notice stands in place of the content, so the tiles are not built at all.
        QVERIFY(!made->findChild<QWidget *>("saas-tiles"));
    }

    void tilesAndChartsFollowWidthAndScale_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("tiles");
        QTest::addColumn<int>("charts");
        // The rows sit on both sides of the limits: four tiles need more than 1050, two charts at
        // least 850. A larger scale acts like less width: 1051 at 1.5 is worth about 701, which is
        // below 850 and leaves one chart per row.
        QTest::newRow("1051") << 1051 << 1.0 << 4 << 2;
        QTest::newRow("1050") << 1050 << 1.0 << 2 << 2;
        QTest::newRow("1000") << 1000 << 1.0 << 2 << 2;
        QTest::newRow("850") << 850 << 1.0 << 2 << 2;
        QTest::newRow("849") << 849 << 1.0 << 2 << 1;
        QTest::newRow("800") << 800 << 1.0 << 2 << 1;
        QTest::newRow("290") << 290 << 1.0 << 1 << 1;
        QTest::newRow("1051 at 1.5") << 1051 << 1.5 << 2 << 1;
        QTest::newRow("1051 at 1.7") << 1051 << 1.7 << 1 << 1;
    }
    void tilesAndChartsFollowWidthAndScale()
    {
        QFETCH(int, width);
        QFETCH(double, scale);
        QFETCH(int, tiles);
        QFETCH(int, charts);
        SaasOverviewPanel *made = samplePanel(width, {}, scale);
        auto *tileRow = made->findChild<SalesColumns *>("saas-tiles");
        auto *chartRow = made->findChild<SalesColumns *>("saas-charts");
        QCOMPARE(tileRow->width(), width);
        QCOMPARE(tileRow->columns(), tiles);
        QCOMPARE(chartRow->columns(), charts);
        // Tiles: (W − (n − 1) × 8) / n wide; charts side by side 12 apart.
        const QWidget *first = tileRow->cells().first();
        // For 1051 and four tiles: (1051 − 24) / 4 = 256.75, rounded to 257. The gap of 8 does not
        // grow with the scale: 1051 at 1.5 with two tiles gives (1051 − 8) / 2 = 521.5, so 522.
        QCOMPARE(first->width(), int(std::round((width - (tiles - 1) * 8.0) / tiles)));
        const QWidget *second = chartRow->cells().at(1);
        const QWidget *firstChart = chartRow->cells().first();
        // The same top edge means side by side; with one column the second chart lies further
        // down.
        QCOMPARE(second->y() == firstChart->y(), charts == 2);
    }

    void productBarsShareTheLargestCustomerCount()
    {
        SaasOverviewPanel *made = samplePanel(800, [](boost::json::object &overview) {
            overview["products"] = boost::json::array{
                boost::json::object{{"name", "Big"},
                                    {"ok", true},
                                    {"clients", 12},
                                    {"active", 7.9},
                                    {"trial", 3},
                                    {"other", 0}},
                boost::json::object{{"name", "Small"}, {"ok", true}, {"clients", 3}, {"active", 3}},
                boost::json::object{{"name", "Quiet"}, {"ok", true}},
                boost::json::object{{"name", "Down"}, {"ok", 1}, {"clients", 0}}};
        });
        const QList<SaasProductBar *> bars = made->findChildren<SaasProductBar *>();
        // Big and Small get a bar. Quiet has no clients figure and Down is unavailable, so neither
        // does.
        QCOMPARE(bars.size(), 2);
        QCOMPARE(bars.at(0)->fraction(), 1.0);
        // Measured against the largest count, 12: Big is 12 / 12 and Small is 3 / 12.
        QCOMPARE(bars.at(1)->fraction(), 0.25);
        // Segments by their whole values; a zero segment is left out.
        QCOMPARE(bars.at(0)->segments().size(), 2);
        // 7.9 is cut to 7, not rounded to 8. Trial with 3 is the other segment.
        QCOMPARE(bars.at(0)->segments().at(0).value, 7);
        const QWidget *card = made->findChild<QWidget *>("saas_product_chart");
        // The quarter-full bar is as wide as the card allows, so the share shows in fraction() and
        // not in the widget's width.
        QCOMPARE(bars.at(1)->width(), card->width() - 24);
        // "ok" must be true itself: 1 marks the product unavailable.
        QCOMPARE(made->findChild<QLabel *>("saas-product-unavailable")->text(),
                 QStringLiteral("Down: Indisponível"));
        // Without a clients figure a product is neither drawn nor named idle.
        QVERIFY(!made->findChild<QLabel *>("saas-idle"));
        // Small gives neither trial nor other; their labels stay and the values are left blank
        // rather than shown as 0.
        QCOMPARE(made->findChildren<QWidget *>("saas-product").at(1)->accessibleName(),
                 QStringLiteral("Small: Ativos 3, Em teste , Outros "));
    }

    void statusAndRevenueBarsShowTheirValues()
    {
        SaasOverviewPanel *made = samplePanel(800, [](boost::json::object &overview) {
            overview["kpi"] = boost::json::object{
                {"paying", 0}, {"active", 8}, {"trial", 0}, {"pending", 2}, {"cancelled", 4.5}};
            overview["products"] =
                boost::json::array{boost::json::object{{"name", "A"}, {"ok", true}, {"mrr", 980}},
                                   boost::json::object{{"name", "B"}, {"ok", true}, {"mrr", 0}},
                                   boost::json::object{{"name", "C"}, {"ok", false}, {"mrr", 500}}};
        });
        QStringList status;
        for (QWidget *child : made->findChild<QWidget *>("saas_status")->findChildren<QWidget *>())
            if (!child->accessibleName().isEmpty())
                status << child->accessibleName();
        // A missing figure reads as unavailable and a zero as 0, and a fraction such as 4.5 is
        // kept as it came.
        QCOMPARE(status, (QStringList{"Ativos: 8", "Em teste: 0", "Pendentes: 2",
                                      "Suspensos: Indisponível", "Cancelados: 4.5"}));
        QList<SalesBar *> statusBars =
            made->findChild<QWidget *>("saas_status")->findChildren<SalesBar *>("saas-bar");
        // The largest status, 8 active, fills its bar. Index 3 is the suspended row, whose missing
        // value gives an empty bar just as the zero at index 1 does.
        QCOMPARE(statusBars.at(0)->fraction(), 1.0);
        QCOMPARE(statusBars.at(1)->fraction(), 0.0);
        QCOMPARE(statusBars.at(3)->fraction(), 0.0);

        QWidget *revenue = made->findChild<QWidget *>("saas_revenue");
        QVERIFY(revenue->findChild<QLabel *>("saas-mrr-none"));
        QStringList rows;
        for (QWidget *child : revenue->findChildren<QWidget *>())
            if (!child->accessibleName().isEmpty())
                rows << child->accessibleName();
        // B earns 0 and gets no row. C is not ok, so it is listed as unavailable and its 500 is
        // not shown.
        QCOMPARE(rows, (QStringList{"A: 980 JPY", "C: Indisponível"}));
        QCOMPARE(SaasOverviewPanel::valueText(12.25, {}, {}), QStringLiteral("12.25"));
        // Whole numbers appear without decimals, grouping or an exponent; Qt's default number
        // format would give 1.23457e+06 here.
        QCOMPARE(SaasOverviewPanel::valueText(1234567.0, {}, {}), QStringLiteral("1234567"));
    }

    void theEvolutionColumnsNameTheirPeriods()
    {
        SaasOverviewPanel *made = samplePanel(800, [](boost::json::object &overview) {
            // The lists differ in length on purpose: three periods, two values under "new" and
            // three under "cancel". The periods set the number of columns.
            overview["series"] = boost::json::object{{"full", boost::json::array{"03", "04", "05"}},
                                                     {"new", boost::json::array{4, "x"}},
                                                     {"cancel", boost::json::array{2, 1, 0}}};
        });
        QList<QWidget *> columns;
        for (int i = 0; i < 3; ++i)
            columns << made->findChild<QWidget *>(QStringLiteral("saas-plot-col-%1").arg(i));
        QCOMPARE(columns.at(0)->toolTip(), QStringLiteral("03 · Novos: 4 · Cancelamentos: 2"));
        // The third period has no "new" value and shows a dash, while its cancel value is a real 0
        // and stays 0.
        QCOMPARE(columns.at(2)->toolTip(), QStringLiteral("05 · Novos: — · Cancelamentos: 0"));
        QCOMPARE(columns.at(2)->accessibleName(), QStringLiteral("05 Novos — Cancelamentos 0"));
        QCOMPARE(made->findChild<QLabel *>("saas-period-first")->text(), QStringLiteral("03"));
        QCOMPARE(made->findChild<QLabel *>("saas-period-last")->text(), QStringLiteral("05"));
        // The period list opens on its toggle.
        QWidget *list = made->findChild<QWidget *>("saas-periods");
        QVERIFY(!list->isVisible());
        made->findChild<QToolButton *>("saas-periods-toggle")->click();
        QVERIFY(list->isVisible());
        // The second "new" value is the text "x", which is shown as it came instead of being
        // turned into a number or a dash.
        QVERIFY(labelTexts(list).contains(QStringLiteral("04 · Novos: x · Cancelamentos: 1")));

        // An empty period list: no columns, empty ends.
        SaasOverviewPanel *empty = samplePanel(800, [](boost::json::object &overview) {
            overview.erase("series");
            // A string where a list belongs counts as no entries, so the empty text appears.
            overview["recent"] = "none";
        });
        QVERIFY(empty->findChildren<QWidget *>(QRegularExpression("^saas-plot-col-")).isEmpty());
        QCOMPARE(empty->findChild<QLabel *>("saas-period-first")->text(), QString());
        QCOMPARE(empty->findChild<QLabel *>("saas-recent-empty")->text(),
                 QStringLiteral("Nenhuma entrada recente."));
    }

    void onlyTheNewestLoadShowsAndAFailureReplacesThePage()
    {
        serve();
        auto *screen = new SaasAreaScreen;
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return screen->page() && !screen->loadCycle().isLoading(); }));

        // Two loads in quick succession: the first one's late answer is dropped.
        m_hold = true;
        screen->reload();
        // The first request must have reached the server before the second reload, so that index 0
        // in m_held is certainly the older load.
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        screen->reload();
        QVERIFY(kWaitFor([&] { return m_held.size() == 2; }));
        // The newer load is answered first; an overview with just schema 1 is enough for the page
        // to be accepted.
        m_held.at(1)->respondJson(200, "{\"title\":\"Second\",\"overview\":{\"schema\":1}}");
        QVERIFY(kWaitFor([&] { return screen->titleText() == u"Second"; }));
        m_held.at(0)->respondJson(200, "{\"title\":\"First\",\"overview\":{\"schema\":1}}");
        kDrainEvents();
        QCOMPARE(screen->titleText(), QStringLiteral("Second"));

        // A failed reload puts the pane in place of the page; the retry brings it back.
        m_hold = false;
        m_fail = 1;
        screen->reload();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        auto *retry = screen->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry);
        retry->click();
        // Both conditions are needed: the failure view may go away while the retried load is still
        // under way.
        QVERIFY(
            kWaitFor([&] { return !screen->showsFailure() && !screen->loadCycle().isLoading(); }));
        // The title comes from m_page again, which shows that the retry fetched the page and did
        // not bring back "Second".
        QCOMPARE(screen->titleText(), QStringLiteral("Área SaaS"));
        QVERIFY(screen->findChild<QWidget *>("saas_kpi_clients"));
    }
};

// Supplies main() and runs the private slots as tests, each data function feeding the test that
// shares its name.
QTEST_MAIN(TstSaasArea)
#include "tst_saas_area.moc"
