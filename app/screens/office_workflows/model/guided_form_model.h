#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <string_view>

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

/// The sections of a screen model (its map elements). Throws `KShapeError` when `sections`
/// is neither absent, null nor a list (the load fails).
[[nodiscard]] QList<kjson::Object> sectionsOf(const kjson::Object &model);
/// The fields of a section (its map elements; throws as `sectionsOf`).
[[nodiscard]] QList<kjson::Object> fieldsOf(const kjson::Object &section);

/// Adds to `answers` every field of every section that has no answer yet: its `value`, else []
/// for "multi", false for "check", "" otherwise. "image_preview" fields and "file" fields whose
/// `upload` is false get none. Existing answers stay.
void seedAnswers(kjson::Object &answers, const kjson::Object &model);

/// The plain text form of the answer under `key` as `when` compares it: "null" for none,
/// "true", "3", "[a, b]" for a list, "{k: v}" for a map.
[[nodiscard]] QString answerText(const kjson::Object &answers, std::string_view key);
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

namespace guided_form {

/// A field's options without those whose `disabled` is true, in order.
[[nodiscard]] QList<kjson::Object> enabledOptions(const kjson::Object &field);
/// What a drop-down shows for `answer`: its text form when it is not empty and some enabled
/// option has that value, else nothing (a null string).
[[nodiscard]] QString shownOption(const kjson::Object &field, const kjson::Value *answer);
/// Whether a text input's (or drop-down's) text `text` fails the field's rules: required,
/// e-mail, `min_length`, number against `min`, `matches` against the other answer.
[[nodiscard]] bool textFails(const kjson::Object &field, const QString &text,
                             const kjson::Object &answers);
/// Whether a "multi", "check", "signature" or "file" field fails (`fileCount` for "file").
[[nodiscard]] bool choiceFails(const kjson::Object &field, const kjson::Value *answer,
                               int fileCount = 0);
/// The display text of a field's answer: option labels joined with ", " for a list, "✓" or "—"
/// for "check", else the option's label or the answer's text.
[[nodiscard]] QString displayText(const kjson::Object &field, const kjson::Value *answer);
/// The allowed extensions of a file field: its `extensions` texts, else the picture kinds and,
/// unless `accept` is "image", "pdf".
[[nodiscard]] QStringList extensionsOf(const kjson::Object &field);
/// The part of a path after its last slash or backslash.
[[nodiscard]] QString fileNameOf(const QString &path);
/// The names of dropped files (`names`, in drop order) whose extension the field allows
/// (compared without case; a name without a dot is compared whole): their indexes.
[[nodiscard]] QList<int> acceptedDrops(const kjson::Object &field, const QStringList &names);

/// One text field of the multipart submission.
struct Part {
    QString name;
    QString value;
    friend bool operator==(const Part &, const Part &) = default;
};
/// The text fields of a submission: `query`, then the answers (replacing query keys), the
/// protocol key of the query's `form`, `action` "create", `form_nonce` and, when the model
/// has one, `draft_token`. A list gives one "<key>[]" part per element, a map one "<key>[<k>]"
/// part per entry, none the empty text.
[[nodiscard]] QList<Part> submissionParts(const kjson::Object &query, const kjson::Object &answers,
                                          const kjson::Object &model);
/// The names of the "file" fields with `upload` true in `sections`, in order, once each.
[[nodiscard]] QStringList uploadNames(const QList<kjson::Object> &sections);
/// Whether an answer's `confirmation_form` can be run: a non-empty `form_nonce` and at least
/// one section.
[[nodiscard]] bool validConfirmation(const kjson::Object &form);
/// The answers a confirmation form starts from: every field's `value` ("" when absent) by name.
[[nodiscard]] kjson::Object confirmationAnswers(const kjson::Object &form);

} // namespace guided_form
