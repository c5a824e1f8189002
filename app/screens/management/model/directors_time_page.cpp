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
    static constexpr auto kRangeFields = std::tuple{kfield::text(&DirectorsRange::key, "key"),
                                                    kfield::text(&DirectorsRange::label, "label")};
    static constexpr auto kTotalFields =
        std::tuple{kfield::integer(&DirectorsTimePage::peoplePending, "people_pending"),
                   kfield::integer(&DirectorsTimePage::pendingDays, "pending_days"),
                   kfield::text(&DirectorsTimePage::gap, "gap"),
                   kfield::integer(&DirectorsTimePage::resolutionRate, "resolution_rate")};
    static constexpr auto kDayFields = std::tuple{
        kfield::text(&DirectorDay::label, "label"), kfield::text(&DirectorDay::gap, "gap"),
        kfield::isTrue(&DirectorDay::critical, "critical")};
    static constexpr auto kDirectorFields =
        std::tuple{kfield::isTrue(&Director::pending, "pending"),
                   kfield::text(&Director::photo, "photo"),
                   kfield::text(&Director::name, "name"),
                   kfield::integer(&Director::justified, "justified"),
                   kfield::text(&Director::attendance, "attendance"),
                   kfield::text(&Director::taskTime, "task_time"),
                   kfield::text(&Director::totalGap, "total_gap"),
                   kfield::text(&Director::webUrl, "web_url")};
    DirectorsTimePage page = kfield::read<DirectorsTimePage>(answer, kFields);
    page.ranges = kfield::readList<DirectorsRange>(kjson::at(answer, "ranges"), kRangeFields);
    kfield::fill(kjson::object(answer, "totals"), kTotalFields, page);
    page.labels = V19Labels(kjson::at(answer, "labels"));
    for (const kjson::Object &row : kjson::objects(answer, "rows")) {
        Director person = kfield::read<Director>(row, kDirectorFields);
        person.days = kfield::readList<DirectorDay>(kjson::at(row, "days"), kDayFields);
        QStringList parts;
        for (const QString &part : {kjson::str(row, "department"), kjson::str(row, "role")}) {
            if (!part.isEmpty())
                parts << part;
        }
        person.subtitle = parts.join(QStringLiteral(" · "));
        page.rows.append(std::move(person));
    }
    return page;
}

} // namespace area::management
