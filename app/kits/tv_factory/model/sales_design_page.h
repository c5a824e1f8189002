#pragma once

#include "core/json.h"
#include "core/json_shape.h"
#include "kits/tv_factory/model/faces.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <stdexcept>

/// The sales-and-design board's page, without widgets: the rows of its six blocks, the two
/// halves' key figures and the scope's department labels, read once when a page arrives.
/// Any thread.
namespace sales_design {

/// The block ids: sales' quotes, meetings and clients, design's orders, materials to buy and
/// materials incoming.
inline const QString kQuotes = QStringLiteral("quotes");
inline const QString kMeetings = QStringLiteral("meetings");
inline const QString kClients = QStringLiteral("clients");
inline const QString kOrders = QStringLiteral("orders");
inline const QString kMatBuy = QStringLiteral("mat_buy");
inline const QString kMatIn = QStringLiteral("mat_in");

/// A row's deadline ("deadline"): its tone, text and date as texts (blank when missing) and
/// whether it is overdue (the JSON literal true only).
struct Deadline {
    QString tone;
    QString text;
    QString date;
    bool overdue = false;
};

/// One blocker of an order: key, label and tone as texts and its count (0 when it does not read).
struct Blocker {
    QString key;
    QString label;
    QString tone;
    qint64 n = 0;
};

/// A quote's status pill ("status"): colour and background as "#rrggbb" texts, icon name,
/// label and the blocked note.
struct QuoteStatus {
    QString color;
    QString bg;
    QString icon;
    QString label;
    QString blocked;
};

/// One row of a block. Every text reads any value as text ("" for none or null), numbers as
/// whole numbers (0 when they do not read), flags as the JSON literal true only.
struct Row {
    /// The row as it came: the detail modal reads a client's card and an order's row from it.
    kjson::Object raw;
    qint64 id = 0;
    qint64 ticketId = 0;
    qint64 exec = 0;
    qint64 quotes = 0;
    qint64 orders = 0;
    QString code;
    QString title;
    QString client;
    QString endUser;
    QString age;
    QString amount;
    QString requester;
    QString name;
    QString spec;
    QString nextDue;
    QString stage;
    QString stageColor;
    QString stageLabel;
    QString subStatus;
    QString dayLabel;
    QString time;
    QString typeLabel;
    QString location;
    QString qty;
    QString unit;
    QString state;
    QString stateText;
    QString eta;
    QString etaTone;
    QString etaText;
    QString supplier;
    bool released = false;
    bool live = false;
    bool blocked = false;
    bool ready = false;
    bool draftKept = false;
    Deadline deadline;
    QuoteStatus status;
    /// The row's person and the one on its photo, each when its member is a map with members
    /// (the row leaves the avatar out without one).
    std::optional<factory_faces::Face> person;
    std::optional<factory_faces::Face> photoPerson;
    QString personName;
    QString photoPersonName;
    qint64 materialsTotal = 0;
    qint64 materialsReceived = 0;
    /// An order's blockers.
    QList<Blocker> blockers;
    /// A meeting's people, one for each map of `people`.
    QList<factory_faces::Face> people;
    /// The meeting's people's names, in order.
    QStringList peopleNames;

    /// A row of block `block`: blockers are read for an order, people for a meeting; either of
    /// any other kind than a list (null and missing read as empty) throws `KShapeError`.
    [[nodiscard]] static Row fromJson(const kjson::Object &row, const QString &block);
};

/// A half's key figures ("kpi"): counts as whole numbers, the amount as text.
struct Kpi {
    qint64 quotes = 0;
    qint64 quotesSent = 0;
    QString amount;
    qint64 meetingsToday = 0;
    qint64 clients = 0;
    qint64 orders = 0;
    qint64 inDesign = 0;
    qint64 blocked = 0;
    qint64 toBuy = 0;
};

/// The board's page (the answer's payload). The sales lists are "sales" "quotes", "meetings"
/// and "clients", the design ones "design" "orders" and the materials: "to_buy" and
/// "incoming" when the key is there (whatever its value: a null list is an empty one), else
/// "materials" split by "state" ("purchase_wait" to buy, the rest incoming). A half that is no
/// map reads as empty; a list field of any other kind than a list (null and missing read as
/// empty) throws `KShapeError`, and the board's load fails: a block's list, an order's
/// "blockers", a meeting's "people" and "scope" "departments" alike.
struct SalesDesignPage {
    /// The rows by block id (all six always present).
    QHash<QString, QList<Row>> rows;
    Kpi sales;
    Kpi design;
    /// The labels of "scope" "departments".
    QStringList departments;

    [[nodiscard]] static SalesDesignPage fromJson(const kjson::Object &payload);
};

/// The arrival text of an incoming material: from the sixth character on when longer than
/// five ("2025-03-14" → "03-14"), "—" when empty.
[[nodiscard]] QString arrival(const QString &eta);
/// The blocker chips an order shows at frame width `w`: (label, tone, n); a lone ready chip
/// (empty tone "ready") when none is left once the "overdue" ones are dropped.
struct BlockerMark {
    QString label;
    QString tone;
    qint64 n = 0;
};
[[nodiscard]] QList<BlockerMark> blockerChips(const QList<Blocker> &blockers, double w,
                                              const QString &readyLabel);
/// Whether a row of block `id` is late: an overdue deadline, or an incoming material whose
/// "eta_tone" is "late".
[[nodiscard]] bool isLate(const QString &id, const Row &row);
/// The left bar of a row of block `id` (transparent: none).
[[nodiscard]] QColor rowBar(const QString &id, const Row &row);

} // namespace sales_design
