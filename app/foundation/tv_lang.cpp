/*
 * Matches the session language exactly against the boards' list; with no session the text is empty
 * and English is chosen.
 */
#include "foundation/tv_lang.h"

#include "core/session.h"

#include <QStringList>

QString KTvLang::initial()
{
    static const QStringList boards = {QStringLiteral("pt"), QStringLiteral("jp"),
                                       QStringLiteral("en"), QStringLiteral("tl")};
    const QString lang = KSession::hasInstance() ? KSession::instance().lang() : QString();
    return boards.contains(lang) ? lang : QStringLiteral("en");
}
