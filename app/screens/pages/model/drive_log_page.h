#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::pages {

/// One inbox batch the filing log can be opened on: its date and its file count as written.
struct DriveLogBatch {
    QString date;
    QString files;
};

/// The inbox answer of drive_page.php (action "inbox") as the filing log reads it: the batches
/// that have a date, in order. No answer fails the load: a `batches` that is no list reads as
/// empty, entries that are not maps and batches without a date (none, null, "") are skipped,
/// texts read as `str` (a number as its digits). Value type.
struct DriveInboxPage {
    QList<DriveLogBatch> batches;

    [[nodiscard]] static DriveInboxPage fromJson(const kjson::Object &answer);
};

/// A link a filed file made to a record.
struct DriveLogLink {
    QString targetLabel;
    QString toolName;
    QString targetType;
    /// The record's id as written; none when it is missing or null.
    std::optional<QString> targetId;
    QString status;
    /// `decided_by` is "human" (anything else was decided by the filing).
    bool byHuman = false;
    QString createdAt;
};

/// One file of a day's filing log.
struct DriveLogFile {
    QString originalName;
    QString destRelPath;
    QString finalName;
    QString docClass;
    QString status;
    QString reviewReason;
    qint64 originalBytes = 0;
    qint64 storedBytes = 0;
    QList<DriveLogLink> links;
};

/// A day's totals; the sizes keep their values so that "nothing received" and "nothing kept"
/// can be told apart.
struct DriveLogTotals {
    qint64 files = 0;
    qint64 originalBytes = 0;
    qint64 storedBytes = 0;
    /// The saving in % as written, "0" when it is missing or null.
    QString savedPct = QStringLiteral("0");
};

/// One processing run of the day.
struct DriveLogRun {
    QString runType;
    QString startedAt;
    qint64 filed = 0;
    qint64 skippedDuplicate = 0;
    qint64 needsReview = 0;
    qint64 errors = 0;
};

/// A day's filing log (drive_page.php, action "log"): its totals, runs and files. No answer
/// fails the load: texts read as `str` (a number as its digits, "" for none, null, lists and
/// maps), sizes and counts as `kjson::wholeText` (0 unless their text is a whole number), a
/// `totals` that is no map reads as empty totals, `runs`, `files` or a file's `links` that are
/// no list read as empty and their entries that are not maps are skipped. Value type.
struct DriveLogPage {
    DriveLogTotals totals;
    QList<DriveLogRun> runs;
    QList<DriveLogFile> files;

    [[nodiscard]] static DriveLogPage fromJson(const kjson::Object &answer);
    /// One file of the log as `fromJson` reads it.
    [[nodiscard]] static DriveLogFile fileFromJson(const kjson::Object &file);
};

} // namespace area::pages
