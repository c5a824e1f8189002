/*
 * Reads purchase JSON into value types and derives from them what the board and the detail show. A
 * record's fromJson builds its items and each item its own history, so one call yields the whole
 * tree. boardEntries then flattens shared records and price sections into one list that refers to
 * purchases by index. Typed amounts pass through kReadAmount and numberText, both for posting and
 * when applyCorrection writes them into an item. The link functions stand apart: they sort a
 * pasted link into a kind and supply the dialog's texts.
 */
#include "screens/purchasing/model/purchases_model.h"
#include "core/json_fields.h"

#include "core/lang.h"
#include "l10n/s.h"
#include "ui/kit/format.h"
#include "ui/kit/links.h"

#include <QHash>
#include <QUrl>

#include <cmath>

namespace purchasing {

QList<kjson::Object> records(const kjson::Value *value)
{
    return kjson::objects(value);
}

QList<kjson::Object> records(const kjson::Object &object, std::string_view key)
{
    return kjson::objects(kjson::at(object, key));
}

// An unknown or empty tab falls through to the approval tab instead of failing. For example, "
// Overdue " is cleaned to "overdue" and gives "in_transit".
QString normalisedTab(const QString &initial)
{
    const QString tab = initial.trimmed().toLower();
    if (tab == u"to_buy" || tab == u"awaiting_payment" || tab == u"overdue")
        return QStringLiteral("in_transit");
    if (tab == u"chief_pending" || tab == u"in_transit" || tab == u"received" ||
        tab == u"cancelled")
        return tab;
    return QStringLiteral("pending_approval");
}

QHash<QString, QString> labelTexts(const kjson::Object &labels)
{
    QHash<QString, QString> texts;
    for (const auto &entry : labels)
        texts.insert(kjson::qstr(entry.key()), kjson::str(&entry.value()));
    return texts;
}

PurchaseEditLine PurchaseEditLine::fromJson(const kjson::Object &line)
{
    // The values fill the struct by position, in the order its members are declared. All seven are
    // strings, so a swapped pair would still compile and show up only as wrong history.
    return {kjson::str(line, "at"),         kjson::str(line, "by"),
            kjson::str(line, "qty_from"),   kjson::str(line, "qty_to"),
            kjson::str(line, "price_from"), kjson::str(line, "price_to"),
            kjson::str(line, "note")};
}

PurchaseItem PurchaseItem::fromJson(const kjson::Object &item)
{
    // Each entry ties a member to its JSON key. The id as sent, the asset members and the history
    // are filled below; the position is set by the purchase that holds the item.
    static constexpr auto kFields =
        std::tuple{kfield::text(&PurchaseItem::idText, "id"),
                   kfield::text(&PurchaseItem::name, "name"),
                   kfield::text(&PurchaseItem::photo, "photo"),
                   kfield::text(&PurchaseItem::receivedQty, "received_qty"),
                   kfield::text(&PurchaseItem::qty, "qty"),
                   kfield::text(&PurchaseItem::unitPrice, "unit_price"),
                   kfield::text(&PurchaseItem::total, "total"),
                   kfield::text(&PurchaseItem::osNumber, "os_number"),
                   kfield::text(&PurchaseItem::statusLabel, "status_label"),
                   kfield::text(&PurchaseItem::arrival, "arrival"),
                   kfield::trimmed(&PurchaseItem::link, "link"),
                   kfield::text(&PurchaseItem::unit, "unit"),
                   kfield::text(&PurchaseItem::editKind, "edit_kind"),
                   kfield::text(&PurchaseItem::editQty, "edit_qty"),
                   kfield::text(&PurchaseItem::editPrice, "edit_price"),
                   kfield::integer(&PurchaseItem::sentOrderPart, "sent_order_part"),
                   kfield::isTrue(&PurchaseItem::canEditReceived, "can_edit_received"),
                   kfield::isTrue(&PurchaseItem::qtyLocked, "qty_locked")};
    PurchaseItem out = kfield::read<PurchaseItem>(item, kFields);
    // Kept beside idText with its JSON type intact, so that an id sent as a number does not turn
    // into a string when it is posted back.
    if (const kjson::Value *id = kjson::at(item, "id"))
        out.id = *id;
    if (const kjson::Object *asset = kjson::obj(kjson::at(item, "asset_classification"))) {
        out.hasAsset = true;
        out.assetReason = kjson::str(*asset, "reason");
        out.assetLabel = kjson::str(*asset, "label");
    }
    out.history.append(kfield::listOf<PurchaseEditLine>(kjson::at(item, "edit_history")));
    return out;
}

QString PurchaseRecord::fact(std::string_view key) const
{
    if (key == "requester")
        return requester;
    if (key == "supplier")
        return supplier;
    if (key == "total")
        return total;
    if (key == "arrival")
        return arrival;
    return {};
}

PurchaseRecord PurchaseRecord::fromJson(const kjson::Object &purchase)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&PurchaseRecord::ref, "ref"),
                   kfield::text(&PurchaseRecord::stage, "stage"),
                   kfield::text(&PurchaseRecord::stageIcon, "stage_icon"),
                   kfield::text(&PurchaseRecord::stageLabel, "stage_label"),
                   kfield::text(&PurchaseRecord::source, "source"),
                   kfield::text(&PurchaseRecord::origin, "origin"),
                   kfield::text(&PurchaseRecord::rejectedStage, "rejected_stage"),
                   kfield::text(&PurchaseRecord::ticketCode, "ticket_code"),
                   kfield::text(&PurchaseRecord::ticketTitle, "ticket_title"),
                   kfield::text(&PurchaseRecord::requester, "requester"),
                   kfield::text(&PurchaseRecord::supplier, "supplier"),
                   kfield::text(&PurchaseRecord::total, "total"),
                   kfield::text(&PurchaseRecord::arrival, "arrival"),
                   kfield::text(&PurchaseRecord::nextApproval, "next_approval"),
                   kfield::text(&PurchaseRecord::itemsCount, "items_count"),
                   kfield::text(&PurchaseRecord::overdueDaysText, "overdue_days"),
                   kfield::isTrue(&PurchaseRecord::overdue, "overdue"),
                   kfield::isTrue(&PurchaseRecord::priceMissing, "price_missing"),
                   kfield::isTrue(&PurchaseRecord::asap, "asap"),
                   kfield::isTrue(&PurchaseRecord::rejected, "rejected"),
                   kfield::integer(&PurchaseRecord::ticketId, "ticket_id"),
                   kfield::integer(&PurchaseRecord::sentOrderPart, "sent_order_part")};
    PurchaseRecord out = kfield::read<PurchaseRecord>(purchase, kFields);
    out.overdueDays = kjson::num(kjson::at(purchase, "overdue_days")).value_or(0);
    if (const kjson::Array *items = kjson::arr(kjson::at(purchase, "items"))) {
        int position = 0;
        for (const kjson::Value &entry : *items) {
            if (const kjson::Object *item = kjson::obj(&entry)) {
                out.items.append(PurchaseItem::fromJson(*item));
                out.items.last().position = position;
            }
            // Counted outside the test, so skipped entries still use up a number: for a map, a 5
            // and another map, the two items get positions 0 and 2 although their indexes in items
            // are 0 and 1.
            ++position;
        }
    }
    return out;
}

PurchaseSection PurchaseSection::fromJson(const kjson::Object &section)
{
    return {kjson::str(section, "key"), kjson::str(section, "label"),
            kjson::integer(section, "count")};
}

// With sections given, every purchase pointer must be non-null, since its price flag is read.
// Purchases keep their order and heads are only slotted in, so the grouping relies on unpriced
// ones coming first.
QList<BoardEntry> boardEntries(const QList<Purchase> &purchases,
                               const QList<PurchaseSection> &sections)
{
    QList<BoardEntry> entries;
    // Two entries per purchase, plus at most three more: the missing head, the gap before the
    // priced head and that head itself. Two purchases reserve 7.
    entries.reserve(purchases.size() * 2 + 3);
    const auto card = [&entries](int index) {
        entries.append({BoardEntry::Kind::Card, index, {}, false});
        entries.append({BoardEntry::Kind::Gap, -1, {}, false});
    };
    if (sections.isEmpty()) {
        for (int i = 0; i < purchases.size(); ++i)
            card(i);
        return entries;
    }
    // The first section of each key wins and other keys are ignored. If neither key occurs, the
    // cards still follow, just without heads.
    std::optional<PurchaseSection> missing;
    std::optional<PurchaseSection> priced;
    for (const PurchaseSection &section : sections) {
        if (section.key == u"missing" && !missing)
            missing = section;
        else if (section.key == u"priced" && !priced)
            priced = section;
    }
    if (missing)
        entries.append({BoardEntry::Kind::Head, -1, *missing, true});
    bool pricedShown = false;
    // Takes effect once, at the first purchase with a price, even when the page has no priced
    // section. If no purchase has a price, the priced head does not appear at all.
    const auto pricedHead = [&] {
        if (pricedShown)
            return;
        pricedShown = true;
        if (!priced)
            return;
        // Each card adds two entries, so more than one entry means that a card came before; a lone
        // missing head gets no gap. With both sections, one unpriced and one priced purchase give
        // Head, Card 0, Gap, Gap, Head, Card 1, Gap.
        if (entries.size() > 1)
            entries.append({BoardEntry::Kind::Gap, -1, {}, false});
        entries.append({BoardEntry::Kind::Head, -1, *priced, false});
    };
    for (int i = 0; i < purchases.size(); ++i) {
        if (!purchases.at(i)->priceMissing)
            pricedHead();
        card(i);
    }
    return entries;
}

QString nameLine(const PurchaseRecord &purchase)
{
    const QList<PurchaseItem> &items = purchase.items;
    QString line = items.isEmpty() ? QString() : items.first().name;
    if (items.size() > 1)
        line += QLatin1Char(' ') + S::f(QStringLiteral("purchases_and_more"),
                                        {{QStringLiteral("n"), int(items.size()) - 1}});
    // Trimmed after joining, because an unnamed first item leaves the line starting with the
    // separating space. A purchase without items ends up as the dash.
    line = line.trimmed();
    return line.isEmpty() ? QStringLiteral("—") : line;
}

QString overdueText(const PurchaseRecord &purchase, const QHash<QString, QString> &labels)
{
    // The number decides the branch, but the member's text is what goes into the label. value()
    // returns a copy, so filling the placeholder leaves the caller's labels unchanged.
    if (purchase.overdueDays > 0)
        return labels.value(QStringLiteral("overdue"))
            .replace(QStringLiteral("%d"), purchase.overdueDaysText);
    return S::t(QStringLiteral("purchases_overdue"));
}

QString firstPhoto(const PurchaseRecord &purchase)
{
    for (const PurchaseItem &item : purchase.items) {
        if (!item.photo.isEmpty())
            return item.photo;
    }
    return {};
}

QString yen(double amount)
{
    return kYen(std::isfinite(amount) ? amount : 0.0, KYenSign::AfterYen);
}

// Unreadable text and a typed zero both give 0 here; postedText keeps the two apart by passing the
// unreadable text on.
double decimalOf(const QString &text, KAmountKind kind)
{
    return kReadAmount(text, kind).value_or(0.0);
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    // Below 9.0e15 a double still holds every whole number exactly and the value fits a qint64, so
    // the cast loses nothing. Larger whole numbers take the last branch, which may use an
    // exponent: 1e16 gives "1e+16".
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString postedText(const QString &text, KAmountKind kind)
{
    const std::optional<double> value = kReadAmount(text, kind);
    return value ? numberText(*value) : text.trimmed();
}

// Changes the item in place; a quantity or price that does not read is stored as "0" without any
// report. For "3" and "1500" the item gets qty and receivedQty "3", editPrice "1500" and a total
// of yen(4500).
void applyCorrection(PurchaseItem &item, const QString &quantity, const QString &price,
                     const QString &note, const QString &at, const QString &by)
{
    const double q = decimalOf(quantity);
    const double p = decimalOf(price, KAmountKind::Yen);
    const QString qText = numberText(q);
    const QString pText = numberText(p);
    item.qty = qText;
    item.receivedQty = qText;
    item.editQty = qText;
    item.editPrice = pText;
    // A price of 0 empties both display amounts, while editPrice still holds "0". With quantity 0
    // and price 500 only the total is emptied.
    item.unitPrice = p > 0 ? yen(p) : QString();
    item.total = q * p > 0 ? yen(q * p) : QString();
    // Put in front to keep the newest line first. The two empty strings are qtyFrom and priceFrom:
    // this line does not record the earlier values.
    item.history.prepend({at, by, QString(), qText, QString(), pText, note.trimmed()});
}

QString linkKindName(PurchaseLinkKind kind)
{
    switch (kind) {
    case PurchaseLinkKind::House:
        return QStringLiteral("PurchaseLinkKind.house");
    case PurchaseLinkKind::External:
        return QStringLiteral("PurchaseLinkKind.external");
    case PurchaseLinkKind::None:
        break;
    }
    return QStringLiteral("PurchaseLinkKind.none");
}

PurchaseLinkKind purchaseLinkKind(const QString &text)
{
    const QString link = text.trimmed();
    // Strict parsing rejects malformed text instead of repairing it as QUrl's default tolerant
    // mode would.
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // The link must name its scheme: a bare host with a path has none and counts as None, as do
    // schemes such as file or mailto.
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return PurchaseLinkKind::None;
    return kIsTrustedWebUrl(link) ? PurchaseLinkKind::House : PurchaseLinkKind::External;
}

namespace {

using LinkTexts = QHash<QString, QHash<QString, QString>>;

// Maps a language code to its texts by key. The table is built on the first call, which C++ makes
// thread-safe, and shared afterwards. A language added here needs all five keys, or the missing
// ones show in English.
const LinkTexts &linkTexts()
{
    // The dialog's own table: it is shown before a link leaves the program, in the languages
    // the purchasing staff read.
    static const LinkTexts texts{
        {QStringLiteral("pt"),
         {{QStringLiteral("title"), QStringLiteral("Abrir o site da loja?")},
          {QStringLiteral("hint"),
           QStringLiteral("Este link foi colado no pedido de compra. Confira o endereço.")},
          {QStringLiteral("open"), QStringLiteral("Abrir no navegador")},
          {QStringLiteral("copy"), QStringLiteral("Copiar link")},
          {QStringLiteral("copied"), QStringLiteral("Link copiado")}}},
        {QStringLiteral("jp"),
         {{QStringLiteral("title"), QStringLiteral("購入先のサイトを開きますか？")},
          {QStringLiteral("hint"),
           QStringLiteral("このリンクは購買依頼に貼り付けられたものです。アドレスを確認してください"
                          "。")},
          {QStringLiteral("open"), QStringLiteral("ブラウザで開く")},
          {QStringLiteral("copy"), QStringLiteral("リンクをコピー")},
          {QStringLiteral("copied"), QStringLiteral("リンクをコピーしました")}}},
        {QStringLiteral("en"),
         {{QStringLiteral("title"), QStringLiteral("Open the store website?")},
          {QStringLiteral("hint"),
           QStringLiteral("This link was pasted into the purchase request. Check the address.")},
          {QStringLiteral("open"), QStringLiteral("Open in browser")},
          {QStringLiteral("copy"), QStringLiteral("Copy link")},
          {QStringLiteral("copied"), QStringLiteral("Link copied")}}},
        {QStringLiteral("tl"),
         {{QStringLiteral("title"), QStringLiteral("Buksan ang website ng tindahan?")},
          {QStringLiteral("hint"), QStringLiteral("Ang link na ito ay idinikit sa purchase "
                                                  "request. Tingnan ang address.")},
          {QStringLiteral("open"), QStringLiteral("Buksan sa browser")},
          {QStringLiteral("copy"), QStringLiteral("Kopyahin ang link")},
          {QStringLiteral("copied"), QStringLiteral("Nakopya ang link")}}},
    };
    return texts;
}

} // namespace

QString purchaseLinkText(const QString &lang, const QString &key)
{
    const QString code = lang == u"tl" ? lang : KLang::baseCode(lang);
    const LinkTexts &texts = linkTexts();
    const QString own = texts.value(code).value(key);
    if (!own.isEmpty())
        return own;
    const QString english = texts.value(QStringLiteral("en")).value(key);
    // A key found in no table comes back as itself: "close" yields "close" in each language.
    return english.isEmpty() ? key : english;
}

} // namespace purchasing
