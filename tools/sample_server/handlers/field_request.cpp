// The floor's requests filed for a worker present today:
//   GET  field_request_page.php              the roster: five people present today (two
//        without a photo); `sel` of no present person ("x") is the roster with not_found
//   GET  field_request_page.php?sel=s-7      Bruno Lima's form (any present person's `sel` opens
//        that person's form alike): a punch-out missing, overtime ready, a reliable paid-leave
//        balance of 0.5 days, no overtime minutes yet, quick reasons for the three kinds and
//        earlier requests of each status
//   GET  field_request_page.php?code=EMP-0042   the same form by badge; any other code: roster
//   GET  field_request_page.php?ajax=link_search&sel=&q=   three work orders for "OS", else none
//   POST field_request_page.php              JSON {sel, kind, reason, req_date, [linked_*]}:
//        {"message": …}; the request joins the history (pending) until the server stops
// Texts in pt, ja or en by ui_lang; all need the bearer.
#include "handlers/auth.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDate>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace field_request_sample {

using Lang = KSampleLang;

// The text arguments go pt, ja, en at each call in this file, the same order as the columns of
// `labelsOf` and the role fields of `Present`. All three have the same type, so two swapped texts
// still compile and simply show up in the wrong language.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Must equal one `sel` in `kPresent`: the badge lookup goes through `presentOf(kPerson)`, so a
// value missing from the table would turn a good badge into the roster with `not_found`.
const QString kPerson = QStringLiteral("s-7");
// Compared exactly, case included, with the trimmed `code` of the query.
const QString kBadge = QStringLiteral("EMP-0042");
// Key in the server's state, used bare for `kPerson` and as a prefix for everybody else; see
// `sentKeyOf`.
const QString kSentKey = QStringLiteral("field_request/sent");

// Turns the table below into one key-to-text object for a single language. Roster and form both
// carry the whole set, so a label added here reaches both answers.
QJsonObject labelsOf(Lang lang)
{
    // One row per label: key, then the three texts. A row with too few texts still compiles, and
    // the missing ones become null pointers that are handed on to `pick`.
    const struct {
        const char *key, *pt, *ja, *en;
    } rows[] = {
        {"not_found", "Pessoa ou crachá não encontrado.", "該当者または社員証が見つかりません。",
         "Person or badge not found."},
        {"pick_hint", "Leia o crachá ou escolha na lista.",
         "社員証を読み取るか一覧から選んでください。", "Read the badge or pick from the list."},
        {"present_today", "Presentes hoje", "本日の出勤者", "Present today"},
        {"present_sub", "Quem registrou entrada hoje.", "本日出勤打刻した人",
         "Who clocked in today."},
        {"none_present", "Ninguém registrou entrada hoje.", "本日の出勤者はいません。",
         "Nobody clocked in today."},
        {"today", "Hoje", "本日", "Today"},
        {"in", "Entrada", "出勤", "In"},
        {"out", "Saída", "退勤", "Out"},
        {"need_out", "Falta registrar a saída", "退勤打刻がありません", "Punch-out missing"},
        {"ot_ready", "Hora extra", "残業", "Overtime"},
        {"balance", "Saldo de férias", "有給残", "Paid leave left"},
        {"days", "dia(s)", "日", "day(s)"},
        {"req_absence", "Falta", "欠勤", "Absence"},
        {"req_zangyo", "Hora extra", "残業", "Overtime"},
        {"req_yukyu", "Férias", "有給休暇", "Paid leave"},
        {"already_sent", "Já existe um pedido deste tipo.", "この種類の申請は送信済みです。",
         "A request of this kind was already sent."},
        {"ot_need_out", "Registre a saída antes do pedido de hora extra.",
         "残業申請の前に退勤を打刻してください。", "Punch out before asking for overtime."},
        {"no_balance", "Saldo de férias insuficiente.", "有給残日数が足りません。",
         "Not enough paid leave left."},
        {"zangyo_today", "A hora extra é pedida para hoje.", "残業は本日分として申請されます。",
         "Overtime is requested for today."},
        {"req_date", "Data", "日付", "Date"},
        {"quick_reason", "Motivos rápidos", "よく使う理由", "Quick reasons"},
        {"reason", "Motivo", "理由", "Reason"},
        {"link_title", "Vincular registro", "関連記録", "Link a record"},
        {"link_hint", "Opcional: a OS ou o chamado ligado ao pedido.",
         "任意：申請に関係する作業指示やチケット。",
         "Optional: the work order or ticket behind the request."},
        {"link_ph", "Buscar OS, chamado…", "作業指示・チケットを検索…",
         "Search work orders, tickets…"},
        {"send", "Enviar pedido", "申請する", "Send request"},
        {"tab_history", "Pedidos anteriores", "過去の申請", "Earlier requests"},
        {"hist_empty", "Nenhum pedido ainda.", "申請はまだありません。", "No requests yet."},
        {"req_title", "Confirmar pedido", "申請の確認", "Confirm the request"},
        {"ok_saved", "Pedido enviado", "申請しました", "Request sent"},
        {"st_approved", "Aprovado", "承認済み", "Approved"},
        {"st_rejected", "Recusado", "却下", "Rejected"},
        {"st_pending", "Pendente", "承認待ち", "Pending"},
    };
    QJsonObject out;
    // Keys have to be unique, since `insert` replaces: of two rows with the same key the later one
    // wins.
    for (const auto &row : rows)
        out.insert(QLatin1String(row.key), pick(lang, row.pt, row.ja, row.en));
    return out;
}

// Shared by the roster and the form, so the heading stays the same when a person is opened.
QString title(Lang lang)
{
    return pick(lang, "Solicitações (chão de fábrica)", "申請（現場）", "Requests (shop floor)");
}

/// The people present today, each of whom the roster opens.
struct Present {
    // Identifies the person in the query, in the POST body and in the key of the stored requests.
    // Two rows with the same value would leave the second unreachable, because `presentOf` stops
    // at the first match.
    const char *sel;
    const char *name;
    // Empty for a person without a photo; it is then sent as an empty string and not left out.
    const char *photo;
    // The role appears on the form only, the roster does not send it.
    const char *rolePt;
    const char *roleJa;
    const char *roleEn;
};
// The roster lists people in the order of these rows. The table lives as long as the program,
// which is what lets `presentOf` hand out pointers into it.
constexpr Present kPresent[] = {
    {"s-5", "Ana Lima", "/media/uploads/staff/ana-lima.png", "Usinagem · Supervisora de produção",
     "機械加工・製造スーパーバイザー", "Machining · Production supervisor"},
    {"s-7", "Bruno Lima", "", "Montagem · Efetivo", "組立・正社員", "Assembly · Staff"},
    {"s-8", "Carla Mendes", "/media/uploads/people/3.jpg", "Solda · Efetivo", "溶接・正社員",
     "Welding · Staff"},
    {"s-9", "Érica Nakamura", "/media/uploads/people/5.jpg", "Usinagem · Efetivo",
     "機械加工・正社員", "Machining · Staff"},
    {"o-31", "Tiago Nishimura", "", "Terceirizado", "外部スタッフ", "Contractor"},
};

// Finds a person by exact, case-sensitive match: "s-7" is found, "S-7" is not. An empty or unknown
// `sel` gives nullptr, so callers test the result before using it. The pointer refers to
// `kPresent` and must not be deleted.
const Present *presentOf(const QString &sel)
{
    for (const Present &person : kPresent) {
        // Reads the bytes as Latin-1, so each `sel` has to stay plain ASCII. Names such as "Érica"
        // need `fromUtf8` instead.
        if (sel == QLatin1String(person.sel))
            return &person;
    }
    return nullptr;
}

// `notFound` only sets the flag in the answer; the list of people is the same either way, so one
// can still be picked after a failed lookup.
QJsonObject rosterOf(Lang lang, bool notFound)
{
    QJsonArray present;
    for (const Present &person : kPresent)
        present.append(QJsonObject{{"name", QString::fromUtf8(person.name)},
                                   {"photo", QString::fromUtf8(person.photo)},
                                   {"sel", QString::fromUtf8(person.sel)}});
    // `mode` tells this answer from the form of `personOf`, as both are sent with status 200.
    return QJsonObject{
        {"title", title(lang)},  {"mode", "roster"},   {"labels", labelsOf(lang)},
        {"not_found", notFound}, {"present", present},
    };
}

// A quick reason: the short `label` to show and the full sentence it stands for.
QJsonObject tag(const QString &label, const QString &reason)
{
    return QJsonObject{{"label", label}, {"reason", reason}};
}

// Reading the history and storing a request must both use this key, or a sent request would never
// appear on the form. "s-7" gives "field_request/sent", "s-8" gives "field_request/sent/s-8".
QString sentKeyOf(const QString &sel)
{
    // Bruno's requests keep the key they always had.
    return sel == kPerson ? kSentKey : kSentKey + QLatin1Char('/') + sel;
}

// Builds the form of one person. Only `sel`, name, role, photo and the stored requests differ
// between people; the punch times, balance, quick reasons and the three earlier requests are the
// same for everyone. It reads the server's state without changing it.
QJsonObject personOf(KSampleServer &server, Lang lang, const Present &who)
{
    // Earlier requests are dated back from this day, so they never age: with today at 2025-03-21
    // they fall on 03-01, 03-12 and 03-18.
    const QDate today = kSampleCompanyToday();
    const QString iso = QStringLiteral("yyyy-MM-dd");
    const QString sel = QString::fromUtf8(who.sel);
    // A copy of the stored array, empty when nothing was sent for this person yet. The fixed
    // entries appended below therefore never get into the state, and do not pile up from one GET
    // to the next.
    QJsonArray history = server.state().value(sentKeyOf(sel)).toJsonArray();
    const QJsonArray earlier{
        QJsonObject{{"kind", "yukyu"},
                    {"date", today.addDays(-20).toString(iso)},
                    {"extra", pick(lang, "1 dia", "1日", "1 day")},
                    {"reason", pick(lang, "Assunto de família", "家庭の事情", "Family matter")},
                    {"linked", ""},
                    {"status", "approved"}},
        QJsonObject{{"kind", "zangyo"},
                    {"date", today.addDays(-9).toString(iso)},
                    {"extra", "1:30"},
                    {"reason", pick(lang, "Entrega urgente", "至急納品", "Urgent delivery")},
                    {"linked", "OS-2024-118"},
                    {"status", "rejected"}},
        QJsonObject{{"kind", "absence"},
                    {"date", today.addDays(-3).toString(iso)},
                    {"extra", ""},
                    {"reason", pick(lang, "Consulta médica", "通院", "Doctor's appointment")},
                    {"linked", ""},
                    {"status", "pending"}},
    };
    // The requests sent to this server come first, the fixed ones follow.
    for (const QJsonValue &entry : earlier)
        history.append(entry);
    // Apart from the date, the facts of the day are constants: sending a request changes `history`
    // and nothing else here.
    return QJsonObject{
        {"title", title(lang)},
        {"mode", "person"},
        {"sel", sel},
        {"today", today.toString(iso)},
        {"labels", labelsOf(lang)},
        {"person", QJsonObject{{"name", QString::fromUtf8(who.name)},
                               {"role", pick(lang, who.rolePt, who.roleJa, who.roleEn)},
                               {"photo", QString::fromUtf8(who.photo)},
                               {"in", "08:03"},
                               {"out", "—"},
                               {"needs_out", true},
                               {"overtime_label", "1:15"},
                               {"overtime_minutes", 0},
                               {"balance", QJsonObject{{"reliable", true}, {"remaining", 0.5}}},
                               {"has_absence", false},
                               {"has_zangyo", false},
                               {"has_yukyu", false}}},
        {"reason_tags",
         QJsonObject{
             {"absence",
              QJsonArray{tag(pick(lang, "Doença", "体調不良", "Sick"),
                             pick(lang, "Indisposição, saiu mais cedo.", "体調不良のため早退。",
                                  "Felt unwell, left early.")),
                         tag(pick(lang, "Família", "家庭の事情", "Family"),
                             pick(lang, "Assunto de família.", "家庭の事情。", "Family matter."))}},
             {"zangyo",
              QJsonArray{tag(pick(lang, "Entrega urgente", "至急納品", "Urgent delivery"),
                             pick(lang, "Entrega urgente para a Kanto Seiki.",
                                  "関東精機向けの至急納品。", "Urgent delivery for Kanto Seiki.")),
                         tag(pick(lang, "Manutenção", "設備保全", "Upkeep"),
                             pick(lang, "Parada da linha 2 para manutenção.",
                                  "2号ラインの保全停止。", "Line 2 stopped for upkeep."))}},
             {"yukyu", QJsonArray{tag(pick(lang, "Descanso", "休養", "Rest"),
                                      pick(lang, "Descanso programado.", "予定していた休養。",
                                           "Planned rest."))}},
         }},
        {"history", history},
    };
}

// Returns void, which lets the handlers write `return answer(...)` to reply and stop in one
// statement.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute kPage(
    "GET", "/api/mobile/brisel/v1/field_request_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Comes before anything is read from the query or the state; on a refusal the handler does
        // nothing more.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        // Tested before `sel`, because the search call carries `sel` too and would otherwise be
        // answered with that person's form.
        if (request.queryValue(QStringLiteral("ajax")) == u"link_search") {
            QJsonArray items;
            // Only the start of the text counts: " os-2" matches after trimming and upper-casing,
            // "131" does not. A match returns all three orders, even for a full number such as
            // "OS-2024-131".
            if (request.queryValue(QStringLiteral("q")).trimmed().toUpper().startsWith(u"OS")) {
                items = QJsonArray{
                    QJsonObject{{"chip", "OS"},
                                {"label", pick(lang, "OS-2024-131 · Eixo 40 mm Kanto Seiki",
                                               "OS-2024-131・関東精機 40mm軸",
                                               "OS-2024-131 · Kanto Seiki 40 mm shaft")},
                                {"kind", "os"},
                                {"id", 131}},
                    QJsonObject{{"chip", "OS"},
                                {"label", pick(lang, "OS-2024-127 · Flange Tokai Denki",
                                               "OS-2024-127・東海電機 フランジ",
                                               "OS-2024-127 · Tokai Denki flange")},
                                {"kind", "os"},
                                {"id", 127}},
                    QJsonObject{{"chip", "OS"},
                                {"label", pick(lang, "OS-2024-118 · Suporte Osaka Metal",
                                               "OS-2024-118・大阪メタル ブラケット",
                                               "OS-2024-118 · Osaka Metal bracket")},
                                {"kind", "os"},
                                {"id", "118"}},
                };
            }
            // No match is still a 200, with an empty `items`.
            return answer(exchange, 200, QJsonObject{{"items", items}});
        }
        const QString sel = request.queryValue(QStringLiteral("sel"));
        const QString code = request.queryValue(QStringLiteral("code")).trimmed();
        // `sel` wins over `code`: the badge counts only when `sel` is empty, so `sel=x` with a
        // valid badge still leads to the roster. With both empty, or a wrong badge alone,
        // `presentOf` gets an empty string and returns nullptr.
        const Present *who = sel.isEmpty() && code == kBadge ? presentOf(kPerson) : presentOf(sel);
        if (who)
            return answer(exchange, 200, personOf(server, lang, *who));
        // Opening the page with neither parameter is not a failed lookup, so `not_found` is set
        // only if something was asked for. A `code` of blanks alone was trimmed to empty and
        // counts as not given.
        answer(exchange, 200, rosterOf(lang, !sel.isEmpty() || !code.isEmpty()));
    });

// Same path as `kPage`, told apart by the method.
const KSampleRoute
    kSend("POST", "/api/mobile/brisel/v1/field_request_page.php",
          [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
              if (!kSampleAuthorized(server, exchange))
                  return;
              const KLocalHttpRequest &request = exchange->request();
              const Lang lang = kSampleLangOf(request);
              // A body that is not a JSON object yields an empty object here; its empty `sel` and
              // `kind` then fail the check below and get the 422.
              const QJsonObject body = QJsonDocument::fromJson(request.body).object();
              const QString kind = body.value("kind").toString();
              const QString sel = body.value("sel").toString();
              // Must come before the state is touched: it limits the stored keys to people of
              // `kPresent` and the kinds to the three that have quick reasons on the form.
              if (!presentOf(sel) || (kind != u"absence" && kind != u"zangyo" && kind != u"yukyu"))
                  return answer(exchange, 422,
                                {{"message",
                                  pick(lang, "Pedido inválido", "無効な申請", "Invalid request")}});
              // Again a copy, so the new entry counts only once the array is put back with
              // `insert` below.
              QJsonArray sent = server.state().value(sentKeyOf(sel)).toJsonArray();
              // Put in front to keep the newest first: after sending A and then B the form shows
              // B, A and then the fixed requests. The fields match those of the entries in
              // `personOf`, as both end up in one list. A `linked_id` of 131 is stored as
              // "OS-2024-131"; without one `linked` is an empty string.
              sent.prepend(QJsonObject{
                  {"kind", kind},
                  {"date", body.value("req_date").toString()},
                  {"extra", ""},
                  {"reason", body.value("reason").toString()},
                  {"linked", body.contains("linked_id")
                                 ? QStringLiteral("OS-2024-%1").arg(body.value("linked_id").toInt())
                                 : QString()},
                  {"status", "pending"}});
              // Replaces the person's whole array, so it has to hold the earlier requests as well
              // as the new one.
              server.state().insert(sentKeyOf(sel), sent);
              // The same three texts as the label `ok_saved`, written out a second time; a change
              // to one needs the other changed too.
              answer(exchange, 200,
                     {{"message", pick(lang, "Pedido enviado", "申請しました", "Request sent")}});
          });

} // namespace field_request_sample
} // namespace
