#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>
#include <string_view>

namespace area::field_pages {

/// The four key figures of the goods receiving page: the waiting items and their orders, the
/// late ones, those due today and those without an expected date.
struct ReceiptStats {
    qint64 items = 0;
    qint64 orders = 0;
    qint64 late = 0;
    qint64 today = 0;
    qint64 noEta = 0;
};

/// The answer of the goods receiving page (receipts_page.php), read once where it arrives.
/// `orders`, the `items` of each order and `received` must be lists when present, else
/// `fromJson` throws `KShapeError` (a failed load); other members of another kind read as
/// empty. Texts read as `kjson::str` (a number as its digits), counts and the polling period as
/// tolerant integers (`v18i`), `can_open_queue` and `can_edit` only as the value true. The
/// orders (each with its items) and the received rows stay the records the list's rows, its
/// filter and the receive dialog draw; `labels` is the page's texts map, handed whole to the
/// list and the receive flows, and `dates` the days the date filter compares with. Value type.
struct ReceiptsPage {
    QString title;
    qint64 pollSeconds = 0;
    kjson::Object labels;
    ReceiptStats stats;
    kjson::Object dates;
    QList<kjson::Object> orders;
    QList<kjson::Object> received;
    QString queueUrl;
    bool canOpenQueue = false;
    bool canEdit = false;

    /// `labels[key]` as text when not empty, else `fallback`.
    [[nodiscard]] QString label(std::string_view key, const QString &fallback = {}) const;
    /// The first item of the orders with that part id, or nothing.
    [[nodiscard]] std::optional<kjson::Object> itemById(qint64 id) const;
    /// What the receive and delivery-note flows read: `labels` and `orders`.
    [[nodiscard]] kjson::Object receivePayload() const;

    [[nodiscard]] static ReceiptsPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
