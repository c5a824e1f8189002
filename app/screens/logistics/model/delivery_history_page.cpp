#include "screens/logistics/model/delivery_history_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>

namespace area::logistics {

namespace {

QList<std::pair<QString, QString>> choices(const kjson::Object &options, std::string_view key)
{
    QList<std::pair<QString, QString>> out;
    for (const kjson::Object &o : kjson::objects(options, key))
        out.append({kjson::str(o, "value"), kjson::str(o, "label")});
    return out;
}

} // namespace

QString DeliveryHistoryPage::t(const QString &key) const
{
    const QString value = texts.value(key);
    return value.isEmpty() ? key : value;
}

DeliveryChartPoint DeliveryChartPoint::fromJson(const kjson::Object &point)
{
    return {kjson::str(kjson::at(point, "label")),
            kjson::number(kjson::at(point, "value")).value_or(0)};
}

DeliveryHistoryPage DeliveryHistoryPage::fromJson(const kjson::Object &answer)
{
    DeliveryHistoryPage page;
    const kjson::Object words = kjson::object(answer, "t");
    for (auto it = words.begin(); it != words.end(); ++it)
        page.texts.insert(kjson::qstr(it->key()), kjson::str(&it->value()));
    const kjson::Object period = kjson::object(answer, "period");
    const kjson::Object applied = kjson::object(answer, "filters");
    page.month = kjson::str(period, "month");
    page.year = kjson::str(period, "year");
    page.periodLabel = kjson::str(period, "label");
    if (const QString priority = kjson::str(applied, "priority"); !priority.isEmpty())
        page.priority = priority;
    if (const QString photo = kjson::str(applied, "photo"); !photo.isEmpty())
        page.photo = photo;
    const kjson::Object options = kjson::object(answer, "options");
    page.months = choices(options, "months");
    page.priorities = choices(options, "priority");
    page.photos = choices(options, "photo");
    if (const kjson::Array *list = kjson::arr(kjson::at(options, "years")))
        for (const kjson::Value &v : *list)
            page.years.append(kjson::str(&v));
    for (const kjson::Object &figure : kjson::objects(answer, "kpis"))
        page.kpis.append(
            {kjson::str(figure, "label"), kjson::str(figure, "value"), kjson::str(figure, "hint")});
    for (const kjson::Object &entry : kjson::objects(answer, "compare"))
        page.comparison.append({kjson::str(entry, "label"), kjson::str(entry, "value"),
                                kjson::str(entry, "previous"), kjson::str(entry, "previous_year")});
    const kjson::Object annual = kjson::object(answer, "annual");
    const auto chart = [](const kjson::Object &holder, std::string_view key) {
        QList<DeliveryChartPoint> points;
        for (const kjson::Object &point : kjson::objects(holder, key))
            points.append(DeliveryChartPoint::fromJson(point));
        return points;
    };
    page.annualCurrent = chart(annual, "current");
    page.annualPrevious = chart(annual, "previous");
    page.throughput = chart(answer, "throughput");
    page.throughputHasActivity = kjson::isTrue(kjson::at(answer, "throughput_has_activity"));
    const kjson::Object distributions = kjson::object(answer, "distributions");
    for (const char *member : {"priority", "provider", "weekday", "evidence"}) {
        QList<DeliveryHistoryBar> bars;
        for (const kjson::Object &item : kjson::objects(distributions, member)) {
            const kjson::Value *count = kjson::at(item, "count");
            const std::optional<double> scaled = kjson::finiteNum(count);
            bars.append({kjson::str(item, "label"), count ? kjson::str(count) : QStringLiteral("0"),
                         scaled ? qint64(std::trunc(*scaled)) : 0, kjson::str(item, "tone")});
        }
        page.distributions.insert(QString::fromLatin1(member), bars);
    }
    page.rows.append(kfield::listOf<DeliveryShipment>(kjson::at(answer, "rows")));
    page.webUrl = kjson::str(answer, "web_url");
    return page;
}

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
