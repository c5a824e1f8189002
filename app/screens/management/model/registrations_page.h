#pragma once

#include "core/json.h"
#include "screens/management/model/v19_values.h"

#include <QList>
#include <QString>

/// The registrations page (`registrations_page.php`): the people who registered with the
/// company and wait for a decision, the counts of pending, approved and rejected ones, the
/// kinds and departments an approval chooses from, and the decisions posted back. Every value
/// is read tolerantly: nothing of an answer that is a JSON object fails. Value types; any
/// thread.
namespace area::management {

/// The endpoint of the registrations screen and its decisions.
[[nodiscard]] QString registrationsEndpoint();

/// One line of a registration's detail.
struct RegistrationField {
    QString label;
    QString value;
};

/// One registration waiting for a decision.
struct Registration {
    /// The id exactly as the server sent it (a number stays a number, a text a text): it is
    /// posted back unchanged as `reg_id`.
    kjson::Value id;
    QString name;
    /// `kana` and `romaji`, the non-empty ones joined with " · ".
    QString subtitle;
    QString typeLabel;
    /// The roster entry the person matches ("" when none).
    QString dupRoster;
    qint64 docsCount = 0;
    /// True only for the flag true.
    bool hasPhoto = false;
    /// The whole `created_at` (the detail) and its part before the first space (the row).
    QString createdAt;
    QString createdDay;
    QString kind;
    QList<RegistrationField> fields;

    /// The detail's documents alert shows for documents or a photo.
    [[nodiscard]] bool hasDocuments() const { return docsCount > 0 || hasPhoto; }
    /// The kind an approval starts with: `kind`, else "temporary".
    [[nodiscard]] QString startKind() const;
};

/// A choice of the approve sheet: a kind (`key`, `label`) or a department (`id`, `name`; an id
/// that is neither a number nor numeric text reads as 0 and cannot be chosen).
struct RegistrationChoice {
    QString key;
    qint64 id = 0;
    QString label;
};

/// The list page.
struct RegistrationsPage {
    QString title;
    V19Labels labels;
    qint64 pending = 0;
    qint64 approved = 0;
    qint64 rejected = 0;
    QList<Registration> items;
    /// True only for the flag true (a text "true" or the number 1 is false).
    bool canEdit = false;
    QList<RegistrationChoice> kinds;
    QList<RegistrationChoice> departments;
    QString webUrl;

    [[nodiscard]] static RegistrationsPage fromJson(const kjson::Object &answer);
};

/// What an approval posts: `{"action":"approve","reg_id","registration_kind","department_id",
/// "review_note"}`, the note trimmed.
struct RegistrationApproval {
    kjson::Value regId;
    QString kind;
    qint64 departmentId = 0;
    QString note;

    [[nodiscard]] kjson::Object toJson() const;
};

/// What a rejection posts: `{"action":"reject","reg_id","review_note"}`, the note trimmed.
struct RegistrationRejection {
    kjson::Value regId;
    QString note;

    [[nodiscard]] kjson::Object toJson() const;
};

} // namespace area::management
