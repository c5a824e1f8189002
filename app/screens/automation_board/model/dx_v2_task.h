#pragma once

#include "core/json.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <optional>

namespace area::automation_board {

/// One task's log and record (`dx_v2_page.php?parte=task&name=…`), read where the answer
/// arrives.
///
/// Reading rules: `log` is read with `dxList` (its map elements in the server's order; any
/// other value gives no entry), each entry's `kind` and `text` later with `kjson::fullText`; `task`
/// is kept only when it is a map. Nothing fails: an answer without either is an empty log. Value;
/// any thread.
struct DxTaskLogPage {
    QList<kjson::Object> log;
    std::optional<kjson::Object> task;

    [[nodiscard]] static DxTaskLogPage fromJson(const kjson::Object &answer);
};

/// Asks the workspace's server for the log of the task `name`. Throws `KApiError`.
[[nodiscard]] QCoro::Task<DxTaskLogPage> fetchDxTaskLog(QString name);

} // namespace area::automation_board
