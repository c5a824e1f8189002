#pragma once

#include "core/json.h"
#include "dadi/model/dadi_hub_page.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::dadi {

/// A work area's hub page (dadi_page.php with `workspace`): the area as the server describes
/// it, its sections (with their shelves and shortcuts), the notice board, the mural, the
/// personal tiles and the page's texts. No answer fails the load: texts read as `str` ("" for
/// none), a `workspace` that is no map reads as none (the area keeps its hub entry), a `copy`
/// that is no map as no texts, a `sections`, `notices`, `mural` or `me` that is no list as
/// empty and their entries that are not maps are skipped. Value type.
struct DadiAreaPage {
    std::optional<DadiArea> workspace;
    QList<DadiSection> sections;
    /// The page's texts: the back button's "all_areas" and the switcher's "app".
    QString allAreasText;
    QString appText;
    QList<DadiNotice> notices;
    QString noticesTitle;
    QList<DadiMuralEntry> mural;
    QString muralTitle;
    QString muralOpen;
    QList<DadiShortcut> me;

    [[nodiscard]] static DadiAreaPage fromJson(const kjson::Object &answer);
};

} // namespace area::dadi
