#include "screens/purchasing/model/purchases_page.h"

#include "core/json_read.h"
#include "screens/purchasing/model/purchases_model.h"

namespace purchases_page {

QList<PurchasesTab> tabsOf(const kjson::Object &answer, std::string_view key)
{
    QList<PurchasesTab> out;
    for (const kjson::Object &record : purchasing::records(answer, key)) {
        const kjson::Value *count = kjson::at(record, "count");
        out.append({kjson::str(record, "key"), kjson::str(record, "label"),
                    kjson::str(record, "icon"), kjson::str(record, "color"),
                    kjson::finiteNum(count), count ? kjson::str(count) : QStringLiteral("0")});
    }
    return out;
}

} // namespace purchases_page

QString PurchasesPage::text(std::string_view key) const
{
    return texts.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

PurchasesPage PurchasesPage::fromJson(const kjson::Object &answer)
{
    PurchasesPage page;
    page.title = kjson::str(answer, "title");
    page.kana = kjson::str(answer, "kana");
    page.subtitle = kjson::str(answer, "subtitle");
    page.canApprove = kjson::isTrue(kjson::at(answer, "can_approve"));
    page.receiveRoute =
        kjson::trimmed(answer, "receipts_url").isEmpty() ? QString() : QStringLiteral("receipts");
    page.webUrl = kjson::str(answer, "web_url");
    page.tabs = purchases_page::tabsOf(answer, "tabs");
    page.myTabs = purchases_page::tabsOf(answer, "my_tabs");
    const kjson::Value *myTotal = kjson::at(answer, "my_total");
    page.myTotal = myTotal ? kjson::str(myTotal) : QStringLiteral("0");
    page.page = kjson::real(answer, "page", 1);
    page.totalPages = kjson::real(answer, "total_pages", 1);
    page.labels = kjson::object(answer, "labels");
    page.texts = purchasing::labelTexts(page.labels);
    page.groups = purchasing::records(answer, "groups");
    for (const kjson::Object &record : page.groups)
        page.purchases.append(purchasing::PurchaseRecord::fromJson(record));
    for (const kjson::Object &section : purchasing::records(answer, "price_sections"))
        page.priceSections.append(purchasing::PurchaseSection::fromJson(section));
    return page;
}
