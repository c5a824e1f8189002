#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

/// The record assistant's presentation (the answer of record_assistant_page.php for an entity
/// type): the server's own words by name (`i18n`, each trimmed; a blank one reads as none, so
/// the built-in text serves), the agent's avatar address, emoji and name (trimmed; blank when
/// missing) and the chat page's address (`owui_url`). Maps of another kind read as empty;
/// nothing fails, the built-in texts and the default agent serve instead. Value type.
struct RecordAssistantPage {
    QHash<QString, QString> words;
    QString agentAvatar;
    QString agentEmoji;
    QString agentName;
    QString owuiUrl;

    /// The server's word `name`; "" when it sent none.
    [[nodiscard]] QString word(const QString &name) const { return words.value(name); }

    [[nodiscard]] static RecordAssistantPage fromJson(const kjson::Object &answer);
};

/// The assistant's answer to a question: its reply and the chat page's address (both trimmed),
/// and the server's reason when there is no reply (`error`, as text).
struct RecordAssistantReply {
    QString content;
    QString owuiChatUrl;
    QString error;

    [[nodiscard]] static RecordAssistantReply fromJson(const kjson::Object &answer);
};
