// The pre-registration portal of one prospect, Padaria Trigo Bom (the website lead
// pre_ana_01 of the leads inbox), as an operator sees it:
//   GET  pre_registration_portal_page.php?id=pre_ana   the record (also ?code=ABC, ?share=XYZ,
//        ?id=pre_ana&token=t1); anything else answers 404 {"message":…}. The page carries
//        `access` {"id":"pre_ana","token":"t1"}, the header, tabs, labels, tasks (done and open,
//        assignee photos under /system/), status labels and the activity history (`details`
//        with an id and a null); `operator` true
//   POST pre_registration_portal_page.php {"id","token","action":"send_thank_you"}: answers
//        {"message":…} and adds "thank_you_sent" to the history; another action answers 422
// Texts in pt, ja or en by ui_lang; all need the bearer.
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace pre_registration_portal_sample {

using Lang = KSampleLang;

QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

const QString kThanksKey = QStringLiteral("pre_registration_portal/thanks");

bool known(const KLocalHttpRequest &request)
{
    return request.queryValue(QStringLiteral("id")) == u"pre_ana" ||
           request.queryValue(QStringLiteral("code")) == u"ABC" ||
           request.queryValue(QStringLiteral("share")) == u"XYZ";
}

QJsonObject entryOf(Lang lang)
{
    return {
        {"id", "pre_ana"},
        {"company_type", "retail"},
        {"company_name", "Padaria Trigo Bom"},
        {"name", "Beatriz Souza"},
        {"phone", "(11) 98765-4321"},
        {"email", "beatriz.souza@trigobom.test"},
        {"expected_delivery", "2027-03-15"},
        {"visit_address", "Rua das Flores 210, Vila Mariana, São Paulo - SP"},
        {"needs_summary",
         pick(lang, "Forno novo para a linha de pães, com exaustão e bancada inox.",
              "パンのラインに新しいオーブン、排気設備とステンレス作業台。",
              "A new oven for the bread line, with extraction and a steel bench.")},
        {"idea_notes", pick(lang, "Forno de lastro de 3 câmaras no lugar do forno a gás antigo.",
                            "古いガスオーブンを3段のデッキオーブンに置き換える。",
                            "A three-deck oven in place of the old gas oven.")},
        {"pain_points", pick(lang, "A loja não pode parar aos sábados; acesso pela rua lateral.",
                             "土曜日は休業できない。搬入は側道から。",
                             "The shop cannot close on Saturdays; access from the side street.")},
        {"visit_notes", ""},
    };
}

QJsonArray tabsOf(Lang lang)
{
    const struct {
        const char *key, *pt, *ja, *en;
    } rows[] = {
        {"overview", "Resumo", "概要", "Overview"},
        {"progress", "Progresso", "進捗", "Progress"},
        {"visit_prep", "Preparação", "訪問準備", "Preparation"},
        {"visits", "Visitas", "訪問", "Visits"},
        {"local-meeting", "Reunião local", "現地打ち合わせ", "Local meeting"},
        {"photos", "Anexos", "添付", "Attachments"},
        {"suggestion", "Sugestões", "提案", "Suggestions"},
        {"logs", "Histórico", "履歴", "History"},
    };
    QJsonArray out;
    for (const auto &row : rows)
        out.append(QJsonObject{{"key", row.key}, {"label", pick(lang, row.pt, row.ja, row.en)}});
    return out;
}

QJsonArray tasksOf(Lang lang)
{
    return {
        QJsonObject{{"title", pick(lang, "Conferir o cadastro do site", "Web登録内容の確認",
                                   "Check the website registration")},
                    {"assignee_name", "Ana Costa"},
                    {"assignee_photo", "/system/uploads/people/3.jpg"},
                    {"start_at", "2026-12-18"},
                    {"status", "done"},
                    {"completed_at", "2026-12-18"},
                    {"due_at", "2026-12-19"}},
        QJsonObject{
            {"title", pick(lang, "Ligar para a cliente e agendar a visita",
                           "お客様に電話して訪問を予約", "Call the client and book the visit")},
            {"assignee_name", "Ana Costa"},
            {"assignee_photo", "/system/uploads/people/3.jpg"},
            {"start_at", "2026-12-19"},
            {"status", "done"},
            {"completed_at", "2026-12-20"},
            {"due_at", "2026-12-21"}},
        QJsonObject{{"title", pick(lang, "Visita técnica e medição da cozinha",
                                   "現地調査と厨房の採寸", "Site visit and kitchen measurements")},
                    {"assignee_name", "Bruno Tanaka"},
                    {"assignee_photo", "/system/uploads/people/5.jpg"},
                    {"start_at", "2027-01-06"},
                    {"status", "open"},
                    {"completed_at", ""},
                    {"due_at", "2027-01-08"}},
        QJsonObject{{"title", pick(lang, "Montar o orçamento do forno", "オーブンの見積作成",
                                   "Prepare the oven quote")},
                    {"assignee_name", ""},
                    {"assignee_photo", ""},
                    {"start_at", ""},
                    {"status", "open"},
                    {"completed_at", ""},
                    {"due_at", "2027-01-15"}},
    };
}

QJsonArray historyOf(KSampleServer &server, Lang lang)
{
    QJsonArray out = server.state().value(kThanksKey).toJsonArray();
    out.append(QJsonObject{{"action", "viewed"},
                           {"at", "2026-12-20 14:32"},
                           {"actor_name", "Ana Costa"},
                           {"details", QJsonObject{{"id", 311}, {"tab", "overview"}}}});
    out.append(QJsonObject{
        {"action", "approved"},
        {"action_label", pick(lang, "Cadastro aprovado pela equipe comercial",
                              "営業チームが登録を承認", "Registration approved by the sales team")},
        {"at", "2026-12-19 09:05"},
        {"actor_name", "Bruno Tanaka"},
        {"details",
         QJsonObject{{"id", 307},
                     {"note", pick(lang, "Cliente com urgência para março.", "3月に急ぎのお客様。",
                                   "The client needs it by March.")},
                     {"reviewer", QJsonValue::Null}}}});
    out.append(QJsonObject{{"action", "created_site"},
                           {"at", "2026-12-18 09:12"},
                           {"actor_name", "Beatriz Souza"},
                           {"details", QJsonArray{pick(lang, "Formulário de pré-cadastro",
                                                       "事前登録フォーム", "Pre-registration form"),
                                                  "https://brisel.test/pre-cadastro"}}});
    return out;
}

QJsonObject pageOf(KSampleServer &server, Lang lang)
{
    return {
        {"entry", entryOf(lang)},
        {"access", QJsonObject{{"id", "pre_ana"}, {"token", "t1"}}},
        {"title",
         pick(lang, "Padaria Trigo Bom · forno da linha de pães",
              "パン工房トリゴボン・パンラインのオーブン", "Padaria Trigo Bom · bread line oven")},
        {"progress", 45.7},
        {"operator", true},
        {"tabs", tabsOf(lang)},
        {"labels", QJsonObject{{"preview_pre_registration_progress_title",
                                pick(lang, "Andamento do pré-cadastro", "事前登録の進み具合",
                                     "Pre-registration progress")}}},
        {"tasks", tasksOf(lang)},
        {"status_labels", QJsonObject{{"done", pick(lang, "Concluída", "完了", "Done")},
                                      {"open", pick(lang, "Em aberto", "未完了", "Open")}}},
        {"history", historyOf(server, lang)},
        {"checklist", QJsonArray{}},
    };
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

const KSampleRoute
    kPage("GET", "/api/mobile/brisel/v1/pre_registration_portal_page.php",
          [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
              if (!kSampleAuthorized(server, exchange))
                  return;
              const KLocalHttpRequest &request = exchange->request();
              const Lang lang = kSampleLangOf(request);
              if (!known(request))
                  return answer(exchange, 404,
                                {{"message", pick(lang, "Registro não encontrado.",
                                                  "登録が見つかりません。", "Record not found.")}});
              answer(exchange, 200, pageOf(server, lang));
          });

const KSampleRoute kAction(
    "POST", "/api/mobile/brisel/v1/pre_registration_portal_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        const QJsonObject body = QJsonDocument::fromJson(request.body).object();
        if (body.value("id").toString() != u"pre_ana" || body.value("token").toString() != u"t1")
            return answer(exchange, 404,
                          {{"message", pick(lang, "Registro não encontrado.",
                                            "登録が見つかりません。", "Record not found.")}});
        if (body.value("action").toString() != u"send_thank_you")
            return answer(exchange, 422,
                          {{"message", pick(lang, "Ação indisponível nesta demonstração.",
                                            "このデモでは使えない操作です。",
                                            "This action is not available in the demo.")}});
        QJsonArray thanks = server.state().value(kThanksKey).toJsonArray();
        thanks.prepend(QJsonObject{
            {"action", "thank_you_sent"},
            {"at", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
            {"actor_name", "Ana Costa"},
            {"details", QJsonObject{{"id", 400 + thanks.size()},
                                    {"channels", "e-mail, SMS"},
                                    {"sms_status", QJsonValue::Null}}}});
        server.state().insert(kThanksKey, thanks);
        answer(exchange, 200,
               {{"message", pick(lang, "Agradecimento enviado para Beatriz Souza por e-mail e SMS.",
                                 "Beatriz Souza様へメールとSMSでお礼を送信しました。",
                                 "Thanks sent to Beatriz Souza by e-mail and SMS.")}});
    });

} // namespace pre_registration_portal_sample
} // namespace
