#include "kits/tv_monitor/model/daskel_page.h"

#include "core/json_read.h"

namespace zvr_fenlo {

namespace daskel_page_read {

/// The points of a trend list under `valueKey` (and `trackKey` when given).
QList<ChartPoint> points(const QList<kjson::Object> &rows, const char *valueKey,
                         const char *trackKey = nullptr)
{
    QList<ChartPoint> out;
    for (const kjson::Object &row : rows) {
        ChartPoint point;
        point.label = kjson::textOrJson(row, "label");
        point.value = kjson::integer(row, valueKey);
        point.track = trackKey ? kjson::integer(row, trackKey) : 0;
        point.current = kjson::isTrue(row, "current");
        point.today = kjson::isTrue(row, "today");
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
        page.figures.insert(kjson::qstr(member.key()),
                            {kjson::textOrJson(figure, "v"), kjson::textOrJson(figure, "sub")});
    }
    page.tenant = kjson::textOrJson(dk, "tenant");
    const QList<kjson::Object> months = kjson::objects(dk, "months");
    page.monthStops = r::points(months, "stops_done");
    page.monthOps = r::points(months, "ops");
    page.dayStops = r::points(kjson::objects(dk, "days"), "done", "planned");
    for (const kjson::Object &record : kjson::objects(dk, "ops")) {
        DaskelOp op;
        op.title = kjson::textOrJson(record, "title");
        op.period = kjson::textOrJson(record, "period");
        op.cargo = kjson::textOrJson(record, "cargo");
        op.lastEvent = kjson::textOrJson(record, "last_event");
        op.lastPos = kjson::textOrJson(record, "last_pos");
        op.state = kjson::textOrJson(record, "state");
        op.stateLabel = kjson::textOrJson(record, "state_label");
        op.stops = kjson::integer(record, "stops");
        op.stopsDone = kjson::integer(record, "stops_done");
        op.stopsSkipped = kjson::integer(record, "stops_skipped");
        op.drivers = kjson::integer(record, "drivers");
        op.live = kjson::integer(record, "live");
        op.receiptsPending = kjson::integer(record, "receipts_pending");
        page.ops << op;
    }
    for (const kjson::Object &record : kjson::objects(dk, "drivers")) {
        DaskelDriver driver;
        driver.name = kjson::textOrJson(record, "name");
        driver.initial = kjson::textOrJson(record, "initial");
        driver.sub = kjson::textOrJson(record, "sub");
        driver.team = kjson::textOrJson(record, "team");
        driver.live = kjson::isTrue(record, "live");
        driver.never = kjson::isTrue(record, "never");
        driver.opsUpcoming = kjson::integer(record, "ops_upcoming");
        page.drivers << driver;
    }
    return page;
}

} // namespace zvr_fenlo
