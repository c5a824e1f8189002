#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

namespace area::dadi {

/// A work area's hub page (dadi_page.php with `workspace`): the area as the server describes
/// it, its sections (with their shelves and tiles), the notice board, the mural, the personal
/// tiles and the page's texts. No answer fails the load: texts read as `str` ("" for none), a
/// `workspace` that is no map reads as none (the area keeps its hub entry), a `copy` that is
/// no map as no texts, a `sections`, `notices`, `mural` or `me` that is no list as empty and
/// their entries that are not maps are skipped. The entries stay as they came: the floor's
/// blocks read them. Value type.
struct DadiAreaPage {
    std::optional<kjson::Object> workspace;
    QList<kjson::Object> sections;
    /// The page's texts ("all_areas", "app", …).
    kjson::Object copy;
    QList<kjson::Object> notices;
    QString noticesTitle;
    QList<kjson::Object> mural;
    QString muralTitle;
    QString muralOpen;
    QList<kjson::Object> me;

    [[nodiscard]] static DadiAreaPage fromJson(const kjson::Object &answer);
};

} // namespace area::dadi
