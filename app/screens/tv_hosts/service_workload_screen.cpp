/*
 * Draws the workload wall display, for service or for production, and moves it along with time and
 * touch. An accepted answer becomes m_page; from then on taps and ticks change a few state members
 * (group, period, page counters, pause) and ask for a rebuild, and build() draws everything anew
 * from that state through the short-lived Build. Between rebuilds a tick changes just the clock,
 * date, status and bar in place. A touch pauses the rotation for kHoldMs, after which the tick
 * resumes it. Drawing also writes back: the row counts that fit are measured there and feed the
 * paging and the rotation time.
 */
#include "screens/tv_hosts/service_workload_screen.h"
#include "core/json_read.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/media_cache.h"
#include "core/timers.h"
#include "kits/tv_boards/tv_boards.h"
#include "nav/nav.h"
#include "nav/route_open.h"
#include "screens/tv_hosts/dashboard_style.h"
#include "screens/tv_hosts/model/endpoints.h"
#include "screens/tv_hosts/model/workload_logic.h"
#include "screens/tv_hosts/tv_hosts_type.h"
#include "screens/tv_hosts/wall_items.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace service_workload_screen {

namespace st = dashboard_style;
namespace ty = tv_hosts_type;
using namespace wall_items;

// Height of the footer line. The wide layout takes it off the window's bottom to find where the
// sidebar and the content have to end.
constexpr qreal kWlFooter = 25;
// The order of the language segments in the hero. The switch is laid out for four of them (its
// width is 4 × 32 + 4), so a longer list needs that width changed too.
const QStringList kWlLangs = {"jp", "pt", "en", "tl"};

/// What a workload answer without groups throws: shown as the shared failure text.
class InvalidAnswer final : public std::runtime_error {
public:
    InvalidAnswer() : std::runtime_error("invalid") {}
};

/// Legend dots drawn by the boards kit's dot.
class LegendDot final : public V2Item {
public:
    // The y of the given point is the middle line of the dot: the item is 8 high and is moved up
    // by 4, and the dot is painted at half its height.
    LegendDot(QGraphicsItem *parent, QPointF at, QColor color) : V2Item(parent), m_color(color)
    {
        setSize({8, 8});
        setPos(at.x(), at.y() - 4);
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        tvb::paintDot(*painter, QPointF(0, 4), m_color);
    }
    // Lists what paint reads. A further value used there belongs here as well, or two dots that
    // look different would have equal keys.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_color);
        return true;
    }

private:
    QColor m_color;
};

/// A small square of the chart's legend and the bars of one day.
class DayBars final : public V2Item {
public:
    // The scale is a divisor and must be above zero; chartScale gives at least 60. The colours are
    // held by reference, so the style object has to outlive the item.
    DayBars(QGraphicsItem *parent, const QRectF &rect, double worked, double remaining,
            double scale, bool weekend, const st::WorkloadTv &tv)
        : V2Item(parent), m_worked(worked), m_remaining(remaining), m_scale(scale),
          m_weekend(weekend), m_tv(tv)
    {
        setSize(rect.size());
        setPos(rect.topLeft());
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setRenderHint(QPainter::Antialiasing);
        // The bar takes 72 % of the column up to 28 px and is centred: a column of 30 gives 21.6,
        // one of 50 would give 36 and gets 28.
        const qreal w = std::min(0.72 * m_size.width(), 28.0);
        const qreal x = (m_size.width() - w) / 2;
        const qreal h = m_size.height();
        // The track is made 5 px taller than the field and clipped to it, which cuts off the
        // rounded bottom: the top corners are round and the foot stands flat on the base line.
        QPainterPath track;
        track.addRoundedRect(QRectF(x, 0, w, h + 5), 5, 5);
        painter->save();
        painter->setClipRect(QRectF(x, 0, w, h));
        if (m_weekend) {
            painter->fillPath(track, st::kWlWeekendField);
        } else {
            // The gradient runs upwards, from y = h to y = 0, so position 0 is the bottom colour.
            QLinearGradient g(0, h, 0, 0);
            g.setColorAt(0, st::kWlFieldBottom);
            g.setColorAt(1, st::kWlFieldTop);
            painter->fillPath(track, g);
        }
        // Drops the clip again before the base line and the bars are drawn.
        painter->restore();
        painter->fillRect(QRectF(x, h - 1, w, 1), st::kWlFieldLine);
        // Minutes become pixels by the chart's common scale, and the remaining bar is stacked on
        // the worked one. With a field 120 high and a scale of 240, 60 worked minutes are 30 px
        // and 120 remaining ones 60 px, so the upper bar begins at y = 120 − 30 − 60 = 30.
        const qreal hw = m_worked * h / m_scale;
        const qreal hr = m_remaining * h / m_scale;
        painter->setPen(Qt::NoPen);
        if (hw > 0) {
            painter->setBrush(m_tv.worked);
            painter->drawRoundedRect(QRectF(x, h - hw, w, hw), 2, 2);
        }
        if (hr > 0) {
            painter->setBrush(m_tv.remaining);
            painter->drawRoundedRect(QRectF(x, h - hw - hr, w, hr), 2, 2);
        }
    }
    // The colours enter the key by the address of their style object, not by value, which holds as
    // long as the same style comes from the same object.
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        for (const double value : {m_worked, m_remaining, m_scale})
            key.add(value);
        key.add(m_weekend);
        key.add(&m_tv);
        return true;
    }
    // The same formula as in paint, for callers that want the drawn height; the two have to change
    // together.
    [[nodiscard]] double workedHeight() const { return m_worked * m_size.height() / m_scale; }
    [[nodiscard]] double remainingHeight() const { return m_remaining * m_size.height() / m_scale; }

private:
    double m_worked;
    double m_remaining;
    double m_scale;
    bool m_weekend;
    const st::WorkloadTv &m_tv;
};

/// `_hours` as spans: the figure bold and tabular, " h" at half the size (at least 9).
QList<V2Span> hourSpans(const workload::Hours &h, qreal size)
{
    // The dash stands alone at the full size, without the unit.
    if (h.dash)
        return {V2Span{QStringLiteral("—"), {}, 700, size}};
    return {
        V2Span{h.figure, {}, 700, size},
        V2Span{QStringLiteral(" h"), {}, 500, std::max<qreal>(ty::kWlHoursUnitMinPx, size / 2)}};
}

// Measures a line by making a text outside any scene, and adds 2 px of slack. The layout below
// uses it to reserve room before it places anything.
qreal widthOf(const QString &line, const V2TextStyle &s)
{
    return V2Text(line, s).naturalWidth() + 2;
}

} // namespace service_workload_screen

using namespace service_workload_screen;

// The production flag picks both the page that is polled and the colours. The last three times
// copy m_ordersStepAt, so that member has to be declared before them in the class: members are
// initialised in the order of declaration, not of this list.
ServiceWorkloadScreen::ServiceWorkloadScreen(bool production, QWidget *parent)
    : KWallScene(production ? area::tv_hosts::endpoints::kProductionWorkloadPage.url()
                            : area::tv_hosts::endpoints::kServiceWorkloadPage.url(),
                 QStringLiteral("ServiceWorkloadScreen"), QStringLiteral("swl-view"),
                 QStringLiteral("swl_pause"), st::workloadTv(production).bg, parent),
      m_production(production), m_ordersStepAt(now()), m_rotatedAt(m_ordersStepAt),
      m_touchedAt(m_ordersStepAt), m_loadedAt(m_ordersStepAt)
{
    const st::WorkloadTv &tv = st::workloadTv(production);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, tv.bg);
    palette.setColor(QPalette::WindowText, tv.ink);
    setPalette(palette);
    // Comes last, when the palette and the members are set.
    start();
}

ServiceWorkloadScreen::~ServiceWorkloadScreen()
{
    // The tap handlers of the items hold a plain pointer to this screen. Clearing the scene here
    // destroys them while the screen is still whole, before the base classes are taken down.
    scene()->clear();
}

QString ServiceWorkloadScreen::t(const QString &key) const
{
    // Before the first answer the page is empty, so a key comes back as itself.
    return m_page.t(key);
}

qint64 ServiceWorkloadScreen::now() const
{
    return KTimers::now();
}

void ServiceWorkloadScreen::checkAnswer(const WallAnswer &answer) const
{
    // The common check goes first and may throw its own error; the groups are looked at when it
    // has passed.
    KWallDisplay::checkAnswer(answer);
    if (!WorkloadPage::hasGroups(answer.answer))
        throw InvalidAnswer();
}

qint64 ServiceWorkloadScreen::refreshPeriodOf(const WallAnswer &answer) const
{
    // Applies the same floor as the page does when it is read, so the polling and the live check
    // work with one period: 8000 becomes 15000 in both.
    return std::max(WorkloadPage::kMinRefreshMs, answer.refreshMs);
}

void ServiceWorkloadScreen::applyAnswer()
{
    // The page is replaced first, since the rotation time, the logo and the drawing are all taken
    // from it. The chosen group, the period and the page counters stay as they are, so a poll does
    // not move what someone is looking at. If the chosen group is gone from the new answer, the
    // first group is shown in its place.
    m_page = WorkloadPage::fromJson(answer());
    m_rotateMs = m_page.rotateMs;
    m_loadedAt = now();
    takeLogo(m_page.logo);
    view()->show();
    rebuild();
}

bool ServiceWorkloadScreen::live() const
{
    // The data counts as live for two and a half refresh periods after loading, so one late poll
    // does not show as offline: with 15000 ms that is 37.5 s. Without an answer the period is
    // taken as 60 s. A stale display is not live, however recent its load.
    const qint64 refreshMs = hasAnswer() ? m_page.refreshMs : 60000;
    return !stale() && double(now() - m_loadedAt) <= 2.5 * double(refreshMs);
}

qint64 ServiceWorkloadScreen::rotationMs() const
{
    // The time depends on the group on show, since production gives its order list 5 s a page.
    // With a rotation time of 5000 ms, 40 orders at 10 rows make 4 pages and so 20 s. It changes
    // when the measured row count does.
    const WorkloadGroup group = workload::current(m_page.groups, m_groupKey);
    return workload::rotationMs(m_production, m_rotateMs, group.orders.size(), m_ordersRows);
}

bool ServiceWorkloadScreen::wide() const
{
    // The one switch between the two layouts of build(): sidebar and panels side by side from 900
    // px, one scrolling column below.
    return width() >= 900;
}

bool ServiceWorkloadScreen::compact() const
{
    // A narrow window is compact at any height; a wide one becomes so below 780 px, where the
    // sizes shrink to keep the panels on the screen. So 1200 × 700 is wide and compact.
    return !wide() || height() < 780;
}

// ---- state changes

void ServiceWorkloadScreen::interact()
{
    // Pauses the rotation and starts the hold anew. Repeated touches keep pushing its end back,
    // because the tick measures from the last one.
    m_paused = true;
    m_touchedAt = now();
}

void ServiceWorkloadScreen::onPress()
{
    interact();
}

void ServiceWorkloadScreen::onTick()
{
    // Without an answer there are no groups to rotate and nothing drawn to update.
    if (!hasAnswer())
        return;
    // The time is read once, so that the steps below compare with and store the same instant.
    const qint64 at = now();
    if (m_paused) {
        // The hold is over. The group's turn starts afresh here: m_rotatedAt still dates from
        // before the pause, and the next tick would otherwise switch to another group at once.
        if (at - m_touchedAt >= kHoldMs) {
            m_paused = false;
            m_rotatedAt = at;
            rebuild();
        } else {
            updateLive();
        }
        return;
    }
    bool moved = false;
    // The order list turns by itself in production alone. The counter simply grows and is brought
    // into range by pageIndex when it is used, so it needs no wrapping here.
    if (m_production && at - m_ordersStepAt >= kOrderStepMs) {
        // A list of one page shows the same lines: nothing to draw again.
        const WorkloadGroup shown = workload::current(m_page.groups, m_groupKey);
        const int pages = workload::pageCount(shown.orders.size(), m_ordersRows);
        ++m_ordersPage;
        m_ordersStepAt = at;
        moved = pages > 1;
    }
    // The group's turn is up. The next group begins at its first page of orders and with a full
    // step before that page turns, and the ranking moves on one page at the same time.
    if (at - m_rotatedAt >= rotationMs()) {
        m_ordersPage = 0;
        m_ordersStepAt = at;
        m_groupKey = workload::nextKey(m_page.groups, m_groupKey);
        ++m_comparePage;
        m_rotatedAt = at;
        moved = true;
    }
    // The live mark can run out through time alone, with no answer or touch to cause a rebuild, so
    // it is compared with what the footer last drew. When nothing has moved, the cheaper update in
    // place is enough.
    if (moved || live() != m_shownLive)
        rebuild();
    else
        updateLive();
}

void ServiceWorkloadScreen::selectGroup(const QString &key, bool resetOrders)
{
    interact();
    m_groupKey = key;
    // The tabs ask for the first page; a row of the ranking keeps the counter, which is then taken
    // modulo the new group's pages: 5 with three pages shows the third.
    if (resetOrders)
        m_ordersPage = 0;
    rebuild();
}

void ServiceWorkloadScreen::selectPeriod(const QString &key)
{
    interact();
    m_period = key;
    // Another period ranks the departments differently, so the old page of the ranking means
    // nothing any more.
    m_comparePage = 0;
    rebuild();
}

void ServiceWorkloadScreen::turnOrders(int by, int pages)
{
    interact();
    // The counter may have run far past the page count, so it is first brought to the page on
    // show: 7 with 3 pages is index 1, from where forward gives 2 and back gives 0. Back from 0
    // gives (0 + 2) % 3 = 2. Forward from the last page stores 3, which the next drawing reads as
    // 0. The page count must be at least 1.
    const int c = workload::pageIndex(m_ordersPage, pages);
    m_ordersPage = by > 0 ? c + 1 : (c + pages - 1) % pages;
    rebuild();
}

void ServiceWorkloadScreen::turnCompare(int by, int pages)
{
    interact();
    // The same steps as in turnOrders, on the ranking's own counter.
    const int c = workload::pageIndex(m_comparePage, pages);
    m_comparePage = by > 0 ? c + 1 : (c + pages - 1) % pages;
    rebuild();
}

void ServiceWorkloadScreen::togglePause()
{
    m_paused = !m_paused;
    const qint64 at = now();
    // Both times are set, whichever way the toggle goes: a resumed rotation gets a full turn and a
    // new pause a full hold.
    m_rotatedAt = at;
    m_touchedAt = at;
    rebuild();
}

void ServiceWorkloadScreen::openOrder(qint64 id, const QString &code)
{
    // Opening an order counts as a touch too, so the rotation rests for the hold time.
    interact();
    KOpenParams params;
    params.id = id;
    params.label = code;
    kDetach(KNav::instance().open(QStringLiteral("dadi_ticket"), std::move(params)),
            QStringLiteral("opening a work order"));
}

// ---- texts that move with the tick

QString ServiceWorkloadScreen::clockText() const
{
    return japanNow().toString(QStringLiteral("HH:mm:ss"));
}

QString ServiceWorkloadScreen::statusText() const
{
    if (m_paused) {
        // Rounds up to whole seconds, so the count reaches 0 at the very end of the hold: 2300 ms
        // left give (2300 + 999) ÷ 1000 = 3, and 1 ms still gives 1. The maximum keeps the number
        // from going below zero when the tick that ends the hold comes a little late.
        const qint64 left = std::max<qint64>(0, (kHoldMs - (now() - m_touchedAt) + 999) / 1000);
        return t(QStringLiteral("resume_in"))
            .replace(QStringLiteral("{seconds}"), QString::number(left));
    }
    return t(QStringLiteral("auto"));
}

double ServiceWorkloadScreen::barShare() const
{
    // The bar empties from 1 to 0 over the hold while paused, else over the group's turn: 5 s into
    // a turn of 20 s give 0.75. The period is at least 1 ms, so the division is defined, and the
    // clamp covers a tick that comes late.
    const double elapsed = double(now() - (m_paused ? m_touchedAt : m_rotatedAt));
    const double period = m_paused ? double(kHoldMs) : double(std::max<qint64>(1, rotationMs()));
    return std::clamp(1 - elapsed / period, 0.0, 1.0);
}

void ServiceWorkloadScreen::updateLive()
{
    // Changes the texts and the bar without making new items. Any of the pointers may be null,
    // before the first drawing for example, and is then passed over.
    if (m_clock)
        m_clock->setSpans({V2Span{clockText(), {}, {}, {}}});
    if (m_date)
        m_date->setSpans({V2Span{workload::dateLine(japanNow(), screenLang()), {}, {}, {}}});
    if (m_status)
        m_status->setSpans({V2Span{statusText(), {}, {}, {}}});
    if (m_bar)
        m_bar->setShare(barShare());
}

// ---- the drawing

struct ServiceWorkloadScreen::Build {
    // Drawing writes to the screen as well as reading it: the pointers of the live texts, the
    // measured row counts and the shown live mark are set through this reference. Tap handlers
    // capture the address of the screen and not of the Build, which is gone when build() returns.
    ServiceWorkloadScreen &s;
    const st::WorkloadTv &tv;
    // build() fills the fields by position, so a field that is added or moved here has to be
    // matched there.
    QList<WorkloadGroup> groups;
    WorkloadGroup group;
    bool compact;
    bool wide;
    qreal W;
    QString lang;

    // Takes a Latin-1 literal, so the drawing code can name its texts without a QString at each
    // place.
    [[nodiscard]] QString t(const char *key) const { return s.t(QString::fromLatin1(key)); }
    [[nodiscard]] workload::Hours hours(double minutes, bool dash = false, qint64 missing = 0) const
    {
        return workload::hours(minutes, lang, dash, missing);
    }
    [[nodiscard]] QString nameOf(const WorkloadGroup &g) const
    {
        return workload::name(g, [this](QString key) { return s.t(key); });
    }
    /// The top-level items made, in paint order (outside the scene until the build is placed).
    QList<QGraphicsItem *> roots;

    // Makes an empty top-level item and notes it for placing. The position alone is taken from the
    // rectangle; the item gets no size from it.
    V2Item *root(const QRectF &rect)
    {
        auto *item = new V2Item();
        roots.append(item);
        item->setPos(rect.topLeft());
        return item;
    }

    // Like contentHeader and quality, returns the height it took, without the gap that follows;
    // build() adds that.
    qreal hero(qreal y, qreal pad);
    void sidebar(const QRectF &rect);
    void tab(QGraphicsItem *parent, const QRectF &rect, const WorkloadGroup &g, int i);
    qreal contentHeader(QGraphicsItem *parent, qreal x, qreal y, qreal w);
    void periodCard(QGraphicsItem *parent, const QRectF &rect, const QString &key);
    V2Box *panel(QGraphicsItem *parent, const QRectF &rect, const QString &title, V2Item *trailing,
                 QRectF &body);
    V2Box *pill(const QString &line) const;
    void pageButtons(QGraphicsItem *parent, const QRectF &line, int c, int pages,
                     const QString &prefix, const char *prevTip, const char *nextTip, bool orders);
    void orders(QGraphicsItem *parent, const QRectF &rect);
    void comparison(QGraphicsItem *parent, const QRectF &rect);
    void chart(QGraphicsItem *parent, const QRectF &rect);
    qreal quality(QGraphicsItem *parent, qreal x, qreal y, qreal w);
    void footer(QGraphicsItem *parent, const QRectF &rect);
};

qreal ServiceWorkloadScreen::Build::hero(qreal y, qreal pad)
{
    const qreal inner = W - 2 * pad;
    const bool twoRows = s.width() < 600;
    const qreal rowH = 52;
    // Below 600 px the language switch and the clock move to a second row, which begins 8 px
    // early: 2 × 52 − 8 = 96 high, the second row from y = 44.
    const qreal h = twoRows ? 2 * rowH - 8 : rowH;
    V2Box *frame = box(nullptr, QRectF(pad, y, inner, h), tv.heroFrom, 14, tv.heroLine, 1);
    // The dark header is filled from side to side with a gradient; the light one keeps the plain
    // fill and gets a coloured edge at its left instead.
    if (tv.darkHeader)
        frame->gradient = V2Box::Gradient{tv.heroFrom, tv.heroTo, {-1, 0}, {1, 0}};
    roots.append(frame);
    named(frame, QStringLiteral("swl_hero"));
    if (!tv.darkHeader)
        box(frame, QRectF(0, 8, 6, h - 16), tv.heroEdge, 3);
    // A running left edge: back button, then logo, then title. What is left of the row's width
    // goes to the title.
    qreal x = 14;
    const qreal by = (rowH - 32) / 2;
    iconButton(
        frame, QRectF(x, by, 32, 32), "fa-solid fa-arrow-left", t("back"),
        [self = &s] { self->leave(); }, QStringLiteral("swl_back"), tv.buttonGround, tv.buttonLine,
        tv.buttonIcon);
    x += 32 + 10;
    // Asks for the address and not for the picture, so the logo's room is kept while no picture
    // has arrived and the title does not jump later. The dark header puts the logo on a white
    // plate, the light one sets a thin rule after it.
    if (!s.logoUrl().isEmpty()) {
        if (tv.darkHeader) {
            V2Box *plate = box(frame, QRectF(x, (rowH - 38) / 2, 113, 38), st::kWhite, 8);
            new Picture(plate, s.logo(), QRectF(4, 2, 105, 34));
            x += 113 + 12;
        } else {
            new Picture(frame, s.logo(), QRectF(x, (rowH - 34) / 2, 105, 34));
            x += 105 + 8;
            box(frame, QRectF(x, 12, 1, rowH - 24), tv.heroLine);
            x += 10;
        }
    }
    const V2TextStyle clockStyle = ts(ty::kWlClockPx, 800, tv.heroTitle, true);
    const QString date = workload::dateLine(s.japanNow(), lang);
    const V2TextStyle dateStyle = ts(ty::kWlDatePx, 500, tv.heroDate);
    // The clock is measured by a fixed sample, so its room stays the same whatever the time shows.
    // That matters because the tick changes the text and not the rectangle.
    const qreal clockW =
        std::max(widthOf(QStringLiteral("00:00:00"), clockStyle) + 4, widthOf(date, dateStyle));
    // Four segments of 32 px and 2 px of margin at either end, 132 in all.
    const qreal langW = 4 * 32 + 4;
    const qreal pauseW = 31;
    const auto langSwitch = [&](qreal lx, qreal ly) {
        V2Box *langs = box(frame, QRectF(lx, ly, langW, 30), tv.langGround, 8, tv.buttonLine, 1);
        for (int i = 0; i < kWlLangs.size(); ++i) {
            const QString code = kWlLangs[i];
            const bool on = code == lang;
            V2Box *seg =
                box(langs, QRectF(2 + i * 32, 2, 32, 26), on ? tv.langOn : Qt::transparent, 6);
            text(seg, code.toUpper(),
                 ts(ty::kWlLangPx, on ? 700 : 500, on ? tv.langOnText : tv.langOff),
                 QRectF(0, 0, 32, 26), Qt::AlignHCenter);
            seg->setOnTap([self = &s, code] {
                // What the display builds itself changes at once, the texts with the answer.
                self->setScreenLang(code);
                self->rebuild();
            });
            named(seg, QStringLiteral("swl_lang_") + code);
        }
    };
    // Keeps the two texts in the screen's pointers, through which the tick rewrites them. build()
    // may later point these at equal items that are already on show.
    const auto clockBlock = [&](qreal cx, qreal cy, qreal cw, Qt::Alignment align) {
        s.m_clock = named(text(frame, s.clockText(), clockStyle, QRectF(cx, cy + 3, cw, 27), align),
                          QStringLiteral("swl_clock"));
        s.m_date = named(text(frame, date, dateStyle, QRectF(cx, cy + 30, cw, 15), align),
                         QStringLiteral("swl_date"));
    };
    const auto pauseButton = [&](qreal px, qreal py) {
        iconButton(
            frame, QRectF(px, py, pauseW, pauseW),
            s.m_paused ? "fa-solid fa-play" : "fa-solid fa-pause",
            t(s.m_paused ? "resume" : "pause"), [self = &s] { self->togglePause(); },
            QStringLiteral("swl_pause"), tv.buttonGround, tv.buttonLine, tv.buttonIcon)
            ->setProperty("icon", s.m_paused ? QStringLiteral("play") : QStringLiteral("pause"));
    };
    const V2TextStyle titleStyle = ts(ty::kWlTitlePx, 800, tv.heroTitle);
    // One row: pause, languages and clock are set from the right edge inwards, and the title gets
    // what lies between. With an inner width of 1000 the pause button starts at 955 and the
    // languages at 813; a clock 120 wide then starts at 679, which leaves the title up to 667.
    if (!twoRows) {
        qreal rx = inner - 14 - pauseW;
        pauseButton(rx, (rowH - pauseW) / 2);
        rx -= 10 + langW;
        langSwitch(rx, (rowH - 30) / 2);
        rx -= 14 + clockW;
        clockBlock(rx, 0, clockW, Qt::AlignRight);
        named(text(frame, t("title"), titleStyle,
                   QRectF(x, 0, std::max<qreal>(0, rx - 12 - x), rowH)),
              QStringLiteral("swl_title"));
    } else {
        // Two rows: the title shares the first with the pause button, and the clock stands at the
        // left of the second. Its width of lx − 24 from x = 14 ends 10 px before the language
        // switch.
        const qreal px = inner - 14 - pauseW;
        pauseButton(px, (rowH - pauseW) / 2);
        named(text(frame, t("title"), titleStyle,
                   QRectF(x, 0, std::max<qreal>(0, px - 10 - x), rowH)),
              QStringLiteral("swl_title"));
        const qreal y2 = rowH - 8;
        const qreal lx = inner - 14 - langW;
        langSwitch(lx, y2 + (rowH - 30) / 2);
        clockBlock(14, y2, std::max<qreal>(0, lx - 24), Qt::AlignLeft);
    }
    frame->setProperty("rows", twoRows ? 2 : 1);
    return h;
}

void ServiceWorkloadScreen::Build::tab(QGraphicsItem *parent, const QRectF &rect,
                                       const WorkloadGroup &g, int i)
{
    const bool selected = g.key == s.m_groupKey;
    // In production the first tab has a ground of its own; it is also the one that sidebarLines
    // gives a whole line.
    V2Box *cell =
        box(parent, rect, i == 0 && s.m_production ? tv.tabFirst : tv.tabGround, 12, tv.tabLine, 1);
    if (selected) {
        // The selected look is laid over the finished cell, so position and size are the same
        // either way.
        cell->fill = tv.tabOnFrom;
        cell->gradient = V2Box::Gradient{tv.tabOnFrom, tv.tabOnTo, {-1, 0}, {1, 0}};
        cell->border = tv.tabOnLine;
        cell->shadow = V2Box::Shadow{st::kWlShadow, QPointF(0, 3), 10};
    }
    const QList<QColor> &accents = tv.deptPalette;
    // The accent follows the tab's place in the group list, starting over when there are more
    // groups than colours. The palette must not be empty.
    const QColor accent = selected ? tv.tabOnAccent : accents[i % accents.size()];
    named(box(cell, QRectF(0, 10, 3, std::max<qreal>(0, rect.height() - 20)), accent, 1.5),
          QStringLiteral("swl_dept_accent_%1").arg(i));
    const QColor ink = selected ? st::kWhite : tv.tabText;
    const QColor count = selected ? tv.tabOnCount : tv.tabCount;
    // The content is laid out at a fixed width and scaled down, never up, to the tab.
    const qreal layoutW = compact ? 156 : 172;
    const qreal hoursSize = ty::kWlTabHoursPx.pick(compact);
    const qreal contentH = 18 + 4 + hoursSize * 1.2;
    auto *content = new V2Item(cell);
    const WorkloadMetric backlog = g.metric(QStringLiteral("backlog"));
    named(text(content, nameOf(g), ts(ty::kWlTabNamePx, 700, ink), QRectF(0, 0, layoutW, 18)),
          QStringLiteral("swl_dept_name_%1").arg(i));
    const QString items = s.num(double(backlog.count)) + QLatin1Char(' ') + t("items");
    const V2TextStyle countStyle = ts(ty::kWlTabCountPx, 500, count);
    // The item count may take at most half of the layout width, so a long one cannot push out the
    // hours.
    const qreal countW = std::min(layoutW / 2, widthOf(items, countStyle));
    // Passing true and the missing count lets zero minutes show as a dash when items lack an
    // estimate: nothing is known then, which a plain 0 would hide. With no item missing, 0 hours
    // is shown as a figure.
    named(text(content, hourSpans(hours(backlog.minutes, true, backlog.missing), hoursSize),
               ts(hoursSize, 700, ink, true), QRectF(0, 22, layoutW - countW - 4, hoursSize * 1.2),
               Qt::AlignLeft, true),
          QStringLiteral("swl_dept_hours_%1").arg(i));
    text(content, items, countStyle,
         QRectF(layoutW - countW, 22 + hoursSize * 1.2 - 14, countW, 14), Qt::AlignRight);
    // At least 1 px in both directions keeps the scale above zero for a tab smaller than its own
    // margins.
    const qreal innerW = std::max<qreal>(1, rect.width() - 20);
    const qreal innerH = std::max<qreal>(1, rect.height() - 8);
    // The tighter direction decides. A compact tab 110 wide and high enough has 90 px for a layout
    // of 156 and is scaled to about 0.58; a tab with room to spare stays at 1.
    const qreal scale = std::min({1.0, innerW / layoutW, innerH / contentH});
    content->setScale(scale);
    // Centred by the scaled height, because the position is in the cell's own, unscaled measure.
    content->setPos(12, (rect.height() - contentH * scale) / 2);
    content->setProperty("layoutWidth", layoutW);
    // The handler outlives this drawing, so it takes a copy of the key and not the reference to
    // the group.
    const QString key = g.key;
    cell->setOnTap([self = &s, key] { self->selectGroup(key, true); });
    cell->setProperty("selected", selected);
    named(cell, QStringLiteral("swl_dept_%1").arg(i));
}

void ServiceWorkloadScreen::Build::sidebar(const QRectF &rect)
{
    V2Item *side = root(rect);
    named(side, QStringLiteral("swl_sidebar"));
    text(side, t("scope").toUpper(), ts(ty::kWlScopePx, 700, tv.muted),
         QRectF(2, 0, rect.width(), 16));
    const qreal statusH = 16 + 6 + 3;
    const qreal top = 22;
    // The tabs share what the heading and the status lines leave. For a height of 600 that is 600
    // − 22 − 25 − 8 = 545; seven groups in production make four lines (one alone, three pairs), so
    // a line is (545 − 3 × 7) ÷ 4 = 131 high.
    const qreal tabsH = rect.height() - top - statusH - 8;
    const QList<QList<int>> lines = workload::sidebarLines(s.m_production, int(groups.size()));
    // No groups means no lines, and the division is left out.
    const qreal lineH =
        lines.isEmpty() ? 0 : (tabsH - (lines.size() - 1) * 7) / qreal(lines.size());
    for (int l = 0; l < lines.size(); ++l) {
        const qreal y = top + l * (lineH + 7);
        // After the first line of production a tab takes half the width, even one that is left
        // alone in the last line.
        const bool pair = s.m_production && l > 0;
        const qreal w = pair ? (rect.width() - 7) / 2 : rect.width();
        for (int k = 0; k < lines[l].size(); ++k) {
            const int i = lines[l][k];
            tab(side, QRectF(k * (w + 7), y, w, lineH), groups[i], i);
        }
    }
    side->setProperty("lines", int(lines.size()));
    const qreal sy = rect.height() - statusH;
    // The tick rewrites this text and the bar below it through the screen's pointers. The narrow
    // layout has no sidebar and makes both itself in build().
    s.m_status = named(text(side, s.statusText(), ts(ty::kWlStatusPx, 500, tv.muted),
                            QRectF(2, sy, rect.width(), 16), Qt::AlignLeft, true),
                       QStringLiteral("swl_status"));
    s.m_bar =
        named(new Meter(side, QRectF(0, sy + 22, rect.width(), 3), tv.track, tv.blue, s.barShare()),
              QStringLiteral("swl_bar"));
}

qreal ServiceWorkloadScreen::Build::contentHeader(QGraphicsItem *parent, qreal x, qreal y, qreal w)
{
    const qreal h = compact ? 50 : 58;
    const WorkloadMetric backlog = group.metric(QStringLiteral("backlog"));
    const qreal hoursSize = ty::kWlBacklogPx.pick(compact);
    const V2TextStyle label = ts(ty::kWlHeaderLabelPx, 700, tv.muted);
    const QList<V2Span> backlogSpans =
        hourSpans(hours(backlog.minutes, true, backlog.missing), hoursSize);
    // Figure and label share a column as wide as the wider of them, so neither is cut and both end
    // on the same right edge.
    const qreal backlogW =
        std::max(V2Text(backlogSpans, ts(hoursSize, 800, tv.backlog, true)).naturalWidth() + 4,
                 widthOf(t("backlog"), label));
    const QString count = s.num(double(backlog.count));
    const V2TextStyle countStyle = ts(hoursSize * 0.8, 800, tv.ink, true);
    const qreal countW = std::max(widthOf(count, countStyle), widthOf(t("items"), label));
    const qreal right = x + w;
    // Set from the right edge inwards: item count, a rule, the backlog hours. The group's name
    // comes last and takes the rest, down to a width of zero.
    qreal cx = right - countW;
    text(parent, count, countStyle, QRectF(cx, y, countW, h - 16), Qt::AlignRight);
    text(parent, t("items"), label, QRectF(cx, y + h - 16, countW, 16), Qt::AlignRight);
    cx -= 14;
    box(parent, QRectF(cx, y + 6, 1, h - 12), tv.cardLine);
    cx -= 14 + backlogW;
    text(parent, t("backlog"), label, QRectF(cx, y, backlogW, 16), Qt::AlignRight);
    named(text(parent, backlogSpans, ts(hoursSize, 800, tv.backlog, true),
               QRectF(cx, y + 16, backlogW, h - 16), Qt::AlignRight),
          QStringLiteral("swl_backlog"));
    text(parent, t("scope"), label, QRectF(x, y, std::max<qreal>(0, cx - x - 12), 16));
    named(text(parent, nameOf(group), ts(ty::kWlGroupPx.pick(compact), 800, tv.ink),
               QRectF(x, y + 16, std::max<qreal>(0, cx - x - 12), h - 16)),
          QStringLiteral("swl_group"));
    return h;
}

void ServiceWorkloadScreen::Build::periodCard(QGraphicsItem *parent, const QRectF &rect,
                                              const QString &key)
{
    const WorkloadMetric m = group.metric(key);
    const qint64 missing = m.missing;
    // Two things decide the look: the chosen period gets a stronger border and fill, and next week
    // has an accent and grounds of its own whether chosen or not.
    const bool selected = key == s.m_period;
    const bool next = key == u"next_week";
    const QColor accent = next ? tv.purple : tv.select;
    QColor fill = tv.surface;
    if (next)
        fill = selected ? tv.cardNextSelected : tv.cardNext;
    else if (selected)
        fill = tv.cardSelected;
    V2Box *card = box(parent, rect, fill, 12, selected ? accent : tv.cardLine,
                      selected ? tv.cardSelectedBorder : 1);
    // The gradient is set when the style's two colours differ; with equal ones the plain fill
    // already shows the same.
    if (selected && !next && tv.cardSelected != tv.cardSelectedTo)
        card->gradient = V2Box::Gradient{tv.cardSelected, tv.cardSelectedTo, {-1, -1}, {1, 1}};
    card->setClip(true);
    if (selected && tv.cardSelectedStrip)
        box(card, QRectF(0, 0, rect.width(), 3), accent);
    const qreal p = compact ? 8 : 10;
    const qreal w = rect.width() - 2 * p;
    qreal y = p;
    text(card, t(key.toLatin1().constData()), ts(ty::kWlPeriodTitlePx.pick(compact), 700, tv.ink),
         QRectF(p, y, w, 16));
    y += 18;
    // Draws one label with its figure and moves y down by the line's height, so the order of the
    // calls is the order on the card. The label gets at most 45 % of the width and hangs from the
    // line's bottom, which keeps it level with the foot of figures of different size.
    const auto line = [&](const char *label, QList<V2Span> figure, qreal size, QColor tone,
                          bool bold, const QString &name) {
        const V2TextStyle ls = ts(ty::kWlPeriodLabelPx.pick(compact), bold ? 700 : 500, tone);
        const qreal lw = std::min(w * 0.45, widthOf(t(label), ls));
        const qreal lh = size * 1.15;
        text(card, t(label), ls, QRectF(p, y + lh - 16, lw, 14));
        named(text(card, std::move(figure), ts(size, 700, tone, true),
                   QRectF(p + lw + 4, y, w - lw - 4, lh), Qt::AlignRight, true),
              name);
        y += lh;
    };
    const qreal big = ty::kWlPeriodTotalPx.pick(compact);
    const qreal small = ty::kWlPeriodFigurePx.pick(compact);
    // Total and remaining turn into a dash when they are zero and estimates are missing. Worked
    // time does not depend on estimates, so it shows its 0.
    line("total", hourSpans(hours(m.totalMinutes, true, missing), big), big, tv.total, true,
         QStringLiteral("swl_period_total_") + key);
    box(card, QRectF(p, y + 1, w, 1), tv.cardLine);
    y += 3;
    line("worked", hourSpans(hours(m.workedMinutes), small), small, tv.worked, false,
         QStringLiteral("swl_period_worked_") + key);
    line("remaining", hourSpans(hours(m.minutes, true, missing), small), small, tv.remaining, false,
         QStringLiteral("swl_period_remaining_") + key);
    // The range may be empty, yet the line keeps its 16 px, so the counts of neighbouring cards
    // stay level.
    named(text(card, workload::range(s.m_page.periods, key, lang),
               ts(ty::kWlPeriodNotePx, 500, tv.muted), QRectF(p, y + 2, w, 14)),
          QStringLiteral("swl_period_range_") + key);
    y += 16;
    const QString pending = s.num(double(m.count)) + QLatin1Char(' ') + t("pending_items");
    const V2TextStyle ps = ts(ty::kWlPeriodNotePx, 600, tv.muted);
    // With missing estimates 16 px are kept free behind the count for the warning sign, which is
    // 11 wide and stands 3 px off.
    const qreal pw = std::min(w - (missing >= 1 ? 16 : 0), widthOf(pending, ps));
    named(text(card, pending, ps, QRectF(p, y, pw, 14)), QStringLiteral("swl_period_count_") + key);
    if (missing >= 1) {
        auto *warn = new V2Glyph(vaduIcon(QStringLiteral("fa-solid fa-triangle-exclamation")), 11,
                                 st::kWlAmber, card);
        warn->setPos(p + pw + 3, y + 1.5);
        named(text(card, QString::number(missing) + QLatin1Char(' ') + t("missing"),
                   ts(ty::kWlPeriodNotePx, 600, st::kWlAmber), QRectF(p, y + 14, w, 14)),
              QStringLiteral("swl_period_missing_") + key);
    }
    card->setOnTap([self = &s, key] { self->selectPeriod(key); });
    card->setProperty("selected", selected);
    named(card, QStringLiteral("swl_period_") + key);
}

// The pill comes back without a parent. panel() takes it over as its trailing item, and with that
// its ownership; another caller would have to do the same.
V2Box *ServiceWorkloadScreen::Build::pill(const QString &line) const
{
    const V2TextStyle s = ts(ty::kWlPillPx, 700, tv.blue, true);
    const qreal w = widthOf(line, s) + 14;
    V2Box *item = box(nullptr, QRectF(0, 0, w, 20), tv.pill, 10);
    text(item, line, s, QRectF(7, 0, w - 14, 20), Qt::AlignHCenter);
    return item;
}

// Draws the frame and title common to the panels. The body rectangle it fills is in the frame's
// coordinates, so what goes into it has to be made a child of the returned frame. A panel of 400 ×
// 300 that is not compact gets a body at (12, 42) of 376 × 246.
V2Box *ServiceWorkloadScreen::Build::panel(QGraphicsItem *parent, const QRectF &rect,
                                           const QString &title, V2Item *trailing, QRectF &body)
{
    V2Box *frame = box(parent, rect, tv.surface, 12, tv.cardLine, 1);
    frame->setClip(true);
    const qreal p = compact ? 9 : 12;
    const qreal head = 26;
    qreal tw = 0;
    if (trailing) {
        // The trailing item must have its size by now: it is placed by it, and the title's width
        // is cut by it.
        tw = trailing->size().width();
        trailing->setParentItem(frame);
        trailing->setPos(rect.width() - p - tw, p + (head - trailing->size().height()) / 2);
    }
    text(frame, title, ts(ty::kWlPanelTitlePx.pick(compact), 700, tv.ink),
         QRectF(p, p, std::max<qreal>(0, rect.width() - 2 * p - tw - 8), head));
    body = QRectF(p, p + head + 4, rect.width() - 2 * p, rect.height() - 2 * p - head - 4);
    return frame;
}

void ServiceWorkloadScreen::Build::pageButtons(QGraphicsItem *parent, const QRectF &line, int c,
                                               int pages, const QString &prefix,
                                               const char *prevTip, const char *nextTip,
                                               bool orders)
{
    // One page needs no label and no buttons. The text item is still made, empty and without
    // width, under its usual name.
    const QString page =
        pages < 2 ? QString()
                  : QString::number(c + 1) + QStringLiteral(" / ") + QString::number(pages);
    const V2TextStyle ps = ts(ty::kWlPagePx, 600, tv.muted, true);
    const qreal pw = page.isEmpty() ? 0 : widthOf(page, ps);
    // The line is filled from the right: next, the page label, previous. Each part first moves x
    // to the left by its width, so the calls have to stay in this order.
    qreal x = line.right();
    const auto button = [&](const char *icon, const char *tip, int by, const QString &name) {
        x -= 21;
        V2Box *b =
            box(parent, QRectF(x, line.y() + (line.height() - 20) / 2, 21, 20), tv.pageGround, 5);
        auto *glyph = new V2Glyph(vaduIcon(QString::fromLatin1(icon)), 16, tv.blue, b);
        glyph->setPos(2.5, 2);
        b->setToolTip(t(tip));
        // The handler keeps the page count of this drawing, which the turning needs for going
        // round.
        b->setOnTap([self = &s, by, pages, orders] {
            if (orders)
                self->turnOrders(by, pages);
            else
                self->turnCompare(by, pages);
        });
        named(b, name);
    };
    if (pages > 1)
        button("fa-solid fa-chevron-right", nextTip, 1, prefix + QStringLiteral("_next"));
    x -= pw + (pages > 1 ? 6 : 0);
    named(text(parent, page, ps, QRectF(x, line.y(), pw, line.height()), Qt::AlignHCenter),
          prefix + QStringLiteral("_page"));
    if (pages > 1) {
        x -= 6;
        button("fa-solid fa-chevron-left", prevTip, -1, prefix + QStringLiteral("_prev"));
    }
}

void ServiceWorkloadScreen::Build::orders(QGraphicsItem *parent, const QRectF &rect)
{
    const QList<WorkloadOrder> &list = group.orders;
    QRectF body;
    V2Box *frame = panel(parent, rect, t("order_list"), pill(s.num(double(list.size()))), body);
    named(frame, QStringLiteral("swl_orders"));
    // Columns by weight: code 9, due 8, planned 10, worked 10, remaining 10.
    const double weights[] = {9, 8, 10, 10, 10};
    const double sum = 47;
    QList<QRectF> cols;
    qreal cx = body.x();
    for (double wgt : weights) {
        const qreal cw = body.width() * wgt / sum;
        cols.append(QRectF(cx, 0, cw, 0));
        cx += cw;
    }
    const V2TextStyle hs = ts(ty::kWlOrderHeadPx, 600, tv.muted);
    const char *heads[] = {nullptr, "order_due", "order_st", "worked", "remaining"};
    for (int i = 0; i < 5; ++i) {
        const QString head = heads[i] ? t(heads[i]) : QStringLiteral("OS");
        text(frame, head, hs, QRectF(cols[i].x() + 2, body.y(), cols[i].width() - 4, 16),
             i == 0 ? Qt::AlignLeft : Qt::AlignRight);
    }
    box(frame, QRectF(body.x(), body.y() + 17, body.width(), 1), tv.cardLine);
    const qreal footer = 22;
    const QRectF rows(body.x(), body.y() + 19, body.width(), body.height() - 19 - footer);
    // Asking for another rebuild from within the drawing does not go on for ever: the room for the
    // rows does not depend on their number, so the next drawing measures the same count and asks
    // for nothing. Nor is that drawing skipped as unchanged, since the state noted in m_drawn
    // still has the old count.
    const int fit = workload::orderRowsFor(rows.height());
    if (fit != s.m_ordersRows) {
        // Measured now, applied on the next turn of the event loop.
        s.m_ordersRows = fit;
        s.rebuild();
    }
    const int perPage = s.m_ordersRows;
    const int pages = workload::pageCount(list.size(), perPage);
    // Brings the free-running counter into the pages there are now, also after the list has become
    // shorter.
    const int c = workload::pageIndex(s.m_ordersPage, pages);
    if (list.isEmpty()) {
        named(text(frame, t("order_empty"), ts(ty::kWlOrdersEmptyPx, 500, tv.muted),
                   QRectF(rows.x(), rows.y(), rows.width(), 40), Qt::AlignHCenter),
              QStringLiteral("swl_orders_empty"));
    }
    // The rows get a clipping parent of their own. At least one row of 26 px is drawn even where
    // less height is left, and it must not run over the paging line.
    auto *clip = new V2Item(frame);
    clip->setPos(rows.topLeft());
    clip->resize(rows.size());
    clip->setFlag(QGraphicsItem::ItemClipsChildrenToShape);
    const QString &today = s.m_page.today;
    for (int r = 0; r < perPage; ++r) {
        // Position in the whole list, which also names the texts of the row: the second page (c =
        // 1) of 12 rows has its fourth row at 12 + 3 = 15.
        const qsizetype at = qsizetype(c) * perPage + r;
        if (at >= list.size())
            break;
        const WorkloadOrder &order = list[at];
        const qreal y = r * 26;
        V2Box *line =
            box(clip, QRectF(0, y, rows.width(), 26), (r % 2) ? tv.rowTint : Qt::transparent);
        box(line, QRectF(0, 25, rows.width(), 1), tv.cardLine);
        const bool missing = order.missing;
        const QString &code = order.code;
        QList<V2Span> codeSpans{V2Span{code, {}, {}, {}}};
        if (missing)
            codeSpans.append(V2Span{QStringLiteral(" !"), st::kWlAmber, 800, {}});
        // The columns are measured in the panel frame, but the texts are children of the row,
        // which starts at the body's left edge; the shift takes that edge off again.
        const qreal ox = -body.x();
        named(text(line, codeSpans, ts(ty::kWlOrderCodePx, 700, tv.ink),
                   QRectF(cols[0].x() + ox + 2, 0, cols[0].width() - 4, 26)),
              QStringLiteral("swl_order_code_%1").arg(at));
        const QString &due = order.due;
        // Compares the texts themselves, which for "YYYY-MM-DD" gives the order of the dates. An
        // order due today is not late. The test for an empty date is needed because an empty text
        // sorts before any day.
        const bool late = !due.isEmpty() && due < today;
        named(text(line, due.isEmpty() ? QStringLiteral("—") : workload::shortDate(due, lang),
                   ts(ty::kWlOrderDuePx, 600, late ? st::kWlLate : st::kWlGrey, true),
                   QRectF(cols[1].x() + ox + 2, 0, cols[1].width() - 4, 26), Qt::AlignRight),
              QStringLiteral("swl_order_due_%1").arg(at));
        const double planned = order.plannedMinutes;
        const double worked = order.workedMinutes;
        const double remaining = order.remainingMinutes;
        // Draws one figure of the row. The dash is for an order without an estimate whose value is
        // exactly 0; a value that is there is shown even so, and worked hours show their 0.
        const auto figure = [&](int col, double minutes, QColor tone, bool dash, const char *what) {
            const QList<V2Span> spans = dash
                                            ? QList<V2Span>{V2Span{QStringLiteral("—"), st::kWlGrey,
                                                                   700, ty::kWlOrderHoursPx}}
                                            : hourSpans(hours(minutes), ty::kWlOrderHoursPx);
            named(text(line, spans, ts(ty::kWlOrderHoursPx, 700, tone, true),
                       QRectF(cols[col].x() + ox + 2, 0, cols[col].width() - 4, 26), Qt::AlignRight,
                       true),
                  QStringLiteral("swl_order_%1_%2").arg(QLatin1String(what)).arg(at));
        };
        figure(2, planned, tv.total, missing && planned == 0, "planned");
        figure(3, worked, tv.worked, false, "worked");
        figure(4, remaining, tv.remaining, missing && remaining == 0, "remaining");
        const qint64 id = order.id;
        // An id that did not read is 0, and such a row cannot be tapped. The handler captures the
        // code by value, so it holds its own copy although code is a reference here.
        if (id >= 1)
            line->setOnTap([self = &s, id, code] { self->openOrder(id, code); });
        named(line, QStringLiteral("swl_order_%1").arg(id));
    }
    pageButtons(frame, QRectF(body.x(), body.bottom() - footer, body.width(), footer), c, pages,
                QStringLiteral("swl_orders"), "order_previous", "order_next", true);
}

void ServiceWorkloadScreen::Build::comparison(QGraphicsItem *parent, const QRectF &rect)
{
    // Ranks the departments by the chosen period, without the group "all". The scale comes from
    // the whole ranking and not from the page on show, so bars can be compared across pages.
    const QList<WorkloadGroup> ranked = workload::ranking(groups, s.m_period);
    const double scale = workload::rankingScale(ranked, s.m_period);
    QRectF body;
    V2Box *frame = panel(parent, rect, t("comparison"), pill(s.t(s.m_period)), body);
    named(frame, QStringLiteral("swl_compare"));
    const qreal footer = 22;
    const QRectF rows(body.x(), body.y(), body.width(), body.height() - footer);
    // The window's width has a say in the row height: a body of 400 holds 5 rows in a window 1920
    // wide (400 ÷ 68) and 6 in one of 1280 (400 ÷ 62). A changed count asks for a rebuild as in
    // the order list, and settles the same way.
    const int fit = workload::compareRowsFor(rows.height(), s.width());
    if (fit != s.m_compareRows) {
        s.m_compareRows = fit;
        s.rebuild();
    }
    const int perPage = s.m_compareRows;
    const int pages = workload::pageCount(ranked.size(), perPage);
    const int c = workload::pageIndex(s.m_comparePage, pages);
    // The rows stretch to fill the body: 5 rows in 400 px are 80 high each. A last page with fewer
    // departments keeps this height and leaves the rest empty.
    const qreal rowH = rows.height() / perPage;
    for (int r = 0; r < perPage; ++r) {
        const qsizetype at = qsizetype(c) * perPage + r;
        if (at >= ranked.size())
            break;
        const WorkloadGroup &g = ranked[at];
        const WorkloadMetric m = g.metric(s.m_period);
        const QString &key = g.key;
        const bool selected = key == s.m_groupKey;
        // The ground reaches 4 px past the body at both sides, and the content starts at 4, so the
        // texts line up with the panel's title.
        V2Box *row =
            box(frame, QRectF(rows.x() - 4, rows.y() + r * rowH, rows.width() + 8, rowH - 2),
                selected ? tv.rowSelected : Qt::transparent, 8);
        const qreal w = rows.width();
        const qint64 missing = m.missing;
        const double total = m.totalMinutes;
        const double worked = m.workedMinutes;
        const double remaining = m.minutes;
        // Centres the 46 px of content in the row, at least 2 px from its top: a row height of 80
        // gives (78 − 46) ÷ 2 = 16.
        const qreal top = std::max<qreal>(2, (rowH - 2 - 46) / 2);
        const V2TextStyle totalStyle = ts(ty::kWlCompareTotalPx, 800, tv.total, true);
        const QList<V2Span> totalSpans =
            hourSpans(hours(total, true, missing), ty::kWlCompareTotalPx);
        const qreal totalW = std::min(w * 0.45, V2Text(totalSpans, totalStyle).naturalWidth() + 4);
        named(text(row, nameOf(g), ts(ty::kWlCompareNamePx, 700, selected ? tv.blue : tv.rowName),
                   QRectF(4, top, w - totalW - 8, 18)),
              QStringLiteral("swl_compare_name_") + key);
        QString countLine = s.num(double(m.count)) + QLatin1Char(' ') + t("pending_items");
        if (missing >= 1)
            countLine +=
                QStringLiteral(" · ") + QString::number(missing) + QLatin1Char(' ') + t("partial");
        named(text(row, countLine, ts(ty::kWlCompareCountPx, 500, tv.muted),
                   QRectF(4, top + 20, w * 0.55, 14)),
              QStringLiteral("swl_compare_count_") + key);
        named(text(row, totalSpans, totalStyle, QRectF(4 + w - totalW, top - 2, totalW, 22),
                   Qt::AlignRight),
              QStringLiteral("swl_compare_total_") + key);
        // worked and remaining, right-aligned under the total
        const QList<V2Span> workedSpans = hourSpans(hours(worked), ty::kWlCompareSplitPx);
        const QList<V2Span> remainingSpans =
            hourSpans(hours(remaining, true, missing), ty::kWlCompareSplitPx);
        const qreal ww =
            V2Text(workedSpans, ts(ty::kWlCompareSplitPx, 700, tv.worked, true)).naturalWidth() + 2;
        const qreal rw = V2Text(remainingSpans, ts(ty::kWlCompareSplitPx, 700, tv.remaining, true))
                             .naturalWidth() +
                         2;
        // Set from the right edge inwards: remaining figure, its dot, worked figure, its dot.
        // Measuring the figures first keeps the dots close to them.
        qreal x = 4 + w - rw;
        named(text(row, remainingSpans, ts(ty::kWlCompareSplitPx, 700, tv.remaining, true),
                   QRectF(x, top + 20, rw, 14)),
              QStringLiteral("swl_compare_remaining_") + key);
        x -= 8;
        new LegendDot(row, QPointF(x, top + 27), tv.remaining);
        x -= 10 + ww;
        named(text(row, workedSpans, ts(ty::kWlCompareSplitPx, 700, tv.worked, true),
                   QRectF(x, top + 20, ww, 14)),
              QStringLiteral("swl_compare_worked_") + key);
        x -= 8;
        new LegendDot(row, QPointF(x, top + 27), tv.worked);
        // The remaining share gets what the worked one leaves of the bar. With a scale of 200, 90
        // worked and 60 remaining give 0.45 and 0.3; with 120 they give 0.75 and, instead of 0.5,
        // just 0.25.
        const auto [ws, rs] = workload::barShares(worked, remaining, scale);
        named(new Meter(row, QRectF(4, top + 39, w, 5), tv.track, tv.worked, ws, tv.remaining, rs),
              QStringLiteral("swl_compare_bar_") + key);
        // Keeps the order counter, unlike a tap on a tab.
        row->setOnTap([self = &s, key] { self->selectGroup(key, false); });
        row->setProperty("selected", selected);
        named(row, QStringLiteral("swl_compare_") + key);
    }
    pageButtons(frame, QRectF(body.x(), body.bottom() - footer, body.width(), footer), c, pages,
                QStringLiteral("swl_compare"), "previous", "next", false);
}

void ServiceWorkloadScreen::Build::chart(QGraphicsItem *parent, const QRectF &rect)
{
    // Fourteen days, in calendar order; the loop over the columns and the first and last date in
    // the title rely on that number.
    const QList<workload::Day> days = workload::fortnight(s.m_page, group);
    const double scale = workload::chartScale(days);
    const QString header = workload::shortDate(days.constFirst().date, lang) +
                           QStringLiteral(" – ") + workload::shortDate(days.constLast().date, lang);
    const V2TextStyle hs = ts(ty::kWlChartRangePx, 600, st::kWlRange, true);
    auto *trailing = new V2Text(header, hs);
    // The panel places its trailing item by its size, so the text has to be sized before it is
    // handed over.
    trailing->resize(QSizeF(trailing->naturalWidth() + 2, 14));
    trailing->setObjectName(QStringLiteral("swl_chart_range"));
    QRectF body;
    V2Box *frame = panel(parent, rect, t("daily"), trailing, body);
    named(frame, QStringLiteral("swl_chart"));
    // legend at the bottom
    const qreal legendH = 16;
    const qreal legendGap = compact ? 7 : 10;
    const qreal textSize = ty::kWlLegendPx.pick(s.m_production);
    {
        const struct {
            const char *key;
            QColor color;
        } entries[] = {{"worked", tv.worked}, {"remaining", tv.remaining}, {"total", tv.total}};
        const qreal between = s.m_production ? 7 : 14;
        qreal total = 0;
        QList<qreal> widths;
        for (const auto &e : entries) {
            widths.append(widthOf(t(e.key), ts(textSize, 600, e.color)));
            total += 8 + 5 + widths.last();
        }
        // Three entries have two gaps between them. The total is needed before anything is drawn,
        // because the legend is centred as a whole; another entry would change this factor and the
        // loop below.
        total += 2 * between;
        qreal x = body.x() + (body.width() - total) / 2;
        const qreal y = body.bottom() - legendH;
        for (int i = 0; i < 3; ++i) {
            box(frame, QRectF(x, y + (legendH - 8) / 2, 8, 8), entries[i].color, 3);
            text(frame, t(entries[i].key), ts(textSize, 600, entries[i].color),
                 QRectF(x + 13, y, widths[i], legendH));
            x += 13 + widths[i] + between;
        }
    }
    const qreal chartH = body.height() - legendH - legendGap;
    const qreal gap = s.m_production ? 3 : 7;
    // Fourteen columns, thirteen gaps and the 5 px added between the two weeks. A body of 500
    // gives (500 − 39 − 5) ÷ 14, about 32.6, in production, and (500 − 91 − 5) ÷ 14, about 28.9,
    // in service.
    const qreal colW = (body.width() - 13 * gap - 5) / 14;
    const QString &today = s.m_page.today;
    const QStringList &names = workload::weekdays(lang);
    qreal x = body.x();
    for (int i = 0; i < 14; ++i) {
        // The second week begins: the extra 5 px are spent here, and the rule is drawn inside that
        // space.
        if (i == 7) {
            x += 5;
            named(box(frame, QRectF(x - 3, body.y(), 1, chartH), st::kWlWeekRule),
                  QStringLiteral("swl_chart_rule"));
        }
        const workload::Day &day = days[i];
        auto *col = new V2Item(frame);
        col->setPos(x, body.y());
        col->resize(QSizeF(colW, chartH));
        named(col, QStringLiteral("swl_day_%1").arg(i));
        col->setProperty("date", day.date);
        const bool weekend = (i % 7) == 5 || (i % 7) == 6;
        col->setProperty("weekend", weekend);
        const double sum = day.remaining + day.worked;
        const qreal totalH = s.m_production ? 14 : 15;
        // The day's minutes are shown in hours, 90 as 1.5; a day without any gets a dash in place
        // of a 0.
        named(text(col, sum > 0 ? s.num(sum / 60) : QStringLiteral("—"),
                   ts(ty::kWlDayTotalPx.pick(s.m_production), 700, tv.total, true),
                   QRectF(0, 0, colW, totalH), Qt::AlignHCenter, true),
              QStringLiteral("swl_day_total_%1").arg(i));
        const qreal dateH = 16;
        const qreal nameH = 13;
        // The bars get what the total, the weekday, the date and three gaps leave: in production
        // 200 − 14 − 5 − 5 − 13 − 5 − 16 = 142. On a very low chart the height stops at 0.
        const qreal fieldH = std::max<qreal>(0, chartH - totalH - 5 - 5 - nameH - 5 - dateH);
        named(new DayBars(col, QRectF(0, totalH + 5, colW, fieldH), day.worked, day.remaining,
                          scale, weekend, tv),
              QStringLiteral("swl_day_bars_%1").arg(i));
        // Qt numbers the weekdays from Monday as 1, while the list of names has Monday at 0.
        const int wd = workload::ymd(day.date).dayOfWeek() - 1;
        text(col, names[wd],
             ts(ty::kWlWeekdayPx.pick(s.m_production), 500,
                weekend ? st::kWlWeekend : st::kWlWeekday),
             QRectF(0, totalH + 5 + fieldH + 5, colW, nameH), Qt::AlignHCenter, true);
        const QString date = workload::shortDate(day.date, lang);
        const qreal dy = totalH + 5 + fieldH + 5 + nameH + 5;
        const qreal dateSize = ty::kWlDayDatePx.pick(s.m_production);
        // Compares the texts, so today's mark needs the server's day in the same form as the
        // chart's dates. The chip is 8 px wider than its text but no wider than the column.
        if (day.date == today) {
            const qreal cw = std::min(colW, widthOf(date, ts(dateSize, 700, st::kWhite)) + 8);
            V2Box *chip = box(col, QRectF((colW - cw) / 2, dy, cw, dateH), st::kWlTodayChip, 4);
            text(chip, date, ts(dateSize, 700, st::kWhite), QRectF(4, 0, cw - 8, dateH),
                 Qt::AlignHCenter, true);
            named(chip, QStringLiteral("swl_today"));
        } else {
            text(col, date, ts(dateSize, 400, st::kWlWeekday), QRectF(0, dy, colW, dateH),
                 Qt::AlignHCenter, true);
        }
        x += colW + gap;
    }
}

qreal ServiceWorkloadScreen::Build::quality(QGraphicsItem *parent, qreal x, qreal y, qreal w)
{
    const WorkloadMetric backlog = group.metric(QStringLiteral("backlog"));
    const qint64 count = backlog.count;
    const qint64 missing = backlog.missing;
    const double coverage = workload::coverage(count, missing);
    // build() reserves the same two heights when it shares out the wide layout, so a change here
    // has to be made there too.
    const qreal h = compact ? 78 : 92;
    QList<QRectF> cells;
    // Wide: one line of four cells by weight, which add up to the 46 used below, with gaps of 9. A
    // width of 487 leaves 460 and gives 120, 100, 100 and 140.
    if (wide) {
        const double weights[] = {12, 10, 10, 14};
        qreal cx = x;
        const qreal room = w - 3 * 9;
        for (double wgt : weights) {
            cells.append(QRectF(cx, y, room * wgt / 46, h));
            cx += room * wgt / 46 + 9;
        }
    } else {
        // Narrow: two by two. The 29 are the page margin of 10 at both sides and the gap of 9, so
        // it depends on the margin build() uses for this layout.
        const qreal cw = (s.width() - 29) / 2.0;
        for (int i = 0; i < 4; ++i)
            cells.append(QRectF(x + (i % 2) * (cw + 9), y + (i / 2) * (h + 9), cw, h));
    }
    const qreal p = 10;
    // coverage
    {
        V2Box *cell = box(parent, cells[0], tv.neutralBox, 10);
        named(cell, QStringLiteral("swl_quality_coverage"));
        const qreal cw = cells[0].width() - 2 * p;
        // An empty backlog has no coverage to state: the figure is a dash and the bar is full.
        // With 40 items and 10 of them missing, the figure is 75 % and the bar 0.75.
        const QString value = count < 1 ? QStringLiteral("—") : s.num(coverage) + QLatin1Char('%');
        const V2TextStyle vs = ts(ty::kWlCoveragePx.pick(compact), 800, tv.ink, true);
        const qreal vw = std::min(cw * 0.6, widthOf(value, vs));
        text(cell, t("coverage"), ts(ty::kWlQualityLabelPx, 700, tv.muted),
             QRectF(p, p, cw - vw - 4, 26));
        named(text(cell, value, vs, QRectF(p + cw - vw, p - 2, vw, 30), Qt::AlignRight, true),
              QStringLiteral("swl_coverage"));
        const double share = count < 1 ? 1.0 : std::clamp(coverage / 100, 0.0, 1.0);
        named(new Meter(cell, QRectF(p, p + 32, cw, 5), st::kWhite, tv.coverage, share),
              QStringLiteral("swl_coverage_bar"));
        QString line = QString::number(group.sourceOrders) + QLatin1Char(' ') + t("orders");
        // The number of tasks belongs to the service display alone.
        if (!s.m_production)
            line += QStringLiteral(" · ") + QString::number(group.sourceTasks) + QLatin1Char(' ') +
                    t("tasks");
        named(text(cell, line, ts(ty::kWlQualityLinePx, 500, tv.muted), QRectF(p, p + 42, cw, 14)),
              QStringLiteral("swl_sources"));
    }
    // overdue and without due date
    const auto stat = [&](int i, const char *key, QColor ground, QColor figure, QColor muted) {
        V2Box *cell = box(parent, cells[i], ground, 10);
        named(cell, QStringLiteral("swl_quality_") + QLatin1String(key));
        const WorkloadMetric m = group.metric(QLatin1String(key));
        const qreal cw = cells[i].width() - 2 * p;
        text(cell, t(key), ts(ty::kWlQualityLabelPx, 700, muted), QRectF(p, p, cw, 14));
        named(text(cell, hourSpans(hours(m.minutes, true, m.missing), ty::kWlQualityFigurePx),
                   ts(ty::kWlQualityFigurePx, 800, figure, true), QRectF(p, p + 16, cw, 28),
                   Qt::AlignLeft, true),
              QStringLiteral("swl_quality_hours_") + QLatin1String(key));
        text(cell, s.num(double(m.count)) + QLatin1Char(' ') + t("items"),
             ts(ty::kWlQualityLinePx, 500, muted), QRectF(p, p + 46, cw, 14));
    };
    // The key does three jobs: it names the group's metric, the label's text and the items.
    stat(1, "overdue", tv.overdueBox, st::kWlOverdueFigure, st::kWlOverdueMuted);
    stat(2, "no_due", tv.neutralBox, tv.ink, st::kWlGrey);
    // missing estimates
    {
        V2Box *cell = box(parent, cells[3], tv.missingBox, 10);
        named(cell, QStringLiteral("swl_quality_missing"));
        const qreal cw = cells[3].width() - 2 * p;
        text(cell, t("missing"), ts(ty::kWlQualityLabelPx, 700, st::kWlAmber),
             QRectF(p, p, cw, 14));
        named(
            text(cell,
                 {V2Span{s.num(double(missing)), st::kWlMissingCount, 800, ty::kWlQualityFigurePx},
                  V2Span{QLatin1Char(' ') + t("items"), st::kWlAmber, 600, ty::kWlQualityItemsPx}},
                 ts(ty::kWlQualityFigurePx, 800, st::kWlAmber, true), QRectF(p, p + 16, cw, 28),
                 Qt::AlignLeft, true),
            QStringLiteral("swl_missing_count"));
        new WrapText(cell, t("quality_note"), vaduFont(ty::kWlQualityLinePx), st::kWlAmber,
                     QRectF(p, p + 44, cw, h - p - 44 - 4), 2);
    }
    // Narrow, the cells stand in two rows with a gap of 9, so the height returned has to count
    // both.
    return wide ? h : 2 * h + 9;
}

void ServiceWorkloadScreen::Build::footer(QGraphicsItem *parent, const QRectF &rect)
{
    const bool live = s.live();
    // Notes what is drawn, for the tick to compare with when the data grows old.
    s.m_shownLive = live;
    auto *dotItem = new Meter(parent, QRectF(rect.x(), rect.y() + (rect.height() - 6) / 2, 6, 6),
                              live ? st::kLiveDot : st::kStaleDot, Qt::transparent, 0);
    Q_UNUSED(dotItem);
    const QString word = t(live ? "live" : "offline");
    const V2TextStyle ws = ts(ty::kWlLivePx, 700, live ? st::kLiveText : st::kStaleText);
    const qreal ww = widthOf(word, ws);
    named(text(parent, word, ws, QRectF(rect.x() + 12, rect.y(), ww, rect.height())),
          QStringLiteral("swl_live"));
    const QString updated =
        t("updated") + QLatin1Char(' ') + s.m_page.updated + QStringLiteral(" JST");
    const V2TextStyle us = ts(ty::kWlUpdatedPx, 500, tv.muted);
    // The data time gets at most a third of the line. The method text in the middle takes what the
    // live word and the time leave, down to nothing.
    const qreal uw = std::min(rect.width() / 3, widthOf(updated, us));
    named(text(parent, updated, us, QRectF(rect.right() - uw, rect.y(), uw, rect.height()),
               Qt::AlignRight, true),
          QStringLiteral("swl_updated"));
    const qreal mx = rect.x() + 12 + ww + 12;
    new WrapText(
        parent, t("method"), vaduFont(ty::kWlMethodPx), tv.muted,
        QRectF(mx, rect.y(), std::max<qreal>(0, rect.right() - uw - 12 - mx), rect.height()), 2);
}

void ServiceWorkloadScreen::build()
{
    // A poll that brings the same answer, or a state change that comes back to what is drawn,
    // keeps every item: nothing else on the display can differ.
    std::optional<Drawn> drawn;
    // Without an answer the snapshot stays empty, and the early return below is not taken.
    if (hasAnswer()) {
        // Holds the state the drawing depends on. Anything new that changes the picture has to be
        // added here, or a rebuild for it would be skipped. The running texts and the bar are left
        // out on purpose of the comparison, since updateLive brings them up to date in either
        // case.
        drawn = Drawn{m_page,   screenLang(),  size(),        m_groupKey,   m_period,
                      m_paused, m_comparePage, m_compareRows, m_ordersPage, m_ordersRows,
                      live(),   stale(),       m_rotateMs,    logoUrl(),    logo().cacheKey()};
    }
    if (drawn && m_drawn == drawn && !scene()->items().isEmpty()) {
        m_shownLive = drawn->live;
        updateLive();
        return;
    }
    m_drawn = std::move(drawn);
    // Emptied before the old items may go. Where no new ones are made, as without an answer, the
    // pointers stay null and the tick passes over them.
    m_clock.clear();
    m_date.clear();
    m_status.clear();
    m_bar.clear();
    const QSizeF size = this->size();
    scene()->setSceneRect(QRectF(QPointF(), size));
    KeptItems kept;
    if (!hasAnswer()) {
        // Places an empty build, so nothing of an earlier drawing is carried on.
        takeBuild({}, kept);
        return;
    }
    const QList<WorkloadGroup> &groups = m_page.groups;
    Build b{*this,
            st::workloadTv(m_production),
            groups,
            workload::current(groups, m_groupKey),
            compact(),
            wide(),
            size.width(),
            screenLang(),
            {}};
    // The items of this build are made outside the scene; those that draw what is shown
    // already leave the shown ones standing (the live texts then point at those).
    const auto place = [this, &b, &kept] {
        // The addresses are taken before the build is placed, because the guarded pointers become
        // null when a new item is destroyed in favour of an equal one on show. The address then
        // serves to look up the item that stands in its place; where there is none, the new item
        // itself is on show.
        const QGraphicsItem *const made[] = {m_clock, m_date, m_status, m_bar};
        takeBuild(b.roots, kept);
        const auto shown = [&kept](const QGraphicsItem *item) -> QGraphicsObject * {
            if (!item)
                return nullptr;
            QGraphicsItem *standing = kept.value(item);
            return (standing ? standing : const_cast<QGraphicsItem *>(item))->toGraphicsObject();
        };
        m_clock = qobject_cast<V2Text *>(shown(made[0]));
        m_date = qobject_cast<V2Text *>(shown(made[1]));
        m_status = qobject_cast<V2Text *>(shown(made[2]));
        m_bar = dynamic_cast<Meter *>(shown(made[3]));
    };
    const qreal W = size.width();
    const qreal H = size.height();
    const qreal pad = b.wide ? 12 : 10;
    const qreal gap = b.compact ? 8 : 10;
    qreal y = pad;
    y += b.hero(y, pad) + gap;
    if (b.wide) {
        // Lower end of the sidebar and the content: with a height of 1080, margins of 12 and a gap
        // of 10 it is 1080 − 12 − 25 − 10 = 1033.
        const qreal rowBottom = H - pad - kWlFooter - gap;
        const qreal sw = workload::sidebarWidth(m_production, W, b.compact);
        b.sidebar(QRectF(pad, y, sw, rowBottom - y));
        const qreal cx = pad + sw + gap + 4;
        const qreal cw = W - pad - cx;
        V2Item *content = b.root(QRectF(0, 0, 0, 0));
        named(content, QStringLiteral("swl_content"));
        qreal cy = y;
        cy += b.contentHeader(content, cx, cy, cw) + gap;
        const qreal cardH = b.compact ? 152 : 168;
        // Six cards in one line with five gaps of 8.
        const qreal cardW = (cw - 5 * 8) / 6;
        for (int i = 0; i < 6; ++i)
            b.periodCard(content, QRectF(cx + i * (cardW + 8), cy, cardW, cardH),
                         workload::periodKeys()[i]);
        cy += cardH + gap;
        const qreal qualityH = b.compact ? 78 : 92;
        // The panels take the height that the header, the cards and the quality line leave, so
        // those heights have to be known first. They are at least 120 high, however low the window
        // is.
        const qreal panelsH = std::max<qreal>(120, rowBottom - cy - gap - qualityH);
        // Chart, ranking and, in production, the orders, in this order; the loop below goes by
        // position. With 1200 px to share, production gives 360, 360 and 480.
        const QList<double> weights =
            m_production ? QList<double>{90, 90, 120} : QList<double>{145, 100};
        double sum = 0;
        for (double wgt : weights)
            sum += wgt;
        const qreal room = cw - (weights.size() - 1) * gap;
        qreal px = cx;
        for (int i = 0; i < weights.size(); ++i) {
            const QRectF r(px, cy, room * weights[i] / sum, panelsH);
            if (i == 0)
                b.chart(content, r);
            else if (i == 1)
                b.comparison(content, r);
            else
                b.orders(content, r);
            px += r.width() + gap;
        }
        cy += panelsH + gap;
        b.quality(content, cx, cy, cw);
        V2Item *foot = b.root(QRectF());
        b.footer(foot, QRectF(pad, H - pad - kWlFooter, W - 2 * pad, kWlFooter));
        // The items are outside the scene until this call, so both layouts have to end with it,
        // after the last item is made.
        place();
        return;
    }
    // Narrow: one scrolling column.
    V2Item *content = b.root(QRectF());
    named(content, QStringLiteral("swl_content"));
    const qreal inner = W - 2 * pad;
    // The tabs form a grid here instead of a sidebar: an inner width of 355 gives ⌊362 ÷ 147⌋ = 2
    // columns.
    const auto [n, tabW] = workload::tabGrid(inner);
    for (int i = 0; i < groups.size(); ++i)
        b.tab(content, QRectF(pad + (i % n) * (tabW + 7), y + (i / n) * (78 + 7), tabW, 78),
              groups[i], i);
    content->setProperty("tabColumns", n);
    content->setProperty("tabWidth", tabW);
    // Rounds up to whole lines of tabs: 7 groups in 2 columns make (7 + 1) ÷ 2 = 4 lines of 85 px.
    y += ((groups.size() + n - 1) / n) * (78 + 7) + gap;
    y += b.contentHeader(content, pad, y, inner) + gap;
    const qreal cardH = 152;
    const qreal cardW = (inner - 2 * 8) / 3;
    for (int i = 0; i < 6; ++i)
        b.periodCard(content,
                     QRectF(pad + (i % 3) * (cardW + 8), y + (i / 3) * (cardH + 8), cardW, cardH),
                     workload::periodKeys()[i]);
    y += 2 * cardH + 8 + gap;
    // The panels have fixed heights in this layout, as the column scrolls and need not fit the
    // window. The order list is left out for service.
    if (m_production) {
        b.orders(content, QRectF(pad, y, inner, 420));
        y += 420 + gap;
    }
    b.chart(content, QRectF(pad, y, inner, 260));
    y += 260 + gap;
    b.comparison(content, QRectF(pad, y, inner, 320));
    y += 320 + gap;
    y += b.quality(content, pad, y, inner) + gap;
    // The status of the rotation, under the tabs' place in the wide layout.
    m_status = named(text(content, statusText(), ts(ty::kWlStatusPx, 500, b.tv.muted),
                          QRectF(pad, y, inner, 16)),
                     QStringLiteral("swl_status"));
    m_bar =
        named(new Meter(content, QRectF(pad, y + 20, inner, 3), b.tv.track, b.tv.blue, barShare()),
              QStringLiteral("swl_bar"));
    // Covers the status text, the bar at 20 px and a little space before the footer.
    y += 28;
    V2Item *foot = b.root(QRectF());
    b.footer(foot, QRectF(pad, y, inner, kWlFooter));
    y += kWlFooter + pad;
    place();
    // The height is known only now, so the scene's rectangle, first set to the window's size, is
    // set again. It is at least as high as the window, and more makes the column scroll.
    scene()->setSceneRect(QRectF(0, 0, W, std::max(H, y)));
}
