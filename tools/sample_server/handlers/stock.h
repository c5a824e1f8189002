#pragma once

#include <QJsonObject>
#include <QList>
#include <QVariantMap>

#include <optional>

class KSampleServer;

// The demo company's stock items as the stock screens show them, for the handlers that change
// them. An item reads as a map with "id", "type", "type_label", "name", "model", "code",
// "dimensions", "measurements", "qty" and "min" (numbers), "location", "category",
// "subcategory", "photo", "notes" and "unit_cost".

/// The item `id` now (edits applied), or nothing when there is none or it was deleted.
[[nodiscard]] std::optional<QJsonObject> kSampleStockItem(KSampleServer &server, qint64 id);
/// Every listed item now, in the list's order.
[[nodiscard]] QList<QJsonObject> kSampleStockItems(KSampleServer &server);
/// Changes the item's members named in `changes` ("name", "model", "dimensions", "qty", "min",
/// "category", "subcategory", "location", "notes", "unit_cost", "photo", "type").
void kSampleStockEdit(KSampleServer &server, qint64 id, const QVariantMap &changes);
/// Removes the item from the list and its detail.
void kSampleStockDelete(KSampleServer &server, qint64 id);
