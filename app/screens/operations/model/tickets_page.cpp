#include "screens/operations/model/tickets_page.h"

#include "core/json_read.h"
#include "screens/operations/model/operations_page.h"

namespace area::operations {

QString TicketsPage::label(std::string_view key) const
{
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

TicketsStart TicketsStart::fromJson(const kjson::Object &initial)
{
    const auto sent = [&initial](std::string_view key) -> std::optional<QString> {
        if (const kjson::Value *v = kjson::at(initial, key))
            return kjson::str(v);
        return std::nullopt;
    };
    TicketsStart out;
    out.fstate = sent("fstate");
    out.section = sent("section");
    out.caseId = sent("case");
    out.status = sent("status");
    out.search = kjson::str(initial, "q");
    out.showInternal = kjson::str(initial, "show_internal") == u"1";
    out.productScope = kjson::str(initial, "scope") == u"product";
    const kjson::Value *qaRows = kjson::at(initial, "qa_rows");
    out.qaRows = qaRows && qaRows->is_string() && kjson::str(qaRows) == u"1";
    return out;
}

TicketsItem TicketsItem::fromJson(const kjson::Object &item)
{
    TicketsItem out;
    const kjson::Value *id = kjson::at(item, "id");
    out.id = id && id->is_number() ? kjson::integer(id) : 0;
    out.caseNo = kjson::str(item, "case_no");
    out.title = kjson::str(item, "title");
    out.stateLabel = kjson::str(item, "state_label");
    out.stateColor = kjson::str(item, "state_color");
    out.stateIcon = kjson::str(item, "state_icon");
    out.sectionLabel = kjson::str(item, "section_label");
    out.sectionColor = kjson::str(item, "section_color");
    if (const kjson::Object *drawing = kjson::obj(kjson::at(item, "drawing")))
        out.drawing = *drawing;
    out.productNo = kjson::str(item, "product_no");
    const QString clientNo = kjson::str(item, "client_no");
    const QString client = kjson::str(item, "client");
    out.client = clientNo.isEmpty() ? client : clientNo + QLatin1Char(' ') + client;
    out.endUser = kjson::str(item, "end_user");
    out.qty = kjson::str(item, "qty");
    out.due = kjson::str(item, "due");
    out.overdue = kjson::isTrue(kjson::at(item, "overdue"));
    out.responsible = kjson::str(item, "responsible");
    out.responsiblePhoto = kjson::trimmed(item, "responsible_photo");
    return out;
}

TicketsPage TicketsPage::fromJson(const kjson::Object &answer)
{
    TicketsPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.allLabel = kjson::str(answer, "all_label");
    page.total = asItComes(kjson::at(answer, "total"), QStringLiteral("0"));
    page.page = kjson::wholeNumber(answer, "page", 1);
    page.totalPages = kjson::wholeNumber(answer, "total_pages", 1);
    page.flowTotal = kjson::wholeNumber(answer, "flow_total");
    for (const kjson::Object &kpi : kjson::objects(answer, "kpis"))
        page.kpis.append({kjson::str(kpi, "key"), kjson::str(kpi, "tone"),
                          asItComes(kjson::at(kpi, "value"), QStringLiteral("0")),
                          kjson::str(kpi, "label")});
    for (const kjson::Object &chip : kjson::objects(answer, "flow"))
        page.flow.append({kjson::str(chip, "key"), kjson::str(chip, "label"),
                          kjson::wholeNumber(chip, "count"), kjson::str(chip, "color"),
                          kjson::str(chip, "icon")});
    for (const kjson::Object &section : kjson::objects(answer, "sections"))
        page.sections.append({kjson::str(section, "value"), kjson::str(section, "label")});
    for (const kjson::Object &item : kjson::objects(answer, "items"))
        page.items.append(TicketsItem::fromJson(item));
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    page.drawingTexts = kjson::object(answer, "drawing_texts");
    return page;
}

} // namespace area::operations
