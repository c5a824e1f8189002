#pragma once

// The face of the receivables area: what its peers show of the company's receivable and payable
// entries in the ledger's own colours.

#include "ui/theme/roles.h"
#include "ui/theme/tone_map.h"

#include <QColor>
#include <QString>

/// The receivables' tones, one colour each: danger red, success green, warning amber, any
/// other word (empty included) blue.
inline constexpr KToneMap kReceivablesTones{
    kToneSolid(KTone::kChosen),   kToneSolid(KTone::kChosen),   kToneSolid(KTone::kChosen),
    kToneSolid(KTone::kGreen600), kToneSolid(KTone::kAmber600), kToneSolid(KTone::kRed600),
};
/// The colour of a server tone word or a ledger class ("overdue" red, "settled" green,
/// "billed" and "soon" amber; any other word through `kReceivablesTones`).
[[nodiscard]] inline QColor receivablesTone(QStringView name)
{
    if (name == u"overdue")
        return kReceivablesTones.danger.fg;
    if (name == u"settled")
        return kReceivablesTones.success.fg;
    if (name == u"billed" || name == u"soon")
        return kReceivablesTones.warning.fg;
    return kReceivablesTones.of(name).fg;
}
