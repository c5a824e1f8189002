// The demo company's purchasing board.
//   GET  purchases_page.php?tab=…&scope=all|mine&page=N[&q=…]   the board: texts, six stage tabs
//        with colours and icons, the user's own tabs, both price sections, 40 purchases a page
//        (pending_approval holds 120 over three pages; every stage has some), the paging
//        figures, "receipts_url" and "can_approve"; "q" filters by reference, item, supplier
//        or requester. Labels, stages and messages follow ui_lang (pt, jp, en); items, people
//        and notes stay as the company wrote them.
//   GET  purchase_sent_order.php?part_id=N   the purchase order sent to the supplier, a PDF
//        drawn here; an unknown part answers 404 {"message":…} ("Sem pedido" in pt)
//   POST purchase_received_edit.php {"part_id","quantity","unit_price","note"}   keeps the
//        correction in memory (the next board answers show it); a quantity or price that is no
//        number, or a negative one, answers 422 with the reason
//   GET  purchase_photo.php?id=N             an item's photo (needs the bearer)
#include "handlers/auth.h"
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>

namespace samplepurchases {

// The map under this key is the only state that lasts between requests: the edit route writes it,
// and page() hands it to purchase(). It maps a part number, written as text, to an object with
// "quantity", "unit_price" and "history". Both sides must keep to that shape, since a renamed
// field would read back as 0 or as an empty list.
const QString kEditsKey = QStringLiteral("purchases.edits");
// Used for the page count and for the slice cut out of the list, so the two agree when it changes.
constexpr int kPerPage = 40;

// One stage of the board. The key is compared with the "tab" parameter and sent to the client, so
// it stays the same in every language; only pt, ja and en are shown as text. The colour is passed
// on as written, in hex or in rgb() form. The count says how many purchases page() makes up for
// the stage.
struct Stage {
    const char *key;
    const char *pt;
    const char *ja;
    const char *en;
    const char *icon;
    const char *color;
    int count;
};

// The order matters. page() numbers the purchases straight through this table, 0 to 119 for the
// first stage, 120 to 128 for the second and so on, and ids come from that number. Changing a
// count or moving a row renumbers the later stages, and stored corrections would then show on
// other purchases. purchase() also takes the second row by its index as the stage that rejected a
// cancelled purchase.
const Stage kStages[] = {
    {"pending_approval", "Aguardando aprovação", "承認待ち", "Awaiting approval",
     "fa-solid fa-hourglass-half", "#D97706", 120},
    {"chief_pending", "Aprovação do diretor", "部長承認", "Director's approval",
     "fa-solid fa-user-tie", "#7C3AED", 9},
    {"in_transit", "Em trânsito", "配送中", "In transit", "fa-solid fa-truck", "#0284C7", 34},
    {"received", "Recebido", "受領済み", "Received", "fa-solid fa-box-open", "#059669", 22},
    {"cancelled", "Cancelado", "取消", "Cancelled", "fa-solid fa-ban", "#DC2626", 7},
    {"returned", "Devolvido", "返品", "Returned", "fa-solid fa-rotate-left", "rgb(71, 85, 105)", 5},
};

QString stageLabel(KSampleLang lang, const Stage &stage)
{
    return kSamplePick(lang, stage.pt, stage.ja, stage.en);
}

// The code that picks from these lists writes their lengths as plain numbers: 14 items, 6
// suppliers, 5 people and 5 units. Shortening a list without changing those remainders would read
// past its end, and added entries would not be picked.
const char *const kItems[] = {
    "Parafuso sextavado M8×30 inox",
    "Chapa de aço SS400 t=3.2 1219×2438",
    "Disco de corte 105 mm",
    "Luva nitrílica (caixa 100)",
    "Rolamento 6204ZZ",
    "Cabo VCT 2sq 3 núcleos 100 m",
    "Tinta epóxi cinza 16 kg",
    "Broca HSS 6.5 mm",
    "Tubo quadrado 50×50 t2.3",
    "Lâmpada LED 40 W",
    "Óleo hidráulico ISO VG46 20 L",
    "Calibre digital 150 mm",
    "Perfil de alumínio 20×20",
    "Fita de aço inox 0.3 mm",
};
const char *const kSuppliers[] = {"Misumi", "Monotaro", "Askul", "Yamazen", "Trusco", "Kondo"};
const char *const kPeople[] = {"Ana Lima", "Kenji Sato", "Marcos Oliveira", "Yuki Tanaka",
                               "Rafael Souza"};
// Read with fromLatin1, unlike the lists above, which are read as UTF-8, so these must stay plain
// ASCII.
const char *const kUnits[] = {"pcs", "unit", "m", "kg", "cx"};

QString yen(double amount)
{
    // Yen are shown without decimals, so the amount is rounded to a whole number, halves away from
    // zero. The sign is set aside here and put back at the end, so that the grouping sees digits
    // only.
    const qint64 whole = qint64(std::llround(std::fabs(amount)));
    QString digits = QString::number(whole);
    // Works from the right so that a comma already inserted doesn't shift the places still to
    // come: 1234567 becomes 1234,567 at i = 4 and 1,234,567 at i = 1. The test i > 0 keeps a comma
    // from leading a number of exactly three or six digits.
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return (amount < 0 ? QStringLiteral("¥-") : QStringLiteral("¥")) + digits;
}

QString numberText(double value)
{
    // Whole values go through an integer so that they print as plain digits, never with an
    // exponent. Others use the fewest digits that read back as the same value, so 2.5 stays "2.5".
    return value == std::trunc(value) ? QString::number(qint64(value))
                                      : QString::number(value, 'g', QLocale::FloatingPointShortest);
}

/// One purchase of a stage: everything derived from its stage and number, so every answer
/// agrees with the last one.
QJsonObject purchase(const Stage &stage, int n, int serial, const QJsonObject &edits,
                     const QString &web, KSampleLang lang)
{
    const QString key = QString::fromLatin1(stage.key);
    QJsonObject p;
    // The id depends on the running number alone, so it is the same whatever tab, search or
    // language is asked for. Serial 129, the first purchase in transit, gets id 4129.
    const int id = 4000 + serial;
    p["id"] = id;
    p["stage"] = key;
    p["stage_label"] = stageLabel(lang, stage);
    p["stage_icon"] = QString::fromLatin1(stage.icon);
    // Now and then the reference is left blank, at n = 17, 46, 75 and 104. Otherwise the id is
    // padded to five digits, so 4000 gives PO-2026-04000.
    p["ref"] = n % 29 == 17 ? QString() : QStringLiteral("PO-2026-%1").arg(id, 5, 10, QChar('0'));
    // The first 14 purchases of the first stage and the first 3 of the second have no price. The
    // same flag leaves the supplier blank and starts the item prices at 0.
    const bool priceMissing =
        (key == u"pending_approval" && n < 14) || (key == u"chief_pending" && n < 3);
    p["price_missing"] = priceMissing;
    p["overdue"] = key == u"in_transit" && n % 4 == 1;
    // Filled in for every purchase, but it goes with "overdue". In transit, n = 5 is overdue with
    // 1 + 5 = 6 days, while n = 1 is overdue with 0 days, so the board shows both kinds.
    p["overdue_days"] = n % 8 == 1 ? 0 : 1 + n % 9;
    p["asap"] = n % 6 == 2;
    p["rejected"] = key == u"cancelled" || key == u"returned";
    // Set for every stage, so a reader has to look at "rejected" first.
    p["rejected_stage"] = key == u"cancelled" ? stageLabel(lang, kStages[1])
                                              : kSamplePick(lang, "Compras", "購買", "Purchasing");
    p["source"] = n % 3 == 0
                      ? kSamplePick(lang, "Pedido de material", "資材依頼", "Material request")
                      : kSamplePick(lang, "Estoque", "在庫", "Stock");
    p["origin"] = n % 2 ? QStringLiteral("Fábrica 1") : QString();
    p["requester"] = QString::fromUtf8(kPeople[n % 5]);
    p["supplier"] = priceMissing ? QString() : QString::fromUtf8(kSuppliers[n % 6]);
    p["arrival"] = key == u"in_transit" || key == u"received"
                       ? QDate(2026, 12, 1).addDays(n % 28).toString(Qt::ISODate)
                       : QString();
    // The shift by 2 in a list of five means the next approver is never the requester: n = 4 is
    // requested by entry 4 and goes to entry 1.
    p["next_approval"] =
        key == u"pending_approval" ? QString::fromUtf8(kPeople[(n + 2) % 5]) : QString();
    // Every fifth purchase has no ticket, and then the three keys are left out altogether rather
    // than sent empty.
    if (n % 5 != 4) {
        p["ticket_id"] = 700 + n % 40;
        p["ticket_code"] = QStringLiteral("T-%1").arg(700 + n % 40);
        p["ticket_title"] = QStringLiteral("Estrutura da linha %1").arg(1 + n % 7);
    }
    const bool sent = key == u"in_transit" || key == u"received";
    if (sent)
        p["sent_order_part"] = 8800 + serial;

    QJsonArray items;
    // Some purchases have no items at all, the first at n = 11, and their total stays blank. The
    // others have one to four.
    const int count = n % 23 == 11 ? 0 : 1 + n % 4;
    double total = 0;
    for (int i = 0; i < count; ++i) {
        QJsonObject item;
        // The last digit is the item's place in the purchase, so purchase 4129 has parts 41290,
        // 41291 and so on. Corrections are stored under this number; with more than ten items,
        // parts of neighbouring purchases would collide.
        const int part = id * 10 + i;
        item["id"] = part;
        // Steps of 3 through 14 names give the items of one purchase, four at most, different
        // names.
        item["name"] = QString::fromUtf8(kItems[(n + i * 3) % 14]);
        if ((n + i) % 3 != 2)
            item["photo"] =
                QStringLiteral("/api/mobile/brisel/v1/purchase_photo.php?id=%1").arg((n + i) % 14);
        double qty = 1 + (n + i) % 12;
        // Prices run from 120 to 8970 in steps of 150. For n = 5 and i = 1 the remainder is 276 %
        // 60 = 36, which gives 120 + 5400 = 5520.
        double price = priceMissing ? 0 : 120 + ((n * 37 + i * 91) % 60) * 150;
        // Goods in transit count as half received, rounded down: 2 of 5, or 0 of 1.
        double received = key == u"received" ? qty : key == u"in_transit" ? std::floor(qty / 2) : 0;
        const QString unit = QString::fromLatin1(kUnits[(n + i) % 5]);
        QJsonArray history;
        const QJsonObject edit = edits.value(QString::number(part)).toObject();
        // This asks whether a correction exists, not what it holds, so one that sets quantity and
        // price to 0 still applies. It must come before the texts and totals below, which are all
        // built from the corrected figures. Its own history takes the place of the sample entry in
        // the other branch.
        if (!edit.isEmpty()) {
            qty = edit.value("quantity").toDouble();
            received = qty;
            price = edit.value("unit_price").toDouble();
            history = edit.value("history").toArray();
        } else if (n % 10 == 3 && sent) {
            history.append(QJsonObject{{"at", "2026-12-02 09:14"},
                                       {"by", "Kenji Sato"},
                                       {"qty_from", numberText(qty + 1)},
                                       {"qty_to", numberText(qty)},
                                       {"price_from", numberText(price)},
                                       {"price_to", numberText(price)},
                                       {"note", "Uma unidade veio avariada"}});
        }
        item["qty"] = numberText(qty);
        item["received_qty"] = numberText(received);
        // A price of 0 is sent as an empty text, not as ¥0, and the line total and purchase total
        // do the same.
        item["unit_price"] = price > 0 ? yen(price) : QString();
        item["total"] = price * qty > 0 ? yen(price * qty) : QString();
        item["edit_qty"] = numberText(qty);
        // The edit fields carry plain numbers, without the yen sign and commas, because number()
        // has to be able to read them when they come back: it accepts "1200" and refuses "¥1,200".
        item["edit_price"] = numberText(price);
        item["unit"] = unit;
        item["status_label"] = stageLabel(lang, stage);
        if (n % 7 == 0)
            item["os_number"] = QStringLiteral("OS-%1").arg(310 + n);
        if (n % 11 == 5)
            item["asset_classification"] = QJsonObject{
                {"label", kSamplePick(lang, "Ativo imobilizado", "固定資産", "Fixed asset")},
                {"reason",
                 kSamplePick(lang, "acima de ¥100,000", "¥100,000以上", "over ¥100,000")}};
        if (sent)
            item["arrival"] = p["arrival"];
        // The order belongs to the whole purchase, so only its first item repeats the number.
        if (sent && i == 0)
            item["sent_order_part"] = 8800 + serial;
        // The remainders give three forms of link, a full address, a page under the web base and
        // an address without a scheme. For 3 and 4 the key is left out.
        switch ((n + i) % 5) {
        case 0:
            item["link"] = QStringLiteral("https://www.monotaro.com/g/0%1/").arg(1200000 + n);
            break;
        case 1:
            item["link"] = web + QStringLiteral("/modules/financeiro/itens_buy?tab=received");
            break;
        case 2:
            item["link"] = QStringLiteral("www.shop-sem-esquema.com/item");
            break;
        default:
            break;
        }
        item["can_edit_received"] = sent;
        item["qty_locked"] = sent && n % 9 == 4;
        // The asset test comes first and is the same as the one for "asset_classification", so the
        // two fields agree. At n = 16 both tests hold, 16 % 11 = 5 and 16 % 4 = 0, and the item is
        // an asset.
        item["edit_kind"] = n % 11 == 5  ? QStringLiteral("asset")
                            : n % 4 == 0 ? QStringLiteral("stock")
                                         : QStringLiteral("normal");
        if (!history.isEmpty())
            item["edit_history"] = history;
        // Adds the unrounded amounts and rounds once at the end, so after a correction the total
        // can differ from the sum of the lines shown: two lines of 10.5 show as ¥11 each, with a
        // total of ¥21.
        total += price * qty;
        items.append(item);
    }
    p["items"] = items;
    p["items_count"] = count;
    p["total"] = total > 0 ? yen(total) : QString();
    return p;
}

QJsonObject labels(KSampleLang lang)
{
    // The first column is the key the client looks up, followed by the Portuguese, Japanese and
    // English texts. The %d in "overdue" is passed on from here unfilled; the number of days
    // travels in each purchase as "overdue_days".
    static const KSampleText kLabels[] = {
        {"all", "Todas", "すべて", "All"},
        {"mine", "Minhas", "自分", "Mine"},
        {"search", "Buscar por pedido, item ou fornecedor", "発注番号・品名・仕入先で検索",
         "Search by order, item or supplier"},
        {"empty", "Nenhuma compra nesta etapa.", "この段階の購買はありません。",
         "No purchases at this stage."},
        {"mine_empty", "Você não tem compras nesta etapa.", "この段階のあなたの購買はありません。",
         "You have no purchases at this stage."},
        {"overdue", "Atrasado %d dias", "%d日遅れ", "%d days late"},
        {"arrival", "Chegada", "到着", "Arrival"},
        {"items", "itens", "品目", "items"},
        {"item", "item", "品目", "item"},
        {"sent_order", "Pedido enviado", "送付済み注文書", "Order sent"},
        {"requester", "Solicitante", "申請者", "Requester"},
        {"supplier", "Fornecedor", "仕入先", "Supplier"},
        {"total", "Total", "合計", "Total"},
        {"next_approval", "Próxima aprovação", "次の承認者", "Next approval"},
        {"qty", "Qtd.", "数量", "Qty"},
        {"unit_price", "Preço unit.", "単価", "Unit price"},
        {"os_number", "OS", "作業番号", "WO"},
        {"re_edited", "Corrigido", "修正済み", "Corrected"},
        {"re_button", "Corrigir recebimento", "受領を修正", "Correct receipt"},
        {"re_title", "Correção de recebimento", "受領の修正", "Receipt correction"},
        {"re_hint", "Informe a quantidade recebida e o preço unitário confirmados.",
         "確定した受領数量と単価を入力してください。",
         "Enter the confirmed quantity received and unit price."},
        {"re_stock_note", "O estoque será ajustado pela diferença.", "差分は在庫に反映されます。",
         "The stock is adjusted by the difference."},
        {"re_locked_asset", "Ativo imobilizado: a quantidade não pode ser alterada.",
         "固定資産のため数量は変更できません。", "Fixed asset: the quantity cannot be changed."},
        {"re_locked_partial", "Recebimento parcial em andamento: a quantidade está travada.",
         "分割受領中のため数量はロックされています。",
         "Partial receipt in progress: the quantity is locked."},
        {"re_amount", "Valor", "金額", "Amount"},
        {"re_note", "Observação (opcional)", "備考（任意）", "Note (optional)"},
        {"re_save", "Salvar", "保存", "Save"},
    };
    return kSampleTexts(lang, kLabels);
}

QString webBase(const KLocalHttpRequest &request)
{
    Q_UNUSED(request);
    return QStringLiteral("https://core.brisel.test");
}

bool matches(const QJsonObject &p, const QString &q)
{
    // Without a search text everything passes, so page() can call this for each purchase.
    if (q.isEmpty())
        return true;
    QStringList texts{p.value("ref").toString(), p.value("supplier").toString(),
                      p.value("requester").toString()};
    for (const QJsonValue &item : p.value("items").toArray())
        texts.append(item.toObject().value("name").toString());
    // One field containing the text is enough. Upper and lower case are treated alike but accents
    // are not, so "AÇO" finds "aço" and "aco" doesn't.
    for (const QString &text : texts)
        if (text.contains(q, Qt::CaseInsensitive))
            return true;
    return false;
}

// Walks through all stages on every request, builds only the purchases of the chosen tab and
// scope, filters them by the search text and cuts the page out last. The tab counts therefore
// cover whole stages, while the page count and price sections follow the search.
QJsonObject page(KSampleServer &server, const KLocalHttpRequest &request)
{
    QString tab = request.queryValue(QStringLiteral("tab"));
    const bool mine = request.queryValue(QStringLiteral("scope")) == u"mine";
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    // A page that is absent, not a number or below 1 becomes page 1.
    const int pageNo = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
    const QJsonObject edits = server.state().value(kEditsKey).toJsonObject();
    const QString web = webBase(request);
    const KSampleLang lang = kSampleLangOf(request);

    QJsonArray tabs, myTabs, shown;
    int serial = 0;
    int myTotal = 0;
    // These two count every match in the tab, not just those on the page sent.
    int missing = 0;
    int priced = 0;
    bool known = false;
    for (const Stage &stage : kStages) {
        int myCount = 0;
        // The serial advances in the loop header so that purchases skipped by "continue" are
        // counted too. If it moved only for those shown, ids would change with the tab and scope,
        // and corrections would land on the wrong items.
        for (int n = 0; n < stage.count; ++n, ++serial) {
            // Every fourth purchase stands for the user's own, so the first stage has 30 of them.
            // They are counted before the tab test because the user's tabs need figures for all
            // stages.
            const bool own = n % 4 == 0;
            myCount += own ? 1 : 0;
            if (QLatin1String(stage.key) != tab || (mine && !own))
                continue;
            const QJsonObject p = purchase(stage, n, serial, edits, web, lang);
            if (!matches(p, q))
                continue;
            (p.value("price_missing").toBool() ? missing : priced) += 1;
            shown.append(p);
        }
        known = known || QLatin1String(stage.key) == tab;
        myTotal += myCount;
        QJsonObject record{{"key", stage.key},
                           {"label", stageLabel(lang, stage)},
                           {"icon", stage.icon},
                           {"color", stage.color},
                           {"count", stage.count}};
        tabs.append(record);
        if (myCount > 0 && QLatin1String(stage.key) != u"returned") {
            // The array already holds its own copy of the record, so changing the count here
            // leaves the entry in "tabs" as it was.
            record["count"] = myCount;
            myTabs.append(record);
        }
    }
    if (!known)
        tab = QStringLiteral("pending_approval");
    // Rounds up: 120 matches give 159 / 40 = 3 pages and 41 give 2. No matches still count as one
    // page.
    const int totalPages = std::max(1, int((shown.size() + kPerPage - 1) / kPerPage));
    QJsonArray groups;
    // Page 3 of 120 runs from 80 to 119. A page beyond the end gives an empty list, with "page"
    // still holding the number asked for. The wider type keeps a very large page number from
    // overflowing int on 64-bit builds.
    for (qsizetype i = (pageNo - 1) * qsizetype(kPerPage);
         i < std::min(shown.size(), pageNo * qsizetype(kPerPage)); ++i)
        groups.append(shown.at(i));
    QJsonObject answer{
        {"title", kSamplePick(lang, "Compras", "購買", "Purchasing")},
        {"kana", kSamplePick(lang, "Gestão de compras", "購買管理", "Purchase management")},
        {"subtitle",
         kSamplePick(lang, "Pedidos de compra da empresa, da solicitação ao recebimento",
                     "申請から受領までの会社の購買",
                     "The company's purchases, from request to receipt")},
        {"labels", labels(lang)},
        {"tabs", tabs},
        {"my_tabs", myTabs},
        {"page", pageNo},
        {"total_pages", totalPages},
        {"can_approve", true},
        {"my_total", myTotal},
        {"receipts_url", web + QStringLiteral("/modules/financeiro/receipts")},
        {"web_url", web + QStringLiteral("/modules/financeiro/itens_buy?tab=") + tab},
        {"groups", groups},
    };
    // Without a search, the first stage counts 14 without a price and 106 with one. For received
    // purchases the first figure is 0, as purchase() marks none of them.
    if (tab == u"pending_approval" || tab == u"chief_pending" || tab == u"received")
        answer["price_sections"] =
            QJsonArray{QJsonObject{{"key", "missing"},
                                   {"label", kSamplePick(lang, "Sem preço definido", "価格未定",
                                                         "No price set")},
                                   {"count", missing}},
                       QJsonObject{{"key", "priced"},
                                   {"label", kSamplePick(lang, "Com preço", "価格あり", "Priced")},
                                   {"count", priced}}};
    return answer;
}

// Everything variable on the sheet comes from the part number, so the same number gives the same
// order again. It must not be negative, because its remainders index the lists; the route checks
// the range before calling.
QByteArray orderPdf(int part)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
        // The painter and then the writer are destroyed at the end of this block, which finishes
        // the PDF in the buffer. Reading the buffer inside the block would return an incomplete
        // document.
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setTitle(QStringLiteral("注文書 PO-%1").arg(part));
        QPainter p(&writer);
        p.setFont(QFont(QStringLiteral("Sans"), 18, QFont::Bold));
        // Positions are in the writer's units, 1200 to the inch by default, so 600 is half an inch
        // from the left and the 380 between lines is about 8 mm.
        p.drawText(600, 900, QStringLiteral("注文書 / Pedido de compra"));
        p.setFont(QFont(QStringLiteral("Sans"), 10));
        const QStringList lines{
            QStringLiteral("Nº PO-%1").arg(part),
            QStringLiteral("Data: 2026-12-01"),
            QStringLiteral("Fornecedor: %1").arg(QString::fromUtf8(kSuppliers[part % 6])),
            QStringLiteral("Item: %1").arg(QString::fromUtf8(kItems[part % 14])),
            QStringLiteral("Quantidade: %1").arg(1 + part % 12),
            QStringLiteral("Entrega: Fábrica 1, doca 2")};
        int y = 1500;
        for (const QString &line : lines) {
            p.drawText(600, y, line);
            y += 380;
        }
        // Placed from where the lines ended, so the box moves down if a line is added.
        p.drawRect(600, y + 200, 8000, 1600);
        p.drawText(800, y + 700, QStringLiteral("Brisel Indústria Ltda. — Compras"));
    }
    return buffer.data();
}

QByteArray photo(int id)
{
    QImage image(192, 192, QImage::Format_RGB32);
    // Steps of 47 degrees give the 14 ids used by the board 14 different hues. Id 8 gets 376 % 360
    // = 16 and, from 8 % 3 = 2, the triangle. The background and the shape share the hue, and the
    // shape is stronger and darker.
    image.fill(QColor::fromHsv((id * 47) % 360, 70, 235));
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromHsv((id * 47) % 360, 150, 150));
    switch (id % 3) {
    case 0:
        p.drawEllipse(QRect(46, 46, 100, 100));
        break;
    case 1:
        p.drawRoundedRect(QRect(40, 60, 112, 72), 10, 10);
        break;
    default:
        p.drawPolygon(QPolygon({QPoint(96, 36), QPoint(156, 150), QPoint(36, 150)}));
        break;
    }
    // Ends the painting before the image is encoded, so the painter no longer holds it when it is
    // saved.
    p.end();
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return buffer.data();
}

/// Answers {"error","message"}.
void answerError(const std::shared_ptr<KLocalHttpExchange> &exchange, int status, const char *error,
                 const QString &message)
{
    // The error code is a fixed ASCII word for the program to test, while the message comes in
    // already translated for the user.
    kSampleJson(
        exchange, status,
        QJsonDocument(QJsonObject{{"error", QString::fromLatin1(error)}, {"message", message}})
            .toJson(QJsonDocument::Compact));
}

/// A typed number as the server reads it: "," is no decimal mark here.
std::optional<double> number(const QJsonValue &value)
{
    bool ok = false;
    const double n = value.toString().trimmed().toDouble(&ok);
    return ok && std::isfinite(n) ? std::optional(n) : std::nullopt;
}

const KSampleRoute pageRoute(
    "GET", "/api/mobile/brisel/v1/purchases_page.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        // On false the handler just returns, so it relies on kSampleAuthorized to have answered
        // the exchange. The other routes start the same way.
        if (!kSampleAuthorized(server, exchange))
            return;
        kSampleJson(
            exchange, 200,
            QJsonDocument(page(server, exchange->request())).toJson(QJsonDocument::Compact));
    });

const KSampleRoute sentOrderRoute(
    "GET", "/api/mobile/brisel/v1/purchase_sent_order.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const int part = exchange->request().queryValue(QStringLiteral("part_id")).toInt();
        // The board gives out 8800 plus the serial, and 400 numbers leave room for its 197
        // purchases. A part that is absent or not a number reads as 0 and gets the 404 too.
        if (part < 8800 || part >= 8800 + 400) {
            answerError(exchange, 404, "not_found",
                        kSamplePick(kSampleLangOf(exchange->request()), "Sem pedido",
                                    "注文書がありません", "No order"));
            return;
        }
        exchange->respond(200, {{"Content-Type", "application/pdf"}}, orderPdf(part));
    });

const KSampleRoute photoRoute(
    "GET", "/api/mobile/brisel/v1/purchase_photo.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        exchange->respond(200, {{"Content-Type", "image/png"}},
                          photo(exchange->request().queryValue(QStringLiteral("id")).toInt()));
    });

const KSampleRoute editRoute(
    "POST", "/api/mobile/brisel/v1/purchase_received_edit.php",
    [](KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange) {
        if (!kSampleAuthorized(server, exchange))
            return;
        const KSampleLang lang = kSampleLangOf(exchange->request());
        // A body that isn't a JSON object becomes an empty one, so it fails the part check below
        // instead of needing its own error. The part must be a JSON number, unlike the quantity
        // and price, which are strings.
        const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
        const qint64 part = body.value("part_id").toInteger();
        const std::optional<double> qty = number(body.value("quantity"));
        const std::optional<double> price = number(body.value("unit_price"));
        if (part <= 0) {
            answerError(
                exchange, 422, "invalid",
                kSamplePick(lang, "Item não encontrado", "品目が見つかりません", "Item not found"));
            return;
        }
        // Tests for a value before reading it, as reading an empty optional is undefined. Zero is
        // allowed here and for the price. The first check that fails decides the message.
        if (!qty || *qty < 0) {
            answerError(exchange, 422, "invalid",
                        kSamplePick(lang, "Quantidade inválida", "数量が正しくありません",
                                    "Invalid quantity"));
            return;
        }
        if (!price || *price < 0) {
            answerError(
                exchange, 422, "invalid",
                kSamplePick(lang, "Preço inválido", "単価が正しくありません", "Invalid price"));
            return;
        }
        // These are copies, so nothing is stored until the changed map is put back at the end.
        QJsonObject edits = server.state().value(kEditsKey).toJsonObject();
        QJsonObject edit = edits.value(QString::number(part)).toObject();
        QJsonArray history = edit.value("history").toArray();
        // The newest correction goes first. The "from" values come from the previous correction,
        // so they are blank the first time: setting 5 and then 4 leaves "5" to "4" above "" to
        // "5".
        history.prepend(QJsonObject{
            {"at", kSampleJapanNow().toString(QStringLiteral("yyyy-MM-dd HH:mm"))},
            {"by", "Demo"},
            {"qty_from",
             edit.isEmpty() ? QString() : numberText(edit.value("quantity").toDouble())},
            {"qty_to", numberText(*qty)},
            {"price_from",
             edit.isEmpty() ? QString() : numberText(edit.value("unit_price").toDouble())},
            {"price_to", numberText(*price)},
            {"note", body.value("note").toString().left(500)}});
        // Replaces the whole entry for the part, which is why the old history was read first and
        // is written back with it.
        edits.insert(QString::number(part),
                     QJsonObject{{"quantity", *qty}, {"unit_price", *price}, {"history", history}});
        server.state().insert(kEditsKey, edits);
        kSampleJson(exchange, 200,
                    QJsonDocument(QJsonObject{{"ok", true},
                                              {"message", kSamplePick(lang, "Recebimento corrigido",
                                                                      "受領を修正しました",
                                                                      "Receipt corrected")}})
                        .toJson(QJsonDocument::Compact));
    });

} // namespace samplepurchases
