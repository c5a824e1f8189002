/*
 * Reads the filing log's two answers into plain values: the days it can be opened on, and one
 * day's totals, runs and files. Flat members go through constexpr tables that pair a struct member
 * with its JSON key and a reading rule. What a table does not cover, such as a file's links or a
 * compared word, is set by hand around the table read. The readers share no state, and the day's
 * reader hands each file to the single-file reader.
 */
#include "screens/pages/model/drive_log_page.h"
#include "core/json_fields.h"

namespace area::pages {

DriveInboxPage DriveInboxPage::fromJson(const kjson::Object &answer)
{
    DriveInboxPage page;
    for (const kjson::Object &batch : kjson::objects(answer, "batches")) {
        // The values follow the declaration order of `DriveLogBatch`, date then files; both are
        // texts, so a swap would still compile.
        DriveLogBatch one{kjson::str(batch, "date"), kjson::str(batch, "files")};
        // The date alone decides: a batch with a date but no file count stays, with an empty
        // `files`.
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
                   kfield::text(&DriveLogFile::reviewReason, "review_reason"),
                   kfield::rule(&DriveLogFile::originalBytes, "original_bytes", kjson::wholeText),
                   kfield::rule(&DriveLogFile::storedBytes, "stored_bytes", kjson::wholeText)};
    static constexpr auto kDriveLogLinkFields =
        std::tuple{kfield::text(&DriveLogLink::targetLabel, "target_label"),
                   kfield::text(&DriveLogLink::toolName, "tool_name"),
                   kfield::text(&DriveLogLink::targetType, "target_type"),
                   kfield::maybeText(&DriveLogLink::targetId, "target_id"),
                   kfield::text(&DriveLogLink::status, "status"),
                   kfield::text(&DriveLogLink::createdAt, "created_at")};
    DriveLogFile out = kfield::read<DriveLogFile>(file, kDriveLogFileFields);
    for (const kjson::Object &link : kjson::objects(file, "links")) {
        DriveLogLink l = kfield::read<DriveLogLink>(link, kDriveLogLinkFields);
        // The comparison is exact, so "Human" or a missing `decided_by` gives false.
        l.byHuman = kjson::str(link, "decided_by") == QLatin1String("human");
        out.links.append(std::move(l));
    }
    return out;
}

DriveLogPage DriveLogPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kTotalFields =
        std::tuple{kfield::rule(&DriveLogTotals::files, "files", kjson::wholeText),
                   kfield::rule(&DriveLogTotals::originalBytes, "original_bytes", kjson::wholeText),
                   kfield::rule(&DriveLogTotals::storedBytes, "stored_bytes", kjson::wholeText)};
    static constexpr auto kRunFields = std::tuple{
        kfield::text(&DriveLogRun::runType, "run_type"),
        kfield::text(&DriveLogRun::startedAt, "started_at"),
        kfield::rule(&DriveLogRun::filed, "filed", kjson::wholeText),
        kfield::rule(&DriveLogRun::skippedDuplicate, "skipped_duplicate", kjson::wholeText),
        kfield::rule(&DriveLogRun::needsReview, "needs_review", kjson::wholeText),
        kfield::rule(&DriveLogRun::errors, "errors", kjson::wholeText)};
    DriveLogPage page;
    const kjson::Object totals = kjson::object(answer, "totals");
    // Fills the existing totals in place; `savedPct` is not in the table and keeps its default "0"
    // through this step.
    kfield::fill(totals, kTotalFields, page.totals);
    // Read apart from the table because `str` turns null into "", which would replace the "0". A
    // `saved_pct` of 37 gives "37"; null leaves "0".
    if (const kjson::Value *saved = kjson::at(totals, "saved_pct"); saved && !saved->is_null())
        page.totals.savedPct = kjson::str(saved);
    // Runs are flat, so one table reads the whole list; files hold links of their own and need the
    // loop below.
    page.runs = kfield::readList<DriveLogRun>(kjson::at(answer, "runs"), kRunFields);
    for (const kjson::Object &file : kjson::objects(answer, "files"))
        page.files.append(fileFromJson(file));
    return page;
}

} // namespace area::pages
