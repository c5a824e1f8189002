/*
 * Turns the studio page's JSON answer into plain value types and offers lookups on them.
 * `MediaStudioPage::fromJson` drives the work: flat members are read through field tables, the
 * model families through `family` and `MediaStudioModel::fromJson`, and the library tree by nested
 * loops over groups, items and types. Tree types hold model keys, not models, so a key from the
 * tree is resolved with `find` in one of the families.
 */
#include "screens/media_studio/model/media_studio_page.h"
#include "core/json_fields.h"

namespace media_studio_page {

// The models come as an object, not an array: each member's name becomes the model's key and its
// value supplies the fields.
QList<MediaStudioModel> family(const kjson::Object &answer, std::string_view key)
{
    QList<MediaStudioModel> out;
    for (const auto &entry : kjson::object(answer, key))
        out.append(
            MediaStudioModel::fromJson(kjson::qstr(entry.key()), kjson::object(&entry.value())));
    return out;
}

} // namespace media_studio_page

QString MediaStudioModel::fullName() const
{
    // Name "A" with variant label "B" gives "A · B"; an unset label is read as empty text.
    return name + QStringLiteral(" · ") + variantLabel.value_or(QString());
}

MediaStudioModel MediaStudioModel::fromJson(const QString &key, const kjson::Object &model)
{
    // Pairs each member with its JSON name, so another plain field needs only another row. The key
    // is not among them because it is the name of the enclosing entry, passed in by the caller.
    static constexpr auto kFields =
        std::tuple{kfield::text(&MediaStudioModel::name, "name"),
                   kfield::text(&MediaStudioModel::typeLabel, "type_label"),
                   kfield::text(&MediaStudioModel::kind, "kind"),
                   kfield::text(&MediaStudioModel::family, "family"),
                   kfield::text(&MediaStudioModel::hint, "hint"),
                   kfield::text(&MediaStudioModel::pages, "pages"),
                   kfield::text(&MediaStudioModel::source, "source"),
                   kfield::text(&MediaStudioModel::synced, "synced"),
                   kfield::isTrue(&MediaStudioModel::langNote, "lang_note"),
                   kfield::text(&MediaStudioModel::siteUrl, "site_url"),
                   kfield::text(&MediaStudioModel::person, "person"),
                   kfield::text(&MediaStudioModel::role, "role"),
                   kfield::text(&MediaStudioModel::email, "email"),
                   kfield::isTrue(&MediaStudioModel::company, "company"),
                   kfield::texts(&MediaStudioModel::content, "content")};
    MediaStudioModel out = kfield::read<MediaStudioModel>(model, kFields);
    out.key = key;
    // A variant label that is there, null included, names a variant.
    if (model.contains("variant_label"))
        out.variantLabel = kjson::str(model, "variant_label");
    return out;
}

QStringList MediaStudioTreeItem::models() const
{
    // Keeps the order of the types; a model listed under two types appears twice.
    QStringList out;
    for (const MediaStudioTreeType &type : types)
        out << type.models;
    return out;
}

QString MediaStudioPage::text(const QString &table, const QString &key) const
{
    // An unknown table yields an empty one and an unknown key an empty string, so callers need no
    // check beforehand.
    return texts.value(table).entries.value(key);
}

const MediaStudioModel *MediaStudioPage::find(const QList<MediaStudioModel> &family,
                                              const QString &key)
{
    // The first match wins. The pointer leads into `family`, so it is valid only while that list
    // lives unchanged; do not pass a temporary list and keep the result.
    for (const MediaStudioModel &model : family)
        if (model.key == key)
            return &model;
    return nullptr;
}

MediaStudioPage MediaStudioPage::fromJson(const kjson::Object &answer)
{
    namespace msp = media_studio_page;
    static constexpr auto kFields =
        std::tuple{kfield::text(&MediaStudioPage::title, "title"),
                   kfield::text(&MediaStudioPage::count, "count"),
                   kfield::text(&MediaStudioPage::webUrl, "web_url"),
                   kfield::text(&MediaStudioPage::docLang, "doclang"),
                   kfield::text(&MediaStudioPage::selected, "selected")};
    MediaStudioPage page = kfield::read<MediaStudioPage>(answer, kFields);
    for (const auto &entry : kjson::object(answer, "languages")) {
        // The last name in the array is used: `["x", "y"]` gives "y". The emptiness test must come
        // before `back()`, which is undefined on an empty array; an empty or non-array value gives
        // an empty name.
        const kjson::Array *names = kjson::arr(&entry.value());
        page.languages.append({kjson::qstr(entry.key()),
                               names && !names->empty() ? kjson::str(&names->back()) : QString()});
    }
    for (const auto &entry : kjson::object(answer, "papers"))
        page.papers.append(
            {kjson::qstr(entry.key()), kjson::str(kjson::object(&entry.value()), "label")});
    page.catalog = msp::family(answer, "catalog");
    page.docs = msp::family(answer, "docs");
    page.cards = msp::family(answer, "cards");
    // Type labels sit once at the top level of the answer and are shared by the whole tree, so
    // they are fetched before the walk.
    const kjson::Object types = kjson::object(answer, "types");
    // Three levels are nested here. For example, group "g" with items `{"i": {"types": {"t":
    // ["m1", "m2"]}}}` becomes group g, item i, type t with the models m1 and m2. Each level's key
    // is the name of its JSON member.
    for (const auto &groupEntry : kjson::object(answer, "tree")) {
        const kjson::Object group = kjson::object(&groupEntry.value());
        static constexpr auto kMediaStudioTreeGroupFields =
            std::tuple{kfield::text(&MediaStudioTreeGroup::label, "label"),
                       kfield::text(&MediaStudioTreeGroup::icon, "icon"),
                       kfield::text(&MediaStudioTreeGroup::count, "count")};
        MediaStudioTreeGroup out =
            kfield::read<MediaStudioTreeGroup>(group, kMediaStudioTreeGroupFields);
        out.key = kjson::qstr(groupEntry.key());
        for (const auto &itemEntry : kjson::object(group, "items")) {
            const kjson::Object item = kjson::object(&itemEntry.value());
            MediaStudioTreeItem leaf;
            leaf.key = kjson::qstr(itemEntry.key());
            leaf.name = kjson::str(item, "name");
            leaf.icon = kjson::str(item, "icon");
            for (const auto &typeEntry : kjson::object(item, "types")) {
                MediaStudioTreeType type;
                type.key = kjson::qstr(typeEntry.key());
                // The tree's own entry for a type holds just the model keys, so the label is
                // looked up in `types` under the same type key.
                type.label =
                    kjson::str(kjson::object(types, std::string_view(typeEntry.key().data(),
                                                                     typeEntry.key().size())),
                               "label");
                // A value that is not an array leaves the model list empty, but the type is still
                // added.
                if (const kjson::Array *keys = kjson::arr(&typeEntry.value()))
                    for (const kjson::Value &model : *keys)
                        type.models << kjson::str(&model);
                leaf.types.append(std::move(type));
            }
            // Moved only once its types are filled in; the moved-from object is not used again, as
            // each pass declares a new one.
            out.items.append(std::move(leaf));
        }
        page.tree.append(std::move(out));
    }
    // The JSON name of a table is also the name that `text` expects, so `text("copy", key)` reads
    // the answer's "copy" member. A table not listed here reads as empty text, so a new one has to
    // be added to this list.
    for (const char *table :
         {"copy", "card_copy", "card_labels", "library_copy", "calibration_copy"})
        page.texts.insert(QString::fromLatin1(table),
                          kjson::Labels::fromJson(kjson::at(answer, table)));
    return page;
}
