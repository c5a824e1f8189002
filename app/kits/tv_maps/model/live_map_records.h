#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

/// The live map's list records as its rows and panels show them: a driver, a person online and
/// an alert, each read once when the page arrives (`LmRecords::read`). Every text reads any
/// value as text (`kjson::textOrJson`: "" for none or null, a number as its digits, a list or
/// map as its JSON); counts read as whole numbers, hexadecimal texts too, 0 when they do not
/// read; flags are the JSON literal true only; "duty", "progress", "next" and "shared" that are
/// not maps read as empty. Nothing here fails the load: the lists' model refuses a page whose
/// list field is not a list. Value types; any thread.
namespace live_map {

/// A value a text's "{n}" or "{name}" slots take: a map fills the slots of its members, any
/// other value the first "{n}" with its text.
struct FillValue {
    QString text;
    /// A map's members as texts, in the map's order.
    QList<std::pair<QString, QString>> members;
    bool map = false;

    [[nodiscard]] static FillValue of(const kjson::Value *value);
    /// A whole number for the first "{n}".
    [[nodiscard]] static FillValue of(qint64 number);
    /// A text for the first "{n}".
    [[nodiscard]] static FillValue ofText(QString text);
    /// Texts for the named slots, in order.
    [[nodiscard]] static FillValue named(QList<std::pair<QString, QString>> members);
};

/// `text` with its slots filled from `value`: each member of a map fills every "{member}", in
/// the map's order; any other value fills the first "{n}".
[[nodiscard]] QString fill(QString text, const FillValue &value);

/// A driver's "duty": whether it is a map with members, its texts, "gps_points" as a count
/// and as a fill, whether "out" is there (not null), and the map marker's flags "free" and
/// "gps_off".
struct Duty {
    bool present = false;
    QString state;
    QString text;
    QString kind;
    QString detail;
    QString pieces;
    qint64 gpsPoints = 0;
    FillValue gpsFill;
    bool hasOut = false;
    bool free = false;
    bool gpsOff = false;
};

/// A driver's "progress" counts.
struct Progress {
    qint64 done = 0;
    qint64 total = 0;
    qint64 late = 0;
    qint64 failed = 0;
};

/// A driver's "next" stop: whether it is a map with members, and its texts.
struct NextStop {
    bool present = false;
    QString n;
    QString area;
    QString window;
};

/// One entry of the payload's "drivers".
struct Driver {
    QString key;
    QString name;
    QString initial;
    QString code;
    QString company;
    QString status;
    QString at;
    /// "speed" when it is there (not null).
    std::optional<FillValue> speed;
    FillValue stillMin;
    qint64 ageMin = 0;
    FillValue ageFill;
    bool hasPhoto = false;
    /// "route_keys" entries as texts; `noRouteKeys` when it is no list or an empty one.
    QStringList routeKeys;
    bool noRouteKeys = true;
    Progress progress;
    Duty duty;
    NextStop next;
    /// The driver's position ("lat" and "lng" as `lmPosition` reads them).
    std::optional<std::pair<double, double>> position;
    /// "lat" when it is a finite JSON number (the rank reads it alone).
    std::optional<double> latitude;
    /// "heading" when it is a finite JSON number.
    std::optional<double> heading;
    /// The points of "trail" (pairs of JSON numbers of a valid position; others left out)
    /// when "lat" is a JSON number and "trail" a list of two entries or more; else none.
    QList<std::pair<double, double>> trail;
    /// The driver's rank among the drivers (`lmDriverRank`, with the page's alerts), set where
    /// the page is read.
    int rank = 9;

    /// Whether the progress figures stay hidden: a duty without routes and without "out".
    [[nodiscard]] bool hidesProgress() const { return duty.present && noRouteKeys && !duty.hasOut; }
    [[nodiscard]] static Driver fromJson(const kjson::Object &driver);
};

/// One entry of the payload's "online": a person of the app, with the position they share.
struct Person {
    QString key;
    QString name;
    QString initial;
    QString company;
    QString status;
    QString role;
    QString platform;
    QString version;
    QString latest;
    QString driverKey;
    QString photoKey;
    bool onMap = false;
    bool outdated = false;
    qint64 sessions = 0;
    qint64 ageMin = 0;
    FillValue ageFill;
    /// Whether "shared" is a map with members, its "age_min" and, when there (not null), "acc".
    bool shared = false;
    FillValue sharedAge;
    std::optional<FillValue> sharedAcc;
    /// The shared position ("lat" and "lng" as `lmPosition` reads them).
    std::optional<std::pair<double, double>> sharedAt;

    [[nodiscard]] static Person fromJson(const kjson::Object &person);
};

/// One entry of the payload's "alerts".
struct Alert {
    bool danger = false;
    QString type;
    QString text;
    QString company;
    QString driver;

    [[nodiscard]] static Alert fromJson(const kjson::Object &alert);
};

} // namespace live_map
