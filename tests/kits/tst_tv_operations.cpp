// The operations board: its rules (slide period, date labels, how many feed cards fit, tones)
// and the board on its canvas with the manual clock: the slide rotation, the service-order
// flash, the stage and the detail panel.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"

#include "kits/tv_boards/operations_board.h"
#include "kits/tv_boards/operations_logic.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;

namespace tvo = tvb::operations;

namespace {

/// 2025-03-05 05:07:09 UTC: 14:07:09 on a Wednesday in Japan.
constexpr qint64 kBase = 1741151229000;

// The id also makes the label and the icon name: domain("factory") is shown as "Label factory",
// the text the rotation tests look for. Tests that need further members, such as a chart or task
// groups, add them to the returned object.
kjson::Object domain(const QString &id, const QString &color = QStringLiteral("#16A34A"),
                     kjson::Array items = {})
{
    return kjson::Object{{"id", kjson::jstr(id)},
                         {"label", kjson::jstr(QStringLiteral("Label ") + id)},
                         {"sub", "sub"},
                         {"value", 3},
                         {"metric", "orders"},
                         {"color", kjson::jstr(color)},
                         {"icon", kjson::jstr(id)},
                         {"items", items}};
}

kjson::Object order(const QString &createdAt, const QString &ref = QStringLiteral("OS-1"))
{
    kjson::Object o{{"created_at", kjson::jstr(createdAt)}, {"title", "t"}, {"dept", "d"}};
    // An empty ref leaves the key out of the map instead of storing an empty text, so a test can
    // build an order that has no reference.
    if (!ref.isEmpty())
        o["ref"] = kjson::jstr(ref);
    return o;
}

// Domains go under "data" and orders under "os", next to each other at the top level. The map is
// returned shared and const, so a test that wants other members has to copy it first, as
// domainCards() does.
std::shared_ptr<const kjson::Object> boardMap(const kjson::Array &domains,
                                              const kjson::Array &orders = {},
                                              kjson::Value slideMs = nullptr)
{
    kjson::Object map{{"kind", "operations"},
                      {"data", kjson::Object{{"domains", domains},
                                             {"labels", kjson::Object{{"overview", "Overview"}}},
                                             {"center", kjson::Object{{"sub", "All areas"}}},
                                             {"lang", "pt"}}},
                      {"copy", kjson::Object{{"os_flash_title", "New order"}}},
                      {"os", orders}};
    // Without the key the board uses its own period of 7000 ms, on which the waiting times in the
    // tests below are built.
    if (!slideMs.is_null())
        map["slide_ms"] = slideMs;
    return std::make_shared<const kjson::Object>(std::move(map));
}

} // namespace

// The rule tests call the functions of tvo directly; the board tests build a board with make(),
// move time with pass() and then look up drawn items by object name. Nothing waits for real time.
// QtTest runs init() and cleanup() around every test function and every data row, so no board or
// clock time carries over.
class TstTvOperations : public QObject {
    Q_OBJECT

private:
    // The clock is declared before the environment, so it is destroyed after it. The time source
    // set in init() reads this pointer, which must stay valid for as long as a board can ask for
    // the time.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;

    // Builds a board and brings it to a settled first picture: the map goes into the context
    // before construction, then waiting events are delivered and the board is flushed. Without
    // those last steps a test could look up items before they are drawn. Tests use the returned
    // pointer but do not delete it.
    OperationsBoard *make(std::shared_ptr<const kjson::Object> map)
    {
        TvBoardContext context;
        context.data = std::move(map);
        auto *board = new OperationsBoard(context);
        m_env->place(board);
        kDrainEvents();
        board->flush();
        return board;
    }
    // Moves the manual clock, then settles the board in the same order as make(). Several slide
    // changes may fall within one call: 3500 + 7000 + 7000 ms in one pass leads from the overview
    // to index 2.
    void pass(OperationsBoard *board, std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        board->flush();
    }
    // Searches the whole scene, not one part of the board. Ascending order puts parents before
    // their children and lower siblings before higher ones, and the tests that use first() or an
    // index rely on it. The cast also accepts classes derived from T, so asking for a base type
    // finds its subclasses too.
    template <typename T>
    static QList<T *> itemsOf(OperationsBoard *board, const QString &name)
    {
        QList<T *> found;
        for (QGraphicsItem *item : board->frame()->scene()->items(Qt::AscendingOrder)) {
            // Plain graphics items have no QObject side and give null here, so the null test below
            // must come before the cast and the name check.
            QGraphicsObject *object = item->toGraphicsObject();
            auto *typed = object ? qobject_cast<T *>(object) : nullptr;
            if (typed && object->objectName() == name)
                found.append(typed);
        }
        return found;
    }
    /// Which strip cell is highlighted (its position among the cells), −1 for none.
    static int stripCell(OperationsBoard *board)
    {
        // Two highlighted cells are as wrong as none, so both give -1 and fail the tests that
        // expect a position.
        const QList<V2Box *> on = itemsOf<V2Box>(board, QStringLiteral("strip-on"));
        if (on.size() != 1)
            return -1;
        // The position is counted among all children of the cell's parent, so it is right only
        // while that parent holds nothing but the cells. Cell 0 is the overview and a slide's cell
        // is its index plus one.
        const QList<QGraphicsItem *> cells = on.first()->parentItem()->childItems();
        return int(cells.indexOf(on.first()));
    }

private Q_SLOTS:
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        // The board's time is a fixed start plus the manual clock, so deadlines, countdowns and
        // timers move together. At the start it is 14:07:09 in Japan, and pass(board, 3500ms)
        // makes it 3.5 seconds later. The lambda reads m_clock when it is called, so the clock has
        // to exist first.
        tvb::setClock([this] { return kBase + m_clock->now().count(); });
        m_env = std::make_unique<KScreenTestEnv>(QSize(1920, 1080));
        // This is called on the class and not on one avatar, so what it clears would otherwise
        // last from one test to the next and make results depend on their order.
        tvb::Avatar::forgetFailures();
    }
    // Takes things down in the reverse order of init(): first the environment, then the time
    // source, then the clock it reads. If the clock went first, a call for the time during
    // teardown would go through a null pointer. QtTest calls this after a failed test as well.
    void cleanup()
    {
        m_env.reset();
        tvb::setClock({});
        m_clock.reset();
    }

    // The period is held between 3000 and 60000 ms, a fraction is cut (4500.9 gives 4500), and a
    // missing value or a text gives 7000, even a text that holds a number. The LL suffix makes the
    // values match the qint64 column, whose type QFETCH checks.
    void slidePeriods_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<qint64>("period");
        QTest::newRow("missing") << QByteArray("{}") << 7000LL;
        QTest::newRow("below") << QByteArray("{\"slide_ms\":1000}") << 3000LL;
        QTest::newRow("above") << QByteArray("{\"slide_ms\":120000}") << 60000LL;
        QTest::newRow("fraction") << QByteArray("{\"slide_ms\":4500.9}") << 4500LL;
        QTest::newRow("text") << QByteArray("{\"slide_ms\":\"9000\"}") << 7000LL;
    }
    void slidePeriods()
    {
        QFETCH(QByteArray, map);
        QFETCH(qint64, period);
        // The parsed result is used without a test, so the rows must hold valid JSON objects.
        // Wrong members are the subject here, not broken text.
        QCOMPARE(tvo::slideMs(kjson::parse(map)->as_object()), period);
    }

    // The same day in each spelling: Japanese, Portuguese, and an English form shared by "tl" and
    // the empty language. Month and day keep two digits where they are numbers, as in 05.
    void dateLabels_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("label");
        QTest::newRow("jp") << "jp" << QString::fromUtf8("3月05日(水)");
        QTest::newRow("pt") << "pt"
                            << "qua., 05 de mar.";
        QTest::newRow("tl") << "tl"
                            << "Wed, Mar 05";
        QTest::newRow("missing") << ""
                                 << "Wed, Mar 05";
    }
    void dateLabels()
    {
        QFETCH(QString, lang);
        QFETCH(QString, label);
        // Nine hours are added and the result is still marked as UTC, so its fields read as
        // Japanese time whatever zone the test machine uses: 05:07:09 becomes 14:07:09 on the same
        // day.
        const QDateTime jst = QDateTime::fromMSecsSinceEpoch(kBase + 9 * 3'600'000LL, Qt::UTC);
        QCOMPARE(tvo::dateLabel(jst, lang), label);
        QCOMPARE(tvo::clockText(jst), QString("14:07:09"));
    }

    // The number of cards depends on the domain, the height and the count: 20 reports give 4 at
    // 300 and 8 at 600, while finance gets 3 at 400. "more" is not simply count above shown: the
    // overview shows 6 of 10 and leaves it false, as do people when the absent flag is set. At
    // height 40 nothing fits, yet cleaning still reports that there is more.
    void itemsShown_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("count");
        QTest::addColumn<double>("height");
        QTest::addColumn<bool>("absent");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("more");
        QTest::newRow("reports 20 at 300") << "reports" << 20 << 300.0 << false << 4 << true;
        QTest::newRow("reports 20 at 600") << "reports" << 20 << 600.0 << false << 8 << true;
        QTest::newRow("reports 6 at 400") << "reports" << 6 << 400.0 << false << 6 << false;
        QTest::newRow("overview 10 at 400") << "overview" << 10 << 400.0 << false << 6 << false;
        QTest::newRow("factory 9 at 300") << "factory" << 9 << 300.0 << false << 4 << true;
        QTest::newRow("people 10 at 400") << "people" << 10 << 400.0 << true << 6 << false;
        QTest::newRow("finance 10 at 400") << "finance-month" << 10 << 400.0 << false << 3 << true;
        QTest::newRow("cleaning at 40") << "cleaning" << 5 << 40.0 << false << 0 << true;
    }
    void itemsShown()
    {
        QFETCH(QString, id);
        QFETCH(int, count);
        QFETCH(double, height);
        QFETCH(bool, absent);
        QFETCH(int, shown);
        QFETCH(bool, more);
        const tvo::Shown got = tvo::shown(id, count, height, absent);
        QCOMPARE(got.items, shown);
        QCOMPARE(got.more, more);
    }

    // A value that reads as zero or as no number is idle and any other number is active, also
    // below zero. Texts count by the number they start with: "0.5" and "12 h" are active, "abc" is
    // idle.
    void overviewStatuses_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("status");
        QTest::newRow("0") << QByteArray("0") << "idle";
        QTest::newRow("text 0") << QByteArray("\"0\"") << "idle";
        QTest::newRow("abc") << QByteArray("\"abc\"") << "idle";
        QTest::newRow("missing") << QByteArray("null") << "idle";
        QTest::newRow("3") << QByteArray("3") << "active";
        QTest::newRow("0.5") << QByteArray("\"0.5\"") << "active";
        QTest::newRow("-2") << QByteArray("\"-2\"") << "active";
        QTest::newRow("12 h") << QByteArray("\"12 h\"") << "active";
    }
    void overviewStatuses()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, status);
        // A domain's value gives its overview card's status.
        const std::optional<kjson::Value> answer = kjson::parse(
            "{\"data\": {\"domains\": [{\"id\": \"sales\", \"value\": " + value + "}]}}");
        // The status is read through the page type and not from a rule function, so the row also
        // covers the way from the domain's map to its overview card.
        const tvb::OperationsPage page = tvb::OperationsPage::fromJson(answer->as_object());
        // QCOMPARE leaves the test function on failure, so this check keeps first() from being
        // called on an empty list.
        QCOMPARE(page.overview.size(), 1);
        QCOMPARE(page.overview.first().status, status);
    }

    void tonesAndIcons()
    {
        QCOMPARE(tvo::summaryTone("ai_cost"),
                 std::make_pair(QColor(0xFF, 0xE4, 0xE6), QColor(0xBE, 0x12, 0x3C)));
        QCOMPARE(tvo::summaryTone("done"),
                 std::make_pair(QColor(0xF1, 0xF5, 0xF9), QColor(0x47, 0x55, 0x69)));
        // The second argument chooses the factory colours, in which "alert" is amber; without it
        // the same status is blue.
        QCOMPARE(tvo::statusColor("alert", true), QColor(0xF5, 0x9E, 0x0B));
        QCOMPARE(tvo::statusColor("alert"), QColor(0x25, 0x63, 0xEB));
        // Colour and glow are decided separately: "Active" has the grey colour and glows all the
        // same.
        QCOMPARE(tvo::statusColor("Active"), QColor(0x94, 0xA3, 0xB8));
        QVERIFY(tvo::statusGlows("Active"));
        QVERIFY(!tvo::statusGlows("ok"));
        // The share of the scale is kept between 0.03 and 1 for positive values, so a tiny amount
        // stays visible as a bar: 0.5 of 100 would be 0.005 and becomes 0.03, while 250 of 100
        // stops at 1. Negative values give 0.
        QCOMPARE(tvo::divergingFraction(0.5, 100), 0.03);
        QCOMPARE(tvo::divergingFraction(250, 100), 1.0);
        QCOMPARE(tvo::divergingFraction(-1, 100), 0.0);
        // An id without an icon of its own gets the fallback 0xF111 instead of an empty one.
        QCOMPARE(tvo::domainIcon("factory").codepoint, char32_t(0xF275));
        QCOMPARE(tvo::domainIcon("nope").codepoint, char32_t(0xF111));
        QCOMPARE(tvo::stripIcons().size(), 11);
        // Without a day label the day is cut from the start as month and day. A label wins over
        // the start when both are there, as the next check shows.
        QCOMPARE(tvo::eventDay(kjson::Object{{"start", "2025-04-03 10:00"}}), QString("04/03"));
        QCOMPARE(tvo::eventDay(kjson::Object{{"day_label", "Hoje"}, {"start", "2025-04-03"}}),
                 QString("Hoje"));
        // A deadline in the past gives 0 and not a negative number, and a started second counts in
        // full: 1500 ms are shown as 2.
        QCOMPARE(tvo::secondsLeft(kBase - 500, kBase), 0);
        QCOMPARE(tvo::secondsLeft(kBase + 1500, kBase), 2);
    }

    // The calendar gets no slide, so four domains make three slides, and the overview brings the
    // shown total to 4. Index -1 is the overview and the slides count from 0. The first overview
    // lasts 3500 ms, half the period, then a slide lasts 7000 ms, and after the last one the
    // overview returns.
    void rotation()
    {
        OperationsBoard *board = make(
            boardMap({domain("factory"), domain("calendar"), domain("people"), domain("reports")}));
        QCOMPARE(board->slides(), 3);
        QCOMPARE(board->index(), -1);
        QCOMPARE(board->positionText(), QString("1 / 4 · Overview"));
        QCOMPARE(stripCell(board), 0);
        // Stopping one millisecond early and then adding it fixes the exact moment of the change;
        // a longer wait would also pass with a wrong period.
        pass(board, 3499ms);
        QCOMPARE(board->index(), -1);
        pass(board, 1ms);
        QCOMPARE(board->positionText(), QString("2 / 4 · Label factory"));
        QCOMPARE(stripCell(board), 1);
        pass(board, 7000ms);
        QCOMPARE(board->positionText(), QString("3 / 4 · Label people"));
        pass(board, 7000ms);
        QCOMPARE(board->positionText(), QString("4 / 4 · Label reports"));
        QCOMPARE(stripCell(board), 3);
        pass(board, 7000ms);
        QCOMPARE(board->positionText(), QString("1 / 4 · Overview"));
        QCOMPARE(stripCell(board), 0);
    }

    // Calendar and announcements both give no slide, so the rotation has nowhere to go. The 30
    // seconds cover more than four periods, and the strip must still highlight the overview.
    void noSlideDomains()
    {
        OperationsBoard *board = make(boardMap({domain("calendar"), domain("announcements")}));
        pass(board, 30000ms);
        QCOMPARE(board->positionText(), QString("1 / 1 · Overview"));
        QCOMPARE(stripCell(board), 0);
    }

    void fewerDomainsReturnToTheOverview()
    {
        OperationsBoard *board =
            make(boardMap({domain("factory"), domain("people"), domain("reports")}));
        pass(board, 3500ms + 7000ms + 7000ms);
        QCOMPARE(board->index(), 2);
        // The deadline is noted before the new data arrives. Index 2 no longer exists with one
        // domain, so the board falls back to the overview, but it must keep this deadline: new
        // data must not restart the period.
        const qint64 ends = board->slideEnds();
        TvBoardContext context;
        context.data = boardMap({domain("factory")});
        board->setContext(context);
        board->flush();
        QCOMPARE(board->index(), -1);
        QCOMPARE(board->slideEnds(), ends);
        // The board had just reached index 2 when its data changed, so the full 7000 ms were left.
        // The overview uses them up and the step after it shows the one remaining slide.
        pass(board, 6999ms);
        QCOMPARE(board->index(), -1);
        pass(board, 1ms);
        QCOMPARE(board->index(), 0);
    }

    void countdownNeverNegative()
    {
        OperationsBoard *board = make(boardMap({domain("factory")}));
        // The first overview ends after 3500 ms, which the countdown rounds up to 4.
        QCOMPARE(tvo::secondsLeft(board->slideEnds(), tvb::nowMs()), 4);
        board->hide();
        kDrainEvents();
        // Hidden: the step is late, the count shows 0; shown again, a full period starts.
        m_clock->advance(60000ms);
        QCOMPARE(tvo::secondsLeft(board->slideEnds(), tvb::nowMs()), 0);
        QCOMPARE(board->index(), -1);
        board->show();
        kDrainEvents();
        // Showing the board starts a full period from now. It does not make up for the steps that
        // fell into the hidden minute, nor does it use the half period of the first overview.
        QCOMPARE(board->slideEnds(), tvb::nowMs() + 7000);
    }

    // The flash lasts 18 s from the newest order seen. On the test's time line it starts at 0 and
    // ends at 18 s, starts again with the 14:10 order, restarts at 28 s with the 14:15 order and
    // ends at 46 s. The order without a reference still gets its row.
    void serviceOrderFlash()
    {
        OperationsBoard *board =
            make(boardMap({domain("factory")},
                          {order("2025-03-05 14:05:00"), order("2025-03-05 14:00:00", QString())}));
        QVERIFY(board->flashOn());
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash")).size(), 1);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash-row")).size(), 2);
        // Hands new data to the existing board, as fewerDomainsReturnToTheOverview() does.
        // Building another board instead would lose the mark of the newest order, which this test
        // is about.
        const auto setMap = [board](std::shared_ptr<const kjson::Object> map) {
            TvBoardContext context;
            context.data = std::move(map);
            board->setContext(context);
            board->flush();
        };
        pass(board, 10000ms);
        // The same list: no new flash, the 18 s run on.
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:05:00")}));
        pass(board, 8000ms);
        QVERIFY(!board->flashOn());
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash")).size(), 0);
        // A newer one flashes again; an older one does not lower the mark.
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:10:00")}));
        // The order's time lies ahead of the test clock, which stands at about 14:07, and it
        // flashes all the same: what counts is being newer than the last order, not its distance
        // from now.
        QVERIFY(board->flashOn());
        pass(board, 10000ms);
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:15:00")}));
        pass(board, 10000ms);
        QVERIFY(board->flashOn()); // restarted 10 s ago
        // No orders during the flash: the panel stays, with the count 0 and no rows.
        setMap(boardMap({domain("factory")}));
        QVERIFY(board->flashOn());
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("flash-row")).size(), 0);
        // These 8 s complete the 18 s since the 14:15 order. The empty list in between neither
        // ended the flash nor prolonged it.
        pass(board, 8000ms);
        QVERIFY(!board->flashOn());
        // The list had been empty, but the mark stays at 14:15, so an order from 14:01 is not
        // taken for a new one.
        setMap(boardMap({domain("factory")}, {order("2025-03-05 14:01:00")}));
        QVERIFY(!board->flashOn());
        QCOMPARE(board->lastOs(), QString("2025-03-05 14:15:00"));
    }

    void stageOfTheThirdDomain()
    {
        // The last two colours are written without the # sign, one of them a digit short. The
        // checks at the end of the test show how such texts are read.
        OperationsBoard *board = make(boardMap(
            {domain("factory", "#2563EB"), domain("people", "#F59E0B"),
             domain("reports", "#16A34A"), domain("agents", "16A34A"), domain("tasks", "16A34")}));
        // Overview: no card current, every route bar grey, "LIVE DOMAINS".
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("rail-on")).size(), 0);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("route-on")).size(), 0);
        // On the overview the large figure is the number of domains, here 5. On a slide the test
        // looks at its colour, which has to be that of the domain.
        QCOMPARE(itemsOf<tvb::Txt>(board, QStringLiteral("slide-figure")).first()->text(),
                 QString("5"));
        pass(board, 3500ms + 7000ms + 7000ms);
        QCOMPARE(board->index(), 2);
        const QList<V2Box *> on = itemsOf<V2Box>(board, QStringLiteral("rail-on"));
        QCOMPARE(on.size(), 1);
        // The rail card's border, the route bar and the figure all have to take the colour of the
        // third domain, so a mix-up with a neighbour would show as blue or amber.
        QCOMPARE(on.first()->border, QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(on.first()->pos().x(), 7.0);
        const QList<V2Box *> bar = itemsOf<V2Box>(board, QStringLiteral("route-on"));
        QCOMPARE(bar.size(), 1);
        QCOMPARE(bar.first()->size().width(), 36.0);
        QCOMPARE(bar.first()->fill, QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(itemsOf<tvb::Txt>(board, QStringLiteral("slide-figure")).first()->style().color,
                 QColor(0x16, 0xA3, 0x4A));
        // Six hex digits are enough without the # sign. Five digits are no colour and give the
        // default blue.
        QCOMPARE(tvb::hexColor("16A34A"), QColor(0x16, 0xA3, 0x4A));
        QCOMPARE(tvb::hexColor("16A34"), QColor(0x25, 0x63, 0xEB));
    }

    void detailList()
    {
        kjson::Array reports;
        for (int i = 0; i < 20; ++i)
            reports.push_back(kjson::Object{{"title", kjson::jstr(QString::number(i))}});
        OperationsBoard *board = make(boardMap({domain("reports", "#9333EA", reports)}));
        // The overview has one card per domain, so the 20 reports do not show until the slide
        // changes.
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("feed-card")).size(), 1); // overview
        pass(board, 3500ms);
        const int cards = int(itemsOf<V2Item>(board, QStringLiteral("feed-card")).size());
        // How many cards fit depends on the height the layout leaves, so the test accepts a range.
        // Its ends match the counts in itemsShown_data(): 4 at height 300 and 8 at 600. The
        // surplus is then worked out from the cards really drawn; with 6 cards it has to read +14.
        QVERIFY(cards >= 4 && cards <= 8);
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("more-count")).first()->text(),
                 QStringLiteral("+%1").arg(20 - cards));
    }

    void newsDock()
    {
        kjson::Array events;
        for (int i = 0; i < 6; ++i)
            events.push_back(kjson::Object{{"title", "e"}, {"start", "2025-04-03 10:00"}});
        // The calendar has no slide of its own, yet its events feed the dock. With no
        // announcements domain, the four leads found below can come from events alone.
        OperationsBoard *board =
            make(boardMap({domain("factory"), domain("calendar", {}, events)}));
        // No announcements: "—" under its header; four events of six.
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("dock-empty")).size(), 1);
        const QList<tvb::Line *> leads = itemsOf<tvb::Line>(board, QStringLiteral("dock-lead"));
        QCOMPARE(leads.size(), 4);
        QCOMPARE(leads.first()->text(), QString("04/03"));
        // The dock is part of the frame around the slides, so the change from the overview to the
        // factory must leave its four events in place.
        pass(board, 3500ms);
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("dock-lead")).size(), 4);
    }

    // Minutes are rounded before they are split into hours, so 59.5 becomes 1h00 and not 0h60, and
    // negative minutes become 0h00. The day is what follows the year, filled up with spaces to
    // five characters: "2025-3" gives "3" and four spaces, an empty date five spaces, which keeps
    // the column's width.
    void overtimeRules_data()
    {
        QTest::addColumn<QString>("date");
        QTest::addColumn<double>("minutes");
        QTest::addColumn<QString>("day");
        QTest::addColumn<QString>("duration");
        QTest::newRow("half rounds up") << "2025-03-14" << 59.5 << "03/14"
                                        << "1h00";
        QTest::newRow("negative") << "2025-12-01" << -30.0 << "12/01"
                                  << "0h00";
        QTest::newRow("hours") << "2025-01-09" << 125.0 << "01/09"
                               << "2h05";
        QTest::newRow("short date") << "2025-3" << 0.4 << "3    "
                                    << "0h00";
        QTest::newRow("no date") << "" << 60.0 << "     "
                                 << "1h00";
    }
    void overtimeRules()
    {
        QFETCH(QString, date);
        QFETCH(double, minutes);
        QFETCH(QString, day);
        QFETCH(QString, duration);
        QCOMPARE(tvo::overtimeDay(date), day);
        QCOMPARE(tvo::overtimeDuration(minutes), duration);
    }

    void feedRules()
    {
        kjson::Array daily;
        kjson::Array pending;
        for (int i = 1; i <= 6; ++i)
            daily.push_back(kjson::Object{
                {"date", kjson::jstr(QStringLiteral("2025-03-0%1").arg(i))}, {"minutes", 30}});
        for (int i = 1; i <= 5; ++i)
            pending.push_back(kjson::Object{{"date", "2025-03-20"}, {"minutes", "90"}});
        // Of six daily entries the last four are kept, 03/03 to 03/06, and of five pending ones
        // the first three. The final tag counts what is left out: 2 + 2 = 4, so 4 + 3 + 1 tags
        // make 8. The minutes "90" are a text and still read as 1h30.
        const QList<tvo::DayMark> tags =
            tvo::overtimeTags(kjson::Object{{"daily", daily}, {"pending", pending}});
        QCOMPARE(tags.size(), 8);
        QCOMPARE(tags[0].text, QStringLiteral("\u2713 03/03 0h30"));
        QCOMPARE(tags[3].text, QStringLiteral("\u2713 03/06 0h30"));
        QCOMPARE(tags[4].text, QStringLiteral("! 03/20 1h30"));
        QCOMPARE(tags[6].kind, tvo::DayMark::Kind::Pending);
        QCOMPARE(tags[7].text, QStringLiteral("+4"));
        QCOMPARE(tags[7].kind, tvo::DayMark::Kind::More);
        QVERIFY(tvo::overtimeTags(kjson::Object{{"daily", "x"}}).isEmpty());
        // The function returns the key of a label and not the words themselves; the board looks
        // the words up in its labels map, as domainCards() shows.
        QCOMPARE(QString(tvo::overtimePendingLabel(1)), QString("zangyoPending"));
        QCOMPARE(QString(tvo::overtimePendingLabel(2)), QString("zangyoPendingPlural"));

        const kjson::Array five{"a", "b", "c", "d", "e"};
        // The surplus is the stated count less the listed steps, never below zero: 9 - 5 = 4, and
        // "3" with five steps gives 0. Without a list the count stands alone, cut to a whole
        // number, so 2.9 gives 2.
        QCOMPARE(tvo::remainingSurplus({{"remaining", five}, {"remaining_count", 9}}), 4);
        QCOMPARE(tvo::remainingSurplus({{"remaining", five}, {"remaining_count", "3"}}), 0);
        QCOMPARE(tvo::remainingSurplus({{"remaining_count", 2.9}}), 2);

        QCOMPARE(tvo::rankTone(2), std::make_pair(QColor(0x64, 0x74, 0x8B), QColor(Qt::white)));
        QCOMPARE(tvo::rankTone(4),
                 std::make_pair(QColor(0xE2, 0xE8, 0xF0), QColor(0x64, 0x74, 0x8B)));
        QCOMPARE(tvo::rankTone(1).first, QColor(0xD9, 0x77, 0x06));
        QCOMPARE(tvo::factoryStateTone("paused").second, QColor(0xB4, 0x53, 0x09));
        // State keys are compared with their case: "Paused" does not get the amber of "paused" but
        // a slate tone.
        QCOMPARE(tvo::factoryStateTone("Paused").second, QColor(0x47, 0x55, 0x69));
        QCOMPARE(tvo::reportTone("awaiting_confirmation").second, QColor(0x6D, 0x28, 0xD9));

        // The department scale: the finance domain's, at least 1; 1 without one.
        QCOMPARE(tvo::departmentScale({domain("factory")}), 1.0);
        kjson::Object finance = domain("finance-month");
        finance["chart"] = kjson::Object{{"department_scale", 0.2}};
        // A scale below 1 is raised to 1, so small amounts do not fill the bars. The next check
        // finds the finance domain behind another one and reads its scale from a text.
        QCOMPARE(tvo::departmentScale({finance}), 1.0);
        finance["chart"] = kjson::Object{{"department_scale", "5000"}};
        QCOMPARE(tvo::departmentScale({domain("factory"), finance}), 5000.0);
    }

    void factoryCards()
    {
        const kjson::Array five{"cut", "weld", "paint", "pack", "ship"};
        const kjson::Array items{
            kjson::Object{{"title", "WO-1"},
                          {"state_key", "paused"},
                          {"remaining", five},
                          {"remaining_count", 9},
                          {"overdue", "true"}},
            kjson::Object{
                {"title", "WO-2"}, {"remaining", five}, {"remaining_count", 3}, {"overdue", 1}},
            kjson::Object{{"title", "WO-3"}, {"overdue", true}}};
        OperationsBoard *board = make(boardMap({domain("factory", "#2563EB", items)}));
        pass(board, 3500ms);
        const QList<V2Box *> cards = itemsOf<V2Box>(board, QStringLiteral("feed-card"));
        QCOMPARE(cards.size(), 3);
        const QList<V2Box *> all = itemsOf<V2Box>(board, QStringLiteral("feed-chip"));
        // The chips are collected from the whole scene and sorted out by their card, since their
        // names are the same on all cards. A chip's child must be a Line, as the result of the
        // cast is used without a test.
        const auto chips = [&all](V2Box *card) {
            QStringList words;
            for (V2Box *chip : all)
                if (card->isAncestorOf(chip))
                    words.append(qobject_cast<tvb::Line *>(chip->child())->text());
            return words;
        };
        // A text or a 1 is no overdue flag; five steps and the surplus of the count.
        QCOMPARE(chips(cards[0]).size(), 7);
        QVERIFY(chips(cards[0]).contains(QStringLiteral("+4")));
        QCOMPARE(cards[0]->border, QColor(0xE2, 0xE8, 0xF0));
        QCOMPARE(chips(cards[1]).size(), 6);
        QVERIFY(!chips(cards[1]).contains(QStringLiteral("+4")));
        QCOMPARE(cards[1]->border, QColor(0xE2, 0xE8, 0xF0));
        // The overdue one: the state "—", the overdue chip and the red border.
        QCOMPARE(chips(cards[2]).size(), 2);
        QCOMPARE(chips(cards[2]).first(), QStringLiteral("—"));
        QCOMPARE(cards[2]->border, QColor(0xFE, 0xCA, 0xCA));
        // "alert" is amber on factory cards.
        QCOMPARE(tvo::statusColor("alert", true), QColor(0xF5, 0x9E, 0x0B));
    }

    void domainCards()
    {
        kjson::Array daily;
        kjson::Array pending;
        for (int i = 0; i < 6; ++i)
            daily.push_back(kjson::Object{{"date", "2025-03-14"}, {"minutes", 59.5}});
        for (int i = 0; i < 5; ++i)
            pending.push_back(kjson::Object{{"date", "2025-03-15"}, {"minutes", -30}});
        kjson::Array seven;
        for (int i = 0; i < 7; ++i)
            seven.push_back(kjson::Object{{"name", kjson::jstr(QStringLiteral("P%1").arg(i))}});
        // One item with a loss and one with a gain, so both kinds of net box must appear once on
        // the finance slide. A difference of 1 below zero is enough for the loss.
        kjson::Object finance =
            domain("finance-month", "#047857",
                   {kjson::Object{{"title", "Sales"}, {"net_value", -1}, {"outflow_value", 10}},
                    kjson::Object{{"title", "Works"}, {"net_value", 5}}});
        std::shared_ptr<const kjson::Object> map = boardMap(
            {domain("zangyo-limit", "#DC2626",
                    {kjson::Object{{"title", "Aki"},
                                   {"daily", daily},
                                   {"pending", pending},
                                   {"pending_count", 2}}}),
             domain("ai-usage", "#4F46E5", {kjson::Object{{"title", "Bo"}, {"rank", "2"}}}),
             finance,
             domain("cleaning", "#0F766E",
                    {kjson::Object{{"title", "Hall"}, {"participants", seven}}})});
        // The board map is const and its labels hold only the overview text, so a copy is made,
        // its data map gets new labels, and the data is put back. The last step is needed because
        // "data" here is a copy too and changing it alone would not reach the map.
        auto labelled = std::make_shared<kjson::Object>(*map);
        kjson::Object data = kjson::object(kjson::at(*labelled, "data"));
        data["labels"] = kjson::Object{{"overview", "Overview"},
                                       {"zangyoPending", "request"},
                                       {"zangyoPendingPlural", "requests"}};
        (*labelled)["data"] = data;
        OperationsBoard *board = make(labelled);
        pass(board, 3500ms);
        QCOMPARE(board->index(), 0);
        QStringList days;
        for (V2Box *day : itemsOf<V2Box>(board, QStringLiteral("feed-day")))
            days.append(qobject_cast<tvb::Line *>(day->child())->text());
        // The feed shows the same selection as overtimeTags(): four daily, three pending and the
        // surplus. Index 4 is therefore the first pending tag, whose -30 minutes read as 0h00.
        QCOMPARE(days.size(), 8);
        QCOMPARE(days.first(), QStringLiteral("\u2713 03/14 1h00"));
        QCOMPARE(days[4], QStringLiteral("! 03/15 0h00"));
        QCOMPARE(days.last(), QStringLiteral("+4"));
        const QList<V2Box *> badge = itemsOf<V2Box>(board, QStringLiteral("feed-pending"));
        // The badge takes its number from pending_count, which is 2, and not from the five listed
        // entries. Two asks for the plural label, drawn in capitals.
        QCOMPARE(badge.size(), 1);
        QCOMPARE(qobject_cast<tvb::Line *>(badge.first()->child())->text(),
                 QStringLiteral("! 2 REQUESTS"));

        pass(board, 7000ms);
        // The rank came as the text "2" and still gets the background that rankTone(2) gives for
        // the second place.
        const QList<V2Box *> rank = itemsOf<V2Box>(board, QStringLiteral("feed-rank"));
        QCOMPARE(rank.size(), 1);
        QCOMPARE(rank.first()->fill, QColor(0x64, 0x74, 0x8B));

        pass(board, 7000ms);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("feed-net-loss")).size(), 1);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("feed-net")).size(), 1);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("feed-diverging")).size(), 2);
        // Without a chart map the month's panel is drawn empty, with the green net box.
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("finance-net")).size(), 1);

        pass(board, 7000ms);
        const QList<V2Item *> stack = itemsOf<V2Item>(board, QStringLiteral("feed-people"));
        QCOMPARE(stack.size(), 1);
        // Seven participants do not make seven children: the stack stops at four and keeps a width
        // of 90, so a long list cannot push the card's other parts aside.
        QCOMPARE(stack.first()->childItems().size(), 4);
        QCOMPARE(stack.first()->size().width(), 90.0);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("feed-stripe")).size(), 1);
    }

    void financeChart()
    {
        kjson::Object finance = domain("finance-month", "#047857",
                                       {kjson::Object{{"title", "Sales"}, {"net_value", 1}}});
        // The chart has a net value of -1 while the item has 1. The panel must therefore draw its
        // loss box and the card below its ordinary one, which shows that each reads its own map.
        finance["chart"] =
            kjson::Object{{"net_value", -1}, {"net", "-¥1"}, {"outflow_value", 2}, {"scale", 100}};
        OperationsBoard *board = make(boardMap({finance}));
        pass(board, 3500ms);
        const QList<V2Box *> panel = itemsOf<V2Box>(board, QStringLiteral("finance-chart"));
        QCOMPARE(panel.size(), 1);
        QCOMPARE(panel.first()->size().height(), 108.0);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("finance-net-loss")).size(), 1);
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("finance-diverging")).size(), 1);
        QCOMPARE(itemsOf<V2Box>(board, QStringLiteral("feed-net")).size(), 1);
        QCOMPARE(tvo::divergingFraction(2, 100), 0.03);
    }

    void taskBoard()
    {
        // The number of entries follows the height but never falls below one, even at height 0.
        QCOMPARE(tvo::taskEntries(400), 4);
        QCOMPARE(tvo::taskEntries(100), 1);
        QCOMPARE(tvo::taskEntries(0), 1);
        kjson::Array nine;
        for (int i = 0; i < 9; ++i)
            nine.push_back(
                kjson::Object{{"title", kjson::jstr(QStringLiteral("P%1").arg(i))}, {"open", 2}});
        kjson::Object tasks = domain("tasks", "#EA580C", {kjson::Object{{"title", "t"}}});
        // Four entries give three columns: the text is skipped, while the group whose items are no
        // list keeps its column with the badge 0 and the empty note.
        tasks["task_groups"] = kjson::Array{
            kjson::Object{{"label", "Works"}, {"icon", "fa-building"}, {"items", nine}},
            kjson::Object{{"label", "Nobody"}, {"items", "none"}},
            kjson::Object{{"label", "Late"},
                          {"items", kjson::Array{kjson::Object{{"title", "L"}, {"overdue", 0.5}}}}},
            "not a map"};
        OperationsBoard *board = make(boardMap({tasks}));
        pass(board, 3500ms);
        // The domain has an item, but its slide draws task columns in place of feed cards.
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("feed-card")).size(), 0);
        const QList<V2Box *> columns = itemsOf<V2Box>(board, QStringLiteral("task-column"));
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns[0]->size().width(), columns[2]->size().width());
        QStringList badges;
        for (V2Box *badge : itemsOf<V2Box>(board, QStringLiteral("task-badge")))
            badges.append(qobject_cast<tvb::Txt *>(badge->child())->text());
        // A badge counts all items of its group, so the first says 9 even when fewer rows fit.
        QCOMPARE(badges, QStringList({"9", "0", "1"}));
        QCOMPARE(itemsOf<tvb::Line>(board, QStringLiteral("task-empty")).size(), 1);
        const QList<V2Item *> list = itemsOf<V2Item>(board, QStringLiteral("task-board"));
        QCOMPARE(list.size(), 1);
        // The expected rows are worked out from the height actually drawn, so the check holds when
        // the layout changes. The first column shows as many of its nine as fit, and the group
        // "Late" adds its single entry.
        const int rows = tvo::taskEntries(list.first()->size().height());
        QCOMPARE(itemsOf<V2Item>(board, QStringLiteral("task-entry")).size(),
                 std::min(rows, 9) + 1);
        // Overdue 0.5: the red mark, while its cell shows 0.
        const QList<V2Item *> marks = itemsOf<V2Item>(board, QStringLiteral("task-overdue"));
        QCOMPARE(marks.size(), 1);
        QVERIFY(columns[2]->isAncestorOf(marks.first()));
        QStringList late;
        for (tvb::Line *cell : itemsOf<tvb::Line>(board, QStringLiteral("task-count")))
            if (columns[2]->isAncestorOf(cell))
                late.append(cell->text());
        // The mark goes by the number being above zero and the cell by its whole part, so 0.5
        // gives a red mark next to a 0. The other two counts are not in the map and also show 0.
        QCOMPARE(late, QStringList({"0", "0", "0"}));
    }

    void frameShowsTheOperationsBoard()
    {
        // The frame picks the board by the map's kind, and this ties the word "operations" to the
        // class tested here.
        QCOMPARE(TvBoardView::boardClass("operations"), QString("OperationsBoard"));
    }
};

// The boards are widgets drawn on a scene, so this main creates a full application, unlike a test
// of plain data types.
QTEST_MAIN(TstTvOperations)
#include "tst_tv_operations.moc"
