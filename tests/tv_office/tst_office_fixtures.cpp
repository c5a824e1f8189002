// The office's furniture and fixtures at work: desk monitors, wall screens and clocks, the
// animated objects (conveyors, shelves of waiting work, andon poles, racks, factory machines,
// arcades, printers, the GPU box), doors, windows, room signs and ticket boards, elevators,
// particles and markers, read from the batch entries each adds. One V3 view boots against the
// loopback server through the office host's source; its timers run on the manual clock and
// nothing is drawn but by hand. Texts are the office's own 3 × 5 pixel font, never the
// machine's fonts.
#include "test_support.h"

#include "kits/tv_office/office_fixtures.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "kits/tv_office_world/model/office_art/office_art.h"
#include "kits/tv_office_world/model/office_world/office_docs.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"

#include <QFile>
#include <QTest>

#include <cmath>
#include <limits>
#include <numbers>

using namespace office_world;
using namespace ai_office;

namespace {

// The handler set up in initTestCase serves this one path and tells requests apart by their call
// parameter.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

using Pixels = QSet<std::pair<int, int>>;

// The parse result is dereferenced unchecked, so the text must be valid JSON with an object at its
// top level.
kjson::Object json(const char *text)
{
    return kjson::parse(QByteArray(text))->as_object();
}

// Runs the CSS-style text through the painter's own colour conversion, so an expected tint can be
// compared bit for bit with the tint in a batch entry.
QRgb cc(const char *colour)
{
    return AiOfficePainter::cc(QString::fromLatin1(colour));
}

/// The rectangles (white-block entries) of one colour.
std::vector<AiOfficeItem> rects(const AiOfficePainter &p, QRgb tint)
{
    std::vector<AiOfficeItem> out;
    // Plain rectangles carry the frame of the white block and get their colour from the tint. The
    // comparison below is exact and includes alpha, so two glass colours that differ only in
    // opacity stay apart.
    const int white = p.frameOf(QStringLiteral("white"));
    // Entries keep their batch order, which tests rely on when they index the result or ask which
    // entry was drawn last.
    for (const AiOfficeItem &item : p.batch()) {
        if (item.frame == white && item.tint == tint)
            out.push_back(item);
    }
    return out;
}

/// The whole pixels covered by the rectangles of one colour.
Pixels pixelsOf(const AiOfficePainter &p, QRgb tint)
{
    // A set, so pixels covered twice count once.
    Pixels out;
    for (const AiOfficeItem &item : rects(p, tint)) {
        // The size is cut to whole pixels while the position is rounded: a rectangle at 30.4, 40.6
        // covers pixel 30, 41, and one less than a pixel high covers nothing.
        for (int y = 0; y < int(item.h); ++y)
            for (int x = 0; x < int(item.w); ++x)
                out.insert({int(std::lround(item.x)) + x, int(std::lround(item.y)) + y});
    }
    return out;
}

/// The pixels of a text in the pixel font (drawn into an emptied batch, which is emptied again).
Pixels textPixels(AiOfficePainter &p, const QString &text, double x, double y)
{
    // The expected pixels come from the painter's own text call, so no glyph shapes are written
    // into the tests. The batch is lost in the process, which is why callers keep a fixture's
    // pixels in a variable or draw it again before the next reading.
    p.clearBatch();
    p.text(text, x, y, 0xFF010203);
    Pixels out = pixelsOf(p, 0xFF010203);
    p.clearBatch();
    return out;
}

int countFrame(const AiOfficePainter &p, int frame)
{
    // A negative frame stands for a picture the painter does not have. It counts as 0 and is not
    // matched against entries.
    int n = 0;
    for (const AiOfficeItem &item : p.batch())
        n += frame >= 0 && item.frame == frame ? 1 : 0;
    return n;
}

} // namespace

// The slots share one booted view and run in the order of their declaration. init() resets the
// live data, the game records and the particles; a test that changes actors, wall decor, doors,
// elevators or rack benches keeps a copy and puts it back itself.
class TstOfficeFixtures : public QObject {
    Q_OBJECT

private:
    // Holds the window that is the view's parent and the loopback server that answers its
    // requests, so it is created first and released last.
    std::unique_ptr<KScreenTestEnv> m_env;
    // Held only for its lifetime: it is created before the view and released after it.
    std::unique_ptr<KManualClock> m_clock;
    // The view gets this as a raw pointer, so the source has to outlive the view.
    std::unique_ptr<OfficeV3Source> m_source;
    // The window owns the view as its Qt parent. The guarded pointer turns null if the window
    // deletes it first, and deleting null does nothing.
    QPointer<AiOfficeV2View> m_view;
    /// The server answers with the sample office (layout, live and world in English).
    bool m_sample = false;

    // These three accessors dereference without a check. They are meant for use after
    // initTestCase, whose failure keeps Qt Test from running the other slots.
    AiOfficePainter &painter() { return m_view->painter(); }
    OSim &sim() { return *m_view->sim(); }
    OWorld &world() { return *m_view->world(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The window and the server come first, then the clock, the source and the route, and the
        // view last, because it uses them from its start.
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        // The handler reads m_sample at each request, so pictures() can switch the answers for its
        // own view without registering the route again.
        m_env->server->on("GET", kOffice, [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            // Only these three calls have sample files. An access request falls through to the
            // fixed answers below in both modes.
            if (m_sample && (call == u"layout" || call == u"live" || call == u"world")) {
                QFile file(kSampleDataDir() + QStringLiteral("/office/") + call +
                           QStringLiteral(".json"));
                file.open(QIODevice::ReadOnly);
                // The parse result is used unchecked, so the sample file has to be there and hold
                // a JSON object.
                kjson::Object doc = kjson::parse(file.readAll())->as_object();
                // The layout file goes whole under a "layout" key, the same shape as the plain
                // answer below. The live and world files are keyed by language, and only their
                // "en" part is sent.
                kjson::Object answer;
                if (call == u"layout")
                    answer["layout"] = doc;
                else
                    answer = kjson::object(kjson::at(doc, "en"));
                return KScript::json(200, kjson::serialize(answer));
            }
            if (call == u"access")
                return KScript::json(200, R"({"allowed":true})");
            // The layout is empty, yet the world must still come up with doors, south windows and
            // elevators: later tests look for them and fail without them.
            if (call == u"layout")
                return KScript::json(200, R"({"layout":{}})");
            // The uid matters beyond this answer: the elevator test looks up character frames
            // named after a901.
            if (call == u"live")
                return KScript::json(200, R"({"agents":[{"uid":901,"name":"Ada"}]})");
            // Any other call gets an empty object, so the view still receives valid JSON.
            return KScript::json(200, "{}");
        });
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *view = m_view;
        // The boot has two stages to wait for: first the clock has to run, then the baking of the
        // pictures has to end.
        QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
        QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
        kDrainEvents();
        QVERIFY(view->sim() && view->v3Layer() && view->baked());
        // The baked pictures are installed by hand before any test asks for a frame number, since
        // no test before pictures() paints the view.
        painter().installBake();
    }
    void cleanupTestCase()
    {
        // The view goes first because it holds a raw pointer to the source and sits in the
        // environment's window. Pending events are drained while the source, the clock and the
        // server still exist.
        delete m_view.data();
        kDrainEvents();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }
    void init()
    {
        // Runs before each test, so none starts with the batch, live data, game records or
        // particles that an earlier one left behind.
        painter().clearBatch();
        sim().keepLive({});
        sim().games.clear();
        sim().particles.clear();
    }

    // ---- Tolerant numbers

    void numbersReadTolerantly()
    {
        kjson::Object data = json(R"({"a":{"b":5,"t":"7","n":null,"l":[1],"neg":-2.5}})");
        // JSON text cannot express infinity, so the value is put into the parsed object directly.
        data["a"].as_object()["big"] = std::numeric_limits<double>::infinity();
        struct Case {
            std::initializer_list<std::string_view> path;
            double want;
        };
        // Only a finite number at the end of the path is read. The text "7", null, a list,
        // infinity, a step into the number at b and the absent key x all give 0, while -2.5 keeps
        // its sign.
        for (const Case &c : {Case{{"a", "b"}, 5}, Case{{"a", "t"}, 0}, Case{{"a", "n"}, 0},
                              Case{{"a", "l"}, 0}, Case{{"a", "big"}, 0}, Case{{"a", "neg"}, -2.5},
                              Case{{"a", "b", "c"}, 0}, Case{{"x", "b"}, 0}}) {
            QCOMPARE(office_world::oNumberAt(data, c.path), c.want);
        }
        // Whole numbers are written without a decimal point, fractions keep theirs, and NaN
        // becomes "0", so no "nan" can reach a display.
        QCOMPARE(officeNumText(12), QString("12"));
        QCOMPARE(officeNumText(2.5), QString("2.5"));
        QCOMPARE(officeNumText(std::nan("")), QString("0"));
    }

    // ---- Monitors

    void monitorScreens()
    {
        // The object has no room and no other data: the state and the time alone decide what these
        // screens show.
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        OObj o;
        o.kind = QStringLiteral("monitor");
        o.x = 100;
        o.y = 50;
        // Empty and unknown states draw the document screen; "recent" is a document as well.
        for (const char *state : {"", "unknown", "recent", "off", "chat"}) {
            p.clearBatch();
            o.state = QString::fromLatin1(state);
            fx.monitor(o, 1);
            // Of the five states tried, only "off" and "chat" have a screen of their own here.
            const bool document = QByteArray(state) != "off" && QByteArray(state) != "chat";
            // One sheet and three text lines in these two colours identify the document screen.
            // The other two states must draw neither.
            QCOMPARE(rects(p, cc("#e8edf3")).size(), std::size_t(document ? 1 : 0));
            QCOMPARE(rects(p, cc("#8a93a3")).size(), std::size_t(document ? 3 : 0));
            // The frame goes over the screen.
            if (p.frameOf("monitor") >= 0)
                QCOMPARE(p.batch().back().frame, p.frameOf("monitor"));
        }

        // The idle dot: from a to a + 11 and back in 8 s; at floor(m) = 12 it stands at a.
        o.x = -1; // a = 0
        o.y = 50;
        o.state = QStringLiteral("idle");
        // Returns -100 unless there is exactly one dot. That lies outside the 0 to 11 range, so a
        // lost or doubled dot fails the checks below.
        auto dotX = [&](double t) {
            p.clearBatch();
            fx.monitor(o, t);
            const std::vector<AiOfficeItem> dot = rects(p, cc("#5ad1e6"));
            return dot.size() == 1 ? dot.front().x : -100.0;
        };
        double low = 1e9, high = -1e9;
        // m grows by 3 a second (12 at 4 s), so its whole steps fall on thirds of a second.
        // Starting at 0.013 keeps the samples off those steps, where rounding in t + 8 could tip
        // the floor the other way.
        for (double t = 0.013; t < 8; t += 0.05) {
            const double x = dotX(t);
            low = std::min(low, x);
            high = std::max(high, x);
            QCOMPARE(dotX(t + 8), x);
        }
        // The dot has to reach both ends of its path during the cycle, not merely stay within
        // them.
        QCOMPARE(low, 0.0);
        // Here m is 0.3, which still floors to 0, so the dot has not left its start.
        QCOMPARE(dotX(0.1), 0.0);
        QCOMPARE(high, 11.0);
        QCOMPARE(dotX(4), 0.0);     // m = 12
        QCOMPARE(dotX(3.99), 11.0); // m just under 12

        // Task output lines stay 3 to 11 px long, inside the screen.
        o.x = 100;
        o.state = QStringLiteral("task");
        // Samples 3 s in steps of a sixth of a second, so the limits are checked for many line
        // lengths and not for one moment.
        for (double t = 0; t < 3; t += 1 / 6.0) {
            p.clearBatch();
            fx.monitor(o, t);
            int lines = 0;
            for (const char *colour : {"#5af27a", "#f2c14e", "#57b8ff", "#c47dff"}) {
                for (const AiOfficeItem &line : rects(p, cc(colour))) {
                    ++lines;
                    QVERIFY(line.w >= 3 && line.w <= 11);
                    QCOMPARE(line.h, 1.0);
                    // With the monitor at x 100, a line may start at 102 at the earliest and end
                    // at 115 at the latest.
                    QVERIFY(line.x >= o.x + 2 && line.x + line.w <= o.x + 1 + 14);
                }
            }
            // The four lines are counted over all four colours together, so the test does not fix
            // which line has which colour.
            QCOMPARE(lines, 4);
        }
    }

    // ---- Wall screens

    void serverGauges()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        OWallDecor d;
        d.kind = QStringLiteral("screen");
        d.show = QStringLiteral("server");
        d.x = 200;
        d.y = 100;
        // The height is 22 px because the position of the disk row, checked below, depends on it.
        d.ww = 48;
        d.hh = 22;
        struct Case {
            const char *live;
            const char *colour;
            double width;
        };
        // W − 22 = 26 px of gauge.
        for (const Case &c : {Case{R"({"metrics":{"load_percent":85}})", "#5af27a", 22},
                              Case{R"({"metrics":{"load_percent":86}})", "#ff5e5e", 22},
                              Case{R"({"metrics":{"load_percent":150}})", "#ff5e5e", 26},
                              Case{R"({"metrics":{"load_percent":0}})", "#5af27a", 1},
                              Case{R"({"metrics":{"load_percent":"high"}})", "#5af27a", 1},
                              Case{R"({})", "#5af27a", 1}}) {
            // The screen takes its numbers from the simulation's live data when it is drawn, so
            // the data has to be set before the draw.
            sim().keepLive(json(c.live));
            p.clearBatch();
            fx.screen(d, sim(), 0);
            std::vector<AiOfficeItem> cpu;
            for (const AiOfficeItem &item : p.batch()) {
                // Picks the load gauge by its place and height and not by colour, so track and
                // fill are both caught whatever their tint.
                if (item.x == d.x + 17 && item.y == d.y + 5 && item.h == 3)
                    cpu.push_back(item);
            }
            QCOMPARE(cpu.size(), std::size_t(2)); // track, fill
            // The track has to come first in the batch, since later entries lie over earlier ones
            // and the fill must stay visible.
            QCOMPARE(cpu[0].tint, cc("#26304a"));
            QCOMPARE(cpu[0].w, 26.0);
            QCOMPARE(cpu[1].tint, cc(c.colour));
            QCOMPARE(cpu[1].w, c.width);
            // Memory and disk still show their 1 px fills without data; the disk row moves up
            // by 2 px on a 22 px screen.
            const std::vector<AiOfficeItem> disk = rects(p, cc("#f2c14e"));
            QCOMPARE(disk.size(), std::size_t(1));
            QCOMPARE(disk[0].y, d.y + 22 - 3 - 4);
        }
    }

    void cascadeColumns()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        OWallDecor d;
        // No size is set, and the expected numbers hold for a screen 22 px high with 40 px of room
        // for columns.
        d.show = QStringLiteral("cascade");
        d.x = 0;
        d.y = 0;
        struct Case {
            const char *engines;
            double pitch;
            QList<double> heights;
            QList<QRgb> colours;
        };
        // The columns' base line: 19 here, and the columns end 2 px above it, at y 17.
        const double B = 22 - 3;
        // The 40 px are shared among the engines: 40 / 3 gives a pitch of 13, a single engine gets
        // all 40. Heights run from 1 to 9 px relative to the busiest engine, so 0, 5 and 10 calls
        // give 1, 5 and 9, and a count given as text is as low as 0. An idle engine is grey, an
        // active one blue, or violet for the group "velia".
        for (const Case &c :
             {Case{R"([{"calls_24h":0,"active":true,"group":"velia"},
                       {"calls_24h":5,"active":true},
                       {"calls_24h":10,"active":false}])",
                   13,
                   {1, 5, 9},
                   {cc("#7a5cff"), cc("#57b8ff"), cc("#4a4f5c")}},
              Case{R"([{"calls_24h":3,"active":true}])", 40, {9}, {cc("#57b8ff")}},
              Case{R"([{"calls_24h":"x","active":true}])", 40, {1}, {cc("#57b8ff")}},
              Case{R"([])", 0, {}, {}}}) {
            sim().keepLive(
                json((QByteArray(R"({"ai_usage":{"engines":)") + c.engines + "}}").data()));
            p.clearBatch();
            fx.screen(d, sim(), 0);
            QList<double> heights;
            QList<QRgb> colours;
            for (const AiOfficeItem &item : p.batch()) {
                // Columns are recognised by their foot at y 17. The limits on width and top keep
                // out one-pixel entries and the panel, which starts at the top of the screen.
                if (item.y + item.h == B - 2 && item.h >= 1 && item.w > 1 && item.y > 2) {
                    heights.append(item.h);
                    colours.append(item.tint);
                    // Two pixels of each pitch stay free as the gap to the next column.
                    QCOMPARE(item.w, c.pitch - 2);
                    // The current column is already in the list, hence size - 1. Three engines
                    // stand at x 4, 17 and 30.
                    QCOMPARE(item.x, 4 + c.pitch * (heights.size() - 1));
                }
            }
            // Comparing the whole lists also checks the number of columns and that they follow the
            // order of the engines.
            QCOMPARE(heights, c.heights);
            QCOMPARE(colours, c.colours);
            // Without engines only the panel is drawn.
            if (c.heights.isEmpty())
                QCOMPARE(p.batch().size(), std::size_t(1));
        }
    }

    void hubCountsAndJapanTime()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        OWallDecor d;
        d.show = QStringLiteral("hub");
        d.x = 300;
        d.y = 200;
        d.ww = 80;
        d.hh = 28;
        // Of the five working entries, 901 appears twice and counts once, "902" counts although it
        // is a text, and the entries with no uid or a null one do not count. With three agents
        // listed, the screen reads "AI 2/3". The queue figure is the resolver's total, 4.
        sim().keepLive(json(
            R"({"working":[{"agent_uid":901},{"agent_uid":901},{"agent_uid":"902"},{"job":3},{"agent_uid":null}],
                              "agents":[{},{},{}],"processing":{"resolver":{"total":4}}})"));
        // The hour and minute are padded to two digits on the screen. The third number does not
        // appear there.
        sim().clock = {9, 5, 30};
        // Keeps the actors alive while the test replaces the list.
        const std::vector<std::shared_ptr<OActor>> before = sim().actors;
        // Fills the office with the given number of persons, draws the screen and returns the
        // leftmost pixel in the colour of the presence count. The start value lies far to the
        // right of the screen, so any pixel found replaces it.
        auto onLeft = [&](int persons) {
            sim().actors.clear();
            for (int i = 0; i < persons; ++i)
                sim().actors.push_back(
                    std::make_shared<OActor>("person", 500 + i, kjson::Object{}));
            p.clearBatch();
            fx.screen(d, sim(), 0);
            int left = 1 << 20;
            for (const auto &[x, y] : pixelsOf(p, cc("#cfe6ff")))
                left = std::min(left, x);
            return left;
        };
        const int nine = onLeft(9);
        // The count is right-aligned and a character cell is 4 px wide (3 px of glyph and a gap),
        // so a second digit moves the left edge by exactly 4.
        QCOMPARE(onLeft(10), nine - 4);
        // "09:05", right-aligned 4 px from the edge.
        const Pixels drawn = pixelsOf(p, cc("#ffd08a"));
        // Five characters of 4 px are 20 px, so the time starts at x 300 + 80 - 4 - 20 = 356.
        QCOMPARE(drawn, textPixels(p, "09:05", d.x + 80 - 4 - 20, d.y + 13));
        // The screen is drawn afresh for each text, because working out the expected pixels
        // empties the batch.
        p.clearBatch();
        fx.screen(d, sim(), 0);
        QCOMPARE(pixelsOf(p, cc("#5af2d6")), textPixels(p, "AI 2/3", d.x + 5, d.y + 5));
        p.clearBatch();
        fx.screen(d, sim(), 0);
        QCOMPARE(pixelsOf(p, cc("#f2c14e")), textPixels(p, "Q 4", d.x + 5, d.y + 13));
        sim().actors = before;
    }

    void roomCounters()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        // The open and done numbers all differ between the two rooms, so a figure taken from the
        // wrong field or the wrong room shows up.
        sim().keepLive(json(R"({"room_operations":{"rooms":{
            "15":{"reports":{"open":5,"done":18},"tasks":{"open":3,"done":11}},
            "3":{"reports":{"open":2,"done":9},"tasks":{"open":4,"done":7}}}}})"));
        OWallDecor d;
        d.x = 40;
        d.y = 40;
        struct Case {
            const char *show;
            const char *reports;
            bool taskRow;
        };
        // "dx" shows the figures of room 15 and is the only one with a task row. "15" itself shows
        // the same 5 open reports without that row, although it has open tasks. "clients" has no
        // entry in the data and shows 0.
        for (const Case &c : {Case{"dx", "5", true}, Case{"3", "2", false},
                              Case{"clients", "0", false}, Case{"15", "5", false}}) {
            d.show = QString::fromLatin1(c.show);
            p.clearBatch();
            fx.screen(d, sim(), 0);
            const Pixels white = pixelsOf(p, 0xFFFFFFFF);
            const Pixels taskLetter = pixelsOf(p, cc("#57b8ff"));
            // The blue letter in front of the task figure tells whether the row was drawn at all.
            QCOMPARE(!taskLetter.isEmpty(), c.taskRow);
            Pixels want = textPixels(p, c.reports, d.x + 12, d.y + 4);
            if (c.taskRow)
                want |= textPixels(p, "3", d.x + 12, d.y + 11);
            // The white pixels must match exactly, so a figure too many fails as well as one that
            // is absent.
            QCOMPARE(white, want);
        }
    }

    void clockHands()
    {
        const QPointF c(100, 100);
        // 03:30:00: the hour hand at 105°, the minute hand straight down.
        const double hour = (3 + 30 / 60.0) / 12 * 2 * std::numbers::pi;
        QVERIFY(std::abs(hour - 105 * std::numbers::pi / 180) < 1e-12);
        // At 105° a hand of 5.5 px reaches 5.31 to the right and 1.42 down, which rounds to 5 and
        // 1. Angles run clockwise from the top, and y grows downwards.
        QCOMPARE(officeHandTip(c, hour, 5.5), QPoint(105, 101));
        QCOMPARE(officeHandTip(c, std::numbers::pi, 8.8), QPoint(100, 109));
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        // The radius is 11: the lengths used above, 5.5 and 8.8, are half and eight tenths of it.
        fx.clock(c, 11, 3, 30, 0);
        const Pixels dark = pixelsOf(p, cc("#2b2f3b"));
        QVERIFY(dark.contains({105, 101}));
        // The minute hand has to be an unbroken line from the centre to its tip, so each pixel on
        // the way is checked.
        for (int y = 100; y <= 109; ++y)
            QVERIFY(dark.contains({100, y}));
        // The second hand at 0 s points up; 15:00 is the same as 03:00.
        QVERIFY(pixelsOf(p, cc("#d64545")).contains({100, 91}));
        p.clearBatch();
        // The hour counts modulo 12, so the dark pixels must be exactly the same set as before.
        fx.clock(c, 11, 15, 30, 0);
        QCOMPARE(pixelsOf(p, cc("#2b2f3b")), dark);
    }

    // ---- Objects

    void conveyorCrates()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        ORoom cron;
        cron.key = QStringLiteral("cron");
        ORoom other;
        other.key = QStringLiteral("hub");
        OObj belt;
        belt.kind = QStringLiteral("conveyor");
        belt.x = 400;
        belt.y = 300;
        // Draws the belt at time t and returns the crates' distances from its left end, in the
        // order they are drawn.
        auto crates = [&](double t) {
            p.clearBatch();
            fx.object(belt, {}, t);
            QList<double> out;
            for (const AiOfficeItem &item : rects(p, cc("#c9a06a")))
                out.append(item.x - belt.x);
            return out;
        };
        // Without a width the belt is 32 px: crates strictly between 0 and 24, 18 apart.
        belt.room = &other;
        // The uneven step catches the crates at many offsets within the 18 px pattern, including
        // those where one has just entered or left.
        for (double t = 0; t < 3; t += 0.037) {
            const QList<double> at = crates(t);
            QVERIFY(!at.isEmpty());
            for (qsizetype i = 0; i < at.size(); ++i) {
                // A crate disappears 8 px before the end of the belt: 32 - 8 = 24 here, 60 - 8 =
                // 52 for the wider belt below.
                QVERIFY(at[i] > 0 && at[i] < 24);
                if (i > 0)
                    QVERIFY(std::abs(at[i] - at[i - 1] - 18) < 1e-9);
            }
        }
        struct Case {
            ORoom *room;
            const char *live;
            double speed;
        };
        belt.w = 60;
        // In the room "cron" the belt follows the live job counters and stands still without them.
        // In another room it runs at the fixed speed 1.2, whatever the counters say.
        for (const Case &c :
             {Case{&cron, R"({"metrics":{"cron_recent":50,"cron_running":1}})", 4},
              Case{&cron, R"({"metrics":{"cron_recent":20,"cron_running":0}})", 2},
              Case{&cron, R"({})", 0}, Case{&other, R"({"metrics":{"cron_recent":50}})", 1.2}}) {
            belt.room = c.room;
            sim().keepLive(json(c.live));
            const double t = 0.05;
            // At speed 4 the pattern has moved 14 × 0.05 × 4 = 2.8 px, so crates stand at 2.8,
            // 20.8 and 38.8, and the next one at 56.8 is past the limit of 52. At speed 0 the one
            // at 0 is left out and 18 and 36 remain.
            const double first = std::fmod(14 * t * c.speed, 18);
            QList<double> want;
            for (double x = first - 18; x < 60; x += 18) {
                if (x > 0 && x < 52)
                    want.append(x);
            }
            const QList<double> got = crates(t);
            // The sizes are compared first, so the loop below cannot read past the end of the
            // shorter list.
            QCOMPARE(got.size(), want.size());
            for (qsizetype i = 0; i < got.size(); ++i)
                QVERIFY(std::abs(got[i] - want[i]) < 1e-9);
        }
    }

    void shelvesAndAndons()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        ORoom station;
        station.key = QStringLiteral("fabp:corte");
        OObj shelf;
        shelf.kind = QStringLiteral("wip");
        shelf.x = 600;
        shelf.y = 700;
        shelf.stationRoom = &station;
        // The sprite's name is built by the art module's own key function, so the test does not
        // spell it out.
        const int box = p.frameOf(office_art::wipKey(QStringLiteral("#9aa3b0")));
        // Without this check an absent sprite would count as 0 boxes, and the cases that expect
        // none would pass for the wrong reason.
        QVERIFY(box >= 0);
        struct Shelf {
            const char *counts;
            int boxes;
        };
        // Waiting and paused work are added up and capped at six boxes: 4 + 5 gives 6. A fraction
        // is cut (2.9 shows 2), and a negative number, a text or a station without counts shows an
        // empty shelf.
        for (const Shelf &c : {Shelf{R"({"waiting":4,"paused":5})", 6}, Shelf{nullptr, 0},
                               Shelf{R"({"waiting":2.9})", 2}, Shelf{R"({"waiting":-3})", 0},
                               Shelf{R"({"waiting":"9"})", 0}, Shelf{R"({"waiting":4})", 4}}) {
            // The counts are optional. Resetting them gives the case of a station that has
            // reported nothing.
            station.counts.reset();
            if (c.counts)
                station.counts = json(c.counts);
            p.clearBatch();
            fx.object(shelf, {}, 0);
            QCOMPARE(countFrame(p, box), c.boxes);
            // The shelf board is drawn once in every case, even when there is nothing on it.
            QCOMPARE(rects(p, cc("#a0773f")).size(), std::size_t(1));
        }
        // Boxes: three on the shelf, then three stacked on them.
        station.counts = json(R"({"waiting":6})");
        p.clearBatch();
        fx.object(shelf, {}, 0);
        QList<QPointF> places;
        for (const AiOfficeItem &item : p.batch())
            if (item.frame == box)
                places.append(QPointF(item.x - shelf.x, item.y - shelf.y));
        // The list also fixes the order of filling: left to right in steps of 10 px, then a second
        // row 8 px higher, whose y of -2 lies above the shelf's own top.
        QCOMPARE(places, (QList<QPointF>{{1, 6}, {11, 6}, {21, 6}, {1, -2}, {11, -2}, {21, -2}}));

        OObj pole;
        pole.kind = QStringLiteral("andon");
        pole.x = 640;
        pole.y = 700;
        pole.stationRoom = &station;
        struct Andon {
            const char *counts;
            bool red;
            bool amber;
            bool green;
        };
        // One lamp at most is on. Running work wins over paused work, a problem wins over paused
        // work too, and paused work alone gives amber. Without counts all three lamps stay dark.
        for (const Andon &c : {Andon{R"({"paused":2,"running":1})", false, false, true},
                               Andon{R"({"paused":2,"running":0})", false, true, false},
                               Andon{R"({"problem":1,"paused":2})", true, false, false},
                               Andon{nullptr, false, false, false}}) {
            station.counts.reset();
            if (c.counts)
                station.counts = json(c.counts);
            // The red lamp blinks: lit 0.42 s, darker the next.
            for (const double t : {0.0, 0.5}) {
                p.clearBatch();
                fx.object(pole, {}, t);
                // At 0 s the red lamp is in its darker phase, at 0.5 s, past the first change at
                // 0.42 s, in the bright one.
                const QRgb red = t == 0 ? cc("#a83232") : cc("#ff4d4d");
                // A lamp that is off is still drawn, in its dark colour. Finding exactly one
                // rectangle per lamp therefore also shows that the lit colour replaces the dark
                // one.
                QCOMPARE(rects(p, c.red ? red : cc("#4a2a2a")).size(), std::size_t(1));
                QCOMPARE(rects(p, c.amber ? cc("#ffc23d") : cc("#4a3f22")).size(), std::size_t(1));
                QCOMPARE(rects(p, c.green ? cc("#5af27a") : cc("#24402c")).size(), std::size_t(1));
            }
        }
    }

    void racks()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        // This is the view's own layer, so the changes to its benches below affect the shared
        // state until they are put back.
        OV3Layer &layer = *m_view->v3Layer();
        OObj rack;
        rack.kind = QStringLiteral("rack");
        rack.x = 120;
        rack.y = 80;
        // May be negative when the painter has no such sprite. The check on the batch size allows
        // for that.
        const int sprite = p.frameOf("rack");
        const std::vector<OV3Bench> before = layer.benches;
        auto draw = [&](double t) {
            p.clearBatch();
            fx.object(rack, {}, t);
        };
        // −1: a bench without data: only the sprite.
        layer.benches.clear();
        OV3Bench bench;
        // A bench refers to its racks by address, so the layer finds the local rack here. For the
        // same reason the bench must be gone from the layer before this function ends.
        bench.racks = {&rack};
        layer.benches.push_back(bench);
        QCOMPARE(layer.rackState(rack), std::optional<double>(-1));
        draw(1);
        QCOMPARE(p.batch().size(), std::size_t(sprite >= 0 ? 1 : 0));
        // −2: offline: the red pixel as well (and the bench plate), no lights.
        layer.benches.back().machine = json(R"({"label":"mac1","online":false})");
        QCOMPARE(layer.rackState(rack), std::optional<double>(-2));
        draw(1);
        // The warning pixel sits 3 px right of and 4 px below the rack's corner, the same place as
        // the first light of the grid tested below.
        QCOMPARE(pixelsOf(p, cc("#ff5e5e")), (Pixels{{123, 84}}));
        // An offline rack has neither dim nor green lights.
        QVERIFY(rects(p, cc("#1c3a26")).empty() && rects(p, cc("#5af27a")).empty());

        // Load 0.9 from the live data (no bench holds the rack): red only in column 2 of rows
        // 0, 3 and 6.
        layer.benches.clear();
        // With no bench for this rack its load comes from the server's metrics, where 90 percent
        // means 0.9.
        sim().keepLive(json(R"({"metrics":{"load_percent":90}})"));
        Pixels red;
        // The lights flicker with time, so the red ones are gathered over 4 s of samples.
        for (double t = 0; t < 4; t += 0.13) {
            draw(t);
            red |= pixelsOf(p, cc("#ff5e5e"));
            // Every light is red, green or dim at any moment, so the three colours always add up
            // to 3 columns × 7 rows = 21 pixels.
            QCOMPARE(int(pixelsOf(p, cc("#ff5e5e")).size() + pixelsOf(p, cc("#5af27a")).size() +
                         pixelsOf(p, cc("#1c3a26")).size()),
                     21);
        }
        // Makes sure there is something to check, as the loop below would pass on an empty set.
        QVERIFY(!red.isEmpty());
        for (const auto &[x, y] : red) {
            // Columns are 2 px and rows 4 px apart, starting at 3, 4. Column 2 is therefore at x
            // 127, and rows 0, 3 and 6 are at y 84, 96 and 108.
            QCOMPARE(x, 120 + 3 + 4);
            QVERIFY(y == 80 + 4 || y == 80 + 16 || y == 80 + 28);
        }
        // Load 0.5: never red.
        sim().keepLive(json(R"({"metrics":{"load_percent":50}})"));
        for (double t = 0; t < 2; t += 0.13) {
            draw(t);
            QVERIFY(pixelsOf(p, cc("#ff5e5e")).isEmpty());
        }
        // Also drops the last reference to the local rack from the shared layer.
        layer.benches = before;
    }

    void machinesArcadesAndPrinters()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        ORoom station;
        OObj machine;
        machine.kind = QStringLiteral("fabmachine");
        machine.x = 800;
        machine.y = 700;
        machine.stationRoom = &station;
        struct Fab {
            const char *family;
            int workers;
            int tools;
        };
        const int white = p.frameOf("white");
        // The last number is how many plain rectangles the moving tool adds at the two sample
        // times: none for welding, one for a drill or a generic machine, three for a saw. Without
        // workers the tool is not drawn.
        for (const Fab &c : {Fab{"weld", 1, 0}, Fab{"drill", 1, 1}, Fab{"saw", 1, 3},
                             Fab{"generic", 1, 1}, Fab{"drill", 0, 0}}) {
            machine.fam = QString::fromLatin1(c.family);
            station.workers = c.workers;
            for (const double t : {0.0, 0.2}) {
                p.clearBatch();
                fx.object(machine, {}, t);
                int rectangles = 0;
                for (const AiOfficeItem &item : p.batch())
                    rectangles += item.frame == white ? 1 : 0;
                // The extra rectangle is the lamp, which is there with or without workers.
                QCOMPARE(rectangles, c.tools + 1);
                // The lamp is drawn last, so nothing of the machine can cover it.
                const QRgb lamp = p.batch().back().tint;
                QCOMPARE(p.batch().back().x, machine.x + 44);
                if (!c.workers)
                    QCOMPARE(lamp, cc("#3a4a3e"));
                else
                    QCOMPARE(lamp, t == 0 ? cc("#2fbf55") : cc("#5af27a")); // it blinks
            }
        }

        // An arcade without a game record stays dark: its attract line shows 2 s of every 14 s.
        ORoom game;
        game.key = QStringLiteral("game:arcade");
        OObj cabinet;
        cabinet.kind = QStringLiteral("arcade");
        cabinet.x = 14; // floor(0.5 t + 14) mod 7 = floor(0.5 t) mod 7
        cabinet.y = 40;
        cabinet.room = &game;
        // Tells whether the faint attract line is visible at time t. The tint is given as ARGB,
        // with its low opacity in the first byte.
        auto attract = [&](double t) {
            p.clearBatch();
            fx.object(cabinet, {}, t);
            return !rects(p, 0x59788CC8).empty();
        };
        int shown = 0, samples = 0;
        // 28 s are exactly two rounds of 14 s. The line shows in 16 of the 112 samples, one
        // seventh, which is checked without a division.
        for (double t = 0; t < 28; t += 0.25, ++samples)
            shown += attract(t) ? 1 : 0;
        QCOMPARE(shown * 7, samples);
        // Checks the edge of the first 2 s window from both sides.
        QVERIFY(attract(1.9) && !attract(2.1));
        const int dark =
            p.frameOf(office_art::arcadeKey(office_art::KeyValue(cabinet.color), false));
        const int lit = p.frameOf(office_art::arcadeKey(office_art::KeyValue(cabinet.color), true));
        // The batch still holds the cabinet as drawn at 2.1 s in the check above, so this shows
        // the dark picture in use.
        QCOMPARE(countFrame(p, dark), dark >= 0 ? 1 : 0);
        // Players light it, with the running dot; fireworks flash it on even half seconds.
        sim().games["game:arcade"] = json(R"({"players":2})");
        p.clearBatch();
        fx.object(cabinet, {}, 1);
        // The running dot is the only opaque white rectangle of a lit cabinet, so the tests below
        // use it as the sign that the cabinet is on.
        QCOMPARE(rects(p, 0xFFFFFFFF).size(), std::size_t(1));
        QCOMPARE(countFrame(p, lit), lit >= 0 ? 1 : 0);
        // There are no players here, so only the fireworks can light the cabinet.
        sim().games["game:arcade"] = json(R"({"players":0,"fireworks":true})");
        // The half second number is twice the time, cut to a whole: 0 at 0.25 s is on, 1 at 0.75 s
        // is off, 2 at 1.25 s is on again.
        for (const auto &[t, on] :
             {std::pair{0.25, true}, std::pair{0.75, false}, std::pair{1.25, true}}) {
            p.clearBatch();
            fx.object(cabinet, {}, t);
            QCOMPARE(rects(p, 0xFFFFFFFF).size(), std::size_t(on ? 1 : 0));
        }

        // Printer paper grows from 2 px to 8 px while the print runs.
        OObj printer;
        printer.kind = QStringLiteral("printer");
        printer.x = 50;
        printer.y = 60;
        // busy runs down from 1 to 0, and the sheet is 8 - 6 × busy high: 2 at the start, 5
        // halfway, 7.94 just before the end. At 0 the printer is idle and shows no paper.
        for (const auto &[progress, height] : {std::pair{1.0, 2.0}, std::pair{0.5, 5.0},
                                               std::pair{0.01, 7.94}, std::pair{0.0, 0.0}}) {
            printer.busy = progress;
            p.clearBatch();
            fx.object(printer, {}, 0);
            const std::vector<AiOfficeItem> sheet = rects(p, 0xFFFFFFFF);
            QCOMPARE(sheet.size(), std::size_t(height > 0 ? 1 : 0));
            if (height > 0) {
                QVERIFY(std::abs(sheet[0].h - height) < 1e-9);
                // The lower edge stays 8 px below the printer's top, so the paper grows upwards.
                QVERIFY(std::abs(sheet[0].y + sheet[0].h - (printer.y + 8)) < 1e-9);
            }
        }

        // The GPU glow stands at 0.15 without the assistant's calls.
        OObj gpu;
        gpu.kind = QStringLiteral("gpu");
        gpu.x = 10;
        gpu.y = 10;
        p.clearBatch();
        fx.object(gpu, {}, 3);
        // 0.15 is the share of the second colour in the mix. Time 3 is an arbitrary moment, as the
        // glow does not move without calls.
        QCOMPARE(rects(p, cc(office_art::mix("#2a2f3d", "#b9a6ff", 0.15).toLatin1())).size(),
                 std::size_t(1));
        // Kinds drawn as plain sprites are left to the painter.
        OObj desk;
        desk.kind = QStringLiteral("desk");
        // The return value tells the caller whether the fixture code has drawn the object. False
        // means the caller still has to draw it.
        QVERIFY(!fx.object(desk, {}, 0));
    }

    // ---- Doors and windows (through the painter's batch)

    void doorsSlide()
    {
        AiOfficePainter &p = painter();
        // Takes the first door of each orientation. The pointers lead into the world's own list,
        // so the changes reach the painter, and the list must not grow while they are in use.
        ODoor *h = nullptr;
        ODoor *v = nullptr;
        for (ODoor &d : world().doors) {
            if (!h && d.orient == u"h")
                h = &d;
            if (!v && d.orient == u"v")
                v = &d;
        }
        QVERIFY(h && v);
        const ODoor keepH = *h;
        const ODoor keepV = *v;
        // Fixes the width, so the pane positions below do not depend on which door was found.
        h->w = 32;
        const QRgb glass = cc("rgba(160,210,232,.5)");
        struct Case {
            double open;
            QList<std::pair<double, double>> panes; // left, width
            const char *status;
        };
        // Shut, the two panes meet in the middle at 16. At 0.05 each has moved 1 px outwards but
        // keeps its full width, and the light is still orange. Fully open, a 2 px stub remains at
        // either side and the light is green.
        for (const Case &c :
             {Case{1, {{-1, 2}, {31, 2}}, "#5af27a"}, Case{0, {{0, 16}, {16, 16}}, "#ff9f43"},
              Case{0.05, {{-1, 16}, {17, 16}}, "#ff9f43"}}) {
            h->open = c.open;
            // This rebuilds the batch through the painter's normal pass, so it also holds whatever
            // else stands in the area.
            p.fillBatch(QRectF(h->x - 40, h->y - 40, 120, 100), {});
            QList<std::pair<double, double>> panes;
            for (const AiOfficeItem &item : rects(p, glass)) {
                // Keeps only the panes of this door, by their top edge and their distance from it.
                if (item.y == h->y - 10 && std::abs(item.x - h->x) < 40)
                    panes.append({item.x - h->x, item.w});
            }
            QCOMPARE(panes, c.panes);
            QVERIFY(pixelsOf(p, cc(c.status)).contains({int(h->x + 16), int(h->y - 14)}));
        }
        // The side view's glass is slightly more opaque than the front view's, which keeps the two
        // apart when entries are picked by colour.
        const QRgb side = cc("rgba(160,210,232,.55)");
        // A door seen from the side shows one strip of glass, 18 px long when shut and 3 px when
        // open.
        for (const auto &[open, height] : {std::pair{0.0, 18.0}, std::pair{1.0, 3.0}}) {
            v->open = open;
            p.fillBatch(QRectF(v->x - 40, v->y - 40, 100, 100), {});
            std::vector<AiOfficeItem> strip;
            for (const AiOfficeItem &item : rects(p, side)) {
                if (item.x == v->x + 5 && item.y == v->y - 1)
                    strip.push_back(item);
            }
            QCOMPARE(strip.size(), std::size_t(1));
            QCOMPARE(strip[0].h, height);
        }
        *h = keepH;
        *v = keepV;
    }

    void southWindowsLightAtNight()
    {
        AiOfficePainter &p = painter();
        OWindow *south = nullptr;
        OWindow *north = nullptr;
        for (OWindow &w : world().windows) {
            // A window without a room is passed over, because the light level belongs to the room.
            if (!south && w.south && w.room)
                south = &w;
            if (!north && !w.south && w.room)
                north = &w;
        }
        QVERIFY(south);
        ORoom &room = *south->room;
        const double keep = room.lit;
        room.lit = 1;
        AiOfficeEnv night;
        night.dark = 0.66;
        p.fillBatch(QRectF(south->x - 20, south->y - 20, 60, 60), night);
        // The glow is light × darkness × 1.4. This line only confirms the arithmetic behind the
        // 0.924 used in the mix below.
        QVERIFY(std::abs(1 * 0.66 * 1.4 - 0.924) < 1e-12);
        bool found = false;
        // Looks for the one entry with the window's place, width and exact mixed colour among
        // everything drawn in the area.
        for (const AiOfficeItem &item : p.batch())
            found |= item.x == south->x && item.y == south->y && item.w == south->w &&
                     item.tint == cc(office_art::mix("#27324a", "#ffd98a", 0.924).toLatin1());
        QVERIFY(found);
        room.lit = keep;
        // A window that does not face south gets no entry of its own place and width, even at
        // night with the light on. The check is left out when the office has no such window.
        if (north) {
            north->room->lit = 1;
            p.fillBatch(QRectF(north->x - 20, north->y - 20, 60, 60), night);
            for (const AiOfficeItem &item : p.batch())
                QVERIFY(!(item.x == north->x && item.y == north->y && item.w == north->w));
        }
    }

    // ---- Signs and ticket boards

    void roomSigns()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        // The version is cut to five characters, even if that leaves a dot at the end, and a
        // leading "v" is dropped.
        QCOMPARE(officeSignVersion("2.10.3-beta"), QString("2.10."));
        QCOMPARE(officeSignVersion("v1"), QString("1"));
        // A sign up to 40 px wide, or one of unknown width, has room for four letters; from 41 px
        // on there are eleven, a trailing space included. A game's name loses its "game:" prefix
        // and has both kinds of dash turned into spaces, while a product's name keeps its hyphen.
        QCOMPARE(officeSignName("game:space-race_xl", true, 40), QString("SPAC"));
        QCOMPARE(officeSignName("game:space-race_xl", true, std::nullopt), QString("SPAC"));
        QCOMPARE(officeSignName("game:space-race_xl", true, 41), QString("SPACE RACE "));
        QCOMPARE(officeSignName("web_shop-x", false, 62), QString("WEB SHOP-X"));

        ORoom game;
        game.key = QStringLiteral("game:race");
        // The key differs from the room's on purpose: the name on the sign comes from the game's
        // record, while the live record is looked up by the room's key.
        game.game = json(R"({"key":"game:space-race_xl","version":"1.0"})");
        OWallDecor d;
        d.kind = QStringLiteral("sign");
        d.x = 100;
        d.y = 20;
        d.room = &game;
        const QRgb ink = cc("#2b2f3b");
        struct Case {
            int width;
            const char *name;
            const char *version;
        };
        sim().games["game:race"] = json(R"({"version":"2.10.3-beta"})");
        // The two widths lie on either side of the limit: at 40 px the name is short and the
        // version is left out, at 41 px both are shown in full.
        for (const Case &c : {Case{40, "SPAC", ""}, Case{41, "SPACE RACE ", "2.10."}}) {
            d.ww = c.width;
            p.clearBatch();
            fx.sign(d);
            QCOMPARE(pixelsOf(p, ink), textPixels(p, c.name, d.x + 6, d.y + 4));
            const QString version = QString::fromLatin1(c.version);
            p.clearBatch();
            fx.sign(d);
            // The version ends 3 px from the right edge, with 4 px for each character.
            QCOMPARE(pixelsOf(p, cc("#3a7bd5")),
                     version.isEmpty()
                         ? Pixels{}
                         : textPixels(p, version, d.x + c.width - 3 - 4 * version.size(), d.y + 4));
        }
        // Fireworks turn the version red; without a live record the game's own version shows.
        sim().games["game:race"] = json(R"({"version":"3.1","fireworks":true})");
        p.clearBatch();
        fx.sign(d);
        // The sign is still 41 px wide from the last case above, and "3.1" takes 12 px.
        QCOMPARE(pixelsOf(p, cc("#d64545")), textPixels(p, "3.1", d.x + 41 - 3 - 12, d.y + 4));
        sim().games.clear();
        p.clearBatch();
        fx.sign(d);
        QCOMPARE(pixelsOf(p, cc("#3a7bd5")), textPixels(p, "1.0", d.x + 41 - 3 - 12, d.y + 4));

        // Products: the presence record's online count, "—" (the "?" glyph) when it has none,
        // else the number of clients, "0" without any.
        ORoom product;
        product.key = QStringLiteral("saas:zz_test");
        product.product = json(R"({"key":"zz_test"})");
        d.room = &product;
        d.ww = 62;
        // The presence records are part of the view's shared layer, so the entry added below is
        // removed again before the name is checked.
        OPresenceLayer &presence = *m_view->v3Layer()->presence;
        const QRgb red = cc("#d64545");
        // Draws the sign again for every reading and returns the pixels of the count, which is
        // red.
        auto count = [&] {
            p.clearBatch();
            fx.sign(d);
            return pixelsOf(p, red);
        };
        // The product has neither a client list nor a presence record yet.
        QCOMPARE(count(), textPixels(p, "0", d.x + 62 - 3 - 4, d.y + 4));
        product.product = json(R"({"key":"zz_test","clients":[{},{},{}]})");
        QCOMPARE(count(), textPixels(p, "3", d.x + 62 - 3 - 4, d.y + 4));
        presence.rooms.insert(product.key, json(R"({"online":24})"));
        // The presence record wins over the three clients still in the product's data. With two
        // digits the text starts 8 px before the margin.
        QCOMPARE(count(), textPixels(p, "24", d.x + 62 - 3 - 8, d.y + 4));
        presence.rooms.insert(product.key, json(R"({"available":false})"));
        // A record that exists but has no online count does not fall back to the number of
        // clients.
        QCOMPARE(count(), textPixels(p, "?", d.x + 62 - 3 - 4, d.y + 4));
        presence.rooms.remove(product.key);
        p.clearBatch();
        fx.sign(d);
        QCOMPARE(pixelsOf(p, ink), textPixels(p, "ZZ TEST", d.x + 6, d.y + 4));
    }

    void ticketBoardsAndClocksInThePass()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        std::vector<OWallDecor> keep = world().decor;
        // Only the two fixtures added below remain on the walls, so the counts of rectangles
        // cannot pick up others.
        world().decor.clear();
        OWallDecor board;
        board.kind = QStringLiteral("tickets");
        board.x = 5000;
        board.y = 500;
        world().decor.push_back(board);
        OWallDecor clock;
        clock.kind = QStringLiteral("bigclock");
        clock.x = 5100;
        clock.y = 500;
        world().decor.push_back(clock);
        AiOfficeEnv env;
        env.hour = 3;
        env.minute = 30;
        // The area covers both fixtures, at x 5000 and 5100.
        fx.wallFixtures(QRectF(4990, 480, 200, 100), env, 0);
        const std::vector<AiOfficeItem> frame = rects(p, cc("#8a6a4a"));
        QCOMPARE(frame.size(), std::size_t(1));
        QCOMPARE(QSizeF(frame[0].w, frame[0].h), QSizeF(26, 18));
        // The board is 2 px narrower than its 26 px frame, which leaves a border of one pixel on
        // either side.
        QCOMPARE(rects(p, cc("#d9c8a8")).front().w, 24.0);
        // The clock's centre is 14 px in from its corner, and at 03:30 the hour hand ends 5 px
        // right and 1 px down, as in the test of the hands.
        QVERIFY(pixelsOf(p, cc("#2b2f3b")).contains({5114 + 5, 514 + 1}));
        // Out of view: nothing.
        p.clearBatch();
        fx.wallFixtures(QRectF(0, 0, 100, 100), env, 0);
        QVERIFY(p.batch().empty());
        world().decor = keep;
    }

    // ---- Elevators

    void elevators()
    {
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        QVERIFY(!world().elevators.empty());
        // A reference to the world's own elevator: its door, position and direction are changed in
        // place and restored from the copy at the end.
        OElevator &e = world().elevators.front();
        const OElevator keep = e;
        const std::vector<std::shared_ptr<OActor>> before = sim().actors;
        const bool v3 = sim().v3Elevators;
        const int stand = office_art::charPoseIndex(u"down", u"stand", 0, 0);
        const int face = p.frameOf(QStringLiteral("ch:a901:%1").arg(stand));
        // The frame must exist, as countFrame would otherwise report 0 riders in every case.
        QVERIFY(face >= 0);
        // Replaces all actors with n riders of the same look. They point at the elevator itself,
        // which is how the drawing finds out who is inside.
        auto riders = [&](int n) {
            sim().actors.clear();
            for (int i = 0; i < n; ++i) {
                auto a = std::make_shared<OActor>("agent", 7000 + i, kjson::Object{});
                a->sprite = QStringLiteral("a901");
                a->inElevator = &e;
                sim().actors.push_back(a);
            }
        };
        auto draw = [&] {
            p.clearBatch();
            fx.elevator(e);
        };
        const QRgb leaf = cc("#aab4c3");
        const QRgb dot = cc("#ffe08a");
        // 0.05 open: shut in the V3 form (dots shown), a 1 px gap in the plain form.
        riders(2);
        e.door = 0.05;
        sim().v3Elevators = true;
        draw();
        // A leaf is 15 px wide when shut. The same opening of 0.05 leaves it whole in the V3 form
        // and takes a pixel off it in the plain form.
        QCOMPARE(rects(p, leaf).front().w, 15.0);
        // The dots stand for the riders behind a shut door, one for each, and the riders
        // themselves are not drawn then.
        QCOMPARE(rects(p, dot).size(), std::size_t(2));
        QCOMPARE(countFrame(p, face), 0);
        sim().v3Elevators = false;
        draw();
        QCOMPARE(rects(p, leaf).front().w, 14.0);
        QVERIFY(rects(p, dot).empty());
        sim().v3Elevators = true;
        // Five riders: three in the open cabin, four dots when shut.
        riders(5);
        e.door = 1;
        draw();
        // An open cabin shows at most three riders, however many are inside.
        QCOMPARE(countFrame(p, face), 3);
        QVERIFY(rects(p, dot).empty());
        e.door = 0;
        draw();
        // The dots stop at four, so the fifth rider is not shown.
        QCOMPARE(rects(p, dot).size(), std::size_t(4));
        QCOMPARE(countFrame(p, face), 0);
        // A lone rider stands 6 px right of the first of two.
        e.door = 1;
        // Returns the x of the first rider drawn, or -1 if there is none.
        auto firstX = [&] {
            draw();
            for (const AiOfficeItem &item : p.batch())
                if (item.frame == face)
                    return item.x;
            return -1.0;
        };
        riders(1);
        const double lone = firstX();
        riders(2);
        QCOMPARE(lone, firstX() + 6);
        // The cabin is dark when shut and empty; riders of a V3 ride count as well.
        riders(0);
        e.door = 0;
        draw();
        QCOMPARE(rects(p, cc("#c9b98f")).size(), std::size_t(1));
        // This rider is not marked as being in the elevator. Only the ride leads to it, and that
        // is enough to light the cabin.
        auto rider = std::make_shared<OActor>("agent", 7100, kjson::Object{});
        ORide ride;
        ride.to = &e;
        rider->ride = ride;
        sim().actors.push_back(rider);
        draw();
        QCOMPARE(rects(p, cc("#fff1c9")).size(), std::size_t(1));
        // Floor display: 0.4 shows "1"; orange while the car waits, green otherwise; arrows.
        struct Floor {
            double pos;
            const char *text;
            double dwell;
            const char *colour;
        };
        // A position below the lowest floor still shows "1". The second case is the only one with
        // a waiting time, and so the only orange one.
        for (const Floor &c : {Floor{0.4, "1", 0, "#5af27a"}, Floor{2.6, "3", 1, "#ff9f43"},
                               Floor{-5, "1", 0, "#5af27a"}}) {
            e.pos = c.pos;
            e.dwell = c.dwell;
            // The plain form has its digit 4 px further right than the V3 form, at 15 instead of
            // 11.
            for (const bool plain : {false, true}) {
                sim().v3Elevators = !plain;
                draw();
                QCOMPARE(pixelsOf(p, cc(c.colour)),
                         textPixels(p, c.text, e.x + (plain ? 15 : 11), 16));
            }
        }
        sim().v3Elevators = true;
        e.dir = 1;
        draw();
        // An arrow has nine pixels. The single pixels checked here and below tell the two
        // directions apart, and with direction 0 there is no arrow.
        QCOMPARE(pixelsOf(p, cc("#ffcf5a")).size(), qsizetype(9));
        QVERIFY(pixelsOf(p, cc("#ffcf5a")).contains({int(e.x) + 19, 16}));
        e.dir = -1;
        draw();
        QVERIFY(pixelsOf(p, cc("#ffcf5a")).contains({int(e.x) + 24, 20}));
        e.dir = 0;
        draw();
        QVERIFY(pixelsOf(p, cc("#ffcf5a")).isEmpty());
        // Restores the elevator in place, so other pointers to it stay valid.
        e = keep;
        sim().actors = before;
        sim().v3Elevators = v3;
    }

    // ---- Particles and markers

    void particlesAndMarkers()
    {
        struct Alpha {
            double life;
            double fade;
            double alpha;
            double want;
        };
        // The alpha is scaled by life / fade, held between 0 and 1: 0.25 / 0.5 gives one half. A
        // fade of 0 or less means no fading, and a negative life or an alpha that is not a number
        // gives 0.
        for (const Alpha &c :
             {Alpha{1.4, 0.5, 1, 1}, Alpha{0.25, 0.5, 1, 0.5}, Alpha{0.25, 0, 1, 1},
              Alpha{0.25, -1, 0.5, 0.5}, Alpha{-0.1, 0.5, 1, 0}, Alpha{1, 0.5, std::nan(""), 0}}) {
            OParticle particle;
            particle.life = c.life;
            particle.fade = c.fade;
            particle.alpha = c.alpha;
            QCOMPARE(officeParticleAlpha(particle), c.want);
        }
        AiOfficePainter &p = painter();
        AiOfficeFixtures fx(p);
        // Draws a single particle of the given kind. The position 30.4, 40.6 has fractions on
        // purpose: it must come out as 30, 41.
        auto one = [&](const char *kind, double life, std::optional<QString> text = {},
                       std::optional<QString> colour = {}) {
            sim().particles.clear();
            OParticle particle;
            particle.kind = QString::fromLatin1(kind);
            particle.x = 30.4;
            particle.y = 40.6;
            particle.life = life;
            particle.fade = 0.5;
            particle.text = text;
            particle.color = colour;
            sim().particles.push_back(particle);
            p.clearBatch();
            fx.particles();
        };
        one("spark", 0.25);
        QCOMPARE(p.batch().size(), std::size_t(1));
        // A quarter second of life over a fade of half a second leaves half of 255, rounded up to
        // 128.
        QCOMPARE(qAlpha(p.batch()[0].tint), 128);
        QCOMPARE(p.batch()[0].tint & 0xFFFFFF, QRgb(0xFFE27A));
        QCOMPARE(QPointF(p.batch()[0].x, p.batch()[0].y), QPointF(30, 41));
        one("spark", 1.4);
        QCOMPARE(p.batch()[0].tint, QRgb(0xFFFFE27A));
        // A spark cools in its last fifth of a second.
        one("spark", 0.1);
        QCOMPARE(p.batch()[0].tint & 0xFFFFFF, QRgb(0xFF8A3D));
        // This kind takes its colour from the particle, not from a fixed one.
        one("bit", 1, std::nullopt, QStringLiteral("#ff0000"));
        QCOMPARE(p.batch().size(), std::size_t(1));
        QCOMPARE(p.batch()[0].tint, QRgb(0xFFFF0000));
        one("note", 1);
        // Without a text of its own a note shows an exclamation mark.
        QCOMPARE(pixelsOf(p, cc("#ffd08a")), textPixels(p, "!", 30, 41));
        one("note", 1, QStringLiteral("OK"));
        QCOMPARE(pixelsOf(p, cc("#ffd08a")), textPixels(p, "OK", 30, 41));
        one("z", 0);
        QVERIFY(p.batch().empty()); // faded out
        // This kind draws nothing, although a life of 1 would leave it fully opaque.
        one("smoke", 1);
        QVERIFY(p.batch().empty());

        const std::vector<std::shared_ptr<OActor>> before = sim().actors;
        sim().actors.clear();
        // The three actors stand on the same spot and differ only in kind. The person must get no
        // marker.
        for (const char *kind : {"agent", "task", "person"}) {
            auto a = std::make_shared<OActor>(kind, 1, kjson::Object{});
            a->visible = true;
            a->x = 100.4;
            a->y = 200;
            a->phase = 0;
            a->color = QStringLiteral("#ff9f43");
            sim().actors.push_back(a);
        }
        p.clearBatch();
        fx.markers(QRectF(0, 0, 400, 400), 0);
        // Two markers (agent and task), four entries each, bob 0 at phase 0 and t 0.
        QCOMPARE(p.batch().size(), std::size_t(6));
        // The diamond is centred on 100, 172: the actor's x rounded and 28 px above its y. Both
        // markers cover the same pixels, so the set holds the five pixels of one.
        QCOMPARE(pixelsOf(p, cc("#ff9f43")),
                 (Pixels{{100, 171}, {99, 172}, {100, 172}, {101, 172}, {100, 173}}));
        // A quarter turn of the bob later the diamond is a pixel lower; out of view nothing.
        p.clearBatch();
        // The bob turns at 3 radians a second, so π / 6 seconds make a quarter turn, its lowest
        // point.
        fx.markers(QRectF(0, 0, 400, 400), std::numbers::pi / 6);
        QCOMPARE(pixelsOf(p, cc("#ff9f43")),
                 (Pixels{{100, 172}, {99, 173}, {100, 173}, {101, 173}, {100, 174}}));
        p.clearBatch();
        fx.markers(QRectF(1000, 1000, 100, 100), 0);
        QVERIFY(p.batch().empty());
        sim().actors = before;
    }

    // Pictures to look at (BRISEL_OFFICE_SHOTS names a folder): the sample factory's stations
    // close up at a fixed time (machines at work, andon poles, shelves of waiting work), the
    // wall screens over the sample's live data, and a V3 elevator with two riders, its doors
    // open and shut.
    void pictures()
    {
        const QString folder = qEnvironmentVariable("BRISEL_OFFICE_SHOTS");
        if (folder.isEmpty())
            QSKIP("BRISEL_OFFICE_SHOTS is not set");
        // Set only while this second view boots, so its layout, live and world requests get the
        // sample office. It is cleared again below.
        m_sample = true;
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        auto *view = new AiOfficeV2View(input, m_env->window.get());
        view->resize(m_env->window->size());
        view->show();
        QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
        QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
        kDrainEvents();
        m_sample = false;
        // The time given is Japan's, nine hours ahead of UTC, so it is moved back to get the
        // matching UTC moment. A fixed clock gives the same picture on each run.
        view->setWallClock(
            [] { return QDateTime(QDate(2026, 6, 1), QTime(10, 20), Qt::UTC).addSecs(-9 * 3600); });
        // Takes over the light and time that follow from the new clock.
        view->setEnv(view->currentEnv());
        OWorld &w = *view->world();
        QVERIFY(!w.fab().stations.empty());
        // Every other station gets a worker, so the picture shows machines at work next to idle
        // ones.
        for (OFabStation &station : w.fab().stations) {
            if (station.room)
                station.room->workers = station.index % 2 == 0 ? 1 : 0;
        }
        // Points the camera at the given world position, paints once by hand into an image of the
        // given size and saves it in the folder, which must exist already.
        auto shoot = [&](const QString &name, QPointF centre, double zoom, QSizeF size) {
            AiOfficeCamera &cam = view->camera();
            cam.viewSize = size;
            cam.zoom = zoom;
            cam.x = centre.x();
            cam.y = centre.y();
            AiCanvas canvas;
            canvas.begin(size, 1, 0xFF000000);
            view->painter().paint(canvas, size);
            canvas.end();
            QVERIFY(canvas.image().save(folder + QLatin1Char('/') + name));
        };
        const ORoom &first = *w.fab().stations.front().room;
        // Room positions are in tiles and the camera works in pixels, hence the factor.
        shoot(QStringLiteral("fixtures-factory.png"),
              QPointF((first.x + 12) * kTilePx, (first.y + 4) * kTilePx), 3, QSizeF(1200, 600));
        // The server room's screens and big clock, the hub's and the service desk's screens.
        shoot(QStringLiteral("fixtures-screens-server.png"), QPointF(250, 612), 4,
              QSizeF(1600, 200));
        shoot(QStringLiteral("fixtures-screens-hub.png"), QPointF(300, 306), 4, QSizeF(1600, 200));
        // The south front by day and at night, its rooms' lights on.
        const OWindow *front = nullptr;
        // Switches on the light in every room with a south window and finds the leftmost of these
        // windows, from which the picture is framed.
        for (const OWindow &window : w.windows) {
            if (!window.south || !window.room)
                continue;
            window.room->lit = 1;
            if (!front || window.x < front->x)
                front = &window;
        }
        QVERIFY(front);
        for (const auto &[name, hour] : {std::pair{"day", 11}, std::pair{"night", 22}}) {
            // The hour is captured by value, because the view keeps the function after this pass
            // of the loop has ended.
            view->setWallClock([hour] {
                return QDateTime(QDate(2026, 6, 1), QTime(hour, 0), Qt::UTC).addSecs(-9 * 3600);
            });
            view->setEnv(view->currentEnv());
            shoot(QStringLiteral("fixtures-front-%1.png").arg(QLatin1String(name)),
                  QPointF(front->x + 300, front->y), 2, QSizeF(1200, 400));
        }
        OElevator &e = w.elevators.front();
        int riders = 0;
        // Puts the first two agents of the sample into the elevator. With fewer agents the picture
        // just has fewer riders.
        for (const std::shared_ptr<OActor> &a : view->sim()->actors) {
            if (riders < 2 && a->kind == u"agent") {
                a->inElevator = &e;
                ++riders;
            }
        }
        for (const double door : {1.0, 0.0}) {
            e.door = door;
            e.dir = 1;
            shoot(QStringLiteral("fixtures-elevator-%1.png").arg(door > 0 ? "open" : "shut"),
                  QPointF(e.x + 18, 34), 6, QSizeF(480, 360));
        }
        // Deleted here and not left to the window, so that the second view is gone before the
        // source it points to.
        delete view;
    }
};

// Supplies the main function. The class is declared in this source file, so the code moc generates
// for it has to be included below.
QTEST_MAIN(TstOfficeFixtures)
#include "tst_office_fixtures.moc"
