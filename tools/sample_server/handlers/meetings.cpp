// The demo company's meetings and scheduling polls.
//   GET  meetings_page.php?time_scope=upcoming|past|all[&search=…]   the meetings of a scope,
//        titles matching the search
//   GET  schedule_poll_page.php?poll=5|6|7      an open, a decided and an expired poll
//   POST schedule_poll_page.php {"poll":5,"action":"vote",…}   keeps the demo user's answer in
//        memory and answers the whole page with "Resposta salva"
// Web addresses point at the asking host. Texts in pt, ja or en by ui_lang.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kMeetingPhrases[] = {
    {"Reuniões", "会議", "Meetings"},
    {"Agenda de reuniões da empresa", "会社の会議予定", "The company's meeting schedule"},
    {"Nova reunião", "新しい会議", "New meeting"},
    {"Buscar reuniões", "会議を検索", "Search meetings"},
    {"Online", "オンライン", "Online"},
    {"Nenhuma reunião encontrada.", "会議が見つかりません。", "No meetings found."},
    {"Sala", "会議室", "Room"},
    {"Cliente", "顧客", "Client"},
    {"Responsável", "担当", "Responsible"},
    {"Participantes", "参加者", "Participants"},
    {"Materiais", "資料", "Materials"},
    {"Próximas", "今後", "Upcoming"},
    {"Anteriores", "過去", "Past"},
    {"Todas", "すべて", "All"},
    {"Revisão trimestral de produção", "四半期の製造レビュー", "Quarterly production review"},
    {"Confirmada", "確定", "Confirmed"},
    {"Sala A", "会議室 A", "Room A"},
    {"Sala B", "会議室 B", "Room B"},
    {"Café", "コーヒー", "Coffee"},
    {"Pauta: metas do trimestre, gargalos da linha 2 e plano de manutenção.",
     "議題: 四半期の目標、ライン2のボトルネック、保守計画。",
     "Agenda: the quarter's goals, line 2 bottlenecks and the maintenance plan."},
    {"Alinhamento com cliente Aço Forte Ltda.", "顧客 Aço Forte Ltda. との調整",
     "Alignment with client Aço Forte Ltda."},
    {"Revisar o cronograma de entrega do pedido 2291.", "注文 2291 の納品スケジュールを見直す。",
     "Review the delivery schedule of order 2291."},
    {"Integração de novos operadores", "新しいオペレーターの受け入れ研修",
     "Onboarding of new operators"},
    {"Pendente", "保留中", "Pending"},
    {"Refeitório", "食堂", "Canteen"},
    {"Crachás", "社員証", "Badges"},
    {"Comitê de segurança (CIPA)", "安全委員会 (CIPA)", "Safety committee (CIPA)"},
    {"Inspeção mensal e relatório de quase acidentes.", "月次点検とヒヤリハット報告。",
     "Monthly inspection and near-miss report."},
    {"Orçamento de ferramentas 2027", "2027年の工具予算", "Tool budget 2027"},
    {"Rascunho", "下書き", "Draft"},
    {"Visita técnica Metalúrgica Sul", "Metalúrgica Sul への技術訪問",
     "Technical visit to Metalúrgica Sul"},
    {"Realizada", "実施済み", "Held"},
    {"Capacetes", "ヘルメット", "Helmets"},
    {"EPI", "保護具", "Protective gear"},
    {"Visita ao parque fabril do cliente para medir a nova linha.",
     "新ラインの測定のため顧客の工場を訪問。",
     "Visit to the client's plant to measure the new line."},
    {"Retrospectiva do mês de abril", "4月の振り返り", "April retrospective"},
    {"Auditoria ISO 9001 — abertura", "ISO 9001 監査 — 開始", "ISO 9001 audit — opening"},
    {"Cancelada", "中止", "Cancelled"},
    {"Remarcada para junho.", "6月に延期。", "Moved to June."},
    {"Enquete de agenda", "日程調整", "Schedule poll"},
    {"Organizador", "主催者", "Organiser"},
    {"Duração", "所要時間", "Duration"},
    {"Intervalo", "期間", "Range"},
    {"Prazo", "締切", "Deadline"},
    {"Respostas", "回答", "Answers"},
    {"Recursos", "設備", "Resources"},
    {"Local", "場所", "Place"},
    {"Objetivo", "目的", "Purpose"},
    {"Data definida", "決定した日時", "Date set"},
    {"Abrir o evento", "予定を開く", "Open the event"},
    {"O prazo desta enquete acabou sem uma decisão. Fale com o organizador para reabri-la.",
     "この日程調整は決定されないまま締め切られました。再開するには主催者に連絡してください。",
     "This poll's deadline passed without a decision. Ask the organiser to reopen it."},
    {"Minha resposta", "自分の回答", "My answer"},
    {"Sem resposta", "未回答", "No answer"},
    {"1ª opção", "第1希望", "1st choice"},
    {"2ª opção", "第2希望", "2nd choice"},
    {"3ª opção", "第3希望", "3rd choice"},
    {"Escolha…", "選択…", "Choose…"},
    {"Nenhuma", "なし", "None"},
    {"Você tem compromisso", "予定あり", "You have an appointment"},
    {"Qualquer horário", "いつでも可", "Any time"},
    {"Qualquer uma das opções serve para mim", "どの候補でも参加できます",
     "Any of the options works for me"},
    {"Comentário (opcional)", "コメント (任意)", "Comment (optional)"},
    {"Salvar resposta", "回答を保存", "Save answer"},
    {"Atualizar resposta", "回答を更新", "Update answer"},
    {"A votação está encerrada.", "投票は締め切られました。", "Voting is closed."},
    {"Resultados", "結果", "Results"},
    {"Pontuação: 1ª opção = 3, 2ª = 2, 3ª = 1, qualquer horário = 1.",
     "点数: 第1希望 = 3、第2 = 2、第3 = 1、いつでも可 = 1。",
     "Points: 1st choice = 3, 2nd = 2, 3rd = 1, any time = 1."},
    {"Mais votada", "最多得票", "Most voted"},
    {"Definida", "決定", "Set"},
    {"Disponíveis", "参加可能", "Available"},
    {"Pontos", "点数", "Points"},
    {"1ª", "第1", "1st"},
    {"2ª", "第2", "2nd"},
    {"3ª", "第3", "3rd"},
    {"Ocupados", "予定あり", "Busy"},
    {"Todos livres", "全員参加可能", "All free"},
    {"Reservado", "予約済み", "Booked"},
    {"Respostas dos participantes", "参加者の回答", "Participants' answers"},
    {"Ferramentas do organizador", "主催者ツール", "Organiser tools"},
    {"Defina a data, edite as opções ou lembre quem não respondeu pelo BRISEL na web.",
     "日時の決定、候補の編集、未回答者へのリマインドは Web の BRISEL で行えます。",
     "Set the date, edit the options or remind who has not answered in BRISEL on the web."},
    {"Escolha pelo menos a 1ª opção.", "少なくとも第1希望を選んでください。",
     "Choose at least the 1st choice."},
    {"Escolha opções diferentes para cada posição.", "順位ごとに別の候補を選んでください。",
     "Choose a different option for each rank."},
    {"Aberta", "受付中", "Open"},
    {"Fábrica 1, sala A", "第1工場、会議室 A", "Factory 1, room A"},
    {"Fechar o plano de produção do próximo trimestre com os líderes de turno.",
     "各班長と来四半期の生産計画を確定する。",
     "Settle next quarter's production plan with the shift leaders."},
    {"Projetor", "プロジェクター", "Projector"},
    {"Prefiro à tarde.", "午後が希望です。", "I prefer the afternoon."},
    {"Treinamento de segurança NR-12", "NR-12 安全研修", "NR-12 safety training"},
    {"Decidida pelo organizador a partir da pontuação", "点数をもとに主催者が決定",
     "Set by the organiser from the points"},
    {"Sala A já reservada por outro grupo às 11:30", "会議室 A は 11:30 に別のグループが予約済み",
     "Room A already booked by another group at 11:30"},
    {"Demo está ocupado nesse horário", "Demo はこの時間に予定があります",
     "Demo is busy at that time"},
    {"Pode ser pela manhã.", "午前でも大丈夫です。", "The morning works too."},
    {"Confraternização de fim de ano", "忘年会", "Year-end party"},
    {"Expirada", "期限切れ", "Expired"},
    {"Enquete não encontrada", "日程調整が見つかりません", "Poll not found"},
    {"Resposta salva", "回答を保存しました", "Answer saved"},
    {"em {1} dias", "{1}日後", "in {1} days"},
    {"Seg {1}", "月 {1}", "Mon {1}"},
    {"Ter {1}", "火 {1}", "Tue {1}"},
    {"Qua {1}", "水 {1}", "Wed {1}"},
    {"Qui {1}", "木 {1}", "Thu {1}"},
    {"Sex {1}", "金 {1}", "Fri {1}"},
    {"{1}ª", "第{1}", "#{1}"},
};

/// Answers `page` in the asked language.
void answerIn(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &page)
{
    // Handlers build their pages with the Portuguese texts, such as "Resposta salva", and the
    // phrase table is applied here once to the finished page. Code that runs earlier and compares
    // texts still sees the wording of the data files.
    kSampleJson(
        exchange, status,
        QJsonDocument(kSampleInLanguage(page, kSampleLangOf(exchange->request()), kMeetingPhrases))
            .toJson(QJsonDocument::Compact));
}

QString hostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

// A data file of this folder with "{base}" replaced by the asking host's web address.
QJsonObject meetingsData(KSampleServer &server, const QString &name,
                         const KLocalHttpRequest &request)
{
    // The file is read again on each request, so edits to it show without a restart. A file that
    // can't be opened gives an empty object: the poll route then answers 404, while the meetings
    // route answers a page with an empty "items" list.
    QFile file(server.dataDir() + QStringLiteral("/meetings/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    // The replacement works on the raw bytes before parsing, so it reaches a "{base}" at any depth
    // of the JSON without a walk over the tree. It has to come before fromJson. Text that doesn't
    // parse ends as an empty object, just like a file that can't be opened.
    bytes.replace("{base}", hostBase(request).toUtf8());
    return QJsonDocument::fromJson(bytes).object();
}

const KSampleRoute meetingsRoute(
    "GET", "/api/mobile/brisel/v1/meetings_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // This comes before any other work. On false the handler writes nothing to the exchange
        // itself and just leaves.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        QJsonObject page = meetingsData(server, QStringLiteral("meetings.json"), request);
        const QString scope = request.queryValue(QStringLiteral("time_scope"));
        // Trimming makes a search of only blanks count as no search.
        const QString search = request.queryValue(QStringLiteral("search")).trimmed();
        QJsonArray items;
        for (const QJsonValue &entry : page.value(QStringLiteral("items")).toArray()) {
            QJsonObject item = entry.toObject();
            // take() reads the scope and removes it from the item in one step, so the field serves
            // the filter but isn't sent to the client.
            const QString itemScope = item.take(QStringLiteral("scope")).toString();
            // "all" lets each item through and "past" keeps the past ones. Any other value, a
            // missing time_scope included, means upcoming: with an empty scope, an item marked
            // "past" is compared with "upcoming" and skipped.
            if (scope != u"all" && itemScope != (scope == u"past" ? u"past" : u"upcoming"))
                continue;
            // The title is put into the asker's language before the comparison, since the user
            // types what the screen shows. In English, "review" finds "Revisão trimestral de
            // produção" through its phrase "Quarterly production review". The item itself keeps
            // its original title, and answerIn changes it later.
            if (!search.isEmpty() &&
                !kSamplePhraseIn(item.value(QStringLiteral("title")).toString(),
                                 kSampleLangOf(request), kMeetingPhrases)
                     .contains(search, Qt::CaseInsensitive))
                continue;
            items.append(item);
        }
        // This replaces the full list from the file with the filtered one; the page's other fields
        // stay as the file has them.
        page.insert(QStringLiteral("items"), items);
        answerIn(exchange, 200, page);
    });

QString voteKey(const QString &poll)
{
    // The key holds the poll but no user, so there is one stored answer per poll, for example
    // "meetings.vote.5". The prefix keeps these entries apart from other values in the shared
    // server state.
    return QStringLiteral("meetings.vote.") + poll;
}

// The poll page with the demo user's stored answer applied to "me" and the member list.
QJsonObject pollPage(KSampleServer &server, const QString &poll, const KLocalHttpRequest &request)
{
    const QJsonObject polls = meetingsData(server, QStringLiteral("polls.json"), request);
    // The polls file is one object keyed by the poll number as text, so "5" picks a whole page. An
    // unknown key gives an empty object, which the route takes as "not found".
    QJsonObject page = polls.value(poll).toObject();
    const QJsonObject vote = server.state().value(voteKey(poll)).toJsonObject();
    // Both cases return the page untouched: empty for an unknown poll, or exactly as in the file
    // while nobody has voted.
    if (page.isEmpty() || vote.isEmpty())
        return page;
    QJsonObject me = page.value(QStringLiteral("me")).toObject();
    // The stored vote must carry all five names, as the POST branch makes sure. Inserting the
    // undefined value of a missing name would remove that field from "me". Fields not named here,
    // such as "voting_open", keep their value from the file.
    for (const char *key : {"choice1", "choice2", "choice3", "anytime", "comment"})
        me.insert(QLatin1String(key), vote.value(QLatin1String(key)));
    me.insert(QStringLiteral("responded"), true);
    page.insert(QStringLiteral("me"), me);

    // The vote holds option ids only, while the member list shows times, so this maps each id to
    // its "when" text.
    QHash<qint64, QString> whenOf;
    for (const QJsonValue &option : page.value(QStringLiteral("choice_options")).toArray())
        whenOf.insert(option[QStringLiteral("id")].toInteger(),
                      option[QStringLiteral("when")].toString());
    QJsonArray members = page.value(QStringLiteral("members")).toArray();
    // The loop runs by index because toObject() gives a copy: a changed member has to be written
    // back with replace(), and the whole array goes back into the page after the loop.
    for (qsizetype i = 0; i < members.size(); ++i) {
        QJsonObject member = members.at(i).toObject();
        if (member.value(QStringLiteral("name")).toString() != u"Demo")
            continue;
        QJsonArray choices;
        // An id of 0 means that no option was picked for that rank. Ranks keep their number when
        // one is left out: choices 52, 0 and 51 give "1ª" for 52 and "3ª" for 51. An id that the
        // poll doesn't offer would get an empty "when".
        for (int rank = 1; rank <= 3; ++rank) {
            const qint64 id = vote.value(QStringLiteral("choice%1").arg(rank)).toInteger();
            if (id != 0)
                choices.append(QJsonObject{{"label", QStringLiteral("%1ª").arg(rank)},
                                           {"when", whenOf.value(id)},
                                           {"rank", rank}});
        }
        member.insert(QStringLiteral("responded"), true);
        member.insert(QStringLiteral("anytime"), vote.value(QStringLiteral("anytime")));
        member.insert(QStringLiteral("choices"), choices);
        member.insert(QStringLiteral("comment"), vote.value(QStringLiteral("comment")));
        members.replace(i, member);
    }
    page.insert(QStringLiteral("members"), members);
    return page;
}

// The route takes any method and branches itself: POST stores a vote, and everything else reads
// the page.
const KSampleRoute
    pollRoute("*", "/api/mobile/brisel/v1/schedule_poll_page.php",
              [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                  if (!kSampleAuthorized(server, exchange))
                      return;
                  const KLocalHttpRequest &request = exchange->request();
                  if (request.method == "POST") {
                      const QJsonObject body = QJsonDocument::fromJson(request.body).object();
                      // The poll has to be a JSON number here. Text such as "5" or a missing field
                      // gives 0, and so the key "0". The read branch below uses the query text as
                      // it comes.
                      const QString poll =
                          QString::number(body.value(QStringLiteral("poll")).toInteger());
                      // This first build only serves the checks, that the poll exists and that it
                      // is open, before anything is stored.
                      QJsonObject page = pollPage(server, poll, request);
                      if (page.isEmpty()) {
                          answerIn(exchange, 404,
                                   {{"error", "not_found"}, {"message", "Enquete não encontrada"}});
                          return;
                      }
                      // pollPage leaves this flag as the file sets it, even after a vote, so the
                      // user of an open poll can send an answer again to change it.
                      const bool open =
                          page.value(QStringLiteral("me"))[QStringLiteral("voting_open")].toBool();
                      // An action other than "vote" gets the same 409 as a closed poll. The state
                      // is untouched up to here, so a refused request leaves the earlier answer in
                      // place.
                      if (body.value(QStringLiteral("action")).toString() != u"vote" || !open) {
                          answerIn(exchange, 409,
                                   {{"error", "closed"}, {"message", "A votação está encerrada."}});
                          return;
                      }
                      // Only the JSON number 1 counts. A JSON true isn't a number, so toInteger()
                      // gives 0 for it. The flag is then stored as a boolean, which is the form
                      // pollPage hands out.
                      const bool anytime = body.value(QStringLiteral("anytime")).toInteger() == 1;
                      QJsonObject vote;
                      // "Any time" overrides the ranks: with anytime 1 and choice1 52, all three
                      // are stored as 0, and the member's choices come out empty. Without it, a
                      // missing choice also becomes 0, so all three names are present in the vote.
                      for (const char *key : {"choice1", "choice2", "choice3"})
                          vote.insert(QLatin1String(key),
                                      anytime ? 0 : body.value(QLatin1String(key)).toInteger());
                      vote.insert(QStringLiteral("anytime"), anytime);
                      // Long comments are cut, not refused: one of 620 UTF-16 units keeps its
                      // first 500.
                      vote.insert(QStringLiteral("comment"),
                                  body.value(QStringLiteral("comment")).toString().left(500));
                      // insert() replaces an earlier answer under the same key, so only the latest
                      // one counts.
                      server.state().insert(voteKey(poll), vote);
                      // The page has to be built again after the vote is stored, as the copy made
                      // for the checks still shows the earlier answer.
                      page = pollPage(server, poll, request);
                      page.insert(QStringLiteral("message"), QStringLiteral("Resposta salva"));
                      answerIn(exchange, 200, page);
                      return;
                  }
                  // A missing "poll" gives an empty key and ends in the 404 below, as an unknown
                  // number does.
                  const QJsonObject page =
                      pollPage(server, request.queryValue(QStringLiteral("poll")), request);
                  if (page.isEmpty()) {
                      answerIn(exchange, 404,
                               {{"error", "not_found"}, {"message", "Enquete não encontrada"}});
                      return;
                  }
                  answerIn(exchange, 200, page);
              });

} // namespace
