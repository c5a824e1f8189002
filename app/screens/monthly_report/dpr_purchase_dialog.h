#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/dpr_purchase.h"

#include <QString>

#include <functional>

class QWidget;

namespace dpr {

/// Opens a link under a label.
using LinkOpener =
    std::function<void(const area::monthly_report::DprLink &link, const QString &label)>;

/// The content of the purchase dialog: the purchase's title and meta line, one box per item
/// (material and six labelled fields, the supplier a link when the item has one), the basis
/// note, the totals and the unpriced note, and a footer that opens the purchase's `source`
/// and closes. Opening a link keeps the dialog. It asks for 720 × 760 and expands sideways,
/// so the dialog takes what the window's gaps leave up to that.
[[nodiscard]] QWidget *purchaseView(const area::monthly_report::DprPurchase &purchase,
                                    const LinkOpener &open, const QString &closeText);

/// Shows `purchaseView` of the row's purchase as the modal dialog "dpr_purchase_dialog" over
/// `context`'s window, 12 pixels from its edges. UI thread.
void showPurchase(QWidget *context, const area::monthly_report::DprPurchase &purchase,
                  LinkOpener open, const QString &closeText);

} // namespace dpr
