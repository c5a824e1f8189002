#pragma once

#include "core/json.h"
#include "screens/floor_requests/model/purchase_page.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace area::floor_requests {

/// Ordered name/value pairs of a query or a form.
using PurchasePairs = QList<std::pair<QString, QString>>;

/// A stock search result the item name can be linked to.
struct PurchaseStockHit {
    QString name;
    QString label;
    QString code;
    QString type;
    QString stock;
    qint64 stockItemId = 0;
    QString origin;
    /// Only a JSON number above 0 counts.
    qint64 supplierId = 0;
    QString supplierName;
    QString purchaseLink;
    QString unitPrice;

    /// `stock_item_id` is a number truncated, else a text read as an integer, else 0.
    [[nodiscard]] static PurchaseStockHit fromJson(const kjson::Object &object);
    /// The row's subtitle: code, type and "📦 " + stock, joined by " · ", without empty or "-"
    /// parts.
    [[nodiscard]] QString subtitle() const;
};

/// A supplier suggestion: its id (`integer`) and name (`str`).
struct PurchaseSupplierHit {
    qint64 id = 0;
    QString name;

    [[nodiscard]] static PurchaseSupplierHit fromJson(const kjson::Object &object);
};

/// A work-order search result.
struct PurchaseCaseHit {
    qint64 id = 0;
    /// Its `label`, else its `title`.
    QString label;
    QString ticketCode;
    QString clientName;

    [[nodiscard]] static PurchaseCaseHit fromJson(const kjson::Object &object);
};

/// The answers of the form's searches, read where they arrive: the stock and supplier searches
/// (`items` at most `limit` of them) and the work-order search's `results`. A list that is no
/// list reads as none; entries that are not maps are skipped.
[[nodiscard]] QList<PurchaseStockHit> purchaseStockHits(const kjson::Object &answer,
                                                        qsizetype limit);
[[nodiscard]] QList<PurchaseSupplierHit> purchaseSupplierHits(const kjson::Object &answer,
                                                              qsizetype limit);
[[nodiscard]] QList<PurchaseCaseHit> purchaseCaseHits(const kjson::Object &answer);

/// The reply of one of the form's actions (the work-order lookup, the badge's resolution, the
/// request's creation): whether `ok` is the literal true, the server's `message` (`str`), the
/// work order found (`ticket_id` only as a JSON number), the badge's `scan_token` (`str`) and the
/// requester's name (`requester.name` as `str` when `requester` is a map, else none). Nothing
/// fails. Value type.
struct PurchaseReply {
    bool ok = false;
    QString message;
    std::optional<qint64> ticketId;
    QString scanToken;
    std::optional<QString> requester;

    [[nodiscard]] static PurchaseReply fromJson(const kjson::Object &body);
};

/// The purchase request a worker fills in at a floor device, step by step: identify (0),
/// request (1), details (2), confirm (3). It holds every value of the form and the rules that
/// move it (prefill, default dates, the destination suggested by the server, the reset) and
/// builds the request's fields; the form view keeps its controls in step with it. Value; UI
/// thread in practice (pure otherwise).
struct PurchaseRequest {
    QString item;
    QString qtyOther;
    QString typeOther;
    /// No control fills it; posted empty.
    QString colorOther;
    QString supplier;
    QString link;
    QString price;
    QString note;
    QString osCode;
    QString origin = QStringLiteral("other");
    qint64 stockItemId = 0;
    qint64 supplierId = 0;
    QString qty = QStringLiteral("1");
    QString unit = QStringLiteral("unit");
    std::optional<QString> itemType;
    std::optional<QString> color;
    QString urgency = QStringLiteral("normal");
    QString buyBy;
    QString dueBy;
    qint64 departmentId = 0;
    qint64 ticketId = 0;
    QString ticketLabel;
    /// The picked photo's stored file (empty: none).
    QString photoPath;
    QString destKind;
    bool destManual = false;
    std::optional<PurchaseClassification> classification;
    /// The trigger key of the last asset-class suggestion.
    QString suggestKey;
    QString zoneId;
    QString locationOther;
    QString scanToken;
    /// The requester's name from the badge (none: not identified).
    std::optional<QString> requester;
    int step = 0;
    bool prefilled = false;

    /// The first values of a new form on `page`: its department, its default dates and the
    /// stock item's prefill.
    void start(const PurchasePage &page);
    /// Fills the item from the page's stock item (once; nothing without one).
    void applyPrefill(const PurchasePage &page);
    /// The dates of the chosen urgency (empty when the page has none).
    void applyDeadlines(const PurchasePage &page);
    /// Back to step 0 and the defaults; the department and the last suggestion stay.
    void reset(const PurchasePage &page);

    /// The quantity as posted: the chip's text, or the typed one for "__other__".
    [[nodiscard]] QString quantityText() const;
    /// Item named and quantity above 0: what step 1 needs.
    [[nodiscard]] bool requestComplete() const;

    /// The asset-class suggestion's trigger key (item, stock item, work order). A new key
    /// forgets the user's own destination choice; true when the key changed.
    bool noteSuggestKey();
    /// Takes a suggestion that arrived.
    void applyClassification(PurchaseClassification suggestion);
    /// The user's own destination kind ("" for the unset chip, which keeps `destManual`).
    void chooseDestination(const QString &key);
    /// Whether the unset destination chip is offered.
    [[nodiscard]] bool offersUnsetDestination() const;
    /// The destination kinds offered: all of the page's, or only "stock" and "asset" once a
    /// suggestion came without a linked work order.
    [[nodiscard]] QList<PurchaseChoice> offeredDestinations(const PurchasePage &page) const;
    /// The chips are greyed out: the server's suggestion is binding.
    [[nodiscard]] bool destinationLocked() const;

    /// Links a stock search result.
    void linkStock(const PurchaseStockHit &hit);

    /// The fields of "epr_create" in the server's order, without the photo; the scan token
    /// only with a consumption account.
    [[nodiscard]] PurchasePairs createFields(const QString &formToken, bool consumption) const;
    /// The query of the asset-class suggestion.
    [[nodiscard]] PurchasePairs suggestQuery() const;
};

/// A quantity as typed: "," read as ".", then a decimal number; what does not parse, and
/// an infinite or undefined value, count as 0.
[[nodiscard]] double purchaseQuantity(const QString &text);
/// The decimal text of a quantity: "7" for 7, "2.5" for 2.5.
[[nodiscard]] QString purchaseQuantityText(double value);
/// A recent name as its chip shows it: the first 33 characters and "…" when it has more than
/// 34 (characters counted as code points).
[[nodiscard]] QString purchaseRecentShown(const QString &name);
/// The swatch of a colour entry: "#RRGGBB" (any sign first, six hexadecimal digits) opaque;
/// "transparent", any other length and non-hexadecimal text transparent.
[[nodiscard]] QColor purchaseSwatch(const QString &hex);
/// A request's one-time token: microseconds since the epoch, "-", a random 32-bit number.
[[nodiscard]] QString purchaseFormToken(qint64 microseconds, quint32 random);
/// A new token from the clock and the system's random source.
[[nodiscard]] QString purchaseNewFormToken();
/// A picked date as stored: "yyyy-MM-dd".
[[nodiscard]] QString purchaseDateText(const QDate &date);

} // namespace area::floor_requests
