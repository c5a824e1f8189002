/*
 * Turns the operation map's JSON answer into points the map can draw, dropping whatever does not
 * fit instead of failing. The gate, accepts, compares the answer with the operation that was asked
 * for; fromJson does not call it and knows no asked id, so a caller has to run it first. Reading
 * then takes the operation's own id from the answer and keeps the entries that name that id as
 * their owner.
 */
#include "screens/logistics/model/daskel_map_page.h"

#include "core/json_read.h"

#include <cmath>
#include <limits>

namespace area::logistics {

namespace {

/// A JSON integer (never a double or a text), as the map's ids are.
std::optional<qint64> daskelInteger(const kjson::Value *value)
{
    if (!value)
        return std::nullopt;
    if (value->is_int64())
        return value->as_int64();
    // The bound is tested before the cast: 9223372036854775808 is one above the qint64 maximum and
    // would come out negative.
    if (value->is_uint64() && value->as_uint64() <= quint64(std::numeric_limits<qint64>::max()))
        return qint64(value->as_uint64());
    return std::nullopt;
}

/// The operation's id of an answer: protocol, `fixture_only` and an integer id of at least 1.
std::optional<qint64> operationOf(const kjson::Object &answer)
{
    // These tests repeat those of accepts, so the point lists stay empty when an answer is read
    // without having passed the gate.
    const kjson::Value *protocol = kjson::at(answer, "protocol");
    if (!protocol || !protocol->is_string() || kjson::str(protocol) != u"map-preview-v1" ||
        !kjson::isTrue(answer, "fixture_only"))
        return std::nullopt;
    const kjson::Object *operation = kjson::obj(kjson::at(answer, "operation"));
    if (!operation)
        return std::nullopt;
    const std::optional<qint64> id = daskelInteger(kjson::at(*operation, "id"));
    if (!id || *id < 1)
        return std::nullopt;
    return id;
}

// Keeps the list's order and does not merge duplicates: two entries with the same id give two
// points with the same key.
QList<DaskelMapPoint> readList(const kjson::Object &answer, std::string_view list, qint64 operation)
{
    QList<DaskelMapPoint> out;
    const kjson::Array *entries = kjson::arr(kjson::at(answer, list));
    if (!entries)
        return out;
    const bool driver = list == "drivers";
    for (const kjson::Value &value : *entries) {
        const kjson::Object *entry = kjson::obj(&value);
        if (!entry)
            continue;
        const std::optional<qint64> id = daskelInteger(kjson::at(*entry, "id"));
        const std::optional<qint64> owner = daskelInteger(kjson::at(*entry, "operation_id"));
        const std::optional<double> lat = kjson::number(*entry, "lat");
        const std::optional<double> lng = kjson::number(*entry, "lng");
        const kjson::Value *label = kjson::at(*entry, "label");
        // An empty owner compares unequal to the operation, so an entry without a readable
        // `operation_id` is left out here too.
        if (!id || owner != operation || !lat || !lng || !label || !label->is_string())
            continue;
        // The limits themselves pass, and one zero is fine: 0/9.5 is kept, 0/0 and 90.1/9.5 are
        // dropped.
        if (std::abs(*lat) > 90 || std::abs(*lng) > 180 || (*lat == 0 && *lng == 0))
            continue;
        DaskelMapPoint point;
        // The list's name keeps ids of the two lists apart: driver 12 is "drivers:12", stop 12 is
        // "stops:12".
        point.key = QString::fromLatin1(list.data(), qsizetype(list.size())) + QLatin1Char(':') +
                    QString::number(*id);
        point.label = kjson::str(label);
        point.position = {*lat, *lng};
        point.driver = driver;
        point.live = driver && kjson::isTrue(*entry, "live");
        out.append(point);
    }
    return out;
}

} // namespace

QList<DaskelMapPoint> DaskelMapPage::points(bool withDrivers, bool withStops) const
{
    QList<DaskelMapPoint> out;
    if (withDrivers)
        out += drivers;
    if (withStops)
        out += stops;
    return out;
}

bool DaskelMapPage::accepts(const kjson::Object &answer, qint64 operationId)
{
    const kjson::Value *protocol = kjson::at(answer, "protocol");
    if (!protocol || !protocol->is_string() || kjson::str(protocol) != u"map-preview-v1")
        return false;
    if (!kjson::isTrue(answer, "fixture_only"))
        return false;
    const kjson::Object *operation = kjson::obj(kjson::at(answer, "operation"));
    if (!operation)
        return false;
    const kjson::Value *id = kjson::at(*operation, "id");
    if (!id || !id->is_number())
        return false;
    // An id sent as 12.0 matches operation 12 here, yet daskelInteger refuses doubles, so such an
    // answer is accepted and shows no points.
    if (id->is_double())
        return id->as_double() == double(operationId);
    // The clamp to 0 stops a negative id from wrapping into a huge unsigned one, as -1 would
    // become 18446744073709551615.
    return id->is_int64() ? id->as_int64() == operationId
                          : id->as_uint64() == quint64(std::max<qint64>(operationId, 0));
}

DaskelMapPage DaskelMapPage::fromJson(const kjson::Object &answer)
{
    DaskelMapPage page;
    if (const std::optional<qint64> operation = operationOf(answer)) {
        page.drivers = readList(answer, "drivers", *operation);
        page.stops = readList(answer, "stops", *operation);
    }
    // Read apart from the points, since the key is also wanted when operationOf gives nothing, as
    // for an id of 12.0 or 0.
    if (const kjson::Object *operation = kjson::obj(kjson::at(answer, "operation"))) {
        const kjson::Value *id = kjson::at(*operation, "id");
        page.operationKey = id ? *id : kjson::Value(nullptr);
    }
    page.hours = kjson::number(answer, "hours");
    return page;
}

} // namespace area::logistics
