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

const KSamplePerson kDemoPerson{
    42,
    "Ana Lima",
    "AL",
    {"Supervisora de produção", "製造スーパーバイザー", "Production supervisor"},
    {"Usinagem", "機械加工", "Machining"},
};

QString punchesKey(QDate day)
{
    return QStringLiteral("company.punches.") + day.toString(Qt::ISODate);
}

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
    for (const auto &[which, at] : planned) {
        if (now >= at)
            punches.insert(QString::fromLatin1(which), at.toString(QStringLiteral("HH:mm")));
    }
    return punches;
}

int minutesBetween(QTime from, QTime to)
{
    return from.isValid() && to.isValid() && to > from ? from.secsTo(to) / 60 : 0;
}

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
    const QTime end = day.out.isValid() ? day.out : now;
    const QTime breakEnd = day.breakEnd.isValid() ? day.breakEnd : end;
    day.workedMinutes =
        std::max(0, minutesBetween(day.in, end) - minutesBetween(day.breakStart, breakEnd));
    return day;
}

QLocale localeOf(KSampleLang lang)
{
    return lang == KSampleLang::Ja   ? QLocale(QLocale::Japanese, QLocale::Japan)
           : lang == KSampleLang::En ? QLocale(QLocale::English, QLocale::UnitedStates)
                                     : QLocale(QLocale::Portuguese, QLocale::Brazil);
}

} // namespace

QDateTime kSampleCompanyNow(const KSampleServer &server)
{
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
    const QVariant punched = server.state().value(punchesKey(now.date()));
    return dayOf(now.date(), now.time(),
                 punched.isValid() ? punched.toMap() : plannedUpTo(now.time()));
}

bool kSampleDemoPunch(KSampleServer &server, const QString &action)
{
    const QDateTime now = kSampleCompanyNow(server);
    const QString key = punchesKey(now.date());
    QVariantMap punches =
        server.state().contains(key) ? server.state().value(key).toMap() : plannedUpTo(now.time());
    const KSampleWorkDay day = dayOf(now.date(), now.time(), punches);
    const QString at = now.time().toString(QStringLiteral("HH:mm"));
    const bool backFromBreak = day.state == KSampleClockState::OnBreak &&
                               (action == u"interval_return" || action == u"in");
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

QString kSampleHoursText(int minutes, KSampleLang lang)
{
    const QString mm = QStringLiteral("%1").arg(minutes % 60, 2, 10, QLatin1Char('0'));
    if (lang == KSampleLang::Ja)
        return QStringLiteral("%1時間%2分").arg(minutes / 60).arg(mm);
    return QStringLiteral("%1h%2").arg(minutes / 60).arg(mm);
}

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

QString kSampleGreeting(QTime at, KSampleLang lang)
{
    if (at.hour() >= 5 && at.hour() < 12)
        return kSamplePick(lang, "Bom dia", "おはようございます", "Good morning");
    if (at.hour() >= 12 && at.hour() < 18)
        return kSamplePick(lang, "Boa tarde", "こんにちは", "Good afternoon");
    return kSamplePick(lang, "Boa noite", "こんばんは", "Good evening");
}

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
    return locale.toString(day, QStringLiteral("dddd, d 'de' MMMM"));
}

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
        it.value() = kSampleDemoDayIn(it.value(), day);
    }
    if (object.value(QStringLiteral("name")).toString() != name &&
        object.value(QStringLiteral("title")).toString() != name)
        return object;
    static const QRegularExpression timeOfDay(QStringLiteral("^\\d{2}:\\d{2}$"));
    const auto hm = [](QTime t) {
        return t.isValid() ? t.toString(QStringLiteral("HH:mm")) : QString();
    };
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
    for (const char *key : {"out", "out_time", "exit", "last_out"})
        place(key, hm(day.out));
    static const QStringList presence = {QStringLiteral("active"), QStringLiteral("departed"),
                                         QStringLiteral("pending")};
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
    return quint32(day.toJulianDay()) * 2654435761u;
}

int dayOrders(QDate day)
{
    return day.isValid() && day.dayOfWeek() <= 5 ? 2 + int(daySeed(day) % 3) : 0;
}

} // namespace

qint64 kSampleOrderYen(QDate day, int index)
{
    if (index < 0 || index >= dayOrders(day))
        return 0;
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

KSampleSales kSampleMonthSales(const KSampleServer &server, QDate month)
{
    const QDate today = kSampleCompanyToday(server);
    KSampleSales sales;
    if (!month.isValid())
        return sales;
    const QDate first(month.year(), month.month(), 1);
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
        totals.received += row.value(QStringLiteral("total_value")).toDouble() - balance;
        if (balance <= 0.000001)
            continue;
        totals.open += balance;
        const qint64 days = today.daysTo(
            QDate::fromString(row.value(QStringLiteral("due_iso")).toString(), Qt::ISODate));
        if (days < 0) {
            totals.overdue += balance;
            ++totals.overdueCount;
            continue;
        }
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

KSampleAiUse kSampleAiUseOn(const KSampleServer &server, QDate day)
{
    const QDateTime now = kSampleCompanyNow(server);
    KSampleAiUse use;
    if (!day.isValid() || day > now.date())
        return use;
    // Weekdays busy, the weekend quiet; each day a little different (by its number).
    static const int kWeekly[] = {92, 100, 97, 88, 81, 24, 12};
    const double weight = kWeekly[day.dayOfWeek() - 1] * (0.9 + 0.01 * (day.day() % 9));
    double part = 1.0;
    if (day == now.date()) {
        const int minutes = now.time().hour() * 60 + now.time().minute();
        part = std::clamp((minutes - 8 * 60) / 600.0, 0.0, 1.0);
    }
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
    for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
        const KSampleAiUse on = kSampleAiUseOn(server, day);
        use.calls += on.calls;
        use.tokens += on.tokens;
        use.costYen += on.costYen;
    }
    return use;
}

#ifndef BRISEL_SAMPLE_RELEASED_VERSION
#define BRISEL_SAMPLE_RELEASED_VERSION "1.0.0"
#endif

QString kSampleReleasedVersion()
{
    return QStringLiteral(BRISEL_SAMPLE_RELEASED_VERSION);
}

QStringList kSampleEarlierVersions(int count)
{
    QStringList parts = kSampleReleasedVersion().split(u'.');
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
