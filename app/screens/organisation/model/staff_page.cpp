/*
 * Reads one page of the staff list: its people, the choices and captions of its filters, its
 * counters and its paging. A person is read entirely through a field table, and the counters come
 * from the reader shared with other organisation pages.
 */
#include "screens/organisation/model/staff_page.h"
#include "core/json_fields.h"

QString StaffPerson::codeLine() const
{
    return codeLabel + QStringLiteral(": ") + (code.isEmpty() ? QStringLiteral("-") : code);
}

StaffPerson StaffPerson::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&StaffPerson::id, "id"),
                   kfield::text(&StaffPerson::name, "name"),
                   kfield::text(&StaffPerson::kana, "kana"),
                   kfield::text(&StaffPerson::photo, "photo"),
                   kfield::text(&StaffPerson::code, "code"),
                   kfield::text(&StaffPerson::codeLabel, "code_label"),
                   kfield::text(&StaffPerson::department, "department"),
                   kfield::text(&StaffPerson::statusLabel, "status_label"),
                   kfield::isTrue(&StaffPerson::active, "active"),
                   kfield::text(&StaffPerson::phone, "phone"),
                   kfield::text(&StaffPerson::email, "email"),
                   kfield::text(&StaffPerson::webUrl, "web_url")};
    return kfield::read<StaffPerson>(person, kFields);
}

StaffPage StaffPage::fromJson(const kjson::Object &answer)
{
    // The fallback of 1 matters for `hasMore`: with both numbers missing it compares 1 < 1 and
    // reports no further page.
    static constexpr auto kFields =
        std::tuple{kfield::text(&StaffPage::title, "title"),
                   kfield::integer(&StaffPage::page, "page").orElse(1),
                   kfield::integer(&StaffPage::totalPages, "total_pages").orElse(1)};
    StaffPage page = kfield::read<StaffPage>(answer, kFields);
    const kjson::Object labels = kjson::object(answer, "labels");
    page.searchLabel = kjson::str(labels, "search");
    page.statusLabel = kjson::str(labels, "status");
    page.departmentLabel = kjson::str(labels, "department");
    for (const kjson::Object &choice : kjson::objects(answer, "statuses"))
        page.statuses.append({kjson::str(choice, "value"), kjson::str(choice, "label")});
    // The pair is label first and then the id, the reverse of the status pairs above, whose value
    // comes first and is a text.
    for (const kjson::Object &choice : kjson::objects(answer, "departments"))
        page.departments.append({kjson::str(choice, "label"), kjson::integer(choice, "value")});
    // Takes the whole answer, since `OrgStat::listOf` looks up `stats` itself.
    page.stats = OrgStat::listOf(answer);
    page.items.append(kfield::listOf<StaffPerson>(kjson::at(answer, "items")));
    return page;
}
