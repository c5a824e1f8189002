/*
 * Fetches one panel's page and draws it as graphics items on a scene shown by a view. An answer
 * becomes a FlowTvPage, which is either taken into the rows already drawn or laid out anew by a
 * queued build. Builder does the layout, choosing the panels by the panel key, and stores in the
 * screen the items that later change by themselves: clock, status line, footer and row groups.
 * Those stored items belong to the present scene content, so a build forgets them before it clears
 * the scene. Gauge and arrow pictures outlive a build by passing from the old painters to the new
 * ones.
 */
#include "screens/tv_hosts/flow_tv_screen.h"
#include "core/json_read.h"

#include "core/config.h"
#include "core/wall_clock.h"
#include "screens/tv_hosts/dashboard_style.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/tv_hosts_type.h"
#include "screens/tv_hosts/wall_items.h"
#include "ui/theme/fa_icons.h"
#include "ui/theme/mix_white.h"
#include "ui/theme/mono_font.h"

#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QResizeEvent>
#include <QScrollBar>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <typeinfo>

namespace st = dashboard_style;
namespace ty = tv_hosts_type;
using namespace wall_items;

// ---- readers and shares

QString flow_tv::pos2(int index)
{
    // Takes a zero-based index and gives a one-based position: 0 gives "01" and 9 gives "10". Two
    // is only the least width, so 99 gives "100" and nothing is cut.
    return QStringLiteral("%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

double flow_tv::meterShare(double progress)
{
    // Clamped in percent before the division, so a progress of 0 or less still shows a sliver of
    // 0.03 and one of 250 stops at the full 1.0.
    return std::clamp(progress, 3.0, 100.0) / 100.0;
}

// The reference must not be zero; stepReference sees to that. With a reference of 200, a value of
// 50 gives 0.25, while a value of 5 would be 2.5 percent and is lifted to 0.04 so the bar can
// still be seen.
double flow_tv::stepShare(double value, double reference)
{
    return std::clamp(value / reference * 100.0, 4.0, 100.0) / 100.0;
}

double flow_tv::stepReference(const QList<FlowTvRecord> &stages)
{
    // Starting at 1 keeps stepShare from dividing by zero when there are no stages or all amounts
    // are zero. It also means amounts below 1 are measured against 1: a largest amount of 0.5
    // draws a half bar, not a full one.
    double top = 1;
    for (const FlowTvRecord &stage : stages)
        top = std::max(top, stage.amount);
    return top;
}

QString flow_tv::overlayKeyOf(const QString &panel)
{
    // One panel has a key of its own form; the others add a suffix, so "zvr" gives "zvr_flow_tv".
    return panel == u"time_tasking" ? QStringLiteral("time_tasking_tv")
                                    : panel + QStringLiteral("_flow_tv");
}

QString flow_tv::stopIcon(int index)
{
    // Stops 0 and 1 get the circle, 2 and 3 the truck, and those from 4 on the box. routeLine
    // draws the first two a little larger by the same limit of 2, so the two limits belong
    // together.
    if (index < 2)
        return QStringLiteral("fas fa-circle");
    if (index < 4)
        return QStringLiteral("fas fa-truck");
    return QStringLiteral("fas fa-box");
}

double flow_tv::coverageShare(double coverage)
{
    // Unlike meterShare this has no lower floor: a coverage of 0 must stay 0, because paintGauge
    // then leaves the coloured sector out altogether.
    return std::clamp(coverage, 0.0, 100.0) / 100.0;
}

QString flow_tv::gaugeFigure(const QList<FlowTvRecord> &kpis)
{
    // The figure in the ring is the text of the sixth key figure, while the ring's sector comes
    // from the page's coverage; the two are not derived from each other. With fewer than six key
    // figures the text falls back to "0%".
    return kpis.size() >= 6 ? kpis[5].value : QStringLiteral("0%");
}

// ---- the kept drawings

void flow_tv::KeptPicture::adopt(const KeptPicture *previous, bool sameInputs)
{
    // Compares m_size, so a painter has to set its size before it calls this. When nothing is
    // taken over, the picture stays as it is and paint draws a fresh one. The image is implicitly
    // shared, so handing it on copies no pixels.
    if (previous && sameInputs && previous->m_size == m_size)
        m_picture = previous->m_picture;
}

void flow_tv::KeptPicture::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // An empty item would ask for an image without pixels, on which no painter can work.
    if (m_size.isEmpty())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize pixels = (m_size * ratio).toSize();
    // The picture is drawn only when its pixel size does not fit: at the first paint, or when the
    // device ratio changed. An item of 190 by 190 at a ratio of 1.5 needs 285 by 285 pixels. This
    // check also covers an adopted picture that was made for another ratio.
    if (m_picture.size() != pixels) {
        m_picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        // With the ratio set before the painter opens, draw works in the item's own coordinates.
        // The fill is needed because a new QImage starts with undefined pixels.
        m_picture.setDevicePixelRatio(ratio);
        m_picture.fill(Qt::transparent);
        QPainter p(&m_picture);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, m_size);
        ++m_renders;
    }
    painter->drawImage(QRectF(QPointF(), m_size), m_picture);
}

flow_tv::GaugePainter::GaugePainter(QGraphicsItem *parent, const QRectF &rect, double value,
                                    QColor colour, const GaugePainter *previous)
    : KeptPicture(parent), m_value(value), m_colour(std::move(colour))
{
    // The size comes first because adopt compares it with the old painter's. The test of
    // `previous` in the last line keeps a null pointer from being dereferenced on the first
    // layout.
    setSize(rect.size());
    setPos(rect.topLeft());
    adopt(previous, previous && !shouldRepaint(*previous));
}

// Tells only whether value or colour differ; a different size is noticed in adopt. Any further
// input that paintGauge comes to use has to be compared here too, or an old picture would be shown
// for it.
bool flow_tv::GaugePainter::shouldRepaint(const GaugePainter &previous) const
{
    // NaN compares unequal to everything, itself included.
    return !(m_value == previous.m_value) || m_colour != previous.m_colour;
}

// Builds the ring by painting over: a full disc in the track colour, the sector on top of it, then
// a white disc that leaves a band 17 wide. For a size of 190 the outer radius is 95 and the inner
// one 78. The order of the three matters, since each covers part of the one before.
void flow_tv::GaugePainter::paintGauge(QPainter &p, QSizeF size, double value, const QColor &colour)
{
    const QPointF centre(size.width() / 2, size.height() / 2);
    const qreal r = std::min(size.width(), size.height()) / 2;
    const QRectF all(centre - QPointF(r, r), QSizeF(2 * r, 2 * r));
    p.setPen(Qt::NoPen);
    p.setBrush(st::kFlowGaugeTrack);
    p.drawEllipse(all);
    // Keeps out zero, negative values, NaN and infinity; for those only the track is seen. lround
    // has no defined result for NaN, so the test must come before the span is worked out.
    if (value > 0 && std::isfinite(value)) {
        p.setBrush(colour);
        // Qt turns counter-clockwise from three o'clock in sixteenths of a degree.
        const int span = -int(std::lround(std::min(value, 1.0) * 360 * 16));
        // The span is negative because the ring fills clockwise. A share of 0.25 gives -1440, a
        // quarter turn from twelve o'clock, which is 90 * 16 in Qt's count. A full turn is drawn
        // as a plain disc instead of a pie.
        if (span <= -360 * 16)
            p.drawEllipse(all);
        else
            p.drawPie(all, 90 * 16, span);
    }
    // A gauge with a radius under 17 has no hole left; the limit of 0 keeps the radius from
    // turning negative.
    const qreal inner = std::max<qreal>(0, r - 17);
    p.setBrush(st::kWhite);
    p.drawEllipse(centre, inner, inner);
    QPen rim(st::kFlowGaugeRim);
    // A cosmetic pen keeps its width when the painter is scaled, so the rim stays a hairline.
    rim.setCosmetic(true);
    rim.setWidthF(1);
    p.setPen(rim);
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(centre, inner, inner);
}

void flow_tv::GaugePainter::draw(QPainter &painter, QSizeF size) const
{
    paintGauge(painter, size, m_value, m_colour);
}

flow_tv::ArrowPainter::ArrowPainter(QGraphicsItem *parent, const QRectF &rect, QColor colour,
                                    bool first, const ArrowPainter *previous)
    : KeptPicture(parent), m_colour(std::move(colour)), m_first(first)
{
    setSize(rect.size());
    setPos(rect.topLeft());
    adopt(previous, previous && !shouldRepaint(*previous));
}

bool flow_tv::ArrowPainter::shouldRepaint(const ArrowPainter &previous) const
{
    // `first` counts as an input because it decides whether the outline has a notch. An arrow that
    // moves to the front of the row therefore cannot use its old picture.
    return m_colour != previous.m_colour || m_first != previous.m_first;
}

void flow_tv::ArrowPainter::paintArrow(QPainter &p, QSizeF size, const QColor &colour, bool first)
{
    // The body runs from 8 below the top to 8 above the bottom, with a tip 12 long at the right.
    // For 200 by 88 the corners are (0, 8), (188, 8), (200, 44), (188, 80) and (0, 80).
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath outline;
    outline.moveTo(0, 8);
    outline.lineTo(w - 12, 8);
    outline.lineTo(w, h / 2);
    outline.lineTo(w - 12, h - 8);
    outline.lineTo(0, h - 8);
    // Every arrow but the first gets a notch 10 deep in its left edge, so that the tip of the one
    // before seems to point into it. The funnel moves its texts further in for the same reason.
    if (!first)
        outline.lineTo(10, h / 2);
    outline.closeSubpath();
    QLinearGradient wash(QPointF(0, 0), QPointF(w, h));
    wash.setColorAt(0, mixWhite(colour, 0.13));
    wash.setColorAt(1, st::kWhite);
    QPen line(mixWhite(colour, 0.35));
    line.setCosmetic(true);
    line.setWidthF(1);
    p.setPen(line);
    p.setBrush(wash);
    p.drawPath(outline);
}

void flow_tv::ArrowPainter::draw(QPainter &painter, QSizeF size) const
{
    paintArrow(painter, size, m_colour, m_first);
}

namespace flow_tv_screen {

using flow_tv::pos2;

// The first string is the code compared with screenLang and handed to chooseLang, the second is
// the label on the chip. The header lays them out two to a line in this order, so JP and PT stand
// above EN and TL.
const QList<std::pair<QString, QString>> kLangs = {
    {"jp", "JP"}, {"pt", "PT"}, {"en", "EN"}, {"tl", "TL"}};

/// A solid Font Awesome icon by class text (the circle when unknown), centred in its box.
class FaGlyph final : public V2Item {
public:
    FaGlyph(QGraphicsItem *parent, const QRectF &rect, QString classes, qreal size, QColor colour)
        : V2Item(parent), m_classes(std::move(classes)), m_glyph(size), m_colour(std::move(colour))
    {
        setSize(rect.size());
        setPos(rect.topLeft());
    }
    [[nodiscard]] const QString &classes() const { return m_classes; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        KFaIcons::paintSolid(*painter, m_classes, QRectF(QPointF(), m_size), m_glyph, m_colour);
    }

private:
    QString m_classes;
    qreal m_glyph;
    QColor m_colour;
};

/// The device pixels a fill of `rect` under `device` covers (as Qt rounds a rectangle to whole
/// pixels).
QRect roundedPixels(const QTransform &device, const QRectF &rect)
{
    // Both edges are rounded by themselves, and the last pixel is one before the rounded right and
    // bottom edge, as a QRect made from two points includes both. From 10.4 to 20.6 this gives
    // pixels 10 to 20. A box from 10.1 to 10.3 gives a width of 0, so callers must expect an empty
    // result.
    const QRectF mapped = device.mapRect(rect);
    return {QPoint(qRound(mapped.left()), qRound(mapped.top())),
            QPoint(qRound(mapped.right()), qRound(mapped.bottom())) - QPoint(1, 1)};
}

/// A code in the fixed-pitch font on one line, cut at the box's edge (on the whole pixels the
/// box rounds to) without an ellipsis.
class CodeText final : public V2Item, public wall_items::InkOnDevice {
public:
    CodeText(QGraphicsItem *parent, const QRectF &rect, QString text, int pixelSize, QColor colour,
             int weight = 700)
        : V2Item(parent), m_text(std::move(text)), m_font(KMonoFont::ofPixelSize(pixelSize)),
          m_colour(std::move(colour))
    {
        m_font.setWeight(QFont::Weight(weight));
        setSize(rect.size());
        setPos(rect.topLeft());
        // With this flag Qt clips the item to shape(), which is why shape is overridden to give
        // the whole box.
        setFlag(ItemClipsToShape);
        const QFontMetricsF fm(m_font);
        // Centres the line from top to bottom: in a box 18 high, a font of height 14 and ascent 11
        // has its baseline at 2 + 11 = 13. The ink is measured here once, relative to the baseline
        // and then moved onto it, so a paint does not have to measure the text again.
        m_baseline = QPointF(0, (m_size.height() - fm.height()) / 2 + fm.ascent());
        m_ink = fm.boundingRect(m_text).translated(m_baseline);
    }
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const QFont &font() const { return m_font; }
    [[nodiscard]] QPainterPath shape() const override
    {
        QPainterPath path;
        path.addRect(boundingRect());
        return path;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The cut goes inside the one the code stands in (its row's, its panel's), and only
        // when the code's ink reaches past the box's pixels.
        const QTransform device = painter->combinedTransform();
        // Whole pixels can be reckoned only on a device with a ratio of 1 and a transform that at
        // most moves and scales. In the other cases the cut is made in the item's coordinates.
        // inkPixels tests the same conditions, and the two have to stay alike so that what it
        // reports matches what is painted.
        if (!painter->device() || vaduDeviceRatio(*painter) != 1 ||
            device.type() > QTransform::TxScale) {
            painter->setClipRect(boundingRect(), Qt::IntersectClip);
        } else if (const QRect pixels = roundedPixels(device, boundingRect());
                   !pixels.contains(inkOf(device))) {
            // The clip is given in device pixels, so the transform is taken away for that one call
            // and put back before the text is drawn. Intersecting keeps the clip that was already
            // set, such as the row's own.
            const QTransform world = painter->worldTransform();
            painter->resetTransform();
            painter->setClipRect(pixels, Qt::IntersectClip);
            painter->setWorldTransform(world);
        }
        painter->setFont(m_font);
        painter->setPen(m_colour);
        painter->drawText(m_baseline, m_text);
    }
    [[nodiscard]] std::optional<QRect> inkPixels(const QPainter &painter,
                                                 const QTransform &device) const override
    {
        // No answer is given where paint cuts in item coordinates, because the pixels touched are
        // not known exactly there.
        if (!painter.device() || vaduDeviceRatio(painter) != 1 ||
            device.type() > QTransform::TxScale)
            return std::nullopt;
        // Cut at the box's pixels, or inside them.
        return roundedPixels(device, boundingRect());
    }

private:
    /// The device pixels the code's glyphs may reach, with a pixel about them for their
    /// anti-aliased edges and their placing.
    [[nodiscard]] QRect inkOf(const QTransform &device) const
    {
        return wall_items::touchedPixels(device, m_ink).adjusted(-1, -1, 1, 1);
    }

    QString m_text;
    QFont m_font;
    QColor m_colour;
    QPointF m_baseline;
    /// Where the glyphs' ink stands, in the box's coordinates.
    QRectF m_ink;
};

/// A rule of an opaque colour. On a plain pixel grid it fills the whole device pixels its box
/// rounds to, which is what a box without corners or border paints, without the box's pieces
/// and their checks (hundreds of rules repaint when every row's figures move); otherwise it
/// paints as a box.
class Rule final : public V2Box, public wall_items::InkOnDevice {
public:
    using V2Box::V2Box;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        // The fill is done in device coordinates, so a rule at a broken position stays sharp: one
        // from 33.3 to 34.3 fills pixel row 33 alone instead of shading two. The old transform is
        // put back afterwards for whatever the painter draws next.
        const std::optional<QRect> target = wholePixels(*painter, painter->combinedTransform());
        if (!target) {
            V2Box::paint(painter, option, widget);
            return;
        }
        const QTransform kept = painter->worldTransform();
        painter->resetTransform();
        painter->fillRect(*target, fill);
        painter->setWorldTransform(kept);
    }
    [[nodiscard]] std::optional<QRect> inkPixels(const QPainter &painter,
                                                 const QTransform &device) const override
    {
        // The box's own paint stands on the pixels its box touches.
        return wholePixels(painter, device)
            .value_or(wall_items::touchedPixels(device, QRectF(QPointF(), m_size)));
    }

private:
    /// The pixels the rule fills on a plain pixel grid under `toDevice`; none otherwise.
    [[nodiscard]] std::optional<QRect> wholePixels(const QPainter &painter,
                                                   const QTransform &toDevice) const
    {
        // Each condition keeps the plain fill equal to what the box would paint: no mirroring, the
        // same scale both ways, an opaque colour laid over what is there, and none of the box's
        // extras. A new decoration on V2Box would need its own test here, or a rule using it would
        // lose it.
        const bool plain = painter.device() && vaduDeviceRatio(painter) == 1 &&
                           toDevice.type() <= QTransform::TxScale && toDevice.m11() > 0 &&
                           qFuzzyCompare(toDevice.m11(), toDevice.m22()) &&
                           painter.compositionMode() == QPainter::CompositionMode_SourceOver &&
                           fill.alpha() == 255 && radius == 0 && !shadow && !ring && !gradient &&
                           !bottomRule && !(borderWidth > 0 && border.alpha() > 0);
        // A rule scaled to less than half a pixel can round to nothing. It then counts as not
        // plain, and the box's own painting draws it instead of letting it vanish.
        const QRect target = roundedPixels(toDevice, QRectF(QPointF(), m_size));
        if (!plain || target.width() < 1 || target.height() < 1)
            return std::nullopt;
        return target;
    }
};

/// The members of a row's record an element of the row shows (`shows`): after a new page an
/// element repaints when one of them changed, or when it moved or took another size.
enum RowMember : int {
    // One bit for each member, so that marks can be joined: a meter is marked kProgress | kTone
    // because its colour follows the tone. changedMembers answers in the same bits, and a common
    // bit means that the element looks different.
    kCode = 1 << 0,
    kTitle = 1 << 1,
    kMeta = 1 << 2,
    kStatus = 1 << 3,
    kValue = 1 << 4,
    kUnit = 1 << 5,
    kTone = 1 << 6,
    kProgress = 1 << 7,
};
// The marks are stored under the key that PaintedGroup defines for them, and retake reads them
// back as the `marks` of a row's kept parts.
constexpr int kShowsKey = PaintedGroup::kMarksKey;

// Hands the item back so a call can wrap its creation. Null is let through because status makes no
// chip for an empty text.
template <class Item>
Item *shows(Item *item, int members)
{
    if (item)
        item->setData(kShowsKey, members);
    return item;
}

/// The members of a row's record that differ between `a` and `b`.
int changedMembers(const FlowTvRecord &a, const FlowTvRecord &b)
{
    // Compares just the members that rows and bars draw. A record that differs only in another
    // member gives 0, and its row is then left untouched. If a row comes to show a further member,
    // that member needs a bit here, or its old text would stay on the screen.
    return (a.code != b.code ? kCode : 0) | (a.title != b.title ? kTitle : 0) |
           (a.meta != b.meta ? kMeta : 0) | (a.status != b.status ? kStatus : 0) |
           (a.value != b.value ? kValue : 0) | (a.unit != b.unit ? kUnit : 0) |
           (a.tone != b.tone ? kTone : 0) | (a.progress != b.progress ? kProgress : 0);
}

/// Where an element of a row paints, in the row's coordinates.
QRectF paintedBox(const QGraphicsItem *part)
{
    // The children are included because an element can be a box with its text inside, as the
    // status chip is.
    return part->mapRectToParent(part->boundingRect() | part->childrenBoundingRect());
}

/// The boxes of a list's rows to repaint after a new page. A few go to their rows one by one;
/// when many rows of the list changed (a page where every figure moved), their boxes go as one
/// box over the list per band of columns they take (boxes whose spans across overlap share a
/// band): the view then repaints a few rectangles instead of tracking, clipping to and
/// painting through a region of hundreds, the rows between that did not change paint what
/// they showed, and the columns no changed element reaches (titles, codes) are not painted.
class RowRepaints {
public:
    void add(PaintedGroup *row, const QRectF &box)
    {
        // A box is cut to its row, and one with nothing left inside the row is dropped and does
        // not count.
        const QRectF shown = box & row->boundingRect();
        if (shown.isEmpty())
            return;
        // Rows are counted by comparing with the last box added, so all the boxes of one row have
        // to be added one after another, as the loop in takeInPlace does. Coming back to an
        // earlier row would count it twice.
        if (m_boxes.isEmpty() || m_boxes.last().first != row)
            ++m_rows;
        m_boxes.append({row, shown});
    }
    void send() const
    {
        // Merging needs one common parent, as the merged boxes are given in that parent's
        // coordinates. Without any box the list is null and nothing is sent.
        QGraphicsItem *list = m_boxes.isEmpty() ? nullptr : m_boxes.first().first->parentItem();
        const bool oneList =
            list && std::all_of(m_boxes.begin(), m_boxes.end(), [list](const auto &box) {
                return box.first->parentItem() == list;
            });
        if (oneList && m_rows >= kManyRows) {
            QList<QRectF> boxes;
            boxes.reserve(m_boxes.size());
            for (const auto &[row, box] : m_boxes)
                boxes.append(row->mapRectToParent(box));
            // Sorted by left edge, so one pass is enough to join the boxes that overlap across.
            std::sort(boxes.begin(), boxes.end(),
                      [](const QRectF &a, const QRectF &b) { return a.left() < b.left(); });
            QRectF band = boxes.first();
            // Each box joins the running band or closes it. Spans 14 to 86, 300 to 340 and 330 to
            // 380 give two bands, 14 to 86 and 300 to 380. Joining also stretches the band up and
            // down, so it reaches from the topmost to the lowest changed row. Spans that only
            // touch are joined too.
            for (const QRectF &box : std::as_const(boxes)) {
                if (box.left() > band.right()) {
                    list->update(band);
                    band = box;
                } else {
                    band |= box;
                }
            }
            // The loop sends a band only when the next one begins, so the last is still to be
            // sent.
            list->update(band);
            return;
        }
        for (const auto &[row, box] : m_boxes)
            row->update(box);
    }

private:
    // Fifteen changed rows are still updated one by one; from sixteen on they are merged into
    // bands.
    static constexpr qsizetype kManyRows = 16;
    QList<std::pair<PaintedGroup *, QRectF>> m_boxes;
    qsizetype m_rows = 0;
};

/// Lays one page out on the scene: the arrangement, the panels and their content.
class Builder {
public:
    Builder(FlowTvScreen &screen, QGraphicsScene *scene)
        : s(screen), scene(scene), page(screen.page()), accent(screen.accent())
    {
    }

    // Layout methods are const for the Builder itself, yet they write to the screen through this
    // reference: the clock, status line, footer, table rows and side bars are all stored there as
    // they are made.
    FlowTvScreen &s;
    QGraphicsScene *scene;
    // Refers to the screen's page and holds no copy, so takeInPlace has to put the new page in
    // place before it asks for a footer.
    const FlowTvPage &page;
    QColor accent;

    [[nodiscard]] QString t(const char *key) const { return s.t(QString::fromLatin1(key)); }
    [[nodiscard]] const QString &period() const { return page.period; }
    [[nodiscard]] const QList<FlowTvRecord> &rows() const { return page.tableRows; }
    [[nodiscard]] QColor tone(const FlowTvRecord &record) const
    {
        return st::flowTone(record.tone);
    }

    V2Item *root(const QRectF &rect, qreal z = 0) const
    {
        auto *item = new V2Item;
        scene->addItem(item);
        item->resize(rect.size());
        item->setPos(rect.topLeft());
        item->setZValue(z);
        return item;
    }
    V2Item *group(QGraphicsItem *parent, const QRectF &rect, bool clip = false) const
    {
        auto *item = new V2Item(parent);
        item->resize(rect.size());
        item->setPos(rect.topLeft());
        if (clip)
            item->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
        return item;
    }
    /// A rule one pixel high or wide.
    void rule(QGraphicsItem *parent, const QRectF &rect, QColor colour = st::kFlowRule) const
    {
        auto *item = new Rule(parent);
        item->fill = std::move(colour);
        item->centre = false;
        item->resize(rect.size());
        item->setPos(rect.topLeft());
    }
    V2Box *card(QGraphicsItem *parent, const QRectF &rect, QColor fill = st::kWhite,
                qreal radius = 12) const
    {
        V2Box *frame = box(parent, rect, std::move(fill), radius, st::kFlowLine, 1);
        frame->shadow = V2Box::Shadow{st::kFlowShadow, QPointF(0, 3), 10};
        frame->setClip(true);
        return frame;
    }
    Meter *meter(QGraphicsItem *parent, const QRectF &rect, double progress, QColor colour,
                 const QString &name) const
    {
        // The share goes through meterShare here and in retake alike, so a meter moved in place
        // ends up as long as one newly made.
        return named(new Meter(parent, rect, st::kFlowTrack, std::move(colour),
                               flow_tv::meterShare(progress)),
                     name);
    }
    /// `_status`: a chip of the text in the colour, at most `maxWidth` wide, left in `rect`.
    V2Box *status(QGraphicsItem *parent, const QRectF &rect, const QString &label, QColor colour,
                  const QString &name = {}) const
    {
        if (label.isEmpty())
            return nullptr;
        const V2TextStyle style = ts(ty::kFlowStatusPx, 800, colour);
        // The 18 is 8 of padding at each side and 2 to spare. A text 60 wide gives a chip of 78
        // with a text box of 62; a longer one is held to the width of `rect`.
        const qreal natural = V2Text::naturalWidthOf(label, style) + 18;
        const qreal w = std::min(natural, rect.width());
        const qreal h = std::min<qreal>(22, rect.height());
        V2Box *chip = box(parent, QRectF(rect.x(), rect.y() + (rect.height() - h) / 2, w, h),
                          mixWhite(colour, 0.08), h / 2, mixWhite(colour, 0.36), 1);
        V2Text *line = text(chip, label, style, QRectF(8, 0, w - 16, h));
        if (!name.isEmpty())
            named(line, name);
        return chip;
    }
    /// `_empty`: the icon in the accent and t("no_data") in grey, centred.
    void empty(QGraphicsItem *parent, QSizeF size, const char *icon, const QString &name) const
    {
        // The icon takes 20 and the space after it 6, which is the 26 below. In a panel 400 wide
        // with a text of 60, the icon starts at 157 and the text ends at 243, leaving 157 at both
        // sides.
        const QString label = t("no_data");
        const V2TextStyle style = ts(ty::kFlowEmptyPx, 600, st::kFlowMuted);
        const qreal tw = std::min(V2Text(label, style).naturalWidth() + 2, size.width() - 40);
        const qreal x = (size.width() - tw - 26) / 2;
        new FaGlyph(parent, QRectF(x, size.height() / 2 - 10, 20, 20),
                    QStringLiteral("fas ") + QLatin1String(icon), 16, accent);
        named(text(parent, label, style, QRectF(x + 26, size.height() / 2 - 10, tw, 20)), name);
    }

    /// `_panel`: the frame with its title bar; answers the content's group.
    V2Item *panel(QGraphicsItem *parent, const QRectF &rect, const QString &title,
                  const QString &badge, const QString &role) const
    {
        V2Box *frame = named(card(parent, rect), QStringLiteral("flow-panel-") + role);
        V2Box *bar = box(frame, QRectF(0, 0, rect.width(), 36), st::kWhite);
        bar->gradient = V2Box::Gradient{mixWhite(accent, 0.07), st::kWhite, {-1, 0}, {1, 0}};
        bar->bottomRule = st::kFlowRule;
        box(bar, QRectF(12, 11, 3, 14), accent, 1.5);
        // `right` is the edge up to which the title may reach. In a panel 400 wide it starts at
        // 388; a badge of 80 moves it to 298, and the title gets 276. The badge is held to 45
        // percent of the width so that a long one cannot push the title out.
        qreal right = rect.width() - 12;
        if (!badge.isEmpty()) {
            const V2TextStyle style = ts(ty::kFlowPanelBadgePx, 700, st::kFlowMuted);
            const QString upper = badge.toUpper();
            const qreal bw = std::min(V2Text(upper, style).naturalWidth() + 2, rect.width() * 0.45);
            named(text(bar, upper, style, QRectF(right - bw, 0, bw, 36), Qt::AlignRight),
                  QStringLiteral("flow-badge-") + role);
            right -= bw + 10;
        }
        named(text(bar, title, ts(ty::kFlowPanelTitlePx, 700, st::kFlowInk),
                   QRectF(22, 0, right - 22, 36)),
              QStringLiteral("flow-title-") + role);
        // Contents are placed relative to this group, so their zero is just under the title bar. A
        // panel lower than the bar gives a height of 0, not a negative one.
        return group(frame, QRectF(0, 36, rect.width(), std::max<qreal>(0, rect.height() - 36)));
    }

    // ---- the contents

    /// `_bars`: the side panel's bars, each an equal share of the height.
    void bars(V2Item *in, const QList<FlowTvRecord> &records) const
    {
        const QSizeF size = in->size();
        // Returning here also keeps the next step from dividing by zero. No group is stored in
        // this case, which takeInPlace counts as a match for an empty list.
        if (records.isEmpty()) {
            empty(in, size, "fa-chart-bar", QStringLiteral("flow-empty-side"));
            return;
        }
        const qreal h = size.height() / records.size();
        for (int i = 0; i < records.size(); ++i) {
            // The bar's elements go into the group's parts. The groups are stored in the order of
            // the records, because takeInPlace finds a record's group by its index.
            auto *barItem = named(new PaintedGroup(in, QRectF(0, i * h, size.width(), h)),
                                  QStringLiteral("flow-bar-%1").arg(i));
            bar(barItem->parts(), records[i], i);
            s.m_sideBars.append(barItem);
        }
    }

    static V2TextStyle barValueStyle() { return ts(ty::kFlowBarValuePx, 700, st::kFlowInk, true); }
    /// The width of a side bar's value in a bar `width` across.
    static qreal barValueWidth(const QString &value, qreal width)
    {
        // Shared by bar and retake, so both reckon the same width for the same text. If they
        // differed, retake would misjudge whether a value keeps its box.
        return std::min(V2Text::naturalWidthOf(value, barValueStyle()) + 2, width * 0.3);
    }

    /// Takes `to` into a row or bar (`row`) made for a record that differs from it in the
    /// members `changed` without making it again, when only its value, unit or progress changed and
    /// the value keeps its box; adds the box of each element that then looks different to `dirty`.
    /// Answers false, changing nothing, otherwise.
    static bool retake(PaintedGroup *row, const FlowTvRecord &to, int changed, bool bar,
                       QList<QRectF> &dirty)
    {
        // A changed code, title, meta, status or tone means new elements. The tone is among them
        // because it colours several elements at once.
        if ((changed & ~(kValue | kUnit | kProgress)) != 0)
            return false;
        // What each element shows was kept with the row's elements (an item's data sits in a
        // table of Qt's).
        const QList<PaintedGroup::Part> &parts = row->kept();
        // In a side bar the width of the value decides where title and meter end, so a value that
        // needs another width, such as "100" after "98", calls for a new bar. Table rows have
        // fixed columns and skip this test. It runs before anything is touched, so that a refusal
        // here leaves the bar as it was.
        if (bar && (changed & kValue)) {
            for (const PaintedGroup::Part &part : parts) {
                if (part.marks == kValue &&
                    barValueWidth(to.value, row->size().width()) !=
                        static_cast<V2Item *>(part.item->toGraphicsObject())->size().width())
                    return false;
            }
        }
        for (qsizetype k = 0; k < parts.size(); ++k) {
            QGraphicsItem *part = parts[k].item;
            const int shown = parts[k].marks;
            if ((shown & changed) == 0)
                continue;
            // The row keeps where each element paints: its box before the change.
            const QRectF before = parts[k].box;
            QGraphicsObject *object = part->toGraphicsObject();
            if (shown == kValue || shown == kUnit) {
                auto *text = qobject_cast<V2Text *>(object);
                if (!text)
                    return false;
                text->setSpans({V2Span{shown == kValue ? to.value : to.unit, {}, {}, {}}});
            } else if (auto *bar = dynamic_cast<Meter *>(part);
                       bar && shown == (kProgress | kTone)) {
                // An element marked with both bits is a meter; its colour can stay, since a
                // changed tone was turned away at the start.
                bar->setShare(flow_tv::meterShare(to.progress));
            }
            // Measures the element again, so that the kept box is right both for the union in the
            // next line and for the next change.
            row->remeasure(k);
            dirty.append(before | parts[k].box);
        }
        // A changed member with no element of its own still counts as taken. The unit is not drawn
        // in a side bar or in a table row under 34 high, and `dirty` then stays empty.
        return true;
    }

    /// One side bar's elements, in `row` (the bar's box), each marked with the members of
    /// `entry` it shows.
    void bar(V2Item *row, const FlowTvRecord &entry, int i) const
    {
        const QSizeF size = row->size();
        const qreal h = size.height();
        const QColor colour = tone(entry);
        // The first bar has no rule of its own, as the title bar already ends in one. Making the
        // elements in the same order each time matters, because takeInPlace pairs old and new ones
        // by their index.
        if (i > 0)
            rule(row, QRectF(12, 0, size.width() - 24, 1));
        const qreal mid = h / 2;
        shows(text(row, pos2(i), ts(ty::kFlowBarPositionPx, 800, colour, true),
                   QRectF(12, mid - 10, 26, 20)),
              kTone);
        const QString value = entry.value;
        const V2TextStyle valueStyle = barValueStyle();
        const qreal vw = barValueWidth(value, size.width());
        shows(text(row, value, valueStyle, QRectF(size.width() - 12 - vw, mid - 10, vw, 20),
                   Qt::AlignRight),
              kValue);
        const qreal x = 44;
        // Title and meter get what lies between the position number and the value, less a gap of
        // 10. In a bar 300 across with a value of 50 this is 300 - 12 - 50 - 10 - 44 = 184.
        const qreal w = std::max<qreal>(0, size.width() - 12 - vw - 10 - x);
        const QString name = QStringLiteral("flow-meter-side-%1").arg(i);
        const double progress = entry.progress;
        // The three lines reach from 20 above the middle to 18 below it, which needs about 38; 46
        // leaves some air. The short form needs only 21.
        if (h >= 46) {
            shows(text(row, entry.title, ts(ty::kFlowRecordTitlePx, 700, st::kFlowInk),
                       QRectF(x, mid - 20, w, 17)),
                  kTitle);
            shows(text(row, entry.meta, ts(ty::kFlowRecordMetaPx, 500, st::kFlowMuted),
                       QRectF(x, mid - 3, w, 14)),
                  kMeta);
            shows(meter(row, QRectF(x, mid + 13, w, 5), progress, colour, name), kProgress | kTone);
        } else {
            // A short bar keeps its title and meter; its note goes.
            shows(text(row, entry.title, ts(ty::kFlowShortBarTitlePx, 700, st::kFlowInk),
                       QRectF(x, mid - 11, w, 15)),
                  kTitle);
            shows(meter(row, QRectF(x, mid + 6, w, 4), progress, colour, name), kProgress | kTone);
        }
    }

    /// `_list`: the table rows, each an equal share of the height.
    void table(V2Item *in, const QList<FlowTvRecord> &records) const
    {
        const QSizeF size = in->size();
        if (records.isEmpty()) {
            empty(in, size, "fa-circle-info", QStringLiteral("flow-empty-table"));
            return;
        }
        const qreal h = size.height() / records.size();
        for (int i = 0; i < records.size(); ++i) {
            auto *rowItem = named(new PaintedGroup(in, QRectF(0, i * h, size.width(), h)),
                                  QStringLiteral("flow-row-%1").arg(i));
            // The height of a row depends only on the panel and the number of records, so a row
            // made again for the same list has the same form with one or two lines.
            tableRow(rowItem->parts(), records[i], i);
            s.m_tableRows.append(rowItem);
        }
    }

    /// One table row's elements, in `line` (the row's box), each marked with the members of
    /// `row` it shows.
    void tableRow(V2Item *line, const FlowTvRecord &row, int i) const
    {
        const QSizeF size = line->size();
        const qreal h = size.height();
        const qreal pad = 14;
        const qreal codeW = 72;
        const qreal statusW = 116;
        const qreal gap = 10;
        // Code and status have fixed widths, and the rest is shared by title, value and meter as
        // 100 to 36 to 30, which add up to 166. A row 800 wide leaves 544, so they get about 328,
        // 118 and 98. A row too narrow for the fixed part gives the three a width of 0.
        const qreal free = std::max<qreal>(0, size.width() - 2 * pad - codeW - statusW - 4 * gap);
        const qreal titleW = free * 100 / 166;
        const qreal valueW = free * 36 / 166;
        const qreal meterW = free * 30 / 166;
        const QColor colour = tone(row);
        if (i > 0)
            rule(line, QRectF(pad, 0, size.width() - 2 * pad, 1));
        const qreal mid = h / 2;
        qreal x = pad;
        shows(named(new CodeText(line, QRectF(x, mid - 9, codeW, 18), row.code,
                                 ty::kFlowRecordCodePx, accent),
                    QStringLiteral("flow-code-%1").arg(i)),
              kCode);
        x += codeW + gap;
        // Two lines reach from 17 above the middle to 15 below it. In a lower row the title moves
        // to the middle, and meta and unit are not made at all.
        const bool twoLines = h >= 34;
        shows(text(line, row.title, ts(ty::kFlowRecordTitlePx, 700, st::kFlowInk),
                   QRectF(x, twoLines ? mid - 17 : mid - 9, titleW, 17)),
              kTitle);
        if (twoLines)
            shows(text(line, row.meta, ts(ty::kFlowRecordMetaPx, 500, st::kFlowMuted),
                       QRectF(x, mid + 1, titleW, 14)),
                  kMeta);
        x += titleW + gap;
        // The chip is marked with the tone as well, because its text, ground and border all take
        // the tone's colour. An empty status makes no chip, so a row can gain or lose an element
        // when its status changes.
        shows(status(line, QRectF(x, mid - 11, statusW - 6, 22), row.status, colour,
                     QStringLiteral("flow-status-%1").arg(i)),
              kStatus | kTone);
        x += statusW + gap;
        shows(text(line, row.value, ts(ty::kFlowRecordValuePx, 700, st::kFlowInk, true),
                   QRectF(x, twoLines ? mid - 17 : mid - 9, valueW, 17)),
              kValue);
        if (twoLines)
            shows(text(line, row.unit, ts(ty::kFlowRecordUnitPx, 500, st::kFlowMuted),
                       QRectF(x, mid + 1, valueW, 14)),
                  kUnit);
        x += valueW + gap;
        shows(meter(line, QRectF(x, mid - 3, meterW, 6), row.progress, colour,
                    QStringLiteral("flow-meter-table-%1").arg(i)),
              kProgress | kTone);
    }

    /// `_cardsGrid`: cards of one height in rows of `cols`, from the top, cut at the bottom.
    template <class Make>
    void cardsGrid(V2Item *in, int count, int cols, qreal gap, qreal cardH, Make make) const
    {
        // Index and column count give the place: with a width of 428, two columns, a gap of 8 and
        // cards 108 high, each card is 200 wide and card 3 stands at (218, 126). `cols` must be at
        // least 1. Cards below the panel's edge are still made and then cut off.
        const qreal pad = 10;
        const qreal w = (in->size().width() - 2 * pad - (cols - 1) * gap) / cols;
        for (int i = 0; i < count; ++i)
            make(QRectF(pad + (i % cols) * (w + gap), pad + (i / cols) * (cardH + gap), w, cardH),
                 i);
    }

    /// `_portfolio`: the "cmr" cards.
    void portfolio(V2Item *in, int cols) const
    {
        // These cards are not stored as row groups, so takeInPlace cannot change one by itself; a
        // page with any changed record is laid out anew.
        const QList<FlowTvRecord> &records = rows();
        if (records.isEmpty()) {
            empty(in, in->size(), "fa-circle-info", QStringLiteral("flow-empty-table"));
            return;
        }
        cardsGrid(in, int(records.size()), cols, 8, 108, [&](const QRectF &r, int i) {
            const FlowTvRecord &row = records[i];
            const QColor colour = tone(row);
            V2Box *c = named(box(in, r, st::kWhite, 8, st::kFlowLine, 1),
                             QStringLiteral("flow-card-%1").arg(i));
            c->setClip(true);
            box(c, QRectF(0, 0, r.width(), 3), colour);
            const qreal w = r.width() - 24;
            const qreal statusW = std::min<qreal>(120, w * 0.45);
            new CodeText(c, QRectF(12, 11, w - statusW - 6, 18), row.code, ty::kFlowRecordCodePx,
                         colour);
            status(c, QRectF(12 + w - statusW, 9, statusW, 22), row.status, colour);
            text(c, row.title, ts(ty::kFlowRecordTitlePx, 700, st::kFlowInk),
                 QRectF(12, 33, w, 17));
            text(c, row.meta, ts(ty::kFlowRecordMetaPx, 500, st::kFlowMuted),
                 QRectF(12, 51, w, 14));
            const V2TextStyle big = ts(ty::kFlowPortfolioValuePx, 800, colour, true);
            const QString value = row.value;
            // The value may take up to 70 percent of the width, and the unit follows 5 to its
            // right with whatever is left, down to 0.
            const qreal vw = std::min(V2Text(value, big).naturalWidth() + 2, w * 0.7);
            named(text(c, value, big, QRectF(12, r.height() - 36, vw, 26)),
                  QStringLiteral("flow-card-value-%1").arg(i));
            text(c, row.unit, ts(ty::kFlowRecordUnitPx, 500, st::kFlowMuted),
                 QRectF(12 + vw + 5, r.height() - 29, std::max<qreal>(0, w - vw - 5), 16));
        });
    }

    /// `_routeCards`: the "logistics" cards; an empty value leaves the value line and meter out.
    void routeCards(V2Item *in, int cols) const
    {
        const QList<FlowTvRecord> &records = rows();
        if (records.isEmpty()) {
            empty(in, in->size(), "fa-circle-info", QStringLiteral("flow-empty-table"));
            return;
        }
        cardsGrid(in, int(records.size()), cols, 7, 112, [&](const QRectF &r, int i) {
            const FlowTvRecord &row = records[i];
            const QColor colour = tone(row);
            V2Box *c = named(box(in, r, st::kFlowLane.lighter(102), 8, st::kFlowLine, 1),
                             QStringLiteral("flow-route-card-%1").arg(i));
            c->setClip(true);
            box(c, QRectF(0, 0, 4, r.height()), colour);
            const qreal w = r.width() - 26;
            const qreal statusW = std::min<qreal>(110, w * 0.45);
            new CodeText(c, QRectF(14, 9, w - statusW - 6, 18), row.code, ty::kFlowRecordCodePx,
                         colour);
            status(c, QRectF(14 + w - statusW, 7, statusW, 22), row.status, colour);
            text(c, row.title, ts(ty::kFlowRecordTitlePx, 700, st::kFlowInk),
                 QRectF(14, 31, w, 17));
            text(c, row.meta, ts(ty::kFlowRecordMetaPx, 500, st::kFlowMuted),
                 QRectF(14, 49, w, 14));
            const QString value = row.value;
            // Ends the making of this one card; the grid goes on with the next record.
            if (value.isEmpty())
                return;
            const V2TextStyle big = ts(ty::kFlowRouteValuePx, 800, colour, true);
            const qreal vw = std::min(V2Text(value, big).naturalWidth() + 2, w * 0.7);
            named(text(c, value, big, QRectF(14, 68, vw, 24)),
                  QStringLiteral("flow-route-value-%1").arg(i));
            text(c, row.unit, ts(ty::kFlowRecordUnitPx, 500, st::kFlowMuted),
                 QRectF(14 + vw + 5, 73, std::max<qreal>(0, w - vw - 5), 16));
            meter(c, QRectF(14, 97, w, 5), row.progress, colour,
                  QStringLiteral("flow-meter-route-%1").arg(i));
        });
    }

    /// `_taskCard`; answers its height.
    qreal taskCard(QGraphicsItem *in, qreal y, qreal w, const FlowTvRecord &task,
                   const QString &name) const
    {
        const qreal h = 112;
        const QColor colour = tone(task);
        V2Box *c = named(box(in, QRectF(8, y, w - 16, h), st::kWhite, 8, st::kFlowLine, 1), name);
        c->setClip(true);
        box(c, QRectF(0, 0, 4, h), colour);
        // The card is 16 narrower than the lane, and its contents stand 14 from the left and 12
        // from the right: a lane of 300 gives 258.
        const qreal iw = w - 16 - 26;
        const V2TextStyle statusStyle = ts(ty::kFlowTaskStatusPx, 800, colour);
        const QString state = task.status;
        const qreal sw = std::min(V2Text(state, statusStyle).naturalWidth() + 2, iw * 0.5);
        new CodeText(c, QRectF(14, 8, iw - sw - 6, 16), task.code, ty::kFlowTaskCodePx, colour);
        text(c, state, statusStyle, QRectF(14 + iw - sw, 8, sw, 16), Qt::AlignRight);
        QFont titleFont = vaduFont(ty::kFlowRecordTitlePx, 700);
        new WrapText(c, task.title, titleFont, st::kFlowInk, QRectF(14, 27, iw, 34), 2);
        text(c, task.meta, ts(ty::kFlowRecordMetaPx, 500, st::kFlowMuted), QRectF(14, 63, iw, 14));
        rule(c, QRectF(14, 82, iw, 1));
        const V2TextStyle unitStyle = ts(ty::kFlowRecordUnitPx, 500, st::kFlowMuted);
        const QString unit = task.unit;
        const qreal uw = std::min(V2Text(unit, unitStyle).naturalWidth() + 2, iw * 0.4);
        text(c, task.value, ts(ty::kFlowRecordValuePx, 700, st::kFlowInk, true),
             QRectF(14, 87, iw - uw - 6, 18));
        text(c, unit, unitStyle, QRectF(14 + iw - uw, 87, uw, 18), Qt::AlignRight);
        // The answer is the step to the next card: 112 for the card and 8 for the gap, which makes
        // 120.
        return h + 8;
    }

    /// `_taskLane`: the head with the count, the cards from the top, cut at the bottom.
    void taskLane(QGraphicsItem *parent, const QRectF &rect, const QString &key,
                  const QString &title, const QColor &colour) const
    {
        V2Box *lane = named(box(parent, rect, st::kFlowLane, 12, st::kFlowLine, 1),
                            QStringLiteral("flow-lane-") + key);
        lane->setClip(true);
        // A key the page has no lane for gives an empty list, and the lane then shows a zero and a
        // dash.
        const QList<FlowTvRecord> tasks = page.lanes.value(key);
        V2Box *head = box(lane, QRectF(0, 0, rect.width(), 39), st::kWhite);
        box(head, QRectF(0, 36, rect.width(), 3), colour);
        const qreal cw = 26;
        named(text(head, title, ts(ty::kFlowLaneTitlePx, 700, st::kFlowInk),
                   QRectF(12, 0, rect.width() - 24 - cw - 8, 36)),
              QStringLiteral("flow-lane-title-") + key);
        V2Box *count = box(head, QRectF(rect.width() - 12 - cw, 5, cw, cw), colour, cw / 2);
        // Counts all the tasks of the lane, including those whose cards are cut off at the lower
        // edge.
        named(text(count, QString::number(tasks.size()),
                   ts(ty::kFlowLaneCountPx, 800, st::kWhite, true), QRectF(0, 0, cw, cw),
                   Qt::AlignHCenter),
              QStringLiteral("flow-lane-count-") + key);
        if (tasks.isEmpty()) {
            named(text(lane, QStringLiteral("—"), ts(ty::kFlowLaneEmptyPx, 700, st::kFlowFaint),
                       QRectF(0, 39, rect.width(), rect.height() - 39), Qt::AlignHCenter),
                  QStringLiteral("flow-lane-empty-") + key);
            return;
        }
        qreal y = 39 + 8;
        for (int i = 0; i < tasks.size(); ++i)
            y += taskCard(lane, y, rect.width(), tasks[i],
                          QStringLiteral("flow-task-%1-%2").arg(key).arg(i));
    }

    void taskLanes(QGraphicsItem *parent, const QList<QRectF> &rects) const
    {
        // `key` finds the tasks in the page and goes into the object names, `title` is looked up
        // among the page's texts, and `tone` is the fixed colour of the lane.
        const struct {
            const char *key;
            const char *title;
            const char *tone;
        } lanes[] = {{"urgent", "high_priority", "red"},
                     {"doing", "doing", "cyan"},
                     {"queue", "todo", "blue"}};
        // The order of the rectangles decides which lane goes where. The wide arrangement passes
        // four, and the last one is left for the side panel.
        for (int i = 0; i < 3 && i < rects.size(); ++i)
            taskLane(parent, rects[i], QString::fromLatin1(lanes[i].key), t(lanes[i].title),
                     st::flowTone(QString::fromLatin1(lanes[i].tone)));
    }

    /// `_gaugePanel`: the ring with the figure, and the legend row, centred top to bottom.
    void gaugePanel(QGraphicsItem *parent, const QRectF &rect) const
    {
        V2Box *frame = named(card(parent, rect), QStringLiteral("flow-panel-gauge"));
        const QList<FlowTvRecord> &legend = page.legend;
        const qreal pad = 14;
        const qreal legendH = legend.isEmpty() ? 0 : 50;
        const qreal space = 16;
        // The ring takes the smallest of 80 percent of the inner width, 190, and the height left
        // beside the legend. In a panel of 300 by 380 with a legend these are 217.6, 190 and 286,
        // so it is 190; ring, space and legend make 256, and the block starts at 62.
        const qreal side = std::max<qreal>(
            0, std::min({(rect.width() - 2 * pad) * 0.8, 190.0,
                         rect.height() - 2 * pad - legendH - (legendH > 0 ? space : 0)}));
        const qreal total = side + (legendH > 0 ? space + legendH : 0);
        qreal y = (rect.height() - total) / 2;
        const double share = flow_tv::coverageShare(page.coverage);
        // The cast relies on the name: in this layout only a GaugePainter is called "flow-gauge".
        // On the first build there is no entry, and the null pointer means a fresh picture.
        const auto *previous =
            static_cast<const flow_tv::GaugePainter *>(s.m_previous.value("flow-gauge"));
        auto *gauge = new flow_tv::GaugePainter(
            frame, QRectF((rect.width() - side) / 2, y, side, side), share, accent, previous);
        named(gauge, QStringLiteral("flow-gauge"));
        const qreal figureSize =
            std::clamp<qreal>(side * 0.19, ty::kFlowGaugeFigureMinPx, ty::kFlowGaugeFigureMaxPx);
        named(text(gauge, flow_tv::gaugeFigure(page.kpis), ts(figureSize, 800, accent),
                   QRectF(22, side / 2 - figureSize * 0.95, side - 44, figureSize * 1.3),
                   Qt::AlignHCenter, true),
              QStringLiteral("flow-gauge-figure"));
        text(gauge, t("coverage"), ts(ty::kFlowGaugeLabelPx, 700, st::kFlowMuted),
             QRectF(24, side / 2 + figureSize * 0.4, side - 48, 15), Qt::AlignHCenter);
        y += side + space;
        // Stops before the cell width is worked out, which divides by the number of entries.
        if (legend.isEmpty())
            return;
        const qreal gap = 8;
        const qreal cw = (rect.width() - 2 * pad - (legend.size() - 1) * gap) / legend.size();
        for (int i = 0; i < legend.size(); ++i) {
            const QColor colour = tone(legend[i]);
            V2Box *cell =
                named(box(frame, QRectF(pad + i * (cw + gap), y, cw, legendH), st::kFlowLane, 6),
                      QStringLiteral("flow-legend-%1").arg(i));
            cell->setClip(true);
            named(box(cell, QRectF(0, 0, cw, 3), colour),
                  QStringLiteral("flow-legend-tone-%1").arg(i));
            text(cell, legend[i].label, ts(ty::kFlowLegendLabelPx, 600, st::kFlowMuted),
                 QRectF(8, 8, cw - 16, 15));
            text(cell, legend[i].value, ts(ty::kFlowLegendValuePx, 800, colour, true),
                 QRectF(8, 25, cw - 16, 19));
        }
    }

    /// How many stages a row of `width` holds: every one in the wide arrangement; on a narrow
    /// window the stages wrap so that each keeps at least `least` across.
    static int perRow(int count, qreal width, qreal least)
    {
        // With 130 as the least width, six stages in 1000 would fit seven to a row and are held to
        // six; in 300 there are two, and in 100 still one. The inner max keeps the upper limit at
        // 1 or more, as clamp requires.
        return std::clamp(int(width / least), 1, std::max(1, count));
    }

    /// The pipeline's stages in rows of cells at least 130 wide across `in` less `inset` at each
    /// side: `each(i, stage, colour, cell, rowGoesOn)`, `rowGoesOn` when a cell follows in the
    /// same row.
    template <typename Each>
    void eachStage(V2Item *in, qreal inset, Each &&each) const
    {
        const QList<FlowTvRecord> &stages = page.pipeline;
        if (stages.isEmpty())
            return;
        const QSizeF size = in->size();
        const int n = perRow(int(stages.size()), size.width() - 2 * inset, 130);
        // Rounds up: seven stages at three to a row need three lines.
        const int lines = int((stages.size() + n - 1) / n);
        const qreal w = (size.width() - 2 * inset) / n;
        const qreal h = size.height() / lines;
        for (int i = 0; i < stages.size(); ++i) {
            const FlowTvRecord &stage = stages[i];
            // The last argument only says that the column is not the last of the line. A last line
            // can end early: with five stages at three to a row, stage 4 stands in the middle
            // column with nothing after it. Callers that draw something between stages therefore
            // also test that a next stage exists.
            each(i, stage, tone(stage), QRectF(inset + (i % n) * w, (i / n) * h, w, h),
                 (i % n) + 1 < n);
        }
    }

    /// `_dxNodes`.
    void dxNodes(V2Item *in) const
    {
        eachStage(in, 12,
                  [&](int i, const FlowTvRecord &stage, const QColor &colour, const QRectF &cell,
                      bool rowGoesOn) {
                      const qreal x = cell.x();
                      const qreal w = cell.width();
                      const qreal mid = cell.y() + cell.height() / 2;
                      V2Box *dot = box(in, QRectF(x, mid - 17, 34, 34), colour, 17);
                      text(dot, pos2(i), ts(ty::kFlowNodePositionPx, 800, st::kWhite, true),
                           QRectF(0, 0, 34, 34), Qt::AlignHCenter);
                      const bool arrow = i + 1 < page.pipeline.size() && rowGoesOn;
                      // The circle takes 34 and the gap after it 10; at the right, 22 are kept for
                      // an arrow or 4 without one.
                      const qreal tw = std::max<qreal>(0, w - 34 - 10 - (arrow ? 22 : 4));
                      // The text gets a box far wider than it needs, and this clipping item cuts
                      // it at the width that is really there.
                      auto *label = new V2Item(in);
                      label->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
                      label->resize(QSizeF(tw, 16));
                      label->setPos(x + 44, mid - 20);
                      V2Text *cut =
                          text(label, stage.label, ts(ty::kFlowNodeLabelPx, 600, st::kFlowMuted),
                               QRectF(0, 0, 4000, 16));
                      Q_UNUSED(cut);
                      named(text(in, stage.display, ts(ty::kFlowNodeFigurePx, 800, colour, true),
                                 QRectF(x + 44, mid - 3, tw, 24), Qt::AlignLeft, true),
                            QStringLiteral("flow-dx-%1").arg(i));
                      if (arrow)
                          new FaGlyph(in, QRectF(x + w - 20, mid - 8, 16, 16),
                                      QStringLiteral("fas fa-chevron-right"), 12, st::kFlowFaint);
                  });
    }

    /// `_steps`.
    void steps(V2Item *in) const
    {
        // All steps are measured against the same largest amount, so their bars can be compared
        // with each other.
        const double reference = flow_tv::stepReference(page.pipeline);
        eachStage(in, 0,
                  [&](int i, const FlowTvRecord &stage, const QColor &colour, const QRectF &cell,
                      bool rowGoesOn) {
                      const qreal x = cell.x();
                      const qreal w = cell.width();
                      const qreal h = cell.height();
                      const qreal top = cell.y();
                      if (i + 1 < page.pipeline.size() && rowGoesOn)
                          rule(in, QRectF(x + w - 1, top + 10, 1, h - 20));
                      const qreal iw = w - 28;
                      const qreal y = top + (h - 62) / 2;
                      text(in, pos2(i), ts(ty::kFlowStepPositionPx, 800, colour, true),
                           QRectF(x + 14, y, 30, 26));
                      named(text(in, stage.display,
                                 ts(ty::kFlowStepFigurePx, 800, st::kFlowInk, true),
                                 QRectF(x + 44, y, iw - 30, 26), Qt::AlignRight, true),
                            QStringLiteral("flow-step-%1").arg(i));
                      text(in, stage.label, ts(ty::kFlowStepLabelPx, 700, st::kFlowStageInk),
                           QRectF(x + 14, y + 28, iw, 17));
                      // Made directly and not through meter, because the share here is relative to
                      // the largest step and meter would read the number as a percentage.
                      named(new Meter(in, QRectF(x + 14, y + 52, iw, 6), st::kFlowTrack, colour,
                                      flow_tv::stepShare(stage.amount, reference)),
                            QStringLiteral("flow-step-bar-%1").arg(i));
                  });
    }

    /// `_routeLine`: stops joined by connectors drawn under them.
    void routeLine(V2Item *in) const
    {
        eachStage(
            in, 12,
            [&](int i, const FlowTvRecord &stage, const QColor &colour, const QRectF &cell, bool) {
                const qreal x = cell.x();
                const qreal w = cell.width();
                const qreal mid = cell.y() + cell.height() / 2;
                if (i + 1 < page.pipeline.size()) {
                    // Both ends lie under circles: in a cell 150 wide the line runs from 22,
                    // inside this circle of 29, to 158, which is 8 into the next one.
                    const qreal from = x + 22;
                    const qreal to = x + w + 8;
                    // The drawing runs at each later paint, so it holds its own copy of the colour
                    // and no reference to the stage.
                    auto *line = new Shape(
                        in, QRectF(from, mid - 1.5, to - from, 3), [colour](QPainter &p, QSizeF s) {
                            QLinearGradient wash(QPointF(0, 0), QPointF(s.width(), 0));
                            wash.setColorAt(0, colour);
                            wash.setColorAt(1, st::kFlowFaint);
                            p.setPen(Qt::NoPen);
                            p.setBrush(wash);
                            p.drawRect(QRectF(QPointF(), s));
                        });
                    // Below the circles, which stand at the default depth, so that they cover the
                    // ends of the line.
                    line->setZValue(-1);
                    named(line, QStringLiteral("flow-connector-%1").arg(i));
                }
                V2Box *dot = box(in, QRectF(x, mid - 14.5, 29, 29), colour, 14.5);
                const QString icon = flow_tv::stopIcon(i);
                named(new FaGlyph(dot, QRectF(0, 0, 29, 29), icon, i < 2 ? 13 : 12, st::kWhite),
                      QStringLiteral("flow-stop-icon-%1").arg(i));
                // The texts sit on a plate of the panel's white so the line runs behind the circles
                // and reads as one.
                const qreal tw = std::max<qreal>(0, w - 29 - 12 - 10);
                text(in, stage.label, ts(ty::kFlowStopLabelPx, 700, st::kFlowMuted),
                     QRectF(x + 37, mid - 21, tw, 16));
                named(text(in, stage.display, ts(ty::kFlowStopFigurePx, 800, colour, true),
                           QRectF(x + 37, mid - 4, tw, 24), Qt::AlignLeft, true),
                      QStringLiteral("flow-stop-%1").arg(i));
            });
    }

    /// `_zvrFunnel`: arrow stages 6 apart.
    void funnel(V2Item *in) const
    {
        const QList<FlowTvRecord> &stages = page.pipeline;
        if (stages.isEmpty())
            return;
        const QSizeF size = in->size();
        const qreal gap = 6;
        const qreal pad = 10;
        const int n = perRow(int(stages.size()), size.width() - 2 * pad, 130);
        const int lines = int((stages.size() + n - 1) / n);
        const qreal w = (size.width() - 2 * pad - (n - 1) * gap) / n;
        const qreal rowH = (size.height() - 2 * pad) / lines;
        // An arrow is at most 88 high and stands in the middle of its row. In a wide panel of 170
        // the content is 134 high, the row 114, and the arrow starts 10 + 13 = 23 from the top.
        const qreal h = std::min<qreal>(88, std::max<qreal>(0, rowH));
        for (int i = 0; i < stages.size(); ++i) {
            const FlowTvRecord &stage = stages[i];
            const QColor colour = tone(stage);
            const bool first = i == 0;
            const QString name = QStringLiteral("flow-arrow-%1").arg(i);
            const QRectF r(pad + (i % n) * (w + gap), pad + (i / n) * rowH + (rowH - h) / 2, w, h);
            // The old arrow is found by its index in the name. If another stage now has that
            // index, the comparison of the colours decides whether its picture still fits.
            const auto *previous =
                static_cast<const flow_tv::ArrowPainter *>(s.m_previous.value(name));
            auto *arrow = named(new flow_tv::ArrowPainter(in, r, colour, first, previous), name);
            // Later arrows start their text 8 further in to clear the notch.
            const qreal left = first ? 10 : 18;
            const qreal iw = std::max<qreal>(0, w - left - 14);
            text(arrow, stage.label, ts(ty::kFlowFunnelLabelPx, 700, st::kFlowStageInk),
                 QRectF(left, 18, iw, 17));
            named(text(arrow, stage.display, ts(ty::kFlowFunnelFigurePx, 800, colour, true),
                       QRectF(left, std::max<qreal>(35, h - 14 - 30), iw, 30), Qt::AlignLeft, true),
                  QStringLiteral("flow-funnel-%1").arg(i));
        }
    }

    // ---- the frame

    /// `_header`; answers its height.
    qreal header(QGraphicsItem *parent, qreal x, qreal y, qreal w) const
    {
        const bool twoRows = w < 620;
        const qreal titleSize =
            std::clamp<qreal>(s.width() * 0.02, ty::kFlowTitleMinPx, ty::kFlowTitleMaxPx);
        // The row must hold the kicker and title, the subtitle of 16 and a margin of 8. A title of
        // 32 needs 24 + 40 + 24 = 88; a small one falls back to 76.
        const qreal rowH = std::max<qreal>(76, 24 + titleSize * 1.25 + 16 + 8);
        const qreal h = twoRows ? rowH + 56 : rowH;
        V2Box *bar =
            named(card(parent, QRectF(x, y, w, h), st::kWhite, 14), QStringLiteral("flow-header"));
        box(bar, QRectF(0, 0, 5, h), accent);
        const qreal tile = 48;
        V2Box *icon = box(bar, QRectF(18, (rowH - tile) / 2, tile, tile), mixWhite(accent, 0.11),
                          12, mixWhite(accent, 0.35), 1);
        named(new FaGlyph(icon, QRectF(0, 0, tile, tile), QStringLiteral("fas ") + page.meta.icon,
                          22, accent),
              QStringLiteral("flow-icon"));
        // Right to left: the language block, the back button, the clock, the live mark.
        const qreal chipW = 34;
        const qreal chipH = 22;
        const qreal blockW = 2 * chipW + 4;
        // On two rows the back button is its arrow alone (the label becomes its tooltip).
        const qreal backW =
            twoRows
                ? 36
                : std::max<qreal>(
                      84, V2Text(t("back"), ts(ty::kFlowBackPx, 700, st::kFlowInk)).naturalWidth() +
                              44);
        const qreal clockW = twoRows ? 104 : 124;
        const V2TextStyle liveStyle =
            ts(ty::kFlowLivePx, 800, st::flowTone(QStringLiteral("green")));
        const QString live = t("live").toUpper();
        const qreal liveW = std::min<qreal>(V2Text(live, liveStyle).naturalWidth() + 20, 140);
        // The offset that moves the controls to the second row. With a row of 88 it is 72, so
        // their middle lies at 116 in a header of 144.
        const qreal cy = twoRows ? rowH - 16 : 0;
        // Controls are placed from the right: each one uses `right` as its edge and then moves it
        // left by its width and a gap. Changing their order, or leaving out one of these steps,
        // moves everything that follows.
        qreal right = w - 14;
        for (int i = 0; i < kLangs.size(); ++i) {
            const auto &[code, mark] = kLangs[i];
            const bool on = s.screenLang() == code;
            // The remainder picks the column and the quotient the line, which makes a block of two
            // by two for the four languages.
            const QRectF r(right - blockW + (i % 2) * (chipW + 4),
                           cy + (rowH - 2 * chipH - 4) / 2 + (i / 2) * (chipH + 4), chipW, chipH);
            V2Box *chip = box(bar, r, on ? accent : st::kWhite, 6, on ? accent : st::kFlowLine, 1);
            text(chip, mark, ts(ty::kFlowLangPx, 800, on ? st::kWhite : st::kFlowMuted),
                 QRectF(0, 0, chipW, chipH), Qt::AlignHCenter);
            chip->setProperty("selected", on);
            const QString pick = code;
            // chooseLang only queues the new layout. The chip is deleted by that layout, so it
            // must not run while the chip's own tap handler is still at work.
            chip->setOnTap([screen = &s, pick] { screen->chooseLang(pick); });
            named(chip, QStringLiteral("flow-lang-") + code);
        }
        right -= blockW + 12;
        V2Box *back = box(bar, QRectF(right - backW, cy + (rowH - 36) / 2, backW, 36),
                          st::kButtonGround, 10, st::kButtonLine, 1);
        new FaGlyph(back, QRectF(twoRows ? 8 : 10, 0, 20, 36), QStringLiteral("fas fa-arrow-left"),
                    14, st::kFlowInk);
        if (twoRows)
            back->setToolTip(t("back"));
        else
            text(back, t("back"), ts(ty::kFlowBackPx, 700, st::kFlowInk),
                 QRectF(34, 0, backW - 42, 36));
        back->setOnTap([screen = &s] { screen->leave(); });
        named(back, QStringLiteral("flow-back"));
        right -= backW + 14;
        // Kept so that updateLive can change the time without a new layout.
        s.m_clock =
            named(text(bar, s.clockText(), ts(ty::kFlowClockPx.pick(twoRows), 800, accent, true),
                       QRectF(right - clockW, cy + rowH / 2 - 26, clockW, 30), Qt::AlignRight),
                  QStringLiteral("flow-clock"));
        named(text(bar, QStringLiteral("JST · ") + page.date,
                   ts(ty::kFlowDatePx, 600, st::kFlowMuted),
                   QRectF(right - clockW, cy + rowH / 2 + 6, clockW, 16), Qt::AlignRight),
              QStringLiteral("flow-date"));
        right -= clockW + 14;
        const QColor green = st::flowTone(QStringLiteral("green"));
        // On two rows the live mark starts the second row.
        const qreal liveX = twoRows ? 18 : right - liveW;
        // On two rows the live mark may only use what the clock has left over, and its text is cut
        // down to 0 when nothing is left.
        const qreal liveRoom = twoRows ? std::min(liveW, right - 18) : liveW;
        dot(bar, QPointF(liveX + 5, cy + rowH / 2), 9, green);
        named(text(bar, live, liveStyle,
                   QRectF(liveX + 14, cy, std::max<qreal>(0, liveRoom - 14), rowH)),
              QStringLiteral("flow-live"));
        right -= liveW + 14;
        // The titles take what is left (the whole row above the controls on two rows).
        const qreal tx = 18 + tile + 14;
        // On one row the titles end where the controls begin; on two rows they have the full
        // width, as the controls are below them.
        const qreal tw = std::max<qreal>(0, (twoRows ? w - 14 : right) - tx);
        const QString kicker = page.meta.code + QStringLiteral(" · ") + period();
        named(
            text(bar, kicker.toUpper(), ts(ty::kFlowKickerPx, 800, accent), QRectF(tx, 9, tw, 15)),
            QStringLiteral("flow-kicker"));
        V2TextStyle titleStyle = ts(titleSize, 800, st::kFlowInk);
        titleStyle.letterSpacing = -0.035 * titleSize;
        named(text(bar, page.meta.title, titleStyle, QRectF(tx, 24, tw, titleSize * 1.25)),
              QStringLiteral("flow-title"));
        named(text(bar, page.meta.subtitle, ts(ty::kFlowSubtitlePx, 500, st::kFlowMuted),
                   QRectF(tx, 24 + titleSize * 1.25, tw, 16)),
              QStringLiteral("flow-subtitle"));
        return h;
    }

    /// `_kpis`: n tiles a row, the last row filled with empty cells; answers the height.
    qreal kpis(QGraphicsItem *parent, qreal x, qreal y, qreal w, int n) const
    {
        const QList<FlowTvRecord> &tiles = page.kpis;
        // A height of 0 tells the caller to leave out the gap below as well.
        if (tiles.isEmpty())
            return 0;
        const qreal gap = 10;
        const qreal tileH = 84;
        const qreal tw = (w - (n - 1) * gap) / n;
        const int lines = int((tiles.size() + n - 1) / n);
        // Runs over all cells, not just the tiles: seven tiles at six to a row make two lines and
        // twelve cells, the last five of them empty groups.
        for (int i = 0; i < lines * n; ++i) {
            const QRectF r(x + (i % n) * (tw + gap), y + (i / n) * (tileH + gap), tw, tileH);
            if (i >= tiles.size()) {
                // A place holder: the row's tiles keep their width.
                named(group(parent, r), QStringLiteral("flow-kpi-empty-%1").arg(i));
                continue;
            }
            const FlowTvRecord &kpi = tiles[i];
            const QColor colour = tone(kpi);
            V2Box *tileBox = named(card(parent, r), QStringLiteral("flow-kpi-%1").arg(i));
            box(tileBox, QRectF(0, 0, tw, 3), colour);
            const qreal icon = 38;
            V2Box *iconBox = box(tileBox, QRectF(12, (tileH - icon) / 2 + 1, icon, icon),
                                 mixWhite(colour, 0.1), 10);
            new FaGlyph(iconBox, QRectF(0, 0, icon, icon), QStringLiteral("fas ") + kpi.icon, 17,
                        colour);
            const qreal vx = 12 + icon + 12;
            const qreal vw = std::max<qreal>(0, tw - vx - 10);
            text(tileBox, kpi.label, ts(ty::kFlowKpiLabelPx, 600, st::kFlowMuted),
                 QRectF(vx, 12, vw, 15));
            named(text(tileBox, kpi.value, ts(ty::kFlowKpiValuePx, 800, st::kFlowInk, true),
                       QRectF(vx, 28, vw, 30), Qt::AlignLeft, true),
                  QStringLiteral("flow-kpi-value-%1").arg(i));
            text(tileBox, kpi.note.toUpper(), ts(ty::kFlowKpiNotePx, 800, colour),
                 QRectF(vx, 59, vw, 14));
        }
        // There is one gap fewer than there are lines: two lines give 2 * 84 + 10 = 178.
        return lines * tileH + (lines - 1) * gap;
    }

    /// `_footer`.
    void footer(QGraphicsItem *parent, const QRectF &rect) const
    {
        V2Item *row = named(group(parent, rect), QStringLiteral("flow-footer"));
        // takeInPlace uses this to find the footer's place and to make it anew when only the time
        // of the data has changed.
        s.m_footer = row;
        const QColor green = st::flowTone(QStringLiteral("green"));
        new FaGlyph(row, QRectF(0, 0, 18, rect.height()), QStringLiteral("fas fa-shield-halved"),
                    12, green);
        // The status line's width is that of its widest count, so the count never moves it.
        const V2TextStyle style = ts(ty::kFlowFooterPx, 500, st::kFlowMuted);
        // Index 4 is the countdown in the list that statusSpans gives, so the two must be changed
        // together. Two wide digits are measured in its place, and the text keeps its box while
        // the number runs down.
        QList<V2Span> widest = s.statusSpans();
        widest[4].text = QStringLiteral("88");
        const qreal sw = std::min(V2Text(widest, style).naturalWidth() + 4, rect.width() * 0.6);
        s.m_status = named(text(row, s.statusSpans(), style,
                                QRectF(rect.width() - sw, 0, sw, rect.height()), Qt::AlignRight),
                           QStringLiteral("flow-status"));
        named(text(row, t("privacy"), ts(ty::kFlowFooterPx, 500, st::kFlowMuted),
                   QRectF(24, 0, std::max<qreal>(0, rect.width() - sw - 36), rect.height())),
              QStringLiteral("flow-privacy"));
    }

    /// The page's ground: a light vertical wash and the accent band along the top; in the wide
    /// arrangement two faint accent circles at the top right.
    void ground(QSizeF size, bool decorate) const
    {
        const QColor a = accent;
        // The drawing is called again at later paints, so accent and flag are copied into it.
        auto *back =
            new Shape(nullptr, QRectF(QPointF(), size), [a, decorate](QPainter &p, QSizeF s) {
                QLinearGradient wash(QPointF(0, 0), QPointF(0, s.height()));
                wash.setColorAt(0, st::kFlowGroundTop);
                wash.setColorAt(1, st::kFlowGroundBottom);
                p.fillRect(QRectF(QPointF(), s), wash);
                if (decorate) {
                    QColor ring = a;
                    ring.setAlphaF(0.15);
                    p.setPen(QPen(ring, 2));
                    p.setBrush(Qt::NoBrush);
                    p.drawEllipse(QPointF(s.width() - 60, 20), 240, 240);
                    QRadialGradient glow(QPointF(s.width() - 150, 90), 160);
                    QColor inner = a;
                    inner.setAlphaF(0.10);
                    QColor outer = a;
                    outer.setAlphaF(0);
                    glow.setColorAt(0, inner);
                    glow.setColorAt(1, outer);
                    p.setPen(Qt::NoPen);
                    p.setBrush(glow);
                    p.drawEllipse(QPointF(s.width() - 150, 90), 160, 160);
                }
                p.fillRect(QRectF(0, 0, s.width(), 4), a);
            });
        scene->addItem(back);
        // Puts the ground under everything else whatever the order of making; the narrow
        // arrangement can add it only at the end.
        back->setZValue(-10);
        named(back, QStringLiteral("flow-ground"));
    }

    [[nodiscard]] QString countBadge(const char *word) const
    {
        return QString::number(rows().size()) + QLatin1Char(' ') + t(word);
    }

    /// The side panel: `side_title` over the bars.
    void side(QGraphicsItem *parent, const QRectF &rect, const QString &badge) const
    {
        bars(panel(parent, rect, page.sideTitle, badge, QStringLiteral("side")), page.sideRows);
    }
    void tablePanel(QGraphicsItem *parent, const QRectF &rect, const QString &badge) const
    {
        table(panel(parent, rect, page.tableTitle, badge, QStringLiteral("table")), rows());
    }

    /// Splits `rect` across by `parts`, `gap` apart.
    static QList<QRectF> split(const QRectF &rect, const QList<double> &parts, qreal gap)
    {
        // The parts are proportions, not widths: a rectangle 252 across with parts 170 and 70 and
        // a gap of 12 has 240 to share and gives exactly 170 and 70. At least one part must be
        // above zero, as their sum is the divisor.
        double sum = 0;
        for (double p : parts)
            sum += p;
        const qreal room = std::max<qreal>(0, rect.width() - (parts.size() - 1) * gap);
        QList<QRectF> out;
        qreal x = rect.x();
        for (double p : parts) {
            const qreal w = room * p / sum;
            out.append(QRectF(x, rect.y(), w, rect.height()));
            x += w + gap;
        }
        return out;
    }

    void wide(QSizeF size) const
    {
        ground(size, true);
        const qreal pad = 16;
        const qreal gap = 12;
        const qreal W = size.width();
        const qreal H = size.height();
        V2Item *top = root(QRectF(QPointF(), size));
        qreal y = pad + 2;
        y += header(top, pad, y, W - 2 * pad) + gap;
        const qreal k = kpis(top, pad, y, W - 2 * pad, 6);
        if (k > 0)
            y += k + gap;
        const qreal footerH = 26;
        const qreal bottom = H - pad - footerH - gap;
        const qreal inner = W - 2 * pad;
        const QString key = s.panel();
        // Takes a strip of height `h` and moves `y` past it, so the calls have to be made from top
        // to bottom.
        const auto band = [&](qreal h) {
            const QRectF r(pad, y, inner, h);
            y += h + gap;
            return r;
        };
        // Gives what is left above the footer and does not move `y`. It has to be called after the
        // last band, and becomes 0 high when the bands have used up the window.
        const auto rest = [&] { return QRectF(pad, y, inner, std::max<qreal>(0, bottom - y)); };
        if (key == u"zvr") {
            const QList<QRectF> parts = split(band(170), {170, 70}, gap);
            funnel(panel(top, parts[0], t("flow"),
                         page.meta.code + QStringLiteral(" · ") + period(),
                         QStringLiteral("funnel")));
            side(top, parts[1], t("month"));
            tablePanel(top, rest(), countBadge("reports"));
        } else if (key == u"logistics") {
            routeLine(panel(top, band(122), t("flow"), QStringLiteral("TARLO · ") + page.md,
                            QStringLiteral("route")));
            const QList<QRectF> parts = split(rest(), {170, 70}, gap);
            routeCards(panel(top, parts[0], page.tableTitle, countBadge("routes"),
                             QStringLiteral("table")),
                       3);
            side(top, parts[1], t("last_7"));
        } else if (key == u"cmr") {
            steps(panel(top, band(120), t("flow"), QStringLiteral("CMR · ") + period(),
                        QStringLiteral("steps")));
            const QList<QRectF> parts = split(rest(), {165, 70}, gap);
            portfolio(
                panel(top, parts[0], page.tableTitle, t("portfolio"), QStringLiteral("table")), 2);
            side(top, parts[1], t("signals"));
        } else if (key == u"dx") {
            dxNodes(panel(top, band(124), t("flow"), QStringLiteral("DX · ") + period(),
                          QStringLiteral("dx")));
            const QList<QRectF> parts = split(rest(), {170, 70}, gap);
            tablePanel(top, parts[0], countBadge("reports"));
            side(top, parts[1], t("ai_departments"));
        } else if (key == u"tasks") {
            // Three lanes and, a little narrower, the side panel.
            const QList<QRectF> parts = split(rest(), {100, 100, 100, 80}, gap);
            taskLanes(top, parts);
            side(top, parts[3], t("departments"));
        } else {
            // Taken by "time_tasking" and by any key without a branch of its own.
            const QList<QRectF> parts = split(rest(), {58, 135, 70}, gap);
            gaugePanel(top, parts[0]);
            tablePanel(top, parts[1], countBadge("person"));
            side(top, parts[2], t("month"));
        }
        footer(top, QRectF(pad, H - pad - footerH, inner, footerH));
    }

    /// The narrow column; answers its height.
    qreal narrow(QSizeF size) const
    {
        const qreal pad = 12;
        const qreal gap = 12;
        const qreal W = size.width();
        const qreal inner = W - 2 * pad;
        V2Item *top = root(QRectF(QPointF(), size));
        qreal y = pad + 2;
        y += header(top, pad, y, inner) + gap;
        const qreal k = kpis(top, pad, y, inner, 2);
        if (k > 0)
            y += k + gap;
        // Sections have fixed heights and do not depend on the window, so the column can grow past
        // it; the view then scrolls.
        const auto section = [&](qreal h) {
            const QRectF r(pad, y, inner, h);
            y += h + gap;
            return r;
        };
        const QString key = s.panel();
        if (key == u"zvr")
            funnel(panel(top, section(440), t("flow"), period(), QStringLiteral("funnel")));
        else if (key == u"logistics")
            routeLine(panel(top, section(260), t("flow"), QStringLiteral("TARLO"),
                            QStringLiteral("route")));
        else if (key == u"cmr")
            steps(panel(top, section(260), t("flow"), QStringLiteral("CMR"),
                        QStringLiteral("steps")));
        else if (key == u"dx")
            dxNodes(
                panel(top, section(260), t("flow"), QStringLiteral("DX"), QStringLiteral("dx")));
        else if (key == u"time_tasking")
            gaugePanel(top, section(380));
        if (key == u"tasks") {
            const QRectF a = section(360);
            const QRectF b = section(360);
            const QRectF c = section(360);
            taskLanes(top, {a, b, c});
        } else {
            const QString count = QString::number(rows().size());
            V2Item *in = panel(top, section(520), page.tableTitle, count, QStringLiteral("table"));
            if (key == u"logistics")
                routeCards(in, 1);
            else if (key == u"cmr")
                portfolio(in, 1);
            else
                table(in, rows());
        }
        side(top, section(360), QString());
        footer(top, QRectF(pad, y, inner, 26));
        y += 26 + pad;
        // The column may be shorter or taller than the window. The ground covers the larger of the
        // two, and build makes the answer the height of the scene.
        const qreal H = std::max(size.height(), y);
        ground(QSizeF(W, H), false);
        return H;
    }
};

} // namespace flow_tv_screen

using namespace flow_tv_screen;

// ---- the display

FlowTvScreen::FlowTvScreen(QString panel, QWidget *parent)
    : KWallDisplay(area::tv_hosts::endpoints::kFlowPage.url(), QStringLiteral("FlowTvScreen"),
                   parent),
      m_panel(std::move(panel)), m_view(new QGraphicsView(this)), m_scene(new QGraphicsScene(this))
{
    // Until the first answer the view is hidden, and the widget's own ground is what shows; it has
    // the colour of the ground's upper end.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, st::kFlowGroundTop);
    palette.setColor(QPalette::WindowText, st::kFlowInk);
    setPalette(palette);
    // A page is laid out once and then mostly repainted in place: an item index would be kept up
    // for every element a page brings and takes, and the view looks up few enough items to walk.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    m_view->setObjectName(QStringLiteral("flow-view"));
    m_view->setScene(m_scene);
    m_view->setFrameShape(QFrame::NoFrame);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
    m_view->setBackgroundBrush(st::kFlowGroundTop);
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Repaints just the areas reported as changed, which is what the boxes gathered by RowRepaints
    // are for.
    m_view->setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    // Without focus for the view, key presses stay with the screen, whose keyPressEvent does the
    // scrolling.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->hide();
    // The time between loads is counted here: onTick runs the countdown and asks for the next
    // load. Starting comes last, when view and scene are ready for an answer.
    setSelfPaced();
    start();
}

FlowTvScreen::~FlowTvScreen()
{
    // Deletes the items while the screen's members still exist. As a child object the scene would
    // otherwise go only in the base destructor, after them.
    m_scene->clear();
}

QColor FlowTvScreen::accent() const
{
    return st::flowAccent(m_panel);
}

QString FlowTvScreen::t(const QString &key) const
{
    return m_page.t(key);
}

void FlowTvScreen::checkAnswer(const WallAnswer &) const
{
    // The page is taken as it comes: the server sends no success flag to test.
}

void FlowTvScreen::addQuery(kjson::Object &query) const
{
    query["panel"] = kjson::jstr(m_panel);
}

void FlowTvScreen::loadStarting()
{
    // The countdown begins anew when a load starts, whatever asked for it, so a load from
    // elsewhere also puts off the next one.
    m_countdown = kCountdown;
    updateLive();
}

void FlowTvScreen::applyAnswer()
{
    FlowTvPage next = FlowTvPage::fromJson(answer());
    m_view->show();
    // Rows can be changed in place only if a layout stands and none is waiting, since a waiting
    // one would draw the page again anyway. A change in place counts as a build too.
    if (!m_pending && m_laidOut && takeInPlace(next)) {
        ++m_builds;
        updateLive();
        return;
    }
    // takeInPlace leaves m_page alone when it refuses, so the new page is put in here and drawn by
    // the queued build.
    m_page = std::move(next);
    rebuild();
}

bool FlowTvScreen::takeInPlace(const FlowTvPage &next)
{
    // Compares what is drawn outside the rows, the display texts included; one difference means a
    // new layout. The time of the data is left out on purpose, because the footer is dealt with
    // separately below.
    const FlowTvPage &was = m_page;
    const bool sameFrame =
        was.texts.entries == next.texts.entries && was.meta == next.meta && was.date == next.date &&
        was.md == next.md && was.coverage == next.coverage && was.legend == next.legend &&
        was.lanes == next.lanes && was.period == next.period && was.sideTitle == next.sideTitle &&
        was.tableTitle == next.tableTitle && was.kpis == next.kpis && was.pipeline == next.pipeline;
    if (!sameFrame)
        return false;
    // Rows that changed can be made again only where the layout made them one by one.
    const auto rowsFit = [](const QList<FlowTvRecord> &a, const QList<FlowTvRecord> &b,
                            qsizetype made) {
        // `made` is the number of groups the layout stored. A table of 12 rows has 12 and may
        // change row by row, but the number of rows must stay. Panels that show cards store none,
        // so their records must be equal.
        return a.size() == b.size() && (made == b.size() || a == b);
    };
    if (!rowsFit(was.tableRows, next.tableRows, m_tableRows.size()) ||
        !rowsFit(was.sideRows, next.sideRows, m_sideBars.size()))
        return false;
    // The old page is kept for the comparison of the rows, while what is drawn from here on reads
    // the new one.
    const FlowTvPage old = std::exchange(m_page, next);
    Builder b(*this, m_scene);
    // The footer's status line is as wide as its data time makes it: a new time lays the
    // footer out again in its place (it is the last element of its holder, so it stays so).
    if (old.updated != m_page.updated && m_footer) {
        QGraphicsItem *holder = m_footer->parentItem();
        // Place and size are copied before the footer is deleted, as the new one is made with
        // them. The status line goes with the footer, and footer stores both anew.
        const QRectF box(m_footer->pos(), m_footer->size());
        delete m_footer.data();
        m_status.clear();
        b.footer(holder, box);
    }
    // A changed row is made again beside its old elements; the pairs that differ in what
    // they show, or in their place or size, repaint (both boxes), then the old ones go.
    const auto remake = [&b](const QList<PaintedGroup *> &items, const QList<FlowTvRecord> &from,
                             const QList<FlowTvRecord> &to, auto make, bool bars) {
        RowRepaints repaints;
        for (qsizetype i = 0; i < items.size(); ++i) {
            // A record whose shown members are the same shows the same.
            const int changed = changedMembers(from[i], to[i]);
            if (changed == 0)
                continue;
            PaintedGroup *row = items[i];
            if (QList<QRectF> dirty; Builder::retake(row, to[i], changed, bars, dirty)) {
                // An empty box would repaint the whole row: nothing shown changed.
                for (const QRectF &box : std::as_const(dirty)) {
                    if (!box.isEmpty())
                        repaints.add(row, box);
                }
                continue;
            }
            // The list of children is taken before the new elements are added behind them, so
            // whatever comes after its length is new.
            const QList<QGraphicsItem *> old = row->parts()->childItems();
            (b.*make)(row->parts(), to[i], int(i));
            const QList<QGraphicsItem *> made = row->parts()->childItems().mid(old.size());
            // The number differs when, for example, a status chip has appeared or gone. The pairs
            // no longer match by index then, and the whole row is repainted.
            if (made.size() != old.size()) {
                repaints.add(row, row->boundingRect());
            } else {
                for (qsizetype k = 0; k < made.size(); ++k) {
                    const auto *was = dynamic_cast<const V2Item *>(old[k]);
                    const auto *now = dynamic_cast<const V2Item *>(made[k]);
                    // A pair is left out only if both are of the same type, place and size and the
                    // new one shows none of the changed members. The old elements are deleted
                    // after this loop, because their boxes are needed here.
                    if (!was || !now || typeid(*was) != typeid(*now) || was->pos() != now->pos() ||
                        was->size() != now->size() || (now->data(kShowsKey).toInt() & changed) != 0)
                        repaints.add(row, paintedBox(old[k]) | paintedBox(made[k]));
                }
            }
            qDeleteAll(old);
        }
        repaints.send();
    };
    remake(m_tableRows, old.tableRows, m_page.tableRows, &Builder::tableRow, false);
    remake(m_sideBars, old.sideRows, m_page.sideRows, &Builder::bar, true);
    return true;
}

void FlowTvScreen::onTick()
{
    --m_countdown;
    // At 0 each further tick asks again until a load starts and resets the countdown. statusSpans
    // shows 0 for any value below it.
    if (m_countdown <= 0)
        requestLoadNow();
    updateLive();
}

void FlowTvScreen::chooseLang(const QString &code)
{
    if (code == screenLang())
        return;
    setScreenLang(code);
    rebuild();
}

QString FlowTvScreen::clockText() const
{
    // Reckons Japan time by adding nine hours to UTC, so the time zone set on the machine plays no
    // part: 20:30:00 UTC shows as 05:30:00. A fixed offset is enough, as Japan has no summer time.
    return QDateTime::fromMSecsSinceEpoch(KWallClock::nowMs(), Qt::UTC)
        .addSecs(9 * 3600)
        .toString(QStringLiteral("HH:mm:ss"));
}

QList<V2Span> FlowTvScreen::statusSpans() const
{
    const QString &updated = m_page.updated;
    // The order is fixed: footer replaces the text at index 4 when it measures the line.
    return {V2Span{t(QStringLiteral("updated")) + QLatin1Char(' '), {}, {}, {}},
            V2Span{updated, {}, 700, {}},
            V2Span{QStringLiteral(" · "), {}, {}, {}},
            V2Span{t(QStringLiteral("refresh")) + QLatin1Char(' '), {}, {}, {}},
            V2Span{QString::number(std::max<qint64>(0, m_countdown)), {}, 700, {}},
            V2Span{t(QStringLiteral("seconds")), {}, {}, {}}};
}

void FlowTvScreen::updateLive()
{
    // Both are empty before the first layout and when a build had no answer to draw; there is
    // nothing to update then.
    if (m_clock)
        m_clock->setSpans({V2Span{clockText(), {}, {}, {}}});
    if (m_status)
        m_status->setSpans(statusSpans());
}

void FlowTvScreen::rebuild()
{
    // Several requests in one turn of the event loop, such as a resize and an answer, end in a
    // single build. The queued call also lets the caller finish before the items it may belong to
    // are deleted.
    if (m_pending)
        return;
    m_pending = true;
    QMetaObject::invokeMethod(this, &FlowTvScreen::flush, Qt::QueuedConnection);
}

void FlowTvScreen::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    build();
}

void FlowTvScreen::build()
{
    ++m_builds;
    // The row lists hold plain pointers into the scene, so they must be empty before the scene is
    // cleared.
    m_clock.clear();
    m_status.clear();
    m_tableRows.clear();
    m_sideBars.clear();
    m_footer.clear();
    m_laidOut = hasAnswer();
    // The drawings of the last layout hand their pictures to their successors.
    QList<flow_tv::KeptPicture *> previous;
    m_previous.clear();
    // Only pictures with their own cache are picked out, by their object name, which is how the
    // next layout looks them up.
    for (QGraphicsItem *entry : m_scene->items()) {
        auto *kept = dynamic_cast<flow_tv::KeptPicture *>(entry);
        if (!kept)
            continue;
        previous.append(kept);
        m_previous.insert(kept->objectName(), kept);
    }
    // Taken from its parent and out of the scene, a picture is no longer deleted by clear and
    // belongs to this function until the end.
    for (flow_tv::KeptPicture *kept : previous) {
        kept->setParentItem(nullptr);
        m_scene->removeItem(kept);
    }
    // Read before clearing, so that a new page does not throw a viewer of the narrow column back
    // to the top.
    const int scrolled = m_view->verticalScrollBar()->value();
    m_scene->clear();
    const QSizeF size = this->size();
    m_scene->setSceneRect(QRectF(QPointF(), size));
    if (hasAnswer()) {
        Builder b(*this, m_scene);
        if (wide()) {
            m_view->setDragMode(QGraphicsView::NoDrag);
            b.wide(size);
        } else {
            m_view->setDragMode(QGraphicsView::ScrollHandDrag);
            // The height is known only once the column is laid out. The scene takes it before the
            // scroll position is put back, because the bar cuts a value to its present range.
            m_scene->setSceneRect(QRectF(0, 0, size.width(), b.narrow(size)));
            m_view->verticalScrollBar()->setValue(scrolled);
        }
    }
    // The old pictures were needed until their successors had taken over the images. The table of
    // names is emptied first, so it never points at deleted items.
    m_previous.clear();
    qDeleteAll(previous);
}

void FlowTvScreen::resizeEvent(QResizeEvent *event)
{
    KWallDisplay::resizeEvent(event);
    m_view->setGeometry(rect());
    // All places are reckoned from the window's size, so a new size needs a new layout. Before the
    // first answer there is nothing to lay out.
    if (hasAnswer() && event->size() != event->oldSize())
        rebuild();
}

void FlowTvScreen::keyPressEvent(QKeyEvent *event)
{
    QScrollBar *bar = m_view->verticalScrollBar();
    // A page is the visible height less 60, so a strip stays in sight: 1080 moves by 1020. Very
    // low windows still move by 40.
    const int page = std::max(40, m_view->viewport()->height() - 60);
    switch (event->key()) {
    case Qt::Key_Down:
        bar->setValue(bar->value() + 60);
        return;
    case Qt::Key_Up:
        bar->setValue(bar->value() - 60);
        return;
    case Qt::Key_PageDown:
    case Qt::Key_Space:
        bar->setValue(bar->value() + page);
        return;
    case Qt::Key_PageUp:
        bar->setValue(bar->value() - page);
        return;
    case Qt::Key_Home:
        bar->setValue(bar->minimum());
        return;
    case Qt::Key_End:
        bar->setValue(bar->maximum());
        return;
    default:
        break;
    }
    KWallDisplay::keyPressEvent(event);
}

QGraphicsObject *FlowTvScreen::item(const QString &name) const
{
    // Held in a std::function because the lambda calls itself, which needs a name with a known
    // type.
    const std::function<QGraphicsObject *(QGraphicsItem *)> within =
        [&name, &within](QGraphicsItem *entry) -> QGraphicsObject * {
        QGraphicsObject *object = entry->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
        for (QGraphicsItem *child : entry->childItems()) {
            if (QGraphicsObject *found = within(child))
                return found;
        }
        return nullptr;
    };
    // The elements inside a painted row are not among the scene's items, so each group's parts are
    // searched as well. The first match is taken; null means no such name.
    for (QGraphicsItem *entry : m_scene->items()) {
        QGraphicsObject *object = entry->toGraphicsObject();
        if (object && object->objectName() == name)
            return object;
        // The elements drawn by a row's one item.
        if (auto *group = dynamic_cast<PaintedGroup *>(entry)) {
            if (QGraphicsObject *found = within(group->parts()))
                return found;
        }
    }
    return nullptr;
}

QString FlowTvScreen::textOf(const QString &name) const
{
    // The cast gives null both for an unknown name and for an item that is not a text, and either
    // way the answer is an empty string.
    auto *line = qobject_cast<V2Text *>(item(name));
    return line ? line->text() : QString();
}

QRectF FlowTvScreen::sceneBox(const QString &name) const
{
    QGraphicsObject *object = item(name);
    if (!object)
        return {};
    const auto *v2 = dynamic_cast<V2Item *>(object);
    // For the project's own items the laid-out size counts, and the bounding rectangle is used for
    // the others only.
    const QRectF local = v2 ? QRectF(QPointF(), v2->size()) : object->boundingRect();
    // Parts without a scene cannot be mapped to it directly. Their box is first mapped to the
    // holder of the parts and from there through the row's group, which does stand in the scene.
    if (!object->scene()) {
        // An element of a painted row: placed through the row's holder.
        for (QGraphicsItem *entry : m_scene->items()) {
            auto *group = dynamic_cast<PaintedGroup *>(entry);
            if (group && group->parts()->isAncestorOf(object))
                return group->mapRectToScene(object->mapRectToItem(group->parts(), local));
        }
    }
    return object->mapRectToScene(local);
}
