/*
 * Small helpers that turn an exception into words, a text into a colour and a path into a form
 * part; they share no state.
 */
#include "screens/field_pages/model/field_values.h"

#include "core/api_error.h"
#include "core/multipart_form.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"

#include <cmath>

QString v18err(std::exception_ptr error)
{
    return kFailureText(error);
}

QColor v18color(const QString &text, QColor fallback)
{
    QString hex = text;
    if (const qsizetype at = hex.indexOf(u'#'); at >= 0)
        hex.remove(at, 1);
    // Short forms are not expanded: "#fff" leaves three characters and gives the fallback, while
    // "#1E90FF" gives opaque 1E90FF.
    if (hex.size() != 6)
        return fallback;
    bool ok = false;
    const uint rgb = hex.toUInt(&ok, 16);
    // toUInt takes a sign or blanks: only six plain digits pass.
    for (const QChar c : hex)
        ok = ok && (c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f'));
    return ok ? QColor::fromRgb(QRgb(0xFF000000u | rgb)) : fallback;
}

void v18file(KMultipartForm &form, const QString &field, const QString &path)
{
    // Without a slash `lastIndexOf` gives -1, so `mid(0)` keeps the whole path as the name.
    form.addFilePath(field, path, path.mid(path.lastIndexOf(u'/') + 1));
}
