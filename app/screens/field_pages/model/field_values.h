#pragma once

#include "core/json.h"
#include "core/json_shape.h"
#include "ui/theme/roles.h"

#include <QColor>
#include <QList>
#include <QString>

#include <exception>
#include <stdexcept>

class KMultipartForm;

/// The tolerant readers of the field pages and guided forms: none fails on a missing value (a
/// list of the wrong kind is `kjson::shapeList`'s, core/json_shape.h). Pure; any thread
/// (`v18err` reads the session's texts: UI thread).

/// Text of a value: "" for none or null, else its plain form (no trimming).
[[nodiscard]] QString v18s(const kjson::Value *value);
/// An integer: a number truncated towards zero, else the text parsed as an integer (decimal, or
/// hexadecimal after "0x"; a sign and blanks around allowed), 0 when it does not read or does
/// not fit in 64 bits.
[[nodiscard]] qint64 v18i(const kjson::Value *value);
/// A copy of a map's entries, else an empty map.
[[nodiscard]] kjson::Object v18m(const kjson::Value *value);

/// The words a failure shows: the server's message, else the shared text for its status in the
/// session's language (`kFailureText`, l10n/failure_text.h).
[[nodiscard]] QString v18err(std::exception_ptr error);
/// The opaque colour of six hexadecimal digits (one leading "#" allowed), else `fallback`.
[[nodiscard]] QColor v18color(const QString &text, QColor fallback = KTone::kSteelGrey);
/// Adds the file at `path` to `form` under `field`, streamed from disk, named by the last
/// segment of the path.
void v18file(KMultipartForm &form, const QString &field, const QString &path);
