// The server-described guided forms:
//   GET  form_view.php?form=…   "logistics/daskel-route" (a route edit: three sections, one
//        shown only for a refrigerated load, a field shown only with a helper, every field kind,
//        files with `extensions`, `multiple` and `upload`, a repeated code with `matches`), any
//        other form a visitor registration (picture, company code, links)
//   POST form_view.php multipart `action=upload` → {"id"}; `action=create` → the route form's
//        confirmation form (its own nonce) the first time, else the message, reference and QR
//   POST JSON {"action":"delete_attachment","attachment_id"} → {"ok":true}
//   user_registration_page.php, logistics_employee_page.php, public_invoice_page.php: one form
//        each, answered like form_view.php
//   discovery_page.php: a discovery form with two saved drafts (?draft=<id> reopens one);
//        JSON actions "save" (a draft id), "analyze" (an estimate), "create", "share_info",
//        "publish", "send_link"
// Uploads and drafts live as long as the server runs, per workspace host.
#include "multipart.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace guided_forms_sample {

QJsonObject field(const char *name, const char *type, const char *label, QJsonObject extra = {})
{
    extra.insert("name", name);
    extra.insert("type", type);
    extra.insert("label", label);
    return extra;
}

QJsonArray options(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QJsonArray out;
    for (const auto &[value, label] : rows)
        out.append(QJsonObject{{"value", value}, {"label", label}});
    return out;
}

QJsonObject section(const char *title, const char *hint, QJsonArray fields, QJsonObject extra = {})
{
    extra.insert("title", title);
    extra.insert("hint", hint);
    extra.insert("fields", fields);
    return extra;
}

QJsonObject labels()
{
    return {{"next", "Próximo"},
            {"back", "Voltar"},
            {"done", "Enviar"},
            {"save", "Salvar rascunho"},
            {"saved", "Rascunho salvo"},
            {"error_required", "Preencha este campo corretamente."},
            {"drafts", "Rascunhos"},
            {"chat_open", "Conversar com a Quenra"},
            {"assisted_mode", "Modo guiado"}};
}

QJsonObject routeForm()
{
    const QJsonArray route{
        field("route_name", "text", "Nome da rota",
              {{"required", true}, {"value", "Rota Norte 12"}}),
        field("vehicle", "select", "Veículo",
              {{"required", true},
               {"options", options({{"truck-3", "Caminhão 3/4 · ABC-1D23"},
                                    {"van-7", "Van refrigerada · QRS-4T56"},
                                    {"truck-9", "Caminhão toco · XYZ-7K89"}})},
               {"value", "truck-3"}}),
        field("departure", "datetime-local", "Saída",
              {{"required", true}, {"value", "2026-12-21T06:30"}}),
        field("return_day", "date", "Retorno previsto",
              {{"clearable", true}, {"clear_label", "Limpar a data"}}),
        field("stops", "number", "Paradas", {{"min", 1}, {"value", "8"}}),
        field("helper", "check", "Com ajudante"),
        field("helper_name", "text", "Nome do ajudante",
              {{"required", true}, {"when", QJsonObject{{"helper", true}}}}),
        field("cargo", "multi", "Carga",
              {{"required", true},
               {"options",
                options({{"dry", "Seca"}, {"cold", "Refrigerada"}, {"fragile", "Frágil"}})}}),
        field("notes", "textarea", "Observações para o motorista"),
    };
    const QJsonArray cold{
        field("temperature", "number", "Temperatura máxima (°C)",
              {{"required", true}, {"min", -25}}),
        field("seal", "text", "Lacre do baú", {{"min_length", 6}}),
        field("seal_check", "text", "Repita o lacre", {{"matches", "seal"}}),
    };
    const QJsonArray documents{
        field("manifest", "file", "Manifesto (PDF)",
              {{"required", true}, {"upload", true}, {"extensions", QJsonArray{"pdf"}}}),
        field("photos", "file", "Fotos da carga", {{"multiple", true}, {"accept", "image"}}),
        field("contact_email", "email", "E-mail do cliente"),
        field("contact_phone", "tel", "Telefone do cliente"),
        field("signature", "signature", "Assinatura do responsável", {{"required", true}}),
    };
    return {
        {"title", "Editar rota"},
        {"subtitle", "Rota Norte 12 · entrega de segunda-feira"},
        {"color", "#0F766E"},
        {"form_nonce", "route-nonce-1"},
        {"labels", labels()},
        {"sections",
         QJsonArray{section("Rota", "Dados da saída e do veículo.", route),
                    section("Carga refrigerada", "Somente para cargas refrigeradas.", cold,
                            {{"when", QJsonObject{{"cargo", QJsonArray{"cold"}}}}}),
                    section("Documentos", "Anexe o manifesto e as fotos da carga.", documents)}}};
}

QJsonObject routeConfirmation()
{
    const QJsonArray fields{
        field("route_name", "text", "Nome da rota",
              {{"readonly", true}, {"value", "Rota Norte 12"}}),
        field("confirm_driver", "select", "Motorista",
              {{"required", true},
               {"options", options({{"31", "Carlos Lima"}, {"44", "Marina Souza"}})}}),
        field("confirm", "check", "Confirmo os dados da rota", {{"required", true}}),
    };
    return {{"title", "Confirmar rota"},
            {"subtitle", "Revise e escolha o motorista."},
            {"form_nonce", "route-confirm-1"},
            {"labels", labels()},
            {"sections", QJsonArray{section("Confirmação", "", fields)}}};
}

QJsonObject visitorForm()
{
    const QJsonArray fields{
        field("host_photo", "image_preview", "Quem vai receber você",
              {{"url", "/uploads/people/2.jpg"}}),
        field("visitor_name", "text", "Nome completo", {{"required", true}}),
        field("company", "text", "Empresa"),
        field("visit_day", "date", "Dia da visita", {{"required", true}}),
        field("host", "select", "Quem recebe",
              {{"options", options({{"12", "Ana Lima"}, {"15", "Bruno Tanaka"}})}}),
        field("document", "file", "Documento com foto", {{"accept", "image"}}),
    };
    return {{"title", "Cadastro de visitante"},
            {"subtitle", "Preencha antes de chegar à portaria."},
            {"form_nonce", "visitor-nonce-1"},
            {"labels", labels()},
            {"sections", QJsonArray{section("Visita", "", fields,
                                            {{"body", "A portaria funciona das 7h às 19h."},
                                             {"company_code", "ACME-2231"},
                                             {"company_code_label", "Código da empresa"}})}}};
}

QJsonObject registrationForm()
{
    const QJsonArray account{
        field("name", "text", "Nome", {{"required", true}}),
        field("email", "email", "E-mail", {{"required", true}}),
        field("password", "password", "Senha", {{"required", true}, {"min_length", 8}}),
        field("password_check", "password", "Repita a senha", {{"matches", "password"}}),
        field("terms", "check", "Li e aceito os termos de uso", {{"required", true}}),
    };
    const QJsonArray app{
        field("language", "select", "Idioma",
              {{"options", options({{"pt", "Português"}, {"jp", "日本語"}, {"en", "English"}})},
               {"value", "pt"}}),
    };
    return {
        {"title", "Cadastro de usuário"},
        {"subtitle", "Crie o acesso ao aplicativo da empresa."},
        {"form_nonce", "registration-nonce-1"},
        {"labels", labels()},
        {"sections",
         QJsonArray{
             section("Conta", "", account,
                     {{"company_code", "ACME-2231"}, {"company_code_label", "Código da empresa"}}),
             section("Aplicativo", "Baixe o aplicativo e entre com o código.", app,
                     {{"links", QJsonArray{QJsonObject{{"icon", "apple"},
                                                       {"label", "App Store"},
                                                       {"url", "https://apps.example/brisel"}},
                                           QJsonObject{{"icon", "android"},
                                                       {"label", "Google Play"},
                                                       {"url", "https://play.example/brisel"}},
                                           QJsonObject{{"icon", "web"},
                                                       {"label", "Versão web"},
                                                       {"url", "https://brisel.example/"}}}}})}}};
}

QJsonObject employeeForm()
{
    const QJsonArray person{
        field("full_name", "text", "Nome completo", {{"required", true}}),
        field("birth", "date", "Nascimento", {{"required", true}}),
        field("phone", "tel", "Celular", {{"required", true}}),
        field("email", "email", "E-mail"),
    };
    const QJsonArray license{
        field("license", "text", "CNH", {{"required", true}, {"min_length", 9}}),
        field("category", "select", "Categoria",
              {{"required", true},
               {"options", options({{"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}})}}),
        field("license_photo", "file", "Foto da CNH", {{"accept", "image"}, {"required", true}}),
    };
    const QJsonArray work{
        field("shift", "select", "Turno",
              {{"options", options({{"day", "Diurno"}, {"night", "Noturno"}})}}),
        field("start", "date", "Início"),
        field("depots", "multi", "Bases",
              {{"options", options({{"norte", "Norte"}, {"sul", "Sul"}, {"porto", "Porto"}})}}),
    };
    const QJsonArray sign{
        field("agree", "check", "As informações são verdadeiras", {{"required", true}}),
        field("signature", "signature", "Assinatura", {{"required", true}}),
    };
    return {{"protocol", "logistics_employee"},
            {"title", "Cadastro de motorista"},
            {"subtitle", "Logística · novos colaboradores"},
            {"color", "0F766E"},
            {"form_nonce", "employee-nonce-1"},
            {"labels", labels()},
            {"sections",
             QJsonArray{section("Dados pessoais", "", person), section("Habilitação", "", license),
                        section("Trabalho", "", work), section("Assinatura", "", sign)}}};
}

QJsonObject invoiceForm()
{
    const QJsonArray fields{
        field("counterpart_name", "text", "Fornecedor", {{"required", true}}),
        field("supplier_id", "text", "Código do fornecedor", {{"readonly", true}}),
        field("issue_day", "date", "Emissão", {{"required", true}}),
        field("amount", "number", "Valor (¥)", {{"required", true}, {"min", 1}}),
        field("receipt", "file", "Recibo ou nota", {{"required", true}, {"upload", true}}),
    };
    return {{"protocol", "public_invoice"},
            {"title", "Enviar nota fiscal"},
            {"subtitle", "Para fornecedores sem acesso ao sistema."},
            {"form_nonce", "invoice-nonce-1"},
            {"labels", labels()},
            {"sections", QJsonArray{section("Nota", "", fields)}}};
}

QJsonObject discoveryForm(const QString &draft)
{
    const bool reopened = !draft.isEmpty();
    QJsonArray need{
        field("company", "text", "Empresa", {{"required", true}}),
        field("goal", "textarea", "O que você quer resolver?", {{"required", true}}),
        field("areas", "multi", "Áreas",
              {{"options",
                options({{"sales", "Vendas"}, {"stock", "Estoque"}, {"finance", "Financeiro"}})}}),
    };
    if (reopened) {
        QJsonObject company = need[0].toObject();
        company.insert("value", "Padaria Aurora");
        need[0] = company;
        QJsonObject goal = need[1].toObject();
        goal.insert("value", "Controlar o estoque de farinha entre as três lojas.");
        need[1] = goal;
    }
    const QJsonArray scale{
        field("users", "number", "Usuários", {{"required", true}, {"min", 1}}),
        field("deadline", "date", "Prazo desejado"),
    };
    return {
        {"protocol", "discovery"},
        {"title", "Descoberta do projeto"},
        {"subtitle", "Conte o que a sua empresa precisa; salvamos o rascunho."},
        {"form_nonce", "discovery-nonce-1"},
        {"draft_id", reopened ? draft.toInt() : 0},
        {"labels", labels()},
        {"drafts", QJsonArray{QJsonObject{{"id", 4}, {"title", "Padaria Aurora · estoque"}},
                              QJsonObject{{"id", 9}, {"title", "Oficina Sato · agenda"}}}},
        {"sections", QJsonArray{section("Necessidade", "", need), section("Tamanho", "", scale)}}};
}

void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &object,
            int status = 200)
{
    kSampleJson(exchange, status, QJsonDocument(object).toJson(QJsonDocument::Compact));
}

/// The multipart posts of every form page and the JSON attachment removal.
void post(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
          const QString &page)
{
    const KLocalHttpRequest &request = exchange->request();
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        const auto text = [&parts](const char *name) {
            const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
            return part ? QString::fromUtf8(part->value) : QString();
        };
        if (text("action") == u"upload") {
            const QString key = QStringLiteral("guided_forms.upload.") + request.host();
            const int id = server.state().value(key, 10).toInt() + 1;
            server.state().insert(key, id);
            answer(exchange, {{"id", id}});
            return;
        }
        if (text("form_nonce") == u"route-nonce-1") {
            answer(exchange, {{"confirmation_form", routeConfirmation()}});
            return;
        }
        const QString reference = QStringLiteral("%1-%2")
                                      .arg(page.left(3).toUpper())
                                      .arg(QDateTime::currentSecsSinceEpoch() % 100000);
        answer(exchange,
               {{"message", "Formulário enviado. Obrigado!"},
                {"reference", reference},
                {"qr", QStringLiteral("https://%1/f/%2").arg(request.host(), reference)}});
        return;
    }
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value("action").toString() == u"delete_attachment") {
        answer(exchange, {{"ok", true}});
        return;
    }
    answer(exchange, {{"message", "Ação desconhecida"}}, 422);
}

/// The discovery actions.
void discoveryAction(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("action").toString();
    int draft = body.value("draft_id").toInt();
    if (draft == 0) {
        const QString key = QStringLiteral("guided_forms.draft.") + exchange->request().host();
        draft = server.state().value(key, 20).toInt() + 1;
        server.state().insert(key, draft);
    }
    QJsonObject out{{"draft_id", draft}};
    const int users = body.value("answers").toObject().value("users").toVariant().toInt();
    if (action == u"analyze") {
        out.insert("analysis", QJsonObject{{"summary", "Controle de estoque entre lojas"},
                                           {"estimate", 180000 + 9000 * users},
                                           {"weeks", 6}});
    } else if (action == u"create") {
        out.insert("message", "Recebemos a sua descoberta.");
        out.insert("reference", QStringLiteral("DSC-%1").arg(draft));
    } else if (action == u"share_info" || action == u"publish") {
        out.insert(
            "share",
            QJsonObject{
                {"status", action == u"publish" ? "published" : "draft"},
                {"url",
                 QStringLiteral("https://%1/d/%2").arg(exchange->request().host()).arg(draft)}});
    } else if (action == u"send_link") {
        out.insert("share", QJsonObject{{"status", "sent"}});
    } else if (action != u"save") {
        answer(exchange, {{"message", "Ação desconhecida"}}, 422);
        return;
    }
    answer(exchange, out);
}

const KSampleRoute
    kFormView("GET", "/api/mobile/brisel/v1/form_view.php",
              [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                  const QString form = exchange->request().queryValue(QStringLiteral("form"));
                  answer(exchange, form == u"logistics/daskel-route" ? routeForm() : visitorForm());
              });
const KSampleRoute kFormViewPost("POST", "/api/mobile/brisel/v1/form_view.php",
                                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                     post(server, e, QStringLiteral("frm"));
                                 });
const KSampleRoute kRegistration("GET", "/api/mobile/brisel/v1/user_registration_page.php",
                                 [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> e) {
                                     answer(e, registrationForm());
                                 });
const KSampleRoute kRegistrationPost("POST", "/api/mobile/brisel/v1/user_registration_page.php",
                                     [](KSampleServer &server,
                                        std::shared_ptr<KLocalHttpExchange> e) {
                                         post(server, e, QStringLiteral("usr"));
                                     });
const KSampleRoute kEmployee("GET", "/api/mobile/brisel/v1/logistics_employee_page.php",
                             [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> e) {
                                 answer(e, employeeForm());
                             });
const KSampleRoute kEmployeePost("POST", "/api/mobile/brisel/v1/logistics_employee_page.php",
                                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                     post(server, e, QStringLiteral("emp"));
                                 });
const KSampleRoute kInvoice("GET", "/api/mobile/brisel/v1/public_invoice_page.php",
                            [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> e) {
                                answer(e, invoiceForm());
                            });
const KSampleRoute kInvoicePost("POST", "/api/mobile/brisel/v1/public_invoice_page.php",
                                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                    post(server, e, QStringLiteral("inv"));
                                });
const KSampleRoute kDiscovery("GET", "/api/mobile/brisel/v1/discovery_page.php",
                              [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> e) {
                                  answer(e, discoveryForm(
                                                e->request().queryValue(QStringLiteral("draft"))));
                              });
const KSampleRoute kDiscoveryPost("POST", "/api/mobile/brisel/v1/discovery_page.php",
                                  [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                      discoveryAction(server, e);
                                  });

} // namespace guided_forms_sample
