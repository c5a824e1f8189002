/*
 * Merges each area's menu fragments into a shared menu answer of the sample server. The requested
 * path picks a fragment name from a fixed table, and that name then also picks the merge rule.
 * Area folders are taken in name order and change one parsed menu in place, so a later area can
 * anchor its entries to those of an earlier one. When the path is not in the table, the base is no
 * JSON object or no fragment was merged, the caller gets the base bytes back unchanged.
 */
#include "area_menus.h"

#include <QDir>
#include <QFile>

#include <boost/json.hpp>

#include <algorithm>
#include <cstdio>

namespace sample_area_menus {

namespace json = boost::json;

/// Which fragment file of an area a shared menu file takes.
struct MenuFile {
    const char *relative;
    // Also compared by name in mergeFragment, so renaming a fragment here without changing it
    // there switches the merge rule.
    const char *fragment;
};

constexpr MenuFile kMenus[] = {
    {"api/mobile/brisel/v1/web_menu.php.json", "web_menu.json"},
    {"api/mobile/brisel/v1/rail_menu.php.json", "rail_menu.json"},
    {"api/mobile/brisel/v1/modules.php.json", "modules.json"},
};

// A missing member, a non-string and an empty string all give "", which place() takes as no
// anchor.
std::string text(const json::object &entry, const char *key)
{
    const json::value *value = entry.if_contains(key);
    return value && value->is_string() ? std::string(value->get_string()) : std::string();
}

/// Puts `entry` into `list`: right behind the entry whose `idKey` is the entry's "after", else
/// at the end. The entry loses its `drop` members.
void place(json::array &list, json::object entry, const char *idKey,
           std::initializer_list<const char *> drop)
{
    const std::string after = text(entry, "after");
    // Rebuilt without the placement members: an object's erase moves its last member into the
    // gap, and the answer keeps the members' order.
    json::object kept;
    for (const auto &member : entry) {
        const bool placement = member.key() == "after" ||
                               std::any_of(drop.begin(), drop.end(),
                                           [&](const char *key) { return member.key() == key; });
        if (!placement)
            kept.emplace(member.key(), member.value());
    }
    // An anchor that is not in the list leaves the entry at the end. Entries that share an anchor
    // end up in reverse order: with list X, placing A and then B, both after X, gives X, B, A.
    auto at = list.end();
    if (!after.empty()) {
        for (auto it = list.begin(); it != list.end(); ++it) {
            if (it->is_object() && text(it->get_object(), idKey) == after) {
                at = it + 1;
                break;
            }
        }
    }
    list.insert(at, json::value(std::move(kept)));
}

// Creates the list when the member is missing and replaces a value of another type with an empty
// list. The reference points into `object`, so it holds only while that member stays in place.
json::array &arrayAt(json::object &object, const char *key)
{
    json::value &value = object[key];
    if (!value.is_array())
        value = json::array();
    return value.get_array();
}

/// The entries of a fragment's list `key`, or none.
json::array entriesOf(const json::object &fragment, const char *key)
{
    // Returns a copy, so the caller can loop over it while the menu's lists change.
    const json::value *value = fragment.if_contains(key);
    return value && value->is_array() ? value->get_array() : json::array();
}

/// The group of `groups` whose label is `label`, or none.
json::object *groupLabelled(json::array &groups, const std::string &label)
{
    for (json::value &group : groups) {
        if (group.is_object() && text(group.get_object(), "label") == label)
            return &group.get_object();
    }
    return nullptr;
}

// Sections go in before groups, so a group can name a section that the same fragment adds. A group
// whose section is not found is left out.
void mergeFragment(json::object &menu, const std::string &fragmentName, const json::object &add)
{
    if (fragmentName == "web_menu.json") {
        json::array &sections = arrayAt(menu, "sections");
        for (const json::value &section : entriesOf(add, "sections")) {
            if (section.is_object())
                place(sections, section.get_object(), "id", {});
        }
        for (const json::value &group : entriesOf(add, "groups")) {
            if (!group.is_object())
                continue;
            const json::object &entry = group.get_object();
            const std::string owner = text(entry, "section");
            for (json::value &section : sections) {
                if (section.is_object() && text(section.get_object(), "id") == owner) {
                    json::array &groups = arrayAt(section.get_object(), "groups");
                    if (json::object *same = groupLabelled(groups, text(entry, "label"))) {
                        // A group the section has already: its items join that group's.
                        json::array &items = arrayAt(*same, "items");
                        for (const json::value &item : entriesOf(entry, "items")) {
                            if (item.is_object())
                                place(items, item.get_object(), "label", {});
                        }
                    } else {
                        // "section" only routes the group to its owner, so it is dropped from the
                        // answer along with "after".
                        place(groups, entry, "label", {"section"});
                    }
                    break;
                }
            }
        }
    } else {
        // Module rows are anchored by "key" in modules.json, but by "id" in the rail menu.
        const char *idKey = fragmentName == "modules.json" ? "key" : "id";
        json::array &modules = arrayAt(menu, "modules");
        for (const json::value &row : entriesOf(add, "modules")) {
            if (row.is_object())
                place(modules, row.get_object(), idKey, {});
        }
    }
}

} // namespace sample_area_menus

QByteArray kSampleMergeAreaMenus(const QString &dataDir, const QString &relative,
                                 const QByteArray &base)
{
    namespace sam = sample_area_menus;
    namespace json = boost::json;
    const sam::MenuFile *menuFile = nullptr;
    for (const sam::MenuFile &candidate : sam::kMenus) {
        if (relative == QLatin1String(candidate.relative))
            menuFile = &candidate;
    }
    if (!menuFile)
        return base;
    const QDir areas(dataDir + QStringLiteral("/areas"));
    const QStringList names = areas.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    boost::system::error_code ec;
    json::value menu = json::parse(json::string_view(base.constData(), size_t(base.size())), ec);
    if (ec || !menu.is_object())
        return base;
    bool merged = false;
    for (const QString &name : names) {
        QFile file(
            areas.filePath(name + QLatin1Char('/') + QString::fromLatin1(menuFile->fragment)));
        // An area need not have every fragment, so one that cannot be opened is skipped without a
        // message, while a malformed one is reported and the other areas still merge.
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray bytes = file.readAll();
        const json::value fragment =
            json::parse(json::string_view(bytes.constData(), size_t(bytes.size())), ec);
        if (ec || !fragment.is_object()) {
            std::fprintf(stderr, "[sample] %s: not a JSON object, left out\n",
                         qPrintable(file.fileName()));
            continue;
        }
        sam::mergeFragment(menu.get_object(), menuFile->fragment, fragment.get_object());
        merged = true;
    }
    // Returning `base` here avoids serializing the parsed menu again, which could change its
    // whitespace or number format.
    if (!merged)
        return base;
    const std::string out = json::serialize(menu);
    return QByteArray(out.data(), qsizetype(out.size()));
}
