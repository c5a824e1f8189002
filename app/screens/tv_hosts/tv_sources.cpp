/*
 * Fetches the data behind the wall-screen views as coroutines. JSON requests go through one helper
 * over KApi, while file contents are downloaded straight over the HTTP transport with their own
 * limits and error mapping. The page sources pair a page() that loads everything with a sig() that
 * yields a signature of the page, and some keep the last language or page between the two. The V2
 * and team-map sources also run a poke stream for as long as something listens to their signal;
 * listeners are counted by an event the source posts to itself. Methods that a source has no data
 * for return empty results or throw an unsupported error.
 */
#include "screens/tv_hosts/tv_sources.h"

#include "core/api.h"
#include "core/config.h"
#include "core/http_transport.h"
#include "core/media_cache.h"
#include "core/session.h"
#include "core/session_expiry_bus.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/model/page_signature.h"
#include "screens/tv_hosts/team_map_pokes.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QUrl>

#include <utility>

namespace dadi_sources {

using Query = QList<std::pair<QString, QString>>;

// Builds a query object from name and text pairs. Values are stored as JSON strings, numbers
// included, which is why callers turn ids into text first.
kjson::Object jq(std::initializer_list<std::pair<const char *, QString>> items)
{
    kjson::Object query;
    for (const auto &[key, value] : items)
        query[key] = kjson::jstr(value);
    return query;
}

QString id(qint64 value)
{
    return QString::number(value);
}

// The path for JSON requests here. Parameters are taken by value so that the coroutine frame owns
// them while it is suspended; references could dangle by then. An exception from KApi passes
// through to whoever awaits.
QCoro::Task<kjson::Object> call(QString url, kjson::Object query)
{
    QCoro::Task<kjson::Object> asked = KApi::instance().get(std::move(url), std::move(query));
    kjson::Object answer = co_await std::move(asked);
    co_return answer;
}

// Reduces an answer to its signature text; the rest of the answer is discarded.
QCoro::Task<QString> sigOf(QString url, kjson::Object query)
{
    QCoro::Task<kjson::Object> asked = call(std::move(url), std::move(query));
    const kjson::Object answer = co_await std::move(asked);
    co_return TvPageSignature::fromJson(answer).sig;
}

/// The member `member` of the answer as an object; none when the record is gone (404).
QCoro::Task<std::optional<kjson::Object>> maybe(QString url, kjson::Object query,
                                                const char *member)
{
    // Declared outside the try block so that the answer is still there once the request has
    // succeeded.
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> asked = call(std::move(url), std::move(query));
        answer = co_await std::move(asked);
    } catch (const KApiError &error) {
        // Only 404 is turned into "none". Other errors are thrown on, so a caller can tell a
        // record that is gone from a request that failed.
        if (error.status() == 404)
            co_return std::nullopt;
        throw;
    }
    // A null `member` returns the whole answer, as the V2 details need it; the sales board names
    // "detail" or "event" and gets just that part.
    if (!member)
        co_return answer;
    co_return kjson::object(kjson::at(answer, member));
}

// Asks for a file without `page`, `raw` or `model`, which selects its description rather than its
// content, and returns the "file" member of the answer.
QCoro::Task<kjson::Object> fileMeta(QString url, qint64 detailId, qint64 fileId, QString lang)
{
    QCoro::Task<kjson::Object> asked =
        call(std::move(url),
             jq({{"detail", id(detailId)}, {"file", id(fileId)}, {"screen_lang", lang}}));
    const kjson::Object answer = co_await std::move(asked);
    co_return kjson::object(kjson::at(answer, "file"));
}

// Downloads a file and decodes it as UTF-8. Invalid bytes become replacement characters instead of
// raising an error.
QCoro::Task<QString> fileText(QString url, Query query)
{
    QCoro::Task<QByteArray> fetched = dadiTvFile(std::move(url), std::move(query));
    const QByteArray bytes = co_await std::move(fetched);
    co_return QString::fromUtf8(bytes);
}

QCoro::Task<kjson::Value> rtOf(QString url, kjson::Object query)
{
    QCoro::Task<kjson::Object> asked = call(std::move(url), std::move(query));
    const kjson::Object answer = co_await std::move(asked);
    // This points into `answer`, so the value is copied before the coroutine ends. An answer
    // without "rt" gives a default-made value.
    const kjson::Value *rt = kjson::at(answer, "rt");
    co_return rt ? *rt : kjson::Value();
}

// 256 MiB, or 268,435,456 bytes: the largest body dadiTvFile() lets the transport receive.
constexpr qint64 kMaxFileBytes = 256LL * 1024 * 1024;

// The reply of methods a source does not support: a finished task holding an empty value (for an
// optional, no value), with no request sent.
template <class T>
QCoro::Task<T> none()
{
    co_return T();
}

// Qt reports connections to every signal of an object, and only `poked` matters for the listener
// count. The signal belongs to V2Pokes, so one test serves both source classes.
bool isPoked(const QMetaMethod &signal)
{
    return signal == QMetaMethod::fromSignal(&V2Pokes::poked);
}

// Registered once per process by the static local. Both source classes share the number, and each
// posts the event only to itself.
QEvent::Type syncEvent()
{
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

/// Connection changes are only noted where Qt reports them (it may hold its own lock there):
/// the listeners are counted on the next turn of the event loop.
void postSync(QObject *source, bool &posted)
{
    // Merges changes: three connections made in one turn post a single event. The flag is cleared
    // when that event is handled, so a later change posts again.
    if (posted)
        return;
    posted = true;
    // Qt takes over the event object and discards it if the source is destroyed before delivery.
    QCoreApplication::postEvent(source, new QEvent(syncEvent()));
}

} // namespace dadi_sources

using namespace std::chrono_literals;
namespace ds = dadi_sources;

// Put together at each call from the current base URL, not stored.
QString dadiTeamLocationPage()
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/team_location_page.php");
}

QString dadiAiScreensPage()
{
    return KConfig::baseUrl() + QStringLiteral("/api/mobile/brisel/v1/ai_screens_page.php");
}

// Downloads a file's bytes without going through KApi, so it has to do by itself what the JSON
// calls get there: workspace, credentials, time limits, session expiry and errors. Only status 200
// returns a body; other outcomes throw KApiError.
QCoro::Task<QByteArray> dadiTvFile(QString pageUrl, QList<std::pair<QString, QString>> query)
{
    QUrl url(pageUrl);
    // The query text is already percent-encoded, and strict mode takes it as it stands instead of
    // repairing it.
    url.setQuery(QString::fromLatin1(kQueryText(query)), QUrl::StrictMode);
    KHttpRequest request;
    // The workspace is added before the credentials are chosen, since those are picked for the
    // final address.
    request.url = QUrl(KConfig::withTenant(url.toString(QUrl::FullyEncoded)));
    request.headers = KConfig::credentialHeaders(request.url);
    request.connectTimeout = 20s;
    request.receiveTimeout = 60s;
    request.maxBodyBytes = ds::kMaxFileBytes;
    const bool carriesToken = std::any_of(request.headers.begin(), request.headers.end(),
                                          [](const auto &h) { return h.first == "Authorization"; });
    // Read before sending: the request with its headers is moved away below, and the session may
    // change while the download runs.
    const QString sentToken =
        carriesToken && KSession::hasInstance() ? KSession::instance().bearer() : QString();
    QCoro::Task<KHttpResponse> sent = KHttpTransport::instance().send(std::move(request));
    const KHttpResponse response = co_await std::move(sent);
    // No HTTP answer at all, such as a lost connection or a timeout. Status 0 sets it apart from a
    // refusal by the server.
    if (!response.ok())
        throw KApiError(response.errorText.isEmpty() ? QStringLiteral("network")
                                                     : response.errorText,
                        0, QStringLiteral("network"));
    // Expiry is signalled only if the token that was sent is still the current one. If the request
    // left with token A and the user has signed in again as B meanwhile, the late 401 does not end
    // session B. The error is thrown in both cases.
    if (response.status == 401) {
        // As every call of the client: the session this token belongs to has ended, so a wall
        // screen stops asking with it.
        if (!sentToken.isEmpty() && KSession::hasInstance() &&
            KSession::instance().bearer() == sentToken && KSessionExpiryBus::hasInstance())
            KSessionExpiryBus::instance().signalExpired(true);
        throw KApiError(QStringLiteral("sessao_expirada"), 401, QStringLiteral("unauthenticated"));
    }
    if (response.status < 200 || response.status > 299)
        throw KApiError(QStringLiteral("HTTP %1").arg(response.status), response.status,
                        QStringLiteral("http"));
    // Other success codes are refused too: a 204 has no content and a 206 only part of it, and
    // neither may pass for the complete file.
    if (response.status != 200)
        throw KApiError(QStringLiteral("file"), response.status, QString());
    co_return response.body;
}

// ---- sales and design

QCoro::Task<kjson::Object> DadiVaduSource::page(QString lang)
{
    // Returns the helper's task directly; the errors of the request appear when the caller awaits
    // it.
    return ds::call(area::tv_hosts::endpoints::kSalesDesignPage.url(),
                    ds::jq({{"screen_lang", lang}}));
}

QCoro::Task<QString> DadiVaduSource::sig()
{
    return ds::sigOf(area::tv_hosts::endpoints::kSalesDesignPage.url(),
                     ds::jq({{"sig", QStringLiteral("1")}}));
}

// An empty optional means the record no longer exists (404), not that loading failed.
QCoro::Task<std::optional<kjson::Object>> DadiVaduSource::detail(qint64 id, QString lang)
{
    return ds::maybe(area::tv_hosts::endpoints::kSalesDesignPage.url(),
                     ds::jq({{"detail", ds::id(id)}, {"screen_lang", lang}}), "detail");
}

QCoro::Task<std::optional<kjson::Object>> DadiVaduSource::event(qint64 id, QString lang)
{
    return ds::maybe(area::tv_hosts::endpoints::kSalesDesignPage.url(),
                     ds::jq({{"event", ds::id(id)}, {"screen_lang", lang}}), "event");
}

QCoro::Task<kjson::Object> DadiVaduSource::fileMeta(qint64 detailId, qint64 fileId, QString lang)
{
    return ds::fileMeta(area::tv_hosts::endpoints::kSalesDesignPage.url(), detailId, fileId,
                        std::move(lang));
}

// One endpoint serves all forms of a file, told apart by the query: `detail` and `file` alone give
// the description, `page` one page by number, `raw` the text and `model` the 3D data.
QCoro::Task<QByteArray> DadiVaduSource::filePage(qint64 detailId, qint64 fileId, int page)
{
    return dadiTvFile(
        area::tv_hosts::endpoints::kSalesDesignPage.url(),
        {{"detail", ds::id(detailId)}, {"file", ds::id(fileId)}, {"page", QString::number(page)}});
}

QCoro::Task<QString> DadiVaduSource::fileRaw(qint64 detailId, qint64 fileId)
{
    return ds::fileText(area::tv_hosts::endpoints::kSalesDesignPage.url(),
                        {{"detail", ds::id(detailId)}, {"file", ds::id(fileId)}, {"raw", "1"}});
}

QCoro::Task<QByteArray> DadiVaduSource::fileModel(qint64 detailId, qint64 fileId)
{
    return dadiTvFile(area::tv_hosts::endpoints::kSalesDesignPage.url(),
                      {{"detail", ds::id(detailId)}, {"file", ds::id(fileId)}, {"model", "1"}});
}

// ---- V2 views

DadiV2Source::DadiV2Source(QString url, QString procs, QObject *parent)
    : V2Pokes(parent), m_url(std::move(url)), m_procs(std::move(procs))
{
}

DadiV2Source::~DadiV2Source() = default;

// The process list is sent only when there is one; of the TV boards, only factory V3 passes it.
QCoro::Task<kjson::Object> DadiV2Source::page(QString lang)
{
    kjson::Object query = ds::jq({{"screen_lang", lang}});
    if (!m_procs.isEmpty())
        query["procs"] = kjson::jstr(m_procs);
    return ds::call(m_url, std::move(query));
}

QCoro::Task<QString> DadiV2Source::sig()
{
    return ds::sigOf(m_url, ds::jq({{"sig", QStringLiteral("1")}}));
}

// Unlike the sales board, this returns the whole answer, because the null member name tells the
// helper not to pick a part.
QCoro::Task<std::optional<kjson::Object>> DadiV2Source::detail(qint64 id, QString lang)
{
    return ds::maybe(m_url, ds::jq({{"detail", ds::id(id)}, {"screen_lang", lang}}), nullptr);
}

QCoro::Task<kjson::Object> DadiV2Source::fileMeta(qint64 detailId, qint64 fileId, QString lang)
{
    return ds::fileMeta(m_url, detailId, fileId, std::move(lang));
}

QCoro::Task<QByteArray> DadiV2Source::filePage(qint64 detailId, qint64 fileId, int page)
{
    return dadiTvFile(
        m_url,
        {{"detail", ds::id(detailId)}, {"file", ds::id(fileId)}, {"page", QString::number(page)}});
}

QCoro::Task<QString> DadiV2Source::fileRaw(qint64 detailId, qint64 fileId)
{
    return ds::fileText(m_url,
                        {{"detail", ds::id(detailId)}, {"file", ds::id(fileId)}, {"raw", "1"}});
}

QCoro::Task<QByteArray> DadiV2Source::fileModel(qint64 detailId, qint64 fileId)
{
    return dadiTvFile(m_url,
                      {{"detail", ds::id(detailId)}, {"file", ds::id(fileId)}, {"model", "1"}});
}

// The staff data come from the team location page, not from this board's own address. Each
// failure, a network error or an ended session included, turns into an empty optional, so a
// missing staff block does not bring down the board around it.
QCoro::Task<std::optional<kjson::Object>> DadiV2Source::staffBlock(QString lang)
{
    // Without staff data the operations board shows its staff block empty until the next call.
    std::optional<kjson::Object> block;
    try {
        QCoro::Task<kjson::Object> asked =
            ds::call(dadiTeamLocationPage(), ds::jq({{"screen_lang", lang}}));
        block = co_await std::move(asked);
    } catch (...) {
        block.reset();
    }
    co_return block;
}

// Asks the board's own page for the signature of the staff block, apart from the signature that
// sig() returns.
QCoro::Task<QString> DadiV2Source::staffSig()
{
    return ds::sigOf(m_url, ds::jq({{"staff_sig", QStringLiteral("1")}}));
}

// Only posts a note. Counting the receivers right here would call back into Qt's connection code
// while it may hold a lock.
void DadiV2Source::connectNotify(const QMetaMethod &signal)
{
    if (ds::isPoked(signal))
        ds::postSync(this, m_syncPosted);
}

void DadiV2Source::disconnectNotify(const QMetaMethod &signal)
{
    if (ds::isPoked(signal))
        ds::postSync(this, m_syncPosted);
}

// Takes the event posted by the two notify methods and passes the others to the base class.
bool DadiV2Source::event(QEvent *event)
{
    if (event->type() != ds::syncEvent())
        return V2Pokes::event(event);
    // Cleared before the count, so a connection change caused by syncPokes() itself would post a
    // fresh event instead of being lost.
    m_syncPosted = false;
    syncPokes();
    return true;
}

// Example: two views connect in one turn, one event arrives, the count is 2, the stream is made
// and told 2. When both disconnect, it is told 0 but kept, and a later listener reuses it.
void DadiV2Source::syncPokes()
{
    const int listeners = receivers(SIGNAL(poked(QString)));
    if (listeners > 0 && !m_pokes) {
        // Copied for the callback, which then needs no access to the source object when the stream
        // calls it.
        const QString url = m_url;
        m_pokes = new DadiPokeStream(
            [url] {
                return ds::rtOf(
                    url, ds::jq({{"staff_sig", QStringLiteral("1")}, {"rt", QStringLiteral("1")}}));
            },
            this);
        // Signal to signal: what arrives on the stream is emitted as this source's own `poked`.
        connect(m_pokes, &DadiPokeStream::arrived, this, &V2Pokes::poked);
    }
    // Also reached right after creation, so a new stream learns its listener count at once. Before
    // the first listener there is no stream and nothing to tell.
    if (m_pokes)
        m_pokes->setListeners(listeners);
}

// ---- people boards

QCoro::Task<kjson::Object> DadiPeopleSource::page(QString lang)
{
    // Remembered before the request for sig(), which must ask in the language of the page on
    // screen. After the co_await below only local values are used, so resuming does not depend on
    // this object.
    m_screenLang = lang;
    QCoro::Task<kjson::Object> asked = ds::call(area::tv_hosts::endpoints::kPeopleV2Page.url(),
                                                ds::jq({{"key", m_key}, {"screen_lang", lang}}));
    kjson::Object answer = co_await std::move(asked);
    // The board takes only a payload marked ok; this endpoint does not always mark it.
    kjson::Object payload = kjson::object(kjson::at(answer, "payload"));
    payload["ok"] = true;
    answer["payload"] = std::move(payload);
    co_return answer;
}

// Before the first page() no language is known and the parameter is left out.
QCoro::Task<QString> DadiPeopleSource::sig()
{
    kjson::Object query = ds::jq({{"key", m_key}, {"sig", QStringLiteral("1")}});
    if (!m_screenLang.isEmpty())
        query["screen_lang"] = kjson::jstr(m_screenLang);
    return ds::sigOf(area::tv_hosts::endpoints::kPeopleV2Page.url(), std::move(query));
}

// These boards have no records or files to open, so this and the file methods below answer empty
// without a request.
QCoro::Task<std::optional<kjson::Object>> DadiPeopleSource::detail(qint64, QString)
{
    return ds::none<std::optional<kjson::Object>>();
}

QCoro::Task<kjson::Object> DadiPeopleSource::fileMeta(qint64, qint64, QString)
{
    return ds::none<kjson::Object>();
}

QCoro::Task<QByteArray> DadiPeopleSource::filePage(qint64, qint64, int)
{
    return ds::none<QByteArray>();
}

QCoro::Task<QString> DadiPeopleSource::fileRaw(qint64, qint64)
{
    return ds::none<QString>();
}

QCoro::Task<QByteArray> DadiPeopleSource::fileModel(qint64, qint64)
{
    throw VaduUnsupportedError("3d");
    // Not reached, but the co_return makes this function a coroutine. The error is thereby stored
    // in the task and thrown when the caller awaits it, not at the call itself.
    co_return QByteArray();
}

// ---- production monitor

DadiZftSource::DadiZftSource(QList<std::pair<QString, QString>> params)
    : m_state(std::make_shared<State>())
{
    // The state is shared with the running coroutines, each of which holds its own reference. A
    // request still under way when the source is destroyed can finish and write into it.
    m_state->params = std::move(params);
}

// The language is set last, so it wins over a screen parameter of the same name.
kjson::Object DadiZftSource::State::query(const QString &lang) const
{
    kjson::Object query;
    for (const auto &[key, value] : params)
        query[kjson::jstr(key)] = kjson::jstr(value);
    query["screen_lang"] = kjson::jstr(lang);
    return query;
}

namespace dadi_sources {

// Returns the page that zftSig() may have fetched already, and otherwise loads one. A signature
// check that finds a change thus costs one request, not two.
QCoro::Task<kjson::Object> zftPage(std::shared_ptr<DadiZftSource::State> state, QString lang)
{
    // Emptied whatever its language: a kept page is used once at most, and one in another language
    // is dropped rather than shown later.
    std::optional<kjson::Object> kept = std::exchange(state->pending, std::nullopt);
    if (kept && state->pendingLang == lang)
        co_return *kept;
    QCoro::Task<kjson::Object> asked =
        call(area::tv_hosts::endpoints::kZvrFenloPage.url(), state->query(lang));
    kjson::Object answer = co_await std::move(asked);
    // Noted only after a successful load, so a failed request leaves the signature and language of
    // the last good page in place.
    state->lastSig = TvPageSignature::fromJson(answer).sig;
    state->screenLang = lang;
    co_return answer;
}

// Sends the last signature along. If that was "a" and the page is unchanged, "a" is returned
// again. If it changed, the answer is the full page with, say, signature "b": it is kept for the
// next page() call and "b" is returned.
QCoro::Task<QString> zftSig(std::shared_ptr<DadiZftSource::State> state)
{
    kjson::Object ask = state->query(state->screenLang);
    // Without an earlier signature the parameter is left out, since there is nothing to compare
    // with.
    if (!state->lastSig.isEmpty())
        ask["sig"] = kjson::jstr(state->lastSig);
    // Taken before waiting, because a page() call in another language may change screenLang
    // meanwhile. The kept page must carry the language it was asked in: a "pt" page finishing
    // after a switch to "en" is then not served as "en".
    const QString askedLang = state->screenLang;
    QCoro::Task<kjson::Object> asked =
        call(area::tv_hosts::endpoints::kZvrFenloPage.url(), std::move(ask));
    kjson::Object answer = co_await std::move(asked);
    const TvPageSignature signature = TvPageSignature::fromJson(answer);
    if (!signature.same) {
        state->lastSig = signature.sig;
        state->pending = std::move(answer);
        state->pendingLang = askedLang;
    }
    QString last = state->lastSig;
    co_return last;
}

} // namespace dadi_sources

QCoro::Task<kjson::Object> DadiZftSource::page(QString lang)
{
    return ds::zftPage(m_state, std::move(lang));
}

QCoro::Task<QString> DadiZftSource::sig()
{
    return ds::zftSig(m_state);
}

QCoro::Task<std::optional<kjson::Object>> DadiZftSource::detail(qint64, QString)
{
    return ds::none<std::optional<kjson::Object>>();
}

QCoro::Task<kjson::Object> DadiZftSource::fileMeta(qint64, qint64, QString)
{
    return ds::none<kjson::Object>();
}

QCoro::Task<QByteArray> DadiZftSource::filePage(qint64, qint64, int)
{
    return ds::none<QByteArray>();
}

QCoro::Task<QString> DadiZftSource::fileRaw(qint64, qint64)
{
    return ds::none<QString>();
}

QCoro::Task<QByteArray> DadiZftSource::fileModel(qint64, qint64)
{
    throw VaduUnsupportedError("3d");
    co_return QByteArray();
}

// ---- live map

void DadiLiveMapSource::addQuery(kjson::Object &query) const
{
    // Empty values are left out of the request. They are read at each call, so a changed `company`
    // counts from the next request on.
    if (!company.isEmpty())
        query["company"] = kjson::jstr(company);
    if (!m_center.isEmpty())
        query["center"] = kjson::jstr(m_center);
    if (!m_zoom.isEmpty())
        query["zoom"] = kjson::jstr(m_zoom);
}

QCoro::Task<kjson::Object> DadiLiveMapSource::page(QString lang)
{
    // Kept for sig(), so that page and signature are asked in the same language.
    m_screenLang = lang;
    kjson::Object query = ds::jq({{"screen_lang", lang}});
    addQuery(query);
    return ds::call(area::tv_hosts::endpoints::kLiveMapPage.url(), std::move(query));
}

QCoro::Task<QString> DadiLiveMapSource::sig()
{
    kjson::Object query = ds::jq({{"sig", QStringLiteral("1")}, {"screen_lang", m_screenLang}});
    // The same filters as in page(); without them the signature would describe a different
    // selection than the one shown.
    addQuery(query);
    return ds::sigOf(area::tv_hosts::endpoints::kLiveMapPage.url(), std::move(query));
}

// Key and company are encoded by kQueryText, so special characters in them cannot break the
// address apart.
QString DadiLiveMapSource::photoUrl(const QString &key) const
{
    KQueryItems items{{QStringLiteral("photo"), key}};
    if (!company.isEmpty())
        items.append({QStringLiteral("company"), company});
    const QByteArray text = kQueryText(items);
    // With the workspace key as every other call of the page carries it: a workspace other
    // than the core one refuses a photo without it.
    return KConfig::withTenant(area::tv_hosts::endpoints::kLiveMapPage.url() + QLatin1Char('?') +
                               QString::fromLatin1(text));
}

// An empty optional means that no key was given, and no request is made then.
QCoro::Task<std::optional<QImage>> DadiLiveMapSource::photo(QString key)
{
    if (key.isEmpty())
        co_return std::nullopt;
    const QString url = photoUrl(key);
    KMediaHeaders headers;
    // The credentials are chosen for this very address. The cache takes text, so the header bytes
    // are converted as Latin-1.
    for (const auto &[name, value] : KConfig::credentialHeaders(QUrl(url)))
        headers.append({QString::fromLatin1(name), QString::fromLatin1(value)});
    const KCachedImage image(url, headers);
    QCoro::Task<QImage> loading = image.load();
    QImage loaded = co_await std::move(loading);
    co_return loaded;
}

QCoro::Task<std::optional<kjson::Object>> DadiLiveMapSource::detail(qint64, QString)
{
    return ds::none<std::optional<kjson::Object>>();
}

QCoro::Task<kjson::Object> DadiLiveMapSource::fileMeta(qint64, qint64, QString)
{
    return ds::none<kjson::Object>();
}

QCoro::Task<QByteArray> DadiLiveMapSource::filePage(qint64, qint64, int)
{
    return ds::none<QByteArray>();
}

QCoro::Task<QString> DadiLiveMapSource::fileRaw(qint64, qint64)
{
    return ds::none<QString>();
}

QCoro::Task<QByteArray> DadiLiveMapSource::fileModel(qint64, qint64)
{
    // As with the other sources, the error reaches the caller on await, because the co_return
    // below makes this a coroutine.
    throw VaduUnsupportedError("3d");
    co_return QByteArray();
}

// ---- staff location map

DadiTeamMapSource::DadiTeamMapSource(QObject *parent) : TeamMapSource(parent) {}

DadiTeamMapSource::~DadiTeamMapSource() = default;

QCoro::Task<kjson::Object> DadiTeamMapSource::page(QString lang)
{
    // The page is asked by language alone; no department is sent.
    return ds::call(dadiTeamLocationPage(), ds::jq({{"screen_lang", lang}}));
}

QCoro::Task<QString> DadiTeamMapSource::sig()
{
    return ds::sigOf(dadiTeamLocationPage(), ds::jq({{"sig", QStringLiteral("1")}}));
}

// Same scheme as the V2 source: note the change now, count the listeners on the next turn.
void DadiTeamMapSource::connectNotify(const QMetaMethod &signal)
{
    if (ds::isPoked(signal))
        ds::postSync(this, m_syncPosted);
}

void DadiTeamMapSource::disconnectNotify(const QMetaMethod &signal)
{
    if (ds::isPoked(signal))
        ds::postSync(this, m_syncPosted);
}

bool DadiTeamMapSource::event(QEvent *event)
{
    if (event->type() != ds::syncEvent())
        return TeamMapSource::event(event);
    // The flag goes down first, so that changes from here on can post again.
    m_syncPosted = false;
    syncPokes();
    return true;
}

// Makes the stream at the first listener and keeps it afterwards, telling it each new count, zero
// included. It differs from the V2 source in its question: the team location page is asked with
// `sig` and `rt`, and the callback needs no captured address.
void DadiTeamMapSource::syncPokes()
{
    const int listeners = receivers(SIGNAL(poked(QString)));
    if (listeners > 0 && !m_pokes) {
        m_pokes = new DadiPokeStream(
            [] {
                return ds::rtOf(dadiTeamLocationPage(), ds::jq({{"sig", QStringLiteral("1")},
                                                                {"rt", QStringLiteral("1")}}));
            },
            this);
        connect(m_pokes, &DadiPokeStream::arrived, this, &V2Pokes::poked);
    }
    if (m_pokes)
        m_pokes->setListeners(listeners);
}

// ---- TV boards and AI views

QCoro::Task<kjson::Object> DadiBoardSource::board(QString key, QString lang, QString sig)
{
    kjson::Object query = ds::jq({{"key", key}, {"screen_lang", lang}});
    // An empty signature, as on a first load, is not sent.
    if (!sig.isEmpty())
        query["sig"] = kjson::jstr(sig);
    return ds::call(area::tv_hosts::endpoints::kTvBoardPage.url(), std::move(query));
}

QCoro::Task<kjson::Object> DadiAiSource::get(QString screen, QString call, QString lang,
                                             std::optional<kjson::Object> extra)
{
    kjson::Object query = ds::jq({{"screen", screen}, {"call", call}, {"screen_lang", lang}});
    // Merged last, so an extra entry named like one of the three standard ones replaces it.
    if (extra) {
        for (const auto &entry : *extra)
            query[entry.key()] = entry.value();
    }
    return ds::call(dadiAiScreensPage(), std::move(query));
}
