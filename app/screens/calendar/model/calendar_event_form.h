#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <utility>

/// A calendar the new event may go into: its id, name and CSS colour.
struct CalendarEventFormCalendar {
    QString id;
    QString name;
    QString color;
};

/// The new-event form the company calendar hands on (its page's `form`), read when the form
/// opens: the calendars, whether the type may be set, the choices (value and text) of event
/// types, audiences, reminder presets and reminder units, the form's words (`labels`) and the
/// defaults. Texts read as `str`, a missing word as ""; `can_set_type` only as the JSON true; a
/// list that is no list reads as empty (entries that are no maps skipped), a `labels` or
/// `defaults` that is no map as empty. Nothing fails the form. Value type.
struct CalendarEventForm {
    using Choices = QList<std::pair<QString, QString>>;

    QList<CalendarEventFormCalendar> calendars;
    bool canSetType = false;
    Choices eventTypes;
    Choices audiences;
    Choices reminders;
    Choices reminderUnits;
    QHash<QString, QString> labels;
    QString defaultStart;    ///< `defaults.start_at`
    QString defaultEnd;      ///< `defaults.end_at`
    QString defaultCalendar; ///< `defaults.calendar_id`

    /// The word `key` of `labels`; "" when it has none.
    [[nodiscard]] QString label(const QString &key) const { return labels.value(key); }

    [[nodiscard]] static CalendarEventForm fromJson(const kjson::Object &form);
};

/// The answer to a new event (or the body of its refusal): refused when `ok` is the JSON false;
/// the server's message and the field it names, as text.
struct CalendarEventAnswer {
    bool refused = false;
    QString message;
    QString field;

    [[nodiscard]] static CalendarEventAnswer fromJson(const kjson::Object &answer);
};
