#include "kits/tv_overlays/model/overlay_rules.h"

#include "core/json_read.h"

#include <algorithm>

TvOverlayRules TvOverlayRules::fromJson(const kjson::Object &rules)
{
    TvOverlayRules out;
    out.present = !rules.empty();
    out.punch = kjson::isTrue(rules, "punch");
    out.material = kjson::isTrue(rules, "material");
    out.process = kjson::isTrue(rules, "process");
    out.badges = kjson::str(rules, "punch_style") == u"badge";
    const std::optional<double> max = kjson::num(rules, "process_max");
    out.processMax = std::clamp(max ? int(std::clamp(*max, -1e9, 1e9)) : 3, 1, 5);
    const std::optional<double> ms = kjson::num(rules, "process_ms");
    out.processTime = std::chrono::milliseconds(
        std::clamp<qint64>(ms ? qint64(std::clamp(*ms, -1e12, 1e12)) : 8000, 4000, 20'000));
    out.filterByColumns = kjson::str(rules, "process_filter") == u"columns";
    out.processSound = kjson::isTrue(rules, "process_sound");
    out.processSoundUrl = kjson::str(rules, "process_sound_url");
    const kjson::Value *clock = kjson::at(rules, "clock");
    out.clockOff = clock && clock->is_bool() && !clock->as_bool();
    return out;
}
