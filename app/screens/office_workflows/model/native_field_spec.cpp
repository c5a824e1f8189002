/*
 * Reads a field description into a `NativeFieldSpec`, one member after the other, and resolves the
 * field's value and language texts against a record passed in by the caller. `current` and
 * `languages` follow the same rule, record first and description second, and `languageText` builds
 * on both. The spec keeps the whole description in `raw` beside the members read from it.
 */
#include "screens/office_workflows/model/native_field_spec.h"

#include "core/json_read.h"
#include "screens/office_workflows/model/workflow_values.h"

namespace native_field_spec {

QString kindOf(const QString &type, bool multiple)
{
    if (type == u"hidden")
        return type;
    if ((type == u"select" || type == u"checkbox") && multiple)
        return QStringLiteral("multi");
    if (type == u"radio")
        return QStringLiteral("select");
    // Built on the first call and shared by later ones. "hidden" and "radio" are missing here
    // because they have returned above; an empty or unlisted type ends as "text".
    static const QStringList known{QStringLiteral("textarea"),       QStringLiteral("number"),
                                   QStringLiteral("email"),          QStringLiteral("tel"),
                                   QStringLiteral("password"),       QStringLiteral("date"),
                                   QStringLiteral("datetime-local"), QStringLiteral("select"),
                                   QStringLiteral("checkbox"),       QStringLiteral("file"),
                                   QStringLiteral("signature"),      QStringLiteral("i18n")};
    return known.contains(type) ? type : QStringLiteral("text");
}

} // namespace native_field_spec

kjson::Value NativeFieldSpec::current(const kjson::Object &values) const
{
    const kjson::Value *own = kjson::at(values, key.toStdString());
    if (own && !own->is_null())
        return *own;
    return value;
}

kjson::Object NativeFieldSpec::languages(const kjson::Object &values) const
{
    const kjson::Value *own = kjson::at(values, (key + QStringLiteral("_i18n")).toStdString());
    // A record entry of the wrong kind, such as a plain text, is not null and so hides the
    // description's `i18n`; `languageText` then meets an empty map and shows the plain value.
    if (own && !own->is_null())
        return kjson::object(own);
    return i18n;
}

QString NativeFieldSpec::languageText(const kjson::Object &values, const QString &lang) const
{
    const kjson::Object texts = languages(values);
    if (texts.empty()) {
        // Kept in a local because `current` returns by value and `kjson::str` is given an address.
        const kjson::Value shown = current(values);
        return kjson::str(&shown);
    }
    return kjson::str(texts, lang.toStdString());
}

QString NativeFieldSpec::optionsSignature() const
{
    QStringList parts;
    for (const NativeFieldOption &option : options)
        parts << option.value + QStringLiteral("|") + option.label +
                     (option.disabled ? QStringLiteral("|x") : QString());
    return parts.join(u'/');
}

NativeFieldSpec NativeFieldSpec::fromJson(const kjson::Object &spec)
{
    NativeFieldSpec out;
    out.raw = spec;
    out.key = workflow::nativeFieldKey(spec);
    out.multiple = kjson::isTrue(spec, "multiple");
    // `multiple` has to be read before this line: `kindOf` gets it as an argument, and while it is
    // false a multiple "select" would come out as a single one.
    out.kind = native_field_spec::kindOf(kjson::str(spec, "type"), out.multiple);
    // Uses `out.key` as the fallback, so the key must be set first.
    out.caption = kjson::textOr(kjson::at(spec, "label"), out.key);
    out.section = kjson::str(spec, "section");
    out.placeholder = kjson::str(spec, "placeholder");
    out.accept = kjson::str(spec, "accept");
    out.min = kjson::str(spec, "min");
    out.max = kjson::str(spec, "max");
    out.maxLength = kjson::integer(kjson::at(spec, "max_length"));
    out.disabled = kjson::isTrue(spec, "disabled");
    out.readonly = kjson::isTrue(spec, "readonly");
    out.required = kjson::isTrue(spec, "required");
    for (const kjson::Object &option : kjson::objects(spec, "options"))
        out.options.append({kjson::str(option, "value"), kjson::str(option, "label"),
                            kjson::isTrue(option, "disabled")});
    // A missing default becomes an explicit null, so `current` returns null when the record has no
    // answer either.
    const kjson::Value *fallback = kjson::at(spec, "value");
    out.value = fallback ? *fallback : kjson::Value(nullptr);
    out.i18n = kjson::object(spec, "i18n");
    return out;
}

QStringList nativePickedFileNames(const kjson::Value &value)
{
    QStringList out;
    if (const kjson::Array *files = value.if_array())
        for (const kjson::Value &file : *files) {
            // Entries that are not maps give a null pointer here and are skipped, so the result
            // may be shorter than the list.
            const kjson::Object *picked = file.if_object();
            if (picked && kjson::at(*picked, "path"))
                out << kjson::str(*picked, "name");
        }
    return out;
}
