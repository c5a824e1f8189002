#pragma once

#include "core/json.h"

#include <QString>

/// An invoice's customer-access block (`customer_access`), which the documents list and the
/// document page both carry and the shared access view draws: whether the block is there (a
/// map with at least one member), the state word as sent, when the customer first and last read
/// the invoice, how often and who, and the days it has waited. Texts read as `str` (a number as
/// its digits, anything else ""), the counts as `integer` (0 when they do not read). Nothing
/// fails. Value type.
struct MdCustomerAccess {
    bool present = false;
    QString state;
    QString firstReadAt;
    QString lastReadAt;
    qint64 readCount = 0;
    QString reader;
    qint64 days = 0;

    [[nodiscard]] static MdCustomerAccess fromJson(const kjson::Object &access);
};
