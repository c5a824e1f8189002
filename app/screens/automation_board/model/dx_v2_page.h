#pragma once

#include "core/json.h"

#include <QCoro/QCoroTask>

#include <optional>

/// One snapshot of the operations dashboard (`dx_v2_page.php?parte=snapshot`), read where the
/// answer arrives.
///
/// Reading rules: every field is optional and read with the dashboard's tolerant readers
/// (dx_v2_data.h), so an empty object is a valid, empty day; `generated_at`, `build_ms` and
/// `day0` read as integers (0 when missing or unusable); `t`, the server's text table, is
/// kept only when it is a map (any other value counts as no table, and the screen asks for the
/// texts again). The snapshot's panels (tasks, engines, machines, quotas, jobs and the rest)
/// are a free-form block the panels read with the same readers: `raw` keeps the whole answer
/// in the server's key order. An answer that is not a JSON object fails in the client already
/// (`KApi`); nothing else fails. Value; any thread.
struct DxV2Page {
    kjson::Object raw;
    std::optional<kjson::Object> texts;
    qint64 generatedAt = 0;
    qint64 buildMs = 0;
    qint64 day0 = 0;

    [[nodiscard]] static DxV2Page fromJson(const kjson::Object &answer);
};

/// Asks the workspace's server for a snapshot; with `withTexts` the answer carries the text
/// table for the session's language. Throws `KApiError`.
[[nodiscard]] QCoro::Task<DxV2Page> fetchDxV2Snapshot(bool withTexts);
