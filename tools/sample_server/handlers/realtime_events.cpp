// The realtime event stream of the workspace ("/rt/events?t=<token>"): a comment line every
// 20 s keeps it alive. "POST /rt/emit?event=<name>" sends one event to every open stream, so a
// demo or a test can announce, for example, new translations ("data_translation", the default).
#include "sample_server.h"

#include <QList>
#include <QTimer>

#include <memory>

namespace {

// The token that "translation_events.php" hands out in the data folder.
const QString kStreamToken = QStringLiteral("abc");

QList<std::shared_ptr<KLocalHttpExchange>> &openStreams()
{
    static QList<std::shared_ptr<KLocalHttpExchange>> streams;
    return streams;
}

const KSampleRoute kEvents(
    "GET", "/rt/events", [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (exchange->request().queryValue(QStringLiteral("t")) != kStreamToken) {
            kSampleJson(exchange, 401, R"({"error":"bad_token"})");
            return;
        }
        exchange->startStream(
            200, {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}});
        exchange->write(": hi\n\n");
        openStreams().append(exchange);
        auto *heartbeat = new QTimer(&server);
        QObject::connect(heartbeat, &QTimer::timeout, heartbeat, [heartbeat, open = exchange] {
            if (!open->connected()) {
                heartbeat->deleteLater();
                return;
            }
            open->write(": hi\n\n");
        });
        heartbeat->start(20'000);
    });

const KSampleRoute
    kEmit("POST", "/rt/emit", [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        QString name = exchange->request().queryValue(QStringLiteral("event"));
        if (name.isEmpty())
            name = QStringLiteral("data_translation");
        // Pages that wait for an event (the notifications' translations) read how often it came.
        QVariant &seen = server.state()[QStringLiteral("events.") + name];
        seen = seen.toInt() + 1;
        int sent = 0;
        QList<std::shared_ptr<KLocalHttpExchange>> &streams = openStreams();
        for (qsizetype i = streams.size() - 1; i >= 0; --i) {
            const std::shared_ptr<KLocalHttpExchange> open = streams.at(i);
            if (!open->connected()) {
                streams.removeAt(i);
                continue;
            }
            open->write("event: " + name.toUtf8() + "\ndata: {}\n\n");
            ++sent;
        }
        kSampleJson(exchange, 200, "{\"sent\":" + QByteArray::number(sent) + "}");
    });

} // namespace
