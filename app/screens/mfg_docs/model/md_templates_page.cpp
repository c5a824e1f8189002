#include "screens/mfg_docs/model/md_templates_page.h"

#include "core/json_read.h"

namespace {

MdTemplateFile templateFileOf(const kjson::Object &entry)
{
    MdTemplateFile out;
    out.name = kjson::str(entry, "name");
    if (kjson::has(entry, "id"))
        out.id = kjson::str(entry, "id");
    out.idNumber = kjson::integer(entry, "id");
    out.created = kjson::str(entry, "created");
    out.layout = kjson::str(entry, "layout");
    out.hasFile = kjson::flag(entry, "has_file");
    return out;
}

/// The text entries of a list member (other entries skipped; no list: none).
QStringList textEntries(const kjson::Object &object, std::string_view key)
{
    QStringList out;
    const kjson::Value *value = kjson::at(object, key);
    if (!value || !value->is_array())
        return out;
    for (const kjson::Value &element : value->as_array()) {
        if (element.is_string())
            out << kjson::qstr(element.as_string());
    }
    return out;
}

} // namespace

QString MdTemplatesPage::label(const char *key) const
{
    return labels.value(QLatin1String(key));
}

MdTemplatesPage MdTemplatesPage::fromJson(const kjson::Object &answer)
{
    MdTemplatesPage page;
    page.canManage = kjson::flag(answer, "can_manage");
    const kjson::Object active = kjson::object(answer, "active");
    page.hasActive = !active.empty();
    page.active = templateFileOf(active);
    const kjson::Object scan = kjson::object(active, "scan");
    page.scanReadable = kjson::flag(scan, "readable");
    page.scanKeys = textEntries(scan, "keys");
    page.scanUnknown = textEntries(scan, "unknown");
    const kjson::Object draft = kjson::object(answer, "draft");
    page.hasDraft = !draft.empty();
    page.draft = templateFileOf(draft);
    page.draftMessage = kjson::str(draft, "message");
    page.draftMissing = textEntries(draft, "missing");
    const kjson::Object sample = kjson::object(answer, "sample");
    page.hasSample = !sample.empty();
    page.sample = templateFileOf(sample);
    for (const kjson::Object &entry : kjson::objects(answer, "history"))
        page.history.append(templateFileOf(entry));
    for (const kjson::Object &field : kjson::objects(answer, "fields"))
        page.fields.append(
            {kjson::str(field, "key"), kjson::str(field, "label"), kjson::str(field, "source")});
    page.itemSlots = kjson::integer(answer, "item_slots");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels")).entries;
    return page;
}
