/*
 * Reads the time report through tables that pair a struct member with its JSON key, so a new plain
 * field needs a member and one table line. What a table cannot express is read by hand beside it:
 * the threshold with its own default, the day's source and the category list. The order matters in
 * one place, since the labels are read from the copy that the page's table has stored first.
 */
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
    // Set after the read, because the read returns a new object. Keys without a member in the
    // table stay reachable through this copy.
    out.source = day;
    return out;
}

// `threshold_min` stays out of the table because its default is 60, not 0: the text "90" keeps 60,
// while the number 90.7 gives 90.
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

    static constexpr auto kLabelFields =
        std::tuple{kfield::text(&TimeReportLabels::ponto, "ponto"),
                   kfield::text(&TimeReportLabels::task, "task"),
                   kfield::text(&TimeReportLabels::gap, "gap"),
                   kfield::text(&TimeReportLabels::toExplain, "to_explain"),
                   kfield::text(&TimeReportLabels::underReview, "under_review"),
                   kfield::text(&TimeReportLabels::acceptedHours, "accepted_hours"),
                   kfield::text(&TimeReportLabels::pending, "pending"),
                   kfield::text(&TimeReportLabels::accepted, "accepted"),
                   kfield::text(&TimeReportLabels::empty, "empty"),
                   kfield::text(&TimeReportLabels::justify, "justify"),
                   kfield::text(&TimeReportLabels::justified, "justified")};
    // Depends on `labelsSource` having been filled above; read earlier, every word would be empty.
    page.labels = kfield::read<TimeReportLabels>(page.labelsSource, kLabelFields);

    using Totals = TimeReportPage::Totals;
    // `to_explain` is read twice, once for its presence and once for its text, so an empty text
    // that was sent still switches the figures while a missing one does not. Several keys are the
    // same as in the labels, but here they hold figures, not words.
    static constexpr auto kTotalFields =
        std::tuple{kfield::text(&Totals::ponto, "ponto"),
                   kfield::text(&Totals::task, "task"),
                   kfield::text(&Totals::gap, "gap"),
                   kfield::rule(&Totals::hasToExplain, "to_explain", &kjson::has),
                   kfield::text(&Totals::toExplain, "to_explain"),
                   kfield::text(&Totals::underReview, "under_review"),
                   kfield::text(&Totals::acceptedHours, "accepted_hours"),
                   kfield::integer(&Totals::pending, "pending").numberOnly(),
                   kfield::integer(&Totals::accepted, "accepted").numberOnly()};
    // Fills the page's own totals in place. An answer without that block reads as an empty map,
    // which gives empty texts and zero counts, so no test is needed here.
    kfield::fill(kjson::object(answer, "totals"), kTotalFields, page.totals);

    page.days.append(kfield::listOf<TimeReportDay>(kjson::at(answer, "days")));
    // Copied entry by entry instead of taking the array whole, which drops entries that are not
    // maps; whoever receives the list meets maps only.
    for (const kjson::Object &category : kjson::objects(answer, "categories"))
        page.categoriesSource.push_back(category);
    return page;
}
