#include "screens/tv_hosts/model/wall_answer.h"

#include <algorithm>

WallAnswer WallAnswer::fromJson(const kjson::Object &answer)
{
    WallAnswer out;
    out.answer = answer;
    out.payload = kjson::object(answer, "payload");
    // A server clock that is absent or before the epoch says nothing about the time.
    out.serverNowMs = std::max<qint64>(0, kjson::integer(out.payload, "now_ms"));
    return out;
}

qint64 wallPeriod(const kjson::Object &answer, std::string_view key)
{
    return std::max(kWallMinPeriodMs, kjson::integer(answer, key));
}
