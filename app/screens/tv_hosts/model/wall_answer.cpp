#include "screens/tv_hosts/model/wall_answer.h"

#include <algorithm>
#include <utility>

WallAnswer WallAnswer::fromJson(kjson::Object answer)
{
    WallAnswer out;
    out.answer = std::move(answer);
    out.payload = kjson::object(out.answer, "payload");
    const kjson::Object *payload = kjson::obj(kjson::at(out.answer, "payload"));
    out.ok = payload && kjson::isTrue(kjson::at(*payload, "ok"));
    out.refreshMs = kjson::integer(out.answer, "refresh_ms");
    // A server clock that is absent or before the epoch says nothing about the time.
    out.serverNowMs = std::max<qint64>(0, kjson::integer(out.payload, "now_ms"));
    return out;
}
