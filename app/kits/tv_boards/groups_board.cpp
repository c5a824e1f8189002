/*
 * Runs a TV board of grouped cards: it parses the page data, splits the groups into pages for the
 * canvas and draws them in a frame's graphics scene with a header, footer and notices. New data
 * and changes of visibility ask the frame for a rebuild, which calls build() after the old scene
 * content is cleared. The layout and the pages already built are kept while the data object and
 * the body size stay the same, so turning a page mostly flips visibility. Before the frame clears,
 * the pages are parked under a hidden item, and build() hangs them back in. Timers for page turns,
 * elapsed times and the urgent notice run while the board is shown and stop when it is hidden.
 */
#include "kits/tv_boards/groups_board.h"
#include "core/json_read.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/groups_parts.h"
#include "kits/tv_boards/items.h"
#include "kits/tv_boards/picture_layer.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/timers/screen_visibility.h"

#include <QGraphicsScene>
#include <QGraphicsWidget>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace bsg = boards_style::groups;

namespace tvb_groups_board {

namespace tvg = tvb::groups;

using namespace tvb::groups::look;

const QColor kLive = argb(bsg::kGreen);

// Takes up the spare width of a strip. One between two items pushes them to opposite ends, and one
// on either side of an item centres it.
V2Item *spring()
{
    auto *space = new V2Item;
    space->flex = 1;
    return space;
}

/// The board's light panel: a faint border, the radius and (optionally) a soft shadow.
V2Box *panel(V2Item *child, qreal radius, QMarginsF padding, bool shadow = true)
{
    V2Box *box = tvb::box(child, argb(bsg::kPanel), radius, padding, kFaint);
    if (shadow)
        box->shadow = V2Box::Shadow{argb(bsg::kPanelShadow), QPointF(0, 4), 14};
    box->centre = false;
    return box;
}

/// The header logo: the picture fitted in its box, or the platform text when there is none
/// or it cannot be loaded.
class Logo final : public V2Item {
public:
    // The platform text is made in any case, because a picture can fail long after the build and
    // settle() must then have something to show. With an empty `logo` the item takes the text's
    // size and m_picture stays null, so settle() must not run on that path.
    Logo(const QString &logo, const QString &platform, qreal height, const BoardHost &host)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        m_platform = text(platform, tvg::bc(900, 18.7, kInk));
        m_platform->setParentItem(this);
        if (logo.isEmpty()) {
            setSize(m_platform->size());
            return;
        }
        tvb::Avatar::Config picture;
        picture.photo = logo;
        picture.size = 170;
        picture.height = height;
        picture.radius = 0;
        picture.contain = true;
        picture.placeholder = false;
        // Twice the 170 of the box's width, so the decoded picture has pixels to spare when the
        // canvas is drawn enlarged.
        picture.decodeWidth = 340;
        m_picture = new tvb::Avatar(picture, host, this);
        m_picture->setObjectName(QStringLiteral("groups-logo"));
        setSize(m_picture->size());
        QObject::connect(m_picture, &tvb::Avatar::settled, m_picture, [this] { settle(); });
        // The direct call sets the visibility for the state the picture has now. The connection
        // above repeats it once loading ends, in either way.
        settle();
    }
    void resize(QSizeF) override {}

private:
    // Shows exactly one of the two children. A picture that is still loading is not in the
    // Placeholder state, so the text stays hidden until the load has failed. The text is centred
    // in the height of the picture's box: a text 23 high in a box of 43 sits at y = 10.
    void settle()
    {
        const bool failed = m_picture->state() == tvb::Avatar::State::Placeholder;
        m_picture->setVisible(!failed);
        m_platform->setVisible(failed);
        m_platform->setPos(0, (m_size.height() - m_platform->size().height()) / 2);
    }

    tvb::Txt *m_platform = nullptr;
    tvb::Avatar *m_picture = nullptr;
};

/// The footer's live dot with its soft halo.
class LiveDot final : public V2Item {
public:
    LiveDot()
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize({8, 8});
    }
    // Larger than the layout size, because the halo is painted 3 beyond the dot on each side. The
    // fourth unit leaves room for the antialiased edge; with a smaller rectangle, repaints would
    // leave parts of the halo behind. m_size stays 8 × 8, so a strip spaces the dot without its
    // halo.
    [[nodiscard]] QRectF boundingRect() const override
    {
        return QRectF(QPointF(), m_size).adjusted(-4, -4, 4, 4);
    }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        QColor halo = kLive;
        halo.setAlphaF(0.25f);
        painter->setBrush(halo);
        painter->drawEllipse(QRectF(QPointF(), m_size).adjusted(-3, -3, 3, 3));
        painter->setBrush(kLive);
        painter->drawEllipse(QRectF(QPointF(), m_size));
    }
};

/// The board's backdrop: a diagonal gradient over the whole canvas, painted once per size and
/// colours in device pixels and copied after that (a gradient fill the size of the screen costs
/// more than the cards over it).
class Backdrop final : public V2Item {
public:
    Backdrop(QSizeF size, QColor from, QColor to) : m_from(from), m_to(to)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize(size);
    }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        // Static, because each build makes a new Backdrop and the picture has to outlive the item
        // it was first painted for. All backdrops share this one picture and its key.
        static QImage cache;
        static quint64 cacheKey = 0;
        // Both colours packed into one number, the start colour in the upper 32 bits: ff102030 to
        // ff405060 gives ff102030ff405060. The cast has to come before the shift, which would
        // otherwise run on a 32-bit value.
        const quint64 key = (quint64(m_from.rgba()) << 32) | m_to.rgba();
        tvb::paintKeptPicture(*painter, QRectF(QPointF(), m_size), cache, cacheKey, key,
                              QImage::Format_ARGB32_Premultiplied,
                              [this](QPainter &onto, const QRectF &box) { fill(onto, box); });
    }

private:
    void fill(QPainter &painter, const QRectF &box) const
    {
        QLinearGradient gradient(box.topLeft(), box.bottomRight());
        gradient.setColorAt(0, m_from);
        gradient.setColorAt(1, m_to);
        painter.fillRect(box, gradient);
    }

    QColor m_from;
    QColor m_to;
};

/// A full-canvas layer that follows a flag of the board (the urgent notice).
class Layer final : public V2Item {
public:
    explicit Layer(QSizeF size)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize(size);
    }
    void resize(QSizeF) override {}
};

/// The updated line of the "rudazo" footer: redrawn alone when the frame's answer time moves.
class Updated final : public V2Item {
public:
    // `updated` is kept as a pointer and read at each paint, so a repaint is enough to show a new
    // time. What it points to must outlive this item. The size is measured once, from the text at
    // construction plus 8 of slack, and does not follow later texts.
    Updated(QString label, const QDateTime *updated, tvb::Style style)
        : m_label(std::move(label)), m_updated(updated), m_style(style)
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setSize({tvg::textWidth(shown(), m_style) + 8, tvb::lineHeight(m_style)});
    }
    [[nodiscard]] QString shown() const { return tvg::updatedLine(m_label, *m_updated); }
    void resize(QSizeF) override {}
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        const QFont font = tvb::font(m_style);
        const QFontMetricsF metrics(font);
        painter->setFont(font);
        painter->setPen(m_style.color);
        // drawText() places the baseline, so the line is centred through the font's metrics: with
        // a height of 20, an ascent of 12 and a descent of 4 the baseline is at 2 + 12 = 14.
        painter->drawText(QPointF(0, (m_size.height() - metrics.ascent() - metrics.descent()) / 2 +
                                         metrics.ascent()),
                          shown());
    }

private:
    QString m_label;
    const QDateTime *m_updated;
    tvb::Style m_style;
};

} // namespace tvb_groups_board

namespace tgb = tvb_groups_board;
namespace tvg = tvb::groups;

GroupsBoard::GroupsBoard(const TvBoardContext &context, QWidget *parent)
    : TvBoard(parent), m_context(context),
      m_frame(tvb::boardScale(this, tgb::argb(bsg::kBoardGround))),
      m_seconds(new tvb::Seconds(this)), m_epoch(new tvg::Epoch(this)),
      m_pageTimer(KTimers::make(this)), m_urgentTimer(KTimers::make(this)),
      m_urgentHide(KTimers::make(this)), m_elapsedTimer(KTimers::make(this)), m_pageMs(11'000)
{
    // Parsed ahead of setContext() because the page timer below needs the map's page time.
    // Remembering the source object keeps setContext() from parsing the same data a second time.
    if (context.data) {
        m_mapSource = context.data;
        m_map = tvb::GroupsPage::fromJson(*m_mapSource);
    }
    m_pageMs = m_map.pageMs;
    setObjectName(QStringLiteral("tv-board-groups"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    m_epoch->set(tvb::nowMs() / 1000);
    // The page interval is set here from the first map; setContext() leaves it as it is.
    m_pageTimer->setInterval(std::chrono::milliseconds(m_pageMs));
    connect(m_pageTimer, &KTimer::timeout, this, &GroupsBoard::turnPage);
    connect(m_urgentTimer, &KTimer::timeout, this, &GroupsBoard::showUrgent);
    m_urgentHide->setSingleShot(true);
    connect(m_urgentHide, &KTimer::timeout, this, [this] { setUrgentVisible(false); });
    m_elapsedTimer->setInterval(std::chrono::seconds(30));
    connect(m_elapsedTimer, &KTimer::timeout, this, [this] { m_epoch->set(tvb::nowMs() / 1000); });
    // The frame's answer time: the "rudazo" updated line follows it on every answer.
    if (auto *view = qobject_cast<TvBoardView *>(parent)) {
        connect(view, &TvBoardView::updatedChanged, this, [this](const QDateTime &updated) {
            // Stored before the signal goes out, since the footer's updated line reads this very
            // member when it repaints.
            m_context.updated = updated;
            Q_EMIT updatedChanged();
        });
    }
    // m_started is still false here, so this call goes through to the rebuild although m_context
    // already holds the same data. The urgent notice is not armed yet; setRunning() does that at
    // the first showing.
    setContext(context);
    // The shown page outlives the frame's clearing: the next build may show it again.
    m_frame->setBeforeClear([this] { keepPages(); });
    m_frame->setBuilder(
        [this](QGraphicsWidget *root, const VaduMetrics &metrics) { build(root, metrics); });
    tvb::runWhileShown(this, [this](bool visible) { setRunning(visible); });
}

GroupsBoard::~GroupsBoard()
{
    // Comes first, so that a change of visibility can no longer reach setRunning() and start the
    // timers again while the board is being taken down.
    disconnect(KScreenVisibility::of(this), nullptr, this, nullptr);
    m_pageTimer->stop();
    m_urgentTimer->stop();
    m_urgentHide->stop();
    m_elapsedTimer->stop();
    m_seconds->setRunning(false);
}

void GroupsBoard::setContext(const TvBoardContext &context)
{
    // Compares the objects' identity, not their contents: a new object with equal values counts as
    // a change. Until the board has first run, any call counts as a change.
    const bool changed = context.data != m_context.data || !m_started;
    if (!changed && context.data) {
        // The frame's page tick or an unchanged answer: nothing to redraw (the updated line
        // follows the frame's answers on its own).
        m_context = context;
        return;
    }
    m_context = context;
    // Missing data becomes an empty object, so that the code below can parse and compare without
    // checking for null. A further call without data makes another empty object and so rebuilds
    // again.
    if (!m_context.data)
        m_context.data = std::make_shared<const kjson::Object>();
    if (m_mapSource != m_context.data) {
        m_mapSource = m_context.data;
        m_map = tvb::GroupsPage::fromJson(*m_mapSource);
    }
    m_variant = m_map.variant;
    // A running board restarts the notice's cycle with the new data, which shows the notice at
    // once. A hidden board waits, because setRunning() arms it on showing.
    if (changed && m_started && m_running)
        armUrgent();
    m_frame->rebuild();
}

// Brings pending work to the screen now instead of at the next turn of the event loop. If the
// frame's flush runs build(), that clears m_turnPending and showTurn() returns without doing
// anything.
void GroupsBoard::flush()
{
    m_frame->flush();
    showTurn();
}

int GroupsBoard::pageCount() const
{
    return m_layout ? int(m_layout->pages.size()) : 1;
}

// Empty for fewer than two pages, which also leaves the page pill out of the bare footer.
// Otherwise the index is wrapped and counted from one: m_page 1 of 3 pages gives "2 / 3".
QString GroupsBoard::pageLabel() const
{
    const int n = pageCount();
    if (n < 2)
        return {};
    return QString::number(m_page % n + 1) + QStringLiteral(" / ") + QString::number(n);
}

std::optional<tvg::UrgentTiming> GroupsBoard::urgentTiming() const
{
    return m_urgent;
}

qint64 GroupsBoard::epochSeconds() const
{
    return m_epoch->seconds();
}

bool GroupsBoard::elapsedRunning() const
{
    return m_elapsedTimer->isActive();
}

// Forgets the layout together with the pages cut from it, so the next build computes and draws
// everything afresh even though neither data nor size has changed.
void GroupsBoard::clearLayout()
{
    m_layout.reset();
    m_layoutMap.reset();
    dropPages();
    m_frame->rebuild();
}

// True while the layout belongs to the data now in m_context. Its slices hold indexes into
// m_map.groups, so a page may be built from it without a rebuild only when this holds.
bool GroupsBoard::layoutCurrent() const
{
    return m_layout && m_layoutMap == m_context.data;
}

int GroupsBoard::keptPages() const
{
    int kept = 0;
    for (const auto &[index, page] : m_pages)
        kept += page.cards && index != m_shownIndex ? 1 : 0;
    return kept;
}

// Moves the built pages out of the tree the frame is about to clear, under a hidden item of the
// same scene. Pages that showPage() hid explicitly stay hidden when build() hangs them under a
// visible parent again, while the shown page reappears, as it was hidden only through its parent
// here.
void GroupsBoard::keepPages()
{
    if (m_pages.empty())
        return;
    if (!m_keeper) {
        auto *keeper = new V2Item;
        keeper->setVisible(false);
        keeper->setObjectName(QStringLiteral("groups-kept-pages"));
        m_frame->scene()->addItem(keeper);
        m_keeper = keeper;
    }
    for (const auto &[index, page] : m_pages) {
        for (V2Item *item : std::initializer_list<V2Item *>{page.cards, page.footer}) {
            if (item)
                item->setParentItem(m_keeper);
        }
    }
}

// Deletes the pages wherever they hang at the moment. The guarded pointers read null for items
// that are already gone, and deleting null does nothing. The index of -1 matches no page, so the
// next showPage() has nothing to hide; the next keepPages() makes a new keeper.
void GroupsBoard::dropPages()
{
    for (const auto &[index, page] : m_pages) {
        delete page.cards.data();
        delete page.footer.data();
    }
    m_pages.clear();
    m_shownIndex = -1;
    delete m_keeper.data();
}

// Starts or stops everything that moves, and ignores a repeated call with the same state. Stopping
// also hides the urgent notice, since its hide timer no longer runs to do so.
void GroupsBoard::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    m_seconds->setRunning(running);
    if (!running) {
        m_pageTimer->stop();
        m_urgentTimer->stop();
        m_urgentHide->stop();
        m_elapsedTimer->stop();
        setUrgentVisible(false);
        return;
    }
    if (!m_started) {
        m_started = true;
        // The elapsed times run in the variants that show them, as the board starts.
        m_elapsed = m_variant.elapsed;
    }
    m_pageTimer->start();
    if (m_elapsed) {
        // Set at once, because the timer's first tick is 30 seconds away and the elapsed times
        // would show the moment of hiding until then.
        m_epoch->set(tvb::nowMs() / 1000);
        m_elapsedTimer->start();
    }
    armUrgent();
    m_frame->rebuild();
}

// Moves the index on first, wrapping from the last page to the first, so that whichever path
// follows shows the new page: a rebuild when the body or layout is out of date, otherwise
// showTurn() from the event loop. Further turns before that queued call runs share it through
// m_turnPending.
void GroupsBoard::turnPage()
{
    const int n = pageCount();
    if (!m_running || n <= 1)
        return;
    m_page = (m_page + 1) % n;
    if (!m_body || !layoutCurrent()) {
        m_frame->rebuild();
        return;
    }
    if (m_turnPending)
        return;
    m_turnPending = true;
    QTimer::singleShot(0, this, &GroupsBoard::showTurn);
}

// Clears the flag as it reads it. The queued call therefore does nothing when flush() has already
// shown the turn or a build in between has drawn the current page. The state is checked again
// because new data can arrive between queueing and running.
void GroupsBoard::showTurn()
{
    if (!std::exchange(m_turnPending, false))
        return;
    if (!m_body || !layoutCurrent() || m_map.groups.isEmpty()) {
        m_frame->rebuild();
        return;
    }
    // The header, legend and notices stay.
    showPage();
}

// Restarts the notice's cycle from zero: it appears at once and then at each interval. With an
// interval of 60000 ms and a display time of 10000 ms it is up from second 0 to 10, 60 to 70 and
// so on. Data without a notice stops both timers and hides what is showing.
void GroupsBoard::armUrgent()
{
    m_urgentTimer->stop();
    if (!m_map.urgent) {
        m_urgent.reset();
        m_urgentHide->stop();
        setUrgentVisible(false);
        return;
    }
    m_urgent = m_map.urgent;
    m_urgentHide->setInterval(std::chrono::milliseconds(m_urgent->display));
    m_urgentTimer->setInterval(std::chrono::milliseconds(m_urgent->interval));
    showUrgent();
    m_urgentTimer->start();
}

// Restarting the hide timer gives a notice that is already up its full display time again. If the
// display time is longer than the interval, the timer is restarted before it fires and the notice
// stays up.
void GroupsBoard::showUrgent()
{
    setUrgentVisible(true);
    m_urgentHide->stop();
    m_urgentHide->start();
}

// Signals real changes only. The notice's layer follows the signal, and a layer built later takes
// its first state from m_urgentVisible.
void GroupsBoard::setUrgentVisible(bool visible)
{
    if (visible == m_urgentVisible)
        return;
    m_urgentVisible = visible;
    Q_EMIT urgentVisibleChanged(visible);
}

void GroupsBoard::build(QGraphicsWidget *root, const VaduMetrics &metrics)
{
    const qreal width = metrics.w;
    const qreal height = metrics.h;
    // This build draws m_page itself, so a turn still waiting in the event loop has nothing left
    // to do.
    m_turnPending = false;
    // Written as a negated comparison so that a NaN size is turned away as well.
    if (!(width > 0) || !(height > 0))
        return;
    const qreal hh = m_variant.header();
    const qreal g = m_variant.gap;
    const qreal f = m_variant.footer;
    // Room for the gap above the legend and its bar of 22, which comes out exactly with a gap of
    // 6.
    const qreal l = m_variant.bare && m_map.legend ? 28 : 0;
    // What is left after the outer margins of 8, the header, the footer and the gaps. With a
    // height of 1080, a header of 60, gaps of 6, a footer of 30 and no legend, the body gets 1080
    // - 16 - 60 - 6 - 6 - 30 = 962. The steps of `y` below must add up to the same sum, or the
    // footer leaves its place.
    const QSizeF bodySize(width - 24, std::max<qreal>(0, height - 16 - hh - g - l - g - f));
    // The layout depends on the data and the body size, so a rebuild with both unchanged reuses it
    // and its pages. m_layoutMap holds the object it compares with, so a new object cannot turn up
    // at the same address.
    if (!m_layout || m_layoutMap != m_context.data || m_layoutSize != bodySize) {
        m_layout = tvg::compute(m_variant, m_map.groups, bodySize);
        m_layoutMap = m_context.data;
        m_layoutSize = bodySize;
        ++m_computes;
        // Pages built for another layout cut the cards elsewhere.
        dropPages();
    }
    // New data or another size can give fewer pages than before; the board then starts again at
    // the first.
    if (m_page >= pageCount())
        m_page = 0;

    const QColor from = m_variant.name == u"calendar"
                            ? tvb::hexColor(m_map.bg, tgb::argb(bsg::kCalendarGround))
                            : tgb::argb(bsg::kBackdropTop);
    auto *back = new tgb::Backdrop({width, height}, from, tgb::argb(bsg::kBackdropBottom));
    back->setObjectName(QStringLiteral("groups-backdrop"));
    // Added to the root before its siblings, which therefore paint over it.
    back->setParentItem(root);
    m_frame->setBackground(tvb::hexColor(m_map.bg, tgb::argb(bsg::kBoardGround)));

    qreal y = 8;
    V2Item *top = header(width - 24, hh);
    top->setParentItem(root);
    top->setPos(12, y);
    y += hh;
    if (l > 0) {
        y += g;
        V2Item *bar = legend(width - 24);
        bar->setParentItem(root);
        bar->setPos(12, y);
        y += 22;
    }
    y += g;
    V2Item *content = body(bodySize);
    content->setParentItem(root);
    content->setPos(12, y);
    y += bodySize.height() + g;
    // Kept as a member because showPage() also builds footers on a page turn, outside this
    // function.
    m_footerBox = QRectF(12, y, width - 24, f);
    if (m_map.groups.isEmpty()) {
        V2Item *foot = footer(m_footerBox.width(), m_footerBox.height());
        foot->setPos(m_footerBox.topLeft());
        foot->setParentItem(root);
    } else {
        // The pages kept over the frame's clearing come back hidden, but for the one shown.
        for (const auto &[index, page] : m_pages) {
            // What lies under the pages is built anew.
            if (page.cards) {
                page.cards->setParentItem(content);
                page.cards->invalidate();
            }
            if (page.footer)
                page.footer->setParentItem(root);
        }
        // Needs m_body hanging under the root, m_footerBox and the current layout, all of which
        // are set above.
        showPage();
    }
    overlays(root, {width, height});
}

V2Item *GroupsBoard::header(qreal width, qreal height)
{
    const bool rudazo = m_variant.bare;
    const qreal r = m_variant.rem;
    auto *row = new V2Strip;
    row->add(new tgb::Logo(m_map.logo, m_map.platform, rudazo ? 36 : 43, m_context.host));
    if (!rudazo) {
        auto *divider = new V2Box;
        divider->fill = tgb::kFaint;
        divider->minSize = {1, 40};
        divider->fit();
        row->add(divider, 14);
    }
    auto *titles = new tvg::Stack;
    const QString &title = m_map.title;
    titles->add(tgb::text(rudazo ? title : title.toUpper(), tvg::bc(900, 1.2 * r, tgb::kInk)));
    titles->add(
        tgb::text(m_map.subtitle.toUpper(), tvg::bc(700, (rudazo ? 0.6 : 0.68) * r, tgb::kSlate)));
    qreal titleWidth = 0;
    for (QGraphicsItem *child : titles->childItems()) {
        if (auto *line = dynamic_cast<tvb::Txt *>(child))
            titleWidth = std::max(titleWidth, line->naturalWidth());
    }
    // The titles take the width of their longest line, but at most 330: lines of 280 and 410 give
    // 330.
    titles->resize({std::min<qreal>(330, titleWidth), 0});
    row->add(titles, 14);
    // Made before the key figures, although it stands to their right, because they get the width
    // it leaves. The 12 taken off the height is the panel's padding of 6 above and below.
    V2Item *clockItem = clock(height - 12);
    // The items so far, the clock, a gap of 16 on either side of the figures and the panel's side
    // padding of twice 14. With 540 and 200 for the first two, 800 is used, and a header 1896 wide
    // leaves 1096 for the figures.
    const qreal used = row->size().width() + 16 + clockItem->size().width() + 16 + 28;
    V2Item *strip = kpis(std::max<qreal>(0, width - used), height - 12);
    strip->flex = 1;
    row->add(strip, 16);
    row->add(clockItem, 16);
    row->flex = 1;
    V2Box *box = tgb::panel(row, rudazo ? 18 : 8, QMarginsF(14, 6, 14, 6));
    box->resize({width, height});
    box->setObjectName(QStringLiteral("groups-header"));
    return box;
}

// The bare variant shares the width equally among its boxes. The others let the tiles take their
// natural width and shrink the whole row if it is too wide.
V2Item *GroupsBoard::kpis(qreal width, qreal height)
{
    const QList<tvb::GroupsFigure> &list = m_map.kpis;
    const qreal r = m_variant.rem;
    if (m_variant.bare) {
        auto *strip = new V2Strip;
        // The width without the gaps of 6, divided by the number of figures: five in 1024 get
        // (1024 - 24) / 5 = 200 each. An empty list is caught first, as it would divide by zero.
        const qreal each =
            list.isEmpty() ? 0 : (width - 6 * qreal(list.size() - 1)) / qreal(list.size());
        bool first = true;
        for (const tvb::GroupsFigure &kpi : list) {
            auto *content = new tvg::Stack;
            content->add(tgb::text(kpi.label.toUpper(), tvg::bc(800, 0.5 * r, tgb::kSlate)));
            content->add(tgb::text(kpi.value, tvg::bc(900, 1.9 * r, tgb::kInk, 1.0, 0, true), 1));
            tvb::EdgeBox::Config config;
            config.edge = tvb::Edge::Top;
            config.edgeColor = tvb::hexColor(kpi.color, tgb::kLightSlate);
            config.fill = Qt::white;
            config.borderColor = tgb::kFaint;
            config.radius = 10;
            config.inset = QMarginsF(9, 5, 9, 5);
            config.height = 62;
            config.alignment = Qt::AlignLeft | Qt::AlignVCenter;
            content->resize({std::max<qreal>(0, each - 18), 0});
            auto *box = new tvb::EdgeBox(config, content);
            box->resize({std::max<qreal>(0, each), 62});
            box->setObjectName(QStringLiteral("groups-kpi"));
            strip->add(box, first ? 0 : 6);
            first = false;
        }
        strip->resize({width, std::min<qreal>(height, 62)});
        return strip;
    }
    const qreal minTile = m_variant.name == u"calendar"  ? 128
                          : m_variant.name == u"meeting" ? 112
                                                         : 108;
    auto *tiles = new V2Strip;
    bool first = true;
    for (const tvb::GroupsFigure &kpi : list) {
        const auto [edge, value] = tvg::kpiColors(kpi.color);
        auto *content = new tvg::Stack;
        tvb::Txt *label =
            tgb::text(kpi.label.toUpper(), tvg::bc(800, 10.2, tgb::kSlate), 1, Qt::AlignHCenter);
        tvb::Txt *number =
            tgb::text(kpi.value, tvg::bc(900, 32.3, value, 1.0, 0, true), 1, Qt::AlignHCenter);
        number->setObjectName(QStringLiteral("groups-kpi-value"));
        // A tile is at least as wide as its variant asks and grows with the longer of its two
        // lines. For the calendar that is 108 here, or 130 if the number needs 130.
        const qreal inner = std::max({minTile - 20, label->naturalWidth(), number->naturalWidth()});
        content->add(label);
        content->add(number);
        content->resize({inner, 0});
        tvb::EdgeBox::Config config;
        config.edgeColor = edge;
        config.fill = Qt::white;
        config.borderColor = tgb::kFaint;
        config.radius = 8;
        config.inset = QMarginsF(8, 4, 8, 4);
        auto *box = new tvb::EdgeBox(config, content);
        box->setObjectName(QStringLiteral("groups-kpi"));
        tiles->add(box, first ? 0 : 8);
        first = false;
    }
    // Centred, scaled down as a whole when the tiles do not fit.
    auto *holder = new V2Item;
    tiles->setParentItem(holder);
    const qreal natural = tiles->size().width();
    // Tiles 1200 wide in a width of 900 are scaled by 0.75, so a height of 64 shows as 48; a row
    // that fits is never enlarged. An item's scale does not change the size it reports, so the
    // holder is given the shown size for the header to lay out.
    const qreal scale = natural > width && natural > 0 ? width / natural : 1;
    const qreal shown = std::min(height, tiles->size().height() * scale);
    tiles->setScale(scale);
    tiles->setPos((width - natural * scale) / 2, (shown - tiles->size().height() * scale) / 2);
    holder->resize({width, shown});
    return holder;
}

// Measures the three lines once and hands the drawing to a ticker that repaints with the current
// time. The ticker runs on m_seconds, which setRunning() stops while the board is hidden.
V2Item *GroupsBoard::clock(qreal height)
{
    const bool rudazo = m_variant.bare;
    const qreal r = m_variant.rem;
    const tvb::Style timeStyle = tvg::bc(900, rudazo ? 2 * r : 34, tgb::kInk, 1.0, 0, true);
    const tvb::Style dateStyle = tvg::bc(700, (rudazo ? 0.7 : 0.74) * r, tgb::kSlate, 1.2);
    const tvb::Style dayStyle = tvg::bc(800, (rudazo ? 0.6 : 0.62) * r, tgb::kSlate, 1.2);
    const QString weekday = m_map.weekday;
    const QFont timeFont = tvb::font(timeStyle);
    const QFont dateFont = tvb::font(dateStyle);
    const QFont dayFont = tvb::font(dayStyle);
    const tvg::Variant variant = m_variant;
    // The present time stands in for later ones when measuring. Digits of equal width keep the
    // time line from growing as it ticks, and 6 is added for slack.
    const QDateTime sample = tvb::jstNow();
    const qreal width =
        std::max({tvb::tabularWidth(timeFont, tvg::clockTime(variant, sample)),
                  tvb::textAdvance(dateFont, tvg::clockDate(variant, sample), false),
                  tvb::textAdvance(dayFont, weekday, false)}) +
        6;
    const qreal timeLine = tvb::lineHeight(timeStyle);
    const qreal dateLine = tvb::lineHeight(dateStyle);
    const qreal dayLine = weekday.isEmpty() ? 0 : tvb::lineHeight(dayStyle);
    const qreal total = std::min(height, timeLine + dateLine + dayLine);
    const QColor ink = tgb::kInk;
    const QColor slate = tgb::kSlate;
    auto *ticker = new tvb::Ticker1s(
        {width, total},
        [=](QPainter &painter, const QRectF &box, const QDateTime &jst) {
            const auto drawLine = [&](const QFont &font, const QString &line, qreal top,
                                      qreal lineHeight, bool tabular) {
                const QFontMetricsF m(font);
                // Each line is aligned to the right edge, so its start is found from its own
                // width. The measuring must use the same digit setting as the drawing, or the line
                // would end off the edge.
                const qreal x = box.right() - tvb::textAdvance(font, line, tabular);
                const qreal baseline =
                    top + (lineHeight - m.ascent() - m.descent()) / 2 + m.ascent();
                if (tabular) {
                    tvb::drawTabular(painter, font, QPointF(x, baseline), line);
                } else {
                    painter.setFont(font);
                    painter.drawText(QPointF(x, baseline), line);
                }
            };
            painter.setPen(ink);
            drawLine(timeFont, tvg::clockTime(variant, jst), 0, timeLine, true);
            painter.setPen(slate);
            drawLine(dateFont, tvg::clockDate(variant, jst), timeLine, dateLine, false);
            if (!weekday.isEmpty())
                drawLine(dayFont, weekday, timeLine + dateLine, dayLine, false);
        },
        m_seconds);
    ticker->setObjectName(QStringLiteral("groups-clock"));
    return ticker;
}

V2Item *GroupsBoard::legend(qreal width)
{
    const qreal r = m_variant.rem;
    auto *row = new V2Strip;
    row->add(tgb::text(m_map.legendTitle.toUpper(), tvg::bc(800, 0.52 * r, tgb::kSlate)));
    for (const tvb::GroupsFigure &item : m_map.legendItems) {
        auto *dot = new V2Box;
        dot->fill = tvb::hexColor(item.color);
        dot->radius = 4;
        dot->minSize = {8, 8};
        dot->fit();
        row->add(dot, 14);
        row->add(tgb::text(item.label, tvg::bc(500, 0.58 * r, tgb::kInk)), 5);
    }
    V2Box *box = tgb::panel(row, 18, QMarginsF(12, 0, 12, 0));
    // The height must stay equal to the 22 that build() steps over below the legend.
    box->resize({width, 22});
    box->setObjectName(QStringLiteral("groups-legend"));
    return box;
}

// Reads the label of the current m_page, so the index has to be set before the call and each page
// needs a footer of its own. Without groups, build() calls this directly and the footer is not
// kept.
V2Item *GroupsBoard::footer(qreal width, qreal height)
{
    const qreal r = m_variant.rem;
    const QString label = pageLabel();
    const tvb::Style liveStyle = tvg::bc(800, 11.22, tgb::kSlate);
    const auto live = [&] {
        auto *row = new V2Strip;
        row->add(new tgb::LiveDot);
        row->add(tgb::text(m_map.live.toUpper(), liveStyle), 7);
        row->setObjectName(QStringLiteral("groups-live"));
        return row;
    };
    const auto page = [&]() -> V2Item * {
        tvb::Txt *item = tgb::text(label, tvg::bc(900, 11.22, tgb::kInk, 1.2, 0, true));
        item->setObjectName(QStringLiteral("groups-page"));
        return item;
    };
    auto *row = new V2Strip;
    if (m_variant.bare) {
        // Points into the board's own m_context. Assigning a new context overwrites that member in
        // place, so the address stays good for as long as the board lives.
        auto *updated = new tgb::Updated(m_map.updatedLabel, &m_context.updated,
                                         tvg::bc(500, 0.58 * r, tgb::kSlate));
        updated->setObjectName(QStringLiteral("groups-updated"));
        // The item is the connection's receiver, so the connection ends when the item is deleted.
        connect(this, &GroupsBoard::updatedChanged, updated, [updated] { updated->update(); });
        row->add(updated);
        row->add(tgb::spring());
        if (!label.isEmpty()) {
            auto *content = new V2Strip;
            content->add(tgb::text(m_map.labels.value(QStringLiteral("page")).toUpper(),
                                   tvg::bc(900, 0.62 * r, tgb::kSlate)));
            content->add(tgb::text(label, tvg::bc(900, 0.74 * r, tgb::kInk, 1.2, 0, true)), 8);
            V2Box *pill = tvb::box(content, tgb::argb(bsg::kPagePill), 0, QMarginsF(12, 2, 12, 2),
                                   tgb::kFaint);
            // Half the height gives round ends. It can be set only now, because the height follows
            // from the text inside.
            pill->radius = pill->size().height() / 2;
            pill->setObjectName(QStringLiteral("groups-page-pill"));
            row->add(pill);
        }
    } else if (m_variant.name == u"calendar") {
        row->add(live());
        row->add(tgb::spring());
        row->add(page());
    } else if (m_variant.name == u"services") {
        row->add(tgb::text((m_map.footer + QStringLiteral(" ·")).toUpper(), liveStyle));
        row->add(live(), 8);
        row->add(tgb::spring());
        row->add(page());
    } else {
        row->add(page());
        row->add(tgb::spring());
        row->add(live());
    }
    row->flex = 1;
    V2Box *box = tgb::panel(row, m_variant.bare ? 18 : 8, QMarginsF(14, 0, 14, 0), false);
    box->resize({width, height});
    box->setObjectName(QStringLiteral("groups-footer"));
    return box;
}

// Makes the clipped area for the cards and leaves it empty when there are groups: showPage() fills
// it once build() has placed it.
V2Item *GroupsBoard::body(QSizeF size)
{
    auto *clip = new V2Box;
    clip->minSize = size;
    clip->fit();
    clip->setClip(true);
    clip->setObjectName(QStringLiteral("groups-body"));
    m_body = clip;
    if (m_map.groups.isEmpty()) {
        V2Item *empty = emptyState(size);
        empty->setParentItem(clip);
        return clip;
    }
    return clip;
}

// Builds a page the first time it is shown and from then on only switches its visibility. It needs
// a layout for the current data with at least one page, since the index is taken modulo the page
// count.
void GroupsBoard::showPage()
{
    const int index = m_page % int(m_layout->pages.size());
    if (const auto shown = m_pages.find(m_shownIndex);
        shown != m_pages.end() && index != m_shownIndex) {
        for (V2Item *item :
             std::initializer_list<V2Item *>{shown->second.cards, shown->second.footer}) {
            if (item)
                item->setVisible(false);
        }
    }
    m_shownIndex = index;
    // Adds an empty entry for a page that has not been built; the null pointers in it lead to the
    // building branches below.
    Page &page = m_pages[index];
    if (page.cards) {
        page.cards->setVisible(true);
    } else {
        const qreal width = m_body->size().width();
        // Painted from one picture (its elapsed texts over it), made at its first paint; its
        // cards join the scene hidden, so showing and hiding the page costs the same whatever
        // it holds.
        auto *item = new tvb::PictureLayer;
        item->setKept(true);
        item->setObjectName(QStringLiteral("groups-page-cards"));
        qreal y = 0;
        // The slices are stacked from the top, with a gap after each, the last included. A slice's
        // group number also selects the columns, widths and heights in the layout.
        for (const tvg::Slice &s : m_layout->pages[index]) {
            V2Item *part = slice(m_map.groups[s.group], s, s.group, width);
            part->setParentItem(item->content());
            part->setPos(0, y);
            y += part->size().height() + tvg::kSliceGap;
        }
        item->resize({width, y});
        // The elapsed texts run over the picture; a photo that arrives makes it again.
        const std::function<void(QGraphicsItem *)> watch = [&](QGraphicsItem *at) {
            // Null for items that are not graphics objects. Both casts below then give null too,
            // and the walk goes on to the children.
            QGraphicsObject *object = at->toGraphicsObject();
            if (auto *live = qobject_cast<tvg::LiveText *>(object)) {
                // The text is painted by a stand over the picture, so a tick of the epoch repaints
                // that small item and leaves the picture alone. The walk stops here, as the text
                // needs nothing else.
                QGraphicsObject *stand = item->addLive(live);
                connect(m_epoch, &tvg::Epoch::changed, stand, [stand] { stand->update(); });
                return;
            }
            if (auto *avatar = qobject_cast<tvb::Avatar *>(object))
                connect(avatar, &tvb::Avatar::settled, item, &tvb::PictureLayer::invalidate);
            for (QGraphicsItem *child : at->childItems())
                watch(child);
        };
        // Has to run after the slices are in place, because it connects just the items it finds
        // now.
        watch(item->content());
        item->setParentItem(m_body);
        page.cards = item;
    }
    if (page.footer) {
        page.footer->setVisible(true);
    } else {
        // The footer carries the page's label.
        V2Item *foot = footer(m_footerBox.width(), m_footerBox.height());
        foot->setPos(m_footerBox.topLeft());
        // Hung beside the body, not in it, since the body clips its children to its own area.
        foot->setParentItem(m_body->parentItem());
        page.footer = foot;
    }
}

// Draws the rows from `from` up to, but not including, `to` of one group. A group that runs over
// several pages is drawn in several slices, each with its own frame outside the bare variant.
V2Item *GroupsBoard::slice(const tvg::Group &group, const tvg::Slice &slice, int index, qreal width)
{
    const qreal gap = tvg::tileGap(m_variant, group.compact);
    const int cols = m_layout->cols[index];
    const qreal tile = m_layout->widths[index];
    const QList<qreal> &heights = m_layout->heights[index];
    tvg::CardEnv env;
    env.variant = &m_variant;
    env.host = m_context.host;
    env.labels = m_map.labels;
    env.epoch = m_epoch;
    auto *rows = new V2Item;
    qreal y = 0;
    const qsizetype tiles = group.tiles();
    for (int r = slice.from; r < slice.to; ++r) {
        // No gap above the first row drawn, even when the slice starts in the middle of the group.
        if (r > slice.from)
            y += gap;
        const qreal h = heights[r];
        // Tiles are numbered row by row across the whole group. With 4 columns and 10 tiles, row 2
        // draws tiles 8 and 9 at columns 0 and 1; the limit keeps the last row from running past
        // the end.
        for (qsizetype i = qsizetype(r) * cols; i < std::min<qsizetype>(tiles, (r + 1) * cols);
             ++i) {
            const QSizeF size(tile, h);
            // Numbers beyond the cards belong to the tile that stands for the remaining ones.
            V2Item *item = i < group.cards.size()
                               ? tvg::card(env, group.cards[i], group.compact, size)
                               : tvg::moreCard(group.more, size);
            item->setParentItem(rows);
            item->setPos(qreal(i - qsizetype(r) * cols) * (tile + gap), y);
        }
        y += h;
    }
    const qreal rowsWidth = m_variant.bare ? width : width - tvg::kFrameWidth;
    rows->resize({rowsWidth, y});
    if (m_variant.bare)
        return rows;

    // The group frame: the coloured edge, the name and the count over the rows.
    auto *content = new tvg::Stack;
    tvb::Txt *name = tgb::text(group.name.toUpper(), tvg::bc(900, 13.94, group.color, 1.0));
    // The name takes the spare width of the head, which pushes the count to the right end.
    name->flex = 1;
    V2Box *badge = tvb::box(
        tgb::text(QString::number(group.count), tvg::bc(900, 15.3, tgb::kInk, 1.0, 0, true)),
        mixWhite(group.color, 0.12), 6, QMarginsF(7, 1, 7, 1));
    badge->setObjectName(QStringLiteral("groups-count"));
    auto *head = new V2Strip;
    head->add(name);
    head->add(badge, 8);
    head->resize({rowsWidth, 18.36});
    content->add(head);
    content->add(rows, 6);
    tvb::EdgeBox::Config config;
    config.edgeColor = group.color;
    config.fill = tgb::argb(bsg::kSliceFill);
    config.borderColor = tgb::kFaint;
    config.radius = 10;
    config.shadows = {tvb::Shadow{tgb::argb(bsg::kSliceShadow), QPointF(0, 3), 10}};
    config.inset = QMarginsF(10, 7, 10, 9);
    auto *frame = new tvb::EdgeBox(config, content);
    // The rows' height plus a fixed share for the head, the space under it and the insets.
    frame->resize({width, y + tvg::kFrameHeight});
    frame->setObjectName(QStringLiteral("groups-slice"));
    return frame;
}

// Only the services variant gets the icon, and the calendar shows its text without a panel around
// it.
V2Item *GroupsBoard::emptyState(QSizeF size)
{
    const bool services = m_variant.name == u"services";
    auto *column = new tvg::Stack;
    const qreal width = std::min<qreal>(640, size.width());
    if (services) {
        auto *mug = new tvb::IconItem(tvb::faIcon(QStringLiteral("fa-mug-hot")), 38,
                                      tgb::argb(bsg::kEmptyMug));
        auto *row = new V2Strip;
        row->add(tgb::spring());
        row->add(mug);
        row->add(tgb::spring());
        row->resize({width, 38});
        column->add(row);
    }
    column->add(tgb::text(m_map.emptyTitle, tvg::bc(900, services ? 17 : 23.8, tgb::kInk), 2,
                          Qt::AlignHCenter),
                services ? 10 : 0);
    if (const QString &note = m_map.emptyText; !note.isEmpty())
        column->add(tgb::text(note, tvg::bc(800, 15.64, tgb::kSlate), 2, Qt::AlignHCenter), 6);
    column->resize({width, 0});
    V2Item *shown = column;
    if (m_variant.name != u"calendar") {
        V2Box *box = tgb::panel(column, 8, QMarginsF(28, 22, 28, 22));
        shown = box;
    }
    shown->setObjectName(QStringLiteral("groups-empty"));
    // Centred last, because the final size is known only after the column has its width and the
    // panel has added its padding.
    shown->setPos((size.width() - shown->size().width()) / 2,
                  (size.height() - shown->size().height()) / 2);
    return shown;
}

void GroupsBoard::overlays(QGraphicsWidget *root, QSizeF canvas)
{
    const bool rudazo = m_variant.bare;
    const auto notice = [&](const QColor &scrim, const QColor &fill, qreal maxWidth,
                            const QList<V2Item *> &texts) {
        auto *layer = new tgb::Layer(canvas);
        auto *shade = new V2Box;
        shade->fill = scrim;
        shade->minSize = canvas;
        shade->fit();
        shade->setParentItem(layer);
        auto *column = new tvg::Stack;
        // Leaves 40 free on either side of the canvas and takes off the card's own padding of
        // twice 32. On a canvas of 1920 with a limit of 980 the text gets 916; on one of 900 it
        // gets 820 - 64 = 756.
        const qreal width = std::min(maxWidth, canvas.width() - 80) - 64;
        for (qsizetype i = 0; i < texts.size(); ++i)
            column->add(texts[i], i == 0 ? 0 : 12);
        column->resize({width, 0});
        V2Box *box = tvb::box(column, fill, 16, QMarginsF(32, 26, 32, 26));
        box->setParentItem(layer);
        box->setPos((canvas.width() - box->size().width()) / 2,
                    (canvas.height() - box->size().height()) / 2);
        layer->setParentItem(root);
        // Above the pages, including those that showPage() adds to the scene after this layer.
        layer->setZValue(50);
        return layer;
    };
    if (m_map.maintenance) {
        const QColor titleColor = rudazo ? tgb::kInk : QColor(Qt::white);
        const QColor textColor = rudazo ? tgb::kSlate : tgb::argb(bsg::kMaintenanceText);
        V2Item *layer = notice(
            rudazo ? tgb::argb(bsg::kMaintenanceScrimRudazo) : tgb::argb(bsg::kMaintenanceScrim),
            rudazo ? tgb::argb(bsg::kMaintenanceCardRudazo) : tgb::argb(bsg::kMaintenanceCard), 800,
            {tgb::text(m_map.maintenanceTitle, tvg::bc(900, 34, titleColor), 2, Qt::AlignHCenter),
             tgb::text(m_map.maintenanceText, tvg::bc(500, 17, textColor, 1.3), 8,
                       Qt::AlignHCenter)});
        layer->setObjectName(QStringLiteral("groups-maintenance"));
    }
    if (m_map.urgent) {
        const QString &title = m_map.urgentTitle;
        V2Item *layer = notice(
            rudazo ? tgb::argb(bsg::kUrgentScrimRudazo) : tgb::argb(bsg::kUrgentScrim),
            tgb::argb(bsg::kUrgentCard), 980,
            {tgb::text(rudazo ? title.toUpper() : title,
                       rudazo ? tvg::bc(900, 21.216, tgb::argb(bsg::kUrgentTitleRudazo))
                              : tvg::bc(900, 34, Qt::white),
                       1, Qt::AlignHCenter),
             tgb::text(m_map.urgentText, tvg::bc(600, 21.25, tgb::argb(bsg::kUrgentText), 1.3), 8,
                       Qt::AlignHCenter)});
        layer->setObjectName(QStringLiteral("groups-urgent"));
        // Over the maintenance notice, so an urgent message can be read while both are up.
        layer->setZValue(60);
        // A rebuild can fall in the middle of a display period, so the new layer starts in the
        // present state and follows the signal from there. The layer exists even while hidden, and
        // showing it needs no rebuild.
        layer->setVisible(m_urgentVisible);
        connect(this, &GroupsBoard::urgentVisibleChanged, layer,
                [layer](bool visible) { layer->setVisible(visible); });
    }
}
