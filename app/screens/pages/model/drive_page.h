#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

/// The drive's page types. Every text among them reads in the drive's text form: "" for none
/// and null, a text as it is, true/false, integers and doubles without a fraction in decimal
/// digits ("12" for 12.0), other doubles in up to 17 significant digits, lists and maps as
/// their compact JSON.
namespace area::pages {

/// The most the drive takes in one upload (64 MiB).
inline constexpr qint64 kDriveMaxUpload = 67108864;

/// The drive's label table: every member of the page's `labels` as its text (`kjson::str`: a
/// number as its digits, an empty text kept), by the server's key ("velmar_drive_<key>").
using DriveLabels = QHash<QString, QString>;

/// A section of the drive's page: a tab that opens the section's page on the web, or for a
/// `native` one the client's own screen.
struct DriveSection {
    QString key;
    QString label;
    QString url;
    bool native = false;

    [[nodiscard]] static DriveSection fromJson(const kjson::Object &section);
};

/// The page model of the company drive (drive_page.php, action "ui"). An answer of another
/// `schema` than "brisel-drive/1" fails the load (`fromJson` throws "unsupported_schema");
/// everything else reads as empty: `can_edit` and a section's `native` as `kjson::isTrue`, a
/// `sections` that is no list as none (entries that are not maps skipped), a `labels` that is
/// no map as an empty one. `upload_max_bytes` none or null allows `kDriveMaxUpload`, a number
/// its whole part within 0 and `kDriveMaxUpload`, anything else (a text, NaN) none at all. The
/// labels are `DriveLabels`, read by `driveLabel` with its fallbacks. Value type.
struct DrivePage {
    /// The bar's title; none when the answer has none (or null).
    std::optional<QString> title;
    bool canEdit = false;
    /// The upload limit in bytes; none when the answer's value is not a number.
    std::optional<qint64> uploadCap = kDriveMaxUpload;
    QList<DriveSection> sections;
    DriveLabels labels;

    /// The section of `key`, or none.
    [[nodiscard]] const DriveSection *section(const QString &key) const;

    [[nodiscard]] static DrivePage fromJson(const kjson::Object &answer);
    /// The upload limit of a page model's `upload_max_bytes` as `fromJson` reads it.
    [[nodiscard]] static std::optional<qint64> uploadCapOf(const kjson::Object &answer);
};

/// One row of the drive: a file or folder of a listing, a search hit, a stored upload, or a
/// row the client adds after a confirmed write. Reading fails nothing. The numbers read from
/// their text form, so a number and its digits as a text ("12", " 12 ") read alike.
/// Value type.
struct DriveEntry {
    QString name;
    /// The entry's path from the drive's root ("Docs/a.pdf"), as the drive's actions take it.
    QString path;
    /// `is_dir` the JSON true.
    bool folder = false;
    /// `size` in bytes, 0 when it is none or reads as no number; a negative, infinite or NaN
    /// size stays as written (the drive shows "—" for it).
    double size = 0;
    /// `mtime` in whole seconds since 1970; 0 when it is none, a number with a fraction, a text
    /// other than a whole decimal number ("1.5", "1e3", "12.0") or past 64 bits.
    qint64 modified = 0;
    /// `mtime` as the number the rows sort by: read like `size`, 0 when it is not finite.
    double modifiedOrder = 0;
    /// A row of a write the drive has confirmed but whose file the listing does not show yet
    /// (`_awaitingMirror` the JSON true): it opens nothing.
    bool awaitingMirror = false;

    [[nodiscard]] static DriveEntry fromJson(const kjson::Object &entry);
};

/// A folder's listing or a search's hits (drive_page.php, actions "tree" and "search"): the
/// entries and whether the server cut the hits short (`limited` the JSON true). Reading fails
/// nothing: an `entries` that is no list reads as empty and its entries that are not maps are
/// skipped. Value type.
struct DriveListing {
    QList<DriveEntry> entries;
    bool limited = false;

    [[nodiscard]] static DriveListing fromJson(const kjson::Object &answer);
};

/// The answer of a make, rename or delete (drive_action.php): whether it was done (`ok` the
/// JSON true) and the entry's new path ("" for a delete). Reading fails nothing. Value type.
struct DriveEditAnswer {
    bool ok = false;
    QString path;

    [[nodiscard]] static DriveEditAnswer fromJson(const kjson::Object &answer);
};

/// The body of a refused write (drive_action.php): the refusal's code word `error`
/// ("fs_exists", "fs_protected", …); none when it has none (or null). Value type.
struct DriveErrorAnswer {
    std::optional<QString> error;

    [[nodiscard]] static DriveErrorAnswer fromJson(const kjson::Object &body);
};

/// A file the server refused to store.
struct DriveUploadRefusal {
    /// The file's name as the server wrote it; none when it wrote none (or null).
    std::optional<QString> name;
    /// The refusal's code word ("muito_grande" for a file over the server's limit).
    QString reason;

    [[nodiscard]] static DriveUploadRefusal fromJson(const kjson::Object &refusal);
};

/// The answer of one upload (drive_action.php, action "upload"): whether it was taken (`ok`
/// the JSON true), the folder it stored into, the stored files and the refused ones. Reading
/// fails nothing (the drive decides what an answer without `ok`, files or folder means):
/// `stored` and `failed` that are no list read as empty, their entries that are not maps are
/// skipped. The stored files read as rows (their name and size become rows of the listing).
/// Value type.
struct DriveUploadAnswer {
    bool ok = false;
    QString dir;
    QList<DriveEntry> stored;
    QList<DriveUploadRefusal> failed;

    [[nodiscard]] static DriveUploadAnswer fromJson(const kjson::Object &answer);
};

} // namespace area::pages
