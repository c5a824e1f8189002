#pragma once

#include <QString>

/// The texts of the pre-registration portal and of the meeting recorder: a fixed table of
/// Portuguese, Japanese, English and Tagalog texts (office_texts.json). `officeText` answers in
/// the signed-in user's language; a language the table has no column for (Chinese, Vietnamese,
/// Spanish) gets the English text through the extra languages' phrase dictionary; a key the
/// table lacks answers the key itself. Pure lookups; UI thread (the session's language).
[[nodiscard]] QString officeText(const QString &key);
/// The same in the language `lang` ("pt", "jp", "en", "tl", "zh", "vi", "es").
[[nodiscard]] QString officeText(const QString &lang, const QString &key);
