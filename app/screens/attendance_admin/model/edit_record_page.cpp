#include "screens/attendance_admin/model/edit_record_page.h"
#include "core/json_fields.h"

EditRecordPage EditRecordPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&EditRecordPage::name, "name"), kfield::text(&EditRecordPage::date, "date"),
        kfield::text(&EditRecordPage::web, "web"), kfield::map(&EditRecordPage::hidden, "hidden")};
    EditRecordPage page = kfield::read<EditRecordPage>(answer, kFields);
    if (const kjson::Object *texts = kjson::obj(kjson::at(answer, "t"))) {
        for (const auto &entry : *texts) {
            const QString text = kjson::str(&entry.value());
            if (!text.isEmpty())
                page.texts.insert(kjson::qstr(entry.key()), text);
        }
    }
    for (const kjson::Object &field : kjson::objects(answer, "fields")) {
        EditRecordField f;
        f.name = kjson::str(field, "name");
        f.kind = kjson::str(field, "kind");
        if (f.name.isEmpty() || f.kind == u"file")
            continue;
        f.label = kjson::str(field, "label");
        f.value = kjson::str(field, "value");
        f.placeholder = kjson::str(field, "placeholder");
        f.help = kjson::str(field, "help");
        f.readOnly = kjson::flag(field, "readonly");
        for (const kjson::Object &option : kjson::objects(field, "options"))
            f.options.append({kjson::str(option, "label"), kjson::str(option, "value")});
        page.fields.append(std::move(f));
    }
    return page;
}
