#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>

/// The office workflows' (events, quotes, contracts) own reading rules beside the core readers
/// (core/json_read.h, core/json_fields.h), and the helpers that derive records from the server's
/// field specs. None of them throws for any JSON input;
/// all are pure apart from reading the session language where named. Any thread for the pure
/// ones; the session-language forms on the UI thread.
namespace workflow {

/// The workflows read their numbers with `kjson::commaReal`, which takes a decimal comma
/// ("12,5" reads 12.5); what does not read gives 0.

/// "¥" and `amount` rounded half away from zero, no grouping ("¥-3", "¥1235"); "¥0" for what
/// is not finite.
[[nodiscard]] QString money(double amount);
/// One of four texts by `lang`: "pt", "jp", "en", "tl"; the other languages get the English
/// text rendered by the extra-language phrases (the English itself when there is none).
[[nodiscard]] QString wt(const QString &lang, const QString &pt, const QString &jp,
                         const QString &en, const QString &tl);
/// `wt` in the session language.
[[nodiscard]] QString wt(const QString &pt, const QString &jp, const QString &en,
                         const QString &tl);
/// The session's language code ("pt" without a session).
[[nodiscard]] QString sessionLang();

/// The record key of a field spec: its `name` with one trailing "[]" removed.
[[nodiscard]] QString nativeFieldKey(const kjson::Object &spec);
/// The default record of field specs: every key set to its spec's `value` (null when none,
/// later specs winning), then `<key>_i18n` of every "i18n" spec set to a copy of its `i18n`
/// map (empty when that is no map).
[[nodiscard]] kjson::Object formDefaults(const QList<kjson::Object> &specs);

/// The text of `key` of an event document or run-sheet row in `lang` ("tl" read as "en"):
/// the `<key>_i18n` map's text for the language, else the plain entry.
[[nodiscard]] QString eventText(const kjson::Object &map, const QString &key, const QString &lang);

/// Why an event cannot be saved.
enum class EventPayloadError { None, TeamNotList };

/// The body that saves an event: a copy of `record` with `action` "save", its `document` with
/// the texts of the form's non-empty `_i18n` maps (and their plain texts in `lang`), `title`
/// and `city` from the document, the form's dates and status, `owner_user_id` and `team` as
/// integers. `error` becomes `TeamNotList` (and the result is empty) when the form's `team`
/// is present but no list.
[[nodiscard]] kjson::Object eventFormPayload(const kjson::Object &record,
                                             const kjson::Object &values, const QString &lang,
                                             EventPayloadError *error = nullptr);

} // namespace workflow
