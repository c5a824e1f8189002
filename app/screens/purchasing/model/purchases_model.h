#pragma once

#include "core/json.h"
#include "ui/kit/format.h"

#include <QList>
#include <QString>

#include <memory>

/// The purchasing board's page model and the rules its screens share: how the initial tab
/// reads, how a page's purchases become list entries, the texts of a card, amounts in yen, the
/// received-quantity arithmetic and the kinds of a purchase link. Pure functions and value
/// types; any thread (except `purchaseLinkKind`, which reads the current workspace).
namespace purchasing {

/// A purchase record of the board, shared with the purchase detail: a correction made there
/// writes into the same record, so the board shows it until its next reload replaces it.
using Purchase = std::shared_ptr<kjson::Object>;

/// The records of a list value: a value that is no list gives none; elements that are not
/// maps are dropped; each kept one is copied.
[[nodiscard]] QList<kjson::Object> records(const kjson::Value *value);
[[nodiscard]] QList<kjson::Object> records(const kjson::Object &object, std::string_view key);

/// The board's tab for an initial tab (route argument, web link): trimmed and lower-cased;
/// "to_buy", "awaiting_payment" and "overdue" are "in_transit"; "chief_pending", "in_transit",
/// "received" and "cancelled" stay; anything else is "pending_approval".
[[nodiscard]] QString normalisedTab(const QString &initial);

/// The route key of the receive action: "receipts" when the page's "receipts_url" is not blank.
[[nodiscard]] QString receiveRoute(const kjson::Object &page);

/// One entry of the board's list.
struct BoardEntry {
    enum class Kind { Head, Card, Gap };
    Kind kind = Kind::Card;
    /// The purchase of a card (its index in the board's purchases).
    int purchase = -1;
    /// A head's section record, and whether it is the "missing" one.
    kjson::Object section;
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
                                             const QList<kjson::Object> &sections);

/// The name line of a card: the first item's name, with "purchases_and_more" for the other
/// items; "—" when empty.
[[nodiscard]] QString nameLine(const kjson::Object &purchase);
/// The overdue chip's text: labels "overdue" with "%d" filled when "overdue_days" is above 0,
/// else the built-in "purchases_overdue".
[[nodiscard]] QString overdueText(const kjson::Object &purchase, const kjson::Object &labels);
/// The first non-empty item photo, or "".
[[nodiscard]] QString firstPhoto(const kjson::Object &purchase);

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
void applyCorrection(kjson::Object &item, const QString &quantity, const QString &price,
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
