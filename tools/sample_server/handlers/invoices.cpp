// The company's invoices, month by month, with their stamp chains.
//   GET  invoices_page.php[?ym=YYYY-MM]   one month (the current month and the two before
//        it; the current one without ym, an empty list for another month): the invoices
//        waiting for the user's stamp ("mine") and the month's rows, labels in the asked
//        language (pt, jp, en)
//   GET  invoices_page.php?id=N           one invoice: amounts, dates, the three-step chain
//        (issuer, director, president) and its lines; my_approval_id names the user's pending
//        step
//   POST invoices_page.php  {"action":"approve"|"return","approval_id","id","comment"}
//        decides the user's pending step: approve passes the invoice on to the president,
//        return sends it back with the comment as its note (2 characters at least, else 422);
//        a step that is not the user's pending one answers 409
// The user (Ana Lima) holds the director's stamp. Decisions are kept per workspace host as long
// as the server runs; the hub's and the approvals inbox's counts follow them.
#include "handlers/invoices.h"

#include "handlers/auth.h"
#include "handlers/payments.h"
#include "handlers/registrations.h"
#include "sample_dates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sampleinvoices {

// Serves a fixed table of invoices with the user's decisions laid over it. The table never
// changes; a decision is kept in the server's state under the host, and decidedOf joins the two
// whenever an invoice is read. pendingStage then reduces the chain to one stage number, which
// settles the status, the waiting label, the user's own list, the counts and whether a decision is
// accepted. A POST runs through decide, which checks, changes the chain and calls keep, so the
// next read or count already sees it.
const QString kPath = QStringLiteral("/api/mobile/brisel/v1/invoices_page.php");
/// The data's latest month: it is answered as the current month, the others as many months before.
const QString kLatest = QStringLiteral("2025-01");
/// The chain's stage that the signed-in user stamps.
constexpr int kMyStage = 1;

/// A month or a day of the data, moved with today (`kSampleDateNear`).
QString near(const char *written)
{
    // Takes a month or a full day and moves both by the same anchor, so an invoice's month, issue
    // date and due date stay in step. With today in March 2026, the data's 2025-01 is answered as
    // 2026-03 and 2024-11 as 2026-01.
    return kSampleDateNear(QString::fromUtf8(written), kLatest);
}

// The numbers matter: keep stores a step as its int, decidedOf casts it back and serveInvoice uses
// it as an index into kStatus. A new step therefore goes at the end, with its word added to
// kStatus. Pending marks the stage whose turn it is, at most one per invoice in the data; Waiting
// means the turn has not come.
enum Step { Approved, Pending, Returned, Waiting };

// One line of an invoice, as UTF-8 text ready to show. An absent value is "", not null:
// serveInvoice reads the first character of project to test for it.
struct Line {
    const char *date;
    const char *project;
    const char *description;
    const char *qty;
    const char *amount;
};

// An invoice as the data starts; later decisions are not written here. The amounts are ready-made
// texts that no code adds up, so a change to one needs the others set by hand. In NF-102, ¥860,000
// plus ¥86,000 less ¥6,000 gives the total of ¥940,000, and the amounts of the lines add up to the
// subtotal.
struct Invoice {
    // Must be unique: find stops at the first match, decisions are kept under it, and the approval
    // ids are made from it.
    int id;
    // The month the invoice is listed under. period is the month shown to the user; the two are
    // equal throughout the table.
    const char *ym;
    const char *client;
    const char *number;
    // 0 keeps the revision out of the month's row.
    int revision;
    const char *period;
    const char *subtotal;
    const char *tax;
    const char *adjustment;
    const char *adjustmentNote;
    const char *total;
    const char *issueDate;
    // "" leaves the due date out of the month's row.
    const char *dueDate;
    /// The chain as the data starts: issuer, director, president.
    Step steps[3];
    /// The person of the president's stage ("" until assigned).
    const char *president;
    // Shown until a decision is kept for the invoice; from then on the kept note takes its place.
    const char *note;
    QList<Line> lines;
};

// Built on the first call and kept until the program ends, so the pointers that find hands out
// stay valid. The rows cover the cases: 111 and 121 wait for the user, 113 for the president, 112
// is returned, 122 and 123 are still with the issuer, and the rest are approved.
const QList<Invoice> &invoices()
{
    static const QList<Invoice> all = {
        {101,
         "2024-11",
         "Metalúrgica Horizonte",
         "NF-101",
         0,
         "2024-11",
         "¥1,200,000",
         "¥120,000",
         "",
         "",
         "¥1,320,000",
         "2024-11-29",
         "2024-12-31",
         {Approved, Approved, Approved},
         "Daiki Kato",
         "",
         {{"2024-11-05", "Estrutura galpão Contagem", "Vigas soldadas H-300", "12 pç", "¥720,000"},
          {"2024-11-18", "Estrutura galpão Contagem", "Montagem em campo", "3 dias", "¥480,000"}}},
        {102,
         "2024-11",
         "Toyoda Parts",
         "NF-102",
         1,
         "2024-11",
         "¥860,000",
         "¥86,000",
         "-¥6,000",
         "Desconto de frete",
         "¥940,000",
         "2024-11-30",
         "2024-12-31",
         {Approved, Approved, Approved},
         "Daiki Kato",
         "",
         {{"2024-11-12", "", "Suportes usinados SP-40", "200 pç", "¥860,000"}}},
        {103,
         "2024-11",
         "Embalagens Yamato",
         "NF-103",
         0,
         "2024-11",
         "¥310,000",
         "¥31,000",
         "",
         "",
         "¥341,000",
         "2024-11-30",
         "2024-12-20",
         {Approved, Approved, Approved},
         "Daiki Kato",
         "",
         {{"2024-11-20", "Linha de paletes", "Racks de aço galvanizado", "10 pç", "¥310,000"}}},
        {111,
         "2024-12",
         "Metalúrgica Horizonte",
         "NF-111",
         0,
         "2024-12",
         "¥1,450,000",
         "¥145,000",
         "",
         "",
         "¥1,595,000",
         "2024-12-27",
         "2025-01-31",
         {Approved, Pending, Waiting},
         "",
         "",
         {{"2024-12-03", "Estrutura galpão Contagem", "Vigas soldadas H-300", "16 pç", "¥960,000"},
          {"2024-12-10", "Estrutura galpão Contagem", "Escadas e guarda-corpos", "1 cj",
           "¥490,000"}}},
        {112,
         "2024-12",
         "Toyoda Parts",
         "NF-112",
         2,
         "2024-12",
         "¥540,000",
         "¥54,000",
         "¥1,000",
         "",
         "¥595,000",
         "2024-12-27",
         "2025-01-31",
         {Approved, Returned, Waiting},
         "",
         "Quantidade da linha 2 diverge do pedido de compra.",
         {{"2024-12-09", "", "Suportes usinados SP-40", "120 pç", "¥516,000"},
          {"2024-12-16", "", "Frete até Toyota-shi", "1", "¥24,000"}}},
        {113,
         "2024-12",
         "Embalagens Yamato",
         "NF-113",
         0,
         "2024-12",
         "¥280,000",
         "¥28,000",
         "",
         "",
         "¥308,000",
         "2024-12-27",
         "2025-01-20",
         {Approved, Approved, Pending},
         "Daiki Kato",
         "",
         {{"2024-12-12", "Linha de paletes", "Racks de aço galvanizado", "9 pç", "¥280,000"}}},
        {114,
         "2024-12",
         "Limpeza Sakura",
         "NF-114",
         0,
         "2024-12",
         "¥90,000",
         "¥9,000",
         "",
         "",
         "¥99,000",
         "2024-12-20",
         "2025-01-10",
         {Approved, Approved, Approved},
         "Daiki Kato",
         "",
         {{"2024-12-02", "", "Limpeza industrial do galpão", "4 visitas", "¥90,000"}}},
        {121,
         "2025-01",
         "Toyoda Parts",
         "NF-121",
         0,
         "2025-01",
         "¥1,020,000",
         "¥102,000",
         "",
         "",
         "¥1,122,000",
         "2025-01-24",
         "2025-02-28",
         {Approved, Pending, Waiting},
         "",
         "",
         {{"2025-01-08", "Célula de solda robotizada", "Gabaritos de fixação", "6 pç", "¥660,000"},
          {"2025-01-15", "Célula de solda robotizada", "Proteções em chapa perfurada", "1 cj",
           "¥360,000"}}},
        {122,
         "2025-01",
         "Metalúrgica Horizonte",
         "NF-122",
         1,
         "2025-01",
         "¥760,000",
         "¥76,000",
         "",
         "",
         "¥836,000",
         "2025-01-24",
         "2025-02-28",
         {Pending, Waiting, Waiting},
         "",
         "",
         {{"2025-01-13", "Estrutura galpão Contagem", "Terças e contraventamentos", "40 pç",
           "¥760,000"}}},
        {123,
         "2025-01",
         "Embalagens Yamato",
         "NF-123",
         0,
         "2025-01",
         "¥150,000",
         "¥15,000",
         "",
         "",
         "¥165,000",
         "",
         "",
         {Pending, Waiting, Waiting},
         "",
         "",
         {{"", "", "Racks de aço galvanizado (rascunho)", "5 pç", "¥150,000"}}},
    };
    return all;
}

// Any value but jp and en, an absent one included, gives pt, so the rest of the code meets just
// these three codes.
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

// The texts come in the order pt, jp, en, and Portuguese is the fallback. Swapping two arguments
// still compiles, so mind the order in a new call.
QString pick(const QString &lang, const char *pt, const char *jp, const char *en)
{
    return QString::fromUtf8(lang == u"jp" ? jp : lang == u"en" ? en : pt);
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

/// The chain and note of each invoice as decided so far (per host).
struct Decided {
    // One entry per stage in chain order: 0 issuer, 1 director, 2 president. A stage number
    // elsewhere is an index into this list.
    QList<Step> steps;
    QString note;
};

// The reader and the writer both build the name here, so they meet at the same entry. The host in
// it keeps one workspace's decisions from showing in another.
QString stateKey(const QString &host)
{
    return QStringLiteral("invoices.") + host;
}

// Gives the chain as it stands for this host. A kept entry replaces the table's steps and note as
// a whole, with no merging: once 111 is approved by the user, its steps Approved, Approved,
// Pending are read from the state alone.
Decided decidedOf(KSampleServer &server, const QString &host, const Invoice &invoice)
{
    const QJsonObject state = server.state().value(stateKey(host)).toJsonObject();
    const QJsonObject kept = state.value(QString::number(invoice.id)).toObject();
    Decided out;
    // A host without decisions and an invoice without one both end up here, as the JSON
    // conversions give empty objects instead of failing. keep writes two keys, so a kept decision
    // is never taken for an absent one.
    if (kept.isEmpty()) {
        out.steps = {invoice.steps[0], invoice.steps[1], invoice.steps[2]};
        out.note = text(invoice.note);
        return out;
    }
    for (const QJsonValue &step : kept.value(QStringLiteral("steps")).toArray())
        out.steps.append(Step(step.toInt()));
    out.note = kept.value(QStringLiteral("note")).toString();
    return out;
}

// Stores the full chain and note, not just the step that changed, because decidedOf reads them
// back whole. A second save replaces the invoice's earlier entry.
void keep(KSampleServer &server, const QString &host, const Invoice &invoice,
          const Decided &decided)
{
    QJsonObject state = server.state().value(stateKey(host)).toJsonObject();
    QJsonArray steps;
    for (const Step step : decided.steps)
        steps.append(int(step));
    state[QString::number(invoice.id)] = QJsonObject{{"steps", steps}, {"note", decided.note}};
    // The object was a copy, so it has to be inserted again. It was read with the host's other
    // invoices in it, and their decisions therefore survive.
    server.state().insert(stateKey(host), state);
}

// Null for an unknown id. That covers 0, which is what a failed number conversion gives and which
// no invoice uses, so callers need not check the number first.
const Invoice *find(int id)
{
    for (const Invoice &invoice : invoices()) {
        if (invoice.id == id)
            return &invoice;
    }
    return nullptr;
}

// The first Pending stage, or -1 when there is none. That happens in two cases, a fully approved
// chain and a returned one (112: Approved, Returned, Waiting), so -1 alone does not mean approved.
int pendingStage(const Decided &decided)
{
    for (int i = 0; i < decided.steps.size(); ++i) {
        if (decided.steps[i] == Pending)
            return i;
    }
    return -1;
}

// The last digit is the stage counted from 1, the rest the invoice: 111 at stage 1 gives 111 * 10
// + 1 + 1 = 1112. The result is never 0 for a real stage, which leaves 0 free to mean no approval.
// The scheme holds for up to nine stages.
int approvalIdOf(const Invoice &invoice, int stage)
{
    return invoice.id * 10 + stage + 1;
}

// Whatever is not 0 or 1 comes out as the president, -1 too, so a caller has to rule out -1 first,
// as waitingLabel does.
QString stageLabel(const QString &lang, int stage)
{
    switch (stage) {
    case 0:
        return pick(lang, "Emissor", "起票", "Issuer");
    case 1:
        return pick(lang, "Diretor", "部長", "Director");
    default:
        return pick(lang, "Presidente", "社長", "President");
    }
}

// The first two stages have the same person on all invoices. The president's name is the table's,
// whatever has been decided since, and may be empty.
QString personOf(const Invoice &invoice, int stage)
{
    switch (stage) {
    case 0:
        return QStringLiteral("Carla Mendes");
    case 1:
        return QStringLiteral("Ana Lima");
    default:
        return text(invoice.president);
    }
}

// The order of the tests matters. A returned chain has no Pending step, so without the first test
// it would fall through to approved. After that, stage 0 is a draft (122), stage 1 or 2 is in
// approval (111, 113), and what is left has no step open.
QJsonObject statusOf(const QString &lang, const Decided &decided)
{
    if (decided.steps.contains(Returned))
        return {{"label", pick(lang, "Devolvida", "差戻し", "Returned")}, {"color", "#DC2626"}};
    if (pendingStage(decided) == 0)
        return {{"label", pick(lang, "Rascunho", "下書き", "Draft")}, {"color", "64748B"}};
    if (pendingStage(decided) > 0)
        return {{"label", pick(lang, "Em aprovação", "承認中", "In approval")},
                {"color", "#D97706"}};
    return {{"label", pick(lang, "Aprovada", "承認済", "Approved")}, {"color", "#16A34A"}};
}

QString waitingLabel(const QString &lang, int stage)
{
    // Nobody is waited for once the chain is approved or returned, and stageLabel would name the
    // president for -1.
    if (stage < 0)
        return {};
    return pick(lang, "Aguardando ", "承認待ち: ", "Waiting for ") + stageLabel(lang, stage);
}

// Ends in a slash, so callers append the page name directly.
QString webBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") + request.host() + QStringLiteral("/modules/invoices/");
}

// Builds two lists in one pass over the table: mine takes the invoices at the user's stage from
// all months, items only those of the month asked for.
void serveMonth(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString lang = langOf(request);
    QString ym = request.queryValue(QStringLiteral("ym"));
    // Moving the anchor itself gives the current month, in the same form as the moved months it is
    // compared with below.
    if (ym.isEmpty())
        ym = kSampleDateNear(kLatest, kLatest);
    QJsonArray mine;
    QJsonArray items;
    for (const Invoice &invoice : invoices()) {
        const Decided decided = decidedOf(server, request.host(), invoice);
        const int stage = pendingStage(decided);
        // Stands before the month's test on purpose of scope: an invoice of December still waits
        // for the user while January is shown.
        if (stage == kMyStage)
            mine.append(QJsonObject{{"id", invoice.id},
                                    {"client", text(invoice.client)},
                                    {"number", text(invoice.number)},
                                    {"period", near(invoice.period)},
                                    {"stage_label", stageLabel(lang, stage)},
                                    {"total", text(invoice.total)}});
        // Both sides are moved months, so a client asks with the ym it was given, not with the one
        // written in the table. A month that matches nothing leaves items empty and is still
        // answered with 200.
        if (near(invoice.ym) != ym)
            continue;
        // The id is a text here and a number in mine; decide accepts either form when it comes
        // back.
        QJsonObject row{{"id", QString::number(invoice.id)},
                        {"client", text(invoice.client)},
                        {"number", text(invoice.number)},
                        {"status", statusOf(lang, decided)},
                        {"total", text(invoice.total)}};
        if (invoice.revision > 0)
            row["revision"] = invoice.revision;
        // Stage 0 is left out, as the row's status already calls it a draft; -1 has nobody to wait
        // for.
        if (stage > 0)
            row["approval"] = waitingLabel(lang, stage);
        if (*invoice.dueDate)
            row["due_date"] = near(invoice.dueDate);
        items.append(row);
    }
    const QJsonObject page{
        {"title", pick(lang, "Faturas do mês", "今月の請求書", "Invoices of the month")},
        {"ym", ym},
        {"labels", QJsonObject{{"mine", pick(lang, "Aguardando o seu carimbo", "あなたの承認待ち",
                                             "Waiting for your stamp")},
                               {"due", pick(lang, "Vence", "期日", "Due")}}},
        {"mine", mine},
        {"items", items},
        {"web_url", webBase(request) + QStringLiteral("index.php?ym=") + ym}};
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// Shows the chain as decided so far beside the table's fixed amounts and lines. The caller has
// already found the invoice, so there is no missing case to handle here.
void serveInvoice(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                  const Invoice &invoice)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString lang = langOf(request);
    const Decided decided = decidedOf(server, request.host(), invoice);
    const int stage = pendingStage(decided);
    QJsonArray rows;
    for (int i = 0; i < decided.steps.size(); ++i) {
        // Indexed by the value of Step, so the words must keep the enum's order.
        static const char *const kStatus[] = {"approved", "pending", "returned", "waiting"};
        rows.append(QJsonObject{{"status", kStatus[decided.steps[i]]},
                                {"stage_label", stageLabel(lang, i)},
                                {"name", personOf(invoice, i)}});
    }
    QJsonArray lines;
    for (const Line &line : invoice.lines) {
        QJsonObject row{{"date", near(line.date)},
                        {"description", text(line.description)},
                        {"qty", text(line.qty)},
                        {"amount_label", text(line.amount)}};
        if (*line.project)
            row["project"] = text(line.project);
        lines.append(row);
    }
    // my_approval_id is what the client sends back as approval_id to decide. It is 0 unless the
    // chain stands at the user's stage: 111 gives 1112 at first and 0 once approved, while 113,
    // waiting for the president, gives 0 from the start.
    const QJsonObject page{
        {"invoice", QJsonObject{{"number", text(invoice.number)},
                                {"period", near(invoice.period)},
                                {"client", text(invoice.client)},
                                {"total", text(invoice.total)},
                                {"status", statusOf(lang, decided)},
                                {"subtotal", text(invoice.subtotal)},
                                {"tax", text(invoice.tax)},
                                {"adjustment", text(invoice.adjustment)},
                                {"adjustment_note", text(invoice.adjustmentNote)},
                                {"issue_date", near(invoice.issueDate)},
                                {"due_date", near(invoice.dueDate)}}},
        {"approval",
         QJsonObject{{"my_approval_id", stage == kMyStage ? approvalIdOf(invoice, stage) : 0},
                     {"label", waitingLabel(lang, stage)},
                     {"rows", rows},
                     {"note", decided.note}}},
        {"labels", QJsonObject{{"subtotal", pick(lang, "Subtotal", "小計", "Subtotal")},
                               {"tax", pick(lang, "Impostos", "消費税", "Tax")},
                               {"adjust", pick(lang, "Ajuste", "調整", "Adjustment")},
                               {"issue", pick(lang, "Emissão", "発行日", "Issued")},
                               {"due", pick(lang, "Vencimento", "支払期日", "Due")},
                               {"approve", pick(lang, "Aprovar", "承認", "Approve")},
                               {"return", pick(lang, "Devolver", "差戻し", "Return")},
                               {"return_reason", pick(lang, "Motivo da devolução", "差戻しの理由",
                                                      "Reason for returning")},
                               {"items", pick(lang, "Itens", "明細", "Lines")}}},
        {"items", lines},
        {"web_url",
         webBase(request) + QStringLiteral("view.php?id=") + QString::number(invoice.id)}};
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// Checks from the outside in: a request that makes no sense gets 400, a step that is not open to
// the user 409, a return without a reason 422. Nothing is kept before all of these have passed, so
// a refused request leaves the chain as it was.
void decide(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString lang = langOf(request);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    // Going through QVariant lets the id be a number or a text, 111 or "111". A missing or
    // unreadable one becomes 0, which find answers with null.
    const Invoice *invoice = find(body.value(QStringLiteral("id")).toVariant().toInt());
    const QString action = body.value(QStringLiteral("action")).toString();
    // Captures by reference, which holds because it is called only inside this function. It does
    // not end the function, so a refusal needs its own return after it.
    const auto answer = [&](int status, const QString &message) {
        kSampleJson(
            exchange, status,
            QJsonDocument(QJsonObject{{"message", message}}).toJson(QJsonDocument::Compact));
    };
    if (!invoice || (action != u"approve" && action != u"return")) {
        answer(400, pick(lang, "Pedido inválido", "不正なリクエストです", "Invalid request"));
        return;
    }
    Decided decided = decidedOf(server, request.host(), *invoice);
    const int stage = pendingStage(decided);
    // The stage is tested first, so approvalIdOf is not reached with -1. A repeated request is
    // refused as well: after an approval the pending stage is 2, after a return -1, and neither
    // equals kMyStage.
    if (stage != kMyStage || body.value(QStringLiteral("approval_id")).toVariant().toInt() !=
                                 approvalIdOf(*invoice, stage)) {
        answer(409, pick(lang, "Esta etapa já foi decidida", "この承認はすでに処理されています",
                         "This step was already decided"));
        return;
    }
    // Trimmed before it is measured, so blanks do not count: " a " has one character and is
    // refused for a return. An approval does not use the comment.
    const QString comment = body.value(QStringLiteral("comment")).toString().trimmed();
    if (action == u"return") {
        if (comment.size() < 2) {
            answer(422, pick(lang, "Informe o motivo da devolução",
                             "差戻しの理由を入力してください", "Give the reason for returning"));
            return;
        }
        // The later stage stays Waiting and no step is Pending any more, so the invoice leaves the
        // user's list and the count at once.
        decided.steps[stage] = Returned;
        decided.note = comment;
        keep(server, request.host(), *invoice, decided);
        answer(200, pick(lang, "Fatura devolvida", "請求書を差し戻しました", "Invoice returned"));
        return;
    }
    // For 111 the chain goes from Approved, Pending, Waiting to Approved, Approved, Pending. Both
    // changes are needed: with the first alone no step would be Pending, and statusOf would call
    // the invoice approved before the president's turn.
    decided.steps[stage] = Approved;
    // Keeps the write inside the list should the user's stage ever be the last one; with stage 1
    // of three it holds.
    if (stage + 1 < decided.steps.size())
        decided.steps[stage + 1] = Pending;
    keep(server, request.host(), *invoice, decided);
    answer(200, pick(lang, "Fatura aprovada", "請求書を承認しました", "Invoice approved"));
}

// One route takes all methods: POST decides, anything else reads, and the id chooses between one
// invoice and the month.
const KSampleRoute
    kInvoices("*", "/api/mobile/brisel/v1/invoices_page.php",
              [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                  // Comes before any reading or deciding. A refused request ends here with no
                  // answer from this handler, which leaves that to the check.
                  if (!kSampleAuthorized(server, exchange))
                      return;
                  const KLocalHttpRequest &request = exchange->request();
                  if (request.method == "POST") {
                      decide(server, exchange);
                      return;
                  }
                  const QString id = request.queryValue(QStringLiteral("id"));
                  if (id.isEmpty()) {
                      serveMonth(server, exchange);
                      return;
                  }
                  // A text that is not a number converts to 0, finds nothing and falls through to
                  // the 404 below.
                  if (const Invoice *invoice = find(id.toInt())) {
                      serveInvoice(server, exchange, *invoice);
                      return;
                  }
                  kSampleJson(exchange, 404,
                              R"({"error":"not_found","message":"Fatura não encontrada"})");
              });

} // namespace sampleinvoices

// Uses the same test as the mine list in serveMonth, over all months, so the count and the list
// agree for a host. The data starts at 2 (111 and 121) and drops by one with each approval or
// return. The host must be the one the decisions were kept under, that is, the request's.
int kSampleInvoicesAwaiting(KSampleServer &server, const QString &host)
{
    using namespace sampleinvoices;
    int count = 0;
    for (const Invoice &invoice : invoices()) {
        if (pendingStage(decidedOf(server, host, invoice)) == kMyStage)
            ++count;
    }
    return count;
}

// Works on its own copy of the array and returns it, so the caller has to use the result. Entries
// with other keys keep their place and content, and the order does not change.
QJsonArray kSampleFollowApprovals(KSampleServer &server, const QString &host, QJsonArray extras)
{
    for (qsizetype i = 0; i < extras.size(); ++i) {
        // A copy of the entry: the new count reaches the array only through the assignment at the
        // end of the loop. An entry that is no object becomes an empty one with an empty key, and
        // is passed over.
        QJsonObject extra = extras.at(i).toObject();
        const QString key = extra.value(QStringLiteral("key")).toString();
        if (key == u"invoices")
            extra[QStringLiteral("count")] = kSampleInvoicesAwaiting(server, host);
        else if (key == u"payments")
            extra[QStringLiteral("count")] = kSamplePaymentsAwaiting(server, host);
        else if (key == u"registrations")
            extra[QStringLiteral("count")] = kSampleRegistrationsPending(server, host);
        else
            continue;
        extras[i] = extra;
    }
    return extras;
}
