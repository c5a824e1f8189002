#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <string_view>

/// One item of a report's conversation: a status move (`kind` "status": who, when, the status
/// label and the CSS colour text the server gave) or a comment (any other kind: its author,
/// photo, time and text, whether it is the user's own). Texts read as `str` ("" for none), flags
/// are true only for the JSON literal true. `source` keeps the item as it came: the comment's
/// text is drawn from it with its translations, and its reply card and attachments are read from
/// it by the card's readers.
struct ReportDetailEntry {
    kjson::Object source;
    QString id;
    QString kind;
    QString userName;
    QString userPhoto;
    QString at;
    QString text;
    QString actor;
    QString statusLabel;
    QString statusColor;
    bool mine = false;
    bool translationPending = false;

    [[nodiscard]] bool isStatus() const { return kind == u"status"; }
    [[nodiscard]] bool isComment() const { return kind == u"comment"; }

    [[nodiscard]] static ReportDetailEntry fromJson(const kjson::Object &item);
};

/// A task linked to a report, as its row shows it: every text read as `str` ("" for none), the
/// id as `integer` (0 for none; the row then opens task 0, as the server gave it).
struct ReportDetailTask {
    qint64 id = 0;
    QString title;
    QString assignee;
    QString due;
    QString status;
    QString statusLabel;

    [[nodiscard]] static ReportDetailTask fromJson(const kjson::Object &task);
};

/// One row of a report's status history: texts as `str` ("" for none); `statusColor` is the
/// CSS colour text the server gave, which the row reads with its slate fallback.
struct ReportDetailHistoryEntry {
    QString actor;
    QString actorPhoto;
    QString actorRole;
    QString statusLabel;
    QString statusColor;
    QString at;

    [[nodiscard]] static ReportDetailHistoryEntry fromJson(const kjson::Object &row);
};

/// A status move of the workflow panel: the status it moves to, its label, Font Awesome icon
/// name and CSS colour text as `str` ("" for none), and whether it is disabled, the current
/// status, or asks for the minutes spent (each true only for the JSON literal true).
struct ReportDetailAction {
    QString status;
    QString label;
    QString icon;
    QString color;
    bool disabled = false;
    bool current = false;
    bool needsMinutes = false;

    [[nodiscard]] static ReportDetailAction fromJson(const kjson::Object &entry);
};

/// A person a report names (its reporter, who resolved it): texts as `str` ("" for none, a number
/// as its digits), `at` when they acted, the departments' text members (others skipped).
struct ReportDetailPerson {
    QString id;
    QString name;
    QString photo;
    QString role;
    QString at;
    QStringList departments;

    [[nodiscard]] static ReportDetailPerson fromJson(const kjson::Object &person);
};

/// The incident block of a report. `filled` is true when any member of the block (the six below
/// or any other) reads as a text that is not blank; the panel shows only then.
struct ReportDetailIncident {
    bool filled = false;
    QString department;
    QString sector;
    QString date;
    QString reason;
    QString objective;
    QString solution;

    [[nodiscard]] static ReportDetailIncident fromJson(const kjson::Object &incident);
};

/// The facts of a report the page shows: its id, kind and status (with the CSS colour text the
/// server gave, read with a slate fallback where drawn), where it was reported from, whether it
/// awaits the user, who reported and who resolved it, the release note, the minutes spent and
/// the reopen count (`integer`, 0 for none), the dates and ages as the server wrote them, the
/// assistant's usage (only when `ai_usage` is a map) and the solution times (only when
/// `solution_time.available` is the literal true). Texts read as `str` ("" for none), flags are
/// true only for the JSON literal true, and a member of another kind reads as empty. The subject
/// and description are read from `report` with their translations where they are drawn.
struct ReportDetailFacts {
    struct Usage {
        QString tokens;
        QString cost;
    };
    struct SolutionTime {
        QString total;
        QString business;
    };

    QString id;
    QString type;
    QString typeLabel;
    QString viewLabel;
    QString statusLabel;
    QString statusColor;
    qint64 reopenCount = 0;
    bool qaHumanReview = false;
    bool awaiting = false;
    QString awaitingNotice;
    bool translationPending = false;
    QString contextLabel;
    QString pageUrl;
    QString pageTitle;
    bool pageIsLink = false;
    QString clientSiteUrl;
    QString systemPath;
    ReportDetailPerson reporter;
    ReportDetailPerson resolvedBy;
    ReportDetailIncident incident;
    QString releaseNote;
    QString releasePublishedAt;
    qint64 resolutionMinutes = 0;
    QString createdAt;
    QString updatedAt;
    QString openAge;
    std::optional<Usage> aiUsage;
    std::optional<SolutionTime> solutionTime;

    [[nodiscard]] static ReportDetailFacts fromJson(const kjson::Object &report);
};

/// What the user may do with a report (the page's `can`): confirm it (for themselves or on
/// another's behalf), reopen it, manage it, approve its triage and edit its minutes. Each flag
/// is true only for the JSON literal true; a `can` that is no map allows nothing. Value type.
struct ReportDetailRights {
    bool confirm = false;
    bool confirmOnBehalf = false;
    bool reopen = false;
    bool manage = false;
    bool approveTriage = false;
    bool editMinutes = false;

    [[nodiscard]] static ReportDetailRights fromJson(const kjson::Object &can);
};

/// The answer of report_view_page.php for one report: its web address, the texts map the page
/// draws with, the report itself (handed on as it came for the hero, the workflow panel and the
/// conversation, which read its texts with their translations), what the user may do (`can`), the
/// report's facts read once (`facts`), the history count of the tab, the linked tasks and status
/// history, the workflow's status moves and the conversation as records. No answer
/// fails the load: texts read as `str` ("" for none), the count as `integer` (0 for none), a map
/// member that is no map reads as an empty one, and a list member that is no list as an empty list
/// (entries that are not maps skipped). Value type.
struct ReportDetailPage {
    QString webUrl;
    QHash<QString, QString> labels;
    kjson::Object report;
    ReportDetailRights can;
    ReportDetailFacts facts;
    qint64 historyCount = 0;
    QList<ReportDetailEntry> timeline;
    QList<ReportDetailTask> linkedTasks;
    QList<ReportDetailHistoryEntry> history;
    QList<ReportDetailAction> actions;

    /// The `labels` entry `key` (`str`); "" when it has none.
    [[nodiscard]] QString label(const QString &key) const;

    [[nodiscard]] static ReportDetailPage fromJson(const kjson::Object &answer);
};
