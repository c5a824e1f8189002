#pragma once

#include <QJsonObject>

class KSampleServer;

// The floor stock of a sample server run, shared by the stock-by-QR and the stock forms
// handlers: {"items": {"<id>": item}, "recent": [...]}, seeded on first use.
[[nodiscard]] QJsonObject kSampleStockWorld(KSampleServer &server);
void kSampleStockSave(KSampleServer &server, const QJsonObject &world);
/// The badge holder, or an empty object for an unknown badge.
[[nodiscard]] QJsonObject kSampleStockPerson(const QString &badge);
