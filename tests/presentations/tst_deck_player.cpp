/*
 * Drives the presentation player with decks made in memory or served by a loopback server, and
 * checks how it loads, moves, plays and paints. Source hands its queued answers to the player's
 * loader, and player() returns a shown screen once that load has run. Where a test steps through
 * time, a KManualClock is made first, so timers fire on advance() and not by waiting;
 * kDrainEvents() then lets pending events and loads finish. The painting tests call dxPaintStage()
 * on plain images and watch the DxStageCache they pass in, which keeps its pictures from one call
 * to the next.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/session.h"
#include "core/workspace.h"
#include "loopback_server.h"
#include "manual_clock.h"
#include "screens/presentations/deck_model.h"
#include "screens/presentations/deck_player.h"
#include "screens/presentations/deck_stage.h"
#include "screens/presentations/presentation_store.h"
#include "screens/presentations/slide_clock.h"
#include "screens/presentations/slide_switcher.h"
#include "shell/services.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

using namespace std::chrono_literals;

namespace {

const QString kPage = "/api/mobile/brisel/v1/presentation_page.php";
const QString kDxPage = "/api/mobile/brisel/v1/dx_presentation_page.php";

kjson::Object json(const char *text)
{
    return kjson::parse(QByteArray(text)).value().as_object();
}

// The shared pointers are taken by value because a coroutine copies its parameters into its frame:
// queue and counter live as long as the task does, even if the Source is gone.
QCoro::Task<kjson::Object> answerWith(std::shared_ptr<QList<kjson::Object>> answers,
                                      std::shared_ptr<int> calls)
{
    // Counted before the answer is looked at, so failed loads show up in calls too.
    const int call = (*calls)++;
    // Calls past the end get the last entry: with two answers, calls 0, 1 and 2 take entries 0, 1
    // and 1. The queue must hold at least one entry, or the index would be -1.
    const kjson::Object answer = answers->at(std::min<int>(call, int(answers->size()) - 1));
    // The exception is stored in the task and comes out where the load is awaited.
    if (answer.empty())
        throw std::runtime_error("unreachable");
    co_return answer;
}

/// A deck source answering in turn (the last stays); an empty object fails the load.
struct Source {
    // Shared with the loader, so a test can still read the count after the player has taken its
    // copy.
    std::shared_ptr<QList<kjson::Object>> answers = std::make_shared<QList<kjson::Object>>();
    std::shared_ptr<int> calls = std::make_shared<int>(0);

    DxPresentationScreen::Loader loader() const
    {
        // Captures the two pointers and not this, so the loader may outlive the Source.
        return [answers = answers, calls = calls] { return answerWith(answers, calls); };
    }
};

/// A deck of `count` slides, each `seconds` long, titled "S1" …
kjson::Object deckOf(int count, int seconds = 5, const QString &revision = "r1",
                     const QString &extra = {})
{
    // Two slides of 5 s become {"title":"S1","duration":5},{"title":"S2","duration":5}: the comma
    // goes before each slide but the first.
    QString slides;
    for (int i = 0; i < count; ++i)
        slides += QString("%1{\"title\":\"S%2\",\"duration\":%3}")
                      .arg(i ? "," : "")
                      .arg(i + 1)
                      .arg(seconds);
    // extra lands behind the slides inside the deck's map, so it has to bring its own leading
    // comma. arg() with several texts fills the places in one pass, so a percent sign within one
    // of them is not mistaken for a place.
    const QString text = QString("{\"schema_version\":2,\"revision\":\"%1\",\"slides\":[%2]%3}")
                             .arg(revision, slides, extra);
    return kjson::parse(text.toUtf8()).value().as_object();
}

/// A shown player of a deck source.
std::unique_ptr<DxPresentationScreen> player(const Source &source, bool kiosk = false,
                                             const QString &lang = "en")
{
    DxPresentationScreen::Options options;
    options.deck = "dx";
    options.lang = lang;
    options.theme = "dark";
    options.kiosk = kiosk;
    options.loader = source.loader();
    auto screen = std::make_unique<DxPresentationScreen>(std::move(options));
    screen->resize(800, 500);
    screen->show();
    // Lets the load finish before the screen is handed out: tests look at the index, the calls or
    // the error right after this.
    kDrainEvents();
    return screen;
}

/// Signed in to "acme" against the loopback server, the store in a private folder.
class ServerEnv {
public:
    ServerEnv()
    {
        server.mapHosts({"acme.brisel.test"});
        KServices::Options options;
        options.dataDir = m_dir.path();
        options.secureBackend = std::make_unique<KMemorySecureBackend>();
        m_root = std::make_unique<KServices>(std::move(options));
        KWorkspaceStore::instance().applyEphemeral(*KWorkspace::fromJson(
            kjson::parse("{\"key\":\"acme\",\"name\":\"Acme\",\"host\":\"acme.brisel.test\"}")
                .value()));
        kAwait(KSession::instance().signIn("T", kjson::parse("{\"id\":7}")->as_object()));
        // The store is shared by the whole process: what an earlier test left in it is dropped
        // before it is pointed at this test's folder.
        PresentationStore::instance().forget();
        PresentationStore::instance().setRoot(m_dir.path() + "/presentations");
        KMotion::setFactor(0);
    }
    // The body runs before the members are destroyed, so the store lets go while the folder and
    // the services still exist.
    ~ServerEnv() { PresentationStore::instance().forget(); }

    KLoopbackServer server;

private:
    // Declared before m_root and so destroyed after it: the services are gone before their data
    // folder is deleted.
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_root;
};

} // namespace

class TestDeckPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void parseDeck_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("slides");
        QTest::addColumn<QString>("error");
        // The inner map is the deck: its schema 2 counts, and the outer 9 does not matter.
        QTest::newRow("wrapped") << QByteArray("{\"presentation\":{\"schema_version\":2,"
                                               "\"slides\":[{}]},\"schema_version\":9}")
                                 << 1 << "";
        QTest::newRow("wrapped text is no deck")
            << QByteArray("{\"presentation\":\"x\",\"schema_version\":1,\"slides\":[{},{}]}") << 2
            << "";
        QTest::newRow("schema as text") << QByteArray("{\"schema_version\":\"2\",\"slides\":[{}]}")
                                        << 0 << "Unsupported presentation schema";
        // The schema is compared as a number, so 2.0 passes as 2, while the text "2" above does
        // not.
        QTest::newRow("schema 2.0")
            << QByteArray("{\"schema_version\":2.0,\"slides\":[{}]}") << 1 << "";
        QTest::newRow("schema 3") << QByteArray("{\"schema_version\":3,\"slides\":[{}]}") << 0
                                  << "Unsupported presentation schema";
        QTest::newRow("no slide objects")
            << QByteArray("{\"schema_version\":2,\"slides\":[1,\"a\",null]}") << 0
            << "Empty presentation";
        QTest::newRow("one object among others")
            << QByteArray("{\"schema_version\":1,\"slides\":[1,{}]}") << 1 << "";
    }
    void parseDeck()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, slides);
        QFETCH(QString, error);
        try {
            const DxDeckPage deck = DxDeckPage::fromJson(kjson::parse(answer).value().as_object());
            QVERIFY(error.isEmpty());
            QCOMPARE(deck.slides.size(), slides);
        } catch (const DxDeckFormatError &failure) {
            QCOMPARE(QString(failure.what()), error);
        }
    }

    void deckFields()
    {
        const kjson::Object palette = json("{\"palette\":{\"accent\":\"#ff0000\",\"deep\":\"red\","
                                           "\"hi\":\"#FFF\",\"hi2\":\"#FF00FF00\"}}");
        // DxPalette::of() fills unset colours with the defaults. Of the four here just the
        // six-digit #ff0000 is accepted, so the result must equal a default palette with accent
        // changed; a name, three digits or eight digits change nothing.
        const DxPalette read = DxPalette::of(DxDeckPage::fromDeck(palette).colours);
        QCOMPARE(read.accent, QColor(Qt::red));
        DxPalette expected;
        expected.accent = QColor(Qt::red);
        QCOMPARE(read, expected);
        QCOMPARE(DxPalette::of({}), DxPalette());

        // Slide lengths: 14 s unless a number, held within 3 and 180.
        for (const auto &[slide, seconds] : {std::pair{"{}", 14.0},
                                             {"{\"duration\":1}", 3.0},
                                             {"{\"duration\":500}", 180.0},
                                             {"{\"duration\":7.5}", 7.5},
                                             {"{\"duration\":\"9\"}", 9.0},
                                             {"{\"duration\":\"soon\"}", 14.0},
                                             {"{\"duration\":null}", 14.0}})
            QCOMPARE(DxSlide::fromJson(json(slide)).seconds, seconds);

        // Languages and the one a deck is shown in.
        QCOMPARE(DxDeckPage::fromDeck(json("{}")).languages, QStringList({"pt", "jp", "en"}));
        // The asked language wins if the deck lists it, then English, then what the deck does
        // have. A deck that lists none leaves the asked one as it is.
        QCOMPARE(dxdeck::languageFor({"jp"}, "en"), QString("jp"));
        QCOMPARE(dxdeck::languageFor({"pt", "en"}, "jp"), QString("en"));
        QCOMPARE(dxdeck::languageFor({}, "jp"), QString("jp"));
        QCOMPARE(dxdeck::languageFor({"pt", "jp", "en"}, "pt"), QString("pt"));

        const auto deck = [](const char *text) { return DxDeckPage::fromDeck(json(text)); };
        QCOMPARE(deck("{\"effect\":\"sparks\"}").effect, QString("sparks"));
        QCOMPARE(deck("{\"effect\":\"lava\"}").effect, QString("grid"));
        QCOMPARE(deck("{\"revision\":null,\"generated_at\":12}").revision, QString("12"));
        QCOMPARE(deck("{}").revision, QString());
    }

    void slideClock()
    {
        KManualClock manual;
        // Ticks every 40 ms: 400 ms of a 1000 ms slide are ten ticks and give 0.4.
        DxSlideClock clock(40ms);
        clock.setDuration(1000ms);
        QList<DxSlideClock::Status> statuses;
        connect(&clock, &DxSlideClock::statusChanged, this,
                [&](DxSlideClock::Status status) { statuses.append(status); });
        clock.forward();
        manual.advance(400ms);
        QCOMPARE(clock.value(), 0.4);
        clock.stop();
        manual.advance(5000ms); // a stall while stopped counts nothing
        QCOMPARE(clock.value(), 0.4);
        clock.forward();
        manual.advance(640ms);
        // 0.4 plus 640 ms would be 1.04: the value is held at 1 and the clock stops by itself.
        QCOMPARE(clock.value(), 1.0);
        QVERIFY(!clock.isRunning());
        // stop() and the second forward() report nothing, because the status stays Forward through
        // a pause. That leaves two changes.
        QCOMPARE(statuses, QList({DxSlideClock::Status::Forward, DxSlideClock::Status::Completed}));
        clock.forward(); // at the end: nothing
        QVERIFY(!clock.isRunning());
        clock.setValue(0.5);
        // Setting a value short of the end takes the completed clock back to Dismissed, even at
        // 0.5 and not just at 0; a later forward() runs again.
        QCOMPARE(clock.status(), DxSlideClock::Status::Dismissed);

        // A tick that comes 2 s late advances 250 ms only.
        qint64 now = 0;
        // From here the time read and the timers fired are set apart: now jumps to 2040 while
        // advance() brings a single 40 ms tick. Of those 2040 ms, 250 count, and 250 of 10 000 is
        // 0.025.
        KTimers::setNow([&now] { return now; });
        clock.setDuration(10'000ms);
        clock.setValue(0);
        clock.forward();
        now = 2040;
        manual.advance(40ms);
        QCOMPARE(clock.value(), 0.025);
    }

    void loadFallsBackForDx()
    {
        ServerEnv env;
        bool found = false;
        // found is held by reference, so setting it to true later changes what this same route
        // answers to the retry.
        env.server.on("GET", kPage, [&found](const KLocalHttpRequest &) {
            return found ? KScript::json(200, "{\"schema_version\":1,\"slides\":[{}]}")
                         : KScript::json(404, "{\"error\":\"not_found\"}");
        });
        env.server.on("GET", kDxPage,
                      KScript::json(200, "{\"schema_version\":2,\"slides\":[{\"title\":\"F\"}]}"));
        // The name is given in capitals and still counts as "dx", the deck that has a second page
        // to ask when the first says 404.
        const kjson::Object deck = kAwait(DxPresentationScreen::loadDeck("DX"));
        QCOMPARE(DxDeckPage::fromJson(deck).slides.size(), 1);
        QCOMPARE(env.server.requestsTo(kDxPage).size(), 1);

        // Another deck's 404 is the player's error, with a retry.
        DxPresentationScreen::Options options;
        // No loader is set, so this player fetches from the loopback server by itself.
        options.deck = "other";
        options.lang = "en";
        DxPresentationScreen screen(options);
        screen.show();
        QVERIFY(kWaitFor([&] { return !screen.error().isEmpty(); }));
        QCOMPARE(screen.error(), QString("Could not load the presentation."));
        // Still the one request made for "DX" above: a 404 for another deck does not lead to the
        // second page.
        QCOMPARE(env.server.requestsTo(kDxPage).size(), 1);
        auto *retry = screen.slideWidget()->findChild<QAbstractButton *>("dx-retry");
        QVERIFY(retry);
        QCOMPARE(retry->text(), QString("Retry"));
        found = true;
        QTest::mouseClick(retry, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return screen.hasDeck(); }));
    }

    void kioskRetries()
    {
        KManualClock manual;
        // Calls 1 to 5 fail, call 6 brings a deck, and call 7 and those after it fail again,
        // because the last entry stays.
        Source source;
        *source.answers = {{}, {}, {}, {}, {}, deckOf(2), {}};
        auto screen = player(source, true);
        QCOMPARE(*source.calls, 1);
        QVERIFY(screen->error().size() > 0);
        QVERIFY(!screen->slideWidget()->findChild<QAbstractButton *>(
            "dx-retry")); // a kiosk shows no error
        // The wait doubles from 10 s and is held at 60 s. A millisecond before it is over nothing
        // may be asked; the next one brings exactly one call.
        for (const auto delay : {10s, 20s, 40s, 60s, 60s}) {
            const int before = *source.calls;
            manual.advance(delay - 1ms);
            kDrainEvents();
            QCOMPARE(*source.calls, before);
            manual.advance(1ms);
            kDrainEvents();
            QCOMPARE(*source.calls, before + 1);
        }
        QVERIFY(screen->hasDeck());
        // A success resets the sequence: the next failure waits 10 s again.
        kAwait(screen->load());
        // A failed load() takes away the deck that was showing.
        QVERIFY(!screen->hasDeck());
        manual.advance(10s);
        kDrainEvents();
        // One call at the start, five retries, the load() above and the retry after it: 8.
        QCOMPARE(*source.calls, 8);
    }

    void languageAndTexts()
    {
        Source source;
        *source.answers = {deckOf(1, 5, "r",
                                  ",\"languages\":[\"pt\",\"en\"],\"labels\":"
                                  "{\"pt\":{\"next\":\"Avançar\"}}")};
        auto screen = player(source, false, "jp");
        // Japanese is not among the deck's languages, pt and en, so English is shown.
        QCOMPARE(screen->lang(), QString("en"));
        QCOMPARE(screen->t("next"), QString("Next"));
        screen->setLanguage("pt");
        // The deck's own label comes first. A key it lacks, such as "previous", is taken from the
        // built-in Portuguese texts, and an unknown key comes back as itself.
        QCOMPARE(screen->t("next"), QString("Avançar"));
        QCOMPARE(screen->t("previous"), QString("Anterior"));
        QCOMPARE(screen->t("nothing_here"), QString("nothing_here"));
        QCOMPARE(screen->findChild<QAbstractButton *>("dx-next")->toolTip(), QString("Avançar"));
        for (const QString &code : QStringList{"tl", "es"}) {
            Source plain;
            *plain.answers = {deckOf(1)};
            QCOMPARE(player(plain, false, code)->lang(), QString("en"));
        }
    }

    void movesBetweenSlides()
    {
        KManualClock manual;
        Source one;
        *one.answers = {deckOf(1, 3)};
        auto single = player(one);
        // Next, back and the end of the 3 s slide: with one slide there is nowhere to go, and the
        // player must not fly from the slide to itself.
        for (const auto &step : std::initializer_list<std::function<void()>>{
                 [&] { single->go(1); }, [&] { single->go(-1); }, [&] { manual.advance(3s); }}) {
            step();
            QCOMPARE(single->index(), 0);
            QVERIFY(!single->flying());
            QCOMPARE(single->cameraPos(), 0.0);
        }

        Source three;
        *three.answers = {deckOf(3)};
        auto screen = player(three);
        screen->go(2);
        manual.advance(1100ms);
        // The camera counts moves, not slides: going from 0 straight to 2 takes it one step, from
        // 0 to 1. The wrap forward below makes it 2, and the wrap back 1 again.
        QCOMPARE(screen->cameraPos(), 1.0);
        screen->go(screen->index() + 1); // from the last: the first, flying forward
        QCOMPARE(screen->index(), 0);
        QCOMPARE(screen->direction(), 1);
        QVERIFY(screen->flying());
        manual.advance(1100ms);
        QCOMPARE(screen->cameraPos(), 2.0);
        screen->go(-1); // from the first: the last, flying back
        QCOMPARE(screen->index(), 2);
        QCOMPARE(screen->direction(), -1);
        manual.advance(1100ms);
        QCOMPARE(screen->cameraPos(), 1.0);
        // The clock moves on after each slide's length.
        manual.advance(5s);
        QCOMPARE(screen->index(), 0);
    }

    void slidesFlyInAndOut()
    {
        KManualClock manual;
        Source three;
        *three.answers = {deckOf(3)};
        auto screen = player(three);
        DxSlideSwitcher *slides = screen->slideSwitcher();
        QVERIFY(!slides->flying());
        // Kept to check that the flight uses the very widget that was showing as the outgoing one,
        // not a copy.
        QGraphicsProxyWidget *first = slides->current();
        screen->go(1);
        QVERIFY(slides->flying());
        QCOMPARE(slides->outgoing(), first);
        QGraphicsProxyWidget *second = slides->current();
        QVERIFY(second != first);
        // At the start the new slide stands away, unseen; the old one in place.
        QCOMPARE(second->opacity(), 0.0);
        // TxProject means a transform with perspective; a plain shift or scale would have another
        // type.
        QCOMPARE(second->transform().type(), QTransform::TxProject);
        QCOMPARE(first->opacity(), 1.0);
        QVERIFY(first->transform().isIdentity());
        // The outgoing slide takes no input.
        QCOMPARE(first->acceptedMouseButtons(), Qt::NoButton);
        QVERIFY(second->acceptedMouseButtons() != Qt::NoButton);
        // Halfway both are at 1 − 1.25 · 0.5; forward, the new one comes from the right and
        // the old one leaves to the left.
        manual.advance(500ms);
        QVERIFY(std::abs(second->opacity() - 0.375) < 0.02);
        QVERIFY(std::abs(first->opacity() - 0.375) < 0.02);
        // The slide's centre in its own coordinates. Mapped by the transform, it tells to which
        // side the slide stands away.
        const QPointF middle(second->size().width() / 2, second->size().height() / 2);
        QVERIFY(second->transform().map(middle).x() > middle.x() + 50);
        QVERIFY(first->transform().map(middle).x() < middle.x() - 50);
        // Now 1100 ms in, past the end of the flight: the new slide must be left at full opacity
        // and without a transform.
        manual.advance(600ms);
        QVERIFY(!slides->flying());
        QCOMPARE(slides->current(), second);
        QCOMPARE(second->opacity(), 1.0);
        QVERIFY(second->transform().isIdentity());
        // Backwards the sides swap.
        screen->go(0);
        manual.advance(500ms);
        QVERIFY(slides->current()->transform().map(middle).x() < middle.x() - 50);
        QVERIFY(slides->outgoing()->transform().map(middle).x() > middle.x() + 50);
        // A change that keeps the slide (the theme) flies nothing.
        manual.advance(600ms);
        QVERIFY(!slides->flying());
        screen->findChild<QAbstractButton *>("dx-theme")->click();
        QVERIFY(!slides->flying());

        // Stage ticks repaint the stage, never the slide (it paints from its cache).
        struct Paints : QObject {
            int count = 0;
            // Counts paint events and returns false, so the widget still gets them and paints as
            // usual.
            bool eventFilter(QObject *, QEvent *event) override
            {
                count += event->type() == QEvent::Paint;
                return false;
            }
        } slidePaints, stagePaints;
        // Clears paints still waiting from the flight and the theme change, which would otherwise
        // be counted against the slide.
        kDrainEvents();
        screen->slideWidget()->installEventFilter(&slidePaints);
        screen->findChild<QWidget *>("dx-stage")->installEventFilter(&stagePaints);
        // Events are drained after each tick, so that repaint requests are not merged into one
        // paint at the end.
        for (int i = 0; i < 5; ++i) {
            manual.advance(40ms);
            kDrainEvents();
        }
        QVERIFY(stagePaints.count > 0);
        QCOMPARE(slidePaints.count, 0);

        // The transform: the centre of an 800 × 500 slide fully away to the right lands at
        // (400 + 336 / 1.378, 250 − 18 / 1.378) and stays level.
        const QTransform away = DxSlideSwitcher::flightTransform(1, 1, QSizeF(800, 500), 800);
        const QPointF centre = away.map(QPointF(400, 250));
        QVERIFY(std::abs(centre.x() - (400 + 336 / 1.378)) < 0.01);
        QVERIFY(std::abs(centre.y() - (250 - 18 / 1.378)) < 0.01);
        // 1 − 1.25 · 0.8 is 0, so a slide is already unseen four fifths of the way out. At 0.4 the
        // same line gives 0.5.
        QCOMPARE(DxSlideSwitcher::flightOpacity(0.8), 0.0);
        QCOMPARE(DxSlideSwitcher::flightOpacity(0.4), 0.5);
    }

    void counterLineEndsInAnEllipsis()
    {
        Source source;
        *source.answers = {kjson::parse("{\"schema_version\":2,\"slides\":[{\"title\":"
                                        "\"Linha de montagem automatizada com visão computacional"
                                        " e rastreabilidade\"}]}")
                               .value()
                               .as_object()};
        auto screen = player(source);
        screen->resize(360, 500);
        kDrainEvents();
        auto *counter = dynamic_cast<DxElidedLabel *>(screen->findChild<QLabel *>("dx-counter"));
        QVERIFY(counter);
        QVERIFY(counter->text().startsWith("1 / 1   Linha de montagem"));
        QVERIFY(counter->shown().endsWith(QChar(0x2026)));
        QVERIFY(counter->fontMetrics().horizontalAdvance(counter->shown()) <=
                counter->contentsRect().width());
        // Given room again, the line is whole: text() keeps all of it, and shown() is worked out
        // anew from that, not from what was last shown.
        screen->resize(1600, 500);
        kDrainEvents();
        QCOMPARE(counter->shown(), counter->text());
    }

    // Each key is pressed on the middle slide of three, so a step either way can be told from
    // standing still. A key that is not handled leaves the index at 1.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("handled");
        QTest::addColumn<int>("index");
        QTest::newRow("right") << int(Qt::Key_Right) << true << 2;
        QTest::newRow("page down") << int(Qt::Key_PageDown) << true << 2;
        QTest::newRow("left") << int(Qt::Key_Left) << true << 0;
        QTest::newRow("page up") << int(Qt::Key_PageUp) << true << 0;
        QTest::newRow("home") << int(Qt::Key_Home) << true << 0;
        QTest::newRow("end") << int(Qt::Key_End) << false << 1;
        // Not taken here because the player is not in full screen; playPauseFullScreenAndSwipes()
        // has the case where Escape is handled.
        QTest::newRow("escape") << int(Qt::Key_Escape) << false << 1;
        QTest::newRow("up") << int(Qt::Key_Up) << false << 1;
        QTest::newRow("down") << int(Qt::Key_Down) << false << 1;
    }
    void keys()
    {
        QFETCH(int, key);
        QFETCH(bool, handled);
        QFETCH(int, index);
        Source source;
        *source.answers = {deckOf(3)};
        auto screen = player(source);
        screen->go(1);
        QCOMPARE(screen->handleKey(key), handled);
        // index() names the target as soon as the move begins, so the flight need not be waited
        // for.
        QCOMPARE(screen->index(), index);
    }

    void playPauseFullScreenAndSwipes()
    {
        KManualClock manual;
        Source source;
        *source.answers = {json("{\"schema_version\":2,\"slides\":[{\"title\":\"A\"},"
                                "{\"media\":{\"model\":\"/m.glb\"}},{}]}")};
        QWidget window;
        window.resize(900, 600);
        // The window is the parent and deletes the screen.
        auto *screen =
            new DxPresentationScreen({"dx", "en", "dark", false, 30min, source.loader()}, &window);
        screen->resize(900, 600);
        window.show();
        kDrainEvents();
        QVERIFY(screen->handleKey(Qt::Key_Space));
        QVERIFY(!screen->isPlaying());
        // The slides have no duration and so last 14 s: 20 s would have moved a playing deck on.
        manual.advance(20s);
        QCOMPARE(screen->index(), 0);
        QVERIFY(screen->handleKey(Qt::Key_MediaTogglePlayPause));
        QVERIFY(screen->isPlaying());
        QVERIFY(screen->handleKey(Qt::Key_F));
        QVERIFY(screen->isFullScreen());
        // Full screen applies to the window that holds the player, not just to the player.
        QVERIFY(window.isFullScreen());
        QVERIFY(screen->handleKey(Qt::Key_Escape));
        QVERIFY(!window.isFullScreen());
        // Swipes: fast ones move, slow ones do not, none on a slide with a model.
        screen->swipe(-151);
        // A negative speed goes on to the next slide, a positive one goes back. 151 is fast
        // enough; 140, further down, is not.
        QCOMPARE(screen->index(), 1);
        // On a slide with a model drags belong to the model, so even 900 does not change the
        // slide. go() still does.
        QVERIFY(screen->modelOwnsDrag());
        screen->swipe(-900);
        QCOMPARE(screen->index(), 1);
        screen->go(2);
        screen->swipe(140);
        QCOMPARE(screen->index(), 2);
        screen->swipe(400);
        QCOMPARE(screen->index(), 1);
    }

    void windowAlreadyFullStaysFull()
    {
        Source source;
        *source.answers = {deckOf(2)};
        QWidget window;
        window.showFullScreen();
        auto *screen =
            new DxPresentationScreen({"dx", "en", "dark", false, 30min, source.loader()}, &window);
        screen->show();
        kDrainEvents();
        // The window was full before the player came. Going in and out of full screen, and
        // deleting the player, must leave it as it was found.
        screen->toggleFullScreen();
        screen->toggleFullScreen();
        QVERIFY(window.isFullScreen());
        // A deleted child leaves its parent's list, so the window does not delete it a second
        // time.
        delete screen;
        QVERIFY(window.isFullScreen());
    }

    void background()
    {
        KManualClock manual;
        Source source;
        *source.answers = {deckOf(2)};
        auto screen = player(source);
        // Pauses, so that the second togglePlay() asks for play. That wish shows in isPlaying() at
        // once, but the clock and the stage wait until the player is in the foreground again.
        screen->togglePlay();
        screen->setForeground(false);
        screen->togglePlay(); // play pressed in the background
        QVERIFY(screen->isPlaying());
        QVERIFY(!screen->clock().isRunning());
        QVERIFY(!screen->stageRunning());
        const double time = screen->stageTime();
        manual.advance(2s);
        QCOMPARE(screen->stageTime(), time);
        screen->setForeground(true);
        QVERIFY(screen->clock().isRunning());
        manual.advance(400ms);
        QVERIFY(screen->stageTime() > time);
    }

    void kioskChrome()
    {
        KManualClock manual;
        Source source;
        *source.answers = {deckOf(3, 10)};
        QWidget window;
        window.resize(800, 500);
        auto *screen =
            new DxPresentationScreen({"dx", "en", "dark", true, 30min, source.loader()}, &window);
        screen->resize(800, 500);
        window.show();
        kDrainEvents();
        manual.advance(0ms);
        QVERIFY(screen->isFullScreen());
        QVERIFY(!screen->chromeShown());
        QVERIFY(screen->findChild<QWidget *>("dx-kiosk-progress"));
        // While the chrome is away the controls do not exist as a widget: findChild() finds none
        // until a touch brings them.
        QVERIFY(!screen->findChild<QWidget *>("dx-controls"));
        QTest::mouseClick(screen->slideWidget(), Qt::LeftButton);
        QVERIFY(screen->chromeShown());
        QVERIFY(screen->findChild<QWidget *>("dx-controls"));
        // The chrome stays for 6 s after the touch: at 5999 ms it is there, at 6000 ms it is gone.
        manual.advance(6s - 1ms);
        QVERIFY(screen->chromeShown());
        manual.advance(1ms);
        QVERIFY(!screen->chromeShown());
        // Paused by a key: still paused until 45 s after the touch.
        screen->handleKey(Qt::Key_Space);
        manual.advance(30s);
        QVERIFY(!screen->isPlaying());
        manual.advance(9s);
        QVERIFY(screen->isPlaying());
    }

    void kioskReload()
    {
        KManualClock manual;
        Source source;
        *source.answers = {
            deckOf(2, 60), deckOf(2, 60, "r1"),
            deckOf(3, 180, "r2", ",\"effect\":\"sparks\",\"palette\":{\"accent\":\"#112233\"}")};
        auto screen = player(source, true);
        // 29 minutes in: the pass wraps without reloading.
        manual.advance(29min);
        // Two slides of 60 s make a pass of 2 minutes, so 14 passes have ended and the 15th is
        // running. The age matters when a pass ends, not in between.
        QCOMPARE(*source.calls, 1);
        manual.advance(1min + 5s); // at 30 minutes the last slide ends: a quiet reload
        // The 15th pass ends at about 30:00, when the deck has reached its age; the extra 5 s
        // leave room for the reload. The same revision, r1, comes back, and the deck goes on from
        // its first slide.
        QCOMPARE(*source.calls, 2);
        kDrainEvents();
        QCOMPARE(screen->index(), 0);
        manual.advance(1min);
        QCOMPARE(screen->index(), 1);
        // The next pass ends past the age again: a new revision restarts with its palette.
        manual.advance(31min);
        kDrainEvents();
        // The clock stands at 62:05. The pass that ended at about 60:00 was 30 minutes after the
        // last load and brought r2. Its slides last 180 s, so the first one is still showing.
        QCOMPARE(*source.calls, 3);
        QCOMPARE(screen->slides().size(), 3);
        QCOMPARE(screen->index(), 0);
        QCOMPARE(screen->effect(), QString("sparks"));
        QCOMPARE(screen->palette().accent, QColor("#112233"));
        QCOMPARE(DxPalette::current().accent, QColor("#112233"));
        // current() is shared by the whole process. The screen is destroyed here, ahead of the end
        // of the slot, to see that the default palette is put back.
        screen.reset();
        QCOMPARE(DxPalette::current(), DxPalette());
    }

    void stageFloor()
    {
        const QSizeF size(1000, 600);
        QCOMPARE(DxStageFloor::of(size, 0).vanishX, 500.0);
        const DxStageFloor moved = DxStageFloor::of(size, 1);
        // The vanishing point sways with the camera: sin(1.3) · 50 is about 48.2, so it moves from
        // 500 to 548.2.
        QCOMPARE(moved.vanishX, 500 + std::sin(1.3) * 50);
        QCOMPARE(moved.sideways, 2.4);
        for (const double t : {0.0, 0.3, 1.0, 2.5, 2.7})
            QVERIFY2(
                QList<qsizetype>({32, 33}).contains(DxStageFloor::of(size, 0).crossLines(t).size()),
                qPrintable(QString::number(t)));

        DxStageCache cache;
        // 800.2 × 600.4 and 799.8 × 599.6 both round to 800 × 600, so the second call finds its
        // pictures already made.
        cache.ensure({800.2, 600.4}, false, DxPalette());
        cache.ensure({799.8, 599.6}, false, DxPalette());
        QCOMPARE(cache.builds(), 1);
        cache.ensure({799.8, 599.6}, true, DxPalette());
        QCOMPARE(cache.builds(), 2);
        cache.dispose();
        QVERIFY(cache.key().isEmpty());

        // Every effect paints, light and dark, and a canvas without area paints nothing.
        for (const QString &effect : dxdeck::kEffects) {
            for (const bool light : {false, true}) {
                QImage image(320, 200, QImage::Format_ARGB32_Premultiplied);
                image.fill(Qt::transparent);
                QPainter painter(&image);
                dxPaintStage(painter, image.size(), {3.5, 1.2, light, DxPalette(), effect}, cache);
                // The image starts out transparent, so an alpha of 255 shows that the stage has
                // covered this point.
                QVERIFY(image.pixelColor(160, 20).alpha() == 255);
            }
        }
        DxStageCache empty;
        // A painter needs an image with pixels to start on; the area without width is the
        // QSizeF(0, 10) handed over. It is turned away before any picture is built.
        QImage none(1, 1, QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&none);
        dxPaintStage(painter, QSizeF(0, 10), {}, empty);
        QCOMPARE(empty.builds(), 0);
    }

    // Frames drawn from the cached pictures look as the stage drawn layer by layer (glow, floor,
    // routes, haze, effect): the fixtures hold such frames, at one and two device pixels a unit.
    void stageFrameLooksAsLayered_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<QString>("effect");
        QTest::addColumn<bool>("light");
        QTest::addColumn<double>("time");
        QTest::addColumn<double>("camera");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<QSize>("size");
        QTest::newRow("routes, dark")
            << "stage-routes-dark.png"
            << "routes" << false << 3.5 << 1.2 << qreal(1) << QSize(160, 100);
        QTest::newRow("constellation, light")
            << "stage-constellation-light.png"
            << "constellation" << true << 7.25 << -0.7 << qreal(1) << QSize(160, 100);
        QTest::newRow("sparks, dark, 2x")
            << "stage-sparks-dark-2x.png"
            << "sparks" << false << 1.5 << 0.4 << qreal(2) << QSize(80, 50);
    }

    void stageFrameLooksAsLayered()
    {
        QFETCH(QString, fixture);
        QFETCH(QString, effect);
        QFETCH(bool, light);
        QFETCH(double, time);
        QFETCH(double, camera);
        QFETCH(qreal, ratio);
        QFETCH(QSize, size);
        // Both images go through the same premultiplied format, so reading them back with pixel()
        // rounds alike.
        const QImage want = QImage::fromData(kFixture("presentations/" + fixture))
                                .convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QImage frame(size * ratio, QImage::Format_ARGB32_Premultiplied);
        // Lets the painter work in units: a size of 80 × 50 at ratio 2 fills 160 × 100 pixels.
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        DxStageCache cache;
        // The second frame comes from the cache the first one made.
        for (int i = 0; i < 2; ++i) {
            // The frame is not cleared in between, so the stage has to cover what the first round
            // drew.
            QPainter painter(&frame);
            dxPaintStage(painter, QSizeF(size), {time, camera, light, DxPalette(), effect}, cache);
        }
        QCOMPARE(cache.builds(), 1);
        QCOMPARE(frame.size(), want.size());
        int worst = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) {
                const QRgb a = frame.pixel(x, y);
                const QRgb b = want.pixel(x, y);
                // Keeps the largest difference found in a channel of a pixel, so one bad pixel is
                // enough to fail and cannot be averaged away.
                worst =
                    std::max({worst, std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                              std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
            }
        }
        // Blending in another order rounds a level or two apart, no more.
        QVERIFY2(worst <= 3, qPrintable(QString::number(worst)));
    }

    // A frame composed straight into an image's pixels is the frame the painter draws layer by
    // layer (a clip of its own keeps the painter drawing), pixel for pixel: on either 32-bit
    // format, moved on a larger image, with every effect.
    void stageDirectFrameIsThePaintersFrame_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("offset");
        QTest::addColumn<QSize>("device");
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("camera");
        QTest::newRow("full hd") << QSize(1920, 1080) << QPoint() << QSize(1920, 1080)
                                 << int(QImage::Format_ARGB32_Premultiplied) << 0.37;
        // The stage covers 301 × 199 of 400 × 260 pixels, from (17, 9) on. The red around it is
        // compared as well, so a stray pixel outside the stage fails the row.
        QTest::newRow("moved, opaque") << QSize(301, 199) << QPoint(17, 9) << QSize(400, 260)
                                       << int(QImage::Format_RGB32) << -0.7;
        QTest::newRow("small, far along") << QSize(160, 100) << QPoint() << QSize(160, 100)
                                          << int(QImage::Format_ARGB32_Premultiplied) << 10.05;
    }

    void stageDirectFrameIsThePaintersFrame()
    {
        QFETCH(QSize, size);
        QFETCH(QPoint, offset);
        QFETCH(QSize, device);
        QFETCH(int, format);
        QFETCH(double, camera);
        for (const QString &effect : dxdeck::kEffects) {
            for (const bool light : {false, true}) {
                const DxStageInput input{3.5 + camera, camera, light, DxPalette(), effect};
                // Each call starts with its own image and cache, so the second frame gains nothing
                // from the pictures of the first.
                const auto frame = [&](bool clipped) {
                    QImage image(device, QImage::Format(format));
                    image.fill(Qt::red);
                    DxStageCache cache;
                    QPainter painter(&image);
                    painter.translate(offset);
                    // Moved back by the offset, the clip covers the whole image: it cuts nothing
                    // off, but the painter now has a clip.
                    if (clipped)
                        painter.setClipRect(QRect(-offset, device));
                    dxPaintStage(painter, QSizeF(size), input, cache);
                    return image;
                };
                QVERIFY2(frame(false) == frame(true), qPrintable(effect));
            }
        }
    }

    // The glow picture's runs give back its every pixel; a see-through background keeps no
    // runs (such frames are blended by the painter).
    void glowRunsSpellTheGlowPicture()
    {
        DxPalette clear;
        // An alpha of 128 makes the background see-through, the case in which hasRuns() has to say
        // no.
        clear.deep = QColor(10, 20, 30, 128);
        const struct {
            QSize size;
            bool light;
            DxPalette palette;
            bool runs;
        } cases[] = {{{1920, 1080}, false, DxPalette(), true},
                     {{301, 199}, true, DxPalette(), true},
                     {{1, 1}, false, DxPalette(), true},
                     {{300, 200}, false, clear, false}};
        for (const auto &c : cases) {
            DxStageCache cache;
            cache.ensure(QSizeF(c.size), c.light, c.palette);
            QCOMPARE(cache.hasRuns(), c.runs);
            if (!c.runs)
                continue;
            const QImage &glow = cache.glow();
            for (int y = 0; y < glow.height(); ++y) {
                const auto *line = reinterpret_cast<const QRgb *>(glow.constScanLine(y));
                const quint64 *starts = cache.runStartsOf(y);
                const QRgb *colours = cache.runColoursOf(y);
                int run = 0;
                for (int x = 0; x < glow.width(); ++x) {
                    // A set bit marks the pixel where a new run begins: pixel 70 is bit 6 of word
                    // 1. run is the place of the pixel's colour in the list and goes up by one at
                    // each set bit.
                    run += int((starts[x / 64] >> (x % 64)) & 1);
                    if (colours[run] != line[x])
                        QFAIL(qPrintable(QStringLiteral("%1, %2").arg(x).arg(y)));
                }
                // No run begins past the row, and every colour is a run's.
                for (int x = glow.width(); x < 64 * ((glow.width() + 63) / 64 + 2); ++x) {
                    // A width of 301 needs 5 words; 2 more follow, so places 301 to 447 are
                    // checked. They all have to be clear, the extra words included.
                    if ((starts[x / 64] >> (x % 64)) & 1)
                        QFAIL(qPrintable(QStringLiteral("past the row: %1, %2").arg(x).arg(y)));
                }
                // run is now the index of the row's last colour, so run + 1 colours are in use,
                // and kRunPadding more entries follow them.
                QCOMPARE(cache.runColourCount(y), run + 1 + DxStageCache::kRunPadding);
            }
        }
    }

    // The pictures are made again for another rounded size, device pixel ratio, theme or
    // palette, and only then.
    void stageCacheFollowsItsInputs()
    {
        DxStageCache cache;
        // Paints a throwaway image through the one cache. What matters is whether builds() goes up
        // and how large the glow picture is.
        const auto paint = [&cache](QSize size, qreal ratio, bool light, const DxPalette &palette,
                                    const QString &effect) {
            QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(ratio);
            QPainter painter(&image);
            dxPaintStage(painter, QSizeF(size), {1, 0, light, palette, effect}, cache);
        };
        DxPalette other;
        other.accent = QColor(0x11, 0x22, 0x33);
        paint({300, 200}, 1, false, DxPalette(), "grid");
        QCOMPARE(cache.builds(), 1);
        QCOMPARE(cache.glow().height(), 200);
        paint({300, 200}, 1, false, DxPalette(), "sparks"); // the effect is not in the pictures
        QCOMPARE(cache.builds(), 1);
        paint({300, 200}, 2, false, DxPalette(), "grid"); // another screen's density
        QCOMPARE(cache.builds(), 2);
        QCOMPARE(cache.glow().height(), 400);
        QCOMPARE(cache.glow().devicePixelRatio(), 2.0);
        // One set of pictures is kept at a time: going back to ratio 1 builds again, although such
        // pictures were made before.
        paint({300, 200}, 1, false, DxPalette(), "grid");
        QCOMPARE(cache.builds(), 3);
        QCOMPARE(cache.glow().height(), 200);
        paint({301, 200}, 1, false, DxPalette(), "grid"); // a resize
        QCOMPARE(cache.builds(), 4);
        paint({301, 200}, 1, true, DxPalette(), "grid"); // the theme
        QCOMPARE(cache.builds(), 5);
        paint({301, 200}, 1, true, other, "grid"); // another deck's palette
        QCOMPARE(cache.builds(), 6);
        paint({301, 200}, 1, true, other, "grid");
        QCOMPARE(cache.builds(), 6);

        // Each rebuilt frame is the frame a fresh cache paints.
        QImage kept(300, 200, QImage::Format_ARGB32_Premultiplied);
        // Both images begin with the same pixels, so a difference at the end comes from the
        // painting.
        QImage fresh = kept;
        {
            // The cache last held 301 × 200, light, with the other palette, so this builds anew.
            // The braces end the painter before its image is compared.
            QPainter painter(&kept);
            dxPaintStage(painter, QSizeF(300, 200), {1, 0.5, false, DxPalette(), "grid"}, cache);
        }
        {
            DxStageCache newCache;
            QPainter painter(&fresh);
            dxPaintStage(painter, QSizeF(300, 200), {1, 0.5, false, DxPalette(), "grid"}, newCache);
        }
        QCOMPARE(kept, fresh);
    }

    void stageStandsStillWhenPaused()
    {
        KManualClock manual;
        Source source;
        *source.answers = {deckOf(3)};
        auto screen = player(source);
        manual.advance(200ms);
        QVERIFY(screen->stageTime() > 0);
        screen->togglePlay();
        const double time = screen->stageTime();
        manual.advance(2s);
        QCOMPARE(screen->stageTime(), time);
        screen->go(1); // a slide change still moves the stage
        manual.advance(500ms);
        // Half a second is partway through the flight: the camera lies between 0 and 1, while the
        // stage time stays where the pause left it.
        QVERIFY(screen->cameraPos() > 0 && screen->cameraPos() < 1);
        QCOMPARE(screen->stageTime(), time);
    }
};

// The slots create widgets, so this needs the main that starts a QApplication.
QTEST_MAIN(TestDeckPlayer)
#include "tst_deck_player.moc"
