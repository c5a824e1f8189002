/*
 * Reads the record assistant's page setup and its replies from the server's JSON objects into
 * plain values.
 */
#include "screens/common/model/record_assistant_page.h"

RecordAssistantPage RecordAssistantPage::fromJson(const kjson::Object &answer)
{
    RecordAssistantPage page;
    if (const kjson::Object *i18n = kjson::obj(kjson::at(answer, "i18n"))) {
        // Each key is passed with its length, so it needs no terminator. A blank word is stored as
        // "", which `word` also returns for an absent name, so callers see no difference.
        for (const auto &entry : *i18n)
            page.words.insert(QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size())),
                              kjson::trimmed(&entry.value()));
    }
    if (const kjson::Object *agent = kjson::obj(kjson::at(answer, "agent"))) {
        page.agentAvatar = kjson::trimmed(*agent, "avatar");
        page.agentEmoji = kjson::trimmed(*agent, "emoji");
        page.agentName = kjson::trimmed(*agent, "name");
    }
    page.owuiUrl = kjson::str(answer, "owui_url");
    return page;
}

RecordAssistantReply RecordAssistantReply::fromJson(const kjson::Object &answer)
{
    return {kjson::trimmed(answer, "content"), kjson::trimmed(answer, "owui_chat_url"),
            kjson::str(answer, "error")};
}
