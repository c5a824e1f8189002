// The TV boards kit's page.
//   GET tv_board_page.php?key=K&screen_lang=L[&sig=S]   the board map of K from
//       data/tv_boards/<name>.json ("department_tasks_tv" → department, "factory_capacity_tv" →
//       factory_capacity) in L (pt, jp, else en): every member "<name>_by_lang", at any depth,
//       becomes "<name>" with the value for L (`copy` from `copy_by_lang`), and `lang` is L; `sig`
//       changes every five minutes and the current one answers {"same":true}. Task times in the
//       data are offsets from now (`created_offset_ms`, `due_offset_ms`). The operations board
//       takes its `data.labels` in L too, its calendar's events move so that the first is
//       today (the Japan date), and its first service order is made at the current five-minute
//       mark. The groups boards' `started_ago_s` and `worked_open_ago_s` become
//       `started_ts` and `worked_open_ts` that many seconds before now; their clock's `weekday`
//       names today (Japan), and the days their cards write move into today's week. The stock
//       board's `data.at` is now; its movements' `ago_min` become `at` that many minutes before the
//       current five-minute mark, the first movement's `event_id` changes at each mark, and the
//       purchases' `eta_in_days` and orders' `due_in_days` become Japan dates. The workload
//       boards' `today`, periods and day figures are placed around the current Japan date. The
//       flow boards (data/tv_boards/flow_*.json) take the Japan time as `updated` and name the
//       Japan month as their period. The capacity board's date is today (Japan) and the days
//       it writes move as far from the day it was written. Texts the
//       data writes once, in Portuguese (the boards' records), are answered in L too. An
//       unknown key is 404.
//   brisel-sample-server --tv-board <name> answers every key from data/tv_boards/<name>.json.
//   GET /media/uploads/people/<n>.jpg, /media/uploads/records/<file>   the boards' pictures as
//       public links (no credentials, as boards load them); /media/uploads/brand/logo.png the
//       company logo, drawn on the fly.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

/// The boards' record texts that the data writes once, in Portuguese, in the screen languages
/// (codes, tones and the names of people and companies stay as written).
const KSamplePhrase kBoardPhrases[] = {
    {"Produção", "製造", "Production"},
    {"Engenharia", "技術", "Engineering"},
    {"Logística", "物流", "Logistics"},
    {"Administrativo", "管理", "Administration"},
    {"Corte a laser das chapas da OS", "指示分の板のレーザー切断",
     "Laser cutting of the order's sheets"},
    {"Solda das bases", "ベースの溶接", "Welding the bases"},
    {"Pintura eletrostática", "静電塗装", "Powder coating"},
    {"Conferência de medidas", "寸法確認", "Measurement check"},
    {"Montagem do painel", "パネルの組立", "Panel assembly"},
    {"Embalagem e etiquetas", "梱包とラベル", "Packing and labels"},
    {"Inspeção final", "最終検査", "Final inspection"},
    {"Revisão do desenho", "図面の見直し", "Drawing review"},
    {"Compra de parafusos M12", "M12 ボルトの購入", "Buying M12 bolts"},
    {"Teste de estanqueidade", "気密試験", "Leak test"},
    {"Dobra das abas", "フランジの曲げ", "Bending the flanges"},
    {"Usinagem dos furos", "穴の機械加工", "Machining the holes"},
    {"Corte", "切断", "Cutting"},
    {"Corte a laser", "レーザー切断", "Laser cutting"},
    {"Solda", "溶接", "Welding"},
    {"Pintura", "塗装", "Painting"},
    {"Montagem", "組立", "Assembly"},
    {"Qualidade", "品質", "Quality"},
    {"Expedição", "出荷", "Shipping"},
    {"Esmerilhar", "研削", "Grinding"},
    {"Dobra", "曲げ", "Bending"},
    {"Embalagem", "梱包", "Packing"},
    {"Desenho", "図面", "Drawing"},
    {"Compra", "購買", "Purchasing"},
    {"Furação", "穴あけ", "Drilling"},
    {"Galvanização", "亜鉛めっき", "Galvanizing"},
    {"Inspeção", "検査", "Inspection"},
    {"Polimento", "研磨", "Polishing"},
    {"Aguardando material", "材料待ち", "Waiting for material"},
    {"Em andamento", "進行中", "In progress"},
    {"Pronta para inspeção", "検査待ち", "Ready for inspection"},
    {"Parada: falta desenho", "停止: 図面なし", "Stopped: drawing missing"},
    {"Em revisão", "見直し中", "In review"},
    {"Atrasadas", "遅れ", "Overdue"},
    {"Hoje", "今日", "Today"},
    {"Prontas", "完了", "Ready"},
    {"Com terceiros", "外注中", "With subcontractors"},
    {"Estrutura de aço da esteira", "コンベヤの鉄骨架台", "Conveyor steel frame"},
    {"Bases do painel elétrico", "配電盤のベース", "Electrical panel bases"},
    {"Guarda-corpo da plataforma", "プラットフォームの手すり", "Platform guardrail"},
    {"Escada marinheiro", "タラップ", "Access ladder"},
    {"Reparo de gabarito", "治具の修理", "Jig repair"},
    {"Suportes de motor", "モーターブラケット", "Motor brackets"},
    {"Carenagem inox", "ステンレスカバー", "Stainless cover"},
    {"Grelhas de piso", "床グレーチング", "Floor gratings"},
    {"Obra Kariya", "刈谷現場", "Kariya site"},
    {"Porto de Nagoya", "名古屋港", "Port of Nagoya"},
    {"Velmar interno", "Velmar 社内", "Velmar in-house"},
    {"{1} · {2}", "{1} · {2}", "{1} · {2}"},
    {"sexta", "金曜", "Friday"},
    {"barra", "本", "bar"},
    {"cil.", "本", "cyl."},
    {"rolo", "巻", "roll"},
    {"Arame MIG ER70S-6 1,0 mm", "MIG ワイヤー ER70S-6 1.0 mm", "MIG wire ER70S-6 1.0 mm"},
    {"Cantoneira 2\" × 3/16\"", "アングル 2\" × 3/16\"", "Angle bar 2\" × 3/16\""},
    {"Chapa de aço SS400 3,2 mm", "鋼板 SS400 3.2 mm", "Steel sheet SS400 3.2 mm"},
    {"Chapa de aço SS400 6 mm", "鋼板 SS400 6 mm", "Steel sheet SS400 6 mm"},
    {"Chapa de aço SS400 9 mm", "鋼板 SS400 9 mm", "Steel sheet SS400 9 mm"},
    {"Chapa inox 304 1,5 mm", "ステンレス板 304 1.5 mm", "Stainless sheet 304 1.5 mm"},
    {"Cilindros de argônio (contrato mensal)", "アルゴンボンベ(月契約)",
     "Argon cylinders (monthly contract)"},
    {"Disco de corte 7\"", "切断砥石 7\"", "Cutting disc 7\""},
    {"Disco de desbaste 4½\"", "研削砥石 4½\"", "Grinding disc 4½\""},
    {"Eletrodo de solda E7018 3,2 mm para estruturas de aço carbono",
     "炭素鋼構造用溶接棒 E7018 3.2 mm", "Welding electrode E7018 3.2 mm for carbon steel frames"},
    {"Eletrodo de solda E7018 3,2 mm", "溶接棒 E7018 3.2 mm", "Welding electrode E7018 3.2 mm"},
    {"Grade de piso 30 × 100 mm", "床グレーチング 30 × 100 mm", "Floor grating 30 × 100 mm"},
    {"Gás argônio (cilindro)", "アルゴンガス(ボンベ)", "Argon gas (cylinder)"},
    {"Parafuso sextavado M12 × 40 zincado", "六角ボルト M12 × 40 亜鉛めっき",
     "Hex bolt M12 × 40 zinc-plated"},
    {"Tinta epóxi cinza RAL 7035", "エポキシ塗料 グレー RAL 7035", "Grey epoxy paint RAL 7035"},
    {"Tubo quadrado 50 × 50 × 2,0 mm", "角パイプ 50 × 50 × 2.0 mm", "Square tube 50 × 50 × 2.0 mm"},
    // The operations board.
    {"Velmar Indústria", "ヴェルマール工業", "Velmar Industries"},
    {"Amanhã", "明日", "Tomorrow"},
    {"Sex.", "金", "Fri"},
    {"Compras", "購買", "Purchasing"},
    {"Prefeitura", "市役所", "City hall"},
    {"Vendas", "営業", "Sales"},
    {"Aguardando confirmação", "確認待ち", "Awaiting confirmation"},
    {"Etapa {1} de {2}", "工程 {1}/{2}", "Stage {1} of {2}"},
    {"Nova", "新規", "New"},
    {"Triada", "振り分け済み", "Triaged"},
    {"Turno A", "A直", "Shift A"},
    {"Entradas", "入金", "Inflows"},
    {"Saídas", "出金", "Outflows"},
    {"Saldo", "収支", "Balance"},
    {"Agenda", "予定", "Calendar"},
    {"Agentes de IA", "AIエージェント", "AI agents"},
    {"Aguardando", "待機中", "Waiting"},
    {"Avisos", "お知らせ", "Notices"},
    {"Chamadas", "呼び出し", "Calls"},
    {"Concluídas", "完了", "Done"},
    {"Custo", "コスト", "Cost"},
    {"Em produção", "製作中", "In production"},
    {"Escritório", "事務所", "Office"},
    {"Feitas", "済み", "Done"},
    {"Filiais", "支店", "Branches"},
    {"Finanças do mês", "今月の財務", "Finances this month"},
    {"Fábrica", "工場", "Factory"},
    {"Limite de horas extras", "残業上限", "Overtime limit"},
    {"Limpeza", "清掃", "Cleaning"},
    {"Margem", "利益率", "Margin"},
    {"Na fila", "待ち", "Queued"},
    {"Novas", "新規", "New"},
    {"Não feitas", "未実施", "Not done"},
    {"Obras", "現場", "Sites"},
    {"Ocorrências", "不具合報告", "Incidents"},
    {"Pendentes", "保留", "Pending"},
    {"Pessoas", "人員", "People"},
    {"Presença", "出勤", "Attendance"},
    {"Tarefas", "タスク", "Tasks"},
    {"Tarefas com hora", "時間指定タスク", "Timed tasks"},
    {"Tokens", "トークン", "Tokens"},
    {"Triadas", "振り分け済み", "Triaged"},
    {"Uso de IA", "AI利用", "AI use"},
    {"{1}h de {2}h", "{2}h中{1}h", "{1} h of {2} h"},
    {"Agente de compras", "購買エージェント", "Purchasing agent"},
    {"abertas", "未完了", "open"},
    {"custo no mês", "今月のコスト", "cost this month"},
    {"em execução", "実行中", "running"},
    {"hoje", "今日", "today"},
    {"ordens", "指示", "orders"},
    {"pessoas", "人", "people"},
    {"presentes", "出勤", "present"},
    {"saldo", "収支", "balance"},
    {"áreas limpas", "清掃済みエリア", "areas cleaned"},
    {"Escala municipal", "市の当番表", "Municipal roster"},
    {"{1} pendentes", "保留 {1}件", "{1} pending"},
    {"Férias", "休暇", "Holiday"},
    {"Concluída", "完了", "Done"},
    {"Pausada", "一時停止", "Paused"},
    {"Compromissos de hoje", "今日の予定", "Today's appointments"},
    {"Consumo do mês por pessoa", "今月の個人別利用量", "Use this month by person"},
    {"Entradas e saídas por departamento", "部署別の入出金", "Inflows and outflows by department"},
    {"Escala de limpeza do dia", "今日の清掃当番", "Today's cleaning roster"},
    {"Ordens em produção agora", "製作中の指示", "Orders in production now"},
    {"Quem está na empresa hoje", "今日出勤している人", "Who is in today"},
    {"Quem se aproxima do limite do mês", "今月の上限に近い人", "Who is near this month's limit"},
    {"Relatos abertos de problemas", "未解決の不具合報告", "Open problem reports"},
    {"Tarefas abertas por pessoa", "個人別の未完了タスク", "Open tasks by person"},
    {"Todas as áreas da empresa, ao vivo", "全エリアをライブで", "Every area of the company, live"},
    {"Trabalhos pedidos aos agentes", "エージェントへの依頼", "Work asked of the agents"},
    {"Auditoria ISO", "ISO監査", "ISO audit"},
    {"Base de bomba", "ポンプベース", "Pump base"},
    {"Bem-vinda, Isabel!", "ようこそ、Isabelさん！", "Welcome, Isabel!"},
    {"Calçada da rua Sakura", "さくら通りの歩道", "Sakura Street pavement"},
    {"Coleta de sucata", "スクラップ回収", "Scrap collection"},
    {"Conferência de notas", "伝票の照合", "Invoice check"},
    {"Confraternização no dia 28", "28日の懇親会", "Get-together on the 28th"},
    {"Entrega Tanaka Kogyo", "田中工業への納品", "Tanaka Kogyo delivery"},
    {"Entrega do lote 42", "ロット42の納品", "Lot 42 delivery"},
    {"Fechamento do caixa", "現金の締め", "Cash closing"},
    {"Filial {1}", "{1}支店", "{1} branch"},
    {"Guarda-corpo", "手すり", "Guardrail"},
    {"Horário de verão do refeitório", "食堂の夏時間", "Canteen summer hours"},
    {"Inspeção de solda", "溶接検査", "Weld inspection"},
    {"Inventário", "棚卸", "Stocktake"},
    {"Leitura de desenhos", "図面の読み方", "Drawing reading"},
    {"Manutenção", "保守", "Maintenance"},
    {"Manutenção do servidor no sábado", "土曜日のサーバー保守", "Server maintenance on Saturday"},
    {"Nova política de EPI a partir de abril", "4月からの新しい保護具規定",
     "New PPE policy from April"},
    {"OS {1}", "指示 {1}", "WO {1}"},
    {"Painel elétrico", "配電盤", "Electrical panel"},
    {"Painel elétrico {1}", "配電盤 {1}", "Electrical panel {1}"},
    {"Ocorrência #{1}", "不具合 #{1}", "Incident #{1}"},
    {"Vazamento de óleo", "油漏れ", "Oil leak"},
    {"Porta travada", "ドアの故障", "Jammed door"},
    {"Falta de EPI", "保護具の不足", "PPE missing"},
    {"Máquina parada", "機械停止", "Machine down"},
    {"Piso molhado", "床の濡れ", "Wet floor"},
    {"Plano de compras", "購買計画", "Purchasing plan"},
    {"RH", "人事", "HR"},
    {"Relatório semanal", "週報", "Weekly report"},
    {"Resultado da auditoria", "監査結果", "Audit result"},
    {"Resumo de orçamentos", "見積の概要", "Quotes summary"},
    {"Reunião de obra", "現場会議", "Site meeting"},
    {"Reunião mensal", "月例会議", "Monthly meeting"},
    {"Suporte de motor", "モーターブラケット", "Motor bracket"},
    {"Tampa de inspeção", "点検蓋", "Inspection cover"},
    {"Tarefa {1}", "タスク {1}", "Task {1}"},
    {"Treinamento", "研修", "Training"},
    {"Treinamento de segurança", "安全研修", "Safety training"},
    {"Visita do cliente Tanaka", "田中様のご来社", "Tanaka client visit"},
    {"Visita técnica", "技術訪問", "Technical visit"},
    {"Área {1}", "エリア {1}", "Area {1}"},
    {"{1},{2} M", "{1}.{2} M", "{1}.{2} M"},
    // The staff board.
    {"Entrada", "出勤", "In"},
    {"Saída", "退勤", "Out"},
    {"Almoço {1}", "昼休み {1}", "Lunch {1}"},
    {"Em pausa", "休憩中", "On a break"},
    {"Folga", "休み", "Day off"},
    {"Folga hoje", "本日休み", "Day off today"},
    {"Hora extra", "残業", "Overtime"},
    {"Presentes", "出勤", "Present"},
    {"Ao vivo", "ライブ", "Live"},
    {"Galpão {1}", "{1}号棟", "Shed {1}"},
    {"+{1} pessoas", "ほか{1}人", "+{1} people"},
    {"Escritório e apoio", "事務・サポート", "Office and support"},
    {"Presença e atividades", "出勤と作業", "Attendance and activities"},
    {"As entradas aparecem aqui.", "出勤するとここに表示されます。", "Clock-ins show here."},
    {"Café", "コーヒー", "Coffee"},
    {"Corte das chapas", "板の切断", "Cutting the sheets"},
    {"Equipe agora", "現在のチーム", "Team now"},
    {"Inspeção de entrada", "受入検査", "Incoming inspection"},
    {"Montagem da plataforma", "プラットフォームの組立", "Platform assembly"},
    {"Ninguém trabalhando agora", "現在作業中の人はいません", "Nobody working now"},
    {"Reunião com cliente", "顧客との打合せ", "Client meeting"},
    {"Solda da estrutura {1}", "{1} 架台の溶接", "Welding frame {1}"},
    {"Turno encerrado", "勤務終了", "Shift over"},
    {"Aberto", "未着手", "Open"},
    {"Diretoria", "役員", "Board"},
    {"Fazendo", "作業中", "Doing"},
    {"Feito", "完了", "Done"},
    {"Pausa", "休憩", "Break"},
    {"Quarta-feira", "水曜日", "Wednesday"},
    {"Trabalhadas", "勤務時間", "Worked"},
};

KSampleLang boardLang(const QString &lang)
{
    return lang == u"pt" ? KSampleLang::Pt : lang == u"jp" ? KSampleLang::Ja : KSampleLang::En;
}

/// The fixture named on the command line ("--tv-board <name>"), or empty.
QString fixtureOverride(KSampleServer &server)
{
    const QString name = server.state().value(QStringLiteral("tv_boards/fixture")).toString();
    for (const QChar c : name) {
        if (!c.isLetterOrNumber() && c != u'_' && c != u'-')
            return {};
    }
    return name;
}

QString fixtureOf(KSampleServer &server, const QString &key)
{
    const QString chosen = fixtureOverride(server);
    if (!chosen.isEmpty())
        return chosen;
    if (key == u"department_tasks_tv")
        return QStringLiteral("department");
    if (key == u"factory_capacity_tv")
        return QStringLiteral("factory_capacity");
    return {};
}

QString boardSig(const QString &name)
{
    return QStringLiteral("%1-%2").arg(name).arg(QDateTime::currentSecsSinceEpoch() / 300);
}

/// Task times written as offsets from now become epoch milliseconds.
void placeTimes(QJsonObject &board)
{
    const qint64 now = kSampleNowMs();
    QJsonObject payload = board.value("payload").toObject();
    QJsonArray departments = payload.value("departments").toArray();
    for (qsizetype d = 0; d < departments.size(); ++d) {
        QJsonObject department = departments.at(d).toObject();
        QJsonArray tasks = department.value("tasks").toArray();
        for (qsizetype t = 0; t < tasks.size(); ++t) {
            QJsonObject task = tasks.at(t).toObject();
            if (task.contains("created_offset_ms"))
                task.insert("created_ms", now + qint64(task.take("created_offset_ms").toDouble()));
            if (task.contains("due_offset_ms")) {
                const qint64 offset = qint64(task.take("due_offset_ms").toDouble());
                task.insert("due_ms", offset == 0 ? 0 : now + offset);
            }
            tasks.replace(t, task);
        }
        department.insert("tasks", tasks);
        departments.replace(d, department);
    }
    payload.insert("departments", departments);
    if (payload.contains("updated"))
        payload.insert("updated", kSampleJapanNow().toString("yyyy/MM/dd HH:mm"));
    board.insert("payload", payload);
}

/// The day the operations board's calendar data calls today.
const QDate kCalendarToday(2025, 4, 3);

/// The operations board: its labels in the language, its data time, its calendar around today
/// and the first service order made at the current five-minute mark (a new order every five
/// minutes flashes).

void placeOperations(QJsonObject &board, const QString &lang)
{
    if (board.value("kind").toString() != u"operations")
        return;
    const QDateTime japan = kSampleJapanNow();
    QJsonObject data = board.value("data").toObject();
    // The calendar's events lie around today: the data's first one (its "today") is today.
    QJsonArray domains = data.value("domains").toArray();
    for (qsizetype d = 0; d < domains.size(); ++d) {
        QJsonObject domain = domains.at(d).toObject();
        if (domain.value("id").toString() != u"calendar")
            continue;
        const qint64 days = kCalendarToday.daysTo(japan.date());
        QJsonArray items = domain.value("items").toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            QJsonObject item = items.at(i).toObject();
            const QString start = item.value("start").toString();
            const QDate day = QDate::fromString(start.left(10), Qt::ISODate);
            if (day.isValid())
                item.insert("start", day.addDays(days).toString(Qt::ISODate) + start.mid(10));
            items.replace(i, item);
        }
        domain.insert("items", items);
        domains.replace(d, domain);
    }
    data.insert("domains", domains);
    const QJsonObject labels = data.take("labels_by_lang").toObject();
    data.insert("labels", labels.value(lang).toObject());
    data.insert("lang", lang);
    board.insert("data", data);
    board.insert("updated", japan.toString("yyyy/MM/dd HH:mm"));
    QJsonArray orders = board.value("os").toArray();
    if (!orders.isEmpty()) {
        const QDateTime mark =
            QDateTime::fromSecsSinceEpoch(japan.toSecsSinceEpoch() / 300 * 300, Qt::UTC);
        QJsonObject first = orders.at(0).toObject();
        first.insert("created_at", mark.toString("yyyy-MM-dd HH:mm:ss"));
        first.insert("time", mark.toString("HH:mm"));
        orders.replace(0, first);
        board.insert("os", orders);
    }
}

/// The groups board: service orders and running work periods started a fixed time before now
/// (`started_ago_s`, `worked_open_ago_s` seconds), so their elapsed times run.
void placeGroups(QJsonObject &board)
{
    if (board.value("kind").toString() != u"groups")
        return;
    const qint64 now = kSampleNowMs() / 1000;
    QJsonArray groups = board.value("groups").toArray();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QJsonObject group = groups.at(g).toObject();
        QJsonArray cards = group.value("cards").toArray();
        for (qsizetype c = 0; c < cards.size(); ++c) {
            QJsonObject card = cards.at(c).toObject();
            if (card.contains("started_ago_s"))
                card.insert("started_ts", now - qint64(card.take("started_ago_s").toDouble()));
            if (card.contains("worked_open_ago_s"))
                card.insert("worked_open_ts",
                            now - qint64(card.take("worked_open_ago_s").toDouble()));
            cards.replace(c, card);
        }
        group.insert("cards", cards);
        groups.replace(g, group);
    }
    board.insert("groups", groups);
}

/// The week the groups boards' data is written in: Monday 3 March 2025, its today the Wednesday.
constexpr int kGroupsYear = 2025;
const QDate kGroupsWeek(kGroupsYear, 3, 3);

/// `text` with each day it writes ("MAR 05" or "03/05", in the data's year) moved by `days`.
QString movedDays(const QString &text, qint64 days)
{
    static const QRegularExpression kShort(QStringLiteral("\\b([A-Z]{3}) (\\d{2})\\b"));
    static const QRegularExpression kSlash(QStringLiteral("\\b(\\d{2})/(\\d{2})\\b"));
    QString out = text;
    for (const QRegularExpression *pattern : {&kShort, &kSlash}) {
        QString moved;
        qsizetype from = 0;
        for (const QRegularExpressionMatch &match : pattern->globalMatch(out)) {
            const bool slash = pattern == &kSlash;
            static const QStringList kMonths{u"JAN"_s, u"FEB"_s, u"MAR"_s, u"APR"_s,
                                             u"MAY"_s, u"JUN"_s, u"JUL"_s, u"AUG"_s,
                                             u"SEP"_s, u"OCT"_s, u"NOV"_s, u"DEC"_s};
            const int month =
                slash ? match.captured(1).toInt() : int(kMonths.indexOf(match.captured(1))) + 1;
            const QDate day(kGroupsYear, month, match.captured(2).toInt());
            if (!day.isValid())
                continue;
            const QDate to = day.addDays(days);
            moved += out.mid(from, match.capturedStart() - from) +
                     (slash ? to.toString(QStringLiteral("MM/dd"))
                            : QLocale::c().toString(to, QStringLiteral("MMM dd")).toUpper());
            from = match.capturedEnd();
        }
        out = moved + out.mid(from);
    }
    return out;
}

/// The groups boards' days around `today` (the Japan date): the clock's weekday line names
/// today, and the days the cards and group titles write move by whole weeks into today's week
/// (their weekdays stay true).
void placeGroupDays(QJsonObject &board, QDate today)
{
    if (board.value("kind").toString() != u"groups")
        return;
    const QString weekday = board.value("weekday").toString();
    if (!weekday.isEmpty())
        board.insert("weekday", kSampleWeekdayLike(weekday, today));
    const qint64 days = kGroupsWeek.daysTo(today.addDays(1 - today.dayOfWeek()));
    QJsonArray groups = board.value("groups").toArray();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QJsonObject group = groups.at(g).toObject();
        group.insert("name", movedDays(group.value("name").toString(), days));
        QJsonArray cards = group.value("cards").toArray();
        for (qsizetype c = 0; c < cards.size(); ++c) {
            QJsonObject card = cards.at(c).toObject();
            if (card.contains("date"))
                card.insert("date", movedDays(card.value("date").toString(), days));
            cards.replace(c, card);
        }
        group.insert("cards", cards);
        groups.replace(g, group);
    }
    board.insert("groups", groups);
}

/// Every member "<name>_by_lang" (at any depth) becomes "<name>" with its value for `lang`.
QJsonValue placeLangs(const QJsonValue &value, const QString &lang)
{
    if (value.isArray()) {
        QJsonArray list = value.toArray();
        for (qsizetype i = 0; i < list.size(); ++i)
            list.replace(i, placeLangs(list.at(i), lang));
        return list;
    }
    if (!value.isObject())
        return value;
    const QJsonObject object = value.toObject();
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key().endsWith(QLatin1String("_by_lang")) && it.value().isObject()) {
            out.insert(it.key().chopped(8), placeLangs(it.value().toObject().value(lang), lang));
            continue;
        }
        if (!out.contains(it.key()))
            out.insert(it.key(), placeLangs(it.value(), lang));
    }
    return out;
}

/// The stock board: the data time now, movements a fixed time before the current five-minute
/// mark (the latest one new at each mark), arrival and due dates some days ahead.
void placeStock(QJsonObject &board)
{
    if (board.value("kind").toString() != u"stock")
        return;
    const QDateTime now = kSampleUtcNow();
    const qint64 mark = now.toSecsSinceEpoch() / 300 * 300;
    QJsonObject data = board.value("data").toObject();
    data.insert("at", now.toString(Qt::ISODate));
    QJsonArray movements = data.value("movements").toArray();
    for (qsizetype i = 0; i < movements.size(); ++i) {
        QJsonObject row = movements.at(i).toObject();
        const qint64 ago = qint64(row.take("ago_min").toDouble()) * 60;
        row.insert("at", QDateTime::fromSecsSinceEpoch(mark - ago, Qt::UTC).toString(Qt::ISODate));
        if (i == 0)
            row.insert("event_id", QStringLiteral("mv-%1").arg(mark / 300));
        movements.replace(i, row);
    }
    data.insert("movements", movements);
    const QDate today = now.addSecs(9 * 3600).date();
    const auto dates = [&](const char *list, const char *offset, const char *field) {
        QJsonArray rows = data.value(QLatin1String(list)).toArray();
        for (qsizetype i = 0; i < rows.size(); ++i) {
            QJsonObject row = rows.at(i).toObject();
            if (row.contains(QLatin1String(offset)))
                row.insert(QLatin1String(field),
                           today.addDays(qint64(row.take(QLatin1String(offset)).toDouble()))
                               .toString(Qt::ISODate));
            rows.replace(i, row);
        }
        data.insert(QLatin1String(list), rows);
    };
    dates("purchases", "eta_in_days", "eta");
    dates("orders", "due_in_days", "due");
    board.insert("data", data);
}

/// The flow boards: the time of the data is the Japan clock now.
void placeFlow(QJsonObject &board)
{
    if (!board.contains(QStringLiteral("meta_by_lang")))
        return;
    const QDateTime japan = kSampleJapanNow();
    board.insert("updated", japan.toString("yyyy/MM/dd HH:mm"));
    // The board's figures are this month's: its period names the company's month.
    if (board.contains(QStringLiteral("period_by_lang"))) {
        QJsonObject period;
        for (const char *lang : {"pt", "jp", "en"})
            period.insert(QLatin1String(lang),
                          kSampleMonthTitle(japan.date(), QString::fromLatin1(lang)));
        board.insert(QStringLiteral("period_by_lang"), period);
    }
}

/// The capacity board is written around Friday 7 March 2025: its date is the company's today
/// and the days it writes (the orders' due and forecast days, "dd/MM", and the scenarios' finish
/// dates: "dd/MM", "M/d" in Japanese, "MM/dd" in English) move as far; the suggested overtime
/// falls on the coming Saturday and the data was updated now.
void placeCapacity(QJsonObject &board)
{
    if (board.value("kind").toString() != u"capacity")
        return;
    const QDate written(2025, 3, 7);
    const QDate today = kSampleJapanNow().date();
    const qint64 shift = written.daysTo(today);
    const auto moved = [&written, shift](const QString &text, const char *form) {
        QDate day = QDate::fromString(text, QLatin1String(form));
        if (!day.isValid())
            return text;
        day = QDate(written.year(), day.month(), day.day()).addDays(shift);
        return day.toString(QLatin1String(form));
    };
    const std::function<QJsonValue(const QJsonValue &, bool)> walk = [&](const QJsonValue &value,
                                                                         bool top) -> QJsonValue {
        if (value.isArray()) {
            QJsonArray out;
            for (const QJsonValue &item : value.toArray())
                out.append(walk(item, false));
            return out;
        }
        if (!value.isObject())
            return value;
        QJsonObject out = value.toObject();
        for (auto it = out.begin(); it != out.end(); ++it) {
            if (it.key() == u"due" && it.value().isString()) {
                it.value() = moved(it.value().toString(), "dd/MM");
            } else if (it.key() == u"forecast_by_lang") {
                // "Forecast 12/03": the day at its end.
                QJsonObject texts = it.value().toObject();
                for (auto text = texts.begin(); text != texts.end(); ++text) {
                    const QString written = text.value().toString();
                    text.value() =
                        written.left(written.size() - 5) + moved(written.right(5), "dd/MM");
                }
                it.value() = texts;
            } else if (it.key() == u"ot_value_by_lang") {
                // "12 h · Sat 3/8": the overtime falls on the coming Saturday.
                const QDate saturday = today.addDays((6 - today.dayOfWeek() + 7) % 7);
                QJsonObject texts = it.value().toObject();
                const auto hours = [&texts](const char *lang, const QString &cut) {
                    const QString written = texts.value(QLatin1String(lang)).toString();
                    return written.left(written.indexOf(cut));
                };
                texts.insert(
                    "pt",
                    hours("pt", QStringLiteral(" · ")) +
                        QStringLiteral(" · sáb. %1/%2").arg(saturday.day()).arg(saturday.month()));
                texts.insert(
                    "jp",
                    hours("jp", QStringLiteral("・")) +
                        QStringLiteral("・%1/%2(土)").arg(saturday.month()).arg(saturday.day()));
                texts.insert(
                    "en",
                    hours("en", QStringLiteral(" · ")) +
                        QStringLiteral(" · Sat %1/%2").arg(saturday.month()).arg(saturday.day()));
                it.value() = texts;
            } else if (it.key() == u"updated_by_lang" && it.value().isObject()) {
                // The board's data is made now.
                const QString now = kSampleJapanNow().toString(QStringLiteral("HH:mm"));
                it.value() = QJsonObject{{"pt", QStringLiteral("Atualizado ") + now},
                                         {"jp", QStringLiteral("更新 ") + now},
                                         {"en", QStringLiteral("Updated ") + now}};
            } else if (it.key() == u"date_by_lang" && top) {
                it.value() = QJsonObject{{"pt", kSampleLongDate(today, KSampleLang::Pt)},
                                         {"jp", kSampleLongDate(today, KSampleLang::Ja)},
                                         {"en", kSampleLongDate(today, KSampleLang::En)}};
            } else if (it.key() == u"date_by_lang") {
                const QJsonObject days = it.value().toObject();
                it.value() = QJsonObject{{"pt", moved(days.value("pt").toString(), "dd/MM")},
                                         {"jp", moved(days.value("jp").toString(), "M/d")},
                                         {"en", moved(days.value("en").toString(), "MM/dd")}};
            } else {
                it.value() = walk(it.value(), false);
            }
        }
        return out;
    };
    board = walk(board, true).toObject();
}

constexpr char kPeriodsMark[] = "@periods@";

/// The workload boards: `today` the Japan date, the periods this week (from Monday), next week
/// and this month, the groups' day figures (`days_offsets`, `days_worked_offsets`: days after
/// this week's Monday) and the orders' `due_in_days` (null: no due date) as dates. The board
/// shows one card per period in the order sent, which a JSON object of Qt (sorted by key) does
/// not keep: the periods stand as a mark in the map and go into the text as `periods`.
void placeWorkload(QJsonObject &board, QByteArray &periods)
{
    if (board.value("kind").toString() != u"workload")
        return;
    const QDateTime japan = kSampleJapanNow();
    const QDate today = japan.date();
    const QDate monday = today.addDays(1 - today.dayOfWeek());
    const auto iso = [](const QDate &date) { return date.toString(Qt::ISODate); };
    QJsonObject payload = board.value("payload").toObject();
    payload.insert("today", iso(today));
    payload.insert("updated", japan.toString(QStringLiteral("HH:mm")));
    const QDate first(today.year(), today.month(), 1);
    const auto period = [&](const char *key, const QDate &from, const QDate &to) {
        return QStringLiteral("\"%1\":[\"%2\",\"%3\"]")
            .arg(QLatin1String(key), iso(from), iso(to))
            .toUtf8();
    };
    periods = "{" + period("week", monday, monday.addDays(6)) + "," +
              period("next_week", monday.addDays(7), monday.addDays(13)) + "," +
              period("month", first, first.addMonths(1).addDays(-1)) + "}";
    payload.insert("periods", QString::fromLatin1(kPeriodsMark));
    QJsonArray groups = payload.value("groups").toArray();
    for (qsizetype g = 0; g < groups.size(); ++g) {
        QJsonObject group = groups.at(g).toObject();
        for (const char *name : {"days", "days_worked"}) {
            const QJsonObject offsets =
                group.take(QLatin1String(name) + QLatin1String("_offsets")).toObject();
            QJsonObject dated;
            for (auto it = offsets.begin(); it != offsets.end(); ++it)
                dated.insert(iso(monday.addDays(it.key().toInt())), it.value());
            group.insert(QLatin1String(name), dated);
        }
        QJsonArray orders = group.value("orders").toArray();
        for (qsizetype i = 0; i < orders.size(); ++i) {
            QJsonObject order = orders.at(i).toObject();
            const QJsonValue offset = order.take("due_in_days");
            order.insert("due", offset.isDouble() ? iso(today.addDays(qint64(offset.toDouble())))
                                                  : QString());
            orders.replace(i, order);
        }
        if (group.contains("orders"))
            group.insert("orders", orders);
        groups.replace(g, group);
    }
    payload.insert("groups", groups);
    board.insert("payload", payload);
}

/// The sample company's logo: a navy tile with a white chevron and a teal bar.
QByteArray logoPng()
{
    QImage image(240, 144, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0x10, 0x26, 0x4C));
    painter.drawRoundedRect(QRectF(4, 4, 136, 136), 28, 28);
    QPainterPath chevron;
    chevron.moveTo(34, 40);
    chevron.lineTo(72, 110);
    chevron.lineTo(110, 40);
    chevron.lineTo(90, 40);
    chevron.lineTo(72, 76);
    chevron.lineTo(54, 40);
    chevron.closeSubpath();
    painter.setBrush(Qt::white);
    painter.drawPath(chevron);
    painter.setBrush(QColor(0x0F, 0x76, 0x6E));
    painter.drawRoundedRect(QRectF(156, 40, 76, 20), 10, 10);
    painter.setBrush(QColor(0x18, 0x4B, 0x82));
    painter.drawRoundedRect(QRectF(156, 84, 56, 20), 10, 10);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

/// The boards' pictures are public links: a gate answers them before any sign-in check.
const KSampleGate boardPictures([](KSampleServer &server,
                                   const std::shared_ptr<KLocalHttpExchange> &exchange) {
    const KLocalHttpRequest &request = exchange->request();
    if (request.method != "GET" || !request.path.startsWith(QLatin1String("/media/uploads/")))
        return false;
    if (request.path == u"/media/uploads/brand/logo.png") {
        static const QByteArray logo = logoPng();
        exchange->respond(200, {{"Content-Type", "image/png"}}, logo);
        return true;
    }
    const QString folder = QFileInfo(request.path).path();
    const QString name = QFileInfo(request.path).fileName();
    if (folder != u"/media/uploads/people" && folder != u"/media/uploads/records")
        return false;
    QFile file(server.dataDir() + request.path);
    if (name.startsWith(QLatin1Char('.')) || name.contains(QLatin1Char('\\')) ||
        !file.open(QIODevice::ReadOnly)) {
        kSampleJson(exchange, 404, R"({"error":"not_found"})");
        return true;
    }
    const QByteArray type = name.endsWith(QLatin1String(".png")) ? "image/png" : "image/jpeg";
    exchange->respond(200, {{"Content-Type", type}}, file.readAll());
    return true;
});

const KSampleRoute tvBoardPage(
    "GET", "/api/mobile/brisel/v1/tv_board_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString name = fixtureOf(server, request.queryValue(QStringLiteral("key")));
        QFile file(server.dataDir() + QStringLiteral("/tv_boards/%1.json").arg(name));
        if (name.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            kSampleJson(exchange, 404, R"({"error":"not_found"})");
            return;
        }
        const QString sig = boardSig(name);
        if (request.queryValue(QStringLiteral("sig")) == sig) {
            kSampleJson(exchange, 200, R"({"same":true})");
            return;
        }
        // The demo user's records keep the company's day.
        QJsonObject board = kSampleDemoDayIn(QJsonDocument::fromJson(file.readAll()).object(),
                                             kSampleDemoDay(server))
                                .toObject();
        QString lang = request.queryValue(QStringLiteral("screen_lang"));
        if (lang != u"pt" && lang != u"jp")
            lang = QStringLiteral("en");
        board.insert("lang", lang);
        board.insert("sig", sig);
        placeTimes(board);
        placeOperations(board, lang);
        placeGroups(board);
        placeStock(board);
        placeFlow(board);
        placeCapacity(board);
        QByteArray periods;
        placeWorkload(board, periods);
        board =
            kSampleInLanguage(placeLangs(board, lang).toObject(), boardLang(lang), kBoardPhrases);
        placeGroupDays(board, kSampleJapanNow().date());
        QByteArray text = QJsonDocument(board).toJson(QJsonDocument::Compact);
        if (!periods.isEmpty())
            text.replace(QByteArray("\"") + kPeriodsMark + "\"", periods);
        kSampleJson(exchange, 200, text);
    });

} // namespace
