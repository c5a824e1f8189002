#include "screens/field_pages/model/daily_report_page.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

namespace {

QString keyOf(const kjson::Object::value_type &entry)
{
    return QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
}

} // namespace

DailyReportPage DailyReportPage::fromJson(const kjson::Object &answer)
{
    DailyReportPage page;
    for (const kjson::Object &p : kjson::shapeList(answer, "people")) {
        DailyReportPerson person;
        person.name = kjson::str(p, "name");
        person.photo = kjson::str(p, "photo");
        person.firstIn = kjson::str(p, "first_in");
        person.lastOut = kjson::str(p, "last_out");
        person.stillOpen = kjson::isTrue(p, "still_open");
        person.dept = kjson::str(p, "dept");
        person.company = kjson::str(p, "company");
        person.service = kjson::str(p, "service");
        person.idlePct = kjson::integerOrHex(kjson::at(p, "ocioso_pct"));
        person.overdueTotal = kjson::integerOrHex(kjson::at(p, "overdue_total"));
        person.doneTotal = kjson::integerOrHex(kjson::at(p, "done_total"));
        page.people.append(person);
    }
    page.title = kjson::str(answer, "title");
    page.date = kjson::str(answer, "date");
    page.today = kjson::str(answer, "today");
    page.prev = kjson::str(answer, "prev");
    page.next = kjson::str(answer, "next");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    if (const kjson::Object *kpis = kjson::obj(kjson::at(answer, "kpis"))) {
        for (const auto &entry : *kpis)
            page.kpis.insert(keyOf(entry), kjson::integerOrHex(&entry.value()));
    }
    if (const kjson::Object *areas = kjson::obj(kjson::at(answer, "areas"))) {
        for (const auto &entry : *areas) {
            DailyReportArea area;
            if (const kjson::Object *values = kjson::obj(&entry.value())) {
                for (const auto &value : *values) {
                    area.counts.insert(keyOf(value), kjson::integerOrHex(&value.value()));
                    area.amounts.insert(keyOf(value), kjson::finiteNum(&value.value()).value_or(0));
                }
            }
            page.areas.insert(keyOf(entry), area);
        }
    }
    return page;
}

} // namespace area::field_pages
