#include "screens/monthly_report/model/monthly_report_link.h"

namespace area::monthly_report {

MonthlyReportLink MonthlyReportLink::fromJson(const kjson::Object &link)
{
    MonthlyReportLink out;
    out.route = kjson::str(link, "route");
    bool ok = false;
    const qint64 id = kjson::str(link, "id").trimmed().toLongLong(&ok);
    out.id = ok ? id : 0;
    out.webUrl = kjson::str(link, "web_url");
    out.args = kjson::object(link, "args");
    return out;
}

} // namespace area::monthly_report
