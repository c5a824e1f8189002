#include "dadi/model/dadi_deadline.h"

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
    DadiDeadlineReply reply;
    reply.ok = kjson::isTrue(kjson::at(body, "ok"));
    reply.dueDate = kjson::str(kjson::at(body, "due_date"));
    if (const kjson::Object *who = kjson::obj(kjson::at(body, "editor")))
        reply.editorName = kjson::str(kjson::at(*who, "name"));
    reply.editToken = kjson::str(kjson::at(body, "edit_token"));
    reply.version = kjson::str(kjson::at(body, "version"));
    reply.copy = textsOf(kjson::at(body, "copy"));
    reply.error = kjson::str(kjson::at(body, "error"));
    return reply;
}

} // namespace area::dadi
