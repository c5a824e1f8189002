/*
 * Reads the quotations list answer into a page of groups and parts, and builds the texts shown for
 * them. QuotationsPage::fromJson starts the reading, each group reads its parts, and each part its
 * recent responses. The text functions then take those structs together with the page's labels and
 * fill the placeholders of the captions. They hold no state and change none of their arguments.
 */
#include "screens/purchasing/model/quotations_page.h"
#include "core/json_fields.h"

#include <QStringList>

#include <cmath>

namespace quotations_page {

/// Replaces the first `token` of `text` by `value`, literally.
QString replaceFirst(QString text, const QString &token, const QString &value)
{
    // indexOf gives -1 when the token is absent, and the text then comes back unchanged, so a
    // caption without the placeholder is still usable. Later occurrences of the token stay as they
    // are.
    const qsizetype at = text.indexOf(token);
    if (at >= 0)
        text.replace(at, token.size(), value);
    return text;
}

} // namespace quotations_page

QuotationPart QuotationPart::fromJson(const kjson::Object &part)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&QuotationPart::name, "name"),
                   kfield::text(&QuotationPart::qty, "qty"),
                   kfield::text(&QuotationPart::unit, "unit"),
                   kfield::text(&QuotationPart::supplier, "supplier"),
                   kfield::isTrue(&QuotationPart::quoteOnly, "quote_only"),
                   kfield::text(&QuotationPart::bestQuote, "best_quote"),
                   kfield::text(&QuotationPart::bestQuoteSupplier, "best_quote_supplier"),
                   kfield::text(&QuotationPart::bestQuoteDate, "best_quote_date"),
                   kfield::text(&QuotationPart::price, "price"),
                   kfield::real(&QuotationPart::quotes, "quotes"),
                   kfield::isTrue(&QuotationPart::online, "online"),
                   kfield::isTrue(&QuotationPart::noQuote, "no_quote"),
                   kfield::text(&QuotationPart::due, "due")};
    QuotationPart out = kfield::read<QuotationPart>(part, kFields);
    // The braces fill QuotationResponse by position: supplier, price, unit, date, origin. All five
    // are QString, so reordering the struct would swap the values without a compile error.
    for (const kjson::Object &response : kjson::objects(part, "recent_responses"))
        out.recentResponses.append({kjson::str(response, "supplier"), kjson::str(response, "price"),
                                    kjson::str(response, "unit"), kjson::str(response, "date"),
                                    kjson::str(response, "origin")});
    return out;
}

QuotationGroup QuotationGroup::fromJson(const kjson::Object &group)
{
    // "quote_total" is read twice, once as a number and once as text, so the amount can be
    // compared as a number and shown as it was sent.
    static constexpr auto kFields =
        std::tuple{kfield::text(&QuotationGroup::label, "label"),
                   kfield::text(&QuotationGroup::ticketTitle, "ticket_title"),
                   kfield::text(&QuotationGroup::items, "items"),
                   kfield::text(&QuotationGroup::statusLabel, "status_label"),
                   kfield::text(&QuotationGroup::statusIcon, "status_icon"),
                   kfield::text(&QuotationGroup::statusColor, "status_color"),
                   kfield::real(&QuotationGroup::quoteOnlyCount, "quote_only_count"),
                   kfield::isTrue(&QuotationGroup::quoteOnlyAll, "quote_only_all"),
                   kfield::real(&QuotationGroup::rfqPending, "rfq_pending"),
                   kfield::text(&QuotationGroup::due, "due"),
                   kfield::text(&QuotationGroup::casePurchaseUrl, "case_purchase_url"),
                   kfield::isTrue(&QuotationGroup::casePurchaseNative, "case_purchase_native"),
                   kfield::text(&QuotationGroup::webUrl, "web_url"),
                   kfield::real(&QuotationGroup::quoteTotal, "quote_total"),
                   kfield::text(&QuotationGroup::quoteTotalText, "quote_total"),
                   kfield::text(&QuotationGroup::quoted, "quoted")};
    QuotationGroup out = kfield::read<QuotationGroup>(group, kFields);
    // arr yields a null pointer when the value is not a list, hence the test below. Only the
    // length is kept, not the ids.
    const kjson::Array *ids = kjson::arr(kjson::at(group, "buyable_ids"));
    out.buyable = ids ? qsizetype(ids->size()) : 0;
    // trunc drops the decimals toward zero, so 12.9 becomes 12.
    out.ticketId = qint64(std::trunc(kjson::real(group, "ticket_id")));
    out.parts.append(kfield::listOf<QuotationPart>(kjson::at(group, "parts")));
    return out;
}

QuotationsPage QuotationsPage::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&QuotationsPage::title, "title"),
                   kfield::text(&QuotationsPage::subtitle, "subtitle"),
                   kfield::real(&QuotationsPage::demands, "demands"),
                   kfield::real(&QuotationsPage::itemsCount, "items_count")};
    QuotationsPage page = kfield::read<QuotationsPage>(answer, kFields);
    // Filled by position as well: label, count, color, icon. The JSON keys are named in the
    // struct's order, not in the order of the answer.
    for (const kjson::Object &status : kjson::objects(answer, "statuses"))
        page.statuses.append({kjson::str(status, "label"), kjson::real(status, "count"),
                              kjson::str(status, "color"), kjson::str(status, "icon")});
    for (const kjson::Object &filter : kjson::objects(answer, "filters"))
        page.filters.append({kjson::str(filter, "value"), kjson::str(filter, "label")});
    page.groups.append(kfield::listOf<QuotationGroup>(kjson::at(answer, "groups")));
    page.labels = kjson::Labels::fromJson(kjson::at(answer, "labels"));
    return page;
}

QString quotationCount(double count)
{
    // Truncates instead of rounding, so 3.9 gives "3". QString::number adds no thousands
    // separators, whatever the locale: 1200 gives "1200".
    return QString::number(qint64(std::trunc(count)));
}

QString quotationLabel(const kjson::Labels &labels, const char *key)
{
    return labels.entries.value(QString::fromUtf8(key));
}

QString quotationQuoteOnlyWarning(const QuotationGroup &group, const kjson::Labels &labels)
{
    // Truncated before the test, so a count of 0.9 is 0 and gives no warning, and neither does a
    // negative one.
    const qint64 n = qint64(std::trunc(group.quoteOnlyCount));
    if (n < 1)
        return {};
    if (group.quoteOnlyAll)
        return quotationLabel(labels, "qo_warn");
    // The tokens are looked up by name, so a translation may put them in either order. With 2
    // quote-only items, 3 buyable ones and the caption "%1$d of %2$d", the first step gives "2 of
    // %2$d" and the second "2 of 5".
    QString text = quotationLabel(labels, "qo_warn_partial");
    text = quotations_page::replaceFirst(text, QStringLiteral("%1$d"), QString::number(n));
    return quotations_page::replaceFirst(text, QStringLiteral("%2$d"),
                                         QString::number(n + group.buyable));
}

QString quotationRecentResponsesNote(const QuotationPart &part, const kjson::Labels &labels)
{
    if (part.recentResponses.isEmpty())
        return {};
    // The title is always the first line, even when its label is missing; the early return above
    // keeps it from standing alone.
    QStringList lines{quotationLabel(labels, "recent_title")};
    for (const QuotationResponse &response : part.recentResponses) {
        QStringList bits;
        bits.append(response.supplier);
        QString price = response.price;
        // The separator is added only with a unit: "12.50" and "kg" give "12.50 / kg", while
        // "12.50" without a unit stays "12.50".
        if (!response.unit.isEmpty())
            price += QStringLiteral(" / ") + response.unit;
        bits.append(price);
        bits.append(quotations_page::replaceFirst(quotationLabel(labels, "recent_date"),
                                                  QStringLiteral("%s"), response.date));
        bits.append(quotations_page::replaceFirst(quotationLabel(labels, "recent_origin"),
                                                  QStringLiteral("%s"), response.origin));
        // Runs after all the bits are in and before the join, so a missing supplier leaves no
        // stray separator at the start. A null QString equals an empty one in Qt, so this removes
        // both.
        bits.removeAll(QString());
        lines.append(bits.join(QStringLiteral(" · ")));
    }
    return lines.join(QLatin1Char('\n'));
}
