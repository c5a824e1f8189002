// The live map's frame: the top bar (back, logo, title, company picker, panels and theme
// buttons, Japan clock, language buttons), the zone between and the footer, with the palette
// and the shared row pieces.
#include "core/json_read.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/live_map.h"
#include "kits/tv_maps/live_map_map.h"
#include "kits/tv_maps/maps_style.h"
#include "ui/map/map_item.h"
#include "ui/theme/icons.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsProxyWidget>
#include <QGraphicsSceneMouseEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPixmap>
#include <QPointer>

#include <cmath>

namespace {

// Height left free under the lists.
constexpr double kListSlack = 22;

constexpr qreal kLangFont = 10.9;
constexpr qreal kClockDate = 10.5;
// The menu uses this height twice: as the least height of an entry and, times the number of
// entries, as the height of the whole list. Both must stay the same, or the panel no longer fits
// its entries.
constexpr qreal kMenuEntry = 48;
constexpr qreal kFootGap = 14;
const QColor kLiveOn = QColor(maps_style::kLiveMapFrameLiveOn);
const QColor kLiveOff = QColor(maps_style::kLiveMapFrameLiveOff);
const QColor kCursorFrame = QColor(maps_style::kLiveMapFrameCursorFrame);
const QColor kSelectedLangDark = QColor(maps_style::kLiveMapFrameSelectedLangDark);

// Fills one LmPalette for the dark look. darkSet calls it once and keeps the result, so a colour
// changed here shows in everything that reads the dark palette.
LmPalette makeDark()
{
    LmPalette p;
    p.dark = true;
    p.stopPending = {QColor(maps_style::kMakeDarkStopPendingBlack),
                     QColor(maps_style::kMakeDarkStopPendingLightGray),
                     QColor(maps_style::kMakeDarkStopPendingLightGray)};
    p.blue = QColor(maps_style::kMakeDarkBlueDodgerBlue);
    p.stopDone = QColor(maps_style::kMakeDarkStopDoneMediumSpringGreen);
    p.red = QColor(maps_style::kMakeDarkRedCrimson);
    p.orange = QColor(maps_style::kMakeDarkOrangeOrange);
    p.green = QColor(maps_style::kMakeDarkGreenMediumSpringGreen);
    p.amber = QColor(maps_style::kMakeDarkAmberOrange);
    p.slate = QColor(maps_style::kMakeDarkSlateSlateGray);
    p.violet = QColor(maps_style::kMakeDarkVioletMediumPurple);
    p.toneGreen = QColor(maps_style::kMakeDarkToneGreenMediumSpringGreen);
    p.toneAmber = QColor(maps_style::kMakeDarkToneAmberGoldenrod);
    p.toneSlate = QColor(maps_style::kMakeDarkToneSlateLightSlateGray);
    p.toneOrange = QColor(maps_style::kMakeDarkToneOrangeChocolate);
    p.toneRed = QColor(maps_style::kMakeDarkToneRedSalmon);
    p.toneBlue = QColor(maps_style::kMakeDarkToneBlueCornflowerBlue);
    p.toneViolet = QColor(maps_style::kMakeDarkToneVioletPlum);
    p.toneTeal = QColor(maps_style::kMakeDarkToneTealTurquoise);
    p.frameFill = QColor(maps_style::kMakeDarkFrameFillBlack);
    p.ink = QColor(maps_style::kMakeDarkInkAliceBlue);
    p.inkSoft = QColor(maps_style::kMakeDarkInkSoftLightSteelBlue);
    p.inkMuted = QColor(maps_style::kMakeDarkInkMutedLightSteelBlue);
    // The panel inks carry their own alpha, so they go through fromRgba. The QColor constructor
    // that takes a QRgb ignores the alpha byte and would make the panels opaque.
    p.panel = QColor::fromRgba(maps_style::kMakeDarkPanelBlackAlpha86);
    p.panelHead = QColor::fromRgba(maps_style::kMakeDarkPanelHeadBlackAlpha92);
    p.line = QColor(maps_style::kMakeDarkLineDarkSlateBlue);
    p.rowLine = QColor(maps_style::kMakeDarkRowLineBlack);
    p.hover = QColor(maps_style::kMakeDarkHoverBlack);
    // The three inks go, in this order, to the gradient stops 0, 0.6 and 1 in Ground::draw. They
    // must be opaque for Ground to keep its picture; a translucent one makes it draw afresh at
    // each paint.
    p.bar = {QColor(maps_style::kMakeDarkBarBlack), QColor(maps_style::kMakeDarkBarDarkSlateBlue),
             QColor(maps_style::kMakeDarkBarBlack2)};
    p.barLine = QColor(maps_style::kMakeDarkBarLineDarkSlateBlue);
    p.barInk = QColor(maps_style::kMakeDarkBarInkWhite);
    p.kicker = QColor(maps_style::kMakeDarkKickerDarkTurquoise);
    p.btnLine = QColor(maps_style::kMakeDarkBtnLineDarkSlateBlue);
    p.btnBg = QColor(maps_style::kMakeDarkBtnBgBlack);
    p.accent = QColor(maps_style::kMakeDarkAccentDarkTurquoise);
    p.halo = QColor(maps_style::kMakeDarkHaloBlack);
    p.roleBg = QColor(maps_style::kMakeDarkRoleBgBlack);
    p.mapBg = QColor(maps_style::kMakeDarkMapBgBlack);
    return p;
}

LmPalette makeLight()
{
    LmPalette p;
    p.dark = false;
    p.stopPending = {QColor(maps_style::kMakeLightStopPendingBlack),
                     QColor(maps_style::kMakeLightStopPendingWhiteSmoke),
                     QColor(maps_style::kMakeLightStopPendingDarkSlateGray)};
    p.blue = QColor(maps_style::kMakeLightBlueRoyalBlue);
    p.stopDone = QColor(maps_style::kMakeLightStopDoneForestGreen);
    p.red = QColor(maps_style::kMakeLightRedCrimson);
    p.orange = QColor(maps_style::kMakeLightOrangeOrangeRed);
    p.green = QColor(maps_style::kMakeLightGreenForestGreen);
    p.amber = QColor(maps_style::kMakeLightAmberChocolate);
    p.slate = QColor(maps_style::kMakeLightSlateLightSlateGray);
    p.violet = QColor(maps_style::kMakeLightVioletBlueViolet);
    p.toneGreen = QColor(maps_style::kMakeLightToneGreenSeaGreen);
    p.toneAmber = QColor(maps_style::kMakeLightToneAmberChocolate);
    p.toneSlate = QColor(maps_style::kMakeLightToneSlateSlateGray);
    p.toneOrange = QColor(maps_style::kMakeLightToneOrangeChocolate);
    p.toneRed = QColor(maps_style::kMakeLightToneRedFirebrick);
    p.toneBlue = QColor(maps_style::kMakeLightToneBlueRoyalBlue);
    p.toneViolet = QColor(maps_style::kMakeLightToneVioletBlueViolet);
    p.toneTeal = QColor(maps_style::kMakeLightToneTealTeal);
    p.frameFill = QColor(maps_style::kMakeLightFrameFillAliceBlue);
    p.ink = QColor(maps_style::kMakeLightInkBlack);
    p.inkSoft = QColor(maps_style::kMakeLightInkSoftDarkSlateGray);
    p.inkMuted = QColor(maps_style::kMakeLightInkMutedSlateGray);
    p.panel = QColor::fromRgba(maps_style::kMakeLightPanelWhiteAlpha90);
    p.panelHead = QColor::fromRgba(maps_style::kMakeLightPanelHeadAliceBlueAlpha92);
    p.line = QColor::fromRgba(maps_style::kMakeLightLineBlackAlpha14);
    p.rowLine = QColor::fromRgba(maps_style::kMakeLightRowLineBlackAlpha8);
    p.hover = QColor::fromRgba(maps_style::kMakeLightHoverRoyalBlueAlpha8);
    // The same ink at all three stops makes the light bar flat, though it still goes through the
    // gradient code.
    p.bar = {QColor(maps_style::kMakeLightBarWhite), QColor(maps_style::kMakeLightBarWhite),
             QColor(maps_style::kMakeLightBarWhite)};
    p.barLine = QColor(maps_style::kMakeLightBarLineGainsboro);
    p.barInk = QColor(maps_style::kMakeLightBarInkBlack);
    p.kicker = QColor(maps_style::kMakeLightKickerSteelBlue);
    p.btnLine = QColor(maps_style::kMakeLightBtnLineLightGray);
    p.btnBg = QColor(maps_style::kMakeLightBtnBgWhiteSmoke);
    p.accent = QColor(maps_style::kMakeLightAccentSteelBlue);
    p.halo = QColor(maps_style::kMakeLightHaloWhite);
    p.roleBg = QColor(maps_style::kMakeLightRoleBgAliceBlue);
    p.mapBg = QColor(maps_style::kMakeLightMapBgWhiteSmoke);
    return p;
}

/// The grounds' pictures that `Ground` keeps, by size and palette.
QHash<QByteArray, QImage> &keptGrounds()
{
    // One store shared by every Ground. It is emptied when it already holds eight pictures and a
    // ninth is due, and by forgetKeptPictures.
    static QHash<QByteArray, QImage> grounds;
    return grounds;
}

/// The bar's and the footer's ground: the palette's gradient with a line at one edge and, for
/// the bar, a soft shadow below.
class Ground final : public V2Item {
public:
    // Keeps a reference to the palette, not a copy, so the palette must outlive the item. The sets
    // from darkSet and lightSet do, being static.
    Ground(const LmPalette &palette, bool lineBelow) : m_palette(palette), m_below(lineBelow) {}

    // Takes the kept picture when paintKept can use one and otherwise draws in place. paintKept
    // must paint nothing when it returns false, or the ground would be laid down twice.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (!paintKept(*painter))
            draw(*painter);
    }

private:
    void draw(QPainter &painter) const
    {
        const QRectF box(QPointF(), m_size);
        // Alignments (-1, -0.4) to (1, 0.4) of the box.
        QLinearGradient gradient(QPointF(0, box.height() * 0.3),
                                 QPointF(box.width(), box.height() * 0.7));
        // The stops are matched to the palette's bar inks by index, so the two lists need the same
        // length and order.
        constexpr std::array<qreal, 3> kStops{0, 0.6, 1};
        for (std::size_t i = 0; i < kStops.size(); ++i)
            gradient.setColorAt(kStops[i], m_palette.bar[i]);
        painter.fillRect(box, gradient);
        // The line lies along the edge that touches the zone: the bottom row for the bar, the top
        // one for the footer. For a bar 54 high it fills from 53 to 54.
        const qreal y = m_below ? box.height() - 1 : 0;
        painter.fillRect(QRectF(0, y, box.width(), 1), m_palette.barLine);
    }

    /// Lays down the ground from a picture drawn once per size and palette. Only when that
    /// gives the very pixels of a drawing in place: opaque inks, a box of whole pixels across,
    /// a painter moved by whole pixels and composing over, a device of one pixel per point.
    /// The rows the box covers in full are the picture's; a row it covers in part (a box of
    /// a fractional height) blends with what lies beneath and is drawn in place.
    bool paintKept(QPainter &painter) const
    {
        // Each condition guards the match between picture and drawing. A ground moved to x = 10.5,
        // for instance, would have its picture resampled between pixels, so it is drawn in place
        // instead.
        const QTransform world = painter.worldTransform();
        const QPaintDevice *device = painter.device();
        if (world.type() > QTransform::TxTranslate || !device || device->devicePixelRatioF() != 1 ||
            painter.opacity() != 1 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver ||
            world.dx() != std::floor(world.dx()) || world.dy() != std::floor(world.dy()) ||
            m_size.width() != std::floor(m_size.width()) || m_palette.barLine.alpha() != 255 ||
            std::any_of(m_palette.bar.cbegin(), m_palette.bar.cend(),
                        [](const QColor &ink) { return ink.alpha() != 255; }))
            return false;
        // Rounds the height down to the rows covered in full: a box of 1920 by 54.4 gives a
        // picture of 1920 by 54, and the remaining 0.4 of a row is drawn further down.
        const QSize whole(int(m_size.width()), int(std::floor(m_size.height())));
        if (whole.isEmpty())
            return false;
        QHash<QByteArray, QImage> &kept = keptGrounds();
        // The key must hold everything that draw reads, plus the render hints. An input left out
        // would let one ground show the picture of another.
        V2PaintKey key;
        key.add(m_size);
        key.add(m_below);
        for (const QColor &ink : m_palette.bar)
            key.add(ink);
        key.add(m_palette.barLine);
        key.add(int(painter.renderHints()));
        auto found = kept.constFind(key.bytes());
        if (found == kept.constEnd()) {
            // The bar and the footer of each palette and size in use.
            if (kept.size() >= 8)
                kept.clear();
            // Opaque through and through: laid down as a copy.
            QImage picture(whole, QImage::Format_RGB32);
            QPainter into(&picture);
            into.setRenderHints(painter.renderHints());
            draw(into);
            // Closes the painter before the image is moved into the store, since a painter must
            // not stay open on an image that is handed on.
            into.end();
            found = kept.insert(key.bytes(), std::move(picture));
        }
        painter.save();
        // The world transform is a move by whole pixels here, so the picture can be laid at that
        // offset in device pixels with no transform left.
        painter.resetTransform();
        painter.drawImage(QPointF(world.dx(), world.dy()), *found);
        painter.restore();
        // Draws the partly covered last row, clipped to the strip just below the picture. Both
        // passes take the gradient and the line from the full m_size, so the two parts join. With
        // a height of 54.4 the clip runs from 54 to 55.
        if (m_size.height() > whole.height()) {
            painter.save();
            painter.setClipRect(QRectF(0, whole.height(), whole.width(), 1), Qt::IntersectClip);
            draw(painter);
            painter.restore();
        }
        return true;
    }

    const LmPalette &m_palette;
    bool m_below;
};

/// The zone between the bar and the footer: a box of the frame's fill under the map and the
/// dock. The map lays an opaque picture over every device pixel of its box but those along its
/// edges, which it may share with what lies beneath; the fill is left out under the rest.
class Zone final : public V2Box {
public:
    using V2Box::V2Box;
    /// The map item over the zone, or none.
    void coverBy(QGraphicsObject *map) { m_map = map; }
    // Paints the box as V2Box does, but cuts out the pixels the map is sure to cover. When covered
    // gives nothing, the whole box is painted, which costs more but looks the same.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        const QTransform world = painter->worldTransform();
        const std::optional<QRect> under = covered(*painter);
        if (!under) {
            V2Box::paint(painter, option, widget);
            return;
        }
        // The box in device pixels, one pixel wider on every side, so that the clip below does not
        // shave the box's own edges.
        const QRect all = world.mapRect(boundingRect()).toAlignedRect().adjusted(-1, -1, 1, 1);
        painter->save();
        painter->resetTransform();
        // The region is in device pixels, so it is set while the transform is reset; the transform
        // then comes back for the box's own painting. Intersecting keeps any clip the painter
        // already had.
        painter->setClipRegion(QRegion(all).subtracted(QRegion(*under)), Qt::IntersectClip);
        painter->setWorldTransform(world);
        V2Box::paint(painter, option, widget);
        painter->restore();
    }

private:
    /// The device pixels the map covers in full, two pixels in from its box on every side.
    [[nodiscard]] std::optional<QRect> covered(const QPainter &painter) const
    {
        // Gives null when no map is set, when the map item has been destroyed, or when it is not a
        // KMapItem. The test below then has the zone paint its whole fill.
        const auto *map = qobject_cast<const KMapItem *>(m_map.data());
        const QTransform world = painter.worldTransform();
        // The map's ground must be opaque too: tiles not come yet leave it showing.
        if (!map || !map->surface() || map->surface()->core().background().alpha() != 255 ||
            !map->isVisible() || map->parentItem() != this || map->opacity() != 1 ||
            !map->transform().isIdentity() || map->scale() != 1 || map->rotation() != 0 ||
            world.type() > QTransform::TxScale || world.m11() <= 0 ||
            !qFuzzyCompare(world.m11(), world.m22()) || !painter.device() ||
            painter.device()->devicePixelRatioF() != 1)
            return std::nullopt;
        // Goes from the map to the zone and from there to the device. This one step to the parent
        // is enough because the test above demands that the zone is the map's direct parent.
        const QRectF box = world.mapRect(map->mapRectToParent(map->boundingRect()));
        // Rounds inward, then leaves two more pixels. A box from 100.4 to 900.6 gives 103 to 897:
        // the first whole pixel is 101 and the last is 899, and a QRect built from two points
        // includes both ends, hence 3 on the right and bottom against 2 on the left and top.
        const QRect inner(
            QPoint(int(std::ceil(box.left())) + 2, int(std::ceil(box.top())) + 2),
            QPoint(int(std::floor(box.right())) - 3, int(std::floor(box.bottom())) - 3));
        // A map only a few pixels wide or high has no inner part left, so nothing is cut out of
        // the fill.
        if (inner.isEmpty())
            return std::nullopt;
        return inner;
    }

    // Turns null by itself when the map item is destroyed, so a paint after that does not reach a
    // dead item.
    QPointer<QGraphicsObject> m_map;
};

/// A ground with a strip laid over its whole box.
class Framed final : public V2Item {
public:
    // Takes both items as children, which also hands over their ownership. The ground is added
    // first so that, at equal z values, it is painted under the strip. The starting size is the
    // strip's, and screen reads it as the height the bar's content needs before it calls resize.
    Framed(Ground *ground, V2Strip *strip) : m_ground(ground), m_strip(strip)
    {
        ground->setParentItem(this);
        strip->setParentItem(this);
        setSize(strip->size());
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        m_ground->resize(size);
        m_strip->resize(size);
    }
    [[nodiscard]] V2Strip *strip() const { return m_strip; }

private:
    Ground *m_ground;
    V2Strip *m_strip;
};

V2TextStyle frameStyle(QColor color, qreal size, int weight)
{
    V2TextStyle style;
    style.color = color;
    style.size = size;
    style.weight = weight;
    style.lineHeight = 1.15;
    return style;
}

// The item is made without a parent, so the caller owns it until it is added to a strip, column or
// box.
V2Text *text(const QString &value, V2TextStyle style, const QString &name = {})
{
    auto *item = new V2Text(value, style);
    if (!name.isEmpty())
        item->setObjectName(name);
    return item;
}

} // namespace

// ---- palette

const LmPalette &LmPalette::darkSet()
{
    // Built on the first call and kept until the program ends, so references to it stay valid;
    // Ground relies on that.
    static const LmPalette palette = makeDark();
    return palette;
}

const LmPalette &LmPalette::lightSet()
{
    static const LmPalette palette = makeLight();
    return palette;
}

// The duty decides first: a duty that lmDutyKind knows gives its own tone, whatever the status
// says. Only without one does the colour come from the status.
QColor LmPalette::st(const QString &status, const QString &duty) const
{
    if (const std::optional<KToneKind> kind = lmDutyKind(duty)) {
        QColor faded = ink;
        faded.setAlphaF(0.75f);
        // The tones go by position, one per kind, so swapping two of them swaps the colours of two
        // kinds. The map is made anew at each call because its tones come from this palette.
        const KToneMap dutyTones{kToneSolid(toneSlate), kToneSolid(toneSlate),
                                 kToneSolid(faded),     kToneSolid(toneTeal),
                                 kToneSolid(toneAmber), kToneSolid(toneSlate)};
        return dutyTones.of(*kind).fg;
    }
    const KToneMap statusTones{kToneSolid(toneSlate), kToneSolid(toneViolet),
                               kToneSolid(toneSlate), kToneSolid(toneGreen),
                               kToneSolid(toneAmber), kToneSolid(toneSlate)};
    return statusTones.of(lmPresenceKind(status)).fg;
}

// The colour of a stop's dot. stopInk picks the text for it through the same lmStopKind, so a tone
// changed here may need its partner changed there to stay readable.
QColor LmPalette::stop(const QString &status) const
{
    const KToneMap stopTones{kToneSolid(stopPending.bg),
                             kToneSolid(blue),
                             kToneSolid(QColor(maps_style::kStopSlateGray)),
                             kToneSolid(stopDone),
                             kToneSolid(orange),
                             kToneSolid(red)};
    return stopTones.of(lmStopKind(status)).fg;
}

QColor LmPalette::stopInk(const QString &status) const
{
    // A pending stop (or one without a status) takes the pending dot's ink; another word white.
    if (status.isEmpty() || status == QLatin1String("pending"))
        return stopPending.fg;
    const QColor white(Qt::white);
    // These slots follow the order of the fills in stop. The first one serves a word that
    // lmStopKind sorts with the pending stops but that is neither empty nor "pending", as those
    // two have returned above.
    const KToneMap inkTones{
        kToneSolid(white),
        kToneSolid(white),
        kToneSolid(QColor(maps_style::kStopInkAliceBlue)),
        kToneSolid(dark ? QColor(maps_style::kStopInkDarkSlateGray) : white),
        kToneSolid(dark ? QColor(maps_style::kStopInkBlack) : white),
        kToneSolid(white),
    };
    return inkTones.of(lmStopKind(status)).fg;
}

// ---- the frame

void LiveMapView::beforeClear()
{
    // The company menu goes with the build; the map and the search fields keep their items
    // here.
    m_menu = nullptr;
    if (m_map)
        m_map->release(response().has_value());
    // Takes each search field out of the items about to be deleted, because a graphics item
    // deletes its children along with itself.
    for (auto it = m_queryProxies.cbegin(); it != m_queryProxies.cend(); ++it) {
        QGraphicsProxyWidget *proxy = it.value();
        if (!proxy)
            continue;
        // A field being typed in takes the keys again once it is placed anew.
        const QWidget *field = proxy->widget();
        // The focus is read before the field is hidden below, as hiding an item takes its focus
        // away. Both the proxy and the widget inside are asked, since either may report it.
        if (proxy->hasFocus() || (field && field->hasFocus()))
            m_focusQuery = it.key();
        // Without a parent the proxy survives the clearing but stays in the scene as a top-level
        // item, so it is hidden until it gets its new place.
        proxy->setParentItem(nullptr);
        proxy->setVisible(false);
    }
}

// Lays out one build of the view from the outside in: the bar takes its height from the top, the
// footer from the bottom, and the zone gets the rest. An embedded view has neither bar nor footer,
// so its zone fills the box. Map and dock then go into the zone.
void LiveMapView::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const LmMetrics lmm{m.w, m.h};
    qreal top = box.top();
    qreal bottom = box.bottom();
    if (!m_options.embedded) {
        V2Item *barItem = bar(lmm);
        barItem->setParentItem(parent);
        // The bar grows when its content is taller than the metrics ask. With 54 asked and content
        // of 60, it becomes 60 and the zone starts 60 below the top.
        barItem->resize({box.width(), std::max(lmm.barH(), barItem->size().height())});
        barItem->setPos(box.left(), top);
        top += barItem->size().height();
        V2Item *foot = footer(lmm);
        foot->setParentItem(parent);
        foot->resize({box.width(), lmm.footH()});
        bottom -= lmm.footH();
        foot->setPos(box.left(), bottom);
    }
    // A box too low for both bar and footer leaves a zone of height 0, not a negative one.
    const qreal zoneH = std::max<qreal>(bottom - top, 0);
    auto *zone = new Zone(parent);
    zone->fill = c().frameFill;
    zone->setObjectName(QStringLiteral("lm-zone"));
    zone->resize({box.width(), zoneH});
    zone->setPos(box.left(), top);
    // Puts the zone below its siblings, the bar and the footer, although it is added after them.
    zone->setZValue(-1);
    // The map is placed before coverBy, which takes the map item as it stands at that moment; the
    // zone needs it to know which part of its fill to leave out.
    placeMap(zone, lmm, m, {box.width(), zoneH});
    zone->coverBy(m_map ? m_map->item() : nullptr);
    // The lists are laid out once per build, before any of their items is made.
    QHash<QString, double> heights;
    // With the panels shown, relayout gives the heights that dock needs. In the bare view only the
    // lines are registered and dock gets an empty table.
    if (!m_bare)
        heights = relayout(lmm, std::max(zoneH - lmm.gap() - LmMetrics::kListSlack, 0.0), zoneH);
    else
        registerLines(lmm);
    dock(zone, lmm, {box.width(), zoneH}, heights);
}

// Makes a bar button around an icon, which becomes its child. The side is a least size. A button
// that is on has the accent for both fill and border, so its icon needs an ink that reads on the
// accent.
V2Item *LiveMapView::barBtn(const LmMetrics &lmm, V2Item *icon, const QString &tip,
                            std::function<void()> onTap, bool on)
{
    const LmPalette &pal = c();
    auto *button = new V2Box;
    const qreal side = lmm.barBtn();
    button->radius = 10;
    button->minSize = {side, side};
    button->fill = on ? pal.accent : pal.btnBg;
    button->border = on ? pal.accent : pal.btnLine;
    button->borderWidth = 1;
    button->setChild(icon);
    button->fit();
    button->setToolTip(tip);
    button->setOnTap(std::move(onTap));
    return button;
}

// The chosen language is shown with ink and ground swapped and gets no tap handler, so tapping it
// does not ask the host for a language already in use.
V2Item *LiveMapView::langButton(const QString &code, const QString &label)
{
    const LmPalette &pal = c();
    const bool selected = code == lang();
    auto *button = new V2Box;
    button->radius = 8;
    button->minSize = {30, 26};
    button->padding = QMarginsF(6, 0, 6, 0);
    button->borderWidth = 1;
    button->fill = selected ? pal.barInk : pal.btnBg;
    button->border = selected ? pal.barInk : pal.btnLine;
    const QColor ink = selected ? (pal.dark ? kSelectedLangDark : pal.halo) : pal.barInk;
    button->setChild(text(label, frameStyle(ink, kLangFont, 800)));
    button->fit();
    button->setObjectName(QStringLiteral("lm-lang-") + code);
    if (!selected) {
        const QPointer<LiveMapView> self(this);
        button->setOnTap([self, code] {
            if (self && self->host().onLang)
                self->host().onLang(code);
        });
    }
    return button;
}

// Fills the strip from left to right, so the order of the calls is the order on screen. The back,
// theme and language buttons appear only when their callback is set, and each handler checks the
// view and its callback again at the tap, as either may be gone by then.
V2Item *LiveMapView::bar(const LmMetrics &lmm)
{
    const LmPalette &pal = c();
    const qreal s = lmm.barGap();
    auto *ground = new Ground(pal, true);
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("lm-bar"));
    strip->space(s);
    const qreal iconSide = lmm.barBtn() * 0.45;
    if (host().close) {
        const QPointer<LiveMapView> self(this);
        V2Item *back =
            barBtn(lmm, new V2Glyph(VaduIcon{0xF060}, iconSide, pal.barInk), t(u"back"_qs), [self] {
                if (self && self->host().close)
                    self->host().close();
            });
        back->setObjectName(QStringLiteral("lm-back"));
        strip->add(back);
        strip->space(s);
    }
    const QString logo = response() ? m_page.logo : QString();
    if (!logo.isEmpty()) {
        // Holds the logo's frame between 28 and 38 high. The picture is the frame less its
        // padding: at 38 the width is min(90, 91.2) - 8 = 82 and the height 32, and at 28 it is
        // 59.2 by 22.
        const qreal frameH = LmMetrics::clamp(lmm.vh(3.4), 28, 38);
        auto *frame = new V2Box;
        frame->fill = Qt::white;
        frame->border = pal.barLine;
        frame->borderWidth = 1;
        frame->radius = 8;
        frame->padding = QMarginsF(4, 3, 4, 3);
        frame->setChild(
            new V2Picture(vaduPhoto(logo), QSizeF(std::min(90.0, frameH * 2.4) - 8, frameH - 6)));
        frame->fit();
        frame->setObjectName(QStringLiteral("lm-logo"));
        strip->add(frame);
        strip->space(s);
    }
    V2TextStyle titleStyle = frameStyle(pal.barInk, lmm.title(), 900);
    titleStyle.lineHeight = 1.1;
    V2Text *title = text(t(u"title"_qs), titleStyle, QStringLiteral("lm-title"));
    strip->add(title);
    if (lmm.wide()) {
        V2TextStyle kickerStyle = frameStyle(pal.kicker, lmm.kicker(), 800);
        // Letter spacing grows with the font: a size of 10 gives 1.2.
        kickerStyle.letterSpacing = 0.12 * lmm.kicker();
        strip->add(text(t(u"kicker"_qs), kickerStyle, QStringLiteral("lm-kicker")), 10);
    }
    strip->space(s);
    strip->add(companyPicker(lmm));
    V2Item *spring = v2Gap(0);
    // The only stretching piece of the bar. It takes the width left over and so pushes all that
    // follows to the right end.
    spring->flex = 1;
    strip->add(spring);

    const QPointer<LiveMapView> self(this);
    // The pixmap needs a whole number of pixels, while the glyph icons take the fractional side as
    // it is.
    const int glyph = int(std::round(iconSide));
    // While the panels are shown their button is on and filled with the accent, so the icon turns
    // white; in the bare view it takes the bar's ink.
    const QColor panelsInk = m_bare ? pal.barInk : QColor(Qt::white);
    auto *panelsIcon = new V2Wrap(
        new QGraphicsPixmapItem(KIcons::pixmap(u"view_sidebar"_qs, glyph, panelsInk, 2.0)));
    V2Item *panels = barBtn(
        lmm, panelsIcon, t(u"panels"_qs),
        [self] {
            if (self)
                self->toggleBare();
        },
        !m_bare);
    panels->setObjectName(QStringLiteral("lm-panels"));
    strip->add(panels);
    if (m_options.onTheme) {
        // The tip names the palette a tap leads to, not the one in use: the light look offers
        // theme_dark.
        const bool lightNow = !pal.dark;
        auto *icon = new V2Glyph(VaduIcon{lightNow ? char32_t(0xF186) : char32_t(0xF185)}, iconSide,
                                 pal.barInk);
        icon->setObjectName(QStringLiteral("lm-theme-glyph"));
        V2Item *theme =
            barBtn(lmm, icon, t(lightNow ? u"theme_dark"_qs : u"theme_light"_qs), [self] {
                if (self && self->m_options.onTheme)
                    self->m_options.onTheme();
            });
        theme->setObjectName(QStringLiteral("lm-theme"));
        strip->add(theme, 0.7 * s);
    }
    auto *clock = new VaduClock(clockOffsetMs(), lang(), lmm.clock(), kClockDate);
    clock->setColors(pal.barInk, pal.inkMuted);
    clock->setObjectName(QStringLiteral("lm-clock"));
    strip->add(new V2Wrap(clock), s);
    if (host().onLang) {
        strip->space(0.6 * s);
        // The first of each pair is the code compared with lang(), handed to onLang and put in the
        // object name; Japanese is "jp" here, not the ISO code "ja". The second is the text on the
        // button.
        const std::pair<const char *, const char *> langs[] = {
            {"jp", "JP"}, {"pt", "PT"}, {"en", "EN"}, {"tl", "TL"}};
        for (const auto &[code, label] : langs)
            strip->add(langButton(QLatin1String(code), QLatin1String(label)), 4);
    }
    strip->add(v2Gap(s));
    return new Framed(ground, strip);
}

// Builds the footer for the state at the time of the build: the pulse, the colour of the live word
// and the text after it all follow offline(). The caller sets its height, unlike the bar's,
// without regard to the content.
V2Item *LiveMapView::footer(const LmMetrics &lmm)
{
    const LmPalette &pal = c();
    const qreal base = LmMetrics::clamp(lmm.vw(0.64), 10, 13);
    const V2TextStyle style = frameStyle(pal.inkMuted, base, 700);
    auto *ground = new Ground(pal, false);
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("lm-footer"));
    strip->space(lmm.barGap());
    auto *pulse = new VaduPulse(!offline(), 9, true);
    pulse->setObjectName(QStringLiteral("lm-pulse"));
    auto *pulseBox = new V2Wrap(pulse);
    strip->add(pulseBox);
    V2TextStyle liveStyle = style;
    liveStyle.weight = 900;
    liveStyle.color = offline() ? kLiveOff : kLiveOn;
    strip->add(text(t(u"live"_qs), liveStyle, QStringLiteral("lm-live")), 6);
    if (offline()) {
        // The offline text bears the same object name as the time of the last update, so a lookup
        // by name finds this place in either state.
        strip->add(text(t(u"offline"_qs), style, QStringLiteral("lm-updated")), kFootGap);
    } else {
        const QString updated = m_page.updated;
        auto *line = new V2Text(QList<V2Span>{{t(u"updated"_qs) + QLatin1Char(' '), {}, {}, {}},
                                              {updated, pal.ink, 900, {}}},
                                style);
        line->setObjectName(QStringLiteral("lm-updated"));
        strip->add(line, kFootGap);
    }
    V2TextStyle noteStyle = style;
    QColor note = pal.inkMuted;
    // Multiplies the alpha instead of setting it, so an ink that is already translucent gets
    // fainter still: 1.0 becomes 0.9 and 0.5 becomes 0.45.
    note.setAlphaF(note.alphaF() * 0.9f);
    noteStyle.color = note;
    V2Text *method = text(t(u"method"_qs) + QLatin1Char(' ') + t(u"online_note"_qs), noteStyle,
                          QStringLiteral("lm-method"));
    // The note takes the spare width, which puts the click hint of a wide frame at the right end.
    method->flex = 1;
    strip->add(method, kFootGap);
    if (lmm.wide()) {
        strip->add(new V2Glyph(VaduIcon{0xF8CC}, base + 2, pal.inkMuted), kFootGap);
        strip->add(text(t(u"click_hint"_qs), style, QStringLiteral("lm-click-hint")), 6);
    }
    strip->add(v2Gap(lmm.barGap()));
    return new Framed(ground, strip);
}

V2Item *LiveMapView::companyPicker(const LmMetrics &lmm)
{
    const LmPalette &pal = c();
    const qreal size = LmMetrics::clamp(lmm.vw(0.88), 12.5, 16.3);
    const qreal maxLabel = lmm.wide() ? LmMetrics::clamp(lmm.vw(16), 150, 330) : 150;
    auto *face = new V2Strip;
    face->add(new V2Glyph(VaduIcon{0xF1AD}, size + 1, pal.accent));
    // The label ends in an ellipsis past its largest width.
    const QString name =
        QFontMetricsF(vaduFont(size, 800)).elidedText(companyLabel(), Qt::ElideRight, maxLabel);
    // The size and the weight of 800 are those the name was measured with above. Change them in
    // one place only and the ellipsis no longer matches the drawn width.
    V2Text *label =
        text(name, frameStyle(pal.barInk, size, 800), QStringLiteral("lm-company-label"));
    face->add(label, 7);
    face->add(new V2Glyph(VaduIcon{0xF078}, size + 2, pal.inkSoft), 7);
    auto *button = new V2Box;
    button->radius = 10;
    button->padding = QMarginsF(10, 5, 10, 5);
    button->fill = pal.btnBg;
    button->border = pal.btnLine;
    button->borderWidth = 1;
    button->setChild(face);
    button->fit();
    button->setToolTip(t(u"company"_qs));
    button->setObjectName(QStringLiteral("lm-company"));
    const QPointer<LiveMapView> self(this);
    // The button goes with the build while its handler may still be held, so the handler checks
    // both the view and the button before it opens the menu.
    const QPointer<V2Box> anchor(button);
    button->setOnTap([self, anchor] {
        if (self && anchor)
            self->openCompanyMenu(anchor);
    });
    return button;
}

// Opens the list of companies just below the anchor, as a panel inside a scrim that hangs from the
// frame's root. The scrim owns everything in the menu, so deleting it takes the whole menu away,
// and m_menu follows that scrim.
void LiveMapView::openCompanyMenu(V2Item *anchor)
{
    QGraphicsItem *root = frame()->root();
    if (!root || !anchor)
        return;
    // Leaves at most one menu open. When none is open the pointer is null and the delete does
    // nothing.
    delete m_menu.data();
    const LmPalette &pal = c();
    const LmMetrics lmm{frame()->metrics().w, frame()->metrics().h};
    // A scrim over the whole frame closes the menu on a click outside it.
    auto *scrim = new V2Box(root);
    scrim->setObjectName(QStringLiteral("lm-company-menu"));
    scrim->resize({lmm.w, lmm.h});
    scrim->setZValue(1000);
    const QPointer<V2Box> closing(scrim);
    // Runs inside the scrim's own mouse handling, so the scrim is removed later from the event
    // loop; deleting it here would destroy the item while its code still runs.
    scrim->setOnTap([closing] {
        if (closing)
            closing->deleteLater();
    });
    m_menu = scrim;

    auto *panel = new V2Column;
    const QList<std::pair<QString, QString>> entries = selector();
    const qreal size = LmMetrics::clamp(lmm.vw(0.88), 12.5, 16.3);
    qreal width = 220;
    const QPointer<LiveMapView> self(this);
    for (const auto &[key, label] : entries) {
        const bool chosen = key == m_company;
        auto *entry = new V2Box;
        entry->centre = false;
        entry->padding = QMarginsF(14, 0, 14, 0);
        entry->minSize = {0, kMenuEntry};
        entry->fill = chosen ? pal.hover : QColor(Qt::transparent);
        V2Text *line = text(label, frameStyle(pal.ink, size, chosen ? 900 : 600));
        // The widest entry sets the width, starting from 220. The 28 is the entry's left and right
        // padding of 14 each, so a text of 250 asks for 278.
        width = std::max(width, line->naturalWidth() + 28);
        entry->setChild(line);
        entry->fit();
        entry->setObjectName(QStringLiteral("lm-company-entry"));
        entry->setData(0, key);
        // A lambda cannot capture a structured binding before C++20, and it needs its own copy in
        // any case, since the list is gone by the time of the tap.
        const QString chosenKey = key;
        // The menu is set to close before the company changes, so it goes even if the view no
        // longer exists.
        entry->setOnTap([self, closing, chosenKey] {
            if (closing)
                closing->deleteLater();
            if (self)
                self->setCompany(chosenKey);
        });
        panel->add(entry);
    }
    // The cap of 40% of the frame also beats the starting 220: a frame 1280 wide allows 512, one
    // 500 wide only 200.
    width = std::min(width, lmm.w * 0.4);
    auto *box = new V2Box(scrim);
    live_map::panelBox(pal, *box, 12);
    box->padding = QMarginsF(0, 6, 0, 6);
    box->setChild(panel);
    panel->resize({width, kMenuEntry * qreal(entries.size())});
    box->fit();
    // Adds the 6 of padding above and below to the list: five entries make 240 for the list and
    // 252 for the box.
    box->resize({width, kMenuEntry * qreal(entries.size()) + 12});
    const QPointF at = anchor->mapToItem(root, QPointF(0, anchor->size().height() + 4));
    // Keeps the panel 8 away from the right edge, and the next line keeps it 8 from the left. In a
    // frame 1280 wide, a panel of 300 anchored at 1100 moves to 972. If both cannot hold, the left
    // one wins.
    const qreal x = std::min(at.x(), lmm.w - width - 8);
    box->setPos(std::max<qreal>(x, 8), at.y());
}

// ---- shared row pieces

namespace live_map {

// Wraps a row's content to make it clickable. The child becomes its own and gives it its first
// size; later sizes are passed on to the child in full.
Hover::Hover(QColor color, std::function<void()> onTap, V2Item *child)
    : m_color(color), m_onTap(std::move(onTap)), m_child(child)
{
    setAcceptHoverEvents(true);
    setCursor(Qt::PointingHandCursor);
    child->setParentItem(this);
    setSize(child->size());
}

void Hover::resize(QSizeF size)
{
    setSize(size);
    m_child->resize(size);
}

// Draws nothing itself: the child paints the row, and the hover colour must lie over the child, so
// a separate HoverTint item paints it.
void Hover::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    Q_UNUSED(painter)
}

// The size is enough here because paint draws nothing; the hover state goes into the key of
// HoverTint.
bool Hover::paintKey(V2PaintKey &key) const
{
    key.add(m_size);
    return true;
}

void Hover::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    m_hovered = true;
    update();
}

void Hover::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    m_hovered = false;
    update();
}

void Hover::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    // In Qt the item that accepts the press gets the release. Without this the row would not
    // receive mouseReleaseEvent and no tap would fire.
    event->accept();
}

void Hover::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    // A press that is dragged off the row and let go outside it counts as cancelled.
    if (boundingRect().contains(event->pos()) && m_onTap) {
        // Works on a copy because the tap may rebuild the view and delete this row, and m_onTap
        // with it, while the function still runs. Nothing of the row may be touched after the
        // call.
        const std::function<void()> onTap = m_onTap;
        onTap();
    }
}

namespace {

/// The colour laid over a hovered row, in front of its content.
class HoverTint final : public QGraphicsItem, public VaduPaintKeyed {
public:
    HoverTint(Hover *owner, QColor color) : QGraphicsItem(owner), m_owner(owner), m_color(color)
    {
        // Lies over the row's other children. It takes no mouse buttons, so a press goes on to the
        // items below it.
        setZValue(1000);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    [[nodiscard]] QRectF boundingRect() const override { return m_owner->boundingRect(); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        if (m_owner->hovered())
            painter->fillRect(boundingRect(), m_color);
    }
    // Holds all that paint reads. The hover state is part of it, so the plain and the hovered look
    // of a row are kept as two pictures.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_owner->hovered());
        key.add(m_color);
        key.add(boundingRect());
        return true;
    }

private:
    Hover *m_owner;
    QColor m_color;
};

/// The row's box: accent bar, divider, optional gradient, the cursor's frame.
class Shell final : public V2Item {
public:
    Shell(QColor accent, QColor divider, std::optional<V2Box::Gradient> gradient, bool cursor)
        : m_accent(accent), m_divider(divider), m_gradient(std::move(gradient)), m_cursor(cursor)
    {
    }
    // The order matters where the parts meet: the gradient lies lowest, the divider crosses the
    // foot of the accent bar, and the cursor's frame goes over both.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box(QPointF(), m_size);
        if (m_gradient) {
            QLinearGradient g(QPointF(0, 0), QPointF(box.width(), 0));
            g.setColorAt(0, m_gradient->from);
            g.setColorAt(1, m_gradient->to);
            painter->fillRect(box, g);
        }
        painter->fillRect(QRectF(0, 0, 3, box.height()), m_accent);
        painter->fillRect(QRectF(0, box.height() - 1, box.width(), 1), m_divider);
        if (m_cursor) {
            painter->setPen(QPen(kCursorFrame, 3));
            painter->setBrush(Qt::NoBrush);
            // A pen 3 wide is centred on its line, so an inset of 1.5 puts the frame from 0 to 3
            // inside the box and nothing spills over onto the next row.
            painter->drawRect(box.adjusted(1.5, 1.5, -1.5, -1.5));
        }
    }
    // Must name every value that paint uses; a new one left out would let rows with different
    // looks share a kept picture. Whether there is a gradient is added as well as its two colours,
    // so rows with and without one have different keys.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_accent);
        key.add(m_divider);
        key.add(m_gradient.has_value());
        if (m_gradient) {
            key.add(m_gradient->from);
            key.add(m_gradient->to);
        }
        key.add(m_cursor);
        return true;
    }
    // The opacity goes to the child alone, so a faded row keeps its accent bar and divider at full
    // strength. The child gets its place and width only in resize, which must therefore follow.
    void setChild(V2Item *child, qreal padL, qreal opacity)
    {
        m_child = child;
        m_padL = padL;
        child->setParentItem(this);
        child->setOpacity(opacity);
        child->setZValue(-1);
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        if (m_child) {
            // Leaves padL free on the left and 8 on the right: a row 400 wide with padL 7 gives
            // the child 385. A row narrower than both gives 0, not a negative width.
            m_child->resize({std::max<qreal>(size.width() - m_padL - 8, 0), size.height()});
            m_child->setPos(m_padL, 0);
        }
    }

private:
    QColor m_accent;
    QColor m_divider;
    std::optional<V2Box::Gradient> m_gradient;
    bool m_cursor;
    V2Item *m_child = nullptr;
    qreal m_padL = 7;
};

} // namespace

void hoverTint(Hover *hover, QColor color)
{
    // The tint needs no pointer here: the row is its parent and deletes it.
    new HoverTint(hover, color);
}

namespace {

/// The pictures `keepPicture` keeps, by look.
struct KeptRows {
    struct Kept {
        QPixmap shot;
        QPoint offset;
    };
    QHash<QByteArray, Kept> pictures;
    // The sum of the pixels of all kept pictures. It must change together with the table, so both
    // are reset in one assignment.
    qint64 pixels = 0;
};

KeptRows &keptRows()
{
    static KeptRows rows;
    return rows;
}

/// The effect behind `keepPicture`.
class RowPicture final : public QGraphicsEffect {
public:
    // The row owns its effect, so this pointer does not outlive the row.
    explicit RowPicture(const QGraphicsItem *row) : m_row(row) {}

protected:
    // Paints the row from a kept picture if one with the same look exists; otherwise it renders
    // the row to a pixmap, keeps it if it is whole, and paints that. Scrolling can so move
    // unchanged rows without painting their items again.
    void draw(QPainter *painter) override
    {
        const QTransform world = painter->worldTransform();
        const QPaintDevice *device = painter->device();
        V2PaintKey key;
        // Falls back to plain painting when the painter's state could not be told from the key, or
        // when v2PaintKeyOf returns false and so gives no usable key for the row.
        if (world.type() > QTransform::TxScale || !device || painter->opacity() != 1 ||
            painter->compositionMode() != QPainter::CompositionMode_SourceOver ||
            !v2PaintKeyOf(m_row, key)) {
            drawSource(painter);
            return;
        }
        // The picture is the same wherever the row stands, at the same place within the pixel.
        const QPoint whole(int(std::floor(world.dx())), int(std::floor(world.dy())));
        // Only the part of the position within a pixel counts: rows at y = 10.25 and y = 42.25
        // both add 0.25 and can share a picture. Because of the rounding down, -0.75 also gives
        // 0.25.
        for (const qreal value : {world.m11(), world.m22(), world.dx() - whole.x(),
                                  world.dy() - whole.y(), device->devicePixelRatioF()})
            key.add(value);
        key.add(int(painter->renderHints()));
        // Whichever limit is met first empties the store. Rows of 400 by 50 pixels take 20,000
        // each, so 200 of them reach the pixel limit well before 512 looks.
        constexpr int kLooks = 512;
        constexpr qint64 kAllPixels = 4'000'000;
        KeptRows &kept = keptRows();
        const auto found = kept.pictures.constFind(key.bytes());
        if (found != kept.pictures.constEnd()) {
            drawShot(painter, found->shot, whole + found->offset);
            return;
        }
        QPoint offset;
        const QPixmap shot = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
        // A row cut by the frame's edge is drawn whole nowhere else: it is not kept.
        const QRect full = sourceBoundingRect(Qt::DeviceCoordinates).toAlignedRect();
        // The key says nothing of clipping, so a cut picture kept under it would later appear cut
        // in the middle of the frame. Such a picture is only used for this one paint.
        if (!shot.isNull() && QRect(offset, shot.size()) == full) {
            const qint64 pixels = qint64(shot.width()) * shot.height();
            // Makes room before the new picture is counted. The call assigns to the same static
            // object, so kept stays a valid reference and its sum starts again at 0; the iterator
            // found must not be used after it. The grounds are dropped too.
            if (kept.pictures.size() >= kLooks || kept.pixels + pixels > kAllPixels)
                forgetKeptPictures();
            kept.pixels += pixels;
            // The offset is stored relative to the row's whole pixel. A shot at x = 118 for a row
            // at 120 is kept as -2, and for the same row at 300 it is drawn at 298.
            kept.pictures.insert(key.bytes(), KeptRows::Kept{shot, offset - whole});
        }
        drawShot(painter, shot, offset);
    }

private:
    static void drawShot(QPainter *painter, const QPixmap &shot, QPoint at)
    {
        // The position is in device pixels, so the transform is taken off for the drawing and put
        // back for whoever paints next.
        const QTransform world = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        painter->drawPixmap(at, shot);
        painter->setWorldTransform(world);
    }

    const QGraphicsItem *m_row;
};

} // namespace

// Gives the row a RowPicture and hands it over to the row. An item has a single graphics effect,
// so one set earlier is deleted and replaced.
void keepPicture(QGraphicsItem *row)
{
    row->setGraphicsEffect(new RowPicture(row));
}

// Drops the kept rows and the kept grounds alike. Nothing on screen changes by this alone; the
// pictures are made again as the items are next painted.
void forgetKeptPictures()
{
    keptRows() = {};
    keptGrounds().clear();
}

// Builds a row in layers: the content goes into a Shell, the Shell into a Hover, the tint on top,
// and the picture effect around the whole. The returned Hover owns all of it, and the caller gives
// it a parent.
V2Item *rowShell(LiveMapView &view, const LmMetrics &lmm, V2Item *child, bool cursor, QColor accent,
                 std::function<void()> onTap, RowShellOptions options)
{
    const LmPalette &pal = view.c();
    auto *shell = new Shell(accent, pal.rowLine, options.gradient, cursor);
    shell->setChild(child, options.padL, options.opacity);
    shell->setObjectName(QStringLiteral("lm-row"));
    const QPointer<LiveMapView> self(&view);
    auto *hover = new Hover(
        pal.hover,
        [self, onTap] {
            if (!self)
                return;
            // Calls hold on the view before the row's own action, which may rebuild the view. Both
            // are skipped when the view no longer exists.
            self->hold();
            if (onTap)
                onTap();
        },
        shell);
    new HoverTint(hover, pal.hover);
    // Adds exactly what Shell::resize takes off again: content 300 wide with padL 7 makes a row of
    // 315, and the child gets its 300 back. This call also gives the content its place in the
    // shell.
    hover->resize({child->size().width() + options.padL + 8, lmm.row()});
    keepPicture(hover);
    return hover;
}

V2Item *two(const LiveMapView &view, const LmMetrics &lmm, V2Item *first, QList<V2Span> second)
{
    auto *column = new V2Column;
    column->add(first);
    V2TextStyle style = frameStyle(view.c().inkSoft, lmm.fsS(), 700);
    column->add(new V2Text(std::move(second), style));
    return column;
}

QList<V2Box::Shadow> shadows(const LmPalette &palette)
{
    // The widest shadow must stay first in either palette, since panelBox takes the first and
    // drops the others. The list must not become empty, as constFirst needs an entry.
    if (palette.dark)
        return {
            V2Box::Shadow{QColor::fromRgba(maps_style::kShadowsBlackAlpha55), QPointF(0, 10), 30}};
    return {V2Box::Shadow{QColor::fromRgba(maps_style::kShadowsBlackAlpha18), QPointF(0, 8), 28},
            V2Box::Shadow{QColor::fromRgba(maps_style::kShadowsBlackAlpha12), QPointF(0, 1), 3}};
}

// Sets the look only. Size, padding and child are left to the caller, as in openCompanyMenu, which
// adds them after this call.
void panelBox(const LmPalette &palette, V2Box &box, qreal radius)
{
    box.fill = palette.panel;
    box.border = palette.line;
    box.borderWidth = 1;
    box.radius = radius;
    // The box draws one shadow: the palette's first, the widest.
    box.shadow = shadows(palette).constFirst();
}

} // namespace live_map
