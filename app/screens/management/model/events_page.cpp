#include "screens/management/model/events_page.h"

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
    const kjson::Object kpi = v19m(kpis, key);
    return {v19s(kpi, "label"), v19s(kpi, "value")};
}

QList<ProductionChoice> choicesOf(const kjson::Object &object, std::string_view key)
{
    QList<ProductionChoice> choices;
    for (const kjson::Object &entry : v19l(object, key))
        choices.append({v19s(entry, "key"), v19s(entry, "label"), v19i(entry, "count")});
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
    return {v19s(status, "label"), v19color(kjson::at(status, "color"))};
}

EventsPage EventsPage::fromJson(const kjson::Object &answer)
{
    EventsPage page;
    page.title = v19s(answer, "title");
    page.subtitle = v19s(answer, "subtitle");
    const kjson::Object totals = v19m(answer, "totals");
    page.today = v19i(totals, "today");
    page.upcoming = v19i(totals, "upcoming");
    page.past = v19i(totals, "past");
    page.done = v19i(totals, "done");
    page.totalLabels = V19Labels(v19m(answer, "total_labels"));
    for (const kjson::Object &row : v19l(answer, "items")) {
        EventItem item;
        item.id = v19i(row, "id");
        item.title = v19s(row, "title");
        item.subtitle = joined({v19s(row, "city"), v19s(row, "owner")});
        item.status = EventStatus::fromJson(v19m(row, "status"));
        item.live = v19true(kjson::at(row, "live"));
        item.dates = v19s(row, "dates");
        page.items.append(std::move(item));
    }
    page.webUrl = v19s(answer, "web_url");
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
    ProductionRow out;
    out.id = v19s(row, "id");
    out.title = v19s(row, "title");
    out.status = v19s(row, "status");
    out.statusLabel = v19s(row, "status_label");
    out.kind = v19s(row, "kind");
    out.kindLabel = v19s(row, "kind_label");
    out.quantity = v19s(row, "quantity");
    out.unit = v19s(row, "unit");
    out.when = v19s(row, "when");
    out.owner = v19s(row, "owner");
    out.priority = v19s(row, "priority");
    out.priorityLabel = v19s(row, "priority_label");
    out.overdue = v19true(kjson::at(row, "overdue"));
    out.taskId = v19i(row, "task_id");
    out.taskStatusLabel = v19s(row, "task_status_label");
    out.details = v19s(row, "details");
    return out;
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
    Production out;
    out.title = v19s(production, "title");
    for (const kjson::Object &row : v19l(production, "rows"))
        out.rows.append(ProductionRow::fromJson(row));
    const kjson::Object kpis = v19m(production, "kpis");
    out.progress = kpiOf(kpis, "progress");
    out.pendingItems = kpiOf(kpis, "pending_items");
    out.urgent = kpiOf(kpis, "urgent");
    out.overdue = kpiOf(kpis, "overdue");
    out.labels = V19Labels(v19m(production, "labels"));
    out.filters = choicesOf(production, "filters");
    out.kinds = choicesOf(production, "kinds");
    out.webUrl = v19s(production, "web_url");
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
    EventDetailPage page;
    const kjson::Object event = v19m(answer, "event");
    page.title = v19s(event, "title");
    page.dates = v19s(event, "dates");
    page.status = EventStatus::fromJson(v19m(event, "status"));
    page.city = v19s(event, "city");
    page.startDate = v19s(event, "start_date");
    page.endDate = v19s(event, "end_date");
    page.owner = v19s(event, "owner");
    // A team that is not a list shows no team line; its names are read as texts.
    if (const kjson::Array *team = kjson::arr(kjson::at(event, "team"))) {
        for (const kjson::Value &name : *team) {
            const QString text = v19s(&name);
            if (!text.isEmpty())
                page.team << text;
        }
    }
    page.meetingId = v19i(event, "meeting_id");
    page.labels = V19Labels(v19m(answer, "labels"));
    for (const kjson::Object &row : v19l(answer, "tasks")) {
        EventTask task;
        task.id = v19i(row, "id");
        task.title = v19s(row, "title");
        task.status = v19s(row, "status_label");
        if (task.status.isEmpty())
            task.status = v19s(row, "status");
        page.tasks.append(std::move(task));
    }
    for (const kjson::Object &row : v19l(answer, "files"))
        page.files.append(
            {v19s(row, "name"), joined({v19s(row, "author"), v19s(row, "created_at")})});
    page.filesTotal = v19i(answer, "files_total");
    if (const kjson::Object *production = kjson::obj(kjson::at(answer, "production")))
        page.production = Production::fromJson(*production);
    page.webUrl = v19s(answer, "web_url");
    return page;
}

} // namespace area::management
