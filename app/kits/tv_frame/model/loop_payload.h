#pragma once

#include "core/json.h"

#include <QString>

/// A television page's `payload` as the refresh loop of the V2 views takes it: whether it is
/// `ok` (the JSON literal true only), its change signature `sig` as text (any value as text, ""
/// for none) and the server time `now_ms` (a whole number, hexadecimal texts too; 0 when it
/// does not read). The payload itself stays as it came, in `block`: a free-form block whose
/// shape beside these three is the board kind's, which the board's view reads in its data
/// hook. A payload that is not a map reads as an empty block, not ok. Nothing throws. Value
/// type; any thread.
struct VaduLoopPayload {
    bool ok = false;
    QString sig;
    qint64 nowMs = 0;
    kjson::Object block;

    /// The payload of a page object (its member `payload`).
    [[nodiscard]] static VaduLoopPayload fromJson(const kjson::Object &page);
    /// `ok`, `sig` and `nowMs` of a page object's payload, `block` left empty: for a holder
    /// that keeps the page itself and reads the block there (no second copy of it).
    [[nodiscard]] static VaduLoopPayload headOf(const kjson::Object &page);
};
