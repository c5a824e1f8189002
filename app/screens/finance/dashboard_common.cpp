/*
 * Draws and lays out the building blocks of the finance dashboards: a gradient hero, titled
 * panels, metric tiles, a table that scrolls sideways, bar lists and responsive columns. Heights
 * depend on widths throughout: a widget reports heightForWidth, the grid layout asks for it, and
 * the painting then repeats the same arithmetic with the same fonts. Measuring and painting must
 * therefore be changed together, or text is cut or leaves holes. Widgets that paint their own text
 * ask for a new layout when the text scale changes. Tiles and columns share one grid layout and
 * differ in their gap and in the function that picks the cells per line.
 */
#include "screens/finance/dashboard_common.h"

#include "screens/finance/finance_style.h"
#include "ui/kit/cards.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/runtime/screen.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QScrollBar>
#include <QToolButton>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace dashboard_common {

constexpr int kTileMinWidth = 230;
constexpr int kTileGap = 12;
constexpr int kTilesMax = 4;
// From this width on DashboardColumns puts two children side by side; below it they are stacked.
constexpr int kColumnsFrom = 950;
constexpr int kColumnGap = 16;
constexpr int kBarIcon = 22;

constexpr int kHeroRadius = 18;
constexpr int kHeroPadding = 22;
constexpr int kHeroIcon = 36;
constexpr int kHeroIconGap = 16;
constexpr int kHeroTitlePx = 25;
/// The smallest size the title shrinks to so that its longest word fits on one line.
constexpr int kHeroTitleMinPx = 16;
constexpr int kHeroLineGap = 6;
constexpr int kHeroSubtitlePx = 14;

constexpr int kPanelTitlePx = 18;
constexpr int kPanelSubtitlePx = 13;
constexpr int kPanelSubtitleGap = 4;
constexpr int kPanelChildGap = 14;

constexpr int kTileLabelPx = 13;
constexpr int kTileValuePx = 25;
constexpr int kTileHintPx = 12;
constexpr int kTileValueGap = 9;
constexpr int kTileHintGap = 5;

// A number of characters, compared with the heading's length, while the table sizes below are in
// pixels.
constexpr int kTableWideHeading = 26;
constexpr int kTableHeadingBox = 200;
constexpr int kTableCellWrap = 280;
constexpr int kTableColumnGap = 24;
constexpr int kTableSide = 12;
constexpr int kTableRowMin = 54;
constexpr int kTableRowMax = 110;
constexpr int kTableHeadMin = 44;
constexpr int kTablePadding = 10;
constexpr int kTablePx = 13;

constexpr int kBarLabel = 84;
constexpr int kBarLabelGap = 10;
constexpr int kBarDisplayGap = 12;
constexpr int kBarDisplay = 150;
constexpr int kBarHeight = 12;
constexpr int kBarRadius = 6;
constexpr int kBarRowGap = 12;
constexpr int kBarPx = 13;

// Allows breaks inside a word too, so a long text without spaces stays within its box.
constexpr int kWrapFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere;

// The height of `text` wrapped to `width`. The box is 100000 high so that it doesn't limit the
// result, and at least 1 wide, as callers may subtract margins down to nothing. An empty text
// counts as one line, which keeps its place in the block.
int textHeight(const QFont &font, const QString &text, int width)
{
    if (text.isEmpty())
        return QFontMetrics(font).height();
    return QFontMetrics(font)
        .boundingRect(QRect(0, 0, std::max(1, width), 100000), kWrapFlags, text)
        .height();
}

// The width without wrapping: the widest of the lines that the text's own line breaks make.
int textWidth(const QFont &font, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, QFontMetrics(font).horizontalAdvance(line));
    return widest;
}

/// The hero's title: its font, at its size or smaller down to `kHeroTitleMinPx` until the
/// longest word fits `width`, and the wrap flags that break between words only (inside a word
/// only when even the smallest size leaves one too long).
struct HeroTitle {
    QFont font;
    int flags = kWrapFlags;
};

// Tries the sizes 25, 24 and so on down to 16, at most ten of them, and takes the first at which
// each word fits. The loop has no condition of its own; the check against the smallest size ends
// it. A title without words fits at once and keeps the full size. Font and flags are returned
// together because heroTitleHeight and the painting must use the same pair.
HeroTitle heroTitle(const QString &title, int width)
{
    const QStringList words =
        title.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    for (int px = kHeroTitlePx;; --px) {
        QFont font = KKitStyle::font(px, QFont::ExtraBold);
        const QFontMetrics metrics(font);
        const bool fits = std::all_of(words.cbegin(), words.cend(), [&](const QString &word) {
            return metrics.horizontalAdvance(word) <= width;
        });
        if (fits)
            return {font, Qt::TextWordWrap};
        if (px <= kHeroTitleMinPx)
            return {font, kWrapFlags};
    }
}

int heroTitleHeight(const HeroTitle &title, const QString &text, int width)
{
    return QFontMetrics(title.font)
        .boundingRect(QRect(0, 0, std::max(1, width), 100000), title.flags, text)
        .height();
}

/// The painted inside of a metric tile: caption, figure and hint, wrapping in the tile's width.
class MetricBody final : public QWidget {
public:
    explicit MetricBody(area::finance::DashboardMetric metric, QWidget *parent = nullptr)
        : QWidget(parent), m_metric(std::move(metric))
    {
        setObjectName(QStringLiteral("dashboard-metric"));
        // The text is painted, not held by labels, so assistive tools get it here, as "label:
        // value (hint)" or without the brackets when there is no hint.
        setAccessibleName(m_metric.hint.isEmpty()
                              ? m_metric.label + QStringLiteral(": ") + m_metric.value
                              : m_metric.label + QStringLiteral(": ") + m_metric.value +
                                    QStringLiteral(" (") + m_metric.hint + QStringLiteral(")"));
        QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
        policy.setHeightForWidth(true);
        setSizePolicy(policy);
        KKitStyle::followTextScale(this, [this] { updateGeometry(); });
    }
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    // Adds the same fonts, gaps and order that paintEvent walks through, the optional hint
    // included; a change in one needs the same change in the other.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        int h = textHeight(labelFont(), m_metric.label, width) + kTileValueGap +
                textHeight(valueFont(), m_metric.value, width);
        if (!m_metric.hint.isEmpty())
            h += kTileHintGap + textHeight(hintFont(), m_metric.hint, width);
        return h;
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // The smallest tile width less the card's margins of 14 on both sides: 230 - 28 = 202.
        const int w = kTileMinWidth - 28;
        return {w, heightForWidth(w)};
    }
    [[nodiscard]] QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::TextAntialiasing);
        const int w = width();
        int y = 0;
        // Paints one wrapped text at `y` and moves `y` below it, so the order of the calls is the
        // order on the tile; the gaps are added between them.
        const auto draw = [&](const QFont &font, const QColor &color, const QString &text) {
            const int h = textHeight(font, text, w);
            p.setFont(font);
            p.setPen(color);
            p.drawText(QRect(0, y, w, h), kWrapFlags, text);
            y += h;
        };
        draw(labelFont(), m_metric.color, m_metric.label);
        y += kTileValueGap;
        draw(valueFont(), m_metric.color, m_metric.value);
        if (!m_metric.hint.isEmpty()) {
            y += kTileHintGap;
            draw(hintFont(), finance_style::kSlate, m_metric.hint);
        }
    }

private:
    static QFont labelFont() { return KKitStyle::font(kTileLabelPx, QFont::Bold); }
    static QFont valueFont() { return KKitStyle::font(kTileValuePx, QFont::ExtraBold); }
    static QFont hintFont() { return KKitStyle::font(kTileHintPx); }

    area::finance::DashboardMetric m_metric;
};

/// A thin line between the parts of a card.
class Divider final : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), KTheme::kCardBorder);
    }
};

} // namespace dashboard_common

namespace area::finance {

namespace dc = dashboard_common;

// ---- grid layout

DashboardGridLayout::DashboardGridLayout(QWidget *parent, int gap, PerLine perLine)
    : KPlacingLayout(parent), m_gap(gap), m_perLine(std::move(perLine))
{
}

// Never less than 1, whatever the function returns or when none is set, because place() divides by
// it and steps through the items by it.
int DashboardGridLayout::perLine(int width) const
{
    return std::max(1, m_perLine ? m_perLine(width) : 1);
}

QSize DashboardGridLayout::sizeHint() const
{
    // Before the first layout there is no width yet, so the height is worked out for one tile's
    // width.
    const int width = geometry().width() > 0 ? geometry().width() : dc::kTileMinWidth;
    return {width, heightForWidth(width)};
}

QSize DashboardGridLayout::minimumSize() const
{
    return {0, 0};
}

int DashboardGridLayout::place(const QRect &rect, bool apply) const
{
    // Items that report themselves empty, such as hidden widgets, take no cell, so the ones after
    // them move up instead of leaving a hole.
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : items()) {
        if (!item->isEmpty())
            shown.append(item);
    }
    if (shown.isEmpty())
        return 0;
    const int width = std::max(0, rect.width());
    const int n = perLine(width);
    // Room for n cells and the n - 1 gaps between them: 1000 wide with four cells and a gap of 12
    // gives (1000 - 36) / 4 = 241.
    const double cell = std::max(0.0, double(width - (n - 1) * m_gap) / n);
    int y = rect.y();
    for (int first = 0; first < shown.size(); first += n) {
        const int last = std::min(int(shown.size()), first + n);
        int lineHeight = 0;
        // The whole line is measured before any of it is placed, because its tallest cell sets the
        // height for the others.
        for (int i = first; i < last; ++i) {
            QLayoutItem *item = shown.at(i);
            const int h = item->hasHeightForWidth() ? item->heightForWidth(int(cell))
                                                    : item->sizeHint().height();
            lineHeight = std::max(lineHeight, h);
        }
        if (apply) {
            for (int i = first; i < last; ++i) {
                const int column = i - first;
                // Both edges are rounded from the exact position rather than adding up rounded
                // widths, so no error builds up along the line. At 700 wide with three cells and a
                // gap of 12 a cell is 225.33: the cells run 0 to 225, 237 to 463 and 475 to 700,
                // ending exactly at the right edge.
                const int x = rect.x() + int(std::lround(column * (cell + m_gap)));
                const int right = rect.x() + int(std::lround(column * (cell + m_gap) + cell));
                QLayoutItem *item = shown.at(i);
                const int h = item->hasHeightForWidth() ? item->heightForWidth(right - x)
                                                        : item->sizeHint().height();
                // Cells of one line share its height, so cards line up.
                item->setGeometry(QRect(x, y, right - x, std::max(h, lineHeight)));
            }
        }
        y += lineHeight;
        if (last < shown.size())
            y += m_gap;
    }
    return y - rect.y();
}

// ---- hero

DashboardHero::DashboardHero(QString title, QString subtitle, QIcon icon, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_subtitle(std::move(subtitle)),
      m_icon(std::move(icon))
{
    setObjectName(QStringLiteral("dashboard-hero"));
    setAccessibleName(m_title);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    KKitStyle::followTextScale(this, [this] { updateGeometry(); });
}

// The text gets what is left beside the icon: at 400 wide, 400 - 44 - 36 - 16 = 304. paintEvent
// derives the same 304, so the title shrinks and wraps there as it did here. The icon's height is
// the least the content takes.
int DashboardHero::heightForWidth(int width) const
{
    const int textWidth =
        std::max(1, width - 2 * dc::kHeroPadding - dc::kHeroIcon - dc::kHeroIconGap);
    const int text = dc::heroTitleHeight(dc::heroTitle(m_title, textWidth), m_title, textWidth) +
                     dc::kHeroLineGap +
                     dc::textHeight(KKitStyle::font(dc::kHeroSubtitlePx), m_subtitle, textWidth);
    return 2 * dc::kHeroPadding + std::max(dc::kHeroIcon, text);
}

QSize DashboardHero::sizeHint() const
{
    return {400, heightForWidth(400)};
}

void DashboardHero::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), dc::kHeroRadius, dc::kHeroRadius);
    QLinearGradient ground(0, 0, width(), 0);
    const auto &colours = finance_style::kHeroGradient;
    // Spreads the colours evenly from left to right; three would stand at 0, 0.5 and 1. At least
    // two are needed, as the position is divided by their number less one.
    for (std::size_t i = 0; i < colours.size(); ++i)
        ground.setColorAt(qreal(i) / qreal(colours.size() - 1), colours[i]);
    p.fillPath(shape, ground);
    const int textX = dc::kHeroPadding + dc::kHeroIcon + dc::kHeroIconGap;
    const int textWidth = std::max(1, width() - textX - dc::kHeroPadding);
    const dc::HeroTitle heroTitle = dc::heroTitle(m_title, textWidth);
    const QFont &titleFont = heroTitle.font;
    const QFont subtitleFont = KKitStyle::font(dc::kHeroSubtitlePx);
    const int titleHeight = dc::heroTitleHeight(heroTitle, m_title, textWidth);
    const int subtitleHeight = dc::textHeight(subtitleFont, m_subtitle, textWidth);
    // The taller of icon and text is centred in the hero, and each of the two is then centred
    // within that block, so a hero stretched by its parent stays balanced.
    const int block = std::max(dc::kHeroIcon, titleHeight + dc::kHeroLineGap + subtitleHeight);
    const int top = (height() - block) / 2;
    m_icon.paint(&p, QRect(dc::kHeroPadding, top + (block - dc::kHeroIcon) / 2, dc::kHeroIcon,
                           dc::kHeroIcon));
    const int textTop = top + (block - titleHeight - dc::kHeroLineGap - subtitleHeight) / 2;
    p.setFont(titleFont);
    p.setPen(finance_style::kOnHero);
    p.drawText(QRect(textX, textTop, textWidth, titleHeight), heroTitle.flags, m_title);
    p.setFont(subtitleFont);
    p.setPen(finance_style::kHeroSubtitle);
    p.drawText(QRect(textX, textTop + titleHeight + dc::kHeroLineGap, textWidth, subtitleHeight),
               dc::kWrapFlags, m_subtitle);
}

// ---- panel

DashboardPanel::DashboardPanel(const QString &title, const QString &subtitle, QWidget *child,
                               QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboard-panel"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *card = new KCard(nullptr, QMargins(14, 14, 14, 14), false, this);
    outer->addWidget(card);
    auto *body = new QWidget(card);
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    KKitLabel *heading =
        kKitText(title, dc::kPanelTitlePx, QFont::ExtraBold, finance_style::kBrandBlue);
    heading->setObjectName(QStringLiteral("dashboard-panel-title"));
    column->addWidget(heading);
    if (!subtitle.isEmpty()) {
        column->addSpacing(dc::kPanelSubtitleGap);
        KKitLabel *below =
            kKitText(subtitle, dc::kPanelSubtitlePx, QFont::Normal, finance_style::kSlate);
        below->setObjectName(QStringLiteral("dashboard-panel-subtitle"));
        column->addWidget(below);
    }
    column->addSpacing(dc::kPanelChildGap);
    // The panel takes the child over through the widget tree and deletes it with itself. A null
    // child is allowed and leaves just the headings.
    if (child) {
        child->setParent(body);
        column->addWidget(child);
    }
    // A panel made taller than it needs (beside a taller one) keeps its content at the top.
    column->addStretch(1);
    card->setChild(body);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The content wraps, so the answer comes from the layout, which asks the card for its height at
// this width.
int DashboardPanel::heightForWidth(int width) const
{
    return layout()->heightForWidth(width);
}

QSize DashboardPanel::sizeHint() const
{
    return layout()->sizeHint();
}

QSize DashboardPanel::minimumSizeHint() const
{
    // No minimum of its own, so a narrow parent can squeeze the panel and its texts wrap instead
    // of forcing the page wider.
    return {0, 0};
}

// ---- metrics

DashboardMetrics::DashboardMetrics(const QList<DashboardMetric> &items, QWidget *parent)
    : QWidget(parent), m_items(items)
{
    setObjectName(QStringLiteral("dashboard-metrics"));
    // The cells per line are worked out again from the current width at each layout pass, so tiles
    // move between lines on a resize without being rebuilt.
    auto *grid = new DashboardGridLayout(this, dc::kTileGap, &DashboardMetrics::perLine);
    for (const DashboardMetric &item : items) {
        auto *tile = new KCard(nullptr, QMargins(14, 14, 14, 14), false, this);
        tile->setObjectName(QStringLiteral("dashboard-tile"));
        tile->setChild(new dc::MetricBody(item, tile));
        grid->addWidget(tile);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int DashboardMetrics::perLine(int width)
{
    // One to four tiles: 200 wide gives 1, 700 gives 3, 2000 gives 4. The gaps aren't counted, so
    // a tile can end up slightly below the 230: at 460 there are two of (460 - 12) / 2 = 224.
    return std::clamp(width / dc::kTileMinWidth, 1, dc::kTilesMax);
}

// Read back from the layout, so the tiles come in the order of the metrics they were built from.
QList<QWidget *> DashboardMetrics::tiles() const
{
    QList<QWidget *> out;
    for (int i = 0; i < layout()->count(); ++i) {
        if (QWidget *w = layout()->itemAt(i)->widget())
            out.append(w);
    }
    return out;
}

// ---- table

DashboardTable::DashboardTable(QStringList columns, const QList<QStringList> &rows, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_bar(new QScrollBar(Qt::Horizontal, this))
{
    setObjectName(QStringLiteral("dashboard-table"));
    // Rows are brought to the number of columns before measure() runs, since measuring and
    // painting index the cells by column without a check.
    for (const QStringList &row : rows)
        m_rows.append(cellsOf(row, int(m_columns.size())));
    QStringList lines{m_columns.join(QStringLiteral(" · "))};
    for (const QStringList &row : m_rows)
        lines.append(row.join(QStringLiteral(" · ")));
    setAccessibleName(lines.join(QLatin1Char('\n')));
    m_bar->setObjectName(QStringLiteral("dashboard-table-scroll"));
    m_bar->hide();
    // The cells are painted at an offset taken from the bar, so moving it needs nothing but a
    // repaint.
    connect(m_bar, &QScrollBar::valueChanged, this, [this] { update(); });
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    measure();
    KKitStyle::followTextScale(this, [this] {
        measure();
        updateGeometry();
        update();
    });
}

// Exactly `columns` cells: with three columns a row of two gets a dash as its third cell, and a
// row of four loses its last.
QStringList DashboardTable::cellsOf(const QStringList &row, int columns)
{
    QStringList out;
    for (int i = 0; i < columns; ++i)
        out.append(i < row.size() ? row.at(i) : QStringLiteral("—"));
    return out;
}

// Works out column widths first, then the heights of the head and rows, which depend on how the
// text wraps in those widths. It must run again when the text scale changes, as the other methods
// use the stored result.
void DashboardTable::measure()
{
    const QFont headFont = KKitStyle::font(dc::kTablePx, QFont::ExtraBold);
    const QFont cellFont = KKitStyle::font(dc::kTablePx);
    m_measure = {};
    int headText = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString &heading = m_columns.at(c);
        // A long heading is set in a box 200 wide and wraps; a shorter one keeps its full width.
        // Cells can widen the column up to 280: a heading 60 wide over cells of 90 and 400 gives
        // 280, and the longest cell wraps.
        const int headingWidth = heading.size() >= dc::kTableWideHeading
                                     ? dc::kTableHeadingBox
                                     : dc::textWidth(headFont, heading);
        headText = std::max(headText, dc::textHeight(headFont, heading, headingWidth));
        int width = headingWidth;
        for (const QStringList &row : m_rows)
            width =
                std::max(width, std::min(dc::kTableCellWrap, dc::textWidth(cellFont, row.at(c))));
        m_measure.widths.append(width);
    }
    m_measure.headHeight = std::max(dc::kTableHeadMin, headText + 2 * dc::kTablePadding);
    for (const QStringList &row : m_rows) {
        int text = 0;
        for (int c = 0; c < row.size(); ++c)
            text = std::max(text, dc::textHeight(cellFont, row.at(c), m_measure.widths.at(c)));
        // Text plus padding above and below, kept between 54 and 110: a text 16 high gives 54, one
        // of 60 gives 80, and one of 120 gives 110 and is clipped when painted.
        m_measure.rowHeights.append(
            std::clamp(text + 2 * dc::kTablePadding, dc::kTableRowMin, dc::kTableRowMax));
    }
}

// Column widths, the gaps between them and both side margins: columns of 100, 80 and 120 need 300
// + 48 + 24 = 372. Above this width the table stretches, below it it scrolls.
int DashboardTable::naturalWidth() const
{
    int width = 2 * dc::kTableSide;
    for (int w : m_measure.widths)
        width += w;
    if (!m_measure.widths.isEmpty())
        width += dc::kTableColumnGap * int(m_measure.widths.size() - 1);
    return width;
}

QList<int> DashboardTable::widthsFor(int width) const
{
    QList<int> widths = m_measure.widths;
    const int extra = width - naturalWidth();
    if (extra > 0 && !widths.isEmpty()) {
        // A table narrower than its room spreads the rest over its columns.
        const int each = extra / int(widths.size());
        for (int &w : widths)
            w += each;
        // The last column takes what the whole-number division leaves over. At 400 wide the extra
        // over 372 is 28, so three columns get 9 each and the last one 1 more: 100, 80 and 120
        // become 109, 89 and 130.
        widths.last() += extra - each * int(widths.size());
    }
    return widths;
}

int DashboardTable::tableHeight() const
{
    int height = m_measure.headHeight;
    for (int h : m_measure.rowHeights)
        height += h;
    return height;
}

int DashboardTable::heightForWidth(int width) const
{
    // Room for the scroll bar is added below the rows only at widths where the table overflows.
    return tableHeight() + (naturalWidth() > width ? m_bar->sizeHint().height() : 0);
}

QSize DashboardTable::sizeHint() const
{
    return {naturalWidth(), heightForWidth(naturalWidth())};
}

QSize DashboardTable::minimumSizeHint() const
{
    // No least width, since a narrow table scrolls sideways, but the full height, since it doesn't
    // scroll up and down by itself.
    return {0, tableHeight()};
}

void DashboardTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The bar's range is the part that doesn't fit: a table of 372 in a width of 300 can move by 0
    // to 72. A range of nothing also brings the offset back to 0 once the table fits.
    const int overflow = naturalWidth() - width();
    m_bar->setVisible(overflow > 0);
    m_bar->setRange(0, std::max(0, overflow));
    m_bar->setPageStep(width());
    m_bar->setSingleStep(24);
    const int barHeight = m_bar->sizeHint().height();
    m_bar->setGeometry(0, height() - barHeight, width(), barHeight);
}

void DashboardTable::wheelEvent(QWheelEvent *event)
{
    // Sideways wheels (and shift with the wheel) move the table; the page scrolls otherwise.
    const QPoint delta = event->angleDelta();
    const int sideways = delta.x() != 0                             ? delta.x()
                         : (event->modifiers() & Qt::ShiftModifier) ? delta.y()
                                                                    : 0;
    if (m_bar->isVisible() && sideways != 0) {
        // Half the wheel's angle in pixels: a usual step of 120 moves the table by 60, with the
        // sign turned so that a positive angle moves towards the start.
        m_bar->setValue(m_bar->value() - sideways / 2);
        event->accept();
        return;
    }
    // Left to the parent, so a plain wheel over the table, or any wheel when nothing is hidden,
    // still scrolls the page.
    event->ignore();
}

void DashboardTable::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::TextAntialiasing);
    const int offset = m_bar->isVisible() ? m_bar->value() : 0;
    const QList<int> widths = widthsFor(width());
    int total = 2 * dc::kTableSide;
    for (int w : widths)
        total += w;
    total += dc::kTableColumnGap * std::max(0, int(widths.size()) - 1);
    // From here on the coordinates are the table's own, starting at its first column, and the
    // offset no longer appears in the sums below.
    p.translate(-offset, 0);
    const int head = m_measure.headHeight;
    p.fillRect(QRect(0, 0, std::max(total, width()), head), finance_style::kTableHead);
    const QFont headFont = KKitStyle::font(dc::kTablePx, QFont::ExtraBold);
    const QFont cellFont = KKitStyle::font(dc::kTablePx);
    // The left edge of a column: with widths 109, 89 and 130 the columns start at 12, 145 and 258,
    // and the last one ends at 388, the side margin away from 400.
    const auto xOf = [&](int column) {
        int x = dc::kTableSide;
        for (int i = 0; i < column; ++i)
            x += widths.at(i) + dc::kTableColumnGap;
        return x;
    };
    p.setFont(headFont);
    p.setPen(finance_style::kBrandBlue);
    for (int c = 0; c < m_columns.size(); ++c) {
        const QRect box(xOf(c), 0, widths.at(c), head);
        p.drawText(box.adjusted(0, dc::kTablePadding, 0, -dc::kTablePadding),
                   dc::kWrapFlags | Qt::AlignVCenter, m_columns.at(c));
    }
    int y = head;
    p.setFont(cellFont);
    for (int r = 0; r < m_rows.size(); ++r) {
        const int h = m_measure.rowHeights.at(r);
        p.setPen(KTheme::kCardBorder);
        // The line is drawn at the top of a row, so it parts the first row from the head and none
        // follows the last.
        p.drawLine(0, y, std::max(total, width()), y);
        p.setPen(KTheme::kText);
        for (int c = 0; c < m_columns.size(); ++c) {
            const QRect box(xOf(c), y + dc::kTablePadding, widths.at(c), h - 2 * dc::kTablePadding);
            p.save();
            // A row is at most 110 high, so a longer cell is cut at its box instead of running
            // into the next row; the save and restore around it drop the clip again.
            p.setClipRect(box);
            p.drawText(box, dc::kWrapFlags | Qt::AlignVCenter, m_rows.at(r).at(c));
            p.restore();
        }
        y += h;
    }
}

// ---- bars

DashboardBarList::DashboardBarList(QList<DashboardBar> rows, QWidget *parent)
    : QWidget(parent), m_rows(std::move(rows))
{
    setObjectName(QStringLiteral("dashboard-bars"));
    QStringList lines;
    for (const DashboardBar &row : m_rows)
        lines.append(row.label + QStringLiteral(": ") + row.display);
    setAccessibleName(lines.join(QLatin1Char('\n')));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    KKitStyle::followTextScale(this, [this] { updateGeometry(); });
}

// The value that fills a whole track: the largest absolute value, but at least 1. That floor keeps
// the division in fillOf away from zero and stops a list of tiny values from looking full. Values
// that aren't finite are left out, or one infinity would empty all the other bars.
double DashboardBarList::scaleOf(const QList<DashboardBar> &rows)
{
    double scale = 1.0;
    for (const DashboardBar &row : rows) {
        if (std::isfinite(row.value))
            scale = std::max(scale, std::abs(row.value));
    }
    return scale;
}

// The filled share of the track, from 0 to 1, by size without sign: on a scale of 200 a value of
// -50 fills 0.25, and colorOf tells the sign. A zero or a value that isn't finite gives 0 and no
// bar is painted.
double DashboardBarList::fillOf(double value, double scale)
{
    if (!std::isfinite(value) || value == 0 || scale <= 0)
        return 0;
    return std::clamp(std::abs(value) / scale, 0.0, 1.0);
}

QColor DashboardBarList::colorOf(double value)
{
    return value < 0 ? finance_style::kRed : finance_style::kBrandBlue;
}

int DashboardBarList::rowHeight() const
{
    return std::max(dc::kBarHeight,
                    QFontMetrics(KKitStyle::font(dc::kBarPx, QFont::Bold)).height());
}

// The width plays no part, as labels and figures are shortened instead of wrapped. Three rows of
// 16 take 48 plus two gaps of 12, which is 72.
int DashboardBarList::heightForWidth(int) const
{
    if (m_rows.isEmpty())
        return 0;
    return int(m_rows.size()) * rowHeight() + int(m_rows.size() - 1) * dc::kBarRowGap;
}

QSize DashboardBarList::sizeHint() const
{
    // The fixed parts and a track 100 wide: 84 + 10 + 12 + 150 + 100 = 356.
    return {dc::kBarLabel + dc::kBarLabelGap + dc::kBarDisplayGap + dc::kBarDisplay + 100,
            heightForWidth(0)};
}

void DashboardBarList::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double scale = scaleOf(m_rows);
    const int rowH = rowHeight();
    const QFont labelFont = KKitStyle::font(dc::kBarPx);
    const QFont displayFont = KKitStyle::font(dc::kBarPx, QFont::Bold);
    const int barX = dc::kBarLabel + dc::kBarLabelGap;
    // The track gets what the label, the figure and their gaps leave, and shrinks to nothing
    // before either of those does.
    const int barWidth = std::max(0, width() - barX - dc::kBarDisplayGap - dc::kBarDisplay);
    int y = 0;
    for (const DashboardBar &row : m_rows) {
        p.setFont(labelFont);
        p.setPen(KTheme::kText);
        p.drawText(QRect(0, y, dc::kBarLabel, rowH), Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetrics(labelFont).elidedText(row.label, Qt::ElideRight, dc::kBarLabel));
        const QRectF track(barX, y + (rowH - dc::kBarHeight) / 2.0, barWidth, dc::kBarHeight);
        QPainterPath trackPath;
        trackPath.addRoundedRect(track, dc::kBarRadius, dc::kBarRadius);
        p.fillPath(trackPath, finance_style::kBarTrack);
        const double fill = fillOf(row.value, scale);
        if (fill > 0) {
            p.save();
            // Clipped to the track because a very short fill has smaller corners than the track
            // and would otherwise stick out at its rounded left end.
            p.setClipPath(trackPath);
            QPainterPath fillPath;
            fillPath.addRoundedRect(
                QRectF(track.x(), track.y(), track.width() * fill, track.height()), dc::kBarRadius,
                dc::kBarRadius);
            p.fillPath(fillPath, colorOf(row.value));
            p.restore();
        }
        p.setFont(displayFont);
        p.setPen(KTheme::kText);
        const QRect display(width() - dc::kBarDisplay, y, dc::kBarDisplay, rowH);
        // Shortened at its start, unlike the label, so the end of a long figure stays readable.
        p.drawText(
            display, Qt::AlignRight | Qt::AlignVCenter,
            QFontMetrics(displayFont).elidedText(row.display, Qt::ElideLeft, dc::kBarDisplay));
        y += rowH + dc::kBarRowGap;
    }
}

// ---- columns

DashboardColumns::DashboardColumns(const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("dashboard-columns"));
    auto *grid = new DashboardGridLayout(this, dc::kColumnGap, &DashboardColumns::perLine);
    // The columns take the children over, and none may be null, as each is used without a check.
    for (QWidget *child : children) {
        child->setParent(this);
        grid->addWidget(child);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int DashboardColumns::perLine(int width)
{
    return width >= dc::kColumnsFrom ? 2 : 1;
}

// Meant to be called from a chart's event handler: false means the event is not a tooltip request
// and is still the caller's to handle. `tipAt` gets the position within the chart; an empty answer
// hides a tip still showing from another spot, and the event counts as handled then too.
bool dashboardChartTip(QWidget *chart, QEvent *event, const std::function<QString(QPoint)> &tipAt)
{
    if (event->type() != QEvent::ToolTip)
        return false;
    auto *help = static_cast<QHelpEvent *>(event);
    const QString tip = tipAt(help->pos());
    if (tip.isEmpty())
        QToolTip::hideText();
    else
        QToolTip::showText(help->globalPos(), tip.toHtmlEscaped(), chart);
    return true;
}

// Stacks the children with `gap` between them in a new widget, which becomes their parent. The
// widget itself has none, so the caller must place it in a layout or delete it.
QWidget *dashboardColumn(const QList<QWidget *> &children, int gap, const QString &name)
{
    auto *host = new QWidget;
    if (!name.isEmpty())
        host->setObjectName(name);
    auto *layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(gap);
    for (QWidget *child : children)
        layout->addWidget(child);
    return host;
}

QWidget *dashboardDivider()
{
    return new dc::Divider;
}

// The button is returned without a parent, for the caller to place. The tooltip is escaped because
// it can show rich text, while the accessible name takes the text as it is.
QToolButton *dashboardBarButton(const QString &name, const QString &icon, const QString &tip)
{
    auto *button = new QToolButton;
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setIcon(KIcons::named(icon, KTheme::kText));
    button->setIconSize(QSize(dc::kBarIcon, dc::kBarIcon));
    button->setToolTip(tip.toHtmlEscaped());
    button->setAccessibleName(tip);
    return button;
}

void dashboardPullRefresh(KScreen *screen, QAbstractScrollArea *scroll,
                          std::function<void()> refresh)
{
    // Earlier pull handlers are deleted at once, before the new one is attached, so calling this
    // again after a rebuild doesn't leave two reacting to one pull. Only direct children are
    // looked at, so one that belongs to a widget deeper inside the screen is kept.
    for (KPullRefresh *pull :
         screen->findChildren<KPullRefresh *>(QString(), Qt::FindDirectChildrenOnly))
        delete pull;
    KPullRefresh::onScreen(screen, scroll, std::move(refresh));
}

} // namespace area::finance
