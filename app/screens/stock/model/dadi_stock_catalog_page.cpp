/*
 * Turns the answer of the floor stock catalog into a typed page, in one pass and without reporting
 * errors: a value that does not fit becomes a default instead. DadiStockCatalogPage::fromJson
 * drives the work, filling the plain fields from a table and the nested lists by hand.
 * dadiStockWhole serves the ids and page numbers, and the groups helper serves both types and
 * categories. The functions share no mutable state, so each result depends on its arguments alone.
 */
#include "screens/stock/model/dadi_stock_catalog_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <cmath>
#include <limits>

// Tries each JSON kind in turn and ends at the first match, so a matching kind with an unusable
// value gives the fallback too. Null, booleans, lists and maps match no branch.
qint64 dadiStockWhole(const kjson::Value *value, qint64 fallback)
{
    if (!value)
        return fallback;
    if (value->is_int64())
        return value->as_int64();
    // Checked before the cast, because a value above the qint64 maximum would turn negative.
    if (value->is_uint64())
        return value->as_uint64() <= quint64(std::numeric_limits<qint64>::max())
                   ? qint64(value->as_uint64())
                   : fallback;
    if (value->is_double()) {
        const double d = value->as_double();
        // 12.0 gives 12, while 12.5 gives the fallback. The 9e15 limit lies below 2^53, where a
        // double still holds every whole number exactly, and keeps the cast in range.
        return std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9e15 ? qint64(d) : fallback;
    }
    if (value->is_string()) {
        bool ok = false;
        // " 42 " gives 42; "4.0" and an empty text do not parse and give the fallback.
        const qint64 parsed = kjson::qstr(value->as_string()).trimmed().toLongLong(&ok);
        return ok ? parsed : fallback;
    }
    return fallback;
}

namespace dadi_stock_catalog_page {

QList<DadiStockGroup> groups(const kjson::Object &answer, std::string_view key)
{
    QList<DadiStockGroup> out;
    for (const kjson::Object &entry : kjson::objects(kjson::at(answer, key)))
        out.append(
            {kjson::str(entry, "key"), kjson::str(entry, "label"), kjson::str(entry, "count")});
    return out;
}

} // namespace dadi_stock_catalog_page

QList<DadiStockZone> DadiStockCatalogPage::zones() const
{
    QList<DadiStockZone> out;
    // Flattening drops the group headings; a location listed in two groups appears twice.
    for (const DadiStockZoneGroup &group : zoneGroups)
        out += group.zones;
    return out;
}

DadiStockCatalogPage DadiStockCatalogPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DadiStockCatalogPage::typeLabel, "type_label"),
                   kfield::text(&DadiStockCatalogPage::locationLabel, "location_label"),
                   kfield::real(&DadiStockCatalogPage::total, "total").orElse(0)};
    // This read creates the whole page, so it has to come before the assignments below.
    DadiStockCatalogPage page = kfield::read<DadiStockCatalogPage>(answer, kFields);
    page.assetsCopy = kjson::textMap(kjson::at(answer, "assets_copy"));
    for (const kjson::Object &group : kjson::objects(kjson::at(answer, "zone_groups"))) {
        DadiStockZoneGroup out{kjson::str(group, "label"), {}};
        for (const kjson::Object &zone : kjson::objects(kjson::at(group, "zones")))
            out.zones.append({dadiStockWhole(kjson::at(zone, "id"), 0), kjson::str(zone, "label"),
                              kjson::str(zone, "name")});
        // A group without zones is kept, with its label and an empty list.
        page.zoneGroups.append(std::move(out));
    }
    page.types = dadi_stock_catalog_page::groups(answer, "types");
    page.categories = dadi_stock_catalog_page::groups(answer, "categories");
    page.page = dadiStockWhole(kjson::at(answer, "page"), 1);
    page.pages = dadiStockWhole(kjson::at(answer, "pages"), 1);
    page.canManage = kjson::isTrue(kjson::at(answer, "can_manage"));
    page.canRequest = kjson::isTrue(kjson::at(answer, "can_request"));
    page.canCreate = kjson::isTrue(kjson::at(answer, "can_create"));
    page.items = kjson::objects(kjson::at(answer, "items"));
    page.assets.append(kfield::listOf<DadiStockAsset>(kjson::at(answer, "assets")));
    page.outputReasons = kjson::objects(kjson::at(answer, "output_reasons"));
    return page;
}

DadiStockAsset DadiStockAsset::fromJson(const kjson::Object &asset)
{
    static constexpr auto kFields =
        std::tuple{kfield::trimmed(&DadiStockAsset::id, "id"),
                   kfield::trimmed(&DadiStockAsset::name, "name"),
                   kfield::trimmed(&DadiStockAsset::photoUrl, "photo_url"),
                   kfield::trimmed(&DadiStockAsset::code, "code"),
                   kfield::trimmed(&DadiStockAsset::category, "category"),
                   kfield::trimmed(&DadiStockAsset::location, "location"),
                   kfield::trimmed(&DadiStockAsset::statusLabel, "status_label"),
                   kfield::trimmed(&DadiStockAsset::quantity, "quantity")};
    DadiStockAsset out = kfield::read<DadiStockAsset>(asset, kFields);
    // Built after the read, from texts already trimmed, so a blank part leaves no stray separator:
    // code "A1", no category and location "Hall 2" give "A1 · Hall 2".
    QStringList parts;
    for (const QString &part : {out.code, out.category, out.location}) {
        if (!part.isEmpty())
            parts.append(part);
    }
    out.meta = parts.join(QStringLiteral(" · "));
    return out;
}
