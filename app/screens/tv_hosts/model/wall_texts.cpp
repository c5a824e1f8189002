/*
 * Formats numbers and short dates for a display language, with Japanese conventions for an unknown
 * one. number picks its separators through localeOf, while shortDate only rearranges the text.
 */
#include "screens/tv_hosts/model/wall_texts.h"

#include <QStringList>

#include <cmath>

QLocale wall_texts::localeOf(const QString &lang)
{
    if (lang == u"pt")
        return QLocale(QLocale::Portuguese, QLocale::Brazil);
    if (lang == u"en")
        return QLocale(QLocale::English, QLocale::UnitedStates);
    if (lang == u"tl")
        return QLocale(QLocale::Filipino, QLocale::Philippines);
    return QLocale(QLocale::Japanese, QLocale::Japan);
}

QString wall_texts::number(double value, const QString &lang)
{
    if (!std::isfinite(value))
        value = 0;
    QLocale locale = localeOf(lang);
    if (locale.language() == QLocale::C)
        locale = QLocale();
    locale.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    // One decimal at most, dropped when it is zero (and no "-0" for a value that rounds to 0).
    const double rounded = std::round(value * 10) / 10;
    QString text = locale.toString(rounded == 0 ? 0.0 : rounded, 'f', 1);
    // Built from the locale so the ending matches its own signs: in Portuguese 3 is first "3,0",
    // then "3".
    const QString zero = locale.decimalPoint() + locale.zeroDigit();
    if (text.endsWith(zero))
        text.chop(zero.size());
    return text;
}

QString wall_texts::shortDate(const QString &ymd, const QString &lang)
{
    // The parts are not checked or padded: "2024-05-07" gives "07/05" in Portuguese and "05/07"
    // otherwise.
    const QStringList parts = ymd.split(QLatin1Char('-'));
    if (parts.size() < 3)
        return ymd;
    return lang == u"pt" ? parts[2] + QLatin1Char('/') + parts[1]
                         : parts[1] + QLatin1Char('/') + parts[2];
}
