#pragma once

#include "core/json.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringDecoder>

#include <exception>
#include <functional>
#include <optional>

class QNetworkReply;
class KTimer;

namespace velmail {

/// Cuts the mail service's event stream into events. The body is UTF-8 decoded by one decoder
/// for the whole stream (a character split between chunks arrives whole; malformed bytes are
/// replaced); blocks end at "\n\n"; in a block "event: " names the event (trimmed) and "data: "
/// gives its data (the last of each counts), every other line is ignored. A block is an event
/// when it has both and its data is a JSON object. A stream whose blocks end with "\r\n\r\n"
/// delivers nothing. A block that grows past `kMaxBlock` without ending is a broken stream.
/// Value type; any thread.
class EventStreamParser final {
public:
    static constexpr qsizetype kMaxBlock = 1024 * 1024;

    struct Event {
        QString name;
        kjson::Object data;
    };

    /// The events completed by `chunk`; none once broken.
    [[nodiscard]] QList<Event> feed(const QByteArray &chunk);
    /// Whether a block outgrew `kMaxBlock` (counted in decoded characters).
    [[nodiscard]] bool broken() const { return m_broken; }

    /// The event of one block without its final "\n\n", or none.
    [[nodiscard]] static std::optional<Event> parseBlock(const QString &block);

private:
    QStringDecoder m_decoder{QStringDecoder::Utf8};
    QString m_buffer;
    bool m_broken = false;
};

/// One open event stream of the mail service (`Api::stream`): it reads the response as it
/// arrives and hands each event to its callback (a failure raised there is dropped). A failure
/// after it opened goes to the error callback, then `ended` rises; an end by the service only
/// raises `ended`. `cancel` closes the connection and silences every callback. Owned by whoever
/// opened it; UI thread.
class EventStream final : public QObject {
    Q_OBJECT
public:
    using OnEvent = std::function<void(const QString &name, const kjson::Object &data)>;
    using OnError = std::function<void(std::exception_ptr failure)>;

    EventStream(OnError onError, OnEvent onEvent);
    ~EventStream() override;

    /// Reads `reply` (taken over); the head is awaited at most `connectLimit`.
    void attach(QNetworkReply *reply, std::chrono::milliseconds connectLimit);
    void cancel();
    [[nodiscard]] bool isOpen() const { return m_reply && m_status > 0; }
    [[nodiscard]] bool isEnded() const { return m_ended; }
    /// The status of the answer's head; 0 before it (or when none came).
    [[nodiscard]] int status() const { return m_status; }
    /// Why the stream failed before its head came; null otherwise.
    [[nodiscard]] std::exception_ptr openFailure() const { return m_openFailure; }

Q_SIGNALS:
    /// The head came, or the stream failed before it (`openFailure`).
    void headed();
    void ended();

private:
    void onHead();
    void onData();
    void onFinished();
    void fail(std::exception_ptr failure);
    void finish();
    void drop();

    OnError m_onError;
    OnEvent m_onEvent;
    QPointer<QNetworkReply> m_reply;
    KTimer *m_connectTimer = nullptr;
    EventStreamParser m_parser;
    int m_status = 0;
    bool m_headed = false;
    bool m_ended = false;
    bool m_cancelled = false;
    std::exception_ptr m_openFailure;
};

} // namespace velmail
