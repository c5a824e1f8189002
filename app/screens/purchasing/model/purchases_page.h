#pragma once

#include "core/json.h"
#include "screens/purchasing/model/purchases_model.h"

#include <QHash>

#include <QList>
#include <QString>

#include <optional>

/// A stage tab of the purchases board: key, label, icon name and CSS colour as sent; `count`
/// the tolerant number when it reads, `countText` its text ("0" when the member is missing).
/// Value type.
struct PurchasesTab {
    QString key;
    QString label;
    QString icon;
    QString color;
    std::optional<double> count;
    QString countText;
};

/// The answer of the purchases board (`purchases_page.php`). Nothing fails the load: lists
/// that are not lists read as none (their entries that are not maps skipped). Texts as they
/// come (a number as its digits, another kind as ""); `page` and `total_pages` are the
/// tolerant number (1 when it does not read); `can_approve` is true only for the JSON literal
/// true. `labels` is the texts map: read once into `texts` (every member as its text, a
/// missing one ""), and kept as sent in `labels` for the detail's arguments; `groups` are the
/// purchase records, read into `purchases` (the cards show them, the detail shares and changes
/// them; `groups` keeps them as sent for a detail opened without the board) and
/// `price_sections` the board's section heads. Value type.
struct PurchasesPage {
    QString title;
    QString kana;
    QString subtitle;
    bool canApprove = false;
    /// "receipts" when `receipts_url` is not blank (goods receiving is offered), else "".
    QString receiveRoute;
    QString webUrl;
    QList<PurchasesTab> tabs;
    QList<PurchasesTab> myTabs;
    /// `my_total` as text, "0" when the member is missing.
    QString myTotal;
    double page = 1;
    double totalPages = 1;
    kjson::Object labels;
    QHash<QString, QString> texts;
    QList<kjson::Object> groups;
    QList<purchasing::PurchaseRecord> purchases;
    QList<purchasing::PurchaseSection> priceSections;

    /// The page's text for `key`, "" when it has none.
    [[nodiscard]] QString text(std::string_view key) const;

    [[nodiscard]] static PurchasesPage fromJson(const kjson::Object &answer);
};
