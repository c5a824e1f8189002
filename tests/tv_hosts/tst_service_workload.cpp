// The service and production workload displays against the loopback server, on a clock the
// test moves: the routes and overlays, broken answers and the minute's retry, the periods and
// the rotation, the press hold, liveness, the layouts and tabs, the shared formats, the period
// cards, the quality panel, the orders, the ranking and the fortnight chart.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "core/json_read.h"
#include "painted_region.h"

#include "core/detach.h"
#include "core/session.h"
#include "core/wall_clock.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "screens/tv_hosts/dashboard_style.h"
#include "screens/tv_hosts/model/workload_logic.h"
#include "screens/tv_hosts/service_workload_screen.h"
#include "screens/tv_hosts/wall_items.h"
#include "ui/runtime/load_cycle.h"

#include <QAbstractButton>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPainter>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The two addresses the displays load from. m_path holds the one in use: serveScripts() answers it
// and gets() counts its requests.
const QString kService = QStringLiteral("/api/mobile/brisel/v1/service_workload_page.php");
const QString kProduction = QStringLiteral("/api/mobile/brisel/v1/production_workload_page.php");

// The label is the key in capitals, so group("a") shows as "A". What the caller passes in extra is
// inserted last and replaces a member of the same name, the label included.
QJsonObject group(const char *key, QJsonObject extra = {})
{
    QJsonObject g{{"key", key}, {"label", QString::fromLatin1(key).toUpper()}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        g.insert(it.key(), it.value());
    return g;
}

// Makes n orders alike but for id and code, counting up from firstId: orders(3, 100) gives OP-100
// to OP-102. They are due the day after the "today" of page(), and 120 planned minutes are 60
// worked plus 60 remaining.
QJsonArray orders(int n, int firstId = 1)
{
    QJsonArray out;
    for (int i = 0; i < n; ++i)
        out.append(QJsonObject{{"id", firstId + i},
                               {"code", QStringLiteral("OP-%1").arg(firstId + i)},
                               {"due", "2025-01-10"},
                               {"planned_minutes", 120},
                               {"worked_minutes", 60},
                               {"remaining_minutes", 60}});
    return out;
}

// Builds a whole answer. Members in payload go beside the groups, as "periods" does, and members
// in top go beside the payload, as "rotate_ms" does. Both are inserted last, so a test can replace
// a default such as "today".
QByteArray page(QJsonArray groups, QJsonObject top = {}, QJsonObject payload = {})
{
    // Without "ok": true the display treats the answer as broken, so it is part of the default.
    QJsonObject p{{"ok", true}, {"groups", groups}, {"today", "2025-01-09"}, {"updated", "10:00"}};
    for (auto it = payload.begin(); it != payload.end(); ++it)
        p.insert(it.key(), it.value());
    QJsonObject answer{{"payload", p}};
    for (auto it = top.begin(); it != top.end(); ++it)
        answer.insert(it.key(), it.value());
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

// The parse result is used without a check because the text was written by QJsonDocument from an
// object just before.
kjson::Object obj(const QJsonObject &o)
{
    return kjson::parse(QJsonDocument(o).toJson())->as_object();
}

/// A group of an answer as the display reads it.
WorkloadGroup groupOf(const QJsonObject &o)
{
    return WorkloadGroup::fromJson(obj(o));
}

/// The page of an answer with this payload.
WorkloadPage pageOf(const QJsonObject &payload)
{
    return WorkloadPage::fromJson(obj(QJsonObject{{"payload", payload}}));
}

} // namespace

// Most tests follow one path: serve() queues the answers, open() places a display, settle() lets
// the load and the drawing finish, and item() or textOf() read the result by item name. Time moves
// only through m_clock, so timers fire when a test says so.
class TstServiceWorkload : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // Tests may delete the display themselves. The guarded pointer turns null then, so settle()
    // skips it and cleanup() has nothing left to delete.
    QPointer<ServiceWorkloadScreen> m_screen;
    // The queued answers, with m_next counting the requests answered so far. Both start over with
    // each call of serve().
    QList<KScript> m_answers;
    qsizetype m_next = 0;
    QString m_path = kService;
    // Requests kept open without an answer. Holding the exchange here lets a test decide when, or
    // whether, the display gets its reply.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;

    // The old environment goes before the clock is replaced and the new one is made after it, so
    // no environment lives across a change of clock. The display is only forgotten here, not
    // deleted.
    void makeEnv(const char *lang, QSize size = QSize(1280, 720))
    {
        m_screen.clear();
        m_env.reset();
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList(), lang);
    }
    // Counts requests to the current m_path on the current environment's server, so a new
    // environment starts the count at zero.
    [[nodiscard]] int gets() const { return int(m_env->server->requestsTo(m_path).size()); }
    void serveScripts(QList<KScript> answers)
    {
        m_answers = std::move(answers);
        m_next = 0;
        // Drops a raw handler that a test may have set to hold requests on this path, so the
        // scripted answers take over.
        m_env->server->onRaw("GET", m_path, {});
        m_env->server->on("GET", m_path, [this](const KLocalHttpRequest &) {
            // The last answer repeats once the list is used up: with two bodies, the requests get
            // the first, the second, and then the second again. The list must hold at least one
            // answer, as the index is taken from its size less one.
            const KScript script = m_answers[std::min<qsizetype>(m_next, m_answers.size() - 1)];
            ++m_next;
            return script;
        });
    }
    void serve(const QList<QByteArray> &bodies)
    {
        QList<KScript> answers;
        for (const QByteArray &body : bodies)
            answers.append(KScript::json(200, body));
        serveScripts(std::move(answers));
    }
    // Makes the display and places it, but does not wait for its first answer; that is what
    // settle() is for. m_screen now points to the new display, and an earlier one that is still
    // alive is reachable only through the test's own pointer.
    ServiceWorkloadScreen *open(bool production = false, QSize size = QSize())
    {
        m_screen = new ServiceWorkloadScreen(production);
        m_env->place(m_screen);
        // A default QSize is not valid, which here means "as large as the window".
        m_screen->resize(size.isValid() ? size : m_env->window->size());
        kDrainEvents();
        return m_screen;
    }
    // A failed check in a helper leaves only the helper: the test that called it goes on, and its
    // own checks run against a display that has not settled.
    void settle()
    {
        QVERIFY(kSettle());
        kDrainEvents();
        // The route test does not set m_screen, since there the navigation makes the display, so
        // the drawing step is skipped for it.
        if (m_screen) {
            m_screen->flush();
            kDrainEvents(); // rows measured by a build come back on the next turn
            m_screen->flush();
        }
    }
    // One jump of the clock, then the loads that it set off are allowed to finish and the display
    // is drawn again.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        settle();
    }
    /// Moves the clock second by second (each tick sees its own second).
    void seconds(int n)
    {
        for (int i = 0; i < n; ++i)
            advance(1s);
    }
    template <class T = V2Box>
    T *item(const QString &name) const
    {
        // Gives null both for a name that is not drawn and for an item of another type, so a test
        // can use it to check that something is absent.
        return qobject_cast<T *>(m_screen->item(name));
    }
    [[nodiscard]] wall_items::Meter *meter(const QString &name) const
    {
        // A dynamic_cast goes by C++ type information and so does not need the Q_OBJECT macro,
        // which the qobject_cast in item() does.
        return dynamic_cast<wall_items::Meter *>(m_screen->item(name));
    }
    // Calls the box's own tap, without mouse events, and draws twice as settle() does. It does not
    // wait for the network, so a tap that starts a load needs a settle() after it.
    void tap(const QString &name)
    {
        V2Box *box = item(name);
        QVERIFY2(box, qPrintable(name));
        box->tap();
        kDrainEvents();
        m_screen->flush();
        kDrainEvents();
        m_screen->flush();
    }

private Q_SLOTS:
    void init() { makeEnv("en"); }
    // Held requests are let go first, then the display, then the environment, and the clock last,
    // so that what uses the clock is gone before it. m_path is put back because Qt Test runs all
    // test functions on one object.
    void cleanup()
    {
        m_held.clear();
        delete m_screen;
        m_env.reset();
        m_clock.reset();
        m_path = kService;
    }

    void routesOpenTheDisplaysInTheirOverlays_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("overlayKey");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("production");
        QTest::newRow("service") << "service_workload"
                                 << "service_workload_tv" << kService << false;
        QTest::newRow("production") << "production_workload"
                                    << "production_workload_tv" << kProduction << true;
    }
    void routesOpenTheDisplaysInTheirOverlays()
    {
        QFETCH(QString, route);
        QFETCH(QString, overlayKey);
        QFETCH(QString, path);
        QFETCH(bool, production);
        // Replaces the English environment from init(), so that the "pt" found in the request at
        // the end must come from the session's language.
        makeEnv("pt");
        // Must come before serve(), which sets its handler on whatever m_path holds at that
        // moment.
        m_path = path;
        serve({page({group("all")})});
        QList<KScreenTestEnv::Made> made;
        KScreenRegistry::setRecorder([&made](const QString &className, const kjson::Object &values,
                                             const KScreenActions &a) {
            // The recorder notes the class and its values and then builds the screen through the
            // area's factory, so the real overlay and display still open.
            made.append({className, values});
            return (*KAreaRegistry::instance().factory(className))(values, a, nullptr);
        });
        kDetach(KNav::instance().open(route), "test");
        kDrainEvents();
        QVERIFY(qobject_cast<DadiTvOverlays *>(m_env->top()));
        // The overlay is the first screen recorded; its values carry the key that tells the two
        // displays' overlays apart.
        QCOMPARE(kjson::str(made.constFirst().values, "overlayKey"), overlayKey);
        auto *screen = m_env->top()->findChild<ServiceWorkloadScreen *>();
        QVERIFY(screen);
        QCOMPARE(screen->production(), production);
        settle();
        QCOMPARE(gets(), 1);
        QCOMPARE(m_env->server->lastTo(path)->queryValue("screen_lang"), QString("pt"));
    }

    // "ok" must be the JSON value true: the text "true" and the number 1 are both refused.
    // "groups" must be a list with at least one object in it, so a list of a number and a text
    // counts as empty.
    void aBrokenAnswerShowsTheErrorPaneAndRetries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no ok") << QByteArray(R"({"payload":{"groups":[{"key":"all"}]}})");
        QTest::newRow("ok text") << QByteArray(
            R"({"payload":{"ok":"true","groups":[{"key":"all"}]}})");
        QTest::newRow("ok 1") << QByteArray(R"({"payload":{"ok":1,"groups":[{"key":"all"}]}})");
        QTest::newRow("groups empty") << QByteArray(R"({"payload":{"ok":true,"groups":[]}})");
        QTest::newRow("groups absent") << QByteArray(R"({"payload":{"ok":true}})");
        QTest::newRow("groups object")
            << QByteArray(R"({"payload":{"ok":true,"groups":{"key":"all"}}})");
        QTest::newRow("groups no maps")
            << QByteArray(R"({"payload":{"ok":true,"groups":[1,"a"]}})");
    }
    void aBrokenAnswerShowsTheErrorPaneAndRetries()
    {
        QFETCH(QByteArray, body);
        serve({body});
        ServiceWorkloadScreen *screen = open();
        settle();
        QVERIFY(screen->cycle()->showsFailure());
        QCOMPARE(screen->findChild<QLabel *>("error_message")->text(),
                 S::t(QStringLiteral("common_error")));
        // The clock has not moved since the first load, so both attempts fail at the same moment.
        // Nothing is sent at 59 s, and at 60 s one request goes out, not two, so the button does
        // not leave a second retry running beside the first.
        screen->findChild<QAbstractButton *>("error_retry")->click();
        settle();
        QCOMPARE(gets(), 2);
        advance(59s);
        QCOMPARE(gets(), 2);
        advance(1s);
        QCOMPARE(gets(), 3);
        // The retry repeats: a failure after a minute is followed by the next request one minute
        // later.
        advance(60s);
        QCOMPARE(gets(), 4);
    }

    void closingDuringAHeldLoadAppliesNothing()
    {
        // Keeps the request open, so the display stays in its first load for as long as the test
        // wants.
        m_env->server->onRaw("GET", m_path, [this](std::shared_ptr<KLocalHttpExchange> e) {
            m_held.append(std::move(e));
        });
        ServiceWorkloadScreen *screen = open();
        QVERIFY(kSettleHolding(1));
        // A refresh by key while a load is running sends no second request, hence the count of 1
        // below.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(kSettleHolding(1));
        QCOMPARE(gets(), 1);
        // The display goes while its request is open and the answer comes afterwards, so a reply
        // handler that still touched the display would work on a deleted object.
        delete screen;
        m_held.constFirst()->respondJson(200, page({group("all")}));
        QVERIFY(kSettle());
        // Two minutes are longer than both the one-minute retry and the 15 s reload, so a timer
        // that outlived the display would show up as a second request.
        m_clock->advance(120s);
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
    }

    void periodsAndRotationFollowTheAnswer()
    {
        serve({page({group("all"), group("a"), group("b")})});
        ServiceWorkloadScreen *screen = open();
        settle();
        // The answer names no periods, so these are the defaults: a reload every 15 s and a new
        // group every 5 s.
        QCOMPARE(screen->refreshPeriodMs(), 15000LL);
        QCOMPARE(screen->rotationMs(), 5000LL);
        QCOMPARE(screen->groupKey(), QString("all"));
        QStringList seen;
        // Three turns go through "a" and "b" and back to "all".
        for (int i = 0; i < 3; ++i) {
            seconds(5);
            seen << screen->groupKey();
        }
        QCOMPARE(seen, QStringList({"a", "b", "all"}));
        QCOMPARE(gets(), 2); // one reload at 15 s
        // The ranking's page goes up by one with each turn and is not wrapped here: three turns
        // give 3, although only two groups are ranked.
        QCOMPARE(screen->comparePage(), 3);
    }

    void withoutAllTheFirstGroupStaysTwoPeriods()
    {
        serve({page({group("a"), group("b")}, {{"rotate_ms", 5000}})});
        ServiceWorkloadScreen *screen = open();
        settle();
        // With no "all" in the answer the first group is shown, but its tab is not marked yet. The
        // first turn then picks "a" itself, so the same group stays for 10 s before "b" follows.
        QCOMPARE(screen->textOf("swl_group"), QString("A"));
        QVERIFY(!item("swl_dept_0")->property("selected").toBool());
        seconds(5);
        QCOMPARE(screen->groupKey(), QString("a"));
        QVERIFY(item("swl_dept_0")->property("selected").toBool());
        seconds(5);
        QCOMPARE(screen->groupKey(), QString("b"));
        // A single group stays, and the ranking still turns a page.
        serve({page({group("only")})});
        // The group chosen so far, "b", is not in this answer, so the display must go over to the
        // only group there is and stay on it.
        screen->refresh();
        settle();
        seconds(5);
        QCOMPARE(screen->textOf("swl_group"), QString("ONLY"));
        seconds(5);
        QCOMPARE(screen->groupKey(), QString("only"));
    }

    void aPressHoldsThirtySecondsThenAFullInterval()
    {
        // With the text "{seconds} s" supplied for "resume_in", the status shows the seconds left
        // and the countdown can be read exactly.
        serve({page({group("all"), group("a"), group("b"), group("c")},
                    {{"rotate_ms", 20000}, {"copy", QJsonObject{{"resume_in", "{seconds} s"}}}})});
        ServiceWorkloadScreen *screen = open();
        settle();
        QCOMPARE(screen->textOf("swl_status"), QString("auto"));
        // The press lands in the corner of the view, away from the tabs and buttons the test
        // names, and is enough to hold the rotation.
        QTest::mouseClick(screen->view()->viewport(), Qt::LeftButton, {}, QPoint(3, 3));
        QVERIFY(screen->paused());
        seconds(1);
        QCOMPARE(screen->textOf("swl_status"), QString("29 s"));
        // Taken with 29 s left and compared with the bar at 1 s left, which must be shorter.
        const double early = meter("swl_bar")->firstShare();
        seconds(28);
        QCOMPARE(screen->textOf("swl_status"), QString("1 s"));
        QVERIFY(meter("swl_bar")->firstShare() < early);
        QCOMPARE(screen->groupKey(), QString("all"));
        // The thirtieth second ends the hold. The group does not change at that moment: the bar is
        // full again and a whole interval of 20 s begins, so "a" comes 50 s after the press.
        seconds(1);
        QVERIFY(!screen->paused());
        QCOMPARE(screen->textOf("swl_status"), QString("auto"));
        QCOMPARE(meter("swl_bar")->firstShare(), 1.0);
        seconds(19);
        QCOMPARE(screen->groupKey(), QString("all"));
        seconds(1);
        QCOMPARE(screen->groupKey(), QString("a"));
        // A tab shows its group, from the first orders page, and holds.
        tap("swl_dept_2");
        // The tabs are numbered from 0 in the answer's order (all, a, b, c), so tab 2 is "b".
        QCOMPARE(screen->groupKey(), QString("b"));
        QCOMPARE(screen->ordersPage(), 0);
        QVERIFY(screen->paused());
    }

    void thePauseButtonActsOnTheStateItShowed()
    {
        serve({page({group("all")})});
        ServiceWorkloadScreen *screen = open();
        settle();
        QGraphicsObject *pause = screen->item("swl_pause");
        // The button's centre in the view's pixels. It is used for both clicks, as the button is
        // drawn again with another icon in between.
        const QPoint at =
            screen->view()->mapFromScene(pause->mapToScene(pause->boundingRect().center()));
        // A press by itself already holds the display, as the test before this one shows. Were the
        // button to go by the state at the time of its click, it would find the display paused and
        // start it again at once; it must go by the state it showed when pressed.
        QTest::mouseClick(screen->view()->viewport(), Qt::LeftButton, {}, at);
        kDrainEvents();
        screen->flush();
        QVERIFY(screen->paused());
        QCOMPARE(item("swl_pause")->property("icon").toString(), QString("play"));
        pause = screen->item("swl_pause");
        // The same in the other direction: the button now shows "play", so the click ends the hold
        // even though the press on its own would have started one.
        QTest::mouseClick(screen->view()->viewport(), Qt::LeftButton, {}, at);
        kDrainEvents();
        screen->flush();
        QVERIFY(!screen->paused());
    }

    void liveUntilTwoAndAHalfPeriodsWithoutAnswer()
    {
        serve({page({group("all"), group("a")}, {{"refresh_ms", 15000}})});
        ServiceWorkloadScreen *screen = open();
        settle();
        QCOMPARE(screen->textOf("swl_live"), QString("live"));
        // Answers held from now on: no load fails, but the data ages.
        m_env->server->onRaw("GET", m_path, [this](std::shared_ptr<KLocalHttpExchange> e) {
            m_held.append(std::move(e));
        });
        // Steps the clock by hand, since advance() calls settle(), which expects no request to be
        // left open. The limit is 2.5 times the 15 s period, or 37.5 s: at 37 s the display still
        // counts as live and at 38 s it does not.
        for (int i = 0; i < 37; ++i) {
            m_clock->advance(1s);
            kDrainEvents();
            screen->flush();
        }
        QVERIFY(screen->live());
        m_clock->advance(1s);
        kDrainEvents();
        screen->flush();
        QVERIFY(!screen->live());
        QCOMPARE(screen->textOf("swl_live"), QString("offline"));
        QCOMPARE(item<V2Text>("swl_live")->style().color, dashboard_style::kStaleText);
        // A failed reload keeps the data; the next valid answer is live again.
        m_held.first()->respondJson(500, R"({"error":"x"})");
        m_held.clear();
        // The new answers are in place before the failed reply is worked off, so whatever the
        // display asks for next is answered and not held.
        serve({page({group("all"), group("a")}, {{"refresh_ms", 15000}})});
        QVERIFY(kSettle());
        kDrainEvents();
        screen->flush();
        // A failure after a good answer marks the data stale but keeps it on the wall; the group's
        // name is still drawn, with no error pane in its place.
        QVERIFY(screen->stale());
        QVERIFY(screen->item("swl_group"));
        // With data on show the next try comes within the normal 15 s period, not after the minute
        // that follows a failed first load.
        advance(15s);
        QVERIFY(screen->live());
        QCOMPARE(item<V2Text>("swl_live")->style().color, dashboard_style::kLiveText);
    }

    // The rows sit on both sides of each limit. 900 pixels of width make the display wide, a
    // narrow one is compact at any height tried here, and a wide one is compact below 780 pixels
    // of height. The two-row header is for small widths: 599 has it, 800 does not.
    void layoutsFollowTheWindow_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<bool>("compact");
        QTest::addColumn<int>("heroRows");
        QTest::newRow("900 wide") << QSize(900, 800) << true << false << 1;
        QTest::newRow("899 narrow") << QSize(899, 800) << false << true << 1;
        QTest::newRow("779 high") << QSize(1280, 779) << true << true << 1;
        QTest::newRow("780 high") << QSize(1280, 780) << true << false << 1;
        QTest::newRow("599 two rows") << QSize(599, 800) << false << true << 2;
        QTest::newRow("800 one row") << QSize(800, 800) << false << true << 1;
    }
    void layoutsFollowTheWindow()
    {
        QFETCH(QSize, size);
        QFETCH(bool, wide);
        QFETCH(bool, compact);
        QFETCH(int, heroRows);
        // The environment's window gets the size too, so that window and display agree.
        makeEnv("en", size);
        serve({page({group("all"), group("a")})});
        ServiceWorkloadScreen *screen = open(false, size);
        settle();
        QCOMPARE(screen->wide(), wide);
        QCOMPARE(screen->compact(), compact);
        QCOMPARE(item("swl_hero")->property("rows").toInt(), heroRows);
        QCOMPARE(bool(screen->item("swl_sidebar")), wide);
    }

    void tabsAndTheirAccents()
    {
        // 300 pixels give two columns of (300 - 7) / 2 = 146.5, with 7 between them; 140 pixels
        // leave room for one column at full width.
        QCOMPARE(workload::tabGrid(300), std::make_pair(2, 146.5));
        QCOMPARE(workload::tabGrid(140), std::make_pair(1, 140.0));
        // With pairing on, the first tab has a line of its own and the others go two to a line. An
        // even count therefore leaves the last one alone: 4 tabs give {0}, {1, 2}, {3}.
        QCOMPARE(workload::sidebarLines(true, 5), (QList<QList<int>>{{0}, {1, 2}, {3, 4}}));
        QCOMPARE(workload::sidebarLines(true, 4), (QList<QList<int>>{{0}, {1, 2}, {3}}));
        QCOMPARE(workload::sidebarLines(false, 3), (QList<QList<int>>{{0}, {1}, {2}}));
        for (bool production : {true, false}) {
            QJsonArray list;
            for (int i = 0; i < 8; ++i)
                list.append(group(QByteArray::number(i).prepend('g').constData()));
            m_path = production ? kProduction : kService;
            serve({page(list)});
            ServiceWorkloadScreen *screen = open(production, QSize(1280, 1000));
            settle();
            // The production colours repeat after six tabs and the service colours after seven.
            // The tab just before must differ from the first, or a shorter cycle would pass as
            // well.
            const int again = production ? 6 : 7; // the position that takes the first colour again
            const QColor first = production ? QColor(0x22, 0x78, 0x5E) : QColor(0x1E, 0x74, 0xD8);
            QCOMPARE(item(QStringLiteral("swl_dept_accent_%1").arg(again))->fill, first);
            QVERIFY(item(QStringLiteral("swl_dept_accent_%1").arg(again - 1))->fill != first);
            // Eight tabs take 1 + 4 = 5 lines in production, where seven tabs go in pairs, and 8
            // lines in the service display, which puts one on each.
            QCOMPARE(item<QGraphicsObject>("swl_sidebar")->property("lines").toInt(),
                     production ? 5 : 8);
            delete screen;
        }
    }

    void sharedFormats()
    {
        // The nine hours are added to the value itself, which stays marked as UTC: 03:00 becomes
        // 12:00. dateLine() is given a time that is already shifted.
        const QDateTime japan =
            QDateTime(QDate(2026, 1, 5), QTime(3, 0), Qt::UTC).addSecs(9 * 3600);
        QCOMPARE(japan.toString("HH:mm:ss"), QString("12:00:00"));
        QCOMPARE(workload::dateLine(japan, "pt"), QString("segunda-feira, 5 de jan. · JST"));
        QCOMPARE(workload::dateLine(japan, "en"), QString("Monday, Jan 5 · JST"));
        QCOMPARE(workload::dateLine(japan, "tl"), QString("Lunes, Ene 5 · JST"));
        QCOMPARE(workload::dateLine(japan, "jp"), QString("1月5日月曜日 · JST"));
        // Minutes become hours with one decimal at most: 125 / 60 = 2.08 shows as 2.1 and 74040 /
        // 60 as 1,234. The dash needs three things together: it is allowed, the value is 0 and
        // something is missing. So 30 minutes with one missing still show as 0.5 h.
        const struct {
            double minutes;
            const char *lang;
            bool dash;
            qint64 missing;
            const char *text;
        } hours[] = {{90, "en", false, 0, "1.5 h"},     {90, "pt", false, 0, "1,5 h"},
                     {125, "en", false, 0, "2.1 h"},    {0, "en", false, 0, "0 h"},
                     {0, "en", true, 1, "—"},           {0, "en", true, 0, "0 h"},
                     {30, "en", true, 1, "0.5 h"},      {74040, "en", false, 0, "1,234 h"},
                     {74040, "pt", false, 0, "1.234 h"}};
        for (const auto &h : hours)
            QCOMPARE(workload::hours(h.minutes, h.lang, h.dash, h.missing).text(),
                     QString::fromUtf8(h.text));
        const QHash<QString, QStringList> periods =
            pageOf(QJsonObject{
                       {"periods", QJsonObject{{"week", QJsonArray{"2025-01-06", "2025-01-12"}},
                                               {"today", QJsonArray{"2025-01-09", "2025-01-09"}},
                                               {"one", QJsonArray{"2025-01-09"}}}}})
                .periods;
        // A period is a pair of days written in the language's order, and a pair with the same day
        // twice shows one date. A list with a single day is not a pair and gives no text, like a
        // period that is absent.
        QCOMPARE(workload::range(periods, "week", "en"), QString("01/06 – 01/12"));
        QCOMPARE(workload::range(periods, "week", "pt"), QString("06/01 – 12/01"));
        QCOMPARE(workload::range(periods, "today", "en"), QString("01/09"));
        QCOMPARE(workload::range(periods, "one", "en"), QString());
        QCOMPARE(workload::range(periods, "absent", "en"), QString());
        // Parts that are out of range roll over: month 13 of 2025 is January 2026, and day 0 of
        // March is the last of February. A part that is absent, is not a number or is too large
        // for one counts as 1.
        const struct {
            const char *text;
            QDate date;
        } dates[] = {{"2025-13-01", QDate(2026, 1, 1)},  {"", QDate(1, 1, 1)},
                     {"2025-03-00", QDate(2025, 2, 28)}, {"2025-x-05", QDate(2025, 1, 5)},
                     {"2025-02", QDate(2025, 2, 1)},     {"99999999999-01-01", QDate(1, 1, 1)}};
        for (const auto &d : dates)
            QCOMPARE(workload::ymd(QString::fromLatin1(d.text)), d.date);
        // Stands in for the translation and puts the key in angle brackets, so a name that was
        // looked up can be told from one taken from the label.
        const auto t = [](QString key) { return QStringLiteral("<%1>").arg(key); };
        // "none" is translated by its key even though the answer sends a label for it; an ordinary
        // group such as "cut" shows its label.
        QCOMPARE(workload::name(groupOf(group("none", {{"label", "Other"}})), t),
                 QString("<none>"));
        QCOMPARE(workload::name(groupOf(group("all")), t), QString("<all>"));
        QCOMPARE(workload::name(groupOf(group("cut", {{"label", "Corte"}})), t), QString("Corte"));
        // A number sent as text is read as a number, and text that is not one counts as 0.
        QCOMPARE(kjson::real(obj(QJsonObject{{"v", "90"}}), "v"), 90.0);
        QCOMPARE(kjson::real(obj(QJsonObject{{"v", "x"}}), "v"), 0.0);
    }

    void periodCardsAndTheirTap()
    {
        // Only the month has figures. The week is left out on purpose, to show that a period
        // without metrics draws as zeros and has no "missing" line.
        const QJsonObject metrics{{"month", QJsonObject{{"total_minutes", 0},
                                                        {"worked_minutes", 0},
                                                        {"minutes", 0},
                                                        {"count", 3},
                                                        {"missing", 2}}}};
        serve({page({group("all", {{"metrics", metrics}}), group("a")})});
        ServiceWorkloadScreen *screen = open(false, QSize(1280, 900));
        settle();
        QCOMPARE(screen->textOf("swl_period_total_week"), QString("0 h"));
        QCOMPARE(screen->textOf("swl_period_worked_week"), QString("0 h"));
        QCOMPARE(screen->textOf("swl_period_remaining_week"), QString("0 h"));
        // The answer brings no texts of its own, so they show as their keys, here "pending_items".
        QCOMPARE(screen->textOf("swl_period_count_week"), QString("0 pending_items"));
        QVERIFY(!screen->item("swl_period_missing_week"));
        // A total of 0 with two orders missing is unknown rather than zero, hence the dash. The
        // worked time is shown as "0 h" all the same.
        QCOMPARE(screen->textOf("swl_period_total_month"), QString("—"));
        QCOMPARE(screen->textOf("swl_period_worked_month"), QString("0 h"));
        QCOMPARE(screen->textOf("swl_period_missing_month"), QString("2 missing"));
        QVERIFY(item("swl_period_week")->property("selected").toBool());
        // Choosing a period also takes the ranking back to its first page and holds the rotation.
        tap("swl_period_month");
        QCOMPARE(screen->period(), QString("month"));
        QCOMPARE(screen->comparePage(), 0);
        QVERIFY(screen->paused());
        QVERIFY(item("swl_period_month")->property("selected").toBool());
    }

    void theSameAnswerKeepsTheDrawing()
    {
        const QByteArray first = page({group("all"), group("a")}, {{"rotate_ms", 60000}});
        const QByteArray other = page({group("all"), group("b")}, {{"rotate_ms", 60000}});
        // One answer for the opening and one for each of the two refreshes, in that order.
        serve({first, first, other});
        ServiceWorkloadScreen *screen = open(false, QSize(1280, 900));
        settle();
        // The guarded pointer turns null when the item is deleted, so it tells whether the drawing
        // kept the item or made a new one under the same name.
        const QPointer<QGraphicsObject> card = screen->item("swl_period_week");
        QVERIFY(card);
        // The same answer again: every item stays.
        screen->refresh();
        settle();
        QCOMPARE(screen->item("swl_period_week"), card.data());
        QVERIFY(!screen->textOf("swl_clock").isEmpty());
        // Another answer draws what changed again: the card that draws the same stays, the tab
        // of the other group is new. Another period draws the week card again (no longer
        // selected).
        const QPointer<QGraphicsObject> tab = screen->item("swl_dept_name_1");
        QVERIFY(tab);
        screen->refresh();
        settle();
        QVERIFY(!tab);
        QCOMPARE(screen->textOf("swl_dept_name_1"), QString("B"));
        QCOMPARE(screen->item("swl_period_week"), card.data());
        tap("swl_period_month");
        QVERIFY(!card);
        QVERIFY(item("swl_period_month")->property("selected").toBool());
    }

    /// Another answer draws the display again, and the frame painted after it is the whole
    /// display with the new answer's texts (nothing of the last drawing left on the wall).
    // Another answer shows what a display opened on it shows, and the clock's next second
    // repaints a small part of the display, not all of it.
    void anotherAnswerShowsWhatAFreshDisplayShows()
    {
        // The two answers differ in one label only, so a picture that still holds part of the old
        // drawing would differ from a fresh one there.
        const QByteArray first =
            page({group("a", {{"label", "First"}}), group("b")}, {{"rotate_ms", 60000}});
        const QByteArray other =
            page({group("a", {{"label", "Second"}}), group("b")}, {{"rotate_ms", 60000}});
        serve({first, other});
        // The header clock reads the machine's time, so a second may turn between the two
        // pictures: they are compared without the clock's box.
        const auto withoutClock = [](ServiceWorkloadScreen *s) {
            QImage image = s->view()->viewport()->grab().toImage();
            const QGraphicsObject *clock = s->item(QStringLiteral("swl_clock"));
            if (clock) {
                // Blacks out the clock's box with two pixels to spare on each side. The painter
                // ends with this block, before the image is returned.
                QPainter p(&image);
                p.fillRect(s->view()
                               ->mapFromScene(clock->sceneBoundingRect())
                               .boundingRect()
                               .adjusted(-2, -2, 2, 2),
                           Qt::black);
            }
            return image;
        };
        ServiceWorkloadScreen *screen = open();
        settle();
        QCOMPARE(screen->textOf("swl_group"), QString("First"));
        QWidget *viewport = screen->view()->viewport();
        // Collects what the viewport paints from here on, which must cover the refresh below.
        KPaintedRegion painted(viewport);
        screen->refresh();
        settle();
        QCOMPARE(screen->textOf("swl_group"), QString("Second"));
        QVERIFY(!painted.region.isEmpty());
        const QImage shown = withoutClock(screen);
        // Emptied after the picture was taken, because taking a picture paints the whole view and
        // would be counted with the clock's second.
        painted.region = QRegion();
        advance(1s);
        settle();
        qint64 area = 0;
        // The rectangles of a QRegion do not overlap, so their areas add up to the painted area.
        // It must stay under a quarter of the view.
        for (const QRect &rect : painted.region)
            area += qint64(rect.width()) * rect.height();
        QVERIFY2(area * 4 < qint64(viewport->width()) * viewport->height(),
                 qPrintable(QString::number(area)));
        viewport->removeEventFilter(&painted);
        serve({other});
        // The first display is still alive and its picture is already stored in "shown"; m_screen
        // and settle() now follow the fresh one.
        ServiceWorkloadScreen *fresh = open();
        settle();
        QCOMPARE(fresh->textOf("swl_group"), QString("Second"));
        QVERIFY(fresh->item(QStringLiteral("swl_clock")));
        QCOMPARE(withoutClock(fresh), shown);
        delete fresh;
    }

    void aNewAnswerPaintsAsAFreshDisplay_data()
    {
        QTest::addColumn<bool>("production");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QByteArray>("first");
        QTest::addColumn<QByteArray>("second");
        QTest::addColumn<QString>("lang");
        // Whether the week card's range (its text the same in both answers, but not in both
        // languages) keeps its item.
        QTest::addColumn<bool>("rangeStays");
        // Long periods keep the rotation and the timed reload out of the way, so the second
        // request is the one the test causes itself.
        const QJsonObject top{{"rotate_ms", 600000}, {"refresh_ms", 600000}};
        // Builds an answer from the orders of "all" and, if given, more groups after "a". The rest
        // is the same in every row, so two answers differ only in what the row is about.
        const auto answer = [&top](QJsonArray all, QJsonArray more = {}) {
            QJsonArray groups{
                group("all", {{"orders", all},
                              {"metrics", QJsonObject{{"week", QJsonObject{{"total_minutes", 600},
                                                                           {"worked_minutes", 240},
                                                                           {"minutes", 360},
                                                                           {"count", 4}}}}}}),
                group("a", {{"orders", orders(3, 100)}})};
            for (const QJsonValue &g : more)
                groups.append(g);
            // The week's range reads day/month in Portuguese, month/day in English.
            return page(
                groups, top,
                {{"now_ms", 1736384400000.0},
                 {"periods", QJsonObject{{"week", QJsonArray{"2025-01-06", "2025-01-12"}}}}});
        };
        // Members of a JSON array come out as copies, so the changed order has to be put back. Its
        // 120 minutes stay the same and only the split moves, from 60 / 60 to 90 / 30.
        QJsonArray changed = orders(12);
        QJsonObject order = changed[1].toObject();
        order["worked_minutes"] = 90;
        order["remaining_minutes"] = 30;
        changed[1] = order;
        const QByteArray base = answer(orders(12));
        const QSize wide(1920, 1080);
        const QSize narrow(420, 860);
        QTest::newRow("the same answer") << true << wide << base << base << QString() << true;
        QTest::newRow("one order changed")
            << true << wide << base << answer(changed) << QString() << true;
        QTest::newRow("an order added")
            << true << wide << base << answer(orders(13)) << QString() << true;
        QTest::newRow("an order removed")
            << true << wide << base << answer(orders(11)) << QString() << true;
        QTest::newRow("a group added")
            << true << wide << base << answer(orders(12), {group("b")}) << QString() << true;
        // The same body twice: only the language differs. The range goes from 01/06 to 06/01, so
        // its item has to be drawn anew, which is why rangeStays is false in this row alone.
        QTest::newRow("another language") << true << wide << base << base << "pt" << false;
        QTest::newRow("narrow, one order changed")
            << true << narrow << base << answer(changed) << QString() << true;
        QTest::newRow("service, a group added")
            << false << QSize(1440, 900) << base << answer(orders(12), {group("b")}) << QString()
            << true;
    }

    /// A display that takes a new answer in (keeping what draws the same) shows what a display
    /// opened on that answer shows, pixel for pixel, and every pixel that changed on the wall was
    /// repainted.
    void aNewAnswerPaintsAsAFreshDisplay()
    {
        QFETCH(bool, production);
        QFETCH(QSize, size);
        QFETCH(QByteArray, first);
        QFETCH(QByteArray, second);
        QFETCH(QString, lang);
        QFETCH(bool, rangeStays);
        // The header clock shows the same second in every picture.
        KWallClock::standAt(1736384400000);
        // A failed check returns from the function at once, so the guard hands the wall clock back
        // on each way out; otherwise later tests would run with it standing still.
        const auto walk = qScopeGuard([] { KWallClock::standAt(0); });
        m_path = production ? kProduction : kService;
        // Comes before serve(), because the answers are set on the server of the current
        // environment.
        makeEnv("en", size);
        serve({first, second});
        ServiceWorkloadScreen *screen = open(production, size);
        settle();
        QVERIFY(screen->hasAnswer());
        const QPointer<QGraphicsObject> range = screen->item("swl_period_range_week");
        QVERIFY(range);
        QWidget *viewport = screen->view()->viewport();
        // Taken before the painted region is recorded, as taking the picture paints the whole
        // view.
        const QImage before = viewport->grab().toImage();
        KPaintedRegion painted(viewport);
        // The two ways to get the second answer: a refresh, or a change of language, which loads
        // again by itself. Either must send exactly one more request.
        if (lang.isEmpty())
            screen->refresh();
        else
            screen->setScreenLang(lang);
        settle();
        QCOMPARE(gets(), 2);
        // What the view repainted (a picture taken of it paints it whole).
        const QRegion repainted = painted.region;
        // Recording stops before the next picture, which would otherwise paint the whole view and
        // make the check below pass for each pixel.
        viewport->removeEventFilter(&painted);
        const QImage after = viewport->grab().toImage();
        // What the wall shows changes only where the view repainted.
        QCOMPARE(after.size(), before.size());
        for (int y = 0; y < after.height(); ++y) {
            for (int x = 0; x < after.width(); ++x) {
                // A pixel that differs but lies outside the repainted region means that the
                // drawing changed without telling the view. The wall would go on showing the old
                // pixel, although a picture taken of the view looks right.
                if (after.pixel(x, y) != before.pixel(x, y) && !repainted.contains({x, y}))
                    QFAIL(qPrintable(QStringLiteral("(%1, %2) changed unpainted").arg(x).arg(y)));
            }
        }
        QCOMPARE(bool(range), rangeStays);
        // The language was changed on the one display only. A fresh display starts in the
        // session's language, so that has to follow before the two can be compared.
        if (!lang.isEmpty())
            kAwait(KSession::instance().setLang(lang));
        serve({second});
        ServiceWorkloadScreen *fresh = open(production, size);
        settle();
        QCOMPARE(fresh->screenLang(), screen->screenLang());
        // The rotation bar counts down from each display's own start: left out of both.
        const auto withoutBar = [](ServiceWorkloadScreen *s, QImage image) {
            if (const QGraphicsObject *bar = s->item(QStringLiteral("swl_bar"))) {
                QPainter p(&image);
                p.fillRect(s->view()
                               ->mapFromScene(bar->sceneBoundingRect())
                               .boundingRect()
                               .adjusted(-2, -2, 2, 2),
                           Qt::black);
            }
            return image;
        };
        // The older display's picture is the one taken right after its change, but the place of
        // its bar is asked for now, so that display must still be alive here.
        QCOMPARE(withoutBar(fresh, fresh->view()->viewport()->grab().toImage()),
                 withoutBar(screen, after));
        delete fresh;
    }

    // The share is (count - missing) / count: 3 with 1 missing gives 66.7%. With 2 and 3 missing
    // the text says -50%, while the bar stops at 0. With nothing to count there is a dash and a
    // full bar.
    void qualityPanel_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("missing");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<double>("bar");
        QTest::newRow("none") << 0 << 0 << "en"
                              << "—" << 1.0;
        QTest::newRow("two thirds") << 3 << 1 << "en"
                                    << "66.7%" << 2.0 / 3;
        QTest::newRow("two thirds pt") << 3 << 1 << "pt"
                                       << "66,7%" << 2.0 / 3;
        QTest::newRow("all") << 4 << 0 << "en"
                             << "100%" << 1.0;
        QTest::newRow("negative") << 2 << 3 << "en"
                                  << "-50%" << 0.0;
    }
    void qualityPanel()
    {
        QFETCH(int, count);
        QFETCH(int, missing);
        QFETCH(QString, lang);
        QFETCH(QString, shown);
        QFETCH(double, bar);
        const QJsonObject g{
            {"key", "all"},
            {"metrics",
             QJsonObject{{"backlog", QJsonObject{{"count", count}, {"missing", missing}}}}},
            {"sources", QJsonObject{{"orders", 12}, {"tasks", 30}}}};
        for (bool production : {false, true}) {
            m_path = production ? kProduction : kService;
            serve({page({g})});
            ServiceWorkloadScreen *screen = open(production);
            settle();
            // The language is switched on the display itself, and only if needed: an earlier pass
            // may already have left it as wanted.
            if (lang != screen->screenLang()) {
                tap(QStringLiteral("swl_lang_") + lang);
                settle();
            }
            QCOMPARE(screen->textOf("swl_coverage"), shown);
            // Compared with a tolerance, since two thirds has no exact value as a double.
            QVERIFY(qAbs(meter("swl_coverage_bar")->firstShare() - bar) < 1e-9);
            // The service display names orders and tasks as its sources, the production display
            // only the orders, though the answer is the same.
            QCOMPARE(screen->textOf("swl_sources"),
                     production ? QString("12 orders") : QString("12 orders · 30 tasks"));
            delete screen;
        }
    }

    void narrowQualityBoxesGoTwoALine()
    {
        makeEnv("en", QSize(600, 900));
        serve({page({group("all")})});
        ServiceWorkloadScreen *screen = open(false, QSize(600, 900));
        settle();
        const qreal w = item("swl_quality_coverage")->size().width();
        // At 600 pixels a box is (600 - 29) / 2 = 285.5 wide. The overdue box then sits beside the
        // coverage box, and the one for orders without a date goes to the line below.
        QCOMPARE(w, (600 - 29) / 2.0);
        QCOMPARE(item("swl_quality_overdue")->y(), item("swl_quality_coverage")->y());
        QVERIFY(item("swl_quality_no_due")->y() > item("swl_quality_coverage")->y());
    }

    void ordersListPagesAndOpens()
    {
        m_path = kProduction;
        // Three orders that differ in what counts as missing: only the JSON value true does, not 1
        // and not the text "true". Against today, 2025-01-09, the first is due today, the second
        // is a day late and the third has no date.
        QJsonArray list = {
            QJsonObject{{"id", 42},
                        {"code", "OP-42"},
                        {"due", "2025-01-09"},
                        {"missing", true},
                        {"planned_minutes", 0},
                        {"worked_minutes", 30},
                        {"remaining_minutes", 0}},
            QJsonObject{{"id", 0},
                        {"code", "OP-0"},
                        {"due", "2025-01-08"},
                        {"missing", 1},
                        {"planned_minutes", 0}},
            QJsonObject{{"id", 7}, {"code", "OP-7"}, {"due", ""}, {"missing", "true"}}};
        serve({page({group("all", {{"orders", list}}), group("empty")})});
        ServiceWorkloadScreen *screen = open(true, QSize(1280, 900));
        settle();
        QCOMPARE(screen->textOf("swl_order_code_0"), QString("OP-42 !"));
        // With the order marked as missing, planned and remaining show a dash for 0, while the
        // worked 30 minutes stay 0.5 h. The next order also has 0 planned but no mark, and so
        // shows "0 h".
        QCOMPARE(screen->textOf("swl_order_planned_0"), QString("—"));
        QCOMPARE(screen->textOf("swl_order_worked_0"), QString("0.5 h"));
        QCOMPARE(screen->textOf("swl_order_remaining_0"), QString("—"));
        QCOMPARE(screen->textOf("swl_order_code_1"), QString("OP-0")); // 1 is no flag
        QCOMPARE(screen->textOf("swl_order_planned_1"), QString("0 h"));
        QCOMPARE(screen->textOf("swl_order_code_2"), QString("OP-7"));
        QCOMPARE(item<V2Text>("swl_order_due_0")->style().color, dashboard_style::kWlGrey);
        QCOMPARE(item<V2Text>("swl_order_due_1")->style().color, dashboard_style::kWlLate);
        QCOMPARE(screen->textOf("swl_order_due_2"), QString("—"));
        // The row's box is named by the order's id, while its texts are named by their place in
        // the list: "swl_order_0" is the second row, whose id is 0 and which opens nothing.
        QVERIFY(!item("swl_order_0")->tappable());
        // Records the screens that are opened from here on, so the tap can be checked by the class
        // and the ticket number it asks for.
        m_env->recordScreens();
        tap("swl_order_42");
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.constFirst().className, QString("DadiTicketScreen"));
        QCOMPARE(kjson::integer(m_env->made.constFirst().values, "ticketId"), 42);
        QVERIFY(screen->paused());
        // A group without orders.
        tap("swl_dept_1");
        QCOMPARE(screen->textOf("swl_orders_empty"), QString("order_empty"));
        QVERIFY(!screen->item("swl_orders_next"));
        QCOMPARE(screen->textOf("swl_orders_page"), QString());
    }

    void ordersTurnEveryFiveSecondsAndWrap()
    {
        // The number of rows follows the height, but there is at least one row, even at a height
        // of 20.
        QCOMPARE(workload::orderRowsFor(100), 3);
        QCOMPARE(workload::orderRowsFor(20), 1);
        QCOMPARE(workload::orderRowsFor(1000), 30);
        // In production the interval grows until each orders page had its 5 s: 40 orders at 8 a
        // page are 5 pages, so 25 s. Twenty orders need 3 pages, which fit into the 15 s asked
        // for. The service display keeps its interval whatever the orders.
        QCOMPARE(workload::rotationMs(true, 15000, 20, 8), 15000LL);
        QCOMPARE(workload::rotationMs(true, 15000, 40, 8), 25000LL);
        QCOMPARE(workload::rotationMs(true, 15000, 0, 8), 15000LL);
        QCOMPARE(workload::rotationMs(false, 15000, 40, 8), 15000LL);
        m_path = kProduction;
        // This first answer only serves to find out how many rows the layout holds; the list for
        // the test is sized from that.
        serve({page({group("all")})});
        ServiceWorkloadScreen *screen = open(true, QSize(1280, 900));
        settle();
        const int rows = screen->ordersRows();
        QVERIFY(rows >= 1);
        // Two full pages and one order more make exactly three pages, whatever the number of rows.
        serve({page({group("all", {{"orders", orders(2 * rows + 1)}}), group("b")},
                    {{"rotate_ms", 15000}})});
        screen->refresh();
        settle();
        QCOMPARE(screen->textOf("swl_orders_page"), QString("1 / 3"));
        // Going back from the first page leads to the last, and going on from the last to the
        // first.
        tap("swl_orders_prev");
        QCOMPARE(screen->textOf("swl_orders_page"), QString("3 / 3"));
        tap("swl_orders_next");
        QCOMPARE(screen->textOf("swl_orders_page"), QString("1 / 3"));
        QVERIFY(screen->paused());
        // Unattended: a page every 5 s, the next group at 15 s on its first page.
        seconds(30);
        QVERIFY(!screen->paused());
        QCOMPARE(screen->groupKey(), QString("all"));
        // Three pages of 5 s fill the 15 s interval exactly, so the pages at 5 s and 10 s are
        // followed by the next group at 15 s, which begins on its own first page.
        const qint64 start = screen->ordersPage();
        seconds(5);
        QCOMPARE(screen->ordersPage(), start + 1);
        seconds(5);
        QCOMPARE(screen->ordersPage(), start + 2);
        seconds(5);
        QCOMPARE(screen->groupKey(), QString("b"));
        QCOMPARE(screen->ordersPage(), 0);
    }

    void rankingOrdersScalesAndPages()
    {
        const auto g = [](const char *key, double total, double worked, double remaining, int count,
                          int missing = 0) {
            return groupOf(group(
                key, {{"metrics", QJsonObject{{"week", QJsonObject{{"total_minutes", total},
                                                                   {"worked_minutes", worked},
                                                                   {"minutes", remaining},
                                                                   {"count", count},
                                                                   {"missing", missing}}}}}}));
        };
        // "all" sums up the others and is not ranked, so an answer with nothing else gives an
        // empty ranking.
        QVERIFY(workload::ranking({groupOf(group("all"))}, "week").isEmpty());
        const QList<WorkloadGroup> ranked =
            workload::ranking({groupOf(group("all")), g("c", 0, 0, 0, 1), g("a", 600, 0, 600, 1),
                               g("b", 300, 0, 300, 1), g("d", 300, 0, 300, 5)},
                              "week");
        QStringList keys;
        for (const WorkloadGroup &r : ranked)
            keys << r.key;
        // The longest total comes first. "b" and "d" both have 300 minutes, and "d" goes ahead
        // with 5 orders against 1, although it comes later in the list.
        QCOMPARE(keys, QStringList({"a", "d", "b", "c"}));
        QCOMPARE(workload::rankingScale(ranked, "week"), 600.0);
        QCOMPARE(workload::barShares(0, 600, 600), std::make_pair(0.0, 1.0));
        QCOMPARE(workload::barShares(0, 300, 600), std::make_pair(0.0, 0.5));
        // Worked time takes its share first, 500 / 600 = 5/6. The remaining 300 would be one half,
        // but only 1/6 of the bar is left, so it is cut to that and the two parts do not exceed
        // the bar.
        QCOMPARE(workload::barShares(500, 300, 600).first, 5.0 / 6);
        QVERIFY(qAbs(workload::barShares(500, 300, 600).second - 1.0 / 6) < 1e-12);
        // With no minutes at all the scale is 1 rather than 0, so the shares can still be divided
        // by it.
        QCOMPARE(workload::rankingScale({g("z", 0, 0, 0, 0)}, "week"), 1.0);
        QCOMPARE(workload::barShares(5, 0, 1), std::make_pair(1.0, 0.0));
        // A width of 1700 pixels gives one row less at the same height. More height does not go
        // past seven rows, and the least is one.
        QCOMPARE(workload::compareRowsFor(440, 1700), 6);
        QCOMPARE(workload::compareRowsFor(440, 1699), 7);
        QCOMPARE(workload::compareRowsFor(1000, 1280), 7);
        QCOMPARE(workload::compareRowsFor(40, 1280), 1);
        QCOMPARE(workload::pageIndex(5, 2), 1);
        // Wraps in both directions: -1 of 3 pages is the last page, 2, where the plain % operator
        // would give -1.
        QCOMPARE(workload::pageIndex(-1, 3), 2);
        // On the display: the partial line, the dash, the tap.
        serve({page({group("all"),
                     group("a", {{"metrics", QJsonObject{{"week", QJsonObject{{"total_minutes", 0},
                                                                              {"count", 4},
                                                                              {"missing", 3}}}}}}),
                     group("b")})});
        ServiceWorkloadScreen *screen = open();
        settle();
        // Three of the four orders are missing their times, which adds the "partial" part and
        // turns the zero total and remaining time into dashes; the worked time stays "0 h".
        QCOMPARE(screen->textOf("swl_compare_count_a"), QString("4 pending_items · 3 partial"));
        QCOMPARE(screen->textOf("swl_compare_total_a"), QString("—"));
        QCOMPARE(screen->textOf("swl_compare_remaining_a"), QString("—"));
        QCOMPARE(screen->textOf("swl_compare_worked_a"), QString("0 h"));
        QVERIFY(!screen->item("swl_compare_all"));
        tap("swl_compare_b");
        QCOMPARE(screen->groupKey(), QString("b"));
        QVERIFY(item("swl_compare_b")->property("selected").toBool());
        QVERIFY(screen->paused());
        // Only "all": no rows, buttons or page text.
        serve({page({group("all")})});
        // A refresh and not a new display: rows and buttons that were drawn before must be gone
        // with the new answer.
        screen->refresh();
        settle();
        QVERIFY(!screen->item("swl_compare_next"));
        QCOMPARE(screen->textOf("swl_compare_page"), QString());
    }

    void theFortnightChart()
    {
        // The chart starts at the first day of the week's period, so it runs from Monday the 6th
        // for fourteen days to Sunday the 19th.
        const WorkloadPage payload = pageOf(QJsonObject{
            {"today", "2025-01-09"},
            {"periods", QJsonObject{{"week", QJsonArray{"2025-01-06", "2025-01-12"}}}}});
        // The values cover text that is a number, text that is not, and a negative. The 30th lies
        // outside the fourteen days, and its 999 minutes must not reach the scale.
        const WorkloadGroup g = groupOf(
            QJsonObject{{"days", QJsonObject{{"2025-01-07", 30},
                                             {"2025-01-08", "90"},
                                             {"2025-01-09", "x"},
                                             {"2025-01-10", -40},
                                             {"2025-01-30", 999}}},
                        {"days_worked", QJsonObject{{"2025-01-07", 60}, {"2025-01-08", 90}}}});
        const QList<workload::Day> days = workload::fortnight(payload, g);
        QCOMPARE(days.size(), 14);
        QCOMPARE(days.constFirst().date, QString("2025-01-06"));
        QCOMPARE(days.constLast().date, QString("2025-01-19"));
        QCOMPARE(days[1].remaining, 30.0);
        QCOMPARE(days[1].worked, 60.0);
        QCOMPARE(days[2].remaining, 90.0);
        QCOMPARE(days[3].remaining, 0.0);
        QCOMPARE(days[4].remaining, 0.0); // negative minutes count 0
        // The scale is the tallest day, remaining and worked together: 90 + 90 on the 8th, against
        // 30 + 60 on the 7th. A chart without minutes still gets a scale of 60, so it is not
        // divided by 0.
        QCOMPARE(workload::chartScale(days), 180.0);
        QCOMPARE(workload::chartScale(workload::fortnight(payload, {})), 60.0);
        // Without a period for the week the chart starts at the answer's "today" instead.
        const QList<workload::Day> fromToday =
            workload::fortnight(pageOf(QJsonObject{{"today", "2025-01-09"}}), {});
        QCOMPARE(fromToday.constFirst().date, QString("2025-01-09"));
        QCOMPARE(workload::weekdays("pt").constFirst(), QString("seg."));
        // A language that is not known gets the Japanese day names.
        QCOMPARE(workload::weekdays("xx").constFirst(), QString("月"));
        // On the display.
        serve({page(
            {QJsonObject{{"key", "all"},
                         {"days", QJsonObject{{"2025-01-07", 30}, {"2025-01-08", 120}}},
                         {"days_worked", QJsonObject{{"2025-01-07", 60}, {"2025-01-08", 60}}}}},
            {}, {{"periods", QJsonObject{{"week", QJsonArray{"2025-01-06", "2025-01-12"}}}}})});
        ServiceWorkloadScreen *screen = open();
        settle();
        QCOMPARE(screen->textOf("swl_chart_range"), QString("01/06 – 01/19"));
        // The 7th has 30 + 60 = 90 minutes, shown as 1.5 hours without the unit. A day without
        // minutes shows a dash.
        QCOMPARE(screen->textOf("swl_day_total_1"), QString("1.5"));
        QCOMPARE(screen->textOf("swl_day_total_0"), QString("—"));
        QVERIFY(screen->item("swl_today"));
        // The mark for today is a child of its day's column, so the parent's date tells which day
        // is marked.
        QCOMPARE(screen->item("swl_today")
                     ->parentItem()
                     ->toGraphicsObject()
                     ->property("date")
                     .toString(),
                 QString("2025-01-09"));
        // The chart starts on a Monday, so Saturdays and Sundays are at 5, 6, 12 and 13.
        for (int i = 0; i < 14; ++i)
            QCOMPARE(
                screen->item(QStringLiteral("swl_day_%1").arg(i))->property("weekend").toBool(),
                i == 5 || i == 6 || i == 12 || i == 13);
        // The step from day 6 to day 7 is wider than the one before it, which sets the two weeks
        // apart.
        QVERIFY(screen->item("swl_day_7")->x() - screen->item("swl_day_6")->x() >
                screen->item("swl_day_6")->x() - screen->item("swl_day_5")->x());
        QVERIFY(screen->item("swl_chart_rule"));
    }
};

QTEST_MAIN(TstServiceWorkload)
#include "tst_service_workload.moc"
