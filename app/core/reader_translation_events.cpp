/*
 * Turns stream events, reconnections and returns to the foreground into one delayed call of the
 * listeners. The listeners, session, workspace and application state feed `wanted()`, and `sync()`
 * brings the stream and both timers in line with its answer. Triggers go through
 * `scheduleRefresh()`, which arms a one-shot timer, and `fire()` then calls the listeners.
 * `m_scope` holds the context last seen, so a change notice that alters nothing in it leaves the
 * stream alone.
 */
#include "core/reader_translation_events.h"

#include "core/api.h"
#include "core/config.h"
#include "core/realtime.h"
#include "core/session.h"
#include "core/timing_scale.h"
#include "core/workspace.h"

#include <QGuiApplication>

KReaderTranslationScope KReaderTranslationScope::current()
{
    // A store that does not exist leaves its fields empty, and two such scopes still compare
    // equal.
    KReaderTranslationScope scope;
    if (KSession::hasInstance()) {
        scope.token = KSession::instance().bearer();
        scope.lang = KSession::instance().lang();
    }
    if (KWorkspaceStore::hasInstance())
        scope.workspaceKey = KWorkspaceStore::instance().current().key();
    scope.baseUrl = KConfig::baseUrl();
    return scope;
}

KReaderTranslationEvents::KReaderTranslationEvents()
{
    m_realtime = new VudRealtime(
        [this](const QString &name) {
            if (name == QLatin1String("data_translation"))
                scheduleRefresh();
        },
        [this](bool connected) {
            if (connected)
                scheduleRefresh(); // catch up on what was missed while down
        },
        [this]() { return streamUrl(); }, QByteArrayLiteral("BriselNative"), this);
    // Without a QGuiApplication `m_appState` stays unset, which `wanted()` takes as active.
    if (auto *app = qobject_cast<QGuiApplication *>(QCoreApplication::instance())) {
        connect(app, &QGuiApplication::applicationStateChanged, this,
                &KReaderTranslationEvents::setApplicationState);
    }
}

QCoro::Task<std::optional<QUrl>> KReaderTranslationEvents::streamUrl()
{
    // Taken before the wait and compared after it: a token fetched for one session, workspace or
    // language must not open a stream for another.
    const KReaderTranslationScope scope = KReaderTranslationScope::current();
    QUrl url(scope.baseUrl);
    url.setPath(QStringLiteral("/rt/events"));
    url.setQuery(QString());
    const QString endpoint = KConfig::dataTranslationEvents();
    // A failing call throws on: the client counts it as a failed connection.
    const kjson::Object answer = co_await KApi::instance().get(endpoint);
    const kjson::Value *token = kjson::at(answer, "token");
    // No URL makes the client ask again after `kNoUrlRetry` instead of counting a failure.
    if (!(KReaderTranslationScope::current() == scope) || !token || !token->is_string() ||
        token->as_string().empty())
        co_return std::nullopt;
    url.setQuery(
        QString::fromLatin1(kQueryText({{QStringLiteral("t"), kjson::qstr(token->as_string())}})));
    co_return url;
}

void KReaderTranslationEvents::add(QObject *owner, std::function<void()> callback)
{
    if (!owner || has(owner))
        return;
    Listener listener;
    listener.owner = owner;
    // The QPointer is already null when `destroyed` arrives, so removal needs this raw address,
    // which is compared and never dereferenced.
    listener.key = owner;
    listener.callback = std::move(callback);
    listener.gone = connect(
        owner, &QObject::destroyed, this,
        [this, key = static_cast<const QObject *>(owner)] { remove(const_cast<QObject *>(key)); });
    m_listeners.append(std::move(listener));
    // Only the first listener starts the stream; later ones join it and are not called at once.
    // The scope is stored before `sync()` so that later change notices compare with the one the
    // stream started under.
    if (m_listeners.size() == 1) {
        startObserving();
        m_scope = KReaderTranslationScope::current();
        sync();
    }
}

void KReaderTranslationEvents::remove(QObject *owner)
{
    for (qsizetype i = 0; i < m_listeners.size(); ++i) {
        if (m_listeners.at(i).key != owner)
            continue;
        disconnect(m_listeners.at(i).gone);
        m_listeners.removeAt(i);
        // With no listener left `wanted()` is false, so `sync()` closes the stream and drops a
        // pending refresh too.
        if (m_listeners.isEmpty()) {
            stopObserving();
            sync();
        }
        return;
    }
}

bool KReaderTranslationEvents::has(const QObject *owner) const
{
    return std::any_of(m_listeners.cbegin(), m_listeners.cend(),
                       [owner](const Listener &l) { return l.key == owner; });
}

void KReaderTranslationEvents::startObserving()
{
    if (KSession::hasInstance())
        m_observing << connect(&KSession::instance(), &KSession::changed, this,
                               &KReaderTranslationEvents::scopeCheck);
    if (KWorkspaceStore::hasInstance())
        m_observing << connect(&KWorkspaceStore::instance(), &KWorkspaceStore::changed, this,
                               &KReaderTranslationEvents::scopeCheck);
}

void KReaderTranslationEvents::stopObserving()
{
    for (const QMetaObject::Connection &c : std::as_const(m_observing))
        disconnect(c);
    m_observing.clear();
}

bool KReaderTranslationEvents::wanted() const
{
    if (m_listeners.isEmpty() || !KSession::hasInstance() || !KWorkspaceStore::hasInstance())
        return false;
    if (KSession::instance().bearer().isEmpty() || !KWorkspaceStore::instance().current().isCore())
        return false;
    return !m_appState || *m_appState == Qt::ApplicationActive;
}

bool KReaderTranslationEvents::connected() const
{
    return m_realtime->connected();
}

void KReaderTranslationEvents::sync()
{
    // Can be repeated after any change: `start()` does nothing while running and the poll timer is
    // made once.
    if (wanted()) {
        m_realtime->start();
        if (!m_poll) {
            m_poll = KTimers::make(this);
            connect(m_poll, &KTimer::timeout, this, [this] {
                if (!m_realtime->connected())
                    scheduleRefresh();
            });
            m_poll->start(std::chrono::milliseconds(KTimingScale::ms(kPoll)));
        }
        return;
    }
    // Deleting the poll timer also blocks new refreshes, since `scheduleRefresh()` requires it.
    m_realtime->stop();
    delete std::exchange(m_poll, nullptr);
    delete std::exchange(m_debounce, nullptr);
}

void KReaderTranslationEvents::scopeCheck()
{
    const KReaderTranslationScope scope = KReaderTranslationScope::current();
    if (scope == m_scope)
        return;
    m_scope = scope;
    // `start()` ignores a running client, so without this stop the stream would go on with the old
    // scope's token.
    m_realtime->stop();
    sync();
}

void KReaderTranslationEvents::setApplicationState(Qt::ApplicationState state)
{
    // Kept even without listeners, so the first `add()` decides by the current state.
    m_appState = state;
    if (m_listeners.isEmpty())
        return;
    sync();
    if (state == Qt::ApplicationActive)
        scheduleRefresh();
}

void KReaderTranslationEvents::scheduleRefresh()
{
    // A pending refresh is not pushed back: events at 0, 0.5 and 1.9 s give one call at 2 s, and a
    // steady flow of events cannot hold it off.
    if (!m_poll || m_debounce)
        return;
    m_debounce = KTimers::make(this);
    m_debounce->setSingleShot(true);
    connect(m_debounce, &KTimer::timeout, this, &KReaderTranslationEvents::fire);
    m_debounce->start(std::chrono::milliseconds(KTimingScale::ms(kDebounce)));
}

void KReaderTranslationEvents::fire()
{
    if (m_debounce) {
        // Deleted later because this runs inside the timer's own signal. Cleared before the
        // callbacks so that an event arriving during them can arm a new refresh.
        m_debounce->deleteLater();
        m_debounce = nullptr;
    }
    // A copy: listeners may add or remove themselves while they are called.
    const QList<Listener> listeners = m_listeners;
    for (const Listener &l : listeners) {
        // An earlier callback may have destroyed this owner (null pointer) or removed it (`has` is
        // false). Listeners added meanwhile wait for the next round.
        if (l.owner && has(l.key) && l.callback)
            l.callback();
    }
}
