/*
 * Turns stored project files and drawing records into viewer items, and fetches the bytes behind
 * them. An item gets two callbacks: a loader for the bytes and a prepare step that yields the plan
 * for showing them. A project file's plan comes from an API answer, while a drawing's plan is
 * complete when its item is made. Byte loads go through a replaceable fetch function, which shares
 * static state with the size cap and takes no lock. The default fetch reads the cap as it starts,
 * so a cap object has to be alive at that moment.
 */
#include "viewers/viewer_sources.h"

#include "core/api.h"
#include "core/config.h"
#include "core/host_rules.h"
#include "core/http_transport.h"
#include "core/session.h"
#include "viewers/viewer_hub.h"

#include <QUrl>

#include <algorithm>
#include <cmath>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kFetchAnswer{180'000};
// A memory guard: no viewer file is held beyond this.
constexpr qint64 kFetchMaxBytes = 1024LL * 1024 * 1024;

// The cap of the fetches started now (`KViewerFetchCap`).
qint64 s_fetchCap = kFetchMaxBytes;

// As a static local the function is built on the first call, whichever code asks for it first.
KViewerFetch &fetchSlot()
{
    static KViewerFetch fetch = kview::_defaultFetch;
    return fetch;
}

// A whole number from a value's text form ("12", 12, 12.0), else 0.
qint64 wholeFromText(const kjson::Value *value)
{
    bool ok = false;
    // Integers are tried as text first, so a large one does not pass through a double. Anything
    // else goes on to the double test, where 12.5 fails the trunc comparison and gives 0. The
    // limit of 9.0e15 lies below 2^53, up to which a double holds every whole number exactly.
    const qint64 n = kjson::trimmed(value).toLongLong(&ok);
    if (ok)
        return n;
    const std::optional<double> d = kjson::num(value);
    if (d && std::isfinite(*d) && *d == std::trunc(*d) && std::abs(*d) < 9.0e15)
        return qint64(*d);
    return 0;
}

// A number member that must be a number when present: nothing when absent or null, else its
// value; another kind of value fails the plan.
std::optional<double> strictNumber(const kjson::Object &object, std::string_view key)
{
    const kjson::Value *value = kjson::at(object, key);
    if (!value || value->is_null())
        return std::nullopt;
    const std::optional<double> n = kjson::number(value);
    if (!n)
        throw KViewerError(std::string("project file: ") + std::string(key) + " is not a number");
    return n;
}

// Starts the fetch of `url` under `cap`, as the loader's first fetch started.
QCoro::Task<QByteArray> startFetchUnder(qint64 cap, const QString &url)
{
    // A QCoro task runs at once up to its first suspension, and by then `_defaultFetch` has copied
    // the cap into its request. This is a plain function rather than a coroutine, so `held` ends
    // on return and does not stay in force during the wait.
    const KViewerFetchCap held(cap);
    return viewerFetchUrl(url);
}

QCoro::Task<QByteArray> projectFileBytes(qint64 projectId, qint64 attachmentId, QString fallbackUrl)
{
    const QString url = projectFileUrl(projectId, attachmentId, QStringLiteral("raw=1"));
    const KMediaHeaders headers = kview::_auth();
    // The function is copied into the coroutine frame, so `setViewerFetch` may replace the shared
    // one during the wait without destroying the one in use.
    const KViewerFetch fetch = viewerFetch();
    if (fallbackUrl.trimmed().isEmpty()) {
        QByteArray bytes = co_await fetch(url, headers);
        co_return bytes;
    }
    // The view's cap is in force only now, while the first fetch starts.
    const qint64 cap = KViewerFetchCap::current();
    // C++ does not allow `co_await` inside a catch handler, so the handlers only note the failure
    // and the second fetch starts after them.
    bool failed = false;
    QByteArray bytes;
    try {
        bytes = co_await fetch(url, headers);
    } catch (const KViewerError &error) {
        // A file cut at the view's limit is as large from the other address.
        if (std::string_view(error.what()) == "too_big")
            throw;
        failed = true;
    } catch (const std::exception &) {
        failed = true;
    }
    if (failed) {
        QCoro::Task<QByteArray> again = startFetchUnder(cap, fallbackUrl);
        bytes = co_await std::move(again);
    }
    co_return bytes;
}

QCoro::Task<KViewerPlan> projectFilePlan(qint64 projectId, qint64 attachmentId,
                                         std::weak_ptr<KViewerItem::State> weakItem)
{
    kjson::Object query;
    query["id"] = projectId;
    query["attachment_id"] = attachmentId;
    const QString endpoint = KConfig::projectFile();
    const kjson::Object answer = co_await KApi::instance().get(endpoint, query);

    // The item is locked only once the answer is in, because it may have been dropped during the
    // wait. A strong hold from the start would have kept it alive for the whole request.
    const std::optional<KViewerItem> item = KViewerItem::lock(weakItem);
    if (!item)
        throw KViewerError("project file: item gone");
    const QString serverName = kjson::trimmed(answer, "name");
    const QString serverKind = kjson::trimmed(answer, "kind").toLower();
    const std::optional<double> pages = strictNumber(answer, "pages");
    const std::optional<double> size = strictNumber(answer, "size");
    QString created = kjson::trimmed(answer, "created_label");
    if (created == u"-")
        created.clear();

    // A caller that knew only a label gets the file's real name; the same type keeps its name.
    const QString serverExt = viewerExtOf(serverName);
    // A label without extension takes a server name such as "plate.step", while "old.pdf" stays
    // when the server says "new.pdf". This has to happen before `item->name()` is read below,
    // since that name picks the branch.
    if (!serverExt.isEmpty() && serverExt != item->ext())
        item->rename(serverName);

    KViewerPlan plan;
    plan.headers = kview::_auth();
    plan.webUrl = kjson::trimmed(answer, "original_url");
    // Without a size in the answer the item's own is kept. A negative size becomes 0, and the
    // upper bound keeps the conversion to `qint64` in range.
    plan.size = size ? qint64(std::max(0.0, std::min(*size, 9.0e15))) : item->size();
    plan.createdLabel = created;

    const QString name = item->name();
    const KFileKind byName = viewerKindOf(name);
    // The name is tested before the server's kind, so a file meant for the conversion service goes
    // there even if the answer calls it "pdf" or "image".
    if (viewerUsesHub(name)) {
        plan.kind = byName;
        const QString fileUrl = projectFileUrl(projectId, attachmentId);
        plan.hub = [fileUrl](KViewerPlan::Current current) {
            return loadViewerHubPreview(fileUrl, std::move(current));
        };
    } else if (serverKind == u"pdf") {
        // A missing count, 0 and -3 all give 1 page, 2.7 gives 2, and a million is held at 100000.
        plan.pages = std::max(1, int(std::clamp(pages.value_or(1.0), 0.0, 100000.0)));
        plan.pageUrl = [projectId, attachmentId](int page) {
            return projectFileUrl(projectId, attachmentId,
                                  QStringLiteral("asset=1&page=%1").arg(page));
        };
        // A spreadsheet shown through page images keeps its own kind; with any other name the file
        // is treated as a PDF.
        plan.kind = byName == KFileKind::sheet ? KFileKind::sheet : KFileKind::pdf;
    } else if (serverKind == u"image") {
        plan.kind = KFileKind::image;
        plan.imageUrl = projectFileUrl(projectId, attachmentId, QStringLiteral("asset=1&page=1"));
    } else {
        plan.kind = byName;
    }
    co_return plan;
}

// Wraps a finished plan in a task, the form in which `projectFilePlan` delivers its own. The plan
// is taken by value so that it lives in the coroutine frame.
QCoro::Task<KViewerPlan> planNow(KViewerPlan plan)
{
    co_return plan;
}

} // namespace

QString kview::_abs(const QString &url)
{
    const QString u = url.trimmed();
    if (u.isEmpty())
        return {};
    if (u.startsWith(QLatin1String("http://")) || u.startsWith(QLatin1String("https://")))
        return u;
    const QString joined =
        KConfig::baseUrl() + (u.startsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + u;
    return KConfig::withTenant(joined);
}

KMediaHeaders kview::_auth()
{
    const QString token = KSession::hasInstance() ? KSession::instance().bearer() : QString();
    if (token.isEmpty())
        return {};
    return {{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + token}};
}

KMediaHeaders kview::authFor(const QString &absoluteUrl)
{
    return viewerOwnHost(absoluteUrl) ? _auth() : KMediaHeaders();
}

QString kview::withQueryItem(const QString &url, const QString &item)
{
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) + item;
}

bool viewerOwnHost(const QString &url)
{
    const QUrl u(url, QUrl::TolerantMode);
    const QUrl base(KConfig::baseUrl(), QUrl::TolerantMode);
    if (!u.isValid() || !base.isValid() || u.scheme().isEmpty() || !u.userInfo().isEmpty())
        return false;
    // Parsed parts are compared instead of the start of the text, which would also match a longer
    // host name beginning the same way.
    const QString scheme = u.scheme().toLower();
    const QString baseScheme = base.scheme().toLower();
    return scheme == baseScheme && !u.host().isEmpty() &&
           u.host().toLower() == base.host().toLower() &&
           u.port(KHostRules::defaultPort(scheme)) ==
               base.port(KHostRules::defaultPort(baseScheme));
}

bool viewerUsesHub(const QString &name)
{
    const QString ext = viewerExtOf(name);
    // These types leave before the kind test, so the kind their extension maps to cannot send them
    // to the conversion service.
    if (ext.isEmpty() || ext == u"dwg" || ext == u"sldprt" || ext == u"sldasm")
        return false;
    const KFileKind kind = kFileKindOfExt(ext);
    return kind == KFileKind::other || kind == KFileKind::cad3d || ext == u"gcode" || ext == u"nc";
}

const KViewerFetch &viewerFetch()
{
    return fetchSlot();
}

void setViewerFetch(KViewerFetch fetch)
{
    fetchSlot() = fetch ? std::move(fetch) : KViewerFetch(kview::_defaultFetch);
}

KViewerFetchCap::KViewerFetchCap(qint64 maxBytes) : m_previous(s_fetchCap)
{
    // The cap in force is the upper bound, so a nested cap can only lower it: inside a cap of 50,
    // asking for 80 gives 50, 20 gives 20 and -1 gives 0.
    s_fetchCap = std::clamp<qint64>(maxBytes, 0, s_fetchCap);
}

KViewerFetchCap::~KViewerFetchCap()
{
    // Putting the saved value back is right only if caps end in the reverse order of their making,
    // as stack objects do.
    s_fetchCap = m_previous;
}

qint64 KViewerFetchCap::current()
{
    return s_fetchCap;
}

QCoro::Task<QByteArray> kview::_defaultFetch(QString url, KMediaHeaders headers)
{
    KHttpRequest request;
    request.url = QUrl(url);
    for (const auto &[name, value] : headers)
        request.headers.append({name.toUtf8(), value.toUtf8()});
    request.receiveTimeout = kFetchAnswer;
    // This read must stay ahead of the `co_await`: the caller's cap object may be gone once this
    // coroutine has suspended.
    request.maxBodyBytes = s_fetchCap;
    const KHttpResponse response = co_await KHttpTransport::instance().send(std::move(request));
    // The size cut is tested before other failures because `projectFileBytes` compares the error
    // text with "too_big" to decide against a second download.
    if (response.failure == KHttpResponse::Failure::TooLarge)
        throw KViewerError("too_big");
    if (!response.ok())
        throw KViewerError(response.errorText.isEmpty() ? "HTTP 0"
                                                        : response.errorText.toStdString());
    // A 200 answer with an empty body fails as well, with the text "HTTP 200".
    if (response.status != 200 || response.body.isEmpty())
        throw KViewerError(QStringLiteral("HTTP %1").arg(response.status).toStdString());
    co_return response.body;
}

QCoro::Task<QByteArray> viewerFetchUrl(QString url)
{
    const QString absolute = kview::_abs(url);
    const KMediaHeaders headers = kview::authFor(absolute);
    const KViewerFetch fetch = viewerFetch();
    QByteArray bytes = co_await fetch(absolute, headers);
    co_return bytes;
}

QString projectFileUrl(qint64 projectId, qint64 attachmentId, const QString &extra)
{
    QString url = KConfig::projectFile() +
                  QStringLiteral("?id=%1&attachment_id=%2").arg(projectId).arg(attachmentId);
    if (!extra.isEmpty())
        url += QLatin1Char('&') + extra;
    return KConfig::withTenant(url);
}

KViewerItem projectFileItem(qint64 attachmentId, QString name, qint64 projectId,
                            KProjectFileOptions options)
{
    QString fallback = options.fallbackUrl;
    KViewerItem::Loader loader = [projectId, attachmentId, fallback] {
        return projectFileBytes(projectId, attachmentId, fallback);
    };
    // The plan renames its own item; it holds it weakly, so the item does not keep itself.
    auto weak = std::make_shared<std::weak_ptr<KViewerItem::State>>();
    // The shared box is still empty here, since the item does not exist yet. The lambda reads it
    // when it is called, after the item's weak handle has been stored below.
    KViewerItem::Prepare prepare = [projectId, attachmentId, weak] {
        return projectFilePlan(projectId, attachmentId, *weak);
    };
    KViewerItem item(std::move(loader), std::move(name),
                     {.attachmentId = attachmentId,
                      .createdLabel = options.createdLabel,
                      .prepare = std::move(prepare),
                      .size = options.size});
    *weak = item.weak();
    return item;
}

KViewerItem pieceDrawingItem(const kjson::Object &drawing)
{
    const QString openUrl = kjson::trimmed(drawing, "open_url");
    const QString thumbnail = kjson::trimmed(drawing, "thumbnail_url");
    const QString kind = kjson::trimmed(drawing, "kind").toLower();
    QString name = kjson::trimmed(drawing, "name");
    // The extension is what later selects the kind by name, so a DXF drawing recorded as "Plate 7"
    // becomes "Plate 7.dxf".
    if (kind == u"dxf" && viewerExtOf(name).isEmpty())
        name += QStringLiteral(".dxf");
    const qint64 size = wholeFromText(kjson::at(drawing, "size"));
    const QString created = kjson::trimmed(drawing, "created_label");
    const QString thumbnailUrl =
        thumbnail.isEmpty()
            ? QString()
            : kview::_abs(kview::withQueryItem(thumbnail, QStringLiteral("w=1600")));

    KViewerPlan plan;
    // A picture is shown from its own address; another drawing gets its thumbnail as the plan's
    // image and leaves the plan's kind at its default.
    if (kind == u"image" || viewerKindOf(name) == KFileKind::image) {
        plan.kind = KFileKind::image;
        plan.imageUrl = kview::_abs(openUrl);
    } else {
        plan.imageUrl = thumbnailUrl;
    }
    // This comes after the branch because the bearer depends on the host of whichever address was
    // chosen.
    plan.headers = kview::authFor(plan.imageUrl);

    KViewerItem::Loader loader = [openUrl] { return viewerFetchUrl(openUrl); };
    KViewerItem::Prepare prepare = [plan] { return planNow(plan); };
    return KViewerItem(std::move(loader), name,
                       {.createdLabel = created, .prepare = std::move(prepare), .size = size});
}
