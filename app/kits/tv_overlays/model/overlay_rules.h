#pragma once

#include "core/json.h"

#include <QString>

#include <chrono>

/// The rules block of an overlay feed (`rules`), read once when it arrives: which kinds of
/// card show, the punch style, the process badges' limit, time and filter, the process sound
/// and whether the clock is off. Nothing fails: a kind shows, the sound plays and the clock is
/// off only for the boolean true (false for the clock); `process_max` (3, kept to 1..5) and
/// `process_ms` (8000, kept to 4000..20000) read as numbers or texts holding one, truncated,
/// their default otherwise; texts read as `str`. Value type.
struct TvOverlayRules {
    /// The feed sent a rules map with members (the server decides what shows).
    bool present = false;
    bool punch = false;
    bool material = false;
    bool process = false;
    /// `punch_style` "badge": punches show as badges instead of cards.
    bool badges = false;
    int processMax = 3;
    std::chrono::milliseconds processTime{8000};
    /// `process_filter` "columns": the process badges follow the columns chosen on the screen.
    bool filterByColumns = false;
    bool processSound = false;
    QString processSoundUrl;
    /// `clock` is the boolean false: the clock block is ignored.
    bool clockOff = false;

    [[nodiscard]] static TvOverlayRules fromJson(const kjson::Object &rules);
};
