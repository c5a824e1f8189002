/*
 * Reads a file's JSON map into an attachment through a field table, then handles `size` by hand,
 * because the kind of its value decides which of two members is filled. The byte count is worked
 * out later from the numeric member alone.
 */
#include "screens/reports/model/report_attachment.h"
#include "core/json_fields.h"

#include <cmath>

qint64 ReportAttachment::bytes() const
{
    if (!sizeNumber)
        return 0;
    const double value = *sizeNumber;
    // The range is checked before the cast, since a double beyond qint64 has no defined
    // conversion. 1536.7 gives 1536; -1 and NaN give 0.
    return std::isfinite(value) && value > 0 && value < 9.0e18 ? qint64(value) : 0;
}

ReportAttachment ReportAttachment::fromJson(const kjson::Object &file)
{
    static constexpr auto kFields =
        std::tuple{kfield::text(&ReportAttachment::name, "name"),
                   kfield::text(&ReportAttachment::nativeUrl, "native_url"),
                   kfield::text(&ReportAttachment::url, "url"),
                   kfield::text(&ReportAttachment::nativePdfUrl, "native_pdf_url"),
                   kfield::text(&ReportAttachment::pdfUrl, "pdf_url"),
                   kfield::text(&ReportAttachment::viewer, "viewer"),
                   kfield::text(&ReportAttachment::group, "group"),
                   kfield::text(&ReportAttachment::indexText, "index"),
                   kfield::integer(&ReportAttachment::index, "index"),
                   kfield::isTrue(&ReportAttachment::isImage, "is_image"),
                   kfield::isTrue(&ReportAttachment::isPdf, "is_pdf")};
    ReportAttachment out = kfield::read<ReportAttachment>(file, kFields);
    // 2048 fills `sizeNumber`; "2 KB" goes to `sizeText` and leaves `bytes()` at 0.
    const kjson::Value *size = kjson::at(file, "size");
    if (size && size->is_number())
        out.sizeNumber = size->to_number<double>();
    else
        out.sizeText = kjson::str(size);
    return out;
}
