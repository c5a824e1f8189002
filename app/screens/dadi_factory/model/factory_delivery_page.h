#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <string_view>

namespace area::dadi_factory {

/// The accepted answer of the delivery list (one whose `ok` is true; the list shows any other
/// as refused before it reads this): the orders ready to deliver, the batch limit, whether the
/// user may deliver, the server's date and its texts. No accepted answer fails the load: an
/// `items` that is no list reads as no orders and its entries that are not maps are skipped,
/// a `batch_limit` that reads as no number (or beyond ±10⁹) as 100, a `can_deliver` other
/// than the literal true as false, a `today` as `str` and a `texts` that is no map as none.
/// Value type.
struct FactoryDeliveryPage {
    /// The orders as they came (their rows and the confirmation read them).
    QList<kjson::Object> items;
    int batchLimit = 100;
    bool canDeliver = false;
    /// The server's date as it wrote it ("2024-03-07"), "" for none.
    QString today;
    /// The server's texts as they came (the confirmation reads them too).
    kjson::Object texts;

    /// The server's text `key` (`str`), else `fallback` when it is missing or null.
    [[nodiscard]] QString text(std::string_view key, const QString &fallback) const;

    [[nodiscard]] static FactoryDeliveryPage fromJson(const kjson::Object &answer);
};

/// The server's words when the delivery list wants a leader's badge first (the answer's `copy`
/// beside `leader_required`): each as `str`, "" for a missing one (the screen then uses its own
/// words); a `copy` that is no map reads as all "". Value type.
struct FactoryLeaderPrompt {
    QString title;
    /// The scanner's hint.
    QString placeholder;
    QString body;
    /// The button that opens the scanner.
    QString enter;

    [[nodiscard]] static FactoryLeaderPrompt fromJson(const kjson::Value *copy);
};

} // namespace area::dadi_factory
