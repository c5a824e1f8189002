// The quotation requests sent to suppliers and the archived quotations.
//   GET  /api/mobile/brisel/v1/quotation_history_page.php[?view=archived][&q=][&state=answered|
//        waiting][&kind=quote|order|other][&supplier=][&from=YYYY-MM-DD][&to=][&ticket_id=]
//        the texts "t" (pt, jp, en by ui_lang), the counts of both views (within the ticket
//        scope), six request groups (three suppliers with a tie on the lowest price, four
//        suppliers, a partial answer, no answer yet, stock that cannot be sent again, five
//        items), seven archived records (one with six suppliers, one without answers), the
//        supplier lists, can_edit and the web targets; filtered by every query key
//   POST {"action":"restore","part_ids":[<id>]}
//        {"ok":true,"count":1,"message":"Restaurado"}; a record restored before (or unknown)
//        gives count 0; the restored record leaves the archived list
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

namespace samplequotationhistory {

// Serves the quotation history page from sample data built in code, and remembers which archived
// records were restored. kHistory builds the groups and records in the requested language, narrows
// them by ticket, counts them, and passes the cards of the chosen view through matches(). kRestore
// adds record ids to a string list kept in the server state under this key, and kHistory reads the
// list to leave those records out. The cards are rebuilt for each request and never changed, so
// the list is the one thing that carries a restore over to the next GET.
const QString kRestoredKey = QStringLiteral("quotation_history.restored");

// Gives one of three codes: pt, jp or en. The comparison is exact, so a missing key, "EN" or "ja"
// all end up as pt, and the callers need no further check.
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

// Takes the three texts in the fixed order pt, jp, en, which differs from the order of the tests
// below. Any language other than jp or en gets the Portuguese text. The literals hold accents and
// Japanese, so they are decoded as UTF-8.
QString pick(const QString &lang, const char *pt, const char *jp, const char *en)
{
    return QString::fromUtf8(lang == u"jp" ? jp : lang == u"en" ? en : pt);
}

// Turns the table into one flat object of key to text in a single language. Placeholders such as
// %d are sent as they stand; nothing here fills them in, so a changed text must keep the same
// placeholders.
QJsonObject textsFor(const QString &lang)
{
    struct Text {
        const char *key, *pt, *jp, *en;
    };
    // Each row is key, pt, jp, en. The row for qhr_counts numbers its placeholders because the
    // languages order them differently: with 3 sent and 2 answered, Portuguese reads 2 first and
    // then 3, Japanese 3 first and then 2.
    static const Text kTexts[] = {
        {"gyq_history_title", "Histórico de cotações", "見積履歴", "Quotation history"},
        {"qhr_sub", "Pedidos de cotação enviados aos fornecedores, por caso",
         "案件ごとに仕入先へ送った見積依頼", "Requests for quotation sent to suppliers, by case"},
        {"gyq_history_sub", "Cotações arquivadas e as respostas que chegaram",
         "アーカイブした見積と届いた回答", "Archived quotations and the answers that came in"},
        {"gyq_back_to_estimate", "Voltar às cotações", "見積一覧へ戻る", "Back to quotations"},
        {"qhr_kpi_groups", "Casos", "案件", "Cases"},
        {"qhr_kpi_requests", "Pedidos", "依頼", "Requests"},
        {"qhr_kpi_answered", "Respondidos", "回答あり", "Answered"},
        {"qhr_kpi_waiting", "Aguardando", "回答待ち", "Waiting"},
        {"gyq_kpi_all", "Arquivadas", "アーカイブ", "Archived"},
        {"gyq_badge_quote", "Cotação", "見積", "Quote"},
        {"gyq_badge_order", "Pedido", "発注", "Order"},
        {"gyq_kpi_answered", "Com resposta", "回答あり", "With answers"},
        {"qhr_tab_requests", "Pedidos enviados", "送信済み依頼", "Sent requests"},
        {"qhr_tab_archived", "Arquivadas", "アーカイブ", "Archived"},
        {"gyq_filter_all", "Todos", "すべて", "All"},
        {"gyq_filter_other", "Outros", "その他", "Other"},
        {"gyq_filter_search", "Buscar", "検索", "Search"},
        {"gyq_filter_search_ph", "Caso, item ou fornecedor", "案件・品名・仕入先",
         "Case, item or supplier"},
        {"gyq_col_supplier", "Fornecedor", "仕入先", "Supplier"},
        {"qhr_filter_from", "Enviado de", "送信日（から）", "Sent from"},
        {"qhr_filter_to", "Enviado até", "送信日（まで）", "Sent until"},
        {"gyq_filter_from", "Pedido de", "依頼日（から）", "Requested from"},
        {"gyq_filter_to", "Pedido até", "依頼日（まで）", "Requested until"},
        {"gyq_filter_apply", "Aplicar", "適用", "Apply"},
        {"gyq_filter_clear", "Limpar", "クリア", "Clear"},
        {"gyq_scope_ticket", "Só o ticket #%d", "チケット #%d のみ", "Ticket #%d only"},
        {"qhr_empty", "Nenhum pedido de cotação enviado ainda.", "まだ見積依頼を送っていません。",
         "No requests for quotation sent yet."},
        {"qhr_nomatch", "Nenhum pedido corresponde aos filtros.", "条件に合う依頼はありません。",
         "No request matches the filters."},
        {"gyq_history_empty", "Nenhuma cotação arquivada.", "アーカイブした見積はありません。",
         "No archived quotations."},
        {"gyq_history_nomatch", "Nenhuma cotação arquivada corresponde aos filtros.",
         "条件に合うアーカイブはありません。", "No archived quotation matches the filters."},
        {"qhr_badge_stock", "Estoque", "在庫", "Stock"},
        {"qhr_more_items", "+ %d itens", "ほか %d 品目", "+ %d more items"},
        {"qhr_counts", "%2$d de %1$d responderam", "%1$d社中%2$d社が回答", "%2$d of %1$d answered"},
        {"gyq_no_answer", "Sem resposta ainda", "回答なし", "No answer yet"},
        {"qhr_partial_answer", "Respostas parciais", "一部回答", "Partial answers"},
        {"qhr_best_total", "melhor total", "最安合計", "best total"},
        {"qhr_first_sent", "Primeiro envio", "初回送信", "First sent"},
        {"qhr_last_sent", "Último envio", "最終送信", "Last sent"},
        {"qhr_sent_by", "Enviado por", "送信者", "Sent by"},
        {"qhr_open_stock", "Abrir estoque", "在庫を開く", "Open stock"},
        {"gyq_open_case", "Abrir caso", "案件を開く", "Open case"},
        {"qhr_resend_btn", "Reenviar", "再送信", "Send again"},
        {"qhr_resend_stock", "Itens de estoque não são cotados de novo.",
         "在庫品は再見積できません。", "Stock items are not quoted again."},
        {"qhr_resend_gone", "O caso foi encerrado; não dá para reenviar.",
         "案件が終了しているため再送信できません。",
         "The case is closed; it cannot be sent again."},
        {"qhr_compare", "Comparar preços", "価格を比較", "Compare prices"},
        {"qhr_col_item", "Item", "品目", "Item"},
        {"qhr_col_qty", "Qtd", "数量", "Qty"},
        {"qhr_col_total", "Total", "合計", "Total"},
        {"gyq_requests_n", "%d pedidos enviados", "依頼 %d 件", "%d requests sent"},
        {"gyq_col_best_short", "melhor", "最安", "best"},
        {"gyq_col_requested", "Pedido", "依頼日", "Requested"},
        {"gyq_col_archived", "Arquivado", "アーカイブ日時", "Archived"},
        {"gyq_col_archived_by", "Arquivado por", "アーカイブした人", "Archived by"},
        {"gyq_restore_btn", "Restaurar", "復元", "Restore"},
        {"gyq_answers_n", "%d respostas · %d pedidos", "回答 %d 件・依頼 %d 件",
         "%d answers · %d requests"},
        {"gyq_col_price", "Preço", "価格", "Price"},
        {"gyq_col_answer_date", "Resposta", "回答日", "Answered"},
        {"gyq_col_lead", "Entrega", "納期", "Delivery"},
        {"gyq_days", "dias", "日", "days"},
        {"gyq_restore_confirm", "Restaurar esta cotação para a lista de cotações?",
         "この見積を見積一覧に戻しますか？", "Bring this quotation back to the quotations?"},
        {"gyq_restore_err", "Não foi possível restaurar a cotação.", "見積を復元できませんでした。",
         "The quotation could not be restored."},
    };
    QJsonObject texts;
    // The keys are plain ASCII, so Latin-1 is enough for them, while pick() decodes the texts as
    // UTF-8. A key entered twice in the table would keep the text of its later row, since insert()
    // replaces the value.
    for (const Text &t : kTexts)
        texts.insert(QLatin1String(t.key), pick(lang, t.pt, t.jp, t.en));
    return texts;
}

// The key ties an item to its prices: the same short key ("p1") is used in the prices of the
// requests and in the group's lowest object. It needs to be unique within its group only. The
// quantity is text, not a number, so totals are worked out separately in groupsFor().
QJsonObject item(const char *key, const char *name, const char *qty, const char *unit)
{
    return {{"key", key},
            {"name", QString::fromUtf8(name)},
            {"qty", QString::fromUtf8(qty)},
            {"unit", QString::fromUtf8(unit)}};
}

// Carries the language through the builders, so that they can translate a status code without
// seeing the HTTP request.
struct Lang {
    QString lang;
    // Translates a status code for display. Four codes are tested and everything else is shown as
    // cancelled, so a new status needs its own branch here or it will carry the wrong label.
    QString label(const QString &status) const
    {
        if (status == u"responded")
            return pick(lang, "Respondido", "回答済み", "Answered");
        if (status == u"approved")
            return pick(lang, "Aprovado", "承認済み", "Approved");
        if (status == u"sent")
            return pick(lang, "Enviado", "送信済み", "Sent");
        if (status == u"declined")
            return pick(lang, "Recusado", "辞退", "Declined");
        return pick(lang, "Cancelado", "取消", "Cancelled");
    }
};

// Builds one supplier request of a group. The status goes out twice, as the raw code and as a
// translated label. Prices are unit prices under the item keys; leaving them out gives an empty
// object, as for a declined request.
QJsonObject request(const Lang &l, int id, const char *supplier, const char *status,
                    const char *sentAt, const char *by, const QJsonObject &prices = {},
                    std::optional<double> total = std::nullopt)
{
    QJsonObject r{{"id", id},          {"supplier", QString::fromUtf8(supplier)},
                  {"status", status},  {"status_label", l.label(QString::fromLatin1(status))},
                  {"sent_at", sentAt}, {"by", QString::fromUtf8(by)},
                  {"prices", prices}};
    // The key is left out altogether when there is no total, so a reader can tell "not fully
    // priced" from a total of 0. Requests 503 and 521 price just some of their items and therefore
    // have none.
    if (total)
        r["total"] = *total;
    return r;
}

// The link to the case behind a card. Cards with ticket_id 0 have no ticket to open and write
// their case object by hand instead.
QJsonObject ticketCase(int ticket)
{
    return {{"route", "ticket"}, {"id", ticket}, {"url", ""}, {"args", QJsonObject{}}};
}

// Builds the groups of sent requests. The fields answered, best, lowest, first_sent and last_sent
// are written by hand beside the requests and nothing here derives them, so a change to a price,
// status or date means changing those fields as well. The titles of ticket groups stay Portuguese
// in every language.
QJsonArray groupsFor(const Lang &l)
{
    QJsonArray groups;
    // Best is chosen by whole total, lowest item by item, so they can point to different
    // suppliers. Request 501 comes to 14200*6 + 1180*12 + 8600*2 = 116560 and beats 502 at 120161,
    // yet the lowest price for p3, 8150.5, is from 502. Request 503 has a price for p2 but is
    // still in state sent, so answered is 2 of 3.
    groups.append(QJsonObject{
        {"key", "g2412"},
        {"kind", "quote"},
        {"code", "OS-2412"},
        {"ticket_id", 12},
        {"ticket_title", QString::fromUtf8("Prensa hidráulica 60 t · reforma do cilindro")},
        {"items", QJsonArray{item("p1", "Chapa SS400 6 mm 1219×2438", "6", "pcs"),
                             item("p2", "Tubo quadrado 50×50×2.3", "12", "m"),
                             item("p3", "Vedação do cilindro Ø80", "2", "jogos")}},
        {"requests",
         QJsonArray{request(l, 501, "Yamato Steel", "responded", "2025-02-24 09:12:00",
                            "Ana Ribeiro", {{"p1", 14200}, {"p2", 1180}, {"p3", 8600}},
                            14200 * 6 + 1180 * 12 + 8600 * 2),
                    request(l, 502, "Kansai Kōzai", "responded", "2025-02-24 09:14:00",
                            "Ana Ribeiro", {{"p1", 14950}, {"p2", 1180}, {"p3", 8150.5}},
                            14950 * 6 + 1180 * 12 + 8150.5 * 2),
                    request(l, 503, "Misumi", "sent", "2025-02-26 16:40:00", "Ana Ribeiro",
                            {{"p2", 1240}})}},
        {"answered", 2},
        {"best", QJsonObject{{"id", 501},
                             {"supplier", "Yamato Steel"},
                             {"total", 14200 * 6 + 1180 * 12 + 8600 * 2}}},
        {"lowest", QJsonObject{{"p1", 14200}, {"p2", 1180}, {"p3", 8150.5}}},
        {"first_sent", "2025-02-24 09:12:00"},
        {"last_sent", "2025-02-26 16:40:00"},
        {"resendable", true},
        {"case", ticketCase(12)}});
    // An approved request counts as answered like a responded one, which makes 3 of 4 here. The
    // declined request 513 is not in that number, so kHistory adds it to the waiting count. Two
    // requests share the lowest price of 3980 for s1.
    groups.append(QJsonObject{
        {"key", "g2419"},
        {"kind", "order"},
        {"code", "OS-2419"},
        {"ticket_id", 19},
        {"ticket_title", QString::fromUtf8("Linha de solda · sensores")},
        {"items", QJsonArray{item("s1", "Sensor indutivo M18", "4", "pcs"),
                             item("s2", "Cabo PUR 4×0.34 mm²", "30", "m")}},
        {"requests",
         QJsonArray{request(l, 511, "Misumi", "approved", "2025-03-01 10:00:00", "Kenji Sato",
                            {{"s1", 3980}, {"s2", 320}}, 3980 * 4 + 320 * 30),
                    request(l, 512, "Monotaro", "responded", "2025-03-01 10:02:00", "Kenji Sato",
                            {{"s1", 4120}, {"s2", 298}}, 4120 * 4 + 298 * 30),
                    request(l, 513, "Sensortec", "declined", "2025-03-01 10:05:00", "Kenji Sato"),
                    request(l, 514, "Omron Direct", "responded", "2025-03-03 14:30:00",
                            "Kenji Sato", {{"s1", 3980}, {"s2", 340}}, 3980 * 4 + 340 * 30)}},
        {"answered", 3},
        {"best", QJsonObject{{"id", 511}, {"supplier", "Misumi"}, {"total", 3980 * 4 + 320 * 30}}},
        {"lowest", QJsonObject{{"s1", 3980}, {"s2", 298}}},
        {"first_sent", "2025-03-01 10:00:00"},
        {"last_sent", "2025-03-03 14:30:00"},
        {"resendable", true},
        {"case", ticketCase(19)}});
    // The answer of 521 covers m1 but not m2. It counts as answered, yet no request has a total,
    // so best is an empty object and lowest has no entry for m2.
    groups.append(QJsonObject{
        {"key", "g2425"},
        {"kind", "quote"},
        {"code", "OS-2425"},
        {"ticket_id", 25},
        {"ticket_title", QString::fromUtf8("Alimentador automático")},
        {"items", QJsonArray{item("m1", "Motor de passo NEMA 23", "2", "pcs"),
                             item("m2", "Driver de motor", "2", "pcs")}},
        {"requests",
         QJsonArray{request(l, 521, "Oriental Motor", "responded", "2025-03-04 08:30:00",
                            "Paulo Nakamura", {{"m1", 12800}}),
                    request(l, 522, "Misumi", "sent", "2025-03-04 08:31:00", "Paulo Nakamura")}},
        {"answered", 1},
        {"best", QJsonObject{}},
        {"lowest", QJsonObject{{"m1", 12800}}},
        {"first_sent", "2025-03-04 08:30:00"},
        {"last_sent", "2025-03-04 08:31:00"},
        {"resendable", true},
        {"case", ticketCase(25)}});
    // With no answers, best and lowest are empty objects rather than missing keys. This group also
    // shows the second reason against sending again, "closed", next to the "stock" of the group
    // below.
    groups.append(QJsonObject{
        {"key", "g2431"},
        {"kind", "order"},
        {"code", "OS-2431"},
        {"ticket_id", 31},
        {"ticket_title", QString::fromUtf8("Esteira transportadora")},
        {"items", QJsonArray{item("c1", "Correia 800 mm", "1", "pcs")}},
        {"requests",
         QJsonArray{request(l, 531, "Bando", "sent", "2025-03-06 11:00:00", "Ana Ribeiro")}},
        {"answered", 0},
        {"best", QJsonObject{}},
        {"lowest", QJsonObject{}},
        {"first_sent", "2025-03-06 11:00:00"},
        {"last_sent", "2025-03-06 11:00:00"},
        {"resendable", false},
        {"not_resendable_reason", "closed"},
        {"case", ticketCase(31)}});
    // Stock has no ticket, so ticket_id is 0 and the group drops out as soon as the page is asked
    // for one ticket. Its case leads to the stock route with the type in args. The k1 price is a
    // tie at 168, and k2 decides the best total: 21900 against 22600.
    groups.append(QJsonObject{
        {"key", "gstock7"},
        {"kind", "stock"},
        {"code", "EST-0007"},
        {"ticket_id", 0},
        {"ticket_title", pick(l.lang, "Reposição de estoque · consumíveis", "在庫補充・消耗品",
                              "Stock refill · consumables")},
        {"items", QJsonArray{item("k1", "Disco de corte 125 mm", "50", "pcs"),
                             item("k2", "Luva nitrílica M", "10", "caixas")}},
        {"requests",
         QJsonArray{request(l, 541, "Monotaro", "responded", "2025-02-20 13:00:00", "Yuki Mori",
                            {{"k1", 168}, {"k2", 1350}}, 168 * 50 + 1350 * 10),
                    request(l, 542, "Askul", "responded", "2025-02-20 13:01:00", "Yuki Mori",
                            {{"k1", 168}, {"k2", 1420}}, 168 * 50 + 1420 * 10)}},
        {"answered", 2},
        {"best",
         QJsonObject{{"id", 541}, {"supplier", "Monotaro"}, {"total", 168 * 50 + 1350 * 10}}},
        {"lowest", QJsonObject{{"k1", 168}, {"k2", 1350}}},
        {"first_sent", "2025-02-20 13:00:00"},
        {"last_sent", "2025-02-20 13:01:00"},
        {"resendable", false},
        {"not_resendable_reason", "stock"},
        {"case", QJsonObject{{"route", "stock"},
                             {"id", 0},
                             {"url", ""},
                             {"args", QJsonObject{{"type", "consumables"}}}}}});
    // Here too the best total and the lowest prices part ways: 552 wins with 102180 against
    // 102800, although 551 is cheaper for e1 and e4. The cancelled request 553 has no prices and
    // is not counted in answered.
    groups.append(QJsonObject{
        {"key", "g2440"},
        {"kind", "quote"},
        {"code", "OS-2440"},
        {"ticket_id", 40},
        {"ticket_title", QString::fromUtf8("Painel elétrico · linha 3")},
        {"items",
         QJsonArray{item("e1", "Disjuntor 3P 40 A", "3", "pcs"),
                    item("e2", "Contator 24 V", "6", "pcs"), item("e3", "Relé térmico", "6", "pcs"),
                    item("e4", "Canaleta 40×60", "10", "m"),
                    item("e5", "Borne 4 mm²", "80", "pcs")}},
        {"requests",
         QJsonArray{
             request(l, 551, "Mitsubishi Denki", "responded", "2025-03-07 09:00:00", "Kenji Sato",
                     {{"e1", 9800}, {"e2", 5200}, {"e3", 4300}, {"e4", 880}, {"e5", 95}},
                     9800 * 3 + 5200 * 6 + 4300 * 6 + 880 * 10 + 95 * 80),
             request(l, 552, "Fuji Electric", "responded", "2025-03-07 09:02:00", "Kenji Sato",
                     {{"e1", 10100}, {"e2", 4990}, {"e3", 4300}, {"e4", 910}, {"e5", 88}},
                     10100 * 3 + 4990 * 6 + 4300 * 6 + 910 * 10 + 88 * 80),
             request(l, 553, "Misumi", "cancelled", "2025-03-07 09:05:00", "Kenji Sato")}},
        {"answered", 2},
        {"best", QJsonObject{{"id", 552},
                             {"supplier", "Fuji Electric"},
                             {"total", 10100 * 3 + 4990 * 6 + 4300 * 6 + 910 * 10 + 88 * 80}}},
        {"lowest", QJsonObject{{"e1", 9800}, {"e2", 4990}, {"e3", 4300}, {"e4", 880}, {"e5", 88}}},
        {"first_sent", "2025-03-07 09:00:00"},
        {"last_sent", "2025-03-07 09:05:00"},
        {"resendable", true},
        {"case", ticketCase(40)}});
    return groups;
}

// An answer in an archived record. Delivery is a date and lead a number of days given as text; the
// sample answers fill one or neither of them, and an unused one is sent as an empty string, so
// both keys are present.
QJsonObject answer(const char *supplier, double price, const char *date, const char *delivery,
                   const char *lead)
{
    return {{"supplier", QString::fromUtf8(supplier)},
            {"price", price},
            {"date", date},
            {"delivery", delivery},
            {"lead", lead}};
}

// Unlike request(), this puts the translated label itself into "status" and adds no code or id, so
// archived requests can be shown but not told apart by status code.
QJsonObject sentRequest(const Lang &l, const char *supplier, const char *sentAt)
{
    return {{"supplier", QString::fromUtf8(supplier)},
            {"sent_at", sentAt},
            {"status", l.label(QStringLiteral("sent"))}};
}

// Builds the archived records before any restore is applied; kHistory does the skipping. The ids
// must stay unique and above 0, because kRestore knows a record by its id alone and reads an id
// that is not a number as 0.
QJsonArray archivedFor(const Lang &l)
{
    QJsonArray records;
    // The parameter type turns each braced list below into an object, so the calls need not name
    // QJsonObject.
    const auto add = [&records](QJsonObject record) { records.append(record); };
    // Six suppliers split into three answers and three requests still open, which together make
    // the requests_count of 6. The three answers cover a delivery date, a lead time and neither.
    // The archive time is written with a "T" here and with a space in the other records, so a
    // reader has to cope with both forms.
    add({{"id", 17},
         {"kind", "quote"},
         {"code", "OS-2398"},
         {"ticket_id", 12},
         {"ticket_title", QString::fromUtf8("Prensa hidráulica 60 t · reforma do cilindro")},
         {"part_name", QString::fromUtf8("Bomba de engrenagem 20 cc")},
         {"qty", "1"},
         {"unit", "pcs"},
         {"suppliers", QJsonArray{"Yuken", "Daikin Hydraulics", "Nachi", "Misumi", "Monotaro",
                                  "Kawasaki Precision"}},
         {"requests_count", 6},
         {"best", QJsonObject{{"price", 86400}, {"supplier", "Nachi"}}},
         {"answers", QJsonArray{answer("Nachi", 86400, "2025-01-14", "2025-01-28", ""),
                                answer("Yuken", 91200.5, "2025-01-15", "", "10"),
                                answer("Daikin Hydraulics", 94000, "2025-01-16", "", "")}},
         {"requests", QJsonArray{sentRequest(l, "Misumi", "2025-01-10 09:00:00"),
                                 sentRequest(l, "Monotaro", "2025-01-10 09:01:00"),
                                 sentRequest(l, "Kawasaki Precision", "2025-01-10 09:03:00")}},
         {"requested_at", "2025-01-10 09:00:00"},
         {"archived_at", "2025-02-02T17:45:00"},
         {"archived_by", "Ana Ribeiro"},
         {"case", ticketCase(12)}});
    add({{"id", 18},
         {"kind", "order"},
         {"code", "OS-2401"},
         {"ticket_id", 14},
         {"ticket_title", QString::fromUtf8("Torno CNC · troca de rolamentos")},
         {"part_name", QString::fromUtf8("Rolamento 6205-2RS")},
         {"qty", "8"},
         {"unit", "pcs"},
         {"suppliers", QJsonArray{"NSK", "NTN", "Misumi", "Monotaro"}},
         {"requests_count", 4},
         {"best", QJsonObject{{"price", 1480}, {"supplier", "NTN"}}},
         {"answers", QJsonArray{answer("NTN", 1480, "2025-01-20", "", "5"),
                                answer("NSK", 1525, "2025-01-21", "2025-01-30", "")}},
         {"requests", QJsonArray{sentRequest(l, "Misumi", "2025-01-18 10:00:00"),
                                 sentRequest(l, "Monotaro", "2025-01-18 10:00:00")}},
         {"requested_at", "2025-01-18 10:00:00"},
         {"archived_at", "2025-02-05 08:10:00"},
         {"archived_by", "Kenji Sato"},
         {"case", ticketCase(14)}});
    // A record that nobody answered: best is an empty object, answers an empty array, and
    // archived_by an empty string. It is left out of the archived "answered" count.
    add({{"id", 21},
         {"kind", "quote"},
         {"code", "OS-2405"},
         {"ticket_id", 16},
         {"ticket_title", QString::fromUtf8("Cabine de pintura")},
         {"part_name", QString::fromUtf8("Filtro de teto G4 2×20 m")},
         {"qty", "2"},
         {"unit", "rolos"},
         {"suppliers", QJsonArray{"Nitta", "Japan Vilene"}},
         {"requests_count", 2},
         {"best", QJsonObject{}},
         {"answers", QJsonArray{}},
         {"requests", QJsonArray{sentRequest(l, "Nitta", "2025-01-22 15:00:00"),
                                 sentRequest(l, "Japan Vilene", "2025-01-22 15:02:00")}},
         {"requested_at", "2025-01-22 15:00:00"},
         {"archived_at", "2025-02-10 12:00:00"},
         {"archived_by", ""},
         {"case", ticketCase(16)}});
    // A record without a ticket, which a ticket scope hides. Its open requests are empty because
    // both suppliers answered, while requests_count stays at 2. Its case has no url or args keys.
    add({{"id", 24},
         {"kind", "other"},
         {"code", "ADM-0031"},
         {"ticket_id", 0},
         {"ticket_title", pick(l.lang, "Material de escritório", "事務用品", "Office supplies")},
         {"part_name", pick(l.lang, "Papel A4 75 g", "A4用紙 75g", "A4 paper 75 g")},
         {"qty", "20"},
         {"unit", pick(l.lang, "resmas", "冊", "reams")},
         {"suppliers", QJsonArray{"Askul", "Kaunet"}},
         {"requests_count", 2},
         {"best", QJsonObject{{"price", 420}, {"supplier", "Askul"}}},
         {"answers", QJsonArray{answer("Askul", 420, "2025-02-03", "", "2"),
                                answer("Kaunet", 435, "2025-02-03", "", "3")}},
         {"requests", QJsonArray{}},
         {"requested_at", "2025-02-01 11:30:00"},
         {"archived_at", "2025-02-12 09:00:00"},
         {"archived_by", "Yuki Mori"},
         {"case", QJsonObject{{"route", "quotations"}, {"id", 0}}}});
    // The best price is a string here and a number in the other records, while the matching answer
    // holds 32800 as a number. A reader has to accept both types.
    add({{"id", 27},
         {"kind", "order"},
         {"code", "OS-2410"},
         {"ticket_id", 19},
         {"ticket_title", QString::fromUtf8("Linha de solda · sensores")},
         {"part_name", QString::fromUtf8("Tocha MIG 350 A")},
         {"qty", "2"},
         {"unit", "pcs"},
         {"suppliers", QJsonArray{"Daihen", "Panasonic Welding", "Kobelco"}},
         {"requests_count", 3},
         {"best", QJsonObject{{"price", "32800"}, {"supplier", "Daihen"}}},
         {"answers", QJsonArray{answer("Daihen", 32800, "2025-02-14", "2025-02-25", ""),
                                answer("Kobelco", 33900, "2025-02-15", "", "14")}},
         {"requests", QJsonArray{sentRequest(l, "Panasonic Welding", "2025-02-12 08:00:00")}},
         {"requested_at", "2025-02-12 08:00:00"},
         {"archived_at", "2025-02-20 18:20:00"},
         {"archived_by", "Paulo Nakamura"},
         {"case", ticketCase(19)}});
    add({{"id", 30},
         {"kind", "quote"},
         {"code", "OS-2415"},
         {"ticket_id", 22},
         {"ticket_title", QString::fromUtf8("Compressor · manutenção anual")},
         {"part_name", QString::fromUtf8("Kit de filtros do compressor")},
         {"qty", "1"},
         {"unit", "kit"},
         {"suppliers", QJsonArray{"Hitachi Industrial"}},
         {"requests_count", 1},
         {"best", QJsonObject{{"price", 27500}, {"supplier", "Hitachi Industrial"}}},
         {"answers", QJsonArray{answer("Hitachi Industrial", 27500, "2025-02-18", "", "7")}},
         {"requests", QJsonArray{}},
         {"requested_at", "2025-02-17 10:00:00"},
         {"archived_at", "2025-02-24 16:00:00"},
         {"archived_by", "Ana Ribeiro"},
         {"case", ticketCase(22)}});
    // The emptiest record: no suppliers, no requests, no title and an empty case object. Its
    // requested_at is a bare date without a time, which the date filter still handles because it
    // cuts the value to ten characters.
    add({{"id", 33},
         {"kind", "other"},
         {"code", "MAN-0102"},
         {"ticket_id", 0},
         {"ticket_title", ""},
         {"part_name",
          pick(l.lang, "Serviço de calibração", "校正サービス", "Calibration service")},
         {"qty", "1"},
         {"unit", pick(l.lang, "serviço", "式", "job")},
         {"suppliers", QJsonArray{}},
         {"requests_count", 0},
         {"best", QJsonObject{}},
         {"answers", QJsonArray{}},
         {"requests", QJsonArray{}},
         {"requested_at", "2025-02-25"},
         {"archived_at", "2025-03-01 09:30:00"},
         {"archived_by", "Yuki Mori"},
         {"case", QJsonObject{}}});
    return records;
}

// A missing or non-string value reads as an empty string and so never matches, which lets
// matches() ask for part_name on groups that have none. The search text must not be empty, since
// an empty text is found in every string.
bool contains(const QJsonValue &value, const QString &q)
{
    return value.toString().contains(q, Qt::CaseInsensitive);
}

// Hides the difference between the two kinds of card: a record lists its suppliers as plain
// strings, a group names them inside its requests. Names keep their order and repeats are not
// removed; kHistory does that for its lists.
QStringList suppliersOf(const QJsonObject &card, bool archived)
{
    QStringList names;
    if (archived) {
        for (const QJsonValue &n : card.value("suppliers").toArray())
            names.append(n.toString());
        return names;
    }
    for (const QJsonValue &r : card.value("requests").toArray())
        names.append(r.toObject().value("supplier").toString());
    return names;
}

// Decides whether a card passes all the filters of the request; an empty filter lets everything
// through. The ticket scope and restored records are not looked at here, as kHistory has dealt
// with them before the call.
bool matches(const QJsonObject &card, bool archived, const KLocalHttpRequest &request)
{
    // Trimming makes a search of blanks count as no search.
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    if (!q.isEmpty()) {
        // One hit in any of the fields is enough. Archived records have no "items", so the item
        // loop simply runs zero times for them, and they are found by part_name instead.
        bool hit = contains(card.value("code"), q) || contains(card.value("ticket_title"), q) ||
                   contains(card.value("part_name"), q);
        for (const QJsonValue &i : card.value("items").toArray())
            hit = hit || contains(i.toObject().value("name"), q);
        for (const QString &s : suppliersOf(card, archived))
            hit = hit || s.contains(q, Qt::CaseInsensitive);
        if (!hit)
            return false;
    }
    // The supplier must match the whole name in the same case, unlike the free search: a
    // lower-case name finds its cards through q but none through this filter.
    const QString supplier = request.queryValue(QStringLiteral("supplier"));
    if (!supplier.isEmpty() && !suppliersOf(card, archived).contains(supplier))
        return false;
    // Each view has its own filter and ignores the other's key. An unknown kind leaves no records,
    // whereas an unknown state leaves the groups unfiltered.
    if (archived) {
        const QString kind = request.queryValue(QStringLiteral("kind"));
        if (!kind.isEmpty() && card.value("kind").toString() != kind)
            return false;
    } else {
        const QString state = request.queryValue(QStringLiteral("state"));
        const int answered = card.value("answered").toInt();
        const int sent = card.value("requests").toArray().size();
        if (state == u"answered" && answered < 1)
            return false;
        // The two states overlap on purpose of the data: a group with 2 answers out of 3 requests
        // passes both "answered" and "waiting". A fully answered group, 2 of 2, passes just
        // "answered".
        if (state == u"waiting" && answered >= sent)
            return false;
    }
    // Ten characters keep the YYYY-MM-DD part, so comparing text also compares dates. Both ends
    // are included: "2025-02-24 09:12:00" becomes "2025-02-24" and passes to=2025-02-24, which the
    // uncut value would not. Groups go by their first request, so g2412 fails from=2025-02-25
    // although it was last sent on the 26th.
    const QString day = card.value(archived ? "requested_at" : "first_sent").toString().left(10);
    const QString from = request.queryValue(QStringLiteral("from"));
    const QString to = request.queryValue(QStringLiteral("to"));
    if (!from.isEmpty() && day < from)
        return false;
    if (!to.isEmpty() && day > to)
        return false;
    return true;
}

// Builds the base of the web targets from the Host header, with the port cut off and https as the
// scheme whatever the request came in on: localhost:8080 gives localhost.
QString originOf(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromUtf8(request.header("host")).section(u':', 0, 0);
}

const KSampleRoute kHistory(
    "GET", "/api/mobile/brisel/v1/quotation_history_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // When the check fails, the handler stops before reading any query key or state.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const Lang l{langOf(request)};
        const bool archived = request.queryValue(QStringLiteral("view")) == u"archived";
        // A missing or unreadable number becomes 0, which the scope test below takes as "all
        // tickets".
        const qint64 ticket = request.queryValue(QStringLiteral("ticket_id")).toLongLong();
        const QStringList restored = server.state().value(kRestoredKey).toStringList();
        const auto scoped = [ticket](const QJsonObject &card) {
            return ticket < 1 || card.value("ticket_id").toInteger() == ticket;
        };

        QJsonArray groups, records;
        QStringList groupSuppliers, archivedSuppliers;
        int requestsSent = 0, answered = 0, waiting = 0;
        int all = 0, quote = 0, order = 0, other = 0, withAnswers = 0;
        int groupCount = 0;
        // Counts and supplier names are collected after the ticket scope but before matches(), and
        // for both views whichever is open. The figures and the supplier choices therefore stay
        // put while the user filters. Without a scope the groups give 6 cases, 15 requests, 10
        // answered and 5 waiting.
        for (const QJsonValue &v : groupsFor(l)) {
            const QJsonObject g = v.toObject();
            if (!scoped(g))
                continue;
            ++groupCount;
            const int sent = g.value("requests").toArray().size();
            requestsSent += sent;
            answered += g.value("answered").toInt();
            // Waiting is whatever is not answered, so declined and cancelled requests are part of
            // it.
            waiting += sent - g.value("answered").toInt();
            for (const QString &s : suppliersOf(g, false)) {
                if (!groupSuppliers.contains(s))
                    groupSuppliers.append(s);
            }
            // Only the open view is filled; the other array goes out empty, with its counts still
            // set.
            if (!archived && matches(g, false, request))
                groups.append(g);
        }
        for (const QJsonValue &v : archivedFor(l)) {
            const QJsonObject r = v.toObject();
            // Restored ids are stored as text, so the id is turned into a string in the same way
            // as in kRestore. Skipping here, before the counting, takes a restored record out of
            // the totals and the supplier list too.
            if (!scoped(r) || restored.contains(QString::number(r.value("id").toInt())))
                continue;
            ++all;
            // The conditional below selects the counter itself and adds one to it. Any kind
            // besides quote and order lands in other, so the three always add up to all: 3 + 2 + 2
            // = 7 with nothing restored.
            const QString kind = r.value("kind").toString();
            (kind == u"quote" ? quote : kind == u"order" ? order : other) += 1;
            if (!r.value("answers").toArray().isEmpty())
                ++withAnswers;
            for (const QString &s : suppliersOf(r, true)) {
                if (!archivedSuppliers.contains(s))
                    archivedSuppliers.append(s);
            }
            if (archived && matches(r, true, request))
                records.append(r);
        }
        // The names were gathered in card order; sorting makes the lists independent of the order
        // of the sample data.
        groupSuppliers.sort();
        archivedSuppliers.sort();
        const QString origin = originOf(request);
        // From here on the local name hides the function answer().
        const QJsonObject answer{
            {"t", textsFor(l.lang)},
            {"counts", QJsonObject{{"requests", QJsonObject{{"all", groupCount},
                                                            {"requests", requestsSent},
                                                            {"answered", answered},
                                                            {"waiting", waiting}}},
                                   {"archived", QJsonObject{{"all", all},
                                                            {"quote", quote},
                                                            {"order", order},
                                                            {"other", other},
                                                            {"answered", withAnswers}}}}},
            {"groups", groups},
            {"archived", records},
            {"suppliers", QJsonObject{{"requests", QJsonArray::fromStringList(groupSuppliers)},
                                      {"archived", QJsonArray::fromStringList(archivedSuppliers)}}},
            {"can_edit", true},
            {"web",
             QJsonObject{{"estimate",
                          QJsonObject{{"route", "web"},
                                      {"url", origin + "/modules/projetos/work_order_quotations"}}},
                         {"page", origin + "/modules/projetos/quotation_requests"}}},
        };
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

const KSampleRoute kRestore(
    "POST", "/api/mobile/brisel/v1/quotation_history_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        // A body that is not a JSON object gives an empty object, so it has no action and ends in
        // the 400 below.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        if (body.value("action").toString() != u"restore") {
            kSampleJson(exchange, 400, R"({"message":"unknown action"})");
            return;
        }
        QStringList restored = server.state().value(kRestoredKey).toStringList();
        // The known ids come from the same builder that the page uses, so a new record can be
        // restored without a change here. The language is fixed because it affects texts, never
        // ids.
        QSet<int> known;
        for (const QJsonValue &v : archivedFor(Lang{QStringLiteral("pt")}))
            known.insert(v.toObject().value("id").toInt());
        int count = 0;
        // A missing part_ids reads as an empty array and gives count 0 with status 200. An id sent
        // as a string reads as 0, which no record has, and is skipped.
        for (const QJsonValue &id : body.value("part_ids").toArray()) {
            const QString key = QString::number(id.toInt());
            if (!known.contains(id.toInt()) || restored.contains(key))
                continue;
            // Adding the id at once makes a repeat within the same request count a single time:
            // [17, 17, 99] gives count 1 on a fresh state, as the second 17 is already listed and
            // 99 is unknown.
            restored.append(key);
            ++count;
        }
        // The loop worked on a copy, so without this write the next GET would still show the
        // records.
        server.state().insert(kRestoredKey, restored);
        const QJsonObject answer{{"ok", true}, {"count", count}, {"message", "Restaurado"}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace samplequotationhistory
