/*
 * Puts a text through scheme, host, path and query checks in turn and builds the scope only after
 * the last one; whatever fails a check gives none.
 */
#include "nav/receipt_detail_scope.h"

#include "core/config.h"
#include "nav/route_values.h"

#include <QRegularExpression>
#include <QUrl>
#include <QUrlQuery>

std::optional<kjson::Object> receiptDetailScope(const QString &text)
{
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // A text without scheme and host goes on as a relative link:
    // "purchase_receipt_detail?ticket_id=5" gets its leading slash below and yields ticket 5.
    const QString scheme = url.scheme().toLower();
    if (!scheme.isEmpty() && scheme != u"https" && scheme != u"http")
        return std::nullopt;
    if (!url.authority().isEmpty()) {
        if (scheme.isEmpty() ||
            url.host().compare(QUrl(KConfig::baseUrl()).host(), Qt::CaseInsensitive) != 0)
            return std::nullopt;
    }
    if (!url.userInfo().isEmpty())
        return std::nullopt;
    QString path = url.path();
    if (!path.startsWith(u'/'))
        path.prepend(u'/');
    static const QRegularExpression page(
        QStringLiteral("^/(?:system/)?purchase_receipt_detail(?:\\.php)?$"));
    if (!page.match(path).hasMatch())
        return std::nullopt;
    const QUrlQuery query(url);
    const qint64 ticket =
        kDecimal(query.queryItemValue(QStringLiteral("ticket_id"), QUrl::FullyDecoded));
    const qint64 part =
        kDecimal(query.queryItemValue(QStringLiteral("part_id"), QUrl::FullyDecoded));
    const QString ref =
        query.queryItemValue(QStringLiteral("purchase_order_ref"), QUrl::FullyDecoded).trimmed();
    // `kDecimal` gives 0 for a missing or malformed number, so "ticket_id=abc" counts as absent
    // here. A part id alone does not make a scope, it only narrows one.
    if (ticket <= 0 && ref.isEmpty())
        return std::nullopt;
    kjson::Object scope;
    if (ticket > 0)
        scope["ticket_id"] = ticket;
    if (part > 0)
        scope["part_id"] = part;
    if (!ref.isEmpty())
        scope["purchase_order_ref"] = kjson::jstr(ref);
    return scope;
}
