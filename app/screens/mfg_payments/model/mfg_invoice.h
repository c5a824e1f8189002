#pragma once

#include "core/json.h"

#include <QString>

/// A worker's invoice block of a payment statement (`invoice`), in the list and on the
/// statement page. Read tolerantly: a member that is missing or of another kind reads as
/// empty; texts as the server writes them, `pdf` by the loose flag (true, 1 or "1"). An empty
/// `label` means there is no invoice to show. Value type.
struct MfgInvoice {
    QString label;
    /// "done", "received", "fix" or anything else (waiting).
    QString state;
    QString tone;
    QString tip;
    /// The caption of the button that opens the invoice PDF.
    QString viewLabel;
    /// The server has the invoice as a PDF.
    bool pdf = false;

    [[nodiscard]] static MfgInvoice fromJson(const kjson::Object &invoice);
};
