#include "kits/tv_boards/model/flow_page.h"

#include "core/json_read.h"
#include "kits/tv_boards/model/board_texts.h"

namespace tvb_flow_page {

QList<tvb::FlowItem> itemsOf(const kjson::Value *list)
{
    QList<tvb::FlowItem> items;
    for (const kjson::Object &item : kjson::objects(list))
        items.append(tvb::FlowItem::fromJson(item));
    return items;
}

/// `meta.accent`: an optional "#" and exactly six digits ("#abc" and "1#23456" are no colours).
QColor accentOf(const QString &word)
{
    const QColor blue(0x25, 0x63, 0xEB);
    const QString text = word.trimmed();
    const QString digits = (text.startsWith(QLatin1Char('#')) ? text.mid(1) : text).trimmed();
    if (digits.contains(QLatin1Char('#')) || digits.size() != 6)
        return blue;
    bool ok = false;
    const uint rgb = digits.toUInt(&ok, 16);
    if (!ok)
        return blue;
    return QColor(int((rgb >> 16) & 0xFF), int((rgb >> 8) & 0xFF), int(rgb & 0xFF));
}

} // namespace tvb_flow_page

namespace tflp = tvb_flow_page;

tvb::FlowItem tvb::FlowItem::fromJson(const kjson::Object &item)
{
    FlowItem r;
    r.tone = kjson::textOrJson(item, "tone");
    r.icon = kjson::textOrJson(item, "icon");
    r.label = kjson::textOrJson(item, "label");
    r.value = kjson::textOrJson(item, "value");
    r.amount = kjson::real(item, "value");
    r.note = kjson::textOrJson(item, "note");
    r.title = kjson::textOrJson(item, "title");
    r.meta = kjson::textOrJson(item, "meta");
    r.code = kjson::textOrJson(item, "code");
    r.status = kjson::textOrJson(item, "status");
    r.unit = kjson::textOrJson(item, "unit");
    r.text = kjson::textOrJson(item, "text");
    r.progress = kjson::real(item, "progress");
    return r;
}

QStringList tvb::FlowPage::section(const char *name) const
{
    return sections.value(QLatin1String(name), QStringList{QString(), QString()});
}

tvb::FlowPage tvb::FlowPage::fromJson(const kjson::Object &map)
{
    FlowPage page;
    page.panel = kjson::textOrJson(map, "panel");
    page.period = kjson::textOrJson(map, "period");
    page.updated = kjson::textOrJson(map, "updated");
    const kjson::Object meta = kjson::object(map, "meta");
    page.code = kjson::textOrJson(meta, "code");
    page.icon = kjson::textOrJson(meta, "icon");
    page.title = kjson::textOrJson(meta, "title");
    page.subtitle = kjson::textOrJson(meta, "subtitle");
    page.accent = tflp::accentOf(kjson::textOrJson(meta, "accent"));
    page.copy = boardTexts(kjson::at(map, "copy"));
    for (const auto &entry : kjson::object(map, "sections")) {
        if (!entry.value().is_array())
            continue;
        QStringList texts;
        for (const kjson::Value &item : entry.value().as_array())
            texts.append(item.is_null() ? QStringLiteral("null") : kjson::textOrJson(&item));
        page.sections.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                             texts);
    }
    page.kpis = tflp::itemsOf(kjson::at(map, "kpis"));
    page.side = tflp::itemsOf(kjson::at(map, "side"));
    page.rows = tflp::itemsOf(kjson::at(map, "rows"));
    page.steps = tflp::itemsOf(kjson::at(map, "steps"));
    page.legend = tflp::itemsOf(kjson::at(map, "legend"));
    for (const auto &entry : kjson::object(map, "lanes"))
        page.lanes.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                          tflp::itemsOf(&entry.value()));
    page.coverage = kjson::real(map, "coverage");
    page.coverageText = kjson::textOrJson(map, "coverage_text");
    page.coverageLabel = kjson::textOrJson(map, "coverage_label");
    return page;
}
