/*
 * Fetches a key's board map through a page loop, shows it in the one child widget its kind calls
 * for, and paints a loading or offline screen itself while there is no map. Nothing loads at
 * construction: the first time the frame is shown, setRunning starts the loop, and later hides and
 * shows only pause and resume it. The loop's change and tick signals both lead to rebuild, which
 * reads the map, picks the board class, and either updates the present board or replaces it. The
 * same pass refreshes the offline badge, so text, visibility, place and stacking order are settled
 * together.
 */
#include "kits/tv_boards/tv_boards.h"

#include "kits/tv_boards/capacity_board.h"
#include "kits/tv_boards/department_board.h"
#include "kits/tv_boards/factory_board.h"
#include "kits/tv_boards/flow_board.h"
#include "kits/tv_boards/groups_board.h"
#include "kits/tv_boards/operations_board.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_boards/stock_board.h"
#include "kits/tv_boards/workload_board.h"

#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/tv_boards_type.h"
#include "ui/theme/chip_style.h"
#include "ui/theme/icons.h"
#include "ui/timers/screen_visibility.h"

#include <QPainter>

#include <cmath>

namespace tv_board_frame {

const QColor kScreen{boards_style::kTvBoardViewScreen};
const QColor kRed{boards_style::kTvBoardViewRed};
// fromRgba keeps the alpha of the value; the QColor constructor that takes a QRgb ignores it and
// makes the colour opaque.
const QColor kBadge = QColor::fromRgba(boards_style::kTvBoardViewBadge);
const QColor kSlate{boards_style::kTvBoardViewSlate};

/// The board that draws a map of `kind`. No default: a new kind without its board is a
/// compile error, not a blank screen.
QWidget *build(TvBoardKind kind, const TvBoardContext &context, QWidget *parent)
{
    switch (kind) {
    case TvBoardKind::Operations:
        return new OperationsBoard(context, parent);
    case TvBoardKind::Department:
        return new DepartmentBoard(context, parent);
    case TvBoardKind::Factory:
        return new FactoryBoard(context, parent);
    case TvBoardKind::Workload:
        return WorkloadBoard::make(context, parent);
    case TvBoardKind::Groups:
        return new GroupsBoard(context, parent);
    case TvBoardKind::Capacity:
        return new CapacityBoard(context, parent);
    case TvBoardKind::Stock:
        return new StockBoard(context, parent);
    case TvBoardKind::Flow:
        return new FlowBoard(context, parent);
    }
    Q_UNREACHABLE();
    return nullptr;
}

/// What the frame's loop takes of a board answer: the map with its signature, or the same map
/// kept, and the period until the next load.
VaduLoopAnswer readAnswer(const kjson::Object &answer, const kjson::Object *held)
{
    const tvb::BoardAnswer read = tvb::BoardAnswer::fromJson(answer);
    VaduLoopAnswer out;
    // An answer that claims to be unchanged counts as such only when a map is held; without one it
    // is read like a new map, its own period included.
    out.same = read.same && held;
    // An unchanged answer needs no board content: the period is the kept map's.
    const std::optional<qint64> period =
        out.same ? tvb::BoardAnswer::fromJson(*held).refreshMs : read.refreshMs;
    // With no readable period the load is a failure: the answer returns before nextMs and the
    // payload are filled in.
    if (!period) {
        out.failure = QStringLiteral("refresh_ms");
        return out;
    }
    out.nextMs = *period;
    out.payload.ok = true;
    out.payload.sig = read.sig;
    return out;
}

/// The red pill over a board while the frame is offline (the wifi-off icon and the offline
/// text): extra bold 14, 12 by 8 around, the 18-pixel icon 8 before the text, corners of 10.
constexpr KChipStyle kOfflinePill =
    kChip.withFont(tv_boards_type::kBoardViewOfflinePillPx, QFont::ExtraBold)
        .withPadding(QMargins(12, 8, 12, 8))
        .withIcon(18, 8)
        .withRadius(10);

// The pill starts without text; rebuild sets it on every pass, before the pill is measured and
// placed. Background and border share one colour, so no outline shows.
KChipLabel *offlinePill(QWidget *parent)
{
    const QColor white(Qt::white);
    auto *pill =
        new KChipLabel(QString(), kOfflinePill.withTone(KToneColors{white, kBadge, kBadge}),
                       QIcon(KIcons::pixmap(QStringLiteral("wifi_off"), 18, white)), parent);
    pill->setObjectName(QStringLiteral("tv-board-offline"));
    // Clicks and moves over the pill reach the widget beneath it.
    pill->setAttribute(Qt::WA_TransparentForMouseEvents);
    return pill;
}

} // namespace tv_board_frame

namespace tbf = tv_board_frame;

// The fetch callback reads m_key, m_lang and m_loop through `this` when it is called, so a key
// changed by setBoard goes out with the next load and m_loop is not read while it is still being
// initialised. m_nextAt is derived from m_updated, so m_updated must stay declared before it.
TvBoardView::TvBoardView(QString boardKey, BoardSource *source, QString lang, BoardHost host,
                         QHash<QString, QString> texts, QWidget *parent)
    : QWidget(parent), m_key(std::move(boardKey)), m_source(source), m_lang(std::move(lang)),
      m_host(std::move(host)), m_texts(std::move(texts)),
      m_loop(new VaduPageLoop(
          [this]() -> QCoro::Task<kjson::Object> {
              // The signature of the map shown, none while the frame holds none.
              return m_source->board(m_key, m_lang, m_loop->hasPage() ? m_loop->sig() : QString());
          },
          {}, loopRules(), this)),
      m_updated(QDateTime::fromMSecsSinceEpoch(tvb::nowMs())),
      m_nextAt(m_updated.addMSecs(kDefaultRefreshMs)), m_badge(tbf::offlinePill(this))
{
    setObjectName(QStringLiteral("tv-board"));
    connect(m_loop, &VaduPageLoop::answered, this, [this] {
        m_updated = QDateTime::fromMSecsSinceEpoch(tvb::nowMs());
        Q_EMIT updatedChanged(m_updated);
    });
    // The next load time counts from the moment of acceptance, with the period the loop holds
    // then: accepted at 12:00:00 with 60000 ms gives 12:01:00.
    connect(m_loop, &VaduPageLoop::accepted, this, [this] {
        m_nextAt = QDateTime::fromMSecsSinceEpoch(tvb::nowMs() + m_loop->refreshPeriodMs());
    });
    connect(m_loop, &VaduPageLoop::changed, this, &TvBoardView::rebuild);
    connect(m_loop, &VaduPageLoop::ticked, this, &TvBoardView::rebuild);
    m_badge->hide();
    tvb::runWhileShown(this, [this](bool visible) { setRunning(visible); });
}

TvBoardView::~TvBoardView()
{
    // The base class hides the widget as it goes, which its visibility tracker (a child, gone
    // only after that) would still report to this object.
    disconnect(KScreenVisibility::of(this), nullptr, this, nullptr);
    // The fetch callback uses this object's members, so the loop is closed while they still exist.
    m_loop->close();
}

VaduLoopRules TvBoardView::loopRules()
{
    VaduLoopRules rules;
    rules.sigDefaultMs = 0;
    rules.firstRetryMs = int(kRetry.count());
    // First and longest delay are equal, so repeated failures do not stretch the wait: it stays at
    // 20 s.
    rules.longestRetryMs = int(kRetry.count());
    rules.retryOverPage = true;
    rules.tickMs = kTick.count();
    rules.read = &tbf::readAnswer;
    return rules;
}

TvBoardKind TvBoardView::kindOf(const QString &kind)
{
    static const QHash<QString, TvBoardKind> kinds{{"operations", TvBoardKind::Operations},
                                                   {"department", TvBoardKind::Department},
                                                   {"factory", TvBoardKind::Factory},
                                                   {"workload", TvBoardKind::Workload},
                                                   {"groups", TvBoardKind::Groups},
                                                   {"capacity", TvBoardKind::Capacity},
                                                   {"stock", TvBoardKind::Stock}};
    // "flow" is not in the table; it gets its board through this fallback, as an empty string
    // does.
    return kinds.value(kind, TvBoardKind::Flow);
}

// Goes through kindOf, so the fallback to the flow board holds here too. The names must be kept in
// step with the classes made in `build`.
QString TvBoardView::boardClass(const QString &kind)
{
    switch (kindOf(kind)) {
    case TvBoardKind::Operations:
        return QStringLiteral("OperationsBoard");
    case TvBoardKind::Department:
        return QStringLiteral("DepartmentBoard");
    case TvBoardKind::Factory:
        return QStringLiteral("FactoryBoard");
    case TvBoardKind::Workload:
        return QStringLiteral("WorkloadBoard");
    case TvBoardKind::Groups:
        return QStringLiteral("GroupsBoard");
    case TvBoardKind::Capacity:
        return QStringLiteral("CapacityBoard");
    case TvBoardKind::Stock:
        return QStringLiteral("StockBoard");
    case TvBoardKind::Flow:
        return QStringLiteral("FlowBoard");
    }
    Q_UNREACHABLE();
    return {};
}

void TvBoardView::setBoard(QString boardKey, QString lang)
{
    // Setting the present values again must not drop the map, or the screen would fall back to
    // loading for nothing.
    if (boardKey == m_key && lang == m_lang)
        return;
    m_key = std::move(boardKey);
    m_lang = std::move(lang);
    // The loop shows the loading (or offline) screen and asks for the new map.
    m_loop->drop();
}

// Called on each visibility report; a repeated state is ignored. m_started is never reset, so
// start runs once and later showings go through setActive.
void TvBoardView::setRunning(bool running)
{
    if (running == m_running)
        return;
    m_running = running;
    if (!running) {
        m_loop->setActive(false);
        return;
    }
    if (!m_started) {
        m_started = true;
        // Settles the badge and asks for a repaint before the first load is started.
        rebuild();
        m_loop->start();
        return;
    }
    m_loop->setActive(true);
}

std::shared_ptr<const kjson::Object> TvBoardView::data() const
{
    return m_loop->page();
}

const QString &TvBoardView::error() const
{
    return m_loop->failure();
}

const QString &TvBoardView::sig() const
{
    return m_loop->sig();
}

int TvBoardView::tick() const
{
    return m_loop->tick();
}

bool TvBoardView::busy() const
{
    return m_loop->loading();
}

// Brings the child board in line with the loop's map. A board survives only if it is a TvBoard, a
// map is held and the kind is unchanged: "stock" followed by "stock" calls setContext, "stock"
// followed by "flow" makes a new widget. A board that is not a TvBoard is made anew on every pass,
// page ticks included.
void TvBoardView::rebuild()
{
    const std::shared_ptr<const kjson::Object> data = m_loop->page();
    const TvBoardKind kind =
        data ? kindOf(tvb::BoardAnswer::fromJson(*data).kind) : TvBoardKind::Flow;
    auto *kept = qobject_cast<TvBoard *>(m_board.data());
    if (m_board && !(kept && data && kind == m_boardKind)) {
        // deleteLater acts only once control is back in the event loop, so the old board is hidden
        // now and the pointer cleared by hand; otherwise it would stay visible and still be taken
        // for the current one.
        m_board->hide();
        m_board->deleteLater();
        m_board = nullptr;
        kept = nullptr;
    }
    if (data) {
        TvBoardContext context{data, m_host, m_updated, m_loop->tick(), m_nextAt};
        if (kept) {
            kept->setContext(context);
        } else {
            m_board = tbf::build(kind, context, this);
            m_boardKind = kind;
            m_board->setGeometry(rect());
            m_board->show();
        }
        // Counts contexts handed to a kept board as well as new widgets, so a page tick adds one
        // too.
        ++m_builds;
    }
    auto *badge = static_cast<KChipLabel *>(m_badge);
    badge->setText(statusText());
    // Without a map the badge stays hidden, since paintEvent then shows the failure across the
    // whole frame.
    badge->setVisible(data && !error().isEmpty());
    placeBadge();
    // A newly made child is stacked above its older siblings, so the badge has to be raised again
    // after a board is built.
    badge->raise();
    update();
}

bool TvBoardView::badgeShown() const
{
    // isVisibleTo leaves the frame's own visibility out, so the answer holds while the frame is
    // hidden.
    return m_badge->isVisibleTo(this);
}

QString TvBoardView::statusText() const
{
    if (!error().isEmpty())
        return m_texts.value(QStringLiteral("offline"), QStringLiteral("Offline"));
    return m_texts.value(QStringLiteral("loading"), QStringLiteral("…"));
}

void TvBoardView::placeBadge()
{
    // The size must follow the current text before the position is worked out from it. In a 1920
    // by 1080 frame a 120 by 34 pill lands at 1920 - 14 - 120 = 1786 and 1080 - 34 - 34 = 1012.
    m_badge->adjustSize();
    m_badge->move(width() - 14 - m_badge->width(), height() - 34 - m_badge->height());
}

void TvBoardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // No layout manages the board, so it is stretched to the frame by hand; the badge follows the
    // bottom right corner.
    if (m_board)
        m_board->setGeometry(rect());
    placeBadge();
}

void TvBoardView::paintEvent(QPaintEvent *)
{
    if (m_loop->hasPage())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), tbf::kScreen);
    QFont font = painter.font();
    font.setPixelSize(tv_boards_type::kTvBoardViewPx);
    font.setWeight(QFont::Bold);
    const int textHeight = QFontMetrics(font).height();
    // Centres mark, gap and text as one block: at height 1080 with text 24 high, the block is 86
    // and top is 497.
    const int top = (height() - (46 + 16 + textHeight)) / 2;
    const QRect mark(width() / 2 - 23, top, 46, 46);
    if (!error().isEmpty()) {
        painter.drawPixmap(
            mark, KIcons::pixmap(QStringLiteral("wifi_off"), 46, tbf::kRed, devicePixelRatioF()));
    } else {
        QPen pen(tbf::kSlate, 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts arc angles in sixteenths of a degree, negative being clockwise: the arc runs
        // from twelve o'clock round to nine, leaving the upper left quarter open.
        painter.drawArc(mark.adjusted(6, 6, -6, -6), 90 * 16, -270 * 16);
    }
    painter.setFont(font);
    painter.setPen(tbf::kSlate);
    // QRect::bottom() is top + height - 1, so 17 gives the 16-pixel gap counted above: 542 + 17 =
    // 559 = 497 + 46 + 16.
    painter.drawText(QRect(0, mark.bottom() + 17, width(), textHeight), Qt::AlignHCenter,
                     statusText());
}
