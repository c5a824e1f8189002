// The realtime event stream of the workspace ("/rt/events?t=<token>"): a comment line every
// 20 s keeps it alive. "POST /rt/emit?event=<name>" sends one event to every open stream, so a
// demo or a test can announce, for example, new translations ("data_translation", the default).
// Streams open with the translations' fixed token or one handed out by a feature (the calendar),
// valid for its lifetime; a refusal switch answers every stream 404.
#include "handlers/realtime_events.h"

#include "sample_server.h"

#include <QDateTime>
#include <QList>
#include <QTimer>
#include <QUuid>

#include <memory>

namespace {

// The token that "translation_events.php" hands out in the data folder.
const QString kStreamToken = QStringLiteral("abc");

const QString kRtIssuedTokens = QStringLiteral("rt.tokens");
const QString kRtRefused = QStringLiteral("rt.refused");

// Open streams with the server that serves them.
using RtOpenStream = std::pair<const KSampleServer *, std::shared_ptr<KLocalHttpExchange>>;

QList<RtOpenStream> &openStreams()
{
    static QList<RtOpenStream> streams;
    return streams;
}

bool rtTokenValid(KSampleServer &server, const QString &token)
{
    if (token == kStreamToken)
        return true;
    const QVariantHash issued = server.state().value(kRtIssuedTokens).toHash();
    const auto it = issued.constFind(token);
    return !token.isEmpty() && it != issued.cend() &&
           it->toLongLong() > QDateTime::currentMSecsSinceEpoch();
}

const KSampleRoute kEvents(
    "GET", "/rt/events", [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (server.state().value(kRtRefused).toBool()) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        if (!rtTokenValid(server, exchange->request().queryValue(QStringLiteral("t")))) {
            kSampleJson(exchange, 401, R"({"error":"bad_token"})");
            return;
        }
        exchange->startStream(
            200, {{"Content-Type", "text/event-stream"}, {"Cache-Control", "no-cache"}});
        exchange->write(": hi\n\n");
        openStreams().append({&server, exchange});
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

// Writes the event to every open stream; answers how many took it.
int rtEmitToStreams(const KSampleServer &server, const QString &name)
{
    int sent = 0;
    QList<RtOpenStream> &streams = openStreams();
    for (qsizetype i = streams.size() - 1; i >= 0; --i) {
        const std::shared_ptr<KLocalHttpExchange> open = streams.at(i).second;
        if (!open->connected()) {
            streams.removeAt(i);
            continue;
        }
        if (streams.at(i).first != &server)
            continue;
        open->write("event: " + name.toUtf8() + "\ndata: {}\n\n");
        ++sent;
    }
    return sent;
}

const KSampleRoute kEmit("POST", "/rt/emit",
                         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                             QString name = exchange->request().queryValue(QStringLiteral("event"));
                             if (name.isEmpty())
                                 name = QStringLiteral("data_translation");
                             // Pages that wait for an event (the notifications' translations) read
                             // how often it came.
                             QVariant &seen = server.state()[QStringLiteral("events.") + name];
                             seen = seen.toInt() + 1;
                             const int sent = rtEmitToStreams(server, name);
                             kSampleJson(exchange, 200,
                                         "{\"sent\":" + QByteArray::number(sent) + "}");
                         });

} // namespace

void kSampleRealtimeEmit(KSampleServer &server, const QString &name)
{
    rtEmitToStreams(server, name);
}

QString kSampleRealtimeIssueToken(KSampleServer &server, qint64 lifetimeMs)
{
    QVariantHash issued = server.state().value(kRtIssuedTokens).toHash();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (auto it = issued.begin(); it != issued.end();)
        it = it->toLongLong() <= now ? issued.erase(it) : std::next(it);
    const QString token = QUuid::createUuid().toString(QUuid::Id128);
    issued.insert(token, now + lifetimeMs);
    server.state().insert(kRtIssuedTokens, issued);
    return token;
}

void kSampleRealtimeRefuse(KSampleServer &server, bool refuse)
{
    server.state().insert(kRtRefused, refuse);
}
