#pragma once

#include "core/json.h"
#include "screens/reports/model/report_attachment.h"
#include "screens/reports/model/report_card.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

/// Who wrote a report message.
enum class ReportAuthorKind { mine, pellix, agent, person };

/// One member of a report's chat group: its `uid` and `name` as `str`, its number as `integer`
/// (0 for none), and whether its `kind` is exactly "agent".
struct ReportPanelGroupMember {
    QString uid;
    QString name;
    qint64 number = 0;
    bool agent = false;

    [[nodiscard]] static ReportPanelGroupMember fromJson(const kjson::Object &member);
};

/// A report's chat group as the report panel's strip shows it (the `group` map of
/// report_panel.php?group=1, or of a `group_ensure` answer). Flags are true only for the JSON
/// literal true; the links read `trimmed`, the conversation number as `integer` (0 for none);
/// `members` keeps the member maps (a list of another kind reads as none). Nothing fails.
struct ReportPanelGroup {
    bool exists = false;
    bool canJoin = false;
    bool isMember = false;
    bool archived = false;
    QString deepLink;
    QString webUrl;
    qint64 conversationId = 0;
    QList<ReportPanelGroupMember> members;

    /// The user numbers (at least 1) of the members that are agents.
    [[nodiscard]] QSet<qint64> agentUids() const;

    [[nodiscard]] static ReportPanelGroup fromJson(const kjson::Object &group);
};

/// One comment of a report's conversation in the panel. `id` is a JSON number's whole part
/// (0 for anything else); texts read as `str`; the flags are true only for the JSON literal
/// true; `userId` reads as `integer` (-1 for none that reads); `card` is the reply card
/// (`reportCardOf`); `attachments` are the attachments the card's gallery does not show
/// (`reportCardOtherAttachments`, each read as `ReportAttachment`), which the file rows draw.
struct ReportPanelMessage {
    qint64 id = 0;
    qint64 userId = -1;
    QString userName;
    QString userPhoto;
    QString authorKind;
    QString at;
    QString text;
    bool isMine = false;
    bool isPellix = false;
    bool isBot = false;
    std::optional<ReportCard> card;
    QList<ReportAttachment> attachments;

    /// The author: the viewer (`is_mine`, or `user_id` equal to a positive `myUid`), the
    /// assistant persona, another automated agent (flags, kind words or `agentUids`), else a
    /// person.
    [[nodiscard]] ReportAuthorKind author(const QSet<qint64> &agentUids, qint64 myUid) const;

    [[nodiscard]] static ReportPanelMessage fromJson(const kjson::Object &message);
};

/// The report itself as the panel shows it (the `report` map of report_view_page.php). Texts
/// read as `str` ("" for none); the flags are true only for the JSON literal true; the
/// reporter's number is a JSON number's whole part (0 for none). `present` says the map was
/// there and not empty.
struct ReportPanelReport {
    bool present = false;
    QString subject;
    QString status;
    QString statusLabel;
    QString statusColor;
    QString typeLabel;
    QString createdAt;
    QString openAge;
    QString resolvedBy;
    QString resolvedAt;
    QString pageTitle;
    QString contextLabel;
    QString description;
    QString releaseNote;
    bool awaiting = false;
    bool completed = false;
    qint64 reporterId = 0;
};

/// The answer of report_view_page.php as the report panel reads it: the report and the comments
/// of its `timeline` (entries of `kind` "comment"), in the order of their ids (ties keep the
/// server's order). `fromJson` throws `KShapeError` when the reporter's `id` is there but no
/// number (a failed load); a `report` that is no map reads as empty, a `timeline` that is no
/// list as no comments, entries that are no maps are skipped. Value type.
struct ReportPanelPage {
    ReportPanelReport report;
    QList<ReportPanelMessage> messages;

    [[nodiscard]] static ReportPanelPage fromJson(const kjson::Object &answer);
};

/// The group answer of report_panel.php?group=1: the signed-in user's number `me` (0 for none or
/// null) and the group when `group` is a map. `fromJson` throws `KShapeError` when `me` is there
/// but no number (a failed load).
struct ReportPanelGroupAnswer {
    qint64 me = 0;
    std::optional<ReportPanelGroup> group;

    /// The answer's `group` when it is a map (the group answer's, or a `group_ensure` answer's).
    [[nodiscard]] static std::optional<ReportPanelGroup> groupOf(const kjson::Object &answer);
    [[nodiscard]] static ReportPanelGroupAnswer fromJson(const kjson::Object &answer);
};

/// The picture of a report list row: the first of `thumb_url`, `photo_url`, `thumbnail`,
/// `image_url` that begins with "http" (trimmed); else empty.
[[nodiscard]] QString reportListThumb(const kjson::Object &row);

/// One row of the report panel's list. `id` reads as `integer` (a number in text too, 0 for
/// none); texts as `str` ("" for none), `thumb` as `reportListThumb`; `awaiting` and `working`
/// are true only for the JSON literal true, `confirmRefused` only for `can_confirm` false. The
/// latest message (`last`) is there when it is a map with members; its `mine` is true only for
/// true. Value type; two rows are equal when everything they show is.
struct ReportPanelRow {
    qint64 id = 0;
    QString subject;
    QString status;
    QString statusLabel;
    QString statusColor;
    QString createdLabel;
    QString thumb;
    bool awaiting = false;
    bool working = false;
    bool confirmRefused = false;
    bool hasLast = false;
    bool lastMine = false;
    QString lastWho;
    QString lastAt;
    QString lastPhoto;
    QString lastText;

    bool operator==(const ReportPanelRow &) const = default;

    [[nodiscard]] static ReportPanelRow fromJson(const kjson::Object &row);
};

/// The answer of report_panel.php for one page of the list: the rows, the count of each tab
/// (`counts`, every member read as `integer`; a `counts` that is no map reads as none), whether
/// more pages follow (only the JSON literal true) and the signed-in user's number when `me` is
/// one. `fromJson` throws `KShapeError` when `me` is there, not null and no number, or when
/// `items` is there but no list (a failed load); entries that are no maps are skipped.
struct ReportPanelListPage {
    std::optional<qint64> me;
    QList<ReportPanelRow> items;
    QHash<QString, qint64> counts;
    bool hasMore = false;

    [[nodiscard]] static ReportPanelListPage fromJson(const kjson::Object &answer);
};
