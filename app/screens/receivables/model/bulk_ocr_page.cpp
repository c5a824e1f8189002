/*
 * Builds the bulk intake page from one server answer, leaving each absent part empty, and looks up
 * its label texts afterwards.
 */
#include "screens/receivables/model/bulk_ocr_page.h"

QString BulkOcrPage::text(std::string_view key) const
{
    // The length is passed along because a string_view need not end in a null character.
    return labels.entries.value(QString::fromUtf8(key.data(), qsizetype(key.size())));
}

BulkOcrPage BulkOcrPage::fromJson(const kjson::Object &answer)
{
    BulkOcrPage page;
    page.title = kjson::str(answer, "title");
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    const kjson::Object back = kjson::object(kjson::at(answer, "back"));
    page.backRoute = kjson::str(back, "route");
    page.backUrl = kjson::str(back, "url");
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "cost_classifications")))
        page.costClassifications.append({kjson::str(row, "code"), kjson::str(row, "label")});
    for (const auto &entry : kjson::object(answer, "categories")) {
        // Indexing creates the list at once, so an entry type without categories is still present
        // as a key.
        QList<BulkOcrCategory> &list = page.categories[kjson::qstr(entry.key())];
        for (const kjson::Object &category : kjson::objects(&entry.value()))
            list.append(BulkOcrCategory::fromJson(category));
    }
    return page;
}
