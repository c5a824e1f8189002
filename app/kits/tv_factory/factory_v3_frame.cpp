// The factory V3 view's frame: the header with its key figures and the stage summary, the
// notice banners, the column picker, one column per chosen process (its block and its orders'
// materials) and the footer with the status, the legend and the web link.
#include "core/detach.h"
#include "kits/tv_factory/factory_style.h"
#include "kits/tv_factory/factory_v3_view.h"

#include <QPainter>

namespace fv3_frame {

using factory_style::factory_v3_frame::kAmber;
using factory_style::factory_v3_frame::kBlue;
using factory_style::factory_v3_frame::kBoardNavy;
using factory_style::factory_v3_frame::kGrey;
using factory_style::factory_v3_frame::kKpiLabel;
using factory_style::factory_v3_frame::kNoticeFill;
using factory_style::factory_v3_frame::kNoticeInk;
using factory_style::factory_v3_frame::kRed;
using factory_style::factory_v3_frame::kRingRed;
using factory_style::factory_v3_frame::kSeparator;
using factory_style::factory_v3_frame::kStrong;
constexpr qreal kHeroButton = 32;
// Counted in screen() when the board's height is worked out, because footer() gives its row this
// height before returning it.
constexpr qreal kFooterHeight = 28;
// columns() takes this width off once per gap between columns before it divides the rest, and
// gives each separator the same width, so the two uses must stay equal.
constexpr qreal kSeparatorWidth = 11;
constexpr qreal kColumnGap = 6;
constexpr qreal kLegendShare = 0.6;
constexpr qreal kTitleShare = 0.18;
constexpr char kV2Path[] = "/factory_v2_tv.php?tv=1&screen_lang=";

V2TextStyle style(qreal size, int weight, QColor color, bool tabular = false)
{
    return v2Style(size, weight, color, tabular);
}

/// An element drawn at its natural size, scaled down (never up) to the width it is given, and
/// centred in it or at its left.
class Scaled final : public V2Item {
public:
    // The child becomes a graphics child, so it is deleted together with this item. Until the
    // first resize the size is the child's natural one.
    Scaled(V2Item *child, bool centred) : m_child(child), m_centred(centred)
    {
        m_child->setParentItem(this);
        setSize(m_child->size());
    }
    [[nodiscard]] V2Item *child() const { return m_child; }
    // Taken from the child's own size, which a scale factor leaves alone, so it stays the full
    // width after any number of resizes and callers can use it to work out a new width.
    [[nodiscard]] qreal naturalWidth() const override { return m_child->size().width(); }
    // Only the width asked for counts. The height becomes the child's height times the scale,
    // which is why callers may pass 0. A 500 x 20 child given 400 is drawn at 0.8 and the item
    // becomes 400 x 16; a 300 wide child given 400 keeps scale 1 and, when centred, starts at x =
    // 50.
    void resize(QSizeF size) override
    {
        const qreal natural = m_child->size().width();
        const qreal scale = natural > size.width() && natural > 0 ? size.width() / natural : 1;
        m_child->setScale(scale);
        setSize({size.width(), m_child->size().height() * scale});
        m_child->setPos(m_centred ? (size.width() - natural * scale) / 2 : 0, 0);
    }

private:
    // Owned through the graphics parent link set in the constructor; the pointer is never deleted
    // here.
    V2Item *m_child;
    bool m_centred;
};

/// The slate bar between two columns.
class Separator final : public V2Item {
public:
    Separator() { setObjectName(QStringLiteral("fv3-separator")); }
    // Draws a bar 2 px wide in the middle, 8 px short of both ends. Below a height of 16 the
    // rectangle's height is held at 0, so it never turns negative.
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(
            QRectF(m_size.width() / 2 - 1, 8, 2, std::max<qreal>(0, m_size.height() - 16)),
            QColor(kSeparator));
    }
};

} // namespace fv3_frame

V2Item *FactoryV3View::header(const VaduMetrics &m)
{
    // The limit is inclusive: a frame 1400 wide is compact, one of 1401 is not. Compact drops the
    // figures' labels and lets the summary take a larger share; footer() uses the same limit.
    const bool compact = m.w <= 1400;
    QList<V2Item *> items = heroLead();
    const QString kicker = t(QStringLiteral("kicker"));
    const QString subtitle = t(QStringLiteral("subtitle3"));
    V2Item *title =
        heroTitle(m, subtitle.isEmpty() ? kicker : kicker + QStringLiteral(" · ") + subtitle,
                  t(QStringLiteral("title")));
    // Without flex the title keeps the width set next: its natural one, capped at 18 % of the
    // frame, which is 345.6 on a frame 1920 wide.
    title->flex = 0;
    title->resize(
        {std::min(title->naturalWidth(), m.w * fv3_frame::kTitleShare), title->size().height()});
    items << title;

    // The three key figures, centred in the free width.
    struct Figure {
        // `key` finds the figure in the page and ends the object name, while `label` is the copy
        // key; the two differ for "people".
        char32_t glyph;
        const char *key;
        const char *label;
        QRgb color;
    };
    static constexpr Figure kFigures[] = {{0xF013, "in_progress", "in_progress", 0xFF93C5FD},
                                          {0xF807, "people", "k_people", 0xFF86EFAC},
                                          {0xF273, "overdue", "overdue", 0xFFFCA5A5}};
    const qreal value = VaduMetrics::clamp(18.4, m.vw(1.75), 33.6);
    auto *figures = new V2Strip;
    figures->setObjectName(QStringLiteral("fv3-kpis"));
    bool first = true;
    for (const Figure &f : kFigures) {
        auto *one = new V2Strip;
        one->setObjectName(QStringLiteral("fv3-kpi-") + QLatin1String(f.key));
        one->add(new V2Glyph(VaduIcon{f.glyph}, value * 0.72, QColor(f.color)));
        auto *number = new V2Text(num(double(m_page.figure(QLatin1String(f.key)))),
                                  fv3_frame::style(value, 900, QColor(f.color), true));
        number->setObjectName(QStringLiteral("fv3-kpi-value"));
        one->add(number, 8);
        if (!compact) {
            auto *label = new V2Text(QStringLiteral("  ") + t(QLatin1String(f.label)),
                                     fv3_frame::style(m.fs(), 700, QColor(fv3_frame::kKpiLabel)));
            label->setObjectName(QStringLiteral("fv3-kpi-label"));
            one->add(label);
        }
        figures->add(one, first ? 0 : m.vw(1.6));
        first = false;
    }
    // The box takes the width the other header items leave and shrinks the figures as a whole when
    // that is too little for them.
    auto *centre = new fv3_frame::Scaled(figures, true);
    centre->setObjectName(QStringLiteral("fv3-kpis-box"));
    centre->flex = 1;
    items << v2Gap(12) << centre << v2Gap(12);

    // The stage summary of the chosen columns, at most 40 % of the width (34 % on wide frames).
    V2Item *summary = stSum(m);
    auto *sum = new fv3_frame::Scaled(summary, false);
    sum->setObjectName(QStringLiteral("fv3-sum-box"));
    // On a frame 1400 wide the cap is 560, on one of 1920 it is 652.8. A summary narrower than the
    // cap keeps its natural width, so the header reserves no empty space for it.
    const qreal widest = m.w * (compact ? 0.4 : 0.34);
    sum->resize({std::min(sum->naturalWidth(), widest), 0});
    if (auto *live = dynamic_cast<factory_v3::LiveItem *>(summary)) {
        // A live figure that widens or narrows the summary moves it and the key figures as a
        // header built for the new texts places them; a summary whose drawn height changes
        // with its scale changes the header's: the board is built again.
        const QPointer<FactoryV3View> self(this);
        // The summary is a graphics child of `sum`, so `sum` is there as long as the summary that
        // holds this callback. The view has no such tie and is reached through the guarded
        // pointer. `widest` is copied and stays that of the frame this header was built for.
        live->setOnResized([self, sum, widest] {
            // The height is read before the resize because the resize replaces it. With a cap of
            // 652.8, a summary 20 high that grows from 600 to 700 wide drops to a scale of about
            // 0.93 and a height of about 18.7, which leads to the rebuild; growth from 500 to 600
            // keeps 20 and only moves the neighbours.
            const qreal height = sum->size().height();
            sum->resize({std::min(sum->naturalWidth(), widest), 0});
            if (sum->size().height() != height) {
                if (self)
                    self->rebuild();
                return;
            }
            // Resizing the strip to the size it already has makes it place its items again with
            // the new summary width. Nothing happens while the summary box does not sit in a
            // strip.
            if (auto *strip = dynamic_cast<V2Strip *>(sum->parentItem()))
                strip->resize(strip->size());
        });
    }
    items << sum;

    V2Item *refresh = heroBtn(
        VaduIcon{0xF2F1}, t(QStringLiteral("refresh")),
        [this] {
            touch();
            kDetach(load(), QStringLiteral("loading a TV page"));
        },
        fv3_frame::kHeroButton);
    refresh->setObjectName(QStringLiteral("fv3-refresh"));
    // Glyph and label name what a press will do, not the present state, and are chosen from
    // `m_paused` once, when the header is built.
    V2Item *pause = heroBtn(
        m_paused ? VaduIcon{0xF04B} : VaduIcon{0xF04C},
        t(m_paused ? QStringLiteral("resume") : QStringLiteral("pause")), [this] { togglePause(); },
        fv3_frame::kHeroButton);
    pause->setObjectName(QStringLiteral("fv3-pause"));
    items << heroSide(m, {refresh, pause});
    return heroBox(m, items);
}

// The notice type doubles as the copy key. "urgent" gets white on red with its own glyph; every
// other type shares the second look, and a type without copy shows its raw name as the label.
V2Item *FactoryV3View::notice(const VaduMetrics &m, const factory_v3::Notice &entry) const
{
    const QString &type = entry.type;
    const bool urgent = type == QLatin1String("urgent");
    const QString copy = t(type);
    const QColor ink = urgent ? QColor(Qt::white) : QColor(fv3_frame::kNoticeInk);
    const qreal size = m.fs();
    auto *row = new V2Strip;
    auto *glyph = new V2Glyph(urgent ? VaduIcon{0xF071} : VaduIcon{0xF7D9}, size, ink);
    glyph->setObjectName(QStringLiteral("fv3-banner-glyph"));
    row->add(glyph);
    auto *label = new V2Text(copy.isEmpty() ? type : copy, fv3_frame::style(size, 800, ink));
    label->setObjectName(QStringLiteral("fv3-banner-label"));
    row->add(label, 10);
    auto *message = new V2Text(entry.message, fv3_frame::style(size, 600, ink));
    message->setObjectName(QStringLiteral("fv3-banner-message"));
    message->flex = 1;
    row->add(message, 10);
    row->flex = 1;
    auto *box = new V2Box;
    box->setObjectName(QStringLiteral("fv3-banner"));
    box->centre = false;
    box->radius = 10;
    box->padding = QMarginsF(14, 6, 14, 6);
    box->fill = urgent ? QColor(fv3_frame::kRed) : QColor(fv3_frame::kNoticeFill);
    box->setChild(row);
    return box;
}

V2Item *FactoryV3View::column(const VaduMetrics &m, int index, const QString &key, QSizeF size)
{
    // Stands in for a chosen key that the page has no process for, so the column still gets its
    // two blocks. Being static, it stays valid for anything that keeps the reference after this
    // call.
    static const factory_v3::Process kNone;
    const factory_v3::Process *found = procAt(key);
    const factory_v3::Process &process = found ? *found : kNone;
    const factory_v3::Pc colours = pc(key);
    V2Item *procBlock = ordersBlock(m, index, process, colours);
    V2Item *matItem = matBlock(m, index, process, colours);
    const qreal gap = fv3_frame::kColumnGap;
    if (m_sel.size() == 1) {
        // One column: the process block and its materials side by side, 24 : 10.
        auto *pair = new V2Strip;
        pair->setObjectName(QStringLiteral("fv3-column"));
        // With a width of 1026 the gap leaves 1020: 720 for the process block and 300 for the
        // materials. The second width is found by subtraction, so both and the gap add up to the
        // full width.
        const qreal procW = (size.width() - gap) * 24 / 34;
        procBlock->resize({procW, size.height()});
        matItem->resize({size.width() - gap - procW, size.height()});
        pair->add(procBlock);
        pair->add(matItem, gap);
        return pair;
    }
    // Several: stacked, 26 : 10.
    auto *stack = new V2Column;
    stack->setObjectName(QStringLiteral("fv3-column"));
    // With a height of 726 the gap leaves 720: 520 for the process block and 200 for the materials
    // below it.
    const qreal procH = (size.height() - gap) * 26 / 36;
    procBlock->resize({size.width(), procH});
    matItem->resize({size.width(), size.height() - gap - procH});
    // Laid out once: the column takes the size of its two blocks.
    stack->add(procBlock);
    stack->add(matItem, gap);
    return stack;
}

V2Item *FactoryV3View::columns(const VaduMetrics &m, QSizeF size)
{
    auto *board = new V2Strip;
    board->setObjectName(QStringLiteral("fv3-board"));
    const int n = int(m_sel.size());
    // Nothing chosen: the placeholder fills the board, and returning here keeps the division by
    // `n` below from meeting zero.
    if (n == 0) {
        V2Item *empty = v2Empty(m, t(QStringLiteral("col_empty")), VaduIcon{0xF7B6});
        empty->setObjectName(QStringLiteral("fv3-board-empty"));
        empty->resize(size);
        board->add(empty);
        board->resize(size);
        return board;
    }
    // Three columns in a width of 1900 lose 22 to two separators and get 626 each.
    const qreal colW = (size.width() - fv3_frame::kSeparatorWidth * (n - 1)) / n;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            auto *line = new fv3_frame::Separator;
            line->resize({fv3_frame::kSeparatorWidth, size.height()});
            board->add(line);
        }
        board->add(column(m, i, m_sel[i], {colW, size.height()}));
    }
    board->resize(size);
    return board;
}

V2Item *FactoryV3View::footer(const VaduMetrics &m, qreal width)
{
    const bool compact = m.w <= 1400;
    V2Strip *row = footRow(m, QStringLiteral("fv3-footer"));
    // A copy changed for the status text alone; the legend's labels ask for the plain footer style
    // again.
    V2TextStyle style = footStyle(m);
    style.weight = 700;
    style.color = QColor(fv3_frame::kBoardNavy);
    auto *status = new V2LiveText(m_live->status(), style);
    status->setObjectName(QStringLiteral("fv3-status"));
    // The text item is the connection's context, so the connection ends when a new build deletes
    // the item. The text was already set from the current status at creation, so the signal is
    // needed just for later changes.
    connect(m_live, &factory_v3::Live::statusChanged, status,
            [status, live = m_live] { status->setText(live->status()); });
    status->flex = 1;
    row->add(status, 14);

    auto *legend = new V2Strip;
    legend->setObjectName(QStringLiteral("fv3-legend"));
    if (!compact) {
        auto *word = new V2Text(t(QStringLiteral("legend")),
                                fv3_frame::style(10, 800, QColor(fv3_frame::kStrong)));
        word->setObjectName(QStringLiteral("fv3-legend-word"));
        legend->add(word);
        legend->space(8);
    }
    const struct {
        char32_t glyph;
        QRgb color;
        const char *key;
    } marks[] = {{0xF2F2, fv3_frame::kBlue, "lg_clock"},
                 {0xF04C, fv3_frame::kAmber, "lg_stopped"},
                 {0xF254, fv3_frame::kGrey, "n_waiting"}};
    for (const auto &mark : marks) {
        legend->add(new V2Glyph(VaduIcon{mark.glyph}, style.size + 1, QColor(mark.color)));
        legend->add(new V2Text(t(QLatin1String(mark.key)), footStyle(m)), 5);
        legend->space(10);
    }
    // Both bars are the same red; the extra ring colour is what sets the problem mark apart from
    // the late one.
    for (V2Item *item : legendBar(m, QColor(fv3_frame::kRed), t(QStringLiteral("lg_late"))))
        legend->add(item);
    for (V2Item *item : legendBar(m, QColor(fv3_frame::kRed), t(QStringLiteral("lg_problem")),
                                  QColor(fv3_frame::kRingRed)))
        legend->add(item);
    footLegendEnd(legend, m, t(QStringLiteral("v2")),
                  fv3_frame::style(m.fsXs(), 800, QColor(fv3_frame::kBlue)),
                  QStringLiteral("fv3-v2"), QLatin1String(fv3_frame::kV2Path));
    // Wrapped after the last part is added, since the legend's width is read here. On a frame 1920
    // wide the cap is 1152: a legend of 1440 is drawn at 0.8, a shorter one at full size.
    auto *scaled = new fv3_frame::Scaled(legend, false);
    scaled->resize({std::min(legend->size().width(), m.w * fv3_frame::kLegendShare), 0});
    row->add(scaled, 10);
    row->resize({width, fv3_frame::kFooterHeight});
    return row;
}

// Builds the screen from top to bottom, but measures the footer and the method line before the
// board, because the board gets whatever height the others leave.
void FactoryV3View::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    // Both are taken from the page this build is about to draw, so they describe what is on show.
    m_shownShape = shapeOf();
    m_shownLive = liveInputsOf();
    const qreal gap = m.gap();
    auto *page = new V2Column(parent);
    page->setObjectName(QStringLiteral("fv3-screen"));
    page->setPos(box.topLeft());
    qreal used = 0;
    // The width is set before the height is read, as a resize may change the height. `used` must
    // grow by the same gap that is given to the column, or the board's height comes out wrong.
    const auto place = [&](V2Item *item, qreal before) {
        item->resize({box.width(), item->size().height()});
        page->add(item, before);
        used += before + item->size().height();
    };
    place(header(m), 0);
    for (const factory_v3::Notice &entry : m_page.notices)
        place(notice(m, entry), 5);
    place(picker(m), gap);

    V2Item *foot = footer(m, box.width());
    V2Text *method = nullptr;
    if (m.tall()) {
        method = new V2Text(t(QStringLiteral("method3")),
                            fv3_frame::style(m.kpiLabel(), 400, QColor(fv3_frame::kGrey)));
        method->setObjectName(QStringLiteral("fv3-method"));
        method->resize({box.width(), method->size().height()});
    }
    // Holds the gap above the footer too; the gap above the board is subtracted separately below.
    const qreal tail = gap + foot->size().height() + (method ? 2 + method->size().height() : 0);
    // In a box 1080 high with 200 used, a gap of 10 and no method line, the tail is 38 and the
    // board gets 832. When banners use up the box the board gets 0, never a negative height.
    const qreal boardH = std::max<qreal>(0, box.height() - used - gap - tail);
    page->add(columns(m, {box.width(), boardH}), gap);
    page->add(foot, gap);
    if (method)
        page->add(method, 2);
    page->stretch = false;
    page->resize(box.size());
}
