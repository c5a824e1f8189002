// The demo company's sales quotes:
//   GET quotes_page.php[?q=…]   twelve quotes (four statuses with colours, icons and counts; review
//       marks with and without section 3, one quote without review, kept drafts, drawings whose
//       previews are the work orders' /files/t/<n>.png, one blocked quote, one without amount,
//       margin colours, photos for some people responsible); `q` keeps the quotes whose title,
//       client or case number hold it. The case ids are tickets of cases_page.php; the web
//       addresses point at the asking host.
// Texts follow `ui_lang` (pt, ja/jp, else English), the page title too.
#include "handlers/auth.h"
#include "sample_server.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace sample_quotes {

QString hostBase(const KLocalHttpRequest &request)
{
    return QStringLiteral("https://") +
           QString::fromLatin1(request.header("Host")).section(QLatin1Char(':'), 0, 0);
}

/// 0 Portuguese, 1 Japanese, 2 English.
int langOf(const KLocalHttpRequest &request)
{
    // The comparison is exact, so "pt-BR" or an absent parameter ends up as English.
    const QString lang = request.queryValue(QStringLiteral("ui_lang"));
    if (lang == u"pt")
        return 0;
    if (lang == u"ja" || lang == u"jp")
        return 1;
    return 2;
}

// A row's position is its number: Quote::status indexes this table, and the key is what the answer
// carries.
struct Status {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
    const char *color;
    const char *icon;
};
// The order is binding, because 0 to 3 in kQuotes mean these rows. A fifth row would also need a
// larger counts array and a higher loop bound in the handler, which are both fixed at 4.
const Status kStatuses[] = {
    {"draft", "Rascunho", "作成中", "Draft", "#64748b", "fa-solid fa-pen"},
    {"review", "Em revisão", "確認中", "In review", "#d97706", "fa-solid fa-magnifying-glass"},
    {"sent", "Enviado", "提出済", "Sent", "#2563eb", "fa-solid fa-paper-plane"},
    {"won", "Aprovado", "受注", "Won", "#15803d", "fa-solid fa-trophy"},
};

// The rows of kQuotes fill these fields by position, and most neighbours are plain strings. A
// field added in the middle would shift the later values, often without a compile error. Text
// fields use "" for no value and must not be null, since the handler reads their first character
// or converts them.
struct Quote {
    // Also serves as the ticket id of the drawing, as the id in the edit link and as the source of
    // the creation day.
    qint64 id;
    const char *caseNo;
    const char *title;
    // Index into kStatuses and into the counts, used without a range check, so it must be 0 to 3.
    int status;
    const char *client;
    const char *clientNo;
    const char *endUser;
    const char *endUserNo;
    const char *due;
    const char *responsible;
    // Number in the photo's file name; 0 means that no photo key is sent.
    int photo;
    // Money and rates are finished texts that nothing here calculates. Where a margin is given, it
    // is amount less subtotal: ¥1,280,000 less ¥1,088,000 is ¥192,000, or 15.0%. A changed amount
    // therefore means editing the other fields by hand.
    const char *amount;
    const char *margin;
    const char *rate;
    // Empty leaves margin_color out of the item, so the choice of a colour stays with the reader.
    const char *marginColor;
    const char *subtotal;
    const char *unit;
    const char *qty;
    int review; // -1 none, else bit 1: section 2, bit 2: section 3, bit 4: no "ka3" key
    bool draft;
    int drawing; // preview number, 0 for none
    // The reason shown for a blocked quote; an empty text means it is not blocked.
    const char *blocked;
};

// The items keep this order in the answer. By status the rows make 3 drafts, 4 in review, 3 sent
// and 2 won.
const Quote kQuotes[] = {
    {42,
     "Q-2412-001",
     "Frames for the Kobe warehouse racks",
     1,
     "Acme Logistics",
     "C-7",
     "Kobe DC",
     "E-3",
     "2026-12-24",
     "Ana Lima",
     1,
     "¥1,280,000",
     "¥192,000",
     "15.0%",
     "#15803d",
     "¥1,088,000",
     "set",
     "4",
     1,
     false,
     11,
     ""},
    {43,
     "Q-2412-002",
     "Guard brackets, line 3",
     2,
     "Kobe Steel Works",
     "C-12",
     "",
     "",
     "2026-12-27",
     "Bruno Sato",
     2,
     "¥348,500",
     "¥41,820",
     "12.0%",
     "",
     "¥306,680",
     "pcs",
     "120",
     3,
     false,
     12,
     ""},
    {104,
     "Q-2412-003",
     "Stainless hopper with lid",
     0,
     "Nakamura Foods",
     "",
     "",
     "",
     "2027-01-08",
     "Kenji Mori",
     3,
     "",
     "",
     "",
     "",
     "",
     "pcs",
     "2",
     -1,
     true,
     0,
     ""},
    {105,
     "Q-2412-004",
     "Base plates for pillar B1",
     3,
     "Velmar Parts",
     "C-31",
     "Velmar Site 2",
     "",
     "2026-12-20",
     "Yuki Tanaka",
     5,
     "¥96,000",
     "¥28,800",
     "30.0%",
     "#15803d",
     "¥67,200",
     "pcs",
     "16",
     7,
     false,
     11,
     ""},
    {106,
     "Q-2412-005",
     "Conveyor side rails (pair)",
     1,
     "Acme Logistics",
     "C-7",
     "",
     "",
     "2027-01-15",
     "Ana Lima",
     1,
     "¥512,000",
     "-¥10,240",
     "-2.0%",
     "#b91c1c",
     "¥522,240",
     "pair",
     "8",
     5,
     false,
     0,
     "Waiting for the client's drawing revision"},
    {107,
     "Q-2412-006",
     "Flange set DN80",
     2,
     "",
     "C-44",
     "",
     "",
     "2027-01-20",
     "Rafael Ito",
     0,
     "¥64,300",
     "¥9,645",
     "15.0%",
     "",
     "¥54,655",
     "set",
     "10",
     1,
     false,
     12,
     ""},
    {108,
     "Q-2412-007",
     "Mezzanine stair stringers",
     0,
     "Kobe Steel Works",
     "C-12",
     "",
     "",
     "",
     "",
     0,
     "¥730,000",
     "",
     "",
     "",
     "¥730,000",
     "",
     "",
     0,
     true,
     0,
     ""},
    {109,
     "Q-2412-008",
     "Machine cover, laser cut",
     1,
     "Nakamura Foods",
     "C-9",
     "Nakamura Plant",
     "E-9",
     "2027-01-11",
     "Kenji Mori",
     3,
     "¥215,600",
     "¥43,120",
     "20.0%",
     "",
     "¥172,480",
     "pcs",
     "3",
     2,
     false,
     11,
     ""},
    {110,
     "Q-2412-009",
     "Pallet stops, galvanised",
     3,
     "Velmar Parts",
     "C-31",
     "",
     "",
     "2026-12-18",
     "Yuki Tanaka",
     5,
     "¥58,900",
     "¥11,780",
     "20.0%",
     "#15803d",
     "¥47,120",
     "pcs",
     "40",
     3,
     false,
     0,
     ""},
    {111,
     "Q-2412-010",
     "Cable tray supports",
     2,
     "Acme Logistics",
     "",
     "",
     "",
     "2027-02-02",
     "Bruno Sato",
     2,
     "¥122,000",
     "¥18,300",
     "15.0%",
     "",
     "¥103,700",
     "m",
     "60",
     1,
     false,
     12,
     ""},
    {112,
     "Q-2412-011",
     "Press brake tooling shelf",
     1,
     "Kobe Steel Works",
     "C-12",
     "",
     "",
     "2027-01-29",
     "Ana Lima",
     1,
     "¥88,000",
     "¥13,200",
     "15.0%",
     "",
     "¥74,800",
     "pcs",
     "1",
     4,
     false,
     0,
     ""},
    {113,
     "Q-2412-012",
     "Loading dock bumpers",
     0,
     "Nakamura Foods",
     "C-9",
     "",
     "",
     "2027-02-10",
     "Rafael Ito",
     0,
     "¥45,600",
     "¥6,840",
     "15.0%",
     "",
     "¥38,760",
     "pcs",
     "12",
     -1,
     false,
     0,
     ""},
};

// The object exists for its constructor, which receives the method, the path and the handler; no
// other code here uses its name.
const KSampleRoute page(
    "GET", "/api/mobile/brisel/v1/quotes_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // Must come before all else, so that a request that fails the check gets no quote data
        // from this handler.
        if (!kSampleAuthorized(server, exchange))
            return;
        const KLocalHttpRequest &request = exchange->request();
        const int lang = langOf(request);
        // Holds its own copy of the language number, so calls need only the three texts, in the
        // order pt, ja, en.
        const auto pick = [lang](const char *pt, const char *ja, const char *en) {
            return QString::fromUtf8(lang == 0 ? pt : lang == 1 ? ja : en);
        };
        const QString base = hostBase(request);
        const QString q = request.queryValue(QStringLiteral("q")).trimmed();

        QJsonArray items;
        // Counted in a pass of its own over the whole table, before the search applies. The status
        // counts therefore stay the same whatever q holds.
        int counts[4] = {0, 0, 0, 0};
        for (const Quote &quote : kQuotes)
            ++counts[quote.status];
        for (const Quote &quote : kQuotes) {
            const QString title = QString::fromUtf8(quote.title);
            // A quote is dropped only if q is set and title, client and case number all lack it.
            // "kobe" keeps 42 by its title and 43, 108 and 112 by their client. The end user is
            // not searched.
            if (!q.isEmpty() && !title.contains(q, Qt::CaseInsensitive) &&
                !QString::fromUtf8(quote.client).contains(q, Qt::CaseInsensitive) &&
                !QString::fromLatin1(quote.caseNo).contains(q, Qt::CaseInsensitive))
                continue;
            const Status &status = kStatuses[quote.status];
            // These keys are present for each quote, with empty strings for missing values; the
            // optional ones follow below. The creation day is 1 plus the id modulo 17, padded to
            // two digits, so it stays within 01 to 17: 42 % 17 is 8, which gives 2026-12-09.
            QJsonObject item{
                {"id", quote.id},
                {"case_no", quote.caseNo},
                {"title", title},
                {"status", status.key},
                {"status_label", pick(status.pt, status.ja, status.en)},
                {"status_color", status.color},
                {"status_icon", status.icon},
                {"client", QString::fromUtf8(quote.client)},
                {"client_no", quote.clientNo},
                {"end_user", QString::fromUtf8(quote.endUser)},
                {"end_user_no", quote.endUserNo},
                {"due", quote.due},
                {"responsible", quote.responsible},
                {"amount", QString::fromUtf8(quote.amount)},
                {"margin", QString::fromUtf8(quote.margin)},
                {"margin_rate", quote.rate},
                {"subtotal", QString::fromUtf8(quote.subtotal)},
                {"unit", quote.unit},
                {"qty", quote.qty},
                {"created", QStringLiteral("2026-12-%1 09:30")
                                .arg(1 + quote.id % 17, 2, 10, QLatin1Char('0'))},
                {"draft_kept", quote.draft},
                {"web_url",
                 base + QStringLiteral("/modules/tickets/gyoumu/quote_edit?id=%1").arg(quote.id)},
            };
            // Tests the first character, so an empty text leaves the key out instead of sending an
            // empty colour.
            if (*quote.marginColor)
                item["margin_color"] = quote.marginColor;
            if (quote.photo > 0)
                item["responsible_photo"] =
                    QStringLiteral("/media/uploads/people/%1.jpg").arg(quote.photo);
            if (*quote.blocked)
                item["blocked"] = quote.blocked;
            // This test has to come before the bit tests: -1 has all bits set and would otherwise
            // look like a finished review. A 0 still sends a review, with both marks false.
            if (quote.review >= 0) {
                QJsonObject review{{"ka2", (quote.review & 1) != 0}};
                // Bit 4 outweighs bit 2. For 3 both marks are true, for 5 only ka2 is sent and is
                // true, and for 7 ka3 is missing although its bit is set.
                if ((quote.review & 4) == 0)
                    review["ka3"] = (quote.review & 2) != 0;
                item["review"] = review;
            }
            // Several quotes share a preview number, 11 for example, so the drawing id is not
            // unique in the answer; ticket_id tells the quotes apart.
            if (quote.drawing > 0) {
                const QJsonObject hero{
                    {"id", quote.drawing},
                    {"ticket_id", quote.id},
                    {"name", QStringLiteral("%1.dxf").arg(QString::fromLatin1(quote.caseNo))},
                    {"kind", "dxf"},
                    {"ext", "dxf"},
                    {"thumb_url", QStringLiteral("/files/t/%1.png").arg(quote.drawing)}};
                // The single drawing fills all three places, as hero, as thumb and as the only
                // entry of items, so count must stay 1.
                item["drawing"] =
                    QJsonObject{{"hero", hero},
                                {"thumb", QJsonObject{{"thumb_url", hero["thumb_url"]}}},
                                {"count", 1},
                                {"items", QJsonArray{hero}}};
            }
            items.append(item);
        }

        // Sent in table order, with a status listed even if its count were 0.
        QJsonArray statuses;
        for (int i = 0; i < 4; ++i)
            statuses.append(
                QJsonObject{{"key", kStatuses[i].key},
                            {"label", pick(kStatuses[i].pt, kStatuses[i].ja, kStatuses[i].en)},
                            {"count", counts[i]},
                            {"color", kStatuses[i].color},
                            {"icon", kStatuses[i].icon}});
        // "draft" here labels the draft_kept flag, not the status of the same key, which brings
        // its own label. "subtotal" is shown as cost, in line with margin being amount less
        // subtotal.
        const QJsonObject labels{
            {"all", pick("Todos", "すべて", "All")},
            {"search", pick("Buscar título, cliente ou caso", "件名・顧客・案件番号で検索",
                            "Search title, client or case")},
            {"empty", pick("Nenhum orçamento.", "見積はありません。", "No quotes.")},
            {"draft", pick("Rascunho salvo", "下書きあり", "Draft kept")},
            {"due", pick("Prazo", "納期", "Due")},
            {"amount", pick("Valor", "見積金額", "Amount")},
            {"margin", pick("Margem", "粗利", "Margin")},
            {"subtotal", pick("Custo", "原価", "Cost")},
            {"client", pick("Cliente", "顧客", "Client")},
            {"end_user", pick("Usuário final", "エンドユーザー", "End user")},
            {"responsible", pick("Responsável", "担当者", "Responsible")},
            {"created", pick("Criado", "作成日", "Created")},
            {"unit", pick("Unidade", "単位", "Unit")},
            {"qty", pick("Quantidade", "数量", "Quantity")},
        };
        // The total is the size of the table, 12, also when q leaves fewer items. A search without
        // a hit still answers 200, with an empty items array.
        const QJsonObject answer{
            {"title", pick("Orçamentos", "見積一覧", "Quotes")},
            {"subtitle", pick("Orçamentos da empresa e suas revisões", "会社の見積と各課の確認状況",
                              "The company's quotes and their reviews")},
            {"total", int(std::size(kQuotes))},
            {"statuses", statuses},
            {"new_url", base + QStringLiteral("/modules/tickets/gyoumu/quote_new")},
            {"labels", labels},
            {"drawing_texts",
             QJsonObject{{"thumb_tip", pick("Ver desenho", "図面を見る", "Show drawing")}}},
            {"items", items},
        };
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
    });

} // namespace sample_quotes
