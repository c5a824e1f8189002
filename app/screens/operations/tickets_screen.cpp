/*
 * Shows a filtered, paged tickets list below a hero, key figures and flow chips, all fed by one
 * endpoint. Flow chip, section, checkbox and search each change a piece of filter state and then
 * reload from page 1, while the button under the list appends the next page. Both paths end in
 * fetch, which stores the answer in m_page, fills the list view and calls render. Render rebuilds
 * the variable parts out of m_page and the filter members, so state has to be set before it runs.
 * The load ticket decides whether a late answer may still touch the screen.
 */
#include "screens/operations/tickets_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/timers.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/operations.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "screens/operations/ops_widgets.h"
#include "screens/operations/tickets_list.h"
#include "ui/kit/cards.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/kit/tab_strip.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"
#include "ui/theme/palette_table.h"
#include "ui/theme/theme.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QScrollArea>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tickets_screen {

// An empty nested layout that holds a place in the column. Its content can be exchanged or left
// out later without working out an index among the neighbours, and with zero margins it adds no
// padding of its own.
QVBoxLayout *slot(QVBoxLayout *column)
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    column->addLayout(layout);
    return layout;
}

// Puts fresh where old stood and records it in old, which is the caller's member; a null fresh
// leaves the slot empty.
void replace(QVBoxLayout *slot, QPointer<QWidget> &old, QWidget *fresh)
{
    // A click on the old widget can itself lead here, as with the button that loads more, so it is
    // hidden at once but deleted only when control is back in the event loop. Deleting it directly
    // would destroy the sender inside its own signal.
    if (old) {
        slot->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    old = fresh;
    if (fresh)
        slot->addWidget(fresh);
}

} // namespace tickets_screen

TicketsScreen::TicketsScreen(QString initialFstate, kjson::Object initial, QWidget *parent)
    : KScreen(parent), m_start(area::operations::TicketsStart::fromJson(initial))
{
    setObjectName(QStringLiteral("TicketsScreen"));
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // A state in the start arguments wins over the one passed separately, and a missing section
    // means "all".
    m_fstate = m_start.fstate.value_or(initialFstate);
    m_section = m_start.section.value_or(QStringLiteral("all"));
    m_internal = m_start.showInternal;

    m_frame = kScreenFrame(this, QStringLiteral("tks"));
    m_frame.bar->setTitle(titleText());
    m_frame.bodyHost->setObjectName(QStringLiteral("tks-body"));
    m_frame.loading->setObjectName(QStringLiteral("tks-loading"));

    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);
    m_headSlot = tickets_screen::slot(column);
    m_kpiSlot = tickets_screen::slot(column);
    m_flowSlot = tickets_screen::slot(column);

    auto *filters = new QWidget;
    auto *filterColumn = new QVBoxLayout(filters);
    filterColumn->setContentsMargins(0, 0, 0, 0);
    filterColumn->setSpacing(KTheme::kSpaceS);
    m_search = new KSearchField;
    m_search->setObjectName(QStringLiteral("tks-search"));
    // The text is set before the changed signal is connected further down, so a preset search does
    // not start the delay timer.
    m_search->setText(m_start.search);
    filterColumn->addWidget(m_search);
    m_sectionSlot = tickets_screen::slot(filterColumn);
    m_internalBox = new QCheckBox;
    m_internalBox->setObjectName(QStringLiteral("tks-internal"));
    // Checked before toggled is connected, otherwise a preset of true would call setInternal and
    // reload during construction.
    m_internalBox->setChecked(m_internal);
    connect(m_internalBox, &QCheckBox::toggled, this, &TicketsScreen::setInternal);
    filterColumn->addWidget(m_internalBox);
    auto *filterCard = new KCard(filters, QMargins(12, 12, 12, 12));
    filterCard->setObjectName(QStringLiteral("tks-filters"));
    column->addWidget(filterCard);

    m_list = new TicketsListView;
    m_list->setObjectName(QStringLiteral("tks-list"));
    connect(m_list, &TicketsListView::activated, this, &TicketsScreen::openTicket);
    column->addWidget(m_list);
    m_empty = new KCard(new QWidget);
    m_empty->setObjectName(QStringLiteral("tks-empty"));
    m_empty->hide();
    column->addWidget(m_empty);
    m_moreSlot = tickets_screen::slot(column);
    column->addStretch(1);
    m_frame.scroll->setWidget(content);

    m_searchTimer = KTimers::make(this);
    m_searchTimer->setSingleShot(true);
    m_searchTimer->setInterval(std::chrono::milliseconds(kSearchDelayMs));
    connect(m_searchTimer, &KTimer::timeout, this, [this] { reload(); });
    // Each change starts the delay again, so a run of keystrokes leads to one reload after the
    // last of them.
    connect(m_search, &KSearchField::changed, this, [this] { m_searchTimer->start(); });
    connect(m_search, &KSearchField::submitted, this, [this] {
        // Submitting reloads at once; a timer left running would send the same search a second
        // time.
        m_searchTimer->stop();
        reload();
    });
    // There is no page yet, so this only brings up the loading view.
    render();
}

TicketsScreen::~TicketsScreen()
{
    // No search may fire during teardown. Taking the next ticket without starting a load leaves a
    // fetch that is still waiting with an outdated one, so it returns before it touches a member.
    m_searchTimer->stop();
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Builds the request from its arguments alone. Optional keys are left out rather than sent empty,
// and the case goes along only in product scope. For example, a product start without a status,
// fstate "all", section "all", search "  pump " and page 2 give scope=product, fstate=all,
// section=all, q=pump, page=2, plus case when the start has one.
kjson::Object TicketsScreen::query(const area::operations::TicketsStart &start,
                                   const QString &fstate, const QString &section, bool internal,
                                   const QString &search, int page)
{
    kjson::Object q;
    const bool product = start.productScope;
    q["scope"] = product ? "product" : "case";
    if (product && start.caseId)
        q["case"] = kjson::jstr(*start.caseId);
    if (start.status)
        q["status"] = kjson::jstr(*start.status);
    if (start.qaRows)
        q["qa_rows"] = "1";
    q["fstate"] = kjson::jstr(fstate);
    q["section"] = kjson::jstr(section);
    if (internal)
        q["show_internal"] = "1";
    const QString trimmed = search.trimmed();
    if (!trimmed.isEmpty())
        q["q"] = kjson::jstr(trimmed);
    q["page"] = page;
    return q;
}

// The total, then the page out of all pages: a total of "132" on page 2 of 7 reads "132 · 2/7".
QString TicketsScreen::positionText(const area::operations::TicketsPage &page)
{
    return page.total + QStringLiteral(" · ") + QString::number(page.page) + QLatin1Char('/') +
           QString::number(page.totalPages);
}

namespace tickets_screen {

// A key figure's colour name and its colour; another name has the plain one.
constexpr KPaletteRow<QColor> kKpiColours[] = {
    {u"indigo", ops::kKpiIndigo},
    {u"blue", ops::kKpiBlue},
    {u"violet", ops::kKpiViolet},
    {u"red", ops::kKpiRed},
};

} // namespace tickets_screen

QColor TicketsScreen::toneColor(const QString &tone)
{
    return kPaletteOf(tickets_screen::kKpiColours, tone, ops::kKpiOther);
}

QString TicketsScreen::kpiIcon(const QString &key)
{
    if (key == u"total")
        return QStringLiteral("layers");
    if (key == u"active")
        return QStringLiteral("settings_suggest");
    if (key == u"month")
        return QStringLiteral("event_available");
    if (key == u"overdue")
        return KIcons::kWarning;
    return QStringLiteral("circle");
}

// Empty until the first page has arrived, because the texts come with the answer.
QString TicketsScreen::label(std::string_view key) const
{
    if (!m_page)
        return {};
    return m_page->label(key);
}

// The page's own title wins; before the first answer, or when that title is empty, the translated
// module name stands in.
QString TicketsScreen::titleText() const
{
    const QString own = m_page ? m_page->title : QString();
    return own.isEmpty() ? S::t(QStringLiteral("mod_tickets")) : own;
}

bool TicketsScreen::wide() const
{
    return width() >= kWideFrom;
}

// ---- loading

QCoro::Task<void> TicketsScreen::load(KLoadTicket ticket)
{
    // A reload keeps the shown list until its answer; it drops a next page on its way.
    m_searchTimer->stop();
    // Only a load without any page shows the loading view.
    m_loading = !m_page;
    // Reset here because an overtaken fetch returns without clearing its flags; the spinner would
    // otherwise stay under the list.
    m_loadingMore = false;
    m_reloading = true;
    render();
    QCoro::Task<void> fetched = fetch(std::move(ticket), 1, false);
    co_await std::move(fetched);
}

void TicketsScreen::loadMore()
{
    // While a reload is under way the list is about to be replaced, so a page appended now would
    // belong to the old one.
    if (!m_page || m_loadingMore || m_reloading)
        return;
    reloadWith([this](KLoadTicket ticket) { return runLoadMore(ticket); });
}

QCoro::Task<void> TicketsScreen::runLoadMore(KLoadTicket ticket)
{
    m_loadingMore = true;
    renderMore();
    // m_loadedPage moves on only after a successful answer, so when page 3 fails, the next try
    // asks for page 3 again.
    QCoro::Task<void> fetched = fetch(std::move(ticket), m_loadedPage + 1, true);
    co_await std::move(fetched);
}

QCoro::Task<void> TicketsScreen::fetch(KLoadTicket ticket, int page, bool append)
{
    // The filters are read before the first suspension, so later changes do not alter this
    // request. The search comes straight from the field, so a reload by chip or section also takes
    // in text whose delay has not run out.
    kjson::Object q = query(m_start, m_fstate, m_section, m_internal, m_search->text(), page);
    kjson::Object answer;
    try {
        const QString url = area::operations::endpoints::kCasesPage.url();
        QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(q));
        answer = co_await std::move(request);
    } catch (...) {
        // The ticket is checked before any member is used, on failure as on success: an outdated
        // one means that a newer load owns the flags or that the screen is closing.
        if (!ticket)
            co_return;
        m_loading = false;
        m_loadingMore = false;
        m_reloading = false;
        // Drawn before the exception travels on, so the button comes back in place of the spinner.
        // Without a page the loading view stays up.
        render();
        throw;
    }
    if (!ticket)
        co_return;
    // An appended page replaces m_page too, so figures, chips and position follow the newest
    // answer. Its items are then only the last page; the full set of loaded tickets lives in
    // m_list.
    m_page = area::operations::TicketsPage::fromJson(answer);
    QList<TicketListItem> items;
    for (const area::operations::TicketsItem &item : m_page->items)
        items.append(TicketListItem::of(item));
    m_loadedPage = page;
    m_loading = false;
    m_loadingMore = false;
    m_reloading = false;
    m_list->setLabels(m_page->labels);
    m_list->setDrawingTexts(m_page->drawingTexts);
    if (append)
        m_list->appendItems(std::move(items));
    else
        m_list->setItems(std::move(items));
    render();
}

// ---- building

void TicketsScreen::render()
{
    m_frame.bar->setTitle(titleText());
    // The functions called below read m_page without a check of their own, apart from renderMore,
    // so nothing may pass here without a page.
    if (m_loading || !m_page) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    m_frame.body->setCurrentWidget(m_frame.scroll);
    // Remembered so that resizeEvent can tell when the layout on show no longer fits the width.
    m_shownWide = wide();
    renderHead();
    renderKpis();
    renderFlow();
    renderSections();
    m_search->setPlaceholderText(label("search"));
    m_internalBox->setText(label("internal"));
    {
        // Blocked because a toggled signal from here would call setInternal and start a reload out
        // of a render.
        const QSignalBlocker block(m_internalBox);
        m_internalBox->setChecked(m_internal);
    }
    m_list->setWide(wide());
    m_list->setVisible(m_list->count() > 0);
    if (m_list->count() == 0) {
        auto *emptyText =
            new KKitLabel(label("empty"), operations_type::kTicketsScreenEmptyTextNormalPx,
                          QFont::Normal, KRole::kTextMuted);
        emptyText->setAlignment(Qt::AlignCenter);
        emptyText->setWordWrap(true);
        m_empty->setChild(emptyText);
    }
    m_empty->setVisible(m_list->count() == 0);
    renderMore();
}

// Rebuilds the hero on each render; the chip at its bottom carries the position text.
void TicketsScreen::renderHead()
{
    const area::operations::TicketsPage &page = *m_page;
    KPageHeroParams params;
    params.icon = KIcons::of(QStringLiteral("content_paste"), ops::kListAccent);
    params.title = page.title;
    params.subtitle = page.subtitle;
    params.accent = ops::kListAccent;
    auto *chip =
        kMetaChip({positionText(page), KIcons::of(QStringLiteral("local_offer"), ops::kListAccent),
                   ops::kListAccent});
    chip->setObjectName(QStringLiteral("tks-position"));
    auto *bottom = new QWidget;
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(chip);
    row->addStretch(1);
    params.bottom = bottom;
    auto *hero = new KPageHero(params);
    hero->setObjectName(QStringLiteral("tks-hero"));
    tickets_screen::replace(m_headSlot, m_head, hero);
}

void TicketsScreen::renderKpis()
{
    const QList<area::operations::TicketsKpi> &kpis = m_page->kpis;
    // Without figures the slot is emptied, which also removes those of an earlier answer.
    if (kpis.isEmpty()) {
        tickets_screen::replace(m_kpiSlot, m_kpis, nullptr);
        return;
    }
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("tks-kpis"));
    // The casts give both branches of the conditional one common type. Figures stand side by side
    // when wide, sharing the width equally through the stretch of 1, and one below the other when
    // narrow.
    QBoxLayout *layout = wide() ? static_cast<QBoxLayout *>(new QHBoxLayout(host))
                                : static_cast<QBoxLayout *>(new QVBoxLayout(host));
    layout->setContentsMargins(0, 0, 0, wide() ? KTheme::kSpaceS : 0);
    layout->setSpacing(wide() ? 10 : 8);
    for (const area::operations::TicketsKpi &kpi : kpis) {
        const QColor tone = toneColor(kpi.tone);
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceM);
        row->addWidget(new OpsIconTile(kpiIcon(kpi.key), tone, 44));
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto *figure = new KKitLabel(kpi.value, operations_type::kRenderKpisFigureBlackPx,
                                     QFont::Black, KRole::kText);
        figure->setObjectName(QStringLiteral("tks-kpi-value"));
        texts->addWidget(figure);
        texts->addWidget(new KKitLabel(kpi.label, operations_type::kRenderKpisNormalPx,
                                       QFont::Normal, KRole::kTextMuted));
        row->addLayout(texts, 1);
        auto *card = new KAccentCard(content, tone, QMargins(12, 12, 12, 12));
        card->setObjectName(QStringLiteral("tks-kpi-") + kpi.key);
        layout->addWidget(card, 1);
    }
    tickets_screen::replace(m_kpiSlot, m_kpis, host);
}

// An empty flow shows no chips at all, not even the "all" chip, which is built from separate
// fields of the page and placed first.
void TicketsScreen::renderFlow()
{
    const QList<area::operations::TicketsFlow> &flow = m_page->flow;
    if (flow.isEmpty()) {
        tickets_screen::replace(m_flowSlot, m_flow, nullptr);
        return;
    }
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("tks-flow"));
    auto *wrap = new KFlowLayout(host, 6, 6);
    const auto add = [this, wrap](const QString &key, const QString &label, qint64 count,
                                  const QColor &color, const QString &icon) {
        auto *chip = new OpsFlowChip(key, label, count, color, icon, key == m_fstate);
        // The key is captured by value, since the page it came from is replaced by the next answer
        // while the chip may still exist.
        connect(chip, &OpsFlowChip::clicked, this, [this, key] { tapFlow(key); });
        wrap->addWidget(chip);
    };
    add(QStringLiteral("all"), m_page->allLabel, m_page->flowTotal, ops::kFlowAll,
        QStringLiteral("layers"));
    // A colour that cannot be read as CSS falls back to the given default.
    for (const area::operations::TicketsFlow &chip : flow)
        add(chip.key, chip.label, chip.count, KTheme::fromCss(chip.color, ops::kServerFallback),
            chip.icon);
    tickets_screen::replace(m_flowSlot, m_flow, host);
}

void TicketsScreen::renderSections()
{
    QList<KSegmented::Segment> segments;
    for (const area::operations::TicketsSection &section : m_page->sections)
        segments.append({section.value, section.label});
    if (segments.isEmpty()) {
        tickets_screen::replace(m_sectionSlot, m_sections, nullptr);
        return;
    }
    // Built with m_section as the chosen value, so the selection survives the rebuild.
    auto *choice = new KSegmented(segments, m_section);
    choice->setObjectName(QStringLiteral("tks-sections"));
    connect(choice, &KSegmented::changed, this, &TicketsScreen::chooseSection);
    tickets_screen::replace(m_sectionSlot, m_sections, choice);
}

// Leaves the slot empty, shows a spinner or shows the button. It can be called by itself, so
// starting a next page does not rebuild the rest of the screen.
void TicketsScreen::renderMore()
{
    if (!m_page) {
        tickets_screen::replace(m_moreSlot, m_more, nullptr);
        return;
    }
    // Page 2 of 5 offers more; page 5 of 5, or a total of 0 pages, does not.
    const bool more = m_page->page < m_page->totalPages;
    if (!more) {
        tickets_screen::replace(m_moreSlot, m_more, nullptr);
        return;
    }
    QWidget *view = nullptr;
    if (m_loadingMore) {
        auto *spinner = new KLoading(20, KRole::kAccent);
        spinner->setObjectName(QStringLiteral("tks-more-loading"));
        view = spinner;
    } else {
        auto *button = new KOutlineButton(QIcon(), S::t(QStringLiteral("common_load_more")), false);
        button->setObjectName(QStringLiteral("tks-more"));
        // Greyed out during a reload, matching the check in loadMore that would ignore the click.
        button->setEnabled(!m_reloading);
        connect(button, &KOutlineButton::clicked, this, &TicketsScreen::loadMore);
        view = button;
    }
    tickets_screen::replace(m_moreSlot, m_more, view);
}

void TicketsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    // Rebuilds only when the width crosses the limit, not on every resize step. Before the first
    // page there is nothing to lay out.
    if (m_page && !m_loading && m_shownWide != wide())
        render();
}

// ---- actions

void TicketsScreen::tapFlow(const QString &key)
{
    // Tapping the selected chip clears the filter: with "open" selected, another tap on "open"
    // gives "all". Tapping "all" while it is selected keeps it and still reloads.
    m_fstate = key == m_fstate ? QStringLiteral("all") : key;
    reload();
}

void TicketsScreen::chooseSection(const QString &value)
{
    m_section = value;
    reload();
}

void TicketsScreen::setInternal(bool internal)
{
    m_internal = internal;
    reload();
}

void TicketsScreen::openTicket(int index)
{
    // The index is checked first because item() reads the list with at(), which requires a valid
    // position.
    if (index < 0 || index >= m_list->count())
        return;
    area::operations::openTicketDetail(TicketDetailArgs{m_list->item(index).id, {}, 0});
}
