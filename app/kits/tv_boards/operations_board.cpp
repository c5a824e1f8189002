/*
 * Shows the operations board as a cycle of slides, starting with an overview, and builds its
 * picture from graphics items. The map is parsed into m_page, and m_index picks the slide, with -1
 * for the overview. The slide timer moves m_index on, the flash timer hides the panel of new
 * orders, and both are stopped while the board is hidden. After such a change the frame is asked
 * to rebuild, and build makes the header, footer and stage anew from the current state. Between
 * rebuilds the progress bar, countdown and clock move by the shared seconds ticker.
 */
#include "kits/tv_boards/operations_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/operations_logic.h"
#include "kits/tv_boards/operations_parts.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

namespace tvb_operations_board {

/// Paints the backdrop of the stage: a blue-grey radial light, darker at the sides.
void paintBackdrop(QPainter &painter, const QRectF &box)
{
    // The light's centre lies 42% down the box and its radius is 62% of the longer side: a box of
    // 1920 by 1000 gives the centre (960, 420) and a radius of 1190.4. Beyond the radius the last
    // colour goes on, so the fill covers the corners too.
    QRadialGradient light(QPointF(box.center().x(), box.top() + box.height() * 0.42),
                          std::max(box.width(), box.height()) * 0.62);
    light.setColorAt(0, QColor(boards_style::kPaintBackdropGainsboro));
    light.setColorAt(0.43, QColor(boards_style::kPaintBackdropLightSteelBlue));
    light.setColorAt(1, QColor(boards_style::kPaintBackdropLightSlateGray));
    painter.fillRect(box, light);
    // The side shade is drawn over the light and is clear from 20% to 75% of the width, so the
    // middle keeps the light's own colours.
    QLinearGradient shade(box.topLeft(), box.topRight());
    shade.setColorAt(0, QColor::fromRgba(boards_style::kPaintBackdropBlackAlpha22));
    shade.setColorAt(0.2, QColor::fromRgba(boards_style::kPaintBackdropBlackAlpha0));
    shade.setColorAt(0.75, QColor::fromRgba(boards_style::kPaintBackdropBlackAlpha0));
    shade.setColorAt(1, QColor::fromRgba(boards_style::kPaintBackdropBlackAlpha19));
    painter.fillRect(box, shade);
}

/// The backdrop item: painted once per size in device pixels and copied after that. Its two
/// gradients over the whole stage cost more than the rest of a slide, and every slide step
/// paints the stage again.
class Backdrop final : public V2Item {
public:
    explicit Backdrop(QSizeF size)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize(size);
    }
    void resize(QSizeF size) override
    {
        // Has to come before the size changes: the scene still needs the old bounds to repaint and
        // index the item properly.
        prepareGeometryChange();
        setSize(size);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // The picture is static because each rebuild makes a new Backdrop; kept in a member, it
        // would be lost at every slide step. The format has no alpha channel, so the painting must
        // cover the whole box, which its first fill does.
        static QImage cache;
        static quint64 cacheKey = 0;
        tvb::paintKeptPicture(*painter, QRectF(QPointF(), m_size), cache, cacheKey, 0,
                              QImage::Format_RGB32, paintBackdrop);
    }
};

V2Item *backdrop(QSizeF size)
{
    return new Backdrop(size);
}

} // namespace tvb_operations_board

namespace tob = tvb_operations_board;
namespace tvo = tvb::operations;

OperationsBoard::OperationsBoard(const TvBoardContext &context, QWidget *parent)
    : TvBoard(parent), m_frame(tvb::boardScale(this, tob::kScreen)),
      m_seconds(new tvb::Seconds(this)), m_slideTimer(KTimers::make(this)),
      m_flashTimer(KTimers::make(this)), m_slideEnds(tvb::nowMs()), m_period(7'000)
{
    // The members start with an end time of now and a period of 7000, so the footer has values to
    // work with even if it is built before the board has been started.
    setObjectName(QStringLiteral("tv-board-operations"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_context = context;
    // readPage dereferences the map, so a context without data gets an empty one and shows an
    // empty board.
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    readPage();
    // Single shot, because step starts the timer again itself. A changed `slide_ms` therefore
    // takes effect at the next step.
    m_slideTimer->setSingleShot(true);
    m_flashTimer->setSingleShot(true);
    // With three slides the index runs -1, 0, 1, 2 and back to -1. Without slides it stays at -1,
    // and the overview starts a new period each time.
    connect(m_slideTimer, &KTimer::timeout, this,
            [this] { step(m_index < slides() - 1 ? m_index + 1 : -1); });
    connect(m_flashTimer, &KTimer::timeout, this, [this] {
        m_flashOn = false;
        m_frame->rebuild();
    });
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    // setRunning uses the page, the timers and the frame's builder, so this hook comes after they
    // are set up.
    tvb::runWhileShown(this, [this](bool visible) { setRunning(visible); });
}

OperationsBoard::~OperationsBoard()
{
    // Stopped while the board's members still exist, since the timeout handlers use them.
    m_slideTimer->stop();
    m_flashTimer->stop();
    m_seconds->setRunning(false);
}

// The order matters: checkOs and the index check look at the new page, and the rebuild comes last
// so that a new flash shows at once. The running slide timer is left alone, so fresh data does not
// prolong the current slide.
void OperationsBoard::setContext(const TvBoardContext &context)
{
    m_context = context;
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    readPage();
    // The index is a position, not a domain id. With index 4 and a new map of four slides (0 to 3)
    // the board returns to the overview.
    if (m_index >= slides())
        m_index = -1;
    checkOs();
    m_frame->rebuild();
}

void OperationsBoard::flush()
{
    m_frame->flush();
}

// Counts the slides without the overview, so the board has one more stop than this number.
int OperationsBoard::slides() const
{
    return int(m_page.slides.size());
}

void OperationsBoard::readPage()
{
    // Compares the pointers, not the contents: the same map handed in again is not parsed twice.
    // m_pageSource shares ownership of the map, so its address cannot be reused by another map
    // while it is held here.
    if (m_pageSource == m_context.data)
        return;
    m_pageSource = m_context.data;
    m_page = tvb::OperationsPage::fromJson(*m_pageSource);
}

void OperationsBoard::setRunning(bool running)
{
    // A repeated call with the same state must not restart the slide's period.
    if (running == m_running)
        return;
    m_running = running;
    m_seconds->setRunning(running);
    if (!running) {
        // The index and m_flashOn are kept, so the board comes back on the same slide and with the
        // same flash.
        m_slideTimer->stop();
        m_flashTimer->stop();
        return;
    }
    if (!m_started) {
        m_started = true;
        // The end time, the period and the timer are always set together. The footer draws its bar
        // and countdown from the first two, and they would drift from the real change of slide if
        // one were left out.
        m_slideEnds = tvb::nowMs() + tob::kFirstStepMs;
        m_period = tob::kFirstStepMs;
        m_slideTimer->start(std::chrono::milliseconds(tob::kFirstStepMs));
        checkOs();
    } else {
        // Shown again: the current slide starts a full period, a flash its 18 s.
        m_period = m_page.slideMs;
        m_slideEnds = tvb::nowMs() + m_period;
        m_slideTimer->start(std::chrono::milliseconds(m_period));
        if (m_flashOn)
            m_flashTimer->start(tob::kFlash);
    }
    m_frame->rebuild();
}

// Shows the slide at `index` and starts its period. The index is not checked here, so the caller
// passes -1 or a position below slides(). While the board is hidden the call changes no slide;
// setRunning starts the timer at the next show.
void OperationsBoard::step(int index)
{
    m_slideTimer->stop();
    if (!m_running)
        return;
    m_index = index;
    m_period = m_page.slideMs;
    m_slideEnds = tvb::nowMs() + m_period;
    m_slideTimer->start(std::chrono::milliseconds(m_period));
    m_frame->rebuild();
}

// Decides whether the newest order calls for a flash. It reads m_page, so readPage must have run
// before it.
void OperationsBoard::checkOs()
{
    const QString &newest = m_page.newestOs;
    if (newest.isEmpty())
        return;
    // The creation times are compared as texts, which follows time only while they share one
    // format with the largest unit first. After an order of 09:30, one of 10:05 on the same day
    // flashes, while 09:30 sent again or an earlier time does not. The first order seen flashes
    // too, as m_lastOs is still empty.
    if (!m_lastOs.isEmpty() && !(newest > m_lastOs))
        return;
    m_lastOs = newest;
    m_flashOn = true;
    // Stopping first gives a newer order the full time, even if a flash is already showing.
    m_flashTimer->stop();
    if (m_running)
        m_flashTimer->start(tob::kFlash);
}

QString OperationsBoard::positionText() const
{
    const QList<tvb::OperationsDomain> &domains = m_page.slides;
    // The overview counts as a stop of its own: with five slides and m_index 2 the text is made
    // from index 2, a total of 6 and that domain's label.
    const int n = int(domains.size());
    const QString name = m_index >= 0 && m_index < n ? domains[m_index].label : label("overview");
    return tvo::positionText(m_index >= 0 && m_index < n ? m_index : -1, n + 1, name);
}

void OperationsBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    const qreal width = metrics.w;
    const qreal height = metrics.h;
    // Written as a negated comparison so that a NaN size is turned away along with zero and
    // negative ones.
    if (!(width > 0) || !(height > 0))
        return;
    const QList<tvb::OperationsDomain> &domains = m_page.slides;
    tob::place(header(width), root, {0, 0});
    V2Item *foot = footer(width);
    tob::place(foot, root, {0, height - 46});
    // The stage takes what the 50 high header and the 46 high footer leave: at a height of 1080 it
    // runs from 50 to 1034. On a very low screen its height stops at 0 instead of turning
    // negative.
    stage(root, QRectF(0, 50, width, std::max<qreal>(0, height - 50 - 46)), domains);
}

V2Item *OperationsBoard::header(qreal width)
{
    auto *bar = new tob::Painted({width, 50}, [](QPainter &painter, const QRectF &box) {
        painter.fillRect(box, QColor::fromRgba(boards_style::kHeaderWhiteAlpha96));
        painter.fillRect(QRectF(0, box.height() - 1, box.width(), 1), tob::kRule);
    });
    // The slide strip, centred.
    auto *cells = new V2Strip;
    const QList<VaduIcon> icons = tvo::stripIcons();
    for (int k = 0; k < icons.size(); ++k) {
        // The first cell stands for the overview, so the lit cell is one above the index: -1
        // lights cell 0 and slide 2 lights cell 3. The icons come from stripIcons rather than from
        // the page, so their order has to match that of the slides.
        const bool on = k == m_index + 1;
        V2Box *cell = tvb::box(new V2Glyph(icons[k], 15, on ? Qt::white : tob::kSlate),
                               on ? tob::kInk : QColor(Qt::transparent), 8, {});
        cell->minSize = {32, 32};
        cell->fit();
        cell->setObjectName(on ? QStringLiteral("strip-on") : QStringLiteral("strip"));
        cells->add(cell, k == 0 ? 0 : 3);
    }
    V2Box *tray = tvb::box(cells, QColor(boards_style::kHeaderTrayAliceBlue), 11,
                           QMarginsF(3, 3, 3, 3), tob::kRule);
    tray->setParentItem(bar);
    // Centred on the whole bar, whatever the length of the titles beside it.
    tray->setPos((width - tray->size().width()) / 2, (50 - tray->size().height()) / 2);

    // Logo and titles in the left half of the free width.
    const qreal side = std::max<qreal>(0, (width - tray->size().width()) / 2 - 28);
    auto *left = new V2Strip;
    const QString &logo = m_page.logo;
    tvb::Avatar::Config picture;
    picture.photo = logo;
    picture.size = 30;
    picture.radius = 7;
    picture.contain = true;
    picture.placeholder = false;
    picture.decodeWidth = 76;
    // Without a logo the box is still made, empty, and its minimum size keeps the titles in the
    // same place.
    V2Box *logoBox = tvb::box(logo.isEmpty() ? nullptr : new tvb::Avatar(picture, m_context.host),
                              Qt::white, 11, {}, tob::kRule);
    logoBox->minSize = {38, 38};
    logoBox->fit();
    left->add(logoBox);
    auto *titles = new V2Column;
    titles->add(new tvb::Line(copy("page_title"), tob::st(15, tob::kInk, 900)));
    titles->add(new tvb::Line(copy("subtitle"), tob::st(10.5, tob::kSlate, 700)));
    titles->flex = 1;
    left->add(titles, 10);
    left->resize({side, 38});
    tob::place(left, bar, {14, 6});
    return bar;
}

V2Item *OperationsBoard::footer(qreal width)
{
    auto *foot = new tob::Painted({width, 46}, [](QPainter &painter, const QRectF &box) {
        painter.fillRect(box.adjusted(0, 3, 0, 0), Qt::white);
        painter.fillRect(QRectF(0, 3, box.width(), 1), tob::kRule);
    });
    // Copied into the painters below, which run each second without a rebuild. The copies stay
    // right because step and setRunning rebuild the frame whenever they change these values.
    const qint64 ends = m_slideEnds;
    const qint64 period = m_period;
    auto *progress = new tvb::Ticker1s(
        {width, 3},
        [ends, period](QPainter &painter, const QRectF &box, const QDateTime &) {
            // The current time is read at each paint, and the share scales the bar's width. The
            // gradient still spans the full box, so the colours stay in place while the filled
            // part changes.
            const double share = tvo::progress(ends, tvb::nowMs(), period);
            QLinearGradient fill(box.topLeft(), box.topRight());
            fill.setColorAt(0, tob::kBlue);
            fill.setColorAt(1, QColor(boards_style::kFooterSkyBlue));
            painter.fillRect(QRectF(box.topLeft(), QSizeF(box.width() * share, box.height())),
                             fill);
        },
        m_seconds);
    progress->setObjectName(QStringLiteral("slide-progress"));
    tob::place(progress, foot, {0, 0});

    auto *row = new V2Strip;
    auto *dot = new V2Box;
    dot->fill = QColor(boards_style::kFooterFillMediumSpringGreen);
    dot->radius = 4.5;
    dot->minSize = {9, 9};
    dot->shadow = V2Box::Shadow{
        QColor::fromRgba(boards_style::kFooterShadowMediumSpringGreenAlpha31), {0, 0}, 8};
    dot->fit();
    // The left and right parts both have flex 1, so they share the free width evenly and keep the
    // position text in the middle.
    auto *leftPart = new V2Strip;
    leftPart->add(dot);
    leftPart->add(new tvb::Line(copy("live"), tob::st(11, tob::kSlate, 800)), 7);
    leftPart->flex = 1;
    row->add(leftPart);
    auto *position = new tvb::Line(positionText(), tob::st(12, tob::kInk, 900), Qt::AlignHCenter);
    position->setObjectName(QStringLiteral("position"));
    row->add(position, 12);
    auto *rightPart = new V2Strip;
    auto *updated = new tvb::Line(copy("updated") + QLatin1Char(' ') + m_page.updated +
                                      QStringLiteral(" · ") + copy("auto"),
                                  tob::st(11, tob::kSlate, 700), Qt::AlignRight);
    updated->flex = 1;
    rightPart->add(updated);
    const tvb::Style countStyle =
        tob::st(11.5, QColor(boards_style::kFooterCountStyleRoyalBlue), 900);
    const QFont countFont = tvb::font(countStyle);
    // Measured once for the full period, the largest number the slide counts from: 12000 ms gives
    // "12s". The chip therefore keeps its width while the number falls. The 14 is the room beside
    // the text, and 34 is the least width.
    const qreal chipWidth = std::max<qreal>(
        34, tvb::tabularWidth(countFont, QString::number(period / 1000) + "s") + 14);
    auto *countdown = new tvb::Ticker1s(
        {chipWidth, 22},
        [ends, countFont](QPainter &painter, const QRectF &box, const QDateTime &) {
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(boards_style::kFooterAliceBlue));
            painter.drawRoundedRect(box, 11, 11);
            const QString text = QString::number(tvo::secondsLeft(ends, tvb::nowMs())) + "s";
            const QFontMetricsF metrics(countFont);
            painter.setPen(QColor(boards_style::kFooterRoyalBlue));
            // The text is placed by its baseline: the free height is halved to find the top of the
            // text, and the ascent is added to that.
            tvb::drawTabular(painter, countFont,
                             QPointF((box.width() - tvb::tabularWidth(countFont, text)) / 2,
                                     (box.height() - metrics.ascent() - metrics.descent()) / 2 +
                                         metrics.ascent()),
                             text);
        },
        m_seconds);
    countdown->setObjectName(QStringLiteral("countdown"));
    rightPart->add(countdown, 8);
    rightPart->flex = 1;
    row->add(rightPart, 12);
    row->resize({width - 28, 43});
    tob::place(row, foot, {14, 3});
    return foot;
}

// Builds the clock card at the top left of the stage. Its time comes from the ticker with each
// paint, so the clock runs on between rebuilds, and the language is copied for the same reason.
V2Item *OperationsBoard::sideClock()
{
    const QString lang = m_page.lang;
    auto *clock = new tvb::Ticker1s(
        {170 - 64, 44},
        [lang](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            const QFont timeFont =
                tvb::font(tob::st(21, QColor(boards_style::kSideClockTimeFontSaddleBrown), 900));
            const QFont dateFont =
                tvb::font(tob::st(10.5, QColor(boards_style::kSideClockDateFontPeru), 800));
            painter.setPen(QColor(boards_style::kSideClockSaddleBrown));
            tvb::drawTabular(painter, timeFont, QPointF(0, 22), tvo::clockText(jst));
            painter.setPen(QColor(boards_style::kSideClockPeru));
            painter.setFont(dateFont);
            // The date is cut with an ellipsis at the ticker's width of 106, as a long date in
            // some language must not run out of the card.
            painter.drawText(QPointF(0, 39),
                             tvb::elided(dateFont, tvo::dateLabel(jst, lang), box.width()));
        },
        m_seconds);
    clock->setObjectName(QStringLiteral("side-clock"));
    auto *row = new V2Strip;
    V2Box *square = tvb::box(new V2Glyph(VaduIcon{0xF017}, 18, Qt::white),
                             QColor(boards_style::kSideClockVaduIconGoldenrod), 10, {});
    square->minSize = {38, 38};
    square->fit();
    row->add(square);
    row->add(clock, 10);
    V2Box *box = tob::card(
        row, QColor::fromRgba(boards_style::kSideClockBoxIvoryAlpha95),
        QColor(boards_style::kSideClockBoxGold), 14, QMarginsF(12, 0, 8, 0),
        V2Box::Shadow{QColor::fromRgba(boards_style::kSideClockShadowOrangeAlpha19), {0, 8}, 20});
    box->centre = false;
    box->resize({170, 68});
    return box;
}

// Lays out the slide. Positions are relative to the backdrop, which is the parent of the other
// parts, so they move with it. `current` is null on the overview, and the parts that receive it
// then take their texts from the page instead of a domain.
void OperationsBoard::stage(QGraphicsItem *parent, const QRectF &box,
                            const QList<tvb::OperationsDomain> &domains)
{
    V2Item *back = tob::backdrop(box.size());
    tob::place(back, parent, box.topLeft());
    const int n = int(domains.size());
    const tvb::OperationsDomain *current =
        m_index >= 0 && m_index < n ? &domains[m_index] : nullptr;
    const QColor accent = current ? tvb::hexColor(current->color) : tob::kBlue;

    tob::place(sideClock(), back, {14, 14});
    tob::place(rail(domains, {170, std::max<qreal>(0, box.height() - 94 - 14)}), back, {14, 94});
    tob::place(titleBlock(current, n, accent), back, {202, 20});
    V2Item *bar = route(domains);
    // The route bar ends 152 above the bottom, which is 8 above the news dock's top edge at 144.
    tob::place(
        bar, back,
        {(box.width() - bar->size().width()) / 2, box.height() - 152 - bar->size().height()});
    // The dock fills the space between the rail and the detail panel. At a width of 1920 it is
    // 1244 wide and ends at 1446, leaving 12 before the panel at 1458.
    const qreal dockWidth = std::max<qreal>(0, box.width() - 202 - 474);
    tob::place(newsDock({dockWidth, 132}), back, {202, box.height() - 12 - 132});
    const QSizeF panel(450, std::max<qreal>(0, box.height() - 24));
    tob::place(detail(current, domains, accent, panel), back, {box.width() - 12 - 450, 12});
    // Placed last because later siblings are painted on top: the flash covers the lower part of
    // the detail panel. Its height limit leaves 18 free above and below.
    if (m_flashOn) {
        V2Item *panelItem = flash(std::max<qreal>(0, box.height() - 36));
        tob::place(panelItem, back,
                   {box.width() - 18 - 333, box.height() - 18 - panelItem->size().height()});
    }
}

V2Item *OperationsBoard::pill(const QString &text, qreal size)
{
    V2Box *result = tvb::pill(
        new tvb::Line(text, tob::st(size, QColor(boards_style::kPillDarkSlateGray), 900, 0.6)),
        QColor(boards_style::kPillAliceBlue), QMarginsF(9, 3, 9, 3));
    result->border = QColor(boards_style::kPillBorderLightGray);
    result->borderWidth = 1;
    return result;
}

// Builds the large title at the stage's left: name, subtitle, figure and metric. On the overview,
// where `current` is null, the figure is the number of slides and the texts come from the page.
V2Item *OperationsBoard::titleBlock(const tvb::OperationsDomain *current, int slides, QColor accent)
{
    const qreal width = 345.6;
    auto *column = new V2Column;
    column->stretch = false;
    column->add(
        new tvb::Line(QStringLiteral("BRISEL · LIVE SYSTEM"), tob::st(10.5, tob::kBlue, 900, 2.2)));
    const QString name = current ? current->label : label("overview");
    // The name over its white shadow, 2 below.
    auto *nameBox = new V2Item;
    // Added before the title so that it is painted beneath it. Both get the same text, font and
    // width, or their line breaks would differ and the shadow would not match.
    auto *shadow = new tvb::Txt(name, tob::st(38, Qt::white, 900, -0.8, 1.02), 2);
    shadow->resize({width, 0});
    tob::place(shadow, nameBox, {0, 2});
    auto *title = new tvb::Txt(name, tob::st(38, tob::kInk, 900, -0.8, 1.02), 2);
    title->resize({width, 0});
    title->setObjectName(QStringLiteral("slide-name"));
    tob::place(title, nameBox, {0, 0});
    // A height of 0 lets the text take the height it needs at that width, so the box is sized from
    // the result. The extra 2 make room for the lowered shadow.
    nameBox->resize({width, title->size().height() + 2});
    column->add(nameBox, 6);
    const QString sub = current ? current->sub : m_page.centerSub;
    auto *subText = new tvb::Txt(
        sub, tob::st(13.5, QColor(boards_style::kTitleBlockSubTextSlateGray), 700, 0, 1.3), 3);
    subText->resize({width, 0});
    column->add(subText, 6);
    auto *figures = new V2Strip;
    const QString figure = current ? current->value : QString::number(slides);
    auto *value = new tvb::Line(figure, tob::st(44, accent, 900, -1, 1.0));
    value->setObjectName(QStringLiteral("slide-figure"));
    figures->add(value);
    V2Item *metric = pill(current ? current->metric.toUpper() : QStringLiteral("LIVE DOMAINS"), 10);
    metric->setObjectName(QStringLiteral("slide-metric"));
    figures->add(metric, 9);
    // Just a row that is too wide is squeezed, and there the metric gives way while the figure
    // keeps its width. A short row keeps its natural size, so the pill stays close to the figure.
    if (figures->size().width() > width) {
        metric->flex = 1;
        figures->resize({width, figures->size().height()});
    }
    column->add(figures, 8);
    column->resize({width, column->size().height()});
    return column;
}

V2Item *OperationsBoard::rail(const QList<tvb::OperationsDomain> &domains, QSizeF size)
{
    auto *clip = tvb::box(nullptr, Qt::transparent, 0, {});
    // The clip is 30 wider than the cards, as the selected one is moved 7 to the right and has a
    // shadow that would otherwise be cut off.
    clip->resize({size.width() + 30, size.height()});
    clip->setClip(true);
    const qsizetype n = domains.size();
    const qreal cardHeight = 42;
    // Spreads the cards over the height: nine cards in 698 leave 320 for eight gaps, so 40 each.
    // Twenty cards in 800 would need a negative gap; they get 6, and the clip cuts those at the
    // bottom. The check for more than one card also avoids a division by zero.
    const qreal gap = n > 1 ? std::max<qreal>(6, (size.height() - n * cardHeight) / (n - 1)) : 0;
    for (qsizetype i = 0; i < n; ++i) {
        const tvb::OperationsDomain &domain = domains[i];
        const QColor color = tvb::hexColor(domain.color);
        const bool on = i == m_index;
        auto *row = new V2Strip;
        V2Box *tile = tvb::box(new V2Glyph(tvo::domainIcon(domain.icon), 14, color),
                               mixWhite(color, 0.13), 8, {});
        tile->minSize = {27, 27};
        tile->fit();
        row->add(tile);
        auto *name = new tvb::Txt(domain.label, tob::st(10.5, tob::kSlateDark, 900, 0, 1.1), 2);
        name->flex = 1;
        row->add(name, 7);
        row->add(new tvb::Line(domain.value, tob::st(13, color, 900)), 5);
        // Three steps in a fixed order: the first resize gives the name its flexible width, the
        // name then wraps at that width and finds its height, and the second resize lines the row
        // up again with that new height.
        row->resize({170 - 18, 40});
        name->resize({name->size().width(), 0});
        row->resize({170 - 18, 40});
        V2Box *box = on ? tob::card(row, Qt::white, color, 11, QMarginsF(8, 0, 8, 0),
                                    V2Box::Shadow{tob::alpha(color, 0.16), {0, 14}, 30})
                        : tob::card(row, QColor::fromRgba(boards_style::kRailShadowWhiteAlpha68),
                                    tob::alpha(tob::kGrey, 0.24), 11, QMarginsF(8, 0, 8, 0),
                                    V2Box::Shadow{tob::alpha(tob::kInk, 0.04), {0, 8}, 20});
        box->centre = false;
        box->resize({170, cardHeight});
        box->setObjectName(on ? QStringLiteral("rail-on") : QStringLiteral("rail"));
        tob::place(box, clip, {on ? 7.0 : 0.0, qreal(i) * (cardHeight + gap)});
    }
    return clip;
}

// Draws one bar for each slide, the current one longer and in its domain's colour. The overview
// has no bar, so at index -1 none is lit.
V2Item *OperationsBoard::route(const QList<tvb::OperationsDomain> &domains)
{
    auto *bars = new V2Strip;
    for (qsizetype i = 0; i < domains.size(); ++i) {
        const bool on = i == m_index;
        auto *bar = new V2Box;
        bar->fill =
            on ? tvb::hexColor(domains[i].color) : QColor(boards_style::kRouteFillLightGray);
        bar->radius = 2.5;
        bar->minSize = {on ? 36.0 : 20.0, 5};
        bar->fit();
        bar->setObjectName(on ? QStringLiteral("route-on") : QStringLiteral("route"));
        bars->add(bar, i == 0 ? 0 : 7);
    }
    V2Box *result = tvb::pill(bars, QColor::fromRgba(boards_style::kRouteWhiteAlpha76),
                              QMarginsF(10, 7, 10, 7));
    result->border = tob::alpha(tob::kGrey, 0.25);
    result->borderWidth = 1;
    // Keeps a small pill even when there are no domains and so no bars.
    result->minSize = {20, 19};
    result->fit();
    // Half the height gives round ends; the height is known just after the fit above.
    result->radius = result->size().height() / 2;
    result->setObjectName(QStringLiteral("route-bar"));
    return result;
}

// Builds the panel of new service orders, at most maxHeight high. The rows are measured one by one
// before they are added, so the panel shows whole rows and never a part of one.
V2Item *OperationsBoard::flash(qreal maxHeight)
{
    const QList<tvb::OperationsOrder> &orders = m_page.orders;
    const qreal inner = 333 - 28;
    auto *column = new V2Column;
    auto *head = new V2Strip;
    head->add(new V2Glyph(VaduIcon{0xF15C}, 14, QColor(boards_style::kFlashLightSkyBlue)));
    auto *title =
        new tvb::Line(copy("os_flash_title").toUpper(),
                      tob::st(11, QColor(boards_style::kFlashTitleLightSkyBlue), 900, 1.2));
    title->flex = 1;
    head->add(title, 8);
    V2Box *count = tvb::pill(new tvb::Line(QString::number(orders.size()),
                                           tob::st(11, Qt::white, 900), Qt::AlignHCenter),
                             tob::kBlue, QMarginsF(8, 2, 8, 2));
    count->setObjectName(QStringLiteral("flash-count"));
    head->add(count, 8);
    head->resize({inner, head->size().height()});
    column->add(head);
    // Starts with the head and the panel's inner margins of 14 above and below. With a limit of
    // 200 and a head of 18 this is 46; a first row needing 38 and later ones needing 45 bring it
    // to 84, 129 and 174, and the fourth would reach 219 and is dropped.
    qreal used = head->size().height() + 28;
    bool first = true;
    for (const tvb::OperationsOrder &order : orders) {
        auto *row = new V2Strip;
        row->add(new tvb::Line(order.ref, tob::st(13, QColor(boards_style::kFlashGoldenrod), 900)));
        auto *lines = new V2Column;
        lines->add(
            new tvb::Line(order.title, tob::st(12, QColor(boards_style::kFlashAliceBlue), 700)));
        lines->add(new tvb::Line(order.dept + QStringLiteral(" · ") + order.time,
                                 tob::st(10, tob::kGrey, 700)));
        lines->flex = 1;
        row->add(lines, 8);
        row->resize({inner, row->size().height()});
        row->setObjectName(QStringLiteral("flash-row"));
        auto *entry = new V2Column;
        // The line stands between rows, so the first row goes without it and without the gap below
        // it.
        if (!first)
            entry->add(new tob::Painted({inner, 1}, [](QPainter &painter, const QRectF &box) {
                painter.fillRect(box, tob::alpha(tob::kGrey, 0.16));
            }));
        entry->add(row, first ? 0 : 6);
        const qreal needed = entry->size().height() + 8;
        // Rows that pass the panel's height are cut; the count keeps every order.
        if (used + needed > maxHeight) {
            // This entry has no parent yet, so nothing else would free it. Deleting it takes its
            // row and texts along.
            delete entry;
            break;
        }
        column->add(entry, 8);
        used += needed;
        first = false;
    }
    V2Box *panel = tob::card(
        column, QColor::fromRgba(boards_style::kFlashPanelBlackAlpha92),
        tob::alpha(QColor(boards_style::kFlashPanelCornflowerBlue), 0.4), 14,
        QMarginsF(14, 14, 14, 14),
        V2Box::Shadow{QColor::fromRgba(boards_style::kFlashShadowBlackAlpha33), {0, 12}, 34});
    panel->centre = false;
    panel->resize({333, std::min(maxHeight, panel->size().height())});
    panel->setObjectName(QStringLiteral("flash"));
    return panel;
}

// Builds the panel at the right: header, then the summary tiles or one large figure, then the list
// in the space left. `y` runs down the panel and is raised after each part, so the parts have to
// be made in this order.
V2Item *OperationsBoard::detail(const tvb::OperationsDomain *current,
                                const QList<tvb::OperationsDomain> &domains, QColor accent,
                                QSizeF size)
{
    V2Box *panel = tob::card(nullptr, QColor::fromRgba(boards_style::kDetailPanelWhiteAlpha90),
                             tob::alpha(tob::kGrey, 0.28), 0, {},
                             V2Box::Shadow{tob::alpha(tob::kInk, 0.08), {0, 10}, 28});
    panel->resize(size);
    panel->setClip(true);
    panel->setObjectName(QStringLiteral("detail"));
    // An empty domain for the overview lets the code below read tiles, items and persons without
    // asking for null each time. It is static because `domain` is a reference to it.
    static const tvb::OperationsDomain kNone;
    const tvb::OperationsDomain &domain = current ? *current : kNone;
    const QList<tvb::OperationsTile> &tiles = domain.summary;
    const qreal inner = size.width() - 28;

    // Header: the accent dot, "LIVE FEED" over the name and the value chip.
    auto *head = new V2Strip;
    auto *dot = new V2Box;
    dot->fill = accent;
    dot->radius = 5;
    dot->minSize = {10, 10};
    dot->shadow = V2Box::Shadow{tob::alpha(accent, 0.3), {0, 0}, 10};
    dot->fit();
    head->add(dot);
    auto *names = new V2Column;
    names->add(new tvb::Line(QStringLiteral("LIVE FEED"), tob::st(9, tob::kSlate, 900, 1.4)));
    auto *nameRow = new V2Strip;
    auto *name =
        new tvb::Line(current ? domain.label : m_page.centerLabel, tob::st(17, tob::kInk, 900));
    name->flex = 1;
    nameRow->add(name);
    // The value is shown in one place: as a chip here when there are tiles, or as the large figure
    // below when there are none.
    if (!tiles.isEmpty()) {
        V2Box *chip = tvb::box(new tvb::Line(domain.value, tob::st(13, accent, 900)),
                               mixWhite(accent, 0.12), 6, QMarginsF(8, 0, 8, 0));
        chip->minSize = {0, 24};
        chip->fit();
        chip->setObjectName(QStringLiteral("value-chip"));
        nameRow->add(chip, 8);
    }
    // The 20 taken off are the dot's 10 and the gap of 10 after it. The least height of 24 is that
    // of the chip, so the header does not get lower when the chip is missing.
    nameRow->resize({inner - 20, std::max<qreal>(24, nameRow->size().height())});
    names->add(nameRow, 2);
    names->flex = 1;
    head->add(names, 10);
    head->resize({inner, head->size().height()});
    V2Box *header = tvb::box(head, Qt::transparent, 0, QMarginsF(14, 10, 14, 10));
    header->bottomRule = QColor(boards_style::kDetailBottomRuleLavender);
    header->centre = false;
    header->resize({size.width(), header->size().height()});
    tob::place(header, panel, {0, 0});
    qreal y = header->size().height() + 10;

    if (tiles.isEmpty()) {
        auto *figures = new V2Strip;
        figures->add(new tvb::Line(current ? domain.value : QString::number(domains.size()),
                                   tob::st(30, accent, 900, -0.5, 1.0)));
        figures->add(pill(current ? domain.metric.toUpper() : QStringLiteral("LIVE DOMAINS"), 9),
                     10);
        tob::place(figures, panel, {14, y});
        y += figures->size().height();
    } else {
        // The tiles share the width with gaps of 5: four tiles in 422 are (422 - 15) / 4 = 101.75
        // wide. This branch has at least one tile, so the divisor is not zero.
        const qreal tileWidth = (inner - 5 * qreal(tiles.size() - 1)) / qreal(tiles.size());
        for (qsizetype i = 0; i < tiles.size(); ++i) {
            const auto [fill, ink] = tvo::summaryTone(tiles[i].key);
            auto *content = new V2Column;
            auto *value = new tvb::Line(tiles[i].value, tob::st(17, ink, 900), Qt::AlignLeft);
            value->resize({tileWidth - 16, 0});
            content->add(value);
            auto *caption = new tvb::Line(tiles[i].label, tob::st(9, ink, 900));
            caption->resize({tileWidth - 16, 0});
            content->add(caption, 1);
            V2Box *tile = tvb::box(content, fill, 7, QMarginsF(8, 6, 8, 6));
            tile->centre = false;
            tile->resize({tileWidth, tile->size().height()});
            tile->setObjectName(QStringLiteral("tile"));
            tob::place(tile, panel, {14 + qreal(i) * (tileWidth + 5), y});
            // The tiles stand side by side at the same `y`, so it moves on after the last one;
            // raising it earlier would set them in steps.
            if (i == tiles.size() - 1)
                y += tile->size().height();
        }
    }
    y += 6 + 4;
    const QString id = current ? domain.id : QStringLiteral("overview");
    // The overview brings its own cards from the page and uses the id "overview", which selects
    // the layout and the card type in list.
    const QList<tvb::OperationsItem> &items = current ? domain.items : m_page.overview;
    V2Item *body =
        list(id, items, domain, accent, {inner, std::max<qreal>(0, size.height() - y - 12)});
    tob::place(body, panel, {14, y});
    return panel;
}

// Fills the lower part of the detail panel with cards. listLayout gives the row height, gap and
// columns for the id, and shown tells how many cards fit; this function then places them from the
// top, with `y` at the lower edge of what has been placed.
V2Item *OperationsBoard::list(const QString &id, const QList<tvb::OperationsItem> &items,
                              const tvb::OperationsDomain &domain, QColor accent, QSizeF size)
{
    // A tasks domain without groups is shown as plain cards like any other domain.
    if (id == u"tasks" && !domain.taskGroups.isEmpty())
        return taskBoard(domain, accent, size);
    auto *clip = tvb::box(nullptr, Qt::transparent, 0, {});
    clip->resize(size);
    clip->setClip(true);
    clip->setObjectName(QStringLiteral("list"));
    const QList<tvb::OperationsPerson> &absent = domain.absent;
    const bool withAbsent = id == u"people" && !absent.isEmpty();
    const tvo::ListLayout layout = tvo::listLayout(id);
    // The absence strip is announced here so that room can be kept for it; the heights placed
    // below have to agree with those this count assumes.
    const tvo::Shown shown = tvo::shown(id, items.size(), size.height(), withAbsent);
    const bool chart = id == u"finance-month";
    // The month's chart is drawn even without cards, so that domain does not get the dash.
    if (shown.items == 0 && !chart) {
        auto *none = new tvb::Line(QStringLiteral("—"), tob::st(16, tob::kSlate, 900));
        tob::place(none, clip,
                   {(size.width() - none->size().width()) / 2,
                    (size.height() - none->size().height()) / 2});
        return clip;
    }
    qreal y = 0;
    if (chart) {
        V2Item *flowChart = financeChart(domain.chart, size.width());
        tob::place(flowChart, clip, {0, 0});
        y = 108;
    }
    // Two columns have a gap of 6 between them: a width of 422 gives cards of 208.
    const qreal cardWidth = layout.perRow == 2 ? (size.width() - 6) / 2 : size.width();
    for (int i = 0; i < shown.items; ++i) {
        // The gap is added when a new row begins below something, and the row height when a row is
        // full or the cards end. Three cards in two columns, with a row of 60 and a gap of 6, put
        // the first two at 0 and the third at 66, and leave `y` at 126.
        const int column = i % layout.perRow;
        if (column == 0 && (y > 0))
            y += layout.gap;
        V2Item *card = feed(id, items[i], {cardWidth, layout.row});
        tob::place(card, clip, {qreal(column) * (cardWidth + 6), y});
        if (column == layout.perRow - 1 || i == shown.items - 1)
            y += layout.row;
    }
    if (withAbsent) {
        y += layout.gap;
        tob::place(absence(absent, size.width()), clip, {0, y});
        y += 40;
    }
    // Tells how many entries were left out: with 12 items and 9 shown it reads "+3".
    if (shown.more && shown.items < items.size()) {
        y += layout.gap;
        auto *row = new V2Strip;
        auto *more =
            new tvb::Line(QStringLiteral("+") + QString::number(items.size() - shown.items),
                          tob::st(20, accent, 900));
        more->setObjectName(QStringLiteral("more-count"));
        row->add(more);
        row->add(new tvb::Line(domain.label, tob::st(12, accent, 900)), 8);
        V2Box *tile = tvb::box(row, mixWhite(accent, 0.06), 10, {}, mixWhite(accent, 0.42));
        tile->resize({size.width(), 44});
        tile->setObjectName(QStringLiteral("more"));
        tob::place(tile, clip, {0, y});
    }
    return clip;
}

// Builds the strip of absent people: a heading, then one entry per person with a thin line, the
// photo if there is one, the name and the reason.
V2Item *OperationsBoard::absence(const QList<tvb::OperationsPerson> &people, qreal width)
{
    const QColor brown(boards_style::kAbsenceBrownSaddleBrown);
    auto *row = new V2Strip;
    row->add(new V2Glyph(VaduIcon{0xF46D}, 13, brown));
    row->add(new tvb::Line(label("absentToday"), tob::st(10.5, brown, 900)), 4);
    auto *names = new V2Strip;
    for (const tvb::OperationsPerson &person : people) {
        auto *entry = new V2Strip;
        entry->add(new tob::Painted({1, 20}, [](QPainter &painter, const QRectF &box) {
            painter.fillRect(box, QColor(boards_style::kAbsenceKhaki));
        }));
        const QString &photo = person.avatar;
        const QString &who = person.name;
        if (!photo.isEmpty()) {
            tvb::Avatar::Config face;
            face.photo = photo;
            face.name = who;
            face.size = 21;
            entry->add(new tvb::Avatar(face, m_context.host), 6);
        }
        const QString &reason = person.reason;
        auto *text =
            new tvb::Line(reason.isEmpty() ? who : who + QStringLiteral(" · ") + reason,
                          tob::st(9.5, QColor(boards_style::kAbsenceTextSaddleBrown), 700));
        // Long texts are held to 115 so that one person cannot fill the strip; shorter ones keep
        // their own width.
        if (text->size().width() > 115)
            text->resize({115, 0});
        entry->add(text, 4);
        names->add(entry, 8);
    }
    // The names sit in a clipped box that takes the width left after the heading. They start at
    // its left edge, so when there are too many people the last ones are cut off and the first
    // stay readable.
    V2Box *clipped = tvb::box(names, Qt::transparent, 0, {});
    clipped->centre = false;
    clipped->setClip(true);
    clipped->flex = 1;
    row->add(clipped, 4);
    row->resize({width - 20, 38});
    V2Box *strip = tvb::box(row, QColor(boards_style::kAbsenceStripIvory), 11,
                            QMarginsF(10, 0, 10, 0), QColor(boards_style::kAbsenceStripGoldenrod));
    strip->centre = false;
    strip->resize({width, 40});
    strip->setObjectName(QStringLiteral("absence"));
    return strip;
}

// Builds the dock below the title with two columns, announcements and calendar. One local function
// makes both; it captures by reference, which works because it is called before this method
// returns.
V2Item *OperationsBoard::newsDock(QSizeF size)
{
    V2Box *dock = tob::card(nullptr, QColor::fromRgba(boards_style::kNewsDockWhiteAlpha93),
                            tob::alpha(tob::kGrey, 0.3), 13, {},
                            V2Box::Shadow{tob::alpha(tob::kInk, 0.08), {0, 8}, 24});
    dock->resize(size);
    dock->setClip(true);
    dock->setObjectName(QStringLiteral("news-dock"));
    // One pixel is set aside for the line between the halves, so the right column starts at half +
    // 1.
    const qreal half = (size.width() - 1) / 2;
    const auto column = [&](VaduIcon icon, const QString &title, const char *id, qreal x) {
        const bool events = QLatin1String(id) == u"calendar";
        const qreal inner = half - 22;
        auto *head = new V2Strip;
        head->add(new V2Glyph(icon, 12, tob::kBlue));
        head->add(new tvb::Line(title, tob::st(11.5, tob::kSlateDark, 900)), 8);
        tob::place(head, dock, {x + 11, 9});
        // The head takes 9 above, 15 for its line and 5 below, so rows start at 29. Four rows of
        // 20 with gaps of 3 end at 118, inside the dock's height of 132.
        qreal y = 9 + 15 + 5;
        // Looked up among the page's full list of domains, since these two are left out of
        // `slides`.
        const tvb::OperationsDomain *source = m_page.domain(QLatin1String(id));
        static const QList<tvb::OperationsItem> kNoItems;
        const QList<tvb::OperationsItem> &entries = source ? source->items : kNoItems;
        if (entries.isEmpty()) {
            auto *none = new tvb::Line(QStringLiteral("—"), tob::st(12, tob::kGrey, 900));
            none->setObjectName(QStringLiteral("dock-empty"));
            tob::place(none, dock, {x + 11 + 12, y + 12});
            // Leaves this column alone; the other one is still built.
            return;
        }
        for (qsizetype i = 0; i < std::min<qsizetype>(4, entries.size()); ++i) {
            const tvb::OperationsItem &entry = entries[i];
            auto *row = new V2Strip;
            auto *lead = new tvb::Line(
                events ? entry.day : tvb::two(i + 1),
                tob::st(10, events ? QColor(boards_style::kNewsDockLeadSlateGray) : tob::kGrey,
                        900));
            lead->resize({events ? 64.0 : 42.0, 0});
            lead->setObjectName(QStringLiteral("dock-lead"));
            row->add(lead);
            const QString &text = entry.title;
            auto *title =
                new tvb::Line(text.isEmpty() ? QStringLiteral("—") : text,
                              tob::st(11, QColor(boards_style::kNewsDockTitleBlack), 700));
            title->flex = 1;
            row->add(title, 7);
            if (events) {
                const QList<tvb::OperationsPerson> &people = entry.participants;
                auto *stack = new V2Item;
                const qreal side = 22;
                const qsizetype count = std::min<qsizetype>(4, people.size());
                // The faces overlap by 6: four of them take 3 x 16 + 22 = 70 and start at 42, one
                // takes 22 and starts at 90. Either way the stack ends at 112, so the faces line
                // up at the right, and the titles of all rows get the same width.
                const qreal stackWidth = count > 0 ? qreal(count - 1) * (side - 6) + side : 0;
                for (qsizetype p = 0; p < count; ++p) {
                    tvb::Avatar::Config face;
                    face.photo = people[p].avatar;
                    face.name = people[p].name;
                    face.size = side;
                    face.border = Qt::white;
                    tob::place(new tvb::Avatar(face, m_context.host), stack,
                               {112 - stackWidth + qreal(p) * (side - 6), -1});
                }
                stack->resize({112, 20});
                row->add(stack, 7);
            } else {
                tvb::Avatar::Config face;
                face.photo = entry.authorAvatar;
                face.name = entry.author;
                face.size = 20;
                // A name of nothing but spaces counts as missing, so that such an author gets an
                // icon instead of an empty face.
                if (face.photo.isEmpty() && face.name.trimmed().isEmpty())
                    face.icon = VaduIcon{0xF007};
                auto *slot = new V2Item;
                tob::place(new tvb::Avatar(face, m_context.host), slot, {2, 0});
                slot->resize({24, 20});
                row->add(slot, 7);
            }
            row->resize({inner, 20});
            tob::place(row, dock, {x + 11, y});
            y += 20 + 3;
        }
    };
    column(*Fa::icon(u"bullhorn"), copy("announcements"), "announcements", 0);
    tob::place(new tob::Painted(
                   {1, size.height()},
                   [](QPainter &painter, const QRectF &box) { painter.fillRect(box, tob::kRule); }),
               dock, {half, 0});
    column(*Fa::icon(u"calendar-days"), copy("calendar"), "calendar", half + 1);
    return dock;
}
