#include "screens/management/model/directors_time_page.h"
#include "core/json_fields.h"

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
    static constexpr auto kFields =
        std::tuple{kfield::text(&DirectorsTimePage::title, "title"),
                   kfield::text(&DirectorsTimePage::subtitle, "subtitle"),
                   kfield::text(&DirectorsTimePage::period, "period"),
                   kfield::text(&DirectorsTimePage::webUrl, "web_url")};
    DirectorsTimePage page = kfield::read<DirectorsTimePage>(answer, kFields);
    for (const kjson::Object &range : kjson::objects(answer, "ranges"))
        page.ranges.append({kjson::str(range, "key"), kjson::str(range, "label")});
    const kjson::Object totals = kjson::object(answer, "totals");
    page.peoplePending = kjson::integer(totals, "people_pending");
    page.pendingDays = kjson::integer(totals, "pending_days");
    page.gap = kjson::str(totals, "gap");
    page.resolutionRate = kjson::integer(totals, "resolution_rate");
    page.labels = V19Labels(kjson::at(answer, "labels"));
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        Director person;
        person.pending = kjson::isTrue(kjson::at(row, "pending"));
        for (const kjson::Object &day : kjson::objects(row, "days"))
            person.days.append({kjson::str(day, "label"), kjson::str(day, "gap"),
                                kjson::isTrue(kjson::at(day, "critical"))});
        person.photo = kjson::str(row, "photo");
        person.name = kjson::str(row, "name");
        QStringList parts;
        for (const QString &part : {kjson::str(row, "department"), kjson::str(row, "role")}) {
            if (!part.isEmpty())
                parts << part;
        }
        person.subtitle = parts.join(QStringLiteral(" · "));
        person.justified = kjson::integer(row, "justified");
        person.attendance = kjson::str(row, "attendance");
        person.taskTime = kjson::str(row, "task_time");
        person.totalGap = kjson::str(row, "total_gap");
        person.webUrl = kjson::str(row, "web_url");
        page.rows.append(std::move(person));
    }
    return page;
}

} // namespace area::management
