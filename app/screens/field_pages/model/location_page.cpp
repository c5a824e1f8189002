/*
 * Reads the location answer, whether catalogue, zone or place, into one value.
 * `LocationPage::fromJson` reads the sections of every mode without looking at `mode`, so those
 * the server left out end up empty, and a list of the wrong shape throws before the page is
 * returned. `zoneOf` serves both the catalogue entries and the single zone, and `filesOf` the
 * photos, place photos and documents. Filtering and label lookup then work on the stored values
 * alone.
 */
#include "screens/field_pages/model/location_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

LocationPlanZone LocationPlanZone::fromJson(const kjson::Object &zone)
{
    static constexpr auto kFields =
        std::tuple{kfield::maybeReal(&LocationPlanZone::x, "x").numberOnly(),
                   kfield::maybeReal(&LocationPlanZone::y, "y").numberOnly(),
                   kfield::maybeReal(&LocationPlanZone::w, "w").numberOnly(),
                   kfield::maybeReal(&LocationPlanZone::h, "h").numberOnly(),
                   kfield::isTrue(&LocationPlanZone::current, "current"),
                   kfield::text(&LocationPlanZone::label, "label")};
    LocationPlanZone out = kfield::read<LocationPlanZone>(zone, kFields);
    // Set outside the table because the text has to be converted: a missing or unreadable colour
    // ends up as the slate fill, so a shape has a fill colour in any case.
    out.fill = v18color(kjson::str(kjson::at(zone, "color")), KTone::kSlate200);
    return out;
}

namespace {

LocationZone zoneOf(const kjson::Object &z)
{
    static constexpr auto kLocationZoneFields =
        std::tuple{kfield::integer(&LocationZone::id, "id").hexText(),
                   kfield::integer(&LocationZone::floorId, "floor_id").hexText(),
                   kfield::text(&LocationZone::code, "code"),
                   kfield::text(&LocationZone::label, "label"),
                   kfield::text(&LocationZone::floorName, "floor_name"),
                   kfield::text(&LocationZone::color, "color"),
                   kfield::text(&LocationZone::notes, "notes"),
                   kfield::isTrue(&LocationZone::mapped, "mapped")};
    LocationZone zone = kfield::read<LocationZone>(z, kLocationZoneFields);
    // The flag is inverted, so a zone counts as inactive only on an explicit false; a missing or
    // null `active` leaves it in use.
    zone.inactive = kjson::isFalse(kjson::at(z, "active"));
    return zone;
}

QList<LocationFile> filesOf(const kjson::Value *list)
{
    QList<LocationFile> out;
    for (const kjson::Object &f : kjson::shapeList(list, "list"))
        out.append({kjson::integerOrHex(kjson::at(f, "id")), kjson::str(f, "name")});
    return out;
}

} // namespace

// Both conditions must hold. Only the zone's own texts are lowered here, so a needle with capitals
// would find nothing: the caller has to lower it first.
bool LocationZone::passes(qint64 placeFilter, const QString &needle) const
{
    if (placeFilter != 0 && floorId != placeFilter)
        return false;
    // The blanks keep neighbouring texts apart: code "A1", label "Rack" and place "Hall" give "a1
    // rack hall", which "a1 rack" matches and "1r" does not.
    const QString haystack = (code + u' ' + label + u' ' + floorName).toLower();
    return needle.isEmpty() || haystack.contains(needle);
}

QString LocationPage::label(const QString &key, const QString &fallback) const
{
    // This tests only whether the key exists, so giving the fallback for an empty text depends on
    // how `entries` was filled.
    return labels.entries.value(key, fallback);
}

LocationPage LocationPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&LocationPage::title, "title"), kfield::text(&LocationPage::mode, "mode"),
        kfield::isTrue(&LocationPage::canDocuments, "can_documents")};
    LocationPage page = kfield::read<LocationPage>(answer, kFields);
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    for (const kjson::Object &f : kjson::shapeList(answer, "floors"))
        page.floors.append({kjson::integerOrHex(kjson::at(f, "id")), kjson::str(f, "name")});
    for (const kjson::Object &z : kjson::shapeList(answer, "zones"))
        page.zones.append(zoneOf(z));
    // Without a `zone` map this gives id 0, empty texts and both flags false.
    page.zone = zoneOf(kjson::object(answer, "zone"));
    page.photos = filesOf(kjson::at(answer, "photos"));
    page.placePhotos = filesOf(kjson::at(answer, "place_photos"));
    for (const kjson::Object &s : kjson::shapeList(answer, "stock"))
        page.stock.append({kjson::str(s, "photo_url"), kjson::str(s, "code"), kjson::str(s, "type"),
                           kjson::str(s, "name"), kjson::str(s, "qty")});
    page.documents = filesOf(kjson::at(answer, "documents"));
    const kjson::Value *assets = kjson::at(answer, "assets");
    const QList<kjson::Object> assetList = kjson::shapeList(assets, "list");
    if (assets) {
        // Engaged before the loop so that an empty list still counts as sent: `[]` gives a list
        // with no entries, a missing member leaves the optional unset.
        page.assets.emplace();
        for (const kjson::Object &a : assetList)
            page.assets->append({kjson::integerOrHex(kjson::at(a, "id")), kjson::str(a, "name"),
                                 kjson::str(a, "code")});
    }
    const kjson::Object drawing = kjson::object(answer, "drawing");
    for (const kjson::Object &shape : kjson::shapeList(drawing, "shapes"))
        page.planShapes.append(LocationPlanZone::fromJson(shape));
    // Without a drawing both sizes are 0, as they are for text that is no number, so check them
    // before dividing by them to scale the plan.
    page.planWidth = kjson::integerOrHex(kjson::at(drawing, "width"));
    page.planHeight = kjson::integerOrHex(kjson::at(drawing, "height"));
    page.planBackground = kjson::integerOrHex(kjson::at(drawing, "background_file_id"));
    const kjson::Object place = kjson::object(answer, "place");
    // Assigned by position, so the order has to follow the members of `LocationPlace`; swapping
    // the two texts would still compile.
    page.place = {kjson::str(place, "name"), kjson::str(place, "description"),
                  kjson::isFalse(kjson::at(place, "active"))};
    return page;
}

} // namespace area::field_pages
