// The pre-registration portal of one prospect, Padaria Trigo Bom (the website lead
// pre_ana_01 of the leads inbox), as an operator sees it:
//   GET  pre_registration_portal_page.php?id=pre_ana   the record (also ?code=ABC, ?share=XYZ,
//        ?id=pre_ana&token=t1); anything else answers 404 {"message":…}. The page carries
//        `access` {"id":"pre_ana","token":"t1"}, the header, tabs, labels, tasks (done and open,
//        assignee photos under /system/), status labels and the activity history (`details`
//        with an id and a null); `operator` true
//        The visit preparation (business areas, question types, a catalogue per area, a saved
//        checklist), two visits (one still to make with `recording_required`, one made with its
//        recording and transcript; attendees as a list and as a text) and two local meetings
//   POST pre_registration_portal_page.php {"id","token","action":…}: "send_thank_you" answers
//        {"message":…} and adds "thank_you_sent" to the history; "save_visit_prep" stores the
//        checklist and business area; multipart "save_visit_public" (visit_id, km_out, km_in,
//        part recording), "save_local_meeting" (title, notes, part local_meeting_recording),
//        "transcribe_visit_recording" / "transcribe_local_meeting" (transcribe_language) store
//        what they get (a recording as the sample meeting audio) and fill the transcript;
//        "save_public_update" (parts project_photos[] / visit_photos[]) adds the photos (shown
//        as the sample site pictures), "ai_generate" (focus) adds a suggestion run,
//        "ai_delete" (run_id) and "image_delete" (image_id) remove one, "image_start" answers a
//        generation_id and "image_status" answers "pending" twice, then "completed" (the
//        concept image joins `images`); another action answers 422
// Texts in pt, ja or en by ui_lang; all need the bearer.
#include "handlers/auth.h"
#include "multipart.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
namespace pre_registration_portal_sample {

using Lang = KSampleLang;

// Shortens the call to the shared language choice. The argument order is pt, ja, en throughout
// this namespace; the compiler cannot notice two texts swapped.
QString pick(Lang lang, const char *pt, const char *ja, const char *en)
{
    return kSamplePick(lang, pt, ja, en);
}

// Names under which kAction keeps its changes in the server's state and pageOf reads them back.
// Each list key is absent until the first action that touches it, and absence means "show the
// built-in sample". The common prefix keeps them apart from the entries of other handlers in the
// same state.
const QString kThanksKey = QStringLiteral("pre_registration_portal/thanks");
// Holds the whole body of the last "save_visit_prep", of which pageOf uses only `company_type` and
// `visit_checklist`.
const QString kPrepKey = QStringLiteral("pre_registration_portal/prep");
const QString kVisitsKey = QStringLiteral("pre_registration_portal/visits");
const QString kMeetingsKey = QStringLiteral("pre_registration_portal/meetings");
const QString kFilesKey = QStringLiteral("pre_registration_portal/files");
const QString kRunsKey = QStringLiteral("pre_registration_portal/runs");
const QString kImagesKey = QStringLiteral("pre_registration_portal/images");
// Counts the "image_status" requests since the last "image_start". It belongs to the server's
// state and not to one generation, so a new start resets the count for whoever is polling.
const QString kPollsKey = QStringLiteral("pre_registration_portal/polls");
// Stands for every recording, both the sample ones and those uploaded: the actions note that a
// file part arrived and then store this path, not the uploaded bytes.
const QString kRecording = QStringLiteral("/system/uploads/records/visita-trigo-bom.ogg");

// One matching parameter is enough, so the record opens by id, by code or by share value. Only the
// GET route uses this; the POST route looks for its id and token in the body.
bool known(const KLocalHttpRequest &request)
{
    return request.queryValue(QStringLiteral("id")) == u"pre_ana" ||
           request.queryValue(QStringLiteral("code")) == u"ABC" ||
           request.queryValue(QStringLiteral("share")) == u"XYZ";
}

// The base of the `entry` object. pageOf adds the meetings and file groups to it and may replace
// `company_type`, whose value must be one of the keys of companyTypesOf.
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

// The array order is the order of the tabs, and `key` stays the same in every language. Note that
// "local-meeting" is spelt with a hyphen while "visit_prep" has an underscore, so the keys have to
// be matched literally.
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

// Covers the shapes a task can take: done with a completion date, open with an empty one, and open
// with no assignee, photo or start date. Missing values are empty strings here, so the keys are
// present in every task.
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

// Puts the stored thank-you entries before three fixed ones, which run from the newest to the
// oldest. Since kAction prepends new thanks, the whole list reads newest first. The fixed entries
// are rebuilt on each request and never stored, so they follow the language of the request.
QJsonArray historyOf(KSampleServer &server, Lang lang)
{
    // Before the first thank-you there is no stored value, and converting the invalid variant
    // gives an empty array, so no check is needed.
    QJsonArray out = server.state().value(kThanksKey).toJsonArray();
    out.append(QJsonObject{{"action", "viewed"},
                           {"at", "2026-12-20 14:32"},
                           {"actor_name", "Ana Costa"},
                           {"details", QJsonObject{{"id", 311}, {"tab", "overview"}}}});
    // The only entry with an `action_label`; the others leave a reader with the bare `action`. Its
    // details also hold a null next to real values.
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
    // Here `details` is an array and not an object as in the other entries, so a reader must
    // accept both.
    out.append(QJsonObject{{"action", "created_site"},
                           {"at", "2026-12-18 09:12"},
                           {"actor_name", "Beatriz Souza"},
                           {"details", QJsonArray{pick(lang, "Formulário de pré-cadastro",
                                                       "事前登録フォーム", "Pre-registration form"),
                                                  "https://brisel.test/pre-cadastro"}}});
    return out;
}

// The keys are what "save_visit_prep" sends back as `company_type` and what catalogOf uses to
// group its questions. A key renamed here must be renamed there and in entryOf.
QJsonObject companyTypesOf(Lang lang)
{
    return {{"industry", pick(lang, "Indústria", "製造業", "Industry")},
            {"retail", pick(lang, "Comércio / alimentação", "小売・飲食", "Retail and food")},
            {"services", pick(lang, "Serviços", "サービス", "Services")},
            {"construction", pick(lang, "Construtora", "建設", "Construction")}};
}

// Labels for the `type_key` of the catalogue and checklist questions. Each `type_key` used in
// catalogOf and savedChecklistOf has its entry here.
QJsonObject questionTypesOf(Lang lang)
{
    return {{"site", pick(lang, "Local e acesso", "現場・搬入", "Site and access")},
            {"power", pick(lang, "Energia e gás", "電源・ガス", "Power and gas")},
            {"schedule", pick(lang, "Prazo e parada", "工期・停止", "Schedule and downtime")},
            {"budget", pick(lang, "Orçamento", "予算", "Budget")}};
}

// Default questions grouped by company type. Two cases without questions are covered:
// "construction" has an empty list, and "services" has no key at all, so a lookup must not assume
// that the key exists.
QJsonObject catalogOf(Lang lang)
{
    auto question = [](const char *type, const QString &text) {
        return QJsonObject{{"type_key", type}, {"question", text}};
    };
    return {
        {"retail",
         QJsonArray{question("site", pick(lang, "Qual a largura da porta de acesso à cozinha?",
                                          "厨房の搬入口の幅は？",
                                          "How wide is the kitchen's access door?")),
                    question("power", pick(lang,
                                           "O forno atual é a gás ou elétrico? Qual a "
                                           "tensão disponível?",
                                           "現在のオーブンはガス式か電気式か、電圧は？",
                                           "Is the current oven gas or electric? Which "
                                           "voltage is there?")),
                    question("schedule", pick(lang, "Em quais dias a troca pode ser feita?",
                                              "入れ替え可能な曜日は？",
                                              "On which days can the swap be done?"))}},
        {"industry",
         QJsonArray{question("site", pick(lang, "Há ponte rolante no galpão?",
                                          "天井クレーンはあるか？", "Is there an overhead crane?")),
                    question("budget", pick(lang, "Existe verba aprovada para este ano?",
                                            "今年度の予算は承認済みか？",
                                            "Is there an approved budget this year?"))}},
        {"construction", QJsonArray{}},
    };
}

// The checklist shown until one is saved. Its questions repeat the first two retail ones of
// catalogOf as plain text, not as a reference, so changing the catalogue leaves them as they are.
// `sort` goes up in tens, and the second question has an empty answer.
QJsonArray savedChecklistOf(Lang lang)
{
    return {QJsonObject{{"id", "vcq_1734512000000000_0"},
                        {"type_key", "site"},
                        {"question_text",
                         pick(lang, "Qual a largura da porta de acesso à cozinha?",
                              "厨房の搬入口の幅は？", "How wide is the kitchen's access door?")},
                        {"answer",
                         pick(lang, "90 cm; a porta lateral abre 1,20 m.",
                              "90cm。側面の扉は1.2m開く。", "90 cm; the side door opens 1.20 m.")},
                        {"sort", 10}},
            QJsonObject{{"id", "vcq_1734512000000000_1"},
                        {"type_key", "power"},
                        {"question_text",
                         pick(lang, "O forno atual é a gás ou elétrico? Qual a tensão disponível?",
                              "現在のオーブンはガス式か電気式か、電圧は？",
                              "Is the current oven gas or electric? Which voltage is there?")},
                        {"answer", ""},
                        {"sort", 20}}};
}

// Two visits that differ in form as well as in content. `attendee_names` and `stops` are arrays in
// the first and strings in the second, and only the second has `when`. Kilometres are strings in
// both, which is also how "save_visit_public" writes them. The ids are numbers that kAction turns
// into text to compare with `visit_id`.
QJsonArray visitsOf(Lang lang)
{
    return {
        QJsonObject{
            {"id", 31},
            {"address", "Rua das Flores 210, Vila Mariana, São Paulo - SP"},
            {"scheduled_at", "2027-01-06 09:00"},
            {"vehicle_label", "Fiorino · FZK-4B21"},
            {"attendee_names", QJsonArray{"Bruno Tanaka", "Ana Costa"}},
            {"stops", QJsonArray{pick(lang, "Depósito Brisel", "ブリゼル倉庫", "Brisel depot")}},
            {"km_out", ""},
            {"km_in", ""},
            {"recording_required", true},
            {"recording", QJsonObject{{"path", ""}, {"transcript", ""}}}},
        QJsonObject{
            {"id", 27},
            {"address", pick(lang, "Padaria Trigo Bom · loja da Rua Domingos de Morais",
                             "トリゴボン・ドミンゴス・デ・モライス通り店",
                             "Padaria Trigo Bom · Rua Domingos de Morais shop")},
            {"when", "2026-12-20 15:30"},
            {"scheduled_at", "2026-12-20 15:00"},
            {"vehicle_label", ""},
            {"attendee_names", "Ana Costa"},
            {"stops", ""},
            {"km_out", "48210"},
            {"km_in", "48236"},
            {"recording_required", false},
            {"recording",
             QJsonObject{
                 {"path", kRecording},
                 {"transcript", pick(lang,
                                     "Beatriz mostrou a cozinha. O forno a gás tem 12 anos e "
                                     "para duas vezes por mês. Quer trocar em fevereiro, "
                                     "numa segunda-feira.",
                                     "Beatrizさんが厨房を案内。ガスオーブンは12年使用し月2回停止。"
                                     "2月の月曜日に入れ替えたい。",
                                     "Beatriz showed the kitchen. The gas oven is 12 years "
                                     "old and stops twice a month. She wants the swap in "
                                     "February, on a Monday.")}}}},
    };
}

// The first meeting has a null `recording`, the second an object with a path and an empty
// transcript, so both states are on the page from the start. The second also lacks a title and
// notes.
QJsonArray meetingsOf(Lang lang)
{
    return {
        QJsonObject{{"id", 5},
                    {"title", pick(lang, "Alinhamento interno do orçamento", "見積の社内打ち合わせ",
                                   "Internal quote alignment")},
                    {"created_at", "2026-12-21 10:00"},
                    {"created_by_name", "Bruno Tanaka"},
                    {"notes", pick(lang,
                                   "Forno de lastro de 3 câmaras; conferir exaustão com a "
                                   "fornecedora.",
                                   "3段デッキオーブン。排気は仕入先に確認。",
                                   "Three-deck oven; check the extraction with the supplier.")},
                    {"recording", QJsonValue::Null}},
        QJsonObject{{"id", 6},
                    {"title", ""},
                    {"created_at", "2026-12-22 16:40"},
                    {"created_by_name", "Ana Costa"},
                    {"notes", ""},
                    {"recording", QJsonObject{{"path", kRecording}, {"transcript", ""}}}},
    };
}

// The entries name their fields differently: path with name, image_url with title, and path with
// label. One path carries a query suffix, so its extension is not at the end of the string. The
// group names become keys of `entry` in pageOf, and "save_public_update" accepts uploads for the
// two photo groups only.
QJsonObject filesOf(Lang lang)
{
    return {
        {"project_photos",
         QJsonArray{QJsonObject{{"path", "/system/uploads/records/site.jpg"},
                                {"name", pick(lang, "Fachada da padaria.jpg", "店舗外観.jpg",
                                              "Bakery front.jpg")}},
                    QJsonObject{{"image_url", "/system/uploads/previews/layout-linha2.png"},
                                {"title", pick(lang, "Planta da cozinha.png", "厨房レイアウト.png",
                                               "Kitchen layout.png")}}}},
        {"visit_photos",
         QJsonArray{QJsonObject{{"path", "/system/uploads/records/machine.jpg?v=2"},
                                {"name", pick(lang, "Forno a gás atual.jpg",
                                              "現在のガスオーブン.jpg", "Current gas oven.jpg")}}}},
        {"analysis_files",
         QJsonArray{
             QJsonObject{{"path", "/system/uploads/records/analise-trigo-bom.pdf"},
                         {"label", pick(lang, "Análise do pré-cadastro.pdf", "事前登録の分析.pdf",
                                        "Pre-registration analysis.pdf")}}}},
    };
}

// One run with several kinds of result; lists that do not apply are left out, or null as
// `warnings` is. Runs made by "ai_generate" carry other fields, with no title and with
// `service_suggestions`, so only the fields common to both can be relied on.
QJsonArray runsOf(Lang lang)
{
    return {QJsonObject{
        {"id", 71},
        {"focus", "topics"},
        {"created_at", "2026-12-21 11:20"},
        {"actor_name", "Ana Costa"},
        {"title", pick(lang, "Pontos para a visita", "訪問時の話題", "Points for the visit")},
        {"summary", pick(lang, "Padaria de bairro com forno a gás antigo e pico aos sábados.",
                         "古いガスオーブンを使う地域のパン屋。土曜日が繁忙。",
                         "Neighbourhood bakery with an old gas oven and a Saturday peak.")},
        {"talking_points",
         QJsonArray{pick(lang, "Troca numa segunda-feira, sem parar a loja.",
                         "店を止めずに月曜日に入れ替え。", "Swap on a Monday without closing."),
                    pick(lang, "Consumo do forno elétrico de lastro.", "デッキオーブンの消費電力。",
                         "Power use of the electric deck oven.")}},
        {"product_suggestions",
         QJsonArray{QJsonObject{{"id", 9},
                                {"name", pick(lang, "Forno de lastro 3 câmaras",
                                              "3段デッキオーブン", "Three-deck oven")},
                                {"note", QJsonValue::Null}}}},
        {"next_steps", QJsonArray{pick(lang, "Medir a porta lateral.", "側面扉を採寸する。",
                                       "Measure the side door.")}},
        {"warnings", QJsonValue::Null}}};
}

// The single image shown until the state holds a list of its own. Its id is the number that
// "image_delete" compares in text form.
QJsonArray imagesOf(Lang lang)
{
    return {QJsonObject{{"id", 501},
                        {"path", "/system/uploads/previews/layout-linha2.png"},
                        {"name", pick(lang, "Conceito da linha de pães", "パンラインのコンセプト",
                                      "Bread line concept")},
                        {"summary", pick(lang, "Forno de lastro com coifa inox e bancada.",
                                         "ステンレスフードと作業台付きのデッキオーブン。",
                                         "Deck oven with a steel hood and bench.")}}};
}

// Assembles the page from the samples and whatever kAction has stored. For each list the stored
// version replaces the sample as a whole; they are not merged. The history is the exception: there
// the stored entries are put in front of the samples.
QJsonObject pageOf(KSampleServer &server, Lang lang)
{
    QJsonObject entry = entryOf(lang);
    // Without a saved preparation this is an empty object, so both `contains` checks on it fail
    // and the samples are used.
    const QJsonObject prep = server.state().value(kPrepKey).toJsonObject();
    if (prep.contains("company_type"))
        entry.insert("company_type", prep.value("company_type"));
    const QVariant meetings = server.state().value(kMeetingsKey);
    // Tests whether a value is stored, not whether the list has entries. The same test is used for
    // files, visits, runs and images: after the last image is deleted the stored array is empty
    // but valid, so the page shows no images and the sample does not come back.
    entry.insert("local_meetings", meetings.isValid() ? meetings.toJsonArray() : meetingsOf(lang));
    const QVariant files = server.state().value(kFilesKey);
    const QJsonObject groups = files.isValid() ? files.toJsonObject() : filesOf(lang);
    // Copies each group to the top level of `entry`, so it arrives as `entry.project_photos` and
    // so on. A group name equal to a field of entryOf would overwrite that field.
    for (auto it = groups.begin(); it != groups.end(); ++it)
        entry.insert(it.key(), it.value());
    const QVariant visits = server.state().value(kVisitsKey);
    const QVariant runs = server.state().value(kRunsKey);
    const QVariant images = server.state().value(kImagesKey);
    // The `access` pair is what kAction demands in each body, so the two places must change
    // together. `checklist` tests for the key and not for content, which lets a checklist saved
    // empty stay empty.
    return {
        {"entry", entry},
        {"access", QJsonObject{{"id", "pre_ana"}, {"token", "t1"}}},
        {"title",
         pick(lang, "Padaria Trigo Bom · forno da linha de pães",
              "パン工房トリゴボン・パンラインのオーブン", "Padaria Trigo Bom · bread line oven")},
        {"progress", 45.7},
        {"operator", true},
        {"tabs", tabsOf(lang)},
        {"labels",
         QJsonObject{
             {"preview_pre_registration_progress_title",
              pick(lang, "Andamento do pré-cadastro", "事前登録の進み具合",
                   "Pre-registration progress")},
             {"preview_pre_registration_tab_suggestion",
              pick(lang, "Sugestões da IA", "AIの提案", "AI suggestions")},
             {"preview_pre_registration_ai_btn_full",
              pick(lang, "Análise completa", "総合分析", "Full analysis")},
             {"preview_pre_registration_ai_btn_topics",
              pick(lang, "Pontos de conversa", "話題", "Talking points")},
             {"preview_pre_registration_ai_btn_products",
              pick(lang, "Produtos", "製品", "Products")},
             {"preview_pre_registration_ai_btn_catalogs",
              pick(lang, "Catálogo", "カタログ", "Catalogue")},
             {"preview_pre_registration_ai_btn_materials",
              pick(lang, "Materiais", "材料", "Materials")},
             {"preview_pre_registration_ai_btn_services",
              pick(lang, "Serviços", "サービス", "Services")},
             {"preview_pre_registration_visit_prep_title",
              pick(lang, "Roteiro da visita", "訪問チェックリスト", "Visit checklist")},
             {"preview_pre_registration_visit_prep_intro",
              pick(lang,
                   "Escolha o ramo, carregue as perguntas padrão e anote as respostas antes de "
                   "sair para a visita.",
                   "業種を選び、標準の質問を読み込み、訪問前に回答を記入してください。",
                   "Pick the business area, load the default questions and note the answers "
                   "before leaving for the visit.")}}},
        {"tasks", tasksOf(lang)},
        {"status_labels", QJsonObject{{"done", pick(lang, "Concluída", "完了", "Done")},
                                      {"open", pick(lang, "Em aberto", "未完了", "Open")}}},
        {"history", historyOf(server, lang)},
        {"company_types", companyTypesOf(lang)},
        {"question_types", questionTypesOf(lang)},
        {"question_catalog", catalogOf(lang)},
        {"checklist", prep.contains("visit_checklist") ? prep.value("visit_checklist").toArray()
                                                       : savedChecklistOf(lang)},
        {"visits", visits.isValid() ? visits.toJsonArray() : visitsOf(lang)},
        {"suggestions", runs.isValid() ? runs.toJsonArray() : runsOf(lang)},
        {"references",
         QJsonArray{
             QJsonObject{{"path", "/system/uploads/records/site.jpg"},
                         {"label", pick(lang, "Fachada da padaria", "店舗外観", "Bakery front")}},
             QJsonObject{{"path", "/system/uploads/records/machine.jpg"},
                         {"label", pick(lang, "Forno a gás atual", "現在のガスオーブン",
                                        "Current gas oven")}}}},
        {"images", images.isValid() ? images.toJsonArray() : imagesOf(lang)},
    };
}

// Returns nothing, which lets the handlers write `return answer(...)` and so send the reply and
// leave in one statement. Each path must answer once only.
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
              // Checked after the authorization, so a request without a valid bearer does not
              // reach the 404.
              if (!known(request))
                  return answer(exchange, 404,
                                {{"message", pick(lang, "Registro não encontrado.",
                                                  "登録が見つかりません。", "Record not found.")}});
              answer(exchange, 200, pageOf(server, lang));
          });

/// The fields of an action: the JSON body, or the text parts of a multipart one.
QJsonObject fieldsOf(const KLocalHttpRequest &request, bool *withFile = nullptr)
{
    // A body that is not multipart gives no value here and is read as JSON below. Multipart fields
    // always become strings, whereas JSON values keep their type.
    if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
        QJsonObject out;
        for (const KSamplePart &part : *parts) {
            if (part.file) {
                // Only ever sets the flag to true, so the caller has to start it at false. File
                // parts are left out of the result, which is why "save_public_update" reads the
                // multipart body again.
                if (withFile)
                    *withFile = true;
                continue;
            }
            // If two text parts share a name, the later one replaces the earlier.
            out.insert(part.name, QString::fromUtf8(part.value));
        }
        return out;
    }
    // Malformed JSON, or an array at the top, gives an empty object. For kAction this means no id
    // and no token, and so a 404.
    return QJsonDocument::fromJson(request.body).object();
}

// The stored list, or `initial` before the first change. It returns a copy by value: callers edit
// it freely and must insert it into the state again, and the temporary that callers pass as
// `initial` may end with the call.
QJsonArray listOf(KSampleServer &server, const QString &key, const QJsonArray &initial)
{
    const QVariant stored = server.state().value(key);
    return stored.isValid() ? stored.toJsonArray() : initial;
}

// A fixed text in place of a real transcription. "ja" and "en" are honoured whatever the page
// language; any other value, such as an empty one, falls back to the page language.
QString transcriptOf(Lang lang, const QString &language)
{
    if (language == u"ja")
        return QStringLiteral(
            "（自動文字起こし）お客様は2月の入れ替えを希望。排気フードも見積に含める。");
    if (language == u"en")
        return QStringLiteral("(automatic transcript) The client wants the swap in February; "
                              "include the extraction hood in the quote.");
    return pick(lang,
                "(transcrição automática) A cliente quer a troca em fevereiro; incluir a "
                "coifa no orçamento.",
                "（自動文字起こし）お客様は2月の入れ替えを希望。排気フードも見積に含める。",
                "(automatic transcript) The client wants the swap in February; include the "
                "extraction hood in the quote.");
}

// Handles one action per request, chosen by a chain of ifs in which each branch stores its change
// and answers. The changes become visible with the next GET, because pageOf reads the same keys.
// When a list is changed for the first time, the samples are stored with it in the language of
// that request, and from then on their texts no longer follow ui_lang.
const KSampleRoute kAction(
    "POST", "/api/mobile/brisel/v1/pre_registration_portal_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang lang = kSampleLangOf(request);
        // Must be initialised, as fieldsOf leaves it untouched when no file part arrives.
        bool withFile = false;
        const QJsonObject body = fieldsOf(request, &withFile);
        // Both values must be strings in the body; parameters in the address are not considered.
        // This comes before the action is read, so an unknown action with a wrong token gets 404
        // and not 422.
        if (body.value("id").toString() != u"pre_ana" || body.value("token").toString() != u"t1")
            return answer(exchange, 404,
                          {{"message", pick(lang, "Registro não encontrado.",
                                            "登録が見つかりません。", "Record not found.")}});
        const QString verb = body.value("action").toString();
        if (verb == u"save_visit_prep") {
            // Replaces the previous preparation completely. The checklist has to come as a JSON
            // array: from a multipart body it would be a string, which pageOf turns into an empty
            // list.
            server.state().insert(kPrepKey, body);
            return answer(
                exchange, 200,
                {{"message", pick(lang, "Roteiro da visita salvo.", "訪問準備を保存しました。",
                                  "Visit checklist saved.")}});
        }
        // Saving and transcribing share the search for the visit and the storing; they differ only
        // in the fields they change and in the message.
        if (verb == u"save_visit_public" || verb == u"transcribe_visit_recording") {
            QJsonArray visits = listOf(server, kVisitsKey, visitsOf(lang));
            for (QJsonValueRef value : visits) {
                QJsonObject visit = value.toObject();
                // The id is compared as text, since a multipart field is a string. `visit_id` must
                // therefore be a string in JSON too: "31" finds the first sample, while the number
                // 31 reads as empty text and finds none. With no match the list is stored
                // unchanged and the answer is still 200.
                if (QString::number(visit.value("id").toInt()) != body.value("visit_id").toString())
                    continue;
                // toObject gives a copy, so the change has to travel back in steps: recording into
                // visit, visit into the array element, array into the state.
                QJsonObject recording = visit.value("recording").toObject();
                if (verb == u"save_visit_public") {
                    // Both readings are overwritten on every save. A field missing from the
                    // request is stored as an empty string, so the client has to send the two
                    // together even when only one has changed.
                    visit.insert("km_out", body.value("km_out").toString());
                    visit.insert("km_in", body.value("km_in").toString());
                    // Without a file the earlier path stays, so correcting the kilometres does not
                    // lose a recording. A transcript already there is kept in either case.
                    if (withFile)
                        recording.insert("path", kRecording);
                } else {
                    recording.insert(
                        "transcript",
                        transcriptOf(lang, body.value("transcribe_language").toString()));
                }
                visit.insert("recording", recording);
                // Assigning through the QJsonValueRef writes into `visits` itself; without it the
                // edited copy would be lost at the end of the iteration.
                value = visit;
            }
            server.state().insert(kVisitsKey, visits);
            return answer(
                exchange, 200,
                {{"message",
                  verb == u"save_visit_public"
                      ? pick(lang, "Visita salva.", "訪問を保存しました。", "Visit saved.")
                      : pick(lang, "Transcrição pronta.", "文字起こしが完了しました。",
                             "Transcript ready.")}});
        }
        // Unlike visits, meetings are created by saving: each "save_local_meeting" adds one and
        // never edits an existing one.
        if (verb == u"save_local_meeting" || verb == u"transcribe_local_meeting") {
            QJsonArray meetings = listOf(server, kMeetingsKey, meetingsOf(lang));
            if (verb == u"save_local_meeting") {
                // The id comes from the length before the append: with the two samples the first
                // new meeting gets 12 and the next 13. Nothing here removes meetings, so the
                // numbers keep rising and stay clear of 5 and 6. Without a file, `recording` is an
                // explicit null, as in the first sample.
                meetings.append(QJsonObject{
                    {"id", 10 + meetings.size()},
                    {"title", body.value("local_meeting_title").toString()},
                    {"created_at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                    {"created_by_name", "Ana Costa"},
                    {"notes", body.value("local_meeting_notes").toString()},
                    {"recording",
                     withFile ? QJsonValue(QJsonObject{{"path", kRecording}, {"transcript", ""}})
                              : QJsonValue(QJsonValue::Null)}});
            } else {
                for (QJsonValueRef value : meetings) {
                    QJsonObject meeting = value.toObject();
                    // Same comparison as text as for visits, so `local_meeting_id` must be a
                    // string.
                    if (QString::number(meeting.value("id").toInt()) !=
                        body.value("local_meeting_id").toString())
                        continue;
                    // A null recording converts to an empty object, so a meeting without one ends
                    // up with an object that has a transcript and no path.
                    QJsonObject recording = meeting.value("recording").toObject();
                    recording.insert(
                        "transcript",
                        transcriptOf(lang, body.value("transcribe_language").toString()));
                    meeting.insert("recording", recording);
                    value = meeting;
                }
            }
            server.state().insert(kMeetingsKey, meetings);
            return answer(
                exchange, 200,
                {{"message",
                  verb == u"save_local_meeting"
                      ? pick(lang, "Reunião salva.", "打ち合わせを保存しました。", "Meeting saved.")
                      : pick(lang, "Transcrição pronta.", "文字起こしが完了しました。",
                             "Transcript ready.")}});
        }
        if (verb == u"save_public_update") {
            const QVariant stored = server.state().value(kFilesKey);
            // Starts from all the sample groups, because the stored object replaces them as a
            // whole; storing only the uploaded group would make the other two vanish from the
            // page.
            QJsonObject groups = stored.isValid() ? stored.toJsonObject() : filesOf(lang);
            int added = 0;
            // With a JSON body there are no parts, so nothing is added and the message reports 0
            // photos.
            if (const std::optional<QList<KSamplePart>> parts = kSampleMultipart(request)) {
                for (const KSamplePart &part : *parts) {
                    // Only file parts in array notation count. A part that is skipped does not
                    // appear in the number reported.
                    if (!part.file || !part.name.endsWith(QStringLiteral("[]")))
                        continue;
                    // Cuts off the two brackets: "visit_photos[]" becomes "visit_photos", the name
                    // of the group in filesOf.
                    const QString group = part.name.chopped(2);
                    if (group != u"project_photos" && group != u"visit_photos")
                        continue;
                    // Another copy, hence the insert after the append. The entry keeps the
                    // uploaded file's name but shows a sample picture, since the content is not
                    // stored.
                    QJsonArray list = groups.value(group).toArray();
                    list.append(QJsonObject{{"path", "/system/uploads/records/site.jpg"},
                                            {"name", part.fileName}});
                    groups.insert(group, list);
                    ++added;
                }
            }
            server.state().insert(kFilesKey, groups);
            return answer(exchange, 200,
                          {{"message", pick(lang, "%1 foto(s) enviada(s).",
                                            "%1枚の写真を送信しました。", "%1 photo(s) uploaded.")
                                           .arg(added)}});
        }
        if (verb == u"ai_generate" || verb == u"ai_delete") {
            QJsonArray runs = listOf(server, kRunsKey, runsOf(lang));
            if (verb == u"ai_generate") {
                const QString focus = body.value("focus").toString();
                // Put at the front so that the newest run comes first. `focus` is returned as
                // received, without a check against the known choices, and the texts do not depend
                // on it.
                runs.prepend(QJsonObject{
                    {"id", 80 + runs.size()},
                    {"focus", focus},
                    {"created_at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
                    {"actor_name", "Ana Costa"},
                    {"summary", pick(lang, "Sugestões geradas para a Padaria Trigo Bom.",
                                     "トリゴボン向けに生成した提案。",
                                     "Suggestions made for Padaria Trigo Bom.")},
                    {"service_suggestions",
                     QJsonArray{pick(lang, "Instalação com retirada do forno antigo.",
                                     "旧オーブンの撤去を含む据付。",
                                     "Installation with removal of the old oven.")}}});
            } else {
                // Builds a new list of the runs to keep, which avoids removing elements while
                // iterating. An unknown `run_id` keeps them all and still answers with success.
                QJsonArray kept;
                // as_const makes the loop use the const iterators, so the shared array data is not
                // detached just for reading.
                for (const QJsonValue &run : std::as_const(runs))
                    if (QString::number(run.toObject().value("id").toInt()) !=
                        body.value("run_id").toString())
                        kept.append(run);
                runs = kept;
            }
            server.state().insert(kRunsKey, runs);
            return answer(exchange, 200,
                          {{"message", verb == u"ai_generate"
                                           ? pick(lang, "Sugestões prontas.",
                                                  "提案を作成しました。", "Suggestions ready.")
                                           : pick(lang, "Sugestão excluída.",
                                                  "提案を削除しました。", "Suggestion deleted.")}});
        }
        if (verb == u"image_delete") {
            QJsonArray kept;
            // Looping directly over the returned value is fine: listOf returns by value, and the
            // range-for keeps that temporary alive until the loop ends.
            for (const QJsonValue &image : listOf(server, kImagesKey, imagesOf(lang)))
                if (QString::number(image.toObject().value("id").toInt()) !=
                    body.value("image_id").toString())
                    kept.append(image);
            // Stored even when empty, which is how pageOf can tell "all deleted" from "never
            // changed".
            server.state().insert(kImagesKey, kept);
            return answer(exchange, 200,
                          {{"message", pick(lang, "Imagem excluída.", "画像を削除しました。",
                                            "Image deleted.")}});
        }
        if (verb == u"image_start") {
            // Starting again begins a new wait: the next two polls are pending whatever happened
            // before.
            server.state().insert(kPollsKey, 0);
            // Stores nothing about the image itself. The title and summary returned here have to
            // be sent again with "image_status", which takes them from its own body.
            return answer(exchange, 200,
                          {{"generation_id", "gen-2027-001"},
                           {"title", pick(lang, "Conceito da linha de pães",
                                          "パンラインのコンセプト", "Bread line concept")},
                           {"summary", body.value("reference_summary").toString()},
                           {"prompt", "deck oven, stainless hood, small bakery kitchen"}});
        }
        if (verb == u"image_status") {
            // The default of 0 covers a poll without an earlier start. The new count is stored
            // before the decision, as the pending branch returns at once.
            const int polls = server.state().value(kPollsKey, 0).toInt() + 1;
            server.state().insert(kPollsKey, polls);
            // After a start the count is 1 and then 2, both answered as pending; the third request
            // makes it 3 and goes on to add the image.
            if (polls < 3)
                return answer(exchange, 200, {{"status", "pending"}});
            QJsonArray images = listOf(server, kImagesKey, imagesOf(lang));
            // Name and summary come from this poll's body, so the request that completes the image
            // must carry them; otherwise they are empty strings. Without a `reference_path` the
            // sample layout picture is used.
            images.append(QJsonObject{
                {"id", 500 + images.size() + 2},
                {"path", body.value("reference_path").toString().isEmpty()
                             ? QStringLiteral("/system/uploads/previews/layout-linha2.png")
                             : body.value("reference_path").toString()},
                {"name", body.value("title").toString()},
                {"summary", body.value("summary").toString()}});
            server.state().insert(kImagesKey, images);
            return answer(exchange, 200, {{"status", "completed"}});
        }
        // All other actions have returned by now, so what is left is either the thank-you or
        // something unknown. A new action needs its branch above this line, or it ends in the 422.
        if (verb != u"send_thank_you")
            return answer(exchange, 422,
                          {{"message", pick(lang, "Ação indisponível nesta demonstração.",
                                            "このデモでは使えない操作です。",
                                            "This action is not available in the demo.")}});
        // Only sent thanks are stored, not the sample history; historyOf appends that on reading.
        // Storing the combined list would show the samples twice.
        QJsonArray thanks = server.state().value(kThanksKey).toJsonArray();
        // Newest first, as historyOf expects. The id is taken from the length before the
        // insertion, so the first thank-you gets 400 and the second 401. `sms_status` is null,
        // another case that a reader of `details` must handle.
        thanks.prepend(
            QJsonObject{{"action", "thank_you_sent"},
                        {"at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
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
