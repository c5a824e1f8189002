#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

#include <string_view>

namespace area::dadi_factory {

/// One order ready to deliver (an entry of the list's `items`): its id (`integer`), reference,
/// title, client and the date the server proposes (`default_date` as written), texts as `str`.
/// Value type.
struct FactoryDeliveryOrder {
    qint64 id = 0;
    QString ref;
    QString title;
    QString client;
    QString defaultDate;

    /// "ref · title", as rows and the confirmation name the order.
    [[nodiscard]] QString label() const { return ref + QStringLiteral(" · ") + title; }

    [[nodiscard]] static FactoryDeliveryOrder fromJson(const kjson::Object &entry);
};

/// The accepted answer of the delivery list (one whose `ok` is true; the list shows any other
/// as refused before it reads this): the orders ready to deliver, the batch limit, whether the
/// user may deliver, the server's date and its texts. No accepted answer fails the load: an
/// `items` that is no list reads as no orders and its entries that are not maps are skipped,
/// a `batch_limit` that reads as no number (or beyond ±10⁹) as 100, a `can_deliver` other
/// than the literal true as false, a `today` as `str` and a `texts` that is no map as none (a null
/// text as missing). Value type.
struct FactoryDeliveryPage {
    QList<FactoryDeliveryOrder> items;
    int batchLimit = 100;
    bool canDeliver = false;
    /// The server's date as it wrote it ("2024-03-07"), "" for none.
    QString today;
    /// The server's texts by key (`str`), null ones left out (the confirmation reads them too).
    QHash<QString, QString> texts;

    /// The server's text `key`, else `fallback` when it is missing or null.
    [[nodiscard]] QString text(std::string_view key, const QString &fallback) const;

    [[nodiscard]] static FactoryDeliveryPage fromJson(const kjson::Object &answer);
};

/// The answer of a batch delivery that lists its `results` (one without that list is a refusal,
/// which the confirmation shows before it reads this): its message, the orders it could not
/// record, the delivery notes made (`delivery_ids`: the JSON numbers strictly within ±9·10¹⁸)
/// and whether they were printed (`print.ok` the literal true). Results that are not maps are
/// skipped, texts read as `str`. Value type.
struct FactoryDeliveryReceipt {
    /// An order the delivery did not record: its `ticket_id` (`integer`; none when the member is
    /// missing), as written, and the server's reason.
    struct Failure {
        std::optional<qint64> ticketId;
        QString ticketText;
        QString message;
    };
    /// Whether `results` is a list at all.
    bool listed = false;
    QString message;
    QList<Failure> failures;
    QList<qint64> deliveryIds;
    bool printed = false;

    [[nodiscard]] static FactoryDeliveryReceipt fromJson(const kjson::Object &answer);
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
