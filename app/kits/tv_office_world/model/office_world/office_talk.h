#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The office agent conversation's answer (`talk` in talk version 2, `chat` in the note
/// dialect) as the conversation panel shows it. Value types, widget-free; any thread.
///
/// Reading rules: nothing throws. A member that is not a map reads as an empty map, a list
/// that is not a list as none (members that are not maps left out), texts through
/// `kjson::str`, whole numbers through `kjson::integer`, flags only for JSON true.
namespace office_world {

/// The agent's turn (`turn`): running while `state` is neither blank nor "done".
struct OTalkTurn {
    QString state;
    QString text;

    [[nodiscard]] bool active() const { return !state.isEmpty() && state != u"done"; }
    [[nodiscard]] static OTalkTurn fromJson(const kjson::Value *turn);
};

/// A file of a message: its name and size (a number in whole bytes, else the text as sent).
struct OTalkFile {
    QString name;
    QString size;
};

/// A message of the thread (`messages`); `own` for the role "user", `proposal` while its
/// proposal's status is "open" (`canNote` whether it may go as a note).
struct OTalkMessage {
    qint64 id = 0;
    bool own = false;
    QString text;
    QList<OTalkFile> files;
    bool proposal = false;
    bool canNote = false;
};

/// The conversation answer.
struct OTalkDoc {
    bool canTalk = false;
    bool canDelegate = false;
    /// `capabilities.bridge.available`.
    bool bridge = false;
    OTalkTurn turn;
    QList<OTalkMessage> messages;
    /// `live.label`.
    QString live;
    /// `subject.name`.
    QString subjectName;
    /// `thread` when it is a text.
    std::optional<QString> thread;
    /// `receipt.status` while `receipt` is a map (blank when it has none).
    std::optional<QString> receiptStatus;
    /// The note dialect's agent lines (`agent.messages`: a map's `text`, another value's text);
    /// none while that is not a list.
    std::optional<QStringList> agentLines;

    [[nodiscard]] static OTalkDoc fromJson(const kjson::Object &answer);
};

/// What the conversation is about, as its opener hands it over (a task's or a thread's
/// record): its title, thread, key and progress line as texts, and the key as written (posted
/// back as it is: a number stays a number, none is null).
struct OTalkSubject {
    QString title;
    QString thread;
    QString key;
    QString progress;
    kjson::Value keyValue;

    [[nodiscard]] static OTalkSubject fromJson(const kjson::Object &subject);
};

/// The access answer as the conversation reads it: its texts (`copy`, every member as text;
/// none when no map) and whether the conversation speaks the thread protocol (`talk_version`
/// is 2).
struct OTalkAccess {
    QHash<QString, QString> texts;
    bool talkV2 = false;

    [[nodiscard]] static OTalkAccess fromJson(const kjson::Object &answer);
};

} // namespace office_world
