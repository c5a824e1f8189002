// The server-described guided forms:
//   GET  form_view.php?form=…   "logistics/daskel-route" (a route edit: three sections, one
//        shown only for a refrigerated load, a field shown only with a helper, every field kind,
//        files with `extensions`, `multiple` and `upload`, a repeated code with `matches`), any
//        other form a visitor registration (picture, company code, links)
//   POST form_view.php multipart `action=upload` → {"id"}; `action=create` → the route form's
//        confirmation form (its own nonce) the first time, else the message, reference and QR
//   POST JSON {"action":"delete_attachment","attachment_id"} → {"ok":true}
//   user_registration_page.php: one form, answered like form_view.php
//   logistics_employee_page.php: the driver registration (pt, ja, en); GET `action=postal_lookup`
//        (`postal_code` "4600002" has two addresses, "4500002" one, any other none) and
//        `action=availability` (four vehicles and two cards; every second call one vehicle has
//        been taken meanwhile)
//   public_invoice_page.php: the supplier invoice (pt, ja, en) in three sections; GET
//        `action=supplier_lookup` with `q` (a dozen suppliers, by part of the name) or
//        `supplier_id` (the profile: default title code, due date); multipart
//        `action=receipt_ocr` reads the document `image_file` after a second, by its name
//   discovery_page.php: a discovery form (pt, ja, en) with two saved drafts (?draft=<id> reopens
//        one); JSON actions "save" (a draft id), "analyze" (the analysis and its hours),
//        "guided" (a scripted guided session: two questions, then ready with answers),
//        "assist" (a chat reply), "create" (quote 88), "share_info" (the contact; the link once
//        published), "publish", "send_link"
// Uploads, drafts, guided sessions and links live as long as the server runs, per workspace
// host. Every form's texts in pt, ja or en by ui_lang.
#include "multipart.h"
#include "sample_company.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace guided_forms_sample {

/// The route, visitor and registration forms' texts in the languages the workspace answers in.
const KSamplePhrase kGuidedFormPhrases[] = {
    {"Próximo", "次へ", "Next"},
    {"Voltar", "戻る", "Back"},
    {"Enviar", "送信", "Send"},
    {"Salvar rascunho", "下書き保存", "Save draft"},
    {"Rascunho salvo", "下書きを保存しました", "Draft saved"},
    {"Preencha este campo corretamente.", "この項目を正しく入力してください。",
     "Fill in this field correctly."},
    {"Rascunhos", "下書き", "Drafts"},
    {"Conversar com a Quenra", "Quenraに相談", "Chat with Quenra"},
    {"Modo guiado", "ガイドモード", "Guided mode"},
    {"Nome da rota", "ルート名", "Route name"},
    {"Veículo", "車両", "Vehicle"},
    {"Caminhão 3/4 · ABC-1D23", "3/4トントラック · ABC-1D23", "3/4 truck · ABC-1D23"},
    {"Van refrigerada · QRS-4T56", "冷蔵バン · QRS-4T56", "Refrigerated van · QRS-4T56"},
    {"Caminhão toco · XYZ-7K89", "単車トラック · XYZ-7K89", "Rigid truck · XYZ-7K89"},
    {"Saída", "出発", "Departure"},
    {"Retorno previsto", "帰着予定", "Expected return"},
    {"Limpar a data", "日付をクリア", "Clear the date"},
    {"Paradas", "立ち寄り数", "Stops"},
    {"Com ajudante", "助手あり", "With a helper"},
    {"Nome do ajudante", "助手の名前", "Helper's name"},
    {"Carga", "積荷", "Load"},
    {"Seca", "常温", "Dry"},
    {"Refrigerada", "冷蔵", "Refrigerated"},
    {"Frágil", "割れ物", "Fragile"},
    {"Observações para o motorista", "ドライバーへのメモ", "Notes for the driver"},
    {"Temperatura máxima (°C)", "最高温度 (°C)", "Maximum temperature (°C)"},
    {"Lacre do baú", "荷台の封印", "Cargo seal"},
    {"Repita o lacre", "封印番号を再入力", "Repeat the seal"},
    {"Manifesto (PDF)", "積荷目録 (PDF)", "Manifest (PDF)"},
    {"Fotos da carga", "積荷の写真", "Photos of the load"},
    {"E-mail do cliente", "顧客のメール", "Client's e-mail"},
    {"Telefone do cliente", "顧客の電話", "Client's phone"},
    {"Assinatura do responsável", "責任者の署名", "Signature of the person in charge"},
    {"Editar rota", "ルートを編集", "Edit route"},
    {"Rota Norte 12 · entrega de segunda-feira", "Rota Norte 12 · 月曜日の配送",
     "Rota Norte 12 · Monday delivery"},
    {"Rota", "ルート", "Route"},
    {"Dados da saída e do veículo.", "出発と車両の情報。", "Departure and vehicle details."},
    {"Carga refrigerada", "冷蔵の積荷", "Refrigerated load"},
    {"Somente para cargas refrigeradas.", "冷蔵の積荷のみ。", "For refrigerated loads only."},
    {"Documentos", "書類", "Documents"},
    {"Anexe o manifesto e as fotos da carga.", "積荷目録と積荷の写真を添付してください。",
     "Attach the manifest and the photos of the load."},
    {"Motorista", "ドライバー", "Driver"},
    {"Confirmo os dados da rota", "ルートの内容を確認しました", "I confirm the route's details"},
    {"Confirmar rota", "ルートの確認", "Confirm route"},
    {"Revise e escolha o motorista.", "確認してドライバーを選んでください。",
     "Review and choose the driver."},
    {"Confirmação", "確認", "Confirmation"},
    {"Quem vai receber você", "お迎えする担当者", "Who will welcome you"},
    {"Nome completo", "氏名", "Full name"},
    {"Empresa", "会社", "Company"},
    {"Dia da visita", "来訪日", "Visit day"},
    {"Quem recebe", "担当者", "Host"},
    {"Documento com foto", "写真付き身分証", "Photo ID"},
    {"Cadastro de visitante", "来訪者登録", "Visitor registration"},
    {"Preencha antes de chegar à portaria.", "受付に着く前に入力してください。",
     "Fill in before you reach the front desk."},
    {"Visita", "来訪", "Visit"},
    {"A portaria funciona das 7h às 19h.", "受付は7時から19時までです。",
     "The front desk is open from 7 am to 7 pm."},
    {"Código da empresa", "会社コード", "Company code"},
    {"Nome", "名前", "Name"},
    {"E-mail", "メール", "E-mail"},
    {"Senha", "パスワード", "Password"},
    {"Repita a senha", "パスワードを再入力", "Repeat the password"},
    {"Li e aceito os termos de uso", "利用規約を読み、同意します",
     "I have read and accept the terms of use"},
    {"Idioma", "言語", "Language"},
    {"Cadastro de usuário", "ユーザー登録", "User registration"},
    {"Crie o acesso ao aplicativo da empresa.", "会社のアプリへのアクセスを作成します。",
     "Create your access to the company's app."},
    {"Conta", "アカウント", "Account"},
    {"Aplicativo", "アプリ", "App"},
    {"Baixe o aplicativo e entre com o código.", "アプリをダウンロードしてコードで入ってください。",
     "Download the app and sign in with the code."},
    {"Versão web", "Web 版", "Web version"},
    {"Envie o documento.", "書類を送ってください。", "Send the document."},
    {"Formulário enviado. Obrigado!", "フォームを送信しました。ありがとうございました!",
     "Form sent. Thank you!"},
    {"Ação desconhecida", "不明な操作です", "Unknown action"},
};

// Builds one field description as plain JSON. The three fixed keys are inserted after whatever
// `extra` holds, so a "name", "type" or "label" in `extra` would be replaced by the argument. The
// label is the Portuguese text; answer() puts in the asked language from kGuidedFormPhrases, so a
// new label needs its row there with the same wording.
QJsonObject field(const char *name, const char *type, const char *label, QJsonObject extra = {})
{
    extra.insert("name", name);
    extra.insert("type", type);
    extra.insert("label", label);
    return extra;
}

// Turns value/label pairs into the array a select or multi field offers, in the order written. The
// values stay as they are in each language and come back as the answer; the labels are Portuguese
// texts for answer() to translate.
QJsonArray options(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QJsonArray out;
    for (const auto &[value, label] : rows)
        out.append(QJsonObject{{"value", value}, {"label", label}});
    return out;
}

// Builds one section around its fields, with the same rule as field(): title, hint and fields win
// over keys of the same name in `extra`. The extras are what makes a section special, such as
// `when`, `body`, `company_code` or `links`. An empty hint is still sent, as an empty text.
QJsonObject section(const char *title, const char *hint, QJsonArray fields, QJsonObject extra = {})
{
    extra.insert("title", title);
    extra.insert("hint", hint);
    extra.insert("fields", fields);
    return extra;
}

// Button and message texts shared by the route, confirmation, visitor and registration forms. They
// are Portuguese here and translated on the way out by answer(); the employee, invoice and
// discovery forms take theirs from the KSampleText tables, already in the asked language.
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

// The fullest of the forms described with field(). Its rules (`required`, `min`, `when`,
// `matches`) travel as data for the client that draws the form; post() decides its reply from the
// action and the nonce and does not look at them.
QJsonObject routeForm()
{
    // Prefilled values are texts even for a number field ("8" stops), while limits such as `min`
    // are JSON numbers. `helper_name` is required and also has a `when`, which ties it to `helper`
    // being true, so the requirement concerns a route with a helper. The key inside `when` is the
    // other field's name: renaming `helper` means changing it there too.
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
    // `min` is negative because a frozen load may be carried below zero: -18 fits, -30 does not.
    // `seal_check` names its partner through `matches`, so "seal" must stay the name of the field
    // above it. The seal has a minimum length but is not marked required.
    const QJsonArray cold{
        field("temperature", "number", "Temperatura máxima (°C)",
              {{"required", true}, {"min", -25}}),
        field("seal", "text", "Lacre do baú", {{"min_length", 6}}),
        field("seal_check", "text", "Repita o lacre", {{"matches", "seal"}}),
    };
    // The two file fields show different ways to send files. `manifest` has `upload`, which goes
    // with the `action=upload` branch of post() that returns an id, and limits the type by
    // extension; `photos` takes several files and limits them with `accept` instead.
    const QJsonArray documents{
        field("manifest", "file", "Manifesto (PDF)",
              {{"required", true}, {"upload", true}, {"extensions", QJsonArray{"pdf"}}}),
        field("photos", "file", "Fotos da carga", {{"multiple", true}, {"accept", "image"}}),
        field("contact_email", "email", "E-mail do cliente"),
        field("contact_phone", "tel", "Telefone do cliente"),
        field("signature", "signature", "Assinatura do responsável", {{"required", true}}),
    };
    // The nonce is the value post() compares to tell this form from the others, so both places
    // must change together. The refrigerated section's `when` holds an array, since `cargo` is a
    // multi field: it asks for "cold" among the chosen loads, where the helper condition compares
    // with a single true.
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

// The second step of the route form, returned by post() inside `confirmation_form`. It must carry
// a nonce of its own: with the route form's nonce, sending it would bring back the confirmation
// again and the final message would never be reached.
QJsonObject routeConfirmation()
{
    // The route name is a fixed text, the same as the value routeForm() starts with, and not the
    // name that was just posted. It is marked readonly; what the visitor supplies here is the
    // driver and the check.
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

// The form given for a `form` value other than the route's, a missing one included. Its nonce
// differs from the route form's, so post() answers it at once with the message and reference,
// without a confirmation step.
QJsonObject visitorForm()
{
    // `host_photo` is a field that shows something and takes no answer: it has a `url` where the
    // others have a `value`. `document` takes an image but has no `upload`, unlike the route
    // form's manifest.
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
    // The opening hours go in the section's `body`, apart from the hint, which is empty here. The
    // company code and its label are also section extras, not fields, so they are shown to the
    // visitor and are not part of the answers.
    return {{"title", "Cadastro de visitante"},
            {"subtitle", "Preencha antes de chegar à portaria."},
            {"form_nonce", "visitor-nonce-1"},
            {"labels", labels()},
            {"sections", QJsonArray{section("Visita", "", fields,
                                            {{"body", "A portaria funciona das 7h às 19h."},
                                             {"company_code", "ACME-2231"},
                                             {"company_code_label", "Código da empresa"}})}}};
}

// The registration form has two sections: the account to create, then the app with its language
// and download links. It goes through answer() like the visitor form, so its texts are written in
// Portuguese and looked up in kGuidedFormPhrases.
QJsonObject registrationForm()
{
    // `password_check` has only `matches`, with no length of its own: equality with `password`,
    // which needs at least eight characters, already carries that rule over. The name given in
    // `matches` must follow a rename of `password`.
    const QJsonArray account{
        field("name", "text", "Nome", {{"required", true}}),
        field("email", "email", "E-mail", {{"required", true}}),
        field("password", "password", "Senha", {{"required", true}, {"min_length", 8}}),
        field("password_check", "password", "Repita a senha", {{"matches", "password"}}),
        field("terms", "check", "Li e aceito os termos de uso", {{"required", true}}),
    };
    // Each language is named in itself, so its speakers can recognise it whatever language the
    // page is in. These three names have no row in kGuidedFormPhrases for that reason.
    const QJsonArray app{
        field("language", "select", "Idioma",
              {{"options", options({{"pt", "Português"}, {"jp", "日本語"}, {"en", "English"}})},
               {"value", "pt"}}),
    };
    // The company code belongs to the account section and the links to the app section; both are
    // passed through section()'s `extra`. Of the three link labels only the web one has a row in
    // kGuidedFormPhrases, the store names being the same in each language.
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

/// The texts of the discovery form and its assistants.
const KSampleText kDiscoveryLabels[] = {
    {"next", "Próximo", "次へ", "Next"},
    {"back", "Voltar", "戻る", "Back"},
    {"done", "Criar proposta", "提案を作成", "Create proposal"},
    {"save", "Salvar rascunho", "下書き保存", "Save draft"},
    {"saved", "Rascunho salvo", "下書きを保存しました", "Draft saved"},
    {"error_required", "Preencha este campo corretamente.", "この項目を正しく入力してください。",
     "Fill in this field correctly."},
    {"drafts", "Rascunhos", "下書き", "Drafts"},
    {"chat_open", "Conversar com a Quenra", "Quenraに相談", "Chat with Quenra"},
    {"assisted_mode", "Modo guiado", "ガイドモード", "Guided mode"},
    {"assisted_hint", "Responda algumas perguntas e a Quenra preenche o formulário.",
     "いくつかの質問に答えると、Quenraがフォームを入力します。",
     "Answer a few questions and Quenra fills in the form."},
    {"guided_text", "Ou escreva com as suas palavras", "または自由に入力",
     "Or write in your own words"},
    {"guided_ready", "Pronto: as respostas foram levadas ao formulário.",
     "準備完了：回答をフォームに反映しました。", "Ready: the answers went into the form."},
    {"guided_start", "Começar", "開始", "Start"},
    {"guided_finish", "Concluir", "完了", "Finish"},
    {"chat_title", "Quenra · assistente", "Quenra・アシスタント", "Quenra · assistant"},
    {"chat_context_note", "A Quenra vê as respostas do formulário, não os seus outros dados.",
     "Quenraはフォームの回答のみを参照します。",
     "Quenra sees the form's answers, none of your other data."},
    {"chat_placeholder", "Pergunte sobre prazos, escopo ou custos", "期間・範囲・費用について質問",
     "Ask about timing, scope or costs"},
    {"chat_send", "Enviar", "送信", "Send"},
    {"review", "Análise da descoberta", "ヒアリング分析", "Discovery analysis"},
    {"estimate_note", "Revise a análise antes de criar a proposta; tudo pode ser editado.",
     "提案を作成する前に分析を確認してください。すべて編集できます。",
     "Check the analysis before creating the proposal; everything can be edited."},
    {"estimate", "Estimativa", "見積", "Estimate"},
    {"summary", "Resumo", "概要", "Summary"},
    {"approach", "Abordagem", "進め方", "Approach"},
    {"scope", "Escopo (um item por linha)", "範囲（1行に1項目）", "Scope (one item per line)"},
    {"assumptions", "Premissas", "前提条件", "Assumptions"},
    {"questions", "Perguntas em aberto", "未解決の質問", "Open questions"},
    {"hours_min", "Horas (mínimo)", "工数（最小・時間）", "Hours (minimum)"},
    {"hours_max", "Horas (máximo)", "工数（最大・時間）", "Hours (maximum)"},
    {"created", "Proposta criada", "提案を作成しました", "Proposal created"},
    {"share_title", "Compartilhar", "共有", "Share"},
    {"share_hint", "Envie o resultado ao cliente por link, e-mail ou SMS.",
     "結果をリンク・メール・SMSでお客様に送れます。",
     "Send the result to the customer by link, e-mail or SMS."},
    {"share_copy", "Copiar link", "リンクをコピー", "Copy link"},
    {"share_copied", "Link copiado.", "リンクをコピーしました。", "Link copied."},
    {"share_email", "Enviar por e-mail", "メールで送信", "Send by e-mail"},
    {"share_sms", "Enviar por SMS", "SMSで送信", "Send by SMS"},
    {"share_publish", "Publicar link", "リンクを公開", "Publish link"},
    {"share_sent", "Link enviado.", "リンクを送信しました。", "Link sent."},
    {"share_failed", "Não foi possível enviar.", "送信できませんでした。", "Could not send."},
};

/// The texts of the supplier invoice and the driver registration.
const KSampleText kFormLabels[] = {
    {"next", "Próximo", "次へ", "Next"},
    {"back", "Voltar", "戻る", "Back"},
    {"done", "Enviar", "送信", "Send"},
    {"error_required", "Preencha este campo corretamente.", "この項目を正しく入力してください。",
     "Fill in this field correctly."},
};

// Builds the driver registration directly in `lang`. The texts stand here in three languages side
// by side, so adding one needs no row in kGuidedFormPhrases, unlike the forms made with field()
// and section().
QJsonObject employeeForm(KSampleLang lang)
{
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Does the work of field() for a label that is already a QString, as t() gives it. The same
    // override rule holds: name, type and label replace keys of the same name in `extra`.
    const auto f = [](const char *name, const char *type, const QString &label,
                      QJsonObject extra = {}) {
        extra.insert("name", name);
        extra.insert("type", type);
        extra.insert("label", label);
        return extra;
    };
    // The postal code is held in a field named `postal_box`, while the lookup in employeeTools()
    // reads it from the query as `postal_code`. The two names are not interchangeable: one belongs
    // to the submitted form, the other to the GET request that finds an address.
    const QJsonArray person{
        f("full_name", "text", t("Nome completo", "氏名", "Full name"), {{"required", true}}),
        f("birth", "date", t("Nascimento", "生年月日", "Date of birth"), {{"required", true}}),
        f("phone", "tel", t("Celular", "携帯電話", "Mobile phone"), {{"required", true}}),
        f("email", "email", t("E-mail", "メール", "E-mail")),
        f("postal_box", "text", t("CEP (código postal)", "郵便番号", "Postal code"),
          {{"required", true}}),
        f("address", "textarea", t("Endereço", "住所", "Address"), {{"required", true}}),
    };
    // The licence categories use the same letter as value and label, so they need no translation
    // and can go through options(). The photo is required and restricted to images.
    const QJsonArray license{
        f("license", "text", t("Carteira de motorista", "運転免許証番号", "Driving licence"),
          {{"required", true}, {"min_length", 9}}),
        f("category", "select", t("Categoria", "種類", "Category"),
          {{"required", true},
           {"options", options({{"B", "B"}, {"C", "C"}, {"D", "D"}, {"E", "E"}})}}),
        f("license_photo", "file", t("Foto da carteira", "免許証の写真", "Licence photo"),
          {{"accept", "image"}, {"required", true}}),
    };
    // `vehicle_id` and `fuel_card_id` are selects sent without options. Their choices come from
    // the `action=availability` answer of employeeTools(), which lists vehicles and cards with an
    // id and a label. `vehicle_id` is required, so the form cannot be completed from this
    // description alone; the card may stay empty.
    const QJsonArray work{
        f("shift", "select", t("Turno", "勤務帯", "Shift"),
          {{"options",
            QJsonArray{
                QJsonObject{{"value", "day"}, {"label", t("Diurno", "日勤", "Day")}},
                QJsonObject{{"value", "night"}, {"label", t("Noturno", "夜勤", "Night")}}}}}),
        f("start", "date", t("Início", "勤務開始日", "Start date")),
        f("vehicle_id", "select", t("Veículo", "車両", "Vehicle"), {{"required", true}}),
        f("fuel_card_id", "select", t("Cartão de combustível", "給油カード", "Fuel card")),
        f("depots", "multi", t("Bases", "拠点", "Depots"),
          {{"options",
            QJsonArray{QJsonObject{{"value", "norte"}, {"label", t("Norte", "北", "North")}},
                       QJsonObject{{"value", "sul"}, {"label", t("Sul", "南", "South")}},
                       QJsonObject{{"value", "porto"}, {"label", t("Porto", "港", "Port")}}}}}),
    };
    const QJsonArray sign{
        f("agree", "check",
          t("As informações são verdadeiras", "上記の内容に相違ありません",
            "The information is true"),
          {{"required", true}}),
        f("signature", "signature", t("Assinatura", "署名", "Signature"), {{"required", true}}),
    };
    // A short form of section() for titles already in the asked language. No section of this form
    // has a hint, so an empty one is written for each of them and the key is always present.
    const auto part = [](const QString &title, const QJsonArray &fields) {
        return QJsonObject{{"title", title}, {"hint", ""}, {"fields", fields}};
    };
    // `availability_count` is sent with its marks still in place, to be filled by the receiver: %v
    // is the number of vehicles and %c that of cards. With the first availability answer, four
    // vehicles and two cards, the English text becomes "4 vehicles · 2 cards free". Letters in
    // place of positions let each translation order the counts as it needs, and a new translation
    // must keep both.
    return {
        {"protocol", "logistics_employee"},
        {"title", t("Cadastro de motorista", "ドライバー登録", "Driver registration")},
        {"subtitle",
         t("Logística · novos colaboradores", "物流・新規スタッフ", "Logistics · new staff")},
        {"color", "0F766E"},
        {"form_nonce", "employee-nonce-1"},
        {"labels", kSampleTexts(lang, kFormLabels)},
        {"tools", QJsonObject{{"availability_count",
                               t("%v veículos · %c cartões livres", "空き車両 %v台・カード %c枚",
                                 "%v vehicles · %c cards free")}}},
        {"sections", QJsonArray{part(t("Dados pessoais", "個人情報", "Personal details"), person),
                                part(t("Habilitação", "運転免許", "Licence"), license),
                                part(t("Trabalho", "勤務", "Work"), work),
                                part(t("Assinatura", "署名", "Signature"), sign)}}};
}

/// The departments an invoice is booked to (`value` "0" stands for none chosen).
QJsonArray departmentOptions(KSampleLang lang)
{
    const auto option = [lang](const char *value, const char *pt, const char *ja, const char *en) {
        return QJsonObject{{"value", value}, {"label", kSamplePick(lang, pt, ja, en)}};
    };
    // The word "Sales" stands in the label of option 3 in each of the three languages and in no
    // other label. That is what lets the department suggested by receiptReading(), the text "
    // Sales ", be found by its name whichever language the form is in. Dropping the word from one
    // translation breaks the match there.
    return {option("0", "— escolha —", "— 選択 —", "— choose —"),
            option("3", "Comercial (Sales)", "営業部 (Sales)", "Sales Dept"),
            option("5", "Administrativo", "総務部", "Administration"),
            option("7", "Logística", "物流部", "Logistics"),
            option("9", "Fábrica", "工場", "Factory")};
}

// Builds the supplier invoice in `lang`. Its select values are the fixed side of two other
// answers: the supplier profile from invoiceTools() and the reading from receiptReading() both
// refer to them, so changing a value here means checking those as well.
QJsonObject invoiceForm(KSampleLang lang)
{
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    const auto f = [](const char *name, const char *type, const QString &label,
                      QJsonObject extra = {}) {
        extra.insert("name", name);
        extra.insert("type", type);
        extra.insert("label", label);
        return extra;
    };
    // Pairs a stable value with a label already in the asked language. The file's options() cannot
    // serve here, since it takes plain C strings and t() returns a QString.
    const auto choice = [](const char *value, const QString &label) {
        return QJsonObject{{"value", value}, {"label", label}};
    };
    // The currency starts as "JPY" in capitals, while receiptReading() reports "jpy": the two meet
    // only when case is disregarded. The department list includes its "0" entry, which stands for
    // no choice, so a value being present does not mean that a department was chosen.
    const QJsonArray document{
        f("attachments", "file",
          t("Documento (foto ou PDF)", "書類（写真・PDF）", "Document (photo or PDF)"),
          {{"multiple", true}, {"extensions", QJsonArray{"jpg", "jpeg", "png", "webp", "pdf"}}}),
        f("issue_date", "date", t("Data de emissão", "発行日", "Issue date"), {{"required", true}}),
        f("billing_document_number", "text",
          t("Número do documento", "書類番号", "Document number")),
        f("currency", "select", t("Moeda", "通貨", "Currency"),
          {{"value", "JPY"},
           {"options", QJsonArray{choice("JPY", t("Iene (JPY)", "日本円 (JPY)", "Yen (JPY)")),
                                  choice("USD", t("Dólar (USD)", "米ドル (USD)", "Dollar (USD)")),
                                  choice("BRL", t("Real (BRL)", "レアル (BRL)", "Real (BRL)"))}}}),
        f("department_id", "select", t("Departamento", "部署", "Department"),
          {{"options", departmentOptions(lang)}}),
    };
    // `min` 1 makes a total of zero unacceptable. This matters after a reading that missed the
    // total: receiptReading() then reports "0", which does not satisfy the field, and the visitor
    // has to type the amount. The amount before tax is optional and has no limit.
    const QJsonArray amounts{
        f("entry_type", "select", t("Tipo de lançamento", "計上区分", "Entry type"),
          {{"required", true},
           {"options", QJsonArray{choice("expense", t("Despesa", "経費", "Expense")),
                                  choice("purchase", t("Compra", "仕入", "Purchase")),
                                  choice("service", t("Serviço", "外注費", "Service"))}}}),
        f("total_amount", "number",
          t("Total com impostos (¥)", "税込合計（円）", "Total with tax (¥)"),
          {{"required", true}, {"min", 1}}),
        f("amount", "number",
          t("Valor sem impostos (¥)", "税抜金額（円）", "Amount before tax (¥)")),
    };
    // `supplier_id` is readonly: it is meant to come from a supplier picked in the lookup, whose
    // items carry an id, while `counterpart_name` can be typed freely. Only the name is required,
    // so a supplier missing from the list can still be entered. The type codes offered are NF, RC
    // and FT; a profile may name another one.
    const QJsonArray supplier{
        f("counterpart_name", "text", t("Fornecedor", "仕入先", "Supplier"), {{"required", true}}),
        f("supplier_id", "text", t("Código do fornecedor", "仕入先コード", "Supplier code"),
          {{"readonly", true}}),
        f("document_title_code", "select", t("Tipo de documento", "書類区分", "Document type"),
          {{"options", QJsonArray{choice("NF", t("Nota fiscal", "請求書", "Invoice")),
                                  choice("RC", t("Recibo", "領収書", "Receipt")),
                                  choice("FT", t("Fatura", "納品書兼請求書", "Bill"))}}}),
        f("due_date", "date", t("Vencimento", "支払期日", "Due date")),
    };
    const auto part = [](const QString &title, const QString &hint, const QJsonArray &fields) {
        return QJsonObject{{"title", title}, {"hint", hint}, {"fields", fields}};
    };
    // Three sections in the order document, amounts, supplier, so that the reading of the document
    // can come before the fields it fills. Only the first has a hint, which tells the visitor
    // about that reading.
    return {
        {"protocol", "public_invoice"},
        {"title", t("Enviar nota fiscal", "請求書の送付", "Send an invoice")},
        {"subtitle", t("Para fornecedores sem acesso ao sistema.", "システムを使わない仕入先向け",
                       "For suppliers without access to the system.")},
        {"form_nonce", "invoice-nonce-1"},
        {"labels", kSampleTexts(lang, kFormLabels)},
        {"sections",
         QJsonArray{part(t("Documento", "書類", "Document"),
                         t("Fotografe ou escolha o documento; lemos os dados para você.",
                           "書類を撮影または選択すると、内容を読み取ります。",
                           "Photograph or pick the document; we read its data for you."),
                         document),
                    part(t("Valores", "金額", "Amounts"), QString(), amounts),
                    part(t("Fornecedor", "仕入先", "Supplier"), QString(), supplier)}}};
}

// Builds the discovery form, blank or reopened. Any text in `draft` counts as reopening and brings
// the same prefilled company and goal, whichever id it is; only `draft_id` in the result follows
// the text.
QJsonObject discoveryForm(const QString &draft, KSampleLang lang)
{
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    const auto f = [](const char *name, const char *type, const QString &label,
                      QJsonObject extra = {}) {
        extra.insert("name", name);
        extra.insert("type", type);
        extra.insert("label", label);
        return extra;
    };
    const auto choice = [](const char *value, const QString &label) {
        return QJsonObject{{"value", value}, {"label", label}};
    };
    const bool reopened = !draft.isEmpty();
    // `company` and `goal` are kept as separate objects, not const, because a reopened draft adds
    // a value to them. This has to happen before they are put into `need`: the array takes copies,
    // and a later insert would not reach the form.
    QJsonObject company =
        f("company", "text", t("Empresa", "会社名", "Company"), {{"required", true}});
    QJsonObject goal =
        f("goal", "textarea",
          t("O que você quer resolver?", "解決したいことは？", "What do you want to solve?"),
          {{"required", true}});
    // A new form leaves the `value` key out altogether instead of sending an empty one. The
    // company name is the same in each language, and the goal is picked in the asked one.
    if (reopened) {
        company.insert("value", "Padaria Aurora");
        goal.insert("value", t("Controlar o estoque de farinha entre as três lojas.",
                               "3店舗間の小麦粉の在庫を管理したい。",
                               "Track the flour stock across the three shops."));
    }
    // The values of `areas` (sales, stock, finance) are the same words as the option ids of the
    // second question in guidedStep(). The guided session nevertheless ends with answers for goal,
    // users and budget, and none for this field.
    const QJsonArray need{
        company,
        goal,
        f("areas", "multi", t("Áreas", "対象業務", "Areas"),
          {{"options", QJsonArray{choice("sales", t("Vendas", "販売", "Sales")),
                                  choice("stock", t("Estoque", "在庫", "Stock")),
                                  choice("finance", t("Financeiro", "経理", "Finance"))}}}),
    };
    // The budget values are shared with guidedStep(), whose ready answer names "100k_300k", and
    // `users` receives "12" from it. Renaming a field or a value here without changing it there
    // would leave the guided answer pointing at nothing.
    const QJsonArray scale{
        f("users", "number", t("Usuários", "利用者数", "Users"), {{"required", true}, {"min", 1}}),
        f("budget", "select", t("Orçamento", "予算", "Budget"),
          {{"options",
            QJsonArray{
                choice("until_100k", t("Até ¥100000", "10万円まで", "Up to ¥100000")),
                choice("100k_300k", t("¥100000 a ¥300000", "10万〜30万円", "¥100000 to ¥300000")),
                choice("over_300k", t("Acima de ¥300000", "30万円超", "Over ¥300000"))}}}),
        f("deadline", "date", t("Prazo desejado", "希望納期", "Desired deadline")),
    };
    const auto part = [](const QString &title, const QJsonArray &fields) {
        return QJsonObject{{"title", title}, {"hint", ""}, {"fields", fields}};
    };
    // `draft_id` 0 means that there is no draft yet, and discoveryAction() reads it the same way:
    // it gives a new number when 0 comes back. A `draft` that is not a number also becomes 0
    // through toInt(). The two listed drafts are fixed, with ids 4 and 9, below the first number
    // given to a new draft (21), so they cannot be confused with one.
    return {{"protocol", "discovery"},
            {"title", t("Descoberta do projeto", "プロジェクトのヒアリング", "Project discovery")},
            {"subtitle", t("Conte o que a sua empresa precisa; salvamos o rascunho.",
                           "御社の課題を教えてください。下書きは保存されます。",
                           "Tell us what your company needs; we keep the draft.")},
            {"form_nonce", "discovery-nonce-1"},
            {"draft_id", reopened ? draft.toInt() : 0},
            {"rate", 8000},
            {"labels", kSampleTexts(lang, kDiscoveryLabels)},
            {"drafts", QJsonArray{QJsonObject{{"id", 4},
                                              {"title", t("Padaria Aurora · estoque",
                                                          "パダリア・アウロラ・在庫",
                                                          "Padaria Aurora · stock")}},
                                  QJsonObject{{"id", 9},
                                              {"title", t("Oficina Sato · agenda", "佐藤整備・予約",
                                                          "Sato Garage · bookings")}}}},
            {"sections", QJsonArray{part(t("Necessidade", "ニーズ", "Need"), need),
                                    part(t("Tamanho", "規模", "Size"), scale)}}};
}

/// Answers `object`; the texts of the forms written here in Portuguese put in the asked
/// language (the others are made in it).
void answer(const std::shared_ptr<KLocalHttpExchange> &exchange, const QJsonObject &object,
            int status = 200)
{
    // The language comes from the request being answered, not from the caller, so errors are
    // translated like the forms. Objects built in the asked language pass through here too. The
    // table holds just the texts written in this file in Portuguese; a phrase added to such a form
    // or message must be added there with the identical Portuguese wording.
    kSampleJson(exchange, status,
                QJsonDocument(kSampleInLanguage(object, kSampleLangOf(exchange->request()),
                                                kGuidedFormPhrases))
                    .toJson(QJsonDocument::Compact));
}

// Declared ahead because post() calls it and its body stands at the end, beside the invoice's
// other data. It replies by itself a second later, so a caller must return without answering.
void receiptReading(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                    const QString &fileName);

/// The multipart posts of every form page and the JSON attachment removal.
void post(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
          const QString &page)
{
    // `page` is used only for the prefix of the reference. The branches do not depend on it, so an
    // upload or a receipt reading is answered the same way on whichever form page it is posted to.
    const KLocalHttpRequest &request = exchange->request();
    // A multipart body is handled entirely inside this block, each path of which returns; the JSON
    // reading below is for the requests without one. `parts` stays alive through the block, which
    // the pointers obtained from kSamplePart() rely on.
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        // Gives a missing part as an empty text, so the comparisons below simply fail for it and
        // no branch has to test for null.
        const auto text = [&parts](const char *name) {
            const KSamplePart *part = kSamplePart(*parts, QString::fromLatin1(name));
            return part ? QString::fromUtf8(part->value) : QString();
        };
        // The action is tested before the nonce on purpose of order: a request that names an
        // action gets that action's answer even if it also carries the form's nonce, and never the
        // confirmation form.
        if (text("action") == u"receipt_ocr") {
            const KSamplePart *file = kSamplePart(*parts, QStringLiteral("image_file"));
            // A part called image_file that is plain text is refused like a missing one, since the
            // reading works from the file's name. The refusal is a 422 with a translated message.
            if (!file || !file->file) {
                answer(exchange, {{"message", "Envie o documento."}}, 422);
                return;
            }
            // Nothing is answered yet at this return. receiptReading() holds the exchange and
            // replies from its timer; answering here as well would give the request two replies.
            receiptReading(server, exchange, file->fileName);
            return;
        }
        if (text("action") == u"upload") {
            // The counter is kept under the host, so each workspace numbers its uploads
            // separately. It starts from 10 when nothing is stored: the first upload gets 11, the
            // next 12. Only the number is kept, not the file.
            const QString key = QStringLiteral("guided_forms.upload.") + request.host();
            const int id = server.state().value(key, 10).toInt() + 1;
            server.state().insert(key, id);
            answer(exchange, {{"id", id}});
            return;
        }
        // The confirmation step is decided by the nonce alone, with no memory of earlier posts.
        // Posting the route form twice therefore gives the confirmation form twice; posting the
        // confirmation form, with its own nonce, passes on to the final answer.
        if (text("form_nonce") == u"route-nonce-1") {
            answer(exchange, {{"confirmation_form", routeConfirmation()}});
            return;
        }
        // The prefix is the page's first three letters in capitals and the rest the last digits of
        // the clock in seconds. For "frm" at 1800012345 seconds the result is FRM-12345; at
        // 1800000042 it is FRM-42, as no zeros are added in front. Two posts within one second
        // share a reference, and the numbers come round again after 100000 seconds, a little under
        // 28 hours.
        const QString reference = QStringLiteral("%1-%2")
                                      .arg(page.left(3).toUpper())
                                      .arg(QDateTime::currentSecsSinceEpoch() % 100000);
        // The reference appears twice: by itself to be read, and as the end of the address in
        // `qr`, which is built on the host the request came to. The message is the Portuguese text
        // answer() translates.
        answer(exchange,
               {{"message", "Formulário enviado. Obrigado!"},
                {"reference", reference},
                {"qr", QStringLiteral("https://%1/f/%2").arg(request.host(), reference)}});
        return;
    }
    // A body that is not a JSON object becomes an empty one here, without an error of its own. Its
    // action is then empty and the request ends in the 422 below.
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    if (body.value("action").toString() == u"delete_attachment") {
        // Confirms the removal without looking up `attachment_id`: uploads leave only a counter
        // behind, so there is no entry to delete and the counter is not turned back. An id is thus
        // not given out again after a removal.
        answer(exchange, {{"ok", true}});
        return;
    }
    answer(exchange, {{"message", "Ação desconhecida"}}, 422);
}

/// The analysis of a discovery draft: the lists and an hour range.
QJsonObject analysisOf(KSampleLang lang, const QJsonObject &answers)
{
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // A company name of nothing but spaces counts as missing, so the summary never opens with a
    // blank. Only this one answer changes the analysis; the lists and hours are the same for any
    // draft.
    QString company = answers.value("company").toString().trimmed();
    if (company.isEmpty())
        company = QStringLiteral("Padaria Aurora");
    // The name is put in after the language is picked, so each translation of the summary needs
    // its %1. The lists are arrays with one text per item. `hours_max` is 12.5, so a client must
    // read the hours as decimal numbers; the assistant's reply in discoveryAction() speaks of 10
    // to 13 hours for the same work and should be kept in line with these.
    return {
        {"summary",
         t("%1 quer um controle de estoque compartilhado entre as lojas, com pedidos "
           "de reposição e um painel diário.",
           "%1は店舗間で共有する在庫管理、補充発注、日次ダッシュボードを希望しています。",
           "%1 wants a stock control shared by its shops, with restocking orders and "
           "a daily dashboard.")
             .arg(company)},
        {"approach", t("Começar pelo cadastro de itens e pela contagem semanal; depois ligar os "
                       "pedidos de reposição aos fornecedores atuais.",
                       "品目登録と週次棚卸から始め、その後既存の仕入先への補充発注を連携します。",
                       "Start with the item list and the weekly count; then link restocking "
                       "orders to the current suppliers.")},
        {"scope",
         QJsonArray{t("Cadastro de itens e unidades", "品目・単位の登録", "Items and units"),
                    t("Contagem de estoque por loja", "店舗別の棚卸", "Stock count per shop"),
                    t("Pedidos de reposição", "補充発注", "Restocking orders"),
                    t("Painel diário", "日次ダッシュボード", "Daily dashboard")}},
        {"assumptions",
         QJsonArray{t("Três lojas com internet estável", "3店舗とも安定した回線あり",
                      "Three shops with a stable connection"),
                    t("Lista de itens fornecida pelo cliente", "品目リストはお客様が用意",
                      "Item list provided by the customer")}},
        {"questions", QJsonArray{t("Quem aprova os pedidos de reposição?", "補充発注の承認者は？",
                                   "Who approves restocking orders?"),
                                 t("Há leitores de código de barras nas lojas?",
                                   "店舗にバーコードリーダーはありますか？",
                                   "Do the shops have barcode readers?")}},
        {"hours_min", 10},
        {"hours_max", 12.5}};
}

/// One step of the scripted guided session: 0 asks the first question (one choice), 1 the
/// second (several), 2 is ready with the answers it derived.
QJsonObject guidedStep(KSampleLang lang, const QString &id, int step, const QJsonArray &history)
{
    // Depends on its arguments alone and stores nothing. discoveryAction() calls it both to show a
    // step and, when an answer arrives, to recover the question that was asked, so the same step
    // must keep giving the same option ids.
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    const auto option = [&t](const char *value, const char *pt, const char *ja, const char *en,
                             const char *dpt, const char *dja, const char *den) {
        return QJsonObject{{"id", value}, {"label", t(pt, ja, en)}, {"detail", t(dpt, dja, den)}};
    };
    // The id and history go out at each step, ready or not. The client can thus show the earlier
    // questions and answers without keeping them, and send the id back with its next operation.
    QJsonObject out{{"id", id}, {"history", history}};
    // The first question allows one choice, by `multiple` false. The option ids are what comes
    // back in `selected`; guidedAnswerText() looks up the label from them, so they must be unique
    // within the question.
    if (step == 0) {
        out.insert(
            "question",
            QJsonObject{
                {"id", "q-size"},
                {"title", t("Quantas pessoas vão usar o sistema?", "システムを使う人数は？",
                            "How many people will use the system?")},
                {"hint", t("Conte também quem só consulta.", "閲覧のみの人も含めてください。",
                           "Count those who only look things up too.")},
                {"multiple", false},
                {"options", QJsonArray{option("small", "Até 5", "5人まで", "Up to 5", "Uma loja",
                                              "1店舗", "One shop"),
                                       option("medium", "6 a 20", "6〜20人", "6 to 20",
                                              "Algumas lojas", "数店舗", "A few shops"),
                                       option("large", "Mais de 20", "21人以上", "More than 20",
                                              "Rede de lojas", "チェーン", "A chain")}}});
    } else if (step == 1) {
        // The second question has the same shape with `multiple` true, so `selected` may hold
        // several ids. The text typed beside the options is accepted for either question.
        out.insert(
            "question",
            QJsonObject{
                {"id", "q-areas"},
                {"title", t("O que o sistema precisa cobrir?", "対象にしたい業務は？",
                            "What must the system cover?")},
                {"hint",
                 t("Escolha quantas quiser.", "複数選べます。", "Choose as many as you like.")},
                {"multiple", true},
                {"options",
                 QJsonArray{option("stock", "Estoque", "在庫", "Stock", "Contagem e reposição",
                                   "棚卸と補充", "Counting and restocking"),
                            option("sales", "Vendas", "販売", "Sales", "Pedidos e caixa",
                                   "受注とレジ", "Orders and till"),
                            option("finance", "Financeiro", "経理", "Finance", "Contas a pagar",
                                   "買掛金", "Payables")}}});
    } else {
        // Reached at step 2, the highest discoveryAction() lets a session get to. There is no
        // `question` here; `ready` and `answers` take its place.
        out.insert("summary",
                   t("Tudo pronto: uma rede pequena que quer controlar estoque e vendas.",
                     "準備完了：在庫と販売を管理したい小規模チェーンです。",
                     "All set: a small chain that wants to run stock and sales."));
        out.insert("ready", true);
        out.insert("can_finish", true);
        // The keys are field names of discoveryForm() and the budget is one of its option values,
        // so the result can be put straight into the form. The number of users is a text, as field
        // values are elsewhere. These answers are fixed: choosing "small" in the first question
        // still gives 12.
        out.insert("answers",
                   QJsonObject{{"goal", t("Controlar estoque e vendas das lojas num só lugar.",
                                          "店舗の在庫と販売を一か所で管理したい。",
                                          "Run the shops' stock and sales in one place.")},
                               {"users", "12"},
                               {"budget", "100k_300k"}});
    }
    return out;
}

/// The label of the options chosen in a guided answer, with the typed text after them.
QString guidedAnswerText(const QJsonObject &question, const QJsonArray &selected,
                         const QString &text)
{
    // The order is that of `selected`, not of the question's options. With sales and stock chosen
    // in that order and " deliveries " typed, the English result is "Sales, Stock, deliveries". An
    // id that matches no option is passed over, and an id sent twice gives its label twice.
    QStringList parts;
    for (const QJsonValue &id : selected)
        for (const QJsonValue &option : question.value("options").toArray())
            if (option.toObject().value("id").toString() == id.toString())
                parts << option.toObject().value("label").toString();
    // Typed text made only of spaces is left out, so it does not leave a trailing comma. With
    // nothing chosen and nothing typed the result is an empty text, which the history still
    // records.
    if (!text.trimmed().isEmpty())
        parts << text.trimmed();
    return parts.join(QStringLiteral(", "));
}

/// The discovery actions.
void discoveryAction(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // Handles each discovery action in one reply object. The draft number is settled first, since
    // the keys for sharing and for a guided session are made from it, and then a branch adds its
    // part. The answers are read from the body of each request, so a client sends them along with
    // the actions that use them.
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const QString action = body.value("action").toString();
    // toInt() gives 0 for a missing id and also for one sent as a text, such as "21" in quotes.
    // Both are treated as having no draft yet.
    int draft = body.value("draft_id").toInt();
    // The first number given on a host is 21, then 22 and so on, for any action that arrives
    // without a draft. The client has to keep the `draft_id` it gets back: sending 0 again would
    // start another draft and lose touch with the link and guided session of the first.
    if (draft == 0) {
        const QString key = QStringLiteral("guided_forms.draft.") + request.host();
        draft = server.state().value(key, 20).toInt() + 1;
        server.state().insert(key, draft);
    }
    QJsonObject out{{"draft_id", draft}};
    // One stored object per host and draft, holding `url` once published and `delivery` once
    // something was sent. publish and send_link each write their own part of it, and share() reads
    // both.
    const QString shareKey =
        QStringLiteral("guided_forms.share.%1.%2").arg(request.host()).arg(draft);
    // Gathers what the sharing panel shows. It reads the stored state when called, so an action
    // that changes the state must store it first. The status is not stored but follows from the
    // link: no `url` means draft, a `url` means published.
    const auto share = [&] {
        QJsonObject shared = server.state().value(shareKey).toJsonObject();
        QJsonObject info{
            {"company", body.value("answers").toObject().value("company").toString()},
            {"email", "contato@padaria-aurora.jp"},
            {"phone", "0527654321"},
            {"status", shared.value("url").toString().isEmpty() ? "draft" : "published"},
            {"delivery", shared.value("delivery").toObject()}};
        if (info.value("company").toString().isEmpty())
            info.insert("company", "Padaria Aurora");
        // The key is left out until there is a link, so a client can test for its presence and
        // never meets an empty address.
        if (const QString url = shared.value("url").toString(); !url.isEmpty())
            info.insert("url", url);
        return info;
    };
    // The analysis is computed anew from the answers sent with this request and is not stored, so
    // asking again after a change of company gives a summary with the new name.
    if (action == u"analyze") {
        out.insert("analysis", analysisOf(lang, body.value("answers").toObject()));
    } else if (action == u"guided") {
        // A guided session moves between steps 0, 1 and 2, and the history holds one entry for
        // each step passed. In English, choosing "medium" first records "6 to 20" and moves to
        // step 1; choosing stock and sales records "Stock, Sales" and moves to step 2, which is
        // ready. One "back" from there returns to step 1 and drops the second entry.
        const QString operation = body.value("operation").toString();
        // Going through a variant accepts the id as a text or as a number. A missing one becomes
        // an empty text, which the next test replaces with the draft's own session.
        QString id = body.value("guided_id").toVariant().toString();
        // Starting always uses the id made from the draft, for example guided-21, whatever id was
        // sent. There is thus one session started per draft, and starting again restarts it.
        if (operation == u"start" || id.isEmpty())
            id = QStringLiteral("guided-%1").arg(draft);
        const QString key = QStringLiteral("guided_forms.guided.%1.%2").arg(request.host(), id);
        // A start works from an empty object, which gives step 0 and no history, and so discards
        // an earlier run. An id with nothing stored behaves the same way for the other operations.
        QJsonObject session =
            operation == u"start" ? QJsonObject() : server.state().value(key).toJsonObject();
        int step = session.value("step").toInt();
        QJsonArray history = session.value("history").toArray();
        // The limit keeps the step from passing 2: an answer sent when the session is ready
        // changes nothing and gets the ready step again. An operation with any other name also
        // returns the current step unchanged.
        if (operation == u"answer" && step < 2) {
            // The question has to be rebuilt before `step` is raised, or the answer would be
            // matched with the next question's options. It is built in this request's language,
            // and the history keeps the resulting texts: entries stay in the language they were
            // answered in even if the visitor changes it later.
            const QJsonObject asked =
                guidedStep(lang, id, step, history).value("question").toObject();
            history.append(
                QJsonObject{{"question", asked.value("title").toString()},
                            {"answer", guidedAnswerText(asked, body.value("selected").toArray(),
                                                        body.value("text").toString())}});
            ++step;
        } else if (operation == u"back" && step > 0) {
            // The step and the history go down together, which keeps the history's length equal to
            // the step. That equality is what makes removeLast() valid here: a step above 0 means
            // that there is an entry to remove.
            --step;
            history.removeLast();
        }
        // Stored before the reply is made and for each operation, so the next request carries on
        // from exactly what this reply shows.
        server.state().insert(key, QJsonObject{{"step", step}, {"history", history}});
        out.insert("guided", guidedStep(lang, id, step, history));
    } else if (action == u"assist") {
        // The message is quoted back inside a fixed reply. Each language's text is completed
        // before one is picked, so the three must each have their %1. Nothing of the conversation
        // is stored; a second message is answered without regard to the first.
        const QString message = body.value("message").toString();
        out.insert(
            "message",
            kSamplePick(lang,
                        QStringLiteral("Sobre “%1”: para um escopo assim costumamos começar "
                                       "pelo estoque e levar de 10 a 13 horas. Quer que eu "
                                       "anote isso na descoberta?")
                            .arg(message),
                        QStringLiteral("「%1」について：この規模なら在庫から始め、10〜13時間ほど"
                                       "かかることが多いです。ヒアリングに記録しますか？")
                            .arg(message),
                        QStringLiteral("About “%1”: for a scope like this we usually start "
                                       "with stock and take 10 to 13 hours. Shall I note "
                                       "it in the discovery?")
                            .arg(message)));
    } else if (action == u"create") {
        // The quote number is the same for each draft and each call, so creating twice does not
        // produce a second quote.
        out.insert("quote_id", 88);
    } else if (action == u"share_info") {
        out.insert("share", share());
    } else if (action == u"publish") {
        // The stored object is read, extended and written back, so deliveries recorded earlier
        // survive the publishing. The address is made from the host and the draft number alone:
        // publishing again gives the same link.
        QJsonObject shared = server.state().value(shareKey).toJsonObject();
        shared.insert("url", QStringLiteral("https://%1/d/%2").arg(request.host()).arg(draft));
        server.state().insert(shareKey, shared);
        out.insert("share", share());
    } else if (action == u"send_link") {
        // Each channel has its own entry under `delivery`. Sending by another channel adds an
        // entry beside the first, and repeating one overwrites it with the same status.
        QJsonObject shared = server.state().value(shareKey).toJsonObject();
        QJsonObject delivery = shared.value("delivery").toObject();
        delivery.insert(body.value("channel").toString(), QJsonObject{{"status", "sent"}});
        shared.insert("delivery", delivery);
        server.state().insert(shareKey, shared);
        // This `share` holds the status of the sending, not the panel's data: there is no company,
        // contact or link in it. A client that wants the updated `delivery` asks for `share_info`
        // afterwards.
        out.insert("share", QJsonObject{{"status", "sent"}});
    } else if (action != u"save") {
        // "save" has no branch because the draft number already in `out` is its whole answer.
        // Whatever matches no name ends here with a 422 and without a `draft_id`, so a new action
        // needs a branch above this one.
        answer(exchange, {{"message", "Ação desconhecida"}}, 422);
        return;
    }
    answer(exchange, out);
}

/// The driver registration's lookups.
void employeeTools(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // Serves the two lookups and, for any other or missing action, the form itself. All three come
    // from the same GET address, so each lookup must return before the end.
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    const QString action = request.queryValue(QStringLiteral("action"));
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    if (action == u"postal_lookup") {
        // Hyphens and outer spaces are dropped, so "460-0002" and "4600002" find the same
        // addresses. The comparison is by exact text after that; a part of a code finds nothing.
        const QString code =
            request.queryValue(QStringLiteral("postal_code")).remove(u'-').trimmed();
        QJsonArray addresses;
        if (code == u"4600002") {
            // Two addresses for one code, so the client has to let the visitor choose, where the
            // other known code leaves a single one to take. `postal_code` is repeated in each
            // entry without the hyphen.
            addresses.append(QJsonObject{
                {"postal_code", "4600002"},
                {"address", t("Aichi, Nagoya, Naka-ku, Marunouchi", "愛知県名古屋市中区丸の内",
                              "Marunouchi, Naka-ku, Nagoya, Aichi")}});
            addresses.append(
                QJsonObject{{"postal_code", "4600002"},
                            {"address", t("Aichi, Nagoya, Naka-ku, Marunouchi 3-chome",
                                          "愛知県名古屋市中区丸の内三丁目",
                                          "Marunouchi 3-chome, Naka-ku, Nagoya, Aichi")}});
        } else if (code == u"4500002") {
            addresses.append(QJsonObject{
                {"postal_code", "4500002"},
                {"address", t("Aichi, Nagoya, Nakamura-ku, Meieki", "愛知県名古屋市中村区名駅",
                              "Meieki, Nakamura-ku, Nagoya, Aichi")}});
        }
        // An unknown code is not an error: the answer is a 200 with an empty `addresses`, and the
        // visitor can still type the address.
        answer(exchange, {{"addresses", addresses}});
        return;
    }
    if (action == u"availability") {
        // Every second call, the first van has been handed to another driver meanwhile.
        const QString key = QStringLiteral("guided_forms.availability.") + request.host();
        // Counted per host from 1, so two clients on the same host share the count. Calls 1, 3 and
        // 5 list four vehicles; calls 2, 4 and 6 list three, without id 101. A driver who chose
        // 101 after an odd call therefore finds it gone at the next check.
        const int calls = server.state().value(key, 0).toInt() + 1;
        server.state().insert(key, calls);
        QJsonArray vehicles;
        if (calls % 2 == 1)
            vehicles.append(QJsonObject{
                {"id", 101},
                {"label", t("Van Hiace · 名古屋 400 あ 12-34", "ハイエース・名古屋 400 あ 12-34",
                            "Hiace van · 名古屋 400 あ 12-34")}});
        // These three vehicles are in each answer, so a choice among them survives a renewed
        // check. Vehicle ids are JSON numbers, unlike the card ids below, which are texts.
        vehicles.append(QJsonObject{
            {"id", 102},
            {"label", t("Caminhão 2 t · 名古屋 100 さ 56-78", "2tトラック・名古屋 100 さ 56-78",
                        "2 t truck · 名古屋 100 さ 56-78")}});
        vehicles.append(QJsonObject{
            {"id", 103},
            {"label", t("Caminhão 4 t · 豊橋 100 か 90-12", "4tトラック・豊橋 100 か 90-12",
                        "4 t truck · 豊橋 100 か 90-12")}});
        vehicles.append(
            QJsonObject{{"id", 104},
                        {"label", t("Kei van · 三河 480 え 34-56", "軽バン・三河 480 え 34-56",
                                    "Kei van · 三河 480 え 34-56")}});
        // The cards do not change between calls. Their labels show just the final digits, which
        // are also the end of the id.
        const QJsonArray cards{QJsonObject{{"id", "FC-2207"},
                                           {"label", t("ENEOS · final 2207", "ENEOS・末尾2207",
                                                       "ENEOS · ending 2207")}},
                               QJsonObject{{"id", "FC-3318"},
                                           {"label", t("Idemitsu · final 3318", "出光・末尾3318",
                                                       "Idemitsu · ending 3318")}}};
        answer(exchange, {{"vehicles", vehicles}, {"cards", cards}});
        return;
    }
    answer(exchange, employeeForm(lang));
}

// One row of the sample supplier list. The same data serves the search, which gives id and name,
// and the profile, which gives the title code and a due date worked out from the days.
struct SampleSupplier {
    // Kept as text, as it is compared with the query value and sent back in the same form.
    const char *id;
    const char *name;
    const char *titleCode; ///< "XX": a code the invoice form does not offer
    // Days from today to the suggested due date; 0 means that no date is suggested at all, not
    // that payment is due today.
    int dueDays;
};

// The rows are chosen to answer searches in different ways: "acme" finds two suppliers, "brasil"
// two, "ito" one. The names are read as Latin-1 by the search, so a name added here should stay
// within plain ASCII letters.
const SampleSupplier kSuppliers[] = {
    {"12", "Tanaka Denki K.K.", "NF", 30},
    {"14", "Mercado Brasil Nagoya", "RC", 0},
    {"15", "Sato Unyu", "NF", 45},
    {"18", "Yamada Shoji", "FT", 30},
    {"21", "Acme Embalagens", "NF", 60},
    {"22", "Acme Parts Japan", "XX", 30},
    {"25", "Kobayashi Kogyo", "NF", 30},
    {"27", "Sabor do Brasil Foods", "RC", 15},
    {"31", "Nagoya Clean Service", "FT", 30},
    {"33", "Suzuki Tsusho", "NF", 45},
    {"36", "Ito Insatsu", "RC", 30},
    {"40", "Hamamatsu Logistics", "NF", 20},
};

/// The supplier invoice's lookups.
void invoiceTools(KSampleServer &, const std::shared_ptr<KLocalHttpExchange> &exchange)
{
    // Answers the form, a supplier's profile or a search, in that order of tests. The replies
    // follow from the request and the date alone, so the server's state is not needed and its
    // parameter has no name.
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request);
    if (request.queryValue(QStringLiteral("action")) != u"supplier_lookup") {
        answer(exchange, invoiceForm(lang));
        return;
    }
    // An id takes precedence over a search text: with both in the query, `q` is not read. An empty
    // `supplier_id` counts as absent and leads to the search.
    if (const QString id = request.queryValue(QStringLiteral("supplier_id")); !id.isEmpty()) {
        for (const SampleSupplier &supplier : kSuppliers) {
            if (id != QLatin1String(supplier.id))
                continue;
            // The title code is passed on as it stands in the row. For supplier 22 it is "XX",
            // which is not among the options of invoiceForm(), so a client must be ready for a
            // default it cannot select.
            QJsonObject profile{{"default_document_title_code", supplier.titleCode}};
            // The date is counted from the company's today, in ISO form: on 2026-12-01 a supplier
            // with 30 days gives 2026-12-31. With 0 days the key is left out, and the form's due
            // date has no suggestion.
            if (supplier.dueDays > 0)
                profile.insert(
                    "suggested_due_date",
                    kSampleCompanyToday().addDays(supplier.dueDays).toString(Qt::ISODate));
            answer(exchange, {{"profile", profile}});
            return;
        }
        // An unknown id is a 404 with a message, whereas a search without results is a normal
        // empty list. The message is picked in the request's language here, so it has no row in
        // kGuidedFormPhrases.
        answer(exchange,
               {{"message", kSamplePick(lang, "Fornecedor não encontrado.",
                                        "仕入先が見つかりません。", "Supplier not found.")}},
               404);
        return;
    }
    // An empty or missing `q` matches each name, as any text contains the empty one, so the full
    // list of twelve comes back. This lets a client show the suppliers before anything is typed.
    const QString query = request.queryValue(QStringLiteral("q")).trimmed();
    QJsonArray items;
    for (const SampleSupplier &supplier : kSuppliers)
        if (QString::fromLatin1(supplier.name).contains(query, Qt::CaseInsensitive))
            items.append(QJsonObject{{"id", supplier.id}, {"label", supplier.name}});
    answer(exchange, {{"items", items}});
}

/// A receipt reading, by the document's name ("zero" in it: a total the reading missed).
void receiptReading(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                    const QString &fileName)
{
    // The test ignores case and looks anywhere in the name, so "Zero-total.pdf" and
    // "nota-zero.jpg" both give a reading with the total missed. The content of the file is not
    // looked at.
    const bool missed = fileName.contains(QStringLiteral("zero"), Qt::CaseInsensitive);
    // Taken once, so the dates in the fields and those in the raw text agree even if midnight
    // passes meanwhile.
    const QDate today = kSampleCompanyToday();
    // The keys are not the invoice form's names: `place_name` belongs with `counterpart_name`,
    // `document_date` with `issue_date`, `document_number` with `billing_document_number`. The
    // number is 4500 plus the length of the file name, so "nota.pdf", eight characters, gives
    // NF-4508 each time. The issue date is 3 days back and the due date 27 ahead, 30 days apart.
    // The file name goes into the raw text in the last arg() call, so a percent mark in it is not
    // taken for a place to fill.
    const QJsonObject data{
        {"place_name", "Tanaka Denki K.K."},
        {"document_date", today.addDays(-3).toString(Qt::ISODate)},
        {"due_date", today.addDays(27).toString(Qt::ISODate)},
        {"document_number", QStringLiteral("NF-%1").arg(4500 + int(fileName.size()))},
        {"total_amount", missed ? "0" : "10800"},
        {"currency", "jpy"},
        {"suggested_department", " Sales "},
        {"raw_text", QStringLiteral("TANAKA DENKI K.K.\nNota nº NF-%1 · emitida em %2\n"
                                    "Cabos e conectores ........ ¥10.000\n"
                                    "Imposto (8%%) ............... ¥800\n"
                                    "Total ..................... ¥%3\n"
                                    "Pagamento até %4 · arquivo %5")
                         .arg(4500 + int(fileName.size()))
                         .arg(today.addDays(-3).toString(Qt::ISODate))
                         .arg(missed ? QStringLiteral("—") : QStringLiteral("10.800"))
                         .arg(today.addDays(27).toString(Qt::ISODate), fileName)},
    };
    // The body is complete before the wait starts, so the timer has to keep only these bytes and
    // the exchange. It is sent without answer(): these are the document's own texts, which do not
    // follow the visitor's language.
    const QByteArray body =
        QJsonDocument(QJsonObject{{"data", data}}).toJson(QJsonDocument::Compact);
    // The exchange is captured by value, which keeps it alive until the reply. The server is the
    // timer's context: if it is destroyed within the second, the callback does not run. The wait
    // does not block, so other requests are served meanwhile.
    QTimer::singleShot(1000, &server, [exchange, body] { kSampleJson(exchange, 200, body); });
}

// The route objects stand at namespace scope and are built during static initialization, with no
// call in this file. Each handler receives the exchange as a shared pointer, which allows a reply
// after the handler has returned.
const KSampleRoute
    kFormView("GET", "/api/mobile/brisel/v1/form_view.php",
              [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange) {
                  // The form name is compared whole and with case. A misspelt or missing one is
                  // not an error but gives the visitor form.
                  const QString form = exchange->request().queryValue(QStringLiteral("form"));
                  answer(exchange, form == u"logistics/daskel-route" ? routeForm() : visitorForm());
              });
// The last argument of post() is the reference prefix: forms sent here get FRM-…, whether the
// route or the visitor form. The registration, employee and invoice pages pass their own three
// letters.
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
// The GET goes to employeeTools() and not straight to employeeForm(), because the lookups share
// the page's address and are told apart by `action`.
const KSampleRoute kEmployee("GET", "/api/mobile/brisel/v1/logistics_employee_page.php",
                             [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                 employeeTools(server, e);
                             });
const KSampleRoute kEmployeePost("POST", "/api/mobile/brisel/v1/logistics_employee_page.php",
                                 [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                     post(server, e, QStringLiteral("emp"));
                                 });
const KSampleRoute kInvoice("GET", "/api/mobile/brisel/v1/public_invoice_page.php",
                            [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                invoiceTools(server, e);
                            });
// The receipt reading arrives here as a multipart post and is handled by post(), while the
// supplier lookup is a GET handled by invoiceTools(). The final sending of the invoice comes
// through here too and gets a reference with INV.
const KSampleRoute kInvoicePost("POST", "/api/mobile/brisel/v1/public_invoice_page.php",
                                [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                    post(server, e, QStringLiteral("inv"));
                                });
// Opening the form, even with a draft id, changes nothing on the server; a draft number is first
// given out by a post to the same address.
const KSampleRoute kDiscovery("GET", "/api/mobile/brisel/v1/discovery_page.php",
                              [](KSampleServer &, std::shared_ptr<KLocalHttpExchange> e) {
                                  answer(e, discoveryForm(
                                                e->request().queryValue(QStringLiteral("draft")),
                                                kSampleLangOf(e->request())));
                              });
// The discovery page has its own handler in place of post(), as its actions are JSON. A multipart
// body sent here is not taken apart: it reads as an empty object and ends as an unknown action.
const KSampleRoute kDiscoveryPost("POST", "/api/mobile/brisel/v1/discovery_page.php",
                                  [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> e) {
                                      discoveryAction(server, e);
                                  });

} // namespace guided_forms_sample
