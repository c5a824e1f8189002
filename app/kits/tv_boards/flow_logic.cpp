/*
 * Works out the sizes, page positions, colours and short texts that the flow board's panels ask
 * for, without drawing anything. Page sizes come from a content height, and pageOf turns the
 * running tick into one of the resulting pages. The card grid takes two calls: grid gives the page
 * size, then gridRows needs the number of cards on that page. The one state kept between calls is
 * the map of arrow outlines with its counter, which has no lock and so belongs to a single thread.
 */
#include "kits/tv_boards/flow_board.h"

#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"
#include "ui/theme/palette_table.h"

#include <QHash>

#include <cmath>

namespace tvb_flow_logic {

struct OutlineKey {
    qreal w;
    qreal h;
    bool notch;
    bool operator==(const OutlineKey &) const = default;
};

// Sits in the key's own namespace, where QHash finds it by argument-dependent lookup. Equality is
// exact, so widths that differ by a rounding step are kept as separate outlines.
size_t qHash(const OutlineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.w, key.h, key.notch);
}

struct Outlines {
    QHash<OutlineKey, QPainterPath> paths;
    int made = 0;
};

Outlines &outlines()
{
    static Outlines kept;
    return kept;
}

} // namespace tvb_flow_logic

namespace tfl = tvb_flow_logic;

QColor tvb::flow::tone(const QString &word)
{
    // Colour names, not states: a palette by name.
    static constexpr KPaletteRow<QRgb> kTones[] = {
        {u"cyan", boards_style::kFlowLogicToneCyanSkyBlue},
        {u"blue", boards_style::kFlowLogicToneBlueDodgerBlue},
        {u"green", boards_style::kFlowLogicToneGreenMediumSeaGreen},
        {u"amber", boards_style::kFlowLogicToneAmberGoldenrod},
        {u"red", boards_style::kFlowLogicToneRedCrimson},
        {u"purple", boards_style::kFlowLogicTonePurpleMediumSlateBlue},
    };
    return QColor(kPaletteOf(kTones, word, boards_style::kFlowLogicToneLightSlateGray));
}

QString tvb::flow::panelTitle(const QStringList &texts)
{
    return texts.isEmpty() ? QString() : texts.first();
}

QString tvb::flow::panelCaption(const QStringList &texts, int pages, qint64 tick)
{
    QString caption = texts.size() >= 2 ? texts.at(1) : QString();
    if (pages > 1)
        caption += QStringLiteral(" · %1/%2").arg(pageOf(tick, pages) + 1).arg(pages);
    return caption;
}

tvb::flow::Layout tvb::flow::layout(const QString &panel)
{
    if (panel == u"zvr")
        return Layout::Zvr;
    if (panel == u"logistics")
        return Layout::Logistics;
    if (panel == u"cmr")
        return Layout::Cmr;
    if (panel == u"dx")
        return Layout::Dx;
    if (panel == u"tasks")
        return Layout::Tasks;
    return Layout::Gauge;
}

int tvb::flow::pageOf(qint64 tick, int pages)
{
    if (pages <= 1)
        return 0;
    // In C++ the remainder takes the sign of the tick, hence the second step: tick -1 of 3 pages
    // gives -1, then 2, so page 2.
    return int(((tick % pages) + pages) % pages);
}

qsizetype tvb::flow::barsPerPage(qreal height)
{
    return std::max<qsizetype>(1, qsizetype(std::floor((height - 6) / 40)));
}

qsizetype tvb::flow::rowsPerPage(qreal height)
{
    return std::max<qsizetype>(1, qsizetype(std::floor(height / 36)));
}

qsizetype tvb::flow::cardsPerLane(qreal height)
{
    // The 6 is added back because the last card needs no gap below it: a lane 347 high leaves 300,
    // which is 3 cards.
    return std::max<qsizetype>(1, qsizetype(std::floor((height - 39 - 14 + 6) / 100)));
}

tvb::flow::Columns tvb::flow::listColumns(qreal width)
{
    // What the code (72), the status (116) and four gaps of 9 leave over. listRow places its cells
    // with the same numbers, so both must change together. A width of 1000 leaves 776: value
    // 168.3, meter 140.2, title 467.5.
    const qreal free = width - 72 - 116 - 36;
    Columns columns;
    columns.value = std::max<qreal>(100, 0.36 * free / 1.66);
    columns.meter = std::max<qreal>(70, 0.3 * free / 1.66);
    columns.title = std::max<qreal>(0, free - columns.value - columns.meter);
    return columns;
}

tvb::flow::Grid tvb::flow::grid(int perRow, qreal height, qreal cardHeight)
{
    Grid result;
    if (perRow != 3) {
        result.margin = 9;
        result.gap = 8;
    }
    // n rows need only n - 1 gaps, so one gap is added before dividing: 3 per row, height 330 and
    // cards 100 high give (330 - 16 + 7) / 107 = 3 rows, a page of 9.
    const qreal fit =
        std::floor((height - 2 * result.margin + result.gap) / (cardHeight + result.gap));
    // The cap is applied before the cast, since converting a value beyond the range of int is
    // undefined behaviour.
    result.rows = std::max(1, std::isfinite(fit) ? int(std::min<qreal>(fit, 999)) : 1);
    result.pageSize = qsizetype(std::max(1, perRow)) * result.rows;
    return result;
}

std::pair<int, qreal> tvb::flow::gridRows(const Grid &grid, int perRow, qsizetype cards,
                                          qreal height, qreal cardHeight, bool stretch)
{
    int rows = grid.rows;
    if (!stretch) {
        // Rounds up, so 5 cards at 2 per row fill 3 rows.
        const int filled = int((cards + perRow - 1) / std::max(1, perRow));
        rows = std::max(1, std::min(rows, filled));
        return {rows, cardHeight};
    }
    const qreal each = (height - 2 * grid.margin - qreal(rows - 1) * grid.gap) / qreal(rows);
    return {rows, std::max<qreal>(0, each)};
}

QPainterPath tvb::flow::arrowOutline(QSizeF size, bool notch)
{
    tfl::Outlines &kept = tfl::outlines();
    const tfl::OutlineKey key{size.width(), size.height(), notch};
    const auto found = kept.paths.constFind(key);
    if (found != kept.paths.constEnd())
        return *found;
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0, 8);
    path.lineTo(w - 12, 8);
    path.lineTo(w, h / 2);
    path.lineTo(w - 12, h - 8);
    path.lineTo(0, h - 8);
    path.lineTo(notch ? 10 : 0, h / 2);
    path.closeSubpath();
    // Stages come in a handful of sizes; a resize of the window brings new ones.
    if (kept.paths.size() > 64)
        kept.paths.clear();
    kept.paths.insert(key, path);
    // Counts misses only; an outline made again after the map was cleared counts again.
    ++kept.made;
    return path;
}

int tvb::flow::arrowOutlinesMade()
{
    return tfl::outlines().made;
}

qreal tvb::flow::sweepDegrees(double percent)
{
    return 360.0 * std::clamp(std::isfinite(percent) ? percent / 100 : 0.0, 0.0, 1.0);
}

qreal tvb::flow::meterShare(double percent)
{
    return std::clamp(std::isfinite(percent) ? percent / 100 : 0.0, 0.0, 1.0);
}

qreal tvb::flow::stepPercent(double value, double largest)
{
    const double top = std::max(1.0, std::isfinite(largest) ? largest : 1.0);
    const double share = std::isfinite(value) ? value / top * 100 : 0;
    // A small step keeps a visible bar: 2 of 120 is 1.7 and becomes 4, while 30 of 120 stays 25.
    return std::clamp(share, 4.0, 100.0);
}

qint64 tvb::flow::secondsLeft(const QDateTime &nextAt, qint64 nowMs)
{
    if (!nextAt.isValid())
        return 0;
    const qint64 left = nextAt.toMSecsSinceEpoch() - nowMs;
    // The last 999 milliseconds already read 0.
    return left > 0 ? left / 1000 : 0;
}

QStringList tvb::flow::clockTexts(const QDateTime &jst)
{
    const QDate date = jst.date();
    const QTime time = jst.time();
    return {tvb::two(time.hour()) + u':' + tvb::two(time.minute()) + u':' + tvb::two(time.second()),
            QStringLiteral("JST · %1/%2/%3")
                .arg(date.year())
                .arg(tvb::two(date.month()), tvb::two(date.day()))};
}

QList<std::pair<QString, bool>> tvb::flow::refreshSpans(const QHash<QString, QString> &copy,
                                                        const QString &updated, qint64 left)
{
    const auto word = [&copy](const char *key) { return copy.value(QLatin1String(key)); };
    return {{word("updated") + u' ', false},
            {updated, true},
            {QStringLiteral(" · ") + word("refresh") + u' ', false},
            {QString::number(left), true},
            {word("seconds"), false}};
}
