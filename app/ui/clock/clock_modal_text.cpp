/*
 * Picks fallback wording, link form and tone word for the clock dialogs; each function works from
 * its arguments plus shared language or configuration lookups and keeps no state.
 */
#include "ui/clock/clock_modal_text.h"

#include "core/config.h"
#include "core/lang.h"
#include "l10n/s.h"

QString kClockModalText(const QString &key, const QString &lang)
{
    const QString full = QStringLiteral("clockm_") + key;
    const QString text = S::tIn(KLang::isKnown(lang) ? lang : QStringLiteral("en"), full);
    // Getting the prefixed key back counts as a miss, so the caller sees its own key without
    // "clockm_".
    return text == full ? key : text;
}

QString kClockAbsoluteUrl(const QString &url)
{
    if (url.startsWith(QLatin1String("http://")) || url.startsWith(QLatin1String("https://")))
        return url;
    QString base = KConfig::baseUrl();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return url.startsWith(QLatin1Char('/')) ? base + url : base + QLatin1Char('/') + url;
}

QString clockResultVariant(const kjson::Object &answer)
{
    const QString action = kjson::str(kjson::at(answer, "action"));
    if (action == QLatin1String("interval_out"))
        return QStringLiteral("interval");
    const QString variant = kjson::str(kjson::at(answer, "success_variant"));
    // With an empty `success_variant` and action "out" the word is "out"; a `success_variant` of
    // "in" beats that action.
    const QString word = variant.isEmpty() ? action : variant;
    if (word == QLatin1String("out") || word == QLatin1String("interval"))
        return word;
    return QStringLiteral("in");
}
