#include "viewers/viewer_item.h"

#include "core/api.h"
#include "core/config.h"
#include "core/session.h"

#include <QHash>
#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <cmath>
#include <utility>

namespace {

constexpr std::chrono::milliseconds kFetchConnect{20'000};
constexpr std::chrono::milliseconds kFetchAnswer{180'000};
constexpr qint64 kFetchMaxBytes = 512LL * 1024 * 1024;

QCoro::Task<KHttpResponse> defaultFetch(QString url, KMediaHeaders headers)
{
    KHttpRequest request;
    request.url = QUrl(url);
    for (const auto &[name, value] : headers)
        request.headers.append({name.toUtf8(), value.toUtf8()});
    request.connectTimeout = kFetchConnect;
    request.receiveTimeout = kFetchAnswer;
    request.maxBodyBytes = kFetchMaxBytes;
    const KHttpResponse response = co_await KHttpTransport::instance().send(std::move(request));
    co_return response;
}

KViewerFetch &fetchSlot()
{
    static KViewerFetch fetch = defaultFetch;
    return fetch;
}

// The bytes of one address with the given headers, through the replaceable fetch.
QCoro::Task<QByteArray> fetchBytes(QString absoluteUrl, KMediaHeaders headers)
{
    const KViewerFetch fetch = viewerFetch();
    const KHttpResponse response = co_await fetch(absoluteUrl, headers);
    if (!response.ok() || response.status != 200 || response.body.isEmpty())
        throw KViewerError(QStringLiteral("HTTP %1").arg(response.ok() ? response.status : 0)
                               .toStdString());
    co_return response.body;
}

QCoro::Task<QByteArray> projectFileBytes(qint64 projectId, qint64 attachmentId,
                                         QString fallbackUrl)
{
    const QString url = projectFileUrl(projectId, attachmentId, true);
    const KMediaHeaders headers = kview::_auth();
    if (fallbackUrl.trimmed().isEmpty()) {
        QByteArray bytes = co_await fetchBytes(url, headers);
        co_return bytes;
    }
    bool failed = false;
    QByteArray bytes;
    try {
        bytes = co_await fetchBytes(url, headers);
    } catch (const std::exception &) {
        failed = true;
    }
    if (failed)
        bytes = co_await viewerFetchUrl(fallbackUrl);
    co_return bytes;
}

KFileKind kindOfServerWord(const QString &word)
{
    const QString w = word.trimmed().toLower();
    if (w == u"image")
        return KFileKind::image;
    if (w == u"video")
        return KFileKind::video;
    if (w == u"audio")
        return KFileKind::audio;
    if (w == u"glb" || w == u"cad3d" || w == u"model")
        return KFileKind::model;
    return kFileKindOfExt(w);
}

QCoro::Task<KViewerPlan> projectFilePlan(qint64 projectId, qint64 attachmentId, QString name)
{
    kjson::Object query;
    query["id"] = projectId;
    query["attachment_id"] = attachmentId;
    const QString url = KConfig::projectFile();
    const kjson::Object answer = co_await KApi::instance().get(url, query);
    KViewerPlan plan;
    plan.name = kjson::trimmed(answer, "name");
    if (plan.name.isEmpty())
        plan.name = name;
    plan.kind = kindOfServerWord(kjson::str(answer, "kind"));
    if (plan.kind == KFileKind::other)
        plan.kind = kFileKindOfExt(viewerExtOf(plan.name));
    plan.pageCount = int(qBound(qint64(0), kjson::integer(answer, "page_count"), qint64(1000000)));
    plan.size = qMax<qint64>(0, kjson::integer(answer, "size"));
    plan.createdLabel = kjson::trimmed(answer, "created_label");
    plan.originalUrl = kjson::trimmed(answer, "original_url");
    co_return plan;
}

QCoro::Task<KViewerPlan> planNow(KViewerPlan plan)
{
    co_return plan;
}

// A whole number from a value's text form ("12", 12, 12.0), else 0.
qint64 wholeFromText(const kjson::Value *value)
{
    bool ok = false;
    const qint64 n = kjson::trimmed(value).toLongLong(&ok);
    if (ok)
        return n;
    const std::optional<double> d = kjson::num(value);
    if (d && std::isfinite(*d) && *d == std::trunc(*d) && std::abs(*d) < 9.0e15)
        return qint64(*d);
    return 0;
}

bool isImageName(const QString &name)
{
    return kFileKindOfExt(viewerExtOf(name)) == KFileKind::image;
}

} // namespace

KFileKind kFileKindOfExt(const QString &ext)
{
    static const QHash<QString, KFileKind> kinds = [] {
        QHash<QString, KFileKind> k;
        for (const char *e : {"png", "jpg", "jpeg", "gif", "webp", "bmp", "heic", "heif", "tif",
                              "tiff", "svg"})
            k.insert(QString::fromLatin1(e), KFileKind::image);
        for (const char *e : {"mp4", "mov", "m4v", "webm", "avi", "mkv"})
            k.insert(QString::fromLatin1(e), KFileKind::video);
        for (const char *e : {"mp3", "m4a", "wav", "aac", "ogg", "flac"})
            k.insert(QString::fromLatin1(e), KFileKind::audio);
        k.insert(QStringLiteral("pdf"), KFileKind::pdf);
        for (const char *e : {"xlsx", "xls", "xlsm", "csv", "ods"})
            k.insert(QString::fromLatin1(e), KFileKind::sheet);
        for (const char *e : {"docx", "doc", "odt", "rtf", "pptx", "ppt"})
            k.insert(QString::fromLatin1(e), KFileKind::doc);
        for (const char *e : {"txt", "log", "md", "json", "xml"})
            k.insert(QString::fromLatin1(e), KFileKind::text);
        k.insert(QStringLiteral("zip"), KFileKind::zip);
        for (const char *e : {"dxf", "dwg"})
            k.insert(QString::fromLatin1(e), KFileKind::dxf);
        for (const char *e : {"glb", "gltf", "stl", "obj", "step", "stp", "iges", "igs",
                              "catproduct", "catpart"})
            k.insert(QString::fromLatin1(e), KFileKind::model);
        return k;
    }();
    return kinds.value(ext, KFileKind::other);
}

KViewerItem::KViewerItem(Loader loader_, QString name_, qint64 size_, QString createdLabel_,
                         std::optional<qint64> attachmentId_, Prepare prepare_)
    : loader(std::move(loader_)), name(std::move(name_)), size(size_),
      createdLabel(std::move(createdLabel_)), attachmentId(attachmentId_),
      prepare(std::move(prepare_))
{
}

KFileKind KViewerItem::kindByName() const
{
    return kFileKindOfExt(viewerExtOf(name));
}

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
    const QUrl u(url, QUrl::StrictMode);
    const QUrl base(KConfig::baseUrl(), QUrl::StrictMode);
    if (!u.isValid() || !base.isValid() || u.scheme().isEmpty() || !u.userInfo().isEmpty())
        return false;
    return u.scheme().toLower() == base.scheme().toLower() &&
           u.host().toLower() == base.host().toLower() && u.port() == base.port();
}

QString viewerExtOf(const QString &name)
{
    static const QRegularExpression plain(QStringLiteral("^[a-z0-9_]{1,8}$"));
    QString text = name.toLower();
    const qsizetype question = text.indexOf(QLatin1Char('?'));
    if (question >= 0)
        text.truncate(question);
    const qsizetype dot = text.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString ext = text.mid(dot + 1);
    if (ext == u"catproduct" || plain.match(ext).hasMatch())
        return ext;
    return {};
}

const KViewerFetch &viewerFetch()
{
    return fetchSlot();
}

void setViewerFetch(KViewerFetch fetch)
{
    fetchSlot() = fetch ? std::move(fetch) : KViewerFetch(defaultFetch);
}

QCoro::Task<QByteArray> viewerFetchUrl(QString url)
{
    const QString absolute = kview::_abs(url);
    const KMediaHeaders headers = kview::authFor(absolute);
    QByteArray bytes = co_await fetchBytes(absolute, headers);
    co_return bytes;
}

QString projectFileUrl(qint64 projectId, qint64 attachmentId, bool raw)
{
    QString url = KConfig::projectFile() + QStringLiteral("?id=%1&attachment_id=%2")
                                               .arg(projectId)
                                               .arg(attachmentId);
    if (raw)
        url += QStringLiteral("&raw=1");
    return KConfig::withTenant(url);
}

KViewerItem pieceDrawingItem(const kjson::Object &drawing)
{
    const QString openUrl = kview::_abs(kjson::trimmed(drawing, "open_url"));
    const QString thumbnail = kjson::trimmed(drawing, "thumbnail_url");
    const QString kind = kjson::trimmed(drawing, "kind").toLower();
    QString name = kjson::trimmed(drawing, "name");
    if (kind == u"dxf" && kFileKindOfExt(viewerExtOf(name)) == KFileKind::other)
        name += QStringLiteral(".dxf");
    const qint64 size = wholeFromText(kjson::at(drawing, "size"));
    const QString created = kjson::trimmed(drawing, "created_label");

    KViewerPlan plan;
    plan.name = name;
    plan.size = size;
    plan.createdLabel = created;
    if (kind == u"image" || isImageName(name)) {
        plan.kind = KFileKind::image;
        plan.imageUrl = openUrl;
    } else if (!thumbnail.isEmpty()) {
        plan.kind = KFileKind::image;
        plan.imageUrl = kview::_abs(kview::withQueryItem(thumbnail, QStringLiteral("w=1600")));
    } else {
        plan.kind = kFileKindOfExt(viewerExtOf(name));
    }
    plan.imageHeaders = kview::authFor(plan.imageUrl);

    KViewerItem::Loader loader = [openUrl] { return viewerFetchUrl(openUrl); };
    KViewerItem::Prepare prepare = [plan] { return planNow(plan); };
    return KViewerItem(std::move(loader), name, size, created, std::nullopt, std::move(prepare));
}

KViewerItem projectFileItem(qint64 attachmentId, QString name, qint64 projectId, qint64 size,
                            QString createdLabel, QString fallbackUrl)
{
    KViewerItem::Loader loader = [projectId, attachmentId, fallbackUrl] {
        return projectFileBytes(projectId, attachmentId, fallbackUrl);
    };
    KViewerItem::Prepare prepare = [projectId, attachmentId, name] {
        return projectFilePlan(projectId, attachmentId, name);
    };
    return KViewerItem(std::move(loader), std::move(name), size, std::move(createdLabel),
                       attachmentId, std::move(prepare));
}
