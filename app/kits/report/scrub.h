#pragma once

#include <QString>

/// Redacts a text before it is kept in the problem-report log or sent with a report: removes
/// control characters and replaces credentials, secrets, e-mail addresses, phone-like numbers,
/// JWTs and long hex or base64 runs by placeholders; then trims and cuts the result to `max`
/// UTF-16 code units, appending "…" when it was longer. Pure and thread-safe; linear in the
/// length of the text.
[[nodiscard]] QString velmarScrub(const QString &text, int max);
