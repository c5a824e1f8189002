// The operations view's frame: the header with the board tabs and pause/start, the key-figure
// strip, the new service orders, the shown board's row and the footer.
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/ops_tone.h"
#include "kits/tv_factory/ops_v2_parts.h"
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPainter>

namespace ops_frame {

using factory_style::ops_v2_frame::kAlert;
using factory_style::ops_v2_frame::kAmberText;
using factory_style::ops_v2_frame::kBand;
using factory_style::ops_v2_frame::kBoardNavy;
using factory_style::ops_v2_frame::kCardBorder;
using factory_style::ops_v2_frame::kChip;
using factory_style::ops_v2_frame::kChipBorder;
using factory_style::ops_v2_frame::kChipTitle;
using factory_style::ops_v2_frame::kCursorBlue;
using factory_style::ops_v2_frame::kGreyBlue;
using factory_style::ops_v2_frame::kLate;
using factory_style::ops_v2_frame::kMuted;
using factory_style::ops_v2_frame::kNavy;
using factory_style::ops_v2_frame::kOk;
using factory_style::ops_v2_frame::kPaleBlue;
using factory_style::ops_v2_frame::kPinkFade;
using factory_style::ops_v2_frame::kStrong;
// The footer row is forced to this height whatever its texts measure, and screen() takes it off
// before the board gets its share.
constexpr qreal kFooterHeight = 28;
// Part of the screen width the legend may take before scaledDown() reduces it: 0.58 of 1920 is
// 1113.6.
constexpr qreal kLegendShare = 0.58;
// Ends at `lang=` with no language value; footLegendEnd() is handed it in this form.
constexpr char kV1Path[] = "/operations-tv.php?tv=1&lang=";

/// A label of two lines at `width`: the words that fit on the first, the rest on the second
/// (which ends in an ellipsis when it is still too long, and stays empty when none are left).
V2Item *twoLines(const QString &text, V2TextStyle style, qreal width)
{
    style.lineHeight = 1.1;
    const QFontMetricsF metrics(vaduFont(style.size, style.weight));
    auto *column = new V2Column;
    column->setObjectName(QStringLiteral("ops-kpi-label"));
    QString first = text;
    QString rest;
    // A width of zero or less, which kpi() passes for a card too narrow for its label, skips the
    // split and leaves the whole text on the first line.
    if (width > 0 && metrics.horizontalAdvance(text) > width) {
        const QStringList words = text.split(u' ');
        first.clear();
        int used = 0;
        for (; used < words.size(); ++used) {
            const QString tried = first.isEmpty() ? words[used] : first + u' ' + words[used];
            // The first word is taken even when it alone is wider than the line, so the loop gets
            // past it. If "New orders" fits and "New orders today" does not, the loop stops with
            // `used` at 2 and "today" goes to the second line.
            if (!first.isEmpty() && metrics.horizontalAdvance(tried) > width)
                break;
            first = tried;
        }
        rest = words.mid(used).join(u' ');
    }
    // Two lines' room in every card, so the figures of a strip stand on one line.
    for (const QString &line : {first, rest}) {
        auto *item = new V2Text(line, style);
        item->setObjectName(QStringLiteral("ops-kpi-label-line"));
        // Each line is pinned to the label's width but keeps its own height, so an empty second
        // line still takes up room.
        item->resize({width, item->size().height()});
        column->add(item);
    }
    column->resize({width, column->size().height()});
    return column;
}

/// The active tab's strip: a light track filled from the left over the board's share of its
/// dwell; it repaints alone when the share moves.
class TabProgress final : public V2Item {
public:
    // The active tab's strip alone listens to the Live. The strip is the connection's context
    // object, so the connection ends when a rebuild deletes the strip.
    TabProgress(ops_v2::Live *live, bool active) : m_live(live), m_active(active)
    {
        setObjectName(QStringLiteral("ops-tab-progress"));
        if (live && active)
            QObject::connect(live, &ops_v2::Live::progressChanged, this, [this] { update(); });
    }
    [[nodiscard]] double share() const
    {
        // An idle tab, or a strip whose Live has been deleted, reads as 0; other values are held
        // to 0..1 so the fill cannot run past the track.
        return m_active && m_live ? std::clamp(m_live->progress(), 0.0, 1.0) : 0;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box(QPointF(), m_size);
        painter->fillRect(box, QColor::fromRgba(m_active ? factory_style::kTabProgressPaintWhite
                                                         : factory_style::kTabProgressIdleWhite));
        // The fill goes over the track just painted: a share of 0.25 on a strip 200 wide colours
        // the left 50.
        if (m_active)
            painter->fillRect(QRectF(0, 0, box.width() * share(), box.height()),
                              QColor::fromRgba(kCursorBlue));
    }

private:
    // A guarded pointer, because the view's destructor deletes the Live itself and a strip may
    // still be around at that moment.
    QPointer<ops_v2::Live> m_live;
    bool m_active;
};

/// Its child centred in whatever size it is given.
class Centred final : public V2Item {
public:
    // Takes the child as a graphics child, which also hands over its ownership, and starts at the
    // child's size so that a strip can measure it before stretching it.
    explicit Centred(V2Item *child) : m_child(child)
    {
        child->setParentItem(this);
        setSize(child->size());
    }
    void resize(QSizeF size) override
    {
        // The child keeps its own size and is merely moved: 400 wide in a box of 600 it starts at
        // 100. A child wider than the box gets a negative offset and overhangs both sides equally.
        setSize(size);
        m_child->setPos((size.width() - m_child->size().width()) / 2,
                        (size.height() - m_child->size().height()) / 2);
    }

private:
    // Deleted with this item as its graphics child, so there is no delete here.
    V2Item *m_child;
};

} // namespace ops_frame

// ---- header

V2Item *OpsV2View::boardTab(const VaduMetrics &m, int index, VaduIcon glyph, const QString &label,
                            bool compact)
{
    const bool active = index == board();
    const qreal size = VaduMetrics::clamp(12.5, m.vw(0.92), 16.8);
    const QColor ink(active ? ops_frame::kNavy : ops_frame::kPaleBlue);
    auto *line = new V2Strip;
    if (!compact) {
        auto *icon = new V2Glyph(glyph, size, ink);
        icon->setObjectName(QStringLiteral("ops-tab-glyph"));
        line->add(icon);
    }
    auto *text = new V2Text(label, v2Style(size, 900, ink));
    text->setObjectName(QStringLiteral("ops-tab-label"));
    text->flex = 1;
    text->loose = true;
    line->add(text, compact ? 0 : 8);

    auto *column = new V2Column;
    column->add(line);
    // Kept in a variable because its final width is known only after the tab around it has been
    // fitted and capped below.
    auto *strip = new ops_frame::TabProgress(live(), active);
    column->add(strip, m.tall() ? 6 : 4);

    auto *tab = new V2Box;
    tab->setObjectName(QStringLiteral("ops-tab-") + QString::number(index));
    tab->fill = active ? QColor(Qt::white) : QColor(Qt::transparent);
    tab->border =
        active ? QColor(Qt::white) : QColor::fromRgba(factory_style::kBoardTabBorderWhite);
    tab->borderWidth = 1;
    tab->radius = 10;
    // No padding at the bottom, so the progress strip lies against the tab's lower edge.
    tab->padding = m.tall() ? QMarginsF(14, 8, 14, 0) : QMarginsF(10, 5, 10, 0);
    tab->centre = false;
    tab->setChild(column);
    tab->fit();
    // The tab takes its natural width up to a cap, so a long translated label cannot push the
    // other tabs away. The progress strip is sized after that from the final width: a tab of 300
    // on a tall screen leaves 300 - 14 - 14 = 272.
    const qreal width = std::min(tab->size().width(), m.vw(22));
    tab->resize({width, tab->size().height()});
    strip->resize({width - tab->padding.left() - tab->padding.right(), 3});
    // showBoard() with `true` restarts the board's clock and takes the user hold but leaves the
    // status text alone, so updateStatus() has to follow it for the footer to show the hold.
    tab->setOnTap([this, index] {
        showBoard(index, true);
        updateStatus();
        rebuild();
    });
    return tab;
}

V2Item *OpsV2View::hero(const VaduMetrics &m)
{
    // Narrow screens drop the tabs' glyphs and give the title a smaller cap, which leaves the
    // middle more room.
    const bool compact = m.w <= 1400;
    QList<V2Item *> items = heroLead();
    V2Item *title = heroTitle(
        m, t(QStringLiteral("kicker")) + QStringLiteral(" · ") + t(QStringLiteral("subtitle")),
        t(QStringLiteral("title")));
    // The title is fixed at its capped width and the tabs' wrapper below has the flex, so the
    // spare width goes to the wrapper. The tabs are therefore centred between the title and the
    // right-hand side, not on the screen.
    title->flex = 0;
    title->resize(
        {std::min(title->size().width(), m.vw(compact ? 22 : 28)), title->size().height()});
    items << title;

    auto *tabs = new V2Strip;
    tabs->setObjectName(QStringLiteral("ops-tabs"));
    tabs->add(boardTab(m, 0, VaduIcon{0xF275}, t(QStringLiteral("board_ops")), compact));
    tabs->add(boardTab(m, 1, VaduIcon{0xF1AD}, t(QStringLiteral("board_company")), compact), 8);
    // The index has to match the position in boards(), which appends the staff board third under
    // the same condition. Its label comes through ts(), so the staff block's own wording wins over
    // the general one.
    if (hasStaff())
        tabs->add(boardTab(m, 2, VaduIcon{0xF0C0}, ts(QStringLiteral("tab_staff")), compact), 8);
    auto *middle = new ops_frame::Centred(tabs);
    middle->flex = 1;
    items << middle;

    // Icon and word name what a press will do, not the present state: while the boards rotate, the
    // button reads "pause".
    V2Item *pause = heroBtn(
        autoRotate() ? VaduIcon{0xF04C} : VaduIcon{0xF04B},
        t(autoRotate() ? QStringLiteral("pause") : QStringLiteral("start")),
        [this] { toggleAuto(); }, 32);
    pause->setObjectName(QStringLiteral("ops-pause"));
    items << heroSide(m, {pause});
    return heroBox(m, items);
}

// ---- key figures

V2Item *OpsV2View::kpi(const VaduMetrics &m, const ops_v2::KeyFigure &figure, bool selected,
                       qreal width)
{
    const QString &tone = figure.tone;
    const KToneColors colours = opsTone(tone);
    auto *card = new V2Box;
    card->setObjectName(QStringLiteral("ops-kpi"));
    card->fill = Qt::white;
    // Red figures get a fade in addition to their tone colours; the other tones stay on plain
    // white.
    if (tone == QLatin1String("red"))
        card->gradient =
            V2Box::Gradient{QColor(ops_frame::kPinkFade), Qt::white, QPointF(0, -1), QPointF(0, 1)};
    card->radius = 10;
    card->border = selected ? QColor(ops_frame::kCursorBlue) : QColor(ops_frame::kCardBorder);
    card->borderWidth = selected ? 3 : 1;
    card->centre = false;

    auto *column = new V2Column;
    auto *bar = new V2Box;
    bar->setObjectName(QStringLiteral("ops-kpi-bar"));
    bar->fill = colours.fg;
    bar->minSize = {1, m.tall() ? 4.0 : 3.0};
    bar->fit();
    column->add(bar);

    auto *content = new V2Column;
    auto *first = new V2Strip;
    // Short screens leave out the icon box, and the label width below then subtracts nothing for
    // it.
    if (m.tall()) {
        const qreal side = VaduMetrics::clamp(18, m.vw(1.25), 26);
        auto *square = new V2Box;
        square->setObjectName(QStringLiteral("ops-kpi-icon"));
        square->fill = colours.bg;
        square->radius = side / 4;
        square->minSize = {side, side};
        auto *glyph = new V2Glyph(ops_v2::faIcon(figure.icon), side * 0.55, colours.fg);
        glyph->setObjectName(QStringLiteral("ops-kpi-glyph"));
        square->setChild(glyph);
        square->fit();
        first->add(square);
        first->space(6);
    }
    // The label takes what the card leaves beside the icon box.
    const qreal padX = m.tall() ? 10 : 8;
    // Subtracts the side padding of `inner`, 2 for the card's border, and the icon box with its
    // gap of 6. The clamp repeats the one that sets `side`, so the two must change together. On a
    // tall screen a card of 300 with an icon box of 24 leaves 300 - 20 - 2 - 30 = 248.
    const qreal labelW = std::max<qreal>(
        0, width - 2 * padX - 2 - (m.tall() ? VaduMetrics::clamp(18, m.vw(1.25), 26) + 6 : 0));
    V2Item *label = ops_frame::twoLines(
        figure.label,
        v2Style(VaduMetrics::clamp(10, m.vw(0.64), 13), 800, QColor(ops_frame::kMuted)), labelW);
    first->add(label);
    content->add(first);
    auto *value = new V2Text(
        figure.value, v2Style(VaduMetrics::clamp(18.4, m.vw(1.75), 34.4), 900, colours.fg, true));
    value->setObjectName(QStringLiteral("ops-kpi-value"));
    value->setShrink(true);
    content->add(value, 1);
    auto *sub = new V2Text(
        figure.sub, v2Style(VaduMetrics::clamp(9, m.vw(0.58), 12), 700, QColor(ops_frame::kMuted)));
    content->add(sub);
    auto *inner = new V2Box;
    // The left and right values must stay equal to `padX` above, or the label is measured for a
    // width it does not get.
    inner->padding =
        m.tall() ? QMarginsF(10, 6 + m.h * 0.002, 10, 6 + m.h * 0.002) : QMarginsF(8, 4, 8, 4);
    inner->centre = false;
    inner->setChild(content);
    inner->fit();
    column->add(inner);
    card->setChild(column);
    card->fit();
    // The figure is captured by value, since the tap can come long after the caller's list has
    // gone.
    card->setOnTap([this, figure] { kpiTap(figure); });
    return card;
}

V2Item *OpsV2View::kpis(const VaduMetrics &m, qreal width)
{
    // Works in two passes: the cards are first built at an equal width and measured, then
    // stretched to the tallest one so the strip has an even lower edge.
    const QList<ops_v2::KeyFigure> figures = m_ops.figures;
    QList<std::function<void()>> actions;
    // Built in the same order as the cards, so position i of the cursor line and card i open the
    // same figure.
    for (const ops_v2::KeyFigure &figure : figures)
        actions.append([this, figure] { kpiTap(figure); });
    const std::optional<int> cursor = staticLine(kKpis, actions);
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("ops-kpis"));
    const qreal gap = m.tall() ? 6 : 4;
    // The gaps come off before the division: 8 figures in 1860 with a gap of 6 give (1860 - 42) /
    // 8 = 227.25 each. Without figures the division is skipped, as it would be by zero.
    const qreal each =
        figures.isEmpty() ? 0 : (width - gap * (figures.size() - 1)) / figures.size();
    qreal height = 0;
    QList<V2Item *> cards;
    for (int i = 0; i < figures.size(); ++i) {
        // An empty `cursor` equals no index, so no card is then drawn as selected.
        V2Item *card = kpi(m, figures[i], cursor == i, each);
        height = std::max(height, card->size().height());
        cards << card;
    }
    for (int i = 0; i < cards.size(); ++i) {
        cards[i]->resize({each, height});
        strip->add(cards[i], i == 0 ? 0 : gap);
    }
    strip->resize({width, height});
    return strip;
}

// ---- new service orders

V2Item *OpsV2View::osNew(const VaduMetrics &m, const QList<ops_v2::NewOrder> &entries, qreal width)
{
    // One action per order, in the order of the chips, so a key press at position i and a tap on
    // chip i open the same order.
    QList<std::function<void()>> actions;
    for (const ops_v2::NewOrder &entry : entries) {
        const qint64 id = entry.id;
        actions.append([this, id] { openOrder(id); });
    }
    const std::optional<int> cursor = staticLine(kOsNew, actions);
    const qreal size = VaduMetrics::clamp(11, m.vw(0.74), 15);
    auto *row = new V2Strip;
    row->add(new V2Glyph(VaduIcon{0xF0F3}, 15, QColor(ops_frame::kAmberText)));
    auto *title = new V2Text(
        QList<V2Span>{V2Span{t(QStringLiteral("os_flash_title")) + QStringLiteral(" "), {}, {}, {}},
                      V2Span{t(QStringLiteral("last_12h")), QColor(ops_frame::kGreyBlue), 700, {}}},
        v2Style(size, 900, QColor(ops_frame::kAmberText)));
    title->setObjectName(QStringLiteral("ops-osnew-title"));
    row->add(title, 8);
    const qreal padX = 12;
    // What the chips may share: the band's width less both paddings, the bell of 15, the gap of 8,
    // the title, and the gap of 12 before the first chip. A band of 1860 with a title of 240
    // leaves 1561. These numbers repeat the ones given to add() and must follow them.
    const qreal rest = width - 2 * padX - 15 - 8 - title->size().width() - 12;
    // Equal shares after the gaps of 8, capped so that a single order does not stretch across the
    // band. Three orders in 1561 get (1561 - 16) / 3 = 515 each, unless the cap is lower.
    const qreal each = entries.isEmpty()
                           ? 0
                           : std::min(m.vw(34), (rest - 8 * (entries.size() - 1)) / entries.size());
    for (int i = 0; i < entries.size(); ++i) {
        const ops_v2::NewOrder &entry = entries[i];
        auto *chip = new V2Box;
        chip->setObjectName(QStringLiteral("ops-osnew-chip"));
        chip->fill = QColor(ops_frame::kChip);
        chip->radius = 8;
        chip->border =
            cursor == i ? QColor(ops_frame::kCursorBlue) : QColor(ops_frame::kChipBorder);
        chip->borderWidth = cursor == i ? 3 : 1;
        chip->padding = QMarginsF(8, 3, 8, 3);
        chip->centre = false;
        auto *text = new V2Text(
            QList<V2Span>{
                V2Span{entry.code + QStringLiteral("  "), QColor(ops_frame::kAmberText), 900, {}},
                V2Span{entry.title, QColor(ops_frame::kChipTitle), {}, {}},
                V2Span{QStringLiteral("  ") + entry.dept + QStringLiteral(" · ") + entry.time,
                       QColor(ops_frame::kGreyBlue),
                       {},
                       {}}},
            v2Style(size, 700, QColor(ops_frame::kChipTitle)));
        chip->setChild(text);
        chip->fit();
        // With many orders the share can turn negative, so it is floored at zero. The text gets 16
        // less than the chip, which is the chip's padding of 8 on either side.
        chip->resize({std::max<qreal>(0, each), chip->size().height()});
        text->resize({std::max<qreal>(0, each - 16), text->size().height()});
        const qint64 id = entry.id;
        chip->setOnTap([this, id] { openOrder(id); });
        row->add(chip, i == 0 ? 12 : 8);
    }
    auto *band = new V2Box;
    band->setObjectName(QStringLiteral("ops-osnew"));
    band->fill = QColor(ops_frame::kBand);
    band->radius = 10;
    band->padding = QMarginsF(padX, 6, padX, 6);
    band->centre = false;
    // Chips that do not fit are cut at the band's edge instead of being painted beyond it.
    band->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    band->setChild(row);
    band->fit();
    band->resize({width, band->size().height()});
    return band;
}

// ---- footer

V2Item *OpsV2View::footer(const VaduMetrics &m, qreal width)
{
    V2Strip *row = footRow(m, QStringLiteral("ops-footer"));
    V2TextStyle statusStyle = footStyle(m);
    statusStyle.weight = 800;
    statusStyle.color = QColor(ops_frame::kBoardNavy);
    // The rotation status: redraws when the status text changes, nothing else.
    ops_v2::Live *const source = live();
    // Starts with the current text because statusChanged fires only on a change; a footer built
    // between two changes would otherwise stay blank.
    auto *status = new V2LiveText(source ? source->status() : QString(), statusStyle);
    status->setObjectName(QStringLiteral("ops-status"));
    if (source)
        QObject::connect(source, &ops_v2::Live::statusChanged, status, &V2LiveText::setText);
    // Takes the spare width, which pushes the legend to the right end.
    status->flex = 1;
    row->add(status, 14);

    auto *legend = new V2Strip;
    legend->setObjectName(QStringLiteral("ops-legend"));
    if (m.w > 1400) {
        V2TextStyle word = footStyle(m);
        word.weight = 900;
        auto *text = new V2Text(t(QStringLiteral("legend")), word);
        text->setObjectName(QStringLiteral("ops-legend-word"));
        legend->add(text);
        legend->space(8);
    }
    const std::pair<QRgb, const char *> marks[] = {
        {ops_frame::kLate, "lg_late"}, {ops_frame::kAlert, "lg_alert"}, {ops_frame::kOk, "lg_ok"}};
    // legendBar() yields several items for one mark; they join the legend one by one, so they are
    // scaled with it as one strip.
    for (const auto &[colour, key] : marks) {
        for (V2Item *item : legendBar(m, QColor(colour), t(QLatin1String(key))))
            legend->add(item);
    }
    V2TextStyle linkStyle = footStyle(m);
    linkStyle.weight = 800;
    linkStyle.color = QColor(ops_frame::kCursorBlue);
    footLegendEnd(legend, m, t(QStringLiteral("v1")), linkStyle, QStringLiteral("ops-v1"),
                  QLatin1String(ops_frame::kV1Path));
    // The whole legend is limited as one item, so its marks, words and link keep their proportions
    // to each other.
    row->add(scaledDown(legend, m.w * ops_frame::kLegendShare), 10);
    row->resize({width, ops_frame::kFooterHeight});
    return row;
}

// ---- boards

V2Item *OpsV2View::staffBoard(const VaduMetrics &m, QSizeF size, qreal gap)
{
    return m_staffBoard->staffBoard(m, size, gap);
}

// Builds just the board being shown, in a plain item named after its index. Any index other than 2
// or 0 falls through to board 1.
V2Item *OpsV2View::boardRow(const VaduMetrics &m, QSizeF size, qreal gap)
{
    auto *row = new V2Item;
    row->setObjectName(QStringLiteral("ops-board-") + QString::number(board()));
    row->resize(size);
    if (board() == 2) {
        ops_parts::place(row, staffBoard(m, size, gap), QRectF(QPointF(), size));
        return row;
    }
    if (board() == 0) {
        ops_parts::place(row, board0(m, size, gap), QRectF(QPointF(), size));
        return row;
    }
    ops_parts::place(row, board1(m, size, gap), QRectF(QPointF(), size));
    return row;
}

// ---- the screen

void OpsV2View::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const qreal gap = m.tall() ? 7 : 6;
    const qreal boardGap = m.tall() ? 9 : 6;
    auto *column = new V2Column(parent);
    column->setObjectName(QStringLiteral("ops-screen"));
    column->setPos(box.topLeft());
    // Height taken so far, gaps included. Whatever is added above the board has to be counted
    // here, or the board runs into the footer.
    qreal used = 0;

    V2Item *header = hero(m);
    header->resize({box.width(), header->size().height()});
    column->add(header);
    used += header->size().height();

    V2Item *strip = kpis(m, box.width());
    column->add(strip, gap);
    used += gap + strip->size().height();

    const QList<ops_v2::NewOrder> &orders = m_ops.newOrders;
    // Without new orders neither the band nor its gap is counted, and the board grows by both.
    if (!orders.isEmpty()) {
        V2Item *band = osNew(m, orders, box.width());
        column->add(band, gap);
        used += gap + band->size().height();
    }

    // Built before the board, though it is added after it, because the board's height depends on
    // the footer's.
    V2Item *foot = footer(m, box.width());
    // The board gets the remainder, never less than zero. On a tall screen of 1080 with a header
    // of 90, key figures of 110 and no orders, `used` is 90 + 7 + 110 = 207, and 1080 - 207 - 7 -
    // 28 leaves 838.
    const qreal boardH = std::max<qreal>(0, box.height() - used - gap - foot->size().height());
    V2Item *row = boardRow(m, {box.width(), boardH}, boardGap);
    column->add(row, gap);
    column->add(foot);
    column->resize(box.size());
}
