// The company calendar's page: a month answer of 31 days x 50 items read into the kit's items,
// filtered and laid out by the calendar body at 1200 x 800 (goal 30 ms); and one keystroke in
// the filter sheet's people search over 3,000 people (goal: median under 16 ms). Run with
// `make bench`.
#include "screens/calendar/calendar_page.h"
#include "bench_support.h"
#include "kits/calendar/calendar.h"
#include "screens/calendar/calendar_filters.h"
#include "screens/calendar/filter_sheet.h"

#include <QApplication>

namespace {

// May has 31 days, so the offsets 0 to 30 used for the day entries stay inside the month.
const QDate kBenchFirst(2024, 5, 1);

// Builds the answer by fixed arithmetic on the day and item index, so each run measures the same
// 1,550 items. The cycles have different lengths, which mixes the cases: item 7 is a "task" that
// also carries the event type "meeting".
kjson::Object monthPage()
{
    static const char *const kTypes[] = {"event", "task", "demand", "ticket", "visit", "absence"};
    kjson::Array days;
    for (int d = 0; d < 31; ++d) {
        kjson::Array items;
        for (int i = 0; i < 50; ++i) {
            kjson::Object item;
            item["type"] = kTypes[i % 6];
            item["event_type"] = i % 7 == 0 ? "meeting" : "";
            // Unique across the page because i stays below 100: day 2, item 5 gives 205, and the
            // last item is 3049.
            item["id"] = d * 100 + i;
            item["title"] = kjson::jstr(QStringLiteral("Planning round %1").arg(i));
            // Odd items carry a time range with a non-ASCII day-half marker, even ones a plain
            // start time, so both forms of text go through the reading.
            item["time"] = i % 2 ? "午後 3:05 – 4:00" : "9:30";
            item["explicit_time"] = i % 3 != 0;
            item["closed"] = i % 11 == 0;
            item["accent"] = "#1E5DC8";
            item["icon"] = "fa-solid fa-calendar-day";
            item["type_label"] = "Meeting";
            item["subtitle"] = "Room A";
            item["scope"] = i % 2 ? "internal" : "visitor";
            item["visitor_count"] = "3";
            // Items 0, 13, 26 and 39 of each day get an end date two days on, 124 in all; on the
            // others the key is absent. For the last day the end is 2024-06-02, past the month.
            if (i % 13 == 0)
                item["span_end"] = kjson::jstr(kBenchFirst.addDays(d + 2).toString(Qt::ISODate));
            items.push_back(item);
        }
        kjson::Object day;
        day["date"] = kjson::jstr(kBenchFirst.addDays(d).toString(Qt::ISODate));
        day["items"] = items;
        days.push_back(day);
    }
    kjson::Object page;
    page["days"] = days;
    return page;
}

void BM_MonthPageToBody(benchmark::State &state)
{
    const kjson::Object page = monthPage();
    KCalFilters filters;
    // Emptied so that no default entry in this set affects how many items are laid out.
    filters.hidden.clear();
    VelmarCalendarInputs start;
    start.view = KCalView::Month;
    start.anchor = QDateTime(kBenchFirst, QTime(0, 0));
    start.labels = KCalLabels::of(QStringLiteral("en"));
    VelmarCalendarBody body(start);
    body.resize(1200, 800);
    body.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // A fresh copy for each pass, since the inputs are moved into the body below; `start`
        // itself keeps no items.
        VelmarCalendarInputs inputs = start;
        // The answer is read into the page where it arrives, then into the kit's items.
        const CalendarPage read = CalendarPage::fromJson(page);
        inputs.items = kcalpage::items(read, filters);
        inputs.marks = kcalpage::marks(read);
        body.setInputs(std::move(inputs));
        // This loop never returns to an event loop, so objects released with deleteLater would
        // pile up from pass to pass; sending their deletion here also counts its cost.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        benchmark::DoNotOptimize(body.current());
    }
}
BENCHMARK(BM_MonthPageToBody)->Unit(benchmark::kMillisecond);

void BM_PeopleSearchKeystroke(benchmark::State &state)
{
    kjson::Array options;
    for (int id = 1; id <= 3000; ++id) {
        kjson::Object option;
        option["id"] = id;
        option["name"] = kjson::jstr(QStringLiteral("Person number %1").arg(id));
        // Forty departments, 0 to 39, with 75 people in each.
        option["department"] = kjson::jstr(QStringLiteral("Department %1").arg(id % 40));
        option["alias"] = kjson::jstr(QStringLiteral("p%1").arg(id));
        options.push_back(option);
    }
    kjson::Object people;
    people["me"] = 7;
    people["options"] = options;
    KCalFilterSheet sheet(QStringLiteral("en"), KCalFilters{},
                          CalendarPeopleFilter::fromJson(people), {});
    sheet.resize(420, 800);
    sheet.togglePicking();
    sheet.show();
    QCoreApplication::processEvents();
    const QStringList queries = {QStringLiteral("d"), QStringLiteral("de"), QStringLiteral("dep"),
                                 QStringLiteral("department 1"), QStringLiteral("p29")};
    int next = 0;
    for (auto _ : state) {
        // The queries take turns, so the text differs from the previous pass each time; after
        // "p29" the cycle starts again at "d".
        sheet.setSearch(queries.at(next++ % queries.size()));
        // Inside the timed step, so that work the search posts to the event queue counts towards
        // the keystroke.
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(sheet.peopleModel()->rowCount());
    }
}
// The reported median is taken over the five repetitions' average times, not over single
// keystrokes.
BENCHMARK(BM_PeopleSearchKeystroke)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv, KBenchRoot::Services);
}
