#include "kits/tv_factory/model/ops_v2_company.h"

#include "core/json_read.h"

namespace ops_v2 {

SummaryItem SummaryItem::fromJson(const kjson::Object &item)
{
    return {kjson::textOrJson(kjson::at(item, "key")), kjson::textOrJson(kjson::at(item, "value")),
            kjson::textOrJson(kjson::at(item, "label"))};
}

CalendarEvent CalendarEvent::fromJson(const kjson::Object &row)
{
    CalendarEvent out;
    out.today = kjson::isTrue(kjson::at(row, "today"));
    out.dayLabel = kjson::textOrJson(row, "day_label");
    out.time = kjson::textOrJson(row, "time");
    out.title = kjson::textOrJson(row, "title");
    out.location = kjson::textOrJson(row, "location");
    out.owner = kjson::textOrJson(row, "owner");
    out.description = kjson::textOrJson(row, "description");
    out.participants = kjson::objects(row, "participants");
    out.people = facesOf(out.participants);
    return out;
}

Announcement Announcement::fromJson(const kjson::Object &row)
{
    Announcement out;
    out.title = kjson::textOrJson(row, "title");
    out.body = kjson::textOrJson(row, "body");
    out.author = kjson::textOrJson(row, "author");
    out.authorPhoto = kjson::textOrJson(row, "author_photo");
    out.expires = kjson::textOrJson(row, "expires");
    out.created = kjson::textOrJson(row, "created");
    return out;
}

IncidentReport IncidentReport::fromJson(const kjson::Object &row)
{
    IncidentReport out;
    out.id = kjson::integer(row, "id");
    out.title = kjson::textOrJson(row, "title");
    out.status = kjson::textOrJson(row, "status");
    out.statusLabel = kjson::textOrJson(row, "status_label");
    out.reporter = kjson::textOrJson(row, "reporter");
    out.photo = kjson::textOrJson(row, "photo");
    out.updated = kjson::textOrJson(row, "updated");
    return out;
}

Agent Agent::fromJson(const kjson::Object &row)
{
    Agent out;
    out.name = kjson::textOrJson(row, "name");
    out.photo = kjson::textOrJson(row, "photo");
    out.icon = kjson::textOrJson(row, "icon");
    out.specialty = kjson::textOrJson(row, "specialty");
    out.state = kjson::textOrJson(row, "state");
    out.stateLabel = kjson::textOrJson(row, "state_label");
    out.detail = kjson::textOrJson(row, "detail");
    out.task = kjson::textOrJson(row, "task");
    out.subLine = kjson::at(row, "detail") ? out.detail : out.task;
    out.since = kjson::textOrJson(row, "since");
    out.sinceAt = kjson::textOrJson(row, "since_at");
    out.forecast = kjson::textOrJson(row, "forecast");
    out.requester = kjson::textOrJson(row, "requester");
    out.requesterPhoto = kjson::textOrJson(row, "requester_photo");
    return out;
}

FinanceRow FinanceRow::fromJson(const kjson::Object &row)
{
    FinanceRow out;
    out.title = kjson::textOrJson(row, "title");
    out.pending = kjson::textOrJson(row, "pending");
    out.inflow = kjson::textOrJson(row, "inflow");
    out.inflowLabel = kjson::textOrJson(row, "inflow_label");
    out.outflow = kjson::textOrJson(row, "outflow");
    out.outflowLabel = kjson::textOrJson(row, "outflow_label");
    out.net = kjson::textOrJson(row, "net");
    out.netLabel = kjson::textOrJson(row, "net_label");
    out.negative = kjson::number(kjson::at(row, "net_value")).value_or(0) < 0;
    out.pendingIn = kjson::textOrJson(row, "pending_in");
    out.pendingInLabel = kjson::textOrJson(row, "pending_in_label");
    out.pendingOut = kjson::textOrJson(row, "pending_out");
    out.pendingOutLabel = kjson::textOrJson(row, "pending_out_label");
    out.pendingNotCashLabel = kjson::textOrJson(row, "pending_not_cash_label");
    return out;
}

AiUsageRow AiUsageRow::fromJson(const kjson::Object &row)
{
    AiUsageRow out;
    out.rank = kjson::integer(row, "rank");
    out.title = kjson::textOrJson(row, "title");
    out.avatar = kjson::textOrJson(row, "avatar");
    out.department = kjson::textOrJson(row, "department");
    out.calls = kjson::textOrJson(row, "calls");
    out.tokens = kjson::textOrJson(row, "tokens");
    out.cost = kjson::textOrJson(row, "cost");
    out.share = kjson::textOrJson(row, "share");
    return out;
}

namespace ops_v2_company {

template <typename T>
QList<T> decoded(const QList<kjson::Object> &entries)
{
    QList<T> out;
    out.reserve(entries.size());
    for (const kjson::Object &entry : entries)
        out.append(T::fromJson(entry));
    return out;
}

/// A block's map (empty for another kind of value), its `rows` and its `summary`.
struct Block {
    kjson::Object map;
    QList<kjson::Object> rows;
    QList<SummaryItem> summary;
};

Block blockOf(const kjson::Object &page, std::string_view key)
{
    Block out;
    if (const kjson::Object *block = kjson::obj(kjson::at(page, key))) {
        out.map = *block;
        out.rows = kjson::objects(*block, "rows");
        out.summary = decoded<SummaryItem>(kjson::objects(*block, "summary"));
    }
    return out;
}

FinanceChart chartOf(const kjson::Object &block)
{
    const kjson::Object chart = kjson::object(kjson::at(block, "chart"));
    const auto figure = [&chart](std::string_view key) {
        return kjson::number(kjson::at(chart, key)).value_or(0);
    };
    FinanceChart out;
    out.inflow = kjson::textOrJson(chart, "inflow");
    out.shown = !out.inflow.isEmpty();
    out.inflowLabel = kjson::textOrJson(chart, "inflow_label");
    out.inflowValue = figure("inflow_value");
    out.outflow = kjson::textOrJson(chart, "outflow");
    out.outflowLabel = kjson::textOrJson(chart, "outflow_label");
    out.outflowValue = figure("outflow_value");
    out.scale = std::max(1.0, figure("scale"));
    return out;
}

} // namespace ops_v2_company

CompanyBoard CompanyBoard::fromJson(const kjson::Object &page)
{
    using ops_v2_company::blockOf;
    using ops_v2_company::decoded;
    CompanyBoard out;
    out.calendar = decoded<CalendarEvent>(blockOf(page, "calendar").rows);
    out.announcements = decoded<Announcement>(blockOf(page, "announcements").rows);

    const ops_v2_company::Block reports = blockOf(page, "reports");
    out.reportsTotal = kjson::integer(reports.map, "total");
    out.reportsSummary = reports.summary;
    out.reports = decoded<IncidentReport>(reports.rows);

    const ops_v2_company::Block agents = blockOf(page, "agents");
    const kjson::Object counts = kjson::object(kjson::at(agents.map, "counts"));
    out.agentsCounted = !counts.empty();
    out.agentsRunning = kjson::integer(counts, "running");
    out.agentsSummary = agents.summary;
    out.agents = decoded<Agent>(agents.rows);

    const ops_v2_company::Block finance = blockOf(page, "finance");
    out.financeValue = kjson::textOrJson(finance.map, "value");
    out.financeMetric = kjson::textOrJson(finance.map, "metric");
    out.financeSummary = finance.summary;
    out.financeChart = ops_v2_company::chartOf(finance.map);
    out.finance = decoded<FinanceRow>(finance.rows);

    const ops_v2_company::Block ai = blockOf(page, "ai");
    out.aiMetric = kjson::textOrJson(ai.map, "metric");
    out.aiSummary = ai.summary;
    out.ai = decoded<AiUsageRow>(ai.rows);
    return out;
}

} // namespace ops_v2
