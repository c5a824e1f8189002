#include "screens/attendance/model/time_report_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

TimeReportDay TimeReportDay::fromJson(const kjson::Object &day)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TimeReportDay::label, "label"),
                   kfield::text(&TimeReportDay::status, "status"),
                   kfield::text(&TimeReportDay::statusLabel, "status_label"),
                   kfield::text(&TimeReportDay::statusColor, "status_color"),
                   kfield::text(&TimeReportDay::statusIcon, "status_icon"),
                   kfield::text(&TimeReportDay::ponto, "ponto"),
                   kfield::text(&TimeReportDay::task, "task"),
                   kfield::text(&TimeReportDay::gap, "gap"),
                   kfield::integer(&TimeReportDay::gapMin, "gap_min").numberOnly(),
                   kfield::text(&TimeReportDay::just, "just"),
                   kfield::text(&TimeReportDay::acceptedBy, "accepted_by"),
                   kfield::isTrue(&TimeReportDay::canJustify, "can_justify"),
                   kfield::integer(&TimeReportDay::justifiedMin, "justified_min").numberOnly(),
                   kfield::text(&TimeReportDay::target, "target")};
    TimeReportDay out = kfield::read<TimeReportDay>(day, kFields);
    out.source = day;
    return out;
}

TimeReportPage TimeReportPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TimeReportPage::month, "month"),
                   kfield::text(&TimeReportPage::prevMonth, "prev_month"),
                   kfield::text(&TimeReportPage::nextMonth, "next_month"),
                   kfield::text(&TimeReportPage::title, "title"),
                   kfield::text(&TimeReportPage::subtitle, "subtitle"),
                   kfield::text(&TimeReportPage::webUrl, "web_url"),
                   kfield::isTrue(&TimeReportPage::csvExport, "csv_export"),
                   kfield::map(&TimeReportPage::labelsSource, "labels")};
    TimeReportPage page = kfield::read<TimeReportPage>(answer, kFields);
    // A number beyond 64 bits is a threshold of 0, as any other number is cut.
    if (const kjson::Value *threshold = kjson::at(answer, "threshold_min");
        threshold && threshold->is_number())
        page.thresholdMin = kjson::integer(threshold, 0);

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

    page.days.append(kfield::listOf<TimeReportDay>(kjson::at(answer, "days")));
    for (const kjson::Object &category : kjson::objects(answer, "categories"))
        page.categoriesSource.push_back(category);
    return page;
}
