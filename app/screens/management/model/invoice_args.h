#pragma once

#include "nav/screen_args.h"

#include <QString>

#include <tuple>

// The typed arguments of one invoice's page, which the invoice list and the route "invoice" open.
// Widget-free; callers push them with `kPushScreen` (nav/screen_open.h).

/// What one invoice's page (`InvoiceDetailScreen`) opens with: the invoice's id; the route
/// "invoice" takes it from its "id" argument when at least 1, else from the entry's id. Value type.
struct InvoiceDetailArgs {
    static constexpr const char *kScreen = "InvoiceDetailScreen";
    qint64 id = 0;

    static constexpr auto fields()
    {
        return std::tuple{kargs::record(&InvoiceDetailArgs::id, "id", "id")};
    }
    [[nodiscard]] static InvoiceDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<InvoiceDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
