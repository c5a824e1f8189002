#pragma once

#include "nav/screen_args.h"

#include <tuple>

// The typed arguments of the floor kit's block that the home pages place among their own
// sections. Widget-free, so that areas that do not build on the floor kit name it; they make
// the block with `kMakeScreen` (nav/screen_open.h).

/// The floor kit's home block (`DadiHomeBlock`: the floor's shortcuts) takes no arguments.
struct DadiHomeBlockArgs {
    static constexpr const char *kScreen = "DadiHomeBlock";

    static constexpr auto fields() { return std::tuple<>{}; }
    [[nodiscard]] static DadiHomeBlockArgs fromValues(const kjson::Object &) { return {}; }
    [[nodiscard]] kjson::Object toValues() const { return {}; }
};
