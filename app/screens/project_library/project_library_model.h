#pragma once

#include "screens/project_library/model/project_library_page.h"
#include "ui/theme/roles.h"
#include "viewers/viewer_item.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

/// The project library's formats: the grid's column count, the part quantity, money and minutes
/// rows, and the viewer item of a library file. The pages themselves are read by their types
/// (model/project_library_page.h). Pure functions apart from `fileItem`'s loaders; UI thread
/// for those.
namespace plib {

/// The library's accent colour (sky blue).
inline constexpr QColor kAccent = KTone::kSky500;
/// Gap between cards and between the detail page's cards.
inline constexpr int kGap = 12;

/// Columns of the project grid for a page body this wide: 3 from 1200, 2 from 900, else 1.
[[nodiscard]] int columnsFor(int bodyWidth);
/// Outer margin of the pages: 18 from 900 wide, else 10.
[[nodiscard]] int marginFor(int bodyWidth);
/// The width of one card in a row of `columns` within `width`.
[[nodiscard]] int cardWidth(int width, int columns);

/// "2" for 2.0, "2.50" for 2.5; empty without a number.
[[nodiscard]] QString quantity(std::optional<double> value);
/// The value in yen, or empty without a number.
[[nodiscard]] QString yenOrEmpty(std::optional<double> value);
/// "90 min" (the page's "pl_catalog_minutes", else "min"); empty without a number.
[[nodiscard]] QString minutesRow(const ProjectLibraryTexts &texts, std::optional<double> value);
/// "#a  #b": each tag with "#", joined by two spaces.
[[nodiscard]] QString tagsLine(const QList<QString> &tags);

/// The file name a save proposes: the part after the last "/" or "\".
[[nodiscard]] QString saveName(const QString &name);
/// The address of a library file's bytes (`file_id`, with the tenant).
[[nodiscard]] QString fileUrl(const ProjectLibraryFile &file);
/// The viewer item of a library file: bytes from `fileUrl` with the workspace credentials, a
/// plan with `browser_url` and, for files the conversion service shows (DWG drawings
/// included), the service on that address.
[[nodiscard]] KViewerItem fileItem(const ProjectLibraryFile &file);
/// The icon of a file row by its `type` ("3d", "2d", "pdf", anything else).
[[nodiscard]] QString fileIcon(const QString &type);

} // namespace plib
