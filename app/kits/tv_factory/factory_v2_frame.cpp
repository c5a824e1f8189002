// The factory view's frame: the header with refresh and pause, the notice bars, the key-figure
// strip, the orders board with its controls, the working-now and attention blocks and the
// footer with the status text and the legend.
#include "core/json_read.h"
#include "kits/tv_factory/factory_v2_view.h"

#include "core/detach.h"
#include "kits/tv_factory/factory_format.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/tv_people.h"
#include "ui/theme/palette_table.h"

#include <QComboBox>
#include <QGraphicsProxyWidget>
#include <QLineEdit>
#include <QPainter>

namespace factory_v2 {
namespace {

using factory_style::factory_v2_frame::kAmberEdge;
using factory_style::factory_v2_frame::kBlue;
using factory_style::factory_v2_frame::kBoardNavy;
using factory_style::factory_v2_frame::kChipFill;
using factory_style::factory_v2_frame::kCursorBlue;
using factory_style::factory_v2_frame::kDarkRed;
using factory_style::factory_v2_frame::kGlass;
using factory_style::factory_v2_frame::kGreen;
using factory_style::factory_v2_frame::kGrey;
using factory_style::factory_v2_frame::kMethod;
using factory_style::factory_v2_frame::kNavy;
using factory_style::factory_v2_frame::kNoticeFill;
using factory_style::factory_v2_frame::kNoticeInk;
using factory_style::factory_v2_frame::kOverdueTint;
using factory_style::factory_v2_frame::kPaleBlue;
using factory_style::factory_v2_frame::kPausedAmber;
using factory_style::factory_v2_frame::kProblemTint;
using factory_style::factory_v2_frame::kRed;
using factory_style::factory_v2_frame::kRingRed;
using factory_style::factory_v2_frame::kRunningTint;
using factory_style::factory_v2_frame::kSlate;
using factory_style::factory_v2_frame::kStageSlate;
using factory_style::factory_v2_frame::kStrong;
using factory_style::factory_v2_frame::kTileBorder;

constexpr qreal kHeroButton = 32;
constexpr qreal kTileRadius = 12;
constexpr qreal kFooterHeight = 28;
// Gap put between neighbours in the tail of the orders board's header; ordersParts inserts it as
// separate spacer items.
constexpr qreal kTailGap = 7;
// Largest part of the frame's width the footer legend may take: on a frame 1920 wide that is
// 1113.6.
constexpr qreal kLegendShare = 0.58;
// Largest part of the frame's width the filter chip may take: on a frame 1920 wide that is 422.4,
// beyond which the chip is cut back.
constexpr qreal kChipShare = 0.22;
constexpr char kV1Path[] = "/factory_tv.php?tv=1&screen_lang=";

/// A key-figure tile: key, glyph, tone and label copy.
struct Tile {
    // Serves three ends in kpis(): it looks up the figure in the page, it is the status a filter
    // tile sets and compares with m_status, and it ends the tile's object name.
    const char *key;
    char32_t glyph;
    // A name from the table in fTileTone; an empty one takes the fallback colours there and a navy
    // value in kpi().
    const char *tone;
    // Key of the label's text, looked up with t(). It can differ from `key`, as "k_problem" does
    // for "problem".
    const char *label;
};
// The order matters: the first kFilterTiles entries are the filters, and their index here is also
// their cell index for the cursor. A new filter must go before "people" and raise kFilterTiles.
constexpr Tile kTiles[] = {
    {"all", 0xF5FD, "", "all"},
    {"in_progress", 0xF013, "blue", "in_progress"},
    {"paused", 0xF28B, "amber", "paused"},
    {"overdue", 0xF273, "red", "overdue"},
    {"missing", 0xF017, "slate", "missing"},
    {"problem", 0xF071, "red", "k_problem"},
    {"people", 0xF807, "green", "k_people"},
};
// The tiles with an index below this set the status filter on a tap. The seventh, "people", only
// shows its figure, so it gets no action and is never drawn as active or under the cursor.
constexpr int kFilterTiles = 6;

/// A tile tone: the glyph square's pale background and the accent of glyph and value.
std::pair<QColor, QColor> fTileTone(const QString &tone)
{
    // Colour names, not states: a palette by name.
    using namespace factory_style;
    static constexpr KPaletteRow<std::pair<QRgb, QRgb>> kTones[] = {
        {u"blue", {kFTileToneLavender, kFTileToneRoyalBlue}},
        {u"amber", {kFTileToneLemonChiffon, kFTileToneChocolate}},
        {u"red", {kFTileToneMistyRose, kFTileToneCrimson}},
        {u"slate", {kFTileToneAliceBlue, kFTileToneDarkSlateGray}},
        {u"green", {kFTileToneHoneydew, kFTileToneSeaGreen}},
    };
    // The last argument covers a tone that is not in the table, such as the empty tone of the
    // "all" tile.
    const auto [bg, fg] = kPaletteOf(kTones, tone, {kFTileToneAliceBlue2, kFTileToneDarkSlateBlue});
    return {QColor(bg), QColor(fg)};
}

// Sets size, weight and colour only; the other fields of the style keep their defaults.
V2TextStyle fStyle(qreal size, int weight, QColor color)
{
    V2TextStyle out;
    out.size = size;
    out.weight = weight;
    out.color = color;
    return out;
}

/// An avatar of a person map (the kit's empty avatar for an empty map).
V2Item *fAvatar(const kjson::Object &person, qreal size)
{
    // The avatar is told of an empty map by a null pointer. Otherwise it is handed the address of
    // the caller's map, so `person` must be a live object here and not a null reference to a
    // missing one.
    return new V2Wrap(new VaduAvatar(person.empty() ? nullptr : &person, size));
}

/// The page label between the paging buttons: reads the orders block when painted, so it
/// follows the layout that the same build makes after the header's parts were made.
class PageLabel final : public V2Item {
public:
    // The width comes from the caller because the text is not known yet; the height is 1.4 times
    // the font size. The view is held as a plain pointer, so it has to outlive this item.
    PageLabel(const FactoryV2View *view, qreal width, V2TextStyle style)
        : m_view(view), m_style(std::move(style))
    {
        setObjectName(QStringLiteral("fv2-page-label"));
        setSize({width, m_style.size * 1.4});
    }
    // Ignores sizes offered by a layout, so the label keeps the size set in the constructor and
    // the paging buttons beside it stay put.
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Asked for again at each paint, so a page change shows once the item is repainted. With
        // fewer than two pages the text is empty and nothing is drawn, though the space stays
        // reserved.
        const QString label = m_view->pageLabel();
        if (label.isEmpty())
            return;
        painter->setFont(vaduFont(m_style.size, m_style.weight));
        painter->setPen(m_style.color);
        painter->drawText(boundingRect(), Qt::AlignCenter, label);
    }

private:
    const FactoryV2View *m_view;
    V2TextStyle m_style;
};

/// A box of fixed size holding `child` at its left, vertically centred.
V2Item *fSized(V2Item *child, qreal width)
{
    auto *box = new V2Box;
    box->centre = false;
    box->setChild(child);
    box->minSize = {width, child->size().height()};
    box->fit();
    // Sets the width to exactly `width` again after fit(), keeping the height fit() found, so that
    // the cell lines up with its column.
    box->resize({width, box->size().height()});
    return box;
}

/// One line a row high per entry of `entries`, opening the entry's order on a tap; `build`
/// makes the line's item from the entry (`build(entry, cell, size, owner)`).
template <typename Entry, typename Build>
QList<V2Line> fOrderLines(FactoryV2View *view, const VaduMetrics &m, const QList<Entry> &entries,
                          Build build)
{
    QList<V2Line> lines;
    for (const Entry &entry : entries) {
        // Copied out so that the tap action holds a plain number and not a reference to the loop's
        // entry.
        const qint64 id = entry.id;
        V2Line line;
        line.height = m.row();
        // One action makes the line a single cell for the cursor, and that action is the same as a
        // tap on the line.
        line.cells = {[view, id] { view->openOrder(id); }};
        // `build` and `entry` are captured by value: the line keeps this function and can call it
        // after the loop, and the list it ran over, are gone.
        line.builder = [build, entry](std::optional<int> cell, QSizeF size,
                                      QGraphicsItem *owner) -> QGraphicsItem * {
            return build(entry, cell, size, owner);
        };
        lines.append(line);
    }
    return lines;
}

/// A block's order line: `row` padded to the block and opening the order on a tap.
V2Item *fOrderLine(V2Row::Config row, const VaduMetrics &m, std::function<void()> open,
                   const QString &name, QSizeF size, QGraphicsItem *owner)
{
    // `row` is the caller's configuration taken by value, so setting the tap and the padding here
    // changes only this copy. Values the caller gave these two fields are overwritten.
    row.onTap = std::move(open);
    row.padding = QMarginsF(m.padX(), 2, m.padX(), 2);
    auto *item = new V2Row(row, owner);
    item->setObjectName(name);
    item->resize(size);
    return item;
}

// Like fSized, but leaves the box's `centre` at its default instead of turning it off.
V2Item *fCentred(V2Item *child, qreal width)
{
    auto *box = new V2Box;
    box->setChild(child);
    box->minSize = {width, child->size().height()};
    box->fit();
    box->resize({width, box->size().height()});
    return box;
}

} // namespace
} // namespace factory_v2

using namespace factory_v2;

// ---- header

V2Item *FactoryV2View::hero(const VaduMetrics &m)
{
    QList<V2Item *> items = heroLead();
    const QString kicker = t(QStringLiteral("kicker"));
    const QString subtitle = t(QStringLiteral("subtitle"));
    // The separator is added only when there is a subtitle, so a language without one shows the
    // bare kicker with no trailing dot.
    items << heroTitle(m, subtitle.isEmpty() ? kicker : kicker + QStringLiteral(" · ") + subtitle,
                       t(QStringLiteral("title")));
    V2Item *refresh = heroBtn(
        VaduIcon{0xF2F1}, t(QStringLiteral("refresh")),
        [this] {
            // The load is started and detached: the tap returns at once and nothing here waits for
            // the result.
            touch();
            kDetach(load(), QStringLiteral("loading a TV page"));
        },
        kHeroButton);
    refresh->setObjectName(QStringLiteral("fv2-refresh"));
    // Glyph and tooltip are chosen from m_paused while the header is built, so they change only
    // when the header is built again. The tap reads m_paused when it happens and flips the state
    // of that moment.
    V2Item *pause = heroBtn(
        m_paused ? VaduIcon{0xF04B} : VaduIcon{0xF04C},
        t(m_paused ? QStringLiteral("resume") : QStringLiteral("pause")),
        [this] { setPaused(!m_paused); }, kHeroButton);
    pause->setObjectName(QStringLiteral("fv2-pause"));
    items << heroSide(m, {refresh, pause});
    return heroBox(m, items);
}

// ---- key figures

V2Item *FactoryV2View::kpi(const VaduMetrics &m, const QString &label, qint64 value, VaduIcon icon,
                           const QString &tone, bool active, bool cursor,
                           std::function<void()> onTap)
{
    // An active tile ignores both colours: it is navy with white glyph and value. They count only
    // while the tile is inactive.
    const auto [pale, accent] = fTileTone(tone);
    auto *tile = new V2Box;
    tile->radius = kTileRadius;
    tile->fill = active ? QColor(kNavy) : QColor(Qt::white);
    // The cursor wins over the active state, so a tile that is both has the navy fill with the
    // thicker cursor border and the two states can still be told apart.
    tile->border = cursor ? QColor(kCursorBlue) : active ? QColor(kNavy) : QColor(kTileBorder);
    tile->borderWidth = cursor ? 3 : 1;
    tile->padding = m.tall() ? QMarginsF(10, 8, 12, 8) : QMarginsF(8, 6, 10, 6);
    tile->centre = false;

    // The square's side stays within 26 to 38, and its corner radius and glyph follow from it: a
    // side of 32 gives a radius of 8 and a glyph of 16.
    const qreal side = VaduMetrics::clamp(26, m.vw(2), 38);
    auto *square = new V2Box;
    square->radius = side / 4;
    square->fill = active ? QColor::fromRgba(kGlass) : pale;
    square->minSize = {side, side};
    auto *glyph = new V2Glyph(icon, side / 2, active ? QColor(Qt::white) : accent);
    glyph->setObjectName(QStringLiteral("fv2-tile-glyph"));
    square->setChild(glyph);
    square->fit();

    // Up to two lines at the width the strip gives it, the second cut with an ellipsis.
    auto *name = new PeopleParagraph(label,
                                     fStyle(VaduMetrics::clamp(11, m.vw(0.74), 15), 700,
                                            active ? QColor(kPaleBlue) : QColor(kSlate)),
                                     2);
    name->setObjectName(QStringLiteral("fv2-tile-label"));
    // The label takes the width that the square and the number leave, so a long label wraps or is
    // cut while the figure keeps its room.
    name->flex = 1;
    // Three cases in this order: white on an active tile, navy for a tile without a tone, and
    // otherwise the tone's accent, the same colour as the glyph.
    const QColor valueColor = active ? QColor(Qt::white) : tone.isEmpty() ? QColor(kNavy) : accent;
    auto *number = new V2Text(factory_common::num(double(value), lang()),
                              fStyle(VaduMetrics::clamp(20.8, m.vw(2.1), 40), 800, valueColor));
    number->setObjectName(QStringLiteral("fv2-tile-value"));

    auto *row = new V2Strip;
    row->add(square);
    row->add(name, 8);
    row->add(number, 6);
    row->flex = 1;
    tile->setChild(row);
    tile->fit();
    // `onTap` is empty for a tile that is not a filter. Such a tile gets no tap handler and shows
    // the plain arrow, so it does not look clickable.
    if (onTap)
        tile->setOnTap(std::move(onTap));
    else
        tile->setCursor(Qt::ArrowCursor);
    return tile;
}

// Builds the tiles from kTiles and registers the filter tiles as one line of cells for the cursor.
// The tap on a tile and its cell action both call setStatusFilter with the same key.
V2Item *FactoryV2View::kpis(const VaduMetrics &m)
{
    QList<std::function<void()>> actions;
    // Runs over the filter tiles only, so that cell number i is kTiles[i]. The loop below relies
    // on this when it compares the cursor with i.
    for (int i = 0; i < kFilterTiles; ++i) {
        const QString key = QLatin1String(kTiles[i].key);
        actions.append([this, key] { setStatusFilter(key); });
    }
    const std::optional<int> cursor = staticLine(kKpis, actions);
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("fv2-kpis"));
    const qreal gap = m.tall() ? 8 : 6;
    for (int i = 0; i < int(std::size(kTiles)); ++i) {
        const Tile &tile = kTiles[i];
        const QString key = QLatin1String(tile.key);
        const bool filter = i < kFilterTiles;
        // `cursor` is optional, and an empty one equals no index, so no tile gets the cursor
        // border while the cursor is elsewhere. The test on `filter` keeps the last tile out of
        // both states.
        V2Item *item =
            kpi(m, t(QLatin1String(tile.label)), m_page.figure(key), VaduIcon{tile.glyph},
                QLatin1String(tile.tone), filter && m_status == key, filter && cursor == i,
                filter ? std::function<void()>([this, key] { setStatusFilter(key); })
                       : std::function<void()>());
        item->setObjectName(QStringLiteral("fv2-tile-") + key);
        item->flex = 1;
        strip->add(item, i == 0 ? 0 : gap);
    }
    // Equal heights: every tile as high as the highest.
    qreal height = 0;
    // Two passes are needed because the highest tile is known only after all are built: heights of
    // 48, 62 and 48 give 62 for each. Widths are left alone here, as the strip shares them out by
    // flex.
    for (V2Item *item : strip->items())
        height = std::max(height, item->size().height());
    for (V2Item *item : strip->items())
        item->resize({item->size().width(), height});
    return strip;
}

// ---- notices

V2Item *FactoryV2View::notice(const VaduMetrics &m, const factory_v2::Notice &entry)
{
    const QString &type = entry.type;
    const bool urgent = type == QLatin1String("urgent");
    // A type without a text of its own is shown as it came, so a notice of a new type still has a
    // label.
    const QString copy = t(type);
    const QString label = copy.isEmpty() ? type : copy;
    const QString &message = entry.message;
    const qreal size = VaduMetrics::clamp(13, m.vw(0.95), 19);
    const QColor ink = urgent ? QColor(Qt::white) : QColor(kNoticeInk);
    // Builds a whole bar for a given fill. It captures copies, the message included, because Blink
    // keeps the function and calls it without `entry` being at hand. No fill means the plain
    // notice colour.
    auto bar = [size, ink, urgent, label, message](std::optional<QColor> fill) {
        auto *row = new V2Strip;
        row->add(new V2Glyph(urgent ? VaduIcon{0xF071} : VaduIcon{0xF7D9}, size, ink));
        auto *name = new V2Text(label, fStyle(size, 800, ink));
        name->setObjectName(QStringLiteral("fv2-notice-label"));
        row->add(name, 10);
        auto *text = new V2Text(message, fStyle(size, 600, ink));
        text->setObjectName(QStringLiteral("fv2-notice-message"));
        text->flex = 1;
        row->add(text, 10);
        row->flex = 1;
        auto *box = new V2Box;
        box->centre = false;
        box->radius = 10;
        box->padding = QMarginsF(14, 7, 14, 7);
        box->fill = fill.value_or(QColor(kNoticeFill));
        box->setChild(row);
        box->fit();
        box->setObjectName(QStringLiteral("fv2-notice"));
        return box;
    };
    if (!urgent)
        return bar(std::nullopt);
    // An urgent notice is given as a function of the on/off state: dark red when on, red when off.
    // Both states use the same text, size and padding, so the bar differs in colour alone.
    auto *blink =
        new Blink([bar](bool on) -> V2Item * { return bar(QColor(on ? kDarkRed : kRed)); });
    blink->setObjectName(QStringLiteral("fv2-notice-blink"));
    return blink;
}

// ---- the orders board

QString FactoryV2View::filterSummary() const
{
    // Collects the parts in a fixed order: status, process, search. With the status "paused", no
    // process filter and the search "abc" the result is the paused text, a dot and “abc”. With no
    // filter set it is empty, and ordersParts then leaves the chip out.
    QStringList parts;
    if (m_status != kAll) {
        // Statuses whose text key equals the status itself. "problem" has the key "k_problem" and
        // is handled apart; a status outside both is shown as it is.
        static const QStringList named{QStringLiteral("in_progress"), QStringLiteral("paused"),
                                       QStringLiteral("overdue"), QStringLiteral("missing")};
        if (m_status == QLatin1String("problem"))
            parts << t(QStringLiteral("k_problem"));
        else if (named.contains(m_status))
            parts << t(m_status);
        else
            parts << m_status;
    }
    if (m_process != kAll) {
        parts << m_page.processLabel(m_process);
    }
    const QString query = searchText();
    if (!query.isEmpty())
        parts << QStringLiteral("“") + query + QStringLiteral("”");
    return parts.join(QStringLiteral(" · "));
}

// Shows one number while nothing is filtered out and both otherwise: 40 of 40 gives "40", 12 of 40
// gives "12 / 40", and 0 of 0 gives "0".
QString FactoryV2View::countOf(qsizetype shown, qsizetype all)
{
    return shown == all ? QString::number(all) : QStringLiteral("%1 / %2").arg(shown).arg(all);
}

// The same wording as the count pill that ordersParts builds, but worked out from the current
// filters when called, so the text can be had without building the board.
QString FactoryV2View::countText() const
{
    return countOf(shownCards().size(), cardCount());
}

// Empty when there is no orders block yet or it has fewer than two pages. The block counts pages
// from zero, so page 0 of 3 reads "1 / 3".
QString FactoryV2View::pageLabel() const
{
    const V2Block *orders = findBlock(kOrders);
    if (!orders || orders->pageCount() < 2)
        return {};
    return QStringLiteral("%1 / %2").arg(orders->page + 1).arg(orders->pageCount());
}

// Returns the board and sets both slot references to empty items inside its header. screen() needs
// them after the layout to place the real controls.
V2Item *FactoryV2View::orders(const VaduMetrics &m, V2Item *&searchSlot, V2Item *&pickerSlot)
{
    V2BlockParts parts = ordersParts(m, searchSlot, pickerSlot);
    return v2Block(m, parts.count, t(QStringLiteral("empty")), VaduIcon{0xF0CB}, kOrders,
                   std::move(parts.lines), t(QStringLiteral("h_orders")), QColor(kBoardNavy),
                   std::move(parts.options));
}

// Makes the count, the header's tail, the column heads and the function that builds the lines, but
// not the block itself. Both slot references are overwritten with new items.
V2BlockParts FactoryV2View::ordersParts(const VaduMetrics &m, V2Item *&searchSlot,
                                        V2Item *&pickerSlot)
{
    // The filters run once a layout; the lines point into the page's orders.
    const std::shared_ptr<const QList<Order>> all = orderList();
    QList<std::shared_ptr<const Order>> shown;
    // Each pointer aims at one order but shares ownership of the whole list. A line that still
    // holds one therefore keeps the list alive even after a newer page has replaced it.
    for (const qsizetype i : shownIndexes(searchText().toLower()))
        shown.append(std::shared_ptr<const Order>(all, &all->at(i)));
    const QString count = countOf(shown.size(), all->size());
    QList<V2Item *> tail;
    const QString summary = filterSummary();
    if (!summary.isEmpty()) {
        auto *text = new V2Text(summary, fStyle(m.fsXs(), 700, Qt::white));
        text->setObjectName(QStringLiteral("fv2-filter-chip-text"));
        auto *chip = new V2Box;
        chip->fill = QColor(kChipFill);
        chip->padding = QMarginsF(9, 3, 9, 3);
        chip->setChild(text);
        chip->fit();
        // Half the fitted height gives round ends, so it must come after fit(): a height of 24
        // gives a radius of 12.
        chip->radius = chip->size().height() / 2;
        // A long summary, such as a long search text, would push the controls out of the header;
        // the chip is narrowed to its share and keeps its height.
        if (chip->size().width() > m.w * kChipShare)
            chip->resize({m.w * kChipShare, chip->size().height()});
        chip->setObjectName(QStringLiteral("fv2-filter-chip"));
        tail << chip;
    }
    const qreal controlH = VaduMetrics::clamp(24, m.h * 0.03, 32);
    // The slots are empty items that only hold room in the header. The picker and the search box
    // are proxies kept by the view, which screen() moves onto these places, so they are not made
    // anew with the board.
    pickerSlot = new V2Item;
    pickerSlot->resize({VaduMetrics::clamp(110, m.vw(10), 200), controlH});
    searchSlot = new V2Item;
    searchSlot->resize({VaduMetrics::clamp(110, m.vw(10), 210), controlH});
    tail << pickerSlot << searchSlot;
    V2Item *pill = v2Count(m, count);
    pill->setObjectName(QStringLiteral("fv2-orders-count"));
    tail << pill;
    // `m` is captured by reference, which holds because `pg` is called only inside this function.
    // The tap action outlives it and so captures just the view and the step.
    auto pg = [this, &m](VaduIcon icon, const QString &tooltip, int step) {
        auto *button = new V2Box;
        button->fill = Qt::white;
        button->border = QColor(kTileBorder);
        button->borderWidth = 1;
        button->radius = 7;
        button->minSize = {VaduMetrics::clamp(22, m.vw(1.6), 30),
                           VaduMetrics::clamp(22, m.h * 0.026, 28)};
        button->setChild(new V2Glyph(icon, m.fsS() + 2, QColor(kBoardNavy)));
        button->fit();
        // Qt shows a tooltip that looks like markup as rich text, so the text is escaped to appear
        // as written. The owner tooltips are treated the same way.
        button->setToolTip(tooltip.toHtmlEscaped());
        button->setOnTap([this, step] { pageBy(step); });
        return button;
    };
    V2Item *previous = pg(VaduIcon{0xF053}, t(QStringLiteral("previous")), -1);
    previous->setObjectName(QStringLiteral("fv2-page-previous"));
    V2Item *next = pg(VaduIcon{0xF054}, t(QStringLiteral("next")), 1);
    next->setObjectName(QStringLiteral("fv2-page-next"));
    // The label sits between the buttons with a fixed width of 3.4 times its font size, since its
    // text is not known until it is painted.
    tail << previous
         << new PageLabel(this, m.fsXs() * 3.4, fStyle(m.fsXs(), 800, QColor(kBoardNavy))) << next;
    // Spacers go between the items and not before the first: six items become eleven entries, and
    // seven, with the filter chip, become thirteen.
    QList<V2Item *> spaced;
    for (int i = 0; i < tail.size(); ++i) {
        if (i > 0)
            spaced << v2Gap(kTailGap);
        spaced << tail[i];
    }

    // The column strip.
    const Cols c = cols(m);
    auto label = [](const QString &text) { return new V2Text(text, V2TextStyle{}); };
    auto *hash = label(QStringLiteral("#"));
    QList<V2Item *> heads;
    // The heads take their widths from the same cols(m) as the lines in orderLine: badge, avatar,
    // title, stages, hours, due. A column changed here must be changed there too, or heads and
    // cells drift apart.
    heads << fSized(hash, c.exec);
    auto *owner = new V2Glyph(VaduIcon{0xF007}, m.fsS() + 1, QColor(kSlate));
    owner->setToolTip(t(QStringLiteral("owner")).toHtmlEscaped());
    heads << fCentred(owner, m.av());
    // The hint that the flow runs below the title is added only above a width of 1400; at exactly
    // 1400 the short head is used.
    const QString mainHead = m.w > 1400 ? t(QStringLiteral("c_order_client")) +
                                              QStringLiteral("   ↓ ") + t(QStringLiteral("c_flow"))
                                        : t(QStringLiteral("c_order_client"));
    V2Text *mainLabel = label(mainHead);
    // The title column has no width of its own: it takes what the fixed columns leave, as the
    // title cell of a line does.
    mainLabel->flex = 1;
    heads << mainLabel;
    V2Text *stages = label(t(QStringLiteral("c_stages")));
    stages->setAlignment(Qt::AlignHCenter);
    stages->resize({c.stages, stages->size().height()});
    V2Text *hours = label(t(QStringLiteral("c_hours")));
    hours->resize({c.hours, hours->size().height()});
    V2Text *due = label(t(QStringLiteral("c_due")));
    due->setAlignment(Qt::AlignHCenter);
    due->resize({c.due, due->size().height()});
    heads << stages << hours << due;
    V2Item *strip = v2Cols(m, heads);
    strip->setObjectName(QStringLiteral("fv2-cols"));

    V2BlockOptions options;
    options.tail = spaced;
    // The tail already holds a page label with its buttons, so the block's own page number is
    // turned off.
    options.pageNo = false;
    options.above = {strip};
    options.emptyIcon = VaduIcon{0xF275};
    options.topWidth = 5;
    V2BlockParts parts;
    parts.count = count;
    // Called by the block and not here, so it owns copies of the metrics and of the shown list.
    // The width it is offered is not used; the columns come from cols(m).
    parts.lines = [this, m, shown](qreal) {
        QList<V2Line> lines;
        const Cols widths = cols(m);
        for (const std::shared_ptr<const Order> &order : shown)
            lines.append(orderLine(m, widths, order));
        return lines;
    };
    parts.options = std::move(options);
    return parts;
}

// Makes a line in two layers: a row of cells as in the column heads, and under it the queue, with
// the badge column at the left of both. The builder does the drawing work later; here only key,
// height and action are fixed.
V2Line FactoryV2View::orderLine(const VaduMetrics &m, const Cols &c,
                                std::shared_ptr<const Order> shared)
{
    const qint64 id = shared->card.id;
    V2Line line;
    // The order's entry names all the line reads besides the texts, the frame's size and the
    // live clock, which keyed lines keep: an order that reads the same draws the same line.
    line.key = shared->source;
    // Must equal the sum of what the builder stacks: the cells, a gap of 3, the queue, and the
    // padding above and below, twice 4 or twice 3. With a row of 50, a queue of 30 and a tall
    // frame it is 41 + 30 + 3 + 8 = 82.
    line.height = m.row() * 0.82 + queueH(m) + 3 + (m.tall() ? 8 : 6);
    line.cells = {[this, id] { openOrder(id); }};
    // Capturing `shared` keeps the order alive for as long as the line does; the references taken
    // below from it are used only while the builder runs.
    line.builder = [this, m, c, shared, id](std::optional<int> cell, QSizeF size,
                                            QGraphicsItem *owner) -> QGraphicsItem * {
        const factory_common::OrderCard &order = shared->card;
        const bool problem = order.problem;
        const bool overdue = order.overdue;
        const QString &status = order.status;
        const kjson::Object &person = order.owner.face;
        const QString &ownerName = order.owner.name;
        const qreal gap = m.gap();
        const qreal pad = m.tall() ? 4 : 3;
        const qreal padX = m.padX();

        V2Item *face = fAvatar(person, m.av());
        face->setObjectName(QStringLiteral("fv2-owner"));
        if (!person.empty())
            face->setToolTip(
                (t(QStringLiteral("owner")) + QStringLiteral(": ") + ownerName).toHtmlEscaped());
        V2MainOptions main;
        main.code = order.code;
        QList<V2Span> sub;
        const QString &client = order.client;
        if (!client.isEmpty())
            sub << V2Span{client, {}, {}, {}};
        // The owner is named only when there is both a face and a name. The name is its own span
        // so that it can be stronger than the client beside it.
        if (!person.empty() && !ownerName.isEmpty()) {
            sub << V2Span{QStringLiteral(" · "), {}, {}, {}};
            sub << V2Span{ownerName, QColor(kStrong), 800, {}};
        }
        main.sub = sub;
        main.trailing = flags(m, order.flags);
        V2Item *title = v2Main(m, order.title, main);
        title->flex = 1;
        V2Item *progress = prog(*this, m, order);
        // The widths are set after the items are made, so that the cells match the heads whatever
        // their content would ask for.
        progress->setWidth(c.stages);
        V2Item *worked = hoursCell(*this, m, order);
        worked->setWidth(c.hours);
        V2Item *dueCell = v2Due(m, shared->deadline, t(QStringLiteral("no_due")));
        dueCell->setWidth(c.due);
        V2Item *cells = v2Cells({face, title, progress, worked, dueCell});
        const qreal innerW = size.width() - 2 * padX - c.exec - gap - 4;
        cells->resize({innerW, m.row() * 0.82});

        auto *body = new V2Column;
        body->add(cells);
        V2Item *cards = queue(*this, m, order);
        cards->resize({innerW, queueH(m)});
        body->add(cards, 3);
        body->resize({innerW, m.row() * 0.82 + 3 + queueH(m)});

        auto *badgeCol = new V2Column;
        badgeCol->stretch = false;
        badgeCol->add(exec(m, order.exec, problem || overdue, c.exec, order.priority), 2);
        // An empty item fills the badge column below the badge, so the badge stays at the top and
        // the column is as high as the body. With a body of 74 and a badge of 40 it is 32 high, as
        // 2 goes to the gap.
        auto *fill = new V2Item;
        fill->resize({c.exec, body->size().height() - c.exec - 2});
        badgeCol->add(fill);
        badgeCol->resize({c.exec, body->size().height()});

        auto *content = new V2Strip;
        content->add(badgeCol);
        content->add(body, gap);

        V2Row::Config row;
        row.child = content;
        // The builder gets a cell only when the cursor is on this line, and the row is drawn as
        // selected then.
        row.selected = cell.has_value();
        row.onTap = [this, id] { openOrder(id); };
        row.padding = QMarginsF(padX, pad, padX, pad);
        // The first match wins, so an order that is paused and overdue has the red edge and not
        // the amber one. A status other than these leaves the row's default accent.
        if (problem || overdue)
            row.accent = QColor(kRed);
        else if (status == QLatin1String("paused"))
            row.accent = QColor(kAmberEdge);
        else if (status == QLatin1String("in_progress"))
            row.accent = QColor(kBlue);
        // Here a problem goes before lateness, each with its own tint, while both share the red
        // edge above. A paused order without either has an amber edge and no tint.
        if (problem)
            row.gradient = V2Box::Gradient{QColor(kProblemTint), Qt::white, {-1, 0}, {-0.1, 0}};
        else if (overdue)
            row.gradient = V2Box::Gradient{QColor(kOverdueTint), Qt::white, {-1, 0}, {-0.2, 0}};
        else if (status == QLatin1String("in_progress"))
            row.gradient = V2Box::Gradient{QColor(kRunningTint), Qt::white, {-1, 0}, {-0.1, 0}};
        auto *item = new V2Row(row, owner);
        item->setObjectName(QStringLiteral("fv2-order-line"));
        item->resize(size);
        return item;
    };
    return line;
}

// ---- working now and attention

V2Item *FactoryV2View::nowBlock(const VaduMetrics &m)
{
    // A copy, as the builder below is kept by the block and may run after the page has been
    // replaced.
    const QList<WorkingEntry> working = m_page.nowWorking;
    V2BlockOptions options;
    options.emptyIcon = VaduIcon{0xF7B6};
    options.topWidth = 5;
    return v2Block(
        m, QString::number(working.size()), t(QStringLiteral("no_active")), VaduIcon{0xF807}, kNow,
        [this, m, working](qreal) {
            return fOrderLines(
                this, m, working,
                [this, m](const WorkingEntry &entry, std::optional<int> cell, QSizeF size,
                          QGraphicsItem *owner) -> QGraphicsItem * {
                    const qint64 id = entry.id;
                    V2Item *face = fAvatar(entry.person, VaduMetrics::clamp(28, m.h * 0.029, 40));
                    // Second line: the order's code, then the stage with its glyph.
                    const V2TextStyle subStyle = fStyle(m.fsS(), 600, QColor(kSlate));
                    auto *second = new V2Strip;
                    second->add(
                        new V2Text(QList<V2Span>{V2Span{entry.code, QColor(kStrong), 800, {}},
                                                 V2Span{QStringLiteral(" · "), {}, {}, {}}},
                                   subStyle));
                    V2Item *glyph = factory_common::stageGlyphItem(
                        factory_common::stageGlyph(entry.icon), m.fsS(), QColor(kStageSlate));
                    glyph->setObjectName(QStringLiteral("fv2-now-stage-glyph"));
                    second->add(glyph);
                    auto *stage = new V2Text(QStringLiteral(" ") + entry.stage, subStyle);
                    stage->setObjectName(QStringLiteral("fv2-now-stage"));
                    // The stage name takes the rest of the line and may shrink, so a long name
                    // gives way while the code and the glyph stay whole.
                    stage->flex = 1;
                    stage->loose = true;
                    second->add(stage);
                    auto *title = new V2Column;
                    title->add(v2Main(m, entry.personName));
                    title->add(second);
                    title->flex = 1;
                    auto *right = new V2Column;
                    right->stretch = false;
                    right->alignment = Qt::AlignRight;
                    right->add(clockChip(*this, VaduIcon{0xF2F2}, QColor(kBlue), entry.sinceMs,
                                         VaduMetrics::clamp(13, m.vw(0.95), 19), entry.sinceHm,
                                         true));
                    auto *since = new V2Text(entry.sinceHm + QStringLiteral("〜"),
                                             fStyle(m.fsXs(), 700, QColor(kSlate)));
                    since->setObjectName(QStringLiteral("fv2-since"));
                    right->add(since);
                    // Fixes the column at its natural width, so the clock and the start time are
                    // shown in full and the name column takes the remainder.
                    right->resize({right->naturalWidth(), right->size().height()});
                    V2Row::Config row;
                    row.child = v2Cells({face, title, right});
                    row.child->flex = 1;
                    row.selected = cell.has_value();
                    row.accent = QColor(kBlue);
                    row.gradient =
                        V2Box::Gradient{QColor(kRunningTint), Qt::white, {-1, 0}, {-0.1, 0}};
                    return fOrderLine(
                        row, m, [this, id] { openOrder(id); }, QStringLiteral("fv2-now-line"), size,
                        owner);
                });
        },
        t(QStringLiteral("h_now")), QColor(kBlue), options);
}

// Works like nowBlock: it copies the entries, and fOrderLines turns them into lines with a single
// action. What differs is the choice of colour and clock, which depends on why the order is
// listed.
V2Item *FactoryV2View::attentionBlock(const VaduMetrics &m)
{
    const QList<AttentionEntry> attention = m_page.attention;
    V2BlockOptions options;
    options.countColor = QColor(kRed);
    options.topWidth = 5;
    return v2Block(
        m, QString::number(attention.size()), t(QStringLiteral("empty")), VaduIcon{0xF071},
        kAttention,
        [this, m, attention](qreal) {
            return fOrderLines(
                this, m, attention,
                [this, m](const AttentionEntry &entry, std::optional<int> cell, QSizeF size,
                          QGraphicsItem *owner) -> QGraphicsItem * {
                    const qint64 id = entry.id;
                    const bool problem = entry.problem;
                    // Lateness alone is enough for the red badge and edge, but the tinted
                    // background below is kept for a problem. An entry with neither has the amber
                    // edge.
                    const bool red = problem || entry.overdue;
                    const Cols c = cols(m);
                    V2Item *badge = exec(m, entry.exec, red, c.exec, false);
                    auto *second = new V2Strip;
                    second->add(flags(m, entry.flags));
                    const QString &stageIcon = entry.stageIcon;
                    if (!stageIcon.isEmpty())
                        second->add(factory_common::stageGlyphItem(
                            factory_common::stageGlyph(stageIcon), m.fsXs(), QColor(kStageSlate)));
                    // The stage name gives way (ellipsis) before the clock does.
                    auto *stage =
                        new V2Text(QStringLiteral(" ") + entry.stage + QStringLiteral(" "),
                                   fStyle(m.fsXs(), 600, QColor(kSlate)));
                    stage->flex = 1;
                    stage->loose = true;
                    second->add(stage);
                    const qint64 problemSince = entry.problemSinceMs;
                    const qint64 pausedSince = entry.pausedSinceMs;
                    const qreal chipSize = VaduMetrics::clamp(10, m.vw(0.64), 13);
                    // At most one clock is shown, and a problem goes before a pause. A start below
                    // 1 counts as not set: with 0 for the problem and a real time for the pause
                    // the amber pause clock appears, and with 0 for both there is none.
                    if (problemSince >= 1)
                        second->add(clockChip(*this, VaduIcon{0xF071}, QColor(kRed), problemSince,
                                              chipSize));
                    else if (pausedSince >= 1)
                        second->add(clockChip(*this, VaduIcon{0xF04C}, QColor(kPausedAmber),
                                              pausedSince, chipSize));
                    V2MainOptions main;
                    main.code = entry.code;
                    V2Item *title = v2Main(m, entry.title, main);
                    auto *mainCol = new V2Column;
                    mainCol->add(title);
                    mainCol->add(second, 2);
                    mainCol->flex = 1;
                    V2Item *due = v2Due(m, entry.deadline, t(QStringLiteral("no_due")));
                    due->setWidth(VaduMetrics::clamp(70, m.vw(5.6), 104));
                    V2Row::Config row;
                    row.child = v2Cells({badge, mainCol, due});
                    row.child->flex = 1;
                    row.selected = cell.has_value();
                    row.accent = red ? QColor(kRed) : QColor(kAmberEdge);
                    if (problem)
                        row.gradient =
                            V2Box::Gradient{QColor(kProblemTint), Qt::white, {-1, 0}, {0, 0}};
                    return fOrderLine(
                        row, m, [this, id] { openOrder(id); }, QStringLiteral("fv2-attention-line"),
                        size, owner);
                });
        },
        t(QStringLiteral("h_attention")), QColor(kRed), options);
}

// ---- footer

V2Item *FactoryV2View::footer(const VaduMetrics &m, qreal width)
{
    const bool wide = m.w > 1400;
    V2Strip *row = footRow(m, QStringLiteral("fv2-footer"));
    V2TextStyle statusStyle = footStyle(m);
    statusStyle.weight = 700;
    statusStyle.color = QColor(kBoardNavy);
    // Reads the status from m_live each time the text is asked for, so a new status shows without
    // the footer being built again. The time it is passed is not used.
    auto *status = new LiveText(
        m_live,
        [this](qint64) {
            return QList<V2Span>{V2Span{m_live->status(), {}, {}, {}}};
        },
        statusStyle, true);
    status->setObjectName(QStringLiteral("fv2-status"));
    // The status takes the width the legend leaves, which is why the legend is limited below.
    status->flex = 1;
    row->add(status, 14);

    auto *legend = new V2Strip;
    legend->setObjectName(QStringLiteral("fv2-legend"));
    if (wide) {
        auto *word = new V2Text(t(QStringLiteral("legend")), fStyle(10, 800, QColor(kStrong)));
        word->setObjectName(QStringLiteral("fv2-legend-word"));
        legend->add(word);
        legend->space(8);
    }
    // The pairs tie a colour to a text key, in the order they are shown. A stage colour changed
    // elsewhere has to be changed here as well for the legend to stay true.
    const std::pair<QRgb, const char *> squares[] = {{kGreen, "done"},
                                                     {kBlue, "stage_running"},
                                                     {kPausedAmber, "stage_paused"},
                                                     {kGrey, "not_started"}};
    for (const auto &[color, key] : squares) {
        auto *square = new V2Box;
        square->fill = QColor(color);
        square->radius = 2;
        square->minSize = {12, 10};
        square->fit();
        legend->add(square);
        legend->add(new V2Text(t(QLatin1String(key)), footStyle(m)), 5);
        legend->space(10);
    }
    for (V2Item *item : legendBar(m, QColor(kRed), t(QStringLiteral("lg_late"))))
        legend->add(item);
    // Differs from the bar before it by the extra ring colour, which sets a problem apart from
    // lateness although both are red.
    for (V2Item *item :
         legendBar(m, QColor(kRed), t(QStringLiteral("lg_problem")), QColor(kRingRed)))
        legend->add(item);
    footLegendEnd(legend, m, t(QStringLiteral("v1")), fStyle(m.fsXs(), 800, QColor(kBlue)),
                  QStringLiteral("fv2-v1"), QLatin1String(kV1Path));
    // At most 58 % of the frame's width, scaled down to fit.
    row->add(scaledDown(legend, m.w * kLegendShare), 10);
    row->resize({width, kFooterHeight});
    return row;
}

// ---- the screen

void FactoryV2View::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const bool high = m.tall();
    const bool wide = m.w > 1400;
    const qreal gap = high ? 7 : 6;
    const qreal mainGap = high ? 10 : 7;
    auto *column = new V2Column(parent);
    column->setPos(box.topLeft());
    // Height taken so far from the top, gaps included. Whatever is added to the column above the
    // main area must be added here as well, or the blocks below are pushed past the box.
    qreal used = 0;

    V2Item *header = hero(m);
    header->resize({box.width(), header->size().height()});
    column->add(header);
    used += header->size().height();

    for (const factory_v2::Notice &entry : m_page.notices) {
        V2Item *bar = notice(m, entry);
        bar->resize({box.width(), bar->size().height()});
        column->add(bar, 5);
        used += 5 + bar->size().height();
    }

    V2Item *strip = kpis(m);
    strip->resize({box.width(), strip->size().height()});
    column->add(strip, gap);
    used += gap + strip->size().height();

    // Built before the main area because its height is needed to work out what is left; it is
    // added to the column only after it.
    V2Item *foot = footer(m, box.width());
    V2Text *method = nullptr;
    if (high) {
        method = new V2Text(t(QStringLiteral("method")),
                            fStyle(VaduMetrics::clamp(9, m.vw(0.56), 11), 400, QColor(kMethod)));
        method->setObjectName(QStringLiteral("fv2-method"));
        method->resize({box.width(), method->size().height()});
    }
    // Height below the main area: the gap, the footer and, on a tall frame, the method line with
    // its own gap of 2.
    const qreal tail = gap + foot->size().height() + (method ? 2 + method->size().height() : 0);
    // The main area gets the remainder. A box of 1080 with 200 used, a gap of 7 and a tail of 51
    // leaves 822. On a very low frame the result would be negative, so it stops at 0.
    const qreal mainH = std::max<qreal>(0, box.height() - used - gap - tail);

    V2Item *searchSlot = nullptr;
    V2Item *pickerSlot = nullptr;
    const qreal ordersFlex = wide ? 255 : 240;
    const qreal sideFlex = 100;
    // The width is shared 255 to 100, or 240 to 100 up to 1400. With 1890 to share on a wide frame
    // the board gets about 1357.6 and the side column the other 532.4.
    const qreal ordersW = (box.width() - mainGap) * ordersFlex / (ordersFlex + sideFlex);
    const qreal sideW = box.width() - mainGap - ordersW;
    auto *main = new V2Strip;
    V2Item *board = orders(m, searchSlot, pickerSlot);
    board->resize({ordersW, mainH});
    main->add(board);
    auto *side = new V2Column;
    // The two side blocks share the height 100 to 125. With a main area of 822 and a gap of 10 the
    // upper one gets about 360.9; the lower one takes the exact remainder of 451.1, so no sliver
    // is lost to rounding.
    const qreal nowH = (mainH - mainGap) * 100 / 225;
    V2Item *now = nowBlock(m);
    now->resize({sideW, nowH});
    side->add(now);
    V2Item *need = attentionBlock(m);
    need->resize({sideW, mainH - mainGap - nowH});
    side->add(need, mainGap);
    side->resize({sideW, mainH});
    main->add(side, mainGap);
    main->resize({box.width(), mainH});
    column->add(main, gap);

    column->add(foot, gap);
    if (method)
        column->add(method, 2);
    // This lays out the whole tree, so it has to come before the proxies are placed: until then
    // the slots have no final position.
    column->resize(box.size());

    // The picker and the search box go where their slots were laid out.
    fillPicker();
    placeProxy(m_pickerProxy, parent, pickerSlot);
    placeProxy(m_searchProxy, parent, searchSlot);
    // Remembers what this build shows, so that takePageInPlace can tell whether the next page
    // needs a new build.
    m_shownShape = shapeOf();
    // Reads the flag and clears it in one step, so the live figures are started anew once for a
    // new page and not on later builds of the same page.
    if (std::exchange(m_pageToShow, false))
        liveFromPage();
}

// A text that is equal for two pages when they differ at most in the content of the orders and in
// the time. takePageInPlace compares it to decide whether replacing the order lines is enough.
QByteArray FactoryV2View::shapeOf() const
{
    QByteArray shape;
    for (const auto &member : p()) {
        // Changes in these two members are left out on purpose: the cards are taken care of by new
        // lines, and a page that differs only in its time must not force a full build.
        if (member.key() == "cards" || member.key() == "now_ms")
            continue;
        const std::string text = boost::json::serialize(member.value());
        // The zero byte after each key and each value keeps their borders apart; without it the
        // pairs "ab", "c" and "a", "bc" would give the same bytes.
        shape.append(member.key().data(), qsizetype(member.key().size())).append('\0');
        shape.append(text.data(), qsizetype(text.size())).append('\0');
    }
    // With the cards left out, a change in their number would go unseen, though the header's count
    // depends on it. Adding the number makes such a page take the full build.
    shape.append(QByteArray::number(m_page.orders.size()));
    return shape;
}

// Builds the lines with the same filters, widths and shared pointers as ordersParts, but without
// the header and its controls, for putting them into a board that already stands.
QList<V2Line> FactoryV2View::orderLines(const VaduMetrics &m)
{
    const std::shared_ptr<const QList<Order>> all = orderList();
    const Cols widths = cols(m);
    QList<V2Line> lines;
    for (const qsizetype i : shownIndexes(searchText().toLower()))
        lines.append(orderLine(m, widths, std::shared_ptr<const Order>(all, &all->at(i))));
    return lines;
}

// Tries to show a new page by exchanging the order lines only, which leaves the header, the
// notices, the tiles and the side blocks as they are. Returns false when that is not enough, and
// the caller then has to build the screen.
bool FactoryV2View::takePageInPlace()
{
    // An empty shape means that no screen has been built yet, so there is nothing to put lines
    // into.
    if (m_shownShape.isEmpty() || shapeOf() != m_shownShape)
        return false;
    // When the lines are refused, m_pageToShow stays as it was, so the build that follows still
    // starts the live figures for the new page.
    if (!replaceLines({{kOrders, orderLines(frame()->metrics())}}))
        return false;
    m_pageToShow = false;
    liveFromPage();
    return true;
}

// Sends one extra tick with the current time, so live figures do not wait for the next regular
// one.
void FactoryV2View::liveFromPage()
{
    // Lines kept from the last page count their live figures from this page from now on, as
    // lines built for it do (after the lines of this turn are placed).
    QMetaObject::invokeMethod(
        m_live, [live = m_live] { Q_EMIT live->ticked(live->now()); }, Qt::QueuedConnection);
}
