/*
 * Builds the team map screen (title, count tiles, department chips with a search field, staff
 * board, footer) and keeps the choices that filter it. `onData` hands a new page to the staff
 * board and reads the departments from its payload; `screen` then lays everything out from that
 * state. Taps, keys and the search timer change the location, the department or the query. The
 * items are made anew for each build, while the search field and the chip offset live on in the
 * view, so `beforeClear` must take the field out before the old content goes.
 */
#include "kits/tv_maps/team_map_view.h"
#include "core/json_read.h"

#include "core/detach.h"
#include "core/timers.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_maps/maps_style.h"
#include "kits/tv_maps/tv_maps.h"

#include <QGraphicsProxyWidget>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSceneWheelEvent>
#include <QLineEdit>

// ---- the team map source as the frame sees it

/// Page and change check pass through to the host's source; the team map opens no files and
/// no detail, so those fail (the file operations with "file") or answer none.
class TeamMapView::Bridge final : public TvV2Source {
public:
    // The source is borrowed, not owned: it has to outlive the calls made through the bridge.
    explicit Bridge(TeamMapSource *source) : m_source(source) {}
    QCoro::Task<kjson::Object> page(QString lang) override { return m_source->page(lang); }
    QCoro::Task<QString> sig() override { return m_source->sig(); }
    QCoro::Task<std::optional<kjson::Object>> detail(qint64, QString) override
    {
        co_return std::nullopt;
    }
    QCoro::Task<kjson::Object> fileMeta(qint64, qint64, QString) override
    {
        throw VaduUnsupportedError("file");
        // Not reached, but the co_return makes this function a coroutine, so the error travels in
        // the task to whoever awaits it instead of being thrown at the call. The file operations
        // below do the same.
        co_return {};
    }
    QCoro::Task<QByteArray> filePage(qint64, qint64, int) override
    {
        throw VaduUnsupportedError("file");
        co_return {};
    }
    QCoro::Task<QString> fileRaw(qint64, qint64) override
    {
        throw VaduUnsupportedError("file");
        co_return {};
    }
    QCoro::Task<QByteArray> fileModel(qint64, qint64) override
    {
        throw VaduUnsupportedError("file");
        co_return {};
    }

private:
    TeamMapSource *m_source;
};

namespace team_map_view {

// Stands in for the response until there is one. The board's data callback returns a reference, so
// the empty object must outlive the call.
const kjson::Object kNoBlock;
constexpr int kPokeMs = 300;
constexpr int kSearchMs = 200;
constexpr int kHoldMs = 30000;
constexpr qint64 kRebuildMs = 30000;
const QColor kTeal(maps_style::kTeamMapViewTeal);
const QColor kCursor(maps_style::kTeamMapViewCursor);
const QColor kRule(maps_style::kTeamMapViewRule);
const QColor kMuted(maps_style::kTeamMapViewMuted);
const QColor kNavy(maps_style::kTeamMapViewNavy);
const QColor kRed(maps_style::kTeamMapViewRed);

// One count tile. `key` is the location the tile chooses ("" for none in particular), `label` a
// text key and `count` the entry of the board's base counts; key and count differ for the first
// tile, "" against "map".
struct Tile {
    const char *key;
    char32_t icon;
    const char *label;
    const char *count;
    QRgb color;
};

// The order is both the drawing order and the cursor order. `kpis` lays out exactly six tiles with
// five gaps, so a tile added or removed here needs its numbers changed too.
constexpr Tile kTiles[] = {
    {"", 0xF3C5, "k_people", "map", 0xFF0E7490},
    {"office", 0xF1AD, "loc_office", "office", 0xFF2563EB},
    {"external", 0xF1B9, "loc_external", "external", 0xFFEA580C},
    {"home", 0xF015, "loc_home", "home", 0xFF0D9488},
    {"nopos", 0xF05B, "loc_nopos", "nopos", 0xFF94A3B8},
    {"live", 0xF26C, "k_live", "live", 0xFFDC2626},
};

} // namespace team_map_view

namespace tmv = team_map_view;

// ---- the chip row's scroller

/// The department chips in a row that clips them and scrolls sideways by wheel or drag
/// without a rebuild; the view keeps the offset across builds.
class TeamMapView::ChipScroll final : public V2Item {
public:
    ChipScroll(TeamMapView &view, V2Strip *content) : m_view(view), m_content(content)
    {
        setFlag(ItemClipsChildrenToShape);
        content->setParentItem(this);
        // Starts at the content's natural size, so that the row has something to measure before it
        // hands out the real width.
        setSize({content->size().width(), content->size().height()});
        setAcceptedMouseButtons(Qt::LeftButton);
    }

    void resize(QSizeF size) override
    {
        setSize(size);
        // Centres the chips vertically: a row of 32 with chips 24 high puts them at y 4. The
        // offset is then clamped again, since a wider row leaves less to scroll.
        m_content->setPos(0, (size.height() - m_content->size().height()) / 2);
        apply();
    }
    [[nodiscard]] qreal naturalWidth() const override { return m_content->size().width(); }
    [[nodiscard]] qreal maxOffset() const
    {
        // Chips 900 wide in a row of 600 scroll by up to 300; chips that fit give 0, which pins
        // the strip to the left edge.
        return std::max<qreal>(0, m_content->size().width() - m_size.width());
    }
    /// Scrolls so that the chip `index` is in view.
    void reveal(int index)
    {
        const QList<V2Item *> &items = m_content->items();
        // The index is a cursor position and may lie outside the strip's items; the offset then
        // stays as it is.
        if (index < 0 || index >= items.size())
            return;
        const V2Item *item = items.at(index);
        const qreal left = item->pos().x();
        const qreal right = left + item->size().width();
        qreal offset = m_view.m_chipScroll;
        // Moves by the least that shows the chip. With offset 100 and width 600, a chip from 720
        // to 800 ends beyond 700, so the offset becomes 800 - 600 = 200; a chip already in view
        // changes nothing.
        if (left < offset)
            offset = left;
        else if (right > offset + m_size.width())
            offset = right - m_size.width();
        m_view.m_chipScroll = offset;
        apply();
    }
    void apply()
    {
        // Callers may store any offset first and call this after: the clamp is written back to the
        // view, so an overshoot is not kept and the next scroll starts from what is shown.
        m_view.m_chipScroll = std::clamp<qreal>(m_view.m_chipScroll, 0, maxOffset());
        m_content->setPos(-m_view.m_chipScroll, m_content->pos().y());
    }

    /// Lets a drag that starts on a chip scroll the row (the chips are in the scene by now);
    /// a chip taps only when the pointer did not move.
    void watchChips()
    {
        for (V2Item *item : m_content->items())
            item->installSceneEventFilter(this);
    }

protected:
    bool sceneEventFilter(QGraphicsItem *watched, QEvent *event) override
    {
        Q_UNUSED(watched)
        auto *mouse = dynamic_cast<QGraphicsSceneMouseEvent *>(event);
        // Events other than mouse events, the wheel among them, pass through to the chip
        // untouched.
        if (!mouse)
            return false;
        // Measured in the scroller's coordinates, which stay still. The event's own position is
        // relative to the chip, and the chip moves along with the drag.
        const qreal x = mapFromScene(mouse->scenePos()).x();
        switch (event->type()) {
        case QEvent::GraphicsSceneMousePress:
            m_dragFrom = x;
            m_dragOffset = m_view.m_chipScroll;
            m_dragging = false;
            // The press still reaches the chip, because it may turn out to be a tap; the start
            // point and offset are noted in case it becomes a drag.
            return false;
        case QEvent::GraphicsSceneMouseMove:
            // Below 4 units the pointer counts as still. Pressed at 200, a move to 203 goes on to
            // the chip and a move to 204 starts the drag; from then on even a return to 200
            // remains a drag.
            if (!m_dragging && std::abs(x - m_dragFrom) < 4)
                return false;
            m_dragging = true;
            // Reckoned from the press, not from the last move: pressed at 200 with offset 100, a
            // pointer at 150 gives 100 + 50 = 150. Rounding or clamping on the way therefore does
            // not add up.
            m_view.m_chipScroll = m_dragOffset - (x - m_dragFrom);
            apply();
            return true;
        case QEvent::GraphicsSceneMouseRelease:
            if (!m_dragging)
                return false;
            m_dragging = false;
            m_view.hold(tmv::kHoldMs);
            // Swallowed, so that the chip under the pointer does not get the release that ends a
            // drag.
            return true;
        default:
            return false;
        }
    }
    void wheelEvent(QGraphicsSceneWheelEvent *event) override
    {
        if (maxOffset() <= 0) {
            // With nothing to scroll the event is left to whatever lies beneath the row.
            event->ignore();
            return;
        }
        m_view.hold(tmv::kHoldMs);
        // One usual wheel notch is a delta of 120 and moves the row by 60; a positive delta goes
        // back towards the first chip.
        m_view.m_chipScroll -= event->delta() / 2.0;
        apply();
        event->accept();
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *event) override
    {
        m_dragFrom = event->pos().x();
        m_dragOffset = m_view.m_chipScroll;
        m_dragging = false;
        // Handles presses that reach the row itself, not a chip. Accepting makes the scroller the
        // mouse grabber, without which the moves and the release would not come here.
        event->accept();
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override
    {
        const qreal dx = event->pos().x() - m_dragFrom;
        if (!m_dragging && std::abs(dx) < 4)
            return;
        m_dragging = true;
        m_view.m_chipScroll = m_dragOffset - dx;
        apply();
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *event) override
    {
        // `m_dragging` may stay true after the release, since the next press resets it.
        if (m_dragging) {
            m_view.hold(tmv::kHoldMs);
            return;
        }
        // A click without a drag taps the chip under it.
        const QPointF at = mapToItem(m_content, event->pos());
        for (V2Item *item : m_content->items()) {
            auto *box = dynamic_cast<V2Box *>(item);
            // Both sides are in the strip's coordinates, so the scroll offset is already accounted
            // for: a click at x 50 with offset 100 tests x 150. A click in a gap between chips
            // hits none.
            if (box && box->tappable() && QRectF(item->pos(), item->size()).contains(at)) {
                box->tap();
                return;
            }
        }
    }

private:
    // The offset is kept in the view and not here, because this item is replaced with each build.
    TeamMapView &m_view;
    V2Strip *m_content;
    qreal m_dragFrom = 0;
    qreal m_dragOffset = 0;
    bool m_dragging = false;
};

// ---- the view

TeamMapView::TeamMapView(TeamMapSource *source, QString lang, VaduHost host, QString dept,
                         QWidget *parent)
    : V2View(new Bridge(source), std::move(lang), std::move(host), nullptr, parent),
      m_dept(std::move(dept))
{
    // The frame keeps the bridge's address; the view owns it.
    m_bridge.reset(static_cast<Bridge *>(V2View::source()));
    setObjectName(QStringLiteral("tv-team-map"));
    StaffBoardViewHost::Options options;
    options.data = [this]() -> const kjson::Object & {
        // Asked anew at each call, so the board sees the current response without being told of a
        // change.
        return response() ? *response() : team_map_view::kNoBlock;
    };
    options.filters = true;
    // Reads the member when called, so a department chosen later reaches the board without
    // rebuilding its host.
    options.dept = [this] { return m_dept; };
    options.up = kDepts;
    // The board is built on the host and refers to it, so the host comes first.
    m_host = std::make_unique<StaffBoardViewHost>(*this, std::move(options));
    m_board = std::make_unique<StaffBoard>(*m_host);

    // A nudge starts the change check, 300 ms later so that a burst makes one. The view is the
    // connection's context, so the source counts one listener less when it goes.
    m_pokeTimer = KTimers::make(this);
    m_pokeTimer->setSingleShot(true);
    m_pokeTimer->setInterval(std::chrono::milliseconds(tmv::kPokeMs));
    connect(m_pokeTimer, &KTimer::timeout, this,
            [this] { kDetach(loop()->checkSig(), QStringLiteral("checking the team map")); });
    connect(source, &V2Pokes::poked, this, [this](const QString &name) {
        if (name != u"team_map")
            return;
        // Stopping and starting begins the wait again: pokes at 0, 100 and 200 ms lead to one
        // check at 500 ms.
        m_pokeTimer->stop();
        m_pokeTimer->start();
    });

    // The search applies 200 ms after the last keystroke.
    m_searchTimer = KTimers::make(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(std::chrono::milliseconds(tmv::kSearchMs));
    connect(m_searchTimer, &KTimer::timeout, this, [this] {
        if (!m_search)
            return;
        m_board->setStaffQuery(m_search->text());
        firstPage();
    });
    m_search = new QLineEdit;
    m_search->setObjectName(QStringLiteral("tm-search"));
    // The field takes the focus by a click and not by Tab.
    m_search->setFocusPolicy(Qt::ClickFocus);
    // `textEdited` reports the user's typing alone, so the `clear()` in `clearSearch` does not
    // start the timer again.
    connect(m_search, &QLineEdit::textEdited, this, [this] {
        hold(tmv::kHoldMs);
        m_searchTimer->stop();
        m_searchTimer->start();
    });
    m_searchProxy = frame()->scene()->addWidget(m_search);
    m_searchProxy->setObjectName(QStringLiteral("tm-search-proxy"));
    // Hidden until `placeSearch` has a slot for it.
    m_searchProxy->setVisible(false);
}

TeamMapView::~TeamMapView()
{
    m_pokeTimer->stop();
    m_searchTimer->stop();
    // The proxy owns the line edit, so this deletes both; a proxy that is already gone reads as
    // null, and deleting null does nothing.
    delete m_searchProxy.data();
}

void TeamMapView::beforeClear()
{
    // The search field lives across builds: out of the content before it is cleared.
    if (m_searchProxy) {
        // Without a parent the proxy stays in the scene as a top-level item; `placeSearch` puts it
        // into the next build and shows it again.
        m_searchProxy->setParentItem(nullptr);
        m_searchProxy->setVisible(false);
    }
}

int TeamMapView::deptCount(const QString &key) const
{
    int count = 0;
    // The key is read as text in the same way as in `TeamMapData::fromJson`, so a number 7 in an
    // entry matches a department whose key is the text "7".
    for (const staff_map::StaffItem &item : m_board->staffItems()) {
        if (kjson::textOrJson(item.entry, "dept_key") == key)
            ++count;
    }
    return count;
}

void TeamMapView::firstPage()
{
    // A changed filter may leave fewer pages, so a page number kept from the old list could point
    // past its end.
    block(StaffBoard::kListBlock).page = 0;
}

void TeamMapView::setDept(const QString &key)
{
    hold(tmv::kHoldMs);
    // Works as a switch: with "7" chosen, "7" again gives "" (all departments) while "9" gives
    // "9". Passing the current department is thus the way to clear the choice.
    m_dept = key == m_dept ? QString() : key;
    firstPage();
    refreshLines();
}

void TeamMapView::clearSearch()
{
    hold(tmv::kHoldMs);
    // The empty query is applied at once below, so a keystroke still waiting out its 200 ms must
    // not apply the field a second time.
    m_searchTimer->stop();
    if (m_search)
        m_search->clear();
    m_board->setStaffQuery(QString());
    firstPage();
}

void TeamMapView::setChipScroll(qreal offset)
{
    // Without a scroller the value is just stored; the next build clamps it to the chips it then
    // has.
    m_chipScroll = offset;
    if (m_scroller)
        m_scroller->apply();
}

void TeamMapView::onData()
{
    // The board takes in the new page before its payload is read for the departments.
    m_board->staffOnData();
    m_data = team_map::TeamMapData::fromJson(m_board->payload());
    // A chosen department that the new page no longer lists is dropped, else the list would stay
    // filtered by a key no chip shows. This also tests the department given to the constructor,
    // once the first page is in.
    if (!m_dept.isEmpty() && !m_data.hasDept(m_dept))
        m_dept.clear();
}

bool TeamMapView::onTick()
{
    m_tickMs += 1000;
    // Each call counts as one second. At 29000 the remainder is 29000 and nothing happens; at
    // 30000 it is 0, so the lines are refreshed on every thirtieth call.
    if (m_tickMs % tmv::kRebuildMs < 1000) {
        refreshLines();
        return true;
    }
    return false;
}

bool TeamMapView::extraHold() const
{
    // Looks at the query the board has applied; text still waiting for the search timer is covered
    // by the hold set at each keystroke.
    return !m_board->staffQuery().isEmpty();
}

QStringList TeamMapView::firstOrder() const
{
    return {StaffBoard::kListBlock};
}

bool TeamMapView::sideKey(VaduKey key)
{
    if (key != VaduKey::left && key != VaduKey::right)
        return false;
    // The empty key for "all departments" comes first, which matches the order of the chips.
    QStringList keys{QString()};
    for (const team_map::Dept &dept : depts())
        keys << dept.key;
    // A department that is not in the list gives -1 and counts as "all".
    const int at = std::max<qsizetype>(0, keys.indexOf(m_dept));
    const int n = int(keys.size());
    // Wraps at both ends. With two departments n is 3: right from the last is (2 + 1) % 3 = 0, all
    // departments, and left from there is (0 + 3 - 1) % 3 = 2, the last. Adding n keeps the left
    // step from going negative.
    const int next = key == VaduKey::right ? (at + 1) % n : (at + n - 1) % n;
    hold(tmv::kHoldMs);
    // Set directly, because `setDept` would treat a repeated key as a request to clear.
    m_dept = keys.at(next);
    firstPage();
    refreshLines();
    return true;
}

QString TeamMapView::nav(const QString &block, VaduKey key) const
{
    // The blocks stand one above the other: tiles, chips, list. An empty text means that the key
    // leads to no other block from here; moves from the list are the board's to answer.
    if (block == kKpis)
        return key == VaduKey::down ? kDepts : QString();
    if (block == kDepts) {
        if (key == VaduKey::up)
            return kKpis;
        return key == VaduKey::down ? StaffBoard::kListBlock : QString();
    }
    return m_board->staffNav(block, key);
}

// ---- the screen's parts

V2Item *TeamMapView::kpis(const VaduMetrics &m, const staff_map::Board &board, qreal width)
{
    const bool tall = m.tall();
    const qreal gap = tall ? 6 : 4;
    QList<std::function<void()>> cells;
    for (const tmv::Tile &tile : tmv::kTiles) {
        const QString key = QLatin1String(tile.key);
        // The key is captured by value, since the action runs long after the loop has ended.
        cells << [this, key] { m_board->staffSetLoc(key); };
    }
    const std::optional<int> cursor = staticLine(kKpis, cells);
    const QString &loc = m_board->staffLoc();
    // Six equal tiles with five gaps: a width of 626 with gaps of 4 gives (626 - 20) / 6 = 101. A
    // width too small for the gaps gives 0, not a negative size.
    const qreal tileW = std::max<qreal>(0, (width - gap * 5) / 6);
    const qreal iconSize = VaduMetrics::clamp(11, m.vw(0.74), 15) + 1;
    const qreal labelSize = VaduMetrics::clamp(10, m.vw(0.64), 13);
    const qreal countSize = VaduMetrics::clamp(17.6, m.vw(1.6), 30.4);
    const qreal stripH = tall ? 4 : 3;

    auto *row = new V2Item;
    row->setObjectName(QStringLiteral("tm-kpis"));
    QList<V2Box *> tiles;
    qreal height = 0;
    for (int i = 0; i < 6; ++i) {
        const tmv::Tile &tile = tmv::kTiles[i];
        const QString key = QLatin1String(tile.key);
        const QColor color = QColor::fromRgba(tile.color);
        const int count = board.baseCounts.value(QLatin1String(tile.count));
        auto *card = new V2Box(row);
        card->setObjectName(QStringLiteral("tm-kpi-") +
                            (key.isEmpty() ? QStringLiteral("all") : key));
        card->fill = Qt::white;
        card->radius = 12;
        card->setClip(true);
        // The first match decides the border: the cursor, then the chosen location, then red for a
        // live count above zero, then the plain rule. The chosen tile under the cursor therefore
        // shows the cursor.
        if (cursor == i) {
            card->border = tmv::kCursor;
            card->borderWidth = 3;
        } else if (!loc.isEmpty() && loc == key && i != 0) {
            card->border = color;
            card->borderWidth = 3;
        } else if (key == u"live" && count > 0) {
            card->border = tmv::kRed;
            card->borderWidth = 1;
        } else {
            card->border = tmv::kRule;
            card->borderWidth = 1;
        }
        // A chosen location dims the other tiles, except the first, which stands for no single
        // location.
        card->setOpacity(loc.isEmpty() || loc == key || i == 0 ? 1.0 : 0.55);
        const qreal padY = tall ? 6 : 3;
        // The top padding includes the coloured strip, so the content starts below it: 4 + 6 = 10
        // when tall, else 3 + 3 = 6.
        card->padding = QMarginsF(8, stripH + padY, 8, padY);
        card->centre = false;
        auto *content = new V2Strip;
        content->add(new V2Glyph(VaduIcon{tile.icon}, iconSize, color));
        auto *label = new V2Text(m_board->ts(QLatin1String(tile.label)),
                                 v2Style(labelSize, 800, tmv::kMuted));
        label->flex = 1;
        content->add(label, 6);
        V2TextStyle countStyle = v2Style(countSize, 900, count > 0 ? color : tmv::kMuted, true);
        countStyle.lineHeight = 1.05;
        auto *number = new V2Text(QString::number(count), countStyle);
        number->setObjectName(QStringLiteral("tm-kpi-count"));
        content->add(number, 6);
        card->setChild(content);
        card->fit();
        // The same action as the cell given to `staticLine`, so a tap and the cursor cannot drift
        // apart.
        card->setOnTap(cells.at(i));
        auto *top = new V2Box(card);
        top->fill = color;
        top->setObjectName(QStringLiteral("tm-kpi-strip"));
        // Uses the final tile width, as the card still has its fitted size and is widened in the
        // loop below.
        top->resize({tileW, stripH});
        top->setPos(0, 0);
        height = std::max(height, card->size().height());
        tiles << card;
    }
    // A second pass, because the common height is known only once the tallest card has been
    // fitted.
    for (int i = 0; i < tiles.size(); ++i) {
        tiles[i]->resize({tileW, height});
        tiles[i]->setPos(i * (tileW + gap), 0);
    }
    row->resize({width, height});
    return row;
}

// Makes one chip. Index 0 is "all departments" and index i + 1 is department i, the same numbering
// as the cells and the cursor in `chips`.
V2Item *TeamMapView::chip(const VaduMetrics &m, int index, const QString &label, QColor color,
                          const QString &count, bool selected, std::optional<int> cursor)
{
    const qreal small = VaduMetrics::clamp(10, m.vw(0.64), 13);
    auto *box = new V2Box;
    box->setObjectName(QStringLiteral("tm-chip"));
    box->setData(0, index);
    // The cursor replaces the border alone; the fill still tells whether the chip is chosen.
    if (cursor == index) {
        box->border = tmv::kCursor;
        box->borderWidth = 3;
    } else {
        box->border = selected ? color : tmv::kRule;
        box->borderWidth = 1;
    }
    box->fill = selected ? color : QColor(Qt::white);
    box->padding = QMarginsF(10, m.tall() ? 4 : 2, 10, m.tall() ? 4 : 2);
    auto *content = new V2Strip;
    auto *swatch = new V2Box;
    swatch->fill = selected ? QColor(Qt::white) : color;
    swatch->radius = 3;
    swatch->minSize = {10, 10};
    swatch->fit();
    content->add(swatch);
    content->add(
        new V2Text(label, v2Style(1 + small, 800, selected ? QColor(Qt::white) : tmv::kNavy)), 6);
    if (!count.isEmpty()) {
        auto *number =
            new V2Text(count, v2Style(small, 900, selected ? QColor(Qt::white) : color, true));
        number->setObjectName(QStringLiteral("tm-chip-count"));
        content->add(number, 6);
    }
    box->setChild(content);
    box->fit();
    // Half the fitted height rounds the ends fully, so this has to follow `fit`.
    box->radius = box->size().height() / 2;
    box->setOnTap([this, index] {
        const QList<team_map::Dept> all = depts();
        // Index 0 passes the current department, which `setDept` switches off. An index beyond the
        // list yields an empty department, whose key "" also means all.
        setDept(index == 0 ? m_dept : all.value(index - 1).key);
    });
    return box;
}

V2Item *TeamMapView::chips(const VaduMetrics &m, qreal width, V2Item **searchSlot)
{
    const qreal height = m.tall() ? 32 : 26;
    const qreal c = VaduMetrics::clamp(11, m.vw(0.74), 15);
    const QList<team_map::Dept> all = depts();
    QList<std::function<void()>> cells;
    // The cells must be added in the order of the chips, since the cursor index picks the chip to
    // mark and to reveal.
    cells << [this] { setDept(m_dept); };
    for (const team_map::Dept &dept : all) {
        const QString key = dept.key;
        cells << [this, key] { setDept(key); };
    }
    const std::optional<int> cursor = staticLine(kDepts, cells);

    auto *content = new V2Strip;
    auto add = [&](V2Item *item) { content->add(item, content->items().isEmpty() ? 0 : 6); };
    add(chip(m, 0, m_board->ts(QStringLiteral("all_departments")), tmv::kTeal, QString(),
             m_dept.isEmpty(), cursor));
    for (int i = 0; i < all.size(); ++i) {
        const team_map::Dept &dept = all.at(i);
        const QString &key = dept.key;
        QString label = dept.name;
        if (label.isEmpty())
            label = m_board->ts(QStringLiteral("no_dept"));
        add(chip(m, i + 1, label, dept.color, QString::number(deptCount(key)),
                 !m_dept.isEmpty() && m_dept == key, cursor));
    }
    // Has to come before the scroller is made: its constructor and `maxOffset` take the content's
    // width as the full length of the row.
    content->resize({content->naturalWidth(), content->size().height()});

    auto *row = new V2Strip;
    row->setObjectName(QStringLiteral("tm-depts"));
    row->add(new V2Glyph(VaduIcon{0xF1AD}, c + 2, tmv::kTeal));
    auto *scroller = new ChipScroll(*this, content);
    scroller->setObjectName(QStringLiteral("tm-chip-scroll"));
    scroller->flex = 1;
    scroller->loose = true;
    m_scroller = scroller;
    row->add(scroller, 8);

    // A fifth of the frame's width, at most 260: a width of 1000 gives 200, and 1920 gives 260.
    const qreal searchW = std::min<qreal>(0.2 * m.w, 260);
    auto *search = new V2Box;
    search->setObjectName(QStringLiteral("tm-search-box"));
    search->fill = Qt::white;
    search->border = tmv::kRule;
    search->borderWidth = 1;
    search->radius = 8;
    search->padding = QMarginsF(8, 0, 6, 0);
    search->centre = false;
    auto *inner = new V2Strip;
    inner->add(new V2Glyph(VaduIcon{0xF002}, c + 2, tmv::kMuted));
    // An empty place holder that takes part in the layout; `placeSearch` reads its rectangle and
    // lays the lasting field over it.
    auto *slot = new V2Item;
    slot->setObjectName(QStringLiteral("tm-search-slot"));
    slot->flex = 1;
    slot->resize({10, height - 4});
    inner->add(slot, 6);
    if (!m_board->staffQuery().isEmpty()) {
        auto *clear = new V2Box;
        clear->setObjectName(QStringLiteral("tm-search-clear"));
        clear->setChild(new V2Glyph(VaduIcon{0xF00D}, c + 2, tmv::kMuted));
        clear->fit();
        clear->setOnTap([this] { clearSearch(); });
        inner->add(clear, 4);
    }
    search->setChild(inner);
    search->resize({searchW, height});
    // The 14 are the box's left and right padding, 8 + 6.
    inner->resize({searchW - 14, height});
    row->add(search, 8);
    // This shares out the width, so the scroller's own width is final only afterwards; revealing
    // or clamping any earlier would work with the natural width.
    row->resize({width, height});
    scroller->resize({scroller->size().width(), height});
    if (cursor)
        scroller->reveal(*cursor);
    else
        scroller->apply();
    *searchSlot = slot;
    return row;
}

void TeamMapView::placeSearch(QGraphicsItem *parent, const V2Item *slot, const VaduMetrics &m)
{
    if (!m_searchProxy || !slot)
        return;
    m_search->setPlaceholderText(m_board->ts(QStringLiteral("search")));
    m_search->setAccessibleName(m_board->ts(QStringLiteral("search")));
    // Gives the slot's place in the parent's coordinates, so the chip row must already stand where
    // it is to stay.
    const QRectF box = slot->mapRectToItem(parent, slot->boundingRect());
    // Set again only when they change: each setting polishes the widget anew.
    const QFont font = vaduFont(VaduMetrics::clamp(11, m.vw(0.74), 15), 700);
    if (m_search->font() != font)
        m_search->setFont(font);
    const QString sheet = QStringLiteral("QLineEdit { background: %1; color: %2;"
                                         " border: none; padding: 0px; min-height: 0px; }")
                              .arg(QColor(maps_style::kPlaceSearchBackgroundWhite).name(),
                                   QColor(maps_style::kPlaceSearchTextBlack).name());
    if (m_search->styleSheet() != sheet)
        m_search->setStyleSheet(sheet);
    // The fixed size sets the widget's minimum and maximum, so its own size hint does not stretch
    // the proxy beyond the slot.
    m_search->setFixedSize(box.size().toSize());
    m_searchProxy->setParentItem(parent);
    m_searchProxy->setPos(box.topLeft());
    m_searchProxy->resize(box.size());
    m_searchProxy->setVisible(true);
}

V2Item *TeamMapView::footer(const VaduMetrics &m, qreal width)
{
    const V2TextStyle foot = footStyle(m);
    auto *row = new V2Strip;
    row->setObjectName(QStringLiteral("tm-footer"));
    row->space(6);
    for (V2Item *item : footLead(m))
        row->add(item);
    auto *privacy = new V2Text(m_board->ts(QStringLiteral("privacy_short")), foot);
    privacy->setObjectName(QStringLiteral("tm-privacy"));
    // Takes the width left over, which pushes the legend to the right edge.
    privacy->flex = 1;
    row->add(privacy, 14);

    auto *legend = new V2Strip;
    auto dot = [&](QColor color, const QString &key) {
        auto *ring = new V2Box;
        ring->border = color;
        ring->borderWidth = 3;
        // Half of the 11 wide box, which makes it a circle.
        ring->radius = 5.5;
        ring->minSize = {11, 11};
        ring->fit();
        legend->add(ring);
        legend->add(new V2Text(m_board->ts(key), foot), 5);
        legend->space(12);
    };
    auto zone = [&](const QString &code, const QString &key) {
        legend->add(
            new V2Glyph(VaduIcon{staff_map::zoneIcon(code)}, 12, staff_map::zoneColor(code)));
        legend->add(new V2Text(m_board->ts(key), foot), 4);
        legend->space(12);
    };
    dot(tmv::kRed, QStringLiteral("lg_live"));
    dot(QColor(maps_style::kFooterForestGreen), QStringLiteral("lg_online"));
    dot(QColor(maps_style::kFooterLightSlateGray), QStringLiteral("lg_recent"));
    zone(QStringLiteral("office"), QStringLiteral("loc_office"));
    zone(QStringLiteral("external"), QStringLiteral("loc_external"));
    zone(QStringLiteral("home"), QStringLiteral("loc_home"));
    legend->space(4);
    for (V2Item *item : footHint(m))
        legend->add(item);
    // Laid out at its natural width first, so the scaling has the true size to go by: in a frame
    // 1000 wide a legend of 775 gets 620, a scale of 0.8.
    legend->resize({legend->naturalWidth(), legend->size().height()});
    // The legend takes at most 0.62 of the width, scaled down to fit.
    V2Item *holder = scaledDown(legend, 0.62 * m.w);
    holder->setObjectName(QStringLiteral("tm-legend"));
    row->add(holder, 8);
    row->space(6);
    row->resize({width, 28});
    return row;
}

void TeamMapView::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    const bool tall = m.tall();
    const StaffBoard &board = *m_board;
    // Derived once per build, so the six tiles count from the same state.
    const staff_map::Board derived = board.derive();
    qreal y = box.top();
    // Stacks an item across the full width at `y` and moves `y` down by its height; the gaps
    // between the parts are added by hand.
    auto place = [&](V2Item *item, qreal height) {
        item->setParentItem(parent);
        item->resize({box.width(), height});
        item->setPos(box.left(), y);
        y += height;
    };

    QList<V2Item *> heroItems = heroLead();
    V2Item *title =
        heroTitle(m, board.ts(QStringLiteral("m_place")), board.ts(QStringLiteral("title")));
    title->flex = 1;
    heroItems << title << heroSide(m);
    V2Item *hero = heroBox(m, heroItems);
    place(hero, hero->size().height());

    y += tall ? 7 : 6;
    V2Item *figures = kpis(m, derived, box.width());
    place(figures, figures->size().height());
    y += tall ? 6 : 5;
    V2Item *searchSlot = nullptr;
    V2Item *departments = chips(m, box.width(), &searchSlot);
    place(departments, departments->size().height());
    // Follows `place`, which brings the chips into the parent's scene: Qt installs a scene event
    // filter only between items of the same scene.
    if (m_scroller)
        m_scroller->watchChips();
    y += tall ? 6 : 5;

    // Built before the board but placed after it, since the board gets the height the footer
    // leaves.
    V2Item *foot = footer(m, box.width());
    // With the box ending at 1000, `y` at 300 and a footer of 28, the board gets 672. It keeps at
    // least 120, and in a very low box the footer then moves below the edge.
    const qreal boardH = std::max<qreal>(120, box.bottom() - y - foot->size().height());
    V2Item *row = m_board->staffBoard(m, {box.width(), boardH}, tall ? 9 : 6);
    row->setParentItem(parent);
    row->setPos(box.left(), y);
    y += boardH;
    place(foot, foot->size().height());
    // Comes last, when the slot has its final position.
    placeSearch(parent, searchSlot, m);
}

QWidget *vaduTeamMapView(TeamMapSource *source, const QString &lang, const VaduHost &host,
                         const QString &dept, QWidget *parent)
{
    // A given `parent` owns the view, otherwise the caller does; the source stays with the caller
    // either way.
    return new TeamMapView(source, lang, host, dept, parent);
}
