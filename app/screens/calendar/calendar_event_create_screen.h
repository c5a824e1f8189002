#pragma once

#include "core/json.h"
#include "screens/calendar/model/calendar_event_form.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QTime>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>
#include <utility>

class KLoading;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QVBoxLayout;

/// What the posted body of a new calendar event is made of.
struct KCalEventBodyInputs {
    QString audience;
    QString calendarId;
    QString description;
    QString end;
    QString location;
    /// The resource to book: its kind, ":" and its id ("room:12"); "" when none.
    QString rb;
    QString reminderUnit;
    QString customReminder;
    /// The chosen preset ("" while none was chosen); nothing when the form offers no reminders.
    std::optional<QString> reminderPreset;
    QString start;
    QString title;
    QString eventType;
    /// The visitor count to send; "" sends none.
    QString visitorCount;
};

/// The body of `calendar_page.php` that creates an event: every value a text, keys in the order
/// the server reads them (title, location, description, start_at, end_at, calendar_id,
/// event_type, audience, [visitor_count], [reminder_preset, [reminder_custom_value,
/// reminder_custom_unit]], [rb_present, rb_room | rb_vehicle | rb_equipment]).
[[nodiscard]] kjson::Object calendarEventBody(const KCalEventBodyInputs &in);

/// A custom reminder in minutes: the amount (a decimal integer) times the unit ("minutes" 1,
/// "hours" 60, "days" 1440), when that lies from 1 minute to 30 days; else nothing.
[[nodiscard]] std::optional<int> calendarReminderCustomMinutes(const QString &amount,
                                                               const QString &unit);

/// A date-time text as the form shows it: "T" as a blank and "-" as "/".
[[nodiscard]] QString calendarShownMoment(const QString &text);
/// A picked day and time as "YYYY-MM-DDTHH:MM" (the year unpadded).
[[nodiscard]] QString calendarPickedMoment(QDate day, QTime time);

/// The form that adds an event to the company calendar. The calendar hands it its page's
/// `form` (calendars, event types, audiences, reminder presets and units, labels, defaults)
/// and, from a picked free time, the start, end and resource to book. Saving checks the
/// entries, posts them to `calendar_page.php` and closes the page with true; a refusal (a 422,
/// or an answer whose `ok` is false) shows its message in a red snack bar and under the field
/// it names, and the form keeps what was typed.
///
/// Date and time pickers are in-window dialogs awaited in turn; a value picked after the form
/// closed is dropped. Owned by its navigator page; UI thread.
class CalendarEventCreateScreen final : public QWidget {
    Q_OBJECT
public:
    CalendarEventCreateScreen(kjson::Object form, QString start, QString end, QString rb,
                              QString rbLabel, QWidget *parent = nullptr);
    ~CalendarEventCreateScreen() override;

    [[nodiscard]] QString startText() const { return m_start; }
    [[nodiscard]] QString endText() const { return m_end; }
    [[nodiscard]] QString calendarId() const { return m_calendar; }
    [[nodiscard]] QString audience() const { return m_audience; }
    [[nodiscard]] QString eventType() const { return m_type; }
    [[nodiscard]] QString reminderPreset() const { return m_reminderPreset; }
    [[nodiscard]] QString reminderUnit() const { return m_reminderUnit; }
    [[nodiscard]] bool saving() const { return m_saving; }
    /// The audience choices: the form's `audiences`, else internal, external and visitor.
    [[nodiscard]] QList<std::pair<QString, QString>> audiences() const;
    /// The body a save would post now.
    [[nodiscard]] kjson::Object body() const;

    /// Checks the entries and posts them (the save button runs it).
    QCoro::Task<void> save();
    /// Asks for a date, then a time, for the start (true) or the end.
    QCoro::Task<void> pick(bool startField);

private:
    [[nodiscard]] QString label(const char *key) const;
    [[nodiscard]] QString text(const char *labelKey, const char *fallbackKey) const;
    [[nodiscard]] QString calendarText(const QString &key) const;
    [[nodiscard]] bool offersReminders() const;

    void build();
    QWidget *momentField(const QString &labelText, bool startField);
    QLabel *errorLabel(const QString &key);
    void chooseAudience(const QString &value);
    void chooseReminder(const QString &value);
    void showError(QLabel *slot, const QString &error);
    void refuse(const QString &message, const QString &field);
    void setSaving(bool saving);
    void refreshMoments();

    CalendarEventForm m_form;
    QString m_rb;
    QString m_rbLabel;
    QString m_start;
    QString m_end;
    QString m_calendar;
    QString m_audience;
    QString m_type = QStringLiteral("event");
    QString m_reminderPreset;
    QString m_reminderUnit = QStringLiteral("minutes");
    bool m_saving = false;

    QLineEdit *m_title = nullptr;
    QLineEdit *m_location = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_visitorCount = nullptr;
    QLineEdit *m_customReminder = nullptr;
    QComboBox *m_audienceBox = nullptr;
    QComboBox *m_reminderBox = nullptr;
    QWidget *m_visitorRow = nullptr;
    QWidget *m_customRow = nullptr;
    QLabel *m_audienceError = nullptr;
    QLabel *m_visitorError = nullptr;
    QLabel *m_reminderError = nullptr;
    QLabel *m_customError = nullptr;
    QLabel *m_startShown = nullptr;
    QLabel *m_endShown = nullptr;
    QPushButton *m_save = nullptr;
    QLabel *m_saveIcon = nullptr;
    KLoading *m_saveRing = nullptr;
};
