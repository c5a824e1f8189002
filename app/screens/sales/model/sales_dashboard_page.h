#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

/// A link of the sales dashboard: where `KNav::open` takes it (`route.route`, `route.id`,
/// `route.args`) and the web page it stands for (`url`).
struct SalesDashboardLink {
    QString route;
    qint64 id = 0;
    kjson::Object args;
    QString url;

    /// True when the link opens a web page (its route is "web").
    [[nodiscard]] bool web() const { return route == u"web"; }
    /// The link of a `link` value; a value that is no map reads as an empty link.
    [[nodiscard]] static SalesDashboardLink fromJson(const kjson::Value *link);
};

/// One entry of the page's navigation: its label, whether it is the page shown, its link.
struct SalesDashboardNav {
    QString label;
    bool active = false;
    SalesDashboardLink link;
};

/// One responsible person of the filter: the name shown and the id sent back.
struct SalesDashboardUser {
    QString id;
    QString name;
};

/// One key-figure tile: its key, the value and label shown, its tone and its hint.
struct SalesDashboardKpi {
    QString key;
    QString value;
    QString label;
    QString tone;
    QString hint;
};

/// One funnel step or opportunity phase: its label, its value as shown and as a number, its
/// conversion rate (funnel) and colour text (phases).
struct SalesDashboardStep {
    QString label;
    QString value;
    double amount = 0;
    QString rate;
    QString color;
};

/// One line of the ranking.
struct SalesDashboardRank {
    QString rank;
    QString name;
    QString value;
};

/// One active alert: its title, message, level (a tone name) and link.
struct SalesDashboardAlert {
    QString title;
    QString message;
    QString level;
    SalesDashboardLink link;
};

/// One stalled opportunity; `days` as shown and `stalledDays` as a number.
struct SalesDashboardStalled {
    QString company;
    QString title;
    QString status;
    QString value;
    QString days;
    double stalledDays = 0;
    QString nextAction;
    SalesDashboardLink link;
};

/// The answer of the sales dashboard (`sales_dashboard_page.php`). No answer fails the load
/// here: a member that is missing or of another kind reads as empty (texts ""), a list that is
/// no list as none and its entries that are not maps are skipped, `manager`, `has_goal`,
/// `empty` and `active` are true only for the JSON literal true. Texts are shown as the server
/// writes them (a number as its digits); the figures compared (`achievement`, `alert_count`, a
/// step's `value`, a stalled entry's `days`) read by `figure`. `labels` keeps its non-empty
/// texts. Value type.
struct SalesDashboardPage {
    QString period;
    QString userId;
    QString prev;
    QString next;
    QString periodLabel;
    QString achievementText;
    double achievement = 0;
    QString alertCountText;
    double alertCount = 0;
    QString goal;
    bool manager = false;
    bool hasGoal = false;
    bool empty = false;
    QList<SalesDashboardNav> nav;
    QList<SalesDashboardUser> users;
    QList<SalesDashboardKpi> kpis;
    QList<SalesDashboardStep> funnel;
    QList<SalesDashboardStep> phases;
    QList<SalesDashboardRank> ranking;
    QList<SalesDashboardAlert> alerts;
    QList<SalesDashboardStalled> stalled;
    SalesDashboardLink allAlerts;
    QHash<QString, QString> labels;

    /// The label "sc_<name>"; empty when there is none.
    [[nodiscard]] QString t(const QString &name) const;

    [[nodiscard]] static SalesDashboardPage fromJson(const kjson::Object &answer);
};
