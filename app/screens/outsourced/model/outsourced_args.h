#pragma once

#include "nav/screen_args.h"

#include <tuple>

// The typed arguments of an outsourced worker's form, which the registry of workers and the
// route "outsourced:record" open. Widget-free; callers make it with `kMakeScreen`
// (nav/screen_open.h).

/// What an outsourced worker's form (`OutsourcedFormScreen`) opens with: the worker (below 1: a new
/// one) and whether it starts in editing. Value type.
struct OutsourcedFormArgs {
    static constexpr const char *kScreen = "OutsourcedFormScreen";
    qint64 record = 0;
    bool startEditing = false;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&OutsourcedFormArgs::record, "record"),
                          kargs::caller(&OutsourcedFormArgs::startEditing, "startEditing")};
    }
    [[nodiscard]] static OutsourcedFormArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<OutsourcedFormArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
