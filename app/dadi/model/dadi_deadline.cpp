#include "dadi/model/dadi_deadline.h"
#include "core/json_fields.h"

namespace area::dadi {

namespace {

DadiDeadlineTexts textsOf(const kjson::Value *copy)
{
    const kjson::Object *map = kjson::obj(copy);
    if (!map)
        return std::nullopt;
    QHash<QString, QString> texts;
    for (const auto &entry : *map) {
        if (!entry.value().is_null())
            texts.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                         kjson::str(&entry.value()));
    }
    return texts;
}

} // namespace

DadiDeadlineEditor DadiDeadlineEditor::fromJson(const kjson::Object &editor)
{
    return {kjson::isTrue(kjson::at(editor, "can_edit")),
            kjson::isTrue(kjson::at(editor, "requires_badge")), textsOf(kjson::at(editor, "copy"))};
}

DadiDeadlineReply DadiDeadlineReply::fromJson(const kjson::Object &body)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&DadiDeadlineReply::ok, "ok"),
                   kfield::text(&DadiDeadlineReply::dueDate, "due_date"),
                   kfield::text(&DadiDeadlineReply::editToken, "edit_token"),
                   kfield::text(&DadiDeadlineReply::version, "version"),
                   kfield::text(&DadiDeadlineReply::error, "error")};
    DadiDeadlineReply reply = kfield::read<DadiDeadlineReply>(body, kFields);
    if (const kjson::Object *who = kjson::obj(kjson::at(body, "editor")))
        reply.editorName = kjson::str(kjson::at(*who, "name"));
    reply.copy = textsOf(kjson::at(body, "copy"));
    return reply;
}

} // namespace area::dadi
