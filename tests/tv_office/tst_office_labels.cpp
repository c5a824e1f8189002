// Names over the office scene: which rooms get a label and when, the scale of labels and tags,
// the sign text's size, the tags' places among each other (busy figures first, five places
// with the name, five as a bare dot, none when all are taken), the names they show and the
// stamped images of the V3 view. The office boots against the loopback server; frames are
// planned and painted by hand.
#include "test_support.h"

#include "kits/tv_office/office_labels.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QTest>

#include <cmath>

using namespace office_world;
using namespace ai_office;

namespace {

// Every request of the view goes to this one path; the "call" query value picks the answer, see
// init().
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

} // namespace

// Qt Test runs init() and cleanup() around each test and each data row, so a test may freely
// rewrite rooms, figures and the V3 layer of its own world. Most tests boot a view, bend that
// world by hand, ask officeLabelPlan() for a plan at a chosen camera and check the plan without
// painting anything.
class TstOfficeLabels : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    // Handed to the view as a raw pointer, so it has to outlive the view; cleanup() keeps that
    // order.
    std::unique_ptr<OfficeV3Source> m_source;
    // The window owns the view as its parent. The QPointer turns null once the view is deleted, so
    // a test may delete it early and cleanup() still works.
    QPointer<AiOfficeV2View> m_view;

    // Returns a view whose world is loaded and whose baking is over, with its clock paused so that
    // figures stay where a test puts them. The two waits sit in a lambda because QVERIFY returns
    // without a value, which a function returning a pointer can't do; a wait that runs out records
    // the failure and leaves only the lambda.
    AiOfficeV2View *bootedView(bool v3 = false)
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = v3;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *view = m_view;
        [&] {
            QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
            QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
        }();
        kDrainEvents();
        view->clock()->pause(true);
        return view;
    }
    /// Every figure hidden but the first `count` of the agents, all at (x, y).
    static std::vector<OActor *> onlyAgentsAt(AiOfficeV2View *view, int count, double x, double y)
    {
        // The pointers are borrowed from the sim and come in its actor order, which the tag tests
        // rely on. Fewer than `count` come back if the world has fewer agents, hence the size
        // checks in the callers.
        std::vector<OActor *> kept;
        for (const std::shared_ptr<OActor> &actor : view->sim()->actors) {
            actor->visible = false;
            if (actor->kind == u"agent" && int(kept.size()) < count) {
                actor->visible = true;
                actor->x = x;
                actor->y = y;
                // An intent can make a figure busy and move it ahead in the plan; without one, the
                // kept agents start out equal.
                actor->intent.reset();
                kept.push_back(actor.get());
            }
        }
        return kept;
    }
    /// The room of the world that is labelled in the normal way (an office room).
    static ORoom *plainRoom(AiOfficeV2View *view)
    {
        // Returns the first match as a pointer into the world's own list, so callers can turn the
        // room into another sort by changing its fields. The width of at least 4 tiles gives a
        // label 64 px at zoom 1.
        for (ORoom &room : view->world()->rooms) {
            if (!room.corridor && !room.yard && !room.factory && room.key != u"fab" &&
                !room.key.startsWith(u"fabp:") && room.w >= 4)
                return &room;
        }
        return nullptr;
    }
    // Looks the room up by key and not by the text shown, since the text may carry a sign as well
    // as the name.
    static bool labelled(const AiOfficeLabelPlan &plan, const QString &key)
    {
        return std::any_of(plan.labels.begin(), plan.labels.end(),
                           [&](const AiOfficeRoomLabel &l) { return l.room == key; });
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        // Calls not listed here get an empty object. The data is what the tag tests count on: five
        // agents for the crowding test, agent 901 with a first word of exactly nine letters, and
        // person 3 with both a name and a nickname so that it shows which one wins.
        m_env->server->on("GET", kOffice, [](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true})");
            if (call == u"layout")
                return KScript::json(200, R"({"copy":{"room_lobby":"Reception"},"layout":{}})");
            if (call == u"live")
                return KScript::json(200, R"({"agents":[{"uid":901,"name":"Adalberto Silva"},
                        {"uid":902,"name":"Bo"},{"uid":903,"name":"Cy"},{"uid":904,"name":"Di"},
                        {"uid":905,"name":"Ed"}],
                        "people":[{"id":3,"name":"Kenji Sato","present":true,"department_id":3}]})");
            if (call == u"world")
                return KScript::json(200, R"({"nicks":{"3":"Kenjiro-sama!"}})");
            return KScript::json(200, "{}");
        });
    }
    void cleanup()
    {
        // Runs after a failed test too. Deleting a null pointer does nothing, so this also suits
        // tests that booted no view or deleted it themselves. The view goes first, as it holds the
        // source and is a child of the environment's window.
        delete m_view.data();
        kDrainEvents();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Names

    void tagNames_data()
    {
        // The rule the rows pin down: take the first word; up to nine characters stay whole, a
        // longer one keeps eight and gains an ellipsis. The result is thus at most nine characters
        // long.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("two words") << "Ana Lima"
                                   << "Ana";
        QTest::newRow("blanks around") << "  Ana \t Lima "
                                       << "Ana";
        // U+3000 has to split words like an ordinary blank, or the whole Japanese name would be
        // shown.
        QTest::newRow("ideographic space") << "山田\u3000太郎"
                                           << "山田";
        // The longest name left whole; cutting it to eight and an ellipsis would save no room.
        QTest::newRow("exactly nine") << "Alexandra"
                                      << "Alexandra";
        QTest::newRow("twelve") << "Maximilianus"
                                << "Maximili…";
        // Each of these takes two UTF-16 units, so the ten make a QString of size 20. Eight of
        // them, 16 units, must survive: counting units would keep four, and an odd cut would split
        // a pair.
        QTest::newRow("ten beyond the basic plane")
            << QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀") << QString::fromUtf8("😀😀😀😀😀😀😀😀…");
        QTest::newRow("empty") << ""
                               << "";
        QTest::newRow("only blanks") << " \u3000 "
                                     << "";
    }
    void tagNames()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(officeTagName(text), shown);
    }

    void sizesFollowTheViewHeight_data()
    {
        // The rows fit s = height / 1080 held to 0.6 to 1.6, and fs = 13 s held to 10 to 18. For
        // 2160, s would be 2 and becomes 1.6; 13 × 1.6 = 20.8 becomes 18. For 500, s would be 0.46
        // and becomes 0.6; 7.8 becomes 10. The full dot is 1.45 fs, so 18.85 at 1080; the compact
        // dot is smaller and doesn't follow fs.
        QTest::addColumn<double>("height");
        QTest::addColumn<double>("zoom");
        QTest::addColumn<double>("s");
        QTest::addColumn<double>("fs");
        QTest::addColumn<double>("dot");
        QTest::newRow("1080") << 1080.0 << 1.0 << 1.0 << 13.0 << 18.85;
        QTest::newRow("2160") << 2160.0 << 1.0 << 1.6 << 18.0 << 26.1;
        QTest::newRow("500") << 500.0 << 1.0 << 0.6 << 10.0 << 14.5;
        QTest::newRow("1080 compact") << 1080.0 << 0.79 << 1.0 << 13.0 << 9.0;
        QTest::newRow("2160 compact") << 2160.0 << 0.5 << 1.6 << 18.0 << 12.0;
        QTest::newRow("500 compact") << 500.0 << 0.5 << 0.6 << 10.0 << 7.0;
    }
    void sizesFollowTheViewHeight()
    {
        QFETCH(double, height);
        QFETCH(double, zoom);
        QFETCH(double, s);
        QFETCH(double, fs);
        QFETCH(double, dot);
        AiOfficeV2View *view = bootedView();
        // The size is an argument of its own, so each row can plan for a height that the real
        // widget doesn't have.
        const AiOfficeLabelPlan plan =
            officeLabelPlan(*view, QSizeF(height * 16 / 9, height), 0, 0, zoom);
        QCOMPARE(plan.s, s);
        // fs and dot are products of decimal fractions, so they are compared with a tolerance.
        QVERIFY(std::abs(plan.fs - fs) < 1e-9);
        QVERIFY2(std::abs(plan.dot - dot) < 1e-9, qPrintable(QString::number(plan.dot)));
        // Compact starts strictly below 0.8, which is why the compact row at 1080 uses 0.79.
        QCOMPARE(plan.compact, zoom < 0.8);
    }

    void suffixShrinksToTheRoomButStaysReadable()
    {
        // 14 characters in a room 100 px wide at s 1: maxW 84, size min(10, 84 / 8.68).
        const QString fourteen(14, QLatin1Char('x'));
        // 84 / 8.68 is about 9.68, between the floor of 9 and the cap of 10, so this is the one
        // case here where the width itself sets the size.
        QVERIFY(std::abs(officeSuffixSize(fourteen, 1, 84) - 84 / (0.62 * 14)) < 1e-9);
        // 20 characters would fit at 6.8 px: the sign stays at 9 s (and breaks into lines).
        const QString suffix(20, QLatin1Char('x'));
        QCOMPARE(officeSuffixSize(suffix, 1, 84), 9.0);
        // The floor scales with s: 9 × 0.926 is about 8.33, still above the 6.8 that would fit.
        QCOMPARE(officeSuffixSize(suffix, 0.926, 84), 9 * 0.926);
        // Two characters would fit at about 67 px; the cap of 10 s holds the sign down.
        QCOMPARE(officeSuffixSize(QStringLiteral("+3"), 1, 84), 10.0);
        // An empty sign has no length to divide by and gets the cap, 10 × 1.5.
        QCOMPARE(officeSuffixSize(QString(), 1.5, 84), 15.0);
        // Counted in code points.
        QCOMPARE(officeSuffixSize(QString::fromUtf8("😀😀😀😀😀😀😀😀😀😀😀😀😀😀"), 1, 84),
                 officeSuffixSize(fourteen, 1, 84));
    }

    void signsBreakAtTheirParts_data()
    {
        QTest::addColumn<QString>("sign");
        QTest::addColumn<double>("maxWidth");
        QTest::addColumn<QStringList>("lines");
        // Width: one per character.
        QTest::newRow("fits") << "Builds 2/5 · Emu 1/1" << 40.0
                              << QStringList{"Builds 2/5 · Emu 1/1"};
        // Parts are added while the line still fits. The first two take 10 + 3 + 7 = 20 of 22; the
        // next two would need 12 + 3 + 9 = 24, so each gets its own line. The " · " at a break is
        // dropped.
        QTest::newRow("two to a line")
            << "Builds 2/5 · Emu 1/1 · Machines 2/3 · Queue 2+1" << 22.0
            << QStringList{"Builds 2/5 · Emu 1/1", "Machines 2/3", "Queue 2+1"};
        // A part is never split inside: the 20 characters stay on one line although only 10 fit.
        QTest::newRow("a part wider than the room")
            << "Waiting · 12345678901234567890" << 10.0
            << QStringList{"Waiting", "12345678901234567890"};
        QTest::newRow("no parts") << "Unavailable" << 5.0 << QStringList{"Unavailable"};
    }

    void signsBreakAtTheirParts()
    {
        QFETCH(QString, sign);
        QFETCH(double, maxWidth);
        QFETCH(QStringList, lines);
        // The caller supplies the measure, so counting characters keeps the expected breaks
        // independent of the fonts installed.
        const std::vector<QString> got =
            officeSignLines(sign, maxWidth, [](const QString &t) { return double(t.size()); });
        QCOMPARE(QStringList(got.begin(), got.end()), lines);
    }

    void buildsSignKeepsAReadableSecondLine()
    {
        // The builds room's sign at 1600 × 1000: its second line is not shrunk below 9 s.
        AiOfficeV2View *view = bootedView(true);
        QVERIFY(view->v3Layer());
        // Set straight on the layer in place of a server answer, so the sign's text is known
        // before the plan is made.
        view->v3Layer()->builds =
            kjson::parse(R"({"available":true,"machines":[{"build":{"used":2,"total":6},)"
                         R"("emu":{"used":1,"total":1}}]})")
                ->get_object();
        const ORoom *server = nullptr;
        for (const ORoom &room : view->world()->rooms) {
            if (room.key == u"server")
                server = &room;
        }
        QVERIFY(server);
        QVERIFY(!view->v3Layer()->roomSuffix(*server).isEmpty());
        // Puts the room's corner 100 px inside the view. The label then lies at y 102, clear of
        // the strip at the top where labels are left out.
        const AiOfficeLabelPlan plan = officeLabelPlan(
            *view, QSizeF(1600, 1000), kTilePx * server->x - 100, kTilePx * server->y - 100, 1);
        const auto found =
            std::find_if(plan.labels.begin(), plan.labels.end(),
                         [&](const AiOfficeRoomLabel &l) { return l.room == server->key; });
        QVERIFY(found != plan.labels.end());
        QVERIFY(found->twoLine);
        // Both conditions must hold at once: the box stays within the room's width, and the text
        // gets there by breaking into lines, not by shrinking below the floor checked next.
        QVERIFY2(found->box.width() <= kTilePx * server->w,
                 qPrintable(QString::number(found->box.width())));
        // At a height of 1000, s is about 0.926, so the floor is about 8.33 px; the small
        // allowance is for rounding.
        QVERIFY2(found->suffixSize >= 9 * plan.s - 1e-9,
                 qPrintable(QString::number(found->suffixSize)));
    }

    void bubblesKeepClearOfTheSigns_data()
    {
        QTest::addColumn<QRectF>("bubble");
        QTest::addColumn<QRectF>("expected");
        // Signs: one at (10, 100) 120 × 30, the next room's at (200, 100) 80 × 30; gap 2, a view
        // 400 wide.
        QTest::newRow("clear of both") << QRectF(140, 40, 50, 20) << QRectF(140, 40, 50, 20);
        // The first sign ends at x 130; the gap of 2 and one more pixel give 133. The bubble then
        // ends at 183, short of the second sign at 200, so one move is enough.
        QTest::newRow("over the first, room to its right")
            << QRectF(60, 110, 50, 20) << QRectF(133, 110, 50, 20);
        // At 133 the bubble would reach 223 and cover the second sign, so it has to be checked
        // again after a move. Past that sign it lands at 280 + 3 = 283 and ends at 373, inside the
        // 400.
        QTest::newRow("past the first onto the second, then past it")
            << QRectF(60, 110, 90, 20) << QRectF(283, 110, 90, 20);
        // Moving right would give 283 + 130 = 413, beyond 400. The bubble keeps its x and goes up
        // instead: 100 − 3 − 20 = 77.
        QTest::newRow("no room on the right: lifted over the sign")
            << QRectF(220, 110, 130, 20) << QRectF(220, 77, 130, 20);
        // The sign ends at y 130 and the bubble starts at 131. They don't touch, but 1 px is less
        // than the gap of 2, so it moves all the same.
        QTest::newRow("just under the sign, within the gap")
            << QRectF(20, 131, 40, 10) << QRectF(133, 131, 40, 10);
    }

    void bubblesKeepClearOfTheSigns()
    {
        QFETCH(QRectF, bubble);
        QFETCH(QRectF, expected);
        AiOfficeLabelPlan plan;
        AiOfficeRoomLabel first;
        first.at = QPointF(10, 100);
        first.box = QSizeF(120, 30);
        AiOfficeRoomLabel second;
        second.at = QPointF(200, 100);
        second.box = QSizeF(80, 30);
        plan.labels = {first, second};
        const QRectF placed = officeBubbleClear(bubble, plan, 2, 400);
        QCOMPARE(placed, expected);
        for (const AiOfficeRoomLabel &label : plan.labels)
            QVERIFY(!placed.intersects(QRectF(label.at, label.box)));
        // Whatever the way taken, the bubble either ends inside the view or has been lifted above
        // the signs, whose top is at 100.
        QVERIFY(placed.right() <= 400 || placed.bottom() < 100);
    }

    // ---- Room labels

    void roomLabelsFromZoomPointSix()
    {
        AiOfficeV2View *view = bootedView();
        onlyAgentsAt(view, 1, 500, 500);
        const QSizeF size(1920, 1080);
        // With the camera 100 px above the world, a room at y 0 would have its label at 62 for
        // zoom 0.6, inside the allowed band; with the camera at 0 it would fall at 2 and be left
        // out.
        AiOfficeLabelPlan plan = officeLabelPlan(*view, size, 0, -100, 0.59);
        QVERIFY(!plan.rooms);
        QVERIFY(plan.labels.empty());
        // The zoom limit is for rooms only: the one visible figure keeps its tag below it.
        QVERIFY(!plan.tags.empty());
        plan = officeLabelPlan(*view, size, 0, -100, 0.6);
        QVERIFY(plan.rooms);
        QVERIFY(!plan.labels.empty());
        for (const AiOfficeRoomLabel &label : plan.labels) {
            QVERIFY(!label.twoLine);
            QVERIFY(label.at.y() >= 40 && label.at.y() <= size.height());
            // "R|" starts the key of a one-line label, "RP|" that of a two-line one.
            QVERIFY(label.key.startsWith("R|"));
        }
    }

    void aLabelNearTheTopIsLeftOut()
    {
        AiOfficeV2View *view = bootedView();
        ORoom *room = plainRoom(view);
        QVERIFY(room);
        // ly = (16 y − camTop) × zoom + 2.
        const double zoom = 1;
        const QSizeF size(1920, 1080);
        const double camLeft = kTilePx * room->x - 100;
        // Solves the formula above for camTop, so a test names the label's y directly: for 40 the
        // camera stands at 16 y − 38. The zoom drops out only because it is 1 here.
        auto planAt = [&](double ly) {
            return officeLabelPlan(*view, size, camLeft, kTilePx * room->y + 2 - ly, zoom);
        };
        QVERIFY(!labelled(planAt(30), room->key));
        // Together with the next check this fixes the limit at exactly 40, compared without
        // rounding first.
        QVERIFY(!labelled(planAt(39.5), room->key));
        QVERIFY(labelled(planAt(40), room->key));
        // The lower edge counts as inside: a label starting right at the view's height is still
        // planned, one pixel further it is not.
        QVERIFY(labelled(planAt(1080), room->key));
        QVERIFY(!labelled(planAt(1081), room->key));
        const AiOfficeLabelPlan plan = planAt(300);
        for (const AiOfficeRoomLabel &label : plan.labels) {
            if (label.room != room->key)
                continue;
            // x is the room's 100 px from the left edge plus an inset of 4.
            QCOMPARE(label.at, QPointF(104, 300));
            QCOMPARE(label.text, view->roomName(*room));
            QCOMPARE(label.maxWidth, kTilePx * room->w * zoom);
        }
    }

    void whichRoomsAreLabelled_data()
    {
        // "change" is a list of words: flags to set on a plain room, "key" followed by the new
        // key, and "station" to give it station data. The empty string leaves the room plain and
        // serves as the control.
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("shown");
        QTest::newRow("plain room") << "" << true;
        QTest::newRow("plain corridor") << "corridor" << false;
        // The factory flag outweighs the corridor flag, which alone would suppress the label.
        QTest::newRow("factory corridor") << "corridor factory" << true;
        QTest::newRow("yard") << "yard" << false;
        QTest::newRow("the factory hall") << "key fab" << false;
        // A "fabp:" room is labelled only once it has station data; the next row differs in
        // nothing else.
        QTest::newRow("station without data") << "key fabp:zz-test" << false;
        QTest::newRow("station with data") << "key fabp:zz-test station" << true;
    }
    void whichRoomsAreLabelled()
    {
        QFETCH(QString, change);
        QFETCH(bool, shown);
        AiOfficeV2View *view = bootedView();
        ORoom *room = plainRoom(view);
        QVERIFY(room);
        const QStringList words = change.split(' ', Qt::SkipEmptyParts);
        // Flags not named are cleared, so the row alone decides what sort of room it is.
        room->corridor = words.contains("corridor");
        room->factory = words.contains("factory");
        room->yard = words.contains("yard");
        if (words.contains("key"))
            room->key = words.at(words.indexOf("key") + 1);
        if (words.contains("station")) {
            kjson::Object station;
            station["label"] = "Cutting";
            room->station = station;
        }
        const AiOfficeLabelPlan plan = officeLabelPlan(
            *view, QSizeF(1920, 1080), kTilePx * room->x - 100, kTilePx * room->y - 200, 1);
        // Looks for the key as it stands after the change, which may differ from the one the world
        // was loaded with.
        QCOMPARE(labelled(plan, room->key), shown);
    }

    void presenceRoomsGetTwoLinesInV3()
    {
        AiOfficeV2View *view = bootedView(true);
        ORoom *room = plainRoom(view);
        QVERIFY(room);
        QVERIFY(view->v3Layer() && view->v3Layer()->presence);
        // An occupancy entry without "available" signs the room as unavailable.
        view->v3Layer()->presence->rooms.insert(room->key, kjson::Object{});
        const QString suffix = view->v3Layer()->roomSuffix(*room);
        QVERIFY(!suffix.isEmpty());
        // Below 0.8 the tags are compact, yet rooms keep their labels down to 0.6, so both lines
        // are still due.
        const double zoom = 0.75;
        const QSizeF size(1920, 540); // s = 0.6
        const AiOfficeLabelPlan plan =
            officeLabelPlan(*view, size, kTilePx * room->x - 100, kTilePx * room->y - 100, zoom);
        const auto found =
            std::find_if(plan.labels.begin(), plan.labels.end(),
                         [&](const AiOfficeRoomLabel &l) { return l.room == room->key; });
        QVERIFY(found != plan.labels.end());
        QVERIFY(found->twoLine);
        QCOMPARE(found->suffix, suffix);
        // The room's width less 8 s on either side, but at least 24. A room 4 tiles wide gives 64
        // × 0.75 − 9.6 = 38.4.
        const double maxW = std::max(kTilePx * room->w * zoom - 16 * 0.6, 24.0);
        QCOMPARE(found->maxWidth, maxW);
        // Unlike fs, the name's size has no floor of 10: at s 0.6 it is 7.8.
        QCOMPARE(found->nameSize, 13 * 0.6);
        QCOMPARE(found->suffixSize, officeSuffixSize(suffix, 0.6, maxW));
        // The key names the cached image, so it carries what changes the look: name, sign and s
        // with two decimals.
        QVERIFY(found->key.startsWith("RP|" + found->name + "|" + suffix + "|0.60|"));

        // Without the entry the sign goes on one line, given at least 260 s.
        view->v3Layer()->presence->rooms.clear();
        // Three people over the room's places make the short sign "+3", which needs no second
        // line.
        view->v3Layer()->presence->overflow.insert(room->key, 3);
        const AiOfficeLabelPlan one =
            officeLabelPlan(*view, size, kTilePx * room->x - 100, kTilePx * room->y - 100, zoom);
        int seen = 0;
        for (const AiOfficeRoomLabel &label : one.labels) {
            if (label.room != room->key)
                continue;
            ++seen;
            QVERIFY(!label.twoLine);
            QCOMPARE(label.text, label.name + " · +3");
            // For a room 4 tiles wide the room gives 48 px and the minimum 156, so the label may
            // run past a narrow room.
            QCOMPARE(label.maxWidth, std::max(kTilePx * room->w * zoom, 260 * 0.6));
            QVERIFY(label.key.startsWith("R|"));
        }
        // Without the count, a plan that left the room out would pass, as the loop would check
        // nothing.
        QCOMPARE(seen, 1);
    }

    // The builds room is narrow and its sign long ("Builds 2/6 · Emu 1/1"): name and counts take
    // two lines inside the room rather than one line over the next room's label.
    void aSignTooWideForItsRoomTakesTwoLinesInside_data()
    {
        // At zoom 1.3 both the room and the text scale change, so the fit is checked for two
        // different proportions.
        QTest::addColumn<double>("zoom");
        QTest::addColumn<QSizeF>("size");
        QTest::newRow("1440") << 1.0 << QSizeF(1440, 900);
        QTest::newRow("1920") << 1.3 << QSizeF(1920, 1080);
    }
    void aSignTooWideForItsRoomTakesTwoLinesInside()
    {
        QFETCH(double, zoom);
        QFETCH(QSizeF, size);
        AiOfficeV2View *view = bootedView(true);
        QVERIFY(view->v3Layer());
        view->v3Layer()->builds =
            kjson::parse(R"({"available":true,"machines":[{"build":{"used":2,"total":6},)"
                         R"("emu":{"used":1,"total":1}}]})")
                ->get_object();
        const auto server = std::find_if(view->world()->rooms.begin(), view->world()->rooms.end(),
                                         [](const ORoom &r) { return r.key == u"server"; });
        QVERIFY(server != view->world()->rooms.end());
        const QString suffix = view->v3Layer()->roomSuffix(*server);
        QVERIFY(!suffix.isEmpty());
        const double camLeft = kTilePx * server->x - 100;
        const double camTop = kTilePx * server->y - 100;
        const AiOfficeLabelPlan plan = officeLabelPlan(*view, size, camLeft, camTop, zoom);
        const auto found =
            std::find_if(plan.labels.begin(), plan.labels.end(),
                         [&](const AiOfficeRoomLabel &l) { return l.room == server->key; });
        QVERIFY(found != plan.labels.end());
        const double roomWidth = kTilePx * server->w * zoom;
        QVERIFY(found->twoLine);
        QCOMPARE(found->suffix, suffix);
        QVERIFY2(found->box.width() <= roomWidth,
                 qPrintable(QStringLiteral("%1 > %2").arg(found->box.width()).arg(roomWidth)));
        // Its box stays clear of every other room's label.
        const QRectF box(found->at, found->box);
        // Staying inside its own room is not enough if a neighbour's label reaches in, so the box
        // is held against the rest of the plan.
        for (const AiOfficeRoomLabel &other : plan.labels) {
            if (other.room != server->key)
                QVERIFY2(!box.intersects(QRectF(other.at, other.box)), qPrintable(other.room));
        }
    }

    // ---- Tags

    void busyFiguresTakeTheFirstPlace()
    {
        AiOfficeV2View *view = bootedView();
        std::vector<OActor *> two = onlyAgentsAt(view, 2, 500, 500);
        QCOMPARE(two.size(), std::size_t(2));
        OIntent work;
        work.kind = QStringLiteral("work");
        // The second agent is made busy on purpose: in the sim's order it comes last, so only the
        // sorting by work can bring it to the front.
        two[1]->intent = work;
        const AiOfficeLabelPlan plan = officeLabelPlan(*view, QSizeF(1920, 1080), 0, 0, 1);
        QCOMPARE(plan.tags.size(), std::size_t(2));
        QCOMPARE(plan.tags[0].actor, two[1]);
        QCOMPARE(plan.tags[0].place, 0);
        QCOMPARE(plan.tags[1].actor, two[0]);
        QCOMPARE(plan.tags[1].place, 1);
        // Place 1 is one row lower, a tag's height plus 2 s: 18.85 + 2 = 20.85 px at this size.
        QCOMPARE(plan.tags[1].box.top(), plan.tags[0].box.top() + plan.dot + 2 * plan.s);
        // The box hangs under the feet, centred on them.
        QCOMPARE(plan.tags[0].box.top(), 502.0);
        QCOMPARE(plan.tags[0].box.center().x(), 500.0);
        QCOMPARE(plan.tags[0].box.height(), plan.dot);
        QVERIFY(!plan.tags[0].name.isEmpty());
    }

    void crowdedFiguresTryTenPlacesThenGoWithout()
    {
        AiOfficeV2View *view = bootedView();
        std::vector<OActor *> agents = onlyAgentsAt(view, 5, 500, 500);
        QCOMPARE(agents.size(), std::size_t(5));
        // Equal names make equally wide tags, so the places depend on the order alone and not on
        // the text.
        for (OActor *agent : agents)
            agent->name = QStringLiteral("Same");
        AiOfficeLabelPlan plan = officeLabelPlan(*view, QSizeF(1920, 1080), 0, 0, 1);
        // The first on its feet, the second below, the third two rows down (right and left
        // overlap the first); the bare dots find nothing free; two get no tag.
        QList<int> places;
        for (const AiOfficeLabel &tag : plan.tags)
            places.append(tag.place);
        // Each tag is fitted against those already placed, so the order matters. Place 4 is two
        // rows down, 41.7 px below the first, and so clears the tag on place 1.
        QCOMPARE(places, (QList<int>{0, 1, 4}));
        // Figures that found no place are counted here and have no entry in the tags: 3 + 2 = 5.
        QCOMPARE(plan.crowded, 2);
        for (std::size_t i = 0; i < plan.tags.size(); ++i) {
            for (std::size_t j = i + 1; j < plan.tags.size(); ++j)
                QVERIFY(!plan.tags[i].box.intersects(plan.tags[j].box));
        }

        // Spread sideways, the later ones find room as bare dots beside a wide pill.
        agents[0]->name = QStringLiteral("Maximilianus");
        // The first agent alone keeps a name, so it takes place 0 and the others can only go for
        // the dot places.
        for (int i = 1; i < 5; ++i)
            agents[std::size_t(i)]->name = QString();
        plan = officeLabelPlan(*view, QSizeF(1920, 1080), 0, 0, 1);
        places.clear();
        for (const AiOfficeLabel &tag : plan.tags)
            places.append(tag.place);
        // Without a name every figure goes as a dot: places 5 to 9.
        QCOMPARE(places.first(), 0);
        for (int i = 1; i < places.size(); ++i)
            QVERIFY(places[i] >= 5);
        for (const AiOfficeLabel &tag : plan.tags) {
            if (tag.place >= 5) {
                QVERIFY(tag.name.isEmpty());
                // With no name to take a letter from, a full-size dot shows a question mark;
                // compact dots show nothing at all.
                QCOMPARE(tag.letter, QString("?"));
                QCOMPARE(tag.box.width(), plan.dot);
            }
        }
    }

    void compactTagsAreBareDots()
    {
        AiOfficeV2View *view = bootedView();
        std::vector<OActor *> two = onlyAgentsAt(view, 2, 500, 500);
        const AiOfficeLabelPlan plan = officeLabelPlan(*view, QSizeF(1920, 1080), 0, 0, 0.79);
        QCOMPARE(plan.tags.size(), std::size_t(2));
        // Compact tags skip the five places with a name and begin at 5. The second figure stands
        // on the same spot, finds 5 taken and gets 6.
        QCOMPARE(plan.tags[0].place, 5);
        QCOMPARE(plan.tags[1].place, 6);
        for (const AiOfficeLabel &tag : plan.tags) {
            QVERIFY(tag.name.isEmpty());
            QVERIFY(tag.letter.isEmpty());
            QCOMPARE(tag.box.width(), 9.0);
        }
    }

    void tagsShowNicknamesFirstWordsAndColours()
    {
        AiOfficeV2View *view = bootedView();
        for (const std::shared_ptr<OActor> &actor : view->sim()->actors)
            actor->visible = false;
        OActor *kenji = nullptr;
        OActor *ada = nullptr;
        // Kind and id are compared together, since the two lists number their entries separately.
        for (const std::shared_ptr<OActor> &actor : view->sim()->actors) {
            if (actor->kind == u"person" && actor->id == 3)
                kenji = actor.get();
            if (actor->kind == u"agent" && actor->id == 901)
                ada = actor.get();
        }
        QVERIFY(kenji && ada);
        kenji->visible = ada->visible = true;
        // 600 px apart, so neither tag can push the other off its first place.
        kenji->x = 300;
        ada->x = 900;
        kenji->y = ada->y = 400;
        kenji->color = QStringLiteral("#ff0000");
        // A person's own colour goes to the ring while the core takes the department's; an agent's
        // colour is read from its data and fills the core.
        ada->data["color"] = "#00ff00";
        const AiOfficeLabelPlan plan = officeLabelPlan(*view, QSizeF(1920, 1080), 0, 0, 1);
        QCOMPARE(plan.tags.size(), std::size_t(2));
        for (const AiOfficeLabel &tag : plan.tags) {
            if (tag.actor == kenji) {
                // The world answer's nickname, cut after 8.
                QCOMPARE(tag.name, QString("Kenjiro-…"));
                QCOMPARE(tag.letter, QString("K"));
                QCOMPARE(tag.ring, QColor(255, 0, 0));
                QCOMPARE(tag.core, aiHex(oDeptColor(3)));
            } else {
                // Nine letters, so it stays whole, while the 13 characters of the nickname are
                // cut.
                QCOMPARE(tag.name, QString("Adalberto"));
                QCOMPARE(tag.letter, QString("A"));
                QCOMPARE(tag.core, QColor(0, 255, 0));
            }
        }
        // Off the bands: too high, too far left or right.
        kenji->y = 20;
        // At the sides a figure may stand a little outside the view and keep its tag: 61 px beyond
        // the right edge is too far, 59 px beyond the left one is not.
        ada->x = 1920 + 61;
        QVERIFY(officeLabelPlan(*view, QSizeF(1920, 1080), 0, 0, 1).tags.empty());
        ada->x = -59;
        // The one tag left is the agent's; the other figure is still too high at y 20.
        QCOMPARE(officeLabelPlan(*view, QSizeF(1920, 1080), 0, 0, 1).tags.size(), std::size_t(1));
    }

    // ---- Drawing

    void theFramePaintsThePlan()
    {
        for (bool v3 : {false, true}) {
            AiOfficeV2View *view = bootedView(v3);
            AiCanvas canvas;
            const QSizeF size(1280, 720);
            ORoom *room = plainRoom(view);
            QVERIFY(room);
            view->camera().zoom = 1.5;
            view->camera().x = kTilePx * room->x + 200;
            view->camera().y = kTilePx * room->y + 150;
            canvas.begin(size, 1, 0xFF000000);
            view->painter().paint(canvas, size);
            canvas.end();
            // The plan is made while painting, so it is read only after the frame is done.
            const AiOfficeLabelPlan &plan = view->painter().labelPlan();
            QVERIFY(plan.rooms);
            QVERIFY(!plan.labels.empty());
            if (v3) {
                // Each distinct label and tag stamped from one cached image.
                for (const AiOfficeRoomLabel &label : plan.labels)
                    QVERIFY(view->v3State().hasSprite(label.key, 1));
                for (const AiOfficeLabel &tag : plan.tags)
                    QVERIFY(view->v3State().hasSprite(tag.key, 1));
                // The same frame painted again must find all its images by key. A key that changed
                // from frame to frame would raise the count and let the cache grow.
                const std::size_t sprites = view->v3State().spriteCount();
                canvas.begin(size, 1, 0xFF000000);
                view->painter().paint(canvas, size);
                canvas.end();
                QCOMPARE(view->v3State().spriteCount(), sprites);
            }
            // Only when the variable names a folder are the two frames saved for viewing; the
            // result of the test doesn't depend on it.
            if (const QString dir = qEnvironmentVariable("BRISEL_OFFICE_SHOTS"); !dir.isEmpty())
                canvas.image().save(dir + (v3 ? "/labels-v3.png" : "/labels-v2.png"));
            // The next round's bootedView() overwrites m_view, and cleanup() would then delete the
            // second view only, leaving the first to outlive the source it points to.
            delete m_view.data();
            kDrainEvents();
        }
    }
};

// Supplies main(). The .moc include after it is needed because a class with Q_OBJECT is defined in
// a .cpp file.
QTEST_MAIN(TstOfficeLabels)
#include "tst_office_labels.moc"
