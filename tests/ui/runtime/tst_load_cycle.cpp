/*
 * Drives a load cycle through a small panel that fetches one page from a loopback server, and
 * checks which answers may touch the panel and what shows after a failure. A load hands the panel
 * a ticket; the panel asks the server, then looks at the ticket before it changes anything, and a
 * thrown error tells the cycle that the load failed. Many cases hold the server's exchange open
 * and answer it by hand, which fixes the order of events without timers. Side lanes carry extra
 * requests with tickets of their own. The remaining cases cover the attempt helpers, which turn a
 * result or an exception into a value to inspect.
 */
#include "loopback_server.h"
#include "test_support.h"

#include "core/api_error.h"
#include "core/attempt.h"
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
        // The ticket is passed by value into the coroutine, so the fetch can still ask it after
        // newer loads have started.
        m_cycle = new KLoadCycle(this, [this](KLoadTicket ticket) { return fetch(ticket); });
    }

    [[nodiscard]] KLoadCycle &cycle() const { return *m_cycle; }
    [[nodiscard]] QString shown() const { return m_label->text(); }
    /// Builds the top of the content again, as a page does when it renders: a new block with
    /// an empty slot for the reload pane in place of the old block, which goes later.
    QVBoxLayout *newSlot()
    {
        // The old block stays a child of the panel until deferred deletions run, so for a moment
        // two blocks exist. Cases that count panes drain the events first.
        if (m_top)
            m_top->deleteLater();
        m_top = new QWidget(this);
        auto *slot = new QVBoxLayout(m_top);
        slot->setContentsMargins(0, 0, 0, 0);
        // The cast holds because the constructor installs a QVBoxLayout; index 0 puts the block
        // above the label.
        static_cast<QVBoxLayout *>(layout())->insertWidget(0, m_top);
        return slot;
    }
    int answers = 0; ///< answers that reached the panel
    int applied = 0; ///< answers that went on to touch it

    /// A second request on the side lane "search": no loading state, its own late answers
    /// dropped.
    void search(QString query) { runSearch(m_cycle->side(QStringLiteral("search")), query); }
    QStringList searchAnswers; ///< the search answers that reached the panel
    QString searchShown;       ///< the search answer shown
    int searchFailures = 0;

private:
    // The parameters are taken by value because they must live in the coroutine frame across the
    // await. After it the order of checks matters: first whether the panel still exists, then the
    // record, then the ticket.
    QCoro::Task<void> runSearch(KLoadTicket ticket, QString query)
    {
        QPointer<Panel> guard(this);
        KHttpRequest request;
        request.url = QUrl(m_url + QStringLiteral("/search?q=") + query);
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
        KOutcome<KHttpResponse> outcome = co_await kAttempt(std::move(sending));
        // The panel may have been deleted during the await, and nothing of `this` may be touched
        // before this check.
        if (!guard)
            co_return;
        // Stale answers are recorded too. A test can thus wait until a late answer has really
        // arrived before it checks that nothing was shown.
        if (outcome)
            searchAnswers << QString::fromUtf8(outcome.value().body);
        // Checked ahead of the failure branch, so a stale request that failed is not counted
        // either.
        if (!ticket)
            co_return;
        if (!outcome) {
            ++searchFailures;
            co_return;
        }
        searchShown = QString::fromUtf8(outcome.value().body);
    }

    // Splits an answer's way into two counted steps: it arrived, and its ticket was still current.
    // Failures leave as exceptions, which the cycle turns into its pane, snack bar or silence.
    QCoro::Task<void> fetch(KLoadTicket ticket)
    {
        QPointer<Panel> guard(this);
        KHttpRequest request;
        request.url = QUrl(m_url);
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
        const KHttpResponse response = co_await std::move(sending);
        // Stands before the counters because they are members; for a deleted panel even counting
        // would write to freed memory.
        if (!guard)
            co_return;
        ++answers;
        if (!ticket)
            co_return;
        // Counted before the status is looked at, so a current answer with status 500 counts as
        // applied although the label keeps its old text.
        ++applied;
        if (response.status != 200)
            throw std::runtime_error("falhou " + std::to_string(response.status));
        m_label->setText(QString::fromUtf8(response.body));
    }

    QString m_url;
    QLabel *m_label = nullptr;
    KLoadCycle *m_cycle = nullptr;
    // Becomes null by itself when the block is deleted, for instance together with its parent.
    QPointer<QWidget> m_top;
};

/// The body of `url`'s answer; an answer other than 200 throws its body as the message.
QCoro::Task<QString> fetchText(QString url)
{
    KHttpRequest request;
    request.url = QUrl(url);
    QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
    const KHttpResponse response = co_await std::move(sending);
    // The body may be empty, which leaves the error without words;
    // attemptGivesTheValueOrTheFailure uses that to reach the general text.
    if (response.status != 200)
        throw KApiError(QString::fromUtf8(response.body), response.status,
                        QStringLiteral("failed"));
    co_return QString::fromUtf8(response.body);
}

// The events that make a ticket stale. In the side lane cases NewerLoad stands for a newer search,
// not a newer page load.
enum class Change { NewerLoad, Language, Workspace, Account };

} // namespace

// Lets the data tables carry these enums through addColumn and QFETCH, which work on metatypes. It
// has to stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Change)
Q_DECLARE_METATYPE(KRetryShows)

class TestLoadCycle : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { KMotion::setFactor(0); }

    void init()
    {
        m_server = std::make_unique<KLoopbackServer>();
        // Workspace, account and language live in singletons, and earlier rows leave them changed
        // (workspace acme, user 8, language pt). They are set back before the panel is built, so
        // its cycle does not see these changes as a reason to reload.
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang("en"));
        m_panel = std::make_unique<Panel>(m_server->origin() + "/page");
        m_panel->resize(420, 640);
        m_panel->show();
        // Later checks read visibility and geometry, which mean little before the window is
        // exposed.
        QVERIFY(QTest::qWaitForWindowExposed(m_panel.get()));
    }
    void cleanup()
    {
        // The panel goes before the server, so no load cycle is left that could ask a server
        // already gone.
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
    // Holds the first request, makes its ticket stale in one of four ways, and only then answers
    // it. Two answers reach the panel but just one may be applied.
    void lateAnswerIsDropped()
    {
        QFETCH(Change, change);
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        // Keeping the exchange leaves the request unanswered until the test responds, so the
        // change surely happens while the load is running.
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        QVERIFY(m_panel->cycle().isLoading());
        switch (change) {
        case Change::NewerLoad:
            // Only this row starts the second load itself; in the other rows the cycle reloads
            // because its context changed.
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
        // The end of the stale load must not clear the loading state, which now belongs to the
        // second one.
        QVERIFY(m_panel->cycle().isLoading());
        held[1]->respond(200, {{"Content-Type", "text/plain"}}, "fresh");
        QVERIFY(kWaitFor([&] { return !m_panel->cycle().isLoading(); }));
        QCOMPARE(m_panel->shown(), "fresh");
        QCOMPARE(m_panel->applied, 1);
        QVERIFY(m_panel->cycle().hasContent());
        // Exactly two: a context change starts one reload, not one for each signal it may cause.
        QCOMPARE(m_server->requestsTo("/page").size(), 2);
    }

    void cycleThatIgnoresContextKeepsItsAnswer()
    {
        // With this off, a language change neither makes the ticket stale nor starts a reload, so
        // the held answer still counts and the server sees a single request.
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
        // The two scripts for one path are used in order: the first load gets the text, the reload
        // gets the 500.
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "first"));
        m_server->on("GET", "/page", KScript::json(500, "{}"));
        m_panel->cycle().setReloadFailure(choice);
        m_panel->cycle().reload();
        // Both conditions are needed: `applied` rises inside the fetch, before the cycle has ended
        // the load.
        QVERIFY(kWaitFor([&] { return m_panel->applied == 1 && !m_panel->cycle().isLoading(); }));
        QCOMPARE(m_panel->shown(), "first");

        int ends = 0;
        bool lastOk = true;
        // Connected after the first load has ended, so `ends` counts the failed reload alone.
        connect(&m_panel->cycle(), &KLoadCycle::finished, this, [&](bool ok) {
            ++ends;
            lastOk = ok;
        });
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return ends == 1; }));
        kDrainEvents();
        QVERIFY(!lastOk);
        QCOMPARE(m_panel->shown(), "first");
        // There is content to keep, so neither choice may cover it with the full pane or add a
        // banner; the snack bar is the only difference between the rows.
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
        // With no content to keep, the pane covers the whole panel.
        QCOMPARE(pane->geometry(), m_panel->rect());
        auto *retry = pane->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry && retry->isVisible());
        retry->click();
        QVERIFY(kWaitFor([&] { return m_panel->shown() == "fresh"; }));
        // Waited for separately, since the label is set inside the fetch while the pane comes down
        // when the cycle ends the load.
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
        // kAwait would let an exception through, so getting past this line with status 500 shows
        // that the failure stayed inside the cycle.
        kAwait(m_panel->cycle().reloadAndWait());
        QVERIFY(!m_panel->cycle().isLoading());
        // One in both rows, because the panel counts the answer before it throws for the status.
        QCOMPARE(m_panel->applied, 1);
        QCOMPARE(m_panel->shown(), status == 200 ? QString("waited") : QString());
        QCOMPARE(m_panel->cycle().showsFailure(), status != 200);
    }

    void sideTicketDropsLateAndContextChangedAnswers_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("a newer search started") << Change::NewerLoad;
        QTest::newRow("the language changed") << Change::Language;
        QTest::newRow("the workspace changed") << Change::Workspace;
        QTest::newRow("the account changed") << Change::Account;
    }
    void sideTicketDropsLateAndContextChangedAnswers()
    {
        QFETCH(Change, change);
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", "/page/search", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        m_server->on("GET", "/page", KScript::raw(200, "text/plain", "page"));
        // Loads the page first, so that the later checks can tell whether a search disturbs
        // content or load state.
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return m_panel->shown() == "page"; }));
        m_panel->search(QStringLiteral("first"));
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // A side request shows no loading state.
        QVERIFY(!m_panel->cycle().isLoading());
        // Taken before the change, to compare with afterwards: a newer search must leave the
        // load's own number alone.
        const int loadSeq = m_panel->cycle().seq();
        switch (change) {
        case Change::NewerLoad:
            m_panel->search(QStringLiteral("second"));
            QVERIFY(kWaitFor([&] { return held.size() == 2; }));
            break;
        case Change::Language:
            // No new search is started in the context rows, so a stale ticket there can only come
            // from the change itself.
            kAwait(KSession::instance().setLang("pt"));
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
        // Waits for the arrival and not for a time span; without it the empty `searchShown` below
        // could just mean that the answer was still on its way.
        QVERIFY(kWaitFor([&] { return m_panel->searchAnswers.contains("late"); }));
        // In the newer-search row the second request is still held unanswered at this point, hence
        // 1; the other rows hold none.
        QVERIFY(kSettleHolding(change == Change::NewerLoad ? 1 : 0));
        QCOMPARE(m_panel->searchShown, QString());
        if (change == Change::NewerLoad) {
            // The side lane never touched the load: the page is not asked for again.
            QCOMPARE(m_panel->cycle().seq(), loadSeq);
            QCOMPARE(m_panel->shown(), "page");
            held[1]->respond(200, {{"Content-Type", "text/plain"}}, "fresh");
            QVERIFY(kWaitFor([&] { return m_panel->searchShown == "fresh"; }));
        }
    }

    // Works on tickets alone, without any answer from the server. Taking a new ticket makes only
    // the previous one of the same lane stale, and the main load counts as a lane of its own.
    void sideLanesAndTheLoadKeepEachOthersTickets()
    {
        KLoadCycle &cycle = m_panel->cycle();
        const KLoadTicket load = cycle.nextTicket();
        const KLoadTicket search = cycle.side(QStringLiteral("search"));
        const KLoadTicket preview = cycle.side(QStringLiteral("preview"));
        QVERIFY(load && search && preview);
        QCOMPARE(search.lane(), "search");
        const KLoadTicket newer = cycle.side(QStringLiteral("search"));
        // Only the older search ticket went stale; the preview and the load keep theirs.
        QVERIFY(!search && newer && preview && load);
        const KLoadTicket reload = cycle.nextTicket();
        // The same the other way round: a new load ends the old load's ticket and leaves both side
        // lanes valid.
        QVERIFY(!load && reload && newer && preview);
        // Makes a lane's ticket stale without giving out a new one.
        cycle.dropSide(QStringLiteral("preview"));
        QVERIFY(!preview && newer);
        m_panel.reset();
        // Tickets may be asked after their cycle is gone and then count as stale. The `cycle`
        // reference above is dangling by now and must not be used here.
        QVERIFY(!newer && !reload);
    }

    void attemptGivesTheValueOrTheFailure_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("a value") << 200 << QString("three");
        QTest::newRow("a failure with the server's words") << 422 << QString("No stock");
        QTest::newRow("a failure without words") << 500 << QString();
    }
    // Sends one request per status and looks at the outcome from both sides: a success has a value
    // and no failure, a failure keeps its exception with the original type.
    void attemptGivesTheValueOrTheFailure()
    {
        QFETCH(int, status);
        QFETCH(QString, message);
        m_server->on("GET", "/thing", KScript::raw(status, "text/plain", message.toUtf8()));
        QCoro::Task<QString> request = fetchText(m_server->origin() + QStringLiteral("/thing"));
        KOutcome<QString> outcome = kAwait(kAttempt(std::move(request)));
        QCOMPARE(outcome.ok(), status == 200);
        if (status == 200) {
            QVERIFY(!outcome.failure());
            QCOMPARE(outcome.value(), message);
            // Asking a success for a typed failure is allowed and gives null.
            QVERIFY(!outcome.failureAs<KApiError>());
            return;
        }
        QVERIFY(outcome.failure());
        const KApiError *api = outcome.failureAs<KApiError>();
        QVERIFY(api);
        QCOMPARE(api->status(), status);
        // The type has to match: the failure held is a KApiError, so asking for another exception
        // type gives null.
        QVERIFY(!outcome.failureAs<std::out_of_range>());
        const QString shown = KLoadCycle::defaultFailureText(outcome.failure());
        // The server's own words win. With an empty body, as in the 500 row, the translated
        // general text takes their place.
        QCOMPARE(shown, message.isEmpty() ? S::t("common_error") : message);
        QVERIFY_THROWS_EXCEPTION(KApiError, outcome.rethrow());
    }

    void attemptWithoutValue()
    {
        // The lambda is a coroutine without captures, so its frame depends on nothing but its own
        // copy of `fail`.
        auto fails = [](bool fail) -> QCoro::Task<void> {
            if (fail)
                throw std::runtime_error("nope");
            co_return;
        };
        KOutcome<void> done = kAwait(kAttempt(fails(false)));
        QVERIFY(done.ok() && !done.failure());
        KOutcome<void> failed = kAwait(kAttempt(fails(true)));
        QVERIFY(!failed.ok());
        const std::runtime_error *error = failed.failureAs<std::runtime_error>();
        QVERIFY(error);
        QCOMPARE(QString::fromUtf8(error->what()), "nope");
    }

    void attemptNowReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("count");
        QTest::newRow("a count") << QByteArray("12") << 12;
        QTest::newRow("not a count") << QByteArray("twelve") << -1;
        QTest::newRow("an empty answer") << QByteArray() << -1;
    }
    // A count of -1 in the table marks a body that cannot be read. The request itself works in all
    // rows; only the reading step after it may fail.
    void attemptNowReadsTheAnswer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, count);
        m_server->on("GET", "/count", KScript::raw(200, "text/plain", body));
        QCoro::Task<QString> request = fetchText(m_server->origin() + QStringLiteral("/count"));
        const KOutcome<QString> answer = kAwait(kAttempt(std::move(request)));
        QVERIFY(answer.ok());
        // The reading step between two awaits fails as a load would, without a catch.
        KOutcome<int> read = kAttemptNow([&] {
            bool ok = false;
            const int value = answer->toInt(&ok);
            // toInt gives 0 for "twelve" and for an empty text, which looks like a real count, so
            // the flag decides and not the number.
            if (!ok)
                throw std::invalid_argument("not a count");
            return value;
        });
        QCOMPARE(read.ok(), count >= 0);
        if (count >= 0) {
            QCOMPARE(*read, count);
            QCOMPARE(read.take(), count);
        } else {
            const std::invalid_argument *error = read.failureAs<std::invalid_argument>();
            QVERIFY(error);
            QCOMPARE(QString::fromUtf8(error->what()), "not a count");
            QVERIFY_THROWS_EXCEPTION(std::invalid_argument, read.rethrow());
        }
        int steps = 0;
        const KOutcome<void> step = kAttemptNow([&] { ++steps; });
        // The step runs once and at once, inside the call, with nothing to await.
        QVERIFY(step.ok() && steps == 1);
        const KOutcome<void> refused = kAttemptNow(
            [] { throw KApiError(QStringLiteral("no"), 403, QStringLiteral("denied")); });
        QVERIFY(!refused.ok());
        QCOMPARE(refused.failureAs<KApiError>()->status(), 403);
    }

    void retryShowsThePaneOrTheHeldPage_data()
    {
        QTest::addColumn<KRetryShows>("choice");
        QTest::newRow("the pane stays until a load works") << KRetryShows::Pane;
        QTest::newRow("the held page shows during the retry") << KRetryShows::HeldPage;
    }
    // Goes through four loads: one that works, a failed reload, a failed retry from the pane's
    // button, and one that works again. The rows differ only while a load runs after a failure:
    // either the pane stays up or the earlier page shows.
    void retryShowsThePaneOrTheHeldPage()
    {
        QFETCH(KRetryShows, choice);
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        KLoadCycle &cycle = m_panel->cycle();
        cycle.setReloadFailure(KReloadFailure::Pane);
        cycle.setRetryShows(choice);
        QCOMPARE(cycle.retryShows(), choice);
        cycle.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held[0]->respond(200, {{"Content-Type", "text/plain"}}, "held");
        QVERIFY(kWaitFor([&] { return !cycle.isLoading(); }));
        cycle.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        held[1]->respond(500, {{"Content-Type", "text/plain"}}, "down");
        QVERIFY(kWaitFor([&] { return cycle.showsFailure(); }));
        // The pane covers the page but does not clear it, which is what makes showing the held
        // page possible.
        QCOMPARE(m_panel->shown(), "held");

        // The retry runs: the pane stays, or the held page shows again.
        auto *retry = m_panel->findChild<KErrorPane *>("screen-error")
                          ->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        kDrainEvents();
        // Loading and `state()` are separate: while the retry runs, the state is still Failed or
        // Content, depending on the choice.
        QVERIFY(cycle.isLoading());
        QCOMPARE(cycle.showsFailure(), choice == KRetryShows::Pane);
        QCOMPARE(cycle.state(), choice == KRetryShows::Pane ? KLoadCycle::State::Failed
                                                            : KLoadCycle::State::Content);

        // A second failure brings the pane back either way; a load that works takes it down.
        held[2]->respond(500, {{"Content-Type", "text/plain"}}, "still down");
        QVERIFY(kWaitFor([&] { return !cycle.isLoading(); }));
        kDrainEvents();
        QVERIFY(cycle.showsFailure());
        // A reload from code follows the same choice as the pane's button.
        cycle.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 4; }));
        kDrainEvents();
        QCOMPARE(cycle.showsFailure(), choice == KRetryShows::Pane);
        held[3]->respond(200, {{"Content-Type", "text/plain"}}, "back");
        QVERIFY(kWaitFor([&] { return m_panel->shown() == "back"; }));
        // The label changes inside the fetch, a little before the cycle ends the load, so the
        // events are drained before the pane is checked.
        kDrainEvents();
        QVERIFY(!cycle.showsFailure());
    }

    void inlinePaneStandsInTheSlotUntilALoadStarts()
    {
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        KLoadCycle &cycle = m_panel->cycle();
        cycle.setReloadFailure(KReloadFailure::InlinePane);
        const QString key = QStringLiteral("panel-reload-error");
        QVBoxLayout *slot = m_panel->newSlot();
        // The slot belongs to the content block, so it has to be handed over again whenever that
        // block is rebuilt.
        cycle.setReloadPaneSlot(slot, key);
        // Counts visible panes only; one that is hidden or not shown yet is left out. The checks
        // for leftovers use findChildren directly instead.
        auto panes = [&] {
            QList<KErrorPane *> out;
            for (KErrorPane *pane : m_panel->findChildren<KErrorPane *>(key))
                if (pane->isVisible())
                    out << pane;
            return out;
        };
        cycle.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        held[0]->respond(200, {{"Content-Type", "text/plain"}}, "held");
        QVERIFY(kWaitFor([&] { return !cycle.isLoading(); }));

        // A failed reload: the pane in the slot, above the content that stays.
        cycle.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        held[1]->respond(500, {{"Content-Type", "text/plain"}}, "down");
        QVERIFY(kWaitFor([&] { return cycle.showsReloadPane(); }));
        kDrainEvents();
        QCOMPARE(m_panel->shown(), "held");
        QCOMPARE(panes().size(), 1);
        QVERIFY(slot->indexOf(panes().first()) >= 0);
        // The other three ways to report a failed reload must stay unused, or the user would see
        // the same failure twice.
        QVERIFY(!cycle.showsFailure());
        QVERIFY(!cycle.showsReloadBanner());
        QVERIFY(!KSnackBar::current(m_panel.get()));

        // The content is built again: the pane stands in the new slot, the old one is gone.
        slot = m_panel->newSlot();
        cycle.setReloadPaneSlot(slot, key);
        // Lets the old block's deferred deletion run and the new block's widgets show; before that
        // the count could be off either way.
        kDrainEvents();
        QCOMPARE(panes().size(), 1);
        QVERIFY(slot->indexOf(panes().first()) >= 0);
        // Counts hidden panes as well, so a pane left behind from the old slot would be noticed.
        QCOMPARE(m_panel->findChildren<KErrorPane *>(key).size(), 1);

        // Its retry loads again and the pane goes as the load starts; a failure brings it
        // back, a load that works leaves it down.
        auto *retry = panes().first()->findChild<QAbstractButton *>("error_retry");
        QVERIFY(retry);
        retry->click();
        QVERIFY(kWaitFor([&] { return held.size() == 3; }));
        kDrainEvents();
        QVERIFY(cycle.isLoading());
        QVERIFY(!cycle.showsReloadPane());
        // The pane is gone and not merely hidden, so `retry` points to a deleted button from here
        // on.
        QVERIFY(m_panel->findChildren<KErrorPane *>(key).isEmpty());
        held[2]->respond(500, {{"Content-Type", "text/plain"}}, "still down");
        QVERIFY(kWaitFor([&] { return cycle.showsReloadPane(); }));
        kDrainEvents();
        QCOMPARE(panes().size(), 1);
        cycle.reload();
        QVERIFY(kWaitFor([&] { return held.size() == 4; }));
        kDrainEvents();
        QVERIFY(panes().isEmpty());
        held[3]->respond(200, {{"Content-Type", "text/plain"}}, "back");
        QVERIFY(kWaitFor([&] { return m_panel->shown() == "back"; }));
        kDrainEvents();
        QVERIFY(!cycle.showsReloadPane());
        QVERIFY(m_panel->findChildren<KErrorPane *>(key).isEmpty());
        // Three reloads from the test and one from the retry button; rebuilding the slot asked for
        // nothing.
        QCOMPARE(m_server->requestsTo("/page").size(), 4);
    }

    void panelClosedWhileLoadingTouchesNothing()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        m_server->onRaw("GET", "/page", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        m_panel->cycle().reload();
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        // The panel's own counters go with it, so something outside has to tell when the late
        // answer has arrived. It is made before the panel goes, to miss nothing.
        KAnswerCounter counter(QStringLiteral("/page"));
        m_panel.reset();
        // A failure is the harder case: it must neither build a pane on the deleted panel nor
        // start a retry.
        held->respond(500, {{"Content-Type", "text/plain"}}, "late");
        QVERIFY(kWaitFor([&] { return counter.count() == 1; }));
        kDrainEvents();
        QCOMPARE(m_server->requestsTo("/page").size(), 1);
    }

private:
    // Members are destroyed in reverse order, so the root declared first outlives the server and
    // the panel.
    KTestRoot m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<Panel> m_panel;
};

QTEST_MAIN(TestLoadCycle)
#include "tst_load_cycle.moc"
