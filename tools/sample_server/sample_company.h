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

#include <optional>

class KSampleServer;

/// The company's time: the server's clock in Japan time (UTC+9, no daylight saving).
[[nodiscard]] QDateTime kSampleCompanyNow(const KSampleServer &server);
/// The company's date (Japan).
[[nodiscard]] QDate kSampleCompanyToday(const KSampleServer &server);
/// The company's date where no server is at hand: the same one clock (`kSampleNowMs`).
[[nodiscard]] QDate kSampleCompanyToday();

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
/// The person of the company with that name (the demo user among them); null for a name the
/// company does not know.
[[nodiscard]] const KSamplePerson *kSamplePersonNamed(const QString &name);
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

/// The orders the company books on `day` (weekdays only: two to four orders of ¥120,000 to
/// ¥360,000 each, the same every time the day is asked), whether or not the day is past.
[[nodiscard]] KSampleSales kSampleDaySales(QDate day);
/// The order `index` (from 0) of `day`'s orders, in yen; 0 past the day's last order.
[[nodiscard]] qint64 kSampleOrderYen(QDate day, int index);

/// The sales booked in the month of `month` (any day of it): the whole month once it is past,
/// up to and with the company's today in the current month, nothing for a month to come. Every
/// page that shows a month's sales (the sales dashboard, the monthly finance, the reports
/// panel, the sales revenue) gives this figure.
[[nodiscard]] KSampleSales kSampleMonthSales(const KSampleServer &server, QDate month);
/// The sales of the company's current month up to and with today: `kSampleMonthSales` of today.
[[nodiscard]] KSampleSales kSampleMonthSalesSoFar(const KSampleServer &server);

/// What the company's ledger (receivables and payables, handlers/receivables.cpp) holds open
/// of one kind on the company's date. The ledger page's key figures and the finance overview
/// read it, so an overdue or due-soon figure of one kind is one figure on every page.
struct KSampleLedgerTotals {
    double overdue = 0; ///< open balance past its due date
    int overdueCount = 0;
    double within7 = 0; ///< open balance due today or in the next 7 days
    int within7Count = 0;
    double within30 = 0; ///< open balance due today or in the next 30 days (the 7 days too)
    int within30Count = 0;
    double open = 0;     ///< every open balance
    double received = 0; ///< what was paid of the entries' totals
};
enum class KSampleLedgerKind { Receivable, Payable };
[[nodiscard]] KSampleLedgerTotals kSampleLedgerTotals(KSampleServer &server,
                                                      KSampleLedgerKind kind);

/// The company's use of AI (the AI gateway's log) over a span: calls, tokens and their cost in
/// yen.
struct KSampleAiUse {
    qint64 calls = 0;
    qint64 tokens = 0;
    qint64 costYen = 0;
};
/// The yen to the US dollar the gateway's costs are converted at.
inline constexpr double kSampleAiFxRate = 150;
/// The AI use of `day` as far as the company's clock has come: a whole past day, today's use
/// up to now (it runs from 08:00 to 18:00), none for a day to come. The automation board's
/// "today" and the AI usage's days are this.
[[nodiscard]] KSampleAiUse kSampleAiUseOn(const KSampleServer &server, QDate day);
/// The AI use of the month of `month` up to now: the sum of its days.
[[nodiscard]] KSampleAiUse kSampleAiMonthUse(const KSampleServer &server, QDate month);

/// The program's version the company has released: the one being built ("1.0.0"), the latest
/// every page offers (the about page's check, the downloads).
[[nodiscard]] QString kSampleReleasedVersion();
/// The `count` releases before it, newest first ("0.9.9", "0.9.8").
[[nodiscard]] QStringList kSampleEarlierVersions(int count);

/// Where a work order stands on its way from the order to the delivery.
enum class KSampleOrderStep { Received, Design, Production, Shipping, Delivered };

/// A work order of the company. The work orders list, the factory list and the work order's
/// own page read these, so that a row says what the page it opens says.
struct KSampleWorkOrder {
    qint64 id = 0;
    QString number; ///< "C-2026-042": the one code every page shows
    QString title;
    QString client; ///< "—" for none
    QString clientNo;
    QString endUser;
    QString productNo;
    int quantity = 1;
    KSampleOrderStep step = KSampleOrderStep::Received;
    int priority = 1;      ///< 0 low, 1 normal, 2 high, 3 urgent
    int responsibleId = 0; ///< 0 for nobody
    QString responsible;   ///< "" for nobody
    int photo = 0;         ///< the person's photo under /media/uploads/people/, 0 for none
    bool service = false;
    bool internal = false;
    int materials = 0; ///< pieces on its parts list
    int files = 0;     ///< files among its case files
    QDate due;
    QDateTime updated; ///< company time
    /// Delivered: the factory list's "closed".
    [[nodiscard]] bool closed() const { return step == KSampleOrderStep::Delivered; }
    /// Past its due date and not delivered.
    [[nodiscard]] bool overdue(QDate today) const
    {
        return !closed() && due.isValid() && due < today;
    }
};

/// The company's work orders (120), work order 42 first, each with its dates made from the
/// company's clock.
[[nodiscard]] QList<KSampleWorkOrder> kSampleWorkOrders(const KSampleServer &server);
[[nodiscard]] std::optional<KSampleWorkOrder> kSampleWorkOrder(const KSampleServer &server,
                                                               qint64 id);
/// "In production"; the step of one work order as its row and its page name it.
[[nodiscard]] QString kSampleOrderStepLabel(KSampleOrderStep step, KSampleLang lang);
/// "received", "design", "production", "shipping", "delivered".
[[nodiscard]] QString kSampleOrderStepKey(KSampleOrderStep step);
/// "Low", "Normal", "High", "Urgent".
[[nodiscard]] QString kSampleOrderPriorityLabel(int priority, KSampleLang lang);
/// The days the stored pages of work order 42 (data/record_panels) are moved by: they are
/// written around 1 January 2027 and told around the company's today.
[[nodiscard]] qint64 kSampleOrderDaysMoved(const KSampleServer &server);

/// An event of the company (its fairs, visits and gatherings). The office's events and the
/// management's events list these, each page adding what it tells of one (a run sheet, a
/// production checklist).
struct KSampleEvent {
    int id;
    KSamplePhrase title;
    KSamplePhrase city;
    int ownerId; ///< 7, 8 or 9: the office's people who run events
    const char *owner;
    QDate start;
    QDate end;
    /// "planning", "confirmed" or "done".
    const char *status;
};

[[nodiscard]] const QList<KSampleEvent> &kSampleEvents();

/// Where an event stands on `today`: running from its first to its last day; after it done
/// when it was marked so, else ended; before it confirmed or still being planned, as stored (a
/// coming event is never done). Both events pages tell an event's state from this.
enum class KSampleEventState { Running, Planning, Confirmed, Ended, Done };
[[nodiscard]] KSampleEventState kSampleEventStateOn(QDate start, QDate end, const QString &status,
                                                    QDate today);
/// "Running", "Planning", "Confirmed", "Ended", "Done".
[[nodiscard]] QString kSampleEventStateLabel(KSampleEventState state, KSampleLang lang);
