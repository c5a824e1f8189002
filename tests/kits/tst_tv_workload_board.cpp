// The workload board: its figures and dates by language, the rotation through the groups and the
// orders pages with the manual clock, and the chart, comparison and orders panels on the canvas.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/workload_board.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace std::chrono_literals;
namespace twl = tvb::workload;

namespace {

/// 2025-03-07 12:04:09 UTC: 21:04:09 on a Friday in Japan.
constexpr qint64 kBase = 1741349049000;

// The order of the arguments matters at the calls: `week(60, 2)` sets 60 total minutes and a count
// of 2. The comparison ranks groups by these two, so most callers leave the last two at zero.
kjson::Object week(double total, double count, double worked = 0, double minutes = 0)
{
    return kjson::Object{{"total_minutes", total},
                         {"count", count},
                         {"worked_minutes", worked},
                         {"minutes", minutes}};
}

// The label is the key in capitals, so a test can tell a group's own label ("A") from the text
// that `copy` supplies for "all" ("All", not "ALL"). An omitted `weekBlock` still leaves an empty
// "week" object in the metrics.
kjson::Object group(const QString &key, int orders = 0, kjson::Object weekBlock = {})
{
    kjson::Array list;
    // Codes count from 1, so with 13 rows to a page the second page begins at "OS 14". The due
    // date lies after the "today" of `boardMap`, so no order is late unless a test changes it.
    for (int i = 0; i < orders; ++i)
        list.push_back(kjson::Object{{"code", kjson::jstr(QStringLiteral("OS %1").arg(i + 1))},
                                     {"due", "2025-03-10"},
                                     {"planned_minutes", 120},
                                     {"worked_minutes", 60},
                                     {"remaining_minutes", 60}});
    return kjson::Object{{"key", kjson::jstr(key)},
                         {"label", kjson::jstr(key.toUpper())},
                         {"metrics", kjson::Object{{"week", weekBlock}}},
                         {"orders", list}};
}

// Builds the whole context document. The groups go in as given, and their order is the order of
// the rotation.
kjson::Object boardMap(const kjson::Array &groups, const QString &variant = "production",
                       kjson::Value rotate = nullptr)
{
    kjson::Object config;
    // A null `rotate` leaves the key out altogether instead of writing a null, which is how the
    // "absent" case reaches the board's default period.
    if (!rotate.is_null())
        config["rotateMs"] = rotate;
    return kjson::Object{
        {"kind", "workload"},
        {"variant", kjson::jstr(variant)},
        {"lang", "en"},
        {"config", config},
        {"copy", kjson::Object{{"all", "All"}, {"none", "None"}, {"items", "items"}}},
        {"payload",
         kjson::Object{
             {"groups", groups},
             {"today", "2025-03-07"},
             {"periods", kjson::Object{{"week", kjson::Array{"2025-03-03", "2025-03-09"}}}}}}};
}

} // namespace

// Tests build a board with `make`, replace its data with `renew` and move time with `pass`. Time
// comes from the manual clock alone, so a period of two minutes costs no waiting and its last
// millisecond can be checked exactly.
class TstTvWorkloadBoard : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    // Places the board on the test canvas, drains the events this raises and then flushes, so the
    // item tree can be searched as soon as this returns. The caller borrows the pointer and must
    // not delete it.
    WorkloadBoard *make(kjson::Object map)
    {
        TvBoardContext context;
        context.data = std::make_shared<const kjson::Object>(std::move(map));
        context.host = BoardHost{QStringLiteral("https://acme.brisel.test"), false};
        auto *board = new WorkloadBoard(context);
        m_env->place(board);
        kDrainEvents();
        board->flush();
        return board;
    }
    // Hands new data to the same board, so the rotation state from before is still there to be
    // tested. A second `make` would start from nothing.
    static void renew(WorkloadBoard *board, kjson::Object map)
    {
        TvBoardContext context;
        context.data = std::make_shared<const kjson::Object>(std::move(map));
        board->setContext(context);
        board->flush();
    }
    // The order is needed: advancing makes timers due, draining lets them run, and flushing
    // applies what they changed. A check made before the last two steps could still see the old
    // group.
    void pass(WorkloadBoard *board, std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        board->flush();
    }
    // Walks the tree depth first and leaves out `parent` itself. An empty name accepts any item of
    // type T. The order follows `childItems()`, which sorts by stacking, so indexes such as
    // `at(1)` in the tests rely on siblings being stacked in their reading order.
    template <typename T>
    static QList<T *> under(QGraphicsItem *parent, const QString &name = {})
    {
        QList<T *> found;
        for (QGraphicsItem *child : parent->childItems()) {
            // Plain graphics items have no object name and no meta type, so they yield null here
            // and can't match. Their children are still searched below.
            QGraphicsObject *object = child->toGraphicsObject();
            auto *typed = object ? qobject_cast<T *>(object) : nullptr;
            if (typed && (name.isEmpty() || object->objectName() == name))
                found.append(typed);
            found += under<T>(child, name);
        }
        return found;
    }
    static QStringList textsUnder(QGraphicsItem *parent, const QString &name = {})
    {
        QStringList texts;
        for (tvb::Txt *text : under<tvb::Txt>(parent, name))
            texts.append(text->text());
        return texts;
    }
    // Anything but exactly one match comes back as its number in brackets, such as "<0>". That
    // keeps a text that is absent apart from one that is there but empty, which the pager checks
    // depend on.
    static QString textOf(QGraphicsItem *parent, const QString &name)
    {
        const QStringList texts = textsUnder(parent, name);
        return texts.size() == 1 ? texts.first() : QStringLiteral("<%1>").arg(texts.size());
    }
    /// The text of a named figure (one line, or the figure and its unit).
    static QString figure(QGraphicsItem *parent, const QString &name)
    {
        // Searches by the base type, because a figure may be a single text or an item holding
        // several.
        const QList<V2Item *> found = under<V2Item>(parent, name);
        if (found.size() != 1)
            return QStringLiteral("<%1>").arg(found.size());
        if (auto *text = qobject_cast<tvb::Txt *>(found.first()))
            return text->text();
        // The parts are joined with nothing between them, so the space in "2 h" has to come from
        // the parts themselves.
        return textsUnder(found.first()).join(QString());
    }
    static QGraphicsItem *root(WorkloadBoard *board) { return board->frame()->root(); }

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row. The clock must
    // exist before `setClock`, because the lambda reads `m_clock` through `this` whenever the
    // board asks for the time.
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        tvb::setClock([this] { return kBase + m_clock->now().count(); });
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
    }
    // Takes things down in the reverse order of `init`. The canvas goes first, while the time
    // function still works; the function is then cleared before the clock, or it would dereference
    // an empty pointer.
    void cleanup()
    {
        m_env.reset();
        tvb::setClock({});
        m_clock.reset();
    }

    void figuresAndDates()
    {
        // Figures carry at most one decimal, with separators by language. 7.96 rounds to 8.0 and
        // loses its zero, and an infinite value becomes "0" instead of reaching the screen.
        QCOMPARE(twl::num(1234.56, "en"), QString("1,234.6"));
        QCOMPARE(twl::num(1234.56, "pt"), QString("1.234,6"));
        QCOMPARE(twl::num(7.96, "en"), QString("8"));
        QCOMPARE(twl::num(0, "en"), QString("0"));
        QCOMPARE(twl::num(-2.5, "en"), QString("-2.5"));
        QCOMPARE(twl::num(std::numeric_limits<double>::infinity(), "en"), QString("0"));
        const auto block = [](const kjson::Object &json) {
            return tvb::WorkloadBlock::fromJson(json);
        };
        // A figure is dashed when its minutes are zero and some items are missing. Either one
        // alone shows the number. With `true` as second argument `total_minutes` decides instead,
        // so 90 minutes with a total of 0 is still dashed.
        QVERIFY(twl::dashed(block({{"minutes", 0}, {"missing", 2}})));
        QVERIFY(!twl::dashed(block({{"minutes", 90}, {"missing", 2}})));
        QVERIFY(!twl::dashed(block({{"minutes", 0}, {"missing", 0}})));
        QVERIFY(twl::dashed(block({{"minutes", 90}, {"total_minutes", 0}, {"missing", 2}}), true));
        // Only Portuguese puts the day first here. A time after the date is ignored, and both
        // unreadable text and an impossible day such as 30 February fall back to "01/01".
        QCOMPARE(twl::shortDate("2025-03-07", "pt"), QString("07/03"));
        QCOMPARE(twl::shortDate("2025-03-07", "jp"), QString("03/07"));
        QCOMPARE(twl::shortDate("2025-03-07T10:00:00Z", "en"), QString("03/07"));
        QCOMPARE(twl::shortDate("x", "en"), QString("01/01"));
        QCOMPARE(twl::shortDate("2025-02-30", "pt"), QString("01/01"));
        const QDateTime tuesday(QDate(2026, 12, 15), QTime(9, 0));
        QCOMPARE(twl::clockDate(tuesday, "jp"), QString("12月15日火曜日 · JST"));
        QCOMPARE(twl::clockDate(tuesday, "pt"), QString("terça-feira, 15 de dez. · JST"));
        QCOMPARE(twl::clockDate(tuesday, "en"), QString("Tuesday, Dec 15 · JST"));
        // A language without its own wording gets the English form.
        QCOMPARE(twl::clockDate(tuesday, "tl"), QString("Tuesday, Dec 15 · JST"));
        // Equal ends shrink to one date. A list without both ends gives an empty text, not half a
        // range.
        QCOMPARE(twl::range({"2025-03-07", "2025-03-07"}, "pt"), QString("07/03"));
        QCOMPARE(twl::range({"2025-03-03", "2025-03-09"}, "en"), QString("03/03 – 03/09"));
        QCOMPARE(twl::range({"2025-03-07"}, "en"), QString());
        QCOMPARE(twl::range({}, "en"), QString());
        // (10 - 3) / 10 gives 70. With a count of 0 there is nothing to divide by: the text is a
        // dash while the number is a full 100.
        QCOMPARE(twl::coverage(block({{"count", 10}, {"missing", 3}}), "en"),
                 (std::pair<double, QString>{70, "70%"}));
        QCOMPARE(twl::coverage(block({{"count", 0}}), "en").second, QString("—"));
        QCOMPARE(twl::coverage(block({{"count", 0}}), "en").first, 100.0);
        // An unreadable colour is replaced, not dropped, so the list keeps its length. An empty
        // list gives the seven default colours.
        const QList<QColor> colors = twl::palette({"#0E9885", "12345"});
        QCOMPARE(colors, (QList<QColor>{QColor("#0E9885"), QColor("#2563EB")}));
        QCOMPARE(twl::palette({}).size(), 7);
        // With no period to start from, the dates run over 14 days from a fixed first day.
        QCOMPARE(twl::chartDates({}).first(), QString("2000-01-01"));
        QCOMPARE(twl::chartDates({}).last(), QString("2000-01-14"));
        // Rows follow the height but stay within 1 to 7 for the comparison and 1 to 30 for the
        // orders, so a panel too low for a row still counts one.
        QCOMPARE(twl::compareRows(300), 4);
        QCOMPARE(twl::compareRows(10), 1);
        QCOMPARE(twl::compareRows(5000), 7);
        QCOMPARE(twl::orderRows(400), 13);
        QCOMPARE(twl::orderRows(60), 1);
        QCOMPARE(twl::orderRows(2000), 30);
        // 30 orders at 12 rows make 3 pages of 5000 ms, so 15000 outlasts the 10000 asked for. 3
        // orders fit one page and the longer 10000 stands. With `false` the pages don't count at
        // all.
        QCOMPARE(twl::groupDuration(true, 10000, 30, 12), 15000);
        QCOMPARE(twl::groupDuration(true, 10000, 3, 12), 10000);
        QCOMPARE(twl::groupDuration(false, 10000, 30, 1), 10000);
        // Ties keep the list order; "all" is never compared.
        const QList<tvb::WorkloadGroup> groups =
            tvb::WorkloadPage::fromJson(
                boardMap({group("all", 0, week(900, 9)), group("a", 0, week(60, 2)),
                          group("b", 0, week(120, 1)), group("c", 0, week(60, 2)),
                          group("d", 0, week(60, 3))}))
                .groups;
        QStringList keys;
        // These are pointers to groups, so the list is kept in a named variable while the keys are
        // read.
        for (const tvb::WorkloadGroup *g : twl::compared(groups))
            keys.append(g->key);
        QCOMPARE(keys, (QStringList{"b", "d", "a", "c"}));
    }

    // The first column is JSON text, which lets one row pass a number and another a quoted string.
    // The period is held between 5000 and 120000, and a string counts if it reads as a number.
    void rotationPeriod_data()
    {
        QTest::addColumn<QString>("rotate");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("below") << "1000" << qint64(5000);
        QTest::newRow("above") << "500000" << qint64(120000);
        QTest::newRow("fraction") << "15000.9" << qint64(15000);
        QTest::newRow("absent") << "" << qint64(15000);
        QTest::newRow("text") << "\"20000\"" << qint64(20000);
        QTest::newRow("unreadable") << "\"soon\"" << qint64(15000);
    }
    void rotationPeriod()
    {
        QFETCH(QString, rotate);
        QFETCH(qint64, expected);
        // Empty text and text that fails to parse both become null, which `boardMap` turns into a
        // missing key.
        const kjson::Value value = rotate.isEmpty()
                                       ? kjson::Value()
                                       : kjson::parse(rotate.toUtf8()).value_or(kjson::Value());
        WorkloadBoard *board = make(boardMap({group("all"), group("a")}, "standard", value));
        QCOMPARE(board->armedMs(), expected);
        // Stopping one millisecond short and then adding it pins the change to the exact end of
        // the period; a single long step would also accept an early change.
        pass(board, std::chrono::milliseconds(expected - 1));
        QCOMPARE(board->currentKey(), QString("all"));
        pass(board, 1ms);
        QCOMPARE(board->currentKey(), QString("a"));
    }

    void groupStaysForEveryOrdersPage()
    {
        // The first group is timed with 12 rows, before the list was laid out.
        WorkloadBoard *board =
            make(boardMap({group("all", 30), group("a", 3)}, "production", 10000));
        QCOMPARE(board->armedMs(), 15000);
        pass(board, 15000ms);
        QCOMPARE(board->currentKey(), QString("a"));
        // The time is worked out anew for each group: 3 orders need one page, so "a" falls back to
        // the 10000 set in the config.
        QCOMPARE(board->armedMs(), 10000);
    }

    void rotatesInListOrder()
    {
        WorkloadBoard *board =
            make(boardMap({group("all"), group("a"), group("b")}, "standard", 5000));
        QCOMPARE(textOf(root(board), "group-name"), QString("All"));
        QCOMPARE(board->currentKey(), QString("all"));
        // Four steps over three groups, so the passage from the last back to the first is covered,
        // and `steps` goes on counting past it.
        const QStringList expected{"a", "b", "all", "a"};
        for (int i = 0; i < expected.size(); ++i) {
            pass(board, 5000ms);
            QCOMPARE(board->currentKey(), expected.at(i));
            QCOMPARE(board->steps(), i + 1);
        }
        QCOMPARE(textOf(root(board), "group-name"), QString("A"));
        QCOMPARE(under<V2Item>(root(board), "tab-current").size(), 1);
    }

    // The current group's tab has a drop shadow in both variants: under its bottom edge the
    // drawing darkens the ground, where the other tabs leave it clear.
    void currentTabCastsAShadow_data()
    {
        QTest::addColumn<QString>("variant");
        QTest::newRow("standard") << "standard";
        QTest::newRow("production") << "production";
    }
    void currentTabCastsAShadow()
    {
        QFETCH(QString, variant);
        WorkloadBoard *board =
            make(boardMap({group("all"), group("a"), group("b")}, variant, 5000));
        // Names are compared whole, so the search for "tab" doesn't pick up "tab-current".
        const QList<V2Item *> current = under<V2Item>(root(board), "tab-current");
        const QList<V2Item *> others = under<V2Item>(root(board), "tab");
        QCOMPARE(current.size(), 1);
        QVERIFY(!others.isEmpty());
        // The alpha a tab paints 3 pixels below the middle of its bottom edge, drawn alone.
        const auto below = [](V2Item *tab) {
            const QRectF bounds = tab->boundingRect();
            // The extra 40 pixels leave a margin of 20 on each side, so the sampled point lies
            // inside the image even for a tab that paints nothing beyond its edge.
            QImage image(bounds.size().toSize() + QSize(40, 40),
                         QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            p.translate(20 - bounds.left(), 20 - bounds.top());
            // Calling `paint` directly draws this item alone, without its children or the ground
            // behind it, so any alpha below the edge is the tab's own. The tab's `paint` has to do
            // without its option and widget, which are null here.
            tab->paint(&p, nullptr, nullptr);
            p.end();
            // The point is in the tab's own coordinates, so it needs the same shift as the
            // painter.
            const QPointF at = QPointF(20 - bounds.left(), 20 - bounds.top()) +
                               QPointF(tab->size().width() / 2, tab->size().height() + 3);
            return qAlpha(image.pixel(at.toPoint()));
        };
        // The bounding rectangle must take in the shadow, since Qt expects an item to paint within
        // it and uses it to decide what to redraw.
        QVERIFY(current.first()->boundingRect().bottom() > current.first()->size().height());
        QVERIFY(below(current.first()) > 0);
        for (V2Item *tab : others) {
            QCOMPARE(tab->boundingRect(), QRectF(QPointF(), tab->size()));
            QCOMPARE(below(tab), 0);
        }
    }

    void oneGroupStartsAgain()
    {
        WorkloadBoard *board = make(boardMap({group("all", 30)}, "production", 5000));
        QCOMPARE(board->armedMs(), 15000);
        pass(board, 5000ms);
        // 5000 ms is one orders page, so the page moves on while the group's 15000 ms are still
        // running.
        QCOMPARE(board->pageTick(), 1);
        pass(board, 10000ms);
        // With one group the step leads back to that same group. It still counts as a step, and
        // the orders return to their first page.
        QCOMPARE(board->steps(), 1);
        QCOMPARE(board->currentKey(), QString("all"));
        QCOMPARE(board->pageTick(), 0);
    }

    void vanishedKeyShowsFirstThenSecond()
    {
        WorkloadBoard *board =
            make(boardMap({group("all"), group("a"), group("b")}, "standard", 5000));
        pass(board, 5000ms);
        pass(board, 5000ms);
        QCOMPARE(board->currentKey(), QString("b"));
        // The board stood on the third group, which is now gone. The first is shown in its place,
        // and the next step goes on from there to the second.
        renew(board, boardMap({group("all"), group("a")}, "standard", 5000));
        QCOMPARE(textOf(root(board), "group-name"), QString("All"));
        pass(board, 5000ms);
        QCOMPARE(board->currentKey(), QString("a"));
    }

    void noGroupsThenGroupsAgain()
    {
        WorkloadBoard *board = make(boardMap({}, "standard", 5000));
        QVERIFY(under<V2Item>(root(board), "content").isEmpty());
        QVERIFY(under<V2Item>(root(board), "tab").isEmpty());
        // A whole period without groups must not count as a step, or the groups that arrive later
        // would start from the wrong place.
        pass(board, 5000ms);
        QCOMPARE(board->steps(), 0);
        renew(board, boardMap({group("all"), group("a")}, "standard", 5000));
        QCOMPARE(textOf(root(board), "group-name"), QString("All"));
        pass(board, 5000ms);
        QCOMPARE(board->currentKey(), QString("a"));
        QCOMPARE(board->steps(), 1);
    }

    void hiddenBoardHoldsStill()
    {
        WorkloadBoard *board = make(boardMap({group("all"), group("a")}, "standard", 5000));
        board->hide();
        pass(board, 20000ms);
        QCOMPARE(board->steps(), 0);
        // The 20000 ms spent hidden are not made up. A full period starts on showing, so 4999 ms
        // change nothing and one more does. Events are drained before the clock moves, so the show
        // is dealt with at the present time.
        board->show();
        kDrainEvents();
        pass(board, 4999ms);
        QCOMPARE(board->steps(), 0);
        pass(board, 1ms);
        QCOMPARE(board->steps(), 1);
    }

    void comparisonPages()
    {
        kjson::Array groups{group("all")};
        // Totals fall from 900 by 10 a group, so the ranking equals the order of creation and the
        // names on each page are known beforehand.
        for (int i = 0; i < 9; ++i)
            groups.push_back(group(QStringLiteral("g%1").arg(i), 0, week(900 - i * 10, 1)));
        WorkloadBoard *board = make(boardMap(groups, "standard", 5000));
        const QStringList pagers{"1 / 3", "2 / 3", "3 / 3", "1 / 3"};
        const QList<QStringList> names{{"G0", "G1", "G2", "G3"}, {"G4", "G5", "G6", "G7"}, {"G8"}};
        for (int i = 0; i < 4; ++i) {
            // The panel is built for this call and belongs to the test, which deletes it at the
            // end of each round. Nine groups at four rows give pages of 4, 4 and 1.
            std::unique_ptr<V2Item> panel(board->comparison({400, 300}));
            QCOMPARE(board->compareRowsShown(), 4);
            QCOMPARE(textOf(panel.get(), "compare-pager"), pagers.at(i));
            // The fourth round is back on the first page and only checks the pager, as `names` has
            // three entries.
            if (i < 3)
                QCOMPARE(textsUnder(panel.get(), "compare-name"), names.at(i));
            pass(board, 5000ms);
        }
        renew(board, boardMap({group("all")}, "standard", 5000));
        std::unique_ptr<V2Item> alone(board->comparison({400, 300}));
        QVERIFY(textsUnder(alone.get(), "compare-name").isEmpty());
        // The pager text exists but is empty; a missing one would read "<0>".
        QCOMPARE(textOf(alone.get(), "compare-pager"), QString());
    }

    void standardComparisonWidth()
    {
        QCOMPARE(qRound(twl::comparisonWidth(1000)), 402);
        QCOMPARE(twl::comparisonWidth(600), 300.0);
        WorkloadBoard *board = make(boardMap({group("all")}, "standard"));
        const QList<V2Item *> cards = under<V2Item>(root(board), "panel-comparison");
        QCOMPARE(cards.size(), 1);
        // The cast is unchecked and holds only while the card sits directly in a `V2Item`, whose
        // width is the one the panel was measured from.
        const qreal row = static_cast<V2Item *>(cards.first()->parentItem())->size().width();
        QCOMPARE(cards.first()->size().width(), twl::comparisonWidth(row));
        QVERIFY(under<V2Item>(root(board), "panel-orders").isEmpty());
    }

    void ordersPages()
    {
        kjson::Object all = group("all", 30);
        // This is a copy of the list. The changes below reach the board only because the copy is
        // put back into `all` afterwards.
        kjson::Array orders = all["orders"].as_array();
        orders[0].as_object()["missing"] = true;
        orders[0].as_object()["planned_minutes"] = 0;
        orders[0].as_object()["worked_minutes"] = 0;
        orders[0].as_object()["remaining_minutes"] = 0;
        // The first order is due on the board's "today", the second a day before and the third has
        // no date: the three cases of the due column.
        orders[0].as_object()["due"] = "2025-03-07";
        orders[1].as_object()["due"] = "2025-03-06";
        orders[2].as_object()["due"] = "";
        all["orders"] = orders;
        WorkloadBoard *board = make(boardMap({all, group("a")}, "production", 5000));
        // At 400 high there is room for 13 rows, so 30 orders take 3 pages.
        std::unique_ptr<V2Item> list(board->ordersList({500, 400}));
        QCOMPARE(board->ordersRows(), 13);
        QCOMPARE(under<V2Item>(list.get(), "order").size(), 13);
        QCOMPARE(textOf(list.get(), "orders-pager"), QString("1 / 3"));
        const QList<V2Item *> rows = under<V2Item>(list.get(), "order");
        // An order marked missing shows a dash for its zero planned and remaining time, but zero
        // worked time is a real figure and stays "0 h".
        QCOMPARE(figure(rows.at(0), "planned_minutes"), QString("—"));
        QCOMPARE(figure(rows.at(0), "worked_minutes"), QString("0 h"));
        QCOMPARE(figure(rows.at(0), "remaining_minutes"), QString("—"));
        QCOMPARE(figure(rows.at(1), "planned_minutes"), QString("2 h"));
        QCOMPARE(textsUnder(rows.at(0), "order-missing"), QStringList{"!"});
        QCOMPARE(under<tvb::Txt>(rows.at(0), "order-missing").first()->style().color,
                 QColor(0xA8, 0x77, 0x29));
        // Due today is not yet late; only the day before takes the late name and colour.
        QCOMPARE(textsUnder(rows.at(0), "order-due"), QStringList{"03/07"});
        QCOMPARE(textsUnder(rows.at(1), "order-late"), QStringList{"03/06"});
        QCOMPARE(under<tvb::Txt>(rows.at(1), "order-late").first()->style().color,
                 QColor(0xB8, 0x49, 0x33));
        QCOMPARE(textsUnder(rows.at(2), "order-due"), QStringList{"—"});
        QVERIFY(textsUnder(rows.at(3), "order-missing").isEmpty());
        // The config asks for 5000 ms, but the orders pages keep the group for longer, so this
        // moves to the second page and not to group "a".
        pass(board, 5000ms);
        std::unique_ptr<V2Item> next(board->ordersList({500, 400}));
        QCOMPARE(textOf(next.get(), "orders-pager"), QString("2 / 3"));
        QCOMPARE(textsUnder(under<V2Item>(next.get(), "order").first()).first(), QString("OS 14"));
        // `ordersRows` tells the rows of the list built last, so it is read right after each call.
        // All 30 fit here and the pager is left empty.
        std::unique_ptr<V2Item> tall(board->ordersList({500, 2000}));
        QCOMPARE(board->ordersRows(), 30);
        QCOMPARE(textOf(tall.get(), "orders-pager"), QString());
        std::unique_ptr<V2Item> low(board->ordersList({500, 60}));
        QCOMPARE(board->ordersRows(), 1);
    }

    void chartPieces()
    {
        kjson::Object all = group("all");
        WorkloadBoard *board = make(boardMap({all}, "standard"));
        QList<V2Item *> charts = under<V2Item>(root(board), "chart");
        QCOMPARE(charts.size(), 1);
        QVERIFY(under<V2Item>(charts.first(), "piece-worked").isEmpty());
        QVERIFY(under<V2Item>(charts.first(), "piece-remaining").isEmpty());
        // Days without work still take their place: 14 dashes, and the marker for today.
        QCOMPARE(textsUnder(charts.first(), "day-total"), QStringList(14, "—"));
        QCOMPARE(under<V2Item>(charts.first(), "today").size(), 1);

        // 4 March has 60 minutes left and 120 worked, 3 hours in all. 5 March has 240 left and is
        // the tallest, so it sets the scale.
        all["days"] = kjson::Object{{"2025-03-04", 60}, {"2025-03-05", 240}};
        all["days_worked"] = kjson::Object{{"2025-03-04", 120}};
        renew(board, boardMap({all}, "standard"));
        charts = under<V2Item>(root(board), "chart");
        const QList<V2Item *> worked = under<V2Item>(charts.first(), "piece-worked");
        const QList<V2Item *> remaining = under<V2Item>(charts.first(), "piece-remaining");
        QCOMPARE(worked.size(), 1);
        QCOMPARE(remaining.size(), 2);
        const qreal area = worked.first()->parentItem()->boundingRect().height();
        // 120 of 240 fills half the area and 60 a quarter. As y grows downwards, the last check
        // puts the foot of the remaining piece on the top of the worked one.
        QCOMPARE(worked.first()->size().height(), area / 2);
        QCOMPARE(remaining.first()->size().height(), area / 4);
        QCOMPARE(remaining.first()->pos().y() + area / 4, worked.first()->pos().y());
        // The chart starts on 3 March, the first day of the week period, so index 1 is 4 March.
        QCOMPARE(textsUnder(charts.first(), "day-total").at(1), QString("3"));

        kjson::Object map = boardMap({all}, "standard");
        // Without a week the chart has only its fallback dates from 2000, and today isn't among
        // them.
        map["payload"].as_object().erase("periods");
        renew(board, map);
        charts = under<V2Item>(root(board), "chart");
        QVERIFY(under<V2Item>(charts.first(), "today").isEmpty());
    }

    void periodCardsAndQuality()
    {
        kjson::Object all = group("all");
        // The backlog feeds the coverage figure, while the other two blocks feed their cards.
        // "month" has a period but no block, and its card must appear all the same.
        all["metrics"] = kjson::Object{
            {"backlog", kjson::Object{{"count", 10}, {"missing", 3}, {"minutes", 90}}},
            {"week", kjson::Object{{"count", 4}, {"missing", 2}}},
            {"next_week", kjson::Object{{"count", 1}}}};
        kjson::Object map = boardMap({all}, "standard");
        map["copy"].as_object()["missing"] = "no time";
        map["payload"].as_object()["periods"] =
            kjson::Object{{"week", kjson::Array{"2025-03-03", "2025-03-09"}},
                          {"next_week", kjson::Array{"2025-03-10", "2025-03-16"}},
                          {"month", kjson::Array{"2025-03-01", "2025-03-31"}}};
        WorkloadBoard *board = make(map);
        QList<V2Item *> cards;
        for (const char *key : {"period-week", "period-next_week", "period-month"})
            cards += under<V2Item>(root(board), key);
        QCOMPARE(cards.size(), 3);
        QVERIFY(cards.at(0)->pos().x() < cards.at(1)->pos().x());
        QVERIFY(cards.at(1)->pos().x() < cards.at(2)->pos().x());
        QCOMPARE(under<tvb::IconItem>(cards.at(0), "warning").size(), 1);
        QCOMPARE(textOf(cards.at(0), "period-missing"), QString("2 no time"));
        QVERIFY(under<tvb::IconItem>(cards.at(1), "warning").isEmpty());
        // Without `pending_items` the cards name items.
        QVERIFY(textsUnder(cards.at(1)).contains("1 items"));
        QCOMPARE(textOf(root(board), "coverage"), QString("70%"));
        // The bar keeps its filled share in item data under key 0, as a fraction: 70% is 0.7.
        QCOMPARE(under<V2Item>(root(board), "coverage-bar").first()->data(0).toReal(), 0.7);

        // No backlog means a count of 0, so the text is a dash and the bar is full, as `coverage`
        // gives for an empty block.
        all["metrics"] = kjson::Object{};
        renew(board, boardMap({all}, "standard"));
        QCOMPARE(textOf(root(board), "coverage"), QString("—"));
        QCOMPARE(under<V2Item>(root(board), "coverage-bar").first()->data(0).toReal(), 1.0);
    }
};

// The class is declared in a source file, so its moc output has to be included here, after the
// class, for the `Q_OBJECT` code to be built.
QTEST_MAIN(TstTvWorkloadBoard)
#include "tst_tv_workload_board.moc"
