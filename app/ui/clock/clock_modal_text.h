#pragma once

#include "core/json.h"

#include <QString>

/// The four built-in texts of the clock dialogs ("clock_success_title", "confirm", "cancel",
/// "clock_notice_title"), used where the server sends none: the language's text, else the
/// English one; an unknown key reads as itself. Any thread after first use.
[[nodiscard]] QString kClockModalText(const QString &key, const QString &lang);

/// A link of a punch answer made absolute: "http://" and "https://" links as given; otherwise
/// joined to the workspace's base URL (trailing "/" removed) with exactly one "/" between.
[[nodiscard]] QString kClockAbsoluteUrl(const QString &url);

/// The tone of the result dialog for a punch answer: "interval" for the action
/// "interval_out"; else `success_variant` (or, when empty, `action`) "out" → "out",
/// "interval" → "interval", anything else "in".
[[nodiscard]] QString clockResultVariant(const kjson::Object &answer);
