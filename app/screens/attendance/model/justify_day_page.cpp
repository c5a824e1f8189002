#include "screens/attendance/model/justify_day_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

int clampedToInt(qint64 value)
{
    return int(std::clamp<qint64>(value, std::numeric_limits<int>::min(),
                                  std::numeric_limits<int>::max()));
}

/// A block's minutes: a JSON number's whole part; `fallback` for a missing, null, non-number or
/// non-finite value, and 0 for a number beyond 64 bits.
int justifyDayMinutes(const kjson::Value *value, int fallback)
{
    if (!value || !value->is_number())
        return fallback;
    if (value->is_double() && !std::isfinite(value->get_double()))
        return fallback;
    return clampedToInt(kjson::integer(value, 0));
}

} // namespace

JustifyDayInput JustifyDayInput::fromJson(const kjson::Object &day, const kjson::Object &labels,
                                          const QList<kjson::Object> &categories)
{
    static constexpr auto kJustifyDayInputFields =
        std::tuple{kfield::text(&JustifyDayInput::label, "label"),
                   kfield::text(&JustifyDayInput::day, "day"),
                   kfield::text(&JustifyDayInput::statusLabel, "status_label"),
                   kfield::text(&JustifyDayInput::statusColor, "status_color"),
                   kfield::text(&JustifyDayInput::ponto, "ponto"),
                   kfield::text(&JustifyDayInput::task, "task"),
                   kfield::text(&JustifyDayInput::target, "target")};
    JustifyDayInput input = kfield::read<JustifyDayInput>(day, kJustifyDayInputFields);
    input.targetMinutes = clampedToInt(kjson::wholeNumber(day, "target_min"));
    const kjson::Value labelsValue(labels);
    input.labels = kjson::textMap(&labelsValue);
    input.errors = kjson::textMap(kjson::at(labels, "errors"));
    for (const kjson::Object &c : categories)
        input.categories.append(
            {kjson::str(c, "key"), kjson::str(c, "label"), kjson::str(c, "icon")});
    return input;
}

JustifyDayPage JustifyDayPage::fromJson(const kjson::Object &answer)
{
    JustifyDayPage page;
    for (const kjson::Object &b : kjson::objects(answer, "blocks"))
        page.blocks.append({kjson::str(b, "category"),
                            justifyDayMinutes(kjson::at(b, "minutes"), 30), kjson::str(b, "note")});
    return page;
}

JustifyDaySaved JustifyDaySaved::fromJson(const kjson::Object &answer)
{
    return {kjson::isTrue(kjson::at(answer, "ok")), kjson::isTrue(kjson::at(answer, "partial")),
            kjson::wholeNumber(answer, "remaining"), kjson::str(answer, "error")};
}
