#include "screens/reports/model/report_center_page.h"

#include "core/json_read.h"
#include "core/json_shape.h"
#include "core/reader_text.h"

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

ReportCenterItem ReportCenterItem::fromJson(const kjson::Object &entry)
{
    const QString subjectField = QStringLiteral("subject");
    ReportCenterItem out;
    out.id = kjson::integer(entry, "id");
    out.number = kjson::str(entry, "id");
    out.subject = readerText(entry, subjectField);
    out.subjectOriginal = readerText(entry, subjectField, true);
    out.hasOriginal = readerHasOriginal(entry, {subjectField});
    out.path = kjson::str(entry, "path");
    out.type = kjson::str(entry, "type");
    out.typeLabel = kjson::str(entry, "type_label");
    out.targetLabel = kjson::str(entry, "target_label");
    out.targetBg = kjson::str(entry, "target_bg");
    out.targetFg = kjson::str(entry, "target_fg");
    out.statusLabel = kjson::str(entry, "status_label");
    out.statusColor = kjson::str(entry, "status_color");
    out.openAge = kjson::str(entry, "open_age");
    out.updatedAt = kjson::str(entry, "updated_at");
    out.reporter = kjson::str(entry, "reporter");
    out.reporterPhoto = kjson::str(entry, "reporter_photo");
    out.agent = kjson::str(entry, "agent");
    out.resolver = kjson::str(entry, "resolver");
    out.aiTokens = kjson::str(entry, "ai_tokens");
    out.awaitingReporter = kjson::isTrue(kjson::at(entry, "awaiting_reporter"));
    out.humanReview = kjson::isTrue(kjson::at(entry, "qa_human_review"));
    return out;
}

ReportCenterItem ReportCenterItem::fromRecord(const kjson::Value &record)
{
    return fromJson(kjson::object(&record));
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
    for (const kjson::Object &period : kjson::requireObjects<KShapeError>(offered, "periods"))
        page.periods.append(
            {kjson::str(period, "dfrom"), kjson::str(period, "dto"), kjson::str(period, "label")});
    const auto options = [&offered](std::string_view key) {
        QList<ReportCenterOption> out;
        for (const kjson::Object &option : kjson::requireObjects<KShapeError>(offered, key))
            out.append({kjson::str(option, "value"), kjson::str(option, "label")});
        return out;
    };
    page.types = options("types");
    page.reporters = options("reporters");
    page.sorts = options("sorts");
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
    page.labelTexts = kjson::textMap(kjson::at(answer, "labels"));
    return page;
}
