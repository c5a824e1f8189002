/*
 * Loads a paged, filtered list from one endpoint and draws it from the state that the last applied
 * answer left. The filter handlers change the tab, type, sort or search text and call reload().
 * load() and loadMore() both lead into runLoad(), which fetches a page, drops the answer if its
 * ticket is no longer current and otherwise hands it to applyPage(). That stores the page, feeds
 * the row model and the translation tracker, and redraws. The widgets must be built before the
 * first render(), because the render functions use them without null checks.
 */
#include "screens/home/notifications_screen.h"
#include "core/attempt.h"
#include "core/json_shape.h"
#include "l10n/failure_text.h"
#include "screens/home/notification_rows.h"

#include "core/api.h"
#include "core/api_error.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "screens/home/home_model.h"
#include "screens/home/home_type.h"
#include "screens/home/home_widgets.h"
#include "screens/home/model/endpoints.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

// Quiet time after the last change of the search text. Three letters typed 200 ms apart give one
// request, 500 ms after the third.
constexpr std::chrono::milliseconds kNotifSearchDelay{500};
// The fields a translation refresh may overwrite in rows already shown.
const QStringList kTranslatedFields{QStringLiteral("title"), QStringLiteral("body")};
const QString kWatchField = QStringLiteral("translation_watch");

// Trimming makes a text of blanks count as no search: no "q" is sent and the clear button does not
// appear for it.
QString searchQuery(const QString &text)
{
    return text.trimmed();
}

} // namespace

NotificationsScreen::NotificationsScreen(QWidget *parent) : KScreen(parent)
{
    setObjectName(QStringLiteral("NotificationsScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    m_searchDelay = KTimers::make(this);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(kNotifSearchDelay);
    connect(m_searchDelay, &KTimer::timeout, this, [this] { reload(); });
    m_translations = new KReaderTranslationRefresh(this, [this] { return refreshTranslations(); });
    buildFrame();
    // m_loading starts true and there is no page yet, so this first render() shows the loading
    // view.
    render();
}

NotificationsScreen::~NotificationsScreen()
{
    m_searchDelay->stop();
}

// The rows live in the model, so what this refers to changes when the next page is applied.
const kjson::Array &NotificationsScreen::items() const
{
    return m_rows->rowsModel()->rows();
}

bool NotificationsScreen::watchingTranslations() const
{
    return m_translations->watching();
}

// The texts come with the server's page; until the first one is applied every label is empty.
QString NotificationsScreen::label(std::string_view key) const
{
    return m_page ? m_page->label(key) : QString();
}

QString NotificationsScreen::searchText() const
{
    return searchQuery(m_search->text());
}

// Builds each control once and empty. Tabs, menu entries and label texts arrive with the first
// page and are filled in by renderHead().
void NotificationsScreen::buildFrame()
{
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("notif"));
    m_bar = frame.bar;
    m_bar->setTitle(S::t(QStringLiteral("notif_title")));
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("notif-loading"));
    m_scroll = frame.scroll;

    auto *content = new QWidget;
    QVBoxLayout *column = khome::column(content, 12);
    column->setContentsMargins(12, 12, 12, 32);
    // The hero is replaced whenever the head changes; a slot of its own keeps its place above the
    // tabs.
    m_heroSlot = khome::column(new QWidget);
    column->addWidget(m_heroSlot->parentWidget());
    m_tabs = new KTabStrip;
    m_tabs->setObjectName(QStringLiteral("notif_tabs"));
    connect(m_tabs, &KTabStrip::changed, this, &NotificationsScreen::selectTab);
    column->addWidget(m_tabs);

    m_filters = new QWidget;
    m_filterGrid = new QGridLayout(m_filters);
    m_filterGrid->setContentsMargins(0, 0, 0, 0);
    m_filterGrid->setSpacing(KTheme::kSpaceS);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("notif_search"));
    connect(m_search, &KSearchField::changed, this, [this] {
        // Changes made by the screen itself are ignored; otherwise the emptying in clearFilters()
        // could start a delayed load on top of its own reload().
        if (m_filling)
            return;
        m_searchDelay->stop();
        m_searchDelay->start();
        updateClear();
    });
    connect(m_search, &KSearchField::submitted, this, [this] {
        // Submitting searches at once; a timer left running would send the same search again
        // shortly after.
        m_searchDelay->stop();
        updateClear();
        reload();
    });
    m_typeMenu = new QComboBox;
    m_typeMenu->setObjectName(QStringLiteral("notif_type"));
    // QComboBox emits activated only for a choice by the user, so refilling the menus in
    // renderHead() starts no load.
    connect(m_typeMenu, &QComboBox::activated, this,
            [this](int index) { setType(m_typeMenu->itemData(index).toString()); });
    m_sortMenu = new QComboBox;
    m_sortMenu->setObjectName(QStringLiteral("notif_sort"));
    connect(m_sortMenu, &QComboBox::activated, this,
            [this](int index) { setSort(m_sortMenu->itemData(index).toString()); });
    auto *filterBody = new QWidget;
    QVBoxLayout *filterColumn = khome::column(filterBody, 8);
    filterColumn->addWidget(m_filters);
    auto *clear = new QPushButton;
    clear->setObjectName(QStringLiteral("notif_clear"));
    clear->setFlat(true);
    connect(clear, &QPushButton::clicked, this, &NotificationsScreen::clearFilters);
    m_clear = clear;
    filterColumn->addWidget(m_clear, 0, Qt::AlignRight);
    KPanelParams panel;
    panel.child = filterBody;
    auto *filterPanel = new KPanel(panel);
    filterPanel->setObjectName(QStringLiteral("notif_filters"));
    column->addWidget(filterPanel);

    m_rows = new NotifRowsView(content);
    connect(m_rows, &NotifRowsView::opened, this, [this](int index) {
        kDetach(openRecord(index), QStringLiteral("opening a notification"));
    });
    // A type chosen in a row filters just as the menu does. The menu's selection follows once a
    // page is applied, because renderHead() compares m_type.
    connect(m_rows, &NotifRowsView::typeChosen, this, &NotificationsScreen::setType);
    column->addWidget(m_rows);

    auto *emptyBody = new QWidget;
    QVBoxLayout *emptyColumn = khome::column(emptyBody, 8);
    emptyColumn->addWidget(khome::icon(QStringLiteral("notifications_none"), 36, KRole::kTextMuted),
                           0, Qt::AlignHCenter);
    m_emptyText = new KHomeText(QString(), home_type::kBuildFrameEmptyTextNormalPx, QFont::Normal,
                                KRole::kTextMuted, 0);
    m_emptyText->setObjectName(QStringLiteral("notif_empty_text"));
    m_emptyText->setAlignment(Qt::AlignHCenter);
    emptyColumn->addWidget(m_emptyText);
    m_empty = new KCard(emptyBody, QMargins(28, 28, 28, 28));
    m_empty->setObjectName(QStringLiteral("notif_empty"));
    column->addWidget(m_empty);

    m_moreRow = new QWidget;
    QHBoxLayout *moreLayout = khome::row(m_moreRow, 8);
    m_moreButton = new KActionButton(KHeroAction{S::t(QStringLiteral("common_load_more")),
                                                 KIcons::named(QStringLiteral("expand_more")),
                                                 [this] { loadMore(); }, KActionKind::Outline},
                                     true);
    m_moreButton->setObjectName(QStringLiteral("notif_more"));
    m_moreSpinner = new KLoading;
    m_moreSpinner->setObjectName(QStringLiteral("notif_more_spinner"));
    moreLayout->addStretch(1);
    moreLayout->addWidget(m_moreButton);
    moreLayout->addWidget(m_moreSpinner);
    moreLayout->addStretch(1);
    column->addWidget(m_moreRow);
    column->addStretch(1);
    frame.scroll->setWidget(content);
    placeFilters();
}

// ---- loading

QCoro::Task<kjson::Object> NotificationsScreen::fetchPage(int page)
{
    // Values at their default are left out of the query. With tab "all", no type, sort "asc" and
    // the text " tax ", page 2 is asked for as tab=all, sort=asc, q=tax, page=2 and
    // translation_watch=1.
    kjson::Object query;
    query["tab"] = kjson::jstr(m_tab);
    if (!m_type.isEmpty())
        query["type"] = kjson::jstr(m_type);
    if (m_sort != u"desc")
        query["sort"] = kjson::jstr(m_sort);
    const QString q = searchText();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    query["page"] = page;
    query["translation_watch"] = "1";
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::home::endpoints::kNotificationsPage.url(), query);
    co_return co_await std::move(request);
}

// Keeps only the rows of the answer. Head and hasMore are dropped, so a translation refresh cannot
// change them.
QCoro::Task<kjson::Array> NotificationsScreen::fetchRows(int page)
{
    QCoro::Task<kjson::Object> request = fetchPage(page);
    const kjson::Object answer = co_await std::move(request);
    kjson::Array rows;
    for (const kjson::Object &item : kjson::objects(answer, "items"))
        rows.push_back(item);
    co_return rows;
}

QCoro::Task<void> NotificationsScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> running = runLoad(ticket, false);
    co_await std::move(running);
}

void NotificationsScreen::loadMore()
{
    // Needs a first page, no further page already on its way and a server that reported more;
    // otherwise the call does nothing.
    if (!m_page || m_loadingMore || !m_page->hasMore)
        return;
    runLoad(nextTicket(), true);
}

// Runs one load from request to screen. With `more` it asks for the page after the last applied
// one, otherwise for page 1. A failed request is dealt with here and does not reach the caller.
QCoro::Task<void> NotificationsScreen::runLoad(KLoadTicket ticket, bool more)
{
    if (more) {
        m_loadingMore = true;
        renderMore();
    } else {
        // The loading view appears only while there is no page; a reload leaves the present rows
        // visible until its answer is applied.
        m_loading = !m_page;
        m_error = nullptr;
        if (m_loading)
            render();
    }
    // m_loadedPage moves only in applyPage(). If page 3 fails, it stays 2 and the next "load more"
    // asks for page 3 again.
    const int page = more ? m_loadedPage + 1 : 1;
    QCoro::Task<kjson::Object> request = fetchPage(page);
    KOutcome<kjson::Object> answer = co_await kAttempt(std::move(request));
    // A newer load has taken over. Going on would end its loading state early or put older rows
    // over its own.
    if (!ticket)
        co_return;
    // Both flags are cleared whatever kind of load this was: a reload that overtook a "load more"
    // is the one that must take down its spinner.
    m_loading = false;
    m_loadingMore = false;
    if (!answer) {
        // With nothing to show yet, the failure takes the whole body, and its pane offers a retry.
        if (!m_page) {
            m_error = answer.failure();
            render();
            co_return;
        }
        if (const KApiError *error = answer.failureAs<KApiError>())
            KSnackBar::show(this, error->message(), KSnackTone::Failure);
        // Brings the button back in place of the spinner, so that a failed further page can be
        // asked for again.
        renderMore();
        co_return;
    }
    applyPage(answer.take(), page, more);
}

void NotificationsScreen::applyPage(kjson::Object answer, int page, bool more)
{
    // Repeated from runLoad() because this method is public and may run without it.
    m_loading = false;
    m_loadingMore = false;
    m_error = nullptr;
    kjson::Array fresh;
    for (const kjson::Object &item : kjson::objects(answer, "items"))
        fresh.push_back(item);
    // Head and hasMore come from the newest page, while the rows of earlier pages are kept only in
    // the model.
    m_page = area::home::NotificationsPage::fromJson(answer);
    NotifRowsModel *rows = m_rows->rowsModel();
    if (more)
        rows->appendRows(fresh);
    else
        rows->setRows(fresh);
    m_loadedPage = page;
    // Noted page by page, so that refreshTranslations() can fetch just the pages with waiting
    // rows. The watch is on only while a row still waits.
    m_pages.record(page, fresh, kWatchField);
    m_translations->watch(m_pages.isWaiting());
    // A further page arrives while the list is already showing, so its parts are enough. A first
    // page needs the full render() to replace the loading view or the error pane.
    if (more) {
        renderHead();
        renderRows();
        renderMore();
    } else {
        render();
    }
}

// ---- actions

void NotificationsScreen::selectTab(const QString &key)
{
    // Also ends the round trip if setSelected() below reports the change back: m_tab is set before
    // it, so the second call stops here.
    if (key == m_tab)
        return;
    m_tab = key;
    m_tabs->setSelected(key);
    reload();
}

void NotificationsScreen::setType(const QString &type)
{
    m_type = type;
    updateClear();
    reload();
}

void NotificationsScreen::setSort(const QString &sort)
{
    // An empty value becomes "desc", the default that fetchPage() leaves out and updateClear()
    // does not count as a filter.
    m_sort = sort.isEmpty() ? QStringLiteral("desc") : sort;
    updateClear();
    reload();
}

void NotificationsScreen::clearFilters()
{
    // A search still waiting would otherwise follow the reload() below with a second load. The tab
    // is not a filter here and stays as it is.
    m_searchDelay->stop();
    m_filling = true;
    m_search->clear();
    m_filling = false;
    m_type.clear();
    m_sort = QStringLiteral("desc");
    updateClear();
    reload();
}

// Static and with its own list of ids, so the request needs nothing of the screen and may outlast
// it.
QCoro::Task<void> NotificationsScreen::postRead(QList<qint64> ids)
{
    kjson::Array list;
    for (const qint64 id : ids)
        list.push_back(id);
    kjson::Object body;
    body["action"] = "read";
    body["ids"] = std::move(list);
    try {
        QCoro::Task<kjson::Object> request =
            KApi::instance().post(area::home::endpoints::kNotificationsPage.url(), std::move(body));
        co_await std::move(request);
    } catch (...) {
        // The row stays read and the badge lowered until the next load says otherwise.
    }
}

QCoro::Task<void> NotificationsScreen::openRecord(int index)
{
    NotifRowsModel *rows = m_rows->rowsModel();
    // The index comes from outside and a row may be something other than an object; both are
    // checked before the record is read.
    if (index < 0 || index >= rows->rowCount() || !rows->rows().at(size_t(index)).is_object())
        co_return;
    // A copy held by the coroutine: `ids` below refers into it, and it stays valid while
    // openNotice() is awaited, even if the rows change.
    const area::home::NotificationRecord record = rows->record(index);
    if (record.archived)
        co_return;
    const QList<qint64> &ids = record.ids;
    // An unread row with the ids 7, 8 and 9 lowers the badge by 3 and posts all three in one
    // request. A row without ids is neither marked nor counted.
    if (!record.read && !ids.isEmpty()) {
        rows->markRead(index);
        KHub::instance().bump(-qint64(ids.size()));
        kDetach(postRead(ids), QStringLiteral("marking a notification read"));
    }
    const QString route = record.route.trimmed();
    // These rows have no target to open. The check comes after the marking, so opening them still
    // makes them read.
    if (route.isEmpty() || route == u"none" || route == u"notification")
        co_return;
    co_await KNav::instance().openNotice(route, record.targetId, record.webUrl, record.targetArgs);
}

QCoro::Task<void> NotificationsScreen::markAll()
{
    // The screen can be closed during any wait below, so the guard is checked after the post,
    // after the hub refresh and before the snack bar.
    QPointer<NotificationsScreen> guard(this);
    try {
        kjson::Object body;
        body["action"] = "read_all";
        QCoro::Task<kjson::Object> request =
            KApi::instance().post(area::home::endpoints::kNotificationsPage.url(), std::move(body));
        co_await std::move(request);
        if (!guard)
            co_return;
        co_await KHub::instance().refresh();
        if (!guard)
            co_return;
        // Taking a new ticket makes older loads stale, so an answer from before the marking cannot
        // bring back unread rows.
        QCoro::Task<void> reloading = runLoad(nextTicket(), false);
        co_await std::move(reloading);
    } catch (const KApiError &error) {
        if (guard)
            KSnackBar::show(this, kFailureText(error), KSnackTone::Failure);
    } catch (...) {
        // Nothing is said for other failures; the list stays as it was.
    }
}

QCoro::Task<void> NotificationsScreen::refreshTranslations()
{
    // Both callbacks are locals of the coroutine and so live until the awaited refresh has ended.
    const KReaderTranslationPages::Apply apply =
        [this](const QList<std::pair<QString, kjson::Object>> &updates) {
            m_rows->rowsModel()->updateTranslations(updates, kTranslatedFields);
        };
    const KReaderTranslationPages::Fetch fetch = [this](int page) { return fetchRows(page); };
    QCoro::Task<bool> refreshing = m_pages.refreshFor(this, apply, fetch, kWatchField);
    const bool current = co_await std::move(refreshing);
    // A refresh that is no longer current leaves the watch alone, since its view of the waiting
    // rows may be outdated.
    if (current)
        m_translations->watch(m_pages.isWaiting());
}

// ---- views

void NotificationsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    placeFilters();
}

void NotificationsScreen::placeFilters()
{
    const QWidget *top = window();
    // The width of the whole window decides, not that of this screen, which is only the fallback.
    const int mode = (top ? top->width() : width()) >= khome::kDeskFrom ? 1 : 0;
    // Resizing calls this often, but the grid is rebuilt only when the limit is crossed.
    // m_filterMode starts at -1, so the first call lays it out in either case.
    if (mode == m_filterMode)
        return;
    m_filterMode = mode;
    for (QWidget *w : {static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_typeMenu),
                       static_cast<QWidget *>(m_sortMenu)})
        m_filterGrid->removeWidget(w);
    // Stretches outlast the widgets. Without the reset, the third column would keep its 2 in the
    // narrow layout and hold an empty strip.
    for (int c = 0; c < 3; ++c)
        m_filterGrid->setColumnStretch(c, 0);
    if (mode == 1) {
        m_filterGrid->addWidget(m_search, 0, 0);
        m_filterGrid->addWidget(m_typeMenu, 0, 1);
        m_filterGrid->addWidget(m_sortMenu, 0, 2);
        // The wide layout is one row shared 4:3:2, so 900 px give about 400, 300 and 200. The
        // narrow one puts the search across both columns, with the menus below at 3:2.
        m_filterGrid->setColumnStretch(0, 4);
        m_filterGrid->setColumnStretch(1, 3);
        m_filterGrid->setColumnStretch(2, 2);
    } else {
        m_filterGrid->addWidget(m_search, 0, 0, 1, 2);
        m_filterGrid->addWidget(m_typeMenu, 1, 0);
        m_filterGrid->addWidget(m_sortMenu, 1, 1);
        m_filterGrid->setColumnStretch(0, 3);
        m_filterGrid->setColumnStretch(1, 2);
    }
}

void NotificationsScreen::updateClear()
{
    static_cast<QPushButton *>(m_clear)->setText(label("clear"));
    m_clear->setVisible(!m_type.isEmpty() || m_sort != u"desc" || !searchText().isEmpty());
}

// Shows one of three views, in this order: loading, failure, list. The previous failure pane goes
// first, whichever view follows.
void NotificationsScreen::render()
{
    if (m_errorPane) {
        m_body->removeWidget(m_errorPane);
        // Deleted later because the pane's own retry can lead straight back here through reload(),
        // while its handler is still running.
        m_errorPane->deleteLater();
    }
    const QString title = m_page ? m_page->head.title : QString();
    m_bar->setTitle(title.isEmpty() ? S::t(QStringLiteral("notif_title")) : title);
    if (m_loading) {
        m_body->setCurrentWidget(m_loadingView);
        return;
    }
    if (m_error) {
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("notif_error"));
        m_errorPane = pane;
        m_body->addWidget(pane);
        m_body->setCurrentWidget(pane);
        return;
    }
    BriselWorkHabits::instance().ready(this, HabitPage::notifications);
    m_body->setCurrentWidget(m_scroll);
    renderHead();
    renderRows();
    renderMore();
}

void NotificationsScreen::renderHead()
{
    const area::home::NotificationsHead head =
        m_page ? m_page->head : area::home::NotificationsHead();
    // A further page mostly repeats the head of the first: what it shows is built again only
    // when something it shows changed.
    auto shown = std::make_tuple(head, m_tab, m_type, m_sort, S::lang());
    if (m_hero && shown == m_headShown) {
        // The search text is not part of the comparison, so the clear button must be brought up to
        // date even when the head stays.
        updateClear();
        return;
    }
    m_headShown = shown;
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("notifications"), KRole::kInfo);
    params.title = head.title;
    params.subtitle = head.subtitle;
    params.accent = KRole::kInfo;
    params.softIcon = true;
    // The count is 64 bits wide and the action takes an int, hence the cap at 1 << 30:
    // 3,000,000,000 unread would be passed as 1,073,741,824.
    const qint64 unread = head.unread;
    if (unread > 0) {
        QPointer<NotificationsScreen> self(this);
        params.actions.append(KHeroAction{
            S::t(QStringLiteral("notif_mark_all")), KIcons::named(QStringLiteral("done_all")),
            [self] {
                if (self)
                    kDetach(self->markAll(), QStringLiteral("marking all read"));
            },
            KActionKind::Outline, int(std::min<qint64>(unread, 1 << 30))});
    }
    if (m_hero)
        m_hero->deleteLater();
    m_hero = new KPageHero(std::move(params));
    m_hero->setObjectName(QStringLiteral("notif_hero"));
    m_heroSlot->addWidget(m_hero);

    QList<KTab> tabs;
    for (const area::home::NotificationsChoice &tab : head.tabs)
        tabs.append(KTab{tab.value, tab.label, QIcon(), std::nullopt});
    m_tabs->setTabs(tabs);
    m_tabs->setSelected(m_tab);
    m_tabs->setVisible(!tabs.isEmpty());

    m_filling = true;
    m_search->setPlaceholderText(label("search"));
    m_typeMenu->clear();
    int typeIndex = -1;
    for (const area::home::NotificationsChoice &type : head.types) {
        const QString &value = type.value;
        m_typeMenu->addItem(KIcons::named(QStringLiteral("sell")), type.label, value);
        if (value == m_type)
            typeIndex = m_typeMenu->count() - 1;
    }
    // When the chosen type is not among the entries, the one with an empty value is selected; if
    // that is missing too, findData() gives -1 and nothing is.
    if (typeIndex < 0)
        typeIndex = m_typeMenu->findData(QString());
    m_typeMenu->setCurrentIndex(typeIndex);
    m_sortMenu->clear();
    for (const area::home::NotificationsChoice &sort : head.sorts)
        m_sortMenu->addItem(sort.label, sort.value);
    m_sortMenu->setCurrentIndex(m_sortMenu->findData(m_sort));
    m_filling = false;
    updateClear();
    m_emptyText->setText(label("empty"));
}

void NotificationsScreen::renderRows()
{
    m_rows->rowsModel()->setLabels({label("read_at"), label("unread"), label("archived")});
    // Counts all rows in the model, not those of the last answer: an empty further page does not
    // bring up the empty card.
    m_empty->setVisible(m_rows->rowsModel()->rowCount() == 0);
}

void NotificationsScreen::renderMore()
{
    // While a further page loads, m_page is still the one before it, so the row stays visible and
    // the spinner can take the button's place.
    const bool hasMore = m_page && m_page->hasMore;
    m_moreRow->setVisible(hasMore);
    m_moreButton->setVisible(!m_loadingMore);
    m_moreButton->setEnabled(!m_loadingMore);
    m_moreSpinner->setVisible(m_loadingMore);
}
