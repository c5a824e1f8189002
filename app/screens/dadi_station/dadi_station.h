#pragma once

// The face of the floor's station area: the history card its queue and the factory overview
// share.

#include "core/json.h"

#include <functional>

class QWidget;

/// One entry of a floor history (`actor`, `actor_photo`, `action_label`, `step`, `ticket`,
/// `title`, `notes`, `at_label`, `source`) as a panel card; the whole card runs `onTap` when
/// one is given. UI thread.
[[nodiscard]] QWidget *dadiHistoryTile(const kjson::Object &entry, std::function<void()> onTap,
                                       QWidget *parent);
