/*
 * Refreshes rows whose translation was still pending when they were loaded. One class decides
 * when: it subscribes to translation events while its screen is visible and watched, and runs the
 * given refresh coroutine, one at a time. The other remembers which row ids on which page are
 * waiting, fetches those pages again and hands the matching rows to a callback.
 * updateReaderTranslationFields can merge such rows into an existing array. A screen may go away
 * during an await, so the coroutines check again before they touch its state.
 */
#include "ui/translation/reader_translation.h"
#include "core/json_read.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/reader_translation_events.h"
#include "ui/runtime/load_cycle.h"
#include "ui/runtime/screen.h"
#include "ui/timers/screen_visibility.h"

#include <QTimer>

KReaderTranslationRefresh::KReaderTranslationRefresh(QWidget *screen, Refresh refresh)
    : QObject(screen), m_screen(screen), m_refresh(std::move(refresh))
{
    if (KScreenVisibility *tracker = KScreenVisibility::of(screen)) {
        m_visible = tracker->isVisible();
        connect(tracker, &KScreenVisibility::visibilityChanged, this,
                &KReaderTranslationRefresh::onVisibility);
    }
}

KReaderTranslationRefresh::~KReaderTranslationRefresh()
{
    // The subscribed callback captures this, so it has to go before the object does.
    if (KReaderTranslationEvents::hasInstance())
        KReaderTranslationEvents::instance().remove(this);
}

void KReaderTranslationRefresh::watch(bool on)
{
    m_watching = on;
    sync();
}

bool KReaderTranslationRefresh::listening() const
{
    return KReaderTranslationEvents::hasInstance() &&
           KReaderTranslationEvents::instance().has(this);
}

void KReaderTranslationRefresh::onVisibility(bool visible)
{
    // Read before m_visible is overwritten. A hidden screen is unsubscribed by sync, so its return
    // stands in for the events it missed.
    const bool cameBack = visible && !m_visible;
    m_visible = visible;
    if (cameBack && m_watching) {
        // Translations that arrived while hidden: once the screen has been painted again.
        QTimer::singleShot(0, this, [this] {
            kDetach(onTranslations(), QStringLiteral("refreshing translated records"));
        });
    }
    sync();
}

void KReaderTranslationRefresh::sync()
{
    if (!KReaderTranslationEvents::hasInstance())
        return;
    KReaderTranslationEvents &events = KReaderTranslationEvents::instance();
    if (m_visible && m_watching)
        events.add(this, [this] {
            kDetach(onTranslations(), QStringLiteral("refreshing translated records"));
        });
    else
        events.remove(this);
}

QCoro::Task<void> KReaderTranslationRefresh::onTranslations()
{
    // An event that comes during a running refresh is dropped by m_busy, not queued.
    if (!m_screen || !m_visible || !m_watching || m_busy || !m_refresh)
        co_return;
    QPointer<KReaderTranslationRefresh> guard(this);
    m_busy = true;
    try {
        // The copy lives in this coroutine's frame, so a lambda's captures stay alive across the
        // await even if this object and m_refresh are destroyed meanwhile.
        Refresh refresh = m_refresh;
        QCoro::Task<void> running = refresh();
        co_await std::move(running);
    } catch (...) {
        // The screen stays as it was and tries again at the next event or poll.
    }
    // Reached after a failure too, so a refresh that throws does not block later ones.
    if (guard)
        m_busy = false;
}

namespace {

const kjson::Value *member(const kjson::Object &row, const QString &key)
{
    const QByteArray utf8 = key.toUtf8();
    return kjson::at(row, std::string_view(utf8.constData(), size_t(utf8.size())));
}

std::string stdKey(const QString &key)
{
    return key.toUtf8().toStdString();
}

} // namespace

void KReaderTranslationPages::record(int page, const Rows &rows, const QString &pendingField)
{
    // Page 1 starts the record over. If its rows are a (pending) and b (done), the new entry is
    // page 1 with {a}.
    if (page == 1)
        m_pages.clear();
    QSet<QString> ids;
    for (const kjson::Value &value : rows) {
        if (const kjson::Object *row = kjson::obj(&value);
            row && kjson::isTrue(*row, pendingField.toStdString()))
            ids.insert(kjson::str(*row, "id"));
    }
    if (ids.isEmpty())
        return;
    for (auto &entry : m_pages) {
        if (entry.first == page) {
            entry.second = ids;
            return;
        }
    }
    m_pages.append({page, ids});
}

QSet<QString> KReaderTranslationPages::waitingOn(int page) const
{
    for (const auto &entry : m_pages) {
        if (entry.first == page)
            return entry.second;
    }
    return {};
}

QCoro::Task<void> KReaderTranslationPages::refresh(Apply apply, Fetch fetch,
                                                   StillCurrent stillCurrent, QString pendingField)
{
    return refreshPages(this, std::move(apply), std::move(fetch), std::move(stillCurrent),
                        std::move(pendingField));
}

QCoro::Task<bool> KReaderTranslationPages::refreshFor(KScreen *screen, Apply apply, Fetch fetch,
                                                      QString pendingField)
{
    const int seq = screen->loadCycle().seq();
    const KReaderTranslationScope scope = KReaderTranslationScope::current();
    // The screen must exist, and its load sequence and the scope must equal those captured here.
    // The test does not cover this object itself, which therefore has to live as long as the
    // screen.
    StillCurrent stillCurrent = [guard = QPointer<KScreen>(screen), seq, scope] {
        return guard && guard->loadCycle().seq() == seq &&
               KReaderTranslationScope::current() == scope;
    };
    return refreshQuietly(this, std::move(apply), std::move(fetch), std::move(stillCurrent),
                          std::move(pendingField));
}

QCoro::Task<bool> KReaderTranslationPages::refreshQuietly(KReaderTranslationPages *pages,
                                                          Apply apply, Fetch fetch,
                                                          StillCurrent stillCurrent,
                                                          QString pendingField)
{
    QCoro::Task<void> refreshing = refreshPages(pages, std::move(apply), std::move(fetch),
                                                stillCurrent, std::move(pendingField));
    // A failed fetch leaves the rows as they are.
    const KOutcome<void> refreshed = co_await kAttempt(std::move(refreshing));
    Q_UNUSED(refreshed);
    // Tells whether the screen is still current, not whether the fetch worked: a failed fetch on a
    // current screen gives true.
    co_return stillCurrent();
}

void KReaderTranslationPages::settle(int page, const QSet<QString> &still)
{
    for (qsizetype i = 0; i < m_pages.size(); ++i) {
        if (m_pages.at(i).first != page)
            continue;
        // Once its last waiting id is gone, a page leaves the list and later refreshes skip it.
        if (still.isEmpty())
            m_pages.removeAt(i);
        else
            m_pages[i].second = still;
        return;
    }
}

// A free coroutine over the screen's pages: `stillCurrent` tells whether they still exist.
QCoro::Task<void> KReaderTranslationPages::refreshPages(KReaderTranslationPages *pages, Apply apply,
                                                        Fetch fetch, StillCurrent stillCurrent,
                                                        QString pendingField)
{
    // The page numbers are copied first, since settle can remove entries from m_pages during the
    // loop.
    QList<int> order;
    for (const auto &entry : std::as_const(pages->m_pages))
        order.append(entry.first);
    for (const int page : std::as_const(order)) {
        if (!stillCurrent())
            co_return;
        const QSet<QString> ids = pages->waitingOn(page);
        // A fetch that throws ends the run: pages settled before it stay settled, and the later
        // ones keep their waiting ids.
        QCoro::Task<Rows> loading = fetch(page);
        const Rows rows = co_await std::move(loading);
        if (!stillCurrent())
            co_return;
        QList<std::pair<QString, kjson::Object>> updates;
        for (const kjson::Value &value : rows) {
            const kjson::Object *row = kjson::obj(&value);
            if (!row)
                continue;
            const QString id = kjson::str(*row, "id");
            if (!ids.contains(id))
                continue;
            auto same = std::find_if(updates.begin(), updates.end(),
                                     [&id](const auto &u) { return u.first == id; });
            // An id that comes twice in one answer keeps its first position and its last content.
            if (same != updates.end())
                same->second = *row;
            else
                updates.append({id, *row});
        }
        // Waiting on {a, b, c}, an answer with a done and b pending leaves {b}. Both a and b go to
        // apply; c, absent from the answer, is no longer waited for.
        QSet<QString> still;
        for (const auto &[id, row] : std::as_const(updates)) {
            if (kjson::isTrue(row, pendingField.toStdString()))
                still.insert(id);
        }
        // Settled first, so the record is up to date by the time apply runs.
        pages->settle(page, still);
        apply(updates);
    }
}

void updateReaderTranslationFields(kjson::Array &rows,
                                   const QList<std::pair<QString, kjson::Object>> &updates,
                                   const QStringList &fields)
{
    for (kjson::Value &value : rows) {
        if (!value.is_object())
            continue;
        kjson::Object &row = value.as_object();
        const QString id = kjson::str(row, "id");
        const auto update = std::find_if(updates.cbegin(), updates.cend(),
                                         [&id](const auto &u) { return u.first == id; });
        if (update == updates.cend())
            continue;
        const kjson::Object &fresh = update->second;
        row["translation_pending"] = kjson::isTrue(kjson::at(fresh, "translation_pending"));
        // A missing or non-string text keeps the row's old one, but a missing original is erased,
        // so an outdated original does not stay behind. For the field "title" the pair is "title"
        // and "title_original".
        for (const QString &field : fields) {
            const kjson::Value *text = member(fresh, field);
            if (text && text->is_string())
                row[stdKey(field)] = *text;
            const QString originalKey = field + QStringLiteral("_original");
            const kjson::Value *original = member(fresh, originalKey);
            if (original && original->is_string())
                row[stdKey(originalKey)] = *original;
            else
                row.erase(stdKey(originalKey));
        }
    }
}

// Reads the same fixed key that updateReaderTranslationFields writes; an empty array gives false.
bool translationPending(const kjson::Array &rows)
{
    return std::any_of(rows.cbegin(), rows.cend(), [](const kjson::Value &value) {
        const kjson::Object *row = kjson::obj(&value);
        return row && kjson::isTrue(kjson::at(*row, "translation_pending"));
    });
}
