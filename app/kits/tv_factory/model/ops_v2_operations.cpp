#include "kits/tv_factory/model/ops_v2_operations.h"

#include "core/json_read.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ops_v2 {

Percent Percent::fromJson(const kjson::Value *value)
{
    Percent out;
    if (value && value->is_double())
        out.text = QString::number(value->get_double(), 'f', QLocale::FloatingPointShortest);
    else
        out.text = kjson::textOrJson(value);
    if (const std::optional<double> number = kjson::number(value)) {
        out.value = *number;
    } else {
        bool ok = false;
        const double parsed = kjson::textOrJson(value).trimmed().toDouble(&ok);
        out.value = ok && std::isfinite(parsed) ? parsed : 0;
    }
    return out;
}

QList<Face> facesOf(const QList<kjson::Object> &people)
{
    QList<Face> out;
    for (const kjson::Object &person : people) {
        Face face;
        face.name = kjson::textOrJson(person, "name");
        face.photo = kjson::textOrJson(person, "photo");
        if (face.photo.isEmpty())
            face.photo = kjson::textOrJson(person, "avatar");
        out.append(face);
    }
    return out;
}

QStringList textList(const kjson::Object &row, std::string_view key)
{
    QStringList out;
    if (const kjson::Array *items = kjson::arr(kjson::at(row, key))) {
        for (const kjson::Value &item : *items)
            out << kjson::textOrJson(&item);
    }
    return out;
}

QString Due::line() const
{
    return text + (date.isEmpty() ? QString() : QStringLiteral(" (") + date + u')');
}

Due Due::fromJson(const kjson::Object &deadline)
{
    Due out;
    out.text = kjson::textOrJson(deadline, "text");
    out.date = kjson::textOrJson(deadline, "date");
    out.cell = deadline;
    return out;
}

QString stepTone(const QString &status)
{
    if (status == u"in_progress")
        return QStringLiteral("cyan");
    if (status == u"paused")
        return QStringLiteral("amber");
    if (status == u"done")
        return QStringLiteral("green");
    return QStringLiteral("slate");
}

FactoryOrder FactoryOrder::fromJson(const kjson::Object &entry)
{
    FactoryOrder out;
    out.id = kjson::integer(entry, "id");
    out.exec = kjson::integer(entry, "exec");
    out.overdue = kjson::isTrue(kjson::at(entry, "overdue"));
    out.status = kjson::textOrJson(entry, "status");
    out.statusLabel = kjson::textOrJson(entry, "status_label");
    out.code = kjson::textOrJson(entry, "code");
    out.title = kjson::textOrJson(entry, "title");
    out.client = kjson::textOrJson(entry, "client");
    out.step = kjson::textOrJson(entry, "step");
    out.remainingCount = kjson::integer(entry, "remaining_count");
    out.remainingSteps = textList(entry, "remaining_steps");
    out.person = kjson::object(kjson::at(entry, "person"));
    out.face.name = kjson::textOrJson(out.person, "name");
    out.face.photo = kjson::textOrJson(out.person, "photo");
    out.face.initial = kjson::textOrJson(out.person, "initial");
    out.deadline = Due::fromJson(kjson::object(kjson::at(entry, "deadline")));
    return out;
}

KeyFigure KeyFigure::fromJson(const kjson::Object &figure)
{
    KeyFigure out;
    out.key = kjson::textOrJson(kjson::at(figure, "key"));
    out.tone = kjson::textOrJson(kjson::at(figure, "tone"));
    out.icon = kjson::textOrJson(kjson::at(figure, "icon"));
    out.label = kjson::textOrJson(kjson::at(figure, "label"));
    out.value = kjson::textOrJson(kjson::at(figure, "value"));
    out.sub = kjson::textOrJson(kjson::at(figure, "sub"));
    out.board = int(std::clamp<qint64>(kjson::integer(kjson::at(figure, "board")), 0, 1));
    return out;
}

NewOrder NewOrder::fromJson(const kjson::Object &entry)
{
    NewOrder out;
    out.id = kjson::integer(kjson::at(entry, "id"));
    out.code = kjson::textOrJson(entry, "code");
    out.title = kjson::textOrJson(entry, "title");
    out.dept = kjson::textOrJson(entry, "dept");
    out.time = kjson::textOrJson(entry, "time");
    return out;
}

OrderDetail OrderDetail::fromJson(const kjson::Object &detail)
{
    OrderDetail out;
    out.code = kjson::textOrJson(detail, "code");
    out.title = kjson::textOrJson(detail, "title");
    out.client = kjson::textOrJson(detail, "client");
    out.webUrl = kjson::textOrJson(detail, "web_url");
    out.created = kjson::textOrJson(detail, "created");
    out.person = kjson::object(kjson::at(detail, "person"));
    out.personName = kjson::textOrJson(out.person, "name");
    out.deadline = Due::fromJson(kjson::object(kjson::at(detail, "deadline")));
    out.stages = kjson::objects(detail, "stages");
    out.materials = kjson::objects(detail, "materials");
    out.history = kjson::objects(detail, "history");
    return out;
}

CleaningRow CleaningRow::fromJson(const kjson::Object &row)
{
    CleaningRow out;
    out.status = kjson::textOrJson(row, "status");
    out.detail = kjson::textOrJson(row, "detail");
    out.meta = kjson::textOrJson(row, "meta");
    out.title = kjson::textOrJson(row, "title");
    out.origin = kjson::textOrJson(row, "origin");
    out.department = kjson::textOrJson(row, "department");
    out.departmentColor = kjson::textOrJson(row, "department_color");
    out.participants = kjson::objects(row, "participants");
    out.people = facesOf(out.participants);
    return out;
}

Presence Presence::fromJson(const kjson::Object &person)
{
    Presence out;
    out.name = kjson::textOrJson(person, "name");
    out.photo = kjson::textOrJson(person, "photo");
    out.in = kjson::textOrJson(person, "in");
    out.out = kjson::textOrJson(person, "out");
    out.reason = kjson::textOrJson(person, "reason");
    out.pending = kjson::isTrue(kjson::at(person, "pending"));
    return out;
}

TimeTaskRow TimeTaskRow::fromJson(const kjson::Object &row)
{
    TimeTaskRow out;
    out.name = kjson::textOrJson(row, "name");
    out.photo = kjson::textOrJson(row, "photo");
    out.dates = textList(row, "dates");
    out.daysCount = kjson::integer(row, "days_count");
    return out;
}

namespace ops_v2_operations {

QList<OvertimeDay> days(const kjson::Object &row, std::string_view key)
{
    QList<OvertimeDay> out;
    for (const kjson::Object &day : kjson::objects(row, key))
        out.append({kjson::textOrJson(day, "date"), kjson::textOrJson(day, "label"),
                    kjson::isTrue(kjson::at(day, "holiday"))});
    return out;
}

/// The entries of a block's `rows` (a block that is not a map has none).
QList<kjson::Object> rowsOf(const kjson::Object &page, std::string_view key)
{
    const kjson::Object *block = kjson::obj(kjson::at(page, key));
    return block ? kjson::objects(*block, "rows") : QList<kjson::Object>{};
}

template <typename T>
QList<T> decoded(const QList<kjson::Object> &entries)
{
    QList<T> out;
    out.reserve(entries.size());
    for (const kjson::Object &entry : entries)
        out.append(T::fromJson(entry));
    return out;
}

} // namespace ops_v2_operations

OvertimeRow OvertimeRow::fromJson(const kjson::Object &row)
{
    OvertimeRow out;
    out.name = kjson::textOrJson(row, "name");
    out.photo = kjson::textOrJson(row, "photo");
    out.status = kjson::textOrJson(row, "status");
    out.overLabel = kjson::textOrJson(row, "over_label");
    out.minutesLabel = kjson::textOrJson(row, "minutes_label");
    out.remainingLabel = kjson::textOrJson(row, "remaining_label");
    out.pendingCount = kjson::integer(row, "pending_count");
    out.days = kjson::integer(row, "days");
    out.pct = Percent::fromJson(kjson::at(row, "pct"));
    out.daily = ops_v2_operations::days(row, "daily");
    out.pending = ops_v2_operations::days(row, "pending");
    return out;
}

TaskLoad TaskLoad::fromJson(const kjson::Object &row)
{
    TaskLoad out;
    out.name = kjson::textOrJson(row, "name");
    out.photo = kjson::textOrJson(row, "photo");
    out.open = kjson::integer(row, "open");
    out.today = kjson::integer(row, "today");
    out.overdue = kjson::integer(row, "overdue");
    return out;
}

OperationsBoard OperationsBoard::fromJson(const kjson::Object &page)
{
    using ops_v2_operations::decoded;
    using ops_v2_operations::rowsOf;
    OperationsBoard out;
    out.figures = decoded<KeyFigure>(kjson::objects(page, "kpis"));
    const kjson::Object factory = kjson::object(kjson::at(page, "factory"));
    out.orders = decoded<FactoryOrder>(kjson::objects(factory, "orders"));
    out.newOrders = decoded<NewOrder>(kjson::objects(page, "os_new"));

    const kjson::Object cleaning = kjson::object(kjson::at(page, "cleaning"));
    out.cleaning.done = kjson::integer(cleaning, "done");
    out.cleaning.total = kjson::integer(cleaning, "total");
    out.cleaning.rows = decoded<CleaningRow>(rowsOf(page, "cleaning"));

    const kjson::Object people = kjson::object(kjson::at(page, "people"));
    out.people.present = decoded<Presence>(kjson::objects(people, "present"));
    out.people.departed = decoded<Presence>(kjson::objects(people, "departed"));
    out.people.absent = decoded<Presence>(kjson::objects(people, "absent"));

    out.timeTask = decoded<TimeTaskRow>(rowsOf(page, "time_task"));

    const kjson::Object zangyo = kjson::object(kjson::at(page, "zangyo"));
    out.overtime.monthLabel = kjson::textOrJson(zangyo, "month_label");
    out.overtime.limitLabel = kjson::textOrJson(zangyo, "limit_label");
    out.overtime.rows = decoded<OvertimeRow>(rowsOf(page, "zangyo"));

    const kjson::Object tasks = kjson::object(kjson::at(page, "tasks"));
    out.tasksByPeople = decoded<TaskLoad>(kjson::objects(tasks, "by_people"));
    out.tasksByDepartment = decoded<TaskLoad>(kjson::objects(tasks, "by_department"));
    return out;
}

} // namespace ops_v2
