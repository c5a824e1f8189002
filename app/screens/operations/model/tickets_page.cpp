/*
 * Reads the two ends of the work-order list: the arguments it starts with (`TicketsStart`) and the
 * answer it shows (`TicketsPage`, whose `items` are read as `TicketsItem`). Each reader is a
 * static function that builds a fresh value from one JSON map and keeps nothing else. Field tables
 * take the members that follow a common rule, and the code after them handles those that are
 * joined, nested or strict about their kind. `label` then looks up the texts that the page's
 * reader stored.
 */
#include "screens/operations/model/tickets_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/operations/model/operations_page.h"

namespace area::operations {

QString TicketsPage::label(std::string_view key) const
{
    // The size is passed along because a string_view need not end in a zero byte.
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

TicketsStart TicketsStart::fromJson(const kjson::Object &initial)
{
    // Keeps "not sent" apart from "sent empty": without `status` the member stays unset, with
    // `status` "" it holds an empty text. `search` below makes no such difference.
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
    // The kind is tested before the text, because `str` also turns the number 1 into "1": that
    // number switches `show_internal` on but not `qa_rows`.
    out.qaRows = qaRows && qaRows->is_string() && kjson::str(qaRows) == u"1";
    return out;
}

TicketsItem TicketsItem::fromJson(const kjson::Object &item)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&TicketsItem::caseNo, "case_no"),
                   kfield::text(&TicketsItem::title, "title"),
                   kfield::text(&TicketsItem::stateLabel, "state_label"),
                   kfield::text(&TicketsItem::stateColor, "state_color"),
                   kfield::text(&TicketsItem::stateIcon, "state_icon"),
                   kfield::text(&TicketsItem::sectionLabel, "section_label"),
                   kfield::text(&TicketsItem::sectionColor, "section_color"),
                   kfield::text(&TicketsItem::productNo, "product_no"),
                   kfield::text(&TicketsItem::endUser, "end_user"),
                   kfield::text(&TicketsItem::qty, "qty"),
                   kfield::text(&TicketsItem::due, "due"),
                   kfield::isTrue(&TicketsItem::overdue, "overdue"),
                   kfield::text(&TicketsItem::responsible, "responsible"),
                   kfield::trimmed(&TicketsItem::responsiblePhoto, "responsible_photo")};
    TicketsItem out = kfield::read<TicketsItem>(item, kFields);
    const kjson::Value *id = kjson::at(item, "id");
    out.id = id && id->is_number() ? kjson::integer(id) : 0;
    if (const kjson::Object *drawing = kjson::obj(kjson::at(item, "drawing")))
        out.drawing = *drawing;
    // Two sent fields end up in one member, so neither is in the table. Only the number decides
    // the form: "C-7" and "Acme" give "C-7 Acme", an empty number gives "Acme".
    const QString clientNo = kjson::str(item, "client_no");
    const QString client = kjson::str(item, "client");
    out.client = clientNo.isEmpty() ? client : clientNo + QLatin1Char(' ') + client;
    return out;
}

TicketsPage TicketsPage::fromJson(const kjson::Object &answer)
{
    // The numeric members accept JSON numbers only. A `total_pages` sent as the text "3" therefore
    // reads as 1, which keeps the position at a first page of one; `flow_total` has no such
    // fallback and reads as 0.
    static constexpr auto kFields =
        std::tuple{kfield::text(&TicketsPage::title, "title"),
                   kfield::text(&TicketsPage::subtitle, "subtitle"),
                   kfield::text(&TicketsPage::allLabel, "all_label"),
                   kfield::integer(&TicketsPage::page, "page").numberOnly().orElse(1),
                   kfield::integer(&TicketsPage::totalPages, "total_pages").numberOnly().orElse(1),
                   kfield::integer(&TicketsPage::flowTotal, "flow_total").numberOnly(),
                   kfield::map(&TicketsPage::drawingTexts, "drawing_texts")};
    TicketsPage page = kfield::read<TicketsPage>(answer, kFields);
    page.total = asItComes(kjson::at(answer, "total"), QStringLiteral("0"));
    // The braces fill `TicketsKpi` by position. All four members are texts, so a changed order
    // here or in the struct would still compile and show the wrong text.
    for (const kjson::Object &kpi : kjson::objects(answer, "kpis"))
        page.kpis.append({kjson::str(kpi, "key"), kjson::str(kpi, "tone"),
                          asItComes(kjson::at(kpi, "value"), QStringLiteral("0")),
                          kjson::str(kpi, "label")});
    // Filled by position as well, in the order key, label, count, colour, icon.
    for (const kjson::Object &chip : kjson::objects(answer, "flow"))
        page.flow.append({kjson::str(chip, "key"), kjson::str(chip, "label"),
                          kjson::wholeNumber(chip, "count"), kjson::str(chip, "color"),
                          kjson::str(chip, "icon")});
    for (const kjson::Object &section : kjson::objects(answer, "sections"))
        page.sections.append({kjson::str(section, "value"), kjson::str(section, "label")});
    page.items.append(kfield::listOf<TicketsItem>(kjson::at(answer, "items")));
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    return page;
}

} // namespace area::operations
