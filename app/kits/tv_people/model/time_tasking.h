#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The time tasking board's page (kind "time_tasking_v2_tv" of tv_people_v2_page.php), read
/// once when the page arrives and drawn by `PeopleOpsBoards`. Nothing in the payload fails the
/// load: a list that is no list reads as empty, a map that is no map as an empty map, a record
/// that is no map is left out; texts read numbers and flags as written; minutes and amounts are
/// tolerant numbers (a number in a text reads as the number, else 0), times and counts whole
/// numbers (else 0). Value types; any thread.
namespace people_v2 {

/// The planned time of an activity (`act.st`): worked and planned minutes, the minutes added
/// per minute while it runs (`live`) and the server's time of the figure (`now_ms`).
struct TimePlan {
    double worked = 0;
    double planned = 0;
    double live = 0;
    qint64 nowMs = 0;
};

/// What a person is doing (`act`).
struct TimeAct {
    /// "task" for a task, else another kind of work.
    QString kind;
    QString kindLabel;
    QString stage;
    /// A Font Awesome class text.
    QString icon;
    QString ref;
    QString title;
    /// Unix seconds of the activity's start (0 for none).
    qint64 sinceTs = 0;
    /// None when `st` is missing or an empty map.
    std::optional<TimePlan> plan;

    [[nodiscard]] static TimeAct fromJson(const kjson::Object &act);
};

/// A person of the page (`items`, by id).
struct TimePerson {
    QString name;
    QString photo;
    QString initial;
    QString dept;
    QString entry;
    /// "task", "idle" or "break".
    QString state;
    bool over = false;
    QString breakSince;
    QString sinceHm;
    /// Minutes booked on work today, and overtime.
    qint64 exec = 0;
    qint64 zangyo = 0;
    /// Minutes worked until `worked_open_ts` (Unix seconds; 0 for no open period).
    double workedBase = 0;
    qint64 workedOpenTs = 0;
    /// Whether `act` is a map with members; `act` reads it.
    bool hasAct = false;
    TimeAct act;
    /// The booked minutes by reports, tickets and tasks (`exec_split`).
    qint64 splitReports = 0;
    qint64 splitTickets = 0;
    qint64 splitTasks = 0;
    /// The last thing done (`last_done`), when it is a map with members.
    bool hasLastDone = false;
    QString lastKind;
    QString lastRef;
    QString lastTime;

    [[nodiscard]] static TimePerson fromJson(const kjson::Object &record);
};

/// A department (`depts`) with the ids of its people.
struct TimeDept {
    QString name;
    qint64 present = 0;
    qint64 doing = 0;
    qint64 idle = 0;
    qint64 over = 0;
    double worked = 0;
    double exec = 0;
    QStringList people;
};

/// A person with uncovered time (`recon`).
struct TimeRecon {
    QString name;
    QString photo;
    QString initial;
    QString meta;
    QString gap;
    double coverageGap = 0;
};

/// One day of the days list (`daily`).
struct TimeDay {
    QString date;
    QString meta;
    QString tone;
    QString gap;
    double pct = 0;
};

/// One of the month's facts (`month`).
struct TimeFact {
    QString label;
    QString value;
};

struct TimeTaskingPage {
    /// The ids of the people present, in order (`order`; every entry counts, found or not).
    QStringList order;
    /// The people by id; an id whose record is no map or an empty one is not there.
    QHash<QString, TimePerson> people;
    QList<TimeDept> depts;
    QList<TimeRecon> recon;
    QList<TimeDay> daily;
    QList<TimeFact> month;

    /// The person of an id, if the page has one.
    [[nodiscard]] const TimePerson *person(const QString &id) const;

    [[nodiscard]] static TimeTaskingPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
