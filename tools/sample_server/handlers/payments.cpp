// The company's payment statements, month by month, with their stamp chains.
//   GET  payments_page.php[?month=YYYY-MM]   one month (the current one and the two before it,
//        written as 2024-04 to 2024-06 and moved to today, none dated after it; the current one
//        without month, an empty
//        list for another month): the count and total, the statements waiting for the user's stamp
//        of every month ("inbox") and the month's statements with their loans (vehicle, fuel card),
//        workflow and three-step chain (issuer, director, CEO); labels in the asked language (pt,
//        jp, en)
//   POST payments_page.php  {"action":"approve"|"return","approval_id","reason","month"}
//        decides the user's pending step: a stamp passes the statement on to the CEO, a return
//        sends it back with the reason as the step's comment (2 characters at least, else
//        422); a step that is not the user's pending one answers 422 "Etapa já carimbada"
// The user (Ana Lima) holds the director's stamp. Decisions are kept per workspace host as long
// as the server runs; the hub's and the approvals inbox's counts follow them.
#include "handlers/payments.h"
#include "sample_company.h"

#include "handlers/auth.h"
#include "sample_dates.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>

namespace samplepayments {

/// The latest month as the statements are written; answered as the current month.
const QString kWrittenLatest = QStringLiteral("2024-06");
/// The chain's stage that the signed-in user stamps.
constexpr int kMyStage = 1;

// The numeric values matter: keep() stores a step as its integer, decidedOf() casts it back, and
// statementJson() uses it as an index into its table of status words. A reordered or inserted
// value has to be matched there.
enum Step { Approved, Pending, Returned, Waiting };

// An item lent to the person of a statement, with its label in each of the three languages. The
// strings are UTF-8 literals that are turned into QString only when the answer is built.
struct Loan {
    const char *key;
    const char *pt;
    const char *jp;
    const char *en;
    // True for an item that was not given back. It reaches the answer as "miss", a key that is
    // left out altogether when false.
    bool miss;
};

// One statement as written in the table. It is never changed: decisions are stored apart in the
// server's state and laid over it by decidedOf().
struct Statement {
    // Has to be unique, since it is the key of the stored decision and the base of the approval
    // ids.
    int id;
    // Month and date are as written, not as answered; read them through monthOf() and dateOf(), or
    // the answer mixes unmoved and moved dates.
    const char *month;
    const char *responsible;
    const char *date;
    int amount;
    /// The workflow: its names and colour (as the web sends it, one of them no colour at all).
    const char *wfPt;
    const char *wfJp;
    const char *wfEn;
    const char *wfColor;
    QList<Loan> loans;
    /// The chain as the data starts: issuer, director, CEO.
    Step steps[3];
    /// A draft is not yet in the chain (its state is "draft").
    bool draft;
    // The reason of a return already present at the start. It is answered only on a step that is
    // Returned, so it stays empty elsewhere.
    const char *comment;
};

const Loan kVan{"vehicle", "Van Hiace 12", "ハイエース12号", "Hiace van 12", false};
const Loan kVanMissing{"vehicle", "Van Hiace 07 (não devolvida)", "ハイエース7号（未返却）",
                       "Hiace van 07 (not returned)", true};
const Loan kCard{"card", "Cartão ETC", "ETCカード", "ETC card", false};
const Loan kFuelMissing{"card", "Cartão combustível (faltando)", "給油カード（未返却）",
                        "Fuel card (missing)", true};

// Gives a reference to a table that is built on the first call and lives until the program ends,
// which is why decide() may hold a pointer to one of its entries.
const QList<Statement> &statements()
{
    // The rows cover each state of the chain: fully approved (41), waiting for the director (42),
    // returned (52), waiting for the CEO (53) and draft (54). The workflow colours come in several
    // forms, with and without "#", short and empty, and are answered unchanged.
    static const QList<Statement> all = {
        {41,
         "2024-04",
         "Rafael Souza",
         "2024-04-30",
         412300,
         "Logística",
         "物流",
         "Logistics",
         "#0D9488",
         {kVan, kCard},
         {Approved, Approved, Approved},
         false,
         ""},
        {42,
         "2024-04",
         "Kenji Sato",
         "2024-04-30",
         389500,
         "Logística",
         "物流",
         "Logistics",
         "0D9488",
         {kCard},
         {Approved, Pending, Waiting},
         false,
         ""},
        {43,
         "2024-04",
         "Luiza Prado",
         "2024-04-30",
         268000,
         "Terceirizados",
         "業務委託",
         "Contractors",
         "#7C3AED",
         {},
         {Approved, Approved, Approved},
         false,
         ""},
        {51,
         "2024-05",
         "Rafael Souza",
         "2024-05-31",
         431800,
         "Logística",
         "物流",
         "Logistics",
         "#0D9488",
         {kVanMissing, kCard},
         {Approved, Pending, Waiting},
         false,
         ""},
        {52,
         "2024-05",
         "Kenji Sato",
         "2024-05-31",
         402150,
         "Logística",
         "物流",
         "Logistics",
         "#0D9488",
         {kFuelMissing},
         {Approved, Returned, Waiting},
         false,
         "Horas extras de 14/05 sem a aprovação do encarregado."},
        {53,
         "2024-05",
         "Luiza Prado",
         "2024-05-31",
         275400,
         "Terceirizados",
         "業務委託",
         "Contractors",
         "#FFF",
         {},
         {Approved, Approved, Pending},
         false,
         ""},
        {54,
         "2024-05",
         "Tomás Ribeiro",
         "2024-05-31",
         198700,
         "",
         "",
         "",
         "",
         {kVan},
         {Pending, Waiting, Waiting},
         true,
         ""},
        {61,
         "2024-06",
         "Rafael Souza",
         "2024-06-28",
         420900,
         "Logística",
         "物流",
         "Logistics",
         "#0D9488",
         {kVan, kCard},
         {Pending, Waiting, Waiting},
         true,
         ""},
        {62,
         "2024-06",
         "Kenji Sato",
         "2024-06-28",
         395600,
         "Logística",
         "物流",
         "Logistics",
         "#0D9488",
         {kCard},
         {Approved, Pending, Waiting},
         false,
         ""},
        {63,
         "2024-06",
         "Luiza Prado",
         "2024-06-28",
         281200,
         "Terceirizados",
         "業務委託",
         "Contractors",
         "#7C3AED",
         {},
         {Approved, Approved, Approved},
         false,
         ""},
    };
    return all;
}

// Anything other than exactly "jp" or "en", a missing parameter included, falls back to
// Portuguese, so the callers never have to handle an unknown language.
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

// Takes the texts in the order pt, jp, en; swapped arguments would compile and show the wrong
// language.
QString pick(const QString &lang, const char *pt, const char *jp, const char *en)
{
    return QString::fromUtf8(lang == u"jp" ? jp : lang == u"en" ? en : pt);
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

/// The statement's month and date as answered: moved to lie around today.
QString monthOf(const Statement &statement)
{
    return kSampleDateNear(text(statement.month), kWrittenLatest);
}

QString dateOf(const Statement &statement)
{
    // A statement of the current month written on a later day than today's was issued today:
    // none is dated in the days to come.
    const QDate today = kSampleCompanyToday();
    const QDate moved = QDate::fromString(
        kSampleDateNear(text(statement.date), kWrittenLatest, today), Qt::ISODate);
    // Only a date later than today is pulled back: the 28th becomes the 10th when today is the
    // 10th of that month. A date that fails to parse comes out as an empty string.
    return (moved.isValid() && moved > today ? today : moved).toString(Qt::ISODate);
}

// The English locale sets the thousands separator whatever the answer's language is: 412300 gives
// "¥412,300".
QString yen(qint64 amount)
{
    return QStringLiteral("¥") + QLocale(QLocale::English).toString(amount);
}

/// The chain, comment and draft flag of each statement as decided so far (per host).
struct Decided {
    QList<Step> steps;
    QString comment;
    bool draft = false;
};

// One entry per host holds the decisions on all its statements, so a stamp given on one host
// leaves the others as they were.
QString stateKey(const QString &host)
{
    return QStringLiteral("payments.") + host;
}

// Lays the stored decision, if there is one, over the statement as written. Every reader of the
// chain goes through here, so the list, the inbox and the awaiting count agree.
Decided decidedOf(KSampleServer &server, const QString &host, const Statement &statement)
{
    const QJsonObject state = server.state().value(stateKey(host)).toJsonObject();
    const QJsonObject kept = state.value(QString::number(statement.id)).toObject();
    Decided out;
    // The draft flag always comes from the table, as keep() does not store it. That holds because
    // only a chain waiting at the director's stage can be decided, and no draft in the table is at
    // that stage.
    out.draft = statement.draft;
    // An empty object means that nothing was decided yet for this statement on this host; keep()
    // always writes both keys, so a stored decision is never empty.
    if (kept.isEmpty()) {
        out.steps = {statement.steps[0], statement.steps[1], statement.steps[2]};
        out.comment = text(statement.comment);
        return out;
    }
    for (const QJsonValue &step : kept.value(QStringLiteral("steps")).toArray())
        out.steps.append(Step(step.toInt()));
    out.comment = kept.value(QStringLiteral("comment")).toString();
    return out;
}

// Replaces the stored decision of one statement and leaves the host's other ones alone.
void keep(KSampleServer &server, const QString &host, const Statement &statement,
          const Decided &decided)
{
    // This is a copy of the host's decisions. It has to be changed and then inserted back below,
    // or the new decision would be lost.
    QJsonObject state = server.state().value(stateKey(host)).toJsonObject();
    QJsonArray steps;
    for (const Step step : decided.steps)
        steps.append(int(step));
    state[QString::number(statement.id)] =
        QJsonObject{{"steps", steps}, {"comment", decided.comment}};
    server.state().insert(stateKey(host), state);
}

// Index of the first pending step, or -1 when none is pending, which is so for a finished chain
// and for a returned one. {Approved, Pending, Waiting} gives 1.
int pendingStage(const Decided &decided)
{
    for (int i = 0; i < decided.steps.size(); ++i) {
        if (decided.steps[i] == Pending)
            return i;
    }
    return -1;
}

// Packs statement and stage into one number, with the stage counted from 1: statement 42 at the
// director's stage 1 gives 42 * 10 + 1 + 1 = 422. The last digit keeps the three stages of a
// statement apart, and no id is 0, which the answer uses for "nothing to stamp".
int approvalIdOf(const Statement &statement, int stage)
{
    return statement.id * 10 + stage + 1;
}

// Any stage other than 0 and 1 reads as the CEO, so a longer chain needs new cases here and in
// personOf().
QString stageLabel(const QString &lang, int stage)
{
    switch (stage) {
    case 0:
        return pick(lang, "Emissor", "起票者", "Issuer");
    case 1:
        return pick(lang, "Diretor", "部長", "Director");
    default:
        return pick(lang, "CEO", "社長", "CEO");
    }
}

QString personOf(int stage)
{
    switch (stage) {
    case 0:
        return QStringLiteral("Carla Mendes");
    case 1:
        return QStringLiteral("Ana Lima");
    default:
        return QStringLiteral("Daiki Kato");
    }
}

/// The approval chip's state and label.
std::pair<QString, QString> approvalOf(const QString &lang, const Decided &decided)
{
    // The order of the tests decides the chip. A returned chain has no pending step, so without
    // this test first it would fall through to "approved".
    if (decided.steps.contains(Returned))
        return {QStringLiteral("returned"), pick(lang, "Devolvido", "差戻し", "Returned")};
    // Comes before the pending test because a draft's first step is already Pending: statement 54
    // would otherwise read as waiting for the issuer.
    if (decided.draft)
        return {QStringLiteral("draft"), pick(lang, "Rascunho", "下書き", "Draft")};
    const int stage = pendingStage(decided);
    if (stage >= 0)
        return {QStringLiteral("pending"),
                pick(lang, "Aguardando ", "承認待ち: ", "Waiting for ") + stageLabel(lang, stage)};
    return {QStringLiteral("approved"), pick(lang, "Aprovado", "承認済", "Approved")};
}

QString webBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") + request.host() + QStringLiteral("/modules/payments/");
}

QString titleOf(const QString &lang, const Statement &statement)
{
    return pick(lang, "Extrato de pagamento ", "支払明細 ", "Payment statement ") +
           monthOf(statement);
}

// Builds the full entry of one statement, from the chain as decided on the request's host and with
// labels in the request's language.
QJsonObject statementJson(KSampleServer &server, const KLocalHttpRequest &request,
                          const Statement &statement)
{
    const QString lang = langOf(request);
    const Decided decided = decidedOf(server, request.host(), statement);
    const int stage = pendingStage(decided);
    QJsonArray loans;
    for (const Loan &loan : statement.loans) {
        QJsonObject entry{{"key", text(loan.key)},
                          {"label", pick(lang, loan.pt, loan.jp, loan.en)}};
        // The key is added only for a missing item; the others carry no "miss" at all.
        if (loan.miss)
            entry["miss"] = true;
        loans.append(entry);
    }
    QJsonArray rows;
    for (int i = 0; i < decided.steps.size(); ++i) {
        // In the order of the Step enum, which indexes it.
        static const char *const kStatus[] = {"approved", "pending", "returned", "waiting"};
        QJsonObject row{{"status", kStatus[decided.steps[i]]},
                        {"stage_label", stageLabel(lang, i)},
                        {"name", personOf(i)}};
        // The comment belongs to the step that was returned, so the other rows have none.
        if (decided.steps[i] == Returned)
            row["comment"] = decided.comment;
        rows.append(row);
    }
    const auto [state, label] = approvalOf(lang, decided);
    // "my_approval_id" is the id to post back to decide(), and 0 unless the director's step is the
    // pending one. For statement 53, where the CEO's step is pending, it is 0.
    return {{"id", statement.id},
            {"responsible", text(statement.responsible)},
            {"date", dateOf(statement)},
            {"title", titleOf(lang, statement)},
            {"amount_label", yen(statement.amount)},
            {"my_approval_id", stage == kMyStage ? approvalIdOf(statement, stage) : 0},
            {"wf_label", pick(lang, statement.wfPt, statement.wfJp, statement.wfEn)},
            {"wf_color", text(statement.wfColor)},
            {"loans", loans},
            {"pa_label", label},
            {"pa_state", state},
            {"pa_rows", rows},
            {"web_url",
             webBase(request) + QStringLiteral("view.php?id=") + QString::number(statement.id)}};
}

// Walks the table once and fills two lists: the inbox over all months, and the items of the asked
// month with their sum.
void serveMonth(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString lang = langOf(request);
    QString month = request.queryValue(QStringLiteral("month"));
    // The default has the same "yyyy-MM" form as monthOf() is compared in below; the match is by
    // plain text, so a month written otherwise finds no items.
    if (month.isEmpty())
        month = kSampleCompanyToday().toString(QStringLiteral("yyyy-MM"));
    QJsonArray inbox;
    QJsonArray items;
    qint64 total = 0;
    for (const Statement &statement : statements()) {
        const Decided decided = decidedOf(server, request.host(), statement);
        const int stage = pendingStage(decided);
        // Has to stand before the month test below, as a statement of another month still belongs
        // in the inbox.
        if (stage == kMyStage)
            inbox.append(QJsonObject{{"responsible", text(statement.responsible)},
                                     {"date", dateOf(statement)},
                                     {"issuer_name", personOf(0)},
                                     {"stage_label", stageLabel(lang, stage)},
                                     {"amount_label", yen(statement.amount)},
                                     {"month", monthOf(statement)},
                                     {"statement_id", statement.id}});
        // Compares the moved month, not the written one. The three statements written for 2024-04
        // form one month with the total 412300 + 389500 + 268000, answered as "¥1,069,800".
        if (monthOf(statement) != month)
            continue;
        items.append(statementJson(server, request, statement));
        total += statement.amount;
    }
    // A month without statements still gets the full page, with total 0, "¥0" and no items, and
    // with the inbox unaffected.
    const QJsonObject page{
        {"title", pick(lang, "Extratos de pagamento", "支払明細", "Payment statements")},
        {"month", month},
        {"total", items.size()},
        {"total_amount_label", yen(total)},
        {"labels", QJsonObject{{"stage_issuer", stageLabel(lang, 0)},
                               {"stage_director", stageLabel(lang, 1)},
                               {"stage_ceo", stageLabel(lang, 2)},
                               {"inbox", pick(lang, "Aguardando o seu carimbo", "あなたの押印待ち",
                                              "Waiting for your stamp")},
                               {"stamp", pick(lang, "Carimbar", "押印", "Stamp")},
                               {"return", pick(lang, "Devolver", "差戻し", "Return")},
                               {"return_reason", pick(lang, "Motivo da devolução", "差戻しの理由",
                                                      "Reason for returning")}}},
        {"inbox", inbox},
        {"items", items},
        {"web_url", webBase(request) + QStringLiteral("index.php?month=") + month}};
    kSampleJson(exchange, 200, QJsonDocument(page).toJson(QJsonDocument::Compact));
}

// Checks the request first (400), then the state of the chain (422), then the reason (422), and
// stores a decision only when all of them pass. Each path answers exactly once.
void decide(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString lang = langOf(request);
    // A body that is not a JSON object gives an empty object here, so it ends in the 400 below
    // through its empty action.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString action = body.value(QStringLiteral("action")).toString();
    // Going through QVariant accepts the id as a number or as a numeric string: 422 and "422" both
    // work. A missing or unreadable id becomes 0, which matches no statement.
    const int approvalId = body.value(QStringLiteral("approval_id")).toVariant().toInt();
    const auto answer = [&](int status, const QString &message) {
        kSampleJson(
            exchange, status,
            QJsonDocument(QJsonObject{{"message", message}}).toJson(QJsonDocument::Compact));
    };
    const Statement *found = nullptr;
    for (const Statement &statement : statements()) {
        // Only ids of the director's stage are compared: 422 finds statement 42, while 421 and
        // 423, its issuer's and CEO's steps, find nothing and are answered with 400.
        if (approvalIdOf(statement, kMyStage) == approvalId)
            found = &statement;
    }
    if (!found || (action != u"approve" && action != u"return")) {
        answer(400, pick(lang, "Pedido inválido", "不正なリクエストです", "Invalid request"));
        return;
    }
    Decided decided = decidedOf(server, request.host(), *found);
    // Keeps a repeated request from deciding twice: after a stamp the pending stage is 2, after a
    // return it is -1, and neither equals the user's stage.
    if (pendingStage(decided) != kMyStage) {
        answer(422, pick(lang, "Etapa já carimbada", "この段階は押印済みです",
                         "This step was already stamped"));
        return;
    }
    // Trimmed before it is measured, so a reason made of blanks counts as empty. It is read for
    // both actions but used only for a return.
    const QString reason = body.value(QStringLiteral("reason")).toString().trimmed();
    if (action == u"return") {
        if (reason.size() < 2) {
            answer(422, pick(lang, "Informe o motivo da devolução",
                             "差戻しの理由を入力してください", "Give the reason for returning"));
            return;
        }
        // The CEO's step stays Waiting, so the chain becomes {Approved, Returned, Waiting} with
        // nothing pending, and leaves the inbox.
        decided.steps[kMyStage] = Returned;
        decided.comment = reason;
        // Stored before the answer goes out, so that a list asked for after it shows the new
        // chain.
        keep(server, request.host(), *found, decided);
        answer(200,
               pick(lang, "Extrato devolvido", "支払明細を差し戻しました", "Statement returned"));
        return;
    }
    // Both steps change together: {Approved, Pending, Waiting} becomes {Approved, Approved,
    // Pending}. Without the second one no step would be pending and approvalOf() would call the
    // statement approved before the CEO's stamp.
    decided.steps[kMyStage] = Approved;
    decided.steps[kMyStage + 1] = Pending;
    keep(server, request.host(), *found, decided);
    answer(200, pick(lang, "Extrato carimbado", "支払明細に押印しました", "Statement stamped"));
}

const KSampleRoute kPayments("*", "/api/mobile/brisel/v1/payments_page.php",
                             [](KSampleServer &server,
                                std::shared_ptr<KLocalHttpExchange> exchange) {
                                 // Stands before the choice of handler, so neither reading nor
                                 // deciding happens for a request that is not authorized.
                                 if (!kSampleAuthorized(server, exchange))
                                     return;
                                 // Every method other than POST is served as a read of the month.
                                 if (exchange->request().method == "POST")
                                     decide(server, exchange);
                                 else
                                     serveMonth(server, exchange);
                             });

} // namespace samplepayments

// Uses the same test as the inbox of serveMonth(), over all months, so the number equals the
// inbox's length for that host. With nothing decided yet it is 3 (statements 42, 51 and 62), and
// each stamp or return lowers it by one.
int kSamplePaymentsAwaiting(KSampleServer &server, const QString &host)
{
    using namespace samplepayments;
    int count = 0;
    for (const Statement &statement : statements()) {
        if (pendingStage(decidedOf(server, host, statement)) == kMyStage)
            ++count;
    }
    return count;
}
