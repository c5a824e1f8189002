/*
 * Reads the refresh values of a page's `payload`; `fromJson` builds on `headOf` and then adds the
 * block, so both agree on the head.
 */
#include "kits/tv_frame/model/loop_payload.h"

#include "core/json_read.h"

VaduLoopPayload VaduLoopPayload::fromJson(const kjson::Object &page)
{
    VaduLoopPayload out = headOf(page);
    out.block = kjson::object(kjson::at(page, "payload"));
    return out;
}

VaduLoopPayload VaduLoopPayload::headOf(const kjson::Object &page)
{
    VaduLoopPayload out;
    const kjson::Object *block = kjson::obj(kjson::at(page, "payload"));
    // Keeps the defaults: not ok, empty `sig`, `nowMs` 0.
    if (!block)
        return out;
    out.ok = kjson::isTrue(kjson::at(*block, "ok"));
    out.sig = kjson::textOrJson(kjson::at(*block, "sig"));
    out.nowMs = kjson::integerOrHex(kjson::at(*block, "now_ms"));
    return out;
}
