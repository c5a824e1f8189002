#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QMetaType>
#include <QString>
#include <QTime>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <optional>

class QCalendarWidget;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;
class QTimeEdit;

/// What a KDatePicker asks for. The defaults give a plain day picker over 1900–2200.
struct KDatePickerOptions {
    enum class Mode {
        Day,   ///< one day (with `withTime`, a day and a time)
        Range, ///< a first and a last day
        Month, ///< a month of a year
    };
    Mode mode = Mode::Day;
    /// The day chosen at the start (Range: the first day); invalid means today. A date outside
    /// [minimum, maximum] opens on the nearest allowed one.
    QDate initial;
    /// Range: the last day chosen at the start (invalid: only the first day is chosen).
    QDate initialEnd;
    QDate minimum{1900, 1, 1};
    QDate maximum{2200, 12, 31};
    /// Opens on the list of years; choosing one goes on to its months (Month) or days.
    bool yearFirst = false;
    /// Day: also a 24-hour time ("HH:mm").
    bool withTime = false;
    /// The time chosen at the start (invalid: now, to the minute).
    QTime initialTime;
    /// A heading above the picker (plain text; none when empty).
    QString title;
    /// Names of months and days, first day of the week. Default: the session language's.
    std::optional<QLocale> locale;
    /// View key of the picker; its parts get this key plus "-calendar", "-months", "-years",
    /// "-time", "-value", "-ok", "-cancel".
    QString objectName = QStringLiteral("date-picker");
};

/// What was picked.
struct KDatePick {
    QDate date; ///< the day; Range: the first day; Month: the 1st of the month
    QDate end;  ///< Range: the last day (never before `date`); else invalid
    QTime time; ///< with `withTime`: the time; else invalid
    /// `date` at `time` (midnight without a time), local time.
    [[nodiscard]] QDateTime dateTime() const
    {
        return QDateTime(date, time.isValid() ? time : QTime(0, 0));
    }
    bool operator==(const KDatePick &) const = default;
};
Q_DECLARE_METATYPE(KDatePick)

/// The one date picker of every form: a day, a range of days, a month, optionally starting
/// from the year, optionally with a time; bounded by a first and a last allowed day. It lives
/// inside the window (an in-window dialog through `KOverlayHost`, so it shows in grabs and QA
/// pictures) and is driven by the keyboard as well as the pointer:
///   - calendar: arrows move the day, Page Up/Down the month, Enter chooses (Day: and accepts;
///     Range: the first Enter marks the first day, the second the last day and accepts);
///   - months: arrows move the month (Up/Down by three), Page Up/Down the year, Enter accepts;
///   - years: arrows move, Enter goes on to months or days;
///   - Esc cancels; Ctrl+Enter accepts from anywhere (also the time field).
///
///     const std::optional<KDatePick> due = co_await KDatePicker::pick(this, options);
///     if (!guard || !due) co_return;
///
/// Owned by the overlay that shows it (or its parent when embedded); UI thread.
class KDatePicker final : public QWidget {
    Q_OBJECT
public:
    explicit KDatePicker(KDatePickerOptions options, QWidget *parent = nullptr);

    /// Shows a picker as an in-window dialog in `anyInWindow`'s window and completes with the
    /// pick, or nullopt when it was cancelled, dismissed or its window went away.
    static QCoro::Task<std::optional<KDatePick>> pick(QWidget *anyInWindow,
                                                      KDatePickerOptions options);

    /// What the picker holds now (what OK would give).
    [[nodiscard]] KDatePick current() const;
    /// True while OK is possible (Range: a first day is chosen).
    [[nodiscard]] bool canAccept() const;
    [[nodiscard]] const KDatePickerOptions &options() const { return m_options; }
    /// The month shown in the month list (Month mode) as its 1st day.
    [[nodiscard]] QDate shownMonth() const { return m_month; }

    /// Ends with the current pick (closes the overlay holding the picker, if any).
    void accept();
    /// Ends without a pick.
    void cancel();

Q_SIGNALS:
    void picked(const KDatePick &pick);
    void cancelled();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseDay(QDate day, bool fromEnter);
    void chooseYear(int year);
    void moveMonth(int months);
    void showRange();
    void refresh();
    [[nodiscard]] QDate clamp(QDate date) const;
    [[nodiscard]] QString valueText() const;

    KDatePickerOptions m_options;
    QLocale m_locale;
    QStackedWidget *m_pages = nullptr;
    QCalendarWidget *m_calendar = nullptr;
    QWidget *m_months = nullptr;
    QLabel *m_monthsYear = nullptr;
    QListWidget *m_years = nullptr;
    QTimeEdit *m_time = nullptr;
    QLabel *m_value = nullptr;
    QPushButton *m_ok = nullptr;
    QDate m_day;                 ///< Day: the day; Range: the first day
    QDate m_end;                 ///< Range: the last day (invalid while only the first is chosen)
    QDate m_month;               ///< Month: the 1st of the chosen month
    bool m_rangeStarted = false; ///< Range: a first day was chosen, the last is awaited
    bool m_done = false;
};

/// A 24-hour clock time ("HH:mm" in a `QTimeEdit`) asked in an in-window dialog in
/// `anyInWindow`'s window, opening at `initial` (invalid: now, to the minute). Completes with
/// the time, or nullopt when it was cancelled, dismissed or its window went away. View keys:
/// "time-picker-dialog", "time-picker", "time-picker-edit", "time-picker-ok",
/// "time-picker-cancel". UI thread.
QCoro::Task<std::optional<QTime>> kPickTime(QWidget *anyInWindow, QTime initial);

/// A day and then a time of day, asked one after the other in `anyInWindow`'s window: the
/// day picker with `options`, then `kPickTime` opening at `initialTime` to the minute.
/// Completes with the day at that time (seconds zero), or nullopt when either was cancelled,
/// gave an invalid value, or `anyInWindow` went away meanwhile. UI thread.
QCoro::Task<std::optional<QDateTime>> kPickMoment(QWidget *anyInWindow, KDatePickerOptions options,
                                                  QTime initialTime);
