#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>
#include <string_view>

/// The texts a project library page sends in its `t` map. Only non-empty texts count; a `t`
/// that is not a map, and entries that are not texts, read as none. Value type.
struct ProjectLibraryTexts {
    QHash<QString, QString> entries;

    /// The text for `key`; else `fallback` when not empty; else the key itself.
    [[nodiscard]] QString text(std::string_view key, const QString &fallback = {}) const;

    [[nodiscard]] static ProjectLibraryTexts fromJson(const kjson::Object &page);
};

/// One type chip of the library: the key sent back as `type` and its label.
struct ProjectLibraryType {
    QString key;
    QString label;
};

/// One project card of the library.
struct ProjectLibraryCard {
    qint64 id = 0;
    /// `id` in its text form, as the card's name and the detail's request carry it.
    QString idText;
    QString name;
    QString description;
    bool has2d = false;
    bool has3d = false;
    bool hasPdf = false;
    bool hasMaterialList = false;
    QList<QString> tags;
    QString fileCount;
    QString partsCount;
    QString updatedAt;
};

/// The answer of the library's list (`project_library_page.php` with `q` and `type`) as the
/// grid reads it. No answer fails the load: texts are read as they come (`str`: a number reads
/// as its digits, a missing member or another kind as ""), `id` and `total` as whole numbers
/// (0 when they do not read), the `has` flags only as the literal true (a `has` that is not a
/// map: none set), `tags` as the non-empty text forms of a list's entries; `types`, `items`
/// and `tags` that are not lists read as none, and list entries that are not maps are
/// skipped. Value type.
struct ProjectLibraryPage {
    ProjectLibraryTexts texts;
    QString newUrl;
    qint64 total = 0;
    QList<ProjectLibraryType> types;
    QList<ProjectLibraryCard> items;

    [[nodiscard]] static ProjectLibraryPage fromJson(const kjson::Object &answer);
};

/// One file of a project. `size` only when it is a JSON number.
struct ProjectLibraryFile {
    qint64 id = 0;
    /// `id` in its text form, as the file's address and the row's names carry it.
    QString idText;
    QString name;
    QString type;
    QString typeLabel;
    QString sizeLabel;
    QString createdLabel;
    std::optional<double> size;
    bool nativeFile = false;
    QString url;
    QString downloadUrl;
    QString browserUrl;

    [[nodiscard]] static ProjectLibraryFile fromJson(const kjson::Object &file);
};

/// One part of a project's material list. The quantity and the unit price only when they are
/// JSON numbers.
struct ProjectLibraryPart {
    QString name;
    QString sku;
    std::optional<double> quantity;
    QString unit;
    std::optional<double> unitPrice;
    QString sizeSpec;
    QString cutSpec;
    QString notes;
};

/// The project's facts. The budget figures and the expected time only when they are JSON
/// numbers.
struct ProjectLibraryItem {
    QString name;
    QString description;
    QList<QString> tags;
    std::optional<double> budgetCost;
    std::optional<double> budgetService;
    std::optional<double> expectedMinutes;
    QString createdAt;
    QString updatedAt;
    QString editUrl;
};

/// The answer of one project (`project_library_page.php` with `id`) as the detail reads it.
/// No answer fails the load: an `item` that is not a map reads as an empty item, `files` and
/// `parts` that are not lists read as none and their entries that are not maps are skipped;
/// members read by the rules of `ProjectLibraryPage` (texts as they come, `id` as a whole
/// number, `native_file` only as the literal true, numbers only as JSON numbers, never a text
/// that reads as one). Value type.
struct ProjectLibraryDetailPage {
    ProjectLibraryTexts texts;
    ProjectLibraryItem item;
    QList<ProjectLibraryFile> files;
    QList<ProjectLibraryPart> parts;

    /// The file with this id, or null.
    [[nodiscard]] const ProjectLibraryFile *file(qint64 id) const;

    [[nodiscard]] static ProjectLibraryDetailPage fromJson(const kjson::Object &answer);
};
