#pragma once

#include <QLocale>
#include <QString>

/// The numbers and short dates of a wall display's language ("pt", "jp", "en" or "tl"). Pure;
/// any thread.
namespace wall_texts {

/// The locale of a display language: ja_JP, pt_BR, en_US, fil_PH, any other ja_JP.
[[nodiscard]] QLocale localeOf(const QString &lang);
/// "#,##0.#" in the language's locale: grouped thousands, at most one decimal; non-finite reads 0.
[[nodiscard]] QString number(double value, const QString &lang);
/// A "YYYY-MM-DD" text as day/month in Portuguese and month/day otherwise; fewer than three
/// parts come back unchanged.
[[nodiscard]] QString shortDate(const QString &ymd, const QString &lang);

} // namespace wall_texts
