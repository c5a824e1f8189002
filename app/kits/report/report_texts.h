#pragma once

#include <QString>

/// The report language for an interface language code: lower case, "ja" read as "jp" and "fil"
/// as "tl"; one of "jp", "pt", "en", "tl", "zh", "vi", "es", else "jp".
[[nodiscard]] QString velmarReportLang(const QString &code);

/// The problem-report kit's text for a key in a report language, else its Japanese text, else
/// the key itself.
[[nodiscard]] QString velmarReportText(const QString &key, const QString &lang);
