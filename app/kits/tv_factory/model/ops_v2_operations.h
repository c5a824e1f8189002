#pragma once

#include "core/json.h"
#include "kits/tv_factory/model/faces.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The operations television view's operations board, decoded once from each accepted page:
/// factory orders, people present, departed and absent, the day's cleaning, overtime against
/// the monthly limit, time-task days and the task load, with the new service orders and an
/// order's detail answer. Value types, widget-free; any thread.
///
/// Reading rules, the same for every block: nothing fails the page. A block that is not a map
/// reads as empty, a list that is not a list as no entries (its members that are not maps are
/// left out), a text member is read in its text form (`kjson::textOrJson`: a number as its
/// digits, a list or map as its JSON, null or missing as ""), a whole number through
/// `kjson::integer` (0 when it is missing or not one) and a flag through `kjson::isTrue`.
namespace ops_v2 {

/// A share in percent as the server sent it: `text` is a text as it is and a number in its
/// plain decimal form; `value` a number as it is, a text parsed as a decimal, else 0.
struct Percent {
    QString text;
    double value = 0;

    [[nodiscard]] static Percent fromJson(const kjson::Value *value);
};

/// A person's face as the chips and tiles show it: the name, the photo and the initial.
using Face = factory_faces::Face;

/// The entries of a list member in their text form; another kind of value reads as none.
[[nodiscard]] QStringList textList(const kjson::Object &row, std::string_view key);

/// An order's deadline: its text, date and tone, as the kit's due cell shows it.
using Due = factory_faces::Due;

/// The step tag's tone of an order's status: cyan in progress, amber paused, green done, else
/// slate.
[[nodiscard]] QString stepTone(const QString &status);

/// One order of the factory panel (`factory.orders`).
struct FactoryOrder {
    qint64 id = 0;
    qint64 exec = 0;
    bool overdue = false;
    QString status;
    QString statusLabel;
    QString code;
    QString title;
    QString client;
    QString step;
    qint64 remainingCount = 0;
    QStringList remainingSteps;
    /// The order's person, when `person` is a map with members (the row and the modal's header
    /// leave the avatar out without one).
    std::optional<Face> person;
    Due deadline;

    [[nodiscard]] static FactoryOrder fromJson(const kjson::Object &entry);
};

/// A key figure of the strip (`kpis`): its key (the panel its tap blinks), tone word, icon
/// name, label, value and sub-line; `board` the board its tap shows (kept to 0 or 1).
struct KeyFigure {
    QString key;
    QString tone;
    QString icon;
    QString label;
    QString value;
    QString sub;
    int board = 0;

    [[nodiscard]] static KeyFigure fromJson(const kjson::Object &figure);
};

/// One new service order (`os_new`).
struct NewOrder {
    qint64 id = 0;
    QString code;
    QString title;
    QString dept;
    QString time;

    [[nodiscard]] static NewOrder fromJson(const kjson::Object &entry);
};

/// The server's detail of an order (the source's detail answer). `stages`, `materials` and
/// `history` are handed to the modal kit's stage, bill and history parts, which read them.
struct OrderDetail {
    QString code;
    QString title;
    QString client;
    QString webUrl;
    QString created;
    /// The order's person, when `person` is a map with members, and its name.
    std::optional<Face> person;
    QString personName;
    Due deadline;
    QList<kjson::Object> stages;
    QList<kjson::Object> materials;
    QList<kjson::Object> history;

    [[nodiscard]] static OrderDetail fromJson(const kjson::Object &detail);
};

/// One cleaning task (`cleaning.rows`). `people` are its participants' faces, for the face
/// stack and the chips.
struct CleaningRow {
    QString status;
    QString detail;
    QString meta;
    QString title;
    QString origin;
    QString department;
    QString departmentColor;
    QList<Face> people;

    [[nodiscard]] static CleaningRow fromJson(const kjson::Object &row);
};

struct Cleaning {
    qint64 done = 0;
    qint64 total = 0;
    QList<CleaningRow> rows;
};

/// A person of the people panel: present (`in`), departed (`in`, `out`) or absent (`reason`,
/// `pending` for a pending request).
struct Presence {
    QString name;
    QString photo;
    QString in;
    QString out;
    QString reason;
    bool pending = false;

    [[nodiscard]] static Presence fromJson(const kjson::Object &person);
};

/// The people panel's groups in their order: present, departed, absent.
struct People {
    QList<Presence> present;
    QList<Presence> departed;
    QList<Presence> absent;
};

/// A person with pending time-task days (`time_task.rows`).
struct TimeTaskRow {
    QString name;
    QString photo;
    QStringList dates;
    qint64 daysCount = 0;

    [[nodiscard]] static TimeTaskRow fromJson(const kjson::Object &row);
};

/// A day chip of an overtime row (`daily`, `pending`).
struct OvertimeDay {
    QString date;
    QString label;
    bool holiday = false;
};

/// A person's month of overtime (`zangyo.rows`); `status` "over", "near" or another word.
struct OvertimeRow {
    QString name;
    QString photo;
    QString status;
    QString overLabel;
    QString minutesLabel;
    QString remainingLabel;
    qint64 pendingCount = 0;
    qint64 days = 0;
    Percent pct;
    QList<OvertimeDay> daily;
    QList<OvertimeDay> pending;

    [[nodiscard]] static OvertimeRow fromJson(const kjson::Object &row);
};

struct Overtime {
    QString monthLabel;
    QString limitLabel;
    QList<OvertimeRow> rows;
};

/// A task load line (`tasks.by_people`, `tasks.by_department`).
struct TaskLoad {
    QString name;
    QString photo;
    qint64 open = 0;
    qint64 today = 0;
    qint64 overdue = 0;

    [[nodiscard]] static TaskLoad fromJson(const kjson::Object &row);
};

/// The operations board's blocks of one page (see the namespace comment for the reading rules).
struct OperationsBoard {
    QList<KeyFigure> figures;
    QList<FactoryOrder> orders;
    QList<NewOrder> newOrders;
    Cleaning cleaning;
    People people;
    QList<TimeTaskRow> timeTask;
    Overtime overtime;
    QList<TaskLoad> tasksByPeople;
    QList<TaskLoad> tasksByDepartment;

    [[nodiscard]] static OperationsBoard fromJson(const kjson::Object &page);
};

} // namespace ops_v2
