/*
 * Chooses the language of the scanner's texts and looks each one up in the program's string
 * tables. `forLanguage` settles the kit's code once; `s` turns it back into the program's own code
 * at each lookup.
 */
#include "kits/qr_scanner/velmar_qr_strings.h"

#include "core/lang.h"
#include "l10n/s.h"

#include <QRegularExpression>

namespace velmar_qr_strings {

/// The codes the kit's texts are written in.
const QStringList &codes()
{
    static const QStringList all{QStringLiteral("ja"), QStringLiteral("en"), QStringLiteral("pt"),
                                 QStringLiteral("es"), QStringLiteral("zh"), QStringLiteral("vi"),
                                 QStringLiteral("fil")};
    return all;
}

} // namespace velmar_qr_strings

VelmarQrStrings VelmarQrStrings::forLanguage(const QString &code)
{
    static const QRegularExpression cut(QStringLiteral("[-_]"));
    // "pt-BR" and "PT_br" both become "pt" here.
    QString base = code.toLower().section(cut, 0, 0);
    base = base == QLatin1String("tl") ? QStringLiteral("fil") : KLang::isoCode(base);
    return VelmarQrStrings(velmar_qr_strings::codes().contains(base) ? base : QStringLiteral("en"));
}

QString VelmarQrStrings::otherAppBody(const QString &app) const
{
    return s("otherAppBody").replace(QStringLiteral("{app}"), app);
}

QString VelmarQrStrings::s(const char *key) const
{
    // The interface tables hold the kit's texts in the program's own codes.
    const QString lang =
        m_code == QLatin1String("fil") ? QStringLiteral("tl") : KLang::ownCode(m_code);
    const QString full = QStringLiteral("qrs_") + QString::fromLatin1(key);
    const QString text = S::tIn(lang, full);
    // Getting the key itself back counts as a miss, and the caller receives an empty string
    // instead of a raw "qrs_title".
    return text == full ? QString() : text;
}
