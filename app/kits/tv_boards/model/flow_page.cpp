/*
 * Turns the flow board's JSON map into a FlowPage value. FlowPage::fromJson reads the map's own
 * members through a field table, fills the same page from `meta`, then adds the colour, texts,
 * sections, lists and lanes. Lists pass through itemsOf as FlowItem entries, and the colour passes
 * through accentOf. Nothing is kept between calls, and input that does not fit ends in a default
 * instead of an error.
 */
#include "kits/tv_boards/model/flow_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_texts.h"
#include "kits/tv_boards/model/boards_model_style.h"

namespace tvb_flow_page {

QList<tvb::FlowItem> itemsOf(const kjson::Value *list)
{
    QList<tvb::FlowItem> items;
    items.append(kfield::listOf<tvb::FlowItem>(list));
    return items;
}

/// `meta.accent`: an optional "#" and exactly six digits ("#abc" and "1#23456" are no colours).
QColor accentOf(const QString &word)
{
    const QColor blue(boards_model_style::kAccentOfBlueRoyalBlue);
    const QString text = word.trimmed();
    // The second trim allows blanks after the sign, so "# 2563EB" reads like "#2563EB".
    const QString digits = (text.startsWith(QLatin1Char('#')) ? text.mid(1) : text).trimmed();
    // The length is checked before parsing because "abc" is a valid hexadecimal number and would
    // otherwise give the colour 0, 10, 188.
    if (digits.contains(QLatin1Char('#')) || digits.size() != 6)
        return blue;
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (!ok)
        return blue;
    // For example, 0x2563EB splits into red 0x25 (37), green 0x63 (99) and blue 0xEB (235).
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace tvb_flow_page

namespace tflp = tvb_flow_page;

tvb::FlowItem tvb::FlowItem::fromJson(const kjson::Object &item)
{
    // The member `value` feeds two fields: the text "42" gives value "42" and amount 42, while
    // "n/a" keeps its text and leaves amount at 0.
    static constexpr auto kFields = std::tuple{kfield::anyText(&tvb::FlowItem::tone, "tone"),
                                               kfield::anyText(&tvb::FlowItem::icon, "icon"),
                                               kfield::anyText(&tvb::FlowItem::label, "label"),
                                               kfield::anyText(&tvb::FlowItem::value, "value"),
                                               kfield::real(&tvb::FlowItem::amount, "value"),
                                               kfield::anyText(&tvb::FlowItem::note, "note"),
                                               kfield::anyText(&tvb::FlowItem::title, "title"),
                                               kfield::anyText(&tvb::FlowItem::meta, "meta"),
                                               kfield::anyText(&tvb::FlowItem::code, "code"),
                                               kfield::anyText(&tvb::FlowItem::status, "status"),
                                               kfield::anyText(&tvb::FlowItem::unit, "unit"),
                                               kfield::anyText(&tvb::FlowItem::text, "text"),
                                               kfield::real(&tvb::FlowItem::progress, "progress")};
    return kfield::read<tvb::FlowItem>(item, kFields);
}

QStringList tvb::FlowPage::section(const char *name) const
{
    // The pair stands in for an absent name only. A stored list comes back at its own length, so a
    // section with one item has no second text.
    return sections.value(QLatin1String(name), QStringList{QString(), QString()});
}

tvb::FlowPage tvb::FlowPage::fromJson(const kjson::Object &map)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&tvb::FlowPage::panel, "panel"),
                   kfield::anyText(&tvb::FlowPage::period, "period"),
                   kfield::anyText(&tvb::FlowPage::updated, "updated"),
                   kfield::real(&tvb::FlowPage::coverage, "coverage"),
                   kfield::anyText(&tvb::FlowPage::coverageText, "coverage_text"),
                   kfield::anyText(&tvb::FlowPage::coverageLabel, "coverage_label")};
    tvb::FlowPage page = kfield::read<tvb::FlowPage>(map, kFields);
    static constexpr auto kMeta = std::tuple{kfield::anyText(&tvb::FlowPage::code, "code"),
                                             kfield::anyText(&tvb::FlowPage::icon, "icon"),
                                             kfield::anyText(&tvb::FlowPage::title, "title"),
                                             kfield::anyText(&tvb::FlowPage::subtitle, "subtitle")};
    const kjson::Object meta = kjson::object(map, "meta");
    // Fills the page already read from the map. The two tables name different fields, so neither
    // overwrites the other.
    kfield::fill(meta, kMeta, page);
    page.accent = tflp::accentOf(kjson::textOrJson(meta, "accent"));
    page.copy = boardTexts(kjson::at(map, "copy"));
    for (const auto &entry : kjson::object(map, "sections")) {
        // A member that is no list gets no entry, which is what makes section() fall back to its
        // pair of empty texts.
        if (!entry.value().is_array())
            continue;
        QStringList texts;
        for (const kjson::Value &item : entry.value().as_array())
            texts.append(item.is_null() ? QStringLiteral("null") : kjson::textOrJson(&item));
        // The key is converted by its explicit length, so it needs no terminating zero.
        page.sections.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                             texts);
    }
    page.kpis = tflp::itemsOf(kjson::at(map, "kpis"));
    page.side = tflp::itemsOf(kjson::at(map, "side"));
    page.rows = tflp::itemsOf(kjson::at(map, "rows"));
    page.steps = tflp::itemsOf(kjson::at(map, "steps"));
    page.legend = tflp::itemsOf(kjson::at(map, "legend"));
    // Unlike `sections`, each member gets an entry here: a lane that is no list is stored under
    // its name with no items.
    for (const auto &entry : kjson::object(map, "lanes"))
        page.lanes.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                          tflp::itemsOf(&entry.value()));
    return page;
}
