/*
 * Draws people on a map that outlives the items showing it. StaffMapState keeps the surface,
 * camera and trails, and each build() reads the input anew, groups the entries by screen distance
 * and returns a fresh frame with pins, cluster badges and labels. The surface reports back when it
 * is ready and when its zoom changes, and either event asks for another build on a later turn of
 * the event loop. Before readiness a plain projection stands in for the camera. Taps on pins and
 * badges first hold the rotation and then go to the callbacks or move the camera.
 */
#include "kits/tv_people/staff_map_view.h"

#include "core/json_read.h"
#include "core/map/tile_layer.h"
#include "core/map/tile_loader.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_style.h"
#include "ui/map/map_item.h"
#include "ui/theme/icons.h"

#include <QFontMetricsF>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace staff_map_view {

const QColor kLive(people_style::kLive);
const QColor kGlow = QColor::fromRgba(people_style::kLiveGlow);
const QColor kNavy(people_style::kNavy);
const QColor kMuted(people_style::kMuted);
const QColor kBorder(people_style::kLine);
const QColor kMapBackground(people_style::kPanel);
const QColor kAvatarBlue(people_style::kAvatarBlue);
const QColor kEmptyInk(people_style::kSlate);
const QColor kOfficeBlue(people_style::kOfficeBlue);
const QString kLocationOff = QStringLiteral("location_off"); // a Material icon

/// The box the map is built in: the map item, the attribution and the empty pill above it.
class Frame final : public V2Item {
public:
    explicit Frame(QSizeF size) { setSize(size); }
};

/// A painted label: one line in a box (the attribution and the empty pill).
class Label final : public V2Item {
public:
    Label(QString text, QFont font, QColor ink, QColor fill, QColor border, qreal radius,
          QMarginsF padding, std::optional<QString> icon = std::nullopt, qreal iconSize = 0)
        : m_text(std::move(text)), m_font(std::move(font)), m_ink(ink), m_fill(fill),
          m_border(border), m_radius(radius), m_padding(padding), m_icon(icon), m_iconSize(iconSize)
    {
        // The item is measured once, so its text cannot change later. With an 18 px icon, a text
        // 100 wide and side paddings of 14 and 16, the width is 26 + 100 + 30 = 156.
        const QFontMetricsF metrics(m_font);
        const qreal iconWidth = m_icon ? m_iconSize + 8 : 0;
        setSize({iconWidth + metrics.horizontalAdvance(m_text) + padding.left() + padding.right(),
                 std::max(metrics.height(), m_iconSize) + padding.top() + padding.bottom()});
        // The label takes no mouse buttons, so a press on it reaches the map underneath.
        setAcceptedMouseButtons(Qt::NoButton);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        // A fully transparent border means no pen at all, which is how the attribution is drawn
        // without an outline.
        painter->setPen(m_border.alpha() ? QPen(m_border, 1) : QPen(Qt::NoPen));
        painter->setBrush(m_fill);
        // The half-pixel inset keeps the 1 px outline inside the item's bounds.
        const QRectF box = boundingRect().adjusted(0.5, 0.5, -0.5, -0.5);
        // The radius is capped at half the height, so an oversized value such as 999 simply gives
        // round ends.
        const qreal radius = std::min(m_radius, box.height() / 2);
        painter->drawRoundedRect(box, radius, radius);
        qreal x = m_padding.left();
        if (m_icon) {
            const QRectF box(x, (m_size.height() - m_iconSize) / 2, m_iconSize, m_iconSize);
            // The icon is requested at the density of the screen times the scale of the scene, so
            // it stays sharp on an enlarged board. The factor is not allowed below 1.
            const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
            const qreal scale = std::abs(painter->worldTransform().m11());
            const QPixmap pixmap = KIcons::pixmap(*m_icon, int(std::ceil(m_iconSize)), kMuted,
                                                  std::max<qreal>(1, ratio * scale));
            painter->setRenderHint(QPainter::SmoothPixmapTransform);
            painter->drawPixmap(box, pixmap, QRectF(pixmap.rect()));
            x += m_iconSize + 8;
        }
        painter->setFont(m_font);
        painter->setPen(m_ink);
        painter->drawText(QRectF(x, 0, m_size.width() - x, m_size.height()),
                          Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
        painter->restore();
    }

private:
    QString m_text;
    QFont m_font;
    QColor m_ink;
    QColor m_fill;
    QColor m_border;
    qreal m_radius;
    QMarginsF m_padding;
    std::optional<QString> m_icon;
    qreal m_iconSize;
};

} // namespace staff_map_view

// ---- tile layers

QList<KTileLayer> staffTileLayers(const staff_map::MapSettings &cfg)
{
    QList<KTileLayer> layers;
    KTileLayer base;
    base.urlTemplate = cfg.tiles;
    // A template the maps may not fetch (no https, placeholders missing) takes the pale map.
    if (base.urlTemplate.isEmpty() || !kIsTileTemplate(base.urlTemplate))
        base.urlTemplate = kPaleTileTemplate();
    const qint64 native = cfg.maxNativeZoom;
    // Values below 1 become 18 and values above 19 become 19. The limit is applied in 64 bits
    // before the cast, so a huge setting cannot overflow the int.
    base.maxNativeZoom = native < 1 ? 18 : int(std::min<qint64>(native, 19));
    base.minZoom = 0;
    base.maxZoom = 19;
    base.keepBuffer = 2;
    base.userAgentPackage = QStringLiteral("com.velmar.tv");
    layers.append(base);
    QString overlay = cfg.overlayTiles;
    if (!overlay.isEmpty()) {
        // The density placeholder has to be filled in before the check, so that the check sees the
        // address pattern that will really be used.
        overlay.replace(QLatin1String("{r}"), QLatin1String("2"));
        // An overlay that fails the check is left out, whereas the base layer falls back to the
        // pale map: the map can do without the one but not the other.
        if (kIsTileTemplate(overlay)) {
            const double top = cfg.mapMaxZoom.value_or(20);
            KTileLayer layer;
            layer.urlTemplate = overlay;
            // The lower limit is rounded to the nearest level and the upper one is rounded down:
            // settings of 15.6 and 18.7 give 16 and 18.
            layer.minZoom = int(std::lround(cfg.overlayMinZoom.value_or(16)));
            layer.maxZoom = int(std::floor(top));
            layer.maxNativeZoom = int(std::floor(top));
            layer.keepBuffer = 1;
            layer.tilePixels = 512; // "{r}" 2: double-density tiles
            layer.userAgentPackage = QStringLiteral("com.velmar.tv");
            layers.append(layer);
        }
    }
    return layers;
}

// ---- state

StaffMapState::StaffMapState(std::function<void()> rebuild, std::function<void()> hold,
                             QObject *parent)
    : QObject(parent), m_rebuild(std::move(rebuild)), m_hold(std::move(hold)),
      m_surface(new KMapSurface(this))
{
    // The surface is a child of this object, and the connections name this object as their
    // context, so no callback runs after the state is gone.
    connect(m_surface, &KMapSurface::ready, this, [this] {
        m_ready = true;
        // The rebuild waits for the next turn of the event loop, so it does not run inside the
        // surface's own signal. m_ready is set at once, and that build can already use the real
        // projection.
        QTimer::singleShot(0, this, [this] {
            if (m_rebuild)
                m_rebuild();
        });
    });
    connect(m_surface, &KMapSurface::cameraChanged, this, [this](bool gesture) {
        // Moves made by the user hold the rotation; moves made by code, such as a refit, do not.
        if (gesture && m_hold)
            m_hold();
        onCamera();
    });
}

StaffMapState::~StaffMapState() = default;

void StaffMapState::onCamera()
{
    // Clusters depend on the distances between entries on screen. A pan shifts all of them alike,
    // so only a new zoom level calls for a new layout.
    const double zoom = m_surface->core().zoom();
    if (zoom == m_lastZoom)
        return;
    // The zoom is noted before the rebuild is queued, so further signals at the same level do not
    // queue more.
    m_lastZoom = zoom;
    QTimer::singleShot(0, this, [this] {
        if (m_rebuild)
            m_rebuild();
    });
}

// Called once in the life of the state, guarded by m_optionsBuilt, because a repeat would add the
// tile layers a second time. build() must have filled m_entries first, as the start camera depends
// on them.
void StaffMapState::buildOptions(const staff_map::MapSettings &cfg, QSizeF size)
{
    KMapCore &core = m_surface->core();
    core.setZoomRange(cfg.minZoom.value_or(5), cfg.mapMaxZoom.value_or(18));
    core.setBackground(staff_map_view::kMapBackground);
    for (const KTileLayer &layer : staffTileLayers(cfg))
        core.addLayer(layer);
    QList<KLatLng> points;
    for (const staff_map::MapEntry &e : std::as_const(m_entries))
        points.append(e.pos);
    const staff_map::Target home = staff_map::target(cfg, points);
    // The surface takes its size first (and reports ready after this turn), so that the start
    // camera can be fitted.
    m_surface->setViewport(size.toSize());
    // The home target is set in every case and stays in force for no entry or a single one. Two or
    // more entries are then fitted as a group.
    core.moveTo(home.centre, home.zoom);
    // The margins are left 60, top 70, right 60 and bottom 72, so a 1000 by 700 viewport leaves
    // 880 by 558 for the points.
    if (points.size() > 1)
        core.fitBounds(KLatLngBounds::around(points), QMarginsF(60, 70, 60, 72),
                       cfg.minZoom.value_or(5), cfg.maxZoom.value_or(16));
    m_surface->requestTiles();
    // The key of the fitted entries is stored so that the first refit() does not move the camera
    // again unless the entries have changed meanwhile.
    m_fitKey = staff_map::fitKey(m_entries);
    m_optionsBuilt = true;
}

// Moves the camera when the set of entries, as summed up by fitKey(), differs from the one last
// fitted. With an equal key the camera stays where the user left it.
void StaffMapState::refit()
{
    // Nothing is lost by returning here, since the ready signal brings another build, and that one
    // queues a refit.
    if (!m_ready)
        return;
    const QString key = staff_map::fitKey(m_entries);
    if (key == m_fitKey)
        return;
    m_fitKey = key;
    if (m_surface->core().viewport().isEmpty()) {
        // The camera cannot be moved yet: the next frame tries again.
        m_fitKey.clear();
        return;
    }
    QList<KLatLng> points;
    for (const staff_map::MapEntry &e : std::as_const(m_entries))
        points.append(e.pos);
    // Bounds around no point or a single one have no extent to fit, so those cases go to the
    // target worked out from the settings.
    if (points.size() <= 1) {
        const staff_map::Target home = staff_map::target(m_cfg, points);
        m_surface->moveTo(home.centre, home.zoom);
    } else {
        m_surface->fitBounds(KLatLngBounds::around(points), QMarginsF(60, 70, 60, 72),
                             m_cfg.minZoom.value_or(5), m_cfg.maxZoom.value_or(16));
    }
}

// Every tap on a badge holds the rotation first, whatever follows. The model then decides between
// handing a zone to the callback, centring on one spot, or fitting the members.
void StaffMapState::tapCluster(const QList<staff_map::MapEntry> &members,
                               const std::function<void(const QString &)> &onZone)
{
    if (m_hold)
        m_hold();
    const staff_map::ClusterTap tap = staff_map::tapCluster(members);
    switch (tap.kind) {
    case staff_map::ClusterTap::Kind::Zone:
        if (onZone)
            onZone(tap.zone);
        return;
    case staff_map::ClusterTap::Kind::Focus:
        // The tap goes straight to zoom 18 around the given centre instead of fitting bounds.
        m_surface->moveTo(tap.centre, 18);
        return;
    case staff_map::ClusterTap::Kind::Fit:
        // Without points there is nothing to fit, and without a viewport there is no size to fit
        // them into, so the tap then does no more than hold. The limit of 18 lets a tap go closer
        // than the fallback limit of 16 for the overall view.
        if (!tap.points.isEmpty() && !m_surface->core().viewport().isEmpty())
            m_surface->fitBounds(KLatLngBounds::around(tap.points), QMarginsF(60, 70, 60, 72), 0,
                                 18);
        return;
    }
}

// The steps build on each other: the settings and entries come first, then the trails and the
// one-time options that read them, then the layout, and last the items that are placed by it. The
// returned frame belongs to the caller, while the surface stays here for the next build.
V2Item *StaffMapState::build(const StaffMapInput &input, QSizeF size)
{
    using namespace staff_map_view;
    using staff_map::MapEntry;
    m_cfg = staff_map::MapSettings::fromJson(kjson::object(input.data, "map"));
    const kjson::Object payload = staff_map::payloadOf(input.data);
    m_entries = staff_map::mapEntries(input.people, input.now, kjson::integer(payload, "online_s"));
    // The trails are carried from build to build and extended with the current entries, so they
    // must be updated after m_entries is replaced and before the lines are drawn.
    staff_map::updateTrails(m_trails, m_entries, input.now, m_cfg.trailMaxPoints,
                            m_cfg.trailMaxAgeS);
    if (!m_optionsBuilt)
        buildOptions(m_cfg, size);
    // A refit can move the camera and so trigger another rebuild, which must not happen in the
    // middle of this one. The flag merges several builds in one turn into a single refit, which
    // reads the entries as they are when it runs.
    if (m_ready && !m_refitQueued) {
        m_refitQueued = true;
        QTimer::singleShot(0, this, [this] {
            m_refitQueued = false;
            refit();
        });
    }

    auto *frame = new Frame(size);
    auto *map = new KMapItem(m_surface, size, frame);
    KMapCore &core = m_surface->core();

    // The layout: screen offsets from the camera once the map has been drawn, else a plain
    // projection at the home zoom.
    QList<QPointF> offsets;
    offsets.reserve(m_entries.size());
    // Before the surface is ready, one degree counts as 1000 units with north upwards: latitude 10
    // and longitude 20 become (20000, -10000). Entries 0.01 degrees apart are then 10 units apart.
    for (const MapEntry &e : std::as_const(m_entries))
        offsets.append(m_ready ? core.project(e.pos)
                               : QPointF(1000 * e.pos.lng, -1000 * e.pos.lat));
    // The zoom handed to the layout has to match the projection chosen above: the camera's own
    // once ready, the home zoom before that.
    m_layoutZoom = m_ready ? core.zoom() : m_cfg.homeZoom.value_or(11);
    m_layout = staff_map::layout(m_entries, offsets, m_layoutZoom);

    // Accuracy circles and heading arrows of the single pins, from zoom 15.
    QList<KMapCircle> circles;
    QList<std::pair<KLatLng, StaffHeadingArrow *>> arrows;
    // Before readiness the camera's zoom says nothing about what is shown, so circles and arrows
    // wait for the build after it.
    if (m_ready && core.zoom() >= 15) {
        for (const int i : std::as_const(m_layout.singles)) {
            const MapEntry &e = m_entries[i];
            const QColor colour = e.colour.value_or(kLive);
            if (staff_map::hasCircle(e)) {
                QColor fill = colour;
                fill.setAlphaF(0.1);
                QColor line = colour;
                line.setAlphaF(0.55);
                circles.append(KMapCircle{e.pos, double(staff_map::accuracy(e)), fill, line, 1});
            }
            // Arrows are only collected here. They become markers after the circles and trails are
            // set and before any badge or pin is added.
            if (const std::optional<double> heading = staff_map::arrowHeading(e))
                arrows.append({e.pos, new StaffHeadingArrow(*heading, colour)});
        }
    }
    // Called even with an empty list, because the core outlives each build and would otherwise
    // keep the circles of the last one. The trail lines further down follow the same rule.
    core.setCircles(circles);

    // Dashed live trails.
    QList<KMapPolyline> lines;
    for (const MapEntry &e : std::as_const(m_entries)) {
        const auto trail = m_trails.constFind(e.key);
        // A line needs two points, so an entry with a single recorded position draws no trail yet.
        if (trail == m_trails.constEnd() || trail->size() < 2)
            continue;
        KMapPolyline line;
        for (const staff_map::TrailPoint &p : *trail)
            line.points.append(p.pos);
        line.colour = e.colour.value_or(kLive);
        line.width = 4;
        line.dash = {10, 8};
        lines.append(line);
    }
    core.setPolylines(lines);

    // Qt paints later siblings of equal depth on top, so the order of adding matters: arrows, then
    // cluster badges, then the single pins.
    for (const auto &[pos, arrow] : arrows)
        map->addMarker(arrow, pos);
    for (const QList<int> &cluster : std::as_const(m_layout.clusters)) {
        QList<MapEntry> members;
        // The badge stands at the mean position of its members: latitudes 10.0 and 10.2 put it at
        // 10.1.
        double lat = 0, lng = 0;
        for (const int i : cluster) {
            members.append(m_entries[i]);
            lat += m_entries[i].pos.lat;
            lng += m_entries[i].pos.lng;
        }
        // The callback and the members are copied into the closure because a tap comes long after
        // the input reference has ended, and the next build replaces m_entries.
        const auto onZone = input.onZone;
        auto *badge =
            new StaffClusterBadge(staff_map::clusterMark(members, input.clusterText),
                                  [this, members, onZone] { tapCluster(members, onZone); });
        map->addMarker(badge, KLatLng{lat / cluster.size(), lng / cluster.size()});
    }
    // The single pins are added in two passes, the live ones second, so that a live person is not
    // covered by a neighbour who is not.
    for (const bool live : {false, true}) {
        for (const int i : std::as_const(m_layout.singles)) {
            const MapEntry &e = m_entries[i];
            if ((e.status == u"live") != live)
                continue;
            // The callback and the person are copied for the same reason as with the clusters: the
            // pin must not depend on the entry list of this build.
            const auto onPerson = input.onPerson;
            const kjson::Object person = e.person;
            auto *pin = new StaffPin(e, [this, onPerson, person] {
                if (m_hold)
                    m_hold();
                if (onPerson)
                    onPerson(person);
            });
            // An entry the layout did not spread has no value in the map and gets a default offset
            // of zero, so its pin stays on the true position.
            map->addMarker(pin, e.pos, m_layout.spread.value(e.key));
        }
    }

    // An empty attribution falls back to the credit of the pale map, so the corner label is not
    // left blank by the settings.
    QString attribution = m_cfg.attribution;
    if (attribution.isEmpty())
        attribution = kPaleTileCredit();
    QColor veil(Qt::white);
    veil.setAlphaF(0.7);
    auto *credit = new Label(attribution, vaduFont(people_style::kMapCreditPx), kMuted, veil,
                             Qt::transparent, 0, QMarginsF(4, 1, 4, 1));
    credit->setParentItem(frame);
    credit->setPos(size.width() - credit->size().width(), size.height() - credit->size().height());

    // The message needs both conditions: no entry on the map and a text from the caller. An empty
    // text therefore switches the pill off.
    if (m_entries.isEmpty() && !input.emptyText.isEmpty()) {
        QColor fill(Qt::white);
        fill.setAlphaF(0.95);
        auto *pill =
            new Label(input.emptyText, vaduFont(people_style::kMapEmptyPillPx, 800), kEmptyInk,
                      fill, kBorder, 999, QMarginsF(14, 8, 16, 8), kLocationOff, 18);
        pill->setParentItem(frame);
        // The pill is centred 16 px below the top edge: 200 wide in an 800 wide frame, it starts
        // at 300.
        pill->setPos((size.width() - pill->size().width()) / 2, 16);
    }
    return frame;
}

// ---- tap mark

void StaffTapMark::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // Accepting the press makes this item receive the matching release, and it keeps the press
    // from reaching the map below as the start of a drag.
    event->accept();
}

void StaffTapMark::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A tap counts only if the button is released inside the mark, so the user can still cancel by
    // sliding off it.
    if (boundingRect().contains(event->pos()))
        tap();
}

// ---- pin

StaffPin::StaffPin(const staff_map::MapEntry &entry, std::function<void()> onTap,
                   QGraphicsItem *parent)
    : StaffTapMark(std::move(onTap), parent)
{
    using namespace staff_map_view;
    setSize({72, 76});
    // The drawing is kept as a pixmap and reused while the map moves. The pin's look is fixed in
    // this constructor; code that changed it later would have to call update().
    setCacheMode(DeviceCoordinateCache);
    setCursor(Qt::PointingHandCursor);
    m_live = entry.status == u"live";
    m_ring = staff_map::statusColor(entry.status);
    const QString zone = staff_map::zone(entry.person, true);
    const QColor person = entry.colour.value_or(kAvatarBlue);
    m_zoneColor = staff_map::zoneColor(zone);
    m_showZone = zone != u"unknown";
    // The label's outline takes the zone colour, or the person's own colour when the zone is
    // unknown. In that case the zone icon is left out as well.
    m_border = m_showZone ? m_zoneColor : person;
    m_zoneIcon = staff_map::zoneIcon(zone);
    // The short first name goes on the label, and the full name is kept for the tooltip.
    m_label = staff_map::firstName(entry.name);
    if (entry.zoneApprox)
        m_label += QStringLiteral("≈");
    if (!entry.platform.isEmpty())
        m_platform = staff_map::platformIcon(entry.platform);
    VaduAvatar::Options options;
    options.ring = m_ring;
    options.background = person;
    auto *avatar = new VaduAvatar(&entry.person, 44, options, this);
    // At (14, 4) with a side of 44 the avatar is centred on (36, 26), the same point paint() uses
    // for the ring. The ring's radius of 24 then shows 2 px around it, so these numbers have to
    // change together.
    avatar->setPos(14, 4);
    if (!m_label.isEmpty())
        setToolTip(entry.name);
}

void StaffPin::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    using namespace staff_map_view;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QPointF centre(36, 26);
    if (m_live) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(kGlow);
        painter->drawEllipse(centre, 24 + 6, 24 + 6);
    }
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_ring);
    painter->drawEllipse(centre, 24, 24);

    // The label pill.
    const QFont font = vaduFont(people_style::kPinLabelPx, 900);
    const QFontMetricsF metrics(font);
    const qreal iconSide = 10;
    qreal content = 0;
    if (m_showZone)
        content += iconSide + 3;
    if (m_platform)
        content += 3 + iconSide;
    // The text gets what the icons and the 6 px side paddings leave of the 72 px. With both icons
    // that is 72 - 12 - 26 = 34, and a longer name is cut with an ellipsis.
    const qreal maxText = 72 - 12 - content;
    const QString text = metrics.elidedText(m_label, Qt::ElideRight, maxText);
    const qreal textWidth = metrics.horizontalAdvance(text);
    // With the zone icon alone and a text 20 wide the pill is 13 + 20 + 12 = 45 wide and starts at
    // 13.5.
    const qreal width = std::min<qreal>(72, content + textWidth + 12);
    const QRectF pill((72 - width) / 2, 54, width, 20);
    painter->setPen(QPen(m_border, 1.5));
    painter->setBrush(m_live ? kLive : QColor(Qt::white));
    // The inset is half the 1.5 px outline, so the stroke stays within the pill. The radius
    // shrinks by the same amount, from 10 to 9.25.
    painter->drawRoundedRect(pill.adjusted(0.75, 0.75, -0.75, -0.75), 9.25, 9.25);
    qreal x = pill.left() + 6;
    const qreal iconTop = pill.center().y() - iconSide / 2;
    if (m_showZone) {
        VaduIcon{m_zoneIcon}.paint(*painter, QRectF(x, iconTop, iconSide, iconSide), iconSide,
                                   m_live ? QColor(Qt::white) : m_zoneColor);
        x += iconSide + 3;
    }
    painter->setFont(font);
    painter->setPen(m_live ? QColor(Qt::white) : kNavy);
    painter->drawText(QRectF(x, pill.top(), textWidth + 1, pill.height()),
                      Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    x += textWidth;
    if (m_platform) {
        // These steps along x repeat the widths summed into content above; a changed gap must be
        // changed in both places or the text and icons drift apart.
        x += 3;
        VaduIcon{*m_platform}.paint(*painter, QRectF(x, iconTop, iconSide, iconSide), iconSide,
                                    m_live ? QColor(Qt::white) : kMuted);
    }
    painter->restore();
}

// ---- cluster badge

StaffClusterBadge::StaffClusterBadge(staff_map::ClusterMark badge, std::function<void()> onTap,
                                     QGraphicsItem *parent)
    : StaffTapMark(std::move(onTap), parent), m_badge(std::move(badge))
{
    setSize({64, 64});
    setCacheMode(DeviceCoordinateCache);
    setCursor(Qt::PointingHandCursor);
    if (!m_badge.tooltip.isEmpty())
        setToolTip(m_badge.tooltip);
}

void StaffClusterBadge::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    using namespace staff_map_view;
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal s = m_badge.size;
    const QRectF circle(32 - s / 2, 32 - s / 2, s, s);
    painter->setPen(Qt::NoPen);
    painter->setBrush(m_badge.live ? kLive : QColor(Qt::white));
    painter->drawEllipse(circle);
    // The slices start 3 px inside the circle, which leaves a rim in the live colour or in white.
    const QRectF inner = circle.adjusted(3, 3, -3, -3);
    // Pie slices from the top, clockwise (Qt counts angles anticlockwise in 1/16 degrees).
    double start = 90;
    for (const staff_map::ClusterMark::Segment &segment : std::as_const(m_badge.segments)) {
        const double sweep = segment.share * 360;
        painter->setBrush(segment.color);
        // The running angle is kept as a double and rounded only for the call, so rounding errors
        // do not add up over many slices. A first share of 0.25 starts at 1440 and spans -1440,
        // and the next slice starts at 0.
        painter->drawPie(inner, int(std::lround(start * 16)), -int(std::lround(sweep * 16)));
        start -= sweep;
    }
    // The white disc covers the middle of the slices, so a ring remains. For a badge size of 50 it
    // is 33 across.
    const qreal disc = s * 0.66;
    painter->setBrush(Qt::white);
    painter->drawEllipse(QPointF(32, 32), disc / 2, disc / 2);
    const QFont font = vaduFont(people_style::kClusterCountPx, 900);
    const QFontMetricsF metrics(font);
    const QString count = QString::number(m_badge.count);
    const qreal textHeight = 14;
    const qreal iconSide = 10;
    // The icon and number are centred as one column: 10 + 1 + 14 = 25 puts its top at 19.5, and
    // the number alone starts at 25.
    const qreal column = m_badge.allOffice ? iconSide + 1 + textHeight : textHeight;
    qreal y = 32 - column / 2;
    if (m_badge.allOffice) {
        VaduIcon{0xF1AD}.paint(*painter, QRectF(32 - iconSide / 2, y, iconSide, iconSide), iconSide,
                               kOfficeBlue);
        y += iconSide + 1;
    }
    painter->setFont(font);
    painter->setPen(kNavy);
    painter->drawText(QRectF(0, y, 64, textHeight), Qt::AlignCenter | Qt::TextSingleLine, count);
    painter->restore();
}

// ---- heading arrow

StaffHeadingArrow::StaffHeadingArrow(double heading, QColor color, QGraphicsItem *parent)
    : V2Item(parent), m_heading(heading), m_color(std::move(color))
{
    setSize({64, 64});
    // The arrow lets presses through, so it does not block the pin or the map around it.
    setAcceptedMouseButtons(Qt::NoButton);
    // Turning around the middle of the box makes the tip circle the person's position. The path is
    // drawn pointing up, and Qt turns positive angles clockwise, so a heading of 90 points right.
    setTransformOriginPoint(32, 32);
    setRotation(heading);
}

void StaffHeadingArrow::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    QPainterPath path;
    path.moveTo(32, 2);
    path.lineTo(40, 16);
    path.lineTo(24, 16);
    path.closeSubpath();
    // The white outline is stroked first and the fill covers its inner half, so 1.5 px of white
    // remains outside the shape and sets it off from the map.
    painter->strokePath(path, QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter->fillPath(path, m_color);
    painter->restore();
}
