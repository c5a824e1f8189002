#include "screens/organisation/model/departments_page.h"
#include "core/json_fields.h"

#include <algorithm>

namespace {

QList<DepartmentPerson> peopleOf(const kjson::Object &row, std::string_view key)
{
    QList<DepartmentPerson> out;
    for (const kjson::Object &person : kjson::objects(row, key))
        out.append({kjson::str(person, "name"), kjson::str(person, "photo"),
                    kjson::str(person, "role"), kjson::str(person, "type")});
    return out;
}

} // namespace

QString DepartmentRow::emailLine() const
{
    if (emails.isEmpty())
        return {};
    return emails.size() >= 2
               ? emails.first() + QStringLiteral(" +") + QString::number(emails.size() - 1)
               : emails.first();
}

int DepartmentRow::indent() const
{
    return 14 * int(std::clamp<qint64>(depth, 0, 1000));
}

DepartmentRow DepartmentRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&DepartmentRow::id, "id"),
                   kfield::text(&DepartmentRow::name, "name"),
                   kfield::text(&DepartmentRow::parent, "parent"),
                   kfield::strings(&DepartmentRow::emails, "emails"),
                   kfield::integer(&DepartmentRow::depth, "depth"),
                   kfield::isTrue(&DepartmentRow::active, "active"),
                   kfield::strings(&DepartmentRow::path, "path"),
                   kfield::text(&DepartmentRow::costLimit, "cost_limit"),
                   kfield::text(&DepartmentRow::revenueGoal, "revenue_goal"),
                   kfield::text(&DepartmentRow::editUrl, "edit_url")};
    DepartmentRow out = kfield::read<DepartmentRow>(row, kFields);
    out.managers = peopleOf(row, "managers");
    if (const kjson::Array *children = kjson::arr(kjson::at(row, "children")))
        for (const kjson::Value &child : *children)
            out.children.append(kjson::str(&child));
    const kjson::Object counts = kjson::object(row, "counts");
    out.tickets = kjson::integer(counts, "tickets");
    out.staff = kjson::integer(counts, "staff");
    out.outsourced = kjson::integer(counts, "outsourced");
    out.members = peopleOf(row, "members");
    return out;
}

DepartmentsPage DepartmentsPage::fromJson(const kjson::Object &answer)
{
    DepartmentsPage page;
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    const kjson::Object kpis = kjson::object(answer, "kpis");
    const auto count = [&kpis](const char *key) {
        const QString text = kjson::str(kpis, key);
        return text.isEmpty() ? QStringLiteral("0") : text;
    };
    page.total = count("total");
    page.active = count("active");
    page.structure = count("structure");
    const auto present = [&kpis](const char *key) -> std::optional<QString> {
        const kjson::Value *value = kjson::at(kpis, key);
        if (!value || value->is_null())
            return std::nullopt;
        return kjson::str(value);
    };
    page.costLimit = present("cost_limit");
    page.revenueGoal = present("revenue_goal");
    page.newUrl = kjson::str(answer, "new_url");
    page.webUrl = kjson::str(answer, "web_url");
    page.rows.append(kfield::listOf<DepartmentRow>(kjson::at(answer, "rows")));
    return page;
}
