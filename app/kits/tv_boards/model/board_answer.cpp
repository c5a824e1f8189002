/*
 * Reads the plain members through a field table and works out the reload period by hand, because a
 * missing, a null and a non-number period do not all end alike.
 */
#include "kits/tv_boards/model/board_answer.h"
#include "core/json_fields.h"

#include <algorithm>
#include <cmath>

tvb::BoardAnswer tvb::BoardAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::isTrue(&tvb::BoardAnswer::same, "same"),
                                               kfield::text(&tvb::BoardAnswer::sig, "sig"),
                                               kfield::text(&tvb::BoardAnswer::kind, "kind")};
    tvb::BoardAnswer read = kfield::read<tvb::BoardAnswer>(answer, kFields);
    const kjson::Value *value = kjson::at(answer, "refresh_ms");
    if (value && !value->is_null()) {
        const std::optional<double> number = kjson::number(value);
        // Bounding the double before the cast matters, as casting one beyond qint64 is undefined;
        // 20000.9 gives 20000 and 3000 gives 15000.
        read.refreshMs =
            number ? std::optional(std::clamp<qint64>(
                         qint64(std::clamp(std::trunc(*number), -1e15, 1e15)), 15'000, 600'000))
                   : std::nullopt;
    }
    return read;
}
