/*
 * Reads the flow display's answer into one value, using the same record type for every list
 * whatever panel it belongs to. Heading, legend and lanes come from the top level, while the
 * period, the titles and the remaining lists come from the nested data block. Absent blocks are
 * replaced by a shared empty object, so the reading code needs no separate branch for them.
 */
#include "screens/tv_hosts/model/flow_tv_page.h"
#include "core/json_fields.h"

namespace flow_tv_page {

QList<FlowTvRecord> recordsOf(const kjson::Value *list)
{
    QList<FlowTvRecord> out;
    out.append(kfield::listOf<FlowTvRecord>(list));
    return out;
}

} // namespace flow_tv_page

FlowTvRecord FlowTvRecord::fromJson(const kjson::Object &record)
{
    // The member value is read twice, as text for display and as a number for amount: "12" gives
    // the text "12" and the amount 12.
    static constexpr auto kFields = std::tuple{kfield::text(&FlowTvRecord::code, "code"),
                                               kfield::text(&FlowTvRecord::title, "title"),
                                               kfield::text(&FlowTvRecord::meta, "meta"),
                                               kfield::text(&FlowTvRecord::status, "status"),
                                               kfield::text(&FlowTvRecord::value, "value"),
                                               kfield::text(&FlowTvRecord::unit, "unit"),
                                               kfield::text(&FlowTvRecord::tone, "tone"),
                                               kfield::text(&FlowTvRecord::icon, "icon"),
                                               kfield::text(&FlowTvRecord::label, "label"),
                                               kfield::text(&FlowTvRecord::note, "note"),
                                               kfield::text(&FlowTvRecord::display, "display"),
                                               kfield::real(&FlowTvRecord::progress, "progress"),
                                               kfield::real(&FlowTvRecord::amount, "value")};
    return kfield::read<FlowTvRecord>(record, kFields);
}

FlowTvPage FlowTvPage::fromJson(const kjson::Object &answer)
{
    using flow_tv_page::recordsOf;
    static constexpr auto kFields =
        std::tuple{kfield::text(&FlowTvPage::date, "date"), kfield::text(&FlowTvPage::md, "md"),
                   kfield::text(&FlowTvPage::updated, "updated"),
                   kfield::real(&FlowTvPage::coverage, "coverage")};
    // This creates the whole page, so it has to come first; the nested parts are filled in
    // afterwards.
    FlowTvPage page = kfield::read<FlowTvPage>(answer, kFields);
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    // The answer's objects are read where they are, not copied.
    static const kjson::Object kNone;
    // The explicit reference return type matters: without it the lambda would return a copy of the
    // object. The fallback is static, so a reference to it stays valid too.
    const auto member = [&answer](std::string_view key) -> const kjson::Object & {
        const kjson::Object *found = kjson::obj(kjson::at(answer, key));
        return found ? *found : kNone;
    };
    const kjson::Object &meta = member("meta");
    // The order must follow the members of FlowTvMeta. All four are texts, so a swapped pair would
    // still compile.
    page.meta = {kjson::str(meta, "icon"), kjson::str(meta, "code"), kjson::str(meta, "title"),
                 kjson::str(meta, "subtitle")};
    page.legend = recordsOf(kjson::at(answer, "legend"));
    // The lane names are taken as they come, so a lane with a new key is kept as well.
    for (const auto &entry : member("lanes"))
        page.lanes.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                          recordsOf(&entry.value()));
    const kjson::Object &data = member("data");
    page.period = kjson::str(data, "period");
    page.sideTitle = kjson::str(data, "side_title");
    page.tableTitle = kjson::str(data, "table_title");
    page.kpis = recordsOf(kjson::at(data, "kpis"));
    page.pipeline = recordsOf(kjson::at(data, "pipeline"));
    page.tableRows = recordsOf(kjson::at(data, "table_rows"));
    page.sideRows = recordsOf(kjson::at(data, "side_rows"));
    return page;
}
