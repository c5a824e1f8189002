// The staff multi-board's frame: hooks, kind tables, header, body and footer.
#include "kits/tv_people/people_v2_view.h"

#include "core/json_read.h"
#include "core/timers.h"
#include "core/wall_clock.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/ops_boards.h"
#include "kits/tv_people/people_boards.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/tv_people.h"

#include <QDateTime>

namespace people_v2_view {

// These strings are matched against the kind the host passes in, so they must stay equal to it
// character by character. A new kind needs more than a constant: it also has to be added to
// tableKind, kNav, pagingOf, legend, onData and board, or it falls through to the services branch
// or gets an empty legend.
const QString kStaff = QStringLiteral("tv_staff_v2");
const QString kCalendar = QStringLiteral("calendar_v2_tv");
const QString kMural = QStringLiteral("mural_v2_tv");
const QString kRudazo = QStringLiteral("rudazo_v2_tv");
const QString kTime = QStringLiteral("time_tasking_v2_tv");
const QString kTasks = QStringLiteral("tasks_flow_v2_tv");
const QString kStock = QStringLiteral("stock_flow_v2_tv");
const QString kServices = QStringLiteral("services_in_out_v2_tv");

// Counted in ticks, while the card and flash times below are milliseconds that onTick pays off in
// steps of kTickMs. With a step of 1000, a mural card lasts 20 counted ticks and the new-move mark
// 6. Changing kTickMs alone changes both counts but not the pulse.
constexpr int kPulseTicks = 30;
constexpr int kCardMs = 20000;
constexpr int kFlashMs = 6000;
constexpr int kTickMs = 1000;
constexpr qreal kFootHeight = 28;
constexpr qreal kFootPad = 6;
constexpr qreal kLegendShare = 0.6;
constexpr qreal kSwatch = 10;

/// The kind's row of the tables; any kind outside them is the services board.
QString tableKind(const QString &kind)
{
    // The services kind is left out on purpose: it maps to the empty text just as an unknown kind
    // does, so both share the "" rows of kNav and the final return of each lookup.
    static const QStringList known{kStaff, kCalendar, kMural, kRudazo, kTime, kTasks, kStock};
    return known.contains(kind) ? kind : QString();
}

// One focus stop: a block of a board and the block reached from it by each arrow key. An empty
// text means there is no neighbour that way. Plain char pointers keep the table constexpr, and
// navOf turns a cell into a QString when it is asked for.
struct NavRow {
    const char *kind;
    const char *block;
    const char *left;
    const char *right;
    const char *up;
    const char *down;
};

// Each board's layout: the main block on the left, the side blocks stacked on the right (three
// columns on the stock board). The services board is the row of the empty kind.
constexpr NavRow kNav[] = {
    {"tv_staff_v2", "working", "", "interval", "", ""},
    {"tv_staff_v2", "interval", "working", "", "", "left"},
    {"tv_staff_v2", "left", "working", "", "interval", "off"},
    {"tv_staff_v2", "off", "working", "", "left", ""},
    {"calendar_v2_tv", "month", "", "today", "", ""},
    {"calendar_v2_tv", "today", "month", "", "", "next"},
    {"calendar_v2_tv", "next", "month", "", "today", ""},
    {"mural_v2_tv", "feature", "", "cards", "", ""},
    {"mural_v2_tv", "cards", "feature", "", "", ""},
    {"rudazo_v2_tv", "gb_queue", "", "gb_install", "", ""},
    {"rudazo_v2_tv", "gb_install", "gb_queue", "", "", "gb_boxes"},
    {"rudazo_v2_tv", "gb_boxes", "gb_queue", "", "gb_install", ""},
    {"time_tasking_v2_tv", "tt_now", "", "tt_depts", "", ""},
    {"time_tasking_v2_tv", "tt_depts", "tt_now", "", "", "tt_recon"},
    {"time_tasking_v2_tv", "tt_recon", "tt_now", "", "tt_depts", "tt_daily"},
    {"time_tasking_v2_tv", "tt_daily", "tt_now", "", "tt_recon", ""},
    {"tasks_flow_v2_tv", "tf_queue", "", "tf_people", "", ""},
    {"tasks_flow_v2_tv", "tf_people", "tf_queue", "tf_done", "", "tf_depts"},
    {"tasks_flow_v2_tv", "tf_depts", "tf_queue", "tf_done", "tf_people", ""},
    {"tasks_flow_v2_tv", "tf_done", "tf_people", "", "", ""},
    {"stock_flow_v2_tv", "sk_moves", "", "sk_low", "", ""},
    {"stock_flow_v2_tv", "sk_low", "sk_moves", "sk_purch", "", "sk_orders"},
    {"stock_flow_v2_tv", "sk_orders", "sk_moves", "sk_zones", "sk_low", ""},
    {"stock_flow_v2_tv", "sk_purch", "sk_low", "", "", "sk_zones"},
    {"stock_flow_v2_tv", "sk_zones", "sk_orders", "", "sk_purch", ""},
    {"", "sv_list", "", "sv_people", "", ""},
    {"", "sv_people", "sv_list", "", "", ""},
};

// Makes a line item that has no parent yet; the caller must put it into a strip or under another
// item, which then takes care of it. Without a name the object name stays unset.
V2Text *text(const QString &line, V2TextStyle style, const char *name = nullptr)
{
    auto *item = new V2Text(line, style);
    if (name)
        item->setObjectName(QLatin1String(name));
    return item;
}

} // namespace people_v2_view

namespace pvv = people_v2_view;

// The kind is stored exactly as given, not normalised, so kind() returns what the host passed.
// Code that has to treat unknown kinds as the services board must go through tableKind instead of
// comparing m_kind.
PeopleV2View::PeopleV2View(TvV2Source *source, QString lang, VaduHost host, QString kind, bool dark,
                           std::function<void()> onToggleTheme, QWidget *parent)
    : V2View(source, std::move(lang), std::move(host), nullptr, parent), m_kind(std::move(kind)),
      m_dark(dark), m_onToggleTheme(std::move(onToggleTheme))
{
    setObjectName(QStringLiteral("tv-people-v2"));
}

PeopleV2View::~PeopleV2View() = default;

// ---- tables

QStringList PeopleV2View::pagingOf(const QString &kind)
{
    // The names returned here must be spelled as in kNav, because the rotation and the cursor
    // address blocks by the same text. The calendar's "month" and the mural's "feature" are focus
    // stops without rotating pages, so they are missing here and firstOrderOf adds them.
    const QString row = pvv::tableKind(kind);
    if (row == pvv::kStaff)
        return {"working", "interval", "left", "off"};
    if (row == pvv::kCalendar)
        return {"today", "next"};
    if (row == pvv::kMural)
        return {"cards"};
    if (row == pvv::kRudazo)
        return {"gb_queue", "gb_install", "gb_boxes"};
    if (row == pvv::kTime)
        return {"tt_now", "tt_depts", "tt_recon", "tt_daily"};
    if (row == pvv::kTasks)
        return {"tf_queue", "tf_people", "tf_depts", "tf_done"};
    if (row == pvv::kStock)
        return {"sk_moves", "sk_low", "sk_orders", "sk_purch", "sk_zones"};
    return {"sv_list", "sv_people"};
}

QStringList PeopleV2View::firstOrderOf(const QString &kind)
{
    // The calendar and the mural need their own lists because their main block does not page; it
    // comes last, so the cursor tries the paging blocks first. For the other kinds the paging list
    // already names every block in kNav.
    const QString row = pvv::tableKind(kind);
    if (row == pvv::kCalendar)
        return {"today", "next", "month"};
    if (row == pvv::kMural)
        return {"cards", "feature"};
    return pagingOf(kind);
}

// Finds the row by kind and block together, then picks the cell for the key. On the stock board,
// right from "sk_orders" gives "sk_zones", and left from there gives "sk_orders" again. An unknown
// block, an empty cell and a key that is not an arrow all give an empty text.
QString PeopleV2View::navOf(const QString &kind, const QString &block, VaduKey key)
{
    const QString row = pvv::tableKind(kind);
    for (const pvv::NavRow &entry : pvv::kNav) {
        // For the services board `row` is a null QString, which Qt compares as equal to the "" of
        // the table, so its rows match without a special case.
        if (row != QLatin1String(entry.kind) || block != QLatin1String(entry.block))
            continue;
        switch (key) {
        case VaduKey::left:
            return QLatin1String(entry.left);
        case VaduKey::right:
            return QLatin1String(entry.right);
        case VaduKey::up:
            return QLatin1String(entry.up);
        case VaduKey::down:
            return QLatin1String(entry.down);
        default:
            return {};
        }
    }
    return {};
}

const QHash<QString, QStringList> &PeopleV2View::peopleCopy()
{
    // Read once, on the first call, and then shared by every view. The static also keeps the table
    // alive for the reference that fallbackCopy hands out.
    static const QHash<QString, QStringList> copy =
        vaduReadCopy(QStringLiteral(":/kits/tv/people_texts.json"), V2View::builtInCopy());
    return copy;
}

QList<PeopleV2View::LegendEntry> PeopleV2View::legend() const
{
    // A legend entry before its text is looked up. The colours are 0xAARRGGBB and go through
    // fromRgba, which keeps the alpha byte, so a colour written without the leading FF would come
    // out transparent.
    struct Entry {
        QRgb color;
        const char *key;
        bool square;
    };
    // The texts are looked up on each call through t(), so the entries hold copy keys rather than
    // words.
    const auto entries = [this](std::initializer_list<Entry> list) {
        QList<LegendEntry> out;
        for (const Entry &entry : list)
            out.append({QColor::fromRgba(entry.color), t(QLatin1String(entry.key)), entry.square});
        return out;
    };
    if (m_kind == pvv::kStaff)
        return entries({{0xFF1FD05F, "st_legend_company", false},
                        {0xFFF7B500, "st_legend_external", false},
                        {0xFF1E88FF, "st_legend_home", false},
                        {0xFFF59E0B, "st_legend_idle", true}});
    if (m_kind == pvv::kCalendar)
        return entries({{0xFF1468E8, "cal_event", false},
                        {0xFF6D28D9, "cal_meeting", false},
                        {0xFFF59E0B, "cal_absence", false},
                        {0xFFDC2626, "cal_holiday", true}});
    if (m_kind == pvv::kRudazo) {
        // The site-install legend names the states as the payload's labels do.
        QList<LegendEntry> out;
        // These texts come from the page's own labels through label(), not from the copy table
        // through t(). A label the page does not send, or any label before the first load, shows
        // as an empty text beside its swatch.
        for (const auto &[color, key] :
             {std::pair{people_style::legend::kSitePending, "st_pending"},
              std::pair{people_style::legend::kSiteReserved, "st_reserved"},
              std::pair{people_style::legend::kSiteOpen, "st_open"},
              std::pair{people_style::legend::kSiteClosed, "st_closed"}})
            out.append({QColor::fromRgba(color), label(QLatin1String(key)), false});
        return out;
    }
    if (m_kind == pvv::kServices)
        return entries({{0xFFDC2626, "sv_legend_late", false},
                        {0xFFF7B500, "sv_legend_today", false},
                        {0xFFF59E0B, "sv_legend_soon", false},
                        {0xFF1FD05F, "sv_legend_ok", false}});
    if (m_kind == pvv::kTime)
        return entries({{0xFF22C55E, "tt_legend_task", false},
                        {0xFFF59E0B, "tt_legend_idle", false},
                        {0xFFDC2626, "tt_legend_over", false},
                        {0xFF06B6D4, "tt_legend_break", false}});
    if (m_kind == pvv::kTasks)
        return entries({{0xFFDC2626, "tf_k_late", false},
                        {0xFF06B6D4, "tf_legend_doing", false},
                        {0xFF8B5CF6, "tf_k_high", false},
                        {0xFFF59E0B, "tf_due_today", false}});
    if (m_kind == pvv::kStock)
        return entries({{0xFF22C55E, "sk_legend_in", false},
                        {0xFF1468E8, "sk_legend_out", false},
                        {0xFFF59E0B, "sk_legend_low", false},
                        {0xFFDC2626, "sk_legend_zero", false}});
    return {};
}

// ---- state

qint64 PeopleV2View::nowSec() const
{
    // After a load: the corrected time of that load plus what the timers' clock moved since, so
    // that live times follow the same clock as the pulse.
    if (m_loadedAtMs >= 0)
        return m_loadedSec + (KTimers::now() - m_loadedAtMs) / 1000;
    return KWallClock::nowMs() / 1000 + m_srvOff;
}

qint64 PeopleV2View::nowMs() const
{
    if (m_loadedAtMs >= 0)
        return m_loadedMs + (KTimers::now() - m_loadedAtMs);
    return KWallClock::nowMs() + m_srvOff * 1000;
}

void PeopleV2View::setDark(bool dark)
{
    // Returning early spares a full rebuild when the host repeats the current theme.
    if (dark == m_dark)
        return;
    // The flag has to change before frameBg() is called, since that reads the palette through
    // m_dark; the other way round the frame would get the old background.
    m_dark = dark;
    frame()->setBackground(frameBg());
    // Every line carries the palette's colours: all are made again.
    refreshLines();
}

void PeopleV2View::togglePause()
{
    // The flag reaches the frame through extraHold, and the rebuild makes the header and footer
    // show the new state. The time already counted for the mural card is kept, so it goes on from
    // there after the pause.
    m_paused = !m_paused;
    rebuild();
}

void PeopleV2View::raisePulse()
{
    // Counted up before the signal goes out, so a slot that calls pulse() sees the same number as
    // its argument.
    ++m_pulse;
    Q_EMIT pulsed(m_pulse);
}

// Takes over a newly loaded page: first the head and the clock, then the pulse, then the model of
// this view's kind. The models of the other kinds are never filled and keep their empty defaults,
// which is why their getters read as empty.
void PeopleV2View::onData()
{
    const kjson::Object &payload = p();
    // The header clock and the elapsed times follow the server's clock, not `now_ms`.
    m_head = people_v2::HeadPage::fromJson(payload);
    const qint64 server = m_head.serverTs;
    const qint64 wallMs = KWallClock::nowMs();
    // A server time below 1 counts as missing and leaves the local clock uncorrected. With a
    // server time of 1700000000 and a wall clock of 1700000010400 ms, the offset is -10,
    // m_loadedSec is 1700000000 and m_loadedMs is 1700000000400.
    m_srvOff = server < 1 ? 0 : server - wallMs / 1000;
    m_loadedSec = wallMs / 1000 + m_srvOff;
    m_loadedMs = wallMs + m_srvOff * 1000;
    // Taken together with the wall time above: the two form a pair, and nowSec and nowMs add what
    // the timers' clock has moved since this moment. Refreshing one without the other would make
    // live times jump.
    m_loadedAtMs = KTimers::now();
    setClockOffsetMs(m_srvOff * 1000);
    m_labels = kjson::textMap(kjson::at(payload, "labels"));
    // Comes after the clock fields are set, so that listeners asking for nowSec() during the
    // signal already get the time of this load.
    raisePulse();
    // A shorter page may no longer have the card on show; going back to 0 keeps the index in
    // range, and is also the value for a page without cards.
    if (m_card >= m_head.cards)
        m_card = 0;
    if (m_kind == pvv::kStaff)
        m_staff = people_v2::StaffPage::fromJson(payload);
    if (m_kind == pvv::kTime)
        m_timeTasking = people_v2::TimeTaskingPage::fromJson(payload);
    if (m_kind == pvv::kTasks)
        m_taskFlow = people_v2::TaskFlowPage::fromJson(payload);
    if (m_kind == pvv::kRudazo)
        m_rudazo = people_v2::RudazoPage::fromJson(payload);
    if (m_kind == pvv::kMural)
        m_mural = people_v2::MuralPage::fromJson(payload);
    if (m_kind == pvv::kCalendar)
        m_calendar = people_v2::CalendarPage::fromJson(payload);
    // Tested through tableKind rather than against kServices, so that an unknown kind, which
    // board() draws as the services board, gets its data too.
    if (pvv::tableKind(m_kind).isEmpty())
        m_services = people_v2::ServicesPage::fromJson(payload);
    if (m_kind == pvv::kStock) {
        m_stockFlow = people_v2::StockFlowPage::fromJson(payload);
        // A new newest move marks the moves block for six seconds, from its first page.
        const QList<people_v2::StockMove> &moves = m_stockFlow.moves;
        // A newest move without an id counts as the empty text.
        std::optional<QString> newest;
        if (!moves.isEmpty())
            newest = moves.constFirst().id;
        // The mark needs a known earlier id and a different one now. The first load only remembers
        // its id, and so does the first load after an empty list, since an empty list clears
        // m_lastMoveId. Going from "41" to "42" starts the mark; a reload that still brings "42"
        // leaves a running mark to count down.
        if (newest && m_lastMoveId && *newest != *m_lastMoveId) {
            m_flashMs = pvv::kFlashMs;
            // The newest move is the first in the list, so the block goes back to its first page;
            // on a later page the marked move would be out of sight.
            block(QStringLiteral("sk_moves")).page = 0;
        }
        m_lastMoveId = newest;
    }
}

// Does the timed work of one tick and returns true when the picture has changed and must be built
// again: when the new-move mark runs out or when the mural moves to its next card. The pulse alone
// returns false, because its listeners update themselves through the signal.
bool PeopleV2View::onTick()
{
    ++m_ticks;
    if (m_ticks % pvv::kPulseTicks == 0)
        raisePulse();
    if (m_flashMs > 0) {
        m_flashMs -= pvv::kTickMs;
        // True just on the tick that uses up the mark, the sixth after it was set, so the board is
        // drawn once more without it.
        if (m_flashMs <= 0)
            return true;
    }
    if (m_kind != pvv::kMural)
        return false;
    const qsizetype cards = m_head.cards;
    // With one card there is nothing to turn to, and with none the modulo below would divide by
    // zero.
    if (cards <= 1)
        return false;
    // A hold stops the count without clearing it: a card held after 12 seconds needs 8 more ticks
    // once the hold ends.
    if (held())
        return false;
    m_cardMs += pvv::kTickMs;
    if (m_cardMs < pvv::kCardMs)
        return false;
    m_cardMs = 0;
    // Wraps around at the end: with three cards the index runs 0, 1, 2, 0.
    m_card = int((m_card + 1) % cards);
    return true;
}

// ---- screen

void PeopleV2View::screen(QGraphicsItem *parent, const QRectF &box, const VaduMetrics &m)
{
    // Header and footer are built first because their heights decide what is left for the body.
    // Each piece is handed to its parent item, which then owns it. The header keeps its own height
    // and is stretched to the width of the box.
    V2Item *head = hero(m);
    head->setParentItem(parent);
    head->resize({box.width(), head->size().height()});
    head->setPos(box.topLeft());

    V2Item *foot = footer(m, box.width());
    foot->setParentItem(parent);
    foot->setPos(box.left(), box.bottom() - foot->size().height());

    // The notice bars and a second gap come only when there are notices.
    const qreal gap = m.gap();
    qreal top = box.top() + head->size().height() + gap;
    const QList<people_v2::HeadNotice> &list = m_head.notices;
    if (!list.isEmpty()) {
        V2Item *bars = notices(m, list);
        bars->setParentItem(parent);
        bars->resize({box.width(), bars->size().height()});
        bars->setPos(box.left(), top);
        top += bars->size().height() + gap;
    }
    // Never negative: when header, notices and footer together fill the box, the body gets a
    // height of 0.
    const QSizeF size(box.width(), std::max<qreal>(0, foot->pos().y() - top));
    // The body is laid out in the scene, so that lines kept from the last build move in
    // without leaving it.
    auto *body = new V2Item(parent);
    body->setObjectName(QStringLiteral("tv-pv2-body"));
    body->resize(size);
    body->setPos(box.left(), top);
    V2Item *content = board(m, size);
    content->setParentItem(body);
    // Sized last, once it hangs under the body. board() leaves its `size` unused, so this call is
    // what gives the content its room.
    content->resize(size);
}

V2Item *PeopleV2View::board(const VaduMetrics &m, QSizeF size)
{
    Q_UNUSED(size)
    const QString row = pvv::tableKind(m_kind);
    // Each board builder is a temporary that is gone when the return statement ends, so the item
    // it returns must not keep a reference to the builder; the view itself lives on.
    if (row == pvv::kStaff)
        return PeopleStaffBoard(*this).staff(m);
    if (row == pvv::kMural)
        return PeopleMuralBoard(*this).mural(m);
    if (row == pvv::kCalendar)
        return PeopleCalendarBoard(*this).calendar(m);
    if (row == pvv::kRudazo)
        return PeopleRudazoBoard(*this).rudazo(m);
    if (row == pvv::kStock)
        return PeopleOpsBoards(*this).stock(m);
    if (row == pvv::kTasks)
        return PeopleOpsBoards(*this).tasks(m);
    if (row == pvv::kTime)
        return PeopleOpsBoards(*this).time(m);
    return PeopleServicesBoard(*this).services(m);
}

V2Item *PeopleV2View::footer(const VaduMetrics &m, qreal width)
{
    using namespace people_v2;
    const PeoplePalette &c = this->c();
    // Read once, so that the dot, its label, their colour and the choice between the data time and
    // the offline text agree within one build.
    const bool live = !offline();
    const V2TextStyle base = people_v2::style(m.fsXs(), c.muted, 700);
    V2TextStyle strong = base;
    strong.weight = 900;

    auto *dot = new V2Wrap(new VaduPulse(live, 9, true));
    dot->setObjectName(QStringLiteral("tv-pv2-live-dot"));
    V2TextStyle liveStyle = strong;
    liveStyle.color = QColor::fromRgba(live ? people_colors::kLive : people_colors::kOffline);
    V2Text *liveLabel = pvv::text(t(QStringLiteral("live")), liveStyle, "tv-pv2-live");
    V2Text *lead = nullptr;
    if (!live) {
        lead = new V2Text(t(QStringLiteral("offline")), base);
    } else {
        lead = new V2Text(
            QList<V2Span>{V2Span{t(QStringLiteral("updated")) + QLatin1Char(' '), {}, {}, {}},
                          V2Span{m_head.updated, c.timeInk, 900, {}}},
            base);
    }
    lead->setObjectName(QStringLiteral("tv-pv2-updated"));
    V2TextStyle stateStyle = base;
    if (m_paused) {
        stateStyle = strong;
        stateStyle.color = QColor::fromRgba(people_colors::kPaused);
    }
    V2Text *state = pvv::text(t(m_paused ? QStringLiteral("paused") : QStringLiteral("auto")),
                              stateStyle, "tv-pv2-auto");

    // The legend and the click hint, scaled down as a whole (never up) to at most 60 % of the
    // frame's width.
    auto *legendStrip = new V2Strip;
    for (const LegendEntry &entry : legend()) {
        auto *swatch = new V2Box;
        swatch->fill = entry.color;
        // On a 10 px swatch a radius of 5 gives a full circle and 2 a square with soft corners.
        swatch->radius = entry.square ? 2 : 5;
        swatch->minSize = {pvv::kSwatch, pvv::kSwatch};
        swatch->fit();
        swatch->setObjectName(QStringLiteral("tv-pv2-swatch"));
        legendStrip->add(swatch);
        legendStrip->add(pvv::text(entry.text, base, "tv-pv2-legend-text"), 5);
        legendStrip->space(12);
    }
    legendStrip->add(new V2Glyph(VaduIcon{0xF8CC}, base.size + 2, c.muted));
    legendStrip->add(pvv::text(t(QStringLiteral("click_hint")), base, "tv-pv2-hint"), 6);
    // The strip has to be at its natural width before it is measured below, or the scale factor
    // would come from the wrong width.
    legendStrip->resize({legendStrip->naturalWidth(), legendStrip->size().height()});
    auto *legendBox = new V2Item;
    legendBox->setObjectName(QStringLiteral("tv-pv2-legend"));
    legendStrip->setParentItem(legendBox);
    const qreal natural = legendStrip->size().width();
    const qreal most = pvv::kLegendShare * m.w;
    // In a frame 1920 wide the limit is 1152, so a legend of 1440 is scaled by 0.8, while one of
    // 900 stays at 1. The test for a width above 0 guards the division.
    const qreal factor = natural > most && natural > 0 ? most / natural : 1;
    legendStrip->setScale(factor);
    // Scaling an item does not change the size it reports, so this outer box carries the scaled
    // size; the footer strip and the sum below have to reckon with that one.
    legendBox->resize({natural * factor, legendStrip->size().height() * factor});

    // The data time takes what the rest leaves and ends in an ellipsis.
    const qreal inner = std::max<qreal>(0, width - 2 * pvv::kFootPad);
    // The numbers 6, 14 and 14 are the gaps given to strip->add further down. Change them in both
    // places, or the data time gets a width that does not fit the room left.
    const qreal fixed = dot->size().width() + 6 + liveLabel->size().width() + 14 + 14 +
                        state->size().width() + legendBox->size().width();
    // Gets at most its natural width, so a short text leaves no hole. With 1908 inside and 1500
    // taken, up to 408 remain; when the fixed parts already fill the line it shrinks to 0 instead
    // of going negative.
    lead->resize(
        {std::clamp<qreal>(inner - fixed, 0, lead->naturalWidth()), lead->size().height()});

    auto *strip = new V2Strip;
    strip->add(dot);
    strip->add(liveLabel, 6);
    strip->add(lead, 14);
    strip->add(state, 14);
    auto *push = new V2Item;
    // An empty item that takes up the slack and so pushes the legend to the right-hand end.
    push->flex = 1;
    strip->add(push);
    strip->add(legendBox);
    strip->flex = 1;
    auto *foot = new V2Box;
    foot->centre = false;
    foot->padding = QMarginsF(pvv::kFootPad, 0, pvv::kFootPad, 0);
    foot->setChild(strip);
    foot->setObjectName(QStringLiteral("tv-pv2-footer"));
    foot->resize({width, pvv::kFootHeight});
    // Width and position are set by hand and must match the padding above: `inner` is the footer's
    // width less kFootPad on both sides.
    strip->resize({inner, pvv::kFootHeight});
    strip->setPos(pvv::kFootPad, 0);
    return foot;
}

// ---- face

QWidget *vaduPeopleV2View(TvV2Source *source, const QString &lang, const VaduHost &host,
                          const QString &kind, bool dark, std::function<void()> onToggleTheme,
                          QWidget *parent)
{
    // Returned as a plain QWidget, so a host can hold the view without knowing its class;
    // vaduPeopleV2SetDark finds the class again. With a parent the widget belongs to it, otherwise
    // the caller must delete it.
    return new PeopleV2View(source, lang, host, kind, dark, std::move(onToggleTheme), parent);
}

bool vaduPeopleV2SetDark(QWidget *view, bool dark)
{
    // The cast gives null for a null pointer as well as for a widget of another class, so a host
    // may pass whatever view it has and learn from the result whether the theme was taken. True
    // also comes back when the view already had that theme.
    auto *board = qobject_cast<PeopleV2View *>(view);
    if (board == nullptr)
        return false;
    board->setDark(dark);
    return true;
}
