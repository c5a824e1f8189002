#pragma once

#include "core/json.h"

#include <QString>

/// The boards' own readers of a single map value, the rules their pages and boards read texts
/// and numbers by. Pure; any thread.
namespace tvb {

/// A value as text: "" for null or missing, a number in decimal, "true"/"false", a list or map
/// as its JSON.
[[nodiscard]] QString s(const kjson::Value *value);
/// A value as a number: a number unchanged, else its text (blanks around ignored) parsed as a
/// number; 0 otherwise. Non-finite results give 0.
[[nodiscard]] double num0(const kjson::Value *value);

} // namespace tvb
