#include "kits/qr_scanner/qr_scanner.h"

#include "l10n/lang_table.h"

#include <QRegularExpression>

namespace {

const KLangTable &table()
{
    static const KLangTable texts(QStringLiteral(":/kits/qr_scanner/qr_strings.json"));
    return texts;
}

} // namespace

VelmarQrStrings VelmarQrStrings::forLanguage(const QString &code)
{
    static const QRegularExpression cut(QStringLiteral("[-_]"));
    QString base = code.toLower().section(cut, 0, 0);
    if (base == QLatin1String("tl"))
        base = QStringLiteral("fil");
    else if (base == QLatin1String("jp"))
        base = QStringLiteral("ja");
    return VelmarQrStrings(table().hasLanguage(base) ? base : QStringLiteral("en"));
}

QString VelmarQrStrings::otherAppBody(const QString &app) const
{
    return s("otherAppBody").replace(QStringLiteral("{app}"), app);
}

QString VelmarQrStrings::s(const char *key) const
{
    const QString name = QString::fromLatin1(key);
    if (std::optional<QString> text = table().find(m_code, name))
        return *text;
    return table().find(QStringLiteral("en"), name).value_or(QString());
}
