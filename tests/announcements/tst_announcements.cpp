/*
 * Drives the announcements list and detail screens against a local HTTP server and checks both
 * what they show and which requests they send. Most tests go through open(), which builds a fresh
 * environment, scripts the server, pushes the list and waits for its first page; the others script
 * the server themselves to hold, fail or forbid requests. Screens work asynchronously, so a test
 * triggers an action, waits for a condition and then compares the recorded requests. Checks that
 * something did not happen come after events are drained or the screen has settled, since they
 * would otherwise pass too early.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "screens/announcements/announcements_screen.h"
#include "ui/runtime/pull_refresh.h"
#include "viewers/file_viewer_screen.h"

#include <QAbstractButton>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

namespace {

// List, detail, attachment and mark-read calls all use this one path, so the tests tell them apart
// by HTTP method and query.
const QString kPage = QStringLiteral("/api/mobile/brisel/v1/announcements_page.php");

/// One notch of the mouse wheel turned towards the top, over `viewport`.
void wheelUp(QWidget *viewport)
{
    // An angle delta of 120 is one standard wheel step, and a positive y scrolls towards the top.
    // sendEvent delivers synchronously, so the effect can be checked right after the call.
    const QPointF at(viewport->width() / 2.0, 20);
    QWheelEvent event(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &event);
}

} // namespace

class TstAnnouncements : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Answers the GETs of screens opened through open(). A test may replace it midway to change
    // the next answer.
    std::function<KScript(const KLocalHttpRequest &)> m_get;
    // Milliseconds the server holds back a POST answer; read at each request, so it can be set
    // after open().
    int m_postDelay = 0;

    AnnouncementsScreen *open(qint64 initialId = 0)
    {
        // The environment and its handlers must be in place before the push, because the pushed
        // screen starts loading on its own.
        m_env = std::make_unique<KScreenTestEnv>();
        m_get = [](const KLocalHttpRequest &) {
            return KScript::json(200, kFixture(QStringLiteral("announcements/list.json")));
        };
        // Looks m_get up at request time instead of copying it, which is what lets a later
        // assignment take effect.
        m_env->server->on("GET", kPage, [this](const KLocalHttpRequest &r) { return m_get(r); });
        m_env->server->on("POST", kPage, [this](const KLocalHttpRequest &) {
            return KScript::json(200, R"({"ok":true})").withDelay(m_postDelay);
        });
        auto *screen = new AnnouncementsScreen(initialId);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        // Waits for the page only; the load cycle may still be running, so tests that need an idle
        // screen wait for that separately.
        kWaitFor([&] { return screen->page().has_value(); });
        return screen;
    }
    // Recorded GETs in the order they arrived: index 0 is the list's first load. List, detail and
    // attachment requests are counted together.
    QList<KLocalHttpRequest> gets() const
    {
        QList<KLocalHttpRequest> list;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage)) {
            if (r.method == "GET")
                list.append(r);
        }
        return list;
    }
    QList<KLocalHttpRequest> posts() const
    {
        QList<KLocalHttpRequest> list;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kPage)) {
            if (r.method == "POST")
                list.append(r);
        }
        return list;
    }
    // Null while another screen is on top, so it serves both to wait for the detail and to check
    // that it has not opened.
    AnnouncementDetailScreen *detail() const
    {
        return qobject_cast<AnnouncementDetailScreen *>(KScreen::within(m_env->top()));
    }

private slots:
    // Qt Test runs this after each test function, also when a failed check has returned early.
    void cleanup() { m_env.reset(); }

    void aFailedFirstLoadShowsTheErrorPaneAndRetries()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // Captured by reference, so flipping it changes the next answer without registering the
        // handler again.
        bool down = true;
        m_env->server->on("GET", kPage, [&down](const KLocalHttpRequest &) {
            return down ? KScript::json(500, R"({"message":"Fora do ar"})")
                        : KScript::json(200, kFixture(QStringLiteral("announcements/list.json")));
        });
        auto *screen = new AnnouncementsScreen(0);
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        auto *pane = screen->findChild<QWidget *>(QStringLiteral("screen-error"));
        QVERIFY(pane && pane->isVisible());
        QVERIFY(!screen->page());
        QCOMPARE(m_env->snack(), QString());
        down = false;
        auto *retry = pane->findChild<QAbstractButton *>(QStringLiteral("error_retry"));
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return screen->page().has_value(); }));
        QVERIFY(kWaitFor([&] { return !screen->showsFailure(); }));
        // Looks for a visible hero, because findChildren also returns hidden widgets.
        QVERIFY(kWaitFor([&] {
            for (const QWidget *hero : screen->findChildren<QWidget *>(QStringLiteral("ann_hero")))
                if (hero->isVisible())
                    return true;
            return false;
        }));
    }

    void answerAskedInAnotherLanguageIsNotShown()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // Holds each exchange unanswered, so the test decides when an answer arrives relative to
        // the language change.
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPage, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        auto *screen = new AnnouncementsScreen;
        kDetach(KNav::instance().push(screen), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        held[0]->respondJson(200, kFixture(QStringLiteral("announcements/list.json")));
        // The English answer is dropped and the list is asked for again, in Portuguese.
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        // Gives a wrongly accepted first answer the chance to appear before the checks that it did
        // not.
        kDrainEvents();
        QVERIFY(!screen->page());
        QVERIFY(!screen->findChild<QWidget *>(QStringLiteral("ann_card_7")));
        // The dropped answer does not end the load; it stays open until the second request is
        // answered.
        QVERIFY(screen->loadCycle().isLoading());
        held[1]->respondJson(200, kFixture(QStringLiteral("announcements/list.json")));
        QVERIFY(kWaitFor(
            [&] { return screen->page().has_value() && !screen->loadCycle().isLoading(); }));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("ann_card_7")));
    }

    void detailAnswerAskedInAnotherLanguageIsNotShown()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_env->server->onRaw("GET", kPage, [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        // Three distinct titles show which source won: "Passed in" must survive the dropped
        // English answer and give way only to "Em portugues".
        auto *page = new AnnouncementDetailScreen(
            AnnouncementRecord::fromJson(
                kjson::parse(R"({"id":7,"title":"Passed in"})")->as_object()),
            AnnouncementLabels());
        kDetach(KNav::instance().push(page), QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        kAwait(KSession::instance().setLang(QStringLiteral("pt")));
        held[0]->respondJson(200, R"({"items":[{"id":7,"title":"In English"}]})");
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        kDrainEvents();
        QCOMPARE(page->item().title, QStringLiteral("Passed in"));
        held[1]->respondJson(200, R"({"items":[{"id":7,"title":"Em portugues"}]})");
        QVERIFY(kWaitFor([&] { return !page->loadCycle().isLoading(); }));
        QCOMPARE(page->item().title, QStringLiteral("Em portugues"));
    }

    void pullPastTheTopReloads()
    {
        AnnouncementsScreen *screen = open();
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        auto *list = screen->findChild<QScrollArea *>(QStringLiteral("ann_list"));
        QVERIFY(list);
        QCOMPARE(list->verticalScrollBar()->value(), 0);
        auto *pull = screen->findChild<KPullRefresh *>();
        QVERIFY(pull);
        QCOMPARE(pull->area(), list);
        // Baseline for the counts below: the wheel pull must bring it to before + 1 and F5 to
        // before + 2.
        const qsizetype before = gets().size();
        wheelUp(list->viewport());
        wheelUp(list->viewport());
        kDrainEvents();
        QCOMPARE(gets().size(), before); // two notches are not a pull yet
        QVERIFY(!screen->loadCycle().isLoading());
        // The third notch brings the turn to 360 units and starts the reload within the event
        // itself, so loading is checked without a wait.
        wheelUp(list->viewport());
        QVERIFY(screen->loadCycle().isLoading());
        QVERIFY(pull->showsBusy()); // the bar along the list's top while it reloads
        QVERIFY(kWaitFor(
            [&] { return gets().size() == before + 1 && !screen->loadCycle().isLoading(); }));
        QVERIFY(!pull->showsBusy());

        // F5 is the same gesture.
        QTest::keyClick(screen, Qt::Key_F5);
        QVERIFY(pull->showsBusy());
        QVERIFY(kWaitFor(
            [&] { return gets().size() == before + 2 && !screen->loadCycle().isLoading(); }));
        QVERIFY(!pull->showsBusy());
    }

    // A screen reader finds a name on every control of the list it can press, the cards too.
    void everyControlReadsAName()
    {
        AnnouncementsScreen *screen = open();
        QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
        const QStringList unnamed = kUnnamedControls(screen);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
        // Without this, a screen with no controls at all would pass the check above.
        QVERIFY(!kNamedControls(screen).isEmpty());
    }

    void listQueriesFollowTheServersReadFilter()
    {
        AnnouncementsScreen *screen = open();
        // The first request carries no read filter, as no answer has named one yet. The fixture's
        // answer sets "all", and the next query repeats it as read=all.
        QCOMPARE(KScreenTestEnv::ownQuery(gets().at(0)),
                 QStringLiteral("lite=1&translation_watch=1&scope="));
        QCOMPARE(*screen->readFilter(), QStringLiteral("all"));
        screen->setScope(QStringLiteral("company"));
        QVERIFY(kWaitFor([&] { return gets().size() == 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().at(1)),
                 QStringLiteral("lite=1&translation_watch=1&read=all&scope=company"));
        // Cards: object records only; the paper clip stays without an address.
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("ann_card_7")));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("ann_card_8"))
                    ->findChild<QWidget *>(QStringLiteral("ann_clip")));

        // A failed reload keeps the cards and says nothing.
        m_get = [](const KLocalHttpRequest &) { return KScript::json(500, R"({"error":"x"})"); };
        // Clearing the scope sends the third request, which meets the failing answer; the earlier
        // cards must survive it.
        screen->setScope(QString());
        QVERIFY(kWaitFor([&] { return gets().size() == 3 && !screen->loadCycle().isLoading(); }));
        QVERIFY(screen->findChild<QWidget *>(QStringLiteral("ann_card_7")));
        QVERIFY(!screen->showsFailure());
        QVERIFY(m_env->snack().isEmpty());
    }

    void unreadCardIsMarkedReadBeforeTheDetail()
    {
        AnnouncementsScreen *screen = open();
        // Keeps the mark-read answer open long enough to see that the detail waits for it. The
        // 5000 ms wait below has to stay longer than this delay.
        m_postDelay = 2000;
        kDetach(screen->openRecord(AnnouncementRecord::fromJson(
                    kjson::parse(R"({"id":7,"read_by_me":false})")->as_object())),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return posts().size() == 1; }));
        QCOMPARE(kBodyOf(posts().first()), QByteArray(R"({"action":"mark_read","id":7})"));
        kDrainEvents(); // the mark is still on its way
        QVERIFY(!detail());
        QVERIFY(kWaitFor([&] { return detail() != nullptr; }, 5000));
        const qsizetype before = gets().size();
        m_env->navigator->back();
        QVERIFY(kWaitFor([&] { return gets().size() > before; }));

        // A read record posts nothing.
        kDetach(screen->openRecord(AnnouncementRecord::fromJson(
                    kjson::parse(R"({"id":8,"read_by_me":true})")->as_object())),
                QStringLiteral("test"));
        QVERIFY(kWaitFor([&] { return detail() != nullptr; }));
        // The count still includes the first record's post, so 1 means that the read record added
        // none.
        QCOMPARE(posts().size(), 1);
    }

    void missingInitialIdOpensNothing()
    {
        AnnouncementsScreen *screen = open(42);
        // Forces a second load, so the missing id is tested against a reload as well as the first
        // answer.
        screen->setScope(QStringLiteral("x"));
        QVERIFY(kWaitFor([&] { return gets().size() == 2 && !screen->loadCycle().isLoading(); }));
        QVERIFY(kSettle());
        QVERIFY(posts().isEmpty());
        QCOMPARE(m_env->top(), static_cast<QWidget *>(screen));
    }

    void nativeAttachmentOpensInTheViewer()
    {
        // The initial id alone opens the detail; nothing is pressed. Its request therefore follows
        // the list's, at index 1.
        open(7);
        QVERIFY(kWaitFor([&] { return detail() != nullptr; }));
        AnnouncementDetailScreen *page = detail();
        QVERIFY(kWaitFor([&] { return gets().size() >= 2; }));
        QCOMPARE(KScreenTestEnv::ownQuery(gets().at(1)),
                 QStringLiteral("id=7&translation_watch=1"));
        kDetach(page->openAttachment(), QStringLiteral("test"));
        QVERIFY(
            kWaitFor([&] { return qobject_cast<KFileViewerScreen *>(m_env->top()) != nullptr; }));
        // The viewer can be on top before its request is recorded. This wait also ensures that the
        // loop below has at least one attachment request to check.
        QVERIFY(kWaitFor([&] {
            for (const KLocalHttpRequest &r : gets()) {
                if (r.rawQuery.contains("attachment=1"))
                    return true;
            }
            return false;
        }));
        for (const KLocalHttpRequest &r : gets()) {
            if (!r.rawQuery.contains("attachment=1"))
                continue;
            // ownQuery leaves out the shared parameters, so the tenant is checked on the raw query
            // instead.
            QCOMPARE(KScreenTestEnv::ownQuery(r), QStringLiteral("id=7&attachment=1"));
            QVERIFY(r.rawQuery.contains("tenant=acme"));
            QCOMPARE(r.header("Authorization"), QByteArray("Bearer T"));
        }
    }

    void detailWithoutAttachmentAddressShowsNoAttachment()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // An attachment name with an empty address must show no attachment, and id 0 must cause no
        // request. The missing reader counts read as "0/0".
        auto *page = new AnnouncementDetailScreen(
            AnnouncementRecord::fromJson(
                kjson::parse(R"({"id":0,"title":"T","attachment_name":"x.xlsx","attachment_url":"",
                            "blocks":[],"body":"b","body_original":"o"})")
                    ->as_object()),
            AnnouncementLabels());
        m_env->place(page);
        QVERIFY(!page->findChild<QWidget *>(QStringLiteral("ann_attachment")));
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("ann_detail_readers"))->text(),
                 QStringLiteral("0/0"));
        // "b" and "o" differ, so the label shows that the switch really moved from the body to the
        // original text.
        page->setShowOriginal(true);
        QCOMPARE(page->findChild<QLabel *>(QStringLiteral("ann_body_text"))->text(),
                 QStringLiteral("o"));
        QVERIFY(kSettle());
        QVERIFY(m_env->server->requests().isEmpty());
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class is
// declared in a .cpp file, so its moc output has to be included below.
QTEST_MAIN(TstAnnouncements)
#include "tst_announcements.moc"
