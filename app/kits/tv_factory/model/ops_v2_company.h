#pragma once

#include "kits/tv_factory/model/ops_v2_operations.h"

#include <QList>
#include <QString>

/// The operations television view's company board, decoded once from each accepted page: the
/// calendar and announcements, the incident reports, the automated agents, the month's finance
/// and the AI usage. Value types, widget-free; any thread.
///
/// Reading rules as the operations board's (ops_v2_operations.h): nothing fails the page, a
/// block that is not a map reads as empty, its `rows` and `summary` that are not lists as none,
/// texts in their text form, whole numbers through `kjson::integer`, flags only for JSON true.
/// The finance chart's figures and a finance line's `net_value` are read only as JSON numbers
/// (a numeric text reads as 0).
namespace ops_v2 {

/// A cell of a panel's summary strip (`summary`): the tone key, the figure and its caption.
struct SummaryItem {
    QString key;
    QString value;
    QString label;

    [[nodiscard]] static SummaryItem fromJson(const kjson::Object &item);
};

/// A calendar event (`calendar.rows`). `people` are its participants' faces, for the face
/// stack and the chips.
struct CalendarEvent {
    bool today = false;
    QString dayLabel;
    QString time;
    QString title;
    QString location;
    QString owner;
    QString description;
    QList<Face> people;

    [[nodiscard]] static CalendarEvent fromJson(const kjson::Object &row);
};

/// An announcement (`announcements.rows`).
struct Announcement {
    QString title;
    QString body;
    QString author;
    QString authorPhoto;
    QString expires;
    QString created;

    [[nodiscard]] static Announcement fromJson(const kjson::Object &row);
};

/// An incident report (`reports.rows`).
struct IncidentReport {
    qint64 id = 0;
    QString title;
    QString status;
    QString statusLabel;
    QString reporter;
    QString photo;
    QString updated;

    [[nodiscard]] static IncidentReport fromJson(const kjson::Object &row);
};

/// An automated agent (`agents.rows`). `subLine` is `detail` when the row has that key at all
/// (even as null), else `task`.
struct Agent {
    QString name;
    QString photo;
    QString icon;
    QString specialty;
    QString state;
    QString stateLabel;
    QString detail;
    QString task;
    QString subLine;
    QString since;
    QString sinceAt;
    QString forecast;
    QString requester;
    QString requesterPhoto;

    [[nodiscard]] static Agent fromJson(const kjson::Object &row);
};

/// The finance block's inflow and outflow bars (`finance.chart`); `shown` while `inflow` is not
/// blank. The figures are JSON numbers only; `scale` below 1 reads as 1.
struct FinanceChart {
    bool shown = false;
    QString inflow;
    QString inflowLabel;
    double inflowValue = 0;
    QString outflow;
    QString outflowLabel;
    double outflowValue = 0;
    double scale = 1;
};

/// A finance line (`finance.rows`); `negative` when `net_value` is a number below 0.
struct FinanceRow {
    QString title;
    QString pending;
    QString inflow;
    QString inflowLabel;
    QString outflow;
    QString outflowLabel;
    QString net;
    QString netLabel;
    bool negative = false;
    QString pendingIn;
    QString pendingInLabel;
    QString pendingOut;
    QString pendingOutLabel;
    QString pendingNotCashLabel;

    [[nodiscard]] static FinanceRow fromJson(const kjson::Object &row);
};

/// A person's AI usage (`ai.rows`), ranked by the server.
struct AiUsageRow {
    qint64 rank = 0;
    QString title;
    QString avatar;
    QString department;
    QString calls;
    QString tokens;
    QString cost;
    QString share;

    [[nodiscard]] static AiUsageRow fromJson(const kjson::Object &row);
};

/// The company board's blocks of one page (see the namespace comment for the reading rules).
struct CompanyBoard {
    QList<CalendarEvent> calendar;
    QList<Announcement> announcements;
    qint64 reportsTotal = 0;
    QList<SummaryItem> reportsSummary;
    QList<IncidentReport> reports;
    /// Whether `agents.counts` is a map with members; `agentsRunning` its `running`.
    bool agentsCounted = false;
    qint64 agentsRunning = 0;
    QList<SummaryItem> agentsSummary;
    QList<Agent> agents;
    /// `finance.value` (the net's sign picks its tone) and `finance.metric`.
    QString financeValue;
    QString financeMetric;
    QList<SummaryItem> financeSummary;
    FinanceChart financeChart;
    QList<FinanceRow> finance;
    QString aiMetric;
    QList<SummaryItem> aiSummary;
    QList<AiUsageRow> ai;

    [[nodiscard]] static CompanyBoard fromJson(const kjson::Object &page);
};

} // namespace ops_v2
