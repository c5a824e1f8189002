#include "screens/pages/model/drive_log_page.h"
#include "core/json_fields.h"

namespace area::pages {

DriveInboxPage DriveInboxPage::fromJson(const kjson::Object &answer)
{
    DriveInboxPage page;
    for (const kjson::Object &batch : kjson::objects(answer, "batches")) {
        DriveLogBatch one{kjson::str(batch, "date"), kjson::str(batch, "files")};
        if (!one.date.isEmpty())
            page.batches.append(std::move(one));
    }
    return page;
}

DriveLogFile DriveLogPage::fileFromJson(const kjson::Object &file)
{
    static constexpr auto kDriveLogFileFields =
        std::tuple{kfield::text(&DriveLogFile::originalName, "original_name"),
                   kfield::text(&DriveLogFile::destRelPath, "dest_rel_path"),
                   kfield::text(&DriveLogFile::finalName, "final_name"),
                   kfield::text(&DriveLogFile::docClass, "ai_doc_class"),
                   kfield::text(&DriveLogFile::status, "status"),
                   kfield::text(&DriveLogFile::reviewReason, "review_reason")};
    DriveLogFile out = kfield::read<DriveLogFile>(file, kDriveLogFileFields);
    out.originalBytes = kjson::wholeText(kjson::at(file, "original_bytes"));
    out.storedBytes = kjson::wholeText(kjson::at(file, "stored_bytes"));
    for (const kjson::Object &link : kjson::objects(file, "links")) {
        static constexpr auto kDriveLogLinkFields =
            std::tuple{kfield::text(&DriveLogLink::targetLabel, "target_label"),
                       kfield::text(&DriveLogLink::toolName, "tool_name"),
                       kfield::text(&DriveLogLink::targetType, "target_type")};
        DriveLogLink l = kfield::read<DriveLogLink>(link, kDriveLogLinkFields);
        if (const kjson::Value *id = kjson::at(link, "target_id"); id && !id->is_null())
            l.targetId = kjson::str(id);
        l.status = kjson::str(link, "status");
        l.byHuman = kjson::str(link, "decided_by") == QLatin1String("human");
        l.createdAt = kjson::str(link, "created_at");
        out.links.append(std::move(l));
    }
    return out;
}

DriveLogPage DriveLogPage::fromJson(const kjson::Object &answer)
{
    DriveLogPage page;
    const kjson::Object totals = kjson::object(answer, "totals");
    page.totals.files = kjson::wholeText(kjson::at(totals, "files"));
    page.totals.originalBytes = kjson::wholeText(kjson::at(totals, "original_bytes"));
    page.totals.storedBytes = kjson::wholeText(kjson::at(totals, "stored_bytes"));
    if (const kjson::Value *saved = kjson::at(totals, "saved_pct"); saved && !saved->is_null())
        page.totals.savedPct = kjson::str(saved);
    for (const kjson::Object &run : kjson::objects(answer, "runs")) {
        DriveLogRun r;
        r.runType = kjson::str(run, "run_type");
        r.startedAt = kjson::str(run, "started_at");
        r.filed = kjson::wholeText(kjson::at(run, "filed"));
        r.skippedDuplicate = kjson::wholeText(kjson::at(run, "skipped_duplicate"));
        r.needsReview = kjson::wholeText(kjson::at(run, "needs_review"));
        r.errors = kjson::wholeText(kjson::at(run, "errors"));
        page.runs.append(std::move(r));
    }
    for (const kjson::Object &file : kjson::objects(answer, "files"))
        page.files.append(fileFromJson(file));
    return page;
}

} // namespace area::pages
