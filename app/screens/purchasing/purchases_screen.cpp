/*
 * Shows the purchasing board: a hero with stage chips, scope and search filters, tabs, purchase
 * cards and a footer for further pages. Loads run through fetch, which asks for one page by tab,
 * scope and search text and, if its ticket still holds, stores the answer and redraws top, cards
 * and footer in turn. A tab or scope change redraws the top from the page already held and then
 * reloads from page 1, while loadMore adds the next page. m_page holds the latest answer only;
 * m_purchases gathers the records of the pages loaded since the last reload, and a card's index is
 * its position there.
 */
#include "screens/purchasing/purchases_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "core/timers.h"
#include "desktop/work_habits.h"
#include "l10n/s.h"
#include "nav/hub.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/approvals/model/approvals_args.h"
#include "screens/purchasing/model/endpoints.h"
#include "screens/purchasing/model/purchasing_args.h"
#include "screens/purchasing/purchase_cards.h"
#include "screens/purchasing/purchase_detail_screen.h"
#include "screens/purchasing/purchase_search.h"
#include "screens/purchasing/purchasing.h"
#include "screens/purchasing/purchasing_palette.h"
#include "screens/purchasing/purchasing_type.h"
#include "ui/kit/action_button.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/links.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/pull_refresh.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QScrollArea>
#include <QVBoxLayout>

#include <cmath>

using namespace std::chrono_literals;

namespace purchases_screen {

// Turns the server's tab records into strip tabs. A record without a count leaves the tab's count
// unset here; a fractional one is cut towards zero, so 12.9 shows as 12.
QList<KTab> tabsOf(const QList<PurchasesTab> &records)
{
    QList<KTab> tabs;
    for (const PurchasesTab &record : records) {
        KTab tab;
        tab.key = record.key;
        tab.label = record.label;
        tab.icon = KIcons::of(record.icon, KRole::kTextSecondary);
        if (const std::optional<double> count = record.count)
            tab.count = int(std::trunc(*count));
        tabs.append(std::move(tab));
    }
    return tabs;
}

// Takes a widget off the screen now but deletes it from the event loop. The rebuilds can be
// started by a control inside the very widget they replace, such as the scope switch in m_top, and
// deleting it at once would destroy the sender during its own signal. Clearing the slot makes a
// second call do nothing.
void dropLater(QPointer<QWidget> &slot)
{
    if (!slot)
        return;
    slot->hide();
    slot->setParent(nullptr);
    slot->deleteLater();
    slot = nullptr;
}

} // namespace purchases_screen

// Builds the frame only: the top and footer need a page, so they first appear when fetch has an
// answer. Until then the loading view fills the body and the scroll area stays hidden. The search
// field is created here without a parent and joins the layout in rebuildTop.
PurchasesScreen::PurchasesScreen(const QString &initialTab, QWidget *parent)
    : KScreen(parent), m_tab(purchasing::normalisedTab(initialTab)),
      m_bar(new KAppBar(S::t(QStringLiteral("mod_purchases")))), m_search(new KSearchField),
      m_debounce(KTimers::make(this)), m_loading(new KLoading)
{
    setObjectName(QStringLiteral("PurchasesScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_bar->setObjectName(QStringLiteral("purchases-bar"));
    m_bar->setMinimumHeight(52);
    m_bar->addLeading(kBackButton(this, QStringLiteral("purchases-back"), m_bar));
    outer->addWidget(m_bar);
    auto *body = new QWidget;
    auto *bodyColumn = new QVBoxLayout(body);
    bodyColumn->setContentsMargins(0, 0, 0, 0);
    bodyColumn->setSpacing(0);
    outer->addWidget(body, 1);
    setFailurePaneArea(body);
    bodyColumn->addWidget(m_loading, 1);
    loadCycle().setBusyView(m_loading);

    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(12, 12, 12, 32);
    m_column->setSpacing(10);
    m_cards = new PurchaseCardView;
    m_column->addWidget(m_cards);
    // Keeps the cards at the top when they are shorter than the view. The rebuilds insert the top,
    // the empty card and the footer before this stretch.
    m_column->addStretch(1);
    m_scroll = new QScrollArea;
    m_scroll->setObjectName(QStringLiteral("purchases-scroll"));
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(content);
    m_scroll->hide();
    bodyColumn->addWidget(m_scroll, 1);
    m_pull = KPullRefresh::onScreen(this, m_scroll);

    m_search->setObjectName(QStringLiteral("purchases-search"));
    // Keystrokes at 0, 200 and 400 ms give a single load at 900 ms, since each one restarts the
    // wait.
    purchaseSearchReloads(this, m_search, m_debounce, 500ms, [this] { reload(); });
    connect(m_cards, &PurchaseCardView::activated, this, [this](int index) {
        kDetach(openPurchase(index), QStringLiteral("opening a purchase"));
    });
    connect(m_cards, &PurchaseCardView::sentOrderPressed, this, [this](int index) {
        kDetach(openCardSentOrder(index), QStringLiteral("opening a sent order"));
    });
}

// True only in the "all" scope and while pages remain: page 2 of 3 offers more, page 3 of 3 does
// not. Before the first answer there is nothing to continue from.
bool PurchasesScreen::offersMore() const
{
    if (!m_page || m_scope != u"all")
        return false;
    return m_page->page < m_page->totalPages;
}

kjson::Object PurchasesScreen::labels() const
{
    return m_page ? m_page->labels : kjson::Object();
}

// Redraws the top before loading, so the new selection shows while the old page's texts and counts
// are still in place. Without a page yet there is nothing to draw from, and only the load runs.
void PurchasesScreen::setTab(const QString &key)
{
    m_tab = key;
    if (m_page)
        rebuildTop();
    reload();
}

void PurchasesScreen::setScope(const QString &scope)
{
    m_scope = scope;
    if (m_page)
        rebuildTop();
    reload();
}

// Ignores a second press while a next page is on its way, which would otherwise ask for the same
// page number again.
void PurchasesScreen::loadMore()
{
    if (m_loadingMore)
        return;
    reloadWith([this](KLoadTicket ticket) { return loadNext(ticket); });
}

QCoro::Task<void> PurchasesScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> fetching = fetch(ticket, false);
    co_await std::move(fetching);
}

QCoro::Task<void> PurchasesScreen::loadNext(KLoadTicket ticket)
{
    QCoro::Task<void> fetching = fetch(ticket, true);
    co_await std::move(fetching);
}

// Loads page 1, or with `next` the page after the last one stored. State changes only after the
// ticket check, so a superseded answer leaves the newer load's data and flags alone.
QCoro::Task<void> PurchasesScreen::fetch(KLoadTicket ticket, bool next)
{
    // A reload supersedes a next page in flight; its answer is dropped with its ticket.
    m_loadingMore = next;
    if (m_page)
        rebuildFooter();
    // m_currentPage moves only on success, so a failed load of page 3 leaves it at 2 and the next
    // press asks for 3 again.
    const int pageNumber = next ? m_currentPage + 1 : 1;
    kjson::Object query;
    query["tab"] = kjson::jstr(m_tab);
    query["scope"] = kjson::jstr(m_scope);
    query["page"] = pageNumber;
    const QString q = m_search->text().trimmed();
    if (!q.isEmpty())
        query["q"] = kjson::jstr(q);
    kjson::Object answer;
    try {
        QCoro::Task<kjson::Object> request = KApi::instance().get(
            area::purchasing::endpoints::kPurchasesPage.url(), std::move(query));
        answer = co_await std::move(request);
    } catch (...) {
        // Only the current load may reset the flag; with a stale ticket it already belongs to a
        // newer load. The error is passed on either way.
        if (ticket) {
            m_loadingMore = false;
            if (m_page)
                rebuildFooter();
        }
        throw;
    }
    if (!ticket)
        co_return;
    m_page = PurchasesPage::fromJson(answer);
    m_currentPage = pageNumber;
    // Index of the first added record: with 20 held, a next page starts at 20. It has to be read
    // before the list grows.
    const int firstNew = next ? int(m_purchases.size()) : 0;
    if (!next)
        m_purchases.clear();
    // Each record gets its own shared pointer, which openPurchase hands to the detail screen. An
    // open detail therefore keeps its record alive even after a reload clears this list.
    for (const purchasing::PurchaseRecord &record : m_page->purchases)
        m_purchases.append(std::make_shared<purchasing::PurchaseRecord>(record));
    // Cleared before rebuildFooter, which would otherwise draw the spinner again instead of the
    // button.
    m_loadingMore = false;
    rebuildTop();
    showEntries(next, firstNew);
    rebuildFooter();
    m_loading->hide();
    m_scroll->show();
    BriselWorkHabits::instance().ready(HabitPage::purchases);
}

// Puts the held purchases into the card model, or an empty card in its place. With `append`,
// `firstNewPurchase` is the index of the first record not yet shown. Needs m_page to be set.
void PurchasesScreen::showEntries(bool append, int firstNewPurchase)
{
    const QHash<QString, QString> &pageLabels = m_page->texts;
    // Built from the whole list even for a next page, so the result can be compared with what the
    // model already shows.
    QList<purchasing::BoardEntry> entries =
        purchasing::boardEntries(m_purchases, m_page->priceSections);
    purchases_screen::dropLater(m_empty);
    if (m_purchases.isEmpty()) {
        m_cards->cardModel()->setEntries({}, {});
        m_cards->hide();
        auto *empty = new KKitLabel(m_page->text(m_scope == u"mine" ? "mine_empty" : "empty"),
                                    purchasing_type::kShowEntriesEmptyMediumPx, QFont::Medium,
                                    KRole::kTextMuted);
        empty->setObjectName(QStringLiteral("purchases-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setWordWrap(true);
        m_empty = new KCard(empty, QMargins(28, 28, 28, 28));
        m_column->insertWidget(m_column->indexOf(m_cards), m_empty);
        return;
    }
    m_cards->show();
    PurchaseCardModel *model = m_cards->cardModel();
    QList<PurchaseCard> cards;
    // When appending, only the new records become cards: 45 held with 20 already shown makes 25.
    const int from = append ? firstNewPurchase : 0;
    cards.reserve(m_purchases.size() - from);
    for (int i = from; i < m_purchases.size(); ++i)
        cards.append(PurchaseCard::from(*m_purchases.at(i), pageLabels));
    const QList<purchasing::BoardEntry> &shown = model->entries();
    // A next page keeps what is shown and adds its entries; a head that moved starts over.
    if (append && model->cardCount() == firstNewPurchase && entries.size() >= shown.size() &&
        std::equal(shown.cbegin(), shown.cend(), entries.cbegin())) {
        model->appendEntries(entries.mid(shown.size()), std::move(cards));
    } else if (append) {
        // `cards` holds just the new records here, so replacing the model's content needs cards
        // for the earlier ones too.
        QList<PurchaseCard> all;
        for (int i = 0; i < m_purchases.size(); ++i)
            all.append(PurchaseCard::from(*m_purchases.at(i), pageLabels));
        model->setEntries(std::move(entries), std::move(all));
    } else {
        model->setEntries(std::move(entries), std::move(cards));
    }
    m_cards->fitHeight();
}

// Builds the hero from m_page, which must be set. Button and chip handlers capture copies of the
// strings they need, because a later answer replaces the page they came from.
QWidget *PurchasesScreen::hero()
{
    const PurchasesPage &page = *m_page;
    KPageHeroParams params;
    params.icon = KIcons::named(QStringLiteral("shopping_cart"), KRole::kOnAccent);
    params.title = page.title;
    params.eyebrow = page.kana;
    params.subtitle = page.subtitle;
    params.accent = pupal::kHero;
    // The approvals button needs all three: the right from the server, an approvals entry in the
    // hub, and the pending approval tab being open.
    if (page.canApprove && KHub::instance().has(QStringLiteral("approvals")) &&
        m_tab == u"pending_approval") {
        params.actions.append(
            {S::t(QStringLiteral("purchases_approve")),
             KIcons::named(QStringLiteral("approval"), KRole::kOnAccent), [this] {
                 kDetach(reloadAfter(kPushScreen(ApprovalsArgs{QStringLiteral("purchase")})),
                         QStringLiteral("opening the approvals"));
             }});
    }
    const QString receive = page.receiveRoute;
    if (m_tab == u"in_transit" && !receive.isEmpty()) {
        params.actions.append({S::t(QStringLiteral("purchases_receive")),
                               KIcons::named(QStringLiteral("inbox"), KRole::kOnAccent),
                               [this, receive] {
                                   kDetach(reloadAfter(KNav::instance().open(receive)),
                                           QStringLiteral("opening goods receiving"));
                               }});
    }
    const QString web = page.webUrl;
    params.actions.append({S::t(QStringLiteral("purchases_open_web")),
                           KIcons::named(QStringLiteral("open_in_new"), KRole::kAccent),
                           [web] { kOpenWeb(web); }, KActionKind::Outline});
    QList<KStat> stats;
    for (const PurchasesTab &tab : page.tabs) {
        KStat stat;
        const QString key = tab.key;
        stat.label = tab.label;
        stat.value = tab.countText;
        stat.color = KTheme::fromCss(tab.color, pupal::kColorFallback);
        stat.icon = KIcons::of(tab.icon, *stat.color);
        stat.selected = m_scope == u"all" && key == m_tab;
        // Chips count stages of the whole board, so a tap leaves "mine" first. Setting m_scope
        // directly instead of through setScope gives one redraw and one load rather than two.
        stat.onTap = [this, key] {
            m_scope = QStringLiteral("all");
            setTab(key);
        };
        stats.append(std::move(stat));
    }
    auto *chips = new KStatChips(std::move(stats));
    chips->setObjectName(QStringLiteral("purchases-stage-chips"));
    params.bottom = chips;
    auto *view = new KPageHero(std::move(params));
    view->setObjectName(QStringLiteral("purchases-hero"));
    return view;
}

// Replaces everything above the cards with widgets built from m_page, which must be set. The
// search field is the one widget carried over, so its typed text survives.
void PurchasesScreen::rebuildTop()
{
    const PurchasesPage &page = *m_page;
    const QString title = page.title;
    m_bar->setTitle(title.isEmpty() ? S::t(QStringLiteral("mod_purchases")) : title);
    // Reparenting takes the focus away, so it has to be read first.
    const bool hadFocus = m_search->hasFocus();
    // Must come before m_top is dropped, or the field would be deleted along with its old parent.
    m_search->setParent(nullptr);
    purchases_screen::dropLater(m_top);

    auto *top = new QWidget;
    auto *column = new QVBoxLayout(top);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(hero());

    auto *filters = new QWidget;
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(10);
    const QString mine = page.text("mine") + QLatin1Char(' ') + page.myTotal;
    auto *scope = new KSegmented(
        {{QStringLiteral("all"), page.text("all")}, {QStringLiteral("mine"), mine}}, m_scope);
    scope->setObjectName(QStringLiteral("purchases-scope"));
    connect(scope, &KSegmented::changed, this, &PurchasesScreen::setScope);
    filterColumn->addWidget(scope);
    m_search->setPlaceholderText(page.text("search"));
    filterColumn->addWidget(m_search);
    // Set only once the field has a parent again; showing a parentless widget would open it as a
    // window of its own.
    m_search->setVisible(m_scope == u"all");
    KPanelParams panel;
    panel.child = filters;
    column->addWidget(new KPanel(std::move(panel)));

    auto *tabs = new KTabStrip(
        purchases_screen::tabsOf(m_scope == u"mine" ? page.myTabs : page.tabs), m_tab);
    tabs->setObjectName(QStringLiteral("purchases-tabs"));
    connect(tabs, &KTabStrip::changed, this, &PurchasesScreen::setTab);
    column->addWidget(tabs);

    m_top = top;
    m_column->insertWidget(0, top);
    if (hadFocus && m_search->isVisible())
        m_search->setFocus();
}

// Draws the spinner while a next page loads, otherwise the button for more, or nothing when no
// page is left.
void PurchasesScreen::rebuildFooter()
{
    purchases_screen::dropLater(m_footer);
    if (!offersMore())
        return;
    QWidget *footer = nullptr;
    if (m_loadingMore) {
        footer = new KLoading(22, KRole::kAccent);
        footer->setObjectName(QStringLiteral("purchases-more-loading"));
    } else {
        auto *more = new KActionButton(
            KHeroAction{S::t(QStringLiteral("common_more")),
                        KIcons::named(QStringLiteral("expand_more"), KRole::kAccent),
                        [this] { loadMore(); }, KActionKind::Outline});
        more->setObjectName(QStringLiteral("purchases-more"));
        footer = more;
    }
    m_footer = footer;
    // Placed relative to the cards, as the empty card above them may shift their position.
    m_column->insertWidget(m_column->indexOf(m_cards) + 1, footer, 0, Qt::AlignHCenter);
}

// Waits for the opened page to close, then reloads whatever its result was. The screen may be
// destroyed in the meantime, so after the wait it is reached only through the guard.
QCoro::Task<void> PurchasesScreen::reloadAfter(QCoro::Task<QVariant> opening)
{
    QPointer<PurchasesScreen> guard(this);
    const QVariant closed = co_await std::move(opening);
    Q_UNUSED(closed);
    if (guard)
        guard->reload();
}

// Opens the record behind a card and reloads the board once the detail closes, which starts again
// from page 1. An index outside the current list is ignored.
QCoro::Task<void> PurchasesScreen::openPurchase(int index)
{
    if (index < 0 || index >= m_purchases.size())
        co_return;
    QWidget *detail = kMakeScreen(PurchaseDetailArgs{{}, labels()});
    // The screen is made with an empty purchase and receives the shared record before it is
    // pushed, so corrections there change the board's own record.
    if (auto *screen = qobject_cast<PurchaseDetailScreen *>(detail))
        screen->share(m_purchases.at(index));
    QCoro::Task<void> reloading = reloadAfter(KNav::instance().push(detail));
    co_await std::move(reloading);
}

// Opens the sent order of a card's purchase, using a fixed title when the purchase has no ref.
// Unlike openPurchase, it does not reload the board afterwards.
QCoro::Task<void> PurchasesScreen::openCardSentOrder(int index)
{
    if (index < 0 || index >= m_purchases.size())
        co_return;
    const purchasing::Purchase purchase = m_purchases.at(index);
    const qint64 part = purchase->sentOrderPart;
    const QString ref = purchase->ref;
    QCoro::Task<void> opening =
        kOpenSentOrderPdf(this, part, ref.isEmpty() ? QStringLiteral("注文書") : ref);
    co_await std::move(opening);
}
