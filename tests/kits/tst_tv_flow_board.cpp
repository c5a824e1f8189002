// The flow board: its rules (tones, accents, sections, captions, page sizes, the table row's
// columns, the card grid, the stage outline, the ring's sweep, the countdown and the clock),
// its panels built for given heights and ticks (bars, lists, lanes, card grids, strips, the
// gauge), and the whole board on its canvas with the manual clock: the layout by `panel`, the
// empty strip, the ring kept over new maps and the tickers that build nothing.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "core/json_read.h"
#include "kits/tv_boards/flow_board.h"
#include "kits/tv_boards/flow_parts.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QTest>

#include <ctime>

using namespace std::chrono_literals;

namespace flow = tvb::flow;
namespace tf = tvb_flow;

namespace {

/// 2025-03-05 05:07:09 UTC: 14:07:09 in Japan.
constexpr qint64 kBase = 1741151229000;

// The text must be a valid JSON object, because the parse result is dereferenced and read as an
// object without a check.
kjson::Object parse(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

/// `n` records with a code "C<k>" (from 1) and the extra fields of `fields`.
kjson::Array records(int n, const kjson::Object &fields = {})
{
    kjson::Array list;
    for (int k = 1; k <= n; ++k) {
        // Each record starts as a copy of the shared fields. Code and title are set afterwards, so
        // they win over fields of the same name, and the code tells a test which record landed
        // where.
        kjson::Object item = fields;
        item["code"] = kjson::jstr(QStringLiteral("C%1").arg(k));
        item["title"] = kjson::jstr(QStringLiteral("Item %1").arg(k));
        list.push_back(item);
    }
    return list;
}

QList<tvb::FlowItem> objects(const kjson::Array &list)
{
    // The range takes the address of a value, so the array is wrapped in a named one that lives
    // through the loop.
    const kjson::Value value(list);
    QList<tvb::FlowItem> items;
    for (const kjson::Object &item : kjson::objects(&value))
        items.append(tvb::FlowItem::fromJson(item));
    return items;
}

/// The items under `root` named `name`, depth first in child order.
template <typename T = QGraphicsObject>
QList<T *> named(QGraphicsItem *root, const QString &name)
{
    QList<T *> found;
    // Held in a std::function so that the lambda can call itself. The root is tested too, and
    // plain graphics items, which have no object name, are not matched but their children are
    // still walked. Qt hands out children in stacking order, which is insertion order for equal Z
    // values, so the results follow the order in which a panel added its parts.
    const std::function<void(QGraphicsItem *)> walk = [&](QGraphicsItem *item) {
        QGraphicsObject *object = item->toGraphicsObject();
        if (object && object->objectName() == name) {
            // An object with the right name but another type is left out silently, so a size check
            // on the result also checks the type.
            if (auto *typed = qobject_cast<T *>(object))
                found.append(typed);
        }
        for (QGraphicsItem *child : item->childItems())
            walk(child);
    };
    walk(root);
    return found;
}

// The note is how these tests tell blocks apart: the rank for a bar row, the code for a list row
// or card, the total for a lane's badge and the icon name for a route station.
QStringList notes(const QList<tf::Block *> &blocks)
{
    QStringList out;
    for (const tf::Block *block : blocks)
        out << block->note;
    return out;
}

QString textOf(QGraphicsItem *root, const QString &name)
{
    const QList<tvb::Txt *> found = named<tvb::Txt>(root, name);
    return found.isEmpty() ? QStringLiteral("<none>") : found.first()->text();
}

/// A panel's content made by one build and owned by the test.
struct Made {
    // Deleting the item deletes its children with it, so pointers found through named() are valid
    // no longer than this struct.
    std::unique_ptr<V2Item> item;
    int pages = 1;
};

// Takes ownership of the raw item inside the content; the caller must not wrap or delete that
// pointer again.
Made made(tf::Content content)
{
    return {std::unique_ptr<V2Item>(content.item), content.pages};
}

} // namespace

class TstTvFlowBoard : public QObject {
    Q_OBJECT

private:
    // The clock is declared before the environment, so it is also destroyed after it. The time
    // source set in init() reads the clock through this member and must not be called once it is
    // gone.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    // Puts a whole board on the canvas and returns it ready for inspection. The map is copied into
    // a shared constant object, so a test may go on changing its own map, as gaugeKeepsItsRing
    // does, without touching what the board shows.
    FlowBoard *make(const kjson::Object &map, int tick = 0)
    {
        TvBoardContext context;
        context.data = std::make_shared<const kjson::Object>(map);
        context.tick = tick;
        // The next refresh lies 42 seconds ahead on the test's clock, not the machine's, so it is
        // still in the future after headerFooterAndTickers advances by 3 seconds.
        context.nextAt = QDateTime::fromMSecsSinceEpoch(tvb::nowMs() + 42'000);
        auto *board = new FlowBoard(context);
        m_env->place(board);
        // Queued events run before the flush, so that work they trigger is part of what the flush
        // completes and the caller can look up items at once.
        kDrainEvents();
        board->flush();
        return board;
    }
    static QGraphicsItem *root(FlowBoard *board) { return board->frame()->root(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The Japan clock must not depend on the machine's zone.
        qputenv("TZ", "America/New_York");
        // Makes the C library read TZ again; setting the variable alone may leave the old zone in
        // use. New York is five hours behind UTC on this date, so a clock that used the machine's
        // zone would show 00:07:09 and not 14:07:09.
        tzset();
    }
    // Qt runs this before each test function and again for each data row, so every run starts at
    // kBase with a fresh canvas.
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        // Board time is kBase plus what the manual clock has advanced, so it stands still until a
        // test moves it.
        tvb::setClock([this] { return kBase + m_clock->now().count(); });
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
    }
    void cleanup()
    {
        // The order matters: the environment goes first, while the time source still works for
        // whatever is on the canvas. The time source goes next, because it dereferences m_clock,
        // and the clock goes last.
        m_env.reset();
        tvb::setClock({});
        m_clock.reset();
    }

    void tonesAndAccents_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QColor>("accent");
        const QColor blue(0x25, 0x63, 0xEB);
        const QColor green(0x16, 0xA3, 0x4A);
        // An accent is six hex digits with or without one leading hash. Anything else falls back
        // to blue, including "#abc", a short form that QColor itself would accept. Each row also
        // carries an unrelated tone name: names match by exact case, so "Green" gets the neutral
        // colour.
        QTest::newRow("plain digits")
            << QByteArray("{\"meta\":{\"accent\":\"16A34A\"}}") << "green" << green;
        QTest::newRow("with hash")
            << QByteArray("{\"meta\":{\"accent\":\"#16A34A\"}}") << "red" << green;
        QTest::newRow("three digits")
            << QByteArray("{\"meta\":{\"accent\":\"#abc\"}}") << "Green" << blue;
        QTest::newRow("hash inside")
            << QByteArray("{\"meta\":{\"accent\":\"16#A34A\"}}") << "" << blue;
        QTest::newRow("no meta") << QByteArray("{\"meta\":7}") << "nope" << blue;
    }
    void tonesAndAccents()
    {
        QFETCH(QByteArray, map);
        QFETCH(QString, tone);
        QFETCH(QColor, accent);
        QCOMPARE(tvb::FlowPage::fromJson(parse(map)).accent, accent);
        // Serves as the expected table: a tone that is not in it must come out as the neutral
        // 0xFF8191A6.
        const QHash<QString, QColor> tones{{"green", QColor(0xFF10A875)},
                                           {"red", QColor(0xFFEA4C62)}};
        QCOMPARE(flow::tone(tone), tones.value(tone, QColor(0xFF8191A6)));
    }

    void layoutsByPanel_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("shown");
        // The panel name is matched exactly, and one that matches nothing shows the gauge, so
        // "Tasks" with a capital does not open the lanes. Each layout is recognised by one item
        // that it builds once.
        QTest::newRow("missing") << QByteArray("{}") << "panel-gauge";
        QTest::newRow("empty") << QByteArray("{\"panel\":\"\"}") << "panel-gauge";
        QTest::newRow("case") << QByteArray("{\"panel\":\"Tasks\"}") << "panel-gauge";
        QTest::newRow("tasks") << QByteArray("{\"panel\":\"tasks\"}") << "lane-urgent";
        QTest::newRow("zvr") << QByteArray("{\"panel\":\"zvr\"}") << "flow-funnel";
        QTest::newRow("logistics") << QByteArray("{\"panel\":\"logistics\"}") << "flow-route";
        QTest::newRow("cmr") << QByteArray("{\"panel\":\"cmr\"}") << "flow-steps";
        QTest::newRow("dx") << QByteArray("{\"panel\":\"dx\"}") << "flow-nodes";
    }
    void layoutsByPanel()
    {
        QFETCH(QByteArray, map);
        QFETCH(QString, shown);
        FlowBoard *board = make(parse(map));
        QCOMPARE(named(root(board), shown).size(), 1);
        // The ring belongs to the gauge alone, so finding it elsewhere would mean that two layouts
        // were built together.
        QCOMPARE(named(root(board), QStringLiteral("flow-ring")).size(),
                 shown == u"panel-gauge" ? 1 : 0);
        // Every layout fills the body and keeps the footer on the canvas.
        const QList<QGraphicsObject *> footer = named(root(board), QStringLiteral("flow-footer"));
        QCOMPARE(footer.size(), 1);
        QVERIFY(footer.first()->sceneBoundingRect().bottom() <=
                board->frame()->root()->size().height());
    }

    // The first text is the title and the second the caption; a third is ignored. A page mark is
    // added when there is more than one page, and the tick wraps by the page count: tick 5 of 3
    // pages is 5 % 3 = 2, shown as 3/3, and tick 5 of 2 pages is 5 % 2 = 1, shown as 2/2.
    void captions_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("pages");
        QTest::addColumn<int>("tick");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no section, 3 pages") << QStringList{"", ""} << 3 << 0 << ""
                                             << " · 1/3";
        QTest::newRow("one text") << QStringList{"Side"} << 1 << 0 << "Side"
                                  << "";
        QTest::newRow("three texts") << QStringList{"A", "b", "c"} << 1 << 0 << "A"
                                     << "b";
        QTest::newRow("tick 5 of 3") << QStringList{"A", "b"} << 3 << 5 << "A"
                                     << "b · 3/3";
        QTest::newRow("tick 5 of 2") << QStringList{"A", "b"} << 2 << 5 << "A"
                                     << "b · 2/2";
        // A list without entries must be handled before the first or second text is read, or the
        // lookup would run past its end.
        QTest::newRow("empty list") << QStringList{} << 1 << 0 << ""
                                    << "";
    }
    void captions()
    {
        QFETCH(QStringList, texts);
        QFETCH(int, pages);
        QFETCH(int, tick);
        QFETCH(QString, title);
        QFETCH(QString, caption);
        QCOMPARE(flow::panelTitle(texts), title);
        QCOMPARE(flow::panelCaption(texts, pages, tick), caption);
    }

    void sectionsReadTolerantly()
    {
        const kjson::Object board = parse("{\"sections\":{\"side\":[\"Ranking\",null,3],"
                                          "\"flow\":\"text\",\"urgent\":[]}}");
        const tvb::FlowPage page = tvb::FlowPage::fromJson(board);
        // Entries that are not text are turned into text and keep their place, so null still
        // counts as the caption. A section that is no list and one that is missing share the same
        // two-entry fallback, while an empty list stays empty.
        QCOMPARE(page.section("side"), (QStringList{"Ranking", "null", "3"}));
        QCOMPARE(page.section("flow"), (QStringList{"", ""}));
        QCOMPARE(page.section("table"), (QStringList{"", ""}));
        QCOMPARE(page.section("urgent"), QStringList());
        // A panel shows the caption with its pages; one without sections, only the pages.
        kjson::Object map = board;
        // Seven bars do not fit on one page of this height, which gives the caption two pages to
        // count.
        map["side"] = records(7);
        const tvb::FlowPage sided = tvb::FlowPage::fromJson(map);
        for (const int tick : {0, 1}) {
            tf::Build build(sided, tick, {});
            // The panel calls the lambda with the room left for its content and takes the page
            // count for the caption from the result. The 36 is added on top of the 246 that
            // barsPageByHeight uses for two pages. The caption is shown in capitals, hence NULL,
            // while the title keeps its case.
            std::unique_ptr<V2Item> side(build.panel(
                "side", [&](QSizeF in) { return build.bars(sided.side, in); }, {300, 246 + 36}));
            QCOMPARE(textOf(side.get(), "panel-title"), QString("Ranking"));
            QCOMPARE(textOf(side.get(), "panel-caption"),
                     tick == 0 ? QString("NULL · 1/2") : QString("NULL · 2/2"));
            std::unique_ptr<V2Item> table(build.panel(
                "table", [&](QSizeF in) { return build.bars(sided.side, in); }, {300, 246 + 36}));
            QCOMPARE(textOf(table.get(), "panel-title"), QString());
            QCOMPARE(textOf(table.get(), "panel-caption"),
                     tick == 0 ? QString(" · 1/2") : QString(" · 2/2"));
        }
    }

    void barsPageByHeight()
    {
        // Six rows of 40 fit in 246, so seven items need two pages. The last page is pulled back
        // to stay full: it starts at index 7 - 6 = 1 and shows 02 to 07, not 07 alone. Tick 2
        // wraps to the first page. A rank is the place in the whole list, not on the page.
        const QList<tvb::FlowItem> seven = objects(records(7, {{"tone", "green"}}));
        for (const int tick : {0, 1, 2}) {
            tf::Build build({}, tick, {});
            Made bars = made(build.bars(seven, {300, 246}));
            QCOMPARE(bars.pages, 2);
            const QList<tf::Block *> rows = named<tf::Block>(bars.item.get(), "bar-row");
            QCOMPARE(notes(rows), tick % 2 == 0
                                      ? (QStringList{"01", "02", "03", "04", "05", "06"})
                                      : (QStringList{"02", "03", "04", "05", "06", "07"}));
            // Dividers under every row but the page's last; the rows share the height.
            QVERIFY(rows.first()->divider && !rows.last()->divider);
            QCOMPARE(rows.first()->size().height(), 40.0);
        }
        // Too low for a row still shows one, and a rank above 99 keeps its digits.
        const QList<tvb::FlowItem> many = objects(records(120));
        // With one row a page, 120 items make 120 pages, and tick 99 shows index 99, which is rank
        // 100. The two-digit padding must not cut that third digit.
        tf::Build low({}, 99, {});
        Made one = made(low.bars(many, {300, 45}));
        QCOMPARE(one.pages, 120);
        QCOMPARE(notes(named<tf::Block>(one.item.get(), "bar-row")), QStringList{"100"});
        // No items: the notice, one page.
        Made none = made(low.bars({}, {300, 246}));
        // An empty list still reports one page, so a caption built from it carries no page mark
        // and the tick has a page count other than 0 to wrap by.
        QCOMPARE(none.pages, 1);
        QCOMPARE(none.item->objectName(), QString("flow-empty"));
    }

    void metersClampTheirShare_data()
    {
        QTest::addColumn<QByteArray>("progress");
        QTest::addColumn<qreal>("share");
        // The share is the progress divided by 100 and held between 0 and 1, so 150 fills the
        // meter and -5 leaves it empty. Text is accepted when it is wholly a number: "42.5" gives
        // 0.425, but "50%" counts as 0.
        QTest::newRow("over") << QByteArray("150") << 1.0;
        QTest::newRow("negative") << QByteArray("-5") << 0.0;
        QTest::newRow("percent sign") << QByteArray("\"50%\"") << 0.0;
        QTest::newRow("decimal text") << QByteArray("\"42.5\"") << 0.425;
        QTest::newRow("null") << QByteArray("null") << 0.0;
    }
    void metersClampTheirShare()
    {
        QFETCH(QByteArray, progress);
        QFETCH(qreal, share);
        // The progress is spliced in as raw JSON, so a row decides its type as well as its value:
        // 150 is a number, while "42.5" with its quotes is text.
        const kjson::Object item = parse("{\"progress\":" + progress + "}");
        tf::Build build({}, 0, {});
        Made bars = made(build.bars({tvb::FlowItem::fromJson(item)}, {300, 100}));
        const QList<tf::Meter *> meters = named<tf::Meter>(bars.item.get(), "flow-meter");
        QCOMPARE(meters.size(), 1);
        QCOMPARE(meters.first()->share(), share);
    }

    void tableListPages()
    {
        tf::Build build({}, 0, {});
        // 3 rows in room for 5 share the height; the last has no divider.
        Made few = made(build.list(objects(records(3)), {800, 180}));
        QCOMPARE(few.pages, 1);
        QList<tf::Block *> rows = named<tf::Block>(few.item.get(), "list-row");
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.first()->size().height(), 60.0);
        QVERIFY(rows[0]->divider && rows[1]->divider && !rows[2]->divider);
        // 12 rows, 5 a page: the third page overlaps, every row with a divider.
        tf::Build third({}, 2, {});
        // Twelve rows at five a page make three pages. Tick 2 would start at index 10 and show two
        // rows, so it is moved back to 12 - 5 = 7, which is C8. Unlike the bars, whose last row
        // has no divider even on a full page, a full list page keeps the divider under its last
        // row.
        Made many = made(third.list(objects(records(12)), {800, 180}));
        QCOMPARE(many.pages, 3);
        rows = named<tf::Block>(many.item.get(), "list-row");
        QCOMPARE(notes(rows), (QStringList{"C8", "C9", "C10", "C11", "C12"}));
        for (const tf::Block *row : rows)
            QVERIFY(row->divider);
        // The columns of a row 400 wide inside its margins, and of a wide one.
        const flow::Columns narrow = flow::listColumns(400);
        QCOMPARE(narrow.value, 100.0);
        QCOMPARE(narrow.meter, 70.0);
        QCOMPARE(narrow.title, 6.0);
        // Here 1660 remains and no minimum applies: 1000 + 360 + 300 uses all of it.
        const flow::Columns wide = flow::listColumns(224 + 1660);
        QCOMPARE(wide.title, 1000.0);
        QCOMPARE(wide.value, 360.0);
        QCOMPARE(wide.meter, 300.0);
        // A row 422 wide lays its title column out 6 wide.
        std::unique_ptr<V2Item> row(build.listRow(objects(records(1)).first(), {422, 40}, true));
        // The row's margins take 22, so 422 leaves the 400 of the narrow case, which ties the
        // drawn row to listColumns.
        QCOMPARE(named(row.get(), "list-title").first()->boundingRect().width(), 6.0);
    }

    void lanesPageAndCount()
    {
        // Four cards fit in 487, so nine tasks make three pages, and the last one starts at 9 - 4
        // = 5, which is C6. The badge counts all nine tasks, not the four on show.
        const QList<tvb::FlowItem> nine = objects(records(9, {{"tone", "red"}}));
        tf::Build build({}, 2, {});
        std::unique_ptr<V2Item> lane(
            build.lane("Urgent", nine, QColor(0xEA, 0x4C, 0x62), {300, 487}));
        QCOMPARE(notes(named<tf::Block>(lane.get(), "task-card")),
                 (QStringList{"C6", "C7", "C8", "C9"}));
        QCOMPARE(textOf(lane.get(), "lane-page"), QString("3/3"));
        QCOMPARE(notes(named<tf::Block>(lane.get(), "lane-badge")), QStringList{"9"});
        // Four in room for four: no page text.
        std::unique_ptr<V2Item> four(
            build.lane("Doing", nine.mid(0, 4), QColor(0x06, 0xB6, 0xD4), {300, 487}));
        // The tick is still 2 here, but a single page has nothing to count, so the page text is
        // not built at all.
        QCOMPARE(named(four.get(), "lane-page").size(), 0);
        QCOMPARE(named(four.get(), "task-card").size(), 4);
        // Below 147 one card a page; below 140 it runs past the lane, which clips it.
        for (const qreal height : {146.0, 139.0}) {
            // Nine tasks at one a page make nine pages, and tick 2 shows the third.
            std::unique_ptr<V2Item> low(build.lane("", nine, Qt::red, {300, height}));
            const QList<tf::Block *> cards = named<tf::Block>(low.get(), "task-card");
            QCOMPARE(cards.size(), 1);
            QCOMPARE(textOf(low.get(), "lane-page"), QString("3/9"));
            // 94 is the card's height. The comparison must be false at 146, where the card ends
            // inside the lane, and true at 139, where the clip flag checked next keeps the overrun
            // from being drawn over what lies below.
            QCOMPARE(cards.first()->y() + 94 > height, height < 140);
            QVERIFY(low->flags() & QGraphicsItem::ItemClipsChildrenToShape);
        }
        // No tasks: the dash and a badge of 0.
        std::unique_ptr<V2Item> none(build.lane("Queue", {}, Qt::blue, {300, 487}));
        QCOMPARE(textOf(none.get(), "lane-empty"), QString("—"));
        QCOMPARE(notes(named<tf::Block>(none.get(), "lane-badge")), QStringList{"0"});
        // Checks the rule directly, at the height where the lanes above showed four cards.
        QCOMPARE(flow::cardsPerLane(487), 4);
    }

    void tasksLayoutTitles()
    {
        // Titles and tasks are read independently: an empty section list takes the title away but
        // not the cards, and a lane whose value is text and not a list counts as having no tasks.
        const kjson::Object map = parse(
            "{\"panel\":\"tasks\",\"sections\":{\"urgent\":[],\"doing\":[\"Doing\",\"x\"]},"
            "\"lanes\":{\"urgent\":[{\"code\":\"U1\"},{\"code\":\"U2\"}],\"doing\":\"none\"}}");
        FlowBoard *board = make(map);
        QGraphicsObject *urgent = named(root(board), "lane-urgent").first();
        QCOMPARE(textOf(urgent, "lane-title"), QString());
        QCOMPARE(notes(named<tf::Block>(urgent, "task-card")), (QStringList{"U1", "U2"}));
        QGraphicsObject *doing = named(root(board), "lane-doing").first();
        QCOMPARE(textOf(doing, "lane-title"), QString("Doing"));
        QCOMPARE(textOf(doing, "lane-empty"), QString("—"));
    }

    void cardGrids()
    {
        // Route cards in 300: 2 rows of 3, each 138.5 high.
        tf::Build second({}, 1, {});
        // Two rows fill the height exactly: 8 + 138.5 + 7 + 138.5 + 8 = 300. Seven cards at six a
        // page make two pages, and the second starts at index 1, so it shows C2 to C7.
        Made route = made(second.cards(objects(records(7)), tf::Build::Card::Route, {900, 300}));
        QCOMPARE(route.pages, 2);
        QList<tf::Block *> cards = named<tf::Block>(route.item.get(), "route-card");
        QCOMPARE(notes(cards), (QStringList{"C2", "C3", "C4", "C5", "C6", "C7"}));
        QCOMPARE(cards.first()->size().height(), 138.5);
        QCOMPARE(cards.first()->pos(), QPointF(8, 8));
        // Index 3 is the first card of the second row, so its top is the margin, one card and one
        // gap down.
        QCOMPARE(cards[3]->y(), 8 + 138.5 + 7);
        // Four cards: two empty cells of the row's full height.
        tf::Build first({}, 0, {});
        Made four = made(first.cards(objects(records(4)), tf::Build::Card::Route, {900, 300}));
        const QList<tf::Block *> empty = named<tf::Block>(four.item.get(), "card-empty");
        // Four cards start a second row of three, and the two cells left in it are filled so that
        // the grid keeps its shape.
        QCOMPARE(empty.size(), 2);
        QCOMPARE(empty.first()->size().height(), 138.5);
        // Portfolio cards keep 110 from the top: 3 items two rows, 1 item one row.
        Made three = made(first.cards(objects(records(3)), tf::Build::Card::Portfolio, {600, 300}));
        cards = named<tf::Block>(three.item.get(), "portfolio-card");
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards.first()->size().height(), 110.0);
        // The third card opens the second row at 9 + 110 + 8 = 127. These cards keep their height,
        // where the route cards above stretch to fill the panel.
        QCOMPARE(cards[2]->pos(), QPointF(9, 9 + 110 + 8));
        QCOMPARE(named(three.item.get(), "card-empty").size(), 1);
        Made one = made(first.cards(objects(records(1)), tf::Build::Card::Portfolio, {600, 300}));
        QCOMPARE(named(one.item.get(), "portfolio-card").size(), 1);
        const QList<tf::Block *> right = named<tf::Block>(one.item.get(), "card-empty");
        // One filler and not three: cells are padded in rows that have begun, and the second row,
        // for which there is room, stays unbuilt.
        QCOMPARE(right.size(), 1);
        QVERIFY(right.first()->x() > 300);
        // Too low for one row: still one row a page.
        const flow::Grid low = flow::grid(2, 50, 110);
        QCOMPARE(low.rows, 1);
        QCOMPARE(low.pageSize, 2);
        Made squeezed =
            made(first.cards(objects(records(5)), tf::Build::Card::Portfolio, {600, 50}));
        QCOMPARE(squeezed.pages, 3);
        QCOMPARE(named(squeezed.item.get(), "portfolio-card").size(), 2);
    }

    void funnelOutlines()
    {
        const QPainterPath outline = flow::arrowOutline({200, 88}, true);
        QList<QPointF> points;
        // The last element closes the path by returning to the start, so it is left out of the
        // comparison.
        for (int i = 0; i < outline.elementCount() - 1; ++i)
            points << QPointF(outline.elementAt(i));
        QCOMPARE(points,
                 (QList<QPointF>{{0, 8}, {188, 8}, {200, 44}, {188, 80}, {0, 80}, {10, 44}}));
        // Element 5 is the middle of the left edge: 10 in when the stage is notched to take the
        // tip of the one before, and 0 when that edge is flat.
        QCOMPARE(QPointF(flow::arrowOutline({200, 88}, false).elementAt(5)), QPointF(0, 44));
        // Kept: the same size and flag make no new outline.
        const int made = flow::arrowOutlinesMade();
        Q_UNUSED(flow::arrowOutline({200, 88}, true));
        QCOMPARE(flow::arrowOutlinesMade(), made);

        tf::Build build({}, 0, {});
        for (const int n : {1, 4}) {
            std::unique_ptr<V2Item> strip(build.funnel(objects(records(n)), {900, 134}));
            QList<bool> notched;
            // A funnel stage uses the divider flag for its notch. The first stage has nothing
            // before it and stays flat, also when it stands alone.
            for (const tf::Block *stage : named<tf::Block>(strip.get(), "funnel-stage"))
                notched << stage->divider;
            QCOMPARE(notched, n == 1 ? QList<bool>{false} : (QList<bool>{false, true, true, true}));
        }
    }

    void stepBars_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<QList<qreal>>("shares");
        // A share is the value divided by the largest one, with a floor of 0.04 so that a bar
        // stays visible: 50 / 200 = 0.25. With all values at 0 the floor applies and nothing may
        // be divided by 0; a negative value gets the floor too.
        QTest::newRow("50 and 200") << QList<double>{50, 200} << QList<qreal>{0.25, 1};
        QTest::newRow("all zero") << QList<double>{0, 0} << QList<qreal>{0.04, 0.04};
        QTest::newRow("negative") << QList<double>{-20, 10} << QList<qreal>{0.04, 1};
    }
    void stepBars()
    {
        QFETCH(QList<double>, values);
        QFETCH(QList<qreal>, shares);
        kjson::Array items;
        for (const double value : values)
            items.push_back(kjson::Object{{"value", value}, {"text", "1"}});
        tf::Build build({}, 0, {});
        std::unique_ptr<V2Item> strip(build.steps(objects(items), {900, 84}));
        QList<qreal> drawn;
        for (const tf::Meter *meter : named<tf::Meter>(strip.get(), "flow-meter"))
            drawn << meter->share();
        // The sizes are compared first, because a failed comparison leaves the test before the
        // loop can index past the shorter list.
        QCOMPARE(drawn.size(), shares.size());
        for (qsizetype i = 0; i < drawn.size(); ++i)
            QVERIFY2(qAbs(drawn[i] - shares[i]) < 1e-9, qPrintable(QString::number(drawn[i])));
    }

    void routeLineAndWideStrips()
    {
        tf::Build build({}, 0, {});
        // These records name no icon, so a station's icon comes from its place on the line: with
        // six stations, two circles, two trucks and two boxes in order.
        std::unique_ptr<V2Item> line(build.routeLine(objects(records(6)), {900, 86}));
        QCOMPARE(
            notes(named<tf::Block>(line.get(), "route-station")),
            (QStringList{"fa-circle", "fa-circle", "fa-truck", "fa-truck", "fa-box", "fa-box"}));
        const QList<tf::Block *> connectors = named<tf::Block>(line.get(), "route-connector");
        // Connectors join neighbours, so six stations have five.
        QCOMPARE(connectors.size(), 5);
        const QList<tf::Block *> stations = named<tf::Block>(line.get(), "route-station");
        // The last connector leaves the fifth station and ends 8 past it.
        QCOMPARE(connectors.last()->x() + connectors.last()->size().width(),
                 stations[4]->x() + stations[4]->size().width() + 8);
        // Twelve items of any strip are all shown in equal shares.
        const QList<tvb::FlowItem> twelve = objects(records(12));
        // These strips do not page: unlike bars, lists and lanes, they narrow their parts until
        // all twelve fit.
        const QList<std::pair<V2Item *, QString>> strips{
            {build.funnel(twelve, {1200, 134}), "funnel-stage"},
            {build.steps(twelve, {1200, 84}), "flow-step"},
            {build.routeLine(twelve, {1200, 86}), "route-station"},
            {build.dxNodes(twelve, {1200, 88}), "flow-node"}};
        for (const auto &[strip, name] : strips) {
            // The strips were built as raw pointers; each pass takes over its own and frees it at
            // the end, so the parts found in it must not be used after that.
            std::unique_ptr<V2Item> owned(strip);
            const QList<tf::Block *> parts = named<tf::Block>(strip, name);
            QCOMPARE(parts.size(), 12);
            for (const tf::Block *part : parts)
                QCOMPARE(part->size().width(), parts.first()->size().width());
            QVERIFY(parts.last()->x() + parts.last()->size().width() <= 1200);
        }
        // Numbered nodes: an arrow after every node but the last.
        std::unique_ptr<V2Item> nodes(build.dxNodes(objects(records(3)), {900, 88}));
        QCOMPARE(named(nodes.get(), "node-arrow").size(), 2);
    }

    void ringSweeps_data()
    {
        QTest::addColumn<double>("coverage");
        QTest::addColumn<bool>("topRight");
        QTest::addColumn<bool>("bottomLeft");
        // The sweep runs clockwise from twelve and is held between nothing and a full turn. The
        // two sample points lie at 45 and 225 degrees, so 25 percent, which is 90 degrees, covers
        // the first alone, while 140 paints like 100 and -10 like 0.
        QTest::newRow("quarter") << 25.0 << true << false;
        QTest::newRow("full") << 100.0 << true << true;
        QTest::newRow("over") << 140.0 << true << true;
        QTest::newRow("zero") << 0.0 << false << false;
        QTest::newRow("negative") << -10.0 << false << false;
    }
    void ringSweeps()
    {
        QFETCH(double, coverage);
        QFETCH(bool, topRight);
        QFETCH(bool, bottomLeft);
        const QColor accent(0x25, 0x63, 0xEB);
        FlowRing ring(coverage, accent, 190);
        QImage image(190, 190, QImage::Format_ARGB32);
        // A new QImage holds undefined pixels, so it is cleared before painting.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        // Painted straight into the image, with no scene. Style option and widget are null here,
        // so the ring's paint must not read either.
        ring.paint(&painter, nullptr, nullptr);
        painter.end();
        // Points in the middle of the ring's band (radius 86.5) at 45° past twelve and at
        // 45° past six; the middle stays white.
        const qreal d = 86.5 / std::sqrt(2.0);
        const QColor track(0xE1, 0xE9, 0xF2);
        // With d about 61.2 the pixels read are (156, 33) and (33, 156), well inside the band and
        // away from its smoothed edges.
        const QColor tr = image.pixelColor(int(95 + d), int(95 - d));
        const QColor bl = image.pixelColor(int(95 - d), int(95 + d));
        QCOMPARE(tr, topRight ? accent : track);
        QCOMPARE(bl, bottomLeft ? accent : track);
        QCOMPARE(image.pixelColor(95, 95), QColor(Qt::white));
        // Just before three o'clock and just after it, for the quarter.
        if (coverage == 25.0) {
            // A row above the centre is before three o'clock and a row below is past it. Three and
            // four pixels at this radius are about two to three degrees, so the end of the sweep
            // is held close to 90.
            QCOMPARE(image.pixelColor(95 + 86, 92), accent);
            QCOMPARE(image.pixelColor(95 + 86, 99), track);
        }
        const kjson::Value text = kjson::jstr(QStringLiteral("62.5"));
        // Coverage may arrive as text: "62.5" is read as a number, and 62.5 / 100 x 360 = 225
        // degrees.
        QCOMPARE(flow::sweepDegrees(kjson::real(&text)), 225.0);
    }

    void gaugeKeepsItsRing()
    {
        const kjson::Object map = parse(
            "{\"coverage\":\"62.5\",\"coverage_text\":\"62.5%\",\"meta\":{\"accent\":\"0F766E\"},"
            "\"legend\":[{\"label\":\"A long label that wraps onto a second line and then is cut "
            "after it\",\"text\":\"1\"},{\"label\":\"B\"},{\"label\":\"C\"},{\"label\":\"D\"}]}");
        FlowBoard *board = make(map);
        // The pointer is kept on purpose: the comparisons below are about this very object and not
        // an equal one.
        FlowRing *ring = board->ring();
        QVERIFY(ring);
        QCOMPARE(ring->value(), 62.5);
        const QList<tf::Block *> tiles = named<tf::Block>(root(board), "legend-tile");
        QCOMPARE(tiles.size(), 4);
        for (const tf::Block *tile : tiles)
            QCOMPARE(tile->size().width(), tiles.first()->size().width());
        const QList<tvb::Txt *> labels = named<tvb::Txt>(tiles.first(), QString());
        // The tile's texts are searched together, and one of them has to have exactly two lines,
        // which shows that the long label wraps and then stops growing.
        bool wrapped = false;
        for (const tvb::Txt *label : labels)
            wrapped = wrapped || label->lines().size() == 2;
        QVERIFY(wrapped);
        // A new map with the same coverage and accent: the same ring, no repaint asked.
        TvBoardContext context = board->context();
        // The data pointer and the tick are new but the contents are equal, so the board has to
        // compare values, not pointers, to leave the ring's change count at 0.
        context.data = std::make_shared<const kjson::Object>(map);
        context.tick = 1;
        board->setContext(context);
        board->flush();
        QCOMPARE(board->ring(), ring);
        QCOMPARE(ring->changes(), 0);
        kjson::Object changed = map;
        // A different coverage is passed to the existing ring and counts as one change; building a
        // new ring would fail the pointer check.
        changed["coverage"] = 70;
        context.data = std::make_shared<const kjson::Object>(changed);
        board->setContext(context);
        board->flush();
        QCOMPARE(board->ring(), ring);
        QCOMPARE(ring->changes(), 1);
        // Another layout lets the ring go.
        context.data = std::make_shared<const kjson::Object>(parse("{\"panel\":\"zvr\"}"));
        board->setContext(context);
        board->flush();
        // From here the old pointer must not be used, as the board no longer has a ring.
        QVERIFY(!board->ring());
    }

    void headerFooterAndTickers()
    {
        // The code under `meta` is a heading and does not choose the layout: there is no `panel`
        // here, so this is the gauge even though the code reads zvr. Code and period are joined
        // and shown in capitals.
        const kjson::Object map =
            parse("{\"meta\":{\"code\":\"zvr\",\"title\":\"Funnel\"},\"period\":\"March\","
                  "\"updated\":\"2025/03/05 14:00\",\"copy\":{\"updated\":\"Updated\",\"refresh\":"
                  "\"Next in\",\"live\":\"live\"}}");
        FlowBoard *board = make(map);
        QCOMPARE(textOf(root(board), "flow-code"), QString("ZVR · MARCH"));
        // No key figures: the strip keeps its height and shows nothing.
        const QList<tf::Block *> strip = named<tf::Block>(root(board), "flow-kpis");
        QCOMPARE(strip.first()->size().height(), 84.0);
        QVERIFY(strip.first()->childItems().isEmpty());
        // The clock reads Japan time whatever the machine's zone.
        QCOMPARE(flow::clockTexts(tvb::jstNow()), (QStringList{"14:07:09", "JST · 2025/03/05"}));
        // The countdown: whole seconds, 0 once passed; nothing after it without `seconds`.
        const QDateTime next = QDateTime::fromMSecsSinceEpoch(kBase + 1'900);
        // 1900 ms left counts as 1 second, cut down and not rounded up to 2. At 5000 ms the time
        // passed 3100 ms ago, and the result stops at 0 instead of going negative.
        QCOMPARE(flow::secondsLeft(next, kBase), 1);
        QCOMPARE(flow::secondsLeft(next, kBase + 5'000), 0);
        QString text;
        // The line comes in spans, each with a flag for emphasis; they are joined here because
        // just the wording is compared.
        for (const auto &[span, strong] :
             flow::refreshSpans(tvb::FlowPage::fromJson(map).copy, "2025/03/05 14:00", 0))
            text += span;
        QCOMPARE(text, QString("Updated 2025/03/05 14:00 · Next in 0"));
        // A second passes: the tickers redraw, nothing is built.
        const int builds = board->frame()->buildCount();
        m_clock->advance(3s);
        kDrainEvents();
        QCOMPARE(board->frame()->buildCount(), builds);
        QVERIFY(board->seconds()->running());
        // A hidden board has to stop its ticker, or it would go on waking up for something nobody
        // sees. The events are drained before the state is read again.
        board->hide();
        kDrainEvents();
        QVERIFY(!board->seconds()->running());
    }

    void frameShowsItForUnclaimedKinds()
    {
        // The frame's own table: no kind and an unknown one both name this board.
        QCOMPARE(TvBoardView::boardClass(QString()), QString("FlowBoard"));
        QCOMPARE(TvBoardView::boardClass(QStringLiteral("nope")), QString("FlowBoard"));
        QCOMPARE(TvBoardView::boardClass(QStringLiteral("groups")), QString("GroupsBoard"));
    }
};

// The test class is defined in this source file, so the moc output has to be included after it; Qt
// finds the test functions through that data.
QTEST_MAIN(TstTvFlowBoard)
#include "tst_tv_flow_board.moc"
