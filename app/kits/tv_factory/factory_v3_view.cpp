/*
 * Keeps the selection of processes that the board shows as columns, and reacts to new pages, clock
 * ticks, remote keys and mouse activity. The selection changes through `setSel`: `onData` checks
 * it against each page, `readStore` may replace it when the saved choice arrives, and `pick`
 * applies and saves the viewer's own. `onTick` pushes time and status into `Live` and runs the
 * countdown that `extraHold` reads to hold rotation. `takePageInPlace` compares the bytes of
 * `shapeOf` with those of the screen on show and swaps only lines when they match. Loading and
 * saving are coroutines that can outlast the view, so they reach it through a QPointer.
 */
#include "kits/tv_factory/factory_v3_view.h"
#include "kits/tv_factory/tv_factory.h"

#include "core/detach.h"

#include <QEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <limits>

namespace fv3_view {

constexpr qint64 kIdleResumeDefaultMs = 30000;
constexpr qint64 kNoticeMs = 4000;

/// The keys of a JSON list: texts as they are, other values in their text form.
QStringList keysOf(const QJsonArray &list)
{
    QStringList out;
    for (const QJsonValue &entry : list) {
        if (entry.isString())
            out << entry.toString();
        else
            out << QString::fromUtf8(
                       QJsonDocument(QJsonArray{entry}).toJson(QJsonDocument::Compact))
                       .mid(1)
                       .chopped(1);
    }
    return out;
}

QString joined(const QStringList &keys)
{
    return keys.join(u',');
}

} // namespace fv3_view

namespace factory_v3 {

// Like the other setters here, it stores first and signals second, so a slot reads the new value,
// and an equal value gives no signal and so no redraw.
void Live::setTick(qint64 tick)
{
    if (tick == m_tick)
        return;
    m_tick = tick;
    Q_EMIT ticked();
}

void Live::setMinute(qint64 minute)
{
    if (minute == m_minute)
        return;
    m_minute = minute;
    Q_EMIT minuteChanged();
}

void Live::setStatus(const QString &status)
{
    if (status == m_status)
        return;
    m_status = status;
    Q_EMIT statusChanged();
}

void Live::setNotice(const QString &text, const QString &tone)
{
    // Text and tone count together: the same words in another tone still signal.
    if (text == m_notice && tone == m_noticeTone)
        return;
    m_notice = text;
    m_noticeTone = tone;
    Q_EMIT noticeChanged();
}

} // namespace factory_v3

const QString FactoryV3View::kChips = QStringLiteral("chips");

FactoryV3View::FactoryV3View(TvV2Source *source, QString lang, VaduHost host, QString src,
                             FactoryV3Store store, Columns onColumns, TvV2Controller *controller,
                             QWidget *parent)
    : V2View(source, std::move(lang), std::move(host), controller, parent), m_src(std::move(src)),
      m_store(std::move(store)), m_onColumns(std::move(onColumns)),
      m_live(new factory_v3::Live(this))
{
    setObjectName(QStringLiteral("factory-v3"));
    // Runs beside the arrival of the first page; `readStore` and `onData` work out the same start
    // whichever comes first.
    kDetach(readStore(), QStringLiteral("reading the factory board's columns"));
}

FactoryV3View::~FactoryV3View()
{
    // The host hears that no columns are shown any more.
    if (m_onColumns)
        m_onColumns(std::nullopt);
    delete m_live;
    // `liveNow` tests this pointer and falls back to the server clock once it is null.
    m_live = nullptr;
}

QCoro::Task<void> FactoryV3View::readStore()
{
    if (!m_store.load)
        co_return;
    // The view may be destroyed while the store is answering, so members are touched after the
    // wait only once this pointer has been checked.
    const QPointer<FactoryV3View> self(this);
    std::optional<QString> text;
    try {
        QCoro::Task<std::optional<QString>> loading = m_store.load();
        text = co_await std::move(loading);
    } catch (...) {
        // A store that cannot answer leaves the start to the page.
        co_return;
    }
    if (!self)
        co_return;
    std::optional<std::pair<QStringList, QString>> decoded = decode(text);
    if (!decoded)
        co_return;
    m_stored = std::move(decoded);
    // Without a page there are no processes to check keys against; `onData` then finds the
    // selection empty and calls `initial`, which reads `m_stored`. After a pick by the viewer, a
    // late answer from the store must not undo it.
    if (response() && !m_picked) {
        const QStringList start = initial();
        if (fv3_view::joined(start) != fv3_view::joined(m_sel)) {
            setSel(start);
            rebuild();
        }
    }
}

// ---- selection

QStringList FactoryV3View::valid(const QStringList &list) const
{
    // Unknown and repeated keys use up no place: with two columns at most, a, a, b, c gives a, b.
    // The result depends on the current `m_page`, so it holds only until the next page.
    QStringList out;
    const int most = maxColumns();
    for (const QString &key : list) {
        if (out.size() >= most)
            break;
        if (out.contains(key) || !procAt(key))
            continue;
        out << key;
    }
    return out;
}

QStringList FactoryV3View::initial() const
{
    const QString own = src();
    // Candidates stand in order of preference and the first one with a usable key wins. A saved
    // choice whose processes have all gone is empty after `valid` and so counts as no choice. With
    // an empty source text the first two steps are skipped, and the saved choice comes straight
    // before the defaults.
    QList<QStringList> candidates;
    if (!own.isEmpty()) {
        if (m_stored && m_stored->second == own)
            candidates << valid(m_stored->first);
        candidates << valid(m_selected);
    }
    if (m_stored)
        candidates << valid(m_stored->first);
    candidates << valid(m_page.defaultKeys);
    for (const QStringList &candidate : candidates) {
        if (!candidate.isEmpty())
            return candidate;
    }
    return {};
}

std::optional<std::pair<QStringList, QString>>
FactoryV3View::decode(const std::optional<QString> &text)
{
    // No result means nothing usable was saved, and `m_stored` stays unset. An object without
    // "keys" is different: it gives an empty list with its src, which `initial` passes over. A
    // "keys" that is not a list rejects the whole text.
    if (!text || text->isEmpty())
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    if (doc.isArray())
        return std::pair{fv3_view::keysOf(doc.array()), QString()};
    if (!doc.isObject())
        return std::nullopt;
    const QJsonObject object = doc.object();
    const QJsonValue src = object.value(QStringLiteral("src"));
    QString srcText;
    if (src.isString())
        srcText = src.toString();
    else if (!src.isUndefined() && !src.isNull())
        srcText = fv3_view::keysOf(QJsonArray{src}).value(0);
    if (!object.contains(QStringLiteral("keys")))
        return std::pair{QStringList(), srcText};
    const QJsonValue keys = object.value(QStringLiteral("keys"));
    if (!keys.isArray())
        return std::nullopt;
    return std::pair{fv3_view::keysOf(keys.toArray()), srcText};
}

bool FactoryV3View::isColumnBlock(const QString &id)
{
    // "col" or "mat" and the column's index (more than one digit from the eleventh column).
    static const QRegularExpression pattern(QStringLiteral("^(col|mat)[0-9]+$"));
    return pattern.match(id).hasMatch();
}

void FactoryV3View::setSel(const QStringList &keys)
{
    m_sel = keys;
    // Two changes before one frame leave two connections waiting. Both fire on that frame, but
    // only the one carrying the current age reports, so the callback hears the final selection
    // once.
    const quint64 age = ++m_selAge;
    const QPointer<FactoryV3View> self(this);
    // Told once the frame that shows it is built, unless a newer one came first.
    connect(
        frame(), &VaduFrame::built, this,
        [self, age] {
            if (self && self->m_selAge == age && self->m_onColumns)
                self->m_onColumns(self->m_sel);
        },
        Qt::SingleShotConnection);
    dropBlocks(&FactoryV3View::isColumnBlock);
    // The chips do not depend on the selection, so a cursor there keeps its place; one on a column
    // block would point at a line that may be gone.
    if (cursor() && cursor()->block != kChips)
        clearCursor();
    resetRotate();
    refreshLines();
}

void FactoryV3View::pick(const QStringList &keys)
{
    m_picked = true;
    setSel(keys);
    persist();
}

void FactoryV3View::persist(const QString &saved)
{
    if (!m_store.save)
        return;
    // "src" before "keys", as the text has always been written.
    const auto json = [](const QJsonArray &array) {
        return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
    };
    // Put together by hand because a QJsonObject sorts its keys and would write "keys" first.
    // Source p1 with columns a and b gives {"src":"p1","keys":["a","b"]}.
    const QString text = QStringLiteral("{\"src\":") + json(QJsonArray{src()}).mid(1).chopped(1) +
                         QStringLiteral(",\"keys\":") + json(QJsonArray::fromStringList(m_sel)) +
                         u'}';
    // If save 1 finishes after save 2 was started, its age no longer matches and it leaves the
    // notice alone.
    const quint64 age = ++m_saveAge;
    // Everything the coroutine needs is passed as a parameter, not captured: parameters are copied
    // into the coroutine's own frame, while captures would go with the temporary lambda at its
    // first suspension. The copied `save` also stays usable if the view and its store go away.
    kDetach(
        [](QPointer<FactoryV3View> self, std::function<QCoro::Task<void>(QString)> save,
           QString text, QString saved, quint64 age) -> QCoro::Task<void> {
            try {
                QCoro::Task<void> saving = save(std::move(text));
                co_await std::move(saving);
            } catch (...) {
                // Not saved: the columns stay on the screen, no word of a save; the error
                // goes on to the error hook.
                if (self && self->m_saveAge == age && !saved.isEmpty() &&
                    self->m_live->noticeTone() == QLatin1String("ok")) {
                    // Only an "ok" notice is taken back; a "warn" raised in the meantime stays. A
                    // save started with an empty `saved`, as `pick` does, does not touch the
                    // notice.
                    self->m_live->setNotice({}, {});
                    self->m_noticeMs = 0;
                }
                throw;
            }
            // Only the latest save speaks.
            if (self && self->m_saveAge == age && !saved.isEmpty())
                self->notify(saved, QStringLiteral("ok"));
        }(QPointer<FactoryV3View>(this), m_store.save, text, saved, age),
        QStringLiteral("saving the factory board's columns"));
}

void FactoryV3View::onData()
{
    // What reads the same as on the page shown until now is taken from it.
    m_page = factory_v3::FactoryV3Page::fromJson(p(), &m_page);
    m_selected = response() ? factory_v3::FactoryV3Page::selectedOf(*response()) : QStringList();
    // Columns that still exist keep their order: a, b, c on a page without b becomes a, c. Only
    // when none is left does the choice start over from `initial`. Such changes are not saved, so
    // the viewer's stored choice survives a process that is missing for a while.
    QStringList next = valid(m_sel);
    if (next.isEmpty())
        next = initial();
    if (fv3_view::joined(next) != fv3_view::joined(m_sel))
        setSel(next);
}

// ---- a new page in place

namespace fv3_view {

/// Writes values down as bytes: two screens whose bytes are equal show the same.
class Shape {
public:
    void add(qint64 value) { m_bytes.append(reinterpret_cast<const char *>(&value), sizeof value); }
    void add(double value) { m_bytes.append(reinterpret_cast<const char *>(&value), sizeof value); }
    void add(const QString &text)
    {
        // The length goes first so that neighbouring texts cannot run together: "ab", "c" and "a",
        // "bc" give different bytes.
        add(qint64(text.size()));
        m_bytes.append(reinterpret_cast<const char *>(text.constData()),
                       text.size() * qsizetype(sizeof(QChar)));
    }
    // Moves the bytes out, so it is the last call on a shape.
    [[nodiscard]] QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

} // namespace fv3_view

QByteArray FactoryV3View::shapeOf() const
{
    // Lists are written with their size first, and the selection size is written even when it is
    // 0, so the result is never empty. `takePageInPlace` relies on that to read an empty
    // `m_shownShape` as no screen recorded. A new figure shown outside the block lines and live
    // parts has to be added here, or a page that changes only that figure would be taken in place
    // and leave the old one on screen.
    fv3_view::Shape shape;
    shape.add(qint64(m_sel.size()));
    for (const QString &key : m_sel)
        shape.add(key);
    shape.add(qint64(m_paused));
    shape.add(qint64(m_page.notices.size()));
    for (const factory_v3::Notice &notice : m_page.notices) {
        shape.add(notice.type);
        shape.add(notice.message);
    }
    for (const char *figure : {"in_progress", "people", "overdue"})
        shape.add(m_page.figure(QLatin1String(figure)));
    shape.add(qint64(m_page.processes.size()));
    for (const factory_v3::Process &process : m_page.processes) {
        for (const QString *text :
             {&process.key, &process.label, &process.icon, &process.baseColor, &process.softColor,
              &process.tintColor, &process.washColor, &process.onColor})
            shape.add(*text);
        for (const qint64 count :
             {process.total, process.running, process.paused, process.waiting, process.late,
              process.problem, process.materialItems, process.materialsLate})
            shape.add(count);
    }
    return shape.take();
}

QByteArray FactoryV3View::liveInputsOf() const
{
    // Holds no process keys and no process count: these bytes are compared only after the shapes
    // matched, which already fixes the processes and their order.
    fv3_view::Shape live;
    live.add(m_page.nowMs);
    for (const factory_v3::Process &process : m_page.processes) {
        live.add(process.st.noSt);
        for (const double minutes :
             {process.st.planned, process.st.remaining, process.st.worked, process.st.stWorked})
            live.add(minutes);
        live.add(qint64(process.runningOrders.size()));
        for (const factory_v3::Order &order : process.runningOrders) {
            const factory_common::CardStage &stage = order.stage;
            live.add(stage.activeCount);
            live.add(stage.plannedMinutes);
            live.add(stage.workedMinutes);
            live.add(qint64(stage.missing));
        }
    }
    return live.take();
}

bool FactoryV3View::takePageInPlace()
{
    if (m_shownShape.isEmpty() || shapeOf() != m_shownShape)
        return false;
    // Gives a selected key without a process an empty one to build lines from; static, so the
    // reference below stays valid.
    static const factory_v3::Process kNone;
    const VaduMetrics m = frame()->metrics();
    QList<std::pair<QString, QList<V2Line>>> blocks;
    blocks.reserve(2 * m_sel.size());
    // Block ids follow the position in the selection, not the process: two columns give col0,
    // mat0, col1, mat1.
    for (qsizetype i = 0; i < m_sel.size(); ++i) {
        const factory_v3::Process *found = procAt(m_sel[i]);
        const factory_v3::Process &process = found ? *found : kNone;
        blocks.append({QStringLiteral("col%1").arg(i), orderLines(m, process)});
        blocks.append({QStringLiteral("mat%1").arg(i), materialLines(m, process)});
    }
    if (!replaceLines(std::move(blocks)))
        return false;
    // The live parts kept from the screen on show count from this page from now on, as
    // parts built for it would.
    QByteArray live = liveInputsOf();
    if (live != m_shownLive) {
        m_shownLive = std::move(live);
        // Emitted directly because `setTick` and `setMinute` stay silent while the time is
        // unchanged, yet the figures worked out from it have moved with the new page.
        Q_EMIT m_live->ticked();
        Q_EMIT m_live->minuteChanged();
    }
    return true;
}

// ---- activity and rotation

qint64 FactoryV3View::idleResume() const
{
    return ms("idle_resume_ms", fv3_view::kIdleResumeDefaultMs);
}

void FactoryV3View::touch()
{
    const qint64 idle = idleResume();
    // The countdown feeds the footer and `extraHold`, while `hold` takes the same period as an
    // int, hence the cap on the line below.
    m_resumeMs = idle;
    hold(int(std::min<qint64>(idle, std::numeric_limits<int>::max())));
}

void FactoryV3View::togglePause()
{
    m_paused = !m_paused;
    // Set in both directions: after a pause ends, rotation still waits for one full idle period.
    m_resumeMs = idleResume();
    rebuild();
}

void FactoryV3View::notify(const QString &text, const QString &tone)
{
    // A repeated notice sends no signal, but its time on screen starts again.
    m_live->setNotice(text, tone);
    m_noticeMs = fv3_view::kNoticeMs;
}

bool FactoryV3View::extraHold() const
{
    return m_paused || (m_resumeMs && *m_resumeMs >= 1);
}

bool FactoryV3View::onTick()
{
    const qint64 now = serverNowMs();
    m_live->setTick(now);
    // Whole minutes, so `minuteChanged` fires once as the minute turns: 119999 ms gives 1 and
    // 120000 ms gives 2.
    m_live->setMinute(now / 60000);
    if (m_noticeMs > 0) {
        m_noticeMs -= 1000;
        if (m_noticeMs <= 0)
            m_live->setNotice({}, {});
    }
    // Counts on during a pause too and may fall below 0 there; `m_paused` holds rotation
    // meanwhile, and `togglePause` sets a new value on leaving.
    if (m_resumeMs)
        *m_resumeMs -= 1000;
    if (m_paused) {
        m_live->setStatus(t(QStringLiteral("pause")));
    } else if (!m_resumeMs || *m_resumeMs < 1) {
        // From here `extraHold` no longer holds rotation, until the next `touch` or `togglePause`.
        m_resumeMs.reset();
        m_live->setStatus(t(QStringLiteral("auto")) + QStringLiteral(" · ") +
                          t(QStringLiteral("updating")));
    } else {
        // Rounded up so that the footer does not show 0 while rotation is still held: 500 ms left
        // reads as 1, 29000 ms as 29.
        const qint64 seconds = (*m_resumeMs + 999) / 1000;
        m_live->setStatus(t(QStringLiteral("resume_in"))
                              .replace(QStringLiteral("{seconds}"), QString::number(seconds)));
    }
    return false;
}

QStringList FactoryV3View::pagingBlocks() const
{
    QStringList out;
    for (qsizetype i = 0; i < m_sel.size(); ++i)
        out << QStringLiteral("col%1").arg(i) << QStringLiteral("mat%1").arg(i);
    return out;
}

QStringList FactoryV3View::firstOrder() const
{
    // A fixed list that does not follow the selection, unlike `pagingBlocks`, so it can name
    // columns that are not there.
    return {QStringLiteral("col0"), QStringLiteral("col1"), QStringLiteral("col2"),
            QStringLiteral("col3"), QStringLiteral("mat0"), QStringLiteral("mat1"),
            QStringLiteral("mat2"), QStringLiteral("mat3"), kChips};
}

bool FactoryV3View::sideKey(VaduKey key)
{
    touch();
    const int step = key == VaduKey::right ? 1 : -1;
    bool changed = false;
    // One key press turns all blocks that have more than one page, each wrapping by its own page
    // count.
    for (const QString &id : pagingBlocks()) {
        const V2Block *found = findBlock(id);
        if (!found || found->pageCount() < 2)
            continue;
        const int pages = found->pageCount();
        // Adding `pages` keeps the left step from going negative: page 0 of 3 gives (0 - 1 + 3) %
        // 3 = 2.
        block(id).page = (found->page + step + pages) % pages;
        changed = true;
    }
    if (changed) {
        resetRotate();
        rebuild();
    }
    // Taken even when no block had a second page to turn to.
    return true;
}

QString FactoryV3View::nav(const QString &block, VaduKey key) const
{
    // An empty answer means there is no neighbour on that side; `remoteKey` tests for it.
    const int n = int(m_sel.size());
    if (block == kChips)
        return key == VaduKey::down ? QStringLiteral("col0") : QString();
    if (!isColumnBlock(block))
        return {};
    const bool col = block.startsWith(QLatin1String("col"));
    // Both prefixes are three letters long, so the index starts at the fourth character: "mat12"
    // gives 12.
    const int i = block.mid(3).toInt();
    const auto id = [](const char *kind, int index) {
        return QString::fromLatin1(kind) + QString::number(index);
    };
    // A single column has its materials beside it, so left and right move between the two blocks
    // and up leads to the chips from either.
    if (n == 1) {
        if (key == VaduKey::up)
            return kChips;
        if (col)
            return key == VaduKey::right ? id("mat", 0) : QString();
        return key == VaduKey::left ? id("col", 0) : QString();
    }
    switch (key) {
    case VaduKey::up:
        return col ? kChips : id("col", i);
    case VaduKey::down:
        return col ? id("mat", i) : QString();
    case VaduKey::left:
        // Sideways moves stay in the same row of blocks: with three columns, right from mat1 is
        // mat2, and right from mat2 is nothing.
        return i > 0 ? id(col ? "col" : "mat", i - 1) : QString();
    case VaduKey::right:
        return i < n - 1 ? id(col ? "col" : "mat", i + 1) : QString();
    default:
        return {};
    }
}

bool FactoryV3View::remoteKey(VaduKey key)
{
    if (response())
        touch();
    // Block, page and cursor line are noted before the base class handles the key, since handling
    // it can change them.
    bool upLeave = false;
    QString from;
    int page = 0;
    if (key == VaduKey::up && !modalRequest() && cursor()) {
        from = cursor()->block;
        const V2Block *b = findBlock(from);
        if (b && isColumnBlock(from)) {
            page = b->page;
            upLeave = cursor()->line <= b->range(b->page).first;
        }
    }
    const bool answer = V2View::remoteKey(key);
    if (!upLeave)
        return answer;
    const QString up = nav(from, VaduKey::up);
    if (up.isEmpty())
        return answer;
    // Puts back the page that was on show, so that leaving a block upwards does not turn it; the
    // block is looked up again because the key has been handled since.
    if (findBlock(from))
        block(from).page = page;
    if (up == kChips) {
        bool ok = false;
        const int index = from.mid(3).toInt(&ok);
        int cell = 0;
        const int column = ok ? index : 0;
        if (column < m_sel.size()) {
            const QList<factory_v3::Process> &all = procs();
            for (int i = 0; i < all.size(); ++i) {
                // Chips stand in the page's process order, not in column order: if column 1 shows
                // the third process, the cursor lands on cell 2. A process that is not found
                // leaves it on the first chip.
                if (all[i].key == m_sel[column]) {
                    cell = i;
                    break;
                }
            }
        }
        setCursor(V2Cursor{kChips, std::max(cell, 0), 0});
    } else {
        cursorTo(up, true);
    }
    rebuild();
    return answer;
}

bool FactoryV3View::eventFilter(QObject *watched, QEvent *event)
{
    // Only notes the activity; the event still goes on to the base class.
    if (watched == frame()->viewport() &&
        (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::Wheel))
        touch();
    return V2View::eventFilter(watched, event);
}

QWidget *vaduFactoryV3View(TvV2Source *source, const QString &lang, const VaduHost &host,
                           const QString &procs, FactoryV3Store store,
                           std::function<void(const std::optional<QStringList> &)> onColumns,
                           QWidget *parent)
{
    // `procs` becomes the source text that `initial` compares with the one in the saved choice.
    return new FactoryV3View(source, lang, host, procs, std::move(store), std::move(onColumns),
                             nullptr, parent);
}
