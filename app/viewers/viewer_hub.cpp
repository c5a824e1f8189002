/*
 * Finds out whether the service has a converted preview of a file and hands back a way to download
 * it. The status request and the download run through the same _fetchViewerHub, where a row of
 * kHubRows sets the content type, size limit and deadline. loadViewerHubPreview turns a failed
 * status request into "no preview", while a failed download reaches whoever calls the returned
 * `load`. Signal handlers and timers write into locals of the suspended coroutine, so they are
 * stopped and disconnected before it returns.
 */
#include "viewers/viewer_hub.h"

#include "core/http_transport.h"
#include "core/json.h"
#include "core/timers.h"
#include "core/timing_scale.h"
#include "viewers/viewer_sources.h"

#include <QNetworkReply>
#include <QPointer>
#include <QStringDecoder>
#include <QTimer>
#include <QUrl>
#include <QUrlQuery>

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTimer>

#include <array>

namespace {

// `preview` is the lookup key and `contentType` goes out as Accept. The same `contentType` is
// compared with the lower-cased answer header, so it must be written in lower case here.
struct HubRow {
    const char *preview;
    const char *contentType;
    qint64 limit;
    std::chrono::milliseconds deadline;
};

// A new format needs a row here and an entry in the list of formatNamed; without the row, a status
// naming it is accepted but its download ends as "Preview unavailable". Limits are bytes: 26214400
// is 25 MiB.
constexpr std::array<HubRow, 6> kHubRows{{
    {"auto", "application/json", 4096, std::chrono::milliseconds(7'000)},
    {"dxf", "application/dxf", 26214400, std::chrono::milliseconds(45'000)},
    {"svg", "image/svg+xml", 8388608, std::chrono::milliseconds(45'000)},
    {"pdf", "application/pdf", 41943040, std::chrono::milliseconds(45'000)},
    {"png", "image/png", 16777216, std::chrono::milliseconds(45'000)},
    {"glb", "model/gltf-binary", 67108864, std::chrono::milliseconds(45'000)},
}};

// A pending answer is followed by a wait even on the last attempt, so sixteen of them cost 32 s
// unscaled, plus the time of the requests.
constexpr int kHubAttempts = 16;
constexpr std::chrono::milliseconds kHubWait{2'000};
// The transport settings of the service's requests (not scaled: they are the client's own).
constexpr std::chrono::milliseconds kHubConnect{7'000};
// Longest silence once the request is sent. Arriving data restarts it, so a slow but steady
// download is bounded by its row's deadline instead.
constexpr std::chrono::milliseconds kHubReceive{15'000};

const HubRow *rowOf(const QString &preview)
{
    for (const HubRow &row : kHubRows) {
        if (preview == QLatin1String(row.preview))
            return &row;
    }
    return nullptr;
}

[[noreturn]] void fail(const char *message)
{
    throw KViewerError(message);
}

// Compares case-sensitively with kHubFormatName. "auto" is missing from the list, so a status that
// names it as the format counts as unknown.
std::optional<KHubFormat> formatNamed(const QString &name)
{
    for (KHubFormat format :
         {KHubFormat::dxf, KHubFormat::svg, KHubFormat::pdf, KHubFormat::png, KHubFormat::glb}) {
        if (kHubFormatName(format) == name)
            return format;
    }
    return std::nullopt;
}

// The status answer as a JSON object: strict UTF-8, then JSON; nothing otherwise.
std::optional<kjson::Object> statusObject(const QByteArray &body)
{
    // Stateless makes a character cut off at the end of the body an error, instead of holding it
    // back for a further call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(body);
    if (decoder.hasError())
        return std::nullopt;
    std::optional<kjson::Value> value = kjson::parse(text.toUtf8());
    if (!value || !value->is_object())
        return std::nullopt;
    return value->as_object();
}

// Takes its strings by value: they live in the coroutine frame, so the download goes on even if
// the closure that started it is destroyed meanwhile.
QCoro::Task<QByteArray> fetchPreviewFormat(QString fileUrl, QString format)
{
    QByteArray bytes = co_await _fetchViewerHub(kview::previewUrl(fileUrl, format), format);
    co_return bytes;
}

} // namespace

QString kview::previewUrl(const QString &url, const QString &value)
{
    QUrl u(url);
    QUrlQuery query(u);
    query.removeAllQueryItems(QStringLiteral("preview"));
    // The value is percent-encoded first, so an "&" or "#" in it cannot split the address. With
    // "pdf", "?preview=auto&id=5" becomes "?id=5&preview=pdf".
    query.addQueryItem(QStringLiteral("preview"),
                       QString::fromUtf8(QUrl::toPercentEncoding(value)));
    u.setQuery(query);
    return u.toString(QUrl::FullyEncoded);
}

qint64 kview::hubLimit(const QString &preview)
{
    const HubRow *row = rowOf(preview);
    return row ? row->limit : 0;
}

// The handlers set `failure`, `cancelled` and `accepted` while the frame is suspended, and the
// code after the wait turns them into one outcome. A recorded failure comes before a cancellation,
// then a reply without a status, then one whose headers were not accepted.
QCoro::Task<QByteArray> _fetchViewerHub(QString url, QString preview)
{
    // Must stay ahead of the request, which carries the headers of kview::_auth().
    if (!viewerOwnHost(url))
        fail("Invalid preview origin");
    const HubRow *row = rowOf(preview);
    if (!row)
        fail("Preview unavailable");

    KHttpRequest request;
    request.url = QUrl(url);
    for (const auto &[name, value] : kview::_auth())
        request.headers.append({name.toUtf8(), value.toUtf8()});
    request.headers.append({QByteArray("Accept"), QByteArray(row->contentType)});
    QPointer<QNetworkReply> reply = KHttpTransport::instance().start(request);
    if (!reply)
        fail("Missing preview response");

    QByteArray collected;
    const char *failure = nullptr;
    bool accepted = false;
    bool cancelled = false;
    const std::unique_ptr<KTimer> deadline(KTimers::make(nullptr));
    deadline->setSingleShot(true);
    QTimer connectTimer;
    QTimer receiveTimer;
    for (QTimer *timer : {&connectTimer, &receiveTimer})
        timer->setSingleShot(true);
    // Aborting finishes the reply, which resumes this frame: abort from the event loop, never
    // from inside one of the reply's own signals.
    const auto abortLater = [&reply] {
        QMetaObject::invokeMethod(reply.data(), &QNetworkReply::abort, Qt::QueuedConnection);
    };
    // The abort is queued, so more signals may arrive before it runs; the first message is kept.
    const auto stop = [&](const char *message) {
        if (!failure)
            failure = message;
        abortLater();
    };
    // Leaves `failure` alone, so a timer firing after a refusal does not change the reported
    // reason.
    const auto cancel = [&] {
        cancelled = true;
        abortLater();
    };
    QObject::connect(deadline.get(), &KTimer::timeout, reply, cancel);
    QObject::connect(&connectTimer, &QTimer::timeout, reply, cancel);
    QObject::connect(&receiveTimer, &QTimer::timeout, reply, cancel);
    QObject::connect(reply, &QNetworkReply::requestSent, &connectTimer, [&] {
        connectTimer.stop();
        receiveTimer.start(kHubReceive);
    });
    // This signal can come more than once; after the first verdict later ones are ignored.
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [&] {
        if (failure || accepted)
            return;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        // Parameters are cut off before comparing: "Application/PDF; charset=x" becomes
        // "application/pdf".
        const QByteArray type =
            reply->rawHeader("content-type").split(';').value(0).trimmed().toLower();
        if (status != 200 || type != row->contentType) {
            stop("Preview unavailable");
            return;
        }
        bool known = false;
        // A missing or unreadable length leaves `known` false; the running total in `take` then
        // enforces the limit alone.
        const qint64 announced = reply->rawHeader("content-length").trimmed().toLongLong(&known);
        if (known && announced > row->limit) {
            stop("Preview unavailable");
            return;
        }
        accepted = true;
    });
    const auto take = [&] {
        // Until the headers are accepted the bytes stay in the reply, and a later call picks them
        // up.
        if (failure || cancelled || !accepted)
            return;
        const QByteArray chunk = reply->readAll();
        // Checked before appending, so `collected` never passes the limit. For a limit of 4096
        // with 4000 bytes held, a chunk of 96 is taken and one of 97 refused.
        if (collected.size() + chunk.size() > row->limit) {
            collected.clear();
            stop("Preview exceeds size limit");
            return;
        }
        collected += chunk;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, reply, [&] {
        // The timer is started by requestSent and merely restarted here.
        if (receiveTimer.isActive())
            receiveTimer.start(kHubReceive);
        take();
    });
    deadline->start(std::chrono::milliseconds(KTimingScale::ms(row->deadline)));
    connectTimer.start(kHubConnect);

    co_await reply.get();
    deadline->stop();
    connectTimer.stop();
    receiveTimer.stop();
    if (!reply)
        fail("Missing preview response");
    // Picks up what is still buffered at the end. It must come before `failure` is read, because
    // this chunk too can exceed the limit.
    take();
    const bool headed = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    // The handlers refer to locals of this frame, so no signal may reach them after the return.
    reply->disconnect();
    reply->deleteLater();
    if (failure)
        fail(failure);
    if (cancelled)
        fail("Preview cancelled");
    if (!headed)
        fail("Missing preview response");
    if (!accepted)
        fail("Preview unavailable");
    co_return collected;
}

QCoro::Task<std::optional<KHubPreview>> loadViewerHubPreview(QString url,
                                                             KViewerPlan::Current current)
{
    if (!viewerOwnHost(url))
        co_return std::nullopt;
    // An empty `current` means the preview stays wanted.
    const auto wanted = [&current] { return !current || current(); };
    const QString statusUrl = kview::previewUrl(url, QStringLiteral("auto"));
    for (int attempt = 0; attempt < kHubAttempts; ++attempt) {
        if (!wanted())
            co_return std::nullopt;
        QByteArray body;
        bool failed = false;
        try {
            body = co_await _fetchViewerHub(statusUrl, QStringLiteral("auto"));
        } catch (...) {
            failed = true;
        }
        // Asked again because the viewer may have moved on while the request was under way.
        if (failed || !wanted())
            co_return std::nullopt;
        const std::optional<kjson::Object> status = statusObject(body);
        if (!status)
            co_return std::nullopt;
        const QString state = kjson::str(*status, "state");
        if (state == u"pending") {
            QCoro::Task<void> pause =
                KTimers::sleep(std::chrono::milliseconds(KTimingScale::ms(kHubWait)));
            co_await std::move(pause);
            continue;
        }
        if (state != u"ready")
            co_return std::nullopt;
        const std::optional<KHubFormat> format = formatNamed(kjson::str(*status, "format"));
        if (!format)
            co_return std::nullopt;
        KHubPreview preview;
        preview.format = *format;
        preview.embedded = kjson::isTrue(kjson::at(*status, "embedded"));
        const QString name = kHubFormatName(*format);
        // Nothing is downloaded until `load` is called, and each call makes a new request. The
        // plain `url` is kept, since previewUrl sets the parameter afresh.
        preview.load = [url, name] { return fetchPreviewFormat(url, name); };
        co_return preview;
    }
    co_return std::nullopt;
}
