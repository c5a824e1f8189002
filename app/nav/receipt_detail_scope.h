#pragma once

#include "core/json.h"

#include <QString>

#include <optional>

/// The scope of a goods-receipt link ("ticket_id", "part_id", "purchase_order_ref"), or none
/// when the text is not a link to the receipt detail page of the current workspace that names
/// a ticket or an order reference. Reads the workspace at call time; UI thread.
[[nodiscard]] std::optional<kjson::Object> receiptDetailScope(const QString &text);
