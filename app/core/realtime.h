#pragma once

#include "core/sse_line_reader.h"
#include "core/timers.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class QNetworkReply;

/// The client of the server's realtime event streams (server-sent events). It keeps one
/// streaming GET open to the URL its owner's provider gives before each attempt, hands the
/// owner the name of every complete event and tells it when the stream shows life or loses
/// it, and reconnects by itself: 10 s after a stream ends or fails (70 s without a line counts
/// as failed), 30 s after a status other than 200, 60 s after the provider gave no URL. Event
/// data is never read. Requests carry no credentials: the URL's own token is the only one.
///
/// Owned by its owner; UI thread. Callbacks run synchronously from the reading of a line or
/// from `stop`, and may call `stop` or `start`: a generation count makes every older attempt
/// end quietly. Never throws, never logs a URL's query.
class VudRealtime final : public QObject {
    Q_OBJECT
public:
    using EventFn = std::function<void(QString name)>;
    using ConnectionFn = std::function<void(bool connected)>;
    /// Answers the stream URL, or none for "not now". May throw: that counts as a failure.
    using UrlProvider = std::function<QCoro::Task<std::optional<QUrl>>()>;

    static constexpr std::chrono::milliseconds kNoUrlRetry{60'000};
    static constexpr std::chrono::milliseconds kRefusedRetry{30'000};
    static constexpr std::chrono::milliseconds kFailedRetry{10'000};
    static constexpr std::chrono::milliseconds kSilence{70'000};
    static constexpr std::chrono::milliseconds kConnectTimeout{15'000};

    VudRealtime(EventFn onEvent, ConnectionFn onConnection, UrlProvider urlProvider,
                QByteArray userAgent, QObject *parent = nullptr);
    ~VudRealtime() override;

    /// Starts connecting when stopped; does nothing while running.
    void start();
    /// Ends every attempt and stream at once (none calls back later), cancels a pending retry
    /// and reports the loss of a live stream. Safe at any time.
    void stop();

    [[nodiscard]] bool running() const { return !m_stopped; }
    /// True from the first comment, "retry:" or "data:" line of the current stream until it
    /// ends, fails or the client stops.
    [[nodiscard]] bool connected() const { return m_connected; }
    /// Lines read from every stream so far (a test's sign that what it wrote arrived).
    [[nodiscard]] quint64 linesRead() const { return m_linesRead; }

private:
    QCoro::Task<void> connectOnce();
    void openStream(quint64 generation, const QUrl &url);
    void onHead();
    void onData();
    void onFinished();
    /// Ends the current reply: the stream failed (10 s) unless it was refused (30 s).
    void endAttempt(bool refused);
    void dropReply();
    bool onLine(QByteArrayView line);
    void markConnected();
    void setConnected(bool connected);
    void schedule(quint64 generation, std::chrono::milliseconds delay);
    void armWatch(std::chrono::milliseconds limit);
    void makeTimers();

    EventFn m_onEvent;
    ConnectionFn m_onConnection;
    UrlProvider m_urlProvider;
    QByteArray m_userAgent;

    QPointer<QNetworkReply> m_reply;
    /// Not a load: tells the event stream's current connection from a dropped one.
    quint64 m_replyGeneration = 0;
    bool m_refused = false; ///< the current reply's status was not 200
    bool m_headSeen = false;
    KSseLineReader m_reader;
    QString m_pendingEvent;
    KTimer *m_retry = nullptr;
    KTimer *m_watch =
        nullptr; ///< connect limit until the head, then the silence limit between lines
    /// Not a load: counts the event stream's (re)connects; a timer of an earlier one does nothing.
    quint64 m_generation = 0;
    /// Not a load: the reconnect timer armed last; an earlier one does nothing.
    quint64 m_retryGeneration = 0;
    bool m_stopped = true;
    bool m_connected = false;
    quint64 m_linesRead = 0;
};
