#include "screens/attendance/model/time_report_page.h"

#include "core/json_read.h"

TimeReportDay TimeReportDay::fromJson(const kjson::Object &day)
{
    TimeReportDay out;
    out.label = kjson::str(day, "label");
    out.status = kjson::str(day, "status");
    out.statusLabel = kjson::str(day, "status_label");
    out.statusColor = kjson::str(day, "status_color");
    out.statusIcon = kjson::str(day, "status_icon");
    out.ponto = kjson::str(day, "ponto");
    out.task = kjson::str(day, "task");
    out.gap = kjson::str(day, "gap");
    out.gapMin = kjson::wholeNumber(day, "gap_min");
    out.just = kjson::str(day, "just");
    out.acceptedBy = kjson::str(day, "accepted_by");
    out.canJustify = kjson::isTrue(day, "can_justify");
    out.justifiedMin = kjson::wholeNumber(day, "justified_min");
    out.target = kjson::str(day, "target");
    out.source = day;
    return out;
}

TimeReportPage TimeReportPage::fromJson(const kjson::Object &answer)
{
    TimeReportPage page;
    page.month = kjson::str(answer, "month");
    page.prevMonth = kjson::str(answer, "prev_month");
    page.nextMonth = kjson::str(answer, "next_month");
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.webUrl = kjson::str(answer, "web_url");
    page.csvExport = kjson::isTrue(answer, "csv_export");
    // A number beyond 64 bits is a threshold of 0, as any other number is cut.
    if (const kjson::Value *threshold = kjson::at(answer, "threshold_min");
        threshold && threshold->is_number())
        page.thresholdMin = kjson::integer(threshold, 0);

    page.labelsSource = kjson::object(answer, "labels");
    const kjson::Object &labels = page.labelsSource;
    const auto label = [&labels](std::string_view key) { return kjson::str(labels, key); };
    page.labels = {label("ponto"),      label("task"),         label("gap"),
                   label("to_explain"), label("under_review"), label("accepted_hours"),
                   label("pending"),    label("accepted"),     label("empty"),
                   label("justify"),    label("justified")};

    const kjson::Object totals = kjson::object(answer, "totals");
    page.totals.ponto = kjson::str(totals, "ponto");
    page.totals.task = kjson::str(totals, "task");
    page.totals.gap = kjson::str(totals, "gap");
    page.totals.hasToExplain = kjson::has(totals, "to_explain");
    page.totals.toExplain = kjson::str(totals, "to_explain");
    page.totals.underReview = kjson::str(totals, "under_review");
    page.totals.acceptedHours = kjson::str(totals, "accepted_hours");
    page.totals.pending = kjson::wholeNumber(totals, "pending");
    page.totals.accepted = kjson::wholeNumber(totals, "accepted");

    for (const kjson::Object &day : kjson::objects(answer, "days"))
        page.days.append(TimeReportDay::fromJson(day));
    for (const kjson::Object &category : kjson::objects(answer, "categories"))
        page.categoriesSource.push_back(category);
    return page;
}
