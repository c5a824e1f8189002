#include "loopback_server.h"
#include "test_support.h"

#include "core/http_transport.h"
#include "core/json.h"
#include "core/session.h"
#include "core/workspace.h"
#include "l10n/s.h"
#include "ui/kit/error_pane.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/motion.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <stdexcept>

namespace {

/// A panel (no screen) that owns a load cycle and shows the body of one page.
class Panel final : public QWidget {
public:
    explicit Panel(QString url) : m_url(std::move(url))
    {
        auto *layout = new QVBoxLayout(this);
        m_label = new QLabel(this);
        layout->addWidget(m_label);
        m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return fetch(ticket); });
    }

    [[nodiscard]] KLoadCycle &cycle() const { return *m_cycle; }
    [[nodiscard]] QString shown() const { return m_label->text(); }
    int answers = 0; ///< answers that reached the panel
    int applied = 0; ///< answers that went on to touch it

private:
    QCoro::Task<void> fetch(KLoadTicket ticket)
    {
        QPointer<Panel> guard(this);
        KHttpRequest request;
        request.url = QUrl(m_url);
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
        const KHttpResponse response = co_await std::move(sending);
        if (!guard)
            co_return;
        ++answers;
        if (!ticket)
            co_return;
        ++applied;
        if (response.status != 200)
            throw std::runtime_error("falhou " + std::to_string(response.status));
        m_label->setText(QString::fromUtf8(response.body));
    }

    QString m_url;
    QLabel *m_label = nullptr;
    KLoadCycle *m_cycle = nullptr;
};

enum class Change { NewerLoad, Language, Workspace, Account };

} // namespace

Q_DECLARE_METATYPE(Change)

class TestLoadCycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_server = std::make_unique<KLoopbackServer>();
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang("en"));
        m_panel = std::make_unique<Panel>(m_server->origin() + "/page");
        m_panel->resize(420, 640);
        m_panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    void cleanup()
    {
        m_panel.reset();
        m_server.reset();
    }

    void lateAnswerIsDropped_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("a newer load started") << Change::NewerLoad;
        QTest::newRow("the language changed") << Change::Language;
        QTest::newRow("the workspace changed") << Change::Workspace;
        QTest::newRow("the account changed") << Change::Account;
    }
    void lateAnswerIsDropped()
    {
        QFETCH(Change, change);
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(m_panel->cycle().isLoading());
        switch (change) {
        case Change::NewerLoad:
            m_panel->cycle().reload();
            break;
        case Change::Language:
            kAwait(KSession::instance().setLang("pt"));
            QCOMPARE(S::lang(), "pt");
            break;
        case Change::Workspace: {
            auto other = KWorkspace::fromJson(
                kjson::parse(R"({"key":"acme","name":"Acme","host":"acme.brisel.test"})").value());
            KWorkspaceStore::instance().applyEphemeral(*other);
            break;
        }
        case Change::Account:
            kAwait(KSession::instance().signIn("U", kjson::parse(R"({"id":8})")->as_object()));
            break;
        }
        held[0]->respond(200, {{"Content-Type", "text/plain"}}, "late");
        // The late answer is dropped; the newest load (started by the test or, after a change
        // of context, by the cycle itself) asks again and its answer shows.
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        kDrainEvents();
        QCOMPARE(m_panel->applied, 0);
        QCOMPARE(m_panel->shown(), QString());
        QVERIFY(m_panel->cycle().isLoading());
        held[1]->respond(200, {{"Content-Type", "text/plain"}}, "fresh");
        QVERIFY(kWaitFor([&] { return !m_panel->cycle().isLoading(); }));
        QCOMPARE(m_panel->shown(), "fresh");
        QCOMPARE(m_panel->applied, 1);
        QVERIFY(m_panel->cycle().hasContent());
        QCOMPARE(m_server->requestsTo("/page").size(), 2);
    }

    void cycleThatIgnoresContextKeepsItsAnswer()
    {
        m_panel->cycle().setFollowsContext(false);
        std::shared_ptr<KLocalHttpExchange> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        kAwait(KSession::instance().setLang("pt"));
        held->respond(200, {{"Content-Type", "text/plain"}}, "kept");
        QVERIFY(kWaitFor([&] { return !m_panel->cycle().isLoading(); }));
        QCOMPARE(m_panel->shown(), "kept");
        QCOMPARE(m_server->requestsTo("/page").size(), 1);
    }

    void failedReloadChoices_data()
    {
        QTest::addColumn<KReloadFailure>("choice");
        QTest::newRow("quiet: the content stays without a word") << KReloadFailure::Silent;
        QTest::newRow("default: the content stays with a red snack bar")
            << KReloadFailure::SnackBar;
    }
    void failedReloadChoices()
    {
        QFETCH(KReloadFailure, choice);
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "first"));
        m_server->on("GET", "/page", KScript::json(500, "{}"));
        m_panel->cycle().setReloadFailure(choice);
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return m_panel->applied == 1 && !m_panel->cycle().isLoading(); }));
        QCOMPARE(m_panel->shown(), "first");

        int ends = 0;
        bool lastOk = true;
        connect(&m_panel->cycle(), &KLoadCycle::finished, this, [&](bool ok) {
            ++ends;
            lastOk = ok;
        });
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return ends == 1; }));
        kDrainEvents();
        QVERIFY(!lastOk);
        QCOMPARE(m_panel->shown(), "first");
        QVERIFY(!m_panel->cycle().showsFailure());
        QVERIFY(!m_panel->cycle().showsReloadBanner());
        QCOMPARE(KSnackBar::current(m_panel.get()) != nullptr, choice == KReloadFailure::SnackBar);
    }

    void failedFirstLoadOffersRetryThatReloads()
    {
        m_server->on("GET", "/page", KScript::json(500, "{}"));
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "fresh"));
        m_panel->cycle().setReloadFailure(KReloadFailure::Silent); // nothing shown: the pane
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return m_panel->cycle().showsFailure(); }));
        QVERIFY(!m_panel->cycle().hasContent());
        auto *pane = m_panel->findChild<KErrorPane *>("screen-error");
        QVERIFY(pane && pane->isVisible());
        QCOMPARE(pane->geometry(), m_panel->rect());
        auto *retry = pane->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry && retry->isVisible());
        retry->click();
        QVERIFY(kWaitFor([&] { return m_panel->shown() == "fresh"; }));
        QVERIFY(kWaitFor([&] { return !m_panel->cycle().showsFailure(); }));
        QCOMPARE(m_server->requestsTo("/page").size(), 2);
    }

    void reloadAndWaitEndsWithTheLoad_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("the load works") << 200;
        QTest::newRow("the load fails: no exception, the pane") << 500;
    }
    void reloadAndWaitEndsWithTheLoad()
    {
        QFETCH(int, status);
        m_server->on("GET", "/page", KScript::raw(status, "text/plain", "waited"));
        kAwait(m_panel->cycle().reloadAndWait());
        QVERIFY(!m_panel->cycle().isLoading());
        QCOMPARE(m_panel->applied, 1);
        QCOMPARE(m_panel->shown(), status == 200 ? QString("waited") : QString());
        QCOMPARE(m_panel->cycle().showsFailure(), status != 200);
    }

    void panelClosedWhileLoadingTouchesNothing()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        KAnswerCounter counter(QStringLiteral("/page"));
        m_panel.reset();
        held->respond(500, {{"Content-Type", "text/plain"}}, "late");
        QVERIFY(kWaitFor([&] { return counter.count() == 1; }));
        kDrainEvents();
        QCOMPARE(m_server->requestsTo("/page").size(), 1);
    }

private:
    KTestRoot m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<Panel> m_panel;
};

QTEST_MAIN(TestLoadCycle)
#include "tst_load_cycle.moc"
