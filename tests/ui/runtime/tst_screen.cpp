/*
 * Runs a small screen against a loopback server and checks how the screen base class handles
 * loads: failures, reloads, superseded answers, snapshots and tab focus. Each load carries a
 * ticket and looks at it after its answer arrives; a dead ticket means that the screen is gone or
 * a newer load has begun, so the answer is dropped. Trace counts answers that arrived and answers
 * that were used, and the difference between the two proves a drop. Tests either script replies in
 * advance or hold exchanges open to choose the order of answers.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "ui/kit/error_pane.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"
#include "ui/timers/tab_focus.h"

#include <QAbstractButton>
#include <QLabel>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

/// What every test screen did, kept outside the screens so that it outlives them.
struct Trace {
    int answers = 0; ///< loads whose answer arrived
    int applied = 0; ///< loads that went on to touch their screen
};

/// A screen that loads one page from the loopback server and shows its body; "load more"
/// appends the body of `<url>/more`. With a snapshot URL it reads its snapshot from there
/// before the first load.
class PageScreen final : public KScreen {
public:
    PageScreen(QString url, std::shared_ptr<Trace> trace, bool snapshot, QString snapshotUrl = {})
        : m_url(std::move(url)), m_snapshotUrl(std::move(snapshotUrl)), m_trace(std::move(trace)),
          m_snapshot(snapshot)
    {
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        layout->addWidget(m_label);
    }
    using KScreen::nextTicket;
    using KScreen::reloadBanner;
    using KScreen::setFocusTab;
    using KScreen::setReloadBannerRetry;

    [[nodiscard]] QString shown() const { return m_label->text(); }
    [[nodiscard]] QLabel *label() const { return m_label; }
    /// A header above the page that a failed load leaves in view.
    void keepHeader()
    {
        // Position 0 puts the header above the label, and the failure pane is then tied to the
        // label, so a failed load leaves the header uncovered.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, new QLabel("header", this));
        setFailurePaneArea(m_label);
    }
    // Builds the exception without throwing it, since the action failure is handed over as an
    // exception pointer.
    void failAction() { showActionFailure(std::make_exception_ptr(std::runtime_error("nope"))); }
    void loadMore()
    {
        // Goes through reloadWith(), so it shares the ticket and loading state with reload():
        // whichever starts later makes the other's answer stale.
        reloadWith([this](KLoadTicket ticket) { return fetch(ticket, m_url + "/more", true); });
    }
    void reloadOnTabFocus() override
    {
        // Counts the call before passing it on, so the tests can tell notifications apart from the
        // loads they start.
        ++tabFocusReloads;
        KScreen::reloadOnTabFocus();
    }
    int tabFocusReloads = 0;

protected:
    bool restoreSnapshot() override
    {
        if (m_snapshot)
            m_label->setText("snapshot");
        // The return value says whether content is now in view, which decides between the pane and
        // the snack bar when the load fails.
        return m_snapshot;
    }
    QCoro::Task<bool> restoreSnapshotAsync(KLoadTicket ticket) override
    {
        // Without a snapshot URL the synchronous variant answers, so the same class covers both
        // ways of restoring.
        if (m_snapshotUrl.isEmpty())
            co_return restoreSnapshot();
        KHttpRequest request;
        request.url = QUrl(m_snapshotUrl);
        const KHttpResponse response = co_await KHttpTransport::instance().send(request);
        // The ticket is tested before the label is touched, as the screen may have been closed or
        // reloaded during the wait. Returning false reports that no snapshot was shown.
        if (!ticket || response.status != 200)
            co_return false;
        m_label->setText(QString::fromUtf8(response.body));
        co_return true;
    }
    QCoro::Task<void> load(KLoadTicket ticket) override { return fetch(ticket, m_url, false); }

private:
    // The parameters are taken by value because a coroutine keeps its own copies across a
    // suspension; the URL made in loadMore() is a temporary that would otherwise be gone.
    QCoro::Task<void> fetch(KLoadTicket ticket, QString url, bool append)
    {
        KHttpRequest request;
        request.url = QUrl(url);
        // Copied out of the object before the wait: when the answer comes the screen may no longer
        // exist, and reading m_trace would then touch freed memory. The local pointer keeps the
        // counters alive.
        auto trace = m_trace;
        const KHttpResponse response = co_await KHttpTransport::instance().send(request);
        ++trace->answers;
        // Nothing that belongs to the screen may be used above this check. A late answer leaves
        // here quietly, so even a late error is not reported.
        if (!ticket)
            co_return;
        // Counted before the status is looked at, so a failed load with a live ticket counts as
        // applied too. The failure tests wait for exactly that.
        ++trace->applied;
        if (response.status != 200)
            throw std::runtime_error("falhou " + std::to_string(response.status));
        const QString body = QString::fromUtf8(response.body);
        // With "one" in view and "newest" arriving, appending gives "one+newest", while a plain
        // load replaces the text.
        m_label->setText(append ? m_label->text() + "+" + body : body);
    }

    QString m_url;
    QString m_snapshotUrl;
    std::shared_ptr<Trace> m_trace;
    bool m_snapshot;
    QLabel *m_label = nullptr;
};

} // namespace

class TestScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_server = std::make_unique<KLoopbackServer>();
        m_trace = std::make_shared<Trace>();
        m_window = std::make_unique<QWidget>();
        m_window->resize(420, 640);
        auto *layout = new QVBoxLayout(m_window.get());
        m_nav = new KNavigator(m_window.get());
        layout->addWidget(m_nav);
        m_window->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
    }
    void cleanup()
    {
        // The window goes first, and its screens with it, while the server they talk to still
        // exists.
        m_window.reset();
        m_server.reset();
    }

    void failedLoadShowsPaneOrSnackBar_data()
    {
        QTest::addColumn<bool>("snapshot");
        QTest::newRow("nothing shown yet: the pane with retry") << false;
        QTest::newRow("a snapshot is shown: a red snack bar") << true;
    }
    void failedLoadShowsPaneOrSnackBar()
    {
        QFETCH(bool, snapshot);
        // Two replies to the same path are used in turn: the first request fails with 500, the
        // repeated one gets "fresh".
        m_server->on("GET", "/page", KScript::json(500, "{}"));
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "fresh"));
        auto *screen = open(snapshot);
        QVERIFY(
            kWaitFor([&] { return m_trace->applied == 1 && !screen->loadCycle().isLoading(); }));
        // An empty screen gets the pane; a screen that already shows something keeps it and
        // reports the failure in a snack bar.
        QCOMPARE(screen->showsFailure(), !snapshot);
        KSnackBar *bar = KSnackBar::current(screen);
        QCOMPARE(bar != nullptr, snapshot);
        if (snapshot) {
            QCOMPARE(bar->tone(), KSnackTone::Failure);
            QCOMPARE(screen->shown(), "snapshot");
            // Each row repeats the load by the means at hand: F5 over the snapshot, the retry
            // button in the pane. Both lead to the second reply.
            QTest::keyClick(screen, Qt::Key_F5);
        } else {
            auto *pane = screen->findChild<KErrorPane *>("screen-error");
            QVERIFY(pane && pane->isVisible());
            auto *retry = pane->findChild<QAbstractButton *>("error_retry");
            QVERIFY(retry && retry->isVisible());
            retry->click();
        }
        QVERIFY(kWaitFor([&] { return screen->shown() == "fresh"; }));
        QVERIFY(kWaitFor([&] { return !screen->showsFailure(); }));
        QCOMPARE(m_server->requestsTo("/page").size(), 2);
    }

    void failurePaneKeepsToItsArea()
    {
        m_server->on("GET", "/page", KScript::json(500, "{}"));
        auto *screen = open(false);
        // Called before events have run, so the pane's area is in place by the time the 500 is
        // handled.
        screen->keepHeader();
        QVERIFY(kWaitFor([&] { return screen->showsFailure(); }));
        auto *pane = screen->findChild<KErrorPane *>("screen-error");
        QCOMPARE(pane->geometry(), screen->label()->geometry());
        // A pane over the whole screen would start at 0; the header pushes it down.
        QVERIFY(pane->y() > 0);
        // It follows its area as the layout changes.
        m_window->resize(520, 760);
        // The window was 420 wide, so a pane wider than that proves that it grew and did not
        // merely match a label that had not been laid out yet.
        QVERIFY(kWaitFor([&] {
            return pane->width() > 420 && pane->geometry() == screen->label()->geometry();
        }));
    }

    void reloadKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("loads");
        // The loads column includes the first load that opening causes: 2 means one reload, 1
        // means none.
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << 2;
        QTest::newRow("Ctrl+R") << int(Qt::Key_R) << int(Qt::ControlModifier) << 2;
        QTest::newRow("Ctrl+Shift+R is not a reload")
            << int(Qt::Key_R) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1;
    }
    void reloadKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, loads);
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "ok"));
        auto *screen = open(false);
        QVERIFY(kWaitFor([&] { return m_trace->applied == 1; }));
        auto *label = screen->findChild<QLabel *>();
        // The key goes to the label, a child, so the screen has to notice it from inside its own
        // content.
        QTest::keyClick(label, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        // In the row without a reload this holds almost at once; there the request count that
        // follows is the stronger check.
        QVERIFY(kWaitFor(
            [&] { return m_trace->applied == loads && !screen->loadCycle().isLoading(); }));
        QCOMPARE(m_server->requestsTo("/page").size(), loads);
    }

    void lateAnswersTouchNothing_data()
    {
        QTest::addColumn<bool>("closeScreen");
        QTest::newRow("screen closed while loading") << true;
        QTest::newRow("newer load started") << false;
    }
    void lateAnswersTouchNothing()
    {
        QFETCH(bool, closeScreen);
        // Held exchanges stay unanswered until the test responds, which lets it deliver answers in
        // the opposite order to the requests.
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        // A QPointer turns null when the screen is destroyed, so the test can wait for the
        // deletion without touching a dead object.
        QPointer<PageScreen> screen = open(false);
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        if (closeScreen) {
            QVERIFY(m_nav->pop());
            QVERIFY(kWaitFor([&] { return screen.isNull(); }));
        } else {
            screen->reload();
            QVERIFY(kWaitFor([&] { return held.size() == 2; }));
            held[1]->respond(200, {{"Content-Type", "text/plain"}}, "second");
            QVERIFY(kWaitFor([&] { return m_trace->applied == 1; }));
        }
        // The late answer is a 500 on purpose: if it got through, it would leave a visible failure
        // and not just a changed text.
        held[0]->respond(500, {{"Content-Type", "text/plain"}}, "first");
        QVERIFY(kWaitFor([&] { return m_trace->answers == int(held.size()); }));
        QCoreApplication::processEvents();
        // After closing, the single answer was dropped, hence 0. With a newer load, the second
        // answer was used and the first one dropped, hence 1.
        QCOMPARE(m_trace->applied, closeScreen ? 0 : 1);
        QVERIFY(!KSnackBar::current(m_window.get()));
        if (!closeScreen) {
            QCOMPARE(screen->shown(), "second");
            QVERIFY(!screen->showsFailure());
        }
    }

    // Every row loads successfully, fails a reload over that content and then recovers; the choice
    // decides how the middle step is shown.
    void failedReloadOverContentShowsTheChosenFailure_data()
    {
        QTest::addColumn<KReloadFailure>("choice");
        QTest::addColumn<bool>("placeBanner");
        QTest::addColumn<bool>("retry");
        QTest::newRow("default: red snack bar") << KReloadFailure::SnackBar << false << false;
        QTest::newRow("silent") << KReloadFailure::Silent << false << false;
        QTest::newRow("banner floating at the top") << KReloadFailure::Banner << false << false;
        QTest::newRow("banner in the screen's layout") << KReloadFailure::Banner << true << false;
        QTest::newRow("banner with its retry") << KReloadFailure::Banner << true << true;
        QTest::newRow("error pane") << KReloadFailure::Pane << false << false;
    }
    void failedReloadOverContentShowsTheChosenFailure()
    {
        QFETCH(KReloadFailure, choice);
        QFETCH(bool, placeBanner);
        QFETCH(bool, retry);
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "first"));
        m_server->on("GET", "/page", KScript::json(500, R"({"message":"Servidor ocupado"})"));
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "third"));
        auto *screen = open(false);
        // The snack bar row sets nothing, so the comparison after this proves that it is the
        // default.
        if (choice != KReloadFailure::SnackBar)
            screen->loadCycle().setReloadFailure(choice);
        QCOMPARE(screen->loadCycle().reloadFailure(), choice);
        screen->setReloadBannerRetry(retry);
        if (placeBanner) // above the content, as a screen puts it under its title
            static_cast<QVBoxLayout *>(screen->layout())->insertWidget(0, screen->reloadBanner());
        QVERIFY(
            kWaitFor([&] { return m_trace->applied == 1 && !screen->loadCycle().isLoading(); }));
        QCOMPARE(screen->shown(), "first");

        screen->reload();
        QVERIFY(
            kWaitFor([&] { return m_trace->applied == 2 && !screen->loadCycle().isLoading(); }));
        QCoreApplication::processEvents();
        QCOMPARE(screen->shown(), "first"); // the content stays in every case
        KSnackBar *bar = KSnackBar::current(screen);
        QCOMPARE(bar != nullptr, choice == KReloadFailure::SnackBar);
        if (bar)
            QCOMPARE(bar->tone(), KSnackTone::Failure);
        QCOMPARE(screen->showsReloadBanner(), choice == KReloadFailure::Banner);
        QCOMPARE(screen->showsFailure(), choice == KReloadFailure::Pane);
        if (choice == KReloadFailure::Banner) {
            auto *banner = screen->findChild<QWidget *>("screen-error-banner");
            QVERIFY(banner && banner->isVisible());
            // The banner is a direct child of the screen whether it floats or sits in the layout.
            QCOMPARE(banner->parentWidget(), screen);
            QVERIFY(banner->geometry().top() < screen->height() / 2);
            auto *text = banner->findChild<QLabel *>();
            QVERIFY(text);
            QCOMPARE(text->textFormat(), Qt::PlainText);
            QCOMPARE(banner->findChild<QAbstractButton *>("screen-error-retry") != nullptr, retry);
        }

        // Clears the failure message first, so the final check sees only what the successful load
        // leaves behind.
        KSnackBar::hide(screen);
        // The banner's retry and a plain reload have to lead to the same clean state.
        if (retry)
            screen->findChild<QAbstractButton *>("screen-error-retry")->click();
        else
            screen->reload();
        QVERIFY(kWaitFor(
            [&] { return screen->shown() == "third" && !screen->loadCycle().isLoading(); }));
        QVERIFY(!screen->showsReloadBanner());
        QVERIFY(!screen->showsFailure());
        QVERIFY(!KSnackBar::current(screen));
    }

    void loadEntriesShareOneTicket_data()
    {
        QTest::addColumn<bool>("moreFirst");
        QTest::newRow("a reload supersedes a held load more") << true;
        QTest::newRow("load more supersedes a held reload") << false;
    }
    void loadEntriesShareOneTicket()
    {
        QFETCH(bool, moreFirst);
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "one"));
        auto *screen = open(false);
        QVERIFY(
            kWaitFor([&] { return m_trace->applied == 1 && !screen->loadCycle().isLoading(); }));

        // Holding starts after the first load has finished, so held[0] and held[1] are the two
        // competing loads, in the order of their requests.
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        auto hold = [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        };
        m_server->onRaw("GET", "/page/more", hold);
        m_server->onRaw("GET", "/page", hold);
        if (moreFirst) {
            screen->loadMore();
            QVERIFY(kWaitFor([&] { return held.size() == 1; }));
            QVERIFY(screen->loadCycle().isLoading());
            screen->reload();
        } else {
            screen->reload();
            QVERIFY(kWaitFor([&] { return held.size() == 1; }));
            screen->loadMore();
        }
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        held[1]->respond(200, {{"Content-Type", "text/plain"}}, "newest");
        QVERIFY(
            kWaitFor([&] { return m_trace->applied == 2 && !screen->loadCycle().isLoading(); }));
        held[0]->respond(200, {{"Content-Type", "text/plain"}}, "stale");
        // Three answers are in: the first load and both held ones. Two were applied, as the stale
        // one was dropped.
        QVERIFY(kWaitFor([&] { return m_trace->answers == 3; }));
        QCoreApplication::processEvents();
        QCOMPARE(m_trace->applied, 2);
        // If the reload came last it replaced the text with "newest"; if load more came last it
        // appended to "one".
        QCOMPARE(screen->shown(), moreFirst ? QString("newest") : QString("one+newest"));

        // A ticket taken for a load the screen runs itself ends the loading state and drops
        // the answer of the load in flight.
        screen->reload();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        QVERIFY(screen->loadCycle().isLoading());
        // Taking a ticket by hand makes the load in flight stale, and loading ends at once
        // although its answer is still held.
        const KLoadTicket own = screen->nextTicket();
        QVERIFY(!screen->loadCycle().isLoading());
        QVERIFY(own.alive());
        held[2]->respond(500, {{"Content-Type", "text/plain"}}, "late");
        QVERIFY(kWaitFor([&] { return m_trace->answers == 4; }));
        QCoreApplication::processEvents();
        QVERIFY(!KSnackBar::current(screen));
        // The late 500 neither showed a snack bar nor ended the ticket taken above.
        QVERIFY(own.alive());
    }

    void snapshotRestoreCanAwait_data()
    {
        QTest::addColumn<bool>("reloadWhileReading");
        QTest::newRow("the snapshot shows, then the first load with its ticket") << false;
        QTest::newRow("a reload during the read drops the snapshot") << true;
    }
    void snapshotRestoreCanAwait()
    {
        QFETCH(bool, reloadWhileReading);
        std::shared_ptr<KLocalHttpExchange> snapshot;
        m_server->onRaw("GET", "/snap", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            snapshot = std::move(exchange);
        });
        // The failing reply in the other row is what shows that a restored snapshot counts as
        // content.
        if (reloadWhileReading)
            m_server->on("GET", "/page", KScript::raw(200, "text/plain", "fresh"));
        else
            m_server->on("GET", "/page", KScript::json(500, "{}"));
        m_nav->push(new QLabel("root"));
        auto *screen = new PageScreen(m_server->origin() + "/page", m_trace, false,
                                      m_server->origin() + "/snap");
        m_nav->push(screen);
        QVERIFY(kWaitFor([&] { return snapshot != nullptr; }));
        // Reading the snapshot is already part of loading, so the state is on before any request
        // for the page.
        QVERIFY(screen->loadCycle().isLoading());
        QCOMPARE(m_server->requestsTo("/page").size(), 0); // the load waits for the snapshot
        if (reloadWhileReading) {
            screen->reload();
            QVERIFY(kWaitFor([&] { return screen->shown() == "fresh"; }));
        }
        snapshot->respond(200, {{"Content-Type", "text/plain"}}, "snapshot");
        if (reloadWhileReading) {
            QVERIFY(kWaitFor([&] { return !screen->loadCycle().isLoading(); }));
            QCoreApplication::processEvents();
            QCOMPARE(screen->shown(), "fresh");
            // A single request means that the reload took the place of the first load; the
            // superseded restore did not start one of its own afterwards.
            QCOMPARE(m_server->requestsTo("/page").size(), 1);
        } else {
            QVERIFY(kWaitFor(
                [&] { return m_trace->applied == 1 && !screen->loadCycle().isLoading(); }));
            // The snapshot counts as content: the failed first load keeps it with a snack bar.
            QCOMPARE(screen->shown(), "snapshot");
            QVERIFY(!screen->showsFailure());
            QVERIFY(KSnackBar::current(screen));
        }
    }

    void tabFocusReloadsChosenScreens()
    {
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "ok"));
        auto *screen = open(false);
        QVERIFY(kWaitFor([&] { return m_trace->applied == 1; }));
        // The instance is shared by the whole process, so the test ends by choosing tab 0 again
        // and leaves no other tab selected.
        KTabFocus *focus = KTabFocus::instance();
        focus->select(0);
        focus->select(3);
        QCOMPARE(screen->tabFocusReloads, 0); // nothing without a chosen tab

        screen->setFocusTab(3);
        focus->select(0);
        QCOMPARE(screen->tabFocusReloads, 0);
        focus->select(3);
        QCOMPARE(screen->tabFocusReloads, 1);
        focus->select(3); // the tab that is already chosen: nothing
        QCOMPARE(screen->tabFocusReloads, 1);
        focus->renotify(); // a page opened from the bar closed over it
        QCOMPARE(screen->tabFocusReloads, 2);
        // Two reloads: the second supersedes the first.
        QVERIFY(
            kWaitFor([&] { return m_trace->answers == 3 && !screen->loadCycle().isLoading(); }));
        // Three answers came in, for the first load and the two reloads, but the first reload was
        // dropped by the second: 2 applied.
        QCOMPARE(m_trace->applied, 2);

        // A desktop tab chosen again: its navigator tells the screen on top, inside its page.
        auto *wrapper = new QWidget;
        // The screen sits inside a plain page, so the navigator has to look into the page on top
        // and not just test whether it is a screen itself.
        auto *inner = new PageScreen(m_server->origin() + "/page", m_trace, false);
        (new QVBoxLayout(wrapper))->addWidget(inner);
        m_nav->push(wrapper);
        m_nav->notifyTabFocus();
        QCOMPARE(inner->tabFocusReloads, 1);
        // The covered screen is not told; its count stays where it was.
        QCOMPARE(screen->tabFocusReloads, 2);

        // With -1 the screen follows no tab, so choosing tab 3 again has no effect.
        screen->setFocusTab(-1);
        focus->select(0);
        focus->select(3);
        QCOMPARE(screen->tabFocusReloads, 2);
        focus->select(0);
    }

    void failedActionShowsRedSnackBarAndCoveringHidesTheScreen()
    {
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "ok"));
        auto *screen = open(false);
        QVERIFY(kWaitFor([&] { return m_trace->applied == 1; }));
        screen->failAction();
        QCOMPARE(KSnackBar::current(screen)->tone(), KSnackTone::Failure);

        QVERIFY(screen->isShownToUser());
        m_nav->push(new QLabel("over"));
        // Covering the screen takes effect at once, with no events run in between.
        QVERIFY(!screen->isShownToUser());
        QVERIFY(!screen->isVisible()); // screen timers pause on the hide
        m_nav->pop();
        QVERIFY(screen->isShownToUser());
        KOverlayHost::of(screen)->showSheet(new QLabel("sheet"));
        // A sheet counts as covering too, even though it is an overlay and not a page of the
        // navigator.
        QVERIFY(!screen->isShownToUser());
    }

private:
    PageScreen *open(bool snapshot)
    {
        auto *screen = new PageScreen(m_server->origin() + "/page", m_trace, snapshot);
        // A label goes to the bottom of an empty navigator first, so the screen under test has a
        // page below it that pop() can return to.
        if (m_nav->depth() == 0)
            m_nav->push(new QLabel("root"));
        m_nav->push(screen);
        return screen;
    }

    KTestRoot m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::shared_ptr<Trace> m_trace;
    std::unique_ptr<QWidget> m_window;
    KNavigator *m_nav = nullptr;
};

QTEST_MAIN(TestScreen)
#include "tst_screen.moc"
