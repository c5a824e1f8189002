// The demo user's latest notifications as the desktop poller reads them:
//   GET  notifications.php?unread=1&per_page=N  the unread items, newest first
//   POST notifications.php {"action":"read","id":N}
// Each item has a "target" (a route, an id, "args"). A minute after the first poll a new item
// arrives (a task assigned to the user), so a running program shows one desktop notification.
// Read marks live as long as the server runs. Texts in pt, ja or en by ui_lang.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace {

// The state map belongs to the server, not to this handler, so both keys carry the handler's name
// as a prefix.
const QString kDeskFirstPoll = QStringLiteral("desktop_notifications.first_poll");
const QString kDeskRead = QStringLiteral("desktop_notifications.read");
constexpr qint64 kDeskLateItemMs = 45 * 1000; // before the poll a minute later

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kDeskNoticePhrases[] = {
    {"Relato de segurança na linha 2", "ライン2の安全報告", "Safety report on line 2"},
    {"Piso escorregadio perto da prensa 4. Área isolada até a limpeza.",
     "プレス4の近くの床が滑りやすいです。清掃までエリアを立入禁止にしています。",
     "Slippery floor near press 4. Area closed off until it is cleaned."},
    {"Férias de Bruno Sato aguardam sua decisão", "Bruno Sato の休暇があなたの判断を待っています",
     "Bruno Sato's vacation awaits your decision"},
    {"De 06/01 a 17/01, 10 dias úteis.", "06/01 から 17/01 まで、10営業日。",
     "From 06/01 to 17/01, 10 working days."},
    {"Nova tarefa: conferir estoque de parafusos M8", "新しいタスク: M8 ボルトの在庫確認",
     "New task: check the stock of M8 bolts"},
    {"Prazo: sexta-feira, 17h. Setor: almoxarifado.", "期限: 金曜日 17時。部署: 資材倉庫。",
     "Due: Friday, 5 pm. Department: stockroom."},
    {"Manutenção do sistema no sábado", "土曜日にシステムメンテナンス",
     "System maintenance on Saturday"},
    {"O sistema fica fora do ar das 22h às 23h.", "22時から23時までシステムが停止します。",
     "The system is down from 10 pm to 11 pm."},
    {"Reunião geral na segunda às 8h", "月曜8時に全体会議", "All-hands meeting on Monday at 8 am"},
    {"Refeitório, bloco B.", "食堂、B棟。", "Canteen, block B."},
    {"Nova tarefa: revisar desenho da ordem 57", "新しいタスク: 指示 57 の図面確認",
     "New task: review the drawing of order 57"},
    {"Carla Mendes atribuiu a você. Prazo: amanhã, 12h.",
     "Carla Mendes があなたに割り当てました。期限: 明日 12時。",
     "Carla Mendes assigned it to you. Due: tomorrow, 12 pm."},
    {"Ação desconhecida", "不明な操作です", "Unknown action"},
};

// One notification as written here, in UTF-8 Portuguese. `title` and `body` need the exact wording
// of an entry of kDeskNoticePhrases, since the phrases are looked up by their Portuguese text.
struct DeskNotice {
    int id;
    const char *title;
    const char *body;
    const char *route;
    // 0 for a target without an id; deskItem then leaves the key out.
    int targetId;
    // Empty for an item without a web page, never null: deskItem reads its first character.
    const char *webUrl;
};

// Newest first, as the server lists them.
const DeskNotice kDeskNotices[] = {
    {812, "Relato de segurança na linha 2",
     "Piso escorregadio perto da prensa 4. Área isolada até a limpeza.", "report", 5, ""},
    {811, "Férias de Bruno Sato aguardam sua decisão", "De 06/01 a 17/01, 10 dias úteis.",
     "approvals", 0, ""},
    {809, "Nova tarefa: conferir estoque de parafusos M8",
     "Prazo: sexta-feira, 17h. Setor: almoxarifado.", "task", 7,
     "https://core.brisel.test/modules/tasks/view.php?id=7"},
    {806, "Manutenção do sistema no sábado", "O sistema fica fora do ar das 22h às 23h.", "none", 0,
     ""},
    {804, "Reunião geral na segunda às 8h", "Refeitório, bloco B.", "notification", 0, ""},
};
// Kept out of kDeskNotices so that the handler can hold it back until its time has come.
const DeskNotice kDeskLate = {815,
                              "Nova tarefa: revisar desenho da ordem 57",
                              "Carla Mendes atribuiu a você. Prazo: amanhã, 12h.",
                              "task",
                              9,
                              "https://core.brisel.test/modules/tasks/view.php?id=9"};

// The item in Portuguese; the handler translates the whole answer afterwards. `is_read` can be
// fixed at false because only items not yet marked read are passed in.
QJsonObject deskItem(const DeskNotice &n)
{
    QJsonObject target{{"route", QString::fromUtf8(n.route)}};
    if (n.targetId > 0)
        target["id"] = n.targetId;
    QJsonObject o{{"id", n.id},
                  {"title", QString::fromUtf8(n.title)},
                  {"body", QString::fromUtf8(n.body)},
                  {"target", target},
                  {"is_read", false}};
    if (*n.webUrl)
        o["web_url"] = QString::fromUtf8(n.webUrl);
    return o;
}

// One handler serves both uses of the path: POST marks an item, any other method gets the list.
const KSampleRoute kDesktopNotifications(
    "*", "/api/mobile/brisel/v1/notifications.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        auto &state = server.state();
        // This is a copy of the stored list; the POST branch has to insert it again after adding
        // to it.
        QStringList read = state.value(kDeskRead).toStringList();
        if (exchange->request().method == "POST") {
            // A body that is no JSON object reads as an empty one, has no action and ends in the
            // 400 below.
            const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
            if (body.value(QStringLiteral("action")).toString() != u"read") {
                const QJsonObject refusal{
                    {"message",
                     kSamplePhraseIn(QStringLiteral("Ação desconhecida"),
                                     kSampleLangOf(exchange->request()), kDeskNoticePhrases)}};
                kSampleJson(exchange, 400, QJsonDocument(refusal).toJson(QJsonDocument::Compact));
                return;
            }
            // Ids are kept as text, the form the listing compares them in. A missing or
            // non-numeric id becomes "0", which no notice has, and marking one twice changes
            // nothing in the list shown.
            read << QString::number(body.value(QStringLiteral("id")).toInt());
            state.insert(kDeskRead, read);
            kSampleJson(exchange, 200, R"({"ok":true})");
            return;
        }
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // Set once, by the first listing; a POST has returned before this. Renewing the time at
        // each poll would keep the late item from ever coming while polls are less than 45 seconds
        // apart.
        if (!state.contains(kDeskFirstPoll))
            state.insert(kDeskFirstPoll, now);
        // A missing, unreadable, zero or negative per_page gives one item at most, not all of
        // them.
        const int perPage =
            std::max(1, exchange->request().queryValue(QStringLiteral("per_page")).toInt());
        QList<DeskNotice> listed;
        // With polls at 0 and 60,000 ms, the first has waited 0 ms and starts from the five
        // notices; the second is past 45,000 ms and puts 815 in front, keeping the newest first.
        if (now - state.value(kDeskFirstPoll).toLongLong() >= kDeskLateItemMs)
            listed << kDeskLate;
        for (const DeskNotice &n : kDeskNotices)
            listed << n;
        QJsonArray items;
        for (const DeskNotice &n : listed) {
            // Read items are skipped without using up the limit: with 812 read and per_page=2, a
            // first poll gives 811 and 809.
            if (items.size() < perPage && !read.contains(QString::number(n.id)))
                items.append(deskItem(n));
        }
        kSampleJson(exchange, 200,
                    QJsonDocument(kSampleInLanguage(
                                      QJsonObject{{"items", items}, {"unread", int(items.size())}},
                                      kSampleLangOf(exchange->request()), kDeskNoticePhrases))
                        .toJson(QJsonDocument::Compact));
    });

} // namespace
