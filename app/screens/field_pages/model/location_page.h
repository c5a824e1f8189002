#pragma once

#include "core/json.h"
#include "core/json_read.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

namespace area::field_pages {

/// One zone of a place's plan (`drawing.shapes`), read once: `x`, `y`, `w` and `h` only as
/// finite JSON numbers (none for anything else: the plan leaves such a zone out), `current`
/// only for the flag true, the fill its `color` (six hexadecimal digits with or without "#",
/// else light slate), the label as `kjson::str`. Value type.
struct LocationPlanZone {
    std::optional<double> x;
    std::optional<double> y;
    std::optional<double> w;
    std::optional<double> h;
    bool current = false;
    QColor fill;
    QString label;

    [[nodiscard]] static LocationPlanZone fromJson(const kjson::Object &zone);
};

/// A zone, of the catalogue, of a place or the one a zone page shows. `color` as sent (the
/// views read it with `v18color`); `inactive` only for the JSON literal false in `active`,
/// `mapped` only for true.
struct LocationZone {
    qint64 id = 0;
    qint64 floorId = 0;
    QString code;
    QString label;
    QString floorName;
    QString color;
    QString notes;
    bool mapped = false;
    bool inactive = false;

    /// Whether the zone passes the catalogue's place filter (0: any) and contains `needle`
    /// (trimmed and in lower case; empty matches all) in its code, label or place name.
    [[nodiscard]] bool passes(qint64 placeFilter, const QString &needle) const;
};

/// A place of the catalogue's chips.
struct LocationFloor {
    qint64 id = 0;
    QString name;
};

/// A photo or document of the page: its file id and name.
struct LocationFile {
    qint64 id = 0;
    QString name;
};

/// A stock row of a zone.
struct LocationStock {
    QString photoUrl;
    QString code;
    QString type;
    QString name;
    QString qty;
};

/// An asset kept in a zone.
struct LocationAsset {
    qint64 id = 0;
    QString name;
    QString code;
};

/// The place a place page shows; `inactive` only for the JSON literal false in `active`.
struct LocationPlace {
    QString name;
    QString description;
    bool inactive = false;
};

/// The answer of location_page.php: the catalogue, one zone (`mode` "zone") or one place
/// (`mode` "place"). Texts as they come (`str`), ids and plan sizes read with `kjson::integerOrHex`
/// (a number truncated, else the text as an integer, else 0). A `floors`, `zones`, `photos`,
/// `place_photos`, `stock`, `documents`, `assets` or `drawing.shapes` that is neither a list nor
/// null fails the load (`KShapeError`); their entries that are not maps are skipped, and a
/// `zone`, `place`, `drawing` or `labels` that is no map reads as an empty one. The plan's
/// shapes stay the server's maps: the plan's painter reads them (location_plan.h). Value type.
struct LocationPage {
    QString title;
    QString mode;
    kjson::Labels labels;
    QList<LocationFloor> floors;
    QList<LocationZone> zones;

    LocationZone zone;
    QList<LocationFile> photos;
    QList<LocationFile> placePhotos;
    QList<LocationStock> stock;
    bool canDocuments = false;
    QList<LocationFile> documents;
    /// None when the answer has no `assets` member (null counts as an empty list).
    std::optional<QList<LocationAsset>> assets;
    QList<LocationPlanZone> planShapes;
    qint64 planWidth = 0;
    qint64 planHeight = 0;
    qint64 planBackground = 0;

    LocationPlace place;

    /// `labels[key]` when it is a text that is not empty, else `fallback`.
    [[nodiscard]] QString label(const QString &key, const QString &fallback = {}) const;

    [[nodiscard]] static LocationPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
