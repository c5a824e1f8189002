#include "screens/management/model/directors_time_page.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

#include <QStringList>
#include <QTextBoundaryFinder>

namespace area::management {

QString directorsTimeEndpoint()
{
    return area::management::endpoints::kDirectorsTimePage.url();
}

QString directorsRangeOf(const QString &requested)
{
    if (requested == u"month" || requested == u"prev" || requested == u"30d")
        return requested;
    return QStringLiteral("month");
}

kjson::Object directorsTimeQuery(const QString &range)
{
    kjson::Object query;
    query["range"] = kjson::jstr(range);
    return query;
}

bool Director::critical() const
{
    for (const DirectorDay &day : days) {
        if (day.critical)
            return true;
    }
    return false;
}

QString Director::initial() const
{
    if (name.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    return end > 0 ? name.left(end) : name.left(1);
}

QList<Director> DirectorsTimePage::pending() const
{
    QList<Director> out;
    for (const Director &row : rows) {
        if (row.pending)
            out.append(row);
    }
    return out;
}

QList<Director> DirectorsTimePage::settled() const
{
    QList<Director> out;
    for (const Director &row : rows) {
        if (!row.pending)
            out.append(row);
    }
    return out;
}

DirectorsTimePage DirectorsTimePage::fromJson(const kjson::Object &answer)
{
    DirectorsTimePage page;
    page.title = v19s(answer, "title");
    page.subtitle = v19s(answer, "subtitle");
    page.period = v19s(answer, "period");
    for (const kjson::Object &range : v19l(answer, "ranges"))
        page.ranges.append({v19s(range, "key"), v19s(range, "label")});
    const kjson::Object totals = v19m(answer, "totals");
    page.peoplePending = v19i(totals, "people_pending");
    page.pendingDays = v19i(totals, "pending_days");
    page.gap = v19s(totals, "gap");
    page.resolutionRate = v19i(totals, "resolution_rate");
    page.labels = V19Labels(v19m(answer, "labels"));
    for (const kjson::Object &row : v19l(answer, "rows")) {
        Director person;
        person.pending = v19true(kjson::at(row, "pending"));
        for (const kjson::Object &day : v19l(row, "days"))
            person.days.append(
                {v19s(day, "label"), v19s(day, "gap"), v19true(kjson::at(day, "critical"))});
        person.photo = v19s(row, "photo");
        person.name = v19s(row, "name");
        QStringList parts;
        for (const QString &part : {v19s(row, "department"), v19s(row, "role")}) {
            if (!part.isEmpty())
                parts << part;
        }
        person.subtitle = parts.join(QStringLiteral(" · "));
        person.justified = v19i(row, "justified");
        person.attendance = v19s(row, "attendance");
        person.taskTime = v19s(row, "task_time");
        person.totalGap = v19s(row, "total_gap");
        person.webUrl = v19s(row, "web_url");
        page.rows.append(std::move(person));
    }
    page.webUrl = v19s(answer, "web_url");
    return page;
}

} // namespace area::management
