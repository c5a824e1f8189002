/*
 * Turns the payload's "daskel" map into a DaskelPage in one pass: flag and tenant, key figures,
 * three trend series, then operations and drivers in payload order. Fields with fixed keys go
 * through constexpr tables that pair a member with its JSON key, while the trend lists share one
 * helper that is told which keys hold the numbers. There is no error path, so a payload without
 * the map still yields a page, with `ok` false and empty lists.
 */
#include "kits/tv_monitor/model/daskel_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace zvr_fenlo {

namespace daskel_page_read {

/// The points of a trend list under `valueKey` (and `trackKey` when given).
QList<ChartPoint> points(const QList<kjson::Object> &rows, const char *valueKey,
                         const char *trackKey = nullptr)
{
    QList<ChartPoint> out;
    for (const kjson::Object &row : rows) {
        static constexpr auto kChartPointFields =
            std::tuple{kfield::anyText(&ChartPoint::label, "label"),
                       kfield::isTrue(&ChartPoint::current, "current"),
                       kfield::isTrue(&ChartPoint::today, "today")};
        ChartPoint point = kfield::read<ChartPoint>(row, kChartPointFields);
        // The keys of the numbers differ per list, so they cannot stand in the table above. A
        // "days" row with done 4 and planned 6 becomes value 4, track 6; the month lists pass no
        // track key and keep track 0.
        point.value = kjson::integer(row, valueKey);
        point.track = trackKey ? kjson::integer(row, trackKey) : 0;
        out << point;
    }
    return out;
}

} // namespace daskel_page_read

DaskelPage DaskelPage::fromJson(const kjson::Object &payload)
{
    namespace r = daskel_page_read;
    DaskelPage page;
    const kjson::Object dk = kjson::object(payload, "daskel");
    page.ok = kjson::isTrue(dk, "ok");
    for (const auto &member : kjson::object(dk, "kpi")) {
        const kjson::Object figure = kjson::object(&member.value());
        // Keys are stored as they come, with no check against a known set: "stops": {"v": 12,
        // "sub": "today"} is found under "stops" as "12" and "today".
        page.figures.insert(kjson::qstr(member.key()),
                            {kjson::textOrJson(figure, "v"), kjson::textOrJson(figure, "sub")});
    }
    page.tenant = kjson::textOrJson(dk, "tenant");
    // One list feeds two series: a month with stops_done 40 and ops 3 puts 40 in monthStops and 3
    // in monthOps, so both have the same length and labels.
    const QList<kjson::Object> months = kjson::objects(dk, "months");
    page.monthStops = r::points(months, "stops_done");
    page.monthOps = r::points(months, "ops");
    page.dayStops = r::points(kjson::objects(dk, "days"), "done", "planned");
    for (const kjson::Object &record : kjson::objects(dk, "ops")) {
        // Inside an operation "drivers" and "live" are counts; the board's own "drivers" is the
        // list read below, where "live" is a flag.
        static constexpr auto kDaskelOpFields =
            std::tuple{kfield::anyText(&DaskelOp::title, "title"),
                       kfield::anyText(&DaskelOp::period, "period"),
                       kfield::anyText(&DaskelOp::cargo, "cargo"),
                       kfield::anyText(&DaskelOp::lastEvent, "last_event"),
                       kfield::anyText(&DaskelOp::lastPos, "last_pos"),
                       kfield::anyText(&DaskelOp::state, "state"),
                       kfield::anyText(&DaskelOp::stateLabel, "state_label"),
                       kfield::integer(&DaskelOp::stops, "stops"),
                       kfield::integer(&DaskelOp::stopsDone, "stops_done"),
                       kfield::integer(&DaskelOp::stopsSkipped, "stops_skipped"),
                       kfield::integer(&DaskelOp::drivers, "drivers"),
                       kfield::integer(&DaskelOp::live, "live"),
                       kfield::integer(&DaskelOp::receiptsPending, "receipts_pending")};
        DaskelOp op = kfield::read<DaskelOp>(record, kDaskelOpFields);
        page.ops << op;
    }
    for (const kjson::Object &record : kjson::objects(dk, "drivers")) {
        static constexpr auto kDaskelDriverFields =
            std::tuple{kfield::anyText(&DaskelDriver::name, "name"),
                       kfield::anyText(&DaskelDriver::initial, "initial"),
                       kfield::anyText(&DaskelDriver::sub, "sub"),
                       kfield::anyText(&DaskelDriver::team, "team"),
                       kfield::isTrue(&DaskelDriver::live, "live"),
                       kfield::isTrue(&DaskelDriver::never, "never"),
                       kfield::integer(&DaskelDriver::opsUpcoming, "ops_upcoming")};
        DaskelDriver driver = kfield::read<DaskelDriver>(record, kDaskelDriverFields);
        page.drivers << driver;
    }
    return page;
}

} // namespace zvr_fenlo
