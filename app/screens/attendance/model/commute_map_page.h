#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

#include <optional>

/// One file of a commute route map: its id (the text form of the answer's `id`), media type,
/// name, date and web address. Value type.
struct CommuteMapFile {
    QString id;
    QString mime;
    QString name;
    QString date;
    QString webUrl;

    [[nodiscard]] static CommuteMapFile fromJson(const kjson::Object &file);
};

/// The panel's words ("" for one the answer lacks or when `labels` is no map).
struct CommuteMapLabels {
    QString title;
    QString hint;
    QString empty;
    QString formats;
    QString attach;
    QString replace;
    QString save;
    QString saved;
    QString errorFile;
    QString history;
};

/// The answer of the commute route map (`commute_map_page.php`), after a load and after an
/// upload. No answer fails the load: texts read as `kjson::str` does; `current` is the file when
/// it is a map (an empty map too) and none otherwise; `history` keeps its entries that are maps
/// (another kind reads as none); `max_bytes` is taken when it is a JSON number (cut to a whole
/// number; one beyond 64 bits reads as the default), else the default. Value type.
struct CommuteMapPage {
    static constexpr qint64 kDefaultMaxBytes = 10'485'760;

    CommuteMapLabels labels;
    std::optional<CommuteMapFile> current;
    QList<CommuteMapFile> history;
    qint64 maxBytes = kDefaultMaxBytes;

    [[nodiscard]] static CommuteMapPage fromJson(const kjson::Object &answer);
};
