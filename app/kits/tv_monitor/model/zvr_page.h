#pragma once

#include "core/json.h"

#include <QList>
#include <QString>
#include <QStringList>

/// The production board's page (the "zvr" board of zvr_fenlo_page.php), read once when the
/// page arrives and drawn by `ZvrFenloView::zvrBoard` and its details. Nothing in the payload
/// fails the load: a list that is no list reads as empty, a record that is no map is left out,
/// a map that is no map reads as an empty one; texts are read as written (numbers as their
/// digits, a list or map as its JSON text, "" for none or null); counts and ids are whole
/// numbers (a number in a text reads as the number, anything else 0). Value types; any thread.
namespace zvr_fenlo {

/// One shift of a listed day (`days[].rows`).
struct ZvrShift {
    /// The shift's id; below 1 for none (such a row matches no other).
    qint64 id = 0;
    QString start;
    QString end;
    QString name;
    QString initial;
    QString code;
    QString site;
    QString service;
    /// "canceled" for a cancelled shift.
    QString status;
    /// "sent" or "declined" for an invitation.
    QString invite;
    QString contract;
    /// Confirmed one and two days ahead.
    bool conf1 = false;
    bool conf2 = false;

    [[nodiscard]] static ZvrShift fromJson(const kjson::Object &row);
};

/// One listed day (`days`), today first.
struct ZvrDay {
    QString label;
    QString note;
    bool isToday = false;
    bool isTomorrow = false;
    /// 0 for Sunday to 6 for Saturday.
    qint64 dow = 0;
    qint64 count = 0;
    QList<ZvrShift> rows;
};

/// Today's live attendance of a shift (`shifts`), by the shift's id.
struct ZvrLive {
    qint64 id = 0;
    QString state;
    /// `flags` as texts ("late_in", "no_checkout", …); a value that is no list reads as none.
    QStringList flags;
    qint64 lateMin = 0;
    /// The times of the day (`times`).
    QString departed;
    QString in;
    QString inCounted;
    QString lunchStart;
    QString lunchEnd;
    QString out;
    qint64 approach = 0;
    qint64 conversation = 0;
    qint64 applications = 0;
    qint64 hourly = 0;
    qint64 hourlyExpected = 0;
    QString hourlyLast;
};

/// An open alert of the to-do list (`todo`).
struct ZvrTodo {
    /// The shift it belongs to; below 1 for none.
    qint64 scheduleId = 0;
    QString severity;
    QString type;
    QString name;
    QString site;
    QString message;
    /// A computed alert (`calc`) shows its `date` and `time`, another its `at` text.
    bool calc = false;
    QString at;
    QString date;
    QString time;

    [[nodiscard]] static ZvrTodo fromJson(const kjson::Object &item);
};

/// Today's figures (`zvr`).
struct ZvrFigures {
    qint64 shifts = 0;
    qint64 sites = 0;
    qint64 canceled = 0;
    qint64 working = 0;
    qint64 enRoute = 0;
    qint64 onBreak = 0;
    qint64 lateAny = 0;
    qint64 finished = 0;
    qint64 dailyDone = 0;
    qint64 dailyMissing = 0;
    qint64 applications = 0;
    qint64 approach = 0;
    qint64 conversation = 0;
    qint64 alerts = 0;
};

struct ZvrPage {
    ZvrFigures figures;
    /// The month's applications, conversion (a text, "" for none) and label (`month`).
    qint64 monthApplications = 0;
    QString monthConversion;
    QString monthLabel;
    QList<ZvrDay> days;
    QList<ZvrLive> shifts;
    QList<ZvrTodo> todo;
    /// Today's date, "YYYY-MM-DD" (`date`).
    QString date;

    [[nodiscard]] static ZvrPage fromJson(const kjson::Object &payload);
};

} // namespace zvr_fenlo
