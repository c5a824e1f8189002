#include "kits/tv_frame/model/loop_payload.h"

#include "core/json_read.h"

VaduLoopPayload VaduLoopPayload::fromJson(const kjson::Object &page)
{
    VaduLoopPayload out;
    out.block = kjson::object(kjson::at(page, "payload"));
    out.ok = kjson::isTrue(kjson::at(out.block, "ok"));
    out.sig = kjson::textOrJson(kjson::at(out.block, "sig"));
    out.nowMs = kjson::integerOrHex(kjson::at(out.block, "now_ms"));
    return out;
}
