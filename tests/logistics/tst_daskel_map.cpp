/*
 * Drives DaskelMapScreen through a navigator, a local HTTP server and a clock moved by hand, and
 * checks what it requests and what it shows. A test calls start() to build the environment, then
 * open() to push a screen, and reads the outcome through small helpers such as asked() and
 * markers(). The request handler reads m_answer, m_status and m_hold when a request arrives, so a
 * test changes them between requests to steer the next answer. With m_hold set, requests wait in
 * m_held until the test answers them, in whatever order it needs.
 */
#include "manual_clock.h"
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/logistics/daskel_map_preview.h"
#include "screens/logistics/daskel_map_screen.h"
#include "screens/logistics/logistics_palette.h"
#include "ui/map/map_view.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace std::chrono_literals;

namespace {

// Used both to register the handler and to count requests, so traffic to other paths, such as
// tiles, does not enter asked().
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/daskel_map.php");

// Returns an object of the caller's own, so a test can edit its copy and the next call still gives
// the unedited map.
kjson::Object fixture()
{
    return kFixtureJson(QStringLiteral("logistics/daskel_map.json")).as_object();
}

QByteArray bytesOf(const kjson::Object &object)
{
    return kjson::serialize(kjson::Value(object));
}

// The search goes through all descendants and needs both the name and the type to match. It gives
// null otherwise, and most callers dereference the result directly, so renaming an object in the
// screen crashes a test here instead of failing a check. With the default type, a widget of
// whatever class is found.
template <class T = QWidget>
T *part(QWidget *screen, const char *name)
{
    return screen->findChild<T *>(QString::fromLatin1(name));
}

} // namespace

/// The operation map against a loopback server: its scope, what it asks, which answers it
/// takes, the markers and camera, the refresh clock and the application's activity, the
/// numbering of its loads, the filters and the selection, and its texts.
class TstDaskelMap : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Declared after m_env, so it is destroyed first, the same order that start() and cleanup()
    // use.
    std::unique_ptr<KManualClock> m_clock;
    QByteArray m_answer;
    // Sent together with m_answer, so a 500 can carry a body that would be accepted with a 200.
    int m_status = 200;
    bool m_hold = false;
    // Holding the shared pointers keeps the exchanges open after the handler has returned. They
    // are in order of arrival: index 0 is the oldest request.
    QList<std::shared_ptr<KLocalHttpExchange>> m_held;

    // Can run twice in one test, each time with a new server and request count. With core false,
    // the workspace stays as the new environment leaves it.
    void start(bool core = true)
    {
        // The old state is released before the new is built. Assigning make_unique alone would
        // construct the second environment while the first still existed, since the old object is
        // only deleted by the assignment.
        m_held.clear();
        m_clock.reset();
        m_env.reset();
        m_env = std::make_unique<KScreenTestEnv>(
            QSize(1000, 800),
            QStringList{QStringLiteral("core.brisel.test"), QStringLiteral("tiles.brisel.test")});
        m_clock = std::make_unique<KManualClock>();
        if (core)
            KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        // The defaults are set again here, so a second start() does not inherit an altered body,
        // status or hold from the first half of a test.
        m_answer = bytesOf(fixture());
        m_status = 200;
        m_hold = false;
        m_held.clear();
        m_env->server->onRaw("GET", kPath, [this](std::shared_ptr<KLocalHttpExchange> exchange) {
            if (m_hold) {
                // Returning without a response leaves the client waiting; the load stays in flight
                // until the test responds through m_held.
                m_held.append(exchange);
                return;
            }
            exchange->respondJson(m_status, m_answer);
        });
        // Paths without a handler of their own get a plain 256 by 256 picture, so the map has
        // tiles to show without a network.
        m_env->server->setFallback([](std::shared_ptr<KLocalHttpExchange> exchange) {
            exchange->respond(200, {{"Content-Type", "image/png"}}, kPng(Qt::gray, {256, 256}));
        });
    }

    // The screen is handed to the navigator and the push is not awaited. The test keeps only a
    // borrowed pointer, which must not be used after the next start().
    DaskelMapScreen *open(qint64 id = 7)
    {
        auto *screen = new DaskelMapScreen(id);
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        // The result is dropped on purpose: the tests check the state they need themselves.
        [[maybe_unused]] const bool settled = kSettleHolding(int(m_held.size()));
        kDrainEvents();
        return screen;
    }

    // A running total since start(), so expected values include the opening load: open, a refresh
    // and a retry make 3.
    [[nodiscard]] int asked() const { return int(m_env->server->requestsTo(kPath).size()); }

    // A hidden label and a missing one both give an empty string, so comparing with a text also
    // proves that the message is visible.
    [[nodiscard]] static QString message(DaskelMapScreen *screen)
    {
        auto *label = screen->findChild<QLabel *>(QStringLiteral("daskel_map_message"));
        return label && label->isVisible() ? label->text() : QString();
    }
    [[nodiscard]] static bool retryShown(DaskelMapScreen *screen)
    {
        auto *retry = screen->findChild<QPushButton *>(QStringLiteral("daskel_map_retry"));
        return retry && retry->isVisible();
    }
    // Keys are the object names without their first 13 characters, the length of "daskel_point_":
    // "daskel_point_drivers:12" becomes "drivers:12". Widgets on the map that are not
    // DaskelMapMarker are skipped.
    [[nodiscard]] static QHash<QString, QColor> markers(DaskelMapScreen *screen)
    {
        QHash<QString, QColor> out;
        for (QWidget *w : screen->preview()->map()->markers())
            if (auto *marker = qobject_cast<DaskelMapMarker *>(w))
                out.insert(marker->objectName().mid(13), marker->colour());
        return out;
    }

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, also when a failed check has
    // returned early, so parked exchanges never reach the next test.
    void cleanup()
    {
        m_held.clear();
        m_clock.reset();
        m_env.reset();
    }

    void outsideTheCoreWorkspaceOrUnderAnotherTokenNothingIsAsked()
    {
        start(false);
        DaskelMapScreen *screen = open();
        QCOMPARE(message(screen), QStringLiteral("Unable to load map."));
        QVERIFY(!retryShown(screen));
        QCOMPARE(asked(), 0);
        QVERIFY(!screen->refreshScheduled());

        // In the core workspace: one request, then the token changes under the open screen.
        start();
        // The earlier screen went with the first environment, so the pointer is given a new one
        // before it is used again.
        screen = open();
        QCOMPARE(asked(), 1);
        const KLocalHttpRequest request = m_env->server->requestsTo(kPath).first();
        // ownQuery leaves out ui_lang, which the checks below find on the same request. The raw
        // query is tested as well, because it shows that the screen's own parameters come first
        // and in this order.
        QCOMPARE(KScreenTestEnv::ownQuery(request),
                 QStringLiteral("operation_id=7&hours=12&map_protocol=map-preview-v1"));
        QVERIFY(request.rawQuery.startsWith("operation_id=7&hours=12&map_protocol="));
        QVERIFY(!request.queryValue(QStringLiteral("ui_lang")).isEmpty());
        QVERIFY(!request.rawQuery.contains("tenant="));
        QCOMPARE(request.header("Authorization"), QByteArray("Bearer T"));
        QVERIFY(screen->refreshScheduled());
        // The token changes from the "T" seen in the header above to "U", which takes the open
        // screen out of its scope.
        kAwait(KSession::instance().signIn("U", kjson::parse(R"({"id":7})")->as_object()));
        kDrainEvents();
        // A refresh timer still running would fire within this full interval and bring the count
        // to 2.
        m_clock->advance(DaskelMapScreen::kRefreshEvery);
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(asked(), 1);
        QCOMPARE(message(screen), QStringLiteral("Unable to load map."));
        QVERIFY(!retryShown(screen));
        QVERIFY(!screen->refreshScheduled());
    }

    void aWorkspaceSwitchTakesTheMapAwayAtOnce()
    {
        start();
        DaskelMapScreen *screen = open();
        QVERIFY(screen->page());
        QVERIFY(screen->refreshScheduled());
        // A refresh on its way when the workspace changes: its answer is dropped.
        m_hold = true;
        screen->reload();
        QVERIFY(kWaitFor([&] { return m_held.size() == 1; }));
        kAwait(KWorkspaceStore::instance().set(*KWorkspace::fromJson(
            *kjson::parse("{\"key\":\"acme\",\"name\":\"Acme\",\"host\":\"acme.brisel.test\"}"))));
        // Checked with no kDrainEvents() in between: the page must be gone by the time the switch
        // has completed, not at some later turn of the event loop.
        QVERIFY(!screen->page());
        QCOMPARE(message(screen), QStringLiteral("Unable to load map."));
        QVERIFY(!screen->refreshScheduled());
        // A valid body with status 200, so only the change of workspace can explain why it is not
        // shown.
        m_held.first()->respondJson(200, m_answer);
        QVERIFY(kSettle());
        kDrainEvents();
        QVERIFY(!screen->page());
        QCOMPARE(message(screen), QStringLiteral("Unable to load map."));
        // The opening load and the held reload; the switch itself adds no request.
        QCOMPARE(asked(), 2);
    }

    void anAcceptedMapShowsItsValidPointsInTheirColours()
    {
        start();
        DaskelMapScreen *screen = open();
        QVERIFY(kWaitFor([screen] { return screen->preview()->map()->isReady(); }));
        kDrainEvents();
        const QHash<QString, QColor> shown = markers(screen);
        // Three drivers and two stops. Entries of the answer that are not valid points must not
        // add a marker.
        QCOMPARE(shown.size(), 5);
        QCOMPARE(shown.value("drivers:12"), logipal::kDriverLive);
        QCOMPARE(shown.value("drivers:14"), logipal::kDriverOlder); // "live" as text is not live
        QCOMPARE(shown.value("drivers:15"), logipal::kDriverOlder); // latitude 0, longitude 10
        QCOMPARE(shown.value("stops:101"), logipal::kStop);
        QCOMPARE(shown.value("stops:102"), logipal::kStop);
        auto *marker = part<QToolButton>(screen, "daskel_point_drivers:12");
        QCOMPARE(marker->size(), QSize(44, 44));
        QCOMPARE(marker->accessibleName(), QStringLiteral("Kenji"));
        QCOMPARE(marker->toolTip(), QStringLiteral("Kenji"));
        QVERIFY(!part(screen, "daskel_empty")->isVisible());
        QVERIFY(part(screen, "daskel_fit")->isEnabled());

        // The fit of several points: their box with 36-px insets, no deeper than 17.
        KMapCore expected(screen->preview()->map()->centre(), 1);
        expected.setViewport(screen->preview()->map()->size());
        QList<KLatLng> positions;
        for (const DaskelMapPoint &p : screen->page()->points())
            positions.append(p.position);
        expected.fitBounds(KLatLngBounds::around(positions), 36, 17);
        QVERIFY(std::abs(screen->preview()->map()->zoom() - expected.zoom()) < 1e-9);
        QVERIFY(screen->preview()->map()->zoom() <= 17);

        // Picking a point: purple and a row with its state; the close button clears it.
        marker->click();
        kDrainEvents();
        QCOMPARE(markers(screen).value("drivers:12"), logipal::kPicked);
        QCOMPARE(part<QLabel>(screen, "daskel_detail_title")->text(), QStringLiteral("Kenji"));
        QCOMPARE(part<QLabel>(screen, "daskel_detail_subtitle")->text(), QStringLiteral("Recent"));
        part<QToolButton>(screen, "daskel_detail_close")->click();
        kDrainEvents();
        QVERIFY(!screen->preview()->selected());
        QVERIFY(!part(screen, "daskel_detail")->isVisible());
    }

    void onePointFitsAtFifteenAndNoPointsShowTheEmptyCard()
    {
        start();
        kjson::Object one = fixture();
        one["drivers"] = kjson::Array{};
        kjson::Array stops;
        // The first stop is copied into the new array before "stops" is overwritten, since at()
        // reads from the same object.
        stops.push_back(kjson::at(one, "stops")->as_array().front());
        one["stops"] = stops;
        m_answer = bytesOf(one);
        DaskelMapScreen *screen = open();
        QVERIFY(kWaitFor([screen] { return screen->preview()->map()->isReady(); }));
        kDrainEvents();
        QCOMPARE(screen->preview()->map()->zoom(), 15.0);
        // 35.18 is the latitude of the one stop left in the answer, so the camera is centred on
        // it.
        QVERIFY(std::abs(screen->preview()->map()->centre().lat - 35.18) < 1e-6);

        one["stops"] = kjson::Array{};
        m_answer = bytesOf(one);
        part<QToolButton>(screen, "daskel_refresh")->click();
        QVERIFY(kSettle());
        kDrainEvents();
        QVERIFY(markers(screen).isEmpty());
        QVERIFY(part(screen, "daskel_empty")->isVisible());
        QCOMPARE(part(screen, "daskel_empty")->findChild<QLabel *>()->text(),
                 QStringLiteral("No positions available"));
        QVERIFY(!part(screen, "daskel_fit")->isEnabled());
        // A refresh does not move the camera.
        QCOMPARE(screen->preview()->map()->zoom(), 15.0);
    }

    // Each word is matched in the test body. The last row has no branch of its own: whatever
    // matches no other branch becomes a status 500, so a new row needs a new branch.
    void refusedAnswersShowTheErrorWithRefresh_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("another operation") << "operation 8";
        QTest::newRow("fixture_only as text") << "fixture text";
        QTest::newRow("another protocol") << "protocol";
        QTest::newRow("operation not a map") << "operation list";
        QTest::newRow("server error") << "status 500";
    }
    void refusedAnswersShowTheErrorWithRefresh()
    {
        QFETCH(QString, change);
        start();
        DaskelMapScreen *screen = open();
        QVERIFY(screen->page().has_value());
        kjson::Object answer = fixture();
        if (change == u"operation 8")
            answer["operation"] = kjson::Object{{"id", 8}};
        else if (change == u"fixture text")
            answer["fixture_only"] = "true";
        else if (change == u"protocol")
            answer["protocol"] = "map-preview-v2";
        else if (change == u"operation list")
            answer["operation"] = kjson::Array{7};
        else
            m_status = 500;
        // In the server error row this is still the unchanged fixture, so the status alone causes
        // the refusal.
        m_answer = bytesOf(answer);
        // A refresh failing after a success: the map gives way to the error view.
        part<QToolButton>(screen, "daskel_refresh")->click();
        QVERIFY(kSettle());
        kDrainEvents();
        QVERIFY(!screen->page().has_value());
        QCOMPARE(message(screen), QStringLiteral("Unable to load map."));
        QVERIFY(retryShown(screen));
        QCOMPARE(part<QPushButton>(screen, "daskel_map_retry")->text(), QStringLiteral("Refresh"));
        // The refresh still runs while live; the button loads again.
        QVERIFY(screen->refreshScheduled());
        m_status = 200;
        m_answer = bytesOf(fixture());
        part<QPushButton>(screen, "daskel_map_retry")->click();
        QVERIFY(kSettle());
        kDrainEvents();
        // The opening load, the refused refresh and the retry.
        QCOMPARE(asked(), 3);
        QVERIFY(screen->page().has_value());
    }

    void anOperationOutOfRangeShowsTheErrorWithoutAsking()
    {
        start();
        // Both ids are refused before a request is made, and the retry button, though shown, asks
        // nothing either. The count covers both rounds, as the two screens share one server.
        for (const qint64 id : {qint64(0), qint64(1'000'000'000)}) {
            DaskelMapScreen *screen = open(id);
            QCOMPARE(message(screen), QStringLiteral("Unable to load map."));
            QVERIFY(retryShown(screen));
            part<QPushButton>(screen, "daskel_map_retry")->click();
            kDrainEvents();
            QCOMPARE(asked(), 0);
        }
    }

    void anotherSpanKeepsTheMapUnderTheProgressBar()
    {
        start();
        DaskelMapScreen *screen = open();
        auto *hours = part<QComboBox>(screen, "daskel_hours");
        QCOMPARE(hours->currentText(), QStringLiteral("12 hours"));
        m_hold = true;
        // Looked up by the item's data, the number 24, not by its visible text.
        const int index = hours->findData(24);
        hours->setCurrentIndex(index);
        // Qt emits activated only when the user picks an entry, not for setCurrentIndex(), so the
        // test emits it by hand to stand for the choice.
        Q_EMIT hours->activated(index);
        QVERIFY(kSettleHolding(1));
        kDrainEvents();
        QCOMPARE(m_held.size(), 1);
        QCOMPARE(m_held.first()->request().queryValue(QStringLiteral("hours")),
                 QStringLiteral("24"));
        QCOMPARE(screen->hours(), 24);
        // The old map stays, under the bar, and takes no input.
        QVERIFY(screen->preview()->isVisible());
        QVERIFY(part(screen, "daskel_map_progress")->isVisible());
        QVERIFY(screen->preview()->testAttribute(Qt::WA_TransparentForMouseEvents));
        // click() acts on the button directly and does not pass through mouse delivery, so the
        // attribute checked above would not stop it. The selection must stay empty all the same.
        part<QToolButton>(screen, "daskel_point_stops:101")->click();
        kDrainEvents();
        QVERIFY(!screen->preview()->selected());
        kjson::Object answer = fixture();
        // The box follows the hours in the answer, so the body has to say 24 for "24 hours" to
        // remain selected at the end.
        answer["hours"] = 24;
        m_held.takeFirst()->respondJson(200, bytesOf(answer));
        QVERIFY(kSettle());
        kDrainEvents();
        QVERIFY(!part(screen, "daskel_map_progress")->isVisible());
        QVERIFY(!screen->preview()->testAttribute(Qt::WA_TransparentForMouseEvents));
        QCOMPARE(hours->currentText(), QStringLiteral("24 hours"));
    }

    void refreshesFollowTheApplicationsActivity()
    {
        start();
        DaskelMapScreen *screen = open();
        QCOMPARE(asked(), 1);
        // One millisecond short of the interval must ask nothing, and the single millisecond after
        // it must ask once, which pins the interval exactly.
        m_clock->advance(DaskelMapScreen::kRefreshEvery - 1ms);
        QVERIFY(kSettle());
        QCOMPARE(asked(), 1);
        m_clock->advance(1ms);
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(asked(), 2);

        // Emitting the signal by hand does not change the state that the application itself
        // reports; the screen is driven by the signal.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationInactive);
        kDrainEvents();
        QVERIFY(!screen->isLive());
        // Two whole intervals pass while inactive, and neither leads to a request.
        m_clock->advance(DaskelMapScreen::kRefreshEvery * 2);
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(asked(), 2);

        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QVERIFY(kSettle());
        kDrainEvents();
        // Coming back asks once at once, from 2 to 3, and does not make up for the two missed
        // intervals. The next request then comes a full interval later.
        QCOMPARE(asked(), 3);
        m_clock->advance(DaskelMapScreen::kRefreshEvery);
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(asked(), 4);
    }

    void onlyTheNewestLoadApplies()
    {
        start();
        DaskelMapScreen *screen = open();
        m_hold = true;
        part<QToolButton>(screen, "daskel_refresh")->click();
        QVERIFY(kSettleHolding(1));
        part<QToolButton>(screen, "daskel_refresh")->click();
        QVERIFY(kSettleHolding(2));
        QCOMPARE(m_held.size(), 2);
        // The hours serve as marks: 6 for the newer load and 72 for the older, so the page tells
        // which answer was applied.
        kjson::Object second = fixture();
        second["hours"] = 6;
        kjson::Object first = fixture();
        first["hours"] = 72;
        // The newer request is answered first. The older answer then arrives last and would leave
        // 72 if arrival order decided.
        m_held[1]->respondJson(200, bytesOf(second));
        QVERIFY(kSettleHolding(1));
        kDrainEvents();
        m_held[0]->respondJson(200, bytesOf(first));
        QVERIFY(kSettle());
        kDrainEvents();
        QCOMPARE(screen->page()->hours, std::optional<double>(6));
        // Only the newest load's timer runs: one request at the next tick.
        m_hold = false;
        m_clock->advance(DaskelMapScreen::kRefreshEvery);
        QVERIFY(kSettle());
        // The opening load, two refreshes and one tick. A timer left over from the older load
        // would make it 5.
        QCOMPARE(asked(), 4);
    }

    void filtersSpanHintAndSelectionFollowThePayload()
    {
        start();
        kjson::Object answer = fixture();
        // 48 is not among the entries of the box, so nothing is selected and the placeholder shows
        // instead.
        answer["hours"] = 48;
        m_answer = bytesOf(answer);
        DaskelMapScreen *screen = open();
        auto *hours = part<QComboBox>(screen, "daskel_hours");
        QCOMPARE(hours->currentIndex(), -1);
        QCOMPARE(hours->placeholderText(), QStringLiteral("hours"));

        // The stops chip off: no stops, and the picked driver is let go.
        part<QToolButton>(screen, "daskel_point_drivers:12")->click();
        kDrainEvents();
        QCOMPARE(screen->preview()->selected(), QStringLiteral("drivers:12"));
        part<QAbstractButton>(screen, "daskel_stops")->click();
        kDrainEvents();
        QVERIFY(!screen->preview()->showsStops());
        QVERIFY(!screen->preview()->selected());
        const QStringList keys = markers(screen).keys();
        QVERIFY(std::none_of(keys.begin(), keys.end(),
                             [](const QString &k) { return k.startsWith(u"stops:"); }));
        // The three drivers remain; the chip removes only stops.
        QCOMPARE(keys.size(), 3);

        // A picked point missing from a refreshed answer: its row closes.
        part<QToolButton>(screen, "daskel_point_drivers:14")->click();
        kDrainEvents();
        QVERIFY(part(screen, "daskel_detail")->isVisible());
        kjson::Object fewer = fixture();
        kjson::Array drivers;
        // Only the first driver, 12, is kept, so the selected driver 14 is missing from the next
        // answer.
        drivers.push_back(kjson::at(fewer, "drivers")->as_array().front());
        fewer["drivers"] = drivers;
        m_answer = bytesOf(fewer);
        part<QToolButton>(screen, "daskel_refresh")->click();
        QVERIFY(kSettle());
        kDrainEvents();
        QVERIFY(!screen->preview()->selected());
        QVERIFY(!part(screen, "daskel_detail")->isVisible());
    }

    // The lookup is static and needs no environment. "tl" gives the English text, Japanese answers
    // to "jp" while "ja" gets English here, and an unknown key comes back as itself.
    void textsFollowTheirOwnLanguageRule()
    {
        QCOMPARE(DaskelMapScreen::text("tl", "error"), QStringLiteral("Unable to load map."));
        QCOMPARE(DaskelMapScreen::text("pt", "fit"), QStringLiteral("Mostrar todos"));
        QCOMPARE(DaskelMapScreen::text("jp", "title"), QStringLiteral("運行地図"));
        QCOMPARE(DaskelMapScreen::text("ja", "stops"), QStringLiteral("Stops"));
        QCOMPARE(DaskelMapScreen::text("en", "unknown_key"), QStringLiteral("unknown_key"));
    }
};

// The Q_OBJECT class is defined in a .cpp file, so its .moc file has to be included below it.
QTEST_MAIN(TstDaskelMap)
#include "tst_daskel_map.moc"
