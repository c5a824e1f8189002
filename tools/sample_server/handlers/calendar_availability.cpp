// The demo company's availability finder.
//   GET calendar_availability_page.php?start&end&hour_from&hour_to&min_minutes[&picker=0]
//       [&users=ids][&resources=keys][&q=text]
//       who of the chosen people and rooms is free when, day by day over the range (at most
//       31 days: a longer range is cut and flagged `clamped`; more than 20 people are cut and
//       flagged `truncated`). Without `users` and `resources` the server chooses Ana (7), Bo (8)
//       and "room:12". Mondays, Wednesdays and Fridays have free time for everybody (09:00–10:30
//       and 14:00–15:00 inside the asked hours), Tuesdays are blocked by the chosen people,
//       Thursdays are the company's day off, weekends and past days are never candidates.
//       `picker` (people, departments, rooms and a vehicle) comes unless `picker=0`; `q` narrows
//       its people. Its texts in pt, ja or en by ui_lang.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Answers the availability query with data computed on the spot from constant tables and the day
// of the week, keeping nothing between requests. The route handler first turns the query into a
// bounded range, hour limits and a selection, then calls availabilityDay once per date and
// collects the candidate dates from what it returns. The name and label lookups are shared by the
// selection and the day rows, so an unknown id or key still gets an entry. The page is put
// together in Portuguese and goes through the phrase table as the last step, which is why new
// texts need a matching phrase.
struct AvailabilityPerson {
    int id;
    const char *name;
    // Zero-based index into kAvailabilityDepartments, used without a bounds check, so it must stay
    // between 0 and 5. The picker sends the same department with an id one higher.
    int department;
};

// The order is significant: people refer to these names by position and the picker numbers them
// from it. Inserting a name in the middle would move people to other departments.
const char *const kAvailabilityDepartments[] = {"Escritório", "Produção",   "Logística",
                                                "Qualidade",  "Manutenção", "Vendas"};

// Forty people over six departments; the demo user is 7.
const AvailabilityPerson kAvailabilityPeople[] = {
    {7, "Ana", 0},       {8, "Bo", 1},        {9, "Carla", 2},     {10, "Diego", 1},
    {11, "Eduarda", 0},  {12, "Fábio", 1},    {13, "Gabriela", 2}, {14, "Hugo", 4},
    {15, "Isabela", 0},  {16, "João", 2},     {17, "Kenji", 1},    {18, "Larissa", 5},
    {19, "Marcos", 2},   {20, "Natália", 3},  {21, "Otávio", 2},   {22, "Paula", 5},
    {23, "Rafael", 1},   {24, "Sabrina", 2},  {25, "Thiago", 4},   {26, "Úrsula", 0},
    {27, "Vinícius", 1}, {28, "Wagner", 4},   {29, "Yuki", 3},     {30, "Zélia", 1},
    {31, "André", 2},    {32, "Beatriz", 3},  {33, "Caio", 0},     {34, "Daniela", 1},
    {35, "Emerson", 4},  {36, "Fernanda", 5}, {37, "Gustavo", 1},  {38, "Helena", 3},
    {39, "Igor", 1},     {40, "Juliana", 0},  {41, "Leonardo", 2}, {42, "Mariana", 3},
    {43, "Nelson", 4},   {44, "Priscila", 5}, {45, "Rodrigo", 5},  {46, "Sílvia", 3},
};

struct AvailabilityResource {
    // Has the same form as the entries of the `resources` parameter and is compared with them
    // exactly, including case.
    const char *key;
    const char *label;
    const char *kind;
    const char *sub;
};

const AvailabilityResource kAvailabilityResources[] = {
    {"room:12", "Sala A", "room", "8 lugares · projetor"},
    {"room:14", "Sala B", "room", "4 lugares"},
    {"vehicle:3", "Van Hiace", "vehicle", "Placa BRS-2291"},
};

// Searches the table from the start and returns an empty string for an unknown id. Callers rely on
// that to choose a substitute: null in the selection, "#99" for id 99 in rows and blockers.
QString availabilityPersonName(int id)
{
    for (const AvailabilityPerson &person : kAvailabilityPeople)
        if (person.id == id)
            return QString::fromUtf8(person.name);
    return {};
}

// An unknown key gives an empty string here. The selection sends that empty label as it is, while
// the day rows show the key in its place.
QString availabilityResourceLabel(const QString &key)
{
    for (const AvailabilityResource &resource : kAvailabilityResources)
        if (key == QLatin1String(resource.key))
            return QString::fromUtf8(resource.label);
    return {};
}

// Only the people are narrowed by the search; departments and resources come in full whatever it
// holds.
QJsonObject availabilityPicker(const QString &search)
{
    QJsonArray people;
    for (const AvailabilityPerson &person : kAvailabilityPeople) {
        const QString name = QString::fromUtf8(person.name);
        const QString department = QString::fromUtf8(kAvailabilityDepartments[person.department]);
        // A person stays when either the name or the department contains the text, so "prod" keeps
        // the ten people of Produção although none of their names match. The comparison uses the
        // Portuguese department names, because translation happens later on the finished page.
        if (!search.isEmpty() && !name.contains(search, Qt::CaseInsensitive) &&
            !department.contains(search, Qt::CaseInsensitive))
            continue;
        people.append(QJsonObject{{QStringLiteral("id"), person.id},
                                  {QStringLiteral("name"), name},
                                  {QStringLiteral("department"), department},
                                  {QStringLiteral("self"), person.id == 7}});
    }
    // Members are gathered from the full table and not from the filtered list, so a department may
    // name ids that a search has removed from `people`.
    QJsonArray departments;
    // The bound must equal the number of entries in kAvailabilityDepartments.
    for (int index = 0; index < 6; ++index) {
        QJsonArray members;
        for (const AvailabilityPerson &person : kAvailabilityPeople)
            if (person.department == index)
                members.append(person.id);
        departments.append(QJsonObject{
            {QStringLiteral("id"), index + 1},
            {QStringLiteral("name"), QString::fromUtf8(kAvailabilityDepartments[index])},
            {QStringLiteral("member_ids"), members}});
    }
    QJsonArray resources;
    for (const AvailabilityResource &resource : kAvailabilityResources)
        resources.append(QJsonObject{{QStringLiteral("key"), QLatin1String(resource.key)},
                                     {QStringLiteral("label"), QString::fromUtf8(resource.label)},
                                     {QStringLiteral("kind"), QLatin1String(resource.kind)},
                                     {QStringLiteral("sub"), QString::fromUtf8(resource.sub)}});
    return QJsonObject{{QStringLiteral("people"), people},
                       {QStringLiteral("departments"), departments},
                       {QStringLiteral("resources"), resources}};
}

QJsonObject availabilityRange(const char *from, const char *to, const char *kind = nullptr)
{
    QJsonObject range{{QStringLiteral("from"), QLatin1String(from)},
                      {QStringLiteral("to"), QLatin1String(to)}};
    // Without a kind the field is left out altogether instead of being sent empty; in this file
    // only the "absence" range has one.
    if (kind)
        range.insert(QStringLiteral("kind"), QLatin1String(kind));
    return range;
}

// Minutes of "HH:MM".
/// The page's own texts in the languages the workspace answers in.
const KSamplePhrase kAvailabilityPhrases[] = {
    {"Escritório", "事務所", "Office"},
    {"Produção", "製造", "Production"},
    {"Logística", "物流", "Logistics"},
    {"Qualidade", "品質", "Quality"},
    {"Manutenção", "保全", "Maintenance"},
    {"Vendas", "営業", "Sales"},
    {"Sala A", "会議室 A", "Room A"},
    {"Sala B", "会議室 B", "Room B"},
    {"8 lugares · projetor", "8 席 · プロジェクター", "8 seats · projector"},
    {"4 lugares", "4 席", "4 seats"},
    {"Van Hiace", "ハイエース", "Hiace van"},
    {"Placa BRS-2291", "ナンバー BRS-2291", "Plate BRS-2291"},
    {"dom", "日", "Sun"},
    {"seg", "月", "Mon"},
    {"ter", "火", "Tue"},
    {"qua", "水", "Wed"},
    {"qui", "木", "Thu"},
    {"sex", "金", "Fri"},
    {"sáb", "土", "Sat"},
    {"Folga da empresa", "会社休日", "Company day off"},
    {"Dias com horário livre para todos", "全員が空いている日", "Days with free time for everyone"},
    {"Nenhum dia com todos livres neste período.", "この期間に全員が空いている日はありません。",
     "No day in this period has everyone free."},
    {"Todos livres nestes horários:", "全員が空いている時間:", "Everyone free at these times:"},
    {"Outros dias", "その他の日", "Other days"},
    {"Mostramos só livre ou ocupado, nunca o assunto dos compromissos.",
     "空き・予定ありだけを表示し、予定の件名は表示しません。",
     "Only free or busy is shown, never what the appointments are about."},
    {"Até 31 dias por consulta; períodos maiores são cortados.",
     "1 回の検索は 31 日まで。長い期間は切り詰められます。",
     "Up to 31 days per search; longer periods are cut."},
    {"Disponibilidade de membros", "メンバーの空き状況", "Member availability"},
    {"Hoje", "今日", "Today"},
    {"Esta semana", "今週", "This week"},
    {"Próxima semana", "来週", "Next week"},
    {"Criar enquete de datas", "日程調整を作成", "Create a date poll"},
    {"Ver enquetes de datas", "日程調整を見る", "See date polls"},
};

// Reads fixed positions, two digits before the colon and two after it: "10:30" gives 10 * 60 + 30
// = 630. Nothing checks the format, so the hour needs its leading zero; the callers here pass
// literals.
int availabilityMinutes(const char *time)
{
    const QString text = QLatin1String(time);
    return text.left(2).toInt() * 60 + text.mid(3, 2).toInt();
}

// Builds one of two shapes. A candidate day carries `free_slots` and `rows`, any other day only
// `blocked_by`, so a reader has to look at `candidate` before expecting either.
QJsonObject availabilityDay(QDate day, const QList<int> &users, const QStringList &resources,
                            int hourFrom, int hourTo, int minMinutes)
{
    static const char *const kDow[] = {"dom", "seg", "ter", "qua", "qui", "sex", "sáb"};
    const QString date = day.toString(Qt::ISODate);
    // Qt counts Monday as 1 and Sunday as 7; the remainder turns Sunday into 0 and leaves the
    // others alone, which matches the order of kDow.
    const int dow = day.dayOfWeek() % 7;
    const bool weekend = dow == 0 || dow == 6;
    // Today is not past, so it can still be a candidate, and its slots are offered whatever the
    // time of day.
    const bool past = day < kSampleCompanyToday();
    const bool holiday = dow == 4;
    const bool blocked = dow == 2;
    QJsonObject out{
        {QStringLiteral("date"), date},
        {QStringLiteral("dow_label"), QString::fromUtf8(kDow[dow])},
        {QStringLiteral("holiday"), holiday ? QStringLiteral("Folga da empresa") : QString()},
        {QStringLiteral("weekend"), weekend},
        {QStringLiteral("past"), past}};
    // Only this room is ever attached to a slot. Any other chosen resource leaves the value empty,
    // though it still gets its own row below.
    const QString rb =
        resources.contains(QStringLiteral("room:12")) ? QStringLiteral("room:12") : QString();
    QJsonArray freeSlots;
    for (const auto &[from, to] : {std::pair{"09:00", "10:30"}, std::pair{"14:00", "15:00"}}) {
        const int length = availabilityMinutes(to) - availabilityMinutes(from);
        // A slot is kept whole or dropped, never trimmed to the asked hours. With hour_from 10 the
        // 09:00 slot goes entirely; with min_minutes 75 the morning slot (90 minutes) stays and
        // the afternoon one (60) goes.
        if (availabilityMinutes(from) < hourFrom * 60 || availabilityMinutes(to) > hourTo * 60 ||
            length < minMinutes)
            continue;
        freeSlots.append(QJsonObject{{QStringLiteral("from"), QLatin1String(from)},
                                     {QStringLiteral("to"), QLatin1String(to)},
                                     {QStringLiteral("minutes"), length},
                                     {QStringLiteral("start"), date + u'T' + QLatin1String(from)},
                                     {QStringLiteral("end"), date + u'T' + QLatin1String(to)},
                                     {QStringLiteral("rb"), rb}});
    }
    // The slot test comes on top of the calendar rules: a free Monday stops being a candidate when
    // the hours or the minimum length have removed both slots.
    const bool candidate = !weekend && !past && !holiday && !blocked && !freeSlots.isEmpty();
    out.insert(QStringLiteral("candidate"), candidate);
    if (!candidate) {
        QJsonArray blockers;
        // Names are given only for Tuesdays. Weekends, days off, past days of other weekdays and
        // days without a fitting slot send an empty list, so an empty `blocked_by` does not mean
        // the day is free.
        if (blocked)
            for (const int id : users)
                blockers.append(availabilityPersonName(id).isEmpty() ? QStringLiteral("#%1").arg(id)
                                                                     : availabilityPersonName(id));
        out.insert(QStringLiteral("blocked_by"), blockers);
        return out;
    }
    out.insert(QStringLiteral("free_slots"), freeSlots);
    QJsonArray rows;
    // The busy pattern follows the position in the selection, not the person, so the same id can
    // look different when the order changes. By default Ana is at 0 and gets the first pattern, Bo
    // at 1 the second.
    int index = 0;
    for (const int id : users) {
        const QString name = availabilityPersonName(id);
        QJsonArray busy;
        // Every pattern must keep clear of 09:00–10:30 and 14:00–15:00. Ranges may touch them, as
        // 10:30–12:00 does, but an overlap would contradict the slots already announced for
        // everybody.
        if (index % 3 == 0) {
            busy.append(availabilityRange("10:30", "12:00"));
            busy.append(availabilityRange("15:00", "16:30"));
        } else if (index % 3 == 1) {
            busy.append(availabilityRange("08:00", "09:00"));
            busy.append(availabilityRange("16:00", "19:00", "absence"));
        } else {
            busy.append(availabilityRange("12:00", "13:00"));
        }
        // These free ranges are fixed and do not shrink with the asked hours or minimum length,
        // unlike `free_slots`.
        rows.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("user")},
            {QStringLiteral("name"), name.isEmpty() ? QStringLiteral("#%1").arg(id) : name},
            {QStringLiteral("free"), true},
            {QStringLiteral("busy_ranges"), busy},
            {QStringLiteral("free_ranges"), QJsonArray{availabilityRange("09:00", "10:30"),
                                                       availabilityRange("14:00", "15:00")}}});
        ++index;
    }
    // Every resource gets the same ranges, known or not. Their busy time, 11:00–12:30, also lies
    // between the two common slots.
    for (const QString &key : resources) {
        const QString label = availabilityResourceLabel(key);
        rows.append(QJsonObject{
            {QStringLiteral("type"), QStringLiteral("resource")},
            {QStringLiteral("name"), label.isEmpty() ? key : label},
            {QStringLiteral("free"), true},
            {QStringLiteral("busy_ranges"), QJsonArray{availabilityRange("11:00", "12:30")}},
            {QStringLiteral("free_ranges"), QJsonArray{availabilityRange("08:00", "11:00"),
                                                       availabilityRange("12:30", "19:00")}}});
    }
    out.insert(QStringLiteral("rows"), rows);
    return out;
}

const KSampleRoute calendarAvailabilityRoute(
    "GET", "/api/mobile/brisel/v1/calendar_availability_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // On refusal the handler stops before reading any parameter and adds no answer of its own.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QDate today = kSampleCompanyToday();
        // Taking ten characters lets a full date and time such as "yyyy-MM-ddTHH:mm" pass as its
        // date part. A missing or unreadable value becomes today.
        QDate start =
            QDate::fromString(request.queryValue(QStringLiteral("start")).left(10), Qt::ISODate);
        if (!start.isValid())
            start = today;
        QDate end =
            QDate::fromString(request.queryValue(QStringLiteral("end")).left(10), Qt::ISODate);
        // A missing, unreadable or earlier end gives a range of one day, so the loop over the days
        // always runs at least once.
        if (!end.isValid() || end < start)
            end = start;
        // daysTo leaves out the first day: a difference of 30 is already 31 days and passes, 31 is
        // cut back to start + 30.
        const bool clamped = start.daysTo(end) >= 31;
        if (clamped)
            end = start.addDays(30);
        const int hourFrom = qBound(0, request.queryValue(QStringLiteral("hour_from")).toInt(), 23);
        int hourTo = request.queryValue(QStringLiteral("hour_to")).toInt();
        // A missing hour_to reads as 0, which is never above hourFrom, so it ends up here as 19
        // too.
        if (hourTo <= hourFrom || hourTo > 24)
            hourTo = 19;
        int minMinutes = request.queryValue(QStringLiteral("min_minutes")).toInt();
        if (minMinutes <= 0)
            minMinutes = 30;

        const QString usersText = request.queryValue(QStringLiteral("users"));
        const QString resourcesText = request.queryValue(QStringLiteral("resources"));
        // The defaults apply only when both lists are empty. Choosing just a room therefore leaves
        // the people empty instead of adding Ana and Bo.
        const bool chosen = !usersText.isEmpty() || !resourcesText.isEmpty();
        QList<int> users;
        QStringList resources;
        if (!chosen) {
            users = {7, 8};
            resources = {QStringLiteral("room:12")};
        } else {
            // Text that is not a number becomes id 0, which nobody has, and is then treated like
            // any unknown person. Repeated ids stay repeated.
            for (const QString &id : usersText.split(u',', Qt::SkipEmptyParts))
                users.append(id.toInt());
            resources = resourcesText.split(u',', Qt::SkipEmptyParts);
        }
        const bool truncated = users.size() > 20;
        // The first twenty in request order remain. Cutting before the selection and the days are
        // built keeps both on the same people; resources have no such limit.
        if (truncated)
            users = users.mid(0, 20);

        QJsonArray selectedUsers;
        for (const int id : users) {
            const QString name = availabilityPersonName(id);
            QJsonObject entry{{QStringLiteral("id"), id}};
            // An explicit null marks an unknown person; a QJsonValue made from the empty string
            // would be sent as "" instead.
            entry.insert(QStringLiteral("name"), name.isEmpty() ? QJsonValue() : QJsonValue(name));
            selectedUsers.append(entry);
        }
        QJsonArray selectedResources;
        for (const QString &key : resources)
            selectedResources.append(
                QJsonObject{{QStringLiteral("key"), key},
                            {QStringLiteral("label"), availabilityResourceLabel(key)}});

        QJsonArray days;
        QJsonArray candidates;
        for (QDate day = start; day <= end; day = day.addDays(1)) {
            const QJsonObject entry =
                availabilityDay(day, users, resources, hourFrom, hourTo, minMinutes);
            // The date is taken from the finished entry, so `candidate_dates` cannot disagree with
            // the flags in `days`.
            if (entry.value(QStringLiteral("candidate")).toBool())
                candidates.append(entry.value(QStringLiteral("date")));
            days.append(entry);
        }
        // The Sunday on or before today. From there +1 to +5 is Monday to Friday and +8 to +12 the
        // same days a week later; on a Sunday, "this week" is thus the one about to begin.
        const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
        const auto shortcut = [](const char *key, const char *label, QDate from, QDate to) {
            return QJsonObject{{QStringLiteral("key"), QLatin1String(key)},
                               {QStringLiteral("label"), QString::fromUtf8(label)},
                               {QStringLiteral("start"), from.toString(Qt::ISODate)},
                               {QStringLiteral("end"), to.toString(Qt::ISODate)}};
        };
        // These texts must be spelled exactly as in the first column of kAvailabilityPhrases,
        // which pairs them with their translations.
        const QJsonObject labels{
            {QStringLiteral("candidates"), QStringLiteral("Dias com horário livre para todos")},
            {QStringLiteral("no_candidates"),
             QStringLiteral("Nenhum dia com todos livres neste período.")},
            {QStringLiteral("all_free"), QStringLiteral("Todos livres nestes horários:")},
            {QStringLiteral("other_days"), QStringLiteral("Outros dias")},
            {QStringLiteral("privacy"),
             QStringLiteral("Mostramos só livre ou ocupado, nunca o assunto dos compromissos.")},
            {QStringLiteral("limit_hint"),
             QStringLiteral("Até 31 dias por consulta; períodos maiores são cortados.")},
        };
        // The range reports the corrected dates, so the client sees what was really searched. The
        // id in `me` has to agree with the one the picker marks as `self`.
        QJsonObject page{
            {QStringLiteral("title"), QStringLiteral("Disponibilidade de membros")},
            {QStringLiteral("me"), 7},
            {QStringLiteral("labels"), labels},
            {QStringLiteral("range"),
             QJsonObject{{QStringLiteral("start"), start.toString(Qt::ISODate)},
                         {QStringLiteral("end"), end.toString(Qt::ISODate)},
                         {QStringLiteral("clamped"), clamped}}},
            {QStringLiteral("selection"),
             QJsonObject{{QStringLiteral("users"), selectedUsers},
                         {QStringLiteral("resources"), selectedResources},
                         {QStringLiteral("truncated"), truncated}}},
            {QStringLiteral("shortcuts"),
             QJsonArray{
                 shortcut("today", "Hoje", today, today),
                 shortcut("week", "Esta semana", sunday.addDays(1), sunday.addDays(5)),
                 shortcut("next_week", "Próxima semana", sunday.addDays(8), sunday.addDays(12))}},
            {QStringLiteral("limits"), QJsonObject{{QStringLiteral("max_period_days"), 31}}},
            {QStringLiteral("can_create"), true},
            {QStringLiteral("schedule_poll"),
             QJsonObject{{QStringLiteral("can_create"), true},
                         {QStringLiteral("create_url"),
                          QStringLiteral("/modules/calendar/polls/create.php?from=") +
                              start.toString(Qt::ISODate)},
                         {QStringLiteral("create_label"), QStringLiteral("Criar enquete de datas")},
                         {QStringLiteral("list_url"), QStringLiteral("/modules/calendar/polls/")},
                         {QStringLiteral("list_label"), QStringLiteral("Ver enquetes de datas")}}},
            {QStringLiteral("days"), days},
            {QStringLiteral("candidate_dates"), candidates},
        };
        // A missing parameter reads as an empty string, which differs from "0", so the picker is
        // included by default.
        if (request.queryValue(QStringLiteral("picker")) != u"0")
            page.insert(QStringLiteral("picker"),
                        availabilityPicker(request.queryValue(QStringLiteral("q"))));
        kSampleJson(
            exchange, 200,
            QJsonDocument(kSampleInLanguage(page, kSampleLangOf(request), kAvailabilityPhrases))
                .toJson(QJsonDocument::Compact));
    });

} // namespace
