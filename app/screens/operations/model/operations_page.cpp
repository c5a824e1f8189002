#include "screens/operations/model/operations_page.h"
#include "core/json_fields.h"

#include <algorithm>

namespace area::operations {

QString asItComes(const kjson::Value *value, const QString &absent)
{
    return value ? kjson::str(value) : absent;
}

// A percent of 40 with 2 done of 5 gives the text "40%  2/5" and a share of 0.4.
OperationsProgress OperationsProgress::fromJson(const kjson::Object &progress)
{
    const QString zero = QStringLiteral("0");
    OperationsProgress out;
    out.text = asItComes(kjson::at(progress, "percent"), zero) + QStringLiteral("%  ") +
               asItComes(kjson::at(progress, "completed_count"), zero) + QLatin1Char('/') +
               asItComes(kjson::at(progress, "total"), zero);
    // The clamp touches only the bar: a percent of 150 fills it to 1.0 while the text still says
    // "150%". Dividing by 100.0 keeps the fraction that a whole-number division would lose.
    out.share =
        std::clamp(qreal(kjson::wholeText(kjson::at(progress, "percent"))) / 100.0, 0.0, 1.0);
    return out;
}

OperationsMonth OperationsMonth::fromJson(const kjson::Object &month)
{
    // The values are matched to the struct by position, so their order must follow the
    // declaration; the first three are all strings, and a swap would compile unnoticed.
    return {kjson::str(month, "label"), kjson::str(month, "prev"), kjson::str(month, "next"),
            int(std::clamp<qint64>(kjson::wholeText(kjson::at(month, "days")), 0, 31))};
}

namespace {

/// `asItComes` with its "null" for a member that is not there.
QString asItIs(const kjson::Value *value)
{
    // A default argument is not part of a function's type, so the field tables, which take a rule
    // to apply to one value, need this form with a single parameter.
    return asItComes(value);
}

// The two key names are parameters because the lists differ: status options use "value" and
// "label", clients use "id" and "name".
QList<OperationsOption> optionsOf(const kjson::Object &answer, std::string_view key,
                                  std::string_view valueKey, std::string_view captionKey)
{
    QList<OperationsOption> options;
    for (const kjson::Object &option : kjson::objects(answer, key))
        options.append({kjson::str(option, valueKey), kjson::str(option, captionKey)});
    return options;
}

} // namespace

OperationsCaseRoute OperationsCaseRoute::fromJson(const kjson::Object &route)
{
    // Filled by position: route, id, web address, arguments. Keep this order in step with the
    // struct.
    return {kjson::str(route, "route"), kjson::wholeText(kjson::at(route, "id")),
            kjson::str(route, "web_url"), kjson::object(route, "args")};
}

// Flattens a row and its nested maps into one record. The tables below each describe one map,
// because names such as "label" and "accent" occur in several maps and must land in different
// fields.
OperationsCase OperationsCase::fromJson(const kjson::Object &row)
{
    // "id" and "created" are read twice on purpose. `idText` keeps the text beside the whole
    // number in `id`; a missing "created" leaves `created` as "" but makes `createdShown` "null",
    // so code testing for a date should use the former.
    static constexpr auto kFields =
        std::tuple{kfield::text(&OperationsCase::idText, "id"),
                   kfield::text(&OperationsCase::code, "code"),
                   kfield::text(&OperationsCase::title, "title"),
                   kfield::text(&OperationsCase::secondary, "secondary"),
                   kfield::text(&OperationsCase::status, "status"),
                   kfield::isTrue(&OperationsCase::showStatus, "show_status"),
                   kfield::text(&OperationsCase::fixed, "fixed"),
                   kfield::text(&OperationsCase::priorityLabel, "priority_label"),
                   kfield::text(&OperationsCase::priority, "priority"),
                   kfield::text(&OperationsCase::created, "created"),
                   kfield::text(&OperationsCase::clientNo, "client_no"),
                   kfield::text(&OperationsCase::due, "due"),
                   kfield::text(&OperationsCase::dueState, "due_state"),
                   kfield::text(&OperationsCase::delivered, "delivered"),
                   kfield::rule(&OperationsCase::id, "id", kjson::wholeText),
                   kfield::rule(&OperationsCase::number, "number", asItIs),
                   kfield::rule(&OperationsCase::createdShown, "created", asItIs),
                   kfield::rule(&OperationsCase::owner, "owner", asItIs),
                   kfield::record(&OperationsCase::route, "route")};
    // These texts belong to the dialog's own record, so the title and labels here may differ from
    // the row's fields of the same name.
    static constexpr auto kDetailFields =
        std::tuple{kfield::text(&OperationsCaseDetail::title, "title"),
                   kfield::text(&OperationsCaseDetail::ticketCode, "ticket_code"),
                   kfield::text(&OperationsCaseDetail::stageLabel, "stage_label"),
                   kfield::text(&OperationsCaseDetail::statusLabel, "status_label"),
                   kfield::text(&OperationsCaseDetail::priorityLabel, "priority_label"),
                   kfield::text(&OperationsCaseDetail::responsible, "responsible"),
                   kfield::text(&OperationsCaseDetail::dueDate, "due_date"),
                   kfield::text(&OperationsCaseDetail::updatedAt, "updated_at"),
                   kfield::text(&OperationsCaseDetail::department, "department"),
                   kfield::text(&OperationsCaseDetail::description, "description")};
    static constexpr auto kTypeFields =
        std::tuple{kfield::text(&OperationsCase::typeLabel, "label"),
                   kfield::text(&OperationsCase::typeAccent, "accent")};
    static constexpr auto kFlowFields =
        std::tuple{kfield::text(&OperationsCase::flowLabel, "label"),
                   kfield::text(&OperationsCase::flowTone, "tone"),
                   kfield::text(&OperationsCase::flowKey, "key")};
    static constexpr auto kStageFields =
        std::tuple{kfield::text(&OperationsCase::stageLabel, "label"),
                   kfield::text(&OperationsCase::stageShort, "short"),
                   kfield::text(&OperationsCase::stageAccent, "accent")};
    // This creates the record, and the `fill` calls after it add to the same one, so it has to
    // come first.
    OperationsCase out = kfield::read<OperationsCase>(row, kFields);
    kfield::fill(kjson::object(row, "type"), kTypeFields, out);
    // Held in a local because it is used twice: for the emptiness test and for its fields.
    const kjson::Object flow = kjson::object(row, "flow");
    // Any member makes this true, even one that kFlowFields does not read, so `hasFlow` can be
    // true while the label, tone and key are all empty.
    out.hasFlow = !flow.empty();
    kfield::fill(flow, kFlowFields, out);
    kfield::fill(kjson::object(row, "stage"), kStageFields, out);
    // Only the theme's "text" colour is kept.
    out.statusColor = kjson::str(kjson::object(row, "status_theme"), "text");
    const OperationsProgress progress =
        OperationsProgress::fromJson(kjson::object(row, "progress"));
    out.progress = progress.text;
    out.share = progress.share;
    const kjson::Object detail = kjson::object(row, "detail");
    // A reference, so everything filled in below goes straight into the returned case.
    OperationsCaseDetail &shown = out.detail;
    kfield::fill(detail, kDetailFields, shown);
    // Label first, value second in each pair. A part that is missing shows as "null", but the
    // objective itself is kept.
    for (const kjson::Object &objective : kjson::objects(detail, "objectives"))
        shown.objectives.append(
            {asItComes(kjson::at(objective, "label")), asItComes(kjson::at(objective, "value"))});
    // Here "route" is a list of steps inside `detail`; the row's own "route", read through
    // kFields, is a map saying where the case opens.
    for (const kjson::Object &step : kjson::objects(detail, "route"))
        shown.steps.append(asItComes(kjson::at(step, "label")));
    return out;
}

namespace operations_page {

// Cases keep the order of the list, and entries that are not maps are left out, so the result can
// be shorter than the list received.
QList<OperationsCase> casesOf(const kjson::Object &parent, std::string_view key)
{
    QList<OperationsCase> cases;
    for (const kjson::Object &row : kjson::objects(parent, key))
        cases.append(OperationsCase::fromJson(row));
    return cases;
}

} // namespace operations_page

// Gathers one schedule line from two levels: the case's texts come from the nested `ticket`, while
// the days and steps come from the entry itself.
OperationsScheduleEntry OperationsScheduleEntry::fromJson(const kjson::Object &entry)
{
    // `stage`, `detail`, `progress` and `status_theme` are looked up inside `ticket`, not in the
    // entry. If `ticket` is missing, all of them are empty too and the texts below become "null".
    const kjson::Object ticket = kjson::object(entry, "ticket");
    const kjson::Object stage = kjson::object(ticket, "stage");
    const kjson::Object detail = kjson::object(ticket, "detail");
    const kjson::Object progress = kjson::object(ticket, "progress");
    const kjson::Object theme = kjson::object(ticket, "status_theme");
    OperationsScheduleEntry out;
    out.id = kjson::wholeText(kjson::at(ticket, "id"));
    out.code = asItComes(kjson::at(ticket, "code"));
    out.secondary = asItComes(kjson::at(ticket, "secondary"));
    out.owner = asItComes(kjson::at(ticket, "owner"));
    // The schedule takes the stage's short name; the full "label" is not kept here.
    out.stage = asItComes(kjson::at(stage, "short"));
    out.due = asItComes(kjson::at(ticket, "due"));
    // The priority comes from `detail`, whereas OperationsCase also reads a "priority_label" from
    // the row itself.
    out.priority = asItComes(kjson::at(detail, "priority_label"));
    // Kept as sent, without a percent sign, and "null" when missing; OperationsProgress would show
    // "0%" for the same gap.
    out.percent = asItComes(kjson::at(progress, "percent"));
    out.statusColor = kjson::str(theme, "text");
    // The first and last day belong to the entry, not to its ticket.
    out.start = kjson::wholeText(kjson::at(entry, "start"));
    out.end = kjson::wholeText(kjson::at(entry, "end"));
    for (const kjson::Object &child : kjson::objects(entry, "children")) {
        // The values follow the order of OperationsScheduleStep: four texts, the two columns, then
        // the colour. Only the colour uses `str`, so a missing one is "" and not the word "null".
        out.steps.append(
            {asItComes(kjson::at(child, "label")), asItComes(kjson::at(child, "responsible_label")),
             asItComes(kjson::at(child, "short")), asItComes(kjson::at(child, "state_label")),
             kjson::wholeText(kjson::at(child, "start_column")),
             kjson::wholeText(kjson::at(child, "end_column")), kjson::str(child, "accent")});
    }
    // The route is read from the ticket, by the same reader as for OperationsCase, so both open a
    // case from the same members.
    out.route = OperationsCaseRoute::fromJson(kjson::object(ticket, "route"));
    return out;
}

// The flat members come from the field table, then the nested parts are added one by one. Each
// part is read on its own, so one that is missing leaves the others as they are.
OperationsPage OperationsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&OperationsPage::webUrl, "web_url"),
                   kfield::text(&OperationsPage::createUrl, "create_url"),
                   kfield::text(&OperationsPage::graphUrl, "graph_url"),
                   kfield::isTrue(&OperationsPage::canCreate, "can_create"),
                   kfield::isTrue(&OperationsPage::hideClosed, "hide_closed")};
    OperationsPage page = kfield::read<OperationsPage>(answer, kFields);
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    const kjson::Object counts = kjson::object(answer, "counts");
    // The three counters fall back to "0" when missing; the paging texts below keep the default
    // "null".
    const QString zero = QStringLiteral("0");
    page.orders = asItComes(kjson::at(counts, "orders"), zero);
    page.tasks = asItComes(kjson::at(counts, "tasks"), zero);
    page.total = asItComes(kjson::at(answer, "total"), zero);
    // Paging values are kept twice: as a number to calculate with and as the text to show, which
    // stays just as the server sent it.
    page.page = kjson::wholeText(kjson::at(answer, "page"));
    page.pageText = asItComes(kjson::at(answer, "page"));
    page.totalPages = kjson::wholeText(kjson::at(answer, "total_pages"));
    page.totalPagesText = asItComes(kjson::at(answer, "total_pages"));
    page.perPage = kjson::wholeText(kjson::at(answer, "per_page"));
    page.perPageText = asItComes(kjson::at(answer, "per_page"));
    // A plain loop over the values is used because the sizes are bare values, not maps: a JSON 25
    // becomes the text "25" with size 25.
    if (const kjson::Array *options = kjson::arr(kjson::at(answer, "per_page_options"))) {
        for (const kjson::Value &option : *options)
            page.perPageOptions.append({kjson::str(&option), kjson::wholeText(&option)});
    }
    page.statusOptions = optionsOf(answer, "status_options", "value", "label");
    page.clients = optionsOf(answer, "clients", "id", "name");
    page.rows = operations_page::casesOf(answer, "rows");
    // Each bucket carries its own cases. A missing heading or count reads "null", while a missing
    // colour or empty-text reads "". The count is the server's figure and is not compared with the
    // number of rows.
    for (const kjson::Object &bucket : kjson::objects(answer, "buckets")) {
        page.buckets.append({asItComes(kjson::at(bucket, "label")),
                             asItComes(kjson::at(bucket, "count")), kjson::str(bucket, "color"),
                             kjson::str(bucket, "empty"),
                             operations_page::casesOf(bucket, "rows")});
    }
    // Without a `month` map the three texts are "" and the day count still passes through the
    // clamp.
    page.month = OperationsMonth::fromJson(kjson::object(answer, "month"));
    for (const kjson::Object &cell : kjson::objects(answer, "calendar")) {
        // "day" is the short heading and "date" the long one. The order of values must match
        // OperationsDay, where the two flags side by side, today and outside, would also swap
        // unnoticed.
        page.calendar.append({asItComes(kjson::at(cell, "day")), asItComes(kjson::at(cell, "date")),
                              kjson::isTrue(cell, "today"), kjson::isTrue(cell, "outside"),
                              operations_page::casesOf(cell, "rows")});
    }
    // Weekdays are bare values like the page sizes, so they are read in order without looking for
    // members.
    if (const kjson::Array *weekdays = kjson::arr(kjson::at(answer, "weekdays"))) {
        for (const kjson::Value &weekday : *weekdays)
            page.weekdays.append(kjson::str(&weekday));
    }
    // `timeline` starts empty, so appending the whole list amounts to setting it.
    page.timeline.append(kfield::listOf<OperationsScheduleEntry>(kjson::at(answer, "timeline")));
    return page;
}

} // namespace area::operations
