#include "screens/purchasing/model/purchases_model.h"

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

QString receiveRoute(const kjson::Object &page)
{
    return kjson::trimmed(page, "receipts_url").isEmpty() ? QString() : QStringLiteral("receipts");
}

QList<BoardEntry> boardEntries(const QList<Purchase> &purchases,
                               const QList<kjson::Object> &sections)
{
    QList<BoardEntry> entries;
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
    std::optional<kjson::Object> missing;
    std::optional<kjson::Object> priced;
    for (const kjson::Object &section : sections) {
        const QString key = kjson::str(section, "key");
        if (key == u"missing" && !missing)
            missing = section;
        else if (key == u"priced" && !priced)
            priced = section;
    }
    if (missing)
        entries.append({BoardEntry::Kind::Head, -1, *missing, true});
    bool pricedShown = false;
    const auto pricedHead = [&] {
        if (pricedShown)
            return;
        pricedShown = true;
        if (!priced)
            return;
        if (entries.size() > 1)
            entries.append({BoardEntry::Kind::Gap, -1, {}, false});
        entries.append({BoardEntry::Kind::Head, -1, *priced, false});
    };
    for (int i = 0; i < purchases.size(); ++i) {
        if (!kjson::isTrue(kjson::at(*purchases.at(i), "price_missing")))
            pricedHead();
        card(i);
    }
    return entries;
}

QString nameLine(const kjson::Object &purchase)
{
    const QList<kjson::Object> items = records(purchase, "items");
    QString line = items.isEmpty() ? QString() : kjson::str(items.first(), "name");
    if (items.size() > 1)
        line += QLatin1Char(' ') + S::f(QStringLiteral("purchases_and_more"),
                                        {{QStringLiteral("n"), int(items.size()) - 1}});
    line = line.trimmed();
    return line.isEmpty() ? QStringLiteral("—") : line;
}

QString overdueText(const kjson::Object &purchase, const kjson::Object &labels)
{
    const kjson::Value *days = kjson::at(purchase, "overdue_days");
    if (kjson::num(days).value_or(0) > 0)
        return kjson::str(labels, "overdue").replace(QStringLiteral("%d"), kjson::str(days));
    return S::t(QStringLiteral("purchases_overdue"));
}

QString firstPhoto(const kjson::Object &purchase)
{
    for (const kjson::Object &item : records(purchase, "items")) {
        const QString photo = kjson::str(item, "photo");
        if (!photo.isEmpty())
            return photo;
    }
    return {};
}

QString yen(double amount)
{
    return kYen(std::isfinite(amount) ? amount : 0.0, KYenSign::AfterYen);
}

double decimalOf(const QString &text, KAmountKind kind)
{
    return kReadAmount(text, kind).value_or(0.0);
}

QString numberText(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::trunc(value) && std::fabs(value) < 9.0e15)
        return QString::number(qint64(value));
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString postedText(const QString &text, KAmountKind kind)
{
    const std::optional<double> value = kReadAmount(text, kind);
    return value ? numberText(*value) : text.trimmed();
}

void applyCorrection(kjson::Object &item, const QString &quantity, const QString &price,
                     const QString &note, const QString &at, const QString &by)
{
    const double q = decimalOf(quantity);
    const double p = decimalOf(price, KAmountKind::Yen);
    const boost::json::string qText = kjson::jstr(numberText(q));
    const boost::json::string pText = kjson::jstr(numberText(p));
    item["qty"] = qText;
    item["received_qty"] = qText;
    item["edit_qty"] = qText;
    item["edit_price"] = pText;
    item["unit_price"] = p > 0 ? kjson::jstr(yen(p)) : boost::json::string();
    item["total"] = q * p > 0 ? kjson::jstr(yen(q * p)) : boost::json::string();
    kjson::Array history;
    kjson::Object entry;
    entry["at"] = kjson::jstr(at);
    entry["by"] = kjson::jstr(by);
    entry["qty_from"] = "";
    entry["qty_to"] = qText;
    entry["price_from"] = "";
    entry["price_to"] = pText;
    entry["note"] = kjson::jstr(note.trimmed());
    history.emplace_back(std::move(entry));
    if (const kjson::Array *old = kjson::arr(kjson::at(item, "edit_history")))
        for (const kjson::Value &line : *old)
            history.push_back(line);
    item["edit_history"] = std::move(history);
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
    const QUrl url(link, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"https" && scheme != u"http") || url.host().isEmpty())
        return PurchaseLinkKind::None;
    return kIsTrustedWebUrl(link) ? PurchaseLinkKind::House : PurchaseLinkKind::External;
}

namespace {

using LinkTexts = QHash<QString, QHash<QString, QString>>;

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
    return english.isEmpty() ? key : english;
}

} // namespace purchasing
