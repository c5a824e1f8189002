/*
 * Maps the capacity board's JSON to a plain value in one pass, block by block. Constexpr tables
 * pair JSON keys with members for the flat texts and flags, while loops append one entry for each
 * map in a list. orderOf builds a queue order with its nested tags, overtime and people, and
 * personOf serves both those people and the crew. The rows per page and the paging period go
 * through the shared number rules, so both end within fixed bounds.
 */
#include "kits/tv_boards/model/capacity_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_numbers.h"

#include <algorithm>

namespace tvb_capacity_page {

// The braces fill CapacityPerson by position, photo first and then name. Both are QString, so a
// swapped order would still compile.
tvb::CapacityPerson personOf(const kjson::Object &person)
{
    return {kjson::textOrJson(person, "photo"), kjson::textOrJson(person, "name")};
}

// The table covers the members that sit directly in the order; tags, overtime and people are
// nested and are added to the same value afterwards.
tvb::CapacityOrder orderOf(const kjson::Object &order)
{
    static constexpr auto kCapacityOrderFields =
        std::tuple{kfield::anyText(&tvb::CapacityOrder::risk, "risk"),
                   kfield::anyText(&tvb::CapacityOrder::riskLabel, "risk_label"),
                   kfield::anyText(&tvb::CapacityOrder::ref, "ref"),
                   kfield::anyText(&tvb::CapacityOrder::title, "title"),
                   kfield::anyText(&tvb::CapacityOrder::due, "due"),
                   kfield::isTrue(&tvb::CapacityOrder::late, "late"),
                   kfield::anyText(&tvb::CapacityOrder::forecast, "forecast"),
                   kfield::anyText(&tvb::CapacityOrder::step, "step"),
                   kfield::anyText(&tvb::CapacityOrder::remaining, "remaining"),
                   kfield::real(&tvb::CapacityOrder::progress, "progress")};
    tvb::CapacityOrder o = kfield::read<tvb::CapacityOrder>(order, kCapacityOrderFields);
    for (const kjson::Object &tag : kjson::objects(order, "tags"))
        o.tags.append({kjson::textOrJson(tag, "icon"), kjson::textOrJson(tag, "text"),
                       kjson::isTrue(tag, "warn")});
    const kjson::Object zangyo = kjson::object(order, "zangyo");
    // Missing and empty maps look the same here and leave the overtime unset. A map holding only
    // "need": true still makes a note, with an empty text.
    if (!zangyo.empty())
        o.overtime =
            tvb::CapacityOvertime{kjson::textOrJson(zangyo, "text"), kjson::isTrue(zangyo, "need")};
    for (const kjson::Object &person : kjson::objects(order, "people"))
        o.people.append(personOf(person));
    return o;
}

} // namespace tvb_capacity_page

namespace tcp = tvb_capacity_page;

tvb::CapacityPage tvb::CapacityPage::fromJson(const kjson::Object &map)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&tvb::CapacityPage::logo, "logo"),
                   kfield::anyText(&tvb::CapacityPage::title, "title"),
                   kfield::anyText(&tvb::CapacityPage::subtitle, "subtitle"),
                   kfield::anyText(&tvb::CapacityPage::date, "date")};
    tvb::CapacityPage page = kfield::read<tvb::CapacityPage>(map, kFields);

    static constexpr auto kSignal =
        std::tuple{kfield::isTrue(&tvb::CapacityPage::signalOk, "ok"),
                   kfield::anyText(&tvb::CapacityPage::signalLabel, "label"),
                   kfield::anyText(&tvb::CapacityPage::signalValue, "value"),
                   kfield::anyText(&tvb::CapacityPage::signalText, "text")};
    // fill writes into the page already begun, where read would return a new one. The signal needs
    // its own table because short keys such as "label" and "text" mean something only inside their
    // block.
    kfield::fill(kjson::object(map, "signal"), kSignal, page);
    // Five QStrings filled by position: keep this order in step with the members of
    // CapacityMetric.
    for (const kjson::Object &metric : kjson::objects(map, "metrics"))
        page.metrics.append({kjson::textOrJson(metric, "label"), kjson::textOrJson(metric, "value"),
                             kjson::textOrJson(metric, "sub"), kjson::textOrJson(metric, "tone"),
                             kjson::textOrJson(metric, "value_tone")});

    const kjson::Object queue = kjson::object(map, "queue");
    static constexpr auto kQueue =
        std::tuple{kfield::anyText(&tvb::CapacityPage::queueTitle, "title"),
                   kfield::anyText(&tvb::CapacityPage::queueSub, "sub"),
                   kfield::anyText(&tvb::CapacityPage::queueEmpty, "empty")};
    kfield::fill(queue, kQueue, page);
    const qint64 size = tvb::production::whole(kjson::real(queue, "page_size"));
    // A page_size of 7.9 gives 7, 0.5 truncates to 0 and so gives 5, and 40 gives 10. The clamp
    // runs on qint64 before the narrowing, so the value always fits an int.
    page.pageSize = int(std::clamp<qint64>(size > 0 ? size : 5, 1, 10));
    static constexpr auto kLabels =
        std::tuple{kfield::anyText(&tvb::CapacityPage::dueLabel, "due"),
                   kfield::anyText(&tvb::CapacityPage::stageLabel, "stage"),
                   kfield::anyText(&tvb::CapacityPage::recommendLabel, "recommend")};
    // The labels sit inside the queue block, so they are looked up there and not in the whole map.
    kfield::fill(kjson::object(queue, "labels"), kLabels, page);
    for (const kjson::Object &order : kjson::objects(queue, "orders"))
        page.orders.append(tcp::orderOf(order));

    static constexpr auto kDecision =
        std::tuple{kfield::anyText(&tvb::CapacityPage::decisionTitle, "title"),
                   kfield::anyText(&tvb::CapacityPage::decisionSub, "sub"),
                   kfield::anyText(&tvb::CapacityPage::headline, "headline"),
                   kfield::anyText(&tvb::CapacityPage::decisionText, "text"),
                   kfield::anyText(&tvb::CapacityPage::overtimeLabel, "ot_label"),
                   kfield::anyText(&tvb::CapacityPage::overtimeValue, "ot_value")};
    kfield::fill(kjson::object(map, "decision"), kDecision, page);

    const kjson::Object scenarios = kjson::object(map, "scenarios");
    page.scenariosTitle = kjson::textOrJson(scenarios, "title");
    // Also filled by position; the "zangyo" and "zangyo_label" texts land in overtime and
    // overtimeLabel.
    for (const kjson::Object &item : kjson::objects(scenarios, "items"))
        page.scenarios.append({kjson::textOrJson(item, "key"), kjson::textOrJson(item, "label"),
                               kjson::textOrJson(item, "date"), kjson::textOrJson(item, "workers"),
                               kjson::textOrJson(item, "workers_label"),
                               kjson::textOrJson(item, "zangyo"),
                               kjson::textOrJson(item, "zangyo_label")});

    const kjson::Object crew = kjson::object(map, "crew");
    page.crewTitle = kjson::textOrJson(crew, "title");
    for (const kjson::Object &person : kjson::objects(crew, "people"))
        page.crew.append(tcp::personOf(person));
    for (const kjson::Object &chip : kjson::objects(crew, "coverage"))
        page.coverage.append({kjson::textOrJson(chip, "label"), kjson::textOrJson(chip, "value")});

    static constexpr auto kFooter =
        std::tuple{kfield::anyText(&tvb::CapacityPage::updated, "updated"),
                   kfield::anyText(&tvb::CapacityPage::method, "method")};
    kfield::fill(kjson::object(map, "footer"), kFooter, page);
    // A period of 0 or below takes 12000, but a small one above 0 is raised to the lower bound: 1
    // gives 4000, not 12000.
    page.pageMs = tvb::production::clampedPeriod(kjson::real(map, "page_ms"), 12000, 4000, 120000);
    return page;
}
