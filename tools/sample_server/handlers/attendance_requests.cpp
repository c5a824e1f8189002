// Attendance requests and the approvals inbox of the demo company.
//   GET  attendance_request.php?kind=…[&date][&attendance_type][&end_date]   the form page of a
//        kind (data/requests/form_<kind>.json), for the day and absence type asked for
//   POST attendance_request.php   files a request: kept in memory ("attendance_requests.filed",
//        newest last) and answered with its new id; a blank reason or a second absence on
//        2026-02-20 is refused with 422
//   GET  approvals.php[?kind=…]   the counts per kind, or one kind's waiting items (their days
//        moved around the company's today)
//   POST approvals.php            decides an item: it leaves the inbox; an unknown one is 409
//   GET/POST pending_approvals.php   the approval panel's tasks, and their decisions
// The inbox starts from data/requests/approvals.json and pending_approvals.json and keeps
// its changes as long as the server runs, per workspace host. Texts in pt, ja or en by
// ui_lang (option values are codes and stay).
#include "handlers/invoices.h"
#include "sample_company.h"
#include "sample_dates.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// The day a form opens on when the request names none. The correction form also suggests an
// earlier clock-out for it.
const QString kDemoDay = QStringLiteral("2026-03-02");
// The day that already has an absence request: the GET form shows that request and the POST
// refuses another. Both compare the plain text, so the client must write dates in this form.
const QString kTakenDay = QStringLiteral("2026-02-20");
// The inbox's requests were written on this day; they are answered as many days before (or
// after) the company's today as they were written before it.
const QDate kInboxWritten(2026, 3, 10);

// A file that is missing, unreadable or not a JSON object gives an empty object and no error.
// Callers go on with it, so the answer then holds only the fields they add themselves.
QJsonObject readRequestData(KSampleServer &server, const QString &name)
{
    QFile file(server.dataDir() + QStringLiteral("/requests/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

/// The page's texts in the languages the workspace answers in.
const KSamplePhrase kRequestPhrases[] = {
    {"Hora extra", "残業", "Overtime"},
    {"Ausências", "休暇・不在", "Absences"},
    {"Correções", "打刻修正", "Corrections"},
    {"Compras", "購買", "Purchases"},
    {"Cadastros", "登録", "Registrations"},
    {"Pagamentos", "支払", "Payments"},
    {"Faturas", "請求書", "Invoices"},
    {"Depois do expediente", "終業後", "After hours"},
    {"Entrega urgente do pedido 1042 para a Suzuki.", "Suzuki 向け注文 1042 の緊急納品。",
     "Urgent delivery of order 1042 for Suzuki."},
    {"Linha 2 parada até 17h.", "ライン2は17時まで停止。", "Line 2 stopped until 5 pm."},
    {"Pedido 1042", "注文 1042", "Order 1042"},
    {"Passa do limite mensal", "月の上限を超えます", "Goes over the monthly limit"},
    {"Antes do expediente", "始業前", "Before hours"},
    {"Preparar a linha para a auditoria.", "監査に向けてラインを準備する。",
     "Prepare the line for the audit."},
    {"Férias remuneradas", "有給休暇", "Paid leave"},
    {"Viagem com a família.", "家族旅行。", "Family trip."},
    {"Falta", "欠勤", "Absence"},
    {"Consulta médica.", "通院。", "Doctor's appointment."},
    {"Só o RH pode aprovar faltas de quem está em experiência.",
     "試用期間中の人の欠勤は人事のみ承認できます。",
     "Only HR can approve absences of people on probation."},
    {"Saída esquecida", "退勤の打刻忘れ", "Forgotten clock-out"},
    {"Esqueci de bater a saída.", "退勤の打刻を忘れました。", "I forgot to clock out."},
    {"Pastilhas de corte para o torno CNC", "CNC 旋盤用チップ",
     "Cutting inserts for the CNC lathe"},
    {"Compra de material", "資材の購入", "Material purchase"},
    {"Eixos para Suzuki", "Suzuki 向けシャフト", "Shafts for Suzuki"},
    {"Estoque acabou na semana passada.", "先週在庫が切れました。", "Stock ran out last week."},
    {"Pastilha CNMG 120408", "チップ CNMG 120408", "Insert CNMG 120408"},
    {"Suporte PCLNR 2525", "ホルダー PCLNR 2525", "Holder PCLNR 2525"},
    {"Óleo de corte (litros)", "切削油 (リットル)", "Cutting oil (litres)"},
    {"Liderança", "上長", "Team lead"},
    {"Financeiro", "経理", "Finance"},
    {"Pedido de ausência", "休暇・不在の申請", "Absence request"},
    {"Ponto", "勤怠", "Time clock"},
    {"Férias, home office, folga compensatória, viagem e outros afastamentos",
     "休暇・在宅勤務・代休・出張などの不在",
     "Vacation, home office, compensatory leave, travel and other absences"},
    {"O pedido vai para a sua liderança e depois para o RH.",
     "申請は上長に送られ、その後人事に回ります。",
     "The request goes to your team lead and then to HR."},
    {"Enviar pedido", "申請を送信", "Send request"},
    {"Motivo", "理由", "Reason"},
    {"Comentário", "コメント", "Comment"},
    {"Conte em poucas palavras por que precisa se ausentar.", "不在の理由を簡単に書いてください。",
     "Say in a few words why you need to be away."},
    {"Ex.: consulta médica", "例: 通院", "E.g. doctor's appointment"},
    {"Consulta médica", "通院", "Doctor's appointment"},
    {"Levo o atestado na volta.", "戻ったら診断書を提出します。",
     "I will bring the doctor's note when I am back."},
    {"Assunto familiar", "家庭の用事", "Family matter"},
    {"Cartório", "役所", "Registry office"},
    {"Documentos no cartório", "役所での書類手続き", "Papers at the registry office"},
    {"Os atalhos preenchem o motivo; você pode editar depois.",
     "ショートカットで理由が入ります。あとで編集できます。",
     "The shortcuts fill in the reason; you can edit it afterwards."},
    {"Tipo de ausência", "不在の種類", "Absence type"},
    {"O saldo e as regras mudam conforme o tipo.", "残日数とルールは種類によって変わります。",
     "The balance and the rules depend on the type."},
    {"Férias remuneradas (yūkyū)", "有給休暇", "Paid leave (yūkyū)"},
    {"Home office", "在宅勤務", "Home office"},
    {"Folga compensatória", "代休", "Compensatory day off"},
    {"Viagem a trabalho", "出張", "Business trip"},
    {"Licença especial", "特別休暇", "Special leave"},
    {"Parte do dia", "時間帯", "Part of the day"},
    {"Meio período conta como meio dia de saldo.", "半休は残日数0.5日として数えます。",
     "A half day counts as half a day of balance."},
    {"Dia inteiro", "終日", "Full day"},
    {"Manhã", "午前", "Morning"},
    {"Tarde", "午後", "Afternoon"},
    {"Duração", "期間", "Duration"},
    {"Um dia", "1日", "One day"},
    {"Vários dias", "複数日", "Several days"},
    {"Vários dias: escolha o primeiro e o último dia.", "複数日: 最初と最後の日を選んでください。",
     "Several days: choose the first and the last day."},
    {"Início", "開始", "Start"},
    {"Fim", "終了", "End"},
    {"Dia", "日付", "Day"},
    {"Saldo de férias", "休暇の残日数", "Vacation balance"},
    {"Disponível", "利用可能", "Available"},
    {"Usado no ano", "今年の使用", "Used this year"},
    {"Quanto tempo?", "どのくらい?", "How long?"},
    {"Horas contam em blocos de 1 hora.", "時間は1時間単位で数えます。",
     "Hours count in blocks of 1 hour."},
    {"Meio dia (4h)", "半日 (4時間)", "Half a day (4h)"},
    {"2 horas", "2時間", "2 hours"},
    {"1 hora", "1時間", "1 hour"},
    {"Home office precisa do ponto pelo aplicativo nos horários de sempre.",
     "在宅勤務でもいつもの時間にアプリで打刻が必要です。",
     "Home office needs clocking in through the app at the usual times."},
    {"Dia trabalhado a compensar", "代休の対象となる出勤日", "Worked day to compensate"},
    {"O sábado ou feriado em que você trabalhou.", "出勤した土曜日または祝日。",
     "The Saturday or holiday you worked."},
    {"Viagem", "出張", "Trip"},
    {"Destino", "行き先", "Destination"},
    {"Cidade e cliente", "都市と顧客", "City and client"},
    {"Ex.: Hamamatsu — Suzuki", "例: 浜松 — Suzuki", "E.g. Hamamatsu — Suzuki"},
    {"Distância (ida)", "距離 (片道)", "Distance (one way)"},
    {"Para o reembolso de combustível", "燃料費の精算用", "For the fuel refund"},
    {"Usa rodovia com pedágio", "有料道路を使う", "Uses a toll road"},
    {"Volta reembolsável", "復路も精算", "Return refundable"},
    {"Marque se a volta também é paga pela empresa.",
     "復路も会社負担の場合はチェックしてください。",
     "Tick if the return is paid by the company too."},
    {"Seus pedidos recentes", "最近の申請", "Your recent requests"},
    {"Nenhum pedido ainda.", "まだ申請はありません。", "No requests yet."},
    {"Aprovado", "承認済み", "Approved"},
    {"Aguardando", "承認待ち", "Waiting"},
    {"Recusado", "却下", "Refused"},
    {"Como o pedido anda", "申請の流れ", "How the request moves"},
    {"Você envia", "あなたが送信", "You send it"},
    {"Com o motivo e as datas", "理由と日付を添えて", "With the reason and the dates"},
    {"Liderança aprova", "上長が承認", "The team lead approves"},
    {"RH confere", "人事が確認", "HR checks"},
    {"Saldo e folha de pagamento", "残日数と給与", "Balance and payroll"},
    {"Correção de ponto", "打刻修正", "Time clock correction"},
    {"Peça a correção de uma batida esquecida ou errada", "打刻忘れや誤りの修正を申請します",
     "Ask for the correction of a forgotten or wrong punch"},
    {"Enviar correção", "修正を送信", "Send correction"},
    {"Ex.: esqueci de bater a saída", "例: 退勤の打刻を忘れた", "E.g. I forgot to clock out"},
    {"Esqueci de bater", "打刻忘れ", "Forgot to punch"},
    {"Esqueci de bater o ponto", "打刻を忘れました", "I forgot to punch the clock"},
    {"Relógio fora do ar", "打刻機の停止", "Clock down"},
    {"O relógio de ponto estava fora do ar", "打刻機が停止していました", "The time clock was down"},
    {"Entrada registrada", "登録された出勤", "Registered clock-in"},
    {"Saída registrada", "登録された退勤", "Registered clock-out"},
    {"Entrada correta", "正しい出勤", "Correct clock-in"},
    {"Saída correta", "正しい退勤", "Correct clock-out"},
    {"Preenchemos com o seu horário de trabalho; ajuste se precisar.",
     "勤務時間を入れてあります。必要なら調整してください。",
     "We filled in your working hours; adjust them if needed."},
    {"Pedido de hora extra", "残業申請", "Overtime request"},
    {"Registre a hora extra feita ou planejada", "実施した、または予定の残業を登録します",
     "Register overtime done or planned"},
    {"O que precisou ser feito fora do horário.", "時間外に必要だった作業。",
     "What had to be done outside the hours."},
    {"Ex.: entrega urgente do pedido 1042", "例: 注文 1042 の緊急納品",
     "E.g. urgent delivery of order 1042"},
    {"Entrega urgente", "緊急納品", "Urgent delivery"},
    {"Manutenção de máquina", "機械の保守", "Machine maintenance"},
    {"Parada programada", "計画停止", "Planned stop"},
    {"Resumo do dia", "1日のまとめ", "Day summary"},
    {"Pode pedir", "申請可能", "Can request"},
    {"Calculado pelas batidas do ponto.", "打刻から計算。", "Worked out from the punches."},
    {"Entrada", "出勤", "Clock-in"},
    {"Saída", "退勤", "Clock-out"},
    {"Hora extra do dia", "当日の残業", "The day's overtime"},
    {"Acumulado no mês", "今月の累計", "Month to date"},
    {"Dias com hora extra sem pedido", "申請のない残業日", "Days with overtime and no request"},
    {"Toque para pedir por esse dia.", "タップしてその日の申請をします。",
     "Tap to request for that day."},
    {"Autorizado por", "承認者", "Authorised by"},
    {"Quem pediu a hora extra", "残業を指示した人", "Who asked for the overtime"},
    {"Nome", "氏名", "Name"},
    {"Você também bateu o ponto 30 minutos antes do horário.", "始業の30分前にも打刻しています。",
     "You also clocked in 30 minutes before your hours."},
    {"Só depois do expediente", "終業後のみ", "After hours only"},
    {"Acima do limite mensal vai para a diretoria", "月の上限を超えると役員に回ります",
     "Above the monthly limit it goes to the board"},
    {"O relógio estava fora do ar.", "打刻機が停止していました。", "The clock was down."},
    {"Inventário de fim de mês.", "月末の棚卸し。", "Month-end stocktake."},
    {"Saída registrada duas vezes.", "退勤が2回登録されました。", "Clock-out registered twice."},
    {"Esqueci de bater o ponto na saída.", "退勤の打刻を忘れました。", "I forgot to punch out."},
    {"Fechamento do lote 88 para a Suzuki.", "Suzuki 向けロット 88 の締め。",
     "Closing lot 88 for Suzuki."},
    {"Assunto pessoal.", "私用。", "Personal matter."},
    {"Curso de segurança em Nagoya.", "名古屋での安全講習。", "Safety course in Nagoya."},
    {"Auditoria da linha 2.", "ライン2の監査。", "Line 2 audit."},
    {"Manutenção da prensa 3.", "プレス3の保守。", "Press 3 maintenance."},
    {"Entrega urgente do pedido 1042.", "注文 1042 の緊急納品。", "Urgent delivery of order 1042."},
    {"Aprovar", "承認", "Approve"},
    {"Devolver", "差し戻し", "Return"},
    {"Contrato de manutenção — Yamato Elevadores", "保守契約 — Yamato Elevadores",
     "Maintenance contract — Yamato Elevadores"},
    {"Contratos", "契約", "Contracts"},
    {"Administração", "管理", "Administration"},
    {"Vence amanhã", "明日期限", "Due tomorrow"},
    {"Urgente", "至急", "Urgent"},
    {"Reembolso de viagem — Carla Mendes", "出張費の精算 — Carla Mendes",
     "Travel refund — Carla Mendes"},
    {"Despesas", "経費", "Expenses"},
    {"Vendas", "営業", "Sales"},
    {"Atrasado", "遅れ", "Late"},
    {"Informe o motivo.", "理由を入力してください。", "Enter the reason."},
    {"Já existe um pedido para este dia.", "この日の申請はすでにあります。",
     "There is already a request for this day."},
    {"Pedido enviado para aprovação.", "申請を承認に回しました。", "Request sent for approval."},
    {"Você já pediu home office para este dia.", "この日はすでに在宅勤務を申請しています。",
     "You already asked for home office on this day."},
    {"Aguardando aprovação", "承認待ち", "Awaiting approval"},
    {"Ver pedido", "申請を見る", "See request"},
    {"Informe o motivo da rejeição.", "却下の理由を入力してください。",
     "Enter the reason for the refusal."},
    {"Aprovado acima do limite: a diretoria foi avisada.",
     "上限を超えて承認しました: 役員に通知しました。",
     "Approved above the limit: the board was told."},
    {"Este pedido já foi decidido.", "この申請はすでに処理されています。",
     "This request was already decided."},
    {"Devolvido ao solicitante.", "申請者に差し戻しました。", "Returned to the requester."},
    {"Aprovado.", "承認しました。", "Approved."},
    {"Esta tarefa já foi decidida.", "このタスクはすでに処理されています。",
     "This task was already decided."},
    {"Próxima concessão: {1} dias em {2}", "次回付与: {2} に {1}日", "Next grant: {1} days on {2}"},
    {"Férias remuneradas · {1}", "有給休暇 · {1}", "Paid leave · {1}"},
    {"Atrasado há {1} dias", "{1}日遅れ", "{1} days late"},
    {"Home office · {1}", "在宅勤務 · {1}", "Home office · {1}"},
    {"Hora extra · {1}", "残業 · {1}", "Overtime · {1}"},
    {"Vence em {1}", "{1} に期限", "Expires in {1}"},
    {"Falta · {1}", "欠勤 · {1}", "Absence · {1}"},
    {"R$ {1}/mês", "R$ {1}/月", "R$ {1}/month"},
    {"{1} dias", "{1}日", "{1} days"},
    {"Qui, {1}", "{1} (木)", "Thu, {1}"},
    {"Sex, {1}", "{1} (金)", "Fri, {1}"},
};

/// The answer in the language `request` asks for.
QByteArray compact(const QJsonObject &object, const KLocalHttpRequest &request)
{
    // Does more than shorten: every answer of these three handlers passes through here to be put
    // into the language of the request. A new text for the user needs its row in kRequestPhrases.
    return QJsonDocument(kSampleInLanguage(object, kSampleLangOf(request), kRequestPhrases))
        .toJson(QJsonDocument::Compact);
}

/// The inbox of a host (approval items or panel tasks): read once, then changed in memory.
QJsonObject inbox(KSampleServer &server, const QString &host, const char *name)
{
    // keepInbox builds its key in the same way, and the two must stay alike. Otherwise a decision
    // would be saved under a key that is never read, and the decided item would be back on the
    // next request.
    const QString key = QStringLiteral("requests.%1.%2").arg(QLatin1String(name), host);
    // Tests whether something was stored, not whether it has items. An inbox whose last item was
    // decided is still a valid object, so it stays empty and is not filled again from the file.
    const QVariant stored = server.state().value(key);
    if (stored.isValid())
        return stored.toJsonObject();
    const QJsonObject data = readRequestData(server, QString::fromLatin1(name) + ".json");
    // Stored even if the file could not be read. The empty inbox then stays for as long as the
    // state does, and mending the file takes effect only after a restart.
    server.state().insert(key, data);
    return data;
}

// Replaces the whole stored object, not just the items. Callers must pass everything that inbox
// gave them with the items changed, or the kinds, labels and other fields would be gone for later
// requests.
void keepInbox(KSampleServer &server, const QString &host, const char *name,
               const QJsonObject &data)
{
    server.state().insert(QStringLiteral("requests.%1.%2").arg(QLatin1String(name), host), data);
}

// A POST files a request and any other method gets the form. The branch for POST returns on each
// of its paths, so it never reaches the form code.
void serveForm(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString kind = body.value(QStringLiteral("kind")).toString();
        // The overtime form sends its reason under a name of its own, so the kind must be read
        // first. Trimming makes a reason of nothing but spaces count as missing.
        const QString reason = body.value(kind == u"overtime" ? QStringLiteral("reason_text")
                                                              : QStringLiteral("reason"))
                                   .toString()
                                   .trimmed();
        if (reason.isEmpty()) {
            kSampleJson(exchange, 422, compact({{"message", "Informe o motivo."}}, request));
            return;
        }
        // Applies to absences alone; a correction or overtime for the same day is accepted. It
        // comes after the reason test, so a request that fails both is told about the reason.
        if (kind == u"absence" && body.value(QStringLiteral("date")).toString() == kTakenDay) {
            kSampleJson(exchange, 422,
                        compact({{"message", "Já existe um pedido para este dia."}}, request));
            return;
        }
        // This is a copy of the stored list. The new request exists only here until the list is
        // put back below. Unlike the inboxes, the list has one key for all hosts.
        QVariantList filed =
            server.state().value(QStringLiteral("attendance_requests.filed")).toList();
        // The first request gets 101, the next 102. The number comes from the length of the list,
        // so ids stay unique only while requests are appended and none is taken out.
        const int id = 101 + int(filed.size());
        // Starts from the body as it was sent, so every field of the form is kept. The id and the
        // status are set afterwards and win over fields of the same name in the body.
        QJsonObject stored = body;
        stored.insert(QStringLiteral("id"), id);
        stored.insert(QStringLiteral("status"), QStringLiteral("pending"));
        filed.append(stored.toVariantMap());
        server.state().insert(QStringLiteral("attendance_requests.filed"), filed);
        kSampleJson(
            exchange, 200,
            compact({{"message", "Pedido enviado para aprovação."}, {"request_id", id}}, request));
        return;
    }
    // Any kind other than overtime and correction becomes an absence. This must happen before the
    // file name is built, so that only the three known forms are ever asked for.
    QString kind = request.queryValue(QStringLiteral("kind"));
    if (kind != u"overtime" && kind != u"correction")
        kind = QStringLiteral("absence");
    // Read anew for every request and never stored, so the fields set below cannot leak into the
    // next answer.
    QJsonObject page = readRequestData(server, QStringLiteral("form_%1.json").arg(kind));
    QString date = request.queryValue(QStringLiteral("date"));
    if (date.isEmpty())
        date = kDemoDay;
    // The day goes back as it was asked, without being checked, and replaces a `date` the file may
    // hold.
    page.insert(QStringLiteral("date"), date);
    if (kind == u"absence") {
        // With no type in the request the form opens on "absence". The part of the day starts as
        // full_day whatever the type.
        const QString type = request.queryValue(QStringLiteral("attendance_type"));
        page.insert(QStringLiteral("attendance_type"),
                    type.isEmpty() ? QStringLiteral("absence") : type);
        page.insert(QStringLiteral("absence_period"), QStringLiteral("full_day"));
        // Tells the client up front about the request that a POST for this day would run into. The
        // id is a fixed one, outside the numbers from 101 that the POST gives out.
        if (date == kTakenDay)
            page.insert(QStringLiteral("existing"),
                        QJsonObject{{"message", "Você já pediu home office para este dia."},
                                    {"status_label", "Aguardando aprovação"},
                                    {"cta", "Ver pedido"},
                                    {"kind", "absence"},
                                    {"id", 44}});
    } else if (kind == u"correction") {
        // Suggested times for the correction: always 08:00 to start, and 17:00 to end on the demo
        // day or 17:30 on any other.
        page.insert(QStringLiteral("requested"),
                    QJsonObject{{"in", "08:00"}, {"out", date == kDemoDay ? "17:00" : "17:30"}});
    }
    kSampleJson(exchange, 200, compact(page, request));
}

// Three answers from one inbox: a POST decides an item, a GET with a kind lists that kind's items,
// and a GET without one gives the counts. Only the POST path saves a changed inbox.
void serveApprovals(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    // `data` and `items` are copies, so changing them does not touch the stored inbox until
    // keepInbox is called.
    QJsonObject data = inbox(server, request.host(), "approvals");
    QJsonArray items = data.value(QStringLiteral("items")).toArray();
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString decision = body.value(QStringLiteral("decision")).toString();
        // Sending something back needs a reason of at least two characters, not counting spaces at
        // the ends. It is tested before the item is looked up, so a refused rejection leaves the
        // inbox as it was.
        if (decision == u"reject" &&
            body.value(QStringLiteral("reason")).toString().trimmed().size() < 2) {
            kSampleJson(exchange, 422,
                        compact({{"message", "Informe o motivo da rejeição."}}, request));
            return;
        }
        for (qsizetype i = 0; i < items.size(); ++i) {
            const QJsonObject item = items.at(i).toObject();
            // The kind and the id must both match, so items of different kinds can share a number
            // without one being decided in place of the other.
            if (item.value(QStringLiteral("kind")) == body.value(QStringLiteral("kind")) &&
                item.value(QStringLiteral("id")).toVariant() ==
                    body.value(QStringLiteral("id")).toVariant()) {
                // The order counts: the item leaves the local array, the array goes back into
                // `data`, and `data` is saved. Without the last two steps the item would still be
                // waiting on the next request. The loop returns right after, so the shifted
                // positions do no harm.
                items.removeAt(i);
                data.insert(QStringLiteral("items"), items);
                keepInbox(server, request.host(), "approvals", data);
                QJsonObject answer{{"ok", true}};
                // Uses the `item` copied before the removal. The warning is only for approving an
                // item marked needs_board; rejecting the same item gets the plain answer.
                if (decision == u"approve" && item.value(QStringLiteral("needs_board")).toBool())
                    answer.insert(
                        QStringLiteral("warning"),
                        QStringLiteral("Aprovado acima do limite: a diretoria foi avisada."));
                kSampleJson(exchange, 200, compact(answer, request));
                return;
            }
        }
        // Reached when no item matched. One already decided and one that never existed look the
        // same here, since decided items leave no trace in the inbox.
        kSampleJson(exchange, 409, compact({{"message", "Este pedido já foi decidido."}}, request));
        return;
    }
    const QString kind = request.queryValue(QStringLiteral("kind"));
    if (!kind.isEmpty()) {
        // The distance from the day the inbox was written to the company's today. If today is five
        // days after it, every date moves five days on, so an item written for two days after that
        // day is still two days ahead.
        const qint64 moved = kInboxWritten.daysTo(kSampleCompanyToday(server));
        QJsonArray shown;
        // The as_const keeps the loop from detaching the shared array, which would copy it for
        // nothing.
        for (const QJsonValue &item : std::as_const(items)) {
            // The shift is applied to the answer only, and the stored items keep their written
            // dates. If shifted items were saved, the days would be added again on each request.
            if (item.toObject().value(QStringLiteral("kind")).toString() == kind)
                shown.append(kSampleShiftIsoDates(item, moved));
        }
        QJsonObject answer{{"items", shown}};
        // Only the list of absences carries the link to the web page.
        if (kind == u"absence")
            answer.insert(QStringLiteral("web_url"), data.value(QStringLiteral("web_url")));
        kSampleJson(exchange, 200, compact(answer, request));
        return;
    }
    // Every listed kind starts at 0, so a kind with nothing waiting is still in the answer and
    // does not vanish once its last item is decided.
    QJsonObject counts;
    for (const QJsonValue &kindKey : data.value(QStringLiteral("kinds")).toArray())
        counts.insert(kindKey.toString(), 0);
    // A kind that is not in the list still gets its count, because a missing entry reads as 0.
    // With two overtime items and one absence, this gives 2 and 1 and leaves the other kinds at 0.
    for (const QJsonValue &item : std::as_const(items)) {
        const QString itemKind = item.toObject().value(QStringLiteral("kind")).toString();
        counts.insert(itemKind, counts.value(itemKind).toInt() + 1);
    }
    // The extra entries go through kSampleFollowApprovals for this host each time the counts are
    // asked for. The result is used in the answer alone and is not written back to the inbox.
    kSampleJson(
        exchange, 200,
        compact({{"kinds", data.value(QStringLiteral("kinds"))},
                 {"counts", counts},
                 {"extra", kSampleFollowApprovals(server, request.host(),
                                                  data.value(QStringLiteral("extra")).toArray())},
                 {"labels", data.value(QStringLiteral("labels"))}},
                request));
}

// Works like serveApprovals on an inbox of its own, under another name and so another key.
// Deciding a task here does not touch the items of the other inbox.
void servePanel(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    QJsonObject data = inbox(server, request.host(), "pending_approvals");
    if (request.method == "POST") {
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        QJsonArray items = data.value(QStringLiteral("items")).toArray();
        for (qsizetype i = 0; i < items.size(); ++i) {
            // A task is known by its id alone. The two JSON values are compared directly, so the
            // type counts as well: the number 12 does not match the text "12".
            if (items.at(i).toObject().value(QStringLiteral("task_id")) ==
                body.value(QStringLiteral("task_id"))) {
                // As in serveApprovals, the shortened array must go back into `data` and be saved,
                // or the task would show up again.
                items.removeAt(i);
                data.insert(QStringLiteral("items"), items);
                keepInbox(server, request.host(), "pending_approvals", data);
                // The decision only chooses the message; the task leaves the panel either way.
                const bool back = body.value(QStringLiteral("decision")).toString() == u"return";
                kSampleJson(exchange, 200,
                            compact({{"ok", true},
                                     {"message", back ? "Devolvido ao solicitante." : "Aprovado."}},
                                    request));
                return;
            }
        }
        // A second decision on the same task ends here, because the first one took it out of the
        // array.
        kSampleJson(exchange, 409, compact({{"message", "Esta tarefa já foi decidida."}}, request));
        return;
    }
    // The whole stored object is sent with its dates as written; the shift that serveApprovals
    // applies is not used here.
    kSampleJson(exchange, 200, compact(data, request));
}

// The three routes take any method, so each handler tells a POST from the rest by itself and
// treats everything else as a GET.
const KSampleRoute kFormRoute("*", "/api/mobile/brisel/v1/attendance_request.php", serveForm);
const KSampleRoute kApprovalsRoute("*", "/api/mobile/brisel/v1/approvals.php", serveApprovals);
const KSampleRoute kPanelRoute("*", "/api/mobile/brisel/v1/pending_approvals.php", servePanel);

} // namespace
