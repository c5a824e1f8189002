#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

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

/// What the receiving list draws of an expected order: its card's head, and the order's fields
/// its item rows show. Read from one order of the answer's `orders` (its `items` are not read):
/// texts as `kjson::str` (a number as its digits), the counts as tolerant integers
/// (`kjson::integerOrHex`); `refs` takes every entry as its text, `suppliers` only its text
/// entries, and a `refs`, `suppliers` or `receivable` that is no list reads as none. Nothing here
/// fails. Value type.
struct ReceiptOrderHead {
    /// "ticket", "supplier", or another kind.
    QString kind;
    QString code;
    QString title;
    QString firstEta;
    QString labelUrl;
    QString detailUrl;
    qint64 lateItems = 0;
    qint64 worstDays = 0;
    qint64 labelCount = 0;
    /// How many entries `receivable` has (the order can be received whole from two).
    qsizetype receivable = 0;
    QStringList refs;
    QStringList suppliers;

    /// The references the head shows: the first three, then "+N" for the rest.
    [[nodiscard]] QStringList refsShown() const;
    /// The suppliers the head names: none for a supplier order.
    [[nodiscard]] QStringList suppliersShown() const;

    [[nodiscard]] static ReceiptOrderHead fromJson(const kjson::Object &order);
};

/// What the receiving list draws of one expected item or one received row. Texts as
/// `kjson::str` (a number as its digits, "" for a missing one), the received and pending values
/// only as finite JSON numbers (`kjson::number`; anything else 0), `days_late` and `id`
/// as tolerant integers (`kjson::integerOrHex`), `late` and `can_receive` only as the value true.
/// Nothing here fails. Value type.
struct ReceiptLine {
    qint64 id = 0;
    QString name;
    QString sku;
    QString supplier;
    QString po;
    QString ticketCode;
    QString photo;
    /// The picture at full size, "" when the server sends none.
    QString photoFull;
    QString pending;
    QString ordered;
    QString qtyValue;
    QString unit;
    QString eta;
    /// "direct", "asset", or another kind (stock).
    QString destKind;
    QString destination;
    QString requester;
    QString requesterPhoto;
    QString receivedAt;
    QString labelUrl;
    QString detailUrl;
    /// The text a received row is searched in (`search`).
    QString search;
    double receivedValue = 0;
    double pendingValue = 0;
    bool late = false;
    qint64 daysLate = 0;
    bool canReceive = false;

    /// "<pending> <unit>", the blank and unit only with a unit.
    [[nodiscard]] QString pendingText() const;

    [[nodiscard]] static ReceiptLine fromJson(const kjson::Object &row);
};

/// The days the receiving list's date filter compares with (the answer's `dates`: `today`,
/// `tomorrow`, and the ends of this `week` and this `month`), each as `kjson::str` reads it
/// (YYYY-MM-DD; empty when missing).
struct ReceiptDates {
    QString today;
    QString tomorrow;
    QString week;
    QString month;

    [[nodiscard]] static ReceiptDates fromJson(const kjson::Object &dates);
};

/// The answer of the goods receiving page (receipts_page.php), read once where it arrives.
/// `orders`, the `items` of each order and `received` must be lists when present, else
/// `fromJson` throws `KShapeError` (a failed load); other members of another kind read as
/// empty. Texts read as `kjson::str` (a number as its digits), counts and the polling period as
/// tolerant integers (`kjson::integerOrHex`), `can_open_queue` and `can_edit` only as the value
/// true. The orders (each with its items) and the received rows stay the records the list's rows,
/// its filter and the receive dialog draw; `labels` is the page's texts map, handed whole to the
/// list and the receive flows, and `dates` the days the date filter compares with. Value type.
struct ReceiptsPage {
    QString title;
    qint64 pollSeconds = 0;
    kjson::Object labels;
    /// `labels` with each member as its text (`kjson::textMap`), for the list's rows.
    QHash<QString, QString> texts;
    ReceiptStats stats;
    ReceiptDates dates;
    QList<kjson::Object> orders;
    QList<kjson::Object> received;
    /// What the list draws, read once: each order's head, its items (the maps of its `items`,
    /// in order) with their lines, and each received row's line.
    QList<ReceiptOrderHead> heads;
    QList<QList<kjson::Object>> orderItems;
    QList<QList<ReceiptLine>> orderLines;
    QList<ReceiptLine> receivedLines;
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
