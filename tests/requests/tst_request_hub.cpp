/*
 * Runs the request hub and the simple request list against a local HTTP server and checks what
 * they show, which screen a card opens and which query goes out. Before each test init() builds a
 * new environment and registers handlers that read the fixture members when a request arrives, so
 * a test sets the body, queue or delay before it triggers the load meant to see it. Answers come
 * in asynchronously: tests wait with kWaitFor before they look widgets up by object name.
 */
#include "request_test_env.h"

#include "l10n/s.h"

#include "screens/requests/attendance_request_form.h"
#include "screens/requests/attendance_requests_screen.h"
#include "screens/requests/request_history_screen.h"
#include "screens/requests/request_hub_screen.h"
#include "ui/kit/chips.h"
#include "ui/theme/tone_map.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

const QString kHub = QStringLiteral("/api/mobile/brisel/v1/request_hub_page.php");
const QString kList = QStringLiteral("/api/mobile/brisel/v1/attendance_requests.php");
const QString kForm = QStringLiteral("/api/mobile/brisel/v1/attendance_request.php");

/// JSON written with single quotes (test fixtures read better so).
QByteArray j(const char *text)
{
    // Every single quote becomes a double one, so fixture text cannot contain an apostrophe.
    return QByteArray(text).replace('\'', '"');
}

// The 7 among the cards and the text in place of the second card list must not break the page: the
// tests still look up three cards and count two sections. The approval has a label but no go,
// which the notifications test relies on.
const QByteArray kHubPage =
    j("{'title':'Pedidos','sub':'Tudo aqui','approval':{'label':'Aprovar'},'sections':["
      "{'title':'Novo','cards':[{'key':'ot','tone':'danger','title':'Hora extra',"
      "'go':{'route':'new_request','kind':'overtime','date':'2026-03-02'}},"
      "{'key':'hist','title':'Histórico','go':{'route':'history'}},"
      "{'key':'web','title':'Web','go':{'route':'web','web_url':'x'}},7]},"
      "{'title':'Vazio','cards':'nada'}]}");

} // namespace

class TstRequestHub : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<RequestTestEnv> m_env;
    QByteArray m_hub = kHubPage;
    QByteArray m_list;
    /// Answers given before the defaults above, first one first.
    QList<KScript> m_hubQueue;
    int m_listDelay = 0;

    template <typename T>
    T *find(const QString &name) const
    {
        // Searches the whole window and gives null when nothing matches, which the checks for
        // absent widgets use.
        return m_env->window->findChild<T *>(name);
    }
    RequestHubScreen *openHub(QSize size = QSize(420, 860))
    {
        m_env->window->resize(size);
        m_env->navigator->resize(size);
        auto *hub = new RequestHubScreen;
        KNav::instance().push(hub);
        // Waits for the first answer to be read. A timeout gives null, so callers check the result
        // before using it.
        if (!kWaitFor([&] { return hub->page().has_value(); }))
            return nullptr;
        return hub;
    }

private Q_SLOTS:
    // One instance runs all the tests and m_list is not set again here, so a test that opens the
    // list sets it first.
    void init()
    {
        m_env = std::make_unique<RequestTestEnv>();
        m_hub = kHubPage;
        m_hubQueue.clear();
        m_listDelay = 0;
        m_env->server->on("GET", kHub, [this](const KLocalHttpRequest &) {
            // Each queued answer serves one request; after that m_hub is served again.
            return m_hubQueue.isEmpty() ? KScript::json(200, m_hub) : m_hubQueue.takeFirst();
        });
        m_env->server->on("GET", kList, [this](const KLocalHttpRequest &) {
            return KScript::json(200, m_list).withDelay(m_listDelay);
        });
        m_env->server->on("GET", kForm,
                          KScript::json(200, j("{'title':'Hora extra','date':'2026-03-02'}")));
    }
    void cleanup() { m_env.reset(); }

    void gridColumns_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("columns");
        QTest::addColumn<double>("card");
        QTest::newRow("239") << 239 << 1 << 239.0;
        QTest::newRow("250") << 250 << 1 << 250.0;
        // Cards share what the gaps of 10 leave: (510 - 10) / 2 = 250 and (1000 - 30) / 4 = 242.5.
        // At 3500, 13 columns would still be 260 wide, more than the 242.5 accepted at 1000, yet
        // the count stays at 12.
        QTest::newRow("510") << 510 << 2 << 250.0;
        QTest::newRow("1000") << 1000 << 4 << 242.5;
        QTest::newRow("3500") << 3500 << 12 << 282.5;
    }
    void gridColumns()
    {
        QFETCH(int, width);
        QFETCH(int, columns);
        QFETCH(double, card);
        QCOMPARE(RequestHubScreen::columnsFor(width), columns);
        QCOMPARE(RequestHubScreen::cardWidth(width), card);
    }

    void cardsFollowTheSectionWidth()
    {
        RequestHubScreen *hub = openHub(QSize(1040, 860));
        QVERIFY(hub);
        QWidget *grid = hub->findChild<QWidget *>("rh-grid");
        QVERIFY(grid);
        // Sets the grid itself to 1000, so the numbers do not depend on the margins around it.
        // Widgets have whole-pixel sizes: 242.5 becomes 242 and the second card starts at 252.
        grid->resize(1000, grid->height());
        kDrainEvents();
        for (const char *key : {"rh-ot", "rh-hist", "rh-web"})
            QCOMPARE(hub->findChild<QWidget *>(key)->width(), 242);
        // All three cards sit in one row, 10 apart.
        QCOMPARE(hub->findChild<QWidget *>("rh-hist")->x(), 252);
        QCOMPARE(hub->findChild<QWidget *>("rh-web")->y(), hub->findChild<QWidget *>("rh-ot")->y());
        QVERIFY(hub->findChild<QWidget *>("rh-web")->findChild<QWidget *>("rh-card-web"));
        QVERIFY(!hub->findChild<QWidget *>("rh-ot")->findChild<QWidget *>("rh-card-web"));
        QCOMPARE(hub->findChildren<QWidget *>("rh-section").size(), 2);
        QCOMPARE(hub->title(), QString("Pedidos"));
    }

    void aCardOpensTheFormForItsDay()
    {
        RequestHubScreen *hub = openHub();
        QVERIFY(hub);
        find<QAbstractButton>("rh-ot")->click();
        QVERIFY(kWaitFor([&] { return !m_env->server->requestsTo(kForm).isEmpty(); }));
        QCOMPARE(RequestTestEnv::ownQuery(m_env->server->requestsTo(kForm).first()),
                 QString("kind=overtime&date=2026-03-02"));
        QVERIFY(kWaitFor(
            [&] { return qobject_cast<AttendanceRequestFormScreen *>(m_env->navigator->top()); }));
        m_env->navigator->back();
        find<QAbstractButton>("rh-hist")->click();
        QVERIFY(kWaitFor(
            [&] { return qobject_cast<RequestHistoryScreen *>(m_env->navigator->top()); }));
    }

    void anApprovalWithoutRouteOpensTheNotifications()
    {
        RequestHubScreen *hub = openHub();
        QVERIFY(hub);
        QVERIFY(find<QAbstractButton>("rh-approval"));
        find<QAbstractButton>("rh-approval")->click();
        QVERIFY(kWaitFor([&] {
            return m_env->navigator->top()->objectName() == QLatin1String("NotificationsScreen");
        }));
    }

    void anEmptyAnswerShowsAnEmptyHead()
    {
        // Set before the hub opens, since the handler reads it on the request. An empty object
        // still counts as a page, otherwise openHub() would time out.
        m_hub = j("{}");
        RequestHubScreen *hub = openHub();
        QVERIFY(hub);
        QCOMPARE(hub->title(), QString());
        QVERIFY(!find<QWidget>("rh-approval"));
        QVERIFY(!find<QWidget>("rh-section"));
        QCOMPARE(find<QLabel>("rh-title")->text(), QString());
    }

    void aFailedReloadKeepsThePage()
    {
        RequestHubScreen *hub = openHub();
        QVERIFY(hub);
        // Queued after the first load has used m_hub, so the three answers go to the three reloads
        // in order.
        m_hubQueue << KScript::json(200, j("{'title':'Velho'}")).withDelay(400)
                   << KScript::json(200, j("{'title':'Outro'}"))
                   << KScript::json(500, j("{'message':'x'}"));
        // Counts from here on, so the opening load is not included.
        KAnswerCounter answers(kHub);
        hub->reload();
        // The newer load wins over the one it overtook, which ends later.
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo(kHub).size() == 2; }));
        // Two requests are the opening load and the first reload. Waiting for them makes sure the
        // slow answer is taken before the second reload asks.
        hub->reload();
        // Both answers must be in before the title is read; otherwise the late one could still
        // replace it unseen.
        QVERIFY(kWaitFor([&] { return answers.count() == 2; }));
        kDrainEvents();
        QCOMPARE(hub->title(), QString("Outro"));
        // A failed reload leaves the page and says nothing.
        hub->reload();
        QVERIFY(kWaitFor([&] { return answers.count() == 3; }));
        kDrainEvents();
        QVERIFY(!hub->showsFailure());
        QCOMPARE(hub->title(), QString("Outro"));
    }

    // ---- the simple list

    void approvalsWithoutTheModuleListOwnRequests()
    {
        m_list =
            j("{'items':[{'date':'2026-03-02','kind':'overtime','minutes':90,'status':'approved',"
              "'person_name':'Ana','reason':'Entrega'},"
              "{'date':'2026-03-03','kind':'absence','period':'full_day','status':'cancelled'},"
              "{'date':'2026-03-04','kind':'correction','status':'pending'}, 5]}");
        KNav::instance().open("approvals");
        AttendanceRequestsScreen *list = nullptr;
        QVERIFY(kWaitFor([&] {
            list = qobject_cast<AttendanceRequestsScreen *>(m_env->navigator->top());
            return list && list->page().has_value();
        }));
        QCOMPARE(RequestTestEnv::ownQuery(m_env->server->requestsTo(kList).first()),
                 QString("scope=mine"));
        QCOMPARE(find<QLabel>("ar-note")->text(), S::t("att_requests_web_only"));
        const QList<QWidget *> cards = list->findChildren<QWidget *>("ar-card");
        QCOMPARE(cards.size(), 3);
        // 90 minutes read as 1h 30min; an absence without a type shows its period; a correction
        // without times leaves just the dash.
        QCOMPARE(cards.at(0)->findChild<QLabel *>("ar-detail")->text(), QString("1h 30min"));
        QCOMPARE(cards.at(1)->findChild<QLabel *>("ar-detail")->text(), QString("full_day"));
        QVERIFY(!cards.at(1)->findChild<QLabel *>("ar-person"));
        QCOMPARE(cards.at(2)->findChild<QLabel *>("ar-detail")->text(), QString(" – "));
        // The status chips say the state in the session's language, in the tone map's tones.
        const QList<std::pair<QString, QStringView>> chips{
            {"att_request_status_approved", u"success"},
            {"att_request_status_cancelled", u"neutral"},
            {"att_request_status_pending", u"pending"}};
        for (int i = 0; i < 3; ++i) {
            const auto *chip = cards.at(i)->findChild<KChipLabel *>("ar-status");
            QVERIFY(chip);
            QCOMPARE(chip->text(), S::t(chips.at(i).first));
            QCOMPARE(chip->chipStyle().tone, kToneOf(chips.at(i).second));
        }
        // tIn names the language, so these checks do not depend on the session's.
        QCOMPARE(S::tIn("en", "att_request_status_cancelled"), QString("Withdrawn"));
        QCOMPARE(S::tIn("jp", "att_request_status_pending"), QString("承認待ち"));
    }

    void detailLines_data()
    {
        QTest::addColumn<QByteArray>("request");
        QTest::addColumn<QString>("line");
        QTest::newRow("overtime without minutes") << j("{'kind':'overtime'}") << "0 min";
        // The type wins over the period when both are given.
        QTest::newRow("absence with type") << j("{'kind':'absence','attendance_type':'remote',"
                                                "'period':'am'}")
                                           << "remote";
        QTest::newRow("absence with nothing") << j("{'kind':'absence'}") << "";
        // A kind the screen does not know is shown like a correction, with its in and out times.
        QTest::newRow("correction") << j("{'kind':'x','requested_in_time':'08:00'}") << "08:00 – ";
    }
    void detailLines()
    {
        QFETCH(QByteArray, request);
        QFETCH(QString, line);
        kjson::Object answer;
        // One item wrapped in a list takes the same path as a real answer. The parse result is
        // dereferenced, so each row must be valid JSON.
        answer["items"] = kjson::Array{*kjson::parse(request)};
        const AttendanceRequestsPage page = AttendanceRequestsPage::fromJson(answer);
        QCOMPARE(AttendanceRequestsScreen::detailLine(page.items.value(0)), line);
    }

    void anEmptyListAndAReloadShowTheirStates()
    {
        m_list = j("{}");
        auto *list = new AttendanceRequestsScreen("mine");
        KNav::instance().push(list);
        QVERIFY(
            kWaitFor([&] { return list->page().has_value() && !list->loadCycle().isLoading(); }));
        QVERIFY(find<QWidget>("ar-empty"));
        // Set after the first load so that only the reload is slow. The indicator is checked
        // without a wait, so reload() has to show it before it returns.
        m_listDelay = 300;
        list->reload();
        // The whole body is the progress indicator until the answer arrives.
        QVERIFY(list->findChild<QWidget *>("ar-loading")->isVisible());
        QVERIFY(kWaitFor([&] { return !list->loadCycle().isLoading(); }));
    }
};

QTEST_MAIN(TstRequestHub)
#include "tst_request_hub.moc"
