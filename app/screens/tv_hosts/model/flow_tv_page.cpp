#include "screens/tv_hosts/model/flow_tv_page.h"

namespace flow_tv_page {

QList<FlowTvRecord> recordsOf(const kjson::Value *list)
{
    QList<FlowTvRecord> out;
    for (const kjson::Object &record : kjson::objects(list))
        out.append(FlowTvRecord::fromJson(record));
    return out;
}

} // namespace flow_tv_page

FlowTvRecord FlowTvRecord::fromJson(const kjson::Object &record)
{
    FlowTvRecord out;
    out.code = kjson::str(record, "code");
    out.title = kjson::str(record, "title");
    out.meta = kjson::str(record, "meta");
    out.status = kjson::str(record, "status");
    out.value = kjson::str(record, "value");
    out.unit = kjson::str(record, "unit");
    out.tone = kjson::str(record, "tone");
    out.icon = kjson::str(record, "icon");
    out.label = kjson::str(record, "label");
    out.note = kjson::str(record, "note");
    out.display = kjson::str(record, "display");
    out.progress = kjson::real(record, "progress");
    out.amount = kjson::real(record, "value");
    return out;
}

FlowTvPage FlowTvPage::fromJson(const kjson::Object &answer)
{
    using flow_tv_page::recordsOf;
    FlowTvPage page;
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    const kjson::Object meta = kjson::object(answer, "meta");
    page.meta = {kjson::str(meta, "icon"), kjson::str(meta, "code"), kjson::str(meta, "title"),
                 kjson::str(meta, "subtitle")};
    page.date = kjson::str(answer, "date");
    page.md = kjson::str(answer, "md");
    page.updated = kjson::str(answer, "updated");
    page.coverage = kjson::real(answer, "coverage");
    page.legend = recordsOf(kjson::at(answer, "legend"));
    for (const auto &entry : kjson::object(answer, "lanes"))
        page.lanes.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                          recordsOf(&entry.value()));
    const kjson::Object data = kjson::object(answer, "data");
    page.period = kjson::str(data, "period");
    page.sideTitle = kjson::str(data, "side_title");
    page.tableTitle = kjson::str(data, "table_title");
    page.kpis = recordsOf(kjson::at(data, "kpis"));
    page.pipeline = recordsOf(kjson::at(data, "pipeline"));
    page.tableRows = recordsOf(kjson::at(data, "table_rows"));
    page.sideRows = recordsOf(kjson::at(data, "side_rows"));
    return page;
}
