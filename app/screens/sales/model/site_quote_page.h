#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

/// The small formats of a quote request's page.
namespace sitequote {
/// A number without a fraction as a whole number ("3"), another with two decimals ("2.50");
/// none as nothing. The page reads its numbers with `kjson::number` (only a JSON number).
[[nodiscard]] QString number(const std::optional<double> &value);
/// Service minutes as "2h 5min" ("59min" under an hour); 0 or less: "—".
[[nodiscard]] QString duration(double minutes);
} // namespace sitequote

/// The request itself (the page's `quote` map).
struct SiteQuoteRecord {
    /// The request's id as a whole number; none when it is missing or does not read (the
    /// screen then shows its own id).
    std::optional<qint64> id;
    QString title;
    QString status;
    QString statusLabel;
    QString typeLabel;
    QString createdAt;
    QString email;
    QString phone;
    QString requesterName;
    QString companyName;
    QString preferredLanguage;
    QString summary;
    qint64 linkedSalesRecordId = 0;
    QString linkedUrl;
};

/// One 3D part: its number, shape, dimensions, linked file, quantity as shown and as a whole
/// number.
struct SiteQuotePart {
    QString num;
    QString shape;
    QString dims;
    QString linked;
    QString qtyText;
    qint64 qty = 0;
};

/// One material: its name, the details shown (sku, family, shape, grade, dims; the empty ones
/// left out), the quantity as shown and the unit price when it is a JSON number.
struct SiteQuoteMaterial {
    QString name;
    QStringList details;
    QString quantity;
    std::optional<double> unitPrice;
};

/// One work profile: its name, quantity and minutes as shown.
struct SiteQuoteProfile {
    QString name;
    QString quantity;
    QString minutes;
};

/// The price preview: shown only when the answer's `preview` is a map with members.
struct SiteQuotePreview {
    QString serviceMinutes;
    QString leadDays;
    double serviceTotal = 0;
    double grandTotal = 0;
};

/// One attachment: its name, type, size as shown (its bytes, a number or a text of digits, else
/// 0, as kilobytes with one decimal: "2.0 KB") and web address.
struct SiteQuoteFile {
    QString name;
    QString mime;
    QString size;
    QString url;
};

/// One answer of the request's form.
struct SiteQuoteField {
    QString label;
    QString value;
};

/// The answer of one quote request (`leads_page.php?quote=<id>`). No answer fails the load
/// here: a map that is missing or of another kind (`quote`, `can`, `preview`, `t`) reads as
/// empty, a list that is no list as none and its entries that are not maps are skipped. Texts
/// are read as the server writes them (a number as its digits); quantities, minutes and sizes
/// read by the `sitequote` formats, prices and totals only from JSON numbers (0 or none
/// otherwise), ids and a part's `qty` as whole numbers. `t` keeps its non-empty texts. Value
/// type.
struct SiteQuotePage {
    SiteQuoteRecord quote;
    bool canCreate = false;
    bool canDelete = false;
    QString webUrl;
    QList<SiteQuoteField> fields;
    QList<SiteQuotePart> parts;
    QString partsMaterialType;
    QList<SiteQuoteMaterial> materials;
    QList<SiteQuoteProfile> profiles;
    std::optional<SiteQuotePreview> preview;
    QList<SiteQuoteFile> attachments;
    kjson::Labels texts;

    /// The sum of the parts' quantities.
    [[nodiscard]] qint64 partsTotal() const;

    [[nodiscard]] static SiteQuotePage fromJson(const kjson::Object &answer);
};
