#pragma once

#include "core/json.h"
#include "nav/screen_args.h"
#include "screens/management/model/v19_values.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <tuple>

/// The company's events as the events page describes them: the list with its four counts, and
/// one event with its tasks, its meeting, its files and its production checklist. Widget-free;
/// every value goes through the management readers, so a missing or mistyped key reads as
/// empty. Value types; any thread.
namespace area::management {

/// The events page's address (`endpoints::kEventsPage`).
[[nodiscard]] QString eventsEndpoint();

/// The arguments of the events list: an event whose detail opens once the first page shows
/// (none, or below 1: nothing opens).
struct EventsArgs {
    static constexpr const char *kScreen = "EventsScreen";
    std::optional<qint64> focus;

    static constexpr auto fields()
    {
        return std::tuple{kargs::nullable(&EventsArgs::focus, "focus")};
    }
    [[nodiscard]] static EventsArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<EventsArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The arguments of one event: its id and the tab it opens on ("production" puts the checklist
/// right under the summary; anything else the page's own order).
struct EventDetailArgs {
    static constexpr const char *kScreen = "EventDetailScreen";
    qint64 id = 0;
    QString initialTab;

    static constexpr auto fields()
    {
        return std::tuple{kargs::record(&EventDetailArgs::id, "id", "id"),
                          kargs::caller(&EventDetailArgs::initialTab, "initialTab")};
    }
    [[nodiscard]] static EventDetailArgs fromValues(const kjson::Object &values)
    {
        return kArgsFromValues<EventDetailArgs>(values);
    }
    [[nodiscard]] kjson::Object toValues() const { return kArgsToValues(*this); }
};

/// The tab of an event that puts its checklist first.
inline constexpr const char *kEventProductionTab = "production";

/// A status as the server gives it: its caption and colour (slate when not six hex digits).
struct EventStatus {
    QString label;
    QColor color = KRole::kTextMuted;

    [[nodiscard]] static EventStatus fromJson(const kjson::Object &status);
};

/// One event of the list.
struct EventItem {
    qint64 id = 0;
    QString title;
    /// The city and the owner, the non-empty ones joined by " · ".
    QString subtitle;
    EventStatus status;
    /// Exactly true: the event runs now.
    bool live = false;
    QString dates;
};

/// The list page (GET with `status`).
struct EventsPage {
    QString title;
    QString subtitle;
    qint64 today = 0;
    qint64 upcoming = 0;
    qint64 past = 0;
    qint64 done = 0;
    /// The captions of the four counts; `today` also captions the live chip.
    V19Labels totalLabels;
    QList<EventItem> items;
    QString webUrl;

    [[nodiscard]] static EventsPage fromJson(const kjson::Object &answer);
};

/// The state filters of the checklist the screen understands; another key passes every row.
inline constexpr const char *kProductionAll = "all";

/// One row of the production checklist.
struct ProductionRow {
    /// The text form of the server's id (a number or a text).
    QString id;
    QString title;
    QString status;
    QString statusLabel;
    QString kind;
    QString kindLabel;
    QString quantity;
    QString unit;
    QString when;
    QString owner;
    QString priority;
    QString priorityLabel;
    bool overdue = false;
    qint64 taskId = 0;
    QString taskStatusLabel;
    QString details;

    /// Neither done nor cancelled.
    [[nodiscard]] bool open() const;
    /// Open and marked urgent.
    [[nodiscard]] bool urgent() const;
    /// `when`, or "—" when it is empty.
    [[nodiscard]] QString whenText() const;
    /// The quantity and its unit, trimmed; empty when the quantity is.
    [[nodiscard]] QString quantityText() const;
    /// The list row's subtitle: the kind, the quantity, the day ("—" without one) and the owner,
    /// the empty ones dropped, joined by " · ".
    [[nodiscard]] QString subtitle() const;
    /// The task chip: "#", the task id and, with a status caption, a blank and the caption;
    /// empty without a task.
    [[nodiscard]] QString taskChip() const;
    /// Whether the row passes the state filter `state` and the kind filter `kind` (empty: every
    /// kind). "pending" passes open rows, "done" done ones, "urgent" open urgent ones, "overdue"
    /// the overdue ones (done ones included); any other state passes every row.
    [[nodiscard]] bool matches(const QString &state, const QString &kind) const;

    [[nodiscard]] static ProductionRow fromJson(const kjson::Object &row);
};

/// One figure of the checklist's head.
struct ProductionKpi {
    QString label;
    QString value;
};

/// A choice of a filter: its key and caption (a kind with its row count).
struct ProductionChoice {
    QString key;
    QString label;
    qint64 count = 0;
};

/// The production checklist of an event.
struct Production {
    QString title;
    QList<ProductionRow> rows;
    ProductionKpi progress;
    ProductionKpi pendingItems;
    ProductionKpi urgent;
    ProductionKpi overdue;
    /// `all_categories`, `empty`, `overdue`, `when`, `owner`, `quantity`.
    V19Labels labels;
    QList<ProductionChoice> filters;
    QList<ProductionChoice> kinds;
    QString webUrl;

    /// The rows that pass both filters, in page order.
    [[nodiscard]] QList<ProductionRow> matching(const QString &state, const QString &kind) const;

    [[nodiscard]] static Production fromJson(const kjson::Object &production);
};

/// One task of an event.
struct EventTask {
    qint64 id = 0;
    QString title;
    /// The status caption, else the status key.
    QString status;
};

/// One file of an event.
struct EventFile {
    QString name;
    /// The author and the day, the non-empty ones joined by " · ".
    QString subtitle;
};

/// The detail page (GET with `id`). `team` is a list of names, or absent; any other value
/// shows no team line. A `production` that is no map means the event has no checklist.
struct EventDetailPage {
    QString title;
    QString dates;
    EventStatus status;
    QString city;
    QString startDate;
    QString endDate;
    QString owner;
    QStringList team;
    qint64 meetingId = 0;
    /// `city`, `start`, `end`, `owner`, `team`, `files`.
    V19Labels labels;
    QList<EventTask> tasks;
    QList<EventFile> files;
    qint64 filesTotal = 0;
    std::optional<Production> production;
    QString webUrl;

    /// The most files the detail lists.
    static constexpr qsizetype kFilesShown = 20;

    /// The team's names joined by "、".
    [[nodiscard]] QString teamText() const;
    /// The checklist on the web: `web_url` and "#production"; empty without a `web_url`.
    [[nodiscard]] QString productionWebUrl() const;

    [[nodiscard]] static EventDetailPage fromJson(const kjson::Object &answer);
};

} // namespace area::management
