// Server-described pages:
//   GET  page_view.php?page=developer/clients[&tab=…&p=…&order=…&dir=…&q=…]
//        the clients: a hero with avatar, badges and the "edit" action, a notice, tabs by
//        status, a 60-client table (money, number, badge and rich columns, server sorting by
//        order/dir, row actions of every kind, the total) on three pages of 20;
//        filters: status (several states), owner (the server's choice), from (a day), month,
//        late (on/off), code (free text); the search asks the server (q);
//   GET  page_view.php?page=demo/blocks   every block kind: key figures (two that open),
//        bars (one negative), a legend, cards in three columns with accents, meta pairs, a
//        picture and menus, fields, an identity QR, nested stack and grid, a weighted
//        grid, collapsible panels, text, an unknown kind, a calendar month, the series chart,
//        the schedule board and the thread (the files in data/pages/);
//   GET  page_view.php?page=demo/old      a page of another schema (only its web address);
//   POST page_view.php  {"page","action":"approve"|"overdraw",…}: approve answers a message
//        and reloads; overdraw answers 422 {"message":"Sem saldo"};
//   POST page_action.php {"action":"archive",…}: a message without a reload;
//   GET  page_files/statement.pdf (a PDF) and page_files/clients.xlsx (an attachment).
// Another page answers 404. The pages' and actions' texts written here in pt, ja or en by
// ui_lang, the blocks read from data/pages/ too.
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDate>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace native_page_sample {

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kNativePagePhrases[] = {
    {"Em atraso", "遅延", "Late"},
    {"Pausado", "一時停止", "Paused"},
    {"Ativo", "有効", "Active"},
    {"Abrir tarefas", "タスクを開く", "Open tasks"},
    {"Ver no site", "サイトで見る", "See on the site"},
    {"Extrato (PDF)", "明細 (PDF)", "Statement (PDF)"},
    {"Aprovar crédito", "与信を承認", "Approve credit"},
    {"Aprovar o crédito deste cliente?", "この顧客の与信を承認しますか?",
     "Approve this client's credit?"},
    {"Arquivar", "アーカイブ", "Archive"},
    {"Liberar saque", "引き出しを許可", "Release withdrawal"},
    {"Tarefas", "タスク", "Tasks"},
    {"Cliente", "顧客", "Client"},
    {"Situação", "状況", "Status"},
    {"Pedidos", "注文", "Orders"},
    {"Saldo", "残高", "Balance"},
    {"Cliente desde", "取引開始", "Client since"},
    {"Clientes", "顧客", "Clients"},
    {"Carteira de clientes da divisão", "部門の顧客一覧", "The division's client portfolio"},
    {"Carteira de clientes", "顧客一覧", "Client portfolio"},
    {"Comercial", "営業", "Sales"},
    {"Ana Lima · responsável", "Ana Lima · 担当", "Ana Lima · in charge"},
    {"{1} clientes", "顧客 {1} 社", "{1} clients"},
    {"{1} em atraso", "遅延 {1} 件", "{1} late"},
    {"Os saldos são atualizados toda noite.", "残高は毎晩更新されます。",
     "Balances are updated every night."},
    {"Todos", "すべて", "All"},
    {"Ativos", "有効", "Active"},
    {"Pausados", "一時停止", "Paused"},
    {"Buscar cliente", "顧客を検索", "Search clients"},
    {"Aplicar", "適用", "Apply"},
    {"Responsável", "担当", "Owner"},
    {"Limpar data", "日付をクリア", "Clear date"},
    {"Mês de entrada", "開始月", "Starting month"},
    {"Só em atraso", "遅延のみ", "Late only"},
    {"Código", "コード", "Code"},
    {"Nenhum cliente encontrado.", "顧客が見つかりません。", "No client found."},
    {"Editar carteira", "一覧を編集", "Edit portfolio"},
    {"Planilha de clientes", "顧客の表", "Client spreadsheet"},
    {"Aprovar todos", "すべて承認", "Approve all"},
    {"Aprovar o crédito de todos os clientes?", "すべての顧客の与信を承認しますか?",
     "Approve the credit of every client?"},
    {"Arquivar pausados", "一時停止をアーカイブ", "Archive paused"},
    {"Entrega", "納品", "Delivery"},
    {"Visita técnica", "技術訪問", "Technical visit"},
    {"Agenda de maio", "5月の予定", "May calendar"},
    {"1 mai", "5月1日", "1 May"},
    {"31 mai", "5月31日", "31 May"},
    {"Dom", "日", "Sun"},
    {"Seg", "月", "Mon"},
    {"Ter", "火", "Tue"},
    {"Qua", "水", "Wed"},
    {"Qui", "木", "Thu"},
    {"Sex", "金", "Fri"},
    {"Sáb", "土", "Sat"},
    {"eventos", "件", "events"},
    {"Sem eventos", "予定なし", "No events"},
    {"Visitas", "訪問", "Visits"},
    {"Propostas", "提案", "Proposals"},
    {"Contratos", "契約", "Contracts"},
    {"Meta", "目標", "Goal"},
    {"Feito", "実績", "Done"},
    {"Metas da semana", "今週の目標", "This week's goals"},
    {"Clientes ativos", "有効な顧客", "Active clients"},
    {"Faturado no mês", "今月の請求額", "Billed this month"},
    {"{1} pedidos", "{1} 件の注文", "{1} orders"},
    {"Porto Alegre (filial em reforma desde março)", "ポルトアレグレ (3月から支店を改装中)",
     "Porto Alegre (branch under renovation since March)"},
    {"−4 (devoluções)", "−4 (返品)", "−4 (returns)"},
    {"Pedidos por cidade", "都市別の注文", "Orders by city"},
    {"Reunião", "会議", "Meeting"},
    {"A confirmar", "未確定", "To be confirmed"},
    {"Sem cor", "色なし", "No colour"},
    {"Legenda da agenda", "予定の凡例", "Calendar legend"},
    {"Aprovar", "承認", "Approve"},
    {"Aprovar esta ordem?", "この指示を承認しますか?", "Approve this order?"},
    {"Prazo", "期限", "Due"},
    {"só um elemento", "1要素のみ", "only one element"},
    {"Peças", "部品", "Parts"},
    {"Ordem 2024-0113", "指示 2024-0113", "Order 2024-0113"},
    {"Usinagem · linha 2", "機械加工 · ライン2", "Machining · line 2"},
    {"Em produção", "製造中", "In production"},
    {"Eixo de transmissão, aço 1045, tolerância h7.", "伝動軸、S45C 相当鋼、公差 h7。",
     "Drive shaft, 1045 steel, tolerance h7."},
    {"Inspeção da prensa 4", "プレス4の点検", "Press 4 inspection"},
    {"Manutenção preventiva", "予防保全", "Preventive maintenance"},
    {"Troca do óleo hidráulico e revisão dos sensores.", "作動油の交換とセンサーの点検。",
     "Hydraulic oil change and sensor check."},
    {"Técnico", "技術者", "Technician"},
    {"Duração", "所要時間", "Duration"},
    {"Palete 88 sem etiqueta", "ラベルなしのパレット 88", "Pallet 88 without a label"},
    {"Pendente", "保留中", "Pending"},
    {"Recebido sem a etiqueta do fornecedor: <b>conferir</b>.",
     "仕入先のラベルなしで受領: <b>要確認</b>。",
     "Received without the supplier's label: <b>check</b>."},
    {"Entrega Norte Logística", "Norte Logística への納品", "Norte Logística delivery"},
    {"Saída às 14:00", "14:00 出発", "Leaves at 14:00"},
    {"Volumes", "個数", "Packages"},
    {"Peso", "重量", "Weight"},
    {"Ordens e ocorrências", "指示と出来事", "Orders and incidents"},
    {"Nome", "氏名", "Name"},
    {"Cargo", "役職", "Position"},
    {"Supervisora de produção", "製造監督者", "Production supervisor"},
    {"Matrícula", "社員番号", "Staff no."},
    {"Ramal", "内線", "Extension"},
    {"Turno", "シフト", "Shift"},
    {"1º turno (06:00–14:48)", "第1シフト (06:00–14:48)", "1st shift (06:00–14:48)"},
    {"Observações", "備考", "Notes"},
    {"Acesso à área de solda liberado.", "溶接エリアへの立入許可済み。",
     "Access to the welding area granted."},
    {"Cadastro", "登録情報", "Record"},
    {"Crachá digital", "デジタル社員証", "Digital badge"},
    {"Sem código para este cadastro.", "この登録にはコードがありません。",
     "No code for this record."},
    {"Código para digitar", "入力用コード", "Code to type"},
    {"Lembrete", "メモ", "Reminder"},
    {"Revisar as metas na sexta-feira.", "金曜日に目標を見直す。", "Review the goals on Friday."},
    {"Sobre esta página", "このページについて", "About this page"},
    {"Cada bloco desta página vem do servidor.\nO texto pode ser selecionado e é mostrado como "
     "está: <b>sem formatação</b>.",
     "このページのブロックはすべてサーバーから届きます。\nテキストは選択でき、そのまま表示されます:"
     " <b>書式なし</b>。",
     "Every block of this page comes from the server.\nThe text can be selected and is shown as it "
     "is: <b>no formatting</b>."},
    {"Leitura", "読み取り", "Reading"},
    {"Vendas acima dos custos desde março.", "3月から売上が費用を上回っています。",
     "Sales above costs since March."},
    {"Painel recolhível", "折りたたみパネル", "Collapsible panel"},
    {"Abra e feche este painel: ele lembra a escolha ao recarregar.",
     "このパネルを開閉してください。再読み込みしても選択を覚えています。",
     "Open and close this panel: it remembers the choice when reloaded."},
    {"Tipo desconhecido", "不明な種類", "Unknown kind"},
    {"Atualizar dados", "データを更新", "Refresh data"},
    {"Página de exemplo", "サンプルページ", "Sample page"},
    {"Todos os tipos de bloco", "すべての種類のブロック", "Every kind of block"},
    {"Página antiga", "古いページ", "Old page"},
    {"Página não encontrada.", "ページが見つかりません。", "Page not found."},
    {"Sem saldo", "残高不足", "No balance"},
    {"Crédito aprovado.", "与信を承認しました。", "Credit approved."},
    {"Feito.", "完了しました。", "Done."},
    {"Arquivado.", "アーカイブしました。", "Archived."},
    {"Mensagens com a Norte Logística", "Norte Logística とのメッセージ",
     "Messages with Norte Logística"},
    {"Nenhuma mensagem ainda.", "まだメッセージはありません。", "No messages yet."},
    {"Fatura 2026/118", "請求書 2026/118", "Invoice 2026/118"},
    {"Bom dia,\na fatura de fevereiro mostra 14 entregas, mas os nossos registros contam "
     "13.\nVocês podem conferir a entrega de 12 de fevereiro?",
     "おはようございます。\n2月の請求書には14件の配送がありますが、こちらの記録では13件です。\n2月1"
     "2日の配送を確認していただけますか?",
     "Good morning,\nthe invoice for February shows 14 deliveries, but our records count "
     "13.\nCould you check the delivery of 12 February?"},
    {"Re: Fatura 2026/118", "Re: 請求書 2026/118", "Re: Invoice 2026/118"},
    {"Olá, Rita,\nvocê tem razão: a entrega de 12 de fevereiro foi contada duas vezes. Segue a "
     "fatura corrigida.",
     "Rita様\nご指摘のとおり、2月12日の配送が二重に計上されていました。訂正した請求書を添付します"
     "。",
     "Hello Rita,\nyou are right: the delivery of 12 February was counted twice. A corrected "
     "invoice is attached."},
    {"Obrigada, recebido. Pagaremos nesta semana.",
     "ありがとうございます、受け取りました。今週お支払いします。",
     "Thank you, received. We will pay it this week."},
    {"Lembrete de pagamento criado", "支払いリマインダーを設定しました", "Payment reminder set"},
    {"Vamos lembrar você em 10 de março.", "3月10日にお知らせします。",
     "We will remind you on 10 March."},
    {"Turnos desta semana", "今週のシフト", "Shifts this week"},
    {"Local", "拠点", "Location"},
    {"Nenhum turno nesta semana.", "今週のシフトはありません。", "No shifts this week."},
    {"Sem turno", "シフトなし", "No shift"},
    {"Seg 2", "2 (月)", "Mon 2"},
    {"Ter 3", "3 (火)", "Tue 3"},
    {"Qua 4", "4 (水)", "Wed 4"},
    {"Qui 5", "5 (木)", "Thu 5"},
    {"Sex 6", "6 (金)", "Fri 6"},
    {"Sáb 7", "7 (土)", "Sat 7"},
    {"Dom 8", "8 (日)", "Sun 8"},
    {"Matriz", "本社", "Head office"},
    {"Fora da área", "エリア外", "Outside the area"},
    {"No local", "現地", "On site"},
    {"Chegou 12 min atrasado", "12分遅れてチェックイン", "Checked in 12 min late"},
    {"Sem posição", "位置なし", "No position"},
    {"Contagem de estoque", "在庫カウント", "Stock count"},
    {"Equipe toda", "チーム全員", "Whole team"},
    {"Planejado", "予定", "Planned"},
    {"Armazém do Porto", "ポルト倉庫", "Porto warehouse"},
    {"Revisão da empilhadeira", "フォークリフト点検", "Forklift service"},
    {"Externo", "外部", "External"},
    {"Atrasado", "期限超過", "Overdue"},
    {"Loja de Lisboa", "リスボン店", "Lisbon store"},
    {"Limpeza das janelas", "窓の清掃", "Window cleaning"},
    {"Visita de fornecedor", "仕入先の訪問", "Supplier visit"},
    {"Sem link", "リンクなし", "Not a link"},
    {"Loja de Braga", "ブラガ店", "Braga store"},
    {"Depósito de Coimbra", "コインブラ倉庫", "Coimbra depot"},
    {"Quiosque de Faro", "ファロ売店", "Faro kiosk"},
    {"Oficina de Aveiro", "アヴェイロ工房", "Aveiro workshop"},
    {"Pátio de Setúbal", "セトゥーバル置き場", "Setúbal yard"},
    {"Escritório de Évora", "エヴォラ事務所", "Évora office"},
    {"Loja de Viseu", "ヴィゼウ店", "Viseu store"},
    {"Fábrica de Leiria", "レイリア工場", "Leiria plant"},
    {"Filial do Funchal", "フンシャル支店", "Funchal branch"},
    {"Vendas e custos", "売上と費用", "Sales and costs"},
    {"jan", "1月", "Jan"},
    {"fev", "2月", "Feb"},
    {"mar", "3月", "Mar"},
    {"abr", "4月", "Apr"},
    {"mai", "5月", "May"},
    {"jun", "6月", "Jun"},
    {"Vendas", "売上", "Sales"},
    {"Custos", "費用", "Costs"},
    {"{1} · Turno da tarde", "{1} · 午後シフト", "{1} · Afternoon shift"},
    {"{1} · Rota de entregas", "{1} · 配送ルート", "{1} · Delivery round"},
    {"{1} · Vigia noturna", "{1} · 夜間警備", "{1} · Night watch"},
    {"{1} · Turno da manhã", "{1} · 午前シフト", "{1} · Morning shift"},
    {"{1} — Turno da tarde", "{1} — 午後シフト", "{1} — Afternoon shift"},
    {"{1} — Rota de entregas", "{1} — 配送ルート", "{1} — Delivery round"},
    {"{1} — Vigia noturna", "{1} — 夜間警備", "{1} — Night watch"},
    {"{1} — Turno da manhã", "{1} — 午前シフト", "{1} — Morning shift"},
};

/// Answers `body` in the asked language.
void answerIn(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
              const QJsonObject &body)
{
    // The page builders write their texts in Portuguese, as in the first column of the phrase
    // table, and this is the one place where a finished body goes through kSampleInLanguage with
    // that table. A text changed in a builder needs its row changed as well. The language comes
    // from the request, so the builders needn't know it.
    kSampleJson(exchange, status,
                QJsonDocument(
                    kSampleInLanguage(body, kSampleLangOf(exchange->request()), kNativePagePhrases))
                    .toJson(QJsonDocument::Compact));
}

// The file is read again for each request, so an edited block shows on the next load. A file that
// can't be opened becomes a text block with the file's name as its body, which keeps the rest of
// the page intact and tells which one is absent. A file that isn't valid JSON gives an empty
// object, because fromJson then returns a null document.
QJsonObject readBlock(const KSampleServer &server, const char *name)
{
    QFile file(server.dataDir() + QStringLiteral("/pages/") + QLatin1String(name));
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject{{"type", "text"}, {"body", QLatin1String(name)}};
    return QJsonDocument::fromJson(file.readAll()).object();
}

// One made-up client. It has no id: clientsPage takes its position in the list plus one, so the
// order of clients() is part of the data. status holds the key that tabs and filters compare,
// since an ISO date that sorts and compares as text, and progress a share from 0 to 1.
struct Client {
    QString name;
    QString city;
    QString owner;
    QString status; // active, late, paused
    int orders;
    qint64 balance;
    double progress;
    QString since;
};

QList<Client> clients()
{
    static const char *const kNames[] = {
        "Acme Ltda.",      "Norte Logística",  "Sul Metais",
        "Ipê Construções", "Vale Têxtil",      "Rio Aço",
        "Oeste Plásticos", "Litoral Pescados", "Serra Madeiras",
        "Campo Verde",     "Alfa Usinagem",    "Beta Ferramentas",
        "Gama Química",    "Delta Elétrica",   "Ômega Tintas",
        "Pampa Couros",    "Cerrado Grãos",    "Mar Azul Navegação",
        "Ponte Alta",      "Horizonte Vidros"};
    static const char *const kCities[] = {"São Paulo", "Curitiba",  "Porto Alegre",
                                          "Campinas",  "Joinville", "Santos"};
    static const char *const kOwners[] = {"Ana Lima", "Bruno Lima", "Carla Dias", "Davi Rocha"};
    static const char *const kStatus[] = {"active", "active", "late", "paused"};
    QList<Client> out;
    for (int i = 0; i < 60; ++i) {
        Client c;
        // The 20 names are used three times, with a suffix from the second round on: 0 to 19 have
        // none, 20 to 39 get A and 40 to 59 get B. For i = 45 the name is entry 5 and the letter
        // is 'A' + 45 / 20 - 1, hence "Rio Aço B".
        c.name = QString::fromUtf8(kNames[i % 20]) +
                 (i >= 20 ? QStringLiteral(" %1").arg(QChar(u'A' + i / 20 - 1)) : QString());
        c.city = QString::fromUtf8(kCities[i % 6]);
        c.owner = QString::fromUtf8(kOwners[i % 4]);
        // i * 7 % 4 runs through 0, 3, 2, 1, which gives 30 active, 15 late and 15 paused clients.
        // The owner also repeats every four clients, so the two go together: the clients of Bruno
        // Lima are paused and those of Carla Dias late. Filtering on Carla Dias with status active
        // therefore finds nobody.
        c.status = QString::fromLatin1(kStatus[(i * 7) % 4]);
        c.orders = (i * 37) % 90 + 1;
        // The subtraction puts the first clients below zero: i = 0 gives -150000, i = 1 gives
        // 79190 - 150000 = -70810, and i = 2 is back above it with 8380. That feeds the negative
        // branch of yen and the red colour in the table.
        c.balance = qint64((i * 7919) % 250000) * 10 - 150000;
        // The remainder goes from 0 to 10, so the share runs from 0.0 to a full 1.0: i = 5 gives
        // 65 % 11 = 10.
        c.progress = double((i * 13) % 11) / 10.0;
        // Each client starts 41 days after the one before, from 2019-01-01 to 2025-08-16, so
        // ascending order by since equals the order of the ids.
        c.since = QDate(2019, 1, 1).addDays(i * 41).toString(Qt::ISODate);
        out.append(c);
    }
    return out;
}

QString yen(qint64 amount)
{
    QString digits = QString::number(qAbs(amount));
    // Goes from right to left, so an inserted comma doesn't shift the places still to be handled.
    // For 1234567 the commas go in at 4 and then at 1. The test i > 0 keeps six digits from
    // starting with a comma: -150000, whose sign was taken off above, ends as -¥150,000.
    for (int i = int(digits.size()) - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (amount < 0 ? QStringLiteral("-¥") : QStringLiteral("¥")) + digits;
}

// Any status other than late and paused falls through to the active badge. Late and active give a
// named tone while paused gives a hex colour, so the table shows both ways to colour a badge. The
// texts are the Portuguese ones and are translated in answerIn.
QJsonObject statusBadge(const QString &status)
{
    if (status == u"late")
        return QJsonObject{{"text", "Em atraso"}, {"tone", "danger"}};
    if (status == u"paused")
        return QJsonObject{{"text", "Pausado"}, {"color", "#64748B"}};
    return QJsonObject{{"text", "Ativo"}, {"tone", "success"}};
}

// The actions of one table row, where id is the client's number from 1 to 60. It goes into the
// address or the params of every entry except the first, whose fixed id 7 goes with the task
// route. Entries with a kind are something to open or download; those with a key name an action
// for the POST handlers: servePost knows approve and overdraw, and archive asks for the
// native_action transport.
QJsonArray clientActions(int id)
{
    return QJsonArray{
        QJsonObject{{"kind", "route"}, {"label", "Abrir tarefas"}, {"route", "task"}, {"id", 7}},
        QJsonObject{
            {"kind", "web"},
            {"label", "Ver no site"},
            {"web_url", QStringLiteral("https://acme.brisel.test/modules/clientes/%1").arg(id)}},
        QJsonObject{{"kind", "download"},
                    {"label", "Extrato (PDF)"},
                    {"url", "/api/mobile/brisel/v1/page_files/statement.pdf"},
                    {"params", QJsonObject{{"client", id}}},
                    {"filename", "Extrato.PDF"}},
        QJsonObject{{"key", "approve"},
                    {"label", "Aprovar crédito"},
                    {"confirm", "Aprovar o crédito deste cliente?"},
                    {"params", QJsonObject{{"id", id}}}},
        QJsonObject{{"key", "archive"},
                    {"label", "Arquivar"},
                    {"tone", "red"},
                    {"transport", "native_action"},
                    {"params", QJsonObject{{"id", id}}}},
        QJsonObject{
            {"key", "overdraw"}, {"label", "Liberar saque"}, {"params", QJsonObject{{"id", id}}}},
    };
}

// Works in a set order: read the filters, collect the matches with their ids, sort them, cut out
// one page, then describe columns, tabs, filters and actions around those rows. The list must be
// sorted before it is cut, or each page would be ordered just within itself. The filter values
// that were read are sent back in the answer, so the client can show the state the server used.
QJsonObject clientsPage(const KLocalHttpRequest &request)
{
    // Kept whole to the end: the tabs count this list, while the table and its total use the
    // filtered copy.
    QList<Client> all = clients();
    const QString tab = request.queryValue(QStringLiteral("tab"));
    const QString search = request.queryValue(QStringLiteral("q")).trimmed().toLower();
    // The filters: "status" a list of states (empty: all), "owner" one person (an unknown one
    // is dropped and the empty value sent back), "from" the first day a client started,
    // "month" the month it started, "late" only late clients, "code" a part of its code.
    const QStringList statuses =
        request.queryValue(QStringLiteral("status")).split(u',', Qt::SkipEmptyParts);
    QString owner = request.queryValue(QStringLiteral("owner"));
    // The same four names as in clients() and in the owner options below. A new owner has to be
    // added in all three places, or the filter would drop the name and show everybody.
    static const char *const kOwnerNames[] = {"Ana Lima", "Bruno Lima", "Carla Dias", "Davi Rocha"};
    // An unknown owner is cleared before filtering, so it means everybody and not an empty table.
    // The cleared value is the one sent back with authoritative_value, which lets the client
    // correct its own choice.
    if (std::none_of(std::begin(kOwnerNames), std::end(kOwnerNames),
                     [&](const char *name) { return owner == QString::fromUtf8(name); }))
        owner.clear();
    const QString from = request.queryValue(QStringLiteral("from"));
    const QString month = request.queryValue(QStringLiteral("month"));
    const bool lateOnly = request.queryValue(QStringLiteral("late")) == u"1";
    const QString code = request.queryValue(QStringLiteral("code")).trimmed().toLower();
    // Pairs each match with its id, which is its place in the full list plus one. Storing it here
    // keeps the id right after filtering and sorting have changed the positions; the row key and
    // the actions depend on it.
    QList<std::pair<int, Client>> shown;
    for (int i = 0; i < all.size(); ++i) {
        const Client &c = all[i];
        // An empty tab and "all" both let every client through; an unknown tab matches no status
        // and leaves the table empty.
        if (!tab.isEmpty() && tab != u"all" && c.status != tab)
            continue;
        if (!search.isEmpty() && !c.name.toLower().contains(search))
            continue;
        if (!statuses.isEmpty() && !statuses.contains(c.status))
            continue;
        // Dates are compared as ISO text. The from day is included, and a month is a prefix:
        // 2019-02 keeps the client that started on 2019-02-11. The late switch is on just for the
        // value 1, and it combines with tab and status.
        if ((!owner.isEmpty() && c.owner != owner) || (!from.isEmpty() && c.since < from) ||
            (!month.isEmpty() && !c.since.startsWith(month)) || (lateOnly && c.status != u"late"))
            continue;
        // Matches any part of the code: "c6" finds c6 and c60, and a plain "60" finds c60. The
        // code is built here as it is for the row key below, so both have to keep the same form.
        if (!code.isEmpty() && !QStringLiteral("c%1").arg(i + 1).contains(code))
            continue;
        shown.append({i + 1, c});
    }
    const QString order = request.queryValue(QStringLiteral("order"));
    const bool desc = request.queryValue(QStringLiteral("dir")) == u"desc";
    // These three are the sort_key values of the columns below; any other order leaves the rows by
    // id. A further column sorted on the server needs an entry in both places.
    if (order == u"name" || order == u"balance" || order == u"since") {
        // A stable sort keeps clients with equal values in id order, in both directions, because
        // descending swaps the comparison instead of reversing the result. The comparison has to
        // stay strict, < or > and not <= or >=, as the sort requires.
        std::stable_sort(shown.begin(), shown.end(), [&](const auto &a, const auto &b) {
            if (order == u"balance")
                return desc ? a.second.balance > b.second.balance
                            : a.second.balance < b.second.balance;
            // QString compares by character code, not by the rules of a language, so "Ômega
            // Tintas" comes after "Vale Têxtil" in ascending order.
            const QString &x = order == u"name" ? a.second.name : a.second.since;
            const QString &y = order == u"name" ? b.second.name : b.second.since;
            return desc ? x > y : x < y;
        });
    }
    const int per = 20;
    // Rounds up: 60 clients give (60 + 19) / 20 = 3 pages and 21 give 2. With no match there is
    // still one page, which std::clamp needs, since its upper bound mustn't be below the lower
    // one.
    const int pages = std::max<int>(1, int((shown.size() + per - 1) / per));
    const int page = std::clamp(request.queryValue(QStringLiteral("p")).toInt(), 1, pages);
    QJsonArray rows;
    for (int i = (page - 1) * per; i < std::min<int>(int(shown.size()), page * per); ++i) {
        const int id = shown[i].first;
        const Client &c = shown[i].second;
        // The keys must equal the column keys below, as that ties a cell to its column. A cell can
        // be a plain value, like since, or an object with more to show: the name carries avatar,
        // progress and two further lines, orders a sort value, balance a colour by its sign. Zero
        // counts as green.
        QJsonObject cells{
            {"name", QJsonObject{{"text", c.name},
                                 {"main_text", c.name},
                                 {"avatar", true},
                                 {"progress", c.progress},
                                 {"tone", c.status == u"late" ? "danger" : "blue"},
                                 {"lines", QJsonArray{QJsonObject{{"text", c.city}},
                                                      QJsonObject{{"text", c.owner}}}}}},
            {"status", statusBadge(c.status)},
            {"orders",
             QJsonObject{{"text", QString::number(c.orders)}, {"sort", QString::number(c.orders)}}},
            {"balance",
             QJsonObject{{"text", yen(c.balance)}, {"color", c.balance < 0 ? "red" : "green"}}},
            {"since", c.since},
            {"tasks", QJsonObject{{"text", "Tarefas"}, {"route", "task"}, {"id", 7}}},
        };
        // The id and the key name the same client: 5 and "c5". The actions get this id too, so an
        // action on a sorted or filtered table still carries the client shown in that row.
        rows.append(QJsonObject{{"id", id},
                                {"key", QStringLiteral("c%1").arg(id)},
                                {"route", "client"},
                                {"cells", cells},
                                {"actions", clientActions(id)}});
    }
    const QJsonArray columns{
        QJsonObject{{"key", "name"},
                    {"label", "Cliente"},
                    {"kind", "rich_text"},
                    {"primary", true},
                    {"flex", 3},
                    {"sort_key", "name"}},
        QJsonObject{{"key", "status"}, {"label", "Situação"}, {"kind", "badge"}, {"width", 130}},
        QJsonObject{{"key", "orders"}, {"label", "Pedidos"}, {"kind", "number"}, {"width", 100}},
        QJsonObject{{"key", "balance"},
                    {"label", "Saldo"},
                    {"kind", "money"},
                    {"width", 150},
                    {"sort_key", "balance"}},
        QJsonObject{
            {"key", "since"}, {"label", "Cliente desde"}, {"width", 140}, {"sort_key", "since"}},
        QJsonObject{{"key", "tasks"}, {"label", "Tarefas"}, {"sortable", false}, {"width", 100}},
    };
    // Counted over the full list, so the numbers on the tabs don't move when a filter or search
    // narrows the table: 30 active, 15 late, 15 paused. The index order 0, 1, 2 is the one the
    // tabs read further down.
    int counts[3] = {0, 0, 0};
    for (const Client &c : all)
        ++counts[c.status == u"active" ? 0 : c.status == u"late" ? 1 : 2];
    const auto tabEntry = [&](const char *key, const char *label, int count) {
        return QJsonObject{{"key", key},
                           {"label", label},
                           {"count", count},
                           {"active", tab == QLatin1String(key) ||
                                          (tab.isEmpty() && QLatin1String(key) == u"all")}};
    };
    // Tells the client which parameters to send for sorting; they must be the two names read
    // above. Key and direction are added when the request named an order, and are left out for the
    // plain order by id.
    QJsonObject serverSort{{"param", "order"}, {"direction_param", "dir"}};
    if (!order.isEmpty()) {
        serverSort.insert("key", order);
        serverSort.insert("direction", desc ? "desc" : "asc");
    }
    // The parts refer to each other by name: the hero's action_keys points to the "edit" action at
    // the end, each filter's name is the parameter read at the top, and pagination names p. The
    // total is the number of matches over all pages, not the rows sent. The owner option with an
    // empty value is the one a dropped owner falls back to.
    return QJsonObject{
        {"schema", "brisel-page/1"},
        {"title", "Clientes"},
        {"subtitle", "Carteira de clientes da divisão"},
        {"web_url", "https://acme.brisel.test/modules/developer/servicos/clientes"},
        {"hero",
         QJsonObject{
             {"title", "Carteira de clientes"},
             {"eyebrow", "Comercial"},
             {"subtitle", "Ana Lima · responsável"},
             {"avatar_url", "/media/uploads/people/ana.png"},
             {"badges", QJsonArray{QJsonObject{{"text", "60 clientes"}, {"tone", "info"}},
                                   QJsonObject{{"text", "12 em atraso"}, {"tone", "danger"}}}},
             {"action_keys", QJsonArray{"edit"}}}},
        {"notice",
         QJsonObject{{"text", "Os saldos são atualizados toda noite."}, {"tone", "warning"}}},
        {"tabs", QJsonArray{tabEntry("all", "Todos", int(all.size())),
                            tabEntry("active", "Ativos", counts[0]),
                            tabEntry("late", "Em atraso", counts[1]),
                            tabEntry("paused", "Pausados", counts[2])}},
        {"search", QJsonObject{{"placeholder", "Buscar cliente"}, {"server", true}}},
        {"filters",
         QJsonArray{
             QJsonObject{
                 {"name", "status"},
                 {"label", "Situação"},
                 {"type", "multi_select"},
                 {"empty_means_all", true},
                 {"value", request.queryValue(QStringLiteral("status"))},
                 {"apply_label", "Aplicar"},
                 {"options", QJsonArray{QJsonObject{{"value", "active"}, {"label", "Ativo"}},
                                        QJsonObject{{"value", "late"}, {"label", "Em atraso"}},
                                        QJsonObject{{"value", "paused"}, {"label", "Pausado"}}}}},
             QJsonObject{
                 {"name", "owner"},
                 {"label", "Responsável"},
                 {"authoritative_value", true},
                 {"value", owner},
                 {"options",
                  QJsonArray{QJsonObject{{"value", ""}, {"label", "Todos"}},
                             QJsonObject{{"value", "Ana Lima"}, {"label", "Ana Lima"}},
                             QJsonObject{{"value", "Bruno Lima"}, {"label", "Bruno Lima"}},
                             QJsonObject{{"value", "Carla Dias"}, {"label", "Carla Dias"}},
                             QJsonObject{{"value", "Davi Rocha"}, {"label", "Davi Rocha"}}}}},
             QJsonObject{{"name", "from"},
                         {"label", "Cliente desde"},
                         {"type", "date"},
                         {"clearable", true},
                         {"clear_label", "Limpar data"},
                         {"value", from}},
             QJsonObject{{"name", "month"},
                         {"label", "Mês de entrada"},
                         {"type", "month"},
                         {"clearable", true},
                         {"value", month}},
             QJsonObject{{"name", "late"},
                         {"label", "Só em atraso"},
                         {"type", "toggle"},
                         {"value", lateOnly ? "1" : ""}},
             QJsonObject{{"name", "code"},
                         {"label", "Código"},
                         {"type", "text"},
                         {"value", request.queryValue(QStringLiteral("code"))}}}},
        {"server_sort", serverSort},
        {"blocks", QJsonArray{QJsonObject{{"type", "table"},
                                          {"title", "Clientes"},
                                          {"icon", "fa-solid fa-address-book"},
                                          {"columns", columns},
                                          {"rows", rows},
                                          {"total", int(shown.size())},
                                          {"empty", "Nenhum cliente encontrado."}}}},
        {"pagination", QJsonObject{{"page", page}, {"pages", pages}, {"param", "p"}}},
        {"actions",
         QJsonArray{QJsonObject{{"key", "edit"},
                                {"label", "Editar carteira"},
                                {"kind", "route"},
                                {"route", "web"},
                                {"web_url", "https://acme.brisel.test/modules/clientes/edit"},
                                {"icon", "fa-solid fa-pen"},
                                {"primary", true}},
                    QJsonObject{{"key", "export"},
                                {"label", "Planilha de clientes"},
                                {"kind", "download"},
                                {"attachment", true},
                                {"url", "/api/mobile/brisel/v1/page_files/clients.xlsx"},
                                {"filename", "clientes.xlsx"},
                                {"icon", "fa-solid fa-file-excel"},
                                {"primary", true}},
                    QJsonObject{{"key", "approve"},
                                {"label", "Aprovar todos"},
                                {"confirm", "Aprovar o crédito de todos os clientes?"},
                                {"icon", "fa-solid fa-check"}},
                    QJsonObject{{"key", "archive"},
                                {"label", "Arquivar pausados"},
                                {"transport", "native_action"},
                                {"icon", "fa-solid fa-box-archive"}},
                    QJsonObject{{"key", "overdraw"}, {"label", "Liberar saque"}}}},
    };
}

// A set month, May 2024, so the block looks the same whatever today's date is. One entry is sent
// per day, also for days without events, with the number of events next to the list itself.
QJsonObject calendarMonth()
{
    QJsonArray days;
    const QDate first(2024, 5, 1);
    for (int i = 0; i < 31; ++i) {
        const QDate day = first.addDays(i);
        QJsonArray events;
        // Deliveries fall on days 1, 4, 7 and so on to 31, which makes 11; visits on 1, 6, 11 and
        // so on to 31, which makes 7. Days 1, 16 and 31 have both, so a day with two events is
        // covered. The ids start at 100 and 200 and can't meet, as i stays below 31. A delivery
        // has a route to open and a visit has none.
        if (i % 3 == 0)
            events.append(QJsonObject{
                {"id", 100 + i}, {"title", "Entrega"}, {"color", "#1e5dc8"}, {"route", "task"}});
        if (i % 5 == 0)
            events.append(
                QJsonObject{{"id", 200 + i}, {"title", "Visita técnica"}, {"color", "red"}});
        days.append(QJsonObject{{"date", day.toString(Qt::ISODate)},
                                {"label", QString::number(day.day())},
                                {"count", int(events.size())},
                                {"events", events}});
    }
    return QJsonObject{{"type", "calendar_grid"},
                       {"title", "Agenda de maio"},
                       {"mode", "month"},
                       {"focus", "2024-05-01"},
                       {"from", "1 mai"},
                       {"to", "31 mai"},
                       {"labels", QJsonObject{{"weekdays", QJsonArray{"Dom", "Seg", "Ter", "Qua",
                                                                      "Qui", "Sex", "Sáb"}},
                                              {"event_count", "eventos"},
                                              {"empty", "Sem eventos"}}},
                       {"days", days}};
}

QJsonObject textBlock(const char *title, const char *body)
{
    return QJsonObject{{"type", "text"}, {"title", title}, {"body", body}};
}

QJsonObject goalsTable()
{
    QJsonArray rows;
    // The figures are strings in a number column: sorted as text they would read 10, 2, 9, sorted
    // as numbers 2, 9, 10.
    const char *const goals[][2] = {{"Visitas", "10"}, {"Propostas", "9"}, {"Contratos", "2"}};
    for (const auto &goal : goals)
        rows.append(QJsonObject{{"cells", QJsonObject{{"goal", goal[0]}, {"done", goal[1]}}}});
    QJsonArray columns;
    columns.append(QJsonObject{{"key", "goal"}, {"label", "Meta"}});
    columns.append(QJsonObject{{"key", "done"}, {"label", "Feito"}, {"kind", "number"}});
    QJsonObject table;
    table.insert("type", "table");
    table.insert("title", "Metas da semana");
    table.insert("columns", columns);
    table.insert("rows", rows);
    return table;
}

QJsonObject figureKpis()
{
    QJsonArray items;
    items.append(QJsonObject{{"icon", "fa-solid fa-users"},
                             {"label", "Clientes ativos"},
                             {"value", "42"},
                             {"tone", "blue"},
                             {"route", "native_page"},
                             {"args", QJsonObject{{"page", "developer/clients"}}}});
    items.append(QJsonObject{{"icon", "fa-solid fa-triangle-exclamation"},
                             {"label", "Em atraso"},
                             {"value", "12"},
                             {"tone", "danger"},
                             {"web_url", "https://acme.brisel.test/modules/clientes/atraso"}});
    items.append(QJsonObject{{"icon", "fa-solid fa-yen-sign"},
                             {"label", "Faturado no mês"},
                             {"value", "¥4,820,000"},
                             {"tone", "success"}});
    items.append(QJsonObject{{"icon", "fa-solid fa-not-a-real-icon"},
                             {"label", "Propostas"},
                             {"value", "9"},
                             {"color", "#7C3AED"}});
    // The value is a number here and a string in the other items, and neither icon nor tone is
    // given, so a reader has to accept both forms and the gaps.
    items.append(QJsonObject{{"label", "Visitas"}, {"value", 31}});
    return QJsonObject{{"type", "kpis"}, {"items", items}};
}

// value is the number behind a bar and display a ready-made text for it. São Paulo and Porto
// Alegre have no display, so for them the number is all there is to show.
QJsonObject figureBars()
{
    QJsonArray items;
    items.append(QJsonObject{
        {"label", "Curitiba"}, {"value", 38}, {"display", "38 pedidos"}, {"tone", "blue"}});
    items.append(QJsonObject{{"label", "São Paulo"}, {"value", 52}, {"tone", "success"}});
    items.append(QJsonObject{{"label", "Porto Alegre (filial em reforma desde março)"},
                             {"value", 17},
                             {"color", "#F59E0B"}});
    // A value below zero: the scale has to cover -4 to 52.
    items.append(QJsonObject{
        {"label", "Campinas"}, {"value", -4}, {"display", "−4 (devoluções)"}, {"tone", "danger"}});
    // Null is no value at all, which isn't the same as 0; the dash is the text to show for it.
    items.append(QJsonObject{{"label", "Santos"}, {"value", QJsonValue::Null}, {"display", "—"}});
    return QJsonObject{{"type", "bars"},
                       {"title", "Pedidos por cidade"},
                       {"icon", "fa-solid fa-chart-bar"},
                       {"items", items}};
}

// The counts come as a whole number, a fraction and a string, and the last two entries have none.
QJsonObject figureLegend()
{
    QJsonArray items;
    items.append(QJsonObject{{"label", "Entrega"}, {"color", "#1E5DC8"}, {"count", 11}});
    items.append(QJsonObject{{"label", "Visita técnica"}, {"color", "#DC2626"}, {"count", 6.7}});
    items.append(QJsonObject{{"label", "Reunião"}, {"color", "#16A34A"}, {"count", "3"}});
    items.append(QJsonObject{{"label", "A confirmar"}, {"color", "#1E5DC8"}, {"dashed", true}});
    items.append(QJsonObject{{"label", "Sem cor"}});
    return QJsonObject{{"type", "legend"}, {"title", "Legenda da agenda"}, {"items", items}};
}

QJsonObject recordCards()
{
    // Turns each label and value into a two-element array and not into an object member, which
    // keeps the pairs in the order written; a QJsonObject would sort them by key.
    const auto meta = [](std::initializer_list<std::pair<const char *, const char *>> pairs) {
        QJsonArray out;
        for (const auto &[label, value] : pairs)
            out.append(QJsonArray{QString::fromUtf8(label), QString::fromUtf8(value)});
        return out;
    };
    const QJsonArray actions{
        QJsonObject{{"kind", "route"}, {"label", "Abrir tarefas"}, {"route", "task"}, {"id", 7}},
        QJsonObject{{"key", "approve"},
                    {"label", "Aprovar"},
                    {"confirm", "Aprovar esta ordem?"},
                    {"params", QJsonObject{{"id", 3}}}},
        QJsonObject{{"key", "archive"},
                    {"label", "Arquivar"},
                    {"tone", "red"},
                    {"transport", "native_action"}}};
    QJsonArray items;
    // Adds entries that aren't pairs to two regular ones: one has a single element and one has
    // three, so a reader that takes elements 0 and 1 without a length check meets both cases.
    QJsonArray withSkipped = meta({{"Cliente", "Acme Ltda."}, {"Prazo", "12/06"}});
    withSkipped.append(QJsonArray{"só um elemento"});
    withSkipped.append(QJsonArray{"Peças", "240", "ignorado"});
    items.append(QJsonObject{{"title", "Ordem 2024-0113"},
                             {"icon", "industry"},
                             {"subtitle", "Usinagem · linha 2"},
                             {"badge", QJsonObject{{"text", "Em produção"}, {"tone", "info"}}},
                             {"body", "Eixo de transmissão, aço 1045, tolerância h7."},
                             {"meta", withSkipped},
                             {"accent", "#1E5DC8"},
                             {"route", "task"},
                             {"id", 7},
                             {"actions", actions}});
    items.append(QJsonObject{{"title", "Inspeção da prensa 4"},
                             {"icon", "screwdriver-wrench"},
                             {"subtitle", "Manutenção preventiva"},
                             {"image_url", "/media/uploads/records/machine.jpg"},
                             {"body", "Troca do óleo hidráulico e revisão dos sensores."},
                             {"meta", meta({{"Técnico", "Davi Rocha"}, {"Duração", "3 h"}})},
                             {"accent", "#16A34A"},
                             {"accent_none", true},
                             {"actions", actions}});
    items.append(QJsonObject{{"title", "Palete 88 sem etiqueta"},
                             {"icon", "nada-disso"},
                             {"badge", QJsonObject{{"text", "Pendente"}, {"color", "#D97706"}}},
                             {"body", "Recebido sem a etiqueta do fornecedor: <b>conferir</b>."},
                             {"accent", "green"},
                             {"web_url", "https://acme.brisel.test/modules/estoque/paletes/88"}});
    items.append(QJsonObject{{"title", "Entrega Norte Logística"},
                             {"subtitle", "Saída às 14:00"},
                             {"meta", meta({{"Volumes", "18"}, {"Peso", "1.240 kg"}})},
                             {"accent", "#80DC2626"}});
    return QJsonObject{{"type", "cards"},
                       {"title", "Ordens e ocorrências"},
                       {"icon", "fa-solid fa-clipboard-list"},
                       {"columns", 3},
                       {"items", items}};
}

QJsonObject recordFields()
{
    QJsonArray items;
    // The value of Ramal is three blanks, neither empty nor readable, so a test for an empty
    // string alone would let it through.
    const char *const pairs[][2] = {{"Nome", "Ana Lima"},
                                    {"Cargo", "Supervisora de produção"},
                                    {"Matrícula", "EMP-0042"},
                                    {"Ramal", "   "},
                                    {"Turno", "1º turno (06:00–14:48)"},
                                    {"Observações", "Acesso à área de solda liberado."}};
    for (const auto &pair : pairs)
        items.append(QJsonObject{{"label", QString::fromUtf8(pair[0])},
                                 {"value", QString::fromUtf8(pair[1])}});
    return QJsonObject{{"type", "fields"},
                       {"title", "Cadastro"},
                       {"icon", "fa-solid fa-id-card"},
                       {"mobile_stacked", true},
                       {"items", items}};
}

// The payload and the code to type are the same value and have to be changed together, or scanning
// and typing would name different people. empty_text is for a record without a payload, which
// isn't the case here.
QJsonObject identityQr()
{
    return QJsonObject{{"type", "identity_qr"},
                       {"title", "Crachá digital"},
                       {"icon", "fa-solid fa-qrcode"},
                       {"payload", "EMP-0042"},
                       {"empty_text", "Sem código para este cadastro."},
                       {"manual_label", "Código para digitar"},
                       {"manual_code", "EMP-0042"}};
}

// Puts the blocks of the sample page into one list, whose order is the order on the page.
// Containers are built from the inside out: QJsonArray and QJsonObject are values, so append
// stores what the block holds at that moment, and anything added to innerGrid or stack afterwards
// wouldn't show.
QJsonObject blocksPage(const KSampleServer &server)
{
    QJsonArray innerGrid;
    innerGrid.append(goalsTable());
    innerGrid.append(textBlock("Lembrete", "Revisar as metas na sexta-feira."));
    QJsonArray stack;
    stack.append(textBlock("Sobre esta página",
                           "Cada bloco desta página vem do servidor.\nO texto pode ser "
                           "selecionado e é mostrado como está: <b>sem formatação</b>."));
    stack.append(QJsonObject{{"type", "grid"}, {"blocks", innerGrid}});
    // Two blocks, matching the two weights 2 and 1 given further down: the chart's share is two
    // thirds and the text's one third.
    QJsonArray weighted;
    weighted.append(readBlock(server, "series_chart.json"));
    weighted.append(textBlock("Leitura", "Vendas acima dos custos desde março."));
    // A plain text block turned into a panel by three more fields. It starts closed, and
    // collapse_key names it, so the remembered choice doesn't have to hang on a title that changes
    // with the language.
    QJsonObject collapsible = textBlock(
        "Painel recolhível", "Abra e feche este painel: ele lembra a escolha ao recarregar.");
    collapsible.insert("collapsible", true);
    collapsible.insert("collapsed", true);
    collapsible.insert("collapse_key", "help");

    QJsonArray blocks;
    blocks.append(figureKpis());
    blocks.append(
        QJsonObject{{"type", "grid"}, {"blocks", QJsonArray{figureBars(), figureLegend()}}});
    blocks.append(recordCards());
    blocks.append(QJsonObject{{"type", "grid"},
                              {"weights", QJsonArray{3, 2}},
                              {"blocks", QJsonArray{recordFields(), identityQr()}}});
    blocks.append(QJsonObject{{"type", "stack"}, {"blocks", stack}});
    blocks.append(
        QJsonObject{{"type", "grid"}, {"weights", QJsonArray{2, 1}}, {"blocks", weighted}});
    blocks.append(collapsible);
    // The type name stands for a kind the client doesn't know, so it has to get past this block
    // and still show the ones after it.
    blocks.append(QJsonObject{{"type", "future_widget"}, {"title", "Tipo desconhecido"}});
    blocks.append(calendarMonth());
    // Both come from files in data/pages/. If one can't be opened, its place is taken by the text
    // block from readBlock, and the order of the others doesn't change.
    blocks.append(readBlock(server, "schedule_board.json"));
    blocks.append(readBlock(server, "correspondence.json"));

    QJsonArray actions;
    actions.append(QJsonObject{{"key", "refresh"},
                               {"label", "Atualizar dados"},
                               {"icon", "fa-solid fa-rotate"},
                               {"primary", true}});
    QJsonObject page;
    page.insert("schema", "brisel-page/1");
    page.insert("title", "Página de exemplo");
    page.insert("subtitle", "Todos os tipos de bloco");
    page.insert("web_url", "https://acme.brisel.test/modules/developer/native/demo_blocks.php");
    page.insert("blocks", blocks);
    page.insert("actions", actions);
    return page;
}

// Draws a one-line PDF in memory on each call. The buffer writes straight into bytes, so no
// temporary file is needed.
QByteArray samplePdf()
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner scope matters: the painter is destroyed first and then the writer, and the PDF
        // is complete just after that. Copying bytes inside the scope would give a cut-off
        // document.
        QPdfWriter writer(&out);
        writer.setTitle(QStringLiteral("Extrato"));
        QPainter painter(&writer);
        QFont font = painter.font();
        font.setPointSize(14);
        painter.setFont(font);
        // The position is in device units from the top left of the paint area, with y at the
        // baseline of the text. At the default 1200 dots per inch of QPdfWriter this is a third of
        // an inch in and half an inch down.
        painter.drawText(400, 600, QStringLiteral("Extrato do cliente"));
    }
    return bytes;
}

// Picks a page by its exact name; each known page fills answer, and the shared call at the end
// translates and sends it. An unknown or missing name leaves early with a 404, so an empty answer
// doesn't go out with a 200. Of the pages, demo/blocks alone needs the server, for its data
// folder.
void serveView(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString page = request.queryValue(QStringLiteral("page"));
    QJsonObject answer;
    if (page == u"developer/clients")
        answer = clientsPage(request);
    else if (page == u"demo/blocks")
        answer = blocksPage(server);
    else if (page == u"demo/old")
        answer = QJsonObject{{"schema", "brisel-page/0"},
                             {"title", "Página antiga"},
                             {"web_url", "https://acme.brisel.test/modules/developer/old.php"}};
    else {
        answerIn(exchange, 404, {{"message", "Página não encontrada."}});
        return;
    }
    answerIn(exchange, 200, answer);
}

// Looks at the action name alone, not at the page or the params, and changes no data. A body that
// isn't a JSON object gives an empty action, so it ends at the last line with a 200.
void servePost(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("action").toString();
    if (action == u"overdraw") {
        answerIn(exchange, 422, {{"message", "Sem saldo"}});
        return;
    }
    // The answer has no reload field, while serveAction sends it as false; leaving it out is what
    // lets the page reload after an approval.
    if (action == u"approve") {
        answerIn(exchange, 200, {{"ok", true}, {"message", "Crédito aprovado."}});
        return;
    }
    answerIn(exchange, 200, {{"ok", true}, {"message", "Feito."}});
}

void serveAction(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // The body isn't read: any post here gets this answer. reload false asks the client to keep
    // the page as it is and just show the message.
    answerIn(exchange, 200, {{"ok", true}, {"message", "Arquivado."}, {"reload", false}});
}

// Shared by the two file routes, and the end of the path decides: statement.pdf gives the PDF,
// everything else the spreadsheet. A third file needs its own branch before that fallback as well
// as a route. The PDF is sent with a content type alone, while the spreadsheet also has
// Content-Disposition with the name to save it under.
void serveFile(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QString path = exchange->request().path;
    if (path.endsWith(QLatin1String("statement.pdf"))) {
        exchange->respond(200, {{"Content-Type", "application/pdf"}}, samplePdf());
        return;
    }
    // A small spreadsheet-shaped ZIP: the attachment's name is what matters here.
    exchange->respond(
        200,
        {{"Content-Type", "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"},
         {"Content-Disposition", "attachment; filename=\"clientes.xlsx\""}},
        QByteArray("PK\x05\x06", 4) + QByteArray(18, '\0'));
}

} // namespace native_page_sample

namespace {
const KSampleRoute kPageViewGet("GET", "/api/mobile/brisel/v1/page_view.php",
                                native_page_sample::serveView);
const KSampleRoute kPageViewPost("POST", "/api/mobile/brisel/v1/page_view.php",
                                 native_page_sample::servePost);
// Separate from the POST above: archive actions marked native_action come here and so get the
// answer without a reload.
const KSampleRoute kPageActionPost("POST", "/api/mobile/brisel/v1/page_action.php",
                                   native_page_sample::serveAction);
// One handler under two paths; this one has to end in statement.pdf for serveFile to choose the
// PDF.
const KSampleRoute kPageFilePdf("GET", "/api/mobile/brisel/v1/page_files/statement.pdf",
                                native_page_sample::serveFile);
const KSampleRoute kPageFileXlsx("GET", "/api/mobile/brisel/v1/page_files/clients.xlsx",
                                 native_page_sample::serveFile);
} // namespace
