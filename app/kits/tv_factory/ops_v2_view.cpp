/*
 * Keeps the state behind the operations screen: which board is shown, how long it stays, where the
 * remote's cursor goes and how fresh the staff block is. A one-second tick advances the board's
 * clock and switches boards when the dwell is used up; keys and taps go through the same
 * showBoard() but also take a hold that stops the clock. Progress and status reach the tabs and
 * footer through the Live's signals, so they change without a rebuild. The staff block is reloaded
 * by itself, by period or by nudge, when its signature differs. Code that changes the board
 * outside the tick calls updateStatus() and rebuild() afterwards.
 */
#include "kits/tv_factory/ops_v2_view.h"
#include "kits/tv_factory/tv_factory.h"

#include "core/detach.h"
#include "core/timers.h"

#include <QTimer>

#include <cmath>

namespace ops_v2 {

// Both sides are shifted by 1 because qFuzzyCompare() is a relative comparison and does not work
// against zero, the value each new board starts from.
void Live::setProgress(double progress)
{
    if (qFuzzyCompare(progress + 1, m_progress + 1))
        return;
    m_progress = progress;
    Q_EMIT progressChanged(progress);
}

void Live::setStatus(const QString &status)
{
    // The tick sets the status each second; an unchanged text, such as that of a paused view,
    // stops here and causes no redraw.
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged(status);
}

} // namespace ops_v2

namespace ops_view {

constexpr qint64 kBoardMinMs = 25000;
constexpr qint64 kBoardMaxMs = 60000;
constexpr qint64 kPageMs = 10000;
// Used when the staff block names no period of its own; the floor below applies to either.
constexpr qint64 kStaffCheckMs = 15000;
constexpr qint64 kStaffCheckFloorMs = 5000;
constexpr qint64 kStaffRebuildMs = 30000;
constexpr int kPokeDebounceMs = 300;

// The order matters: the first id is where the cursor lands when it comes down from the new orders
// or enters the board by the right key.
const QStringList kBoard0{"factory",  "tasks_people", "tasks_dept", "people",
                          "cleaning", "zangyo",       "time_task"};
const QStringList kBoard1{"calendar", "announcements", "reports", "agents", "finance", "ai"};

} // namespace ops_view

const QString OpsV2View::kKpis = QStringLiteral("kpis");
const QString OpsV2View::kOsNew = QStringLiteral("osnew");
const QString OpsV2View::kStaffMap = QStringLiteral("staff_map");

OpsV2View::OpsV2View(TvV2Source *source, QString lang, VaduHost host, TvV2Controller *controller,
                     QWidget *parent)
    : V2View(source, std::move(lang), std::move(host), controller, parent),
      m_live(new ops_v2::Live(this))
{
    setObjectName(QStringLiteral("ops-v2"));
    StaffBoardViewHost::Options options;
    // Hands out a reference to the member, not a copy, so the staff board reads the new block
    // after each replacement.
    options.data = [this]() -> const kjson::Object & { return m_staff; };
    options.up = kOsNew;
    m_staffHost = std::make_unique<StaffBoardViewHost>(*this, std::move(options));
    m_staffBoard = std::make_unique<StaffBoard>(*m_staffHost);
}

OpsV2View::~OpsV2View()
{
    // The nudges and their debounce go before the kit's own parts.
    if (m_pokeTimer)
        m_pokeTimer->stop();
    if (auto *pokes = dynamic_cast<V2Pokes *>(this->source()))
        disconnect(pokes, nullptr, this, nullptr);
    // Nulled after the delete because showBoard() and updateStatus() test it before use.
    delete m_live;
    m_live = nullptr;
}

// ---- boards and rotation

QList<QStringList> OpsV2View::boards() const
{
    // The position in this list is the board number used throughout. The optional staff board
    // comes last so that 0 and 1 keep their meaning without it.
    QList<QStringList> out{ops_view::kBoard0, ops_view::kBoard1};
    if (hasStaff())
        out.append(QStringList{kStaffMap});
    return out;
}

// Starts a board afresh: clock at zero and its blocks on their first page. `m_board` must be set
// before computeDwell(), which counts the pages of the current board. It does not rebuild; that is
// left to the caller.
void OpsV2View::showBoard(int index, bool user)
{
    m_board = index;
    m_boardMs = 0;
    const QList<QStringList> all = boards();
    if (index >= 0 && index < all.size()) {
        for (const QString &id : all[index]) {
            if (findBlock(id))
                block(id).page = 0;
        }
    }
    resetRotate();
    computeDwell();
    if (user)
        hold(kUserHoldMs);
    if (m_live)
        m_live->setProgress(0);
}

qint64 OpsV2View::computeDwell()
{
    int pages = 1;
    const QList<QStringList> all = boards();
    if (m_board >= 0 && m_board < all.size()) {
        for (const QString &id : all[m_board]) {
            if (const V2Block *found = findBlock(id))
                pages = std::max(pages, found->pageCount());
        }
    }
    const qint64 least = ms("board_min_ms", ops_view::kBoardMinMs);
    const qint64 most = ms("board_max_ms", ops_view::kBoardMaxMs);
    // The block with the most pages sets the time, held between the two limits. With the constants
    // here, 4 pages give 40 s, 1 page is raised to 25 s and 8 pages are cut to 60 s. If the limits
    // cross, the lower limit wins.
    m_dwell = std::max(least, std::min(most, pages * ms("page_ms", ops_view::kPageMs)));
    return m_dwell;
}

void OpsV2View::toggleAuto()
{
    m_auto = !m_auto;
    // The clock restarts either way, so rotation resumes with a full dwell.
    m_boardMs = 0;
    updateStatus();
    rebuild();
}

void OpsV2View::updateStatus()
{
    if (!m_live)
        return;
    // A dwell of zero counts as used up, which also avoids the division.
    m_live->setProgress(m_dwell > 0 ? std::min(1.0, double(m_boardMs) / double(m_dwell)) : 1.0);
    if (!m_auto) {
        m_live->setStatus(t(QStringLiteral("pause")));
    } else if (held()) {
        m_live->setStatus(t(QStringLiteral("board_hold")));
    } else {
        // Rounds up to whole seconds, so a started second still shows: 24500 ms left reads 25s.
        const qint64 left = std::max<qint64>(0, (m_dwell - m_boardMs + 999) / 1000);
        m_live->setStatus(t(QStringLiteral("auto")) + QStringLiteral(" · ") +
                          QString::number(left) + QStringLiteral("s"));
    }
}

// Counts 1000 ms per call, so it relies on being called once a second. The result is true when the
// board switched or the staff board is due for its regular redraw.
bool OpsV2View::onTick()
{
    bool changed = false;
    if (hasStaff()) {
        m_staffMs += 1000;
        qint64 period = m_staffFacts.sigMs;
        if (period < 1)
            period = ops_view::kStaffCheckMs;
        period = std::max(ops_view::kStaffCheckFloorMs, period);
        // True once per period even when the period is no whole number of seconds: with 7500 it
        // holds at 8000 (remainder 500) and at 15000, but not at 7000.
        if (dynamic_cast<TvV2StaffSource *>(source()) && m_staffMs % period < 1000)
            refreshStaffNow();
        if (m_board == 2)
            changed = m_staffMs % ops_view::kStaffRebuildMs < 1000;
    }
    // A pause or a hold freezes the clock where it is; it does not reset it.
    if (m_auto && !held()) {
        m_boardMs += 1000;
        // Worked out anew on each tick, since page counts can change while the board is up.
        computeDwell();
        if (m_boardMs >= m_dwell) {
            showBoard((m_board + 1) % boardCount());
            clearCursor();
            changed = true;
        }
    }
    updateStatus();
    return changed;
}

QStringList OpsV2View::firstOrder() const
{
    const QList<QStringList> all = boards();
    return m_board >= 0 && m_board < all.size() ? all[m_board] : QStringList{};
}

bool OpsV2View::remoteKey(VaduKey key)
{
    const bool used = V2View::remoteKey(key);
    // A key holds the board: the footer says so at once.
    updateStatus();
    return used;
}

bool OpsV2View::sideKey(VaduKey key)
{
    const int n = boardCount();
    // Adding n - 1 steps back without a negative remainder: from board 0 of 3, (0 + 2) % 3 is 2.
    showBoard(key == VaduKey::right ? (m_board + 1) % n : (m_board + n - 1) % n, true);
    updateStatus();
    rebuild();
    return true;
}

bool OpsV2View::edgeKey(VaduKey key, const V2Cursor &cursor)
{
    if (key != VaduKey::left && key != VaduKey::right)
        return false;
    // The key figures and new orders are not part of a board, so running off their ends does not
    // switch boards.
    if (cursor.block == kKpis || cursor.block == kOsNew)
        return false;
    const int n = boardCount();
    const int next = key == VaduKey::right ? (m_board + 1) % n : (m_board + n - 1) % n;
    showBoard(next, true);
    clearCursor();
    updateStatus();
    // Indexed by board number: going left enters the new board from its right side, so the cursor
    // lands on a block of its last column.
    static const QStringList kRightEnds{QStringLiteral("zangyo"), QStringLiteral("finance"),
                                        kStaffMap};
    const QString target =
        key == VaduKey::right ? boards().value(next).value(0) : kRightEnds.value(next);
    // The new board's blocks are laid out by the next build; the cursor goes there after it.
    QPointer<OpsV2View> self(this);
    QTimer::singleShot(0, this, [self, target] {
        if (!self)
            return;
        // Lays out the new board first, as cursorTo() needs its blocks. If that still leaves no
        // cursor, it is set by hand to the target's first position.
        self->flush();
        self->cursorTo(target);
        if (!self->cursor() && !target.isEmpty())
            self->setCursor(V2Cursor{target, 0, 0});
        self->rebuild();
    });
    return true;
}

// Names the block next to `block` in the key's direction; an empty string means there is none. The
// string arrays follow the order of `index` below.
QString OpsV2View::nav(const QString &block, VaduKey key) const
{
    using Row = std::array<const char *, 4>; // up, down, left, right
    static const QHash<QString, Row> kBoard0Nav{
        {"factory", {"osnew", "tasks_people", "", "people"}},
        {"tasks_people", {"factory", "", "", "tasks_dept"}},
        {"tasks_dept", {"factory", "", "tasks_people", "cleaning"}},
        {"people", {"osnew", "cleaning", "factory", "zangyo"}},
        {"cleaning", {"people", "", "tasks_dept", "time_task"}},
        {"zangyo", {"osnew", "time_task", "people", ""}},
        {"time_task", {"zangyo", "", "cleaning", ""}},
    };
    static const QHash<QString, Row> kBoard1Nav{
        {"calendar", {"osnew", "announcements", "", "reports"}},
        {"announcements", {"calendar", "", "", "agents"}},
        {"reports", {"osnew", "agents", "calendar", "finance"}},
        {"agents", {"reports", "", "announcements", "ai"}},
        {"finance", {"osnew", "ai", "reports", ""}},
        {"ai", {"finance", "", "agents", ""}},
    };
    static const QHash<QString, Row> kBoard2Nav{{"staff_map", {"osnew", "", "", ""}}};
    const int index = key == VaduKey::up      ? 0
                      : key == VaduKey::down  ? 1
                      : key == VaduKey::left  ? 2
                      : key == VaduKey::right ? 3
                                              : -1;
    if (index < 0)
        return {};
    if (block == kKpis)
        return key == VaduKey::down ? kOsNew : QString();
    if (block == kOsNew) {
        if (key == VaduKey::up)
            return kKpis;
        return key == VaduKey::down ? firstOrder().value(0) : QString();
    }
    const QHash<QString, Row> &rows = m_board == 0   ? kBoard0Nav
                                      : m_board == 1 ? kBoard1Nav
                                                     : kBoard2Nav;
    if (m_board == 2) {
        // The staff board answers first for its own blocks; the table serves just when it has no
        // answer.
        const QString own = m_staffBoard->staffNav(block, key);
        if (!own.isEmpty())
            return own;
    }
    const auto it = rows.find(block);
    return it == rows.end() ? QString() : QString::fromLatin1((*it)[index]);
}

// ---- data and the staff block

void OpsV2View::onData()
{
    m_ops = ops_v2::OperationsBoard::fromJson(p());
    m_company = ops_v2::CompanyBoard::fromJson(p());
    // The view's own copy of the staff block; a reload brings the server's afresh.
    m_staff = kjson::object(kjson::at(*response(), "staff_map"));
    m_staffFacts = ops_v2::StaffBlockFacts::fromJson(m_staff);
    // The staff board can vanish with a reload, which would leave the index past the end.
    if (m_board >= boardCount())
        m_board = 0;
    if (hasStaff())
        m_staffSig = m_staffFacts.sig;
    // Runs after the block and its facts are replaced, because the staff board reads the block
    // through its host.
    m_staffBoard->staffOnData();
    listenPokes();
    computeDwell();
}

QString OpsV2View::ts(const QString &key) const
{
    const QString own = m_staffFacts.copy.value(key);
    return own.isEmpty() ? t(key) : own;
}

void OpsV2View::listenPokes()
{
    // Called on each data arrival; the flag keeps the timer and the connection from being made
    // twice.
    if (m_listening || !hasStaff())
        return;
    auto *pokes = dynamic_cast<V2Pokes *>(source());
    if (!pokes || !dynamic_cast<TvV2StaffSource *>(source()))
        return;
    m_listening = true;
    m_pokeTimer = KTimers::make(this);
    m_pokeTimer->setSingleShot(true);
    m_pokeTimer->setInterval(std::chrono::milliseconds(ops_view::kPokeDebounceMs));
    connect(m_pokeTimer, &KTimer::timeout, this, [this] {
        // Checked again here, as the view may have been hidden during the 300 ms wait.
        if (isVisible())
            refreshStaffNow();
        else
            m_pokedHidden = true;
    });
    connect(pokes, &V2Pokes::poked, this, &OpsV2View::poked);
}

void OpsV2View::poked(const QString &name)
{
    if (name != QLatin1String("team_map") || !m_pokeTimer)
        return;
    if (!isVisible()) {
        m_pokedHidden = true;
        return;
    }
    // Each nudge restarts the wait, so nudges at 0, 100 and 200 ms lead to one refresh at about
    // 500 ms.
    m_pokeTimer->stop();
    m_pokeTimer->start();
}

void OpsV2View::showEvent(QShowEvent *event)
{
    V2View::showEvent(event);
    if (m_pokedHidden) {
        m_pokedHidden = false;
        refreshStaffNow();
    }
}

void OpsV2View::refreshStaffNow()
{
    kDetach(refreshStaff(), QStringLiteral("refreshing the staff block"));
}

QCoro::Task<> OpsV2View::refreshStaff()
{
    // One refresh runs at a time. Requests that arrive meanwhile collapse into a single further
    // run, started at the end.
    if (m_staffBusy) {
        m_staffAgain = true;
        co_return;
    }
    auto *staffSource = dynamic_cast<TvV2StaffSource *>(source());
    if (!staffSource)
        co_return;
    m_staffBusy = true;
    // The view can be destroyed during either wait, so members are touched after a co_await only
    // once `self` has been tested.
    QPointer<OpsV2View> self(this);
    const QString language = lang();
    try {
        QCoro::Task<QString> asked = staffSource->staffSig();
        const QString sig = co_await std::move(asked);
        // The small signature is asked first, and the block is fetched only when it differs; an
        // empty answer counts as no news.
        if (self && !sig.isEmpty() && sig != m_staffSig) {
            QCoro::Task<std::optional<kjson::Object>> fetched = staffSource->staffBlock(language);
            std::optional<kjson::Object> block = co_await std::move(fetched);
            if (self && block && response()) {
                // Read from the block before the block is moved away. Its own signature is
                // preferred, since the block may already be newer than the signature asked for
                // before it.
                ops_v2::StaffBlockFacts facts = ops_v2::StaffBlockFacts::fromJson(*block);
                m_staffSig = facts.sig.isEmpty() ? sig : facts.sig;
                m_staff = std::move(*block);
                m_staffFacts = std::move(facts);
                m_staffBoard->staffOnData();
                refreshLines();
            }
        }
    } catch (...) {
        // The block and its signature on screen stay; the next period or nudge tries again.
    }
    if (!self)
        co_return;
    m_staffBusy = false;
    if (m_staffAgain) {
        m_staffAgain = false;
        refreshStaffNow();
    }
}

// ---- key figures and flashes

QString OpsV2View::flashTarget(const QString &key)
{
    // Maps a figure's key to the block that flashes; they differ for "tasks". An unknown key gives
    // an empty string, and then nothing flashes.
    static const QHash<QString, QString> kTargets{
        {"people", "people"},
        {"factory", "factory"},
        {"tasks", "tasks_people"},
        {"zangyo", "zangyo"},
        {"time_task", "time_task"},
        {"cleaning", "cleaning"},
        {"calendar", "calendar"},
        {"announcements", "announcements"},
        {"reports", "reports"},
        {"agents", "agents"},
        {"ai", "ai"},
        {"finance", "finance"},
    };
    return kTargets.value(key);
}

void OpsV2View::kpiTap(const ops_v2::KeyFigure &figure)
{
    showBoard(figure.board, true);
    m_flashKey = flashTarget(figure.key);
    // A new number per tap lets a second tap on the same figure be told from the first.
    ++m_flashGen;
    updateStatus();
    rebuild();
}

int OpsV2View::flashOf(const QString &id) const
{
    // Zero stands for no flash; the counter is raised before it is first read here, so a real
    // flash starts at a different number.
    return !m_flashKey.isEmpty() && id == m_flashKey ? m_flashGen : 0;
}

// ---- the face

QWidget *vaduOpsV2View(TvV2Source *source, const QString &lang, const VaduHost &host,
                       QWidget *parent)
{
    return new OpsV2View(source, lang, host, nullptr, parent);
}
