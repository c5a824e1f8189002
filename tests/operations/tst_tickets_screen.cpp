/*
 * Runs the ticket list screen against a local HTTP server and checks both the query strings it
 * sends and the rows, chips and cards it builds from the answers. A screen test scripts the answer
 * for kPath first, since opening the screen sends a request at once, then opens it and acts on its
 * widgets. The size of queries() tells how many loads have begun, so tests wait for it to grow
 * before they compare the newest query. Some tests need no server and check how JSON fields turn
 * into texts, colours and ids.
 */
#include "screen_test_env.h"

#include "manual_clock.h"
#include "screens/operations/operations.h"
#include "screens/operations/ops_widgets.h"
#include "screens/operations/tickets_list.h"
#include "screens/operations/tickets_screen.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/info.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"

#include <QCheckBox>
#include <QTest>

namespace {

using Held = QList<std::shared_ptr<KLocalHttpExchange>>;

// Both the scripted answers and the request counts go by this path, so requests to other paths do
// not disturb the counts.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/cases_page.php");

QByteArray item(int id, const QByteArray &extra = {})
{
    // The id runs through the number and the title too: item(7) gives "C-7" and "Case 7".
    return "{\"id\":" + QByteArray::number(id) + ",\"case_no\":\"C-" + QByteArray::number(id) +
           "\",\"title\":\"Case " + QByteArray::number(id) + "\",\"state_label\":\"Open\"" + extra +
           "}";
}

// A page of `count` items from `first`, page `page` of `pages`.
QByteArray page(int first, int count, int page = 1, int pages = 1, const QByteArray &extra = {})
{
    QByteArray items;
    // The comma goes before each item but the first, and a count of 0 leaves an empty array, which
    // anEmptyListSaysSo relies on.
    for (int i = 0; i < count; ++i)
        items += (i ? "," : "") + item(first + i);
    // The total is pages * count, so 3 pages of 3 items report 9. `extra` is pasted in as raw JSON
    // between two fields and must therefore begin with a comma. The second flow entry carries a
    // colour that cannot be parsed, for the fallback check in flowChipsToggleTheStateFilter.
    return "{\"title\":\"Tickets\",\"total\":" + QByteArray::number(pages * count) +
           ",\"page\":" + QByteArray::number(page) +
           ",\"total_pages\":" + QByteArray::number(pages) +
           ",\"labels\":{\"search\":\"Find\",\"internal\":\"Internal\",\"empty\":\"Nothing\"},"
           "\"sections\":[{\"value\":\"all\",\"label\":\"All\"},{\"value\":\"mfg\",\"label\":"
           "\"Mfg\"}],\"all_label\":\"All\",\"flow_total\":9,\"flow\":[{\"key\":\"late\","
           "\"label\":\"Late\",\"count\":2,\"color\":\"#e11d48\",\"icon\":\"fa-solid fa-bolt\"},"
           "{\"key\":\"odd\",\"label\":\"Odd\",\"count\":1,\"color\":\"nonsense\"}]" +
           extra + ",\"items\":[" + items + "]}";
}

} // namespace

class TstTicketsScreen : public QObject {
    Q_OBJECT
private:
    // Built anew for each test, so the request log starts empty and counts such as "the second
    // query" hold.
    std::unique_ptr<KScreenTestEnv> m_env;

    // Pushes a screen and returns once its first load has ended, in a page or in the failure pane,
    // so tests of both outcomes can use it. The answer for kPath must be scripted before the call.
    TicketsScreen *open(const QString &fstate = "all", kjson::Object initial = {})
    {
        auto *screen = new TicketsScreen(fstate, std::move(initial));
        m_env->navigator->push(screen);
        kWaitFor([screen] { return screen->page().has_value() || screen->showsFailure(); });
        return screen;
    }
    [[nodiscard]] QStringList queries() const
    {
        // The list keeps the order of the requests: first() is the opening load and last() the
        // newest one. Tests compare whole strings, so the order of the parameters counts as well.
        QStringList out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPath))
            out << KScreenTestEnv::ownQuery(request);
        return out;
    }

private Q_SLOTS:
    // At 1000 pixels the window starts above the 900 at which the list turns from table to cards.
    void init() { m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 860)); }
    void cleanup() { m_env.reset(); }

    // Each row pairs the route's arguments with the exact query of the first load. Missing
    // arguments show up as defaults: scope=case, fstate=all, section=all and page=1.
    void theRouteSendsTheInitialValues_data()
    {
        QTest::addColumn<QByteArray>("args");
        QTest::addColumn<QString>("query");
        // The case number is sent together with scope=product. The next row gives the same number
        // without a scope, and there it is left out.
        QTest::newRow("product") << QByteArray("{\"scope\":\"product\",\"case\":17}")
                                 << "scope=product&case=17&fstate=all&section=all&page=1";
        QTest::newRow("case only")
            << QByteArray("{\"case\":17}") << "scope=case&fstate=all&section=all&page=1";
        // A numeric 1 does not switch qa_rows on, while the text "1" in the next row does.
        QTest::newRow("qa rows number")
            << QByteArray("{\"qa_rows\":1}") << "scope=case&fstate=all&section=all&page=1";
        // The search text arrives trimmed, " ab " as q=ab, and the given fstate and section
        // replace the defaults.
        QTest::newRow("qa rows text")
            << QByteArray("{\"qa_rows\":\"1\",\"status\":\"open\",\"show_internal\":\"1\","
                          "\"q\":\" ab \",\"fstate\":\"late\",\"section\":\"mfg\"}")
            << "scope=case&status=open&qa_rows=1&fstate=late&section=mfg&show_internal=1&q=ab&"
               "page=1";
    }
    void theRouteSendsTheInitialValues()
    {
        QFETCH(QByteArray, args);
        QFETCH(QString, query);
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 2)));
        KOpenParams params;
        params.args = kjson::parse(args)->as_object();
        // The task is held but not awaited. The test goes by the first request instead.
        QCoro::Task<QVariant> opening = KNav::instance().open(QStringLiteral("tickets"), params);
        QVERIFY(kWaitFor([&] { return queries().size() == 1; }));
        QCOMPARE(queries().first(), query);
        QVERIFY(qobject_cast<TicketsScreen *>(KScreen::within(m_env->top())));
    }

    void pullingTheListReloadsIt()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 2)));
        TicketsScreen *screen = open();
        QVERIFY(kWaitFor([&] { return queries().size() == 1; }));
        // Lets the opening load come to rest, so that the second query can come from the pull
        // alone.
        QVERIFY(kSettle());
        auto *pull = screen->findChild<KPullRefresh *>();
        QVERIFY(pull && pull->area());
        pull->trigger();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        // Equal queries show that a pull keeps the filters and asks for page 1 again.
        QCOMPARE(queries().at(1), queries().at(0));
    }

    void theInitialStateFilter()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 2)));
        open("late");
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=late&section=all&page=1"));
        // An fstate among the initial values wins over the constructor's argument: "late" is
        // passed, "odd" is sent.
        kjson::Object initial;
        initial["fstate"] = "odd";
        open("late", initial);
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=odd&section=all&page=1"));
    }

    void theHeaderChip()
    {
        // An empty answer reads as no tickets on page 1 of 1, so the chip does not show a page 0.
        QCOMPARE(
            TicketsScreen::positionText(area::operations::TicketsPage::fromJson(kjson::Object())),
            QStringLiteral("0 · 1/1"));
        QCOMPARE(TicketsScreen::positionText(area::operations::TicketsPage::fromJson(
                     kjson::parse("{\"total\":124,\"page\":2,\"total_pages\":7}")->as_object())),
                 QStringLiteral("124 · 2/7"));
        // Tone names are keys, not colour names: "green" yields #1e5dc8. The values are pinned as
        // they are.
        QCOMPARE(TicketsScreen::toneColor("violet").name(), QStringLiteral("#a855f7"));
        QCOMPARE(TicketsScreen::toneColor("green").name(), QStringLiteral("#1e5dc8"));
        QCOMPARE(TicketsScreen::kpiIcon("nope"), QStringLiteral("circle"));
        // Icon names are plain strings that the compiler cannot check, so each is looked up here.
        // "nope" covers the fallback icon as well, and the second argument names the key that
        // failed.
        for (const char *key : {"total", "active", "month", "overdue", "nope"})
            QVERIFY2(KIcons::has(TicketsScreen::kpiIcon(key)), key);
        for (const char *icon : {"content_paste", "local_offer", "qr_code_2", "business",
                                 "person_pin", "inventory_2", "calendar_today", "send"})
            QVERIFY2(KIcons::has(QString::fromLatin1(icon)), icon);
    }

    void typingLoadsOnceAfterAPause()
    {
        // Time moves by advance() here, so the pause can be checked to the millisecond without
        // waiting: nothing at 499, one load at 500.
        KManualClock clock;
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 2)));
        TicketsScreen *screen = open();
        auto *search = screen->findChild<KSearchField *>("tks-search");
        QTest::keyClicks(search, "ab");
        clock.advance(std::chrono::milliseconds(499));
        // Runs whatever is queued, so that a load begun too early would show in the count below.
        kDrainEvents();
        QCOMPARE(queries().size(), 1);
        clock.advance(std::chrono::milliseconds(1));
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        // Two key strokes led to one load, which carries the full text.
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=all&section=all&q=ab&page=1"));
        // Clearing the field counts as typing too and waits for the same pause. The query then has
        // no q at all, rather than an empty one.
        search->selectAll();
        QTest::keyClick(search, Qt::Key_Backspace);
        clock.advance(std::chrono::milliseconds(500));
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=all&section=all&page=1"));
    }

    void flowChipsToggleTheStateFilter()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 2)));
        TicketsScreen *screen = open();
        auto *late = screen->findChild<OpsFlowChip *>("tks-flow-late");
        QVERIFY(late);
        // A colour that parses is taken from the answer. "nonsense" does not parse, so the other
        // chip gets #475569.
        QCOMPARE(late->color().name(), QStringLiteral("#e11d48"));
        QCOMPARE(screen->findChild<OpsFlowChip *>("tks-flow-odd")->color().name(),
                 QStringLiteral("#475569"));
        // The "all" chip is not among the flow entries. Its count comes from flow_total, 9, and
        // not from the sum of the entries, 2 + 1 = 3.
        QCOMPARE(screen->findChild<OpsFlowChip *>("tks-flow-all")->count(), 9);
        QVERIFY(screen->findChild<OpsFlowChip *>("tks-flow-all")->selected());
        QTest::mouseClick(late, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=late&section=all&page=1"));
        // The chip is looked up by name on each try and not through `late`, since a new answer may
        // replace the chips and leave the old pointer dangling.
        QVERIFY(kWaitFor([&] {
            auto *chip = screen->findChild<OpsFlowChip *>("tks-flow-late");
            return chip && chip->selected();
        }));
        // The chosen chip again clears the filter; the chosen "all" reloads "all".
        screen->tapFlow("late");
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=all&section=all&page=1"));
        screen->tapFlow("all");
        // The query is the same as the one before, so the count alone shows that a reload took
        // place.
        QVERIFY(kWaitFor([&] { return queries().size() == 4; }));
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=all&section=all&page=1"));
    }

    void sectionsAndTheInternalBoxReload()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 2)));
        TicketsScreen *screen = open();
        auto *sections = screen->findChild<KSegmented *>("tks-sections");
        QVERIFY(sections);
        // The signal is emitted by hand: what is tested is the screen's answer to a new section,
        // not the control's own mouse handling.
        emit sections->changed("mfg");
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        QCOMPARE(queries().last(), QStringLiteral("scope=case&fstate=all&section=mfg&page=1"));
        auto *box = screen->findChild<QCheckBox *>("tks-internal");
        QCOMPARE(box->text(), QStringLiteral("Internal"));
        // The box has to change its state for this to have an effect, since QCheckBox emits
        // nothing when it is set to the value it already has.
        box->setChecked(true);
        QVERIFY(kWaitFor([&] { return queries().size() == 3; }));
        // The section chosen before is still in the query, so the filters add up.
        QCOMPARE(queries().last(),
                 QStringLiteral("scope=case&fstate=all&section=mfg&show_internal=1&page=1"));
    }

    void loadMoreAppendsTheNextPage()
    {
        // Page n starts at id n * 10, so the three pages hold 10 to 12, 20 to 22 and 30 to 32, and
        // an id tells its page.
        m_env->server->on("GET", kPath, [](const KLocalHttpRequest &request) {
            const int n = request.queryValue("page").toInt();
            return KScript::json(200, page(n * 10, 3, n, 3));
        });
        TicketsScreen *screen = open();
        QCOMPARE(screen->list()->count(), 3);
        auto *more = screen->findChild<KOutlineButton *>("tks-more");
        QVERIFY(more);
        QTest::mouseClick(more, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen->list()->count() == 6; }));
        QVERIFY(queries().last().endsWith("page=2"));
        // Index 3 is the first row after the opening three, so 20 shows that page 2 was added
        // behind page 1.
        QCOMPARE(screen->list()->item(3).id, 20);
        screen->loadMore();
        QVERIFY(kWaitFor([&] { return screen->list()->count() == 9; }));
        // Gives queued work, such as a deferred deletion, time to finish before the button is
        // looked for.
        kDrainEvents();
        // Page 3 of 3: no button.
        QVERIFY(!screen->findChild<KOutlineButton *>("tks-more"));
    }

    void aFilterChangeDropsAHeldNextPage()
    {
        // Keeping the exchange here leaves its request unanswered until the test responds to it.
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            const KLocalHttpRequest &request = exchange->request();
            // Just page 2 is held. First pages are answered at once, with ids from 500 for "mfg"
            // and from 1 otherwise, so a row shows which filter it belongs to.
            if (request.queryValue("page") == u"2") {
                held.append(exchange);
                return;
            }
            const bool mfg = request.queryValue("section") == u"mfg";
            exchange->respondJson(200, page(mfg ? 500 : 1, 2, 1, 3));
        });
        TicketsScreen *screen = open();
        screen->loadMore();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(screen->isLoadingMore());
        screen->chooseSection("mfg");
        // The row count is 2 before the change as well, so the id 500 is what proves that the new
        // filter's rows have come.
        QVERIFY(kWaitFor(
            [&] { return screen->list()->count() == 2 && screen->list()->item(0).id == 500; }));
        // Made before the held answer is released, so that this answer is the one it counts.
        KAnswerCounter answers(kPath);
        held.first()->respondJson(200, page(20, 2, 2, 3));
        QVERIFY(kWaitFor([&] { return answers.count() == 1; }));
        // The answer has been sent, but the screen must also have had its chance to handle it.
        // Without this the checks could pass too early.
        kDrainEvents();
        QCOMPARE(screen->list()->count(), 2);
        QCOMPARE(screen->list()->item(1).id, 501);
        // The dropped page must also end the loading state it had started.
        QVERIFY(!screen->isLoadingMore());
    }

    void loadMoreWaitsForARunningFilterReload()
    {
        Held held;
        m_env->server->onRaw("GET", kPath, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            const KLocalHttpRequest &request = exchange->request();
            const bool mfg = request.queryValue("section") == u"mfg";
            const int n = request.queryValue("page").toInt();
            // The reload for "mfg" hangs here while other requests are answered, which keeps the
            // screen between two filters.
            if (mfg && n == 1) {
                held.append(exchange);
                return;
            }
            // Pages lie 10 ids apart: page 2 of "mfg" starts at 500 + (2 - 1) * 10 = 510.
            exchange->respondJson(200, page((mfg ? 500 : 1) + (n - 1) * 10, 2, n, 3));
        });
        TicketsScreen *screen = open();
        screen->chooseSection("mfg");
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The old filter's rows still show; their next page is not asked for.
        auto *more = screen->findChild<KOutlineButton *>("tks-more");
        QVERIFY(more);
        // The button and the direct call must both do nothing while the reload runs.
        QTest::mouseClick(more, Qt::LeftButton);
        screen->loadMore();
        // Settles with the one held request still open.
        QVERIFY(kSettleHolding(1));
        // The opening load and the held reload make two. A third would be the next page of the old
        // filter.
        QCOMPARE(queries().size(), 2);
        QVERIFY(!screen->isLoadingMore());
        held.first()->respondJson(200, page(500, 2, 1, 3));
        QVERIFY(kWaitFor([&] { return screen->list()->item(0).id == 500; }));
        kDrainEvents();
        QCOMPARE(screen->list()->count(), 2);
        // With the reload answered, loading more works again and goes on from page 1 of the new
        // filter.
        screen->loadMore();
        QVERIFY(kWaitFor([&] { return screen->list()->count() == 4; }));
        QCOMPARE(screen->list()->item(2).id, 510);
        QVERIFY(queries().last().contains(QStringLiteral("section=mfg")));
        QVERIFY(queries().last().endsWith(QStringLiteral("page=2")));
    }

    void aFailedReloadKeepsTheList()
    {
        // The two answers are used in turn: the opening load gets the page, the reload gets the
        // 500.
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 2)));
        m_env->server->on("GET", kPath, KScript::json(500, "{\"message\":\"boom\"}"));
        TicketsScreen *screen = open();
        screen->reload();
        QVERIFY(kWaitFor([&] { return queries().size() == 2; }));
        kDrainEvents();
        // A failed reload is silent: neither the pane nor a message appears, and the two rows
        // stay.
        QVERIFY(!screen->showsFailure());
        QCOMPARE(m_env->snack(), QString());
        QCOMPARE(screen->list()->count(), 2);
    }

    void aFailedFirstLoadShowsThePane()
    {
        m_env->server->on("GET", kPath, KScript::json(500, "{\"message\":\"boom\"}"));
        TicketsScreen *screen = open();
        QVERIFY(screen->showsFailure());
    }

    void theWidthChoosesTableOrCards()
    {
        // The second figure has no value, yet its card must exist too, since the positions of both
        // are compared below.
        m_env->server->on(
            "GET", kPath,
            KScript::json(200,
                          page(1, 2, 1, 1,
                               ",\"kpis\":[{\"key\":\"total\",\"tone\":\"indigo\",\"value\":5},"
                               "{\"key\":\"overdue\",\"tone\":\"red\"}]")));
        TicketsScreen *screen = open();
        // The layout follows the screen's own width, so window and navigator are both resized and
        // the test waits for the screen to take the size over.
        m_env->window->resize(900, 860);
        m_env->navigator->resize(900, 860);
        QVERIFY(kWaitFor([&] { return screen->width() == 900; }));
        kDrainEvents();
        // The limit is inclusive: 900 is wide, 899 is not.
        QVERIFY(screen->list()->isWide());
        auto *kpis = screen->findChild<QWidget *>("tks-kpis");
        auto *a = kpis->findChild<QWidget *>("tks-kpi-total");
        auto *b = kpis->findChild<QWidget *>("tks-kpi-overdue");
        // On a wide screen the two figures share a row. Below the limit they stand one above the
        // other.
        QVERIFY(kWaitFor([&] { return a->y() == b->y() && a->x() < b->x(); }));
        m_env->window->resize(899, 860);
        m_env->navigator->resize(899, 860);
        QVERIFY(kWaitFor([&] { return screen->width() == 899; }));
        kDrainEvents();
        QVERIFY(!screen->list()->isWide());
        // Looked up again, as the new layout may have replaced the cards.
        kpis = screen->findChild<QWidget *>("tks-kpis");
        a = kpis->findChild<QWidget *>("tks-kpi-total");
        b = kpis->findChild<QWidget *>("tks-kpi-overdue");
        QVERIFY(kWaitFor([&] { return a->y() < b->y(); }));
    }

    void itemsReadTheirFields()
    {
        // The client's number and name are joined with a space, and a colour that cannot be parsed
        // falls back to #475569.
        const TicketListItem withNo = TicketListItem::of(area::operations::TicketsItem::fromJson(
            kjson::parse("{\"id\":5,\"client_no\":\"C-7\",\"client\":\"Acme\",\"overdue\":true,"
                         "\"state_color\":\"bogus\"}")
                ->as_object()));
        QCOMPARE(withNo.client, QStringLiteral("C-7 Acme"));
        QVERIFY(withNo.overdue);
        QCOMPARE(withNo.stateColor.name(), QStringLiteral("#475569"));
        // Without a number the name stands alone, with no leading space. An id given as text is
        // not converted and reads as 0.
        const TicketListItem plain = TicketListItem::of(area::operations::TicketsItem::fromJson(
            kjson::parse("{\"id\":\"9\",\"client\":\"Acme\"}")->as_object()));
        QCOMPARE(plain.client, QStringLiteral("Acme"));
        QCOMPARE(plain.id, 0);
    }

    void aTicketOpensItsDetail()
    {
        // Recording has to be on before the click, as the opened screen is checked through its
        // recorded class name and values.
        m_env->recordScreens();
        m_env->server->on("GET", kPath, KScript::json(200, page(7, 2)));
        TicketsScreen *screen = open();
        TicketsListView *list = screen->list();
        // The list needs its size first, or the rectangle of a row would mean nothing.
        QVERIFY(kWaitFor([&] { return list->isVisible() && list->height() > 0; }));
        // Index 1 is the second row. The page starts at 7, so its ticket is 8.
        const QRect first = list->itemRect(1);
        QTest::mouseClick(list, Qt::LeftButton, {}, QPoint(first.right() - 20, first.center().y()));
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), 8);
    }

    void anEmptyListSaysSo()
    {
        m_env->server->on("GET", kPath, KScript::json(200, page(1, 0)));
        TicketsScreen *screen = open();
        // isVisibleTo() asks whether the widget is hidden within the screen, whether or not the
        // window itself is showing.
        QVERIFY(screen->findChild<KCard *>("tks-empty")->isVisibleTo(screen));
        QVERIFY(!screen->list()->isVisibleTo(screen));
    }

    void theTicketRowChips_data()
    {
        // Texts and colours run in parallel, one entry of each per chip. An empty list means that
        // no chip is made.
        QTest::addColumn<QByteArray>("ticket");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QStringList>("colours");
        QTest::newRow("today") << QByteArray(
                                      "{\"due_date\":\"2024-05-31\",\"due_state\":\"today\"}")
                               << QStringList{"Due today"} << QStringList{"#f59e0b"};
        // Chips come in the order stage, due date, responsible. The last one has no colour of its
        // own.
        QTest::newRow("overdue") << QByteArray(
                                        "{\"due_date\":\"2024-05-31\",\"due_state\":\"overdue\","
                                        "\"stage_label\":\"Cut\",\"responsible\":\"Ana\"}")
                                 << QStringList{"Cut", "Overdue · 2024-05-31", "· Ana"}
                                 << QStringList{"#6c757d", "#b91c1c", ""};
        // With no due_state the date is still shown, in the plain wording.
        QTest::newRow("other") << QByteArray("{\"due_date\":\"2024-05-31\"}")
                               << QStringList{"Due date 2024-05-31"} << QStringList{"#007bff"};
        // The date decides whether there is a due chip: a state without a date gives none.
        QTest::newRow("no date") << QByteArray("{\"due_state\":\"overdue\"}") << QStringList{}
                                 << QStringList{};
    }
    void theTicketRowChips()
    {
        QFETCH(QByteArray, ticket);
        QFETCH(QStringList, texts);
        QFETCH(QStringList, colours);
        QStringList gotTexts;
        QStringList gotColours;
        for (const TicketRow::Mark &chip : TicketRow::chips(
                 area::operations::TicketCard::fromJson(kjson::parse(ticket)->as_object()))) {
            gotTexts << chip.text;
            // Lowered so that the comparison does not depend on how the hex digits are written.
            gotColours << chip.css.toLower();
        }
        QCOMPARE(gotTexts, texts);
        QCOMPARE(gotColours, colours);
    }

    void aTicketRowOpensItsTicket_data()
    {
        QTest::addColumn<QByteArray>("ticket");
        QTest::addColumn<qint64>("id");
        QTest::newRow("number") << QByteArray("{\"id\":42,\"code\":\"T-42\"}") << qint64(42);
        // An id given as text opens the detail all the same, but with ticket 0.
        QTest::newRow("text") << QByteArray("{\"id\":\"42\"}") << qint64(0);
    }
    void aTicketRowOpensItsTicket()
    {
        QFETCH(QByteArray, ticket);
        QFETCH(qint64, id);
        m_env->recordScreens();
        // The row is built straight from JSON and placed without a ticket list around it, so it
        // must open the ticket by itself.
        auto *row = new TicketRow(kjson::parse(ticket)->as_object());
        m_env->place(row);
        QVERIFY(kWaitFor([&] { return row->card()->isVisible(); }));
        QTest::mouseClick(row->card(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("TicketDetailScreen"));
        QCOMPARE(kjson::integer(m_env->made.last().values, "ticket"), id);
        // The detail lies on top of what was there before and does not replace it.
        QCOMPARE(m_env->navigator->depth(), 2);
    }
};

// The class with Q_OBJECT lives in this .cpp, so its generated .moc has to be included at the end,
// after the class is complete.
QTEST_MAIN(TstTicketsScreen)
#include "tst_tickets_screen.moc"
