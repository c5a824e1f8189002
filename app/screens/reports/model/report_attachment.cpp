#include "screens/reports/model/report_attachment.h"

#include <cmath>

qint64 ReportAttachment::bytes() const
{
    if (!sizeNumber)
        return 0;
    const double value = *sizeNumber;
    return std::isfinite(value) && value > 0 && value < 9.0e18 ? qint64(value) : 0;
}

ReportAttachment ReportAttachment::fromJson(const kjson::Object &file)
{
    ReportAttachment out;
    out.name = kjson::str(file, "name");
    out.nativeUrl = kjson::str(file, "native_url");
    out.url = kjson::str(file, "url");
    out.nativePdfUrl = kjson::str(file, "native_pdf_url");
    out.pdfUrl = kjson::str(file, "pdf_url");
    out.viewer = kjson::str(file, "viewer");
    out.group = kjson::str(file, "group");
    out.indexText = kjson::str(file, "index");
    out.index = kjson::integer(file, "index");
    const kjson::Value *size = kjson::at(file, "size");
    if (size && size->is_number())
        out.sizeNumber = size->to_number<double>();
    else
        out.sizeText = kjson::str(size);
    out.isImage = kjson::isTrue(kjson::at(file, "is_image"));
    out.isPdf = kjson::isTrue(kjson::at(file, "is_pdf"));
    return out;
}
