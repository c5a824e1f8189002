#pragma once

#include "core/json.h"
#include "screens/financial_receipts/model/receipt_ledger.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <string_view>
#include <utility>

namespace receipts {

/// A card the receipt may be paid with: its id, label and whether it is active.
struct ReceiptCard {
    QString id;
    QString label;
    bool active = false;
};

/// The ledger's page as the receipt editor reads it: the texts maps (`labels`, which the totals
/// read too, and `capture_labels`; a missing text reads ""), the month's `sums` the totals start
/// from, the choices (departments, capture categories, logistics cost kinds: key and text, in
/// order), the suggestions of the category and payment fields and the cards. Nothing fails: texts
/// read as `str` (a number as its digits, "" for none), a map member that is no map reads as an
/// empty one (no choices), a list that is no list as none (cards that are not maps skipped), a card
/// is active only for the literal true. Value type.
struct ReceiptEditorPage {
    QHash<QString, QString> labels;
    QHash<QString, QString> captureLabels;
    MonthSums sums;
    QList<std::pair<QString, QString>> departments;
    QList<std::pair<QString, QString>> captureCategories;
    QList<std::pair<QString, QString>> logisticsCostKinds;
    /// The suggestions by list ("categories", "payments").
    QHash<QString, QStringList> suggestions;
    QList<ReceiptCard> captureCards;

    /// The `labels` entry `key`; "" when it has none.
    [[nodiscard]] QString label(std::string_view key) const;
    /// The `capture_labels` entry `key`; "" when it has none.
    [[nodiscard]] QString captureLabel(std::string_view key) const;

    [[nodiscard]] static ReceiptEditorPage fromJson(const kjson::Object &page);
};

} // namespace receipts
