#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The decision of a poll: when and how the meeting takes place, the notes (blank ones left
/// out) and the address of its calendar event.
struct SchedulePollDecision {
    QString when;
    QString how;
    QStringList notes;
    QString eventUrl;
};

/// The poll itself (the answer's `poll` map).
struct SchedulePollInfo {
    QString title;
    QString status;
    QString statusLabel;
    QString organizer;
    QString time;
    QString pause;
    QString deadline;
    QString answered;
    QString location;
    QString purpose;
    QStringList resources;
    QString webUrl;
    qint64 membersCount = 0;
    bool showExpiredHelp = false;
    bool organizerTools = false;
    std::optional<SchedulePollDecision> decision;
};

/// The member's own answer (the answer's `me` map).
struct SchedulePollMe {
    bool responded = false;
    bool votingOpen = false;
    qint64 choice1 = 0;
    qint64 choice2 = 0;
    qint64 choice3 = 0;
    bool anytime = false;
    QString comment;
};

/// One option the member may choose, as its select lists it.
struct SchedulePollChoice {
    qint64 id = 0;
    QString when;
    bool busyForMe = false;
};

/// One option of the results: its counts as the server wrote them and who chose it how.
struct SchedulePollResult {
    QString id;
    QString when;
    QString ok;
    QString score;
    QString any;
    qint64 anyCount = 0;
    bool leader = false;
    bool decided = false;
    QStringList first;
    QStringList second;
    QStringList third;
    QStringList busy;
    QStringList resourcesTaken;
};

/// One choice of a member: its caption, when, and its rank (1 to 3).
struct SchedulePollMemberChoice {
    QString label;
    QString when;
    qint64 rank = 0;
};

/// One member's answer.
struct SchedulePollMember {
    QString name;
    bool responded = false;
    bool anytime = false;
    QList<SchedulePollMemberChoice> choices;
    QString comment;
};

/// A scheduling poll (`schedule_poll_page.php`, also the answer of a vote). No answer fails:
/// texts read as they come (a number as its digits, another kind as ""), flags only as the
/// literal true, ids, ranks and counts as whole numbers (`kjson::integer`: a number's whole
/// part or a text holding one, else 0), name lists as their entries' text (a list or map as its
/// JSON); `poll`, `labels` and a decision that are no map read as empty (no decision), a `me`
/// that is no map as no answer of the member's own, lists of another kind as none and their
/// entries that are not maps skipped. A missing label reads "". Value type.
struct SchedulePollPage {
    SchedulePollInfo poll;
    std::optional<SchedulePollMe> me;
    QList<SchedulePollChoice> choiceOptions;
    QList<SchedulePollResult> options;
    QList<SchedulePollMember> members;
    /// What a vote's answer says (shown once as a toast).
    QString message;
    kjson::Labels labels;

    [[nodiscard]] QString label(QStringView key) const
    {
        return labels.entries.value(key.toString());
    }

    [[nodiscard]] static SchedulePollPage fromJson(const kjson::Object &answer);
};
