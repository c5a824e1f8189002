#include "screens/reports/model/report_center_page.h"

#include "core/json_shape.h"

QString ReportCenterPage::label(const QString &key) const
{
    const QByteArray name = key.toUtf8();
    return kjson::str(labels, std::string_view(name.constData(), size_t(name.size())));
}

ReportCenterChoice ReportCenterChoice::fromJson(const kjson::Object &entry)
{
    ReportCenterChoice out;
    out.key = kjson::str(entry, "key");
    out.label = kjson::str(entry, "label");
    out.icon = kjson::str(entry, "icon");
    out.hint = kjson::str(entry, "hint");
    out.count = kjson::str(entry, "count");
    if (const kjson::Value *count = kjson::at(entry, "count"); count && !count->is_null())
        out.countNumber = int(kjson::integer(count));
    return out;
}

ReportCenterPage ReportCenterPage::fromJson(const kjson::Object &answer)
{
    ReportCenterPage page;
    page.items = kjson::requireObjects<KShapeError>(answer, "items");
    for (const kjson::Object &queue : kjson::requireObjects<KShapeError>(answer, "queues"))
        page.queues.append(ReportCenterChoice::fromJson(queue));
    for (const kjson::Object &origin : kjson::requireObjects<KShapeError>(answer, "origins"))
        page.origins.append(ReportCenterChoice::fromJson(origin));
    const kjson::Object offered = kjson::object(answer, "filters");
    page.periods = kjson::requireObjects<KShapeError>(offered, "periods");
    page.types = kjson::requireObjects<KShapeError>(offered, "types");
    page.reporters = kjson::requireObjects<KShapeError>(offered, "reporters");
    page.sorts = kjson::requireObjects<KShapeError>(offered, "sorts");
    page.title = kjson::str(answer, "title");
    page.intro = kjson::str(answer, "intro");
    page.kana = kjson::str(answer, "kana");
    page.scope = kjson::str(answer, "scope");
    page.scopeLabel = kjson::str(answer, "scope_label");
    page.webUrl = kjson::str(answer, "web_url");
    page.pendingNotice = kjson::str(answer, "pending_notice");
    page.queuesTitle = kjson::str(answer, "queues_title");
    page.queuesHint = kjson::str(answer, "queues_hint");
    page.originsHint = kjson::str(answer, "origins_hint");
    page.total = kjson::integer(answer, "total");
    page.page = kjson::integer(answer, "page", 1);
    page.totalPages = kjson::integer(answer, "total_pages", 1);
    page.labels = kjson::object(answer, "labels");
    return page;
}
