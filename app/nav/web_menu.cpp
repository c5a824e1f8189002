/*
 * Checks the route key first, so "monthly_pl:x" matches whatever the link says, and then the path
 * of the strictly parsed link, with or without ".php".
 */
#include "nav/web_menu.h"

#include <QRegularExpression>
#include <QUrl>

bool KWebMenu::isRetiredMonthlyPl(const kjson::Object &item)
{
    if (kjson::str(kjson::at(item, "route")).section(u':', 0, 0) == u"monthly_pl")
        return true;
    const QUrl url(kjson::str(kjson::at(item, "url")), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    static const QRegularExpression report(
        QStringLiteral("(^|/)modules/reports/relatorio_mensal_pl(?:\\.php)?/?$"));
    return report.match(url.path()).hasMatch();
}
