#pragma once

// The sample company in one place: its clock (Japan time), its people with one role and
// department each, the demo user's working day made from that clock, and the figures more
// than one page shows (a month's sales, what is overdue). Handlers read these instead of
// writing their own, so that every screen of `make run` tells one story; a handler keeps only
// what its page adds.

#include "sample_lang.h"

#include <QDate>
#include <QDateTime>
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <QTime>

class KSampleServer;

/// The company's time: the server's clock in Japan time (UTC+9, no daylight saving).
[[nodiscard]] QDateTime kSampleCompanyNow(const KSampleServer &server);
/// The company's date (Japan).
[[nodiscard]] QDate kSampleCompanyToday(const KSampleServer &server);

/// A person of the company: one role and one department, each in the three languages.
struct KSamplePerson {
    int id;
    const char *name;
    const char *initials;
    KSamplePhrase role;
    KSamplePhrase department;
};

/// The demo user (the account every sign-in answers with).
[[nodiscard]] const KSamplePerson &kSampleDemoPerson();
[[nodiscard]] QString kSampleRoleOf(const KSamplePerson &person, KSampleLang lang);
[[nodiscard]] QString kSampleDepartmentOf(const KSamplePerson &person, KSampleLang lang);

/// Where the demo user's day stands.
enum class KSampleClockState { Before, Working, OnBreak, Done };

/// The demo user's day today: the company's planned punches up to the company's time, or the
/// punches the user made on the time clock in this run. Times are Japan times; a punch not
/// reached yet is a null time.
struct KSampleWorkDay {
    QDate date;
    QTime now;
    QTime in;
    QTime breakStart;
    QTime breakEnd;
    QTime out;
    KSampleClockState state = KSampleClockState::Before;
    int workedMinutes = 0; ///< worked up to now (or to the clock-out), without the break
    /// The state as the pages name it: "before", "working", "break", "done".
    [[nodiscard]] QString stateKey() const;
};

[[nodiscard]] KSampleWorkDay kSampleDemoDay(const KSampleServer &server);

/// The time clock's punches ("in", "interval_out", "interval_return", "out") at the company's
/// time; false when the day does not allow it now (the punches' order).
bool kSampleDemoPunch(KSampleServer &server, const QString &action);

/// "Working since 07:58", "On break since 12:00", "Clocked out at 17:04", "Not clocked in yet".
[[nodiscard]] QString kSampleClockLabel(const KSampleWorkDay &day, KSampleLang lang);
/// "Working", "On break", "Day ended", "Off duty".
[[nodiscard]] QString kSampleClockStatus(const KSampleWorkDay &day, KSampleLang lang);
/// "8h06" worked, in the language's form.
[[nodiscard]] QString kSampleHoursText(int minutes, KSampleLang lang);
/// "Good morning" / "Good afternoon" / "Good evening" for the company's hour.
[[nodiscard]] QString kSampleGreeting(QTime at, KSampleLang lang);
/// "Friday, January 1", "1月1日(金)", "sexta-feira, 1 de janeiro".
[[nodiscard]] QString kSampleLongDate(QDate day, KSampleLang lang);

/// `value` with every record of the demo user (an object whose "name" or "title" is hers) on
/// the company's day: her clock-in and clock-out times ("in", "in_time", "entry", "since_hm",
/// "first_in"; "out", "out_time", "exit", "last_out") where the record writes a time of day,
/// and a presence "status" of "active", "departed" or "pending". A stored board keeps its
/// other people as written.
[[nodiscard]] QJsonValue kSampleDemoDayIn(const QJsonValue &value, const KSampleWorkDay &day);

/// The company's sales booked in a month: yen and orders.
struct KSampleSales {
    qint64 yen = 0;
    int orders = 0;
};

/// The sales of the company's current month up to and with today (weekdays only, each day
/// its own few orders), the figure every page gives for "this month's sales" so far.
[[nodiscard]] KSampleSales kSampleMonthSalesSoFar(const KSampleServer &server);

/// The program's version the company has released: the one being built ("1.0.0"), the latest
/// every page offers (the about page's check, the downloads).
[[nodiscard]] QString kSampleReleasedVersion();
/// The `count` releases before it, newest first ("0.9.9", "0.9.8").
[[nodiscard]] QStringList kSampleEarlierVersions(int count);
