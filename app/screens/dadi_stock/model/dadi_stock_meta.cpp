/*
 * Reads the metas of the stock page, the new-item and return dialogs and the edit dialog, as well
 * as the draft an edit starts from. Helpers in a namespace turn maps and lists into captions,
 * choices and type profiles, and the fromJson methods put them together. Captions fall back to
 * their own key, so a text the server leaves out still shows something. Profiles fall back to a
 * shared default entry in the same spirit.
 */
#include "screens/dadi_stock/model/dadi_stock_meta.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace dadi_stock_meta {

/// Every member of a texts map that is not null, as its text (no map: none).
QHash<QString, QString> presentTexts(const kjson::Value *map)
{
    // Nulls are dropped here because the create and return captions fall back to the key only when
    // the entry is missing; a null stored as "" would show as a blank caption.
    QHash<QString, QString> texts;
    if (const kjson::Object *object = kjson::obj(map)) {
        for (const auto &entry : *object) {
            if (!entry.value().is_null())
                texts.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
        }
    }
    return texts;
}

QList<DadiStockChoice> choicesOf(const QList<kjson::Object> &entries, std::string_view valueKey)
{
    // The caller names the member that holds the value, since output reasons use "key" where the
    // forms' lists use "value". Order and duplicates are kept as sent.
    QList<DadiStockChoice> choices;
    for (const kjson::Object &entry : entries)
        choices.append(
            {kjson::str(entry, valueKey), kjson::str(entry, "label"), kjson::str(entry, "icon")});
    return choices;
}

DadiStockTypeProfile profileOf(const kjson::Object &profile)
{
    // The string check comes first so that only a JSON text can match, and the match is
    // case-sensitive: "text" gives true, "Text" gives false.
    const kjson::Value *mode = kjson::at(profile, "specification_mode");
    // The values are matched to the members by position, so this order must follow the declaration
    // of DadiStockTypeProfile; swapping the two leading flags would still compile.
    return {kjson::isTrue(profile, "show_category"), kjson::isTrue(profile, "show_dimensions"),
            kjson::str(profile, "specification_label"),
            mode && mode->is_string() && kjson::str(mode) == QLatin1String("text")};
}

} // namespace dadi_stock_meta

DadiStockMeta DadiStockMeta::fromJson(const kjson::Object &answer)
{
    DadiStockMeta meta;
    meta.ok = kjson::isTrue(answer, "ok");
    meta.reasonRecords = kjson::objects(answer, "output_reasons");
    // Built from reasonRecords, so the same index names the same reason in both lists.
    meta.reasons = dadi_stock_meta::choicesOf(meta.reasonRecords, "key");
    return meta;
}

QString DadiStockFormsMeta::createCaption(const QString &key) const
{
    // An empty text from the server is kept as it is; only a missing entry gives the key.
    return createTexts.value(key, key);
}

QString DadiStockFormsMeta::returnCaption(const QString &key) const
{
    return returnTexts.value(key, key);
}

DadiStockFormsMeta DadiStockFormsMeta::fromJson(const kjson::Object &answer)
{
    DadiStockFormsMeta meta;
    meta.ok = kjson::isTrue(answer, "ok");
    meta.canCreate = kjson::isTrue(answer, "can_create");
    const kjson::Object copy = kjson::object(answer, "copy");
    meta.createTexts = dadi_stock_meta::presentTexts(kjson::at(copy, "create"));
    meta.returnTexts = dadi_stock_meta::presentTexts(kjson::at(copy, "return"));
    meta.invalidDimension = kjson::str(copy, "invalid_dimension");
    meta.invalidQuantity = kjson::str(copy, "invalid_quantity");
    meta.reuseModes = dadi_stock_meta::choicesOf(kjson::objects(answer, "reuse_modes"), "value");
    // The new-item dialog takes a list, null or nothing for either.
    meta.listsReadable = kjson::objectList(answer, "types").has_value() &&
                         kjson::objectList(answer, "unit_types").has_value();
    // A value of the wrong kind ends up as an empty list here, just like null or an absent member,
    // which is why listsReadable is worked out separately.
    meta.types = dadi_stock_meta::choicesOf(kjson::objects(answer, "types"), "value");
    meta.unitTypes = dadi_stock_meta::choicesOf(kjson::objects(answer, "unit_types"), "value");
    meta.categories = dadi_stock_meta::choicesOf(kjson::objects(answer, "categories"), "value");
    meta.locations = dadi_stock_meta::choicesOf(kjson::objects(answer, "locations"), "value");
    if (const kjson::Object *byCategory =
            kjson::obj(kjson::at(answer, "subcategories_by_category")))
        for (const auto &entry : *byCategory)
            meta.subcategories.insert(
                kjson::qstr(entry.key()),
                dadi_stock_meta::choicesOf(kjson::objects(&entry.value()), "value"));
    // An entry that is not a map is left out instead of being stored as an empty profile, so that
    // profileOf goes on to "__default" for that type.
    if (const kjson::Object *profiles = kjson::obj(kjson::at(answer, "type_profiles")))
        for (const auto &entry : *profiles)
            if (const kjson::Object *profile = kjson::obj(&entry.value()))
                meta.profiles.insert(kjson::qstr(entry.key()),
                                     dadi_stock_meta::profileOf(*profile));
    if (const kjson::Value *fallback = kjson::at(answer, "default_stock_type");
        fallback && !fallback->is_null())
        meta.defaultStockType = kjson::str(fallback);
    return meta;
}

DadiStockTypeProfile DadiStockFormsMeta::profileOf(const std::optional<QString> &stockType) const
{
    // With profiles for "a" and "__default", "a" gets its own, while "b" or no type at all gets
    // "__default". If that is missing too, the result has both show flags false and no label.
    if (stockType) {
        const auto own = profiles.constFind(*stockType);
        if (own != profiles.constEnd())
            return *own;
    }
    return profiles.value(QStringLiteral("__default"));
}

QString DadiStockEditMeta::caption(const QString &key) const
{
    return texts.value(key, key);
}

DadiStockEditMeta DadiStockEditMeta::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&DadiStockEditMeta::ok, "ok"),
                   kfield::isTrue(&DadiStockEditMeta::canEdit, "can_edit"),
                   kfield::isTrue(&DadiStockEditMeta::requiresBadge, "requires_badge")};
    DadiStockEditMeta meta = kfield::read<DadiStockEditMeta>(answer, kFields);
    // Nulls are stored as "" here, so caption gives a blank for a null member, unlike the create
    // and return captions, which give the key.
    meta.texts = kjson::textMap(kjson::at(answer, "copy"));
    meta.record = answer;
    return meta;
}

namespace dadi_stock_meta {

/// A member echoed back as the server wrote it: a text as it is, another value as its JSON, ""
/// for none or null.
QString echoed(const kjson::Object &answer, std::string_view key)
{
    const kjson::Value *value = kjson::at(answer, key);
    if (!value || value->is_null())
        return {};
    // Serializing a text would wrap it in quotes and change what goes back with the save. A
    // version sent as 7 and one sent as "7" both come out as 7.
    return value->is_string() ? kjson::str(value) : QString::fromUtf8(kjson::serialize(*value));
}

} // namespace dadi_stock_meta

DadiStockEditDraft DadiStockEditDraft::fromJson(const kjson::Object &answer)
{
    DadiStockEditDraft draft;
    draft.values = kjson::textMap(kjson::at(answer, "values"));
    draft.editor = kjson::str(kjson::object(answer, "editor"), "name");
    draft.version = dadi_stock_meta::echoed(answer, "version");
    draft.editToken = dadi_stock_meta::echoed(answer, "edit_token");
    return draft;
}
