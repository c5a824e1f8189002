// The office's contracts board (Dadi hub, "Escritório" → "Contratos"):
//   GET  dadi_contracts.php?action=meta  the texts in the asked language (`dadi_lang`) and the
//        schema of an editable quote (title, delivery days, period, terms).
//   GET  dadi_contracts.php?state=&department=&q=  the counters per state and the quotes:
//        "active" is every state but "signed", "all" every state; `department` "dx" keeps the
//        DX quotes; `q` searches code, title and client. The rows carry no items.
//   GET  dadi_contracts.php?action=quote&id=  one whole quote with its items and terms.
//   POST dadi_contracts.php {"action":"save"|"approve"|"prepare_contract","id","updated_at",…}
//        a stale `updated_at` is refused; approve and prepare move the quote's state.
//   GET  dadi_contract_signature.php?id=  a quote's contract: parties, items, clauses, the
//        company's seal; `action=stamp` and `action=signature&id=` give the images.
//   POST dadi_contract_signature.php {"id","signer_name","agreed":"1","signature_data"} stores
//        the PNG and answers the signed page with the SHA-256 of what it stored.
// The clients are the quote builder's sample clients.
#include "sample_lang.h"
#include "sample_server.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDateTime>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QPainterPath>
#include <QTimeZone>

namespace dadi_contracts_sample {

// Serves quotes and their contracts from the fixed table kQuotes, with changes laid over it from
// server.state(). One JSON object there holds the changed quote fields and another the signatures,
// both keyed by quote id as text. Reads go through quoteOf, which merges row and changes;
// contractPage builds on that and on storedSignature. Writes copy the whole stored object, alter
// one entry and insert it back. post moves a quote from draft or sent to approved and then to
// pending_signature, and signaturePost makes it signed.
const QString kStateKey = QStringLiteral("dadi_contracts.quotes");

// Each row is key, Portuguese, Japanese, English. A key doesn't always tell how its text is used:
// `save` reads as the message after saving, not as a button.
const KSampleText kCopy[] = {
    {"page_title", "Contratos", "契約", "Contracts"},
    {"subtitle", "Do orçamento ao contrato assinado.", "見積から署名済み契約まで。",
     "From quote to signed contract."},
    {"drafts", "Em orçamento", "見積中", "Quoting"},
    {"approved", "Aprovados", "承認済み", "Approved"},
    {"pending", "Aguardando assinatura", "署名待ち", "Awaiting signature"},
    {"signed", "Assinados", "署名済み", "Signed"},
    {"search", "Buscar por código, título ou cliente", "コード・件名・顧客で検索",
     "Search by code, title or client"},
    {"active", "Em andamento", "進行中", "In progress"},
    {"all_states", "Todos", "すべて", "All"},
    {"state_draft", "Rascunho", "下書き", "Draft"},
    {"state_sent", "Enviado", "送付済み", "Sent"},
    {"state_approved", "Aprovado", "承認済み", "Approved"},
    {"state_pending_signature", "Aguardando assinatura", "署名待ち", "Awaiting signature"},
    {"state_signed", "Assinado", "署名済み", "Signed"},
    {"show_values", "Mostrar valores", "金額を表示", "Show amounts"},
    {"hide_values", "Ocultar valores", "金額を隠す", "Hide amounts"},
    {"show_this_value", "Mostrar este valor", "この金額を表示", "Show this amount"},
    {"hide_this_value", "Ocultar este valor", "この金額を隠す", "Hide this amount"},
    {"empty", "Nenhum orçamento neste filtro.", "この条件の見積はありません。",
     "No quotes in this filter."},
    {"delivery", "Entrega", "納期", "Delivery"},
    {"days", "dias", "日", "days"},
    {"months", "meses", "か月", "months"},
    {"open", "Abrir", "開く", "Open"},
    {"edit", "Editar", "編集", "Edit"},
    {"approve", "Aprovar", "承認", "Approve"},
    {"prepare_sign", "Preparar assinatura", "署名を準備", "Prepare for signature"},
    {"sign_now", "Assinar agora", "今すぐ署名", "Sign now"},
    {"sign_title", "Preparar o contrato?", "契約を準備しますか?", "Prepare the contract?"},
    {"sign_hint", "O contrato será gerado com os termos atuais e enviado para assinatura.",
     "現在の条件で契約書を作成し、署名に回します。",
     "The contract is made from the current terms and sent for signature."},
    {"total", "Total", "合計", "Total"},
    {"preview", "Imprimir", "印刷", "Print"},
    {"close", "Fechar", "閉じる", "Close"},
    {"save", "Orçamento salvo.", "見積を保存しました。", "Quote saved."},
    {"readonly", "Este orçamento não pode mais ser editado.", "この見積はもう編集できません。",
     "This quote can no longer be edited."},
    {"edit_title", "Editar orçamento", "見積の編集", "Edit quote"},
    {"confirm_title", "Aprovar orçamento", "見積の承認", "Approve quote"},
    {"confirm_body", "A aprovação libera o contrato para assinatura.",
     "承認すると契約の署名に進めます。", "Approving lets the contract go to signature."},
    {"option_hint",
     "Escolha a proposta comercial:", "商務案を選んでください:", "Choose the commercial option:"},
    {"confirm_check", "Conferi valores e prazos", "金額と納期を確認しました",
     "I checked amounts and dates"},
    {"cancel", "Cancelar", "キャンセル", "Cancel"},
    {"confirm_action", "Aprovar", "承認する", "Approve"},
    {"items", "Itens", "明細", "Items"},
    {"add_item", "Adicionar item", "明細を追加", "Add item"},
    {"item", "Item", "品目", "Item"},
    {"qty", "Qtd.", "数量", "Qty"},
    {"unit_price", "Preço unitário", "単価", "Unit price"},
};

// The starting point of a quote, which never changes; quoteOf puts saved values over it. The two
// texts leave KSampleText's key empty because only their translations are read.
struct SampleQuote {
    int id;
    const char *code;
    const char *company;
    const char *department;
    const char *state;
    // 0 stands for a quote without an amount, and quoteOf then makes no sample items.
    double gross;
    int days;
    // 0 means a single delivery; a positive number makes the contract run for that many months,
    // billed monthly.
    int months;
    KSampleText title;
    KSampleText description;
};

// Every state occurs at least once, and 60 is an empty draft. Several ids are tested by number
// elsewhere: 56 has the commercial options, 57 a signer's name filled in, 58 an amount as text and
// special terms, 59 a signature from the start. Renumbering a row means changing those tests too.
const SampleQuote kQuotes[] = {
    {55,
     "ORC-2026-055",
     "Metalúrgica Sul Ltda.",
     "factory",
     "draft",
     88600,
     20,
     0,
     {"", "Suportes de aço galvanizado", "亜鉛めっき鋼製ブラケット", "Galvanised steel brackets"},
     {"", "Corte, dobra e solda de 120 suportes.", "ブラケット120個の切断・曲げ・溶接。",
      "Cutting, bending and welding of 120 brackets."}},
    {56,
     "ORC-2026-056",
     "Construtora Sol",
     "dx",
     "sent",
     451000,
     30,
     12,
     {"", "Painel DX de obras", "工事DXダッシュボード", "Site DX dashboard"},
     {"", "Painel de acompanhamento das obras, com implantação.", "工事進捗ダッシュボードの導入。",
      "Site progress dashboard, set up included."}},
    {57,
     "ORC-2026-057",
     "Toyohashi Buhin",
     "factory",
     "approved",
     125000,
     15,
     0,
     {"", "Gabaritos de montagem", "組立治具", "Assembly jigs"},
     {"", "Dois gabaritos para a linha 3.", "3号ライン用の治具2台。", "Two jigs for line 3."}},
    {58,
     "ORC-2026-058",
     "Nagoya Steel",
     "construction",
     "pending_signature",
     1980000,
     45,
     0,
     {"", "Reforma do galpão B", "B棟倉庫の改修", "Warehouse B refit"},
     {"", "Cobertura e piso do galpão B.", "B棟の屋根と床の改修。",
      "Roof and floor of warehouse B."}},
    {59,
     "ORC-2026-059",
     "Hospital Vida",
     "services",
     "signed",
     64000,
     10,
     6,
     {"", "Manutenção preventiva", "定期保守", "Preventive maintenance"},
     {"", "Visitas mensais de manutenção.", "月次の保守訪問。", "Monthly maintenance visits."}},
    {60,
     "ORC-2026-060",
     "Tanaka Kogyo",
     "project",
     "draft",
     0,
     0,
     0,
     {"", "", "", ""},
     {"", "", "", ""}},
};

// What was changed so far, by quote id. With nothing stored the QVariant is invalid and gives an
// empty object, so callers need no special first case. The result is a copy: altering it has no
// effect until it is inserted again.
QJsonObject overrides(KSampleServer &server)
{
    return server.state().value(kStateKey).toJsonObject();
}

// Lays the stored changes over the row. The list calls it with `whole` false; items and contract
// terms are added just when it is true. post also takes the state and updated_at from here, so
// what it checks is what a client was shown.
QJsonObject quoteOf(KSampleServer &server, KSampleLang lang, const SampleQuote &row, bool whole)
{
    const QJsonObject changed = overrides(server).value(QString::number(row.id)).toObject();
    const QString state = changed.value("workflow_state").toString(QString::fromLatin1(row.state));
    // title and delivery_days ask contains(), not whether the value is empty, so a title saved as
    // an empty text stays empty. A saved title is one text and appears the same in every language.
    // updated_at starts from one fixed time for all rows.
    QJsonObject out{
        {"id", row.id},
        {"code", row.code},
        {"title", changed.contains("title")
                      ? changed.value("title").toString()
                      : kSamplePick(lang, row.title.pt, row.title.ja, row.title.en)},
        {"company_name", QString::fromUtf8(row.company)},
        {"description",
         kSamplePick(lang, row.description.pt, row.description.ja, row.description.en)},
        {"department", row.department},
        {"workflow_state", state},
        // A text amount, as some rows come from the older listing.
        {"gross_total",
         row.id == 58 ? QJsonValue(QStringLiteral("1980000")) : QJsonValue(row.gross)},
        {"delivery_days",
         changed.contains("delivery_days") ? changed.value("delivery_days") : QJsonValue(row.days)},
        {"period_months", row.months},
        {"updated_at", changed.value("updated_at").toString(QStringLiteral("2026-12-28 09:30:00"))},
        {"can_edit",
         state == u"draft" || state == u"sent" ? QJsonValue(row.id != 56) : QJsonValue(false)},
        {"can_approve", state == u"draft" || state == u"sent"},
        {"can_prepare_contract", state == u"approved"},
    };
    if (row.id == 56) {
        // Flags as the older listing writes them: only a JSON true counts.
        out["can_edit"] = QStringLiteral("true");
        // `index` isn't the position in the list (3 and 5 for two entries), and one total is a
        // number while the other is text, so a reader must handle both.
        out["commercial_options"] = QJsonArray{
            QJsonObject{
                {"index", 3},
                {"title", kSamplePick(lang, "Plano trimestral", "四半期プラン", "Quarterly plan")},
                {"description", kSamplePick(lang, "Implantação e 12 meses", "導入+12か月",
                                            "Set-up and 12 months")},
                {"gross_total", 451000}},
            QJsonObject{{"index", 5},
                        {"title", kSamplePick(lang, "Pagamento único", "一括払い", "One payment")},
                        {"description", kSamplePick(lang, "Implantação e mensalidade base",
                                                    "導入+基本料金", "Set-up and base fee")},
                        {"gross_total", QStringLiteral("88000")}}};
    }
    if (whole) {
        QJsonArray items =
            changed.contains("items") ? changed.value("items").toArray() : QJsonArray{};
        // A saved list wins even when empty; without the contains() test, deleting all items would
        // bring the samples back. The samples add up to the row's amount: for 88600 that is 10 ×
        // 5000 plus 2 × (44300 − 25000), or 50000 + 38600. With an amount of 0 the second price
        // would be −25000, hence the test for more than 0.
        if (!changed.contains("items") && row.gross > 0)
            items = QJsonArray{
                QJsonObject{{"label", kSamplePick(lang, "Mão de obra", "作業費", "Labour")},
                            {"qty", 10},
                            {"unit_price", 5000}},
                QJsonObject{{"label", kSamplePick(lang, "Material", "材料", "Material")},
                            {"qty", "2"},
                            {"unit_price", row.gross / 2 - 25000}}};
        out["items"] = items;
        out["contract_terms"] =
            kSamplePick(lang, "Pagamento em 30 dias após a entrega. Garantia de 12 meses.",
                        "納品後30日以内の支払い。保証期間12か月。",
                        "Payment within 30 days of delivery. 12-month warranty.");
    }
    return out;
}

// Each name is also a key of quoteOf's answer. contract_terms is in the whole quote alone, not in
// the rows of the list.
QJsonArray schema(KSampleLang lang)
{
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    return QJsonArray{
        QJsonObject{{"name", "title"},
                    {"label", t("Título", "件名", "Title")},
                    {"type", "text"},
                    {"required", true}},
        QJsonObject{{"name", "delivery_days"},
                    {"label", t("Prazo de entrega (dias)", "納期(日)", "Delivery (days)")},
                    {"type", "number"}},
        QJsonObject{{"name", "period_months"},
                    {"label", t("Período (meses)", "期間(か月)", "Period (months)")},
                    {"type", "number"}},
        QJsonObject{{"name", "contract_terms"},
                    {"label", t("Condições", "契約条件", "Terms")},
                    {"type", "textarea"}},
    };
}

// One address, three answers: meta, one quote, or the list for an action that is neither. The
// language comes from dadi_lang alone, without the fallback contractLang has.
void get(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const KSampleLang lang = kSampleLangOf(request.queryValue(QStringLiteral("dadi_lang")));
    const QString action = request.queryValue(QStringLiteral("action"));
    if (action == u"meta") {
        const QJsonObject answer{{"copy", kSampleTexts(lang, kCopy)}, {"schema", schema(lang)}};
        kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
        return;
    }
    if (action == u"quote") {
        const int id = request.queryValue(QStringLiteral("id")).toInt();
        for (const SampleQuote &row : kQuotes)
            if (row.id == id) {
                const QJsonObject answer{{"quote", quoteOf(server, lang, row, true)}};
                kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
                return;
            }
        kSampleJson(exchange, 200, R"({"ok":false})");
        return;
    }
    const QString state = request.queryValue(QStringLiteral("state"));
    const QString department = request.queryValue(QStringLiteral("department"));
    const QString q = request.queryValue(QStringLiteral("q")).trimmed();
    // The counters start at 0 so that each is in the answer even when no quote is in that state.
    QJsonObject counts{{"quoting", 0}, {"approved", 0}, {"pending_signature", 0}, {"signed", 0}};
    QJsonArray quotes;
    for (const SampleQuote &row : kQuotes) {
        const QJsonObject quote = quoteOf(server, lang, row, false);
        const QString rowState = quote.value("workflow_state").toString();
        const QString counter =
            rowState == u"draft" || rowState == u"sent" ? QStringLiteral("quoting") : rowState;
        // Counting comes before the filters, so the counters cover the whole table whatever is
        // asked for. Before any change they read 3 quoting (55, 56, 60) and 1 for each of the
        // others.
        counts[counter] = counts.value(counter).toInt() + 1;
        // The condition says when to skip: "active" skips signed quotes, "all" skips nothing, and
        // another word skips each row whose state differs, so "sent" leaves 56 at first. Without a
        // state no row matches and the list is empty, though the counts are still filled.
        if (state == u"active" ? rowState == u"signed" : state != u"all" && rowState != state)
            continue;
        if (department == u"dx" && quote.value("department").toString() != u"dx")
            continue;
        // The title searched is the one shown, in the asked language or as saved, so the same word
        // can find a quote in one language and not in another.
        const QString haystack = quote.value("code").toString() + u' ' +
                                 quote.value("title").toString() + u' ' +
                                 quote.value("company_name").toString();
        if (!q.isEmpty() && !haystack.contains(q, Qt::CaseInsensitive))
            continue;
        quotes << quote;
    }
    const QJsonObject answer{{"counts", counts}, {"quotes", quotes}};
    kSampleJson(exchange, 200, QJsonDocument(answer).toJson(QJsonDocument::Compact));
}

// Refuses in this order: unknown quote, stale updated_at, action not allowed. Nothing is stored
// until all have passed. A body that isn't a JSON object reads as empty, so its id is 0 and no
// quote is found.
void post(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const QJsonObject body = QJsonDocument::fromJson(exchange->request().body).object();
    const QString action = body.value("action").toString();
    const int id = body.value("id").toInt();
    const SampleQuote *row = nullptr;
    for (const SampleQuote &candidate : kQuotes)
        if (candidate.id == id)
            row = &candidate;
    if (!row) {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Orçamento não encontrado"})");
        return;
    }
    QJsonObject all = overrides(server);
    QJsonObject changed = all.value(QString::number(id)).toObject();
    const QJsonObject current = quoteOf(server, KSampleLang::Pt, *row, false);
    // The client sends back the updated_at it was given. If two people open the same quote and one
    // saves, the stored time changes, so the other's older value no longer matches and their
    // change is refused instead of overwriting the first.
    if (body.value("updated_at").toString() != current.value("updated_at").toString()) {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Orçamento alterado"})");
        return;
    }
    const QString state = current.value("workflow_state").toString();
    if (action == u"save") {
        // A field that isn't sent keeps its earlier value, saved or from the row.
        for (const char *key : {"title", "delivery_days", "items"})
            if (body.contains(key))
                changed[key] = body.value(key);
    } else if (action == u"approve" && (state == u"draft" || state == u"sent")) {
        // Once approved, the quote no longer meets the condition for approving, so a second
        // approval is refused. An unknown action ends in the same refusal below.
        changed["workflow_state"] = "approved";
    } else if (action == u"prepare_contract" && state == u"approved") {
        changed["workflow_state"] = "pending_signature";
    } else {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Ação não permitida neste estado"})");
        return;
    }
    // The format goes down to milliseconds, fine enough to tell apart two changes within one
    // second; whole seconds would let a stale value pass as current.
    changed["updated_at"] = kSampleUtcNow().toString("yyyy-MM-dd HH:mm:ss.zzz");
    all[QString::number(id)] = changed;
    server.state().insert(kStateKey, all);
    kSampleJson(exchange, 200, R"({"ok":true})");
}

// ---- the contract signature page

const QString kSignedKey = QStringLiteral("dadi_contracts.signatures");

const KSampleText kLabels[] = {
    {"title", "Contrato", "契約書", "Contract"},
    {"intro", "Leia o contrato, assine no quadro e confirme.",
     "内容を確認し、枠内に署名してください。", "Read the contract, sign in the box and confirm."},
    {"first_due", "Primeiro vencimento", "初回支払期日", "First due date"},
    {"summary", "Resumo", "概要", "Summary"},
    {"terms", "Cláusulas", "契約条項", "Clauses"},
    {"signed", "Contrato assinado", "署名済み", "Contract signed"},
    {"date", "Assinado em", "署名日時", "Signed at"},
    {"print", "Imprimir", "印刷", "Print"},
    {"name", "Nome de quem assina", "署名者氏名", "Signer's name"},
    {"draw", "Assine aqui", "ここに署名", "Sign here"},
    {"agree", "Li e concordo com o contrato.", "契約内容に同意します。",
     "I have read and agree to the contract."},
    {"confirm", "Assinar contrato", "署名する", "Sign contract"},
    {"sign", "Assinar o contrato?", "契約に署名しますか?", "Sign the contract?"},
};

/// The company's seal: a red ring with 印 inside.
QByteArray stampPng()
{
    QImage image(160, 160, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it must be filled before painting. Transparent
    // leaves the page visible around and inside the ring.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(200, 30, 30), 8));
    // The 8 pixel pen is centred on the outline, so a ring drawn from 8 to 152 covers 4 to 156 and
    // stays inside the 160 pixel image.
    painter.drawEllipse(QRectF(8, 8, 144, 144));
    QFont font = painter.font();
    // Pixels rather than points, so the character keeps its size relative to the ring whatever the
    // image's resolution.
    font.setPixelSize(72);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, 160, 160), Qt::AlignCenter, QStringLiteral("印"));
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

/// The signature on the contract signed before the server started: a pen stroke.
QByteArray seededSignaturePng()
{
    QImage image(480, 150, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(20, 30, 60), 3, Qt::SolidLine, Qt::RoundCap));
    // The points are fixed, so each call draws the same picture. That matters because it isn't
    // stored: storedSignature draws it again for the page's hash and for the image request, and
    // the two should agree. Each curve starts where the last one ended.
    QPainterPath path(QPointF(30, 100));
    path.cubicTo(80, 10, 120, 140, 170, 70);
    path.cubicTo(210, 20, 240, 120, 290, 80);
    path.cubicTo(330, 50, 380, 110, 450, 60);
    painter.drawPath(path);
    painter.end();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

/// The stored signature of a contract: the signing's record, or the one signed beforehand.
QJsonObject storedSignature(KSampleServer &server, int id)
{
    const QJsonObject stored =
        server.state().value(kSignedKey).toJsonObject().value(QString::number(id)).toObject();
    // An empty object means unsigned, and callers test for that. A stored record comes first;
    // quote 59 without one gets the drawn signature, in line with its signed state in the table.
    if (!stored.isEmpty() || id != 59)
        return stored;
    const QByteArray png = seededSignaturePng();
    return QJsonObject{
        {"signer_name", QStringLiteral("Paula Reis")},
        {"signed_at", QStringLiteral("2026-12-10 14:22:05")},
        {"content_hash",
         QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex())},
        {"png", QString::fromLatin1(png.toBase64())}};
}

/// The language the floor module asks in (`dadi_lang`), else the client's own.
KSampleLang contractLang(const KLocalHttpRequest &request)
{
    const QString dadi = request.queryValue(QStringLiteral("dadi_lang"));
    return dadi.isEmpty() ? kSampleLangOf(request) : kSampleLangOf(dadi);
}

// Returns a pointer into kQuotes, which the caller must not delete, or null for an unknown id,
// which both signature handlers test for.
const SampleQuote *quoteById(int id)
{
    for (const SampleQuote &row : kQuotes)
        if (row.id == id)
            return &row;
    return nullptr;
}

/// The contract page of a quote, signed when a signature is stored for it.
QJsonObject contractPage(KSampleServer &server, KSampleLang lang, const SampleQuote &row)
{
    const auto t = [lang](const char *pt, const char *ja, const char *en) {
        return kSamplePick(lang, pt, ja, en);
    };
    // The whole quote is needed, as items and contract_terms go into the page. Being merged, it
    // also brings in a saved title and saved items.
    const QJsonObject quote = quoteOf(server, lang, row, true);
    const QString state = quote.value("workflow_state").toString();
    QJsonArray items;
    for (const QJsonValue &item : quote.value("items").toArray())
        items << item;
    // The department is compared through a string_view because == on two char pointers would
    // compare addresses, not text. months chooses the wording: 56 with 12 gives "Term of 12
    // months" and monthly billing, 55 with 0 gives "Delivery in 20 days" and one invoice. can_sign
    // also holds for an approved quote that wasn't prepared.
    QJsonObject page{
        {"labels", kSampleTexts(lang, kLabels)},
        {"company", QStringLiteral("Brisel Indústria Ltda.")},
        {"company_department", row.department == std::string_view("dx")
                                   ? t("Departamento DX", "DX推進部", "DX department")
                                   : t("Comercial", "営業部", "Sales")},
        {"client", QString::fromUtf8(row.company)},
        {"title",
         quote.value("code").toString() + QStringLiteral(" · ") + quote.value("title").toString()},
        {"term_summary",
         row.months > 0
             ? t("Vigência de %1 meses", "契約期間 %1か月", "Term of %1 months").arg(row.months)
             : t("Entrega em %1 dias", "納期 %1日", "Delivery in %1 days").arg(row.days)},
        {"billing_summary", row.months > 0 ? t("Cobrança mensal", "月額請求", "Billed monthly")
                                           : t("Cobrança única na entrega", "納品時一括請求",
                                               "One invoice on delivery")},
        {"first_due", QStringLiteral("2027-01-31")},
        {"gross", quote.value("gross_total")},
        {"items", items},
        {"clauses",
         QJsonArray{
             QJsonObject{{"title", t("1. Objeto", "第1条(目的)", "1. Scope")},
                         {"body", quote.value("description").toString()}},
             QJsonObject{{"title", t("2. Pagamento", "第2条(支払)", "2. Payment")},
                         {"body", quote.value("contract_terms").toString()}},
             QJsonObject{
                 {"title", t("3. Confidencialidade", "第3条(秘密保持)", "3. Confidentiality")},
                 {"body", t("As partes mantêm em sigilo as informações trocadas.",
                            "両当事者は取得した情報を秘密として扱う。",
                            "Both parties keep the exchanged information confidential.")}},
         }},
        {"company_representative", QStringLiteral("Ricardo Tanaka")},
        {"company_stamp",
         QStringLiteral("/api/mobile/v1/dadi_contract_signature.php?action=stamp")},
        {"signer_name", row.id == 57 ? QStringLiteral("Kenji Morita") : QString()},
        {"can_sign", state == u"approved" || state == u"pending_signature"},
    };
    if (row.id == 58)
        page["special_terms"] =
            t("Obra aos sábados somente com aviso de 7 dias.", "土曜日の作業は7日前の通知が必要。",
              "Saturday work only with 7 days' notice.");
    // This comes last because it replaces can_sign and any signer_name filled in above. The
    // record, not the state, makes a page signed. On an open contract `signed` is missing, not
    // false.
    const QJsonObject stored = storedSignature(server, row.id);
    if (!stored.isEmpty()) {
        page["signed"] = true;
        page["can_sign"] = false;
        page["signer_name"] = stored.value("signer_name");
        page["signed_at"] = stored.value("signed_at");
        page["content_hash"] = stored.value("content_hash");
        page["signature_url"] =
            QStringLiteral("/api/mobile/v1/dadi_contract_signature.php?action=signature&id=") +
            QString::number(row.id);
    }
    return page;
}

// Three answers: the seal, a signature image, or the contract page for an action that is neither.
// Unlike in signaturePost, what isn't found gets a 404.
void signatureGet(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QString action = request.queryValue(QStringLiteral("action"));
    const int id = request.queryValue(QStringLiteral("id")).toInt();
    if (action == u"stamp") {
        exchange->respond(200, {{"Content-Type", "image/png"}}, stampPng());
        return;
    }
    if (action == u"signature") {
        const QJsonObject stored = storedSignature(server, id);
        // An unknown id and an unsigned contract both give an empty object, which decodes to no
        // bytes and so to the 404.
        const QByteArray png = QByteArray::fromBase64(stored.value("png").toString().toLatin1());
        if (png.isEmpty()) {
            kSampleJson(exchange, 404, R"({"ok":false,"error":"Assinatura não encontrada"})");
            return;
        }
        exchange->respond(200, {{"Content-Type", "image/png"}}, png);
        return;
    }
    const SampleQuote *row = quoteById(id);
    if (!row) {
        kSampleJson(exchange, 404, R"({"ok":false,"error":"Contrato não encontrado"})");
        return;
    }
    const KSampleLang lang = contractLang(request);
    kSampleJson(exchange, 200,
                QJsonDocument(contractPage(server, lang, *row)).toJson(QJsonDocument::Compact));
}

void signaturePost(KSampleServer &server, std::shared_ptr<KLocalHttpExchange> exchange)
{
    const KLocalHttpRequest &request = exchange->request();
    const QJsonObject body = QJsonDocument::fromJson(request.body).object();
    const SampleQuote *row = quoteById(body.value("id").toInt());
    const QString name = body.value("signer_name").toString().trimmed();
    const QString data = body.value("signature_data").toString();
    const QString prefix = QStringLiteral("data:image/png;base64,");
    // Data without the prefix leaves png empty, which is refused by the image test further down,
    // not here. Only the part after the prefix is Base64.
    const QByteArray png = data.startsWith(prefix)
                               ? QByteArray::fromBase64(data.mid(prefix.size()).toLatin1())
                               : QByteArray();
    if (!row) {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Contrato não encontrado"})");
        return;
    }
    const KSampleLang lang = contractLang(request);
    // Asking contractPage keeps this in step with what the page offered. It also refuses a second
    // signature, since a stored one makes can_sign false.
    if (!contractPage(server, lang, *row).value("can_sign").toBool()) {
        kSampleJson(exchange, 200,
                    R"({"ok":false,"error":"Contrato não está aguardando assinatura"})");
        return;
    }
    // `agreed` must be the text "1": a JSON 1 or true isn't a string, gives an empty text and is
    // refused. Decoding the image catches empty or undecodable data before it is stored.
    if (name.isEmpty() || body.value("agreed").toString() != u"1" ||
        QImage::fromData(png, "PNG").isNull()) {
        kSampleJson(exchange, 200, R"({"ok":false,"error":"Assinatura inválida"})");
        return;
    }
    QJsonObject all = server.state().value(kSignedKey).toJsonObject();
    // The hash covers the decoded PNG bytes, not the text they came in, so it can be compared with
    // the image that action=signature returns. The time is UTC moved by 9 × 3600 = 32400 seconds:
    // 20:30 becomes 05:30 of the next day.
    all[QString::number(row->id)] = QJsonObject{
        {"signer_name", name},
        {"signed_at", kSampleUtcNow()
                          .toTimeZone(QTimeZone(9 * 3600))
                          .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {"content_hash",
         QString::fromLatin1(QCryptographicHash::hash(png, QCryptographicHash::Sha256).toHex())},
        {"png", QString::fromLatin1(png.toBase64())}};
    server.state().insert(kSignedKey, all);
    // The quote's state is stored separately and has to move too, or the board would still list a
    // signed contract as waiting. Starting from the stored entry keeps a saved title and items.
    QJsonObject quotes = overrides(server);
    QJsonObject changed = quotes.value(QString::number(row->id)).toObject();
    changed["workflow_state"] = "signed";
    quotes[QString::number(row->id)] = changed;
    server.state().insert(kStateKey, quotes);
    // Built again after both inserts, so the answer already has the signature and its hash.
    kSampleJson(exchange, 200,
                QJsonDocument(contractPage(server, lang, *row)).toJson(QJsonDocument::Compact));
}

} // namespace dadi_contracts_sample

namespace {
// The handlers are plain functions with names as short as get and post; their own namespace keeps
// them from clashing with the same names in another source file.
const KSampleRoute kDadiContractsGet("GET", "/api/mobile/v1/dadi_contracts.php",
                                     dadi_contracts_sample::get);
const KSampleRoute kDadiContractsPost("POST", "/api/mobile/v1/dadi_contracts.php",
                                      dadi_contracts_sample::post);
const KSampleRoute kDadiContractSignatureGet("GET", "/api/mobile/v1/dadi_contract_signature.php",
                                             dadi_contracts_sample::signatureGet);
const KSampleRoute kDadiContractSignaturePost("POST", "/api/mobile/v1/dadi_contract_signature.php",
                                              dadi_contracts_sample::signaturePost);
} // namespace
