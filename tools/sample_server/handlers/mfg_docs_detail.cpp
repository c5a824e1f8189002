// The document pages of the demo company's manufacturing documents.
//   GET  mfg_docs_page.php?doc=inv|dn&op=detail&id=…&reopen_canceled=1   one document in full
//   GET  mfg_docs_page.php?doc=inv&op=xlsx&id=…                          the invoice workbook
//   POST {"doc":…,"id":…,"action":"save_detail"|"transition"|"unlink_dn"|"add_dn"|"restore"|
//        "reopen_edit",…}
// Invoice 7 is an editable draft with notes to add, 8 a sent one with seals and a return, 9 a
// canceled one that may be restored, 10 a canceled one that may not, 5 a sent one with notes to
// add and the tools of a canceled one. Delivery notes: 12 being created (three lines, a changed
// title), 13 published, 14 canceled, 15 blocked from reopening, 16 being created without lines,
// 21 being created with a "review" step that answers note 43. Changes are kept while the server
// runs.
#include "handlers/mfg_docs_detail.h"
#include "sample_server.h"

#include "sample_lang.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>

#include <cmath>

namespace mfgdocs_sample {

/// The documents' texts in the languages the workspace answers in (people's and companies'
/// names, codes and the seals' stamp stay as written).
const KSamplePhrase kDocPhrases[] = {
    {"Fim do mês", "末日", "End of month"},
    {"Sem permissão", "権限がありません", "No permission"},
    {"Fatura criada (3 notas de entrega)", "請求書を作成しました（納品書3件）",
     "Invoice created (3 delivery notes)"},
    {"Situação atualizada", "ステータスを更新しました", "Status updated"},
    {"Não encontrado", "見つかりません", "Not found"},
    {"Elaboração", "作成", "Prepared"},
    {"Enviado para conferência", "確認へ回す", "Sent for review"},
    {"Tampa em chapa dobrada", "カバー 板金曲げ", "Bent sheet-metal cover"},
    {"A taxa de transferência bancária fica por conta do cliente.", "振込手数料はご負担ください。",
     "Bank transfer fees are borne by the client."},
    {"Ajuste de arredondamento", "端数調整", "Rounding adjustment"},
    {"Aprovação do presidente", "社長確認", "President's approval"},
    {"Sua vez", "あなたの番です", "Your turn"},
    {"Aprovado", "承認", "Approved"},
    {"Envio", "送信", "Sending"},
    {"Financeiro", "経理", "Accounting"},
    {"Também é o autor", "作成者兼任", "Also the author"},
    {"O número da conta para depósito estava desatualizado.", "振込先の口座番号が古いままでした。",
     "The bank account for the transfer was out of date."},
    {"Não pode ser restaurada: uma nova fatura já foi criada",
     "新しい請求書が作成済みのため復元できません",
     "Cannot be restored: a new invoice has already been made"},
    {"Embalagem e frete", "梱包・運賃", "Packing and freight"},
    {"Jig de fixação", "固定治具", "Fixing jig"},
    {"Suporte soldado (desenho antigo)", "ブラケット 溶接（旧図面）",
     "Welded bracket (old drawing)"},
    {"Seção 1", "セクション1", "Section 1"},
    {"Incluída numa fatura", "請求書に含まれています", "Included in an invoice"},
    {"Salvo", "保存しました", "Saved"},
    {"Voltou para a criação. Depois de corrigir, carimbe a conferência de novo.",
     "作成中に戻しました。修正後、確認印を押し直してください",
     "Sent back to drafting. After correcting it, stamp the review again."},
    {"Nota de entrega removida", "納品書を除外しました", "Delivery note removed"},
    {"Nota de entrega adicionada", "納品書を追加しました", "Delivery note added"},
    {"Eixo de transmissão usinado", "機械加工の伝動シャフト", "Machined drive shaft"},
    {"Suporte soldado e montado", "ブラケット 溶接組立", "Welded bracket assembly"},
    {"Flange de aço inox", "ステンレスフランジ", "Stainless steel flange"},
    {"Eixo com retífica de precisão", "シャフト 精密研削", "Precision-ground shaft"},
    {"Suporte de motor pintado", "塗装済みモーターブラケット", "Painted motor bracket"},
    {"Cliente sem permissão", "権限のない取引先", "Client without permission"},
};

// The pages and answers below are written in Portuguese, with the same wording as the first column
// of kDocPhrases. Change a text in one place and the table row has to change with it, or the two
// no longer match.
QByteArray docsInLanguage(const QByteArray &json, const KLocalHttpRequest &request)
{
    return kSampleJsonInLanguage(json, kSampleLangOf(request), kDocPhrases);
}

namespace {

// Builds the name under which one document's changes are kept, for example "mfg.inv.saved.7" or
// "mfg.dn.status.21". The first arg call fills %1 and %2 in one pass, the second fills the %3 that
// is left. Readers and writers in this file both go through here, so the spelling of `what` has to
// agree between them: "saved", "status", "returned", "unlinked", "added".
QString key(bool dn, const char *what, int id)
{
    return QStringLiteral("mfg.%1.%2.%3").arg(dn ? "dn" : "inv", what).arg(id);
}

// Fields stored by answerDetailPost for this document. Before the first save the state has no such
// entry and the map is empty, which makes the page builders use their sample values.
QVariantMap saved(KSampleServer &server, bool dn, int id)
{
    return server.state().value(key(dn, "saved", id)).toMap();
}

// Takes the complete state name, as made by key(). A name that was never stored gives an empty
// list; order and duplicates are kept, which does no harm because callers only ask whether an id
// is contained.
QList<int> idList(KSampleServer &server, const QString &name)
{
    QList<int> out;
    for (const QVariant &v : server.state().value(name).toList())
        out.append(v.toInt());
    return out;
}

// The three flags are positional, so call sites such as action("approved", "success", false, true)
// have to be read in the order reason, director, section1. A flag that is false leaves its key out
// altogether instead of writing false.
QJsonObject action(const char *to, const char *tone, bool reason = false, bool director = false,
                   bool section1 = false)
{
    QJsonObject a{{"to", to}, {"tone", tone}};
    if (reason)
        a.insert(QStringLiteral("needs_reason"), true);
    if (director)
        a.insert(QStringLiteral("needs_director"), true);
    if (section1)
        a.insert(QStringLiteral("needs_section1"), true);
    return a;
}

// `at` is text to show and not necessarily a time: some seals put "Sua vez" or "Também é o autor"
// there. Without a stamp the "seal" key is still present, as an empty string.
QJsonObject seal(const char *state, const char *label, const char *who, const char *at,
                 const char *stamp = "")
{
    return {{"state", state}, {"label", label}, {"who", who}, {"at", at}, {"seal", stamp}};
}

// `made` is the day as text and is joined to the fixed hours, so "2026-11-30" gives "2026-11-30
// 09:12" and "2026-11-30 15:40". The two steps are the same whatever the document's status.
QJsonArray history(const QString &made)
{
    return {QJsonObject{{"time", made + QStringLiteral(" 09:12")},
                        {"action", "Elaboração"},
                        {"reason", ""}},
            QJsonObject{{"time", made + QStringLiteral(" 15:40")},
                        {"action", "Enviado para conferência"},
                        {"reason", ""}}};
}

// Folds the many statuses into the few groups of the page. The same status can land differently by
// kind: "approved" is "created" for a note but "reviewing" for an invoice. Whatever is not named
// here, such as "returned", "pre" or an empty status, falls through to "creating".
QString groupOf(bool dn, const QString &status)
{
    if (dn) {
        if (status == u"review" || status == u"approved")
            return QStringLiteral("created");
        if (status == u"published")
            return QStringLiteral("sent");
        if (status == u"canceled" || status == u"deleted")
            return status;
        return QStringLiteral("creating");
    }
    if (status == u"office_review" || status == u"director_review" || status == u"approved")
        return QStringLiteral("reviewing");
    if (status == u"sent" || status == u"canceled")
        return status;
    return QStringLiteral("creating");
}

// The steps an invoice may take next: draft, office_review, director_review, approved, sent,
// canceled. Each of the stages from office_review to approved can also go back to "returned",
// which asks for a reason, and a returned invoice starts again with the same choices as a draft. A
// canceled one gets an empty list; its way back is the separate "restore" entry in invoiceDetail.
QJsonArray invoiceActions(const QString &status)
{
    if (status == u"draft" || status == u"returned")
        return {action("office_review", "primary", false, false, true),
                action("canceled", "danger")};
    if (status == u"office_review")
        return {action("director_review", "primary", false, false, true),
                action("returned", "warning", true)};
    if (status == u"director_review")
        return {action("approved", "success", false, true), action("returned", "warning", true)};
    if (status == u"approved")
        return {action("sent", "primary"), action("returned", "warning", true)};
    if (status == u"sent")
        return {action("canceled", "danger")};
    return {};
}

// The steps for a delivery note: pre, editing, review, approved, published. Going back to
// "returned" needs a reason from review or approved, but not from editing or returned itself.
// Published, canceled and deleted notes get an empty list, since noteDetail offers them "reopen"
// or "restore" instead.
QJsonArray noteActions(const QString &status)
{
    if (status == u"editing" || status == u"returned")
        return {action("review", "primary"), action("canceled", "danger"),
                action("deleted", "danger"), action("returned", "warning")};
    if (status == u"review")
        return {action("approved", "success", false, false, true),
                action("returned", "warning", true)};
    if (status == u"approved")
        return {action("published", "primary", false, true), action("returned", "warning", true)};
    if (status == u"pre")
        return {action("editing", "primary")};
    return {};
}

// Puts the page together from three sources: the list's row for number, client, period and status,
// the fields saved earlier, and sample values computed from the id. The status is taken from the
// row as it stands and not looked up through detailStatus, so a change made by a transition shows
// only if the row already carries it.
QJsonObject invoiceDetail(KSampleServer &server, const KLocalHttpRequest &request, int id,
                          const QJsonObject &row)
{
    const QString status = row.value(QStringLiteral("status")).toString();
    const QString period = row.value(QStringLiteral("period_month")).toString();
    // A period of "2026-11" gives 2026-11-01 here. Going one month on and one day back then finds
    // 2026-11-30, whatever the month's length or leap year. A period that doesn't parse makes both
    // dates invalid, and they come out as empty strings further down.
    const QDate first = QDate::fromString(period + QStringLiteral("-01"), Qt::ISODate);
    const QDate last = first.addMonths(1).addDays(-1);
    const QVariantMap edits = saved(server, false, id);
    // Asks whether the field was saved, not whether it has text. A field the user emptied on
    // purpose therefore stays empty instead of springing back to the sample value.
    const auto edited = [&edits](const char *name, const QString &fallback) {
        return edits.contains(QLatin1String(name)) ? edits.value(QLatin1String(name)).toString()
                                                   : fallback;
    };
    const bool editable = status == u"draft" || status == u"returned";

    // Notes of the invoice and notes that may join it.
    QJsonArray dns;
    QJsonArray addable;
    const QList<int> unlinked = idList(server, key(false, "unlinked", id));
    const QList<int> added = idList(server, key(false, "added", id));
    // An invoice has at least one note, even when the row has no count or a count of 0. Invoice 7
    // is raised to three in the loop so that there is something to remove.
    const int notes = std::max(1, row.value(QStringLiteral("dn_count")).toInt());
    for (int i = 1; i <= std::max(notes, id == 7 ? 3 : 0); ++i) {
        // The id follows from the invoice and the position, so it is the same on each request and
        // a stored "unlinked" id keeps pointing at the same note. Invoice 7 gets 122, 123 and 124,
        // shown as DN-2026-0122 and so on. Changing this formula would disconnect the ids already
        // kept in the state.
        const int dnId = 100 + id * 3 + i;
        // Skipping leaves `i` untouched for the rest, so removing 123 doesn't renumber or reprice
        // 124.
        if (unlinked.contains(dnId))
            continue;
        dns.append(
            QJsonObject{{"id", dnId},
                        {"number", QStringLiteral("DN-2026-%1").arg(dnId, 4, 10, QLatin1Char('0'))},
                        {"date", first.addDays(i * 6).toString(Qt::ISODate)},
                        {"total", 12000 * i + 3000}});
    }
    // Two candidates for the invoices that may take more notes. Their ids come from another range,
    // 315 and 316 for invoice 7, so they don't meet the 122 to 124 above. A candidate found in
    // "added" goes to the invoice's own notes, the other stays on offer, so a note is never in
    // both lists at once.
    if (id == 7 || id == 5 || status == u"draft") {
        for (int i = 1; i <= 2; ++i) {
            const int dnId = 300 + id * 2 + i;
            // The second candidate names an invoice it would be taken from; for the first the key
            // is there but empty.
            QJsonObject note{
                {"id", dnId},
                {"number", QStringLiteral("DN-2026-%1").arg(dnId, 4, 10, QLatin1Char('0'))},
                {"date", first.addDays(i * 9).toString(Qt::ISODate)},
                {"total", 8600 * i},
                {"from_invoice", i == 2 ? QStringLiteral("S-1001-2610-002") : ""}};
            if (added.contains(dnId))
                dns.append(note);
            else
                addable.append(note);
        }
    }

    static const char *kNames[] = {"Suporte soldado e montado", "Eixo com retífica de precisão",
                                   "Flange de aço inox",        "Suporte de motor pintado",
                                   "Tampa em chapa dobrada",    "Eixo de transmissão usinado"};
    QJsonArray items;
    double subtotal = 0;
    for (int i = 0; i < 6; ++i) {
        const QJsonObject note = dns.isEmpty() ? QJsonObject() : dns[i % dns.size()].toObject();
        const int qty = 2 + i * 3;
        const int price = 1500 + 750 * i;
        // The amounts depend only on `i`, so the subtotal doesn't move when notes are added or
        // removed. Quantities 2, 5, 8, 11, 14, 17 at prices 1500 to 5250 in steps of 750 give 3000
        // + 11250 + 24000 + 41250 + 63000 + 89250 = 231750.
        subtotal += qty * price;
        items.append(QJsonObject{{"date", note.value(QStringLiteral("date"))},
                                 {"note_number", note.value(QStringLiteral("number"))},
                                 {"name", QString::fromUtf8(kNames[i])},
                                 {"qty", qty},
                                 {"price", price},
                                 {"amount", qty * price}});
    }
    // Rounded to a whole amount: 231750 gives 23175.
    const double tax = std::round(subtotal * 0.10);
    // The adjustment is kept both as text, for the input field, and as a number, for the total. An
    // empty text converts to 0. It is added after tax and doesn't change it: invoice 8 comes to
    // 231750 + 23175 - 5000 = 249925.
    const QString adjustmentText = edited("adjustment_amount", id == 8 ? "-5000" : "");
    const double adjustment = adjustmentText.toDouble();
    // The closing day is a text for odd ids and the number 20 for even ones, so a reader has to
    // accept both types. "dn_count" is counted from the notes gathered above, not copied from the
    // row, and so follows removals and additions. The web address takes only the part of the Host
    // header before the first colon, which drops the port.
    QJsonObject page{
        {"id", id},
        {"number", row.value(QStringLiteral("number"))},
        {"client", row.value(QStringLiteral("client"))},
        {"period_month", period},
        {"closing_day", id % 2 == 1 ? QJsonValue(QStringLiteral("Fim do mês")) : QJsonValue(20)},
        {"status", status},
        {"group", groupOf(false, status)},
        {"editable", editable},
        {"canceled_tools",
         row.value(QStringLiteral("canceled_tools")).toBool() || id == 9 || id == 5},
        {"remarks",
         edited("remarks",
                id == 8
                    ? QStringLiteral("A taxa de transferência bancária fica por conta do cliente.")
                    : QString())},
        {"web_url", QStringLiteral("https://") +
                        QString::fromLatin1(request.header("Host")).section(u':', 0, 0) +
                        QStringLiteral("/modules/fabricacao/invoices?open=%1").arg(id)},
        {"customer_access", row.value(QStringLiteral("customer_access"))},
        {"fields",
         QJsonObject{{"customer_code", QStringLiteral("C-%1").arg(1000 + id % 5 + 1)},
                     {"registration_number", QStringLiteral("T%1").arg(8012345678900LL + id)},
                     {"period_start", first.toString(Qt::ISODate)},
                     {"period_end", last.toString(Qt::ISODate)},
                     {"dn_count", int(dns.size())},
                     {"issue_date", edited("issue_date", last.toString(Qt::ISODate))},
                     {"due_date", edited("due_date", last.addMonths(1).toString(Qt::ISODate))},
                     {"send_method", edited("send_method", id == 8 ? QStringLiteral("courier")
                                                                   : QStringLiteral("portal"))}}},
        {"totals",
         QJsonObject{{"subtotal", subtotal},
                     {"tax_rate", 10},
                     {"tax", tax},
                     {"adjustment", adjustment},
                     {"adjustment_note",
                      edited("adjustment_note",
                             id == 8 ? QStringLiteral("Ajuste de arredondamento") : QString())},
                     {"adjustment_input", adjustmentText},
                     {"total", subtotal + tax + adjustment}}},
        {"dns", dns},
        {"addable_dns", addable},
        {"items", items},
        {"actions", invoiceActions(status)},
        {"history", history(last.toString(Qt::ISODate))},
    };
    // Five days after the period's last day: a November invoice gives 2026-12-05.
    if (status == u"draft" || status == u"office_review")
        page.insert(QStringLiteral("send_due"), last.addDays(5).toString(Qt::ISODate));
    // A draft has no "hanko" key at all. Invoice 8 is the case where the second seal waits for the
    // user, so its state, text and stamp change together; the other invoices show it as done.
    if (status != u"draft")
        page.insert(QStringLiteral("hanko"),
                    QJsonArray{seal("done", "Elaboração", "山田 花子", "11/30 09:12", "済"),
                               seal(id == 8 ? "you" : "done", "Aprovação do presidente", "Ana Lima",
                                    id == 8 ? "Sua vez" : "12/01 10:05", id == 8 ? "" : "Aprovado"),
                               seal("wait", "Envio", "佐藤 健", ""),
                               seal("done", "Financeiro", "Bruno Lima", "Também é o autor", "済")});
    // A return made while the server runs takes precedence over the sample one of invoice 8. The
    // stored map goes out as it is, so the keys written in answerDetailPost (reason, by, at) have
    // to stay the same as in the sample below.
    const QVariantMap returned = server.state().value(key(false, "returned", id)).toMap();
    if (!returned.isEmpty())
        page.insert(QStringLiteral("last_returned"), QJsonObject::fromVariantMap(returned));
    else if (id == 8)
        page.insert(QStringLiteral("last_returned"),
                    QJsonObject{{"reason", "O número da conta para depósito estava desatualizado."},
                                {"by", "佐藤 健"},
                                {"at", "2026-11-28 16:20"}});
    // The target "sent" is the status that the "restore" action stores for invoices. Only invoice
    // 10 has a "block" text; for the others the key is missing, not empty.
    if (status == u"canceled") {
        QJsonObject restore{{"to", "sent"}};
        if (id == 10)
            restore.insert(
                QStringLiteral("block"),
                QStringLiteral("Não pode ser restaurada: uma nova fatura já foi criada"));
        page.insert(QStringLiteral("restore"), restore);
    }
    return page;
}

// The counterpart of invoiceDetail for delivery notes. Here the lines themselves can be saved and
// the totals are worked out from them on each request. Code, title and client come from the row
// only, so saved fields of those names have no effect on the page.
QJsonObject noteDetail(KSampleServer &server, const KLocalHttpRequest &request, int id,
                       const QJsonObject &row)
{
    const QString status = row.value(QStringLiteral("status")).toString();
    const QVariantMap edits = saved(server, true, id);
    // Takes two names because the page and the row don't always agree: "product_number" is
    // "product_no" in the row, and "issue_date" falls back to the row's "delivery_date". Going
    // through QVariant turns a number in the row into text, and a missing key into an empty
    // string.
    const auto edited = [&edits, &row](const char *name, const char *rowKey) {
        return edits.contains(QLatin1String(name))
                   ? edits.value(QLatin1String(name)).toString()
                   : row.value(QLatin1String(rowKey)).toVariant().toString();
    };
    QJsonArray items;
    // Saved lines win even when the list is empty, so a note whose lines were all deleted stays
    // without lines. Note 16 starts with none, and the others start with the three samples.
    if (edits.contains(QStringLiteral("items"))) {
        items = QJsonArray::fromVariantList(edits.value(QStringLiteral("items")).toList());
    } else if (id != 16) {
        items = {QJsonObject{{"name", row.value(QStringLiteral("title"))},
                             {"pn", row.value(QStringLiteral("product_no"))},
                             {"qty", "4"},
                             {"unit", "個"},
                             {"price", "3,000"}},
                 QJsonObject{{"name", "Embalagem e frete"},
                             {"pn", ""},
                             {"qty", "1"},
                             {"unit", "式"},
                             {"price", "1,500"}},
                 QJsonObject{{"name", "Jig de fixação"},
                             {"pn", "J-20"},
                             {"qty", "2"},
                             {"unit", "個"},
                             {"price", "2,250"}}};
    }
    double subtotal = 0;
    for (qsizetype i = 0; i < items.size(); ++i) {
        // toObject gives a copy, which is why the changed object is written back into the array at
        // the end of the step.
        QJsonObject item = items[i].toObject();
        QString qty = item.value(QStringLiteral("qty")).toString();
        QString price = item.value(QStringLiteral("price")).toString();
        const double amount =
            std::round(qty.remove(u',').toDouble() * price.remove(u',').toDouble());
        // Replaces an amount that came with the saved lines, so line amounts and subtotal always
        // agree.
        item.insert(QStringLiteral("amount"), amount);
        items[i] = item;
        subtotal += amount;
    }
    // Each line is already rounded, and the tax is rounded once on their sum: 18000 gives 1800 and
    // a total of 19800.
    const double tax = std::round(subtotal * 0.10);
    QJsonObject page{
        {"id", id},
        {"code", row.value(QStringLiteral("code"))},
        {"totals",
         QJsonObject{
             {"subtotal", subtotal}, {"tax_rate", 10}, {"tax", tax}, {"total", subtotal + tax}}},
        {"section1_names", "佐藤 健・鈴木 一郎"},
        {"client", row.value(QStringLiteral("client"))},
        {"status", status},
        {"group", groupOf(true, status)},
        {"editable", status == u"editing" || status == u"returned"},
        {"remarks", edited("remarks", "remarks")},
        {"web_url", QStringLiteral("https://") +
                        QString::fromLatin1(request.header("Host")).section(u':', 0, 0) +
                        QStringLiteral("/modules/fabricacao/delivery_notes?open=%1").arg(id)},
        {"fields",
         QJsonObject{{"code", row.value(QStringLiteral("code"))},
                     {"title", row.value(QStringLiteral("title"))},
                     {"title_old",
                      id == 12 ? QStringLiteral("Suporte soldado (desenho antigo)") : QString()},
                     {"order_number", edited("order_number", "order_number")},
                     {"product_number", edited("product_number", "product_no")},
                     {"customer_code", edited("customer_code", "client_code")},
                     {"issue_date", edited("issue_date", "delivery_date")},
                     {"delivery_date", edited("delivery_date", "delivery_date")}}},
        {"items", items},
        {"actions", noteActions(status)},
        {"history", history(row.value(QStringLiteral("delivery_date")).toString())},
    };
    if (status == u"pre")
        page.insert(QStringLiteral("substatus"), QStringLiteral("pre"));
    // Notes in editing or "pre" have no seals yet. In review the second seal is the user's turn
    // and has no stamp; in the remaining statuses it is shown as done.
    if (status != u"editing" && status != u"pre")
        page.insert(QStringLiteral("hanko"),
                    QJsonArray{seal("done", "Elaboração", "山田 花子", "12/02 09:12", "済"),
                               seal(status == u"review" ? "you" : "done", "Seção 1", "Ana Lima",
                                    status == u"review" ? "Sua vez" : "",
                                    status == u"review" ? "" : "済")});
    const QVariantMap returned = server.state().value(key(true, "returned", id)).toMap();
    if (!returned.isEmpty())
        page.insert(QStringLiteral("last_returned"), QJsonObject::fromVariantMap(returned));
    // "published" is also what the "restore" action stores for notes; the two have to be changed
    // together.
    if (status == u"canceled" || status == u"deleted")
        page.insert(QStringLiteral("restore"), QJsonObject{{"to", "published"}});
    // Note 15 has to be tested first: it starts as published and would otherwise match the next
    // branch, which gives an empty "block". The client can meet four forms: a reason in "block",
    // an empty "block", an empty object for note 16, or no "reopen" key.
    if (id == 15)
        page.insert(QStringLiteral("reopen"), QJsonObject{{"block", "Incluída numa fatura"}});
    else if (status == u"review" || status == u"approved" || status == u"published" ||
             status == u"canceled")
        page.insert(QStringLiteral("reopen"), QJsonObject{{"block", ""}});
    else if (id == 16)
        page.insert(QStringLiteral("reopen"), QJsonObject{});
    return page;
}

} // namespace

// A status stored by answerDetailPost comes before the sample one, and an empty stored text counts
// as no change. For an id without a sample status, such as invoice 5, the result is an empty
// string, which callers have to handle.
QString detailStatus(KSampleServer &server, bool dn, int id)
{
    const QString changed = server.state().value(key(dn, "status", id)).toString();
    if (!changed.isEmpty())
        return changed;
    if (dn) {
        static const QHash<int, QString> notes{
            {12, QStringLiteral("editing")},  {13, QStringLiteral("published")},
            {14, QStringLiteral("canceled")}, {15, QStringLiteral("published")},
            {16, QStringLiteral("editing")},  {21, QStringLiteral("editing")},
        };
        return notes.value(id);
    }
    switch (id) {
    case 7:
        return QStringLiteral("draft");
    case 8:
        return QStringLiteral("sent");
    case 9:
    case 10:
        return QStringLiteral("canceled");
    default:
        return {};
    }
}

// An empty row means that the document wasn't found, and the caller gets nullopt instead of a page
// full of blanks. Building a page only reads the state.
std::optional<QJsonObject> detailPage(KSampleServer &server, const KLocalHttpRequest &request,
                                      bool dn, int id, const QJsonObject &row)
{
    if (row.isEmpty())
        return std::nullopt;
    return dn ? noteDetail(server, request, id, row) : invoiceDetail(server, request, id, row);
}

// Returns true when the exchange has been answered here. False means that no answer was sent and
// the caller still has to give one, even though a transition may already have changed the state.
bool answerDetailPost(KSampleServer &server, const std::shared_ptr<KLocalHttpExchange> &exchange,
                      const QJsonObject &body)
{
    const QString action = body.value(QStringLiteral("action")).toString();
    // Only "inv" selects an invoice; a missing or different "doc" is taken as a delivery note.
    const bool dn = body.value(QStringLiteral("doc")).toString() != u"inv";
    // A missing id, or one sent as text like "7", reads as 0 and is turned down by the check below
    // before anything is stored.
    const int id = body.value(QStringLiteral("id")).toInt();
    if (id < 1)
        return false;
    // Holds the exchange by reference, so it may only be used while this call runs and must not be
    // kept for later.
    const auto answer = [&exchange](const QJsonObject &message) {
        answerJson(exchange, 200, QJsonDocument(message).toJson(QJsonDocument::Compact));
    };
    if (action == u"save_detail") {
        // What remains after dropping the routing keys is the set of edited fields. It replaces
        // the earlier save instead of merging with it: saving only "remarks" after a save with
        // "due_date" brings the sample due date back.
        QVariantMap edits = body.toVariantMap();
        for (const char *drop : {"doc", "id", "action"})
            edits.remove(QLatin1String(drop));
        server.state().insert(key(dn, "saved", id), edits);
        answer({{"message", "Salvo"}});
        return true;
    }
    if (action == u"transition") {
        const QString to = body.value(QStringLiteral("to")).toString();
        // Stored before the early returns below, so that a handler continuing after false already
        // finds the new status in the state.
        server.state().insert(key(dn, "status", id), to);
        if (to == u"returned")
            server.state().insert(
                key(dn, "returned", id),
                QVariantMap{{"reason", body.value(QStringLiteral("reason")).toString()},
                            {"by", "Ana Lima"},
                            {"at", kSampleJapanNow().toString("yyyy-MM-dd HH:mm")}});
        // A transition may bring edited fields along, and they are stored like a save. "to" and
        // "reason" are dropped as well, since they describe the step and not the document.
        QVariantMap edits = body.toVariantMap();
        for (const char *drop : {"doc", "id", "action", "to", "reason"})
            edits.remove(QLatin1String(drop));
        // A bare transition leaves nothing over. Without this check it would overwrite the earlier
        // save with an empty map, and the user's edits would vanish from the page.
        if (!edits.isEmpty())
            server.state().insert(key(dn, "saved", id), edits);
        // Sending note 21 to review answers with another document to open. Note 43 has no sample
        // status in detailStatus, so its status has to be stored here for it to appear as in
        // review.
        if (dn && id == 21 && to == u"review") {
            server.state().insert(key(true, "status", 43), QStringLiteral("review"));
            answer({{"message", "Situação atualizada"}, {"open", 43}});
            return true;
        }
        return false; // the list's handler keeps its own record of cancellations and answers
    }
    // Only the status changes. Saved fields and the last return stay, so the user continues from
    // the edited contents, and noteActions offers the step to review again.
    if (action == u"reopen_edit") {
        server.state().insert(key(dn, "status", id), QStringLiteral("editing"));
        answer({{"message",
                 "Voltou para a criação. Depois de corrigir, carimbe a conferência de novo."}});
        return true;
    }
    if (action == u"restore") {
        server.state().insert(key(dn, "status", id),
                              dn ? QStringLiteral("published") : QStringLiteral("sent"));
        // This list is shared with the list's handler, under a name without an id. A restored
        // invoice has to leave it, or it would still be recorded there as canceled. removeAll also
        // clears an id that was entered twice.
        QVariantList canceled = server.state().value(QStringLiteral("mfg.inv.canceled")).toList();
        canceled.removeAll(id);
        server.state().insert(QStringLiteral("mfg.inv.canceled"), canceled);
        answer({{"message", "Situação atualizada"}});
        return true;
    }
    // Both actions concern an invoice's notes: `id` is the invoice, "dn_id" the note, and the
    // lists are always stored under the invoice's key. invoiceDetail reads them on the next
    // request. Adding the same id twice changes nothing there, and a missing "dn_id" becomes 0,
    // which none of the computed note ids equals.
    if (action == u"unlink_dn" || action == u"add_dn") {
        const bool unlink = action == u"unlink_dn";
        QVariantList ids =
            server.state().value(key(false, unlink ? "unlinked" : "added", id)).toList();
        ids.append(body.value(QStringLiteral("dn_id")).toInt());
        server.state().insert(key(false, unlink ? "unlinked" : "added", id), ids);
        answer({{"message", unlink ? "Nota de entrega removida" : "Nota de entrega adicionada"}});
        return true;
    }
    // An action not known here leaves the state untouched and is left to the caller.
    return false;
}

// The same sample workbook serves whichever invoice is asked for, as no id is taken. A file that
// can't be opened gives empty bytes, so a caller should test for that before sending it as a
// download.
QByteArray invoiceWorkbook(KSampleServer &server)
{
    QFile file(server.dataDir() + QStringLiteral("/files/mfg_docs/invoice.xlsx"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace mfgdocs_sample
