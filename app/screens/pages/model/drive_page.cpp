#include "screens/pages/model/drive_page.h"

#include "core/json_read.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace area::pages {

QString driveText(const kjson::Value *value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return kjson::qstr(value->get_string());
    if (value->is_bool())
        return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value->is_int64())
        return QString::number(value->get_int64());
    if (value->is_uint64())
        return QString::number(value->get_uint64());
    if (value->is_double()) {
        const double d = value->get_double();
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    return QString::fromUtf8(kjson::serialize(*value));
}

const DriveSection *DrivePage::section(const QString &key) const
{
    for (const DriveSection &one : sections)
        if (one.key == key)
            return &one;
    return nullptr;
}

std::optional<qint64> DrivePage::uploadCapOf(const kjson::Object &answer)
{
    const kjson::Value *value = kjson::at(answer, "upload_max_bytes");
    if (!value || value->is_null())
        return kDriveMaxUpload;
    if (!(value->is_int64() || value->is_uint64() || value->is_double()))
        return std::nullopt;
    const double number = value->to_number<double>();
    if (std::isnan(number))
        return std::nullopt;
    return qint64(std::clamp(std::trunc(number), 0.0, double(kDriveMaxUpload)));
}

DrivePage DrivePage::fromJson(const kjson::Object &answer)
{
    if (driveText(kjson::at(answer, "schema")) != u"brisel-drive/1")
        throw std::runtime_error("unsupported_schema");
    DrivePage page;
    if (const kjson::Value *title = kjson::at(answer, "title"); title && !title->is_null())
        page.title = driveText(title);
    page.canEdit = kjson::isTrue(kjson::at(answer, "can_edit"));
    page.uploadCap = uploadCapOf(answer);
    for (const kjson::Object &section : kjson::objects(answer, "sections"))
        page.sections.append(
            {driveText(kjson::at(section, "key")), driveText(kjson::at(section, "label")),
             driveText(kjson::at(section, "url")), kjson::isTrue(kjson::at(section, "native"))});
    page.labels = kjson::textMap(kjson::at(answer, "labels"));
    return page;
}

DriveListing DriveListing::fromJson(const kjson::Object &answer)
{
    return {kjson::objects(answer, "entries"), kjson::isTrue(kjson::at(answer, "limited"))};
}

DriveEditAnswer DriveEditAnswer::fromJson(const kjson::Object &answer)
{
    return {kjson::isTrue(kjson::at(answer, "ok")), driveText(kjson::at(answer, "path"))};
}

DriveUploadAnswer DriveUploadAnswer::fromJson(const kjson::Object &answer)
{
    DriveUploadAnswer out;
    out.ok = kjson::isTrue(kjson::at(answer, "ok"));
    out.dir = driveText(kjson::at(answer, "dir"));
    out.stored = kjson::objects(answer, "stored");
    for (const kjson::Object &one : kjson::objects(answer, "failed")) {
        DriveUploadRefusal refusal;
        if (const kjson::Value *name = kjson::at(one, "name"); name && !name->is_null())
            refusal.name = driveText(name);
        refusal.reason = driveText(kjson::at(one, "reason"));
        out.failed.append(std::move(refusal));
    }
    return out;
}

} // namespace area::pages
