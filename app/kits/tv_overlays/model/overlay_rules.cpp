/*
 * Builds the display rules from the feed's `rules` map: plain flags and the sound's URL through a
 * field table, then the values that need a limit or a comparison one by one.
 */
#include "kits/tv_overlays/model/overlay_rules.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>

TvOverlayRules TvOverlayRules::fromJson(const kjson::Object &rules)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&TvOverlayRules::punch, "punch"),
                   kfield::isTrue(&TvOverlayRules::material, "material"),
                   kfield::isTrue(&TvOverlayRules::process, "process"),
                   kfield::isTrue(&TvOverlayRules::processSound, "process_sound"),
                   kfield::text(&TvOverlayRules::processSoundUrl, "process_sound_url")};
    TvOverlayRules out = kfield::read<TvOverlayRules>(rules, kFields);
    out.present = !rules.empty();
    out.badges = kjson::str(rules, "punch_style") == u"badge";
    const std::optional<double> max = kjson::num(rules, "process_max");
    // The inner clamp makes the cast to int defined, the outer one sets the limits: 2.9 gives 2, 0
    // gives 1, 9 gives 5.
    out.processMax = std::clamp(max ? int(std::clamp(*max, -1e9, 1e9)) : 3, 1, 5);
    const std::optional<double> ms = kjson::num(rules, "process_ms");
    out.processTime = std::chrono::milliseconds(
        std::clamp<qint64>(ms ? qint64(std::clamp(*ms, -1e12, 1e12)) : 8000, 4000, 20'000));
    out.filterByColumns = kjson::str(rules, "process_filter") == u"columns";
    const kjson::Value *clock = kjson::at(rules, "clock");
    // A missing, null or numeric `clock`, even 0, leaves this false.
    out.clockOff = clock && clock->is_bool() && !clock->as_bool();
    return out;
}
