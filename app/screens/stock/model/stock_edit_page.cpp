/*
 * Reads the edit form's answer, its type choices and the pages of its item picker. The editable
 * values, which arrive spread over several parts of the answer, are gathered into one ordered list
 * of key and text, with each key held once. That list is built in steps whose order matters, since
 * a later step replaces the text of an earlier one. An answer without its two essential maps is
 * refused before anything is read; the type lookups then work on the page's stored types.
 */
#include "screens/stock/model/stock_edit_page.h"
#include "core/json_fields.h"

#include "core/api_error.h"
#include "core/json_read.h"
#include "l10n/s.h"

namespace stock_edit_page {

/// Sets `key` in `values`: in place when it is there, else at the end.
void put(QList<std::pair<QString, QString>> &values, const QString &key, const QString &value)
{
    // The search is what keeps keys unique, and a replaced key stays at its first position. It
    // walks the whole list for a new key, which suits a form's handful of fields.
    for (auto &[name, held] : values) {
        if (name == key) {
            held = value;
            return;
        }
    }
    values.append({key, value});
}

QList<StockEditOption> options(const kjson::Value *list)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockEditOption::value, "value"),
                   kfield::text(&StockEditOption::label, "label"),
                   kfield::text(&StockEditOption::category, "category")};
    return kfield::readList<StockEditOption>(list, kFields);
}

/// A movement's type: its label, or the movement type when the label is missing or null.
QString moveType(const kjson::Object &row)
{
    // An empty label that was sent counts as a label and stays "": the movement type steps in for
    // a missing or null one, not for a blank one.
    const kjson::Value *typeLabel = kjson::at(row, "type_label");
    return !typeLabel || typeLabel->is_null() ? kjson::str(row, "movement_type")
                                              : kjson::str(typeLabel);
}

} // namespace stock_edit_page

// Keeps the order of the stored types, so a position in this list is also the position in `types`.
QList<StockEditOption> StockEditPage::typeOptions() const
{
    QList<StockEditOption> out;
    out.reserve(types.size());
    for (const StockEditType &type : types)
        out.append(type.option);
    return out;
}

// The first type with this value wins if the server repeats one. An unknown type gives an empty
// record, so a caller cannot tell it from a type whose profile is empty.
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
    using stock_edit_page::options;
    const kjson::Object *values = kjson::obj(kjson::at(answer, "values"));
    const kjson::Object *dimensions = kjson::obj(kjson::at(answer, "dimensions"));
    // The form cannot be built without these two maps, so this check stands before the pointers
    // are used below. Empty maps pass; a missing one, or a list in its place, throws with
    // "bad_payload".
    if (!values || !dimensions)
        throw KApiError(S::t(QStringLiteral("common_error")), 200, QStringLiteral("bad_payload"));
    static constexpr auto kFields =
        std::tuple{kfield::text(&StockEditPage::catalogLabel, "linked_catalog_label"),
                   kfield::text(&StockEditPage::photo, "photo"),
                   kfield::isTrue(&StockEditPage::canStatus, "can_status"),
                   kfield::isTrue(&StockEditPage::canDelete, "can_delete"),
                   kfield::texts(&StockEditPage::labels, "labels"),
                   kfield::rule(&StockEditPage::units, "units", options),
                   kfield::rule(&StockEditPage::weightUnits, "weight_units", options),
                   kfield::rule(&StockEditPage::categories, "categories", options),
                   kfield::rule(&StockEditPage::subcategories, "subcategories", options),
                   kfield::rule(&StockEditPage::zones, "zones", options)};
    static constexpr auto kSnapshotFields =
        std::tuple{kfield::text(&StockEditPage::name, "name"),
                   kfield::text(&StockEditPage::currentStockLabel, "current_stock_label"),
                   kfield::text(&StockEditPage::qrUrl, "qr_url")};
    static constexpr auto kMoveFields =
        std::tuple{kfield::text(&StockEditMove::quantity, "quantity"),
                   kfield::text(&StockEditMove::previousStock, "previous_stock"),
                   kfield::text(&StockEditMove::resultingStock, "resulting_stock"),
                   kfield::text(&StockEditMove::performedBy, "performed_by_name"),
                   kfield::text(&StockEditMove::createdAt, "created_at"),
                   kfield::text(&StockEditMove::notes, "notes")};
    static constexpr auto kPurchaseFields =
        std::tuple{kfield::text(&StockEditPurchase::orderRef, "purchase_order_ref"),
                   kfield::text(&StockEditPurchase::supplier, "supplier_name"),
                   kfield::text(&StockEditPurchase::quantity, "quantity"),
                   kfield::text(&StockEditPurchase::unit, "unit"),
                   kfield::text(&StockEditPurchase::orderDate, "order_date")};
    StockEditPage page = kfield::read<StockEditPage>(answer, kFields);
    // The item's own values go in first, so the steps below have the last word on any key they
    // share.
    for (const auto &member : *values)
        stock_edit_page::put(page.values, kjson::qstr(member.key()), kjson::str(&member.value()));
    // The prefix keeps a dimension apart from a value of the same name: a `width` of 12 is stored
    // as "dimension_width" with "12", beside a plain "width" from `values`.
    for (const auto &member : *dimensions)
        stock_edit_page::put(page.values, QStringLiteral("dimension_") + kjson::qstr(member.key()),
                             kjson::str(&member.value()));
    // Here and in the next step the answer's key differs from the form's: `aliases` becomes
    // "reference_aliases" and `linked_catalog_id` becomes "linked_material_catalog_id". Both are
    // read from the top of the answer and replace what `values` may have sent under the form's
    // name.
    stock_edit_page::put(page.values, QStringLiteral("reference_aliases"),
                         kjson::str(answer, "aliases"));
    stock_edit_page::put(page.values, QStringLiteral("linked_material_catalog_id"),
                         kjson::str(answer, "linked_catalog_id"));
    // Copied from inside `values`, so the text is held under both "specification" and
    // "specification_text" when the server sends it.
    stock_edit_page::put(page.values, QStringLiteral("specification_text"),
                         kjson::str(*values, "specification"));
    // Writes three more members into the page that exists already; the keys come from `snapshot`,
    // so its `name` lands in the page's own member and not in the list of values.
    kfield::fill(kjson::object(kjson::at(answer, "snapshot")), kSnapshotFields, page);
    page.calculatedWeightLabel =
        kjson::str(kjson::object(kjson::at(answer, "weight")), "calculated_weight_label");
    // The braces fill by position: value, label and an empty third member for the option, then the
    // profile. Reordering the members of either struct would silently put texts in the wrong
    // place.
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "types")))
        page.types.append({{kjson::str(row, "value"), kjson::str(row, "label"), {}},
                           kjson::object(kjson::at(row, "profile"))});
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "alias_suggestions")))
        page.aliasSuggestions.append(kjson::str(row, "name"));
    for (const kjson::Object &row : kjson::objects(kjson::at(answer, "history"))) {
        StockEditMove move = kfield::read<StockEditMove>(row, kMoveFields);
        // Set apart from the field table because it chooses between two keys of the row, which a
        // plain text field cannot do.
        move.type = stock_edit_page::moveType(row);
        page.history.append(std::move(move));
    }
    page.purchases =
        kfield::readList<StockEditPurchase>(kjson::at(answer, "purchase_history"), kPurchaseFields);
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
    // The subtitle is no key of the row, so it is put together after the table has been read. Code
    // and model serve twice, as members and in the subtitle; family and shape appear in the
    // subtitle alone. With code "A1", no model, family "Pipe" and shape "Round" it reads "A1 ·
    // Pipe · Round".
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

// The items stay records here and are not turned into picker rows; `has_more` counts as true for
// the JSON literal true alone.
StockEditPickPage StockEditPickPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::records(&StockEditPickPage::items, "items"),
                   kfield::isTrue(&StockEditPickPage::hasMore, "has_more")};
    return kfield::read<StockEditPickPage>(answer, kFields);
}
