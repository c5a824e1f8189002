/*
 * Works out the demo company's figures from the server's clock, so that pages asking for the same
 * thing on the same day agree. Sales, AI use and work orders are fixed arithmetic on a date or an
 * index and are stored nowhere; ledger totals are added up from the receivables rows. The demo
 * user's day follows a plan until she punches: kSampleDemoPunch then writes her punches to the
 * server's state under that day's key, and kSampleDemoDay reads them back. kSampleDemoDayIn
 * carries that day into JSON built elsewhere. Texts are picked by language at the moment they are
 * asked for.
 */
#include "sample_company.h"

#include "handlers/receivables.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace {

// The demo user's planned day: she clocks in a little before the 08:00 shift, takes the
// hour's break at noon and leaves a little after five, as on the month's other days
// (handlers/attendance.cpp).
const QTime kPlannedIn(7, 58);
const QTime kPlannedBreak(12, 0);
const QTime kPlannedBack(13, 0);
const QTime kPlannedOut(17, 2);

// Rows about her are recognised by this name alone, and kOrderPeople repeats both id and name, so
// a change here has to be made there and in the data as well.
const KSamplePerson kDemoPerson{
    42,
    "Ana Lima",
    "AL",
    {"Supervisora de produção", "製造スーパーバイザー", "Production supervisor"},
    {"Usinagem", "機械加工", "Machining"},
};

// The people the requests pages tell of besides the demo user, each in one place.
const KSamplePerson kOtherPeople[] = {
    {21,
     "Bruno Takahashi",
     "BT",
     {"Operador de torno", "旋盤オペレーター", "Lathe operator"},
     {"Usinagem", "機械加工", "Machining"}},
    {22,
     "Carla Mendes",
     "CM",
     {"Operadora", "オペレーター", "Operator"},
     {"Produção", "製造", "Production"}},
    {23, "Daiki Sato", "DS", {"Soldador", "溶接工", "Welder"}, {"Soldagem", "溶接", "Welding"}},
    {24,
     "Eduardo Lima",
     "EL",
     {"Montador", "組立工", "Assembler"},
     {"Montagem", "組立", "Assembly"}},
};

// One key for each company day, such as company.punches.2027-01-01, so a new date starts with no
// punches stored and follows the plan again.
QString punchesKey(QDate day)
{
    return QStringLiteral("company.punches.") + day.toString(Qt::ISODate);
}

// A punch that is missing or not written as HH:mm gives an invalid time, which dayOf reads as "not
// punched".
QTime timeOf(const QVariantMap &punches, const char *which)
{
    return QTime::fromString(punches.value(QString::fromLatin1(which)).toString(),
                             QStringLiteral("HH:mm"));
}

// The planned punches reached by `now`.
QVariantMap plannedUpTo(QTime now)
{
    QVariantMap punches;
    const std::pair<const char *, QTime> planned[] = {
        {"in", kPlannedIn}, {"break", kPlannedBreak}, {"back", kPlannedBack}, {"out", kPlannedOut}};
    // A punch counts from its own minute on: at 12:30 the map holds "in" and "break", and from
    // 13:00 "back" as well.
    for (const auto &[which, at] : planned) {
        if (now >= at)
            punches.insert(QString::fromLatin1(which), at.toString(QStringLiteral("HH:mm")));
    }
    return punches;
}

// Gives 0 when either time is missing or the span does not run forward, so callers can pass
// punches that have not happened yet. Seconds are cut off: 07:58:00 to 08:00:59 is 2 minutes.
int minutesBetween(QTime from, QTime to)
{
    return from.isValid() && to.isValid() && to > from ? from.secsTo(to) / 60 : 0;
}

// The one place where punches become a state. The order of the tests matters: without a clock-in
// nothing else counts, and a clock-out ends the day before the break is looked at.
KSampleWorkDay dayOf(QDate date, QTime now, const QVariantMap &punches)
{
    KSampleWorkDay day;
    day.date = date;
    day.now = now;
    day.in = timeOf(punches, "in");
    day.breakStart = timeOf(punches, "break");
    day.breakEnd = timeOf(punches, "back");
    day.out = timeOf(punches, "out");
    if (!day.in.isValid())
        day.state = KSampleClockState::Before;
    else if (day.out.isValid())
        day.state = KSampleClockState::Done;
    else if (day.breakStart.isValid() && !day.breakEnd.isValid())
        day.state = KSampleClockState::OnBreak;
    else
        day.state = KSampleClockState::Working;
    // An open day is measured up to now, a finished one up to the clock-out.
    const QTime end = day.out.isValid() ? day.out : now;
    // A break still open runs to the same end, so the worked time stands still meanwhile. At
    // 12:30, in at 07:58 and on break since 12:00, it is 272 - 30 = 242 minutes, the same as at
    // noon. The full planned day gives 544 - 60 = 484.
    const QTime breakEnd = day.breakEnd.isValid() ? day.breakEnd : end;
    day.workedMinutes =
        std::max(0, minutesBetween(day.in, end) - minutesBetween(day.breakStart, breakEnd));
    return day;
}

// Any language other than Japanese and English falls to Brazilian Portuguese.
QLocale localeOf(KSampleLang lang)
{
    return lang == KSampleLang::Ja   ? QLocale(QLocale::Japanese, QLocale::Japan)
           : lang == KSampleLang::En ? QLocale(QLocale::English, QLocale::UnitedStates)
                                     : QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

QDateTime kSampleCompanyNow(const KSampleServer &server)
{
    // A fixed offset is enough because Japan has no summer time. The company's date can be a day
    // ahead of UTC: 16:00 UTC on 31 December is already 01:00 on 1 January here.
    return server.now().toUTC().toOffsetFromUtc(9 * 3600);
}

QDate kSampleCompanyToday(const KSampleServer &server)
{
    return kSampleCompanyNow(server).date();
}

QDate kSampleCompanyToday()
{
    return kSampleJapanNow().date();
}

const KSamplePerson &kSampleDemoPerson()
{
    return kDemoPerson;
}

// The match is exact, including case, and gives null for a name not listed; people who appear only
// in kOrderPeople, such as Kenji Mori, are not found. The result points at a constant of this
// file, so it stays valid and must not be deleted.
const KSamplePerson *kSamplePersonNamed(const QString &name)
{
    if (name == QString::fromUtf8(kDemoPerson.name))
        return &kDemoPerson;
    for (const KSamplePerson &person : kOtherPeople) {
        if (name == QString::fromUtf8(person.name))
            return &person;
    }
    return nullptr;
}

QString kSampleRoleOf(const KSamplePerson &person, KSampleLang lang)
{
    return kSamplePick(lang, person.role.pt, person.role.ja, person.role.en);
}

QString kSampleDepartmentOf(const KSamplePerson &person, KSampleLang lang)
{
    return kSamplePick(lang, person.department.pt, person.department.ja, person.department.en);
}

QString KSampleWorkDay::stateKey() const
{
    switch (state) {
    case KSampleClockState::Before:
        return QStringLiteral("before");
    case KSampleClockState::Working:
        return QStringLiteral("working");
    case KSampleClockState::OnBreak:
        return QStringLiteral("break");
    case KSampleClockState::Done:
        return QStringLiteral("done");
    }
    return {};
}

KSampleWorkDay kSampleDemoDay(const KSampleServer &server)
{
    const QDateTime now = kSampleCompanyNow(server);
    // Stored punches replace the plan as a whole rather than filling it in: once there is a record
    // for today, planned times no longer appear by themselves.
    const QVariant punched = server.state().value(punchesKey(now.date()));
    return dayOf(now.date(), now.time(),
                 punched.isValid() ? punched.toMap() : plannedUpTo(now.time()));
}

// Records one clock action at the current minute. Returns false and stores nothing when the action
// does not fit the state dayOf finds.
bool kSampleDemoPunch(KSampleServer &server, const QString &action)
{
    const QDateTime now = kSampleCompanyNow(server);
    const QString key = punchesKey(now.date());
    // The day's first punch starts from the planned punches already reached, so a break taken at
    // 10:00 keeps the 07:58 clock-in. From then on she stays at work past 17:02 until "out" is
    // punched.
    QVariantMap punches =
        server.state().contains(key) ? server.state().value(key).toMap() : plannedUpTo(now.time());
    const KSampleWorkDay day = dayOf(now.date(), now.time(), punches);
    const QString at = now.time().toString(QStringLiteral("HH:mm"));
    // A plain "in" during a break also counts as the return.
    const bool backFromBreak = day.state == KSampleClockState::OnBreak &&
                               (action == u"interval_return" || action == u"in");
    // With the plan as the start, "in" is accepted only before 07:58 on a day without punches;
    // later she is already working. There is one break a day, and "out" is refused during it: the
    // return has to come first.
    if (action == u"in" && day.state == KSampleClockState::Before)
        punches.insert(QStringLiteral("in"), at);
    else if (action == u"interval_out" && day.state == KSampleClockState::Working &&
             !day.breakStart.isValid())
        punches.insert(QStringLiteral("break"), at);
    else if (backFromBreak)
        punches.insert(QStringLiteral("back"), at);
    else if (action == u"out" && day.state == KSampleClockState::Working)
        punches.insert(QStringLiteral("out"), at);
    else
        return false;
    server.state().insert(key, punches);
    return true;
}

// The minutes are padded to two digits: 484 becomes 8h04, or 8時間04分 in Japanese.
QString kSampleHoursText(int minutes, KSampleLang lang)
{
    const QString mm = QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    if (lang == KSampleLang::Ja)
        return QStringLiteral("%1時間%2分").arg(minutes / 60).arg(mm);
    return QStringLiteral("%1h%2").arg(minutes / 60).arg(mm);
}

// The template is picked before the time is filled in, so each language can put %1 where its
// sentence needs it. The worked time appears only after clock-out, when it no longer changes.
QString kSampleClockLabel(const KSampleWorkDay &day, KSampleLang lang)
{
    const auto hm = [](QTime t) { return t.toString(QStringLiteral("HH:mm")); };
    switch (day.state) {
    case KSampleClockState::Before:
        return kSamplePick(lang, "Ainda sem entrada hoje", "本日はまだ出勤していません",
                           "Not clocked in yet");
    case KSampleClockState::Working:
        return kSamplePick(lang, QStringLiteral("Trabalhando desde %1"),
                           QStringLiteral("%1 から勤務中"), QStringLiteral("Working since %1"))
            .arg(hm(day.in));
    case KSampleClockState::OnBreak:
        return kSamplePick(lang, QStringLiteral("Em intervalo desde %1"),
                           QStringLiteral("%1 から休憩中"), QStringLiteral("On break since %1"))
            .arg(hm(day.breakStart));
    case KSampleClockState::Done:
        return kSamplePick(lang, QStringLiteral("Saída às %1 · %2 trabalhadas"),
                           QStringLiteral("%1 に退勤 · 勤務 %2"),
                           QStringLiteral("Clocked out at %1 · worked %2"))
            .arg(hm(day.out), kSampleHoursText(day.workedMinutes, lang));
    }
    return {};
}

QString kSampleClockStatus(const KSampleWorkDay &day, KSampleLang lang)
{
    switch (day.state) {
    case KSampleClockState::Before:
        return kSamplePick(lang, "Fora do expediente", "勤務時間外", "Off duty");
    case KSampleClockState::Working:
        return kSamplePick(lang, "Trabalhando", "勤務中", "Working");
    case KSampleClockState::OnBreak:
        return kSamplePick(lang, "Em intervalo", "休憩中", "On break");
    case KSampleClockState::Done:
        return kSamplePick(lang, "Dia encerrado", "本日終了", "Day ended");
    }
    return {};
}

// Morning is 05:00 to 11:59 and afternoon 12:00 to 17:59; everything else is evening, including
// the hours after midnight and an invalid time, whose hour is -1.
QString kSampleGreeting(QTime at, KSampleLang lang)
{
    if (at.hour() >= 5 && at.hour() < 12)
        return kSamplePick(lang, "Bom dia", "おはようございます", "Good morning");
    if (at.hour() >= 12 && at.hour() < 18)
        return kSamplePick(lang, "Boa tarde", "こんにちは", "Good afternoon");
    return kSamplePick(lang, "Boa noite", "こんばんは", "Good evening");
}

// The locale supplies the names and the pattern the order. For 2027-01-01: "sexta-feira, 1 de
// janeiro", "1月1日(金)" or "Friday, January 1".
QString kSampleLongDate(QDate day, KSampleLang lang)
{
    const QLocale locale = localeOf(lang);
    switch (lang) {
    case KSampleLang::Ja:
        return locale.toString(day, QStringLiteral("M月d日(ddd)"));
    case KSampleLang::En:
        return locale.toString(day, QStringLiteral("dddd, MMMM d"));
    case KSampleLang::Pt:
        break;
    }
    // "de" is quoted because a bare d would be replaced by the day number.
    return locale.toString(day, QStringLiteral("dddd, d 'de' MMMM"));
}

// Returns a copy of a JSON tree in which the demo user's presence agrees with her clock. It walks
// arrays and objects to any depth, and values of other kinds come back unchanged. Other people's
// rows keep their own times and status.
QJsonValue kSampleDemoDayIn(const QJsonValue &value, const KSampleWorkDay &day)
{
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue &item : value.toArray())
            out.append(kSampleDemoDayIn(item, day));
        return out;
    }
    if (!value.isObject())
        return value;
    QJsonObject object = value.toObject();
    const QString name = QString::fromUtf8(kDemoPerson.name);
    // A row is hers when her name stands on it directly or inside its "person" object.
    const auto isDemo = [&name](const QJsonValue &v) {
        const QJsonObject o = v.toObject();
        const QJsonObject person = o.value(QStringLiteral("person")).toObject();
        return o.value(QStringLiteral("name")).toString() == name ||
               person.value(QStringLiteral("name")).toString() == name;
    };
    for (auto it = object.begin(); it != object.end(); ++it) {
        // Who works on a stage now: she does only while she is working.
        if ((it.key() == u"active_people" || it.key() == u"now_working") &&
            day.state != KSampleClockState::Working && it.value().isArray()) {
            QJsonArray kept;
            for (const QJsonValue &v : it.value().toArray()) {
                if (!isDemo(v))
                    kept.append(v);
            }
            // The count drops by as many rows as were taken out, never below 0, so it still fits
            // the shortened list. Only active_people has such a count beside it.
            const qsizetype dropped = it.value().toArray().size() - kept.size();
            it.value() = kept;
            if (dropped > 0 && it.key() == u"active_people")
                object.insert(
                    QStringLiteral("active_count"),
                    std::max<qint64>(0, object.value(QStringLiteral("active_count")).toInteger() -
                                            dropped));
            // Inserting may move the iterator's object: look the member up again.
            it = object.find(it.key());
            continue;
        }
        // Children come first. While she is working, the lists of active people pass through here
        // too, so her row in them gets its times.
        it.value() = kSampleDemoDayIn(it.value(), day);
    }
    // From here on the object is about her. A nested "person" object needs no test, since the
    // recursion has already treated it as an object of its own.
    if (object.value(QStringLiteral("name")).toString() != name &&
        object.value(QStringLiteral("title")).toString() != name)
        return object;
    static const QRegularExpression timeOfDay(QStringLiteral("^\\d{2}:\\d{2}$"));
    const auto hm = [](QTime t) {
        return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
    };
    // Writes a time only where the key exists and holds an empty text or an HH:mm one. No key is
    // added, and a full timestamp or a dash stays as written.
    const auto place = [&object](const char *key, const QString &at) {
        const QString written = object.value(QLatin1String(key)).toString();
        if (object.contains(QLatin1String(key)) && object.value(QLatin1String(key)).isString() &&
            (written.isEmpty() || timeOfDay.match(written).hasMatch()))
            object.insert(QLatin1String(key), at);
    };
    for (const char *key : {"in", "in_time", "entry", "first_in"})
        place(key, hm(day.in));
    // Working since: her clock-in, or her return from the break.
    place("since_hm", hm(day.breakEnd.isValid() ? day.breakEnd : day.in));
    // Until she clocks out these become empty, which also clears a clock-out time written in the
    // data.
    for (const char *key : {"out", "out_time", "exit", "last_out"})
        place(key, hm(day.out));
    static const QStringList presence = {QStringLiteral("active"), QStringLiteral("departed"),
                                         QStringLiteral("pending")};
    // Only these three words are understood as presence; another status, such as that of a
    // request, is left alone. A break counts as active.
    if (presence.contains(object.value(QStringLiteral("status")).toString())) {
        object.insert(QStringLiteral("status"),
                      day.state == KSampleClockState::Before ? QStringLiteral("pending")
                      : day.state == KSampleClockState::Done ? QStringLiteral("departed")
                                                             : QStringLiteral("active"));
    }
    return object;
}

namespace {

// The day's hash: its orders and their sizes.
quint32 daySeed(QDate day)
{
    // The product wraps at 32 bits on purpose, which scatters neighbouring days. Sales figures
    // rest on this value, so changing the factor changes every day's orders and amounts.
    return quint32(day.toJulianDay()) * 2654435761u;
}

int dayOrders(QDate day)
{
    // Two to four orders from Monday to Friday, none at the weekend or for an invalid date.
    return day.isValid() && day.dayOfWeek() <= 5 ? 2 + int(daySeed(day) % 3) : 0;
}

} // namespace

qint64 kSampleOrderYen(QDate day, int index)
{
    if (index < 0 || index >= dayOrders(day))
        return 0;
    // Amounts run from 120,000 to 360,000 yen in steps of 10,000. Each index reads the hash three
    // bits further on, so orders of one day differ. For 2027-01-01 the hash is 778579759: three
    // orders of 210,000, 160,000 and 180,000, together 550,000 yen.
    return 120'000 + qint64((daySeed(day) >> (4 + 3 * index)) % 25) * 10'000;
}

KSampleSales kSampleDaySales(QDate day)
{
    KSampleSales sales;
    sales.orders = dayOrders(day);
    for (int i = 0; i < sales.orders; ++i)
        sales.yen += kSampleOrderYen(day, i);
    return sales;
}

// Takes any day of the wanted month. Today is counted in full from midnight on, since a day's
// sales do not depend on the hour.
KSampleSales kSampleMonthSales(const KSampleServer &server, QDate month)
{
    const QDate today = kSampleCompanyToday(server);
    KSampleSales sales;
    if (!month.isValid())
        return sales;
    const QDate first(month.year(), month.month(), 1);
    // Stops at today in the running month and at the month's end in a past one. For a future month
    // the last day lies before the first, the loop does not run and the totals stay 0.
    const QDate last = std::min(first.addMonths(1).addDays(-1), today);
    for (QDate day = first; day <= last; day = day.addDays(1)) {
        const KSampleSales booked = kSampleDaySales(day);
        sales.yen += booked.yen;
        sales.orders += booked.orders;
    }
    return sales;
}

KSampleSales kSampleMonthSalesSoFar(const KSampleServer &server)
{
    return kSampleMonthSales(server, kSampleCompanyToday(server));
}

// Adds up the rows of one kind, payable or receivable, against the company's date.
KSampleLedgerTotals kSampleLedgerTotals(KSampleServer &server, KSampleLedgerKind kind)
{
    const QDate today = kSampleCompanyToday(server);
    const QString wanted = kind == KSampleLedgerKind::Payable ? QStringLiteral("payable")
                                                              : QStringLiteral("receivable");
    KSampleLedgerTotals totals;
    for (const QJsonValue &value : receivables_sample::rowsOf(server)) {
        const QJsonObject row = value.toObject();
        if (row.value(QStringLiteral("kind")).toString() != wanted)
            continue;
        const double balance = receivables_sample::balanceOf(row);
        // Taken before settled rows are skipped, so fully paid rows count here with their whole
        // value and partly paid ones with the paid share.
        totals.received += row.value(QStringLiteral("total_value")).toDouble() - balance;
        // A tiny remainder left by floating-point subtraction counts as settled.
        if (balance <= 0.000001)
            continue;
        totals.open += balance;
        // Due today gives 0 and is not yet overdue. An unreadable date also gives 0, because
        // daysTo returns 0 for an invalid date, so such a row counts as due today.
        const qint64 days = today.daysTo(
            QDate::fromString(row.value(QStringLiteral("due_iso")).toString(), Qt::ISODate));
        if (days < 0) {
            totals.overdue += balance;
            ++totals.overdueCount;
            continue;
        }
        // The two windows overlap: a balance due in 5 days is added to both, one due in 20 days
        // only to the second. Overdue balances are in neither.
        if (days <= 7) {
            totals.within7 += balance;
            ++totals.within7Count;
        }
        if (days <= 30) {
            totals.within30 += balance;
            ++totals.within30Count;
        }
    }
    return totals;
}

// Use on one day, 0 for an invalid or future date. The three figures hang together because calls
// and cost are derived from the tokens.
KSampleAiUse kSampleAiUseOn(const KSampleServer &server, QDate day)
{
    const QDateTime now = kSampleCompanyNow(server);
    KSampleAiUse use;
    if (!day.isValid() || day > now.date())
        return use;
    // Weekdays busy, the weekend quiet; each day a little different (by its number).
    static const int kWeekly[] = {92, 100, 97, 88, 81, 24, 12};
    // The table starts on Monday, while dayOfWeek() counts from 1. The day of the month then
    // scales the entry by 0.90 to 0.98.
    const double weight = kWeekly[day.dayOfWeek() - 1] * (0.9 + 0.01 * (day.day() % 9));
    double part = 1.0;
    if (day == now.date()) {
        const int minutes = now.time().hour() * 60 + now.time().minute();
        // Today fills up evenly from 08:00 to 18:00: at 13:00 it is (780 - 480) / 600 = 0.5.
        // Before and after, the clamp holds it at 0 or 1.
        part = std::clamp((minutes - 8 * 60) / 600.0, 0.0, 1.0);
    }
    // For the whole of Friday 2027-01-01 the weight is 81 * 0.91 = 73.71, giving 884,500 tokens,
    // 421 calls and 531 yen.
    use.tokens = qint64(std::round(120.0 * weight * part)) * 100;
    use.calls = qint64(std::round(double(use.tokens) / 2100.0));
    use.costYen = qint64(std::round(double(use.tokens) * 0.0006));
    return use;
}

KSampleAiUse kSampleAiMonthUse(const KSampleServer &server, QDate month)
{
    KSampleAiUse use;
    if (!month.isValid())
        return use;
    const QDate first(month.year(), month.month(), 1);
    // Runs to the month's end without looking at today, because days still to come add 0. Adding
    // the rounded days keeps the month equal to the sum of its days.
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        const KSampleAiUse on = kSampleAiUseOn(server, day);
        use.calls += on.calls;
        use.tokens += on.tokens;
        use.costYen += on.costYen;
    }
    return use;
}

#ifndef BRISEL_SAMPLE_RELEASED_VERSION
// Used only when the build does not define the version itself.
#define BRISEL_SAMPLE_RELEASED_VERSION "1.0.0"
#endif

QString kSampleReleasedVersion()
{
    return QStringLiteral(BRISEL_SAMPLE_RELEASED_VERSION);
}

// Lists versions before the released one, newest first. From 1.0.0 it gives 0.9.9, then 0.9.8;
// from 1.2.0 first 1.1.9. It stops at 0.0.0, so the list can be shorter than count.
QStringList kSampleEarlierVersions(int count)
{
    QStringList parts = kSampleReleasedVersion().split(u'.');
    // Fills up a short version such as "1.2", so that the three reads below stay inside the list.
    while (parts.size() < 3)
        parts.append(QStringLiteral("0"));
    int major = parts.at(0).toInt();
    int minor = parts.at(1).toInt();
    int patch = parts.at(2).toInt();
    QStringList out;
    for (int i = 0; i < count; ++i) {
        // One patch back; from x.y.0 to the last patch (9) of the minor before.
        if (patch > 0) {
            --patch;
        } else if (minor > 0) {
            --minor;
            patch = 9;
        } else if (major > 0) {
            --major;
            minor = 9;
            patch = 9;
        } else {
            break;
        }
        out.append(QStringLiteral("%1.%2.%3").arg(major).arg(minor).arg(patch));
    }
    return out;
}

namespace {

struct OrderPerson {
    int id;
    const char *name;
    int photo;
};
// The people work orders are given to; the demo user is one of them, under her own id.
const OrderPerson kOrderPeople[] = {{42, "Ana Lima", 1},
                                    {5, "Bruno Sato", 2},
                                    {8, "Kenji Mori", 3},
                                    {11, "Yuki Tanaka", 5},
                                    {14, "Rafael Ito", 0}};

// orderAt picks from here with index % 10, so the list has to keep ten entries. They are read as
// Latin-1, so a title with other characters would come out garbled.
const char *const kOrderTitles[] = {
    "Frames for the Kobe warehouse racks",
    "Guard brackets, line 3",
    "Stainless hopper with lid",
    "Base plates for pillar B1",
    "Conveyor side rails (pair)",
    "Flange set DN80",
    "Mezzanine stair stringers",
    "Machine cover, laser cut",
    "Pallet stops, galvanised",
    "Cable tray supports",
};
// Runs in step with kOrderClientNos, both read with index % 5: an entry added or moved in one has
// to be added or moved in the other. The dash is the reason these are read as UTF-8.
const char *const kOrderClients[] = {"Acme Logistics", "Kobe Steel Works", "Nakamura Foods",
                                     "Velmar Parts", "—"};
const char *const kOrderClientNos[] = {"C-7", "C-12", "", "C-31", ""};

// The day the stored pages of work order 42 are written around.
const QDate kOrderWrittenDay(2027, 1, 1);

// Builds one order from its index and the time alone, so the list and the single lookup give the
// same order. The remainders have different periods, which mixes steps, people and dates without
// any randomness.
KSampleWorkOrder orderAt(int index, const QDateTime &now)
{
    const QDate today = now.date();
    KSampleWorkOrder order;
    // Ids run 42, 43, 102, 103 and on to 219 for the 120 orders; kSampleWorkOrder undoes this
    // mapping and has to change with it.
    order.id = index == 0 ? 42 : index == 1 ? 43 : 100 + index;
    order.number = QStringLiteral("C-2026-%1").arg(order.id, 3, 10, QLatin1Char('0'));
    order.title = QString::fromLatin1(kOrderTitles[index % 10]);
    // Titles repeat after ten orders, so index 10 to 19 get " #2", the next ten " #3".
    if (index >= 10)
        order.title += QStringLiteral(" #%1").arg(index / 10 + 1);
    order.client = QString::fromUtf8(kOrderClients[index % 5]);
    order.clientNo = QString::fromLatin1(kOrderClientNos[index % 5]);
    order.endUser = index % 4 == 1 ? QStringLiteral("Kobe DC") : QString();
    order.productNo = QStringLiteral("P-%1").arg(2200 + index);
    order.quantity = 1 + (index * 7) % 24;
    static const KSampleOrderStep kFlow[] = {KSampleOrderStep::Received, KSampleOrderStep::Design,
                                             KSampleOrderStep::Production,
                                             KSampleOrderStep::Shipping};
    // Every ninth order is delivered whatever its place in the flow: index 8 would otherwise be at
    // the first step.
    order.step = index % 9 == 8 ? KSampleOrderStep::Delivered : kFlow[index % 4];
    order.priority = (index * 3) % 4;
    // Every sixth order, from index 5 on, has nobody responsible.
    if (index % 6 != 5) {
        const OrderPerson &person = kOrderPeople[index % 5];
        order.responsibleId = person.id;
        order.responsible = QString::fromUtf8(person.name);
        order.photo = person.photo;
    }
    order.service = index % 3 == 2;
    order.internal = index % 10 == 9;
    // One in seven is late by a few days; the others are due within the next seven weeks.
    order.due =
        index % 7 == 3 ? today.addDays(-(1 + index % 9)) : today.addDays(2 + (index * 11) % 48);
    // Replaces the date chosen above, so a closed order was due 3 to 22 days ago and is not listed
    // as upcoming.
    if (order.closed())
        order.due = today.addDays(-(3 + index % 20));
    // Index 0 was updated 20 minutes ago, index 1 31 h 35 min ago. The quarter hours never
    // outweigh the 31-hour step, so the list is ordered from newest to oldest.
    order.updated = now.addSecs(-qint64(index) * 31 * 3600 - (index % 4) * 900 - 1200);
    // Has to come last, as it overwrites values set by the general rules above.
    if (index == 0) {
        // Work order 42 is told in full (data/record_panels/ticket_42.json, the parts list and
        // the case files of data/work_orders): its row says what those pages say.
        order.clientNo = QStringLiteral("C-7");
        order.endUser = QStringLiteral("Kobe DC");
        order.productNo = QStringLiteral("P-2231");
        order.quantity = 12;
        order.step = KSampleOrderStep::Production;
        order.priority = 2;
        order.materials = 5;
        order.files = 6;
        // The date moves along with the clock, which keeps this order due 19 days from today.
        order.due = QDate(2027, 1, 20).addDays(kOrderWrittenDay.daysTo(today));
    }
    return order;
}

} // namespace

QList<KSampleWorkOrder> kSampleWorkOrders(const KSampleServer &server)
{
    // Read once, so that all rows are built for the same day even when midnight passes.
    const QDateTime now = kSampleCompanyNow(server);
    QList<KSampleWorkOrder> out;
    out.reserve(120);
    for (int i = 0; i < 120; ++i)
        out.append(orderAt(i, now));
    return out;
}

std::optional<KSampleWorkOrder> kSampleWorkOrder(const KSampleServer &server, qint64 id)
{
    // Turns an id back into its index: 102 is 2 and 219 is 119. Ids 100 and 101 would land on the
    // orders already known as 42 and 43, so the test below refuses them.
    const int index = id == 42 ? 0 : id == 43 ? 1 : int(id - 100);
    if (index < 0 || index >= 120 || (index < 2 && id != 42 && id != 43))
        return std::nullopt;
    return orderAt(index, kSampleCompanyNow(server));
}

QString kSampleOrderStepLabel(KSampleOrderStep step, KSampleLang lang)
{
    switch (step) {
    case KSampleOrderStep::Received:
        return kSamplePick(lang, "Recebido", "受付", "Received");
    case KSampleOrderStep::Design:
        return kSamplePick(lang, "Em projeto", "設計中", "In design");
    case KSampleOrderStep::Production:
        return kSamplePick(lang, "Em produção", "製造中", "In production");
    case KSampleOrderStep::Shipping:
        return kSamplePick(lang, "Em expedição", "出荷準備中", "Shipping");
    case KSampleOrderStep::Delivered:
        return kSamplePick(lang, "Entregue", "納品済", "Delivered");
    }
    return {};
}

// The step's name for data, the same in every language, unlike the label above.
QString kSampleOrderStepKey(KSampleOrderStep step)
{
    switch (step) {
    case KSampleOrderStep::Received:
        return QStringLiteral("received");
    case KSampleOrderStep::Design:
        return QStringLiteral("design");
    case KSampleOrderStep::Production:
        return QStringLiteral("production");
    case KSampleOrderStep::Shipping:
        return QStringLiteral("shipping");
    case KSampleOrderStep::Delivered:
        return QStringLiteral("delivered");
    }
    return {};
}

// Priority 1 and any value outside 0 to 3 read as Normal.
QString kSampleOrderPriorityLabel(int priority, KSampleLang lang)
{
    switch (priority) {
    case 0:
        return kSamplePick(lang, "Baixa", "低", "Low");
    case 2:
        return kSamplePick(lang, "Alta", "高", "High");
    case 3:
        return kSamplePick(lang, "Urgente", "緊急", "Urgent");
    default:
        return kSamplePick(lang, "Normal", "通常", "Normal");
    }
}

// The shift for dates in the stored pages of work order 42: 3 on 2027-01-04, and negative when the
// clock stands before 2027-01-01. Its due date in orderAt moves by the same number.
qint64 kSampleOrderDaysMoved(const KSampleServer &server)
{
    return kOrderWrittenDay.daysTo(kSampleCompanyToday(server));
}

// Built on first use and kept for the whole run, so the reference stays valid. These dates are
// fixed and do not move with the clock; what changes with the day is the state kSampleEventStateOn
// finds.
const QList<KSampleEvent> &kSampleEvents()
{
    static const QList<KSampleEvent> all = {
        {41,
         {"Feira Industrial de Hamamatsu", "浜松産業展", "Hamamatsu Industrial Fair"},
         {"Hamamatsu", "浜松", "Hamamatsu"},
         7,
         "Ana Lima",
         QDate(2026, 12, 28),
         QDate(2026, 12, 30),
         "planning"},
        {42,
         {"Visita técnica em Portugal", "ポルトガル技術訪問", "Technical visit to Portugal"},
         {"Lisboa", "リスボン", "Lisbon"},
         8,
         "Carlos Souza",
         QDate(2027, 1, 12),
         QDate(2027, 1, 16),
         "confirmed"},
        {43,
         {"Treinamento de segurança", "安全研修", "Safety training"},
         {"Toyohashi", "豊橋", "Toyohashi"},
         7,
         "Ana Lima",
         QDate(2027, 1, 20),
         QDate(2027, 1, 20),
         "planning"},
        {44,
         {"Auditoria do cliente", "顧客監査", "Customer audit"},
         {"Nagoya", "名古屋", "Nagoya"},
         9,
         "Mariana Costa",
         QDate(2027, 2, 3),
         QDate(2027, 2, 4),
         "confirmed"},
        {45,
         {"Confraternização de fim de ano", "忘年会", "Year-end party"},
         {"Hamamatsu", "浜松", "Hamamatsu"},
         7,
         "Ana Lima",
         QDate(2026, 12, 20),
         QDate(2026, 12, 20),
         "done"},
        {46,
         {"Feira de Máquinas de Osaka", "大阪機械展", "Osaka Machinery Fair"},
         {"Osaka", "大阪", "Osaka"},
         8,
         "Carlos Souza",
         QDate(2026, 10, 7),
         QDate(2026, 10, 9),
         "done"},
        {47,
         {"Visita ao fornecedor de aço", "鋼材仕入先の訪問", "Visit to the steel supplier"},
         {"Shizuoka", "静岡", "Shizuoka"},
         9,
         "Mariana Costa",
         QDate(2026, 11, 18),
         QDate(2026, 11, 18),
         "done"},
        {48,
         {"Recepção de novos colaboradores", "新入社員の歓迎会", "Welcome for new employees"},
         {"Hamamatsu", "浜松", "Hamamatsu"},
         7,
         "Ana Lima",
         QDate(2027, 3, 2),
         QDate(2027, 3, 2),
         "planning"},
    };
    return all;
}

KSampleEventState kSampleEventStateOn(QDate start, QDate end, const QString &status, QDate today)
{
    // An end that is missing or lies before the start makes it an event of one day.
    const QDate last = end.isValid() && end >= start ? end : start;
    // The last day still belongs to the event. The Hamamatsu fair is running on 30 December 2026
    // and ended on the 31st; it is not "done", because its written status is "planning".
    if (last < today)
        return status == u"done" ? KSampleEventState::Done : KSampleEventState::Ended;
    if (start <= today)
        return KSampleEventState::Running;
    // Before the start only "confirmed" is told apart; every other status reads as planning.
    return status == u"confirmed" ? KSampleEventState::Confirmed : KSampleEventState::Planning;
}

QString kSampleEventStateLabel(KSampleEventState state, KSampleLang lang)
{
    switch (state) {
    case KSampleEventState::Running:
        return kSamplePick(lang, "Em andamento", "開催中", "Running");
    case KSampleEventState::Planning:
        return kSamplePick(lang, "Em planejamento", "計画中", "Planning");
    case KSampleEventState::Confirmed:
        return kSamplePick(lang, "Confirmado", "確定", "Confirmed");
    case KSampleEventState::Ended:
        return kSamplePick(lang, "Encerrado", "終了", "Ended");
    case KSampleEventState::Done:
        return kSamplePick(lang, "Concluído", "完了", "Done");
    }
    return {};
}
