/*
 * Turns one page's JSON into the value types of the operations board. OperationsBoard::fromJson is
 * the entry for a whole page: it picks each block by its key and hands the block's lists to
 * kfield::listOf with the row type to build. Most row decoders share one shape: a constant table
 * of member, key and reading rule goes through kfield::read, and what the table does not cover,
 * such as text lists, percentages and derived members, is set on the result afterwards.
 * OrderDetail is not part of the page and is decoded on its own. Nothing is kept between calls.
 */
#include "kits/tv_factory/model/ops_v2_operations.h"
#include "core/json_fields.h"

#include "core/json_read.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace ops_v2 {

// Text and value are worked out separately, so an entry that is no number still shows as it was
// sent while its value falls back to 0. The text "85.5" gives "85.5" and 85.5; the text "n/a"
// gives "n/a" and 0.
Percent Percent::fromJson(const kjson::Value *value)
{
    Percent out;
    // Format 'f' with the shortest precision writes the fewest digits that still read back as the
    // same double, never an exponent: 0.1 stays "0.1" and 1e2 becomes "100".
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

// Entries are converted, not filtered, so positions match the server's list: ["cut", 3, null]
// gives "cut", "3" and "".
QStringList textList(const kjson::Object &row, std::string_view key)
{
    QStringList out;
    if (const kjson::Array *items = kjson::arr(kjson::at(row, key))) {
        for (const kjson::Value &item : *items)
            out << kjson::textOrJson(&item);
    }
    return out;
}

// The match is exact and case-sensitive. An empty status or a word not listed here falls through
// to slate, so a new status needs its own branch to get a colour.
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

// `remainingCount` and `remainingSteps` come from separate keys and are not compared, so the count
// may differ from the length of the list.
FactoryOrder FactoryOrder::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields =
        std::tuple{kfield::integer(&FactoryOrder::id, "id"),
                   kfield::integer(&FactoryOrder::exec, "exec"),
                   kfield::isTrue(&FactoryOrder::overdue, "overdue"),
                   kfield::anyText(&FactoryOrder::status, "status"),
                   kfield::anyText(&FactoryOrder::statusLabel, "status_label"),
                   kfield::anyText(&FactoryOrder::code, "code"),
                   kfield::anyText(&FactoryOrder::title, "title"),
                   kfield::anyText(&FactoryOrder::client, "client"),
                   kfield::anyText(&FactoryOrder::step, "step"),
                   kfield::integer(&FactoryOrder::remainingCount, "remaining_count"),
                   kfield::rule(&FactoryOrder::person, "person", &Face::given),
                   kfield::record(&FactoryOrder::deadline, "deadline")};
    FactoryOrder out = kfield::read<FactoryOrder>(entry, kFields);
    // Has to follow the read, which returns a whole new order; anything set earlier would be lost.
    out.remainingSteps = textList(entry, "remaining_steps");
    return out;
}

KeyFigure KeyFigure::fromJson(const kjson::Object &figure)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&KeyFigure::key, "key"),     kfield::anyText(&KeyFigure::tone, "tone"),
        kfield::anyText(&KeyFigure::icon, "icon"),   kfield::anyText(&KeyFigure::label, "label"),
        kfield::anyText(&KeyFigure::value, "value"), kfield::anyText(&KeyFigure::sub, "sub")};
    KeyFigure out = kfield::read<KeyFigure>(figure, kFields);
    // Clamping happens in 64 bits, before the narrowing to int, so a huge number cannot wrap into
    // another board: -3 gives 0, 7 gives 1, and a missing key gives 0.
    out.board = int(std::clamp<qint64>(kjson::integer(kjson::at(figure, "board")), 0, 1));
    return out;
}

NewOrder NewOrder::fromJson(const kjson::Object &entry)
{
    static constexpr auto kFields = std::tuple{
        kfield::integer(&NewOrder::id, "id"), kfield::anyText(&NewOrder::code, "code"),
        kfield::anyText(&NewOrder::title, "title"), kfield::anyText(&NewOrder::dept, "dept"),
        kfield::anyText(&NewOrder::time, "time")};
    return kfield::read<NewOrder>(entry, kFields);
}

// The three lists stay as raw JSON maps; only the header members are decoded here.
OrderDetail OrderDetail::fromJson(const kjson::Object &detail)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&OrderDetail::webUrl, "web_url"),
                   kfield::anyText(&OrderDetail::code, "code"),
                   kfield::anyText(&OrderDetail::title, "title"),
                   kfield::anyText(&OrderDetail::client, "client"),
                   kfield::anyText(&OrderDetail::created, "created"),
                   kfield::rule(&OrderDetail::person, "person", &Face::given),
                   kfield::record(&OrderDetail::deadline, "deadline"),
                   kfield::objects(&OrderDetail::stages, "stages"),
                   kfield::objects(&OrderDetail::materials, "materials"),
                   kfield::objects(&OrderDetail::history, "history")};
    OrderDetail out = kfield::read<OrderDetail>(detail, kFields);
    // Without a person the name stays empty, so readers of `personName` need not test the optional
    // first.
    if (out.person)
        out.personName = out.person->name;
    return out;
}

CleaningRow CleaningRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&CleaningRow::status, "status"),
                   kfield::anyText(&CleaningRow::detail, "detail"),
                   kfield::anyText(&CleaningRow::meta, "meta"),
                   kfield::anyText(&CleaningRow::title, "title"),
                   kfield::anyText(&CleaningRow::origin, "origin"),
                   kfield::anyText(&CleaningRow::department, "department"),
                   kfield::anyText(&CleaningRow::departmentColor, "department_color"),
                   kfield::rule(&CleaningRow::people, "participants", &Face::facesOf)};
    return kfield::read<CleaningRow>(row, kFields);
}

// One decoder serves all three groups. The entry does not record its group; only the list it is
// put in tells present from departed or absent.
Presence Presence::fromJson(const kjson::Object &person)
{
    static constexpr auto kFields = std::tuple{kfield::anyText(&Presence::name, "name"),
                                               kfield::anyText(&Presence::photo, "photo"),
                                               kfield::anyText(&Presence::in, "in"),
                                               kfield::anyText(&Presence::out, "out"),
                                               kfield::anyText(&Presence::reason, "reason"),
                                               kfield::isTrue(&Presence::pending, "pending")};
    return kfield::read<Presence>(person, kFields);
}

// `daysCount` is the server's figure, not the size of `dates`.
TimeTaskRow TimeTaskRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&TimeTaskRow::name, "name"), kfield::anyText(&TimeTaskRow::photo, "photo"),
        kfield::integer(&TimeTaskRow::daysCount, "days_count")};
    TimeTaskRow out = kfield::read<TimeTaskRow>(row, kFields);
    out.dates = textList(row, "dates");
    return out;
}

namespace ops_v2_operations {

// Each day is built by position, so the order here must follow the members of OvertimeDay.
// Swapping `date` and `label` in the struct would still compile, both being QString, and would
// exchange the two texts.
QList<OvertimeDay> days(const kjson::Object &row, std::string_view key)
{
    QList<OvertimeDay> out;
    for (const kjson::Object &day : kjson::objects(row, key))
        out.append({kjson::textOrJson(day, "date"), kjson::textOrJson(day, "label"),
                    kjson::isTrue(kjson::at(day, "holiday"))});
    return out;
}

/// A block's `rows` (a block that is not a map has none).
const kjson::Value *rowsOf(const kjson::Object &page, std::string_view key)
{
    // The result points into `page` rather than into a copy, so it is good only while the page
    // lives. It is null when the block is not a map or has no `rows`.
    const kjson::Object *block = kjson::obj(kjson::at(page, key));
    return block ? kjson::at(*block, "rows") : nullptr;
}

} // namespace ops_v2_operations

OvertimeRow OvertimeRow::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields =
        std::tuple{kfield::anyText(&OvertimeRow::name, "name"),
                   kfield::anyText(&OvertimeRow::photo, "photo"),
                   kfield::anyText(&OvertimeRow::status, "status"),
                   kfield::anyText(&OvertimeRow::overLabel, "over_label"),
                   kfield::anyText(&OvertimeRow::minutesLabel, "minutes_label"),
                   kfield::anyText(&OvertimeRow::remainingLabel, "remaining_label"),
                   kfield::integer(&OvertimeRow::pendingCount, "pending_count"),
                   kfield::integer(&OvertimeRow::days, "days")};
    OvertimeRow out = kfield::read<OvertimeRow>(row, kFields);
    // Percent fills two members from one value, so it is read by its own decoder after the table.
    out.pct = Percent::fromJson(kjson::at(row, "pct"));
    // The namespace is spelled out because inside this method plain `days` would find the member
    // OvertimeRow::days, a number, before the helper function.
    out.daily = ops_v2_operations::days(row, "daily");
    out.pending = ops_v2_operations::days(row, "pending");
    return out;
}

// Used for people and for departments alike; a line without a photo gets an empty text there.
TaskLoad TaskLoad::fromJson(const kjson::Object &row)
{
    static constexpr auto kFields = std::tuple{
        kfield::anyText(&TaskLoad::name, "name"), kfield::anyText(&TaskLoad::photo, "photo"),
        kfield::integer(&TaskLoad::open, "open"), kfield::integer(&TaskLoad::today, "today"),
        kfield::integer(&TaskLoad::overdue, "overdue")};
    return kfield::read<TaskLoad>(row, kFields);
}

OperationsBoard OperationsBoard::fromJson(const kjson::Object &page)
{
    using kfield::listOf;
    using ops_v2_operations::rowsOf;
    OperationsBoard out;
    out.figures = listOf<KeyFigure>(kjson::at(page, "kpis"));
    // A missing or misshapen block becomes an empty map here, so the reads below need no test of
    // their own and simply find nothing.
    const kjson::Object factory = kjson::object(kjson::at(page, "factory"));
    out.orders = listOf<FactoryOrder>(kjson::at(factory, "orders"));
    out.newOrders = listOf<NewOrder>(kjson::at(page, "os_new"));

    const kjson::Object cleaning = kjson::object(kjson::at(page, "cleaning"));
    // Both totals are the server's own figures; they are not counted from the rows and need not
    // agree with them.
    out.cleaning.done = kjson::integer(cleaning, "done");
    out.cleaning.total = kjson::integer(cleaning, "total");
    out.cleaning.rows = listOf<CleaningRow>(rowsOf(page, "cleaning"));

    const kjson::Object people = kjson::object(kjson::at(page, "people"));
    out.people.present = listOf<Presence>(kjson::at(people, "present"));
    out.people.departed = listOf<Presence>(kjson::at(people, "departed"));
    out.people.absent = listOf<Presence>(kjson::at(people, "absent"));

    // Only the rows of this block are used, so it is reached through rowsOf without first taking
    // the block out.
    out.timeTask = listOf<TimeTaskRow>(rowsOf(page, "time_task"));

    // The two labels belong to the block as a whole, while each person's figures are in its rows.
    const kjson::Object zangyo = kjson::object(kjson::at(page, "zangyo"));
    out.overtime.monthLabel = kjson::textOrJson(zangyo, "month_label");
    out.overtime.limitLabel = kjson::textOrJson(zangyo, "limit_label");
    out.overtime.rows = listOf<OvertimeRow>(rowsOf(page, "zangyo"));

    // The same load type fills both lists, so a reader tells people from departments by the list
    // alone.
    const kjson::Object tasks = kjson::object(kjson::at(page, "tasks"));
    out.tasksByPeople = listOf<TaskLoad>(kjson::at(tasks, "by_people"));
    out.tasksByDepartment = listOf<TaskLoad>(kjson::at(tasks, "by_department"));
    return out;
}

} // namespace ops_v2
