/*
 * Writes the figures, amounts, durations and labels of the dashboards. The forms without a
 * language fetch the session's and hand over to the form that takes one, so the rounding and
 * grouping sit in a single `wholeNumber`. The table readers turn a JSON map into a hash once, and
 * the lookups then work on that hash.
 */
#include "screens/finance/model/dashboard_values.h"
#include "core/json_read.h"

#include "core/session.h"

#include <QLocale>

#include <cmath>

namespace dashboard_values {

QString sessionLang()
{
    // Without a session the language is "pt", so figures can be written before one exists.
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

QHash<QString, std::optional<double>> figuresOf(const kjson::Object &map)
{
    QHash<QString, std::optional<double>> figures;
    // A null member stays in the table as a key holding none.
    for (const auto &member : map)
        figures.insert(kjson::qstr(member.key()), kjson::sentReal(&member.value()));
    return figures;
}

QHash<QString, std::optional<double>> figuresOf(const kjson::Value *map)
{
    const kjson::Object *members = kjson::obj(map);
    return members ? figuresOf(*members) : QHash<QString, std::optional<double>>();
}

std::optional<double> figureAt(const QHash<QString, std::optional<double>> &figures,
                               std::string_view key)
{
    // An absent key gives a default optional, which is none, just as a null member does. The
    // length is passed because a `string_view` need not end in a zero byte.
    return figures.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QHash<QString, QString> labelsOf(const kjson::Value *map)
{
    QHash<QString, QString> labels;
    if (const kjson::Object *members = kjson::obj(map)) {
        for (const auto &member : *members)
            labels.insert(kjson::qstr(member.key()), kjson::textOrJson(&member.value()));
    }
    return labels;
}

QString labelAt(const QHash<QString, QString> &labels, std::string_view key)
{
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString yenOf(const std::optional<double> &amount)
{
    return yenOf(amount, dashboard_values::sessionLang());
}

QString yenOf(const std::optional<double> &amount, QStringView lang)
{
    if (!amount)
        return QStringLiteral("—");
    return yenAmount(*amount, lang);
}

QString numberOf(const std::optional<double> &figure)
{
    return numberOf(figure, dashboard_values::sessionLang());
}

QString numberOf(const std::optional<double> &figure, QStringView lang)
{
    return wholeNumber(figure.value_or(0.0), lang);
}

QString durationMs(double milliseconds)
{
    // Rounding comes before the split into hours. 3,570,000 ms are 59.5 minutes, which round to 60
    // and write as "1h 0min"; rounding after the test would give "60min".
    const double minutes = std::round(milliseconds / 60000.0) + 0.0;
    if (minutes < 60)
        return QString::number(minutes, 'f', 0) + QStringLiteral("min");
    const double hours = std::floor(minutes / 60.0);
    const double rest = minutes - hours * 60.0;
    return QString::number(hours, 'f', 0) + QStringLiteral("h ") + QString::number(rest, 'f', 0) +
           QStringLiteral("min");
}

} // namespace area::finance
