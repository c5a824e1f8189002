// The demo user's notifications, two pages of 12 and 9 rows, as the mobile notifications page
// describes them, and the module hub built on them:
//   GET  notifications_page.php?tab=all|unread|archived&page=N[&type=…][&sort=asc|unread][&q=…]
//   POST notifications_page.php {"action":"read","ids":[…]} or {"action":"read_all"}
//   GET  modules.php  (the data file, with the "notifications" badge counting the unread rows)
// Texts in pt, ja or en by ui_lang. Two rows were written in Japanese and wait for their
// translation ("translation_watch"); the first "data_translation" event sent on the realtime
// stream (POST /rt/emit) translates them (into the asked language; the originals as written). Read
// marks live as long as the server runs.
#include "handlers/auth.h"
#include "handlers/invoices.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

#include <algorithm>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kNotificationPhrases[] = {
    {"Tarefas", "タスク", "Tasks"},
    {"Sistema", "システム", "System"},
    {"Relatos", "報告", "Reports"},
    {"Aprovações", "承認", "Approvals"},
    {"Comunicados", "お知らせ", "Announcements"},
    {"3 tarefas novas atribuídas a você", "新しいタスクが3件割り当てられました",
     "3 new tasks assigned to you"},
    {"Ordem 42: revisar desenho, conferir peças e liberar.",
     "指示 42: 図面の確認、部品のチェック、リリース。",
     "Order 42: review the drawing, check the parts and release."},
    {"PC aguardando aprovação: ABC 123", "承認待ちの PC: ABC 123", "PC awaiting approval: ABC 123"},
    {"Lenovo ThinkCentre M70q pediu para entrar na frota.",
     "Lenovo ThinkCentre M70q が端末群への参加を申請しました。",
     "Lenovo ThinkCentre M70q asked to join the fleet."},
    {"Relato de segurança na linha 2", "ライン2の安全報告", "Safety report on line 2"},
    {"Piso escorregadio perto da prensa.", "プレス機の近くの床が滑りやすいです。",
     "Slippery floor near the press."},
    {"Férias de Bruno Sato aguardam sua decisão", "Bruno Sato の休暇があなたの判断を待っています",
     "Bruno Sato's vacation awaits your decision"},
    {"Tarefa 'Conferir estoque' concluída", "タスク「在庫確認」が完了しました",
     "Task 'Check stock' done"},
    {"Manutenção do sistema no sábado", "土曜日にシステムメンテナンス",
     "System maintenance on Saturday"},
    {"O sistema fica fora do ar das 22h às 23h.", "22時から23時までシステムが停止します。",
     "The system is down from 10 pm to 11 pm."},
    {"Novo comentário no relato #5", "報告 #5 に新しいコメント", "New comment on report #5"},
    {"\"Já isolamos a área.\"", "「エリアはすでに立入禁止にしました。」",
     "\"We have already closed off the area.\""},
    {"Reunião geral na segunda às 8h", "月曜8時に全体会議", "All-hands meeting on Monday at 8 am"},
    {"Arquivo anexado à ordem 57", "指示 57 にファイルが添付されました",
     "File attached to order 57"},
    {"Sua hora extra foi aprovada", "残業が承認されました", "Your overtime was approved"},
    {"2h30 no sábado.", "土曜日に2時間30分。", "2h30 on Saturday."},
    {"Feliz aniversário, Ana!", "お誕生日おめでとう、Ana!", "Happy birthday, Ana!"},
    {"Checklist diário pendente", "日次チェックリストが未完了", "Daily checklist pending"},
    {"Inventário mensal começa amanhã", "月次棚卸しは明日から",
     "Monthly stocktake starts tomorrow"},
    {"Novo aplicativo disponível", "新しいアプリが利用できます", "New app available"},
    {"Correção de ponto de Diego Lima", "Diego Lima の打刻修正",
     "Time clock correction by Diego Lima"},
    {"Treinamento de empilhadeira confirmado", "フォークリフト研修が確定しました",
     "Forklift training confirmed"},
    {"Relato #2 encerrado", "報告 #2 が終了しました", "Report #2 closed"},
    {"Senha alterada com sucesso", "パスワードを変更しました", "Password changed"},
    {"Confraternização de fim de ano", "忘年会", "Year-end party"},
    {"Dia 20, no refeitório.", "20日、食堂にて。", "On the 20th, in the canteen."},
    {"Bem-vinda ao Brisel", "Brisel へようこそ", "Welcome to Brisel"},
    {"Nova política de uniformes a partir de abril", "4月から新しい制服規定が始まります",
     "New uniform policy from April"},
    {"Dúvidas com o RH.", "詳細は総務部までお問い合わせください。", "Questions to HR."},
    {"Sobre o barulho na linha 3", "第3ラインの騒音について", "About the noise on line 3"},
    {"Há um barulho alto desde a tarde.", "午後から大きな音がします。",
     "There has been a loud noise since the afternoon."},
    {"Por", "送信者", "By"},
    {"Notificações", "通知", "Notifications"},
    {"Avisos, tarefas e aprovações da sua equipe", "チームのお知らせ・タスク・承認",
     "Notices, tasks and approvals of your team"},
    {"Todas", "すべて", "All"},
    {"Não lidas", "未読", "Unread"},
    {"Arquivadas", "アーカイブ", "Archived"},
    {"Todos os tipos", "すべての種類", "All types"},
    {"Mais recentes", "新しい順", "Newest"},
    {"Mais antigas", "古い順", "Oldest"},
    {"Não lidas primeiro", "未読を先に", "Unread first"},
    {"Buscar notificações", "通知を検索", "Search notifications"},
    {"Limpar filtros", "絞り込みを解除", "Clear filters"},
    {"Nenhuma notificação por aqui", "通知はありません", "No notifications here"},
    {"Lida", "既読", "Read"},
    {"Não lida", "未読", "Unread"},
    {"Arquivada", "アーカイブ済み", "Archived"},
    {"Ação desconhecida", "不明な操作です", "Unknown action"},
    {"ontem {1}", "昨日 {1}", "yesterday {1}"},
    {"hoje {1}", "今日 {1}", "today {1}"},
};

// Both the slice of rows and has_more in page() are worked out from this size, so changing it
// moves the page boundary everywhere at once. With the 21 rows of the table, page 1 takes indexes
// 0 to 11 and page 2 takes 12 to 20.
constexpr int kNotifPerPage = 12;
const QString kReadState = QStringLiteral("notifications.read");

// One row of the list as the table states it. Nothing here changes while the server runs: read
// marks live in readIds() and the arrival of the translation in the server state, and record()
// joins the three. Most constructor parameters are neighbouring QStrings, so two swapped values
// still compile and only show up as wrong fields in the answer.
struct Notice {
    // Rows are written positionally in the table below; later fields are often left out.
    Notice(int id_, QList<int> ids_, QString type_, QString typeLabel_, QString tone_,
           QString icon_, QString title_, QString body_, QString createdAt_, QString route_,
           int targetId_, QString webUrl_, QString actor_, QString actorPhoto_,
           bool archived_ = false, bool readAtStart_ = false, QString original_ = {},
           QString originalBody_ = {})
        : id(id_), ids(std::move(ids_)), type(std::move(type_)), typeLabel(std::move(typeLabel_)),
          tone(std::move(tone_)), icon(std::move(icon_)), title(std::move(title_)),
          body(std::move(body_)), createdAt(std::move(createdAt_)), route(std::move(route_)),
          targetId(targetId_), webUrl(std::move(webUrl_)), actor(std::move(actor_)),
          actorPhoto(std::move(actorPhoto_)), archived(archived_), readAtStart(readAtStart_),
          original(std::move(original_)), originalBody(std::move(originalBody_))
    {
    }
    // Names the row in the answer. It is a different number space from ids: row 22 carries mark
    // 34, while mark 22 belongs to row 9.
    int id;
    // The marks behind the row, usually one, several when notifications are grouped (row 1 holds
    // 11, 12 and 13). These are the numbers a "read" action must send. The list may be empty, as
    // in row 21, and then no action can change the row's read state.
    QList<int> ids;
    QString type;
    QString typeLabel;
    QString tone;
    QString icon;
    QString title;
    // Optional; when empty, record() leaves the field out of the answer instead of sending an
    // empty text.
    QString body;
    // Display text, not a date that can be compared: "hoje 08:12" and "15/12 17:20" sit side by
    // side. For this reason the order of the rows comes from the table and not from this field.
    QString createdAt;
    QString route;
    // Zero means there is no target record, and record() then sends no id.
    int targetId = 0;
    QString webUrl;
    QString actor;
    // Sent only inside the actor object, so a photo without an actor name would not reach the
    // answer.
    QString actorPhoto;
    // Archived rows show under "all" and "archived", but stay out of the "unread" tab and out of
    // unreadCount(), whatever their marks say.
    bool archived = false;
    // Seeds the marks of the row's ids on the first use of readIds(). For a row without ids it is
    // the lasting answer of isRead().
    bool readAtStart = false;
    QString original; // a title written in another language, waiting for its translation
    // The body that goes with original: sent as "body" while the translation is pending and as
    // "body_original" afterwards. Rows that use the pair leave title and body empty.
    QString originalBody;
};

// Builds the whole table anew on each call, so callers get their own copy and may filter or
// reorder it freely. The order written here is the one served as newest first; a new row has to be
// placed where it should appear.
QList<Notice> notices()
{
    // Prefix for the rows that open a web page; in the other rows webUrl stays empty and no
    // "web_url" is sent.
    const QString w = QStringLiteral("https://core.brisel.test");
    // In the short rows the closing run "{}, {}, {}, false, true" reads webUrl, actor, actorPhoto,
    // archived, readAtStart. A row waiting for its translation must write out both flags to reach
    // the two original texts that follow them.
    return {
        {1,
         {11, 12, 13},
         "task",
         "Tarefas",
         "blue",
         "fas fa-list-check",
         "3 tarefas novas atribuídas a você",
         "Ordem 42: revisar desenho, conferir peças e liberar.",
         "hoje 08:12",
         "web",
         3,
         w + "/modules/tasks/view.php?id=3",
         "Bruno Sato",
         "/uploads/people/2.jpg"},
        {22,
         {34},
         "system",
         "Sistema",
         "amber",
         "fas fa-desktop",
         "PC aguardando aprovação: ABC 123",
         "Lenovo ThinkCentre M70q pediu para entrar na frota.",
         "hoje 08:41",
         "fleet_enroll",
         42,
         {},
         {},
         {}},
        {2,
         {14},
         "report",
         "Relatos",
         "red",
         "fas fa-triangle-exclamation",
         "Relato de segurança na linha 2",
         "Piso escorregadio perto da prensa.",
         "hoje 07:55",
         "report",
         5,
         {},
         "Carla Mendes",
         {}},
        {3,
         {15},
         "approval",
         "Aprovações",
         "amber",
         "fas fa-check-double",
         "Férias de Bruno Sato aguardam sua decisão",
         {},
         "hoje 07:40",
         "approvals",
         0,
         {},
         {},
         {}},
        {4,
         {16},
         "announcement",
         "Comunicados",
         "violet",
         "fas fa-bullhorn",
         {},
         {},
         "ontem 18:02",
         "notification",
         0,
         {},
         {},
         {},
         false,
         false,
         "4月から新しい制服規定が始まります",
         "詳細は総務部までお問い合わせください。"},
        {5,
         {17},
         "task",
         "Tarefas",
         "green",
         "fas fa-circle-check",
         "Tarefa 'Conferir estoque' concluída",
         {},
         "ontem 16:30",
         "web",
         8,
         w + "/modules/tasks/view.php?id=8",
         "Diego Lima",
         "/uploads/people/4.jpg",
         false,
         true},
        {6,
         {18, 19},
         "system",
         "Sistema",
         "slate",
         "fas fa-gear",
         "Manutenção do sistema no sábado",
         "O sistema fica fora do ar das 22h às 23h.",
         "ontem 12:00",
         "none",
         0,
         {},
         {},
         {},
         false,
         true},
        {7,
         {20},
         "report",
         "Relatos",
         "orange",
         "fas fa-comment-dots",
         "Novo comentário no relato #5",
         "\"Já isolamos a área.\"",
         "15/12 17:20",
         "report",
         5,
         {},
         "Eva Nakamura",
         "/uploads/people/6.jpg"},
        {8,
         {21},
         "announcement",
         "Comunicados",
         "indigo",
         "fas fa-calendar",
         "Reunião geral na segunda às 8h",
         {},
         "15/12 10:00",
         "calendar",
         0,
         {},
         {},
         {},
         false,
         true},
        {9,
         {22},
         "task",
         "Tarefas",
         "sky",
         "fas fa-paperclip",
         "Arquivo anexado à ordem 57",
         {},
         "14/12 15:45",
         "web",
         0,
         w + "/modules/production/view.php?id=57",
         {},
         {},
         false,
         true},
        {10,
         {23},
         "approval",
         "Aprovações",
         "emerald",
         "fas fa-thumbs-up",
         "Sua hora extra foi aprovada",
         "2h30 no sábado.",
         "14/12 09:12",
         "approvals",
         0,
         {},
         {},
         {},
         false,
         true},
        {11,
         {24},
         "system",
         "Sistema",
         "pink",
         "fas fa-heart",
         "Feliz aniversário, Ana!",
         {},
         "13/12 08:00",
         {},
         0,
         {},
         {},
         {},
         false,
         true},
        {12,
         {25},
         "report",
         "Relatos",
         "cyan",
         "fas fa-flag",
         {},
         {},
         "12/12 14:22",
         "report",
         3,
         {},
         "Fábio Kato",
         {},
         false,
         false,
         "第3ラインの騒音について",
         "午後から大きな音がします。"},
        {13,
         {26},
         "task",
         "Tarefas",
         "teal",
         "fas fa-list-check",
         "Checklist diário pendente",
         {},
         "12/12 07:30",
         "tasks",
         0,
         {},
         {},
         {},
         false,
         true},
        {14,
         {27},
         "announcement",
         "Comunicados",
         "violet",
         "fas fa-bullhorn",
         "Inventário mensal começa amanhã",
         {},
         "11/12 16:00",
         "stock",
         0,
         {},
         {},
         {},
         false,
         true},
        {15,
         {28},
         "system",
         "Sistema",
         "",
         "fas fa-bell",
         "Novo aplicativo disponível",
         {},
         "10/12 11:00",
         "none",
         0,
         {},
         {},
         {},
         false,
         true},
        {16,
         {29},
         "approval",
         "Aprovações",
         "amber",
         "fas fa-check-double",
         "Correção de ponto de Diego Lima",
         {},
         "09/12 18:40",
         "approvals",
         0,
         {},
         {},
         {},
         false,
         true},
        {17,
         {30},
         "task",
         "Tarefas",
         "blue",
         "fas fa-list-check",
         "Treinamento de empilhadeira confirmado",
         {},
         "08/12 10:10",
         "calendar",
         0,
         {},
         {},
         {},
         false,
         true},
        {18,
         {31},
         "report",
         "Relatos",
         "red",
         "fas fa-triangle-exclamation",
         "Relato #2 encerrado",
         {},
         "05/12 17:00",
         "report",
         2,
         {},
         {},
         {},
         true,
         true},
        {19,
         {32},
         "system",
         "Sistema",
         "slate",
         "fas fa-key",
         "Senha alterada com sucesso",
         {},
         "04/12 09:00",
         "none",
         0,
         {},
         {},
         {},
         true,
         true},
        {20,
         {33},
         "announcement",
         "Comunicados",
         "indigo",
         "fas fa-bullhorn",
         "Confraternização de fim de ano",
         "Dia 20, no refeitório.",
         "01/12 12:00",
         "calendar",
         0,
         {},
         {},
         {},
         false,
         true},
        {21,
         {},
         "system",
         "Sistema",
         "slate",
         "fas fa-circle-info",
         "Bem-vinda ao Brisel",
         {},
         "28/11 08:00",
         {},
         0,
         {},
         {},
         {},
         false,
         true},
    };
}

// Gives the set of marks read so far on this server, creating it on first use from the rows with
// readAtStart. The page, the actions and the modules badge all go through this set, which keeps
// their counts in step. The reference points into the hash, so it should not be kept beyond the
// current request: a first call for another server inserts an entry and can move the others.
QSet<int> &readIds(KSampleServer &server)
{
    // Keyed by the server's address, so two servers in one process keep separate marks.
    static QHash<KSampleServer *, QSet<int>> read;
    // The seed must run only once per server; repeating it would discard the marks made by later
    // "read" actions.
    if (!read.contains(&server)) {
        QSet<int> start;
        for (const Notice &n : notices()) {
            if (n.readAtStart)
                for (int id : n.ids)
                    start.insert(id);
        }
        read.insert(&server, start);
    }
    return read[&server];
}

// A grouped row counts as read only when each of its marks is. After reading 11 and 12, row 1 is
// still unread because 13 is missing.
bool isRead(KSampleServer &server, const Notice &n)
{
    // all_of over an empty list is true, which would make a row without ids read no matter what;
    // its own flag decides instead.
    if (n.ids.isEmpty())
        return n.readAtStart;
    const QSet<int> &read = readIds(server);
    return std::all_of(n.ids.cbegin(), n.ids.cend(), [&](int id) { return read.contains(id); });
}

// The state entry is looked up by name and a missing one converts to 0, so the answer is false
// until the event has been recorded. From then on each row with an original is sent translated,
// both at once.
bool translated(KSampleServer &server)
{
    return server.state().value(QStringLiteral("events.data_translation")).toInt() > 0;
}

// Turns a row into its JSON form, reading the marks and the translation state at the moment of the
// call. Optional fields are left out rather than sent empty. Texts are put in Portuguese here,
// except the originals; page() turns the finished answer into the asked language, so a new fixed
// text also needs its line in kNotificationPhrases.
QJsonObject record(KSampleServer &server, const Notice &n, bool watch)
{
    const bool read = isRead(server, n);
    QJsonObject o;
    o["id"] = n.id;
    QJsonArray ids;
    for (int id : n.ids)
        ids.append(id);
    o["ids"] = ids;
    o["is_read"] = read;
    // The set stores no times, so each read row carries the same fixed text, and an unread row has
    // no "read_at" at all.
    if (read)
        o["read_at"] = QStringLiteral("hoje 09:00");
    o["archived"] = n.archived;
    o["tone"] = n.tone;
    o["icon"] = n.icon;
    // Only real groups get a count: row 1 sends 3 and row 6 sends 2, while rows with one mark or
    // none omit the field.
    if (n.ids.size() > 1)
        o["grouped_count"] = int(n.ids.size());
    if (!n.actor.isEmpty()) {
        QJsonObject actor{{"name", n.actor}, {"label", QStringLiteral("Por")}};
        if (!n.actorPhoto.isEmpty())
            actor["photo_url"] = n.actorPhoto;
        o["actor"] = actor;
    }
    // The target object is sent even when it is empty, as for row 11, which has neither route nor
    // id.
    QJsonObject target;
    if (!n.route.isEmpty())
        target["route"] = n.route;
    if (n.targetId > 0)
        target["id"] = n.targetId;
    o["target"] = target;
    if (!n.webUrl.isEmpty())
        o["web_url"] = n.webUrl;
    o["created_at"] = n.createdAt;
    o["type"] = n.type;
    o["type_label"] = n.typeLabel;
    // Three cases follow: a row with ordinary texts, a translated row, and a row still pending. A
    // filled original is what selects the last two, and only those carry "translation_pending".
    if (n.original.isEmpty()) {
        o["title"] = n.title;
        if (!n.body.isEmpty())
            o["body"] = n.body;
    } else if (translated(server)) {
        // The translation, with the texts as written.
        o["title"] = n.id == 4 ? QStringLiteral("Nova política de uniformes a partir de abril")
                               : QStringLiteral("Sobre o barulho na linha 3");
        o["body"] = n.id == 4 ? QStringLiteral("Dúvidas com o RH.")
                              : QStringLiteral("Há um barulho alto desde a tarde.");
        o["title_original"] = n.original;
        o["body_original"] = n.originalBody;
        o["translation_pending"] = false;
    } else {
        o["title"] = n.original;
        o["body"] = n.originalBody;
        // The watch flag is added only when the request asked for it with translation_watch=1;
        // "translation_pending" is sent either way.
        if (watch)
            o["translation_watch"] = true;
        o["translation_pending"] = true;
    }
    return o;
}

// Counts marks, not rows, and skips archived rows. At the start seven rows are unread but the
// result is 9, because row 1 alone adds 3. Reading 11 and 12 brings it down to 7 although row 1
// still shows as unread. A row without ids adds nothing.
int unreadCount(KSampleServer &server)
{
    int count = 0;
    const QSet<int> &read = readIds(server);
    for (const Notice &n : notices()) {
        if (n.archived)
            continue;
        for (int id : n.ids)
            count += read.contains(id) ? 0 : 1;
    }
    return count;
}

// Builds the choices of a filter as an array of objects, in the order given. The key name is a
// parameter because the tabs use "key" while types and sorts use "value". The labels contain
// accents, hence the explicit UTF-8 conversion.
QJsonArray pairs(std::initializer_list<std::pair<const char *, const char *>> list,
                 const char *keyName)
{
    QJsonArray out;
    for (const auto &[key, label] : list)
        out.append(
            QJsonObject{{keyName, QString::fromUtf8(key)}, {"label", QString::fromUtf8(label)}});
    return out;
}

// Answers one page of the list: filter the table, sort what is left, cut out the page, then
// translate the whole answer. The order matters, since sorting after the cut would only reorder
// rows within a page, and has_more must compare with the filtered number of rows.
void page(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const auto &request = exchange->request();
    const QString tab = request.queryValue(QStringLiteral("tab"));
    const QString type = request.queryValue(QStringLiteral("type"));
    const QString sort = request.queryValue(QStringLiteral("sort"));
    // Trimmed so that a query of spaces alone counts as no search.
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    // A missing or unreadable number converts to 0 and, like a negative one, is raised to page 1;
    // otherwise the first index below would be negative.
    const int pageNo = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    const bool watch = request.queryValue(QStringLiteral("translation_watch")) == u"1";
    const KSampleLang lang = kSampleLangOf(request);

    QList<Notice> rows;
    for (const Notice &n : notices()) {
        // An absent or unknown tab falls through to "all", which includes the archived rows.
        const bool wanted = tab == u"archived" ? n.archived
                            : tab == u"unread" ? !n.archived && !isRead(server, n)
                                               : true;
        if (!wanted)
            continue;
        if (!type.isEmpty() && n.type != type)
            continue;
        // The search has to see the text in the asked language, not the Portuguese of the table.
        // In English, "slippery" finds row 2 through its translated body. Case is ignored, and a
        // hit in either title or body is enough.
        const QString shown = n.original.isEmpty()
                                  ? kSamplePhraseIn(n.title, lang, kNotificationPhrases)
                                  : n.original;
        if (!q.isEmpty() && !shown.contains(q, Qt::CaseInsensitive) &&
            !kSamplePhraseIn(n.body, lang, kNotificationPhrases).contains(q, Qt::CaseInsensitive))
            continue;
        rows.append(n);
    }
    // Any other value, "desc" included, keeps the table order, and "asc" is its plain reversal.
    if (sort == u"asc")
        std::reverse(rows.begin(), rows.end());
    else if (sort == u"unread")
        std::stable_sort(rows.begin(), rows.end(), [&](const Notice &a, const Notice &b) {
            // True only for an unread row against a read one, so two rows of the same state
            // compare as equal and the stable sort keeps their table order. At the start this
            // gives rows 1, 22, 2, 3, 4, 7 and 12, then the read ones from row 5 on.
            return !isRead(server, a) && isRead(server, b);
        });
    QJsonArray items;
    // Page 2 starts at 12. A page past the end leaves the loop without a turn and answers 200 with
    // no items and has_more false.
    const int first = (pageNo - 1) * kNotifPerPage;
    for (int i = first; i < rows.size() && i < first + kNotifPerPage; ++i)
        items.append(record(server, rows.at(i), watch));

    QJsonObject answer;
    answer["title"] = QStringLiteral("Notificações");
    answer["subtitle"] = QStringLiteral("Avisos, tarefas e aprovações da sua equipe");
    // Independent of tab, type and search: the count covers the whole table, as the badge in the
    // modules hub does.
    answer["unread"] = unreadCount(server);
    answer["tabs"] =
        pairs({{"all", "Todas"}, {"unread", "Não lidas"}, {"archived", "Arquivadas"}}, "key");
    answer["types"] = pairs({{"", "Todos os tipos"},
                             {"task", "Tarefas"},
                             {"report", "Relatos"},
                             {"approval", "Aprovações"},
                             {"announcement", "Comunicados"},
                             {"system", "Sistema"}},
                            "value");
    answer["sorts"] = pairs(
        {{"desc", "Mais recentes"}, {"asc", "Mais antigas"}, {"unread", "Não lidas primeiro"}},
        "value");
    answer["labels"] = QJsonObject{{"search", QStringLiteral("Buscar notificações")},
                                   {"clear", QStringLiteral("Limpar filtros")},
                                   {"empty", QStringLiteral("Nenhuma notificação por aqui")},
                                   {"read_at", QStringLiteral("Lida")},
                                   {"unread", QStringLiteral("Não lida")},
                                   {"archived", QStringLiteral("Arquivada")}};
    answer["items"] = items;
    // With all 21 rows, page 1 gives 12 < 21, so there is more; page 2 gives 24 < 21, so there is
    // not. Exactly 12 matching rows give false on page 1, which avoids an empty second page.
    answer["has_more"] = first + kNotifPerPage < rows.size();
    // The originals waiting for their translation stay as written.
    kSampleJson(exchange, 200,
                QJsonDocument(kSampleInLanguageKeeping(answer, lang, kNotificationPhrases,
                                                       {"title_original", "body_original"}))
                    .toJson(QJsonDocument::Compact));
}

// Changes the marks and answers with the new unread count, so the caller need not load the page
// again. A body that is not a JSON object parses to an empty one, has no action and ends in the
// 400 branch.
void act(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value(QStringLiteral("action")).toString();
    // A reference, not a copy: the inserts below must land in the shared set, which unreadCount()
    // reads again for the answer.
    QSet<int> &read = readIds(server);
    if (action == u"read") {
        // These are marks, not row ids: sending 22 marks row 9, and row 22 needs 34. A missing
        // list changes nothing and still answers 200. A number that no row carries is stored
        // without effect on any count, and sending the same one twice is harmless because this is
        // a set.
        for (const QJsonValue &id : body.value(QStringLiteral("ids")).toArray())
            read.insert(id.toInt());
    } else if (action == u"read_all") {
        // Takes in the archived rows too, so after this the count is 0 and the "unread" tab is
        // empty.
        for (const Notice &n : notices())
            for (int id : n.ids)
                read.insert(id);
    } else {
        const QJsonObject refusal{
            {"message", kSamplePhraseIn(QStringLiteral("Ação desconhecida"),
                                        kSampleLangOf(exchange->request()), kNotificationPhrases)}};
        // Refused before any mark is touched; the message is translated here because this answer
        // does not pass through the translation step of page().
        kSampleJson(exchange, 400, QJsonDocument(refusal).toJson(QJsonDocument::Compact));
        return;
    }
    kSampleJson(exchange, 200,
                "{\"ok\":true,\"unread\":" + QByteArray::number(unreadCount(server)) + "}");
}

// Registered for any method: POST goes to act() and everything else is served as a page. The
// authorization check comes first, so a refused request neither reads the list nor changes a mark.
const KSampleRoute kNotificationsPage("*", "/api/mobile/brisel/v1/notifications_page.php",
                                      [](KSampleServer &server,
                                         std::shared_ptr<KLocalHttpExchange> exchange) {
                                          if (!kSampleAuthorized(server, exchange))
                                              return;
                                          if (exchange->request().method == "POST")
                                              act(server, exchange);
                                          else
                                              page(server, exchange);
                                      });

// Serves the hub from its data file but puts live values over the stored ones, so a "read" action
// shows in the badge on the next request.
const KSampleRoute kModules(
    "GET", "/api/mobile/brisel/v1/modules.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        const auto &request = exchange->request();
        // If the content does not parse as an object, the hub starts out empty and the answer
        // holds just the badges built below.
        QJsonObject hub =
            QJsonDocument::fromJson(server.dataFile(request.host(), request.path)).object();
        // toObject() returns a copy, so the changed badges must be written back into the hub; the
        // other badges of the file are kept.
        QJsonObject badges = hub.value(QStringLiteral("badges")).toObject();
        badges["notifications"] = unreadCount(server);
        hub["badges"] = badges;
        // Replaced only when the file has the field, so that a hub without it does not gain an
        // empty list.
        if (hub.contains(QStringLiteral("approval_extras")))
            hub["approval_extras"] = kSampleFollowApprovals(
                server, request.host(), hub.value(QStringLiteral("approval_extras")).toArray());
        kSampleJson(exchange, 200, QJsonDocument(hub).toJson(QJsonDocument::Compact));
    });

} // namespace
