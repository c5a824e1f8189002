#include "screens/field_pages/model/gas_page.h"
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
    GasCylinder cylinder;
    cylinder.id = kjson::integerOrHex(kjson::at(c, "id"));
    cylinder.code = kjson::str(c, "code");
    cylinder.photo = kjson::str(c, "photo");
    cylinder.photoFull = kjson::str(c, "photo_full");
    cylinder.gasLabel = kjson::str(c, "gas_label");
    cylinder.capacity = kjson::str(c, "capacity");
    cylinder.supplier = kjson::str(c, "supplier");
    cylinder.status = statusOf(kjson::object(c, "status"));
    cylinder.lastPlace = kjson::str(c, "last_place");
    cylinder.lastUsed = kjson::str(c, "last_used");
    cylinder.lastTakenBy = kjson::str(c, "last_taken_by");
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
    static const QList<QString> keys{QStringLiteral("full"), QStringLiteral("in_use"),
                                     QStringLiteral("empty"), QStringLiteral("returned")};
    return keys;
}

GasStatus GasPage::status(const QString &key) const
{
    for (auto it = statuses.crbegin(); it != statuses.crend(); ++it) {
        if (it->key == key)
            return *it;
    }
    return {};
}

std::optional<qint64> GasPage::cylinderOfCode(const QString &code) const
{
    const QString needle = code.toLower();
    for (const GasCylinder &c : cylinders) {
        if (c.code.toLower() == needle)
            return c.id;
    }
    return std::nullopt;
}

GasPage GasPage::fromJson(const kjson::Object &answer)
{
    GasPage page;
    page.mode = kjson::str(answer, "mode");
    page.title = kjson::str(answer, "title");
    for (const kjson::Object &c : kjson::shapeList(answer, "cylinders"))
        page.cylinders.append(cylinderOf(c));
    for (const kjson::Object &s : kjson::shapeList(answer, "statuses"))
        page.statuses.append(statusOf(s));
    const kjson::Object stats = kjson::object(answer, "stats");
    for (const QString &key : statKeys())
        page.stats.insert(key, kjson::integerOrHex(kjson::at(stats, key.toStdString())));
    page.stats.insert(QStringLiteral("usages_30d"),
                      kjson::integerOrHex(kjson::at(stats, "usages_30d")));

    page.cylinder = cylinderOf(kjson::object(answer, "cylinder"));
    for (const kjson::Object &p : kjson::shapeList(answer, "places"))
        page.places.append({kjson::str(p, "key"), kjson::str(p, "label"), kjson::str(p, "tier")});
    for (const kjson::Object &s : kjson::shapeList(answer, "staff"))
        page.staff.append({kjson::integerOrHex(kjson::at(s, "id")), kjson::str(s, "name")});
    for (const kjson::Object &h : kjson::shapeList(answer, "history"))
        page.history.append({kjson::str(h, "place"), kjson::str(h, "used_at"),
                             kjson::str(h, "ended_at"), kjson::str(h, "taken_by"),
                             kjson::str(h, "notes")});
    page.myStaffId = kjson::integerOrHex(kjson::at(answer, "my_staff_id"));
    page.today = kjson::str(answer, "today");
    page.yesterday = kjson::str(answer, "yesterday");
    const kjson::Object labels = kjson::object(answer, "labels");
    page.todayLabel = kjson::str(labels, "gas_date_today");
    page.yesterdayLabel = kjson::str(labels, "gas_date_yesterday");
    return page;
}

bool GasFormPage::lists(const QList<GasChoice> &choices, const QString &text)
{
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
    if (!cylinder.empty())
        page.cylinder =
            GasFormCylinder{kjson::str(cylinder, "code"), kjson::str(cylinder, "gas_type"),
                            kjson::str(cylinder, "capacity"), kjson::str(cylinder, "supplier"),
                            kjson::str(kjson::object(cylinder, "status"), "key")};
    return page;
}

} // namespace area::field_pages
