// The operations dashboard against the loopback server: what it asks for and when, its
// back-off, pauses, forbidden and signed-out handling, and the arrangements of its views, on a
// clock the test moves.
#include "screen_test_env.h"

#include "core/session.h"
#include "manual_clock.h"
#include "screens/automation_board/dx_v2_machines.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

namespace {

// The handler in start() is bound to this path and requests() counts by it, so a request the
// screen sends anywhere else is neither scripted nor counted.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/dx_v2_page.php");
using std::chrono::milliseconds;
using std::chrono::seconds;

// 2025-05-12 10:00 in Japan.
constexpr qint64 kWall = 1746975600 + 10 * 3600;

// Writes the server's answer by hand. generatedAt sets the age the status pill works from, texts
// adds the server's own wording, and live adds one running task on an online machine, which gives
// the screen's flow a live edge.
QByteArray snapshot(qint64 generatedAt, bool texts, bool live = true)
{
    // The 38 of build_ms comes back in the footer as "API 38 ms"; day0 is midnight in Japan, ten
    // hours before kWall.
    QByteArray body = "{\"generated_at\":" + QByteArray::number(generatedAt) +
                      ",\"build_ms\":38,\"day0\":1746975600";
    // Without live both keys are left out rather than sent as empty lists, so the tests that pass
    // false also cover an answer with no such members.
    if (live)
        body += ",\"tasks\":[{\"name\":\"a\",\"state\":\"running\",\"account\":\"Contact\","
                "\"machine\":\"m1\"}],\"machines\":[{\"id\":\"m1\",\"online\":true}]";
    if (texts)
        body += ",\"t\":{\"title\":\"Central PT\",\"foot\":\"Rodape\",\"live\":\"AO VIVO\"}";
    return body + "}";
}

} // namespace

// Runs one dashboard at a time on two separate times: m_wall is the time of day that DxFmt reads,
// m_clock is what makes timers fire. pass() moves both together; a test that needs an exact age
// without a poll moves m_wall alone. A test usually fills m_answers, calls start(), then open().
class TstDxV2Screen : public QObject {
    Q_OBJECT
private:
    // Declared before m_env so that the environment is destroyed first in the destructor too, the
    // same order cleanup() keeps.
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // Seconds since the epoch. A change here notifies nobody: the screen sees it at its next
    // reading, so tests follow it with clockTick() or a timer.
    qint64 m_wall = kWall;
    // What the server answers, in turn; the last one stays.
    QList<KScript> m_answers;
    // Index of the next scripted answer. It counts answers given, not requests received, so a held
    // request does not use one up.
    int m_served = 0;
    // The shared pointers keep unanswered exchanges alive until a test replies to them or
    // cleanup() drops them.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;
    bool m_hold = false;

    // Builds the clock before the environment, so it is in place before any screen makes its
    // timers. Size and language are parameters because the layout and wording tests depend on them
    // from the first frame.
    void start(QSize size = QSize(1440, 900), const char *lang = "en")
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(size, QStringList{}, lang);
        m_served = 0;
        m_held.clear();
        // The handler reads m_hold, m_answers and m_wall afresh on each request, so a test may
        // change them between two loads without calling start() again.
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (m_hold) {
                m_held.append(exchange);
                return;
            }
            // With three answers, requests 0, 1 and 2 take their own and request 3 takes index
            // min(3, 2) = 2, the last again. An empty script answers with a snapshot generated at
            // the present m_wall, so its data is new on arrival.
            const KScript s = m_answers.isEmpty()
                                  ? KScript::json(200, snapshot(m_wall, false))
                                  : m_answers[std::min<qsizetype>(m_served, m_answers.size() - 1)];
            ++m_served;
            exchange->respond(s.status, s.headers, s.body);
        });
    }

    // Pushes a dashboard that polls every 10 s and waits for its first load. The pointer holds
    // only while the page is on the navigator: popping deletes it, as the tests that watch a
    // QPointer show.
    DxV2Screen *open()
    {
        auto *screen = new DxV2Screen(seconds(10));
        m_env->navigator->push(screen);
        // QVERIFY and QFAIL leave with a plain return, which does not compile in a function
        // returning a pointer. The failure is recorded through qFail instead, and the screen is
        // returned all the same.
        if (!kSettle())
            QTest::qFail("the first load did not settle", __FILE__, __LINE__);
        return screen;
    }

    // Counts requests as they arrive, answered or not, so a request kept in m_held is already
    // included.
    [[nodiscard]] QList<KLocalHttpRequest> requests() const
    {
        return m_env->server->requestsTo(kPath);
    }
    [[nodiscard]] QString lastQuery() const
    {
        const QList<KLocalHttpRequest> all = requests();
        return all.isEmpty() ? QString() : QString::fromUtf8(all.last().rawQuery);
    }
    // Moves both times by the same step and waits for whatever that sets off. A failed QVERIFY in
    // here leaves just this helper; the calling test runs on with the failure recorded.
    void pass(milliseconds by)
    {
        // The wall moves first so that timers fired by advance() read the new time. It counts
        // whole seconds: 1500 ms would add 1 s here but 1.5 s to the timers, so steps should be
        // full seconds.
        m_wall += by.count() / 1000;
        m_clock->advance(by);
        QVERIFY(kSettle());
    }
    static QString lineText(QWidget *root, const char *name)
    {
        QWidget *w = root->findChild<QWidget *>(QString::fromLatin1(name));
        if (auto *line = qobject_cast<DxLine *>(w))
            return line->text();
        if (auto *label = qobject_cast<QLabel *>(w))
            return label->text();
        return QStringLiteral("<none>");
    }
    // isVisibleTo() asks whether the widget would show if root did, so the answer does not change
    // when the page is covered or its window minimised. A widget that does not exist counts as not
    // shown.
    static bool shown(QWidget *root, const char *name)
    {
        QWidget *w = root->findChild<QWidget *>(QString::fromLatin1(name));
        return w && w->isVisibleTo(root);
    }

private Q_SLOTS:
    // Runs before each test function and each data row. It does not call start(), because the
    // tests choose size, language and answers first.
    void init()
    {
        m_wall = kWall;
        m_answers.clear();
        m_hold = false;
        DxFmt::setClock([this] { return m_wall; });
    }
    // Also runs after a test that left early on a failure, so nothing may leak into the next one.
    // The environment goes before the clock its timers run on.
    void cleanup()
    {
        m_held.clear();
        m_env.reset();
        m_clock.reset();
        // Takes the lambda, which points at this object, out of DxFmt once no screen is left to
        // call it.
        DxFmt::setClock({});
        // Motion is off by default here; a test that wants it turns it on itself, before the
        // screen opens.
        KMotion::setFactor(0);
    }

    void asksForTextsUntilItHasThem_data()
    {
        QTest::addColumn<bool>("withTexts");
        QTest::newRow("answer with its text table") << true;
        QTest::newRow("answer without texts") << false;
    }
    // The screen sends t=1 until an answer has carried the text table. With the table the three
    // requests carry 1, nothing, nothing; without it they carry 1, 1, 1.
    void asksForTextsUntilItHasThem()
    {
        QFETCH(bool, withTexts);
        start(QSize(1440, 900), "pt");
        // A single answer is served to all three loads, so in the second row the table never
        // arrives and the screen has to go on asking.
        m_answers = {KScript::json(200, snapshot(kWall, withTexts))};
        DxV2Screen *screen = open();
        QCOMPARE(requests().size(), 1);
        const KLocalHttpRequest first = requests().first();
        QCOMPARE(first.queryValue(QStringLiteral("parte")), QStringLiteral("snapshot"));
        QCOMPARE(first.queryValue(QStringLiteral("t")), QStringLiteral("1"));
        QCOMPARE(first.queryValue(QStringLiteral("ui_lang")), QStringLiteral("pt"));
        QCOMPARE(first.queryValue(QStringLiteral("tenant")), QStringLiteral("acme"));
        QCOMPARE(first.header("Authorization"), QByteArray("Bearer T"));
        // Without a title from the server the screen shows its built-in one in the session's
        // language.
        QCOMPARE(lineText(screen, "dx2_title"),
                 withTexts ? QStringLiteral("Central PT")
                           : QStringLiteral("DX v2 · Central de operações"));
        pass(seconds(10));
        QCOMPARE(requests().size(), 2);
        // QString() compares equal to an empty string, so this accepts a missing t as well as a
        // blank one.
        QCOMPARE(requests().last().queryValue(QStringLiteral("t")),
                 withTexts ? QString() : QStringLiteral("1"));
        pass(seconds(10));
        QCOMPARE(requests().size(), 3);
        QCOMPARE(requests().last().queryValue(QStringLiteral("t")),
                 withTexts ? QString() : QStringLiteral("1"));
    }

    // Texts fetched for one language must not outlive a change to another: the built-in wording
    // takes over at once, and the next poll asks for the table again.
    void anotherLanguageFallsBackAtOnce()
    {
        start(QSize(1440, 900), "pt");
        m_answers = {KScript::json(200, snapshot(kWall, true))};
        DxV2Screen *screen = open();
        QCOMPARE(lineText(screen, "dx2_title"), QStringLiteral("Central PT"));
        QVERIFY(lineText(screen, "dx2_footer").startsWith(u"Rodape"));
        // The clock stands still from here to the checks on the title and footer, so no timed poll
        // takes part in the switch.
        kAwait(KSession::instance().setLang(QStringLiteral("jp")));
        kDrainEvents();
        QCOMPARE(lineText(screen, "dx2_title"), QStringLiteral("DX v2 · オペレーション・センター"));
        // Only the beginning is compared because the footer goes on with the render and API times.
        QVERIFY(lineText(screen, "dx2_footer").startsWith(u"foot"));
        QCOMPARE(screen->t().lang(), QStringLiteral("jp"));
        pass(seconds(10));
        QVERIFY(!requests().isEmpty());
        // Having the Portuguese table does not count for Japanese, so t=1 is back together with
        // the new ui_lang.
        QCOMPARE(requests().last().queryValue(QStringLiteral("t")), QStringLiteral("1"));
        QCOMPARE(requests().last().queryValue(QStringLiteral("ui_lang")), QStringLiteral("jp"));
    }

    // The delay doubles with each failure up to one minute: 10, 20, 40, then 60 instead of 80, and
    // 60 again. A success returns it to 10 s and clears the failure count.
    void backsOffAfterFailures()
    {
        start();
        const KScript fail = KScript::json(500, "{\"error\":\"boom\"}");
        // One answer for each of the six requests: the opening load, four failures and the
        // recovery.
        m_answers = {KScript::json(200, snapshot(kWall, false)), fail, fail, fail, fail,
                     KScript::json(200, snapshot(kWall, false))};
        DxV2Screen *screen = open();
        QCOMPARE(screen->pollTimer()->interval(), milliseconds(seconds(10)));
        QVERIFY(screen->pollTimer()->isActive());
        // Entry i is the wait before failing poll i and entry i + 1 the interval expected after
        // it, which is why four rounds need five entries.
        const QList<int> delays{10, 20, 40, 60, 60};
        for (qsizetype i = 0; i < 4; ++i) {
            pass(seconds(delays[i]));
            // The opening load is request 1, so round i = 0 ends with two requests and one
            // failure.
            QCOMPARE(requests().size(), int(i) + 2);
            QCOMPARE(screen->fails(), int(i) + 1);
            QCOMPARE(screen->pollTimer()->interval(), milliseconds(seconds(delays[i + 1])));
            QVERIFY(screen->pollTimer()->isActive());
            // The last snapshot stays on screen.
            QVERIFY(shown(screen, "dx2_fixed"));
        }
        // Nothing earlier than the armed delay.
        pass(seconds(59));
        // After 59 of the 60 seconds the count is still 5; the one second that follows brings the
        // sixth request.
        QCOMPARE(requests().size(), 5);
        pass(seconds(1));
        QCOMPARE(requests().size(), 6);
        QCOMPARE(screen->fails(), 0);
        QCOMPARE(screen->pollTimer()->interval(), milliseconds(seconds(10)));
    }

    // The pill's colour depends on the snapshot's age and on whether the last load failed. m_wall
    // and m_clock are moved separately so that the age can sit exactly on a limit without another
    // poll changing the state.
    void statusPillFollowsAgeAndFailures()
    {
        start();
        m_answers = {KScript::json(200, snapshot(kWall, false)),
                     KScript::json(500, "{\"error\":\"boom\"}"),
                     KScript::json(200, snapshot(kWall, false))};
        DxV2Screen *screen = open();
        QWidget *pill = screen->findChild<QWidget *>(QStringLiteral("dx2_status"));
        QVERIFY(pill);
        QCOMPARE(pill->property("color").toString(), QStringLiteral("#3dffa8"));
        // No text table has come, so the info shows the bare key.
        QCOMPARE(pill->property("info").toString(), QStringLiteral("updated_ago"));
        // One failure: green while the data is at most 30 s old, then red.
        m_wall = kWall + 10;
        // Fires the first poll, which gets the 500 and leaves the earlier snapshot in use.
        m_clock->advance(seconds(10));
        QVERIFY(kSettle());
        QCOMPARE(screen->fails(), 1);
        // The pill is looked up again after each load, because a load may have replaced the widget
        // and the old pointer would dangle.
        pill = screen->findChild<QWidget *>(QStringLiteral("dx2_status"));
        // Age 30 is still within the limit after a failure, age 31 is over it; clockTick() makes
        // the pill take the new time.
        m_wall = kWall + 30;
        screen->clockTick();
        QCOMPARE(pill->property("color").toString(), QStringLiteral("#3dffa8"));
        m_wall = kWall + 31;
        screen->clockTick();
        QCOMPARE(pill->property("color").toString(), QStringLiteral("#ff5d7a"));
        QCOMPARE(pill->property("info").toString(), screen->t()("offline"));
        // A snapshot again (the same generation time): amber once it is over 45 s old.
        m_clock->advance(seconds(20));
        // The 20 s are the back-off after one failure. The answer again says it was generated at
        // kWall, so the age runs on from there while the cleared failure count raises the limit
        // from 30 to 45 s.
        QVERIFY(kSettle());
        QCOMPARE(screen->fails(), 0);
        pill = screen->findChild<QWidget *>(QStringLiteral("dx2_status"));
        m_wall = kWall + 45;
        screen->clockTick();
        QCOMPARE(pill->property("color").toString(), QStringLiteral("#3dffa8"));
        m_wall = kWall + 46;
        screen->clockTick();
        QCOMPARE(pill->property("color").toString(), QStringLiteral("#ffc24a"));
        // The clock reads Japan time.
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("dx2_clock"))->property("text"),
                 QVariant(QStringLiteral("10:00:46")));
    }

    // The blink has no timer of its own: each clock tick works out the dot's strength from the
    // second it shows, and the motion setting decides whether odd seconds dim it.
    void theLiveDotBlinksWithTheClockUnlessMotionIsOff()
    {
        start();
        m_answers = {KScript::json(200, snapshot(kWall, true))};
        KMotion::setFactor(1);
        DxV2Screen *screen = open();
        auto *pill = screen->findChild<KChipLabel *>(QStringLiteral("dx2_status"));
        QVERIFY(pill);
        QCOMPARE(pill->text(), QStringLiteral("AO VIVO"));
        // Taken before the first dimmed tick, so every later phase is measured against the lit
        // pill.
        const QSize size = pill->sizeHint();
        struct Step {
            qint64 wall;
            bool motion;
            int dotAlpha;
            int glowAlpha;
        };
        // Lit on even seconds, at 45 % on odd ones; always lit without motion.
        const Step steps[] = {{kWall + 1, true, 115, 55},   {kWall + 2, true, 255, 122},
                              {kWall + 3, true, 115, 55},   {kWall + 5, false, 255, 122},
                              {kWall + 6, false, 255, 122}, {kWall + 7, true, 115, 55}};
        for (const Step &step : steps) {
            KMotion::setFactor(step.motion ? 1 : 0);
            m_wall = step.wall;
            screen->clockTick();
            QCOMPARE(pill->chipStyle().dot.alpha(), step.dotAlpha);
            // The glow dims with the dot; the pill keeps its size and its colour.
            QCOMPARE(pill->chipStyle().dotGlow.alpha(), step.glowAlpha);
            QCOMPARE(pill->sizeHint(), size);
            QCOMPARE(pill->property("color").toString(), QStringLiteral("#3dffa8"));
            QCOMPARE(pill->accessibleName(),
                     pill->text() + QStringLiteral(" · ") + pill->property("info").toString());
        }
        // Nothing else repaints it between ticks: the phase holds while the clock stands.
        kDrainEvents();
        // The last step was an odd second with motion on, so the dimmed value has to remain after
        // the events are drained.
        QCOMPARE(pill->chipStyle().dot.alpha(), 115);
    }

    // One load at a time: while a request is unanswered, the retry button, F5 and the poll timer
    // must not start another.
    void retryWhileALoadRunsSendsNothing()
    {
        start();
        m_answers = {KScript::json(500, "{}")};
        DxV2Screen *screen = open();
        QVERIFY(shown(screen, "dx2_offline"));
        QVERIFY(!shown(screen, "dx2_office"));
        auto *retry = screen->findChild<QAbstractButton *>(QStringLiteral("dx2_retry"));
        QVERIFY(retry);
        // From here requests stay open, which keeps the load started by the first click running
        // for as long as the test needs.
        m_hold = true;
        retry->click();
        // One request is left unanswered on purpose, so the wait is told to expect it.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(requests().size(), 2);
        // Looked up again, since the first click may have rebuilt the offline view.
        retry = screen->findChild<QAbstractButton *>(QStringLiteral("dx2_retry"));
        retry->click();
        QTest::keyClick(screen, Qt::Key_F5);
        // Longer than the 20 s back-off after one failure, so a timer left running would have
        // fired.
        m_clock->advance(seconds(30));
        QVERIFY(kSettleHolding(1));
        QCOMPARE(requests().size(), 2);
        // The hold ends before the held request is answered, so whatever the screen sends
        // afterwards gets a normal reply.
        m_hold = false;
        m_answers = {KScript::json(200, snapshot(kWall, false))};
        m_served = 0;
        m_held.takeFirst()->respondJson(200, snapshot(kWall, false));
        QVERIFY(kSettle());
        QVERIFY(shown(screen, "dx2_fixed"));
        QVERIFY(shown(screen, "dx2_office"));
    }

    void forbiddenStopsForGood_data()
    {
        QTest::addColumn<bool>("pushed");
        QTest::newRow("pushed") << true;
        QTest::newRow("first page") << false;
    }
    // A 403 ends loading for the life of the page: neither time nor being covered and shown again
    // brings another request. The close button appears only when the page was pushed, not when it
    // replaced the first page.
    void forbiddenStopsForGood()
    {
        QFETCH(bool, pushed);
        start();
        m_answers = {KScript::json(403, "{\"reason\":\"dx_grant_missing\",\"message\":\"no\"}")};
        auto *screen = new DxV2Screen(seconds(10));
        if (pushed)
            m_env->navigator->push(screen);
        else {
            QCoro::Task<QVariant> replaced = m_env->navigator->replace(screen);
        }
        QVERIFY(kSettle());
        QVERIFY(shown(screen, "dx2_forbidden"));
        QVERIFY(!shown(screen, "dx2_top"));
        // The code in brackets is the answer's reason; the title is the screen's own wording, not
        // the answer's message "no".
        QCOMPARE(lineText(screen, "dx2_forbidden-code"), QStringLiteral("(dx_grant_missing)"));
        QCOMPARE(lineText(screen, "dx2_forbidden-title"),
                 QStringLiteral("You don't have access to this page"));
        QCOMPARE(shown(screen, "dx2_close"), pushed);
        QVERIFY(!screen->pollTimer()->isActive());
        // Twice the longest back-off delay, so even a poll on the slowest schedule would show up
        // in the count.
        pass(seconds(120));
        // Covering and uncovering makes a working dashboard load at once; this one must stay
        // silent.
        m_env->navigator->push(new QWidget);
        QVERIFY(kSettle());
        m_env->navigator->pop();
        QVERIFY(kSettle());
        pass(seconds(120));
        QCOMPARE(requests().size(), 1);
        QVERIFY(shown(screen, "dx2_forbidden"));
        if (pushed) {
            // Closing deletes the screen, possibly after click() has returned, so the test waits
            // on a guarded pointer. This has to come last because screen is invalid afterwards.
            QPointer<DxV2Screen> guard(screen);
            screen->findChild<QAbstractButton *>(QStringLiteral("dx2_close"))->click();
            QVERIFY(kWaitFor([&] { return !guard; }));
        }
    }

    // A 401 also stops polling, but not for good: the page keeps its spinner and loads again the
    // next time it is shown. Compare forbiddenStopsForGood(), where the same push and pop sends
    // nothing.
    void signedOutStopsUntilShownAgain()
    {
        start();
        m_answers = {KScript::json(401, "{\"error\":\"unauthenticated\"}"),
                     KScript::json(200, snapshot(kWall, false))};
        DxV2Screen *screen = open();
        QVERIFY(shown(screen, "dx2_spinner"));
        QVERIFY(!screen->pollTimer()->isActive());
        pass(seconds(120));
        QCOMPARE(requests().size(), 1);
        m_env->navigator->push(new QWidget);
        QVERIFY(kSettle());
        m_env->navigator->pop();
        QVERIFY(kSettle());
        QCOMPARE(requests().size(), 2);
        QVERIFY(shown(screen, "dx2_fixed"));
    }

    // A page that cannot be seen runs no timer and sends no request; on return it loads at once
    // instead of waiting for the next poll. Losing the focus alone is no reason to pause.
    void coveringAndMinimisingPause()
    {
        start();
        // Motion must be on before opening, or the animation timer would never run and its stop
        // could not be observed.
        KMotion::setFactor(1);
        DxV2Screen *screen = open();
        QVERIFY(screen->pollTimer()->isActive());
        QVERIFY(screen->clockTimer()->isActive());
        QVERIFY(screen->animTimer()->isActive());
        // Another program taking the focus stops nothing.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        kDrainEvents();
        QVERIFY(screen->pollTimer()->isActive() && screen->clockTimer()->isActive());
        // A page over the dashboard stops all three (pushed without its slide).
        KMotion::setFactor(0);
        m_env->navigator->push(new QWidget);
        QVERIFY(kSettle());
        QVERIFY(!screen->pollTimer()->isActive());
        QVERIFY(!screen->clockTimer()->isActive());
        QVERIFY(!screen->animTimer()->isActive());
        pass(seconds(60));
        QCOMPARE(requests().size(), 1);
        // The wall moves without the clock, so no tick can deliver the new time: now() matches
        // only if the screen reads it again on being shown.
        m_wall += 5;
        m_env->navigator->pop();
        QVERIFY(kSettle());
        QCOMPARE(requests().size(), 2);
        // The animation timer is not checked here, because motion has been off since the covering
        // page was pushed.
        QVERIFY(screen->clockTimer()->isActive());
        QCOMPARE(screen->now(), m_wall);
        // Minimised: the same.
        m_env->window->showMinimized();
        // The window's change of state reaches the screen through events, so the test waits for it
        // rather than checking at once.
        QVERIFY(kWaitFor([&] { return !screen->clockTimer()->isActive(); }));
        QVERIFY(!screen->pollTimer()->isActive());
        QVERIFY(!screen->animTimer()->isActive());
        m_env->window->showNormal();
        QVERIFY(kWaitFor([&] { return requests().size() == 3; }));
        QVERIFY(kSettle());
        QVERIFY(screen->clockTimer()->isActive());
        QVERIFY(screen->pollTimer()->isActive());
    }

    // The animation timer needs both a live edge and motion. The first half has motion without a
    // live edge, the second a live edge without motion.
    void animationNeedsLiveEdgesAndMotion()
    {
        start();
        KMotion::setFactor(1);
        m_answers = {KScript::json(200, snapshot(kWall, false, false))};
        DxV2Screen *screen = open();
        QVERIFY(!screen->animTimer()->isActive());
        // Gives the second half a fresh environment within one test. init() empties m_answers, so
        // the default snapshot with its running task is served; the first screen pointer is
        // invalid from here on.
        cleanup();
        init();
        start();
        DxV2Screen *reducedScreen = nullptr;
        KMotion::setFactor(0);
        reducedScreen = open();
        // Shows that a live edge is there, so only the missing motion can be what keeps the timer
        // off.
        QVERIFY(reducedScreen->flow()->anyLive());
        QVERIFY(!reducedScreen->animTimer()->isActive());
    }

    // Neighbouring rows separate the switches: 784 and 760 differ only in narrow, 760 and 730 only
    // in the side margin, and 1400 × 900 and 1400 × 500 in the view and the subtitle.
    void layoutsBySize_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("side");
        QTest::addColumn<bool>("narrow");
        QTest::addColumn<bool>("subtitle");
        QTest::addColumn<bool>("tilt");
        QTest::newRow("1400 × 900")
            << QSize(1400, 900) << "dx2_fixed" << 22 << false << false << false;
        QTest::newRow("1600 × 900")
            << QSize(1600, 900) << "dx2_fixed" << 22 << false << true << true;
        QTest::newRow("1400 × 500")
            << QSize(1400, 500) << "dx2_scroll" << 22 << false << true << false;
        QTest::newRow("730") << QSize(730, 900) << "dx2_scroll" << 12 << true << true << false;
        QTest::newRow("760") << QSize(760, 900) << "dx2_scroll" << 22 << true << true << false;
        QTest::newRow("784") << QSize(784, 900) << "dx2_scroll" << 22 << false << true << false;
    }
    void layoutsBySize()
    {
        QFETCH(QSize, size);
        QFETCH(QString, view);
        QFETCH(int, side);
        QFETCH(bool, narrow);
        QFETCH(bool, subtitle);
        QFETCH(bool, tilt);
        start(size);
        KMotion::setFactor(1);
        DxV2Screen *screen = open();
        // The screen has to fill the window exactly, since the expected widths below are worked
        // out from the window size.
        QCOMPARE(screen->size(), size);
        QVERIFY(shown(screen, view.toLatin1().constData()));
        QWidget *top = screen->findChild<QWidget *>(QStringLiteral("dx2_top"));
        // The bar's left edge in the screen's coordinates is the side margin.
        QCOMPARE(top->mapTo(screen, QPoint(0, 0)).x(), side);
        QCOMPARE(top->property("narrow").toBool(), narrow);
        QCOMPARE(shown(screen, "dx2_subtitle"), subtitle);
        QCOMPARE(screen->currentLayout().tilt, tilt);
        if (view == u"dx2_fixed") {
            const QList<DxTilt *> tilts = screen->findChildren<DxTilt *>();
            QCOMPARE(tilts.size(), 2);
            for (const DxTilt *t : tilts)
                QCOMPARE(t->isOn(), tilt);
            // For 1400 this is 1400 - 44 = 1356, so the left column is 298 and the right 325 after
            // cutting the fraction; for 1600 it is 1556, giving 342 and 373. The minimums of 250
            // and 280 are not reached in either row.
            const int w = size.width() - 2 * side;
            QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("dx2_col_left"))->width(),
                     std::max(int(0.22 * w), 250));
            QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("dx2_col_right"))->width(),
                     std::max(int(0.24 * w), 280));
        }
        // The office button opens the office view.
        m_env->recordScreens();
        auto *office = screen->findChild<QAbstractButton *>(QStringLiteral("dx2_office"));
        QVERIFY(office && office->isVisibleTo(screen));
        office->click();
        // Opening may finish after click() returns, so the test waits for the first recorded
        // screen before it reads the name.
        QVERIFY(kWaitFor([&] { return !m_env->made.isEmpty(); }));
        QCOMPARE(m_env->made.last().className, QStringLiteral("OfficeScreen"));
    }

    // Follows widget identity over five loads: a panel whose set of entries fits takes new data in
    // place, and one whose structure changes is replaced.
    void wallKeepsUnchangedPanels()
    {
        start();
        // The next two answers are cut from this one by replacing bytes, so they differ from it
        // only in what each step is about.
        const QByteArray first = snapshot(m_wall, true);
        QByteArray moved = first;
        moved.replace(R"("online":true)", R"("online":false)");
        moved.replace(R"("name":"a")", R"("name":"b")");
        QByteArray more = moved;
        more.replace(R"("online":false})", R"("online":false},{"id":"m2","online":true})");
        // One answer for each load: open() takes the first and each requestLoad() the next. The
        // last has neither tasks nor machines.
        m_answers = {KScript::json(200, first), KScript::json(200, first),
                     KScript::json(200, moved), KScript::json(200, more),
                     KScript::json(200, snapshot(m_wall, true, false))};
        DxV2Screen *screen = open();
        QVERIFY(screen->currentLayout().fixed);
        // Searches anew at each call, so the result is the panel on screen now and not one
        // remembered from before.
        const auto panel = [screen](const char *key) {
            return screen->findChild<QWidget *>(QString::fromLatin1(key));
        };
        const auto tap = [screen](const char *id) {
            return screen->findChild<area::automation_board::DxTap *>(
                QStringLiteral("dx2_open_task:") + QString::fromLatin1(id));
        };
        // A QPointer turns null when its widget is deleted, so a new panel that happens to get the
        // old address cannot pass for the old one.
        QPointer<QWidget> machines = panel("dx2_machines");
        QPointer<QWidget> now = panel("dx2_now");
        QVERIFY(machines && now && tap("a"));
        // The next poll, same machines: their panel stays. The tasks' panel takes the new
        // snapshot in place.
        screen->requestLoad();
        // requestLoad() loads without moving either time, so age and ticks play no part in the
        // comparisons.
        QVERIFY(kSettle());
        QCOMPARE(panel("dx2_machines"), machines.data());
        QCOMPARE(panel("dx2_now"), now.data());
        // A machine goes offline and another task runs: both panels take the snapshot in
        // place, the machine's card with its new reading.
        const auto card = [screen](const char *id) {
            return screen->findChild<area::automation_board::DxMachineCard *>(
                QStringLiteral("dx2_machine:") + QString::fromLatin1(id));
        };
        QVERIFY(card("m1") && !card("m1")->face().offline);
        screen->requestLoad();
        QVERIFY(kSettle());
        QCOMPARE(panel("dx2_machines"), machines.data());
        QVERIFY(card("m1")->face().offline);
        QCOMPARE(card("m1")->opacity(), area::automation_board::DxMachineCard::kOfflineOpacity);
        QCOMPARE(panel("dx2_now"), now.data());
        QVERIFY(!tap("a"));
        QVERIFY(tap("b") && tap("b")->isVisibleTo(screen));
        // Exactly one tap: the update in place must not leave a second one for the same task.
        QCOMPARE(
            screen->findChildren<area::automation_board::DxTap *>(QStringLiteral("dx2_open_task:b"))
                .size(),
            1);
        // Another machine joins: the machines' panel is built anew and shows in the same
        // frame, with a card and a tap for each machine.
        screen->requestLoad();
        QVERIFY(kSettle());
        // A null pointer here means the old panel was deleted, not merely hidden behind the new
        // one.
        QVERIFY(!machines);
        QVERIFY(panel("dx2_machines") && panel("dx2_machines")->isVisibleTo(screen));
        QVERIFY(card("m1") && card("m2") && card("m2")->isVisibleTo(screen));
        QVERIFY(
            screen->findChild<area::automation_board::DxTap *>(QStringLiteral("dx2_open_mac:m2")));
        // No task left: the panel shows its empty line, built anew.
        screen->requestLoad();
        QVERIFY(kSettle());
        QVERIFY(!now);
        QVERIFY(shown(screen, "dx2_now_empty"));
        // Another language builds the whole wall anew.
        QPointer<QWidget> grid = panel("dx2_grid");
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        QVERIFY(kSettle());
        QVERIFY(!grid);
        QVERIFY(shown(screen, "dx2_grid"));
    }

    // The office button is not created until a snapshot has arrived. The screen is pushed by hand
    // because open() waits for a load that is held here.
    void noOfficeBeforeTheFirstSnapshot()
    {
        start();
        m_hold = true;
        auto *screen = new DxV2Screen(seconds(10));
        m_env->navigator->push(screen);
        QVERIFY(kSettleHolding(1));
        QVERIFY(shown(screen, "dx2_top"));
        QVERIFY(shown(screen, "dx2_spinner"));
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("dx2_office")));
        // Closing the screen with the request in flight is safe.
        QPointer<DxV2Screen> guard(screen);
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return !guard; }));
        // The answer reaches the server side after the screen is gone; the test passes if handling
        // it needs nothing from the deleted page.
        m_held.takeFirst()->respondJson(200, snapshot(kWall, false));
        QVERIFY(kSettle());
    }

    // Uses the default script, whose answers carry no text table, so the footer and the pill fall
    // back to their built-in words.
    void footerWithoutServerTexts()
    {
        start();
        DxV2Screen *screen = open();
        static const QRegularExpression kFoot(
            QStringLiteral("^foot · render \\d+ ms · API 38 ms$"));
        // The render time shows from the next rebuild on; it is counted to the end of the
        // snapshot's first frame.
        QCOMPARE(screen->renderedRev(), screen->rev());
        pass(seconds(10));
        QCOMPARE(screen->renderedRev(), screen->rev());
        // The render time is really measured, so the pattern accepts any number there, while the
        // 38 must be the answer's build_ms.
        QVERIFY2(kFoot.match(lineText(screen, "dx2_footer")).hasMatch(),
                 qPrintable(lineText(screen, "dx2_footer")));
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("dx2_status"))->property("info"),
                 QVariant(QStringLiteral("updated_ago")));
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("dx2_status"))->property("word"),
                 QVariant(QStringLiteral("LIVE")));
    }
};

// Widgets need an application object, which this main creates. The moc file is included below
// because the Q_OBJECT class lives in a source file.
QTEST_MAIN(TstDxV2Screen)
#include "tst_dx_v2_screen.moc"
