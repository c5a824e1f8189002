#include "loopback_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "ui/kit/error_pane.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/motion.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/snack_bar.h"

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

/// A screen that loads one page from the loopback server and shows its body.
class PageScreen final : public KScreen {
public:
    PageScreen(QString url, std::shared_ptr<Trace> trace, bool snapshot)
        : m_url(std::move(url)), m_trace(std::move(trace)), m_snapshot(snapshot)
    {
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        layout->addWidget(m_label);
    }
    [[nodiscard]] QString shown() const { return m_label->text(); }
    void failAction() { showActionFailure(std::make_exception_ptr(std::runtime_error("nope"))); }

protected:
    bool restoreSnapshot() override
    {
        if (m_snapshot)
            m_label->setText("snapshot");
        return m_snapshot;
    }
    QCoro::Task<void> load(KLoadTicket ticket) override
    {
        KHttpRequest request;
        request.url = QUrl(m_url);
        auto trace = m_trace;
        const KHttpResponse response = co_await KHttpTransport::instance().send(request);
        ++trace->answers;
        if (!ticket)
            co_return;
        ++trace->applied;
        if (response.status != 200)
            throw std::runtime_error("falhou " + std::to_string(response.status));
        m_label->setText(QString::fromUtf8(response.body));
    }

private:
    QString m_url;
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
        m_server->on("GET", "/page", KScript::json(500, "{}"));
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "fresh"));
        auto *screen = open(snapshot);
        QVERIFY(kWaitFor([&] { return m_trace->applied == 1 && !screen->isLoading(); }));
        QCOMPARE(screen->showsFailure(), !snapshot);
        KSnackBar *bar = KSnackBar::current(screen);
        QCOMPARE(bar != nullptr, snapshot);
        if (snapshot) {
            QCOMPARE(bar->tone(), KSnackTone::Failure);
            QCOMPARE(screen->shown(), "snapshot");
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

    void reloadKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("loads");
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
        QTest::keyClick(label, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(kWaitFor([&] { return m_trace->applied == loads && !screen->isLoading(); }));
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
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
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
        held[0]->respond(500, {{"Content-Type", "text/plain"}}, "first");
        QVERIFY(kWaitFor([&] { return m_trace->answers == int(held.size()); }));
        QCoreApplication::processEvents();
        QCOMPARE(m_trace->applied, closeScreen ? 0 : 1);
        QVERIFY(!KSnackBar::current(m_window.get()));
        if (!closeScreen) {
            QCOMPARE(screen->shown(), "second");
            QVERIFY(!screen->showsFailure());
        }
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
        QVERIFY(!screen->isShownToUser());
        QVERIFY(!screen->isVisible()); // screen timers pause on the hide
        m_nav->pop();
        QVERIFY(screen->isShownToUser());
        KOverlayHost::of(screen)->showSheet(new QLabel("sheet"));
        QVERIFY(!screen->isShownToUser());
    }

private:
    PageScreen *open(bool snapshot)
    {
        auto *screen = new PageScreen(m_server->origin() + "/page", m_trace, snapshot);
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
