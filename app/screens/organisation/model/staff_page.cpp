#include "screens/organisation/model/staff_page.h"

QString StaffPerson::codeLine() const
{
    return codeLabel + QStringLiteral(": ") + (code.isEmpty() ? QStringLiteral("-") : code);
}

StaffPerson StaffPerson::fromJson(const kjson::Object &person)
{
    StaffPerson out;
    out.id = kjson::integer(person, "id");
    out.name = kjson::str(person, "name");
    out.kana = kjson::str(person, "kana");
    out.photo = kjson::str(person, "photo");
    out.code = kjson::str(person, "code");
    out.codeLabel = kjson::str(person, "code_label");
    out.department = kjson::str(person, "department");
    out.statusLabel = kjson::str(person, "status_label");
    out.active = kjson::isTrue(kjson::at(person, "active"));
    out.phone = kjson::str(person, "phone");
    out.email = kjson::str(person, "email");
    out.webUrl = kjson::str(person, "web_url");
    return out;
}

StaffPage StaffPage::fromJson(const kjson::Object &answer)
{
    StaffPage page;
    page.title = kjson::str(answer, "title");
    const kjson::Object labels = kjson::object(answer, "labels");
    page.searchLabel = kjson::str(labels, "search");
    page.statusLabel = kjson::str(labels, "status");
    page.departmentLabel = kjson::str(labels, "department");
    for (const kjson::Object &choice : kjson::objects(answer, "statuses"))
        page.statuses.append({kjson::str(choice, "value"), kjson::str(choice, "label")});
    for (const kjson::Object &choice : kjson::objects(answer, "departments"))
        page.departments.append({kjson::str(choice, "label"), kjson::integer(choice, "value")});
    page.stats = OrgStat::listOf(answer);
    page.page = kjson::integer(answer, "page", 1);
    page.totalPages = kjson::integer(answer, "total_pages", 1);
    for (const kjson::Object &person : kjson::objects(answer, "items"))
        page.items.append(StaffPerson::fromJson(person));
    return page;
}
