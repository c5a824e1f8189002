/*
 * Reads the report center's answer into a page: its texts and counters, the rows, the queue and
 * origin choices, and the filter options. Plain members come from a field table, and the lists are
 * then read one by one with a stricter reader that is given a shape error type. Rows are stored on
 * the page as they arrive and become items through a separate reader, while choices and filter
 * options are converted at once. The page is a local value returned at the very end, so an
 * exception from one of the lists leaves no half-filled page behind.
 */
#include "screens/reports/model/report_center_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "core/json_shape.h"
#include "core/reader_text.h"

// Looks in the texts that `fromJson` took from "labels"; a key that is not among them gives an
// empty text, not an error.
QString ReportCenterPage::label(const QString &key) const
{
    return labelTexts.value(key);
}

ReportCenterChoice ReportCenterChoice::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields = std::tuple{kfield::text(&ReportCenterChoice::key, "key"),
                                               kfield::text(&ReportCenterChoice::label, "label"),
                                               kfield::text(&ReportCenterChoice::icon, "icon"),
                                               kfield::text(&ReportCenterChoice::hint, "hint"),
                                               kfield::text(&ReportCenterChoice::count, "count")};
    ReportCenterChoice out = kfield::read<ReportCenterChoice>(entry, kFields);
    // `count` is read twice: the table keeps its text, and this adds the number only when a value
    // was given. A count of 0 therefore sets `countNumber` to 0, while a missing or null one
    // leaves its default untouched.
    if (const kjson::Value *count = kjson::at(entry, "count"); count && !count->is_null())
        out.countNumber = int(kjson::integer(count));
    return out;
}

ReportCenterItem ReportCenterItem::fromJson(const kjson::Object &entry)
{
    const QString subjectField = QStringLiteral("subject");
    // "id" fills two members, a whole number and its text form, so both have to stay in step with
    // the same key if it changes.
    static constexpr auto kFields =
        std::tuple{kfield::integer(&ReportCenterItem::id, "id"),
                   kfield::text(&ReportCenterItem::number, "id"),
                   kfield::text(&ReportCenterItem::path, "path"),
                   kfield::text(&ReportCenterItem::type, "type"),
                   kfield::text(&ReportCenterItem::typeLabel, "type_label"),
                   kfield::text(&ReportCenterItem::targetLabel, "target_label"),
                   kfield::text(&ReportCenterItem::targetBg, "target_bg"),
                   kfield::text(&ReportCenterItem::targetFg, "target_fg"),
                   kfield::text(&ReportCenterItem::statusLabel, "status_label"),
                   kfield::text(&ReportCenterItem::statusColor, "status_color"),
                   kfield::text(&ReportCenterItem::openAge, "open_age"),
                   kfield::text(&ReportCenterItem::updatedAt, "updated_at"),
                   kfield::text(&ReportCenterItem::reporter, "reporter"),
                   kfield::text(&ReportCenterItem::reporterPhoto, "reporter_photo"),
                   kfield::text(&ReportCenterItem::agent, "agent"),
                   kfield::text(&ReportCenterItem::resolver, "resolver"),
                   kfield::text(&ReportCenterItem::aiTokens, "ai_tokens"),
                   kfield::isTrue(&ReportCenterItem::awaitingReporter, "awaiting_reporter"),
                   kfield::isTrue(&ReportCenterItem::humanReview, "qa_human_review")};
    ReportCenterItem out = kfield::read<ReportCenterItem>(entry, kFields);
    // The subject stays out of the table because `readerText` works on the whole entry, not on a
    // single member. Both calls read the same field, and the extra argument alone separates the
    // original from the text normally shown.
    out.subject = readerText(entry, subjectField);
    out.subjectOriginal = readerText(entry, subjectField, true);
    out.hasOriginal = readerHasOriginal(entry, {subjectField});
    return out;
}

// Turns the value into a map first and then takes the same path as `fromJson`, so a field added
// there is picked up here too.
ReportCenterItem ReportCenterItem::fromRecord(const kjson::Value &record)
{
    return fromJson(kjson::object(&record));
}

ReportCenterPage ReportCenterPage::fromJson(const kjson::Object &answer)
{
    // `page` and `total_pages` fall back to 1, so an answer without them reads as page 1 of 1, not
    // page 0 of 0.
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportCenterPage::title, "title"),
                   kfield::text(&ReportCenterPage::intro, "intro"),
                   kfield::text(&ReportCenterPage::kana, "kana"),
                   kfield::text(&ReportCenterPage::scope, "scope"),
                   kfield::text(&ReportCenterPage::scopeLabel, "scope_label"),
                   kfield::text(&ReportCenterPage::webUrl, "web_url"),
                   kfield::text(&ReportCenterPage::pendingNotice, "pending_notice"),
                   kfield::text(&ReportCenterPage::queuesTitle, "queues_title"),
                   kfield::text(&ReportCenterPage::queuesHint, "queues_hint"),
                   kfield::text(&ReportCenterPage::originsHint, "origins_hint"),
                   kfield::integer(&ReportCenterPage::total, "total"),
                   kfield::integer(&ReportCenterPage::page, "page").orElse(1),
                   kfield::integer(&ReportCenterPage::totalPages, "total_pages").orElse(1),
                   kfield::texts(&ReportCenterPage::labelTexts, "labels")};
    ReportCenterPage page = kfield::read<ReportCenterPage>(answer, kFields);
    // The rows are not converted here; `ReportCenterItem` reads them one at a time from their own
    // maps.
    page.items = kjson::requireObjects<KShapeError>(answer, "items");
    for (const kjson::Object &queue : kjson::requireObjects<KShapeError>(answer, "queues"))
        page.queues.append(ReportCenterChoice::fromJson(queue));
    for (const kjson::Object &origin : kjson::requireObjects<KShapeError>(answer, "origins"))
        page.origins.append(ReportCenterChoice::fromJson(origin));
    const kjson::Object offered = kjson::object(answer, "filters");
    // The braces fill the period by position, so start, end and label must keep the order in which
    // the type declares its members. Periods have two bounds and a label, which is why they do not
    // go through `options` below.
    for (const kjson::Object &period : kjson::requireObjects<KShapeError>(offered, "periods"))
        page.periods.append(
            {kjson::str(period, "dfrom"), kjson::str(period, "dto"), kjson::str(period, "label")});
    // Reads one filter list whose entries are value and label pairs, for example {"value": "a",
    // "label": "A"}. It captures `offered` by reference, so it must not outlive this function.
    const auto options = [&offered](std::string_view key) {
        QList<ReportCenterOption> out;
        for (const kjson::Object &option : kjson::requireObjects<KShapeError>(offered, key))
            out.append({kjson::str(option, "value"), kjson::str(option, "label")});
        return out;
    };
    // The three lists differ only in their key, and each keeps the server's order.
    page.types = options("types");
    page.reporters = options("reporters");
    page.sorts = options("sorts");
    return page;
}
