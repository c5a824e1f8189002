/*
 * Runs the external clock screen in a test window against a local server that logs its requests. A
 * test opens the screen on a given page, starts clock() without waiting for it, presses a button
 * of the confirm dialog, then compares the posted bodies and the number of page loads. Starting it
 * detached matters: clock() stays pending while the dialog is open, and a test that waited on it
 * could not press the button.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/field_pages/external_clock_screen.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace area::field_pages;

namespace {

const QString kPage = QStringLiteral("/api/mobile/brisel/v1/external_clock_page.php");

QByteArray page(const char *state, bool eventDay,
                const char *routes =
                    R"([{"key":"ichigo100","label":"Rodovia 1"},{"key":"tomei","label":"Tomei"}])")
{
    // %1 is the state, %2 the event day as a JSON word and %3 the routes as raw JSON, so `routes`
    // has to be valid JSON itself. One arg() call fills the three in a single pass, so a percent
    // sequence inside a value is not replaced again.
    return QStringLiteral(
               R"({"title":"Ponto externo","name":"Ana","state":"%1","event_day":%2,)"
               R"("in_time":"08:05","in_location":"Nagoya","routes":%3,"labels":{"hello":"Hi",)"
               R"("in":"In","out":"Out","external_ready":"Ready","external_ready_hint":"Go",)"
               R"("external_active":"Open","dest":"Destination","km":"Km","route":"Route",)"
               R"("via":"Via","dest_req":"Destination please","cancel":"No","confirm_now":"Yes",)"
               R"("confirm_in_title":"In?","confirm_out_title":"Out?"}})")
        .arg(QString::fromLatin1(state),
             eventDay ? QStringLiteral("true") : QStringLiteral("false"), QString::fromUtf8(routes))
        .toUtf8();
}

} // namespace

/// The external clock page against a loopback server: its views, bodies and dialogs.
class TstExternalClockScreen : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Read by the GET handler when a request arrives, so it has to be set before the screen is
    // pushed; a reload gets the value held at that moment.
    QByteArray m_json;

    ExternalClockScreen *open(const QByteArray &json)
    {
        m_json = json;
        auto *screen = new ExternalClockScreen;
        // The push is left running, and the wait for hasPage() below is what tells that the first
        // load has arrived.
        kDetach(m_env->navigator->push(screen), QStringLiteral("test"));
        kWaitFor([screen] { return screen->hasPage(); });
        kDrainEvents();
        return screen;
    }
    // The first load is in the log too, so tests compare two counts rather than expect a fixed
    // number.
    [[nodiscard]] int gets() const
    {
        int n = 0;
        for (const KLocalHttpRequest &r : m_env->server->requests())
            n += r.method == "GET" && r.path == kPage ? 1 : 0;
        return n;
    }
    // Bodies in the order the server logged them. The log spans the whole test, so with several
    // screens open last() is the newest clock, whichever screen sent it.
    [[nodiscard]] QList<QByteArray> posts() const
    {
        QList<QByteArray> out;
        for (const KLocalHttpRequest &r : m_env->server->requests())
            if (r.method == "POST" && r.path == kPage)
                out.append(r.body);
        return out;
    }
    template <class W>
    W *child(ExternalClockScreen *screen, const QString &name) const
    {
        return screen->findChild<W *>(name);
    }
    /// Presses the dialog's button `name` once it shows.
    bool answer(const char *name)
    {
        const QString key = QString::fromLatin1(name);
        // The dialog appears some time after clock() starts, so its button is polled for. If it
        // does not show in time the answer is false, which fails the caller's QVERIFY.
        if (!kWaitFor([&] {
                auto *b = m_env->window->findChild<QPushButton *>(key);
                return b && b->isVisible();
            }))
            return false;
        m_env->window->findChild<QPushButton *>(key)->click();
        // Lets the effects of the click run before the caller looks at the log.
        return kSettle();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(420, 860), QStringList{}, "en");
        // The page reply is shared by the tests; the reply to a POST differs between them, so each
        // test that expects one sets its own.
        m_env->server->on("GET", kPage,
                          [this](const KLocalHttpRequest &) { return KScript::json(200, m_json); });
    }
    void cleanup() { m_env.reset(); }

    void bodies()
    {
        // On a normal day the destination is trimmed, an empty distance is still sent as an empty
        // text, and the last flag becomes 0 or 1.
        QCOMPARE(
            kjson::serialize(externalClockBody("in", false, "  Nagoya  ", "", "ichigo100", false)),
            QByteArray(R"({"action":"in","trip_destination":"Nagoya","trip_distance_km":"",)"
                       R"("trip_route":"ichigo100","trip_via_company":0})"));
        // On an event day the trip members are left out even when values for them are passed in.
        QCOMPARE(kjson::serialize(externalClockBody("in", true, "x", "3", "tomei", true)),
                 QByteArray(R"({"action":"in"})"));
    }

    void clockInOnANormalDay()
    {
        ExternalClockScreen *screen = open(page("ready", false));
        QVERIFY(kUnnamedControls(screen).isEmpty());
        m_env->server->on("POST", kPage, KScript::json(200, R"({"message":"Entrada registrada"})"));
        auto *dest = child<QLineEdit>(screen, "external-clock-dest");
        dest->setText(QStringLiteral("   "));
        // Spaces alone count as no destination, so the call ends with a message before a dialog
        // opens. That is why it can be awaited here.
        kAwait(screen->clock(QStringLiteral("in")));
        QCOMPARE(m_env->snack(), QStringLiteral("Destination please"));
        QVERIFY(!m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok")));
        QVERIFY(posts().isEmpty());

        dest->setText(QStringLiteral("  Nagoya  "));
        // The distance takes digits and one point, no sign.
        auto *km = child<QLineEdit>(screen, "external-clock-km");
        // Typed key by key because setText() bypasses a line edit's validator. From `-1.2.5` the
        // sign and the second point are refused, which leaves `1.25`.
        QTest::keyClicks(km, QStringLiteral("-1.2.5"));
        QCOMPARE(km->text(), QStringLiteral("1.25"));
        km->clear();
        // Dismissed: nothing sent.
        kDetach(screen->clock(QStringLiteral("in")), QStringLiteral("test"));
        QVERIFY(answer("confirm-cancel"));
        QVERIFY(posts().isEmpty());
        // Taken just before the confirmed attempt: a clock that succeeds loads the page once more,
        // so the count has to rise by exactly one.
        const int before = gets();
        kDetach(screen->clock(QStringLiteral("in")), QStringLiteral("test"));
        QVERIFY(answer("confirm-ok"));
        // Waits until the screen is idle, so the post and the reload are both in the log when they
        // are checked.
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        QCOMPARE(posts(), QList<QByteArray>{QByteArray(
                              R"({"action":"in","trip_destination":"Nagoya","trip_distance_km":"",)"
                              R"("trip_route":"ichigo100","trip_via_company":0})")});
        QCOMPARE(m_env->snack(), QStringLiteral("Entrada registrada"));
        QCOMPARE(gets(), before + 1);
    }

    void aFailedClockKeepsTheFields()
    {
        ExternalClockScreen *screen = open(page("ready", false, "[]"));
        m_env->server->on("POST", kPage, KScript::json(500, R"({"message":"Falhou"})"));
        child<QLineEdit>(screen, "external-clock-dest")->setText(QStringLiteral("Toyota"));
        child<QCheckBox>(screen, "external-clock-via")->setChecked(true);
        const int before = gets();
        kDetach(screen->clock(QStringLiteral("in")), QStringLiteral("test"));
        QVERIFY(answer("confirm-ok"));
        QVERIFY(kWaitFor([&] { return !screen->busy(); }));
        // No routes: the route still goes.
        QVERIFY(posts().first().contains(R"("trip_route":"ichigo100","trip_via_company":1)"));
        QCOMPARE(m_env->snack(), QStringLiteral("Falhou"));
        // A failed post does not load the page again, so what was typed stays in place for another
        // attempt.
        QCOMPARE(gets(), before);
        QCOMPARE(child<QLineEdit>(screen, "external-clock-dest")->text(), QStringLiteral("Toyota"));
    }

    void eventDayAndOtherStates()
    {
        ExternalClockScreen *event = open(page("ready", true));
        // An event day has no trip part, so clocking in asks for no destination and the body
        // carries the action alone.
        QVERIFY(!child<QWidget>(event, "external-clock-trip"));
        QVERIFY(child<QPushButton>(event, "external-clock-in"));
        m_env->server->on("POST", kPage, KScript::json(200, "{}"));
        kDetach(event->clock(QStringLiteral("in")), QStringLiteral("test"));
        QVERIFY(answer("confirm-ok"));
        QVERIFY(kWaitFor([&] { return !event->busy(); }));
        QCOMPARE(posts().last(), QByteArray(R"({"action":"in"})"));

        // Pushed on top of the first screen with the same navigator and server, so the earlier
        // post is still in the log.
        ExternalClockScreen *active = open(page("external_active", false));
        QVERIFY(child<QPushButton>(active, "external-clock-out"));
        QVERIFY(!child<QPushButton>(active, "external-clock-in"));
        QCOMPARE(child<QLabel>(active, "external-clock-in-line")->text(),
                 QStringLiteral("In 08:05 · Nagoya"));
        // Clocking out on a normal day goes through without a destination, though the body still
        // carries the trip members with empty or default values.
        kDetach(active->clock(QStringLiteral("out")), QStringLiteral("test"));
        QVERIFY(answer("confirm-ok"));
        QVERIFY(kWaitFor([&] { return !active->busy(); }));
        QCOMPARE(posts().last(),
                 QByteArray(R"({"action":"out","trip_destination":"","trip_distance_km":"",)"
                            R"("trip_route":"ichigo100","trip_via_company":0})"));

        // A state the screen does not know shows the ready text but offers neither button.
        ExternalClockScreen *odd = open(page("sleeping", false));
        QCOMPARE(child<QLabel>(odd, "external-clock-status")->text(), QStringLiteral("Ready"));
        QVERIFY(!child<QPushButton>(odd, "external-clock-in"));
        QVERIFY(!child<QPushButton>(odd, "external-clock-out"));
    }

    void routeChipsStayChosen()
    {
        ExternalClockScreen *screen = open(page("ready", false));
        auto *tomei = child<QPushButton>(screen, "external-clock-route-tomei");
        tomei->click();
        // A second click would switch an ordinary checkable button off; here the chip has to stay
        // on so that a route remains chosen.
        tomei->click();
        QCOMPARE(screen->route(), QStringLiteral("tomei"));
        QVERIFY(tomei->isChecked());
        QVERIFY(!child<QPushButton>(screen, "external-clock-route-ichigo100")->isChecked());
    }

    void closedDuringTheDialog()
    {
        ExternalClockScreen *screen = open(page("ready", false));
        child<QLineEdit>(screen, "external-clock-dest")->setText(QStringLiteral("Nagoya"));
        kDetach(screen->clock(QStringLiteral("in")), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<QPushButton *>("confirm-ok"); }));
        // Removes the page while clock() is still waiting for the dialog's answer.
        m_env->navigator->pop();
        QVERIFY(kSettle());
        // The dialog may have gone with the page or may still be there. If it is there, confirming
        // it must not send anything.
        if (auto *ok = m_env->window->findChild<QPushButton *>(QStringLiteral("confirm-ok")))
            ok->click();
        // An empty log proves something only after the pending work has had its chance to run.
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
    }
};

QTEST_MAIN(TstExternalClockScreen)
#include "tst_external_clock_screen.moc"
