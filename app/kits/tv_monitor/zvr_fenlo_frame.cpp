// The production monitor's frame: the header with next and play/pause, the rail of the boards
// with the shown board's progress, the footer with the rotation status and the legend, the
// key-figure strip the boards put on top of their content, and the screen that holds them
// around the board area.
#include "kits/tv_factory/tv_factory.h"
#include "kits/tv_monitor/zvr_fenlo_style.h"
#include "kits/tv_monitor/zvr_fenlo_view.h"

#include <QPainter>

namespace zvr_fenlo_frame {

using zvr_fenlo_style::frame::kBoardNavy;
using zvr_fenlo_style::frame::kCardBorder;
using zvr_fenlo_style::frame::kEmptyFigure;
using zvr_fenlo_style::frame::kLate;
using zvr_fenlo_style::frame::kMuted;
using zvr_fenlo_style::frame::kRoute;
using zvr_fenlo_style::frame::kTrack;
using zvr_fenlo_style::frame::kWorking;
constexpr qreal kFooterHeight = 28;
// A share of the whole screen width m.w, not of the footer's: at m.w = 1600 the legend may take up
// to 928 before it is scaled down.
constexpr qreal kLegendShare = 0.58;
// The corner radius of 2.5 used in paint() is half of this height, which gives the bar round ends;
// change the two together.
constexpr qreal kBarHeight = 5;

// One board's entry on the rail: key is matched against kinds(), label is a text key for t(), icon
// and group go to the rail as they are.
struct RailRow {
    const char *key;
    const char *label;
    const char *icon;
    const char *group;
};

// The table only looks up looks; which boards exist and their order come from kinds(). A board
// without a row here still gets a rail line, with its key as text key, a general icon and no
// group.
constexpr RailRow kRailRows[] = {
    {"map", "board_map", "map", "FENLO"},
    {"pending", "board_pending", "list-checks", "FENLO"},
    {"daskel", "board_daskel", "truck", "DaSkel"},
    {"zvr", "board_zvr_list", "table-2", "ZVR"},
};

/// A key figure's share as a bar on a pale track.
class ShareBar final : public V2Item {
public:
    // The clamp keeps share() and the painted width within the track: a share of 1.3 paints a full
    // bar, -0.2 an empty one.
    ShareBar(double share, QColor color) : m_share(std::clamp(share, 0.0, 1.0)), m_color(color)
    {
        setObjectName(QStringLiteral("zft-kpi-bar"));
        setSize({1, kBarHeight});
    }
    [[nodiscard]] double share() const { return m_share; }
    // Only the width follows the layout; the height stays fixed however much room the column
    // offers.
    void resize(QSizeF size) override { setSize({size.width(), kBarHeight}); }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        const QRectF box(QPointF(), m_size);
        painter->setBrush(QColor(kTrack));
        painter->drawRoundedRect(box, 2.5, 2.5);
        // A zero share leaves just the track, so an empty figure shows no coloured dot at the left
        // end.
        if (m_share > 0) {
            painter->setBrush(m_color);
            painter->drawRoundedRect(QRectF(0, 0, box.width() * m_share, box.height()), 2.5, 2.5);
        }
    }

private:
    double m_share;
    QColor m_color;
};

} // namespace zvr_fenlo_frame

namespace zff = zvr_fenlo_frame;

VaduIcon ZvrFenloView::fa(const QString &name)
{
    return vaduIcon(name);
}

// ---- header

V2Item *ZvrFenloView::hero(const VaduMetrics &m, qreal width)
{
    QList<V2Item *> items = heroLead();
    items << heroTitle(
        m, t(QStringLiteral("kicker")) + QStringLiteral(" · ") + t(QStringLiteral("subtitle")),
        t(QStringLiteral("title")));
    QList<V2Item *> extras;
    // With a single board there is nothing to move on to, so the button is left out.
    if (kinds().size() >= 2) {
        V2Item *forward = heroBtn(
            fa(QStringLiteral("fa-forward-step")), t(QStringLiteral("next")),
            [this] { next(true); }, 32);
        forward->setObjectName(QStringLiteral("zft-next"));
        extras << forward;
    }
    // Icon and word name what a press will do, not the current state. They are read from m_playing
    // while the header is built, so a change of state shows once the header is built again.
    V2Item *play = heroBtn(
        fa(m_playing ? QStringLiteral("fa-pause") : QStringLiteral("fa-play")),
        t(m_playing ? QStringLiteral("pause") : QStringLiteral("start")), [this] { togglePlay(); },
        32);
    play->setObjectName(QStringLiteral("zft-play"));
    extras << play;
    items << heroSide(m, extras);
    V2Item *bar = heroBox(m, items);
    // Only the width is imposed; the box keeps the height of its content, which screen() reads to
    // find where the board area starts.
    bar->resize({width, bar->size().height()});
    return bar;
}

// ---- rail

VaduPart ZvrFenloView::modalBody(QString text, QString mark)
{
    // The part owns its text and mark, since it runs after this function has returned. It wraps
    // the text at the box's width and returns the height it used.
    return [text = std::move(text), mark = std::move(mark)](QGraphicsItem *parent,
                                                            QSizeF box) -> qreal {
        auto *body = new VaduModalText(text, vaduFont(zvr_fenlo_style::kModalBodyPx, 400),
                                       QColor(zvr_fenlo_style::kModalInk), box.width(), 40,
                                       Qt::AlignLeft, parent);
        // The mark travels in data slot 0 of the item, where it can be read back from the scene.
        body->setData(0, mark);
        return body->height();
    };
}

// The result keeps the order of kinds(), so an item's position is also the index that rail() hands
// to showBoard().
QList<TvRailItem> ZvrFenloView::railItems() const
{
    QList<TvRailItem> items;
    for (const QString &key : kinds()) {
        TvRailItem item{key, {}, QStringLiteral("layout-dashboard"), {}};
        QString labelKey = key;
        for (const zff::RailRow &row : zff::kRailRows) {
            if (key == QLatin1String(row.key)) {
                labelKey = QLatin1String(row.label);
                item.icon = QLatin1String(row.icon);
                item.group = QLatin1String(row.group);
            }
        }
        // A text of the board's own wins over the table's: for "zvr" a non-empty rail_zvr is
        // shown, otherwise board_zvr_list.
        const QString own = t(QStringLiteral("rail_") + key);
        item.label = own.isEmpty() ? t(labelKey) : own;
        items << item;
    }
    return items;
}

QGraphicsItem *ZvrFenloView::rail(const VaduMetrics &m, qreal height, QGraphicsItem *parent)
{
    const QStringList list = kinds();
    // The rail is a block of the remote cursor too: one invisible line per board, all on one
    // page; OK on a line shows its board and leaves the cursor on the rail.
    QList<V2Line> lines;
    for (int i = 0; i < list.size(); ++i) {
        V2Line line;
        line.height = 1;
        // The index is captured, not the key, so it has to mean the same board in kinds() when the
        // line is activated.
        line.cells = {[this, i] {
            rebuild();
            showBoard(i, true);
        }};
        lines << line;
    }
    // The huge page height together with lines of height 1 is what keeps all the boards on one
    // page.
    block(kRail).layout(lines, 1'000'000'000);

    TvRail::Config config;
    config.items = railItems();
    config.selected = m_index;
    // A tap clears the cursor before it shows the board, unlike OK on the remote above, which
    // leaves the cursor where it is.
    config.onSelect = [this](int i) {
        rebuild();
        clearCursor();
        showBoard(i, true);
    };
    config.progress = m_progress;
    // The rail marks a line only while the cursor is on its own block; a cursor on a board's list
    // must not light up a rail line with the same number.
    if (cursor() && cursor()->block == kRail)
        config.cursor = cursor()->line;
    config.width = VaduMetrics::clamp(76, m.vw(5), 100);
    config.fontSize = VaduMetrics::clamp(11, m.vw(0.66), 13.5);
    config.iconSize = VaduMetrics::clamp(20, m.vw(1.3), 26);
    config.compact = !m.tall();
    auto *out = new TvRail(std::move(config), height, parent);
    out->setObjectName(QStringLiteral("zft-rail"));
    return out;
}

// ---- footer

V2Item *ZvrFenloView::footer(const VaduMetrics &m, qreal width)
{
    V2Strip *row = footRow(m, QStringLiteral("zft-footer"));
    V2TextStyle statusStyle = footStyle(m);
    statusStyle.weight = 800;
    statusStyle.color = QColor(zff::kBoardNavy);
    // The rotation status: one line, elided, redrawn whenever the status changes.
    auto *status = new V2LiveText(m_status ? m_status->text() : QString(), statusStyle);
    status->setObjectName(QStringLiteral("zft-status"));
    status->text()->setObjectName(QStringLiteral("zft-status-text"));
    if (m_status)
        QObject::connect(m_status, &zvr_fenlo::Status::changed, status, &V2LiveText::setText);
    // The status takes the width the legend does not need, which keeps the legend at the right.
    status->flex = 1;
    row->add(status, 14);

    auto *legend = new V2Strip;
    legend->setObjectName(QStringLiteral("zft-legend"));
    V2TextStyle word = footStyle(m);
    word.weight = 900;
    auto *title = new V2Text(t(QStringLiteral("legend")), word);
    title->setObjectName(QStringLiteral("zft-legend-word"));
    legend->add(title);
    legend->space(8);
    // Each colour is paired with the text key of its meaning; a new mark needs a text under its
    // key too.
    const std::pair<QRgb, const char *> marks[] = {
        {zff::kLate, "lg_late"}, {zff::kWorking, "lg_working"}, {zff::kRoute, "lg_route"}};
    for (const auto &[colour, key] : marks) {
        for (V2Item *item : legendBar(m, QColor::fromRgba(colour), t(QLatin1String(key))))
            legend->add(item);
    }
    legend->space(4);
    for (V2Item *item : footHint(m))
        legend->add(item);
    // The whole legend scales down to fit its share of the width.
    V2Item *holder = scaledDown(legend, m.w * zff::kLegendShare);
    holder->setObjectName(QStringLiteral("zft-legend-box"));
    row->add(holder, 10);
    row->resize({width, zff::kFooterHeight});
    return row;
}

// ---- key figures

V2Item *ZvrFenloView::kpi(const VaduMetrics &m, const zvr_fenlo::Kpi &figure)
{
    const KToneColors tone = opsTone(figure.tone);
    auto *card = new V2Box;
    card->setObjectName(QStringLiteral("zft-kpi"));
    card->fill = Qt::white;
    card->radius = 10;
    card->border = QColor(zff::kCardBorder);
    card->borderWidth = 1;
    card->centre = false;
    card->setClip(true);

    auto *column = new V2Column;
    auto *top = new V2Box;
    top->setObjectName(QStringLiteral("zft-kpi-top"));
    top->fill = tone.fg;
    // The width of 1 is a placeholder for the column to stretch; the height is the visible
    // thickness of the coloured stripe.
    top->minSize = {1, m.tall() ? 4.0 : 3.0};
    top->fit();
    column->add(top);

    auto *content = new V2Column;
    auto *caption = new V2Strip;
    // On a low screen the icon square is left out, which leaves the label the full caption width.
    if (m.tall()) {
        const qreal side = VaduMetrics::clamp(18, m.vw(1.25), 26);
        auto *square = new V2Box;
        square->setObjectName(QStringLiteral("zft-kpi-icon"));
        square->fill = tone.bg;
        square->radius = side / 4;
        square->minSize = {side, side};
        square->setChild(new V2Glyph(fa(figure.icon), side * 0.55, tone.fg));
        square->fit();
        caption->add(square);
        caption->space(6);
    }
    auto *label = new V2Text(figure.label, v2Style(m.fsXs(), 800, QColor(zff::kMuted)));
    label->setObjectName(QStringLiteral("zft-kpi-label"));
    label->flex = 1;
    caption->add(label);
    content->add(caption);
    // Empty figures recede.
    const QColor ink = figure.value == QLatin1String("0") ? QColor(zff::kEmptyFigure) : tone.fg;
    auto *value = new V2Text(figure.value,
                             v2Style(VaduMetrics::clamp(18.4, m.vw(1.75), 34.4), 900, ink, true));
    value->setObjectName(QStringLiteral("zft-kpi-value"));
    // A long figure shrinks to the card's width, as the cards get narrower the more of them share
    // the strip.
    value->setShrink(true);
    content->add(value, 1);
    auto *sub = new V2Text(
        figure.sub, v2Style(VaduMetrics::clamp(9, m.vw(0.58), 12), 700, QColor(zff::kMuted)));
    sub->setObjectName(QStringLiteral("zft-kpi-sub"));
    content->add(sub);
    // An unset progress adds no bar at all, whereas a progress of 0 adds the empty track. Cards
    // can therefore differ in height, which kpis() evens out.
    if (figure.progress)
        content->add(new zff::ShareBar(*figure.progress, tone.fg), 4);
    auto *inner = new V2Box;
    inner->padding = m.tall() ? QMarginsF(10, 6, 10, 7) : QMarginsF(8, 4, 8, 5);
    inner->centre = false;
    inner->setChild(content);
    inner->fit();
    column->add(inner);
    card->setChild(column);
    card->fit();
    return card;
}

// Lays the cards out in one row of equal widths. With a width of 1200, a gap of 6 and 7 figures,
// each card gets (1200 - 36) / 7, about 166.
V2Item *ZvrFenloView::kpis(const VaduMetrics &m, const QList<zvr_fenlo::Kpi> &figures, qreal width)
{
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("zft-kpis"));
    const qreal gap = m.tall() ? 6 : 4;
    const qreal each =
        figures.isEmpty() ? 0 : (width - gap * qreal(figures.size() - 1)) / qreal(figures.size());
    qreal height = 0;
    QList<V2Item *> cards;
    // First pass: every card is built and its height taken, because the tallest is known only
    // after the last one.
    for (const zvr_fenlo::Kpi &figure : figures) {
        V2Item *card = kpi(m, figure);
        card->resize({each, card->size().height()});
        height = std::max(height, card->size().height());
        cards << card;
    }
    // Second pass: all the cards get the common height, and the gap goes before each card but the
    // first.
    for (int i = 0; i < cards.size(); ++i) {
        cards[i]->resize({each, height});
        strip->add(cards[i], i == 0 ? 0 : gap);
    }
    strip->resize({width, height});
    return strip;
}

// ---- boards

V2Item *ZvrFenloView::boardContent(const QString &kind, const VaduMetrics &m, QSizeF size,
                                   qreal gap)
{
    // Each board gets the full area and divides it itself. The map and unknown kinds end in
    // nullptr: screen() handles the map before it asks here, and leaves the area empty for an
    // unknown kind.
    if (kind == QLatin1String("zvr"))
        return zvrBoard(m, size, gap);
    if (kind == QLatin1String("pending"))
        return pendingBoard(m, size, gap);
    if (kind == QLatin1String("daskel"))
        return dkBoard(m, size, gap);
    return nullptr;
}

// ---- the screen

void ZvrFenloView::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const qreal gap = m.tall() ? 8 : 6;
    const QString shown = kind();
    // The board on show counts as shown, also before any switch (the first page's board).
    if (shown == QLatin1String("map"))
        m_mapMounted = true;

    // The header comes first because its finished height decides where everything below starts.
    V2Item *header = hero(m, box.width());
    header->setParentItem(parent);
    header->setPos(box.topLeft());
    V2Item *foot = footer(m, box.width());
    foot->setParentItem(parent);
    const qreal top = box.top() + header->size().height() + gap;
    // Never above top, so the row height cannot turn negative on a very low screen. With a header
    // of 60, a gap of 8 and a footer of 28, a box 100 high leaves a row of 4; at 90 the row is 0
    // and the footer sits right at top.
    const qreal bottom = std::max(top, box.bottom() - foot->size().height());
    foot->setPos(box.left(), bottom);
    const qreal rowH = bottom - top;

    QGraphicsItem *railItem = rail(m, rowH, parent);
    railItem->setPos(box.left(), top);
    // The rail picks its own width from the metrics, so it is read back here instead of being
    // worked out twice.
    const qreal railW = railItem->boundingRect().width();

    const QRectF area(box.left() + railW + gap, top, std::max<qreal>(0, box.width() - railW - gap),
                      rowH);
    auto *stack = new V2Item(parent);
    stack->setObjectName(QStringLiteral("zft-board-area"));
    stack->setPos(area.topLeft());
    stack->resize(area.size());

    // Stays empty for all boards but the map; placeMap() is called either way and so learns of
    // both cases.
    std::optional<QRectF> mapBox;
    if (shown == QLatin1String("map")) {
        auto *panel = new V2Box(stack);
        panel->setObjectName(QStringLiteral("zft-map-board"));
        panel->fill = Qt::white;
        panel->border = QColor(zff::kCardBorder);
        panel->borderWidth = 1;
        panel->radius = 12;
        panel->resize(area.size());
        // The area is in the parent's coordinates, while the panel, a child of the stack, starts
        // at its own 0, 0. The panel is just the white, bordered ground for the map.
        mapBox = area;
    } else if (V2Item *content = boardContent(shown, m, area.size(), gap)) {
        content->setParentItem(stack);
        content->resize(area.size());
    }
    placeMap(mapBox);
}
