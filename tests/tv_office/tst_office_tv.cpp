// The office's television screen: the loading and failure texts, the top bar's counters, the
// host's back button and language chips (also on the AI television host, whose view is made
// anew in the chosen language), the camera's card and its status lines, the feed ticker, the
// minute clock, and the layer laid out again only when what it shows changes. Answers come
// from the loopback server; timers run on the manual clock.
#include "test_support.h"

#include "kits/tv_office/office_screen.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"
#include "screens/tv_hosts/tv_screens.h"

#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace office_world;
using namespace ai_office;

namespace {

// The answers do not depend on the page: init() hands one lambda to this path and to the AI page,
// so what is sent back follows from the "call" query value alone.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");
const QString kAi = QStringLiteral("/api/mobile/brisel/v1/ai_screens_page.php");

// Few texts are given on purpose to the tests below: a text with no entry here shows as its own
// key, which is why expected values such as "st_idle" or "work_ocr" look like identifiers. Adding
// an entry changes those expectations.
const QByteArray kLayout = R"({"copy":{"st_recent":"{min} min","visit_status":"at {place}",
    "office":"Office","feed_arrive":"{name} in"},"layout":{}})";

// Meant for literals with an object at the top level; nothing here handles an array or malformed
// text.
kjson::Object parsed(const QByteArray &json)
{
    return kjson::parse(json).value().as_object();
}

/// A world and a simulation that took `live`.
struct Sim {
    // Must stay declared before `sim`: members are initialised in the order of declaration, and
    // `sim` is built from this pointer.
    std::shared_ptr<OWorld> world = buildWorld(kjson::Object{});
    OSim sim{world, 1};
    explicit Sim(const QByteArray &live) { sim.applyData(parsed(live)); }
};

// Allows each colour channel to be off by up to 2 and ignores alpha, so blending and rounding in a
// painted frame do not matter. Against ff9f43, fd9f45 still matches and fc9f43 does not.
bool near(QRgb a, QRgb b)
{
    return std::abs(qRed(a) - qRed(b)) <= 2 && std::abs(qGreen(a) - qGreen(b)) <= 2 &&
           std::abs(qBlue(a) - qBlue(b)) <= 2;
}

} // namespace

// Each test gets a fresh window, server, clock and source from init(), then makes its own view. A
// test that needs other answers changes m_live or m_layoutStatus before it makes the view.
class TstOfficeTv : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    // A QPointer, because the widget is also a child of the test window and may be gone before
    // cleanup(); it then reads null and the delete does nothing.
    QPointer<QWidget> m_owned;
    // Read anew at each "live" request, so a change takes effect with the next answer.
    QByteArray m_live;
    int m_layoutStatus = 200;

    // Returns at once, before any answer has been handled. The view gets the source as a raw
    // pointer, so it has to be destroyed before m_source is.
    AiOfficeV2View *makeView(VaduHost host = {}, const QString &lang = QStringLiteral("en"))
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = lang;
        input.host = std::move(host);
        auto *view = new AiOfficeV2View(input, m_env->window.get());
        m_owned = view;
        view->resize(m_env->window->size());
        view->show();
        return view;
    }
    // For tests that need the layout, the simulation and the finished drawings. The scene's clock
    // running shows that the boot is through; baking may go on after that, so it is waited for
    // separately.
    AiOfficeV2View *bootedView(VaduHost host = {}, const QString &lang = QStringLiteral("en"))
    {
        AiOfficeV2View *view = makeView(std::move(host), lang);
        // QVERIFY leaves its function with a plain return, which a function returning a pointer
        // can't have. The lambda takes that return; after a failed wait the test is marked as
        // failed, but this function goes on and still returns the view.
        [&] {
            QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
            QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
        }();
        kDrainEvents();
        return view;
    }
    // Asks for the content at the view's present size without painting. Rectangles and hit areas
    // come from the laid out model instead, so tests that read those grab the surface first.
    static AiOfficeScreenModel::Content shown(AiOfficeV2View *view)
    {
        return view->screen()->describe(QSizeF(view->size()), 1);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        // Agent 901 has work that Ana asked for, which the card test relies on; agent 902 has
        // none.
        m_live = R"({"agents":[{"uid":901,"name":"Ada"},{"uid":902,"name":"Bo"}],
            "people":[{"id":2,"name":"Ana Lima","present":true,"department_id":2}],
            "working":[{"agent_uid":901,"key":"k1","kind":"ocr","requester":{"name":"Ana"}}]})";
        m_layoutStatus = 200;
        // Captures `this` and not copies, so the fields are looked up when a request arrives. A
        // call other than "layout" and "live" gets an empty object with status 200.
        auto answer = [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"layout")
                return KScript::json(m_layoutStatus, m_layoutStatus == 200 ? kLayout : "{}");
            if (call == u"live")
                return KScript::json(200, m_live);
            return KScript::json(200, "{}");
        };
        m_env->server->on("GET", kOffice, answer);
        m_env->server->on("GET", kAi, answer);
    }
    // Takes things down in the reverse order of their use: the view first, then what its end left
    // in the event queue, and only then the source, the clock and the server they worked with.
    void cleanup()
    {
        delete m_owned.data();
        kDrainEvents();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Loading

    void beforeTheLayoutAllIsZeroAndOffline()
    {
        // No event loop runs between this and the description, so the layout can't have arrived
        // yet.
        AiOfficeV2View *view = makeView();
        const AiOfficeScreenModel::Content c = shown(view);
        QCOMPARE(c.status, std::optional<QString>("…"));
        // Five without an engine; a known engine adds the sixth, as the engine chip's test below
        // shows.
        QCOMPARE(c.chips.size(), std::size_t(5));
        for (const AiOfficeScreenModel::Figure &chip : c.chips)
            QCOMPARE(chip.value, QString("0"));
        QVERIFY(!c.online);
        QCOMPARE(c.live, QString("offline"));
        QVERIFY(!c.card);
        QVERIFY(c.feed.empty());
        // The frame shows the amber dot: it is laid out and painted like any other.
        (void)view->surface()->grab();
        // A lower bound only, since showing the view may already have painted it before the grab.
        QVERIFY(view->screen()->layouts() >= 1);
    }

    void aFailedBootShowsItsText()
    {
        // Set before the view exists, because the view starts its boot without being asked.
        m_layoutStatus = 500;
        AiOfficeV2View *view = makeView();
        QVERIFY(kWaitFor([&] { return !view->bootError().isEmpty(); }));
        QCOMPARE(shown(view).status, std::optional<QString>(view->bootError()));
        QCOMPARE(view->bootError(), QString("offline"));
    }

    // ---- Counters

    void counters_data()
    {
        QTest::addColumn<QByteArray>("live");
        QTest::addColumn<int>("working");
        QTest::addColumn<int>("free");
        QTest::addColumn<QString>("queue");
        QTest::addColumn<int>("agents");
        QTest::addColumn<QString>("engine"); // "-" for no engine chip
        // Working counts distinct agents: uid 1 twice is one, and the entry without a uid is none.
        // Of three agents that leaves 3 - 1 = 2 free.
        QTest::newRow("one agent twice and one without uid")
            << QByteArray(R"({"agents":[{"uid":1},{"uid":2},{"uid":3}],
                "working":[{"agent_uid":1},{"agent_uid":1},{"key":"x"}]})")
            << 1 << 2 << "0" << 3 << "-";
        // Three distinct uids work but just one agent is listed; 1 - 3 would be -2, and free stops
        // at 0.
        QTest::newRow("more working than agents") << QByteArray(R"({"agents":[{"uid":1}],
                "working":[{"agent_uid":1},{"agent_uid":2},{"agent_uid":3}]})")
                                                  << 3 << 0 << "0" << 1 << "-";
        QTest::newRow("queue and engine") << QByteArray(R"({"processing":{"resolver":{"total":12}},
                "ai_usage":{"current":{"label":"Velia 3"}}})")
                                          << 0 << 0 << "12" << 0 << "Velia 3";
        // Here "current" is a string and not a map, so there is no engine at all.
        QTest::newRow("engine of no map")
            << QByteArray(R"({"ai_usage":{"current":"Velia"}})") << 0 << 0 << "0" << 0 << "-";
        // A map without a label still counts as an engine, with an empty name. This differs from
        // having none, hence "" here and "-" in the row above.
        QTest::newRow("engine without label")
            << QByteArray(R"({"ai_usage":{"current":{}}})") << 0 << 0 << "0" << 0 << "";
        QTest::newRow("nothing") << QByteArray("{}") << 0 << 0 << "0" << 0 << "-";
    }
    void counters()
    {
        QFETCH(QByteArray, live);
        QFETCH(int, working);
        QFETCH(int, free);
        QFETCH(QString, queue);
        QFETCH(int, agents);
        QFETCH(QString, engine);
        // The counters are worked out from the simulation alone, so this test needs no view and no
        // server answers.
        Sim s(live);
        const AiOfficeCounters n = officeCounters(&s.sim);
        QCOMPARE(n.working, working);
        QCOMPARE(n.free, free);
        QCOMPARE(n.queue, queue);
        QCOMPARE(n.agents, agents);
        // Keeps an absent engine apart from one with an empty name, which would otherwise compare
        // alike.
        QCOMPARE(n.engine.value_or("-"), engine);
        // Before the boot there is no simulation; the counters must take null and still give a
        // queue text.
        QCOMPARE(officeCounters(nullptr).queue, QString("0"));
    }

    void onSiteLeavesOutThoseOffTheClock()
    {
        Sim s(R"({"people":[{"id":2,"name":"A","present":true},{"id":3,"name":"B","present":true},
            {"id":4,"name":"C","present":true}]})");
        // Counted from the actors the simulation really made, so the test does not depend on how
        // it turns the "people" list into actors.
        const int people = int(std::count_if(s.sim.actors.begin(), s.sim.actors.end(),
                                             [](const auto &a) { return a->kind == u"person"; }));
        QCOMPARE(officeCounters(&s.sim).onSite, people);
        for (const std::shared_ptr<OActor> &actor : s.sim.actors) {
            if (actor->kind == u"person") {
                actor->data["offClock"] = true;
                // Exactly one person is flagged, which is what makes the expected number one less.
                break;
            }
        }
        QCOMPARE(officeCounters(&s.sim).onSite, people - 1);
    }

    void engineChipIsLabelledWithTheEngineWord()
    {
        m_live = R"({"agents":[],"ai_usage":{"current":{"label":"Velia 3"}}})";
        AiOfficeV2View *view = bootedView();
        const AiOfficeScreenModel::Content c = shown(view);
        QCOMPARE(c.chips.size(), std::size_t(6));
        QCOMPARE(c.chips.back().icon, QString("memory"));
        QCOMPARE(c.chips.back().value, QString());
        // The engine's name stands in the label, before the word for engine, and the value stays
        // empty. "hud_engine" is the bare key, as the layout's copy has no text for it.
        QCOMPARE(c.chips.back().label, QString("Velia 3 hud_engine"));
        QCOMPARE(c.title, QString("Office"));
    }

    // ---- Host

    void hostCallbacksMakeTheButtons_data()
    {
        QTest::addColumn<bool>("close");
        QTest::addColumn<bool>("lang");
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("active");
        QTest::newRow("neither") << false << false << "en"
                                 << "";
        QTest::newRow("close only") << true << false << "en"
                                    << "";
        // The language code and the chip's code differ for Japanese: "ja" selects the chip "jp".
        // The other codes are the same on both sides.
        QTest::newRow("ja highlights JP") << false << true << "ja"
                                          << "jp";
        QTest::newRow("pt") << true << true << "pt"
                            << "pt";
    }
    void hostCallbacksMakeTheButtons()
    {
        QFETCH(bool, close);
        QFETCH(bool, lang);
        QFETCH(QString, language);
        QFETCH(QString, active);
        int closed = 0;
        QStringList asked;
        // A callback left unset is how a host says it has no such button; the checks below expect
        // neither a chip nor a hit area for it.
        VaduHost host;
        if (close)
            host.close = [&closed] { ++closed; };
        if (lang)
            host.onLang = [&asked](const QString &code) { asked.append(code); };
        AiOfficeV2View *view = bootedView(host, language);
        // Grabbing lays the layer out, which fills the rectangles and hit areas read below.
        const QImage frame = view->surface()->grab().toImage();
        const AiOfficeScreenModel &model = view->screen()->model();
        QCOMPARE(model.content.back, close);
        QCOMPARE(model.content.langs.size(), std::size_t(lang ? 4 : 0));
        QCOMPARE(model.langRects.size(), model.content.langs.size());
        // One area for the back button and one for each of four languages, so the row "pt" gives 5
        // and "neither" gives 0.
        QCOMPARE(view->surface()->hitAreas().size(), qsizetype((close ? 1 : 0) + (lang ? 4 : 0)));
        QStringList codes;
        for (const AiOfficeScreenModel::Lang &chip : model.content.langs) {
            codes.append(chip.code);
            QCOMPARE(chip.active, chip.code == active);
        }
        if (lang) {
            QCOMPARE(codes, (QStringList{"jp", "pt", "en", "tl"}));
            // The chosen chip in orange, the others not, read from the middle of its top edge.
            for (std::size_t i = 0; i < 4; ++i) {
                const QRectF r = model.langRects[i];
                // The rectangles are in view coordinates and pixel() counts image pixels; the two
                // agree as long as the device pixel ratio is 1.
                const QRgb px = frame.pixel(int(r.center().x()), int(r.top() + 1));
                // Comparing the two booleans checks both ways: the active chip has to be orange,
                // and an inactive one must not be.
                QCOMPARE(near(px, 0xFFFF9F43), model.content.langs[i].active);
            }
            // A click runs queued and asks the host for the code in lower case.
            view->surface()->press(view->surface()->hitAreaAt(model.langRects[1].center()));
            // Still empty right after the press, since the callback waits in the event queue. A
            // host may therefore replace the view from its callback without destroying it in the
            // middle of its own press.
            QVERIFY(asked.isEmpty());
            kDrainEvents();
            // Holds in the row "pt" too, where that language is already active: pressing the
            // active chip still asks the host.
            QCOMPARE(asked, QStringList{"pt"});
        }
        if (close) {
            view->surface()->press(view->surface()->hitAreaAt(model.backRect.center()));
            kDrainEvents();
            QCOMPARE(closed, 1);
        }
    }

    void theTelevisionHostMakesANewViewInTheChosenLanguage()
    {
        auto *screen = new AiScreenTvScreen(QStringLiteral("office"), m_env->window.get());
        m_owned = screen;
        screen->setLang(QStringLiteral("ja"));
        // A QPointer, so that the test can see below that the old view was really destroyed.
        QPointer<AiOfficeV2View> office = qobject_cast<AiOfficeV2View *>(screen->view());
        QVERIFY(office);
        QVERIFY(!office->isV3());
        screen->resize(1280, 720);
        screen->show();
        QVERIFY(kWaitFor([&] { return office->ready(); }, 60000));
        (void)office->surface()->grab();
        // This reference belongs to the old view and must not be used once the language has
        // changed.
        const AiOfficeScreenModel &model = office->screen()->model();
        QVERIFY(model.content.back);
        QVERIFY(model.content.langs[0].active);
        // No event runs between this and the press, so the requests recorded from here on can be
        // checked for the new language.
        m_env->server->clearRequests();
        office->surface()->press(office->surface()->hitAreaAt(model.langRects[1].center()));
        QVERIFY(kWaitFor([&] { return screen->lang() == u"pt"; }));
        // Lets the old view's deletion run, which may still be queued when lang() already reads
        // "pt".
        kDrainEvents();
        QVERIFY(!office);
        auto *next = qobject_cast<AiOfficeV2View *>(screen->view());
        QVERIFY(next);
        QVERIFY(kWaitFor([&] { return !m_env->server->requestsTo(kAi).isEmpty(); }));
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kAi)) {
            QCOMPARE(request.queryValue(QStringLiteral("screen_lang")), QString("pt"));
            QCOMPARE(request.queryValue(QStringLiteral("screen")), QString("office"));
        }
    }

    // ---- The card

    void statusLines_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("intent");
        QTest::addColumn<QString>("detail");
        QTest::addColumn<QString>("requester");
        QTest::addColumn<QString>("line");
        // An agent with nothing to do gets the idle text, while a person in the same state gets an
        // empty line.
        QTest::newRow("present agent") << "agent"
                                       << "present"
                                       << ""
                                       << ""
                                       << "st_idle";
        QTest::newRow("present person") << "person"
                                        << "present"
                                        << ""
                                        << ""
                                        << "";
        QTest::newRow("no intent agent") << "agent"
                                         << ""
                                         << ""
                                         << ""
                                         << "st_idle";
        QTest::newRow("lunch person") << "person"
                                      << "lunch"
                                      << ""
                                      << ""
                                      << "";
        // The template "{min} min" from the layout is filled with "≤15".
        QTest::newRow("recent") << "agent"
                                << "recent"
                                << ""
                                << ""
                                << "≤15 min";
        // Parts are joined with " · ": the state, the kind of work, and the requester if there is
        // one.
        QTest::newRow("ocr for Ana") << "agent"
                                     << "work"
                                     << "ocr"
                                     << "Ana"
                                     << "st_work · work_ocr · Ana";
        QTest::newRow("report") << "agent"
                                << "work"
                                << "report"
                                << ""
                                << "st_work · work_report";
        // Kinds of work with no text of their own, such as "chat", fall back to the general
        // "work_task".
        QTest::newRow("other work") << "agent"
                                    << "work"
                                    << "chat"
                                    << ""
                                    << "st_work · work_task";
        QTest::newRow("talk") << "agent"
                              << "talk"
                              << ""
                              << ""
                              << "st_talk";
        QTest::newRow("patrol") << "person"
                                << "patrol"
                                << ""
                                << ""
                                << "patrol_status";
        QTest::newRow("fab") << "person"
                             << "fab"
                             << "weld"
                             << ""
                             << "fab_kpi_inproc · weld";
        // Without a process the separator stays, so the line ends in a dot and a space.
        QTest::newRow("fab without process") << "person"
                                             << "fab"
                                             << ""
                                             << ""
                                             << "fab_kpi_inproc · ";
        // The prefix "fabp:" is cut off, and the rest, "cut", goes into "at {place}". The plain
        // "fab" of the next row becomes the hall's key instead.
        QTest::newRow("visit a station") << "person"
                                         << "fabvisit"
                                         << "fabp:cut"
                                         << ""
                                         << "at cut";
        QTest::newRow("visit the hall") << "person"
                                        << "fabvisit"
                                        << "fab"
                                        << ""
                                        << "at floor_fab";
    }
    void statusLines()
    {
        QFETCH(QString, kind);
        QFETCH(QString, intent);
        QFETCH(QString, detail);
        QFETCH(QString, requester);
        QFETCH(QString, line);
        AiOfficeV2View *view = bootedView();
        // This actor is not part of the view's simulation; the status line comes from its kind and
        // intent, with the view passed in beside it.
        OActor actor(kind, 7, {});
        if (!intent.isEmpty()) {
            OIntent made;
            made.kind = intent;
            // The column "detail" lands in a different field for each intent: the screen for work,
            // the worker's process for fab, the room for a visit.
            if (intent == u"work")
                made.screen = detail;
            if (intent == u"fab" && !detail.isEmpty()) {
                kjson::Object worker;
                worker["process"] = kjson::jstr(detail);
                made.worker = worker;
            }
            if (intent == u"fabvisit")
                made.room = detail;
            if (!requester.isEmpty()) {
                kjson::Object who;
                who["name"] = kjson::jstr(requester);
                made.requester = who;
            }
            actor.intent = made;
        }
        QCOMPARE(officeActorStatus(*view, actor), line);
    }

    void theCardFollowsTheTarget()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(!shown(view).card); // the overview has none
        std::shared_ptr<OActor> ada;
        for (const std::shared_ptr<OActor> &actor : view->sim()->actors) {
            if (actor->kind == u"agent" && actor->id == 901)
                ada = actor;
        }
        QVERIFY(ada);
        // A known colour, so that the card's colour can be compared exactly; without one the card
        // takes the default ffd08a, as checked further down.
        ada->color = QStringLiteral("#57b8ff");
        view->goTarget({QStringLiteral("actor"), nullptr, ada, QStringLiteral("Ada")}, 0);
        AiOfficeScreenModel::Content c = shown(view);
        QVERIFY(c.card);
        QCOMPARE(c.cardTitle, QString("Ada"));
        QCOMPARE(c.cardStatus, officeActorStatus(*view, *ada));
        // Ana comes from the "working" entry for uid 901 in init().
        QVERIFY(c.cardStatus.endsWith(" · Ana"));
        QCOMPARE(c.cardColour, QColor(0x57, 0xb8, 0xff));

        ada->color.clear();
        QCOMPARE(shown(view).cardColour, QColor(0xff, 0xd0, 0x8a));

        // A reference into the world's own list, because the target keeps the room as a pointer
        // and a copy could go out of scope.
        ORoom &room = view->world()->rooms.front();
        view->goTarget({QStringLiteral("room"), &room, {}, QStringLiteral("Hall")}, 0);
        c = shown(view);
        QCOMPARE(c.cardTitle, QString("Hall"));
        QCOMPARE(c.cardStatus, QString());
        QCOMPARE(c.cardColour, QColor(0xff, 0xd0, 0x8a));

        // The border at 80 %: the card's edge, half way down its left side.
        ada->color = QStringLiteral("#2040ff");
        // Blue minus red is 255 - 32 = 223 in this colour, or about 178 at 80 %. The background's
        // 20 % can take away at most 51, so at least 127 is left, well over the 40 asked for
        // below.
        view->goTarget({QStringLiteral("actor"), nullptr, ada, QStringLiteral("Ada")}, 0);
        const QImage frame = view->surface()->grab().toImage();
        const QRectF card = view->screen()->model().cardRect;
        QVERIFY(card.width() > 0);
        const QRgb edge = frame.pixel(int(card.left()), int(card.center().y()));
        QVERIFY2(qBlue(edge) > qRed(edge) + 40, qPrintable(QColor(edge).name()));

        // User input takes the card away.
        view->markInput();
        QVERIFY(!shown(view).card);
    }

    // ---- Feed and clock

    void theTickerShowsTheNewestFourInJapanTime()
    {
        AiOfficeV2View *view = bootedView();
        const std::shared_ptr<OActor> someone = view->sim()->actors.front();
        for (int i = 0; i < 5; ++i) {
            OFeedItem item;
            item.at = QDateTime(QDate(2026, 3, 2), QTime(0, 10 + i), Qt::UTC);
            item.kind = QStringLiteral("arrive");
            // The same actor is renamed for each item, yet the rows below show different names: a
            // row's text is fixed when the item comes in, not when it is drawn.
            someone->name = QStringLiteral("N%1").arg(i);
            item.actor = someone;
            view->onFeed(item);
        }
        // The view keeps all five items; only the description cuts them to four, dropping the
        // oldest, N0.
        QCOMPARE(view->feed().size(), std::size_t(5));
        const AiOfficeScreenModel::Content c = shown(view);
        QCOMPARE(c.feed.size(), std::size_t(4));
        QStringList rows;
        for (const AiOfficeScreenModel::FeedRow &row : c.feed)
            rows.append(row.time + "|" + row.text);
        // Newest first, nine hours ahead of UTC: the item with i = 4 is from 00:14 UTC and reads
        // 09:14.
        QCOMPARE(rows, (QStringList{"09:14|N4 in", "09:13|N3 in", "09:12|N2 in", "09:11|N1 in"}));
        (void)view->surface()->grab();
        QCOMPARE(view->screen()->model().feedRects.size(), std::size_t(4));
        const QRectF legend = view->screen()->model().legendRect;
        QVERIFY(view->screen()->model().feedRects.back().bottom() <= legend.top());
        QVERIFY(legend.bottom() <= view->height());
    }

    void theClockIsArmedForTheNextMinute_data()
    {
        QTest::addColumn<QTime>("local");
        QTest::addColumn<int>("seconds");
        QTest::newRow("12:34:59") << QTime(12, 34, 59) << 1;
        // On the full minute the wait is a whole 60 s and not 0, so the timer can't fire again at
        // once.
        QTest::newRow("12:34:00") << QTime(12, 34, 0) << 60;
        // Milliseconds are dropped: 60 - 30 = 30 s, which ends at 12:35:00.9. The error is on the
        // late side, never before the minute has turned.
        QTest::newRow("12:34:30.9") << QTime(12, 34, 30, 900) << 30;
    }
    void theClockIsArmedForTheNextMinute()
    {
        QFETCH(QTime, local);
        QFETCH(int, seconds);
        QDateTime now = QDateTime(QDate(2026, 3, 2), local).toUTC();
        // There are two clocks here: `now`, captured by reference, is the wall time that the text
        // is made from, while m_clock drives the timer. The test has to move both.
        AiOfficeClock clock([&now] { return now; });
        QVERIFY(clock.armed());
        QCOMPARE(clock.armedFor(), std::chrono::milliseconds(seconds * 1000));
        QCOMPARE(clock.text(), AiClockText::timeText(now.toMSecsSinceEpoch()));
        QSignalSpy changed(&clock, &AiOfficeClock::changed);
        m_clock->advance(std::chrono::milliseconds(seconds * 1000 - 1));
        kDrainEvents();
        QCOMPARE(changed.count(), 0);
        // Moved before the last millisecond, because the clock reads the wall time when its timer
        // fires.
        now = now.addMSecs(seconds * 1000);
        m_clock->advance(1ms);
        kDrainEvents();
        QCOMPARE(changed.count(), 1);
        // Never early: the new text is of the next minute.
        QCOMPARE(clock.text(), AiClockText::timeText(now.toMSecsSinceEpoch()));
        QCOMPARE(clock.armedFor(),
                 std::chrono::milliseconds((60 - now.toLocalTime().time().second()) * 1000));
    }

    void theClockShowsJapanTime()
    {
        // Nine hours on it is 00:07:40 of the next day; the seconds are not shown.
        const QDateTime utc(QDate(2026, 3, 2), QTime(15, 7, 40), Qt::UTC);
        AiOfficeClock clock([utc] { return utc; });
        QCOMPARE(clock.text(), QString("00:07"));
    }

    // ---- The layer

    void theLayerIsLaidOutOnlyWhenItsContentChanges()
    {
        AiOfficeV2View *view = bootedView();
        // A still scene and a fixed wall clock, once the minute clock has taken it.
        view->clock()->pause(true);
        // A constant time, so later ticks of the minute clock give the same text and can't cause a
        // layout of their own.
        view->setWallClock([] { return QDateTime(QDate(2026, 3, 2), QTime(3, 0), Qt::UTC); });
        // The minute clock is armed for 60 s at most, so 61 s is sure to fire it and make it take
        // the fixed time.
        m_clock->advance(61s);
        kDrainEvents();
        (void)view->surface()->grab();
        // The baseline is read after a grab, when the new clock text has already been laid out.
        const int laid = view->screen()->layouts();
        (void)view->surface()->grab();
        (void)view->surface()->grab();
        QCOMPARE(view->screen()->layouts(), laid);
        // A poll with the same answer changes nothing shown.
        const qsizetype asked = m_env->server->requestsTo(kOffice).size();
        m_clock->advance(AiOfficeV2View::kPollPeriod);
        // Waits for a request beyond those counted before, which proves that the poll really went
        // out; otherwise an unchanged layout count would mean nothing.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kOffice).size() > asked; }));
        kDrainEvents();
        (void)view->surface()->grab();
        QCOMPARE(view->screen()->layouts(), laid);
        // A feed line does.
        OFeedItem item;
        item.at = QDateTime::currentDateTimeUtc();
        item.kind = QStringLiteral("arrive");
        item.actor = view->sim()->actors.front();
        view->onFeed(item);
        (void)view->surface()->grab();
        // Exactly one more: a single change must not lay the layer out twice.
        QCOMPARE(view->screen()->layouts(), laid + 1);
        // So does another size.
        view->resize(900, 700);
        (void)view->surface()->grab();
        QCOMPARE(view->screen()->layouts(), laid + 2);
        // At 900 by 700 the scale follows the height, 700 / 1080 or about 0.648, and not the
        // width.
        QCOMPARE(view->screen()->model().content.s, 700.0 / 1080);
    }

    // Pictures to look at (BRISEL_OFFICE_SHOTS names a folder): a close-up with its card and
    // ticker, wide and narrow.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("BRISEL_OFFICE_SHOTS");
        if (folder.isEmpty())
            QSKIP("BRISEL_OFFICE_SHOTS is not set");
        VaduHost host;
        // Empty callbacks are enough to bring up the back button and the language chips.
        host.close = [] {};
        host.onLang = [](const QString &) {};
        AiOfficeV2View *view = bootedView(host, QStringLiteral("ja"));
        // Stops the scene so that the actor stays where the camera is aimed.
        view->clock()->pause(true);
        std::shared_ptr<OActor> ada;
        for (const std::shared_ptr<OActor> &actor : view->sim()->actors) {
            if (actor->kind == u"agent" && actor->id == 901)
                ada = actor;
        }
        QVERIFY(ada);
        for (int i = 0; i < 5; ++i) {
            OFeedItem item;
            item.at = QDateTime(QDate(2026, 3, 2), QTime(0, 10 + i), Qt::UTC);
            item.kind = QStringLiteral("arrive");
            item.actor = ada;
            view->onFeed(item);
        }
        for (const QSize size : {QSize(1920, 1080), QSize(420, 900)}) {
            view->resize(size);
            kDrainEvents();
            view->goTarget({QStringLiteral("actor"), nullptr, ada, ada->name}, 0);
            // The camera is placed by hand, after the target is set, so that the picture does not
            // depend on a camera move still under way.
            view->camera().x = ada->x;
            view->camera().y = ada->y - 20;
            view->camera().zoom = view->roomZ();
            // Gives names such as tv-420x900.png. The folder has to exist already, as saving does
            // not create it.
            view->surface()->grab().save(
                folder + QStringLiteral("/tv-%1x%2.png").arg(size.width()).arg(size.height()));
        }
    }

    void aNarrowViewPutsTheCountersOnASecondLine()
    {
        // With both callbacks set the bar holds the most it can from the host, so the narrow case
        // is tested with all the buttons in place.
        VaduHost host;
        host.close = [] {};
        host.onLang = [](const QString &) {};
        AiOfficeV2View *view = bootedView(host);
        (void)view->surface()->grab();
        QVERIFY(!view->screen()->model().twoRows);
        view->resize(420, 900);
        (void)view->surface()->grab();
        const AiOfficeScreenModel &model = view->screen()->model();
        QVERIFY(model.twoRows);
        // The chips row starts at the left and stays inside the view; the language chips too.
        QVERIFY(model.chipsRow.left() < 20);
        QVERIFY(model.chipsRow.right() <= 420);
        // The counters and the language chips must not overlap: each chip starts at or after the
        // right end of the counters' row.
        for (const QRectF &rect : model.langRects)
            QVERIFY(rect.left() >= model.chipsRow.right() && rect.right() <= 420);
        // Both limits scale with the view: the row starts 60 scaled units down, less one pixel for
        // rounding, and must end within the bar.
        QVERIFY(model.chipsRow.top() >= 60 * model.content.s - 1);
        QVERIFY(model.chipsRow.bottom() <= model.barHeight);
    }
};

// Makes the main function, with an application object for the widgets. The .moc file is included
// after it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TstOfficeTv)
#include "tst_office_tv.moc"
