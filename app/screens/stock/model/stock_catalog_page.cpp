#include "screens/stock/model/stock_catalog_page.h"

#include <QSet>

StockCatalogRow StockCatalogRow::fromJson(const kjson::Object &row)
{
    QStringList parts;
    for (const char *key :
         {"spec_name", "material", "size_spec", "thickness_spec", "standard_length"}) {
        const QString part = kjson::str(row, key);
        if (!part.isEmpty())
            parts.append(part);
    }
    return {kjson::str(row, "id"), parts.join(QStringLiteral(" · ")), row};
}

QString StockCatalogPage::soleId() const
{
    return count == 1 && rows.size() == 1 ? rows.first().id : QString();
}

StockCatalogPage StockCatalogPage::fromJson(const kjson::Object &answer)
{
    StockCatalogPage page;
    for (const kjson::Object &row : kjson::objects(answer, "rows"))
        page.rows.append(StockCatalogRow::fromJson(row));
    if (const kjson::Object *options = kjson::obj(kjson::at(answer, "options"))) {
        for (const auto &member : *options) {
            const kjson::Array *list = member.value().if_array();
            if (!list)
                continue;
            QStringList values;
            QSet<QString> seen;
            for (const kjson::Value &value : *list) {
                const QString text = kjson::str(&value);
                if (text.isEmpty() || seen.contains(text))
                    continue;
                seen.insert(text);
                values.append(text);
            }
            page.options.insert(kjson::qstr(member.key()), values);
        }
    }
    page.count = kjson::integer(answer, "count");
    return page;
}
