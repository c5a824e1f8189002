/*
 * Turns the server's JSON answer for one quote request into a `SiteQuotePage` value and gives the
 * small text formats that page shows. `fromJson` keeps one table of fields for each struct and
 * lets the `kfield` readers fill single maps and lists from them; materials and the request's id
 * are read by hand. Numbers shown as text pass through `sitequote::number` or
 * `sitequote::duration` while reading, so the page holds finished texts and not the raw figures.
 * Nothing is shared between calls but constant tables and one compiled pattern.
 */
#include "screens/sales/model/site_quote_page.h"
#include "core/json_fields.h"

#include <QRegularExpression>

#include <cmath>

namespace sitequote {

QString number(const std::optional<double> &n)
{
    if (!n)
        return {};
    // The bound keeps the cast to `qint64` in range: a whole value of 1e15 or more, or an infinite
    // one, goes to the two-decimal form instead. 3.0 gives "3" and 2.5 gives "2.50", but 2.999 has
    // a fraction and so gives "3.00".
    if (*n == std::trunc(*n) && std::abs(*n) < 1e15)
        return QString::number(static_cast<qint64>(*n));
    return QString::number(*n, 'f', 2);
}

QString duration(double minutes)
{
    // Written as "not greater than" so that NaN takes this way out too; `minutes <= 0` would let
    // it through to the cast below.
    if (!(minutes > 0))
        return QStringLiteral("—");
    // The fraction of a minute is dropped, not rounded: 125.9 becomes 125, so 2 hours and 5
    // minutes, "2h 5min". A value between 0 and 1 shows "0min", and an exact 120 keeps its zero:
    // "2h 0min".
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
        // The whole text must be digits, so "2048" counts as 2048 bytes ("2.0 KB") while "12.5" or
        // "-3" counts as 0 ("0.0 KB").
        bytes = digits.match(text).hasMatch() ? text.toDouble() : 0;
    }
    return QString::number(bytes / 1024.0, 'f', 1) + QStringLiteral(" KB");
}

/// A figure as `sitequote::number` writes it (only a JSON number reads).
QString numberText(const kjson::Value *value)
{
    return sitequote::number(kjson::number(value));
}

/// A duration in minutes as `sitequote::duration` writes it (only a JSON number reads).
QString minutesText(const kjson::Value *value)
{
    // A missing value becomes 0 here, which `duration` writes as a dash.
    return sitequote::duration(kjson::number(value).value_or(0));
}

} // namespace

qint64 SiteQuotePage::partsTotal() const
{
    qint64 total = 0;
    // Adds the whole-number `qty`, not `qtyText`; a part whose quantity did not read as an integer
    // adds its fallback.
    for (const SiteQuotePart &part : parts)
        total += part.qty;
    return total;
}

SiteQuotePage SiteQuotePage::fromJson(const kjson::Object &answer)
{
    // Each table ties a member to its JSON key and to the way it is read. The keys are the
    // server's names, so a renamed member needs no change there, while a changed key silently
    // leaves the member unread.
    static constexpr auto kRecordFields =
        std::tuple{kfield::text(&SiteQuoteRecord::title, "title"),
                   kfield::text(&SiteQuoteRecord::status, "status"),
                   kfield::text(&SiteQuoteRecord::statusLabel, "status_label"),
                   kfield::text(&SiteQuoteRecord::typeLabel, "type_label"),
                   kfield::text(&SiteQuoteRecord::createdAt, "created_at"),
                   kfield::text(&SiteQuoteRecord::email, "email"),
                   kfield::text(&SiteQuoteRecord::phone, "phone"),
                   kfield::text(&SiteQuoteRecord::requesterName, "requester_name"),
                   kfield::text(&SiteQuoteRecord::companyName, "company_name"),
                   kfield::text(&SiteQuoteRecord::preferredLanguage, "preferred_language"),
                   kfield::text(&SiteQuoteRecord::summary, "summary"),
                   kfield::integer(&SiteQuoteRecord::linkedSalesRecordId, "linked_sales_record_id"),
                   kfield::text(&SiteQuoteRecord::linkedUrl, "linked_url")};
    static constexpr auto kPageFields =
        std::tuple{kfield::text(&SiteQuotePage::webUrl, "web_url"),
                   kfield::text(&SiteQuotePage::partsMaterialType, "parts_material_type"),
                   kfield::labels(&SiteQuotePage::texts, "t")};
    static constexpr auto kCanFields =
        std::tuple{kfield::isTrue(&SiteQuotePage::canCreate, "create"),
                   kfield::isTrue(&SiteQuotePage::canDelete, "delete")};
    static constexpr auto kFieldFields = std::tuple{kfield::text(&SiteQuoteField::label, "label"),
                                                    kfield::text(&SiteQuoteField::value, "value")};
    // The key "qty" is read twice on purpose: as the text to show and as the integer that
    // `partsTotal` adds up.
    static constexpr auto kPartFields = std::tuple{kfield::text(&SiteQuotePart::num, "num"),
                                                   kfield::text(&SiteQuotePart::shape, "shape"),
                                                   kfield::text(&SiteQuotePart::dims, "dims"),
                                                   kfield::text(&SiteQuotePart::linked, "linked"),
                                                   kfield::text(&SiteQuotePart::qtyText, "qty"),
                                                   kfield::integer(&SiteQuotePart::qty, "qty")};
    // Minutes of a profile use `numberText`, so 90 shows as "90"; the preview's service minutes
    // use `minutesText`, and 90 there shows as "1h 30min".
    static constexpr auto kProfileFields =
        std::tuple{kfield::text(&SiteQuoteProfile::name, "name"),
                   kfield::rule(&SiteQuoteProfile::quantity, "quantity", numberText),
                   kfield::rule(&SiteQuoteProfile::minutes, "minutes", numberText)};
    static constexpr auto kPreviewFields =
        std::tuple{kfield::rule(&SiteQuotePreview::serviceMinutes, "service_minutes", minutesText),
                   kfield::text(&SiteQuotePreview::leadDays, "lead_days"),
                   kfield::real(&SiteQuotePreview::serviceTotal, "service_total").numberOnly(),
                   kfield::real(&SiteQuotePreview::grandTotal, "grand_total").numberOnly()};
    static constexpr auto kFileFields = std::tuple{
        kfield::text(&SiteQuoteFile::name, "name"), kfield::text(&SiteQuoteFile::mime, "mime"),
        kfield::rule(&SiteQuoteFile::size, "size", attachmentSize),
        kfield::text(&SiteQuoteFile::url, "url")};
    SiteQuotePage page = kfield::read<SiteQuotePage>(answer, kPageFields);
    const kjson::Object q = kjson::object(answer, "quote");
    SiteQuoteRecord &r = page.quote;
    // `integer` gives its fallback for a value that does not read: with two fallbacks, a
    // value that reads gives the same number both times.
    if (const qint64 id = kjson::integer(q, "id", 0); id != 0 || kjson::integer(q, "id", 1) == 0)
        r.id = id;
    kfield::fill(q, kRecordFields, r);
    kfield::fill(kjson::object(answer, "can"), kCanFields, page);
    page.fields = kfield::readList<SiteQuoteField>(kjson::at(answer, "fields"), kFieldFields);
    page.parts = kfield::readList<SiteQuotePart>(kjson::at(answer, "parts"), kPartFields);
    for (const kjson::Object &material : kjson::objects(answer, "materials")) {
        SiteQuoteMaterial one;
        one.name = kjson::str(material, "name");
        // The order of these keys is the order of the details shown.
        for (const char *key : {"sku", "family", "shape", "grade", "dims"}) {
            const QString value = kjson::str(material, key);
            if (!value.isEmpty())
                one.details.append(value);
        }
        one.quantity = sitequote::number(kjson::number(material, "quantity"));
        one.unitPrice = kjson::number(material, "unit_price");
        page.materials.append(one);
    }
    page.profiles =
        kfield::readList<SiteQuoteProfile>(kjson::at(answer, "profiles"), kProfileFields);
    const kjson::Object preview = kjson::object(answer, "preview");
    // The preview stays none for an empty map, so a reader can tell "no preview" from one whose
    // totals are 0.
    if (!preview.empty())
        page.preview = kfield::read<SiteQuotePreview>(preview, kPreviewFields);
    page.attachments =
        kfield::readList<SiteQuoteFile>(kjson::at(answer, "attachments"), kFileFields);
    return page;
}
