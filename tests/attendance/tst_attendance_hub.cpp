/*
 * Runs the attendance hub screen in a whole window against a scripted local server and checks what
 * it shows and requests. Each test row gets a new environment, so handlers scripted for one row
 * don't reach the next. A test scripts the hub answer first, then opens the screen, then reads
 * buttons by object name and dynamic properties. Answers arrive through the event loop, so the
 * tests poll with kWaitFor instead of checking straight after an action.
 */
#include "../requests/request_test_env.h"

#include "core/detach.h"
#include "nav/screen_registry.h"
#include "screens/attendance/attendance_hub_screen.h"

#include <QAbstractButton>
#include <QTest>

namespace {

const QString kHub = QStringLiteral("/api/mobile/brisel/v1/attendance_hub_page.php");
const QString kKiosk = QStringLiteral("https://acme.brisel.test/modules/cadastros/ponto/kiosk.php");

// The privileged argument is spliced in raw, so the caller picks its JSON type: true gives a
// boolean, "\"false\"" gives a text. The kiosk action goes in three places (hero, panel, side
// shortcuts), which is where the expected counts of 1 and 3 come from.
QByteArray hubPage(const QByteArray &title, const QByteArray &privileged)
{
    const QByteArray kiosk =
        "{\"label\":\"Quiosque\",\"route\":\"web\",\"url\":\"" + kKiosk.toUtf8() + "\"}";
    // The address and the arguments disagree on q (ana against bo) so that a test can tell which
    // one wins; from is given in the address alone.
    const QByteArray control =
        "{\"label\":\"Controle\",\"tone\":\"outline-info\",\"route\":\"attendance_control\","
        "\"url\":\"https://acme.brisel.test/modules/cadastros/ponto/"
        "control.php?from=2024-05-01&q=ana\","
        "\"args\":{\"q\":\"bo\"}}";
    return "{\"title\":\"" + title + "\",\"privileged\":" + privileged + ",\"hero_actions\":[" +
           kiosk + "],\"panel\":{\"actions\":[" + kiosk + "," + control +
           "]},\"tiles\":[{\"label\":\"A\",\"value\":\"1\"},{\"label\":\"B\",\"value\":\"2\"},"
           "{\"label\":\"C\",\"value\":\"3\",\"link\":{}}],\"recent\":{\"rows\":[]},"
           "\"side\":{\"shortcuts\":[" +
           kiosk + "]}}";
}

} // namespace

class TstAttendanceHub : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;
    // A QPointer turns null when the screen is destroyed, so the wait in open() can test it before
    // using it.
    QPointer<AttendanceHubScreen> m_screen;

    // Needs the server scripted beforehand. The wait's result is not checked here: if no page
    // arrives, the caller's own assertions are what fail.
    AttendanceHubScreen *open()
    {
        m_screen = new AttendanceHubScreen;
        m_env->navigator->push(m_screen);
        kWaitFor([&] { return m_screen && m_screen->hubPage().has_value(); });
        return m_screen;
    }
    QList<QAbstractButton *> actionsTo(const QString &url) const
    {
        QList<QAbstractButton *> out;
        for (QAbstractButton *b : m_env->window->findChildren<QAbstractButton *>("hub-action")) {
            if (b->property("url").toString() == url)
                out << b;
        }
        return out;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<RequestTestEnv>(QSize(1200, 860)); }
    void cleanup() { m_env.reset(); }

    void aFailedFirstLoadShowsTheErrorPaneAndRetries()
    {
        bool down = true;
        // The handler captures down by reference, so changing the variable later switches the
        // answer from 500 to 200 without registering a new handler.
        m_env->server->on("GET", kHub, [&down](const KLocalHttpRequest &) {
            return down ? KScript::json(500, R"({"message":"Fora do ar"})")
                        : KScript::json(200, hubPage("Ponto", "true"));
        });
        m_screen = new AttendanceHubScreen;
        m_env->navigator->push(m_screen);
        QWidget *pane = nullptr;
        QVERIFY(kWaitFor([&] {
            pane = m_screen->findChild<QWidget *>(QStringLiteral("hub-error"));
            return pane && pane->isVisible();
        }));
        QVERIFY(!m_screen->hubPage());
        QVERIFY(actionsTo(kKiosk).isEmpty());
        down = false;
        auto *retry = pane->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return m_screen->hubPage().has_value(); }));
        QVERIFY(kWaitFor([&] { return !actionsTo(kKiosk).isEmpty(); }));
        // The screen may delete the pane or just hide it after a good load; both pass.
        const QWidget *gone = m_screen->findChild<QWidget *>(QStringLiteral("hub-error"));
        QVERIFY(!gone || !gone->isVisible());
    }

    void buttonTones_data()
    {
        QTest::addColumn<QString>("tone");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("border");
        QTest::addColumn<QColor>("ink");
        QTest::newRow("outline info") << "outline-info" << QColor(Qt::white)
                                      << QColor(0x0D, 0xCA, 0xF0) << QColor(0x08, 0x79, 0x90);
        // Both danger tones are expected in grey 6C757D, not red: outlined on white here, filled
        // with white ink in the next row.
        QTest::newRow("outline danger") << "outline-danger" << QColor(Qt::white)
                                        << QColor(0x6C, 0x75, 0x7D) << QColor(0x6C, 0x75, 0x7D);
        QTest::newRow("danger") << "danger" << QColor(0x6C, 0x75, 0x7D) << QColor(0x6C, 0x75, 0x7D)
                                << QColor(Qt::white);
        QTest::newRow("primary") << "primary" << QColor(0x0D, 0x6E, 0xFD)
                                 << QColor(0x0D, 0x6E, 0xFD) << QColor(Qt::white);
    }
    void buttonTones()
    {
        QFETCH(QString, tone);
        QFETCH(QColor, fill);
        QFETCH(QColor, border);
        QFETCH(QColor, ink);
        const KToneColors look = AttendanceHubScreen::buttonLook(tone);
        QCOMPARE(look.bg, fill);
        QCOMPARE(look.line, border);
        QCOMPARE(look.fg, ink);
    }

    void kioskActionsFollowPrivilege_data()
    {
        QTest::addColumn<QByteArray>("privileged");
        QTest::addColumn<int>("shown");
        QTest::newRow("false") << QByteArray("false") << 1; // the hero's only
        QTest::newRow("true") << QByteArray("true") << 3;
        // Only the JSON false hides the panel and side kiosk buttons; the text "false" leaves all
        // three in place.
        QTest::newRow("text") << QByteArray("\"false\"") << 3;
    }
    void kioskActionsFollowPrivilege()
    {
        QFETCH(QByteArray, privileged);
        QFETCH(int, shown);
        m_env->server->on("GET", kHub, KScript::json(200, hubPage("Ponto", privileged)));
        open();
        QCOMPARE(int(actionsTo(kKiosk).size()), shown);
    }

    void laysOutByWidthWithoutReloading()
    {
        m_env->server->on("GET", kHub, KScript::json(200, hubPage("Ponto", "true")));
        open();
        // 899 and 900 sit on either side of the breakpoint: two tile columns and no side column
        // below it, four columns with the side column from 900 on. The single request at the end
        // proves that the layout is rebuilt from the page already held.
        m_screen->resize(899, 800);
        QVERIFY(kWaitFor([&] { return !m_screen->wide(); }));
        QCOMPARE(m_screen->tileColumns(), 2);
        QVERIFY(!m_env->window->findChild<QWidget *>("hub-recent-side"));
        m_screen->resize(900, 800);
        QVERIFY(kWaitFor([&] { return m_screen->wide(); }));
        QCOMPARE(m_screen->tileColumns(), 4);
        QVERIFY(kWaitFor([&] { return m_env->window->findChild<QWidget *>("hub-recent-side"); }));
        QCOMPARE(m_env->server->requestsTo(kHub).size(), 1);
    }

    void theControlActionCarriesItsWebFilters()
    {
        m_env->server->on("GET", kHub, KScript::json(200, hubPage("Ponto", "true")));
        open();
        QAbstractButton *control = nullptr;
        for (QAbstractButton *b : m_env->window->findChildren<QAbstractButton *>("hub-action")) {
            if (b->property("url").toString().contains("control.php"))
                control = b;
        }
        QVERIFY(control);
        QCOMPARE(control->property("ink").value<QColor>(), QColor(0x08, 0x79, 0x90));
        // The records control is a screen of its own now: record what the route makes.
        m_env->recordScreens();
        control->click();
        QVERIFY(kWaitFor([&] {
            return m_env->window->findChild<KPlaceholderPage *>("AttendanceControlScreen");
        }));
        auto *page = m_env->window->findChild<KPlaceholderPage *>("AttendanceControlScreen");
        // from is taken from the address's query, while q is overridden by the arguments: bo
        // replaces ana and arrives as searchText.
        QCOMPARE(page->value("from"), QString("2024-05-01"));
        QCOMPARE(page->value("searchText"), QString("bo"));
    }

    void aSupersededReloadIsDropped()
    {
        m_env->server->on("GET", kHub, KScript::json(200, hubPage("Primeira", "true")));
        open();
        QList<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kHub,
                             [&](std::shared_ptr<KLocalHttpExchange> e) { held << e; });
        // Waiting for the first request before pressing F5 again fixes the order: held.at(0) is
        // the older reload and held.at(1) the newer.
        QTest::keyClick(m_screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QTest::keyClick(m_screen, Qt::Key_F5);
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // Counts from before either reply. Without waiting for both answers, the last title check
        // could pass simply because the old answer had not arrived yet.
        KAnswerCounter answers(kHub);
        held.at(1)->respondJson(200, hubPage("Segunda", "true"));
        QVERIFY(kWaitFor([&] { return m_screen->barTitle() == "Segunda"; }));
        held.at(0)->respondJson(200, hubPage("Velha", "true"));
        QVERIFY(kWaitFor([&] { return answers.count() == 2; }));
        kDrainEvents();
        QCOMPARE(m_screen->barTitle(), QString("Segunda"));
    }
};

QTEST_MAIN(TstAttendanceHub)
#include "tst_attendance_hub.moc"
