#include "screens/purchasing/model/quotations_page.h"

#include <QStringList>

#include <cmath>

namespace quotations_page {

/// Replaces the first `token` of `text` by `value`, literally.
QString replaceFirst(QString text, const QString &token, const QString &value)
{
    const qsizetype at = text.indexOf(token);
    if (at >= 0)
        text.replace(at, token.size(), value);
    return text;
}

} // namespace quotations_page

QuotationPart QuotationPart::fromJson(const kjson::Object &part)
{
    QuotationPart out;
    out.name = kjson::str(part, "name");
    out.qty = kjson::str(part, "qty");
    out.unit = kjson::str(part, "unit");
    out.supplier = kjson::str(part, "supplier");
    out.quoteOnly = kjson::isTrue(kjson::at(part, "quote_only"));
    out.bestQuote = kjson::str(part, "best_quote");
    out.bestQuoteSupplier = kjson::str(part, "best_quote_supplier");
    out.bestQuoteDate = kjson::str(part, "best_quote_date");
    out.price = kjson::str(part, "price");
    out.quotes = kjson::real(part, "quotes");
    out.online = kjson::isTrue(kjson::at(part, "online"));
    out.noQuote = kjson::isTrue(kjson::at(part, "no_quote"));
    out.due = kjson::str(part, "due");
    for (const kjson::Object &response : kjson::objects(part, "recent_responses"))
        out.recentResponses.append({kjson::str(response, "supplier"), kjson::str(response, "price"),
                                    kjson::str(response, "unit"), kjson::str(response, "date"),
                                    kjson::str(response, "origin")});
    return out;
}

QuotationGroup QuotationGroup::fromJson(const kjson::Object &group)
{
    QuotationGroup out;
    out.label = kjson::str(group, "label");
    out.ticketTitle = kjson::str(group, "ticket_title");
    out.items = kjson::str(group, "items");
    out.statusLabel = kjson::str(group, "status_label");
    out.statusIcon = kjson::str(group, "status_icon");
    out.statusColor = kjson::str(group, "status_color");
    out.quoteOnlyCount = kjson::real(group, "quote_only_count");
    out.quoteOnlyAll = kjson::isTrue(kjson::at(group, "quote_only_all"));
    const kjson::Array *ids = kjson::arr(kjson::at(group, "buyable_ids"));
    out.buyable = ids ? qsizetype(ids->size()) : 0;
    out.rfqPending = kjson::real(group, "rfq_pending");
    out.due = kjson::str(group, "due");
    out.ticketId = qint64(std::trunc(kjson::real(group, "ticket_id")));
    out.casePurchaseUrl = kjson::str(group, "case_purchase_url");
    out.casePurchaseNative = kjson::isTrue(kjson::at(group, "case_purchase_native"));
    out.webUrl = kjson::str(group, "web_url");
    out.quoteTotal = kjson::real(group, "quote_total");
    out.quoteTotalText = kjson::str(group, "quote_total");
    out.quoted = kjson::str(group, "quoted");
    for (const kjson::Object &part : kjson::objects(group, "parts"))
        out.parts.append(QuotationPart::fromJson(part));
    return out;
}

QuotationsPage QuotationsPage::fromJson(const kjson::Object &answer)
{
    QuotationsPage page;
    page.title = kjson::str(answer, "title");
    page.subtitle = kjson::str(answer, "subtitle");
    page.demands = kjson::real(answer, "demands");
    page.itemsCount = kjson::real(answer, "items_count");
    for (const kjson::Object &status : kjson::objects(answer, "statuses"))
        page.statuses.append({kjson::str(status, "label"), kjson::real(status, "count"),
                              kjson::str(status, "color"), kjson::str(status, "icon")});
    for (const kjson::Object &filter : kjson::objects(answer, "filters"))
        page.filters.append({kjson::str(filter, "value"), kjson::str(filter, "label")});
    for (const kjson::Object &group : kjson::objects(answer, "groups"))
        page.groups.append(QuotationGroup::fromJson(group));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}

QString quotationCount(double count)
{
    return QString::number(qint64(std::trunc(count)));
}

QString quotationLabel(const kjson::Labels &labels, const char *key)
{
    return labels.entries.value(QString::fromUtf8(key));
}

QString quotationQuoteOnlyWarning(const QuotationGroup &group, const kjson::Labels &labels)
{
    const qint64 n = qint64(std::trunc(group.quoteOnlyCount));
    if (n < 1)
        return {};
    if (group.quoteOnlyAll)
        return quotationLabel(labels, "qo_warn");
    QString text = quotationLabel(labels, "qo_warn_partial");
    text = quotations_page::replaceFirst(text, QStringLiteral("%1$d"), QString::number(n));
    return quotations_page::replaceFirst(text, QStringLiteral("%2$d"),
                                         QString::number(n + group.buyable));
}

QString quotationRecentResponsesNote(const QuotationPart &part, const kjson::Labels &labels)
{
    if (part.recentResponses.isEmpty())
        return {};
    QStringList lines{quotationLabel(labels, "recent_title")};
    for (const QuotationResponse &response : part.recentResponses) {
        QStringList bits;
        bits.append(response.supplier);
        QString price = response.price;
        if (!response.unit.isEmpty())
            price += QStringLiteral(" / ") + response.unit;
        bits.append(price);
        bits.append(quotations_page::replaceFirst(quotationLabel(labels, "recent_date"),
                                                  QStringLiteral("%s"), response.date));
        bits.append(quotations_page::replaceFirst(quotationLabel(labels, "recent_origin"),
                                                  QStringLiteral("%s"), response.origin));
        bits.removeAll(QString());
        lines.append(bits.join(QStringLiteral(" · ")));
    }
    return lines.join(QLatin1Char('\n'));
}
