#pragma once

#include "core/json.h"

#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>

/// The outcome of one report action (confirm, undo of a confirmation, reopen): whether it took
/// effect, the server's message for the user (empty: the caller uses its own words), the
/// report's status after it, whether the server refused it as a bad request, whether the
/// server could not be reached, and how long an undo may be offered. Value type.
struct ReportActionResult {
    bool ok = false;
    QString message;
    QString status;
    QString statusLabel;
    bool badRequest = false;
    bool offline = false;
    int undoSeconds = 0;

    /// How long the undo stays offered: `undoSeconds` (8 below 1), kept within 8 to 30 s.
    [[nodiscard]] std::chrono::seconds undoOffer() const;

    /// The result of a call that never reached the server.
    [[nodiscard]] static ReportActionResult offlineResult();
};

/// Reads an action answer (or the body of a refused call) given with its HTTP status.
/// A missing `ok` counts as success only for a 2xx answer without `reason` or `error`; only the
/// literal true counts otherwise. `undo_seconds` is read leniently: a number gives its whole
/// part, a text holding a number its whole part, anything else (non-finite included) 0.
[[nodiscard]] ReportActionResult reportActionFromJson(const kjson::Object &answer,
                                                      int httpStatus = 200);

/// The answer to a post on the report page (a comment, a workflow step): refused only when `ok` is
/// the JSON literal false (a missing or other `ok` counts as done), with the server's `message`
/// (`str`, "" for none). Value type.
struct ReportPostAnswer {
    bool refused = false;
    QString message;

    [[nodiscard]] static ReportPostAnswer fromJson(const kjson::Object &answer);
};

/// Posts `{"id":…, "action":…, …extra}` to the report view endpoint and always comes back with
/// a result for HTTP outcomes: an unreachable server gives `offlineResult()`, a refusal the
/// server's reason and message (a bare code word as message reads as none). Other failures
/// propagate. UI thread.
QCoro::Task<ReportActionResult> reportAction(qint64 id, QString action, kjson::Object extra = {});
