// The staff multi-board's staff, services, mural, stock, task flow and time tasking boards over
// pages served by the loopback server: live worked, running, movement and timer times on the
// pulse, the activity pills, the off chips, the kind chips, the service columns, the featured
// card, the new-move mark, the stock rows, the task queue with its classes and chart, the time
// board's cells and plans, and every board's sheets.
#include "../support/screen_test_env.h"
#include "json_fixture.h"
#include "manual_clock.h"

#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/modal_items.h"
#include "kits/tv_people/ops_boards.h"
#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/people_header.h"
#include "kits/tv_people/people_v2_view.h"
#include "screens/tv_hosts/tv_sources.h"

#include <QDateTime>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// One path serves both the full page and the signature probe. The handler in open() tells the two
// apart by the sig query value, and pageLoads() filters the server's log by this same path, so all
// of them have to use this constant.
const QString kPeople = QStringLiteral("/api/mobile/brisel/v1/tv_people_v2_page.php");

// Seconds of the real system clock as JSON number text, moved by `plus`: now(7200) is two hours
// ahead, now(-30) half a minute back. It is read when the payload is built, so tests that use it
// check minute texts rather than exact seconds. Pages of the time board use kServer instead.
QByteArray now(qint64 plus = 0)
{
    return QByteArray::number(QDateTime::currentSecsSinceEpoch() + plus);
}

// Walks the item tree depth first and keeps the items that are a T, and, when a name is given,
// carry that object name. The root itself is a candidate too, so under<V2Text>(text) would return
// that text. A null root gives an empty list, which lets callers pass blockCard() of an absent
// block and compare a size instead of crashing.
template <typename T>
QList<T *> under(QGraphicsItem *root, const QString &name = {})
{
    QList<T *> out;
    if (!root)
        return out;
    QList<QGraphicsItem *> todo{root};
    while (!todo.isEmpty()) {
        QGraphicsItem *item = todo.takeFirst();
        auto *object = dynamic_cast<T *>(item);
        if (object && (name.isEmpty() || object->objectName() == name))
            out.append(object);
        // Putting the children before what is still waiting gives parents before children and one
        // row's items before the next row's. With root, A holding a1, and B, the visit is root, A,
        // a1, B. Tests index the result by row, such as rows[1], so appending the children at the
        // end would mix the levels.
        const QList<QGraphicsItem *> children = item->childItems();
        // Children in stacking order, so that rows come top to bottom.
        todo = children + todo;
    }
    return out;
}

// Searches the whole scene rather than one card, for items that live outside a block card, such as
// the featured mural card, the filter chip or the chart. The ascending order makes indices usable,
// since tests compare lists of days and tiles by position.
template <typename T>
QList<T *> inScene(QGraphicsScene *scene, const QString &name = {})
{
    QList<T *> out;
    for (QGraphicsItem *item : scene->items(Qt::AscendingOrder)) {
        auto *object = dynamic_cast<T *>(item);
        if (object && (name.isEmpty() || object->objectName() == name))
            out.append(object);
    }
    return out;
}

/// `count` consecutive days from Sunday 2025-04-27 (May 1st is the fifth), with `extra` merged
/// into the day of that index.
QByteArray calendarDays(int count, const QHash<int, QByteArray> &extra = {})
{
    // Builds the JSON array by hand. Because the first date is a Sunday, i % 7 is the weekday with
    // Sunday as 0, and the labels are the made-up D0 to D6, so that a test can tell a label taken
    // from the page from one made by the language.
    QByteArray out = "[";
    const QDate first(2025, 4, 27);
    for (int i = 0; i < count; ++i) {
        const QDate date = first.addDays(i);
        // The text in `extra` is pasted right after the closing quote of dow_label, so it must
        // start with a comma and hold complete members, as in ",\"past\":true". An index without
        // an entry yields an empty array and adds nothing. For i = 3 the object reads 2025-04-30,
        // day 30, month 4, dow 3, label D3.
        out += QByteArray(i ? "," : "") + "{\"date\":\"" + date.toString(Qt::ISODate).toLatin1() +
               "\",\"day\":" + QByteArray::number(date.day()) +
               ",\"month\":" + QByteArray::number(date.month()) +
               ",\"dow\":" + QByteArray::number(i % 7) + ",\"dow_label\":\"D" +
               QByteArray::number(i % 7) + "\"" + extra.value(i) + "}";
    }
    return out + "]";
}

// The server time of the time board's pages, so that the running times are exact.
constexpr qint64 kServer = 2000000000;

/// A time board page pinned to the server time.
QByteArray timePage(const QByteArray &rest)
{
    // `rest` is the inside of the object, without braces. It must hold at least one member and no
    // trailing comma, as a comma is put before it and the closing brace right after it.
    return "{\"sig\":\"s1\",\"server_ts\":" + QByteArray::number(kServer) + "," + rest + "}";
}

/// The server time `seconds` before the page's.
QByteArray ago(qint64 seconds)
{
    // With kServer at 2000000000, ago(600) is 1999999400, a start ten minutes before the page's
    // own time. ago(0) is the page's time itself.
    return QByteArray::number(kServer - seconds);
}

// Turns found text items into their strings in the same order, so that one comparison checks the
// number of texts, their order and their wording together.
QStringList texts(const QList<V2Text *> &list)
{
    QStringList out;
    for (V2Text *text : list)
        out << text->text();
    return out;
}

} // namespace

// Fixture for all the boards. A test builds a JSON payload, calls open() to load it through a real
// HTTP request into a PeopleV2View, then looks up graphics items by object name and compares text,
// colour and size. Time moves by the manual clock alone, through advance(). Items are rebuilt when
// the board changes, so item pointers taken before a reload, a theme switch or a rebuild have to
// be looked up again.
class TstTvPeopleBoards : public QObject {
    Q_OBJECT

private:
    // Holds the loopback server, so it is created before everything that talks to it and dropped
    // after it. Its request log spans the whole test, including tests that open a board twice.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Drives the view's pulses and countdowns. Nothing moves between two advance() calls, which is
    // what allows checks one second before and exactly on a change.
    std::unique_ptr<KManualClock> m_clock;
    // Made anew by open() for the asked kind. The view receives it as a plain pointer, so
    // ownership stays here.
    std::unique_ptr<DadiPeopleSource> m_source;
    // The view under test. blockCard(), scene() and the sheet helpers reach through it without a
    // null check, so they may be used only after open() has succeeded.
    std::unique_ptr<PeopleV2View> m_view;
    // The full answer body. The handler reads it at the moment of a request, so calling serve()
    // again changes what the next load receives without registering a new handler.
    QByteArray m_page;
    // URLs the view handed to the host, in order. Nothing is really opened; a test compares the
    // list after tapping a link.
    QList<QString> m_opened;

    /// The page the server answers: long periods (nothing reloads by itself), the board texts.
    void serve(const QByteArray &payload)
    {
        // All four periods are 86,400,000 ms, a full day, while the longest a test advances is one
        // hour, so a second page load can come only from a test that asks for it. The copy holds
        // the templates the expected texts are made from: "tf_stalled" with 2 gives "Stalled 2".
        // The payload is joined in as it is, so it must be one complete JSON value.
        m_page = "{\"refresh_ms\":86400000,\"sig_ms\":86400000,\"page_ms\":86400000,"
                 "\"idle_ms\":86400000,\"copy\":{"
                 "\"st_m_kicker\":\"Staff\",\"st_col_in\":\"In\",\"st_col_out\":\"Out\","
                 "\"st_col_worked\":\"Worked\",\"st_col_place\":\"Place\","
                 "\"st_m_acts\":\"Activities\",\"st_m_none\":\"Nothing today\","
                 "\"sv_empty\":\"No services\",\"sv_empty_hint\":\"They show here\","
                 "\"sv_no_resp\":\"Nobody\",\"sv_n_services\":\"{n} services\","
                 "\"sv_n_late\":\"{n} late\",\"sv_m_kicker\":\"Service\","
                 "\"sv_m_elapsed\":\"Elapsed\",\"sv_m_due\":\"Due\","
                 "\"mu_period\":\"Period\",\"mu_title\":\"Mural\",\"mu_k_week\":\"Week\","
                 "\"sk_now\":\"now\",\"sk_ago_min\":\"{n} min ago\",\"sk_filter_all\":\"All\","
                 "\"sk_zero_more\":\"+ {n} more\",\"sk_n_moves\":\"{n} moves\","
                 "\"sk_n_low\":\"{n} low\",\"sk_n_zero\":\"{n} out\",\"sk_m_value\":\"Value\","
                 "\"sk_m_location\":\"Location\",\"sk_m_moves\":\"Moves\","
                 "\"sk_m_zone_items\":\"Items\","
                 "\"tf_empty_queue\":\"No open tasks\",\"tf_no_resp\":\"Nobody\","
                 "\"tf_stalled\":\"Stalled {n}\",\"tf_n_open\":\"{n} open\","
                 "\"tf_n_late\":\"{n} late\",\"tf_n_doing\":\"{n} doing\","
                 "\"tf_bottleneck\":\"Bottleneck\",\"tf_k_done7\":\"Week\","
                 "\"tf_in\":\"In\",\"tf_out\":\"Out\",\"tf_m_kicker\":\"Task\","
                 "\"tf_m_due\":\"Due\",\"tf_m_updated\":\"Updated\","
                 "\"tf_m_estimate\":\"Estimate\",\"tf_m_dept\":\"Dept\","
                 "\"tt_empty_now\":\"Nobody here\",\"tt_break\":\"Break\","
                 "\"tt_idle\":\"Idle\",\"tt_since\":\"since {t}\","
                 "\"tt_st_over\":\"+{t} over\",\"tt_st_of\":\"{w} of {p}\","
                 "\"tt_zangyo\":\"OT {t}\",\"tt_n_people\":\"{n} people\","
                 "\"tt_n_doing\":\"{n} doing\",\"tt_n_idle\":\"{n} idle\","
                 "\"tt_m_days\":\"Days\",\"tt_m_entry\":\"Entry\","
                 "\"tt_m_none\":\"Nothing\",\"tt_m_reports\":\"Rep\","
                 "\"tt_m_tickets\":\"Tic\",\"tt_m_tasks\":\"Tsk\","
                 "\"tt_m_st\":\"Plan\",\"tt_col_timer\":\"Timer\","
                 "\"cal_more\":\"+{n} more\",\"cal_live\":\"Now\",\"cal_event\":\"Event\","
                 "\"cal_meeting\":\"Meeting\",\"cal_m_internal\":\"Internal\","
                 "\"cal_m_client\":\"Client\",\"cal_m_people\":\"People\","
                 "\"cal_m_none\":\"No events\",\"cal_in_min\":\"in {n}\","
                 "\"gb_os_count\":\"{n} orders\",\"gb_m_none\":\"None\","
                 "\"gb_m_kicker\":\"Install\",\"gb_empty\":\"Nothing\"},"
                 "\"payload\":" +
                 payload + "}";
    }

    /// Opens the board of `kind` over the served page and waits for it to show.
    PeopleV2View *open(const QString &kind, const QByteArray &payload, QSize size = {1280, 720},
                       const QString &lang = QStringLiteral("en"))
    {
        serve(payload);
        // The handler captures the fixture and not the payload, so it answers with whatever m_page
        // holds when the request arrives. newMoveMark relies on this to reload with other
        // movements while the same view stays open.
        m_env->server->on("GET", kPeople, [this](const KLocalHttpRequest &request) {
            // A request with sig=1 asks for the signature alone. The answer is the same "s1" that
            // the test pages carry, so a probe matches the page already loaded.
            if (request.queryValue(QStringLiteral("sig")) == QLatin1String("1"))
                return KScript::json(200, "{\"sig\":\"s1\"}");
            return KScript::json(200, m_page);
        });
        // The kind is given to the source and again to the view below. It need not be a known one:
        // serviceRowsAndCount opens "foo_kind" and gets the services board.
        m_source = std::make_unique<DadiPeopleSource>(kind);
        VaduHost host;
        host.baseUrl = m_env->server->origin();
        host.openUrl = [this](const QString &url) { m_opened << url; };
        m_view = std::make_unique<PeopleV2View>(m_source.get(), lang, host, kind, false, [] {});
        m_view->resize(size);
        m_view->show();
        // A step of zero gives the manual clock a turn without moving time, so elapsed texts
        // compared later still count from the moment of opening.
        m_clock->advance(0ms);
        // The load crosses a real socket, so this is a wait in real time with an upper limit. On
        // failure the result is null, and the QVERIFY around open() in the tests stops them before
        // they touch an empty view.
        if (!kWaitFor([this] { return m_view->response().has_value(); }))
            return nullptr;
        // Brings the scene up to date with the response before the caller searches it. Tests do
        // the same after changes of their own, such as setDark or a cursor move.
        m_view->flush();
        return m_view.get();
    }
    // Counts full page requests in the server's log and leaves the signature probes out. A result
    // of 1 after advancing the clock proves that the new texts came from the pulse and not from a
    // reload.
    [[nodiscard]] int pageLoads() const
    {
        int n = 0;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kPeople))
            n += request.queryValue(QStringLiteral("sig")) == QLatin1String("1") ? 0 : 1;
        return n;
    }
    QGraphicsScene *scene() const { return m_view->frame()->scene(); }
    V2Item *blockCard(const QString &id) const
    {
        const QList<V2Item *> found = inScene<V2Item>(scene(), QStringLiteral("tv-v2-block-") + id);
        return found.isEmpty() ? nullptr : found.first();
    }
    QString badge(const QString &id) const
    {
        const QList<V2Box *> pills = under<V2Box>(blockCard(id), QStringLiteral("tv-v2-count"));
        if (pills.isEmpty())
            return QStringLiteral("<none>");
        const QList<V2Text *> text = under<V2Text>(pills.first());
        return text.isEmpty() ? QStringLiteral("<none>") : text.first()->text();
    }
    /// The texts of the open sheet.
    QStringList sheetTexts() const
    {
        // Returns an empty list when no sheet is open. The sheet has a flush of its own, so tests
        // call m_view->modal()->flush() after opening one and before reading its texts.
        return m_view->modal() ? texts(under<V2Text>(m_view->modal())) : QStringList();
    }
    // Moves the manual clock and then drains the event queue, because work started by a timer may
    // be queued for the event loop and would otherwise not have run when the test compares.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }

private Q_SLOTS:
    // Qt Test calls this before each test function and before each row of a data-driven one, so
    // rows share no server, clock or view. The fixture object itself is reused, which is why
    // m_opened has to be emptied by hand.
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_opened.clear();
    }
    // Takes things down in the reverse of the order they were built: the view, the source it
    // reads, the clock and last the environment with the server. It also runs after a failed
    // check, when any of the pointers may still be empty; reset() accepts that.
    void cleanup()
    {
        m_view.reset();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- staff

    // A fact value and a card line's title take up to two lines where one does not hold them,
    // the second cut with an ellipsis; a short one stays a single line.
    void sheetValuesAndTitlesTakeTwoLines()
    {
        // Far longer than two lines at the 260 pixels used below, so the cut is certain. The
        // accented letters also pass through the wrapping.
        const QString longText = QStringLiteral(
            "Manutenção preventiva da linha de pintura dois com troca completa dos filtros");
        // Returns the paragraph item when there is exactly one and null otherwise. Texts that fit
        // on a line are not drawn by PeopleParagraph, so null is the expected answer for the short
        // ones further down.
        const auto linesOf = [](QGraphicsItem *holder) {
            const QList<PeopleParagraph *> found = under<PeopleParagraph>(holder);
            return found.size() == 1 ? found.first() : nullptr;
        };
        // The same expectations hold for two builders, the fact value and the title of a card
        // line, so one loop checks both and names the failing one in the message.
        for (const QString &kind : {QStringLiteral("fact value"), QStringLiteral("card line")}) {
            QGraphicsRectItem holder;
            const VaduPart part =
                kind == u"fact value"
                    ? PeopleBlocks::fv(longText)
                    : PeopleBlocks::mitem({QStringLiteral("3 h"), longText, {}, {}, {}, {}});
            // A part is a function that builds its items under the given parent for a given width
            // and returns the height it took. The height passed in is 0, as the width alone limits
            // it here. The holder is on the stack and in no scene, and deletes its children when
            // it leaves scope.
            const qreal height = part(&holder, QSizeF(260, 0));
            PeopleParagraph *lines = linesOf(&holder);
            QVERIFY2(lines, qPrintable(kind));
            // Three things are checked about the cut: no third line appears, the paragraph says
            // that it was cut, and the last line ends in the ellipsis character U+2026 rather than
            // in three dots.
            QCOMPARE(lines->lines().size(), 2);
            QVERIFY(lines->cut());
            QVERIFY(lines->lines().last().endsWith(QChar(0x2026)));
            QVERIFY(lines->size().width() <= 260);
            // The returned height is what the caller reserves for the part, so it has to cover
            // both lines; less would let the next part overlap the second line.
            QVERIFY(height >= lines->size().height());

            QGraphicsRectItem shortHolder;
            const VaduPart shortPart =
                kind == u"fact value"
                    ? PeopleBlocks::fv(QStringLiteral("08:12"))
                    : PeopleBlocks::mitem(
                          {QStringLiteral("3 h"), QStringLiteral("Pintura"), {}, {}, {}, {}});
            shortPart(&shortHolder, QSizeF(260, 0));
            QVERIFY(!linesOf(&shortHolder));
        }
    }

    // Four people cover the cases of the worked time. Without an open timestamp the server's text
    // is shown as it came, or "--" when it is empty. With one, the minutes run from worked_base:
    // 30 plus nothing yet gives 0h30. A start two hours ahead is held at 0h00 instead of going
    // negative.
    void workedTimesFollowThePulse()
    {
        const QByteArray payload = "{\"sig\":\"s1\",\"working\":["
                                   "{\"name\":\"Server\",\"worked_open_ts\":0,\"worked\":\"6h12\"},"
                                   "{\"name\":\"Empty\",\"worked_open_ts\":0,\"worked\":\"\"},"
                                   "{\"name\":\"Open\",\"worked_base\":30,\"worked_open_ts\":" +
                                   now() +
                                   "},"
                                   "{\"name\":\"Ahead\",\"worked_base\":0,\"worked_open_ts\":" +
                                   now(7200) + "}]}";
        QVERIFY(open(QStringLiteral("tv_staff_v2"), payload));
        // Reads the cells anew on each call, so the same lambda serves before and after the clock
        // moves.
        const auto cells = [this] {
            QStringList out;
            for (PeopleWorkedCell *cell : under<PeopleWorkedCell>(blockCard("working")))
                out << cell->text();
            return out;
        };
        QCOMPARE(cells(), (QStringList{"6h12", "--", "0h30", "0h00"}));
        const QList<V2Text *> lines =
            under<V2Text>(blockCard("working"), QStringLiteral("tv-pv2-worked-line"));
        QVERIFY(!lines.isEmpty());
        QCOMPARE(lines.first()->style().color, QColor(0xFF047857));

        // An hour later, without a reload: the open period has moved on with the pulses only.
        const int builds = m_view->frame()->buildCount();
        // 59 minutes 59 seconds on top of the base of 30 is 89 whole minutes, so 1h29. One more
        // second completes the 90th minute and gives 1h30, which shows that minutes are cut and
        // not rounded.
        advance(3599s);
        QCOMPARE(cells()[2], QString("1h29"));
        advance(1s);
        QCOMPARE(cells(), (QStringList{"6h12", "--", "1h30", "0h00"}));
        // Together with the build count below, this pins how the times move: neither a request nor
        // a rebuild of the frame may be behind the new texts.
        QCOMPARE(pageLoads(), 1);
        // An equal build count means the scene's items stayed in place while their texts changed.
        // "Ahead" still reads 0h00 above, since its start is one hour away even after the hour
        // that passed.
        QCOMPARE(m_view->frame()->buildCount(), builds);
    }

    // The label depends on the tone. A running activity shows its title alone and falls back to
    // verb and time; an open one joins verb, title and time. Parts that are empty take their
    // separator with them, so no label starts with a dot or ends in a blank.
    void activityLabels_data()
    {
        QTest::addColumn<QByteArray>("act");
        QTest::addColumn<QString>("label");
        QTest::newRow("doing shows the title")
            << QByteArray(R"({"tone":"doing","verb":"Cut","title":"Frame A","time":"9:00"})")
            << "Frame A";
        QTest::newRow("doing without title")
            << QByteArray(R"({"tone":"doing","verb":"Cut","time":"9:00"})") << "Cut 9:00";
        QTest::newRow("open with verb and time")
            << QByteArray(R"({"tone":"open","verb":"Cut","title":"Frame A","time":"10:00"})")
            << "Cut · Frame A 10:00";
        QTest::newRow("open without verb")
            << QByteArray(R"({"tone":"open","verb":"","title":"Frame A","time":"10:00"})")
            << "Frame A 10:00";
        // JSON numbers are accepted where text is expected: 7 and 10 become "7" and "10". The
        // empty title drops out together with its dot, which leaves "7 10".
        QTest::newRow("numbers as text")
            << QByteArray(R"({"tone":"open","verb":7,"title":"","time":10})") << "7 10";
    }
    void activityLabels()
    {
        QFETCH(QByteArray, act);
        QFETCH(QString, label);
        // Goes through the real JSON reader and then the label function, without a view or a
        // scene, so a failure here lies in the reading or the wording and not in the drawing.
        QCOMPARE(people_v2::actLabel(people_v2::StaffAct::fromJson(answerOf(act))), label);
    }

    // Each row gives natural widths, which pills may give way first, the cell's width and the
    // expected result. The widths follow three stages: shrinkable pills in order down to a floor,
    // then all of them together, and last a hard lower limit.
    void pillsShrinkTheRunningAndOpenOnesFirst_data()
    {
        QTest::addColumn<QList<qreal>>("natural");
        QTest::addColumn<QList<bool>>("shrinkable");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<QList<qreal>>("fitted");
        // fsS 11: b = 36, four letters' room 4 × 11 + 36 = 80.
        QTest::newRow("fits") << QList<qreal>{100, 60} << QList<bool>{true, true} << 200.0
                              << QList<qreal>{100, 60};
        // Three pills of 300 and two gaps of 4 need 908, which is 408 more than the 500 there is.
        // The first gives 220 and stops at its floor of 80. The second may not shrink. The third
        // gives the remaining 188 and ends at 112. The result adds up to 492 plus 8 for the gaps.
        QTest::newRow("shrinkable first, in order")
            << QList<qreal>{300, 300, 300} << QList<bool>{true, false, true} << 500.0
            << QList<qreal>{80, 300, 112};
        // Down at their floors of 80 the three pills and the gaps still need 248 of the 200
        // available. The 48 too many is shared evenly by equal pills, 16 each, which gives 64.
        QTest::newRow("then all in proportion")
            << QList<qreal>{300, 300, 300} << QList<bool>{true, true, true} << 200.0
            << QList<qreal>{64, 64, 64};
        // An even share of 50 less the gaps would be 14 a pill, below b, so all stay at 36.
        // Together they are then wider than the cell: the function prefers pills that overflow to
        // pills too narrow for their fixed parts.
        QTest::newRow("never below b")
            << QList<qreal>{300, 300, 300} << QList<bool>{true, true, true} << 50.0
            << QList<qreal>{36, 36, 36};
    }
    void pillsShrinkTheRunningAndOpenOnesFirst()
    {
        QFETCH(QList<qreal>, natural);
        QFETCH(QList<bool>, shrinkable);
        QFETCH(qreal, width);
        QFETCH(QList<qreal>, fitted);
        // The last argument is the small font size, from which both the floor and b in the
        // expected widths are worked out.
        QCOMPARE(people_v2::fitPills(natural, shrinkable, width, 11), fitted);
    }

    // Checks the same fitting inside a laid-out board. Sixty wide letters make sure that three
    // labels cannot fit at 1280, whatever font the machine has.
    void workingRowsShowTheirPills()
    {
        const QByteArray longTitle = QByteArray(60, 'W');
        const QByteArray payload =
            "{\"sig\":\"s1\",\"working\":["
            "{\"name\":\"Four\",\"acts\":["
            "{\"tone\":\"doing\",\"verb\":\"Cut\",\"title\":\"" +
            longTitle +
            "\"},"
            "{\"tone\":\"done\",\"title\":\"Gone\"},"
            "{\"tone\":\"open\",\"verb\":\"Bend\",\"title\":\"" +
            longTitle +
            "\",\"time\":\"10:00\"},"
            "{\"tone\":\"open\",\"verb\":\"Weld\",\"title\":\"" +
            longTitle +
            "\"}]},"
            "{\"name\":\"Done only\",\"acts\":[{\"tone\":\"done\",\"title\":\"x\"}]},"
            "{\"name\":\"None\"}]}";
        QVERIFY(open(QStringLiteral("tv_staff_v2"), payload));
        // The holder of the pills exists in each row, also where there is nothing to show, so
        // rows[1] and rows[2] can be checked for their dash.
        const QList<V2Item *> rows = under<V2Item>(blockCard("working"), "tv-pv2-acts");
        QCOMPARE(rows.size(), 3);
        // Three pills, the done one left out, in order.
        const QList<V2Box *> pills = under<V2Box>(rows[0], QStringLiteral("tv-pv2-act"));
        QCOMPARE(pills.size(), 3);
        // The label items keep their full texts even when the pill is too narrow to show them. The
        // third activity has no time, so its label ends with the title.
        QCOMPARE(texts(under<V2Text>(rows[0], QStringLiteral("tv-pv2-act-label"))),
                 (QStringList{QString(longTitle), "Bend · " + longTitle + " 10:00",
                              "Weld · " + longTitle}));
        // At 1280 wide the long labels give up their length first: the first two down to four
        // letters' room (4 × 11 + 36), the last taking what the cell has left.
        const qreal room = 4 * 11 + 36;
        QCOMPARE(pills[0]->size().width(), room);
        QCOMPARE(pills[1]->size().width(), room);
        QVERIFY(pills[2]->size().width() >= 36);
        // The right edge of the last pill has to stay inside the cell. Half a pixel is allowed for
        // rounding in the layout.
        QVERIFY(pills[2]->pos().x() + pills[2]->size().width() <= rows[0]->size().width() + 0.5);
        // A person whose activities are all done and a person without any look the same on the
        // board: no pill and a single dash.
        for (V2Item *row : {rows[1], rows[2]}) {
            QCOMPARE(under<V2Box>(row, QStringLiteral("tv-pv2-act")).size(), 0);
            QCOMPARE(texts(under<V2Text>(row)), QStringList{"—"});
        }
    }

    // The badge, the flow of name chips over lines, and how the remote moves through them. Chips
    // differ in width, so the number on a line depends on the names.
    void offBlock()
    {
        QByteArray five;
        for (int i = 0; i < 5; ++i)
            five += QByteArray(i ? "," : "") + "{\"name\":\"P" + QByteArray::number(i) + "\"}";
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"off_total\":0,\"off\":[" + five + "]}"));
        // An off_total of 0 does not win over a list of five: the badge counts the list. Below, a
        // total of 12 is shown although four names came, as the server may send fewer names than
        // there are people.
        QCOMPARE(badge("off"), QString("5"));
        m_source.reset();
        m_view.reset();

        const QByteArray longName(200, 'N');
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"off_total\":12,\"off\":[{\"name\":\"Ana\"},"
                     "{\"name\":\"Bo\"},{\"name\":\"" +
                         longName + "\"},{\"name\":\"Rui\"}]}"));
        QCOMPARE(badge("off"), QString("12"));
        const QList<V2Box *> lines = under<V2Box>(blockCard("off"), "tv-pv2-off-line");
        // Ana and Bo share the first line. The name of 200 letters cannot join them and takes the
        // second line alone, which pushes Rui to a third.
        QCOMPARE(lines.size(), 3);
        const qreal body = lines[1]->size().width();
        const QList<V2Box *> chips = under<V2Box>(lines[1], "tv-pv2-off-chip");
        QCOMPARE(chips.size(), 1);
        // A chip may be at most 20 pixels narrower than the line. The name inside must give way
        // too: its drawn width is below the width the text would need, so it is cut rather than
        // spilling out of the chip.
        QCOMPARE(chips.first()->size().width(), body - 20);
        V2Text *name = under<V2Text>(chips.first(), "tv-pv2-off-name").first();
        QVERIFY(name->size().width() < name->naturalWidth());

        QCOMPARE(under<V2Box>(lines[0], "tv-pv2-off-chip").size(), 2);

        // The remote walks from chip to chip on a line, and down to the next lines.
        m_view->setCursor({QStringLiteral("off"), 0, 0});
        m_view->keepCursor();
        QVERIFY(m_view->remoteKey(VaduKey::right));
        // The cursor holds the block, the place on the line and the line number. Going right from
        // {off, 0, 0} changes the middle value alone.
        QCOMPARE(*m_view->cursor(), (V2Cursor{QStringLiteral("off"), 1, 0}));
        m_view->flush();
        const QList<V2Box *> focused = under<V2Box>(blockCard("off"), "tv-pv2-off-chip-focused");
        QCOMPARE(focused.size(), 1);
        QCOMPARE(texts(under<V2Text>(focused.first(), "tv-pv2-off-name")), QStringList{"Bo"});
        // OK opens the sheet of the chip under the cursor, with the same head title a tap would
        // give. Checking the title proves that the cursor's place maps to the right person.
        QVERIFY(m_view->remoteKey(VaduKey::ok));
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Bo"));
        m_view->closeModal();
        m_view->setCursor({QStringLiteral("off"), 0, 2});
        m_view->keepCursor();
        QVERIFY(m_view->remoteKey(VaduKey::ok));
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Rui"));
    }

    // Two ways of having no names. A closing text from the server still makes a line, while a
    // payload without the list makes none and shows the dash.
    void offBlockMoreLineAndEmpty()
    {
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"off\":[],\"off_more\":\"+ 9 more\"}"));
        const V2Block *block = m_view->findBlock(QStringLiteral("off"));
        QCOMPARE(block->lines.size(), 1);
        // The closing line has no cells, so there is nothing on it for the cursor to stand on or
        // to open.
        QVERIFY(block->lines.first().cells.isEmpty());
        QCOMPARE(texts(under<V2Text>(blockCard("off"), "tv-pv2-off-more")),
                 QStringList{"+ 9 more"});
        // The "9 more" is text for the reader and is not added to the count: without an off_total
        // the badge keeps to the empty list.
        QCOMPARE(badge("off"), QString("0"));
        m_source.reset();
        m_view.reset();

        QVERIFY(open(QStringLiteral("tv_staff_v2"), "{\"sig\":\"s1\"}"));
        // No lines at all is what brings up the empty note. With the closing text above the block
        // had one line, and the note would have been wrong there.
        QCOMPARE(m_view->findBlock(QStringLiteral("off"))->lines.size(), 0);
        QCOMPARE(texts(under<V2Text>(blockCard("off"), "tv-pv2-empty")), QStringList{"—"});
    }

    // The violet marks people whose kind differs from the page's own staff kind. When the page
    // names no staff kind there is nothing to differ from, and both chips stay neutral.
    void kindChips_data()
    {
        QTest::addColumn<QByteArray>("staffKind");
        QTest::addColumn<QStringList>("kinds");
        QTest::addColumn<QList<bool>>("violet");
        QTest::newRow("no staff kind")
            << QByteArray("") << QStringList{"Terceiro", "Staff"} << QList<bool>{false, false};
        QTest::newRow("staff kind")
            << QByteArray("Staff") << QStringList{"Terceiro", "Staff"} << QList<bool>{true, false};
    }
    void kindChips()
    {
        QFETCH(QByteArray, staffKind);
        QFETCH(QStringList, kinds);
        QFETCH(QList<bool>, violet);
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"kind_staff\":\"" + staffKind +
                         "\",\"working\":[{\"name\":\"A\",\"kind\":\"Terceiro\"},"
                         "{\"name\":\"B\",\"kind\":\"Staff\"},{\"name\":\"C\",\"kind\":\"\"}]}"));
        const QList<V2Box *> chips = under<V2Box>(blockCard("working"), "tv-pv2-kind");
        // The person without a kind has no chip.
        QCOMPARE(chips.size(), 2);
        const PeoplePalette &c = PeoplePalette::light();
        // Fill and text colour change together. A violet text on a neutral fill, or the reverse,
        // would fail on one of the two comparisons.
        for (int i = 0; i < 2; ++i) {
            const QList<V2Text *> label = under<V2Text>(chips[i]);
            QCOMPARE(label.first()->text(), kinds[i]);
            QCOMPARE(chips[i]->fill, violet[i] ? c.violetSoft : c.chip);
            QCOMPARE(label.first()->style().color, violet[i] ? QColor(0xFF6D28D9) : c.sub);
        }
    }

    // Opens sheets by tapping, from a working row and from the off chips, and checks how fields
    // the page left out are shown.
    void personSheet()
    {
        QVERIFY(open(QStringLiteral("tv_staff_v2"),
                     "{\"sig\":\"s1\",\"working\":[{\"name\":\"Ana\",\"kind\":\"\","
                     "\"entry\":\"08:00\",\"worked\":\"2h00\",\"interval\":\"Lunch\","
                     "\"acts\":[{\"tone\":\"done\",\"verb\":\"Cut\",\"title\":\"Frame A\","
                     "\"time\":\"9:00\"}]}],"
                     "\"off\":[{\"name\":\"Rui\",\"off\":true},"
                     "{\"name\":\"Kai\",\"off\":true,\"off_label\":\"Vacation\"}]}"));
        QList<V2Row *> rows = under<V2Row>(blockCard("working"), "tv-pv2-row");
        QCOMPARE(rows.size(), 1);
        rows.first()->tap();
        // The request exists as soon as the row is tapped, but the sheet's items have to be laid
        // out before their texts can be found.
        m_view->modal()->flush();
        const VaduV2Head &head = m_view->modalRequest()->infoCard->head;
        // The kind is empty, and the separator after the kicker stays. The exact text with its
        // trailing blank is compared, so trimming it would be noticed here.
        QCOMPARE(head.kicker, QString("Staff · "));
        QCOMPARE(head.title, QString("Ana"));
        QCOMPARE(head.lines, QStringList{"Lunch"});
        QStringList shown = sheetTexts();
        // Ana's record has no leaving time and no place, and both kinds of placeholder, "--" and
        // "—", have to appear. Her one activity is done: the board's row leaves such an activity
        // out, the sheet lists it with its time in a separate text.
        for (const char *text : {"08:00", "--", "2h00", "—", "Cut · Frame A", "9:00"})
            QVERIFY2(shown.contains(QString::fromUtf8(text)), qPrintable(shown.join('|')));

        const QList<V2Box *> chips = under<V2Box>(blockCard("off"), "tv-pv2-off-chip");
        QCOMPARE(chips.size(), 2);
        // Tapped while Ana's sheet is still open, and the second chip below while Rui's is. A new
        // sheet takes the place of the open one, so no closing is needed in between.
        chips[0]->tap();
        m_view->modal()->flush();
        // Without an off_label the sheet says "OFF"; Kai's record brings "Vacation", which
        // replaces it. The second text checked is the copy's note for a person without activities.
        QVERIFY(sheetTexts().contains(QStringLiteral("OFF")));
        QVERIFY(sheetTexts().contains(QStringLiteral("Nothing today")));
        chips[1]->tap();
        m_view->modal()->flush();
        QVERIFY(sheetTexts().contains(QStringLiteral("Vacation")));
    }

    // ---- services

    void serviceColumns_data()
    {
        // Widths on both sides of the breakpoint: 1400 still counts as compact and 1401 is the
        // first wide one. The expected flex values belong to the second and third columns.
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<int>>("flex");
        QTest::newRow("1400 compact") << 1400 << QList<int>{170, 70};
        QTest::newRow("1401 wide") << 1401 << QList<int>{190, 80};
    }
    // The columns are asked for with metrics of their own, so the width of the open view plays no
    // part. The view is needed only because the board object is built over it.
    void serviceColumns()
    {
        QFETCH(int, width);
        QFETCH(QList<int>, flex);
        QVERIFY(open(QStringLiteral("services_in_out_v2_tv"), "{\"sig\":\"s1\"}"));
        const QList<people_v2::Column> cols =
            PeopleServicesBoard(*m_view).columns(VaduMetrics(width, 1000));
        QCOMPARE(cols.size(), 5);
        QCOMPARE((QList<int>{cols[1].flex, cols[2].flex}), flex);
        QCOMPARE(cols[0].width, 29.0 + 6);
        // The wide form is a share of the width held between 104 and 170. At 1401 that is 1401 ×
        // 0.082 = 114.9, inside the limits; the compact form is a fixed 112.
        QCOMPARE(cols[3].width,
                 width <= 1400 ? 112.0 : VaduMetrics::clamp(104, width * 0.082, 170));
    }

    // The kind opened here is not one the other tests use, and the services board appears all the
    // same. The order list drives both the rows and the badge, and the items are looked up by id.
    void serviceRowsAndCount()
    {
        QVERIFY(open(QStringLiteral("foo_kind"),
                     "{\"sig\":\"s1\",\"order\":[\"a\",\"gone\",\"b\",7,\"c\"],"
                     "\"items\":{\"a\":{\"title\":\"A\",\"state\":\"overdue\"},"
                     "\"b\":{\"title\":\"B\"},\"7\":{\"title\":\"Seven\"}}}"));
        // Two ids have no item: three rows under a badge of 5, in server order.
        QCOMPARE(badge("sv_list"), QString("5"));
        QCOMPARE(texts(under<V2Text>(blockCard("sv_list"), "tv-pv2-sv-title")),
                 (QStringList{"A", "B", "Seven"}));
        // None of the three services names anybody in charge, so each shows the text from the copy
        // instead of a blank cell.
        QCOMPARE(texts(under<V2Text>(blockCard("sv_list"), "tv-pv2-sv-resp")),
                 (QStringList{"Nobody", "Nobody", "Nobody"}));
        QCOMPARE(PeopleServicesBoard::stateColor(QStringLiteral("overdue")), QColor(0xFFDC2626));
        // A state the board does not know gets the neutral slate. It does not borrow the red of an
        // overdue service.
        QCOMPARE(PeopleServicesBoard::stateColor(QStringLiteral("later")), QColor(0xFF94A3B8));
        m_source.reset();
        m_view.reset();

        QVERIFY(open(QStringLiteral("services_in_out_v2_tv"), "{\"sig\":\"s1\",\"order\":[]}"));
        QCOMPARE(badge("sv_list"), QString("0"));
        // An order without ids gives the large empty panel with two lines, the text and its hint,
        // next to a badge that reads "0".
        const QList<V2Box *> big = under<V2Box>(blockCard("sv_list"), "tv-pv2-empty-big");
        QCOMPARE(big.size(), 1);
        QCOMPARE(texts(under<V2Text>(big.first())), (QStringList{"No services", "They show here"}));
    }

    // The running time is recomputed on a pulse every 30 seconds and not whenever somebody looks.
    // The start lies 75 min 50 s back, so the first text is 1h15 and the minute is already full
    // before the first pulse comes.
    void runningTimeMovesOnlyWithThePulse()
    {
        const QByteArray payload = "{\"sig\":\"s1\",\"order\":[\"r\",\"w\"],\"items\":{"
                                   "\"r\":{\"title\":\"Run\",\"started_ts\":" +
                                   now(-(75 * 60 + 50)) +
                                   "},"
                                   "\"w\":{\"title\":\"Wait\",\"waiting\":\"Not yet\","
                                   "\"url\":\"/s/9\"}},"
                                   "\"labels\":{\"not_started_hint\":\"Starts on the phone\"}}";
        QVERIFY(open(QStringLiteral("services_in_out_v2_tv"), payload));
        const QList<V2Text *> running = under<V2Text>(blockCard("sv_list"), "tv-pv2-running-text");
        QCOMPARE(running.size(), 1);
        // A guarded pointer turns null when the item is deleted. The check after 29 seconds would
        // therefore also notice a rebuild that happened to produce the same text.
        QPointer<V2Text> first = running.first();
        QCOMPARE(first->text(), QString("1h15"));
        QCOMPARE(first->style().color, QColor(0xFF047857));
        // 76 min 19 s after the start, before the pulse: still as built.
        advance(29s);
        QVERIFY(first);
        QCOMPARE(first->text(), QString("1h15"));
        // The pulse at 30 seconds finds 76 min 20 s since the start and writes 1h16. The text is
        // looked up again by name here, so this check does not depend on the item being the same
        // one.
        advance(1s);
        QCOMPARE(texts(under<V2Text>(blockCard("sv_list"), "tv-pv2-running-text")),
                 QStringList{"1h16"});
        QCOMPARE(pageLoads(), 1);

        // The waiting service: the amber pill with the hourglass, and in its sheet the waiting
        // text as the elapsed fact and the hint box.
        const QList<V2Box *> pills = under<V2Box>(blockCard("sv_list"), "tv-pv2-waiting");
        QCOMPARE(pills.size(), 1);
        QCOMPARE(pills.first()->fill, PeoplePalette::light().amberSoft);
        const QList<V2Glyph *> glyphs = under<V2Glyph>(pills.first());
        QCOMPARE(glyphs.size(), 1);
        QCOMPARE(glyphs.first()->icon(), VaduIcon{0xF254});
        QCOMPARE(glyphs.first()->color(), QColor(0xFFB45309));
        const QList<V2Row *> rows = under<V2Row>(blockCard("sv_list"), "tv-pv2-row");
        QCOMPARE(rows.size(), 2);
        // Rows follow the order list, so index 1 is the waiting service "w".
        rows[1]->tap();
        m_view->modal()->flush();
        QCOMPARE(m_view->modalRequest()->infoCard->head.webUrl, QString("/s/9"));
        // Its link goes to the host.
        const QList<VaduModalBox *> web =
            under<VaduModalBox>(m_view->modal(), QStringLiteral("vadu-modal-web"));
        QCOMPARE(web.size(), 1);
        web.first()->tap();
        // The host receives the address just as the page gave it, a path without the origin; the
        // view does not complete it.
        QCOMPARE(m_opened, QStringList{"/s/9"});
        QVERIFY(sheetTexts().contains(QStringLiteral("Not yet")));
        // The sheet has a single paragraph, the hint from the page's labels. That makes the count
        // a check that no second text box was built.
        const QList<PeopleParagraph *> hint = under<PeopleParagraph>(m_view->modal());
        QCOMPARE(hint.size(), 1);
        QCOMPARE(hint.first()->text(), QString("Starts on the phone"));
    }

    // Counts come from the id list and rows from the items that exist, which is why the two may
    // differ in the same sheet.
    void peopleCountsAndSheets()
    {
        QVERIFY(
            open(QStringLiteral("services_in_out_v2_tv"),
                 "{\"sig\":\"s1\",\"order\":[\"a\",\"b\"],\"items\":{"
                 "\"a\":{\"title\":\"Alpha\",\"ref\":\"SV-1\",\"state\":\"overdue\"},"
                 "\"b\":{\"title\":\"Beta\",\"ref\":\"SV-2\"}},"
                 "\"people\":[{\"name\":\"Ana\",\"late\":2,\"items\":[\"a\",\"b\",\"x\",\"y\"]},"
                 "{\"name\":\"Rui\",\"late\":0,\"items\":[\"b\"]}, 5]}"));
        // The third entry of the people list is the number 5. It is dropped while reading, so the
        // badge counts two people.
        QCOMPARE(badge("sv_people"), QString("2"));
        const QList<V2Text *> counts = under<V2Text>(blockCard("sv_people"), "tv-pv2-sv-count");
        QCOMPARE(counts.size(), 2);
        QCOMPARE(counts[0]->text(), QString("4 services · 2 late"));
        // The text is made of three coloured pieces: the services, the separator and the late
        // count. The red belongs to the piece at index 2 alone.
        QCOMPARE(counts[0]->spans().size(), 3);
        QCOMPARE(counts[0]->colorOf(2), QColor(0xFFDC2626));
        // The late part is left out at 0. The copy has one template for any number, so a single
        // service reads "1 services".
        QCOMPARE(counts[1]->text(), QString("1 services"));
        const QList<V2Box *> bubbles = under<V2Box>(blockCard("sv_people"), "tv-pv2-sv-bubble");
        // The bubble turns red with white figures as soon as something is late, and is a neutral
        // chip otherwise. Its number is the number of ids, so 4 for Ana although x and y have no
        // item.
        QCOMPARE(bubbles[0]->fill, QColor(0xFFDC2626));
        V2Text *four = under<V2Text>(bubbles[0]).first();
        QCOMPARE(four->text(), QString("4"));
        QCOMPARE(four->style().color, QColor(Qt::white));
        QCOMPARE(bubbles[1]->fill, PeoplePalette::light().chip);

        // The person sheet lists the services that exist; a line opens that service's sheet in
        // its place.
        under<V2Row>(blockCard("sv_people"), "tv-pv2-row").first()->tap();
        m_view->modal()->flush();
        // The head repeats the count of the row, 4 services, while the list below has two lines,
        // for the ids a and b that have an item.
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines, QStringList{"4 services · 2 late"});
        QList<V2Box *> items = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(items.size(), 2);
        // Index 1 is "b". Its kicker is made of the copy's word and the reference, and is that of
        // a service and no longer that of a person.
        items[1]->tap();
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Beta"));
        QCOMPARE(m_view->modalRequest()->infoCard->head.kicker, QString("Service · SV-2"));
    }

    // ---- mural

    void oneCardIsFeaturedAndStays()
    {
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"content_lang\":\"pt\",\"cards\":[{\"id\":4,"
                     "\"title\":\"Party\",\"author\":\"Ana\",\"starts_on\":\"2025-03-14\","
                     "\"ends_on\":\"2025-03-20\",\"blocks\":[{\"lang\":\"pt\",\"title\":\"Festa\","
                     "\"body\":\"Sábado\"}]}]}"));
        // With one card the list marks that card's row as the featured one, next to the large
        // picture of it on the other side.
        QCOMPARE(under<V2Row>(blockCard("cards"), "tv-pv2-mu-row-featured").size(), 1);
        QCOMPARE(texts(under<V2Text>(blockCard("cards"), "tv-pv2-mu-sub")),
                 QStringList{"Ana · 03/14–03/20"});
        QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-mu-period")),
                 QStringList{"Period 03/14–03/20"});
        // Every block is in the content language: no tile on the featured card.
        QCOMPARE(inScene<V2Item>(scene(), "tv-pv2-mu-tile").size(), 0);
        // A minute passes and the card index and its running time both stay at 0: a single card
        // starts no rotation.
        advance(60s);
        QCOMPARE(m_view->card(), 0);
        QCOMPARE(m_view->cardMs(), 0);

        inScene<V2Row>(scene(), "tv-pv2-mu-row-featured").first()->tap();
        m_view->modal()->flush();
        // The sheet writes both dates in full, while the row and the featured card shorten them to
        // month and day.
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines,
                 QStringList{"Ana · Period 2025-03-14 – 2025-03-20"});
        // The sheet does show the text block in the content language as a tile, unlike the
        // featured card, which has none for it.
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-mu-sheet-tile").size(), 1);
    }

    // The featured card is a block of its own for the remote, although it is not a list. It lies
    // to the left of the card list.
    void featuredCardTakesTheCursor()
    {
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"cards\":[{\"id\":1,\"title\":\"A\"},"
                     "{\"id\":2,\"title\":\"B\"}]}"));
        // The first key lands on the list; left goes to the featured card, drawn focused.
        QVERIFY(m_view->remoteKey(VaduKey::down));
        QCOMPARE(m_view->cursor()->block, QString("cards"));
        QVERIFY(m_view->remoteKey(VaduKey::left));
        QCOMPARE(m_view->cursor()->block, QString("feature"));
        m_view->flush();
        // The focus frame is drawn on the next layout, hence the flush before it is looked for.
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-mu-focus").size(), 1);
        QVERIFY(m_view->remoteKey(VaduKey::ok));
        // No time has passed, so the featured card is still the first of the two and OK opens "A".
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("A"));
    }

    // The list compares ids to find the featured row. Two cards without an id are equal in that
    // comparison, so both rows carry the mark.
    void cardsWithoutIdAreAllMarked()
    {
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"cards\":[{\"title\":\"A\"},{\"title\":\"B\"}]}"));
        QCOMPARE(under<V2Row>(blockCard("cards"), "tv-pv2-mu-row-featured").size(), 2);
    }

    // Tiles go side by side as far as the width allows, but never more than there are. The count
    // of 0 still gives 1: the tile width below is divided by this number.
    void translationTilesAndPictures()
    {
        QCOMPARE(PeopleMuralBoard::tilesPerRun(3, 500), 1);
        QCOMPARE(PeopleMuralBoard::tilesPerRun(3, 900), 3);
        QCOMPARE(PeopleMuralBoard::tilesPerRun(2, 900), 2);
        QCOMPARE(PeopleMuralBoard::tilesPerRun(0, 900), 1);
        // Only the first picture has an answer on the server. The second card's path is left
        // without one on purpose, so its loading fails and the fallback icon can be checked.
        m_env->server->on("GET", QStringLiteral("/media/ok.png"),
                          KScript::raw(200, "image/png", kPng(Qt::red, QSize(80, 60))));
        QVERIFY(open(QStringLiteral("mural_v2_tv"),
                     "{\"sig\":\"s1\",\"content_lang\":\"pt\",\"cards\":["
                     "{\"id\":1,\"title\":\"T\",\"image\":\"/media/ok.png\",\"blocks\":["
                     "{\"lang\":\"pt\",\"title\":\"a\"},{\"lang\":\"ja\",\"title\":\"b\"},"
                     "{\"lang\":\"en\",\"title\":\"c\"},{\"lang\":\"tl\",\"title\":\"d\"}]},"
                     "{\"id\":2,\"title\":\"Broken\",\"image\":\"/media/missing.png\"}]}"));
        // Three translation tiles; the picture and the content split 95 : 125.
        const QList<V2Item *> tiles = inScene<V2Item>(scene(), "tv-pv2-mu-tile");
        // The card has four text blocks and one is in the content language "pt", so three
        // translations remain.
        QCOMPARE(tiles.size(), 3);
        const QList<PeoplePicture *> pane =
            inScene<PeoplePicture>(scene(), "tv-pv2-mu-feature-picture");
        QCOMPARE(pane.size(), 1);
        QCOMPARE(pane.first()->decodeWidth(), 900);
        V2Item *content = inScene<V2Item>(scene(), "tv-pv2-mu-content").first();
        // The two parts share the width in the ratio 0.76. The comparison has a tolerance because
        // the widths come out of a layout with gaps and rounding.
        QVERIFY(std::abs(pane.first()->size().width() / content->size().width() - 95.0 / 125) <
                0.01);
        // k tiles a run for the content's inner width.
        const qreal inner = content->size().width() - 2 * VaduMetrics::clamp(18, 1280 * 0.018, 38);
        const int k = PeopleMuralBoard::tilesPerRun(3, inner);
        // Written for any k, so the test does not fix how many tiles fit. When k is 1 the second
        // tile must be below the first, and above 1 both must be on the same height.
        QCOMPARE(tiles[0]->pos().y() == tiles[1]->pos().y(), k > 1);
        // k tiles have k - 1 gaps of 8 between them and share what is left equally. For k = 1 a
        // tile takes the whole inner width.
        QVERIFY(std::abs(tiles[0]->size().width() - (inner - 8 * (k - 1)) / k) < 0.5);

        QVERIFY(kSettle());
        const QList<PeoplePicture *> thumbs = under<PeoplePicture>(blockCard("cards"));
        QCOMPARE(thumbs.size(), 2);
        const qreal thumbWidth = VaduMetrics::clamp(46, 1280 * 0.036, 70);
        // Thumbnails decode at twice their shown width to stay sharp. At 1280 the width is 46.08,
        // just above the lower limit of 46, so 92 pixels are asked for.
        QCOMPARE(thumbs[0]->decodeWidth(), int(std::lround(2 * thumbWidth)));
        // The pictures decode off the interface thread: wait for both outcomes.
        QVERIFY(kWaitFor([&] { return thumbs[0]->loaded() && thumbs[1]->failed(); }));
        // A loaded picture hides the icon and a failed one shows it, so a card with a broken image
        // still has something in the place of the picture.
        QVERIFY(!thumbs[0]->showsIcon());
        QVERIFY(thumbs[1]->showsIcon());
        QCOMPARE(thumbs[1]->icon(), VaduIcon{0xF08D});
        // No credentials go with card pictures.
        const std::optional<KLocalHttpRequest> asked =
            m_env->server->lastTo(QStringLiteral("/media/ok.png"));
        QVERIFY(asked);
        QVERIFY(asked->header("Authorization").isEmpty());
    }

    // ---- stock

    void newMoveMark()
    {
        // Makes a page with one movement above the fixed "old" one. The board takes the first
        // movement as the newest and compares its id with that of the load before.
        const auto moves = [](const char *first) {
            return QByteArray("{\"sig\":\"s1\",\"moves\":[") +
                   (first ? QByteArray("{\"id\":\"") + first + "\",\"name\":\"New\"}," : "") +
                   "{\"id\":\"old\",\"name\":\"Old\"}]}";
        };
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), moves("a")));
        // The first load has nothing before it to compare with, so a freshly opened board shows no
        // mark, whatever its newest movement is.
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-sk-fresh").size(), 0);
        // Replaces the answer and loads again in the same view. The view keeps the id it saw last,
        // which opening a new view would lose.
        const auto reload = [this](const QByteArray &payload) {
            serve(payload);
            kAwait(m_view->load());
            m_view->flush();
        };
        // Puts the list on another page first, so that the 0 checked after the reload proves that
        // a new movement brings the list back to its beginning.
        m_view->block(QStringLiteral("sk_moves")).page = 1;
        reload(moves("b"));
        QCOMPARE(m_view->findBlock(QStringLiteral("sk_moves"))->page, 0);
        const QList<V2Box *> fresh = inScene<V2Box>(scene(), "tv-pv2-sk-fresh");
        // The mark is a separate box over the row, so its frame is checked on that box and the row
        // it belongs to is found through its parent.
        QCOMPARE(fresh.size(), 1);
        QCOMPARE(fresh.first()->border, QColor(0xFF22C55E));
        QCOMPARE(fresh.first()->borderWidth, 3.0);
        // Only the newest row.
        QCOMPARE(texts(under<V2Text>(fresh.first()->parentItem(), "tv-pv2-sk-name")),
                 QStringList{"New"});
        // The mark lasts 6000 ms. Half of it passes here, so that a reload which wrongly restarted
        // the countdown would show 6000 instead of 3000.
        advance(3s);
        // The same id again does not extend the mark; a new one restarts it.
        reload(moves("b"));
        QCOMPARE(m_view->flashMs(), 3000);
        // From 3000 left the new id sets the full 6000 again. It is not added to what was left,
        // which would give 9000.
        reload(moves("c"));
        QCOMPARE(m_view->flashMs(), 6000);
        // One second is still left here, so the mark must be visible; the step after it brings the
        // countdown to exactly 0 and the mark has to be gone.
        advance(5s);
        m_view->flush();
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-sk-fresh").size(), 1);
        advance(1s);
        m_view->flush();
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-sk-fresh").size(), 0);
        // No movement, then some: nothing to compare with, no mark. A newest move without an id
        // reads as the empty text: the same again marks nothing, one with an id marks.
        reload("{\"sig\":\"s1\",\"moves\":[]}");
        reload("{\"sig\":\"s1\",\"moves\":[{\"name\":\"No id\"}]}");
        // The load before had no movements, so this one counts like a first load and does not
        // flash.
        QCOMPARE(m_view->flashMs(), 0);
        // The remembered id is an optional text. Empty text means that a newest movement was seen
        // and had no id, which is not the same as having seen none. That difference lets the
        // movement "e" flash below.
        QCOMPARE(m_view->lastMoveId(), std::optional<QString>(""));
        reload("{\"sig\":\"s1\",\"moves\":[{\"name\":\"Still none\"}]}");
        QCOMPARE(m_view->flashMs(), 0);
        reload(moves("e"));
        QCOMPARE(m_view->flashMs(), 6000);
    }

    // The rows sit on both sides of each limit: 119 and 120 seconds, 59 and 60 minutes. Up to the
    // hour the age is shown, after it the time of day. A movement from another day has its date
    // and time even when its age is two minutes.
    void moveAges_data()
    {
        QTest::addColumn<bool>("today");
        QTest::addColumn<int>("age");
        QTest::addColumn<QString>("text");
        QTest::newRow("1 min 59 s") << true << 119 << "now";
        QTest::newRow("2 min") << true << 120 << "2 min ago";
        QTest::newRow("59 min") << true << 59 * 60 << "59 min ago";
        QTest::newRow("60 min") << true << 3600 << "09:30";
        // A time stamp ahead of the view's clock gives a negative age and reads as "now" rather
        // than as a negative number of minutes.
        QTest::newRow("in the future") << true << -600 << "now";
        QTest::newRow("another day") << false << 120 << "12/28 09:30";
    }
    void moveAges()
    {
        QFETCH(bool, today);
        QFETCH(int, age);
        QFETCH(QString, text);
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), "{\"sig\":\"s1\"}"));
        people_v2::StockMove move;
        move.today = today;
        // The time is set back from the view's own clock, so the age is exact and does not depend
        // on when the test runs. The movement is built by hand, and the open page has none.
        move.ts = m_view->nowSec() - age;
        move.md = QStringLiteral("12/28");
        move.hm = QStringLiteral("09:30");
        QCOMPARE(PeopleOpsBoards(*m_view).skAgo(move), text);
    }

    // One movement of today going out and one of another day coming in, drawn on both sides of the
    // width limit.
    void moveRows()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"moves\":["
            "{\"id\":\"1\",\"dir\":\"out\",\"qty\":12,\"unit\":\"pc\",\"today\":true,\"ts\":" +
            now(-30) +
            ",\"who\":{\"name\":\"Ana\"}},"
            "{\"id\":\"2\",\"dir\":\"in\",\"qty\":1234.5,\"today\":false,\"md\":\"12/28\","
            "\"hm\":\"09:30\"}]}";
        for (const int width : {1400, 1401}) {
            QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload, QSize(width, 800)));
            // The weights share the board's width between its three columns. They are taken from
            // metrics of the same size as the view, so they match what is on the screen.
            const std::array<double, 3> weights =
                PeopleOpsBoards::columnWeights(VaduMetrics(width, 800));
            QCOMPARE(weights, (width <= 1400 ? std::array<double, 3>{1.25, 1.0, 0.95}
                                             : std::array<double, 3>{1.3, 1.0, 1.0}));
            const QList<V2Item *> persons =
                under<V2Item>(blockCard("sk_moves"), "tv-pv2-sk-person");
            QCOMPARE(persons.size(), 2);
            // The compact form leaves the picture out. The person cell itself exists in both rows,
            // also for the movement that names nobody.
            QCOMPARE(under<V2Item>(persons.first(), "tv-pv2-avatar").size(), width > 1400 ? 1 : 0);
            const QList<V2Text *> qty = under<V2Text>(blockCard("sk_moves"), "tv-pv2-sk-qty");
            // Outgoing amounts use the real minus sign U+2212 and not a hyphen, and both
            // directions carry a sign. Thousands are grouped and the decimal is kept.
            QCOMPARE(texts(qty), (QStringList{QStringLiteral("\u221212"), "+1,234.5"}));
            QCOMPARE(qty[0]->style().color, QColor(0xFF1468E8));
            QCOMPARE(qty[1]->style().color, QColor(0xFF16A34A));
            // The older movement is veiled at 28 % of the surface; today's is not.
            const QList<V2Box *> veils = under<V2Box>(blockCard("sk_moves"), "tv-pv2-sk-veil");
            QCOMPARE(veils.size(), 1);
            // The tolerance covers an alpha rounded to whole steps: 0.28 of 255 is 71.4, and 71
            // steps are 0.278.
            QVERIFY(std::abs(veils.first()->fill.alphaF() - 0.28) < 0.005);
            QCOMPARE(texts(under<V2Text>(blockCard("sk_moves"), "tv-pv2-sk-age")),
                     (QStringList{"now", "12/28 09:30"}));
            m_source.reset();
            m_view.reset();
        }
    }

    // Levels, balances and the closing line of the low stock list. The bar shows the balance as a
    // share of the minimum, held between 0 and 1.
    void lowStockBlock()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"kpis\":{\"low\":3,\"zero\":\"4\"},\"zero_hidden\":1234,"
            "\"labels\":{\"low\":\"Low\",\"zero\":\"Out\",\"negative\":\"Neg\"},\"alerts\":["
            "{\"level\":\"low\",\"balance\":5,\"minimum\":0},"
            "{\"level\":\"negative\",\"balance\":-3,\"minimum\":10},"
            "{\"level\":\"odd\",\"balance\":2,\"minimum\":4}]}";
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload));
        // The badge adds the low and the out counts, 3 and 4, and accepts the number given as
        // text. It does not count the three alerts that came with the page.
        QCOMPARE(badge("sk_low"), QString("7"));
        QCOMPARE(texts(under<V2Text>(blockCard("sk_low"), "tv-pv2-sk-zero-more")),
                 QStringList{"+ 1,234 more"});
        const QList<V2Item *> bars = under<V2Item>(blockCard("sk_low"), "tv-pv2-bar");
        QCOMPARE(bars.size(), 3);
        // A minimum of 0 counts as 1: full; a negative balance counts as 0: empty.
        QCOMPARE(bars[0]->property("share").toDouble(), 1.0);
        QCOMPARE(bars[0]->property("fill").value<QColor>(), QColor(0xFFF59E0B));
        QCOMPARE(bars[1]->property("share").toDouble(), 0.0);
        QCOMPARE(bars[1]->property("fill").value<QColor>(), QColor(0xFFDC2626));
        QCOMPARE(bars[2]->property("share").toDouble(), 0.5);
        const QList<V2Text *> balances = under<V2Text>(blockCard("sk_low"), "tv-pv2-sk-balance");
        QCOMPARE(texts(balances), (QStringList{"5", "-3", "2"}));
        // Amber belongs to the level "low" alone. The negative level and the one the board does
        // not know both show their balance in red.
        QCOMPARE(balances[0]->style().color, QColor(0xFFD97706));
        QCOMPARE(balances[1]->style().color, QColor(0xFFDC2626));
        QCOMPARE(balances[2]->style().color, QColor(0xFFDC2626));
        // The level flags: an unknown level is red on the row but its flag is neutral.
        const QList<V2Box *> flags = under<V2Box>(blockCard("sk_low"), "tv-pv2-flag");
        QCOMPARE(flags.size(), 3);
        QCOMPARE(flags[0]->fill, QColor(0xFFFEF3C7));
        QCOMPARE(flags[1]->fill, QColor(0xFFFEE2E2));
        QCOMPARE(flags[2]->fill, PeoplePalette::light().chip);
        // The flag of the unknown level takes the text of the low label, on the neutral fill
        // checked above.
        QCOMPARE(texts(under<V2Text>(flags[2])), QStringList{"Low"});
        m_source.reset();
        m_view.reset();

        // Portuguese grouping; with no alert the closing line stands alone.
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"),
                     "{\"sig\":\"s1\",\"zero_hidden\":1234,\"alerts\":[]}", {1280, 720},
                     QStringLiteral("pt")));
        QCOMPARE(texts(under<V2Text>(blockCard("sk_low"), "tv-pv2-sk-zero-more")),
                 QStringList{"+ 1.234 more"});
        // The closing line is a line of the block like any other, so the block is not empty and
        // the dash stays away.
        QCOMPARE(m_view->findBlock(QStringLiteral("sk_low"))->lines.size(), 1);
        QCOMPARE(under<V2Text>(blockCard("sk_low"), "tv-pv2-empty").size(), 0);
        m_source.reset();
        m_view.reset();
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), "{\"sig\":\"s1\",\"zero_hidden\":0}"));
        // A hidden count of 0 makes no closing line, and the block has nothing at all.
        QCOMPARE(m_view->findBlock(QStringLiteral("sk_low"))->lines.size(), 0);
    }

    // Two-line rows keep the normal row height. Three-line rows need room for their content plus
    // 19 and are rounded up, but never go below the normal height. The two optional numbers
    // replace the line heights: 12 and 40 ask for 71.
    void rowHeights()
    {
        const VaduMetrics m(1280, 720);
        QCOMPARE(PeopleOpsBoards::toRowH(m, 2), m.row());
        QCOMPARE(PeopleOpsBoards::toRowH(m, 3, 12, 40),
                 std::ceil(std::max(m.row(), 40.0 + 12 + 19)));
        QCOMPARE(PeopleOpsBoards::toRowH(m, 3),
                 std::ceil(std::max(m.row(), 1.2 * m.fs() + 1.2 * m.fsS() + 19)));
    }

    // One payload for the smaller blocks and the filter chip, with a case in each that the plain
    // path would not reach: a late purchase without a date, an unknown state, units that differ
    // and numbers given as text.
    void purchasesOrdersZonesAndFilter()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"filter\":{\"zone\":\"\",\"type\":\"Sheets\"},"
            "\"labels\":{\"late\":\"Late\",\"units_check\":\"Check unit\",\"transit\":\"Transit\"},"
            "\"stages\":{\"analysis\":2,\"buying\":\"3\",\"transit\":4,\"partial\":1},"
            "\"purchases\":[{\"name\":\"P\",\"late\":true,\"state\":\"transit\"},"
            "{\"name\":\"Q\",\"state\":\"inspection\",\"eta\":\"2027-01-02\",\"eta_md\":\"01/"
            "02\"}],"
            "\"orders\":[{\"name\":\"O\",\"same_unit\":false,\"qty\":5}],"
            "\"zones\":[{\"id\":\"z1\",\"name\":\"Yard\",\"moves\":1500,\"low\":1500}]}";
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload));
        // Late without a date: "—" over the late label, in the red box.
        const QList<V2Text *> dues = under<V2Text>(blockCard("sk_purch"), "tv-pv2-due");
        QCOMPARE(texts(dues).first(), QString("—"));
        // The white text goes with the red box of something late. The other purchase has a date
        // and is not late.
        QCOMPARE(dues.first()->style().color, QColor(Qt::white));
        const QList<V2Box *> purchFlags = under<V2Box>(blockCard("sk_purch"), "tv-pv2-flag");
        // The state "inspection" has no entry in the labels, so its raw text is shown on the
        // neutral chip. Index 1 is the second purchase's flag.
        QCOMPARE(texts(under<V2Text>(purchFlags[1])), QStringList{"inspection"});
        QCOMPARE(purchFlags[1]->fill, PeoplePalette::light().chip);
        // Three numbers come out of four stages: the last one adds transit and partial, 4 + 1 = 5.
        // The text "3" is read as a number.
        QCOMPARE(texts(under<V2Text>(blockCard("sk_purch"), "tv-pv2-sk-stage-count")),
                 (QStringList{"2", "3", "5"}));
        QCOMPARE(texts(under<V2Text>(blockCard("sk_orders"), "tv-pv2-sk-order-below")),
                 QStringList{"Check unit"});
        // The two flags treat the same number differently: the movements are written plainly and
        // the low count is grouped.
        QCOMPARE(texts(under<V2Text>(blockCard("sk_zones"), "tv-pv2-flag-text")),
                 (QStringList{"1500 moves", "1,500 low"}));
        const QList<V2Box *> chip = inScene<V2Box>(scene(), "tv-pv2-sk-filter");
        QCOMPARE(chip.size(), 1);
        // The amber chip tells that the board shows a part of the stock. The zone is empty here,
        // so the type alone names the filter.
        QCOMPARE(chip.first()->fill, QColor(0xFFFEF3C7));
        QCOMPARE(chip.first()->border, QColor(0xFFFCD34D));
        QCOMPARE(texts(under<V2Text>(chip.first())), QStringList{"Sheets"});
        m_source.reset();
        m_view.reset();
        // An empty filter object means no filter: the chip stays, but in white and with the text
        // for all.
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), "{\"sig\":\"s1\",\"filter\":{}}"));
        const QList<V2Box *> neutral = inScene<V2Box>(scene(), "tv-pv2-sk-filter");
        QCOMPARE(neutral.first()->fill, QColor(Qt::white));
        QCOMPARE(texts(under<V2Text>(neutral.first())), QStringList{"All"});
    }

    // Sheets that open from one another, and the ways in which the page writes the same id: as a
    // number, as text, and for zones with a leading z.
    void stockSheets()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"labels\":{\"footer\":\"\",\"no_eta\":\"No date\"},"
            "\"zones\":[{\"id\":\"z12\",\"name\":\"Yard\"},{\"id\":\"z13\",\"name\":\"Empty\"}],"
            "\"alerts\":[{\"name\":\"A12\",\"zone_id\":12,\"level\":\"low\",\"item_id\":5},"
            "{\"name\":\"B12\",\"zone_id\":\"12\",\"level\":\"zero\",\"photo\":\"/p.png\"},"
            "{\"name\":\"C9\",\"zone_id\":9}],"
            "\"moves\":[{\"id\":\"m1\",\"name\":\"A12\",\"item_id\":\"5\",\"zone\":\"Yard\","
            "\"who\":{\"name\":\"Rui\"}},"
            "{\"id\":\"m2\",\"name\":\"A12\",\"item_id\":5,\"value\":1234.6},"
            "{\"id\":\"m3\",\"value\":0},{\"id\":\"m4\",\"value\":\"lots\"}],"
            "\"purchases\":[{\"name\":\"P\"}]}";
        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload, {1280, 720}));
        PeopleOpsBoards board(*m_view);
        // The lists are kept as values, so the records passed to the board below stay valid while
        // sheets open and close.
        const QList<people_v2::StockZone> zones = m_view->stockFlow().zones;
        const QList<people_v2::StockAlert> alerts = m_view->stockFlow().alerts;
        const QList<people_v2::StockMove> moves = m_view->stockFlow().moves;
        board.openSkZone(zones[0]);
        m_view->modal()->flush();
        // Both alerts of zone 12 are found, one with the number 12 and one with the text. The
        // alert of zone 9 belongs to neither zone of the page.
        QList<V2Box *> items = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(items.size(), 2);
        QVERIFY(sheetTexts().contains("A12") && sheetTexts().contains("B12"));
        // An item line closes the zone sheet and opens the item's.
        items[0]->tap();
        // Opening the second sheet goes through the event queue, so the queue has to run before
        // the new request can be read.
        kDrainEvents();
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("A12"));
        QVERIFY(!m_view->modalRequest()->infoCard->head.person);
        // The head has either a picture or a coloured accent. This alert has no photo, so it gets
        // the accent in the amber of its level; the next one has a photo and no accent.
        QCOMPARE(m_view->modalRequest()->infoCard->head.accent, QColor(0xFFF59E0B));
        m_view->modal()->flush();
        // Its movements: both of item 5, whatever the id's form.
        QCOMPARE(under<V2Text>(m_view->modal(), "tv-pv2-sk-move-lead").size(), 2);
        board.openSkAlert(alerts[1]);
        QVERIFY(m_view->modalRequest()->infoCard->head.person);
        QVERIFY(!m_view->modalRequest()->infoCard->head.accent);
        // No alert belongs to zone 13, so its list of items is the dash.
        board.openSkZone(zones[1]);
        m_view->modal()->flush();
        QVERIFY(sheetTexts().contains(QStringLiteral("—")));

        // The movement's value cell: location without a value, "—" for 0 or a text, yen.
        const auto valueCell = [this, &board](const people_v2::StockMove &move) {
            // Opens the movement in place of whatever sheet is open and returns its texts, so that
            // the calls below can follow one another without closing.
            board.openSkMove(move);
            m_view->modal()->flush();
            return sheetTexts();
        };
        QStringList shown = valueCell(moves[0]);
        // Labels on a sheet are written in capitals, so "Location" from the copy is searched as
        // "LOCATION".
        QVERIFY(shown.contains("LOCATION") && shown.contains("Yard"));
        QVERIFY(shown.contains("Rui"));
        shown = valueCell(moves[1]);
        // Yen have no decimals: 1234.6 is rounded to 1,235.
        QVERIFY(shown.contains("VALUE") && shown.contains(QStringLiteral("¥1,235")));
        // This movement and the first one share the item, once with the number 5 and once with the
        // text, so the history has both.
        QCOMPARE(under<V2Text>(m_view->modal(), "tv-pv2-sk-move-lead").size(), 2);
        QVERIFY(valueCell(moves[2]).contains(QStringLiteral("—")));
        QVERIFY(valueCell(moves[3]).contains(QStringLiteral("—")));
        // Guards against reading the text "lots" as 0 and printing an amount for it.
        QVERIFY(!valueCell(moves[3]).contains(QStringLiteral("¥0")));

        // A purchase without order and reference: no info line, "—" under both; the note box
        // is there with an empty footer.
        board.openSkPurch(m_view->stockFlow().purchases.first());
        m_view->modal()->flush();
        QVERIFY(m_view->modalRequest()->infoCard->head.lines.isEmpty());
        // Counts the dashes exactly. A third one would mean that another field lost its text, such
        // as the date, which has its own label "No date".
        QCOMPARE(sheetTexts().count(QStringLiteral("—")), 2);
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-sk-note").size(), 1);
        m_view->closeModal();
        m_source.reset();
        m_view.reset();

        QVERIFY(open(QStringLiteral("stock_flow_v2_tv"), payload, {1280, 720}, "pt"));
        PeopleOpsBoards(*m_view).openSkMove(m_view->stockFlow().moves[1]);
        m_view->modal()->flush();
        // The page is the same as before and the language alone changes the grouping mark, from
        // comma to point.
        QVERIFY(sheetTexts().contains(QStringLiteral("¥1.235")));
    }

    // ---- task flow

    void taskQueueCountAndEmpty()
    {
        // The empty queue has one line of text without a hint, and an icon of its own, which the
        // services board's panel does not check.
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"), "{\"sig\":\"s1\",\"order\":[]}"));
        QCOMPARE(badge("tf_queue"), QString("0"));
        const QList<V2Box *> big = under<V2Box>(blockCard("tf_queue"), "tv-pv2-empty-big");
        QCOMPARE(big.size(), 1);
        QCOMPARE(texts(under<V2Text>(big.first())), QStringList{"No open tasks"});
        QCOMPARE(under<V2Glyph>(big.first()).first()->icon(), VaduIcon{0xF7B6});
        m_source.reset();
        m_view.reset();

        // The order has three ids and items for two of them; 7 is a number and finds the item
        // under "7". The item "x" is not in the order and must not be shown. The remaining members
        // have the wrong type on purpose.
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"),
                     "{\"sig\":\"s1\",\"order\":[\"a\",\"gone\",7],\"items\":{"
                     "\"a\":{\"title\":\"A\"},\"7\":{\"title\":\"Seven\"},\"x\":{\"title\":\"X\"}},"
                     "\"people\":\"nope\",\"depts\":{},\"done\":[1,2],\"flow\":\"x\"}"));
        QCOMPARE(badge("tf_queue"), QString("3"));
        QCOMPARE(texts(under<V2Text>(blockCard("tf_queue"), "tv-pv2-tf-title")),
                 (QStringList{"A", "Seven"}));
        // Nobody in charge: the copy's text.
        QCOMPARE(texts(under<V2Text>(blockCard("tf_queue"), "tv-pv2-tf-resp")),
                 (QStringList{"Nobody", "Nobody"}));
        // Lists of something else read as empty.
        QCOMPARE(badge("tf_people"), QString("0"));
        // An object in place of a list gives 0. The done list is a real list, but its entries are
        // numbers and not records, so all of them are dropped.
        QCOMPARE(badge("tf_depts"), QString("0"));
        QCOMPARE(badge("tf_done"), QString("0"));
        QCOMPARE(inScene<V2Item>(scene(), "tv-pv2-tf-day").size(), 0);
    }

    // Both sides of the same width limit that the other boards use. The wide due column is a share
    // of the width, 1401 × 0.066 = 92.5.
    void taskGeometry_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QList<double>>("weights");
        QTest::addColumn<int>("personFlex");
        QTest::addColumn<double>("due");
        QTest::newRow("1400") << 1400 << QList<double>{1.5, 0.9, 0.85} << 60 << 89.6;
        QTest::newRow("1401") << 1401 << QList<double>{1.6, 0.92, 0.92} << 62 << 1401 * 0.066;
    }
    // Asks the static layout functions directly. No page is needed, so the heights and widths do
    // not depend on what a view shows.
    void taskGeometry()
    {
        QFETCH(int, width);
        QFETCH(QList<double>, weights);
        QFETCH(int, personFlex);
        QFETCH(double, due);
        const VaduMetrics m(width, 900);
        const std::array<double, 3> got = PeopleOpsBoards::tfWeights(m);
        QCOMPARE((QList<double>{got[0], got[1], got[2]}), weights);
        const PeopleOpsBoards::TfCols cols = PeopleOpsBoards::tfCols(m);
        QCOMPARE(cols.person, personFlex);
        QCOMPARE(cols.task, 200);
        QVERIFY(std::abs(cols.due - due) < 0.005);
        // The avatar column is the picture plus 6, so it follows the picture's size.
        QCOMPARE(cols.avatar, m.av() + 6);
    }

    // The class of a task decides the edge and the wash, and is the first that applies: late, then
    // high, then the tone of the due date. The pill is separate and follows the status. The
    // columns `edge` and `pill` can therefore disagree, as in the first row, which is red and
    // cyan.
    void taskClasses_data()
    {
        QTest::addColumn<QByteArray>("task");
        QTest::addColumn<QString>("cls");
        QTest::addColumn<QColor>("edge");
        QTest::addColumn<bool>("washed");
        QTest::addColumn<QColor>("pill");
        const QColor cyan(0xFFCFFAFE);
        const QColor chip = PeoplePalette::light().chip;
        QTest::newRow("late and doing")
            << QByteArray(R"({"late":true,"status":"doing","high":true})") << "late"
            << QColor(0xFFDC2626) << true << cyan;
        QTest::newRow("in progress follows high")
            << QByteArray(R"({"status":"in_progress","high":true,"due":{"tone":"ok"}})") << "high"
            << QColor(0xFF8B5CF6) << false << cyan;
        QTest::newRow("in progress then the due tone")
            << QByteArray(R"({"status":"in_progress","due":{"tone":"soon"}})") << "soon"
            << QColor(0xFFF59E0B) << false << cyan;
        // The task has no late member; the due tone "late" alone gives it the class, with the wash
        // that goes with it.
        QTest::newRow("late by its due tone") << QByteArray(R"({"due":{"tone":"late"}})") << "late"
                                              << QColor(0xFFDC2626) << true << chip;
        QTest::newRow("due today") << QByteArray(R"({"due":{"tone":"day"}})") << "day"
                                   << QColor(0xFFF7B500) << false << chip;
        // An unknown tone is kept as the class name and takes the neutral edge. The status
        // "review" has its own pill colour and does not care about the tone.
        QTest::newRow("unknown tone")
            << QByteArray(R"({"status":"review","due":{"tone":"later"}})") << "later"
            << QColor(0xFF94A3B8) << false << QColor(0xFFEDE9FE);
        // Flags count only as real JSON booleans. The text "true" and the number 1 are both
        // ignored, so the due tone decides.
        QTest::newRow("high as text")
            << QByteArray(R"({"high":"true","late":1,"due":{"tone":"ok"}})") << "ok"
            << QColor(0xFF22C55E) << false << chip;
    }
    void taskClasses()
    {
        QFETCH(QByteArray, task);
        QFETCH(QString, cls);
        QFETCH(QColor, edge);
        QFETCH(bool, washed);
        QFETCH(QColor, pill);
        // The order names the task with the number 1 and the item has the text key "1"; the two
        // are matched as text.
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"),
                     "{\"sig\":\"s1\",\"order\":[1],\"items\":{\"1\":" + task + "}}"));
        // The class is computed from the same JSON a second time without the view, so that a wrong
        // colour can be told from a wrong class.
        QCOMPARE(PeopleOpsBoards::tfClass(
                     people_v2::TaskRecord::fromJson(kjson::parse(task)->as_object())),
                 cls);
        const QList<V2Row *> rows = under<V2Row>(blockCard("tf_queue"), "tv-pv2-row");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows.first()->property("edge").value<QColor>(), edge);
        // A row without a wash has an invalid colour in this property. The wash runs from its
        // start colour and ends at 38 % of the row.
        QCOMPARE(rows.first()->property("washFrom").value<QColor>().isValid(), washed);
        if (washed) {
            QCOMPARE(rows.first()->property("washFrom").value<QColor>(), QColor(0xFFFFF1F1));
            QVERIFY(std::abs(rows.first()->property("washStop").toDouble() - 0.38) < 1e-9);
        }
        const QList<V2Box *> pills = under<V2Box>(rows.first(), "tv-pv2-to-pill");
        QCOMPARE(pills.size(), 1);
        QCOMPARE(pills.first()->fill, pill);
    }

    // The flags of a queue row and the pill colours in the dark theme.
    void taskFlagsAndDarkPill()
    {
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"),
                     "{\"sig\":\"s1\",\"order\":[\"a\",\"b\"],\"items\":{"
                     "\"a\":{\"status\":\"doing\",\"stalled\":0,\"high\":true,"
                     "\"priority_label\":\"High\",\"dept\":\"Weld\"},"
                     "\"b\":{\"stalled\":2,\"dept\":\"Paint\"}}}"));
        const QList<V2Row *> rows = under<V2Row>(blockCard("tf_queue"), "tv-pv2-row");
        // A stalled value of 0 makes no flag, so the high one stands alone in the first row. The
        // second row is the reverse, with "Stalled 2" and no priority.
        QCOMPARE(texts(under<V2Text>(rows[0], "tv-pv2-flag-text")), QStringList{"High"});
        const QList<V2Box *> high = under<V2Box>(rows[0], "tv-pv2-flag");
        QCOMPARE(under<V2Glyph>(high.first()).first()->icon(), VaduIcon{0xF06D});
        QCOMPARE(high.first()->fill, QColor(0xFFEDE9FE));
        QCOMPARE(texts(under<V2Text>(rows[1], "tv-pv2-flag-text")), QStringList{"Stalled 2"});
        const QList<V2Box *> stall = under<V2Box>(rows[1], "tv-pv2-flag");
        QCOMPARE(under<V2Glyph>(stall.first()).first()->icon(), VaduIcon{0xF28B});
        QCOMPARE(texts(under<V2Text>(rows[1], "tv-pv2-tf-dept")), QStringList{"Paint"});
        // The switch is followed by a flush, and the pills are then looked up again. The first is
        // the task that is being done, with the dark pair of the cyan pill.
        m_view->setDark(true);
        m_view->flush();
        const QList<V2Box *> pills = under<V2Box>(blockCard("tf_queue"), "tv-pv2-to-pill");
        QCOMPARE(pills.first()->fill, QColor(0xFF083344));
        QCOMPARE(under<V2Text>(pills.first()).first()->style().color, QColor(0xFF67E8F9));
    }

    // Two blocks with similar lines and different rules: which counts appear, in which order, and
    // when the line turns red.
    void taskDepartmentsAndPeople()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"items\":{\"a\":{\"title\":\"A\"}},\"depts\":["
            "{\"name\":\"Calm\",\"late\":0,\"doing\":0,\"items\":[\"a\",\"b\"],\"pct\":150},"
            "{\"name\":\"Late\",\"late\":1,\"doing\":2,\"items\":\"x\"},"
            "{\"name\":\"Odd\",\"pct\":\"lots\"}],\"people\":["
            "{\"name\":\"Quiet\",\"items\":[\"a\"],\"doing\":0,\"late\":0},"
            "{\"name\":\"Busy\",\"items\":[\"a\",\"z\",\"y\"],\"doing\":3,\"late\":1,"
            "\"bottleneck\":true}]}";
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"), payload));
        const QList<V2Item *> bars = under<V2Item>(blockCard("tf_depts"), "tv-pv2-bar");
        QCOMPARE(bars.size(), 3);
        // Percentages become shares held between 0 and 1: 150 gives a full bar. A department
        // without a percentage, or with a text that is no number, has an empty one.
        QCOMPARE(bars[0]->property("share").toDouble(), 1.0);
        QCOMPARE(bars[0]->property("fill").value<QColor>(), QColor(0xFF1468E8));
        QCOMPARE(bars[1]->property("share").toDouble(), 0.0);
        // The late count colours the bar red, though nothing of it is filled here.
        QCOMPARE(bars[1]->property("fill").value<QColor>(), QColor(0xFFDC2626));
        QCOMPARE(bars[2]->property("share").toDouble(), 0.0);
        const QList<V2Text *> counts = under<V2Text>(blockCard("tf_depts"), "tv-pv2-tf-counts");
        // The department line always shows the doing count, the late one only above 0.
        QCOMPARE(texts(counts), (QStringList{"0 doing", "2 doing · 1 late", "0 doing"}));
        QCOMPARE(counts[1]->colorOf(2), QColor(0xFFDC2626));
        QCOMPARE(counts[0]->colorOf(0), QColor(0xFF0891B2));
        const QList<V2Box *> bubbles = under<V2Box>(blockCard("tf_depts"), "tv-pv2-tf-bubble");
        // The bubble counts the ids of the list, also "b", which has no item. The second
        // department has a text where the list should be, which reads as no ids.
        QCOMPARE(texts(under<V2Text>(blockCard("tf_depts"), "tv-pv2-tf-bubble-text")),
                 (QStringList{"2", "0", "0"}));
        QCOMPARE(bubbles[0]->fill, PeoplePalette::light().chip);
        QCOMPARE(bubbles[1]->fill, QColor(0xFFDC2626));
        const VaduMetrics m(1280, 720);
        // Department lines hold three parts and are taller than a normal row; person lines below
        // hold two and keep the row height.
        QCOMPARE(m_view->findBlock(QStringLiteral("tf_depts"))->lines.first().height,
                 std::max(m.row(), std::ceil(1.2 * m.fs() + 1.2 * m.fsS() + 19)));
        QCOMPARE(m_view->findBlock(QStringLiteral("tf_people"))->lines.first().height, m.row());

        // The person line: the open count always, late and doing only above 0.
        QCOMPARE(texts(under<V2Text>(blockCard("tf_people"), "tv-pv2-tf-counts")),
                 (QStringList{"1 open", "3 open · 1 late · 3 doing"}));
        const QList<V2Row *> people = under<V2Row>(blockCard("tf_people"), "tv-pv2-row");
        // A person with nothing late still has the edge item's property, set to transparent, so
        // that texts line up with those of the marked rows.
        QCOMPARE(people[0]->property("edge").value<QColor>(), QColor(Qt::transparent));
        QVERIFY(!people[0]->property("washFrom").value<QColor>().isValid());
        QCOMPARE(people[1]->property("edge").value<QColor>(), QColor(0xFFDC2626));
        // The wash of a person line reaches 45 % of the width, further than the 38 % of a queue
        // row.
        QVERIFY(std::abs(people[1]->property("washStop").toDouble() - 0.45) < 1e-9);
        const QList<V2Box *> flags = under<V2Box>(people[1], "tv-pv2-flag");
        QCOMPARE(flags.size(), 1);
        QCOMPARE(texts(under<V2Text>(flags.first())), QStringList{"Bottleneck"});
        QCOMPARE(under<V2Glyph>(flags.first()).first()->icon(), VaduIcon{0xF071});
        // The flag depends on the bottleneck member alone. The first person does not have it and
        // gets no flag.
        QCOMPARE(under<V2Box>(people[0], "tv-pv2-flag").size(), 0);
    }

    // A chart of seven days with nothing in them, in both themes, then one with mixed values and
    // one without days.
    void taskChart()
    {
        QByteArray zeros;
        for (int i = 0; i < 7; ++i)
            zeros += QByteArray(i ? "," : "") + "{\"in\":0,\"out\":0,\"label\":\"d" +
                     QByteArray::number(i) + "\"" + (i == 6 ? ",\"today\":true" : "") + "}";
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"),
                     "{\"sig\":\"s1\",\"kpis\":{\"done7\":41},\"flow\":[" + zeros + "]}"));
        QCOMPARE(inScene<V2Item>(scene(), "tv-pv2-tf-day").size(), 7);
        const QList<V2Item *> bars = inScene<V2Item>(scene(), "tv-pv2-tf-bar");
        // Seven days with two bars each, for in and out. A bar for 0 keeps a height of 2 so that
        // the day can still be seen, and with all values at 0 there must be no division by the
        // largest one.
        QCOMPARE(bars.size(), 14);
        for (V2Item *bar : bars)
            QCOMPARE(bar->size().height(), 2.0);
        QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-tf-value")), QStringList(14, "0"));
        const QList<V2Box *> today = inScene<V2Box>(scene(), "tv-pv2-tf-today");
        // One day alone is marked as today, with a frame and a tint behind it that both have their
        // own colours in the dark theme.
        QCOMPARE(today.size(), 1);
        QCOMPARE(today.first()->border, QColor(0xFF93C5FD));
        QCOMPARE(today.first()->borderWidth, 2.0);
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-tf-today-tint").first()->fill, QColor(0xFFEFF6FF));
        V2Text *week = inScene<V2Text>(scene(), "tv-pv2-tf-done7").first();
        QCOMPARE(week->text(), QString("Week 41"));
        // The text has two pieces: the label and the number, which is green.
        QCOMPARE(week->colorOf(1), QColor(0xFF16A34A));
        m_view->setDark(true);
        m_view->flush();
        // Both items are searched again, since the ones found for the light theme may not have
        // survived the switch.
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-tf-today").first()->border, QColor(0xFF1E40AF));
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-tf-today-tint").first()->fill, QColor(0xFF132447));
        m_source.reset();
        m_view.reset();

        // "12" as text counts as 12 and sets the scale; the other bar takes its share.
        QVERIFY(
            open(QStringLiteral("tasks_flow_v2_tv"),
                 "{\"sig\":\"s1\",\"flow\":[{\"in\":\"12\",\"out\":6},{\"in\":\"x\",\"out\":3}]}"));
        const QList<V2Item *> two = inScene<V2Item>(scene(), "tv-pv2-tf-bar");
        QCOMPARE(two.size(), 4);
        QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-tf-value")),
                 (QStringList{"12", "6", "0", "3"}));
        QVERIFY(two[0]->size().height() > 2);
        // 6 is half of the largest value 12, so its bar has half the height. The text "x" counts
        // as 0 and has the height of 2 again.
        QVERIFY(std::abs(two[1]->size().height() - two[0]->size().height() / 2) < 0.01);
        QCOMPARE(two[2]->size().height(), 2.0);
        m_source.reset();
        m_view.reset();

        // Without days the legend and the week's total stay on the board. The total is accepted as
        // text here and as a number above.
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"),
                     "{\"sig\":\"s1\",\"flow\":[],\"kpis\":{\"done7\":\"9\"}}"));
        QCOMPARE(inScene<V2Item>(scene(), "tv-pv2-tf-day").size(), 0);
        QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-tf-legend")), (QStringList{"In", "Out"}));
        QCOMPARE(inScene<V2Text>(scene(), "tv-pv2-tf-done7").first()->text(), QString("Week 9"));
    }

    // Task, department and person sheets. Two tasks are set against each other: one with gaps, a
    // note and a link, and one with a code, an estimate and a due date.
    void taskSheets()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"order\":[\"a\",\"b\"],\"items\":{"
            "\"a\":{\"code\":\"\",\"title\":\"A\",\"status_label\":\"\",\"stalled\":2,"
            "\"updated\":\"12/29\",\"dept\":\"Weld\",\"url\":\"/t/1\",\"desc\":\"Look\"},"
            "\"b\":{\"code\":\"TK-2\",\"title\":\"B\",\"status_label\":\"Open\",\"estimate\":"
            "\"2h\","
            "\"dept\":\"Paint\",\"due\":{\"text\":\"Today\",\"date\":\"12/31\"}},"
            "\"c\":{\"title\":\"C\"}},"
            "\"depts\":[{\"name\":\"Weld\",\"late\":1,\"items\":[\"a\",\"b\",\"gone\",\"c\"]}],"
            "\"people\":[{\"name\":\"\",\"doing\":3,\"late\":0,\"items\":[\"b\"]}]}";
        QVERIFY(open(QStringLiteral("tasks_flow_v2_tv"), payload));
        const QList<V2Row *> rows = under<V2Row>(blockCard("tf_queue"), "tv-pv2-row");
        rows[0]->tap();
        m_view->modal()->flush();
        // Points into the current request. Closing and opening sheets replaces it, so the pointer
        // is set again after the second task is opened.
        const VaduV2Head *head = &m_view->modalRequest()->infoCard->head;
        // Code and status are both empty and their separators remain, which leaves two blanks
        // between the dots.
        QCOMPARE(head->kicker, QString("Task ·  · "));
        QCOMPARE(head->webUrl, QString("/t/1"));
        // Nobody is in charge of the task, and the picture in the head stands for an unknown
        // person.
        QCOMPARE(head->person->name, QStringLiteral("?"));
        QStringList shown = sheetTexts();
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-fact").size(), 7);
        QVERIFY(shown.contains("Stalled 2"));
        // The stalled text has to follow the date of the last update directly, so it is read as a
        // remark on that date.
        QCOMPARE(shown.indexOf("Stalled 2"), shown.indexOf("12/29") + 1);
        const QList<PeopleParagraph *> note = under<PeopleParagraph>(m_view->modal());
        QCOMPARE(note.size(), 1);
        QCOMPARE(note.first()->text(), QString("Look"));
        m_view->closeModal();
        rows[1]->tap();
        m_view->modal()->flush();
        head = &m_view->modalRequest()->infoCard->head;
        QCOMPARE(head->kicker, QString("Task · TK-2 · Open"));
        QVERIFY(head->webUrl.isEmpty());
        shown = sheetTexts();
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-fact").size(), 8);
        // Label, value and then the next label: the estimate sits right before the department. It
        // is the one fact more that this sheet has, 8 against 7.
        QCOMPARE(shown.indexOf("ESTIMATE") + 2, shown.indexOf("DEPT"));
        QVERIFY(!shown.contains("Stalled 0"));
        // A task without a description gets no note box at all, not an empty one.
        QCOMPARE(under<PeopleParagraph>(m_view->modal()).size(), 0);
        QVERIFY(shown.contains("Today") && shown.contains("12/31"));

        // The department: every id counted, the known ones listed; an item opens its task in
        // place of the sheet, and closing that returns to the board.
        under<V2Row>(blockCard("tf_depts"), "tv-pv2-row").first()->tap();
        m_view->modal()->flush();
        // All four ids count as open, with "gone" among them, while the list below has three
        // lines.
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines, QStringList{"4 open · 1 late"});
        QList<V2Box *> items = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(items.size(), 3);
        QCOMPARE(texts(under<V2Text>(m_view->modal(), "tv-pv2-tf-mini-code")),
                 (QStringList{"", "TK-2", ""}));
        // Index 1 is "b". The codes compared above show that tasks without a code keep their line,
        // with an empty text.
        items[1]->tap();
        kDrainEvents();
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("B"));
        m_view->closeModal();
        kDrainEvents();
        // The department sheet does not come back when the task opened from it is closed: the task
        // took its place and was not stacked on it.
        QVERIFY(!m_view->modalRequest());

        // The person has no name, so the copy's text for nobody is the title. The late count of 0
        // is left out of the line below it.
        under<V2Row>(blockCard("tf_people"), "tv-pv2-row").first()->tap();
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Nobody"));
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines, QStringList{"1 open · 3 doing"});
    }

    // ---- time tasking

    void timeMainBlock()
    {
        // The number 2 in the order finds the item "2", and "x" finds none but is counted. The
        // departments are a number where a list belongs and read as none.
        QVERIFY(open(QStringLiteral("time_tasking_v2_tv"),
                     timePage("\"order\":[\"a\",\"x\",2],\"items\":{\"a\":{\"name\":\"A\"},"
                              "\"2\":{\"name\":\"Two\"}},\"depts\":7")));
        QCOMPARE(badge("tt_now"), QString("3"));
        QCOMPARE(texts(under<V2Text>(blockCard("tt_now"), "tv-pv2-tt-name")),
                 (QStringList{"A", "Two"}));
        QCOMPARE(badge("tt_depts"), QString("0"));
        m_source.reset();
        m_view.reset();
        QVERIFY(open(QStringLiteral("time_tasking_v2_tv"),
                     timePage("\"order\":[\"x\",\"y\"],\"items\":{}")));
        // The badge and the panel disagree on purpose: two people are in the order, yet none has a
        // record to draw, so the empty panel appears.
        QCOMPARE(badge("tt_now"), QString("2"));
        const QList<V2Box *> big = under<V2Box>(blockCard("tt_now"), "tv-pv2-empty-big");
        QCOMPARE(big.size(), 1);
        QCOMPARE(texts(under<V2Text>(big.first())), QStringList{"Nobody here"});
        QCOMPARE(under<V2Glyph>(big.first()).first()->icon(), VaduIcon{0xF186});

        // Column sizes below and above the width limit. The timer and the day are shares of the
        // width in the wide form, 120.5 and 131.7 at 1401, and fixed numbers at 1400.
        for (const int width : {1400, 1401}) {
            const VaduMetrics m(width, 900);
            const PeopleOpsBoards::TtCols cols = PeopleOpsBoards::ttCols(m);
            QCOMPARE(PeopleOpsBoards::ttMainFlex(m), width > 1400 ? 1.75 : 1.6);
            QCOMPARE(cols.person, width > 1400 ? 100 : 95);
            QCOMPARE(cols.doing, width > 1400 ? 155 : 130);
            QCOMPARE(cols.timer, width > 1400 ? width * 0.086 : 117.6);
            QCOMPARE(cols.day, width > 1400 ? width * 0.094 : 126.0);
        }
    }

    // One person per state. The state decides the edge and the wash, while the activity decides
    // what the middle cell and the timer show, so the first person can be at work and still have
    // the idle pill.
    void timeStates()
    {
        const QByteArray payload =
            timePage("\"order\":[\"t\",\"b\",\"o\",\"i\"],\"items\":{"
                     "\"t\":{\"name\":\"NoAct\",\"state\":\"task\",\"act\":{}},"
                     "\"b\":{\"name\":\"Brk\",\"state\":\"break\",\"break_since\":\"10:05\","
                     "\"act\":{\"kind\":\"task\",\"title\":\"Hidden\",\"since_ts\":" +
                     ago(60) +
                     "}},"
                     "\"o\":{\"name\":\"Over\",\"state\":\"task\",\"over\":true,"
                     "\"act\":{\"kind\":\"task\",\"title\":\"Run\",\"ref\":\"TK-1\",\"since_ts\":" +
                     ago(600) +
                     "}},"
                     "\"i\":{\"name\":\"Idle\",\"state\":\"idle\"}}");
        QVERIFY(open(QStringLiteral("time_tasking_v2_tv"), payload));
        const QList<V2Row *> rows = under<V2Row>(blockCard("tt_now"), "tv-pv2-row");
        QCOMPARE(rows.size(), 4);
        const PeoplePalette &c = PeoplePalette::light();
        // A task without an activity: the idle pill, "—" and the working tone.
        const QList<V2Box *> idle = under<V2Box>(rows[0], "tv-pv2-tt-idle");
        QCOMPARE(idle.size(), 1);
        // Although the pill says idle, the row's edge below is the green of work: a task state
        // with an empty activity is not turned into an idle one.
        QCOMPARE(idle.first()->fill, c.amberSoft);
        QCOMPARE(under<V2Text>(idle.first()).first()->style().color, QColor(0xFFB45309));
        QCOMPARE(texts(under<V2Text>(rows[0], "tv-pv2-tt-timer")), QStringList{"—"});
        QCOMPARE(rows[0]->property("edge").value<QColor>(), QColor(0xFF22C55E));
        QVERIFY(!rows[0]->property("washFrom").value<QColor>().isValid());
        // A break shows the break, not the activity.
        const QList<V2Box *> pause = under<V2Box>(rows[1], "tv-pv2-tt-break");
        QCOMPARE(texts(under<V2Text>(pause.first())), QStringList{"Break · 10:05"});
        QCOMPARE(pause.first()->fill, QColor(0xFFCFFAFE));
        // The activity has a title and a start, and neither may appear during a break. The timer
        // is a dash and not the minute since that start.
        QVERIFY(!texts(under<V2Text>(rows[1])).contains("Hidden"));
        QCOMPARE(texts(under<V2Text>(rows[1], "tv-pv2-tt-timer")), QStringList{"—"});
        QCOMPARE(rows[1]->property("edge").value<QColor>(), QColor(0xFF06B6D4));
        // Over plan wins over the green of work, and brings the red wash with it.
        QCOMPARE(rows[2]->property("edge").value<QColor>(), QColor(0xFFDC2626));
        QCOMPARE(rows[2]->property("washFrom").value<QColor>(), QColor(0xFFFFF1F1));
        QVERIFY(std::abs(rows[2]->property("washStop").toDouble() - 0.35) < 1e-9);
        QCOMPARE(texts(under<V2Text>(rows[2], "tv-pv2-tt-timer")), QStringList{"10 min"});
        // The record has no since_hm, and the template is filled with an empty text, so its
        // trailing blank is part of the expected value.
        QCOMPARE(texts(under<V2Text>(rows[2], "tv-pv2-tt-plan")), QStringList{"since "});
        QCOMPARE(rows[3]->property("edge").value<QColor>(), QColor(0xFFF59E0B));
        // Idle rows have a wash of their own in amber, while the row without an activity has none.
        QCOMPARE(rows[3]->property("washFrom").value<QColor>(), QColor(0xFFFFFBEB));
        QCOMPARE(under<V2Box>(rows[2], "tv-pv2-tt-dot").first()->fill, QColor(0xFFDC2626));
    }

    // Three starts around a full hour. A start of 0 shows no timer but keeps its "since" line. The
    // second is one second short of the hour, and the third is exactly on it.
    void timerFollowsThePulse()
    {
        const QByteArray payload = timePage(
            "\"order\":[\"z\",\"a\",\"b\"],\"items\":{"
            "\"z\":{\"name\":\"Zero\",\"state\":\"task\",\"act\":{\"title\":\"x\",\"since_ts\":0},"
            "\"since_hm\":\"08:00\"},"
            "\"a\":{\"name\":\"A\",\"state\":\"task\",\"act\":{\"title\":\"x\",\"since_ts\":" +
            ago(59 * 60 + 59) +
            "}},"
            "\"b\":{\"name\":\"B\",\"state\":\"task\",\"worked_base\":30,\"worked_open_ts\":" +
            ago(0) + ",\"exec\":20,\"act\":{\"title\":\"x\",\"since_ts\":" + ago(3600) + "}}}");
        QVERIFY(open(QStringLiteral("time_tasking_v2_tv"), payload));
        const auto timers = [this] {
            return texts(under<V2Text>(blockCard("tt_now"), "tv-pv2-tt-timer"));
        };
        const auto days = [this] {
            return texts(under<V2Text>(blockCard("tt_now"), "tv-pv2-tt-day"));
        };
        QCOMPARE(timers(), (QStringList{"", "59 min", "1h00"}));
        QCOMPARE(texts(under<V2Text>(blockCard("tt_now"), "tv-pv2-tt-plan")).first(),
                 QString("since 08:00"));
        QCOMPARE(days().last(), QString("0h30 / 0h20"));
        const int builds = m_view->frame()->buildCount();
        // Remembers the text items themselves. Comparing the lists at the end checks pointers, not
        // words.
        const QList<V2Text *> kept = under<V2Text>(blockCard("tt_now"));
        advance(29s);
        QCOMPARE(timers(), (QStringList{"", "59 min", "1h00"}));
        // The pulse at 30 seconds finds 60 min 29 s for the second person, now 1h00. The third
        // stands at 60 min 30 s and keeps 1h00.
        advance(1s);
        QCOMPARE(timers(), (QStringList{"", "1h00", "1h00"}));
        advance(30s);
        // At 60 seconds the second person has 60 min 59 s and the third 61 min. The third's worked
        // time has also gained its first minute, from a base of 30 to 31, while the booked 0h20
        // comes from the page and does not run.
        QCOMPARE(timers(), (QStringList{"", "1h00", "1h01"}));
        QCOMPARE(days().last(), QString("0h31 / 0h20"));
        QCOMPARE(m_view->frame()->buildCount(), builds);
        // The same texts took the new values; a timer that changed its width keeps its natural
        // width and its clock stays centred in the cell.
        QCOMPARE(under<V2Text>(blockCard("tt_now")), kept);
        // Index 1 is the timer that went from "59 min" to "1h00", a change of width without a
        // rebuild.
        V2Text *timer = under<V2Text>(blockCard("tt_now"), "tv-pv2-tt-timer").value(1);
        QCOMPARE(timer->size().width(), timer->naturalWidth());
        QGraphicsItem *clock = timer->parentItem();
        auto *centred = dynamic_cast<V2Item *>(clock->parentItem());
        QVERIFY(centred);
        // Twice the left margin plus the scaled width equals the width of the cell, so the margins
        // on both sides are the same. The scale is part of it because the clock may be drawn
        // smaller to fit.
        QCOMPARE(clock->pos().x() * 2 +
                     static_cast<V2Item *>(clock)->size().width() * clock->scale(),
                 centred->size().width());
        QCOMPARE(static_cast<V2Item *>(clock)->size().width(),
                 timer->pos().x() + timer->size().width());
        QCOMPARE(pageLoads(), 1);
    }

    // Minutes worked against minutes planned. A live activity adds the time since now_ms to the
    // worked minutes; the others stay at what the page says.
    void plannedTime_data()
    {
        QTest::addColumn<QByteArray>("st");
        QTest::addColumn<bool>("none");
        QTest::addColumn<double>("total");
        QTest::addColumn<bool>("over");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QByteArray("{}") << true << 0.0 << false << "";
        // now_ms is in milliseconds, unlike the other times of the page, so the server time is
        // multiplied by 1000. 600,000 ms are ten minutes.
        const QByteArray tenAgo = QByteArray::number(kServer * 1000 - 600000);
        QTest::newRow("live 0 does not run")
            << ("{\"live\":0,\"worked\":50,\"planned\":55,\"now_ms\":" + tenAgo + "}") << false
            << 50.0 << false << "0h50 of 0h55";
        QTest::newRow("equal is not over") << QByteArray(R"({"worked":55,"planned":55})") << false
                                           << 55.0 << false << "0h55 of 0h55";
        // 50 worked and ten running minutes make 60, five more than planned, so the text changes
        // from "worked of planned" to "+0h05 over".
        QTest::newRow("live ten minutes")
            << ("{\"live\":1,\"worked\":50,\"planned\":55,\"now_ms\":" + tenAgo + "}") << false
            << 60.0 << true << "+0h05 over";
        QTest::newRow("a time ahead adds nothing")
            << ("{\"live\":1,\"worked\":50,\"planned\":55,\"now_ms\":" +
                QByteArray::number(kServer * 1000 + 600000) + "}")
            << false << 50.0 << false << "0h50 of 0h55";
    }
    // Calls the board's own calculation with a plan read from JSON. The open page has an empty
    // order and only supplies the time.
    void plannedTime()
    {
        QFETCH(QByteArray, st);
        QFETCH(bool, none);
        QFETCH(double, total);
        QFETCH(bool, over);
        QFETCH(QString, text);
        QVERIFY(open(QStringLiteral("time_tasking_v2_tv"), timePage("\"order\":[]")));
        PeopleOpsBoards board(*m_view);
        kjson::Object act;
        // The plan is put into an activity and read through TimeAct::fromJson, so an empty object
        // goes through the same reading as on a page and ends up as no plan.
        act["st"] = *kjson::parse(st);
        // The total is in minutes, so the 0.02 allowed below is 1.2 seconds. The lower bound has
        // no tolerance, as time can only have moved forward.
        const std::optional<PeopleOpsBoards::TtSt> got =
            board.ttSt(people_v2::TimeAct::fromJson(act).plan);
        QCOMPARE(!got.has_value(), none);
        if (none)
            return;
        // The local clock's milliseconds may add a part of a second.
        QVERIFY2(got->total >= total && got->total < total + 0.02,
                 qPrintable(QString::number(got->total)));
        QCOMPARE(got->over, over);
        QCOMPARE(board.ttStText(*got), text);
    }

    // The same 60 of 55 minutes as in the data above, now in a row of the board, to tie the text
    // to its colour. The line takes the place of the "since" text when the activity has a plan.
    void timerPlanLineIsRedOverPlan()
    {
        QVERIFY(
            open(QStringLiteral("time_tasking_v2_tv"),
                 timePage("\"order\":[\"a\"],\"items\":{\"a\":{\"state\":\"task\","
                          "\"act\":{\"title\":\"x\",\"since_ts\":" +
                          ago(60) + ",\"st\":{\"live\":1,\"worked\":50,\"planned\":55,\"now_ms\":" +
                          QByteArray::number(kServer * 1000 - 600000) + "}}}}")));
        const QList<V2Text *> plan = under<V2Text>(blockCard("tt_now"), "tv-pv2-tt-plan");
        QCOMPARE(texts(plan), QStringList{"+0h05 over"});
        QCOMPARE(plan.first()->style().color, QColor(0xFFDC2626));
    }

    // The tone follows the booked part of the worked minutes. Without worked time there is nothing
    // to book, so it is green and no division by 0 happens. Nothing booked at all is red, 60 of
    // 100 is just green and 59 is amber.
    void dayCells_data()
    {
        QTest::addColumn<double>("worked");
        QTest::addColumn<double>("exec");
        QTest::addColumn<QString>("tone");
        QTest::newRow("nothing worked") << 0.0 << 0.0 << "green";
        QTest::newRow("nothing booked") << 120.0 << 0.0 << "red";
        QTest::newRow("six tenths") << 100.0 << 60.0 << "green";
        QTest::newRow("below") << 100.0 << 59.0 << "amber";
    }
    // The tone is returned as a name and not as a colour; the colours that go with the names are
    // checked on the bars in the next test.
    void dayCells()
    {
        QFETCH(double, worked);
        QFETCH(double, exec);
        QFETCH(QString, tone);
        QCOMPARE(PeopleOpsBoards::ttDayTone(worked, exec), tone);
    }

    // The day cell of the main block and the bars of the three side blocks, where the same colours
    // follow different rules.
    void dayCellAndSideBlocks()
    {
        const QByteArray payload = timePage(
            "\"order\":[\"a\",\"z\"],\"items\":{"
            "\"a\":{\"name\":\"A\",\"worked_base\":0,\"exec\":0},"
            "\"z\":{\"name\":\"Z\",\"worked_base\":100,\"exec\":50,\"zangyo\":45}},"
            "\"depts\":[{\"name\":\"Even\",\"present\":4,\"doing\":2,\"idle\":2,\"worked\":100,"
            "\"exec\":80,\"over\":0},"
            "{\"name\":\"Slow\",\"present\":3,\"doing\":1,\"idle\":2,\"worked\":100,\"exec\":50},"
            "{\"name\":\"Over\",\"present\":2,\"doing\":2,\"idle\":0,\"worked\":0,\"exec\":0,"
            "\"over\":1}],"
            "\"recon\":[{\"name\":\"R\",\"meta\":\"a · b\",\"gap\":\"2h40\",\"coverage_gap\":35}],"
            "\"daily\":[{\"date\":\"12/29\",\"tone\":\"green\",\"pct\":80},"
            "{\"date\":\"12/30\",\"tone\":\"GREEN\",\"pct\":\"x\"}]");
        QVERIFY(open(QStringLiteral("time_tasking_v2_tv"), payload));
        QList<V2Item *> bars = under<V2Item>(blockCard("tt_now"), "tv-pv2-bar");
        // Nothing worked gives an empty bar in green. The second person has 50 of 100 minutes
        // booked, below six tenths, so amber.
        QCOMPARE(bars[0]->property("share").toDouble(), 0.0);
        QCOMPARE(bars[0]->property("fill").value<QColor>(), QColor(0xFF22C55E));
        QCOMPARE(bars[1]->property("fill").value<QColor>(), QColor(0xFFF59E0B));
        const QList<V2Text *> zangyo = under<V2Text>(blockCard("tt_now"), "tv-pv2-tt-zangyo");
        // The overtime text exists once: the person without a zangyo value has none.
        QCOMPARE(texts(zangyo), QStringList{"OT 0h45"});
        QCOMPARE(zangyo.first()->style().color, QColor(0xFFDC2626));
        const VaduMetrics m(1280, 720);
        const QList<V2Line> &lines = m_view->findBlock(QStringLiteral("tt_now"))->lines;
        QCOMPARE(lines[0].height, m.row());
        // The overtime is a third line in the cell, so that row is taller while the other keeps
        // the normal height. Heights are per row and not per block.
        QCOMPARE(lines[1].height, PeopleOpsBoards::toRowH(m, 3));

        bars = under<V2Item>(blockCard("tt_depts"), "tv-pv2-bar");
        // The department bars have a rule of their own: 80 of 100 is green, 50 of 100 is slate,
        // and somebody over plan makes the bar amber, even with no time worked.
        QCOMPARE(bars[0]->property("fill").value<QColor>(), QColor(0xFF22C55E));
        QCOMPARE(bars[1]->property("fill").value<QColor>(), QColor(0xFF94A3B8));
        QCOMPARE(bars[2]->property("fill").value<QColor>(), QColor(0xFFF59E0B));
        // An idle count of 0 is left out of the line. People and doing are shown in all three.
        QCOMPARE(texts(under<V2Text>(blockCard("tt_depts"), "tv-pv2-tt-counts")),
                 (QStringList{"4 people · 2 doing · 2 idle", "3 people · 1 doing · 2 idle",
                              "2 people · 2 doing"}));
        // The booked time comes first: 80 minutes are 1h20 and 100 are 1h40. The two blanks before
        // the stroke are part of the text.
        QCOMPARE(texts(under<V2Text>(blockCard("tt_depts"), "tv-pv2-tt-dept-figures")).first(),
                 QString("1h20  / 1h40"));
        const QList<V2Text *> gap = under<V2Text>(blockCard("tt_recon"), "tv-pv2-tt-gap");
        QCOMPARE(gap.first()->style().color, QColor(0xFFDC2626));
        bars = under<V2Item>(blockCard("tt_recon"), "tv-pv2-bar");
        QCOMPARE(bars[0]->property("fill").value<QColor>(), QColor(0xFFDC2626));
        // The gap of 35 percent is drawn as a share of 0.35, in red.
        QCOMPARE(bars[0]->property("share").toDouble(), 0.35);
        bars = under<V2Item>(blockCard("tt_daily"), "tv-pv2-bar");
        QCOMPARE(bars[0]->property("fill").value<QColor>(), QColor(0xFF22C55E));
        // The tone is compared letter by letter, so "GREEN" is not "green" and gets amber. Its
        // percentage is no number and gives an empty bar.
        QCOMPARE(bars[1]->property("fill").value<QColor>(), QColor(0xFFF59E0B));
        QCOMPARE(bars[1]->property("share").toDouble(), 0.0);
    }

    // Sheets of a department, of two people and of the comparison list. Olga has a running
    // activity with an empty plan and nothing finished; Pia is on a break with overtime and a
    // finished task.
    void timeSheets()
    {
        const QByteArray payload = timePage(
            "\"order\":[\"o\",\"p\"],\"items\":{"
            "\"o\":{\"name\":\"Olga\",\"state\":\"task\",\"over\":true,\"entry\":\"\","
            "\"zangyo\":0,\"exec_split\":{\"r\":5,\"t\":10,\"k\":15},\"last_done\":{},"
            "\"act\":{\"kind_label\":\"Task\",\"ref\":\"\",\"title\":\"Weld\",\"since_ts\":" +
            ago(600) +
            ",\"st\":{}}},"
            "\"p\":{\"name\":\"Pia\",\"state\":\"break\",\"zangyo\":30,\"entry\":\"08:00\","
            "\"last_done\":{\"kind\":\"Task\",\"ref\":\"TK-9\",\"time\":\"09:00\"}}},"
            "\"depts\":[{\"name\":\"None\",\"people\":[\"gone\"]},"
            "{\"name\":\"Both\",\"people\":[\"o\",\"p\"]}],"
            "\"recon\":[{\"name\":\"R\",\"meta\":\"a · b · 3 "
            "days\"},{\"name\":\"S\",\"meta\":\"solo\"}],"
            "\"month\":[{\"label\":\"L\",\"value\":\"V\"}]");
        QVERIFY(open(QStringLiteral("time_tasking_v2_tv"), payload));
        PeopleOpsBoards board(*m_view);
        const QList<people_v2::TimeDept> depts = m_view->timeTasking().depts;
        // The department's only person has no record, so its list is a dash and not an empty
        // space.
        board.openTtDept(depts[0]);
        m_view->modal()->flush();
        QCOMPARE(texts(under<V2Text>(m_view->modal(), "tv-pv2-sheet-empty")), QStringList{"—"});
        board.openTtDept(depts[1]);
        m_view->modal()->flush();
        QList<V2Box *> items = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(items.size(), 2);
        // The list's tone follows the state alone: over plan and working is green here.
        const auto edgeOf = [](V2Box *item) {
            // The edge in a sheet's line has no object name, so it is found as the direct child
            // box that is 5 wide. An item without one gives an invalid colour, which no comparison
            // below would accept.
            for (QGraphicsItem *child : item->childItems()) {
                if (auto *bar = dynamic_cast<V2Box *>(child); bar && bar->size().width() == 5)
                    return bar->fill;
            }
            return QColor();
        };
        // The board draws Olga red for being over plan; in this list she is green. The two places
        // must not share one tone function without this difference.
        QCOMPARE(edgeOf(items[0]), QColor(0xFF22C55E));
        QCOMPARE(edgeOf(items[1]), QColor(0xFF06B6D4));
        QVERIFY(sheetTexts().contains("Break"));
        items[0]->tap();
        kDrainEvents();
        QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("Olga"));
        m_view->modal()->flush();
        QStringList shown = sheetTexts();
        QVERIFY(shown.contains("--"));
        QVERIFY(shown.contains("Weld"));
        // The activity has a plan object without members, which counts as no plan, so neither
        // label nor value is shown.
        QVERIFY(!shown.contains("Plan"));
        QCOMPARE(texts(under<V2Text>(m_view->modal(), "tv-pv2-tt-kv-value")),
                 (QStringList{"Weld", "10 min"}));
        // The card of the running activity is where being over plan shows in the person's sheet,
        // in its fill and its border.
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-tt-card").first()->fill, QColor(0xFFFFF1F1));
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-tt-card").first()->border,
                 QColor(0xFFFCA5A5));
        // Three chips for the parts of the booked time. The overtime chip is added only above 0,
        // so Olga has three and Pia, with 30 minutes, has four.
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-chip").size(), 3);
        QVERIFY(shown.contains("Rep 0h05") && shown.contains("Tsk 0h15"));
        // An empty last_done object reads as nothing finished and gives the copy's text.
        QVERIFY(shown.contains("Nothing"));
        m_view->closeModal();
        kDrainEvents();
        QVERIFY(!m_view->modalRequest());

        // Index 1 is Pia. She has no activity, so her sheet has no card, which is checked at the
        // end of this part.
        under<V2Row>(blockCard("tt_now"), "tv-pv2-row")[1]->tap();
        m_view->modal()->flush();
        shown = sheetTexts();
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-chip").size(), 4);
        QVERIFY(shown.contains("OT 0h30"));
        QVERIFY(shown.contains("Task TK-9") && shown.contains("09:00"));
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-tt-card").size(), 0);

        const QList<people_v2::TimeRecon> recon = m_view->timeTasking().recon;
        board.openTtRecon(recon[0]);
        m_view->modal()->flush();
        shown = sheetTexts();
        // The description is split at its dots and its last part becomes the days. With "a · b · 3
        // days" that is "3 days"; a text without a dot, as in the second record, is used whole.
        QCOMPARE(shown.indexOf("DAYS") + 1, shown.indexOf("3 days"));
        QVERIFY(shown.contains("L") && shown.contains("V"));
        board.openTtRecon(recon[1]);
        m_view->modal()->flush();
        shown = sheetTexts();
        QCOMPARE(shown.indexOf("DAYS") + 1, shown.indexOf("solo"));
    }

    // ---- calendar

    void calendarGrid()
    {
        QVERIFY(open(QStringLiteral("calendar_v2_tv"),
                     "{\"sig\":\"s1\",\"days\":" + calendarDays(13) + "}"));
        // Two full weeks are needed for the grid. With 13 days no day is drawn at all, rather than
        // a week with a hole.
        QCOMPARE(inScene<V2Box>(scene(), "tv-pv2-cal-day").size(), 0);
        m_source.reset();
        m_view.reset();

        // The days with a meaning of their own: Sundays at 0 and 7, Saturdays at 6 and 13, a past
        // weekday at 3 and today at 9. Two marks on one day show which one wins.
        const QHash<int, QByteArray> extra{{0, ",\"workday\":\"Shift\""},
                                           {3, ",\"past\":true"},
                                           {6, ",\"holiday\":\"Fest\",\"workday\":\"Shift\""},
                                           {7, ",\"workday\":\"Shift\""},
                                           {9, ",\"today\":true,\"holiday\":\"Both\""},
                                           {13, ",\"workday\":\"Shift\""}};
        const QByteArray payload = "{\"sig\":\"s1\",\"days\":" + calendarDays(20, extra) + "}";
        // Of the 20 days sent, the first 14 are drawn. The widths lie on both sides of the limit
        // for the workday labels.
        for (const int width : {1300, 1301}) {
            QVERIFY(open(QStringLiteral("calendar_v2_tv"), payload, {width, 800}));
            const QList<V2Box *> cells = inScene<V2Box>(scene(), "tv-pv2-cal-day");
            QCOMPARE(cells.size(), 14);
            const PeoplePalette &c = PeoplePalette::light();
            // Finds the number of a day in the current list of cells. It holds that list by
            // reference, so it must not be used after the rebuild further down.
            const auto number = [&cells](int i) {
                return under<V2Text>(cells[i], "tv-pv2-cal-number").first();
            };
            QCOMPARE(cells[0]->fill, c.offDay);
            QCOMPARE(number(0)->style().color, QColor(0xFFDC2626));
            // A holiday on a Saturday has the fill of a day off and not that of a Saturday; the
            // plain Saturday at 13 keeps the latter.
            QCOMPARE(cells[6]->fill, c.offDay);
            QCOMPARE(cells[13]->fill, c.satDay);
            QCOMPARE(number(13)->style().color, QColor(0xFF1468E8));
            // Today's fill wins over the holiday on the same day, and its number is white on a
            // blue badge.
            QCOMPARE(cells[9]->fill, c.todayDay);
            QCOMPARE(number(9)->style().color, QColor(Qt::white));
            QCOMPARE(under<V2Box>(cells[9], "tv-pv2-cal-badge").first()->fill, QColor(0xFF1468E8));
            QCOMPARE(under<V2Box>(cells[9], "tv-pv2-cal-ring").size(), 1);
            QCOMPARE(cells[1]->fill, c.surface);
            QCOMPARE(under<V2Box>(cells[3], "tv-pv2-cal-fade").size(), 1);
            // The first cell and the first of a month show the month and day.
            QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-cal-md")),
                     (QStringList{"4/27", "5/1"}));
            QCOMPARE(texts(under<V2Text>(cells[6], "tv-pv2-cal-holiday")), QStringList{"Fest"});
            // The holiday takes the place of the workday label. This is why three labels and not
            // four are expected on the wide frame: days 0, 7 and 13.
            QCOMPARE(under<V2Text>(cells[6], "tv-pv2-cal-workday").size(), 0);
            // Weekend workdays show only on frames wider than 1300; a weekday's never.
            QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-cal-workday")),
                     width > 1300 ? QStringList(3, "Shift") : QStringList());
            QCOMPARE(texts(inScene<V2Text>(scene(), "tv-pv2-cal-dow")),
                     (QStringList{"D0", "D1", "D2", "D3", "D4", "D5", "D6"}));
            // The remote walks the days: by day across, by week up and down; OK opens the day.
            m_view->setCursor({QStringLiteral("month"), 3, 0});
            // The cursor is put on the past day and the grid is built again, after which the cells
            // have to be searched anew.
            m_view->keepCursor();
            m_view->rebuild();
            m_view->flush();
            QCOMPARE(under<V2Box>(inScene<V2Box>(scene(), "tv-pv2-cal-day")[3], "tv-pv2-cal-ring")
                         .size(),
                     1);
            // The past day is no longer faded while the cursor is on it, so the chosen day can be
            // read.
            QCOMPARE(under<V2Box>(inScene<V2Box>(scene(), "tv-pv2-cal-day")[3], "tv-pv2-cal-fade")
                         .size(),
                     0);
            QVERIFY(m_view->remoteKey(VaduKey::right));
            QCOMPARE(*m_view->cursor(), (V2Cursor{QStringLiteral("month"), 4, 0}));
            QVERIFY(m_view->remoteKey(VaduKey::down));
            QCOMPARE(*m_view->cursor(), (V2Cursor{QStringLiteral("month"), 4, 1}));
            // From the second week's day 4 back to day 3, which is index 7 + 3 = 10, ten days
            // after April 27: May 7, with the label D3.
            QVERIFY(m_view->remoteKey(VaduKey::left));
            QVERIFY(m_view->remoteKey(VaduKey::ok));
            QVERIFY(m_view->modalRequest());
            QCOMPARE(m_view->modalRequest()->infoCard->head.title, QString("05/07 (D3)"));
            m_view->closeModal();
            m_source.reset();
            m_view.reset();
        }
    }

    // Heights are put together from the parts of a cell: the head with the day's number, the event
    // lines and the line that counts the rest. The rows are built from the real metrics, so a
    // change of font sizes moves the heights with it.
    void calendarFitting_data()
    {
        QTest::addColumn<qreal>("height");
        QTest::addColumn<int>("events");
        QTest::addColumn<int>("shown");
        QTest::addColumn<bool>("more");
        const VaduMetrics m(1280, 720);
        const qreal head = 4 + 3 + 1.9 * 13.6 + 3;
        const qreal line = 1.35 * m.fsS() + 4;
        const qreal more = 1.3 * m.fsXs() + 2;
        QTest::newRow("all fit") << head + 3 * line << 3 << 3 << false;
        // Three lines would fit, but with a fourth event one line is needed to count the rest, so
        // two events are shown and not three.
        QTest::newRow("one too many") << head + 3 * line << 4 << 2 << true;
        // The closing line is lower than an event line. Two events and that line fill the height
        // exactly, which must still count as fitting.
        QTest::newRow("room for the more line") << head + 2 * line + more << 5 << 2 << true;
        // Not even one event fits, and the rest is still counted, so a crowded day never looks
        // like an empty one.
        QTest::newRow("too short for any") << head + 0.5 * line << 2 << 0 << true;
        QTest::newRow("none") << head << 0 << 0 << false;
    }
    void calendarFitting()
    {
        QFETCH(qreal, height);
        QFETCH(int, events);
        QFETCH(int, shown);
        QFETCH(bool, more);
        // Returns both the number of events to draw and whether the closing line is needed. The
        // metrics must be those the data function used for the heights.
        const auto [lines, hasMore] =
            PeopleCalendarBoard::fitLines(VaduMetrics(1280, 720), height, events);
        QCOMPARE(lines, shown);
        QCOMPARE(hasMore, more);
    }

    // One day with an all-day absence, a live meeting and an unknown id, and one day with 30
    // events, more than a cell can hold.
    void calendarCellsAndLists()
    {
        QByteArray ids;
        QByteArray items =
            "\"bar\":{\"type\":\"absence\",\"title\":\"Bar\",\"date\":\"2025-04-28\"},"
            "\"live\":{\"type\":\"meeting\",\"title\":\"Live\",\"live\":true,"
            "\"date\":\"2025-04-28\",\"end_date\":\"2025-04-28\",\"start\":\"09:00\","
            "\"people\":[{\"name\":\"A\"},{\"name\":\"B\"},{\"name\":\"C\"},"
            "{\"name\":\"D\"},{\"name\":\"E\"},{\"name\":\"F\"}]},";
        // All of these are equal but for their ids, so the number drawn depends on the height
        // alone. Each item ends with a comma, which is why the "soon" item has to be added after
        // the loop.
        for (int i = 0; i < 30; ++i) {
            ids += QByteArray(i ? "," : "") + "\"e" + QByteArray::number(i) + "\"";
            items += "\"e" + QByteArray::number(i) +
                     "\":{\"title\":\"E\",\"date\":\"2025-04-29\","
                     "\"end_date\":\"2025-04-29\",\"start\":\"10:00\"},";
        }
        items += "\"soon\":{\"title\":\"Soon\",\"soon\":true,\"in_min\":25}";
        const QHash<int, QByteArray> extra{{1, ",\"items\":[\"bar\",\"live\",\"gone\"]"},
                                           {2, ",\"items\":[" + ids + "]"}};
        QVERIFY(open(QStringLiteral("calendar_v2_tv"),
                     "{\"sig\":\"s1\",\"days\":" + calendarDays(14, extra) + ",\"items\":{" +
                         items + "},\"today_list\":[\"live\",\"gone\",\"soon\"],\"next_list\":[]}",
                     {1280, 720}));
        const QList<V2Box *> cells = inScene<V2Box>(scene(), "tv-pv2-cal-day");
        // Without an end date: a bar in the type colour, white title, no dot, no time.
        const QList<V2Box *> lines = under<V2Box>(cells[1], "tv-pv2-cal-event");
        // The third id, "gone", has no item and takes no line.
        QCOMPARE(lines.size(), 2);
        // The type "absence" gives the amber fill. What makes it a bar is the missing end date, as
        // the texts below it show.
        QCOMPARE(lines[0]->fill, QColor(0xFFF59E0B));
        QCOMPARE(under<V2Text>(lines[0], "tv-pv2-cal-title").first()->style().color,
                 QColor(Qt::white));
        QCOMPARE(under<V2Box>(lines[0], "tv-pv2-cal-dot").size(), 0);
        QCOMPARE(under<V2Text>(lines[0], "tv-pv2-cal-time").size(), 0);
        // Live: red on redSoft with a red dot, whatever its type.
        QCOMPARE(lines[1]->fill, PeoplePalette::light().redSoft);
        QCOMPARE(under<V2Box>(lines[1], "tv-pv2-cal-dot").first()->fill, QColor(0xFFDC2626));
        QCOMPARE(under<V2Text>(lines[1], "tv-pv2-cal-time").first()->text(), QString("09:00"));
        QCOMPARE(under<V2Text>(lines[1], "tv-pv2-cal-title").first()->style().color,
                 QColor(0xFFDC2626));
        // The crowded day: as many as fit, then the rest counted.
        const int shown = int(under<V2Box>(cells[2], "tv-pv2-cal-event").size());
        // Asks the fitting function with the height the cell got from the layout, so the test does
        // not need to know how many fit on this machine.
        const auto [fit, more] =
            PeopleCalendarBoard::fitLines(VaduMetrics(1280, 720), cells[2]->size().height(), 30);
        QVERIFY(more);
        QCOMPARE(shown, fit);
        QCOMPARE(texts(under<V2Text>(cells[2], "tv-pv2-cal-more")),
                 QStringList{QStringLiteral("+%1 more").arg(30 - fit)});

        // The today list: the ids counted, the known ones listed; four faces and "+2".
        QCOMPARE(badge("today"), QString("3"));
        const QList<V2Row *> rows = under<V2Row>(blockCard("today"), "tv-pv2-row");
        QCOMPARE(rows.size(), 2);
        // Six people come with the meeting. Four faces are drawn and the other two become the text
        // "+2".
        QCOMPARE(under<VaduAvatar>(rows[0]).size(), 4);
        QCOMPARE(texts(under<V2Text>(rows[0], "tv-pv2-cal-more-people")), QStringList{"+2"});
        QCOMPARE(rows[0]->property("washFrom").value<QColor>(), PeoplePalette::light().liveRow);
        QCOMPARE(rows[0]->property("edge").value<QColor>(), QColor(0xFFDC2626));
        const QList<V2Box *> pills = under<V2Box>(blockCard("today"), "tv-pv2-cal-pill");
        // The live event has a red pill with a dot and the word for now; the one that is soon has
        // the amber pill with the minutes the page gave.
        QCOMPARE(pills[0]->fill, QColor(0xFFDC2626));
        QCOMPARE(under<V2Glyph>(pills[0]).first()->icon(), VaduIcon{0xF111});
        QCOMPARE(texts(under<V2Text>(pills[0])), QStringList{"Now"});
        QCOMPARE(texts(under<V2Text>(pills[1])), QStringList{"in 25"});
        QCOMPARE(pills[1]->fill, PeoplePalette::light().amberSoft);
        // The second event has no start, and its place for the time stays empty instead of being
        // dropped.
        QCOMPARE(texts(under<V2Text>(blockCard("today"), "tv-pv2-cal-lead")),
                 (QStringList{"09:00", ""}));

        PeopleCalendarBoard board(*m_view);
        // The weekday is the label the page gave for that date, D1, as long as the date is one of
        // its days.
        QCOMPARE(board.dayLabel("2025-04-28"), QString("04/28 (D1)"));
        // A text without three parts is returned as it came.
        QCOMPARE(board.dayLabel("12-01"), QString("12-01"));
        // Not a date: the short form alone.
        QCOMPARE(board.dayLabel("2025-13-45"), QString("13/45"));
        m_source.reset();
        m_view.reset();
        QVERIFY(open(QStringLiteral("calendar_v2_tv"), "{\"sig\":\"s1\"}", {1280, 720}, "tl"));
        // The page has no days here, so the weekday comes from the language. May 12 in 2025 is a
        // Monday.
        QCOMPARE(PeopleCalendarBoard(*m_view).dayLabel("2025-05-12"), QString("05/12 (Lun)"));
    }

    // Sheets of a day and of an event, first opened from the page's own records and then from
    // records read by hand.
    void calendarSheets()
    {
        const QByteArray payload =
            "{\"sig\":\"s1\",\"days\":" +
            calendarDays(14, {{1, ",\"holiday\":\"Fest\",\"workday\":\"Shift\",\"items\":[\"m\"]"},
                              {2, ",\"workday\":\"Shift\",\"items\":[\"gone\"]"}}) +
            ",\"items\":{"
            "\"m\":{\"type\":\"meeting\",\"title\":\"Plan\",\"live\":true,\"date\":\"2025-04-28\","
            "\"start\":\"10:00\",\"end\":\"11:00\",\"where\":\"Room 1\",\"people\":["
            "{\"name\":\"Ana\",\"resp\":true},{\"name\":\"Rui\"}],\"desc\":\"Agenda\"},"
            "\"c\":{\"type\":\"meeting\",\"title\":\"Client\",\"client\":\"Nagoya\"},"
            "\"e\":{\"title\":\"Plain\"}}}";
        QVERIFY(open(QStringLiteral("calendar_v2_tv"), payload));
        PeopleCalendarBoard board(*m_view);
        const QList<people_v2::CalendarDay> days = m_view->calendarPage().days;
        board.openDay(days[1]);
        m_view->modal()->flush();
        // The day has a holiday and a workday label, and the holiday alone is in the head. The
        // third day has only the workday and shows that.
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines, QStringList{"Fest"});
        // The head draws the day's number in the place where a person's name gives the picture its
        // letters.
        QCOMPARE(m_view->modalRequest()->infoCard->head.person->name, QStringLiteral("28"));
        QList<V2Box *> rows = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(rows.size(), 1);
        QCOMPARE(texts(under<V2Text>(rows.first(), "tv-pv2-cal-sheet-time")),
                 QStringList{"10:00–11:00"});
        // Tapping the line opens the event in the place of the day's sheet.
        rows.first()->tap();
        kDrainEvents();
        const VaduV2Head &head = m_view->modalRequest()->infoCard->head;
        QCOMPARE(head.kicker, QString("Meeting · Now"));
        QCOMPARE(head.icon, VaduIcon{0xF2B5});
        // The event's date belongs to the grid, so the page's label D1 appears here too, followed
        // by the hours.
        QCOMPARE(head.lines, QStringList{"04/28 (D1) · 10:00–11:00"});
        m_view->modal()->flush();
        QStringList shown = sheetTexts();
        // A meeting without a client is an internal one and gets a check mark; the event with a
        // client, further down, shows the client's name under another label.
        QCOMPARE(shown.indexOf("INTERNAL") + 1, shown.indexOf(QStringLiteral("✓")));
        const QList<V2Box *> chips = under<V2Box>(m_view->modal(), "tv-pv2-cal-person");
        QCOMPARE(chips.size(), 2);
        // The person in charge has an amber chip; the other one has a pale border without a fill.
        QCOMPARE(chips[0]->border, QColor(0xFFF59E0B));
        QCOMPARE(chips[0]->fill, QColor(0xFFFFFBEB));
        QCOMPARE(chips[1]->border, QColor(0xFFDCE6F2));
        QCOMPARE(chips[1]->fill, QColor(Qt::transparent));
        QCOMPARE(under<PeopleParagraph>(m_view->modal()).size(), 1);

        // Events no list names, as the page would read them.
        const people_v2::CalendarPage unlisted = people_v2::CalendarPage::fromJson(
            kjson::parse("{\"today_list\":[\"c\",\"e\"],\"items\":"
                         "{\"c\":{\"type\":\"meeting\",\"title\":\"Client\","
                         "\"client\":\"Nagoya\"},\"e\":{\"title\":\"Plain\"}}}")
                ->as_object());
        // The page is local and never shown by the view. The board can open such a record because
        // it takes everything it needs from the record itself.
        board.openItem(unlisted.today.at(0));
        m_view->modal()->flush();
        shown = sheetTexts();
        QCOMPARE(shown.indexOf("CLIENT") + 1, shown.indexOf("Nagoya"));
        // The event is not live, so the kicker ends after the type, without a dot.
        QCOMPARE(m_view->modalRequest()->infoCard->head.kicker, QString("Meeting"));
        board.openItem(unlisted.today.at(1));
        m_view->modal()->flush();
        // An event without a type gets the general icon. Nobody takes part in it, so the heading
        // for people is left out as well.
        QCOMPARE(m_view->modalRequest()->infoCard->head.icon, VaduIcon{0xF133});
        QCOMPARE(under<V2Text>(m_view->modal(), "tv-pv2-sheet-heading").size(), 0);
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-fact").size(), 3);

        // A day of unknown ids: neither rows nor the empty note.
        board.openDay(days[2]);
        // The day lists one id that has no item.
        m_view->modal()->flush();
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines, QStringList{"Shift"});
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-sheet-item").size(), 0);
        QVERIFY(!sheetTexts().contains("No events"));
        // This day has no list of ids, and here the note does appear. The difference to the day
        // before is whether the page named any event, not whether one could be drawn.
        board.openDay(days[3]);
        m_view->modal()->flush();
        QVERIFY(sheetTexts().contains("No events"));
    }

    // ---- site installs

    void installColumnsAndSteps()
    {
        // Three orders: one without steps, one with five short steps and one whose first step is
        // wider than any cell.
        const QByteArray five = "[\"Alpha\",\"Bravo\",\"Charlie\",\"Delta\",\"Echo\"]";
        const QByteArray payload =
            "{\"sig\":\"s1\",\"order\":[\"a\",\"b\",\"c\"],\"items\":{"
            "\"a\":{\"title\":\"A\",\"steps\":[],\"boxes\":[],\"box_count\":3,"
            "\"status\":\"pending\",\"accent\":\"verde\"},"
            "\"b\":{\"title\":\"B\",\"steps\":" +
            five +
            ",\"boxes\":[\"X\",\"Y\"],\"box_count\":2,\"status\":\"open\",\"accent\":\"22C55E\"},"
            "\"c\":{\"title\":\"C\",\"steps\":[\"" +
            QByteArray(300, 'W') + "\",\"b\",\"c\",\"d\",\"e\"],\"status\":\"odd\"}}}";
        // Both sides of the width limit. The narrow form has no icons in the step chips and other
        // column weights.
        for (const int width : {1400, 1401}) {
            QVERIFY(open(QStringLiteral("rudazo_v2_tv"), payload, {width, 900}));
            const bool narrow = width <= 1400;
            const QList<people_v2::Column> cols =
                PeopleRudazoBoard(*m_view).columns(VaduMetrics(width, 900));
            QCOMPARE(cols[0].flex, narrow ? 150 : 170);
            QCOMPARE(cols[2].flex, narrow ? 90 : 125);
            QCOMPARE(cols[4].align, Qt::AlignRight);
            const QList<V2Row *> rows = under<V2Row>(blockCard("gb_queue"), "tv-pv2-row");
            QCOMPARE(rows.size(), 3);
            // No steps: one grey "—" chip.
            QList<V2Box *> chips = under<V2Box>(rows[0], "tv-pv2-gb-step");
            QCOMPARE(chips.size(), 1);
            QCOMPARE(chips.first()->fill, PeoplePalette::light().chip);
            QCOMPARE(texts(under<V2Text>(chips.first())), QStringList{"—"});
            // Boxes empty: 0 in the muted colour, whatever the count says.
            V2Text *count = under<V2Text>(rows[0], "tv-pv2-gb-box-count").first();
            // The list of boxes decides and not the box_count of 3 sent with it. The second order
            // has two boxes and its count in the normal ink.
            QCOMPARE(count->text(), QString("0"));
            QCOMPARE(count->style().color, PeoplePalette::light().muted);
            QCOMPARE(under<V2Text>(rows[1], "tv-pv2-gb-box-count").first()->style().color,
                     PeoplePalette::light().ink);
            // "verde" is no colour value, so the edge is the neutral slate. "22C55E" is accepted
            // without a leading hash sign.
            QCOMPARE(rows[0]->property("edge").value<QColor>(), QColor(0xFF94A3B8));
            QCOMPARE(rows[1]->property("edge").value<QColor>(), QColor(0xFF22C55E));
            // The wash belongs to the open status. The pending order has none.
            QCOMPARE(rows[1]->property("washFrom").value<QColor>(), PeoplePalette::light().openRow);
            QVERIFY(!rows[0]->property("washFrom").value<QColor>().isValid());
            // The steps that fit the cell, then the rest counted; icons on wide frames only.
            V2Item *cell = under<V2Item>(rows[1], "tv-pv2-gb-steps").first();
            const QStringList steps{"Alpha", "Bravo", "Charlie", "Delta", "Echo"};
            // Works out the expected number with the width the cell really has, as the text widths
            // depend on the fonts of the machine.
            const int taken = PeopleRudazoBoard::stepsTaken(VaduMetrics(width, 900), steps, narrow,
                                                            cell->size().width());
            chips = under<V2Box>(cell, "tv-pv2-gb-step");
            // One chip more than the steps taken, for the "+n" at the end, unless all five fit.
            QCOMPARE(chips.size(), taken < 5 ? taken + 1 : 5);
            if (taken < 5)
                QCOMPARE(texts(under<V2Text>(chips.last())),
                         QStringList{QString("+%1").arg(5 - taken)});
            QCOMPARE(under<V2Glyph>(chips.first()).size(), narrow ? 0 : 1);
            // Holds for the overflow chip as well: its room has to be reserved before the steps
            // are placed, or it would be pushed out of the cell.
            for (V2Box *chip : chips)
                QVERIFY(chip->pos().x() + chip->size().width() <= cell->size().width() + 0.5);
            // A first step wider than the cell: that chip alone, cut, then the others counted.
            V2Item *wide = under<V2Item>(rows[2], "tv-pv2-gb-steps").first();
            chips = under<V2Box>(wide, "tv-pv2-gb-step");
            // One step chip is shown even when it does not fit whole, so the cell is never reduced
            // to a mere number. The other four are counted in "+4".
            QCOMPARE(chips.size(), 2);
            QCOMPARE(texts(under<V2Text>(chips[1])), QStringList{"+4"});
            QVERIFY(chips[1]->pos().x() + chips[1]->size().width() <= wide->size().width() + 0.5);
            // Status pills: pending's hourglass; another status the circle on the neutral pill.
            const QList<V2Box *> pills = under<V2Box>(blockCard("gb_queue"), "tv-pv2-gb-status");
            QCOMPARE(under<V2Glyph>(pills[0]).first()->icon(), VaduIcon{0xF254});
            QCOMPARE(under<V2Glyph>(pills[1]).first()->icon(), VaduIcon{0xF0D1});
            QCOMPARE(pills[1]->fill, QColor(0xFF1468E8));
            QCOMPARE(under<V2Glyph>(pills[2]).first()->icon(), VaduIcon{0xF111});
            // A status the board does not know keeps its text on the neutral chip with a plain
            // circle.
            QCOMPARE(pills[2]->fill, PeoplePalette::light().chip);
            m_source.reset();
            m_view.reset();
        }
    }

    // Gives the number of steps and the number that should fit; the test builds the width to
    // match, from the sizes of the chips.
    void stepsTaken_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("fit");
        QTest::newRow("three of five") << 5 << 3;
        QTest::newRow("all") << 2 << 2;
        QTest::newRow("one") << 5 << 1;
    }
    // Equal steps make the width easy to work out. For three of five it is three chips, two gaps
    // of 4, the reserve for the overflow chip and one pixel more, far less than a fourth chip
    // needs.
    void stepsTaken()
    {
        QFETCH(int, steps);
        QFETCH(int, fit);
        const VaduMetrics m(1401, 900);
        const QStringList list(steps, QStringLiteral("Step"));
        // The chip's fixed parts, then the icon at 0.85 of the font size and its gap, then the
        // text. The icon is included because the function is called below for the wide form.
        const qreal chip = 18 + 0.85 * m.fsS() + 5 + 2 + people_v2::textWidth("Step", m.fsS(), 800);
        // The room for the overflow chip is measured with the full number of steps, "+5", and not
        // with the number left over, so it is known before any step is placed. The last 4 is the
        // gap before it.
        const qreal reserve =
            people_v2::textWidth(QString("+%1").arg(steps), m.fsS(), 800) + 18 + 2 + 4;
        // Room for `fit` chips and the overflow chip, not for one more.
        const qreal width =
            fit * chip + (fit - 1) * 4 + (fit < steps ? reserve : 0) + (fit < steps ? 1 : 0);
        // When all steps fit there is no overflow chip, so no reserve may be asked for: the row
        // "all" gives exactly the width of two chips and their gap.
        QCOMPARE(PeopleRudazoBoard::stepsTaken(m, list, false, width), fit);
    }

    // The empty queue, the install list, the boxes block and the sheets that hang together: a box
    // opens its orders, and an order shows its steps, boxes, reservation and checkout.
    void installEmptyBoxesAndSheets()
    {
        QVERIFY(open(QStringLiteral("rudazo_v2_tv"),
                     "{\"sig\":\"s1\",\"order\":[\"x\",\"y\"],\"items\":{}}"));
        // Two orders are counted, and since neither has a record the large empty panel is drawn
        // under the badge.
        QCOMPARE(badge("gb_queue"), QString("2"));
        QCOMPARE(under<V2Box>(blockCard("gb_queue"), "tv-pv2-empty-big").size(), 1);
        m_source.reset();
        m_view.reset();

        const QByteArray payload =
            "{\"sig\":\"s1\",\"order\":[\"a\"],\"install_list\":[\"a\",\"gone\"],\"items\":{"
            "\"a\":{\"ref\":\"OS-1\",\"title\":\"Gate\",\"status_label\":\"\",\"install\":"
            "\"2025-05-12\",\"all_steps\":[],\"boxes\":[],"
            "\"reservation\":{\"end\":\"15:00\"},\"checkout\":{\"open\":true,\"resp\":\"Rui\"}},"
            "\"b\":{\"ref\":\"OS-2\",\"title\":\"Roof\",\"all_steps\":[{\"label\":\"Cut\",\"on\":"
            "true},"
            "{\"label\":7}],\"boxes\":[\"Box A\"],"
            "\"reservation\":{\"status_label\":\"\",\"resp\":\"\",\"start\":\"\",\"end\":\"\"},"
            "\"checkout\":{\"open\":false,\"resp\":\"Kai\"}}},"
            "\"boxes\":[{\"label\":\"Box A\",\"items\":[\"a\",\"b\",\"gone\"]},\"junk\"]}";
        QVERIFY(open(QStringLiteral("rudazo_v2_tv"), payload));
        // The install list has two ids and one of them a record, so the badge reads 2 above a
        // single date.
        QCOMPARE(badge("gb_install"), QString("2"));
        QCOMPARE(texts(under<V2Text>(blockCard("gb_install"), "tv-pv2-gb-date")),
                 QStringList{"05/12"});
        // The second entry is a text and not a record, and is dropped before it is counted.
        QCOMPARE(badge("gb_boxes"), QString("1"));
        const QList<V2Box *> boxPill = under<V2Box>(blockCard("gb_boxes"), "tv-pv2-gb-box-pill");
        QCOMPARE(texts(under<V2Text>(boxPill.first())), QStringList{"3 orders"});
        under<V2Row>(blockCard("gb_boxes"), "tv-pv2-row").first()->tap();
        m_view->modal()->flush();
        // The head and the pill on the board count all three ids; the list below has the two
        // orders that exist.
        QCOMPARE(m_view->modalRequest()->infoCard->head.lines, QStringList{"3 orders"});
        QList<V2Box *> rows = under<V2Box>(m_view->modal(), "tv-pv2-sheet-item");
        QCOMPARE(rows.size(), 2);
        rows[0]->tap();
        kDrainEvents();
        const VaduV2Head &head = m_view->modalRequest()->infoCard->head;
        // The reference and the title are joined with two blanks, which the comparison includes.
        QCOMPARE(head.title, QString("OS-1  Gate"));
        QCOMPARE(head.kicker, QString("Install · "));
        m_view->modal()->flush();
        QStringList shown = sheetTexts();
        // Two different texts for nothing: an order without steps has a dash, one without boxes
        // has the copy's "None".
        QVERIFY(shown.contains(QStringLiteral("—")) && shown.contains("None"));
        QList<V2Box *> cards = under<V2Box>(m_view->modal(), "tv-pv2-gb-card");
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards[1]->fill, QColor(0xFFEFF6FF));
        QCOMPARE(cards[1]->border, QColor(0xFF93C5FD));
        // The reservation has an end and nothing else. The end stands alone, without a dash for
        // the start that is not there.
        QCOMPARE(texts(under<V2Text>(cards[0], "tv-pv2-gb-kv-value")), QStringList{"15:00"});

        const QList<people_v2::RudazoBox> boxes = m_view->rudazo().boxes;
        // The lookup gives nothing for an unknown id, so it is checked before the result is
        // dereferenced in the next line.
        QVERIFY(m_view->rudazo().find(QStringLiteral("b")));
        PeopleRudazoBoard(*m_view).openRudazo(*m_view->rudazo().find(QStringLiteral("b")));
        m_view->modal()->flush();
        cards = under<V2Box>(m_view->modal(), "tv-pv2-gb-card");
        QCOMPARE(cards.size(), 2);
        // Every text of the reservation empty: an empty card.
        QCOMPARE(under<V2Text>(cards[0], "tv-pv2-gb-kv-value").size(), 0);
        // The checkout is closed here and its card is neutral, while the open one above is blue.
        // The card itself is there in both cases.
        QCOMPARE(cards[1]->fill, QColor(0xFFF8FAFC));
        shown = sheetTexts();
        QVERIFY(shown.contains("Cut") && shown.contains("7") && shown.contains("Box A"));
        // Two steps and one box make three chips. The label given as the number 7 is shown as
        // text.
        QCOMPARE(under<V2Box>(m_view->modal(), "tv-pv2-chip").size(), 3);
        QCOMPARE(boxes.size(), 1);
    }
};

// Supplies main() with the application object that widgets and scenes need, and runs the slots.
// The class is declared in a source file, so the generated meta-object code has to be included
// below it; without that the slots are not found and linking fails.
QTEST_MAIN(TstTvPeopleBoards)
#include "tst_tv_people_boards.moc"
