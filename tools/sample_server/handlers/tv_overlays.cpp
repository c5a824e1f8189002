// The TV overlay feed of the sample workspace's television screens.
//   GET tv_overlays.php?screen=S&tv_lang=L&clock_lang=C&rt=1
//       rules (punch, material and process on, `poll_ms` 15000), the clock block (every 120 s
//       for 6 s, Japan time, `now_ms`, months and weekdays in C: pt, jp, en or tl), a stream
//       token (an hour) at /rt/events, and the punch, material and process blocks with their
//       texts in L (pt, jp, en, tl), the current cursors, the recent material movements and
//       the catalogue of five processes; no events (a screen that just opened starts from now).
//   GET tv_overlays.php?…&punch_after=N&material_after=N&recent=1&process_after=N[&procs=a,b]
//       the same blocks with the events after each cursor (process events of `procs` only).
//   GET tv_overlays.php?screen=S&audio=P&tv_lang=L   the chime of phrase P (ontime, early,
//       interval_return, out_normal, out_overtime) as audio/ogg; 404 for any other phrase.
//   GET /assets/sounds/process.ogg   the process sound (`process_sound_url`), audio/ogg.
// The clips are made by tools/sample_server/make_tv_overlay_sounds.py.
// From the first request on, a new punch, material or process event comes every 40 s in turn,
// announced on the streams as "tv_punch", "tv_material" or "fab_process" (the state key
// "tv_overlays/every_ms" shortens the wait for tests).
#include "handlers/auth.h"
#include "handlers/realtime_events.h"
#include "sample_company.h"
#include "sample_server.h"

#include <QDateTime>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>
#include <QVariantList>

namespace tv_overlays_sample {

// Milliseconds, used only when a request asks for a stream token with rt=1: 3'600'000 / 1000 / 60
// = 60 minutes.
constexpr qint64 kStreamLifetimeMs = 3'600'000;
constexpr int kEventEveryMs = 40'000;
// Bounds the `recent` list of one answer, not the stored log, which addEvent trims on its own.
constexpr int kRecentKept = 5;
// The feed keeps its progress in the server's state under these keys: whether the timer runs, the
// event log, and the count of events made so far. The log and the count must move together, since
// an event's cursor is derived from the count.
const QString kTimerKey = QStringLiteral("tv_overlays/timer");
const QString kEventsKey = QStringLiteral("tv_overlays/events");
const QString kTurnKey = QStringLiteral("tv_overlays/turn");
/// Tests shorten the 40 s between events through this state key (milliseconds).
const QString kEveryKey = QStringLiteral("tv_overlays/every_ms");

/// The TV languages of the feed.
QString tvLang(const QString &code)
{
    // The match is exact and case-sensitive, so "PT" or a missing parameter ends in English below.
    // The result is always one of the four codes that `pick` tells apart, and callers can pass a
    // raw query value.
    if (code == u"pt" || code == u"jp" || code == u"en" || code == u"tl")
        return code;
    if (code == u"ja")
        return QStringLiteral("jp");
    return QStringLiteral("en");
}

// The brace lists in this file fill these fields by position: pt, jp, en, tl. All four have the
// same type, so two swapped texts still compile and show up only on a screen in the wrong
// language.
struct Four {
    const char *pt;
    const char *jp;
    const char *en;
    const char *tl;
};

QString pick(const QString &lang, const Four &text)
{
    // English is the last branch, so a code outside the four still yields a text. The literals
    // hold accents and Japanese, hence the UTF-8 decoding on return.
    const char *chosen = lang == u"pt"   ? text.pt
                         : lang == u"jp" ? text.jp
                         : lang == u"tl" ? text.tl
                                         : text.en;
    return QString::fromUtf8(chosen);
}

// Keeps the order of `items`, because the months and weekdays are told apart only by their
// position in the array.
QJsonArray list(const QString &lang, std::initializer_list<Four> items)
{
    QJsonArray out;
    for (const Four &item : items)
        out.append(pick(lang, item));
    return out;
}

QJsonObject clockCopy(const QString &lang)
{
    const QJsonArray months = list(lang, {{"janeiro", "1月", "January", "Enero"},
                                          {"fevereiro", "2月", "February", "Pebrero"},
                                          {"março", "3月", "March", "Marso"},
                                          {"abril", "4月", "April", "Abril"},
                                          {"maio", "5月", "May", "Mayo"},
                                          {"junho", "6月", "June", "Hunyo"},
                                          {"julho", "7月", "July", "Hulyo"},
                                          {"agosto", "8月", "August", "Agosto"},
                                          {"setembro", "9月", "September", "Setyembre"},
                                          {"outubro", "10月", "October", "Oktubre"},
                                          {"novembro", "11月", "November", "Nobyembre"},
                                          {"dezembro", "12月", "December", "Disyembre"}});
    // Starts on Sunday at index 0, while Qt's dayOfWeek() runs from Monday = 1 to Sunday = 7. A
    // lookup by a Qt weekday therefore needs % 7: Sunday gives 7 % 7 = 0, Monday 1.
    const QJsonArray weekdays = list(lang, {{"domingo", "日曜日", "Sunday", "Linggo"},
                                            {"segunda-feira", "月曜日", "Monday", "Lunes"},
                                            {"terça-feira", "火曜日", "Tuesday", "Martes"},
                                            {"quarta-feira", "水曜日", "Wednesday", "Miyerkules"},
                                            {"quinta-feira", "木曜日", "Thursday", "Huwebes"},
                                            {"sexta-feira", "金曜日", "Friday", "Biyernes"},
                                            {"sábado", "土曜日", "Saturday", "Sabado"}});
    // The marks in braces are sent as they stand and nothing here fills them in. Each language
    // orders them its own way, so a new mark has to be understood by whatever reads the answer.
    return {{"months", months},
            {"weekdays", weekdays},
            {"month_fmt", pick(lang, {"{M} {y}", "{y}年{m}月", "{M} {y}", "{M} {y}"})},
            {"date_fmt",
             pick(lang, {"{d}/{mm}/{y}", "{y}年{m}月{d}日", "{M} {d}, {y}", "{M} {d}, {y}"})}};
}

QJsonObject punchCopy(const QString &lang)
{
    // These keys are the words addEvent writes into a punch's `phrase`, and the same five stand in
    // `kVoicePhrases`. A new phrase needs its text here, its entry there and a clip of that name.
    const QJsonObject phrases{
        {"ontime",
         pick(lang, {"Bom dia! Obrigado por chegar no horário. Bom trabalho hoje!",
                     "おはようございます。時間どおりの出勤ありがとうございます。今日もよろしくお願"
                     "いします。",
                     "Good morning! Thank you for being on time. Have a good day at work!",
                     "Magandang umaga! Salamat sa pagdating sa oras. Magandang araw sa trabaho!"})},
        {"early", pick(lang, {"Chegou cedo hoje! Obrigado pela dedicação.",
                              "今日は早めの出勤ですね。いつもありがとうございます。",
                              "You are early today! Thank you for your dedication.",
                              "Maaga ka ngayon! Salamat sa iyong dedikasyon."})},
        {"out_overtime",
         pick(lang, {"Obrigado pelas horas extras de hoje. Descanse bem e volte com segurança.",
                     "今日は残業お疲れさまでした。ゆっくり休んで、気をつけて帰ってください。",
                     "Thank you for the overtime today. Rest well and get home safely.",
                     "Salamat sa overtime ngayon. Magpahinga nang mabuti at umuwi nang ligtas."})},
        {"interval_return",
         pick(lang, {"Bem-vindo de volta do intervalo!", "休憩お疲れさまでした。おかえりなさい。",
                     "Welcome back from your break!", "Maligayang pagbabalik mula sa pahinga!"})},
        {"out_normal",
         pick(lang, {"Bom descanso! Até amanhã.", "お疲れさまでした。また明日。",
                     "Have a good rest! See you tomorrow.", "Magandang pahinga! Hanggang bukas."})},
    };
    const QJsonObject actions{
        {"in", pick(lang, {"Entrada", "出勤", "Clock-in", "Pagpasok"})},
        {"out", pick(lang, {"Saída", "退勤", "Clock-out", "Paglabas"})},
        {"interval_start",
         pick(lang, {"Início do intervalo", "休憩開始", "Break start", "Simula ng pahinga"})},
        {"interval_return",
         pick(lang, {"Volta do intervalo", "休憩終了", "Back from break", "Balik mula pahinga"})},
    };
    return {
        {"phrases", phrases},
        {"actions", actions},
        {"welcome", pick(lang, {"Bem-vindo!", "ようこそ!", "Welcome!", "Maligayang pagdating!"})},
        {"thanks", pick(lang, {"Obrigado pelo dia!", "お疲れさまでした!", "Thanks for today!",
                               "Salamat sa araw na ito!"})},
        {"overtime", pick(lang, {"Hora extra registrada", "残業を記録しました", "Overtime recorded",
                                 "Naitala ang overtime"})},
        {"report", pick(lang, {"Não esqueça o relatório diário", "日報の提出をお忘れなく",
                               "Remember your daily report", "Huwag kalimutan ang daily report"})},
        {"return", pick(lang, {"Ponto registrado na Fábrica Nagoya", "名古屋工場で打刻しました",
                               "Punch recorded at the Nagoya factory",
                               "Naitala ang punch sa pabrika ng Nagoya"})},
        {"demo", pick(lang, {"Prévia", "プレビュー", "Preview", "Preview"})}};
}

QJsonObject materialCopy(const QString &lang)
{
    // "arrived" and "purchased" are the values addEvent puts in a material event's `kind`, so the
    // three places must be renamed together.
    return {{"arrived", pick(lang, {"Material chegou", "材料が入荷しました", "Material arrived",
                                    "Dumating ang materyales"})},
            {"purchased", pick(lang, {"Material comprado", "材料を発注しました",
                                      "Material purchased", "Nabili ang materyales"})},
            {"preview", pick(lang, {"Prévia", "プレビュー", "Preview", "Preview"})},
            {"os", pick(lang, {"O.S.", "工番", "Service order", "Service order"})},
            {"po", pick(lang, {"Pedido", "発注番号", "Purchase order", "Purchase order"})},
            {"supplier", pick(lang, {"Fornecedor", "仕入先", "Supplier", "Supplier"})},
            {"requester", pick(lang, {"Solicitante", "依頼者", "Requested by", "Humiling"})},
            {"recent", pick(lang, {"Últimas movimentações", "最近の入出庫", "Recent movements",
                                   "Mga huling galaw"})},
            {"unit", pick(lang, {"chapas", "枚", "sheets", "piraso"})}};
}

QJsonObject processCopy(const QString &lang)
{
    // The first three keys are the `action` words of a process event. eventsOf looks up
    // `action_label` here by that word, and a key it can't find would give an empty label.
    return {{"start", pick(lang, {"Iniciou", "開始", "Started", "Sinimulan"})},
            {"pause", pick(lang, {"Pausou", "一時停止", "Paused", "Itinigil"})},
            {"complete", pick(lang, {"Concluiu", "完了", "Completed", "Natapos"})},
            {"preview", pick(lang, {"Prévia", "プレビュー", "Preview", "Preview"})}};
}

struct Process {
    const char *key;
    const char *icon;
    const char *color;
    Four label;
};

// The position counts as well as the content: addEvent and eventsOf both take entry `round % 5`,
// the first for the key, icon and colour, the second for the label. Both must go on using the same
// index, or an event would carry one process's icon and another's name.
constexpr Process kProcesses[] = {
    {"cut", "fa-solid fa-scissors", "#2563EB", {"Corte", "切断", "Cutting", "Pagputol"}},
    {"bend", "fa-solid fa-bezier-curve", "#7C3AED", {"Dobra", "曲げ", "Bending", "Pagbaluktot"}},
    {"weld", "fa-solid fa-fire", "#EA580C", {"Solda", "溶接", "Welding", "Pagwelding"}},
    {"paint", "fa-solid fa-paint-roller", "#0F766E", {"Pintura", "塗装", "Painting", "Pagpinta"}},
    {"assembly",
     "fa-solid fa-screwdriver-wrench",
     "#22C55E",
     {"Montagem", "組立", "Assembly", "Pagbuo"}},
};

QJsonArray catalog(const QString &lang)
{
    QJsonArray out;
    // The "proc-" slug is built the same way in addEvent. A screen may send either form back in
    // `procs`, so the two spellings have to stay equal.
    for (const Process &process : kProcesses)
        out.append(QJsonObject{{"key", process.key},
                               {"slug", QStringLiteral("proc-%1").arg(QLatin1String(process.key))},
                               {"label", pick(lang, process.label)},
                               {"icon", process.icon},
                               {"color", process.color}});
    return out;
}

struct Person {
    int id;
    const char *name;
};

// The first entry appears in material and process events but never as a puncher, so the order
// matters. The id also names the photo, 9 giving /media/uploads/people/9.jpg.
constexpr Person kPeople[] = {{7, "Ana Lima"},
                              {9, "Bruno Tanaka"},
                              {13, "Carla Mendes"},
                              {15, "Diego Ito"},
                              {21, "Erika Nakamura"}};

QString hm(const QDateTime &when)
{
    // A fixed offset of 9 * 3600 = 32400 seconds is enough because Japan has no daylight saving
    // time, and it makes the text independent of the machine's zone: 23:30 UTC reads 08:30.
    return when.toOffsetFromUtc(9 * 3600).toString(QStringLiteral("HH:mm"));
}

/// The next event of the turn (punch, material, process, …), added to the log.
QString addEvent(KSampleServer &server)
{
    // An absent key reads as 0, so the first event is turn 0. The count is only ever raised, even
    // when old events leave the log, which keeps cursors and ids from being used twice.
    const int turn = server.state().value(kTurnKey).toInt();
    server.state().insert(kTurnKey, turn + 1);
    QVariantList events = server.state().value(kEventsKey).toList();
    const QDateTime now = server.now();
    // The turn splits into a kind and a round within that kind. Turn 7 gives kind 1 and round 2:
    // the third material event, "arrived", with item 2 of the list, quantity 4, order 2402 and
    // PO-2025-0312.
    const int kind = turn % 3;
    const int round = turn / 3;
    // Indexes 0 to 4 in turn. The puncher below uses 1 + round % 4 instead, so rounds 0 to 4 give
    // 1, 2, 3, 4, 1 and entry 0 is passed over.
    const Person &person = kPeople[round % std::size(kPeople)];
    // Punches come from the others (the demo user keeps the company's day, sample_company.h),
    // and say what fits the company's hour: arrivals in the morning, returns from the break
    // around noon, leaving in the afternoon and evening.
    const Person &puncher = kPeople[1 + round % (std::size(kPeople) - 1)];
    const int hour = kSampleCompanyNow(server).time().hour();
    QVariantMap event;
    // One counter serves all three kinds: punches get cursors 1, 4, 7, materials 2, 5, 8 and
    // processes 3, 6, 9. Starting at 1 leaves 0 free to mean "before the first event". Keys that
    // begin with an underscore are for this file's own use, and eventsOf takes them out before
    // sending.
    event["_cursor"] = turn + 1;
    event["id"] = QStringLiteral("s%1").arg(turn + 1);
    event["time"] = hm(now);
    QString name;
    if (kind == 0) {
        // Each pair holds the phrase for even rounds, then the one for odd rounds. The ranges
        // leave out their upper hour, so 11:00 is already a break return, and the last branch
        // takes 19:00 through 4:59. At 9:00, round 0 says "ontime" and round 1 "early".
        const std::pair<const char *, const char *> fitting =
            hour >= 5 && hour < 11    ? std::pair{"ontime", "early"}
            : hour >= 11 && hour < 14 ? std::pair{"interval_return", "interval_return"}
            : hour >= 14 && hour < 19 ? std::pair{"out_normal", "out_overtime"}
                                      : std::pair{"out_overtime", "out_overtime"};
        const QString phrase = QString::fromLatin1(round % 2 == 0 ? fitting.first : fitting.second);
        event["_kind"] = "punch";
        event["name"] = QString::fromUtf8(puncher.name);
        event["photo"] = QStringLiteral("/media/uploads/people/%1.jpg").arg(puncher.id);
        event["phrase"] = phrase;
        // The prefix covers both out_normal and out_overtime. What remains after the break return
        // is "ontime" and "early", and both are arrivals.
        event["action"] = phrase.startsWith(u"out")      ? QStringLiteral("out")
                          : phrase == u"interval_return" ? QStringLiteral("interval_return")
                                                         : QStringLiteral("in");
        event["location"] = QStringLiteral("Fábrica Nagoya");
        name = QStringLiteral("tv_punch");
    } else if (kind == 1) {
        event["_kind"] = "material";
        // This `kind` is sent to the screen and picks the wording, whereas `_kind` above is the
        // tag eventsOf and recentOf filter by.
        event["kind"] = round % 2 == 0 ? "arrived" : "purchased";
        event["title"] = "";
        static constexpr const char *kItems[] = {"SS400 PL t9×1219×2438",
                                                 "SUS304 2B t1.5×1219×2438", "STKR400 □100×100×3.2",
                                                 "Parafuso M12×40 (caixa)"};
        event["item"] = QString::fromUtf8(kItems[round % std::size(kItems)]);
        // Runs from 2 to 6 and is stored as text, which is how recentOf reads it back.
        event["qty"] = QStringLiteral("%1").arg(2 + round % 5);
        event["spec"] = round % 2 == 0 ? "JIS G 3101" : "";
        event["os"] = QStringLiteral("%1").arg(2400 + round % 40);
        event["os_title"] = QStringLiteral("Estrutura Sakura Foods");
        // The number is padded to four digits with zeros, so round 0 gives PO-2025-0310. It grows
        // with each round, unlike the order number above, which starts again at 2400 after 40
        // rounds.
        event["po"] = QStringLiteral("PO-2025-%1").arg(310 + round, 4, 10, QLatin1Char('0'));
        event["supplier"] = QStringLiteral("Aço Chubu");
        event["requester"] = QString::fromUtf8(person.name);
        event["requester_photo"] = QStringLiteral("/media/uploads/people/%1.jpg").arg(person.id);
        name = QStringLiteral("tv_material");
    } else {
        static constexpr const char *kActions[] = {"start", "pause", "complete"};
        const Process &process = kProcesses[round % std::size(kProcesses)];
        event["_kind"] = "process";
        // Three actions against five processes: the pairs repeat only after 15 rounds. Round 4,
        // for instance, is "pause" on "assembly".
        event["action"] = kActions[round % 3];
        event["process"] = process.key;
        event["process_slug"] = QStringLiteral("proc-%1").arg(QLatin1String(process.key));
        event["process_icon"] = process.icon;
        event["process_color"] = process.color;
        event["_label"] = round; // the label and action text follow the asked language
        event["name"] = QString::fromUtf8(person.name);
        event["photo"] = QStringLiteral("/media/uploads/people/%1.jpg").arg(person.id);
        event["os"] = QStringLiteral("%1").arg(2400 + round % 40);
        event["os_title"] = QStringLiteral("Estrutura Sakura Foods");
        name = QStringLiteral("fab_process");
    }
    // Appending keeps the log oldest first with rising cursors. The trimming below, the order of
    // eventsOf and the backward walk of recentOf all rely on that.
    events.append(event);
    // The log keeps the last hundred events.
    while (events.size() > 100)
        events.removeFirst();
    // `events` is a copy of the stored list, so without this write the new event would be lost.
    server.state().insert(kEventsKey, events);
    return name;
}

void startEvents(KSampleServer &server)
{
    // The feed calls this on each request that names a screen. Without the check every poll would
    // add another timer, and events would come faster with each one.
    if (server.state().contains(kTimerKey))
        return;
    server.state().insert(kTimerKey, true);
    // The server is both the timer's parent and the connection's context object, so timer and
    // connection end with it, and the reference held by the lambda is not used afterwards.
    auto *timer = new QTimer(&server);
    // The interval is read once, here. A test has to set its shorter value before the first feed
    // request, as a later change has no effect on the running timer.
    timer->setInterval(server.state().value(kEveryKey, kEventEveryMs).toInt());
    QObject::connect(timer, &QTimer::timeout, &server,
                     [&server] { kSampleRealtimeEmit(server, addEvent(server)); });
    // The first event comes one full interval later, so the request that starts the timer adds
    // none to its own answer.
    timer->start();
}

/// The events of `kind` after `after`, and the kind's cursor now.
std::pair<QJsonArray, int> eventsOf(KSampleServer &server, const char *kind,
                                    std::optional<int> after, const QString &lang,
                                    const QStringList &procs)
{
    QJsonArray out;
    // Stays 0 while the log has no event of this kind. A screen that sends the 0 back then
    // receives all that follows, since real cursors start at 1.
    int cursor = 0;
    const QJsonObject actions = processCopy(lang);
    for (const QVariant &entry : server.state().value(kEventsKey).toList()) {
        const QVariantMap event = entry.toMap();
        if (event.value("_kind").toString() != QLatin1String(kind))
            continue;
        const int at = event.value("_cursor").toInt();
        // Raised before the filters below, so that a screen without a cursor still learns the
        // present position, and events of unwanted processes are passed for good. With cut at 3,
        // bend at 6 and weld at 9, process_after=3 and procs=cut return no events and cursor 9.
        cursor = std::max(cursor, at);
        if (!after || at <= *after)
            continue;
        // An empty list means no filter. The punch and material calls depend on this: their events
        // have no process field and would all be dropped by a filled list. Either "cut" or
        // "proc-cut" matches.
        if (!procs.isEmpty() && !procs.contains(event.value("process").toString()) &&
            !procs.contains(event.value("process_slug").toString()))
            continue;
        // Works on a copy, so removing the internal keys leaves the log intact for the next
        // screen, which may ask in another language.
        QJsonObject json = QJsonObject::fromVariantMap(event);
        json.remove("_kind");
        json.remove("_cursor");
        // The place's kind is said in the screen's language; its name stays.
        if (QLatin1String(kind) == u"punch")
            json["location"] =
                pick(lang, {"Fábrica Nagoya", "名古屋工場", "Nagoya factory", "Pabrika ng Nagoya"});
        if (QLatin1String(kind) == u"process") {
            // `take` reads the round and removes it in one step, which keeps `_label` out of the
            // answer.
            const int round = json.take("_label").toInt();
            const Process &process = kProcesses[round % std::size(kProcesses)];
            json["process_label"] = pick(lang, process.label);
            json["action_label"] = actions.value(json.value("action").toString()).toString();
        }
        out.append(json);
    }
    return {out, cursor};
}

QJsonArray recentOf(KSampleServer &server)
{
    QJsonArray out;
    const QVariantList events = server.state().value(kEventsKey).toList();
    // Walks back from the newest event and stops at five matches, not five entries. The screen's
    // cursor plays no part, so the list is filled even for a screen that just opened.
    for (auto it = events.crbegin(); it != events.crend() && out.size() < kRecentKept; ++it) {
        const QVariantMap event = it->toMap();
        if (event.value("_kind").toString() != u"material")
            continue;
        out.append(QJsonObject{{"id", event.value("id").toString()},
                               {"time", event.value("time").toString()},
                               {"item", event.value("item").toString()},
                               {"qty", event.value("qty").toString()},
                               {"os", event.value("os").toString()}});
    }
    return out;
}

const QStringList kVoicePhrases{QStringLiteral("ontime"), QStringLiteral("early"),
                                QStringLiteral("interval_return"), QStringLiteral("out_normal"),
                                QStringLiteral("out_overtime")};

/// A clip of data/assets/sounds ("" when missing).
QByteArray soundFile(const KSampleServer &server, const QString &name)
{
    // The name is joined to the path as it is and may include a subfolder, as in
    // "tv_overlays/voice-ontime". Callers must pass a fixed name or one already checked against a
    // list.
    QFile file(server.dataDir() + QStringLiteral("/assets/sounds/") + name +
               QStringLiteral(".ogg"));
    // A missing, unreadable or empty file gives the same empty result, which both callers turn
    // into a 404.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

const KSampleRoute
    processSound("GET", "/assets/sounds/process.ogg",
                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                     // The clip is read from disk at each request, so a newly made one is served
                     // without a restart.
                     const QByteArray clip = soundFile(server, QStringLiteral("process"));
                     if (clip.isEmpty()) {
                         kSampleJson(exchange, 404, R"({"error":"not_found"})");
                         return;
                     }
                     exchange->respond(200, {{"Content-Type", "audio/ogg"}}, clip);
                 });

std::optional<int> cursorParam(const KLocalHttpRequest &request, const char *name)
{
    // Separates "no cursor" from cursor 0. A missing or non-numeric value gives none, and eventsOf
    // then returns the cursor without events; "0" returns every event of the kind still in the
    // log.
    bool ok = false;
    const int value = request.queryValue(QString::fromLatin1(name)).toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

const KSampleRoute
    feed("GET", "/api/mobile/brisel/v1/tv_overlays.php",
         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
             if (!kSampleAuthorized(server, exchange))
                 return;
             const KLocalHttpRequest &request = exchange->request();
             const QString phrase = request.queryValue(QStringLiteral("audio"));
             // Handled before the screen check and before startEvents, so fetching a chime needs
             // no `screen` and doesn't set the events going. An empty `audio=` counts as an
             // ordinary feed request.
             if (!phrase.isEmpty()) {
                 // Only the known phrases name a file: the query never reaches the path.
                 const QByteArray clip =
                     kVoicePhrases.contains(phrase)
                         ? soundFile(server, QStringLiteral("tv_overlays/voice-") + phrase)
                         : QByteArray();
                 if (clip.isEmpty()) {
                     kSampleJson(exchange, 404, R"({"error":"no_voice"})");
                     return;
                 }
                 exchange->respond(200, {{"Content-Type", "audio/ogg"}}, clip);
                 return;
             }
             if (request.queryValue(QStringLiteral("screen")).isEmpty()) {
                 kSampleJson(exchange, 400, R"({"error":"screen_required"})");
                 return;
             }
             // Placed after the checks, so a refused request doesn't start the timer.
             startEvents(server);
             const QString lang = tvLang(request.queryValue(QStringLiteral("tv_lang")));
             const QString clockLang = tvLang(request.queryValue(QStringLiteral("clock_lang")));
             // Skipping empty parts matters when `procs` is missing: splitting an empty text would
             // otherwise give a list with one empty entry, which eventsOf would take for a filter
             // that no process matches.
             const QStringList procs =
                 request.queryValue(QStringLiteral("procs")).split(u',', Qt::SkipEmptyParts);
             // The units differ by field and are told by the suffix: `_ms` milliseconds, `_s`
             // seconds, `_min` minutes. `tz_min` 540 is 9 * 60, the same nine hours that `hm` adds
             // to event times.
             QJsonObject answer{
                 {"ok", true},
                 {"rules", QJsonObject{{"punch", true},
                                       {"material", true},
                                       {"process", true},
                                       {"clock", true},
                                       {"process_ms", 8000},
                                       {"process_sound", true},
                                       {"process_sound_url", "/assets/sounds/process.ogg"},
                                       {"process_max", 3}}},
                 {"poll_ms", 15000},
                 {"clock", QJsonObject{{"every_s", 120},
                                       {"show_s", 6},
                                       {"tz_min", 540},
                                       {"now_ms", kSampleNowMs()},
                                       {"copy", clockCopy(clockLang)}}},
             };
             if (request.queryValue(QStringLiteral("rt")) == u"1")
                 answer["rt"] =
                     QJsonObject{{"token", kSampleRealtimeIssueToken(server, kStreamLifetimeMs)},
                                 {"url", "/rt/events"}};
             // Each block reports its own cursor although the numbers come from one counter. After
             // seven events the cursors are 7 for punch, 5 for material and 6 for process, so one
             // kind's cursor must not be sent for another.
             const auto [punches, punchCursor] =
                 eventsOf(server, "punch", cursorParam(request, "punch_after"), lang, {});
             answer["punch"] = QJsonObject{
                 {"copy", punchCopy(lang)}, {"cursor", punchCursor}, {"events", punches}};
             const auto [materials, materialCursor] =
                 eventsOf(server, "material", cursorParam(request, "material_after"), lang, {});
             answer["material"] = QJsonObject{{"copy", materialCopy(lang)},
                                              {"cursor", materialCursor},
                                              {"recent", recentOf(server)},
                                              {"events", materials}};
             const auto [processes, processCursor] =
                 eventsOf(server, "process", cursorParam(request, "process_after"), lang, procs);
             // The catalogue lists all five processes whatever `procs` says; that filter narrows
             // only the events.
             answer["process"] = QJsonObject{{"copy", processCopy(lang)},
                                             {"catalog", catalog(lang)},
                                             {"cursor", processCursor},
                                             {"events", processes}};
             kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
         });

} // namespace tv_overlays_sample
