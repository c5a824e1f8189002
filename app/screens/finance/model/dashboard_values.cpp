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

bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\v' || c == u'\f' || c == u'\r';
}

bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

/// A decimal floating-point literal and nothing else (no hexadecimal, no "inf", no "nan"):
/// blanks, an optional sign, digits with an optional point (or a point and digits), an optional
/// exponent, blanks. Read by hand: the builders read thousands of these per answer.
bool isDecimalLiteral(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && isBlank(text.at(i)))
        ++i;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        ++i;
    qsizetype whole = 0;
    while (i < n && isDigit(text.at(i))) {
        ++i;
        ++whole;
    }
    qsizetype fraction = 0;
    if (i < n && text.at(i) == u'.') {
        ++i;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++fraction;
        }
    }
    if (whole == 0 && fraction == 0)
        return false;
    if (i < n && (text.at(i) == u'e' || text.at(i) == u'E')) {
        ++i;
        if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
            ++i;
        qsizetype exponent = 0;
        while (i < n && isDigit(text.at(i))) {
            ++i;
            ++exponent;
        }
        if (exponent == 0)
            return false;
    }
    while (i < n && isBlank(text.at(i)))
        ++i;
    return i == n;
}

} // namespace dashboard_values

namespace area::finance {

QString ds(const kjson::Value *value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_object() || value->is_array())
        return kjson::textOrJson(value);
    return kjson::str(value);
}

double dn(const kjson::Value *value)
{
    if (!value)
        return 0;
    double out = 0;
    if (value->is_int64()) {
        out = double(value->get_int64());
    } else if (value->is_uint64()) {
        out = double(value->get_uint64());
    } else if (value->is_double()) {
        out = value->get_double();
    } else {
        const QString text = ds(value);
        if (!dashboard_values::isDecimalLiteral(text))
            return 0;
        bool ok = false;
        out = QLocale::c().toDouble(text.trimmed(), &ok);
        if (!ok)
            return 0;
    }
    return std::isfinite(out) ? out : 0;
}

kjson::Object dm(const kjson::Value *value)
{
    return kjson::object(value);
}

QList<kjson::Object> dl(const kjson::Value *value)
{
    return kjson::objects(value);
}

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
    return wholeNumber(dn(value), lang);
}

QString yen(const kjson::Value *value)
{
    return yen(value, dashboard_values::sessionLang());
}

QString yen(const kjson::Value *value, QStringView lang)
{
    if (!value || value->is_null())
        return QStringLiteral("—");
    return yenAmount(dn(value), lang);
}

QString duration(const kjson::Value *value)
{
    return durationMs(dn(value));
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
