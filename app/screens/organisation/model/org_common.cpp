/*
 * Holds the link and counter readers that several organisation pages share. `masters::destination`
 * builds on `orgpage::destination` and changes only an empty route, so other callers of the latter
 * still see the route as it was sent.
 */
#include "screens/organisation/model/org_common.h"

#include <cmath>

namespace orgpage {

OrgDestination destination(const kjson::Object &item, const QString &label)
{
    OrgDestination to;
    to.route = kjson::str(item, "route");
    const double id = kjson::finiteNum(kjson::at(item, "id")).value_or(0.0);
    // The bound keeps the cast defined, as `qint64` ends near 9.22e18. So 12.9 gives 12, -3.7
    // gives -3 and 1e19 gives 0.
    to.params.id = std::abs(id) < 9.0e18 ? qint64(std::trunc(id)) : 0;
    to.params.webUrl = kjson::str(item, "url");
    to.params.args = kjson::object(kjson::at(item, "args"));
    to.params.label = label;
    return to;
}

} // namespace orgpage

namespace masters {

bool isNativeRoute(const QString &route)
{
    return !route.isEmpty() && route != u"web" && route != u"browser" && route != u"none";
}

OrgDestination destination(const kjson::Object &item, const QString &label)
{
    OrgDestination to = orgpage::destination(item, label);
    if (to.route.isEmpty())
        to.route = QStringLiteral("web");
    return to;
}

} // namespace masters

QList<OrgStat> OrgStat::listOf(const kjson::Object &holder)
{
    QList<OrgStat> out;
    for (const kjson::Object &stat : kjson::objects(holder, "stats")) {
        OrgStat entry{kjson::str(stat, "label"), kjson::str(stat, "value"),
                      kjson::str(stat, "key")};
        // Tested after reading, so an empty text in the answer becomes "0" just as a missing value
        // does.
        if (entry.value.isEmpty())
            entry.value = QStringLiteral("0");
        out.append(std::move(entry));
    }
    return out;
}
