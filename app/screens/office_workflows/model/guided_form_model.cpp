/*
 * Works out the behaviour of a form that the server describes as sections of fields. The query
 * gains a protocol marker for certain forms, the model's defaults seed the answers, and the
 * answers then decide which sections and fields show. The checks, the shown texts and the final
 * list of form parts are computed from the same field descriptions and the same answers map, which
 * the caller owns. Seeding should come before visibility is asked, because an absent answer
 * compares differently from an empty one.
 */
#include "screens/office_workflows/model/guided_form_model.h"
#include "core/json_read.h"
#include "core/json_shape.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace guided_form {

namespace {

/// The plain text form of a value as `when` compares it: "null" for none, "true", "3", "[a, b]"
/// for a list, "{k: v}" for a map.
QString textForm(const kjson::Value *value)
{
    if (!value || value->is_null())
        return QStringLiteral("null");
    // Nested values are written out recursively, so a list or a map compares by its contents and
    // the order they stand in: [1, 2] and [2, 1] differ.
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
    return kjson::str(value);
}

} // namespace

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
    // The form name must match exactly, case included. The empty key returned after the loop is
    // how callers tell that a form has no protocol.
    for (const Row &row : kRows)
        if (form == QLatin1String(row.form))
            return {QString::fromLatin1(row.key), QString::fromLatin1(row.value)};
    return {};
}

kjson::Object loadQuery(const kjson::Object &query)
{
    kjson::Object out = query;
    const ProtocolKey protocol = protocolKeyOf(kjson::str(kjson::at(query, "form")));
    // The marker is written over the copied query, so it replaces a value already there under that
    // key. `submissionParts` adds the same marker, which keeps loading and sending in step.
    if (!protocol.key.isEmpty())
        out[kjson::jstr(protocol.key)] = kjson::jstr(protocol.value);
    return out;
}

QList<kjson::Object> sectionsOf(const kjson::Object &model)
{
    return kjson::shapeList(model, "sections");
}

QList<kjson::Object> fieldsOf(const kjson::Object &section)
{
    return kjson::shapeList(section, "fields");
}

// Adds a starting answer for the fields that lack one, changing `answers` in place. Hidden
// sections are seeded too, since visibility is not looked at here.
void seedAnswers(kjson::Object &answers, const kjson::Object &model)
{
    for (const kjson::Object &section : sectionsOf(model)) {
        for (const kjson::Object &field : fieldsOf(section)) {
            const QString type = kjson::str(kjson::at(field, "type"));
            if (type == u"image_preview")
                continue;
            const kjson::Value *upload = kjson::at(field, "upload");
            // Only the literal false skips a file field; one with no `upload` member is still
            // seeded.
            if (type == u"file" && upload && upload->is_bool() && !upload->get_bool())
                continue;
            const std::string name = kjson::str(kjson::at(field, "name")).toStdString();
            // An answer already present wins over the model's value, so seeding again, or seeding
            // a restored draft, does not undo what was entered. When two fields share a name, the
            // first one sets it.
            if (answers.contains(name))
                continue;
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

QString answerText(const kjson::Object &answers, std::string_view key)
{
    return textForm(kjson::at(answers, key));
}

bool isVisible(const kjson::Object &map, const kjson::Object &answers)
{
    // All conditions must hold, and a map without `when` is visible. Values compare by their text
    // form, so a condition of 3 is met by the number 3 and by the text "3".
    for (const auto &entry : kjson::object(kjson::at(map, "when")))
        if (answerText(answers, std::string_view(entry.key())) != textForm(&entry.value()))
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
    // Must come before the clamp, whose upper bound would be -1 for an empty list, below its lower
    // bound.
    if (after.isEmpty())
        return 0;
    if (section >= 0 && section < before.size()) {
        // `section` is a position in the visible list, not a section index. With `before` [0, 2,
        // 3] and position 1, the section is 2; if `after` is [2, 3] the result is 0, so the same
        // section stays open.
        const qsizetype now = after.indexOf(before.at(section));
        if (now >= 0)
            return int(now);
    }
    // The open section has gone, so the position is kept as far as the list allows: from [0, 2, 3]
    // at position 1 to [0, 3] gives 1, which now opens section 3.
    return std::clamp(section, 0, int(after.size()) - 1);
}

int stepOf(int section, bool review)
{
    // Steps count from 1, so section 2 is step 3. Review has a fixed number, and `section` is then
    // ignored.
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
    // Extra entries are written last and replace a standard member of the same name.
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

namespace guided_form {

namespace {

/// A text read as a decimal number, or `fallback` when it is none.
double numberOr(const QString &text, double fallback)
{
    bool ok = false;
    const double out = text.trimmed().toDouble(&ok);
    // Infinity and NaN also give the fallback, since comparing against them would make a limit
    // meaningless.
    return ok && std::isfinite(out) ? out : fallback;
}

// Flattens one value into bracketed form names: a list ["a", "b"] under `x` gives two parts named
// "x[]", and a map {k: 1} gives "x[k]" with "1". An empty list or map adds no part at all. Nested
// values are not flattened further.
void addValueParts(QList<Part> &out, const QString &name, const kjson::Value &value)
{
    if (const kjson::Array *list = value.if_array()) {
        for (const kjson::Value &item : *list)
            out.append({name + QStringLiteral("[]"), kjson::str(&item)});
    } else if (const kjson::Object *map = value.if_object()) {
        for (const auto &entry : *map)
            out.append({name + u'[' + kjson::qstr(entry.key()) + u']', kjson::str(&entry.value())});
    } else {
        out.append({name, kjson::str(&value)});
    }
}

} // namespace

QList<kjson::Object> enabledOptions(const kjson::Object &field)
{
    QList<kjson::Object> out;
    const kjson::Value *options = kjson::at(field, "options");
    // Options that are missing or not a list count as none, and this is settled before the list
    // reader is called.
    if (!options || !options->is_array())
        return out;
    for (const kjson::Object &option : kjson::shapeList(options, "list"))
        if (!kjson::isTrue(option, "disabled"))
            out << option;
    return out;
}

QString shownOption(const kjson::Object &field, const kjson::Value *answer)
{
    // The answer is returned only while an enabled option still carries it, so a choice the model
    // has since disabled or dropped shows as nothing chosen.
    const QString text = kjson::str(answer);
    if (text.isEmpty())
        return {};
    for (const kjson::Object &option : enabledOptions(field))
        if (kjson::str(kjson::at(option, "value")) == text)
            return text;
    return {};
}

bool textFails(const kjson::Object &field, const QString &text, const kjson::Object &answers)
{
    const QString type = kjson::str(kjson::at(field, "type"));
    // A text of blanks alone fails a required field, though the later checks look at the text
    // untrimmed.
    if (kjson::isTrue(field, "required") && text.trimmed().isEmpty())
        return true;
    static const QRegularExpression email(QStringLiteral("^[^\\s@]+@[^\\s@]+\\.[^\\s@]+$"));
    if (type == u"email" && !text.isEmpty() && !email.match(text).hasMatch())
        return true;
    // Length is counted in code points, so a character that takes two UTF-16 units counts once. An
    // empty text is left to the required check, which lets an optional field stay blank.
    if (!text.isEmpty() &&
        text.toUcs4().size() < kjson::integerOrHex(kjson::at(field, "min_length")))
        return true;
    if (type == u"number" && !text.isEmpty() &&
        numberOr(text, -1) < numberOr(kjson::str(kjson::at(field, "min")), 0))
        return true;
    const kjson::Value *matches = kjson::at(field, "matches");
    if (!matches || matches->is_null())
        return false;
    // `matches` names another answer that must be equal, character for character. An empty text is
    // compared too, so leaving the repeat blank fails once the other answer is filled.
    return text != kjson::str(kjson::at(answers, kjson::str(matches).toStdString()));
}

bool choiceFails(const kjson::Object &field, const kjson::Value *answer, int fileCount)
{
    // An optional field passes whatever the answer is, even with `require_all` set.
    if (!kjson::isTrue(field, "required"))
        return false;
    const QString type = kjson::str(kjson::at(field, "type"));
    if (type == u"check")
        return !(answer && answer->is_bool() && answer->get_bool());
    // Files are judged by the count the caller passes, not by `answer`.
    if (type == u"file")
        return fileCount == 0;
    if (type == u"multi") {
        const kjson::Array *list = answer ? answer->if_array() : nullptr;
        const qsizetype chosen = list ? qsizetype(list->size()) : 0;
        if (chosen == 0)
            return true;
        // With `require_all` the number chosen must equal the number of enabled options: two of
        // three fails. Disabled options are not counted, since they could not be chosen.
        return kjson::isTrue(field, "require_all") && chosen != enabledOptions(field).size();
    }
    return kjson::str(answer).isEmpty();
}

QString displayText(const kjson::Object &field, const kjson::Value *answer)
{
    const QList<kjson::Object> options = enabledOptions(field);
    const auto labelOf = [&options](const kjson::Value *value) {
        const QString text = kjson::str(value);
        for (const kjson::Object &option : options) {
            if (kjson::str(kjson::at(option, "value")) != text)
                continue;
            const kjson::Value *label = kjson::at(option, "label");
            // A missing or null label falls back to the value, while an empty label is shown as it
            // is. A value that no enabled option has is shown as its own text.
            return label && !label->is_null() ? kjson::str(label) : text;
        }
        return text;
    };
    if (answer && answer->is_array()) {
        QStringList parts;
        for (const kjson::Value &item : answer->get_array())
            parts << labelOf(&item);
        return parts.join(QStringLiteral(", "));
    }
    if (kjson::str(kjson::at(field, "type")) == u"check")
        return answer && answer->is_bool() && answer->get_bool() ? QStringLiteral("✓")
                                                                 : QStringLiteral("—");
    return labelOf(answer);
}

QStringList extensionsOf(const kjson::Object &field)
{
    QStringList own;
    if (const kjson::Value *list = kjson::at(field, "extensions"); list && list->is_array())
        for (const kjson::Value &item : list->get_array())
            if (item.is_string())
                own << kjson::qstr(item.get_string());
    // The defaults below apply only when the field lists no text entries; a list holding nothing
    // but other kinds counts as no list.
    if (!own.isEmpty())
        return own;
    QStringList out = {QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                       QStringLiteral("webp")};
    if (kjson::str(kjson::at(field, "accept")) != u"image")
        out << QStringLiteral("pdf");
    return out;
}

QString fileNameOf(const QString &path)
{
    // Either separator may be the last one. With neither, both searches give -1 and the cut at 0
    // keeps the whole name.
    const qsizetype cut = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return path.mid(cut + 1);
}

QList<int> acceptedDrops(const kjson::Object &field, const QStringList &names)
{
    QStringList allowed;
    for (const QString &extension : extensionsOf(field))
        allowed << extension.toLower();
    QList<int> out;
    for (int i = 0; i < names.size(); ++i) {
        const QString &name = names.at(i);
        // The part after the last dot decides, in lower case: "scan.final.PDF" is compared as
        // "pdf".
        const QString extension = name.mid(name.lastIndexOf(u'.') + 1).toLower();
        if (allowed.contains(extension))
            out << i;
    }
    return out;
}

QList<Part> submissionParts(const kjson::Object &query, const kjson::Object &answers,
                            const kjson::Object &model)
{
    // Later writes win: the query first, then the answers, then the protocol marker, action, nonce
    // and draft token. An answer that happens to be named "action" therefore cannot replace the
    // real one. The form name is taken from `query`, not from the merged fields.
    kjson::Object fields = query;
    for (const auto &entry : answers)
        fields[entry.key()] = entry.value();
    const ProtocolKey protocol = protocolKeyOf(kjson::str(kjson::at(query, "form")));
    if (!protocol.key.isEmpty())
        fields[kjson::jstr(protocol.key)] = kjson::jstr(protocol.value);
    fields["action"] = "create";
    fields["form_nonce"] = kjson::jstr(kjson::str(kjson::at(model, "form_nonce")));
    // The token is sent only when the model has one; the nonce above is always sent, as an empty
    // text if need be.
    if (const kjson::Value *token = kjson::at(model, "draft_token"); token && !token->is_null())
        fields["draft_token"] = kjson::jstr(kjson::str(token));
    QList<Part> out;
    for (const auto &entry : fields)
        addValueParts(out, kjson::qstr(entry.key()), entry.value());
    return out;
}

QStringList uploadNames(const QList<kjson::Object> &sections)
{
    QStringList out;
    for (const kjson::Object &section : sections) {
        for (const kjson::Object &field : fieldsOf(section)) {
            // Here `upload` must be the literal true, which is stricter than in `seedAnswers`. A
            // name shared by several fields is listed once, at its first place.
            if (kjson::str(kjson::at(field, "type")) != u"file" || !kjson::isTrue(field, "upload"))
                continue;
            const QString name = kjson::str(kjson::at(field, "name"));
            if (!out.contains(name))
                out << name;
        }
    }
    return out;
}

bool validConfirmation(const kjson::Object &form)
{
    // Both are needed: the nonce goes into the submission, and without sections there would be
    // nothing to confirm.
    return !kjson::str(kjson::at(form, "form_nonce")).isEmpty() && !sectionsOf(form).isEmpty();
}

kjson::Object confirmationAnswers(const kjson::Object &form)
{
    kjson::Object out;
    for (const kjson::Object &section : sectionsOf(form)) {
        for (const kjson::Object &field : fieldsOf(section)) {
            const kjson::Value *value = kjson::at(field, "value");
            // Every field is taken, with no skipping by type, and a missing value becomes an empty
            // text. Unlike in `seedAnswers`, the last of several fields with one name wins.
            out[kjson::str(kjson::at(field, "name")).toStdString()] =
                value ? *value : kjson::Value("");
        }
    }
    return out;
}

} // namespace guided_form
