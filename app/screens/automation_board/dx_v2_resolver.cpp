/*
 * Turns a snapshot's resolver record into plain display values and those values into widgets.
 * `dxResolverPanel` builds the panel from a face; `dxRefreshResolverPanel` later writes a new face
 * into the same widgets, which it finds by object name, so the names set while building must stay
 * in step with the lookups. Both take their face from `rvFace` and their figures from
 * `dxStatStack`, so a built panel and a refreshed one agree. A refresh cannot add or remove a
 * list: it returns false and leaves the panel as it was. The figures sit in a `DxStatRow`, which
 * picks its columns from the widest text.
 */
#include "screens/automation_board/dx_v2_resolver.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/automation_board_type.h"
#include "screens/automation_board/dx_v2_flow.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr double kRvStatRadius = 9;
// Margin and horizontal padding count on both sides in a tile's whole width, so changing either
// also moves the widths at which `DxStatRow` breaks into fewer columns.
constexpr int kRvStatMargin = 3;
constexpr int kRvStatPadX = 10;
constexpr int kRvStatPadY = 8;
constexpr double kRvStatLabel = 10.5;
constexpr double kRvStatValue = 22;
constexpr int kRvStatsBelow = 8;
constexpr int kRvRoutingSpace = 6;
constexpr int kRvListGap = 7;

// One named placeholder of a text, as a JSON string; numbers are formatted before they come here.
std::pair<QString, kjson::Value> rvArg(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), kjson::Value(kjson::jstr(value))};
}

QString rvCount(const DxFmt &f, qsizetype n)
{
    return f.n(double(n));
}

} // namespace

// Report 42 titled "Late sync" gives "#42 Late sync".
QString dxReportText(const DxReportRecord &report)
{
    return u'#' + QString::number(report.id) + u' ' + report.title;
}

DxResolverFace DxResolverFace::of(const DxResolverRecord &resolver, const DxText &t, const DxFmt &f,
                                  qint64 now)
{
    const QString &account = resolver.account;
    const auto repId = [](const DxReportRecord &report) {
        return QStringLiteral("rep:") + QString::number(report.id);
    };

    DxResolverFace face;
    // The order must match `kRvLabels`, as the panel pairs labels and figures by index.
    face.stats = {rvCount(f, resolver.now.size()), rvCount(f, resolver.queue.size()),
                  f.n(resolver.awaitingTotal), f.n(resolver.resolvedToday)};

    for (const DxReportRecord &report : resolver.now) {
        DxCardFace card;
        card.id = repId(report);
        card.title = dxReportText(report);
        card.accent = kViolet;
        if (!report.agent.isEmpty())
            card.chips.append({report.agent, kViolet});
        if (!report.step.isEmpty())
            card.chips.append({report.step, kMuted});
        if (!account.isEmpty())
            card.chips.append({account, DxC::acc(account)});
        // A start of 0 means none is known; without the check the card would show the whole value
        // of `now` as a duration.
        if (report.started >= 1)
            card.time = f.dur(now - report.started);
        if (report.etaSecs >= 1)
            card.time += QStringLiteral(" / ~") + f.dur(report.etaSecs);
        face.cards.append(std::move(card));
    }

    // `mid` stops at the list's end, so a queue of 2 gives 2 rows and one of 9 gives 4, while the
    // figure above still counts all 9.
    for (const DxReportRecord &report : resolver.queue.mid(0, kQueueRows)) {
        DxRowFace row;
        row.id = repId(report);
        row.pos = QString::number(report.pos);
        row.text = dxReportText(report);
        face.queue.append(std::move(row));
    }

    face.routing =
        t("rv_routing", {rvArg("l", f.n(resolver.light)), rvArg("h", f.n(resolver.heavy)),
                         rvArg("m", f.n(resolver.moved))});
    // An average below one second counts as none, and the line ends after the counts.
    if (resolver.avgSecs >= 1)
        face.routing += QStringLiteral(" · ") + t("rv_avg", {rvArg("t", f.dur(resolver.avgSecs))});

    for (const DxReportRecord &report : resolver.history.mid(0, kHistoryRows)) {
        DxRowFace row;
        row.id = repId(report);
        // The glyph text draws the marks as the check and close icons.
        row.pos = report.ok ? QStringLiteral("✓") : QStringLiteral("✗");
        // The mark's colour follows the same flag as the mark, so the two cannot disagree.
        row.posColor = report.ok ? kGreen : kRed;
        row.text = dxReportText(report);
        row.time = f.when(report.ended);
        face.history.append(std::move(row));
    }
    return face;
}

// --- figure tile -----------------------------------------------------------------------------

KKpiStack dxStatStack(const QString &label, const QString &value, const QStringList &families,
                      const QStringList &fallback)
{
    const DxStyle labelStyle = dxTs(families, kRvStatLabel, kMuted, 0, 600);
    const DxStyle valueStyle = dxMono(fallback, kRvStatValue, kText, 700);
    KKpiStack stack;
    stack.ground = QColor::fromRgba(kButton);
    stack.line = QColor::fromRgba(kLine);
    stack.radius = kRvStatRadius;
    stack.inset = kRvStatMargin;
    stack.pad = kRvStatPadX;
    stack.padY = kRvStatPadY;
    stack.onBaselines = true;
    // Cutting through `dxFit` lets a living `DxCutWatch` note a label or value that does not fit.
    stack.cut = dxFit;
    stack.lines = {KKpiLine{label, labelStyle.font, labelStyle.color},
                   KKpiLine{value, valueStyle.font, valueStyle.color}};
    // The two line heights are added before rounding up, then padding and margin come on for top
    // and bottom: 2 * 8 + 2 * 3 = 22 pixels besides the text.
    const int height = int(std::ceil(QFontMetricsF(labelStyle.font).height() +
                                     QFontMetricsF(valueStyle.font).height())) +
                       2 * kRvStatPadY + 2 * kRvStatMargin;
    stack.size = {80, height};
    // Only the frame, 2 * (3 + 10) = 26 pixels: a tile may shrink until its texts are cut.
    stack.minimum = {2 * (kRvStatMargin + kRvStatPadX), height};
    stack.policy = QSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    stack.accessibleName = label + u' ' + value;
    return stack;
}

KKpiTile *dxStatTile(const QString &label, const QString &value, const QStringList &families,
                     const QStringList &fallback, QWidget *parent)
{
    auto *tile = new KKpiTile(dxStatStack(label, value, families, fallback), parent);
    tile->setObjectName(QStringLiteral("dx2_rv_stat"));
    return tile;
}

// Reads the texts and fonts the tile holds now, so the answer changes when `setStack` gives it a
// longer value. Texts 40.2 and 61.5 wide need 62 + 26 + 1 = 89.
double dxStatWholeWidth(const KKpiTile &tile)
{
    double texts = 0;
    for (const KKpiLine &line : tile.stack()->lines)
        texts = std::max(texts, QFontMetricsF(line.font).horizontalAdvance(line.text));
    return std::ceil(texts) + 2 * (kRvStatMargin + kRvStatPadX) + 1;
}

// --- figure row ------------------------------------------------------------------------------

DxStatRow::DxStatRow(QList<KKpiTile *> tiles, QWidget *parent)
    : QWidget(parent), m_tiles(std::move(tiles))
{
    setObjectName(QStringLiteral("dx2_rv_stats"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on the columns and these on the width, so a layout has to ask for the
    // height at each width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // From here the row owns the tiles and deletes them with itself.
    for (KKpiTile *tile : std::as_const(m_tiles))
        tile->setParent(this);
}

// Four tiles are tried as 4, then (4 + 1) / 2 = 2, then 1 a row. If the widest needs 89, a width
// of 360 gives each 90 and keeps four; 300 gives only 75, so there are two of 150.
int DxStatRow::columns(int width) const
{
    double widest = 0;
    for (const KKpiTile *tile : m_tiles)
        widest = std::max(widest, dxStatWholeWidth(*tile));
    const int n = std::max(1, int(m_tiles.size()));
    // All in one row, else half of them (two rows of two), else one a row.
    for (int cols = n; cols > 1; cols = (cols + 1) / 2) {
        if (width / double(cols) >= widest)
            return cols;
    }
    return 1;
}

int DxStatRow::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int cols = columns(width);
    // Rounded up, so that a last row only partly filled counts: 5 tiles in 3 columns take (5 + 3 -
    // 1) / 3 = 2 rows.
    const int rows = int((m_tiles.size() + cols - 1) / cols);
    // The first tile's height stands for all, here and in `place`, so the height asked for and the
    // rows set agree.
    return rows * m_tiles.first()->sizeHint().height();
}

QSize DxStatRow::sizeHint() const
{
    // Before the row has a width, 320 is assumed, so the hint has a usable height.
    const int w = width() > 0 ? width() : 320;
    return QSize(w, heightForWidth(w));
}

QSize DxStatRow::minimumSizeHint() const
{
    return QSize(0, heightForWidth(width() > 0 ? width() : 320));
}

void DxStatRow::setStacks(const QList<KKpiStack> &stacks)
{
    // Taken before any tile changes, because `columns` measures the texts the tiles hold.
    const int before = columns(width());
    bool changed = false;
    for (qsizetype i = 0; i < m_tiles.size() && i < stacks.size(); ++i) {
        const KKpiStack &shown = *m_tiles[i]->stack();
        // Only texts are compared: a stack that differs in font or colour alone counts as the
        // same. A change of font families changes the wall's `frameKey`, which builds new tiles.
        const bool same = std::equal(
            shown.lines.begin(), shown.lines.end(), stacks[i].lines.begin(), stacks[i].lines.end(),
            [](const KKpiLine &a, const KKpiLine &b) { return a.text == b.text; });
        if (same)
            continue;
        m_tiles[i]->setStack(stacks[i]);
        changed = true;
    }
    // A longer value may no longer fit its share of the width; otherwise the tiles stay where they
    // are.
    if (changed && columns(width()) != before)
        place();
}

void DxStatRow::resizeEvent(QResizeEvent *)
{
    place();
}

void DxStatRow::place()
{
    if (m_tiles.isEmpty())
        return;
    const int cols = columns(width());
    const int h = m_tiles.first()->sizeHint().height();
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int c = int(i % cols);
        const int r = int(i / cols);
        // Both edges come from the full width, so neighbours meet and the last tile ends at the
        // row's edge: 322 in four columns gives 0, 80, 161, 241, 322.
        const int x0 = width() * c / cols;
        const int x1 = width() * (c + 1) / cols;
        m_tiles[i]->setGeometry(x0, r * h, x1 - x0, h);
    }
    // A new column count needs another height. Asking only when it differs keeps a resize from
    // starting one layout pass after another.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

// --- panel -----------------------------------------------------------------------------------

namespace {

// In the order of `DxResolverFace::stats`; its length is also the tile count a refresh expects.
constexpr const char *kRvLabels[] = {"rv_now", "rv_queue", "rv_awaiting", "rv_done_today"};

DxResolverFace rvFace(const DxV2Screen &screen)
{
    // Before the first snapshot the panel shows an empty record, with zero figures and no lists.
    static const DxResolverRecord none;
    const DxResolverRecord &resolver = screen.page() ? screen.page()->resolver : none;
    return DxResolverFace::of(resolver, screen.t(), screen.f(), DxFmt::nowS());
}

} // namespace

QWidget *dxResolverPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    const DxText t = screen.t();
    const QStringList fam = screen.families();
    const QStringList fallback = screen.fb();
    // Not const, as its lists are moved into the widgets below.
    DxResolverFace face = rvFace(screen);

    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);

    QList<KKpiTile *> tiles;
    for (qsizetype i = 0; i < qsizetype(std::size(kRvLabels)); ++i)
        tiles.append(dxStatTile(t(kRvLabels[i]), face.stats.value(i), fam, fallback));
    col->addWidget(new DxStatRow(std::move(tiles)));
    col->addSpacing(kRvStatsBelow);

    // An empty list gets no widget at all; a refresh reads a missing widget as "was empty".
    if (!face.cards.isEmpty()) {
        auto *cards = new DxNowList(screen, std::move(face.cards));
        cards->setObjectName(QStringLiteral("dx2_rv_now"));
        col->addWidget(cards);
        col->addSpacing(kRvListGap);
    }
    if (!face.queue.isEmpty()) {
        auto *queue = new DxNowList(screen, std::move(face.queue));
        queue->setObjectName(QStringLiteral("dx2_rv_queue"));
        col->addWidget(queue);
    }
    col->addSpacing(kRvRoutingSpace);
    auto *routing =
        dxWrap(face.routing, dxTs(fam, automation_board_type::kResolverRoutingPx, kMuted));
    routing->setObjectName(QStringLiteral("dx2_rv_routing"));
    col->addWidget(routing);
    col->addSpacing(kRvRoutingSpace);
    if (!face.history.isEmpty()) {
        col->addWidget(dxH3(t("rv_last"), fam));
        auto *history = new DxNowList(screen, std::move(face.history));
        history->setObjectName(QStringLiteral("dx2_rv_history"));
        col->addWidget(history);
    }
    col->addStretch(1);

    DxPanelHead head;
    head.title = t("s_resolver");
    return screen.panel(body, QStringLiteral("dx2_resolver"), head);
}

// Every check comes before the first change, so a false return leaves the panel whole for the
// caller to replace.
bool dxRefreshResolverPanel(QWidget *panel, DxV2Screen &screen)
{
    auto *stats = panel->findChild<DxStatRow *>(QStringLiteral("dx2_rv_stats"));
    auto *routing = panel->findChild<QLabel *>(QStringLiteral("dx2_rv_routing"));
    auto *cards = panel->findChild<DxNowList *>(QStringLiteral("dx2_rv_now"));
    auto *queue = panel->findChild<DxNowList *>(QStringLiteral("dx2_rv_queue"));
    auto *history = panel->findChild<DxNowList *>(QStringLiteral("dx2_rv_history"));
    DxResolverFace face = rvFace(screen);
    // A list that became empty or stopped being so changes the panel's shape.
    if (!stats || !routing || stats->tiles().size() != qsizetype(std::size(kRvLabels)) ||
        face.cards.isEmpty() != (cards == nullptr) || face.queue.isEmpty() != (queue == nullptr) ||
        face.history.isEmpty() != (history == nullptr))
        return false;
    const DxText t = screen.t();
    const QStringList fam = screen.families();
    const QStringList fallback = screen.fb();
    QList<KKpiStack> stacks;
    for (qsizetype i = 0; i < qsizetype(std::size(kRvLabels)); ++i)
        stacks.append(dxStatStack(t(kRvLabels[i]), face.stats.value(i), fam, fallback));
    stats->setStacks(stacks);
    if (cards)
        cards->setCards(std::move(face.cards));
    if (queue)
        queue->setRows(std::move(face.queue));
    if (history)
        history->setRows(std::move(face.history));
    if (routing->text() != face.routing)
        routing->setText(face.routing);
    return true;
}

} // namespace area::automation_board
