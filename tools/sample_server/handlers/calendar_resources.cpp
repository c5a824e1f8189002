// The demo company's rooms, vehicle and projector.
//   GET calendar_resources_page.php?mode=day&date | mode=period[&start&end] | mode=month[&month]
//       [&kinds=room,vehicle][&time_from=HH:MM&time_to=HH:MM[&only_free=1]]
//       Day: hour bars (8–19) with bookings, notes and hourly free slots (past ones flagged,
//       the van's last slot not bookable). Period: resources by days (this week without
//       start; at most 31 days, longer ones cut and flagged `clamped`), the third day a
//       holiday. Month: one calendar per resource with its free days. A time window gives
//       every resource and day a verdict; `only_free` keeps the free ones, and no `rows` come
//       when nothing matches. The acme workspace has no resource booking (`ready` false).
//       Labels, resources, bookings, weekdays and notes in pt, ja or en by ui_lang.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTime>

namespace {

// Serves the booking overview of four fixed resources as hour bars for a day, a grid for a period
// or a calendar for a month. The handler builds the parts common to all views, then one branch
// adds its rows and navigation. Two sources feed them: resState computes how full a date is from
// its number, while kBooked holds the hours taken on working days, and resVerdict combines both
// for a time window. A resource is known throughout by its position in kBookable. Nothing is
// stored, so equal queries on the same date give the same occupancy.
struct BookableResource {
    const char *key;
    KSampleText label;
    const char *kind;
    KSampleText sub;
};

// Positions matter more than keys here: kBooked, resState, the notes and the slot rules refer to 0
// to 3, and the loops below stop at 4. Reordering or adding an entry means changing all of those.
const BookableResource kBookable[] = {
    {"room:12",
     {"", "Sala A", "会議室 A", "Room A"},
     "room",
     {"", "8 lugares · projetor", "8 席・プロジェクター", "8 seats · projector"}},
    {"room:14", {"", "Sala B", "会議室 B", "Room B"}, "room", {"", "4 lugares", "4 席", "4 seats"}},
    {"vehicle:3",
     {"", "Van", "バン", "Van"},
     "vehicle",
     {"", "Hiace · placa BRS-2291", "ハイエース・ナンバー BRS-2291", "Hiace · plate BRS-2291"}},
    {"equipment:7",
     {"", "Projetor", "プロジェクター", "Projector"},
     "equipment",
     {"", "Epson portátil", "エプソン携帯型", "Portable Epson"}},
};

// Reads the three language fields only; the first member of the text, left empty in the tables
// here, plays no part.
QString inLang(const KSampleText &text, KSampleLang lang)
{
    return kSamplePick(lang, text.pt, text.ja, text.en);
}

struct BookedTime {
    // Index into kBookable, not a key.
    int resource;
    int from;
    // The end is exclusive: a booking until 11:30 leaves a window starting at 11:30 free.
    int to;
    KSampleText title;
    const char *user;
    const char *origin;
};

// Bookings of every working day, in minutes after midnight.
const BookedTime kBooked[] = {
    {0,
     10 * 60,
     11 * 60 + 30,
     {"", "Reunião semanal de produção", "週次生産会議", "Weekly production meeting"},
     "Ana",
     "meeting"},
    {0,
     14 * 60,
     15 * 60,
     {"", "Treinamento de segurança", "安全教育", "Safety training"},
     "Hugo",
     "booking"},
    {1, 9 * 60, 12 * 60, {"", "Entrevistas", "面接", "Interviews"}, "Larissa", "booking"},
    {2,
     13 * 60,
     17 * 60,
     {"", "Entrega em Campinas", "カンピーナスへの配送", "Delivery to Campinas"},
     "João",
     "booking"},
};

// Starts with Sunday to match resSundayFirst, whereas the week rows of the month view start with
// Monday.
const KSampleText kResDow[] = {{"", "dom", "日", "Sun"}, {"", "seg", "月", "Mon"},
                               {"", "ter", "火", "Tue"}, {"", "qua", "水", "Wed"},
                               {"", "qui", "木", "Thu"}, {"", "sex", "金", "Fri"},
                               {"", "sáb", "土", "Sat"}};

// Maps Qt's Monday 1 to Sunday 7 onto Sunday 0 to Saturday 6, the index kResDow expects.
int resSundayFirst(QDate day)
{
    return day.dayOfWeek() % 7;
}

// How booked a resource is on a day: the projector is free, weekends are free, the rest
// follows the day of the month.
QString resState(int resource, QDate day, int *count)
{
    *count = 0;
    // Returns with the count still at 0, before the formula, so neither the projector nor a
    // weekend can ever be booked up.
    if (resource == 3 || day.dayOfWeek() >= 6)
        return QStringLiteral("free");
    // Gives 0 to 4 and repeats every five days of the month. For Sala A (index 0), day 5 gives 35
    // % 5 = 0, full; day 3 gives 21 % 5 = 1, partial; day 4 gives 28 % 5 = 3, free. The resource
    // term shifts the pattern, so Sala B is full on day 1: (7 + 3) % 5 = 0.
    const int h = (day.day() * 7 + resource * 3) % 5;
    if (h == 0) {
        *count = 4;
        return QStringLiteral("full");
    }
    // Covers 1 and 2, as 0 has returned already; 3 and 4 fall through to free with a count of 0.
    if (h <= 2) {
        *count = 2;
        return QStringLiteral("partial");
    }
    return QStringLiteral("free");
}

// Gives -1 for empty or unreadable text, which stays distinct from midnight's 0. "24:00" is no
// valid QTime either, so the latest possible value is 23:59, or 1439.
int resMinutes(const QString &text)
{
    const QTime time = QTime::fromString(text, QStringLiteral("HH:mm"));
    return time.isValid() ? time.hour() * 60 + time.minute() : -1;
}

// Whether a resource is free on a day between two minutes.
QString resVerdict(int resource, QDate day, int from, int to)
{
    // resState writes through the pointer without testing it, so a variable is needed although the
    // count is not used here.
    int count = 0;
    const QString state = resState(resource, day, &count);
    // A full day is busy for every window, even one that touches no entry of kBooked.
    if (state == u"full")
        return QStringLiteral("busy");
    // Weekends must leave here, because kBooked has no weekday of its own and would otherwise
    // apply to them. A working day that is free by its state still goes on to the bookings.
    if (state == u"free" && day.dayOfWeek() >= 6)
        return QStringLiteral("free");
    // Two spans overlap when each starts before the other ends. For Sala A's 600–690, a window of
    // 660–720 is busy, while 690–720 is free because 690 < 690 fails.
    for (const BookedTime &booked : kBooked)
        if (booked.resource == resource && booked.from < to && from < booked.to)
            return QStringLiteral("busy");
    return QStringLiteral("free");
}

// Valid for 0 to 1439 only: 690 gives "11:30", but 1440 would make an invalid QTime and an empty
// string. The callers stay at 19:00 or earlier.
QString resHm(int minutes)
{
    return QTime(minutes / 60, minutes % 60).toString(QStringLiteral("HH:mm"));
}

const KSampleRoute calendarResourcesRoute(
    "GET", "/api/mobile/brisel/v1/calendar_resources_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // The check comes first, so a refused request costs no page building and gets nothing
        // further from this handler.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const KSampleLang lang = kSampleLangOf(request);
        // Texts are chosen while the page is being built, so each new one needs its three
        // languages at the place where it is used.
        const auto pick = [lang](const char *pt, const char *ja, const char *en) {
            return kSamplePick(lang, pt, ja, en);
        };
        const QDate today = kSampleCompanyToday();
        // An empty mode means day. Any value other than "period" or "month" also ends in the day
        // branch, but without an error to tell the client.
        const QString mode = request.queryValue(QStringLiteral("mode")).isEmpty()
                                 ? QStringLiteral("day")
                                 : request.queryValue(QStringLiteral("mode"));
        // An empty list means no restriction, not that no kind is wanted.
        const QStringList kinds =
            request.queryValue(QStringLiteral("kinds")).split(u',', Qt::SkipEmptyParts);
        const int windowFrom = resMinutes(request.queryValue(QStringLiteral("time_from")));
        const int windowTo = resMinutes(request.queryValue(QStringLiteral("time_to")));
        // Both ends must be readable and the second later than the first. A window across
        // midnight, such as 22:00 to 02:00, therefore counts as none.
        const bool window = windowFrom >= 0 && windowTo > windowFrom;
        // Tying the flag to a valid window means only_free alone filters nothing, and kept never
        // passes -1 on to resVerdict.
        const bool onlyFree = window && request.queryValue(QStringLiteral("only_free")) == u"1";

        const QJsonObject labels{
            {QStringLiteral("window"), pick("Janela de horário", "時間帯", "Time window")},
            {QStringLiteral("only_free"),
             pick("Só os livres na janela", "時間帯に空いているものだけ",
                  "Only free in the window")},
            {QStringLiteral("win"),
             QJsonObject{{QStringLiteral("free"),
                          pick("Livre na janela", "時間帯に空き", "Free in the window")},
                         {QStringLiteral("busy"),
                          pick("Ocupado na janela", "時間帯に予約あり", "Busy in the window")}}},
            {QStringLiteral("click_free"), pick("Toque num horário livre para criar o evento.",
                                                "空いている時間をタップして予定を作成します。",
                                                "Tap a free slot to create the event.")},
            {QStringLiteral("no_create"),
             pick("Você não pode reservar este horário.", "この時間は予約できません。",
                  "You cannot book this slot.")},
            {QStringLiteral("free_day"), pick("Livre o dia todo", "終日空き", "Free all day")},
            {QStringLiteral("none"), pick("Nenhum recurso cadastrado.",
                                          "登録された設備はありません。", "No resources yet.")},
            {QStringLiteral("no_match"),
             pick("Nenhum recurso livre nessa janela.", "この時間帯に空いている設備はありません。",
                  "No resource is free in that window.")},
            {QStringLiteral("limit_hint"),
             pick("Até 31 dias por consulta; períodos maiores são cortados.",
                  "1 回の検索は 31 日まで。それより長い期間は切り詰めます。",
                  "Up to 31 days per search; longer periods are cut.")},
        };
        const auto shortcut = [](const char *key, const QString &label, QDate from, QDate to) {
            return QJsonObject{{QStringLiteral("key"), QLatin1String(key)},
                               {QStringLiteral("label"), label},
                               {QStringLiteral("start"), from.toString(Qt::ISODate)},
                               {QStringLiteral("end"), to.toString(Qt::ISODate)}};
        };
        // Steps back to the Monday of the current week: on Wednesday 1 - 3 = -2 days, on Sunday 1
        // - 7 = -6. It serves both the shortcut and the default period.
        const QDate monday = today.addDays(1 - today.dayOfWeek());
        // The part that does not depend on the mode. `ready` is decided here from the host prefix
        // or the `tenant` parameter, and read back at the end to decide whether rows are sent.
        QJsonObject page{
            {QStringLiteral("title"), pick("Salas, veículos e equipamentos", "会議室・車両・備品",
                                           "Rooms, vehicles and equipment")},
            {QStringLiteral("ready"), !request.host().startsWith(u"acme.") &&
                                          request.queryValue(QStringLiteral("tenant")) != u"acme"},
            {QStringLiteral("labels"), labels},
            {QStringLiteral("today"), today.toString(Qt::ISODate)},
            {QStringLiteral("modes"),
             QJsonArray{QJsonObject{{QStringLiteral("value"), QStringLiteral("day")},
                                    {QStringLiteral("label"), pick("Dia", "日", "Day")}},
                        QJsonObject{{QStringLiteral("value"), QStringLiteral("period")},
                                    {QStringLiteral("label"), pick("Período", "期間", "Period")}},
                        QJsonObject{{QStringLiteral("value"), QStringLiteral("month")},
                                    {QStringLiteral("label"), pick("Mês", "月", "Month")}}}},
            {QStringLiteral("shortcuts"),
             QJsonArray{shortcut("week", pick("Esta semana", "今週", "This week"), monday,
                                 monday.addDays(6)),
                        shortcut("next7", pick("Próximos 7 dias", "今後 7 日間", "Next 7 days"),
                                 today, today.addDays(6))}},
            {QStringLiteral("kinds"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("value"), QStringLiteral("room")},
                             {QStringLiteral("label"), pick("Salas", "会議室", "Rooms")}},
                 QJsonObject{{QStringLiteral("value"), QStringLiteral("vehicle")},
                             {QStringLiteral("label"), pick("Veículos", "車両", "Vehicles")}},
                 QJsonObject{
                     {QStringLiteral("value"), QStringLiteral("equipment")},
                     {QStringLiteral("label"), pick("Equipamentos", "備品", "Equipment")}}}},
            {QStringLiteral("legend"),
             QJsonArray{
                 QJsonObject{{QStringLiteral("state"), QStringLiteral("free")},
                             {QStringLiteral("label"), pick("Livre", "空き", "Free")}},
                 QJsonObject{
                     {QStringLiteral("state"), QStringLiteral("partial")},
                     {QStringLiteral("label"), pick("Parcial", "一部予約", "Partly booked")}},
                 QJsonObject{{QStringLiteral("state"), QStringLiteral("full")},
                             {QStringLiteral("label"), pick("Lotado", "満室", "Fully booked")}},
                 QJsonObject{{QStringLiteral("state"), QStringLiteral("meeting")},
                             {QStringLiteral("label"), pick("Reunião", "会議", "Meeting")}}}},
        };

        // Which resources the filters keep, and the window verdict of one day.
        const auto kept = [&](int resource, QDate day) {
            // The kind is tested first, so resources of other kinds are dropped whatever their
            // verdict.
            if (!kinds.isEmpty() && !kinds.contains(QLatin1String(kBookable[resource].kind)))
                return false;
            return !onlyFree || resVerdict(resource, day, windowFrom, windowTo) == u"free";
        };
        const auto verdict = [&](int resource, QDate day) {
            // Without a window the `win` field is still sent, but empty, so the client can tell
            // "not asked" from "free" and "busy".
            return window ? resVerdict(resource, day, windowFrom, windowTo) : QString();
        };
        QJsonArray rows;

        if (mode == u"period") {
            QDate start =
                QDate::fromString(request.queryValue(QStringLiteral("start")), Qt::ISODate);
            QDate end = QDate::fromString(request.queryValue(QStringLiteral("end")), Qt::ISODate);
            // Without a usable start the given end is dropped as well; keeping it could pair this
            // Monday with an unrelated date.
            if (!start.isValid()) {
                start = monday;
                end = monday.addDays(6);
            }
            // Guarantees start <= end for everything below, the length of the paging steps
            // included.
            if (!end.isValid() || end < start)
                end = start;
            // The difference does not count the first day, so 30 means 31 days and is allowed;
            // from 31 on the end moves to start + 30.
            const bool clamped = start.daysTo(end) >= 31;
            if (clamped)
                end = start.addDays(30);
            // Counts both ends and is taken after the cut, so paging moves by the range actually
            // shown.
            const qint64 length = start.daysTo(end) + 1;
            // The holiday moves with the requested start, not with the calendar. A range of one or
            // two days ends before reaching it and shows none.
            const QDate holiday = start.addDays(2);
            QJsonArray days;
            for (QDate day = start; day <= end; day = day.addDays(1))
                days.append(QJsonObject{
                    {QStringLiteral("day"), day.day()},
                    {QStringLiteral("dow"), resSundayFirst(day)},
                    {QStringLiteral("dow_label"), inLang(kResDow[resSundayFirst(day)], lang)},
                    {QStringLiteral("is_holiday"), day == holiday},
                    {QStringLiteral("today"), day == today}});
            for (int r = 0; r < 4; ++r) {
                if (!kept(r, start))
                    continue;
                QJsonArray cells;
                for (QDate day = start; day <= end; day = day.addDays(1)) {
                    int count = 0;
                    // The holiday overrides the computed state and skips resState, which leaves
                    // its count at 0.
                    const QString state =
                        day == holiday ? QStringLiteral("closed") : resState(r, day, &count);
                    cells.append(QJsonObject{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                                             {QStringLiteral("state"), state},
                                             {QStringLiteral("count"), count},
                                             {QStringLiteral("win"), verdict(r, day)}});
                }
                rows.append(QJsonObject{{QStringLiteral("key"), QLatin1String(kBookable[r].key)},
                                        {QStringLiteral("label"), inLang(kBookable[r].label, lang)},
                                        {QStringLiteral("kind"), QLatin1String(kBookable[r].kind)},
                                        {QStringLiteral("cells"), cells}});
            }
            page.insert(QStringLiteral("days"), days);
            page.insert(QStringLiteral("range"),
                        QJsonObject{{QStringLiteral("start"), start.toString(Qt::ISODate)},
                                    {QStringLiteral("end"), end.toString(Qt::ISODate)},
                                    {QStringLiteral("clamped"), clamped}});
            // The neighbours have the same length and touch the range without overlapping. For
            // seven days, the previous one runs from start - 7 to start - 1 and the next from end
            // + 1 to end + 7.
            page.insert(
                QStringLiteral("prev"),
                QJsonObject{{QStringLiteral("start"), start.addDays(-length).toString(Qt::ISODate)},
                            {QStringLiteral("end"), start.addDays(-1).toString(Qt::ISODate)}});
            page.insert(
                QStringLiteral("next"),
                QJsonObject{{QStringLiteral("start"), end.addDays(1).toString(Qt::ISODate)},
                            {QStringLiteral("end"), end.addDays(length).toString(Qt::ISODate)}});
        } else if (mode == u"month") {
            // Appending the day lets the ISO date parser check the month too. A missing month
            // leaves just "-01", which is invalid and leads to the current month.
            QDate first = QDate::fromString(
                request.queryValue(QStringLiteral("month")) + QStringLiteral("-01"), Qt::ISODate);
            if (!first.isValid())
                first = QDate(today.year(), today.month(), 1);
            QJsonArray weeks;
            QJsonArray week;
            // Empty strings fill the days before the 1st, so each date lands in its weekday's
            // column: a month starting on Wednesday gets two, one starting on Monday none.
            for (int blank = 1; blank < first.dayOfWeek(); ++blank)
                week.append(QString());
            // Stopping at the change of month handles every month length, leap years included,
            // without computing it.
            for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
                week.append(day.toString(Qt::ISODate));
                // Only complete weeks are moved here; what remains after the loop is padded to
                // seven below.
                if (week.size() == 7) {
                    weeks.append(week);
                    week = QJsonArray();
                }
            }
            // When the month ends on a Sunday nothing is left over, and this test avoids a last
            // week made only of blanks.
            if (!week.isEmpty()) {
                while (week.size() < 7)
                    week.append(QString());
                weeks.append(week);
            }
            for (int r = 0; r < 4; ++r) {
                if (!kept(r, first))
                    continue;
                QJsonArray cells;
                // Counts whole days by resState, independent of the time window, so it may differ
                // from the number of cells whose `win` is "free".
                int freeDays = 0;
                for (QDate day = first; day.month() == first.month(); day = day.addDays(1)) {
                    int count = 0;
                    const QString state = resState(r, day, &count);
                    if (state == u"free")
                        ++freeDays;
                    cells.append(QJsonObject{{QStringLiteral("date"), day.toString(Qt::ISODate)},
                                             {QStringLiteral("state"), state},
                                             {QStringLiteral("win"), verdict(r, day)}});
                }
                rows.append(QJsonObject{{QStringLiteral("key"), QLatin1String(kBookable[r].key)},
                                        {QStringLiteral("label"), inLang(kBookable[r].label, lang)},
                                        {QStringLiteral("sub"), inLang(kBookable[r].sub, lang)},
                                        {QStringLiteral("kind"), QLatin1String(kBookable[r].kind)},
                                        {QStringLiteral("free_days"), freeDays},
                                        {QStringLiteral("cells"), cells}});
            }
            // Sent back from the parsed date, so the client learns which month was used after a
            // fallback. Since `first` is always the 1st, adding or removing a month never has to
            // shorten the day.
            page.insert(QStringLiteral("month"), first.toString(QStringLiteral("yyyy-MM")));
            page.insert(QStringLiteral("month_prev"),
                        first.addMonths(-1).toString(QStringLiteral("yyyy-MM")));
            page.insert(QStringLiteral("month_next"),
                        first.addMonths(1).toString(QStringLiteral("yyyy-MM")));
            page.insert(QStringLiteral("weeks"), weeks);
            // Monday comes first, in step with the padding of the weeks above.
            page.insert(QStringLiteral("weekday_header"),
                        QJsonArray{QStringLiteral("seg"), QStringLiteral("ter"),
                                   QStringLiteral("qua"), QStringLiteral("qui"),
                                   QStringLiteral("sex"), QStringLiteral("sáb"),
                                   QStringLiteral("dom")});
        } else {
            QDate day = QDate::fromString(request.queryValue(QStringLiteral("date")), Qt::ISODate);
            if (!day.isValid())
                day = today;
            // Lets one comparison below serve all dates: 1440 makes every slot of an earlier day
            // past, -1 none of a later day, and today uses the clock in Japan. The value is also
            // sent as `now_min`.
            const int nowMin = day < today   ? 24 * 60
                               : day > today ? -1
                                             : kSampleJapanNow().time().hour() * 60 +
                                                   kSampleJapanNow().time().minute();
            const bool weekend = day.dayOfWeek() >= 6;
            for (int r = 0; r < 4; ++r) {
                if (!kept(r, day))
                    continue;
                const QString key = QLatin1String(kBookable[r].key);
                QJsonArray items;
                // The bars come from kBooked directly and not from resState. On weekends the list
                // stays empty, which in turn frees every slot and sets `free_all_day`.
                if (!weekend)
                    for (const BookedTime &booked : kBooked)
                        if (booked.resource == r)
                            items.append(QJsonObject{
                                {QStringLiteral("start_min"), booked.from},
                                {QStringLiteral("end_min"), booked.to},
                                {QStringLiteral("from"), resHm(booked.from)},
                                {QStringLiteral("to"), resHm(booked.to)},
                                {QStringLiteral("title"), inLang(booked.title, lang)},
                                {QStringLiteral("user_name"), QString::fromUtf8(booked.user)},
                                {QStringLiteral("origin"), QLatin1String(booked.origin)}});
                QJsonArray freeSlots;
                // Eleven slots of one hour, the last from 18:00 to 19:00. The limits have to match
                // the `span` sent below, which describes the same hours to the client.
                for (int hour = 8; hour < 19; ++hour) {
                    const int from = hour * 60;
                    bool busy = false;
                    // Any overlap removes the whole hour. Sala A's booking from 10:00 to 11:30
                    // takes the slots at 10 and 11, so the free half hour from 11:30 is not
                    // offered and the next slot starts at 12:00.
                    for (const QJsonValue &item : items)
                        busy = busy || (item[QStringLiteral("start_min")].toInt() < from + 60 &&
                                        from < item[QStringLiteral("end_min")].toInt());
                    if (busy)
                        continue;
                    const QString date = day.toString(Qt::ISODate);
                    // Start and end are local times without an offset, joined from the shown date
                    // and the slot's hour.
                    QJsonObject create{{QStringLiteral("start"), date + u'T' + resHm(from)},
                                       {QStringLiteral("end"), date + u'T' + resHm(from + 60)}};
                    // The projector's slots name no resource: the row's key stands for it.
                    if (r != 3)
                        create.insert(QStringLiteral("rb"), key);
                    // Past slots stay in the list and are only flagged. A slot is past once it has
                    // ended: at 10:30 (630) the one from 9 is, as 630 >= 600, but the one from 10
                    // is not, as 630 < 660.
                    freeSlots.append(
                        QJsonObject{{QStringLiteral("from"), resHm(from)},
                                    {QStringLiteral("to"), resHm(from + 60)},
                                    {QStringLiteral("past"), nowMin >= from + 60},
                                    {QStringLiteral("can_create"), !(r == 2 && hour == 18)},
                                    {QStringLiteral("create"), create}});
                }
                // Present in every row, and empty for the resources without a note. The two notes
                // are tied to the positions of the van (2) and Sala A (0).
                QJsonArray notes;
                if (r == 2)
                    notes.append(pick("Devolver com o tanque cheio.", "満タンで返却してください。",
                                      "Return it with a full tank."));
                if (r == 0)
                    notes.append(pick("Projetor da sala em manutenção até sexta.",
                                      "会議室のプロジェクターは金曜まで点検中です。",
                                      "The room's projector is in maintenance until Friday."));
                // `free_all_day` looks at the bookings alone, so it holds every day for the
                // projector, which has none in kBooked. It does not follow from `win`, which can
                // be busy on a day that resState calls full.
                rows.append(QJsonObject{{QStringLiteral("key"), key},
                                        {QStringLiteral("label"), inLang(kBookable[r].label, lang)},
                                        {QStringLiteral("sub"), inLang(kBookable[r].sub, lang)},
                                        {QStringLiteral("kind"), QLatin1String(kBookable[r].kind)},
                                        {QStringLiteral("win"), verdict(r, day)},
                                        {QStringLiteral("items"), items},
                                        {QStringLiteral("slots"), freeSlots},
                                        {QStringLiteral("free_all_day"), items.isEmpty()},
                                        {QStringLiteral("notes"), notes}});
            }
            // The date actually shown, which is today when the request had none or an unreadable
            // one; the neighbours are counted from it.
            page.insert(QStringLiteral("date"), day.toString(Qt::ISODate));
            page.insert(QStringLiteral("prev"), day.addDays(-1).toString(Qt::ISODate));
            page.insert(QStringLiteral("next"), day.addDays(1).toString(Qt::ISODate));
            page.insert(QStringLiteral("span"), QJsonObject{{QStringLiteral("from_hour"), 8},
                                                            {QStringLiteral("to_hour"), 19}});
            page.insert(QStringLiteral("now_min"), nowMin);
        }
        // The field is left out instead of being sent as an empty array, both when the filters
        // keep nothing and when `ready` is false. The rest of the page, navigation included, is
        // sent in either case.
        if (!rows.isEmpty() && page.value(QStringLiteral("ready")).toBool())
            page.insert(QStringLiteral("rows"), rows);
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace
