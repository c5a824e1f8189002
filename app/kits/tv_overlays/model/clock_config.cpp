#include "kits/tv_overlays/model/clock_config.h"

#include "core/json_read.h"

#include <algorithm>

namespace tv_overlay_clock_config {

/// A clock value read as a number (a number or a text holding one), else `fallback`, kept
/// between `lo` and `hi`.
qint64 seconds(const kjson::Object &config, std::string_view key, qint64 fallback, qint64 lo,
               qint64 hi)
{
    const std::optional<double> value = kjson::finiteNum(config, key);
    const qint64 read = value ? qint64(std::clamp(*value, -1e12, 1e12)) : fallback;
    return std::clamp(read, lo, hi);
}

/// The entries of a list value as texts; anything else is an empty list.
QStringList texts(const kjson::Value *value)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(value))
        for (const kjson::Value &entry : *list)
            out.append(kjson::str(&entry));
    return out;
}

} // namespace tv_overlay_clock_config

namespace tocc = tv_overlay_clock_config;

TvOverlayClockCopy TvOverlayClockCopy::fromJson(const kjson::Object &copy)
{
    TvOverlayClockCopy out;
    out.months = tocc::texts(kjson::at(copy, "months"));
    out.weekdays = tocc::texts(kjson::at(copy, "weekdays"));
    out.monthFormat = kjson::str(copy, "month_fmt");
    out.dateFormat = kjson::str(copy, "date_fmt");
    return out;
}

TvOverlayClockConfig TvOverlayClockConfig::fromJson(const kjson::Object &block)
{
    TvOverlayClockConfig config;
    config.configured = !block.empty();
    config.everyS = tocc::seconds(block, "every_s", 120, 30, 3600);
    config.showS = tocc::seconds(block, "show_s", 5, 3, 30);
    const std::optional<double> tz = kjson::finiteNum(block, "tz_min");
    config.tzMin = tz ? qint64(std::clamp(*tz, -1e6, 1e6)) : 540;
    const std::optional<double> now = kjson::finiteNum(block, "now_ms");
    if (now && qint64(*now) > 0)
        config.nowMs = qint64(*now);
    config.copy = TvOverlayClockCopy::fromJson(kjson::object(block, "copy"));
    return config;
}
