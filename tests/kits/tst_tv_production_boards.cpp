// The factory, capacity and stock boards on their canvas, with the manual clock: which page and
// which rows they show and when they turn, what a new map changes and what it keeps, the cells
// that follow the data, the stock board's layout at a 16:9 screen and its caches, and the frame
// building each board from the answer's kind.
#include "../support/manual_clock.h"
#include "../support/painted_region.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/capacity_board.h"
#include "kits/tv_boards/factory_board.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/stock_board.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QPointer>
#include <QTest>

using namespace std::chrono_literals;
namespace tvp = tvb::production;

namespace {

/// 2025-03-07 12:04:09 UTC: 21:04:09 on a Friday in Japan.
constexpr qint64 kBase = 1741349049000;

// The context keeps its answer as a pointer to a const map, so a test that wants other data builds
// a new map and hands it over through renew() or setContext(); nothing edits a map a board already
// holds.
std::shared_ptr<const kjson::Object> shared(kjson::Object map)
{
    return std::make_shared<const kjson::Object>(std::move(map));
}

// Refs are numbered from 1 while the rows a board reports are counted from 0, so row 5 in
// shownRows() is "OS 6". The risk word is the same on every order; a word outside the known ones,
// such as "x", reaches the fallback colours.
kjson::Array capacityOrders(int n, const QString &risk = QStringLiteral("on_track"))
{
    kjson::Array orders;
    for (int i = 1; i <= n; ++i)
        orders.push_back(kjson::Object{{"ref", kjson::jstr(QStringLiteral("OS %1").arg(i))},
                                       {"risk", kjson::jstr(risk)},
                                       {"title", "Estrutura"},
                                       {"due", "10/03"}});
    return orders;
}

// A null `pageMs` leaves the key out of the map instead of writing a null, which is how a test
// gets the default period of 12000. The page size sits inside the queue, the period at the top
// level of the map.
kjson::Object capacityMap(const kjson::Array &orders, kjson::Value pageSize = 5,
                          kjson::Value pageMs = nullptr)
{
    kjson::Object map{{"kind", "capacity"},
                      {"title", "Capacidade"},
                      {"queue", kjson::Object{{"title", "Fila"},
                                              {"sub", "por risco"},
                                              {"empty", "Nenhuma OS"},
                                              {"page_size", pageSize},
                                              {"orders", orders}}}};
    if (!pageMs.is_null())
        map["page_ms"] = pageMs;
    return map;
}

// Holds no missing, worked, required or due values: a test that checks a figure adds the key to
// the returned card before it goes into factoryMap().
kjson::Object factoryCard(int n, const kjson::Array &stages = {})
{
    return kjson::Object{{"code", kjson::jstr(QStringLiteral("OS %1").arg(n))},
                         {"status", "in_progress"},
                         {"planned_minutes", 120},
                         {"stages", stages}};
}

// An empty `config` leaves the board to its defaults: 15000 ms a page and, on the test screen,
// three columns by two rows. The words under `copy` are the ones the tests look for on the canvas,
// so a changed word here changes their expected texts too.
kjson::Object factoryMap(const kjson::Array &cards, const kjson::Object &config = {})
{
    return kjson::Object{{"kind", "factory"},
                         {"lang", "pt"},
                         {"config", config},
                         {"copy", kjson::Object{{"page", "Página"},
                                                {"empty", "Nenhuma OS"},
                                                {"done", "Concluída"},
                                                {"stage_running", "Em andamento"},
                                                {"not_started", "Não iniciada"},
                                                {"legend", "peças"},
                                                {"assigned", "Designados"},
                                                {"now", "Agora"},
                                                {"nobody", "Ninguém"}}},
                         {"payload", kjson::Object{{"cards", cards}, {"updated", "21:00"}}}};
}

// Adds at most one key beyond the name, quantity and unit, enough to choose a row's level, state
// or direction. With an empty `extraKey` the extra value is ignored.
kjson::Object stockRow(const QString &name, const QString &extraKey = {},
                       kjson::Value extra = nullptr)
{
    kjson::Object row{{"name", kjson::jstr(name)}, {"quantity", 2}, {"unit", "pç"}};
    if (!extraKey.isEmpty())
        row[extraKey.toStdString()] = extra;
    return row;
}

kjson::Array stockRows(int n, const QString &prefix)
{
    kjson::Array rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(stockRow(prefix + QString::number(i)));
    return rows;
}

// The copy has no text for some kinds, "cancelled" among them; stockRowsFollowTheData() relies on
// that gap to see the kind word itself on the badge. As in capacityMap(), a null `pageMs` means
// the key is absent.
kjson::Object stockMap(const kjson::Array &movements, const kjson::Array &alerts,
                       const kjson::Array &purchases, const kjson::Array &orders,
                       kjson::Value pageMs = nullptr)
{
    kjson::Object map{{"kind", "stock"},
                      {"lang", "pt"},
                      {"data", kjson::Object{{"movements", movements},
                                             {"alerts", alerts},
                                             {"purchases", purchases},
                                             {"orders", orders},
                                             {"copy", kjson::Object{{"empty", "Vazio"},
                                                                    {"negative", "Negativo"},
                                                                    {"no_eta", "sem previsão"},
                                                                    {"shortage", "Falta"},
                                                                    {"late", "Atrasada"},
                                                                    {"zero", "Zerado"}}}}}};
    if (!pageMs.is_null())
        map["page_ms"] = pageMs;
    return map;
}

// Marks the first movement, the one the stock board takes as the latest, with an event id. The
// array comes in by value, so the caller's rows stay as they were, and it must hold at least one
// row. The head is copied out, changed and written back into its place.
kjson::Array withIds(kjson::Array movements, const QString &first)
{
    kjson::Object head = movements.at(0).as_object();
    head["event_id"] = kjson::jstr(first);
    movements.at(0) = head;
    return movements;
}

} // namespace

// Each test drives a real board through the manual clock and reads the result from the board's
// graphics scene, finding items by type and object name. The object names ("order", "card",
// "badge-zero" and the like) are therefore part of what the boards must keep.
class TstTvProductionBoards : public QObject {
    Q_OBJECT

private:
    // Declared before the environment, so that it is destroyed after it: members go in reverse
    // order, and the clock function installed in init() reads this pointer.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    // Builds a board, puts it on the test screen and brings it to a settled state: the events of
    // being placed run first, then flush() completes the pending build, so a test can look for
    // items as soon as this returns.
    template <typename Board>
    Board *make(kjson::Object map)
    {
        TvBoardContext context;
        context.data = shared(std::move(map));
        context.host = BoardHost{QStringLiteral("https://acme.brisel.test"), false};
        auto *board = new Board(context);
        m_env->place(board);
        kDrainEvents();
        board->flush();
        return board;
    }
    // Uses the same host as make(), so the answer is the one thing that differs. The host matters:
    // another one makes the stock board drop the items it kept, as stockRebuildPlacesWhatItBuilt()
    // checks.
    template <typename Board>
    void renew(Board *board, kjson::Object map)
    {
        TvBoardContext context;
        context.data = shared(std::move(map));
        context.host = BoardHost{QStringLiteral("https://acme.brisel.test"), false};
        board->setContext(context);
        board->flush();
    }
    // Moves time by one step, then lets the timers' events run and completes the build they asked
    // for. A step may span several periods: 24000 ms over a 12000 ms page gives two turns, not
    // one.
    void pass(tvp::BoardBase *board, std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        board->flush();
    }
    // Walks the whole scene from the bottom of the stacking order up, so siblings of equal depth
    // come in the order they were added; tests that take first() or at(i) depend on this. Items
    // that are no QGraphicsObject are skipped, subclasses of T are included, and an empty name
    // matches any name.
    template <typename T>
    static QList<T *> itemsOf(tvp::BoardBase *board, const QString &name = {})
    {
        QList<T *> found;
        for (QGraphicsItem *item : board->frame()->scene()->items(Qt::AscendingOrder)) {
            QGraphicsObject *object = item->toGraphicsObject();
            auto *typed = object ? qobject_cast<T *>(object) : nullptr;
            if (typed && (name.isEmpty() || object->objectName() == name))
                found.append(typed);
        }
        return found;
    }
    // Collects the texts depth first in stacking order and leaves out the parent's own text. The
    // result is a list, so contains("0") on it asks for a text that is exactly "0" and is not
    // satisfied by "10".
    static QStringList textsUnder(QGraphicsItem *parent)
    {
        QStringList texts;
        for (QGraphicsItem *child : parent->childItems()) {
            QGraphicsObject *object = child->toGraphicsObject();
            if (auto *text = object ? qobject_cast<tvb::Txt *>(object) : nullptr)
                texts.append(text->text());
            texts += textsUnder(child);
        }
        return texts;
    }
    // Expects exactly one text of that name. Otherwise it returns the number found in brackets,
    // such as "<0>" or "<2>", so a failed comparison tells a missing item from a duplicate.
    static QString textOf(tvp::BoardBase *board, const QString &name)
    {
        const QList<tvb::Txt *> found = itemsOf<tvb::Txt>(board, name);
        return found.size() == 1 ? found.first()->text() : QStringLiteral("<%1>").arg(found.size());
    }

private Q_SLOTS:
    // The clock must exist before the environment and the boards, since the function given to
    // setClock() reads it on every call. Failed pictures are remembered outside any single board,
    // so they are forgotten here to keep one test's 404 from reaching the next.
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        // Wall time for the boards: the fixed base plus what the manual clock has advanced. Dates
        // and clocks on the canvas therefore stay the same from run to run and move with pass().
        tvb::setClock([this] { return kBase + m_clock->now().count(); });
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        tvb::Avatar::forgetFailures();
    }
    void cleanup()
    {
        // The environment goes first, while the boards' clock can still be read. The clock
        // function is removed before m_clock is reset, because a call after that would go through
        // an empty pointer.
        m_env.reset();
        tvb::setClock({});
        m_clock.reset();
    }

    // ---- capacity -------------------------------------------------------------------------

    void capacityPagesWrapAround()
    {
        // Seven orders at five a page make two pages. The second starts at row 5 and is filled up
        // from the front of the queue, 5, 6, 0, 1, 2, so five order boxes stand on both pages.
        auto *board = make<CapacityBoard>(capacityMap(capacityOrders(7)));
        QCOMPARE(board->frame()->root()->size(), QSizeF(1280, 720));
        QCOMPARE(board->pageMs(), 12000);
        QCOMPARE(board->shownRows(), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(textOf(board, "queue-sub"), QString("por risco  ·  1/2"));
        // One millisecond short of the period: the counter must still be 0, and the next
        // millisecond turns the page. The pair pins the turn to exactly 12000 ms.
        pass(board, 11999ms);
        QCOMPARE(board->counter(), 0);
        pass(board, 1ms);
        QCOMPARE(board->shownRows(), (QList<int>{5, 6, 0, 1, 2}));
        // The last eight characters are the separator, two blanks, the dot and two blanks,
        // followed by the three of "2/2".
        QCOMPARE(textOf(board, "queue-sub").right(8), QString("  ·  2/2"));
        QCOMPARE(itemsOf<V2Box>(board, "order").size(), 5);
        pass(board, 12000ms);
        QCOMPARE(board->shownRows(), (QList<int>{0, 1, 2, 3, 4}));
    }

    // With three orders on a page of five the two free places become blank rows, the subtitle
    // carries no page number and the board has nothing to turn. The requested 1000 ms is below the
    // least period and is raised to 4000.
    void capacityOnePageNeverTurns()
    {
        auto *board = make<CapacityBoard>(capacityMap(capacityOrders(3), 5, 1000));
        QCOMPARE(board->pageMs(), 4000);
        QCOMPARE(itemsOf<V2Box>(board, "order").size(), 3);
        QCOMPARE(itemsOf<V2Box>(board, "blank-row").size(), 2);
        QCOMPARE(textOf(board, "queue-sub"), QString("por risco"));
        const int builds = board->frame()->buildCount();
        // Ten periods of 4000 ms pass in one step. Neither a turn nor a rebuild may come of it,
        // since the same page would be drawn again.
        pass(board, 40000ms);
        QCOMPARE(board->turns(), 0);
        QCOMPARE(board->frame()->buildCount(), builds);
        // The period was read once: a new map's `page_ms` does not change it.
        renew(board, capacityMap(capacityOrders(3), 5, 500000));
        QCOMPARE(board->pageMs(), 4000);
    }

    void capacityQueueShrinks()
    {
        auto *board = make<CapacityBoard>(capacityMap(capacityOrders(11)));
        // Two turns of 12000 ms bring the third page of eleven orders, which starts at row 10 and
        // continues with 0 to 3.
        pass(board, 24000ms);
        QCOMPARE(textOf(board, "queue-sub"), QString("por risco  ·  3/3"));
        QCOMPARE(board->shownRows(), (QList<int>{10, 0, 1, 2, 3}));
        // The board stands on its third page when the queue falls to a single page. It must show
        // rows 0 to 3 from the start, not a page that no longer exists.
        renew(board, capacityMap(capacityOrders(4)));
        QCOMPARE(board->shownRows(), (QList<int>{0, 1, 2, 3}));
        QCOMPARE(textOf(board, "queue-sub"), QString("por risco"));
        // No orders: the check and the empty text.
        renew(board, capacityMap({}));
        QCOMPARE(itemsOf<V2Box>(board, "order").size(), 0);
        QVERIFY(textsUnder(board->frame()->root()).contains("Nenhuma OS"));
    }

    // One map gathers the odd inputs: an unknown risk and tone, an empty overtime map beside a
    // filled one, a flag written as text and more people than fit. The first order is late and the
    // second is not, so the colours can be told apart by counting.
    void capacityCellsFollowTheData()
    {
        kjson::Object map = capacityMap(capacityOrders(2, "x"));
        // Queue, orders and order are each copied out of the map, so the changes have to be put
        // back from the inside outwards: order into array, array into queue, queue into map.
        // Without one of these steps the board would see the old data.
        kjson::Object queue = map["queue"].as_object();
        kjson::Array orders = queue["orders"].as_array();
        kjson::Object first = orders.at(0).as_object();
        first["zangyo"] = kjson::Object{};
        first["late"] = true;
        orders.at(0) = first;
        kjson::Object second = orders.at(1).as_object();
        second["zangyo"] = kjson::Object{{"text", "hora extra 12 h"}, {"need", true}};
        orders.at(1) = second;
        queue["orders"] = orders;
        map["queue"] = queue;
        // The flag is the string "true", not a boolean. The board must not count it as set, so the
        // signal appears as an alert.
        map["signal"] = kjson::Object{{"ok", "true"}, {"label", "Apertado"}};
        map["metrics"] = kjson::Array{kjson::Object{{"tone", "x"}, {"value", "1"}}};
        // Thirty people are far more than the ten the crew strip shows at most, so the cut is
        // reached whatever the width gives.
        kjson::Array people;
        for (int i = 0; i < 30; ++i)
            people.push_back(kjson::Object{{"name", kjson::jstr(QStringLiteral("P%1").arg(i))}});
        map["crew"] = kjson::Object{{"people", people}};
        auto *board = make<CapacityBoard>(map);
        const QList<V2Box *> strips = itemsOf<V2Box>(board, "risk-strip");
        QCOMPARE(strips.size(), 2);
        QCOMPARE(strips.first()->fill, QColor(0x9B, 0xAD, 0xC0));
        QCOMPARE(itemsOf<V2Box>(board, "risk-chip").first()->fill, QColor(0x7C, 0x8D, 0xA0));
        QCOMPARE(itemsOf<tvb::EdgeBox>(board, "metric").first()->config().edgeColor,
                 QColor(0x9F, 0xB2, 0xC7));
        // The text "true" is no flag.
        QCOMPARE(itemsOf<V2Box>(board, "signal-alert").size(), 1);
        // An empty overtime map shows only the label; a set one its note in red.
        const QList<tvb::Txt *> notes = itemsOf<tvb::Txt>(board, "zangyo");
        QCOMPARE(notes.size(), 1);
        // The map's text has no leading dot; the board puts the separator in front of the note.
        QCOMPARE(notes.first()->text(), QString(" · hora extra 12 h"));
        QCOMPARE(notes.first()->style().color, QColor(0xB4, 0x3C, 0x28));
        QList<QColor> dues;
        for (tvb::Txt *due : itemsOf<tvb::Txt>(board, "due"))
            dues.append(due->style().color);
        // One red date among two: the late order's. The list is counted rather than indexed, so
        // the order of the rows in the scene does not matter.
        QCOMPARE(dues.count(QColor(0xEF, 0x50, 0x50)), 1);
        QCOMPARE(dues.size(), 2);
        // The number depends on the room for the strip, so the test sets its upper limit and then
        // checks that crewShown() agrees with the person boxes really on the canvas.
        QVERIFY(board->crewShown() <= 10);
        QCOMPARE(board->crewShown(), itemsOf<V2Box>(board, "crew-person").size());
    }

    // ---- factory --------------------------------------------------------------------------

    void factoryGridAndPages()
    {
        // Seven cards on a grid of three by two give a full page of six and a second page with one
        // card. Unlike the capacity queue, the last page is not filled up from the front.
        kjson::Array cards;
        for (int i = 1; i <= 7; ++i)
            cards.push_back(factoryCard(i));
        auto *board = make<FactoryBoard>(factoryMap(cards));
        QCOMPARE(board->rotateMs(), 15000);
        QCOMPARE(board->columns(), 3);
        QCOMPARE(board->rows(), 2);
        QCOMPARE(itemsOf<V2Box>(board, "card").size(), 6);
        QCOMPARE(textOf(board, "page-line"), QString("Página 1 / 2 · 7 OS"));
        pass(board, 15000ms);
        QCOMPARE(itemsOf<V2Box>(board, "card").size(), 1);
        QCOMPARE(textOf(board, "page-line"), QString("Página 2 / 2 · 7 OS"));
        pass(board, 15000ms);
        // Two pages, so the second turn leads back to page 0.
        QCOMPARE(board->page(), 0);

        // No cards: the empty text, page 1 of 1; the rotation still rebuilds.
        renew(board, factoryMap({}));
        QCOMPARE(textOf(board, "grid-empty"), QString("Nenhuma OS"));
        QCOMPARE(textOf(board, "page-line"), QString("Página 1 / 1 · 0 OS"));
        // The count is taken after the empty map has been built, so the increase below can come
        // from the rotation alone.
        const int builds = board->builds();
        pass(board, 15000ms);
        QVERIFY(board->builds() > builds);
    }

    // The 3000 ms in the first map is raised to the least period of 5000. The second map asks for
    // far longer, yet the next turn still comes after 5000 ms: the timer keeps the period it was
    // started with. The counter goes on although there are no cards to page through.
    void factoryPeriodIsReadOnce()
    {
        auto *board = make<FactoryBoard>(factoryMap({}, kjson::Object{{"rotateMs", 3000}}));
        QCOMPARE(board->rotateMs(), 5000);
        pass(board, 5000ms);
        QCOMPARE(board->pageCounter(), 1);
        renew(board, factoryMap({}, kjson::Object{{"rotateMs", 600000}}));
        pass(board, 5000ms);
        QCOMPARE(board->pageCounter(), 2);
    }

    void factoryFocusWalksTheOpenStages()
    {
        // Key and label are the same letter, so the text on a focused chip names its stage
        // directly.
        const auto st = [](const char *key, const char *status) {
            return kjson::Object{
                {"key", key}, {"label", kjson::jstr(QString::fromLatin1(key))}, {"status", status}};
        };
        kjson::Object assigned = st("c", "not_started");
        // A person at work without a name does not count as somebody present, so the focus line
        // for this stage has to fall back on those assigned.
        assigned["active_people"] = kjson::Array{kjson::Object{{"name", ""}}};
        assigned["assigned"] = kjson::Array{"Ana"};
        auto *board = make<FactoryBoard>(
            factoryMap({factoryCard(1, {st("a", "done"), st("b", "in_progress"), assigned})}));
        // Gives the first text under the focused chip, its label. An empty string comes back when
        // there is no focused chip or more than one, which fails the comparisons below instead of
        // reading the wrong chip.
        const auto focused = [&] {
            const QList<V2Box *> chips = itemsOf<V2Box>(board, "chip-focus");
            return chips.size() == 1 ? textsUnder(chips.first()).value(0) : QString();
        };
        // The walk begins at the stage in progress, b, and goes over the open stages b and c in
        // turn every 4000 ms; a is done and is passed over.
        QCOMPARE(focused(), QString("b"));
        QCOMPARE(itemsOf<V2Box>(board, "focus-running").size(), 1);
        QCOMPARE(textOf(board, "focus-stage"), QString("b · Em andamento"));
        pass(board, 3999ms);
        QCOMPARE(focused(), QString("b"));
        pass(board, 1ms);
        QCOMPARE(focused(), QString("c"));
        QCOMPARE(textOf(board, "focus-people"), QString("Designados: Ana"));
        pass(board, 4000ms);
        QCOMPARE(focused(), QString("b"));

        // All done: the first holds the focus.
        renew(board, factoryMap({factoryCard(1, {st("a", "done"), st("b", "done")})}));
        QCOMPARE(focused(), QString("a"));
        // A whole focus period goes by with no open stage to move to, and the first keeps the
        // focus.
        pass(board, 4000ms);
        QCOMPARE(focused(), QString("a"));
    }

    // Three cards for three ways of reading the plan. Missing with no planned minutes shows a
    // dash, even with 30 minutes remaining; not missing with no planned minutes shows "0"; missing
    // with 120 planned minutes still shows its 2 hours.
    void factoryFigures()
    {
        kjson::Object missing = factoryCard(1);
        missing["missing"] = true;
        missing["planned_minutes"] = 0;
        missing["remaining_minutes"] = 30;
        // Nothing required but five completed: the figures are shown as they are, "5 / 0", with no
        // share worked out from a zero.
        missing["required"] = 0;
        missing["completed"] = 5;
        missing["due"] = "2025-03-07";
        kjson::Object plain = factoryCard(2);
        plain["planned_minutes"] = 0;
        // A due text that is no ISO date is shown unchanged, while the first card's 2025-03-07
        // becomes 07/03 for Portuguese.
        plain["due"] = "Friday";
        kjson::Object worked = factoryCard(3);
        worked["missing"] = true;
        // 1234.5 minutes are 20.575 hours, shown with one decimal and a comma as 20,6.
        worked["worked_minutes"] = 1234.5;
        auto *board = make<FactoryBoard>(factoryMap({missing, plain, worked}));
        // Cards are addressed by index below, which rests on their being added to the scene in the
        // order of the map.
        const QList<V2Box *> cards = itemsOf<V2Box>(board, "card");
        QCOMPARE(cards.size(), 3);
        const auto texts = [&](int i) { return textsUnder(cards.at(i)); };
        QVERIFY(texts(0).contains(QString::fromUtf8("—")));
        QVERIFY(texts(0).contains("5 / 0 peças"));
        QVERIFY(texts(0).contains("07/03"));
        QVERIFY(texts(1).contains("0"));
        QVERIFY(texts(1).contains("Friday"));
        QVERIFY(!texts(1).contains(QString::fromUtf8("—")));
        QVERIFY(texts(2).contains("2")); // missing, 120 planned: 2 h
        QVERIFY(texts(2).contains("20,6"));
    }

    // ---- stock ----------------------------------------------------------------------------

    void stockLayoutAtSixteenByNine()
    {
        // The first of the nine movements goes to the spotlight, which leaves eight for the list:
        // three pages at three a page, hence "1 / 3 · 8". Five alerts at two a page also make
        // three pages, four purchases make four, and thirteen orders in two columns make seven
        // lines, one to a page.
        auto *board = make<StockBoard>(stockMap(stockRows(9, "Mov "), stockRows(5, "Alerta "),
                                                stockRows(4, "Compra "), stockRows(13, "Item ")));
        QCOMPARE(board->frame()->root()->size(), QSizeF(1280, 720));
        QCOMPARE(board->boardArea(), QSizeF(1256, 511));
        QCOMPARE(board->spotBox(), 115.0);
        QCOMPARE(board->lineHeights(StockBoard::Panel::Movements).value(0), 80.0);
        QCOMPARE(board->lineHeights(StockBoard::Panel::Alerts).value(0), 80.0);
        QVERIFY(qFuzzyCompare(board->lineHeights(StockBoard::Panel::Purchases).value(0), 88.9));
        QCOMPARE(board->lineHeights(StockBoard::Panel::Orders).size(), 7);
        // A page holds 3 movements, 2 alerts, 1 purchase and 1 line of 2 orders.
        QCOMPARE(board->pageCount(StockBoard::Panel::Movements), 3);
        QCOMPARE(board->pageCount(StockBoard::Panel::Alerts), 3);
        QCOMPARE(board->pageCount(StockBoard::Panel::Purchases), 4);
        QCOMPARE(board->pageCount(StockBoard::Panel::Orders), 7);
        QCOMPARE(board->countText(StockBoard::Panel::Movements), QString("1 / 3 · 8"));
        QCOMPARE(board->countText(StockBoard::Panel::Orders), QString("1 / 7 · 13"));
        // The rebuilds of the same map measure nothing.
        const qint64 measured = tvp::measures();
        // Three contexts holding the very same data object and host, with one flush after them.
        // The heights measured for the first build must be used again.
        for (int i = 0; i < 3; ++i)
            board->setContext(TvBoardContext{board->dataObject(), board->host()});
        board->flush();
        QCOMPARE(tvp::measures(), measured);
        // Page turns neither.
        pass(board, 12000ms);
        QCOMPARE(tvp::measures(), measured);
        QCOMPARE(board->countText(StockBoard::Panel::Alerts), QString("2 / 3 · 5"));
        // The last line of orders holds one order and an empty cell.
        for (int i = 0; i < 5; ++i)
            pass(board, 12000ms);
        QCOMPARE(board->pageOf(StockBoard::Panel::Orders), 6);
        // Thirteen orders leave the seventh line with index 12 alone. The empty cell beside it
        // must not be an order row, so one linked row is found and not two.
        QList<V2Item *> cells;
        for (tvb::EdgeBox *row : itemsOf<tvb::EdgeBox>(board))
            if (row->objectName() == u"row-linked")
                cells.append(row);
        QCOMPARE(cells.size(), 1);
    }

    // The stock board keeps its lists and the spotlight row between builds and puts them back in
    // place. The test follows their identity through three events: the same data again, a page
    // turn and a change of host.
    void stockRebuildPlacesWhatItBuilt()
    {
        auto *board = make<StockBoard>(
            stockMap(stockRows(9, "Mov "), stockRows(5, "Alerta "), stockRows(1, "Compra "), {}));
        // Gives null unless there is exactly one item of that name, so a kept list standing beside
        // a newly built copy fails as surely as a missing one.
        const auto one = [&](const QString &name) {
            const QList<V2Item *> found = itemsOf<V2Item>(board, name);
            return found.size() == 1 ? found.first() : nullptr;
        };
        // Guarded: an item built anew may take the address of the one it replaces, so a bare
        // pointer would read a new item as the kept one.
        QPointer<V2Item> movements = one("list-movements");
        QPointer<V2Item> purchases = one("list-purchases");
        QPointer<V2Item> spot = one("spot-row");
        QVERIFY(movements && purchases && spot);
        // The number of rows on the canvas shows leftovers that the names cannot: a row from an
        // earlier build still in the scene would raise it.
        const int rows = itemsOf<tvb::EdgeBox>(board).size();
        // The same map: the same lists and spotlight row, placed again, nothing left over.
        board->setContext(TvBoardContext{board->dataObject(), board->host()});
        board->flush();
        QCOMPARE(one("list-movements"), movements.data());
        QCOMPARE(one("spot-row"), spot.data());
        QCOMPARE(itemsOf<tvb::EdgeBox>(board).size(), rows);
        // A kept item must hang under the frame's root again. One that was taken out and merely
        // left in the scene would be its own top-level item.
        QCOMPARE(one("list-movements")->topLevelItem(), board->frame()->root());
        // A page turn builds the turned lists; the purchases' only page stays.
        pass(board, 12000ms);
        // If the old list has been deleted the guarded pointer reads null, which also differs from
        // the list found, so the check holds whether or not the address is used again.
        QVERIFY(one("list-movements") != movements.data());
        QCOMPARE(one("list-purchases"), purchases.data());
        // "Mov 1" is in the spotlight and "Mov 2" to "Mov 4" fill the first page, so "Mov 5" opens
        // the second.
        QCOMPARE(textsUnder(one("list-movements")).contains("Mov 5"), true);
        // Another workspace: its pictures come from there, so everything is built anew (the
        // old items are gone; a new one may take the freed address).
        board->setContext(TvBoardContext{board->dataObject(),
                                         BoardHost{QStringLiteral("https://b.test"), false}});
        board->flush();
        QVERIFY(purchases.isNull() && one("list-purchases"));
        QVERIFY(spot.isNull() && one("spot-row"));
        QCOMPARE(itemsOf<tvb::EdgeBox>(board).size(), rows);
    }

    void stockPagingAndTheLatestMovement()
    {
        kjson::Array movements = withIds(stockRows(9, "Mov "), "a");
        // The period is the word "x", which is no number, so the board takes 12000. The orders are
        // empty: their count is a plain "0" without a page number.
        auto *board =
            make<StockBoard>(stockMap(movements, stockRows(5, "A"), stockRows(1, "C"), {}, "x"));
        QCOMPARE(board->pageMs(), 12000);
        // Two turns at once: movements and alerts, three pages each, both reach page index 2.
        pass(board, 24000ms);
        QCOMPARE(board->pageOf(StockBoard::Panel::Movements), 2);
        QCOMPARE(board->pageOf(StockBoard::Panel::Alerts), 2);
        QCOMPARE(board->pageOf(StockBoard::Panel::Purchases), 0); // one page stays
        QCOMPARE(board->countText(StockBoard::Panel::Orders), QString("0"));
        // Same latest movement: the pages stay; a new one brings the movements back.
        renew(board, stockMap(movements, stockRows(5, "A"), stockRows(1, "C"), {}));
        // The first movement still has the event id "a", so new data alone does not send the
        // viewer back to the first page.
        QCOMPARE(board->pageOf(StockBoard::Panel::Movements), 2);
        // The id changes to "b" and one alert goes. Four alerts make two pages, so the old page
        // index 2 is out of range.
        renew(board, stockMap(withIds(stockRows(9, "Mov "), "b"), stockRows(4, "A"),
                              stockRows(1, "C"), {}));
        QCOMPARE(board->pageOf(StockBoard::Panel::Movements), 0);
        // Alerts on page 3 of 3 whose new rows fit on 2: the first page.
        QCOMPARE(board->pageCount(StockBoard::Panel::Alerts), 2);
        QCOMPARE(board->countText(StockBoard::Panel::Alerts), QString("1 / 2 · 4"));
    }

    // The column `kind` is an index into the array of values in stockPeriods(), so both lists must
    // keep the same order. Zero, negative and unreadable periods give the default; a positive one
    // outside the range is moved to its nearer end, 4000 or 120000.
    void stockPeriods_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<qint64>("period");
        QTest::newRow("absent") << 0 << qint64(12000);
        QTest::newRow("zero") << 1 << qint64(12000);
        QTest::newRow("negative") << 2 << qint64(12000);
        QTest::newRow("word") << 3 << qint64(12000);
        QTest::newRow("short") << 4 << qint64(4000);
        QTest::newRow("long") << 5 << qint64(120000);
    }
    void stockPeriods()
    {
        QFETCH(int, kind);
        QFETCH(qint64, period);
        const kjson::Value values[] = {nullptr, 0, -5, "x", 1000, 500000};
        // Index 0 is a null, for which stockMap() writes no key at all, so the first row really
        // tests an absent period.
        auto *board = make<StockBoard>(stockMap({}, {}, {}, {}, values[kind]));
        QCOMPARE(board->pageMs(), period);
    }

    void stockRowsFollowTheData()
    {
        kjson::Object alert = stockRow("Arame", "level", "zero");
        // The level is "zero" but the balance is below it. The badge keeps the level's name and
        // colours and takes the text for a negative balance.
        alert["balance"] = -1;
        kjson::Object purchase = stockRow("Disco", "state", "analysis");
        purchase["overdue"] = true;
        kjson::Object order = stockRow("Chapa", "shortage", true);
        order["order"] = "OS 2280";
        alert["photo"] = "/media/missing.jpg";
        kjson::Object odd = stockRow("Tinta", "state", "cancelled");
        // The route is set before the board is made, because make() already runs events and the
        // picture may be asked for then.
        m_env->server->on("GET", "/media/missing.jpg", KScript::json(404, "{}"));
        auto *board = make<StockBoard>(
            stockMap({stockRow("Único", "direction", "out")}, {alert}, {purchase, odd}, {order}));
        // One movement: in the spotlight, the list empty with the count "0".
        QCOMPARE(itemsOf<V2Item>(board, "spot-row").size(), 1);
        QCOMPARE(board->countText(StockBoard::Panel::Movements), QString("0"));
        // A single empty box on the canvas: the movements' list. The other three panels each have
        // a row to show.
        QCOMPARE(itemsOf<V2Box>(board, "empty-box").size(), 1);
        // The negative balance in the level's badge colours.
        const QList<V2Box *> zero = itemsOf<V2Box>(board, "badge-zero");
        QCOMPARE(zero.size(), 1);
        QCOMPARE(textsUnder(zero.first()), QStringList{"Negativo"});
        QCOMPARE(zero.first()->fill, QColor(0xFF, 0xE4, 0xE9));
        // The overdue purchase: its state, "late" and no arrival date.
        QCOMPARE(itemsOf<V2Box>(board, "badge-analysis").size(), 1);
        QCOMPARE(textsUnder(itemsOf<V2Box>(board, "badge-late").first()), QStringList{"Atrasada"});
        QVERIFY(textsUnder(board->frame()->root()).contains("sem previsão"));
        // The shortage: red strip, the order number and the shortage badge.
        QCOMPARE(itemsOf<tvb::EdgeBox>(board, "row-shortage").first()->config().edgeColor,
                 QColor(0xDC, 0x35, 0x52));
        // Order number and shortage text are two badges of the same name. They are sorted before
        // the comparison, so their order on the row is left open.
        QStringList badges;
        for (V2Box *b : itemsOf<V2Box>(board, "badge-shortage"))
            badges += textsUnder(b);
        badges.sort();
        QCOMPARE(badges, (QStringList{"Falta", "OS 2280"}));
        // A photo answering 404 leaves the mark.
        QVERIFY(QTest::qWaitFor(
            [&] {
                return m_env->server->requests().size() >= 1 &&
                       std::ranges::none_of(itemsOf<tvb::Avatar>(board), [](tvb::Avatar *a) {
                           return a->state() == tvb::Avatar::State::Loading;
                       });
            },
            5000));
        kDrainEvents();
        // Each mark must be visible. The check for at least one follows because an empty list
        // would pass the comparison as 0 equals 0.
        int marks = 0;
        for (tvb::Txt *mark : itemsOf<tvb::Txt>(board, "photo-mark"))
            marks += mark->isVisible() ? 1 : 0;
        QCOMPARE(marks, itemsOf<tvb::Txt>(board, "photo-mark").size());
        QVERIFY(marks >= 1);
        // The next page of purchases: a kind without its text shows the kind word.
        QCOMPARE(board->pageCount(StockBoard::Panel::Purchases), 2);
        pass(board, 12000ms);
        QCOMPARE(textsUnder(itemsOf<V2Box>(board, "badge-cancelled").first()),
                 QStringList{"cancelled"});

        // No movements at all: the spotlight shows the empty text and keeps its 115.
        renew(board, stockMap({}, {}, {}, {}));
        QCOMPARE(board->spotBox(), 115.0);
        QCOMPARE(itemsOf<V2Item>(board, "spot-row").size(), 0);
    }

    void boardsGoWhileShown()
    {
        // A board shown as a window of its own is hidden as it is destroyed: it must not run
        // its timers' stop on a half-destroyed object.
        TvBoardContext context;
        context.data = shared(stockMap(stockRows(3, "M"), {}, {}, {}));
        // The three kinds share one stock map. The factory and capacity boards find none of their
        // own keys in it and must still build, run and go without harm.
        for (int kind = 0; kind < 3; ++kind) {
            std::unique_ptr<tvp::BoardBase> board;
            if (kind == 0)
                board = std::make_unique<StockBoard>(context);
            else if (kind == 1)
                board = std::make_unique<FactoryBoard>(context);
            else
                board = std::make_unique<CapacityBoard>(context);
            board->resize(640, 360);
            board->show();
            kDrainEvents();
            // Makes sure the timers were running at the time of destruction; without it the test
            // would pass on a board that had not started.
            QVERIFY(board->running());
            board.reset();
            // Runs what the destroyed board may have left in the event queue, so that a late event
            // shows up here and not in the next round.
            kDrainEvents();
        }
    }

    // ---- repaints --------------------------------------------------------------------------

    void firstSecondAfterABuildPaintsWhatItChanged_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("newAnswer");
        QTest::newRow("capacity, first build") << "capacity" << false;
        QTest::newRow("capacity, new answer") << "capacity" << true;
        QTest::newRow("factory, first build") << "factory" << false;
        QTest::newRow("stock, new answer") << "stock" << true;
    }
    void firstSecondAfterABuildPaintsWhatItChanged()
    {
        // A build repaints the frame whole; the second after it paints what that second
        // changed (a clock, a progress), as every later second does, not the frame again.
        QFETCH(QString, kind);
        QFETCH(bool, newAnswer);
        // The factory map ignores `rows` and has two cards in both cases. With seven rows and then
        // five, the capacity and stock answers really differ.
        const auto mapOf = [&](int rows) {
            if (kind == "capacity")
                return capacityMap(capacityOrders(rows));
            if (kind == "factory")
                return factoryMap({factoryCard(1), factoryCard(2)});
            return stockMap(stockRows(rows, "M"), {}, {}, {});
        };
        tvp::BoardBase *board = nullptr;
        if (kind == "capacity")
            board = make<CapacityBoard>(mapOf(7));
        else if (kind == "factory")
            board = make<FactoryBoard>(mapOf(7));
        else
            board = make<StockBoard>(mapOf(7));
        QWidget *viewport = board->frame()->viewport();
        // Recording starts once the first build is done, so without a new answer the region holds
        // nothing of that build's own painting that make() has already run.
        KPaintedRegion painted(viewport);
        const int builds = board->frame()->buildCount();
        if (newAnswer) {
            TvBoardContext context;
            context.data = shared(mapOf(5));
            context.host = BoardHost{QStringLiteral("https://acme.brisel.test"), false};
            board->setContext(context);
            board->flush();
        }
        kDrainEvents();
        // A new answer costs exactly one build. Without one, merely running the events must cause
        // none.
        QCOMPARE(board->frame()->buildCount(), builds + (newAnswer ? 1 : 0));
        if (newAnswer)
            QCOMPARE(painted.region, QRegion(viewport->rect()));
        painted.region = QRegion();
        // One second is shorter than any page period and than the 4000 ms of the stage focus, so
        // no turn falls into it and the build count must stand still.
        pass(board, 1000ms);
        QCOMPARE(board->frame()->buildCount(), builds + (newAnswer ? 1 : 0));
        const QRect frame = viewport->rect();
        // The bounding rectangle is stricter than the painted area: two small repaints in opposite
        // corners count as all that lies between them. The limit is a tenth of the viewport, for
        // 1920 by 1080 an area of 207360.
        const QRect all = painted.region.boundingRect();
        QVERIFY2(all.width() * all.height() < frame.width() * frame.height() / 10,
                 qPrintable(QStringLiteral("%1x%2 of %3x%4")
                                .arg(all.width())
                                .arg(all.height())
                                .arg(frame.width())
                                .arg(frame.height())));
    }

    // ---- the frame ------------------------------------------------------------------------

    void frameBuildsEachKind()
    {
        // The kind word in the answer is what selects the board, so these three words have to
        // match the `kind` the maps above carry.
        QCOMPARE(TvBoardView::boardClass("factory"), QString("FactoryBoard"));
        QCOMPARE(TvBoardView::boardClass("capacity"), QString("CapacityBoard"));
        QCOMPARE(TvBoardView::boardClass("stock"), QString("StockBoard"));
    }
};

// The test class is declared in this source file, so its generated meta-object code is included
// below. The macro's main creates the application object that widgets need before the first test
// runs.
QTEST_MAIN(TstTvProductionBoards)
#include "tst_tv_production_boards.moc"
