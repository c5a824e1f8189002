/*
 * Reads the drive's JSON answers into value types and holds the conversions they share. Sizes and
 * times are first turned into the drive's text form and then parsed, which is why a number and its
 * digits as a text agree. The upload limit goes the other way and is judged by its JSON kind. Each
 * `fromJson` hands a constexpr table of member, key and rule to `kfield::read`; the page model's
 * reader checks the schema before that.
 */
#include "screens/pages/model/drive_page.h"

#include "core/json_fields.h"
#include "core/json_read.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <tuple>

namespace area::pages {

namespace {

/// A value in the drive's text form (drive_page.h).
QString driveText(const kjson::Value *value)
{
    if (!value || value->is_null())
        return {};
    if (value->is_string())
        return kjson::qstr(value->get_string());
    if (value->is_bool())
        return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    // Signed and unsigned integers are printed apart from doubles, so large values keep all their
    // digits; an unsigned one may lie beyond the range of `qint64`.
    if (value->is_int64())
        return QString::number(value->get_int64());
    if (value->is_uint64())
        return QString::number(value->get_uint64());
    if (value->is_double()) {
        const double d = value->get_double();
        // The bound lies just below 2^53 (about 9.007e15), where a double still holds every whole
        // number exactly and the cast to `qint64` fits. So 12.0 gives "12", while 12.5 falls
        // through to the general form.
        if (std::isfinite(d) && d == std::trunc(d) && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        // 17 significant digits are enough to get the same double back when `numberOf` parses the
        // text again; the price is that 0.1 reads "0.10000000000000001".
        return QString::number(d, 'g', 17);
    }
    return QString::fromUtf8(kjson::serialize(*value));
}

/// The drive's text of a value that is there; none for a missing member or null.
std::optional<QString> maybeDriveText(const kjson::Value *value)
{
    if (!value || value->is_null())
        return std::nullopt;
    // An empty text is still a value here: "" gives a set optional, unlike null.
    return driveText(value);
}

/// A size or time as the number its text reads as, blanks around ignored (infinity and NaN
/// kept); 0 when it reads as none.
double numberOf(const kjson::Value *value)
{
    bool ok = false;
    const double number = driveText(value).trimmed().toDouble(&ok);
    return ok ? number : 0.0;
}

/// `numberOf` for ordering: 0 for infinity and NaN.
double orderOf(const kjson::Value *value)
{
    const double number = numberOf(value);
    // NaN compares false with everything, which would break the strict ordering a sort relies on.
    return std::isfinite(number) ? number : 0.0;
}

/// Whole seconds as their text reads as a decimal integer, blanks around ignored; else 0.
qint64 secondsOf(const kjson::Value *value)
{
    bool ok = false;
    // The text form decides: the JSON number 12.0 has become "12" and gives 12, while the text
    // "12.0" does not parse and gives 0.
    const qint64 seconds = driveText(value).trimmed().toLongLong(&ok);
    return ok ? seconds : 0;
}

/// `upload_max_bytes` as `DrivePage` reads it.
std::optional<qint64> uploadCapRule(const kjson::Value *value)
{
    if (!value || value->is_null())
        return kDriveMaxUpload;
    // A number written as a text is refused here, unlike for sizes: 1000 gives a limit of 1000,
    // "1000" gives none.
    if (!(value->is_int64() || value->is_uint64() || value->is_double()))
        return std::nullopt;
    const double number = value->to_number<double>();
    // NaN has to leave before the clamp, which would pass it on to an integer cast that is
    // undefined for it.
    if (std::isnan(number))
        return std::nullopt;
    // Clamping as a double before the cast keeps huge and infinite values in range: 1000.9 gives
    // 1000, -5 gives 0 and 1e12 gives 67108864. A limit of 0 is a set value and differs from none.
    return qint64(std::clamp(std::trunc(number), 0.0, double(kDriveMaxUpload)));
}

} // namespace

DriveSection DriveSection::fromJson(const kjson::Object &section)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&DriveSection::key, "key", driveText),
                   kfield::rule(&DriveSection::label, "label", driveText),
                   kfield::rule(&DriveSection::url, "url", driveText),
                   kfield::isTrue(&DriveSection::native, "native")};
    return kfield::read<DriveSection>(section, kFields);
}

const DriveSection *DrivePage::section(const QString &key) const
{
    // The first match wins when a key occurs twice. The pointer leads into `sections`, so it holds
    // only as long as this page lives and its list is not changed.
    for (const DriveSection &one : sections)
        if (one.key == key)
            return &one;
    return nullptr;
}

std::optional<qint64> DrivePage::uploadCapOf(const kjson::Object &answer)
{
    // Uses the same rule as the table in `fromJson` but does not look at the schema, so it throws
    // no "unsupported_schema".
    return uploadCapRule(kjson::at(answer, "upload_max_bytes"));
}

DrivePage DrivePage::fromJson(const kjson::Object &answer)
{
    // A missing or null schema reads as "" and is refused as well, unlike in `NativePage`, which
    // accepts one.
    if (driveText(kjson::at(answer, "schema")) != u"brisel-drive/1")
        throw std::runtime_error("unsupported_schema");
    static constexpr auto kFields =
        std::tuple{kfield::rule(&DrivePage::title, "title", maybeDriveText),
                   kfield::isTrue(&DrivePage::canEdit, "can_edit"),
                   kfield::rule(&DrivePage::uploadCap, "upload_max_bytes", uploadCapRule),
                   kfield::records(&DrivePage::sections, "sections"),
                   kfield::texts(&DrivePage::labels, "labels")};
    return kfield::read<DrivePage>(answer, kFields);
}

DriveEntry DriveEntry::fromJson(const kjson::Object &entry)
{
    // `mtime` is read twice on purpose: as exact whole seconds and as a number to sort by. An
    // `mtime` of 1.5 gives `modified` 0 but `modifiedOrder` 1.5.
    static constexpr auto kFields =
        std::tuple{kfield::rule(&DriveEntry::name, "name", driveText),
                   kfield::rule(&DriveEntry::path, "path", driveText),
                   kfield::isTrue(&DriveEntry::folder, "is_dir"),
                   kfield::rule(&DriveEntry::size, "size", numberOf),
                   kfield::rule(&DriveEntry::modified, "mtime", secondsOf),
                   kfield::rule(&DriveEntry::modifiedOrder, "mtime", orderOf),
                   kfield::isTrue(&DriveEntry::awaitingMirror, "_awaitingMirror")};
    return kfield::read<DriveEntry>(entry, kFields);
}

DriveListing DriveListing::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields = std::tuple{kfield::records(&DriveListing::entries, "entries"),
                                               kfield::isTrue(&DriveListing::limited, "limited")};
    return kfield::read<DriveListing>(answer, kFields);
}

DriveEditAnswer DriveEditAnswer::fromJson(const kjson::Object &answer)
{
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&DriveEditAnswer::ok, "ok"),
                   kfield::rule(&DriveEditAnswer::path, "path", driveText)};
    return kfield::read<DriveEditAnswer>(answer, kFields);
}

DriveErrorAnswer DriveErrorAnswer::fromJson(const kjson::Object &body)
{
    static constexpr auto kFields =
        std::tuple{kfield::rule(&DriveErrorAnswer::error, "error", maybeDriveText)};
    return kfield::read<DriveErrorAnswer>(body, kFields);
}

DriveUploadRefusal DriveUploadRefusal::fromJson(const kjson::Object &refusal)
{
    // A missing name stays none, so it can be told from an empty one; a missing reason becomes "".
    static constexpr auto kFields =
        std::tuple{kfield::rule(&DriveUploadRefusal::name, "name", maybeDriveText),
                   kfield::rule(&DriveUploadRefusal::reason, "reason", driveText)};
    return kfield::read<DriveUploadRefusal>(refusal, kFields);
}

DriveUploadAnswer DriveUploadAnswer::fromJson(const kjson::Object &answer)
{
    // The members are read independently: `stored` and `failed` are filled even when `ok` is
    // false.
    static constexpr auto kFields =
        std::tuple{kfield::isTrue(&DriveUploadAnswer::ok, "ok"),
                   kfield::rule(&DriveUploadAnswer::dir, "dir", driveText),
                   kfield::records(&DriveUploadAnswer::stored, "stored"),
                   kfield::records(&DriveUploadAnswer::failed, "failed")};
    return kfield::read<DriveUploadAnswer>(answer, kFields);
}

} // namespace area::pages
