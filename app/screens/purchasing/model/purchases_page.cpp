/*
 * Builds the board's page from one JSON answer. The field table reads the plain members first,
 * then the lists are filled through the purchasing readers, and the texts are derived from the
 * labels just read. The groups and purchases lists come from the same records in the same order,
 * so an index into one fits the other.
 */
#include "screens/purchasing/model/purchases_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"
#include "screens/purchasing/model/purchases_model.h"

namespace purchases_page {

QList<PurchasesTab> tabsOf(const kjson::Object &answer, std::string_view key)
{
    QList<PurchasesTab> out;
    for (const kjson::Object &record : purchasing::records(answer, key)) {
        const kjson::Value *count = kjson::at(record, "count");
        // The count is kept both as a number and as text, so one that does not read as a number
        // still has its text. The values fill the tab by position, in the order of its members.
        out.append({kjson::str(record, "key"), kjson::str(record, "label"),
                    kjson::str(record, "icon"), kjson::str(record, "color"),
                    kjson::finiteNum(count), count ? kjson::str(count) : QStringLiteral("0")});
    }
    return out;
}

} // namespace purchases_page

QString PurchasesPage::text(std::string_view key) const
{
    // The size is passed along because a string_view need not end in a null character.
    return texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

PurchasesPage PurchasesPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&PurchasesPage::title, "title"),
                   kfield::text(&PurchasesPage::kana, "kana"),
                   kfield::text(&PurchasesPage::subtitle, "subtitle"),
                   kfield::isTrue(&PurchasesPage::canApprove, "can_approve"),
                   kfield::text(&PurchasesPage::webUrl, "web_url"),
                   kfield::real(&PurchasesPage::page, "page").orElse(1),
                   kfield::real(&PurchasesPage::totalPages, "total_pages").orElse(1),
                   kfield::map(&PurchasesPage::labels, "labels")};
    PurchasesPage page = kfield::read<PurchasesPage>(answer, kFields);
    page.receiveRoute =
        kjson::trimmed(answer, "receipts_url").isEmpty() ? QString() : QStringLiteral("receipts");
    page.tabs = purchases_page::tabsOf(answer, "tabs");
    page.myTabs = purchases_page::tabsOf(answer, "my_tabs");
    const kjson::Value *myTotal = kjson::at(answer, "my_total");
    page.myTotal = myTotal ? kjson::str(myTotal) : QStringLiteral("0");
    // Must follow the table read, which fills labels; any earlier, texts would come out empty.
    page.texts = purchasing::labelTexts(page.labels);
    page.groups = purchasing::records(answer, "groups");
    for (const kjson::Object &record : page.groups)
        page.purchases.append(purchasing::PurchaseRecord::fromJson(record));
    for (const kjson::Object &section : purchasing::records(answer, "price_sections"))
        page.priceSections.append(purchasing::PurchaseSection::fromJson(section));
    return page;
}
