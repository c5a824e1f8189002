// The office's request forms, as the website shows them:
//   GET  meeting_request_page.php            the meeting request: green accent, the office's
//        logo, max_width 980, steps "contact", "meeting" and the review
//   GET  pre_registration_request_page.php   the pre-registration: blue accent, the logo, no
//        max_width, steps "company", "project" and the review
//   Both: a "choice", a "checkbox", a "select" whose default is no option, a "date", a "time",
//   an "email", a "phone", `needs_summary` as a textarea; `server_date` is today; `copy` holds
//   every button text, `required` and `privacy`.
//   POST either page with the answers as JSON: stored, answered {"id":"PR-0042"} (then 0043 …);
//        the e-mail "bloqueado@exemplo.test" answers 422 {"message":""}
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
namespace office_requests_sample {

using Lang = KSampleLang;

// Passes its texts straight on, so the order is fixed as Portuguese, Japanese, English. All three
// are plain `const char *`: swapping two still compiles and only shows up as a text in the wrong
// language.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Both keys live in `server.state()` and serve both forms: one list of sent requests and one
// running number, so a meeting request and a pre-registration never get the same id while the
// state is kept.
const QString kSentKey = QStringLiteral("office_requests/sent");
const QString kNextKey = QStringLiteral("office_requests/next");
const QString kLogo = QStringLiteral("/uploads/brand/brisel-office.png");

// Builds one form field. `value` and `options` are left out of the object altogether when not
// given, rather than sent as null or {}, so a reader has to test for the key. `name` is also the
// key under which the answer is expected back; `send()` relies on this for "email".
QJsonObject field(const char *name, const char *type, const QString &label, bool required,
                  QJsonValue value = QJsonValue(), QJsonObject options = {})
{
    QJsonObject out{{"name", name}, {"type", type}, {"label", label}, {"required", required}};
    // Only a null value counts as "no default". A string such as "0", the newsletter checkbox's
    // default, is not null and is sent.
    if (!value.isNull())
        out.insert("value", value);
    if (!options.isEmpty())
        out.insert("options", options);
    return out;
}

// Wording common to both pages, kept under the page's "copy" key. The texts for the screen after
// sending are not here; `successOf()` puts those at the top level of the page.
QJsonObject copyOf(Lang lang)
{
    return {
        {"back", pick(lang, "Voltar", "戻る", "Back")},
        {"next", pick(lang, "Continuar", "次へ", "Continue")},
        {"send", pick(lang, "Enviar pedido", "送信する", "Send request")},
        {"required", pick(lang, "Preencha este campo corretamente.",
                          "この項目を正しく入力してください。", "Fill in this field correctly.")},
        {"privacy",
         pick(lang,
              "Usamos seus dados apenas para responder a este pedido, conforme a LGPD. Nada é "
              "compartilhado com terceiros.",
              "ご入力いただいた情報は本件への回答のみに使用し、第三者には提供しません。",
              "We use your details only to answer this request; nothing is shared with third "
              "parties.")},
    };
}

// Takes the page by value, adds the texts shown once a request is sent and returns the result, so
// both page builders end with it. `meeting` chooses only the title; the body, the reference label
// and the "again" text are the same for both forms.
QJsonObject successOf(Lang lang, QJsonObject page, bool meeting)
{
    page.insert("success_title",
                meeting ? pick(lang, "Pedido de reunião recebido!",
                               "打ち合わせのご依頼を受け付けました", "Meeting request received!")
                        : pick(lang, "Pré-cadastro recebido!", "事前登録を受け付けました",
                               "Pre-registration received!"));
    page.insert("success_body",
                pick(lang,
                     "Nossa equipe comercial vai confirmar o horário em até um dia útil pelo "
                     "e-mail informado.",
                     "営業担当より1営業日以内に、ご入力のメールアドレスへご連絡します。",
                     "Our sales team will confirm within one business day at the e-mail you "
                     "gave."));
    page.insert("reference", pick(lang, "Protocolo", "受付番号", "Reference"));
    page.insert("again",
                pick(lang, "Fazer outro pedido", "別の依頼をする", "Make another request"));
    return page;
}

// Builds the whole meeting form for one language: the option maps first, then the two field lists,
// then the page that holds them. Only labels and texts vary with `lang`; field names, option keys
// and defaults stay the same, so stored answers can be compared across languages.
QJsonObject meetingPage(Lang lang)
{
    // `QJsonObject` keeps its keys sorted, so the order written here is lost: these go out as
    // email, phone, whatsapp. An order that matters to the user would need an array instead.
    const QJsonObject contactWays{{"whatsapp", "WhatsApp"},
                                  {"phone", pick(lang, "Telefone", "電話", "Phone")},
                                  {"email", pick(lang, "E-mail", "メール", "E-mail")}};
    const QJsonObject formats{
        {"online", pick(lang, "Videochamada", "オンライン", "Video call")},
        {"office",
         pick(lang, "No escritório da Brisel", "ブリゼル事務所にて", "At Brisel's office")},
        {"site", pick(lang, "Visita ao local da obra", "現地訪問", "Visit to the site")}};
    const QJsonArray contact{
        field("name", "text", pick(lang, "Seu nome", "お名前", "Your name"), true),
        field("company", "text", pick(lang, "Empresa", "会社名", "Company"), false),
        field("email", "email", pick(lang, "E-mail", "メールアドレス", "E-mail"), true),
        field("phone", "phone", pick(lang, "Telefone / WhatsApp", "電話番号", "Phone / WhatsApp"),
              false),
        field("contact_pref", "choice",
              pick(lang, "Como prefere ser contatado?", "ご希望の連絡方法",
                   "How should we contact you?"),
              false, "whatsapp", contactWays),
    };
    // "to_define" is deliberately outside the keys of `formats` (online, office, site), so adding
    // it there would remove the unmatched default from the sample. The date carries no "value" key
    // at all, while the time starts at "10:00".
    const QJsonArray meeting{
        field("meeting_format", "select", pick(lang, "Formato", "形式", "Format"), false,
              "to_define", formats),
        field("preferred_date", "date", pick(lang, "Data preferida", "希望日", "Preferred date"),
              true),
        field("preferred_time", "time",
              pick(lang, "Horário preferido", "希望時刻", "Preferred time"), false, "10:00"),
        field("needs_summary", "textarea",
              pick(lang, "O que vamos conversar?", "ご相談内容", "What would you like to discuss?"),
              false),
        field("newsletter", "checkbox",
              pick(lang, "Quero receber novidades da Brisel", "ブリゼルのお知らせを受け取る",
                   "Send me Brisel's news"),
              false, "0"),
    };
    // The sections are an array because their order is the order of the steps. The first two carry
    // "fields"; the last has "review" set and no "fields" key, so code walking the sections must
    // not assume that key. The date is written in ISO form, as in 2025-03-09, whatever the
    // language.
    QJsonObject page{
        {"title", pick(lang, "Agende uma reunião", "打ち合わせの予約", "Book a meeting")},
        {"eyebrow", pick(lang, "BRISEL · COMERCIAL", "ブリゼル・営業", "BRISEL · SALES")},
        {"subtitle", pick(lang,
                          "Conte um pouco do seu projeto e escolha o melhor horário para "
                          "conversarmos.",
                          "プロジェクトの概要とご都合のよい日時をお知らせください。",
                          "Tell us a little about your project and pick a time to talk.")},
        {"logo", kLogo},
        {"accent", "#0F9D76"},
        {"max_width", 980},
        {"server_date", kSampleCompanyToday().toString(Qt::ISODate)},
        {"copy", copyOf(lang)},
        {"sections",
         QJsonArray{
             QJsonObject{{"title", pick(lang, "Contato", "連絡先", "Contact")},
                         {"fields", contact}},
             QJsonObject{{"title", pick(lang, "Reunião", "打ち合わせ", "Meeting")},
                         {"fields", meeting}},
             QJsonObject{{"title", pick(lang, "Revisão", "確認", "Review")}, {"review", true}},
         }},
    };
    return successOf(lang, page, true);
}

// Same structure as `meetingPage()`, with its own fields. The e-mail is optional here and the
// phone required, the reverse of the meeting form, so a request may well arrive without an
// address.
QJsonObject preRegistrationPage(Lang lang)
{
    // "other", the default of the field using this map, is none of these four keys. Sorted by key,
    // they are sent as construction, industry, retail, services.
    const QJsonObject types{{"industry", pick(lang, "Indústria", "製造業", "Industry")},
                            {"retail", pick(lang, "Comércio", "小売", "Retail")},
                            {"services", pick(lang, "Serviços", "サービス", "Services")},
                            {"construction", pick(lang, "Construtora", "建設", "Construction")}};
    const QJsonObject visitModes{
        {"with_address", pick(lang, "Visita no endereço", "住所へ訪問", "Visit at an address")},
        {"without_address", pick(lang, "Sem visita por enquanto", "訪問は未定", "No visit yet")}};
    const QJsonArray company{
        field("company_name", "text", pick(lang, "Empresa", "会社名", "Company"), true),
        field("name", "text", pick(lang, "Responsável", "ご担当者", "Contact person"), true),
        field("company_type", "select", pick(lang, "Ramo de atividade", "業種", "Business area"),
              false, "other", types),
        field("email", "email", pick(lang, "E-mail", "メールアドレス", "E-mail"), false),
        field("phone", "phone", pick(lang, "Telefone", "電話番号", "Phone"), true),
    };
    // `visit_address` stays optional whichever `visit_mode` is chosen, as the fields carry no rule
    // linking one to another. The checkbox starts ticked with the string "1", not a JSON true.
    const QJsonArray project{
        field("needs_summary", "textarea",
              pick(lang, "Necessidade principal", "主なご要望", "Main requirement"), true),
        field("visit_mode", "choice", pick(lang, "Visita técnica", "現地調査", "Site visit"), false,
              "with_address", visitModes),
        field("visit_address", "text",
              pick(lang, "Endereço da visita", "訪問先住所", "Visit address"), false),
        field("expected_delivery", "date", pick(lang, "Prazo desejado", "希望納期", "Wanted by"),
              false),
        field(
            "best_time", "time",
            pick(lang, "Melhor horário para contato", "連絡のつきやすい時間", "Best time to call"),
            false),
        field("accept_contact", "checkbox",
              pick(lang, "Aceito ser contatado pela equipe", "担当者からの連絡を希望します",
                   "I agree to be contacted by the team"),
              false, "1"),
    };
    // Differs from the meeting page in two ways a reader has to handle: there is no "max_width"
    // key, and the accent is written without the leading "#".
    QJsonObject page{
        {"title", pick(lang, "Pré-cadastro de projeto", "プロジェクトの事前登録",
                       "Project pre-registration")},
        {"eyebrow",
         pick(lang, "BRISEL · NOVOS PROJETOS", "ブリゼル・新規案件", "BRISEL · NEW PROJECTS")},
        {"subtitle",
         pick(lang, "Cadastre sua empresa e o projeto; a equipe prepara a visita e o orçamento.",
              "会社とプロジェクトをご登録ください。担当者が訪問と見積を準備します。",
              "Register your company and project; the team prepares the visit and the quote.")},
        {"logo", kLogo},
        {"accent", "1F6FEB"},
        {"server_date", kSampleCompanyToday().toString(Qt::ISODate)},
        {"copy", copyOf(lang)},
        {"sections",
         QJsonArray{
             QJsonObject{{"title", pick(lang, "Empresa", "会社", "Company")}, {"fields", company}},
             QJsonObject{{"title", pick(lang, "Projeto", "プロジェクト", "Project")},
                         {"fields", project}},
             QJsonObject{{"title", pick(lang, "Revisão", "確認", "Review")}, {"review", true}},
         }},
    };
    return successOf(lang, page, false);
}

// Every JSON reply built in this file goes out through here, pages and results of a POST alike. It
// returns void, which lets `send()` write `return answer(...)` to reply and stop in one statement.
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, int status,
            const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Handles the POST of both forms; `kind` is the only difference between them. The checks come
// before any change to the state, so a refused request neither uses up a number nor appears in the
// sent list.
void send(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
          const char *kind)
{
    if (!kSampleAuthorized(server, exchange))
        return;
    // A body that is not valid JSON, or whose top level is not an object, gives an empty object
    // here. It then passes the e-mail check and is stored with empty answers, and "required" is
    // not checked.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    // A missing or non-string e-mail reads as an empty string and does not match. Surrounding
    // spaces are ignored, but the comparison is case-sensitive.
    if (body.value("email").toString().trimmed() == u"bloqueado@exemplo.test")
        return answer(exchange, 422, {{"message", ""}});
    // 42 is used only while the key is absent. The first request reads 42 and stores 43, the
    // second reads 43 and stores 44.
    const int number = server.state().value(kNextKey, 42).toInt();
    server.state().insert(kNextKey, number + 1);
    // Four is a minimum width: 42 becomes "PR-0042", while 12345 would give "PR-12345", not cut
    // short.
    const QString id = QStringLiteral("PR-%1").arg(number, 4, 10, QLatin1Char('0'));
    // This is a copy of the stored list, empty before the first request. The appended entry
    // reaches the state only through the `insert` below.
    QJsonArray sent = server.state().value(kSentKey).toJsonArray();
    sent.append(QJsonObject{{"id", id}, {"kind", kind}, {"answers", body}});
    server.state().insert(kSentKey, sent);
    answer(exchange, 200, {{"id", id}});
}

// No other line names this object; constructing it is what sets up the route. The page is built
// anew for each request, so language and date follow the request rather than the start of the
// server.
const KSampleRoute
    kMeeting("GET", "/api/mobile/brisel/v1/meeting_request_page.php",
             [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                 if (!kSampleAuthorized(server, exchange))
                     return;
                 answer(exchange, 200, meetingPage(kSampleLangOf(exchange->request())));
             });

const KSampleRoute
    kPreRegistration("GET", "/api/mobile/brisel/v1/pre_registration_request_page.php",
                     [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                         if (!kSampleAuthorized(server, exchange))
                             return;
                         answer(exchange, 200,
                                preRegistrationPage(kSampleLangOf(exchange->request())));
                     });

// Shares its path with `kMeeting` and differs by method, so the two paths must be changed
// together.
const KSampleRoute kSendMeeting("POST", "/api/mobile/brisel/v1/meeting_request_page.php",
                                [](KSampleServer &server,
                                   std::shared_ptr<KLocalHttpExchange> exchange) {
                                    send(server, exchange, "meeting");
                                });

// The kind string is stored with each entry and is what tells the two forms apart in the shared
// list.
const KSampleRoute
    kSendPreRegistration("POST", "/api/mobile/brisel/v1/pre_registration_request_page.php",
                         [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
                             send(server, exchange, "pre_registration");
                         });

} // namespace office_requests_sample
} // namespace
