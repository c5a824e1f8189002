// The cases with requests for supplier quotations.
//   GET /api/mobile/brisel/v1/quotations_page.php?pf=all|open|quote_only|answered[&q=]
//       title, subtitle and labels (pt, jp, en by ui_lang), the counts, four statuses (one of
//       them with no case), the filters and eight cases: quote-only in full and in part, one
//       without a ticket, one whose purchases open natively, parts with best quotes, prices
//       (and both), quotes, online and unquoted parts and recent supplier responses; filtered
//       by pf and by q (case, ticket or part name)
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace samplequotations {

// Only the exact values "jp" and "en" are taken over. An absent parameter, "pt", "ja" or "JP" all
// give "pt", so later code can rely on one of three strings.
QString langOf(const KLocalHttpRequest &request)
{
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    return lang == u"jp" || lang == u"en" ? lang : QStringLiteral("pt");
}

// The texts go in the order pt, jp, en, and whatever is neither "jp" nor "en" takes the first. The
// literals hold accents and Japanese, so they are decoded as UTF-8.
QString pick(const QString &lang, const char *pt, const char *jp, const char *en)
{
    return QString::fromUtf8(lang == u"jp" ? jp : lang == u"en" ? en : pt);
}

QJsonObject labelsFor(const QString &lang)
{
    // The rows below are filled by position, and the four columns share one type. A swapped pair
    // would compile and put a text under the wrong language.
    struct Text {
        const char *key, *pt, *jp, *en;
    };
    // Placeholders such as %1$d and %s leave here unfilled, and whoever shows the label has to
    // format it. In qo_warn_partial number 1 is the quote-only count and number 2 the total. The
    // Japanese text names the total first, so the numbers must stay in the markers: for 2 and 5
    // the English reads "2 of 5 items are quote-only."
    static const Text kTexts[] = {
        {"search", "Buscar caso, ticket ou item…", "案件・チケット・品名で検索",
         "Search case, ticket or item…"},
        {"empty", "Nenhum caso com cotação pendente", "見積中の案件はありません",
         "No cases with quotations in progress"},
        {"items", "itens", "品目", "items"},
        {"qo_badge", "Só cotação", "見積のみ", "Quote only"},
        {"rfq", "RFQ pendentes", "未回答RFQ", "Pending RFQs"},
        {"due", "Prazo", "期限", "Due"},
        {"qo_warn_title", "Itens só para cotação", "見積のみの品目", "Quote-only items"},
        {"qo_warn", "Todos os itens deste caso são só para cotação: nada pode ser comprado ainda.",
         "この案件の品目はすべて見積のみです。まだ購入できません。",
         "Every item of this case is quote-only: nothing can be bought yet."},
        {"qo_warn_partial", "%1$d de %2$d itens são só para cotação.",
         "%2$d品目中%1$d品目が見積のみです。", "%1$d of %2$d items are quote-only."},
        {"qo_item_warn", "Este item é só para cotação.", "この品目は見積のみです。",
         "This item is quote-only."},
        {"qty", "Qtd", "数量", "Qty"},
        {"supplier", "Fornecedor", "仕入先", "Supplier"},
        {"best_quote", "Melhor", "最安", "Best"},
        {"price", "Preço", "単価", "Price"},
        {"online", "Online", "オンライン", "Online"},
        {"no_quote", "Sem cotação", "見積なし", "No quote"},
        {"recent_title", "Respostas recentes", "最近の回答", "Recent responses"},
        {"recent_date", "em %s", "%s 回答", "on %s"},
        {"recent_origin", "via %s", "%s 経由", "via %s"},
    };
    QJsonObject labels;
    // Keys must be unique, since a second row with the same key would replace the first without a
    // warning.
    for (const Text &t : kTexts)
        labels.insert(QLatin1String(t.key), pick(lang, t.pt, t.jp, t.en));
    return labels;
}

// Sets the four keys that each part carries, with an empty string where no supplier is known.
// Prices, quotes and flags are added by the caller only where they apply, so a reader has to treat
// those keys as optional.
QJsonObject part(const char *name, const char *qty, const char *unit, const char *supplier)
{
    return QJsonObject{{"name", QString::fromUtf8(name)},
                       {"qty", QString::fromUtf8(qty)},
                       {"unit", QString::fromUtf8(unit)},
                       {"supplier", QString::fromUtf8(supplier)}};
}

// The cases are built anew for each call, because the language goes into their texts and the host
// base into their links. The numbers beside the parts (items, quote_only_count, quoted) are
// written by hand and not derived from the parts array, so adding or removing a part means
// adjusting them too.
QJsonArray groupsFor(const QString &lang, const QString &web)
{
    const QJsonObject open{{"status_label", pick(lang, "Em cotação", "見積中", "Quoting")},
                           {"status_icon", "fas fa-hourglass-half"},
                           {"status_color", "#D97706"}};
    const QJsonObject answered{{"status_label", pick(lang, "Respondido", "回答済み", "Answered")},
                               {"status_icon", "fas fa-circle-check"},
                               {"status_color", "#16A34A"}};
    // This colour is in rgb() notation while the two above are hex, so the answer carries both
    // forms.
    const QJsonObject late{{"status_label", pick(lang, "Atrasado", "遅延", "Late")},
                           {"status_icon", "fas fa-triangle-exclamation"},
                           {"status_color", "rgb(220, 38, 38)"}};
    // The base comes in by value, so the merge changes a copy and the status objects can be used
    // for several cases. On an equal key the status would win, because insert replaces the value.
    const auto with = [](QJsonObject base, const QJsonObject &status) {
        for (auto it = status.begin(); it != status.end(); ++it)
            base.insert(it.key(), it.value());
        return base;
    };
    QJsonArray groups;
    {
        // The part with the fullest data: the best quote (¥14,200) lies below the price (¥15,000),
        // and there are two recent responses, the second with an empty unit.
        QJsonObject p1 = part("Chapa SS400 6 mm 1219×2438", "6", "pcs", "Yamato Steel");
        p1["best_quote"] = "¥14,200";
        p1["best_quote_supplier"] = "Yamato Steel";
        p1["price"] = "¥15,000";
        p1["quotes"] = 3;
        p1["best_quote_date"] = "2025-03-04";
        p1["recent_responses"] = QJsonArray{QJsonObject{{"supplier", "Yamato Steel"},
                                                        {"price", "¥14,200"},
                                                        {"unit", "pcs"},
                                                        {"date", "2025-03-01"},
                                                        {"origin", "e-mail"}},
                                            QJsonObject{{"supplier", "Kansai Kōzai"},
                                                        {"price", "¥14,950"},
                                                        {"unit", ""},
                                                        {"date", "2025-02-27"},
                                                        {"origin", "portal"}}};
        // A price and a quote count without best_quote, on a part that is also marked online.
        QJsonObject p2 = part("Tubo quadrado 50×50×2.3", "12", "m", "");
        p2["price"] = "¥1,180";
        p2["quotes"] = 1;
        p2["online"] = true;
        // With rfq_pending 1 and quoted 2 this case passes both pf=open and pf=answered. It has no
        // quote_only_count, which matches() reads as 0, so pf=quote_only drops it.
        groups.append(with(
            QJsonObject{{"label", "OS-2412"},
                        {"ticket_title", "Prensa hidráulica 60 t"},
                        {"ticket_id", 12},
                        {"items", 2},
                        {"rfq_pending", 1},
                        {"due", "2025-03-10"},
                        {"quote_total", 2},
                        {"quoted", 2},
                        {"case_purchase_url", web + "/modules/tickets/case_purchases?ticket_id=12"},
                        {"case_purchase_native", true},
                        {"web_url", web + "/modules/projetos/work_order_quotations?q=OS-2412"},
                        {"parts", QJsonArray{p1, p2}}},
            answered));
    }
    {
        // Two of the five parts, p1 and p2, are quote-only. That gives quote_only_count 2 and
        // leaves three entries in buyable_ids. p1 also has a due date of its own, next to that of
        // the case.
        QJsonObject p1 = part("Sensor indutivo M18", "4", "pcs", "");
        p1["quote_only"] = true;
        p1["no_quote"] = true;
        p1["due"] = "2025-03-12";
        QJsonObject p2 = part("Cabo PUR 4×0.34 mm²", "30", "m", "Misumi");
        p2["quote_only"] = true;
        p2["quotes"] = 2;
        p2["best_quote"] = "¥320";
        QJsonObject p3 = part("Conector M12 fêmea", "8", "pcs", "Misumi");
        p3["price"] = "¥1,450";
        QJsonObject p4 = part("Suporte de sensor", "4", "pcs", "");
        p4["no_quote"] = true;
        QJsonObject p5 = part("Parafuso M5×12 inox", "50", "pcs", "Monotaro");
        p5["online"] = true;
        p5["price"] = "¥18";
        // The purchase link comes without case_purchase_native here, unlike in the case before.
        // All three counts that matches() tests are above zero, so this case shows under each
        // filter.
        groups.append(with(
            QJsonObject{{"label", "OS-2419"},
                        {"ticket_title", "Linha de solda · sensores"},
                        {"ticket_id", 19},
                        {"items", 5},
                        {"quote_only_count", 2},
                        {"quote_only_all", false},
                        {"buyable_ids", QJsonArray{31, 32, 33}},
                        {"rfq_pending", 3},
                        {"due", "2025-03-12"},
                        {"quote_total", 5},
                        {"quoted", 2},
                        {"case_purchase_url", web + "/modules/tickets/case_purchases?ticket_id=19"},
                        {"web_url", web + "/modules/projetos/work_order_quotations?q=OS-2419"},
                        {"parts", QJsonArray{p1, p2, p3, p4, p5}}},
            open));
    }
    {
        // Here quote_only_count equals items (2 of 2), so quote_only_all is true and buyable_ids
        // is an empty array rather than a missing key. The case has neither a due date nor a
        // purchase link.
        QJsonObject p1 = part("Motor de passo NEMA 23", "2", "pcs", "");
        p1["quote_only"] = true;
        QJsonObject p2 = part("Driver de motor", "2", "pcs", "");
        p2["quote_only"] = true;
        p2["no_quote"] = true;
        groups.append(
            with(QJsonObject{{"label", "OS-2425"},
                             {"ticket_title", "Alimentador automático"},
                             {"ticket_id", 25},
                             {"items", 2},
                             {"quote_only_count", 2},
                             {"quote_only_all", true},
                             {"buyable_ids", QJsonArray{}},
                             {"rfq_pending", 2},
                             {"quote_total", 2},
                             {"quoted", 0},
                             {"web_url", web + "/modules/projetos/work_order_quotations?q=OS-2425"},
                             {"parts", QJsonArray{p1, p2}}},
                 late));
    }
    {
        // The case without a ticket is marked by ticket_id 0 and an empty title. Its label is
        // translated, so a search for "Manutenção" finds it only when the language is pt. It has
        // no rfq_pending, which keeps it out of pf=open.
        QJsonObject p1 = part("Óleo hidráulico ISO VG 46", "20", "L", "Eneos");
        p1["best_quote"] = "¥9,800";
        p1["quotes"] = 2;
        groups.append(with(
            QJsonObject{
                {"label", pick(lang, "Manutenção geral", "一般保全", "General maintenance")},
                {"ticket_title", ""},
                {"ticket_id", 0},
                {"items", 1},
                {"quote_total", 1},
                {"quoted", 1},
                {"case_purchase_url", web + "/modules/financeiro/itens_buy?tab=in_transit"},
                {"case_purchase_native", true},
                {"web_url", web + "/modules/projetos/work_order_quotations"},
                {"parts", QJsonArray{p1}}},
            answered));
    }
    // Each row holds the case label, the ticket title and the name of its single part. The loop
    // below runs to a fixed 4, so a new row needs a new bound as well.
    const char *const more[][3] = {{"OS-2431", "Esteira transportadora", "Correia 800 mm"},
                                   {"OS-2433", "Cabine de pintura", "Filtro de teto G4"},
                                   {"OS-2436", "Gabarito de solda", "Grampo rápido 200 kg"},
                                   {"OS-2440", "Painel elétrico", "Disjuntor 3P 40 A"}};
    // Odd and even rows take turns. Rows 1 and 3 get quantity 10, a supplier, a price, the
    // answered status and 1 for both rfq_pending and quoted. Rows 0 and 2 get quantity 2, no
    // supplier, no price, the open status and 0 for both.
    for (int i = 0; i < 4; ++i) {
        QJsonObject p = part(more[i][2], i % 2 ? "10" : "2", "pcs", i % 2 ? "Misumi" : "");
        // Only the thousands vary: row 1 gives "¥3,200" and row 3 gives "¥5,200".
        if (i % 2)
            p["price"] = QStringLiteral("¥%1,200").arg(2 + i);
        // Each of the four parts gets one response, also those without a price, and it has no unit
        // key. The row number becomes the last digit of the date, so rows 0 to 3 give 2025-02-20
        // to 2025-02-23.
        p["recent_responses"] =
            QJsonArray{QJsonObject{{"supplier", "Misumi"},
                                   {"price", QStringLiteral("¥%1,150").arg(2 + i)},
                                   {"date", "2025-02-2" + QString::number(i)},
                                   {"origin", "portal"}}};
        // Ticket ids run from 31 to 34. The due dates are 2025-03-20 to 2025-03-22, and the last
        // row sends an empty string instead, so an empty due occurs as well as a missing one.
        groups.append(
            with(QJsonObject{{"label", QString::fromUtf8(more[i][0])},
                             {"ticket_title", QString::fromUtf8(more[i][1])},
                             {"ticket_id", 31 + i},
                             {"items", 1},
                             {"rfq_pending", i % 2},
                             {"due", i == 3 ? "" : "2025-03-2" + QString::number(i)},
                             {"quote_total", 1},
                             {"quoted", i % 2},
                             {"web_url", web + "/modules/projetos/work_order_quotations?q=" +
                                             QString::fromUtf8(more[i][0])},
                             {"parts", QJsonArray{p}}},
                 i % 2 ? answered : open));
    }
    return groups;
}

// A case must pass the filter and the search together. The filters read the counts and not the
// status label, so one case can pass several of them. A missing count reads as 0 and fails its
// filter, while "all", an empty or an unknown filter rejects nothing.
bool matches(const QJsonObject &group, const QString &filter, const QString &q)
{
    if (filter == u"open" && group.value("rfq_pending").toInt() < 1)
        return false;
    if (filter == u"quote_only" && group.value("quote_only_count").toInt() < 1)
        return false;
    if (filter == u"answered" && group.value("quoted").toInt() < 1)
        return false;
    // The caller has trimmed q, so a search of blanks alone also ends here and keeps the case.
    if (q.isEmpty())
        return true;
    // Letter case is ignored but accents are not: "HIDRÁULICA" finds "Prensa hidráulica 60 t",
    // "hidraulica" does not.
    if (group.value("label").toString().contains(q, Qt::CaseInsensitive) ||
        group.value("ticket_title").toString().contains(q, Qt::CaseInsensitive))
        return true;
    // One fitting part name keeps the whole case with all its parts, so "nema" returns OS-2425
    // with the driver too. Suppliers are not searched.
    for (const QJsonValue &p : group.value("parts").toArray()) {
        if (p.toObject().value("name").toString().contains(q, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Nothing else here refers to this object. Constructing it at namespace scope is what hands over
// the method, the path and the handler.
const KSampleRoute kQuotations(
    "GET", "/api/mobile/brisel/v1/quotations_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // This check has to stay first: when it fails, the handler leaves before it reads a
        // parameter or builds any data.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const QString lang = langOf(request);
        const QString web = QStringLiteral("https://") +
                            QString::fromUtf8(request.header("host")).section(u':', 0, 0);
        const QString filter = request.queryValue(QStringLiteral("pf"));
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();
        QJsonArray groups;
        // Sums the items of the kept cases only. Without a filter that is 2+5+2+1 and four times
        // 1, so 14 for eight cases; pf=quote_only leaves two cases with 5+2, so 7.
        int items = 0;
        for (const QJsonValue &g : groupsFor(lang, web)) {
            if (!matches(g.toObject(), filter, q))
                continue;
            items += g.toObject().value("items").toInt();
            groups.append(g);
        }
        // These counts are fixed and ignore pf and q. They must agree with groupsFor(): three
        // cases quoting, four answered and one late make up the eight. The colour strings are sent
        // as they stand, without a check that they can be parsed.
        const QJsonArray statuses{
            QJsonObject{{"label", pick(lang, "Em cotação", "見積中", "Quoting")},
                        {"count", 3},
                        {"color", "#D97706"},
                        {"icon", "fas fa-hourglass-half"}},
            QJsonObject{{"label", pick(lang, "Respondido", "回答済み", "Answered")},
                        {"count", 4},
                        {"color", "#16A34A"},
                        {"icon", "fas fa-circle-check"}},
            QJsonObject{{"label", pick(lang, "Atrasado", "遅延", "Late")},
                        {"count", 1},
                        {"color", "not-a-colour"},
                        {"icon", "fas fa-triangle-exclamation"}},
            QJsonObject{{"label", pick(lang, "Cancelado", "キャンセル", "Cancelled")},
                        {"count", 0},
                        {"color", "#64748B"},
                        {"icon", "fas fa-ban"}}};
        // Each value comes back as pf, so it must match a string tested in matches(). "all" has no
        // test there and works by falling through.
        const QJsonArray filters{
            QJsonObject{{"value", "all"}, {"label", pick(lang, "Todos", "すべて", "All")}},
            QJsonObject{{"value", "open"},
                        {"label", pick(lang, "Pendentes", "未回答あり", "Pending")}},
            QJsonObject{{"value", "quote_only"},
                        {"label", pick(lang, "Só cotação", "見積のみ", "Quote only")}},
            QJsonObject{{"value", "answered"},
                        {"label", pick(lang, "Respondidos", "回答済み", "Answered")}}};
        // The counts demands and items_count follow the filtered list, unlike the statuses. When
        // nothing matches, they are 0 and groups is an empty array, still with status 200.
        const QJsonObject answer{
            {"title", pick(lang, "Cotações em análise", "見積検討中", "Quotations in review")},
            {"subtitle", pick(lang, "Pedidos de cotação por caso", "案件ごとの見積依頼",
                              "Requests for quotation by case")},
            {"labels", labelsFor(lang)},
            {"demands", groups.size()},
            {"items_count", items},
            {"statuses", statuses},
            {"filters", filters},
            {"groups", groups},
        };
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace samplequotations
