#include "screens/stock/model/stock_edit_page.h"
#include "core/json_fields.h"

#include "core/api_error.h"
#include "core/json_read.h"
#include "l10n/s.h"

namespace stock_edit_page {

/// Sets `key` in `values`: in place when it is there, else at the end.
void put(QList<std::pair<QString, QString>> &values, const QString &key, const QString &value)
{
    for (auto &[name, held] : values) {
        if (name == key) {
            held = value;
            return;
        }
    }
    values.append({key, value});
}

QList<StockEditOption> options(const kjson::Object &answer, std::string_view key)
{
    QList<StockEditOption> out;
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, key)))
        out.append(
            {kjson::str(row, "value"), kjson::str(row, "label"), kjson::str(row, "category")});
    return out;
}

} // namespace stock_edit_page

QList<StockEditOption> StockEditPage::typeOptions() const
{
    QList<StockEditOption> out;
    out.reserve(types.size());
    for (const StockEditType &type : types)
        out.append(type.option);
    return out;
}

kjson::Object StockEditPage::profileOf(const QString &type) const
{
    for (const StockEditType &entry : types) {
        if (entry.option.value == type)
            return entry.profile;
    }
    return {};
}

StockEditPage StockEditPage::fromJson(const kjson::Object &answer)
{
    const kjson::Object *values = kjson::obj(kjson::at(answer, "values"));
    const kjson::Object *dimensions = kjson::obj(kjson::at(answer, "dimensions"));
    if (!values || !dimensions)
        throw KApiError(S::t(QStringLiteral("common_error")), 200, QStringLiteral("bad_payload"));
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockEditPage::catalogLabel, "linked_catalog_label"),
                   kfield::text(&StockEditPage::photo, "photo"),
                   kfield::isTrue(&StockEditPage::canStatus, "can_status"),
                   kfield::isTrue(&StockEditPage::canDelete, "can_delete")};
    StockEditPage page = kfield::read<StockEditPage>(answer, kFields);
    for (const auto &member : *values)
        stock_edit_page::put(page.values, kjson::qstr(member.key()), kjson::str(&member.value()));
    for (const auto &member : *dimensions)
        stock_edit_page::put(page.values, QStringLiteral("dimension_") + kjson::qstr(member.key()),
                             kjson::str(&member.value()));
    stock_edit_page::put(page.values, QStringLiteral("reference_aliases"),
                         kjson::str(answer, "aliases"));
    stock_edit_page::put(page.values, QStringLiteral("linked_material_catalog_id"),
                         kjson::str(answer, "linked_catalog_id"));
    stock_edit_page::put(page.values, QStringLiteral("specification_text"),
                         kjson::str(*values, "specification"));
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    const kjson::Object snapshot = kjson::object(kjson::at(answer, "snapshot"));
    page.name = kjson::str(snapshot, "name");
    page.currentStockLabel = kjson::str(snapshot, "current_stock_label");
    page.qrUrl = kjson::str(snapshot, "qr_url");
    page.calculatedWeightLabel =
        kjson::str(kjson::object(kjson::at(answer, "weight")), "calculated_weight_label");
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "types")))
        page.types.append({{kjson::str(row, "value"), kjson::str(row, "label"), {}},
                           kjson::object(kjson::at(row, "profile"))});
    page.units = stock_edit_page::options(answer, "units");
    page.weightUnits = stock_edit_page::options(answer, "weight_units");
    page.categories = stock_edit_page::options(answer, "categories");
    page.subcategories = stock_edit_page::options(answer, "subcategories");
    page.zones = stock_edit_page::options(answer, "zones");
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "alias_suggestions")))
        page.aliasSuggestions.append(kjson::str(row, "name"));
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "history"))) {
        const kjson::Value *typeLabel = kjson::at(row, "type_label");
        page.history.append({!typeLabel || typeLabel->is_null() ? kjson::str(row, "movement_type")
                                                                : kjson::str(typeLabel),
                             kjson::str(row, "quantity"), kjson::str(row, "previous_stock"),
                             kjson::str(row, "resulting_stock"),
                             kjson::str(row, "performed_by_name"), kjson::str(row, "created_at"),
                             kjson::str(row, "notes")});
    }
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "purchase_history")))
        page.purchases.append({kjson::str(row, "purchase_order_ref"),
                               kjson::str(row, "supplier_name"), kjson::str(row, "quantity"),
                               kjson::str(row, "unit"), kjson::str(row, "order_date")});
    return page;
}

StockEditPickRow StockEditPickRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockEditPickRow::id, "id"),
                   kfield::text(&StockEditPickRow::name, "name"),
                   kfield::text(&StockEditPickRow::code, "code"),
                   kfield::text(&StockEditPickRow::model, "model"),
                   kfield::text(&StockEditPickRow::thickness, "thickness"),
                   kfield::text(&StockEditPickRow::width, "width"),
                   kfield::text(&StockEditPickRow::height, "height"),
                   kfield::text(&StockEditPickRow::length, "length"),
                   kfield::text(&StockEditPickRow::photo, "photo"),
                   kfield::text(&StockEditPickRow::photoUrl, "photo_url")};
    StockEditPickRow out = kfield::read<StockEditPickRow>(row, kFields);
    QStringList parts;
    for (const char *key : {"code", "model", "family", "shape"}) {
        const QString text = kjson::str(row, key);
        if (!text.isEmpty())
            parts.append(text);
    }
    out.subtitle = parts.join(QStringLiteral(" · "));
    return out;
}

StockEditPickPage StockEditPickPage::fromJson(const kjson::Object &answer)
{
    StockEditPickPage page;
    page.items.append(kfield::listOf<StockEditPickRow>(kjson::at(answer, "items")));
    page.hasMore = kjson::isTrue(answer, "has_more");
    return page;
}
