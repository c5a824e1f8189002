#include "screens/project_library/project_library_model.h"

#include "core/config.h"
#include "screens/project_library/model/endpoints.h"
#include "ui/kit/format.h"
#include "viewers/viewer_hub.h"
#include "viewers/viewer_sources.h"

#include <cmath>

namespace {

QCoro::Task<KViewerPlan> libraryFilePlan(QString fileUrl, QString browserUrl, bool hub)
{
    KViewerPlan plan;
    plan.webUrl = browserUrl;
    if (hub) {
        plan.hub = [fileUrl](KViewerPlan::Current current) {
            return loadViewerHubPreview(fileUrl, std::move(current));
        };
    }
    co_return plan;
}

} // namespace

QString plib::text(const kjson::Object &page, std::string_view key, const QString &fallback)
{
    const kjson::Object texts = kjson::object(page, "t"); // named: `entry` points into it
    const kjson::Value *entry = kjson::at(texts, key);
    if (entry && entry->is_string() && !kjson::str(entry).isEmpty())
        return kjson::str(entry);
    if (!fallback.isEmpty())
        return fallback;
    return QString::fromUtf8(key.data(), qsizetype(key.size()));
}

int plib::columnsFor(int bodyWidth)
{
    if (bodyWidth >= 1200)
        return 3;
    return bodyWidth >= 900 ? 2 : 1;
}

int plib::marginFor(int bodyWidth)
{
    return bodyWidth >= 900 ? 18 : 10;
}

int plib::cardWidth(int width, int columns)
{
    const int n = std::max(1, columns);
    return std::max(0, (width - (n - 1) * kGap) / n);
}

QString plib::quantity(const kjson::Value *value)
{
    const std::optional<double> n = kjson::number(value);
    if (!n)
        return {};
    if (*n == std::round(*n) && std::abs(*n) < 9.0e15)
        return QString::number(qint64(std::round(*n)));
    return QString::number(*n, 'f', 2);
}

QString plib::yenOrEmpty(const kjson::Value *value)
{
    const std::optional<double> n = kjson::number(value);
    return n ? kYen(*n) : QString();
}

QString plib::minutesRow(const kjson::Object &page, const kjson::Value *value)
{
    const std::optional<double> n = kjson::number(value);
    if (!n)
        return {};
    return QStringLiteral("%1 %2")
        .arg(qint64(std::trunc(std::clamp(*n, -9.0e15, 9.0e15))))
        .arg(text(page, "pl_catalog_minutes", QStringLiteral("min")));
}

QList<QString> plib::tags(const kjson::Value *value)
{
    QList<QString> out;
    if (const kjson::Array *list = kjson::arr(value)) {
        for (const kjson::Value &tag : *list) {
            const QString t = kjson::str(&tag);
            if (!t.isEmpty())
                out.append(t);
        }
    }
    return out;
}

QString plib::tagsLine(const QList<QString> &tags)
{
    QStringList parts;
    for (const QString &tag : tags)
        parts << QStringLiteral("#") + tag;
    return parts.join(QStringLiteral("  "));
}

QString plib::saveName(const QString &name)
{
    const qsizetype cut =
        std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\')));
    return name.mid(cut + 1);
}

QString plib::fileUrl(const kjson::Object &file)
{
    return KConfig::withTenant(
        area::project_library::endpoints::kProjectLibraryPage.url() + QStringLiteral("?file_id=") +
        QString::fromLatin1(QUrl::toPercentEncoding(kjson::str(file, "id"))));
}

KViewerItem plib::fileItem(const kjson::Object &file)
{
    const QString url = fileUrl(file);
    const QString name = kjson::str(file, "name");
    const QString browser = kjson::str(file, "browser_url");
    const bool hub = viewerUsesHub(name) || viewerExtOf(name) == u"dwg";
    const std::optional<double> size = kjson::number(kjson::at(file, "size"));
    KViewerItem::Loader loader = [url] { return viewerFetchUrl(url); };
    KViewerItem::Prepare prepare = [url, browser, hub] {
        return libraryFilePlan(url, browser, hub);
    };
    return KViewerItem(std::move(loader), name,
                       {.createdLabel = kjson::str(file, "created_label"),
                        .prepare = std::move(prepare),
                        .size = size ? qint64(std::clamp(*size, 0.0, 9.0e15)) : 0});
}

QString plib::fileIcon(const QString &type)
{
    if (type == u"3d")
        return QStringLiteral("view_in_ar");
    if (type == u"2d")
        return QStringLiteral("architecture");
    if (type == u"pdf")
        return QStringLiteral("picture_as_pdf");
    return QStringLiteral("list");
}
