/*
 * Reads the delivery history's JSON answer into one page of display values: period, filters,
 * figures, charts and shipment rows. Tables of fields, each pairing a member with its JSON key,
 * cover the plain parts, and loops build the lists whose entries need shaping. The tables fill the
 * same page object one nested object at a time, so keys that recur at several levels, such as
 * "priority", end up in different members.
 */
#include "screens/logistics/model/delivery_history_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>

namespace area::logistics {

namespace {

/// The value and label of each map of a list.
QList<std::pair<QString, QString>> choices(const kjson::Value *list)
{
    // Pairs keep the order of the list, and repeated values are not merged.
    QList<std::pair<QString, QString>> out;
    for (const kjson::Object &o : kjson::objects(list))
        out.append({kjson::str(o, "value"), kjson::str(o, "label")});
    return out;
}

} // namespace

QString DeliveryHistoryPage::t(const QString &key) const
{
    // A word that is missing and one sent empty look the same here: both give the key itself, so a
    // label never comes out blank unless the key is.
    const QString value = texts.value(key);
    return value.isEmpty() ? key : value;
}

DeliveryChartPoint DeliveryChartPoint::fromJson(const kjson::Object &point)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DeliveryChartPoint::label, "label"),
                   kfield::real(&DeliveryChartPoint::value, "value").numberOnly()};
    return kfield::read<DeliveryChartPoint>(point, kFields);
}

DeliveryHistoryPage DeliveryHistoryPage::fromJson(const kjson::Object &answer)
{
    // One table for each JSON object: this one is for the top level, the next three for "period",
    // "options" and "annual". A new key has to go into the table of the object that holds it, or
    // it is looked up at the wrong level.
    static constexpr auto kFields = std::tuple{
        kfield::records(&DeliveryHistoryPage::throughput, "throughput"),
        kfield::isTrue(&DeliveryHistoryPage::throughputHasActivity, "throughput_has_activity"),
        kfield::records(&DeliveryHistoryPage::rows, "rows"),
        kfield::text(&DeliveryHistoryPage::webUrl, "web_url")};
    static constexpr auto kPeriodFields =
        std::tuple{kfield::text(&DeliveryHistoryPage::month, "month"),
                   kfield::text(&DeliveryHistoryPage::year, "year"),
                   kfield::text(&DeliveryHistoryPage::periodLabel, "label")};
    // The three lists of value and label go through choices; the years are plain texts without a
    // label of their own.
    static constexpr auto kOptionFields =
        std::tuple{kfield::rule(&DeliveryHistoryPage::months, "months", choices),
                   kfield::rule(&DeliveryHistoryPage::priorities, "priority", choices),
                   kfield::rule(&DeliveryHistoryPage::photos, "photo", choices),
                   kfield::textList(&DeliveryHistoryPage::years, "years")};
    static constexpr auto kAnnualFields =
        std::tuple{kfield::records(&DeliveryHistoryPage::annualCurrent, "current"),
                   kfield::records(&DeliveryHistoryPage::annualPrevious, "previous")};
    // This has to come first, because it yields a whole new page; the steps below add to it, and
    // anything filled in earlier would be lost.
    DeliveryHistoryPage page = kfield::read<DeliveryHistoryPage>(answer, kFields);
    // Held in a local so that begin and end of the loop belong to the same object.
    const kjson::Object words = kjson::object(answer, "t");
    for (auto it = words.begin(); it != words.end(); ++it)
        page.texts.insert(kjson::qstr(it->key()), kjson::str(&it->value()));
    kfield::fill(kjson::object(answer, "period"), kPeriodFields, page);
    // "filters" carries the choice in force, "options" the choices on offer. Both have the keys
    // "priority" and "photo": here each is one text, there a list. An empty or missing text leaves
    // the page's initial value in place.
    const kjson::Object applied = kjson::object(answer, "filters");
    if (const QString priority = kjson::str(applied, "priority"); !priority.isEmpty())
        page.priority = priority;
    if (const QString photo = kjson::str(applied, "photo"); !photo.isEmpty())
        page.photo = photo;
    kfield::fill(kjson::object(answer, "options"), kOptionFields, page);
    for (const kjson::Object &figure : kjson::objects(answer, "kpis"))
        page.kpis.append(
            {kjson::str(figure, "label"), kjson::str(figure, "value"), kjson::str(figure, "hint")});
    // The braces fill the entry by position, and all four are texts, so a swapped pair would still
    // compile and show the wrong figure.
    for (const kjson::Object &entry : kjson::objects(answer, "compare"))
        page.comparison.append({kjson::str(entry, "label"), kjson::str(entry, "value"),
                                kjson::str(entry, "previous"), kjson::str(entry, "previous_year")});
    kfield::fill(kjson::object(answer, "annual"), kAnnualFields, page);
    const kjson::Object distributions = kjson::object(answer, "distributions");
    // Each of the four names gets an entry in the map, with an empty list when no bars were read,
    // and the key is the JSON name itself.
    for (const char *member : {"priority", "provider", "weekday", "evidence"}) {
        QList<DeliveryHistoryBar> bars;
        for (const kjson::Object &item : kjson::objects(distributions, member)) {
            const kjson::Value *count = kjson::at(item, "count");
            // The count is kept twice, as text to show and as a whole number. A count of 3.9 gives
            // the number 3 while its text is made from the value as sent; one that does not read
            // as a finite number gives 0, and a missing count gives "0" and 0.
            const std::optional<double> scaled = kjson::finiteNum(count);
            bars.append({kjson::str(item, "label"), count ? kjson::str(count) : QStringLiteral("0"),
                         scaled ? qint64(std::trunc(*scaled)) : 0, kjson::str(item, "tone")});
        }
        page.distributions.insert(QString::fromLatin1(member), bars);
    }
    return page;
}

// Distance, lead and delivery time are taken as texts, ready to show and not meant for arithmetic.
// The photo mark needs the value true, and the print link has its own trimming rule, unlike the
// other texts.
DeliveryShipment DeliveryShipment::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DeliveryShipment::shipmentId, "shipment_id"),
                   kfield::text(&DeliveryShipment::code, "code"),
                   kfield::text(&DeliveryShipment::recipient, "recipient"),
                   kfield::text(&DeliveryShipment::title, "title"),
                   kfield::text(&DeliveryShipment::priorityLabel, "priority_label"),
                   kfield::text(&DeliveryShipment::priorityTone, "priority_tone"),
                   kfield::text(&DeliveryShipment::client, "client"),
                   kfield::text(&DeliveryShipment::deliveredAt, "delivered_at"),
                   kfield::text(&DeliveryShipment::mode, "mode"),
                   kfield::text(&DeliveryShipment::provider, "provider"),
                   kfield::text(&DeliveryShipment::route, "route"),
                   kfield::text(&DeliveryShipment::distance, "distance"),
                   kfield::text(&DeliveryShipment::lead, "lead"),
                   kfield::isTrue(&DeliveryShipment::hasPhoto, "has_photo"),
                   kfield::trimmed(&DeliveryShipment::printUrl, "print_url")};
    return kfield::read<DeliveryShipment>(row, kFields);
}

} // namespace area::logistics
