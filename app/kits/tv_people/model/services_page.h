#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// The services in and out board's page (tv_people_v2_page.php for a kind outside the other
/// boards'), read once when the page arrives and drawn by `PeopleServicesBoard`. Nothing in the
/// payload fails the load: a list that is no list reads as empty, a map that is no map as an
/// empty map, a record that is no map is left out; texts read numbers and flags as written;
/// counts and times are whole numbers (a number in a text reads as the number, else 0). Value
/// types; any thread.
namespace people_v2 {

/// An avatar's facts: the name, photo and initial.
struct ServiceFace {
    QString name;
    QString photo;
    QString initial;
};

/// A service (`items`, by id).
struct ServiceRecord {
    QString ref;
    QString title;
    QString client;
    /// "overdue", "today", "soon", "ok" or another state word.
    QString state;
    /// The waiting text of a service not started ("" once it runs).
    QString waiting;
    QString started;
    QString url;
    /// Unix seconds of the start (0 for none), and the elapsed text the server sends.
    qint64 startedTs = 0;
    QString elapsed;
    ServiceFace resp;
    /// The due cell (`due`): tone, text and date line.
    QString dueTone;
    QString dueText;
    QString dueDate;

    [[nodiscard]] static ServiceRecord fromJson(const kjson::Object &record);
};

/// A person with services (`people`): the ids of the services (`items`; every entry counts).
struct ServicePerson {
    ServiceFace face;
    qint64 late = 0;
    QStringList items;
};

struct ServicesPage {
    /// The ids of the services, in order (`order`; every entry counts, found or not).
    QStringList order;
    /// The services by id; an id whose record is no map or an empty one is not there.
    QHash<QString, ServiceRecord> services;
    QList<ServicePerson> people;

    /// The service of an id, if the page has one.
    [[nodiscard]] const ServiceRecord *service(const QString &id) const;

    [[nodiscard]] static ServicesPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
