/*
 * Asks for the current store release and filters the answer. fetchStore sends one GET and keeps
 * three outcomes apart: a failed request or an answer that is not a JSON object throws, an empty
 * body gives nothing, and an object goes on to KStoreUpdate::fromJson. That gives a release only
 * when the flag, the version and the link all pass.
 */
#include "foundation/store_update.h"

#include "brisel_build_config.h"
#include "core/config.h"
#include "core/http_transport.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

#include <stdexcept>

namespace {

bool storeHost(const QString &host)
{
    // Hosts are compared whole, so a subdomain of a listed host does not match.
    const QString core = QString::fromUtf8(brisel::build::kCoreHost);
    const QString maker = QString::fromUtf8(brisel::build::kMakerDomain);
    return host == QLatin1String("play.google.com") || host == QLatin1String("apps.apple.com") ||
           host == QLatin1String("testflight.apple.com") || host == core || host == maker;
}

} // namespace

std::optional<KStoreUpdate> KStoreUpdate::fromJson(const kjson::Value &json)
{
    if (!kjson::isTrue(kjson::at(json, "ok")))
        return std::nullopt;
    // Built once and reused. "1.2.3" matches; "1.2" and "v1.2.3" do not.
    static const QRegularExpression versionRe(QStringLiteral("^\\d+\\.\\d+\\.\\d+$"));
    const QString version = kjson::str(json, "version");
    if (!versionRe.match(version).hasMatch())
        return std::nullopt;
    // The link serves as a condition only; it is not carried into the result.
    const QUrl url(kjson::str(json, "url"), QUrl::StrictMode);
    if (!url.isValid() || url.scheme() != QLatin1String("https") || !storeHost(url.host()))
        return std::nullopt;
    KStoreUpdate update;
    update.version = version;
    bool ok = false;
    const qint64 build = kjson::str(json, "build").toLongLong(&ok);
    // An unreadable build number does not reject the release; it counts as 0.
    update.build = ok ? build : 0;
    return update;
}

QCoro::Task<std::optional<KStoreUpdate>> KAppUpdate::fetchStore()
{
    QUrl url(KConfig::appUpdate());
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("app"), QStringLiteral("brisel-android"));
    query.addQueryItem(QStringLiteral("dist"), QStringLiteral("dmg"));
    url.setQuery(query);
    KHttpRequest request;
    request.url = url;
    request.headers = {{"Accept", "application/json"}};
    request.connectTimeout = std::chrono::seconds(15);
    request.receiveTimeout = std::chrono::seconds(20);
    const KHttpResponse response = co_await KHttpTransport::instance().send(request);
    if (!response.ok())
        throw std::runtime_error("app_update: " + response.errorText.toStdString());
    // Tested before parsing, since an empty body would otherwise end in the exception below.
    if (response.body.trimmed().isEmpty())
        co_return std::nullopt;
    const std::optional<kjson::Value> json = kjson::parse(response.body);
    if (!json || !json->is_object())
        throw std::runtime_error("app_update: the answer is not a JSON object");
    co_return KStoreUpdate::fromJson(*json);
}
