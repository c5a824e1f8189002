#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// The widget-free rules of the server-described guided form: the protocol marker some forms
/// add to their load, the answers seeded from the fields, the visibility of sections and fields
/// (`when`), where the shown section goes when answers change, and the bodies of the discovery
/// and attachment requests. Pure; any thread.
namespace guided_form {

/// The key and value a form (the query's `form`) adds to its load query and submission, or an
/// empty key.
struct ProtocolKey {
    QString key;
    QString value;
};
[[nodiscard]] ProtocolKey protocolKeyOf(const QString &form);
/// A copy of `query` with the protocol key of its `form`.
[[nodiscard]] kjson::Object loadQuery(const kjson::Object &query);

/// The sections of a screen model (its map elements). Throws `V18TypeError` when `sections`
/// is neither absent, null nor a list (the load fails).
[[nodiscard]] QList<kjson::Object> sectionsOf(const kjson::Object &model);
/// The fields of a section (its map elements; throws as `sectionsOf`).
[[nodiscard]] QList<kjson::Object> fieldsOf(const kjson::Object &section);

/// Adds to `answers` every field of every section that has no answer yet: its `value`, else []
/// for "multi", false for "check", "" otherwise. "image_preview" fields and "file" fields whose
/// `upload` is false get none. Existing answers stay.
void seedAnswers(kjson::Object &answers, const kjson::Object &model);

/// The plain text form of an answer as `when` compares it: "null" for none, "true", "3",
/// "[a, b]" for a list.
[[nodiscard]] QString textForm(const kjson::Value *value);
/// Whether a section or field map's `when` holds for `answers` (an empty one always does).
[[nodiscard]] bool isVisible(const kjson::Object &map, const kjson::Object &answers);
/// The positions (in the model's list) of the visible sections.
[[nodiscard]] QList<int> visibleSections(const QList<kjson::Object> &sections,
                                         const kjson::Object &answers);
/// Where `section` (an index into `before`) points after the visible sections became `after`:
/// the same section when it is still visible, else clamped into the new range.
[[nodiscard]] int followSection(const QList<int> &before, int section, const QList<int> &after);

/// The discovery action's `step`: 8 in the review, else the section's number from 1.
[[nodiscard]] int stepOf(int section, bool review);
/// The JSON body of a discovery action: `action`, `answers`, `step`, `draft_id`,
/// `conversation`, then `extra` (replacing keys of the same name).
[[nodiscard]] kjson::Object discoveryBody(const QString &action, const kjson::Object &answers,
                                          int step, qint64 draftId,
                                          const kjson::Array &conversation,
                                          const kjson::Object &extra = {});
/// The body that removes a pre-uploaded attachment.
[[nodiscard]] kjson::Object deleteAttachmentBody(const QString &formNonce, qint64 attachmentId);

} // namespace guided_form
