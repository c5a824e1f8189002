/*
 * Turns a page snapshot into key-figure tiles and a warning banner. dxKpiFaces words and colours
 * the figures, kpiLooks joins them with the screen's fonts and compact flag, and DxKpiLook::stack
 * makes the layout a tile draws. DxKpiStrip pairs looks and tiles by index and picks the number
 * per row by measuring the looks' texts, so measuring and painting must use the same fonts and
 * insets. On a new snapshot the strip takes fresh looks in place, while the banner is compared and
 * either kept or reported as outdated.
 */
#include "screens/automation_board/dx_v2_kpis.h"

#include "screens/automation_board/automation_board_palette.h"
#include "screens/automation_board/dx_v2_paint.h"
#include "screens/automation_board/dx_v2_parts.h"
#include "screens/automation_board/dx_v2_screen.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace area::automation_board {

namespace {

using namespace dx_palette;

constexpr int kKpiTileCount = 8;
constexpr int kKpiWallColumns = 8;
constexpr int kKpiWideFrom = 1400;
constexpr int kKpiMiddleFrom = 740;
constexpr double kKpiLabelSize = 10.5;
constexpr double kKpiLabelSpacing = 1.1;
constexpr double kKpiSubSize = 11;
constexpr double kKpiOfSize = 13;
constexpr double kKpiFigureGap = 2;
constexpr double kKpiStripeGlow = 12;
constexpr double kKpiSparkOpacity = 0.75;
constexpr int kKpiSparkRight = 8;
constexpr int kKpiSparkBottom = 6;
/// The room kept between the sparkline and the texts beside or under it.
constexpr int kKpiSparkGap = 4;
constexpr double kKpiBadBorder = 0.55;
constexpr int kKpiMinTileWidth = 60;

// The banner.
constexpr double kKpiAlertGround = 0.10;
constexpr double kKpiAlertBorder = 0.50;
constexpr double kKpiAlertRadius = 10;
constexpr int kKpiAlertPadX = 14;
constexpr int kKpiAlertPadY = 9;
constexpr int kKpiAlertBelow = 8;
constexpr double kKpiAlertText = 13;

struct KpiInsets {
    double left, top, right, bottom;
};
// Left, top, right and bottom. The accent stripe is painted inside the left inset, so with a
// stripe of 3 the texts start 10 after it here and 7 after it on a compact tile.
constexpr KpiInsets kKpiInsets{13, 10, 12, 8};
constexpr KpiInsets kKpiInsetsCompact{10, 7, 10, 6};

// Wraps the value as a JSON string, the form in which the text templates take their named
// arguments.
std::pair<QString, kjson::Value> kpiArg(const char *name, const QString &value)
{
    return {QString::fromLatin1(name), kjson::Value(kjson::jstr(value))};
}

/// A figure received as it stands followed by "%" ("—" when absent or null).
QString kpiAsReceivedPct(const std::optional<QString> &figure)
{
    return figure ? *figure + u'%' : QStringLiteral("—");
}

// Sends a whole count through the same number formatter as the received figures, so both kinds are
// written alike. The detour over double is exact up to 2^53.
QString kpiNOf(const DxFmt &f, qint64 v)
{
    return f.n(double(v));
}

} // namespace

// The stripe, its glow and the sparkline take their colour from here, so `bad` overrides them
// together while `color` keeps its own value.
QRgb DxKpiFace::accent() const
{
    return bad ? kRed : color;
}

qint64 dxNextReset(const DxQuotaRecord &quota)
{
    std::optional<qint64> next;
    for (const DxAccountRecord &account : quota.accounts) {
        if (account.free)
            continue;
        // An account with week left waits for its session reset; one whose week is used up waits
        // for the week reset. With resets at 5000 (session, week at 60) and 9000 (week, at 100)
        // the result is 5000. Times of 0 or below count as not known and never win the minimum.
        const qint64 at = account.weekWhole < 100 ? account.sessionReset : account.weekReset;
        if (at > 0 && (!next || at < *next))
            next = at;
    }
    return next.value_or(0);
}

// Both limits are inclusive: 1400 gives 8 and 1399 gives 4, 740 gives 4 and 739 gives 2. This is
// the upper bound by width alone; DxKpiStrip::columnsAt may lower it when texts need more room.
int dxKpiColumns(int width, bool wall)
{
    if (wall || width >= kKpiWideFrom)
        return kKpiWallColumns;
    return width >= kKpiMiddleFrom ? 4 : 2;
}

// Appends the same eight tiles in the same order whatever the snapshot lacks. DxKpiStrip::setLooks
// matches old and new tiles by index and refuses another count, so a tile left out under some
// condition would force a rebuild each time it came or went.
QList<DxKpiFace> dxKpiFaces(const DxV2Page &page, const DxText &t, const DxFmt &f, qint64 now)
{
    const DxKpisRecord &kpis = page.kpis;
    const DxQuotaRecord &quota = page.quota;
    const int h = DxDayPainter::hourNow(page.day0, now);
    const auto n = [&f](const std::optional<double> &figure) { return f.n(figure); };
    // Keeps the hours from 0 up to and including the current one: h = 14 leaves 15 values, indexes
    // 0 to 14. A shorter series comes back whole, as mid() stops at the end of the list.
    const auto upToNow = [h](const QList<double> &series) { return series.mid(0, h + 1); };

    const QString &motorKey = kpis.motor;
    // The motor's wording is looked up by its key. The second argument is what to show without
    // one: the raw key, or a dash when the key itself is empty.
    const QString motor = t.opt((QStringLiteral("motor_") + motorKey).toStdString(),
                                motorKey.isEmpty() ? QStringLiteral("—") : motorKey);
    QString cost = QStringLiteral("—");
    // A cost that was not sent stays a dash, which differs from a sent cost without a number,
    // shown as 0. The amount is rounded to whole units before formatting (12.6 becomes 13), and
    // infinity or NaN becomes 0 so that no such value reaches the formatter.
    if (kpis.aiCostSent) {
        const double usd = kpis.aiCostUsd.value_or(0.0);
        cost = f.n(std::isfinite(usd) ? std::round(usd) : 0.0);
    }
    const bool brake = page.brake;

    // Owner accounts are left out of both numbers, although dxNextReset does consider them. Five
    // accounts, one of them the owner's and two of the others free, read 2 of 4.
    qint64 counted = 0;
    qint64 free = 0;
    for (const DxAccountRecord &account : quota.accounts) {
        if (account.owner)
            continue;
        ++counted;
        if (account.free)
            ++free;
    }
    QString accountsLine = brake ? t("k_freio") + QStringLiteral(" · ") : QString();
    // The next reset goes first; the Codex share fills the line when no reset time is known. The
    // brake's words, when set, stand before either.
    if (const qint64 next = dxNextReset(quota); next > 0)
        accountsLine += t("a_reset", {kpiArg("t", f.when(next))});
    else if (quota.codex.present)
        accountsLine += QStringLiteral("Codex ") + f.pct(quota.codex.pct);

    QList<DxKpiFace> tiles;
    tiles.reserve(kKpiTileCount);
    DxKpiFace running;
    running.label = t("k_running");
    running.figure = n(kpis.running);
    running.sub = t("k_running_sub", {kpiArg("q", n(kpis.queue)), kpiArg("w", n(kpis.quotaWait))});
    running.color = kCyan;
    running.spark = upToNow(page.hours.started);
    tiles.append(running);

    DxKpiFace done;
    done.label = t("k_done");
    done.figure = n(kpis.doneToday);
    done.sub = t("k_done_sub", {kpiArg("f", n(kpis.failedToday)),
                                kpiArg("p", kpiAsReceivedPct(kpis.successPct))});
    // The colour follows the plain count failedCount, while the sub-line prints the optional
    // failedToday. An absent failedToday therefore does not decide the colour.
    done.color = kpis.failedCount <= 0 ? kGreen : kAmber;
    done.spark = upToNow(page.hours.done);
    tiles.append(done);

    DxKpiFace reports;
    reports.label = t("k_reports");
    reports.figure = n(kpis.reportsRunning);
    reports.sub =
        t("k_reports_sub", {kpiArg("q", n(kpis.reportsQueue)), kpiArg("w", n(kpis.reportsAwaiting)),
                            kpiArg("r", n(kpis.reportsResolvedToday))});
    reports.color = kViolet;
    tiles.append(reports);

    DxKpiFace slotTile;
    slotTile.label = t("k_slots");
    slotTile.figure = n(kpis.slotsUsed);
    slotTile.of = n(kpis.slotsTotal);
    slotTile.sub =
        t("k_slots_sub", {kpiArg("p", kpiAsReceivedPct(kpis.slotsFreePct)), kpiArg("m", motor)});
    slotTile.color = kBlue;
    tiles.append(slotTile);

    DxKpiFace machines;
    machines.label = t("k_machines");
    machines.figure = n(kpis.machinesOnline);
    machines.of = n(kpis.machinesKnown);
    // The sub-line tells how many machines are in the total but not among the known ones: 12 in
    // total with 9 known gives 3.
    machines.sub = t("k_machines_sub",
                     {kpiArg("n", kpiNOf(f, kpis.machinesTotalCount - kpis.machinesKnownCount))});
    machines.color = kGreen;
    tiles.append(machines);

    DxKpiFace ai;
    ai.label = t("k_ai");
    ai.figure = n(kpis.aiCallsToday);
    // Missing tokens are formatted as 0, unlike the tile's big figure, which hands its optional to
    // the formatter as it is.
    ai.sub = t("k_ai_sub",
               {kpiArg("n", f.compactOf(kpis.aiTokensToday.value_or(0.0))), kpiArg("c", cost)});
    ai.color = kPink;
    ai.tip = t("k_cost_note");
    tiles.append(ai);

    DxKpiFace crons;
    crons.label = t("k_crons");
    crons.figure = n(kpis.cronsFailing);
    crons.sub =
        t("k_crons_sub", {kpiArg("r", n(kpis.cronsRunning)), kpiArg("t", n(kpis.cronsTotal))});
    crons.color = kAmber;
    tiles.append(crons);

    DxKpiFace accounts;
    accounts.label = t("s_accounts");
    accounts.figure = kpiNOf(f, free);
    accounts.of = kpiNOf(f, counted);
    accounts.sub = accountsLine;
    accounts.color = kAmber;
    // The tile keeps amber as its colour; the flag makes accent() and the border red for as long
    // as the brake holds.
    accounts.bad = brake;
    tiles.append(accounts);
    return tiles;
}

std::optional<DxAlertFace> DxAlertFace::of(const DxV2Page &page, const DxText &t)
{
    if (page.brake)
        return DxAlertFace{t("k_freio"), kRed};
    if (page.staleSources.isEmpty())
        return std::nullopt;
    QStringList stale;
    // Each stale source goes by its translated name, with its raw key as the fallback, so a source
    // the texts do not know still appears in the warning.
    for (const QString &key : page.staleSources)
        stale.append(t.opt((QStringLiteral("src_") + key).toStdString(), key));
    return DxAlertFace{t("stale_src", {kpiArg("s", stale.join(QStringLiteral(", ")))}), kAmber};
}

// --- tile ------------------------------------------------------------------------------------

bool DxKpiLook::drawsSpark() const
{
    // A line needs two points. With the series cut at hour 0 there is a single value, so the
    // sparkline first appears at hour 1. Tiles that leave `spark` empty, such as reports or
    // machines, never draw one.
    return !compact && face.spark.size() >= 2;
}

// This font and the two below repeat the sizes, weights and spacing set in stack(). wholeWidth()
// measures with them, so a change on one side alone would make the strip choose columns for texts
// of another width.
QFont DxKpiLook::labelFont() const
{
    return dxTs(families, kKpiLabelSize, kMuted, kKpiLabelSpacing, 600).font;
}

QFont DxKpiLook::figureFont() const
{
    return dxMono(fallback, figureSize(), kText, 700).font;
}

QFont DxKpiLook::subFont() const
{
    return dxTs(families, kKpiSubSize, kMuted).font;
}

// Adds the insets to the widest of the three text rows, rounded up so that a fraction of a pixel
// does not cut a last letter. DxKpiStrip::columnsAt compares the result with the width of a cell.
int DxKpiLook::wholeWidth() const
{
    const KpiInsets in = compact ? kKpiInsetsCompact : kKpiInsets;
    double figure = QFontMetricsF(figureFont()).horizontalAdvance(face.figure);
    if (face.of)
        figure += QFontMetricsF(dxMono(fallback, kKpiOfSize, kMuted, 500).font)
                      .horizontalAdvance(QStringLiteral(" /") + *face.of);
    // The sparkline ends 8 from the tile's edge, inside the right inset of 12 that the return line
    // adds for every row, so that inset is taken off here. The extra is 4 + 90 - 12 + 8 = 90,
    // which makes the tile 13 + figure + 4 + 90 + 8 wide.
    if (drawsSpark())
        figure += kKpiSparkGap + kSparkWidth - in.right + kKpiSparkRight;
    // The label is measured in capitals because stack() paints it in capitals, which are wider.
    const double text =
        std::max({QFontMetricsF(labelFont()).horizontalAdvance(face.label.toUpper()), figure,
                  QFontMetricsF(subFont()).horizontalAdvance(face.sub)});
    return int(std::ceil(in.left + text + in.right));
}

QRectF DxKpiLook::sparkRect(QSizeF size) const
{
    // In its corner, unless the sub-line runs under it: then it stands above that line, beside
    // the figure.
    const KpiInsets in = compact ? kKpiInsetsCompact : kKpiInsets;
    // On a tile of 160 by 86 the sparkline starts at 160 - 8 - 90 = 62 and, in its corner, spans
    // 54 to 80 in height. A sub-line wider than 45 (13 + 45 = 58 = 62 - 4) lifts it: with a line
    // height of 14 the bottom becomes 86 - 8 - 14 - 4 = 60.
    const double left = size.width() - kKpiSparkRight - kSparkWidth;
    double bottom = size.height() - kKpiSparkBottom;
    if (in.left + QFontMetricsF(subFont()).horizontalAdvance(face.sub) > left - kKpiSparkGap)
        bottom = size.height() - in.bottom - QFontMetricsF(subFont()).height() - kKpiSparkGap;
    return QRectF(left, bottom - kSparkHeight, kSparkWidth, kSparkHeight);
}

QPolygonF DxKpiLook::sparkPoints(QSizeF size) const
{
    if (!drawsSpark())
        return {};
    // Just the size of the rectangle is passed on, and that is the same for every tile. The points
    // are thus free of the tile's offset, which the painting code adds by translating the painter.
    return DxSparkPainter{face.spark, face.accent(), std::nullopt}.points(sparkRect(size).size());
}

// Describes the tile for KKpiTile: colours, insets and the text lines from top to bottom, plus an
// underlay painted beneath them. The order of the lines matters, as the "of" part belongs to the
// figure before it and the sub-line is held to the bottom.
KKpiStack DxKpiLook::stack() const
{
    const KpiInsets in = compact ? kKpiInsetsCompact : kKpiInsets;
    const DxStyle label = dxTs(families, kKpiLabelSize, kMuted, kKpiLabelSpacing, 600);
    const DxStyle figure = dxMono(fallback, figureSize(), kText, 700);
    const DxStyle sub = dxTs(families, kKpiSubSize, kMuted);
    KKpiStack stack;
    stack.onBaselines = true;
    stack.ground = QColor::fromRgba(kCard);
    stack.line = face.bad ? withOpacity(kRed, kKpiBadBorder) : QColor::fromRgba(kLine);
    stack.radius = kRadius;
    stack.pad = int(in.left);
    stack.padRight = int(in.right);
    stack.padY = int(in.top);
    stack.padBottom = int(in.bottom);
    stack.cut = dxFit;
    KKpiLine labelLine{face.label.toUpper(), label.font, label.color};
    labelLine.gapBelow = int(kKpiFigureGap);
    stack.lines = {labelLine, KKpiLine{face.figure, figure.font, figure.color}};
    if (face.of) {
        const DxStyle of = dxMono(fallback, kKpiOfSize, kMuted, 500);
        KKpiLine ofLine{QStringLiteral(" /") + *face.of, of.font, of.color};
        ofLine.beside = true;
        stack.lines.append(ofLine);
    }
    KKpiLine subLine{face.sub, sub.font, sub.color};
    subLine.atBottom = true;
    stack.lines.append(subLine);
    // The 160 is the preferred width; the strip sets the real one. The height is the same in size
    // and minimum and fixed by the policy, so tiles of one arrangement line up in rows.
    stack.size = {160, height()};
    stack.minimum = {kKpiMinTileWidth, height()};
    stack.policy = QSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Screen readers get the label as the server wrote it, not in capitals, and the figure with
    // its "of" part in one phrase. The sub-line is given apart, as the description.
    stack.accessibleName =
        face.label + u' ' + face.figure + (face.of ? QStringLiteral(" / ") + *face.of : QString());
    // The lambda holds a copy of the look, not `this`. The tile keeps the stack and paints from it
    // later, when the look it was made from may already have been moved or replaced by
    // DxKpiStrip::setLooks.
    stack.underlay = [look = *this](QPainter &p, const QRectF &card) {
        // The stripe along the left edge, glowing in its colour, and the day's sparkline.
        const QColor accent = QColor::fromRgba(look.face.accent());
        const QRectF stripe(card.left(), card.top(), kStripe, card.height());
        // The glow goes down first, so the solid stripe filled after it keeps a sharp edge.
        dxPaintGlow(p, stripe, 0, accent, kKpiStripeGlow);
        p.fillRect(stripe, accent);
        if (!look.drawsSpark())
            return;
        const QRectF spark = look.sparkRect(card.size());
        p.save();
        // The sparkline painter is given a size without a position, so the origin is moved to the
        // rectangle's corner and restored afterwards for whatever is painted next.
        p.translate(spark.topLeft());
        DxSparkPainter{look.face.spark, withOpacity(look.face.accent(), kKpiSparkOpacity).rgba(),
                       std::nullopt}
            .paint(p, spark.size());
        p.restore();
    };
    return stack;
}

namespace {

/// What a key-figure tile says beside its stack: the sub-line for screen readers, the face's
/// tooltip as plain text.
void kpiTileTexts(KKpiTile &tile, const DxKpiLook &look)
{
    tile.setAccessibleDescription(look.face.sub);
    // A server text shows as it stands, never as markup.
    const QString &tip = look.face.tip;
    // Qt decides by itself whether a tooltip is markup. A tip that looks like it is escaped and
    // put into a paragraph that keeps its line breaks, so "<b>5</b>" shows its tags as letters;
    // other tips are passed unchanged.
    tile.setToolTip(Qt::mightBeRichText(tip) ? QStringLiteral("<p style='white-space:pre-wrap'>") +
                                                   tip.toHtmlEscaped() + QStringLiteral("</p>")
                                             : tip);
}

} // namespace

KKpiTile *dxKpiTile(const DxKpiLook &look, QWidget *parent)
{
    auto *tile = new KKpiTile(look.stack(), parent);
    tile->setObjectName(QStringLiteral("dx2_kpi"));
    // With hover tracking off, the pointer entering or leaving a tile causes no repaint.
    tile->setAttribute(Qt::WA_Hover, false);
    kpiTileTexts(*tile, look);
    return tile;
}

// --- strip -----------------------------------------------------------------------------------

DxKpiStrip::DxKpiStrip(QList<DxKpiLook> looks, bool wall, QWidget *parent)
    : QWidget(parent), m_looks(std::move(looks)), m_wall(wall)
{
    setObjectName(QStringLiteral("dx2_kpis"));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Narrow strips wrap into more rows, so the height depends on the width; the policy tells
    // layouts to ask heightForWidth().
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // Tile i shows look i, a pairing setLooks() relies on. The tiles are children of the strip,
    // which deletes them, and they get their geometry in the first resize event.
    for (const DxKpiLook &look : m_looks)
        m_tiles.append(dxKpiTile(look, this));
}

bool DxKpiStrip::setLooks(QList<DxKpiLook> looks)
{
    if (looks.size() != m_looks.size())
        return false;
    // Taken before m_looks is replaced, because columnsAt() measures the looks held at that
    // moment. The comparison further down needs the count for the old texts against the count for
    // the new ones.
    const int columns = columnsAt(width());
    bool changed = false;
    for (qsizetype i = 0; i < looks.size(); ++i) {
        if (looks[i].face == m_looks[i].face && looks[i].compact == m_looks[i].compact)
            continue;
        m_tiles[i]->setStack(looks[i].stack());
        kpiTileTexts(*m_tiles[i], looks[i]);
        changed = true;
    }
    m_looks = std::move(looks);
    // Longer texts can push the count from 4 to 2, and shorter ones bring it back. Without a
    // change of count the tiles already stand in the right cells.
    if (changed && columnsAt(width()) != columns)
        place();
    return true;
}

// Starts from the count by width and halves it, 8, 4, 2, 1, until each look fits its cell. At
// width 1000 four columns give cells of 242.5; a tile that needs 250 brings it to two columns of
// 495. One column is accepted unmeasured, so the result is at least 1 and may be divided by.
int DxKpiStrip::columnsAt(int width) const
{
    int cols = dxKpiColumns(width, m_wall);
    // A row holds fewer tiles rather than cut their words (on the wall too: a second row of
    // tiles only takes height from the grid below). At a phone's width that may leave one tile a
    // row: the day's figures grow, and "10 today" must not lose its last word.
    while (cols > 1) {
        const double cell = double(width - (cols - 1) * kGap) / cols;
        // The cell is rounded down for the test since place() rounds the tile edges, which can
        // leave a tile at the lower whole width.
        const bool whole = std::all_of(m_looks.begin(), m_looks.end(), [cell](const DxKpiLook &l) {
            return l.wholeWidth() <= int(cell);
        });
        if (whole)
            break;
        cols /= 2;
    }
    return cols;
}

int DxKpiStrip::heightForWidth(int width) const
{
    if (m_tiles.isEmpty())
        return 0;
    const int cols = columnsAt(width);
    // Rounds up to whole rows: 8 tiles at 4 a row give (8 + 3) / 4 = 2, and with tiles 86 high the
    // strip is 2 * 86 + 10 = 182 high. The first tile's height stands for all, as kpiLooks gives
    // them one compact flag.
    const int rows = int((m_tiles.size() + cols - 1) / cols);
    const int tile = m_tiles.front()->sizeHint().height();
    return rows * tile + (rows - 1) * kGap;
}

QSize DxKpiStrip::sizeHint() const
{
    // Uses the strip's present width, so the hint follows the last resize. The floor is two
    // smallest tiles with their gap, 2 * 60 + 10 = 130.
    const int w = std::max(width(), 2 * kKpiMinTileWidth + kGap);
    return QSize(w, heightForWidth(w));
}

QSize DxKpiStrip::minimumSizeHint() const
{
    return QSize(2 * kKpiMinTileWidth + kGap, heightForWidth(2 * kKpiMinTileWidth + kGap));
}

void DxKpiStrip::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void DxKpiStrip::place()
{
    if (m_tiles.isEmpty())
        return;
    const int cols = columnsAt(width());
    const double cell = double(width() - (cols - 1) * kGap) / cols;
    const int tileHeight = m_tiles.front()->sizeHint().height();
    for (qsizetype i = 0; i < m_tiles.size(); ++i) {
        const int row = int(i / cols);
        const int col = int(i % cols);
        // Both edges are rounded from the exact position instead of adding up rounded widths, so
        // errors do not pile up along the row. At width 1005 with 4 columns the cell is 243.75:
        // the tiles span 0-244, 254-498, 508-751 and 761-1005, ending exactly at the strip's edge.
        const int x0 = int(std::lround(col * (cell + kGap)));
        const int x1 = int(std::lround(col * (cell + kGap) + cell));
        m_tiles[i]->setGeometry(x0, row * (tileHeight + kGap), x1 - x0, tileHeight);
    }
    // Asks the surrounding layout for a new height when the rows need another one. Once the
    // heights agree nothing more is requested, so placing and laying out come to rest.
    if (height() != heightForWidth(width()))
        updateGeometry();
}

// --- banner ----------------------------------------------------------------------------------

DxAlertBanner::DxAlertBanner(DxAlertFace face, const QStringList &families, QWidget *parent)
    : QWidget(parent), m_face(std::move(face))
{
    setObjectName(QStringLiteral("dx2_alert"));
    auto *col = new QVBoxLayout(this);
    // The bottom margin includes the 8 of empty room under the box. That room is part of the
    // widget, and paintEvent() leaves it unpainted.
    col->setContentsMargins(kKpiAlertPadX, kKpiAlertPadY, kKpiAlertPadX,
                            kKpiAlertPadY + kKpiAlertBelow);
    m_label = dxWrap(m_face.text, dxTs(families, kKpiAlertText, m_face.tone, 0, 600), this);
    m_label->setObjectName(QStringLiteral("dx2_alert_text"));
    col->addWidget(m_label);
    setAccessibleName(m_face.text);
}

void DxAlertBanner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half pixel puts the 1 wide border on whole pixels, and the bottom is raised by the same
    // room the layout keeps free below the text.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5 - kKpiAlertBelow);
    p.setPen(QPen(withOpacity(m_face.tone, kKpiAlertBorder), 1));
    p.setBrush(withOpacity(m_face.tone, kKpiAlertGround));
    p.drawRoundedRect(box, kKpiAlertRadius, kKpiAlertRadius);
}

// --- panels ----------------------------------------------------------------------------------

namespace {

/// The key figures' looks for the screen's snapshot and arrangement.
QList<DxKpiLook> kpiLooks(const DxV2Screen &screen)
{
    // Before the first snapshot an empty page stands in, so the strip is built with all its tiles
    // and the first real snapshot can be taken in place. It is static because `page` refers to it.
    static const DxV2Page none;
    const DxV2Page &page = screen.page() ? *screen.page() : none;
    const bool compact = screen.currentLayout().compact;
    const QStringList fam = screen.families();
    const QStringList fallback = screen.fb();
    QList<DxKpiLook> looks;
    for (DxKpiFace &face : dxKpiFaces(page, screen.t(), screen.f(), DxFmt::nowS()))
        looks.append(DxKpiLook{std::move(face), compact, fam, fallback});
    return looks;
}

} // namespace

QWidget *dxKpisPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    auto *strip = new DxKpiStrip(kpiLooks(screen), args.sideBySide);
    // Gives the strip its width at once, since sizeHint() and the column count depend on it. The
    // strip has no parent yet; the caller takes it over.
    strip->resize(args.width, strip->heightForWidth(args.width));
    return strip;
}

bool dxRefreshKpisPanel(QWidget *panel, DxV2Screen &screen)
{
    auto *strip = qobject_cast<DxKpiStrip *>(panel);
    // The cast yields null for another kind of panel, which ends in false just as a different
    // number of tiles does.
    return strip && strip->setLooks(kpiLooks(screen));
}

bool dxRefreshAlertPanel(QWidget *panel, DxV2Screen &screen)
{
    auto *banner = qobject_cast<DxAlertBanner *>(panel);
    if (!banner || !screen.page())
        return false;
    const std::optional<DxAlertFace> face = DxAlertFace::of(*screen.page(), screen.t());
    // Compares without touching the banner. A warning that has gone gives false as well, so a
    // banner with nothing left to say is not kept.
    return face && *face == banner->face();
}

QWidget *dxAlertPanel(DxV2Screen &screen, const DxSlotArgs &args)
{
    Q_UNUSED(args);
    if (!screen.page())
        return nullptr;
    // Uses the same source as dxRefreshAlertPanel, so a banner just built passes that comparison
    // until the snapshot's warning or its wording changes.
    std::optional<DxAlertFace> face = DxAlertFace::of(*screen.page(), screen.t());
    if (!face)
        return nullptr;
    return new DxAlertBanner(std::move(*face), screen.families());
}

} // namespace area::automation_board
