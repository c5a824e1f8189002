#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The eyebrow and title of one of the page's sections.
struct ClockSection {
    QString eyebrow;
    QString title;
};

/// The hero: title, subtitle, the person's state, the kana line and the "my report" label.
struct ClockHero {
    QString title;
    QString sub;
    QString status;
    QString kana;
    QString myReportLabel;
};

/// One alert: tone, icon, title, body, the text that replaces it where the native site is
/// unavailable, its button's label, and the screen action it follows as sent (none when it is
/// no map).
struct ClockAlert {
    QString tone;
    QString icon;
    QString title;
    QString body;
    QString nativeSiteUnavailable;
    QString cta;
    std::optional<kjson::Object> action;
};

/// One request row: its texts and CSS colours, and the row as sent (the screen action a tap
/// follows).
struct ClockRequestRow {
    QString color;
    QString statusColor;
    QString label;
    QString icon;
    QString period;
    QString statusLabel;
    kjson::Object action;
};

/// The request rows of this month and the scheduled ones, with their captions.
struct ClockRequests {
    QString title;
    QString monthLabel;
    QString scheduledLabel;
    QList<ClockRequestRow> month;
    QList<ClockRequestRow> scheduled;
};

/// The person and the company clock: the time label, the server's epoch seconds and the zone
/// offset (none when it is no JSON number).
struct ClockProfile {
    ClockSection section;
    QString avatar;
    QString name;
    QString email;
    QString timeLabel;
    qint64 serverEpoch = 0;
    std::optional<qint64> tzOffsetSeconds;
};

/// The day's schedule; `sourceType` is "base" when missing or null.
struct ClockSchedule {
    ClockSection section;
    QString window;
    QString meta;
    QString overtimeLabel;
    QString overtimeStart;
    QString sourceType;
    QString source;
    QString sourceName;
    QString ruleLabel;
};

/// One key figure.
struct ClockKpi {
    QString tone;
    QString label;
    QString value;
    QString icon;
};

/// One punch tile of the panel ("in" or "out").
struct ClockTile {
    bool enabled = false;
    QString label;
    QString hint;
    QString state;
};

/// The punch panel. `nativeSiteUnavailable` is set when the answer has the member (replacing
/// the hint); `warnings` are the texts the confirmation shows.
struct ClockPanel {
    QString title;
    QString hint;
    std::optional<QString> nativeSiteUnavailable;
    QString status;
    QString inTime;
    QString outTime;
    QString error;
    ClockTile in;
    ClockTile out;
    QStringList warnings;
};

/// One shortcut tile: its texts, and the page a tap opens on the web when its `key` names no
/// screen of the program (`web_url`).
struct ClockShortcut {
    QString key;
    QString label;
    QString sub;
    QString icon;
    QString webUrl;

    [[nodiscard]] static ClockShortcut fromJson(const kjson::Object &item);
};

/// The punch clock's own page (`clock.php`). No answer fails the load: a missing block or one
/// of another kind reads as empty, and list entries that are not maps are skipped. Texts read
/// as `kjson::str` does; flags (`can_approve`, a tile's `enabled`) only as the literal true;
/// `server_epoch` and `tz_offset_seconds` as JSON numbers cut to whole numbers (0 beyond 64
/// bits). The screen actions of alerts and request rows stay as sent, free-form: they are what
/// the screen follows (and a new request's starting values), not what it draws. Value type.
struct ClockPage {
    bool canApprove = false;
    ClockHero hero;
    QList<ClockAlert> alerts;
    ClockRequests requests;
    ClockProfile profile;
    ClockSchedule schedule;
    QList<ClockKpi> kpis;
    ClockPanel panel;
    ClockSection shortcutsSection;
    QList<ClockShortcut> shortcuts;
    /// The confirmation's texts: `dialogs`, keys and values by their text form.
    QHash<QString, QString> dialogs;

    [[nodiscard]] static ClockPage fromJson(const kjson::Object &answer);
};
