#pragma once

#include "nav/screen_args.h"

#include <tuple>

// The typed arguments of the purchasing screens that are opened by other screens and areas:
// one purchase's detail and a goods receipt (the field pages' receiving page opens it).
// Widget-free, so that every area names them; callers push them with `kPushScreen`
// (nav/screen_open.h).

/// What one purchase's detail (`PurchaseDetailScreen`) opens with: the purchase's group as the
/// purchasing board lists it and the board's labels. Value type.
struct PurchaseDetailArgs {
    static constexpr const char *kScreen = "PurchaseDetailScreen";
    kjson::Object purchase;
    kjson::Object labels;

    static constexpr auto fields()
    {
        return std::tuple{kargs::caller(&PurchaseDetailArgs::purchase, "purchase"),
                          kargs::caller(&PurchaseDetailArgs::labels, "labels")};
    }
    [[nodiscard]] static PurchaseDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<PurchaseDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// What a goods receipt (`ReceiptDetailScreen`) opens with: its scope (`ticket_id`, `part_id`,
/// `purchase_order_ref` …), which the route "receipt_detail" takes whole from the request's
/// arguments. Value type.
struct ReceiptDetailArgs {
    static constexpr const char *kScreen = "ReceiptDetailScreen";
    kjson::Object args;

    static constexpr auto fields()
    {
        return std::tuple{kargs::args(&ReceiptDetailArgs::args, "args")};
    }
    [[nodiscard]] static ReceiptDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<ReceiptDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};
