#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// One week of my month: its name and the minutes worked.
struct SummaryWeek {
    QString week;
    qint64 workedMinutes = 0;

    /// The minutes clamped to the int range, as the week's time shows them.
    [[nodiscard]] int shownMinutes() const;
};

/// My month: time worked, days, overtime and lateness (minutes clamped to the int range), the
/// paid leave when the answer has it (`remaining_days` by the JSON-number rule, else 0) and the
/// weeks.
struct SummaryMyMonth {
    int workedMinutes = 0;
    qint64 days = 0;
    int overtimeMinutes = 0;
    int lateMinutes = 0;
    struct PaidLeave {
        double remainingDays = 0;
        QString nextGrantDate;
    };
    std::optional<PaidLeave> paidLeave;
    QList<SummaryWeek> weeks;
};

/// One person of the team today: the state ("leave", "out", anything else in), punches, name.
struct SummaryPerson {
    QString name;
    QString state;
    QString inTime;
    QString outTime;
};

/// Who of the team is in today; the counts are texts ("0" when missing or null).
struct SummaryTeam {
    QString present;
    QString onLeave;
    QList<SummaryPerson> people;
};

/// One production ticket; `id` 0 when it is no JSON number (such a card does not open).
struct SummaryTicket {
    qint64 id = 0;
    QString code;
    QString title;
    QString steps;
};

/// What production did; the counts are texts ("0" when missing or null).
struct SummaryProduction {
    QString stepsStarted;
    QString stepsCompleted;
    QString ordersInProduction;
    QList<SummaryTicket> tickets;
};

/// The answer of the personal summary (`summary.php`). No answer fails the load. Each block
/// (`my_month`, `team_today`, `production`) is there when it is a map (an empty one too) and
/// none otherwise. Texts read as `kjson::str` does; minutes, days and ids as JSON numbers cut to
/// whole numbers (else 0; a number beyond 64 bits is 0). Lists of another kind read as empty and
/// their entries that are not maps are skipped. Value type.
struct SummaryPage {
    std::optional<SummaryMyMonth> myMonth;
    std::optional<SummaryTeam> teamToday;
    std::optional<SummaryProduction> production;

    [[nodiscard]] static SummaryPage fromJson(const kjson::Object &answer);
};
