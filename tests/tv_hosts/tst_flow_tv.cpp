// The flow display on the wall against the loopback server, on a clock the test moves: the
// route and its overlay key, the query, the countdown and the one-load gate, the language
// marks, the failed first load and the later failures, closing with a load on its way, the
// wide and narrow arrangements, the panels' shares and cuts, and the two kept drawings.
#include "../support/flow_people.h"
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "painted_region.h"

#include "core/detach.h"
#include "core/wall_clock.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "screens/tv_hosts/flow_tv_screen.h"
#include "screens/tv_hosts/wall_items.h"
#include "ui/kit/error_pane.h"
#include "ui/runtime/load_cycle.h"

#include <QAbstractButton>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainterPath>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

#include <cmath>
#include <functional>
#include <limits>

using namespace std::chrono_literals;
using std::chrono::milliseconds;

namespace {

// Each helper that serves, holds or counts requests goes by this one path.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/flow_page.php");

// Record i carries C-i, Row i and Stage i, with i as its display and ten times i as its value, so
// a text on the display tells which record and which field it came from: "50" is the value of
// record 5.
QJsonArray records(int n, const QJsonObject &extra = {})
{
    QJsonArray out;
    for (int i = 0; i < n; ++i) {
        QJsonObject r{{"code", QStringLiteral("C-%1").arg(i)},
                      {"title", QStringLiteral("Row %1").arg(i)},
                      {"label", QStringLiteral("Stage %1").arg(i)},
                      {"display", QString::number(i)},
                      {"value", QString::number(i * 10)},
                      {"tone", "green"}};
        // Applied last, so a key in `extra` replaces the built-in one in every record.
        for (auto it = extra.begin(); it != extra.end(); ++it)
            r.insert(it.key(), it.value());
        out.append(r);
    }
    return out;
}

// Every text is its key in capitals with an exclamation mark. The display capitalises some labels
// itself, so only the mark tells a text from the page ("REPORTS!") from a key used as fallback
// ("REPORTS").
QJsonObject texts()
{
    QJsonObject t;
    for (const char *key : {"flow", "month", "reports", "routes", "person", "updated", "refresh",
                            "seconds", "back", "live", "coverage", "no_data"})
        t.insert(QLatin1String(key), QString::fromLatin1(key).toUpper() + QStringLiteral("!"));
    return t;
}

/// A page of seven key figures, six stages, nine rows and five bars; `extra` and `data` are
/// merged over it.
QJsonObject pageObject(QJsonObject extra = {}, QJsonObject data = {})
{
    QJsonObject d{{"period", "Dec 2026"},     {"kpis", records(7)},       {"pipeline", records(6)},
                  {"table_title", "Reports"}, {"table_rows", records(9)}, {"side_title", "Top"},
                  {"side_rows", records(5)}};
    // `data` is merged inside the data block and `extra` at the top level. A "data" key in `extra`
    // would therefore replace the whole block, not add to it.
    for (auto it = data.begin(); it != data.end(); ++it)
        d.insert(it.key(), it.value());
    QJsonObject p{{"data", d},
                  {"meta", QJsonObject{{"code", "ZVR"}, {"icon", "fa-route"}, {"title", "Flow"}}},
                  {"date", "2026/12/30"},
                  {"updated", "12:00"},
                  {"coverage", 40},
                  {"lanes", QJsonObject{{"urgent", records(12)}, {"doing", records(3)}}}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        p.insert(it.key(), it.value());
    return p;
}

// The same page as the bytes the loopback server sends.
QByteArray page(QJsonObject extra = {}, QJsonObject data = {})
{
    return QJsonDocument(pageObject(std::move(extra), std::move(data)))
        .toJson(QJsonDocument::Compact);
}

/// What the display shows (`shown`, else its view grabbed), its header clock blanked.
QImage withoutClock(const FlowTvScreen &screen, QImage shown = {})
{
    // A null image means that the caller has no frame of its own, so the view is grabbed as it
    // stands.
    if (shown.isNull())
        shown = screen.view()->viewport()->grab().toImage();
    // sceneBox gives scene coordinates while the image is in viewport pixels, so the box is mapped
    // through the view, which also takes a scrolled column into account.
    const QRect clock = screen.view()->mapFromScene(screen.sceneBox("flow-clock")).boundingRect();
    // Two pixels more on each side cover softened edges of the digits. The painter is a temporary
    // and ends with this statement, before the image is handed back.
    QPainter(&shown).fillRect(clock.adjusted(-2, -2, 2, 2), Qt::magenta);
    return shown;
}

// Paints the item without a scene or a view. The white ground lets a test recognise the places the
// item left unpainted.
QImage rendered(flow_tv::KeptPicture &item)
{
    QImage image(item.size().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    item.paint(&p, nullptr, nullptr);
    return image;
}

/// A list of `n` records and the same list with every value and progress moved (the values
/// keep their number of figures).
std::pair<QJsonArray, QJsonArray> movedFigures(int n)
{
    // Row i goes from 100 + i to 300 + i hours, so for 150 rows "249 h" becomes "449 h" in the
    // last one: three figures before and after, which leaves the width of the text nearly alone.
    QJsonArray list = records(n);
    QJsonArray moved = list;
    for (qsizetype i = 0; i < list.size(); ++i) {
        QJsonObject row = list[i].toObject();
        row["value"] = QStringLiteral("%1 h").arg(100 + i);
        row["progress"] = 50;
        list[i] = row;
        row["value"] = QStringLiteral("%1 h").arg(300 + i);
        // Stays within 10 to 99 however long the list is: row 89 gets 99 and row 90 starts again
        // at 10.
        row["progress"] = int(10 + i % 90);
        moved[i] = row;
    }
    return {list, moved};
}

} // namespace

// A test builds its environment with makeEnv(), sets the answer with serve() or hold(), opens the
// screen and then moves time with tick(). Setting the answer has to come before open(), which
// starts the first load. Items are looked up by their names on the screen, and texts and boxes are
// read through the same names.
class TstFlowTv : public QObject {
    Q_OBJECT

private:
    // Declared before the environment, so that it is also destroyed after it when the members go.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // A guarded pointer: it turns null when the screen is deleted, whether by a test or by its
    // parent, and settle() relies on that.
    QPointer<FlowTvScreen> m_screen;
    // Requests the server has taken but not answered, oldest first. A test answers one with
    // takeFirst()->respondJson().
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;

    // May be called several times in one test. The old environment goes before its clock is
    // replaced, so nothing in it outlives the clock it ran on. Clearing the pointer only forgets
    // the screen, it does not delete it.
    void makeEnv(const char *lang, QSize size = QSize(1280, 720))
    {
        m_screen.clear();
        m_env.reset();
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList(), lang);
    }
    // Counts requests as they arrive, so one that is still held is included.
    [[nodiscard]] int gets() const { return int(m_env->server->requestsTo(kPath).size()); }
    // Reads the newest request and needs at least one to have arrived, since the result of lastTo
    // is dereferenced unchecked.
    [[nodiscard]] QString last(const char *name) const
    {
        return m_env->server->lastTo(kPath)->queryValue(QString::fromLatin1(name));
    }
    void serve(const QByteArray &body, int status = 200)
    {
        // The raw handler left by hold() is emptied first, so that the plain answer set next takes
        // over. Requests already held stay in m_held and still need their own answer.
        m_env->server->onRaw("GET", kPath, {});
        // Body and status are captured by value, because the handler answers requests long after
        // this call has returned.
        m_env->server->on("GET", kPath, [body, status](const KLocalHttpRequest &) {
            return KScript::json(status, body);
        });
    }
    // From here on a request is counted and kept open until the test answers it, which lets a test
    // look at the display while a load is running.
    void hold()
    {
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            m_held.append(std::move(exchange));
        });
    }
    FlowTvScreen *open(const QString &panel = QStringLiteral("zvr"))
    {
        m_screen = new FlowTvScreen(panel);
        m_env->place(m_screen);
        // The screen gets the window's full size before events run, since the width decides
        // between the wide and the narrow arrangement.
        m_screen->resize(m_env->window->size());
        kDrainEvents();
        return m_screen;
    }
    // `held` is the number of requests the test keeps open on purpose; without it the wait for
    // rest would include them. A failed QVERIFY here leaves only this helper, and the test itself
    // goes on to its next line.
    void settle(int held = 0)
    {
        QVERIFY(held ? kSettleHolding(held) : kSettle());
        kDrainEvents();
        // Carries out a layout that is still pending, so the items read next belong to the newest
        // page. A test that has deleted the screen comes here with a null pointer.
        if (m_screen)
            m_screen->flush();
    }
    // Moves the clock one second at a time and lets events run after each, so every tick of the
    // display is handled in its own second. The wait for loads comes once, after the last second.
    void tick(int seconds = 1, int held = 0)
    {
        for (int i = 0; i < seconds; ++i) {
            m_clock->advance(1s);
            kDrainEvents();
        }
        settle(held);
    }
    [[nodiscard]] QString footer() const { return m_screen->textOf("flow-status"); }
    // Takes the last word of the status line and strips what follows its digits: "updated 12:00 ·
    // refresh 42seconds" gives "42seconds" and then "42". A last word without digits gives an
    // empty text.
    [[nodiscard]] QString count() const
    {
        const QString line = footer();
        const qsizetype at = line.lastIndexOf(QLatin1Char(' '));
        QString rest = line.mid(at + 1);
        while (!rest.isEmpty() && !rest.back().isDigit())
            rest.chop(1);
        return rest;
    }
    // In scene coordinates, so boxes can be compared with each other whatever the view has
    // scrolled to.
    [[nodiscard]] QRectF box(const QString &name) const { return m_screen->sceneBox(name); }
    /// Opens `panel` at `size` on `body` and lays it out.
    FlowTvScreen *shown(const QString &panel, QSize size, const QByteArray &body)
    {
        // A fresh environment each time, so gets() starts at zero again and pointers to items of
        // an earlier screen must not be used any more.
        makeEnv("en", size);
        serve(body);
        open(panel);
        settle();
        return m_screen;
    }

private Q_SLOTS:
    // Runs after every test function and every data row, also after a failed one. The held
    // exchanges go first, then the screen, then the environment it was placed in and last the
    // clock; deleting a null pointer does nothing.
    void cleanup()
    {
        m_held.clear();
        delete m_screen;
        m_env.reset();
        m_clock.reset();
    }

    // The overlay key is the panel with "_flow_tv" behind it, so an empty panel gives "_flow_tv"
    // alone; time_tasking has a key of its own. The empty panel also shows the accent used when no
    // panel matches.
    void routeOpensTheDisplayUnderItsOverlayKey_data()
    {
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QString>("overlayKey");
        QTest::addColumn<QString>("accent");
        QTest::newRow("zvr") << "zvr"
                             << "zvr_flow_tv"
                             << "#06a7c3";
        QTest::newRow("time tasking") << "time_tasking"
                                      << "time_tasking_tv"
                                      << "#d59a00";
        QTest::newRow("empty") << ""
                               << "_flow_tv"
                               << "#2580ed";
    }
    // Goes through the navigator instead of open(), so the route, the host around the display and
    // the arguments passed on are covered together.
    void routeOpensTheDisplayUnderItsOverlayKey()
    {
        QFETCH(QString, panel);
        QFETCH(QString, overlayKey);
        QFETCH(QString, accent);
        makeEnv("pt");
        serve(page());
        QList<KScreenTestEnv::Made> made;
        // The recorder stands in for the creation of screens: it notes the class and its values
        // and then calls the registered factory itself, so a real widget still comes up.
        KScreenRegistry::setRecorder([&made](const QString &className, const kjson::Object &values,
                                             const KScreenActions &a) {
            made.append({className, values});
            return (*KAreaRegistry::instance().factory(className))(values, a, nullptr);
        });
        KOpenParams params;
        params.args["panel"] = kjson::jstr(panel);
        // The open runs detached, so nothing has to be there yet when this line returns; the drain
        // after it lets the screen appear.
        kDetach(KNav::instance().open(QStringLiteral("flow_tv"), std::move(params)), "test");
        kDrainEvents();
        QWidget *top = m_env->top();
        QVERIFY(qobject_cast<DadiTvOverlays *>(top));
        QCOMPARE(made.constFirst().className, QString("DadiTvOverlays"));
        QCOMPARE(kjson::str(made.constFirst().values, "overlayKey"), overlayKey);
        // The display lies inside the overlay host. Keeping it in m_screen lets settle() flush it
        // like one opened by open().
        m_screen = top->findChild<FlowTvScreen *>();
        QVERIFY(m_screen);
        QCOMPARE(m_screen->accent().name(), accent);
        settle();
        QCOMPARE(gets(), 1);
        const KLocalHttpRequest request = *m_env->server->lastTo(kPath);
        // QCOMPARE holds a null and an empty text for equal, so for the empty panel only this
        // check proves that the parameter was sent at all.
        QVERIFY(!request.queryValue("panel").isNull());
        QCOMPARE(request.queryValue("panel"), panel);
        // The language of the environment goes out under both names as long as no mark has been
        // tapped.
        QCOMPARE(request.queryValue("screen_lang"), QString("pt"));
        QCOMPARE(request.queryValue("ui_lang"), QString("pt"));
        // An unknown or empty key takes the gauge arrangement.
        if (panel != u"zvr")
            QVERIFY(m_screen->item("flow-gauge"));
        QTest::keyClick(m_screen, Qt::Key_Escape);
        // Closing takes its own time, so the test waits until no screen is left on top.
        QVERIFY(kWaitFor([this] { return !m_env->top(); }));
    }

    // The countdown starts at 60 and loses one a second: 18 ticks leave 42, and 41 more leave 1
    // with still a single request.
    void countdownPacesTheLoads()
    {
        makeEnv("en");
        serve(page());
        open();
        settle();
        QCOMPARE(gets(), 1);
        QCOMPARE(count(), QString("60"));
        tick(18);
        QCOMPARE(count(), QString("42"));
        tick(41);
        QCOMPARE(count(), QString("1"));
        QCOMPARE(gets(), 1);
        // The load at 0 starts in the same tick, which shows 60 again.
        tick();
        QCOMPARE(gets(), 2);
        QCOMPARE(count(), QString("60"));

        // A load held past the countdown shows 0; the first tick after its answer loads again.
        hold();
        // The sixtieth tick sends the third request and sets the countdown back to 60 although no
        // answer comes.
        tick(60, 1);
        QCOMPARE(gets(), 3);
        // 75 more ticks take the countdown to 60 - 75 = -15. It passes zero without a fourth
        // request because one load is still running, and the footer shows 0 rather than the
        // negative number.
        tick(75, 1);
        QCOMPARE(gets(), 3);
        QCOMPARE(count(), QString("0"));
        QCOMPARE(m_screen->countdown(), -15);
        // The late answer brings its page and time but leaves the countdown below zero, which is
        // why the very next tick loads.
        m_held.takeFirst()->respondJson(200, page({{"updated", "12:05"}}));
        settle();
        QVERIFY(footer().contains("12:05"));
        // Needed before the tick, or the request it sends would be held as well.
        serve(page());
        tick();
        QCOMPARE(gets(), 4);
        QCOMPARE(count(), QString("60"));

        // Hidden: no tick; shown again: one at once.
        m_screen->hide();
        kDrainEvents();
        // Two full periods pass while hidden, and neither the countdown nor the number of requests
        // moves.
        tick(120);
        QCOMPARE(count(), QString("60"));
        QCOMPARE(gets(), 4);
        m_screen->show();
        kDrainEvents();
        // Moving the clock by nothing fires what is due now: the tick started on showing, which
        // takes 60 to 59.
        m_clock->advance(0ms);
        kDrainEvents();
        m_screen->flush();
        QCOMPARE(count(), QString("59"));
        QCOMPARE(gets(), 4);
    }

    void aLanguageMarkShowsAtOnceAndTravelsWithTheNextLoad()
    {
        makeEnv("en");
        hold();
        // The first request is held too, so its language can be read before any answer has
        // arrived.
        FlowTvScreen *screen = open();
        settle(1);
        QCOMPARE(last("screen_lang"), QString("en"));
        m_held.takeFirst()->respondJson(200, page());
        settle();
        hold();
        tick(60, 1);
        QCOMPARE(gets(), 2);
        // Tapped while the GET is held: the mark shows at once, no second GET.
        auto *pt = qobject_cast<V2Box *>(screen->item("flow-lang-pt"));
        QVERIFY(pt);
        pt->tap();
        kDrainEvents();
        screen->flush();
        // The boxes are fetched by name again, since a new layout may have deleted the one that
        // was tapped.
        QVERIFY(screen->item("flow-lang-pt")->property("selected").toBool());
        QVERIFY(!screen->item("flow-lang-en")->property("selected").toBool());
        QCOMPARE(gets(), 2);
        // The retry key is dropped too while the GET runs.
        QTest::keyClick(screen, Qt::Key_F5);
        settle(1);
        QCOMPARE(gets(), 2);
        // This answer belongs to a request sent with the old language. It must not undo the mark,
        // which the next request proves by carrying "pt".
        m_held.takeFirst()->respondJson(200, page());
        settle();
        serve(page());
        // The change of language waits for the regular load: the third request comes when the
        // countdown has run out, not when the second is answered.
        tick(60);
        QCOMPARE(gets(), 3);
        QCOMPARE(last("screen_lang"), QString("pt"));
        // The same mark again does nothing.
        qobject_cast<V2Box *>(screen->item("flow-lang-pt"))->tap();
        settle();
        QCOMPARE(gets(), 3);
        // A new mark while idle loads at once.
        qobject_cast<V2Box *>(screen->item("flow-lang-tl"))->tap();
        // With no request running the tap itself sends the fourth one, without any tick.
        settle();
        QCOMPARE(gets(), 4);
        QCOMPARE(last("screen_lang"), QString("tl"));
    }

    void aFailedFirstLoadShowsThePaneAndTheCountdownTriesAgain_data()
    {
        // A refusal such as 403 offers no retry button, a server error does. The countdown tries
        // again in both cases.
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("retry");
        QTest::newRow("forbidden") << 403 << false;
        QTest::newRow("server error") << 500 << true;
    }
    void aFailedFirstLoadShowsThePaneAndTheCountdownTriesAgain()
    {
        QFETCH(int, status);
        QFETCH(bool, retry);
        makeEnv("en");
        serve(R"({"error":"no"})", status);
        FlowTvScreen *screen = open();
        settle();
        QVERIFY(screen->cycle()->showsFailure());
        // The pane takes the place of the drawing; both are never meant to show together, and the
        // later half of the test checks the way back.
        QVERIFY(!screen->view()->isVisible());
        KErrorPane *pane = screen->findChild<KErrorPane *>();
        QVERIFY(pane && pane->isVisible());
        // Any visible button in the pane counts as the retry, so the check does not depend on its
        // label or name.
        bool hasRetry = false;
        for (QAbstractButton *button : pane->findChildren<QAbstractButton *>())
            hasRetry = hasRetry || button->isVisible();
        QCOMPARE(hasRetry, retry);
        // A failed load uses up its period like a good one: 59 ticks bring nothing, the sixtieth
        // sends the next request.
        tick(59);
        QCOMPARE(gets(), 1);
        serve(page({{"updated", "09:00"}}));
        tick();
        QCOMPARE(gets(), 2);
        QVERIFY(!screen->cycle()->showsFailure());
        QVERIFY(screen->view()->isVisible());
        QVERIFY(footer().contains("09:00"));
        // A later failure leaves the page and its time.
        const int builds = screen->buildCount();
        serve("{}", 500);
        tick(60);
        QCOMPARE(gets(), 3);
        QVERIFY(footer().contains("09:00"));
        QCOMPARE(screen->buildCount(), builds);
        QVERIFY(!screen->cycle()->showsFailure());
    }

    // Deletes the screen while its request is open and answers afterwards. The answer must find
    // nobody to apply it to, and no timer may be left to send another request.
    void closedWithALoadOnItsWayAppliesNothing()
    {
        makeEnv("en");
        hold();
        FlowTvScreen *screen = open();
        settle(1);
        delete screen;
        m_held.takeFirst()->respondJson(200, page());
        settle();
        // Five periods of 60 seconds, enough for a forgotten countdown to show itself as a second
        // request.
        m_clock->advance(300s);
        kDrainEvents();
        QVERIFY(kSettle());
        QCOMPARE(gets(), 1);
    }

    // Checks proportions and edges at 1280 by 720, where the whole page has to fit without
    // scrolling.
    void wideArrangementDividesTheScreen()
    {
        FlowTvScreen *s = shown("zvr", QSize(1280, 720), page({{"t", texts()}}));
        QVERIFY(s->wide());
        QCOMPARE(s->view()->verticalScrollBar()->maximum(), 0);
        const QRectF funnel = box("flow-panel-funnel");
        const QRectF side = box("flow-panel-side");
        // Funnel and side panel share a row: the same top, the same height of 170, and widths in
        // the ratio 170 to 70 within a small tolerance for division.
        QCOMPARE(funnel.height(), 170.0);
        QCOMPARE(side.height(), 170.0);
        QCOMPARE(side.top(), funnel.top());
        QVERIFY(std::abs(funnel.width() / side.width() - 170.0 / 70.0) < 0.01);
        const QRectF table = box("flow-panel-table");
        QVERIFY(table.top() > funnel.bottom());
        QVERIFY(table.bottom() <= 720);
        // The badges join page data and texts: nine rows with the text for reports, and the code
        // with the period "Dec 2026" in capitals. The mark on the first and last shows that their
        // words come from the page's texts.
        QCOMPARE(s->textOf("flow-badge-table"), QString("9 REPORTS!"));
        QCOMPARE(s->textOf("flow-badge-funnel"), QString("ZVR · DEC 2026"));
        QCOMPARE(s->textOf("flow-badge-side"), QString("MONTH!"));
        // Seven key figures: a row of six and one with five empty cells of the same width.
        QCOMPARE(box("flow-kpi-6").width(), box("flow-kpi-0").width());
        QCOMPARE(box("flow-kpi-6").left(), box("flow-kpi-0").left());
        QVERIFY(box("flow-kpi-6").top() > box("flow-kpi-5").bottom());
        QCOMPARE(box("flow-kpi-5").top(), box("flow-kpi-0").top());
        // Seven figures in rows of six leave the cells 7 to 11 empty; they keep the seventh as
        // wide as the others. Cell 12 would begin a third row and must not exist.
        for (int i = 7; i < 12; ++i)
            QCOMPARE(box(QStringLiteral("flow-kpi-empty-%1").arg(i)).width(),
                     box("flow-kpi-0").width());
        QVERIFY(!s->item("flow-kpi-empty-12"));
        // The title: 2 % of the width, kept within 21.6 … 32, letters drawn closer.
        const auto *title = qobject_cast<V2Text *>(s->item("flow-title"));
        // 2 % of 1280 is 25.6, which lies between the two limits and so is used as it is.
        QCOMPARE(title->style().size, 25.6);
        // The spacing is negative, 3.5 % of the size: -0.896 here. It is compared with a tolerance
        // because it is a product of fractions.
        QVERIFY(std::abs(title->style().letterSpacing + 0.035 * 25.6) < 1e-9);
        // The first arrow has no notch; the painter takes the stage's tone.
        QVERIFY(dynamic_cast<flow_tv::ArrowPainter *>(s->item("flow-arrow-0"))->first());
        QVERIFY(!dynamic_cast<flow_tv::ArrowPainter *>(s->item("flow-arrow-1"))->first());
    }

    /// The header clock shows the wall clock's time in Japan, so a stood clock stands it too.
    void theHeaderClockReadsTheWallClock()
    {
        // 09:35:07 in UTC is 18:35:07 in Japan, nine hours ahead, whatever the zone of the
        // machine.
        KWallClock::standAt(
            QDateTime(QDate(2027, 1, 1), QTime(9, 35, 7), Qt::UTC).toMSecsSinceEpoch());
        // A failed check leaves the function at once, so a guard sets the clock walking again;
        // otherwise the later tests would run on the stood time.
        const auto walk = qScopeGuard([] { KWallClock::standAt(0); });
        FlowTvScreen *s = shown("zvr", QSize(1280, 720), page({{"t", texts()}}));
        QCOMPARE(s->textOf("flow-clock"), QStringLiteral("18:35:07"));
    }

    // A width of 899 takes the narrow arrangement: two key figures a row, then the panels below
    // each other at heights of their own and the footer last.
    void narrowArrangementScrollsOneColumn()
    {
        FlowTvScreen *s = shown("zvr", QSize(899, 700), page());
        QVERIFY(!s->wide());
        const QRectF header = box("flow-header");
        const QRectF k0 = box("flow-kpi-0");
        const QRectF k1 = box("flow-kpi-1");
        const QRectF k2 = box("flow-kpi-2");
        QCOMPARE(k1.top(), k0.top());
        QVERIFY(k2.top() > k0.bottom());
        QVERIFY(k0.top() > header.bottom());
        // These heights do not follow the window. Together they are 1320, far more than its 700,
        // so the column has to scroll.
        QCOMPARE(box("flow-panel-funnel").height(), 440.0);
        QCOMPARE(box("flow-panel-table").height(), 520.0);
        QCOMPARE(box("flow-panel-side").height(), 360.0);
        QVERIFY(box("flow-panel-table").top() > box("flow-panel-funnel").bottom());
        QVERIFY(box("flow-panel-side").top() > box("flow-panel-table").bottom());
        QVERIFY(box("flow-footer").top() > box("flow-panel-side").bottom());
        // The narrow badges: the period alone and the digits alone; none on the side panel.
        QCOMPARE(s->textOf("flow-badge-funnel"), QString("DEC 2026"));
        QCOMPARE(s->textOf("flow-badge-table"), QString("9"));
        QVERIFY(!s->item("flow-badge-side"));
        // Keys and the wheel scroll the column; a new page keeps the place.
        QScrollBar *bar = s->view()->verticalScrollBar();
        // Makes sure there is room to move before the keys and the wheel are tried; on a short
        // column the checks below would prove nothing.
        QVERIFY(bar->maximum() > 1000);
        QTest::keyClick(s, Qt::Key_PageDown);
        const int down = bar->value();
        QVERIFY(down > 0);
        QTest::keyClick(s, Qt::Key_End);
        QCOMPARE(bar->value(), bar->maximum());
        QTest::keyClick(s, Qt::Key_Home);
        QCOMPARE(bar->value(), 0);
        // An angle of -240 is two notches of an ordinary wheel towards the end. The event goes to
        // the viewport, where the view receives its wheel events.
        QWheelEvent wheel(QPointF(100, 100), s->view()->viewport()->mapToGlobal(QPointF(100, 100)),
                          QPoint(), QPoint(0, -240), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(s->view()->viewport(), &wheel);
        QVERIFY(bar->value() > 0);
        QCOMPARE(s->view()->dragMode(), QGraphicsView::ScrollHandDrag);
        // The place is somewhere in the middle, so a jump to either end with the new page would be
        // noticed.
        const int before = bar->value();
        serve(page({{"updated", "13:00"}}));
        tick(60);
        QVERIFY(footer().contains("13:00"));
        QCOMPARE(bar->value(), before);
    }

    // page() without a "t" block sends no texts at all, so each label falls back to its key.
    void withoutTextsTheLabelsAreTheirKeys()
    {
        FlowTvScreen *s = shown("zvr", QSize(1280, 720), page());
        tick(18);
        // After 18 seconds the countdown stands at 42. The footer uses the keys as they are, while
        // the badge and the live mark put them in capitals.
        QCOMPARE(footer(), QString("updated 12:00 · refresh 42seconds"));
        QCOMPARE(s->textOf("flow-badge-table"), QString("9 REPORTS"));
        QCOMPARE(s->t("live"), QString("live"));
        QCOMPARE(s->textOf("flow-live"), QString("LIVE"));
    }

    void thePanelsReadTheirNumbersTolerantly()
    {
        // Meters: a text and a number of 45 draw alike, a word draws the sliver.
        const auto progressOf = [](kjson::Value value) {
            kjson::Object record;
            record["progress"] = std::move(value);
            return FlowTvRecord::fromJson(record).progress;
        };
        // A record without a progress reads 0, the same as one whose progress is infinite.
        QCOMPARE(FlowTvRecord::fromJson({}).progress, 0.0);
        QCOMPARE(flow_tv::meterShare(progressOf(kjson::jstr(QStringLiteral("45")))), 0.45);
        QCOMPARE(flow_tv::meterShare(progressOf(45)), 0.45);
        // A word counts as no progress, yet the meter keeps a sliver of 3 % so that it can still
        // be seen as a meter.
        QCOMPARE(flow_tv::meterShare(progressOf(kjson::jstr(QStringLiteral("x")))), 0.03);
        QCOMPARE(progressOf(std::numeric_limits<double>::infinity()), 0.0);
        // Shares end at the full track, so 250 % draws as 100 %.
        QCOMPARE(flow_tv::meterShare(250), 1.0);
        // Steps: below 1 the reference is 1; 0 and less keep a 4 % bar.
        QList<FlowTvRecord> small(2);
        small[0].amount = 0.5;
        small[1].amount = 0.25;
        QCOMPARE(flow_tv::stepReference(small), 1.0);
        QCOMPARE(flow_tv::stepShare(0.5, 1), 0.5);
        QCOMPARE(flow_tv::stepShare(0.25, 1), 0.25);
        QCOMPARE(flow_tv::stepShare(0, 1), 0.04);
        QCOMPARE(flow_tv::stepShare(-1, 1), 0.04);
        // The gauge's coverage is cut at both ends and, unlike meters and steps, keeps no minimum:
        // -5 gives an empty ring.
        QCOMPARE(flow_tv::coverageShare(250), 1.0);
        QCOMPARE(flow_tv::coverageShare(-5), 0.0);
        // The first seven characters of each name are dropped and the rest compared: two stops in
        // a row share an icon.
        QStringList icons;
        for (int i = 0; i < 6; ++i)
            icons << flow_tv::stopIcon(i).mid(7);
        QCOMPARE(icons, QStringList({"circle", "circle", "truck", "truck", "box", "box"}));

        // Drawn: the table's meters from a text and a number, the steps from small values.
        QJsonArray rows = records(3);
        // The rows hold nothing but a progress, so the meters must also draw when every other
        // field is missing.
        rows[0] = QJsonObject{{"progress", "45"}};
        rows[1] = QJsonObject{{"progress", 45}};
        rows[2] = QJsonObject{{"progress", "x"}};
        FlowTvScreen *s = shown("dx", QSize(1280, 720), page({}, {{"table_rows", rows}}));
        // By reference: `s` is the screen shown now, and the next `shown` replaces it.
        const auto share = [&s](const QString &name) {
            // Reads the share the drawn meter was given, which shows that the panel uses the same
            // reading as the functions above.
            return dynamic_cast<wall_items::Meter *>(s->item(name))->firstShare();
        };
        QCOMPARE(share("flow-meter-table-0"), 0.45);
        QCOMPARE(share("flow-meter-table-1"), 0.45);
        QCOMPARE(share("flow-meter-table-2"), 0.03);
        // A table of many rows makes each thinner; one row takes the whole height.
        QCOMPARE(box("flow-row-0").height(), box("flow-row-2").height());
        // The rows divide the panel's height less 36 between them, so three rows times their
        // height give that back within rounding.
        QVERIFY(std::abs(box("flow-row-0").height() * 3 - (box("flow-panel-table").height() - 36)) <
                0.01);

        // The same amounts as above, this time through the page: 0.5 and 0.25 stay as they are, 0
        // and -1 draw the 4 % bar.
        QJsonArray stages;
        for (const QJsonValue &v :
             {QJsonValue(0.5), QJsonValue(0.25), QJsonValue(0), QJsonValue(-1)})
            stages.append(QJsonObject{{"value", v}});
        s = shown("cmr", QSize(1280, 720), page({}, {{"pipeline", stages}}));
        QCOMPARE(share("flow-step-bar-0"), 0.5);
        QCOMPARE(share("flow-step-bar-1"), 0.25);
        QCOMPARE(share("flow-step-bar-2"), 0.04);
        QCOMPARE(share("flow-step-bar-3"), 0.04);
    }

    void cardsLanesAndTheGaugeFollowTheirRecords()
    {
        // A route card without a value has no value line and no meter.
        QJsonArray rows = records(2);
        // An empty text counts as no value, so the second card must leave out both the line and
        // the meter.
        rows[1] = QJsonObject{{"code", "R-1"}, {"value", ""}};
        FlowTvScreen *s = shown("logistics", QSize(1280, 720), page({}, {{"table_rows", rows}}));
        QVERIFY(s->item("flow-route-value-0"));
        QVERIFY(s->item("flow-meter-route-0"));
        QVERIFY(!s->item("flow-route-value-1"));
        QVERIFY(!s->item("flow-meter-route-1"));
        // Six stops: no connector after the last, each running into the next stop.
        QVERIFY(s->item("flow-connector-4"));
        QVERIFY(!s->item("flow-connector-5"));
        // Each connector ends beyond the left edge of the next icon, so no gap can show between
        // line and stop.
        QVERIFY(box("flow-connector-0").right() > box("flow-stop-icon-1").left());
        QCOMPARE(s->textOf("flow-badge-route"), QString("TARLO · "));

        // A lane of twelve is cut at its bottom and still counts twelve; an empty one shows a
        // dash; a lane that is no list reads empty.
        QJsonObject lanes{{"urgent", records(12)}, {"doing", records(3)}, {"queue", "many"}};
        s = shown("tasks", QSize(1280, 720), page({{"lanes", lanes}}));
        QCOMPARE(s->textOf("flow-lane-count-urgent"), QString("12"));
        QCOMPARE(s->textOf("flow-lane-count-doing"), QString("3"));
        QCOMPARE(s->textOf("flow-lane-count-queue"), QString("0"));
        QVERIFY(s->item("flow-lane-empty-queue"));
        QGraphicsObject *lane = s->item("flow-lane-urgent");
        // The lane is cut by clipping, not by leaving cards out: the twelfth card exists, lies
        // below the lane's lower edge and is simply not seen.
        QVERIFY(lane->flags() & QGraphicsItem::ItemClipsChildrenToShape);
        QVERIFY(box("flow-task-urgent-11").top() > box("flow-lane-urgent").bottom());
        QVERIFY(s->item("flow-task-urgent-11"));

        // Five key figures: the figure is "0%"; 250 fills the ring, −5 leaves it empty; a
        // legend cell without a tone is neutral; a meta that is no map reads empty.
        s = shown("time_tasking", QSize(1280, 720),
                  page({{"coverage", 250},
                        {"meta", "x"},
                        {"legend", QJsonArray{QJsonObject{{"label", "A"}}}}},
                       {{"kpis", records(5)}}));
        // The figure and the ring come from different fields: the figure from the key figures, the
        // ring from the coverage. With only five key figures there is none to show and "0%" stands
        // in.
        QCOMPARE(s->textOf("flow-gauge-figure"), QString("0%"));
        QCOMPARE(dynamic_cast<flow_tv::GaugePainter *>(s->item("flow-gauge"))->value(), 1.0);
        // The neutral tone, taken when a legend entry names none.
        QCOMPARE(qobject_cast<V2Box *>(s->item("flow-legend-tone-0"))->fill.name(),
                 QString("#8191a6"));
        // Without a readable meta the code is empty, and only the separator and the period are
        // left.
        QCOMPARE(s->textOf("flow-kicker"), QString(" · DEC 2026"));
        QVERIFY(s->textOf("flow-badge-table").startsWith("9 "));
        s = shown("time_tasking", QSize(1280, 720), page({{"coverage", -5}}));
        // With the usual seven key figures the sixth supplies the figure: record 5 has the value 5
        // x 10 = 50. The coverage of -5 does not touch it.
        QCOMPARE(s->textOf("flow-gauge-figure"), QString("50"));
        QCOMPARE(dynamic_cast<flow_tv::GaugePainter *>(s->item("flow-gauge"))->value(), 0.0);
    }

    void theGaugeAndTheArrowsDrawTheirShapes()
    {
        const QColor accent(0xD5, 0x9A, 0x00);
        // Cuts the fraction off and so names the pixel that holds the point.
        const auto at = [](const QImage &image, qreal x, qreal y) {
            return image.pixelColor(int(x), int(y));
        };
        // 0: the track and the disc only.
        flow_tv::GaugePainter empty(nullptr, QRectF(0, 0, 100, 100), 0, accent);
        QImage image = rendered(empty);
        // This point lies on the ring near its top, where the accent would begin; at 0 it still
        // has the track's colour.
        QCOMPARE(at(image, 60, 4).name(), QString("#e1e9f2"));
        QCOMPARE(at(image, 50, 50), QColor(Qt::white));
        // 0.25: the quarter from twelve to three o'clock.
        flow_tv::GaugePainter quarter(nullptr, QRectF(0, 0, 100, 100), 0.25, accent);
        image = rendered(quarter);
        // The upper right quarter has the accent while the lower right and the upper left keep the
        // track, which fixes both the start at the top and the direction.
        QCOMPARE(at(image, 75, 10), accent);
        QCOMPARE(at(image, 75, 90).name(), QString("#e1e9f2"));
        QCOMPARE(at(image, 25, 10).name(), QString("#e1e9f2"));
        // 1: a full ring 17 wide round the white disc.
        flow_tv::GaugePainter full(nullptr, QRectF(0, 0, 100, 100), 1, accent);
        image = rendered(full);
        // The four points lie 8 in from the edges, near the middle of a ring 17 wide. The point 20
        // down from the top is already inside it and must be white.
        for (const QPointF &p : {QPointF(50, 8), QPointF(92, 50), QPointF(50, 92), QPointF(8, 50)})
            QCOMPARE(at(image, p.x(), p.y()), accent);
        QCOMPARE(at(image, 50, 20), QColor(Qt::white));

        // The first arrow is straight at its left end, the others have a notch 10 deep.
        flow_tv::ArrowPainter first(nullptr, QRectF(0, 0, 120, 88), accent, true);
        flow_tv::ArrowPainter next(nullptr, QRectF(0, 0, 120, 88), accent, false);
        const QImage a = rendered(first);
        const QImage b = rendered(next);
        // All three points are at half height, 44 of 88, where the notch is deepest: 4 from the
        // left is inside a notch of 10, 14 is past it.
        QVERIFY(at(a, 4, 44) != QColor(Qt::white));
        QCOMPARE(at(b, 4, 44), QColor(Qt::white));
        QVERIFY(at(b, 14, 44) != QColor(Qt::white));
        // The arrow leaves a margin at the top, and its right side narrows to a tip, so the place
        // beside the tip stays clear.
        QCOMPARE(at(a, 60, 3), QColor(Qt::white));
        QCOMPARE(at(a, 117, 12), QColor(Qt::white));

        // A new painter with the same inputs takes the picture and draws nothing again.
        QCOMPARE(full.renders(), 1);
        rendered(full);
        QCOMPARE(full.renders(), 1);
        // The last argument is the painter being replaced. With equal inputs its picture is taken
        // over, so this one paints without ever drawing for itself.
        flow_tv::GaugePainter again(nullptr, QRectF(0, 0, 100, 100), 1, accent, &full);
        QVERIFY(!again.shouldRepaint(full));
        rendered(again);
        QCOMPARE(again.renders(), 0);
        // Another share makes the old picture useless, and the new painter draws its own once.
        flow_tv::GaugePainter other(nullptr, QRectF(0, 0, 100, 100), 0.5, accent, &full);
        QVERIFY(other.shouldRepaint(full));
        rendered(other);
        QCOMPARE(other.renders(), 1);
        // NaN is not equal to itself, so two gauges with this share count as different and the
        // picture is not taken over.
        flow_tv::GaugePainter nan(nullptr, QRectF(0, 0, 100, 100),
                                  std::numeric_limits<double>::quiet_NaN(), accent);
        flow_tv::GaugePainter nan2(nullptr, QRectF(0, 0, 100, 100),
                                   std::numeric_limits<double>::quiet_NaN(), accent, &nan);
        QVERIFY(nan2.shouldRepaint(nan));
        flow_tv::ArrowPainter same(nullptr, QRectF(0, 0, 120, 88), accent, false, &next);
        QVERIFY(!same.shouldRepaint(next));
        rendered(same);
        QCOMPARE(same.renders(), 0);
        // Whether an arrow is the first of its row changes its shape, so it belongs to the inputs
        // that are compared.
        QVERIFY(flow_tv::ArrowPainter(nullptr, QRectF(0, 0, 120, 88), accent, true, &next)
                    .shouldRepaint(next));
    }

    void metersCutTheirSegmentsByTheTrackShape_data()
    {
        QTest::addColumn<double>("first");
        QTest::addColumn<double>("second");
        // On a track 400 wide with ends of radius 12, 0.01 is 4 pixels and lies wholly in the left
        // rounding, while 0.995 ends at 398 inside the right one. 0.6 and 0.39 together reach 396,
        // so there the second segment meets the rounding.
        QTest::newRow("a sliver in the left end") << 0.01 << 0.0;
        QTest::newRow("the middle") << 0.45 << 0.0;
        QTest::newRow("into the right end") << 0.995 << 0.0;
        QTest::newRow("full") << 1.0 << 0.0;
        QTest::newRow("two segments") << 0.3 << 0.5;
        QTest::newRow("second into the right end") << 0.6 << 0.39;
    }
    // Compares every clear pixel of the meter with the colour its place asks for: nothing outside
    // the rounded track, and inside it the first segment, the second, then the bare track.
    void metersCutTheirSegmentsByTheTrackShape()
    {
        QFETCH(double, first);
        QFETCH(double, second);
        // Drawn four times larger, so that whole pixels show the shape.
        const QSizeF size(400, 24);
        const QColor track(0xE1, 0xE9, 0xF2);
        const QColor one(0xD0, 0x20, 0x20);
        const QColor two(0x20, 0x40, 0xD0);
        wall_items::Meter meter(nullptr, QRectF(QPointF(), size), track, one, first, two, second);
        QImage image(size.toSize(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        meter.paint(&painter, nullptr, nullptr);
        // Ended before the image is read, so that all drawing has reached it.
        painter.end();
        // The track's rounded shape, as the track itself is drawn.
        QImage shape(size.toSize(), QImage::Format_ARGB32);
        shape.fill(Qt::transparent);
        QPainter mask(&shape);
        mask.setRenderHint(QPainter::Antialiasing);
        mask.setPen(Qt::NoPen);
        mask.setBrush(Qt::black);
        mask.drawRoundedRect(QRectF(QPointF(), size), 12, 12);
        mask.end();
        // For 0.3 and 0.5 the first segment ends at 120 and the second at 120 + 200 = 320.
        const qreal w1 = size.width() * first;
        const qreal w2 = size.width() * second;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor got = image.pixelColor(x, y);
                const int inside = shape.pixelColor(x, y).alpha();
                if (inside == 0) {
                    // Nothing outside the track.
                    QVERIFY2(got == QColor(Qt::white),
                             qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
                    continue;
                }
                // Pixels on the softened outline or within 1.5 of a segment's end may be blends of
                // two colours, so no exact colour is asked of them.
                if (inside < 255 || std::abs(x + 0.5 - w1) < 1.5 ||
                    std::abs(x + 0.5 - w1 - w2) < 1.5)
                    continue;
                // The middle of the pixel, x + 0.5, decides which segment it belongs to. A second
                // share of 0 leaves only the first colour and the track.
                const QColor want = x + 0.5 < w1 ? one : (x + 0.5 < w1 + w2 ? two : track);
                QVERIFY2(got == want, qPrintable(QStringLiteral("%1,%2: %3 for %4")
                                                     .arg(x)
                                                     .arg(y)
                                                     .arg(got.name(), want.name())));
            }
        }
    }

    // A row is a single item in the scene, which keeps long lists cheap for the view; its elements
    // are reached through the screen instead.
    void tableRowsAndBarsAreOneItemEach()
    {
        FlowTvScreen *s = shown("time_tasking", QSize(1280, 720), page());
        for (const char *name : {"flow-row-0", "flow-bar-0"}) {
            QGraphicsObject *row = s->item(QString::fromLatin1(name));
            QVERIFY(row);
            QVERIFY(row->childItems().isEmpty());
        }
        // Their elements are still there by name, inside the row's box.
        QGraphicsObject *code = s->item("flow-code-0");
        QVERIFY(code);
        // The element has no scene of its own, so its place has to come from box(), which still
        // gives it in scene coordinates.
        QVERIFY(!code->scene());
        const QRectF row = box("flow-row-0");
        QVERIFY(row.contains(box("flow-code-0")));
        QVERIFY(row.contains(box("flow-meter-table-0")));
        QVERIFY(box("flow-bar-0").contains(box("flow-meter-side-0")));
    }

    void rowsDrawWhatTheirCutShows_data()
    {
        // The ratio is device pixels per point. 150 rows cannot be higher than 1080 / 150 = 7.2
        // each, less than a line of text needs, so their elements stick out and must be cut.
        QTest::addColumn<int>("rows");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<qreal>("ratio");
        QTest::newRow("rows that hold their elements") << 9 << QSize(1280, 720) << 1.0;
        QTest::newRow("rows a few pixels high") << 150 << QSize(1920, 1080) << 1.0;
        // On a screen of two device pixels a point the elements take their own ways of
        // painting (no whole-pixel rules, cuts at the box).
        QTest::newRow("rows that hold their elements, two pixels a point")
            << 9 << QSize(1280, 720) << 2.0;
        QTest::newRow("rows a few pixels high, two pixels a point")
            << 150 << QSize(1920, 1080) << 2.0;
        QTest::newRow("two hundred rows") << 200 << QSize(1920, 1080) << 1.0;
    }
    /// A table row or side bar draws what its elements draw cut at its box inside the panel's
    /// rounded cut, whether or not it needs a cut of its own, and nothing past its box.
    void rowsDrawWhatTheirCutShows()
    {
        QFETCH(int, rows);
        QFETCH(QSize, size);
        QFETCH(qreal, ratio);
        // Status, meta, unit and progress are filled in for every record, so that each optional
        // element of a row is there to be drawn.
        const QJsonArray list = records(
            rows,
            {{"status", "On track"}, {"meta", "Welding"}, {"unit", "of 172 h"}, {"progress", 40}});
        FlowTvScreen *s =
            shown("time_tasking", size, page({}, {{"table_rows", list}, {"side_rows", list}}));
        for (const char *kind : {"row", "bar"}) {
            // The first two, one from the middle and the last: for nine rows these are 0, 1, 4 and
            // 8.
            for (const int i : {0, 1, rows / 2, rows - 1}) {
                const QString name = QStringLiteral("flow-%1-%2").arg(QLatin1String(kind)).arg(i);
                auto *row = dynamic_cast<wall_items::PaintedGroup *>(s->item(name));
                QVERIFY2(row, qPrintable(name));
                const QRectF at = row->sceneBoundingRect();
                // The row's place on the pixel grid, as the view has it.
                const QPointF origin(at.left() - std::floor(at.left()) + 8,
                                     at.top() - std::floor(at.top()) + 8);
                // The margin of 8 on both sides and 2 more for the fractions cut off, so drawing
                // past the box lands inside the image and can be found.
                const QSize pixels(int(at.width()) + 18, int(at.height()) + 18);
                // With false the row paints itself as it does in the view; with true its elements
                // are painted one by one under an explicit cut. The two images must agree.
                const auto draw = [&](bool cutHere) {
                    QImage image(pixels * ratio, QImage::Format_RGB32);
                    image.setDevicePixelRatio(ratio);
                    image.fill(Qt::white);
                    QPainter p(&image);
                    // The view's own hints, since other smoothing would change which pixels are
                    // touched.
                    p.setRenderHints(s->view()->renderHints());
                    p.translate(origin);
                    QPainterPath panel;
                    // Wider than the row by 3.3 on each side and higher by 20.2 above and below,
                    // so the panel's cut is in force without being the one that ends the row.
                    panel.addRoundedRect(QRectF(-3.3, -20.2, at.width() + 6.6, at.height() + 40.4),
                                         12, 12);
                    p.setClipPath(panel);
                    if (!cutHere) {
                        row->paint(&p, nullptr, nullptr);
                        return image;
                    }
                    // Intersected with the panel's cut, not put in its place, so both stay in
                    // force as they do on the display.
                    p.setClipRect(QRectF(QPointF(), at.size()), Qt::IntersectClip);
                    // Paints an item and then its children, each moved by its own position; save
                    // and restore undo the shift before the next sibling. It is a std::function
                    // because it calls itself by name.
                    const std::function<void(QGraphicsItem *)> part = [&](QGraphicsItem *item) {
                        p.save();
                        p.translate(item->pos());
                        item->paint(&p, nullptr, nullptr);
                        for (QGraphicsItem *child : item->childItems())
                            part(child);
                        p.restore();
                    };
                    // Begins with the children, as the item that holds the parts is no element of
                    // the row.
                    for (QGraphicsItem *item : row->parts()->childItems())
                        part(item);
                    return image;
                };
                const QImage shown = draw(false);
                // Compared pixel for pixel without tolerance, so skipping a cut is allowed only
                // where it changes nothing.
                QVERIFY2(shown == draw(true), qPrintable(name));
                // In device pixels, because the image is read that way below. Rounded outwards, so
                // a pixel the box covers only in part still belongs to it.
                const QRect box = QRectF(origin * ratio, at.size() * ratio).toAlignedRect();
                for (int y = 0; y < shown.height(); ++y) {
                    for (int x = 0; x < shown.width(); ++x) {
                        if (!box.contains(x, y) && shown.pixel(x, y) != qRgb(255, 255, 255))
                            QFAIL(qPrintable(QStringLiteral("%1 draws at %2,%3 past its box")
                                                 .arg(name)
                                                 .arg(x)
                                                 .arg(y)));
                    }
                }
            }
        }
    }

    void aNewPageShowsWhatAFreshDisplayShows_data()
    {
        // `first` is merged into the page the display opens on, `extra` and `data` make the page
        // that follows. `inPlace` says whether the items outside the rows must survive the change.
        QTest::addColumn<QString>("panel");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QJsonObject>("extra");
        QTest::addColumn<QJsonObject>("data");
        QTest::addColumn<bool>("inPlace");
        QTest::addColumn<QJsonObject>("first");
        // Starts from the same nine records page() sends, so only the three rows altered below
        // differ: one in its figures, one in its texts and tone, one with a new code and unit and
        // an empty status.
        QJsonArray rows = records(9);
        QJsonObject changed = rows[2].toObject();
        changed["value"] = "77 h";
        changed["progress"] = 64;
        rows[2] = changed;
        changed = rows[4].toObject();
        changed["status"] = "Behind schedule";
        changed["tone"] = "red";
        changed["title"] = "Another row title";
        rows[4] = changed;
        changed = rows[8].toObject();
        changed["status"] = "";
        changed["unit"] = "of 160 h";
        changed["code"] = "C-NEW";
        rows[8] = changed;
        // Bar 0 gets a longer value and a full meter, bar 1 other figures and bar 3 only another
        // tone.
        QJsonArray bars = records(5);
        changed = bars[0].toObject();
        changed["value"] = "12,345";
        changed["progress"] = 100;
        changed["meta"] = "Ahead";
        bars[0] = changed;
        changed = bars[1].toObject();
        changed["value"] = "90";
        changed["progress"] = 30;
        bars[1] = changed;
        changed = bars[3].toObject();
        changed["tone"] = "amber";
        bars[3] = changed;
        const QJsonObject both{{"table_rows", rows}, {"side_rows", bars}};
        QTest::newRow("time table rows and bars")
            << "time_tasking" << QSize(1280, 720) << QJsonObject{{"updated", "12:01"}} << both
            << true << QJsonObject{};
        QTest::newRow("zvr table rows and bars")
            << "zvr" << QSize(1920, 1080) << QJsonObject{} << both << true << QJsonObject{};
        QTest::newRow("narrow column")
            << "dx" << QSize(600, 900) << QJsonObject{} << both << true << QJsonObject{};
        // The same changes as above, but this panel draws its records as cards, which are not
        // updated in place.
        QTest::newRow("cards are laid out again")
            << "cmr" << QSize(1280, 720) << QJsonObject{} << both << false << QJsonObject{};
        // Ten rows instead of nine change the height of each, so everything is laid out again.
        QTest::newRow("one more row")
            << "zvr" << QSize(1280, 720) << QJsonObject{}
            << QJsonObject{{"table_rows", records(10)}} << false << QJsonObject{};
        // Six key figures instead of the usual seven leave a full row without empty cells, a
        // different arrangement.
        QTest::newRow("a key figure")
            << "zvr" << QSize(1280, 720) << QJsonObject{} << QJsonObject{{"kpis", records(6)}}
            << false << QJsonObject{};
        // The longer time changes the footer, and this alone must not cost a new layout.
        QTest::newRow("a longer data time, the bars")
            << "zvr" << QSize(1280, 720) << QJsonObject{{"updated", "2026/12/30 12:00"}}
            << QJsonObject{{"side_rows", bars}} << true << QJsonObject{};
        // Every figure of a long table and of the bars moves: the rows repaint as one box.
        QJsonArray longTable = records(60);
        QJsonArray longBars = records(40);
        QJsonArray movedTable = longTable;
        QJsonArray movedBars = longBars;
        for (qsizetype i = 0; i < movedTable.size(); ++i) {
            QJsonObject row = movedTable[i].toObject();
            // The values run from "90 h" to "149 h", so from the eleventh row on the text has one
            // figure more and takes another width.
            row["value"] = QStringLiteral("%1 h").arg(90 + i);
            row["progress"] = int(10 + i);
            movedTable[i] = row;
        }
        for (qsizetype i = 0; i < movedBars.size(); ++i) {
            QJsonObject bar = movedBars[i].toObject();
            bar["value"] = QString::number(300 + i);
            bar["progress"] = int(60 + i % 40);
            movedBars[i] = bar;
        }
        QTest::newRow("every row and bar of long lists")
            << "time_tasking" << QSize(1920, 1080) << QJsonObject{}
            << QJsonObject{{"table_rows", movedTable}, {"side_rows", movedBars}} << true
            << QJsonObject{{"table_rows", longTable}, {"side_rows", longBars}};
        // Rows a few pixels high: the bars' meters lie outside their boxes.
        const auto [shortTable, movedShortTable] = movedFigures(150);
        const auto [shortBars, movedShortBars] = movedFigures(150);
        QTest::newRow("every row and bar of lists of short rows")
            << "time_tasking" << QSize(1920, 1080) << QJsonObject{}
            << QJsonObject{{"table_rows", movedShortTable}, {"side_rows", movedShortBars}} << true
            << QJsonObject{{"table_rows", shortTable}, {"side_rows", shortBars}};
        // Two hundred people with their chips, departments and units, and two hundred weeks.
        const auto [people, weeks] = flowPeopleAndWeeks(200, 0);
        const auto [movedPeople, movedWeeks] = flowPeopleAndWeeks(200, 1);
        QTest::newRow("every figure of two hundred people and weeks")
            << "time_tasking" << QSize(1920, 1080) << QJsonObject{{"updated", "12:01"}}
            << QJsonObject{{"table_rows", movedPeople}, {"side_rows", movedWeeks}} << true
            << QJsonObject{{"table_rows", people}, {"side_rows", weeks}};
    }

    /// When the figures of many rows move, the columns they are drawn in repaint over the list
    /// and the others are not painted: the bars' titles stay as they were drawn.
    void movedFiguresRepaintTheirColumnsAlone()
    {
        const auto [table, movedTable] = movedFigures(150);
        const auto [bars, movedBars] = movedFigures(150);
        FlowTvScreen *s = shown("time_tasking", QSize(1920, 1080),
                                page({}, {{"table_rows", table}, {"side_rows", bars}}));
        QWidget *viewport = s->view()->viewport();
        // Lets the painting that follows the opening finish, so that it is not counted. It also
        // uses up the first of the 60 seconds.
        tick();
        KPaintedRegion painted(viewport);
        serve(page({}, {{"table_rows", movedTable}, {"side_rows", movedBars}}));
        // 1 + 59 = 60 seconds: the load comes with the last of these ticks.
        tick(59);
        kDrainEvents();
        QCOMPARE(gets(), 2);
        // Without this the checks below would also pass if nothing had been repainted or recorded
        // at all.
        QVERIFY(!painted.region.isEmpty());
        // Painted regions are in viewport pixels, so the boxes are mapped to them before they are
        // compared.
        const auto onView = [s](const QString &name) {
            return s->view()->mapFromScene(s->sceneBox(name)).boundingRect();
        };
        for (int i = 0; i < 150; ++i) {
            const QRect bar = onView(QStringLiteral("flow-bar-%1").arg(i));
            // The title takes the meter's span across; the meter lies below the bar's box.
            const QRect meter = onView(QStringLiteral("flow-meter-side-%1").arg(i));
            // Confirms that the rows are too low for their meters. Only then does the title's
            // strip below lie clear of the meter, which does repaint.
            QVERIFY(meter.top() >= bar.bottom());
            // One pixel is left off at each side, as mapping to whole pixels may widen the box
            // into the neighbouring column.
            const QRect title(meter.left() + 1, bar.top(), meter.width() - 2, bar.height());
            QVERIFY2(!painted.region.intersects(title), qPrintable(QString::number(i)));
        }
        // The moved values of the bars did repaint.
        const QRect last = onView(QStringLiteral("flow-bar-149"));
        // A strip 8 wide, beginning 20 pixels before the bar's right end, where its value is
        // drawn.
        QVERIFY(painted.region.intersects(QRect(last.right() - 20, last.top(), 8, last.height())));
    }

    /// A new page shows what a display opened on it shows; where only rows and bars change,
    /// the rest of the display stays as it was drawn.
    void aNewPageShowsWhatAFreshDisplayShows()
    {
        QFETCH(QString, panel);
        QFETCH(QSize, size);
        QFETCH(QJsonObject, extra);
        QFETCH(QJsonObject, data);
        QFETCH(bool, inPlace);
        QFETCH(QJsonObject, first);
        FlowTvScreen *s = shown(panel, size, page({}, first));
        // A guarded pointer, so it tells later whether the header item was kept or deleted by a
        // new layout.
        const QPointer<QGraphicsObject> header = s->item("flow-header");
        QVERIFY(header);
        QWidget *viewport = s->view()->viewport();
        KPaintedRegion painted(viewport);
        tick();
        // A tick always moves the clock and the countdown, so an empty region here would mean that
        // the recording does not work.
        QVERIFY(!painted.region.isEmpty());
        // The wall keeps its pixels where nothing is repainted: what it shows after the page
        // is this frame with every region painted since drawn over it.
        QImage shown = viewport->grab().toImage();
        // Cleared after the grab, because grabbing paints the whole viewport and would be recorded
        // as well.
        painted.region = QRegion();
        const int builds = s->buildCount();
        serve(page(extra, data));
        // Together with the tick above this makes 60 seconds, so the new page arrives in the last
        // of them.
        tick(59);
        kDrainEvents();
        // Taken off before the viewport is grabbed again, or that grab would mark everything as
        // repainted and hide a place the display forgot.
        viewport->removeEventFilter(&painted);
        QCOMPARE(gets(), 2);
        // An update in place counts as one build too; only the header shows which of the two ways
        // was taken.
        QCOMPARE(s->buildCount(), builds + 1);
        QCOMPARE(!header.isNull(), inPlace);
        {
            QPainter wall(&shown);
            // The fresh frame is copied only where the display really painted. A changed place
            // that was not repainted keeps its old pixels here and fails the comparison.
            wall.setClipRegion(painted.region);
            wall.drawImage(0, 0, viewport->grab().toImage());
        }
        QVERIFY(!s->textOf("flow-clock").isEmpty());
        // The first screen is set aside so that open() can put a second one into the same
        // environment, on the same clock and the same answer.
        const QPointer<FlowTvScreen> updated = m_screen;
        m_screen = nullptr;
        open(panel);
        settle();
        // Both footers show the countdown, so the pictures can only agree if it stands at the same
        // second in both.
        QCOMPARE(m_screen->countdown(), updated->countdown());
        // The header clock reads the machine's time: it may have moved on a second.
        QCOMPARE(withoutClock(*m_screen), withoutClock(*updated, shown));
        // m_screen points to the second screen now, so cleanup() does not delete this one
        // directly.
        delete updated.data();
    }

    void aNewPageKeepsTheDrawingsAndTheTickRepaintsLittle()
    {
        FlowTvScreen *s = shown("zvr", QSize(1280, 720), page());
        QCoreApplication::processEvents();
        // Paints at once, so that the arrows have drawn their pictures before they are counted.
        s->view()->viewport()->repaint();
        auto *arrow = dynamic_cast<flow_tv::ArrowPainter *>(s->item("flow-arrow-2"));
        QVERIFY(arrow);
        QCOMPARE(arrow->renders(), 1);
        const int builds = s->buildCount();
        // The tick relays nothing out.
        tick(5);
        // Five seconds change only the clock and the countdown, and neither may lead to a new
        // layout.
        QCOMPARE(s->buildCount(), builds);
        // A new page with the same stages (other key figures, so laid out again): the new
        // arrows take the old pictures.
        serve(page({}, {{"kpis", records(5)}}));
        // 5 + 55 = 60 seconds, so the page with five key figures is loaded in the last tick.
        tick(55);
        QCOMPARE(s->buildCount(), builds + 1);
        s->view()->viewport()->repaint();
        // Looked up again, since the new layout has replaced the arrow found before.
        arrow = dynamic_cast<flow_tv::ArrowPainter *>(s->item("flow-arrow-2"));
        // No drawing of its own and still a picture: together these show that the new arrow took
        // over the old one's.
        QCOMPARE(arrow->renders(), 0);
        QVERIFY(!arrow->picture().isNull());
    }
};

// Widgets, fonts and the view need a full application object, so the guiless main will not do
// here.
QTEST_MAIN(TstFlowTv)
#include "tst_flow_tv.moc"
