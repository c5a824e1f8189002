/*
 * Turns purchase request data into the texts a list row shows, and the list's filters into a
 * server query. Row::from combines the parsed item, the page's labels and the language, and
 * formats its date through displayDate, which displayMoment also builds on. The functions keep no
 * state apart from constant patterns, so a result depends only on the arguments.
 */
#include "screens/purchasing/model/my_purchases_model.h"

#include "core/json_read.h"
#include "screens/purchasing/model/my_purchases_page.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrlQuery>

namespace mypurchases {

QString displayDate(const QString &text, const QString &lang)
{
    // The pattern is tied to the start of the text only, so a time behind the date is ignored.
    // "2024-03-05 10:20" gives "2024/03/05" for "jp", "03/05/2024" for "en" and "05/03/2024"
    // otherwise.
    static const QRegularExpression kDate(QStringLiteral("^(\\d{4})-(\\d{2})-(\\d{2})"));
    const QRegularExpressionMatch m = kDate.match(text);
    if (!m.hasMatch())
        return text;
    const QString y = m.captured(1), mo = m.captured(2), d = m.captured(3);
    if (lang == u"jp")
        return y + QLatin1Char('/') + mo + QLatin1Char('/') + d;
    if (lang == u"en")
        return mo + QLatin1Char('/') + d + QLatin1Char('/') + y;
    return d + QLatin1Char('/') + mo + QLatin1Char('/') + y;
}

QString displayMoment(const QString &text, const QString &lang)
{
    // Seconds are dropped: "2024-03-05T10:20:30" in "pt" gives "05/03/2024 10:20". Without a time
    // the result is that of displayDate alone.
    static const QRegularExpression kMoment(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}[ T](\\d{2}:\\d{2})"));
    const QRegularExpressionMatch m = kMoment.match(text);
    const QString date = displayDate(text, lang);
    return m.hasMatch() ? date + QLatin1Char(' ') + m.captured(1) : date;
}

QString titleFallback(const QString &lang)
{
    if (lang == u"jp")
        return QStringLiteral("自分の購入申請");
    if (lang == u"en")
        return QStringLiteral("My purchases");
    return QStringLiteral("Minhas compras");
}

QString repeatLabel(const QString &lang)
{
    if (lang == u"pt")
        return QStringLiteral("Comprar novamente");
    if (lang == u"jp" || lang == u"ja")
        return QStringLiteral("もう一度購入を依頼");
    return QStringLiteral("Request again");
}

bool Filters::narrowed() const
{
    // A case id of -1 counts as narrowing, a search of blanks does not, and the page number is
    // left out.
    return !stage.isEmpty() || !from.isEmpty() || !to.isEmpty() || caseId != 0 || person > 0 ||
           !search.trimmed().isEmpty();
}

kjson::Object listQuery(const Filters &filters)
{
    kjson::Object query;
    query["tab"] = kjson::jstr(filters.tab);
    query["stage"] = kjson::jstr(filters.stage);
    query["q"] = kjson::jstr(filters.search.trimmed());
    query["case"] = filters.caseId < 0    ? kjson::jstr(QStringLiteral("none"))
                    : filters.caseId == 0 ? kjson::jstr(QString())
                                          : kjson::jstr(QString::number(filters.caseId));
    query["from"] = kjson::jstr(filters.from);
    query["to"] = kjson::jstr(filters.to);
    if (filters.tab == u"team")
        query["person"] = filters.person;
    query["page"] = filters.page;
    return query;
}

QString browserTarget(const QString &tab, qint64 id, bool repeat)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("tab"), tab);
    query.addQueryItem(repeat ? QStringLiteral("repeat") : QStringLiteral("open"),
                       QString::number(id));
    QUrl target;
    target.setPath(QStringLiteral("modules/financeiro/my_purchases.php"));
    target.setQuery(query);
    // Full encoding keeps a tab with blanks or non-ASCII letters valid inside the address.
    return target.toString(QUrl::FullyEncoded);
}

Row Row::from(const MyPurchaseItem &item, const kjson::Labels &labels, const QString &lang)
{
    Row row;
    row.id = item.id;
    row.title = item.title;
    QStringList parts;
    // Trimming removes the joining blank when one side is empty: "5" without a unit stays "5", and
    // with both empty the part is skipped below.
    const QString quantity = (item.quantity + QLatin1Char(' ') + item.unit).trimmed();
    for (const QString &part : {quantity, item.caseLabel, item.supplier})
        if (!part.isEmpty())
            parts.append(part);
    row.line = parts.join(QStringLiteral(" · "));
    row.photo = item.photo;
    row.stageLabel = item.stageLabel;
    row.stageColor = item.stageColor;
    const bool arrived = item.stageKey == u"arrived";
    const QString &received = item.receivedAt;
    // An arrived request without a receipt date falls back to the expected one.
    const QString date = arrived && !received.isEmpty() ? received : item.expectedAt;
    row.date = date.isEmpty() ? QStringLiteral("—") : displayDate(date, lang);
    row.caption = arrived ? labels.entries.value(QStringLiteral("received"), row.stageLabel)
                          : labels.entries.value(QStringLiteral("expected"));
    return row;
}

} // namespace mypurchases
