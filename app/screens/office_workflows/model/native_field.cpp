/*
 * Turns a server's description of one form field into a `NativeField` and answers what that field
 * shows for a given record. `fromJson` does the reading, with `kindOf` choosing the control; later
 * calls take the record's values as an argument, so the field itself holds nothing of the record.
 * A record's entry wins over the description's default unless it is null.
 */
#include "screens/office_workflows/model/native_field.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/office_workflows/model/workflow_values.h"

namespace native_field {

QString kindOf(const QString &type, bool multiple)
{
    if (type == u"hidden")
        return type;
    // Tested before the list of known kinds, which also holds both names: "checkbox" with
    // `multiple` gives "multi", and without it falls through to the list and stays "checkbox".
    if ((type == u"select" || type == u"checkbox") && multiple)
        return QStringLiteral("multi");
    if (type == u"radio")
        return QStringLiteral("select");
    static const QStringList known{QStringLiteral("textarea"),       QStringLiteral("number"),
                                   QStringLiteral("email"),          QStringLiteral("tel"),
                                   QStringLiteral("password"),       QStringLiteral("date"),
                                   QStringLiteral("datetime-local"), QStringLiteral("select"),
                                   QStringLiteral("checkbox"),       QStringLiteral("file"),
                                   QStringLiteral("signature"),      QStringLiteral("i18n")};
    return known.contains(type) ? type : QStringLiteral("text");
}

} // namespace native_field

kjson::Value NativeField::current(const kjson::Object &values) const
{
    const kjson::Value *own = kjson::at(values, key.toStdString());
    // A stored "", 0 or false is not null and so still replaces the default; a text the user
    // cleared stays cleared.
    if (own && !own->is_null())
        return *own;
    return value;
}

kjson::Object NativeField::languages(const kjson::Object &values) const
{
    const kjson::Value *own = kjson::at(values, (key + QStringLiteral("_i18n")).toStdString());
    if (own && !own->is_null())
        return kjson::object(own);
    return i18n;
}

QString NativeField::languageText(const kjson::Object &values, const QString &lang) const
{
    const kjson::Object texts = languages(values);
    // Only a map without entries leads to the plain value. With {"en": "Hi"} and `lang` "ja" the
    // map is not empty, so the plain value is not consulted.
    if (texts.empty()) {
        const kjson::Value shown = current(values);
        return kjson::str(&shown);
    }
    return kjson::str(texts, lang.toStdString());
}

QString NativeField::optionsSignature() const
{
    // Entries keep the options' order, so a reordering changes the text too. An option "a"
    // labelled "Alpha" and a disabled "b" labelled "Beta" give "a|Alpha/b|Beta|x".
    QStringList parts;
    for (const NativeFieldOption &option : options)
        parts << option.value + QStringLiteral("|") + option.label +
                     (option.disabled ? QStringLiteral("|x") : QString());
    return parts.join(u'/');
}

NativeField NativeField::fromJson(const kjson::Object &described)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&NativeField::multiple, "multiple"),
                   kfield::text(&NativeField::section, "section"),
                   kfield::text(&NativeField::placeholder, "placeholder"),
                   kfield::text(&NativeField::accept, "accept"),
                   kfield::text(&NativeField::min, "min"),
                   kfield::text(&NativeField::max, "max"),
                   kfield::integer(&NativeField::maxLength, "max_length"),
                   kfield::isTrue(&NativeField::disabled, "disabled"),
                   kfield::isTrue(&NativeField::readonly, "readonly"),
                   kfield::isTrue(&NativeField::required, "required"),
                   kfield::map(&NativeField::i18n, "i18n")};
    // The table fills the members that stand alone. `kind` needs `multiple` from it, and `caption`
    // falls back on `key`, so both have to come later.
    NativeField out = kfield::read<NativeField>(described, kFields);
    out.raw = described;
    out.key = workflow::nativeFieldKey(described);
    out.kind = native_field::kindOf(kjson::str(described, "type"), out.multiple);
    out.caption = kjson::textOr(kjson::at(described, "label"), out.key);
    for (const kjson::Object &option : kjson::objects(described, "options"))
        out.options.append({kjson::str(option, "value"), kjson::str(option, "label"),
                            kjson::isTrue(option, "disabled")});
    const kjson::Value *fallback = kjson::at(described, "value");
    out.value = fallback ? *fallback : kjson::Value(nullptr);
    return out;
}

QStringList nativePickedFileNames(const kjson::Value &value)
{
    QStringList out;
    if (const kjson::Array *files = value.if_array())
        for (const kjson::Value &file : *files) {
            const kjson::Object *picked = file.if_object();
            // The test is for the key alone: a map whose `path` is "" still adds its name.
            if (picked && kjson::at(*picked, "path"))
                out << kjson::str(*picked, "name");
        }
    return out;
}
