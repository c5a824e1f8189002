/*
 * Converts between day or time text and Qt values, and lets the user choose a new value in a
 * dialog. Both pickers parse the current text to decide where to open, suspend until the dialog
 * closes, then turn the choice back into text. A cancelled or invalid choice returns nothing.
 */
#include "screens/requests/requests.h"

#include "ui/kit/date_picker.h"

namespace KRequestPickers {

QString dayText(QDate day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

QDate dayOf(const QString &text)
{
    return QDate::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd"));
}

QString shownDay(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("—");
    QString shown = text;
    // Swaps characters without parsing, so text that is not a day is shown too; 2024-05-01 becomes
    // 2024/05/01.
    return shown.replace(u'-', u'/');
}

QCoro::Task<std::optional<QString>> pickDay(QWidget *anyInWindow, QString current, int daysBack,
                                            int daysAhead, QDate fallback)
{
    const QDate today = QDate::currentDate();
    KDatePickerOptions options;
    const QDate parsed = dayOf(current);
    options.initial = parsed.isValid() ? parsed : fallback;
    options.minimum = today.addDays(-daysBack);
    options.maximum = today.addDays(daysAhead);
    const std::optional<KDatePick> pick = co_await KDatePicker::pick(anyInWindow, options);
    if (!pick || !pick->date.isValid())
        co_return std::nullopt;
    co_return dayText(pick->date);
}

// Each part is judged alone: with fallback 9, "x:45" opens at 09:45 and "8:75" at 08:00. A third
// part, such as seconds, is ignored.
QTime timeStart(const QString &text, int fallbackHour)
{
    const QStringList parts = text.split(u':');
    if (parts.size() < 2)
        return QTime(qBound(0, fallbackHour, 23), 0);
    bool hourOk = false;
    bool minuteOk = false;
    int hour = parts.at(0).trimmed().toInt(&hourOk);
    int minute = parts.at(1).trimmed().toInt(&minuteOk);
    if (!hourOk || hour < 0 || hour > 23)
        hour = fallbackHour;
    if (!minuteOk || minute < 0 || minute > 59)
        minute = 0;
    // The hour may now be the caller's fallback, which is not range-checked above; an hour of 24
    // would make the QTime invalid.
    return QTime(qBound(0, hour, 23), minute);
}

QCoro::Task<std::optional<QString>> pickTime(QWidget *anyInWindow, QString current,
                                             int fallbackHour)
{
    QCoro::Task<std::optional<QTime>> asked =
        kPickTime(anyInWindow, timeStart(current, fallbackHour));
    const std::optional<QTime> picked = co_await std::move(asked);
    if (!picked || !picked->isValid())
        co_return std::nullopt;
    co_return picked->toString(QStringLiteral("HH:mm"));
}

} // namespace KRequestPickers
