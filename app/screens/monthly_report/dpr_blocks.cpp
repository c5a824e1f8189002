/*
 * Turns the server's block descriptions into widgets. `layout` makes one widget per top-level
 * block through `block`, which picks a builder by the block's type and hands the types it doesn't
 * list to `element`; cards and accordions build their children with `element` too, so content
 * nests. Taps act through the callbacks copied out of the `BlockContext`, and an empty callback
 * makes a tap do nothing. Lists and panels that open are drawn by `Expandable`, which runs its
 * builder again on each flip from data the builder owns. `TileLayout` and `BlockLayout` then
 * arrange the widgets by width, each with one `place` pass that either measures or applies.
 */
#include "screens/monthly_report/dpr_blocks.h"

#include "screens/monthly_report/dpr_charts.h"
#include "screens/monthly_report/dpr_model.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/image/image.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/tappable.h"
#include "ui/theme/icons.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace dpr {

using area::monthly_report::DprBlock;
using area::monthly_report::DprItem;

namespace {

// Asks `iconName` for a mapped name first. A word without one is taken as a Font Awesome solid
// icon, so a word `w` is looked up as "fas fa-w".
QIcon iconOf(const QString &word, const QColor &color)
{
    const QString name = iconName(word);
    return name.isEmpty() ? KIcons::of(QStringLiteral("fas fa-") + word, color)
                          : KIcons::named(name, color);
}

// Text wraps unless the caller passes false. Figures beside a stretching caption pass false, so
// that the caption gives way and the figure stays on one line.
KKitLabel *label(const QString &value, qreal px, QFont::Weight weight, const QColor &color,
                 bool wrap = true)
{
    auto *l = new KKitLabel(value, px, weight, color);
    l->setWordWrap(wrap);
    return l;
}

// Installs the box as the layout of `host`, which then owns it. Call it once per widget: Qt
// refuses a second layout on the same host. Callers that need uneven margins set them again on the
// returned box.
QVBoxLayout *column(QWidget *host, int margin = 0, int spacing = 0)
{
    auto *box = new QVBoxLayout(host);
    box->setContentsMargins(margin, margin, margin, margin);
    box->setSpacing(spacing);
    return box;
}

// The sideways counterpart of `column`, under the same rule of one layout per host. Its margins
// start at zero instead of the style's defaults.
QHBoxLayout *row(QWidget *host, int spacing = 6)
{
    auto *box = new QHBoxLayout(host);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(spacing);
    return box;
}

/// One line of plain text cut with an ellipsis at its width.
class Elided final : public QWidget {
public:
    // The tooltip carries the whole text, since the painted one may be cut. The pixel size is
    // truncated to a whole number, so 11.5 gives 11.
    Elided(const QString &text, qreal px, QFont::Weight weight, const QColor &color)
        : m_text(text), m_color(color)
    {
        QFont f = font();
        f.setPixelSize(static_cast<int>(px));
        f.setWeight(weight);
        setFont(f);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        setToolTip(text);
    }
    // Two pixels more than the text's advance, so at the hinted width the text is drawn without an
    // ellipsis.
    [[nodiscard]] QSize sizeHint() const override
    {
        return {fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height()};
    }
    // A minimum width of zero lets a narrow row squeeze this view below its text; `paintEvent`
    // then shortens the text instead of the row growing wider.
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, fontMetrics().height()}; }
    [[nodiscard]] QString text() const { return m_text; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setPen(m_color);
        p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter,
                   fontMetrics().elidedText(m_text, Qt::ElideRight, width()));
    }

private:
    QString m_text;
    QColor m_color;
};

/// Keeps a wrapping label to at most `lines` lines.
void clampLines(KKitLabel *l, int lines)
{
    // With a line spacing of 16 and three lines the limit is 16 * 3 + 2 = 50 pixels. It is a
    // maximum, so a shorter caption still takes less. The spacing is read from the label's font
    // now, so a font set later would not be counted.
    l->setMaximumHeight(l->fontMetrics().lineSpacing() * lines + 2);
}

/// A flat text button with an icon before its text.
QToolButton *textButton(const QString &text, const QString &icon, QWidget *parent = nullptr)
{
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setText(text);
    if (!icon.isEmpty())
        button->setIcon(KIcons::named(icon, kDprDefault));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

/// A toggle under a list that shows all or the first records.
QToolButton *moreToggle(const QString &text, int total, bool expanded)
{
    // `total` counts all records, not the hidden ones: a list of 23 reads "<text> · 23" whether
    // open or closed. The two states differ in the chevron alone.
    QToolButton *button =
        textButton(text + QStringLiteral(" · ") + QString::number(total),
                   expanded ? QStringLiteral("expand_less") : QStringLiteral("expand_more"));
    return button;
}

/// A view whose content is built by `build` and built again when its toggle flips.
class Expandable final : public QWidget {
public:
    using Builder = std::function<void(QVBoxLayout *, bool expanded, std::function<void()> flip)>;
    // Runs the builder at once in the collapsed state, and again on each later flip. By then the
    // block that described the content may be gone, so a builder has to capture copies and not
    // references to its caller's arguments.
    explicit Expandable(Builder build) : m_build(std::move(build))
    {
        m_box = column(this);
        rebuild();
    }

private:
    void rebuild()
    {
        // Empties the box before it is filled again. A flip normally comes from a click on a
        // toggle inside this box, whose signal is still being delivered, so the widgets are
        // deleted later from the event loop. The layout item is just a wrapper and can go now; for
        // a spacing it has no widget.
        while (QLayoutItem *item = m_box->takeAt(0)) {
            if (QWidget *w = item->widget())
                w->deleteLater();
            delete item;
        }
        // The flip handed to the builder captures `this`, so it belongs on widgets placed in the
        // box, which don't outlive this view. The state changes before the rebuild because the
        // builder reads it as its `expanded` argument.
        m_build(m_box, m_expanded, [this] {
            m_expanded = !m_expanded;
            rebuild();
        });
    }
    Builder m_build;
    QVBoxLayout *m_box = nullptr;
    bool m_expanded = false;
};

// With `columns` the tiles share one width worked out from the column count; without it they keep
// their own hinted widths and wrap, as the section chips in `header` do. Adding the tiles to the
// layout makes them children of the returned host.
QWidget *grid(const QList<QWidget *> &tiles, const QString &name = {},
              TileLayout::Columns columns = {}, int vGap = 8)
{
    auto *host = new QWidget;
    if (!name.isEmpty())
        host->setObjectName(name);
    auto *flow = new TileLayout(host, std::move(columns), vGap);
    for (QWidget *tile : tiles)
        flow->addWidget(tile);
    return host;
}

/// `view` as a tap target that opens the records behind `item`.
QWidget *detailTap(QWidget *view, const DprItem &item, const BlockContext &context,
                   const QString &name)
{
    // The size policy is set to Preferred both ways so that the tap area can grow and shrink with
    // its grid cell like the tile it wraps.
    auto *tap = new KTapArea(view);
    tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    tap->setObjectName(name);
    // The callback and the item are copied into the connection, so the tap needs neither the block
    // list nor the context to be alive. Using `tap` as the context object ends the connection with
    // the widget.
    QObject::connect(tap, &QAbstractButton::clicked, tap, [detail = context.detail, item] {
        if (detail)
            detail(item);
    });
    return tap;
}

// One tile per item: icon and caption, the figure, then a line of small print. An item with
// records behind it gets a chevron and is wrapped by `detailTap`; the others stay bare boxes, so
// the chevron and the tap go together.
QWidget *kpis(const DprBlock &block, const BlockContext &context)
{
    QList<QWidget *> tiles;
    for (const DprItem &item : block.items) {
        const KToneColors tn = tone(item.tone);
        auto *tile = new Box(kDprWhite, kDprCardBorder, 11);
        tile->setStrip(tn.line);
        tile->setWash(tn.bg);
        tile->setObjectName(QStringLiteral("dpr_kpi_") + item.key);
        auto *box = column(tile, 10, 4);
        // Replaces the even margin of 10 from the line above; the larger top margin keeps the
        // content clear of the coloured strip along the tile's upper edge.
        box->setContentsMargins(10, 12, 10, 10);
        auto *first = new QWidget;
        auto *firstRow = row(first);
        firstRow->addWidget(new KIconView(iconOf(item.icon, tn.fg), 16, tn.fg), 0, Qt::AlignTop);
        KKitLabel *caption = label(item.label, monthly_report_type::kKpisCaptionDemiBoldPx,
                                   QFont::DemiBold, kDprInk);
        // A fixed caption height puts the figures of a row on the same level, whether a caption
        // takes one line or two.
        caption->setFixedHeight(32);
        caption->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        firstRow->addWidget(caption, 1);
        box->addWidget(first);
        box->addWidget(new Figure(item.text, 22, tn.fg));
        auto *last = new QWidget;
        auto *lastRow = row(last);
        lastRow->addWidget(
            new Elided(item.sub, monthly_report_type::kKpisNormalPx, QFont::Normal, kDprGrey), 1);
        if (item.detail)
            lastRow->addWidget(
                new KIconView(KIcons::named(QStringLiteral("chevron_right"), tn.fg), 16, tn.fg));
        box->addWidget(last);
        tiles.append(
            item.detail ? detailTap(tile, item, context, QStringLiteral("dpr_kpi_open_") + item.key)
                        : tile);
    }
    // The count steps with the grid's width: 1100 gives six columns, 1099 gives three, 639 gives
    // two.
    return grid(tiles, QStringLiteral("dpr_kpis"), [](int width) {
        return width >= 1100 ? 6 : width >= 640 ? 3 : 2;
    });
}

// Here the whole tile is the tap target, and it passes the item's group to `goGroup` instead of
// opening records. The cards that a group leads to are the ones `card` records under "group_"
// keys.
QWidget *signalTiles(const DprBlock &block, const BlockContext &context)
{
    QList<QWidget *> tiles;
    for (const DprItem &item : block.items) {
        auto *content = new Box(kDprWhite, kDprCardBorder, 9);
        // Keeps the tap target 44 pixels high even when the caption fits on one line.
        content->setMinimumHeight(44);
        auto *line = row(content, 8);
        line->setContentsMargins(10, 8, 10, 8);
        line->addWidget(new KIconView(iconOf(item.icon, kDprDefault), 18, kDprDefault));
        KKitLabel *caption = label(item.label, monthly_report_type::kSignalTilesCaptionNormalPx,
                                   QFont::Normal, kDprInk);
        clampLines(caption, 3);
        line->addWidget(caption, 1);
        line->addWidget(
            label(item.text, monthly_report_type::kSignalTilesBoldPx, QFont::Bold, kDprInk, false));
        line->addWidget(
            new KIconView(KIcons::named(QStringLiteral("chevron_right"), kDprGrey), 16, kDprGrey));
        auto *tile = new KTapArea(content);
        tile->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        tile->setObjectName(QStringLiteral("dpr_signal_") + item.key);
        const QString group = item.group;
        // The group is copied on its own, so the connection holds no reference to the loop's item.
        QObject::connect(tile, &QAbstractButton::clicked, tile, [goGroup = context.goGroup, group] {
            if (goGroup)
                goGroup(group);
        });
        tiles.append(tile);
    }
    return grid(tiles, QStringLiteral("dpr_signals"),
                [](int width) { return width >= 640 ? 4 : 2; });
}

// Starts as a single heading line with the count in a pill; a tap on it opens the list of items
// below. The frame stays in place, and just its content is rebuilt.
QWidget *quality(const DprBlock &block)
{
    auto *frame = new Box(kDprQuality.bg, kDprQuality.line, 9);
    const QList<DprItem> items = block.items;
    const QString title = block.title;
    const QString count = block.count;
    // Title, count and items are captured by value because the builder runs again long after
    // `block` may have gone.
    auto *body = new Expandable([title, count, items](QVBoxLayout *box, bool open,
                                                      std::function<void()> flip) {
        auto *head = new QWidget;
        auto *headRow = row(head, 8);
        headRow->setContentsMargins(12, 10, 12, 10);
        headRow->addWidget(new KIconView(KIcons::named(QStringLiteral("info"), kDprQuality.fg), 18,
                                         kDprQuality.fg));
        headRow->addWidget(
            label(title, monthly_report_type::kQualityBoldPx, QFont::Bold, kDprQuality.fg), 1);
        auto *pill = new Box(kDprQualityPill, kDprQualityPill, 9);
        auto *pillRow = row(pill);
        pillRow->setContentsMargins(8, 2, 8, 2);
        pillRow->addWidget(
            label(count, monthly_report_type::kQualityBoldPx2, QFont::Bold, kDprQuality.fg, false));
        headRow->addWidget(pill);
        headRow->addWidget(new KIconView(
            KIcons::named(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                          kDprQuality.fg),
            18, kDprQuality.fg));
        auto *tap = new KTapArea(head);
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        tap->setObjectName(QStringLiteral("dpr_quality"));
        QObject::connect(tap, &QAbstractButton::clicked, tap, [flip] { flip(); });
        box->addWidget(tap);
        // The heading is in the box before this return, so the closed state still has something to
        // tap.
        if (!open)
            return;
        for (const DprItem &item : items) {
            auto *line = new QWidget;
            auto *lineRow = row(line, 8);
            lineRow->setContentsMargins(14, 2, 14, 4);
            lineRow->addWidget(
                label(item.label, monthly_report_type::kQualityNormalPx, QFont::Normal, kDprInk),
                1);
            lineRow->addWidget(label(item.text, monthly_report_type::kQualityBoldPx3, QFont::Bold,
                                     kDprInk, false));
            box->addWidget(line);
        }
        box->addSpacing(8);
    });
    column(frame)->addWidget(body);
    return frame;
}

// A non-empty tone gives the card a coloured strip, a white heading and a toned icon; without a
// tone the heading gets the grey-ground colour pair and dark ink instead. The children sit below a
// one-pixel divider.
QWidget *card(const DprBlock &block, const BlockContext &context)
{
    const QString &key = block.key;
    const QString &toneWord = block.tone;
    const bool toned = !toneWord.isEmpty();
    const KToneColors tn = tone(toneWord);
    auto *frame = new Box(kDprWhite, kDprCardBorder, 12);
    if (toned)
        frame->setStrip(tn.line);
    frame->setObjectName(QStringLiteral("dpr_card_") + key);
    // Records the frame under its full key, prefix included, so a group `x` is looked up as
    // "group_x". The map belongs to the caller and may be absent; the frame stays owned by its
    // widget parent.
    if (key.startsWith(u"group_") && context.groups)
        context.groups->insert(key, frame);
    auto *box = column(frame);
    // The head paints its own ground. On a toned card it has to start three pixels down, the
    // height of the strip in `Box::paintEvent`, or it would cover the strip.
    box->setContentsMargins(0, toned ? 3 : 0, 0, 8);
    auto *head =
        new Box(toned ? kDprWhite : kDprHeaderGround, toned ? kDprWhite : kDprHeaderGround, 0);
    auto *headRow = row(head, 8);
    headRow->setContentsMargins(13, 10, 13, 10);
    const QColor iconColour = toned ? tn.fg : kDprInk;
    headRow->addWidget(new KIconView(iconOf(block.icon, iconColour), 18, iconColour));
    headRow->addWidget(
        label(block.title, monthly_report_type::kDprBlocksCardBoldPx, QFont::Bold, kDprInk), 1);
    const QString &meta = block.meta;
    if (!meta.isEmpty()) {
        KKitLabel *metaLabel = label(meta, monthly_report_type::kDprBlocksCardMetaLabelNormalPx,
                                     QFont::Normal, kDprGrey);
        metaLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        // Title and meta text have the same stretch factor, so they share the row evenly and both
        // wrap inside their part.
        headRow->addWidget(metaLabel, 1);
    }
    box->addWidget(head);
    auto *divider = new Box(kDprCardBorder, kDprCardBorder, 0);
    divider->setFixedHeight(1);
    box->addWidget(divider);
    auto *body = new QWidget;
    auto *bodyBox = column(body, 0, 0);
    bodyBox->setContentsMargins(13, 4, 13, 4);
    // Children go through `element`, not `block`: types that `block` alone knows, such as "kpis"
    // or "card", draw nothing in here, and a "compare" comes without its own frame.
    for (const DprBlock &child : block.children)
        bodyBox->addWidget(element(child, context));
    box->addWidget(body);
    return frame;
}

// A heading between blocks, without frame or ground. The spacing above is larger than the one
// below, which ties the heading to what follows it.
QWidget *section(const DprBlock &block)
{
    auto *host = new QWidget;
    auto *box = column(host);
    box->addSpacing(14);
    box->addWidget(label(block.title, monthly_report_type::kSectionBoldPx, QFont::Bold, kDprInk));
    box->addSpacing(2);
    if (!block.note.isEmpty())
        box->addWidget(note(block.note));
    return host;
}

// A caption with its value over a thin bar. The tone colours the value and the fill but not the
// caption. A missing `pct` is passed as 0, so the track is still drawn.
QWidget *bar(const DprBlock &item)
{
    const KToneColors tn = tone(item.tone);
    auto *host = new QWidget;
    auto *box = column(host, 0, 4);
    box->setContentsMargins(0, 6, 0, 2);
    auto *line = new QWidget;
    auto *lineRow = row(line, 8);
    lineRow->addWidget(label(item.label, monthly_report_type::kBarNormalPx, QFont::Normal, kDprInk),
                       1);
    lineRow->addWidget(
        label(item.text, monthly_report_type::kBarBoldPx, QFont::Bold, tn.fg, false));
    box->addWidget(line);
    box->addWidget(new Bar(item.pct.value_or(0), tn.line, kDprTrack, 7, 4));
    return host;
}

// Compact metrics use a transparent ground and border, so their figures stand directly on the
// card. Figures marked `na` turn grey. `Figure` shrinks its font to the tile, so a long number
// doesn't widen the grid.
QWidget *metrics(const DprBlock &element, const BlockContext &context)
{
    const bool compact = element.compact;
    QList<QWidget *> tiles;
    for (const DprItem &item : element.items) {
        auto *tile = new Box(compact ? QColor(Qt::transparent) : kDprTile,
                             compact ? QColor(Qt::transparent) : kDprTile, 8);
        auto *box = column(tile, 8, 2);
        KKitLabel *caption = label(item.label, monthly_report_type::kMetricsCaptionNormalPx,
                                   QFont::Normal, kDprGrey);
        clampLines(caption, 2);
        box->addWidget(caption);
        box->addWidget(new Figure(item.text, 15, item.na ? kDprGrey : kDprInk));
        const QString &key = item.key;
        if (!key.isEmpty())
            tile->setObjectName(QStringLiteral("dpr_metric_") + key);
        // A tile opens records just when it has both the detail flag and a key, since the key also
        // names the tap area.
        tiles.append(item.detail && !key.isEmpty()
                         ? detailTap(tile, item, context, QStringLiteral("dpr_metric_open_") + key)
                         : tile);
    }
    // 760 pixels or more give four columns, 420 to 759 three, anything narrower two.
    auto *host = grid(tiles, QStringLiteral("dpr_metrics"), [](int width) {
        return width >= 760 ? 4 : width >= 420 ? 3 : 2;
    });
    host->setContentsMargins(0, 6, 0, 6);
    return host;
}

QWidget *columns(const DprBlock &element)
{
    auto *host = new QWidget;
    auto *box = column(host, 0, 6);
    box->setContentsMargins(0, 6, 0, 6);
    for (const DprItem &item : element.items) {
        const bool estimate = item.estimate;
        auto *line = new QWidget;
        auto *lineRow = row(line, 8);
        KKitLabel *caption = label(item.label, monthly_report_type::kColumnsCaptionNormalPx,
                                   QFont::Normal, estimate ? kDprDefault : kDprGrey, false);
        // The caption and the value have fixed widths, 82 here and 46 below, so the bars of all
        // rows start and end at the same x and their lengths can be compared. Captions don't wrap,
        // which keeps rows to one line.
        caption->setFixedWidth(82);
        lineRow->addWidget(caption);
        lineRow->addWidget(new Bar(item.pct.value_or(0), estimate ? kDprEstimateBar : kDprDefault,
                                   kDprTrack, 10, 3),
                           1);
        KKitLabel *value =
            label(item.text, monthly_report_type::kColumnsBoldPx, QFont::Bold, kDprInk, false);
        value->setFixedWidth(46);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        lineRow->addWidget(value);
        box->addWidget(line);
    }
    return host;
}

QWidget *compareBar(std::optional<double> share, const QString &value, QColor colour)
{
    auto *line = new QWidget;
    auto *lineRow = row(line, 0);
    lineRow->addWidget(new Bar(share, colour, QColor(Qt::transparent), 11, 3, 2), 1);
    KKitLabel *text =
        label(value, monthly_report_type::kCompareBarTextBoldPx, QFont::Bold, kDprInk, false);
    // The same fixed value width for both periods gives their bars the same full length, so equal
    // shares are drawn equally long.
    text->setFixedWidth(92);
    text->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lineRow->addWidget(text);
    return line;
}

// Draws the current period under the previous one for each row. `framed` gives it a box of its own
// when it is a block on the page; inside a card or an accordion it is a plain widget with vertical
// margins instead.
QWidget *compare(const DprBlock &block, bool framed, const BlockContext &context)
{
    QWidget *host = framed ? new Box(kDprWhite, kDprCardBorder, 12) : new QWidget;
    auto *box = column(host, framed ? 12 : 0, 4);
    if (!framed)
        box->setContentsMargins(0, 8, 0, 8);
    box->addWidget(label(block.title, monthly_report_type::kCompareBoldPx, QFont::Bold, kDprInk));
    auto *legend = new QWidget;
    auto *legendRow = row(legend, 6);
    // The legend lists the previous period first, in the same order as the two bars of each row
    // below.
    for (const auto &[colour, name, range] :
         {std::tuple{kDprPrev, block.prevLabel, block.prevRange},
          std::tuple{kDprDefault, block.curLabel, block.curRange}}) {
        auto *square = new Box(colour, colour, 2);
        square->setFixedSize(10, 10);
        legendRow->addWidget(square);
        legendRow->addWidget(label(name + QStringLiteral(" · ") + range,
                                   monthly_report_type::kCompareNormalPx, QFont::Normal, kDprGrey,
                                   false));
        legendRow->addSpacing(8);
    }
    legendRow->addStretch(1);
    box->addWidget(legend);
    for (const DprItem &line : block.rows) {
        auto *head = new QWidget;
        auto *headRow = row(head, 8);
        headRow->addWidget(
            label(line.label, monthly_report_type::kCompareDemiBoldPx, QFont::DemiBold, kDprInk),
            1);
        headRow->addWidget(
            label(line.delta, monthly_report_type::kCompareBoldPx2, QFont::Bold, kDprGrey, false));
        box->addSpacing(4);
        box->addWidget(head);
        box->addWidget(compareBar(line.prevPct, line.prev, kDprPrev));
        QWidget *current = compareBar(line.curPct, line.cur, kDprDefault);
        current->setObjectName(QStringLiteral("dpr_compare_") + line.key);
        if (line.detail) {
            // The current period's figure is the one whose records open.
            DprItem figure;
            // Carries just the key, the label and the current figure: the row itself holds two
            // figures, while the detail callback takes an item with one text.
            figure.key = line.key;
            figure.label = line.label;
            figure.text = line.cur;
            // The bar is wrapped after it got its name, so it keeps "dpr_compare_<key>" and the
            // tap area around it has a name of its own.
            current =
                detailTap(current, figure, context, QStringLiteral("dpr_compare_open_") + line.key);
        }
        box->addWidget(current);
    }
    return host;
}

// The caption and its links sit in one flow, so the links continue on the next line when the width
// runs out.
QWidget *links(const DprBlock &element, const BlockContext &context)
{
    auto *host = new QWidget;
    auto *flow = new KFlowLayout(host, 8, 8);
    flow->setContentsMargins(0, 6, 0, 6);
    flow->addWidget(
        label(element.label, monthly_report_type::kLinksNormalPx, QFont::Normal, kDprGrey, false));
    for (const DprItem &item : element.items) {
        KKitLabel *text = label(item.label, monthly_report_type::kLinksTextBoldPx, QFont::Bold,
                                kDprDefault, false);
        // `font` is a copy of the label's font, so the underline takes effect only once it is set
        // back on the label.
        QFont font = text->font();
        font.setUnderline(true);
        text->setFont(font);
        auto *tap = new KTapArea(text);
        const area::monthly_report::DprLink link = item.link;
        const QString name = item.label;
        QObject::connect(tap, &QAbstractButton::clicked, tap, [open = context.open, link, name] {
            // A link can be shown without a target; a tap on it then does nothing.
            if (open && !link.empty())
                open(link, name);
        });
        flow->addWidget(tap);
    }
    return host;
}

// Shows up to `limit` records, five when the server gives none, with a toggle for the rest. With 8
// records and a limit of 5 the closed list shows 5 and the toggle reads "· 8"; with exactly 5
// there is no toggle.
QWidget *rowsList(const DprBlock &element, const BlockContext &context)
{
    const QList<DprItem> items = element.items;
    const int max = element.limit.value_or(5);
    const QString linkLabel = element.linkLabel;
    const QString moreLabel = element.moreLabel;
    // Captures the lists, the labels and the whole context by value. The lists are implicitly
    // shared by Qt, so this costs little until one is changed.
    return new Expandable([=](QVBoxLayout *box, bool expanded, std::function<void()> flip) {
        const qsizetype shown = expanded ? items.size() : std::min<qsizetype>(items.size(), max);
        for (qsizetype i = 0; i < shown; ++i) {
            const DprItem &item = items[i];
            auto *line = new QWidget;
            line->setObjectName(QStringLiteral("dpr_row"));
            auto *lineRow = row(line, 10);
            lineRow->setContentsMargins(0, 8, 0, 8);
            auto *left = new QWidget;
            auto *leftBox = column(left, 0, 2);
            leftBox->addWidget(
                label(item.title, monthly_report_type::kRowsListBoldPx, QFont::Bold, kDprInk));
            if (!item.sub.isEmpty())
                leftBox->addWidget(label(item.sub, monthly_report_type::kRowsListNormalPx,
                                         QFont::Normal, kDprGrey));
            lineRow->addWidget(left, 1);
            auto *right = new QWidget;
            auto *rightBox = column(right, 0, 2);
            // Right-aligns the text inside the label and the label inside the column, so that
            // values of different lengths end on the same edge.
            auto addRight = [rightBox](KKitLabel *l) {
                l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
                rightBox->addWidget(l, 0, Qt::AlignRight);
            };
            if (!item.value.isEmpty())
                addRight(label(item.value, monthly_report_type::kRowsListBoldPx, QFont::Bold,
                               kDprInk, false));
            for (const QString &extra : item.extra)
                addRight(label(extra, monthly_report_type::kRowsListNormalPx, QFont::Normal,
                               kDprGrey, false));
            const bool hasPurchase = item.hasPurchase;
            // One button serves both actions. A record that has a purchase opens that, even if it
            // is linked as well; the link counts only when there is no purchase.
            if (hasPurchase || item.linked) {
                auto *button = new KMrButton(linkLabel, QIcon(), false, true);
                button->setObjectName(QStringLiteral("dpr_row_action"));
                // The targets are copied out one by one because `item` refers into the builder's
                // list, while the click comes later.
                const area::monthly_report::DprPurchase purchase = item.purchase;
                const area::monthly_report::DprLink link = item.link;
                const QString title = item.title;
                QObject::connect(button, &QAbstractButton::clicked, button, [=] {
                    if (hasPurchase) {
                        if (context.purchase)
                            context.purchase(purchase);
                    } else if (context.open && !link.empty()) {
                        context.open(link, title);
                    }
                });
                rightBox->addWidget(button, 0, Qt::AlignRight);
            }
            lineRow->addWidget(right);
            box->addWidget(line);
            auto *rule = new Box(kDprTrack, kDprTrack, 0);
            rule->setFixedHeight(1);
            box->addWidget(rule);
        }
        // The same test holds in both states, so an opened list keeps its toggle and can be closed
        // again.
        if (items.size() > max) {
            QToolButton *toggle = moreToggle(moreLabel, static_cast<int>(items.size()), expanded);
            toggle->setObjectName(QStringLiteral("dpr_rows_more"));
            QObject::connect(toggle, &QToolButton::clicked, toggle, [flip] { flip(); });
            box->addWidget(toggle, 0, Qt::AlignLeft);
        }
    });
}

// Unlike the other lists, a missing limit becomes 0 here, which means no limit. The toggle's text
// comes from the context's "view_all" label, not from the block.
QWidget *table(const DprBlock &element, const BlockContext &context)
{
    const QStringList head = element.head;
    const QList<DprItem> rows = element.rows;
    const int max = element.limit.value_or(0);
    const QString moreText = context.labels.value(QStringLiteral("view_all"));
    return new Expandable([=](QVBoxLayout *box, bool expanded, std::function<void()> flip) {
        auto *sheet = new QWidget;
        sheet->setObjectName(QStringLiteral("dpr_table"));
        auto *cellsGrid = new QGridLayout(sheet);
        cellsGrid->setContentsMargins(0, 0, 0, 0);
        cellsGrid->setHorizontalSpacing(0);
        cellsGrid->setVerticalSpacing(0);
        // Wraps the cell in a square box that fills its grid cell with `ground`. As the grid has
        // no spacing, the boxes of a row join into one band; the inner margins give the text its
        // distance.
        auto place = [cellsGrid](QWidget *cell, int r, int c, QColor ground, Qt::Alignment a) {
            auto *frame = new Box(ground, ground, 0);
            auto *frameRow = row(frame, 0);
            frameRow->setContentsMargins(8, 6, 8, 6);
            frameRow->addWidget(cell, 0, a | Qt::AlignVCenter);
            cellsGrid->addWidget(frame, r, c);
        };
        // The headings take grid row 0. Column 0 is aligned left and the rest right, the same as
        // the cells below them.
        for (int c = 0; c < head.size(); ++c)
            place(label(head[c], monthly_report_type::kTableExtraBoldPx, QFont::ExtraBold, kDprInk,
                        false),
                  0, c, kDprHeaderGround, c == 0 ? Qt::AlignLeft : Qt::AlignRight);
        // With 14 rows and a limit of 10 the closed table shows 10 and the open one 14; with a
        // limit of 0 it shows all 14 from the start.
        const qsizetype shown =
            (max < 1 || expanded) ? rows.size() : std::min<qsizetype>(rows.size(), max);
        for (qsizetype i = 0; i < shown; ++i) {
            const DprItem &record = rows[i];
            const QStringList &cells = record.cells;
            const bool alert = record.alert;
            // Moves the records down by one, past the heading row: record 0 lands in grid row 1.
            const int r = static_cast<int>(i) + 1;
            for (int c = 0; c < cells.size(); ++c) {
                if (c == 0) {
                    auto *first = new QWidget;
                    // Caps the first column at 260 pixels, so that one long name, which doesn't
                    // wrap, can't push the figures far to the right.
                    first->setMaximumWidth(260);
                    auto *firstRow = row(first, 6);
                    // The flag decides, not the address: a record with the flag and an empty photo
                    // still gets its initial from `avatar`, which keeps the names in line.
                    if (record.hasPhoto)
                        firstRow->addWidget(avatar(record.photo, cells[0], 22));
                    if (!record.badge.isEmpty()) {
                        auto *chip = new Box(kDprBadge, kDprBadge, 4);
                        auto *chipRow = row(chip);
                        chipRow->setContentsMargins(5, 1, 5, 1);
                        chipRow->addWidget(label(record.badge,
                                                 monthly_report_type::kTableDemiBoldPx,
                                                 QFont::DemiBold, kDprGrey, false));
                        firstRow->addWidget(chip);
                    }
                    const bool linked = record.linked;
                    KKitLabel *text = label(cells[0], monthly_report_type::kTableTextBoldPx,
                                            QFont::Bold, linked ? kDprDefault : kDprInk, false);
                    if (linked) {
                        QFont font = text->font();
                        font.setUnderline(true);
                        text->setFont(font);
                        auto *tap = new KTapArea(text);
                        tap->setObjectName(QStringLiteral("dpr_table_link"));
                        const area::monthly_report::DprLink target = record.link;
                        const QString name = cells[0];
                        QObject::connect(tap, &QAbstractButton::clicked, tap, [=] {
                            if (context.open && !target.empty())
                                context.open(target, name);
                        });
                        firstRow->addWidget(tap);
                    } else {
                        firstRow->addWidget(text);
                    }
                    place(first, r, c, kDprWhite, Qt::AlignLeft);
                    // The first cell is finished here, so the state lookup and the alert colour
                    // below apply from column 1 on.
                    continue;
                }
                // States are keyed by the column number as text, so the state of column 2 is under
                // "2". A cell with a state becomes a coloured tag and doesn't take the alert
                // styling; one without is plain text, bold and in the error colour on an alert
                // row.
                const QString state = record.states.value(QString::number(c));
                if (!state.isEmpty()) {
                    place(stateTag(cells[c], state), r, c, kDprWhite, Qt::AlignRight);
                } else {
                    KKitLabel *text = label(cells[c], 12, alert ? QFont::Bold : QFont::Medium,
                                            alert ? kDprError : kDprInk, false);
                    text->setObjectName(QStringLiteral("dpr_cell"));
                    place(text, r, c, kDprWhite, Qt::AlignRight);
                }
            }
            auto *rule = new Box(kDprTrack, kDprTrack, 0);
            rule->setFixedHeight(1);
            // The line shares the grid row of its record and lies along the bottom edge. It is
            // added after the cells, so it is stacked above their filled grounds and stays
            // visible. The span is at least 1, because a table without headings would otherwise
            // ask for a span of zero.
            cellsGrid->addWidget(rule, r, 0, 1, std::max<int>(1, head.size()), Qt::AlignBottom);
        }
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        // Lets the sheet fill a wide view, while a table wider than the view keeps its minimum
        // width and scrolls sideways.
        scroll->setWidgetResizable(true);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(sheet);
        // The vertical bar is off, so the area has to be as high as the sheet or rows would be
        // cut. The hint is right only after all rows are in the grid, which is why this comes
        // last.
        scroll->setMinimumHeight(sheet->sizeHint().height() + 2);
        box->addWidget(scroll);
        // Mirrors the choice of `shown` above: a table without a limit has nothing to unfold and
        // gets no toggle.
        if (max > 0 && rows.size() > max) {
            QToolButton *toggle = moreToggle(moreText, static_cast<int>(rows.size()), expanded);
            toggle->setObjectName(QStringLiteral("dpr_table_more"));
            QObject::connect(toggle, &QToolButton::clicked, toggle, [flip] { flip(); });
            box->addWidget(toggle, 0, Qt::AlignLeft);
        }
    });
}

// An empty list returns the block's own message as a plain label. Otherwise up to `limit` people
// are shown, six by default, each as a card with an avatar, the name and a grid of small metric
// bars.
QWidget *people(const DprBlock &element)
{
    const QList<DprItem> items = element.items;
    if (items.isEmpty())
        return label(element.empty, monthly_report_type::kPeopleNormalPx, QFont::Normal, kDprGrey);
    const int max = element.limit.value_or(6);
    const QString moreLabel = element.moreLabel;
    return new Expandable([=](QVBoxLayout *box, bool expanded, std::function<void()> flip) {
        const qsizetype shown = expanded ? items.size() : std::min<qsizetype>(items.size(), max);
        for (qsizetype i = 0; i < shown; ++i) {
            const DprItem &person = items[i];
            auto *card = new Box(kDprHeaderGround, kDprHeaderGround, 9);
            card->setObjectName(QStringLiteral("dpr_person_") + person.id);
            auto *cardBox = column(card, 10, 8);
            auto *first = new QWidget;
            auto *firstRow = row(first, 8);
            firstRow->addWidget(avatar(person.photo, person.name, 30));
            firstRow->addWidget(label(person.name, monthly_report_type::kPeopleExtraBoldPx,
                                      QFont::ExtraBold, kDprInk),
                                1);
            cardBox->addWidget(first);
            QList<QWidget *> tiles;
            for (const DprItem &metric : person.metrics) {
                auto *tile = new QWidget;
                tile->setObjectName(QStringLiteral("dpr_person_metric"));
                auto *tileBox = column(tile, 0, 2);
                auto *line = new QWidget;
                auto *lineRow = row(line, 4);
                // The metric's name may be cut with an ellipsis, while its value keeps its full
                // width beside it.
                lineRow->addWidget(new Elided(metric.label, monthly_report_type::kPeopleNormalPx2,
                                              QFont::Normal, kDprGrey),
                                   1);
                lineRow->addWidget(label(metric.text, monthly_report_type::kPeopleBoldPx,
                                         QFont::Bold, kDprInk, false));
                tileBox->addWidget(line);
                tileBox->addWidget(
                    new Bar(metric.pct.value_or(0), kDprGreen.line, kDprPersonTrack, 4, 3));
                tiles.append(tile);
            }
            // The metric columns follow the list's width: the card's padding is 10 a side.
            cardBox->addWidget(grid(
                tiles, QStringLiteral("dpr_person_metrics"),
                [](int width) {
                    // Adds the padding back before comparing: a list of 420 leaves 400 for the
                    // grid, and 400 + 20 = 420 gives three columns. A change of the card's margin
                    // needs the same change here.
                    const int list = width + 20;
                    return list >= 900 ? 4 : list >= 420 ? 3 : 2;
                },
                6));
            box->addWidget(card);
            box->addSpacing(8);
        }
        if (items.size() > max) {
            QToolButton *toggle = moreToggle(moreLabel, static_cast<int>(items.size()), expanded);
            toggle->setObjectName(QStringLiteral("dpr_people_more"));
            QObject::connect(toggle, &QToolButton::clicked, toggle, [flip] { flip(); });
            box->addWidget(toggle, 0, Qt::AlignLeft);
        }
    });
}

} // namespace

Box::Box(QColor ground, QColor border, int radius, QWidget *parent)
    : QWidget(parent), m_ground(ground), m_border(border), m_radius(radius)
{
}

// Paints from back to front: ground, wash, strip, border. Boxes without radius, wash and strip
// take the short way without antialiasing, which keeps their edges on whole pixels.
void Box::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_radius <= 0 && !m_wash.isValid() && !m_strip.isValid()) {
        // Square boxes (rules, cells) fill every pixel: a rule one pixel high stays visible.
        p.fillRect(rect(), m_ground);
        // A box one pixel wide or high is all ground, as an outline would leave nothing of it. The
        // rectangle is one smaller each way because a one-pixel pen draws an outline that reaches
        // one pixel past the given size.
        if (m_border != m_ground && width() > 1 && height() > 1) {
            p.setPen(QPen(m_border, 1));
            p.drawRect(rect().adjusted(0, 0, -1, -1));
        }
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inward puts the border's centre line on pixel centres: in a box 100 wide it
    // runs from 0.5 to 99.5. On whole coordinates antialiasing would smear the line over two
    // pixels.
    const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(area, m_radius, m_radius);
    p.fillPath(shape, m_ground);
    p.save();
    // The wash and the strip are plain rectangles, so the clip is what keeps them inside the
    // rounded corners. It is lifted before the border is drawn, or the outer half of that line
    // would be cut away.
    p.setClipPath(shape);
    if (m_wash.isValid()) {
        // The wash fades into the ground colour exactly where its rectangle ends, at 55 of 100
        // pixels for example, so no edge shows there.
        QLinearGradient wash(0, 0, 0, height() * 0.55);
        wash.setColorAt(0, m_wash);
        wash.setColorAt(1, m_ground);
        p.fillRect(QRectF(0, 0, width(), height() * 0.55), wash);
    }
    if (m_strip.isValid())
        p.fillRect(QRectF(0, 0, width(), 3), m_strip);
    p.restore();
    // Passing the same colour twice is how callers ask for a box without a border.
    if (m_border != m_ground) {
        p.setPen(QPen(m_border, 1));
        p.drawPath(shape);
    }
}

// The height is fixed and the width expands, so the bar takes what its row leaves, and the fill is
// worked out from the real width on painting. An empty `fraction` means that there is no value.
Bar::Bar(std::optional<double> fraction, QColor fill, QColor track, int height, int radius,
         int minimum, QWidget *parent)
    : QWidget(parent), m_fraction(fraction), m_fill(fill), m_track(track), m_radius(radius),
      m_minimum(minimum)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// At a width of 200 a fraction of 0.25 fills 50 pixels and 1.3 is clamped to the full 200. A
// fraction of 0.001 gives 0 and is raised to the minimum. Without a fraction the result is 0 and
// the minimum doesn't apply.
int Bar::filledWidth() const
{
    if (!m_fraction)
        return 0;
    return std::max(m_minimum, static_cast<int>(width() * std::clamp(*m_fraction, 0.0, 1.0)));
}

void Bar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // A fully transparent track is skipped, as in the comparison bars, where just the fill is
    // wanted.
    if (m_track.alpha() > 0) {
        p.setBrush(m_track);
        p.drawRoundedRect(rect(), m_radius, m_radius);
    }
    const int filled = filledWidth();
    if (filled > 0) {
        p.setBrush(m_fill);
        p.drawRoundedRect(QRect(0, 0, filled, height()), m_radius, m_radius);
    }
}

// The height follows the requested size, not the drawn one: 22 gives 30 pixels, cut from 30.8. A
// figure that has to shrink therefore keeps its tile as high as its neighbours.
Figure::Figure(const QString &text, qreal px, QColor color, QWidget *parent)
    : QWidget(parent), m_text(text), m_px(px), m_color(color)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(static_cast<int>(px * 1.4));
}

QFont Figure::fontAt(qreal px) const
{
    QFont f = font();
    f.setWeight(m_weight);
    // Pixel sizes are whole numbers, and Qt doesn't accept zero or less, hence the lower bound of
    // 1.
    f.setPixelSize(std::max(1, static_cast<int>(px)));
    return f;
}

// Scales the font down in proportion when the text is too wide. A text 220 wide at size 22 in a
// view of 110 is drawn at 22 * 110 / 220 = 11. At a width of 50 the result would be 5 and is
// raised to 6, the smallest size used. An advance of 0, as for an empty text, returns early and so
// is never divided by.
qreal Figure::drawnSize() const
{
    const int natural = QFontMetrics(fontAt(m_px)).horizontalAdvance(m_text);
    if (natural <= width() || natural == 0)
        return m_px;
    return std::max(6.0, m_px * width() / natural);
}

// The hinted width is a constant that ignores the text, so a long figure doesn't ask its row or
// grid for more room; fitting is left to `drawnSize`.
QSize Figure::sizeHint() const
{
    return {40, static_cast<int>(m_px * 1.4)};
}

QSize Figure::minimumSizeHint() const
{
    return {0, static_cast<int>(m_px * 1.4)};
}

void Figure::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // The size is worked out on each paint, so it follows a resize without any stored state.
    p.setFont(fontAt(drawnSize()));
    p.setPen(m_color);
    p.drawText(rect(), m_alignment | Qt::AlignVCenter, m_text);
}

// Draws a table cell's state as a pill. "accepted", "sent" and "lost" have their own colours, and
// any other word gets the grey set, so a new state still shows its text.
QWidget *stateTag(const QString &text, const QString &state)
{
    const KToneColors &colors = state == u"accepted" ? kDprStateAccepted
                                : state == u"sent"   ? kDprStateSent
                                : state == u"lost"   ? kDprStateLost
                                                     : kDprStateGrey;
    auto *pill = new Box(colors.bg, colors.line, 5);
    pill->setObjectName(QStringLiteral("dpr_state"));
    // The colours are also kept as dynamic properties, so they can be read from the widget without
    // painting it.
    pill->setProperty("ink", colors.fg);
    pill->setProperty("ground", colors.bg);
    auto *line = row(pill);
    line->setContentsMargins(6, 2, 6, 2);
    line->addWidget(
        label(text, monthly_report_type::kStateTagBoldPx, QFont::Bold, colors.fg, false));
    return pill;
}

namespace {
/// The circle of an avatar: pale blue with a thin border, the initial centred.
class Initial final : public QWidget {
public:
    // The letter is worked out once here and also published as a property; `m_size` is kept
    // because the letter's font size depends on it.
    Initial(const QString &name, int size) : m_text(initial(name)), m_size(size)
    {
        setFixedSize(size, size);
        setObjectName(QStringLiteral("dpr_avatar"));
        setProperty("initial", m_text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kDprCardBorder, 1));
        p.setBrush(kDprBlue.bg);
        p.drawEllipse(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5));
        QFont f = font();
        f.setBold(true);
        // The letter takes 42 % of the circle: size 22 gives 9 pixels (from 9.24), size 30 gives
        // 12 (from 12.6).
        f.setPixelSize(std::max(1, static_cast<int>(m_size * 0.42)));
        p.setFont(f);
        p.setPen(kDprDefault);
        p.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    int m_size;
};
} // namespace

// Without a photo the circle with the initial is returned directly. With one, the same circle goes
// along as the image's fallback, so both cases have the same fixed size and the row doesn't shift.
QWidget *avatar(const QString &photo, const QString &name, int size)
{
    if (photo.isEmpty())
        return new Initial(name, size);
    KImage::Options options;
    options.url = photo;
    options.width = size;
    options.height = size;
    // Half the size turns the square picture into a circle. The division is done in floating
    // point, so an odd size such as 25 keeps its 12.5.
    options.radius = size / 2.0;
    options.fallback = new Initial(name, size);
    options.background = kDprStateGrey.bg;
    auto *image = new KImage(options);
    image->setObjectName(QStringLiteral("dpr_avatar_photo"));
    image->setFixedSize(size, size);
    return image;
}

// "error" is the one style that changes anything, to bold text in the error colour. Any other
// word, or none, gives the normal grey paragraph.
QWidget *note(const QString &text, const QString &style)
{
    const bool error = style == u"error";
    KKitLabel *paragraph =
        label(text, 12.5, error ? QFont::Bold : QFont::Normal, error ? kDprError : kDprGrey);
    paragraph->setContentsMargins(0, 6, 0, 0);
    return paragraph;
}

// The department's icon on a toned square, its name and the people pill in one row, with the
// sections as chips below. The pill keeps its grey whatever the tone is.
QWidget *header(const DprBlock &block)
{
    const KToneColors tn = tone(block.tone);
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("dpr_header"));
    auto *box = column(host, 0, 8);
    auto *top = new QWidget;
    auto *topRow = row(top, 10);
    auto *square = new Box(tn.bg, tn.bg, 10);
    square->setFixedSize(40, 40);
    auto *squareRow = row(square);
    squareRow->addWidget(new KIconView(iconOf(block.icon, tn.fg), 22, tn.fg), 0, Qt::AlignCenter);
    topRow->addWidget(square);
    topRow->addWidget(label(block.name, monthly_report_type::kHeaderBoldPx, QFont::Bold, kDprInk),
                      1);
    auto *pill = new Box(kDprStateGrey.bg, kDprStateGrey.line, 11);
    auto *pillRow = row(pill);
    pillRow->setContentsMargins(10, 3, 10, 3);
    pillRow->addWidget(label(block.people, monthly_report_type::kHeaderDemiBoldPx, QFont::DemiBold,
                             kDprStateGrey.fg, false));
    topRow->addWidget(pill);
    box->addWidget(top);
    QList<QWidget *> chips;
    QColor edge = tn.line;
    // The chips' border is the tone's line colour at a quarter of its strength. `edge` is a copy,
    // so the tone's own colour stays as it is.
    edge.setAlphaF(0.25f);
    for (const QString &entry : block.sections) {
        auto *chip = new Box(tn.bg, edge, 8);
        auto *chipRow = row(chip);
        chipRow->setContentsMargins(8, 2, 8, 2);
        chipRow->addWidget(
            label(entry, monthly_report_type::kHeaderDemiBoldPx2, QFont::DemiBold, tn.fg, false));
        chips.append(chip);
    }
    // Without sections no grid is added, which also avoids the box's spacing of 8 under the title
    // row.
    if (!chips.isEmpty())
        box->addWidget(grid(chips));
    return host;
}

QWidget *accordion(const QString &title, const QList<DprBlock> &children,
                   const BlockContext &context, const QString &key)
{
    auto *frame = new Box(kDprWhite, kDprCardBorder, 9);
    if (!key.isEmpty())
        frame->setObjectName(key);
    // Copies the title, the children and the context, since the content is built on a later tap
    // and not now.
    auto *body = new Expandable([=](QVBoxLayout *box, bool open, std::function<void()> flip) {
        auto *head = new QWidget;
        auto *headRow = row(head, 8);
        headRow->setContentsMargins(12, 10, 12, 10);
        headRow->addWidget(
            label(title, monthly_report_type::kAccordionBoldPx, QFont::Bold, kDprInk), 1);
        headRow->addWidget(new KIconView(
            KIcons::named(open ? QStringLiteral("expand_less") : QStringLiteral("expand_more"),
                          kDprGrey),
            18, kDprGrey));
        auto *tap = new KTapArea(head);
        tap->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        tap->setObjectName(QStringLiteral("dpr_accordion_toggle"));
        QObject::connect(tap, &QAbstractButton::clicked, tap, [flip] { flip(); });
        box->addWidget(tap);
        // The children are built only while the panel is open, so a closed accordion costs one
        // heading. They are built anew each time it opens, so lists inside that had been unfolded
        // start closed again.
        if (!open)
            return;
        auto *content = new QWidget;
        auto *contentBox = column(content);
        contentBox->setContentsMargins(13, 0, 13, 12);
        for (const DprBlock &child : children)
            contentBox->addWidget(element(child, context));
        box->addWidget(content);
    });
    column(frame)->addWidget(body);
    // The extra host holds the gap of 6 above the frame, outside its border; a margin on the frame
    // would lie inside it.
    auto *host = new QWidget;
    auto *hostBox = column(host);
    hostBox->addSpacing(6);
    hostBox->addWidget(frame);
    return host;
}

// Picks the builder for content inside cards and accordions, and for the page's blocks that
// `block` passes on. A new nested type needs a branch here. "compare" is unframed at this level
// because its surroundings already have a frame.
QWidget *element(const DprBlock &el, const BlockContext &context)
{
    const QString &type = el.type;
    if (type == u"bar")
        return bar(el);
    if (type == u"note")
        return note(el.text, el.style);
    if (type == u"heading") {
        KKitLabel *heading =
            label(el.text, monthly_report_type::kElementHeadingBoldPx, QFont::Bold, kDprGrey);
        heading->setLetterSpacing(0.6);
        heading->setContentsMargins(0, 8, 0, 2);
        return heading;
    }
    if (type == u"metrics")
        return metrics(el, context);
    if (type == u"rows")
        return rowsList(el, context);
    if (type == u"table")
        return table(el, context);
    if (type == u"people")
        return people(el);
    if (type == u"columns")
        return columns(el);
    if (type == u"accordion")
        return accordion(el.title, el.children, context);
    if (type == u"compare")
        return compare(el, false, context);
    if (type == u"links")
        return links(el, context);
    if (type == u"chart")
        return chart(el, false, context);
    if (type == u"donut")
        return donut(el);
    // Unknown types draw nothing.
    auto *empty = new QWidget;
    // A real widget of no size is returned instead of null, so callers can add the result without
    // a check and the number of widgets still matches the number of blocks.
    empty->setFixedSize(0, 0);
    return empty;
}

// Picks the builder for a block on the page. "compare" and "chart" also exist in `element`, with
// false where true is passed here, so their tests have to come before the final call or a
// comparison on the page would lose its frame.
QWidget *block(const DprBlock &b, const BlockContext &context)
{
    const QString &type = b.type;
    if (type == u"header")
        return header(b);
    if (type == u"kpis")
        return kpis(b, context);
    if (type == u"signals")
        return signalTiles(b, context);
    if (type == u"quality")
        return quality(b);
    if (type == u"card")
        return card(b, context);
    if (type == u"compare")
        return compare(b, true, context);
    if (type == u"section")
        return section(b);
    if (type == u"accordion")
        return accordion(b.title, b.children, context);
    if (type == u"chart")
        return chart(b, true, context);
    return element(b, context);
}

QWidget *layout(const QList<DprBlock> &blocks, const BlockContext &context)
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("dpr_blocks"));
    auto *box = new BlockLayout(host, blocks);
    // Adds exactly one widget per block and in the same order, because `BlockLayout` finds the
    // widget of a block by its index in the list.
    for (const DprBlock &entry : blocks)
        box->addWidget(block(entry, context));
    return host;
}

namespace {
/// The height of an item at `width`.
int heightAt(const QLayoutItem *item, int width)
{
    // Wrapping content reports a height for the given width; an item that doesn't support this
    // falls back on its hinted height, whatever the width.
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}
} // namespace

TileLayout::TileLayout(QWidget *parent, Columns columns, int vGap)
    : KPlacingLayout(parent), m_columns(std::move(columns)), m_vGap(vGap)
{
}

// Returns 0 for free-width tiles, that is without a column function or when it gives no positive
// count; `place` reads 0 as "use each tile's own hint".
int TileLayout::tileWidth(int width) const
{
    const int n = m_columns ? m_columns(width) : 0;
    return n > 0 ? colW(n, width) : 0;
}

void TileLayout::invalidate()
{
    // The cache is keyed by width alone, so changed content at the same width would get the old
    // height if it were not dropped here. -1 stands for nothing cached.
    m_cached = {-1, 0};
    QLayout::invalidate();
}

int TileLayout::heightForWidth(int width) const
{
    // Qt may ask for the same width several times during one layout round, and each answer
    // measures all tiles, so the last one is kept. This is the measuring use of `place`, which
    // moves nothing.
    if (m_cached.first != width)
        m_cached = {width, place(QRect(0, 0, width, 0), false)};
    return m_cached.second;
}

QSize TileLayout::minimumSize() const
{
    // Asks for the margins alone, so the tiles never force a minimum width on the page: they wrap
    // instead, and the height they need comes from `heightForWidth`.
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

QSize TileLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : items()) {
        const QSize s = item->sizeHint();
        // The hint is that of a single row: tiles of 100, 80 and 60 give 100 + 8 + 80 + 8 + 60 =
        // 256. The gap is left out before the first tile.
        width += (width > 0 ? 8 : 0) + s.width();
        height = std::max(height, s.height());
    }
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), height + m.top() + m.bottom()};
}

// Fills rows from left to right and returns the height used, margins included. Geometry is set
// only with `apply`, so measuring and placing go through the same steps and can't disagree. Each
// tile keeps its own height; the tallest one decides where the next row starts.
int TileLayout::place(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    const int fixed = tileWidth(area.width());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    bool any = false;
    for (QLayoutItem *item : items()) {
        // Hidden tiles take neither a place nor a gap.
        if (item->isEmpty())
            continue;
        // A tile with a free width is cut to the area, so a very long chip fills one row instead
        // of running out of it.
        const int w =
            fixed > 0 ? fixed : std::min(item->sizeHint().width(), std::max(0, area.width()));
        // `QRect::right()` is the last pixel inside, hence the + 1. In an area of 100, two tiles
        // of 46 with the gap of 8 end exactly at 100 and stay together. `any` keeps the first tile
        // from opening a second row, however wide it is.
        if (any && x + w > area.right() + 1) {
            y += rowHeight + m_vGap;
            x = area.x();
            rowHeight = 0;
        }
        const int h = heightAt(item, w);
        if (apply)
            item->setGeometry(QRect(x, y, w, h));
        x += w + 8;
        rowHeight = std::max(rowHeight, h);
        any = true;
    }
    const QMargins m = contentsMargins();
    // `y` already contains the top margin, so just the bottom one is added. Rows of 40 and 30 with
    // a gap of 8 and no margins give 40 + 8 + 30 = 78.
    return any ? y + rowHeight - rect.y() + m.bottom() : m.top() + m.bottom();
}

// Keeps its own copy of the blocks, because the split into rows depends on what the blocks are and
// not on their widgets.
BlockLayout::BlockLayout(QWidget *parent, QList<DprBlock> blocks)
    : KPlacingLayout(parent), m_blocks(std::move(blocks))
{
}

void BlockLayout::invalidate()
{
    // Same rule as in `TileLayout`: a height cached for a width is valid only until the content
    // changes.
    m_cached = {-1, 0};
    QLayout::invalidate();
}

int BlockLayout::heightForWidth(int width) const
{
    if (m_cached.first != width)
        m_cached = {width, place(QRect(0, 0, width, 0), false)};
    return m_cached.second;
}

QSize BlockLayout::minimumSize() const
{
    // The blocks set no minimum width, so the page can be narrowed freely and its height follows
    // the width.
    const QMargins m = contentsMargins();
    return {m.left() + m.right(), m.top() + m.bottom()};
}

QSize BlockLayout::sizeHint() const
{
    int width = 0;
    // The widest block sets the hinted width; the height is then measured for that width.
    for (const QLayoutItem *item : items())
        width = std::max(width, item->sizeHint().width());
    const QMargins m = contentsMargins();
    return {width + m.left() + m.right(), heightForWidth(width) + m.top() + m.bottom()};
}

// Lets `layoutRows` decide from the blocks and the width which indexes share a row, then stacks
// the rows 12 pixels apart. As in `TileLayout`, the same pass measures or applies.
int BlockLayout::place(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int y = area.y();
    bool any = false;
    for (const QList<int> &line : layoutRows(m_blocks, area.width())) {
        // A block alone in its row takes the full width. Otherwise, at 1000, a cell is (1000 - 12)
        // / 2 = 494 wide and the second one starts at 506, so the pair ends at 1000.
        const int cellWidth = line.size() == 1 ? area.width() : (area.width() - 12) / 2;
        int x = area.x();
        int rowHeight = -1;
        for (int index : line) {
            // The list of blocks is complete from the start while the widgets are added one after
            // another, so a row can name an index that has no item yet.
            QLayoutItem *item = index < items().size() ? items()[index] : nullptr;
            if (!item || item->isEmpty())
                continue;
            const int h = heightAt(item, cellWidth);
            if (apply)
                item->setGeometry(QRect(x, y, cellWidth, h));
            x += cellWidth + 12;
            rowHeight = std::max(rowHeight, h);
        }
        // -1 marks a row in which nothing was visible; it gets no gap. A row whose items are 0
        // high still counts as a row.
        if (rowHeight < 0)
            continue;
        y += rowHeight + 12;
        any = true;
    }
    const QMargins m = contentsMargins();
    // Takes back the gap added after the last row. Rows of 100 and 80 bring `y` to 112 + 92 = 204,
    // and 204 - 12 = 192 is 100 + 12 + 80.
    return (any ? y - 12 : area.y()) - rect.y() + m.bottom();
}

} // namespace dpr
