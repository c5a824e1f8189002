/*
 * Reads the company page into one board of plain values. Each part of the page is a block found by
 * its key, which yields a summary list and rows, and each row is turned into a record by that
 * record's own `fromJson`. The records read their members through static tables that pair a member
 * with its key and reading rule; the few derived members are set afterwards from what was read. A
 * block that is no map is treated as an empty one, so the board is built without any failure path.
 */
#include "kits/tv_factory/model/ops_v2_company.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace ops_v2 {

// Filled by position: key, value and label are all texts, so a changed order would compile and mix
// them up.
SummaryItem SummaryItem::fromJson(const kjson::Object &item)
{
    return {kjson::textOrJson(kjson::at(item, "key")), kjson::textOrJson(kjson::at(item, "value")),
            kjson::textOrJson(kjson::at(item, "label"))};
}

CalendarEvent CalendarEvent::fromJson(const kjson::Object &row)
{
    // `today` is true only for the JSON literal, and the participants go through `Face::facesOf`;
    // the day and time stay the texts the page gives, with no date worked out here.
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&CalendarEvent::today, "today"),
                   kfield::anyText(&CalendarEvent::dayLabel, "day_label"),
                   kfield::anyText(&CalendarEvent::time, "time"),
                   kfield::anyText(&CalendarEvent::title, "title"),
                   kfield::anyText(&CalendarEvent::location, "location"),
                   kfield::anyText(&CalendarEvent::owner, "owner"),
                   kfield::anyText(&CalendarEvent::description, "description"),
                   kfield::rule(&CalendarEvent::people, "participants", &Face::facesOf)};
    return kfield::read<CalendarEvent>(row, kFields);
}

Announcement Announcement::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Announcement::title, "title"),
                   kfield::anyText(&Announcement::body, "body"),
                   kfield::anyText(&Announcement::author, "author"),
                   kfield::anyText(&Announcement::authorPhoto, "author_photo"),
                   kfield::anyText(&Announcement::expires, "expires"),
                   kfield::anyText(&Announcement::created, "created")};
    return kfield::read<Announcement>(row, kFields);
}

IncidentReport IncidentReport::fromJson(const kjson::Object &row)
{
    // Only the id is a number. The status comes twice, as a word and as a label, and neither is
    // derived from the other.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&IncidentReport::id, "id"),
                   kfield::anyText(&IncidentReport::title, "title"),
                   kfield::anyText(&IncidentReport::status, "status"),
                   kfield::anyText(&IncidentReport::statusLabel, "status_label"),
                   kfield::anyText(&IncidentReport::reporter, "reporter"),
                   kfield::anyText(&IncidentReport::photo, "photo"),
                   kfield::anyText(&IncidentReport::updated, "updated")};
    return kfield::read<IncidentReport>(row, kFields);
}

Agent Agent::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&Agent::name, "name"),
                   kfield::anyText(&Agent::photo, "photo"),
                   kfield::anyText(&Agent::icon, "icon"),
                   kfield::anyText(&Agent::specialty, "specialty"),
                   kfield::anyText(&Agent::state, "state"),
                   kfield::anyText(&Agent::stateLabel, "state_label"),
                   kfield::anyText(&Agent::detail, "detail"),
                   kfield::anyText(&Agent::task, "task"),
                   kfield::anyText(&Agent::since, "since"),
                   kfield::anyText(&Agent::sinceAt, "since_at"),
                   kfield::anyText(&Agent::forecast, "forecast"),
                   kfield::anyText(&Agent::requester, "requester"),
                   kfield::anyText(&Agent::requesterPhoto, "requester_photo")};
    Agent out = kfield::read<Agent>(row, kFields);
    // The presence of "detail" decides, not its content: a row with an empty detail gets an empty
    // line, and only a row without that key falls back to its task. Both members must have been
    // read before this.
    out.subLine = kjson::at(row, "detail") ? out.detail : out.task;
    return out;
}

FinanceRow FinanceRow::fromJson(const kjson::Object &row)
{
    // The amounts are taken as ready texts and are not calculated with, which is why the sign
    // below needs a number of its own.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&FinanceRow::title, "title"),
                   kfield::anyText(&FinanceRow::pending, "pending"),
                   kfield::anyText(&FinanceRow::inflow, "inflow"),
                   kfield::anyText(&FinanceRow::inflowLabel, "inflow_label"),
                   kfield::anyText(&FinanceRow::outflow, "outflow"),
                   kfield::anyText(&FinanceRow::outflowLabel, "outflow_label"),
                   kfield::anyText(&FinanceRow::net, "net"),
                   kfield::anyText(&FinanceRow::netLabel, "net_label"),
                   kfield::anyText(&FinanceRow::pendingIn, "pending_in"),
                   kfield::anyText(&FinanceRow::pendingInLabel, "pending_in_label"),
                   kfield::anyText(&FinanceRow::pendingOut, "pending_out"),
                   kfield::anyText(&FinanceRow::pendingOutLabel, "pending_out_label"),
                   kfield::anyText(&FinanceRow::pendingNotCashLabel, "pending_not_cash_label")};
    FinanceRow out = kfield::read<FinanceRow>(row, kFields);
    // The sign comes from the numeric "net_value", not from the `net` text. -12.5 gives true; 0, a
    // missing value or a number written as a text gives false.
    out.negative = kjson::number(kjson::at(row, "net_value")).value_or(0) < 0;
    return out;
}

AiUsageRow AiUsageRow::fromJson(const kjson::Object &row)
{
    // The rank is the page's own figure and does not follow from the row's place in the list.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&AiUsageRow::rank, "rank"),
                   kfield::anyText(&AiUsageRow::title, "title"),
                   kfield::anyText(&AiUsageRow::avatar, "avatar"),
                   kfield::anyText(&AiUsageRow::department, "department"),
                   kfield::anyText(&AiUsageRow::calls, "calls"),
                   kfield::anyText(&AiUsageRow::tokens, "tokens"),
                   kfield::anyText(&AiUsageRow::cost, "cost"),
                   kfield::anyText(&AiUsageRow::share, "share")};
    return kfield::read<AiUsageRow>(row, kFields);
}

namespace ops_v2_company {

/// A block's map (empty for another kind of value) and its `summary`.
struct Block {
    // A copy, so a block can be used without holding on to the page it was taken from.
    kjson::Object map;
    QList<SummaryItem> summary;

    /// The block's `rows`, each read by its record's `fromJson`.
    template <kfield::Record T>
    [[nodiscard]] QList<T> rows() const
    {
        return kfield::listOf<T>(kjson::at(map, "rows"));
    }
};

// Gives back a block in every case; with no map under `key`, both members stay empty and the
// callers need no check.
Block blockOf(const kjson::Object &page, std::string_view key)
{
    Block out;
    if (const kjson::Object *block = kjson::obj(kjson::at(page, key))) {
        out.map = *block;
        out.summary = kfield::listOf<SummaryItem>(kjson::at(*block, "summary"));
    }
    return out;
}

FinanceChart chartOf(const kjson::Object &block)
{
    // Each flow has a text to show and a separate number to measure by. `numberOnly` narrows the
    // numbers to JSON numbers, where the plain rule would also accept one written as a text.
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&FinanceChart::inflow, "inflow"),
                   kfield::anyText(&FinanceChart::inflowLabel, "inflow_label"),
                   kfield::real(&FinanceChart::inflowValue, "inflow_value").numberOnly(),
                   kfield::anyText(&FinanceChart::outflow, "outflow"),
                   kfield::anyText(&FinanceChart::outflowLabel, "outflow_label"),
                   kfield::real(&FinanceChart::outflowValue, "outflow_value").numberOnly(),
                   kfield::real(&FinanceChart::scale, "scale").numberOnly()};
    FinanceChart out =
        kfield::read<FinanceChart>(kjson::object(kjson::at(block, "chart")), kFields);
    // Hangs on the inflow text alone: "0" still shows the chart, while an empty inflow hides it
    // even when there is an outflow.
    out.shown = !out.inflow.isEmpty();
    // Keeps the scale at 1 or above, so dividing by it cannot meet zero: 0, 0.4 and -5 become 1,
    // and 2500 stays.
    out.scale = std::max(1.0, out.scale);
    return out;
}

} // namespace ops_v2_company

CompanyBoard CompanyBoard::fromJson(const kjson::Object &page)
{
    using ops_v2_company::blockOf;
    CompanyBoard out;
    // These two parts need only their rows, so the block can be a temporary; `rows` returns a list
    // of its own.
    out.calendar = blockOf(page, "calendar").rows<CalendarEvent>();
    out.announcements = blockOf(page, "announcements").rows<Announcement>();

    // Kept in a variable because several members come from it; every `blockOf` call copies the map
    // and reads the summary again.
    const ops_v2_company::Block reports = blockOf(page, "reports");
    // The page's own total, not the number of rows read below, so the two may differ.
    out.reportsTotal = kjson::integer(reports.map, "total");
    out.reportsSummary = reports.summary;
    out.reports = reports.rows<IncidentReport>();

    const ops_v2_company::Block agents = blockOf(page, "agents");
    const kjson::Object counts = kjson::object(kjson::at(agents.map, "counts"));
    // Tells "none running" from "not counted": {"running": 0} gives true and 0, an empty or
    // missing map gives false and 0.
    out.agentsCounted = !counts.empty();
    out.agentsRunning = kjson::integer(counts, "running");
    out.agentsSummary = agents.summary;
    out.agents = agents.rows<Agent>();

    const ops_v2_company::Block finance = blockOf(page, "finance");
    out.financeValue = kjson::textOrJson(finance.map, "value");
    out.financeMetric = kjson::textOrJson(finance.map, "metric");
    out.financeSummary = finance.summary;
    // The chart lies inside the finance block, so it is read from that block's map and not from
    // the page.
    out.financeChart = ops_v2_company::chartOf(finance.map);
    out.finance = finance.rows<FinanceRow>();

    // Follows the same pattern; a further block needs its own key here and a record type with a
    // `fromJson` for its rows.
    const ops_v2_company::Block ai = blockOf(page, "ai");
    out.aiMetric = kjson::textOrJson(ai.map, "metric");
    out.aiSummary = ai.summary;
    out.ai = ai.rows<AiUsageRow>();
    return out;
}

} // namespace ops_v2
