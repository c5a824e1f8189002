/*
 * Draws the stock board: a header with a clock, five figures, four panels of paged rows and a
 * footer. build lays these bands out from the frame's size, drawing from m_page, which
 * contextChanged reads again for a new map. A timer calls turn, which moves the panels to their
 * next page and rebuilds. Row heights, page layouts and finished lists are kept between builds,
 * under the identity of the row list they came from; keepBuilt must save the finished items before
 * the frame clears, and build deletes those it did not place again.
 */
#include "kits/tv_boards/stock_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPainter>
#include <QScopeGuard>

#include <cmath>

namespace tvp = tvb::production;

namespace tvb_stock_board {

const QColor kGround{boards_style::kStockGround};
const QColor kInk{boards_style::kStockInk};
const QColor kGrey{boards_style::kStockGrey};
const QColor kBorder{boards_style::kStockBorder};
const QColor kEmpty{boards_style::kStockEmpty};
const QColor kTeal{boards_style::kStockTeal};

// Indexed by int(Panel), so the order must stay that of the enum; list names its areas from it.
constexpr std::array<const char *, 4> kPanelKeys{"movements", "alerts", "purchases", "orders"};

/// A dot `side` across.
V2Item *dot(qreal side, const QColor &color)
{
    V2Box *box = tvp::plate(color, side / 2);
    box->resize({side, side});
    return box;
}

/// The rows a column of texts takes, placed top to bottom `gaps` apart in `parent`.
qreal stack(QGraphicsItem *parent, const QList<std::pair<V2Item *, qreal>> &items, qreal x, qreal y,
            qreal width)
{
    // The second value of a pair is the gap above its item, not below. The height is read after
    // place has set the width, so a height that follows from the width is the one that counts.
    for (const auto &[item, before] : items) {
        y += before;
        tvp::place(item, parent, x, y, width);
        y += item->size().height();
    }
    return y;
}

// Gives the same sum as stack adds to y, provided the items already have their final width; row
// sizes the name before it calls this to centre the column.
qreal heightOf(const QList<std::pair<V2Item *, qreal>> &items)
{
    qreal total = 0;
    for (const auto &[item, before] : items)
        total += before + item->size().height();
    return total;
}

} // namespace tvb_stock_board

namespace tsb = tvb_stock_board;

// m_page is read through data(), which the base constructor has made non-null even for a context
// without a map. The timer's period is taken from this first page; contextChanged leaves it as it
// is.
StockBoard::StockBoard(const TvBoardContext &context, QWidget *parent)
    : BoardBase(context, tsb::kGround, parent), m_page(tvb::StockPage::fromJson(data())),
      m_timer(KTimers::make(this)), m_pageMs(m_page.pageMs)
{
    setObjectName(QStringLiteral("tv-board-stock"));
    // Records the movement shown at the start, so that contextChanged sends the movements back to
    // page one only when a later map brings another.
    m_state.latest = latestId();
    m_timer->setInterval(std::chrono::milliseconds(m_pageMs));
    connect(m_timer, &KTimer::timeout, this, &StockBoard::turn);
    frame()->setBeforeClear([this] { keepBuilt(); });
    // Comes last because a visibility report ends in runningChanged, which uses m_timer, and a
    // build needs m_page and the hook set above.
    begin();
}

StockBoard::~StockBoard()
{
    m_timer->stop();
    // Takes the finished items still parented to the keeper with it, since a graphics item deletes
    // its children.
    delete m_keeper.data();
}

// Moves the finished lists and the spotlight row out of the content about to be cleared. They
// would otherwise be deleted with their parents, and each rebuild would have to make all rows and
// photos again.
void StockBoard::keepBuilt()
{
    // The keeper is a hidden top-level item of the scene, not a child of the built content, so
    // clearing that content leaves it alone. It is made on first use and again if it has gone.
    if (!m_keeper) {
        auto *keeper = new V2Item;
        keeper->setVisible(false);
        keeper->setObjectName(QStringLiteral("stock-kept"));
        frame()->scene()->addItem(keeper);
        m_keeper = keeper;
    }
    for (Built *built : {&m_lists[0], &m_lists[1], &m_lists[2], &m_lists[3], &m_spot}) {
        if (built->item)
            built->item->setParentItem(m_keeper);
    }
}

void StockBoard::runningChanged(bool running)
{
    if (running)
        m_timer->start();
    else
        m_timer->stop();
}

void StockBoard::contextChanged(bool newMap)
{
    // The same map keeps the parsed page and with it the row lists; the base class still rebuilds
    // if the context calls for it.
    if (!newMap)
        return;
    m_page = tvb::StockPage::fromJson(data());
    const QString id = latestId();
    // A new latest movement brings that panel back to its first page, where a viewer expects the
    // newest rows. The other panels keep their page numbers, which list fits to the new page
    // counts.
    if (id != m_state.latest) {
        m_state.latest = id;
        m_state.pageOf[int(Panel::Movements)] = 0;
    }
}

void StockBoard::turn()
{
    if (!running())
        return;
    // The panels turn together, each within its own count: with 3 pages the index goes 0, 1, 2, 0,
    // and with one page it stays 0. The counts are those of the last build; std::max keeps the
    // modulo from dividing by zero while a count is still 0.
    for (int i = 0; i < 4; ++i)
        m_state.pageOf[i] = (m_state.pageOf[i] + 1) % std::max(1, m_state.pageCount[i]);
    frame()->rebuild();
}

// Answers the heights of the lines on all pages, not just the one shown; the list is empty before
// the first layout and for a panel without rows.
QList<qreal> StockBoard::lineHeights(Panel panel) const
{
    const auto &layout = m_state.layoutCache[int(panel)];
    return layout ? layout->pages.heights : QList<qreal>();
}

// An empty text stands for no latest movement, so the first one to appear also counts as a change.
QString StockBoard::latestId() const
{
    return m_page.latest ? m_page.latest->eventId : QString();
}

QString StockBoard::num(double value) const
{
    return tvp::stockNum(value, lang());
}

// Hands out one shared list per panel for as long as the map object stays the same. Callers
// compare the pointer to learn whether their cached layout or items still fit. They hold the list
// too, so a freed address can't come back as a different list and pass for the old one.
std::shared_ptr<const QList<tvb::StockRow>> StockBoard::rows(Panel panel)
{
    // A different map object drops the row lists and the spotlight height together. The layouts
    // and finished lists need no reset here: they hold the old list's pointer, which no longer
    // matches.
    if (m_state.rowSource != dataObject()) {
        m_state.rowCache = {};
        m_state.spotCache.reset();
        m_state.rowSource = dataObject();
    }
    auto &cached = m_state.rowCache[int(panel)];
    if (!cached)
        cached = std::make_shared<const QList<tvb::StockRow>>(m_page.lists[size_t(panel)]);
    return cached;
}

void StockBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    // What was kept and not placed again goes with the old content.
    const auto dropUnplaced = qScopeGuard([this] {
        // Runs on every way out, the early return for an empty size included. An item still under
        // the keeper was not used by this build, for example a list whose page has turned or a
        // spotlight without a latest movement. Clearing the whole record as well makes the next
        // build start afresh.
        for (Built *built : {&m_lists[0], &m_lists[1], &m_lists[2], &m_lists[3], &m_spot}) {
            if (built->item && built->item->parentItem() == m_keeper.data()) {
                delete built->item.data();
                *built = {};
            }
        }
    });
    const qreal width = metrics.w;
    const qreal height = metrics.h;
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(width > 0) || !(height > 0))
        return;
    const qreal inner = width - 24;
    // A soft wash over the ground, painted from a kept picture.
    tvp::place(header(inner), root, 12, 12, inner, 55);
    tvp::place(kpis(inner), root, 12, 12 + 55 + 10, inner, 70);
    // The panels start at 157. On a canvas 1080 high the footer starts at 1080 - 12 - 30 = 1038,
    // which leaves 1038 - 10 - 157 = 871 for them; on a very low canvas the area shrinks to 0 and
    // does not go negative.
    const qreal top = 12 + 55 + 10 + 70 + 10;
    const qreal footerTop = height - 12 - 30;
    m_area = QSizeF(inner, std::max<qreal>(0, footerTop - 10 - top));
    tvp::place(board(m_area), root, 12, top, inner, m_area.height());
    tvp::place(footer(inner), root, 12, footerTop, inner, 30);
}

V2Item *StockBoard::header(qreal width)
{
    V2Item *band = tvp::holder({width, 55});
    band->setObjectName(QStringLiteral("header"));
    qreal left = 0;
    const QString &logo = m_page.logo;
    if (!logo.isEmpty()) {
        tvb::Avatar::Config picture;
        picture.photo = logo;
        picture.size = 105;
        picture.height = 55;
        picture.radius = 0;
        picture.contain = true;
        picture.placeholder = false;
        auto *image = new tvb::Avatar(picture, host());
        image->setObjectName(QStringLiteral("logo"));
        tvp::place(image, band, 0, 0, 105);
        left = 105 + 18;
    }
    auto *title = new tvb::Txt(t(QStringLiteral("title")), tvp::bc(700, 26.9));
    auto *subtitle = new tvb::Txt(t(QStringLiteral("subtitle")), tvp::bc(500, 16, tsb::kGrey));
    // Keeps 150 for the clock and 16 before it. In a band 1896 wide with a logo (left = 123) the
    // titles get 1896 - 123 - 150 - 16 = 1607.
    const qreal titleWidth = std::max<qreal>(0, width - left - 150 - 16);
    title->resize({titleWidth, 0});
    subtitle->resize({titleWidth, 0});
    // Both texts have been given their width above, so these are the heights at that width, and
    // the two lines can be centred in the 55 as one block.
    const qreal block = title->size().height() + subtitle->size().height();
    tvp::place(title, band, left, (55 - block) / 2, titleWidth);
    tvp::place(subtitle, band, left, (55 - block) / 2 + title->size().height(), titleWidth);

    const tvb::Style timeStyle = tvp::bc(700, 27, tsb::kInk, 1.2, 0, true);
    const tvb::Style dateStyle = tvp::bc(500, 16, tsb::kGrey, 1.2);
    // Fonts and line heights are worked out once here. The painter below captures them, and the
    // language, by value, so a redraw each second measures only the date text and does not reach
    // back into the board.
    const QFont timeFont = tvb::font(timeStyle);
    const QFont dateFont = tvb::font(dateStyle);
    const qreal timeLine = tvb::lineHeight(timeStyle);
    const qreal dateLine = tvb::lineHeight(dateStyle);
    const QString language = lang();
    auto *clock = new tvb::Ticker1s(
        {150, 55},
        [=](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            // Centres the two lines as a block. drawText at a point takes the baseline, so the
            // date's y is the top of its line, plus half the spare height, plus the ascent.
            const qreal y0 = (box.height() - timeLine - dateLine) / 2;
            tvb::drawClockTime(painter, timeFont, tsb::kInk, jst, box.right(), y0, timeLine);
            const QString date = tvp::clockDate(jst, language);
            const QFontMetricsF dm(dateFont);
            painter.setFont(dateFont);
            painter.setPen(tsb::kGrey);
            painter.drawText(
                QPointF(box.right() - dm.horizontalAdvance(date),
                        y0 + timeLine + (dateLine - dm.ascent() - dm.descent()) / 2 + dm.ascent()),
                date);
        },
        m_seconds);
    clock->setObjectName(QStringLiteral("clock"));
    tvp::place(clock, band, width - 150, 0, 150, 55);
    return band;
}

V2Item *StockBoard::kpis(qreal width)
{
    V2Item *band = tvp::holder({width, 70});
    const struct {
        const char *value;
        const char *caption;
        QColor color;
    } tiles[] = {{"in", "ins", QColor(boards_style::kKpisInDarkCyan)},
                 {"out", "outs", QColor(boards_style::kKpisOutRoyalBlue)},
                 {"zero", "zero", QColor(boards_style::kKpisZeroCrimson)},
                 {"low", "low", QColor(boards_style::kKpisLowDarkGoldenrod)},
                 {"purchases", "purchases", QColor(boards_style::kKpisPurchasesBlueViolet)}};
    // Five tiles with four gaps of 8: a width of 1896 gives (1896 - 32) / 5 = 372.8 a tile.
    const qreal each = (width - 4 * 8) / 5;
    for (int i = 0; i < 5; ++i) {
        tvb::EdgeBox::Config look;
        look.edgeColor = tiles[i].color;
        look.fill = Qt::white;
        look.borderColor = tsb::kBorder;
        look.edge = tvb::Edge::Bottom;
        look.edgeWidth = 3;
        look.radius = 15;
        look.inset = QMarginsF(14, 8, 14, 8);
        look.height = 70;
        // The content is the tile less its insets, 14 + 14 across and 8 + 8 down, and 2 more in
        // height: 344.8 × 52 for a tile of 372.8.
        V2Item *content = tvp::holder({std::max<qreal>(0, each - 28), 70 - 16 - 2});
        auto *tile = new tvb::EdgeBox(look, content);
        tile->setObjectName(QStringLiteral("kpi-") + QLatin1String(tiles[i].value));
        tvp::place(tile, band, i * (each + 8), 0, each, 70);
        const qreal cw = content->size().width();
        const qreal ch = content->size().height();
        auto *value =
            new tvb::Line(num(m_page.kpi.value(QLatin1String(tiles[i].value))),
                          tvp::bc(700, 34.6, tiles[i].color, 1.1, 0, true), Qt::AlignRight);
        // The figure takes its natural width but at most 60% of the tile, about 207 of 344.8, so a
        // long number can't push the caption out. The caption gets the rest, less a gap of 10.
        const qreal valueWidth = std::min(value->naturalWidth() + 2, cw * 0.6);
        tvp::place(value, content, cw - valueWidth, (ch - value->size().height()) / 2, valueWidth);
        auto *caption =
            new tvb::Txt(t(QLatin1String(tiles[i].caption)), tvp::bc(600, 17.3, tsb::kInk, 1.1), 2);
        caption->resize({std::max<qreal>(0, cw - valueWidth - 10), 0});
        tvp::place(caption, content, 0, (ch - caption->size().height()) / 2,
                   std::max<qreal>(0, cw - valueWidth - 10));
    }
    return band;
}

V2Item *StockBoard::footer(qreal width)
{
    V2Item *band = tvp::holder({width, 30});
    tvp::place(tsb::dot(10, QColor(boards_style::kFooterLightSlateGray)), band, 0, 10, 10);
    QString note = t(QStringLiteral("polling"));
    // Empty when the page's data time is missing or unreadable; the footer then leaves the update
    // text out and gives its room to the text on the right.
    const std::optional<QDateTime> at = tvp::jst(m_page.at);
    auto *polling = new tvb::Line(note, tvp::bc(500, 15, tsb::kGrey));
    qreal left = 18;
    // The left texts are capped at 40% and 30% of the width. At 1896 that is 758.4 and 568.8, so
    // the right-hand text starts at 18 + 758.4 + 568.8 + 12 = 1357.2 at the latest and keeps at
    // least 538.8.
    const qreal pollingWidth = std::min(polling->naturalWidth() + 2, width * 0.4);
    tvp::place(polling, band, left, (30 - polling->size().height()) / 2, pollingWidth);
    left += pollingWidth;
    if (at) {
        auto *updated = new tvb::Line(QStringLiteral("  ") + t(QStringLiteral("updated")) +
                                          QLatin1Char(' ') + tvb::two(at->time().hour()) +
                                          QLatin1Char(':') + tvb::two(at->time().minute()) +
                                          QLatin1Char(':') + tvb::two(at->time().second()),
                                      tvp::bc(500, 15, tsb::kGrey, 1.2, 0, true));
        updated->setObjectName(QStringLiteral("updated"));
        const qreal updatedWidth = std::min(updated->naturalWidth() + 2, width * 0.3);
        tvp::place(updated, band, left, (30 - updated->size().height()) / 2, updatedWidth);
        left += updatedWidth;
    }
    auto *right =
        new tvb::Line(t(QStringLiteral("footer")), tvp::bc(500, 12, tsb::kGrey), Qt::AlignRight);
    tvp::place(right, band, left + 12, (30 - right->size().height()) / 2,
               std::max<qreal>(0, width - left - 12));
    return band;
}

V2Item *StockBoard::board(QSizeF size)
{
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("board"));
    const qreal W = size.width();
    const qreal H = size.height();
    // The unit column: 1.15 u + u + u plus two gaps of 10 fill W. W = 1896 gives u = 595.6 and a
    // movements panel about 684.9 wide.
    const qreal u = (W - 20) / 3.15;
    // The upper right row is T high and the lower one takes what remains after a gap of 10, which
    // is 0.68 T. H = 871 gives 512.5 and 348.5.
    const qreal T = (H - 10) / 1.68;
    const auto card = [&](const QString &name, qreal x, qreal y, qreal w, qreal h) {
        V2Box *box = tvp::plate(Qt::white, 18, tsb::kBorder);
        box->setObjectName(name);
        box->shadow =
            V2Box::Shadow{QColor::fromRgba(boards_style::kBoardShadowBlackAlpha6), {0, 4}, 14};
        tvp::place(box, area, x, y, w, h);
        return box;
    };

    // Movements: the spotlight of the latest, then the others.
    const std::optional<tvb::StockRow> &latest = m_page.latest;
    const qreal mw = 1.15 * u;
    qreal spotRow = 0;
    if (latest) {
        // The panel's inset of 13 and the spotlight's of 11, on both sides, make the 48.
        const qreal spotWidth = mw - 48;
        // Takes the rows of this map (and empties the caches of another) first.
        const auto taken = rows(Panel::Movements);
        Q_UNUSED(taken);
        if (!m_state.spotCache || m_state.spotCache->first != spotWidth)
            m_state.spotCache = std::make_pair(spotWidth, tvp::spotRowHeight(*latest, spotWidth));
        spotRow = m_state.spotCache->second;
    }
    // The box grows with its row but never falls below 115: a row of 60 gives 103.8 and so 115, a
    // row of 90 gives 133.8.
    m_spotBox = std::max<qreal>(115, 42.8 + spotRow + 1);
    // What is left for the list after the panel's insets (13 + 13), the head with its gap (27 +
    // 8), the spotlight with 12 below it, and 23 for the history line and the 6 above it. H = 871
    // and a spotlight of 133.8 leave 641.2.
    const qreal movementsList = H - 26 - 35 - m_spotBox - 12 - 23;
    // The four lists are made before any card, because list writes the count text that panelHead
    // prints. With the order reversed a head would show the page of the build before.
    V2Item *movementItems = list(Panel::Movements, {mw - 26, movementsList});
    V2Item *alertItems = list(Panel::Alerts, {u - 26, T - 26 - 35});
    V2Item *purchaseItems = list(Panel::Purchases, {u - 26, T - 26 - 35 - 57 - 8});
    V2Item *orderItems = list(Panel::Orders, {2 * u + 10 - 26, (H - 10) - T - 26 - 35}, 2);

    {
        V2Box *panel = card(QStringLiteral("panel-movements"), 0, 0, mw, H);
        qreal y = 13;
        tvp::place(panelHead(t(QStringLiteral("movement")), Panel::Movements, mw - 26, true), panel,
                   13, y, mw - 26, 27);
        y += 35;
        V2Box *spot = tvp::plate(QColor(boards_style::kBoardSpotAzure), 13,
                                 QColor(boards_style::kBoardSpotLightCyan));
        spot->gradient = V2Box::Gradient{QColor(boards_style::kBoardGradientAzure),
                                         QColor(boards_style::kBoardGradientLightCyan),
                                         {-1, -1},
                                         {1, 1}};
        spot->setObjectName(QStringLiteral("spotlight"));
        tvp::place(spot, panel, 13, y, mw - 26, m_spotBox);
        if (!latest) {
            auto *empty = new tvb::Txt(t(QStringLiteral("empty")), tvp::bc(500, 20, tsb::kEmpty), 2,
                                       Qt::AlignHCenter);
            empty->setObjectName(QStringLiteral("empty"));
            empty->resize({mw - 48, 0});
            tvp::place(empty, spot, 11, (m_spotBox - empty->size().height()) / 2, mw - 48);
        } else {
            auto *caption = new tvb::Line(t(QStringLiteral("spotlight")).toUpper(),
                                          tvp::bc(700, 14, tsb::kTeal, 1.2, 1.1));
            tvp::place(caption, spot, 11, 11, mw - 48);
            // The spotlight row is kept while the map's rows, its size and the host's base URL
            // stay the same. The URL counts because the photo in the row is made for that host.
            const auto source = rows(Panel::Movements);
            const QSizeF spotSize(mw - 48, spotRow);
            if (!m_spot.item || m_spot.rows != source || m_spot.box != spotSize ||
                m_spot.baseUrl != host().baseUrl) {
                delete m_spot.item.data();
                m_spot.item = row(Panel::Movements, *latest, spotSize, 60, true);
                m_spot.item->setObjectName(QStringLiteral("spot-row"));
                m_spot.rows = source;
                m_spot.box = spotSize;
                m_spot.baseUrl = host().baseUrl;
            }
            // place deduces its item type from a plain pointer, so the guarded one is unwrapped
            // first. Placing also moves a kept row out of the keeper, which saves it from the
            // clean-up at the end of build.
            V2Item *spotItem = m_spot.item;
            tvp::place(spotItem, spot, 11, 11 + caption->size().height() + 4, mw - 48, spotRow);
        }
        y += m_spotBox + 12;
        tvp::place(movementItems, panel, 13, y, mw - 26, movementsList);
        y += movementsList + 6;
        auto *history = new tvb::Line(t(QStringLiteral("history")), tvp::bc(500, 14, tsb::kGrey));
        tvp::place(history, panel, 13, y, mw - 26);
    }
    const qreal bx = mw + 10;
    {
        V2Box *panel = card(QStringLiteral("panel-alerts"), bx, 0, u, T);
        tvp::place(panelHead(t(QStringLiteral("attention")), Panel::Alerts, u - 26), panel, 13, 13,
                   u - 26, 27);
        tvp::place(alertItems, panel, 13, 48, u - 26, T - 26 - 35);
    }
    {
        V2Box *panel = card(QStringLiteral("panel-purchases"), bx + u + 10, 0, u, T);
        tvp::place(panelHead(t(QStringLiteral("pipeline")), Panel::Purchases, u - 26), panel, 13,
                   13, u - 26, 27);
        const QHash<QString, double> &stages = m_page.stages;
        // Three tiles with two gaps of 5 inside the panel's insets of 13: u = 595.6 gives about
        // 186.5 each.
        const qreal each = (u - 26 - 10) / 3;
        // The third tile adds two stages: 3 in transit and 2 partial show as 5. A stage absent
        // from the map counts as 0, the hash's default value.
        const struct {
            const char *caption;
            double figure;
            QColor color;
        } tiles[] = {
            {"analysis", stages.value(QStringLiteral("analysis")),
             QColor(boards_style::kBoardAnalysisGoldenrod)},
            {"buying", stages.value(QStringLiteral("buying")),
             QColor(boards_style::kBoardBuyingMediumPurple)},
            {"transit",
             stages.value(QStringLiteral("transit")) + stages.value(QStringLiteral("partial")),
             QColor(boards_style::kBoardTransitCornflowerBlue)}};
        for (int i = 0; i < 3; ++i) {
            tvb::EdgeBox::Config look;
            look.edgeColor = tiles[i].color;
            look.fill = QColor(boards_style::kBoardFillWhiteSmoke);
            look.borderColor = tsb::kBorder;
            look.edge = tvb::Edge::Bottom;
            look.edgeWidth = 3;
            look.radius = 8;
            look.inset = QMarginsF(6, 4, 6, 4);
            look.height = 57;
            V2Item *content = tvp::holder({std::max<qreal>(0, each - 12), 57 - 8 - 2});
            auto *tile = new tvb::EdgeBox(look, content);
            tile->setObjectName(QStringLiteral("stage-") + QLatin1String(tiles[i].caption));
            tvp::place(tile, panel, 13 + i * (each + 5), 48, each, 57);
            auto *figure =
                new tvb::Line(tvp::stockNum(tiles[i].figure, lang()),
                              tvp::bc(700, 25, tsb::kInk, 1.1, 0, true), Qt::AlignHCenter);
            auto *caption = new tvb::Line(t(QLatin1String(tiles[i].caption)),
                                          tvp::bc(500, 14, tsb::kGrey, 1.1), Qt::AlignHCenter);
            const qreal block = figure->size().height() + caption->size().height();
            const qreal ch = content->size().height();
            tvp::place(figure, content, 0, (ch - block) / 2, content->size().width());
            tvp::place(caption, content, 0, (ch - block) / 2 + figure->size().height(),
                       content->size().width());
        }
        // Starts below the head and the stage tiles. The height repeats the one list was given
        // above; the two must stay equal, or the pages would be laid out for another box than the
        // one they are placed in.
        tvp::place(purchaseItems, panel, 13, 48 + 57 + 8, u - 26, T - 26 - 35 - 57 - 8);
    }
    {
        // Spans the two right-hand columns and the gap between them, so its edges line up with the
        // panels above.
        const qreal ow = 2 * u + 10;
        V2Box *panel = card(QStringLiteral("panel-orders"), bx, T + 10, ow, (H - 10) - T);
        tvp::place(panelHead(t(QStringLiteral("orders")), Panel::Orders, ow - 26), panel, 13, 13,
                   ow - 26, 27);
        tvp::place(orderItems, panel, 13, 48, ow - 26, (H - 10) - T - 26 - 35);
    }
    return area;
}

// Reads the count text that list has set for this panel, so it must be called after list.
V2Item *StockBoard::panelHead(const QString &title, Panel panel, qreal width, bool withDot)
{
    V2Item *head = tvp::holder({width, 27});
    auto *count = new tvb::Line(m_state.countText[int(panel)],
                                tvp::bc(500, 16, tsb::kGrey, 1.2, 0, true), Qt::AlignRight);
    count->setObjectName(QStringLiteral("count"));
    // The dot is 10 across at the right edge with 8 before it. Title, gap of 8, count and this
    // room add up to the width, and the count may take at most half of it.
    const qreal dotRoom = withDot ? 18 : 0;
    const qreal countWidth = std::min(count->naturalWidth() + 2, width * 0.5);
    auto *heading = new tvb::Line(title, tvp::bc(700, 19.2));
    const qreal titleWidth = std::max<qreal>(0, width - countWidth - 8 - dotRoom);
    tvp::place(heading, head, 0, (27 - heading->size().height()) / 2, titleWidth);
    tvp::place(count, head, titleWidth + 8, (27 - count->size().height()) / 2, countWidth);
    if (withDot)
        tvp::place(tsb::dot(10, QColor(boards_style::kPanelHeadLightSlateGray)), head, width - 10,
                   8.5, 10);
    return head;
}

// Gives the panel's current page of rows, either the items of the last build or new ones, and sets
// its page count, count text and layout on the way.
V2Item *StockBoard::list(Panel panel, QSizeF box, int cols)
{
    const int p = int(panel);
    const std::shared_ptr<const QList<tvb::StockRow>> items = rows(panel);
    Built &built = m_lists[p];
    // Deletes the panel's former list before making an empty area, so at most one finished list
    // per panel is alive. It clears the record too, which is why the new record is written only
    // after this call.
    const auto fresh = [&] {
        delete built.item.data();
        built = {};
        V2Item *area = tvp::holder({box.width(), std::max<qreal>(0, box.height())});
        area->setObjectName(QStringLiteral("list-") + QLatin1String(tsb::kPanelKeys[p]));
        return area;
    };
    // The empty box isn't recorded in built, so it is made anew in each build. Dropping the layout
    // makes lineHeights answer an empty list.
    if (items->isEmpty()) {
        V2Item *area = fresh();
        m_state.pageCount[p] = 1;
        m_state.countText[p] = QStringLiteral("0");
        m_state.layoutCache[p].reset();
        V2Box *frame = tvp::plate(Qt::transparent, 12, tsb::kBorder);
        frame->setObjectName(QStringLiteral("empty-box"));
        tvp::place(frame, area, 0, 0, box.width(), std::max<qreal>(0, box.height()));
        auto *empty = new tvb::Txt(t(QStringLiteral("empty")), tvp::bc(500, 20, tsb::kEmpty), 2,
                                   Qt::AlignHCenter);
        empty->setObjectName(QStringLiteral("empty"));
        empty->resize({std::max<qreal>(0, box.width() - 24), 0});
        tvp::place(empty, frame, 12,
                   std::max<qreal>(12, (box.height() - empty->size().height()) / 2),
                   std::max<qreal>(0, box.width() - 24));
        return area;
    }
    // One column takes the full width; two share it with 9 between them, so 1175 gives (1175 - 9)
    // / 2 = 583 a cell.
    const qreal cell = (box.width() - 9 * (cols - 1)) / cols;
    auto &cache = m_state.layoutCache[p];
    // Measuring every name is the costly part, so heights and pages are worked out again only for
    // another row list or box size. A page turn reuses them.
    if (!cache || cache->rows != items || cache->box != box) {
        QList<qreal> heights;
        heights.reserve(items->size());
        for (const tvb::StockRow &item : *items)
            heights.append(tvp::rowHeight(panel, item, cell));
        cache = _StockBoardState::Layout{box, tvp::layoutPages(heights, cols, box.height()), items};
    }
    const int pages = int(cache->pages.groups.size());
    m_state.pageCount[p] = std::max(1, pages);
    // The stored index may lie beyond the pages of a new map, so it is wrapped here without being
    // changed: index 4 with 3 pages shows page 1, and for 25 rows the count reads "2 / 3 · 25".
    const int page = m_state.pageOf[p] % m_state.pageCount[p];
    m_state.countText[p] = QString::number(page + 1) + QStringLiteral(" / ") +
                           QString::number(m_state.pageCount[p]) + QStringLiteral(" · ") +
                           tvp::stockNum(double(items->size()), lang());
    // The same rows' page in the same box: the list built last time.
    if (built.item && built.rows == items && built.box == box && built.page == page &&
        built.baseUrl == host().baseUrl)
        return built.item;
    // Reached when the rows, box, page or host differ from the last build. Recording all of them
    // lets the next build tell whether this list can be used again.
    V2Item *area = fresh();
    built = {area, items, box, page, host().baseUrl};
    qreal y = 0;
    for (const int first : cache->pages.groups.value(page)) {
        const qreal height = cache->pages.heights.value(first / cols);
        for (int c = 0; c < cols; ++c) {
            const int index = first + c;
            // The last line may be short: of 7 rows in two columns, row 6 stands alone and the
            // cell beside it stays blank.
            if (index >= items->size())
                break;
            tvp::place(row(panel, items->at(index), {cell, height}), area, c * (cell + 9), y, cell,
                       height);
        }
        // The same 9 that layoutPages counts between lines; a different gap here would make a full
        // page miss its box.
        y += height + 9;
    }
    return area;
}

// Builds a square with a "◇" mark and, when there is a path, a picture 4 inside its edges. The
// mark stays visible until the picture really shows a photo, and remains for good without a path.
V2Item *StockBoard::photo(const QString &path, qreal size)
{
    V2Box *box = tvp::plate(QColor(boards_style::kPhotoBoxAliceBlue), 10, tsb::kBorder);
    box->setObjectName(QStringLiteral("photo"));
    box->resize({size, size});
    auto *mark =
        new tvb::Line(QStringLiteral("◇"),
                      tvp::bc(700, 0.4 * size, QColor(boards_style::kPhotoMarkLightSlateGray), 1.0),
                      Qt::AlignHCenter);
    mark->setObjectName(QStringLiteral("photo-mark"));
    tvp::place(mark, box, 0, (size - mark->size().height()) / 2, size);
    if (!path.isEmpty()) {
        tvb::Avatar::Config look;
        look.photo = path;
        look.size = size - 8;
        look.radius = 6;
        look.contain = true;
        look.placeholder = false;
        // Decodes at twice the square's side, 120 for a photo of 60.
        look.decodeWidth = int(std::lround(size * 2));
        auto *image = new tvb::Avatar(look, host());
        tvp::place(image, box, 4, 4, size - 8);
        // Follows the picture's state both ways: a photo hides the mark and turns the ground
        // white, any other state brings the mark and the tinted ground back.
        const auto settle = [box, mark, image] {
            const bool shown = image->state() == tvb::Avatar::State::Photo;
            mark->setVisible(!shown);
            box->fill = shown ? QColor(Qt::white) : QColor(boards_style::kPhotoFillAliceBlue);
            box->update();
        };
        // With box as the context object the connection ends when the box is deleted, so the
        // captured pointers aren't used after it. The direct call that follows covers a picture
        // that already has its state and may not signal again.
        connect(image, &tvb::Avatar::settled, box, settle);
        settle();
    }
    return box;
}

// A given label wins, even an empty one; otherwise the text of kind is used, or kind itself when
// that text is empty. The colours always follow kind, so an order number can be shown in the
// colours of its state.
V2Item *StockBoard::badge(const QString &kind, const std::optional<QString> &label)
{
    QString text;
    if (label) {
        text = *label;
    } else {
        text = t(kind);
        if (text.isEmpty())
            text = kind;
    }
    const tvp::KindLook look = tvp::kindLook(kind);
    auto *line = new tvb::Line(text, tvp::bc(700, 13, look.text, 1.3));
    V2Box *pill = tvb::box(line, look.ground, 6, QMarginsF(7, 3, 7, 3));
    pill->setObjectName(QStringLiteral("badge-") + kind);
    // Sizes the pill to its text now, because row reads its width and height to place it.
    pill->fit();
    return pill;
}

// Builds one row in two steps: the switch turns the panel's data into common texts and badges, and
// the code after it places them in the same way for all panels. A new panel kind therefore needs
// only its own case, as long as it fits these texts.
V2Item *StockBoard::row(Panel panel, const tvb::StockRow &item, QSizeF size, qreal photoSize,
                        bool spot)
{
    QString kind;
    QList<V2Item *> meta1;
    QString meta1Text;
    QString meta2;
    QString figure;
    QString unitBeside;
    QString caption;
    switch (panel) {
    case Panel::Movements: {
        // Any direction other than "out" counts as incoming. The kind also picks the sign, so a
        // quantity of 5 reads "−5" or "+5".
        kind = item.direction == u"out" ? QStringLiteral("out") : QStringLiteral("in");
        meta1.append(badge(kind));
        meta1Text = tvp::stamp(item.at, lang(), true);
        if (!item.order.isEmpty())
            meta1Text += QStringLiteral(" · ") + item.order;
        meta2 = item.person;
        figure =
            (kind == u"out" ? QString(QChar(0x2212)) : QStringLiteral("+")) + num(item.quantity);
        unitBeside = item.unit;
        caption = t(QStringLiteral("after")) + QLatin1Char(' ') + num(item.after);
        break;
    }
    case Panel::Alerts: {
        kind = item.level;
        // A balance below zero changes only the badge's text; its colours and the strip still
        // follow the level. A balance of exactly 0 keeps the level's own text.
        const bool negative = item.balance < 0;
        meta1.append(badge(kind, negative ? t(QStringLiteral("negative")) : t(kind)));
        meta1Text = QStringLiteral("· ") + t(QStringLiteral("minimum")) + QLatin1Char(' ') +
                    num(item.minimum) + QLatin1Char(' ') + item.unit;
        figure = num(item.balance);
        caption = item.unit;
        break;
    }
    case Panel::Purchases: {
        kind = item.state;
        meta1.append(badge(kind));
        // An overdue purchase keeps the badge of its state and gets a second one; the strip still
        // shows the state.
        if (item.overdue)
            meta1.append(badge(QStringLiteral("late")));
        const QString &eta = item.eta;
        meta2 = eta.isEmpty()
                    ? t(QStringLiteral("no_eta"))
                    : t(QStringLiteral("eta")) + QLatin1Char(' ') + tvp::stamp(eta, lang(), false);
        if (!item.order.isEmpty())
            meta2 += QStringLiteral(" · ") + item.order;
        figure = num(item.quantity);
        caption = t(QStringLiteral("remaining")) + QStringLiteral(" · ") + item.unit;
        break;
    }
    case Panel::Orders: {
        // The first badge carries the order number in the colour of the state. A shortage adds a
        // second badge that says so in words.
        const bool shortage = item.shortage;
        kind = shortage ? QStringLiteral("shortage") : QStringLiteral("linked");
        meta1.append(badge(kind, item.order));
        if (shortage)
            meta1.append(badge(QStringLiteral("shortage")));
        const QString &due = item.due;
        meta2 = due.isEmpty()
                    ? t(QStringLiteral("linked"))
                    : t(QStringLiteral("due")) + QLatin1Char(' ') + tvp::stamp(due, lang(), false);
        meta2 += QStringLiteral(" · ");
        // The balance is shown only when the units agree; otherwise a note takes its place, since
        // the two figures can't be compared.
        meta2 += item.sameUnit ? t(QStringLiteral("balance")) + QLatin1Char(' ') + num(item.balance)
                               : t(QStringLiteral("units_check"));
        figure = num(item.quantity);
        caption = t(QStringLiteral("required"));
        break;
    }
    }

    const tvp::KindLook look = tvp::kindLook(kind);
    V2Item *content = nullptr;
    QGraphicsItem *host = nullptr;
    qreal innerW = size.width();
    qreal innerH = size.height();
    V2Item *result = nullptr;
    // The spotlight row gets no frame or strip of its own, as it lies on the spotlight's plate;
    // its content is the full size.
    if (spot) {
        content = tvp::holder(size);
        host = content;
        result = content;
    } else {
        tvb::EdgeBox::Config config;
        config.edgeColor = look.strip;
        config.fill = Qt::white;
        config.borderColor = tsb::kBorder;
        config.edge = tvb::Edge::Left;
        config.edgeWidth = 4;
        config.radius = 12;
        config.inset = QMarginsF(7, 7, 7, 7);
        config.height = size.height();
        // The content is 19 narrower and 16 lower than the row: a cell of 583 leaves 564 inside.
        // Everything below is placed in this inner box.
        innerW = std::max<qreal>(0, size.width() - 7 - 7 - 3 - 2);
        innerH = std::max<qreal>(0, size.height() - 14 - 2);
        content = tvp::holder({innerW, innerH});
        auto *edge = new tvb::EdgeBox(config, content);
        edge->setObjectName(QStringLiteral("row-") + kind);
        edge->resize(size);
        host = content;
        result = edge;
    }

    // Room kept for the figure: 38% of the row, at most 130, which is reached from a width of
    // about 342.
    const qreal side = std::min<qreal>(0.38 * size.width(), 130);
    // The rest goes to the name. A spotlight row 636.9 wide gets 636.9 - 76 - 130 = 430.9, where
    // 76 is its photo of 60 and two gaps of 8.
    const qreal nameWidth = std::max<qreal>(0, size.width() - (spot ? 76 : 89) - side);
    tvp::place(photo(item.photo, photoSize), host, 0, (innerH - photoSize) / 2, photoSize);

    auto *name = new tvb::Txt(item.name, spot ? tvp::stockSpotTitle() : tvp::stockTitle(), 2);
    name->setObjectName(QStringLiteral("name"));
    name->resize({nameWidth, 0});
    V2Item *firstLine = tvp::holder({nameWidth, 23});
    qreal bx = 0;
    for (V2Item *b : meta1) {
        const qreal room = nameWidth - bx;
        if (room <= 0)
            break;
        // A badge gets at most the room left on the line: in 100, after one of 60 and the gap of
        // 6, a second one of 50 is narrowed to 34.
        tvp::place(b, firstLine, bx, (23 - b->size().height()) / 2,
                   std::min(b->size().width(), room), b->size().height());
        bx += b->size().width() + 6;
    }
    // The text takes whatever the badges leave and is dropped when they fill the line.
    if (!meta1Text.isEmpty() && bx < nameWidth) {
        auto *text = new tvb::Line(meta1Text, tvp::stockMeta());
        tvp::place(text, firstLine, bx, (23 - text->size().height()) / 2, nameWidth - bx);
    }
    QList<std::pair<V2Item *, qreal>> column{{name, 0}, {firstLine, 5}};
    // A movement without a person has no second line, and alerts never set one, so the column is
    // shorter and centres differently.
    if (!meta2.isEmpty() || panel == Panel::Purchases || panel == Panel::Orders) {
        auto *second = new tvb::Line(meta2, tvp::stockMeta());
        second->setObjectName(QStringLiteral("meta"));
        column.append({second, panel == Panel::Movements ? 3.0 : 5.0});
    }
    const qreal textX = photoSize + 8;
    // Centres the column beside the photo; one taller than the row starts at the top, so the name
    // stays in view.
    tsb::stack(host, column, textX, std::max<qreal>(0, (innerH - tsb::heightOf(column)) / 2),
               nameWidth);

    // The aside: the figure over its caption, right-aligned.
    const qreal asideWidth =
        std::min<qreal>(160, std::max<qreal>(0, innerW - textX - nameWidth - 8));
    // The figure's box ends at the right edge and is what the name leaves, at most 160. For the
    // spotlight row of 636.9 that is 636.9 - 68 - 430.9 - 8 = 130, just the room kept above.
    const qreal asideX = innerW - asideWidth;
    auto *value = new tvb::Line(figure, tvp::bc(800, 23, tsb::kInk, 1.2, 0, true), Qt::AlignRight);
    value->setObjectName(QStringLiteral("figure"));
    auto *under =
        new tvb::Line(caption, tvp::bc(500, 14, tsb::kGrey, 1.2, 0, true), Qt::AlignRight);
    const qreal block = value->size().height() + under->size().height();
    const qreal ay = (innerH - block) / 2;
    if (!unitBeside.isEmpty()) {
        auto *unit = new tvb::Line(unitBeside, tvp::bc(500, 14, tsb::kGrey));
        // Only movements set a unit beside the figure. It may take 40% of the aside, 52 of 130,
        // and the figure gets the rest less a gap of 4.
        const qreal unitWidth = std::min(unit->naturalWidth() + 1, asideWidth * 0.4);
        // On the figure's baseline.
        const QFontMetricsF big(tvb::font(value->style()));
        const QFontMetricsF small(tvb::font(unit->style()));
        // Each baseline is measured from the top of its own line, and their difference moves the
        // smaller text down: with 20 for the figure and 12 for the unit, the unit starts 8 below
        // the figure's top.
        const qreal bigBase =
            (value->size().height() - big.ascent() - big.descent()) / 2 + big.ascent();
        const qreal smallBase =
            (unit->size().height() - small.ascent() - small.descent()) / 2 + small.ascent();
        tvp::place(unit, host, innerW - unitWidth, ay + bigBase - smallBase, unitWidth);
        tvp::place(value, host, asideX, ay, std::max<qreal>(0, asideWidth - unitWidth - 4));
    } else {
        tvp::place(value, host, asideX, ay, asideWidth);
    }
    tvp::place(under, host, asideX, ay + value->size().height(), asideWidth);
    return result;
}
