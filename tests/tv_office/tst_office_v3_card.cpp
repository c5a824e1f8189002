// The office's V3 selection: the info card (badges, avatars, photos, status lines, its close
// button, the tap-to-card latency), the feed box, and the two windows it leads to: the detail
// window (dialog or bottom sheet, its 2 s refresh, the tap-to-window latency) and the
// push-preference window (loading, blocked, saving as edited, failures, a closed window).
// Views boot against the loopback server through the office host's source; timers run on the
// manual clock.
#include "test_support.h"

#include "core/prefs.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_card.h"
#include "kits/tv_office/office_city.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/office_windows.h"
#include "kits/tv_office/tv_office.h"
#include "l10n/s.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QTest>

#include <cmath>

using namespace std::chrono_literals;
using namespace office_world;
using namespace ai_office;

namespace {

// One path serves the whole office interface, and the "call" query value tells the requests apart.
// The scripted handlers in init() and the filter in officeCalls() both rely on that.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");
// No slash at the end: the expected addresses put one in front of the path, as in kBase +
// "/p/1.jpg".
const QString kBase = QStringLiteral("https://acme.brisel.test");
// Has a slash at both ends, so kBase + kBadges + "velmail.png" is a complete address with nothing
// added between the parts.
const QString kBadges = QStringLiteral("/assets/velmar-app-badges/icons/");

// The texts the tests compare against, with an empty layout. A key left out here shows up as
// itself: pushTypesByTextAndWholeHours() expects the caption "ov3_push_t_7" because this copy has
// no such entry.
const QByteArray kLayoutAnswer =
    "{\"copy\":{\"st_recent\":\"active {min} min ago\",\"st_idle\":\"idle\","
    "\"st_work\":\"working\",\"work_ocr\":\"reading\",\"ov3_p_online\":\"online\","
    "\"ov3_push_saved\":\"Saved\",\"ov3_push_err\":\"Failed\","
    "\"ov3_push_blocked\":\"Blocked\",\"ov3_tab_summary\":\"Summary\"},\"layout\":{}}";

/// The push document of the tests: keys deliberately out of alphabetical order.
const QByteArray kPushDoc =
    R"({"types":["sale","build_done"],"defaults":{"sale":false,"build_done":true},)"
    R"("prefs":{"types":{"sale":false,"build_done":true},"enabled":true,)"
    R"("quiet":{"to":7,"on":false,"from":22}}})";

/// The conversation of the pictures.
const QByteArray kPictureTalk =
    "{\"thread\":\"agent:7\",\"capabilities\":{\"can_talk\":true,\"can_delegate\":true,"
    "\"bridge\":{\"available\":true}},\"subject\":{\"name\":\"Velia\"},\"live\":"
    "{\"label\":\"Reading invoices\"},\"messages\":[{\"id\":10,\"role\":\"user\","
    "\"text\":\"Could you check the invoices of last week?\"},{\"id\":11,\"role\":"
    "\"agent\",\"text\":\"I read 14 invoices, two differ from their order.\",\"files\":"
    "[{\"name\":\"invoices.csv\",\"size\":18432}]},{\"id\":12,\"role\":\"agent\","
    "\"text\":\"Shall I send purchasing a note?\",\"proposal\":{\"status\":\"open\","
    "\"can_note\":true}}]}";

// Wraps the office source but offers just the reading half of it, so a view given this one has no
// extras. pushOnTheTelevisionSendsNothing() boots on it to show that saving then posts nothing.
class ReadOnlySource final : public AiScreenSource {
public:
    QCoro::Task<kjson::Object> get(QString screen, QString call, QString lang,
                                   std::optional<kjson::Object> extra) override
    {
        // The arguments are this coroutine's own copies, so they can be moved on to the inner
        // source without touching the caller's strings.
        QCoro::Task<kjson::Object> reading =
            m_inner.get(std::move(screen), std::move(call), std::move(lang), std::move(extra));
        kjson::Object answer = co_await std::move(reading);
        co_return answer;
    }

private:
    OfficeV3Source m_inner;
};

// Puts a visible actor with a known name, such as "agent 90", into the running simulation. The
// returned pointer is the same object the simulation received, so a test can go on changing its
// name, data or intent and see the effect in the next call. Call it after bootedView(), which
// hides the actors present at that time.
std::shared_ptr<OActor> placeActor(OSim &sim, const QString &kind, int id, double x, double y,
                                   kjson::Object data = {})
{
    auto actor = std::make_shared<OActor>(kind, id, std::move(data));
    actor->name = kind + QLatin1Char(' ') + QString::number(id);
    actor->visible = true;
    actor->x = x;
    actor->y = y;
    sim._addActor(actor);
    return actor;
}

// Text that does not parse, or parses to something other than an object, becomes an empty object.
// A slip in a test's literal therefore shows up as missing fields, not as a parse failure.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->as_object() : kjson::Object();
}

// A picture of a single colour: wherever a test samples the drawn image, and however it was
// scaled, the pixel has that colour.
QByteArray png(QColor colour)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    // QImage::save() needs a device that is open for writing. QBuffer writes straight into the
    // byte array, so the bytes are complete when save() returns.
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Shared fixture: init() builds a fresh environment, clock and sources, a test boots its own view
// with bootedView(), and cleanup() takes everything down in dependency order. The scripted answers
// are members, read when a request arrives, so a test steers the server by assigning them.
class TstOfficeV3Card : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    std::unique_ptr<ReadOnlySource> m_readOnly;
    // The view is a child of the environment's window. A guarded pointer turns null if the view is
    // destroyed first, which keeps the delete in cleanup() harmless.
    QPointer<AiOfficeV2View> m_view;
    // Photo addresses by id, one for each form: 5 is relative, 6 is the same file with a leading
    // slash, 7 is on another host, and 3 belongs to the attendant case. Id 8 is absent on purpose,
    // for actors without a photo.
    QByteArray m_world = R"({"avatars":{"5":"p/1.jpg","6":"/p/1.jpg",)"
                         R"("7":"https://cdn.example/x.png","3":"/p/att.jpg"}})";
    QByteArray m_push = kPushDoc;
    // Any value but 200 makes the POST answer carry that status with an empty object, which is how
    // a failed save is staged.
    int m_pushPostStatus = 200;
    int m_pushGetStatus = 200;
    QByteArray m_talk = "{}";

    // Creates the view in its V3 form, lets it boot against the scripted server, and returns it
    // once the clock runs and the baking is over. Set m_world, m_push and the statuses first if
    // they are to count from the first request. Without an argument the view gets the full office
    // source.
    AiOfficeV2View *bootedView(AiScreenSource *source = nullptr)
    {
        AiOfficeViewInput input;
        input.source = source ? source : m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        input.host.baseUrl = kBase;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        // Pins the view's time to 03:07 UTC on a fixed day, so whatever depends on the hour gives
        // the same result on any machine.
        m_view->setWallClock([] { return QDateTime(QDate(2026, 6, 1), QTime(3, 7), Qt::UTC); });
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *view = m_view;
        // QVERIFY leaves its function with a bare return, which does not compile in a function
        // returning a pointer, hence the lambda around it. A timeout is recorded as a failure but
        // ends just the lambda; the code after it still runs.
        [&] { QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000)); }();
        // A running clock does not mean the pictures are made. Tests that look up baked frames
        // need this second wait as well.
        [&] { QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000)); }();
        kDrainEvents();
        // Hides the actors the world came with, so the ones a test places are not mixed up with
        // them. The check covers a boot that timed out before there was a simulation.
        if (view->sim()) {
            for (const std::shared_ptr<OActor> &actor : view->sim()->actors)
                actor->visible = false;
        }
        return view;
    }
    // Moves the manual clock and then runs the event loop, so that work queued by the timers that
    // fired is done before the test looks at the result.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }
    // repaint() paints before it returns, unlike update(), which only schedules it. The card's
    // rectangle, the feed's rectangle and the hit areas can be read right after this call;
    // draining also lets through what the paint queued.
    static void paintFrame(AiOfficeV2View &view)
    {
        view.surface()->repaint();
        kDrainEvents();
    }
    // Searches from the last area to the first, so of two areas with the same tooltip the later
    // one is found. Returns -1 when there is none, which the tests use to show that a button is
    // gone.
    static int hitIndex(const AiViewSurface &surface, const QString &tooltip)
    {
        const QList<AiHitArea> &areas = surface.hitAreas();
        for (int i = areas.size() - 1; i >= 0; --i) {
            if (areas.at(i).tooltip == tooltip)
                return i;
        }
        return -1;
    }
    [[nodiscard]] KOverlayHost *overlays() const { return m_env->overlays(); }
    // Changes the width at a fixed height of 700. Window, navigator and view are resized one by
    // one, so the view has its new width without waiting for a layout to pass it down.
    void resizeWindow(int width)
    {
        m_env->window->resize(width, 700);
        m_env->navigator->resize(width, 700);
        if (m_view)
            m_view->resize(width, 700);
        kDrainEvents();
    }
    // The requests the server received for one call and one HTTP method, in the server's own
    // order. Tests read first() and last() from it as the earliest and latest request.
    [[nodiscard]] QList<KLocalHttpRequest> officeCalls(const char *call, const char *method) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &request : m_env->server->requestsTo(kOffice)) {
            if (request.method == method &&
                request.queryValue(QStringLiteral("call")) == QLatin1String(call))
                out.append(request);
        }
        return out;
    }

private Q_SLOTS:
    void init()
    {
        // The extra host name brings pictures addressed to cdn.example to the loopback server too,
        // so photosCarryCredentialsOnlyHome() can inspect the host and headers they were asked
        // with.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720),
                                                 QStringList{QStringLiteral("cdn.example")});
        // Has to exist before a view starts its timers; cleanup() removes it after the view is
        // gone.
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        m_readOnly = std::make_unique<ReadOnlySource>();
        m_push = kPushDoc;
        m_pushPostStatus = 200;
        m_pushGetStatus = 200;
        // Stored preferences outlive a view. Clearing these three keeps the camera, room or floor
        // left by one test from steering the boot of the next.
        KPrefs::instance().remove("brisel.office.cam");
        KPrefs::instance().remove("brisel.office.room");
        KPrefs::instance().remove("brisel.office.floor");
        // The handler captures the fixture and reads its members on each request. Changing m_push
        // or m_pushGetStatus between two windows therefore changes what the second one receives.
        m_env->server->on("GET", kOffice, [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true,"talk_version":2})");
            if (call == u"layout")
                return KScript::json(200, kLayoutAnswer);
            if (call == u"world")
                return KScript::json(200, m_world);
            if (call == u"push")
                return KScript::json(m_pushGetStatus, m_push);
            if (call == u"talk")
                return KScript::json(200, m_talk);
            // Calls the tests do not script still succeed, with an empty object, so they cannot
            // hold up the boot.
            return KScript::json(200, "{}");
        });
        // The success answer differs on purpose from anything the tests send: pushes are off and
        // the list of types is empty. That is how a test can tell that the window took over the
        // answer and did not just keep its own edits.
        m_env->server->on("POST", kOffice, [this](const KLocalHttpRequest &) {
            return m_pushPostStatus == 200
                       ? KScript::json(200, R"({"prefs":{"enabled":false},"types":[]})")
                       : KScript::json(m_pushPostStatus, "{}");
        });
        m_env->server->on("GET", kBadges + "velmail.png",
                          KScript::raw(200, "image/png", png(Qt::red)));
        // The badge shared by the hub, the lobby and the server room is missing, so selecting the
        // hub takes the path of a picture that fails.
        m_env->server->on("GET", kBadges + "brisel.png", KScript::json(404, "{}"));
        // One file for two spellings in m_world, "p/1.jpg" and "/p/1.jpg".
        m_env->server->on("GET", QStringLiteral("/p/1.jpg"),
                          KScript::raw(200, "image/png", png(Qt::blue)));
        m_env->server->on("GET", QStringLiteral("/x.png"),
                          KScript::raw(200, "image/png", png(Qt::green)));
    }
    // Order matters here. The windows close while their view still lives, then the view goes, and
    // then the sources it was given as plain pointers. The clock and the environment, with its
    // window and server, go last because the earlier steps still use them.
    void cleanup()
    {
        // Without an environment, after an init() that stopped early, there are no overlays to ask
        // for.
        if (m_env)
            overlays()->dismissAll();
        kDrainEvents();
        delete m_view.data();
        kDrainEvents();
        m_readOnly.reset();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Addresses and badges

    void absoluteAddresses_data()
    {
        // An empty path has to stay empty: joined to the base it would become the address of the
        // site itself. A complete http or https address passes unchanged, whatever its host.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("absolute");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("relative") << "p/1.jpg" << kBase + "/p/1.jpg";
        QTest::newRow("rooted") << "/p/1.jpg" << kBase + "/p/1.jpg";
        QTest::newRow("https") << "https://cdn.example/x.png"
                               << "https://cdn.example/x.png";
        QTest::newRow("http") << "http://cdn.example/x.png"
                              << "http://cdn.example/x.png";
        // A file whose name begins with "http" is a path like any other.
        QTest::newRow("http-logo") << "http-logo.png" << kBase + "/http-logo.png";
        QTest::newRow("https-less") << "httpsfoo/a.png" << kBase + "/httpsfoo/a.png";
    }
    void absoluteAddresses()
    {
        QFETCH(QString, path);
        QFETCH(QString, absolute);
        QCOMPARE(v3Abs(kBase, path), absolute);
    }

    // The badge is found by the exact room key. "saas:brisel_home" leads to the file brisel-home,
    // while "saas:brisel-home", spelled like the file, leads to nothing.
    void productBadges()
    {
        struct Case {
            const char *room;
            const char *file;
        };
        for (const Case &c : {Case{"saas:velmail", "velmail"}, Case{"lobby", "brisel"},
                              Case{"hub", "brisel"}, Case{"server", "brisel"},
                              Case{"saas:brisel_home", "brisel-home"}, Case{"saas:zvr", "zvr"}}) {
            QCOMPARE(v3LogoOf(kBase, c.room),
                     std::optional<QString>(kBase + kBadges + c.file + ".png"));
        }
        // Keys without a badge: a prefix with no product, an unlisted product, a department, a
        // file name used as a key, and an empty key. The second argument of QVERIFY2 names the key
        // that failed.
        for (const char *room : {"saas:", "saas:unknown", "dept:3", "saas:brisel-home", ""})
            QVERIFY2(!v3LogoOf(kBase, room), room);
    }

    // ---- Avatars, photos and status lines

    void avatarsAndPhotos()
    {
        // The avatar and photo rules are called directly on placed actors, so no frame has to be
        // painted. Several cases reuse id 5, which does have a photo in m_world: where the result
        // is something else, it shows which rule took precedence.
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        OSim &sim = *view->sim();
        // No actor: the plain disc.
        const AiOfficeAvatar none = v3AvatarOf(*view, nullptr);
        QCOMPARE(none.initial, QString("▣"));
        QCOMPARE(none.disc, QColor("#3a3150"));

        const auto agent = placeActor(sim, "agent", 90, 100, 100);
        // Leading blanks are skipped and the first letter is raised: "  ana" gives "A". A name of
        // blanks alone gives "?".
        agent->name = "  ana";
        QCOMPARE(v3AvatarOf(*view, agent.get()).disc, QColor("#3a4152"));
        QCOMPARE(v3AvatarOf(*view, agent.get()).initial, QString("A"));
        agent->data["color"] = "#123456";
        QCOMPARE(v3AvatarOf(*view, agent.get()).disc, QColor("#123456"));
        agent->data["color"] = 7; // not a text
        QCOMPARE(v3AvatarOf(*view, agent.get()).disc, QColor("#3a4152"));
        agent->name = "   ";
        QCOMPARE(v3AvatarOf(*view, agent.get()).initial, QString("?"));
        // The initial is raised by Unicode rules, not just for ASCII letters.
        agent->name = "ñandu";
        QCOMPARE(v3AvatarOf(*view, agent.get()).initial, QString("Ñ"));

        const auto person =
            placeActor(sim, "person", 5, 120, 100, parsed(R"({"department_id":3})"));
        QCOMPARE(v3AvatarOf(*view, person.get()).disc, QColor("#d4434f"));
        // A department counts when it is a number. The text "3" is treated as no department and
        // gets the colour of department 0.
        person->data["department_id"] = "3";
        QCOMPARE(v3AvatarOf(*view, person.get()).disc, QColor(oDeptColor(0)));

        // Photos from the world's avatars: relative, rooted, another host unchanged.
        QCOMPARE(v3PhotoOf(*view, person.get()), std::optional<QString>(kBase + "/p/1.jpg"));
        QCOMPARE(v3PhotoOf(*view, placeActor(sim, "person", 6, 0, 0).get()),
                 std::optional<QString>(kBase + "/p/1.jpg"));
        QCOMPARE(v3PhotoOf(*view, placeActor(sim, "agent", 7, 0, 0).get()),
                 std::optional<QString>("https://cdn.example/x.png"));
        QVERIFY(!v3PhotoOf(*view, placeActor(sim, "person", 8, 0, 0).get()));
        // Id 5 has an avatar in the world, but an actor of this kind is not given it: the kind
        // matters as well as the id.
        QVERIFY(!v3PhotoOf(*view, placeActor(sim, "robot", 5, 0, 0).get()));
        // A presence person: its own photo, none when anonymous.
        const auto online =
            placeActor(sim, "person", 5, 0, 0, parsed(R"({"presence":{"photo":"/q.png"}})"));
        QCOMPARE(v3PhotoOf(*view, online.get()), std::optional<QString>(kBase + "/q.png"));
        // Being anonymous also rules out the world's avatar. Id 5 has one, and the result is still
        // empty.
        const auto anonymous = placeActor(
            sim, "person", 5, 0, 0, parsed(R"({"presence":{"photo":"/q.png","anonymous":true}})"));
        QVERIFY(!v3PhotoOf(*view, anonymous.get()));
        // An attendant: the avatar of its record's uid, not of its own id.
        const auto attendant = placeActor(sim, "person", 5, 0, 0);
        attendant->v3Actor = std::make_shared<OV3Actor>();
        attendant->v3Actor->kind = "ratt";
        attendant->v3Actor->data = parsed(R"({"uid":3})");
        QCOMPARE(v3PhotoOf(*view, attendant.get()), std::optional<QString>(kBase + "/p/att.jpg"));
        // A uid that is not a number yields no photo, and the actor's own id 5 is not used in its
        // place.
        attendant->v3Actor->data = parsed(R"({"uid":"x"})");
        QVERIFY(!v3PhotoOf(*view, attendant.get()));
    }

    // Which picture wins when an actor has both a baked sprite and a photo. A task shows its
    // sprite's face, a person shows the photo, and a person without a photo falls back to the
    // face.
    void spriteFaceBeforePhoto()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        QVERIFY(view->baked());
        // A character the bake made: its standing face, down.
        QString character;
        for (auto it = view->baked()->rects.cbegin(); it != view->baked()->rects.cend(); ++it) {
            if (it.key().startsWith(u"ch:") && it.key().endsWith(u":4")) {
                // Takes the character's name out of the frame key by cutting the three characters
                // "ch:" in front and the two characters ":4" behind, so "ch:abc:4" gives "abc".
                // The name comes from the bake itself, so the test does not depend on a particular
                // character.
                character = it.key().mid(3).chopped(2);
                break;
            }
        }
        QVERIFY(!character.isEmpty());
        OSim &sim = *view->sim();
        const auto task =
            placeActor(sim, "task", 1, 0, 0, parsed(R"({"presence":{"photo":"/q.png"}})"));
        task->sprite = character;
        const AiOfficeAvatar face = v3AvatarOf(*view, task.get());
        // The face is delivered as the avatar's photo with the face flag set, so both have to
        // hold.
        QVERIFY(face.photo);
        QVERIFY(face.face);
        // Anyone else with a photo shows the photo.
        const auto person = placeActor(sim, "person", 6, 0, 0);
        // Id 6 has a photo in m_world, so the sprite set here must not show.
        person->sprite = character;
        QVERIFY(!v3AvatarOf(*view, person.get()).face);
        // Without a photo the face again; without the frame, no face.
        const auto plain = placeActor(sim, "person", 8, 0, 0);
        plain->sprite = character;
        QVERIFY(v3AvatarOf(*view, plain.get()).face);
        // A sprite name without a baked frame must not set the face flag.
        plain->sprite = "nobody";
        QVERIFY(!v3AvatarOf(*view, plain.get()).face);
    }

    // The status is put together from the layout's texts. An intent of kind "work" with screen
    // "ocr" joins st_work and work_ocr into "working · reading", and in "recent" the placeholder
    // {min} becomes "≤15".
    void statusLines()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        OSim &sim = *view->sim();
        const auto agent = placeActor(sim, "agent", 90, 0, 0);
        QCOMPARE(v3StatusOf(*view, *agent), QString("idle"));
        agent->intent = OIntent{};
        agent->intent->kind = "recent";
        QCOMPARE(v3StatusOf(*view, *agent), QString("active ≤15 min ago"));
        agent->intent->kind = "work";
        agent->intent->screen = "ocr";
        QCOMPARE(v3StatusOf(*view, *agent), QString("working · reading"));
        // An intent kind the card does not know reads as idle, the same as an agent with no
        // intent.
        agent->intent->kind = "lunch";
        QCOMPARE(v3StatusOf(*view, *agent), QString("idle"));
        const auto person = placeActor(sim, "person", 5, 0, 0);
        // Where an agent without an intent is idle, a person without one has no status line. A
        // presence record is enough to make the person online, even an empty one.
        QCOMPARE(v3StatusOf(*view, *person), QString());
        person->data["presence"] = kjson::Object();
        QCOMPARE(v3StatusOf(*view, *person), QString("online"));
    }

    // ---- The card

    void cardShowsTheBadgeOrTheDisc()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        AiOfficeV3State &state = view->v3State();
        state.selRoom = "saas:velmail";
        // The world has no such room; the card names it by its key. A feed line raises the
        // interface so the next frame has the card.
        view->v3Feed("sale", "#ffd166");
        // The model is computed from the view's state at this moment, without painting. The
        // picture itself is requested when the card is drawn, so a frame has to follow before its
        // state can be waited for.
        AiOfficeCardModel card = v3CardOf(*view);
        QVERIFY(card.shown);
        QCOMPARE(card.badge, std::optional<QString>(kBase + kBadges + "velmail.png"));
        QCOMPARE(card.accent, QColor("#ffd08a"));
        paintFrame(*view);
        AiOfficePictures &pictures = view->v3Ui()->pictures();
        // The state is empty until the address has been asked for, so has_value() must be checked
        // before the value is read. Waiting for "no longer loading" lets a failed download end the
        // wait at once and be reported by the comparison after it.
        QVERIFY(kWaitFor([&] {
            return pictures.state(*card.badge).has_value() &&
                   *pictures.state(*card.badge) != AiOfficePictures::State::Loading;
        }));
        QCOMPARE(*pictures.state(*card.badge), AiOfficePictures::State::Shown);
        const QList<KLocalHttpRequest> asked = m_env->server->requestsTo(kBadges + "velmail.png");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().host(), QString("acme.brisel.test"));
        // The badge is drawn inside the card's white square.
        paintFrame(*view);
        const double s = view->v3Ui()->scale();
        const QRectF box = view->v3Ui()->cardRect();
        QVERIFY(!box.isEmpty());
        // 30 scaled units in from the card's left edge, at half its height, lies on the badge. At
        // a scale of 2 that is 60 pixels.
        const QPointF centre(box.left() + 30 * s, box.center().y());
        QImage frame = view->surface()->grab().toImage();
        QCOMPARE(QColor(frame.pixel(centre.toPoint())), QColor(Qt::red));

        // A product outside the table: the plain disc, no badge.
        state.selRoom = "saas:unknown";
        card = v3CardOf(*view);
        QVERIFY(!card.badge);
        QCOMPARE(card.avatar.initial, QString("▣"));
        // A badge that fails: the disc takes the square's place.
        state.selRoom = "hub";
        // A new feed line, as above, so that the next frame draws the hub's card and asks for its
        // badge.
        view->v3Feed("hub", "#ffd166");
        paintFrame(*view);
        const QString hub = kBase + kBadges + "brisel.png";
        QVERIFY(kWaitFor([&] { return pictures.state(hub) == AiOfficePictures::State::Failed; }));
        paintFrame(*view);
        frame = view->surface()->grab().toImage();
        const QRectF hubBox = view->v3Ui()->cardRect();
        // 18 scaled units from the left edge is inside the disc but short of its middle, where the
        // initial is drawn. The pixel is therefore the disc's own colour, the same as that of the
        // avatar without an actor.
        const QPointF inDisc(hubBox.left() + 10 * s + 8 * s, hubBox.center().y());
        QCOMPARE(QColor(frame.pixel(inDisc.toPoint())), QColor("#3a3150"));
    }

    // The sign-in token goes with pictures from the office's own host and must not reach another
    // one. Agent 7 has its photo on the foreign host, person 6 on the home host.
    void photosCarryCredentialsOnlyHome()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        OSim &sim = *view->sim();
        AiOfficePictures &pictures = view->v3Ui()->pictures();
        // Selecting does not fetch the photo; the frame after it does. Each selection is painted
        // before the next one replaces it, otherwise the first photo would not be asked for.
        view->v3Select(placeActor(sim, "agent", 7, 900, 600), 1);
        paintFrame(*view);
        view->v3Select(placeActor(sim, "person", 6, 950, 600), 2);
        paintFrame(*view);
        QVERIFY(kWaitFor([&] {
            return pictures.state("https://cdn.example/x.png") == AiOfficePictures::State::Shown &&
                   pictures.state(kBase + "/p/1.jpg") == AiOfficePictures::State::Shown;
        }));
        const QList<KLocalHttpRequest> foreign = m_env->server->requestsTo("/x.png");
        QCOMPARE(foreign.size(), 1);
        QCOMPARE(foreign.first().host(), QString("cdn.example"));
        QVERIFY(foreign.first().header("Authorization").isEmpty());
        const QList<KLocalHttpRequest> home = m_env->server->requestsTo("/p/1.jpg");
        QCOMPARE(home.size(), 1);
        QCOMPARE(home.first().header("Authorization"), QByteArray("Bearer T"));
        // Each address is asked once for the view's life.
        view->v3Select(placeActor(sim, "agent", 7, 1000, 600), 3);
        paintFrame(*view);
        QCOMPARE(m_env->server->requestsTo("/x.png").size(), 1);
    }

    // Closing the card clears the selection and the camera's target. What happens to the view
    // depends on the camera mode: it flies back to the floor, or stays put when the camera is
    // free.
    void closeButtonEndsTheSelection()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        AiOfficeV3State &state = view->v3State();
        AiOfficeCamera &cam = view->camera();
        const ORoom &hub = *view->world()->roomOf("hub");
        const QString close = S::t(QStringLiteral("common_close"));

        // Room positions are in tiles of 16 world units. A room at x = 10 that is 8 wide has its
        // middle at (10 + 4) * 16 = 224. toScreen() turns that into the screen position a tap
        // needs.
        view->v3Tap(cam.toScreen({(hub.x + hub.w / 2.0) * 16, (hub.y + hub.h / 2.0) * 16}), 5);
        QCOMPARE(state.selRoom, hub.key);
        // A step this long ends the flight to the room at once. The flight checked after the close
        // is then the one the close started.
        cam.stepFlight(1e9);
        paintFrame(*view);
        // Hit areas belong to the last painted frame, so the button is looked up after painting
        // and not kept across frames.
        int index = hitIndex(*view->surface(), close);
        QVERIFY(index >= 0);
        view->surface()->press(index);
        kDrainEvents();
        QVERIFY(!state.hasSelection());
        QVERIFY(!state.follow);
        QVERIFY(!cam.target);
        QVERIFY(cam.flying());
        QCOMPARE(cam.tweenDur, 0.45);
        QCOMPARE(state.cam, QString("floor"));
        paintFrame(*view);
        QVERIFY(view->v3Ui()->cardRect().isEmpty());
        QCOMPARE(hitIndex(*view->surface(), close), -1);

        // With the camera free, it stays where it is.
        cam.stepFlight(1e9);
        const auto actor = placeActor(*view->sim(), "agent", 90, 900, 600);
        view->v3Select(actor, 6);
        view->v3SetCam("free");
        // Drops a flight the selection may have begun, so that flying() afterwards reports on the
        // close button alone.
        cam.tweenStart = -1;
        const double x = cam.x;
        paintFrame(*view);
        view->surface()->press(hitIndex(*view->surface(), close));
        kDrainEvents();
        QVERIFY(!state.hasSelection());
        QVERIFY(!cam.flying());
        QCOMPARE(cam.x, x);
    }

    // The stopwatch counts microseconds and is driven by hand. A tap at 1,000 with the card
    // painted at 13,300 gives 12,300 µs, which is the 12.3 ms in the log and in cardMs.
    void tapToCardIsMeasuredOncePerTap()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        qint64 now = 0;
        view->v3Ui()->setStopwatch([&now] { return now; });
        const auto actor = placeActor(*view->sim(), "agent", 90, 900, 600);
        view->v3Select(actor, 1'000);
        now = 13'300;
        // The category has to be enabled before the frame that logs. ignoreMessage() also acts as
        // a check: the test fails if that exact message does not come. The rules are put back
        // afterwards so other tests stay quiet.
        QLoggingCategory::setFilterRules(QStringLiteral("brisel.office.view.debug=true"));
        QTest::ignoreMessage(QtDebugMsg, "[ov3-perf] tap->card 12.3 ms");
        paintFrame(*view);
        QLoggingCategory::setFilterRules(QString());
        QCOMPARE(view->v3State().cardMs, std::deque<double>({12.3}));
        // Zero means no tap is waiting to be measured, which is why the later frames of the same
        // card add no value.
        QCOMPARE(view->v3State().tapUs, qint64(0));
        // Later frames of the same card measure nothing.
        view->v3Feed("x", "#ffffff");
        paintFrame(*view);
        QCOMPARE(view->v3State().cardMs.size(), std::size_t(1));
        // Never more than 60: the oldest go.
        for (int i = 0; i < 70; ++i) {
            view->v3Select(actor, now);
            now += 1'000 * (i + 1);
            paintFrame(*view);
        }
        QCOMPARE(view->v3State().cardMs.size(), std::size_t(60));
        QCOMPARE(view->v3State().cardMs.back(), 70.0);
        QCOMPARE(view->v3State().cardMs.front(), 11.0);
    }

    void tappingTheCardOpensTheDetails()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        qint64 now = 0;
        view->v3Ui()->setStopwatch([&now] { return now; });
        const auto actor = placeActor(*view->sim(), "agent", 90, 900, 600);
        actor->name = "Velia";
        // The card has to be painted first: its rectangle is where the finger will go.
        view->v3Select(actor, 1);
        paintFrame(*view);
        const QRectF card = view->v3Ui()->cardRect();
        QVERIFY(!card.isEmpty());
        // A finger on the card (away from its close button) opens the detail window…
        QPointingDevice *screen = QTest::createTouchDevice();
        const QPoint onCard = QPointF(card.left() + 80, card.center().y()).toPoint();
        QTest::touchEvent(view->surface(), screen).press(0, onCard);
        now = 50'000;
        QTest::touchEvent(view->surface(), screen).release(0, onCard);
        kDrainEvents();
        // asks.modal counts the requests that opened a detail window. One tap must count once and
        // leave one overlay.
        QCOMPARE(view->v3Ui()->asks.modal, 1);
        QVERIFY(view->v3Ui()->modalWindow);
        QCOMPARE(overlays()->count(), 1);
        auto *body = qobject_cast<AiOfficeModalBody *>(view->v3Ui()->modalWindow.data());
        QVERIFY(body);
        QCOMPARE(body->title(), QString("Velia"));
        // …and the tap went to the card, not the scene: the selection stays.
        QCOMPARE(view->v3State().selActor.lock(), actor);
        // The user closes it; the selection is untouched.
        overlays()->dismissAll();
        kDrainEvents();
        QVERIFY(!view->v3Ui()->modalWindow);
        QCOMPARE(view->v3State().selActor.lock(), actor);
    }

    // The feed keeps all five lines; the box shows three of them, newest first.
    void feedBoxShowsTheThreeNewest()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        paintFrame(*view);
        const qsizetype before = view->feed().size();
        for (int i = 1; i <= 5; ++i)
            view->v3Feed(QStringLiteral("line %1").arg(i), "#ff0000");
        QCOMPARE(view->feed().size(), std::size_t(5));
        Q_UNUSED(before);
        const QList<AiOfficeFeedBoxRow> rows = v3FeedRows(*view);
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).text, QString("line 5"));
        QCOMPARE(rows.at(2).text, QString("line 3"));
        QCOMPARE(rows.at(0).edge, QColor("#ff0000"));
        // The box shows Japan time, nine hours ahead of UTC, whatever the machine's zone: a line
        // of 03:07 UTC reads 12:07.
        const QDateTime japan = view->feed().front().at.toUTC().addSecs(9 * 3600);
        QCOMPARE(rows.at(0).time, japan.time().toString("HH:mm"));
        paintFrame(*view);
        const QRectF box = view->v3Ui()->feedRect();
        QVERIFY(!box.isEmpty());
        const double s = view->v3Ui()->scale();
        // The box sits 8 scaled units from the left and bottom edges and is at most 420 wide. At a
        // scale of 1, in the 720 high window from init(), its left is 8 and its bottom 712.
        QVERIFY(qFuzzyCompare(box.left(), 8 * s));
        QVERIFY(std::abs(box.bottom() - (720.0 - 8 * s)) < 1e-6);
        QVERIFY(box.width() <= 420 * s);
    }

    // ---- The windows

    void windowsByWidth_data()
    {
        // The two sides of the limit: 720 is the narrowest width that still gives a dialog, and
        // one pixel less gives a bottom sheet.
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("720") << 720 << true;
        QTest::newRow("719") << 719 << false;
    }
    void windowsByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, dialog);
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        resizeWindow(width);
        const KOverlayKind kind = dialog ? KOverlayKind::Dialog : KOverlayKind::Sheet;
        // Nothing selected: nothing opens.
        view->v3Modal(1);
        kDrainEvents();
        QCOMPARE(overlays()->count(), 0);
        // A request with nothing selected is not counted either.
        QCOMPARE(view->v3Ui()->asks.modal, 0);

        // Selected after the resize, because framing the floor anew ends a selection.
        view->v3State().selRoom = "hub";
        view->v3Modal(1);
        kDrainEvents();
        QCOMPARE(overlays()->count(), 1);
        QCOMPARE(overlays()->kindAt(0), kind);
        QVERIFY(qobject_cast<AiOfficeModalBody *>(view->v3Ui()->modalWindow.data()));
        // The detail window has to be gone before the other one opens, so that the count of one
        // and the kind at index 0 speak of the push window.
        overlays()->dismissAll();
        kDrainEvents();

        view->v3PushSheet();
        kDrainEvents();
        QCOMPARE(overlays()->count(), 1);
        QCOMPARE(overlays()->kindAt(0), kind);
        QVERIFY(qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data()));
    }

    void detailRefreshesSummaryAndNowOnly()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        const auto actor = placeActor(*view->sim(), "agent", 90, 900, 600);
        view->v3Select(actor, 1);
        view->v3Modal(2);
        kDrainEvents();
        auto *body = qobject_cast<AiOfficeModalBody *>(view->v3Ui()->modalWindow.data());
        QVERIFY(body);
        QCOMPARE(body->tab(), QString("summary"));
        auto *summary = body->findChild<QPushButton *>("office-tab-summary");
        QVERIFY(summary);
        QCOMPARE(summary->text(), QString("Summary"));
        // Opening may already have refreshed the body, so the test counts from here and does not
        // expect a fixed number.
        const int start = body->refreshes();
        // One millisecond short of the 2 s interval must do nothing, and the next millisecond
        // completes it.
        advance(1999ms);
        QCOMPARE(body->refreshes(), start);
        advance(1ms);
        QCOMPARE(body->refreshes(), start + 1);
        QTest::mouseClick(body->findChild<QPushButton *>("office-tab-today"), Qt::LeftButton);
        QCOMPARE(body->tab(), QString("today"));
        QVERIFY(body->findChild<QPushButton *>("office-tab-today")->isChecked());
        QVERIFY(!summary->isChecked());
        const int onToday = body->refreshes();
        // Three full intervals on a tab that does not refresh.
        advance(6000ms);
        QCOMPARE(body->refreshes(), onToday);
        body->setTab("now");
        // Read after the switch, so that a refresh caused by changing the tab is not taken for the
        // timer's.
        const int onNow = body->refreshes();
        advance(2000ms);
        QCOMPARE(body->refreshes(), onNow + 1);
        // Closing stops it (the body goes with its window).
        QPointer<AiOfficeModalBody> gone(body);
        overlays()->dismissAll();
        kDrainEvents();
        advance(4000ms);
        QVERIFY(!gone);
    }

    void everyOpeningIsMeasured()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        qint64 now = 0;
        view->v3Ui()->setStopwatch([&now] { return now; });
        view->v3State().selRoom = "hub";
        // The second opening starts at a different time and must still give 20 ms, so a start time
        // left over from the first would show.
        for (qint64 us : {1'000, 500'000}) {
            view->v3Modal(us);
            // The time moves on between the request and the event loop. The measurement ends while
            // the loop runs, so 20,000 µs become 20.0 ms.
            now = us + 20'000;
            kDrainEvents();
            overlays()->dismissAll();
            kDrainEvents();
        }
        QCOMPARE(view->v3State().modalMs, std::deque<double>({20.0, 20.0}));
        QCOMPARE(view->v3Ui()->asks.modal, 2);
    }

    // ---- The push preferences

    void pushLoadsAndSavesAsEdited()
    {
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        view->v3PushSheet();
        auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(body);
        QVERIFY(kWaitFor([&] { return body->doc().has_value(); }));
        kDrainEvents();
        QCOMPARE(officeCalls("push", "GET").size(), 1);
        QCOMPARE(officeCalls("push", "GET").first().queryValue("screen_lang"), QString("en"));
        auto *enabled = body->findChild<QCheckBox *>("office-push-enabled");
        auto *sale = body->findChild<QCheckBox *>("office-push-t-sale");
        QVERIFY(enabled && sale);
        QVERIFY(enabled->isChecked());
        QVERIFY(!sale->isChecked());
        QVERIFY(sale->isEnabled());
        // Pushes off: the type boxes with them.
        enabled->click();
        QVERIFY(!sale->isEnabled());
        enabled->click();
        sale->click();
        body->findChild<QCheckBox *>("office-push-quiet")->click();

        m_pushPostStatus = 500;
        QPushButton *save = body->findChild<QPushButton *>("office-push-save");
        save->click();
        // Clicking marks the body busy at once, before an answer can arrive, and the disabled
        // button prevents a second save meanwhile.
        QVERIFY(body->busy());
        QVERIFY(!save->isEnabled());
        QVERIFY(kWaitFor([&] { return !body->busy(); }));
        // A failure keeps the edits and lets the user save again.
        QCOMPARE(body->message(), QString("Failed"));
        QVERIFY(save->isEnabled());
        QVERIFY(sale->isChecked());
        // Just the "prefs" object is sent, without the list of types and the defaults. Its keys
        // keep the order in which they arrived, which is why the test document is not in
        // alphabetical order.
        const QByteArray edited = R"({"types":{"sale":true,"build_done":true},"enabled":true,)"
                                  R"("quiet":{"to":7,"on":true,"from":22}})";
        QCOMPARE(officeCalls("push", "POST").last().body, edited);
        QCOMPARE(officeCalls("push", "POST").last().queryValue("screen_lang"), QString("en"));

        m_pushPostStatus = 200;
        save->click();
        QVERIFY(kWaitFor([&] { return !body->busy(); }));
        kDrainEvents();
        QCOMPARE(officeCalls("push", "POST").size(), 2);
        // The second save sends the same bytes, so the failed one altered nothing in the document.
        QCOMPARE(officeCalls("push", "POST").last().body, edited);
        // The answer replaces the document.
        QCOMPARE(kjson::serialize(*body->doc()),
                 QByteArray(R"({"prefs":{"enabled":false},"types":[]})"));
        QCOMPARE(body->message(), QString("Saved"));
        // Looked up anew, because the answer replaced the document the earlier controls were made
        // for.
        QVERIFY(!body->findChild<QCheckBox *>("office-push-enabled")->isChecked());
    }

    void pushTypesByTextAndWholeHours()
    {
        // Covers irregular input: a type given as a number, an hour with a fraction, a missing
        // "to", a type without a default, and a key the window does not know.
        m_push = R"({"types":["sale",7,"build_done"],"defaults":{"build_done":true,"7":false},)"
                 R"("prefs":{"enabled":true,"types":{"7":true},"quiet":{"on":true,"from":22.7},)"
                 R"("extra":{"keep":1}}})";
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        view->v3PushSheet();
        auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return body->doc().has_value(); }));
        kDrainEvents();
        // The number 7 is the type "7": its key, its entry in the preferences and defaults.
        auto *seven = body->findChild<QCheckBox *>("office-push-t-7");
        QVERIFY(seven);
        QCOMPARE(seven->text(), QString("ov3_push_t_7"));
        QVERIFY(seven->isChecked());
        // The off hint where the default is not true.
        QVERIFY(body->findChild<QLabel *>("office-push-hint-sale"));
        QVERIFY(body->findChild<QLabel *>("office-push-hint-7"));
        QVERIFY(!body->findChild<QLabel *>("office-push-hint-build_done"));
        auto *from = body->findChild<QComboBox *>("office-push-from");
        auto *to = body->findChild<QComboBox *>("office-push-to");
        QCOMPARE(from->count(), 24);
        QCOMPARE(from->itemText(23), QString("23:00"));
        // The hour 22.7 is shown as 22:00, and the missing "to" as 0:00. This is display only: the
        // document keeps its values, as the save below confirms.
        QCOMPARE(from->currentText(), QString("22:00"));
        QCOMPARE(to->currentText(), QString("0:00"));
        QCOMPARE(kUnnamedControls(body), QStringList());
        // Untouched, the preferences go back as they came ("to" still missing).
        const kjson::Object came = kjson::object(kjson::at(parsed(m_push), "prefs"));
        QPushButton *save = body->findChild<QPushButton *>("office-push-save");
        save->click();
        QVERIFY(kWaitFor([&] { return !body->busy(); }));
        QCOMPARE(officeCalls("push", "POST").last().body, kjson::serialize(came));
        overlays()->dismissAll();
        kDrainEvents();

        // Once more: switched off, the other controls rest but keep and send their values.
        view->v3PushSheet();
        body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return body->doc().has_value(); }));
        kDrainEvents();
        to = body->findChild<QComboBox *>("office-push-to");
        to->setFocus();
        // Three steps down from 0:00 reach 3:00, through the keyboard as a user would do it.
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(to, Qt::Key_Down);
        QCOMPARE(to->currentText(), QString("3:00"));
        body->findChild<QCheckBox *>("office-push-enabled")->click();
        for (const char *name : {"office-push-t-sale", "office-push-t-7", "office-push-quiet",
                                 "office-push-from", "office-push-to"})
            QVERIFY2(!body->findChild<QWidget *>(name)->isEnabled(), name);
        save = body->findChild<QPushButton *>("office-push-save");
        QVERIFY(save->isEnabled());
        save->click();
        QVERIFY(kWaitFor([&] { return !body->busy(); }));
        // The expected text is built from the original. Changing "enabled" leaves its place in the
        // order, while the new "to" is added at the end of "quiet".
        kjson::Object edited = came;
        edited["enabled"] = false;
        edited["quiet"].as_object()["to"] = 3;
        QCOMPARE(officeCalls("push", "POST").last().body, kjson::serialize(edited));
    }

    void pushPrefsWithoutTheirMaps()
    {
        // No "types" map and no defaults; 30 is outside the day and "x" is not a number.
        m_push = R"({"types":["sale"],"prefs":{"enabled":true,"quiet":{"from":30,"to":"x"}}})";
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        view->v3PushSheet();
        auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return body->doc().has_value(); }));
        kDrainEvents();
        // No "types" map: the controls over an empty one; hours outside the day show 0:00.
        auto *sale = body->findChild<QCheckBox *>("office-push-t-sale");
        QVERIFY(sale && !sale->isChecked());
        QCOMPARE(body->findChild<QComboBox *>("office-push-from")->currentText(), QString("0:00"));
        QCOMPARE(body->findChild<QComboBox *>("office-push-to")->currentText(), QString("0:00"));
        QPushButton *save = body->findChild<QPushButton *>("office-push-save");
        save->click();
        QVERIFY(kWaitFor([&] { return !body->busy(); }));
        // Showing 0:00 must not write a 0 back, and an unticked box must not create a "types" map.
        QCOMPARE(officeCalls("push", "POST").last().body,
                 QByteArray(R"({"enabled":true,"quiet":{"from":30,"to":"x"}})"));
        overlays()->dismissAll();
        kDrainEvents();
        view->v3PushSheet();
        body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return body->doc().has_value(); }));
        kDrainEvents();
        body->findChild<QCheckBox *>("office-push-t-sale")->click();
        body->findChild<QPushButton *>("office-push-save")->click();
        QVERIFY(kWaitFor([&] { return !body->busy(); }));
        // The first tick creates the map, at the end of the preferences and with the changed type
        // alone. The odd hours still go back as they came.
        QCOMPARE(
            officeCalls("push", "POST").last().body,
            QByteArray(R"({"enabled":true,"quiet":{"from":30,"to":"x"},"types":{"sale":true}})"));
    }

    // The answer also carries preferences and a type, so the missing controls are due to the
    // blocked flag and not to an empty document.
    void pushBlockedShowsOnlyTheNotice()
    {
        m_push = R"({"blocked":true,"prefs":{"enabled":true},"types":["sale"]})";
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        view->v3PushSheet();
        auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return body->doc().has_value(); }));
        kDrainEvents();
        QVERIFY(body->findChild<QLabel *>("office-push-blocked"));
        QCOMPARE(body->findChild<QLabel *>("office-push-blocked")->text(), QString("Blocked"));
        QVERIFY(!body->findChild<QPushButton *>("office-push-save"));
        QVERIFY(!body->findChild<QCheckBox *>("office-push-enabled"));
    }

    // Two ways to end without a document: the load fails, or the window closes while the answer is
    // still on its way.
    void pushFailureAndClosedWindow()
    {
        m_pushGetStatus = 500;
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        view->v3PushSheet();
        auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return !body->message().isEmpty(); }));
        QVERIFY(!body->doc());
        // The label shown while waiting takes the failure text, since there is no document to
        // build controls from.
        QCOMPARE(body->findChild<QLabel *>("office-push-wait")->text(), QString("Failed"));
        overlays()->dismissAll();
        kDrainEvents();

        // An answer that arrives after the window closed changes nothing (and touches no
        // deleted body): the window closes before the event loop brings the answer.
        m_pushGetStatus = 200;
        // Starts the count afresh, so that the two loads checked at the end belong to the closed
        // window and to the one after it.
        m_env->server->clearRequests();
        view->v3PushSheet();
        QPointer<AiOfficePushBody> late(
            qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data()));
        QVERIFY(late);
        // The event loop has not run since the request, so the body is still waiting for its
        // answer when its window closes.
        overlays()->dismissAll();
        kDrainEvents();
        QVERIFY(kWaitFor([&] { return !late; }));
        // A window opened after it loads; by then the first answer has long been handled.
        view->v3PushSheet();
        auto *next = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return next->doc().has_value(); }));
        QCOMPARE(officeCalls("push", "GET").size(), 2);
    }

    // With a source that can just read, the window still loads and shows the preferences. Save
    // must then do nothing at all: no request, and no busy state that would wait for an answer.
    void pushOnTheTelevisionSendsNothing()
    {
        AiOfficeV2View *view = bootedView(m_readOnly.get());
        QVERIFY(view);
        QVERIFY(!view->hasExtras());
        view->v3PushSheet();
        auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
        QVERIFY(kWaitFor([&] { return body->doc().has_value(); }));
        kDrainEvents();
        body->findChild<QPushButton *>("office-push-save")->click();
        kDrainEvents();
        QVERIFY(!body->busy());
        QVERIFY(officeCalls("push", "POST").isEmpty());
    }

    // ---- Pictures to look at

    void pictures()
    {
        const QString folder = qEnvironmentVariable("BRISEL_OFFICE_SHOTS");
        if (folder.isEmpty())
            QSKIP("BRISEL_OFFICE_SHOTS names no folder for the pictures");
        QDir().mkpath(folder);
        // Assigned before the boot, because the view asks for the world while it starts.
        m_world = R"({"avatars":{"6":"/p/1.jpg"},"city":{"enabled":true}})";
        m_talk = kPictureTalk;
        AiOfficeV2View *view = bootedView();
        QVERIFY(view);
        // QVERIFY inside the lambda leaves just the lambda. A picture that cannot be saved is
        // recorded as a failure, and the remaining ones are still attempted.
        auto shot = [&](const char *name) {
            kDrainEvents();
            paintFrame(*view);
            QVERIFY(m_env->window->grab().save(folder + "/" + name + ".png"));
        };
        for (int i = 0; i < 4; ++i)
            view->v3Feed(QStringLiteral("Feed line %1 of the office").arg(i + 1),
                         i % 2 ? "#57b8ff" : "#ffd166");
        view->v3State().selRoom = "saas:velmail";
        view->v3Feed("A sale in VelMail", "#ffd166");
        paintFrame(*view);
        // The badge must have arrived before the picture is taken, or the card would be shown
        // without it.
        QVERIFY(kWaitFor([&] {
            return view->v3Ui()->pictures().state(kBase + kBadges + "velmail.png") ==
                   AiOfficePictures::State::Shown;
        }));
        shot("card-room");
        const auto person =
            placeActor(*view->sim(), "person", 6, 900, 600, parsed(R"({"department_id":3})"));
        person->name = "Ana Lima";
        person->intent = OIntent{};
        person->intent->kind = "recent";
        view->v3Select(person, 1);
        paintFrame(*view);
        QVERIFY(kWaitFor([&] {
            return view->v3Ui()->pictures().state(kBase + "/p/1.jpg") ==
                   AiOfficePictures::State::Shown;
        }));
        shot("card-person");
        view->v3Modal(2);
        shot("detail-dialog");
        overlays()->dismissAll();
        view->v3PushSheet();
        QVERIFY(kWaitFor([&] {
            // The window is looked up on every pass, and qobject_cast gives null for a null
            // pointer, so the wait also covers the time before the window exists.
            auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
            return body && body->doc();
        }));
        shot("push-dialog");
        overlays()->dismissAll();
        const auto agent = placeActor(*view->sim(), "agent", 7, 950, 600);
        agent->name = "Velia";
        view->v3Select(agent, 3);
        // Selecting the agent is enough to bring up the chat, and it is photographed once its
        // conversation has loaded.
        QVERIFY(kWaitFor([&] {
            auto *chat = qobject_cast<AiOfficeAgentChat *>(view->v3Ui()->talkWindow.data());
            return chat && chat->answered() && !chat->loading();
        }));
        shot("chat");
        overlays()->dismissAll();
        kDrainEvents();
        resizeWindow(420);
        // resizeWindow() sets a height of 700; the narrow pictures want a taller, phone-like
        // shape, so the three are resized again.
        m_env->window->resize(420, 860);
        m_env->navigator->resize(420, 860);
        view->resize(420, 860);
        kDrainEvents();
        // The resize framed the floor again, which ends the selection: a room once more.
        view->v3State().selRoom = "saas:velmail";
        view->v3Feed("A sale in VelMail", "#ffd166");
        shot("card-narrow");
        view->v3Modal(4);
        shot("detail-sheet");
        overlays()->dismissAll();
        view->v3PushSheet();
        QVERIFY(kWaitFor([&] {
            auto *body = qobject_cast<AiOfficePushBody *>(view->v3Ui()->pushWindow.data());
            return body && body->doc();
        }));
        shot("push-sheet");
    }
};

// Supplies main() with an application object and runs each slot, and each data row, between init()
// and cleanup(). The include after it brings in the generated meta-object code, needed here
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TstOfficeV3Card)
#include "tst_office_v3_card.moc"
