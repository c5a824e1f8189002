/*
 * Builds the address of the browser report form from the configuration's fields.
 */
#include "kits/report/report.h"

#include "core/api.h"

#include <QList>

#include <utility>

QUrl VelmarReportConfig::webFormUrl(const QString &platform) const
{
    KQueryItems items = {{QStringLiteral("app"), appId}, {QStringLiteral("platform"), platform}};
    if (!version.isEmpty())
        items.append({QStringLiteral("version"), version});
    if (!build.isEmpty())
        items.append({QStringLiteral("build"), build});
    // Parsed as already encoded text, so escapes in the query aren't encoded a second time. In
    // strict mode a malformed address gives an invalid QUrl.
    return QUrl::fromEncoded(baseUrl.toUtf8() + "/modules/reports/app_report.php?" +
                                 kQueryText(items),
                             QUrl::StrictMode);
}
