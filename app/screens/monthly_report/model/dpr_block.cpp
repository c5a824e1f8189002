#include "screens/monthly_report/model/dpr_block.h"

#include "core/json_read.h"

#include <algorithm>

namespace area::monthly_report {

namespace dpr_block {

// A percentage as a fraction in 0…1; none when missing or null.
std::optional<double> share(const kjson::Value *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    return std::clamp(kjson::real(value) / 100.0, 0.0, 1.0);
}

// `limit` as a count of entries: a JSON number from 0 to 1e9, cut to its whole part.
std::optional<int> count(const kjson::Value *value)
{
    const std::optional<double> number = kjson::number(value);
    if (!number || *number < 0 || *number > 1e9)
        return std::nullopt;
    return static_cast<int>(*number);
}

QList<DprItem> items(const kjson::Value *list)
{
    QList<DprItem> out;
    for (const kjson::Object &entry : kjson::objects(list))
        out.append(DprItem::fromJson(entry));
    return out;
}

// A table's rows: a map is a row, anything else the cells of one.
QList<DprItem> tableRows(const kjson::Value *list)
{
    QList<DprItem> out;
    if (const kjson::Array *entries = kjson::arr(list)) {
        for (const kjson::Value &entry : *entries) {
            if (const kjson::Object *map = kjson::obj(&entry)) {
                out.append(DprItem::fromJson(*map));
            } else {
                DprItem plain;
                plain.cells = kjson::textList(&entry);
                out.append(plain);
            }
        }
    }
    return out;
}

} // namespace dpr_block

DprLink DprLink::fromJson(const kjson::Object &link)
{
    DprLink out;
    out.route = kjson::str(link, "route");
    out.id = kjson::integer(link, "id");
    out.url = kjson::str(link, "url");
    out.args = kjson::object(kjson::at(link, "args"));
    return out;
}

DprItem DprItem::fromJson(const kjson::Object &entry)
{
    DprItem out;
    out.key = kjson::str(entry, "key");
    out.label = kjson::str(entry, "label");
    out.text = kjson::str(entry, "text");
    out.sub = kjson::str(entry, "sub");
    out.tone = kjson::str(entry, "tone");
    out.icon = kjson::str(entry, "icon");
    out.group = kjson::str(entry, "group");
    out.title = kjson::str(entry, "title");
    out.value = kjson::str(entry, "value");
    out.amount = kjson::real(kjson::at(entry, "value"));
    out.id = kjson::str(entry, "id");
    out.name = kjson::str(entry, "name");
    out.photo = kjson::str(entry, "photo");
    out.hasPhoto = kjson::at(entry, "photo") != nullptr;
    out.badge = kjson::str(entry, "badge");
    out.delta = kjson::str(entry, "delta");
    out.prev = kjson::str(entry, "prev");
    out.cur = kjson::str(entry, "cur");
    out.color = kjson::str(entry, "color");
    out.detail = kjson::isTrue(kjson::at(entry, "detail"));
    out.na = kjson::isTrue(kjson::at(entry, "na"));
    out.estimate = kjson::isTrue(kjson::at(entry, "estimate"));
    out.alert = kjson::isTrue(kjson::at(entry, "alert"));
    out.pct = dpr_block::share(kjson::at(entry, "pct"));
    out.prevPct = dpr_block::share(kjson::at(entry, "prev_pct"));
    out.curPct = dpr_block::share(kjson::at(entry, "cur_pct"));
    out.extra = kjson::textList(kjson::at(entry, "extra"));
    out.cells = kjson::textList(kjson::at(entry, "cells"));
    out.states = kjson::textMap(kjson::at(entry, "states"));
    const kjson::Value *link = kjson::at(entry, "link");
    out.linked = link && !link->is_null();
    out.link = kjson::object(link);
    const kjson::Value *purchase = kjson::at(entry, "purchase");
    out.hasPurchase = purchase && !purchase->is_null();
    out.purchase = kjson::object(purchase);
    out.metrics = dpr_block::items(kjson::at(entry, "metrics"));
    return out;
}

DprBlock DprBlock::sheet() const
{
    DprBlock out;
    out.type = QStringLiteral("table");
    out.head = tableHead;
    out.rows = table;
    return out;
}

DprBlock DprBlock::noteOf(const QString &text)
{
    DprBlock out;
    out.type = QStringLiteral("note");
    out.text = text;
    return out;
}

DprBlock DprBlock::fromJson(const kjson::Object &block)
{
    DprBlock out;
    out.type = kjson::str(block, "type");
    out.key = kjson::str(block, "key");
    out.tone = kjson::str(block, "tone");
    out.icon = kjson::str(block, "icon");
    out.title = kjson::str(block, "title");
    out.text = kjson::str(block, "text");
    out.label = kjson::str(block, "label");
    out.name = kjson::str(block, "name");
    out.meta = kjson::str(block, "meta");
    out.note = kjson::str(block, "note");
    out.style = kjson::str(block, "style");
    out.count = kjson::str(block, "count");
    out.people = kjson::str(block, "people");
    out.empty = kjson::str(block, "empty");
    out.linkLabel = kjson::str(block, "link_label");
    out.moreLabel = kjson::str(block, "more_label");
    out.unit = kjson::str(block, "unit");
    out.total = kjson::str(block, "total");
    out.prevLabel = kjson::str(block, "prev_label");
    out.prevRange = kjson::str(block, "prev_range");
    out.curLabel = kjson::str(block, "cur_label");
    out.curRange = kjson::str(block, "cur_range");
    out.compact = kjson::isTrue(kjson::at(block, "compact"));
    out.wide = kjson::isTrue(kjson::at(block, "wide"));
    out.pct = dpr_block::share(kjson::at(block, "pct"));
    out.limit = dpr_block::count(kjson::at(block, "limit"));
    out.items = dpr_block::items(kjson::at(block, "items"));
    out.rows = out.type == u"table" ? dpr_block::tableRows(kjson::at(block, "rows"))
                                    : dpr_block::items(kjson::at(block, "rows"));
    out.children = listOf(kjson::at(block, "children"));
    out.sections = kjson::textList(kjson::at(block, "sections"));
    out.head = kjson::textList(kjson::at(block, "head"));
    out.x = kjson::textList(kjson::at(block, "x"));
    out.min = kjson::real(kjson::at(block, "min"));
    out.max = kjson::real(kjson::at(block, "max"));
    for (const kjson::Object &tick : kjson::objects(kjson::at(block, "ticks")))
        out.ticks.append({kjson::real(kjson::at(tick, "v")), kjson::str(tick, "label")});
    for (const kjson::Object &entry : kjson::objects(kjson::at(block, "series"))) {
        DprSeries line;
        line.color = kjson::str(entry, "color");
        if (const kjson::Array *values = kjson::arr(kjson::at(entry, "values"))) {
            for (const kjson::Value &value : *values) {
                if (value.is_number())
                    line.values.append(value.to_number<double>());
                else
                    line.values.append(std::nullopt);
            }
        }
        out.series.append(line);
    }
    out.summaryHead = kjson::textList(kjson::at(block, "summary_head"));
    out.summary = dpr_block::items(kjson::at(block, "summary"));
    out.slices = dpr_block::items(kjson::at(block, "slices"));
    out.extra = listOf(kjson::at(block, "extra"));
    out.tableLabel = kjson::str(block, "table_label");
    out.tableHead = kjson::textList(kjson::at(block, "table_head"));
    out.table = dpr_block::tableRows(kjson::at(block, "table"));
    return out;
}

QList<DprBlock> DprBlock::listOf(const kjson::Value *list)
{
    QList<DprBlock> out;
    for (const kjson::Object &entry : kjson::objects(list))
        out.append(fromJson(entry));
    return out;
}

} // namespace area::monthly_report
