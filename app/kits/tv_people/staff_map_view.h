#pragma once

#include "core/map/tile_layer.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/model/staff_pins.h"

#include <QObject>
#include <QPointer>

#include <functional>

class KMapItem;
class KMapSurface;

/// What one build of the staff map shows: the staff block (its "payload" and "map"), the
/// board's present time, the located people shown, the texts of the empty pill and of the
/// cluster badges' tooltip ("{n}" the count), and the callbacks of a pin (the person sheet) and
/// of a dense cluster (the location filter).
struct StaffMapInput {
    kjson::Object data;
    qint64 now = 0;
    QList<kjson::Object> people;
    QString emptyText;
    QString clusterText;
    std::function<void(const kjson::Object &person)> onPerson;
    std::function<void(const QString &zone)> onZone;
};

/// The lasting state of one staff map: the camera and tiles (a `KMapSurface` with the base and
/// overlay tile layers, zoom limits and start camera set at the first build), the live trails,
/// the framing key, the ready flag and the last zoom. A build asks for a framing after its
/// frame: the camera follows the shown people whenever a position changes in the fourth
/// decimal or someone comes or goes, and keeps the user's pan and zoom until then; a zoom
/// change rebuilds once (the layout follows the zoom), a move at the same zoom does not. Owned by
/// the staff board; `rebuild` asks the host view for a build. UI thread.
class StaffMapState final : public QObject {
    Q_OBJECT
public:
    /// `hold` holds the host view's rotation after a user's pan, zoom or tap on the map.
    explicit StaffMapState(std::function<void()> rebuild, std::function<void()> hold = {},
                           QObject *parent = nullptr);
    ~StaffMapState() override;

    [[nodiscard]] KMapSurface *surface() const { return m_surface; }
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] const QString &fitKeyShown() const { return m_fitKey; }
    [[nodiscard]] const staff_map::Trails &trails() const { return m_trails; }
    [[nodiscard]] bool optionsBuilt() const { return m_optionsBuilt; }
    /// The entries and layout of the last build.
    [[nodiscard]] const QList<staff_map::MapEntry> &entries() const { return m_entries; }
    [[nodiscard]] const staff_map::Layout &layout() const { return m_layout; }
    [[nodiscard]] double layoutZoom() const { return m_layoutZoom; }

    /// Builds the map for `input` in a box of `size`.
    [[nodiscard]] V2Item *build(const StaffMapInput &input, QSizeF size);
    /// The framing after a frame (see the class note); runs at once in tests.
    void refit();
    /// A tap on the cluster of these entries.
    void tapCluster(const QList<staff_map::MapEntry> &members,
                    const std::function<void(const QString &)> &onZone);

private:
    void buildOptions(const staff_map::MapSettings &cfg, QSizeF size);
    void onCamera();

    std::function<void()> m_rebuild;
    std::function<void()> m_hold;
    KMapSurface *m_surface;
    staff_map::Trails m_trails;
    QString m_fitKey;
    bool m_ready = false;
    double m_lastZoom = -1;
    bool m_optionsBuilt = false;
    bool m_refitQueued = false;
    staff_map::MapSettings m_cfg;
    QList<staff_map::MapEntry> m_entries;
    staff_map::Layout m_layout;
    double m_layoutZoom = 0;
};

/// The tile layers of a staff map's settings: the base layer (the "tiles" template, else the
/// pale base map; "max_native_zoom", 18 when below 1; up to zoom 19; two rings kept) and, when
/// "overlay_tiles" is set, the overlay ("{r}" as "2", from "overlay_min_zoom" 16 to
/// "map_max_zoom" 20; one ring), both naming "com.velmar.tv" to the tile server.
[[nodiscard]] QList<KTileLayer> staffTileLayers(const staff_map::MapSettings &cfg);

/// A mark of the staff map that runs its `onTap` when a press on it is released over it.
class StaffTapMark : public V2Item {
public:
    StaffTapMark(std::function<void()> onTap, QGraphicsItem *parent)
        : V2Item(parent), m_onTap(std::move(onTap))
    {
    }
    void tap()
    {
        if (m_onTap)
            m_onTap();
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override;

private:
    std::function<void()> m_onTap;
};

/// A pin of the staff map: the avatar in a ring of the presence colour (a red glow when live)
/// over a label pill with the zone icon, the first name (with "≈" for an approximate zone) and
/// the platform icon. 72 × 76; a tap runs `onTap`. Painted, cached by content.
class StaffPin final : public StaffTapMark {
    Q_OBJECT
public:
    StaffPin(const staff_map::MapEntry &entry, std::function<void()> onTap,
             QGraphicsItem *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool live() const { return m_live; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QString m_label;
    bool m_live = false;
    QColor m_ring;
    QColor m_zoneColor;
    QColor m_border;
    char32_t m_zoneIcon = 0;
    bool m_showZone = true;
    std::optional<char32_t> m_platform;
};

/// A cluster badge: the zone ring (or red when a member is live), the white disc with the count
/// and, when everyone is in the office, the building. 64 × 64; a tap runs `onTap`.
class StaffClusterBadge final : public StaffTapMark {
    Q_OBJECT
public:
    StaffClusterBadge(staff_map::ClusterMark badge, std::function<void()> onTap,
                      QGraphicsItem *parent = nullptr);
    [[nodiscard]] const staff_map::ClusterMark &badge() const { return m_badge; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    staff_map::ClusterMark m_badge;
};

/// A heading arrow: a triangle pointing up in a 64 × 64 box, turned by the heading (clockwise
/// from north), white-edged, filled in the person's colour. Takes no taps.
class StaffHeadingArrow final : public V2Item {
    Q_OBJECT
public:
    StaffHeadingArrow(double heading, QColor color, QGraphicsItem *parent = nullptr);
    [[nodiscard]] double heading() const { return m_heading; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    double m_heading;
    QColor m_color;
};
