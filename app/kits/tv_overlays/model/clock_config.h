#pragma once

#include "core/json.h"

#include <QString>
#include <QStringList>

#include <optional>

/// The clock card's texts from a clock block's `copy`: month and weekday names (each entry of a
/// list as `str`, anything but a list reading as none), and the month and date formats with
/// their "{y}", "{m}", "{mm}", "{d}" and "{M}" placeholders ("" for none: the card's own).
/// Value type.
struct TvOverlayClockCopy {
    QStringList months;
    QStringList weekdays;
    QString monthFormat;
    QString dateFormat;

    [[nodiscard]] static TvOverlayClockCopy fromJson(const kjson::Object &copy);
};

/// The clock block of an overlay feed (`clock`), read once when it arrives. Nothing fails: a
/// block with no member leaves the clock unconfigured; `every_s` (120 s, kept to 30..3600),
/// `show_s` (5 s, 3..30) and `tz_min` (540, the Japan zone) read as numbers or texts holding
/// one, truncated, their default otherwise; `now_ms` counts only when it reads as a number above
/// 0; a `copy` that is no map reads as an empty one. Value type.
struct TvOverlayClockConfig {
    /// The block had members: the clock card shows on this schedule.
    bool configured = false;
    qint64 everyS = 120;
    qint64 showS = 5;
    /// The displayed zone's offset from UTC in minutes.
    qint64 tzMin = 540;
    /// The server's clock at the answer (epoch milliseconds).
    std::optional<qint64> nowMs;
    TvOverlayClockCopy copy;

    [[nodiscard]] static TvOverlayClockConfig fromJson(const kjson::Object &block);
};
