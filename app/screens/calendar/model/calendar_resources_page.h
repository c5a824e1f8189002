#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// One booking on a resource's day bar.
struct ResourceBooking {
    QString origin; ///< "meeting" for a meeting's room, else a booking
    qint64 startMin = 0;
    qint64 endMin = 0;
    QString from;
    QString to;
    QString title;
    QString userName;

    [[nodiscard]] bool meeting() const { return origin == u"meeting"; }
};

/// A free time of a resource's day. `create` holds what a picked slot hands back; it is read
/// only when the server sent a non-empty map there (`hasCreate`).
struct ResourceSlot {
    QString from;
    QString to;
    bool past = false;
    bool canCreate = false;
    bool hasCreate = false;
    QString createStart;
    QString createEnd;
    QString createRb;
};

/// One day of a resource in the period grid or the month card.
struct ResourceCell {
    QString date;
    QString state;
    QString win;
    qint64 count = 0;
};

/// One resource (room, vehicle, equipment) of the page.
struct ResourceRow {
    QString key;
    QString label;
    QString sub;
    QString kind;
    QString win; ///< the time window's verdict: "free", "busy", another word, or ""
    QList<ResourceBooking> items;
    bool freeAllDay = false;
    QStringList notes;
    QList<ResourceSlot> freeSlots;
    QList<ResourceCell> cells;
    qint64 freeDays = 0;
};

/// One day head of the period grid.
struct ResourceDay {
    bool today = false;
    bool holiday = false;
    qint64 dow = 0;
    qint64 day = 0;
    QString dowLabel;
};

/// A value with its label: a mode, a resource kind, a legend entry's state.
struct ResourceChoice {
    QString value;
    QString label;
};

/// A period shortcut ("this week", "next 14 days").
struct ResourceShortcut {
    QString key;
    QString label;
    QString start;
    QString end;
};

/// The answer of the resource booking screen (`calendar_resources_page.php`) for a day, a
/// period or a month. No answer fails the load: texts read as `kjson::str` does (a missing or
/// non-text member ""); the flags (`ready`, `review_fixture`, `range.clamped`, a day's `today`
/// and `is_holiday`, a row's `free_all_day`, a slot's `past` and `can_create`) are true only for
/// the JSON true; numbers read as `kjson::integer` does (0 for anything else). Lists (`rows`,
/// `modes`, `kinds`, `legend`, `shortcuts`, `days` and a row's `items`, `slots`, `cells`) keep
/// their map entries, and any other value reads as none; a row's `notes` keep every entry as text.
/// `labels` and its `win` map read whole as texts (a missing key reads ""); `range`, `span`, `prev`
/// and `next` that are no maps read as empty. `weekday_header` is there only when it is a list (its
/// entries as texts); `weeks` keeps the entries that are lists, their dates as texts. `prev` and
/// `next` are read both as a day's text and as a period's map; the screen takes the one of its
/// mode. Value type.
struct CalendarResourcesPage {
    QString title;
    QHash<QString, QString> labels;
    /// The verdicts' words (`labels.win`), by verdict.
    QHash<QString, QString> verdicts;
    QString notice;
    bool reviewFixture = false;
    bool ready = false;

    QString date;
    QString today;
    QString month;
    QString rangeStart;
    QString rangeEnd;
    bool rangeClamped = false;
    QString prevDay;
    QString nextDay;
    ResourceShortcut prevPeriod; ///< `prev` as a period (start, end)
    ResourceShortcut nextPeriod; ///< `next` as a period (start, end)
    QString monthPrev;
    QString monthNext;

    QList<ResourceChoice> modes;
    QList<ResourceChoice> kinds;
    QList<ResourceChoice> legend; ///< (state, label)
    QList<ResourceShortcut> shortcuts;
    QList<ResourceRow> rows;

    qint64 fromHour = 0;
    qint64 toHour = 0;
    qint64 nowMin = 0;
    QList<ResourceDay> days;
    std::optional<QStringList> weekdayHeader;
    QList<QStringList> weeks;

    /// The legend's label of a state (its first entry), or the state itself.
    [[nodiscard]] QString stateLabel(const QString &state) const;

    [[nodiscard]] static CalendarResourcesPage fromJson(const kjson::Object &answer);
};
