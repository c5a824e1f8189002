#pragma once

#include "core/json.h"

#include <QHash>
#include <QString>

/// What the operations view itself reads from its staff block (the page's `staff_map`, or the
/// block the staff source sends again): the period of its change check, its signature and its
/// own copy. The block stays as it came beside this: its shape is the staff board's, which reads
/// it. Nothing fails: a map that is no map reads as empty, the period is a whole number (a
/// number in a text reads as the number, else 0), the signature any value as its text (a list or
/// map as its compact JSON, "" for none), the copy every member as its text ("" for a missing
/// one). Value type; any thread.
namespace ops_v2 {

struct StaffBlockFacts {
    /// The block's change-check period in ms (`sig_ms`; below 1 for none).
    qint64 sigMs = 0;
    /// The signature of the block's payload (`payload.sig`).
    QString sig;
    /// The block's own texts (`copy`).
    QHash<QString, QString> copy;

    [[nodiscard]] static StaffBlockFacts fromJson(const kjson::Object &block);
};

} // namespace ops_v2
