// The factory board on the wall against the loopback server, on a clock the test moves: the
// route and its overlay, the load gate and the refresh period, broken answers and the retry,
// the grid and its pages, the stage rotation, the press hold and the idle return, the pause
// button, the ticket link, the formats, the server clock and the stale footer.
#include "../support/manual_clock.h"
#include "../support/painted_region.h"
#include "../support/screen_test_env.h"

#include "core/detach.h"
#include "core/session.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_overlays/tv_overlays.h"
#include "l10n/s.h"
#include "nav/area_registry.h"
#include "nav/nav.h"
#include "screens/tv_hosts/dashboard_style.h"
#include "screens/tv_hosts/factory_board_screen.h"
#include "screens/tv_hosts/model/factory_board_logic.h"
#include "ui/kit/error_pane.h"
#include "ui/runtime/load_cycle.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGraphicsView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using std::chrono::milliseconds;
using namespace std::chrono_literals;

namespace {

// The stubs are registered under this path and the requests are counted by it, so both must use
// the same constant.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/factory_board_page.php");

// The label is the key in capitals, so a text such as "C · not_started" shows that the board
// paints the label and not the key.
QJsonObject stage(const char *key, const char *status)
{
    return {{"key", key}, {"label", QString::fromLatin1(key).toUpper()}, {"status", status}};
}

// An order with predictable texts: id 1 gives the code OS-1001 and the title "Order 1". Members of
// `extra` go in last and replace the defaults of the same name, which is how a test changes the
// status.
QJsonObject card(int id, QJsonArray stages = {}, QJsonObject extra = {})
{
    QJsonObject c{{"id", id},
                  {"code", QStringLiteral("OS-%1").arg(1000 + id)},
                  {"title", QStringLiteral("Order %1").arg(id)},
                  {"client", "Acme"},
                  {"status", "in_progress"},
                  {"stages", stages}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        c.insert(it.key(), it.value());
    return c;
}

// Ids run from 1 to n, so a test can tell from the id which page a card belongs on. The single
// open stage gives the stage rotation nowhere to move.
QJsonArray cards(int n)
{
    QJsonArray out;
    for (int i = 1; i <= n; ++i)
        out.append(card(i, {stage("cut", "in_progress")}));
    return out;
}

/// A page: `top` at the top level, `payload` merged into a good payload.
QByteArray page(QJsonObject top = {}, QJsonObject payload = {})
{
    // The merge is one level deep: a "cards" member in `payload` replaces the empty list whole.
    // Without a refresh period in `top` the board falls back to 5 s, which several tests count on.
    QJsonObject p{{"ok", true}, {"cards", QJsonArray()}, {"updated", "10:00"}};
    for (auto it = payload.begin(); it != payload.end(); ++it)
        p.insert(it.key(), it.value());
    QJsonObject answer{{"payload", p}};
    for (auto it = top.begin(); it != top.end(); ++it)
        answer.insert(it.key(), it.value());
    return QJsonDocument(answer).toJson(QJsonDocument::Compact);
}

} // namespace

// A test opens the board with openBoard, lets the first answer in with settle, then moves time
// with advance and reads the painted items by name. The board, the server and the clock live for
// one test row; nothing may be carried to the next.
class TstFactoryBoard : public QObject {
    Q_OBJECT

private:
    // Made before the environment and dropped after it in cleanup, so the screens never outlive
    // the clock their timers run on.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // Becomes null by itself when the board is deleted, whether by a test or with its window;
    // settle and cleanup rely on that.
    QPointer<FactoryBoardScreen> m_board;
    // Requests caught by `hold`. Keeping the shared pointer keeps the exchange open until a test
    // answers it or cleanup drops it.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;
    QList<KScript> m_answers;
    // Grows past the end of `m_answers`; the handler clamps the index, not this counter.
    qsizetype m_next = 0;

    // Also called by a test that needs another language, after init has already made one
    // environment. The old environment therefore goes before its clock is replaced. Clearing the
    // pointer only forgets the board and deletes nothing.
    void makeEnv(const char *lang, QSize size = QSize(1280, 720))
    {
        m_board.clear();
        m_env.reset();
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList(), lang);
    }
    // Counts from the start of the environment. Neither serve nor hold resets it, so the expected
    // numbers in a test run on across a change of answers.
    [[nodiscard]] int gets() const { return int(m_env->server->requestsTo(kPath).size()); }
    [[nodiscard]] QString lastLang() const
    {
        // Reads through the result of lastTo, so at least one request must have come in before.
        return m_env->server->lastTo(kPath)->queryValue("screen_lang");
    }
    /// Serves `answers` in turn from now on (the last one stays).
    void serveScripts(QList<KScript> answers)
    {
        // The list must not be empty: the handler takes its last index as the limit. With two
        // answers, the requests get entries 0, 1, 1 and so on. The handler reads the members
        // through `this`, so a later call swaps the answers under it.
        m_answers = std::move(answers);
        m_next = 0;
        // Empties the raw handler that `hold` sets, so that the scripted answers are the ones used
        // from here on.
        m_env->server->onRaw("GET", kPath, {});
        m_env->server->on("GET", kPath, [this](const KLocalHttpRequest &) {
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
    /// Holds every answer until `release`.
    void hold()
    {
        // The handler only stores the exchange and sends nothing back, so the board's load stays
        // in flight.
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            m_held.append(std::move(exchange));
        });
    }
    // The board takes the size of the window because the number of cards that fit depends on it.
    // The first load has only been started on return; call settle before looking at its answer.
    FactoryBoardScreen *openBoard()
    {
        m_board = new FactoryBoardScreen;
        m_env->place(m_board);
        m_board->resize(m_env->window->size());
        kDrainEvents();
        return m_board;
    }
    /// Lets the answers in flight arrive and the rebuilds run.
    void settle(int held = 0)
    {
        // `held` is the number of requests the test is keeping unanswered; waiting for those would
        // never end. A failed check here leaves only this helper: the failure is recorded, but the
        // calling test goes on.
        QVERIFY(held ? kSettleHolding(held) : kSettle());
        kDrainEvents();
        // The board may have been deleted while an answer was on its way. Where it lives, flush
        // runs the pending rebuild so that the items match the data.
        if (m_board)
            m_board->flush();
    }
    // Due timers fire on the drained events and the loads they start are answered before this
    // returns, so a test can count the requests straight after.
    void advance(milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
        settle();
    }
    // Null means either that there is no such item or that it is of another type. To prove that an
    // item which is not a V2Box is absent, ask for QGraphicsObject; the default type would give
    // null even if it were painted.
    template <class T = V2Box>
    T *item(const QString &name) const
    {
        return qobject_cast<T *>(m_board->item(name));
    }
    // Calls the box directly, with no mouse event through the view. Use `click` where the press
    // itself matters, as with the hold.
    void tap(const QString &name)
    {
        V2Box *box = item(name);
        QVERIFY2(box, qPrintable(name));
        box->tap();
        kDrainEvents();
        m_board->flush();
    }
    /// A real press and release in the middle of a painted control (or at `at` when null).
    void click(const QString &name, QPoint at = QPoint(2, 2))
    {
        QGraphicsView *view = m_board->view();
        if (!name.isEmpty()) {
            QGraphicsObject *object = m_board->item(name);
            QVERIFY2(object, qPrintable(name));
            // From the item to the scene and then to the view, so the point is right whatever
            // scale or scroll the view applies.
            at = view->mapFromScene(object->mapToScene(object->boundingRect().center()));
        }
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
        kDrainEvents();
        m_board->flush();
    }

private Q_SLOTS:
    // Runs before each data row as well as before each plain test, so a row starts with a fresh
    // clock and a request count of zero.
    void init() { makeEnv("en"); }
    // The order matters: held exchanges go while the server still exists, the board goes while its
    // environment does, and the clock goes last. Deleting the board is harmless where a test has
    // already done so, since the pointer is null by then.
    void cleanup()
    {
        m_held.clear();
        delete m_board;
        m_env.reset();
        m_clock.reset();
    }

    void routeOpensTheBoardInItsOverlay_data()
    {
        QTest::addColumn<QString>("session");
        QTest::addColumn<QString>("screenLang");
        QTest::newRow("pt") << "pt"
                            << "pt";
        // Spanish has no board texts of its own: the page is asked for in English, while ui_lang
        // still carries the session's language.
        QTest::newRow("es reads en") << "es"
                                     << "en";
    }
    void routeOpensTheBoardInItsOverlay()
    {
        QFETCH(QString, session);
        QFETCH(QString, screenLang);
        makeEnv(session.toLatin1().constData());
        serve({page()});
        QList<KScreenTestEnv::Made> made;
        // The recorder stands between the navigation and the screens. It notes the class and its
        // values, then builds the real screen with the registered factory, so the overlay and the
        // board inside it do open and load.
        KScreenRegistry::setRecorder([&made](const QString &className, const kjson::Object &values,
                                             const KScreenActions &a) {
            made.append({className, values});
            const KAreaRegistry::PlacedFactory *factory =
                KAreaRegistry::instance().factory(className);
            return (*factory)(values, a, nullptr);
        });
        // The open runs detached and is not waited for; draining the events is what lets it finish
        // before the top window is read.
        kDetach(KNav::instance().open(QStringLiteral("factory_board")), "test");
        kDrainEvents();
        QWidget *top = m_env->top();
        QVERIFY(qobject_cast<DadiTvOverlays *>(top));
        // The overlay is the first screen made, so the route leads to it and not to the bare
        // board.
        QCOMPARE(made.constFirst().className, QString("DadiTvOverlays"));
        QCOMPARE(kjson::str(made.constFirst().values, "overlayKey"), QString("factory_tv"));
        QVERIFY(top->findChild<FactoryBoardScreen *>());
        settle();
        QCOMPARE(gets(), 1);
        // Safe to read through only because the count above has shown that a request exists.
        const KLocalHttpRequest request = *m_env->server->lastTo(kPath);
        QCOMPARE(request.queryValue("screen_lang"), screenLang);
        QCOMPARE(request.queryValue("ui_lang"), session);
        // Escape leaves the board.
        QTest::keyClick(top->findChild<FactoryBoardScreen *>(), Qt::Key_Escape);
        // Leaving is not finished when the key event returns, hence the wait for the window to go.
        QVERIFY(kWaitFor([this] { return !m_env->top(); }));
    }

    void aLoadAskedForWhileOneRunsIsDropped()
    {
        hold();
        FactoryBoardScreen *board = openBoard();
        settle(1);
        QCOMPARE(gets(), 1);
        // Both refresh keys ask while the first request is held. The count stays at 1, so the load
        // is dropped and not queued for later.
        QTest::keyClick(board, Qt::Key_F5);
        QTest::keyClick(board, Qt::Key_R, Qt::ControlModifier);
        settle(1);
        QCOMPARE(gets(), 1);
        // Closed with the answer on its way: nothing is applied and nothing asks again.
        delete board;
        m_held.constFirst()->respondJson(200, page({{"refresh_ms", 5000}}));
        settle();
        // Long enough to show any timer left behind: 120 s holds 24 refresh periods of 5 s and two
        // retry minutes.
        m_clock->advance(120s);
        settle();
        QCOMPARE(gets(), 1);
        QVERIFY(!m_board);
    }

    // Requests fall at 0, 5 and 10 s; the language changes at 12 s and its load starts a new
    // period. The server asks for 3 s first and 60 s after that, and the last answer is repeated
    // for the later requests.
    void refreshKeepsTheFirstPeriodAndALanguageRestartsIt()
    {
        serve({page({{"refresh_ms", 3000}}), page({{"refresh_ms", 60000}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QCOMPARE(gets(), 1);
        // The page asked for 3000 ms and got 5000: a shorter period is raised to 5 s.
        QCOMPARE(board->refreshPeriodMs(), 5000LL);
        // One millisecond short of the period and then exactly on it, which pins both sides of the
        // limit.
        advance(4999ms);
        QCOMPARE(gets(), 1);
        advance(1ms);
        QCOMPARE(gets(), 2);
        // The second answer's 60 s does not change the running period.
        advance(5000ms);
        QCOMPARE(gets(), 3);
        advance(2000ms);
        tap("fb-lang-en");
        QCOMPARE(gets(), 3); // already English
        tap("fb-lang-pt");
        settle();
        QCOMPARE(gets(), 4);
        QCOMPARE(lastLang(), QString("pt"));
        QCOMPARE(board->refreshPeriodMs(), 60000LL); // a first load takes the answer's period
        advance(59999ms);
        QCOMPARE(gets(), 4);
        advance(1ms);
        QCOMPARE(gets(), 5);
    }

    // All four bodies are well-formed JSON sent with status 200, so the failure comes from their
    // content. Only a payload map whose `ok` is the boolean true is accepted.
    void aBrokenAnswerShowsTheErrorPaneAndRetries_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("ok as text") << QByteArray(R"({"payload":{"ok":"true"}})");
        QTest::newRow("ok as number") << QByteArray(R"({"payload":{"ok":1}})");
        QTest::newRow("no payload") << QByteArray(R"({"refresh_ms":5000})");
        QTest::newRow("payload no map") << QByteArray(R"({"payload":[true]})");
    }
    void aBrokenAnswerShowsTheErrorPaneAndRetries()
    {
        QFETCH(QByteArray, body);
        serve({body});
        FactoryBoardScreen *board = openBoard();
        settle();
        QVERIFY(board->cycle()->showsFailure());
        // A refused answer does not count as one: with no earlier data to keep, the pane takes the
        // place of the board.
        QVERIFY(!board->hasAnswer());
        auto *message = board->findChild<QLabel *>("error_message");
        QVERIFY(message);
        QCOMPARE(message->text(), S::t(QStringLiteral("common_error")));
        // Unattended, it tries again after a minute, and not before.
        advance(59s);
        QCOMPARE(gets(), 1);
        advance(1s);
        QCOMPARE(gets(), 2);
        // The retry button asks at once.
        auto *retry = board->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry);
        retry->click();
        settle();
        QCOMPARE(gets(), 3);
        // A good answer ends the minute's retries.
        serve({page()});
        // The stub is changed first, so the next automatic retry is the one that gets the good
        // page. It makes request number 4.
        advance(60s);
        QCOMPARE(gets(), 4);
        QVERIFY(board->hasAnswer());
        QVERIFY(!board->cycle()->showsFailure());
        // In steps of one period, so that each refresh is answered before the next falls due; a
        // load asked for while one runs would be dropped and spoil the count. Together the steps
        // cover a full minute, in which an old retry would add a 13th request.
        for (int i = 0; i < 12; ++i)
            advance(5s);
        QCOMPARE(gets(), 4 + 12); // only the refresh, every 5 s
    }

    // The asked columns and rows are upper limits. In 1000 by 500, four asked columns come down to
    // three. The wider window of 1920 allows one row where 1280 allows two in the same space, so
    // the window counts as well as the space. The result never falls below one card, whether
    // nothing, a negative number or too much is asked.
    void gridSizeFollowsTheSpaceAndTheWindow_data()
    {
        QTest::addColumn<qint64>("columns");
        QTest::addColumn<qint64>("rows");
        QTest::addColumn<QSizeF>("space");
        QTest::addColumn<qreal>("window");
        QTest::addColumn<QSize>("grid");
        QTest::newRow("1280") << 4LL << 2LL << QSizeF(1000, 500) << 1280.0 << QSize(3, 2);
        QTest::newRow("1920") << 4LL << 2LL << QSizeF(1000, 500) << 1920.0 << QSize(3, 1);
        QTest::newRow("1699") << 4LL << 3LL << QSizeF(1000, 600) << 1699.0 << QSize(3, 3);
        QTest::newRow("none asked") << 0LL << 0LL << QSizeF(1000, 500) << 1280.0 << QSize(1, 1);
        QTest::newRow("negative") << -3LL << -1LL << QSizeF(1000, 500) << 1280.0 << QSize(1, 1);
        QTest::newRow("no room") << 4LL << 2LL << QSizeF(100, 50) << 1280.0 << QSize(1, 1);
    }
    void gridSizeFollowsTheSpaceAndTheWindow()
    {
        QFETCH(qint64, columns);
        QFETCH(qint64, rows);
        QFETCH(QSizeF, space);
        QFETCH(qreal, window);
        QFETCH(QSize, grid);
        QCOMPARE(factory_board::gridSize(columns, rows, space, window), grid);
    }

    void pagesWrapBothWays()
    {
        // One step before the first page is the last, one past the last is the first, and with a
        // single page any number gives page 0.
        QCOMPARE(factory_board::wrapPage(-1, 3), 2);
        QCOMPARE(factory_board::wrapPage(3, 3), 0);
        QCOMPARE(factory_board::wrapPage(7, 1), 0);
        // Thirteen cards in a grid of 3 by 2 make pages of 6, 6 and 1, so the last page holds card
        // 13 alone. Going back from the first page must show exactly that one.
        serve({page({{"columns", 3}, {"rows", 2}}, {{"cards", cards(13)}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QCOMPARE(board->grid(), QSize(3, 2));
        QCOMPARE(board->textOf("fb-page"), QString("page 1 / 3 · 13 OS"));
        tap("fb-prev");
        QCOMPARE(board->textOf("fb-page"), QString("page 3 / 3 · 13 OS"));
        QVERIFY(item("fb-card-13"));
        QVERIFY(!item("fb-card-1"));
        tap("fb-next");
        QCOMPARE(board->textOf("fb-page"), QString("page 1 / 3 · 13 OS"));
        QVERIFY(item("fb-prev")->isEnabled());
        QCOMPARE(item("fb-next")->opacity(), 1.0);
    }

    void theFirstUpdateAfterABuildPaintsOnlyItsItem_data()
    {
        QTest::addColumn<bool>("turn");
        QTest::newRow("first build") << false;
        QTest::newRow("page turn") << true;
    }
    void theFirstUpdateAfterABuildPaintsOnlyItsItem()
    {
        // A build repaints the board whole; the first item that asks for a repaint after it
        // (the clock, a stage step) is painted alone, as every later one is, not with every
        // item the build placed.
        QFETCH(bool, turn);
        serve({page({{"columns", 3}, {"rows", 2}}, {{"cards", cards(13)}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QWidget *viewport = board->view()->viewport();
        // Records what the viewport paints from here on. The first build is already painted by
        // now, so the "first build" row starts from a quiet board.
        KPaintedRegion painted(viewport);
        const int builds = board->buildCount();
        if (turn)
            tap("fb-next");
        kDrainEvents();
        QCOMPARE(board->buildCount(), builds + (turn ? 1 : 0));
        // A page turn is one new build and must repaint the whole viewport; the row without a turn
        // has no such repaint to check.
        if (turn)
            QCOMPARE(painted.region, QRegion(viewport->rect()));
        // Forgets the build's own repaint, so that only the item's update is measured below.
        painted.region = QRegion();
        QGraphicsObject *line = board->item(QStringLiteral("fb-page"));
        QVERIFY(line);
        line->update();
        kDrainEvents();
        // The item's box in view pixels. The margin of 3 leaves room for rounding and smooth
        // edges.
        const QRect box = board->view()
                              ->mapFromScene(line->mapRectToScene(line->boundingRect()))
                              .boundingRect()
                              .adjusted(-3, -3, 3, 3);
        // Without this an update that painted nothing at all could pass for a small one.
        QVERIFY(!painted.region.isEmpty());
        QVERIFY2(box.contains(painted.region.boundingRect()),
                 qPrintable(QStringLiteral("%1x%2")
                                .arg(painted.region.boundingRect().width())
                                .arg(painted.region.boundingRect().height())));
    }

    // A page that names no columns or rows gets a grid of one card, so three cards make three
    // pages. With 4 by 2 asked for, all three fit on one page and there is nothing to turn to.
    void onePageDisablesThePageButtonsAndNoGridShowsOneCard()
    {
        serve({page({}, {{"cards", cards(3)}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QCOMPARE(board->grid(), QSize(1, 1));
        QCOMPARE(board->textOf("fb-page"), QString("page 1 / 3 · 3 OS"));
        serve({page({{"columns", 4}, {"rows", 2}}, {{"cards", cards(3)}})});
        board->refresh();
        settle();
        QCOMPARE(board->textOf("fb-page"), QString("page 1 / 1 · 3 OS"));
        for (const char *name : {"fb-prev", "fb-next"}) {
            QVERIFY(!item(name)->isEnabled());
            // Dimmed, disabled and not tappable are separate properties of the box; all three are
            // checked so that none can drift from the others.
            QCOMPARE(item(name)->opacity(), 0.35);
            QVERIFY(!item(name)->tappable());
        }
    }

    void stagesRotateOverTheUnfinishedOnes()
    {
        using factory_board::Card;
        // Goes through text because the card is read from kjson values, not from Qt's JSON
        // objects. Every card made here has id 7, the key under which its highlight is kept in
        // `focus`.
        const auto make = [](QJsonArray stages) {
            return Card::fromJson(
                kjson::parse(QJsonDocument(card(7, stages)).toJson())->as_object());
        };
        const Card abc = make({stage("a", "not_started"), stage("x", "done"),
                               stage("b", "in_progress"), stage("c", "paused")});
        QHash<qint64, QString> focus;
        // With no highlight set, the stage in progress is chosen, though it is neither the first
        // nor the first open one.
        QCOMPARE(factory_board::currentStage(abc, focus, "all")->key, QString("b"));
        QStringList seen;
        for (int i = 0; i < 3; ++i) {
            factory_board::rotate({abc}, focus, "all");
            seen << focus.value(7);
        }
        // The rotation starts from the current stage b, goes on to c, wraps round to a and returns
        // to b. The finished x between a and b is never shown.
        QCOMPARE(seen, QStringList({"c", "a", "b"}));
        // All done: the first stage, and nothing moves; one open stage stays.
        focus.clear();
        const Card done = make({stage("a", "done"), stage("b", "done")});
        QCOMPARE(factory_board::currentStage(done, focus, "all")->key, QString("a"));
        factory_board::rotate({done, make({stage("a", "done"), stage("b", "paused")})}, focus,
                              "all");
        QVERIFY(focus.isEmpty());
        // A stage filter wins over the running stage and stops the rotation; a tapped chip
        // still wins on its card.
        QCOMPARE(factory_board::currentStage(abc, focus, "a")->key, QString("a"));
        factory_board::rotate({abc}, focus, "a");
        QVERIFY(focus.isEmpty());
        focus[7] = "c";
        QCOMPARE(factory_board::currentStage(abc, focus, "a")->key, QString("c"));
        // A highlight of a key the card lacks falls through; a card without stages has none.
        focus[7] = "zz";
        QCOMPARE(factory_board::currentStage(abc, focus, "all")->key, QString("b"));
        // A card with no stages gives null, so callers must check before they read the key.
        QVERIFY(!factory_board::currentStage(make({}), focus, "all"));
    }

    // Card 1 has three open stages to step through; card 2 has only b and stays on it. Both are on
    // the same page, so a change on one card can be checked against the other.
    void theBoardRotatesEveryFourSecondsAndTheFilterHoldsIt()
    {
        const QJsonArray stages = {stage("a", "not_started"), stage("b", "in_progress"),
                                   stage("c", "not_started")};
        serve({page({{"columns", 2}, {"rows", 1}},
                    {{"cards", QJsonArray{card(1, stages), card(2, {stage("b", "paused")})}}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QVERIFY(item("fb-chip-1-b")->property("current").toBool());
        advance(3s);
        QVERIFY(board->focus().isEmpty());
        // A stage step moves the highlight in place: no new scene.
        const int builds = board->buildCount();
        advance(1s);
        // The step must not build a new scene: only the two chips and the focus texts change. The
        // borders checked below, 2 for the current chip and 1 for the others, prove that both
        // chips were updated.
        QCOMPARE(board->buildCount(), builds);
        QCOMPARE(board->focus().value(1), QString("c"));
        QVERIFY(item("fb-chip-1-c")->property("current").toBool());
        QVERIFY(!item("fb-chip-1-b")->property("current").toBool());
        QCOMPARE(item("fb-chip-1-c")->borderWidth, 2.0);
        QCOMPARE(item("fb-chip-1-b")->borderWidth, 1.0);
        QCOMPARE(board->textOf("fb-focus-head-1"), QString("C · not_started"));
        advance(4s);
        // From c, the last open stage, the step wraps to a.
        QCOMPARE(board->focus().value(1), QString("a"));
        // The stage selector: that stage on every card, nothing moves; the board is held.
        QComboBox *selector = board->stageSelector();
        QCOMPARE(selector->count(), 4); // all, a, b, c
        selector->setCurrentIndex(selector->findData("b"));
        // Setting the index from code does not send `activated`, which Qt keeps for a choice by
        // the user, so the test sends it by hand.
        Q_EMIT selector->activated(selector->currentIndex());
        kDrainEvents();
        board->flush();
        QCOMPARE(board->filters().stage, QString("b"));
        QVERIFY(board->paused());
        QVERIFY(item("fb-chip-1-b")->property("current").toBool());
        // The tap overrides the filter on card 1 alone; card 2 still shows the filtered stage b.
        tap("fb-chip-1-c");
        QVERIFY(item("fb-chip-1-c")->property("current").toBool());
        QVERIFY(item("fb-chip-2-b")->property("current").toBool());
        // A later answer without that stage key takes the filter back to all.
        serve({page({{"columns", 2}, {"rows", 1}},
                    {{"cards", QJsonArray{card(1, {stage("a", "done")})}}})});
        // Asked for directly, since the data must also be taken while the board is held. Only
        // stage a is left in the answer, so the filter on b has nothing to stand on.
        board->refresh();
        settle();
        QCOMPARE(board->filters().stage, QString("all"));
        QCOMPARE(selector->currentIndex(), 0);
    }

    // The page gives 45 s of idle time and 5 s between page turns. One card to a page makes three
    // pages, so a turn that slipped through the hold would show as another page.
    void aPressHoldsTheBoardUntilTheIdleMark()
    {
        const QJsonObject copy{{"resume_in", "back in {seconds} s"}};
        serve({page(
            {{"idle_ms", 45000}, {"rotate_ms", 5000}, {"columns", 1}, {"rows", 1}, {"copy", copy}},
            {{"cards", QJsonArray{card(1, {stage("a", "in_progress"), stage("b", "paused")},
                                       {{"overdue", true}}),
                                  card(2), card(3)}}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QCOMPARE(board->textOf("fb-state"), QString("auto · updating"));
        // With no name, the click lands on a bare spot of the view: a press anywhere holds the
        // board, not only one on a control.
        click(QString(), QPoint(5, 5));
        QVERIFY(board->paused());
        advance(1s);
        // One second of the 45 is gone, and the seconds left are put in place of {seconds} in the
        // page's copy.
        QCOMPARE(board->textOf("fb-state"), QString("back in 44 s"));
        // The viewer's choices; each one restarts the idle period.
        tap("fb-kpi-overdue");
        tap("fb-chip-1-b");
        board->searchField()->setText("order");
        // Setting the text from code does not send `textEdited`, which the board needs to see as
        // typing.
        Q_EMIT board->searchField()->textEdited("order");
        kDrainEvents();
        board->flush();
        QCOMPARE(board->filters().status, QString("overdue"));
        QCOMPARE(board->filters().search, QString("order"));
        QCOMPARE(board->focus().value(1), QString("b"));
        // Held: no page turns, no stage moves.
        advance(44s);
        QVERIFY(board->paused());
        QCOMPARE(board->focus().value(1), QString("b"));
        QCOMPARE(board->textOf("fb-state"), QString("back in 1 s"));
        advance(1s);
        // The end of the idle time undoes everything the viewer set, the text in the search field
        // included, and goes back to the first page. A new filter has to be cleared here too.
        QVERIFY(!board->paused());
        QCOMPARE(board->filters().status, QString("all"));
        QCOMPARE(board->filters().stage, QString("all"));
        QCOMPARE(board->filters().search, QString());
        QCOMPARE(board->searchField()->text(), QString());
        QVERIFY(board->focus().isEmpty());
        QCOMPARE(board->page(), 0);
        QCOMPARE(board->textOf("fb-state"), QString("auto · updating"));
        // Running again: the page turns at the rotation period.
        advance(5s);
        QCOMPARE(board->page(), 1);
    }

    void thePauseButtonActsOnTheStateItShowed()
    {
        serve({page()});
        FactoryBoardScreen *board = openBoard();
        settle();
        QCOMPARE(item("fb-pause")->property("icon").toString(), QString("pause"));
        // A real click, because the press alone already holds the board. A button that simply
        // flipped the state at release would find it held and let it run again; it has to act on
        // the state its icon showed before the press.
        click("fb-pause");
        QVERIFY(board->paused());
        QCOMPARE(item("fb-pause")->property("icon").toString(), QString("play"));
        QCOMPARE(item("fb-pause")->toolTip(), QString("resume"));
        click("fb-pause");
        QVERIFY(!board->paused());
        QCOMPARE(item("fb-pause")->property("icon").toString(), QString("pause"));
        advance(1s);
        QCOMPARE(board->textOf("fb-state"), QString("auto · updating"));
    }

    void theCodeOpensTheWorkOrder()
    {
        serve({page({}, {{"cards", QJsonArray{card(42)}}})});
        openBoard();
        settle();
        m_env->recordScreens();
        tap("fb-code-42");
        QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.constFirst().className, QString("DadiTicketScreen"));
        // The ticket is opened by the card's numeric id, 42, and not by the code OS-1042 that is
        // tapped.
        QCOMPARE(kjson::integer(m_env->made.constFirst().values, "ticketId"), 42);
    }

    // Portuguese swaps the two number separators and puts the day first. An unknown language falls
    // back to the Japanese forms, which match the English ones here.
    void formatsFollowTheDisplayLanguage_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("hours");
        QTest::addColumn<QString>("big");
        QTest::addColumn<QString>("date");
        QTest::newRow("en") << "en"
                            << "1.5"
                            << "1,234,567"
                            << "03/07";
        QTest::newRow("pt") << "pt"
                            << "1,5"
                            << "1.234.567"
                            << "07/03";
        QTest::newRow("jp") << "jp"
                            << "1.5"
                            << "1,234,567"
                            << "03/07";
        QTest::newRow("unknown reads jp") << "xx"
                                          << "1.5"
                                          << "1,234,567"
                                          << "03/07";
    }
    void formatsFollowTheDisplayLanguage()
    {
        QFETCH(QString, lang);
        QFETCH(QString, hours);
        QFETCH(QString, big);
        QFETCH(QString, date);
        // Minutes become hours by dividing by 60: 90 gives 1.5, with the language's own decimal
        // sign.
        QCOMPARE(KWallDisplay::numIn(90.0 / 60, lang), hours);
        QCOMPARE(KWallDisplay::numIn(1234567, lang), big);
        QCOMPARE(KWallDisplay::numIn(2, lang), QString("2"));
        // A value that rounds to zero from below must lose its minus sign as well.
        QCOMPARE(KWallDisplay::numIn(-0.01, lang), QString("0"));
        QCOMPARE(KWallDisplay::shortDateIn("2025-03-07", lang), date);
        // A date without a day cannot be put in the short form, so the text is shown as it came.
        QCOMPARE(KWallDisplay::shortDateIn("2025-03", lang), QString("2025-03"));
        QCOMPARE(KWallDisplay::shortDateIn("", lang), QString());
    }

    void cardsShowHoursPiecesAndDates()
    {
        // `missing` marks gaps in the data. With it, zero planned or remaining minutes read as
        // unknown and show a dash, while zero worked minutes stay a true "0 h". Card 3 has the
        // same zeros without the flag and shows them as hours. The worked time of card 2 comes as
        // text and is still read: "90" gives 1.5 h.
        const QJsonArray list = {card(1, {},
                                      {{"missing", true},
                                       {"planned_minutes", 0},
                                       {"worked_minutes", 0},
                                       {"remaining_minutes", 30},
                                       {"required", 4},
                                       {"completed", 3},
                                       {"due", "2025-03-07"}}),
                                 card(2, {},
                                      {{"missing", true},
                                       {"planned_minutes", 120},
                                       {"remaining_minutes", 0},
                                       {"worked_minutes", "90"},
                                       {"required", 0},
                                       {"completed", 2},
                                       {"due", "2025-03"}}),
                                 card(3, {}, {{"planned_minutes", 0}, {"remaining_minutes", 0}})};
        serve({page({{"columns", 3}, {"rows", 1}, {"copy", QJsonObject{{"planned", "Plan"}}}},
                    {{"cards", list}, {"kpi", QJsonObject{{"all", 1234567}}}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QCOMPARE(board->textOf("fb-hours-1-planned"), QString("—"));
        QCOMPARE(board->textOf("fb-hours-1-worked"), QString("0 h"));
        QCOMPARE(board->textOf("fb-hours-1-remaining"), QString("0.5 h"));
        QCOMPARE(board->textOf("fb-hours-2-planned"), QString("2 h"));
        QCOMPARE(board->textOf("fb-hours-2-worked"), QString("1.5 h"));
        QCOMPARE(board->textOf("fb-hours-2-remaining"), QString("—"));
        QCOMPARE(board->textOf("fb-hours-3-planned"), QString("0 h")); // not missing
        // 3 of 4 pieces fill 0.75 of the bar. With none required the share is 0, whatever was
        // completed, so there is no division by zero.
        QCOMPARE(item<QGraphicsObject>("fb-bar-1")->property("share").toDouble(), 0.75);
        QCOMPARE(item<QGraphicsObject>("fb-bar-2")->property("share").toDouble(), 0.0);
        QVERIFY(item<QGraphicsObject>("fb-missing-1"));
        QVERIFY(!item<QGraphicsObject>("fb-missing-3"));
        QCOMPARE(board->textOf("fb-due-1"), QString("03/07"));
        QCOMPARE(board->textOf("fb-due-2"), QString("2025-03"));
        QCOMPARE(board->textOf("fb-due-3"), QString("no_due")); // the key without copy
        QCOMPARE(board->textOf("fb-kpi-value-all"), QString("1,234,567"));
        // Portuguese: number separators and date order at once, texts with the next answer.
        hold();
        tap("fb-lang-pt");
        settle(1);
        QCOMPARE(board->textOf("fb-kpi-value-all"), QString("1.234.567"));
        QCOMPARE(board->textOf("fb-due-1"), QString("07/03"));
        QCOMPARE(board->textOf("fb-hours-2-worked"), QString("1,5 h"));
    }

    void theClockRunsOnTheServersTime_data()
    {
        QTest::addColumn<QString>("nowMs"); // JSON text, or empty for none
        QTest::addColumn<qint64>("offset");
        // The plus sign is only a marker: the time an hour ahead is worked out in the test itself,
        // so that it is not already old when the row runs.
        QTest::newRow("an hour ahead") << "+" << 3600000LL;
        QTest::newRow("absent") << "" << 0LL;
        QTest::newRow("zero") << "0" << 0LL;
        QTest::newRow("negative") << "-5" << 0LL;
    }
    void theClockRunsOnTheServersTime()
    {
        QFETCH(QString, nowMs);
        QFETCH(qint64, offset);
        QJsonObject payload;
        if (nowMs == u"+")
            payload.insert("now_ms", QDateTime::currentMSecsSinceEpoch() + 3600000);
        else if (!nowMs.isEmpty())
            payload.insert("now_ms", nowMs.toLongLong());
        serve({page({}, payload)});
        FactoryBoardScreen *board = openBoard();
        settle();
        // Five seconds of slack, since the system clock runs on between making the answer and
        // reading the offset. Zero and negative server times count as none and leave the offset at
        // 0.
        QVERIFY(qAbs(board->clockOffsetMs() - offset) < 5000);
        // The painted clock is Japan's, nine hours ahead of UTC, with the server's offset on top:
        // at 00:00 UTC, an hour ahead, it shows 10:00.
        const QDateTime japan = QDateTime::currentDateTimeUtc().addSecs(9 * 3600 + offset / 1000);
        const QTime shown = QTime::fromString(board->textOf("fb-clock"), "HH:mm:ss");
        QVERIFY(shown.isValid());
        const int apart = qAbs(shown.secsTo(japan.time()));
        // Near midnight the two readings can fall on either side of it: 23:59:59 against 00:00:01
        // is 86398 s apart by secsTo but really 2 s, so a difference close to a full day passes
        // too.
        QVERIFY2(apart < 5 || apart > 86400 - 5, qPrintable(board->textOf("fb-clock")));
    }

    void aFailedRefreshMarksTheFooterUntilTheNextGoodAnswer()
    {
        serve({page({{"columns", 2}, {"rows", 1}}, {{"cards", cards(2)}})});
        FactoryBoardScreen *board = openBoard();
        settle();
        QCOMPARE(board->textOf("fb-live"), QString("live"));
        // The failure is an HTTP status this time, after a good first load, and it meets the board
        // at its regular 5 s refresh.
        serveScripts({KScript::json(500, R"({"error":"down"})")});
        advance(5s);
        QVERIFY(board->stale());
        QCOMPARE(board->textOf("fb-live"), QString("unavailable"));
        QCOMPARE(item<V2Text>("fb-live")->style().color, dashboard_style::kStaleText);
        QVERIFY(item("fb-card-1")); // the last data stays
        // The error pane is for a board with nothing to show; once there is data, a failed refresh
        // only marks the footer.
        QVERIFY(!board->cycle()->showsFailure());
        serve({page()});
        advance(5s);
        QVERIFY(!board->stale());
        QCOMPARE(item<V2Text>("fb-live")->style().color, dashboard_style::kLiveText);
        // The good answer is applied in full: its card list is empty, so the old cards give way to
        // the empty text.
        QCOMPARE(board->textOf("fb-empty"), QString("empty"));
    }

    void statusAndSearchFilterTheCards()
    {
        using factory_board::Filters;
        const auto make = [](QJsonObject extra, QJsonArray stages = {}) {
            return factory_board::Card::fromJson(
                kjson::parse(QJsonDocument(card(1, stages, extra)).toJson())->as_object());
        };
        // Takes the three filters together; "all" or an empty search leaves that one open, so each
        // check below tries a single filter.
        const auto passes = [](const factory_board::Card &c, const char *status,
                               const char *stageKey, const char *search) {
            Filters f;
            f.status = QString::fromLatin1(status);
            f.stage = QString::fromLatin1(stageKey);
            f.search = QString::fromUtf8(search);
            return factory_board::passes(c, f);
        };
        QJsonObject person{{"name", "Tanaka"}};
        QJsonObject weld = stage("weld", "in_progress");
        // A number among the assigned people is read as text and can be searched for, and an
        // active person that is not a map is passed over without losing the card.
        weld.insert("assigned", QJsonArray{"Souza", 7});
        weld.insert("active_people", QJsonArray{person, "not a map"});
        const factory_board::Card c =
            make({{"status", "paused"}, {"overdue", true}, {"missing", "true"}},
                 {stage("cut", "done"), weld});
        QVERIFY(passes(c, "all", "all", ""));
        QVERIFY(passes(c, "paused", "all", ""));
        QVERIFY(!passes(c, "in_progress", "all", ""));
        // "overdue" is tested against the card's flag, not its status, which is "paused" here; the
        // same card therefore passes under both.
        QVERIFY(passes(c, "overdue", "all", ""));
        QVERIFY(!passes(c, "missing", "all", "")); // only the boolean true counts
        QVERIFY(passes(c, "all", "weld", ""));
        QVERIFY(!passes(c, "all", "cut", "")); // done there
        // Blanks round the search text and the case of the letters do not count. The name is found
        // inside a stage's active people, not on the card itself.
        QVERIFY(passes(c, "all", "all", "  TANAKA "));
        QVERIFY(passes(c, "all", "all", "souza"));
        QVERIFY(passes(c, "all", "all", "7"));
        QVERIFY(passes(c, "all", "all", "os-1001"));
        QVERIFY(!passes(c, "all", "all", "nobody"));
    }
};

// Supplies a main function with an application object, which the widgets here need before any of
// them is made, and runs the private slots as tests.
QTEST_MAIN(TstFactoryBoard)
#include "tst_factory_board.moc"
