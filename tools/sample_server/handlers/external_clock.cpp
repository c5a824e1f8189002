// The external clock page:
//   GET  external_clock_page.php   Ana Lima's state: "ready" on a normal day with three routes,
//        "external_active" (since 08:05 at Toyota Motomachi) after a clock-in; the acme
//        workspace answers a company event day (the trade fair, no trip details)
//   POST external_clock_page.php   JSON action=in (a trip needs trip_destination) or out:
//        {"message": …}; the state lasts until the server stops
// Texts in pt, ja or en by ui_lang; all need the bearer.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace external_clock_sample {

using Lang = KSampleLang;

// Every text in the page goes through here. The three texts share one type, so a call with two
// languages swapped still compiles; keep the order pt, ja, en.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Builds one flat object of key and text in a single language, so a language change needs a new
// request. A key entered twice would keep the text of its later row.
QJsonObject labelsOf(Lang lang)
{
    // Each row needs all four strings: a shorter row still compiles and leaves a null pointer in
    // the last place. Row order has no effect on the answer, because QJsonObject looks its entries
    // up by key.
    const struct {
        const char *key, *pt, *ja, *en;
    } rows[] = {
        {"hello", "Olá", "こんにちは", "Hello"},
        {"sub", "Registre o ponto de trabalho fora da empresa.", "社外での勤務を打刻します。",
         "Clock work done away from the company."},
        {"in", "Entrada", "出勤", "Clock in"},
        {"out", "Saída", "退勤", "Clock out"},
        {"external_active", "Ponto externo aberto", "社外打刻中", "External clock open"},
        {"external_active_hint", "Registre a saída quando terminar.",
         "終了したら退勤を打刻してください。", "Clock out when you are done."},
        {"other_clock_active", "Ponto normal aberto", "通常の打刻中", "Regular clock open"},
        {"other_clock_active_hint", "Feche o ponto normal antes.",
         "先に通常の打刻を閉じてください。", "Close the regular clock first."},
        {"clock_closed", "Dia encerrado", "本日は終了", "Day closed"},
        {"clock_closed_hint", "O ponto de hoje já foi fechado.", "本日の打刻は締められています。",
         "Today's clock is already closed."},
        {"external_ready", "Pronto para registrar", "打刻できます", "Ready to clock in"},
        {"external_ready_hint", "Informe o destino e registre a entrada.",
         "行き先を入力して出勤を打刻します。", "Enter the destination and clock in."},
        {"details", "Dados da viagem", "出張の内容", "Trip details"},
        {"details_hint", "Usados no cálculo do auxílio de viagem.", "出張手当の計算に使われます。",
         "Used for the travel allowance."},
        {"dest", "Destino", "行き先", "Destination"},
        {"km", "Distância", "距離", "Distance"},
        {"route", "Trajeto", "経路", "Route"},
        {"via", "Passa pela empresa", "会社経由", "By way of the company"},
        {"via_hint", "Marque se sair ou voltar pela empresa.",
         "会社から出発・会社へ戻る場合にチェック。",
         "Tick when leaving from or returning to the company."},
        {"secure_hint", "O horário é o do servidor.", "時刻はサーバーの時刻です。",
         "The time is the server's."},
        {"dest_req", "Informe o destino.", "行き先を入力してください。", "Enter the destination."},
        {"confirm_in_title", "Registrar entrada?", "出勤を打刻しますか？", "Clock in?"},
        {"confirm_in_body", "A entrada externa será registrada agora.",
         "今の時刻で社外出勤を打刻します。", "The external clock-in is recorded now."},
        {"confirm_out_title", "Registrar saída?", "退勤を打刻しますか？", "Clock out?"},
        {"confirm_out_body", "A saída externa será registrada agora.",
         "今の時刻で社外退勤を打刻します。", "The external clock-out is recorded now."},
        {"cancel", "Cancelar", "キャンセル", "Cancel"},
        {"confirm_now", "Registrar agora", "今すぐ打刻", "Clock now"},
    };
    QJsonObject out;
    for (const auto &row : rows)
        out.insert(QLatin1String(row.key), pick(lang, row.pt, row.ja, row.en));
    return out;
}

// The one flag that joins the two routes: the POST handler writes it and pageOf() reads it. Before
// the first clock-in there is no entry, which reads as false and so gives "ready". The key holds
// no user or workspace name.
const QString kStateKey = QStringLiteral("external_clock/active");

// Only reads the state, so the page can be fetched repeatedly without changing it. The state name,
// time and place all follow the same flag and cannot disagree.
QJsonObject pageOf(KSampleServer &server, const KLocalHttpRequest &request, Lang lang)
{
    // A prefix test on the host. The POST handler repeats it to decide whether a destination is
    // needed, so change both together, or the page would show an event day while the clock-in
    // still asks for a trip.
    const bool eventDay = request.host().startsWith(QLatin1String("acme"));
    const bool active = server.state().value(kStateKey).toBool();
    // The keys are the same in each language and only the labels are translated, so a route can be
    // recognised whatever ui_lang is.
    QJsonArray routes{
        QJsonObject{{"key", "ichigo100"}, {"label", pick(lang, "Rodovia 1", "国道1号", "Route 1")}},
        QJsonObject{{"key", "tomei"},
                    {"label", pick(lang, "Via expressa Tomei", "東名高速", "Tomei expressway")}},
        QJsonObject{{"key", "train"}, {"label", pick(lang, "Trem", "電車", "Train")}}};
    QJsonObject page{{"title", pick(lang, "Ponto externo", "社外打刻", "External clock")},
                     {"labels", labelsOf(lang)},
                     {"name", "Ana Lima"},
                     {"state", active ? "external_active" : "ready"},
                     {"event_day", eventDay},
                     {"in_time", active ? "08:05" : ""},
                     {"in_location", active ? "Toyota Motomachi" : ""},
                     {"routes", routes}};
    // On other days these two keys are absent, not empty.
    if (eventDay) {
        page["event_label"] = pick(lang, "Evento da empresa", "会社行事", "Company event");
        page["event_name"] =
            pick(lang, "Feira Mecânica Nagoya", "名古屋メカニカルフェア", "Nagoya Mechanical Fair");
    }
    return page;
}

// Both handlers send their JSON through here. It returns void, which lets the handlers write
// "return answer(...)" to send and leave in one statement.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute kPage("GET", "/api/mobile/brisel/v1/external_clock_page.php",
                         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                             // On failure the handler leaves without sending anything of its own,
                             // and the state is not read.
                             if (!kSampleAuthorized(server, exchange))
                                 return;
                             const KLocalHttpRequest &request = exchange->request();
                             answer(exchange, 200, pageOf(server, request, kSampleLangOf(request)));
                         });

// Shares its path with kPage and differs by method. The bearer is checked before the body is
// parsed, and each branch sends exactly one answer.
const KSampleRoute kActions(
    "POST", "/api/mobile/brisel/v1/external_clock_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        // A body that is not a JSON object becomes an empty object here, so the action is empty
        // and the request ends in the 400 at the bottom.
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        const QString action = body.value("action").toString();
        const bool eventDay = request.host().startsWith(QLatin1String("acme"));
        if (action == u"in") {
            // Trimming makes a destination of blanks count as missing, as does a value that is not
            // a string. The test comes before the state is written, so a refused clock-in leaves
            // the flag as it was.
            if (!eventDay && body.value("trip_destination").toString().trimmed().isEmpty())
                return answer(
                    exchange, 422,
                    {{"message", pick(lang, "Informe o destino.", "行き先を入力してください。",
                                      "Enter the destination.")}});
            // A second clock-in is accepted too and leaves the flag true. The destination is only
            // checked, not kept.
            server.state().insert(kStateKey, true);
            return answer(exchange, 200,
                          {{"message",
                            pick(lang, "Entrada registrada", "出勤を打刻しました", "Clocked in")}});
        }
        if (action == u"out") {
            // Needs no open clock: an "out" without an "in" also answers 200, and the next page
            // says "ready".
            server.state().insert(kStateKey, false);
            return answer(
                exchange, 200,
                {{"message", pick(lang, "Saída registrada", "退勤を打刻しました", "Clocked out")}});
        }
        // Reached by a missing action and by other spellings such as "IN", since the comparison is
        // case-sensitive. The state stays untouched.
        answer(exchange, 400,
               {{"message", pick(lang, "Ação inválida", "無効な操作", "Invalid action")}});
    });

} // namespace external_clock_sample
} // namespace
