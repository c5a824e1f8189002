/*
 * Reads dashboard blocks and their entries from the server's maps into flat structs that hold the
 * members of all block kinds side by side. Blocks nest: `DprBlock::fromJson` reads `children` and
 * `extra` through `listOf`, which calls `fromJson` again for each map. The helpers in `dpr_block`
 * turn single values into fractions, counts and rows for the field tables. Only `rows` is read
 * differently by block type, so it has to wait until the type is known.
 */
#include "screens/monthly_report/model/dpr_block.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>

namespace area::monthly_report {

namespace dpr_block {

// A percentage as a fraction in 0…1; none when missing or null.
std::optional<double> share(const kjson::Value *value)
{
    // Checked before the conversion, which would turn a null into 0 and make "no share" look like
    // a share of nothing.
    if (!value || value->is_null())
        return std::nullopt;
    // 37.5 gives 0.375, 140 gives 1.0 and -5 gives 0.0, so a caller can multiply a width by the
    // result without its own bounds check. Text that is no number reads as 0 and gives 0.0, not
    // none.
    return std::clamp(kjson::real(value) / 100.0, 0.0, 1.0);
}

// `limit` as a count of entries: a JSON number from 0 to 1e9, cut to its whole part.
std::optional<int> count(const kjson::Value *value)
{
    const std::optional<double> number = kjson::number(value);
    // The range is tested on the double, before the cast: 1e9 fits an int, while casting a double
    // beyond the int range is undefined. -0.5 is refused here and not cut to 0.
    if (!number || *number < 0 || *number > 1e9)
        return std::nullopt;
    // The cast drops the fraction, so 7.9 gives 7.
    return static_cast<int>(*number);
}

// The reading for rows outside a table: entries that are no maps are dropped, where `tableRows`
// keeps them.
QList<DprItem> items(const kjson::Value *list)
{
    QList<DprItem> out;
    out.append(kfield::listOf<DprItem>(list));
    return out;
}

// A table's rows: a map is a row, anything else the cells of one.
QList<DprItem> tableRows(const kjson::Value *list)
{
    // Each entry of the list gives exactly one row, so row numbers match the server's list even
    // when maps and plain lists are mixed.
    QList<DprItem> out;
    if (const kjson::Array *entries = kjson::arr(list)) {
        for (const kjson::Value &entry : *entries) {
            if (const kjson::Object *map = kjson::obj(&entry)) {
                out.append(DprItem::fromJson(*map));
            } else {
                // Such a row has nothing but cells; its flags, states, link and purchase stay at
                // their defaults.
                DprItem plain;
                plain.cells = kjson::textList(&entry);
                out.append(plain);
            }
        }
    }
    return out;
}

} // namespace dpr_block

DprItem DprItem::fromJson(const kjson::Object &entry)
{
    // Some names are read twice. `value` gives the text and the number `amount`; `link` and
    // `purchase` give the record and a flag for being there. The flag does not check the kind: a
    // `link` that is a plain text sets `linked` but leaves the link empty.
    static constexpr auto kFields =
        std::tuple{kfield::text(&DprItem::key, "key"),
                   kfield::text(&DprItem::label, "label"),
                   kfield::text(&DprItem::text, "text"),
                   kfield::text(&DprItem::sub, "sub"),
                   kfield::text(&DprItem::tone, "tone"),
                   kfield::text(&DprItem::icon, "icon"),
                   kfield::text(&DprItem::group, "group"),
                   kfield::text(&DprItem::title, "title"),
                   kfield::text(&DprItem::value, "value"),
                   kfield::real(&DprItem::amount, "value"),
                   kfield::text(&DprItem::id, "id"),
                   kfield::text(&DprItem::name, "name"),
                   kfield::text(&DprItem::photo, "photo"),
                   kfield::text(&DprItem::badge, "badge"),
                   kfield::text(&DprItem::delta, "delta"),
                   kfield::text(&DprItem::prev, "prev"),
                   kfield::text(&DprItem::cur, "cur"),
                   kfield::text(&DprItem::color, "color"),
                   kfield::isTrue(&DprItem::detail, "detail"),
                   kfield::isTrue(&DprItem::na, "na"),
                   kfield::isTrue(&DprItem::estimate, "estimate"),
                   kfield::isTrue(&DprItem::alert, "alert"),
                   kfield::textList(&DprItem::extra, "extra"),
                   kfield::textList(&DprItem::cells, "cells"),
                   kfield::rule(&DprItem::pct, "pct", dpr_block::share),
                   kfield::rule(&DprItem::prevPct, "prev_pct", dpr_block::share),
                   kfield::rule(&DprItem::curPct, "cur_pct", dpr_block::share),
                   kfield::texts(&DprItem::states, "states"),
                   kfield::rule(&DprItem::linked, "link", kjson::has),
                   kfield::record(&DprItem::link, "link"),
                   kfield::rule(&DprItem::hasPurchase, "purchase", kjson::has),
                   kfield::record(&DprItem::purchase, "purchase"),
                   kfield::records(&DprItem::metrics, "metrics")};
    DprItem out = kfield::read<DprItem>(entry, kFields);
    // Tests for the member alone, since `kjson::has`, used for the flags above, would not count a
    // null photo.
    out.hasPhoto = kjson::at(entry, "photo") != nullptr;
    return out;
}

// The rows were already read by the table rule, so they can be taken over as they are. Members
// other than the type, head and rows stay at their defaults, the chart's title among them.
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
    // The rule for `limit` needs its `dpr_block::` prefix: inside this class a bare `count` names
    // the text member. `listOf` makes the reading recursive, and it ends at a block whose
    // `children` and `extra` hold no maps.
    static constexpr auto kFields =
        std::tuple{kfield::text(&DprBlock::type, "type"),
                   kfield::text(&DprBlock::key, "key"),
                   kfield::text(&DprBlock::tone, "tone"),
                   kfield::text(&DprBlock::icon, "icon"),
                   kfield::text(&DprBlock::title, "title"),
                   kfield::text(&DprBlock::text, "text"),
                   kfield::text(&DprBlock::label, "label"),
                   kfield::text(&DprBlock::name, "name"),
                   kfield::text(&DprBlock::meta, "meta"),
                   kfield::text(&DprBlock::note, "note"),
                   kfield::text(&DprBlock::style, "style"),
                   kfield::text(&DprBlock::count, "count"),
                   kfield::text(&DprBlock::people, "people"),
                   kfield::text(&DprBlock::empty, "empty"),
                   kfield::text(&DprBlock::linkLabel, "link_label"),
                   kfield::text(&DprBlock::moreLabel, "more_label"),
                   kfield::text(&DprBlock::unit, "unit"),
                   kfield::text(&DprBlock::total, "total"),
                   kfield::text(&DprBlock::prevLabel, "prev_label"),
                   kfield::text(&DprBlock::prevRange, "prev_range"),
                   kfield::text(&DprBlock::curLabel, "cur_label"),
                   kfield::text(&DprBlock::curRange, "cur_range"),
                   kfield::isTrue(&DprBlock::compact, "compact"),
                   kfield::isTrue(&DprBlock::wide, "wide"),
                   kfield::textList(&DprBlock::sections, "sections"),
                   kfield::textList(&DprBlock::head, "head"),
                   kfield::textList(&DprBlock::x, "x"),
                   kfield::real(&DprBlock::min, "min"),
                   kfield::real(&DprBlock::max, "max"),
                   kfield::textList(&DprBlock::summaryHead, "summary_head"),
                   kfield::text(&DprBlock::tableLabel, "table_label"),
                   kfield::textList(&DprBlock::tableHead, "table_head"),
                   kfield::rule(&DprBlock::pct, "pct", dpr_block::share),
                   kfield::rule(&DprBlock::limit, "limit", dpr_block::count),
                   kfield::records(&DprBlock::items, "items"),
                   kfield::rule(&DprBlock::children, "children", listOf),
                   kfield::records(&DprBlock::summary, "summary"),
                   kfield::records(&DprBlock::slices, "slices"),
                   kfield::rule(&DprBlock::extra, "extra", listOf),
                   kfield::rule(&DprBlock::table, "table", dpr_block::tableRows)};
    DprBlock out = kfield::read<DprBlock>(block, kFields);
    // Relies on `out.type` from the read above. For the rows [["A", "1"], {"label": "B"}] a table
    // gets two rows, any other type only the second.
    out.rows = out.type == u"table" ? dpr_block::tableRows(kjson::at(block, "rows"))
                                    : dpr_block::items(kjson::at(block, "rows"));
    for (const kjson::Object &tick : kjson::objects(kjson::at(block, "ticks")))
        out.ticks.append({kjson::real(kjson::at(tick, "v")), kjson::str(tick, "label")});
    for (const kjson::Object &entry : kjson::objects(kjson::at(block, "series"))) {
        DprSeries line;
        line.color = kjson::str(entry, "color");
        // A line without a list of values is still appended, with its colour and no points, so the
        // lines keep their order and number.
        if (const kjson::Array *values = kjson::arr(kjson::at(entry, "values"))) {
            for (const kjson::Value &value : *values) {
                // A gap takes up a place: [3, null, 5] is kept as 3, none, 5, so the 5 stays at
                // index 2. Leaving the entry out would move later points one step to the left.
                if (value.is_number())
                    line.values.append(value.to_number<double>());
                else
                    line.values.append(std::nullopt);
            }
        }
        out.series.append(line);
    }
    return out;
}

// Keeps the server's order. The type is not checked, so a map of an unknown kind still becomes a
// block.
QList<DprBlock> DprBlock::listOf(const kjson::Value *list)
{
    QList<DprBlock> out;
    for (const kjson::Object &entry : kjson::objects(list))
        out.append(fromJson(entry));
    return out;
}

} // namespace area::monthly_report
