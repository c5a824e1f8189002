// The business worklist: parts to receive, delivery notes to move on, monthly invoices to make.
//   GET  /api/mobile/brisel/v1/gyoumu_worklist_page.php?kind=receiving|delivery|billing
//        [&native_deliver=1][&q=]
//        titles, labels and columns (pt, jp, en by ui_lang) and the kind's groups, filtered by q
//        (case, client, title or part):
//        receiving: three cases (one without rows, one complete), quantities and dates in
//        tabular columns, one part that the server refuses ("Locked");
//        delivery: rows whose next step is each verb ("create", "start", "to" with its target,
//        "publish" and "deliver" with a confirmation), a row that only links to its web step
//        and is done, a row with neither;
//        billing: three clients, one with an invoice to send (with a confirmation), one that can
//        generate its monthly invoice, a case of two products split by a single-product row,
//        six columns, period_default "2024-01"
//   POST {"kind":…,"op":…} with part_id (receive), id and to (delivery), invoice_id and to, or
//        client_id and period (billing): {"ok":true,"message":…}; every step is kept while the
//        server runs; refused steps answer 422 with a message
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace samplegyoumu {

// The worklist's steps live in one JSON object under this key of the server's state. stateOf and
// keep are the two places that use it, so both routes see the same data.
const QString kStateKey = QStringLiteral("gyoumu_worklist");
// The receive action answers 422 for this id before it stores anything, so the part stays in the
// receiving list and its case cannot reach a full count.
constexpr int kLockedPart = 704;

// A missing or unknown ui_lang falls back to "pt", so the page builders can rely on one of three
// values: "pt", "jp" or "en".
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

// The three texts are UTF-8 literals in the order pt, jp, en. Swapping two arguments still
// compiles and shows the wrong language. Any lang other than "jp" or "en" takes the first text.
QString pick(const QString &lang, const char *pt, const char *jp, const char *en)
{
    return QString::fromUtf8(lang == u"jp" ? jp : lang == u"en" ? en : pt);
}

/// What the steps changed: received part ids, each delivery row's stage, each invoice's state
/// and the clients whose invoice was generated.
struct State {
    // One object per section: "received", "delivery", "invoices" and "generated". Each is keyed by
    // an id written as text, because JSON keys are strings; readers and writers must both go
    // through QString::number or they miss each other.
    QJsonObject json;
    // Returns a copy, and an empty object when nothing was stored yet, so a fresh server needs no
    // set-up. Changes to the copy count only after put and then keep.
    [[nodiscard]] QJsonObject section(const char *name) const
    {
        return json.value(QLatin1String(name)).toObject();
    }
    // Replaces the whole section in this State only. The server still holds the old data until
    // keep is called.
    void put(const char *name, const QJsonObject &value) { json[QLatin1String(name)] = value; }
};

// Builds a working copy from the server's state. Before the first step the key is absent and the
// conversion gives an empty object, which the pages show as the initial data.
State stateOf(KSampleServer &server)
{
    return {server.state().value(kStateKey).toJsonObject()};
}

// Writes all sections back at once, so the State passed in must come from stateOf and carry the
// sections the step did not touch; a State built from scratch would erase them.
void keep(KSampleServer &server, const State &state)
{
    server.state().insert(kStateKey, state.json);
}

// Describes one table column. The key must equal a key in the rows' "cells" object, since that is
// what ties a column to its values. The flags are written only when true; an absent flag means
// false.
QJsonObject column(const char *key, const QString &label, bool mono = false, bool num = false)
{
    QJsonObject c{{"key", key}, {"label", label}};
    if (mono)
        c["mono"] = true;
    if (num)
        c["num"] = true;
    return c;
}

// Searches string values at any depth, ignoring case. Keys, numbers and booleans are not compared,
// so ticket_id 12 is not found through its number but "OS-2412" is found by "12". An empty q
// matches everything.
bool hit(const QJsonObject &object, const QString &q)
{
    if (q.isEmpty())
        return true;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue v = it.value();
        if (v.isString() && v.toString().contains(q, Qt::CaseInsensitive))
            return true;
        if (v.isObject() && hit(v.toObject(), q))
            return true;
        // Only objects inside arrays are followed, which is enough for "rows"; a plain string
        // placed in an array would not be searched.
        if (v.isArray()) {
            for (const QJsonValue &e : v.toArray()) {
                if (e.isObject() && hit(e.toObject(), q))
                    return true;
            }
        }
    }
    return false;
}

QJsonObject receivingPage(const QString &lang, const State &state, const QString &origin)
{
    // Only the presence of a part id matters here; the stored value is never read.
    const QJsonObject received = state.section("received");
    // Builds one row, with an action only while the part is not received. The captures are
    // references, so the lambda must not outlive this call.
    const auto part = [&](int id, const char *productNo, const char *name, const char *qty,
                          const char *supplier, const char *due, const char *po) {
        QJsonObject row{{"id", id},
                        {"product_no", productNo},
                        {"cells", QJsonObject{{"part", QString::fromUtf8(name)},
                                              {"qty", qty},
                                              {"supplier", QString::fromUtf8(supplier)},
                                              {"due", due},
                                              {"po", po}}}};
        if (!received.contains(QString::number(id)))
            row["action"] = QJsonObject{{"op", "receive"}};
        return row;
    };
    // Adds the listed parts received since the server started to a fixed number of earlier
    // receipts. For the press case, total 5 is the four rows below plus one received before: it
    // starts at 1 of 5, and receiving 701 makes it 2 of 5.
    const auto progress = [&](const QJsonArray &rows, int total, int recv) {
        int here = 0;
        for (const QJsonValue &r : rows) {
            if (received.contains(QString::number(r.toObject().value("id").toInt())))
                ++here;
        }
        return QJsonObject{{"total", total}, {"recv", recv + here}};
    };
    // Parts received leave the list; the progress counts them.
    const auto open = [&](const QJsonArray &rows) {
        QJsonArray left;
        for (const QJsonValue &r : rows) {
            if (!received.contains(QString::number(r.toObject().value("id").toInt())))
                left.append(r);
        }
        return left;
    };
    // Holds every part of the case, received or not. progress needs this full list: given the
    // output of open, it would find no received part and the count would stay at its starting
    // value.
    const QJsonArray press{
        part(701, "P-2412-01", "Chapa SS400 6 mm", "6 pcs", "Yamato Steel", "2024-05-20",
             "PO-2405-118"),
        part(702, "P-2412-01", "Tubo quadrado 50×50", "12 m", "Kansai Kōzai", "2024-05-21",
             "PO-2405-119"),
        part(703, "P-2412-02", "Vedação do cilindro Ø80", "2 jogos", "NOK", "—", "PO-2405-120"),
        part(kLockedPart, "", "Óleo hidráulico ISO VG 46", "20 L", "Eneos", "2024-05-24", "—")};
    // Once 711 and 712 are both received, the case stays on the page with no rows and a progress
    // of 2 of 2, because groups are not dropped when their rows run out.
    const QJsonArray sensors{
        part(711, "P-2419-01", "Sensor indutivo M18", "4 pcs", "Misumi", "2024-05-22",
             "PO-2405-131"),
        part(712, "", "Cabo PUR 4×0.34 mm²", "30 m", "Misumi", "2024-05-22", "PO-2405-131")};
    QJsonObject done = part(721, "P-2425-01", "Motor de passo NEMA 23", "2 pcs", "Oriental Motor",
                            "2024-05-10", "PO-2405-090");
    // Part 721 is not in the received section at the start, so part() gives it an action. Removing
    // it makes a row that is shown as complete whatever the state holds, in line with the fixed
    // progress of 1 of 1 below.
    done.remove("action");
    // The groups differ on purpose in their optional data: web_url is a case list, a ticket, an
    // empty string or absent, and the last group has an empty rows array. progress and open are
    // both computed from the same list for the first two.
    QJsonArray groups{
        QJsonObject{{"ticket_id", 12},
                    {"case_no", "OS-2412"},
                    {"products", 2},
                    {"web_url", origin + "/modules/tickets/gyoumu/case_list?scope=product&case=12"},
                    {"title", QString::fromUtf8("Prensa hidráulica 60 t")},
                    {"client", QString::fromUtf8("Metalúrgica Horizonte")},
                    {"progress", progress(press, 5, 1)},
                    {"rows", open(press)}},
        QJsonObject{{"ticket_id", 19},
                    {"case_no", "OS-2419"},
                    {"products", 1},
                    {"web_url", origin + "/modules/tickets/ticket?id=19"},
                    {"title", pick(lang, "Linha de solda · sensores", "溶接ライン・センサー",
                                   "Welding line · sensors")},
                    {"client", "Toyoda Parts"},
                    {"progress", progress(sensors, 2, 0)},
                    {"rows", open(sensors)}},
        QJsonObject{
            {"ticket_id", 25},
            {"case_no", "OS-2425"},
            {"products", 1},
            {"web_url", ""},
            {"title", pick(lang, "Alimentador automático", "自動フィーダー", "Automatic feeder")},
            {"client", "Kobe Kikai"},
            {"progress", QJsonObject{{"total", 1}, {"recv", 1}}},
            {"rows", QJsonArray{done}}},
        QJsonObject{{"ticket_id", 31},
                    {"case_no", "OS-2431"},
                    {"products", 0},
                    {"title", pick(lang, "Esteira transportadora", "搬送コンベア", "Conveyor")},
                    {"client", "Nagoya Foods"},
                    {"progress", QJsonObject{{"total", 3}, {"recv", 3}}},
                    {"rows", QJsonArray{}}}};
    // The five column keys match the keys that part() writes into "cells"; renaming one means
    // renaming the other. Texts that depend on the language go through pick, so q is matched
    // against the language asked for.
    return QJsonObject{
        {"title", pick(lang, "Confirmação de recebimento", "受入確認", "Receiving confirmation")},
        {"subtitle", pick(lang, "Peças aguardando chegada, por caso", "案件ごとの入荷待ち部品",
                          "Parts awaiting arrival, by case")},
        {"chip", pick(lang, "Recebimento", "受入", "Receiving")},
        {"note", pick(lang, "Confirme cada peça ao conferir a entrega do fornecedor.",
                      "仕入先の納品を確認したら部品ごとに受入を記録してください。",
                      "Confirm each part when you check the supplier's delivery.")},
        {"empty", pick(lang, "Nenhuma peça aguardando recebimento.", "受入待ちの部品はありません。",
                       "No parts awaiting receipt.")},
        {"columns", QJsonArray{column("part", pick(lang, "Peça", "部品", "Part")),
                               column("qty", pick(lang, "Qtd", "数量", "Qty"), true),
                               column("supplier", pick(lang, "Fornecedor", "仕入先", "Supplier")),
                               column("due", pick(lang, "Previsto", "入荷予定", "Due"), true),
                               column("po", pick(lang, "Pedido", "発注番号", "Order"), true)}},
        {"can_act", true},
        {"receive", pick(lang, "Receber", "受入", "Receive")},
        {"receive_all", pick(lang, "Receber tudo", "すべて受入", "Receive all")},
        {"confirm_all", pick(lang, "Confirmar o recebimento de todas as peças abertas deste caso?",
                             "この案件の未受入部品をすべて受入しますか？",
                             "Confirm the receipt of every open part of this case?")},
        {"received", pick(lang, "recebidas", "受入済", "received")},
        {"case_done", pick(lang, "Caso completo", "受入完了", "Case complete")},
        {"groups", groups}};
}

QJsonObject deliveryPage(const QString &lang, const State &state, const QString &origin)
{
    // Each row's next step by its stage: the stages run create, start, to "approved", publish,
    // deliver, then the row is done.
    const QJsonObject stages = state.section("delivery");
    // Maps a stage to the step that leads out of it. The case numbers must follow the order of
    // kOrder in the POST handler, which turns an op back into a stage. Stage 5 and above give an
    // empty object, meaning no step is left.
    const auto step = [&](int stage) -> QJsonObject {
        switch (stage) {
        case 0:
            return {{"op", "create"},
                    {"label", pick(lang, "Criar nota", "納品書作成", "Create note")},
                    {"icon", "create"}};
        case 1:
            return {{"op", "start"},
                    {"label", pick(lang, "Iniciar", "作成開始", "Start")},
                    {"icon", "start"}};
        case 2:
            // This verb carries its target, and the POST handler refuses "to" with any target but
            // "approved". Changing the value here means changing the check there.
            return {{"op", "to"},
                    {"to", "approved"},
                    {"label", pick(lang, "Aprovar", "承認", "Approve")},
                    {"icon", "approve"},
                    {"confirm", true}};
        case 3:
            return {{"op", "publish"},
                    {"label", pick(lang, "Publicar", "発行", "Publish")},
                    {"icon", "publish"},
                    {"confirm", true}};
        case 4:
            return {{"op", "deliver"},
                    {"label", pick(lang, "Entregar", "納品", "Deliver")},
                    {"icon", "deliver"},
                    {"confirm", true}};
        default:
            return {};
        }
    };
    // Indexed by stage, then by language in the order pt, jp, en that pick expects. Its six
    // entries run from stage 0, no note, to stage 5, delivered.
    const char *dnTexts[][3] = {
        {"Sem nota", "未作成", "No note"},     {"Rascunho", "下書き", "Draft"},
        {"Em revisão", "確認中", "In review"}, {"Aprovada", "承認済", "Approved"},
        {"Publicada", "発行済", "Published"},  {"Entregue", "納品済", "Delivered"}};
    // Parallel to dnTexts, so both need the same length and order. Stages 2 and 3 share one tone,
    // though their texts differ.
    const char *tones[] = {"", "draft", "review", "review", "pub", "sent"};
    const auto row = [&](int id, int initial, const char *no, const char *title,
                         const char *customer, const char *sub, const char *due) {
        // A stored stage wins over the initial one. The contains test is needed because a missing
        // entry would read as 0: row 803 starts at 2 and would otherwise fall back to "No note".
        const int stage = stages.contains(QString::number(id))
                              ? stages.value(QString::number(id)).toInt()
                              : initial;
        // Keeps the index inside the six entries of dnTexts and tones. The highest stage the POST
        // handler stores is 5, from "deliver", which is exactly the last entry.
        const int shown = std::min(stage, 5);
        QJsonObject r{{"id", id},
                      {"cells", QJsonObject{{"no", no},
                                            {"title", QString::fromUtf8(title)},
                                            {"customer", QString::fromUtf8(customer)},
                                            {"customer_sub", QString::fromUtf8(sub)},
                                            {"due", due},
                                            {"dn", pick(lang, dnTexts[shown][0], dnTexts[shown][1],
                                                        dnTexts[shown][2])},
                                            {"dn_tone", tones[shown]}}}};
        // Uses the stage itself, not the capped one; both give no step from 5 on. A delivered row
        // therefore loses its "action" key and keeps only its link.
        const QJsonObject action = step(stage);
        if (!action.isEmpty())
            r["action"] = action;
        r["link"] = QJsonObject{
            {"url", origin + "/modules/tickets/delivery_note?id=" + QString::number(id)},
            {"label", pick(lang, "Ver nota", "納品書を見る", "View note")}};
        return r;
    };
    // A fixed row that does not read the stages, so posting a step for id 809 leaves it as it is.
    // It has a link with a "done" text and no action.
    QJsonObject linkOnly{
        {"id", 809},
        {"cells", QJsonObject{{"no", "P-2440-01"},
                              {"title", QString::fromUtf8("Painel elétrico L3")},
                              {"customer", "Chubu Denki"},
                              {"customer_sub", ""},
                              {"due", "2024-05-18"},
                              {"dn", pick(lang, "Entregue", "納品済", "Delivered")},
                              {"dn_tone", "sent"}}},
        {"link", QJsonObject{{"url", origin + "/modules/tickets/delivery_note?id=809"},
                             {"label", pick(lang, "Ver na web", "Webで見る", "View on the web")},
                             {"done", pick(lang, "Entregue em 18/05", "5/18 納品済",
                                           "Delivered on 18 May")}}}};
    // Has neither "action" nor "link", the smallest row a client of this page gets. It also
    // ignores stored stages.
    QJsonObject bare{{"id", 810},
                     {"cells", QJsonObject{{"no", "P-2440-02"},
                                           {"title", QString::fromUtf8("Porta do painel")},
                                           {"customer", QString::fromUtf8("—")},
                                           {"customer_sub", ""},
                                           {"due", "2024-05-31"},
                                           {"dn", pick(lang, "Aguardando peças", "部品待ち",
                                                       "Waiting for parts")},
                                           {"dn_tone", ""}}}};
    // Rows 801 to 805 start at stages 0 to 4, so on a fresh server each of the five steps is on
    // offer once. Each posted step then moves its own row on without touching the others.
    const QJsonArray groups{
        QJsonObject{
            {"ticket_id", 12},
            {"case_no", "OS-2412"},
            {"products", 2},
            {"web_url", origin + "/modules/tickets/gyoumu/case_list?scope=product&case=12"},
            {"client", QString::fromUtf8("Metalúrgica Horizonte")},
            {"rows", QJsonArray{row(801, 0, "P-2412-01", "Prensa 60 t · corpo",
                                    "Metalúrgica Horizonte", "Fábrica de Contagem", "2024-05-28"),
                                row(802, 1, "P-2412-02", "Prensa 60 t · cilindro",
                                    "Metalúrgica Horizonte", "", "2024-05-30")}}},
        QJsonObject{{"ticket_id", 19},
                    {"case_no", "OS-2419"},
                    {"products", 1},
                    {"web_url", origin + "/modules/tickets/ticket?id=19"},
                    {"client", "Toyoda Parts"},
                    {"rows", QJsonArray{row(803, 2, "P-2419-01", "Gabarito de solda",
                                            "Toyoda Parts", "Linha 2", "2024-05-24")}}},
        QJsonObject{{"ticket_id", 25},
                    {"case_no", "OS-2425"},
                    {"products", 2},
                    {"web_url", origin + "/modules/tickets/gyoumu/case_list?scope=product&case=25"},
                    {"client", "Kobe Kikai"},
                    {"rows", QJsonArray{row(804, 3, "P-2425-01", "Alimentador · base", "Kobe Kikai",
                                            "", "2024-05-20"),
                                        row(805, 4, "P-2425-02", "Alimentador · calha",
                                            "Kobe Kikai", "Doca 3", "2024-05-21")}}},
        QJsonObject{{"ticket_id", 40},
                    {"case_no", "OS-2440"},
                    {"products", 2},
                    {"web_url", ""},
                    {"client", "Chubu Denki"},
                    {"rows", QJsonArray{linkOnly, bare}}}};
    // "customer_sub" and "dn_tone" are in the cells but have no column of their own; they go with
    // "customer" and "dn". The two confirm texts belong to the page, while the steps only carry a
    // "confirm" flag.
    return QJsonObject{
        {"title", pick(lang, "Aguardando entrega", "納品待ち", "Awaiting delivery")},
        {"subtitle", pick(lang, "Notas de entrega a emitir e entregar", "発行・納品する納品書",
                          "Delivery notes to issue and deliver")},
        {"chip", pick(lang, "Entrega", "納品", "Delivery")},
        {"note", ""},
        {"empty", pick(lang, "Nada aguardando entrega.", "納品待ちはありません。",
                       "Nothing awaiting delivery.")},
        {"columns", QJsonArray{column("no", pick(lang, "Nº", "製番", "No.")),
                               column("title", pick(lang, "Produto", "品名", "Product")),
                               column("customer", pick(lang, "Cliente", "納品先", "Customer")),
                               column("due", pick(lang, "Prazo", "納期", "Due")),
                               column("dn", pick(lang, "Nota", "納品書", "Note"))}},
        {"confirm_deliver",
         pick(lang, "Registrar a entrega deste produto?", "この製品の納品を記録しますか？",
              "Record the delivery of this product?")},
        {"confirm_publish", pick(lang, "Avançar a nota de entrega?", "納品書を次に進めますか？",
                                 "Move the delivery note on?")},
        {"groups", groups}};
}

QJsonObject billingPage(const QString &lang, const State &state)
{
    // Keyed by invoice id, with the last posted target as value.
    const QJsonObject invoices = state.section("invoices");
    // Keyed by client id, not by invoice id, with the period as value. Mixing up the two kinds of
    // id would change the wrong entry without an error.
    const QJsonObject generated = state.section("generated");
    // Quantities and amounts are ready-made texts, with the yen sign and separators included;
    // nothing here adds them up.
    const auto product = [&](int id, const char *caseNo, const char *productNo, const char *title,
                             const char *dn, const char *dnSub, const char *qty, const char *amount,
                             const char *inv, const char *tone) {
        return QJsonObject{{"id", id},
                           {"case_no", caseNo},
                           {"product_no", productNo},
                           {"cells", QJsonObject{{"no", caseNo},
                                                 {"title", QString::fromUtf8(title)},
                                                 {"dn", dn},
                                                 {"dn_sub", dnSub},
                                                 {"qty", qty},
                                                 {"amount", amount},
                                                 {"inv", QString::fromUtf8(inv)},
                                                 {"inv_tone", tone}}}};
    };
    const QString draft = pick(lang, "Rascunho", "下書き", "Draft");
    const QString sent = pick(lang, "Enviada", "送付済", "Sent");
    // Builds an invoice from its stored state. Only the exact value "sent" counts as sent; a
    // missing entry means draft. A draft carries "next", its label and "confirm", and all three
    // disappear after sending, so a sent invoice offers no further step.
    const auto invoice = [&](int id, bool canGenerate) -> QJsonObject {
        const QString key = QString::number(id);
        const bool isSent = invoices.value(key).toString() == u"sent";
        QJsonObject inv{
            {"id", id}, {"text", isSent ? sent : draft}, {"tone", isSent ? "sent" : "draft"}};
        if (!isSent) {
            inv["next"] = "sent";
            inv["next_label"] = pick(lang, "Enviar", "送付", "Send");
            inv["confirm"] = true;
        }
        if (canGenerate)
            inv["generate"] = true;
        return inv;
    };
    QJsonObject horizonteInvoice = invoice(5, false);
    // Client 3 starts with no invoice, only the offer to generate one. After a "generate" step for
    // client_id 3, invoice 6 appears as a draft, and a "to" step with invoice_id 6 can then mark
    // it sent.
    QJsonObject toyodaInvoice;
    // The text must equal the client_id of the Toyoda group below, as the POST handler stores the
    // period under that id.
    if (generated.contains(QStringLiteral("3")))
        toyodaInvoice = invoice(6, false);
    else
        toyodaInvoice = QJsonObject{{"generate", true}};
    // Amount and count are typed in, so they must be changed together with the rows: ¥864,000 +
    // ¥96,000 + ¥324,000 gives ¥1,284,000 for three rows, and ¥380,000 + ¥32,500 gives ¥412,500
    // for two. In the first group the OS-2420 row stands between the two rows of OS-2412, so rows
    // of one case are not always adjacent.
    const QJsonArray groups{
        QJsonObject{
            {"client_id", 1},
            {"client", QString::fromUtf8("Metalúrgica Horizonte")},
            {"client_no", "C-0012"},
            {"amount", QString::fromUtf8("¥1,284,000")},
            {"count", "3"},
            {"invoice", horizonteInvoice},
            {"rows",
             QJsonArray{product(12, "OS-2412", "P-2412-01", "Prensa 60 t · corpo", "DN-0418",
                                "2024-05-28", "1", "¥864,000", "Rascunho", "draft"),
                        product(20, "OS-2420", "P-2420-01", "Suporte de sensor", "DN-0421", "",
                                "40", "¥96,000", "Rascunho", "draft"),
                        product(13, "OS-2412", "P-2412-02", "Prensa 60 t · cilindro", "DN-0419",
                                "2024-05-30", "1", "¥324,000", "Rascunho", "draft")}}},
        QJsonObject{{"client_id", 3},
                    {"client", "Toyoda Parts"},
                    {"client_no", "C-0031"},
                    {"amount", QString::fromUtf8("¥412,500")},
                    {"count", "2"},
                    {"invoice", toyodaInvoice},
                    {"rows", QJsonArray{product(19, "OS-2419", "P-2419-01", "Gabarito de solda",
                                                "DN-0402", "", "2", "¥380,000", "—", ""),
                                        product(26, "OS-2426", "", "Peças de reposição", "DN-0405",
                                                "2024-05-12", "5", "¥32,500", "—", "")}}},
        QJsonObject{
            {"client_id", 4},
            {"client", "Kobe Kikai"},
            {"client_no", ""},
            {"amount", QString::fromUtf8("¥2,150,000")},
            {"count", "1"},
            {"invoice", QJsonObject{{"id", 7}, {"text", sent}, {"tone", "sent"}}},
            {"rows", QJsonArray{product(25, "OS-2425", "P-2425-01", "Alimentador automático",
                                        "DN-0399", "", "1", "¥2,150,000", "Enviada", "sent")}}}};
    // "period_default" has the year-month form that the generate step checks. Only the quantity
    // and amount columns are marked numeric; "dn_sub" and "inv_tone" accompany their cells without
    // a column.
    return QJsonObject{
        {"title", pick(lang, "Aguardando faturamento", "請求待ち", "Awaiting invoice")},
        {"subtitle", pick(lang, "Faturas mensais por cliente", "得意先ごとの月次請求",
                          "Monthly invoices by client")},
        {"chip", pick(lang, "Faturamento", "請求", "Billing")},
        {"note", pick(lang, "Gere a fatura do mês depois de entregar todos os produtos.",
                      "すべて納品してから月次請求書を作成してください。",
                      "Generate the month's invoice once every product is delivered.")},
        {"empty", pick(lang, "Nada aguardando faturamento.", "請求待ちはありません。",
                       "Nothing awaiting invoice.")},
        {"columns", QJsonArray{column("no", pick(lang, "Nº", "製番", "No.")),
                               column("title", pick(lang, "Produto", "品名", "Product")),
                               column("dn", pick(lang, "Nota", "納品書", "Note")),
                               column("qty", pick(lang, "Qtd", "数量", "Qty"), false, true),
                               column("amount", pick(lang, "Valor", "金額", "Amount"), false, true),
                               column("inv", pick(lang, "Fatura", "請求", "Invoice"))}},
        {"invoice_btn", pick(lang, "Gerar fatura", "請求書作成", "Generate invoice")},
        {"period_default", "2024-01"},
        {"confirm_send", pick(lang, "Enviar esta fatura ao cliente?", "この請求書を送付しますか？",
                              "Send this invoice to the client?")},
        {"groups", groups}};
}

// Sends a JSON object in compact form. Both routes answer through it once the authorization check
// has passed, whatever the status.
void answer(std::shared_ptr<KLocalHttpExchange> exchange, int status, const QJsonObject &body)
{
    kSampleJson(exchange, status, QJsonDocument(body).toJson(QJsonDocument::Compact));
}

// Built during static initialization, with the method, path and handler given to its constructor.
// The handler reads the state but never calls keep, so loading a page changes nothing.
const KSampleRoute kPage(
    "GET", "/api/mobile/brisel/v1/gyoumu_worklist_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString lang = langOf(request);
        const QString kind = request.queryValue(QStringLiteral("kind"));
        // Trimming turns a search of blanks into an empty one, which hit accepts for every group.
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        const QString origin = QStringLiteral("https://") +
                               QString::fromUtf8(request.header("host")).section(u':', 0, 0);
        const State state = stateOf(server);
        // Anything other than "delivery" or "billing", a missing kind included, gives the
        // receiving page. The billing page takes no origin because its groups have no links.
        QJsonObject page = kind == u"delivery"  ? deliveryPage(lang, state, origin)
                           : kind == u"billing" ? billingPage(lang, state)
                                                : receivingPage(lang, state, origin);
        // Filters whole groups after the page is built: one matching row keeps its group with all
        // its rows. Searching "nok" finds the supplier of part 703 and returns OS-2412 complete.
        // Once 703 is received, its row is gone before the filter runs and no longer matches.
        QJsonArray groups;
        for (const QJsonValue &g : page.value("groups").toArray()) {
            if (hit(g.toObject(), q))
                groups.append(g);
        }
        // toArray gave a copy, so the filtered list has to be put back. With no match it is an
        // empty array, and the titles, columns and "empty" text are still sent.
        page["groups"] = groups;
        page["back_label"] = pick(lang, "Voltar aos tickets", "チケット一覧へ", "Back to tickets");
        page["back_fstate"] = kind == u"billing" ? "" : "open";
        // An empty kind is written as "receiving", to agree with the page chosen above.
        page["web_url"] =
            origin + "/modules/tickets/gyoumu/" + (kind.isEmpty() ? "receiving" : kind);
        page["labels"] =
            QJsonObject{{"search", pick(lang, "Buscar caso, cliente ou peça",
                                        "案件・得意先・部品で検索", "Search case, client or part")},
                        {"reset", pick(lang, "Limpar", "クリア", "Clear")},
                        {"products_unit", pick(lang, " produtos", "製品", " products")}};
        answer(exchange, 200, page);
    });

// Each branch follows the same order: check the input, copy one section, change it, put it back,
// keep the state, then answer. A refused step returns before keep, so it leaves the state
// untouched.
const KSampleRoute kAction(
    "POST", "/api/mobile/brisel/v1/gyoumu_worklist_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // A body that is not a JSON object gives an empty one here; kind and op are then empty and
        // the request ends at the 400 below.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const QString kind = body.value("kind").toString();
        const QString op = body.value("op").toString();
        State state = stateOf(server);
        if (kind == u"receiving" && op == u"receive") {
            // Reads a JSON number only: a missing part_id or one sent as text gives 0, which the
            // check for part < 1 refuses.
            const int part = body.value("part_id").toInt();
            // Tested before the received section is read, so this id always gets its own message
            // and is never stored.
            if (part == kLockedPart) {
                answer(exchange, 422, {{"message", "Locked"}});
                return;
            }
            QJsonObject received = state.section("received");
            // A part can be received once; a second request for 701 answers 422 and the progress
            // does not count it twice.
            if (part < 1 || received.contains(QString::number(part))) {
                answer(exchange, 422, {{"message", QString::fromUtf8("Peça já recebida")}});
                return;
            }
            // The key is what counts: part, progress and open only ask whether it exists.
            received[QString::number(part)] = true;
            state.put("received", received);
            keep(server, state);
            answer(exchange, 200, {{"ok", true}, {"message", "Recebido"}});
            return;
        }
        if (kind == u"delivery") {
            // Going through a variant accepts the id as a number or as numeric text: 801 and "801"
            // both become the key "801" that the page looks up.
            const QString id = QString::number(body.value("id").toVariant().toInt());
            // The position of an op is the stage at which step() offers it, so the order must
            // match the cases there. Inserting a verb shifts the later stages and also calls for
            // new entries in dnTexts and tones.
            static const QStringList kOrder{"create", "start", "to", "publish", "deliver"};
            const int stage = kOrder.indexOf(op);
            // indexOf gives -1 for an op that is not in the list. "to" needs its target checked as
            // well, since the op alone does not say where the row goes.
            if (stage < 0 || (op == u"to" && body.value("to").toString() != u"approved")) {
                answer(exchange, 422, {{"message", QString::fromUtf8("Passo desconhecido")}});
                return;
            }
            QJsonObject stages = state.section("delivery");
            // Stores the stage after the step: "publish" is at index 3, so 4 is kept, and the page
            // then shows "Published" and offers "deliver". "deliver" stores 5, where no step is
            // left.
            stages[id] = stage + 1;
            state.put("delivery", stages);
            keep(server, state);
            // A step without a message of its own: the client says it is done.
            answer(exchange, 200, {{"ok", true}, {"message", op == u"start" ? "" : "Atualizado"}});
            return;
        }
        if (kind == u"billing" && op == u"to") {
            QJsonObject invoices = state.section("invoices");
            // Keeps the target under the invoice id, as number or numeric text. invoice() compares
            // it with "sent", so posting "sent" for invoice 5 turns the draft into a sent invoice
            // on the next page load.
            invoices[QString::number(body.value("invoice_id").toVariant().toInt())] =
                body.value("to").toString();
            state.put("invoices", invoices);
            keep(server, state);
            answer(exchange, 200, {{"ok", true}, {"message", "Fatura enviada"}});
            return;
        }
        if (kind == u"billing" && op == u"generate") {
            const QString period = body.value("period").toString();
            // Adding a first day lets the date parser check the month: "2024-01" becomes
            // "2024-01-01" and passes, while "2024-13" or an empty period is refused.
            if (!QDate::fromString(period + "-01", QStringLiteral("yyyy-MM-dd")).isValid()) {
                answer(exchange, 422, {{"message", QString::fromUtf8("Mês inválido")}});
                return;
            }
            QJsonObject generated = state.section("generated");
            // The billing page looks only for the client's key; the period is kept as its value
            // and a later month for the same client replaces it.
            generated[QString::number(body.value("client_id").toVariant().toInt())] = period;
            state.put("generated", generated);
            keep(server, state);
            answer(exchange, 200, {{"ok", true}, {"message", "Fatura de " + period + " gerada"}});
            return;
        }
        // Reached when no branch above matches the kind and op, such as "receiving" with an op
        // other than "receive". Unknown delivery steps do not get here; they are refused with 422
        // in their own branch.
        answer(exchange, 400, {{"message", "unknown action"}});
    });

} // namespace samplegyoumu
