#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of the presentation player, which the presentations list, the routes
// "dx_presentation" and "presentation" and the presentations' web links open. Widget-free;
// callers make it with `kMakeScreen` (nav/screen_open.h).

/// What the presentation player (`DxPresentationScreen`) opens with: the deck, its language, the
/// theme ("system", "light" or "dark"), whether it runs as a kiosk (no controls, on the root) and
/// the slide to start on (0: the first). Value type.
struct DxPresentationArgs {
    static constexpr const char *kScreen = "DxPresentationScreen";
    QString deck;
    QString lang;
    QString theme;
    bool kiosk = false;
    qint64 slide = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&DxPresentationArgs::deck, "deck"),
                          kargs::caller(&DxPresentationArgs::lang, "lang"),
                          kargs::caller(&DxPresentationArgs::theme, "theme"),
                          kargs::caller(&DxPresentationArgs::kiosk, "kiosk"),
                          kargs::caller(&DxPresentationArgs::slide, "slide")};
    }
    [[nodiscard]] static DxPresentationArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<DxPresentationArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
