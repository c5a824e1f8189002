/*
 * Turns one answer of the material catalog into typed rows and filter choices. The page reader
 * hands the `rows` list to the row reader, then collects the filter values from `options` and the
 * total from `count`. The sole-row lookup relies on both the total and the rows, so it is
 * meaningful after a page has been read.
 */
#include "screens/stock/model/stock_catalog_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QSet>

namespace {

/// A dimension of a catalog row: its text when it reads as a number above 0, else "".
QString stockCatalogDimension(const kjson::Object &row, std::string_view key)
{
    // The trimmed copy serves the test alone, and the text goes out as sent: " 12.5 " passes and
    // keeps its blanks, while "0", "-3" and "12,5" give "".
    const QString text = kjson::str(row, key);
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok && value > 0 ? text : QString();
}

} // namespace

StockCatalogRow StockCatalogRow::fromJson(const kjson::Object &row)
{
    QStringList parts;
    for (const char *key :
         {"spec_name", "material", "size_spec", "thickness_spec", "standard_length"}) {
        const QString part = kjson::str(row, key);
        if (!part.isEmpty())
            parts.append(part);
    }
    StockCatalogRow out;
    out.id = kjson::str(row, "id");
    out.label = parts.join(QStringLiteral(" · "));
    out.name = kjson::has(row, "canonical_type_name") ? kjson::str(row, "canonical_type_name")
                                                      : kjson::str(row, "spec_name");
    out.material = kjson::str(row, "material");
    out.thickness = stockCatalogDimension(row, "thickness_mm");
    out.width = stockCatalogDimension(row, "width_mm");
    out.height = stockCatalogDimension(row, "height_mm");
    out.length = stockCatalogDimension(row, "standard_length_mm");
    return out;
}

QString StockCatalogPage::soleId() const
{
    // Both tests are needed: a total of 40 with one row sent is no match, and a total of 1 whose
    // entry was skipped leaves no first row to take.
    return count == 1 && rows.size() == 1 ? rows.first().id : QString();
}

StockCatalogPage StockCatalogPage::fromJson(const kjson::Object &answer)
{
    StockCatalogPage page;
    page.rows.append(kfield::listOf<StockCatalogRow>(kjson::at(answer, "rows")));
    if (const kjson::Object *options = kjson::obj(kjson::at(answer, "options"))) {
        for (const auto &member : *options) {
            const kjson::Array *list = member.value().if_array();
            if (!list)
                continue;
            // The list keeps the server's order, which the set cannot: "A", "", "B", "A" gives
            // "A", "B". An empty list still enters its filter, with no values.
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
