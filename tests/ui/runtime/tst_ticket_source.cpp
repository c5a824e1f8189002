/*
 * Checks that tickets decide which asynchronous answers may still be shown. A widget-free state
 * object takes a ticket when a request is asked for, carries it through its coroutines and tests
 * it before storing the answer. Its list uses the source's own run, its suggestions a named side
 * lane, and the two are superseded separately. The tests hold answers back on a loopback server
 * and move a manual clock, so that a newer request, a changed context or a dropped lane falls
 * between the request and its answer. The last tests use the ticket source directly, without
 * requests.
 */
#include "loopback_server.h"
#include "manual_clock.h"
#include "test_support.h"

#include "core/attempt.h"
#include "core/http_transport.h"
#include "core/json.h"
#include "core/session.h"
#include "core/timers.h"
#include "core/workspace.h"
#include "l10n/s.h"
#include "ui/runtime/ticket_source.h"

#include <QPointer>

#include <chrono>
#include <memory>

using namespace std::chrono_literals;

namespace {

/// A state object with no widget: it asks for a list and, a moment after each keystroke, for
/// the suggestions of a query, and keeps the newest answers it may show.
class ListState final : public QObject {
public:
    explicit ListState(QString origin) : m_origin(std::move(origin)) {}

    void load() { fetchList(m_tickets.next()); }
    /// Asks for the suggestions of `query` after the typing pause.
    void type(QString query)
    {
        // The ticket is taken at the keystroke, not when the pause ends. Taking it supersedes the
        // lane's previous ticket, so an earlier timer may still fire but finds its ticket dead and
        // sends nothing.
        KLoadTicket ticket = m_tickets.side(QStringLiteral("suggest"));
        KTimers::singleShot(300ms, this,
                            [this, ticket, query] { fetchSuggestions(ticket, query); });
    }
    // Ends the lane without starting a new request. Suggestions already stored stay as they are.
    void clearQuery() { m_tickets.dropSide(QStringLiteral("suggest")); }

    QString list;        ///< the list shown
    QString suggestions; ///< the suggestions shown
    QStringList answers; ///< every answer that came back, shown or not

private:
    // The ticket is passed by value because the coroutine goes on after load() has returned. If
    // the state object is destroyed meanwhile, its ticket source goes with it, the ticket turns
    // false and `list` is left alone.
    QCoro::Task<void> fetchList(KLoadTicket ticket)
    {
        QString body = co_await get(QStringLiteral("/list"));
        if (!ticket)
            co_return;
        list = body;
    }
    QCoro::Task<void> fetchSuggestions(KLoadTicket ticket, QString query)
    {
        if (!ticket)
            co_return; // a newer keystroke came within the pause
        QString body = co_await get(QStringLiteral("/suggest?q=") + query);
        // Tested a second time because another keystroke or clearQuery() may have come while the
        // request was out.
        if (!ticket)
            co_return;
        suggestions = body;
    }
    QCoro::Task<QString> get(QString path)
    {
        // The object may be deleted while the request is out. The guard then reads null, and
        // `answers` is not touched after the wait.
        QPointer<ListState> guard(this);
        KHttpRequest request;
        request.url = QUrl(m_origin + path);
        QCoro::Task<KHttpResponse> sending = KHttpTransport::instance().send(request);
        KOutcome<KHttpResponse> outcome = co_await kAttempt(std::move(sending));
        // A failed attempt becomes an empty body, which is recorded and returned like any other
        // answer. The status is not examined here.
        const QString body = outcome ? QString::fromUtf8(outcome.value().body) : QString();
        if (guard)
            answers << body;
        // The answer is logged before the caller resumes and tests its ticket. Seeing it in
        // `answers` therefore does not yet prove that the caller has decided whether to show it.
        co_return body;
    }

    QString m_origin;
    KTicketSource m_tickets;
};

enum class Change { Newer, Language, Workspace, Account };

// Changes one part of the context away from what init() set: language "en" to "pt", the core
// workspace to another, or account 7 to 8. Newer changes nothing here, since the test itself
// starts the second load.
void applyChange(Change change)
{
    switch (change) {
    case Change::Newer:
        break;
    case Change::Language:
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
}

} // namespace

// Lets Change be stored in a QVariant, which the test's data column and QFETCH rely on. It stands
// outside the unnamed namespace because the macro belongs at global scope.
Q_DECLARE_METATYPE(Change)

class TestTicketSource : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The session and the workspace store are shared by the whole process, and tests change them.
    // Setting workspace, account and language afresh gives each data row the same start and makes
    // the later switch a real change.
    void init()
    {
        m_server = std::make_unique<KLoopbackServer>();
        KWorkspaceStore::instance().applyEphemeral(KWorkspace::core());
        kAwait(KSession::instance().signIn("T", kjson::parse(R"({"id":7})")->as_object()));
        kAwait(KSession::instance().setLang("en"));
        m_clock = std::make_unique<KManualClock>();
        m_state = std::make_unique<ListState>(m_server->origin());
    }
    void cleanup()
    {
        // The state goes first, while the clock and the server it works with still exist.
        m_state.reset();
        m_clock.reset();
        m_server.reset();
    }

    void lateAndContextChangedAnswersAreDropped_data()
    {
        QTest::addColumn<Change>("change");
        QTest::newRow("a newer request started") << Change::Newer;
        QTest::newRow("the language changed") << Change::Language;
        QTest::newRow("the workspace changed") << Change::Workspace;
        QTest::newRow("the account changed") << Change::Account;
    }
    void lateAndContextChangedAnswersAreDropped()
    {
        QFETCH(Change, change);
        std::vector<std::shared_ptr<KLocalHttpExchange>> held;
        m_server->onRaw("GET", "/list", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held.push_back(std::move(exchange));
        });
        m_state->load();
        QVERIFY(kWaitFor([&] { return held.size() == 1; }));
        // The first request has reached the server and is unanswered, so the change falls between
        // taking the ticket and testing it.
        applyChange(change);
        if (change == Change::Newer) {
            m_state->load();
            QVERIFY(kWaitFor([&] { return held.size() == 2; }));
        }
        held[0]->respond(200, {{"Content-Type", "text/plain"}}, "late");
        QVERIFY(kWaitFor([&] { return m_state->answers.contains("late"); }));
        // In the Newer row the second request is still held, hence 1; in the others the sole
        // request has been answered, hence 0. Settling comes before the list is read, so that a
        // wrongly shown answer would have had time to appear.
        QVERIFY(kSettleHolding(change == Change::Newer ? 1 : 0));
        QCOMPARE(m_state->list, QString());
        if (change == Change::Newer) {
            held[1]->respond(200, {{"Content-Type", "text/plain"}}, "fresh");
            QVERIFY(kWaitFor([&] { return m_state->list == "fresh"; }));
        } else {
            // A request begun under the new context shows its answer.
            m_server->on("GET", "/list", KScript::raw(200, "text/plain", "again"));
            m_state->load();
            QVERIFY(kWaitFor([&] { return m_state->list == "again"; }));
        }
    }

    void sideLaneSupersedesOnlyItself()
    {
        m_server->on("GET", "/list", KScript::raw(200, "text/plain", "list"));
        std::shared_ptr<KLocalHttpExchange> held;
        m_server->onRaw("GET", "/suggest", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        // Two keystrokes within the pause ask once, for the second query.
        m_state->type(QStringLiteral("a"));
        m_clock->advance(100ms);
        m_state->type(QStringLiteral("ab"));
        // The clock now stands at 400 ms. The timer for "a" was due at 300 and finds its ticket
        // superseded; the one for "ab", started at 100, is due at 400 and sends the request.
        m_clock->advance(300ms);
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        QCOMPARE(m_server->requestsTo("/suggest").size(), 1);
        QCOMPARE(held->request().target, QByteArray("/suggest?q=ab"));
        // The list's load does not touch the suggestions in flight.
        m_state->load();
        QVERIFY(kWaitFor([&] { return m_state->list == "list"; }));
        held->respond(200, {{"Content-Type", "text/plain"}}, "ab-suggestions");
        QVERIFY(kWaitFor([&] { return m_state->suggestions == "ab-suggestions"; }));
    }

    void droppedLaneAndGoneSourceShowNothing()
    {
        std::shared_ptr<KLocalHttpExchange> held;
        m_server->onRaw("GET", "/suggest", [&](std::shared_ptr<KLocalHttpExchange> exchange) {
            held = std::move(exchange);
        });
        m_state->type(QStringLiteral("x"));
        m_clock->advance(300ms);
        QVERIFY(kWaitFor([&] { return held != nullptr; }));
        // The request is already out, so dropping the lane cannot stop the answer. It still lands
        // in `answers`, but its ticket no longer lets it become the suggestions.
        m_state->clearQuery();
        held->respond(200, {{"Content-Type", "text/plain"}}, "cleared");
        QVERIFY(kWaitFor([&] { return m_state->answers.contains("cleared"); }));
        // Lets the waiting coroutine run past its ticket check; without this, the empty
        // suggestions could merely mean that it had not resumed yet.
        kDrainEvents();
        QCOMPARE(m_state->suggestions, QString());

        // The own load and a side lane drop apart; the source going away kills every ticket.
        auto source = std::make_unique<KTicketSource>();
        const KLoadTicket own = source->next();
        const KLoadTicket side = source->side(QStringLiteral("count"));
        QVERIFY(own && side);
        source->drop();
        QVERIFY(!own && side);
        const KLoadTicket kept = source->next();
        const KLoadTicket copy = kept;
        QVERIFY(kept && copy && copy.seq() == source->seq());
        source.reset();
        // Tickets may be tested after their source is gone: the run's ticket, its copy and the
        // side ticket all read false.
        QVERIFY(!kept && !copy && !side);
    }

    void currentTicketLivesWithTheRunInFlight()
    {
        KTicketSource source;
        // Before the first run the owner's steps belong to run 0.
        const KLoadTicket before = source.current();
        QVERIFY(before);
        const KLoadTicket run = source.next();
        QVERIFY(!before);
        // Unlike next(), current() joins the run in flight. Asking twice gives two live tickets
        // with the run's number and ends none of them.
        const KLoadTicket step = source.current();
        const KLoadTicket laterStep = source.current();
        QVERIFY(run && step && laterStep);
        QCOMPARE(step.seq(), run.seq());
        // A side lane leaves the run alone; a new run or a drop ends every step of the old.
        const KLoadTicket side = source.side(QStringLiteral("poll"));
        QVERIFY(step && side);
        source.drop();
        QVERIFY(!run && !step && !laterStep && side);
        // Dropping ends the tickets handed out so far, yet a fresh current() is live again without
        // a call to next().
        QVERIFY(source.current());
    }

    void sourceNotFollowingTheContextKeepsItsTickets()
    {
        KTicketSource source;
        source.setFollowsContext(false);
        const KLoadTicket ticket = source.next();
        // init() set "en", so this is a real language change, the same one that kills the ticket
        // in the language row above.
        kAwait(KSession::instance().setLang("pt"));
        QVERIFY(ticket);
        QVERIFY(!ticket.contextChanged());
    }

private:
    // Declared first and so destroyed last, after the server, clock and state.
    KTestRoot m_root;
    std::unique_ptr<KLoopbackServer> m_server;
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<ListState> m_state;
};

QTEST_MAIN(TestTicketSource)
#include "tst_ticket_source.moc"
