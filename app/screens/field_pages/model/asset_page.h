#pragma once

#include "core/json.h"

#include <QList>
#include <QString>

namespace area::field_pages {

/// An asset's status as the server names and colours it (`color` as sent; the views read it
/// with `v18color`).
struct AssetStatus {
    QString label;
    QString color;
};

/// One asset of the list.
struct AssetRow {
    qint64 id = 0;
    QString name;
    QString photo;
    QString code;
    QString location;
    QString recordNumber;
    AssetStatus status;
};

/// The asset an asset page shows.
struct AssetDetail {
    qint64 id = 0;
    QString name;
    QString recordNumber;
    QString code;
    QString maker;
    QString model;
    QString category;
    QString quantity;
    QString location;
    QString notes;
    /// `map_zone_id` read with `kjson::integerOrHex`: the zone the asset is kept in, 0 for none.
    qint64 mapZoneId = 0;
    AssetStatus status;
};

/// One use of the asset; `when` is `started_at`, else `when`.
struct AssetUse {
    QString when;
    QString duration;
    QString who;
    QString notes;
};

/// The answer of asset_page.php: the list (with its search's `not_found`) or one asset (`mode`
/// "asset"). Texts as they come (`str`: a number as its digits, "" for none); ids and `total`
/// read with `kjson::integerOrHex`; `can_edit` only for the JSON literal true. An `assets`,
/// `photos` or `usage` that is neither a list nor null fails the load (`KShapeError`); their
/// entries that are not maps are skipped, and an `asset` or `status` that is no map reads as an
/// empty one. Value type.
struct AssetPage {
    QString mode;
    QString title;
    qint64 total = 0;
    QString notFound;
    QList<AssetRow> assets;

    AssetDetail asset;
    /// The photos' addresses.
    QList<QString> photos;
    QString usageTotal;
    bool canEdit = false;
    QList<AssetUse> usage;

    [[nodiscard]] bool assetMode() const { return mode == u"asset"; }

    [[nodiscard]] static AssetPage fromJson(const kjson::Object &answer);
};

} // namespace area::field_pages
