#pragma once

#include "core/single_instance.h"
#include "core/timers.h"

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>

#include <functional>
#include <optional>

class VudRealtime;

/// The context whose translations count: session token, workspace base URL, workspace key and
/// interface language. Answers that arrive for another scope are dropped.
struct KReaderTranslationScope {
    QString token;
    QString baseUrl;
    QString workspaceKey;
    QString lang;

    [[nodiscard]] static KReaderTranslationScope current();
    bool operator==(const KReaderTranslationScope &other) const = default;
};

/// The one connection to the server's translation events. While at least one screen listens,
/// someone is signed in to the core workspace and the application is active, it keeps the
/// event stream open (a fresh token from "translation_events.php" before each connection) and
/// tells the listeners to reload their waiting records 2 s after a "data_translation" event,
/// a (re)connection or a return to the foreground, at most once per 2 s; while the stream is
/// wanted but down, every 45 s. A change of session, workspace or language reconnects with a
/// new token. Owned by the composition root (`KServices`, `instance()`); UI thread.
class KReaderTranslationEvents final : public QObject,
                                       public KSingleInstance<KReaderTranslationEvents> {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kDebounce{2'000};
    static constexpr std::chrono::milliseconds kPoll{45'000};

    KReaderTranslationEvents();

    /// Adds a listener keyed by `owner` (at most one per owner; a later add of the same owner
    /// keeps the first callback). It goes when `owner` is destroyed.
    void add(QObject *owner, std::function<void()> callback);
    void remove(QObject *owner);
    [[nodiscard]] bool has(const QObject *owner) const;
    [[nodiscard]] int listenerCount() const { return int(m_listeners.size()); }

    /// Whether the stream is wanted now, and whether it is open and alive.
    [[nodiscard]] bool wanted() const;
    [[nodiscard]] bool connected() const;

    /// The application's life cycle, as the program reports it (tests call it directly): only
    /// `Qt::ApplicationActive` keeps the stream; a return to it refreshes.
    void setApplicationState(Qt::ApplicationState state);

private:
    struct Listener {
        QPointer<QObject> owner;
        const QObject *key = nullptr;
        std::function<void()> callback;
        QMetaObject::Connection gone;
    };
    void startObserving();
    void stopObserving();
    void sync();
    void scopeCheck();
    void scheduleRefresh();
    void fire();
    QCoro::Task<std::optional<QUrl>> streamUrl();

    QList<Listener> m_listeners;
    VudRealtime *m_realtime = nullptr;
    KReaderTranslationScope m_scope;
    KTimer *m_poll = nullptr;     ///< exists exactly while the stream is wanted
    KTimer *m_debounce = nullptr; ///< a pending refresh
    QList<QMetaObject::Connection> m_observing;
    std::optional<Qt::ApplicationState> m_appState;
};
