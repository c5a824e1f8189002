/*
 * Draws a TV board of orders from the payload and handles its filters, paging and idle countdown.
 * cards() feeds passes(), shownCards() collects what passes, and screen() builds the tiles,
 * orders, side blocks and status line from that. Viewer input goes through touch(), which restarts
 * the countdown; onTick() runs it down and then clears the filters. The search box outlives a
 * single build: beforeClear() must take it out of the content before the old items go, and
 * placeSearch() puts it back at the end of screen().
 */
#include "kits/tv_presentation/factory_v2/factory_v2_view.h"

#include "kits/tv_presentation/factory_common/factory_format.h"
#include "kits/tv_presentation/v2_cells.h"

#include <QEvent>
#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QLineEdit>
#include <QSignalBlocker>

#include <cmath>

namespace factory_v2 {

// Fallback for the payload's idle_resume_ms: 30 seconds without viewer input before the filters
// are cleared.
constexpr qint64 kIdleResumeDefaultMs = 30000;
constexpr QRgb kNavy = 0xFF10264C;
constexpr QRgb kBlue = 0xFF2563EB;
constexpr QRgb kRedEdge = 0xFFDC2626;
constexpr QRgb kAmberEdge = 0xFFF59E0B;
constexpr QRgb kSlate = 0xFF5B6B82;
constexpr qreal kSearchWidth = 180;
// The orders block and the side column share the width left after the gap as 255 to 100. With a
// box of 1430 and a gap of 10, the orders get 1420 * 255 / 355 = 1020 and the side gets 400.
constexpr qreal kOrdersFlex = 255;
constexpr qreal kSideFlex = 100;

/// The status filters of the key-figure strip, in tile order.
const QStringList &statusFilters()
{
    // Each string has several uses: the value of m_status, the status value or boolean field
    // looked up in an order, and the translation key of the tile. The position in the list is also
    // the tile's cursor index in screen().
    static const QStringList filters{FactoryV2View::kAll,       QStringLiteral("in_progress"),
                                     QStringLiteral("paused"),  QStringLiteral("overdue"),
                                     QStringLiteral("missing"), QStringLiteral("problem")};
    return filters;
}

V2TextStyle viewStyle(qreal size, int weight, QColor color)
{
    V2TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    return style;
}

// Ignores case by lowering the haystack alone, so the needle must arrive in lower case. passes()
// lowers it once before its loops.
bool contains(const QString &haystack, const QString &needle)
{
    return haystack.toLower().contains(needle);
}

// Looks through one of the stage's people lists, chosen by key, and compares names only. A stage
// without entries under that key gives no match.
bool peopleMatch(const kjson::Object &stage, const char *key, const QString &needle)
{
    for (const kjson::Object &person : kjson::objects(stage, key)) {
        if (contains(kjson::textOrJson(kjson::at(person, "name")), needle))
            return true;
    }
    return false;
}

} // namespace factory_v2

using namespace factory_v2;

const QString FactoryV2View::kAll = QStringLiteral("all");
const QString FactoryV2View::kKpis = QStringLiteral("kpis");
const QString FactoryV2View::kOrders = QStringLiteral("orders");
const QString FactoryV2View::kNow = QStringLiteral("now");
const QString FactoryV2View::kAttention = QStringLiteral("attention");

// Both filters start at "all", so the first build shows the full list. The search box is created
// here once and reused by later builds, which keeps its text and cursor while the content around
// it is replaced.
FactoryV2View::FactoryV2View(TvV2Source *source, QString lang, VaduHost host,
                             TvV2Controller *controller, QWidget *parent)
    : V2View(source, std::move(lang), std::move(host), controller, parent), m_status(kAll),
      m_process(kAll), m_live(new LiveClock(this)), m_search(new QLineEdit)
{
    setObjectName(QStringLiteral("factory-v2"));
    m_search->setObjectName(QStringLiteral("fv2-search"));
    m_search->setFocusPolicy(Qt::ClickFocus);
    m_search->setClearButtonEnabled(true);
    m_search->setFixedWidth(int(kSearchWidth));
    // textChanged fires for changes made by code as well as for typing, which is why onTick()
    // blocks it while clearing the box.
    connect(m_search, &QLineEdit::textChanged, this, [this] { filtersChanged(); });
    // The proxy created by addWidget() owns the line edit from here on, so deleting the proxy
    // deletes the box as well.
    m_searchProxy = frame()->scene()->addWidget(m_search);
    m_searchProxy->setObjectName(QStringLiteral("fv2-search-proxy"));
    // Hidden until placeSearch() has given it a parent and a position; otherwise it would show at
    // the scene's origin.
    m_searchProxy->setVisible(false);
}

FactoryV2View::~FactoryV2View()
{
    // The search box and the live values go before the kit's own parts.
    delete m_searchProxy.data();
    delete m_live;
    // liveNow() tests this pointer and falls back to srvNow() when it is null.
    m_live = nullptr;
}

void FactoryV2View::beforeClear()
{
    // The search box lives across builds: out of the content before it is cleared.
    if (m_searchProxy) {
        // A graphics item deletes its children, so the proxy has to leave its parent before that
        // parent is cleared. Without a parent it stays in the scene as a top-level item, and is
        // therefore hidden until the next placement.
        m_searchProxy->setParentItem(nullptr);
        m_searchProxy->setVisible(false);
    }
}

// ---- filters

void FactoryV2View::setStatusFilter(const QString &filter)
{
    // Called before the comparison, so choosing the filter that is already active still counts as
    // activity and restarts the countdown.
    touch();
    if (filter == m_status)
        return;
    m_status = filter;
    filtersChanged();
}

void FactoryV2View::setProcessFilter(const QString &filter)
{
    touch();
    // An unchanged process leaves the pages where they are; only a real change goes on to
    // filtersChanged().
    if (filter == m_process)
        return;
    m_process = filter;
    filtersChanged();
}

// Common end of a status, process or search change. The pages go back to 0 before the lines are
// refreshed, because a narrower filter can leave fewer pages than the one being shown.
void FactoryV2View::filtersChanged()
{
    touch();
    resetPages();
    refreshLines();
}

QString FactoryV2View::searchText() const
{
    // Trimmed, so a box holding nothing but spaces counts as no search, both here in the filter
    // and in the reset test of onTick().
    return m_search ? m_search->text().trimmed() : QString();
}

// The status, process and search tests must all pass. With status "paused" and the search "oak", a
// paused order titled "Oak table" is kept, while the same order in progress is dropped at the
// first test.
bool FactoryV2View::passes(const kjson::Object &order) const
{
    if (m_status != kAll) {
        // "in_progress" and "paused" are values of the order's status field. The other filters,
        // "overdue", "missing" and "problem", are boolean fields of the same name, so one order
        // can match several of those.
        if (m_status == QLatin1String("in_progress") || m_status == QLatin1String("paused")) {
            if (kjson::textOrJson(kjson::at(order, "status")) != m_status)
                return false;
        } else if (!kjson::isTrue(kjson::at(order, m_status.toStdString()))) {
            return false;
        }
    }
    const QList<kjson::Object> stages = kjson::objects(order, "stages");
    if (m_process != kAll) {
        // Keeps an order when at least one stage of the chosen process is not "done". An order
        // whose stages for that process are all finished, or which has none, is dropped.
        const bool open = std::any_of(stages.begin(), stages.end(), [this](const auto &stage) {
            return kjson::textOrJson(kjson::at(stage, "key")) == m_process &&
                   kjson::textOrJson(kjson::at(stage, "status")) != QLatin1String("done");
        });
        if (!open)
            return false;
    }
    const QString needle = searchText().toLower();
    if (needle.isEmpty())
        return true;
    // One hit in any field is enough. The order's own texts are tried first, then the labels and
    // people of all its stages, even when a process filter is set.
    for (const char *key : {"code", "title", "client"}) {
        if (contains(kjson::textOrJson(kjson::at(order, key)), needle))
            return true;
    }
    for (const kjson::Object &stage : stages) {
        if (contains(kjson::textOrJson(kjson::at(stage, "label")), needle) ||
            peopleMatch(stage, "active_people", needle) ||
            peopleMatch(stage, "assigned_people", needle) || peopleMatch(stage, "assigned", needle))
            return true;
    }
    return false;
}

QList<kjson::Object> FactoryV2View::cards() const
{
    return kjson::objects(p(), "cards");
}

QList<kjson::Object> FactoryV2View::shownCards() const
{
    QList<kjson::Object> out;
    for (const kjson::Object &order : cards()) {
        if (passes(order))
            out.append(order);
    }
    return out;
}

// ---- idle resume and rotation

qint64 FactoryV2View::idleResume() const
{
    return ms("idle_resume_ms", kIdleResumeDefaultMs);
}

// Marks viewer activity: the countdown read by onTick() starts again from the full idle time, and
// the same time is passed to hold().
void FactoryV2View::touch()
{
    const qint64 idle = idleResume();
    m_resumeMs = idle;
    // hold() takes an int while the idle time is 64 bits wide. Capping at the largest int, about
    // 24.8 days in milliseconds, keeps the cast from changing the value.
    hold(int(std::min<qint64>(idle, std::numeric_limits<int>::max())));
}

// The countdown is refilled in both directions. onTick() goes on subtracting while paused, so
// after a 60 second pause a 30 second countdown would stand at -30 seconds and the filters would
// be cleared on the next tick after resuming.
void FactoryV2View::setPaused(bool paused)
{
    m_paused = paused;
    m_resumeMs = idleResume();
    rebuild();
}

void FactoryV2View::resetPages()
{
    for (const QString &id : pagingBlocks()) {
        // Blocks that do not exist at the moment are skipped, so the method can be called before
        // the first build.
        if (findBlock(id))
            block(id).page = 0;
    }
    resetRotate();
}

// Turns the orders block by step pages and wraps at both ends. Activity is recorded first, so the
// key postpones the idle reset even when there is just one page.
void FactoryV2View::pageBy(int step)
{
    touch();
    const V2Block *orders = findBlock(kOrders);
    if (!orders || orders->pageCount() < 2)
        return;
    const int count = orders->pageCount();
    // The second addition and modulo handle negative steps, because % keeps the sign in C++. With
    // 3 pages, page 0 and step -1 give (-1 + 3) % 3 = 2, and page 2 with step 1 gives 0. The count
    // is at least 2 here, so there is no division by zero.
    block(kOrders).page = ((orders->page + step) % count + count) % count;
    rebuild();
}

qint64 FactoryV2View::liveNow() const
{
    const qint64 tick = m_live ? m_live->now() : 0;
    // A tick time of 0 stands for "no tick yet"; the server time is used until onTick() has set
    // one.
    return tick != 0 ? tick : srvNow();
}

// Updates the live clock and status text, and clears the filters when the countdown has run out.
// The result is true just on the tick that cleared a filter; the other paths return false.
bool FactoryV2View::onTick()
{
    m_live->setNow(srvNow());
    if (m_resumeMs)
        *m_resumeMs -= 1000;
    if (m_paused) {
        m_live->setStatus(t(QStringLiteral("pause")));
        return false;
    }
    // While time is left, the status shows the seconds rounded up: 29001 ms reads as 30 and 1 ms
    // as 1, so the text does not show 0 before the reset.
    if (m_resumeMs && *m_resumeMs >= 1) {
        const qint64 seconds = (*m_resumeMs + 999) / 1000;
        m_live->setStatus(t(QStringLiteral("resume_in"))
                              .replace(QStringLiteral("{seconds}"), QString::number(seconds)));
        return false;
    }
    bool reset = false;
    if (m_resumeMs) {
        // Emptying the optional makes the reset run once per countdown. Later ticks skip this part
        // until touch() or setPaused() fills it again.
        m_resumeMs.reset();
        if (m_status != kAll || m_process != kAll || !searchText().isEmpty()) {
            m_status = kAll;
            m_process = kAll;
            if (m_search) {
                // The reset is not the viewer's activity.
                const QSignalBlocker quiet(m_search);
                m_search->clear();
            }
            // filtersChanged() does not run while the signal is blocked, so the pages are set back
            // here.
            resetPages();
            reset = true;
        }
    }
    m_live->setStatus(t(QStringLiteral("auto")) + QStringLiteral(" · ") +
                      t(QStringLiteral("updating")));
    return reset;
}

QStringList FactoryV2View::pagingBlocks() const
{
    return {kOrders, kNow, kAttention};
}

QStringList FactoryV2View::firstOrder() const
{
    // Attention comes before the working-now block here, unlike in pagingBlocks().
    return {kOrders, kAttention, kNow};
}

// Right turns the orders one page forward, and any other key passed in turns them back. The key is
// reported as handled even if there was no page to turn.
bool FactoryV2View::sideKey(VaduKey key)
{
    pageBy(key == VaduKey::right ? 1 : -1);
    return true;
}

// Maps a direction key to the neighbouring block as screen() lays them out: key figures on top,
// orders on the left, working-now above attention on the right. An empty string means there is no
// neighbour that way, so a change of layout has to be matched here.
QString FactoryV2View::nav(const QString &block, VaduKey key) const
{
    if (block == kKpis)
        return key == VaduKey::down ? kOrders : QString();
    if (block == kOrders) {
        if (key == VaduKey::up)
            return kKpis;
        return key == VaduKey::right ? kNow : QString();
    }
    if (block == kNow) {
        if (key == VaduKey::up)
            return kKpis;
        if (key == VaduKey::down)
            return kAttention;
        return key == VaduKey::left ? kOrders : QString();
    }
    if (block == kAttention) {
        if (key == VaduKey::up)
            return kNow;
        return key == VaduKey::left ? kOrders : QString();
    }
    return {};
}

bool FactoryV2View::remoteKey(VaduKey key)
{
    // Keys pressed before there is a response do not start the idle countdown.
    if (response())
        touch();
    return V2View::remoteKey(key);
}

bool FactoryV2View::eventFilter(QObject *watched, QEvent *event)
{
    // A mouse press or wheel turn on the viewport counts as activity. The event is not consumed;
    // it goes on to the base class.
    if (watched == frame()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        touch();
    return V2View::eventFilter(watched, event);
}

std::optional<kjson::Object> FactoryV2View::payloadOrder(qint64 id) const
{
    // Searches all cards of the payload, not the filtered list, so an order hidden by a filter can
    // still be found. The first card with the id wins.
    for (const kjson::Object &order : cards()) {
        if (kjson::integer(kjson::at(order, "id")) == id)
            return order;
    }
    return std::nullopt;
}

// ---- the screen: the key-figure strip, the orders board beside the working-now and attention
// blocks, and the status line

void FactoryV2View::placeSearch(QGraphicsItem *parent, const QRectF &box)
{
    if (!m_searchProxy)
        return;
    // The texts are set on each placement rather than in the constructor, so the long-lived box
    // follows a change of language.
    m_search->setAccessibleName(t(QStringLiteral("search")));
    m_search->setPlaceholderText(t(QStringLiteral("search")));
    // The box is given in the coordinates of this parent, so the parent has to be set for the
    // position to mean the right place.
    m_searchProxy->setParentItem(parent);
    m_searchProxy->setPos(box.topLeft());
    m_searchProxy->resize(box.size());
    m_searchProxy->setVisible(true);
}

// Builds the whole page from the current payload and filters. Strip and footer heights are settled
// first, and the main area takes what is left.
void FactoryV2View::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const qreal gap = m.gap();
    auto *column = new V2Column(parent);
    column->setPos(box.topLeft());

    // Key figures: one tile per status filter; LEFT and RIGHT walk them, OK filters.
    QList<std::function<void()>> tiles;
    for (const QString &filter : statusFilters())
        tiles.append([this, filter] { setStatusFilter(filter); });
    const std::optional<int> tileCursor = staticLine(kKpis, tiles);
    auto *strip = new V2Strip;
    // The tiles count all cards, not the filtered ones, so their numbers stay the same whichever
    // tile is chosen.
    const QList<kjson::Object> all = cards();
    for (int i = 0; i < statusFilters().size(); ++i) {
        const QString filter = statusFilters()[i];
        const bool on = filter == m_status;
        qint64 count = 0;
        for (const kjson::Object &order : all) {
            // The same rule as the status part of passes(). The two have to change together, or a
            // tile's number will differ from the list it opens.
            if (filter == kAll ||
                (filter == QLatin1String("in_progress") || filter == QLatin1String("paused")
                     ? kjson::textOrJson(kjson::at(order, "status")) == filter
                     : kjson::isTrue(kjson::at(order, filter.toStdString()))))
                ++count;
        }
        auto *tile = new V2Box;
        tile->fill = on ? QColor(kNavy) : QColor(Qt::white);
        tile->radius = 10;
        tile->padding = QMarginsF(12, 6, 12, 6);
        if (tileCursor == i)
            tile->ring = QColor(0xFF1468E8);
        const QString label =
            t(filter == QLatin1String("problem") ? QStringLiteral("k_problem") : filter);
        // When the translation is empty, the filter's own id is shown in place of the label.
        tile->setChild(new V2Text(
            QList<V2Span>{V2Span{QString::number(count) + u' ', {}, 900, m.kpiValue() * 0.8},
                          V2Span{label.isEmpty() ? filter : label, {}, 700, m.kpiLabel() + 2}},
            viewStyle(m.fs(), 700, on ? QColor(Qt::white) : QColor(kNavy))));
        tile->fit();
        tile->setOnTap([this, filter] { setStatusFilter(filter); });
        tile->setObjectName(QStringLiteral("fv2-tile-") + filter);
        strip->add(tile, i == 0 ? 0 : gap);
    }
    strip->resize({box.width(), strip->size().height()});
    column->add(strip);

    const qreal footH = m.fsXs() * 2;
    // Two gaps, because one lies above the main area and one below it. A box of 1000 with a strip
    // of 80, a footer of 24 and a gap of 10 leaves 876.
    const qreal mainH = box.height() - strip->size().height() - footH - 2 * gap;
    auto *main = new V2Strip;
    const qreal ordersW = (box.width() - gap) * kOrdersFlex / (kOrdersFlex + kSideFlex);
    const qreal sideW = box.width() - gap - ordersW;

    // Orders.
    const QList<kjson::Object> shown = shownCards();
    V2BlockOptions ordersOptions;
    // An empty item that merely reserves room in the block's header. The real search box cannot be
    // added to the block, as it must survive the block's deletion.
    auto *searchSlot = new V2Item;
    searchSlot->resize({kSearchWidth, m.fsS() * 1.9});
    ordersOptions.head = {searchSlot};
    // The header shows the total, such as "12", or "3 / 12" when a filter hides some orders.
    V2Item *orders = v2Block(
        m,
        shown.size() == all.size() ? QString::number(all.size())
                                   : QStringLiteral("%1 / %2").arg(shown.size()).arg(all.size()),
        t(QStringLiteral("empty")), VaduIcon{0xF275}, kOrders,
        [this, m, shown](qreal width) {
            QList<V2Line> lines;
            // Computed once for the list, so the rows share their column widths and line up.
            const Cols c = cols(m);
            for (const kjson::Object &order : shown) {
                const qint64 id = kjson::integer(kjson::at(order, "id"));
                V2Line line;
                // The 3 is the space between the top row and the queue, and the 8 is the row's
                // vertical padding of 4 + 4. A row of 40 and a queue of 50 make a line of 101.
                // Changing either value below means changing this sum.
                line.height = m.row() + queueH(m) + 3 + 8;
                line.cells = {[this, id] { openOrder(id); }};
                // The builder captures the order, metrics and widths by value, so it does not
                // depend on locals of screen() or of the loop.
                line.builder = [this, m, order, id, c, width](std::optional<int> cell, QSizeF size,
                                                              QGraphicsItem *owner) {
                    auto *top = new V2Strip;
                    top->add(exec(m, kjson::integer(kjson::at(order, "exec")),
                                  kjson::isTrue(kjson::at(order, "problem")) ||
                                      kjson::isTrue(kjson::at(order, "overdue")),
                                  c.exec, kjson::isTrue(kjson::at(order, "priority"))));
                    V2MainOptions main;
                    main.code = kjson::textOrJson(kjson::at(order, "code"));
                    main.sub = v2Join({v2Plain(kjson::textOrJson(kjson::at(order, "client")))});
                    main.trailing = flags(m, kjson::objects(order, "flags"));
                    V2Item *title = v2Main(m, kjson::textOrJson(kjson::at(order, "title")), main);
                    // The title takes the spare width; the columns after it get fixed widths from
                    // c.
                    title->flex = 1;
                    top->add(title, 8);
                    V2Item *due = v2Due(m, kjson::object(kjson::at(order, "deadline")),
                                        t(QStringLiteral("no_due")));
                    due->setWidth(c.due);
                    top->add(due, 8);
                    V2Item *progress = prog(*this, m, order);
                    progress->setWidth(c.stages);
                    top->add(progress, 8);
                    V2Item *worked = hoursCell(*this, m, order);
                    worked->setWidth(c.hours);
                    top->add(worked, 8);
                    auto *body = new V2Column;
                    // 24 is the row's horizontal padding, 12 on each side. The queue below uses
                    // the same width.
                    top->resize({width - 24, m.row()});
                    body->add(top);
                    V2Item *cards = queue(*this, m, order);
                    cards->resize({width - 24, queueH(m)});
                    body->add(cards, 3);
                    V2Row::Config row;
                    row.child = body;
                    row.selected = cell.has_value();
                    row.onTap = [this, id] { openOrder(id); };
                    row.padding = QMarginsF(12, 4, 12, 4);
                    const QString status = kjson::textOrJson(kjson::at(order, "status"));
                    // A problem outranks the status: a paused order with a problem gets the red
                    // edge, not the amber one. Orders with neither a problem nor one of the two
                    // statuses keep the default accent.
                    if (kjson::isTrue(kjson::at(order, "problem")))
                        row.accent = QColor(kRedEdge);
                    else if (status == QLatin1String("paused"))
                        row.accent = QColor(kAmberEdge);
                    else if (status == QLatin1String("in_progress"))
                        row.accent = QColor(kBlue);
                    auto *item = new V2Row(row, owner);
                    item->resize(size);
                    return item;
                };
                lines.append(line);
            }
            return lines;
        },
        t(QStringLiteral("h_orders")), QColor(kNavy), ordersOptions);
    orders->resize({ordersW, mainH});
    main->add(orders);

    // Working now and attention.
    auto *side = new V2Column;
    // The side column is split 100 to 125 between working-now and attention. With mainH 910 and a
    // gap of 10, this block gets 900 * 100 / 225 = 400 and attention gets the remaining 500.
    const qreal nowH = (mainH - gap) * 100 / 225;
    // Read straight from the payload, as is the attention list below, so the filters and the
    // search do not narrow these two blocks.
    const QList<kjson::Object> working = kjson::objects(p(), "now_working");
    V2Item *now = v2Block(
        m, QString::number(working.size()), t(QStringLiteral("no_active")), VaduIcon{0xF807}, kNow,
        [this, m, working](qreal) {
            QList<V2Line> lines;
            for (const kjson::Object &entry : working) {
                const qint64 id = kjson::integer(kjson::at(entry, "id"));
                V2Line line;
                line.height = m.row();
                line.cells = {[this, id] { openOrder(id); }};
                line.builder = [this, m, entry, id](std::optional<int> cell, QSizeF size,
                                                    QGraphicsItem *owner) {
                    auto *cells = new V2Strip;
                    const kjson::Object person = kjson::object(kjson::at(entry, "person"));
                    V2MainOptions main;
                    main.sub = v2Join({v2Bold(kjson::textOrJson(kjson::at(entry, "code"))),
                                       v2Plain(kjson::textOrJson(kjson::at(entry, "stage")))});
                    V2Item *title = v2Main(m, kjson::textOrJson(kjson::at(person, "name")), main);
                    title->flex = 1;
                    cells->add(title);
                    cells->add(clockChip(*this, VaduIcon{0xF2F2}, QColor(kBlue),
                                         kjson::integer(kjson::at(entry, "since_ms")),
                                         VaduMetrics::clamp(13, m.vw(0.95), 19),
                                         kjson::textOrJson(kjson::at(entry, "since_hm")), true),
                               8);
                    V2Row::Config row;
                    row.child = cells;
                    row.selected = cell.has_value();
                    row.accent = QColor(kBlue);
                    row.onTap = [this, id] { openOrder(id); };
                    row.padding = QMarginsF(12, 2, 12, 2);
                    auto *item = new V2Row(row, owner);
                    item->resize(size);
                    return item;
                };
                lines.append(line);
            }
            return lines;
        },
        t(QStringLiteral("h_now")), QColor(kBlue));
    now->resize({sideW, nowH});
    side->add(now);
    const QList<kjson::Object> attention = kjson::objects(p(), "attention");
    V2BlockOptions attentionOptions;
    attentionOptions.countColor = QColor(kRedEdge);
    V2Item *need = v2Block(
        m, QString::number(attention.size()), t(QStringLiteral("empty")), VaduIcon{0xF071},
        kAttention,
        [this, m, attention](qreal) {
            QList<V2Line> lines;
            for (const kjson::Object &entry : attention) {
                const qint64 id = kjson::integer(kjson::at(entry, "id"));
                V2Line line;
                line.height = m.row();
                line.cells = {[this, id] { openOrder(id); }};
                line.builder = [this, m, entry, id](std::optional<int> cell, QSizeF size,
                                                    QGraphicsItem *owner) {
                    V2MainOptions main;
                    main.code = kjson::textOrJson(kjson::at(entry, "code"));
                    main.sub = v2Join({v2Plain(kjson::textOrJson(kjson::at(entry, "stage")))});
                    V2Row::Config row;
                    row.child = v2Main(m, kjson::textOrJson(kjson::at(entry, "title")), main);
                    row.selected = cell.has_value();
                    // Red for a problem or an overdue order; whatever else is listed here gets
                    // amber.
                    row.accent = kjson::isTrue(kjson::at(entry, "problem")) ||
                                         kjson::isTrue(kjson::at(entry, "overdue"))
                                     ? QColor(kRedEdge)
                                     : QColor(kAmberEdge);
                    row.onTap = [this, id] { openOrder(id); };
                    row.padding = QMarginsF(12, 2, 12, 2);
                    auto *item = new V2Row(row, owner);
                    item->resize(size);
                    return item;
                };
                lines.append(line);
            }
            return lines;
        },
        t(QStringLiteral("h_attention")), QColor(kRedEdge), attentionOptions);
    need->resize({sideW, mainH - gap - nowH});
    side->add(need, gap);
    side->resize({sideW, mainH});
    main->add(side, gap);
    main->resize({box.width(), mainH});
    column->add(main, gap);

    // The status line.
    V2TextStyle foot = footStyle(m);
    foot.color = QColor(kSlate);
    // The function ignores the time it is given and reads the status string set by onTick(), so
    // the line can change without a new build of the page.
    auto *status = new LiveText(
        m_live,
        [this](qint64) {
            return QList<V2Span>{V2Span{m_live->status(), {}, {}, {}}};
        },
        foot, true);
    status->setObjectName(QStringLiteral("fv2-status"));
    status->resize({box.width(), status->size().height()});
    column->add(status, gap);
    column->resize(box.size());

    // The search box in the orders header, where its slot was laid out.
    const QRectF slot = searchSlot->mapRectToItem(parent, searchSlot->boundingRect());
    // Has to come last: the slot's rectangle is mapped through its parents, and their positions
    // and sizes are final only after the column has been resized.
    placeSearch(parent, slot);
}

QWidget *vaduFactoryV2View(TvV2Source *source, const QString &lang, const VaduHost &host,
                           QWidget *parent)
{
    return new FactoryV2View(source, lang, host, nullptr, parent);
}

// Changes the language of an existing view and keeps its host and controller. The result is false
// when the widget is null or not a V2View, since qobject_cast gives null for both.
bool vaduV2Relang(QWidget *view, const QString &lang)
{
    auto *v2 = qobject_cast<V2View *>(view);
    if (!v2)
        return false;
    v2->configure(lang, v2->host(), v2->controller());
    return true;
}
