/*
 * Turns library values into what the library pages show: layout numbers, text rows, icon names and
 * the viewer item of a file. The functions keep no state of their own. For a file, `fileItem`
 * builds the address through `fileUrl` and hands the viewer two deferred callbacks, one fetching
 * the bytes and one building the plan through `libraryFilePlan`.
 */
#include "screens/project_library/project_library_model.h"

#include "core/config.h"
#include "screens/project_library/model/endpoints.h"
#include "ui/kit/format.h"
#include "viewers/viewer_hub.h"
#include "viewers/viewer_sources.h"

#include <cmath>

namespace {

// Parameters are taken by value: a coroutine keeps its own copies in its frame, while a reference
// could outlive the caller's string.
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
    // Width 1000 with 3 columns gives (1000 - 2 * 12) / 3 = 325; the division drops the remainder.
    return std::max(0, (width - (n - 1) * kGap) / n);
}

QString plib::quantity(std::optional<double> n)
{
    if (!n)
        return {};
    // Below 9.0e15 a double holds whole numbers exactly and fits qint64. Larger values, infinities
    // and NaN fall through to the two-decimal form.
    if (*n == std::round(*n) && std::abs(*n) < 9.0e15)
        return QString::number(qint64(std::round(*n)));
    return QString::number(*n, 'f', 2);
}

QString plib::yenOrEmpty(std::optional<double> n)
{
    return n ? kYen(*n) : QString();
}

QString plib::minutesRow(const ProjectLibraryTexts &texts, std::optional<double> n)
{
    if (!n)
        return {};
    // Clamping comes before the cast because converting an out-of-range double to an integer is
    // undefined. Fractions are cut, not rounded: 90.9 gives 90.
    return QStringLiteral("%1 %2")
        .arg(qint64(std::trunc(std::clamp(*n, -9.0e15, 9.0e15))))
        .arg(texts.text("pl_catalog_minutes", QStringLiteral("min")));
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
    // Without a separator `cut` is -1, so the whole name is returned.
    return name.mid(cut + 1);
}

QString plib::fileUrl(const ProjectLibraryFile &file)
{
    return KConfig::withTenant(area::project_library::endpoints::kProjectLibraryPage.url() +
                               QStringLiteral("?file_id=") +
                               QString::fromLatin1(QUrl::toPercentEncoding(file.idText)));
}

KViewerItem plib::fileItem(const ProjectLibraryFile &file)
{
    const QString url = fileUrl(file);
    const QString name = file.name;
    const QString browser = file.browserUrl;
    const bool hub = viewerUsesHub(name) || viewerExtOf(name) == u"dwg";
    const std::optional<double> size = file.size;
    KViewerItem::Loader loader = [url] { return viewerFetchUrl(url); };
    KViewerItem::Prepare prepare = [url, browser, hub] {
        return libraryFilePlan(url, browser, hub);
    };
    // A missing or negative size becomes 0.
    return KViewerItem(std::move(loader), name,
                       {.createdLabel = file.createdLabel,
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
