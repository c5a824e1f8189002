#include "screens/field_pages/model/zangyo_page.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace {

ZangyoDetail detailOf(const kjson::Object &p)
{
    ZangyoDetail detail;
    for (const kjson::Object &d : kjson::shapeList(p, "daily"))
        detail.daily.append({kjson::str(d, "date"), kjson::str(d, "overtime"),
                             kjson::str(d, "early"), kjson::str(d, "holiday"),
                             kjson::str(d, "total")});
    for (const kjson::Object &r : kjson::shapeList(p, "request_items"))
        detail.requests.append(
            {kjson::str(r, "date"), kjson::str(r, "duration"), kjson::str(r, "status")});
    for (const kjson::Object &a : kjson::shapeList(p, "absence_items"))
        detail.absences.append(
            {kjson::str(a, "date"), kjson::str(a, "period_label"), kjson::str(a, "reason")});
    return detail;
}

ZangyoPerson personOf(const kjson::Object &p)
{
    ZangyoPerson person;
    person.name = kjson::str(p, "name");
    person.photo = kjson::str(p, "photo");
    person.initials = kjson::str(p, "initials");
    person.department = kjson::str(p, "department");
    person.type = kjson::str(p, "type");
    person.status = kjson::str(p, "status");
    person.total = kjson::str(p, "total");
    person.remaining = kjson::str(p, "remaining");
    person.over = kjson::str(p, "over");
    person.overtime = kjson::str(p, "overtime");
    person.early = kjson::str(p, "early");
    person.holiday = kjson::str(p, "holiday");
    person.absenceDays = kjson::str(p, "absence_days");
    person.absenceCount = kjson::integerOrHex(kjson::at(p, "absence_count"));
    person.pctText = zgPct(kjson::at(p, "pct"));
    person.fill = zgFill(kjson::at(p, "bar_pct"));
    try {
        person.detail = detailOf(p);
    } catch (const KShapeError &) {
        // A list that is no list: the sheet has nothing sound to show.
    }
    return person;
}

} // namespace

QString zgPct(const kjson::Value *pct)
{
    const double value = kjson::finiteNum(pct).value_or(0);
    return QString::number(qint64(std::llround(std::clamp(value, -1e15, 1e15)))) + QLatin1Char('%');
}

double zgFill(const kjson::Value *barPct)
{
    return std::clamp(kjson::finiteNum(barPct).value_or(0) / 100.0, 0.0, 1.0);
}

bool ZangyoPerson::passes(const QString &filter) const
{
    if (filter.isEmpty())
        return true;
    return filter == u"absence" ? absenceCount > 0 : status == filter;
}

ZangyoPage ZangyoPage::fromJson(const kjson::Object &answer)
{
    ZangyoPage page;
    for (const kjson::Object &p : kjson::shapeList(answer, "people"))
        page.people.append(personOf(p));
    page.title = kjson::str(answer, "title");
    page.month = kjson::str(answer, "month");
    page.limit = kjson::str(answer, "limit");
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object stats = kjson::object(answer, "stats");
    for (const char *key : {"people", "over", "near", "absence"})
        page.stats.insert(QString::fromLatin1(key), kjson::integerOrHex(kjson::at(stats, key)));
    return page;
}

} // namespace area::field_pages
