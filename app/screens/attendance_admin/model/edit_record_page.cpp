/*
 * Reads the edit form of one attendance record from JSON. The flat members come through a table,
 * the texts and fields through loops that drop what the form cannot use, and each field kept gets
 * its options from its own map.
 */
#include "screens/attendance_admin/model/edit_record_page.h"
#include "core/json_fields.h"

EditRecordPage EditRecordPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&EditRecordPage::name, "name"), kfield::text(&EditRecordPage::date, "date"),
        kfield::text(&EditRecordPage::web, "web"), kfield::map(&EditRecordPage::hidden, "hidden")};
    static constexpr auto kFieldFields =
        std::tuple{kfield::text(&EditRecordField::name, "name"),
                   kfield::text(&EditRecordField::kind, "kind"),
                   kfield::text(&EditRecordField::label, "label"),
                   kfield::text(&EditRecordField::value, "value"),
                   kfield::text(&EditRecordField::placeholder, "placeholder"),
                   kfield::text(&EditRecordField::help, "help"),
                   kfield::flag(&EditRecordField::readOnly, "readonly")};
    EditRecordPage page = kfield::read<EditRecordPage>(answer, kFields);
    if (const kjson::Object *texts = kjson::obj(kjson::at(answer, "t"))) {
        // Empty texts are left out, so a lookup cannot tell an empty text from a missing one.
        for (const auto &entry : *texts) {
            const QString text = kjson::str(&entry.value());
            if (!text.isEmpty())
                page.texts.insert(kjson::qstr(entry.key()), text);
        }
    }
    for (const kjson::Object &field : kjson::objects(answer, "fields")) {
        EditRecordField f = kfield::read<EditRecordField>(field, kFieldFields);
        // A field without a name has no key to be saved under, and file fields are not taken over.
        // The check comes before the options are read, so that dropped fields cost nothing more.
        if (f.name.isEmpty() || f.kind == u"file")
            continue;
        for (const kjson::Object &option : kjson::objects(field, "options"))
            f.options.append({kjson::str(option, "label"), kjson::str(option, "value")});
        page.fields.append(std::move(f));
    }
    return page;
}
