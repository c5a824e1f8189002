#pragma once

#include "core/json.h"
#include "kits/tv_factory/model/factory_order_card.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The factory V3 board's page without widgets (factory_v3_page.php's payload): the processes
/// the viewer picks columns from, with each one's counters and stage totals, the selection
/// rules' inputs, the key figures and the notices, read once when a page arrives. Nothing fails
/// the load: a list that is no list reads as empty and its entries that are no maps are left
/// out, a map that is no map reads as an empty one; texts read any value as text ("" for none
/// or null); counts are whole numbers (a number in a text reads as the number, anything else
/// 0); minutes are the tolerant number (a number, or a text that reads as one; 0 otherwise);
/// flags are the JSON literal true only. Value types; any thread.
namespace factory_v3 {

/// A process's stage totals in minutes: the count of work without a standard time, planned,
/// remaining, worked (all stages) and worked on stages that count against the plan.
struct StTotals {
    qint64 noSt = 0;
    double planned = 0;
    double remaining = 0;
    double worked = 0;
    double stWorked = 0;
    StTotals &operator+=(const StTotals &other);
    bool operator==(const StTotals &) const = default;
};

/// An order at a process ("running", "paused" or "waiting"): the order's facts, its stage at
/// this process and, for a waiting order, the stage it stands at now.
struct Order {
    factory_common::OrderCard card;
    /// Its stage at the process ("stage"; an empty stage for one that is no map).
    factory_common::CardStage stage;
    /// The stage the order stands at now ("current"), and whether the page gives one (a map
    /// with members).
    factory_common::CardStage current;
    bool hasCurrent = false;
    /// Ready for the process.
    bool ready = false;
    /// How many orders wait before it ("before").
    qint64 before = 0;
    /// The case's state ("case_state"): its label and colour text.
    QString caseLabel;
    QString caseColor;
    /// The order's entry as it came (compact JSON): what tells a changed order from the same.
    QByteArray source;

    [[nodiscard]] static Order fromJson(const kjson::Object &order);
    /// The same, the order taken from `before` when its entry reads the same as `before`'s
    /// (compared by `source`): what has not changed is not read again.
    [[nodiscard]] static Order fromJson(const kjson::Object &order, const Order *before);
};

/// An item of a ticket's material summary ("items").
struct MaterialItem {
    QString name;
    QString qty;
    QString etaText;
    /// Days to the arrival ("eta_days", a JSON number only; negative when late).
    std::optional<double> etaDays;
};

/// A ticket's material summary ("materials_by_ticket" by ticket id).
struct TicketSummary {
    qint64 total = 0;
    qint64 late = 0;
    qint64 notReleased = 0;
    qint64 toOrder = 0;
    /// The summary's next arrival ("next_eta", "yyyy-MM-dd HH:mm" as the server writes it).
    QString nextEta;
    /// The next arrival's text and tone ("next"; `hasNext` false for none or an empty map).
    bool hasNext = false;
    QString nextEtaText;
    QString nextEtaTone;
    QList<MaterialItem> items;

    [[nodiscard]] static TicketSummary fromJson(const kjson::Object &summary);
};

/// A material line of a process ("materials"): its ticket, order code, bucket ("in_progress",
/// "paused" or another word) and readiness, with its ticket's summary.
struct Material {
    qint64 ticketId = 0;
    QString code;
    QString bucket;
    bool ready = false;
    TicketSummary summary;
    /// The line's entry and its ticket's summary as they came (compact JSON): what tells a
    /// changed line from the same.
    QByteArray source;

    [[nodiscard]] static Material fromJson(const kjson::Object &material,
                                           const kjson::Object &summary);
    /// The same, the line taken from `before` when both entries read the same as its.
    [[nodiscard]] static Material fromJson(const kjson::Object &material,
                                           const kjson::Object &summary, const Material *before);
};

/// One process ("processes").
struct Process {
    QString key;
    QString label;
    /// The glyph name ("fa-fire").
    QString icon;
    /// The texts of its `colors` map ("#rrggbb" as the server writes them; "" when missing):
    /// a process without `base` has no colours of its own.
    QString baseColor;
    QString softColor;
    QString tintColor;
    QString washColor;
    QString onColor;
    /// Its `counts`.
    qint64 total = 0;
    qint64 running = 0;
    qint64 paused = 0;
    qint64 waiting = 0;
    qint64 late = 0;
    qint64 problem = 0;
    /// The material lines and the late ones ("material_items", "materials_late").
    qint64 materialItems = 0;
    qint64 materialsLate = 0;
    /// Its `st` totals as the page gives them.
    StTotals st;
    /// Its orders by where they stand, in the page's order.
    QList<Order> runningOrders;
    QList<Order> pausedOrders;
    QList<Order> waitingOrders;
    /// Its material lines that have a ticket summary on the page (an entry whose ticket has
    /// none, or a page without "materials_by_ticket" as a map, shows no line).
    QList<Material> materials;

    /// The order of `id` among the running, then paused, then waiting ones (none without it).
    [[nodiscard]] const Order *order(qint64 id) const;
    /// The stage totals brought to `now` (server ms) with the minutes the running stages gained
    /// since the page's time `pageNow`; the page's totals without a page time (`pageNow` below
    /// 1) or before it.
    [[nodiscard]] StTotals liveTotals(qint64 now, qint64 pageNow) const;

    [[nodiscard]] static Process fromJson(const kjson::Object &process);
    /// The same, each order and material line that reads the same as the one at its place in
    /// `before` (the same process on the page before) taken from there.
    [[nodiscard]] static Process fromJson(const kjson::Object &process, const Process *before);
};

/// A notice banner ("notices"): its type ("urgent" or a copy key) and message.
struct Notice {
    QString type;
    QString message;
};

struct FactoryV3Page {
    QList<Process> processes;
    /// "max_columns" when it is a JSON number of at least 1 (a fraction cut), else 4.
    int maxColumns = 4;
    /// The "default" keys as texts, in order (none when it is no list).
    QStringList defaultKeys;
    /// The "kpi" figures by key (a key that is missing, or no whole number, reads as 0).
    QHash<QString, qint64> kpi;
    QList<Notice> notices;
    /// The server time the page was made at ("now_ms"; 0 when it does not read).
    qint64 nowMs = 0;

    /// The first process of `key` (none without it); valid while the page lives.
    [[nodiscard]] const Process *process(const QString &key) const;
    /// The first order of `id`: processes in order, each running, paused, then waiting.
    [[nodiscard]] const Order *order(qint64 id) const;
    [[nodiscard]] qint64 figure(const QString &key) const { return kpi.value(key); }

    [[nodiscard]] static FactoryV3Page fromJson(const kjson::Object &payload);
    /// The same, the orders and material lines that read the same as on `before` (the page
    /// shown until now) at the same place of the process of the same key taken from there: a
    /// new answer mostly repeats the last one.
    [[nodiscard]] static FactoryV3Page fromJson(const kjson::Object &payload,
                                                const FactoryV3Page *before);
    /// The answer's proposal for the viewer's source ("selected", beside the payload), as
    /// `keyList` reads it.
    [[nodiscard]] static QStringList selectedOf(const kjson::Object &answer);
};

/// The entries of a list value as texts, in order (numbers as their digits, a list or map as its
/// JSON text, "" for null); none for a value that is no list.
[[nodiscard]] QStringList keyList(const kjson::Value *list);

} // namespace factory_v3
