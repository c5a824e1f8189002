#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One action of the attendance hub (a button, a shortcut, a tile's link): what it shows
/// (label, tone, icon) and where it leads (route, web address, record id, route arguments).
/// `args` is the server's free-form map of route arguments, handed on as sent. Value type.
struct AttendanceHubAction {
    QString label;
    QString tone;
    QString icon;
    QString route;
    QString url;
    qint64 id = 0;
    kjson::Object args;
    bool nativeWorkScheduleRules = false;

    [[nodiscard]] static AttendanceHubAction fromJson(const kjson::Object &action);
};

/// A coloured pill or badge of the hub: text, tone name, icon name and tooltip.
struct AttendanceHubMark {
    QString text;
    QString tone;
    QString icon;
    QString title;
};

/// A labelled figure of the hub (a panel figure or a tile), with the tile's link.
struct AttendanceHubFigure {
    QString label;
    QString value;
    QString sub;
    bool danger = false;
    std::optional<AttendanceHubAction> link;
};

/// One person of today's schedule.
struct AttendanceHubScheduleRow {
    QString name;
    QString email;
    QString photo;
    QString initials;
    QString department;
    QString identity;
    QString breakText;
    QString today;
    QString todaySub;
    bool offToday = false;
    QString source;
    bool sourceBase = false;
    QString sourceName;
    QString rule;
    QString status;
    bool statusOk = false;
};

/// Today's schedule panel.
struct AttendanceHubSchedule {
    QString title;
    QString subtitle;
    QString hint;
    QString empty;
    std::optional<AttendanceHubAction> rules;
    std::optional<AttendanceHubAction> control;
    QStringList columns;
    QList<AttendanceHubScheduleRow> rows;
};

/// One recent record.
struct AttendanceHubRecentRow {
    QString name;
    QString date;
    QString photo;
    QString initials;
    QString in;
    QString out;
    QString worked;
    QString state;
    QList<AttendanceHubMark> badges;
};

/// The recent records panel.
struct AttendanceHubRecent {
    QString title;
    QString desc;
    QString empty;
    std::optional<AttendanceHubAction> more;
    QStringList columns;
    QList<AttendanceHubRecentRow> rows;
};

/// The answer of the attendance dashboard (`attendance_hub_page.php`). No answer fails the
/// load: every member is read tolerantly. Texts read as `kjson::str` does (a number as its
/// digits, anything else missing as ""), flags only as the literal true, an action's `id` as a
/// JSON number cut to a whole number (else 0). A block or list of another kind reads as empty
/// and entries of lists that are not maps are skipped; an action or link that is not a map or
/// has no members is none, and so is `schedule` (the panel is then left out). Table headings
/// (`columns`) read each entry by the text rule; the side's `lines` keep the first and last
/// cell of each non-empty list. `privileged` hides kiosk actions only when it is the literal
/// false. Value type.
struct AttendanceHubPage {
    QString title;
    QString subtitle;
    QString webUrl;
    /// `privileged` is the JSON false: kiosk actions are hidden.
    bool restricted = false;
    struct Chart {
        QString key;
        QString title;
        QString label;
    };
    std::optional<Chart> chart;
    QList<AttendanceHubAction> heroActions;
    QList<AttendanceHubMark> pills;
    struct Panel {
        QString eyebrow;
        QString title;
        QString desc;
        QList<AttendanceHubAction> actions;
        QList<AttendanceHubFigure> kpis;
    } panel;
    QList<AttendanceHubFigure> tiles;
    std::optional<AttendanceHubSchedule> schedule;
    AttendanceHubRecent recent;
    struct Side {
        QString title;
        QString desc;
        QString badge;
        QList<std::pair<QString, QString>> lines;
        QString shortcutsTitle;
        QList<AttendanceHubAction> shortcuts;
        QString policyLabel;
        QString policyValue;
        QString policySub;
    } side;

    [[nodiscard]] static AttendanceHubPage fromJson(const kjson::Object &answer);
};
