#include "screens/reports/model/report_detail_page.h"

namespace {

QList<kjson::Object> listOf(const kjson::Object &answer, std::string_view key)
{
    return kjson::objectList(kjson::at(answer, key)).value_or(QList<kjson::Object>());
}

} // namespace

QString ReportDetailPage::label(const QString &key) const
{
    const QByteArray name = key.toUtf8();
    return kjson::str(labels, std::string_view(name.constData(), size_t(name.size())));
}

bool ReportDetailPage::allows(std::string_view flag) const
{
    return kjson::isTrue(kjson::at(can, flag));
}

ReportDetailPage ReportDetailPage::fromJson(const kjson::Object &answer)
{
    ReportDetailPage page;
    page.webUrl = kjson::str(answer, "web_url");
    page.labels = kjson::object(answer, "labels");
    page.report = kjson::object(answer, "report");
    page.can = kjson::object(answer, "can");
    page.historyCount = kjson::integer(answer, "history_count");
    page.timeline = listOf(answer, "timeline");
    page.linkedTasks = listOf(answer, "linked_tasks");
    page.history = listOf(answer, "history");
    page.actions = listOf(answer, "actions");
    return page;
}
