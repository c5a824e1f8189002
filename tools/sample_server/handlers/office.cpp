// The AI office's endpoint. Reads and posts are told apart by `call`:
//   GET  office_v3.php?call=C&screen_lang=L&…   a document per call, with the query echoed:
//        "layout" the demo layout (data/office/layout.json) and the office's texts as `copy`
//        (data/office/office_copy.json over v3_copy.json; pt, jp, en, tl); "live" ten agents and
//        24 people (data/office/live.json), three pieces of work in progress that move on with
//        every poll; "world" the factory, weather, nicknames, avatars and the city
//        (data/office/world.json); "v3" the company's live operations (data/office/v3.json: AI
//        tasks, the build farm, the reception, people online in the products) in the asked
//        language, its times moved to the present, a new sale flash every minute, the game
//        rooms (the arcade's fireworks in the first ten seconds of a minute) and the manifest
//        "m1"/"a1"; "mapa"/"arte" with rev=m1/a1 the map and art documents (another revision:
//        {"ok":false}); "access" allowed except on acme.brisel.test, with talk version 2 and
//        the texts; "ctl" the operator's rights ({"can":true,"dry":true}); "push" the user's push
//        preferences (types, defaults, quiet hours); "talk&thread=agent:<uid>" an agent's thread
//        (files, an open proposal, the turn a post started, which ends 3 s later with the agent's
//        answer); "chat&key=K[&receipt=R]" a task's notes and the receipt's status; any other call
//        gets {"ok":true,"call":C}. handlers/tv_screens.cpp serves screen "office" the same.
//   POST office_v3.php?call=push                 the preferences posted, kept per company; the
//        stored document is the answer
//   POST office_v3.php?call=talk                 {"op":"talk",…} starts a turn; {"op":"confirm"|
//        "dismiss","message_id"} answers a proposal
//   POST office_v3.php?call=chat                 {"op":"note",…} adds a note: {"receipt":"r<n>"}
//   POST office_v3.php?call=ctl                  {"op":"request","action","task"[,"arg"]}: "view"
//        the task's log {"ok":true,"lines"}, "slots" outside 1–6 {"ok":false,"error":"range",
//        "min":1,"max":6}, any other {"ok":true,"id":41,"code":<6 characters>,"dry":true};
//        {"op":"confirm","id":41,"code"} with that code {"ok":true,"state":"dry_run"} (once),
//        any other {"ok":false,"error":"bad_code"}
//   POST office_v3.php?call=C&screen_lang=L      any other: {"ok":true,"call":C,"echo":<body>}
//   GET  /assets/velmar-app-badges/icons/<file>.png   a drawn badge for the eight product files
//        (404 for any other).
// bruno@velmar.test may not see the office: 403 {"error":"no_access"} for every call.
#include "handlers/office.h"

#include "handlers/auth.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QRandomGenerator>

namespace {

/// The member of a per-language data file for the office's language ("jp" reads "ja"; "en"
/// and "tl" read "en"; anything else Portuguese).
QJsonObject inLanguage(const QByteArray &file, const QString &lang)
{
    const QJsonObject all = QJsonDocument::fromJson(file).object();
    const QString key = lang == u"jp" || lang == u"ja"   ? QStringLiteral("ja")
                        : lang == u"en" || lang == u"tl" ? QStringLiteral("en")
                                                         : QStringLiteral("pt");
    return all.value(key).toObject();
}

/// The live operations as of now: the data's moment becomes the present, and the visitors'
/// arrival times move with it.
QJsonObject liveOperations(QJsonObject answer)
{
    QJsonObject occupancy = answer.value("occupancy").toObject();
    const qint64 then = qint64(occupancy.value("at").toDouble());
    const qint64 now = QDateTime::currentSecsSinceEpoch();
    occupancy.insert("at", double(now));
    answer.insert("occupancy", occupancy);
    QJsonObject reception = answer.value("reception").toObject();
    for (const char *list : {"serving", "waiting"}) {
        QJsonArray clients = reception.value(QLatin1String(list)).toArray();
        for (qsizetype i = 0; i < clients.size(); ++i) {
            QJsonObject client = clients.at(i).toObject();
            if (client.contains("since"))
                client.insert("since",
                              double(qint64(client.value("since").toDouble()) - then + now));
            clients.replace(i, client);
        }
        reception.insert(QLatin1String(list), clients);
    }
    answer.insert("reception", reception);
    // The tasks' and builds' start times and the day's sales move with it too.
    auto moved = [&](QJsonObject entry, const char *field) {
        if (entry.contains(QLatin1String(field)))
            entry.insert(QLatin1String(field),
                         double(qint64(entry.value(QLatin1String(field)).toDouble()) - then + now));
        return entry;
    };
    QJsonObject vps = answer.value("vps").toObject();
    QJsonArray tasks = vps.value("tasks").toArray();
    for (qsizetype i = 0; i < tasks.size(); ++i)
        tasks.replace(i, moved(tasks.at(i).toObject(), "started"));
    vps.insert("tasks", tasks);
    answer.insert("vps", vps);
    QJsonObject builds = answer.value("builds").toObject();
    QJsonArray machines = builds.value("machines").toArray();
    for (qsizetype i = 0; i < machines.size(); ++i) {
        QJsonObject machine = machines.at(i).toObject();
        QJsonArray running = machine.value("running").toArray();
        for (qsizetype j = 0; j < running.size(); ++j)
            running.replace(j, moved(running.at(j).toObject(), "started"));
        machine.insert("running", running);
        machines.replace(i, machine);
    }
    builds.insert("machines", machines);
    answer.insert("builds", builds);
    QJsonObject sold = answer.value("fronts").toObject();
    QJsonArray sales = sold.value("sales").toArray();
    for (qsizetype i = 0; i < sales.size(); ++i)
        sales.replace(i, moved(sales.at(i).toObject(), "at"));
    sold.insert("sales", sales);
    answer.insert("fronts", sold);
    return answer;
}

/// The office's texts for its language: the live operations' (data/office/v3_copy.json) under
/// the view's own (data/office/office_copy.json, which also has Tagalog).
QJsonObject officeCopy(const KSampleServer &server, const QString &host, const QString &lang)
{
    QJsonObject copy = inLanguage(server.dataFile(host, QStringLiteral("/office/v3_copy")), lang);
    const QJsonObject own =
        QJsonDocument::fromJson(server.dataFile(host, QStringLiteral("/office/office_copy")))
            .object();
    const QString key = lang == u"jp" || lang == u"ja" ? QStringLiteral("ja")
                        : own.contains(lang)           ? lang
                                                       : QStringLiteral("en");
    const QJsonObject texts = own.value(key).toObject();
    for (auto it = texts.begin(); it != texts.end(); ++it)
        copy.insert(it.key(), it.value());
    return copy;
}

/// Live answers served so far, per workspace host: who works moves on with every poll.
int nextLivePoll(const QString &host)
{
    static QHash<QString, int> polls;
    return polls[host]++;
}

/// The office's people and agents now: three of the pieces of work in progress, moving on one
/// step per poll, and the day's totals growing with them.
QJsonObject liveOffice(const KSampleServer &server, const QString &host, const QString &lang)
{
    QJsonObject answer = inLanguage(server.dataFile(host, QStringLiteral("/office/live")), lang);
    const int poll = nextLivePoll(host);
    const QJsonArray all = answer.value("working").toArray();
    QJsonArray working;
    for (int i = 0; i < 3 && !all.isEmpty(); ++i)
        working.append(all.at((poll + i) % all.size()));
    answer.insert("working", working);
    QJsonObject metrics = answer.value("metrics").toObject();
    metrics.insert("tasks_done", metrics.value("tasks_done").toInt() + poll);
    metrics.insert("tasks_today", metrics.value("tasks_today").toInt() + poll);
    answer.insert("metrics", metrics);
    answer.insert("ok", true);
    return answer;
}

/// The game rooms of the upper floor with their players and versions: the arcade asks for
/// fireworks in the first ten seconds of every minute.
QJsonObject games(const QString &lang)
{
    const bool jp = lang == u"jp" || lang == u"ja";
    const bool pt = lang == u"pt";
    const bool cheer = QDateTime::currentSecsSinceEpoch() % 60 < 10;
    // Eleven play in the arcade; the roster names ten of them.
    QJsonArray roster;
    const char *names[] = {"Aoi",    "Bruno",   "Chiara", "Daichi", "Elisa",
                           "Fumiko", "Gabriel", "Haruka", "Igor",   "Jun"};
    const char *platforms[] = {"ios", "android", "web"};
    for (int i = 0; i < 10; ++i)
        roster.append(QJsonObject{
            {"first", names[i]}, {"level", 3 + 4 * i % 27}, {"platform", platforms[i % 3]}});
    return {{"games", QJsonArray{QJsonObject{{"key", "game:arcade"},
                                             {"name", "Arcade"},
                                             {"players", 11},
                                             {"roster", roster},
                                             {"version", "1.4.2"},
                                             {"status", jp   ? "対戦中"
                                                        : pt ? "Partida em andamento"
                                                             : "Match in progress"},
                                             {"fireworks", cheer}},
                                 QJsonObject{{"key", "game:karaoke"},
                                             {"name", "Karaoke"},
                                             {"players", 1},
                                             {"version", "2.10.3-beta"},
                                             {"status", jp   ? "休憩中"
                                                        : pt ? "Intervalo"
                                                             : "On a break"},
                                             {"fireworks", false}}}}};
}

/// The sale flashes of the fronts: the data's own, and one more each minute.
QJsonObject fronts(QJsonObject data)
{
    QJsonArray flash = data.value("flash").toArray();
    const qint64 minute = QDateTime::currentSecsSinceEpoch() / 60;
    const char *products[][3] = {{"saas:web_shop", "Web Shop", "12800"},
                                 {"saas:velmail", "VelMail", "4980"},
                                 {"saas:velcad", "VelCAD", "39800"}};
    const auto &pick = products[minute % 3];
    flash.append(QJsonObject{{"key", QStringLiteral("f-m%1").arg(minute)},
                             {"room", pick[0]},
                             {"product", pick[1]},
                             {"amount", QString::fromLatin1(pick[2]).toDouble()}});
    data.insert("flash", flash);
    return data;
}

} // namespace

QJsonObject kSampleOfficeDocument(const KSampleServer &server, const QString &host,
                                  const QString &call, const QString &lang, const QString &rev)
{
    if (call == u"layout") {
        return {{"ok", true},
                {"copy", officeCopy(server, host, lang)},
                {"layout",
                 QJsonDocument::fromJson(server.dataFile(host, QStringLiteral("/office/layout")))
                     .object()}};
    }
    if (call == u"live")
        return liveOffice(server, host, lang);
    if (call == u"world") {
        QJsonObject answer =
            inLanguage(server.dataFile(host, QStringLiteral("/office/world")), lang);
        answer.insert("ok", true);
        return answer;
    }
    if (call == u"v3") {
        QJsonObject answer =
            liveOperations(inLanguage(server.dataFile(host, QStringLiteral("/office/v3")), lang));
        answer.insert("fronts", fronts(answer.value("fronts").toObject()));
        answer.insert("games", games(lang));
        answer.insert("manifest", QJsonObject{{"map_rev", "m1"}, {"art_rev", "a1"}});
        answer.insert("ok", true);
        answer.insert("v3", true);
        answer.insert("theme", "night");
        return answer;
    }
    if (call == u"mapa" || call == u"arte") {
        const QJsonObject doc =
            QJsonDocument::fromJson(server.dataFile(host, QStringLiteral("/office/") + call))
                .object();
        // Only the current revision is kept.
        if (doc.value("rev").toString() != rev)
            return {{"ok", false}, {"error", "unknown_rev"}};
        return doc;
    }
    if (call == u"ctl")
        return {{"ok", true}, {"can", true}, {"dry", true}};
    if (call == u"access") {
        // The acme workspace has no AI office.
        const bool allowed = host != u"acme.brisel.test";
        return {{"ok", true},
                {"allowed", allowed},
                {"talk_version", 2},
                {"copy", officeCopy(server, host, lang)}};
    }
    return {{"ok", true}, {"call", call}};
}

namespace {

/// A text in the office's language.
QString said(const QString &lang, const char *pt, const char *ja, const char *en)
{
    if (lang == u"jp" || lang == u"ja")
        return QString::fromUtf8(ja);
    return QString::fromUtf8(lang == u"pt" ? pt : en);
}

QJsonObject pushDefaults()
{
    // Type 7, the weekly summary, is numbered as the server numbers its reports.
    const QJsonObject defaults{{"task_done", true},
                               {"build_done", true},
                               {"sale", false},
                               {"visitor", true},
                               {"7", false}};
    return {{"ok", true},
            {"blocked", false},
            {"types", QJsonArray{"task_done", "build_done", "sale", "visitor", 7}},
            {"defaults", defaults},
            {"prefs", QJsonObject{{"enabled", true},
                                  {"types", defaults},
                                  {"quiet", QJsonObject{{"on", true}, {"from", 22}, {"to", 7}}}}}};
}

QString pushKey(const QString &host)
{
    return QStringLiteral("office.push.") + host;
}

/// The posts of one thread so far: {"id", "text", "at" (ms since the epoch)}.
QString talkKey(const QString &host, const QString &thread)
{
    return QStringLiteral("office.talk.") + host + QLatin1Char('|') + thread;
}

QString proposalKey(const QString &host)
{
    return QStringLiteral("office.proposals.") + host;
}

QString notesKey(const QString &host, const QString &key)
{
    return QStringLiteral("office.notes.") + host + QLatin1Char('|') + key;
}

constexpr qint64 kTurnMs = 3000;

/// The agent of a thread "agent:<uid>" by the live answer's names, or none.
QString agentName(const KSampleServer &server, const QString &host, const QString &lang,
                  const QString &thread)
{
    if (!thread.startsWith(u"agent:"))
        return {};
    const int uid = thread.mid(6).toInt();
    const QJsonObject live =
        inLanguage(server.dataFile(host, QStringLiteral("/office/live")), lang);
    for (const QJsonValue &agent : live.value("agents").toArray()) {
        if (agent.toObject().value("uid").toInt() == uid)
            return agent.toObject().value("name").toString();
    }
    return {};
}

QJsonObject talkThread(KSampleServer &server, const QString &host, const QString &lang,
                       const QString &thread)
{
    const QVariantMap answered = server.state().value(proposalKey(host)).toMap();
    const QString offer = answered.value(QStringLiteral("12")).toString();
    QJsonArray messages{
        QJsonObject{{"id", 10},
                    {"role", "user"},
                    {"text", said(lang, "Pode conferir as notas fiscais da semana passada?",
                                  "先週の請求書を確認してもらえますか？",
                                  "Could you check last week's invoices?")}},
        QJsonObject{
            {"id", 11},
            {"role", "agent"},
            {"text", said(lang, "Li 14 notas; duas têm total diferente do pedido.",
                          "14件読みました。2件は注文と合計が違います。",
                          "I read 14 invoices; two differ from their order's total.")},
            {"files", QJsonArray{QJsonObject{{"name", "invoices-week.csv"}, {"size", 18432}},
                                 QJsonObject{{"name", "differences.pdf"}, {"size", 90211}}}}},
        QJsonObject{{"id", 12},
                    {"role", "agent"},
                    {"text", said(lang, "Envio uma nota ao setor de compras sobre as duas?",
                                  "2件について購買部にメモを送りますか？",
                                  "Shall I send purchasing a note about the two?")},
                    {"proposal", QJsonObject{{"status", offer.isEmpty() ? "open" : offer},
                                             {"can_note", true}}}}};
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    bool running = false;
    for (const QVariant &entry : server.state().value(talkKey(host, thread)).toList()) {
        const QVariantMap post = entry.toMap();
        const qint64 id = post.value(QStringLiteral("id")).toLongLong();
        const QString text = post.value(QStringLiteral("text")).toString();
        messages.append(QJsonObject{{"id", double(id)}, {"role", "user"}, {"text", text}});
        if (now - post.value(QStringLiteral("at")).toLongLong() < kTurnMs) {
            running = true;
            continue;
        }
        messages.append(QJsonObject{
            {"id", double(id + 1)},
            {"role", "agent"},
            {"text", said(lang, "Anotado: «%1». Vou verificar.",
                          "了解しました：「%1」。確認します。", "Noted: “%1”. I will look into it.")
                         .arg(text)}});
    }
    QString name = agentName(server, host, lang, thread);
    if (name.isEmpty())
        name = said(lang, "Agente", "エージェント", "Agent");
    return {{"ok", true},
            {"thread", thread},
            {"subject", QJsonObject{{"name", name}}},
            {"capabilities", QJsonObject{{"can_talk", true},
                                         {"can_delegate", true},
                                         {"bridge", QJsonObject{{"available", true}}}}},
            {"messages", messages},
            {"live", QJsonObject{{"label", said(lang, "Lendo notas fiscais…",
                                                "請求書を読んでいます…", "Reading invoices…")}}},
            {"turn", running ? QJsonObject{{"state", "running"}} : QJsonObject{{"state", "done"}}}};
}

QJsonObject taskNotes(KSampleServer &server, const QString &host, const QString &lang,
                      const QString &key, const QString &receipt)
{
    QJsonArray lines{said(lang, "Tarefa iniciada.", "タスクを開始しました。", "Task started."),
                     said(lang, "Lendo os documentos anexados.", "添付書類を読んでいます。",
                          "Reading the attached documents.")};
    QString status;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (const QVariant &entry : server.state().value(notesKey(host, key)).toList()) {
        const QVariantMap note = entry.toMap();
        lines.append(note.value(QStringLiteral("text")).toString());
        if (note.value(QStringLiteral("receipt")).toString() == receipt)
            status = now - note.value(QStringLiteral("at")).toLongLong() < kTurnMs
                         ? QStringLiteral("pending")
                         : QStringLiteral("delivered");
    }
    QJsonObject answer{{"ok", true},
                       {"agent", QJsonObject{{"messages", lines}}},
                       {"capabilities", QJsonObject{{"can_delegate", true},
                                                    {"bridge", QJsonObject{{"available", true}}}}}};
    if (!status.isEmpty())
        answer.insert("receipt", QJsonObject{{"status", status}});
    return answer;
}

/// A drawn product badge: a rounded square in the product's colour with its initial.
QByteArray badgePng(const QString &file)
{
    static const QHash<QString, QRgb> colours{{"brisel", 0xFFFF9F43},  {"fenlo", 0xFF57B8FF},
                                              {"zvr", 0xFF5AF27A},     {"velchat", 0xFFC47DFF},
                                              {"sulmo", 0xFFFF6B9A},   {"pradel", 0xFFFFD166},
                                              {"velmail", 0xFF4ECDC4}, {"brisel-home", 0xFFF78C6B}};
    const auto found = colours.find(file);
    if (found == colours.end())
        return {};
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, true);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgba(found.value()));
        painter.drawRoundedRect(QRectF(4, 4, 56, 56), 12, 12);
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(22, 22, 20, 20));
    }
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

std::optional<QJsonObject> kSampleOfficeLive(KSampleServer &server, const QString &host,
                                             const QString &call, const QString &lang,
                                             const QHash<QString, QString> &query)
{
    if (call == u"push") {
        const QVariant stored = server.state().value(pushKey(host));
        return stored.isValid() ? stored.toJsonObject() : pushDefaults();
    }
    if (call == u"talk")
        return talkThread(server, host, lang, query.value(QStringLiteral("thread")));
    if (call == u"chat") {
        return taskNotes(server, host, lang, query.value(QStringLiteral("key")),
                         query.value(QStringLiteral("receipt")));
    }
    return std::nullopt;
}

namespace {

/// The work queue's controls, in dry run: a request is answered with a one-time code (kept
/// per company until it is used), "view" with the task's log; a confirm with that code
/// "simulates" the action.
QJsonObject operatorControl(KSampleServer &server, const QString &host, const QString &lang,
                            const QJsonObject &body)
{
    const QString key = QStringLiteral("office.ctl.") + host;
    const QString op = body.value("op").toString();
    if (op == u"request") {
        const QString action = body.value("action").toString();
        if (action == u"view") {
            const QString task = body.value("task").toString();
            return {{"ok", true},
                    {"lines", QJsonArray{task + QStringLiteral(" · 09:02 ") +
                                             said(lang, "na fila", "待ち行列に追加", "queued"),
                                         QStringLiteral("09:10 ") +
                                             said(lang, "iniciada por dev-bot-2",
                                                  "dev-bot-2 が開始", "started by dev-bot-2"),
                                         QStringLiteral("09:18 ") +
                                             said(lang, "3 arquivos alterados", "3 ファイルを変更",
                                                  "3 files changed")}}};
        }
        if (action == u"slots") {
            const int n = body.value("arg").toInt(0);
            if (n < 1 || n > 6)
                return {{"ok", false}, {"error", "range"}, {"min", 1}, {"max", 6}};
        }
        static const char kAlphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
        QString code;
        for (int i = 0; i < 6; ++i)
            code += QLatin1Char(kAlphabet[QRandomGenerator::system()->bounded(32)]);
        server.state().insert(key, code);
        return {{"ok", true}, {"id", 41}, {"code", code}, {"dry", true}};
    }
    if (op == u"confirm") {
        const QString expected = server.state().value(key).toString();
        if (expected.isEmpty() || body.value("id").toInt() != 41 ||
            body.value("code").toString() != expected)
            return {{"ok", false}, {"error", "bad_code"}};
        server.state().remove(key);
        return {{"ok", true}, {"state", "dry_run"}};
    }
    return {{"ok", false}, {"error", "bad_request"}};
}

bool refused(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    if (!kSampleAuthorized(server, exchange))
        return true;
    if (kSampleSignedInEmail(server, exchange->request()) == u"bruno@velmar.test") {
        kSampleJson(exchange, 403, R"({"error":"no_access"})");
        return true;
    }
    return false;
}

const KSampleRoute
    kOfficeGet("GET", "/api/mobile/brisel/v1/office_v3.php",
               [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                   if (refused(server, exchange))
                       return;
                   const KLocalHttpRequest &request = exchange->request();
                   // The office's own language; the interface language when it names none.
                   QString officeLang = request.queryValue(QStringLiteral("screen_lang"));
                   if (officeLang.isEmpty())
                       officeLang = request.queryValue(QStringLiteral("ui_lang"));
                   QJsonObject query;
                   QHash<QString, QString> items;
                   for (const auto &[key, value] : request.queryItems()) {
                       query.insert(key, value);
                       items.insert(key, value);
                   }
                   const QString call = request.queryValue(QStringLiteral("call"));
                   const std::optional<QJsonObject> live =
                       kSampleOfficeLive(server, request.host(), call, officeLang, items);
                   QJsonObject answer =
                       live ? *live
                            : kSampleOfficeDocument(server, request.host(), call, officeLang,
                                                    request.queryValue(QStringLiteral("rev")));
                   answer.insert("query", query);
                   kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
               });

const KSampleRoute kOfficePost(
    "POST", "/api/mobile/brisel/v1/office_v3.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (refused(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString call = request.queryValue(QStringLiteral("call"));
        const QString host = request.host();
        const QString op = body.value("op").toString();
        if (call == u"push") {
            QJsonObject doc = kSampleOfficeLive(server, host, call, {}, {}).value_or(QJsonObject());
            doc.insert("prefs", body);
            server.state().insert(pushKey(host), doc);
            kSampleJson(exchange, 200, QJsonDocument(doc).toJson(QJsonDocument::Compact));
            return;
        }
        if (call == u"talk" && op == u"talk") {
            const QString key = talkKey(host, body.value("thread").toString());
            QVariantList posts = server.state().value(key).toList();
            posts.append(QVariantMap{{"id", 100 + 2 * posts.size()},
                                     {"text", body.value("text").toString()},
                                     {"at", QDateTime::currentMSecsSinceEpoch()}});
            server.state().insert(key, posts);
            kSampleJson(exchange, 200, R"({"ok":true,"turn":{"state":"running"}})");
            return;
        }
        if (call == u"talk" && (op == u"confirm" || op == u"dismiss")) {
            QVariantMap answered = server.state().value(proposalKey(host)).toMap();
            answered.insert(QString::number(body.value("message_id").toInt()),
                            op == u"confirm" ? QStringLiteral("confirmed")
                                             : QStringLiteral("dismissed"));
            server.state().insert(proposalKey(host), answered);
            kSampleJson(exchange, 200, R"({"ok":true})");
            return;
        }
        if (call == u"chat" && op == u"note") {
            const QString key = notesKey(host, body.value("key").toVariant().toString());
            QVariantList notes = server.state().value(key).toList();
            const QString receipt = QStringLiteral("r%1").arg(notes.size() + 1);
            notes.append(QVariantMap{{"text", body.value("text").toString()},
                                     {"receipt", receipt},
                                     {"at", QDateTime::currentMSecsSinceEpoch()}});
            server.state().insert(key, notes);
            kSampleJson(exchange, 200,
                        QJsonDocument(QJsonObject{{"ok", true}, {"receipt", receipt}})
                            .toJson(QJsonDocument::Compact));
            return;
        }
        if (call == u"ctl") {
            kSampleJson(exchange, 200,
                        QJsonDocument(operatorControl(
                                          server, host,
                                          request.queryValue(QStringLiteral("screen_lang")), body))
                            .toJson(QJsonDocument::Compact));
            return;
        }
        const QJsonObject answer{{"ok", true}, {"call", call}, {"echo", body}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

const QString kBadgePrefix = QStringLiteral("/assets/velmar-app-badges/icons/");

const KSampleGate kBadges([](KSampleServer &, const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (!request.path.startsWith(kBadgePrefix))
        return false;
    QString file = request.path.mid(kBadgePrefix.size());
    const QByteArray png = file.endsWith(u".png") ? badgePng(file.chopped(4)) : QByteArray();
    if (request.method != "GET" || png.isEmpty()) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return true;
    }
    exchange->respond(200, {{"Content-Type", "image/png"}}, png);
    return true;
});

} // namespace
