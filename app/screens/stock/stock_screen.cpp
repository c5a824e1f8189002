/*
 * Shows a paged stock list that can be searched, filtered, sorted and narrowed by type, with one
 * query object behind it all. User input changes m_query and starts a load; the answer lands in
 * m_page and m_items, and render() draws from those. Three paths fetch data: load() takes page
 * one, runLoadMore() appends the next page, and runReloadKeepingPages() refreshes what is loaded
 * after another screen closes. Each holds a ticket and drops its answer if the ticket no longer
 * holds when the request returns. The same items feed a table and a row list, and the window's
 * width decides which of them is visible.
 */
#include "screens/stock/stock_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/error_hook.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/stock/model/endpoints.h"
#include "screens/stock/model/stock_args.h"
#include "screens/stock/stock_table.h"
#include "screens/stock/stock_thumb.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/record_list.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/navigator.h"
#include "ui/runtime/screen_frame.h"
#include "ui/runtime/snack_bar.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Quiet time after the last edit of the search text before the list is asked for. Edits at 0, 300
// and 600 ms lead to one request, at about 1100 ms.
constexpr std::chrono::milliseconds kSearchDelay{500};
// Gap between the create button and the screen's right and bottom edges, used in
// placeCreateButton().
constexpr int kCreateMargin = 16;
/// Room at the end of the list so that the create button leaves the last row readable.
constexpr int kCreateRoom = 88;

// Returns the raw answer, so that the reload of several pages can join them before reading the
// items. The query is taken by value: the coroutine keeps its own copy, and later changes to the
// screen's m_query do not reach a request under way.
QCoro::Task<kjson::Object> fetchStockPage(KStockQuery query, int page)
{
    QCoro::Task<kjson::Object> request =
        KApi::instance().get(area::stock::endpoints::kStockPage.url(), query.forPage(page));
    co_return co_await std::move(request);
}

/// One list page, read (a list member of another kind fails like the request).
QCoro::Task<StockPage> fetchListPage(KStockQuery query, int page)
{
    QCoro::Task<kjson::Object> request = fetchStockPage(std::move(query), page);
    const kjson::Object answer = co_await std::move(request);
    co_return StockPage::fromJson(answer);
}

/// A column filling `host` edge to edge.
QVBoxLayout *flatColumn(QWidget *host, int spacing = 0)
{
    // The layout is installed on `host`, which is why the render methods can later add chips
    // through `host->layout()`.
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

} // namespace

namespace {

// Full and appended renders both build their rows here, one per item and in the same order, so the
// two look alike.
QList<KRecordRowData> recordRows(const QList<StockListItem> &items, const StockLabels &labels)
{
    QList<KRecordRowData> rows;
    rows.reserve(items.size());
    for (const StockListItem &item : items)
        rows.append(kStockRecordRow(item, labels));
    return rows;
}

} // namespace

// ---- StockScreen

StockScreen::StockScreen(QString stockType, bool lockType, bool embedded, QWidget *parent)
    : KScreen(parent), m_initialType(std::move(stockType)), m_lockType(lockType),
      m_embedded(embedded)
{
    setObjectName(QStringLiteral("StockScreen"));
    m_query.type = m_initialType;
    // With a page shown, a failed load leaves it as it was and says nothing.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // The timer is made before buildFrame(), which connects the search field to slots that use it.
    m_searchDelay = KTimers::make(this);
    m_searchDelay->setSingleShot(true);
    m_searchDelay->setInterval(kSearchDelay);
    connect(m_searchDelay, &KTimer::timeout, this, [this] { reload(); });
    buildFrame();
    // There is no page yet, so this first call shows the loading pane and hides the create button.
    render();
}

// Stops a pending search first, so that no delayed reload() starts while the screen is being taken
// down.
StockScreen::~StockScreen()
{
    m_searchDelay->stop();
}

void StockScreen::buildFrame()
{
    KScreenFrameOptions options;
    options.bar = !m_embedded;
    const KScreenFrame frame = kScreenFrame(this, QStringLiteral("stock"), options);
    // An embedded screen asks for no bar. m_title is then not set here, and render() tests it
    // before writing the heading.
    if (frame.bar) {
        m_title = frame.bar->titleLabel();
        m_title->setObjectName(QStringLiteral("stock-title"));
    }
    m_body = frame.body;
    m_loadingView = frame.loading;
    m_loadingView->setObjectName(QStringLiteral("stock-loading"));
    m_scroll = frame.scroll;

    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("stock-content"));
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(KTheme::kSpaceM, KTheme::kSpaceM, KTheme::kSpaceM, kCreateRoom);
    column->setSpacing(KTheme::kSpaceM);

    // An empty place at the top of the column; renderHero() puts a new hero in it on every full
    // render.
    m_heroSlot = new QVBoxLayout;
    m_heroSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_heroSlot);

    // Search panel: the search field and the type chips.
    auto *searchBody = new QWidget;
    QVBoxLayout *searchColumn = flatColumn(searchBody, KTheme::kSpaceS);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("stock-search"));
    connect(m_search, &KSearchField::changed, this, &StockScreen::setSearchText);
    connect(m_search, &KSearchField::submitted, this, &StockScreen::submitSearch);
    searchColumn->addWidget(m_search);
    m_typeChipsHost = new QWidget;
    m_typeChipsHost->setObjectName(QStringLiteral("stock-types"));
    flatColumn(m_typeChipsHost);
    searchColumn->addWidget(m_typeChipsHost);
    KPanelParams panel;
    panel.child = searchBody;
    panel.padding = QMargins(12, 12, 12, 12);
    auto *searchPanel = new KPanel(panel);
    searchPanel->setObjectName(QStringLiteral("stock-search-panel"));
    column->addWidget(searchPanel);

    // Stands in for the list while no type has been settled: render() shows either this hint or
    // m_listPart, according to the page's `scoped` flag.
    m_pickType =
        new KAlert(QString(), KStockLook::kBlue, KIcons::named(QStringLiteral("touch_app")));
    m_pickType->setObjectName(QStringLiteral("stock-pick-type"));
    column->addWidget(m_pickType);

    // The list part: filter counters, the table or the rows, "load more".
    m_listPart = new QWidget;
    m_listPart->setObjectName(QStringLiteral("stock-list-part"));
    QVBoxLayout *listColumn = flatColumn(m_listPart, KTheme::kSpaceM);
    m_filtersHost = new QWidget;
    flatColumn(m_filtersHost);
    listColumn->addWidget(m_filtersHost);

    m_table = new KStockTable;
    m_table->setObjectName(QStringLiteral("stock-table"));
    connect(m_table, &KStockTable::activated, this, [this](qint64 id) { openItem(id); });
    connect(m_table, &KStockTable::sortRequested, this, &StockScreen::sortBy);
    m_tableCard = new KAccentCard(m_table);
    m_tableCard->setObjectName(QStringLiteral("stock-table-card"));
    listColumn->addWidget(m_tableCard);

    m_rows = new KRecordListView;
    m_rows->setObjectName(QStringLiteral("stock-rows"));
    // The view never scrolls by itself: fitRows() makes it as tall as its content and the page's
    // scroll area moves it. The event filter below catches width changes, which can alter that
    // height.
    m_rows->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_rows->viewport()->installEventFilter(this);
    connect(m_rows, &KRecordListView::activated, this,
            [this](const QString &key) { openItem(key.toLongLong()); });
    // Both ways of changing the rows, a full reset and an append, measure the height again;
    // otherwise new rows would be cut off at the old fixed height.
    connect(m_rows->recordModel(), &QAbstractItemModel::modelReset, this, &StockScreen::fitRows);
    connect(m_rows->recordModel(), &QAbstractItemModel::rowsInserted, this, &StockScreen::fitRows);
    listColumn->addWidget(m_rows);

    m_emptyText = kPlainLabel(QString());
    m_emptyText->setObjectName(QStringLiteral("stock-empty-text"));
    m_emptyText->setAlignment(Qt::AlignCenter);
    m_emptyText->setWordWrap(true);
    m_emptyText->setStyleSheet(QStringLiteral("color: %1;").arg(KTheme::kMuted.name()));
    m_empty = new KCard(m_emptyText, QMargins(24, 32, 24, 32));
    m_empty->setObjectName(QStringLiteral("stock-empty"));
    listColumn->addWidget(m_empty);

    // Holds the button and the spinner side by side; renderMore() shows one of them at a time.
    m_more = new QWidget;
    m_more->setObjectName(QStringLiteral("stock-more-row"));
    auto *moreLayout = new QHBoxLayout(m_more);
    moreLayout->setContentsMargins(0, 0, 0, 0);
    m_moreButton = new KActionButton(KHeroAction{S::t(QStringLiteral("common_more")),
                                                 KIcons::named(QStringLiteral("expand_more")),
                                                 [this] { loadMore(); }, KActionKind::Outline},
                                     true);
    m_moreButton->setObjectName(QStringLiteral("stock-more"));
    moreLayout->addStretch(1);
    moreLayout->addWidget(m_moreButton);
    m_moreSpinner = new KLoading;
    m_moreSpinner->setObjectName(QStringLiteral("stock-more-spinner"));
    moreLayout->addWidget(m_moreSpinner);
    moreLayout->addStretch(1);
    listColumn->addWidget(m_more);

    column->addWidget(m_listPart);
    column->addStretch(1);
    m_scroll->setWidget(m_content);

    // The parent is the screen and not the scrolled content, so the button floats over the list
    // and stays put while it scrolls. It therefore has no layout and is positioned by
    // placeCreateButton().
    m_create = new KActionButton(KHeroAction{S::t(QStringLiteral("stock_new")),
                                             KIcons::named(QStringLiteral("add"), Qt::white),
                                             [this] { create(); }, KActionKind::Primary},
                                 false, this);
    m_create->setObjectName(QStringLiteral("stock-create"));
    m_create->hide();
}

// Gives an empty string until the first page has arrived, since the texts come with the page.
QString StockScreen::label(std::string_view key) const
{
    return m_page ? m_page->labels(key) : QString();
}

// Measures the top-level window rather than this screen, so a screen embedded in a narrow pane of
// a wide window still counts as wide. Its own width is used only when there is no window to ask.
bool StockScreen::wide() const
{
    const QWidget *top = window();
    return (top ? top->width() : width()) >= KTheme::kBreakpointWide;
}

// Reads the card's own hidden flag, so the answer does not depend on whether the screen around it
// is on display.
bool StockScreen::showsTable() const
{
    return m_tableCard && !m_tableCard->isHidden();
}

// ---- loading

QCoro::Task<void> StockScreen::load(KLoadTicket ticket)
{
    // Only a load without a page counts as loading and brings up the loading pane. A reload keeps
    // the old list on show until the answer is there.
    m_loading = !m_page.has_value();
    if (m_loading)
        render();
    QCoro::Task<StockPage> request = fetchListPage(m_query, 1);
    KOutcome<StockPage> outcome = co_await kAttempt(std::move(request));
    // The ticket is checked before any member is touched, so an overtaken request changes nothing.
    if (!ticket)
        co_return;
    m_loading = false;
    // Cleared here as well because a reload can overtake a running "load more", which then leaves
    // at its own ticket check without resetting the flag.
    m_loadingMore = false;
    if (!outcome) {
        // Without a page the failed-load pane shows (the base screen's); with one, nothing.
        if (!m_page)
            outcome.rethrow();
        KErrorHook::report(QStringLiteral("StockScreen"), outcome.failure());
        // Brings the "load more" button back if the reload had overtaken a request for the next
        // page.
        renderMore();
        co_return;
    }
    // A fresh first page replaces everything gathered so far, so the page counter and the items
    // start over with it.
    m_page = outcome.take();
    m_loadedPage = 1;
    m_items = m_page->items;
    render();
}

void StockScreen::loadMore()
{
    // A second tap while a page is on its way is ignored; otherwise the same page would be
    // requested twice.
    if (!m_page || m_loadingMore)
        return;
    runLoadMore(nextTicket());
}

QCoro::Task<void> StockScreen::runLoadMore(KLoadTicket ticket)
{
    m_loadingMore = true;
    renderMore();
    // With two pages loaded this asks for page 3. m_loadedPage moves on only after success, so a
    // failed try asks for the same page again.
    const int page = m_loadedPage + 1;
    QCoro::Task<StockPage> request = fetchListPage(m_query, page);
    KOutcome<StockPage> outcome = co_await kAttempt(std::move(request));
    if (!ticket)
        co_return;
    m_loadingMore = false;
    if (!outcome) {
        // The button comes back; the list stays as it was.
        KErrorHook::report(QStringLiteral("StockScreen"), outcome.failure());
        renderMore();
        co_return;
    }
    // m_page now describes the newest page, so hasMore() answers for the end of the list, while
    // m_items keeps the items of every page. Only the new items go to render(), which leaves the
    // existing rows alone.
    m_page = outcome.take();
    m_loadedPage = page;
    m_items += m_page->items;
    render(m_page->items);
}

void StockScreen::reloadKeepingPages()
{
    runReloadKeepingPages(nextTicket());
}

// Refreshes the list without falling back to page one: with three pages loaded it asks for three,
// then swaps the items in one go and puts the scroll position back. A failure keeps the old list
// and shows a message.
QCoro::Task<void> StockScreen::runReloadKeepingPages(KLoadTicket ticket)
{
    // Copies, because the search text, the filter or the page count may change while the pages
    // come in one after another. All pages of one reload thus belong to the same query.
    const KStockQuery query = m_query;
    const int pages = m_loadedPage;
    QCoro::Task<KStockReload> reload =
        stockReloadLoadedPages(pages, [query](int page) { return fetchStockPage(query, page); });
    KOutcome<KStockReload> outcome = co_await kAttempt(std::move(reload));
    if (!ticket)
        co_return;
    if (!outcome) {
        KErrorHook::report(QStringLiteral("StockScreen"), outcome.failure());
        m_loadingMore = false;
        renderMore();
        KSnackBar::show(this, S::t(QStringLiteral("common_error")), KSnackTone::Failure);
        co_return;
    }
    KStockReload result = outcome.take();
    if (!result.last)
        co_return;
    // Read after the requests, so it is where the user has scrolled to by now, and before
    // render(), which replaces the rows and may change the scroll range.
    const int offset = m_scroll->verticalScrollBar()->value();
    QList<StockListItem> items;
    items.reserve(result.items.size());
    for (const kjson::Object &item : result.items)
        items.append(StockListItem::fromJson(item));
    m_items = std::move(items);
    m_page = StockPage::fromJson(*result.last);
    // Taken from the last answer and not from `pages`, so the next "load more" goes on from the
    // page that really ended the list.
    m_loadedPage = int(m_page->page);
    m_loading = false;
    m_loadingMore = false;
    // This page did not come through load(), so the load cycle is told here that there is content
    // to keep.
    loadCycle().setHasContent(true);
    render();
    // Next turn of the event loop: the new rows are laid out by then.
    QTimer::singleShot(0, this, [this, ticket, offset] { restoreOffset(ticket, offset); });
}

// The ticket is tested again because a newer load may have started since the call was queued.
// Pending layout work is done first, as the bar's maximum depends on the content's height. If the
// list has become shorter, the offset is cut: 900 with a maximum of 600 gives 600.
void StockScreen::restoreOffset(KLoadTicket ticket, int offset)
{
    if (!ticket)
        return;
    if (QLayout *layout = m_content->layout())
        layout->activate();
    QScrollBar *bar = m_scroll->verticalScrollBar();
    bar->setValue(std::clamp(offset, 0, bar->maximum()));
}

// ---- actions

void StockScreen::setSearchText(const QString &text)
{
    // The query changes at once, only the request waits. Any other reload during the delay already
    // uses the new text.
    m_query.search = text;
    m_searchDelay->start();
}

void StockScreen::submitSearch(const QString &text)
{
    // Submitting does not wait, and the pending delayed reload is cancelled so the same search is
    // not sent twice.
    m_searchDelay->stop();
    m_query.search = text;
    reload();
}

void StockScreen::chooseType(const QString &key)
{
    // Choosing the current type again clears it. The filter goes back to "all" in either case, so
    // one picked under the old type is not carried over.
    m_query.type = key == m_query.type ? QString() : key;
    m_query.filter = QStringLiteral("all");
    reload();
}

void StockScreen::chooseFilter(const QString &value)
{
    m_query.filter = value;
    reload();
}

void StockScreen::sortBy(const QString &sort, const QString &direction)
{
    m_query.sort = sort;
    m_query.direction = direction;
    // The heading shows the new order right away, without waiting for the answer.
    m_table->setSort(sort, direction);
    reload();
}

// Opens the item's screen and waits until it is closed, then refreshes the loaded pages because
// the item may have changed there. A failed opening is reported and the refresh still runs.
QCoro::Task<void> StockScreen::openItem(qint64 id)
{
    // A row without an id names no item (there is no item 0).
    if (id < 1)
        co_return;
    // This screen may be destroyed while the item's screen is open, so no member may be used after
    // the wait until the guard has been checked.
    QPointer<StockScreen> guard(this);
    try {
        QCoro::Task<QVariant> pushed = kPushScreen(StockItemArgs{id});
        co_await std::move(pushed);
    } catch (...) {
        KErrorHook::report(QStringLiteral("StockScreen"), std::current_exception());
    }
    if (!guard)
        co_return;
    reloadKeepingPages();
}

// Takes one of two ways: the route named by the page, or the create screen of this app, which can
// return the new item's id. With an id, the list is refreshed and the new item opened.
QCoro::Task<void> StockScreen::create()
{
    if (!m_page)
        co_return;
    QPointer<StockScreen> guard(this);
    // Copied before the first wait, because m_page can be replaced or the screen destroyed while
    // the other screen is open.
    const QString route = m_page->createRoute;
    const kjson::Object args = m_page->createArgs;
    const QString url = m_page->createUrl;
    try {
        // The type "rudazo_boxes" goes to StockCreateArgs even if the page names a route; other
        // types do so only when the route is empty. The route's result is not used.
        if (m_query.type != u"rudazo_boxes" && !route.isEmpty()) {
            KOpenParams params;
            params.args = args;
            params.webUrl = url;
            QCoro::Task<QVariant> opened = KNav::instance().open(route, std::move(params));
            co_await std::move(opened);
            co_return;
        }
        QCoro::Task<QVariant> pushed = kPushScreen(StockCreateArgs{m_query.type, url});
        const QVariant result = co_await std::move(pushed);
        // No value means that there is nothing to show, so the list is left as it is.
        if (!guard || !result.isValid() || result.isNull())
            co_return;
        const qint64 id = result.toLongLong();
        // Awaited, so that the refresh is over before the item opens. The guard is then needed
        // again, since this was another wait.
        QCoro::Task<void> reloaded = runReloadKeepingPages(nextTicket());
        co_await std::move(reloaded);
        if (!guard || id <= 0)
            co_return;
        QCoro::Task<void> opened = openItem(id);
        co_await std::move(opened);
    } catch (...) {
        KErrorHook::report(QStringLiteral("StockScreen"), std::current_exception());
    }
}

// ---- rendering

void StockScreen::render(std::optional<QList<StockListItem>> appended)
{
    if (m_title) {
        const QString title = m_page ? m_page->title : QString();
        m_title->setText(title.trimmed().isEmpty() ? S::t(QStringLiteral("mod_stock")) : title);
    }
    if (!m_page) {
        m_body->setCurrentWidget(m_loadingView);
        m_create->hide();
        return;
    }
    m_body->setCurrentWidget(m_scroll);
    if (!appended) {
        renderHero();
        m_search->setPlaceholderText(label("search"));
        renderTypeChips();
    }
    const bool scoped = m_page->scoped;
    m_pickType->setVisible(!scoped);
    m_listPart->setVisible(scoped);
    if (auto *text = m_pickType->findChild<QLabel *>())
        text->setText(label("pick_type"));
    renderListPart(appended);
    renderMore();
    // The page must answer for the type now in the query, because create() combines the page's
    // route and URL with m_query.type.
    const bool canCreate = m_page->canCreate && m_page->stockType == m_query.type;
    m_create->setVisible(canCreate);
    placeCreateButton();
}

void StockScreen::renderHero()
{
    const StockPage &page = *m_page;
    QList<KStat> stats;
    // Within a type the counter shows that list's total, otherwise the total over all types. The
    // two counters after it appear only above zero.
    const qint64 total = page.scoped ? page.total : page.allTotal;
    const auto counter = [&stats](QString text, qint64 value, std::optional<QColor> color,
                                  const QString &icon) {
        KStat stat;
        stat.label = std::move(text);
        stat.value = QString::number(value);
        stat.color = color;
        if (!icon.isEmpty())
            stat.icon = KIcons::named(icon);
        stats.append(std::move(stat));
    };
    counter(S::t(QStringLiteral("stock_items")), total, std::nullopt, {});
    const qint64 moves = page.movementsToday;
    if (moves > 0)
        counter(label("movements_today"), moves, KStockLook::kBlue, QStringLiteral("swap_horiz"));
    const qint64 incoming = page.incomingParts;
    if (incoming > 0)
        counter(label("incoming"), incoming, KStockLook::kViolet, QStringLiteral("local_shipping"));
    auto *counters = new KStatChips(std::move(stats));
    counters->setObjectName(QStringLiteral("stock-counters"));

    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("warehouse"), KStockLook::kTeal);
    params.title = page.title;
    params.subtitle = page.subtitle;
    params.accent = KStockLook::kTeal;
    params.bottom = counters;
    // The button's action keeps its own copy of the address, as m_page is replaced by later loads.
    const QString webUrl = page.webUrl;
    if (!webUrl.isEmpty()) {
        params.actions.append({S::t(QStringLiteral("stock_open_web")),
                               KIcons::named(QStringLiteral("open_in_new")),
                               [webUrl] { kOpenWeb(webUrl); }, KActionKind::Outline});
    }
    // The old hero is deleted before the new one is added, so the slot never holds two.
    delete m_hero;
    m_hero = new KPageHero(std::move(params));
    m_hero->setObjectName(QStringLiteral("stock-hero"));
    m_heroSlot->addWidget(m_hero);
}

// Offers the types that have items. With counts A 5, B 0 and C 3 and no type chosen, A and C show;
// once C is chosen only C remains, and tapping it clears the type so both return. A locked type
// gets no chips, and the empty host is hidden.
void StockScreen::renderTypeChips()
{
    delete m_typeChips;
    QList<KStat> stats;
    QStringList keys;
    if (!m_lockType) {
        for (const StockTypeEntry &entry : m_page->types) {
            if (entry.count <= 0)
                continue;
            const QString &key = entry.key;
            if (!m_query.type.isEmpty() && key != m_query.type)
                continue;
            KStat stat;
            stat.label = entry.label + QStringLiteral("  ") + entry.countText;
            stat.color = KTheme::kPrimary;
            stat.icon = KIcons::of(entry.icon, KTheme::kPrimary,
                                   QString::fromLatin1(KStockLook::kMarkIcon));
            stat.selected = key == m_query.type;
            stat.onTap = [this, key] { chooseType(key); };
            stats.append(std::move(stat));
            keys.append(key);
        }
    }
    m_typeChipsHost->setVisible(!stats.isEmpty());
    m_typeChips = new KStatChips(std::move(stats));
    const QList<KChipButton *> chips = kStatChipsIn(m_typeChips);
    // `keys` was filled in step with `stats`, so chip i belongs to key i. The loop ends at the
    // shorter of the two lists.
    for (qsizetype i = 0; i < chips.size() && i < keys.size(); ++i)
        chips.at(i)->setObjectName(QStringLiteral("stock-type-") + keys.at(i));
    m_typeChipsHost->layout()->addWidget(m_typeChips);
}

void StockScreen::renderListPart(const std::optional<QList<StockListItem>> &appended)
{
    const StockPage &page = *m_page;
    if (!appended) {
        QList<KStat> stats;
        QStringList values;
        for (const StockFilter &entry : page.filters) {
            const QString value = entry.value;
            KStat stat;
            stat.label = entry.label;
            stat.value = QString::number(entry.count);
            // The "all" chip gets no colour of its own; the others use the page's colour, with
            // slate as the fallback.
            if (value != u"all")
                stat.color = KTheme::fromCss(entry.color, KTheme::kSlate);
            stat.selected = value == m_query.filter;
            stat.onTap = [this, value] { chooseFilter(value); };
            stats.append(std::move(stat));
            values.append(value);
        }
        // A new row of chips each time: the old chips are deleted later, so they must not be
        // found under the new names.
        delete m_filters;
        m_filters = new KStatChips(std::move(stats));
        m_filters->setObjectName(QStringLiteral("stock-filters"));
        m_filtersHost->layout()->addWidget(m_filters);
        const QList<KChipButton *> chips = kStatChipsIn(m_filters);
        for (qsizetype i = 0; i < chips.size() && i < values.size(); ++i)
            chips.at(i)->setObjectName(QStringLiteral("stock-filter-") + values.at(i));
    }

    const StockLabels &labels = page.labels;
    // Table and rows both get the items, whichever is visible. Crossing the width limit later then
    // only needs to switch visibility.
    if (appended) {
        m_table->stockModel()->appendItems(*appended);
        m_rows->appendRows(recordRows(*appended, labels));
    } else {
        m_table->stockModel()->setLabels(labels);
        m_table->stockModel()->setItems(m_items);
        m_table->setSort(m_query.sort, m_query.direction);
        m_rows->setRows(recordRows(m_items, labels));
    }
    m_wide = wide();
    const bool any = !m_items.isEmpty();
    m_tableCard->setVisible(any && m_wide);
    m_rows->setVisible(any && !m_wide);
    m_empty->setVisible(!any);
    m_emptyText->setText(label("empty"));
    // Comes after the visibility is set, because fitRows() skips a hidden list.
    fitRows();
}

// With no further page the whole row is hidden. Otherwise m_loadingMore decides between spinner
// and button, so callers set that flag before calling this.
void StockScreen::renderMore()
{
    const bool more = m_page && m_page->hasMore();
    m_more->setVisible(more);
    m_moreButton->setVisible(more && !m_loadingMore);
    m_moreSpinner->setVisible(more && m_loadingMore);
}

void StockScreen::fitRows()
{
    // A hidden list is not measured; whoever shows it has to call this afterwards.
    if (m_rows->isHidden())
        return;
    m_rows->setFixedHeight(m_rows->contentHeight());
}

// Places the button in the lower right corner at its preferred size. On a screen 400 wide and 700
// high, a button of 120 × 48 goes to x = 400 - 120 - 16 = 264 and y = 700 - 48 - 16 = 636. Raising
// it keeps it above the scrolled body.
void StockScreen::placeCreateButton()
{
    if (m_create->isHidden())
        return;
    const QSize size = m_create->sizeHint();
    m_create->setGeometry(width() - size.width() - kCreateMargin,
                          height() - size.height() - kCreateMargin, size.width(), size.height());
    m_create->raise();
}

void StockScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    placeCreateButton();
    // Acts only when the width limit has been crossed since the last layout, remembered in m_wide.
    // No data is fetched or set again. Before the first page there is nothing to switch.
    if (m_page && wide() != m_wide) {
        m_wide = wide();
        const bool any = !m_items.isEmpty();
        m_tableCard->setVisible(any && m_wide);
        m_rows->setVisible(any && !m_wide);
        fitRows();
    }
}

bool StockScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The rows take their whole height, so the page scrolls them; a new width measures again.
    if (watched == m_rows->viewport() && event->type() == QEvent::Resize) {
        const auto *resize = static_cast<QResizeEvent *>(event);
        // Changes of height alone are ignored, since fitRows() causes them itself. The measuring
        // waits for the next turn of the event loop, when this resize has been dealt with.
        if (resize->size().width() != resize->oldSize().width())
            QTimer::singleShot(0, this, &StockScreen::fitRows);
    }
    return KScreen::eventFilter(watched, event);
}
