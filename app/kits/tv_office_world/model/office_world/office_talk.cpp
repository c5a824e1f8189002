/*
 * Turns the JSON answers for the office conversation into plain values in one pass.
 * OTalkDoc::fromJson is the centre: it hands the turn to OTalkTurn and fills the messages, their
 * files and the optional parts itself. The subject and access readers stand apart and work from
 * answers of their own. Nothing is shared between calls, so a result depends on its argument
 * alone.
 */
#include "kits/tv_office_world/model/office_world/office_talk.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace office_world {

OTalkTurn OTalkTurn::fromJson(const kjson::Value *turn)
{
    const kjson::Object state = kjson::object(turn);
    return {kjson::str(kjson::at(state, "state")), kjson::str(kjson::at(state, "text"))};
}

OTalkDoc OTalkDoc::fromJson(const kjson::Object &answer)
{
    OTalkDoc out;
    const kjson::Object caps = kjson::object(kjson::at(answer, "capabilities"));
    out.canTalk = kjson::isTrue(kjson::at(caps, "can_talk"));
    out.canDelegate = kjson::isTrue(kjson::at(caps, "can_delegate"));
    out.bridge = kjson::isTrue(kjson::at(kjson::object(kjson::at(caps, "bridge")), "available"));
    out.turn = OTalkTurn::fromJson(kjson::at(answer, "turn"));
    for (const kjson::Object &message : kjson::objects(kjson::at(answer, "messages"))) {
        OTalkMessage m;
        m.id = kjson::integer(kjson::at(message, "id"));
        m.own = kjson::str(kjson::at(message, "role")) == u"user";
        m.text = kjson::str(kjson::at(message, "text"));
        for (const kjson::Object &file : kjson::objects(kjson::at(message, "files"))) {
            const kjson::Value *size = kjson::at(file, "size");
            // A JSON number is cut to whole bytes, so 2048.7 reads "2048"; a size sent as text,
            // such as "2 KB", is passed on unchanged.
            const std::optional<double> n = kjson::number(size);
            m.files.append({kjson::str(kjson::at(file, "name")),
                            n ? QString::number(qint64(*n)) : kjson::str(size)});
        }
        const kjson::Object offer = kjson::object(kjson::at(message, "proposal"));
        // Without a proposal map `offer` is empty, so the status is blank and both flags end up
        // false.
        m.proposal = kjson::str(kjson::at(offer, "status")) == u"open";
        m.canNote = kjson::isTrue(kjson::at(offer, "can_note"));
        out.messages.append(std::move(m));
    }
    out.live = kjson::str(kjson::at(kjson::object(kjson::at(answer, "live")), "label"));
    out.subjectName = kjson::str(kjson::at(kjson::object(kjson::at(answer, "subject")), "name"));
    const kjson::Value *thread = kjson::at(answer, "thread");
    // Tested by hand so that an absent or non-text thread stays nullopt, apart from a thread sent
    // as an empty text.
    if (thread && thread->is_string())
        out.thread = kjson::str(thread);
    if (const kjson::Object *receipt = kjson::obj(kjson::at(answer, "receipt")))
        out.receiptStatus = kjson::str(kjson::at(*receipt, "status"));
    const kjson::Object agent = kjson::object(kjson::at(answer, "agent"));
    if (const kjson::Array *list = kjson::arr(kjson::at(agent, "messages"))) {
        QStringList lines;
        for (const kjson::Value &line : *list)
            lines.append(line.is_object() ? kjson::str(line, "text") : kjson::str(&line));
        out.agentLines = lines;
    }
    return out;
}

OTalkSubject OTalkSubject::fromJson(const kjson::Object &subject)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&OTalkSubject::title, "title"), kfield::text(&OTalkSubject::thread, "thread"),
        kfield::text(&OTalkSubject::key, "key"), kfield::text(&OTalkSubject::progress, "progress")};
    OTalkSubject out = kfield::read<OTalkSubject>(subject, kFields);
    // The field table reads `key` as text; the raw value is copied as well, so that a key of 7 can
    // go back as the number 7 and not as "7".
    if (const kjson::Value *key = kjson::at(subject, "key"))
        out.keyValue = *key;
    return out;
}

OTalkAccess OTalkAccess::fromJson(const kjson::Object &answer)
{
    return {kjson::textMap(kjson::at(answer, "copy")),
            kjson::integer(kjson::at(answer, "talk_version")) == 2};
}

} // namespace office_world
