/*
 * Runs the receivables screen, which shows either the ledger (hero, figures, filters, list with
 * pager) or, when isDetail() holds, a single entry. A load replaces the page and its rows, then
 * render() builds new widgets, and refreshList() fills the list from filter, page size, stored
 * page and selection without asking the server again. Row events travel as row keys that are
 * looked up in m_rows when they arrive. Actions go through a dialog whose poster calls send(),
 * which holds the busy state for the length of one request. Code that resumes after a wait checks
 * its ticket or a QPointer before it touches the screen.
 */
#include "screens/receivables/receivables_screen.h"
#include "core/json_read.h"

#include "core/api.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/failure_text.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "screens/charts/charts.h"
#include "screens/common/common.h"
#include "screens/receivables/model/endpoints.h"
#include "screens/receivables/receivables_palette.h"
#include "screens/receivables/receivables_type.h"
#include "screens/receivables/rv_parts.h"
#include "ui/kit/action_button.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/panel.h"
#include "ui/kit/panes.h"
#include "ui/kit/search_field.h"
#include "ui/runtime/overlay_host.h"
#include "ui/runtime/screen_frame.h"
#include "ui/theme/icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLoggingCategory>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>
#include <QVBoxLayout>

Q_LOGGING_CATEGORY(lcReceivables, "brisel.receivables.ledger")

namespace rvscreen {

constexpr int kInset = 14;
constexpr int kFilterMax = 210;
// The page sizes offered under the list. Zero means no paging and is labelled with the page's word
// for "all".
const int kPageSizes[] = {10, 25, 50, 100, 0};

QToolButton *iconButton(const QString &key, const QString &icon)
{
    auto *b = new QToolButton;
    b->setObjectName(key);
    b->setIcon(KIcons::named(icon));
    b->setAutoRaise(true);
    b->setCursor(Qt::PointingHandCursor);
    return b;
}

// Picks the icon of a server-named hero button. The plus icon alone gets the on-accent colour,
// because buildHero() sets the accent flag for that same name; the two tests must stay in step or
// the icon would be drawn in the wrong colour for its button. Names without a case here go through
// KIcons::of in navy.
QIcon heroIcon(const QString &name)
{
    if (name == u"fas fa-plus")
        return KIcons::named(QStringLiteral("add"), KRole::kOnAccent);
    if (name == u"fas fa-gauge")
        return KIcons::named(QStringLiteral("speed"), rvpal::kNavy);
    if (name == u"fas fa-wand-magic-sparkles")
        return KIcons::named(QStringLiteral("auto_fix_high"), rvpal::kNavy);
    return KIcons::of(name, rvpal::kNavy);
}

// A finished task without an answer. The poster in runAction() needs it so that both of its
// branches return the same task type when the screen is already gone.
QCoro::Task<std::optional<kjson::Object>> nothing()
{
    co_return std::nullopt;
}

} // namespace rvscreen

// Sets up the frame, the bar and the refresh button, which exist before any load and outlive each
// rebuild of the content. Texts come from S::t here, because t() returns nothing until a page has
// arrived.
ReceivablesScreen::ReceivablesScreen(qint64 record, QString kind, QString tab, QWidget *parent)
    : KScreen(parent), m_record(record), m_kind(std::move(kind))
{
    setObjectName(QStringLiteral("ReceivablesScreen"));
    // A tab name outside the three known ones falls back to the overview, so load() can send m_tab
    // unchecked: "files" becomes "overview", "history" stays.
    m_tab = tab == u"overview" || tab == u"documents" || tab == u"history"
                ? tab
                : QStringLiteral("overview");
    loadCycle().setReloadFailure(KReloadFailure::InlinePane);
    m_frame = kScreenFrame(this, QStringLiteral("receivables"));
    m_bar = m_frame.bar;
    m_scroll = m_frame.scroll;
    m_bar->setTitle(S::t(QStringLiteral("rv_title")));
    m_refresh =
        rvscreen::iconButton(QStringLiteral("receivables-refresh"), QStringLiteral("refresh"));
    // Qt shows a tooltip that looks like markup as rich text, so the translated text is escaped
    // first.
    m_refresh->setToolTip(S::t(QStringLiteral("common_refresh")).toHtmlEscaped());
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_bar->addTrailing(m_refresh);
    // Lets eventFilter() see the viewport's own resizes, which can happen without a resize of the
    // screen.
    m_scroll->viewport()->installEventFilter(this);
    loadCycle().setBusyView(m_frame.loading);
}

// A text from the page's own labels; empty before the first load, so widgets that use it are built
// in or after render().
QString ReceivablesScreen::t(std::string_view key) const
{
    return m_page ? m_page->text(key) : QString();
}

// Whether the server granted a named right. Without a page nothing is granted.
bool ReceivablesScreen::can(std::string_view name) const
{
    return m_page && m_page->can(name);
}

// The filtered rows as indexes into m_rows, not copies. They hold only until the next load
// replaces m_rows, so callers compute them afresh and never store them.
QList<int> ReceivablesScreen::filtered() const
{
    return m_filter.apply(m_rows);
}

// Paging is derived from the filtered count on each call. m_storedPage is merely the page asked
// for; the page in effect is the one in the returned value.
RvPaging ReceivablesScreen::paging() const
{
    return RvPaging::of(int(filtered().size()), m_pageSize, m_storedPage);
}

QStringList ReceivablesScreen::shownKeys() const
{
    const QList<int> rows = filtered();
    const RvPaging p = RvPaging::of(int(rows.size()), m_pageSize, m_storedPage);
    QStringList out;
    // p.from is an index into the filtered list, whose entries in turn index m_rows. With from 25
    // and shown 13, the loop reads filtered positions 25 to 37.
    for (int i = p.from; i < p.from + p.shown; ++i)
        out.append(m_rows[rows[i]].key);
    return out;
}

RvSelectAll ReceivablesScreen::selectAllState() const
{
    const QList<int> rows = filtered();
    const RvPaging p = RvPaging::of(int(rows.size()), m_pageSize, m_storedPage);
    return rvselect::state(m_rows, rows.mid(p.from, p.shown), m_selection);
}

// Linear search by key; null when no row has it, for instance after a reload dropped the entry.
// The pointer leads into m_rows and dies with the next load, so copy the row before anything that
// may wait.
const RvRow *ReceivablesScreen::rowByKey(const QString &key) const
{
    for (const RvRow &row : m_rows) {
        if (row.key == key)
            return &row;
    }
    return nullptr;
}

// ---- loading

QCoro::Task<void> ReceivablesScreen::load(KLoadTicket ticket)
{
    // The detail sends its own query plus the open tab; the ledger sends an empty query, since
    // filtering and paging happen here on the rows already loaded.
    kjson::Object query;
    if (isDetail()) {
        query = detailQuery();
        query["tab"] = kjson::jstr(m_tab);
    }
    QCoro::Task<kjson::Object> pending =
        KApi::instance().get(isDetail() ? area::receivables::endpoints::kReceivableDetailPage.url()
                                        : area::receivables::endpoints::kReceivablesPage.url(),
                             query);
    const kjson::Object answer = co_await std::move(pending);
    // The ticket is tested before any member is touched, so an answer that has been overtaken
    // leaves the shown page as it is. A failed request throws out of the wait above, which also
    // leaves page, rows and selection unchanged.
    if (!ticket)
        co_return;
    ReceivablesPage page = ReceivablesPage::fromJson(answer);
    // The rows are copied out before the page is moved into m_page; the other order would read a
    // moved-from object.
    m_rows = page.rows;
    m_page = std::move(page);
    // Selection and page number belong to the old rows and start over. m_filter and m_pageSize are
    // left alone, so a reload keeps the user's filters.
    m_selection.clear();
    m_storedPage = 1;
    render();
}

// ---- building

int ReceivablesScreen::availableWidth() const
{
    return m_scroll->viewport()->width();
}

// Rebuilds the whole content from m_page and the current state. Changes that affect only the rows
// should call refreshList() instead, which keeps the search field and its focus.
void ReceivablesScreen::render()
{
    if (!m_page)
        return;
    m_bar->setTitle(m_page->title);
    if (isDetail()) {
        renderDetail();
        return;
    }
    // Width and layout are settled before building, because buildHero() reads m_width and
    // refreshList() reads m_wide.
    m_width = availableWidth();
    // The table layout needs both a wide window and a wide viewport, which must exceed kWideFrom
    // by at least 58 pixels. widthChanged() repeats this test, so change the two together.
    m_wide = window()->width() >= kWideFrom && m_width - 58 >= kWideFrom;

    const auto [content, column] =
        rvkit::pageColumn(loadCycle(), QStringLiteral("receivables-content"),
                          QStringLiteral("receivables-reload-error"));
    column->addWidget(buildHero());
    column->addWidget(buildKpis());
    column->addWidget(buildFilters());
    column->addWidget(buildList());
    column->addStretch(1);
    // The old content goes later: a control of it (the clear button) may be what asked for
    // the new one.
    m_frame.showContent(content);
    m_content = content;
    // buildList() makes the list, labels and pager without content; this call fills them and sets
    // their heights.
    refreshList();
    // The new widgets start out enabled, so a rebuild during a request has to apply the busy state
    // to them again.
    setBusy(m_busy);
}

// Gathers the hero's buttons in display order: the chart (ledger only), the server's actions,
// settle (detail only) and reset. Each callback holds a QPointer to the screen and does nothing
// once the screen is gone.
QWidget *ReceivablesScreen::buildHero()
{
    const ReceivablesPage &page = *m_page;
    QList<RvHeroButton> buttons;
    QPointer<ReceivablesScreen> self(this);
    if (!isDetail())
        buttons.append({QStringLiteral("receivables-chart"), t("tm_chart_btn_open"),
                        KIcons::named(QStringLiteral("show_chart"), KRole::kOnAccent), true,
                        [self] {
                            if (self)
                                self->openChart();
                        }});
    // Numbers the server's buttons by position, giving "receivables-hero-0", "receivables-hero-1"
    // and so on. The names therefore shift when the server changes the order.
    int n = 0;
    for (const RvHeroAction &entry : page.heroActions) {
        const QString icon = entry.icon;
        buttons.append({QStringLiteral("receivables-hero-%1").arg(n++),
                        entry.label + entry.destination.mark(), rvscreen::heroIcon(icon),
                        icon == u"fas fa-plus", [self, entry] {
                            if (self)
                                self->heroAction(entry);
                        }});
    }
    if (isDetail()) {
        const QList<RvRow> &rows = page.rows;
        if (!rows.isEmpty() && rows.first().canSettle) {
            // The callback keeps its own copy of the row, because a reload replaces the page this
            // reference points into.
            const RvRow first = rows.first();
            buttons.append({QStringLiteral("receivables-hero-settle"),
                            t("financial_receivable_settlement_action"),
                            KIcons::named(QStringLiteral("check_circle_outline"), KRole::kOnAccent),
                            true, [self, first] {
                                if (self)
                                    kDetach(self->runAction(QStringLiteral("settle"), first),
                                            QStringLiteral("receivable settle"));
                            }});
        }
    }
    if (can("reset"))
        buttons.append(
            {QStringLiteral("receivables-reset"), t("financial_receivables_reset_action"),
             KIcons::named(QStringLiteral("cleaning_services"), rvpal::kNavy), false, [self] {
                 if (self)
                     kDetach(self->runAction(QStringLiteral("reset_imported_receivables")),
                             QStringLiteral("receivables reset"));
             }});
    m_hero = new RvHero(page.title, page.kana, page.subtitle, std::move(buttons));
    m_hero->setWidth(m_width - 28);
    return m_hero;
}

QWidget *ReceivablesScreen::buildKpis()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("receivables-kpis"));
    auto *flow = new KFlowLayout(host, 10, 10);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const RvKpi &kpi : m_page->kpis)
        flow->addWidget(rvKpiTile(kpi.label, kpi.value, kpi.tone));
    return host;
}

// Builds one labelled drop-down, stores it through `box` and registers the field in m_filterFields
// so that updateWidth() can size it. `name` is both the key into the page's filter options and the
// word that selects the setter below.
QWidget *ReceivablesScreen::filterField(const char *name, const QString &label,
                                        const QString &value, QComboBox **box)
{
    auto *field = new QWidget;
    auto *col = new QVBoxLayout(field);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(
        kKitText(label, receivables_type::kFilterFieldDemiBoldPx, QFont::DemiBold, rvpal::kMuted));
    auto *combo = new QComboBox;
    combo->setObjectName(QStringLiteral("receivables-filter-") + QString::fromLatin1(name));
    combo->setAccessibleName(label);
    for (const RvOption &option : m_page->filters.value(QString::fromLatin1(name)))
        combo->addItem(option.label, option.value);
    const int at = combo->findData(value);
    if (at >= 0) {
        combo->setCurrentIndex(at);
    } else {
        // A value the options do not list (the server left out "all") shows as itself.
        combo->addItem(value, value);
        combo->setCurrentIndex(combo->count() - 1);
    }
    const QString which = QString::fromLatin1(name);
    // activated fires only for the user's own choice, so the setCurrentIndex calls above do not
    // trigger a filter change while the form is being built.
    connect(combo, &QComboBox::activated, this, [this, combo, which](int index) {
        // An option without a value counts as "all". Any name other than "status" and "source"
        // ends in the kind filter, so a further drop-down needs its own branch here.
        QString chosen = combo->itemData(index).toString();
        if (chosen.isEmpty())
            chosen = QStringLiteral("all");
        if (which == u"status")
            setStatusFilter(chosen);
        else if (which == u"source")
            setSourceFilter(chosen);
        else
            setKindFilter(chosen);
    });
    col->addWidget(combo);
    *box = combo;
    m_filterFields.append(field);
    return field;
}

QWidget *ReceivablesScreen::buildFilters()
{
    // The list still holds the previous build's fields, which go away with the old content.
    // Clearing it first keeps updateWidth() from resizing deleted widgets.
    m_filterFields.clear();
    auto *body = new QWidget;
    auto *flow = new KFlowLayout(body, 10, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    flow->addWidget(filterField("status", t("status"), m_filter.status, &m_statusBox));
    flow->addWidget(
        filterField("source", t("financial_table_source"), m_filter.source, &m_sourceBox));
    flow->addWidget(filterField("kind", t("type"), m_filter.kind, &m_kindBox));

    auto *searchField = new QWidget;
    auto *col = new QVBoxLayout(searchField);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(4);
    col->addWidget(kKitText(t("search"), receivables_type::kBuildFiltersDemiBoldPx, QFont::DemiBold,
                            rvpal::kMuted));
    m_search = new KSearchField(t("financial_dashboard_search_placeholder"));
    m_search->setObjectName(QStringLiteral("invoice-search"));
    m_search->setAccessibleName(t("search"));
    // The text is restored before the signal is connected, so a rebuild does not run setSearch()
    // and jump back to the first page.
    m_search->setText(m_filter.search);
    connect(m_search, &QLineEdit::textChanged, this,
            [this](const QString &text) { setSearch(text); });
    col->addWidget(m_search);
    m_filterFields.append(searchField);
    flow->addWidget(searchField);

    m_clear = rvkit::actionButton(
        QStringLiteral("receivables-clear"), t("clear_filters"),
        QStringLiteral("cleaning_services"), KActionKind::Outline, [this] { clearFilters(); },
        KTheme::kNavyText);
    auto *clearHost = new QWidget;
    auto *clearCol = new QVBoxLayout(clearHost);
    clearCol->setContentsMargins(0, 20, 0, 0);
    clearCol->addWidget(m_clear);
    flow->addWidget(clearHost);

    // Counts all loaded rows, not the filtered ones. It is written only when the panel is built,
    // so it stays the same while the user filters; the range label under the list shows the
    // filtered count.
    auto *count = kKitText(QString::number(m_rows.size()),
                           receivables_type::kBuildFiltersCountBoldPx, QFont::Bold, rvpal::kMuted);
    count->setObjectName(QStringLiteral("receivables-count"));
    count->setWordWrap(false);
    KPanelParams params;
    params.eyebrow = t("filter");
    params.title = t("financial_receivables_recent_title");
    params.trailing = count;
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("receivables-filters"));
    updateWidth();
    return panel;
}

// Builds the list panel: hint, bulk bar, table or cards, empty text and pager. Only structure and
// connections are made here; refreshList() supplies the content.
QWidget *ReceivablesScreen::buildList()
{
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(10);
    col->addWidget(kKitText(t("financial_receivables_recent_hint"),
                            receivables_type::kBuildListNormalPx, QFont::Normal, rvpal::kFaint));

    auto *bulk = new QWidget;
    bulk->setObjectName(QStringLiteral("receivables-bulk-bar"));
    auto *bulkFlow = new KFlowLayout(bulk, 10, 8);
    bulkFlow->setContentsMargins(0, 0, 0, 0);
    m_selectAll = new QCheckBox(t("finance_bulk_select_all"));
    m_selectAll->setObjectName(QStringLiteral("receivables-select-all"));
    m_selectAll->setTristate(true);
    // Qt moves a tristate box to its next state by itself on a click. pressSelectAll() changes the
    // selection instead, and refreshList() then sets the box from that selection. clicked is not
    // emitted by setCheckState, so this cannot loop.
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { pressSelectAll(); });
    bulkFlow->addWidget(m_selectAll);
    m_selectedLabel =
        kKitText({}, receivables_type::kBuildListDemiBoldPx, QFont::DemiBold, rvpal::kInk);
    m_selectedLabel->setObjectName(QStringLiteral("receivables-selected"));
    m_selectedLabel->setWordWrap(false);
    bulkFlow->addWidget(m_selectedLabel);
    m_deselect =
        rvkit::textButton(QStringLiteral("receivables-deselect"), t("finance_bulk_deselect_all"));
    connect(m_deselect, &QToolButton::clicked, this, [this] { deselectAll(); });
    bulkFlow->addWidget(m_deselect);
    // The two bulk buttons exist only with the matching right. Resetting the pointers first
    // matters on a rebuild: refreshList() and setBusy() skip null, but would otherwise reach for
    // buttons of the old content.
    m_bulkSettle = nullptr;
    m_bulkDelete = nullptr;
    QPointer<ReceivablesScreen> self(this);
    if (can("settle")) {
        m_bulkSettle = rvkit::actionButton(
            QStringLiteral("receivables-bulk-settle"), t("finance_bulk_settle"),
            QStringLiteral("check_circle"), KActionKind::Success,
            [self] {
                if (self)
                    kDetach(self->runAction(QStringLiteral("bulk_settle")),
                            QStringLiteral("receivables bulk settle"));
            },
            KTheme::kNavyText);
        bulkFlow->addWidget(m_bulkSettle);
    }
    if (can("edit")) {
        m_bulkDelete = rvkit::actionButton(
            QStringLiteral("receivables-bulk-delete"), t("finance_bulk_delete"),
            QStringLiteral("delete_outline"), KActionKind::Outline,
            [self] {
                if (self)
                    kDetach(self->runAction(QStringLiteral("bulk_delete")),
                            QStringLiteral("receivables bulk delete"));
            },
            KTheme::kNavyText);
        bulkFlow->addWidget(m_bulkDelete);
    }
    col->addWidget(bulk);

    m_view = new RvLedgerView;
    m_view->setObjectName(QStringLiteral("receivables-rows"));
    RvRowTexts texts;
    for (const char *key :
         {"financial_invoice_number", "clients", "demand", "financial_table_source", "due_date",
          "status", "financial_total", "actions"})
        texts.headers.append(t(key));
    texts.clientsPrefix = t("clients");
    texts.stageTitle = t("financial_doc_stage_title");
    texts.details = t("details");
    texts.assistant = t("ai_record_button_title");
    texts.settle = t("financial_action_settle");
    texts.edit = t("financial_edit_account_title");
    texts.remove = t("delete");
    m_view->setTexts(std::move(texts));
    // The view reports a row by its position on the shown page, which is not its index in m_rows.
    // Each handler turns the position into the row's key at once, and the key stays valid across
    // filtering and paging.
    connect(m_view, &RvLedgerView::toggled, this,
            [this](int row) { toggleKey(m_view->ledgerModel()->row(row).key); });
    connect(m_view, &RvLedgerView::rowPressed, this,
            [this](int row) { openRow(m_view->ledgerModel()->row(row).key); });
    connect(m_view, &RvLedgerView::ticketPressed, this,
            [this](int row) { openTicket(m_view->ledgerModel()->row(row).key); });
    connect(m_view, &RvLedgerView::actionPressed, this, [this](int row, RvRowAction action) {
        rowAction(m_view->ledgerModel()->row(row).key, action);
    });
    m_tableHost = new QWidget;
    auto *hostLayout = new QVBoxLayout(m_tableHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    hostLayout->addWidget(m_view);
    m_tableScroll = new QScrollArea;
    m_tableScroll->setObjectName(QStringLiteral("receivables-table-scroll"));
    m_tableScroll->setFrameShape(QFrame::NoFrame);
    // The area never scrolls vertically: updateWidth() fixes its height to the full content, and
    // the page's own scroll area moves the list. Sideways scrolling is switched on for the table
    // layout only.
    m_tableScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_tableScroll->setWidgetResizable(true);
    m_tableScroll->setWidget(m_tableHost);
    m_tableScroll->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    col->addWidget(m_tableScroll);

    m_empty = kKitText({}, receivables_type::kBuildListNormalPx2, QFont::Normal, rvpal::kFaint);
    m_empty->setObjectName(QStringLiteral("receivables-empty"));
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(64);
    col->addWidget(m_empty);

    auto *pager = new QWidget;
    pager->setObjectName(QStringLiteral("receivables-pager"));
    auto *pagerFlow = new KFlowLayout(pager, 10, 8);
    pagerFlow->setContentsMargins(0, 0, 0, 0);
    m_range = kKitText({}, receivables_type::kBuildListNormalPx3, QFont::Normal, rvpal::kMuted);
    m_range->setObjectName(QStringLiteral("receivables-range"));
    m_range->setWordWrap(false);
    pagerFlow->addWidget(m_range);
    m_prev =
        rvscreen::iconButton(QStringLiteral("receivables-prev"), QStringLiteral("chevron_left"));
    // The current page is worked out at the click, not when the button is built. goToPage()
    // ignores a target outside the range.
    connect(m_prev, &QToolButton::clicked, this, [this] { goToPage(paging().page - 1); });
    pagerFlow->addWidget(m_prev);
    m_pageLabel =
        kKitText({}, receivables_type::kBuildListDemiBoldPx, QFont::DemiBold, rvpal::kInk);
    m_pageLabel->setObjectName(QStringLiteral("receivables-page"));
    m_pageLabel->setWordWrap(false);
    pagerFlow->addWidget(m_pageLabel);
    m_next =
        rvscreen::iconButton(QStringLiteral("receivables-next"), QStringLiteral("chevron_right"));
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(paging().page + 1); });
    pagerFlow->addWidget(m_next);
    auto *perPage = kKitText(t("finance_pg_per_page"), receivables_type::kBuildListPerPageNormalPx,
                             QFont::Normal, rvpal::kMuted);
    perPage->setWordWrap(false);
    pagerFlow->addWidget(perPage);
    m_pageSizeBox = new QComboBox;
    m_pageSizeBox->setObjectName(QStringLiteral("receivables-page-size"));
    for (const int size : rvscreen::kPageSizes)
        m_pageSizeBox->addItem(size == 0 ? t("all") : QString::number(size), size);
    // findData gives -1 for a size that is not offered, which leaves the box without a current
    // entry while the list still uses that size.
    m_pageSizeBox->setCurrentIndex(m_pageSizeBox->findData(m_pageSize));
    connect(m_pageSizeBox, &QComboBox::activated, this,
            [this](int index) { setPageSize(m_pageSizeBox->itemData(index).toInt()); });
    pagerFlow->addWidget(m_pageSizeBox);
    col->addWidget(pager);

    KPanelParams params;
    params.eyebrow = m_page->title;
    params.title = t("financial_receivables_recent_title");
    params.child = body;
    auto *panel = new KPanel(params);
    panel->setObjectName(QStringLiteral("receivables-list"));
    return panel;
}

// ---- the list

void ReceivablesScreen::refreshList()
{
    if (!m_view)
        return;
    const QList<int> rows = filtered();
    const RvPaging p = RvPaging::of(int(rows.size()), m_pageSize, m_storedPage);
    QList<RvRowView> shown;
    shown.reserve(p.shown);
    for (int i = p.from; i < p.from + p.shown; ++i)
        shown.append(RvRowView::of(m_rows[rows[i]]));
    // Layout and selection are handed over before the rows, and updateWidth() runs after them,
    // because the fixed heights come from the view's content height for these rows in this layout.
    m_view->setWide(m_wide);
    m_view->setSelected(m_selection);
    m_view->setRows(std::move(shown));
    const bool any = p.shown > 0;
    m_tableScroll->setVisible(any);
    m_tableScroll->setHorizontalScrollBarPolicy(m_wide ? Qt::ScrollBarAlwaysOn
                                                       : Qt::ScrollBarAlwaysOff);
    m_view->setObjectName(m_wide ? QStringLiteral("receivables-table")
                                 : QStringLiteral("receivables-cards"));
    updateWidth();
    m_empty->setVisible(!any);
    // Tells an empty ledger from a filter without matches: the first text appears only when the
    // server sent no rows at all.
    m_empty->setText(m_rows.isEmpty() ? t("financial_receivables_empty") : t("no_results"));

    m_range->setText(t("finance_pg_showing") + u' ' + QString::number(p.first) + u'–' +
                     QString::number(p.last) + u' ' + t("finance_pg_of") + u' ' +
                     QString::number(p.count));
    m_pageLabel->setText(QString::number(p.page) + QStringLiteral(" / ") +
                         QString::number(p.pages));
    m_prev->setEnabled(p.canPrevious());
    m_next->setEnabled(p.canNext());

    // The select-all box speaks for the rows of the shown page only, whereas the selected count
    // below covers the entire selection, including rows on other pages or hidden by a filter.
    const RvSelectAll state = rvselect::state(m_rows, rows.mid(p.from, p.shown), m_selection);
    m_selectAll->setCheckState(state == RvSelectAll::Checked ? Qt::Checked
                               : state == RvSelectAll::Mixed ? Qt::PartiallyChecked
                                                             : Qt::Unchecked);
    const bool selected = !m_selection.isEmpty();
    QString count = t("finance_bulk_selected");
    m_selectedLabel->setText(
        count.replace(QStringLiteral("%d"), QString::number(m_selection.size())));
    m_selectedLabel->setVisible(selected);
    m_deselect->setVisible(selected);
    // Null when the user lacks the right, see buildList().
    if (m_bulkSettle)
        m_bulkSettle->setVisible(selected);
    if (m_bulkDelete)
        m_bulkDelete->setVisible(selected);
}

// Sizes everything that depends on the viewport's width. It is also called while the content is
// still being built, so the hero and the table are each checked first.
void ReceivablesScreen::updateWidth()
{
    const int w = availableWidth();
    // Two fields a line in a narrow window: the list's width less the page's and the panel's
    // insets and the gap between them, halved; at most 210.
    const int field =
        std::max(120, std::min((w - 4 * rvscreen::kInset - 12 - 10) / 2, rvscreen::kFilterMax));
    for (QWidget *f : m_filterFields)
        f->setFixedWidth(field);
    if (m_hero)
        m_hero->setWidth(w - 28);
    if (m_view && m_tableHost) {
        // The table takes the scroll area's width and is never narrower than its columns at
        // their least (then it scrolls sideways); the cards follow the list's width.
        m_tableHost->setMinimumWidth(m_wide ? m_view->minimumTableWidth() : 0);
        m_tableHost->setFixedHeight(m_view->contentHeight());
        // The table layout always shows its horizontal bar, so the bar's height is added to the
        // area; without it the bar would cover the bottom of the last row. Cards have no bar and
        // add nothing.
        const int bar = m_wide ? m_tableScroll->horizontalScrollBar()->sizeHint().height() : 0;
        m_tableScroll->setFixedHeight(m_view->contentHeight() + bar);
    }
}

void ReceivablesScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    widthChanged();
}

bool ReceivablesScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The list's width also changes when the page's scroll bar comes or goes.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        widthChanged();
    return KScreen::eventFilter(watched, event);
}

// Reacts to a new width with the least work: nothing when neither width nor layout changed, fresh
// rows when the layout switches between table and cards, and otherwise new sizes only. Before the
// first page there is nothing to size.
void ReceivablesScreen::widthChanged()
{
    if (!m_page)
        return;
    if (isDetail()) {
        // The detail is built for its layout; within one layout only the hero follows.
        if (detailLayoutFor(availableWidth()) != m_detailLayout)
            renderDetail();
        else if (m_hero)
            m_hero->setWidth(availableWidth() - 28);
        return;
    }
    const int w = availableWidth();
    const bool wide = window()->width() >= kWideFrom && w - 58 >= kWideFrom;
    // The layout is compared as well as the width, because it also depends on the window's width,
    // which can change while the viewport's does not.
    if (w == m_width && wide == m_wide)
        return;
    m_width = w;
    if (wide != m_wide) {
        m_wide = wide;
        // refreshList() ends up in updateWidth() itself, so no second call is needed on this path.
        refreshList();
        return;
    }
    updateWidth();
}

// Locks or frees the controls that start requests or change the selection. The flag is kept in
// m_busy because render() applies it to new widgets and the handlers test it themselves. Entries
// may be null in the detail or without the right.
void ReceivablesScreen::setBusy(bool busy)
{
    m_busy = busy;
    m_refresh->setEnabled(!busy);
    if (m_hero)
        m_hero->setBusy(busy);
    if (m_view)
        m_view->setBusy(busy);
    for (QWidget *w :
         std::initializer_list<QWidget *>{m_selectAll, m_deselect, m_bulkSettle, m_bulkDelete}) {
        if (w)
            w->setEnabled(!busy);
    }
    for (QWidget *w : std::as_const(m_detailButtons))
        w->setEnabled(!busy);
}

// ---- the user's changes

void ReceivablesScreen::setStatusFilter(const QString &value)
{
    // As in the other filter setters, the list returns to page one, since the old page may not
    // exist in the new result. The selection is kept, so rows that are now hidden remain selected.
    m_filter.status = value;
    m_storedPage = 1;
    refreshList();
}

void ReceivablesScreen::setSourceFilter(const QString &value)
{
    m_filter.source = value;
    m_storedPage = 1;
    refreshList();
}

void ReceivablesScreen::setKindFilter(const QString &value)
{
    m_filter.kind = value;
    m_storedPage = 1;
    refreshList();
}

void ReceivablesScreen::setSearch(const QString &text)
{
    m_filter.search = text;
    m_storedPage = 1;
    // Called from code, setText emits textChanged and enters this method once more; the texts are
    // then equal and the recursion stops. When the user types, they are equal from the start and
    // the cursor is not disturbed.
    if (m_search && m_search->text() != text)
        m_search->setText(text);
    refreshList();
}

void ReceivablesScreen::clearFilters()
{
    m_filter = RvFilter();
    m_storedPage = 1;
    if (!m_page)
        return;
    // The drop-downs and the field are made again with the cleared values.
    render();
}

void ReceivablesScreen::setPageSize(int size)
{
    // Zero is kept, as it means all rows; a negative size becomes 25.
    m_pageSize = size < 0 ? 25 : size;
    m_storedPage = 1;
    if (m_pageSizeBox)
        m_pageSizeBox->setCurrentIndex(m_pageSizeBox->findData(m_pageSize));
    refreshList();
}

void ReceivablesScreen::goToPage(int page)
{
    const RvPaging p = paging();
    // Out-of-range pages are dropped, not clamped: with 3 pages, 0 and 4 both leave the list as it
    // is.
    if (page < 1 || page > p.pages)
        return;
    m_storedPage = page;
    refreshList();
}

void ReceivablesScreen::toggleKey(const QString &key)
{
    const RvRow *row = rowByKey(key);
    // Rows the server marks as not selectable cannot enter the selection this way, nor can a key
    // that is no longer loaded.
    if (m_busy || !row || !row->selectable)
        return;
    if (m_selection.contains(key))
        m_selection.remove(key);
    else
        m_selection.insert(key);
    refreshList();
}

void ReceivablesScreen::pressSelectAll()
{
    if (m_busy)
        return;
    const QList<int> rows = filtered();
    const RvPaging p = RvPaging::of(int(rows.size()), m_pageSize, m_storedPage);
    // Only the rows of the shown page are passed on, so the press acts on what the box stands for
    // and not on the whole filtered list.
    rvselect::press(m_rows, rows.mid(p.from, p.shown), m_selection);
    refreshList();
}

void ReceivablesScreen::deselectAll()
{
    if (m_busy)
        return;
    m_selection.clear();
    refreshList();
}

// ---- actions

void ReceivablesScreen::openChart()
{
    if (m_busy)
        return;
    const QString title = m_page ? m_page->title : QString();
    kDetach(showFinanceChart(this, title), QStringLiteral("receivables chart"));
}

void ReceivablesScreen::heroAction(const RvHeroAction &entry)
{
    if (m_busy)
        return;
    // The entry's invoice file belongs to the entry's own page; from the ledger it opens
    // nothing and never navigates.
    if (entry.op == u"pdf") {
        if (isDetail())
            kDetach(detailFile(std::nullopt, entry.download), QStringLiteral("receivable invoice"));
        return;
    }
    kDetach(openDestination(entry.destination, entry.label), QStringLiteral("receivables hero"));
}

void ReceivablesScreen::openRow(const QString &key)
{
    const RvRow *row = rowByKey(key);
    if (!row)
        return;
    kDetach(openDestination(row->detail, row->title), QStringLiteral("receivables row"));
}

void ReceivablesScreen::openTicket(const QString &key)
{
    const RvRow *row = rowByKey(key);
    if (!row)
        return;
    if (!row->hasTicket)
        return;
    kDetach(openDestination(row->ticket, row->ticketLabel), QStringLiteral("receivables ticket"));
}

void ReceivablesScreen::rowAction(const QString &key, RvRowAction action)
{
    const RvRow *found = rowByKey(key);
    if (!found || m_busy)
        return;
    // Works on a copy, so the row stays intact even if a reload replaces m_rows. The rights are
    // tested again below, whatever the view offered; delete depends on canEdit just as edit does.
    const RvRow row = *found;
    switch (action) {
    case RvRowAction::Details:
        openRow(key);
        break;
    case RvRowAction::Assistant:
        kDetach(showRecordAi(this, row.id, row.aiType, row.title),
                QStringLiteral("receivables assistant"));
        break;
    case RvRowAction::Settle:
        if (row.canSettle)
            kDetach(runAction(QStringLiteral("settle"), row), QStringLiteral("receivables settle"));
        break;
    case RvRowAction::Edit:
        if (row.canEdit)
            kDetach(openDestination(row.edit, row.title), QStringLiteral("receivables edit"));
        break;
    case RvRowAction::Delete:
        if (row.canEdit)
            kDetach(runAction(QStringLiteral("delete"), row), QStringLiteral("receivables delete"));
        break;
    }
}

// Opens a page and, once it has closed, reloads if the visit may have changed what is shown here.
// The parameters are taken by value because callers detach this task and pass parts of a row that
// a reload could replace during the wait.
QCoro::Task<void> ReceivablesScreen::openDestination(RvDestination destination, QString label)
{
    QPointer<ReceivablesScreen> guard(this);
    const QString route = destination.route;
    KOpenParams params;
    params.id = destination.id;
    params.label = label;
    params.webUrl = destination.url;
    params.args = destination.args;
    QCoro::Task<QVariant> opening = KNav::instance().open(route, params);
    co_await std::move(opening);
    if (!guard)
        co_return;
    // The form leads to a reload from anywhere, whatever result it returned. A detail page does so
    // only from the ledger: with m_record 0 the list reloads, with m_record 42 it does not.
    if (route == u"receivable_form" || (m_record < 1 && route == u"receivable_detail")) {
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
    }
}

// Runs one action through its dialog, for a single row, for the selection or for neither. The
// screen is not busy while the dialog merely stands open; send() sets that state for each request.
QCoro::Task<void> ReceivablesScreen::runAction(QString action, std::optional<RvRow> row)
{
    if (m_busy || !m_page)
        co_return;
    QPointer<ReceivablesScreen> guard(this);
    const bool bulk = action.startsWith(u"bulk_");
    // The ids come from all loaded rows, not the filtered ones, so a bulk action also covers
    // selected rows that the current filter or page hides. With nothing selected, a bulk action
    // opens no dialog.
    const QStringList ids = rvselect::ids(m_rows, m_selection);
    if (bulk && ids.isEmpty())
        co_return;
    // Shared with the dialog, because the flag is read below after the dialog has closed and may
    // have been deleted.
    auto done = std::make_shared<bool>(false);
    RvActionDialog::Send poster = [guard](kjson::Object body, std::optional<RPickedFile> file) {
        return guard ? guard->send(std::move(body), std::move(file)) : rvscreen::nothing();
    };
    auto *dialog = new RvActionDialog(
        action, row, ids, m_page->labels, m_page->today, std::move(poster),
        [guard] { return guard ? guard->lastActionError() : QString(); }, done);
    QPointer<RvActionDialog> shown(dialog);
    KOverlayOptions options;
    options.objectName = QStringLiteral("receivables-action");
    options.maxWidth = 600;
    options.barrierDismissible = false;
    // Going back is refused while the dialog is working. Once the dialog is gone the guard gives
    // way, so it cannot block navigation.
    options.backGuard = [shown] { return !shown || !shown->isWorking(); };
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(dialog, options);
    co_await std::move(showing);
    if (!guard)
        co_return;
    // A single action reloads only when the dialog reported success. A bulk action reloads in any
    // case, even after a cancel, so that entries changed by a partly completed run are shown
    // correctly. The reload also clears the selection.
    if (*done || bulk) {
        QCoro::Task<void> reloading = reloadAndWait();
        co_await std::move(reloading);
    }
}

// Posts one action and returns the server's answer, or nothing on failure, with the message left
// in m_lastActionError for the dialog. A second call during a request returns nothing at once and
// leaves that message untouched.
QCoro::Task<std::optional<kjson::Object>> ReceivablesScreen::send(kjson::Object body,
                                                                  std::optional<RPickedFile> file)
{
    if (m_busy)
        co_return std::nullopt;
    QPointer<ReceivablesScreen> guard(this);
    setBusy(true);
    const QString url = kjson::str(body, "action") == u"upload_attachment"
                            ? area::receivables::endpoints::kReceivableDetailPage.url()
                            : area::receivables::endpoints::kReceivablesPage.url();
    // Result and failure are collected in locals, since the screen may be gone by the time the
    // answer or the exception arrives. Members are touched again only after the guard has been
    // checked.
    std::optional<kjson::Object> result;
    QString failure;
    try {
        if (!file) {
            QCoro::Task<kjson::Object> posting = KApi::instance().post(url, kjson::Value(body));
            result = co_await std::move(posting);
        } else {
            // The receipt streams from its file; one that cannot be read sends nothing.
            QFile probe(file->path);
            if (!probe.open(QIODevice::ReadOnly))
                throw std::runtime_error("receipt unreadable");
            probe.close();
            KMultipartForm form;
            // A multipart form carries text only, so each value of the body is turned into a
            // string under its own key.
            for (const auto &entry : body)
                form.addField(kjson::qstr(entry.key()), kjson::str(&entry.value()));
            file->addTo(form, QStringLiteral("attachment"));
            QCoro::Task<kjson::Object> posting =
                KApi::instance().postMultipart(url, std::move(form));
            result = co_await std::move(posting);
        }
    } catch (const KApiError &error) {
        // An upload that failed with status 0 gets the general message; other API errors get the
        // text that kFailureText derives from them.
        if (error.code() == u"upload_failed" && error.status() == 0) {
            failure = S::t(QStringLiteral("common_error"));
        } else {
            failure = kFailureText(error);
            // A partly completed action yields both: the error's body is returned as the result
            // and the message is recorded as well. A caller must therefore not take a returned
            // value as proof of complete success.
            if (kjson::isTrue(kjson::at(error.body(), "partial")))
                result = error.body();
        }
    } catch (...) {
        failure = S::t(QStringLiteral("common_error"));
    }
    if (!guard)
        co_return std::nullopt;
    // A null text means that nothing failed, and the last message stays as it was. An empty but
    // non-null text is a failure without words and is replaced by the general message.
    if (!failure.isNull())
        m_lastActionError = failure.isEmpty() ? S::t(QStringLiteral("common_error")) : failure;
    setBusy(false);
    co_return result;
}
