// The stock flow board, its sheets and the operations boards' shared pieces (the task flow and
// time tasking boards are ops_tasks.cpp and ops_time.cpp).
#include "kits/tv_people/ops_boards.h"
#include "core/json_read.h"

#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"
#include "ui/theme/palette_table.h"

#include <QPainter>

#include <cmath>

namespace ops_boards {

using namespace people_colors;

using people_style::ops_boards::kAgeDark;
using people_style::ops_boards::kAgeLight;
using people_style::ops_boards::kAmber;
using people_style::ops_boards::kAmberInk;
using people_style::ops_boards::kBlue2;
using people_style::ops_boards::kCellLight;
using people_style::ops_boards::kChipLight;
using people_style::ops_boards::kFaceRing;
using people_style::ops_boards::kFilterFill;
using people_style::ops_boards::kFilterInk;
using people_style::ops_boards::kFilterRule;
using people_style::ops_boards::kIn;
using people_style::ops_boards::kInInk;
using people_style::ops_boards::kNoteFill;
using people_style::ops_boards::kNoteRule;
using people_style::ops_boards::kOut;
using people_style::ops_boards::kRedEdge;
using people_style::ops_boards::kSlate;
using people_style::ops_boards::kTileDark;
using people_style::ops_boards::kTileLight;
using people_style::ops_boards::kViolet2;

// Code points handed straight to rows and heads, while kBox, kTruck and kMap also stand in as the
// fallback given to named() when an icon name is not found.
const VaduIcon kBox{0xF466};
const VaduIcon kWarn{0xF071};
const VaduIcon kCheck{0xF058};
const VaduIcon kTruck{0xF0D1};
const VaduIcon kMap{0xF279};
const VaduIcon kFilter{0xF0B0};
const VaduIcon kWrench{0xF7D9};

/// A row with an element painted over it (the veil of an older movement, the frame of a new
/// one), laid out together.
class Covered final : public V2Item {
public:
    // Both items become children of this one, so they move, hide and get deleted with it. The
    // cover's size is left alone here and follows on the first resize.
    Covered(V2Item *row, V2Box *cover) : m_row(row), m_cover(cover)
    {
        row->setParentItem(this);
        cover->setParentItem(this);
        // Raised so that the frame or veil is painted above the row, whatever order the two were
        // added in.
        cover->setZValue(20);
        // The cover lets taps and hovering through to the row.
        cover->setAcceptedMouseButtons(Qt::NoButton);
        cover->setAcceptHoverEvents(false);
        setSize(row->size());
    }
    // Row and cover must get the same size, or the frame would no longer sit on the row's edges.
    void resize(QSizeF size) override
    {
        setSize(size);
        m_row->resize(size);
        m_cover->resize(size);
    }

private:
    V2Item *m_row;
    V2Box *m_cover;
};

/// A line made once and brought to the view's time at each clock pulse in place: only its
/// changing parts repaint, never the card that holds it.
class PulseLine final : public V2Item {
public:
    // Calls make once, inside the constructor, and keeps only the item and the update function it
    // returns. The item must not be null, since it is parented and measured at once. The update
    // may be empty, in which case the line simply stays as it was made.
    PulseLine(PeopleV2View &view, const std::function<PeopleOpsBoards::Pulsed()> &make)
    {
        setObjectName(QStringLiteral("tv-pv2-pulse-line-item"));
        setRepaintsItself();
        PeopleOpsBoards::Pulsed made = make();
        m_child = made.item;
        m_update = std::move(made.update);
        m_child->setParentItem(this);
        setSize(m_child->size());
        // Passing this as the context ends the connection when the line is deleted, so a later
        // pulse cannot call an update whose texts are gone.
        QObject::connect(&view, &PeopleV2View::pulsed, this, [this] {
            if (m_update)
                m_update();
        });
    }
    [[nodiscard]] qreal naturalWidth() const override { return m_child->naturalWidth(); }
    // Only the width follows the layout. The height asked for is ignored and the child's own
    // height is kept, so a tall cell does not stretch the line.
    void resize(QSizeF size) override
    {
        setSize({size.width(), m_child->size().height()});
        m_child->resize({size.width(), m_child->size().height()});
    }

private:
    V2Item *m_child = nullptr;
    // Holds pointers to items below m_child, so it may only run while this line exists. The
    // connection made in the constructor sees to that.
    std::function<void()> m_update;
};

/// A rounded track filled from the left.
class Bar final : public V2Item {
public:
    // The share is a fraction from 0 to 1, not a percentage, and is not checked here. toBar and
    // setBar both pass it through barShare, which brings it into that range.
    Bar(QColor track, QColor fill, double share) : m_track(track), m_fill(fill), m_share(share)
    {
        setObjectName(QStringLiteral("tv-pv2-bar"));
        // Read by the board's tests.
        setProperty("share", share);
        setProperty("fill", fill);
        setSize({40, 10});
    }
    [[nodiscard]] double share() const { return m_share; }
    [[nodiscard]] QColor fillColor() const { return m_fill; }
    // Returns early when nothing changed, so repeated calls with the same values cause no repaint.
    // The two properties are rewritten along with the fields so that what is read from outside
    // agrees with what is painted.
    void set(QColor fill, double share)
    {
        if (fill == m_fill && share == m_share)
            return;
        m_fill = fill;
        m_share = share;
        setProperty("share", share);
        setProperty("fill", fill);
        update();
    }
    // The height is fixed at 10 and the width never falls below 40, even in a narrower cell.
    void resize(QSizeF size) override { setSize({std::max<qreal>(40, size.width()), 10}); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        // The track takes the lower 7 of the item's 10 px, leaving 3 px of air above it.
        const QRectF track(0, 3, size().width(), 7);
        painter->setBrush(m_track);
        painter->drawRoundedRect(track, 3.5, 3.5);
        if (m_share <= 0)
            return;
        painter->setBrush(m_fill);
        // The fill is a plain part of the track's width: on a track 200 wide, a share of 0.25
        // paints 50.
        painter->drawRoundedRect(QRectF(0, 3, track.width() * m_share, 7), 3.5, 3.5);
    }

private:
    QColor m_track;
    QColor m_fill;
    double m_share;
};

/// Children side by side at full height by weight, 10 px apart.
class Columns final : public V2Item {
public:
    // The children are parented here but not placed. They have no position or width from this item
    // until resize runs.
    explicit Columns(QList<std::pair<double, V2Item *>> parts) : m_parts(std::move(parts))
    {
        for (const auto &[weight, child] : m_parts) {
            Q_UNUSED(weight)
            child->setParentItem(this);
        }
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        double total = 0;
        // Weights are turned into whole hundredths first, so the shares come from exact integers:
        // 1.25, 1.0 and 0.95 add up to 320.
        for (const auto &[weight, child] : m_parts)
            total += std::round(weight * 100);
        // The gaps come off before the split. At a width of 1300 with three parts, 20 go to gaps
        // and 1280 are shared out; weights of 125, 100 and 95 out of 320 then give 500, 400 and
        // 380.
        const qreal free = std::max<qreal>(0, size.width() - 10 * (m_parts.size() - 1));
        qreal x = 0;
        for (const auto &[weight, child] : m_parts) {
            // With all weights at zero the columns get no width, which avoids a division by zero.
            const qreal w = total > 0 ? free * std::round(weight * 100) / total : 0;
            child->setPos(x, 0);
            child->resize({w, size.height()});
            x += w + 10;
        }
    }

private:
    QList<std::pair<double, V2Item *>> m_parts;
};

} // namespace ops_boards

namespace pob = ops_boards;

// Looks the icon up by name and falls back to the given code point when the name is unknown, so a
// caller always has a glyph to draw.
VaduIcon PeopleOpsBoards::named(const char *name, VaduIcon fallback)
{
    return Fa::icon(QString::fromLatin1(name)).value_or(fallback);
}

// ---- shared pieces

QString PeopleOpsBoards::toNum(double value) const
{
    return people_v2::numText(value, m_view.lang());
}

// Callers that look up a state coming from the data (skPurchRow, skPipe, openSkPurch) test for an
// empty result and show the raw key instead, so an unknown state still reads as something.
QString PeopleOpsBoards::lb(const QString &key) const
{
    return m_view.label(key);
}

// Uses the true minus sign U+2212, which matches the plus in width better than a hyphen. Callers
// put the quantity right behind it, so the direction comes from the out flag and not from the
// number.
QString PeopleOpsBoards::sign(bool out)
{
    return out ? QStringLiteral("\u2212") : QStringLiteral("+");
}

// The shares of the left, middle and right column. A frame up to 1400 wide gives 1.25, 1.0 and
// 0.95, a wider one 1.3, 1.0 and 1.0. skMoveRow switches to its compact form at the same limit, so
// the two belong together.
std::array<double, 3> PeopleOpsBoards::columnWeights(const VaduMetrics &m)
{
    const bool narrow = m.w <= 1400;
    return {narrow ? 1.25 : 1.3, 1.0, narrow ? 0.95 : 1.0};
}

// Takes any number of columns despite its name. The result has no parent yet and lays its children
// out once it is resized.
V2Item *PeopleOpsBoards::cols3(QList<std::pair<double, V2Item *>> columns)
{
    return new pob::Columns(std::move(columns));
}

// Returns the background first and the ink second. Rows pass alert levels and purchase states in
// unchanged, so the words below are data values as well as tone names. A word that matches no
// group gets the neutral chip colours.
std::pair<QColor, QColor> PeopleOpsBoards::flagTone(const QString &tone) const
{
    const bool dark = m_view.dark();
    const auto pair = [dark](QRgb lightBg, QRgb lightFg, QRgb darkBg, QRgb darkFg) {
        return dark ? std::pair{QColor::fromRgba(darkBg), QColor::fromRgba(darkFg)}
                    : std::pair{QColor::fromRgba(lightBg), QColor::fromRgba(lightFg)};
    };
    // The comparison is exact and case-sensitive, so "Late" would end up with the neutral colours.
    const auto is = [&tone](std::initializer_list<const char *> words) {
        for (const char *word : words) {
            if (tone == QLatin1String(word))
                return true;
        }
        return false;
    };
    if (is({"high", "buying"}))
        return pair(0xFFEDE9FE, 0xFF6D28D9, 0xFF2E1F5E, 0xFFC4B5FD);
    if (is({"late", "zero", "negative"}))
        return pair(0xFFFEE2E2, 0xFFB91C1C, 0xFF3B1414, 0xFFFCA5A5);
    if (is({"low", "analysis", "stalled"}))
        return pair(0xFFFEF3C7, 0xFFB45309, 0xFF3A2A0C, 0xFFFBBF24);
    if (is({"in"}))
        return pair(0xFFDCFCE7, 0xFF15803D, 0xFF0F2E1C, 0xFF4ADE80);
    if (is({"transit", "partial"}))
        return pair(0xFFDBEAFE, 0xFF1D4ED8, 0xFF13254A, 0xFF93C5FD);
    return {m_view.c().chip, m_view.c().sub};
}

// Built from the inside out: strip with icon and text, coloured pill, then a transparent box that
// holds the gap on the right. The gap needs a box of its own because padding on the pill would be
// painted in the pill's colour.
V2Item *PeopleOpsBoards::flag(const VaduMetrics &m, const QString &text, const QString &tone,
                              std::optional<VaduIcon> icon, qreal right)
{
    const auto [bg, fg] = flagTone(tone);
    auto *strip = new V2Strip;
    if (icon)
        strip->add(new V2Glyph(*icon, 0.85 * m.fsXs(), fg));
    V2TextStyle style = people_v2::style(m.fsXs(), fg, 900);
    style.lineHeight = 1.35;
    auto *label = new V2Text(text, style);
    label->setObjectName(QStringLiteral("tv-pv2-flag-text"));
    // The gap of 4 separates the text from the icon, so without an icon it is dropped and the text
    // starts at the pill's padding.
    strip->add(label, icon ? 4 : 0);
    auto *pill = new V2Box;
    pill->fill = bg;
    pill->padding = QMarginsF(7, 0, 7, 0);
    pill->setChild(strip);
    // Half the height gives fully round ends. It is read after setChild because the height comes
    // from the text inside.
    pill->radius = pill->size().height() / 2;
    pill->setObjectName(QStringLiteral("tv-pv2-flag"));
    auto *margin = new V2Box;
    margin->padding = QMarginsF(0, 0, right, 0);
    margin->setChild(pill);
    return margin;
}

// Without a size the tile is a little larger than an avatar (av() + 6). The glyph is always
// placed, and a photo is laid on top as a second child when there is one to load.
V2Item *PeopleOpsBoards::thumb(const VaduMetrics &m, const QString &photo, VaduIcon glyph,
                               std::optional<qreal> size)
{
    const qreal side = size.value_or(m.av() + 6);
    auto *tile = new V2Box;
    tile->radius = 9;
    tile->border = m_view.c().line;
    tile->borderWidth = 1;
    tile->fill = QColor::fromRgba(m_view.dark() ? pob::kTileDark : pob::kTileLight);
    tile->minSize = {side, side};
    tile->setChild(
        new V2Glyph(glyph, std::min(0.95 * m.fs(), 0.5 * side), QColor::fromRgba(pob::kSlate)));
    tile->fit();
    // Keeps the square picture, which is as large as the tile, from painting outside it.
    tile->setClip(true);
    tile->setObjectName(QStringLiteral("tv-pv2-thumb"));
    if (!vaduPhoto(photo).isEmpty()) {
        // Over the glyph: a picture that fails draws nothing and leaves it visible.
        auto *picture = new PeoplePicture(photo, int(std::lround(2 * side)), true);
        picture->setParentItem(tile);
        picture->resize({side, side});
    }
    return tile;
}

// Missing colour and weight mean muted ink at 600, the look of the separators and zone names.
// Callers override them for the age and the order number.
V2Text *PeopleOpsBoards::inlineText(const VaduMetrics &m, const QString &text,
                                    std::optional<QColor> color, std::optional<int> weight)
{
    return new V2Text(
        text, people_v2::style(m.fsS(), color.value_or(m_view.c().muted), weight.value_or(600)));
}

// Joins pieces into one line that may be narrower than they are. Which piece gives way is decided
// by type and position, so the order in which callers add their pieces matters.
V2Item *PeopleOpsBoards::inlineLine(const VaduMetrics &m, QList<V2Item *> pieces)
{
    Q_UNUSED(m)
    auto *strip = new V2Strip;
    for (V2Item *piece : pieces)
        strip->add(piece);
    // The last text takes what is left and ends in an ellipsis; the line is cut at its end.
    for (qsizetype i = pieces.size() - 1; i >= 0; --i) {
        // The search runs from the end and stops at the first V2Text. In a movement row that is
        // the order number, else the zone, else the age. Pills from flag() are boxes and do not
        // match, so a line made of pills alone has no elastic piece and is just clipped.
        if (dynamic_cast<V2Text *>(pieces[i])) {
            pieces[i]->flex = 1;
            pieces[i]->loose = true;
            break;
        }
    }
    strip->flex = 1;
    strip->setFlag(QGraphicsItem::ItemClipsChildrenToShape, true);
    strip->setObjectName(QStringLiteral("tv-pv2-inline"));
    return strip;
}

// Returns glyph and text as two separate pieces rather than one item, so that inlineLine can
// recognise the zone text and let it shrink.
QList<V2Item *> PeopleOpsBoards::zoneSpan(const VaduMetrics &m, const QString &zone)
{
    const QColor muted = m_view.c().muted;
    auto *glyph = new V2Box;
    glyph->padding = QMarginsF(0, 0, 3, 0);
    glyph->setChild(new V2Glyph(named("location-dot", VaduIcon{0xF3C5}), 0.85 * m.fsS(), muted));
    V2Text *text = inlineText(m, zone);
    text->setObjectName(QStringLiteral("tv-pv2-zone"));
    return {glyph, text};
}

// A left-to-right gradient from the tint into the surface colour, so the tint fades into the rest
// of the row without an edge.
V2Box::Gradient PeopleOpsBoards::wash(QColor light, QColor dark, qreal stop) const
{
    V2Box::Gradient out;
    out.from = m_view.dark() ? dark : light;
    out.to = m_view.c().surface;
    out.begin = {-1, 0};
    // Horizontal positions run from -1 at the left to 1 at the right, so a stop of 0.4 ends at
    // -0.2 and one of 0.45 at -0.1. The clamp keeps the end inside the row.
    out.end = {-1 + 2 * std::clamp<qreal>(stop, 0, 1), 0};
    return out;
}

namespace {

QColor barFill(const QString &tone)
{
    // Colour names, not states: a palette by name.
    static constexpr KPaletteRow<QRgb> kFills[] = {
        {u"green", pob::kIn},
        {u"amber", pob::kAmber},
        {u"red", pob::kRedEdge},
        {u"slate", pob::kSlate},
    };
    // A tone that is not in the table is painted in kOut.
    return QColor::fromRgba(kPaletteOf(kFills, tone, pob::kOut));
}

// Turns a percentage into the fraction Bar expects: 40 gives 0.4, 150 gives 1 and -5 gives 0.
// Infinity and NaN count as 0, and that test comes first because a clamp cannot put NaN into a
// range.
double barShare(double value)
{
    return std::clamp(std::isfinite(value) ? value / 100 : 0, 0.0, 1.0);
}

} // namespace

// The track takes the chip colour of the current theme at the moment the bar is made. setBar later
// changes the fill and the share but not the track.
V2Item *PeopleOpsBoards::toBar(const QString &tone, double value)
{
    return new pob::Bar(m_view.c().chip, barFill(tone), barShare(value));
}

// Brings a bar made by toBar to new values in place, through the same two conversions, so equal
// inputs look the same either way. An item of another type, or null, is left alone.
void PeopleOpsBoards::setBar(V2Item *bar, const QString &tone, double value)
{
    if (auto *made = dynamic_cast<pob::Bar *>(bar))
        made->set(barFill(tone), barShare(value));
}

// Rows of one or two lines use the standard height. With more lines the height is worked out from
// the top and middle line, and a value of zero or less for either means the default of 1.2 times
// its font size.
qreal PeopleOpsBoards::toRowH(const VaduMetrics &m, int lines, qreal mid, qreal top)
{
    if (lines <= 2)
        return m.row();
    const qreal t = top > 0 ? top : 1.2 * m.fs();
    const qreal d = mid > 0 ? mid : 1.2 * m.fsS();
    // The 10 equals the fixed height of Bar, the third line in the stock column of skAlertRow.
    // With a standard row of 50, a top line of 25.2 and a middle one of 16, the sum is 60.2 and
    // the row becomes 61. The result never drops below the standard row.
    return std::ceil(std::max<qreal>(m.row(), t + d + 10 + 9));
}

// make runs before this returns, but the update it hands back runs at later pulses, so that one
// must own copies of what it uses.
V2Item *PeopleOpsBoards::pulseLine(const std::function<Pulsed()> &make)
{
    return new pob::PulseLine(m_view, make);
}

// ---- texts

QString PeopleOpsBoards::skAgo(const people_v2::StockMove &move) const
{
    const QString &md = move.md;
    const QString &hm = move.hm;
    // Movements of other days show date and time, a text that does not depend on the clock and so
    // stays the same at each pulse.
    if (!move.today)
        return md + QLatin1Char(' ') + hm;
    const qint64 ts = move.ts;
    // Whole minutes, rounded down: 119 seconds count as 1 and read as "now", 120 as 2 minutes, and
    // 3600 reach 60 and show the time of day. A timestamp slightly ahead of the view's clock gives
    // a negative count, which also reads as "now".
    const qint64 minutes = qint64(std::floor(double(m_view.nowSec() - ts) / 60.0));
    if (minutes < 2)
        return m_view.t(QStringLiteral("sk_now"));
    if (minutes < 60)
        return m_view.fmt(QStringLiteral("sk_ago_min"), minutes);
    return hm;
}

// Negative and exhausted stock have labels of their own; any other level reads as low. The text is
// used both for the pill in the row and for the line above the title of the sheet.
QString PeopleOpsBoards::skLevel(const people_v2::StockAlert &alert) const
{
    const QString &level = alert.level;
    if (level == QLatin1String("negative"))
        return lb(QStringLiteral("negative"));
    if (level == QLatin1String("zero"))
        return lb(QStringLiteral("zero"));
    return lb(QStringLiteral("low"));
}

// ---- rows

V2Item *PeopleOpsBoards::skMoveRow(const VaduMetrics &m, const people_v2::StockMove &move,
                                   bool fresh, bool selected)
{
    const PeoplePalette &c = m_view.c();
    const bool narrow = m.w <= 1400;
    const bool out = move.out;
    const bool today = move.today;
    V2Text *name = people_v2::line(move.name, m.fs(), c.ink, 800);
    name->setObjectName(QStringLiteral("tv-pv2-sk-name"));
    // The closures below outlive this call, so they hold a guarded pointer that becomes null when
    // the view is deleted.
    QPointer<PeopleV2View> view(&m_view);
    // m is a reference owned by the caller, hence a copy for the closure.
    const VaduMetrics metrics = m;
    // Only the second line depends on the clock, so it alone is a PulseLine and the rest of the
    // row stays untouched at a pulse. The closure captures the view, the metrics and the movement
    // by value, and not this, because moveLines calls this method on a temporary board.
    auto *second = new pob::PulseLine(m_view, [view, metrics, move]() -> Pulsed {
        // PulseLine uses the returned item at once, so even without a view there has to be an
        // empty item rather than null.
        if (!view)
            return {new V2Item, {}};
        PeopleOpsBoards board(*view);
        const PeoplePalette &pal = view->c();
        QList<V2Item *> pieces;
        V2Text *age =
            board.inlineText(metrics, board.skAgo(move),
                             QColor::fromRgba(view->dark() ? pob::kAgeDark : pob::kAgeLight), 900);
        age->setObjectName(QStringLiteral("tv-pv2-sk-age"));
        pieces << age;
        const QString &zone = move.item.zone;
        if (!zone.isEmpty())
            pieces << board.inlineText(metrics, QStringLiteral(" · "))
                   << board.zoneSpan(metrics, zone);
        const QString &order = move.order;
        if (!order.isEmpty())
            pieces << board.inlineText(metrics, QStringLiteral(" · "))
                   << board.inlineText(metrics, order, pal.timeInk, 800);
        V2Item *line = board.inlineLine(metrics, pieces);
        // age and line are raw pointers. They stay valid because both are descendants of the
        // PulseLine that keeps this closure.
        const auto update = [view, move, age, line] {
            if (!view)
                return;
            // The age takes its new text; a new width lays the line out again, as a line made
            // for it would be.
            const qreal natural = age->naturalWidth();
            age->setSpans({V2Span{PeopleOpsBoards(*view).skAgo(move), {}, {}, {}}});
            // Same width, for example from one single-digit minute to another with equal digits:
            // the other pieces stay where they are and no layout is needed.
            if (age->naturalWidth() == natural)
                return;
            // With no zone and no order the age is the last text, so inlineLine has made it
            // elastic and the strip sets its width. Otherwise its width is its own and has to be
            // set here before the line is laid out.
            if (age->flex <= 0)
                age->resize({age->naturalWidth(), age->size().height()});
            // The size stays the same; the call is there to have the pieces behind the age placed
            // again.
            line->resize(line->size());
        };
        return {line, update};
    });

    // Quantity: the signed number and unit over the stock after it, right-aligned.
    const QColor qtyInk = QColor::fromRgba(out ? pob::kOut : pob::kInInk);
    auto *qtyLine = new V2Strip;
    auto *qty =
        new V2Text(sign(move.out) + toNum(move.qty),
                   people_v2::style(VaduMetrics::clamp(16, m.vw(1.35), 25.6), qtyInk, 900, true));
    qty->setObjectName(QStringLiteral("tv-pv2-sk-qty"));
    qtyLine->add(qty);
    qtyLine->add(
        new V2Text(QLatin1Char(' ') + move.item.unit, people_v2::style(m.fsXs(), c.muted, 800)));
    auto *after = people_v2::line(m_view.fmt(QStringLiteral("sk_after"), toNum(move.after)),
                                  m.fsXs(), c.muted, 800, Qt::AlignRight);
    auto *qtyColumn = new V2Column;
    qtyColumn->stretch = false;
    qtyColumn->alignment = Qt::AlignRight;
    qtyColumn->add(qtyLine);
    qtyColumn->add(after);
    // The column gets its natural size, the wider of the two lines by the sum of their heights.
    // scaledToFit below then has a real size to fit into the fixed quantity cell, so a long number
    // shrinks instead of being cut off.
    qtyColumn->resize({std::max(qtyLine->size().width(), after->naturalWidth()),
                       qtyLine->size().height() + after->size().height()});

    auto *personStrip = new V2Strip;
    // On frames up to 1400 wide the avatar is left out so that the name keeps enough room.
    if (!narrow) {
        personStrip->add(m_blocks.av(m, person(move.who)));
        personStrip->space(7);
    }
    const QString &whoName = move.who.name;
    V2Text *whoText =
        people_v2::line(whoName.isEmpty() ? QStringLiteral("—") : whoName, m.fsS(), c.ink, 800);
    whoText->flex = 1;
    whoText->setObjectName(QStringLiteral("tv-pv2-sk-who"));
    personStrip->add(whoText);
    personStrip->flex = 1;
    personStrip->setObjectName(QStringLiteral("tv-pv2-sk-person"));

    // Fixed width of the quantity cell: 6.4 % of a 1280 frame gives 81.92, and 7 % of a 1920 frame
    // gives 134.4, both inside their limits.
    const qreal qtyWidth =
        narrow ? VaduMetrics::clamp(76, m.vw(6.4), 100) : VaduMetrics::clamp(90, m.vw(7), 140);
    PeopleBlocks::RowArgs row;
    // In each entry the first number is a share and the second a fixed width. The picture and the
    // quantity have fixed widths, and the main text and the person divide what remains at 100 to
    // 55 or 62.
    row.cells =
        m_blocks.cells({{0, narrow ? m.av() + 8 : m.av() + 10, thumb(m, move.photo, pob::kBox)},
                        {100, 0, m_blocks.main(name, second)},
                        {0, qtyWidth, people_v2::scaledToFit(qtyColumn, Qt::AlignRight)},
                        {narrow ? 55 : 62, 0, personStrip}});
    row.selected = selected;
    row.edge = QColor::fromRgba(out ? pob::kOut : pob::kIn);
    // Only today's movements are tinted. Older ones go without and get the veil below instead.
    if (today)
        row.gradient =
            out ? wash(QColor(people_style::kOutWashLight), QColor(people_style::kOutWashDark), 0.4)
                : wash(QColor(people_style::kInWashLight), QColor(people_style::kInWashDark), 0.4);
    row.onTap = people_v2::opener(view, &PeopleOpsBoards::openSkMove, move);
    V2Item *item = m_blocks.row(std::move(row));
    // One cover serves both cases. A movement that is older and also new gets the veil and the
    // frame together, and carries the object name of the frame.
    if (!today || fresh) {
        auto *cover = new V2Box;
        if (!today) {
            QColor veil = c.surface;
            // The veil is the surface colour at 28 %, so the row beneath looks paler in both
            // themes but stays readable.
            veil.setAlphaF(0.28);
            cover->fill = veil;
            cover->setObjectName(QStringLiteral("tv-pv2-sk-veil"));
        }
        if (fresh) {
            cover->border = QColor::fromRgba(pob::kIn);
            cover->borderWidth = 3;
            cover->setObjectName(QStringLiteral("tv-pv2-sk-fresh"));
        }
        return new pob::Covered(item, cover);
    }
    return item;
}

// The stock column has three lines, so this row needs more height than the others. stock() works
// that height out from the same font sizes, and a change to the balance or minimum size here has
// to be made there too.
V2Item *PeopleOpsBoards::skAlertRow(const VaduMetrics &m, const people_v2::StockAlert &alert,
                                    bool selected)
{
    const PeoplePalette &c = m_view.c();
    const bool low = alert.level == QLatin1String("low");
    V2Text *name = people_v2::line(alert.name, m.fs(), c.ink, 800);
    // The level is passed as the tone as well, so flagTone makes a low item amber and an exhausted
    // or negative one red, in line with the edge and the bar.
    QList<V2Item *> pieces{flag(m, skLevel(alert), alert.level)};
    // An item that orders are waiting for gets a second pill. It borrows the "late" tone to be red
    // even when the level itself is only low.
    if (alert.demand)
        pieces << flag(m, lb(QStringLiteral("shortage")), QStringLiteral("late"), pob::kWrench);
    const QString &zone = alert.item.zone;
    if (!zone.isEmpty())
        pieces << zoneSpan(m, zone);
    V2Item *second = inlineLine(m, pieces);

    auto *balance = new V2Text(
        toNum(alert.item.balance),
        people_v2::style(VaduMetrics::clamp(16, m.vw(1.3), 24),
                         QColor::fromRgba(low ? pob::kAmberInk : pob::kRedEdge), 900, true));
    balance->setAlignment(Qt::AlignRight);
    balance->setObjectName(QStringLiteral("tv-pv2-sk-balance"));
    V2Text *minimum =
        people_v2::line(lb(QStringLiteral("minimum")) + QLatin1Char(' ') +
                            toNum(alert.item.minimum) + QLatin1Char(' ') + alert.item.unit,
                        m.fsXs(), c.muted, 800, Qt::AlignRight);
    // Both limits protect the percentage: negative stock counts as an empty bar, and a minimum of
    // 0 is taken as 1 so that nothing is divided by zero. A balance of 4 against a minimum of 10
    // fills 40 % of the track.
    const double b = std::max(0.0, alert.item.balance);
    const double n = std::max(1.0, alert.item.minimum);
    V2Item *bar =
        toBar(low ? QStringLiteral("amber") : QStringLiteral("red"), people_v2::pctOf(b, n));
    auto *stockColumn = new V2Column;
    stockColumn->stretch = true;
    stockColumn->add(balance);
    stockColumn->add(minimum);
    stockColumn->add(bar);

    PeopleBlocks::RowArgs row;
    row.cells =
        m_blocks.cells({{0, m.av() + 10, thumb(m, alert.photo, named("box-open", pob::kBox))},
                        {100, 0, m_blocks.main(name, second)},
                        {0, VaduMetrics::clamp(84, m.vw(6.6), 130), stockColumn}});
    row.selected = selected;
    row.edge = QColor::fromRgba(low ? pob::kAmber : pob::kRedEdge);
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openSkAlert, alert);
}

// A shortage is shown in four places at once: quantity, line below it, edge and background wash.
// They all hang on the one flag from the data and not on a comparison made here.
V2Item *PeopleOpsBoards::skOrderRow(const VaduMetrics &m, const people_v2::StockOrder &order,
                                    bool selected)
{
    const PeoplePalette &c = m_view.c();
    const bool shortage = order.shortage;
    const QColor red = QColor::fromRgba(pob::kRedEdge);
    V2Text *name = people_v2::line(order.name, m.fs(), c.ink, 800);
    auto *second = new V2Strip;
    second->add(m_blocks.ref(m, order.order));
    const QString &dueMd = order.dueMd;
    if (!dueMd.isEmpty()) {
        V2Text *due = people_v2::line(lb(QStringLiteral("due")) + QLatin1Char(' ') + dueMd, m.fsS(),
                                      c.muted, 600);
        // The due date takes the spare width, so the order reference before it is kept whole.
        due->flex = 1;
        second->add(due);
    }
    second->flex = 1;
    auto *qty =
        new V2Text(toNum(order.qty), people_v2::style(VaduMetrics::clamp(16, m.vw(1.35), 25.6),
                                                      shortage ? red : c.ink, 900, true));
    qty->setAlignment(Qt::AlignRight);
    // The shortage wins over the other two texts. The balance is shown only when it is in the same
    // unit as the required quantity; otherwise the two numbers cannot be compared and the line
    // asks for the units to be checked.
    QString below;
    QColor belowInk = c.muted;
    if (shortage) {
        below = lb(QStringLiteral("shortage"));
        belowInk = red;
    } else if (order.sameUnit) {
        below = lb(QStringLiteral("balance")) + QLatin1Char(' ') + toNum(order.balance);
    } else {
        below = lb(QStringLiteral("units_check"));
    }
    V2Text *belowText = people_v2::line(below, m.fsXs(), belowInk, 800, Qt::AlignRight);
    belowText->setObjectName(QStringLiteral("tv-pv2-sk-order-below"));
    auto *qtyColumn = new V2Column;
    qtyColumn->add(qty);
    qtyColumn->add(belowText);

    PeopleBlocks::RowArgs row;
    row.cells =
        m_blocks.cells({{0, m.av() + 10, thumb(m, order.photo, named("cubes", VaduIcon{0xF1B3}))},
                        {100, 0, m_blocks.main(name, second)},
                        {0, VaduMetrics::clamp(80, m.vw(6.2), 124), qtyColumn}});
    row.selected = selected;
    row.edge = shortage ? red : QColor::fromRgba(pob::kSlate);
    if (shortage)
        row.gradient =
            wash(QColor(people_style::kAlertWashLight), QColor(people_style::kAlertWashDark), 0.45);
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openSkOrder, order);
}

// The state drives the pill, and late overrides it for the edge and the due cell. A late purchase
// under analysis thus keeps its amber pill but has a red edge.
V2Item *PeopleOpsBoards::skPurchRow(const VaduMetrics &m, const people_v2::StockPurchase &purchase,
                                    bool selected)
{
    const PeoplePalette &c = m_view.c();
    const bool late = purchase.late;
    const QString &state = purchase.state;
    QString stateLabel = lb(state);
    // A state without a label is shown as it came, so the pill is not blank.
    if (stateLabel.isEmpty())
        stateLabel = state;
    V2Text *name = people_v2::line(purchase.name, m.fs(), c.ink, 800);
    // The row has room for one reference: the order if there is one, else the purchase's own. The
    // sheet shows both.
    QString ref = purchase.order;
    if (ref.isEmpty())
        ref = purchase.ref;
    QList<V2Item *> pieces{flag(m, stateLabel, state)};
    if (!ref.isEmpty())
        pieces << inlineText(m, ref);
    V2Item *second = inlineLine(m, pieces);

    const bool hasEta = !purchase.eta.isEmpty();
    // Late is tested before the date, so a late purchase without a date still reads as late, with
    // a dash where the date would be.
    const QString dueTone = late     ? QStringLiteral("late")
                            : hasEta ? QStringLiteral("ok")
                                     : QStringLiteral("none");
    const QString dueText = hasEta ? purchase.etaMd : QStringLiteral("—");
    const QString dueDate = late     ? lb(QStringLiteral("late"))
                            : hasEta ? lb(QStringLiteral("eta"))
                                     : lb(QStringLiteral("no_eta"));
    auto *qty =
        new V2Text(toNum(purchase.qty), people_v2::style(VaduMetrics::clamp(16, m.vw(1.35), 25.6),
                                                         QColor::fromRgba(pob::kInInk), 900, true));
    qty->setAlignment(Qt::AlignRight);
    auto *qtyColumn = new V2Column;
    qtyColumn->add(qty);
    qtyColumn->add(people_v2::line(purchase.unit, m.fsXs(), c.muted, 800, Qt::AlignRight));

    // Blue is the default for states not named below. Late comes first in the chain, so it hides
    // the colour of the state.
    QRgb edge = pob::kBlue2;
    if (late)
        edge = pob::kRedEdge;
    else if (state == QLatin1String("analysis"))
        edge = pob::kAmber;
    else if (state == QLatin1String("buying"))
        edge = pob::kViolet2;
    PeopleBlocks::RowArgs row;
    row.cells = m_blocks.cells(
        {{0, m.av() + 10, thumb(m, purchase.photo, pob::kTruck)},
         {100, 0, m_blocks.main(name, second)},
         {0, VaduMetrics::clamp(68, m.vw(5.2), 98), m_blocks.due(m, dueTone, dueText, dueDate)},
         {0, VaduMetrics::clamp(60, m.vw(4.6), 90), qtyColumn}});
    row.selected = selected;
    row.edge = QColor::fromRgba(edge);
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openSkPurch, purchase);
}

// The name takes the spare width, which pushes the pills to the right end of the row. A pill
// appears only when its count is above zero, so a quiet zone shows just its name.
V2Item *PeopleOpsBoards::skZoneRow(const VaduMetrics &m, const people_v2::StockZone &zone,
                                   bool selected)
{
    const PeoplePalette &c = m_view.c();
    auto *tile = new V2Box;
    tile->radius = 9;
    tile->fill = c.blueSoft;
    tile->minSize = {m.av(), m.av()};
    tile->setChild(new V2Glyph(named("location-dot", VaduIcon{0xF3C5}), 0.9 * m.fs(),
                               QColor::fromRgba(pob::kOut)));
    tile->fit();
    V2Text *name = people_v2::line(zone.name, m.fs(), c.ink, 800);
    name->flex = 1;
    auto *strip = new V2Strip;
    strip->add(tile);
    strip->add(name, 10);
    strip->space(8);
    const qint64 moves = zone.moves;
    if (moves > 0)
        strip->add(
            flag(m, m_view.fmt(QStringLiteral("sk_n_moves"), moves), QStringLiteral("in"), {}, 2));
    // The integer count decides whether the pill is there, while its text is formatted from the
    // separate number beside it. The same holds for the exhausted items below, and openSkZone
    // repeats both tests.
    if (zone.lowCount > 0)
        strip->add(flag(m, m_view.fmt(QStringLiteral("sk_n_low"), toNum(zone.low)),
                        QStringLiteral("low"), {}, 2));
    if (zone.zeroCount > 0)
        strip->add(flag(m, m_view.fmt(QStringLiteral("sk_n_zero"), toNum(zone.zero)),
                        QStringLiteral("zero"), {}, 0));
    strip->flex = 1;
    PeopleBlocks::RowArgs row;
    row.cells = strip;
    row.selected = selected;
    return m_blocks.openingRow(std::move(row), &PeopleOpsBoards::openSkZone, zone);
}

// Shows which zone and type the page is limited to, joined by a dot, or the "all" text when
// neither is set. The chip displays the filter of the page and has no tap handler.
V2Item *PeopleOpsBoards::skFilterChip(const VaduMetrics &m)
{
    const people_v2::StockFlowPage &page = m_view.stockFlow();
    QStringList parts;
    for (const QString &text : {page.filterZone, page.filterType}) {
        if (!text.isEmpty())
            parts << text;
    }
    // One active part is enough to switch ink, fill and border to the filter colours together.
    const bool active = !parts.isEmpty();
    const PeoplePalette &c = m_view.c();
    const QColor ink = active ? QColor::fromRgba(pob::kFilterInk) : c.muted;
    auto *strip = new V2Strip;
    strip->add(new V2Glyph(pob::kFilter, m.fsXs(), ink));
    V2Text *text = people_v2::line(active ? parts.join(QStringLiteral(" · "))
                                          : m_view.t(QStringLiteral("sk_filter_all")),
                                   m.fsXs(), ink, 900);
    text->setObjectName(QStringLiteral("tv-pv2-sk-filter-text"));
    strip->add(text, 5);
    auto *chip = new V2Box;
    chip->fill = active ? QColor::fromRgba(pob::kFilterFill)
                        : (m_view.dark() ? QColor::fromRgba(pob::kTileDark)
                                         : QColor::fromRgba(pob::kChipLight));
    chip->border = active ? QColor::fromRgba(pob::kFilterRule) : c.line;
    chip->borderWidth = 1;
    chip->padding = QMarginsF(8, 2, 8, 2);
    chip->centre = false;
    chip->setChild(strip);
    chip->radius = chip->size().height() / 2;
    chip->setObjectName(QStringLiteral("tv-pv2-sk-filter"));
    // At most 12 % of the frame width; the text ends in an ellipsis.
    const qreal most = m.vw(12);
    if (chip->size().width() > most) {
        // The text and its strip turn elastic only when the chip is too wide, and before the
        // resize, so that the lost width is taken from the text. A short chip keeps its natural
        // size.
        text->flex = 1;
        strip->flex = 1;
        chip->resize({most, chip->size().height()});
    }
    return chip;
}

V2Item *PeopleOpsBoards::skPipe(const VaduMetrics &m)
{
    const people_v2::StockFlowPage &page = m_view.stockFlow();
    const PeoplePalette &c = m_view.c();
    struct Stage {
        const char *key;
        double count;
        QRgb color;
    };
    // Partly delivered purchases are counted as being on the way: 3 in transit and 2 partial show
    // as 5. flagTone gives the two states the same colour as well.
    const double transit = page.transit + page.partial;
    const Stage list[] = {
        {"analysis", page.analysis, pob::kAmber},
        {"buying", page.buying, pob::kViolet2},
        {"transit", transit, pob::kOut},
    };
    QList<std::pair<qreal, V2Item *>> cells;
    for (const Stage &stage : list) {
        V2TextStyle countStyle =
            people_v2::style(VaduMetrics::clamp(16, m.vw(1.3), 24), c.ink, 900, true);
        countStyle.lineHeight = 1.1;
        auto *count = new V2Text(toNum(stage.count), countStyle);
        count->setAlignment(Qt::AlignHCenter);
        count->setObjectName(QStringLiteral("tv-pv2-sk-stage-count"));
        QString label = lb(QLatin1String(stage.key));
        if (label.isEmpty())
            label = QLatin1String(stage.key);
        V2Text *caption = people_v2::line(label, m.fsXs(), c.muted, 800, Qt::AlignHCenter);
        auto *column = new V2Column;
        column->add(count);
        column->add(caption);
        auto *cell = new V2Box;
        cell->radius = 9;
        cell->fill =
            m_view.dark() ? QColor::fromRgba(pob::kTileDark) : QColor::fromRgba(pob::kCellLight);
        // The bottom padding is 3 px more than the top one, which is the height of the coloured
        // rule that lies along the lower edge of the cell.
        cell->padding = QMarginsF(4, 4, 4, 7);
        cell->setChild(column);
        cell->setObjectName(QStringLiteral("tv-pv2-sk-stage"));
        auto *rule = new V2Box(cell);
        rule->fill = QColor::fromRgba(stage.color);
        rule->setObjectName(QStringLiteral("tv-pv2-sk-stage-rule"));
        // Resizing the cell does not move its rule, so this wrapper sets both: the rule is 8 px
        // narrower than the cell, starts 4 px in and covers the last 3 px of its height.
        class Ruled final : public V2Item {
        public:
            Ruled(V2Box *cell, V2Box *rule) : m_cell(cell), m_rule(rule)
            {
                cell->setParentItem(this);
                setSize(cell->size());
            }
            void resize(QSizeF size) override
            {
                setSize({size.width(), m_cell->size().height()});
                m_cell->resize({size.width(), m_cell->size().height()});
                m_rule->resize({std::max<qreal>(0, size.width() - 8), 3});
                m_rule->setPos(4, m_cell->size().height() - 3);
            }

        private:
            V2Box *m_cell;
            V2Box *m_rule;
        };
        cells.append({1, new Ruled(cell, rule)});
    }
    class Strip final : public V2Item {
    public:
        // The height is known here, the tallest cell plus 6 px above and below, but the width
        // stays 0 until the box around it resizes the strip.
        explicit Strip(QList<std::pair<qreal, V2Item *>> cells) : m_cells(std::move(cells))
        {
            qreal height = 0;
            for (const auto &[weight, cell] : m_cells) {
                Q_UNUSED(weight)
                cell->setParentItem(this);
                height = std::max(height, cell->size().height());
            }
            setSize({0, height + 12});
            flex = 1;
        }
        void resize(QSizeF size) override
        {
            setSize({size.width(), this->size().height()});
            // Two margins of 12 and two gaps of 6 come off, and the rest is split in three. A
            // width of 636 gives cells of 200 at x 12, 218 and 424. The 3 and the two gaps match
            // the three stages listed above, so another stage means changing this line too; the
            // weights in the list play no part.
            const qreal w = std::max<qreal>(0, (size.width() - 24 - 12) / 3);
            qreal x = 12;
            for (const auto &[weight, cell] : m_cells) {
                Q_UNUSED(weight)
                cell->setPos(x, 6);
                cell->resize({w, cell->size().height()});
                x += w + 6;
            }
        }

    private:
        QList<std::pair<qreal, V2Item *>> m_cells;
    };
    auto *strip = new Strip(cells);
    auto *box = new V2Box;
    box->centre = false;
    box->bottomRule = c.line;
    box->setChild(strip);
    box->flex = 1;
    box->setObjectName(QStringLiteral("tv-pv2-sk-pipe"));
    return box;
}

// ---- board

QList<V2Line> PeopleOpsBoards::moveLines(const VaduMetrics &m)
{
    // Only light descriptions are made here. The row items themselves are created when the builder
    // of a line is called, which may be later and more than once.
    const QList<people_v2::StockMove> &moves = m_view.stockFlow().moves;
    QPointer<PeopleV2View> view(&m_view);
    QList<V2Line> lines;
    for (qsizetype i = 0; i < moves.size(); ++i) {
        // Each line carries its own copy, so the builder and the opener do not depend on the list
        // staying as it is.
        const people_v2::StockMove move = moves[i];
        V2Line line;
        line.height = m.row();
        // The line has one selectable cell, number 0, and its action is the same sheet that a tap
        // on the row opens.
        line.cells = {people_v2::opener(view, &PeopleOpsBoards::openSkMove, move)};
        const bool first = i == 0;
        line.builder = [view, m, move, first](std::optional<int> cell, QSizeF,
                                              QGraphicsItem *) -> QGraphicsItem * {
            // A builder has to return an item, so an empty one stands in when the view is gone.
            if (!view)
                return new V2Item;
            // The newest movement is framed while the new-move mark runs.
            return PeopleOpsBoards(*view).skMoveRow(m, move, first && view->flashMs() > 0,
                                                    cell == 0);
        };
        lines.append(std::move(line));
    }
    return lines;
}

// Builds the five blocks and places them in three columns. The line callbacks run after this
// method has returned and possibly after this object is gone, so they capture copies and the
// guarded view, never this.
V2Item *PeopleOpsBoards::stock(const VaduMetrics &m)
{
    const people_v2::StockFlowPage &p = m_view.stockFlow();
    QPointer<PeopleV2View> view(&m_view);
    const QString empty = lb(QStringLiteral("empty"));
    // Shared by the four blocks whose rows differ only in type: it pairs a list with the method
    // that draws a row and the one that opens its sheet.
    const auto simple = [view, m](const auto &list, auto rowOf, auto openOf, qreal height) {
        return people_v2::boardLines(view, m, list, rowOf, openOf, height);
    };

    PeopleBlocks::BlockArgs moves;
    moves.id = QStringLiteral("sk_moves");
    moves.title = m_view.t(QStringLiteral("sk_moves"));
    moves.icon = named("right-left", VaduIcon{0xF362});
    moves.count = p.moves.size();
    moves.empty = empty;
    moves.emptyIcon = pob::kBox;
    moves.headExtra = {skFilterChip(m)};
    // Unlike the other blocks, this one reads the view's list at the moment it is called.
    // moveLines is needed in place of simple because of the frame around the newest row.
    moves.lines = [view, m](qreal) {
        return view ? PeopleOpsBoards(*view).moveLines(m) : QList<V2Line>();
    };

    const QList<people_v2::StockAlert> alerts = p.alerts;
    const qint64 hidden = p.zeroHidden;
    PeopleBlocks::BlockArgs low;
    low.id = QStringLiteral("sk_low");
    low.title = m_view.t(QStringLiteral("sk_low"));
    low.icon = pob::kWarn;
    // The heading counts the totals of the page and not the rows, as the list can be shorter: 12
    // low and 5 exhausted items show 17 even when some of the exhausted ones are hidden.
    low.countText = toNum(p.kpiLow + p.kpiZero);
    low.empty = empty;
    low.emptyIcon = pob::kCheck;
    // Room for the three lines of skAlertRow. The second term repeats the font limits of the
    // balance there, and the first the size of the minimum.
    const qreal alertHeight =
        toRowH(m, 3, 1.2 * m.fsXs(), 1.05 * VaduMetrics::clamp(16, m.vw(1.3), 24));
    low.lines = [view, m, alerts, hidden, alertHeight, simple](qreal) {
        if (!view)
            return QList<V2Line>();
        QList<V2Line> lines = simple(alerts, &PeopleOpsBoards::skAlertRow,
                                     &PeopleOpsBoards::openSkAlert, alertHeight);
        if (hidden > 0) {
            // The exhausted items the server left out, on a closing line of their own.
            V2Line more;
            // Lower than a normal row, and with no cells set, so the line is plain text that opens
            // nothing.
            more.height = 0.8 * m.row();
            const QString text = view->fmt(QStringLiteral("sk_zero_more"),
                                           PeopleOpsBoards(*view).toNum(double(hidden)));
            more.builder = [view, m, text](std::optional<int>, QSizeF,
                                           QGraphicsItem *) -> QGraphicsItem * {
                if (!view)
                    return new V2Item;
                V2Text *line =
                    people_v2::line(text, m.fsXs(), view->c().muted, 800, Qt::AlignHCenter);
                line->setObjectName(QStringLiteral("tv-pv2-sk-zero-more"));
                auto *box = new V2Box;
                box->setChild(line);
                line->flex = 1;
                return box;
            };
            lines.append(std::move(more));
        }
        return lines;
    };

    const QList<people_v2::StockOrder> orders = p.orders;
    PeopleBlocks::BlockArgs needs;
    needs.id = QStringLiteral("sk_orders");
    needs.title = lb(QStringLiteral("orders"));
    needs.icon = named("cubes", VaduIcon{0xF1B3});
    needs.count = orders.size();
    needs.empty = empty;
    needs.emptyIcon = needs.icon;
    needs.lines = [orders, simple, m](qreal) {
        return simple(orders, &PeopleOpsBoards::skOrderRow, &PeopleOpsBoards::openSkOrder, m.row());
    };

    const QList<people_v2::StockPurchase> purchases = p.purchases;
    PeopleBlocks::BlockArgs purch;
    purch.id = QStringLiteral("sk_purch");
    purch.title = lb(QStringLiteral("pipeline"));
    purch.icon = named("truck-fast", pob::kTruck);
    purch.count = purchases.size();
    purch.empty = empty;
    purch.emptyIcon = pob::kTruck;
    // The stage counts sit above the rows of this block, so they stay even though the rows are
    // built separately.
    purch.above = {skPipe(m)};
    purch.lines = [purchases, simple, m](qreal) {
        return simple(purchases, &PeopleOpsBoards::skPurchRow, &PeopleOpsBoards::openSkPurch,
                      m.row());
    };

    const QList<people_v2::StockZone> zones = p.zones;
    PeopleBlocks::BlockArgs zoneBlock;
    zoneBlock.id = QStringLiteral("sk_zones");
    zoneBlock.title = m_view.t(QStringLiteral("sk_zones"));
    zoneBlock.icon = named("map-location-dot", pob::kMap);
    zoneBlock.count = zones.size();
    zoneBlock.empty = empty;
    zoneBlock.emptyIcon = pob::kMap;
    zoneBlock.lines = [zones, simple, m](qreal) {
        return simple(zones, &PeopleOpsBoards::skZoneRow, &PeopleOpsBoards::openSkZone, m.row());
    };

    // Movements fill the left column, alerts and orders share the middle one, purchases and zones
    // the right one. Within a shared column the first block gets 1.45 parts to 1 of the second.
    // The block arguments are moved away here and must not be used afterwards.
    const std::array<double, 3> weights = columnWeights(m);
    V2Item *middle = m_blocks.side(
        {{1.45, m_blocks.block(m, std::move(low))}, {1.0, m_blocks.block(m, std::move(needs))}});
    V2Item *right = m_blocks.side({{1.45, m_blocks.block(m, std::move(purch))},
                                   {1.0, m_blocks.block(m, std::move(zoneBlock))}});
    return cols3({{weights[0], m_blocks.block(m, std::move(moves))},
                  {weights[1], middle},
                  {weights[2], right}});
}

// ---- sheets

kjson::Object PeopleOpsBoards::person(const people_v2::StockWho &who)
{
    return person(who.name, who.photo, who.initial);
}

// Builds the small object that the avatar pieces read. A missing name becomes a question mark
// here, while the text beside the face shows a dash, so callers work out that text on their own.
kjson::Object PeopleOpsBoards::person(const QString &name, const QString &photo,
                                      const QString &initial)
{
    kjson::Object out;
    out["name"] = kjson::jstr(name.isEmpty() ? QStringLiteral("?") : name);
    out["photo"] = kjson::jstr(photo);
    out["initial"] = kjson::jstr(initial);
    return out;
}

// No photo means no face at all. The sheets test for that and put an icon in the head instead.
std::optional<kjson::Object> PeopleOpsBoards::itemFace(const QString &name, const QString &photo)
{
    if (photo.isEmpty())
        return std::nullopt;
    kjson::Object out;
    out["name"] = kjson::jstr(name);
    out["photo"] = kjson::jstr(photo);
    out["initial"] = "";
    return out;
}

VaduV2Head PeopleOpsBoards::iconHead(VaduIcon glyph, const QString &kicker, const QString &name,
                                     const QString &info)
{
    VaduV2Head head;
    head.icon = glyph;
    head.accent = QColor::fromRgba(pob::kOut);
    head.kicker = kicker;
    head.title = name;
    // An empty info adds no line, so a zone without any counts has just its name in the head.
    if (!info.isEmpty())
        head.lines = {info};
    return head;
}

// Like the other sheet parts, this is a function that builds its items under the given parent and
// returns the height it used, by which the sheet can place the next part. The text is captured by
// value because the part is built later.
VaduPart PeopleOpsBoards::desc(const QString &text)
{
    return [text](QGraphicsItem *parent, QSizeF box) -> qreal {
        auto *frame = new V2Box(parent);
        frame->fill = QColor::fromRgba(pob::kNoteFill);
        frame->border = QColor::fromRgba(pob::kNoteRule);
        frame->borderWidth = 1;
        frame->radius = 12;
        frame->setObjectName(QStringLiteral("tv-pv2-sk-note"));
        V2TextStyle style =
            people_v2::style(16.8, QColor::fromRgba(people_colors::kSheetValue), 400);
        style.lineHeight = 1.6;
        auto *note = new PeopleParagraph(text, style, 0, false, frame);
        note->setPos(16, 12);
        // The paragraph gets its width first, 16 px less on each side, since its height depends on
        // how the text wraps.
        note->resize({std::max<qreal>(0, box.width() - 32), 0});
        // At least one line of 26.88 is reserved, plus 12 px above and below, so even a note
        // without text is 50.88 high. The frame can be sized only now that this is known.
        const qreal height = std::max<qreal>(note->size().height(), 16.8 * 1.6) + 24;
        frame->resize({box.width(), height});
        return height;
    };
}

// The facts common to the alert and the movement sheet. The unit is written once, with the
// balance. A missing zone gets its own wording and a missing code a dash, so no fact is left
// blank.
QList<PeopleBlocks::Fact> PeopleOpsBoards::skItemFacts(const people_v2::StockItemFacts &item) const
{
    const QString &zone = item.zone;
    const QString &code = item.code;
    return {
        {lb(QStringLiteral("balance")),
         PeopleBlocks::fv(toNum(item.balance) + QLatin1Char(' ') + item.unit)},
        {lb(QStringLiteral("minimum")), PeopleBlocks::fv(toNum(item.minimum))},
        {m_view.t(QStringLiteral("sk_m_location")),
         PeopleBlocks::fv(zone.isEmpty() ? m_view.t(QStringLiteral("sk_no_zone")) : zone)},
        {m_view.t(QStringLiteral("sk_m_code")),
         PeopleBlocks::fv(code.isEmpty() ? QStringLiteral("—") : code)},
    };
}

QList<VaduPart> PeopleOpsBoards::skItemMoves(const QString &itemId) const
{
    // The heading comes first in both outcomes, followed either by the movements or by a single
    // dash.
    QList<VaduPart> parts{PeopleBlocks::mh(m_view.t(QStringLiteral("sk_m_moves")))};
    QList<people_v2::StockMove> mine;
    // The history is picked from the movements already on the board, so it reaches back no further
    // than that list does and keeps its order.
    for (const people_v2::StockMove &move : m_view.stockFlow().moves) {
        if (move.itemId == itemId)
            mine.append(move);
    }
    if (mine.isEmpty()) {
        parts.append(PeopleBlocks::mempty(QStringLiteral("—")));
        return parts;
    }
    for (const people_v2::StockMove &move : mine) {
        const bool out = move.out;
        QString title = move.who.name;
        if (title.isEmpty())
            title = QStringLiteral("—");
        const QString &order = move.order;
        if (!order.isEmpty())
            title += QStringLiteral(" · ") + order;
        PeopleBlocks::ItemArgs item;
        item.title = title;
        // Gives the stock after the movement, so reading down the list shows how the balance
        // developed.
        item.trailing = move.md + QLatin1Char(' ') + move.hm + QStringLiteral(" · ") +
                        lb(QStringLiteral("after")) + QLatin1Char(' ') + toNum(move.after);
        const QString lead = sign(move.out) + toNum(move.qty);
        // A function rather than an item, so each time the sheet is built it gets a text of its
        // own. It holds the finished string and the direction, nothing that belongs to this
        // object.
        item.lead = [lead, out] {
            auto *text = new V2Text(
                lead,
                people_v2::style(16.8, QColor::fromRgba(out ? pob::kOut : pob::kInInk), 900, true));
            text->setObjectName(QStringLiteral("tv-pv2-sk-move-lead"));
            return text;
        };
        item.edge = QColor::fromRgba(out ? pob::kOut : pob::kIn);
        parts.append(PeopleBlocks::mitem(std::move(item)));
    }
    return parts;
}

void PeopleOpsBoards::openSkZone(const people_v2::StockZone &zone)
{
    // The same three tests as in skZoneRow, so the line under the title lists what the pills of
    // the row show.
    QStringList counts;
    const qint64 moves = zone.moves;
    if (moves > 0)
        counts << m_view.fmt(QStringLiteral("sk_n_moves"), moves);
    if (zone.lowCount > 0)
        counts << m_view.fmt(QStringLiteral("sk_n_low"), toNum(zone.low));
    if (zone.zeroCount > 0)
        counts << m_view.fmt(QStringLiteral("sk_n_zero"), toNum(zone.zero));
    VaduV2Head head =
        iconHead(named("location-dot", VaduIcon{0xF3C5}), m_view.t(QStringLiteral("sk_zones")),
                 zone.name, counts.join(QStringLiteral(" · ")));
    // The zone's items are taken once, when the sheet opens.
    const QString &id = zone.id;
    QList<people_v2::StockAlert> alerts;
    for (const people_v2::StockAlert &alert : m_view.stockFlow().alerts) {
        // Zone ids carry a leading z that the alerts lack: an alert with zone id 12 belongs to the
        // zone z12.
        if (QLatin1Char('z') + alert.zoneId == id)
            alerts.append(alert);
    }
    // The balance and minimum texts are formatted now, while this object exists, and run parallel
    // to alerts: entry i belongs to alert i. For a balance of 4 and a minimum of 10 the text is "4
    // / 10" and the unit.
    QList<std::pair<QString, QString>> sides;
    for (const people_v2::StockAlert &alert : alerts)
        sides.append({toNum(alert.item.balance) + QStringLiteral(" / ") +
                          toNum(alert.item.minimum) + QLatin1Char(' ') + alert.item.unit,
                      QString()});
    QPointer<PeopleV2View> view(&m_view);
    const QString heading = m_view.t(QStringLiteral("sk_m_zone_items"));
    // The parts can be built after this method has returned, so the closure works from the copied
    // list and texts.
    m_blocks.info(std::move(head), [view, alerts, sides, heading](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::mh(heading)};
        if (alerts.isEmpty())
            parts.append(PeopleBlocks::mempty(QStringLiteral("—")));
        for (qsizetype i = 0; i < alerts.size(); ++i) {
            const people_v2::StockAlert alert = alerts[i];
            PeopleBlocks::ItemArgs item;
            item.title = alert.name;
            item.trailing = sides[i].first;
            const QString photo = alert.photo;
            item.lead = [view, photo]() -> V2Item * {
                if (!view)
                    return new V2Item;
                // The side is given as 34, so the fixed metrics affect only the glyph, and that is
                // capped at 17. The rows of the sheet therefore look the same on any frame.
                return PeopleOpsBoards(*view).thumb(VaduMetrics(1280, 720), photo,
                                                    named("box-open", pob::kBox), 34);
            };
            item.edge =
                QColor::fromRgba(alert.level == QLatin1String("low") ? pob::kAmber : pob::kRedEdge);
            item.onTap = [view, alert] {
                if (!view)
                    return;
                // The zone sheet is closed first, so the alert's sheet takes its place instead of
                // opening on top of it.
                view->closeModal();
                PeopleOpsBoards(*view).openSkAlert(alert);
            };
            parts.append(PeopleBlocks::mitem(std::move(item)));
        }
        return parts;
    });
}

void PeopleOpsBoards::openSkAlert(const people_v2::StockAlert &alert)
{
    VaduV2Head head;
    head.person = itemFace(alert.name, alert.photo);
    // Without a photo the icon takes over, coloured like the edge of the row: amber for low, red
    // for the rest.
    if (!head.person) {
        head.icon = named("box-open", pob::kBox);
        head.accent =
            QColor::fromRgba(alert.level == QLatin1String("low") ? pob::kAmber : pob::kRedEdge);
    }
    head.kicker = skLevel(alert);
    head.title = alert.name;
    head.lines = {alert.item.zone};
    head.webUrl = alert.url;
    // The facts are fixed when the sheet opens, while the movements are looked up each time its
    // parts are built, from what the view holds by then. If the view is gone the sheet still shows
    // the facts.
    const QList<PeopleBlocks::Fact> facts = skItemFacts(alert.item);
    const QString itemId = alert.itemId;
    QPointer<PeopleV2View> view(&m_view);
    m_blocks.info(std::move(head), [view, facts, itemId](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts)};
        if (view)
            parts += PeopleOpsBoards(*view).skItemMoves(itemId);
        return parts;
    });
}

void PeopleOpsBoards::openSkOrder(const people_v2::StockOrder &order)
{
    VaduV2Head head;
    head.person = itemFace(order.name, order.photo);
    if (!head.person)
        head.icon = named("cubes", VaduIcon{0xF1B3});
    head.kicker = lb(QStringLiteral("orders"));
    head.title = order.name;
    head.lines = {order.order};
    const bool shortage = order.shortage;
    const QString &due = order.due;
    const QList<PeopleBlocks::Fact> facts{
        {lb(QStringLiteral("required")),
         PeopleBlocks::fv(toNum(order.qty) + QLatin1Char(' ') + order.unit)},
        {lb(QStringLiteral("balance")),
         PeopleBlocks::fv(order.sameUnit ? toNum(order.balance)
                                         : lb(QStringLiteral("units_check")))},
        {lb(QStringLiteral("due")), PeopleBlocks::fv(due.isEmpty() ? QStringLiteral("—") : due)},
        {lb(QStringLiteral("shortage")),
         [shortage](QGraphicsItem *parent, QSizeF box) -> qreal {
             auto *mark = new V2Text(
                 shortage ? QStringLiteral("✕") : QStringLiteral("✓"),
                 people_v2::style(20.8, QColor::fromRgba(shortage ? pob::kRedEdge : pob::kInInk),
                                  900),
                 parent);
             mark->setObjectName(QStringLiteral("tv-pv2-sk-shortage-mark"));
             mark->resize({box.width(), mark->size().height()});
             return mark->size().height();
         }},
    };
    const QString footer = lb(QStringLiteral("footer"));
    m_blocks.info(std::move(head), [facts, footer](VaduModalKit &) {
        // The middle part draws nothing and returns 14, which leaves a gap between the facts and
        // the note.
        return QList<VaduPart>{PeopleBlocks::facts(facts),
                               [](QGraphicsItem *, QSizeF) -> qreal { return 14; }, desc(footer)};
    });
}

void PeopleOpsBoards::openSkPurch(const people_v2::StockPurchase &purchase)
{
    const QString &state = purchase.state;
    // The same fallback as in skPurchRow, so the row and its sheet name the state alike.
    QString stateLabel = lb(state);
    if (stateLabel.isEmpty())
        stateLabel = state;
    VaduV2Head head;
    head.person = itemFace(purchase.name, purchase.photo);
    if (!head.person)
        head.icon = pob::kTruck;
    head.kicker = lb(QStringLiteral("pipeline")) + QStringLiteral(" · ") + stateLabel;
    head.title = purchase.name;
    const QString &order = purchase.order;
    const QString &ref = purchase.ref;
    QStringList info;
    // Empty references are skipped before joining, so a single one stands without a separator and
    // with none the head has no such line.
    for (const QString &text : {order, ref}) {
        if (!text.isEmpty())
            info << text;
    }
    if (!info.isEmpty())
        head.lines = {info.join(QStringLiteral(" · "))};
    const QString &eta = purchase.eta;
    const bool late = purchase.late;
    const QList<PeopleBlocks::Fact> facts{
        {lb(QStringLiteral("remaining")),
         PeopleBlocks::fv(toNum(purchase.qty) + QLatin1Char(' ') + purchase.unit)},
        {lb(QStringLiteral("eta")),
         PeopleBlocks::fv(eta.isEmpty() ? lb(QStringLiteral("no_eta")) : eta,
                          late ? lb(QStringLiteral("late")) : QString())},
        {QStringLiteral("O.S."), PeopleBlocks::fv(order.isEmpty() ? QStringLiteral("—") : order)},
        {QStringLiteral("PO"), PeopleBlocks::fv(ref.isEmpty() ? QStringLiteral("—") : ref)},
    };
    const QString footer = lb(QStringLiteral("footer"));
    m_blocks.info(std::move(head), [facts, footer](VaduModalKit &) {
        return QList<VaduPart>{PeopleBlocks::facts(facts),
                               [](QGraphicsItem *, QSizeF) -> qreal { return 14; }, desc(footer)};
    });
}

void PeopleOpsBoards::openSkMove(const people_v2::StockMove &move)
{
    const bool out = move.out;
    VaduV2Head head;
    head.person = itemFace(move.name, move.photo);
    if (!head.person)
        head.icon = pob::kBox;
    // Reads as direction, sign, quantity and unit, for instance the "out" label, a dot and −3 with
    // the unit.
    head.kicker = lb(out ? QStringLiteral("out") : QStringLiteral("in")) + QStringLiteral(" · ") +
                  sign(out) + toNum(move.qty) + QLatin1Char(' ') + move.item.unit;
    head.title = move.name;
    QString when = move.md + QLatin1Char(' ') + move.hm;
    const QString &order = move.order;
    if (!order.isEmpty())
        when += QStringLiteral(" · ") + order;
    head.lines = {when};
    head.webUrl = move.url;

    // Taken as a value for the closure below, since the movement passed in may not exist any more
    // when the sheet is built.
    const kjson::Object face = person(move.who);
    QString whoName = move.who.name;
    if (whoName.isEmpty())
        whoName = QStringLiteral("—");
    // When the value is marked as missing, the last fact of the first group changes both heading
    // and content and shows the location instead.
    const bool valueMissing = move.valueMissing;
    QString valueText = QStringLiteral("—");
    if (!valueMissing) {
        const std::optional<double> number = move.value;
        // A value that is absent, zero or negative is shown as a dash. Others are rounded to whole
        // yen before formatting, so 1234.6 becomes 1235.
        if (number && *number > 0)
            valueText = QStringLiteral("¥") + toNum(std::round(*number));
    }
    const QList<PeopleBlocks::Fact> facts{
        {m_view.t(QStringLiteral("sk_by")),
         [face, whoName](QGraphicsItem *parent, QSizeF box) -> qreal {
             VaduAvatar::Options options;
             options.ring = QColor::fromRgba(pob::kFaceRing);
             auto *avatar = new VaduAvatar(&face, 30, options, parent);
             avatar->setPos(1, 1);
             auto *name = new V2Text(
                 whoName, people_v2::style(20.8, QColor::fromRgba(people_colors::kSheetValue), 900),
                 parent);
             name->setObjectName(QStringLiteral("tv-pv2-sk-by"));
             name->resize({std::max<qreal>(0, box.width() - 38), name->size().height()});
             // Centres the name against the avatar: a name 25 high starts at 3.5. A taller one
             // starts at 0, and the returned height grows with it.
             name->setPos(38, std::max<qreal>(0, (32 - name->size().height()) / 2));
             return std::max<qreal>(32, name->size().height());
         }},
        {lb(QStringLiteral("after")), PeopleBlocks::fv(toNum(move.after))},
        {m_view.t(QStringLiteral("sk_m_when")),
         PeopleBlocks::fv(move.md + QLatin1Char(' ') + move.hm)},
        {m_view.t(valueMissing ? QStringLiteral("sk_m_location") : QStringLiteral("sk_m_value")),
         PeopleBlocks::fv(valueMissing ? move.item.zone : valueText)},
    };
    const QList<PeopleBlocks::Fact> itemFacts = skItemFacts(move.item);
    const QString itemId = move.itemId;
    QPointer<PeopleV2View> view(&m_view);
    // First come the facts of this movement, then a gap of 10 and those of the item, and last the
    // item's other movements on the board, this one among them. The last group needs the live view
    // and is left out without it.
    m_blocks.info(std::move(head), [view, facts, itemFacts, itemId](VaduModalKit &) {
        QList<VaduPart> parts{PeopleBlocks::facts(facts),
                              [](QGraphicsItem *, QSizeF) -> qreal { return 10; },
                              PeopleBlocks::facts(itemFacts)};
        if (view)
            parts += PeopleOpsBoards(*view).skItemMoves(itemId);
        return parts;
    });
}
