#include "viewers/viewer_strings.h"

#include "core/lang.h"

namespace {

QString effectiveViewerLang(const QString &code)
{
    if (code == QLatin1String("ja"))
        return QStringLiteral("jp");
    return KLang::isKnown(code) ? code : QStringLiteral("en");
}

} // namespace

ViewerStrings::ViewerStrings(QString code) : m_code(std::move(code)), m_lang(effectiveViewerLang(m_code)) {}

QString ViewerStrings::t(const QString &key) const
{
    const QString full = QStringLiteral("vw_") + key;
    QString text = S::tIn(m_lang, full);
    if (text == full || text.isEmpty())
        text = S::tIn(QStringLiteral("jp"), full);
    return text == full || text.isEmpty() ? key : text;
}

QString ViewerStrings::f(const QString &key, const S::Values &values) const
{
    return S::fill(t(key), values);
}
