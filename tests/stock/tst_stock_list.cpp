/*
 * Runs the stock list screen against a loopback HTTP server and checks both the requests it sends
 * and what it then shows. A test that needs the screen calls start() first, scripts the server
 * next and opens the screen last, because opening it sends the first request. Answers come in
 * through the event loop, so the tests wait for a condition before they compare state. The
 * environment and the list of opened addresses are shared by the test functions and are reset
 * around each one. The reload helper, the row mapping and the thumbnails are also called directly,
 * without going through the screen.
 */
#include "stock_test_env.h"

#include "screens/stock/stock_table.h"
#include "screens/stock/stock_thumb.h"
#include "ui/image/image.h"
#include "ui/kit/action_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/snack_bar.h"

#include <QApplication>
#include <QDesktopServices>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

const QString kPath = StockTestEnv::kPath;

// A missing or non-numeric page reads as 0, which matches no real page since the pages start at 1.
int pageOf(const KLocalHttpRequest &r)
{
    return r.queryValue(QStringLiteral("page")).toInt();
}

/// Answers every later request to the stock page with `responder` (scripts queued before are
/// dropped).
void serve(KLoopbackServer &server, KLoopbackServer::Responder responder)
{
    // The empty handler takes away a raw one set earlier in the same test. In
    // reloadKeepsPagesAndOffset that handler would otherwise go on holding the requests instead of
    // letting the responder answer them.
    server.onRaw("GET", kPath, {});
    server.on("GET", kPath, std::move(responder));
}

/// Serves `totalPages` pages of 25 items (ids page × 100 + i).
void servePages(KLoopbackServer &server, int totalPages, const QByteArray &extra = {})
{
    // Captures by value, because the responder runs long after this call has returned. Page 2 gets
    // the ids 200 to 224; with 25 items a page and steps of 100, no two pages share an id, so an
    // id tells which page an item came from.
    serve(server, [totalPages, extra](const KLocalHttpRequest &r) {
        const int page = pageOf(r);
        return KScript::json(200, kStockPage(page, totalPages, 25, page * 100, extra));
    });
}

KChipButton *chip(QWidget *root, const QString &name)
{
    // Searches the whole subtree and gives null when no chip has that name.
    return root->findChild<KChipButton *>(name);
}

// Keeps the order in which kStatChipsIn() lists the chips, so a comparison with the result checks
// their order too.
QStringList chipNames(QWidget *host)
{
    QStringList names;
    for (const KChipButton *c : kStatChipsIn(host))
        names << c->objectName();
    return names;
}

/// A fetch of the reload helper: page p answers `total` pages, or fails on `failAt`.
QCoro::Task<kjson::Object> fakePage(int page, int total, int failAt, QList<int> *asked)
{
    // Noted before the possible failure, so the page that fails is in the list as well: with
    // failAt 2 the list ends as 1, 2.
    asked->append(page);
    // Pages count from 1, so a failAt of 0 means that no page fails. As this is a coroutine, the
    // exception is kept in the task and comes out where the task is awaited.
    if (page == failAt)
        throw std::runtime_error("page failed");
    // Two items a page, which is where the item counts of the test rows come from: three pages
    // give 6.
    co_return kjson::parse(kStockPage(page, total, 2, page * 10))->as_object();
}

} // namespace

// Qt Test runs the private slots without arguments as tests, with init() before and cleanup()
// after each run. A slot whose name ends in _data fills the table for the test of the same name,
// which then runs once per row.
class TstStockList : public QObject {
    Q_OBJECT
private:
    // Null until start() is called and dropped by cleanup(). The server, the window and the
    // navigator live in it, so pointers taken from it must not be kept beyond one test.
    std::unique_ptr<StockTestEnv> m_env;
    // The https addresses handed to the desktop during the current test, in order.
    QList<QUrl> m_opened;

    // The default width of 420 shows the list as cards; the table needs at least 900, as
    // filterCountersTableAndSort checks. Calling this again would replace the whole environment.
    void start(QSize size = QSize(420, 860), const char *lang = "en")
    {
        m_env = std::make_unique<StockTestEnv>(size, lang);
    }
    // Counts from the start of the environment or from the last clearRequests() on the server.
    [[nodiscard]] qsizetype requestCount() const { return m_env->pageRequests().size(); }
    /// Waits for the `n`-th request to the stock page and returns its list query.
    QByteArray waitRequest(qsizetype n)
    {
        // n counts from 1. The wait accepts more than n requests, so it also returns at once for
        // one that came earlier. After a timeout the text below equals no real query: the
        // comparison fails and shows it, and at() is not reached with an index out of range.
        if (!kWaitFor([&] { return requestCount() >= n; }))
            return "(no request)";
        return StockTestEnv::listQuery(m_env->pageRequests().at(n - 1));
    }
    /// Loads pages 2 and 3 through the load-more button.
    void loadThreePages(StockScreen *screen)
    {
        // Page 1 must already be loaded and the server must offer at least three pages. The next
        // click waits until the page before it has been applied, so the pages are asked for one by
        // one.
        for (int page = 2; page <= 3; ++page) {
            stockClick(screen->findChild<QWidget *>("stock-more"));
            QVERIFY(kWaitFor([&] { return screen->loadedPage() == page; }));
        }
        QCOMPARE(screen->items().size(), 75);
    }
    /// Opens the first item and comes back from it.
    void openAndReturn(StockScreen *screen)
    {
        // The list must not be empty, as first() needs an item.
        screen->openItem(screen->items().first().id);
        // The new screen may come up only after some turns of the event loop, so the pop has to
        // wait for it; popping too early would close the list itself.
        QVERIFY(kWaitFor([&] { return m_env->top() != screen; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("StockItemScreen"));
        // Going back without a result is what makes the list reload the pages it had loaded.
        m_env->navigator->pop();
    }

public Q_SLOTS:
    // QDesktopServices calls this by its name through the meta-object system, so it must stay a
    // slot that takes one QUrl.
    void recordUrl(const QUrl &url) { m_opened.append(url); }

private Q_SLOTS:
    void init()
    {
        m_opened.clear();
        // Catches https addresses for the length of the test, so that no real browser starts and
        // the tests can compare what would have been opened.
        QDesktopServices::setUrlHandler("https", this, "recordUrl");
    }
    void cleanup()
    {
        // Runs after a failed test too, so neither the handler nor the environment is carried over
        // into the next one.
        QDesktopServices::unsetUrlHandler("https");
        m_env.reset();
    }

    void reloadHelperFetchesInSequence_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("total");
        QTest::addColumn<int>("failAt");
        QTest::addColumn<QList<int>>("asked");
        QTest::addColumn<int>("items");
        QTest::addColumn<bool>("failed");
        // Pages 1 to 3 with two items each: 6 items.
        QTest::newRow("three of three") << 3 << 3 << 0 << QList<int>{1, 2, 3} << 6 << false;
        // The screen had three pages, but the answers say there are two in total, so page 3 is not
        // asked for and 4 items come back.
        QTest::newRow("server now has two") << 3 << 2 << 0 << QList<int>{1, 2} << 4 << false;
        // The reload goes as far as the list had been loaded, not as far as the server could go:
        // one page of five.
        QTest::newRow("one page") << 1 << 5 << 0 << QList<int>{1} << 2 << false;
        QTest::newRow("none loaded") << 0 << 3 << 0 << QList<int>{} << 0 << false;
        // All or nothing: page 1 came in with two items, yet the failure of page 2 leaves the
        // result without any.
        QTest::newRow("second fails") << 3 << 3 << 2 << QList<int>{1, 2} << 0 << true;
    }
    void reloadHelperFetchesInSequence()
    {
        QFETCH(int, loaded);
        QFETCH(int, total);
        QFETCH(int, failAt);
        QList<int> asked;
        KStockReload result;
        // The inner lambda is the coroutine and takes its values as parameters, which are copied
        // into the coroutine frame. Captures would stay in the lambda object, a temporary that is
        // gone once the outer lambda returns, while the task may still be running.
        std::exception_ptr error = kAwaitError([&]() -> QCoro::Task<void> {
            return [](int loaded, int total, int failAt, QList<int> *asked,
                      KStockReload *out) -> QCoro::Task<void> {
                *out = co_await stockReloadLoadedPages(
                    loaded, [=](int page) { return fakePage(page, total, failAt, asked); });
            }(loaded, total, failAt, &asked, &result);
        }());
        QTEST(asked, "asked");
        QTEST(bool(error), "failed");
        QTEST(int(result.items.size()), "items");
        // The last answer is there only when at least one page was fetched and none failed.
        QCOMPARE(result.last.has_value(), !error && loaded >= 1);
        // It has to be the answer of the page asked for last, not that of the first one.
        if (result.last)
            QCOMPARE(kjson::integer(kjson::at(*result.last, "page")), qint64(asked.last()));
    }

    void listQueryAndSearch()
    {
        start();
        servePages(*m_env->server, 3);
        StockScreen *screen = m_env->open();
        QCOMPARE(waitRequest(1), QByteArray("filter=all&page=1&sort=updated_at&direction=desc"));

        auto *search = screen->findChild<KSearchField *>("stock-search");
        // Blank text does trigger a request, but one without a search term: its query equals the
        // first one.
        QTest::keyClicks(search, QStringLiteral("   "));
        QCOMPARE(waitRequest(2), QByteArray("filter=all&page=1&sort=updated_at&direction=desc"));

        // Emptying the field and the typing right after it end in a single request, since the
        // count below goes from 2 to 3.
        search->clear();
        stockTypeText(search, QStringLiteral("aço 6+8"));
        QVERIFY(kWaitFor([&] {
            return requestCount() >= 3 &&
                   m_env->pageRequests().last().queryValue("q") == QStringLiteral("aço 6+8");
        }));
        // Seven keystrokes in a row: one request, after the last of them.
        QCOMPARE(requestCount(), 3);
        // The raw query is checked because decoding would hide a mistake: ç must go out as the
        // UTF-8 bytes C3 A7, and the plus as %2B, since many servers read a bare plus as a space.
        QVERIFY(m_env->pageRequests().last().rawQuery.contains("&q=a%C3%A7o%206%2B8&"));
        QCOMPARE(screen->loadedPage(), 1);
    }

    // A screen reader finds a name on every control of the list it can press, narrow and wide,
    // the painted rows too.
    void everyControlReadsAName_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("narrow") << QSize(420, 860);
        QTest::newRow("wide") << QSize(1440, 900);
    }
    void everyControlReadsAName()
    {
        QFETCH(QSize, size);
        start(size);
        servePages(*m_env->server, 3);
        StockScreen *screen = m_env->open();
        // The rows must be there before the controls are listed, or the check would pass over
        // them.
        QVERIFY(kWaitFor(
            [&] { return !screen->items().isEmpty() && !screen->loadCycle().isLoading(); }));
        const QStringList unnamed = kUnnamedControls(screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // Guards against an empty success: with no controls found at all, the list of unnamed ones
        // would be empty too.
        QVERIFY(!kNamedControls(screen).isEmpty());
    }

    void loadMoreAppendsPages()
    {
        start();
        servePages(*m_env->server, 3);
        StockScreen *screen = m_env->open();
        QWidget *more = screen->findChild<QWidget *>("stock-more-row");
        QVERIFY(more->isVisible());
        loadThreePages(screen);
        QCOMPARE(waitRequest(2), QByteArray("filter=all&page=2&sort=updated_at&direction=desc"));
        QCOMPARE(waitRequest(3), QByteArray("filter=all&page=3&sort=updated_at&direction=desc"));
        // Index 25 is the first item of page 2, id 2 × 100 + 0, and index 74 the last of page 3,
        // id 3 × 100 + 24. Together they show that pages are appended in order.
        QCOMPARE(screen->items().at(25).id, qint64(200));
        QCOMPARE(screen->items().at(74).id, qint64(324));
        QCOMPARE(screen->rows()->recordModel()->rowCount(), 75);
        // The last page is shown: no more button.
        QVERIFY(more->isHidden());
    }

    void noLoadMoreOnLastPageOrWithoutPageKeys_data()
    {
        QTest::addColumn<QByteArray>("answer");
        // The screen asks for page 1 and is told it got page 2 of 2; the numbers in the answer
        // decide, not the one that was asked for.
        QTest::newRow("page = total_pages") << kStockPage(2, 2, 3);
        QTest::newRow("neither key") << QByteArray("{\"scoped\":true,\"items\":[{\"id\":1}]}");
    }
    void noLoadMoreOnLastPageOrWithoutPageKeys()
    {
        QFETCH(QByteArray, answer);
        start();
        m_env->server->on("GET", kPath, KScript::json(200, answer));
        StockScreen *screen = m_env->open();
        // Makes sure that an answer has been applied, so the hidden row below is the result of
        // that answer and not just the state before loading.
        QVERIFY(screen->page());
        QVERIFY(screen->findChild<QWidget *>("stock-more-row")->isHidden());
    }

    void reloadKeepsPagesAndOffset()
    {
        start();
        servePages(*m_env->server, 3);
        StockScreen *screen = m_env->open();
        loadThreePages(screen);
        QScrollBar *bar = screen->scrollArea()->verticalScrollBar();
        // The scroll range grows when the new rows are laid out. Set earlier, the offset of 1500
        // would be cut down to the maximum of that moment.
        QVERIFY(kWaitFor([&] { return bar->maximum() > 2000; }));
        bar->setValue(1500);

        // The server now has two pages; its answers are held to see the order of the requests.
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        // From here requestCount() counts the requests of the reload alone.
        m_env->server->clearRequests();
        openAndReturn(screen);
        // Page 1 is the sole request until it is answered; page 2 follows only then.
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QCOMPARE(pageOf(held.at(0)->request()), 1);
        held.at(0)->respondJson(200, kStockPage(1, 2, 25, 100));
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        QCOMPARE(pageOf(held.at(1)->request()), 2);
        // This answer repeats that there are two pages, so the reload ends here: 50 items, loaded
        // page 2 and no third request, although three pages were loaded before.
        held.at(1)->respondJson(200, kStockPage(2, 2, 25, 200));
        QVERIFY(kWaitFor([&] { return screen->loadedPage() == 2; }));
        QCOMPARE(screen->items().size(), 50);
        QCOMPARE(requestCount(), 2);
        // The offset is put back after the new rows are in, possibly some turns of the event loop
        // later.
        QVERIFY(kWaitFor([&] { return bar->value() == 1500; }));

        // Shorter than the offset: the list stops at its end.
        bar->setValue(bar->maximum());
        // The end of the list with 50 items, to be compared with the end of the one with 3.
        const int before = bar->value();
        serve(*m_env->server, [](const KLocalHttpRequest &) {
            return KScript::json(200, kStockPage(1, 1, 3, 100));
        });
        openAndReturn(screen);
        QVERIFY(kWaitFor([&] { return screen->items().size() == 3; }));
        // The old offset no longer exists in the shorter list, so the bar rests at its new
        // maximum.
        QVERIFY(kWaitFor([&] { return bar->value() == bar->maximum(); }));
        QVERIFY(bar->value() < before);
        QCOMPARE(screen->loadedPage(), 1);
    }

    void failedReloadKeepsPagesAndSaysSo()
    {
        start(QSize(420, 860), "pt");
        servePages(*m_env->server, 3);
        StockScreen *screen = m_env->open();
        loadThreePages(screen);
        // Page 1 reloads well and page 2 fails. The new page 1 must not be applied alone: the 75
        // items and loaded page 3 stay as they were.
        serve(*m_env->server, [](const KLocalHttpRequest &r) {
            return pageOf(r) == 2 ? KScript::json(500, "{\"error\":\"boom\"}")
                                  : KScript::json(200, kStockPage(1, 3, 25, 100));
        });
        openAndReturn(screen);
        // The message marks the end of the failed reload, so the checks of the kept items do not
        // run too early.
        QVERIFY(kWaitFor([&] { return KSnackBar::current(screen) != nullptr; }));
        KSnackBar *snack = KSnackBar::current(screen);
        QCOMPARE(snack->text(), QStringLiteral("Algo deu errado."));
        QCOMPARE(snack->tone(), KSnackTone::Failure);
        QCOMPARE(screen->items().size(), 75);
        QCOMPARE(screen->loadedPage(), 3);
    }

    void lateLoadMoreIsDropped()
    {
        start();
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> e) {
            const KLocalHttpRequest &r = e->request();
            // Page 2 is kept open while other requests are answered at once. The filtered list
            // gets 4 items from id 900 and the full one 25 from id 100, so count and first id show
            // which answer is on screen.
            if (pageOf(r) == 2) {
                held.append(std::move(e));
                return;
            }
            const bool low = r.queryValue("filter") == u"low";
            e->respondJson(200, kStockPage(1, 3, low ? 4 : 25, low ? 900 : 100));
        });
        StockScreen *screen = m_env->open();
        stockClick(screen->findChild<QWidget *>("stock-more"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(screen->loadingMore());
        // Changes the filter while page 2 of the old list is still on its way.
        stockClick(chip(screen, "stock-filter-low"));
        QVERIFY(kWaitFor([&] { return screen->items().size() == 4; }));
        QCOMPARE(StockTestEnv::listQuery(m_env->pageRequests().last()),
                 QByteArray("filter=low&page=1&sort=updated_at&direction=desc"));

        // A dropped answer shows nothing to wait for: settle until it has come.
        held.at(0)->respondJson(200, kStockPage(2, 3, 25, 200));
        QVERIFY(kSettle());
        // Had the late page been appended, there would be 29 items and loaded page 2.
        QCOMPARE(screen->items().size(), 4);
        QCOMPARE(screen->items().first().id, qint64(900));
        QCOMPARE(screen->loadedPage(), 1);
    }

    void closedWhileLoadingAppliesNothing()
    {
        start();
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> e) {
            held.append(std::move(e));
        });
        // The QPointer turns null when the screen is deleted, which is how the test sees that it
        // is really gone and not just hidden.
        QPointer<StockScreen> screen = new StockScreen(QString());
        m_env->navigator->push(screen);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        // The answer comes after the screen has been deleted; handling it must not touch the
        // screen or change the navigator.
        held.at(0)->respondJson(200, kStockPage(1, 3, 25, 100));
        QVERIFY(kSettle());
        QCOMPARE(m_env->navigator->depth(), 1);
    }

    void heroCountersAndBrowserLink()
    {
        start(QSize(420, 860), "pt");
        servePages(*m_env->server, 3, "{\"title\":\"\"}");
        StockScreen *screen = m_env->open();
        QCOMPARE(screen->findChild<QLabel *>("stock-title")->text(),
                 QStringLiteral("Estoque (在庫)"));
        auto *counters = screen->findChild<KStatChips *>("stock-counters");
        QVERIFY(counters);
        const QList<KChipButton *> stats = kStatChipsIn(counters);
        QCOMPARE(stats.size(), 2); // no incoming counter at 0
        QCOMPARE(kStatOf(stats.at(0)).label, QStringLiteral("Itens"));
        QCOMPARE(kStatOf(stats.at(0)).value, QStringLiteral("60"));
        QCOMPARE(kStatOf(stats.at(1)).value, QStringLiteral("4"));
        QCOMPARE(*kStatOf(stats.at(1)).color, KStockLook::kBlue);

        // Stays null if no button of the hero has the label, so it is checked before the click.
        KActionButton *web = nullptr;
        for (KActionButton *b :
             screen->findChild<KPageHero *>("stock-hero")->findChildren<KActionButton *>()) {
            if (b->action().label == QStringLiteral("Abrir no BRISEL"))
                web = b;
        }
        QVERIFY(web);
        stockClick(web);
        // Comparing the whole list also shows that the address was opened once and not twice.
        QCOMPARE(m_opened,
                 QList<QUrl>{
                     QUrl("https://acme.brisel.test/modules/cadastros/material_stock/index.php")});
    }

    void unscopedShowsOnlyTheTypeAlert()
    {
        start();
        servePages(*m_env->server, 1, "{\"scoped\":false}");
        StockScreen *screen = m_env->open();
        const QList<KChipButton *> stats =
            kStatChipsIn(screen->findChild<KStatChips *>("stock-counters"));
        // Without a scope this counter reads 130, where heroCountersAndBrowserLink finds 60 on a
        // scoped page.
        QCOMPARE(kStatOf(stats.at(0)).value, QStringLiteral("130"));
        QVERIFY(screen->findChild<QWidget *>("stock-search-panel")->isVisible());
        QVERIFY(screen->findChild<QWidget *>("stock-pick-type")->isVisible());
        // isHidden() looks at the widget's own flag, so the list part itself must have been
        // hidden. The isVisible() checks above also need every parent to be shown.
        QVERIFY(screen->findChild<QWidget *>("stock-list-part")->isHidden());
    }

    void typeChipsChooseAndReturn()
    {
        start();
        // Sends the requested type back as the current one, so the screen sees its choice
        // confirmed by the answer.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &r) {
            const QString type = r.queryValue("stock_type");
            return KScript::json(
                200, kStockPage(1, 1, 3, 100, "{\"stock_type\":\"" + type.toUtf8() + "\"}"));
        });
        StockScreen *screen = m_env->open();
        auto *types = screen->findChild<QWidget *>("stock-types");
        QCOMPARE(chipNames(types), (QStringList{"stock-type-utensils", "stock-type-raw_material"}));
        KChipButton *utensils = chip(types, "stock-type-utensils");
        QCOMPARE(kStatOf(utensils).label, QStringLiteral("Utensílios  12"));
        QVERIFY(!kStatOf(utensils).icon.isNull());
        QVERIFY(!kStatOf(utensils).selected);

        // Picks a filter first, so that the choice of a type can be seen to set it back: request 3
        // carries filter=all again.
        stockClick(chip(screen, "stock-filter-low"));
        QCOMPARE(waitRequest(2), QByteArray("filter=low&page=1&sort=updated_at&direction=desc"));
        // The chip is marked before the next click, so the two changes are not mixed into one.
        QVERIFY(kWaitFor([&] { return kStatOf(chip(screen, "stock-filter-low")).selected; }));
        stockClick(chip(types, "stock-type-utensils"));
        QCOMPARE(
            waitRequest(3),
            QByteArray("stock_type=utensils&filter=all&page=1&sort=updated_at&direction=desc"));
        // Once a type is chosen, its chip is the one that remains. It is looked up by name again
        // instead of through the earlier pointer, as the set of chips has changed.
        QVERIFY(kWaitFor([&] { return chipNames(types) == QStringList{"stock-type-utensils"}; }));
        QVERIFY(kStatOf(chip(types, "stock-type-utensils")).selected);
        // A second click on the chosen type gives it up: the query has no stock_type any more.
        stockClick(chip(types, "stock-type-utensils"));
        QCOMPARE(waitRequest(4), QByteArray("filter=all&page=1&sort=updated_at&direction=desc"));
    }

    void lockedAndEmbedded()
    {
        start();
        servePages(*m_env->server, 1);
        StockScreen *locked = m_env->open(QStringLiteral("utensils"), true);
        QVERIFY(locked->findChild<QWidget *>("stock-types")->isHidden());
        // The type chips are not merely hidden with their row; a locked screen has none at all.
        QVERIFY(locked->findChildren<KChipButton *>(QRegularExpression("^stock-type-")).isEmpty());
        QVERIFY(locked->findChild<QWidget *>("stock-app-bar"));
        StockScreen *embedded = m_env->open(QString(), false, true);
        // An embedded screen has no app bar of its own but still lets the user choose a type.
        QVERIFY(!embedded->findChild<QWidget *>("stock-app-bar"));
        QVERIFY(embedded->findChild<QWidget *>("stock-types")->isVisible());
    }

    void filterCountersTableAndSort()
    {
        // 900 is the narrowest width that shows the table; the end of the test goes one pixel
        // below it.
        start(QSize(900, 860));
        servePages(*m_env->server, 3);
        StockScreen *screen = m_env->open();
        QCOMPARE(kStatOf(chip(screen, "stock-filter-all")).value, QStringLiteral("60"));
        QCOMPARE(kStatOf(chip(screen, "stock-filter-low")).value, QStringLiteral("7"));
        QCOMPARE(kStatOf(chip(screen, "stock-filter-out")).value, QStringLiteral("0"));
        QVERIFY(!kStatOf(chip(screen, "stock-filter-all")).color);
        QCOMPARE(*kStatOf(chip(screen, "stock-filter-out")).color, QColor("#DC2626"));

        QVERIFY(screen->showsTable());
        QHeaderView *head = screen->table()->horizontalHeader();
        // The requests already sort by updated_at, yet no heading is marked until one is clicked.
        QVERIFY(!head->isSortIndicatorShown());
        QCOMPARE(head->model()->headerData(KStockTableModel::Balance, Qt::Horizontal).toString(),
                 QStringLiteral("Saldo"));
        const auto clickHeading = [&](int section) {
            // The middle of the section in viewport coordinates, which stays right when the header
            // is scrolled sideways.
            const int x = head->sectionViewportPosition(section) + head->sectionSize(section) / 2;
            QTest::mouseClick(head->viewport(), Qt::LeftButton, {}, QPoint(x, head->height() / 2));
        };
        clickHeading(KStockTableModel::Balance);
        // The first click on a heading sorts upwards and starts again at page 1; the second one
        // below turns the direction round.
        QCOMPARE(waitRequest(2), QByteArray("filter=all&page=1&sort=balance&direction=asc"));
        QVERIFY(head->isSortIndicatorShown());
        QCOMPARE(head->sortIndicatorSection(), int(KStockTableModel::Balance));
        QCOMPARE(head->sortIndicatorOrder(), Qt::AscendingOrder);
        // The answer to the first click has to be in before the second, so that each sort is seen
        // as its own request.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        clickHeading(KStockTableModel::Balance);
        QCOMPARE(waitRequest(3), QByteArray("filter=all&page=1&sort=balance&direction=desc"));
        QCOMPARE(head->sortIndicatorOrder(), Qt::DescendingOrder);

        // A cell opens its item.
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        // Row 1 is the second item of page 1, which has id 100 + 1 = 101.
        const QModelIndex cell = screen->table()->model()->index(1, KStockTableModel::Balance);
        QTest::mouseClick(screen->table()->viewport(), Qt::LeftButton, {},
                          screen->table()->visualRect(cell).center());
        QVERIFY(kWaitFor([&] { return m_env->top() != screen; }));
        QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "id")), qint64(101));
        m_env->navigator->pop();

        m_env->window->resize(899, 860);
        // The navigator is resized along with the window, so the screen gets the width that brings
        // back the cards.
        m_env->navigator->resize(899, 860);
        QVERIFY(kWaitFor([&] { return screen->rows()->isVisible(); }));
        QVERIFY(!screen->showsTable());
    }

    void aRowWithoutAnIdOpensNothing()
    {
        start(QSize(900, 860));
        // The first item has no id, the second one a zero.
        QByteArray page = kStockPage(1, 1, 3, 1);
        // The helper gives the ids 1, 2 and 3; the third stays valid and serves as the
        // counter-check at the end.
        page.replace("\"id\":1,", "");
        page.replace("\"id\":2,", "\"id\":0,");
        // If the helper wrote its JSON differently, the replacement would silently do nothing and
        // row 0 would keep its id.
        QVERIFY(!page.contains("\"id\":1,"));
        serve(*m_env->server,
              [page](const KLocalHttpRequest &) { return KScript::json(200, page); });
        StockScreen *screen = m_env->open();
        QVERIFY(kWaitFor(
            [&] { return !screen->loadCycle().isLoading() && screen->items().size() == 3; }));
        QVERIFY(screen->showsTable());
        const auto clickRow = [&](int row) {
            const QModelIndex cell =
                screen->table()->model()->index(row, KStockTableModel::Balance);
            QTest::mouseClick(screen->table()->viewport(), Qt::LeftButton, {},
                              screen->table()->visualRect(cell).center());
            // There is nothing to wait for when a click rightly does nothing, so pending events
            // are handled here to let a wrongly opened screen appear before the check.
            kDrainEvents();
        };
        clickRow(0);
        clickRow(1);
        QCOMPARE(m_env->top(), screen);
        QVERIFY(m_env->made.isEmpty() || m_env->made.last().className != u"StockItemScreen");
        // The cards of a narrow window: no chevron, no item.
        const KRecordRowData row = kStockRecordRow(screen->items().first(), {});
        QVERIFY(!row.tappable);
        // The same kind of click opens item 3, which shows that the clicks above did reach their
        // rows.
        clickRow(2);
        QVERIFY(kWaitFor([&] { return m_env->top() != screen; }));
        QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "id")), qint64(3));
    }

    void recordRowChips()
    {
        start();
        const kjson::Value labels = *kjson::parse("{\"qty\":\"Qtd\",\"incoming\":\"Entrada\"}");
        // Measurements and dimensions are equal on purpose: the subtitle must show 20 mm once.
        // Numbers come both as JSON numbers and as strings, and both have to end up in the chips.
        const kjson::Object item =
            kjson::parse(
                "{\"id\":7,\"name\":\"Barra\",\"measurements\":\"20 mm\",\"dimensions\":\"20 mm\","
                "\"model\":\"X\",\"code\":\"EST-7\",\"qty\":12,\"min\":\"5\",\"level_label\":"
                "\"Baixo\","
                "\"level_color\":\"#D97706\",\"incoming\":\"3\",\"location\":\"Galpão A\","
                "\"photo\":\"/uploads/stock/a.png\"}")
                ->as_object();
        const StockLabels texts = StockLabels::fromJson(&labels);
        const KRecordRowData row = kStockRecordRow(StockListItem::fromJson(item), texts);
        QCOMPARE(row.key, QStringLiteral("7"));
        QCOMPARE(row.subtitle, QStringLiteral("20 mm · X · EST-7"));
        QCOMPARE(row.chips.size(), 4);
        // Label, quantity and minimum in one chip: Qtd, 12 and 5.
        QCOMPARE(row.chips.at(0).label, QStringLiteral("Qtd 12 / 5"));
        QCOMPARE(*row.chips.at(0).color, QColor("#D97706"));
        QCOMPARE(row.chips.at(1).label, QStringLiteral("Baixo"));
        QCOMPARE(row.chips.at(2).label, QStringLiteral("Entrada 3"));
        QCOMPARE(*row.chips.at(2).color, KStockLook::kViolet);
        QCOMPARE(row.chips.at(3).label, QStringLiteral("Galpão A"));
        QCOMPARE(*row.stripe, QColor("#D97706"));
        QCOMPARE(row.leadingSide, 48);
        QCOMPARE(row.leadingImage, QStringLiteral("/uploads/stock/a.png"));

        // An item with next to nothing: only the quantity chip is left, a level colour that is no
        // valid colour gives way to the default stripe, and a missing id makes the key 0.
        const KRecordRowData plain = kStockRecordRow(
            StockListItem::fromJson(
                kjson::parse("{\"qty\":\"0\",\"level_color\":\"verde\"}")->as_object()),
            texts);
        QCOMPARE(plain.chips.size(), 1);
        QCOMPARE(*plain.stripe, QColor("#475569"));
        QCOMPARE(plain.key, QStringLiteral("0"));
    }

    void createButton()
    {
        start();
        const QByteArray base = "https://acme.brisel.test/modules/cadastros/material_stock/";
        QByteArray answer;
        // The answer is captured by reference, so a new value assigned to it changes what the
        // server sends from the next request on. It must therefore outlive the requests of this
        // test.
        m_env->server->on("GET", kPath, [&answer](const KLocalHttpRequest &r) {
            return KScript::json(200, kStockPage(pageOf(r), 1, 3, 100, answer));
        });
        const auto webTarget = [&](const char *type) {
            return "{\"can_create\":true,\"stock_type\":\"" + QByteArray(type) +
                   "\",\"create_target\":{\"route\":\"web\",\"args\":{\"url\":\"" + base +
                   "create.php?stock_type=" + type + "\"}}}";
        };

        // "web" target: the browser gets the form's address; nothing else happens.
        answer = webTarget("utensils");
        StockScreen *screen = m_env->open("utensils");
        QWidget *create = screen->findChild<QWidget *>("stock-create");
        QVERIFY(create->isVisible());
        stockClick(create);
        // The form's address goes out through the https handler, while the empty list of made
        // screens shows that no screen opened inside the app.
        QVERIFY(kWaitFor([&] { return !m_opened.isEmpty(); }));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(base + "create.php?stock_type=utensils")});
        QVERIFY(m_env->made.isEmpty());

        // The field material is always the form, whatever the target says.
        answer = webTarget("rudazo_boxes");
        screen = m_env->open("rudazo_boxes");
        stockClick(screen->findChild<QWidget *>("stock-create"));
        QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("StockCreateScreen"));
        QCOMPARE(kjson::str(m_env->made.last().values, "stockType"),
                 QStringLiteral("rudazo_boxes"));
        // The address from the target is not lost: the form receives it as browserUrl.
        QCOMPARE(kjson::str(m_env->made.last().values, "browserUrl"),
                 QString::fromUtf8(base + "create.php?stock_type=rudazo_boxes"));
        m_env->navigator->pop(); // nothing came back: nothing happens
        // An action that must not happen gives no signal, so the test lets everything settle
        // before it counts the screens.
        QVERIFY(kSettle());
        QCOMPARE(m_env->made.size(), 1);

        // One way of closing the form: result is what it hands back through pop(), opens says
        // whether an item screen follows.
        struct Case {
            QVariant result;
            bool reloads;
            bool opens;
        };
        // This target names no route, and the form opens all the same, with the url passed on as
        // it is.
        answer = "{\"can_create\":true,\"stock_type\":\"raw_material\",\"create_target\":{\"args\":"
                 "{\"url\":\"u\"}}}";
        screen = m_env->open("raw_material");
        // 17 stands for the id of a created item: the list reloads and then opens it. With 0 the
        // list reloads but has no item to open.
        for (const Case &c : {Case{17, true, true}, Case{0, true, false}}) {
            // Cleared for each case, so the form is screen 1 and an opened item is screen 2.
            m_env->made.clear();
            stockClick(screen->findChild<QWidget *>("stock-create"));
            QVERIFY(kWaitFor([&] { return m_env->made.size() == 1; }));
            QCOMPARE(m_env->made.last().className, QStringLiteral("StockCreateScreen"));
            QCOMPARE(kjson::str(m_env->made.last().values, "browserUrl"), QStringLiteral("u"));
            const qsizetype before = requestCount();
            m_env->navigator->pop(c.result);
            QVERIFY(kWaitFor([&] { return requestCount() == before + 1; }));
            if (c.opens) {
                QVERIFY(kWaitFor([&] { return m_env->made.size() == 2; }));
                QCOMPARE(m_env->made.last().className, QStringLiteral("StockItemScreen"));
                QCOMPARE(kjson::integer(kjson::at(m_env->made.last().values, "id")), qint64(17));
                m_env->navigator->pop();
                // Coming back from the item reloads once more: one request after the form and one
                // after the item.
                QVERIFY(kWaitFor([&] { return requestCount() == before + 2; }));
            }
            // The next case clicks the same button, so the list must be on top again and done with
            // loading.
            QVERIFY(kWaitFor(
                [&] { return m_env->top() == screen && !screen->loadCycle().isLoading(); }));
            QCOMPARE(m_env->made.size(), c.opens ? 2 : 1);
        }

        // No button without the right, or for another stock type than the one shown.
        answer = "{\"can_create\":false,\"stock_type\":\"raw_material\"}";
        QVERIFY(m_env->open("raw_material")->findChild<QWidget *>("stock-create")->isHidden());
        answer = "{\"can_create\":true,\"stock_type\":\"utensils\"}";
        // The right is there, but the answer speaks of utensils while the screen was opened for
        // raw_material.
        QVERIFY(m_env->open("raw_material")->findChild<QWidget *>("stock-create")->isHidden());
    }

    void thumbnails()
    {
        start();
        m_env->server->on("GET", "/api/mobile/brisel/v1/media.php",
                          KScript::json(404, "{\"error\":\"not_found\"}"));
        m_env->server->on("GET", "/p.png", KScript::raw(200, "image/png", kPng(Qt::red)));
        QWidget *page = m_env->navigator->pageAt(0);

        // Without a path there is no image to load, so the placeholder itself is returned, in the
        // same 48 × 48 size as a thumbnail.
        std::unique_ptr<QWidget> empty(kStockThumb(QString(), page));
        QVERIFY(qobject_cast<KStockThumbPlaceholder *>(empty.get()));
        QCOMPARE(empty->sizeHint(), QSize(48, 48));

        // A path without a host is fetched through the media endpoint, here answered with 404. The
        // full address below is fetched directly and reaches the loopback server as /p.png.
        auto *missing = qobject_cast<KImage *>(kStockThumb("/uploads/stock/missing.jpg", page));
        auto *foreign = qobject_cast<KImage *>(kStockThumb("https://photos.example/p.png", page));
        QVERIFY(missing && foreign);
        missing->show();
        foreign->show();
        // Waits for both outcomes at once, as the two loads may finish in any order.
        QVERIFY(kWaitFor([&] {
            return missing->state() == KImage::State::Failed &&
                   foreign->state() == KImage::State::Shown;
        }));
        QCOMPARE(missing->size(), QSize(48, 48));
        // A failed image has two placeholders inside it, and just one may be visible, or they
        // would be painted over each other.
        QVERIFY(missing->findChildren<KStockThumbPlaceholder *>().size() == 2);
        int visiblePlaceholders = 0;
        for (auto *p : missing->findChildren<KStockThumbPlaceholder *>())
            visiblePlaceholders += p->isVisible() ? 1 : 0;
        QCOMPARE(visiblePlaceholders, 1);

        const auto media = m_env->server->lastTo("/api/mobile/brisel/v1/media.php");
        QVERIFY(media);
        QCOMPARE(media->header("Authorization"), QByteArray("Bearer T"));
        const auto photo = m_env->server->lastTo("/p.png");
        QVERIFY(photo);
        // The token belongs to the app's own server: the media request carries it, the one to
        // another host must not.
        QVERIFY(!photo->hasHeader("Authorization"));
        delete missing;
        delete foreign;
    }
};

// The class uses Q_OBJECT inside a .cpp file, so the code moc generates for it has to be included
// below, after the class definition.
QTEST_MAIN(TstStockList)
#include "tst_stock_list.moc"
