#pragma once

#include "core/json.h"

#include <QStringList>

#include <string_view>

namespace people_v2 {

/// The entries of the list member `key` as texts, in order: every entry counts (a number as its
/// digits, anything else as `kjson::str` reads it); a member that is no list is none. The boards'
/// orders and their groups' members are such lists of ids.
[[nodiscard]] QStringList idList(const kjson::Object &map, std::string_view key);

} // namespace people_v2
