#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

/// A person the availability finder's picker lists: id (the integer part of `id`, 0 when it is
/// none), name, department and whether it is the reader.
struct AvailabilityPickPerson {
    qint64 id = 0;
    QString name;
    QString department;
    bool self = false;

    /// The lower-cased "name department" text the local search matches.
    [[nodiscard]] QString haystack() const { return (name + u' ' + department).toLower(); }

    [[nodiscard]] static AvailabilityPickPerson fromJson(const kjson::Object &person);
};

/// A department of the picker: its id as text, name and member ids (a `member_ids` that is no
/// list: no members; every entry counted, as its integer part).
struct AvailabilityPickDepartment {
    QString id;
    QString name;
    QList<qint64> members;
};

/// A bookable resource of the picker: key, kind ("room", "vehicle" or another), label, sub-line.
struct AvailabilityPickResource {
    QString key;
    QString kind;
    QString label;
    QString sub;
};

/// The picker block of the availability finder (its people, departments and resources), read
/// when the picker opens. Texts read as `str`, `self` only as the JSON true. A list member that
/// is no list reads as empty (entries that are no maps skipped); nothing fails the picker.
/// Value type.
struct AvailabilityPickerPage {
    QList<AvailabilityPickPerson> people;
    QList<AvailabilityPickDepartment> departments;
    QList<AvailabilityPickResource> resources;

    [[nodiscard]] static AvailabilityPickerPage fromJson(const kjson::Object &picker);
};

/// The people of a list of maps, in order.
[[nodiscard]] QList<AvailabilityPickPerson>
availabilityPickPeople(const QList<kjson::Object> &rows);
/// The people of the finder's answer to a search (`picker.people`; entries that are no maps
/// skipped, none when it sends none); a `people` that is no list throws `KShapeError`, so the
/// search fails and the picker keeps what it shows.
[[nodiscard]] QList<AvailabilityPickPerson> availabilitySearchPeople(const kjson::Object &answer);

/// A saved team of the finder: its name and member ids (an `ids` that is no list: none; every
/// entry counted, as its integer part), with the stored map kept as it is, so that keys this
/// client does not know survive a write.
struct AvailabilityTeam {
    QString name;
    QList<qint64> ids;
    kjson::Object stored;

    [[nodiscard]] static AvailabilityTeam fromJson(const kjson::Object &team);
};
