/*
 * Turns the decoded JSON answer into a DailyReportPage value. Fixed fields and the people are read
 * through tables of members and keys, while the key figures and areas are walked entry by entry
 * because their keys come from the answer. Those keys pass through keyOf and become the lookup
 * keys of the page's maps.
 */
#include "screens/field_pages/model/daily_report_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

namespace {

// Passes the length in bytes along with the data, so the conversion doesn't depend on a
// terminating null. A key "é" is two bytes of UTF-8 and becomes one QChar.
QString keyOf(const kjson::Object::value_type &entry)
{
    return QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
}

} // namespace

DailyReportPage DailyReportPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&DailyReportPage::title, "title"),
                                               kfield::text(&DailyReportPage::date, "date"),
                                               kfield::text(&DailyReportPage::today, "today"),
                                               kfield::text(&DailyReportPage::prev, "prev"),
                                               kfield::text(&DailyReportPage::next, "next")};
    DailyReportPage page = kfield::read<DailyReportPage>(answer, kFields);
    for (const kjson::Object &p : kjson::shapeList(answer, "people")) {
        // Static, so the table is set up once and shared by all passes of the loop.
        static constexpr auto kDailyReportPersonFields =
            std::tuple{kfield::text(&DailyReportPerson::name, "name"),
                       kfield::text(&DailyReportPerson::photo, "photo"),
                       kfield::text(&DailyReportPerson::firstIn, "first_in"),
                       kfield::text(&DailyReportPerson::lastOut, "last_out"),
                       kfield::isTrue(&DailyReportPerson::stillOpen, "still_open"),
                       kfield::text(&DailyReportPerson::dept, "dept"),
                       kfield::text(&DailyReportPerson::company, "company"),
                       kfield::text(&DailyReportPerson::service, "service"),
                       kfield::integer(&DailyReportPerson::idlePct, "ocioso_pct").hexText(),
                       kfield::integer(&DailyReportPerson::overdueTotal, "overdue_total").hexText(),
                       kfield::integer(&DailyReportPerson::doneTotal, "done_total").hexText()};
        DailyReportPerson person = kfield::read<DailyReportPerson>(p, kDailyReportPersonFields);
        page.people.append(person);
    }
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    // An answer whose kpis is no map skips the block and leaves page.kpis as it was, unlike
    // people, which goes through shapeList.
    if (const kjson::Object *kpis = kjson::obj(kjson::at(answer, "kpis"))) {
        for (const auto &entry : *kpis)
            page.kpis.insert(keyOf(entry), kjson::integerOrHex(&entry.value()));
    }
    if (const kjson::Object *areas = kjson::obj(kjson::at(answer, "areas"))) {
        for (const auto &entry : *areas) {
            DailyReportArea area;
            if (const kjson::Object *values = kjson::obj(&entry.value())) {
                for (const auto &value : *values) {
                    // Each value is stored twice under the same key: as an integer here and as a
                    // floating figure below, where a fraction such as 12.5 survives. Where no
                    // finite number can be read, the amount is 0, so a key in counts is also in
                    // amounts.
                    area.counts.insert(keyOf(value), kjson::integerOrHex(&value.value()));
                    area.amounts.insert(keyOf(value), kjson::finiteNum(&value.value()).value_or(0));
                }
            }
            // Runs even when the entry's value is no map: the area is then listed with empty
            // counts and amounts, so its presence doesn't prove that it has figures.
            page.areas.insert(keyOf(entry), area);
        }
    }
    return page;
}

} // namespace area::field_pages
