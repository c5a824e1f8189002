/*
 * Looks the prefixed key up through `S::tIn`, which answers a missing key with the key itself, so
 * getting `full` back triggers the "jp" retry.
 */
#include "l10n/area_texts.h"

#include "l10n/s.h"

QString kAreaText(const QString &lang, const QString &prefix, const QString &key)
{
    const QString full = prefix + key;
    QString text = S::tIn(lang, full);
    if (text == full)
        text = S::tIn(QStringLiteral("jp"), full);
    return text == full ? key : text;
}
