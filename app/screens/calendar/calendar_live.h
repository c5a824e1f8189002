#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class KTimer;
class VudRealtime;

/// The company calendar's live client: keeps the server's event stream open through
/// `VudRealtime` and tells its screen, 600 ms after the last of a burst of "calendar_changed"
/// events, that the calendar changed; reports every connection and loss of the stream.
///
/// The stream URL comes from `calendar_stamp.php?rt=1` (a token and a path) and is built on
/// the workspace's own origin, so an answer cannot send the stream anywhere else. It is kept in
/// memory for an hour and reused by every reconnection meanwhile; a failed or empty token fetch
/// backs off for 0, 1, 2, 4, 8, then 10 minutes. The token is never logged.
///
/// Owned by its screen; UI thread. Construction does not connect. The callbacks never run
/// after destruction.
class KCalendarLive final : public QObject {
    Q_OBJECT
public:
    using ChangeFn = std::function<void()>;
    using ConnectionFn = std::function<void(bool connected)>;
    using Clock = std::function<qint64()>;

    static constexpr std::chrono::milliseconds kDebounce{600};
    static constexpr std::chrono::milliseconds kUrlLifetime{3'600'000};
    static constexpr std::chrono::milliseconds kMaxBackOff{600'000};

    KCalendarLive(ChangeFn onChange, ConnectionFn onConnection, QObject *parent = nullptr);
    ~KCalendarLive() override;

    /// Creates the realtime client on the first call and starts it; a running client stays.
    void start();
    /// Cancels a pending change report and closes the stream; the connection callback hears
    /// of the loss when the stream was live.
    void stop();
    /// True while the client reports a live stream.
    [[nodiscard]] bool connected() const;
    [[nodiscard]] bool running() const;
    /// Lines the stream client has read so far.
    [[nodiscard]] quint64 linesRead() const;

    /// Where the calendar asks for its range's change stamp (and for the stream's token).
    [[nodiscard]] static QString stampUrl();

    /// The stream URL, from the cache or a token fetch, or none for "not now" (the client asks
    /// again later). The realtime client's URL provider.
    QCoro::Task<std::optional<QUrl>> tokenUrl();
    /// Failed token fetches in a row.
    [[nodiscard]] int failures() const { return m_failures; }

    /// The steady clock in milliseconds that the calendar's live refresh measures with (the
    /// back-off, the URL's lifetime, the time since the screen's last check): the timers'
    /// clock (`KTimers::now`) unless a test replaced it; an empty function restores that.
    [[nodiscard]] static qint64 now();
    static void setClock(Clock clock);

private:
    void onEvent(const QString &name);
    void miss(qint64 now);

    ChangeFn m_onChange;
    ConnectionFn m_onConnection;
    VudRealtime *m_client = nullptr;
    KTimer *m_debounce = nullptr;
    std::optional<QUrl> m_url;
    qint64 m_urlAt = 0;
    int m_failures = 0;
    std::optional<qint64> m_nextFetch;
};
