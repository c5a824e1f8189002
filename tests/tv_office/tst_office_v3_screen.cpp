// The office's V3 screen: the UI scale, the loading screen (progress, phrases, refusal and
// retry), the tap recogniser over synthetic and real pointer events, the hit test, selection
// and its camera flights, the conversations a selection opens, wheel and drag, the re-framing
// after a resize, the head-up display's chips, toggle, floors, clock, bell and live dot, and
// the building, hours and sprite-face pictures. Views boot against the loopback server through
// the office host's source; timers and the frame clock run on the manual clock.
#include "test_support.h"

#include "core/prefs.h"
#include "kits/tv_ai/tv_ai.h"
#include "kits/tv_office/office_building.h"
#include "kits/tv_office/office_hud.h"
#include "kits/tv_office/office_view.h"
#include "kits/tv_office/tv_office.h"
#include "manual_clock.h"
#include "screen_test_env.h"
#include "screens/hosts/office_screen.h"
#include "url_recorder.h"

#include <QAccessible>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <cmath>

using namespace std::chrono_literals;
using namespace office_world;
using namespace ai_office;

namespace {

// One path serves every call of the office in these tests; the query value "call" tells them
// apart. The handler in init is registered on it and failedBootRetriesAtOnce counts requests by
// it, so both must keep the same constant.
const QString kOffice = QStringLiteral("/api/mobile/brisel/v1/office_v3.php");

/// A layout with one upper floor of level 3 and the screen's texts.
const QByteArray kLayoutAnswer =
    "{\"copy\":{\"hud_queue\":\"Queue\",\"hud_working\":\"working\",\"hud_onsite\":\"on site\","
    "\"ov3_build_chip\":\"builds\",\"ov3_bell\":\"Alerts\",\"ov3_cam_t\":\"Camera\","
    "\"ov3_cam_free\":\"Free\",\"ov3_cam_floor\":\"Floor\",\"ov3_cam_room\":\"Room\"},"
    "\"layout\":{\"upper\":[{\"level\":3,\"cols\":3,\"rooms\":[{\"key\":\"game:arcade\","
    "\"kind\":\"game\",\"name\":\"Arcade\",\"color\":\"#ff6b9a\"}]}]}}";

/// A source of the office's reads alone: no settings, no posts (as on the AI television).
class ReadOnlySource final : public AiScreenSource {
public:
    // Passes the read on to an inner OfficeV3Source, so the view receives the same answers as with
    // the office host's source and only the type of the source differs.
    // bellOnlyWithTheOfficeHostsSource depends on that difference. The arguments come by value
    // because a coroutine may suspend, and references to a caller's temporaries would not outlive
    // the suspension.
    QCoro::Task<kjson::Object> get(QString screen, QString call, QString lang,
                                   std::optional<kjson::Object> extra) override
    {
        QCoro::Task<kjson::Object> reading =
            m_inner.get(std::move(screen), std::move(call), std::move(lang), std::move(extra));
        kjson::Object answer = co_await std::move(reading);
        co_return answer;
    }

private:
    // Held by value, so a suspended read needs this object to stay alive. That is one reason why
    // cleanup deletes the view before it resets the sources.
    OfficeV3Source m_inner;
};

// Adds a visible actor to the simulation and returns the shared pointer, through which a test can
// still hide it, rename it or give it data afterwards. x and y are world pixels and mark the feet,
// not the middle: the hit test reaches 28 px above them and 3 px below.
std::shared_ptr<OActor> placeActor(OSim &sim, const QString &kind, int id, double x, double y)
{
    auto actor = std::make_shared<OActor>(kind, id, kjson::Object());
    actor->name = kind + QLatin1Char(' ') + QString::number(id);
    actor->visible = true;
    actor->x = x;
    actor->y = y;
    sim._addActor(actor);
    return actor;
}

// Text that is not JSON, or whose top value is no object, becomes an empty object instead of an
// error. A slip in a test's literal therefore shows up as missing figures further on, not here.
kjson::Object parsed(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->as_object() : kjson::Object();
}

/// The pixel at a logical point of a picture painted at one device pixel per logical pixel.
QRgb at(const QImage &image, QPointF p)
{
    // Rounds down to the pixel that contains the point: (10.0, 58.0) reads pixel 10, 58 and (10.9,
    // 58.2) reads the same one. The point must lie inside the image, since QImage::pixel has no
    // meaningful result outside it.
    return image.pixel(int(std::floor(p.x())), int(std::floor(p.y())));
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each data row, so
// a row gets its own window, server, manual clock and sources. A test sets the answer switches
// first if the boot must see them, boots a view, then drives it either through its own v3 calls or
// through events sent to its surface, and reads the state back from the view, its camera and its
// overlay.
class TstOfficeV3Screen : public QObject {
    Q_OBJECT

private:
    // Owns the window that parents the views and the loopback server that answers them, so it is
    // made first and released last.
    std::unique_ptr<KScreenTestEnv> m_env;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<OfficeV3Source> m_source;
    std::unique_ptr<ReadOnlySource> m_readOnly;
    // A QPointer, because the view may also go with its parent: it then turns null, and deleting
    // null in cleanup does nothing.
    QPointer<AiOfficeV2View> m_view;
    /// The answers' switches.
    int m_v3Status = 200;
    // Read by the handler at the moment of a request, not when the view is made, so a test can let
    // the first boot fail and the retry succeed by changing it in between.
    int m_layoutStatus = 200;
    // A refusal is still an answer with status 200; what differs is the "allowed" value and the
    // text that comes with it. This keeps it apart from a failed request, which offers a retry.
    bool m_allowed = true;
    bool m_cityEnabled = true;

    // Makes and shows a view, then waits until its frame clock runs and its baking is over,
    // because before that the scene is not ready to be framed or tapped. A null source stands for
    // m_source. The window is the parent, while m_view lets cleanup delete the view earlier.
    AiOfficeV2View *bootedView(bool v3 = true, AiScreenSource *source = nullptr, VaduHost host = {})
    {
        AiOfficeViewInput input;
        input.source = source ? source : m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = v3;
        input.host = std::move(host);
        m_view = new AiOfficeV2View(input, m_env->window.get());
        // A fixed time makes the clock on the bar comparable: 03:07 UTC plus nine hours is the
        // "12:07" that toggleFloorsBellAndNames expects.
        m_view->setWallClock([] {
            return QDateTime(QDate(2026, 6, 1), QTime(3, 7), Qt::UTC); // 12:07 in Japan
        });
        m_view->resize(m_env->window->size());
        m_view->show();
        AiOfficeV2View *view = m_view;
        // QVERIFY returns from its function without a value, which would not compile in a function
        // that returns a pointer; hence the lambda called on the spot. A wait that runs out is
        // recorded as a failure, yet only the lambda is left and the view is still returned.
        [&] { QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000)); }();
        [&] { QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000)); }();
        kDrainEvents();
        return view;
    }
    /// A booted V3 view whose own actors are all hidden (the tests place theirs).
    AiOfficeV2View *quietView(VaduHost host = {})
    {
        AiOfficeV2View *view = bootedView(true, nullptr, std::move(host));
        if (view && view->sim()) {
            // The actors are hidden, not removed. A hidden actor is never hit, so a tap meant for
            // a room cannot land on one that happens to stand there. They remain in the list,
            // which is why the chip test takes the on-site count as its starting value and does
            // not assume zero.
            for (const std::shared_ptr<OActor> &actor : view->sim()->actors)
                actor->visible = false;
        }
        return view;
    }
    void advance(std::chrono::milliseconds by)
    {
        // The clock jumps first and the events are drained after it, so that what the due timers
        // have queued is delivered before the test looks at the result.
        m_clock->advance(by);
        kDrainEvents();
    }
    /// The view point over a world point.
    static QPointF onScreen(const AiOfficeV2View &view, QPointF world)
    {
        // Holds only for the camera as it stands now. After a flight or a new framing the same
        // world point lies elsewhere on the view, so the tests convert again for each tap.
        return view.camera().toScreen(world);
    }
    static QPointF roomCentre(const ORoom &room)
    {
        // Rooms are measured in tiles of 16 world pixels. Dividing by 2.0 keeps the half tile of
        // an odd width: x = 10 and w = 5 give 12.5 tiles, or 200 px.
        return {(room.x + room.w / 2.0) * 16, (room.y + room.h / 2.0) * 16};
    }
    // Takes the first corridor at least 3 tiles wide and 2 high, so its centre is a full tile or
    // more from its edges and a tap there cannot slip into a neighbouring room. The result points
    // into the world's own list and must not outlive it; null means that no corridor is large
    // enough, which the callers have to rule out.
    static const ORoom *corridor(const OWorld &world)
    {
        for (const ORoom &room : world.rooms) {
            if (room.corridor && room.w > 2 && room.h > 1)
                return &room;
        }
        return nullptr;
    }
    // Finds the first button with exactly this tooltip, or -1. Painting makes the hit areas anew,
    // so an index is good only for the areas it was looked up in; the tests ask for it just before
    // pressing, after a paint.
    static int hitIndex(const AiViewSurface &surface, const QString &tooltip)
    {
        const QList<AiHitArea> &areas = surface.hitAreas();
        for (int i = 0; i < areas.size(); ++i) {
            if (areas.at(i).tooltip == tooltip)
                return i;
        }
        return -1;
    }
    /// Paints a frame (the overlay makes its picture and hit areas).
    static void paintFrame(AiOfficeV2View &view)
    {
        // repaint paints before it returns, whereas update would only queue a paint. The hit areas
        // and the overlay's picture are therefore current when the caller goes on.
        view.surface()->repaint();
        kDrainEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 720));
        m_clock = std::make_unique<KManualClock>();
        m_source = std::make_unique<OfficeV3Source>();
        m_readOnly = std::make_unique<ReadOnlySource>();
        m_v3Status = 200;
        m_layoutStatus = 200;
        m_allowed = true;
        m_cityEnabled = true;
        // The preferences are one shared instance that outlives a test. A camera mode, room or
        // floor stored by an earlier test would change how the next view starts, and the checks
        // that no room has been stored would fail.
        KPrefs::instance().remove("brisel.office.cam");
        KPrefs::instance().remove("brisel.office.room");
        KPrefs::instance().remove("brisel.office.floor");
        // The lambda keeps this and reads the switches on each request, so a change made by a test
        // applies from the next request on. A call that is not listed gets an empty object with
        // status 200, which lets the boot go on without data for it.
        m_env->server->on("GET", kOffice, [this](const KLocalHttpRequest &request) {
            const QString call = request.queryValue(QStringLiteral("call"));
            if (call == u"access") {
                return KScript::json(
                    200, m_allowed ? R"({"allowed":true,"copy":{"ov3_app_retry":"Retry"}})"
                                   : R"({"allowed":false,"copy":{"ov3_app_forbidden":"No way"}})");
            }
            if (call == u"layout")
                return m_layoutStatus == 200 ? KScript::json(200, kLayoutAnswer)
                                             : KScript::json(m_layoutStatus, "{}");
            // The city's copy has the one text "t", enough for conversationsFollowTheCity to see
            // that the copy is handed on to a conversation unchanged.
            if (call == u"world") {
                return KScript::json(200, m_cityEnabled
                                              ? R"({"city":{"enabled":true,"copy":{"t":"T"}}})"
                                              : R"({"city":{"enabled":false}})");
            }
            // The body is empty even on success, so the layer starts without VPS or build figures.
            // Tests that need these chips write the figures into the layer themselves.
            if (call == u"v3")
                return KScript::json(m_v3Status, "{}");
            return KScript::json(200, "{}");
        });
    }
    void cleanup()
    {
        // The view goes first, while its source, the clock and the window it uses still exist;
        // left to the window, it would be deleted only after its source. The drain then handles
        // events queued by the deletion, and the rest is released in the reverse order of init.
        delete m_view.data();
        kDrainEvents();
        m_readOnly.reset();
        m_source.reset();
        m_clock.reset();
        m_env.reset();
    }

    // ---- Pure rules

    void uiScale()
    {
        struct Case {
            QSizeF size;
            double scale;
        };
        // The expected values fit the smaller of width / 1100 and height / 687.5, held between
        // 0.72 and 1.25. 800×600 is bound by its width: 800 / 1100 = 0.7272727. 1280×720 is bound
        // by its height: 720 / 687.5 = 1.0472727. 420×900 and 3000×300 fall below the lower limit,
        // 1920×1080 goes past the upper one, and a width that is not a number gives the neutral 1.
        for (const Case &c :
             {Case{{1920, 1080}, 1.25}, Case{{1280, 720}, 1.0472727}, Case{{800, 600}, 0.7272727},
              Case{{420, 900}, 0.72}, Case{{3000, 300}, 0.72}, Case{{qQNaN(), 900}, 1}}) {
            // The expected scales are written with seven decimals, so they are compared within
            // 1e-6. The message names the size and the scale found, because the cases share this
            // one check.
            QVERIFY2(std::abs(v3UiScale(c.size) - c.scale) < 1e-6,
                     qPrintable(QString("%1×%2 → %3")
                                    .arg(c.size.width())
                                    .arg(c.size.height())
                                    .arg(v3UiScale(c.size))));
        }
    }

    void loadingProgressAndPhrases()
    {
        // Three finished steps make 0.6 and two known ones 0.4, so a known step is worth a fifth
        // of the bar. No step and no error is an empty bar.
        QCOMPARE(v3LoadProgress({}, {}), 0.0);
        QCOMPARE(v3LoadProgress({"access", "world", "art"}, {}), 0.6);
        // Unknown steps do not count; an error fills the bar.
        QCOMPARE(v3LoadProgress({"access", "bake", "queue"}, {}), 0.4);
        QCOMPARE(v3LoadProgress({}, "offline"), 1.0);

        // Blank parts between the bars are dropped, but a kept phrase is not trimmed: " x " keeps
        // its spaces.
        QCOMPARE(v3Phrases("a| |b"), QStringList({"a", "b"}));
        QCOMPARE(v3Phrases(" x |y||"), QStringList({" x ", "y"}));
        QCOMPARE(v3Phrases(""), QStringList());
        // With two phrases the index is the second divided by 3, then taken modulo 2: 5 / 3 = 1
        // gives b, 6 / 3 = 2 gives a again, and 59 / 3 = 19 gives b. The phrase depends on the
        // wall time alone, so nothing has to be remembered between frames. An empty list must be
        // caught before the modulo, as the last check shows.
        const QStringList ab{"a", "b"};
        struct Case {
            int second;
            const char *phrase;
        };
        // One phrase per three seconds: it changes at most every 3 s.
        for (const Case &c :
             {Case{0, "a"}, Case{2, "a"}, Case{3, "b"}, Case{5, "b"}, Case{6, "a"}, Case{59, "b"}})
            QCOMPARE(v3Phrase(ab, QTime(10, 0, c.second)), QString(c.phrase));
        QCOMPARE(v3Phrase({}, QTime(10, 0, 0)), QString());
    }

    void badgesFloorsAndClock()
    {
        // Floor 1 has the down arrow and the numbered floors above it the up arrow. "9" is an
        // unknown floor here and falls back to the badge of "all", not to a badge made from its
        // number.
        struct Case {
            const char *floor;
            const char *badge;
        };
        for (const Case &c :
             {Case{"all", "▣▼"}, Case{"fab", "工▲"}, Case{"yard", "P▼"}, Case{"3", "3▲"},
              Case{"1", "1▼"}, Case{"2", "2▲"}, Case{"4", "4▲"}, Case{"9", "▣▼"}})
            QCOMPARE(v3FloorBadge(c.floor), QString::fromUtf8(c.badge));

        // Folds the label and the active mark into one string, so a single comparison covers the
        // order, the texts and which button is lit; "P*" is the active yard.
        auto labels = [](const QList<AiOfficeHudFloor> &floors) {
            QStringList out;
            for (const AiOfficeHudFloor &floor : floors)
                out.append(floor.label + (floor.active ? "*" : ""));
            return out;
        };
        // An empty layout still builds the two standard floors, the 工 and P buttons and the one
        // for the whole building. An upper floor from the layout is put between 2F and 工, as the
        // second world shows with 3F.
        const std::shared_ptr<OWorld> plain = buildWorld(kjson::Object());
        QCOMPARE(labels(v3HudFloors(plain.get(), "floor", "yard")),
                 QStringList({"1F", "2F", "工", "P*", "▣"}));
        // Only while the camera frames floors is one of them active.
        QCOMPARE(labels(v3HudFloors(plain.get(), "free", "yard")),
                 QStringList({"1F", "2F", "工", "P", "▣"}));
        const std::shared_ptr<OWorld> upper =
            buildWorld(kjson::object(kjson::at(parsed(kLayoutAnswer), "layout")));
        QCOMPARE(labels(v3HudFloors(upper.get(), "floor", "3")),
                 QStringList({"1F", "2F", "3F*", "工", "P", "▣"}));

        // The clock shows the time nine hours ahead of UTC: 15:04:59 becomes 00:04 of the next
        // day. The seconds are cut off, not rounded, or 59 of them would have given 00:05.
        QCOMPARE(v3LcdText(QDateTime(QDate(2026, 6, 1), QTime(15, 4, 59), Qt::UTC)),
                 QString("00:04"));
        QCOMPARE(v3LcdText(QDateTime(QDate(2026, 6, 1), QTime(0, 0), Qt::UTC)), QString("09:00"));
    }

    // ---- Painters

    void buildingLightsItsWindowsRowByRow_data()
    {
        // The number of lit windows is fill × 16, rounded: 0.97 × 16 = 15.52 gives 16, 0.03 × 16 =
        // 0.48 gives 0 and 0.6 × 16 = 9.6 gives 10. Finite values outside 0 to 1 are held to that
        // range, but an infinite one counts as no value and lights nothing, unlike 1.4.
        QTest::addColumn<double>("fill");
        QTest::addColumn<int>("lit");
        QTest::newRow("empty") << 0.0 << 0;
        QTest::newRow("half") << 0.5 << 8;
        QTest::newRow("0.97 rounds up") << 0.97 << 16;
        QTest::newRow("0.03 rounds down") << 0.03 << 0;
        QTest::newRow("three of five") << 0.6 << 10;
        QTest::newRow("past full") << 1.4 << 16;
        QTest::newRow("below zero") << -0.3 << 0;
        QTest::newRow("not a number") << qQNaN() << 0;
        QTest::newRow("infinite") << qInf() << 0;
    }
    void buildingLightsItsWindowsRowByRow()
    {
        QFETCH(double, fill);
        QFETCH(int, lit);
        // The count is checked by itself first, so a failure in the pixels further down points at
        // the painting and not at the rounding.
        QCOMPARE(v3BuildingLit(fill), lit);
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the image is read, so the painting is
            // complete by then.
            QPainter painter(&image);
            paintV3Building(painter, QPointF(0, 0), 64, fill);
        }
        const AiOfficeBuildingParts parts = v3BuildingParts(64);
        QCOMPARE(parts.windows.size(), 16);
        // Windows light in the order of the parts' list, which starts at the top left. With 8 lit,
        // entries 0 to 7 must have the lit colour and 8 to 15 the dark one, so a right count in
        // the wrong places fails too.
        for (int i = 0; i < 16; ++i) {
            const QRgb expected = i < lit ? building::kLit : building::kDark;
            QCOMPARE(at(image, parts.windows.at(i).center()), expected);
        }
        // At side 64 one sixteenth is 4 px. The point (10, 58) lies between the body's left edge
        // at 8 and the first window column at 12. The next point, (6, 10), is on the part of the
        // roof that juts out beyond the body, and (1, 60) is outside the building, where the image
        // must stay transparent.
        QCOMPARE(at(image, QPointF(2.5 * 4, 14.5 * 4)), building::kBody);
        QCOMPARE(at(image, QPointF(1.5 * 4, 2.5 * 4)), building::kRoof);
        QCOMPARE(qAlpha(at(image, QPointF(1, 60))), 0);
    }

    void buildingPartsAtSide32()
    {
        // At side 32 one sixteenth is 2 px, so the body from 4 to 28 is 2 to 14 sixteenths. Edges
        // that fall between whole pixels, such as the roof's bottom at 3.2 × 2 = 6.4, are compared
        // within a tolerance because the products are not exact in binary.
        const AiOfficeBuildingParts parts = v3BuildingParts(32);
        QCOMPARE(parts.body, QRectF(QPointF(4, 6), QPointF(28, 30)));
        QCOMPARE(parts.roof.left(), 2.0);
        QCOMPARE(parts.roof.right(), 30.0);
        QCOMPARE(parts.roof.top(), 4.0);
        QVERIFY(std::abs(parts.roof.bottom() - 6.4) < 1e-9);
        // The top left window and the bottom right one.
        QCOMPARE(parts.windows.first().topLeft(), QPointF(6, 8.4));
        QVERIFY(std::abs(parts.windows.last().left() - (3 + 7.8) * 2) < 1e-9);
        QVERIFY(std::abs(parts.windows.last().width() - 3.2) < 1e-9);
    }

    void hoursChartBars()
    {
        // Fills a short list up to 24 hours with zeros, so {0, 5} means five at one o'clock and
        // nothing else in the day.
        auto row = [](const QString &label, QList<int> counts) {
            counts.resize(24);
            return AiOfficeHoursRow{label, counts};
        };
        // Chosen to meet three rules of the height at once: 100 is the greatest and fills the 30
        // px, 50 gives half of that, and 1 would give 0.3 px and must be raised to the least
        // height. The sum, 151, appears in the legend.
        QList<int> sparse(24, 0);
        sparse[3] = 1;
        sparse[10] = 100;
        sparse[20] = 50;
        const QList<AiOfficeHoursRow> rows{row("Tasks", sparse), row("Idle", {}), row("C", {0, 5}),
                                           row("D", {0, 0, 7})};
        // Width 480 makes 24 columns of 20 px, with bars 3 px in from either side, hence 14. Hour
        // 3 starts at 3 × 20 + 3 = 63. The base lines are 54 px apart, beginning at 48, and the
        // line of the present hour runs through the middle of its column: 12 × 20 + 10 = 250.
        const AiOfficeHoursLayout layout = v3HoursLayout(rows, 12, 480);
        QCOMPARE(layout.greatest, 100);
        QCOMPARE(layout.columnWidth, 20.0);
        QCOMPARE(layout.barWidth, 14.0);
        QCOMPARE(layout.legends, QStringList({"Tasks · 151", "Idle · 0", "C · 5", "D · 7"}));
        QCOMPARE(layout.baseLines, QList<double>({48, 102, 156, 210}));
        QCOMPARE(layout.nowX, 250.0);
        // A row of zeros draws no bar; 1 of 100 is still 3 px, the greatest 30 px.
        int idleBars = 0;
        // The bars are found by row and hour, not by position in the list, since a row without
        // counts adds none and would shift the positions.
        for (const AiOfficeHoursBar &bar : layout.bars) {
            if (bar.row == 1)
                ++idleBars;
            if (bar.row == 0 && bar.hour == 3) {
                QCOMPARE(bar.rect, QRectF(63, 45, 14, 3));
                QCOMPARE(qAlpha(bar.colour), 255);
            }
            if (bar.row == 0 && bar.hour == 10)
                QCOMPARE(bar.rect, QRectF(203, 18, 14, 30));
            // After the present hour the bars are faded.
            if (bar.row == 0 && bar.hour == 20) {
                QCOMPARE(bar.rect.height(), 15.0);
                QCOMPARE(qAlpha(bar.colour), 89);
            }
            // The fourth row takes the first row's colour again.
            if (bar.row == 3)
                QCOMPARE(bar.colour | 0xFF000000, v3HoursColour(0));
        }
        QCOMPARE(idleBars, 0);
        QCOMPARE(v3HoursColour(2), QRgb(0xFF199E70));

        QList<int> every(24, 1);
        // A count of one in each hour gives 24 bars, so the number of faded ones shows where
        // fading starts. With the present hour at 0 it is 23: hour 0 itself keeps its full colour
        // and only the later ones are faded.
        auto faded = [&](int nowHour) {
            int count = 0;
            for (const AiOfficeHoursBar &bar : v3HoursLayout({row("x", every)}, nowHour, 96).bars)
                count += qAlpha(bar.colour) < 255 ? 1 : 0;
            return count;
        };
        QCOMPARE(faded(23), 0);
        QCOMPARE(faded(0), 23);
        // Width 96: 4 px columns, bars held at 2 px.
        QCOMPARE(v3HoursLayout({row("x", every)}, 0, 96).barWidth, 2.0);
        // No count at all: the scale stays 1.
        QCOMPARE(v3HoursLayout({row("x", {})}, 0, 96).greatest, 1);
    }

    void hoursChartKeepsFullRowsAndShowsOnlyActivity()
    {
        AiOfficeHoursChart chart;
        QList<int> day(24, 0);
        day[9] = 4;
        QList<int> zeros(24, 0);
        // The row with three counts is dropped because a row must have 24. The row of zeros stays
        // as long as another row has activity, which gives two rows and a height of 2 × 54 + 18 =
        // 126.
        chart.setRows({{"Short", {1, 2, 3}}, {"Tasks", day}, {"Calls", zeros}});
        QCOMPARE(chart.rows().size(), 2);
        QCOMPARE(chart.accessibleName(), QString("Tasks: 4 · Calls: 0"));
        QCOMPARE(chart.height(), 54 * 2 + 18);
        QVERIFY(chart.hasActivity());
        QVERIFY(!chart.isHidden());
        // Zeros alone leave a valid row but no activity, and the chart hides itself. It hides as
        // well when the only row offered is too short to be kept, as in the next step.
        chart.setRows({{"Calls", zeros}});
        QVERIFY(!chart.hasActivity());
        QVERIFY(chart.isHidden());
        chart.setRows({{"Short", {5}}});
        QVERIFY(chart.isHidden());
        // The chart paints (no font-dependent check: some pixel of a bar's colour exists).
        chart.setRows({{"Tasks", day}});
        // With the present hour at 23 no bar is faded. A faded bar would blend with the
        // background, and the pixel read below would not have the row's own colour.
        chart.setNowHour(23);
        chart.resize(480, chart.height());
        const QImage picture = chart.grab().toImage().convertToFormat(QImage::Format_ARGB32);
        // The centre of hour 9 is 9 × 20 + 10 = 190. Its count is the greatest, so the bar stands
        // from 18 to the base line at 48, and y = 46 is inside it, just above the line.
        QCOMPARE(picture.pixel(9 * 20 + 10, 46) | 0xFF000000, v3HoursColour(0));
    }

    void spriteFaceIsCutAndDrawnSharp()
    {
        // The face is cut 2 px in from the left of a 16×26 frame, 12 px wide and 13 rows high. Its
        // target begins at 6% and 10% of the box and covers 88% by 95%, so it ends at 105 in a box
        // of 100: the lower edge runs out past the box.
        QCOMPARE(v3FaceSource(QRect(40, 26, 16, 26)), QRect(42, 26, 12, 13));
        QCOMPARE(v3FaceTarget(QRectF(0, 0, 100, 100)), QRectF(6, 10, 88, 95));
        // An atlas whose face area is a checkerboard of single pixels: scaled up without
        // filtering, every destination pixel is one of the two colours.
        QImage atlas(32, 26, QImage::Format_ARGB32);
        atlas.fill(Qt::black);
        // The checkerboard covers columns 2 to 13 and rows 0 to 12, exactly the face area of a
        // frame at the origin. Reading one pixel beside it would bring in the black around it,
        // which the set of colours below would show.
        for (int y = 0; y < 13; ++y) {
            for (int x = 0; x < 12; ++x)
                atlas.setPixel(2 + x, y, (x + y) % 2 ? 0xFFFF0000 : 0xFF0000FF);
        }
        QImage out(120, 120, QImage::Format_ARGB32);
        out.fill(Qt::white);
        {
            QPainter painter(&out);
            // Smoothing is switched on here on purpose: the painter may arrive with it from other
            // drawing, and paintSpriteFace has to draw without it all the same. If it did not,
            // neighbouring red and blue would mix into further colours.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            paintSpriteFace(painter, atlas, QRect(0, 0, 16, 26), QRectF(0, 0, 120, 120));
        }
        QSet<QRgb> colours;
        // In a box of 120 the face covers x from 7.2 to 112.8 and y from 12 down past the edge.
        // The sampled area stays inside this, so pixels only partly covered at the border cannot
        // add a colour.
        for (int y = 13; y < 119; ++y) {
            for (int x = 8; x < 112; ++x)
                colours.insert(out.pixel(x, y));
        }
        QCOMPARE(colours, QSet<QRgb>({0xFFFF0000, 0xFF0000FF}));
        // Above the face the box stays untouched; a null atlas draws nothing.
        QCOMPARE(out.pixel(60, 5), QRgb(0xFFFFFFFF));
        QImage blank(20, 20, QImage::Format_ARGB32);
        blank.fill(Qt::white);
        {
            QPainter painter(&blank);
            paintSpriteFace(painter, QImage(), QRect(0, 0, 16, 26), QRectF(0, 0, 20, 20));
        }
        QCOMPARE(blank.pixel(10, 10), QRgb(0xFFFFFFFF));
    }

    // ---- The tap recogniser

    void tapRecogniser_data()
    {
        // Events: "d x t" press, "m x" move, "u x t" release, "c" cancel; x is the offset
        // from the press point along the diagonal's x axis (px), t microseconds.
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("pointersLeft");
        // The rows come in pairs around the limits: 450 ms and 12 px still count as a tap, while 1
        // µs or half a pixel more does not.
        QTest::newRow("quick tap") << QStringList{"d 0 0", "u 0 100000"} << 1 << 0;
        QTest::newRow("450 ms") << QStringList{"d 0 0", "u 0 450000"} << 1 << 0;
        QTest::newRow("450.001 ms") << QStringList{"d 0 0", "u 0 450001"} << 0 << 0;
        QTest::newRow("moved 12 px") << QStringList{"d 0 0", "m 12 0", "u 12 1000"} << 1 << 0;
        QTest::newRow("moved 12.5 px") << QStringList{"d 0 0", "m 12.5 0", "u 0 1000"} << 0 << 0;
        // The release is back on the press point, yet the 30 px in between rule the tap out. The
        // recogniser must therefore remember the movement during the press; comparing only press
        // and release would report a tap.
        QTest::newRow("moved away and back")
            << QStringList{"d 0 0", "m 30 0", "m 0 0", "u 0 1000"} << 0 << 0;
        // A second pointer spoils the whole gesture: neither of the two releases is a tap, though
        // both are quick and stay in place.
        QTest::newRow("second press during a press")
            << QStringList{"d 0 0", "d 5 10", "u 5 20", "u 0 30"} << 0 << 0;
        QTest::newRow("cancel") << QStringList{"d 0 0", "c", "u 0 10"} << 0 << 0;
        // A cancel ends the press without leaving anything behind, so a fresh press right after it
        // is judged by itself.
        QTest::newRow("cancel then a tap")
            << QStringList{"d 0 0", "c", "d 0 100", "u 0 200"} << 1 << 0;
        QTest::newRow("release without press") << QStringList{"u 0 10"} << 0 << 0;
        // After one of two releases the count must be 1, not 0, because the first pointer is still
        // down.
        QTest::newRow("one of two still down")
            << QStringList{"d 0 0", "d 5 10", "u 5 20"} << 0 << 1;
    }
    void tapRecogniser()
    {
        QFETCH(QStringList, events);
        QFETCH(int, taps);
        QFETCH(int, pointersLeft);
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        // Taps on the selected room with no actor selected ask for the detail window: one
        // count per tap.
        const ORoom &hub = *view->world()->roomOf("hub");
        // Framing the hub first makes sure that its centre can be pressed on the view. The
        // selection is then set directly, so the first tap in the list already asks for the detail
        // window and does not merely select the room.
        view->v3Room(hub, 0);
        view->v3State().selRoom = hub.key;
        const QPointF press = onScreen(*view, roomCentre(hub));
        const int before = view->v3Ui()->asks.modal;
        for (const QString &event : events) {
            const QStringList parts = event.split(' ');
            // A cancel has no numbers after it. value() returns an empty string for a missing
            // part, which converts to 0, where at() would fail.
            const QPointF pos = press + QPointF(parts.value(1).toDouble(), 0);
            const qint64 us = parts.value(2).toLongLong();
            if (parts.first() == u"d")
                view->v3Down(pos, us);
            else if (parts.first() == u"m")
                view->v3Move(pos);
            else if (parts.first() == u"u")
                view->v3Up(pos, us);
            else
                view->v3Cancel();
        }
        QCOMPARE(view->v3Ui()->asks.modal - before, taps);
        QCOMPARE(view->v3State().pointers, pointersLeft);
    }

    void realPointerEvents()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        qint64 now = 0;
        // The length of a press is measured by this variable, in microseconds. The test can thus
        // make a press last 450.001 ms exactly, without waiting and without depending on the speed
        // of the machine.
        view->v3Ui()->setStopwatch([&now] { return now; });
        const ORoom &hub = *view->world()->roomOf("hub");
        view->v3Room(hub, 0);
        view->v3State().selRoom = hub.key;
        // The surface needs the hit areas of a painted frame to tell a press on the bar from one
        // on the scene.
        paintFrame(*view);
        const QPoint pos = onScreen(*view, roomCentre(hub)).toPoint();
        AiViewSurface *surface = view->surface();
        int &modal = view->v3Ui()->asks.modal;

        // Each tap that asks for the detail window opens it over the scene; the user closes
        // it before the next press, which would otherwise land on the window's scrim.
        auto closeWindows = [view] {
            KOverlayHost::of(view)->dismissAll();
            kDrainEvents();
            QCOMPARE(KOverlayHost::of(view)->count(), 0);
        };
        // A left click is a tap; a slow one is none; a right click is none.
        QTest::mousePress(surface, Qt::LeftButton, {}, pos);
        now = 200'000;
        QTest::mouseRelease(surface, Qt::LeftButton, {}, pos);
        QCOMPARE(modal, 1);
        QVERIFY(view->v3Ui()->modalWindow);
        closeWindows();
        QTest::mousePress(surface, Qt::LeftButton, {}, pos);
        // One microsecond over the limit for a tap, so the count must stay at 1.
        now += 450'001;
        QTest::mouseRelease(surface, Qt::LeftButton, {}, pos);
        QCOMPARE(modal, 1);
        QTest::mouseClick(surface, Qt::RightButton, {}, pos);
        QCOMPARE(modal, 1);
        QCOMPARE(view->v3State().pointers, 0);

        // Touch: one point is a tap, two are none; each point counts once.
        QPointingDevice *screen = QTest::createTouchDevice();
        // QTest sends a touch event when the temporary sequence is destroyed, so each statement
        // here is one event. A pointer count of 2 after this press would mean that the touch had
        // been counted again as a mouse press.
        QTest::touchEvent(surface, screen).press(0, pos);
        QCOMPARE(view->v3State().pointers, 1);
        QTest::touchEvent(surface, screen).release(0, pos);
        kDrainEvents();
        QCOMPARE(modal, 2);
        closeWindows();
        QTest::touchEvent(surface, screen).press(0, pos);
        // The first finger must be named as stationary, since a touch event describes all points
        // that are down. Both press points lie in the scene 40 px apart, and lifting them together
        // must neither tap nor leave a pointer counted.
        QTest::touchEvent(surface, screen).stationary(0).press(1, pos + QPoint(40, 0));
        QCOMPARE(view->v3State().pointers, 2);
        QTest::touchEvent(surface, screen).release(0, pos).release(1, pos + QPoint(40, 0));
        kDrainEvents();
        QCOMPARE(modal, 2);
        QCOMPARE(view->v3State().pointers, 0);

        // A press on a button of the bar is the button's, never the scene's.
        const int fps = hitIndex(*surface, "FPS");
        QVERIFY(fps >= 0);
        const QPoint button = surface->hitAreas().at(fps).rect.center().toPoint();
        QTest::mouseClick(surface, Qt::LeftButton, {}, button);
        kDrainEvents();
        QCOMPARE(modal, 2);
        QVERIFY(view->v3State().showFps);
    }

    // ---- Hits and selection

    void hitTestBoxAndScore()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        OSim &sim = *view->sim();
        const std::shared_ptr<OActor> a = placeActor(sim, "agent", 1, 1000, 500);
        struct Case {
            QPointF world;
            bool hit;
        };
        // Feet at (1000, 500): 10 px to either side, from 28 above to 3 below.
        for (const Case &c :
             {Case{{1010, 488}, true}, Case{{1010.5, 488}, false}, Case{{990, 488}, true},
              Case{{989.5, 488}, false}, Case{{1000, 472}, true}, Case{{1000, 471.9}, false},
              Case{{1000, 503}, true}, Case{{1000, 503.1}, false}}) {
            QVERIFY2((view->v3HitActor(c.world) == a) == c.hit,
                     qPrintable(QString("%1,%2").arg(c.world.x()).arg(c.world.y())));
        }
        // Hidden actors are never hit.
        a->visible = false;
        QVERIFY(!view->v3HitActor({1000, 488}));
        a->visible = true;
        // Among hits the lowest dx² + 0.5 dy² wins: b is 4 px aside (16), c 5 px lower (12.5).
        const std::shared_ptr<OActor> b = placeActor(sim, "agent", 2, 1004, 500);
        const std::shared_ptr<OActor> c = placeActor(sim, "agent", 3, 1000, 505);
        // The distance is taken from a point 12 px above the feet. At (1000, 488) actor a scores 0
        // and wins over c with 12.5 and b with 16. At x = 1003.9 a scores 3.9² = 15.21 and b only
        // 0.01. With a hidden, c wins at the first point although b was added earlier.
        QCOMPARE(view->v3HitActor({1000, 488}), a);
        QCOMPARE(view->v3HitActor({1003.9, 488}), b);
        a->visible = false;
        QCOMPARE(view->v3HitActor({1000, 488}), c);
        // An equal score keeps the earlier actor.
        const std::shared_ptr<OActor> twin = placeActor(sim, "agent", 4, 1000, 505);
        QCOMPARE(view->v3HitActor({1000, 488}), c);
        Q_UNUSED(twin);
    }

    void tapsSelectClearAndAskForTheDetails()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        AiOfficeV3State &state = view->v3State();
        AiOfficeCamera &cam = view->camera();
        const OWorld &world = *view->world();
        const ORoom &hub = *world.roomOf("hub");
        const ORoom *hall = corridor(world);
        QVERIFY(hall);
        // Standing 40 px below the hub's centre, the actor can be hit from 12 to 43 px below that
        // centre. A tap on the centre therefore still means the room, and the test can tap either
        // of them.
        const std::shared_ptr<OActor> actor =
            placeActor(*view->sim(), "robot", 5, roomCentre(hub).x(), roomCentre(hub).y() + 40);
        AiOfficeV3Asks &asks = view->v3Ui()->asks;

        // A corridor with nothing selected changes nothing but raises a tick.
        view->v3Floor("1", 0);
        const double x0 = cam.x;
        int ui = view->uiCounter();
        view->v3Tap(onScreen(*view, roomCentre(*hall)), 10);
        QVERIFY(view->uiCounter() > ui);
        QVERIFY(!state.hasSelection());
        QVERIFY(!cam.flying());
        QCOMPARE(cam.x, x0);

        // A room in mode "floor": framed (room camera), selected, no room stored.
        view->v3Tap(onScreen(*view, roomCentre(hub)), 20);
        // The mode chosen by the user is still "floor", so the tap changes the present camera to
        // "room" for this selection but must not store the room as a preference.
        QCOMPARE(state.selRoom, hub.key);
        QCOMPARE(state.tapUs, qint64(20));
        QCOMPARE(state.cam, QString("room"));
        QVERIFY(cam.flying());
        QCOMPARE(cam.tweenDur, 0.45);
        // Preferences reach the store with a delay, as the waits further down show. Draining first
        // gives an unwanted write the chance to appear before its absence is checked.
        kDrainEvents();
        QVERIFY(!KPrefs::instance().getString("brisel.office.room"));
        // The selected room again, no actor selected: the detail window.
        cam.stepFlight(1e9);
        view->v3Tap(onScreen(*view, roomCentre(hub)), 30);
        QCOMPARE(asks.modal, 1);
        QCOMPARE(asks.modalUs, qint64(30));

        // An actor: selected and followed; the selected actor again: the detail window.
        view->v3Tap(onScreen(*view, QPointF(actor->x, actor->y - 12)), 40);
        // Selecting an actor replaces the room: only one of the two is selected at a time, and
        // following begins with the actor.
        QCOMPARE(state.selActor.lock(), actor);
        QVERIFY(state.selRoom.isEmpty());
        QVERIFY(state.follow);
        QVERIFY(cam.target && cam.target->kind == u"actor");
        view->v3Tap(onScreen(*view, QPointF(actor->x, actor->y - 12)), 50);
        QCOMPARE(asks.modal, 2);

        // A corridor with a selection clears it and flies back to the floor…
        view->v3Tap(onScreen(*view, roomCentre(*hall)), 60);
        QVERIFY(!state.hasSelection());
        QVERIFY(!state.follow);
        QVERIFY(!cam.target);
        QCOMPARE(state.cam, QString("floor"));
        QVERIFY(cam.flying());
        QCOMPARE(cam.tweenDur, 0.45);
        // …unless the chosen mode is free.
        cam.stepFlight(1e9);
        view->v3Select(actor, 70);
        state.camPref = "free";
        const double x1 = cam.x;
        // Stops the flight that the selection may have started, without moving the camera. What
        // flying() reports after the tap can then come from the tap alone.
        cam.tweenStart = -1;
        view->v3Tap(onScreen(*view, roomCentre(*hall)), 80);
        QVERIFY(!state.hasSelection());
        QVERIFY(!cam.flying());
        QCOMPARE(cam.x, x1);

        // In mode "room" a tapped room is stored.
        state.camPref = "room";
        view->v3Tap(onScreen(*view, roomCentre(hub)), 90);
        QCOMPARE(state.roomPref, hub.key);
        // The state changes at once, while the stored value arrives later, so it is waited for
        // before it is read.
        QVERIFY(kWaitFor(
            [] { return KPrefs::instance().getString("brisel.office.room").has_value(); }));
        QCOMPARE(*KPrefs::instance().getString("brisel.office.room"), hub.key);
        // Outside the grid is a corridor.
        view->v3Tap(onScreen(*view, QPointF(-500, -500)), 100);
        QVERIFY(!state.hasSelection());
    }

    void selectingFliesCloserOnlyWhenFar()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        AiOfficeCamera &cam = view->camera();
        const std::shared_ptr<OActor> actor = placeActor(*view->sim(), "robot", 5, 800, 600);
        const double close = view->roomZ();
        // Just below the limit: under 0.8 of the room's zoom the camera flies in, and at exactly
        // 0.8 it stays, as the second half shows. The flight aims 20 px above the feet, hence 580
        // for an actor at y = 600.
        cam.zoom = 0.79 * close;
        view->v3Select(actor, 1);
        QVERIFY(cam.flying());
        QCOMPARE(cam.tweenDur, 0.45);
        QCOMPARE(cam.toX, 800.0);
        QCOMPARE(cam.toY, 580.0);
        QCOMPARE(cam.toZoom, close);
        // The first flight is stopped and the zoom set by hand, so a flight seen afterwards would
        // be the second selection's own. The selection itself must still take place, which the new
        // tap time proves.
        cam.tweenStart = -1;
        cam.zoom = 0.8 * close;
        view->v3Select(actor, 2);
        QVERIFY(!cam.flying());
        QCOMPARE(view->v3State().tapUs, qint64(2));
    }

    void conversationsFollowTheCity()
    {
        QList<qint64> chats;
        VaduHost host;
        host.openChat = [&chats](qint64 id) { chats.append(id); };
        AiOfficeV2View *view = quietView(host);
        QVERIFY(view);
        // A precondition: conversations depend on the city being enabled, and without this check a
        // missing world answer would look like a fault in the selection.
        QVERIFY(
            kjson::isTrue(kjson::at(kjson::object(view->v3State().worldData, "city"), "enabled")));
        OSim &sim = *view->sim();
        AiOfficeV3Asks &asks = view->v3Ui()->asks;
        const std::shared_ptr<OActor> agent = placeActor(sim, "agent", 7, 900, 600);
        agent->name = "Velia";
        view->v3Select(agent, 1);
        QCOMPARE(asks.talks.size(), 1);
        QCOMPARE(kjson::serialize(asks.talks.first().subject),
                 QByteArray(R"({"thread":"agent:7","title":"Velia"})"));
        QCOMPARE(kjson::serialize(asks.talks.first().copy), QByteArray(R"({"t":"T"})"));
        QCOMPARE(asks.talks.first().lang, QString("en"));
        // An agent with id 0 can be selected but has no conversation, so the number of talks stays
        // at 1.
        view->v3Select(placeActor(sim, "agent", 0, 950, 600), 2);
        QCOMPARE(asks.talks.size(), 1);
        // A person goes to the host's callback with the id, not to the talks of the agents; the
        // two lists are checked together to show that only one of the ways was taken.
        view->v3Select(placeActor(sim, "person", 42, 1000, 600), 3);
        QCOMPARE(chats, QList<qint64>({42}));
        QCOMPARE(asks.talks.size(), 1);
        // A figure of the layer that is no task, and a robot: nothing.
        view->v3Select(placeActor(sim, "task", 9, 1050, 600), 4);
        view->v3Select(placeActor(sim, "robot", 3, 1100, 600), 5);
        QCOMPARE(asks.talks.size(), 1);

        // City off: nothing at all.
        view->v3State().worldData = parsed(R"({"city":{"enabled":false}})");
        view->v3Select(agent, 6);
        view->v3Select(placeActor(sim, "person", 43, 1000, 640), 7);
        QCOMPARE(asks.talks.size(), 1);
        QCOMPARE(chats, QList<qint64>({42}));
    }

    void personChatWithoutCallbackOpensNothing()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        // Catches URLs of this scheme, so the test can tell that without a callback the view does
        // not fall back to opening a link by itself. The person is selected nevertheless.
        KUrlRecorder recorder({QStringLiteral("velchat")});
        view->v3Select(placeActor(*view->sim(), "person", 42, 1000, 600), 1);
        kDrainEvents();
        QVERIFY(recorder.urls.isEmpty());
        QCOMPARE(view->v3State().selActor.lock()->id, 42);
    }

    void officeScreenOpensThePersonChat()
    {
        KUrlRecorder recorder({QStringLiteral("velchat")});
        // The screen makes its own view and source, so bootedView cannot be used and its waits are
        // repeated here. This covers the link from a selected person to the URL that the host
        // opens.
        auto *screen = new OfficeScreen(m_env->window.get());
        screen->resize(m_env->window->size());
        screen->show();
        auto *view = qobject_cast<AiOfficeV2View *>(screen->view());
        QVERIFY(view);
        m_view = view;
        QVERIFY(kWaitFor([&] { return view->clock()->running(); }, 60000));
        QVERIFY(kWaitFor([&] { return !view->baking(); }, 60000));
        kDrainEvents();
        view->v3Select(placeActor(*view->sim(), "person", 42, 1000, 600), 1);
        kDrainEvents();
        QCOMPARE(recorder.urls, QList<QUrl>({QUrl("velchat://office?peer=42")}));
        // The office host's source brings the bell and the back button.
        QVERIFY(view->v3Ui()->hud().bell);
        QVERIFY(view->v3Ui()->hud().back);
        // The view belongs to the screen and is deleted with it, while the window and the clock
        // still exist. If a check above fails first, m_view is still set and cleanup deletes the
        // view instead.
        m_view = nullptr;
        delete screen;
    }

    // ---- Camera

    void wheelAndDragSetTheCameraFree()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        AiOfficeV3State &state = view->v3State();
        paintFrame(*view);
        const QPointF middle(640, 500);
        const std::shared_ptr<OActor> actor = placeActor(*view->sim(), "robot", 1, 800, 600);
        view->v3Select(actor, 1);
        QVERIFY(state.follow);
        const double zoom = view->camera().zoom;
        // A wheel turn of one notch, sent straight to the surface so that it is handled before the
        // next line. The point (640, 500) is in the scene, well below the bar.
        QWheelEvent wheel(middle, view->surface()->mapToGlobal(middle), {}, {0, -120}, Qt::NoButton,
                          {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->surface(), &wheel);
        QCOMPARE(state.cam, QString("free"));
        QVERIFY(!state.follow);
        QVERIFY(view->camera().zoom != zoom);
        // Two values are kept apart: cam is what the camera does now, camPref what the user chose.
        // Moving the view by hand changes only the first. The switch on the bar therefore still
        // shows "Floor", while no floor button is lit because the camera no longer frames one.
        QCOMPARE(state.camPref, QString("floor"));
        const AiOfficeHudModel model = view->v3Ui()->hud();
        QVERIFY(model.segments.at(1).selected);
        for (const AiOfficeHudFloor &floor : model.floors)
            QVERIFY(!floor.active);

        // A drag does the same.
        view->v3Floor("1", 0);
        view->v3Select(actor, 2);
        const double x = view->camera().x;
        QTest::mousePress(view->surface(), Qt::LeftButton, {}, middle.toPoint());
        QTest::mouseMove(view->surface(), (middle + QPointF(60, 0)).toPoint());
        QTest::mouseRelease(view->surface(), Qt::LeftButton, {},
                            (middle + QPointF(60, 0)).toPoint());
        QCOMPARE(state.cam, QString("free"));
        QVERIFY(!state.follow);
        // The scene moves with the pointer: dragging 60 px to the right brings what lies further
        // left into view, so the camera's x becomes smaller.
        QVERIFY(view->camera().x < x);
        QCOMPARE(state.camPref, QString("floor"));
        // The wheel over the bar moves no camera.
        view->v3Floor("1", 0);
        const double framed = view->camera().zoom;
        // Only 3 px from the top edge, inside the bar. A wheel turn there must neither zoom nor
        // switch the camera to free.
        const QPointF bar(view->v3Ui()->barRect().center().x(), 3);
        QWheelEvent onBar(bar, view->surface()->mapToGlobal(bar), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        QApplication::sendEvent(view->surface(), &onBar);
        QCOMPARE(view->camera().zoom, framed);
        QCOMPARE(state.cam, QString("floor"));
    }

    void resizeReframesTheFloorAfterTheFrame()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        AiOfficeCamera &cam = view->camera();
        view->v3Floor("2", 0);
        const double before = cam.zoom;
        view->resize(900, 600);
        // The new size is framed once the frame is over.
        kDrainEvents();
        QCOMPARE(cam.viewSize, QSizeF(900, 600));
        // The box is in tiles, so its middle is multiplied by 16 to get world pixels. It has to
        // appear in the middle of v3Free, the area that the view leaves for the scene, and not
        // simply of the whole view.
        const AiOfficeBox box = officeFloorBox("2", *view->world());
        const QPointF centre =
            cam.toScreen(QPointF((box.left + box.right) / 2 * 16, (box.top + box.bottom) / 2 * 16));
        QVERIFY(std::abs(centre.x() - view->v3Free().center().x()) < 1e-6);
        QVERIFY(cam.zoom != before);
        QCOMPARE(view->v3State().floor, QString("2"));

        // In free mode the camera stays.
        view->v3SetCam("free");
        const double x = cam.x;
        const double zoom = cam.zoom;
        view->resize(1280, 720);
        kDrainEvents();
        QCOMPARE(cam.x, x);
        QCOMPARE(cam.zoom, zoom);
        // A change of one pixel is no resize.
        view->v3SetCam("floor");
        cam.stepFlight(1e9);
        // Shifts the camera so that a new framing would have something to undo. Half of the new
        // width, 1281 / 2 = 640.5, is where the camera's own point must appear.
        cam.x += 33;
        view->resize(1281, 720);
        kDrainEvents();
        QVERIFY(std::abs(cam.toScreen(QPointF(cam.x, cam.y)).x() - 640.5) < 1e-6);
    }

    void cameraToggle()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        AiOfficeV3State &state = view->v3State();
        AiOfficeCamera &cam = view->camera();
        const OWorld &world = *view->world();

        // Floor mode on "all" frames floor "1".
        view->v3Floor("all", 0);
        state.camPref = "free";
        view->v3SetCam("floor");
        QCOMPARE(state.floor, QString("1"));
        QCOMPARE(state.cam, QString("floor"));
        QVERIFY(cam.flying());
        QCOMPARE(cam.tweenDur, 0.45);
        cam.stepFlight(1e9);
        QVERIFY(kWaitFor(
            [] { return KPrefs::instance().getString("brisel.office.cam") == QString("floor"); }));

        // Room mode with nothing selected over a corridor: only the choice changes.
        const ORoom *hall = corridor(world);
        // Room mode looks for the room under the middle of the camera. Moving the camera by hand
        // chooses what lies there: first a corridor, then a point outside the grid, then the hub.
        cam.x = roomCentre(*hall).x();
        cam.y = roomCentre(*hall).y();
        const int ui = view->uiCounter();
        view->v3SetCam("room");
        QCOMPARE(state.camPref, QString("room"));
        QCOMPARE(state.cam, QString("floor"));
        QVERIFY(state.selRoom.isEmpty());
        QVERIFY(!cam.flying());
        // Though the camera does not move, the chosen segment changes, so the interface must be
        // told to draw again.
        QVERIFY(view->uiCounter() > ui);
        QVERIFY(kWaitFor(
            [] { return KPrefs::instance().getString("brisel.office.cam") == QString("room"); }));
        QVERIFY(!KPrefs::instance().getString("brisel.office.room"));
        // Outside the grid too.
        cam.x = -4000;
        view->v3SetCam("room");
        QVERIFY(state.selRoom.isEmpty());

        // Over a room: it is selected, stored and framed.
        const ORoom &hub = *world.roomOf("hub");
        cam.x = roomCentre(hub).x();
        cam.y = roomCentre(hub).y();
        view->v3SetCam("room");
        QCOMPARE(state.selRoom, hub.key);
        QCOMPARE(state.roomPref, hub.key);
        QCOMPARE(state.cam, QString("room"));
        QVERIFY(cam.flying());
        QVERIFY(kWaitFor(
            [&] { return KPrefs::instance().getString("brisel.office.room") == hub.key; }));

        // Free: the camera stays where it is.
        cam.stepFlight(1e9);
        // Ending the flight first gives a camera at rest. The switch to free must then keep that
        // exact position.
        const double x = cam.x;
        view->v3SetCam("free");
        QCOMPARE(state.cam, QString("free"));
        QCOMPARE(cam.x, x);
    }

    // ---- The head-up display

    void chipsOfTheLayer()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        OV3Layer &layer = *view->v3Layer();
        // Asks for a new model on every use, so a figure written into the layer shows at once,
        // without a poll or a paint. An absent chip is an empty result, different from a chip with
        // the value 0.
        auto chip = [&](const QString &id) -> std::optional<AiOfficeHudFigure> {
            for (const AiOfficeHudFigure &c : view->v3Ui()->hud().chips) {
                if (c.id == id)
                    return c;
            }
            return std::nullopt;
        };
        QVERIFY(!chip("vps"));
        QVERIFY(!chip("builds"));
        QVERIFY(chip("working"));
        QVERIFY(chip("onsite"));

        struct Case {
            const char *vps;
            const char *value;
            const char *label;
            bool warn;
        };
        // Missing slots read as "0/0". Waiting tasks change the label: three of the four are in
        // the state "queue", which gives "Queue 3". A paused freio, an exhausted quota and stale
        // data each raise the warning. The last case has values of the wrong type, which must be
        // ignored and not taken as set.
        for (const Case &c : {
                 Case{R"({"available":true,"slots":{"used":1,"total":4}})", "1/4", "VPS", false},
                 Case{R"({"available":true,"tasks":[{"state":"queue"},{"state":"queue"},)"
                      R"({"state":"run"},{"state":"queue"}]})",
                      "0/0", "Queue 3", false},
                 Case{R"({"available":true,"freio":{"paused":true}})", "0/0", "VPS", true},
                 Case{R"({"available":true,"quota":{"exhausted":true}})", "0/0", "VPS", true},
                 Case{R"({"available":true,"stale":true})", "0/0", "VPS", true},
                 Case{R"({"available":true,"freio":"paused","quota":[true]})", "0/0", "VPS", false},
             }) {
            layer.vps = parsed(c.vps);
            const std::optional<AiOfficeHudFigure> vps = chip("vps");
            QVERIFY2(vps, c.vps);
            QCOMPARE(vps->value, QString(c.value));
            QCOMPARE(vps->label, QString(c.label));
            QCOMPARE(vps->warn, c.warn);
            QCOMPARE(vps->icon, QString("dns"));
        }
        // "available": false removes the chip even though slots are given.
        layer.vps = parsed(R"({"available":false,"slots":{"used":1}})");
        QVERIFY(!chip("vps"));

        // The value is vagas_usadas over vagas_total. The warning depends on other figures,
        // maquinas_online below maquinas_total: 3 of 3 is quiet and 2 of 3 warns.
        layer.builds = parsed(R"({"available":true,"totals":{"vagas_usadas":2,"vagas_total":5,)"
                              R"("maquinas_online":3,"maquinas_total":3}})");
        QCOMPARE(chip("builds")->value, QString("2/5"));
        QCOMPARE(chip("builds")->label, QString("builds"));
        QVERIFY(!chip("builds")->warn);
        layer.builds = parsed(R"({"available":true,"totals":{"maquinas_online":2,)"
                              R"("maquinas_total":3}})");
        QVERIFY(chip("builds")->warn);

        // Working counts distinct agent uids; on site counts persons not off the clock.
        view->sim()->keepLive(parsed(R"({"working":[{"agent_uid":4},{"agent_uid":4},)"
                                     R"({"agent_uid":"5"},{"agent_uid":null},{"x":1},7]})"));
        // Agent 4 appears twice and counts once, and the text "5" counts as an id too. A null id,
        // an entry without one and the bare number 7 are left out, so the result is 2.
        QCOMPARE(chip("working")->value, QString("2"));
        QCOMPARE(chip("working")->label, QString("working"));
        // Taken as the starting value because the booted scene may have persons of its own. Of the
        // three actors placed next only the first counts: the second is off the clock and the
        // third is an agent.
        const int people = chip("onsite")->value.toInt();
        placeActor(*view->sim(), "person", 91, 10, 10);
        placeActor(*view->sim(), "person", 92, 10, 10)->data = parsed(R"({"offClock":true})");
        placeActor(*view->sim(), "agent", 93, 10, 10);
        QCOMPARE(chip("onsite")->value.toInt(), people + 1);
        view->sim()->keepLive(parsed(R"({"working":"none"})"));
        QCOMPARE(chip("working")->value, QString("0"));
    }

    void frameRateSwitchAndChip()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        paintFrame(*view);
        AiViewSurface *surface = view->surface();
        auto hasFps = [&] {
            for (const AiOfficeHudFigure &chip : view->v3Ui()->hud().chips) {
                if (chip.id == u"fps")
                    return true;
            }
            return false;
        };
        QVERIFY(!hasFps());
        surface->press(hitIndex(*surface, "FPS"));
        kDrainEvents();
        QVERIFY(hasFps());
        const AiOfficeHudFigure fps = view->v3Ui()->hud().chips.last();
        QVERIFY(fps.label.startsWith("FPS · "));
        QVERIFY(fps.label.endsWith(" ms"));
        QCOMPARE(fps.label.count('/'), 1);
        // While shown, the interface is raised twice a second.
        const int ui = view->uiCounter();
        // 63 steps of 16 ms are 1008 ms, just over a second, so two raises are due. Small steps
        // let the frame clock run as it does in use, where one long jump might be taken as a
        // single frame.
        for (int i = 0; i < 63; ++i)
            advance(16ms);
        QVERIFY2(view->uiCounter() - ui >= 2, qPrintable(QString::number(view->uiCounter() - ui)));
        // The buttons are painted again before the lookup, so the index belongs to the bar that
        // now includes the frame-rate chip.
        paintFrame(*view);
        surface->press(hitIndex(*surface, "FPS"));
        kDrainEvents();
        QVERIFY(!hasFps());
    }

    void toggleFloorsBellAndNames()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        paintFrame(*view);
        AiViewSurface *surface = view->surface();
        AiOfficeHudModel model = view->v3Ui()->hud();
        QCOMPARE(model.segments.size(), 3);
        QCOMPARE(model.segments.at(0).label, QString("Free"));
        QVERIFY(model.segments.at(1).selected);
        // The bell comes with the office host's source; no close callback, no back button.
        QVERIFY(model.bell);
        QVERIFY(!model.back);
        QCOMPARE(model.lcd, QString("12:07"));
        QVERIFY(hitIndex(*surface, "Alerts") >= 0);
        QVERIFY(hitIndex(*surface, "Camera: Room") >= 0);
        // A floor button flies to its floor and stores it.
        const int three = hitIndex(*surface, "3F");
        QVERIFY(three >= 0);
        surface->press(three);
        kDrainEvents();
        QCOMPARE(view->v3State().floor, QString("3"));
        QCOMPARE(view->camera().tweenDur, 0.5);
        QVERIFY(kWaitFor(
            [] { return KPrefs::instance().getString("brisel.office.floor") == QString("3"); }));
        // The bell asks for the push preferences.
        surface->press(hitIndex(*surface, "Alerts"));
        kDrainEvents();
        QCOMPARE(view->v3Ui()->asks.pushSheet, 1);
        // A camera segment.
        paintFrame(*view);
        surface->press(hitIndex(*surface, "Camera: Free"));
        kDrainEvents();
        QCOMPARE(view->v3State().camPref, QString("free"));

        // Below 900 px no labels; the names stay for screen readers.
        view->resize(899, 700);
        kDrainEvents();
        model = view->v3Ui()->hud();
        for (const AiOfficeHudSegment &segment : model.segments) {
            QVERIFY(segment.label.isEmpty());
            QVERIFY(!segment.name.isEmpty());
        }
        view->resize(900, 700);
        kDrainEvents();
        QCOMPARE(view->v3Ui()->hud().segments.at(2).label, QString("Room"));
    }

    void bellOnlyWithTheOfficeHostsSource()
    {
        // The view boots normally from this source; what it lacks is the way to save alert
        // settings, so the bell must be absent from the model and from the painted buttons.
        AiOfficeV2View *view = bootedView(true, m_readOnly.get());
        QVERIFY(view);
        QVERIFY(!view->v3Ui()->hud().bell);
        paintFrame(*view);
        QCOMPARE(hitIndex(*view->surface(), "Alerts"), -1);
    }

    void liveDot()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        QCOMPARE(view->v3Ui()->hud().dot, hud::kGreen);
        // Changed after the boot, so it is the next poll that fails. The manual clock makes the
        // poll due, while the answer travels over the real loopback connection and has to be
        // waited for.
        m_v3Status = 500;
        advance(5000ms);
        QVERIFY(kWaitFor([&] { return view->v3Layer()->pollFailed; }));
        QCOMPARE(view->v3Ui()->hud().dot, hud::kAmber);
        m_v3Status = 200;
        // A single good poll is enough to turn the dot green again.
        advance(5000ms);
        QVERIFY(kWaitFor([&] { return !view->v3Layer()->pollFailed; }));
        QCOMPARE(view->v3Ui()->hud().dot, hud::kGreen);
    }

    void noLayerNoLayerChips()
    {
        // The V2 view has no layer: the overlay's model shows neither chip and a green dot.
        AiOfficeV2View *view = bootedView(false);
        QVERIFY(view);
        QVERIFY(!view->v3Layer());
        QVERIFY(!view->v3Ui());
        // The V2 view has no overlay, so one is made on it by hand. The model has to cope with a
        // missing layer: "working" and the on-site figure come from the simulation and remain.
        AiOfficeV3Ui overlay(*view);
        const AiOfficeHudModel model = overlay.hud();
        QCOMPARE(model.chips.size(), 2);
        QCOMPARE(model.chips.at(0).id, QString("working"));
        QCOMPARE(model.dot, hud::kGreen);
    }

    void barIsMadeOnRaisesOnly()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        paintFrame(*view);
        const int made = view->v3Ui()->rebuilds();
        // Two more frames without a change must reuse the finished bar. The switch below then
        // causes exactly one rebuild, not one for each paint.
        paintFrame(*view);
        paintFrame(*view);
        QCOMPARE(view->v3Ui()->rebuilds(), made);
        view->v3ToggleFps();
        paintFrame(*view);
        QCOMPARE(view->v3Ui()->rebuilds(), made + 1);
        // Every button of the bar is named for screen readers.
        for (const AiHitArea &area : view->surface()->hitAreas())
            QVERIFY(!area.tooltip.isEmpty());
        // A screen reader sees the surface's buttons as accessible children, so there must be as
        // many of them as there are hit areas.
        QAccessibleInterface *surface = QAccessible::queryAccessibleInterface(view->surface());
        QVERIFY(surface);
        QCOMPARE(surface->childCount(), int(view->surface()->hitAreas().size()));
    }

    // With every chip on (the frame-rate chip last), a desktop window shows them all whole: the
    // camera switch and the other controls move to a second row rather than cover the last chips.
    void everyChipStandsClearOfTheControls_data()
    {
        QTest::addColumn<QSize>("size");
        // The office's room in windows of 1280 to 1920 px beside the menu, and full screen.
        QTest::newRow("1280 window") << QSize(1000, 720);
        QTest::newRow("1440 window") << QSize(1160, 820);
        QTest::newRow("1600 window") << QSize(1320, 920);
        QTest::newRow("1920 window") << QSize(1640, 1000);
        QTest::newRow("1920 full") << QSize(1920, 1080);
    }
    void everyChipStandsClearOfTheControls()
    {
        QFETCH(QSize, size);
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        view->v3ToggleFps();
        // Figures of a working day: two-digit slot counts and a queue.
        view->v3Layer()->vps =
            parsed(R"({"available":true,"slots":{"used":12,"total":16},"tasks":[)"
                   R"({"state":"queue"},{"state":"queue"},{"state":"queue"}]})");
        view->v3Layer()->builds =
            parsed(R"({"available":true,"totals":{"vagas_usadas":13,"vagas_total":16,)"
                   R"("maquinas_online":3,"maquinas_total":3}})");
        view->resize(size);
        kDrainEvents();
        paintFrame(*view);
        const AiOfficeV3Ui &overlay = *view->v3Ui();
        QCOMPARE(overlay.hud().chips.last().id, QStringLiteral("fps"));
        // No overflow means that nothing is hidden by scrolling. Together with the bar enclosing
        // the chips, this proves them whole; the checks below then prove that no control lies over
        // them.
        QCOMPARE(overlay.chipOverflow(), 0.0);
        const QRectF chips = overlay.chipsRect();
        QVERIFY(overlay.barRect().contains(chips));
        QCOMPARE(overlay.hud().segments.size(), 3);
        for (const AiOfficeHudSegment &segment : overlay.hud().segments) {
            // The tooltip of a camera button is the tip and the mode's name joined, for example
            // "Camera: Room". It is built from the model, so the lookup does not depend on the
            // texts in the answer.
            const int at = hitIndex(*view->surface(),
                                    overlay.hud().camTip + QStringLiteral(": ") + segment.name);
            QVERIFY2(at >= 0, qPrintable(segment.mode));
            QVERIFY2(!view->surface()->hitAreas().at(at).rect.intersects(chips),
                     qPrintable(segment.mode));
        }
        const int fps = hitIndex(*view->surface(), QStringLiteral("FPS"));
        QVERIFY(fps >= 0);
        QVERIFY(!view->surface()->hitAreas().at(fps).rect.intersects(chips));
    }

    void chipsScrollWhenTooLong()
    {
        AiOfficeV2View *view = quietView();
        QVERIFY(view);
        view->v3ToggleFps();
        view->v3Layer()->vps = parsed(R"({"available":true})");
        view->v3Layer()->builds = parsed(R"({"available":true})");
        // Narrow enough that the chips overflow even the whole row the controls leave them.
        view->resize(300, 700);
        kDrainEvents();
        paintFrame(*view);
        AiOfficeV3Ui &overlay = *view->v3Ui();
        QVERIFY(overlay.chipOverflow() > 0);
        const double zoom = view->camera().zoom;
        const QPointF over = overlay.chipsRect().center();
        QWheelEvent wheel(over, view->surface()->mapToGlobal(over), {}, {0, -120}, Qt::NoButton, {},
                          Qt::NoScrollPhase, false);
        // Over chips that overflow, the wheel belongs to them: they scroll and the zoom stays.
        QApplication::sendEvent(view->surface(), &wheel);
        QVERIFY(overlay.chipScroll() > 0);
        QCOMPARE(view->camera().zoom, zoom);
        // An excessive distance is cut to the ends, the overflow on one side and 0 on the other.
        // The result says whether the chips moved, which is why it is false at the end, where the
        // wide view leaves nothing to scroll.
        QVERIFY(overlay.scrollChips(1e6));
        QCOMPARE(overlay.chipScroll(), overlay.chipOverflow());
        QVERIFY(overlay.scrollChips(-1e6));
        QCOMPARE(overlay.chipScroll(), 0.0);
        // A drag on the chips scrolls them and leaves the camera.
        const double x = view->camera().x;
        const QPoint from = over.toPoint();
        QTest::mousePress(view->surface(), Qt::LeftButton, {}, from);
        QTest::mouseMove(view->surface(), from - QPoint(40, 0));
        QTest::mouseRelease(view->surface(), Qt::LeftButton, {}, from - QPoint(40, 0));
        QVERIFY(overlay.chipScroll() > 0);
        QCOMPARE(view->camera().x, x);
        // A wide view needs no scrolling.
        view->resize(1280, 720);
        kDrainEvents();
        paintFrame(*view);
        QCOMPARE(overlay.chipOverflow(), 0.0);
        QVERIFY(!overlay.scrollChips(10));
    }

    // ---- Loading

    void loadingWhileBooting()
    {
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        AiOfficeV2View *view = m_view;
        // No events have been processed since the view was made, so no answer can have arrived.
        // The progress is 0 and the title is the built-in one.
        QVERIFY(view->v3Ui()->showsLoading());
        AiOfficeLoadModel model = view->v3Ui()->loading(QTime(9, 0, 0));
        QCOMPARE(model.progress, 0.0);
        QCOMPARE(model.title, QString("Office"));
        QVERIFY(!model.failed);
        // The finished steps are set by hand, since their real progress depends on timing. Three
        // of the five make 0.6. The boot then goes on by itself until the view is ready.
        view->v3State().steps = {"access", "world", "art"};
        QCOMPARE(view->v3Ui()->loading(QTime(9, 0, 0)).progress, 0.6);
        QVERIFY(kWaitFor([&] { return view->ready(); }, 60000));
        QVERIFY(!view->v3Ui()->showsLoading());
    }

    void refusedBootHasNoRetry()
    {
        // Must be set before the view is made, because the boot asks for access first. The title
        // then comes from the refusal's own text, and the bar is full as for any boot error.
        m_allowed = false;
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        AiOfficeV2View *view = m_view;
        view->resize(800, 600);
        view->show();
        QVERIFY(kWaitFor([&] { return !view->bootError().isEmpty(); }));
        const AiOfficeLoadModel model = view->v3Ui()->loading(QTime(9, 0, 0));
        QCOMPARE(model.title, QString("No way"));
        QCOMPARE(model.progress, 1.0);
        QVERIFY(!model.retry);
        paintFrame(*view);
        QCOMPARE(hitIndex(*view->surface(), "Retry"), -1);
    }

    void failedBootRetriesAtOnce()
    {
        // Access is granted and only the layout fails. The word on the button therefore comes from
        // the access answer, which arrived before the failure.
        m_layoutStatus = 500;
        AiOfficeViewInput input;
        input.source = m_source.get();
        input.lang = QStringLiteral("en");
        input.v3 = true;
        m_view = new AiOfficeV2View(input, m_env->window.get());
        AiOfficeV2View *view = m_view;
        view->resize(800, 600);
        view->show();
        QVERIFY(kWaitFor([&] { return !view->bootError().isEmpty(); }));
        const AiOfficeLoadModel model = view->v3Ui()->loading(QTime(9, 0, 0));
        QVERIFY(model.retry);
        QCOMPARE(model.retryText, QString("Retry"));
        paintFrame(*view);
        const int retry = hitIndex(*view->surface(), "Retry");
        QVERIFY(retry >= 0);
        // All calls share one path, so the requests are counted by their query value. A new
        // "access" request shows that the retry starts the boot from its beginning and does not
        // just repeat the layout.
        const auto accessCalls = [&] {
            int n = 0;
            for (const KLocalHttpRequest &request : m_env->server->requestsTo(kOffice))
                n += request.queryValue("call") == u"access" ? 1 : 0;
            return n;
        };
        const int before = accessCalls();
        // The answer is repaired before the button is pressed, because the retry sends its
        // requests straight away.
        m_layoutStatus = 200;
        view->surface()->press(retry);
        kDrainEvents();
        // At once: no clock advanced.
        QVERIFY(view->bootError().isEmpty());
        QVERIFY(kWaitFor([&] { return accessCalls() > before; }));
        QVERIFY(kWaitFor([&] { return view->ready(); }, 60000));
    }
};

// Supplies main with an application object and runs the private slots as tests. The class is
// declared in this source file and not in a header, so the code that moc generates for it has to
// be included after it.
QTEST_MAIN(TstOfficeV3Screen)
#include "tst_office_v3_screen.moc"
