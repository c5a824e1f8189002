#include "screens/receivables/model/receivables_page.h"
#include "core/json_fields.h"

namespace receivables_page {

QList<RvField> fieldsOf(const kjson::Value *list)
{
    QList<RvField> out;
    for (const kjson::Object &entry : kjson::objects(list))
        out.append({kjson::str(entry, "label"), kjson::str(entry, "value")});
    return out;
}

} // namespace receivables_page

QString ReceivablesPage::text(std::string_view key) const
{
    return labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

bool ReceivablesPage::can(std::string_view name) const
{
    return permissions.contains(QString::fromUtf8(name.data(), qsizetype(name.size())));
}

ReceivablesPage ReceivablesPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::text(&ReceivablesPage::title, "title"),
                                               kfield::text(&ReceivablesPage::kana, "kana"),
                                               kfield::text(&ReceivablesPage::subtitle, "subtitle"),
                                               kfield::text(&ReceivablesPage::today, "today"),
                                               kfield::text(&ReceivablesPage::notes, "notes")};
    ReceivablesPage page = kfield::read<ReceivablesPage>(answer, kFields);
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    for (const auto &entry : kjson::object(answer, "permissions")) {
        if (kjson::isTrue(&entry.value()))
            page.permissions.insert(kjson::qstr(entry.key()));
    }
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "hero_actions")))
        page.heroActions.append({kjson::str(entry, "icon"), kjson::str(entry, "label"),
                                 kjson::str(entry, "op"), kjson::isTrue(entry, "download"),
                                 RvDestination::fromJson(kjson::at(entry, "destination"))});
    for (const kjson::Object &kpi : kjson::objects(kjson::at(answer, "kpis")))
        page.kpis.append(
            {kjson::str(kpi, "label"), kjson::str(kpi, "value"), kjson::str(kpi, "tone")});
    for (const auto &filter : kjson::object(answer, "filters")) {
        QList<RvOption> &options = page.filters[kjson::qstr(filter.key())];
        for (const kjson::Object &option : kjson::objects(&filter.value()))
            options.append({kjson::str(option, "label"), kjson::str(option, "value")});
    }
    page.rows.append(kfield::listOf<RvRow>(kjson::at(answer, "rows")));

    page.status = RvMark::fromJson(kjson::at(answer, "status"));
    page.workflow = RvMark::fromJson(kjson::at(answer, "workflow"));
    page.fields = receivables_page::fieldsOf(kjson::at(answer, "fields"));
    page.capture = receivables_page::fieldsOf(kjson::at(answer, "capture"));
    if (const kjson::Array *refs = kjson::arr(kjson::at(answer, "linked_refs"))) {
        for (const kjson::Value &ref : *refs)
            page.linkedRefs.append(kjson::str(&ref));
    }
    for (const kjson::Object &attachment : kjson::objects(kjson::at(answer, "attachments"))) {
        RvAttachment shown;
        shown.id = kjson::str(attachment, "id");
        shown.name = kjson::str(attachment, "name");
        for (const char *key : {"type", "date", "mime", "size"}) {
            const QString part = kjson::str(attachment, key);
            if (!part.isEmpty())
                shown.meta.append(part);
        }
        shown.preview = kjson::isTrue(attachment, "preview");
        const kjson::Value *id = kjson::at(attachment, "id");
        shown.idSent = id ? *id : kjson::Value(nullptr);
        page.attachments.append(std::move(shown));
    }
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, "history")))
        page.history.append({kjson::str(entry, "label"), kjson::str(entry, "amount"),
                             kjson::str(entry, "date"), kjson::str(entry, "notes")});
    for (const kjson::Object &item : kjson::objects(kjson::at(answer, "items")))
        page.items.append({kjson::str(item, "name"), kjson::str(item, "code"),
                           kjson::str(item, "quantity"), kjson::str(item, "unit_price"),
                           kjson::str(item, "total")});
    return page;
}
