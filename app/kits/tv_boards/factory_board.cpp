/*
 * Draws the factory's production cards page by page under a header, notices, counters and a
 * legend, with a status line at the bottom. build() lays everything out anew from m_data, which is
 * decoded from the map when the board is made and again when a new map arrives. Two timers drive
 * the changes: one raises m_counter, from which grid() works out the page, the other raises
 * m_focus, from which each card picks the stage to highlight. Both then ask the frame to rebuild,
 * so a tick changes only a counter and the drawing follows from it. The header clock is painted by
 * a ticker of its own.
 */
#include "kits/tv_boards/factory_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/production_logic.h"
#include "kits/tv_frame/tv_frame.h"

#include <QPainter>

#include <cmath>

namespace tvp = tvb::production;

namespace tvb_factory_board {

const QColor kGround{boards_style::kFactoryGround};
const QColor kInk{boards_style::kFactoryInk};
const QColor kMuted{boards_style::kFactoryMuted};
const QColor kLine{boards_style::kFactoryLine};
const QColor kBlue{boards_style::kFactoryBlue};

/// The board's text style: colour and size, weight and line height; digits always tabular.
tvb::Style st(QColor color, qreal size, int weight = 400, qreal height = 1.2)
{
    return tvb::Style{size, color, weight, 0, height, tvb::appFamilies(), true};
}

// The colours of one stage chip. The text colour is also the border colour while the chip is in
// focus.
struct StageLook {
    QColor ground;
    QColor text;
    QColor dot;
};

// A status outside the three named ones gets the grey look, the same as a stage that has not
// started.
StageLook stageLook(const QString &status)
{
    if (status == u"done")
        return {QColor(boards_style::kStageLookMintCream), QColor(boards_style::kStageLookTeal),
                QColor(boards_style::kStageLookSeaGreen)};
    if (status == u"in_progress")
        return {QColor(boards_style::kStageLookAliceBlue),
                QColor(boards_style::kStageLookCornflowerBlue),
                QColor(boards_style::kStageLookDodgerBlue)};
    if (status == u"paused")
        return {QColor(boards_style::kStageLookOldLace), QColor(boards_style::kStageLookPeru),
                QColor(boards_style::kStageLookPeru2)};
    return {QColor(boards_style::kStageLookWhiteSmoke),
            QColor(boards_style::kStageLookLightSlateGray),
            QColor(boards_style::kStageLookDarkGray)};
}

// Colour of the strip along a card's top edge; a status other than running or paused gets the
// neutral tone.
QColor statusBand(const QString &status)
{
    const KToneKind kind = status == u"in_progress" ? KToneKind::Accent
                           : status == u"paused"    ? KToneKind::Warning
                                                    : KToneKind::Neutral;
    return boards_style::kStatusBandTones.of(kind).fg;
}

/// A dot `side` across.
V2Item *dot(qreal side, const QColor &color)
{
    V2Box *box = tvp::plate(color, side / 2);
    box->resize({side, side});
    return box;
}

/// The completion bar: filled share on a pale track, 4 high.
class Bar final : public V2Item {
public:
    // The share is used as given, so the caller has to keep it within 0 to 1; card() clamps it.
    // The width of 10 lasts only until the bar is placed.
    explicit Bar(qreal share) : m_share(share) { setSize({10, 4}); }
    // Takes the width only; the height stays 4 because paint() draws the fill with that fixed
    // height.
    void resize(QSizeF size) override { setSize({size.width(), 4}); }
    [[nodiscard]] qreal share() const { return m_share; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(boards_style::kBarPaintAliceBlue));
        painter->drawRoundedRect(QRectF(QPointF(), m_size), 2, 2);
        // The fill goes over the track that was just drawn: a share of 0.25 on a bar 120 wide
        // covers 30. At zero only the track is left.
        if (m_share > 0) {
            painter->setBrush(QColor(boards_style::kBarPaintSeaGreen));
            painter->drawRoundedRect(QRectF(0, 0, m_size.width() * m_share, 4), 2, 2);
        }
    }

private:
    qreal m_share;
};

/// Hours: the figure with " h" after it in a smaller size.
V2Item *hours(const QString &figure, QColor color, bool unit)
{
    auto *strip = new V2Strip;
    auto *value = new tvb::Line(figure, st(color, 20, 800, 1.1));
    value->setObjectName(QStringLiteral("hours"));
    strip->add(value);
    // Left out when the figure is a dash, which stands for no value and takes no unit.
    if (unit)
        strip->add(new tvb::Line(QStringLiteral(" h"), st(color, 11, 600, 1.1)));
    strip->resize(strip->size());
    return strip;
}

} // namespace tvb_factory_board

namespace tfb = tvb_factory_board;

// Members are initialised in the order the class declares them, so m_data has to be declared ahead
// of m_rotateMs, which reads from it.
FactoryBoard::FactoryBoard(const TvBoardContext &context, QWidget *parent)
    : BoardBase(context, tfb::kGround, parent), m_data(tvb::FactoryPage::fromJson(data())),
      m_rotate(KTimers::make(this)), m_focusTimer(KTimers::make(this)), m_rotateMs(m_data.rotateMs)
{
    setObjectName(QStringLiteral("tv-board-factory"));
    m_rotate->setInterval(std::chrono::milliseconds(m_rotateMs));
    m_focusTimer->setInterval(kFocusPeriod);
    connect(m_rotate, &KTimer::timeout, this, [this] {
        // A tick that still arrives once the board has stopped running is dropped, so neither the
        // page nor the focus moves on unseen.
        if (!running())
            return;
        // Only ever counts up; grid() folds it into the number of pages, so a changed card count
        // needs no reset here.
        ++m_counter;
        frame()->rebuild();
    });
    connect(m_focusTimer, &KTimer::timeout, this, [this] {
        if (!running())
            return;
        // One tick count serves all cards; each card applies it to its own list of stages.
        ++m_focus;
        frame()->rebuild();
    });
    // Comes last because build() and runningChanged() rely on the decoded data and on both timers
    // being there.
    begin();
}

FactoryBoard::~FactoryBoard()
{
    // Stopped before the object is taken apart, so that no further timeout runs the handlers
    // above.
    m_rotate->stop();
    m_focusTimer->stop();
}

// Starts and stops both timers together. The counters are kept, so the board goes on from the page
// and focus it had.
void FactoryBoard::runningChanged(bool running)
{
    if (running) {
        m_rotate->start();
        m_focusTimer->start();
    } else {
        m_rotate->stop();
        m_focusTimer->stop();
    }
}

void FactoryBoard::contextChanged(bool newMap)
{
    // Decoding is done only for a new map; other context changes go on using the page already
    // read.
    if (newMap)
        m_data = tvb::FactoryPage::fromJson(data());
}

// Stacks the blocks from the top with a running y, fixes the footer to the bottom and gives the
// grid what lies between. For a height of 720 without notices, a hero of 56 and counters of 46
// bring y to 162; the footer starts at 687 and the grid gets 515. One notice takes 40 of that.
void FactoryBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    const qreal width = metrics.w;
    const qreal height = metrics.h;
    // Written as a negation so that NaN is refused as well. The return comes before m_builds is
    // raised, so only real layouts are counted.
    if (!(width > 0) || !(height > 0))
        return;
    ++m_builds;
    const qreal inner = width - 30;
    qreal y = 12;
    V2Item *top = tvp::place(hero(inner), root, 15, y, inner);
    y += top->size().height() + 10;
    for (const tvb::FactoryNotice &item : m_data.notices) {
        V2Item *strip = tvp::place(notice(item, inner), root, 15, y, inner);
        y += strip->size().height() + 10;
    }
    V2Item *counters = tvp::place(kpis(inner), root, 15, y, inner);
    y += counters->size().height() + 10;
    tvp::place(legend(inner), root, 15, y, inner, 18);
    y += 18 + 10;
    const qreal footerTop = height - 8 - 25;
    // Many notices on a low board can use up all the height; the grid then gets 0 instead of a
    // negative size.
    const qreal gridHeight = std::max<qreal>(0, footerTop - 10 - y);
    tvp::place(grid({inner, gridHeight}), root, 15, y, inner, gridHeight);
    tvp::place(footer(inner), root, 15, footerTop, inner, 25);
}

V2Item *FactoryBoard::hero(qreal width)
{
    V2Box *bar = tvp::plate(Qt::white, 14, tfb::kLine);
    bar->setObjectName(QStringLiteral("hero"));
    bar->setClip(true);
    const qreal height = 56;
    bar->resize({width, height});
    tvp::place(tvp::plate(tfb::kBlue, 0), bar, 0, 0, 5, height);
    // heroLogo() returns the x at which the title starts, so the title follows the room taken by
    // the logo.
    const qreal x = tvp::heroLogo(m_data.logo, host(), bar, 20, height);
    const tvb::Style timeStyle = tfb::st(tfb::kInk, 24, 800, 1.0);
    const QFont timeFont = tvb::font(timeStyle);
    // Measured once on a full eight-character time with tabular digits, so the box fits any time
    // and the title beside it does not shift as the seconds change.
    const qreal clockWidth = tvb::tabularWidth(timeFont, u"00:00:00") + 4;
    auto *title = new tvb::Line(copy(QStringLiteral("title")), tfb::st(tfb::kInk, 24, 800, 1.1));
    tvp::place(title, bar, x, (height - title->size().height()) / 2,
               std::max<qreal>(0, width - x - clockWidth - 36));
    const qreal timeLine = tvb::lineHeight(timeStyle);
    auto *zone =
        new tvb::Line(QStringLiteral("JST"), tfb::st(tfb::kMuted, 10, 700), Qt::AlignRight);
    // Clock and zone are centred as one block; both are placed from the same top, the zone one
    // time line lower.
    const qreal block = timeLine + zone->size().height();
    // The callback paints long after hero() has returned, so it captures the font and line height
    // by value; references to these locals would dangle.
    auto *clock = new tvb::Ticker1s(
        {clockWidth, timeLine},
        [=](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            tvb::drawClockTime(painter, timeFont, tfb::kInk, jst, box.right(), 0, timeLine);
        },
        m_seconds);
    clock->setObjectName(QStringLiteral("clock"));
    tvp::place(clock, bar, width - 18 - clockWidth, (height - block) / 2, clockWidth);
    tvp::place(zone, bar, width - 18 - clockWidth, (height - block) / 2 + timeLine, clockWidth);
    return bar;
}

// The type is both the switch for the colours and the copy key of the label. Any type other than
// "urgent" gets the milder colours.
V2Item *FactoryBoard::notice(const tvb::FactoryNotice &notice, qreal width)
{
    const QString &type = notice.type;
    const bool urgent = type == u"urgent";
    const QColor ground = urgent ? QColor(boards_style::kNoticeGroundMistyRose)
                                 : QColor(boards_style::kNoticeGroundPapayaWhip);
    const QColor ink =
        urgent ? QColor(boards_style::kNoticeInkIndianRed) : QColor(boards_style::kNoticeInkPeru);
    V2Box *strip = tvp::plate(ground, 10);
    strip->setObjectName(urgent ? QStringLiteral("notice-urgent") : QStringLiteral("notice"));
    strip->resize({width, 30});
    auto *label = new tvb::Line(copy(type), tfb::st(ink, 13, 800));
    // Capped at 30 % of the strip so that a long label cannot push the message out.
    const qreal labelWidth = std::min(label->naturalWidth() + 1, width * 0.3);
    tvp::place(label, strip, 14, (30 - label->size().height()) / 2, labelWidth);
    auto *message = new tvb::Line(notice.message, tfb::st(ink, 13, 500));
    // With a width of 1250 and a label of 80 the message starts at 104 and is 1122 wide, ending 24
    // before the strip's right edge.
    tvp::place(message, strip, 14 + labelWidth + 10, (30 - message->size().height()) / 2,
               std::max<qreal>(0, width - 38 - labelWidth - 10));
    return strip;
}

// Each key serves three times: it finds the figure in the map, the label in the copy, and names
// the tile. A new counter therefore needs all of these, plus the fixed count of five in the width
// and the loop.
V2Item *FactoryBoard::kpis(qreal width)
{
    const qreal height = 46;
    V2Item *row = tvp::holder({width, height});
    const char *const keys[] = {"all", "in_progress", "paused", "overdue", "missing"};
    // Five tiles with four gaps of 10: a width of 1250 gives tiles of 242, starting 252 apart.
    const qreal each = (width - 4 * 10) / 5;
    for (int i = 0; i < 5; ++i) {
        const QString key = QLatin1String(keys[i]);
        const bool all = i == 0;
        // The first tile has a dark ground and needs a white figure; "paused" and "missing" keep
        // the default set here.
        QColor value = all ? Qt::white : QColor(boards_style::kKpisPeru);
        if (key == u"in_progress")
            value = QColor(boards_style::kKpisTeal);
        else if (key == u"overdue")
            value = QColor(boards_style::kKpisIndianRed);
        V2Box *tile = tvp::plate(all ? QColor(boards_style::kKpisTileSteelBlue) : Qt::white, 12,
                                 all ? Qt::transparent : tfb::kLine);
        tile->setObjectName(QStringLiteral("kpi-") + key);
        tvp::place(tile, row, i * (each + 10), 0, each, height);
        auto *figure = new tvb::Line(tvp::factoryNum(m_data.kpi.value(key), pt()),
                                     tfb::st(value, 24, 800, 1.0), Qt::AlignRight);
        // The figure is measured first, up to half the tile, and the label gets the rest less the
        // margins of 14 and a gap of 8. In a tile of 242 a figure of 40 leaves the label 166.
        const qreal figureWidth = std::min(figure->naturalWidth() + 2, each * 0.5);
        tvp::place(figure, tile, each - 14 - figureWidth, (height - figure->size().height()) / 2,
                   figureWidth);
        auto *label = new tvb::Line(
            copy(key),
            tfb::st(all ? QColor(boards_style::kKpisLabelLavender) : tfb::kMuted, 13, 700));
        tvp::place(label, tile, 14, (height - label->size().height()) / 2,
                   std::max<qreal>(0, each - 28 - figureWidth - 8));
    }
    return row;
}

V2Item *FactoryBoard::legend(qreal width)
{
    V2Item *holder = tvp::holder({width, 18});
    auto *strip = new V2Strip;
    const std::pair<const char *, QColor> entries[] = {
        {"done", QColor(boards_style::kLegendDoneSeaGreen)},
        {"stage_running", QColor(boards_style::kLegendStageRunningDodgerBlue)},
        {"stage_paused", QColor(boards_style::kLegendStagePausedPeru)},
        {"not_started", QColor(boards_style::kLegendNotStartedDarkGray)}};
    bool first = true;
    for (const auto &[key, color] : entries) {
        // The wide gap of 16 separates entries and is skipped before the first; the 6 below ties a
        // label to its own dot.
        strip->add(tfb::dot(8, color), first ? 0 : 16);
        strip->add(new tvb::Line(copy(QLatin1String(key)), tfb::st(tfb::kMuted, 12, 600)), 6);
        first = false;
    }
    // The strip ends at the right edge. When it is wider than the row it is cut to the row's width
    // and starts at 0, not to the left of it.
    const qreal natural = std::min(strip->size().width(), width);
    tvp::place(strip, holder, width - natural, 0, natural, 18);
    return holder;
}

// Besides drawing, this sets the columns, rows, page count and current page from the size and the
// cards at hand, so those members describe the last build.
V2Item *FactoryBoard::grid(QSizeF size)
{
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("grid"));
    const QList<tvb::FactoryCard> &cards = m_data.cards;
    m_columns = tvp::gridColumns(m_data.columns, size.width());
    m_rowsShown = tvp::gridRows(m_data.rows, size.height());
    const int perPage = m_columns * m_rowsShown;
    // Division rounded up: 13 cards at 6 a page give 3 pages. It needs at least one column and one
    // row. An empty list still counts as one page, which keeps the modulo below from dividing by
    // zero and lets the line read "1 / 1".
    m_pages = std::max(1, int((cards.size() + perPage - 1) / perPage));
    // Folds the rising counter into a valid page: 7 with 3 pages gives 1. Adding m_pages before
    // the second modulo keeps the result from going negative, so -1 would give 2.
    m_page = int(((m_counter % m_pages) + m_pages) % m_pages);

    const qreal lineHeight = 23;
    // Keeps the bottom line and a gap of 8 out of the area the cards share.
    const qreal body = std::max<qreal>(0, size.height() - lineHeight - 8);
    if (cards.isEmpty()) {
        auto *empty = new tvb::Line(copy(QStringLiteral("empty")), tfb::st(tfb::kMuted, 18, 600),
                                    Qt::AlignHCenter);
        empty->setObjectName(QStringLiteral("grid-empty"));
        tvp::place(empty, area, 0, (body - empty->size().height()) / 2, size.width());
    } else {
        // Sizes come from the full columns and rows, not from the number of cards on the page, so
        // a half-filled last page keeps the same card size.
        const qreal cardWidth = (size.width() - 12 * (m_columns - 1)) / m_columns;
        const qreal cardHeight = (body - 12 * (m_rowsShown - 1)) / m_rowsShown;
        for (int i = 0; i < perPage; ++i) {
            const qsizetype index = qsizetype(m_page) * perPage + i;
            // The last page may run short: with 13 cards and 6 a page, page index 2 starts at card
            // 12 and stops after it, leaving the other places empty.
            if (index >= cards.size())
                break;
            const int column = i % m_columns;
            const int row = i / m_columns;
            tvp::place(card(cards.at(index), {cardWidth, cardHeight}, m_focus), area,
                       column * (cardWidth + 12), row * (cardHeight + 12), cardWidth, cardHeight);
        }
    }

    // The bottom line: left, middle and right parts.
    const qreal y = size.height() - lineHeight;
    const tvb::Style style = tfb::st(tfb::kMuted, 12, 600);
    auto *left = new tvb::Line(copy(QStringLiteral("auto")) + QStringLiteral(" · ") +
                                   copy(QStringLiteral("updating")),
                               style);
    // The page is shown counted from 1, while the number before "OS" is that of all cards, not of
    // those on this page.
    auto *middle = new tvb::Line(
        copy(QStringLiteral("page")) + QLatin1Char(' ') + QString::number(m_page + 1) +
            QStringLiteral(" / ") + QString::number(m_pages) + QStringLiteral(" · ") +
            tvp::factoryNum(double(cards.size()), pt()) + QStringLiteral(" OS"),
        tfb::st(tfb::kInk, 12, 700), Qt::AlignHCenter);
    middle->setObjectName(QStringLiteral("page-line"));
    auto *right = new tvb::Line(copy(QStringLiteral("updated")) + QLatin1Char(' ') +
                                    m_data.updated + QStringLiteral(" JST"),
                                style, Qt::AlignRight);
    const qreal third = size.width() / 3;
    tvp::place(left, area, 0, y + (lineHeight - left->size().height()) / 2, third);
    tvp::place(middle, area, third, y + (lineHeight - middle->size().height()) / 2, third);
    tvp::place(right, area, 2 * third, y + (lineHeight - right->size().height()) / 2, third);
    return area;
}

// Fills the card from both ends: the text blocks push y down from the top, the focus box sits on
// the bottom edge, and the stage chips get the height in between. Clipping cuts off what does not
// fit.
V2Item *FactoryBoard::card(const tvb::FactoryCard &card, QSizeF size, qint64 focusTick)
{
    const QString &status = card.status;
    const bool overdue = card.overdue;
    const bool missing = card.missing;
    V2Box *box = tvp::plate(Qt::white, 12, tfb::kLine);
    box->setObjectName(QStringLiteral("card"));
    box->setClip(true);
    box->resize(size);
    tvp::place(tvp::plate(tfb::statusBand(status), 0), box, 0, 0, size.width(), 3);
    if (overdue) {
        V2Box *left = tvp::plate(QColor(boards_style::kFactoryBoardCardLeftDarkSalmon), 0);
        left->setObjectName(QStringLiteral("overdue-band"));
        tvp::place(left, box, 0, 0, 3, size.height());
    }
    const qreal pad = 12;
    const qreal w = std::max<qreal>(0, size.width() - 2 * pad);
    qreal y = 10;

    // Code, status chip and due date.
    {
        const qreal lineH = 24;
        auto *code = new tvb::Line(card.code, tfb::st(tfb::kInk, 18, 900, 1.1));
        code->setObjectName(QStringLiteral("code"));
        const QString &due = card.due;
        auto *dueText = new tvb::Line(
            due.isEmpty() ? copy(QStringLiteral("no_due")) : tvp::factoryDate(due, pt()),
            tfb::st(overdue ? QColor(boards_style::kFactoryBoardCardDueTextIndianRed)
                            : QColor(boards_style::kFactoryBoardCardDueTextLightSlateGray),
                    12, 700),
            Qt::AlignRight);
        dueText->setObjectName(QStringLiteral("due"));
        QColor chipGround(boards_style::kFactoryBoardCardChipGroundWhiteSmoke);
        QColor chipText(boards_style::kFactoryBoardCardChipTextLightSlateGray);
        // The status itself is the copy key of the chip's text, except for "paused", which is
        // replaced below by the wording used for stages.
        QString chipLabel = copy(status);
        if (status == u"in_progress") {
            chipGround = QColor(boards_style::kFactoryBoardCardChipGroundAliceBlue);
            chipText = QColor(boards_style::kFactoryBoardCardChipTextCornflowerBlue);
        } else if (status == u"paused") {
            chipGround = QColor(boards_style::kFactoryBoardCardChipGroundOldLace);
            chipText = QColor(boards_style::kFactoryBoardCardChipTextPeru);
            chipLabel = copy(QStringLiteral("stage_paused"));
        }
        auto *chipLine = new tvb::Line(chipLabel, tfb::st(chipText, 11, 700));
        V2Box *chip = tvb::pill(chipLine, chipGround, QMarginsF(8, 2, 8, 2));
        chip->setObjectName(QStringLiteral("status"));
        // Has to come before the placing: the chip's own width and height are read for chipWidth
        // and for centring it on the line.
        chip->fit();
        const qreal dueWidth = std::min(dueText->naturalWidth() + 2, w * 0.3);
        const qreal codeWidth = std::min(code->naturalWidth() + 2, w * 0.5);
        tvp::place(code, box, pad, y + (lineH - code->size().height()) / 2, codeWidth);
        // Code and due date are served first and the chip takes what is left, with 8 on either
        // side. With w = 300, a code of 90 and a due text of 70 it may be up to 124 wide, and it
        // shrinks to 0 before overlapping them.
        const qreal chipWidth =
            std::max<qreal>(0, std::min(chip->size().width(), w - codeWidth - dueWidth - 16));
        tvp::place(chip, box, pad + codeWidth + 8, y + (lineH - chip->size().height()) / 2,
                   chipWidth, chip->size().height());
        tvp::place(dueText, box, pad + w - dueWidth, y + (lineH - dueText->size().height()) / 2,
                   dueWidth);
        y += lineH + 2;
    }

    // Title and client.
    {
        QString title = card.title;
        const QString &client = card.client;
        if (!client.isEmpty())
            title += QStringLiteral(" · ") + client;
        auto *line = new tvb::Line(title, tfb::st(tfb::kMuted, 12, 500));
        line->setObjectName(QStringLiteral("title"));
        tvp::place(line, box, pad, y, w);
        y += line->size().height() + 6;
    }

    // Planned, worked and remaining.
    {
        const qreal height = 38;
        tvp::place(tvp::plate(tfb::kLine, 0), box, pad, y, w, 1);
        const qreal each = w / 3;
        const double planned = card.plannedMinutes;
        const double worked = card.workedMinutes;
        const double remaining = card.remainingMinutes;
        // A dash stands for a figure that is not known: the card is marked as missing data and the
        // minutes are 0. A zero on a complete card is shown as a number, and so is any other
        // figure on an incomplete one. Worked time never turns into a dash.
        const struct {
            const char *key;
            double minutes;
            bool dash;
            QColor color;
        } columns[] = {
            {"planned", planned, missing && planned == 0,
             QColor(boards_style::kFactoryBoardCardPlannedCornflowerBlue)},
            {"worked", worked, false, QColor(boards_style::kFactoryBoardCardWorkedDarkCyan)},
            {"remaining", remaining, missing && remaining == 0,
             QColor(boards_style::kFactoryBoardCardRemainingPeru)}};
        for (int i = 0; i < 3; ++i) {
            const auto &column = columns[i];
            auto *label =
                new tvb::Line(copy(QLatin1String(column.key)), tfb::st(tfb::kMuted, 10, 600));
            // The second and third columns are moved in by 8 to clear the separator drawn at their
            // left edge. With w = 300 the second label starts 108 from the padding and is 92 wide.
            tvp::place(label, box, pad + i * each + (i ? 8 : 0), y + 4, each - 8);
            V2Item *value =
                tfb::hours(column.dash ? QStringLiteral("—") : tvp::hoursText(column.minutes, pt()),
                           column.color, !column.dash);
            value->setObjectName(QStringLiteral("minutes-") + QLatin1String(column.key));
            tvp::place(value, box, pad + i * each + (i ? 8 : 0), y + 4 + label->size().height(),
                       std::min(value->size().width(), each - 8));
            if (i > 0)
                tvp::place(tvp::plate(tfb::kLine, 0), box, pad + i * each, y + 5, 1, height - 10);
        }
        y += height;
        tvp::place(tvp::plate(tfb::kLine, 0), box, pad, y, w, 1);
        y += 6;
    }

    // Units done against required, the bar and the missing note.
    {
        const double required = card.required;
        const double completed = card.completed;
        auto *count = new tvb::Line(tvp::factoryNum(completed, pt()) + QStringLiteral(" / ") +
                                        tvp::factoryNum(required, pt()) + QLatin1Char(' ') +
                                        copy(QStringLiteral("legend")),
                                    tfb::st(tfb::kInk, 11, 700));
        count->setObjectName(QStringLiteral("units"));
        const qreal countWidth = std::min(count->naturalWidth() + 2, w * 0.45);
        const qreal lineH = 16;
        tvp::place(count, box, pad, y + (lineH - count->size().height()) / 2, countWidth);
        qreal noteWidth = 0;
        if (missing) {
            auto *note = new tvb::Line(
                copy(QStringLiteral("missing")),
                tfb::st(QColor(boards_style::kFactoryBoardCardNotePeru), 11, 700), Qt::AlignRight);
            note->setObjectName(QStringLiteral("missing-note"));
            noteWidth = std::min(note->naturalWidth() + 2, w * 0.3);
            tvp::place(note, box, pad + w - noteWidth, y + (lineH - note->size().height()) / 2,
                       noteWidth);
        }
        // Without a required amount the share is 0 and no division takes place. Making more than
        // required fills the bar and no further: 30 of 40 gives 0.75, 50 of 40 gives 1.
        const qreal share = required > 0 ? std::clamp(completed / required, 0.0, 1.0) : 0.0;
        auto *bar = new tfb::Bar(share);
        bar->setObjectName(QStringLiteral("units-bar"));
        const qreal barX = pad + countWidth + 8;
        // The bar gets what the count and the note leave over. With w = 300, a count of 100 and a
        // note of 60 it is 124 wide, without the note 192. The offset of 6 centres its height of 4
        // in the line of 16.
        tvp::place(bar, box, barX, y + 6,
                   std::max<qreal>(0, w - countWidth - 8 - (noteWidth > 0 ? noteWidth + 8 : 0)));
        y += lineH + 6;
    }

    // The stage chips in the height left over the focus box.
    const QList<tvb::FactoryStage> &stageList = card.stages;
    // A negative index means that there is no stage to highlight; both stages() and focusBox()
    // test for it.
    const int focus = tvp::currentStage(stageList, focusTick);
    // Built ahead of the chips although it is drawn beneath them, because its height decides how
    // much is left for them.
    V2Item *focusItem = focusBox(stageList, focus, w);
    const qreal focusHeight = focusItem->size().height();
    // Subtracts the bottom margin of 10, the focus box and a gap of 6. On a card 250 high with y
    // at 146 and a focus box of 36 the chips get 52, enough for two rows.
    const qreal chipsHeight = std::max<qreal>(0, size.height() - 10 - focusHeight - 6 - y);
    tvp::place(stages(stageList, focus, {w, chipsHeight}), box, pad, y, w, chipsHeight);
    tvp::place(focusItem, box, pad, size.height() - 10 - focusHeight, w, focusHeight);
    return box;
}

// Lays the stages out four to a row and shows a window of whole rows around the focused one when
// they do not all fit.
V2Item *FactoryBoard::stages(const QList<tvb::FactoryStage> &stages, int focus, QSizeF size)
{
    V2Item *area = tvp::holder(size);
    area->setObjectName(QStringLiteral("stages"));
    if (stages.isEmpty()) {
        auto *none = new tvb::Line(copy(QStringLiteral("no_plan")), tfb::st(tfb::kMuted, 12, 600),
                                   Qt::AlignHCenter);
        tvp::place(none, area, 0, (size.height() - none->size().height()) / 2, size.width());
        return area;
    }
    // Rows are 21 high and 25 apart. The last one needs no gap below, hence the added 4: a height
    // of 46 holds exactly 2 rows. One row is kept even when there is no room for it.
    const int visible = std::max(1, int(std::floor((size.height() + 4) / 25)));
    // Rows needed at four chips each, rounded up: 9 stages take 3.
    const int total = int((stages.size() + 3) / 4);
    const QString focusKey = focus >= 0 ? stages.at(focus).key : QString();
    // Position of the first stage carrying the focused key, which lies before `focus` when a key
    // occurs twice. It stays -1 when none matches.
    int first = -1;
    for (int i = 0; i < stages.size(); ++i) {
        if (stages.at(i).key == focusKey) {
            first = i;
            break;
        }
    }
    const int top = tvp::firstChipRow(first, visible, total);
    const qreal chipWidth = (size.width() - 3 * 5) / 4;
    // The row number runs over the whole list so that the index finds the right stage, while the y
    // position counts from `top`.
    for (int row = top; row < std::min(total, top + visible); ++row) {
        for (int c = 0; c < 4; ++c) {
            const int index = row * 4 + c;
            if (index >= stages.size())
                break;
            const tvb::FactoryStage &stage = stages.at(index);
            const QString &status = stage.status;
            const tfb::StageLook look = tfb::stageLook(status);
            const bool focused = stage.key == focusKey;
            // Focus goes before the problem colour, so a focused stage with a problem loses its
            // warning border; focusBox() still names the problem in words.
            const QColor border = focused         ? look.text
                                  : stage.problem ? QColor(boards_style::kStagesBorderSalmon)
                                                  : QColor(boards_style::kStagesBorderAliceBlue);
            V2Box *chip = tvp::plate(look.ground, 6, border);
            if (focused)
                chip->borderWidth = 1.5;
            chip->setObjectName(focused ? QStringLiteral("chip-focus") : QStringLiteral("chip"));
            tvp::place(chip, area, c * (chipWidth + 5), (row - top) * 25, chipWidth, 21);
            tvp::place(tfb::dot(6, look.dot), chip, 7, 7.5, 6);
            auto *name = new tvb::Line(stage.label, tfb::st(look.text, 11, 600));
            tvp::place(name, chip, 17, (21 - name->size().height()) / 2,
                       std::max<qreal>(0, chipWidth - 22));
        }
    }
    return area;
}

// Two lines about the highlighted stage: its label and state, then its people. With no stage in
// focus, fixed texts take their place, so the box is always there and card() can count on its
// height.
V2Item *FactoryBoard::focusBox(const QList<tvb::FactoryStage> &stages, int focus, qreal width)
{
    QString first;
    QString second;
    bool running = false;
    if (focus < 0) {
        first = copy(QStringLiteral("no_plan"));
        second = copy(QStringLiteral("nobody"));
    } else {
        const tvb::FactoryStage &stage = stages.at(focus);
        const QString &status = stage.status;
        running = status == u"in_progress";
        // stageLabelKey() turns the status into a copy key, so a stage can be worded differently
        // from a card with the same status.
        first =
            stage.label + QStringLiteral(" · ") + copy(QLatin1String(tvp::stageLabelKey(status)));
        if (stage.problem)
            first += QStringLiteral(" · ") + copy(QStringLiteral("problem"));
        second = tvp::focusPeople(stage, m_data.copy);
    }
    V2Box *box = running ? tvp::plate(QColor(boards_style::kFocusBoxAliceBlue), 8,
                                      QColor(boards_style::kFocusBoxLavender))
                         : tvp::plate(QColor(boards_style::kFocusBoxAliceBlue2), 8,
                                      QColor(boards_style::kFocusBoxAliceBlue3));
    box->setObjectName(running ? QStringLiteral("focus-running") : QStringLiteral("focus"));
    auto *top = new tvb::Line(first, tfb::st(tfb::kInk, 11.5, 700));
    top->setObjectName(QStringLiteral("focus-stage"));
    auto *bottom = new tvb::Line(second, tfb::st(tfb::kMuted, 11, 500));
    bottom->setObjectName(QStringLiteral("focus-people"));
    // Follows the two text lines with 5 above and below and 1 between, but is never under 31.
    // card() reads this height to place the box and to size the chips.
    const qreal height =
        std::max<qreal>(31, 5 + top->size().height() + 1 + bottom->size().height() + 5);
    box->resize({width, height});
    tvp::place(top, box, 9, 5, std::max<qreal>(0, width - 18));
    tvp::place(bottom, box, 9, 5 + top->size().height() + 1, std::max<qreal>(0, width - 18));
    return box;
}

V2Item *FactoryBoard::footer(qreal width)
{
    V2Item *line = tvp::holder({width, 25});
    tvp::place(tfb::dot(8, QColor(boards_style::kFooterMediumSeaGreen)), line, 2, 8.5, 8);
    auto *live = new tvb::Line(copy(QStringLiteral("live")),
                               tfb::st(QColor(boards_style::kFooterLiveTeal), 11.5, 800));
    // Limited to a fifth of the width, which keeps room for the method text beside it.
    const qreal liveWidth = std::min(live->naturalWidth() + 2, width * 0.2);
    tvp::place(live, line, 16, (25 - live->size().height()) / 2, liveWidth);
    auto *method =
        new tvb::Txt(copy(QStringLiteral("method")), tfb::st(tfb::kMuted, 10.5, 500, 1.15), 2);
    // Given its width before it is placed, because the height it takes at that width is needed to
    // centre it.
    method->resize({std::max<qreal>(0, width - 16 - liveWidth - 10), 0});
    tvp::place(method, line, 16 + liveWidth + 10,
               std::max<qreal>(0, (25 - method->size().height()) / 2),
               std::max<qreal>(0, width - 16 - liveWidth - 10));
    return line;
}
