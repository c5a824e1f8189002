/*
 * Turns the server's answer for the overtime page into values ready to show. ZangyoPage::fromJson
 * reads the page's own texts, runs personOf on the entries of `people`, then takes labels and
 * stats. personOf adds the percentage and bar fill to a person's texts and has detailOf read the
 * lists of the sheet. A wrong shape in those lists is caught per person, while one in `people`
 * leaves fromJson as an exception.
 */
#include "screens/field_pages/model/zangyo_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "core/json_read.h"
#include "screens/field_pages/model/field_values.h"

#include <algorithm>
#include <cmath>

namespace area::field_pages {

namespace {

// Rows are filled by position, so the order of the keys must follow the members of the row types;
// swapping `overtime` and `early` would still compile, as both are texts.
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
    static constexpr auto kZangyoPersonFields =
        std::tuple{kfield::text(&ZangyoPerson::name, "name"),
                   kfield::text(&ZangyoPerson::photo, "photo"),
                   kfield::text(&ZangyoPerson::initials, "initials"),
                   kfield::text(&ZangyoPerson::department, "department"),
                   kfield::text(&ZangyoPerson::type, "type"),
                   kfield::text(&ZangyoPerson::status, "status"),
                   kfield::text(&ZangyoPerson::total, "total"),
                   kfield::text(&ZangyoPerson::remaining, "remaining"),
                   kfield::text(&ZangyoPerson::over, "over"),
                   kfield::text(&ZangyoPerson::overtime, "overtime"),
                   kfield::text(&ZangyoPerson::early, "early"),
                   kfield::text(&ZangyoPerson::holiday, "holiday"),
                   kfield::text(&ZangyoPerson::absenceDays, "absence_days"),
                   kfield::integer(&ZangyoPerson::absenceCount, "absence_count").hexText()};
    ZangyoPerson person = kfield::read<ZangyoPerson>(p, kZangyoPersonFields);
    person.pctText = zgPct(kjson::finiteNum(p, "pct").value_or(0));
    person.fill = zgFill(kjson::finiteNum(p, "bar_pct").value_or(0));
    // detailOf fills a value of its own, so if `absence_items` throws after `daily` was read,
    // nothing half filled reaches the person: `detail` stays empty and the other members are kept.
    try {
        person.detail = detailOf(p);
    } catch (const KShapeError &) {
        // A list that is no list: the sheet has nothing sound to show.
    }
    return person;
}

} // namespace

QString zgPct(double pct)
{
    // Clamped before rounding, since llround has no defined result beyond its integer range. 104.6
    // gives "105%" and 79.5 gives "80%", halves going away from zero.
    return QString::number(qint64(std::llround(std::clamp(pct, -1e15, 1e15)))) + QLatin1Char('%');
}

double zgFill(double barPct)
{
    // 85 gives 0.85, 130 a full bar of 1.0 and -5 an empty one.
    return std::clamp(barPct / 100.0, 0.0, 1.0);
}

bool ZangyoPerson::passes(const QString &filter) const
{
    if (filter.isEmpty())
        return true;
    return filter == u"absence" ? absenceCount > 0 : status == filter;
}

ZangyoPage ZangyoPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&ZangyoPage::title, "title"),
                                               kfield::text(&ZangyoPage::month, "month"),
                                               kfield::text(&ZangyoPage::limit, "limit")};
    ZangyoPage page = kfield::read<ZangyoPage>(answer, kFields);
    for (const kjson::Object &p : kjson::shapeList(answer, "people"))
        page.people.append(personOf(p));
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object stats = kjson::object(answer, "stats");
    for (const char *key : {"people", "over", "near", "absence"})
        page.stats.insert(QString::fromLatin1(key), kjson::integerOrHex(kjson::at(stats, key)));
    return page;
}

} // namespace area::field_pages
