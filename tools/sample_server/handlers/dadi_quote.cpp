// The office's quote builder (Dadi hub, "Escritório" → "Novo orçamento"):
//   GET  dadi_quote.php[?pre_registration_id=…]  the page: the texts in the asked language
//        (`dadi_lang`), six departments (one without products) whose permissions are true,
//        false, missing and the text "true", the field schema of steps 2 to 4 (area-bound
//        fields, the new-client and manual-delivery fields, the process categories), the
//        pricing rules, both catalogues, the production processes and three drafts (one whose
//        payload is the broken text "{", one stored at step 9).
//   POST dadi_quote.php {"action":"search_clients","department","q"}  the clients whose name,
//        code or contact holds `q`; each query answers after its own delay (longer for
//        shorter queries), so answers can overtake each other.
//   POST dadi_quote.php {"action":"create"|"save_draft",…}  answers the draft id (a new one on
//        the first save); "create" also the id of the quote it made.
#include "sample_lang.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace dadi_quote_sample {

// Two running counters kept in the server's state under these keys, and the only state this code
// changes: post() reads and advances them, page() does not look at them. The values therefore last
// across requests for as long as that state does. The prefix names this handler, so that the
// entries stay apart from what other handlers may keep there.
const QString kNextDraftKey = QStringLiteral("dadi_quote.next_draft");
// Counted separately from the drafts, because only "create" uses up a quote number while a first
// save uses up a draft number.
const QString kNextQuoteKey = QStringLiteral("dadi_quote.next_quote");

// Each row is a key and its texts in the order Portuguese, Japanese, English. The department and
// product keys used in page() ("factory", "work_order", "crew_job" and so on) have their names
// here, and the departments also a "_desc" row, so a new department or product needs its rows in
// this table too.
const KSampleText kCopy[] = {
    {"title", "Novo orçamento", "新規見積", "New quote"},
    {"subtitle", "Do destino ao valor final, passo a passo.", "依頼先から最終金額まで、順番に。",
     "From destination to final amount, step by step."},
    {"step_department", "Destino", "依頼先", "Destination"},
    {"client_stage", "Cliente", "顧客", "Client"},
    {"project_stage", "Projeto", "案件", "Project"},
    {"commercial_stage", "Comercial", "商務", "Commercial"},
    {"step_review", "Revisão", "確認", "Review"},
    {"destination", "Quem executa o trabalho?", "どの部門が担当しますか?",
     "Who carries out the work?"},
    {"factory", "Fábrica", "工場", "Factory"},
    {"factory_desc", "Peças e montagens sob encomenda", "受注部品・組立",
     "Parts and assemblies to order"},
    {"dx", "DX", "DX", "DX"},
    {"dx_desc", "Sistemas e assinaturas digitais", "システム・デジタル契約",
     "Systems and digital subscriptions"},
    {"construction", "Obras", "工事", "Construction"},
    {"construction_desc", "Equipes em campo", "現場チーム", "Crews on site"},
    {"project", "Projetos", "設計", "Projects"},
    {"project_desc", "Desenho e engenharia por hora", "時間単位の設計・技術",
     "Design and engineering by the hour"},
    {"services", "Serviços", "サービス", "Services"},
    {"services_desc", "Manutenção e atendimento", "保守・対応", "Maintenance and support"},
    {"events", "Eventos", "イベント", "Events"},
    {"events_desc", "Feiras e estandes (em breve)", "展示会・ブース(準備中)",
     "Fairs and stands (soon)"},
    {"work_order", "Ordem de fabricação", "製作指示", "Work order"},
    {"generic_service", "Serviço avulso", "単発サービス", "One-off service"},
    {"subscription", "Assinatura", "サブスクリプション", "Subscription"},
    {"crew_job", "Empreitada", "請負工事", "Crew job"},
    {"client_stage_hint", "Vincule o cliente cadastrado ou crie um novo.",
     "登録済みの顧客を紐付けるか、新規作成してください。",
     "Link a registered client or create a new one."},
    {"billing_client", "Cliente de faturamento", "請求先", "Billing client"},
    {"end_user", "Usuário final", "エンドユーザー", "End user"},
    {"client", "Cliente", "顧客", "Client"},
    {"new_client", "Cadastrar cliente novo", "新規顧客を登録", "Register a new client"},
    {"search_client", "Buscar cliente", "顧客を検索", "Search client"},
    {"search_hint", "Nome, código ou contato (mín. 2 letras)", "名前・コード・担当者(2文字以上)",
     "Name, code or contact (2 letters or more)"},
    {"unlink", "Desvincular", "紐付け解除", "Unlink"},
    {"previous", "Voltar", "戻る", "Back"},
    {"save_draft", "Salvar rascunho", "下書き保存", "Save draft"},
    {"next", "Avançar", "次へ", "Next"},
    {"create", "Criar orçamento", "見積を作成", "Create quote"},
    {"drafts", "Rascunhos", "下書き", "Drafts"},
    {"resume", "Retomar", "再開", "Resume"},
    {"choose_product", "Escolha o destino e o tipo de produto.",
     "依頼先と製品種別を選んでください。", "Choose the destination and the product type."},
    {"current_destination", "Destino", "依頼先", "Destination"},
    {"gross", "Total bruto", "税込合計", "Gross total"},
    {"saved", "Salvo", "保存しました", "Saved"},
    {"catalog", "Itens do orçamento", "見積明細", "Quote items"},
    {"search_product", "Buscar no catálogo", "カタログを検索", "Search the catalogue"},
    {"add_manual", "Adicionar item manual", "手入力で追加", "Add a manual item"},
    {"selected_items", "Item do orçamento", "見積明細", "Quote item"},
    {"item_name", "Descrição", "品名", "Description"},
    {"pricing_basis", "Base de preço", "価格基準", "Pricing basis"},
    {"unit_mode", "Por unidade", "数量単位", "Per unit"},
    {"hour_mode", "Por hora", "時間単位", "Per hour"},
    {"people", "Pessoas", "人数", "People"},
    {"qty", "Quantidade / horas", "数量/時間", "Quantity / hours"},
    {"price", "Preço (¥)", "単価(円)", "Price (¥)"},
    {"hours_per_day", "Horas por dia", "1日の時間", "Hours per day"},
    {"days", "Dias", "日数", "Days"},
    {"factory_estimate", "Estimativa da fábrica", "工場見積", "Factory estimate"},
    {"factory_estimate_hint", "Horas por processo marcado em Projeto, com a taxa de cada um.",
     "案件で選んだ工程ごとの時間と単価。",
     "Hours per process ticked under Project, each at its rate."},
    {"hour", "Horas", "時間", "Hours"},
    {"hour_rate", "Taxa/hora (¥)", "時間単価(円)", "Hourly rate (¥)"},
    {"financial_summary", "Resumo financeiro", "金額サマリー", "Financial summary"},
    {"subtotal", "Subtotal", "小計", "Subtotal"},
    {"net", "Líquido", "税抜", "Net"},
    {"tax", "Imposto", "消費税", "Tax"},
};

// Builds one field description from the four properties that the fields share and lays `extra`
// over them. A null label, as for the hidden client_id, goes out as an empty string, not as a
// missing key.
QJsonObject fieldOf(const char *name, const QString &label, const char *type, int step,
                    QJsonObject extra = {})
{
    QJsonObject out{{"name", name}, {"label", label}, {"type", type}, {"step", step}};
    // insert() replaces an existing key, so an entry in `extra` named "type" or "step" would win
    // over the argument. New keys such as "required", "areas", "value" or "options" are simply
    // added.
    for (auto it = extra.begin(); it != extra.end(); ++it)
        out.insert(it.key(), it.value());
    return out;
}

// The value is the row's key and stays the same in every language; only the label follows `lang`.
// The row {"cutting", "Corte", "切断", "Cutting"} asked for in Japanese becomes value "cutting" with
// label "切断". Stored drafts can thus be reopened in another language.
QJsonArray options(KSampleLang lang, std::initializer_list<KSampleText> rows)
{
    // An array keeps the order of the rows, which a QJsonObject would not: it sorts by key.
    QJsonArray out;
    for (const KSampleText &row : rows)
        out << QJsonObject{{"value", row.key},
                           {"label", kSamplePick(lang, row.pt, row.ja, row.en)}};
    return out;
}

// Lists the form fields in step order, built anew for each page request because labels and option
// texts depend on the language. "areas" ties a field to departments through the values of its
// object, while the keys vary ("x", "only", "a", "b"), so a reader must go by the values. The
// "data-…" keys with "1" are markers for the new-client and manual-delivery cases; the new-client
// fields carry such a marker and "dx" together.
QJsonArray schema(KSampleLang lang)
{
    // The three texts have the same type, so the compiler does not notice when two are swapped:
    // keep the order Portuguese, Japanese, English.
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Some names and values are tied to data in page(). The options of "flow_categories[]" use the
    // keys of the production processes, and the factory draft stores its choice as
    // "flow_categories", without the brackets. "min" is sent as text while the default "value" of
    // the number fields is a number. A field without "value", such as setup_fee, has no default in
    // the schema.
    return QJsonArray{
        fieldOf("client_id", QString(), "hidden", 2),
        fieldOf(
            "new_client_name", t("Nome do cliente novo", "新規顧客名", "New client's name"), "text",
            2, {{"required", true}, {"areas", QJsonObject{{"data-new-client", "1"}, {"x", "dx"}}}}),
        fieldOf("new_client_email",
                t("E-mail do cliente novo", "新規顧客のメール", "New client's e-mail"), "email", 2,
                {{"areas", QJsonObject{{"data-new-client", "1"}, {"x", "dx"}}}}),
        fieldOf("title", t("Título do orçamento", "見積件名", "Quote title"), "text", 3,
                {{"required", true}}),
        fieldOf("scope", t("Escopo", "作業範囲", "Scope"), "textarea", 3),
        fieldOf("flow_categories[]", t("Processos", "工程", "Processes"), "select", 3,
                {{"multiple", true},
                 {"areas", QJsonObject{{"only", "factory"}}},
                 {"options", options(lang, {{"cutting", "Corte", "切断", "Cutting"},
                                            {"welding", "Solda", "溶接", "Welding"},
                                            {"painting", "Pintura", "塗装", "Painting"},
                                            {"assembly", "Montagem", "組立", "Assembly"}})}}),
        fieldOf("system_name", t("Sistema", "システム名", "System"), "text", 3,
                {{"areas", QJsonObject{{"x", "dx"}}}}),
        fieldOf("shared_note",
                t("Nota interna (fábrica e DX)", "社内メモ(工場・DX)",
                  "Internal note (factory and DX)"),
                "text", 3, {{"areas", QJsonObject{{"a", "factory"}, {"b", "dx"}}}}),
        fieldOf(
            "delivery_mode", t("Entrega", "納品方法", "Delivery"), "select", 4,
            {{"options",
              options(lang, {{"pickup", "Retirada na fábrica", "工場引取", "Pickup at the factory"},
                             {"carrier", "Transportadora", "運送会社", "Carrier"},
                             {"manual", "Combinar à parte", "個別調整", "Arrange separately"}})}}),
        fieldOf("delivery_notes",
                t("Como será a entrega", "納品の詳細", "How it will be delivered"), "textarea", 4,
                {{"areas", QJsonObject{{"data-manual-delivery", "1"}}}}),
        fieldOf("factory_material_cost", t("Material (¥)", "材料費(円)", "Material (¥)"), "number",
                4, {{"min", "0"}, {"areas", QJsonObject{{"x", "factory"}}}}),
        fieldOf("factory_purchase_cost", t("Compras (¥)", "購入品(円)", "Purchases (¥)"), "number",
                4, {{"min", "0"}, {"areas", QJsonObject{{"x", "factory"}}}}),
        fieldOf("factory_outsourcing_cost", t("Terceirização (¥)", "外注費(円)", "Outsourcing (¥)"),
                "number", 4, {{"min", "0"}, {"areas", QJsonObject{{"x", "factory"}}}}),
        fieldOf("factory_field_cost", t("Campo (¥)", "現地作業(円)", "Field work (¥)"), "number", 4,
                {{"min", "0"}, {"areas", QJsonObject{{"x", "factory"}}}}),
        fieldOf("factory_markup",
                t("Margem da fábrica (%)", "工場マージン(%)", "Factory markup (%)"), "number", 4,
                {{"value", 15}, {"areas", QJsonObject{{"x", "factory"}}}}),
        fieldOf("factory_tax", t("Imposto (%)", "消費税率(%)", "Tax (%)"), "number", 4,
                {{"value", 10}, {"areas", QJsonObject{{"x", "factory"}}}}),
        fieldOf("billing_cycle", t("Ciclo de cobrança", "請求周期", "Billing cycle"), "select", 4,
                {{"value", "monthly"},
                 {"areas", QJsonObject{{"x", "dx"}}},
                 {"options", options(lang, {{"monthly", "Mensal", "毎月", "Monthly"},
                                            {"quarterly", "Trimestral", "四半期", "Quarterly"},
                                            {"semiannual", "Semestral", "半年", "Half-yearly"},
                                            {"annual", "Anual", "年次", "Yearly"},
                                            {"once", "Pagamento único", "一括", "Once"}})}}),
        fieldOf("period_months", t("Período (meses)", "契約期間(月)", "Period (months)"), "number",
                4, {{"value", 12}, {"areas", QJsonObject{{"x", "dx"}}}}),
        fieldOf("setup_fee", t("Implantação (¥)", "初期費用(円)", "Setup fee (¥)"), "number", 4,
                {{"areas", QJsonObject{{"x", "dx"}}}}),
        fieldOf("commercial_margin", t("Margem (%)", "利益率(%)", "Margin (%)"), "number", 4,
                {{"value", 20}, {"areas", QJsonObject{{"x", "sales"}}}}),
        fieldOf("commercial_additional", t("Adicional fixo (¥)", "固定加算(円)", "Fixed extra (¥)"),
                "number", 4, {{"areas", QJsonObject{{"x", "sales"}}}}),
        fieldOf("commercial_tax", t("Imposto (%)", "消費税率(%)", "Tax (%)"), "number", 4,
                {{"value", 10}, {"areas", QJsonObject{{"x", "sales"}}}}),
    };
}

// Both catalogues share this shape. A figure that does not apply is passed as 0 and still sent,
// and `{}` for the products gives an empty array, so each entry has all seven keys. Price, minutes
// and hours are neighbouring numbers that convert into each other silently, so check their order
// when adding an entry: "visit" is price 0, minutes 90, hours 0.
QJsonObject catalogEntry(int id, const QString &name, const char *slug, double price, int minutes,
                         double estHours, QJsonArray products)
{
    return QJsonObject{
        {"id", id},           {"name", name},          {"slug", slug},        {"price", price},
        {"minutes", minutes}, {"est_hours", estHours}, {"products", products}};
}

// The fixed client list, rebuilt on each call. The search filters it, and the factory draft in
// page() embeds its first row.
QJsonArray clients()
{
    // The columns are name, code, contact, address and e-mail, read by position below. Unknown
    // details are empty texts and go out as "", not as missing keys. The names mix Latin letters
    // with accents and Japanese contacts, so searches meet both.
    const char *rows[][5] = {
        {"Metalúrgica Sul Ltda.", "CL-101", "Rafael Lima", "Rua do Aço 88, Curitiba",
         "compras@metsul.com.br"},
        {"Construtora Sol", "CL-102", "Ana Ribeiro", "Av. Paulista 1200, São Paulo",
         "ribeiro@construtorasol.com.br"},
        {"Toyohashi Buhin", "CL-103", "田中 一郎", "愛知県豊橋市神野新田町 3-1",
         "tanaka@toyohashi-buhin.jp"},
        {"Tanaka Kogyo", "CL-104", "田中 花子", "愛知県刈谷市一ツ木町 5-12", ""},
        {"Armazém Central", "CL-105", "João Pereira", "", "joao@armazemcentral.com.br"},
        {"Agro Norte", "CL-106", "", "Rod. BR-163 km 12, Sinop", "contato@agronorte.com.br"},
        {"Nagoya Steel", "CL-107", "佐藤 健", "名古屋市港区 7-3", "sato@nagoya-steel.jp"},
        {"Hospital Vida", "CL-108", "Dra. Carla Nunes", "Rua das Flores 45, Londrina", ""},
        {"Escola Ipê", "CL-109", "Marcos Alves", "Rua Ipê 10, Maringá",
         "secretaria@escolaipe.edu.br"},
        {"Eventos Prime", "CL-110", "Beatriz Costa", "", ""},
        {"Kariya Kōgyō", "CL-111", "鈴木 次郎", "愛知県刈谷市 2-8", "suzuki@kariya-kogyo.jp"},
        {"Acme & Filhos", "CL-112", "Paulo Acme", "Rua Acre 300, Cuiabá",
         "paulo@acmefilhos.com.br"},
    };
    QJsonArray out;
    // Ids follow the row order, from 501 for the first row to 512 for the last. Add new rows at
    // the end: one put in front would shift the ids, and the factory draft, which names client 501
    // and takes row 0, would point at another client.
    int id = 501;
    for (const auto &row : rows)
        out << QJsonObject{{"id", id++},
                           {"name", QString::fromUtf8(row[0])},
                           {"code", row[1]},
                           {"contact", QString::fromUtf8(row[2])},
                           {"address", QString::fromUtf8(row[3])},
                           {"email", row[4]}};
    return out;
}

// Answers everything the page needs in one JSON object. The data is fixed apart from the language
// and the prefill; the server parameter is unnamed because no state is read. The drafts are the
// same three on each request, whatever was posted before.
void page(KSampleServer &, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request.queryValue(QStringLiteral("dadi_lang")));
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // Stays an empty object without the parameter, so "prefill" is always present in the answer.
    // The id is not looked up, only appended to the text: 7 in English gives the title
    // "Pre-registration 7".
    QJsonObject prefill;
    const QString pre = request.queryValue(QStringLiteral("pre_registration_id"));
    if (!pre.isEmpty())
        prefill["title"] = t("Pré-cadastro ", "事前登録 ", "Pre-registration ") + pre;
    // QJsonObject keeps its keys sorted, so the departments go out as construction, dx, events,
    // factory, project, services, not in the order written here. A product may belong to several
    // departments: "generic_service" is in dx, project and services.
    const QJsonObject departments{
        {"factory", QJsonObject{{"products", QJsonArray{"work_order"}}}},
        {"dx", QJsonObject{{"products", QJsonArray{"subscription", "generic_service"}}}},
        {"construction", QJsonObject{{"products", QJsonArray{"crew_job"}}}},
        {"project", QJsonObject{{"products", QJsonArray{"generic_service"}}}},
        {"services", QJsonObject{{"products", QJsonArray{"generic_service", "work_order"}}}},
        {"events", QJsonObject{{"products", QJsonArray()}}},
    };
    // Project is not listed (no permission), construction's flag is a text: neither may be
    // chosen.
    const QJsonObject permissions{{"factory", true},        {"dx", true},     {"services", true},
                                  {"construction", "true"}, {"events", true}, {"sales", false}};
    // Project and events have no entry, so a reader must cope with a department that has no hourly
    // rate.
    const QJsonObject rules{{"factory", QJsonObject{{"hour_rate", 4800}}},
                            {"dx", QJsonObject{{"hour_rate", 9000}}},
                            {"construction", QJsonObject{{"hour_rate", 3800}}},
                            {"services", QJsonObject{{"hour_rate", 5500}}}};
    // The entries cover different ways of pricing: 11 has a price and estimated hours, 12 only
    // hours (40) and price 0, 13 and 14 only a price. Entry 12 also has an empty product list, the
    // case of an item tied to no product.
    const QJsonArray catalog{
        catalogEntry(11, t("Painel de produção", "生産ダッシュボード", "Production dashboard"),
                     "prod-dashboard", 30000, 0, 24, {"subscription"}),
        catalogEntry(12, t("Integração com ERP", "ERP連携", "ERP integration"), "erp-link", 0, 0,
                     40, {}),
        catalogEntry(13, t("Licença por usuário", "ユーザーライセンス", "Licence per user"),
                     "user-licence", 1200, 0, 0, {"subscription"}),
        catalogEntry(14, t("Etiquetas para estoque", "在庫ラベル", "Stock labels"), "stock-labels",
                     8000, 0, 0, {"work_order"}),
    };
    // Services are measured in minutes instead of estimated hours: 90 minutes is 1.5 hours, 480 is
    // 8. "part-swap" is the one with a price and no minutes. The ids start at 21 and so do not
    // meet those of the other catalogue.
    const QJsonArray serviceCatalog{
        catalogEntry(21, t("Visita técnica", "技術訪問", "Technical visit"), "visit", 0, 90, 0, {}),
        catalogEntry(22, t("Ajuste rápido", "簡易調整", "Quick adjustment"), "quick-fix", 0, 30, 0,
                     {"generic_service"}),
        catalogEntry(23, t("Troca de peça", "部品交換", "Part replacement"), "part-swap", 4500, 0,
                     0, {"work_order"}),
        catalogEntry(24, t("Equipe de montagem", "組立チーム", "Assembly crew"), "crew", 0, 480, 0,
                     {"crew_job"}),
    };
    // The keys match the options of "flow_categories[]" in schema(). Three rates are numbers and
    // the one for assembly is the text "4500"; QJsonValue::toInt() returns 0 for a text, so a
    // reader has to handle both forms.
    const QJsonArray processes{
        QJsonObject{{"key", "cutting"}, {"label", t("Corte", "切断", "Cutting")}, {"rate", 4200}},
        QJsonObject{{"key", "welding"}, {"label", t("Solda", "溶接", "Welding")}, {"rate", 5200}},
        QJsonObject{
            {"key", "painting"}, {"label", t("Pintura", "塗装", "Painting")}, {"rate", 3900}},
        QJsonObject{
            {"key", "assembly"}, {"label", t("Montagem", "組立", "Assembly")}, {"rate", "4500"}},
    };
    // Payload of the first draft, sent as a nested object. Its process rows hold hours and an
    // hourly rate: 12 × 4200 = 50400 and 20.5 × 5200 = 106600, together 157000 before material,
    // markup and tax. The rates repeat those of `processes`, and the linked client must be the one
    // with billing_client_id 501. Titles and labels follow the language of the request.
    const QJsonObject factoryPayload{
        {"department", "factory"},
        {"product_type", "work_order"},
        {"current_step", 4},
        {"fields",
         QJsonObject{
             {"title", t("Suportes de aço – Metalúrgica Sul", "鋼製ブラケット – Metalúrgica Sul",
                         "Steel brackets – Metalúrgica Sul")},
             {"billing_client_id", 501},
             {"flow_categories", QJsonArray{"cutting", "welding"}},
             {"factory_material_cost", 180000},
             {"factory_markup", 15},
             {"factory_tax", 10},
             {"factory_processes", QJsonArray{QJsonObject{{"key", "cutting"},
                                                          {"label", t("Corte", "切断", "Cutting")},
                                                          {"hours", 12},
                                                          {"hour_rate", 4200}},
                                              QJsonObject{{"key", "welding"},
                                                          {"label", t("Solda", "溶接", "Welding")},
                                                          {"hours", 20.5},
                                                          {"hour_rate", 5200}}}},
             {"client_links", QJsonObject{{"billing_client_id", clients()[0].toObject()}}}}}};
    // The payload comes in three forms: an object (31), a text that does not parse (32) and an
    // object serialised into a text (33), which has to be parsed a second time. Draft 32 also has
    // an empty title. The ids stay below 40, the first id post() hands out, so a new draft does
    // not collide with one listed here.
    const QJsonArray drafts{
        QJsonObject{
            {"id", 31},
            {"title", t("Suportes de aço – Metalúrgica Sul", "鋼製ブラケット – Metalúrgica Sul",
                        "Steel brackets – Metalúrgica Sul")},
            {"department", "factory"},
            {"product_type", "work_order"},
            {"current_step", 4},
            {"updated_at", "2026-12-28 16:40:00"},
            {"payload", factoryPayload}},
        QJsonObject{{"id", 32},
                    {"title", ""},
                    {"department", "services"},
                    {"product_type", "generic_service"},
                    {"current_step", 2},
                    {"updated_at", "2026-12-27 09:12:00"},
                    {"payload", "{"}},
        QJsonObject{
            {"id", 33},
            {"title", t("Painel DX – Construtora Sol", "DXダッシュボード – Construtora Sol",
                        "DX dashboard – Construtora Sol")},
            {"department", "dx"},
            {"product_type", "subscription"},
            {"current_step", 9},
            {"updated_at", "2026-12-20 11:05:00"},
            {"payload",
             QString::fromUtf8(
                 QJsonDocument(QJsonObject{{"fields", QJsonObject{{"billing_cycle", "quarterly"},
                                                                  {"period_months", 12},
                                                                  {"setup_fee", 50000}}}})
                     .toJson(QJsonDocument::Compact))}},
    };
    // "factory_processes" here lists key, label and rate, while the entry of that name inside the
    // factory draft's fields has key, label, hours and hour_rate.
    const QJsonObject answer{{"copy", kSampleTexts(lang, kCopy)},
                             {"schema", schema(lang)},
                             {"prefill", prefill},
                             {"permissions", permissions},
                             {"departments", departments},
                             {"drafts", drafts},
                             {"factory_processes", processes},
                             {"catalog", catalog},
                             {"service_catalog", serviceCatalog},
                             {"pricing_rules", rules}};
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// Handles the three actions in turn: the search answers later through a timer and returns, unknown
// actions are refused, and what is left is a save or a create, which share the draft handling.
void post(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    // A body that is not a JSON object gives an empty object here, so the action is an empty text
    // and the request ends in the 400 answer below.
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("action").toString();
    if (action == u"search_clients") {
        // An empty or blank query is contained in every text and so finds all clients; no minimum
        // length is enforced here. The "department" sent along is not read.
        const QString q = body.value("q").toString().trimmed();
        QJsonArray items;
        for (const QJsonValue &row : clients()) {
            const QJsonObject client = row.toObject();
            // The spaces keep the end of one column from running into the next. Address and e-mail
            // are left out: "tanaka" finds Tanaka Kogyo by its name, but not Toyohashi Buhin,
            // which has the word only in its e-mail.
            const QString haystack = client.value("name").toString() + u' ' +
                                     client.value("code").toString() + u' ' +
                                     client.value("contact").toString();
            // Upper and lower case are treated alike, accents are not: "METALÚRGICA" matches the
            // first client, "metalurgica" does not.
            if (haystack.contains(q, Qt::CaseInsensitive))
                items << client;
        }
        const QByteArray answer = QJsonDocument(QJsonObject{{"ok", true}, {"items", items}})
                                      .toJson(QJsonDocument::Compact);
        // Shorter queries answer later: typing on and pressing Enter again overtakes them.
        const int delay = std::max(50, 600 - int(q.size()) * 150);
        // The lambda holds copies of the shared pointer and of the finished answer, so both
        // outlive this function. With the server as context object, Qt drops the call if the
        // server is destroyed before the delay ends.
        QTimer::singleShot(delay, &server,
                           [exchange, answer] { kSampleJson(exchange, 200, answer); });
        // Without this return the search would run on into the check below and be answered with
        // 400 as well.
        return;
    }
    if (action != u"create" && action != u"save_draft") {
        kSampleJson(exchange, 400, R"({"message":"Ação desconhecida."})");
        return;
    }
    // toInt() gives 0 when the id is missing, null or a text such as "31", so each of these counts
    // as a first save and gets a new id.
    int draft = body.value("draft_id").toInt();
    if (draft < 1) {
        // The default applies until the key exists: the first save gets 40 and stores 41, the next
        // gets 41. A request that brings an id of 1 or more gets it back unchanged and leaves the
        // counter alone; the id is not compared with the listed drafts, and the posted fields are
        // not stored.
        draft = server.state().value(kNextDraftKey, 40).toInt();
        server.state().insert(kNextDraftKey, draft + 1);
    }
    QJsonObject answer{{"ok", true}, {"draft_id", draft}};
    if (action == u"create") {
        // The first create answers 88, the next 89. A create without a draft id has already taken
        // a draft number above, so on a fresh state it answers draft_id 40 and target_id 88.
        // Repeating the same create makes another quote number.
        const int quote = server.state().value(kNextQuoteKey, 88).toInt();
        server.state().insert(kNextQuoteKey, quote + 1);
        answer["target_id"] = quote;
    }
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

} // namespace dadi_quote_sample

namespace {
// Both routes use the same path and differ only in the method, so a change of the path has to be
// made in both.
const KSampleRoute kDadiQuotePage("GET", "/api/mobile/v1/dadi_quote.php", dadi_quote_sample::page);
const KSampleRoute kDadiQuotePost("POST", "/api/mobile/v1/dadi_quote.php", dadi_quote_sample::post);
} // namespace
