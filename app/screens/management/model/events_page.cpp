#include "screens/management/model/events_page.h"
#include "core/json_fields.h"

#include "core/config.h"
#include "screens/management/model/endpoints.h"

namespace area::management {

namespace events_model {

/// The non-empty ones of `parts`, joined by " · ".
QString joined(std::initializer_list<QString> parts)
{
    QStringList kept;
    for (const QString &part : parts) {
        if (!part.isEmpty())
            kept << part;
    }
    return kept.join(QStringLiteral(" · "));
}

ProductionKpi kpiOf(const kjson::Object &kpis, std::string_view key)
{
    const kjson::Object kpi = kjson::object(kpis, key);
    return {kjson::str(kpi, "label"), kjson::str(kpi, "value")};
}

QList<ProductionChoice> choicesOf(const kjson::Object &object, std::string_view key)
{
    QList<ProductionChoice> choices;
    for (const kjson::Object &entry : kjson::objects(object, key))
        choices.append(
            {kjson::str(entry, "key"), kjson::str(entry, "label"), kjson::integer(entry, "count")});
    return choices;
}

} // namespace events_model

using namespace events_model;

QString eventsEndpoint()
{
    return area::management::endpoints::kEventsPage.url();
}

EventStatus EventStatus::fromJson(const kjson::Object &status)
{
    return {kjson::str(status, "label"), v19color(kjson::at(status, "color"))};
}

EventsPage EventsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&EventsPage::title, "title"),
                                               kfield::text(&EventsPage::subtitle, "subtitle"),
                                               kfield::text(&EventsPage::webUrl, "web_url")};
    static constexpr auto kTotalFields = std::tuple{
        kfield::integer(&EventsPage::today, "today"),
        kfield::integer(&EventsPage::upcoming, "upcoming"),
        kfield::integer(&EventsPage::past, "past"), kfield::integer(&EventsPage::done, "done")};
    EventsPage page = kfield::read<EventsPage>(answer, kFields);
    kfield::fill(kjson::object(answer, "totals"), kTotalFields, page);
    page.totalLabels = V19Labels(kjson::at(answer, "total_labels"));
    for (const kjson::Object &row : kjson::objects(answer, "items")) {
        static constexpr auto kEventItemFields = std::tuple{
            kfield::integer(&EventItem::id, "id"), kfield::text(&EventItem::title, "title"),
            kfield::isTrue(&EventItem::live, "live"), kfield::text(&EventItem::dates, "dates")};
        EventItem item = kfield::read<EventItem>(row, kEventItemFields);
        item.subtitle = joined({kjson::str(row, "city"), kjson::str(row, "owner")});
        item.status = EventStatus::fromJson(kjson::object(row, "status"));
        page.items.append(std::move(item));
    }
    return page;
}

bool ProductionRow::open() const
{
    return status != u"done" && status != u"cancelled";
}

bool ProductionRow::urgent() const
{
    return open() && priority == u"urgent";
}

QString ProductionRow::whenText() const
{
    return when.isEmpty() ? QStringLiteral("—") : when;
}

QString ProductionRow::quantityText() const
{
    if (quantity.isEmpty())
        return {};
    return (quantity + u' ' + unit).trimmed();
}

QString ProductionRow::subtitle() const
{
    return joined({kindLabel, quantityText(), whenText(), owner});
}

QString ProductionRow::taskChip() const
{
    if (taskId <= 0)
        return {};
    QString chip = u'#' + QString::number(taskId);
    if (!taskStatusLabel.isEmpty())
        chip += u' ' + taskStatusLabel;
    return chip;
}

bool ProductionRow::matches(const QString &state, const QString &kindFilter) const
{
    if (!kindFilter.isEmpty() && kind != kindFilter)
        return false;
    if (state == u"pending")
        return open();
    if (state == u"done")
        return status == u"done";
    if (state == u"urgent")
        return urgent();
    if (state == u"overdue")
        return overdue;
    return true;
}

ProductionRow ProductionRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ProductionRow::id, "id"),
                   kfield::text(&ProductionRow::title, "title"),
                   kfield::text(&ProductionRow::status, "status"),
                   kfield::text(&ProductionRow::statusLabel, "status_label"),
                   kfield::text(&ProductionRow::kind, "kind"),
                   kfield::text(&ProductionRow::kindLabel, "kind_label"),
                   kfield::text(&ProductionRow::quantity, "quantity"),
                   kfield::text(&ProductionRow::unit, "unit"),
                   kfield::text(&ProductionRow::when, "when"),
                   kfield::text(&ProductionRow::owner, "owner"),
                   kfield::text(&ProductionRow::priority, "priority"),
                   kfield::text(&ProductionRow::priorityLabel, "priority_label"),
                   kfield::isTrue(&ProductionRow::overdue, "overdue"),
                   kfield::integer(&ProductionRow::taskId, "task_id"),
                   kfield::text(&ProductionRow::taskStatusLabel, "task_status_label"),
                   kfield::text(&ProductionRow::details, "details")};
    return kfield::read<ProductionRow>(row, kFields);
}

QList<ProductionRow> Production::matching(const QString &state, const QString &kind) const
{
    QList<ProductionRow> kept;
    for (const ProductionRow &row : rows) {
        if (row.matches(state, kind))
            kept.append(row);
    }
    return kept;
}

Production Production::fromJson(const kjson::Object &production)
{
    static constexpr auto kFields = std::tuple{kfield::text(&Production::title, "title"),
                                               kfield::records(&Production::rows, "rows"),
                                               kfield::text(&Production::webUrl, "web_url")};
    Production out = kfield::read<Production>(production, kFields);
    const kjson::Object kpis = kjson::object(production, "kpis");
    out.progress = kpiOf(kpis, "progress");
    out.pendingItems = kpiOf(kpis, "pending_items");
    out.urgent = kpiOf(kpis, "urgent");
    out.overdue = kpiOf(kpis, "overdue");
    out.labels = V19Labels(kjson::at(production, "labels"));
    out.filters = choicesOf(production, "filters");
    out.kinds = choicesOf(production, "kinds");
    return out;
}

QString EventDetailPage::teamText() const
{
    return team.join(QStringLiteral("、"));
}

QString EventDetailPage::productionWebUrl() const
{
    if (webUrl.isEmpty())
        return {};
    return webUrl + QStringLiteral("#production");
}

EventDetailPage EventDetailPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kEventFields =
        std::tuple{kfield::text(&EventDetailPage::title, "title"),
                   kfield::text(&EventDetailPage::dates, "dates"),
                   kfield::record(&EventDetailPage::status, "status"),
                   kfield::text(&EventDetailPage::city, "city"),
                   kfield::text(&EventDetailPage::startDate, "start_date"),
                   kfield::text(&EventDetailPage::endDate, "end_date"),
                   kfield::text(&EventDetailPage::owner, "owner"),
                   kfield::integer(&EventDetailPage::meetingId, "meeting_id")};
    static constexpr auto kFields =
        std::tuple{kfield::integer(&EventDetailPage::filesTotal, "files_total"),
                   kfield::text(&EventDetailPage::webUrl, "web_url")};
    EventDetailPage page = kfield::read<EventDetailPage>(answer, kFields);
    const kjson::Object event = kjson::object(answer, "event");
    kfield::fill(event, kEventFields, page);
    // A team that is not a list shows no team line; its names are read as texts.
    if (const kjson::Array *team = kjson::arr(kjson::at(event, "team"))) {
        for (const kjson::Value &name : *team) {
            const QString text = kjson::str(&name);
            if (!text.isEmpty())
                page.team << text;
        }
    }
    page.labels = V19Labels(kjson::at(answer, "labels"));
    for (const kjson::Object &row : kjson::objects(answer, "tasks")) {
        static constexpr auto kEventTaskFields = std::tuple{
            kfield::integer(&EventTask::id, "id"), kfield::text(&EventTask::title, "title"),
            kfield::text(&EventTask::status, "status_label")};
        EventTask task = kfield::read<EventTask>(row, kEventTaskFields);
        if (task.status.isEmpty())
            task.status = kjson::str(row, "status");
        page.tasks.append(std::move(task));
    }
    for (const kjson::Object &row : kjson::objects(answer, "files"))
        page.files.append({kjson::str(row, "name"),
                           joined({kjson::str(row, "author"), kjson::str(row, "created_at")})});
    if (const kjson::Object *production = kjson::obj(kjson::at(answer, "production")))
        page.production = Production::fromJson(*production);
    return page;
}

} // namespace area::management
