/*
 * Computes what a server-described form needs without any widget: its load query, starting
 * answers, visible sections and request bodies. Answers are seeded first, then the `when`
 * conditions are compared with them in text form, which yields the visible positions.
 * followSection uses two such position lists to keep the user in the same section after an answer
 * changes what is shown.
 */
#include "screens/dadi_next/guided_form_model.h"

#include "screens/dadi18/model/field_values.h"

namespace guided_form {

ProtocolKey protocolKeyOf(const QString &form)
{
    struct Row {
        const char *form;
        const char *key;
        const char *value;
    };
    static const Row kRows[] = {
        {"tickets/gyoumu-spec-copy", "confirmation_protocol", "selected-preview-v1"},
        {"logistics/daskel-staff-invitation", "confirmation_protocol", "invitation-confirm-v1"},
        {"logistics/daskel-receipt-ocr", "confirmation_protocol", "receipt-ocr-confirm-v1"},
        {"logistics/daskel-route", "route_protocol", "route-edit-v1"},
    };
    for (const Row &row : kRows)
        if (form == QLatin1String(row.form))
            return {QString::fromLatin1(row.key), QString::fromLatin1(row.value)};
    // An empty key tells loadQuery to add nothing, so forms outside the table load with their
    // query unchanged.
    return {};
}

kjson::Object loadQuery(const kjson::Object &query)
{
    kjson::Object out = query;
    const ProtocolKey protocol = protocolKeyOf(v18s(kjson::at(query, "form")));
    if (!protocol.key.isEmpty())
        out[kjson::jstr(protocol.key)] = kjson::jstr(protocol.value);
    return out;
}

QList<kjson::Object> sectionsOf(const kjson::Object &model)
{
    return v18l(kjson::at(model, "sections"));
}

QList<kjson::Object> fieldsOf(const kjson::Object &section)
{
    return v18l(kjson::at(section, "fields"));
}

void seedAnswers(kjson::Object &answers, const kjson::Object &model)
{
    for (const kjson::Object &section : sectionsOf(model)) {
        for (const kjson::Object &field : fieldsOf(section)) {
            const QString type = v18s(kjson::at(field, "type"));
            if (type == u"image_preview")
                continue;
            const kjson::Value *upload = kjson::at(field, "upload");
            // Only a literal false skips the file field; a missing `upload` or one of another type
            // still gets an answer.
            if (type == u"file" && upload && upload->is_bool() && !upload->get_bool())
                continue;
            const std::string name = v18s(kjson::at(field, "name")).toStdString();
            // Presence decides, not content: an answer the user emptied stays empty when the model
            // is seeded again.
            if (answers.contains(name))
                continue;
            // A `value` that is present wins even when it is null; the defaults by type are for
            // fields without that member.
            if (const kjson::Value *value = kjson::at(field, "value"))
                answers[name] = *value;
            else if (type == u"multi")
                answers[name] = kjson::Array();
            else if (type == u"check")
                answers[name] = false;
            else
                answers[name] = "";
        }
    }
}

QString textForm(const kjson::Value *value)
{
    // A missing answer and a null one give the same text, so a condition on null also holds for a
    // field nobody answered.
    if (!value || value->is_null())
        return QStringLiteral("null");
    if (const kjson::Array *list = value->if_array()) {
        QStringList parts;
        for (const kjson::Value &item : *list)
            parts << textForm(&item);
        return QStringLiteral("[") + parts.join(QStringLiteral(", ")) + QStringLiteral("]");
    }
    if (const kjson::Object *map = value->if_object()) {
        QStringList parts;
        for (const auto &entry : *map)
            parts << kjson::qstr(entry.key()) + QStringLiteral(": ") + textForm(&entry.value());
        return QStringLiteral("{") + parts.join(QStringLiteral(", ")) + QStringLiteral("}");
    }
    return v18s(value);
}

bool isVisible(const kjson::Object &map, const kjson::Object &answers)
{
    // All conditions must hold. Comparing texts makes the number 3 match the text "3", which typed
    // comparison would keep apart.
    for (const auto &entry : v18m(kjson::at(map, "when")))
        if (textForm(kjson::at(answers, std::string_view(entry.key()))) != textForm(&entry.value()))
            return false;
    return true;
}

QList<int> visibleSections(const QList<kjson::Object> &sections, const kjson::Object &answers)
{
    QList<int> out;
    for (int i = 0; i < sections.size(); ++i)
        if (isVisible(sections.at(i), answers))
            out << i;
    return out;
}

int followSection(const QList<int> &before, int section, const QList<int> &after)
{
    if (after.isEmpty())
        return 0;
    // Positions are matched through the model index. With before [0, 2, 3] and section 1, the
    // model's section 2 is shown; after [0, 1, 2, 3] finds it at 2, while after [0, 3] lacks it
    // and clamps to 1.
    if (section >= 0 && section < before.size()) {
        const qsizetype now = after.indexOf(before.at(section));
        if (now >= 0)
            return int(now);
    }
    return std::clamp(section, 0, int(after.size()) - 1);
}

int stepOf(int section, bool review)
{
    // Section 0 is sent as step 1; in the review the section is ignored.
    return review ? 8 : section + 1;
}

kjson::Object discoveryBody(const QString &action, const kjson::Object &answers, int step,
                            qint64 draftId, const kjson::Array &conversation,
                            const kjson::Object &extra)
{
    kjson::Object body;
    body["action"] = kjson::jstr(action);
    body["answers"] = answers;
    body["step"] = step;
    body["draft_id"] = draftId;
    body["conversation"] = conversation;
    // Written last so that an entry of `extra` replaces a standard member.
    for (const auto &entry : extra)
        body[entry.key()] = entry.value();
    return body;
}

kjson::Object deleteAttachmentBody(const QString &formNonce, qint64 attachmentId)
{
    kjson::Object body;
    body["action"] = "delete_attachment";
    body["form_nonce"] = kjson::jstr(formNonce);
    body["attachment_id"] = attachmentId;
    return body;
}

} // namespace guided_form
