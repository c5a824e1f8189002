/*
 * Reads the gas cylinder answers into two values, one for the list and detail pages and one for
 * the edit form. Both `fromJson` methods build on the local readers: `cylinderOf` serves the list
 * entries as well as the single cylinder, and the two choice readers give form options one common
 * type whether they come as maps or as bare texts. Lists of the wrong shape throw before a page is
 * returned. The lookups afterwards only search what was read, and differ in which duplicate wins.
 */
#include "screens/field_pages/model/gas_page.h"
#include "core/json_fields.h"
#include "core/json_shape.h"

#include "screens/field_pages/model/field_values.h"

namespace area::field_pages {

namespace {

GasStatus statusOf(const kjson::Object &status)
{
    return {kjson::str(status, "key"), kjson::str(status, "label"), kjson::str(status, "color")};
}

GasCylinder cylinderOf(const kjson::Object &c)
{
    static constexpr auto kGasCylinderFields =
        std::tuple{kfield::integer(&GasCylinder::id, "id").hexText(),
                   kfield::text(&GasCylinder::code, "code"),
                   kfield::text(&GasCylinder::photo, "photo"),
                   kfield::text(&GasCylinder::photoFull, "photo_full"),
                   kfield::text(&GasCylinder::gasLabel, "gas_label"),
                   kfield::text(&GasCylinder::capacity, "capacity"),
                   kfield::text(&GasCylinder::supplier, "supplier"),
                   kfield::text(&GasCylinder::lastPlace, "last_place"),
                   kfield::text(&GasCylinder::lastUsed, "last_used"),
                   kfield::text(&GasCylinder::lastTakenBy, "last_taken_by")};
    GasCylinder cylinder = kfield::read<GasCylinder>(c, kGasCylinderFields);
    // The nested map needs its own reader, so it is set after the table has filled the flat
    // members; without a `status` map its three texts are empty.
    cylinder.status = statusOf(kjson::object(c, "status"));
    return cylinder;
}

QList<GasChoice> keyedChoices(const kjson::Value *list)
{
    QList<GasChoice> out;
    for (const kjson::Object &entry : kjson::shapeList(list, "list"))
        out.append({kjson::str(entry, "key"), kjson::str(entry, "label")});
    return out;
}

/// The entries of a list in text form, each its own key (none or null: none); any other value
/// fails the load.
QList<GasChoice> textChoices(const kjson::Value *list)
{
    // Unlike `keyedChoices`, this skips no entry, since a bare text or number is valid here: [7,
    // "40L"] gives the choices "7" and "40L", each as key and label.
    QList<GasChoice> out;
    if (!list || list->is_null())
        return out;
    if (!list->is_array())
        throw KShapeError("not a list");
    for (const kjson::Value &entry : list->as_array()) {
        const QString text = kjson::str(&entry);
        out.append({text, text});
    }
    return out;
}

} // namespace

const QList<QString> &GasPage::statKeys()
{
    // Built once on first use and kept for the rest of the program, so the returned reference
    // stays valid. `fromJson` takes its counts from the same list, so a key added here is also
    // read from `stats`.
    static const QList<QString> keys{QStringLiteral("full"), QStringLiteral("in_use"),
                                     QStringLiteral("empty"), QStringLiteral("returned")};
    return keys;
}

GasStatus GasPage::status(const QString &key) const
{
    // Walks backwards so that a later entry overrides an earlier one with the same key, as it
    // would in a map.
    for (auto it = statuses.crbegin(); it != statuses.crend(); ++it) {
        if (it->key == key)
            return *it;
    }
    return {};
}

std::optional<qint64> GasPage::cylinderOfCode(const QString &code) const
{
    // Both sides are lowered, so a scanned "ab-12" finds "AB-12". If two codes differ only in
    // case, the earlier cylinder in the server's order wins.
    const QString needle = code.toLower();
    for (const GasCylinder &c : cylinders) {
        if (c.code.toLower() == needle)
            return c.id;
    }
    return std::nullopt;
}

GasPage GasPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&GasPage::mode, "mode"), kfield::text(&GasPage::title, "title"),
        kfield::integer(&GasPage::myStaffId, "my_staff_id").hexText(),
        kfield::text(&GasPage::today, "today"), kfield::text(&GasPage::yesterday, "yesterday")};
    GasPage page = kfield::read<GasPage>(answer, kFields);
    for (const kjson::Object &c : kjson::shapeList(answer, "cylinders"))
        page.cylinders.append(cylinderOf(c));
    for (const kjson::Object &s : kjson::shapeList(answer, "statuses"))
        page.statuses.append(statusOf(s));
    const kjson::Object stats = kjson::object(answer, "stats");
    // Every key is inserted even when the server left it out, so a lookup finds 0 for a missing
    // count.
    for (const QString &key : statKeys())
        page.stats.insert(key, kjson::integerOrHex(kjson::at(stats, key.toStdString())));
    // Kept out of `statKeys` because that list also sets the tiles, and this count is no cylinder
    // status.
    page.stats.insert(QStringLiteral("usages_30d"),
                      kjson::integerOrHex(kjson::at(stats, "usages_30d")));

    // Read in either mode: an answer without a `cylinder` map leaves id 0 and empty texts, so
    // check `detail()` before relying on it.
    page.cylinder = cylinderOf(kjson::object(answer, "cylinder"));
    for (const kjson::Object &p : kjson::shapeList(answer, "places"))
        page.places.append({kjson::str(p, "key"), kjson::str(p, "label"), kjson::str(p, "tier")});
    for (const kjson::Object &s : kjson::shapeList(answer, "staff"))
        page.staff.append({kjson::integerOrHex(kjson::at(s, "id")), kjson::str(s, "name")});
    // Filled by position with five strings, so the order here has to follow the members of
    // `GasUse`.
    for (const kjson::Object &h : kjson::shapeList(answer, "history"))
        page.history.append({kjson::str(h, "place"), kjson::str(h, "used_at"),
                             kjson::str(h, "ended_at"), kjson::str(h, "taken_by"),
                             kjson::str(h, "notes")});
    const kjson::Object labels = kjson::object(answer, "labels");
    page.todayLabel = kjson::str(labels, "gas_date_today");
    page.yesterdayLabel = kjson::str(labels, "gas_date_yesterday");
    return page;
}

bool GasFormPage::lists(const QList<GasChoice> &choices, const QString &text)
{
    // The comparison is exact, case included, and an empty list gives false: "40l" does not match
    // the key "40L".
    for (const GasChoice &choice : choices) {
        if (choice.key == text)
            return true;
    }
    return false;
}

GasFormPage GasFormPage::fromJson(const kjson::Object &answer)
{
    GasFormPage page;
    const kjson::Object cylinder = kjson::object(answer, "cylinder");
    page.capacities = textChoices(kjson::at(answer, "capacities"));
    page.suppliers = textChoices(kjson::at(answer, "suppliers"));
    page.gasTypes = keyedChoices(kjson::at(answer, "gas_types"));
    page.statuses = keyedChoices(kjson::at(answer, "statuses"));
    page.suggestCode = kjson::str(answer, "suggest_code");
    // The optional stays unset for a new cylinder, which is how the form tells it from an edit;
    // setting it regardless would make a new cylinder look like one with blank texts.
    if (!cylinder.empty())
        page.cylinder =
            GasFormCylinder{kjson::str(cylinder, "code"), kjson::str(cylinder, "gas_type"),
                            kjson::str(cylinder, "capacity"), kjson::str(cylinder, "supplier"),
                            kjson::str(kjson::object(cylinder, "status"), "key")};
    return page;
}

} // namespace area::field_pages
