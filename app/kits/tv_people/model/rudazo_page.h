#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The site-install board's page (kind "rudazo_v2_tv" of tv_people_v2_page.php), read once
/// when the page arrives and drawn by `PeopleRudazoBoard`. Nothing in the payload fails the
/// load: a list that is no list reads as empty, a map that is no map as an empty map, a record
/// that is no map is left out; texts read numbers and flags as written; counts are whole numbers
/// (a number in a text reads as the number, else 0). Value types; any thread.
namespace people_v2 {

/// One step of an order (`all_steps`): its label and whether it is done.
struct RudazoStep {
    QString label;
    bool on = false;
};

/// An order's reservation (`reservation`).
struct RudazoReservation {
    QString statusLabel;
    QString resp;
    QString start;
    QString end;
    QString slot;
    QString notes;
};

/// An order's check-out (`checkout`).
struct RudazoCheckout {
    QString resp;
    QString started;
    QString closed;
    QString notes;
    bool open = false;
};

/// An installation order (`items`, by id).
struct RudazoOrder {
    QString ref;
    QString title;
    QString client;
    /// "pending", "reserved", "open", "closed" or another status word, and its label.
    QString status;
    QString statusLabel;
    /// The edge colour as "#rrggbb" ("" for the default).
    QString accent;
    QString url;
    /// The install date "YYYY-MM-DD" and its label.
    QString install;
    QString installLabel;
    /// The due cell (`due`): tone, text and date line.
    QString dueTone;
    QString dueText;
    QString dueDate;
    /// The steps to show and the boxes, as texts; every step with its state.
    QStringList steps;
    QStringList boxes;
    QList<RudazoStep> allSteps;
    qint64 stepCount = 0;
    qint64 boxCount = 0;
    /// Present when the member is a map.
    std::optional<RudazoReservation> reservation;
    std::optional<RudazoCheckout> checkout;

    [[nodiscard]] static RudazoOrder fromJson(const kjson::Object &record);
};

/// A site box (`boxes`) with the ids of the orders it holds (`items`; every entry counts).
struct RudazoBox {
    QString label;
    QStringList items;
};

struct RudazoPage {
    /// The ids of the queue and of the orders with an install date (`order`, `install_list`;
    /// every entry counts, found or not).
    QStringList order;
    QStringList installs;
    /// The orders by id; an id whose record is no map or an empty one is not there.
    QHash<QString, RudazoOrder> orders;
    QList<RudazoBox> boxes;

    /// The order of an id, if the page has one.
    [[nodiscard]] const RudazoOrder *find(const QString &id) const;
    /// The orders of these ids the page has, in order.
    [[nodiscard]] QList<RudazoOrder> known(const QStringList &ids) const;

    [[nodiscard]] static RudazoPage fromJson(const kjson::Object &payload);
};

} // namespace people_v2
