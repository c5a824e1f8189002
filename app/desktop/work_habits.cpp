/*
 * Binds work-habit statistics to the signed-in core account and carries the consent's and the
 * collector's requests to one endpoint. Session and workspace changes lead to `syncAccount`, which
 * hands a new account to both helpers; navigator changes lead to `updateVisible`, which tells the
 * collector which catalogued page is showing. Both helpers call back into this object to send, so
 * the account is compared with the live session before a choice or an upload goes out.
 * `m_ingestRunning` links the coroutines: choices wait for it to clear, and `finish` waits for it
 * together with the collector's file work.
 */
#include "desktop/work_habits.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/session.h"
#include "core/workspace.h"
#include "nav/nav.h"
#include "ui/runtime/navigator.h"

#include <QGuiApplication>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <chrono>

namespace {

// Longest time `finish` waits for `settled` before it completes anyway.
constexpr std::chrono::milliseconds kFinishLimit{2000};
constexpr int kReadyKept = 64;
constexpr char kSurface[] = "brisel_desktop";

// The answer given locally, without a request, when the bound account no longer matches the live
// one.
kjson::Object refusedAnswer()
{
    kjson::Object answer;
    answer["ok"] = false;
    return answer;
}

} // namespace

KHabitRouteObserver::KHabitRouteObserver(QObject *parent) : QObject(parent) {}

void KHabitRouteObserver::observe(KNavigator *navigator)
{
    if (navigator == m_navigator)
        return;
    // Without this a replaced navigator would keep triggering updates. On the first call the
    // connection is still empty and disconnecting it does nothing.
    disconnect(m_connection);
    m_navigator = navigator;
    if (navigator) {
        // The lambda looks the facade up at each signal and captures nothing, so a signal that
        // comes when no instance exists is ignored.
        m_connection = connect(navigator, &KNavigator::stackChanged, this, [] {
            if (BriselWorkHabits::hasInstance())
                BriselWorkHabits::instance().updateVisible();
        });
    }
    if (BriselWorkHabits::hasInstance())
        BriselWorkHabits::instance().updateVisible();
}

QWidget *KHabitRouteObserver::topRoute() const
{
    return m_navigator && m_navigator->depth() > 0 ? m_navigator->top() : nullptr;
}

QWidget *KHabitRouteObserver::firstRoute() const
{
    // The bottom page of the stack; `updateVisible` compares it with the top to tell whether the
    // shell itself is showing.
    return m_navigator && m_navigator->depth() > 0 ? m_navigator->pageAt(0) : nullptr;
}

BriselWorkHabits::BriselWorkHabits()
{
    // The consent has to exist before the collector, which receives the pointer. Both are children
    // of this object, so the `this` captured in their callbacks is their owner.
    m_consent =
        new WorkHabitsConsent([this] { return fetchStatus(); },
                              [this](WorkHabitsChoice choice) { return sendChoice(choice); },
                              [this] { return isCurrent(); }, {}, this);
    m_collector =
        new KWorkHabitsCollector([this](kjson::Array events) { return upload(std::move(events)); },
                                 m_consent, {}, {}, {}, this);
    m_rootObserver = new KHabitRouteObserver(this);
    connect(m_collector, &KWorkHabitsCollector::filesDone, this, &BriselWorkHabits::checkSettled);
    // `upload` emits `ingestEnded` before it returns its answer. The zero timer puts the check off
    // until control is back in the event loop, so the caller can take the answer first.
    connect(this, &BriselWorkHabits::ingestEnded, this,
            [this] { QTimer::singleShot(0, this, &BriselWorkHabits::checkSettled); });
}

BriselWorkHabits::~BriselWorkHabits()
{
    // The children are deleted later, by the base destructor; cutting these links first keeps late
    // signals from reaching them or this object.
    for (const QMetaObject::Connection &connection : std::as_const(m_listeners))
        disconnect(connection);
}

// The account is base URL plus token, so a new token on the same host makes a different value for
// `syncAccount` and `isCurrent`.
std::optional<KHabitAccount> BriselWorkHabits::currentAccount()
{
    if (!KSession::hasInstance() || !KWorkspaceStore::hasInstance())
        return std::nullopt;
    const QString token = KSession::instance().bearer();
    if (token.isEmpty() || !KWorkspaceStore::instance().current().isCore())
        return std::nullopt;
    return KHabitAccount{KConfig::baseUrl(), token};
}

QString BriselWorkHabits::endpointOf(const QString &base)
{
    return base + QStringLiteral("/api/work_habits.php");
}

// `m_account` is what the last `syncAccount` bound. Comparing it with the live session also
// catches a change whose signal has not been handled yet.
bool BriselWorkHabits::isCurrent() const
{
    return m_account && m_account == currentAccount();
}

void BriselWorkHabits::start(bool enabled)
{
    m_started = enabled;
    if (!enabled)
        return;
    // A repeated start would otherwise connect each slot twice.
    for (const QMetaObject::Connection &connection : std::as_const(m_listeners))
        disconnect(connection);
    m_listeners.clear();
    m_listeners.append(connect(m_consent, &WorkHabitsConsent::changed, m_collector,
                               &KWorkHabitsCollector::syncConsent));
    if (KSession::hasInstance())
        m_listeners.append(connect(&KSession::instance(), &KSession::changed, this,
                                   &BriselWorkHabits::syncAccount));
    if (KWorkspaceStore::hasInstance())
        m_listeners.append(connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, this,
                                   &BriselWorkHabits::syncAccount));
    // Until the platform says otherwise the program counts as in front.
    const Qt::ApplicationState state = QGuiApplication::applicationState();
    // Needs `m_started`, set above, and comes before `syncAccount`, whose refresh requires the
    // foreground flag. On a first start no account is bound yet, so the refresh in here sends
    // nothing and the consent is asked for once.
    setForeground(state != Qt::ApplicationHidden && state != Qt::ApplicationSuspended);
    syncAccount();
}

void BriselWorkHabits::stop()
{
    if (!m_started)
        return;
    // Must precede clearing `m_started`, since `setForeground` ignores calls while not started.
    setForeground(false);
    for (const QMetaObject::Connection &connection : std::as_const(m_listeners))
        disconnect(connection);
    m_listeners.clear();
    m_started = false;
}

QCoro::Task<void> BriselWorkHabits::finish()
{
    if (!m_started)
        co_return;
    QPointer guard(this);
    setForeground(false);
    // Tested after going to the background, which can itself begin work. With nothing pending,
    // `settled` might not come again and the wait would last the full limit.
    if (!m_ingestRunning && m_collector->filesIdle())
        co_return;
    // Whatever is not uploaded by then stays in the queue file for the next start.
    auto settledOrLate = qCoro(this, &BriselWorkHabits::settled, kFinishLimit);
    const auto outcome = co_await std::move(settledOrLate);
    Q_UNUSED(outcome)
}

void BriselWorkHabits::checkSettled()
{
    // Called from both sides, as file work and uploads end in either order; the signal may be
    // emitted more than once.
    if (!m_ingestRunning && m_collector->filesIdle())
        Q_EMIT settled();
}

void BriselWorkHabits::setForeground(bool foreground)
{
    if (!m_started || foreground == m_foreground)
        return;
    // Set before the calls below because `refresh` reads it. The visible page is brought up to
    // date before the collector learns of the switch.
    m_foreground = foreground;
    updateVisible();
    m_collector->setForeground(foreground);
    if (foreground)
        refresh();
}

void BriselWorkHabits::refresh()
{
    if (m_started && m_foreground && m_account)
        kDetach(m_consent->refresh(), QStringLiteral("asking for the work-habit consent"));
}

void BriselWorkHabits::selectMobile(HabitPage page)
{
    m_mobilePage = page;
    updateVisible();
}

void BriselWorkHabits::selectDesktop(KHabitRouteObserver *observer)
{
    // Held as a `QPointer`: when the tab's observer is destroyed it reads as null and
    // `updateVisible` falls back to the mobile page.
    m_deskObserver = observer;
    updateVisible();
}

void BriselWorkHabits::observeRoot(KNavigator *navigator)
{
    m_rootObserver->observe(navigator);
}

// Picks one route and its page. With root stack [shell, detail] the detail page's own property
// decides; with [shell] alone the desktop tab's top page does, or `m_mobilePage` when there is no
// desktop observer.
void BriselWorkHabits::updateVisible()
{
    if (!m_started)
        return;
    QWidget *top = m_rootObserver->topRoute();
    if (!top) {
        m_collector->setVisible(std::nullopt);
        return;
    }
    const bool shellShowing = top == m_rootObserver->firstRoute();
    QWidget *route = top;
    if (shellShowing && m_deskObserver)
        route = m_deskObserver->topRoute();
    std::optional<HabitPage> page;
    // A property that is set but names no catalogued page gives no page; the mobile tab is not
    // used instead.
    const QVariant named = route ? route->property("habitPage") : QVariant();
    if (named.isValid())
        page = habitPageFromName(named.toString());
    else if (route == top && shellShowing && !m_deskObserver)
        page = m_mobilePage;
    if (page && route)
        m_collector->setVisible(KHabitVisible{*page, route});
    else
        m_collector->setVisible(std::nullopt);
}

void BriselWorkHabits::noteReady(HabitPage page)
{
    // Keeps the list at 64 entries while the count goes on: after 70 reports it holds numbers 7 to
    // 70 and `m_readyCount` is 70.
    if (m_ready.size() >= kReadyKept)
        m_ready.removeFirst();
    m_ready.append(page);
    ++m_readyCount;
}

void BriselWorkHabits::ready(const QWidget *context, HabitPage page)
{
    // Noted before the consent check, so `readyPages` also lists reports that the collector does
    // not get.
    noteReady(page);
    if (!m_consent->collect() || !context)
        return;
    // The route is the navigator page that holds the screen.
    KNavigator *navigator = KNavigator::of(context);
    if (!navigator)
        return;
    QPointer<QWidget> route;
    // Searches from the top page down. The equality test is needed because `isAncestorOf` is false
    // for the widget itself.
    for (int i = navigator->depth() - 1; i >= 0; --i) {
        QWidget *candidate = navigator->pageAt(i);
        if (candidate && (candidate == context || candidate->isAncestorOf(context))) {
            route = candidate;
            break;
        }
    }
    if (!route)
        return;
    // After the frame that shows the content.
    QTimer::singleShot(0, m_collector, [collector = m_collector, route, page] {
        // The route may have been closed before the timer fires; the guarded pointer is null then
        // and nothing is recorded.
        if (route)
            collector->ready(page, route);
    });
}

void BriselWorkHabits::ready(HabitPage page)
{
    const std::optional<KHabitVisible> &visible = m_collector->visible();
    if (visible && visible->page == page && visible->route) {
        // The other overload notes the report itself, so returning here keeps it from being
        // counted twice.
        ready(visible->route.data(), page);
        return;
    }
    noteReady(page);
}

void BriselWorkHabits::syncAccount()
{
    const std::optional<KHabitAccount> current = currentAccount();
    if (current != m_account) {
        // Assigned first, because the calls below can lead back to `isCurrent` and `fetchStatus`,
        // which read it.
        m_account = current;
        m_collector->setScope(current ? std::optional<QString>(kHabitScopeOf(*current))
                                      : std::nullopt);
        m_consent->setAccount(current);
        updateVisible();
        refresh();
    } else if (!current && KSession::hasInstance() && KSession::instance().loaded()) {
        // Waits for a loaded session: before that, a missing account does not yet mean that nobody
        // is signed in.
        m_collector->discardCache();
    }
}

QCoro::Task<kjson::Object> BriselWorkHabits::fetchStatus()
{
    const QString url = endpointOf(m_account ? m_account->baseUrl : KConfig::baseUrl());
    kjson::Object query;
    query["action"] = "status";
    QCoro::Task<kjson::Object> pending = KApi::instance().get(url, std::move(query));
    co_return co_await std::move(pending);
}

QCoro::Task<kjson::Object> BriselWorkHabits::sendChoice(WorkHabitsChoice choice)
{
    QPointer guard(this);
    // Remembers who made the choice, so that an account change during the wait cannot apply it to
    // somebody else.
    const std::optional<KHabitAccount> seen = m_account;
    // A choice never races an upload: "off" and "delete_all" reach the server after it.
    while (m_ingestRunning) {
        // Waits in a loop, since another upload may have started by the time this resumes.
        auto ended = qCoro(this, &BriselWorkHabits::ingestEnded);
        co_await std::move(ended);
        if (!guard)
            co_return refusedAnswer();
    }
    if (!seen || m_account != seen || !isCurrent())
        co_return refusedAnswer();
    kjson::Object body;
    // Deletion is an action of its own; other choices share one, so pausing sends action "consent"
    // with choice "paused".
    if (choice == WorkHabitsChoice::deleteAll) {
        body["action"] = "delete_all";
    } else {
        body["action"] = "consent";
        body["choice"] = kjson::jstr(workHabitsChoiceName(choice));
    }
    const QString url = endpointOf(seen->baseUrl);
    QCoro::Task<kjson::Object> pending = KApi::instance().post(url, std::move(body));
    co_return co_await std::move(pending);
}

QCoro::Task<kjson::Object> BriselWorkHabits::upload(kjson::Array events)
{
    if (!m_account || !isCurrent())
        co_return refusedAnswer();
    QPointer guard(this);
    const KLoadTicket ticket = m_uploads.next();
    // Set before the first suspension, so `finish` and `sendChoice` see the upload as soon as the
    // call returns to them.
    m_ingestRunning = true;
    kjson::Object body;
    body["action"] = "ingest";
    body["surface"] = kSurface;
    body["events"] = std::move(events);
    const QString url = endpointOf(m_account->baseUrl);
    QCoro::Task<kjson::Object> pending = KApi::instance().post(url, std::move(body));
    // A failure is held in `answer` so that the busy state is cleared first; thrown straight from
    // here, it would leave waiting choices stuck.
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(pending));
    // Its answer goes to the collector whatever happened meanwhile (the collector checks its
    // own run); only the busy state is the newest upload's.
    if (guard && ticket.newest()) {
        m_ingestRunning = false;
        Q_EMIT ingestEnded();
    }
    // Only locals are used from here on, as this object may be gone by now.
    answer.rethrow();
    kjson::Object taken = answer.take();
    co_return taken;
}
