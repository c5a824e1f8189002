/*
 * Turns the decoded answer of the hosted-service area into plain values that the screen can show
 * without touching JSON again. The page reader takes the title and hands the `overview` value on.
 * The overview reader checks the schema first and only then fills one local object, section by
 * section. Two small helpers line up series lists of unequal length by index.
 */
#include "screens/sales/model/saas_area_page.h"
#include "core/json_fields.h"

#include "core/json_read.h"

namespace {

/// A list entry's text form: "—" beyond the list's end or for null.
QString entryText(const kjson::Array *list, qsizetype index)
{
    // The tests stand in this order because each guards the next: a null list has no size, and an
    // index past the end has no element to read.
    if (!list || index >= qsizetype(list->size()) || (*list)[size_t(index)].is_null())
        return QStringLiteral("—");
    return kjson::str(&(*list)[size_t(index)]);
}

/// A list entry as a number; none beyond the end or when it is not a number.
std::optional<double> entryNumber(const kjson::Array *list, qsizetype index)
{
    if (!list || index >= qsizetype(list->size()))
        return std::nullopt;
    return kjson::number(&(*list)[size_t(index)]);
}

} // namespace

QString SaasOverview::l(const char *key) const
{
    return labels.value(QLatin1String(key));
}

SaasOverview SaasOverview::fromJson(const kjson::Value *value)
{
    SaasOverview overview;
    const kjson::Object *map = kjson::obj(value);
    const std::optional<double> schema = map ? kjson::number(*map, "schema") : std::nullopt;
    // Returning here hands back the defaults with `valid` still false, so a caller must look at
    // `valid` before using any figure. Past this point `map` is not null, since a schema is only
    // read from a map.
    if (!schema || *schema != 1.0)
        return overview;
    const kjson::Object &o = *map;
    overview.valid = true;
    overview.labels = kjson::Labels::fromJson(kjson::at(o, "labels")).entries;
    overview.partialMessage = kjson::str(o, "partial_message");
    overview.source = kjson::str(o, "source");
    // The braces fill the tile by position. All four members are texts, so a swapped pair would
    // still compile.
    for (const kjson::Object &entry : kjson::objects(o, "tiles"))
        overview.tiles.append({kjson::str(entry, "key"), kjson::str(entry, "label"),
                               kjson::str(entry, "value"), kjson::str(entry, "sub")});
    for (const kjson::Object &product : kjson::objects(o, "products")) {
        static constexpr auto kSaasProductFields =
            std::tuple{kfield::text(&SaasProduct::name, "name"),
                       kfield::isTrue(&SaasProduct::ok, "ok"),
                       kfield::text(&SaasProduct::clientsText, "clients"),
                       kfield::text(&SaasProduct::activeText, "active"),
                       kfield::text(&SaasProduct::trialText, "trial"),
                       kfield::text(&SaasProduct::otherText, "other")};
        SaasProduct one = kfield::read<SaasProduct>(product, kSaasProductFields);
        // `clients` falls back to 0, so this flag is what tells a count the server left out from a
        // real zero.
        one.clientsGiven = kjson::has(product, "clients");
        one.clients = kjson::finiteNum(product, "clients").value_or(0);
        one.active = kjson::finiteNum(product, "active").value_or(0);
        one.trial = kjson::finiteNum(product, "trial").value_or(0);
        one.other = kjson::finiteNum(product, "other").value_or(0);
        one.mrr = kjson::finiteNum(product, "mrr").value_or(0);
        overview.products.append(one);
    }
    // The three list pointers below point into this local object, so it has to live until the
    // periods are built.
    const kjson::Object series = kjson::object(o, "series");
    const kjson::Array *full = kjson::arr(kjson::at(series, "full"));
    const kjson::Array *added = kjson::arr(kjson::at(series, "new"));
    const kjson::Array *cancelled = kjson::arr(kjson::at(series, "cancel"));
    // The maximum runs over both whole lists, even entries beyond the last period, and starts from
    // the member's default of 1. New counts 3 and 7 with a cancellation of 9 give 9; all zeros
    // give 1, so dividing by it stays defined.
    for (const kjson::Array *list : {added, cancelled}) {
        if (!list)
            continue;
        for (const kjson::Value &entry : *list)
            overview.periodsMost =
                std::max(overview.periodsMost, kjson::number(&entry).value_or(0));
    }
    // `full` alone decides how many periods there are. With three periods and new counts [4,
    // null], the texts are "4", "—", "—" and only the first has a number.
    const qsizetype count = full ? qsizetype(full->size()) : 0;
    for (qsizetype i = 0; i < count; ++i)
        overview.periods.append({kjson::str(&(*full)[size_t(i)]), entryText(added, i),
                                 entryText(cancelled, i), entryNumber(added, i),
                                 entryNumber(cancelled, i)});
    const kjson::Object kpi = kjson::object(o, "kpi");
    overview.paying = kjson::finiteNum(kpi, "paying").value_or(0);
    // Each of the five keys is inserted even when its figure does not read; the stored optional is
    // then empty, which differs from a count of 0.
    for (const char *status : {"active", "trial", "pending", "suspended", "cancelled"})
        overview.statusCounts.insert(QLatin1String(status), kjson::finiteNum(kpi, status));
    for (const kjson::Object &entry : kjson::objects(o, "recent")) {
        QStringList fields;
        for (const char *key : {"when", "product", "name", "plan"}) {
            const QString text = kjson::str(entry, key);
            // Leaving out an empty text moves the later ones forward, so a position in `fields`
            // does not identify the key it came from. An entry with four empty texts still adds an
            // empty list.
            if (!text.isEmpty())
                fields << text;
        }
        overview.recent.append(fields);
    }
    return overview;
}

SaasAreaPage SaasAreaPage::fromJson(const kjson::Object &answer)
{
    SaasAreaPage page;
    // A title that is an empty text still sets the optional; only a missing or null one leaves it
    // unset.
    if (const kjson::Value *title = kjson::at(answer, "title"); title && !title->is_null())
        page.title = kjson::str(title);
    page.overview = SaasOverview::fromJson(kjson::at(answer, "overview"));
    return page;
}
