#pragma once

// The face of the receivables area: what its peers show of the company's receivable and payable
// entries in the ledger's own colours.

#include "ui/theme/roles.h"

#include <QColor>
#include <QString>

/// The colour of a server tone name, compared exactly: "danger" and "overdue" red, "success"
/// and "settled" green, "warning", "billed" and "soon" amber, any other (empty included) blue.
[[nodiscard]] inline QColor receivablesTone(const QString &name)
{
    if (name == u"danger" || name == u"overdue")
        return KTone::kRed600;
    if (name == u"success" || name == u"settled")
        return KTone::kGreen600;
    if (name == u"warning" || name == u"billed" || name == u"soon")
        return KTone::kAmber600;
    return KTone::kChosen;
}
