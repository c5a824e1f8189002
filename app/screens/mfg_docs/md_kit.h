#pragma once

#include "core/json.h"

#include <QString>

#include <QCoro/QCoroTask>

class QWidget;

/// The small shared kit of the manufacturing-documents screens: the tolerant amount reader
/// behind the money format, the date and money formats, the snack bars, the translation of server
/// messages, the confirmation dialog and the download of generated files. Stateless; UI thread.
namespace mdkit {

/// A number, else its text parsed as a decimal, else 0 (non-finite values included).
[[nodiscard]] double number(const kjson::Value *value);

/// A calendar date from text that starts with "YYYY-MM-DD": "2024/05/01", or "2024年05月01日"
/// for Japanese ("jp" or "ja"); anything else gives "".
[[nodiscard]] QString date(const QString &text, const QString &lang);
/// Money in yen: rounded half away from zero, grouped by three ("¥1,235", "-¥1,000"); values
/// that do not read as a finite number give "¥0".
[[nodiscard]] QString yen(const kjson::Value *value);
[[nodiscard]] QString yen(double value);

/// A snack bar over `screen`'s window with `message` as it is, green or red (`error`); nothing
/// when the message is blank or the screen is gone.
void toast(QWidget *screen, const QString &message, bool error = false);
/// The text shown for a server `message`: trimmed, the server's known Japanese messages in the
/// session language, "gw_done" for an empty one, anything else unchanged.
[[nodiscard]] QString flash(const QString &message);
/// Asks a yes/no question (confirm button indigo, or red for `danger`). True only on confirm.
QCoro::Task<bool> confirm(QWidget *screen, QString message, bool danger = false);
/// Downloads a generated file from the documents endpoint with `query` behind an undismissable
/// spinner, then shows a PDF in the preview page titled `title` (completing when it closes) or
/// offers any other file to the save dialog under a safe form of `fileName`. Failures show a red
/// snack bar; nothing escapes. `attachment` accepts any answer that names a file.
QCoro::Task<void> openFile(QWidget *screen, QString fileName, kjson::Object query, QString title,
                           bool attachment = false);

} // namespace mdkit
