/*
 * Reads a staff block's check period, payload signature and own texts, taking nothing else out of
 * the block.
 */
#include "kits/tv_factory/model/ops_v2_staff_block.h"

#include "core/json_read.h"

namespace ops_v2 {

StaffBlockFacts StaffBlockFacts::fromJson(const kjson::Object &block)
{
    StaffBlockFacts out;
    out.sigMs = kjson::integer(block, "sig_ms");
    out.sig = kjson::textOrJson(kjson::object(block, "payload"), "sig");
    out.copy = kjson::textMap(kjson::at(block, "copy"));
    return out;
}

} // namespace ops_v2
