// The demo company's calendar.
//   GET calendar_page.php?lite=1&view=today|week|month|list|year[&focus=YYYY-MM-DD]&people=ids
//       the items of the period around the focus (today without one), Japanese holidays, a
//       Saturday working day, the people filter (the demo user is 7), the calendar tools; the
//       year view adds the year's item counts and holidays. `people` keeps the items of those
//       people only. The page's `form` describes the new-event form: two calendars, the event
//       types, the reminder presets and units, its labels, defaults at the next hour;
//       `live` holds the range (`from`, `to`) and its change stamp.
//   POST calendar_page.php (JSON: title, location, description, start_at, end_at, calendar_id,
//       event_type, audience, [visitor_count], [reminder_…], [rb_present, rb_room …])
//       adds the event to the calendar and answers {"ok":true,"message":"Evento criado"};
//       the title "Recusar público" gets 422 {"message":"Escolha o público","field":"audience"},
//       an empty title or a start that is no date 422 with the field "title" or "start_at".
//   GET calendar_stamp.php?from=YYYY-MM-DD&to=YYYY-MM-DD  {"stamp":…}, new after every write
//   GET calendar_stamp.php?rt=1  {"rt":{"token":…,"url":"/rt/events"}}: a stream token valid
//       for an hour; "calendar_changed" goes to the streams on every write. 30 s after the
//       first token the script adds a visit for today, as a colleague would.
// Items are made relative to today on first use and kept in memory (see calendar.h). The
// page's labels and the sample's own items, holidays and messages in pt, ja or en by ui_lang.
#include "handlers/calendar.h"
#include "sample_company.h"

#include "handlers/auth.h"
#include "handlers/realtime_events.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonDocument>
#include <QSet>
#include <QTime>
#include <QTimer>

#include <algorithm>

namespace {

// Serves a demo calendar whose items live in the server's state as one JSON array, built around
// the current day when first asked for. The page route filters a copy of that array by period and
// people, adds holidays and the form, and translates the finished page. Writes, from the form or
// from the scripted visit, go through kSampleCalendarAdd, which stores the array, raises the
// revision and then tells the streams. The stamp route reports that revision for a range, so a
// client can see that something changed without loading the page. Texts are kept in Portuguese
// until an answer is sent, and kCalendarPhrases holds their other languages.
const QString kCalendarBookKey = QStringLiteral("calendar.items");
// Counts the writes since the server's state began. A missing entry reads as 0, so nothing has to
// set it up.
const QString kCalendarRevisionKey = QStringLiteral("calendar.revision");
// Its mere presence in the state means that the scripted visit is already scheduled; the value is
// not read.
const QString kCalendarScriptKey = QStringLiteral("calendar.script");
// Optional delay in milliseconds that replaces the usual one. It is read once, when the script is
// scheduled.
const QString kCalendarScriptDelayKey = QStringLiteral("calendar.script_delay_ms");
constexpr int kCalendarScriptDelayMs = 30'000;
// One hour in milliseconds, handed over when a stream token is issued.
constexpr qint64 kCalendarStreamLifetimeMs = 3'600'000;

QString calendarHostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

// The one form in which days are written here. The items' dates, the keys of the day marks and the
// keys of the page's groups must agree letter by letter to find each other, and the year view also
// relies on the text starting with the year.
QString isoDay(QDate day)
{
    return day.toString(Qt::ISODate);
}

/// The calendar's texts in the languages the workspace answers in.
const KSamplePhrase kCalendarPhrases[] = {
    {"Confraternização Universal (元日)", "元日", "New Year's Day"},
    {"Dia da Maioridade (成人の日)", "成人の日", "Coming of Age Day"},
    {"Dia da Fundação Nacional (建国記念の日)", "建国記念の日", "National Foundation Day"},
    {"Aniversário do Imperador (天皇誕生日)", "天皇誕生日", "Emperor's Birthday"},
    {"Equinócio de primavera (春分の日)", "春分の日", "Vernal Equinox Day"},
    {"Dia de Showa (昭和の日)", "昭和の日", "Showa Day"},
    {"Dia da Constituição (憲法記念日)", "憲法記念日", "Constitution Day"},
    {"Dia do Verde (みどりの日)", "みどりの日", "Greenery Day"},
    {"Dia das Crianças (こどもの日)", "こどもの日", "Children's Day"},
    {"Dia do Mar (海の日)", "海の日", "Marine Day"},
    {"Dia da Montanha (山の日)", "山の日", "Mountain Day"},
    {"Dia do Respeito aos Idosos (敬老の日)", "敬老の日", "Respect for the Aged Day"},
    {"Equinócio de outono (秋分の日)", "秋分の日", "Autumnal Equinox Day"},
    {"Dia do Esporte (スポーツの日)", "スポーツの日", "Sports Day"},
    {"Dia da Cultura (文化の日)", "文化の日", "Culture Day"},
    {"Dia de Ação de Graças ao Trabalho (勤労感謝の日)", "勤労感謝の日", "Labour Thanksgiving Day"},
    {"Escritório", "事務所", "Office"},
    {"Produção", "製造", "Production"},
    {"Logística", "物流", "Logistics"},
    {"Reunião", "会議", "Meeting"},
    {"Visita", "来訪", "Visit"},
    {"Evento", "イベント", "Event"},
    {"Agenda da empresa", "会社カレンダー", "Company calendar"},
    {"Confirmado", "確定", "Confirmed"},
    {"Reunião semanal de planejamento", "週次計画会議", "Weekly planning meeting"},
    {"Sala A", "会議室 A", "Room A"},
    {"Sala B", "会議室 B", "Room B"},
    {"Pauta: metas da semana, entregas e pendências de cada setor.",
     "議題: 今週の目標、納品、各部署の懸案事項。",
     "Agenda: the week's goals, deliveries and each department's open items."},
    {"Bom dia de segurança", "朝の安全ミーティング", "Safety morning talk"},
    {"Pátio da fábrica", "工場の構内", "Factory yard"},
    {"Cinco minutos sobre uso de EPI e rotas de empilhadeira.",
     "保護具の着用とフォークリフトの動線について5分間。",
     "Five minutes on protective gear and forklift routes."},
    {"Ligação com fornecedor Kato", "仕入先 加藤との電話", "Call with supplier Kato"},
    {"Online (Teams)", "オンライン (Teams)", "Online (Teams)"},
    {"Prazos do aço laminado para o próximo trimestre.", "来四半期の圧延鋼の納期。",
     "Rolled steel lead times for next quarter."},
    {"Revisão da linha 2", "ライン2のレビュー", "Line 2 review"},
    {"Indicadores de refugo e paradas da linha 2.", "ライン2の不良率と停止の指標。",
     "Line 2 scrap and stoppage figures."},
    {"Visita: Acme Steel", "来訪: Acme Steel", "Visit: Acme Steel"},
    {"Recepção e Sala A", "受付と会議室 A", "Reception and Room A"},
    {"Três visitantes da Acme Steel conhecem a linha de corte.",
     "Acme Steel の3名が切断ラインを見学します。",
     "Three visitors from Acme Steel see the cutting line."},
    {"Treinamento de empilhadeira", "フォークリフト研修", "Forklift training"},
    {"Galpão 2", "第2倉庫", "Shed 2"},
    {"Turma da tarde; trazer o crachá.", "午後の班。社員証を持参してください。",
     "Afternoon group; bring your badge."},
    {"Reunião com cliente Hokuriku", "顧客 北陸との打ち合わせ", "Meeting with customer Hokuriku"},
    {"Apresentação do cronograma de entregas.", "納品スケジュールの説明。",
     "Presentation of the delivery schedule."},
    {"Troca de turno noturno", "夜勤の交代", "Night shift handover"},
    {"Linha 3", "ライン3", "Line 3"},
    {"Passagem de turno com a equipe da noite.", "夜勤チームへの引き継ぎ。",
     "Handover with the night team."},
    {"Viagem a Osaka", "大阪出張", "Trip to Osaka"},
    {"Viagem", "出張", "Trip"},
    {"Feira de máquinas", "機械展示会", "Machinery fair"},
    {"Ausência", "不在", "Absence"},
    {"Enviar as faturas do mês", "今月の請求書を送る", "Send the month's invoices"},
    {"Tarefa", "タスク", "Task"},
    {"Financeiro", "経理", "Finance"},
    {"Relatório mensal de qualidade", "月次品質レポート", "Monthly quality report"},
    {"OP-2291 · Corte a laser", "OP-2291 · レーザー切断", "OP-2291 · Laser cutting"},
    {"Ordem de produção", "製造指示", "Production order"},
    {"Compra de luvas de proteção", "保護手袋の購入", "Purchase of protective gloves"},
    {"Demanda", "依頼", "Request"},
    {"Inventário do almoxarifado", "資材倉庫の棚卸し", "Stockroom inventory"},
    {"Inventário anual do almoxarifado", "資材倉庫の年次棚卸し", "Yearly stockroom inventory"},
    {"Concluído", "完了", "Done"},
    {"Auditoria do cliente Tokai", "顧客 東海の監査", "Customer audit: Tokai"},
    {"Auditoria anual de processos.", "年次の工程監査。", "Yearly process audit."},
    {"Confraternização da equipe", "チームの懇親会", "Team get-together"},
    {"Refeitório", "食堂", "Canteen"},
    {"Comes e bebes no refeitório.", "食堂で軽食と飲み物。", "Food and drinks in the canteen."},
    {"Orçamento do próximo ano", "来年度の予算", "Next year's budget"},
    {"Sala da diretoria", "役員会議室", "Boardroom"},
    {"Primeira rodada do orçamento.", "予算の第1回検討。", "First round of the budget."},
    {"Fechamento do mês anterior", "前月の締め", "Closing of last month"},
    {"Conferência dos números do mês.", "月次の数字の確認。", "Checking the month's figures."},
    {"Sábado de inventário", "棚卸しの土曜出勤", "Stocktake Saturday"},
    {"Folga coletiva (会社休日)", "会社休日", "Company day off"},
    {"Agenda de quem", "誰の予定", "Whose calendar"},
    {"Todos", "全員", "Everyone"},
    {"Só eu", "自分のみ", "Only me"},
    {"Escolher pessoas", "メンバーを選ぶ", "Choose people"},
    {"Buscar por nome, setor ou apelido", "名前・部署・ニックネームで検索",
     "Search by name, department or nickname"},
    {"Ninguém encontrado", "該当者なし", "Nobody found"},
    {"A escolha fica guardada neste aparelho.", "選択はこの端末に保存されます。",
     "The choice is kept on this device."},
    {"Aplicar", "適用", "Apply"},
    {"Disponibilidade da equipe", "メンバーの空き状況", "Team availability"},
    {"Salas e equipamentos", "会議室・設備", "Rooms and equipment"},
    {"Enquete de horário", "日程調整", "Schedule poll"},
    {"Guia do calendário", "カレンダーガイド", "Calendar guide"},
    {"Novo evento", "新規予定", "New event"},
    {"Título", "タイトル", "Title"},
    {"Agenda", "カレンダー", "Calendar"},
    {"Tipo", "種類", "Type"},
    {"Início", "開始", "Start"},
    {"Fim", "終了", "End"},
    {"Local", "場所", "Location"},
    {"Descrição", "説明", "Description"},
    {"Salvar", "保存", "Save"},
    {"O lembrete chega como notificação para os participantes.",
     "リマインダーは参加者に通知で届きます。",
     "The reminder reaches the participants as a notification."},
    {"Informe o título do evento.", "予定のタイトルを入力してください。",
     "Enter the event's title."},
    {"Treinamento", "研修", "Training"},
    {"Sem lembrete", "リマインダーなし", "No reminder"},
    {"15 minutos antes", "15分前", "15 minutes before"},
    {"1 hora antes", "1時間前", "1 hour before"},
    {"1 dia antes", "1日前", "1 day before"},
    {"Personalizado", "カスタム", "Custom"},
    {"minutos", "分", "minutes"},
    {"horas", "時間", "hours"},
    {"dias", "日", "days"},
    {"Escolha o público", "対象を選んでください", "Choose the audience"},
    {"Escolha o início.", "開始を選んでください。", "Choose the start."},
    {"O fim vem antes do início.", "終了が開始より前です。", "The end comes before the start."},
    {"Evento criado", "予定を作成しました", "Event created"},
    {"Visita: transportadora Sakura", "来訪: さくら運輸", "Visit: Sakura carriers"},
    {"Doca 2", "2番ドック", "Dock 2"},
    {"Acerto das rotas de entrega do próximo mês.", "来月の配送ルートの調整。",
     "Settling next month's delivery routes."},
    {"Período inválido", "期間が正しくありません", "Invalid period"},
    {"Férias — {1}", "休暇 — {1}", "Vacation — {1}"},
};

// One colleague in the people filter. The id is what an item's people list and the people query
// value refer to. The texts are UTF-8, and the department has to be spelled as in kCalendarPhrases
// to have a Japanese and an English form.
struct CalendarPerson {
    int id;
    const char *name;
    const char *department;
    const char *alias;
};

// The demo user is 7 (Ana); three departments.
const CalendarPerson kCalendarPeople[] = {
    {7, "Ana Lima", "Escritório", "ana"},
    {8, "Bruno Tanaka", "Produção", "bruno"},
    {9, "Carla Nakamura", "Logística", "carla"},
    {10, "Diego Silva", "Produção", "diego"},
    {11, "Eduarda Sato", "Escritório", "duda"},
    {12, "Fábio Yamamoto", "Produção", "fabio"},
    {13, "Gabriela Ito", "Logística", "gabi"},
    {14, "Hugo Oliveira", "Produção", "hugo"},
    {15, "Isabela Kobayashi", "Escritório", "isa"},
    {16, "João Pereira", "Logística", "joao"},
    {17, "Kenji Watanabe", "Produção", "ken"},
    {18, "Larissa Costa", "Escritório", "lari"},
    {19, "Marcos Suzuki", "Logística", "marcos"},
    {20, "Natália Ribeiro", "Produção", "nati"},
    {21, "Otávio Kato", "Logística", "otavio"},
    {22, "Paula Yoshida", "Escritório", "paula"},
    {23, "Rafael Inoue", "Produção", "rafa"},
    {24, "Sabrina Matsumoto", "Logística", "sabrina"},
    {25, "Thiago Almeida", "Produção", "thiago"},
    {26, "Úrsula Hayashi", "Escritório", "ursula"},
    {27, "Vinícius Shimizu", "Produção", "vini"},
    {28, "Wagner Fujita", "Logística", "wagner"},
    {29, "Yuki Ferreira", "Escritório", "yuki"},
    {30, "Zélia Mori", "Produção", "zelia"},
    {31, "André Ikeda", "Logística", "andre"},
    {32, "Beatriz Ogawa", "Produção", "bia"},
    {33, "Caio Nishimura", "Escritório", "caio"},
    {34, "Daniela Abe", "Produção", "dani"},
    {35, "Emerson Kimura", "Logística", "emerson"},
    {36, "Fernanda Hasegawa", "Escritório", "nanda"},
    {37, "Gustavo Ueda", "Produção", "guto"},
    {38, "Helena Okada", "Logística", "helena"},
    {39, "Igor Takahashi", "Produção", "igor"},
    {40, "Juliana Endo", "Escritório", "ju"},
    {41, "Leonardo Murata", "Logística", "leo"},
    {42, "Mariana Arai", "Produção", "mari"},
    {43, "Nelson Goto", "Logística", "nelson"},
    {44, "Priscila Sakai", "Escritório", "pri"},
};

// Builds the fields that all kinds of items share, with defaults that callers then overwrite: no
// fixed time and not closed. The date and people entries serve the selection in
// kSampleCalendarPage, which takes both out before the item is sent.
QJsonObject calendarItem(QDate day, const char *type, const char *eventType, int id,
                         const QString &title, const char *scope, const char *accent,
                         const char *icon, const char *typeLabel, QList<int> people)
{
    QJsonObject item;
    item.insert(QStringLiteral("date"), isoDay(day));
    item.insert(QStringLiteral("type"), QLatin1String(type));
    // An empty or null event type leaves the key out altogether, so a client sees no event_type on
    // tasks, tickets, demands and absences.
    if (eventType && *eventType)
        item.insert(QStringLiteral("event_type"), QLatin1String(eventType));
    item.insert(QStringLiteral("id"), id);
    item.insert(QStringLiteral("title"), title);
    item.insert(QStringLiteral("explicit_time"), false);
    item.insert(QStringLiteral("closed"), false);
    item.insert(QStringLiteral("accent"), QLatin1String(accent));
    item.insert(QStringLiteral("icon"), QLatin1String(icon));
    item.insert(QStringLiteral("type_label"), QString::fromUtf8(typeLabel));
    item.insert(QStringLiteral("scope"), QLatin1String(scope));
    // The list says whose calendars show the item. An item with an empty list would still appear
    // without a people filter, but vanish as soon as one is set.
    QJsonArray owners;
    for (const int person : people)
        owners.append(person);
    item.insert(QStringLiteral("people"), owners);
    return item;
}

// A timed event or meeting, opened in the event sheet.
QJsonObject calendarEvent(QDate day, const char *eventType, int id, const char *title,
                          const char *from, const char *to, const char *scope, const char *accent,
                          const char *location, const char *description, QList<int> people)
{
    // Only meetings and visits have their own icon and label; any other type, such as "training"
    // from the form, is shown as a plain event. The type itself is still passed on unchanged in
    // event_type.
    const bool meeting = QByteArrayView(eventType) == "meeting";
    const bool visit = QByteArrayView(eventType) == "visit";
    QJsonObject item =
        calendarItem(day, "event", eventType, id, QString::fromUtf8(title), scope, accent,
                     meeting ? "fa-solid fa-people-group"
                             : (visit ? "fa-solid fa-handshake" : "fa-solid fa-calendar-day"),
                     meeting ? "Reunião" : (visit ? "Visita" : "Evento"), people);
    // The time is a ready-made text, for example "09:00 – 10:00", and the flag on the next line
    // tells the client that it is a real time. Both replace what calendarItem left as an item
    // without a time.
    item.insert(QStringLiteral("time"),
                QStringLiteral("%1 – %2").arg(QLatin1String(from), QLatin1String(to)));
    item.insert(QStringLiteral("explicit_time"), true);
    item.insert(QStringLiteral("route"), QStringLiteral("event"));
    item.insert(QStringLiteral("location"), QString::fromUtf8(location));
    // These are defaults for the built-in items. The create route overwrites the calendar and
    // sometimes the location, while the status and the subtitle stay as they are set here.
    item.insert(QStringLiteral("calendar"), QStringLiteral("Agenda da empresa"));
    item.insert(QStringLiteral("description"), QString::fromUtf8(description));
    item.insert(QStringLiteral("status_label"), QStringLiteral("Confirmado"));
    item.insert(QStringLiteral("status_text"), QStringLiteral("#16A34A"));
    item.insert(QStringLiteral("subtitle"), QStringLiteral("Ana Lima"));
    // {base} is left in the stored text because the host is known only when a page is requested.
    // kSampleCalendarPage fills it in, so the same item can serve clients that reach the server
    // under different names.
    item.insert(QStringLiteral("web_url"),
                QStringLiteral("{base}/modules/calendar/event?id=%1").arg(id));
    return item;
}

// Builds the starting items once per server state. Nearly all days are counted from the Sunday of
// the current week, so the demo week looks filled whatever day the server starts. The items do not
// move later: a server that runs on into the next week keeps the dates of the first use.
QJsonArray makeCalendarBook()
{
    const QDate today = kSampleCompanyToday();
    // Qt numbers Monday as 1 and Sunday as 7, and the remainder turns Sunday into 0. On a
    // Wednesday this goes back 3 days; on a Sunday it stays on the same day.
    const QDate sunday = today.addDays(-(today.dayOfWeek() % 7));
    QJsonArray items;
    // Raised before each use, so the first event gets 101 and the last one 127. Tasks, the ticket
    // and the demands carry their own fixed numbers and do not take part in the count.
    int id = 100;
    // Every week from two weeks back to four ahead: the planning meeting and a stand-up.
    for (int week = -2; week <= 4; ++week) {
        // Week 0 gives Sunday plus 1, the Monday of this week. Week -2 gives Sunday minus 13 and
        // week 4 gives Sunday plus 29, which makes seven weeks with two items each, the second on
        // the Wednesday.
        const QDate monday = sunday.addDays(7 * week + 1);
        items.append(calendarEvent(monday, "meeting", ++id, "Reunião semanal de planejamento",
                                   "09:00", "10:00", "internal", "#1E5DC8", "Sala A",
                                   "Pauta: metas da semana, entregas e pendências de cada setor.",
                                   {7, 8, 11, 15}));
        items.append(calendarEvent(monday.addDays(2), "event", ++id, "Bom dia de segurança",
                                   "08:30", "08:45", "internal", "#7C3AED", "Pátio da fábrica",
                                   "Cinco minutos sobre uso de EPI e rotas de empilhadeira.",
                                   {7, 8, 10, 12, 14}));
    }
    // This week.
    items.append(calendarEvent(sunday.addDays(1), "meeting", ++id, "Ligação com fornecedor Kato",
                               "09:30", "10:30", "external", "#EA580C", "Online (Teams)",
                               "Prazos do aço laminado para o próximo trimestre.", {7, 12}));
    // Starts at 10:00 while the call before it runs from 09:30 to 10:30 and the weekly meeting
    // from 09:00 to 10:00, so this Monday shows overlapping events.
    items.append(calendarEvent(sunday.addDays(1), "meeting", ++id, "Revisão da linha 2", "10:00",
                               "11:00", "internal", "#0F766E", "Sala B",
                               "Indicadores de refugo e paradas da linha 2.", {8, 10, 12}));
    // Kept in a variable because it needs one more field than calendarEvent sets: the number of
    // visitors, which the create route likewise adds for visitor events.
    QJsonObject visit =
        calendarEvent(sunday.addDays(2), "visit", ++id, "Visita: Acme Steel", "13:00", "15:30",
                      "visitor", "#1D4ED8", "Recepção e Sala A",
                      "Três visitantes da Acme Steel conhecem a linha de corte.", {7, 15});
    visit.insert(QStringLiteral("visitor_count"), 3);
    items.append(visit);
    items.append(calendarEvent(sunday.addDays(3), "event", ++id, "Treinamento de empilhadeira",
                               "14:00", "17:00", "internal", "#16A34A", "Galpão 2",
                               "Turma da tarde; trazer o crachá.", {9, 13, 16}));
    items.append(calendarEvent(sunday.addDays(4), "meeting", ++id, "Reunião com cliente Hokuriku",
                               "16:00", "17:30", "external", "#EA580C", "Sala A",
                               "Apresentação do cronograma de entregas.", {7, 11, 18}));
    items.append(calendarEvent(sunday.addDays(5), "event", ++id, "Troca de turno noturno", "22:00",
                               "23:30", "internal", "#475569", "Linha 3",
                               "Passagem de turno com a equipe da noite.", {17, 20, 23}));

    // An item without a time that lasts more than one day: date holds the first day, here Tuesday,
    // and span_end the last one, Wednesday. Since calendarItem sets no route, it is added by hand
    // so that the item opens like an event.
    QJsonObject trip =
        calendarItem(sunday.addDays(2), "external", "trip", ++id, QStringLiteral("Viagem a Osaka"),
                     "external", "#B45309", "fa-solid fa-plane", "Viagem", {7, 12});
    trip.insert(QStringLiteral("span_end"), isoDay(sunday.addDays(3)));
    trip.insert(QStringLiteral("subtitle"), QStringLiteral("Feira de máquinas"));
    trip.insert(QStringLiteral("route"), QStringLiteral("event"));
    items.append(trip);
    // Runs from Wednesday to the Monday of the following week (Sunday plus 8), so the span crosses
    // a week's edge. The title follows the phrase "Férias — {1}" in the table, with the name in
    // the place of {1}; changing the dash here would part the two.
    QJsonObject absence = calendarItem(sunday.addDays(3), "absence", "", ++id,
                                       QStringLiteral("Férias — Bruno Tanaka"), "internal",
                                       "#64748B", "fa-solid fa-umbrella-beach", "Ausência", {8});
    absence.insert(QStringLiteral("span_end"), isoDay(sunday.addDays(8)));
    absence.insert(QStringLiteral("route"), QStringLiteral("event"));
    items.append(absence);

    // The one item placed on today itself, not on a day of the week, so the view of today has
    // something in it whatever the weekday is.
    QJsonObject task =
        calendarItem(today, "task", "", 42, QStringLiteral("Enviar as faturas do mês"), "",
                     "#DC2626", "fa-solid fa-list-check", "Tarefa", {7});
    task.insert(QStringLiteral("route"), QStringLiteral("task"));
    // Repeats the item's id as the target of its route: route names the kind of screen and
    // route_id the record to open there. The two numbers must be changed together.
    task.insert(QStringLiteral("route_id"), 42);
    task.insert(QStringLiteral("subtitle"), QStringLiteral("Financeiro"));
    items.append(task);
    // Sunday plus 12 is the Friday of next week. The type differs from the first task's, but the
    // route is the same, so both open as tasks.
    QJsonObject task2 = calendarItem(sunday.addDays(12), "task_deadline", "", 43,
                                     QStringLiteral("Relatório mensal de qualidade"), "", "#DC2626",
                                     "fa-solid fa-list-check", "Tarefa", {7, 15});
    task2.insert(QStringLiteral("route"), QStringLiteral("task"));
    task2.insert(QStringLiteral("route_id"), 43);
    items.append(task2);
    QJsonObject ticket =
        calendarItem(sunday.addDays(4), "ticket", "", 7, QStringLiteral("OP-2291 · Corte a laser"),
                     "", "#0891B2", "fa-solid fa-industry", "Ordem de produção", {8, 10});
    // A ticket has its own route. Its id 7 counts tickets and has nothing to do with person 7 in
    // the people filter.
    ticket.insert(QStringLiteral("route"), QStringLiteral("ticket"));
    ticket.insert(QStringLiteral("route_id"), 7);
    items.append(ticket);
    QJsonObject demand = calendarItem(sunday.addDays(5), "demand", "", 311,
                                      QStringLiteral("Compra de luvas de proteção"), "", "#CA8A04",
                                      "fa-solid fa-cart-shopping", "Demanda", {7, 9});
    // Demands carry a web address and no route, so a client has to open them by the address. The
    // id is written into the text by hand and must match the item's own.
    demand.insert(QStringLiteral("web_url"), QStringLiteral("{base}/modules/requests/view?id=311"));
    items.append(demand);
    QJsonObject done = calendarItem(sunday.addDays(1), "demand", "", 305,
                                    QStringLiteral("Inventário do almoxarifado"), "", "#64748B",
                                    "fa-solid fa-boxes-stacked", "Demanda", {9});
    // Closed is set on this item and on the stocktaking below; the other items keep the default of
    // false. The grey accent of this one goes with it.
    done.insert(QStringLiteral("closed"), true);
    done.insert(QStringLiteral("web_url"), QStringLiteral("{base}/modules/requests/view?id=305"));
    items.append(done);

    // Lies on the Saturday before this week, a day in the past. It is an event built with
    // calendarItem, which sets no status, so the finished status and its colour are added by hand.
    QJsonObject stocktaking = calendarItem(
        sunday.addDays(-1), "event", "", ++id, QStringLiteral("Inventário anual do almoxarifado"),
        "internal", "#0F766E", "fa-solid fa-boxes-stacked", "Evento", {9, 13, 16});
    stocktaking.insert(QStringLiteral("closed"), true);
    stocktaking.insert(QStringLiteral("route"), QStringLiteral("event"));
    stocktaking.insert(QStringLiteral("status_label"), QStringLiteral("Concluído"));
    stocktaking.insert(QStringLiteral("status_text"), QStringLiteral("#64748B"));
    items.append(stocktaking);

    // Next weeks.
    items.append(calendarEvent(sunday.addDays(9), "visit", ++id, "Auditoria do cliente Tokai",
                               "10:00", "12:00", "visitor", "#1D4ED8", "Sala A",
                               "Auditoria anual de processos.", {7, 15, 22}));
    items.append(calendarEvent(sunday.addDays(10), "event", ++id, "Confraternização da equipe",
                               "18:00", "21:00", "internal", "#DB2777", "Refeitório",
                               "Comes e bebes no refeitório.", {7, 8, 9, 10, 11}));
    items.append(calendarEvent(sunday.addDays(16), "meeting", ++id, "Orçamento do próximo ano",
                               "14:00", "16:00", "internal", "#1E5DC8", "Sala da diretoria",
                               "Primeira rodada do orçamento.", {7, 11, 18}));
    // Sunday minus 5 is the Tuesday of last week. When the current week is the first of a month,
    // this item falls in the month before and is absent from the current month's page.
    items.append(calendarEvent(sunday.addDays(-5), "meeting", ++id, "Fechamento do mês anterior",
                               "15:00", "16:00", "internal", "#1E5DC8", "Sala B",
                               "Conferência dos números do mês.", {7, 11}));
    return items;
}

// Finds the nth Monday of a month, counted from 1. It walks to the first Monday and then adds
// whole weeks: if the month starts on a Wednesday, the first Monday is the 6th and the third is
// the 20th. It does not check that the result is still in the month, so n should stay at 4 or
// less.
QDate nthMonday(int year, int month, int n)
{
    QDate day(year, month, 1);
    while (day.dayOfWeek() != 1)
        day = day.addDays(1);
    return day.addDays(7 * (n - 1));
}

// Japan's public holidays of a year (equinoxes on their usual dates).
QList<std::pair<QDate, QString>> japaneseHolidays(int year)
{
    // Twelve holidays have a fixed day and four move with the Mondays: the second ones of January
    // and October, the third ones of July and September. The names have to match the Portuguese
    // column of kCalendarPhrases to have a form in the other languages.
    return {
        {QDate(year, 1, 1), QStringLiteral("Confraternização Universal (元日)")},
        {nthMonday(year, 1, 2), QStringLiteral("Dia da Maioridade (成人の日)")},
        {QDate(year, 2, 11), QStringLiteral("Dia da Fundação Nacional (建国記念の日)")},
        {QDate(year, 2, 23), QStringLiteral("Aniversário do Imperador (天皇誕生日)")},
        {QDate(year, 3, 20), QStringLiteral("Equinócio de primavera (春分の日)")},
        {QDate(year, 4, 29), QStringLiteral("Dia de Showa (昭和の日)")},
        {QDate(year, 5, 3), QStringLiteral("Dia da Constituição (憲法記念日)")},
        {QDate(year, 5, 4), QStringLiteral("Dia do Verde (みどりの日)")},
        {QDate(year, 5, 5), QStringLiteral("Dia das Crianças (こどもの日)")},
        {nthMonday(year, 7, 3), QStringLiteral("Dia do Mar (海の日)")},
        {QDate(year, 8, 11), QStringLiteral("Dia da Montanha (山の日)")},
        {nthMonday(year, 9, 3), QStringLiteral("Dia do Respeito aos Idosos (敬老の日)")},
        {QDate(year, 9, 23), QStringLiteral("Equinócio de outono (秋分の日)")},
        {nthMonday(year, 10, 2), QStringLiteral("Dia do Esporte (スポーツの日)")},
        {QDate(year, 11, 3), QStringLiteral("Dia da Cultura (文化の日)")},
        {QDate(year, 11, 23), QStringLiteral("Dia de Ação de Graças ao Trabalho (勤労感謝の日)")},
    };
}

// The same shape serves two opposite meanings. With is_holiday true the day is off and red; with
// false it is a working day that would normally be free, and green. The client has to read the
// flag and not take each mark as a day off.
QJsonObject holidayMark(const QString &name, bool holiday)
{
    return QJsonObject{
        {QStringLiteral("name"), name},
        {QStringLiteral("is_holiday"), holiday},
        {QStringLiteral("color"), holiday ? QStringLiteral("#DC2626") : QStringLiteral("#137333")}};
}

// Holidays and the company's working Saturday (next week's) by date.
QHash<QString, QJsonObject> dayMarks(int fromYear, int toYear)
{
    // Holds one mark per day, so a later insert on the same date replaces the earlier one. The
    // order below therefore decides which mark is seen.
    QHash<QString, QJsonObject> marks;
    for (int year = fromYear; year <= toYear; ++year)
        for (const auto &[day, name] : japaneseHolidays(year))
            marks.insert(isoDay(day), holidayMark(name, true));
    // The company's own two days follow today and not the years asked for, so the result can hold
    // days outside that span. Callers must look marks up by day or filter them.
    const QDate today = kSampleCompanyToday();
    // On a Wednesday this is 6 - 3 + 7 = 10 days ahead, the Saturday of next week. It is inserted
    // without a test, so it replaces a public holiday on the same date and makes that day a
    // working one.
    const QDate workingSaturday = today.addDays(6 - (today.dayOfWeek() % 7) + 7);
    marks.insert(isoDay(workingSaturday),
                 holidayMark(QStringLiteral("Sábado de inventário"), false));
    // The company's own day off, this week's Friday.
    const QDate friday = today.addDays(5 - (today.dayOfWeek() % 7));
    // Unlike the Saturday, this day gives way: if the Friday is already a public holiday, the
    // holiday's name stays. The test works only because the public holidays were inserted before.
    if (!marks.contains(isoDay(friday)))
        marks.insert(isoDay(friday),
                     holidayMark(QStringLiteral("Folga coletiva (会社休日)"), true));
    return marks;
}

// Gives the client all it needs to draw the filter: who the user is, the texts and the people. The
// ids chosen there come back, joined by commas, in the people value of the page request.
QJsonObject peopleFilter()
{
    QJsonArray options;
    for (const CalendarPerson &person : kCalendarPeople)
        options.append(
            QJsonObject{{QStringLiteral("id"), person.id},
                        {QStringLiteral("name"), QString::fromUtf8(person.name)},
                        {QStringLiteral("department"), QString::fromUtf8(person.department)},
                        {QStringLiteral("alias"), QString::fromUtf8(person.alias)}});
    // These labels are in Portuguese like the rest of the page; the page route translates the
    // finished object as a whole, so nothing is looked up here.
    const QJsonObject labels{
        {QStringLiteral("heading"), QStringLiteral("Agenda de quem")},
        {QStringLiteral("all"), QStringLiteral("Todos")},
        {QStringLiteral("me"), QStringLiteral("Só eu")},
        {QStringLiteral("choose"), QStringLiteral("Escolher pessoas")},
        {QStringLiteral("search"), QStringLiteral("Buscar por nome, setor ou apelido")},
        {QStringLiteral("none"), QStringLiteral("Ninguém encontrado")},
        {QStringLiteral("hint"), QStringLiteral("A escolha fica guardada neste aparelho.")},
        {QStringLiteral("apply"), QStringLiteral("Aplicar")},
    };
    // The user's own id, the same 7 that the create route puts on new events, which is why a new
    // event appears under the choice of one's own calendar.
    return QJsonObject{{QStringLiteral("me"), 7},
                       {QStringLiteral("labels"), labels},
                       {QStringLiteral("options"), options}};
}

// Lists the extra tools, each in its own way: the first two have just a key the client must know,
// the poll has a web address, and the guide has both a route and an address. The base goes
// straight into the addresses, since this list is built anew for each request and needs no
// placeholder.
QJsonArray calendarTools(const QString &base)
{
    return QJsonArray{
        QJsonObject{{QStringLiteral("key"), QStringLiteral("availability")},
                    {QStringLiteral("label"), QStringLiteral("Disponibilidade da equipe")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("resources")},
                    {QStringLiteral("label"), QStringLiteral("Salas e equipamentos")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("poll")},
                    {QStringLiteral("label"), QStringLiteral("Enquete de horário")},
                    {QStringLiteral("web_url"),
                     base + QStringLiteral("/modules/calendar/schedule_poll?poll=5")}},
        QJsonObject{{QStringLiteral("key"), QStringLiteral("guide")},
                    {QStringLiteral("label"), QStringLiteral("Guia do calendário")},
                    {QStringLiteral("route"), QStringLiteral("wiki_topic")},
                    {QStringLiteral("route_id"), 4},
                    {QStringLiteral("web_url"), base + QStringLiteral("/modules/wiki/topic?id=4")}},
    };
}

// One calendar to which events can be added. The id is kept as text because the create route
// compares it with a text field; calendarForm turns it into a number for the client.
struct CalendarBook {
    const char *id;
    const char *name;
    const char *color;
};
// The order matters: the create route falls back to the first entry when the id is missing or
// unknown, and the form offers that same calendar as its default.
const CalendarBook kCalendarBooks[] = {
    {"1", "Agenda da empresa", "#1E5DC8"},
    {"2", "Produção", "#16A34A"},
};

// Minutes are the finest step, and there is no time zone in the text. The create route reads the
// same pattern, so the defaults of the form can be sent back unchanged.
QString calendarMoment(const QDateTime &at)
{
    return at.toString(QStringLiteral("yyyy-MM-ddTHH:mm"));
}

// Makes value and label objects for the choice lists and keeps their order. An array is used, not
// an object with the values as keys, because a JSON object in Qt sorts its keys and "1440" would
// come before "15".
QJsonArray calendarPairs(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    QJsonArray out;
    for (const auto &[value, label] : pairs)
        out.append(QJsonObject{{QStringLiteral("value"), QString::fromUtf8(value)},
                               {QStringLiteral("label"), QString::fromUtf8(label)}});
    return out;
}

// What the new-event form offers; its defaults start at the next full hour.
QJsonObject calendarForm()
{
    // The calendars are offered from the same table that the create route searches, so a new entry
    // there appears in the form and is accepted without further changes.
    QJsonArray calendars;
    for (const CalendarBook &book : kCalendarBooks)
        calendars.append(QJsonObject{{QStringLiteral("id"), QString::fromLatin1(book.id).toInt()},
                                     {QStringLiteral("name"), QString::fromUtf8(book.name)},
                                     {QStringLiteral("color"), QString::fromLatin1(book.color)}});
    // The next hour on the company's clock (its fields are Japan's).
    const QDateTime now = kSampleJapanNow();
    // Cuts the time down to the current full hour; the defaults below then add one and two hours.
    // At 14:25 the form offers 15:00 to 16:00. Adding to a date with a time carries over midnight:
    // at 23:40 it offers 00:00 to 01:00 of the next day.
    const QDateTime start(now.date(), QTime(now.time().hour(), 0));
    // The "name" label belongs to the event's title field, while "title" is the heading of the
    // form. The create route reports that field as "title", not as "name".
    const QJsonObject labels{
        {QStringLiteral("title"), QStringLiteral("Novo evento")},
        {QStringLiteral("name"), QStringLiteral("Título")},
        {QStringLiteral("calendar"), QStringLiteral("Agenda")},
        {QStringLiteral("type"), QStringLiteral("Tipo")},
        {QStringLiteral("start"), QStringLiteral("Início")},
        {QStringLiteral("end"), QStringLiteral("Fim")},
        {QStringLiteral("location"), QStringLiteral("Local")},
        {QStringLiteral("description"), QStringLiteral("Descrição")},
        {QStringLiteral("save"), QStringLiteral("Salvar")},
        {QStringLiteral("reminder_help"),
         QStringLiteral("O lembrete chega como notificação para os participantes.")},
        {QStringLiteral("name_required"), QStringLiteral("Informe o título do evento.")},
    };
    // The reminder values are minutes written as text, apart from the empty one for none and
    // "custom", which goes with the units listed next.
    return QJsonObject{
        {QStringLiteral("labels"), labels},
        {QStringLiteral("calendars"), calendars},
        {QStringLiteral("event_types"), calendarPairs({{"event", "Evento"},
                                                       {"meeting", "Reunião"},
                                                       {"visit", "Visita"},
                                                       {"training", "Treinamento"}})},
        {QStringLiteral("can_set_type"), true},
        {QStringLiteral("reminders"), calendarPairs({{"", "Sem lembrete"},
                                                     {"15", "15 minutos antes"},
                                                     {"60", "1 hora antes"},
                                                     {"1440", "1 dia antes"},
                                                     {"custom", "Personalizado"}})},
        {QStringLiteral("reminder_units"),
         calendarPairs({{"minutes", "minutos"}, {"hours", "horas"}, {"days", "dias"}})},
        {QStringLiteral("defaults"),
         QJsonObject{{QStringLiteral("calendar_id"), 1},
                     {QStringLiteral("start_at"), calendarMoment(start.addSecs(3600))},
                     {QStringLiteral("end_at"), calendarMoment(start.addSecs(7200))}}},
    };
}

// Refuses a new event with status 422, naming the field so that the form can point at it. The
// message is passed in Portuguese, the first column of kCalendarPhrases, and translated here,
// because refusals do not pass through the translation of the page. The caller must return
// afterwards, as the exchange has been answered.
void calendarRefuse(const std::shared_ptr<KLocalHttpExchange> &exchange, const QString &message,
                    const char *field)
{
    const QJsonObject answer{
        {QStringLiteral("message"),
         kSamplePhraseIn(message, kSampleLangOf(exchange->request()), kCalendarPhrases)},
        {QStringLiteral("field"), QLatin1String(field)}};
    kSampleJson(exchange, 422, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// Checks the fields one after the other and reports the first problem alone, in the order title,
// audience, start, end. Nothing is stored until all checks have passed, so a refused request
// leaves the calendar and its stamp as they were.
const KSampleRoute calendarCreateRoute(
    "POST", "/api/mobile/brisel/v1/calendar_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // The check has already sent the 401 answer when it returns false, so there is nothing
        // left to do but return.
        if (!kSampleAuthorized(server, exchange))
            return;
        // A body that is not a JSON object becomes an empty object, and the request is then
        // refused for its missing title like any other.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        // Reads a field as trimmed text. A missing field and one that is not a JSON string, such
        // as a number, both give an empty text, so clients have to send numbers like the calendar
        // id as strings.
        const auto text = [&body](const char *key) {
            return body.value(QLatin1String(key)).toString().trimmed();
        };
        const QString title = text("title");
        // Blank counts as empty because the text is trimmed. The refusal returns nothing, so it
        // can stand in the return statement of this handler.
        if (title.isEmpty())
            return calendarRefuse(exchange, QStringLiteral("Informe o título do evento."), "title");
        // A fixed title that triggers the refusal even when an audience was chosen, so a client's
        // handling of the error can be tried at will.
        if (title == u"Recusar público")
            return calendarRefuse(exchange, QStringLiteral("Escolha o público"), "audience");
        const QString audience = text("audience");
        if (audience.isEmpty())
            return calendarRefuse(exchange, QStringLiteral("Escolha o público"), "audience");
        // Takes the first 16 characters, which drops seconds and any zone: "T14:30:00" at the end
        // is read as 14:30. The hour is taken as written and not converted.
        const QDateTime start =
            QDateTime::fromString(text("start_at").left(16), QStringLiteral("yyyy-MM-ddTHH:mm"));
        QDateTime end =
            QDateTime::fromString(text("end_at").left(16), QStringLiteral("yyyy-MM-ddTHH:mm"));
        if (!start.isValid())
            return calendarRefuse(exchange, QStringLiteral("Escolha o início."), "start_at");
        // An end equal to the start is accepted. A missing or unreadable end is not an error
        // either, so the comparison is made only for a valid one.
        if (end.isValid() && end < start)
            return calendarRefuse(exchange, QStringLiteral("O fim vem antes do início."), "end_at");
        // Without a usable end the event lasts one hour. Starting at 23:30 it ends at 00:30 the
        // next day, and the test further down then marks it as spanning two days.
        if (!end.isValid())
            end = start.addSecs(3600);

        // The type is passed on as it came, without a check against the form's list; calendarEvent
        // shows an unknown one as a plain event.
        QString eventType = text("event_type");
        if (eventType.isEmpty())
            eventType = QStringLiteral("event");
        const QString calendarId = text("calendar_id");
        // Starts with the first calendar, so the pointer is valid even if the loop finds no match.
        const CalendarBook *book = &kCalendarBooks[0];
        for (const CalendarBook &candidate : kCalendarBooks)
            if (calendarId == QLatin1String(candidate.id))
                book = &candidate;
        // calendarEvent takes plain C strings, so the texts are held in named byte arrays. They
        // must outlive the call below, which reads them through constData.
        const QByteArray type = eventType.toUtf8();
        const QByteArray scope = audience.toUtf8();
        const QByteArray location = text("location").toUtf8();
        const QByteArray description = text("description").toUtf8();
        const QByteArray name = title.toUtf8();
        const QByteArray from = start.toString(QStringLiteral("HH:mm")).toLatin1();
        const QByteArray to = end.toString(QStringLiteral("HH:mm")).toLatin1();
        // New ids lie above 900, clear of all built-in ones, the highest of which is 311. The
        // first event created gets 901. Looking for the highest id in the book, and not counting,
        // keeps later ones apart as well.
        int id = 900;
        for (const QJsonValue &entry : kSampleCalendarItems(server))
            id = std::max(id, entry.toObject().value(QStringLiteral("id")).toInt());
        // The colour comes from the calendar chosen, and the new event belongs to the demo user
        // alone. With a people filter that leaves out 7, it will not show.
        QJsonObject item =
            calendarEvent(start.date(), type.constData(), id + 1, name.constData(),
                          from.constData(), to.constData(), scope.constData(), book->color,
                          location.constData(), description.constData(), {7});
        // calendarEvent has put in the company calendar's name; this sets the name of the calendar
        // that was actually chosen.
        item.insert(QStringLiteral("calendar"), QString::fromUtf8(book->name));
        // Written only when the event ends on a later day, so a missing span_end means one day.
        if (end.date() > start.date())
            item.insert(QStringLiteral("span_end"), isoDay(end.date()));
        // The count matters for the visitor audience alone and is ignored for others. A text that
        // is not a number is stored as 0.
        if (audience == u"visitor" && !text("visitor_count").isEmpty())
            item.insert(QStringLiteral("visitor_count"), text("visitor_count").toInt());
        // A booked room joins the place (room 12 is "Sala A").
        const QString room = text("rb_room");
        // Both fields are needed: rb_present says that the booking part of the form was used, and
        // the room says which one. An empty room is treated as no booking.
        if (text("rb_present") == u"1" && !room.isEmpty()) {
            const QString roomName =
                room == u"12" ? QStringLiteral("Sala A") : QStringLiteral("Sala ") + room;
            // Replaces the location set before. With "Galpão 2" typed in and room 12 booked, the
            // place reads "Galpão 2 · Sala A"; without a typed place it is just "Sala A". Room 3
            // would give "Sala 3".
            item.insert(QStringLiteral("location"),
                        location.isEmpty()
                            ? roomName
                            : QString::fromUtf8(location) + QStringLiteral(" · ") + roomName);
        }
        // Stores the event and tells the streams before this request is answered, so a client may
        // hear of its own event before it gets the reply.
        kSampleCalendarAdd(server, item);
        const QJsonObject answer{
            {QStringLiteral("ok"), true},
            {QStringLiteral("message"),
             kSamplePhraseIn(QStringLiteral("Evento criado"), kSampleLangOf(exchange->request()),
                             kCalendarPhrases)}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

// The script's visit: today, at the next full hour (from 08:00, at most 20:00).
QJsonObject calendarScriptedVisit()
{
    // Keeps the visit inside the working day and its end on the same date. At 13:40 it starts at
    // 14:00; at 05:10 the result 6 is raised to 8; at 22:00 the result 23 is lowered to 20, which
    // ends the visit at 21:00, even though that is already past.
    const int hour = std::clamp(kSampleJapanNow().time().hour() + 1, 8, 20);
    const QString from = QStringLiteral("%1:00").arg(hour, 2, 10, QLatin1Char('0'));
    const QString to = QStringLiteral("%1:00").arg(hour + 1, 2, 10, QLatin1Char('0'));
    const QByteArray fromText = from.toLatin1();
    const QByteArray toText = to.toLatin1();
    // The id 190 lies between the built-in events, which end at 127, and those created through the
    // form, which start above 900. It is fixed, which is enough because the script runs once.
    return calendarEvent(kSampleCompanyToday(), "visit", 190, "Visita: transportadora Sakura",
                         fromText.constData(), toText.constData(), "visitor", "#1D4ED8", "Doca 2",
                         "Acerto das rotas de entrega do próximo mês.", {7, 9, 13});
}

// Schedules the visit on the first stream token, the moment from which a client can notice it.
// Later tokens find the flag and change nothing.
void calendarStartScript(KSampleServer &server)
{
    if (server.state().contains(kCalendarScriptKey))
        return;
    // Set before the timer starts, not when it fires. Otherwise a second token asked for during
    // the delay would schedule a second visit with the same id.
    server.state().insert(kCalendarScriptKey, true);
    const QVariant delay = server.state().value(kCalendarScriptDelayKey);
    // The server is the timer's context object, so the function does not run once the server is
    // gone, and its reference to the server stays valid whenever it does run. A delay of 0 is
    // honoured as well, since the test asks whether a value exists and not whether it is above
    // zero.
    QTimer::singleShot(delay.isValid() ? delay.toInt() : kCalendarScriptDelayMs, &server,
                       [&server] { kSampleCalendarAdd(server, calendarScriptedVisit()); });
}

const KSampleRoute calendarStampRoute(
    "GET", "/api/mobile/brisel/v1/calendar_stamp.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        // Comes before the range is read, because a token request carries no dates and would be
        // refused as an invalid period below.
        if (request.queryValue(QStringLiteral("rt")) == u"1") {
            const QJsonObject rt{{QStringLiteral("token"),
                                  kSampleRealtimeIssueToken(server, kCalendarStreamLifetimeMs)},
                                 {QStringLiteral("url"), QStringLiteral("/rt/events")}};
            calendarStartScript(server);
            kSampleJson(exchange, 200,
                        QJsonDocument(QJsonObject{{QStringLiteral("rt"), rt}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        const QDate from =
            QDate::fromString(request.queryValue(QStringLiteral("from")), Qt::ISODate);
        const QDate to = QDate::fromString(request.queryValue(QStringLiteral("to")), Qt::ISODate);
        // A range of a single day, with both ends equal, is accepted. The refusal has no field
        // name, as this request does not come from a form, and it uses 400 where the form uses
        // 422.
        if (!from.isValid() || !to.isValid() || to < from) {
            const QJsonObject refusal{{QStringLiteral("message"),
                                       kSamplePhraseIn(QStringLiteral("Período inválido"),
                                                       kSampleLangOf(request), kCalendarPhrases)}};
            kSampleJson(exchange, 400, QJsonDocument(refusal).toJson(QJsonDocument::Compact));
            return;
        }
        // Clients normally send the from and to they got under "live" in the page, which makes the
        // stamps comparable: the range is part of the stamp.
        const QJsonObject answer{{QStringLiteral("stamp"), kSampleCalendarStamp(server, from, to)}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

const KSampleRoute calendarPageRoute(
    "GET", "/api/mobile/brisel/v1/calendar_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // The page is built in Portuguese and then translated as a whole, so all its parts, from
        // item titles to form labels, are covered in one place. A new text in the page needs its
        // row in kCalendarPhrases.
        const QJsonObject page =
            kSampleInLanguage(kSampleCalendarPage(server, exchange->request()),
                              kSampleLangOf(exchange->request()), kCalendarPhrases);
        kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
    });

} // namespace

// Returns the book and creates it on first use. The caller gets its own copy, so changing that
// array has no effect on the calendar; additions have to go through kSampleCalendarAdd.
QJsonArray kSampleCalendarItems(KSampleServer &server)
{
    // A reference into the state, so the assignment below stores the new book there. The test is
    // for a missing entry and not for an empty array: a book that was emptied is not filled again.
    QVariant &stored = server.state()[kCalendarBookKey];
    if (!stored.isValid())
        stored = QVariant::fromValue(makeCalendarBook());
    return stored.value<QJsonArray>();
}

// Adds one item and makes the change known. The item needs a date in ISO form and a people list,
// as calendarItem makes them; without a readable date it is on no page.
void kSampleCalendarAdd(KSampleServer &server, const QJsonObject &item)
{
    // Fetching the book this way also creates it if this is the first use, so an item added early
    // does not take the place of the built-in ones. The changed copy is then written back.
    QJsonArray items = kSampleCalendarItems(server);
    items.append(item);
    server.state()[kCalendarBookKey] = QVariant::fromValue(items);
    // Comes after the book is stored, so whoever asks again because of the event finds the new
    // item.
    kSampleCalendarChanged(server);
}

// To be called after any change to the book. The revision is raised before the event goes out; the
// other way round, a client that reacts at once could read the old stamp and take the change for
// none.
void kSampleCalendarChanged(KSampleServer &server)
{
    QVariant &revision = server.state()[kCalendarRevisionKey];
    // An entry not yet there reads as 0, so the first write gives 1.
    revision = revision.toInt() + 1;
    kSampleRealtimeEmit(server, QStringLiteral("calendar_changed"));
}

// Joins the range and the revision, so the stamp for a given range starts with the ending "r0" and
// has "r1" after the first write. The revision counts changes to the whole calendar: an event
// added in another month changes the stamp of this range too, and the client then reloads without
// seeing a difference.
QString kSampleCalendarStamp(KSampleServer &server, QDate from, QDate to)
{
    const int revision = server.state().value(kCalendarRevisionKey).toInt();
    return QStringLiteral("%1-%2-r%3")
        .arg(from.toString(QStringLiteral("yyyyMMdd")), to.toString(QStringLiteral("yyyyMMdd")))
        .arg(revision);
}

// Has an effect only when called before the first stream token is asked for, since the delay is
// read at that moment and a running timer is not changed.
void kSampleCalendarSetScriptDelay(KSampleServer &server, int ms)
{
    server.state().insert(kCalendarScriptDelayKey, ms);
}

// Builds the page for one view: it first settles the period, then collects the matching items by
// day, and last adds the parts that do not depend on the items. The texts are still Portuguese;
// the route translates them. Calling it may create the book, but it changes nothing else.
QJsonObject kSampleCalendarPage(KSampleServer &server, const KLocalHttpRequest &request)
{
    const QString base = calendarHostBase(request);
    const QString view = request.queryValue(QStringLiteral("view"));
    // Only the first 10 characters count, so a date followed by a time works as well. A missing or
    // unreadable date leads to today and not to an error.
    QDate focus =
        QDate::fromString(request.queryValue(QStringLiteral("focus")).left(10), Qt::ISODate);
    if (!focus.isValid())
        focus = kSampleCompanyToday();
    // An empty set means no filter. A value that is not a number becomes 0, which is nobody's id:
    // "people=abc" therefore gives a page without items, while "people=," gives all of them.
    QSet<int> people;
    for (const QString &id :
         request.queryValue(QStringLiteral("people")).split(QLatin1Char(','), Qt::SkipEmptyParts))
        people.insert(id.toInt());

    QDate from = focus;
    QDate to = focus;
    if (view == u"week") {
        // The week starts on Sunday, as in makeCalendarBook. With a focus on Thursday, day 4, it
        // goes back 4 days and ends 6 days after that Sunday.
        from = focus.addDays(-(focus.dayOfWeek() % 7));
        to = from.addDays(6);
    } else if (view == u"year") {
        from = QDate(focus.year(), 1, 1);
        to = QDate(focus.year(), 12, 31);
    } else if (view != u"today") {
        // Serves month and list, and also an unknown or missing view: the whole month of the
        // focus. Going one month on from the 1st and one day back finds the last day whatever the
        // length of the month.
        from = QDate(focus.year(), focus.month(), 1);
        to = from.addMonths(1).addDays(-1);
    }

    // Items and counts are collected by the same day keys. The counts are used by the year view
    // alone, the grouped items by the others.
    QHash<QString, QJsonArray> byDay;
    QHash<QString, int> counts;
    for (const QJsonValue &entry : kSampleCalendarItems(server)) {
        QJsonObject item = entry.toObject();
        const QDate day =
            QDate::fromString(item.value(QStringLiteral("date")).toString(), Qt::ISODate);
        // Selects by the first day of an item and not by its span, so span_end plays no part here.
        // An item without a readable date is dropped too, as an invalid date sorts before every
        // valid one.
        if (day < from || day > to)
            continue;
        // Takes the owners out of the item while reading them, so they are never sent. This is a
        // copy of the entry, and the stored item keeps its list.
        const QJsonArray owners = item.take(QStringLiteral("people")).toArray();
        // One match is enough: an item with the people 7 and 12 stays when either of them is
        // chosen. Items skipped here are missing from the counts too, so the year view follows the
        // filter.
        if (!people.isEmpty()) {
            bool mine = false;
            for (const QJsonValue &owner : owners)
                mine = mine || people.contains(owner.toInt());
            if (!mine)
                continue;
        }
        // The day is given once by the entry that holds the item, so the item's own copy of it is
        // removed.
        item.remove(QStringLiteral("date"));
        // Fills in the host for this request. The text is copied first because replace changes the
        // string it is called on, and the stored address must keep its placeholder.
        const QString webUrl = item.value(QStringLiteral("web_url")).toString();
        if (!webUrl.isEmpty())
            item.insert(QStringLiteral("web_url"),
                        QString(webUrl).replace(QStringLiteral("{base}"), base));
        byDay[isoDay(day)].append(item);
        counts[isoDay(day)] += 1;
    }

    // Both years are needed because a week can run from December into January; for the other views
    // they are the same.
    const QHash<QString, QJsonObject> marks = dayMarks(from.year(), to.year());
    QJsonObject page;
    page.insert(QStringLiteral("focus"), isoDay(focus));
    page.insert(QStringLiteral("view"), view);
    QJsonArray days;
    if (view != u"year") {
        // Lists each day of the period, also those without items, which get an empty array. The
        // holiday key, on the other hand, is present only where there is a mark.
        for (QDate day = from; day <= to; day = day.addDays(1)) {
            QJsonObject entry{{QStringLiteral("date"), isoDay(day)},
                              {QStringLiteral("items"), byDay.value(isoDay(day))}};
            if (marks.contains(isoDay(day)))
                entry.insert(QStringLiteral("holiday"), marks.value(isoDay(day)));
            days.append(entry);
        }
    } else {
        QJsonObject countMap;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            countMap.insert(it.key(), it.value());
        QJsonObject holidays;
        // Keeps the marks of the year shown. The company's own days lie around today, so without
        // this test a page for another year would carry them as well.
        for (auto it = marks.cbegin(); it != marks.cend(); ++it)
            if (it.key().startsWith(QString::number(focus.year())))
                holidays.insert(it.key(), it.value());
        page.insert(QStringLiteral("year"), QJsonObject{{QStringLiteral("counts"), countMap},
                                                        {QStringLiteral("holidays"), holidays}});
    }
    // Present in the year view too, as an empty array, so a client can rely on the key.
    page.insert(QStringLiteral("days"), days);
    page.insert(QStringLiteral("can_create"), true);
    page.insert(QStringLiteral("web_url"),
                base +
                    QStringLiteral("/modules/calendar/?view=%1&focus=%2").arg(view, isoDay(focus)));
    page.insert(QStringLiteral("people_filter"), peopleFilter());
    page.insert(QStringLiteral("tools"), calendarTools(base));
    page.insert(QStringLiteral("form"), calendarForm());
    // Hands the client what it needs to watch this period: it sends from and to back to the stamp
    // route and loads the page again when the answer differs from this stamp.
    page.insert(QStringLiteral("live"),
                QJsonObject{{QStringLiteral("from"), isoDay(from)},
                            {QStringLiteral("to"), isoDay(to)},
                            {QStringLiteral("stamp"), kSampleCalendarStamp(server, from, to)}});
    return page;
}
