/*
 * Looks up the kit's texts in a table keyed by language and then by text key. The constructor
 * settles on a language the table has, or Japanese, and every later lookup starts there. Month
 * names and kind labels go through `t` too, so they share its fallbacks.
 */
#include "kits/whats_new/whats_new.h"

#include <QHash>
#include <QRegularExpression>

namespace {

using Table = QHash<QString, QHash<QString, QString>>;

// Built on first use and read-only afterwards; initialisation of a local static is thread-safe. If
// a language and key occur twice, the later row wins.
const Table &table()
{
    static const Table t = [] {
        Table out;
        for (const auto &row : velmar_whats_new_detail::whatsNewStringRows())
            out[QString::fromLatin1(row.lang)][QString::fromLatin1(row.key)] =
                QString::fromUtf8(row.text);
        return out;
    }();
    return t;
}

} // namespace

WhatsNewStrings::WhatsNewStrings(const QString &lang)
{
    const QString code = normalizeLang(lang);
    m_lang = table().contains(code) ? code : QStringLiteral("ja");
}

QStringList WhatsNewStrings::languages()
{
    return {QStringLiteral("ja"), QStringLiteral("pt"), QStringLiteral("en"), QStringLiteral("tl"),
            QStringLiteral("zh"), QStringLiteral("vi"), QStringLiteral("es")};
}

QString WhatsNewStrings::t(const QString &key, const Values &values) const
{
    const auto &own = table()[m_lang];
    QString text = own.value(key);
    // Testing for the key, not for an empty text, lets a translation be deliberately empty.
    if (!own.contains(key))
        text = table()[QStringLiteral("ja")].value(key, key);
    // Replacement is sequential, so a value containing a later placeholder is itself expanded:
    // "{a}" with a = "{b}" and b = "x" ends as "x".
    for (const auto &[name, value] : values)
        text.replace(QLatin1Char('{') + name + QLatin1Char('}'), value);
    return text;
}

// "2025-03-14" gives month 3 and so entry 2 of the "|"-separated names; "2025-13" or no date gives
// the "older" text.
QString WhatsNewStrings::month(const std::optional<QString> &date) const
{
    static const QRegularExpression pattern(QStringLiteral("^(\\d{4})-(\\d{2})"));
    const auto match = pattern.match(date.value_or(QString()));
    const int m = match.hasMatch() ? match.captured(2).toInt() : 0;
    if (m < 1 || m > 12)
        return t(QStringLiteral("older"));
    const QStringList names = t(QStringLiteral("months")).split(QLatin1Char('|'));
    return t(QStringLiteral("month_fmt"),
             {{QStringLiteral("y"), match.captured(1)}, {QStringLiteral("m"), names.value(m - 1)}});
}

QString WhatsNewStrings::type(WhatsNewType type) const
{
    switch (type) {
    case WhatsNewType::Added:
        return t(QStringLiteral("new"));
    case WhatsNewType::Fixed:
        return t(QStringLiteral("fixed"));
    case WhatsNewType::Improved:
        break;
    }
    return t(QStringLiteral("improved"));
}
