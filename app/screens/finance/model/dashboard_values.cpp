#include "screens/finance/model/dashboard_values.h"
#include "core/json_read.h"

#include "core/session.h"

#include <QLocale>

#include <cmath>

namespace dashboard_values {

QString sessionLang()
{
    return KSession::hasInstance() ? KSession::instance().lang() : QStringLiteral("pt");
}

} // namespace dashboard_values

namespace area::finance {

QString dashboardLocaleName(QStringView lang)
{
    if (lang == u"jp")
        return QStringLiteral("ja");
    if (lang == u"tl")
        return QStringLiteral("fil");
    return lang.toString();
}

QString wholeNumber(double amount, QStringView lang)
{
    if (!std::isfinite(amount))
        amount = 0;
    // std::round halves away from zero; adding 0.0 turns -0 into 0.
    const double whole = std::round(amount) + 0.0;
    return QLocale(dashboardLocaleName(lang)).toString(whole, 'f', 0);
}

QString yenAmount(double amount, QStringView lang)
{
    return QStringLiteral("¥") + wholeNumber(amount, lang);
}

QString wholeNumber(double amount)
{
    return wholeNumber(amount, dashboard_values::sessionLang());
}

QString number(const kjson::Value *value)
{
    return number(value, dashboard_values::sessionLang());
}

QString number(const kjson::Value *value, QStringView lang)
{
    return wholeNumber(kjson::real(value), lang);
}

QString yen(const kjson::Value *value)
{
    return yen(value, dashboard_values::sessionLang());
}

QString yen(const kjson::Value *value, QStringView lang)
{
    if (!value || value->is_null())
        return QStringLiteral("—");
    return yenAmount(kjson::real(value), lang);
}

QString duration(const kjson::Value *value)
{
    return durationMs(kjson::real(value));
}

QString yenOf(const std::optional<double> &amount)
{
    if (!amount)
        return QStringLiteral("—");
    return yenAmount(*amount, dashboard_values::sessionLang());
}

QString durationMs(double milliseconds)
{
    const double minutes = std::round(milliseconds / 60000.0) + 0.0;
    if (minutes < 60)
        return QString::number(minutes, 'f', 0) + QStringLiteral("min");
    const double hours = std::floor(minutes / 60.0);
    const double rest = minutes - hours * 60.0;
    return QString::number(hours, 'f', 0) + QStringLiteral("h ") + QString::number(rest, 'f', 0) +
           QStringLiteral("min");
}

} // namespace area::finance
