#include "kits/report/report.h"

#include <QList>

#include <utility>

QUrl VelmarReportConfig::webFormUrl(const QString &platform) const
{
    QList<std::pair<QByteArray, QString>> items = {{"app", appId}, {"platform", platform}};
    if (!version.isEmpty())
        items.append({"version", version});
    if (!build.isEmpty())
        items.append({"build", build});
    QByteArray query;
    for (const auto &[key, value] : std::as_const(items)) {
        if (!query.isEmpty())
            query += '&';
        query += key + '=' + QUrl::toPercentEncoding(value);
    }
    return QUrl::fromEncoded(baseUrl.toUtf8() + "/modules/reports/app_report.php?" + query,
                             QUrl::StrictMode);
}
