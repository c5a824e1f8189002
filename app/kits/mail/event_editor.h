#pragma once

// The calendar's editor page: a new entry on a day, or an entry the user may change; personal,
// or on a shared agenda of the workspace when the service lets the user publish.

#include "core/json.h"
#include "kits/mail/calendar_page.h"
#include "ui/kit/date_picker.h"

#include <QDate>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

class KChipButton;

namespace velmail {

/// The editor page (`velmail::EventEditorPage`), pushed by the calendar with the entry (none for
/// a new one), the day a new entry starts on and the `audiences` object of the calendar's last
/// load. Its form starts from those once. "Save" trims the title (none: the red "enter a title"
/// and nothing sent), posts `calendar/events` (with `id` first when editing), says "Event saved
/// ✓" and pops with true; a failure says "Failed: " and the reason and keeps the form. "Delete"
/// asks, posts `calendar/events/delete` and pops with true; a failed one keeps the page. While
/// a save or a delete runs, save and delete are disabled. Owned by its navigator; UI thread;
/// an answer that comes after the page closed changes nothing.
class EventEditorPage final : public QWidget {
    Q_OBJECT
public:
    /// The bounds of the date pickers: five years either side of the date's year.
    static constexpr int kPickerYears = 5;

    EventEditorPage(std::optional<CalEntry> entry, QDate day, kjson::Object audiences,
                    QWidget *parent = nullptr);
    ~EventEditorPage() override;

    [[nodiscard]] const EventDraft &draft() const { return m_draft; }
    [[nodiscard]] bool busy() const { return m_busy; }
    /// Whether the visibility choice shows (the service lets the user publish and an agenda is
    /// writable).
    [[nodiscard]] bool offersAgendas() const;
    /// The options of the date and end-date pickers now.
    [[nodiscard]] KDatePickerOptions dateOptions() const;
    [[nodiscard]] KDatePickerOptions endDateOptions() const;

    /// What the pickers' choices do.
    void chooseDate(QDate day);
    void chooseEndDate(QDate day);
    void clearEndDate();
    void chooseStart(QTime time);
    void chooseEnd(QTime time);
    void setAllDay(bool on);
    void chooseColor(const QString &color);

    QCoro::Task<void> pickDate();
    QCoro::Task<void> pickEndDate();
    QCoro::Task<void> pickTime(bool start);
    QCoro::Task<void> save();
    QCoro::Task<void> remove();

Q_SIGNALS:
    /// A save or delete ended without closing the page (a failure, a refusal, no title).
    void actionEnded();

private:
    void buildForm(QVBoxLayout *column, QWidget *page);
    [[nodiscard]] QWidget *agendaBox(QWidget *parent);
    void refresh();
    void setBusy(bool busy);
    /// After a save or delete: closes the page with `done`, or shows the failure and stays.
    void endChange(const std::exception_ptr &failure, const QString &done);
    [[nodiscard]] QPushButton *tapField(const QString &iconName, const QString &key,
                                        QWidget *parent);

    std::optional<CalEntry> m_entry;
    CalAudiences m_audiences;
    EventDraft m_draft;
    bool m_busy = false;

    QPushButton *m_saveBar = nullptr;
    QPushButton *m_save = nullptr;
    QPushButton *m_delete = nullptr;
    QLineEdit *m_title = nullptr;
    QLineEdit *m_location = nullptr;
    QPlainTextEdit *m_notes = nullptr;
    QComboBox *m_visibility = nullptr;
    QWidget *m_agendaBox = nullptr;
    QComboBox *m_agenda = nullptr;
    QComboBox *m_audience = nullptr;
    QWidget *m_peopleBox = nullptr;
    QList<KChipButton *> m_chips;
    QComboBox *m_department = nullptr;
    QPushButton *m_date = nullptr;
    QPushButton *m_endDate = nullptr;
    QToolButton *m_endClear = nullptr;
    QCheckBox *m_allDay = nullptr;
    QWidget *m_times = nullptr;
    QPushButton *m_start = nullptr;
    QPushButton *m_end = nullptr;
    QList<QWidget *> m_swatches;
};

} // namespace velmail
