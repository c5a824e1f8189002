/*
 * Runs the stock panel screen against a scripted local server and checks how the tab list of its
 * page becomes chips and embedded stock lists. A test first calls start(), which builds the
 * environment and scripts the list pages, and then open() or push(), which put a panel on the
 * navigator and wait until it has loaded or failed. From there the tests click chips or send keys,
 * and compare the widgets with the requests the server recorded. Those recorded requests are the
 * evidence for what was loaded, reloaded or left alone, so several tests count them before and
 * after a step.
 */
#include "stock_test_env.h"

#include "screens/stock/stock_panel_screen.h"
#include "ui/kit/chips.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/search_field.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTest>

namespace {

const QString kPanelPath = QStringLiteral("/api/mobile/brisel/v1/stock_panel_page.php");
// Query of a list's first page when it has no type. Lists with a type are expected to send
// "stock_type=<type>&" in front of it, which is how the data rows build their expected queries.
const QByteArray kFirstPage = "filter=all&page=1&sort=updated_at&direction=desc";

/// A panel page with the given tab keys (each labelled "Tab <key>").
QByteArray panelPage(const QStringList &keys)
{
    // The tabs keep the order of `keys`, and the tests rely on it as the order chosen by the
    // server.
    kjson::Array tabs;
    for (const QString &key : keys) {
        kjson::Object tab;
        tab["key"] = key.toStdString();
        tab["label"] = ("Tab " + key).toStdString();
        tabs.push_back(std::move(tab));
    }
    kjson::Object page;
    page["title"] = "Painel de estoque";
    page["tabs"] = std::move(tabs);
    return kjson::serialize(page);
}

// A missing or non-numeric page reads as 0, so a comparison with 1 also proves that the parameter
// was sent.
int pageOf(const KLocalHttpRequest &r)
{
    return r.queryValue(QStringLiteral("page")).toInt();
}

// Tab keys cut out of the chips' object names: "stock-panel-chip-raw" gives "raw". They come in
// the order of the child objects, so comparing the result with a list checks order and duplicates
// as well as presence.
QStringList chipKeys(StockPanelScreen *panel)
{
    QStringList keys;
    const QList<KChipButton *> chips =
        panel->findChildren<KChipButton *>(QRegularExpression("^stock-panel-chip-"));
    for (const KChipButton *chip : chips)
        keys << chip->objectName().mid(QStringLiteral("stock-panel-chip-").size());
    return keys;
}

} // namespace

class TstStockPanel : public QObject {
    Q_OBJECT
private:
    // Built by start() and dropped by cleanup(), which Qt Test runs after each data row, so every
    // row has its own server, window and request log.
    std::unique_ptr<StockTestEnv> m_env;

    // Has to run before open() or push(), as both use m_env.
    void start(QSize size = QSize(420, 860), const char *lang = "en")
    {
        m_env = std::make_unique<StockTestEnv>(size, lang);
        // Every list page: three pages of 25 items whatever the query.
        m_env->server->on("GET", StockTestEnv::kPath, [](const KLocalHttpRequest &r) {
            // Echoes the requested page back, so loading more really moves from page 1 to page 2.
            // The last argument differs per page: 100 for page 1, 200 for page 2.
            const int page = pageOf(r);
            return KScript::json(200, kStockPage(page, 3, 25, page * 100));
        });
    }
    /// A panel on the root navigator, its page answered with `answer` (first GET only when
    /// `answer` is a script list).
    StockPanelScreen *open(const QByteArray &answer, const QString &tab = {})
    {
        // Scripted before the push, because the panel asks for its page once it is shown.
        m_env->server->on("GET", kPanelPath, KScript::json(200, answer));
        return push(tab);
    }
    // Pushes a panel without touching the script for its page, for tests that set up their own
    // handler. The result of the wait is not passed on, so callers check page() or showsFailure()
    // themselves.
    StockPanelScreen *push(const QString &tab = {})
    {
        auto *panel = new StockPanelScreen(tab);
        m_env->navigator->push(panel);
        kWaitFor([panel] { return panel->page().has_value() || panel->showsFailure(); });
        return panel;
    }
    // List requests of one stock type, oldest first, so last() is the newest. The type is the
    // value sent in the query, which can differ from the tab key: the "reuse" tab sends
    // "material_reuse".
    [[nodiscard]] QList<KLocalHttpRequest> listRequests(const QString &type) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->pageRequests()) {
            if (r.queryValue(QStringLiteral("stock_type")) == type)
                out.append(r);
        }
        return out;
    }
    // Stays at 1 as long as switching tabs and refreshing leave the panel's own page alone.
    [[nodiscard]] qsizetype panelRequests() const
    {
        return m_env->server->requestsTo(kPanelPath).size();
    }

private Q_SLOTS:
    void cleanup() { m_env.reset(); }

    void tabsFollowTheServer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QStringList>("chips");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QByteArray>("firstQuery");
        const QByteArray reuseQuery = "stock_type=material_reuse&" + kFirstPage;
        QTest::newRow("server order, unknown key left out")
            << panelPage({"reuse", "dashboard", "unknown"}) << QString()
            << QStringList{"reuse", "dashboard"} << "reuse" << reuseQuery;
        // "boxes" is a tab the panel knows, as the last row shows, but this page does not list it,
        // so the first listed tab is shown instead.
        QTest::newRow("argument the server does not list")
            << panelPage({"reuse", "dashboard"}) << "boxes" << QStringList{"reuse", "dashboard"}
            << "reuse" << reuseQuery;
        // The dashboard list covers no single type, so its query has no stock_type at all.
        QTest::newRow("argument listed")
            << panelPage({"reuse", "dashboard"}) << "dashboard" << QStringList{"reuse", "dashboard"}
            << "dashboard" << kFirstPage;
        // Of the seven entries, the text "raw" and the number 7 are not maps, "stock" gets no chip
        // and the second "raw" repeats a key. That leaves "raw" and "boxes". The page has no title
        // either, which does not make it fail.
        QTest::newRow("old stock tab, entries that are not maps, a repeated key")
            << QByteArray(R"({"tabs":["raw",{"key":"stock","label":"Estoque"},7,)"
                          R"({"key":"raw","label":"Matéria"},{"key":"boxes","label":"Caixas"},)"
                          R"({"key":"raw","label":"Again"}]})")
            << QString() << QStringList{"raw", "boxes"} << "raw"
            << "stock_type=raw_material&" + kFirstPage;
    }
    void tabsFollowTheServer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, argument);
        QFETCH(QStringList, chips);
        QFETCH(QString, shown);
        QFETCH(QByteArray, firstQuery);
        start();
        StockPanelScreen *panel = open(answer, argument);
        QVERIFY(panel->page());
        QCOMPARE(chipKeys(panel), chips);
        QCOMPARE(panel->selectedTab(), shown);
        QVERIFY(kStatOf(panel->chip(shown)).selected);
        // A list is created when its tab is first shown, so right after loading just one tab
        // counts as opened.
        QCOMPARE(panel->openedTabs(), QStringList{shown});
        StockScreen *list = panel->list(shown);
        QVERIFY(list && list->isVisible());
        QCOMPARE(list->objectName(), "stock-panel-" + shown);
        // Waiting for exactly one request also catches a panel that loads the lists of its other
        // tabs up front.
        QVERIFY(kWaitFor([&] { return m_env->pageRequests().size() == 1; }));
        QCOMPARE(StockTestEnv::listQuery(m_env->pageRequests().first()), firstQuery);
        // The panel asks for its page without a query of its own.
        QCOMPARE(StockTestEnv::ownQuery(m_env->server->requestsTo(kPanelPath).first()), QString());
        QVERIFY(!panel->findChild<QWidget *>("stock-panel-stock"));
    }

    // The dashboard list offers chips to choose a stock type, while a list opened for one type is
    // fixed to it and has none.
    void dashboardChoosesTypesOthersAreLocked()
    {
        start();
        StockPanelScreen *panel = open(panelPage({"dashboard", "utensils"}));
        StockScreen *dashboard = panel->list("dashboard");
        QVERIFY(kWaitFor([&] { return dashboard->page().has_value(); }));
        QVERIFY(dashboard->findChild<QWidget *>("stock-types")->isVisible());
        QVERIFY(dashboard->findChild<KChipButton *>("stock-type-utensils"));

        stockClick(panel->chip("utensils"));
        StockScreen *utensils = panel->list("utensils");
        QVERIFY(utensils);
        QVERIFY(kWaitFor([&] { return utensils->page().has_value(); }));
        QCOMPARE(utensils->query().type, QStringLiteral("utensils"));
        // isHidden() tells that the row itself was hidden. A plain !isVisible() would also hold if
        // just a parent were hidden.
        QVERIFY(utensils->findChild<QWidget *>("stock-types")->isHidden());
        QVERIFY(
            utensils->findChildren<KChipButton *>(QRegularExpression("^stock-type-")).isEmpty());
        QVERIFY(!kStatOf(panel->chip("dashboard")).selected);
        QVERIFY(kStatOf(panel->chip("utensils")).selected);
        // The panel's bar is the only one.
        QVERIFY(!dashboard->findChild<QWidget *>("stock-app-bar"));
        QVERIFY(!utensils->findChild<QWidget *>("stock-app-bar"));
        QVERIFY(panel->findChild<QWidget *>("stock-panel-app-bar")->isVisible());
    }

    // Builds up state in one list (search text, second page, scroll position, focus), goes to
    // another tab and back, and expects the same list object with its state and no new requests.
    void switchingTabsKeepsTheList()
    {
        start();
        StockPanelScreen *panel = open(panelPage({"reuse", "dashboard"}));
        StockScreen *reuse = panel->list("reuse");
        QVERIFY(kWaitFor([&] { return reuse->page().has_value(); }));

        // Focus works in an active window, and the checks on focusWidget() below depend on it.
        m_env->window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_env->window.get()));
        auto *search = reuse->findChild<KSearchField *>("stock-search");
        search->setFocus();
        stockTypeText(search, QStringLiteral("aço"));
        // The request with the typed text comes first, then the list has to take in its answer.
        // Going on after the request alone could press "more" on the page from before the search.
        QVERIFY(kWaitFor([&] {
            return !listRequests("material_reuse").isEmpty() &&
                   listRequests("material_reuse").last().queryValue("q") == QStringLiteral("aço");
        }));
        QVERIFY(kWaitFor([&] {
            return reuse->query().search == QStringLiteral("aço") &&
                   !reuse->loadCycle().isLoading();
        }));
        stockClick(reuse->findChild<QWidget *>("stock-more"));
        QVERIFY(kWaitFor([&] { return reuse->loadedPage() == 2; }));
        QScrollBar *bar = reuse->scrollArea()->verticalScrollBar();
        // A scroll bar clamps its value to its maximum, so 1200 can be set and compared later once
        // the two pages have made the range long enough.
        QVERIFY(kWaitFor([&] { return bar->maximum() > 1500; }));
        bar->setValue(1200);
        search->setFocus();
        // Proves that the focus is inside the list before the switch. Without this the checks
        // after it could pass for nothing.
        QVERIFY(reuse->isAncestorOf(QApplication::focusWidget()));
        const qsizetype reuseAsked = listRequests("material_reuse").size();

        stockClick(panel->chip("dashboard"));
        StockScreen *dashboard = panel->list("dashboard");
        QVERIFY(dashboard && dashboard->isVisible());
        QVERIFY(!reuse->isVisible());
        // The hidden list holds no focus, nor can it take it.
        QVERIFY(!reuse->isAncestorOf(QApplication::focusWidget()));
        QVERIFY(!search->hasFocus());
        QVERIFY(kWaitFor([&] { return dashboard->page().has_value(); }));
        QCOMPARE(panel->openedTabs(), (QStringList{"reuse", "dashboard"}));

        stockClick(panel->chip("reuse"));
        QCOMPARE(panel->list("reuse"), reuse);
        QVERIFY(reuse->isVisible() && !dashboard->isVisible());
        QCOMPARE(search->text(), QStringLiteral("aço"));
        QCOMPARE(reuse->loadedPage(), 2);
        // Two pages of 25 items each.
        QCOMPARE(reuse->items().size(), 50);
        QCOMPARE(bar->value(), 1200);
        // Lets pending work run first, so that a request caused by the switch would be in the
        // count.
        kDrainEvents();
        QCOMPARE(listRequests("material_reuse").size(), reuseAsked);
        QCOMPARE(panelRequests(), 1);
    }

    void refreshReloadsTheShownList_data()
    {
        // Key and modifiers travel as int and are cast back for keyClick(), so the enum types need
        // no metatype of their own here.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("fromSearch");
        QTest::newRow("F5 on the panel") << int(Qt::Key_F5) << int(Qt::NoModifier) << false;
        QTest::newRow("Ctrl+R on the panel") << int(Qt::Key_R) << int(Qt::ControlModifier) << false;
        QTest::newRow("F5 in the list's search") << int(Qt::Key_F5) << int(Qt::NoModifier) << true;
    }
    void refreshReloadsTheShownList()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, fromSearch);
        start();
        // "reuse" is opened by argument although "dashboard" is listed first. The dashboard list
        // is therefore not created, and a refresh must not create it.
        StockPanelScreen *panel = open(panelPage({"dashboard", "reuse"}), "reuse");
        StockScreen *reuse = panel->list("reuse");
        QVERIFY(
            kWaitFor([&] { return reuse->page().has_value() && !reuse->loadCycle().isLoading(); }));
        const qsizetype before = m_env->pageRequests().size();
        QWidget *target =
            fromSearch ? static_cast<QWidget *>(reuse->findChild<KSearchField *>("stock-search"))
                       : panel;
        QTest::keyClick(target, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(kWaitFor([&] { return m_env->pageRequests().size() == before + 1; }));
        QVERIFY(kWaitFor([&] { return !reuse->loadCycle().isLoading(); }));
        QCOMPARE(m_env->pageRequests().last().queryValue("stock_type"),
                 QStringLiteral("material_reuse"));
        QCOMPARE(pageOf(m_env->pageRequests().last()), 1);
        // Counted again after the load has ended, so a second request started by the same key
        // press would show up.
        QCOMPARE(m_env->pageRequests().size(), before + 1);
        QCOMPARE(panelRequests(), 1);
        QCOMPARE(panel->openedTabs(), QStringList{"reuse"});
    }

    void failedLoadShowsThePaneAndRetries_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("detail");
        // An answer with status 200 still counts as a failure when none of its tabs can be shown.
        QTest::newRow("no known tab")
            << 200 << panelPage({"stock", "unknown"}) << QStringLiteral("No stock panel tabs");
        QTest::newRow("no tabs at all")
            << 200 << QByteArray(R"({"title":"Estoque"})") << QStringLiteral("No stock panel tabs");
        QTest::newRow("tabs not a list") << 200 << QByteArray(R"({"tabs":{"key":"raw"}})")
                                         << QStringLiteral("No stock panel tabs");
        QTest::newRow("server failure") << 500 << QByteArray(R"({"error":"boom"})") << QString();
    }
    void failedLoadShowsThePaneAndRetries()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, detail);
        start();
        int asked = 0;
        // The first request gets the row's answer and later ones a good page, so the retry
        // succeeds. `asked` is captured by reference and is the counter compared below.
        m_env->server->on("GET", kPanelPath, [&](const KLocalHttpRequest &) {
            return ++asked == 1 ? KScript::json(status, answer)
                                : KScript::json(200, panelPage({"boxes"}));
        });
        StockPanelScreen *panel = push();
        QVERIFY(panel->showsFailure());
        QVERIFY(!panel->page());
        auto *pane = panel->findChild<KErrorPane *>("screen-error");
        QVERIFY(pane && pane->isVisible());
        auto *detailLine = pane->findChild<QLabel *>("error_detail");
        // A pane without a detail label counts as an empty detail, which is what the server
        // failure row expects.
        QCOMPARE(detailLine ? detailLine->text() : QString(), detail);
        if (detailLine)
            QCOMPARE(detailLine->textFormat(), Qt::PlainText);
        // The bar and its way back stay usable above the pane.
        QVERIFY(panel->findChild<QWidget *>("stock-panel-back")->isVisible());
        // Without a usable tab there is no list, and so no list request.
        QVERIFY(m_env->pageRequests().isEmpty());

        stockClick(pane->findChild<QWidget *>("error_retry"));
        QVERIFY(kWaitFor([&] { return panel->page().has_value(); }));
        QCOMPARE(asked, 2);
        QVERIFY(!panel->showsFailure());
        QCOMPARE(panel->selectedTab(), QStringLiteral("boxes"));
        QVERIFY(panel->list("boxes")->isVisible());
    }

    // The title is shown as plain text: markup stays as typed, a number becomes its digits, and a
    // page without a title gets the app's own text in the chosen language, hence "pt" below.
    void titleFromThePageOrTheStockText_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("title");
        const QByteArray tabs = R"("tabs":[{"key":"raw","label":"Matéria-prima"}])";
        QTest::newRow("page title")
            << "{\"title\":\"Painel <b>1</b>\"," + tabs + "}" << QStringLiteral("Painel <b>1</b>");
        QTest::newRow("number") << "{\"title\":42," + tabs + "}" << QStringLiteral("42");
        QTest::newRow("absent") << "{" + tabs + "}" << QStringLiteral("Estoque (在庫)");
    }
    void titleFromThePageOrTheStockText()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, title);
        start(QSize(420, 860), "pt");
        StockPanelScreen *panel = open(answer);
        QVERIFY(panel->page());
        auto *label = panel->findChild<QLabel *>("stock-panel-title");
        QCOMPARE(label->text(), title);
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(kStatOf(panel->chip("raw")).label, QStringLiteral("Matéria-prima"));
    }

    // The row scrolls so that the centre of the chosen chip meets the centre of the viewport. With
    // a chip centred at 400 in a viewport 300 wide, the bar stands at 400 - 150 = 250.
    void chosenChipIsCentred()
    {
        // Narrow enough for the five chips to overflow; without overflow there would be nothing to
        // scroll.
        start(QSize(300, 700));
        StockPanelScreen *panel =
            open(panelPage({"dashboard", "utensils", "raw", "reuse", "boxes"}), "raw");
        QScrollBar *bar = panel->chipRow()->horizontalScrollBar();
        QVERIFY(kWaitFor([&] { return bar->maximum() > 0 && bar->value() > 0; }));
        const int middle = panel->chip("raw")->geometry().center().x();
        const int half = panel->chipRow()->viewport()->width() / 2;
        // Makes sure the target lies inside the range, so the comparison below tests the centring
        // and not the clamping at an end.
        QVERIFY(middle - half > 0 && middle - half < bar->maximum());
        QCOMPARE(bar->value(), middle - half);

        // The row stops at its ends.
        stockClick(panel->chip("boxes"));
        QVERIFY(kWaitFor([&] { return bar->value() == bar->maximum(); }));
        stockClick(panel->chip("dashboard"));
        QVERIFY(kWaitFor([&] { return bar->value() == 0; }));
    }
};

// The class is declared in a .cpp file, so its moc output has to be included at the end of the
// same file.
QTEST_MAIN(TstStockPanel)
#include "tst_stock_panel.moc"
