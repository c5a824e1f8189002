/*
 * Turns the page's JSON map into the typed record the receipt editor works with. `fromJson` reads
 * the text maps and the month's sums through one table of fields, then fills the choices,
 * suggestions and cards by hand with the two helpers above it. The result holds texts of its own,
 * and nothing is kept between calls.
 */
#include "screens/financial_receipts/model/receipt_editor_page.h"
#include "core/json_fields.h"
#include "core/json_read.h"

#include "screens/financial_receipts/model/receipt_ledger.h"

namespace receipts {

namespace {

/// The entries of a map member as key and text, in order; none when it is no map.
QList<std::pair<QString, QString>> choicesOf(const kjson::Object &page, std::string_view key)
{
    QList<std::pair<QString, QString>> out;
    for (const auto &item : kjson::object(page, key))
        out.append({kjson::qstr(item.key()), kjson::str(&item.value())});
    return out;
}

/// The texts of a list member; none when it is no list.
QStringList textsOf(const kjson::Object &page, std::string_view key)
{
    QStringList out;
    if (const kjson::Array *list = kjson::arr(kjson::at(page, key)))
        for (const kjson::Value &item : *list)
            out.append(kjson::str(&item));
    return out;
}

} // namespace

QString ReceiptEditorPage::label(std::string_view key) const
{
    // The key is a view that need not end in a zero byte, so its length goes along; a key the hash
    // lacks gives an empty text.
    return labels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

QString ReceiptEditorPage::captureLabel(std::string_view key) const
{
    return captureLabels.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

MonthSums MonthSums::fromJson(const kjson::Object &sums)
{
    static constexpr auto kFields = std::tuple{kfield::real(&MonthSums::amount, "amount"),
                                               kfield::real(&MonthSums::taxAmount, "tax_amount")};
    return kfield::read<MonthSums>(sums, kFields);
}

ReceiptEditorPage ReceiptEditorPage::fromJson(const kjson::Object &page)
{
    static constexpr auto kFields =
        std::tuple{kfield::texts(&ReceiptEditorPage::labels, "labels"),
                   kfield::texts(&ReceiptEditorPage::captureLabels, "capture_labels"),
                   kfield::record(&ReceiptEditorPage::sums, "sums")};
    ReceiptEditorPage out = kfield::read<ReceiptEditorPage>(page, kFields);
    out.departments = choicesOf(page, "departments");
    out.captureCategories = choicesOf(page, "capture_categories");
    out.logisticsCostKinds = choicesOf(page, "logistics_cost_kinds");
    // Each list is stored under the name it has in the page, and the form looks it up by that same
    // name.
    for (const char *list : {"categories", "payments"})
        out.suggestions.insert(QString::fromLatin1(list), textsOf(page, list));
    for (const kjson::Object &card : kjson::objects(page, "capture_cards")) {
        // `get_bool` may only be asked of a bool, so the kind is tested first: a number 1 or the
        // text "true" gives an inactive card.
        const kjson::Value *active = kjson::at(card, "active");
        out.captureCards.append({kjson::str(card, "id"), kjson::str(card, "label"),
                                 active && active->is_bool() && active->get_bool()});
    }
    return out;
}

} // namespace receipts
