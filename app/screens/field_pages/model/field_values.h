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

/// The field pages' and guided forms' helpers beside the core readers (core/json_read.h,
/// core/json_fields.h): a failure's words, a colour from a text, a file added to a form. Pure;
/// any thread (`v18err` reads the session's texts: UI thread).

/// The words a failure shows: the server's message, else the shared text for its status in the
/// session's language (`kFailureText`, l10n/failure_text.h).
[[nodiscard]] QString v18err(std::exception_ptr error);
/// The opaque colour of six hexadecimal digits (one leading "#" allowed), else `fallback`.
[[nodiscard]] QColor v18color(const QString &text, QColor fallback = KTone::kSteelGrey);
/// Adds the file at `path` to `form` under `field`, streamed from disk, named by the last
/// segment of the path.
void v18file(KMultipartForm &form, const QString &field, const QString &path);
