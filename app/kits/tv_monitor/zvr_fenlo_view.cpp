/*
 * Rotates a small set of boards on a timer, lets remote keys turn them, and lays an embedded live
 * map over the map board. onData() parses the response into page structs and then the list of
 * offered boards, which the index, the dwell time and the keys all rely on. Board changes go
 * through showBoard(), which restarts the clock and the block pages. onTick() advances that clock
 * and updateLive() turns it into the progress value and status text. Saved settings load
 * asynchronously and apply once, when both they and a response are there.
 */
#include "kits/tv_monitor/zvr_fenlo_view.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "kits/tv_maps/tv_maps.h"
#include "kits/tv_monitor/tv_monitor.h"

#include <QGraphicsScene>
#include <QPainterPath>
#include <QRegion>

#include <cmath>

namespace zvr_fenlo {

void Status::setText(const QString &text)
{
    // updateLive() sets the text on each tick, so equal text must stop here or changed() would
    // fire with nothing new.
    if (text == m_text)
        return;
    m_text = text;
    Q_EMIT changed(text);
}

} // namespace zvr_fenlo

namespace zvr_fenlo_view {

// Passed to ms() beside the setting names; times are in milliseconds.
constexpr qint64 kBoardMinMs = 25000;
constexpr qint64 kBoardMaxMs = 60000;
constexpr qint64 kPageMs = 10000;
constexpr qint64 kMapMs = 45000;
// 40 × 1024 × 1024 bytes, the limit given to the embedded map's host.
constexpr qint64 kMapMaxBytes = 41'943'040;
constexpr qreal kMapRadius = 12;

// These keys are compared with the response's board names and written to the saved settings, so
// changing one orphans boards already saved under it.
const QString kMap = QStringLiteral("map");
const QString kPending = QStringLiteral("pending");
const QString kDaskel = QStringLiteral("daskel");
const QString kZvr = QStringLiteral("zvr");

/// Reads the store; a store that throws, even before its task exists, fails inside the task.
QCoro::Task<std::optional<QString>> readStore(ZvrFenloStore store)
{
    // The store parameter is a copy held in this coroutine's frame, so its callable lasts as long
    // as the task, even when the view goes first.
    QCoro::Task<std::optional<QString>> reading = store.load();
    std::optional<QString> text = co_await std::move(reading);
    co_return text;
}

/// Hands the text to the store; its outcome matters to nobody (the view goes on either way).
QCoro::Task<void> writeStore(ZvrFenloStore store, QString text)
{
    QCoro::Task<void> writing = store.save(std::move(text));
    // kAttempt turns a failed save into an outcome, so nothing is thrown out of this detached
    // task.
    KOutcome<void> written = co_await kAttempt(std::move(writing));
    Q_UNUSED(written)
}

} // namespace zvr_fenlo_view

namespace zfv = zvr_fenlo_view;

// nav() spells this name out as a literal in its table; the two must stay equal.
const QString ZvrFenloView::kRail = QStringLiteral("rail");

const QStringList &ZvrFenloView::boardKeys()
{
    static const QStringList keys{zfv::kMap, zfv::kPending, zfv::kDaskel, zfv::kZvr};
    return keys;
}

// The first id is where the cursor lands when it leaves the rail to the right. The map has no
// blocks, so it gets an empty list.
QStringList ZvrFenloView::blocksOf(const QString &kind)
{
    if (kind == zfv::kPending)
        return {QStringLiteral("urgent"), QStringLiteral("pending")};
    if (kind == zfv::kDaskel)
        return {QStringLiteral("dkops"), QStringLiteral("dkdrivers")};
    if (kind == zfv::kZvr)
        return {QStringLiteral("zvrlist"), QStringLiteral("todo")};
    return {};
}

ZvrFenloView::ZvrFenloView(TvV2Source *source, LiveMapSource *liveMapSource, QString lang,
                           VaduHost host, ZvrFenloStore store, LiveMapStore liveMapStore,
                           QWidget *parent)
    : V2View(source, std::move(lang), std::move(host), nullptr, parent),
      m_liveMapSource(liveMapSource), m_store(std::move(store)),
      m_liveMapStore(std::move(liveMapStore)), m_progress(new VaduProgress(this)),
      m_status(new zvr_fenlo::Status(this)), m_mapCtl(new TvV2Controller(this)), m_kinds(offered())
{
    setObjectName(QStringLiteral("ZvrFenloView"));
    // The map stands over the board area: it follows every build and resize of the frame.
    connect(frame(), &VaduFrame::built, this, &ZvrFenloView::syncMapGeometry);
    // Detached, so the view can be destroyed while this is still reading; loadUi() checks for that
    // itself.
    kDetach(loadUi(), QStringLiteral("reading the production monitor's settings"));
}

// As a child widget the map would otherwise be deleted by the QWidget base, after this class's
// members are gone.
ZvrFenloView::~ZvrFenloView()
{
    // The embedded map calls its controller and source until it goes: before the rest.
    delete m_map.data();
}

// ---- boards

const QStringList &ZvrFenloView::kinds() const
{
    return m_kinds;
}

// Keeps the response's order for known keys and drops unknown ones. With daskel, map, zvr, pending
// and a good daskel section the result is map, zvr, pending, daskel. With neither map nor pending
// present, daskel goes to the front.
QStringList ZvrFenloView::offered() const
{
    QStringList list;
    if (response()) {
        for (const QString &key : m_monitor.boards) {
            if (boardKeys().contains(key))
                list << key;
        }
    }
    // The logistics board follows the map and pending boards, and only while its section is
    // good.
    const qsizetype logistics = list.indexOf(zfv::kDaskel);
    if (logistics >= 0) {
        list.removeAt(logistics);
        if (m_daskel.ok) {
            qsizetype at = 0;
            for (qsizetype i = 0; i < list.size(); ++i) {
                if (list[i] == zfv::kMap || list[i] == zfv::kPending)
                    at = i + 1;
            }
            list.insert(at, zfv::kDaskel);
        }
    }
    // The list is never empty, which the modulo arithmetic on its size in next() and the key
    // handlers depends on.
    if (list.isEmpty())
        list << zfv::kZvr;
    return list;
}

QString ZvrFenloView::kind() const
{
    const QStringList list = kinds();
    return list.value(std::clamp<int>(m_index, 0, int(list.size()) - 1));
}

int ZvrFenloView::startIndex() const
{
    if (!response())
        return 0;
    // A start board that isn't offered gives -1, which becomes the first board.
    return std::max<int>(0, int(kinds().indexOf(m_monitor.startBoard())));
}

void ZvrFenloView::showBoard(int index, bool user)
{
    const QStringList list = kinds();
    if (list.isEmpty())
        return;
    m_index = std::clamp<int>(index, 0, int(list.size()) - 1);
    m_elapsed = 0;
    // Set on the first visit and kept, so placeMap() creates the map only once it has been wanted.
    if (list[m_index] == zfv::kMap)
        m_mapMounted = true;
    // Pages go back to the first before the dwell is computed and the board is drawn again.
    for (const QString &id : blocksOf(list[m_index])) {
        if (findBlock(id))
            block(id).page = 0;
    }
    resetRotate();
    computeDwell();
    m_progress->setValue(0);
    // The hold comes before updateLive() so that the status text already shows it.
    if (user) {
        hold(kUserHoldMs);
        saveUi();
    }
    updateLive();
}

void ZvrFenloView::next(bool user)
{
    const qsizetype n = kinds().size();
    // The cursor names a block of the board being left.
    clearCursor();
    showBoard(int((m_index + 1) % n), user);
    rebuild();
}

void ZvrFenloView::togglePlay()
{
    m_playing = !m_playing;
    m_elapsed = 0;
    saveUi();
    updateLive();
    rebuild();
}

// A block board stays for its longest block's page count times the page time, within the bounds.
// With the constants above, 1 page gives 10000, raised to 25000; 4 pages give 40000; 8 pages give
// 80000, cut to 60000. The map has its own fixed time.
qint64 ZvrFenloView::computeDwell()
{
    const QString shown = kind();
    if (shown == zfv::kMap) {
        m_dwell = ms("map_ms", zfv::kMapMs);
        return m_dwell;
    }
    int pages = 1;
    for (const QString &id : blocksOf(shown)) {
        if (const V2Block *found = findBlock(id))
            pages = std::max(pages, found->pageCount());
    }
    const qint64 least = ms("board_min_ms", zfv::kBoardMinMs);
    const qint64 most = ms("board_max_ms", zfv::kBoardMaxMs);
    // When the bounds cross, the lower one wins.
    m_dwell = std::max(least, std::min(most, pages * ms("page_ms", zfv::kPageMs)));
    return m_dwell;
}

// Null while the controller has no state or a state of another type, so callers test the result.
V2View *ZvrFenloView::mapState() const
{
    return dynamic_cast<V2View *>(m_mapCtl->state());
}

// ---- hooks

void ZvrFenloView::onData()
{
    m_zvr = zvr_fenlo::ZvrPage::fromJson(p());
    m_pending = zvr_fenlo::PendingPage::fromJson(p());
    m_daskel = zvr_fenlo::DaskelPage::fromJson(p());
    m_monitor =
        response() ? zvr_fenlo::MonitorPage::fromJson(*response()) : zvr_fenlo::MonitorPage();
    // offered() reads m_monitor and m_daskel, so both must be parsed first.
    m_kinds = offered();
    // A shorter list can leave the index past its end.
    if (m_index >= kinds().size())
        m_index = 0;
    applySaved();
    computeDwell();
    updateLive();
}

// Each call counts as one second, so a dwell of 25000 turns the board on the 25th call. A pause, a
// hold or a single board stops the clock without resetting it. Returns true only when the board
// changed.
bool ZvrFenloView::onTick()
{
    bool changed = false;
    const qsizetype n = kinds().size();
    if (m_playing && !held() && n >= 2) {
        m_elapsed += 1000;
        // Computed again on each counted tick because page counts may have changed since the board
        // was shown.
        computeDwell();
        if (m_elapsed >= m_dwell) {
            showBoard(int((m_index + 1) % n));
            clearCursor();
            changed = true;
        }
    }
    updateLive();
    return changed;
}

void ZvrFenloView::updateLive()
{
    m_progress->setValue(m_dwell > 0 ? std::min(1.0, double(m_elapsed) / double(m_dwell)) : 1.0);
    if (!m_playing) {
        m_status->setText(t(QStringLiteral("pause")));
    } else if (held()) {
        m_status->setText(t(QStringLiteral("board_hold")));
    } else {
        // Rounds up, so a part of a second still counts: 500 ms left gives (500 + 999) / 1000 = 1.
        const qint64 left = std::max<qint64>(0, (m_dwell - m_elapsed + 999) / 1000);
        m_status->setText(t(QStringLiteral("auto")) + QStringLiteral(" · ") +
                          QString::number(left) + QLatin1Char('s'));
    }
}

// A cursor or an open modal inside the map counts as a reason to hold the map board.
bool ZvrFenloView::extraHold() const
{
    if (kind() != zfv::kMap)
        return false;
    const V2View *map = mapState();
    return map && (map->cursor() || map->modalRequest());
}

bool ZvrFenloView::sideKey(VaduKey key)
{
    const int n = int(kinds().size());
    clearCursor();
    // Adding n before subtracting keeps the left step from going negative: index 0 of 3 gives (0 +
    // 3 - 1) % 3 = 2.
    showBoard(key == VaduKey::right ? (m_index + 1) % n : (m_index + n - 1) % n, true);
    rebuild();
    return true;
}

// Left or right past the edge of a board turns to the neighbouring one, but not from the rail.
// Unlike sideKey(), this does not call rebuild() itself.
bool ZvrFenloView::edgeKey(VaduKey key, const V2Cursor &cursor)
{
    if ((key != VaduKey::left && key != VaduKey::right) || cursor.block == kRail)
        return false;
    const int n = int(kinds().size());
    clearCursor();
    showBoard(key == VaduKey::right ? (m_index + 1) % n : (m_index + n - 1) % n, true);
    return true;
}

// Looks up the block a key leads to; an empty string means there is none. Down from urgent gives
// pending, and left from pending gives rail.
QString ZvrFenloView::nav(const QString &block, VaduKey key) const
{
    // up, down, left, right
    using Row = std::array<const char *, 4>;
    static const QHash<QString, Row> kNav{
        {"urgent", {"", "pending", "rail", ""}},  {"pending", {"urgent", "", "rail", ""}},
        {"dkops", {"", "", "rail", "dkdrivers"}}, {"dkdrivers", {"", "", "dkops", ""}},
        {"zvrlist", {"", "", "rail", "todo"}},    {"todo", {"", "", "zvrlist", ""}},
    };
    if (block == kRail)
        return key == VaduKey::right ? blocksOf(kind()).value(0) : QString();
    const int column = key == VaduKey::up      ? 0
                       : key == VaduKey::down  ? 1
                       : key == VaduKey::left  ? 2
                       : key == VaduKey::right ? 3
                                               : -1;
    const auto found = kNav.find(block);
    if (column < 0 || found == kNav.end())
        return {};
    return QString::fromLatin1((*found)[column]);
}

bool ZvrFenloView::remoteKey(VaduKey key)
{
    bool used = false;
    if (response() && !modalRequest() && kind() == zfv::kMap) {
        const V2View *map = mapState();
        const bool inside = map && (map->cursor() || map->modalRequest());
        // Left and right turn the board until the map has a cursor or a modal; from then on they
        // belong to the map, as the other keys always do here.
        if ((key == VaduKey::left || key == VaduKey::right) && !inside) {
            used = sideKey(key);
        } else {
            used = m_mapCtl->remote(key);
            if (used)
                hold();
        }
    } else {
        used = V2View::remoteKey(key);
    }
    // A key holds the board: the footer says so at once.
    updateLive();
    return used;
}

const QHash<QString, QStringList> &ZvrFenloView::fallbackCopy() const
{
    static const QHash<QString, QStringList> copy =
        vaduReadCopy(QStringLiteral(":/kits/tv/zvr_fenlo_texts.json"), builtInCopy());
    return copy;
}

// ---- saved state

QCoro::Task<void> ZvrFenloView::loadUi()
{
    const QPointer<ZvrFenloView> self(this);
    std::optional<QString> text;
    if (m_store.load) {
        QCoro::Task<std::optional<QString>> reading = zfv::readStore(m_store);
        KOutcome<std::optional<QString>> outcome = co_await kAttempt(std::move(reading));
        // The view may have been destroyed during the await, so no member may be touched before
        // this check.
        if (!self)
            co_return;
        if (outcome.ok())
            text = outcome.take();
    }
    if (text && !text->isEmpty()) {
        const zvr_fenlo::SavedUi saved = zvr_fenlo::SavedUi::fromText(*text);
        if (saved.saved) {
            m_savedBoard = saved.board;
            // Only a saved pause is applied; a saved "playing" does not undo a pause made while
            // the settings were loading.
            if (!saved.playing)
                m_playing = false;
        }
    }
    // Set after a failed or empty read too, since applySaved() and saveUi() both wait for it.
    m_uiLoaded = true;
    rebuild();
    if (response())
        applySaved();
    updateLive();
}

// Called from onData() and loadUi(); whichever finishes last passes the guard. Later responses
// then leave the board the user is on alone.
void ZvrFenloView::applySaved()
{
    if (m_savedApplied || !m_uiLoaded || !response())
        return;
    m_savedApplied = true;
    const qsizetype saved = m_savedBoard.isEmpty() ? -1 : kinds().indexOf(m_savedBoard);
    showBoard(saved >= 0 ? int(saved) : startIndex());
}

void ZvrFenloView::saveUi()
{
    // Until the stored settings have been read, a key press must not overwrite them.
    if (!m_uiLoaded)
        return;
    m_savedBoard = kind();
    kjson::Object ui;
    ui["board"] = kjson::jstr(m_savedBoard);
    ui["playing"] = m_playing;
    if (m_store.save)
        kDetach(zfv::writeStore(m_store, QString::fromUtf8(kjson::serialize(ui))),
                QStringLiteral("saving the production monitor's settings"));
}

// ---- the map board

void ZvrFenloView::placeMap(const std::optional<QRectF> &box)
{
    // Kept for syncMapGeometry(), which places the map when the frame reports it is built.
    m_mapBox = box;
    if (!m_mapMounted || !kinds().contains(zfv::kMap) || !m_liveMapSource) {
        if (m_map)
            m_map->hide();
        return;
    }
    if (!m_map) {
        VaduHost mapHost;
        mapHost.baseUrl = host().baseUrl;
        mapHost.openUrl = host().openUrl;
        mapHost.hostFlag = false;
        mapHost.maxBytes = zfv::kMapMaxBytes;
        LiveMapViewOptions options;
        options.embedded = true;
        options.dark = false;
        options.startCompany = QString();
        options.store = m_liveMapStore;
        options.controller = m_mapCtl;
        m_map = vaduLiveMapView(m_liveMapSource, lang(), mapHost, std::move(options), this);
        m_map->setObjectName(QStringLiteral("zft-live-map"));
        // Stays hidden until syncMapGeometry() has given it a place.
        m_map->hide();
    } else if (auto *map = qobject_cast<V2View *>(m_map.data()); map && map->lang() != lang()) {
        // A new language reaches the map in place; its state stays.
        vaduLiveMapUpdate(m_map, lang(), false);
    }
}

void ZvrFenloView::syncMapGeometry()
{
    if (!m_map)
        return;
    if (!m_mapBox || !isVisible()) {
        m_map->hide();
        return;
    }
    // Inside the panel's 1-pixel border, clipped to its rounded corners.
    const QRectF inner = m_mapBox->adjusted(1, 1, -1, -1);
    // Goes from root item to scene to viewport, then to this widget, whose child the map is.
    const QRect onView = frame()->mapFromScene(frame()->root()->mapToScene(inner)).boundingRect();
    const QRect onSelf(frame()->viewport()->mapTo(this, onView.topLeft()), onView.size());
    if (m_map->geometry() != onSelf) {
        m_map->setGeometry(onSelf);
        // One less than the panel's radius because of the 1-pixel inset, then scaled with the
        // frame: at a scale of 1.5, 11 becomes 16.5.
        const qreal radius = (zfv::kMapRadius - 1) * frame()->transform().m11();
        QPainterPath shape;
        shape.addRoundedRect(QRectF(QPointF(), onSelf.size()), radius, radius);
        m_map->setMask(QRegion(shape.toFillPolygon().toPolygon()));
    }
    m_map->raise();
    m_map->show();
}

// ---- the face

QWidget *vaduZvrFenloView(TvV2Source *source, LiveMapSource *liveMapSource, const QString &lang,
                          const VaduHost &host, ZvrFenloStore store, LiveMapStore liveMapStore,
                          QWidget *parent)
{
    return new ZvrFenloView(source, liveMapSource, lang, host, std::move(store),
                            std::move(liveMapStore), parent);
}
