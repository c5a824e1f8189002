#pragma once

#include "core/json.h"
#include "kits/tv_factory/model/factory_order_card.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

/// The factory V2 board's page, without widgets: what the board shows beside its orders (the
/// key figures, the notices, the processes of the picker, the people working now and the
/// orders that need attention), read once when a page arrives. Any thread.
namespace factory_v2 {

/// A notice bar ("notices"): its type ("urgent" blinks) and message, as texts.
struct Notice {
    QString type;
    QString message;
};

/// A process of the picker ("processes"): key and label, as texts.
struct Process {
    QString key;
    QString label;
};

/// A person at work ("now_working"): the order's id and code, the stage and its glyph name,
/// since when (server ms, and "since_hm" as text) and the person.
struct WorkingEntry {
    qint64 id = 0;
    QString code;
    QString icon;
    QString stage;
    qint64 sinceMs = 0;
    QString sinceHm;
    /// The person map as it came (an empty map for a value that is no map): the kit's avatar
    /// reads its name, photo and colours from it.
    kjson::Object person;
    QString personName;
};

/// An order that needs attention ("attention").
struct AttentionEntry {
    qint64 id = 0;
    qint64 exec = 0;
    QString code;
    QString title;
    QString stage;
    QString stageIcon;
    bool problem = false;
    bool overdue = false;
    qint64 problemSinceMs = 0;
    qint64 pausedSinceMs = 0;
    /// The flag chips ("flags"), and the deadline as it came ("deadline" as a map, empty for
    /// another value): the kit's due cell reads it, as it reads an order's.
    QList<factory_common::OrderFlag> flags;
    kjson::Object deadline;
};

/// A work order of the board ("cards"): the order as the modal reads it, with what the board's
/// line, filters and search need beside it.
struct Order {
    factory_common::OrderCard card;
    /// The deadline as it came ("deadline" as a map, empty for another value): the kit's due
    /// cell reads it.
    kjson::Object deadline;
    /// The members that are the JSON literal true, in order: a key figure's status filter
    /// ("overdue", "problem", …) keeps the orders that have its key among them.
    QStringList trueMembers;
    /// The searched text, lower-cased: code, title and client, then per stage its label and
    /// the names of its assigned ("assigned_people", then "assigned") and active people,
    /// joined with single spaces.
    QString searchText;
    /// The order's entry as it came (compact JSON): what tells a changed order from the same.
    QByteArray source;

    [[nodiscard]] bool isTrue(const QString &member) const { return trueMembers.contains(member); }

    [[nodiscard]] static Order fromJson(const kjson::Object &order);
    /// The same, the order taken from `before` when its entry reads the same as `before`'s
    /// (compared by `source`): what has not changed is not read again.
    [[nodiscard]] static Order fromJson(const kjson::Object &order, const Order *before);
};

/// The page (the answer's payload). Nothing fails: a list that is not a list reads as empty,
/// its entries that are no maps are left out; texts read any value as text ("" for none or
/// null), numbers as whole numbers (0 when they do not read), minutes as the tolerant number (a
/// number, or a text that reads as one), flags as the JSON literal true only.
struct FactoryV2Page {
    /// The "kpi" figures by key (a key that is missing, or no whole number, reads as 0).
    QHash<QString, qint64> kpi;
    QList<Notice> notices;
    QList<Process> processes;
    QList<WorkingEntry> nowWorking;
    QList<AttentionEntry> attention;
    /// The work orders ("cards"), in the payload's order.
    QList<Order> orders;
    /// The server time the page was made at ("now_ms"; 0 when it does not read).
    qint64 nowMs = 0;

    /// The key figure `key` (0 when missing).
    [[nodiscard]] qint64 figure(const QString &key) const { return kpi.value(key); }
    /// The label of process `key`; `key` itself when no process has it.
    [[nodiscard]] QString processLabel(const QString &key) const;

    [[nodiscard]] static FactoryV2Page fromJson(const kjson::Object &payload);
    /// The same, each order taken from the order at its place in `before` when its entry reads
    /// the same.
    [[nodiscard]] static FactoryV2Page fromJson(const kjson::Object &payload,
                                                const FactoryV2Page *before);
};

} // namespace factory_v2
