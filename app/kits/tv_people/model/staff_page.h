#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// The staff board's page (tv_people_v2_page.php, kind "tv_staff_v2"), read once when the page
/// arrives and drawn by `PeopleStaffBoard`. Nothing in the payload fails the load: a list that
/// is no list reads as empty and its entries that are no maps are left out, a map that is no map
/// reads as empty; texts read numbers and flags as written ("" for none); the worked clock's
/// start is a whole number (a number in a text reads as the number, else 0) and its base the
/// tolerant number (else 0); `off` is the loose flag (true, 1 or "1"). Value types; any thread.
namespace people_v2 {

/// One activity of a person (`acts`).
struct StaffAct {
    QString verb;
    QString title;
    QString time;
    /// "doing", "open", "done" or another word.
    QString tone;
    /// The Font Awesome name of its icon.
    QString icon;

    [[nodiscard]] static StaffAct fromJson(const kjson::Object &act);
};

/// A person of one of the board's lists.
struct StaffPerson {
    QString name;
    QString photo;
    QString initial;
    /// The person's kind (a staff kind other than the page's `kind_staff` is highlighted).
    QString kind;
    /// The person's colour as the server writes it ("#rrggbb"; "" for none).
    QString accent;
    /// The presence dot: "" for none, "idle", or any other word for the accent's colour.
    QString dot;
    QString loc;
    QString interval;
    QString place;
    QString entry;
    QString exit;
    /// The worked time as sent, and the running clock: minutes already worked (`worked_base`)
    /// and the Unix second the open stretch started (`worked_open_ts`; below 1 for none).
    QString worked;
    double workedBase = 0;
    qint64 workedOpenTs = 0;
    bool off = false;
    QString offLabel;
    /// The person's own captions of the sheet's facts (`labels`; "" for a missing one).
    QHash<QString, QString> labels;
    QList<StaffAct> acts;

    [[nodiscard]] static StaffPerson fromJson(const kjson::Object &person);
};

struct StaffPage {
    QList<StaffPerson> working;
    /// On a break (`interval`), gone for the day (`left`) and off (`off`).
    QList<StaffPerson> interval;
    QList<StaffPerson> left;
    QList<StaffPerson> off;
    /// The page's own staff kind (`kind_staff`).
    QString kindStaff;
    /// The line under the off chips ("" for none) and the count of people off (`off_total`;
    /// below 1 counts the listed ones).
    QString offMore;
    qint64 offTotal = 0;

    [[nodiscard]] static StaffPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
