#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <utility>

// The rules of the receive dialog of the goods receiving page (also opened by the purchasing
// receipt page): what it receives (one item, partly where allowed, or every receivable part of
// an order), the quantity rules, the destination chosen for each part and the fields the
// receipt posts. Widget-free; records are read with the field pages' tolerant readers
// (field_values.h). Pure; any thread.

namespace area::field_pages {

/// One posted form field: its name and its text.
using ReceiveField = std::pair<QString, QString>;
using ReceiveFields = QList<ReceiveField>;

/// The destination chosen for one received part. Value.
struct DestValue {
    /// "stock", "asset" or "direct".
    QString kind = QStringLiteral("direct");
    /// 0 for another place than a listed zone, else the chosen zone (0 = none).
    qint64 zoneId = 0;
    QString stockType;
    /// The existing stock item the part joins; 0 = a new one.
    qint64 stockItemId = 0;
    /// The trimmed free-text place for another place, else "".
    QString location;
    /// Whether the choice may be sent.
    bool complete = false;

    /// The posted fields, each name led by `prefix`: kind, zone_id, stock_type (only for
    /// "stock", else ""), stock_item_id (only for "stock", else 0), location.
    [[nodiscard]] ReceiveFields toForm(const QString &prefix) const;
    bool operator==(const DestValue &other) const = default;
};

/// A zone a destination form offers: its id (a tolerant integer, `kjson::integerOrHex`) and its
/// label.
struct DestZone {
    qint64 id = 0;
    QString label;
};

/// A stock item a destination form can link to: its id (`kjson::integerOrHex`), name and location
/// ("" for none).
struct DestStockItem {
    qint64 id = 0;
    QString name;
    QString location;
};

/// A stock type the server offers: its key and its label.
struct DestStockType {
    QString key;
    QString label;
};

/// The state of the destination form of one destination record (an entry of the answer to
/// `action=destination`), started from the server's proposal (`defaults`), and its rules:
/// which zones a kind may use, the link to an existing stock item, completeness. The form's
/// view changes it only through the actions below and reports `value()` after each.
/// Building one reads `zones` and `stock` as lists: anything else but a list or null throws
/// `KShapeError` (the destination load fails).
class DestFormState {
public:
    explicit DestFormState(kjson::Object record);

    [[nodiscard]] const kjson::Object &record() const { return m_record; }
    /// The part id (`kjson::integerOrHex(record.id)`).
    [[nodiscard]] qint64 id() const;
    [[nodiscard]] const QList<kjson::Object> &zones() const { return m_zones; }
    [[nodiscard]] const QList<kjson::Object> &stock() const { return m_stock; }
    /// Whether the server fixed the kind (`defaults.classification.mandatory`).
    [[nodiscard]] bool kindLocked() const;

    [[nodiscard]] const QString &kind() const { return m_kind; }
    [[nodiscard]] qint64 zoneId() const { return m_zoneId; }
    [[nodiscard]] bool otherPlace() const { return m_otherPlace; }
    [[nodiscard]] const QString &stockType() const { return m_stockType; }
    [[nodiscard]] qint64 stockItemId() const { return m_stockItemId; }
    /// The location text as the field holds it (also outside other-place mode).
    [[nodiscard]] const QString &locationText() const { return m_location; }

    /// The zones the current kind may use, in the record's order: all for "direct", else those
    /// whose `uses` list the kind, plus the zone `keep` whatever it lists.
    [[nodiscard]] QList<kjson::Object> zonesFor(qint64 keep) const;
    /// `zonesFor(keep)` as the form lists them.
    [[nodiscard]] QList<DestZone> zoneOptions(qint64 keep) const;
    /// The record's `stock` as the form lists it.
    [[nodiscard]] QList<DestStockItem> stockItems() const;
    /// The record's `types` map (key, its text), in its order; none when it is no map.
    [[nodiscard]] QList<DestStockType> stockTypes() const;
    /// The form's title: the record's `name`, and its `quantity` after " · " when there is one.
    [[nodiscard]] QString title() const;
    /// Why the server proposes its kind (`defaults.classification.reason`), "" for none.
    [[nodiscard]] QString reason() const;
    /// The linked stock item (kind "stock", the first entry whose id is the stock item id).
    [[nodiscard]] std::optional<kjson::Object> linked() const;
    /// The value the form reports now.
    [[nodiscard]] DestValue value() const;
    /// Whether the linked stock item brings its own zone (the zone cannot be chosen then).
    [[nodiscard]] bool zoneLocked() const;
    /// Whether the goods go straight to the case they were bought for (kind "direct" and a
    /// `destination_info.case_id` above 0): no place is asked for.
    [[nodiscard]] bool caseDelivery() const;
    /// Whether a free-text place stands in for a zone (kind "direct" and another place chosen).
    [[nodiscard]] bool otherActive() const { return m_kind == u"direct" && m_otherPlace; }
    /// The label of `key` in the record's `labels`, else `fallback`.
    [[nodiscard]] QString label(std::string_view key, const QString &fallback = {}) const;

    // The user's actions.
    /// Another kind ("direct" for one that is none of the three); ignored while locked.
    void chooseKind(const QString &kind);
    void chooseZone(qint64 zoneId);
    /// Direct delivery to a place that is no listed zone (only with kind "direct").
    void chooseOtherPlace();
    void chooseStockType(const QString &type);
    void chooseStockItem(qint64 stockItemId);
    /// At most 150 characters are kept.
    void setLocationText(const QString &text);

    static constexpr int kLocationMax = 150;

private:
    void update(std::optional<qint64> requested);

    kjson::Object m_record;
    kjson::Object m_defaults;
    QList<kjson::Object> m_zones;
    QList<kjson::Object> m_stock;
    QString m_kind = QStringLiteral("direct");
    qint64 m_zoneId = 0;
    bool m_otherPlace = false;
    QString m_stockType;
    qint64 m_stockItemId = 0;
    QString m_location;
};

/// The kind of a destination: "stock", "asset" or "direct"; anything else is "direct".
[[nodiscard]] QString destKind(const QString &kind);

/// Folds full-width forms to plain ones: U+FF01–U+FF5E to U+0021–U+007E, U+2010–U+2015 and
/// U+2212 to "-", U+3000 to a blank; every other character stays.
[[nodiscard]] QString receiveHalf(const QString &text);
/// A real number as text: the integer text for a whole number (3.0 gives "3"), else the
/// shortest text that reads back as the same number, never in exponent notation.
[[nodiscard]] QString receiveTrim(double value);
/// `pattern` with its first placeholder ("%d", "%s" or a numbered "%1$s") replaced by `value`;
/// a pattern without one comes back unchanged.
[[nodiscard]] QString receiveFmt(const QString &pattern, const QString &value);
/// A typed quantity as a number: folded, trimmed, every "," read as ".", 0 when it does not
/// read as a finite number.
[[nodiscard]] double receiveQtyValue(const QString &text);

/// What the receive dialog is given: an item (item mode) or an order, the page's labels and
/// a proposed quantity.
struct ReceiveInput {
    static constexpr const char *kScreen = "PurchaseReceiveDialog";

    std::optional<kjson::Object> item;
    std::optional<kjson::Object> order;
    kjson::Object labels;
    std::optional<double> qtyHint;

    /// The values of "PurchaseReceiveDialog": `labels`, `item` or `order`, and `qty_hint` (a
    /// number).
    [[nodiscard]] static ReceiveInput fromValues(const kjson::Object &values);
    /// The same values: `labels`, `item` and `order` when set, `qty_hint` when set.
    [[nodiscard]] kjson::Object toValues() const;

    [[nodiscard]] bool isItem() const { return item.has_value(); }
    /// Item mode: the item's id; order mode: `order.receivable` as ids above 0, in order.
    [[nodiscard]] QList<qint64> ids() const;
    /// Item mode: `item.pending_value` as a number (0 for none, and for one that does not
    /// read as a number); order mode 0.
    [[nodiscard]] double max() const;
    [[nodiscard]] bool partialOk() const;
    /// The quantity field's first text: the pending value without a trailing ".0", or the
    /// hint when a partial receipt is allowed and the hint is above 0 and at most the maximum
    /// (with a margin of 0.00001).
    [[nodiscard]] QString startQuantity() const;
    /// The quantity after a step of `step` from `text`, kept between the lower bound (1, or
    /// the maximum when that is below 1) and the maximum.
    [[nodiscard]] QString stepped(const QString &text, double step) const;
    /// Whether `text` may be sent as the quantity: above 0 and at most 0.00001 above the
    /// maximum.
    [[nodiscard]] bool quantityOk(const QString &text) const;
    /// Whether `text` receives all that is pending (at least the maximum − 0.00001).
    [[nodiscard]] bool receivesAll(const QString &text) const;
    /// Order mode: the maps of `order.items` whose id is among `ids()`, in that order.
    [[nodiscard]] QList<kjson::Object> orderItems() const;
    /// The label for `key`, "" when absent.
    [[nodiscard]] QString label(std::string_view key) const;
    /// The print title of the receipt labels: the item's name, or the order's code.
    [[nodiscard]] QString printTitle() const;

    /// The receipt's fields for the destinations `destIds` (in their order) with the values
    /// the forms reported; item mode also the typed quantity. Nothing when a destination has
    /// no value.
    [[nodiscard]] std::optional<ReceiveFields> receiptFields(const QList<qint64> &destIds,
                                                             const QHash<qint64, DestValue> &values,
                                                             const QString &quantityText) const;
};

/// The destination records of one answer to `action=destination` (its `items`; none when that
/// is no list), as `DestFormState` takes them.
[[nodiscard]] QList<kjson::Object> receiveDestinationRecords(const kjson::Object &answer);

/// The answer to a receipt (`receive_part`, `receive_order`): a refusal only when `ok` is the
/// value false; any other answer, `ok` missing or of another kind included, is a success.
/// Texts as `kjson::str` ("" for none); `operator_required` counts only as the value true (the
/// receipt is to be sent again under an operator's badge). Value type.
struct ReceiptAnswer {
    bool refused = false;
    QString message;
    QString error;
    /// The link of the received parts' labels, "" for none.
    QString labelUrl;
    bool operatorRequired = false;

    /// What a refusal says: `message`, else `error`.
    [[nodiscard]] QString refusalText() const { return message.isEmpty() ? error : message; }

    [[nodiscard]] static ReceiptAnswer fromJson(const kjson::Object &answer);
};

/// The items of every order of a goods receiving payload by part id (a later one with the
/// same id replaces an earlier one).
[[nodiscard]] QHash<qint64, kjson::Object> receiveItemsById(const kjson::Object &payload);

} // namespace area::field_pages
