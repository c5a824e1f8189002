/*
 * Shows one mail folder as a list of threads, with paging, a filter, bulk actions, and a reader
 * beside the list or on a page of its own. Rows flow one way: a request fills `m_rows`,
 * `applyRows()` hands them to the model, and the rebuild methods draw the result. `m_folder` is
 * the folder chosen, `m_rowsFolder` the one the rows came from; they differ while a new folder
 * loads, so actions on rows use the second. Since the user can move on during a wait, coroutines
 * check afterwards that the screen still exists and, where it matters, that their ticket, view or
 * generation is still current.
 */
#include "kits/mail/home_screen.h"

#include "core/attempt.h"
#include "core/detach.h"
#include "core/timers.h"
#include "kits/mail/app_state.h"
#include "kits/mail/folder_drawer.h"
#include "kits/mail/mail.h"
#include "kits/mail/mail_api.h"
#include "kits/mail/mail_args.h"
#include "kits/mail/mail_list.h"
#include "kits/mail/notifications.h"
#include "kits/mail/reader_screen.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "ui/runtime/navigator.h"
#include "ui/timers/app_lifecycle.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace velmail {

namespace home_detail {

/// The home that owns the kit's event stream and its callbacks: the newest one (a change of
/// account makes the next home before the last one goes).
HomeScreen *g_streamOwner = nullptr;

/// Whether a failure is the kit's own (shown where it happened) rather than a fault.
bool isApiError(std::exception_ptr error)
{
    // Rethrowing is the way to learn the type behind an `exception_ptr`. Rethrowing a null one is
    // undefined behaviour, hence the test; null counts as no `ApiError`.
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const ApiError &) {
        return true;
    } catch (...) {
    }
    return false;
}

} // namespace home_detail

HomeScreen::HomeScreen(std::function<void()> onClose, QWidget *parent)
    : KScreen(parent), m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("velmail::HomeScreen"));
    // `firstPage()` catches a failed request and keeps it in `m_error` instead of throwing, so the
    // load cycle is told that the host shows failures.
    loadCycle().setHostShowsFailure(true);
    loadCycle().setReloadFailure(KReloadFailure::Silent);

    m_model = new MailListModel(this);
    m_root = new QVBoxLayout(this);
    m_root->setContentsMargins(0, 0, 0, 0);
    m_root->setSpacing(0);
    auto *body = new QWidget(this);
    m_body = new QHBoxLayout(body);
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(0);
    m_columnWidget = new QWidget(body);
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_listHolder = new QWidget(m_columnWidget);
    m_listStack = new QStackedLayout(m_listHolder);
    m_list = new MailListView(m_model, m_listHolder);
    m_listStack->addWidget(m_list);
    m_column->addWidget(m_listHolder, 1);
    m_body->addWidget(m_columnWidget, 1);
    m_root->addWidget(body, 1);

    connect(m_list, &MailListView::rowTapped, this, [this](int row) {
        if (row >= m_model->visible().size())
            return;
        // While anything is selected, a tap changes the selection instead of opening mail.
        if (!m_model->selected().isEmpty())
            toggle(m_model->threadAt(row).head().uid);
        else
            openRow(row);
    });
    connect(m_list, &MailListView::rowLongPressed, this, [this](int row) {
        if (row < m_model->visible().size())
            toggle(m_model->threadAt(row).head().uid);
    });
    connect(m_list, &MailListView::rowToggled, this, [this](int row, bool) {
        if (row < m_model->visible().size())
            toggle(m_model->threadAt(row).head().uid);
    });
    connect(m_list, &MailListView::rowSwiped, this, [this](int row, bool toEnd) {
        if (row >= m_model->visible().size())
            return;
        // A swipe acts on the whole thread: a row standing for three messages sends three uids,
        // not just the head's.
        QList<qint64> uids;
        for (const MailRow &r : m_model->threadAt(row).rows)
            uids.append(r.uid);
        // The swipe never removes the row itself; the action does.
        act(uids, toEnd ? QStringLiteral("archive") : QStringLiteral("trash"));
    });
    connect(m_list->verticalScrollBar(), &QScrollBar::valueChanged, this, &HomeScreen::onScroll);

    // `schedulePreview()` restarts this timer, so ticking five rows in quick succession asks the
    // service once, for the final selection.
    m_previewTimer = KTimers::make(this);
    m_previewTimer->setSingleShot(true);
    m_previewTimer->setInterval(kPreviewDelay);
    connect(m_previewTimer, &KTimer::timeout, this, [this] {
        kDetach(askPreview(m_previewUids, m_previewKey, m_previewGen, m_previewFolder),
                QStringLiteral("counting the selected messages"));
    });

    // The live mailbox: new rows, sync, taps of notifications, undos and returns.
    home_detail::g_streamOwner = this;
    Notifications &live = Notifications::instance();
    // The stream's callbacks are plain functions, which Qt does not disconnect when this screen
    // dies, so they reach it through a guarded pointer.
    QPointer<HomeScreen> self(this);
    live.onNew = [self](const QList<MailRow> &rows, std::optional<qint64>) {
        if (self)
            self->onNew(rows);
    };
    live.onSync = [self] {
        if (self)
            self->reloadQuietly();
    };
    connect(&live, &Notifications::tappedChanged, this, [this] {
        const std::optional<TappedMessage> tapped = Notifications::instance().tapped();
        if (!tapped || tapped->uid < 1)
            return;
        // Cleared before opening, so one tap opens one message. Should clearing raise the signal
        // again, the empty value ends that second call above.
        Notifications::instance().clearTapped();
        openUid(tapped->uid, tapped->folder);
    });
    connect(&MailBatch::instance(), &MailBatch::changedCountChanged, this,
            [this] { reloadQuietly(); });
    m_lifecycle = new KAppLifecycle(this);
    connect(m_lifecycle, &KAppLifecycle::activeChanged, this, [this](bool active) {
        // Before the first load has finished, becoming active starts nothing, as that load is
        // still bringing rows and counts.
        if (!active || !m_booted)
            return;
        Notifications::instance().startStream();
        reloadQuietly();
    });
    // The stream starts after its callbacks are set, so its first event already finds them.
    live.startStream();
    rebuild();
}

HomeScreen::~HomeScreen()
{
    // On a change of account the new home has already put its own callbacks in place when the old
    // one is destroyed. The old one must leave here, or it would silence its successor.
    if (home_detail::g_streamOwner != this)
        return;
    home_detail::g_streamOwner = nullptr;
    // At quit the session (and its stream) may have gone first: nothing is made again for it.
    Notifications *live = Notifications::existing();
    if (!live)
        return;
    live->onNew = nullptr;
    live->onSync = nullptr;
    live->stopStream();
}

QString HomeScreen::folderLabel(const QString &path)
{
    for (const FolderDrawer::BuiltIn &folder : FolderDrawer::builtIns()) {
        if (path == QLatin1String(folder.path))
            return QString::fromLatin1(folder.label);
    }
    return path;
}

QString HomeScreen::selectionKey(const QString &folder, QList<qint64> uids)
{
    // Sorting makes the key independent of order: uids 9 and 4 in INBOX give "INBOX|4,9", just as
    // 4 and 9 do. The list is a copy, so the caller's order stays.
    std::sort(uids.begin(), uids.end());
    QStringList parts;
    for (const qint64 uid : uids)
        parts.append(QString::number(uid));
    return folder + QLatin1Char('|') + parts.join(QLatin1Char(','));
}

bool HomeScreen::showTabs() const
{
    // Until the profile is known, the inbox counts as having tabs; only a known `singleInbox`
    // turns them off.
    const std::optional<Me> &me = AppState::instance().me();
    return m_folder == u"INBOX" && !(me && me->singleInbox);
}

bool HomeScreen::readOnly() const
{
    const std::optional<Me> &me = AppState::instance().me();
    return me && me->isReadOnly();
}

HomeView HomeScreen::view() const
{
    const std::optional<Me> &me = AppState::instance().me();
    // A request compares this snapshot from before and after its wait to see whether its answer
    // still belongs on screen. The tab is left empty where no tabs show, so a leftover `m_tab`
    // makes no difference there.
    return {m_folder, showTabs() ? m_tab : QString(), me ? me->activeAccount : QString()};
}

QList<qint64> HomeScreen::selectedUids() const
{
    QList<qint64> uids;
    for (const MailThread &thread : m_model->threads()) {
        if (!m_model->selected().contains(thread.head().uid))
            continue;
        // The model selects by thread head, but the service needs every message, so a selected
        // thread contributes all its rows.
        for (const MailRow &row : thread.rows)
            uids.append(row.uid);
    }
    return uids;
}

// Loading.

QCoro::Task<void> HomeScreen::load(KLoadTicket ticket)
{
    QPointer<HomeScreen> self(this);
    // The profile is fetched before the first page because `view()` depends on it. If it arrived
    // during the page request, the account in the view would change and `firstPage()` would drop
    // its own answer as outdated.
    if (!m_booted && !AppState::instance().me()) {
        try {
            QCoro::Task<std::optional<Me>> refreshing = AppState::instance().refreshMe();
            co_await std::move(refreshing);
        } catch (...) {
            // The first page reports the failure.
        }
        if (!self || !ticket)
            co_return;
    }
    QCoro::Task<void> loading = firstPage(ticket, false, false);
    co_await std::move(loading);
    if (!self || m_booted)
        co_return;
    // Set even when the first page failed, since `firstPage()` does not throw. Later loads through
    // here then skip the profile and the counts.
    m_booted = true;
    QCoro::Task<void> counting = loadCounts();
    co_await std::move(counting);
}

void HomeScreen::loadFirst(bool silent, bool fresh)
{
    // A silent load draws its ticket itself and shows no loading state; the rows on screen stay
    // until new ones arrive.
    if (silent) {
        kDetach(firstPage(nextTicket(), true, fresh), QStringLiteral("reloading the mailbox"));
        return;
    }
    reloadWith([this, fresh](KLoadTicket ticket) { return firstPage(ticket, false, fresh); });
}

void HomeScreen::refresh()
{
    // F5 and Ctrl+R end here. `fresh` is passed on to `MailApi::messages()`; folder changes, tab
    // changes and quiet reloads pass false.
    loadFirst(false, true);
}

void HomeScreen::reloadQuietly()
{
    loadFirst(true, false);
    kDetach(loadCounts(), QStringLiteral("counting the mail folders"));
}

QCoro::Task<void> HomeScreen::firstPage(KLoadTicket ticket, bool silent, bool fresh)
{
    QPointer<HomeScreen> self(this);
    const HomeView asked = view();
    // Kept for `loadMore()`: further pages run under the ticket of the latest first page, so once
    // a newer one is asked for, they are no longer added.
    m_pageTicket = ticket;
    if (!silent) {
        m_loading = true;
        m_error = nullptr;
        rebuildListState();
    }
    MailApi api;
    std::optional<QString> tab;
    if (!asked.tab.isEmpty())
        tab = asked.tab;
    QCoro::Task<MessagesPage> reading = api.messages(asked.folder, 1, tab, fresh);
    KOutcome<MessagesPage> outcome = co_await kAttempt(std::move(reading));
    // An outdated answer changes nothing, not even `m_loading`, which now belongs to the request
    // that took its place.
    if (!self || !ticket || view() != asked)
        co_return;
    if (!outcome) {
        const std::exception_ptr failure = outcome.failure();
        // Reset for a silent load too, because it may have replaced a visible one that had set the
        // flag and will not clear it any more.
        m_loading = false;
        if (!silent)
            m_error = failure;
        rebuildListState();
        if (!home_detail::isApiError(failure))
            toast(this, errText(failure), true);
        co_return;
    }
    MessagesPage page = outcome.take();
    m_rows = std::move(page.rows);
    m_total = page.total;
    m_tabCounts = std::move(page.counts);
    m_offline = page.offline;
    m_page = 1;
    m_loading = false;
    m_error = nullptr;
    m_rowsFolder = asked.folder;
    // A next page still on its way belongs to the old rows. The new generation makes `morePage()`
    // leave without touching anything, so its loading flag has to be cleared here.
    ++m_moreGen;
    m_loadingMore = false;
    // The new rows may lack messages that were selected, so the selection and its summary start
    // over, after a quiet reload as well.
    clearSelection();
    applyRows();
    rebuild();
    // Waits for the next turn of the event loop, so the check runs after this coroutine has
    // finished with the new rows.
    KTimers::singleShot(std::chrono::milliseconds(0), this, [this] { fillFilter(); });
}

void HomeScreen::loadMore()
{
    kDetach(morePage(m_pageTicket), QStringLiteral("loading more mail"));
}

QCoro::Task<void> HomeScreen::morePage(KLoadTicket ticket)
{
    QPointer<HomeScreen> self(this);
    const HomeView asked = view();
    const int next = m_page + 1;
    const int gen = ++m_moreGen;
    m_loadingMore = true;
    rebuildListState();
    MailApi api;
    std::optional<QString> tab;
    if (!asked.tab.isEmpty())
        tab = asked.tab;
    QCoro::Task<MessagesPage> reading = api.messages(asked.folder, next, tab, false);
    KOutcome<MessagesPage> outcome = co_await kAttempt(std::move(reading));
    // Returning without clearing `m_loadingMore` is right: whoever raised the generation has set
    // that flag for itself.
    if (!self || m_moreGen != gen)
        co_return;
    if (!outcome) {
        const std::exception_ptr failure = outcome.failure();
        m_loadingMore = false;
        rebuildListState();
        if (!home_detail::isApiError(failure))
            toast(this, errText(failure), true);
        co_return;
    }
    MessagesPage page = outcome.take();
    m_loadingMore = false;
    // The page is appended only if it directly follows what is held: page 3 fits while `m_page` is
    // 2, the folder and view are the same and no newer first page was asked for. Otherwise only
    // the loading flag changes.
    if (ticket && view() == asked && m_page + 1 == next && m_rowsFolder == asked.folder) {
        m_page = next;
        m_rows.append(page.rows);
        m_total = page.total;
        applyRows();
    }
    rebuildListState();
    KTimers::singleShot(std::chrono::milliseconds(0), this, [this] { fillFilter(); });
}

QCoro::Task<void> HomeScreen::loadCounts()
{
    QPointer<HomeScreen> self(this);
    try {
        MailApi api;
        QCoro::Task<std::map<QString, FolderCount>> reading = api.counts();
        std::map<QString, FolderCount> counts = co_await std::move(reading);
        if (!self)
            co_return;
        m_counts = std::move(counts);
        if (m_sideDrawer)
            m_sideDrawer->setCounts(m_counts);
        if (m_slideDrawer)
            m_slideDrawer->setCounts(m_counts);
    } catch (...) {
        // Counts are a decoration; the last ones stay.
    }
}

void HomeScreen::onScroll()
{
    // One page at a time: scrolling fires many events, and the flags hold back further requests
    // until the running one ends. With 120 of 120 rows held there is nothing left to ask for.
    if (m_loadingMore || m_loading || m_rows.size() >= m_total)
        return;
    const QScrollBar *bar = m_list->verticalScrollBar();
    if (bar->value() > bar->maximum() - kNearEnd)
        loadMore();
}

void HomeScreen::fillFilter()
{
    // The filter works on rows already loaded, so rare matches can leave the list nearly empty.
    // Pages are then added one by one, as `morePage()` calls back here, until `kFilterWant`
    // threads are visible, `kMorePages` is reached or all rows are held.
    if (m_filter == u"all" || m_loading || m_loadingMore || m_rows.size() >= m_total ||
        m_page >= kMorePages || m_model->visible().size() >= kFilterWant)
        return;
    loadMore();
}

void HomeScreen::onNew(const QList<MailRow> &rows)
{
    // Both folders are tested because INBOX may be chosen while another folder's rows are still on
    // screen; new mail must not be mixed into those. Past page 1, only the counts are refreshed.
    if (m_folder == u"INBOX" && m_rowsFolder == u"INBOX" && m_page == 1 && !rows.isEmpty()) {
        m_rows = rows + m_rows;
        applyRows();
        rebuildListState();
    }
    kDetach(loadCounts(), QStringLiteral("counting the mail folders"));
}

void HomeScreen::applyRows()
{
    // Uses the folder the rows came from, so old rows keep their own folder while the next one
    // loads.
    if (m_model->folder() != m_rowsFolder)
        m_model->setFolder(m_rowsFolder);
    m_model->setFilter(m_filter);
    m_model->setRows(m_rows);
}

// Selection and bulk actions.

void HomeScreen::toggle(qint64 headUid)
{
    // The selection is keyed by the head's uid, not the row number, so it does not shift when rows
    // move.
    m_model->setSelected(headUid, !m_model->selected().contains(headUid));
    schedulePreview();
    rebuildBar();
}

void HomeScreen::clearSelection()
{
    m_model->clearSelection();
    m_previewTimer->stop();
    // A preview still on its way carries the old generation and is ignored when it arrives.
    ++m_previewGen;
    m_preview.reset();
    m_previewKey.clear();
    rebuildBar();
}

void HomeScreen::schedulePreview()
{
    m_previewTimer->stop();
    const QList<qint64> uids = selectedUids();
    const QString key = selectionKey(m_rowsFolder, uids);
    // The generation stays as it is here; clearing the key is enough for `askPreview()` to reject
    // a late answer.
    if (uids.isEmpty()) {
        m_preview.reset();
        m_previewKey.clear();
        return;
    }
    if (key == m_previewKey && m_preview)
        return;
    m_preview.reset();
    m_previewKey = key;
    ++m_previewGen;
    m_previewUids = uids;
    // Uids mean something only within their folder, so the folder is stored along with them for
    // the delayed request.
    m_previewFolder = m_rowsFolder;
    m_previewTimer->start();
}

QCoro::Task<void> HomeScreen::askPreview(QList<qint64> uids, QString key, int gen, QString folder)
{
    QPointer<HomeScreen> self(this);
    try {
        MailApi api;
        QCoro::Task<BatchResult> asking = api.batchPreview(folder, uids);
        BatchResult result = co_await std::move(asking);
        if (!self || m_previewGen != gen || m_previewKey != key)
            co_return;
        m_preview = std::move(result);
        rebuildBar();
    } catch (...) {
        // The summary keeps its waiting form.
    }
}

void HomeScreen::act(QList<qint64> uids, QString op, std::optional<QString> dest)
{
    kDetach(runAct(std::move(uids), std::move(op), std::move(dest)),
            QStringLiteral("acting on mail"));
}

QCoro::Task<void> HomeScreen::runAct(QList<qint64> uids, QString op, std::optional<QString> dest)
{
    if (uids.isEmpty())
        co_return;
    QPointer<HomeScreen> self(this);
    // The rows on screen came from this folder, even while another one loads.
    const QString folder = m_rowsFolder;
    QList<BatchItem> items;
    // A preview is reused only for exactly these messages. Swiping a row while others are selected
    // gives another key, so `items` stays empty and the uids are sent by themselves.
    if (m_preview && m_previewKey == selectionKey(folder, uids))
        items = m_preview->items;
    // Trashing something already in the trash means deleting it for good, so it takes the path
    // with the question below.
    if (MailBatch::isTrash(folder) && op == u"trash")
        op = QStringLiteral("delete");
    try {
        if (op == u"delete") {
            // The question states how many messages will go, so a preview is fetched if none
            // matches.
            if (items.isEmpty()) {
                MailApi api;
                QCoro::Task<BatchResult> asking = api.batchPreview(folder, uids);
                const BatchResult preview = co_await std::move(asking);
                if (!self)
                    co_return;
                items = preview.items;
            }
            QCoro::Task<bool> asking =
                MailBatch::confirmDeleteForever(this, BatchItem::total(items));
            const bool yes = co_await std::move(asking);
            if (!self || !yes)
                co_return;
        }
    } catch (...) {
        // Nothing has been removed from the list yet, so a message is enough and no reload is
        // needed.
        if (self)
            toast(self, errText(std::current_exception()), true);
        co_return;
    }
    if (op == u"spam") {
        // The preview's total is preferred when there is one. A single message goes to spam
        // without a question; from two on, the user is asked.
        const qint64 count = items.isEmpty() ? uids.size() : BatchItem::total(items);
        if (count > 1) {
            QCoro::Task<bool> asking = MailBatch::confirmSpam(this, count);
            const bool yes = co_await std::move(asking);
            if (!self || !yes)
                co_return;
        }
    }
    if (!self)
        co_return;
    // These cases leave the messages where they are: changing a flag, marking as spam inside the
    // spam folder, and moving to the same folder. Their rows stay in the list.
    const bool keep = MailBatch::isFlag(op) || (op == u"spam" && folder == u"INBOX.spam") ||
                      (op == u"move" && dest && *dest == folder);
    // The folder is tested again because the user may have switched during the questions, and the
    // same uid in another folder is a different message. The rows go before the service answers,
    // so the list reacts at once.
    if (!keep && m_rowsFolder == folder) {
        const QSet<qint64> gone(uids.begin(), uids.end());
        m_rows.removeIf([&](const MailRow &row) { return gone.contains(row.uid); });
    }
    // This also drops `m_preview`; `items` was copied from it above and is still usable.
    clearSelection();
    applyRows();
    rebuildListState();
    try {
        MailApi api;
        QList<BatchItem> sent = items;
        if (sent.isEmpty()) {
            BatchItem item;
            item.folder = folder;
            item.uids = uids;
            sent.append(item);
        }
        QCoro::Task<BatchResult> acting = api.batch(sent, op, dest, items.isEmpty());
        const BatchResult result = co_await std::move(acting);
        if (!self)
            co_return;
        if (!keep && m_rowsFolder == folder) {
            QSet<qint64> gone;
            // Keys have the form folder, "::", uid. For INBOX, "INBOX::42" yields 42, while
            // "INBOX.Drafts::7" does not start with "INBOX::" and is skipped.
            const QString prefix = folder + QStringLiteral("::");
            for (const QString &key : result.goneKeys(op)) {
                if (!key.startsWith(prefix))
                    continue;
                bool ok = false;
                const qint64 uid = key.mid(prefix.size()).toLongLong(&ok);
                if (ok)
                    gone.insert(uid);
            }
            if (!gone.isEmpty()) {
                m_rows.removeIf([&](const MailRow &row) { return gone.contains(row.uid); });
                applyRows();
                rebuildListState();
            }
        }
        MailBatch::showDone(this, api, op, result);
        reloadQuietly();
    } catch (const ApiError &) {
        if (!self)
            co_return;
        toast(this, errText(std::current_exception()), true);
        // The rows were taken out before the service refused, so a quiet reload brings back what
        // is still there.
        loadFirst(true, false);
    } catch (...) {
        if (self)
            toast(this, errText(std::current_exception()), true);
    }
}

// Opening.

void HomeScreen::goFolder(const QString &path, const QString &name)
{
    m_folder = path;
    m_folderName = name;
    // The tab goes back to the first one, while the filter is kept. `m_rowsFolder` stays until the
    // new rows arrive.
    m_tab = QStringLiteral("principal");
    m_paneRow.reset();
    rebuild();
    loadFirst(false, false);
}

void HomeScreen::chooseTab(const QString &tab)
{
    m_tab = tab;
    rebuild();
    loadFirst(false, false);
}

void HomeScreen::chooseFilter(const QString &filter)
{
    m_filter = filter;
    // Filtering needs no request by itself; `fillFilter()` asks for more pages only if too few
    // threads match.
    m_model->setFilter(filter);
    rebuild();
    fillFilter();
}

void HomeScreen::openRow(int row)
{
    if (row < 0 || row >= m_model->visible().size())
        return;
    const MailThread thread = m_model->threadAt(row);
    const MailRow head = thread.head();
    // Drafts open in the composer in both layouts, so this comes before the choice between pane
    // and page.
    if (m_rowsFolder == u"INBOX.Drafts") {
        kDetach(openDraft(head), QStringLiteral("opening a draft"));
        return;
    }
    if (m_wide) {
        showPaneRow(head);
        if (thread.unread()) {
            QPointer<HomeScreen> self(this);
            // The delayed reload lets the list pick up the read state. It is left out past page 1,
            // because a reload starts again at page 1 and would drop the further pages.
            KTimers::singleShot(kPaneReadDelay, this, [self] {
                if (self && self->m_page == 1)
                    self->reloadQuietly();
            });
        }
        return;
    }
    // The reader gets all threads, not just the visible ones, so the position is looked up again:
    // under a filter, visible row 2 may be thread 7.
    int index = 0;
    for (const MailThread &each : m_model->threads()) {
        if (each.head().uid == head.uid)
            break;
        ++index;
    }
    pushReader(head, m_rowsFolder, index, true);
}

void HomeScreen::showPaneRow(const MailRow &row)
{
    m_paneRow = row;
    ++m_paneGen;
    m_model->setActiveUid(row.uid);
    rebuildPane();
}

void HomeScreen::closePane(bool changed)
{
    m_paneRow.reset();
    m_model->setActiveUid(0);
    rebuildPane();
    if (changed)
        reloadQuietly();
}

void HomeScreen::pushReader(const MailRow &row, const QString &folder, std::optional<int> index,
                            bool reloadAfter)
{
    ReaderArgs args;
    args.row = ReaderInput::rowJson(row);
    args.folder = folder;
    // Without an index the reader gets the one message and no neighbours. With one, `args.rows`
    // and the index must come from the same `threads()` order.
    if (index) {
        for (const MailThread &thread : m_model->threads())
            args.rows.emplace_back(ReaderInput::rowJson(thread.head()));
        args.index = *index;
    }
    kDetach(pushPage(kMakeScreen(args), reloadAfter), QStringLiteral("reading mail"));
}

QCoro::Task<void> HomeScreen::pushPage(QWidget *page, bool reloadAfter)
{
    QPointer<HomeScreen> self(this);
    KNavigator *navigator = KNavigator::of(this);
    if (!navigator) {
        // No navigator has taken the page over, so it has to be deleted here.
        delete page;
        co_return;
    }
    try {
        QCoro::Task<QVariant> showing = navigator->push(page);
        co_await std::move(showing);
    } catch (...) {
        // A page that could not be shown has nothing to reload.
    }
    if (self && reloadAfter)
        reloadQuietly();
}

void HomeScreen::compose()
{
    kDetach(pushPage(kMakeScreen(ComposeInput{}), true), QStringLiteral("writing mail"));
}

QCoro::Task<void> HomeScreen::openDraft(MailRow row)
{
    QPointer<HomeScreen> self(this);
    ComposeInput input;
    // Only a real uid ties the composer to an existing draft.
    if (row.uid > 0)
        input.draftUid = row.uid;
    try {
        MailApi api;
        QCoro::Task<MailMessage> reading = api.message(row.uid, QStringLiteral("INBOX.Drafts"));
        const MailMessage draft = co_await std::move(reading);
        if (!self)
            co_return;
        input.to = draft.to;
        input.cc = draft.cc;
        input.bcc = draft.bcc;
        input.subject = draft.subject;
        input.bodyHtml = draft.html.isEmpty() ? draft.text : draft.html;
    } catch (...) {
        // If the draft cannot be read, the composer still opens with the subject from the list
        // row.
        if (!self)
            co_return;
        input.subject = row.subject;
    }
    QCoro::Task<void> showing = pushPage(kMakeScreen(input), true);
    co_await std::move(showing);
}

void HomeScreen::openUid(qint64 uid, QString folder)
{
    kDetach(openUidTask(uid, std::move(folder)), QStringLiteral("opening a new mail"));
}

QCoro::Task<void> HomeScreen::openUidTask(qint64 uid, QString folder)
{
    QPointer<HomeScreen> self(this);
    try {
        MailApi api;
        QCoro::Task<MessagesPage> reading = api.messages(folder, 1, std::nullopt, false);
        const MessagesPage page = co_await std::move(reading);
        if (!self || page.rows.isEmpty())
            co_return;
        MailRow row = page.rows.first();
        for (const MailRow &each : page.rows) {
            if (each.uid == uid)
                row = each;
        }
        // The message may come from a folder other than the one on screen. `resizeEvent()` reads
        // this field when it moves the pane's message to a page.
        row.folder = folder;
        if (m_wide)
            showPaneRow(row);
        else
            pushReader(row, folder, std::nullopt, true);
    } catch (...) {
        // A notification that cannot be opened ends quietly.
    }
}

// Keys and layout.

void HomeScreen::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_F5 ||
        (event->key() == Qt::Key_R && (event->modifiers() & Qt::ControlModifier))) {
        refresh();
        event->accept();
        return;
    }
    KScreen::keyPressEvent(event);
}

void HomeScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    const bool wide = width() >= kWideFrom;
    // `m_layoutKnown` makes the first resize build the layout even if `m_wide` already has the
    // right value; later ones rebuild only when the width crosses `kWideFrom`.
    if (!m_layoutKnown || wide != m_wide) {
        const bool narrowed = m_layoutKnown && !wide;
        m_layoutKnown = true;
        m_wide = wide;
        // The narrow layout has no pane, so the open message moves to a pushed reader. The row is
        // copied before the reset, and the push waits for the next turn so that no page is pushed
        // in the middle of a resize.
        if (narrowed && m_paneRow) {
            const MailRow row = *m_paneRow;
            const QString folder = row.folder.isEmpty() ? m_folder : row.folder;
            m_paneRow.reset();
            m_model->setActiveUid(0);
            QPointer<HomeScreen> self(this);
            KTimers::singleShot(std::chrono::milliseconds(0), this, [self, row, folder] {
                if (self)
                    self->pushReader(row, folder, std::nullopt, false);
            });
        }
        rebuild();
    }
    // Needed on every resize, since the place depends on the size even when the layout stays the
    // same.
    placeFab();
}

} // namespace velmail
