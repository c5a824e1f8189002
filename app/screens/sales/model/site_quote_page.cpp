#include "screens/sales/model/site_quote_page.h"

#include <QRegularExpression>

#include <cmath>

namespace sitequote {

QString number(const std::optional<double> &n)
{
    if (!n)
        return {};
    if (*n == std::trunc(*n) && std::abs(*n) < 1e15)
        return QString::number(static_cast<qint64>(*n));
    return QString::number(*n, 'f', 2);
}

QString duration(double minutes)
{
    if (!(minutes > 0))
        return QStringLiteral("—");
    const auto whole = static_cast<qint64>(minutes);
    const qint64 hours = whole / 60;
    const qint64 rest = whole % 60;
    return (hours > 0 ? QString::number(hours) + QStringLiteral("h ") : QString()) +
           QString::number(rest) + QStringLiteral("min");
}

} // namespace sitequote

namespace {

/// An attachment's bytes (a number or a text of digits; else 0) as kilobytes with one decimal:
/// "2.0 KB".
QString attachmentSize(const kjson::Value *value)
{
    double bytes = kjson::number(value).value_or(0);
    if (value && value->is_string()) {
        const QString text = kjson::str(value);
        static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
        bytes = digits.match(text).hasMatch() ? text.toDouble() : 0;
    }
    return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

} // namespace

qint64 SiteQuotePage::partsTotal() const
{
    qint64 total = 0;
    for (const SiteQuotePart &part : parts)
        total += part.qty;
    return total;
}

SiteQuotePage SiteQuotePage::fromJson(const kjson::Object &answer)
{
    SiteQuotePage page;
    const kjson::Object q = kjson::object(answer, "quote");
    SiteQuoteRecord &r = page.quote;
    // `integer` gives its fallback for a value that does not read: with two fallbacks, a
    // value that reads gives the same number both times.
    if (const qint64 id = kjson::integer(q, "id", 0); id != 0 || kjson::integer(q, "id", 1) == 0)
        r.id = id;
    r.title = kjson::str(q, "title");
    r.status = kjson::str(q, "status");
    r.statusLabel = kjson::str(q, "status_label");
    r.typeLabel = kjson::str(q, "type_label");
    r.createdAt = kjson::str(q, "created_at");
    r.email = kjson::str(q, "email");
    r.phone = kjson::str(q, "phone");
    r.requesterName = kjson::str(q, "requester_name");
    r.companyName = kjson::str(q, "company_name");
    r.preferredLanguage = kjson::str(q, "preferred_language");
    r.summary = kjson::str(q, "summary");
    r.linkedSalesRecordId = kjson::integer(q, "linked_sales_record_id");
    r.linkedUrl = kjson::str(q, "linked_url");
    const kjson::Object can = kjson::object(answer, "can");
    page.canCreate = kjson::isTrue(can, "create");
    page.canDelete = kjson::isTrue(can, "delete");
    page.webUrl = kjson::str(answer, "web_url");
    for (const kjson::Object &field : kjson::objects(answer, "fields"))
        page.fields.append({kjson::str(field, "label"), kjson::str(field, "value")});
    for (const kjson::Object &part : kjson::objects(answer, "parts"))
        page.parts.append({kjson::str(part, "num"), kjson::str(part, "shape"),
                           kjson::str(part, "dims"), kjson::str(part, "linked"),
                           kjson::str(part, "qty"), kjson::integer(part, "qty")});
    page.partsMaterialType = kjson::str(answer, "parts_material_type");
    for (const kjson::Object &material : kjson::objects(answer, "materials")) {
        SiteQuoteMaterial one;
        one.name = kjson::str(material, "name");
        for (const char *key : {"sku", "family", "shape", "grade", "dims"}) {
            const QString value = kjson::str(material, key);
            if (!value.isEmpty())
                one.details.append(value);
        }
        one.quantity = sitequote::number(kjson::number(material, "quantity"));
        one.unitPrice = kjson::number(material, "unit_price");
        page.materials.append(one);
    }
    for (const kjson::Object &profile : kjson::objects(answer, "profiles"))
        page.profiles.append({kjson::str(profile, "name"),
                              sitequote::number(kjson::number(profile, "quantity")),
                              sitequote::number(kjson::number(profile, "minutes"))});
    const kjson::Object preview = kjson::object(answer, "preview");
    if (!preview.empty())
        page.preview = SiteQuotePreview{
            sitequote::duration(kjson::number(preview, "service_minutes").value_or(0)),
            kjson::str(preview, "lead_days"), kjson::number(preview, "service_total").value_or(0),
            kjson::number(preview, "grand_total").value_or(0)};
    for (const kjson::Object &file : kjson::objects(answer, "attachments"))
        page.attachments.append({kjson::str(file, "name"), kjson::str(file, "mime"),
                                 attachmentSize(kjson::at(file, "size")), kjson::str(file, "url")});
    page.texts = kjson::Labels::fromJson(kjson::at(answer, "t"));
    return page;
}
