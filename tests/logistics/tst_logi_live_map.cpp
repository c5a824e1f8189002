/*
 * Runs the live map screen against a loopback server and a hand-moved clock, and judges it by the
 * requests that arrive and by widgets looked up by object name. start() builds the environment,
 * resets the scripted answers and installs the handler; open() then pushes the screen and waits
 * for the map and the traffic to settle. The handler reads the answer fields at the moment of each
 * request, so a test sets them after start(), which overwrites them, and may change them again
 * between clicks. Two tests need no screen: they call the age text and the JSON readers directly.
 */
#include "local_day.h"
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/map/mercator.h"
#include "screens/logistics/logi_live_map_screen.h"
#include "ui/kit/date_picker.h"
#include "ui/kit/kit_label.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QLabel>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// One path serves the page, the positions and the routes; only the action parameter tells them
// apart, so requestsTo(kPath) returns a mix of all three.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/logi_live_map_page.php");

// With position false, lat and lng are left out altogether instead of being sent as zeros, which
// would be a valid place. The texts are pasted in without JSON escaping, so they must hold no
// quotes or backslashes.
QByteArray driver(int uid, const char *name, const char *recordedAt, double lat = 0, double lng = 0,
                  bool position = true, const char *source = "gps")
{
    QByteArray out = "{\"uid\":" + QByteArray::number(uid) + ",\"name\":\"" + name +
                     "\",\"source\":\"" + source + "\",\"recorded_at\":\"" + recordedAt + "\"";
    if (position)
        out += ",\"lat\":" + QByteArray::number(lat, 'f', 6) +
               ",\"lng\":" + QByteArray::number(lng, 'f', 6);
    return out + "}";
}

// Ages are reckoned from the server stamp, so a recorded_at has meaning only beside it: with the
// default noon, 11:59:30 is 30 seconds old and 09:00:00 is three hours old.
QByteArray positionsOf(const QList<QByteArray> &drivers, const char *server = "2025-03-07 12:00:00")
{
    QByteArray list;
    for (const QByteArray &d : drivers)
        list += (list.isEmpty() ? "" : ",") + d;
    return "{\"drivers\":[" + list + "],\"server\":\"" + server + "\"}";
}

// A bare member without outer braces, to be pasted into a page object. A text that is not listed
// shows as its key, which the date button's check relies on.
const QByteArray kTexts = "\"t\":{\"logi_live_map_page_title\":\"Mapa GPS\","
                          "\"logi_live_map_no_drivers\":\"Nenhum motorista\","
                          "\"logi_live_map_show_route\":\"Mostrar rota\","
                          "\"logi_live_map_hide_route\":\"Ocultar rota\","
                          "\"logi_live_map_route_points\":\"pontos\","
                          "\"logi_live_map_just_now\":\"agora\","
                          "\"logi_live_map_updated_ago\":\"há %s\"}";

// Gives null when no descendant has both the name and the type. The default type is enough where
// only visibility or geometry is read.
template <class T = QWidget>
T *findIn(QWidget *root, const QString &name)
{
    return root->findChild<T *>(name);
}

} // namespace

/// The drivers' live map against a loopback server: what it asks, the cards, pins and camera,
/// routes, polling, the day's change and the texts.
class TstLogiLiveMap : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Stands still until a test advances it, so polling can be checked to the millisecond without
    // real waiting.
    std::unique_ptr<KManualClock> m_clock;
    QByteArray m_page;
    QByteArray m_positions;
    QByteArray m_route;
    // Applies to route answers only; the page and the positions are answered with 200 whatever it
    // holds.
    int m_routeStatus = 200;
    /// Positions answers held back (the test answers them).
    bool m_holdPositions = false;
    // Kept in order of arrival, so index 0 is the oldest unanswered request. Sharing ownership
    // keeps an exchange answerable after the handler has returned.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;

    // Call this first in a test that opens the screen: anything put in the answer fields earlier
    // is lost here. The size decides whether the screen lays itself out wide or narrow.
    void start(QSize size = QSize(1440, 900))
    {
        m_env = std::make_unique<KScreenTestEnv>(size,
                                                 QStringList{QStringLiteral("tiles.brisel.test")});
        m_clock = std::make_unique<KManualClock>();
        m_page = "{" + kTexts + ",\"today\":\"2025-03-07\",\"poll_seconds\":15}";
        m_positions = positionsOf({});
        m_route = "{\"points\":[]}";
        m_routeStatus = 200;
        m_holdPositions = false;
        m_held.clear();
        // Captures this and not copies of the answers, so a body assigned after start() is the one
        // sent.
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            const QString action = exchange->request().queryValue(QStringLiteral("action"));
            // Has to come before the ordinary positions branch, which would answer at once. Page
            // and route requests go on being answered while positions are held.
            if (action == u"positions" && m_holdPositions) {
                m_held.append(exchange);
                return;
            }
            if (action == u"positions")
                exchange->respondJson(200, m_positions);
            else if (action == u"route")
                exchange->respondJson(m_routeStatus, m_route);
            else
                exchange->respondJson(200, m_page);
        });
        // Tiles: one small picture for all.
        m_env->server->setFallback([](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respond(200, {{"Content-Type", "image/png"}}, kPng(Qt::gray, {256, 256}));
        });
    }

    // Returns with the first page and positions already shown, unless positions are held. Tests
    // that look at the screen before its answers, or close it during the load, push it themselves.
    LogiLiveMapScreen *open()
    {
        auto *screen = new LogiLiveMapScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // The map pointer is tested before it is used, so the wait also covers the time when the
        // screen has no map yet.
        kWaitFor([screen] { return screen->map() && screen->map()->isReady(); });
        // Held exchanges stay open until the test answers them, so their number is passed as the
        // amount of traffic allowed to remain. The result is dropped here; the test's own checks
        // decide.
        [[maybe_unused]] const bool settled = kSettleHolding(int(m_held.size()));
        kDrainEvents();
        return screen;
    }

    // The page request has no action and so is never counted. The result keeps the order of the
    // server's record, which makes last() the newest request of that kind.
    [[nodiscard]] QList<KLocalHttpRequest> asked(const char *action) const
    {
        QList<KLocalHttpRequest> out;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPath))
            if (r.queryValue(QStringLiteral("action")) == QLatin1String(action))
                out.append(r);
        return out;
    }

    // Reads the order from the positions on screen, because findChildren() follows the object tree
    // and says nothing about the layout.
    [[nodiscard]] QStringList cardOrder() const
    {
        QList<QWidget *> cards;
        for (QWidget *w : m_env->window->findChildren<QWidget *>())
            if (w->objectName().startsWith(u"glm_driver_") && w->isVisible())
                cards.append(w);
        // Global coordinates let cards be compared even if they have different parents; y() alone
        // is relative to the parent.
        std::sort(cards.begin(), cards.end(), [](QWidget *a, QWidget *b) {
            return a->mapToGlobal(QPoint()).y() < b->mapToGlobal(QPoint()).y();
        });
        QStringList out;
        for (QWidget *w : cards)
            out << w->objectName();
        return out;
    }

private Q_SLOTS:
    // Qt Test runs this after each test function, failed ones included. Held exchanges are let go
    // before the environment that owns the server.
    void cleanup()
    {
        m_held.clear();
        m_clock.reset();
        m_env.reset();
    }

    void opensWithThePageThenTheDaysPositions()
    {
        start();
        // Pushed by hand and not through open(), which would wait until the server's texts had
        // replaced the title to be read here.
        auto *screen = new LogiLiveMapScreen;
        auto *bar = screen->findChild<QLabel *>(QStringLiteral("glm-app-bar-title"));
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Before the page: the program's own title.
        Q_UNUSED(bar);
        QVERIFY(m_env->window->findChildren<QLabel *>().size() > 0);
        // The title is searched for before the first wait, so it must come from the screen itself
        // and not from the page's "Mapa GPS".
        bool titled = false;
        for (QLabel *l : screen->findChildren<QLabel *>())
            titled |= l->text() == u"GPS route map";
        QVERIFY(titled);
        QVERIFY(kWaitFor([screen] { return screen->map() && screen->map()->isReady(); }));
        QVERIFY(kSettle());
        const QList<KLocalHttpRequest> all = m_env->server->requestsTo(kPath);
        // Guards the two indexed reads that follow.
        QVERIFY(all.size() >= 2);
        // An empty own query marks the page request. It has to come first because the day in the
        // second request is taken from the page's "today", not from the machine's date.
        QCOMPARE(KScreenTestEnv::ownQuery(all[0]), QString());
        QCOMPARE(KScreenTestEnv::ownQuery(all[1]),
                 QStringLiteral("action=positions&date=2025-03-07"));
        // Looked for in the raw query because ownQuery() leaves it out: the comparison just above
        // matched without it.
        QVERIFY(all[1].rawQuery.contains("ui_lang="));
        // The page sends no text for this label, so the key stands in front of the date.
        QCOMPARE(findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_date"))->text(),
                 QStringLiteral("logi_live_map_date  2025-03-07"));
        // Empty list: the no-drivers text, a count of 0, the camera where it was.
        QCOMPARE(findIn<QLabel>(m_env->window.get(), QStringLiteral("glm_count"))->text(),
                 QStringLiteral("0"));
        QCOMPARE(findIn<QLabel>(m_env->window.get(), QStringLiteral("glm_no_drivers"))->text(),
                 QStringLiteral("Nenhum motorista"));
        // With no driver to centre on, the camera keeps its starting place and zoom.
        QCOMPARE(screen->map()->zoom(), 11.0);
        QCOMPARE(screen->map()->centre().lat, 34.7692);
        QVERIFY(!findIn(m_env->window.get(), QStringLiteral("glm_clear_routes"))->isVisible());
        // The base map of this build is the demo server's drawn town, and says so.
        QCOMPARE(screen->map()->core().attribution(),
                 QStringLiteral("Sample map drawn by the demo server"));
    }

    void cardsAreNewestFirstAndOneDriverIsCentredAtThirteen()
    {
        start();
        // Sent in the order 1, 2, 3 with stamps 09:00, 11:59:30 and 10:30, so sorting by newest
        // gives 2, 3, 1. Only driver 2 has a position.
        m_positions = positionsOf({driver(1, "Ana", "2025-03-07 09:00:00", 0, 0, false),
                                   driver(2, "Bruno", "2025-03-07 11:59:30", 34.80, 137.40),
                                   driver(3, "", "2025-03-07 10:30:00", 0, 0, false)});
        LogiLiveMapScreen *screen = open();
        QCOMPARE(cardOrder(), (QStringList{"glm_driver_2", "glm_driver_3", "glm_driver_1"}));
        // The count covers drivers without a position too: three cards here, but one pin.
        QCOMPARE(findIn<QLabel>(m_env->window.get(), QStringLiteral("glm_count"))->text(),
                 QStringLiteral("3"));
        // A single position has no extent to fit, so the camera uses a fixed zoom with that driver
        // in the middle.
        QCOMPARE(screen->map()->zoom(), 13.0);
        QVERIFY(std::abs(screen->map()->centre().lat - 34.80) < 1e-6);
        // One pin: only the driver with a position; the nameless one would read "?".
        QCOMPARE(screen->map()->markers().size(), 1);
        QCOMPARE(screen->map()->markers().first()->objectName(), QStringLiteral("glm_pin_2"));
        // Relative times against the server's time.
        QCOMPARE(findIn<QLabel>(m_env->window.get(), QStringLiteral("glm_ago_2"))->text(),
                 QStringLiteral("agora"));
        // 09:00 against the server's 12:00 is three hours, put in place of %s in the page's text.
        QCOMPARE(findIn<QLabel>(m_env->window.get(), QStringLiteral("glm_ago_1"))->text(),
                 QStringLiteral("há 3 h"));
        // Several drivers: fitted with 48 px insets.
        m_positions = positionsOf({driver(2, "Bruno", "2025-03-07 11:59:30", 34.80, 137.40),
                                   driver(4, "Caio", "2025-03-07 11:00:00", 34.70, 137.30)});
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_refresh"))->click();
        QVERIFY(kSettle());
        kDrainEvents();
        // The centre button is pressed explicitly, so the check does not depend on whether a
        // refresh moves the camera.
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_center"))->click();
        // The expected zoom is worked out by a second core of the same size. Its starting zoom of
        // 1 does not matter, since fitBounds() replaces it.
        KMapCore expected(screen->map()->centre(), 1);
        // Must precede fitBounds(), because the zoom that fits depends on the size of the view.
        expected.setViewport(screen->map()->size());
        expected.fitBounds({{34.70, 137.30}, {34.80, 137.40}}, 48);
        QVERIFY(std::abs(screen->map()->zoom() - expected.zoom()) < 1e-9);
    }

    void relativeTimes_data()
    {
        QTest::addColumn<QString>("recorded");
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("expected");
        // A stamp that cannot be read as a time is shown as it came.
        QTest::newRow("unreadable") << "ontem"
                                    << "2025-03-07 12:00:00"
                                    << "ontem";
        // Five minutes ahead of the server would be a negative age; it reads as just now.
        QTest::newRow("later than the server") << "2025-03-07 12:05:00"
                                               << "2025-03-07 12:00:00"
                                               << "logi_live_map_just_now";
        // 59 seconds is the last whole second before a full minute.
        QTest::newRow("59 s") << "2025-03-07 11:59:01"
                              << "2025-03-07 12:00:00"
                              << "logi_live_map_just_now";
        // The T between date and time is accepted like a space. From 11:15 to 12:00 is 45 minutes,
        // but the bare key has no %s to show it, so the test checks the figure separately.
        QTest::newRow("minutes, T form") << "2025-03-07T11:15:00"
                                         << "2025-03-07 12:00:00"
                                         << "logi_live_map_updated_ago";
        QTest::newRow("days") << "2025-03-04 12:00:00"
                              << "2025-03-07 12:00:00"
                              << "logi_live_map_updated_ago";
    }
    void relativeTimes()
    {
        QFETCH(QString, recorded);
        QFETCH(QString, server);
        QFETCH(QString, expected);
        // Without `t` the keys themselves show.
        QCOMPARE(LogiLiveMapScreen::ago(recorded, server, {}, QDateTime::currentDateTime()),
                 expected);
        // Here the placeholder opens the text, while the page's own text ends with it, so both
        // places for the figure are covered.
        kjson::Labels texts;
        texts.entries.insert(QStringLiteral("logi_live_map_updated_ago"),
                             QStringLiteral("%s atrás"));
        // Picks its row by the recorded stamp, so it must be changed together with that row. The
        // last argument is a null QDateTime, which means the 45 minutes can only come from the
        // server's stamp.
        if (recorded == u"2025-03-07T11:15:00")
            QCOMPARE(LogiLiveMapScreen::ago(recorded, server, texts, {}),
                     QStringLiteral("45 min atrás"));
        // 4 March to 7 March at the same hour is exactly three days, given in days and not as 72
        // hours.
        if (recorded == u"2025-03-04 12:00:00")
            QCOMPARE(LogiLiveMapScreen::ago(recorded, server, texts, {}),
                     QStringLiteral("3 d atrás"));
    }

    void aPageWithoutTextsShowsTheKeys()
    {
        start();
        // Replaces the default page, leaving out the texts and the polling period; only the day
        // remains.
        m_page = "{\"today\":\"2025-03-07\"}";
        open();
        QCOMPARE(findIn<QLabel>(m_env->window.get(), QStringLiteral("glm_no_drivers"))->text(),
                 QStringLiteral("logi_live_map_no_drivers"));
        QCOMPARE(findIn<QCheckBox>(m_env->window.get(), QStringLiteral("glm_auto"))->text(),
                 QStringLiteral("logi_live_map_auto_refresh"));
    }

    void positionsAndPeriods_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<int>("seconds");
        // The fraction is cut off, not rounded: 7.9 gives 7.
        QTest::newRow("7.9") << QByteArray("7.9") << 7;
        // An empty value stands for an absent member: the test then parses a bare object.
        QTest::newRow("missing") << QByteArray() << 15;
        QTest::newRow("0") << QByteArray("0") << 15;
        QTest::newRow("negative") << QByteArray("-3") << 15;
        // A number in quotes is not taken as a number, so the default of 15 applies even though
        // the text reads 30.
        QTest::newRow("text") << QByteArray("\"30\"") << 15;
        QTest::newRow("60") << QByteArray("60") << 60;
    }
    void positionsAndPeriods()
    {
        QFETCH(QByteArray, value);
        QFETCH(int, seconds);
        const QByteArray json = value.isEmpty() ? "{}" : "{\"poll_seconds\":" + value + "}";
        QCOMPARE(
            area::logistics::LogiLiveMapPage::fromJson(kjson::parse(json)->as_object()).pollSeconds,
            seconds);

        // The longitude stays valid throughout, so the latitude alone decides each result: 91 lies
        // beyond the pole, "34.7" is a text, and 34.7 is accepted.
        kjson::Object d;
        d["lat"] = 91.0;
        d["lng"] = 137.0;
        QVERIFY(!area::logistics::logiPointOf(d));
        d["lat"] = "34.7";
        QVERIFY(!area::logistics::logiPointOf(d));
        d["lat"] = 34.7;
        QVERIFY(area::logistics::logiPointOf(d));
    }

    void pollsEveryPeriodWhileOnShowAndAutoRefreshIsOn()
    {
        start();
        m_page = "{" + kTexts + ",\"today\":\"2025-03-07\",\"poll_seconds\":7.9}";
        open();
        QCOMPARE(asked("positions").size(), 1);
        // The period of 7.9 was cut to 7 seconds, so at 6999 ms nothing may be due; the next
        // millisecond brings the tick.
        m_clock->advance(6999ms);
        QVERIFY(kSettle());
        QCOMPARE(asked("positions").size(), 1);
        m_clock->advance(1ms);
        QVERIFY(kSettle());
        QCOMPARE(asked("positions").size(), 2);

        // Off: no ticks; on again: the next one a period later.
        findIn<QCheckBox>(m_env->window.get(), QStringLiteral("glm_auto"))->setChecked(false);
        // Thirty seconds would hold four ticks of seven seconds, so an unchanged count shows that
        // polling has stopped.
        m_clock->advance(30s);
        QVERIFY(kSettle());
        QCOMPARE(asked("positions").size(), 2);
        // Switching on asks for nothing at once and counts a whole new period from this moment,
        // whatever time passed while it was off.
        findIn<QCheckBox>(m_env->window.get(), QStringLiteral("glm_auto"))->setChecked(true);
        m_clock->advance(6999ms);
        QVERIFY(kSettle());
        QCOMPARE(asked("positions").size(), 2);
        m_clock->advance(1ms);
        QVERIFY(kSettle());
        QCOMPARE(asked("positions").size(), 3);

        // Covered by another page: none.
        kDetach(m_env->navigator->push(new QWidget), QStringLiteral("cover"));
        // Lets the cover take effect before the clock moves; the 60 seconds that follow would
        // otherwise hold eight ticks.
        kDrainEvents();
        m_clock->advance(60s);
        QVERIFY(kSettle());
        QCOMPARE(asked("positions").size(), 3);
    }

    void aRouteOfOnePointCountsButDrawsNothingAndPressingAgainRemovesIt()
    {
        start();
        m_positions = positionsOf({driver(5, "Ana", "2025-03-07 11:00:00", 34.77, 137.39),
                                   driver(6, "Bia", "2025-03-07 10:00:00", 34.75, 137.35)});
        LogiLiveMapScreen *screen = open();
        // Camera before any route, kept to show that a route too short to draw leaves it alone.
        const double zoom = screen->map()->zoom();
        const KLatLng centre = screen->map()->centre();
        // The second point has a text for its latitude and is skipped, which leaves one valid
        // point of two.
        m_route = "{\"points\":[{\"lat\":34.7,\"lng\":137.3},{\"lat\":\"x\",\"lng\":1}]}";
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_6"))->click();
        QVERIFY(kSettle());
        kDrainEvents();
        const KLocalHttpRequest request = asked("route").last();
        QCOMPARE(KScreenTestEnv::ownQuery(request),
                 QStringLiteral("action=route&uid=6&date=2025-03-07"));
        QCOMPARE(findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_6"))->text(),
                 QStringLiteral("Ocultar rota · 1 pontos"));
        QVERIFY(screen->map()->core().polylines().isEmpty());
        QCOMPARE(screen->map()->zoom(), zoom);
        QCOMPARE(screen->map()->centre(), centre);
        // The clear button follows the routes that are open, not the lines drawn, so it shows
        // although there is no polyline.
        QVERIFY(findIn(m_env->window.get(), QStringLiteral("glm_clear_routes"))->isVisible());
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_6"))->click();
        QVERIFY(kSettle());
        kDrainEvents();
        // The second press only takes the route away; the count of requests stays at one.
        QCOMPARE(asked("route").size(), 1);
        QCOMPARE(findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_6"))->text(),
                 QStringLiteral("Mostrar rota"));
        QVERIFY(!findIn(m_env->window.get(), QStringLiteral("glm_clear_routes"))->isVisible());

        // Two points: a line in the driver's colour, and the camera fits it.
        m_route = "{\"points\":[{\"lat\":34.70,\"lng\":137.30},{\"lat\":34.72,\"lng\":137.33}]}";
        // Asks again instead of reusing the first answer: the line can only come from the two
        // points set just now.
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_6"))->click();
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(screen->map()->core().polylines().size(), 1);
        QCOMPARE(screen->map()->core().polylines().first().colour.rgb(), QColor(0x7C3AED).rgb());
        // The route spans 0.03 degrees of longitude against 0.04 between the two drivers, so
        // fitting it brings the camera closer.
        QVERIFY(screen->map()->zoom() > zoom);

        // A failure with the server's words.
        m_routeStatus = 500;
        m_route = "{\"message\":\"sem rota\"}";
        // Uses the other driver, because route 6 is open and a press there would close it without
        // a request.
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_5"))->click();
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(m_env->snack(), QStringLiteral("sem rota"));
        QCOMPARE(findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_5"))->text(),
                 QStringLiteral("Mostrar rota"));
    }

    void aNewDaySupersedesTheHeldPositionsAndClearsTheRoutes()
    {
        start();
        m_positions = positionsOf({driver(5, "Ana", "2025-03-07 11:00:00", 34.77, 137.39),
                                   driver(6, "Bia", "2025-03-07 10:00:00", 34.75, 137.35)});
        LogiLiveMapScreen *screen = open();
        m_route = "{\"points\":[{\"lat\":34.70,\"lng\":137.30},{\"lat\":34.72,\"lng\":137.33}]}";
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_route_5"))->click();
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(screen->map()->core().polylines().size(), 1);

        // A refresh whose answer is held, then a new day picked.
        m_holdPositions = true;
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_refresh"))->click();
        // One request is meant to stay open: the refresh that was just held.
        QVERIFY(kSettleHolding(1));
        QCOMPARE(m_held.size(), 1);
        // Read before the picker opens, so the check of its upper bound knows the day on which the
        // test reached this step.
        const QDate since = QDate::currentDate();
        findIn<QToolButton>(m_env->window.get(), QStringLiteral("glm_date"))->click();
        KDatePicker *picker = nullptr;
        QVERIFY(kWaitFor([&] { return (picker = m_env->window->findChild<KDatePicker *>()); }));
        QCOMPARE(picker->options().minimum, QDate(2024, 1, 1));
        // A day ahead of now.
        const QDate latest = picker->options().maximum;
        // Adds 24 hours to the moment and then takes the date: 15:00 on 7 March gives 8 March.
        QCOMPARE(latest, kOfToday(since, latest, [](const QDate &day) {
                     return QDateTime(day, QTime::currentTime()).addSecs(24 * 3600).date();
                 }));
        picker->findChild<QCalendarWidget *>()->setSelectedDate(QDate(2025, 3, 5));
        picker->accept();
        // The refresh is still open as index 0, and the request for the picked day arrives as
        // index 1.
        QVERIFY(kWaitFor([&] { return m_held.size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(m_held[1]->request()),
                 QStringLiteral("action=positions&date=2025-03-05"));
        // Neither answer has been sent yet, so the day's change itself clears the routes, not the
        // arrival of new positions.
        QVERIFY(screen->map()->core().polylines().isEmpty());
        QVERIFY(!findIn(m_env->window.get(), QStringLiteral("glm_clear_routes"))->isVisible());

        // The former day's answer comes last and is dropped; the new one shows and refits.
        m_held[1]->respondJson(
            200, positionsOf({driver(7, "Caio", "2025-03-05 17:00:00", 34.60, 137.20)}));
        // The new day's card must be on screen before the older answer is sent, otherwise the
        // older one would not truly come last.
        QVERIFY(kWaitFor([&] {
            return findIn(m_env->window.get(), QStringLiteral("glm_driver_7")) != nullptr;
        }));
        // Carries drivers 5 and 6, whose cards would show up in the order below if this answer
        // were taken.
        m_held[0]->respondJson(200, m_positions);
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(cardOrder(), QStringList{"glm_driver_7"});
        QCOMPARE(screen->map()->zoom(), 13.0);
        QVERIFY(std::abs(screen->map()->centre().lat - 34.60) < 1e-6);
        QCOMPARE(screen->date(), QStringLiteral("2025-03-05"));
    }

    void narrowWindowsStackTheMapAboveThePanel()
    {
        start(QSize(420, 860));
        m_positions = positionsOf({driver(5, "Ana", "2025-03-07 11:00:00", 34.77, 137.39)});
        LogiLiveMapScreen *screen = open();
        QWidget *card = findIn(m_env->window.get(), QStringLiteral("glm-map-card"));
        QWidget *panel = findIn(m_env->window.get(), QStringLiteral("glm-panel"));
        QVERIFY(card && panel);
        // Both places are mapped to the screen, since the card and the panel need not share a
        // parent.
        QVERIFY(card->mapTo(screen, QPoint()).y() < panel->mapTo(screen, QPoint()).y());
        QWidget *body = card->parentWidget();
        // Climbs to the named ancestor whose height the map's share is taken from, and ends with
        // null if there is none.
        while (body && body->objectName() != u"glm-content")
            body = body->parentWidget();
        QVERIFY(body);
        // The map takes 55 percent of the height with the fraction cut off: 801 px would give 440.
        QCOMPARE(card->height(), int(body->height() * 0.55));
    }

    void closingWhilePositionsLoadIsSafe()
    {
        start();
        m_holdPositions = true;
        auto *screen = new LogiLiveMapScreen;
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // Waits until the request has reached the server, so that the screen is closed with a load
        // really under way.
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        m_env->navigator->pop();
        kDrainEvents();
        // The answer goes out after the screen was popped; the test passes if handling it neither
        // crashes nor leaves traffic open.
        m_held[0]->respondJson(200, positionsOf({}));
        QVERIFY(kSettle());
    }
};

// The Q_OBJECT class is defined in this source file, so moc's output has to be included after it.
QTEST_MAIN(TstLogiLiveMap)
#include "tst_logi_live_map.moc"
