#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// A file of a lead (a photo, an analysis attachment): its name, type and web address.
struct LeadFile {
    QString name;
    QString mime;
    QString url;
};

/// One line of the lead's overview.
struct LeadDetailRow {
    QString label;
    QString value;
};

/// A budget web page the lead converts into: its tone (the button's name), label and address.
struct LeadBudgetLink {
    QString tone;
    QString label;
    QString url;
};

/// A block of the lead's analysis; `content` without carriage returns.
struct LeadAnalysisBlock {
    QString title;
    QString content;
};

/// A task linked to the lead; `owners` keeps the names that are not empty.
struct LeadTask {
    qint64 id = 0;
    QString status;
    QString statusLabel;
    QString title;
    QString summary;
    QString priorityLabel;
    QStringList owners;
    QString dueAt;
    QString completedAt;
    QString department;
};

/// A visit of the lead; `attendees` keeps every entry's text, empty ones included.
struct LeadVisit {
    QString address;
    QString scheduledAt;
    QStringList attendees;
    QString summary;
    QList<LeadFile> photos;
};

/// One entry of the lead's history.
struct LeadHistoryEntry {
    QString actor;
    QString title;
    QString meta;
    QString at;
};

/// A comment of the team on the lead, maybe asking for a correction.
struct LeadComment {
    qint64 id = 0;
    bool resolved = false;
    bool correction = false;
    QString userName;
    QString createdAt;
    QString body;
    QString resolvedByName;
    QString resolvedAt;
};

/// The lead itself (the page's `lead` map).
struct LeadRecord {
    QString id;
    QString name;
    QString status;
    QString statusLabel;
    QString companyName;
    QString companyTypeLabel;
    QString email;
    QString phone;
    QString source;
    QString sourceLabel;
    QString needsSummary;
    QString ideaNotes;
    QString painPoints;
    QString expectedDelivery;
    QString visitMode;
    QString visitAddress;
    QString visitNotes;
    QString preVisitAssignedUserName;
    QString preVisitDepartmentName;
    qint64 convertedClientId = 0;
};

/// The answer of one lead (`leads_page.php?lead=<id>`). No answer fails the load here: a map
/// that is missing or of another kind (`lead`, `stages`, `counts`, `convert`, `web_tab_url`,
/// `task_labels`, `t`) reads as empty, a list that is no list as none and its entries that are
/// not maps are skipped. Texts are read as the server writes them (a number as its digits),
/// counts and ids as whole numbers (0 when they do not read), flags as the JSON literal true
/// only. `linkedTasks` is there only when `linked_task_list` is a list (the tasks section shows
/// then, even for an empty list). The texts maps keep their non-empty texts. Value type.
struct LeadDetailPage {
    LeadRecord lead;
    bool canManage = false;
    QString webUrl;
    QString portalUrl;
    QString taskCreateUrl;
    /// The lead's web pages by tab ("meeting", "tasks", "documents", "previews", …).
    QHash<QString, QString> webTabUrls;
    bool analysisDone = false;
    bool visitDone = false;
    bool convertDone = false;
    bool meeting = false;
    /// The counts by key ("linked_tasks", "tasks", "documents", "previews").
    QHash<QString, qint64> counts;
    QList<LeadBudgetLink> budget;
    QString demandUrl;
    bool canConvertClient = false;
    std::optional<QList<LeadTask>> linkedTasks;
    qint64 legacyTaskCount = 0;
    /// The task section's own texts ("total", "open", "done", "not_set", "due", "completed").
    QHash<QString, QString> taskLabels;
    QList<LeadDetailRow> detailRows;
    QList<LeadFile> projectPhotos;
    QList<LeadFile> visitPhotos;
    QList<LeadAnalysisBlock> analysisBlocks;
    QList<LeadFile> analysisFiles;
    QList<LeadVisit> visits;
    QList<LeadHistoryEntry> history;
    QList<LeadComment> comments;
    /// The page's texts (`t`).
    kjson::Labels texts;

    [[nodiscard]] static LeadDetailPage fromJson(const kjson::Object &answer);
};
