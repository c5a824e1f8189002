/*
 * Looks up viewer texts under a prefixed key in one normalised language and fills in their
 * placeholders.
 */
#include "viewers/viewer_strings.h"

#include "core/lang.h"

namespace {

QString effectiveViewerLang(const QString &code)
{
    const QString own = KLang::ownCode(code);
    return KLang::isKnown(own) ? own : QStringLiteral("en");
}

} // namespace

ViewerStrings::ViewerStrings(QString code)
    : m_code(std::move(code)), m_lang(effectiveViewerLang(m_code))
{
}

QString ViewerStrings::t(const QString &key) const
{
    const QString full = QStringLiteral("vw_") + key;
    const QString text = S::tIn(m_lang, full);
    // `S::tIn` returning the full key marks a missing text; the caller then gets "prev", not
    // "vw_prev".
    return text == full ? key : text;
}

QString ViewerStrings::f(const QString &key, const S::Values &values) const
{
    return S::fill(t(key), values);
}
