#pragma once

#include "core/json.h"
#include "screens/requests/model/overtime_board_item.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// One line of a purchase waiting for approval: its name and quantity (0 when missing or no
/// number).
struct ApprovalLine {
    QString name;
    double quantity = 0.0;
};

/// One approval stage of a purchase: its label, who decided it ("" while nobody has) and its
/// status word ("approved", "rejected", anything else still open).
struct ApprovalStage {
    QString label;
    QString decidedBy;
    QString status;
};

/// The text of a tag on an approval panel task: its label and tone word.
struct ApprovalTonedText {
    QString label;
    QString tone;
};

/// One card of the approvals inbox: a request of one of the server's kinds (overtime, absence,
/// correction, purchase …) or a task of the approval panel. Every member reads as `kjson::str`
/// does ("" when missing), counts and amounts as 0, flags as `kjson::isTrue`; the reason,
/// comment and blocked reason are trimmed. `canApprove` is false only when the server sends
/// `can_approve: false`. Lines, stages and tags keep their object entries only. `args` (the
/// route arguments of a panel task) is passed on to the route as it came.
///
/// `sentKind`, `sentId`, `sentTaskId` and `sentTicketId` are the identity members as sent
/// (numbers stay numbers, null when missing), echoed in a decision's body. Value type.
struct ApprovalItem {
    kjson::Value sentKind;
    kjson::Value sentId;
    kjson::Value sentTaskId;
    kjson::Value sentTicketId;

    QString kind;
    QString id;
    QString taskId;
    qint64 number = 0; ///< `id` as a whole number, for the task page's route
    QString personName;
    QString title;
    QString date;
    QString endDate;
    QString startTime;
    QString endTime;
    QString subtypeLabel;
    qint64 minutes = 0;
    QString linkedLabel;
    QString originalInTime;
    QString originalOutTime;
    QString requestedInTime;
    QString requestedOutTime;
    QString supplier;
    double totalAmount = 0.0;
    QString ticketCode;
    QString ticketTitle;
    QString receiptDeadline;
    QString financeDueDate;
    QList<ApprovalLine> lines;
    QList<ApprovalStage> stages;
    QString reason;
    QString comment;
    QString approveBlockedReason;
    bool asap = false;
    bool canApprove = true;
    bool needsBoard = false;
    OvertimeBoardItem board;

    // A panel task's own members.
    QString label;
    QString originLabel;
    QString deptLabel;
    QString hint;
    bool overdue = false;
    QList<ApprovalTonedText> tags;
    QString pageUrl;
    QString route;
    kjson::Object args;

    /// The card's identity: `task_id` on the panel, `id` otherwise.
    [[nodiscard]] const QString &cardId(bool panel) const { return panel ? taskId : id; }

    [[nodiscard]] static ApprovalItem fromJson(const kjson::Object &item);
};

/// A link beside the kinds (e.g. another inbox): its route key, label and waiting count.
struct ApprovalExtra {
    QString key;
    QString label;
    qint64 count = 0;
};

/// The inbox summary of `approvals.php`: the kinds in order, the waiting count per kind, the
/// kinds' captions and the extra links. A `kinds` or `extra` member that is no list, or a count
/// that is no number, fails the load (`KShapeError`); missing members, null entries and counts
/// read as none or 0; `counts` and `labels` that are no maps read as empty. Value type.
struct ApprovalsSummary {
    QStringList kinds;
    QHash<QString, qint64> counts;
    QHash<QString, QString> captions;
    QList<ApprovalExtra> extras;

    [[nodiscard]] static ApprovalsSummary fromJson(const kjson::Object &answer);
};

/// One kind's list of `approvals.php?kind=…`: its items and the web page's address. An `items`
/// member that is no list, or an entry that is no object, fails the load (`KShapeError`); a
/// missing or null list reads as none. Value type.
struct ApprovalList {
    QList<ApprovalItem> items;
    QString webUrl;

    [[nodiscard]] static ApprovalList fromJson(const kjson::Object &answer);
};

/// The approval panel of `pending_approvals.php`: its tasks and its button captions
/// ("approve", "return"). An `items` member that is no list fails the read (`KShapeError`);
/// entries that are no objects are left out; `labels` that is no map reads as none. Value type.
struct ApprovalPanel {
    QList<ApprovalItem> tasks;
    QHash<QString, QString> labels;

    [[nodiscard]] static ApprovalPanel fromJson(const kjson::Object &answer);
};
