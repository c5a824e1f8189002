// The company's departments:
//   GET departments_page.php[?q=<text>]   data/api/mobile/brisel/v1/departments_page.php.json,
//       its rows narrowed to the departments whose name, parent or path holds the search.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace departments_sample {

bool matches(const QJsonObject &row, const QString &search)
{
    if (row.value(QStringLiteral("name")).toString().contains(search, Qt::CaseInsensitive) ||
        row.value(QStringLiteral("parent")).toString().contains(search, Qt::CaseInsensitive))
        return true;
    for (const QJsonValue &part : row.value(QStringLiteral("path")).toArray()) {
        if (part.toString().contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

const KSampleRoute departmentsRoute(
    "GET", "/api/mobile/brisel/v1/departments_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        QFile file(server.dataDir() +
                   QStringLiteral("/api/mobile/brisel/v1/departments_page.php.json"));
        if (!file.open(QIODevice::ReadOnly)) {
            kSampleJson(exchange, 500, R"({"message":"sem dados"})");
            return;
        }
        QJsonObject page = QJsonDocument::fromJson(file.readAll()).object();
        const QString search = exchange->request().queryValue(QStringLiteral("q")).trimmed();
        if (!search.isEmpty()) {
            QJsonArray rows;
            for (const QJsonValue &row : page.value(QStringLiteral("rows")).toArray()) {
                if (matches(row.toObject(), search))
                    rows.append(row);
            }
            page.insert(QStringLiteral("rows"), rows);
        }
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace departments_sample
