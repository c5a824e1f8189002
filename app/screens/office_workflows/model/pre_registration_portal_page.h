#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

/// One question of the pre-registration's question catalogue: its type and its text.
struct PortalQuestion {
    QString typeKey;
    QString question;
};

/// One tab of the portal's strip (`tabs`): its `key` and the server's `label`, texts as they come.
struct PortalTab {
    QString key;
    QString label;
};

/// One task of the progress card (`tasks`): texts as they come; done when `status` is "done".
struct PortalTask {
    QString title;
    QString status;
    QString assigneePhoto;
    QString assigneeName;
    QString startAt;
    QString dueAt;
    QString completedAt;

    [[nodiscard]] bool done() const { return status == u"done"; }
};

/// One line of the activity history (`history`): `action_label` when it is there and not null
/// (else none, and the line is titled by its `action`), `at` and `actor_name` as texts;
/// `details` is the server's free-form block the line's dialog shows (null when missing).
struct PortalHistoryItem {
    std::optional<QString> actionLabel;
    QString action;
    QString at;
    QString actorName;
    kjson::Value details;
};

/// One attachment (a photo or file of the record, a concept image): its address (`path`, else
/// `image_url`, else `image_path`: the first that is there and not null), its name (`name`, else
/// `title`, else `label`, by the same rule), its `summary` and `id`, texts as they come.
struct PortalAttachment {
    QString path;
    QString name;
    QString summary;
    QString id;

    [[nodiscard]] static PortalAttachment fromJson(const kjson::Object &attachment);
};

/// One AI suggestion run (`suggestions`): its `id`, `focus`, `created_at` and `actor_name` as
/// texts, and its parts as the server's free-form blocks, in the order they show ("title",
/// "summary", "talking_points", "product_suggestions", "catalog_matches",
/// "material_suggestions", "service_suggestions", "similar_projects", "next_steps",
/// "warnings"), those missing or null left out.
struct PortalSuggestion {
    QString id;
    QString focus;
    QString createdAt;
    QString actorName;
    QList<kjson::Value> parts;
};

/// The answer of a concept image's start (`image_start`): its `generation_id` (followed while
/// not empty) and the `title`, `summary` and `prompt` each status poll sends back, as texts. A
/// poll's answer (`image_status`, read the same way) tells its `status` as text.
struct PortalImageStart {
    QString generationId;
    QString title;
    QString summary;
    QString prompt;
    QString status;

    [[nodiscard]] static PortalImageStart fromJson(const kjson::Object &answer);
};

/// What a portal action answers for the user: its `message` as text ("" for none). Value type.
struct PortalActionAnswer {
    QString message;

    [[nodiscard]] static PortalActionAnswer fromJson(const kjson::Object &answer);
};

/// One reference of the concept images (`references`): its `label` and `path` as texts.
struct PortalReference {
    QString label;
    QString path;
};

/// The pre-registration's own texts the header and the overview show (`entry`), as they come.
struct PortalRecord {
    QString id;
    QString name;
    QString companyName;
    QString phone;
    QString email;
    QString expectedDelivery;
    QString visitAddress;
    QString needsSummary;
    QString ideaNotes;
    QString painPoints;
    QString visitNotes;
    /// The photo and file groups ("project_photos", "visit_photos", "analysis_files"), each
    /// under its key, in that order (a group that is no list has none).
    QList<std::pair<QString, QList<PortalAttachment>>> files;
};

/// A stored recording of a visit or a local meeting: its `path` and its `transcript`, texts as
/// they come.
struct PortalRecording {
    QString path;
    QString transcript;
};

/// One visit (`visits`): texts as they come; `when`, else `scheduled_at` when `when` is missing;
/// `vehicle_label`, `attendee_names` and `stops` as facts (a list's entries joined by " · "),
/// each under its key, empty ones kept; the `recording` map (none when it is no map); the
/// recording required only by the literal true. A visit is done once `km_in` is not empty.
struct PortalVisit {
    QString id;
    QString address;
    QString when;
    QString kmOut;
    QString kmIn;
    QList<std::pair<QString, QString>> facts;
    PortalRecording recording;
    bool recordingRequired = false;

    [[nodiscard]] bool done() const { return !kmIn.isEmpty(); }
};

/// One local meeting (the record's `local_meetings`, in the server's order): texts as they
/// come; `hasRecording` when `recording` is a map with a non-empty `path`.
struct PortalLocalMeeting {
    QString id;
    QString title;
    QString createdAt;
    QString createdByName;
    QString notes;
    PortalRecording recording;
    bool hasRecording = false;
};

/// One question of the visit checklist as the preparation card shows it, read from the
/// checklist's record (the server's or one made here): `id`, `type_key`, `question_text` and
/// `answer` as texts.
struct PortalChecklistLine {
    QString id;
    QString typeKey;
    QString question;
    QString answer;

    [[nodiscard]] static PortalChecklistLine fromJson(const kjson::Object &item);
};
/// Takes out the checklist questions whose `id` is `id`.
void portalRemoveChecklist(QList<kjson::Object> &checklist, const QString &id);
/// Sets the `answer` of the checklist questions whose `id` is `id`; false when none has it.
bool portalAnswerChecklist(QList<kjson::Object> &checklist, const QString &id,
                           const QString &answer);

/// The answer of the pre-registration portal (pre_registration_portal_page.php), read once where
/// it arrives. No member fails the load: a member of another kind reads as empty. Texts read as
/// `kjson::str` (a number as its digits, "" for null); `operator` counts only as the value true;
/// `progress` reads as a tolerant whole number (`kjson::integerOrHex`: a double's whole part, a
/// text in decimal or 0x-hexadecimal). `entry` (the pre-registration itself, its
/// texts and files read into `record`) and the checklist stay the records the portal's forms
/// send back (map entries of lists only); the tabs, tasks, history, suggestions, references,
/// images, visits and the record's local meetings are read into `PortalTab`s, `PortalTask`s,
/// `PortalHistoryItem`s, `PortalSuggestion`s, `PortalReference`s, `PortalAttachment`s,
/// `PortalVisit`s and `PortalLocalMeeting`s (a list of another kind reads as none, its entries
/// that are not maps are skipped). `labels` and
/// `status_labels` are texts maps read whole; `company_types` and `question_types` keep their
/// members' order for the choice lists; `question_catalog` gives each business area's questions.
/// A page without a record (the access-code card) is the empty page. Value type.
struct PreRegistrationPortalPage {
    kjson::Object entry;
    PortalRecord record;
    /// `entry.company_type` ("" when none).
    QString companyType;
    bool isOperator = false;
    qint64 progress = 0;
    QString title;
    QHash<QString, QString> labels;
    QHash<QString, QString> statusLabels;
    /// `access`, when a map: the query the next loads ask with.
    kjson::Object access;
    QList<kjson::Object> checklist;
    QList<PortalTab> tabs;
    QList<PortalTask> tasks;
    QList<PortalHistoryItem> history;
    QList<PortalSuggestion> suggestions;
    QList<PortalReference> references;
    QList<PortalAttachment> images;
    QList<PortalVisit> visits;
    QList<PortalLocalMeeting> localMeetings;
    QList<std::pair<QString, QString>> companyTypes;
    QList<std::pair<QString, QString>> questionTypes;
    QHash<QString, QList<PortalQuestion>> questionCatalog;

    /// The visit of `id`: the last one that has it, an empty one when none does.
    [[nodiscard]] PortalVisit visit(const QString &id) const;
    /// The tabs' keys in order.
    [[nodiscard]] QStringList tabKeys() const;
    /// The text of a question type ("" for an unknown one).
    [[nodiscard]] QString questionTypeText(const QString &key) const;

    [[nodiscard]] static PreRegistrationPortalPage fromJson(const kjson::Object &answer);
};

/// The members of a map value in order, each as key and text (`kjson::str`); none for another
/// value.
[[nodiscard]] QList<std::pair<QString, QString>> portalEntries(const kjson::Value *value);
