#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// The pending board's page (the "pending" board of zvr_fenlo_page.php: the payload's
/// `pending`), read once when the page arrives and drawn by `ZvrFenloView::pendingBoard` and its
/// detail. Nothing in it fails the load: a list that is no list reads as empty, a record that
/// is no map is left out, a map that is no map reads as an empty one; texts are read as written
/// (numbers as their digits, a list or map as its JSON text, "" for none or null); counts and
/// days are whole numbers (a number in a text reads as the number, anything else 0). Value
/// types; any thread.
namespace zvr_fenlo {

/// One pending item of a person (`items`).
struct PendingItem {
    QString type;
    /// "lic" for a licence, else another category.
    QString cat;
    /// "danger", "warn" or another severity word.
    QString sev;
    QString since;
    QString detail;
    /// Whether `days` is there and not blank; `days` its whole number.
    bool hasDays = false;
    qint64 days = 0;

    [[nodiscard]] static PendingItem fromJson(const kjson::Object &item);
};

/// A person with pending items (`people`).
struct PendingPerson {
    QString name;
    /// The initial when the person has the member (the avatar's letter, else the name's).
    std::optional<QString> initial;
    QString photo;
    QString company;
    QString code;
    /// The worst severity of the items ("danger" makes an urgent card).
    QString worst;
    qint64 count = 0;
    QString since;
    qint64 days = 0;
    /// The last activity's time text and kind ("gps", else the check-in device).
    QString last;
    QString lastKind;
    /// Whether `last_age_min` is there and not blank; `lastAgeMin` its whole number.
    bool hasLastAge = false;
    qint64 lastAgeMin = 0;
    QString vehicle;
    QString carrier;
    QString course;
    QString vehicleDate;
    bool vehicleToday = false;
    QString dutyText;
    QString dutyState;
    QList<PendingItem> items;

    [[nodiscard]] static PendingPerson fromJson(const kjson::Object &person);
};

struct PendingPage {
    QList<PendingPerson> people;
    /// The counts (`counts`): people, danger items and the items per category.
    qint64 peopleCount = 0;
    qint64 danger = 0;
    qint64 ddf = 0;
    qint64 rollcall = 0;
    qint64 meter = 0;
    qint64 pay = 0;
    qint64 lic = 0;
    /// Today's cut-off time text (`cutoff`).
    QString cutoff;

    /// Reads the payload's `pending` map.
    [[nodiscard]] static PendingPage fromJson(const kjson::Object &payload);
};

} // namespace zvr_fenlo
