#pragma once

#include "core/json.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

// The receive and delivery-note flows of the goods receiving page, written against what the
// page offers them (`ReceiveHost`), so that any page listing pending purchases can run them.
// Area-internal; UI thread.

namespace area::field_pages {

/// The class name of the delivery-note reader the OCR flow opens through the screen registry
/// (values `labels` and `items`, the items by part id as text keys). It closes with nothing
/// or with a map of `action` ("receive" or "show"), `id`, `qty` (a number or none) and
/// `hits` (the part ids of every match).
inline constexpr const char *kReceiptOcrDialog = "ReceiptOcrDialog";

/// What a page offers the receive and delivery-note flows. The page is a widget that also
/// derives from this interface.
class ReceiveHost {
public:
    virtual ~ReceiveHost() = default;

    /// What the flows read of the page's last answer (its `labels` and `orders`), or nothing
    /// before the first one.
    [[nodiscard]] virtual std::optional<kjson::Object> receivePayload() const = 0;
    /// The count of the page's open dialogs (its poll and its own scan target rest while it is
    /// above 0): one more, one less.
    virtual void modalOpened() = 0;
    virtual void modalClosed() = 0;
    /// Starts a silent reload (the failure of which says nothing) and returns at once.
    virtual void reloadSilently() = 0;
    /// Resets the page's filters (waiting scope, every arrival date, not only mine, an empty
    /// search), highlights `hits`, focuses `focusId` and scrolls to it; completes when the
    /// scroll has ended.
    virtual QCoro::Task<void> showParts(QList<qint64> hits, qint64 focusId) = 0;
    /// The item of that part id as the page lists it now, or nothing.
    [[nodiscard]] virtual std::optional<kjson::Object> itemById(qint64 id) const = 0;
};

/// Receives one item (`item`, with the proposed quantity `qtyHint`) or a whole order: the
/// receive dialog over `page`; after a receipt the page reloads silently and the result dialog
/// offers the receipt labels for print. Ends when the result dialog is closed, or at once
/// when the page has no answer yet, the dialog was cancelled or the page went away.
QCoro::Task<void> receiveFlow(QPointer<QWidget> page, std::optional<kjson::Object> item,
                              std::optional<kjson::Object> order, std::optional<double> qtyHint);

/// Reads a delivery note: the reader over `page`, then the page shows the matched parts; for
/// "receive" the receive dialog of the chosen part follows with the read quantity.
QCoro::Task<void> ocrFlow(QPointer<QWidget> page);

} // namespace area::field_pages
