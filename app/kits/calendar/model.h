#pragma once

#include "ui/theme/roles.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QString>

#include <boost/json/object.hpp>

#include <optional>

/// The calendar kit's five views, in the order of its view switch.
enum class KCalView { Day, Week, Month, List, Year };

/// One calendar entry as the kit draws it. The host builds it from its page model; the kit only
/// reads it. Times are local wall-clock times: every day decision compares calendar dates and
/// times of day, never durations, so a daylight-saving change moves nothing to another day.
/// Value type, any thread.
struct KCalItem {
    QString id;
    QString title;
    QDateTime start;
    std::optional<QDateTime> end;
    bool allDay = false;
    bool timed = false; ///< the item has an explicit time of day
    bool task = false;  ///< a task, demand or ticket: listed with the day, after the others
    QColor accent = KTone::kChosen;
    QString icon; ///< Font Awesome class list of the item's kind
    bool closed = false;
    QString subtitle;
    QString scope; ///< "internal", "external", "visitor" or anything else (no badge)
    int visitorCount = 0;
    boost::json::object raw; ///< the item's own JSON, for the host's handlers

    /// The calendar date of the start.
    [[nodiscard]] QDate startDay() const;
    /// The calendar date of the end (an end at exactly midnight belongs to the day before);
    /// `startDay()` when there is no end after the start or it would fall before it.
    [[nodiscard]] QDate endDay() const;
    /// True when the item covers more than its start day.
    [[nodiscard]] bool spansDays() const { return endDay() > startDay(); }
    /// True when the item is shown in the all-day row of the day and week views rather than as
    /// a block in the hour grid: all-day, a task, without a time of day, or over several days.
    [[nodiscard]] bool isBanner() const { return allDay || task || !timed || spansDays(); }
    /// The copy shown as an all-day line: all-day and timed set, the task flag cleared.
    [[nodiscard]] KCalItem asAllDay() const;
};

/// A mark on one day: a public holiday (with its name and colour) or a company working day on a
/// day that would be off. Value type.
struct KCalDayMark {
    QString name;
    bool holiday = false;
    QColor color = KRole::kDanger;
};

/// Order of items within a day: all-day first, then the other items, then tasks; within a rank
/// by start, then by title in plain code-unit order (capitals before small letters). Negative,
/// zero or positive, as a comparison.
[[nodiscard]] int kcalCompare(const KCalItem &a, const KCalItem &b);

/// The day key of the kit's maps: "YYYY-MM-DD", the year padded to four digits.
[[nodiscard]] QString kcalYmd(QDate day);
[[nodiscard]] inline QString kcalYmd(const QDateTime &moment)
{
    return kcalYmd(moment.date());
}

/// A local date and time as milliseconds on one continuous wall-clock scale (days times 24 h
/// plus the time of day), for comparing and subtracting wall-clock times without time-zone
/// conversions.
[[nodiscard]] qint64 kcalWallMs(const QDateTime &moment);
