#include "kits/tv_boards/model/board_answer.h"

#include <algorithm>
#include <cmath>

tvb::BoardAnswer tvb::BoardAnswer::fromJson(const kjson::Object &answer)
{
    BoardAnswer read;
    read.same = kjson::isTrue(kjson::at(answer, "same"));
    read.sig = kjson::str(kjson::at(answer, "sig"));
    read.kind = kjson::str(kjson::at(answer, "kind"));
    const kjson::Value *value = kjson::at(answer, "refresh_ms");
    if (value && !value->is_null()) {
        const std::optional<double> number = kjson::number(value);
        read.refreshMs =
            number ? std::optional(std::clamp<qint64>(
                         qint64(std::clamp(std::trunc(*number), -1e15, 1e15)), 15'000, 600'000))
                   : std::nullopt;
    }
    return read;
}
