#pragma once

#include "core/json.h"
#include "ui/kit/format.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

/// The purchasing board's page model and the rules its screens share: how the initial tab
/// reads, how a page's purchases become list entries, the texts of a card, amounts in yen, the
/// received-quantity arithmetic and the kinds of a purchase link. Pure functions and value
/// types; any thread (except `purchaseLinkKind`, which reads the current workspace).
namespace purchasing {

/// One line of an item's correction history, its members as texts (a number as its digits,
/// another kind as ""). Value type.
struct PurchaseEditLine {
    QString at;
    QString by;
    QString qtyFrom;
    QString qtyTo;
    QString priceFrom;
    QString priceTo;
    QString note;

    [[nodiscard]] static PurchaseEditLine fromJson(const kjson::Object &line);
};

/// One item of a purchase. Texts as they come (a number as its digits, another kind as "");
/// `link` trimmed; `sentOrderPart` a whole number (0 when none); the flags true only for the
/// JSON literal true; `hasAsset` when `asset_classification` is a map (its `reason` and
/// `label` then read from it); `history` the map entries of `edit_history`, newest first.
/// `id` is the part's id as sent (null when missing): a correction posts it back as it is.
/// `position` is the item's place in the sent list, entries that are no map counted (the
/// detail names its item blocks by it). Value type.
struct PurchaseItem {
    int position = 0;
    kjson::Value id;
    QString idText;
    QString name;
    QString photo;
    QString receivedQty;
    QString qty;
    QString unitPrice;
    QString total;
    bool hasAsset = false;
    QString assetReason;
    QString assetLabel;
    QString osNumber;
    QString statusLabel;
    QString arrival;
    QString link;
    QString unit;
    QString editKind;
    QString editQty;
    QString editPrice;
    qint64 sentOrderPart = 0;
    bool canEditReceived = false;
    bool qtyLocked = false;
    QList<PurchaseEditLine> history;

    [[nodiscard]] static PurchaseItem fromJson(const kjson::Object &item);
};

/// One purchase of the board (an entry of `groups`), read as its items are: texts as they
/// come, whole numbers for `ticket_id` and `sent_order_part`, flags only for the JSON literal
/// true, `items_count` as its text, `overdue_days` the number it reads as (0 when it does not)
/// beside its text, and the map entries of `items`. Nothing fails it. Value type.
struct PurchaseRecord {
    QString ref;
    QString stage;
    QString stageIcon;
    QString stageLabel;
    QString source;
    QString origin;
    QString rejectedStage;
    QString ticketCode;
    QString ticketTitle;
    QString requester;
    QString supplier;
    QString total;
    QString arrival;
    QString nextApproval;
    QString itemsCount;
    double overdueDays = 0;
    QString overdueDaysText;
    bool overdue = false;
    bool priceMissing = false;
    bool asap = false;
    bool rejected = false;
    qint64 ticketId = 0;
    qint64 sentOrderPart = 0;
    QList<PurchaseItem> items;

    /// The text of one of the facts the detail lists ("requester", "supplier", "total",
    /// "arrival"); "" for another key.
    [[nodiscard]] QString fact(std::string_view key) const;

    [[nodiscard]] static PurchaseRecord fromJson(const kjson::Object &purchase);
};

/// A price section head of the board: its key ("missing", "priced"), label and count (a whole
/// number). Value type.
struct PurchaseSection {
    QString key;
    QString label;
    qint64 count = 0;

    [[nodiscard]] static PurchaseSection fromJson(const kjson::Object &section);
};

/// A purchase record of the board, shared with the purchase detail: a correction made there
/// writes into the same record, so the board shows it until its next reload replaces it.
using Purchase = std::shared_ptr<PurchaseRecord>;

/// The records of a list value: a value that is no list gives none; elements that are not
/// maps are dropped; each kept one is copied.
[[nodiscard]] QList<kjson::Object> records(const kjson::Value *value);
[[nodiscard]] QList<kjson::Object> records(const kjson::Object &object, std::string_view key);

/// A texts map as the purchasing screens read it: every member as its text (a number as its
/// digits), a missing one reading ""; a map of another kind reads as empty.
[[nodiscard]] QHash<QString, QString> labelTexts(const kjson::Object &labels);

/// The board's tab for an initial tab (route argument, web link): trimmed and lower-cased;
/// "to_buy", "awaiting_payment" and "overdue" are "in_transit"; "chief_pending", "in_transit",
/// "received" and "cancelled" stay; anything else is "pending_approval".
[[nodiscard]] QString normalisedTab(const QString &initial);

/// One entry of the board's list.
struct BoardEntry {
    enum class Kind { Head, Card, Gap };
    Kind kind = Kind::Card;
    /// The purchase of a card (its index in the board's purchases).
    int purchase = -1;
    /// A head's section, and whether it is the "missing" one.
    PurchaseSection section;
    bool missing = false;

    bool operator==(const BoardEntry &other) const
    {
        return kind == other.kind && purchase == other.purchase && missing == other.missing;
    }
};

/// The list entries of the purchases under the page's price sections: without sections every
/// card followed by a gap; with them the "missing" head first (when the page has it), then,
/// before the first purchase that has a price, the "priced" head (preceded by a gap when
/// entries come before it already). The server sends the purchases without a price first.
[[nodiscard]] QList<BoardEntry> boardEntries(const QList<Purchase> &purchases,
                                             const QList<PurchaseSection> &sections);

/// The name line of a card: the first item's name, with "purchases_and_more" for the other
/// items; "—" when empty.
[[nodiscard]] QString nameLine(const PurchaseRecord &purchase);
/// The overdue chip's text: labels "overdue" with "%d" filled when "overdue_days" is above 0,
/// else the built-in "purchases_overdue".
[[nodiscard]] QString overdueText(const PurchaseRecord &purchase,
                                  const QHash<QString, QString> &labels);
/// The first non-empty item photo, or "".
[[nodiscard]] QString firstPhoto(const PurchaseRecord &purchase);

/// An amount in yen as the purchasing screens write it: rounded half away from zero, grouped
/// by three, the minus after the sign ("¥-1,234,567"); a number that is not finite counts as 0.
[[nodiscard]] QString yen(double amount);
/// A typed quantity or price as `kReadAmount` reads it; 0 when it does not read.
[[nodiscard]] double decimalOf(const QString &text, KAmountKind kind = KAmountKind::Quantity);
/// A number as written back: a whole number without decimals ("3"), else its shortest form
/// ("2.5").
[[nodiscard]] QString numberText(double value);
/// The text posted for a typed value: the number text of what it reads as ("1,000" posts
/// "1000", "2,5" posts "2.5"); a text that does not read goes trimmed, for the server to refuse.
[[nodiscard]] QString postedText(const QString &text, KAmountKind kind = KAmountKind::Quantity);

/// What a correction that the server took writes into the item: the quantities, the price and
/// the amount, and a first history line (`at` "YYYY-MM-DD HH:MM", `by` the user's name).
void applyCorrection(PurchaseItem &item, const QString &quantity, const QString &price,
                     const QString &note, const QString &at, const QString &by);

/// The kind of a purchase link.
enum class PurchaseLinkKind {
    None,     ///< not an openable web address with a host
    House,    ///< on one of the trusted web hosts
    External, ///< any other web address (a supplier's shop)
};
/// "PurchaseLinkKind.none", "PurchaseLinkKind.house", "PurchaseLinkKind.external".
[[nodiscard]] QString linkKindName(PurchaseLinkKind kind);
/// The kind of a link text (trimmed): http or https with a host, trusted or not.
[[nodiscard]] PurchaseLinkKind purchaseLinkKind(const QString &text);
/// The link dialog's text ("title", "hint", "open", "copy", "copied") for a language: Tagalog
/// for "tl", else that of the base language ("pt", "jp", "en"; English for any other), else
/// English, else the key.
[[nodiscard]] QString purchaseLinkText(const QString &lang, const QString &key);

} // namespace purchasing
