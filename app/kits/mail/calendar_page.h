#pragma once

// The mail calendar's records: one entry with the fields the calendar reads beside
// `CalEvent`, the events answer, the shared agendas a user may publish to, and the editor's
// form with the body it posts. Widget-free values; UI thread where they read the kit's texts.

#include "core/json.h"
#include "kits/mail/model.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace velmail {

class L;

/// One calendar entry: the `CalEvent` and the object it was read from (both fixed). The object
/// is shared, so the views copy entries cheaply; `lastDay` is `last()` read once.
struct CalEntry {
    CalEvent event;
    std::shared_ptr<const kjson::Object> raw;
    QString lastDay;

    [[nodiscard]] static CalEntry fromJson(const kjson::Object &json);

    /// The object it was read from; {} for an entry not read from one.
    [[nodiscard]] const kjson::Object &object() const;

    /// A shared agenda's entry of the workspace (`source` "brisel").
    [[nodiscard]] bool isBrisel() const { return event.source == u"brisel"; }
    /// The raw `endDate` text, "" when absent.
    [[nodiscard]] QString endDate() const;
    /// `endDate` when it sorts after `date`, else `date`.
    [[nodiscard]] const QString &last() const { return lastDay; }
    [[nodiscard]] bool multi() const { return lastDay != event.date; }
    /// -1 for an all-day entry or one without a start; else the start in minutes.
    [[nodiscard]] int startMin() const;
    /// Not all-day, with a start time.
    [[nodiscard]] bool timed() const { return !event.allDay && !event.start.isEmpty(); }
    [[nodiscard]] bool readonly() const;
    /// The agenda's id; 0 when absent or not a number.
    [[nodiscard]] qint64 calendarId() const;
    [[nodiscard]] QString calendarName() const;
    [[nodiscard]] QString calendarOwner() const;
    [[nodiscard]] QString url() const;
    /// "everyone" when absent.
    [[nodiscard]] QString audience() const;
    /// The `userIds` list read as integers, those above 0 only.
    [[nodiscard]] QList<qint64> userIds() const;
};

/// The answer of GET `calendar/events`. Reading rules: `events` absent is an empty list, a
/// list keeps its objects only, any other value throws `BadRecord` (a failed load);
/// `audiences` is kept when it is an object, else {}.
struct CalendarPage {
    QList<CalEntry> events;
    kjson::Object audiences;
    bool fromCache = false;

    [[nodiscard]] static CalendarPage fromJson(const kjson::Object &json, bool fromCache = false);
};

/// One of the lists of the audiences object: an id and a name.
struct CalChoice {
    qint64 id = 0;
    QString name;
    bool canContribute = false;
};

/// What the editor offers besides the personal calendar. Ids read as integers from their text
/// form (0 when not a number); only objects of the lists count.
struct CalAudiences {
    QList<CalChoice> calendars;
    QList<CalChoice> people;
    QList<CalChoice> departments;
    bool canPublish = false;
    QString manageUrl;

    [[nodiscard]] static CalAudiences fromJson(const kjson::Object &json);
    /// The agendas one may write to, and the one the entry is on (`calendarId`), in order.
    [[nodiscard]] QList<CalChoice> writable(qint64 calendarId) const;
};

/// The eight colours an entry may have, as "#rrggbb".
[[nodiscard]] const QList<QString> &calSwatches();

/// Entries of one day (`key` "YYYY-MM-DD"): the entries that span it, in loaded order, then
/// the one-day entries of that day by start (untimed first).
[[nodiscard]] QList<CalEntry> calForDay(const QList<CalEntry> &entries, const QString &key);
/// Where the now line goes in a day's rows: the index of the first timed entry starting after
/// `nowMinute`, or the number of rows.
[[nodiscard]] int calNowIndex(const QList<CalEntry> &rows, int nowMinute);
/// The read-only sheet's time text: " · date – last" for several days, " · start–end" when
/// timed.
[[nodiscard]] QString calTimeLabel(const CalEntry &entry);
/// The body that duplicates an entry (no `id`: the service makes a new one).
[[nodiscard]] kjson::Object calDuplicateBody(const CalEntry &entry, const L &l);
/// The invitation mail of an entry: subject and HTML body.
[[nodiscard]] QString calInviteSubject(const CalEntry &entry, const L &l);
[[nodiscard]] QString calInviteHtml(const CalEntry &entry, const L &l);

/// The editor's form: every value the user can change, taken once from the entry (or the day
/// of a new entry) and the audiences, and the body `save` posts.
struct EventDraft {
    std::optional<QString> id;
    QString title;
    QString location;
    QString notes;
    QDate date;
    std::optional<QDate> endDate;
    bool allDay = true;
    QString start;
    QString end;
    QString color;
    QString scope = QStringLiteral("personal");
    QString audience = QStringLiteral("everyone");
    qint64 calendarId = 0;
    qint64 departmentId = 0;
    QList<qint64> people;

    [[nodiscard]] static EventDraft of(const std::optional<CalEntry> &entry, QDate day,
                                       const CalAudiences &audiences);
    /// Turns all day on or off; off with no start gives 09:00–10:00.
    void setAllDay(bool on);
    /// A new start; an end that is empty or not after it becomes an hour later.
    void setStart(const QString &time);
    /// Adds a person, or removes one already chosen.
    void togglePerson(qint64 id);
    /// The end date when it is after the date.
    [[nodiscard]] std::optional<QDate> shownEnd() const;
    /// The body of `calendar/events` (the title trimmed; `id` first when editing).
    [[nodiscard]] kjson::Object body() const;
};

} // namespace velmail
