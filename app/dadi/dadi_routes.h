#pragma once

#include "core/json.h"

#include <QString>

class QWidget;

/// The floor module's route table: the floor screen of a route key ("dadi_station",
/// "dadi_ticket", "dadi_factory", "dadi_stock_qr", "dadi_purchase", "dadi_call"), or null for
/// any other key. `args` holds "id" when the caller had one. UI thread.
[[nodiscard]] QWidget *dadiScreenFor(const QString &key, const kjson::Object &args,
                                     const QString &label);
