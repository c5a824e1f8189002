#pragma once

#include <QString>

/// The program's own version and build number, fixed when it is built. Either may be empty
/// when the build did not set it.
namespace brisel::build {
[[nodiscard]] QString version();
[[nodiscard]] QString number();
} // namespace brisel::build
