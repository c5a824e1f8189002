/*
 * Runs a wall board that shows one department at a time, a page of its tasks at a time, and walks
 * through pages and departments by itself. A context brings a map that is decoded into plain data,
 * and every change ends in a request to the frame, which calls back to build the whole scene from
 * that data and the current department key and page. Building the panel settles the page count,
 * which the page label, the footer and the next page turn then read, so the panel has to come
 * before them. Between rebuilds the clock, the countdowns and the progress bar repaint on a shared
 * one-second tick, from values they copied when they were built. The page timer and that tick run
 * while the board is shown.
 */
#include "kits/tv_boards/department_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/department_logic.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"

#include <QGraphicsScene>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

namespace tvb_department_board {

const QColor kScreen{boards_style::kDepartmentScreen};
const QColor kNavy{boards_style::kDepartmentNavy};
const QColor kNavyLight{boards_style::kDepartmentNavyLight};
const QColor kLine{boards_style::kDepartmentLine};
const QColor kMuted{boards_style::kDepartmentMuted};
const QColor kSlate{boards_style::kDepartmentSlate};
const QColor kSlateText{boards_style::kDepartmentSlateText};
const QColor kPaleBlue{boards_style::kDepartmentPaleBlue};
const QColor kRed{boards_style::kDepartmentRed};

// The pitch of the task list: row i sits at i * 57 and its content gets 56, which leaves the last
// pixel for the rule. tdl::rowsPerPage is handed the list height and not this constant, so a
// change here does not reach it through that call.
constexpr qreal kRowHeight = 57;

/// A blank square of one colour (dots, legend swatches).
V2Item *swatch(QSizeF size, const QColor &color, qreal radius)
{
    // With no child, the box has just minSize to take its extent from. A radius of half the side
    // gives a dot (9 by 9 with 4.5 in the footer); a smaller one gives a rounded square (12 by 12
    // with 3).
    auto *box = new V2Box;
    box->fill = color;
    box->radius = radius;
    box->minSize = size;
    box->fit();
    return box;
}

// The arguments are positional, so a caller that wants a line height has to spell out the weight
// and the letter spacing too, as in st(20.5, Qt::white, 800, 0, 1.1).
tvb::Style st(qreal size, QColor color = QColor(boards_style::kStBlack), int weight = 400,
              qreal letterSpacing = 0, qreal lineHeight = 0)
{
    return tvb::Style{size, color, weight, letterSpacing, lineHeight};
}

/// A strip that lays its content out left to right and cuts what passes its right end.
V2Box *clipStrip(V2Item *content, qreal height)
{
    auto *clip = new V2Box;
    clip->centre = false;
    clip->setChild(content);
    clip->minSize = {0, height};
    clip->fit();
    // Without the clip a long line of person, section, items and dates would paint on over the
    // thumbnails and the situation pill to its right.
    clip->setClip(true);
    clip->flex = 1;
    return clip;
}

/// The background of a task row: the due state's tint, its stripe and the rule at its foot.
class RowBack final : public V2Item {
public:
    RowBack(QSizeF size, QColor fill, QColor stripe) : m_fill(fill), m_stripe(stripe)
    {
        // Takes no mouse buttons, so a press goes on to whatever lies behind the row.
        setAcceptedMouseButtons(Qt::NoButton);
        setSize(size);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QRectF box(QPointF(), m_size);
        // A transparent fill is left out and the panel's white shows through; that is the case for
        // each due state but "late" and "day".
        if (m_fill.alpha() > 0)
            painter->fillRect(box, m_fill);
        // Painted after the fill, so the tint does not cover it. The 6 here is also taken off the
        // content width in row(), where the content starts at 22 = 6 + 16.
        painter->fillRect(QRectF(0, 0, 6, m_size.height()), m_stripe);
        // Fills the last pixel of the height, y 56 to 57 in a 57 high row, just below the content.
        painter->fillRect(QRectF(0, m_size.height() - 1, m_size.width(), 1),
                          QColor(boards_style::kRowBackPaintAliceBlue));
    }

private:
    QColor m_fill;
    QColor m_stripe;
};

/// A ring around a task row's avatar (urgent and high priorities).
class Ring final : public V2Item {
public:
    // The side and the radius are the avatar's own. The stroke is drawn outside them, so the ring
    // does not cover the picture.
    Ring(qreal side, qreal radius, QColor color) : m_radius(radius), m_color(color)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize({side, side});
    }
    // Wider than the item by the pen's 3 on each side. Qt repaints what this rectangle covers, so
    // a stroke outside it could be cut off or leave traces behind.
    [[nodiscard]] QRectF boundingRect() const override
    {
        return QRectF(QPointF(), m_size).adjusted(-3, -3, 3, 3);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(QPen(m_color, 3));
        painter->setBrush(Qt::NoBrush);
        // A pen of 3 is centred on its path, so a path 1.5 out covers the band from 0 to 3 outside
        // the avatar: for a side of 38.4 the path is 41.4 wide and the outer edge 44.4. The corner
        // radius grows by the same 1.5 (12 becomes 13.5) to keep an even gap round the corners.
        const QRectF box = QRectF(QPointF(), m_size).adjusted(-1.5, -1.5, 1.5, 1.5);
        painter->drawRoundedRect(box, m_radius + 1.5, m_radius + 1.5);
    }

private:
    qreal m_radius;
    QColor m_color;
};

/// A bordered strip along the top of a box (the panel header and the KPI strip).
V2Box *band(V2Item *child, QColor fill, QMarginsF padding)
{
    // The height comes from the child and the padding. The caller then resizes the band to the
    // panel's full width and passes that height back unchanged.
    V2Box *result = tvb::box(child, fill, 0, padding);
    result->bottomRule = kLine;
    result->centre = false;
    return result;
}

} // namespace tvb_department_board

namespace tdb = tvb_department_board;
namespace tdl = tvb::department;

// The order of the steps counts: setContext() decodes the map, and the paging period and the first
// department are read from it afterwards. Both are read just here, so a later map changes the
// content but not the period, and the 12 seconds of the initialiser list give way to the map's
// value. The page timer is set up but not started; that is left to setRunning().
DepartmentBoard::DepartmentBoard(const TvBoardContext &context, QWidget *parent)
    : TvBoard(parent), m_context(context), m_frame(tvb::boardScale(this, tdb::kScreen)),
      m_seconds(new tvb::Seconds(this)), m_pageTimer(KTimers::make(this)), m_pageMs(12'000),
      m_pageStart(tvb::nowMs())
{
    setObjectName(QStringLiteral("tv-board-department"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    setContext(context);
    m_pageMs = m_map.pageMs;
    m_key = tdl::startKey(m_map.departments);
    m_pageTimer->setInterval(std::chrono::milliseconds(m_pageMs));
    connect(m_pageTimer, &KTimer::timeout, this, &DepartmentBoard::next);
    // The builder reads the members at the time it is called, so a rebuild picks up the map, key
    // and page of that moment and needs no arguments.
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    tvb::runWhileShown(this, [this](bool visible) { setRunning(visible); });
}

// Silences the page timer and the one-second tick before the members are destroyed, so neither
// sets off work on a board that is half gone.
DepartmentBoard::~DepartmentBoard()
{
    m_pageTimer->stop();
    m_seconds->setRunning(false);
}

// Keeps the department key and the page as they are, so a data refresh does not throw the viewer
// back to the start. A page that the new data no longer has is brought back to 0 by reportPages()
// during the build.
void DepartmentBoard::setContext(const TvBoardContext &context)
{
    m_context = context;
    // An empty object stands in for missing data, so the dereference below has something to read
    // and the rest of the class needs no null check on the map.
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    // Compared by pointer, not by content: an equal map in a new object is decoded again, while
    // the same object costs no decoding. Holding on to the source also keeps its address from
    // being reused by a later map, which would then pass for the old one.
    if (m_mapSource != m_context.data) {
        m_mapSource = m_context.data;
        m_map = tvb::DepartmentPage::fromJson(*m_mapSource);
    }
    // Asked for even when the map is the same object, because the context also carries the host
    // that the pictures are made with.
    m_frame->rebuild();
}

void DepartmentBoard::flush()
{
    m_frame->flush();
}

void DepartmentBoard::resizeEvent(QResizeEvent *event)
{
    TvBoard::resizeEvent(event);
}

// A repeated call with the same state has to do nothing: starting again would restart the page
// timer and put the progress bar back to zero in the middle of a page.
void DepartmentBoard::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    m_seconds->setRunning(running);
    if (running) {
        // The timer starts a full period here, so the progress start is set with it. The page and
        // the department stay where they were when the board was hidden.
        m_pageStart = tvb::nowMs();
        m_pageTimer->start();
        // Needed for the progress bar, which copied the old start time when it was built and would
        // otherwise go on counting from there.
        m_frame->rebuild();
    } else {
        m_pageTimer->stop();
    }
}

// One step of the walk. With three pages the index goes 0, 1, 2, then back to 0 together with the
// next department. The page count is the one the last build left, since pages depend on the height
// the list gets.
void DepartmentBoard::next()
{
    // Taken before the rebuild, because the new progress bar copies it.
    m_pageStart = tvb::nowMs();
    if (m_page < m_pages - 1) {
        ++m_page;
    } else {
        // The page count of the coming department is not known until its panel is laid out; 0 is
        // an index that fits whatever it turns out to be.
        m_page = 0;
        const QList<tvb::Department> &departments = m_map.departments;
        // With a single department or none there is nothing to move to: the key stays and the
        // pages start over.
        if (departments.size() >= 2)
            m_key = tdl::nextKey(departments, m_key);
    }
    m_frame->rebuild();
}

// Called by panel() in the middle of a build, before it picks the slice of tasks, so it corrects
// the page without asking for another rebuild. If the board stands on index 3 and the list shrinks
// to 2 pages, it goes back to 0.
void DepartmentBoard::reportPages(int pages)
{
    if (pages == m_pages)
        return;
    m_pages = pages;
    if (m_page >= m_pages)
        m_page = 0;
}

// Gives the word that follows a number of items, without the number. The KPI chips ask for the
// joined form and the task rows for the separate one.
QString DepartmentBoard::countWord(qint64 count, bool joined) const
{
    // The copy may give the singular apart ("item"); a count of one takes it when it does.
    QString word = count == 1 ? copy("item") : QString();
    if (word.isEmpty())
        word = copy("items");
    // The caller of this form adds its own space, so a copy of " items" has to lose the one it
    // opens with; otherwise "4 items" would get two.
    if (!joined)
        return word.trimmed();
    // Joined straight to the number ("4件"), unless the copy opens with a space (" items").
    return word;
}

void DepartmentBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    const qreal width = metrics.w;
    const qreal height = metrics.h;
    // Written as a negated test so that a NaN size is turned away as well as zero and negative
    // ones.
    if (!(width > 0) || !(height > 0))
        return;
    const QList<tvb::Department> &departments = m_map.departments;
    const std::optional<tvb::Department> current = tdl::current(departments, m_key);
    // Empty when there is no current department; no tab is then marked as selected and the panel
    // shows a dash and a count of 0.
    const QString selected = current ? current->key : QString();

    const qreal inner = width - 28;
    V2Item *top = hero(inner);
    top->setParentItem(root);
    top->setPos(14, 12);

    // From top to bottom: margin 12, hero, gap 10, body, gap 10, footer 30, margin 8. At a height
    // of 720 with a hero of 70 the body starts at 92 and gets 580. On a very low board the body
    // stops at 0 instead of going negative.
    const qreal bodyTop = 12 + top->size().height() + 10;
    const qreal bodyHeight = std::max<qreal>(0, height - 8 - 30 - 10 - bodyTop);
    // The panel first: it measures the page count that the footer's label shows.
    V2Item *board = panel(current, {inner - 163 - 10, bodyHeight});
    board->setParentItem(root);
    // 187 from the left, past the margin, the 163 wide tabs and a gap of 10. The panel's width is
    // the inner width less 173, so it ends 14 short of the right edge, level with the hero.
    board->setPos(14 + 163 + 10, bodyTop);
    V2Item *column = tabs(departments, selected, {163, bodyHeight});
    column->setParentItem(root);
    column->setPos(14, bodyTop);

    // Empty below two pages. The page index counts from 0, so index 1 of 3 pages reads "2 / 3"
    // after the copy's word.
    const QString label = m_pages < 2
                              ? QString()
                              : copy("page") + QLatin1Char(' ') + QString::number(m_page + 1) +
                                    QStringLiteral(" / ") + QString::number(m_pages);
    // Rebuilds happen far more often than the label changes, so listeners hear of real changes
    // alone. The member is set before the signal, and before footer(), which draws its text from
    // it.
    if (label != m_label) {
        m_label = label;
        Q_EMIT pageLabelChanged(m_label);
    }
    V2Item *foot = footer(inner);
    foot->setParentItem(root);
    foot->setPos(14, height - 8 - 30);
}

V2Item *DepartmentBoard::hero(qreal width)
{
    auto *strip = new V2Strip;
    const QString &logo = m_map.logo;
    // Without a logo the gap after it goes too, and the titles start at the strip's left edge.
    if (!logo.isEmpty()) {
        tvb::Avatar::Config picture;
        picture.photo = logo;
        picture.size = 50;
        picture.height = 30;
        picture.decodeWidth = 120;
        picture.radius = 0;
        picture.contain = true;
        picture.placeholder = false;
        auto *image = new tvb::Avatar(picture, m_context.host);
        image->setObjectName(QStringLiteral("logo"));
        V2Box *frame = tvb::box(image, Qt::white, 10, QMarginsF(5, 5, 5, 5));
        // The 50 by 30 picture plus a padding of 5 on each side gives exactly 60 by 40.
        frame->minSize = {60, 40};
        frame->fit();
        strip->add(frame);
        strip->space(14);
    }
    auto *titles = new V2Column;
    titles->add(new tvb::Line(QStringLiteral("BRISEL · RADE ZA"),
                              tdb::st(10.6, QColor(boards_style::kHeroLightSteelBlue), 800, 0.85)));
    titles->add(new tvb::Line(copy("title"), tdb::st(20.5, Qt::white, 800, 0, 1.1)), 1);
    titles->add(new tvb::Line(copy("subtitle"), tdb::st(10.6, tdb::kPaleBlue)), 1);
    // The titles take the spare width, which pushes the tiles and the clock to the right end.
    titles->flex = 1;
    strip->add(titles);

    // The first name is looked up in the totals and the second in the copy, and they may differ:
    // the "count" total is captioned with the copy's "open".
    const auto tile = [&](const char *key, const char *label, QColor color) {
        auto *content = new V2Column;
        content->stretch = false;
        content->alignment = Qt::AlignHCenter;
        content->add(new tvb::Line(QString::number(m_map.totals.value(QLatin1String(key))),
                                   tdb::st(28, color, 900, 0, 1.0), Qt::AlignHCenter));
        content->add(new tvb::Line(copy(label).toUpper(), tdb::st(9.9, tdb::kPaleBlue, 800, 0.6),
                                   Qt::AlignHCenter),
                     3);
        V2Box *box =
            tvb::box(content, QColor::fromRgba(boards_style::kHeroBoxWhiteAlpha8), 12,
                     QMarginsF(12, 5, 12, 5), QColor::fromRgba(boards_style::kHeroBoxWhiteAlpha18));
        // A least width keeps the tiles alike while the numbers are short, so a change from 9 to
        // 10 does not shift the strip.
        box->minSize = {92, 0};
        box->fit();
        return box;
    };
    strip->add(tile("count", "open", Qt::white), 14);
    strip->add(tile("overdue", "overdue", QColor(boards_style::kHeroPink)), 8);
    strip->add(tile("today", "today", QColor(boards_style::kHeroKhaki)), 8);

    // The clock: as wide as its widest texts, redrawn every second.
    const tvb::Style timeStyle = tdb::st(23, Qt::white, 900, 0, 1.0);
    const tvb::Style dateStyle = tdb::st(10.6, tdb::kPaleBlue);
    const QFont timeFont = tvb::font(timeStyle);
    const QFont dateFont = tvb::font(dateStyle);
    // A local copy, because the clock's painter runs on ticks long after this function has
    // returned; it takes what it needs by value and does not reach into the map.
    const QString lang = m_map.lang;
    // The digits are tabular, so "00:00:00" measures as wide as any other time. The date is
    // measured as it reads at build time, and 4 are added as slack.
    const qreal clockWidth =
        std::max(tvb::tabularWidth(timeFont, u"00:00:00"),
                 tvb::tabularWidth(dateFont,
                                   QStringLiteral("JST · ") + tdl::dateText(tvb::jstNow(), lang))) +
        4;
    const qreal timeLine = tvb::lineHeight(timeStyle);
    const qreal dateLine = tvb::lineHeight(dateStyle);
    auto *clock = new tvb::Ticker1s(
        {clockWidth, timeLine + 3 + dateLine},
        [=](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            painter.setPen(Qt::white);
            const QString time = tdl::clockText(jst);
            const QFontMetricsF tm(timeFont);
            // The point is a baseline at the text's left end. Subtracting the text width from the
            // right edge aligns it right; centring ascent plus descent in the line and adding the
            // ascent gives the height. A line of 30 with ascent 18 and descent 4 puts the baseline
            // at 4 + 18 = 22.
            tvb::drawTabular(painter, timeFont,
                             QPointF(box.right() - tvb::tabularWidth(timeFont, time),
                                     (timeLine - tm.ascent() - tm.descent()) / 2 + tm.ascent()),
                             time);
            painter.setPen(tdb::kPaleBlue);
            const QString date = QStringLiteral("JST · ") + tdl::dateText(jst, lang);
            const QFontMetricsF dm(dateFont);
            // The same baseline sum, moved down by the time line and the gap of 3 that the clock's
            // size also counts in.
            tvb::drawTabular(
                painter, dateFont,
                QPointF(box.right() - tvb::tabularWidth(dateFont, date),
                        timeLine + 3 + (dateLine - dm.ascent() - dm.descent()) / 2 + dm.ascent()),
                date);
        },
        m_seconds);
    clock->setObjectName(QStringLiteral("clock"));
    strip->add(clock, 14);

    auto *box = new V2Box;
    box->gradient = V2Box::Gradient{tdb::kNavy, tdb::kNavyLight, {-1, -1}, {1, 1}};
    box->radius = 16;
    box->shadow =
        V2Box::Shadow{QColor::fromRgba(boards_style::kHeroShadowDarkSlateBlueAlpha14), {0, 12}, 30};
    box->padding = QMarginsF(16, 10, 16, 10);
    box->centre = false;
    box->setChild(strip);
    // Set before the resize that follows, so the strip can share in the full width given there.
    // The height passed back is the one the content measured.
    strip->flex = 1;
    box->resize({width, box->size().height()});
    return box;
}

V2Item *DepartmentBoard::tabs(const QList<tvb::Department> &departments, const QString &selected,
                              QSizeF size)
{
    auto *list = new V2Column;
    // The 8 of padding on each side comes off: 163 leaves 147 for a tab, and the tab's own 12 on
    // each side leave 123 for its text.
    const qreal tabWidth = size.width() - 16;
    bool first = true;
    for (const tvb::Department &department : departments) {
        const bool on = !selected.isEmpty() && department.key == selected;
        const qint64 count = department.count;
        const qint64 overdue = department.overdue;
        auto *content = new V2Column;
        auto *label = new tvb::Txt(department.label,
                                   tdb::st(12.8, on ? Qt::white : tdb::kSlate, 800, 0, 1.2), 2);
        // The width has to be known before the text can be broken into lines, and the tab's height
        // follows from that.
        label->resize({tabWidth - 24, 0});
        content->add(label);
        auto *line = new V2Strip;
        V2Item *late = nullptr;
        if (overdue >= 1)
            late = new tvb::Line(
                QString::number(overdue) + QLatin1Char(' ') + copy("overdue"),
                tdb::st(10.6, on ? QColor(boards_style::kTabsLatePink) : tdb::kRed, 800));
        else
            late = v2Gap(0);
        // The overdue text, or the empty gap in its place, takes the spare width, so the count
        // pill stays at the right edge in both cases.
        late->flex = 1;
        line->add(late);
        // Being selected wins over being empty: a selected department with no tasks still gets the
        // white pill, and the pale variant is left to unselected ones with a count of 0.
        const QColor pillFill = on           ? Qt::white
                                : count == 0 ? QColor(boards_style::kTabsPillFillAliceBlue)
                                             : QColor(boards_style::kTabsPillFillAliceBlue2);
        const QColor pillText = on           ? tdb::kNavy
                                : count == 0 ? QColor(boards_style::kTabsPillTextLightSlateGray)
                                             : QColor(boards_style::kTabsPillTextRoyalBlue);
        V2Box *countPill = tvb::pill(
            new tvb::Line(QString::number(count), tdb::st(14, pillText, 900), Qt::AlignHCenter),
            pillFill, QMarginsF(9, 4, 9, 4));
        countPill->minSize = {38, 0};
        countPill->fit();
        line->add(countPill, 6);
        line->resize({tabWidth - 24, line->size().height()});
        content->add(line, 4);
        V2Box *tab = tvb::box(content, on ? tdb::kNavy : QColor(Qt::transparent), 10,
                              QMarginsF(12, 10, 12, 10), on ? tdb::kNavy : QColor(Qt::transparent));
        tab->centre = false;
        tab->resize({tabWidth, tab->size().height()});
        tab->setObjectName(on ? QStringLiteral("tab-selected") : QStringLiteral("tab"));
        list->add(tab, first ? 0 : 6);
        first = false;
    }
    V2Box *column = tvb::box(nullptr, Qt::white, 14, QMarginsF(8, 8, 8, 8), tdb::kLine);
    column->setClip(true);
    column->resize(size);
    // The column box was made without a child, so the list is placed by hand at the box's padding
    // of 8. It keeps its natural height, and tabs past the column's foot are cut by the clip.
    list->setParentItem(column);
    list->setPos(8, 8);
    return column;
}

V2Item *DepartmentBoard::prioBadge(const QString &priority)
{
    // Anything but "urgent" and "high" gets the third colour. Both callers pass "urgent", "high"
    // or "low" and nothing else; row() filters for that before it calls.
    const QColor fill = priority == u"urgent" ? QColor(boards_style::kPrioBadgeFillCrimson)
                        : priority == u"high" ? QColor(boards_style::kPrioBadgeFillOrangeRed)
                                              : QColor(boards_style::kPrioBadgeFillDeepSkyBlue);
    V2Box *badge = tvb::box(
        new tvb::Line(m_map.text(QStringLiteral("pr_") + priority), tdb::st(10.6, Qt::white, 900)),
        fill, 6, QMarginsF(7, 1, 7, 1));
    badge->setObjectName(QStringLiteral("prio-") + priority);
    return badge;
}

V2Item *DepartmentBoard::footer(qreal width)
{
    auto *strip = new V2Strip;
    strip->add(tdb::swatch({9, 9}, QColor(boards_style::kFooterLimeGreen), 4.5));
    strip->add(
        new tvb::Line(copy("live"), tdb::st(11.5, QColor(boards_style::kFooterSeaGreen), 800)), 6);
    // The caption and the time are separate lines because their weights differ; the trailing space
    // keeps them apart, since the second is added with no gap.
    strip->add(new tvb::Line(copy("updated") + QLatin1Char(' '), tdb::st(11.5, tdb::kMuted)), 18);
    const QString &updated = m_map.updated;
    strip->add(new tvb::Line(updated, tdb::st(11.5, tdb::kMuted, 700)));
    V2Item *free = v2Gap(0);
    // Takes the spare width, so the legend and the page label stand at the right.
    free->flex = 1;
    strip->add(free);
    strip->add(new tvb::Line(copy("lg_due"), tdb::st(11.5, tdb::kSlate, 700)));
    for (const char *state : {"late", "day", "soon", "ok", "none"}) {
        // The swatches ask the same function for their colour as the stripes of the task rows, so
        // the legend follows when a due colour changes.
        strip->add(tdb::swatch({12, 12}, tdl::dueColor(QLatin1String(state)), 3), 8);
        // The joined key is a temporary that lives until the end of the full statement, so the
        // pointer is valid while copy() reads it. Storing constData() first and using it on a
        // later line would leave it dangling.
        strip->add(new tvb::Line(copy((QByteArray("lg_") + state).constData()),
                                 tdb::st(11.5, tdb::kMuted)),
                   4);
    }
    strip->add(new tvb::Line(copy("lg_prio"), tdb::st(11.5, tdb::kSlate, 700)), 14);
    for (const char *priority : {"urgent", "high", "low"})
        strip->add(prioBadge(QLatin1String(priority)), 6);
    auto *page = new tvb::Line(m_label, tdb::st(11.5, tdb::kMuted, 800), Qt::AlignRight);
    page->setObjectName(QStringLiteral("page-label"));
    // A fixed width holds the legend in place when the label goes from empty to a page number or
    // gains a digit.
    page->resize({110, page->size().height()});
    strip->add(page, 18);
    strip->resize({width, 30});
    return strip;
}

V2Item *DepartmentBoard::panel(const std::optional<tvb::Department> &department, QSizeF size)
{
    V2Box *frame = tvb::box(nullptr, Qt::white, 14, {}, tdb::kLine);
    frame->setClip(true);
    frame->resize(size);
    frame->setObjectName(QStringLiteral("panel"));
    // A default department stands in for a missing one, so the lists below can be read without
    // asking again; the header alone tells the two apart.
    const tvb::Department shown = department.value_or(tvb::Department());

    // Header: caption and name at the left, the count pill at the right.
    auto *head = new V2Strip;
    auto *names = new V2Column;
    names->add(new tvb::Line(copy("departments").toUpper(), tdb::st(9.9, tdb::kMuted, 800, 0.6)));
    const QString label = department ? shown.label : QStringLiteral("—");
    names->add(new tvb::Line(label, tdb::st(17.9, QColor(boards_style::kPanelBlack), 900, 0, 1.2)));
    names->flex = 1;
    head->add(names);
    head->add(tvb::pill(new tvb::Line(QString::number(department ? shown.count : 0),
                                      tdb::st(16.6, Qt::white, 900)),
                        tdb::kNavy, QMarginsF(14, 5, 14, 5)),
              12);
    // The header band pads 16 on each side, hence 32 less than the panel. The full width is what
    // sends the count pill to the right end.
    head->resize({size.width() - 32, head->size().height()});
    V2Box *header =
        tdb::band(head, QColor(boards_style::kPanelHeaderWhiteSmoke), QMarginsF(16, 9, 16, 9));
    header->resize({size.width(), header->size().height()});
    header->setParentItem(frame);
    header->setPos(0, 0);
    // The running top of the next block: it grows by the KPI strip when there is one, and the task
    // list gets what remains below it.
    qreal y = header->size().height();

    // KPI chips, wrapping onto further lines.
    const QList<tvb::DepartmentKpi> &kpis = shown.kpis;
    if (!kpis.isEmpty()) {
        auto *chips = new V2Item;
        const qreal room = size.width() - 28;
        qreal x = 0;
        qreal lineTop = 0;
        qreal lineHeight = 0;
        for (const tvb::DepartmentKpi &kpi : kpis) {
            V2Item *chip = kcard(kpi);
            // A chip that would pass the right end opens a new line, but not when it is the first
            // on its line: one wider than the room would otherwise leave an empty line above it.
            // With a room of 300 and chips of 140, the second ends at 286 and stays, and the third
            // would end at 432 and wraps.
            if (x > 0 && x + chip->size().width() > room) {
                x = 0;
                lineTop += lineHeight + 6;
                lineHeight = 0;
            }
            chip->setParentItem(chips);
            chip->setPos(x, lineTop);
            x += chip->size().width() + 6;
            // A line is as high as its highest chip, and the next line starts 6 below that.
            lineHeight = std::max(lineHeight, chip->size().height());
        }
        chips->resize({room, lineTop + lineHeight});
        V2Box *strip =
            tdb::band(chips, QColor(boards_style::kPanelStripWhite), QMarginsF(14, 7, 14, 7));
        strip->resize({size.width(), strip->size().height()});
        strip->setParentItem(frame);
        strip->setPos(0, y);
        y += strip->size().height();
    }

    // Tasks, paged to the list's height.
    const qreal listHeight = std::max<qreal>(0, size.height() - y - 5);
    const QList<tvb::DepartmentTask> &tasks = shown.tasks;
    if (tasks.isEmpty()) {
        auto *empty = new V2Column;
        empty->stretch = false;
        empty->alignment = Qt::AlignHCenter;
        empty->add(new tvb::IconItem(tvb::BoardIcon{VaduIcon{0xF058}}, 38,
                                     QColor(boards_style::kPanelForestGreen)));
        empty->add(new tvb::Line(copy("empty"), tdb::st(13, tdb::kMuted, 700), Qt::AlignHCenter),
                   10);
        empty->setParentItem(frame);
        empty->setPos((size.width() - empty->size().width()) / 2,
                      y + (listHeight - empty->size().height()) / 2);
    } else {
        m_rows = tdl::rowsPerPage(listHeight);
        const tvb::Pager pager{tasks.size(), m_rows};
        // Has to come before the start is asked for: it may set the page back to 0, and an old
        // page index could point past the end of a shorter list.
        reportPages(pager.pages());
        const qsizetype start = pager.start(m_page);
        const qsizetype length = pager.length();
        // Indexes the tasks without a check of its own, so it relies on the pager keeping start +
        // length within the list.
        for (qsizetype i = 0; i < length; ++i) {
            V2Item *line = row(tasks[start + i], size.width());
            line->setParentItem(frame);
            line->setPos(0, y + qreal(i) * tdb::kRowHeight);
        }
    }

    // The page's progress, redrawn every second.
    const qint64 pageStart = m_pageStart;
    // The painter keeps its own copies of the start and the period; a page turn reaches it through
    // the rebuild that makes a new bar.
    const qint64 pageMs = m_pageMs;
    auto *progress = new tvb::Ticker1s(
        {size.width(), 5},
        [pageStart, pageMs](QPainter &painter, const QRectF &box, const QDateTime &) {
            painter.fillRect(box, QColor(boards_style::kPanelAliceBlue));
            // With a period of 12000 ms, 3000 ms after the start give 0.25. The clamp covers a
            // tick that comes after the period has run out and a clock that was set back.
            const double share =
                std::clamp(double(tvb::nowMs() - pageStart) / double(pageMs), 0.0, 1.0);
            if (share <= 0)
                return;
            // The gradient spans the whole bar and not the filled part, so the colour at a given
            // spot stays the same while the fill grows towards it.
            QLinearGradient fill(box.topLeft(), box.topRight());
            fill.setColorAt(0, QColor(boards_style::kPanelRoyalBlue));
            fill.setColorAt(1, QColor(boards_style::kPanelMediumSpringGreen));
            painter.fillRect(QRectF(box.topLeft(), QSizeF(box.width() * share, box.height())),
                             fill);
        },
        m_seconds);
    progress->setObjectName(QStringLiteral("progress"));
    progress->setParentItem(frame);
    // Sits in the 5 that were kept back from the list height, so the rows do not run under it.
    progress->setPos(0, size.height() - 5);
    return frame;
}

V2Item *DepartmentBoard::kcard(const tvb::DepartmentKpi &kpi)
{
    const auto [fill, ink] = tvb::tone(kpi.tone);
    auto *strip = new V2Strip;
    strip->add(new tvb::IconItem(tvb::faIcon(kpi.icon), 11.5, ink));
    strip->add(new tvb::Line(kpi.label, tdb::st(10.6, ink, 800)), 6);
    strip->add(new tvb::Line(QString::number(kpi.count),
                             tdb::st(14.4, QColor(boards_style::kKcardBlack), 900)),
               6);
    const qint64 items = kpi.items;
    // A count of 0 shows no text at all. The number and the word are joined without a space here;
    // any space comes from the copy itself.
    if (items > 0) {
        QColor faded = ink;
        faded.setAlphaF(0.8f);
        auto *text = new tvb::Line(QString::number(items) + countWord(items, true),
                                   tdb::st(9.9, faded, 800));
        text->setObjectName(QStringLiteral("kpi-items"));
        strip->add(text, 6);
    }
    const qint64 overdue = kpi.overdue;
    if (overdue > 0)
        strip->add(tvb::pill(new tvb::Line(QStringLiteral("!") + QString::number(overdue),
                                           tdb::st(9.9, Qt::white, 800)),
                             tdb::kRed, QMarginsF(6, 1, 6, 1)),
                   6);
    // The radius is half of the least height of 29.4, which makes the ends of the chip round.
    V2Box *chip = tvb::box(strip, fill, 14.7, QMarginsF(10, 0, 10, 0));
    chip->minSize = {0, 29.4};
    chip->fit();
    chip->setObjectName(QStringLiteral("kpi"));
    return chip;
}

V2Item *DepartmentBoard::thumbs(const tvb::DepartmentTask &task)
{
    auto *strip = new V2Strip;
    strip->setObjectName(QStringLiteral("thumbs"));
    const QStringList &pictures = task.thumbs;
    const qint64 count = task.itemsCount;
    // A task with no pictures gets one framed icon of the same side, 41, and no "+" count even
    // when it has items.
    if (pictures.isEmpty()) {
        V2Box *empty = tvb::box(new tvb::IconItem(tvb::BoardIcon{VaduIcon{0xF466}}, 17,
                                                  QColor(boards_style::kThumbsLightSlateGray)),
                                QColor(boards_style::kThumbsVaduIconAliceBlue), 10, {}, tdb::kLine);
        empty->minSize = {41, 41};
        empty->fit();
        empty->setObjectName(QStringLiteral("thumb-empty"));
        strip->add(empty);
        return strip;
    }
    for (const QString &picture : pictures) {
        tvb::Avatar::Config config;
        config.photo = picture;
        config.size = 41;
        config.radius = 10;
        config.icon = VaduIcon{0xF466};
        config.border = tdb::kLine;
        strip->add(new tvb::Avatar(config, m_context.host));
        strip->space(4);
    }
    // The pictures may cover just part of the items: 3 pictures for a count of 5 give "+2". The
    // gap before it is the one added after the last picture.
    if (count > pictures.size()) {
        auto *more = new tvb::Line(QStringLiteral("+") + QString::number(count - pictures.size()),
                                   tdb::st(12, tdb::kMuted, 900));
        more->setObjectName(QStringLiteral("thumbs-more"));
        strip->add(more);
    }
    return strip;
}

V2Item *DepartmentBoard::row(const tvb::DepartmentTask &task, qreal width)
{
    // One reading of the time for both the due state and the first measure of the countdown, so
    // the two cannot fall on different sides of a limit.
    const qint64 now = tvb::nowMs();
    const qint64 due = task.dueMs;
    const qint64 created = task.createdMs;
    // Worked out at build time: the tint and the stripe keep this state until the next rebuild,
    // while the countdown text is worked out again on each tick.
    const QString state = tdl::dueState(due, now);
    const QColor fill = state == u"late"  ? QColor(boards_style::kDepartmentBoardRowFillSnow)
                        : state == u"day" ? QColor(boards_style::kDepartmentBoardRowFillSeashell)
                                          : QColor(Qt::transparent);
    auto *back = new tdb::RowBack({width, tdb::kRowHeight}, fill, tdl::dueColor(state));
    back->setObjectName(QStringLiteral("row-") + state);

    const QString &priority = task.priority;
    // An unknown or empty priority gets no badge. The check is needed because prioBadge() would
    // draw anything else in the colour of "low".
    const bool badged = priority == u"urgent" || priority == u"high" || priority == u"low";
    auto *strip = new V2Strip;

    tvb::Avatar::Config face;
    face.photo = task.photo;
    face.name = task.person.trimmed();
    face.size = 38.4;
    face.radius = 12;
    auto *avatar = new tvb::Avatar(face, m_context.host);
    if (priority == u"urgent" || priority == u"high") {
        // A child of the avatar with the same side and radius, so it follows the avatar's
        // position; it is drawn 3 beyond it and takes no room in the strip.
        auto *ring = new tdb::Ring(38.4, 12,
                                   priority == u"urgent"
                                       ? tdb::kRed
                                       : QColor(boards_style::kDepartmentBoardRowRingOrangeRed));
        ring->setObjectName(QStringLiteral("ring"));
        ring->setParentItem(avatar);
    }
    strip->add(avatar);

    // The middle column: identity and title over the person, section, items and dates.
    auto *first = new V2Strip;
    first->add(new tvb::Line(QStringLiteral("#") + task.id, tdb::st(11.5, tdb::kMuted, 900)));
    if (badged)
        first->add(prioBadge(priority), 8);
    const QString &order = task.order;
    if (!order.isEmpty())
        first->add(
            tvb::box(new tvb::Line(QStringLiteral("OS ") + order, tdb::st(10.6, Qt::white, 800)),
                     tdb::kNavy, 6, QMarginsF(7, 1, 7, 1)),
            8);
    auto *title = new tvb::Line(
        task.title, tdb::st(13.8, QColor(boards_style::kDepartmentBoardRowTitleBlack), 800));
    // The title takes what the number, the badge and the order leave.
    title->flex = 1;
    first->add(title, 8);

    auto *second = new V2Strip;
    second->add(new tvb::IconItem(tvb::BoardIcon{VaduIcon{0xF007}}, 11, tdb::kSlate));
    second->add(new tvb::Line(task.person, tdb::st(10.6, tdb::kSlate, 700)), 5);
    const QString &section = task.section;
    if (!section.isEmpty())
        second->add(tvb::box(new tvb::Line(section, tdb::st(10.6, tdb::kSlateText, 700)),
                             QColor(boards_style::kDepartmentBoardRowAliceBlue), 6,
                             QMarginsF(7, 1, 7, 1)),
                    12);
    const qint64 count = task.itemsCount;
    if (count > 0) {
        const QColor teal(boards_style::kDepartmentBoardRowTealTeal);
        auto *chip = new V2Strip;
        chip->add(new tvb::IconItem(tvb::BoardIcon{VaduIcon{0xF466}}, 10, teal));
        chip->add(new tvb::Line(QString::number(count) + QLatin1Char(' ') +
                                    countWord(count, false) + QStringLiteral(" · ") + copy("qty") +
                                    QLatin1Char(' ') + task.itemsQty,
                                tdb::st(10.6, teal, 800)),
                  4);
        second->add(tvb::box(chip, QColor(boards_style::kDepartmentBoardRowLightCyan), 6,
                             QMarginsF(7, 1, 7, 1)),
                    12);
    }
    second->add(new tvb::IconItem(tvb::BoardIcon{VaduIcon{0xF783}}, 11, tdb::kMuted), 12);
    second->add(
        new tvb::Line(copy("created") + QLatin1Char(' ') + tdl::shortDate(created, m_map.lang),
                      tdb::st(10.6, tdb::kMuted)),
        5);
    second->add(new tvb::IconItem(tvb::BoardIcon{VaduIcon{0xF024}}, 11, tdb::kMuted), 12);
    // A due time of 0 or less counts as no date; the weight of the countdown below is chosen by
    // the same test.
    second->add(new tvb::Line(due > 0
                                  ? copy("due") + QLatin1Char(' ') + tdl::shortDate(due, m_map.lang)
                                  : copy("no_due"),
                              tdb::st(10.6, tdb::kMuted)),
                5);
    auto *middle = new V2Column;
    middle->add(first);
    middle->add(tdb::clipStrip(second, 16), 3);
    middle->flex = 1;
    strip->add(middle, 12);

    if (task.hasItems)
        strip->add(thumbs(task), 12);

    // The right column: the situation pill over the live countdown.
    const auto [toneFill, toneInk] = tvb::tone(task.tone);
    auto *right = new V2Column;
    right->stretch = false;
    right->alignment = Qt::AlignRight;
    right->add(tvb::pill(new tvb::Line(task.situation, tdb::st(10.6, toneInk, 900)), toneFill,
                         QMarginsF(10, 3, 10, 3)));
    const tvb::Style countStyle = tdb::st(12.5, Qt::black, due > 0 ? 900 : 700);
    const QFont countFont = tvb::font(countStyle);
    // Copied for the countdown's painter, which outlives this call. A QHash shares its data until
    // one side changes it, so a copy per row is cheap.
    const QHash<QString, QString> copyMap = m_map.copy;
    // Measured from the text at build time. The 12 are spare room for the text as it changes, and
    // since it is drawn flush right, a longer one grows to the left.
    const qreal countWidth =
        tvb::tabularWidth(countFont, tdl::countdown(due, now, copyMap).text) + 12;
    const qreal countLine = tvb::lineHeight(countStyle);
    auto *countdown = new tvb::Ticker1s(
        {countWidth, countLine},
        [=](QPainter &painter, const QRectF &box, const QDateTime &) {
            const tdl::Countdown shown = tdl::countdown(due, tvb::nowMs(), copyMap);
            const QFontMetricsF metrics(countFont);
            painter.setPen(shown.color);
            tvb::drawTabular(painter, countFont,
                             QPointF(box.right() - tvb::tabularWidth(countFont, shown.text),
                                     (box.height() - metrics.ascent() - metrics.descent()) / 2 +
                                         metrics.ascent()),
                             shown.text);
        },
        m_seconds);
    countdown->setObjectName(QStringLiteral("countdown"));
    right->add(countdown, 4);
    strip->add(right, 12);

    // 38 off the width: the stripe's 6 and 16 on each side. Placed at 22, the content ends 16
    // short of the right edge, and the 1 off the height keeps it clear of the rule that RowBack
    // paints.
    strip->resize({width - 6 - 16 - 16, tdb::kRowHeight - 1});
    strip->setParentItem(back);
    strip->setPos(22, 0);
    return back;
}
