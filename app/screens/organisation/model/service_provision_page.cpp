/*
 * Reads one page of service tickets, with its labels, counts, actions and paging. Ticket rows and
 * the page itself both turn their links into a `Destination` through `svcprov::destination`, and a
 * ticket's priority and status share `tagOf`. Members of the wrong kind fall back to empty values,
 * so the readers here raise no error of their own.
 */
#include "screens/organisation/model/service_provision_page.h"
#include "core/json_fields.h"

namespace svcprov {

// The address sits on the action itself, while key, id and arguments sit one level down in its
// `route` map. An action such as {"url": "x"} therefore gives an empty route, no arguments and the
// url "x".
Destination destination(const kjson::Object &action)
{
    const kjson::Object route = kjson::object(action, "route");
    Destination to;
    to.route = kjson::str(route, "route");
    to.id = kjson::wholeText(kjson::at(route, "id"));
    to.args = kjson::object(route, "args");
    to.url = kjson::str(action, "url");
    return to;
}

} // namespace svcprov

namespace {

// A missing tag reads as an empty map, which leaves both texts empty.
ServiceLabel tagOf(const kjson::Object &row, std::string_view key)
{
    const kjson::Object tag = kjson::object(row, key);
    return {kjson::str(tag, "label"), kjson::str(tag, "tag_class")};
}

} // namespace

ServiceRow ServiceRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields = std::tuple{
        kfield::text(&ServiceRow::code, "code"), kfield::text(&ServiceRow::title, "title"),
        kfield::text(&ServiceRow::client, "client"), kfield::text(&ServiceRow::due, "due")};
    ServiceRow out = kfield::read<ServiceRow>(row, kFields);
    out.id = kjson::wholeText(kjson::at(row, "id"));
    // Keeps one text per entry, so an entry of another kind adds an empty text instead of being
    // skipped as in the lists of maps.
    if (const kjson::Array *list = kjson::arr(kjson::at(row, "profiles")))
        for (const kjson::Value &profile : *list)
            out.profiles.append(kjson::str(&profile));
    const kjson::Value *overdue = kjson::at(row, "overdue");
    // The kind is tested before `get_bool`, which may only be called on a boolean. A 1 or the text
    // "true" thus leaves the ticket not overdue.
    out.overdue = overdue && overdue->is_bool() && overdue->get_bool();
    out.view = svcprov::destination(kjson::object(row, "view"));
    out.edit = svcprov::destination(kjson::object(row, "edit"));
    out.priority = tagOf(row, "priority");
    out.status = tagOf(row, "status");
    return out;
}

ServiceProvisionPage ServiceProvisionPage::fromJson(const kjson::Object &answer)
{
    ServiceProvisionPage page;
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    page.page = kjson::wholeText(kjson::at(answer, "page"));
    // Taken from `filters`, so it is the filter the server reports back and not a ticket's status.
    page.status = kjson::str(kjson::object(answer, "filters"), "status");
    for (const kjson::Object &count : kjson::objects(answer, "counts")) {
        static constexpr auto kServiceCountFields = std::tuple{
            kfield::text(&ServiceCount::label, "label"),
            kfield::text(&ServiceCount::value, "value"), kfield::text(&ServiceCount::tone, "tone")};
        ServiceCount entry = kfield::read<ServiceCount>(count, kServiceCountFields);
        // The table gives "" for a missing value as well as for an empty one, so this one test
        // covers both.
        if (entry.value.isEmpty())
            entry.value = QStringLiteral("0");
        page.counts.append(std::move(entry));
    }
    page.web = svcprov::destination(kjson::object(answer, "web"));
    page.create = svcprov::destination(kjson::object(answer, "create"));
    page.rows.append(kfield::listOf<ServiceRow>(kjson::at(answer, "rows")));
    // Kept as text for display, whereas `page` and `totalPages` are read as whole numbers.
    page.total = kjson::str(kjson::at(answer, "total"));
    if (page.total.isEmpty())
        page.total = QStringLiteral("0");
    page.totalPages = kjson::wholeText(kjson::at(answer, "total_pages"));
    return page;
}
