/*
 * Shows the operations cases as a list, board, calendar or schedule, with filters, paging and
 * sorting. Actions write into m_query and call reload(); load() sends the query, merges the
 * answer's filters back into it, stores the page in m_data and calls render(). render() replaces
 * the whole content, so state that must last, such as the filter fields, the expanded schedule
 * rows and the open filter panel, is kept in the screen itself. A resize goes through relayout(),
 * which adjusts widths in place and rebuilds only when a wide or narrow form has to change.
 */
#include "screens/operations/operations_screen.h"

#include "core/api.h"
#include "core/attempt.h"
#include "core/config.h"
#include "core/detach.h"
#include "l10n/s.h"
#include "nav/nav.h"
#include "nav/screen_open.h"
#include "nav/screen_registry.h"
#include "screens/common/common.h"
#include "screens/operations/model/endpoints.h"
#include "screens/operations/operations.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_case_table.h"
#include "screens/operations/ops_palette.h"
#include "screens/operations/ops_schedule.h"
#include "screens/operations/ops_widgets.h"
#include "ui/kit/cards.h"
#include "ui/kit/chip_button.h"
#include "ui/kit/chips.h"
#include "ui/kit/content_scroll.h"
#include "ui/kit/error_pane.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/info.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/kit_text.h"
#include "ui/kit/page_hero.h"
#include "ui/kit/painted_box.h"
#include "ui/kit/panes.h"
#include "ui/kit/tab_strip.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/overlay_host.h"
#include "ui/theme/icons.h"
#include "ui/theme/lucide.h"
#include "ui/theme/theme.h"

#include <QComboBox>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace operations_screen {

/// The progress bar of a case: 4 high, filled by `share` (0 to 1).
class ProgressBar final : public QWidget {
public:
    explicit ProgressBar(qreal share, QWidget *parent = nullptr) : QWidget(parent), m_share(share)
    {
        setFixedHeight(4);
    }
    [[nodiscard]] qreal share() const { return m_share; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        OpsPaint::progressBar(p, QRectF(rect()), m_share);
    }

private:
    qreal m_share;
};

// A host whose children flow in a line. It is made without a parent here; the layout it is later
// added to takes it over.
QWidget *row(QWidget *parent = nullptr)
{
    auto *host = new QWidget(parent);
    auto *flow = new KFlowLayout(host, KTheme::kSpaceS, KTheme::kSpaceS);
    flow->setContentsMargins(0, 0, 0, 0);
    return host;
}

// External adds an arrow to the caption, for the buttons that lead to a web page.
KOutlineButton *button(const QString &caption, const QString &icon, bool external = false)
{
    auto *b = new KOutlineButton(KIcons::named(icon),
                                 external ? caption + QStringLiteral(" \u2197") : caption, false);
    return b;
}

} // namespace operations_screen

using namespace operations_screen;

// m_query is built from m_args, as args has been moved from by then. This relies on m_args being
// declared before m_query.
OperationsScreen::OperationsScreen(kjson::Object args, QWidget *parent)
    : KScreen(parent), m_args(std::move(args)), m_query(m_args)
{
    setObjectName(QStringLiteral("OperationsScreen"));
    // A failed reload keeps the page and shows the error pane above the view itself.
    loadCycle().setReloadFailure(KReloadFailure::Silent);
    // Arguments other than the view and the month are taken as filters, and the panel opens so
    // that the user sees what narrows the list. A route with just "view" leaves it closed; one
    // that also has "status" opens it.
    for (const auto &entry : m_args) {
        if (entry.key() != "view" && entry.key() != "month")
            m_filtersOpen = true;
    }

    m_frame = kScreenFrame(this, QStringLiteral("operations"));
    m_refresh = new QToolButton(m_frame.bar);
    m_refresh->setObjectName(QStringLiteral("operations-refresh"));
    m_refresh->setAutoRaise(true);
    m_refresh->setIcon(KIcons::named(QStringLiteral("refresh"), KTheme::kText));
    m_refresh->setToolTip(S::t(QStringLiteral("common_refresh")));
    m_refresh->setAccessibleName(m_refresh->toolTip());
    connect(m_refresh, &QToolButton::clicked, this, [this] { reload(); });
    m_frame.bar->addTrailing(m_refresh);
    // The viewport can change its width while the screen does not, for example when a scroll bar
    // appears, so its resizes are watched as well.
    m_frame.scroll->viewport()->installEventFilter(this);

    // The fields are made once and belong to the screen; buildFilters() borrows them for each new
    // panel. They start with the texts of the route's arguments. Their order is that of kFields,
    // and buildFilters() captions them by index, so the two must change together.
    for (std::size_t i = 0; i < kFields.size(); ++i) {
        auto *field = new QLineEdit(this);
        field->setObjectName(QStringLiteral("filter-") + QLatin1String(kFields[i]));
        field->setText(m_query.text(kFields[i]));
        field->hide();
        connect(field, &QLineEdit::returnPressed, this, &OperationsScreen::search);
        m_inputs[i] = field;
    }
    render();
}

OperationsScreen::~OperationsScreen()
{
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

// Before the first page there are no labels and every key gives an empty text.
QString OperationsScreen::label(std::string_view key) const
{
    return m_data ? m_data->label(key) : QString();
}

// ---- loading

QCoro::Task<void> OperationsScreen::load(KLoadTicket ticket)
{
    // Set before render(), so the controls are rebuilt disabled and the loading bar shows. The
    // page loaded before, if there is one, stays visible meanwhile.
    m_loading = true;
    m_error = nullptr;
    render();
    // The request gets its own copy of the query, so a filter chosen while it is under way waits
    // for the next load.
    kjson::Object sent = m_query.values();
    const QString url = area::operations::endpoints::kOperationsPage.url();
    QCoro::Task<kjson::Object> request = KApi::instance().get(url, std::move(sent));
    KOutcome<kjson::Object> outcome = co_await kAttempt(std::move(request));
    // A stale load leaves at once and does not reset m_loading, because that flag now belongs to
    // the newer load. After the destructor there would be no screen left to touch at all.
    if (!ticket)
        co_return;
    if (!outcome) {
        m_loading = false;
        // Nothing shown yet: the failed-load pane; over a page, the pane above its list.
        if (!m_data) {
            // Has to run before the rethrow, which leaves the function; it enables the refresh
            // button again.
            render();
            outcome.rethrow();
        }
        m_error = outcome.failure();
        render();
        co_return;
    }
    kjson::Object answer = outcome.take();
    // Merged before the rebuild: the filter boxes and the sort marks are drawn from m_query and
    // have to agree with the rows of this answer.
    m_query.merge(answer);
    m_data = area::operations::OperationsPage::fromJson(answer);
    m_loading = false;
    render();
}

// ---- actions

void OperationsScreen::change(std::string_view key, kjson::Value value, bool resetPage)
{
    // The common path of filter, sort, view, month and page changes: set one value, then load. A
    // new filter on page 4 would otherwise ask for page 4 of a different result, so the page goes
    // back to 1. goPage() turns that off, or its own page number would be overwritten.
    m_query.set(key, std::move(value));
    if (resetPage)
        m_query.set("page", 1);
    reload();
}

// The typed texts enter the query only here. An emptied field is stored as an empty text, which
// replaces the filter it held before. Choices from the boxes are in the query already, through
// select().
void OperationsScreen::search()
{
    for (std::size_t i = 0; i < kFields.size(); ++i)
        m_query.set(kFields[i], kjson::jstr(m_inputs[i]->text().trimmed()));
    m_query.set("page", 1);
    reload();
}

// The fields are cleared by hand because the query is copied into them only when the screen is
// made. The query reset keeps the current view but drops the sort order, the month and the page
// size along with the filters.
void OperationsScreen::resetFilters()
{
    for (QLineEdit *field : m_inputs)
        field->clear();
    m_query.reset();
    reload();
}

// Only the panel changes, so nothing is loaded. Text typed but not yet searched for survives,
// since the fields are not rebuilt.
void OperationsScreen::toggleFilters()
{
    m_filtersOpen = !m_filtersOpen;
    render();
}

void OperationsScreen::select(std::string_view key, const QString &value)
{
    // Takes effect with the next search, page change, sort or view change.
    m_query.set(key, kjson::jstr(value.isEmpty() ? QStringLiteral("all") : value));
}

// Works as a switch: the first tap on a case's flow tag filters by that flow, and a tap while that
// filter is active sets the status back to "all". For flow key "abc" the status is "flow:abc".
void OperationsScreen::tapFlow(const area::operations::OperationsCase &row)
{
    const QString flow = QStringLiteral("flow:") + row.flowKey;
    change("status", kjson::jstr(m_query.text("status") == flow ? QStringLiteral("all") : flow));
}

void OperationsScreen::openCase(const area::operations::OperationsCase &row)
{
    openRoute(row.route);
}

// Used both for cases and for schedule entries, which carry the same kind of route.
void OperationsScreen::openRoute(const area::operations::OperationsCaseRoute &route)
{
    kDetach(KNav::instance().openNotice(route.route, route.id, route.webUrl, route.args),
            QStringLiteral("opening an operations case"));
}

void OperationsScreen::openTasks()
{
    KOpenParams params;
    params.label = label("tasks");
    params.args["page"] = "tickets/operational-tasks";
    // The page size is passed on only when known and positive; otherwise the argument is left out.
    const qint64 perPage = m_data ? m_data->perPage : 0;
    if (perPage > 0)
        params.args["per_page"] = perPage;
    kDetach(KNav::instance().open(QStringLiteral("native_page"), std::move(params)),
            QStringLiteral("opening the operational tasks"));
}

// The label serves as the chart page's title until its own answer brings one. If no screen is
// made, nothing is opened.
void OperationsScreen::openChart()
{
    QWidget *chart =
        kMakeScreen(OperationsChartArgs{label("graph"), m_data ? m_data->graphUrl : QString()});
    if (chart)
        kDetach(KNav::instance().push(chart), QStringLiteral("opening the operations chart"));
}

// Only the sign of delta counts. The buttons stay enabled on the first and last page, so the
// limits are checked here: on page 5 of 5 a step forward sends no request.
void OperationsScreen::goPage(int delta)
{
    if (!m_data)
        return;
    const qint64 page = m_data->page;
    const qint64 pages = m_data->totalPages;
    if (delta < 0 && page > 1)
        change("page", page - 1, false);
    else if (delta > 0 && page < pages)
        change("page", page + 1, false);
}

// The index is a position in kTableColumns. Columns with an empty sort key, such as the customer,
// cannot be sorted, and a tap on their heading does nothing.
void OperationsScreen::sortBy(int column)
{
    if (column < 0 || column >= int(opsmodel::kTableColumns.size()))
        return;
    const QString key = QLatin1String(opsmodel::kTableColumns[std::size_t(column)].sortKey);
    if (key.isEmpty())
        return;
    const auto [by, dir] =
        opsmodel::nextSort(m_query.text("sort_by"), m_query.text("sort_dir"), key);
    // Key and direction must both be in the query before change() starts the load. change() then
    // sets the key once more and goes back to page 1, as the order of all rows is new.
    m_query.set("sort_by", kjson::jstr(by));
    m_query.set("sort_dir", kjson::jstr(dir));
    change("sort_by", kjson::jstr(by));
}

void OperationsScreen::openAssistant(const area::operations::OperationsCase &row)
{
    kDetach(showRecordAi(this, row.id, QStringLiteral("mfg_ticket"), row.title),
            QStringLiteral("opening the assistant of an operations case"));
}

void OperationsScreen::toggleExpanded(qint64 id)
{
    // remove() reports whether the id was there, so one call both collapses an open row and
    // detects a closed one. The set lives in the screen, so a reload or rebuild shows the same
    // rows open; the visible schedule is updated in place without render().
    if (!m_expanded.remove(id))
        m_expanded.insert(id);
    if (m_schedule)
        m_schedule->setExpanded(m_expanded);
}

OpsCaseTable *OperationsScreen::table() const
{
    return m_table;
}

OpsScheduleView *OperationsScreen::schedule() const
{
    return m_schedule;
}

// The width left for the content: the viewport less the left and right margins that buildContent()
// sets. It is held at 0 or more for a viewport narrower than the margins.
int OperationsScreen::viewWidth() const
{
    return std::max(0, m_frame.scroll->viewport()->width() - 2 * KTheme::kSpaceL);
}

// Shows a case in a dialog and opens it if the user chooses so. The case is taken by value: while
// the dialog is open, a reload can replace the rows in m_data, and the references below must stay
// good until the coroutine ends.
QCoro::Task<void> OperationsScreen::showDetail(area::operations::OperationsCase row)
{
    QPointer<OperationsScreen> guard(this);
    const area::operations::OperationsCaseDetail &detail = row.detail;
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("operations-case-dialog"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(8);
    column->addWidget(
        kKitText(detail.title, operations_type::kShowDetailBoldPx, QFont::Bold, KTheme::kText));
    // Qualified, because the parameter named row hides the helper function.
    QWidget *tags = operations_screen::row();
    for (const QString &tag :
         {detail.ticketCode, detail.stageLabel, detail.statusLabel, detail.priorityLabel})
        tags->layout()->addWidget(OpsPaint::tag(tag, ops::kCaseFixed, false));
    column->addWidget(tags);
    for (const QString &line :
         {detail.responsible, detail.dueDate, detail.updatedAt, detail.department})
        column->addWidget(
            kKitText(line, operations_type::kShowDetailNormalPx, QFont::Normal, KTheme::kText));
    const QString &description = detail.description;
    if (!description.isEmpty()) {
        KKitLabel *body = kKitText(description, operations_type::kShowDetailBodyNormalPx,
                                   QFont::Normal, KTheme::kText);
        // Lets the user mark and copy the description with the mouse.
        body->setTextInteractionFlags(Qt::TextSelectableByMouse);
        column->addWidget(body);
    }
    for (const auto &[objective, value] : detail.objectives)
        column->addWidget(kKitText(objective + QStringLiteral(": ") + value,
                                   operations_type::kShowDetailNormalPx, QFont::Normal,
                                   KTheme::kText));
    for (const QString &step : detail.steps)
        column->addWidget(kKitText(QStringLiteral("\u2022 ") + step,
                                   operations_type::kShowDetailNormalPx, QFont::Normal,
                                   KTheme::kText));
    QWidget *buttons = operations_screen::row();
    KOutlineButton *close = button(label("close"), QStringLiteral("close"));
    close->setObjectName(QStringLiteral("operations-case-close"));
    // The two buttons differ only in the value they close the dialog with: false here, true for
    // opening the case. The code after the wait acts on that value.
    connect(close, &KOutlineButton::clicked, content,
            [content] { KOverlayHost::close(content, QVariant(false)); });
    buttons->layout()->addWidget(close);
    KOutlineButton *openButton = button(label("open"), QStringLiteral("open_in_new"));
    openButton->setObjectName(QStringLiteral("operations-case-open"));
    connect(openButton, &KOutlineButton::clicked, content,
            [content] { KOverlayHost::close(content, QVariant(true)); });
    buttons->layout()->addWidget(openButton);
    column->addWidget(buttons);
    KOverlayOptions options;
    options.maxWidth = 580;
    QCoro::Task<std::optional<QVariant>> showing =
        KOverlayHost::of(this)->showDialog(content, options);
    const std::optional<QVariant> result = co_await std::move(showing);
    // Without a result, or with false, nothing is opened. The guard comes first, since the screen
    // may have been closed along with the dialog.
    if (!guard || !result || !result->toBool())
        co_return;
    openCase(row);
}

// ---- building

void OperationsScreen::resizeEvent(QResizeEvent *event)
{
    KScreen::resizeEvent(event);
    relayout();
}

bool OperationsScreen::eventFilter(QObject *watched, QEvent *event)
{
    // The event is only observed and then goes on to the base class, so the viewport still handles
    // its own resize.
    if (watched == m_frame.scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    return KScreen::eventFilter(watched, event);
}

// Called for each resize, so it avoids a rebuild where it can. Two widths are compared with the
// wide limit because the parts follow different ones: the filters and the list go by the screen's
// width, the board and the calendar by the view's. Crossing either limit needs other widgets and
// thus render(); a resize on the same side just sets new widths.
void OperationsScreen::relayout()
{
    if (!m_data || !m_content)
        return;
    const int available = viewWidth();
    if (m_shownWide != (width() >= kWideFrom) || m_shownViewWide != (available >= kWideFrom)) {
        render();
        return;
    }
    if (m_table)
        m_table->setAvailable(available);
    // Has to match the widths in buildBoard(), or the columns would jump at the first resize. Four
    // columns share the view less three gaps of 8: a view of 1000 gives (1000 - 24) / 4 = 244.
    const int boardColumn = available >= kWideFrom ? (available - 24) / 4 : available;
    for (const QPointer<QWidget> &column : std::as_const(m_boardColumns))
        if (column)
            column->setFixedWidth(std::max(160, boardColumn));
    // The same share as in buildCalendar(). The list is empty in the narrow calendar and in the
    // other views.
    for (const QPointer<QWidget> &share : std::as_const(m_dayShares))
        if (share)
            share->setFixedWidth(available / 7);
}

// Rebuilds the whole content from m_data, m_query and the flags. It is called at the start and end
// of a load, when the filters are opened or closed, and when a resize changes the form.
void OperationsScreen::render()
{
    // Until the first page brings the server's title, the app's own text stands in.
    m_frame.bar->setTitle(m_data ? label("title") : S::t(QStringLiteral("mod_tickets")));
    m_refresh->setEnabled(!m_loading);
    if (!m_data) {
        m_frame.body->setCurrentWidget(m_frame.loading);
        return;
    }
    // Remembers the form being built, so that relayout() can tell whether a later width needs
    // another one.
    m_shownWide = width() >= kWideFrom;
    m_shownViewWide = viewWidth() >= kWideFrom;
    // These point to widgets of the content about to be replaced; the builders below fill them
    // again for the new content.
    m_boardColumns.clear();
    m_dayShares.clear();
    // The text fields outlive every rebuild.
    for (QLineEdit *field : m_inputs) {
        // Taken back to the screen before the old content goes. As children of the old panel they
        // would be destroyed with it, and m_inputs would point to dead widgets. If the filters are
        // closed they simply stay here, hidden.
        field->hide();
        field->setParent(this);
    }
    // Read now and set again after the swap, so that a reload or an opened filter panel does not
    // throw the user back to the top.
    const int scroll = m_frame.scroll->verticalScrollBar()->value();
    QWidget *fresh = buildContent();
    // Taken out first, because setWidget() would delete the old content at once. render() may be
    // running from a click on a button inside that content, so the content is hidden and deleted
    // later, after the signal has returned.
    QWidget *old = m_frame.scroll->takeWidget();
    m_frame.scroll->setWidget(fresh);
    m_content = fresh;
    if (old) {
        old->hide();
        old->deleteLater();
    }
    m_frame.scroll->verticalScrollBar()->setValue(scroll);
    m_frame.body->setCurrentWidget(m_frame.scroll);
}

// Needs m_data, which render() has tested. The order here is the order on screen: the loading bar
// and the error pane stand above the view, so the rows of the last good answer remain below them.
QWidget *OperationsScreen::buildContent()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceL, KTheme::kSpaceXl);
    column->setSpacing(KTheme::kSpaceM);

    KPageHeroParams hero;
    hero.icon = KIcons::named(QStringLiteral("account_tree"), ops::kCaseTeal);
    hero.title = label("title");
    hero.subtitle = label("subtitle");
    hero.accent = ops::kCaseTeal;
    auto *head = new KPageHero(std::move(hero));
    head->setObjectName(QStringLiteral("operations-hero"));
    column->addWidget(head);
    column->addWidget(buildActions());
    column->addWidget(buildCounts());
    column->addWidget(buildFilters());
    if (m_loading)
        column->addWidget(KLoading::bar());
    if (m_error) {
        auto *pane = new KErrorPane(m_error, [this] { reload(); });
        pane->setObjectName(QStringLiteral("operations-error"));
        column->addWidget(pane);
    }
    const QString current = view();
    if (current == u"list") {
        column->addWidget(buildList());
        column->addWidget(buildPagination());
    } else if (current == u"board") {
        column->addWidget(buildBoard());
    } else if (current == u"calendar") {
        // The last branch also takes a view name this screen does not know, or an empty one, and
        // shows it as the schedule.
        column->addWidget(buildCalendar());
    } else {
        column->addWidget(buildSchedule());
    }
    auto *web = new KOpenWebButton(m_data->webUrl);
    column->addWidget(web);
    column->addStretch(1);
    return content;
}

// The controls that start a load or leave the screen are disabled while a load runs; render() at
// its end builds them enabled again.
QWidget *OperationsScreen::buildActions()
{
    QWidget *host = row();
    // Holds as long as row() installs a KFlowLayout.
    auto *flow = static_cast<KFlowLayout *>(host->layout());
    if (m_data->canCreate) {
        KOutlineButton *create = button(label("create"), QStringLiteral("add"), true);
        create->setObjectName(QStringLiteral("operations-create"));
        create->setEnabled(!m_loading);
        // Copied into the lambda, so the click does not depend on what m_data holds by then.
        const QString url = m_data->createUrl;
        connect(create, &KOutlineButton::clicked, this, [url] {
            KOpenParams params;
            params.webUrl = url;
            kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
                    QStringLiteral("creating an operations case"));
        });
        flow->addWidget(create);
    }
    const QString current = view();
    for (const char *key : {"board", "list", "calendar", "schedule"}) {
        auto *chip = new KTabButton(KTab{QLatin1String(key), label(key), {}, std::nullopt},
                                    current == QLatin1String(key));
        chip->setObjectName(QStringLiteral("view-") + QLatin1String(key));
        chip->setEnabled(!m_loading);
        // The key may be captured as a pointer, since it points to a string literal that lives as
        // long as the program.
        connect(chip, &KTabButton::clicked, this,
                [this, key] { change("view", kjson::jstr(QLatin1String(key))); });
        flow->addWidget(chip);
    }
    auto *graph = new KOutlineButton(KLucide::icon(QStringLiteral("chart-line"), KTheme::kText),
                                     label("graph"), false);
    graph->setObjectName(QStringLiteral("operations-chart"));
    graph->setEnabled(!m_loading);
    connect(graph, &KOutlineButton::clicked, this, &OperationsScreen::openChart);
    flow->addWidget(graph);
    KOutlineButton *print = button(label("print"), QStringLiteral("print"), true);
    print->setObjectName(QStringLiteral("operations-print"));
    print->setEnabled(!m_loading);
    // The print button opens the same web address as the button at the bottom of the page; nothing
    // is printed by this screen.
    const QString web = m_data->webUrl;
    connect(print, &KOutlineButton::clicked, this, [web] {
        KOpenParams params;
        params.webUrl = web;
        kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
                QStringLiteral("printing the operations cases"));
    });
    flow->addWidget(print);
    return host;
}

// The orders chip only informs. The tasks chip looks alike but sits in a tap area that opens the
// task list.
QWidget *OperationsScreen::buildCounts()
{
    QWidget *host = row();
    auto *flow = static_cast<KFlowLayout *>(host->layout());
    auto *orders = kMetaChip(
        KMetaChipData{label("orders") + QStringLiteral(" · ") + m_data->orders,
                      KIcons::named(QStringLiteral("assignment"), ops::kCaseTeal), ops::kCaseTeal});
    orders->setObjectName(QStringLiteral("operations-orders"));
    flow->addWidget(orders);
    auto *tasks = new KTapArea(
        kMetaChip(KMetaChipData{label("tasks") + QStringLiteral(" · ") + m_data->tasks,
                                KLucide::icon(QStringLiteral("clipboard-list")), std::nullopt}));
    tasks->setObjectName(QStringLiteral("operations-tasks"));
    connect(tasks, &KTapArea::clicked, this, &OperationsScreen::openTasks);
    flow->addWidget(tasks);
    return host;
}

// The panel has three parts: a head that opens and closes it, the fields with their buttons when
// open, and a line with the number of results. That last line stays visible when the panel is
// closed.
QWidget *OperationsScreen::buildFilters()
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);

    auto *headRow = new QWidget;
    auto *headLine = new QHBoxLayout(headRow);
    headLine->setContentsMargins(0, 0, 0, 0);
    auto *icon = new QLabel;
    icon->setPixmap(KIcons::named(QStringLiteral("filter_alt")).pixmap(18, 18));
    headLine->addWidget(icon);
    headLine->addWidget(kKitText(label("filters"), operations_type::kBuildFiltersBoldPx,
                                 QFont::Bold, KTheme::kText),
                        1);
    auto *arrow = new QLabel;
    arrow->setPixmap(
        KIcons::named(m_filtersOpen ? QStringLiteral("expand_less") : QStringLiteral("expand_more"))
            .pixmap(18, 18));
    headLine->addWidget(arrow);
    auto *head = new KTapArea(headRow);
    head->setObjectName(QStringLiteral("operations-filters-toggle"));
    connect(head, &KTapArea::clicked, this, &OperationsScreen::toggleFilters);
    column->addWidget(head);

    if (m_filtersOpen) {
        // Goes by the screen's width, not the view's: fields side by side when wide, one below the
        // other when narrow. Both layouts are cast to their common base so that one variable can
        // hold either.
        const bool wide = width() >= kWideFrom;
        auto *fields = new QWidget;
        QBoxLayout *line = wide ? static_cast<QBoxLayout *>(new QHBoxLayout(fields))
                                : static_cast<QBoxLayout *>(new QVBoxLayout(fields));
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(8);
        // Puts a caption over a field and adds both to the line with an equal stretch. Adding the
        // field to the box also makes the box its parent, which is why render() has to fetch the
        // shared fields back.
        const auto captioned = [line](const QString &caption, QWidget *field) {
            auto *box = new QWidget;
            auto *boxColumn = new QVBoxLayout(box);
            boxColumn->setContentsMargins(0, 0, 0, 0);
            boxColumn->setSpacing(4);
            boxColumn->addWidget(new KFieldLabel(caption));
            boxColumn->addWidget(field);
            line->addWidget(box, 1);
        };
        // Makes a box for one filter key. A key missing from the query is shown as "all".
        const auto selectBox = [this](std::string_view key,
                                      const QList<area::operations::OperationsOption> &options) {
            const kjson::Value *currentValue = m_query.values().if_contains(key);
            const QString current = currentValue ? kjson::str(currentValue) : QStringLiteral("all");
            auto *box = new QComboBox;
            box->setObjectName(QString::fromUtf8(key.data(), qsizetype(key.size())) +
                               QLatin1Char('-') + current);
            // Stays at -1 when the query holds a value the options do not offer, and the box then
            // shows no choice instead of a wrong one. If a value occurs twice, the first entry is
            // shown.
            int shown = -1;
            for (const area::operations::OperationsOption &option : options) {
                const QString &value = option.value;
                const QString &caption = option.caption;
                // The caption is cut to 240 pixels so that a long name cannot widen the panel. The
                // full value travels as item data, and that is what select() gets.
                box->addItem(box->fontMetrics().elidedText(caption, Qt::ElideRight, 240), value);
                if (value == current && shown < 0)
                    shown = box->count() - 1;
            }
            box->setCurrentIndex(shown);
            box->setEnabled(!m_loading);
            // The view is only good for this call, while the lambda runs later, so it needs its
            // own copy of the key.
            const std::string keyCopy(key);
            // activated comes only from the user's choice. Setting the index from code does not
            // send it, so building the box does not write into the query.
            connect(box, &QComboBox::activated, this, [this, box, keyCopy](int index) {
                select(keyCopy, box->itemData(index).toString());
            });
            return box;
        };
        // The indices follow kFields: 0 is the product number, 1 the title and 2 the client
        // number.
        captioned(label("product_no"), m_inputs[0]);
        captioned(label("title_q"), m_inputs[1]);
        captioned(label("status"), selectBox("status", m_data->statusOptions));
        captioned(label("client_no"), m_inputs[2]);
        captioned(label("client"), selectBox("client", m_data->clients));
        // render() hid the fields explicitly, and a widget hidden that way does not appear with
        // its parent, so each one is shown again.
        for (QLineEdit *field : m_inputs)
            field->show();
        column->addWidget(fields);

        QWidget *buttons = row();
        KOutlineButton *go = button(label("search"), QStringLiteral("search"));
        go->setObjectName(QStringLiteral("operations-search"));
        go->setEnabled(!m_loading);
        connect(go, &KOutlineButton::clicked, this, &OperationsScreen::search);
        buttons->layout()->addWidget(go);
        KOutlineButton *reset = button(label("reset"), QStringLiteral("restart_alt"));
        reset->setObjectName(QStringLiteral("operations-reset"));
        reset->setEnabled(!m_loading);
        connect(reset, &KOutlineButton::clicked, this, &OperationsScreen::resetFilters);
        buttons->layout()->addWidget(reset);
        column->addWidget(buttons);
    }

    QWidget *results = row();
    results->layout()->addWidget(kKitText(m_data->total + QLatin1Char(' ') + label("results"),
                                          operations_type::kBuildFiltersBoldPx2, QFont::Bold,
                                          KTheme::kText));
    // Only the list offers the switch for closed cases. The chip sends the opposite of what the
    // answer reported: "0" when they are hidden now, "1" when they are shown.
    if (view() == u"list") {
        const bool hidden = m_data->hideClosed;
        auto *chip = new KTabButton(
            KTab{QStringLiteral("hide"), label(hidden ? "hide_on" : "hide_off"), {}, std::nullopt},
            hidden);
        chip->setObjectName(QStringLiteral("hide-closed"));
        chip->setEnabled(!m_loading);
        connect(chip, &KTabButton::clicked, this,
                [this, hidden] { change("hide_closed", hidden ? "0" : "1"); });
        results->layout()->addWidget(chip);
    }
    column->addWidget(results);

    auto *panel = new KCard(inner, QMargins(12, 12, 12, 12));
    panel->setObjectName(QStringLiteral("operations-filters"));
    return panel;
}

// Builds the card of one case. The list uses the full form with buttons for details and the
// assistant; the board uses the compact form, where the whole card is one tap area. The handlers
// keep a copy of the case, so they do not depend on the rows in m_data, which the next answer
// replaces.
QWidget *OperationsScreen::card(const area::operations::OperationsCase &caseRow, bool compact)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);

    QWidget *first = row();
    first->layout()->addWidget(kKitText(caseRow.code, operations_type::kOperationsScreenExtraBoldPx,
                                        QFont::ExtraBold, ops::kCaseCode));
    first->layout()->addWidget(
        OpsPaint::tag(caseRow.typeLabel, opsmodel::colorOfText(caseRow.typeAccent), false));
    // The flow tag can be tapped on its own, to filter by its flow; the type tag beside it is only
    // shown.
    if (caseRow.hasFlow) {
        auto *tag = OpsPaint::tag(caseRow.flowLabel, opsmodel::flowTone(caseRow.flowTone), true);
        tag->setObjectName(QStringLiteral("flow-") + caseRow.flowKey);
        connect(tag, &QAbstractButton::clicked, this, [this, caseRow] { tapFlow(caseRow); });
        first->layout()->addWidget(tag);
    }
    if (caseRow.showStatus)
        first->layout()->addWidget(kKitText(caseRow.status,
                                            operations_type::kOperationsScreenNormalPx,
                                            QFont::Normal, ops::kCaseMuted));
    const QString &fixed = caseRow.fixed;
    if (!fixed.isEmpty())
        first->layout()->addWidget(OpsPaint::tag(fixed, ops::kCaseFixed, false));
    column->addWidget(first);

    const QString &secondary = caseRow.secondary;
    // The secondary text is the headline when there is one; the title stands in for an empty one.
    column->addWidget(kKitText(secondary.isEmpty() ? caseRow.title : secondary,
                               operations_type::kOperationsScreenBoldPx, QFont::Bold,
                               KTheme::kText));
    column->addWidget(kKitText(caseRow.owner + QStringLiteral(" · ") + caseRow.createdShown,
                               operations_type::kOperationsScreenNormalPx, QFont::Normal,
                               ops::kCaseMuted));
    const bool overdue = caseRow.dueState == u"overdue";
    column->addWidget(kKitText(caseRow.due, operations_type::kOperationsScreenNormalPx2,
                               QFont::Normal, overdue ? ops::kCaseOverdue : ops::kCaseFixed));
    column->addWidget(kKitText(caseRow.stageLabel, operations_type::kOperationsScreenNormalPx,
                               QFont::Normal, ops::kCaseMuted));

    auto *progressBox = new QWidget;
    progressBox->setFixedWidth(104);
    auto *progressColumn = new QVBoxLayout(progressBox);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(2);
    progressColumn->addWidget(kKitText(caseRow.progress, operations_type::kOperationsScreenBoldPx2,
                                       QFont::Bold, KTheme::kText));
    auto *bar = new ProgressBar(caseRow.share);
    bar->setObjectName(QStringLiteral("progress-") + caseRow.idText);
    progressColumn->addWidget(bar);
    column->addWidget(progressBox);

    auto *tap = new KTapArea(inner, QMargins(12, 12, 12, 12));
    tap->setObjectName(QStringLiteral("case-") + caseRow.idText);
    connect(tap, &KTapArea::clicked, this, [this, caseRow] { openCase(caseRow); });
    if (compact)
        return new KCard(tap, QMargins(0, 0, 0, 0));
    // The details button takes its own taps, beside the card's tap area.
    auto *holder = new QWidget;
    auto *holderColumn = new QVBoxLayout(holder);
    holderColumn->setContentsMargins(0, 0, 0, 8);
    holderColumn->setSpacing(0);
    holderColumn->addWidget(tap);
    auto *details = new QToolButton;
    details->setObjectName(QStringLiteral("details-") + caseRow.idText);
    details->setAutoRaise(true);
    details->setIcon(KIcons::named(QStringLiteral("visibility"), KTheme::kText));
    details->setToolTip(label("details").toHtmlEscaped());
    details->setAccessibleName(label("details"));
    connect(details, &QToolButton::clicked, this, [this, caseRow] {
        kDetach(showDetail(caseRow), QStringLiteral("showing an operations case"));
    });
    auto *assistant = new QToolButton;
    assistant->setObjectName(QStringLiteral("assistant-") + caseRow.idText);
    assistant->setAutoRaise(true);
    assistant->setIcon(KIcons::named(QStringLiteral("smart_toy"), KTheme::kText));
    assistant->setAccessibleName(caseRow.title);
    connect(assistant, &QToolButton::clicked, this, [this, caseRow] { openAssistant(caseRow); });
    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 0, 12, 0);
    buttons->addWidget(details);
    buttons->addWidget(assistant);
    buttons->addStretch(1);
    holderColumn->addLayout(buttons);
    return new KCard(holder, QMargins(0, 0, 0, 0));
}

// Shows a text when there are no rows, the table on a wide screen, and a column of cards on a
// narrow one.
QWidget *OperationsScreen::buildList()
{
    const QList<area::operations::OperationsCase> &rows = m_data->rows;
    if (rows.isEmpty()) {
        auto *empty = kKitText(label("empty"), operations_type::kBuildListEmptyNormalPx,
                               QFont::Normal, ops::kCaseMuted);
        empty->setObjectName(QStringLiteral("operations-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(16, 24, 16, 24);
        return empty;
    }
    // The form follows the window, not the view: a window 900 wide shows the table also when
    // the view is narrower, which then scrolls sideways.
    if (width() >= kWideFrom)
        return buildTable(rows);
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("operations-list"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    for (const area::operations::OperationsCase &caseRow : rows)
        column->addWidget(card(caseRow, false));
    return host;
}

// One column for each bucket of the answer. In a wide view four fit beside each other and further
// ones flow onto the next line; in a narrow view each takes the full width.
QWidget *OperationsScreen::buildBoard()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("operations-board"));
    auto *flow = new KFlowLayout(host, 8, 12);
    flow->setContentsMargins(0, 0, 0, 0);
    const int available = viewWidth();
    // A view of 1224 gives (1224 - 24) / 4 = 300, the 24 being the three gaps of 8 between four
    // columns. relayout() repeats this calculation and has to stay in step with it.
    const int columnWidth = available >= kWideFrom ? (available - 24) / 4 : available;
    for (const area::operations::OperationsBucket &bucket : m_data->buckets) {
        const QColor color = opsmodel::colorOfText(bucket.color);
        auto *inner = new QWidget;
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(8);
        column->addWidget(kKitText(bucket.label + QStringLiteral(" · ") + bucket.count,
                                   operations_type::kBuildBoardExtraBoldPx, QFont::ExtraBold,
                                   color));
        const QList<area::operations::OperationsCase> &rows = bucket.rows;
        // An empty bucket keeps its column and shows its own text in place of cards.
        if (rows.isEmpty())
            column->addWidget(kKitText(bucket.empty, operations_type::kBuildBoardNormalPx,
                                       QFont::Normal, ops::kCaseMuted));
        for (const area::operations::OperationsCase &caseRow : rows)
            column->addWidget(card(caseRow, true));
        column->addStretch(1);
        auto *box = new KPaintedBox(KKitStyle::withAlpha(color, 0.035),
                                    KKitStyle::withAlpha(color, 0.20), 1, 12);
        box->setObjectName(QStringLiteral("operations-bucket"));
        auto *boxColumn = new QVBoxLayout(box);
        boxColumn->setContentsMargins(8, 8, 8, 8);
        boxColumn->addWidget(inner);
        // The minimum of 160 matters in a very narrow view, or before the first layout, when the
        // view's width can be 0.
        box->setFixedWidth(std::max(160, columnWidth));
        // Remembered so that relayout() can change the width without rebuilding the board.
        m_boardColumns.append(box);
        flow->addWidget(box);
    }
    return host;
}

// Shown under the list only. The page numbers come from the answer, while the buttons go through
// goPage(), which checks the limits.
QWidget *OperationsScreen::buildPagination()
{
    QWidget *host = row();
    host->setObjectName(QStringLiteral("operations-pagination"));
    host->layout()->addWidget(kKitText(label("page") + QLatin1Char(' ') + m_data->pageText +
                                           QLatin1Char('/') + m_data->totalPagesText,
                                       operations_type::kBuildPaginationNormalPx, QFont::Normal,
                                       KTheme::kText));
    KOutlineButton *previous = button(label("previous"), QStringLiteral("chevron_left"));
    previous->setObjectName(QStringLiteral("operations-previous"));
    previous->setEnabled(!m_loading);
    connect(previous, &KOutlineButton::clicked, this, [this] { goPage(-1); });
    host->layout()->addWidget(previous);
    KOutlineButton *next = button(label("next"), QStringLiteral("chevron_right"));
    next->setObjectName(QStringLiteral("operations-next"));
    next->setEnabled(!m_loading);
    connect(next, &KOutlineButton::clicked, this, [this] { goPage(1); });
    host->layout()->addWidget(next);

    auto *sizes = new QComboBox;
    sizes->setObjectName(QStringLiteral("per-page-") + m_data->perPageText);
    sizes->setFixedWidth(90);
    const qint64 perPage = m_data->perPage;
    // Without a matching option the box stays without a choice; with two equal ones the first is
    // shown.
    int shown = -1;
    for (const area::operations::OperationsPageSize &option : m_data->perPageOptions) {
        sizes->addItem(option.text, option.size);
        if (option.size == perPage && shown < 0)
            shown = sizes->count() - 1;
    }
    sizes->setCurrentIndex(shown);
    sizes->setEnabled(!m_loading);
    // Another page size moves the rows between pages, so change() is left to go back to page 1.
    connect(sizes, &QComboBox::activated, this,
            [this, sizes](int index) { change("per_page", sizes->itemData(index).toLongLong()); });
    host->layout()->addWidget(sizes);
    return host;
}

// One widget draws all rows and reports a tap as a row index and the part that was hit; this
// function connects those parts to the same actions as the buttons of a card.
QWidget *OperationsScreen::buildTable(const QList<area::operations::OperationsCase> &rows)
{
    QList<OpsTableRow> tableRows;
    tableRows.reserve(rows.size());
    for (const area::operations::OperationsCase &caseRow : rows)
        tableRows.append(OpsTableRow::from(caseRow));
    QStringList headings;
    // The headings are in the order of kTableColumns, and sortBy() looks up the tapped column by
    // the same index.
    for (const opsmodel::TableColumn &column : opsmodel::kTableColumns)
        headings.append(label(column.key));
    auto *table = new OpsCaseTable;
    // Sets the starting width; relayout() passes later widths to the same table through m_table.
    table->setAvailable(viewWidth());
    table->setRows(std::move(tableRows), std::move(headings), m_query.text("sort_by"),
                   m_query.text("sort_dir"));
    m_table = table;
    connect(table, &OpsCaseTable::headingTapped, this, &OperationsScreen::sortBy);
    connect(table, &OpsCaseTable::tapped, this, [this, table](int index, OpsCaseTable::Hit hit) {
        // Copied, not referenced: tapFlow() starts a reload, which replaces this table, and
        // showDetail() waits for a dialog.
        const area::operations::OperationsCase caseRow = table->caseAt(index).row;
        switch (hit) {
        case OpsCaseTable::Hit::Flow:
            tapFlow(caseRow);
            break;
        case OpsCaseTable::Hit::Assistant:
            openAssistant(caseRow);
            break;
        case OpsCaseTable::Hit::Details:
            kDetach(showDetail(caseRow), QStringLiteral("showing an operations case"));
            break;
        case OpsCaseTable::Hit::Row:
            openCase(caseRow);
            break;
        case OpsCaseTable::Hit::None:
            break;
        }
    });
    // The card under the table, as wide as the table; the view scrolls it sideways.
    auto *card = new KPaintedBox(ops::kCaseWhite, KTheme::kCardBorder, 1, 12);
    card->setObjectName(QStringLiteral("operations-table-card"));
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->addWidget(table);
    auto *sideways = new OpsSideways(card);
    sideways->setObjectName(QStringLiteral("operations-table-scroll"));
    // The table's size can change after this point, so the sideways scroller fits itself again
    // each time the table reports a new layout.
    connect(table, &OpsCaseTable::laidOut, sideways, &OpsSideways::fit);
    return sideways;
}

// The month bar shared by the calendar and the schedule. The neighbouring months come ready from
// the server and are sent back unchanged, so no date is calculated here.
QWidget *OperationsScreen::buildMonthNav()
{
    const area::operations::OperationsMonth &month = m_data->month;
    QWidget *host = row();
    host->setObjectName(QStringLiteral("operations-month"));
    KOutlineButton *previous = button(label("previous"), QStringLiteral("chevron_left"));
    previous->setObjectName(QStringLiteral("month-previous"));
    previous->setEnabled(!m_loading);
    const QString prev = month.prev;
    connect(previous, &KOutlineButton::clicked, this,
            [this, prev] { change("month", kjson::jstr(prev)); });
    host->layout()->addWidget(previous);
    KKitLabel *name = kKitText(month.label, operations_type::kBuildMonthNavNameExtraBoldPx,
                               QFont::ExtraBold, KTheme::kText);
    name->setWordWrap(false);
    name->setObjectName(QStringLiteral("month-label"));
    // As high as the buttons beside it, the text in the middle.
    name->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    name->setMinimumHeight(previous->sizeHint().height());
    host->layout()->addWidget(name);
    KOutlineButton *next = button(label("next"), QStringLiteral("chevron_right"));
    next->setObjectName(QStringLiteral("month-next"));
    next->setEnabled(!m_loading);
    const QString nextMonth = month.next;
    connect(next, &KOutlineButton::clicked, this,
            [this, nextMonth] { change("month", kjson::jstr(nextMonth)); });
    host->layout()->addWidget(next);
    return host;
}

// The small card of a case inside a calendar day. Each text is held to a number of lines (1 for
// the code, 3 for the secondary text, 2 for stage and status) so that one long text cannot stretch
// the whole week's line.
QWidget *OperationsScreen::calendarCard(const area::operations::OperationsCase &caseRow)
{
    const QColor status = opsmodel::colorOfText(caseRow.statusColor);
    auto *box = new KPaintedBox(KKitStyle::withAlpha(status, 0.05), ops::kCaseLine, 1, 8);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(3);
    column->addWidget(new OpsClampLabel(caseRow.code, operations_type::kCalendarCardExtraBoldPx,
                                        QFont::ExtraBold, KTheme::kText, 1));
    column->addWidget(new OpsClampLabel(caseRow.secondary, operations_type::kCalendarCardBoldPx,
                                        QFont::Bold, KTheme::kText, 3));
    auto *typeTag =
        OpsPaint::tag(caseRow.typeLabel, opsmodel::colorOfText(caseRow.typeAccent), false);
    column->addWidget(typeTag, 0, Qt::AlignLeft);
    column->addWidget(new OpsClampLabel(caseRow.stageShort, operations_type::kCalendarCardNormalPx,
                                        QFont::Normal, opsmodel::colorOfText(caseRow.stageAccent),
                                        2));
    column->addWidget(new OpsClampLabel(caseRow.status, operations_type::kCalendarCardNormalPx,
                                        QFont::Normal, status, 2));
    auto *tap = new KTapArea(box);
    // A button's fixed height would keep the card at its one-line height.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    tap->setSizePolicy(policy);
    tap->setObjectName(QStringLiteral("calendar-case-") + caseRow.code);
    tap->setAccessibleName(caseRow.code);
    connect(tap, &KTapArea::clicked, this, [this, caseRow] { openCase(caseRow); });
    return tap;
}

// In the wide grid the heading uses the cell's day, as the weekday headings stand above it; in the
// narrow list it uses the cell's date. The number of cases follows, as in "12 · 3" for three
// cases. Today is marked by the border, a day outside the month by the background and a muted
// heading.
QWidget *OperationsScreen::dayCell(const area::operations::OperationsDay &cell, bool wide)
{
    const bool today = cell.today;
    const bool outside = cell.outside;
    auto *box = new KPaintedBox(outside ? ops::kCaseOutside : ops::kCaseWhite,
                                today ? ops::kCaseToday : ops::kCaseLine, 1, 8);
    box->setObjectName(QStringLiteral("calendar-day"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(8);
    const QList<area::operations::OperationsCase> &rows = cell.rows;
    KKitLabel *heading = kKitText((wide ? cell.day : cell.date) + QStringLiteral(" · ") +
                                      QString::number(rows.size()),
                                  operations_type::kDayCellHeadingBoldPx, QFont::Bold,
                                  outside ? ops::kCaseMuted : ops::kCaseInk);
    heading->setObjectName(QStringLiteral("calendar-day-heading"));
    column->addWidget(heading);
    if (rows.isEmpty()) {
        KKitLabel *empty = kKitText(label("calendar_empty"), operations_type::kDayCellEmptyNormalPx,
                                    QFont::Normal, ops::kCaseMuted);
        empty->setObjectName(QStringLiteral("calendar-empty"));
        // The column's spacing already puts 8 between the heading and this text, so 4 more make
        // the 12 that also stand below it.
        empty->setContentsMargins(0, 12 - 8, 0, 12);
        column->addWidget(empty);
    }
    for (const area::operations::OperationsCase &caseRow : rows)
        column->addWidget(calendarCard(caseRow));
    column->addStretch(1);
    return box;
}

QWidget *OperationsScreen::buildCalendar()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("operations-calendar"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(buildMonthNav());
    column->addWidget(kKitText(label("calendar_desc"), operations_type::kBuildCalendarNormalPx,
                               QFont::Normal, ops::kCaseMuted));
    const QList<area::operations::OperationsDay> &cells = m_data->calendar;
    const int available = viewWidth();
    // The narrow form lists all cells one below the other without weekday headings. It records no
    // shares, so relayout() has nothing to adjust and the layout alone follows the width.
    if (available < kWideFrom) {
        auto *days = new QWidget;
        days->setObjectName(QStringLiteral("calendar-days"));
        auto *dayColumn = new QVBoxLayout(days);
        dayColumn->setContentsMargins(0, 0, 0, 0);
        dayColumn->setSpacing(8);
        for (const area::operations::OperationsDay &cell : cells)
            dayColumn->addWidget(dayCell(cell, false));
        column->addWidget(days);
        return host;
    }
    // Seven equal shares a line: the weekday headings, then cells 1 to 42 (fewer leave the
    // last shares empty), each with 2 of space around it, aligned to the top of its line.
    const int share = available / 7;
    const auto inShare = [this, share](QWidget *content) {
        auto *holder = new QWidget;
        auto *holderColumn = new QVBoxLayout(holder);
        holderColumn->setContentsMargins(2, 2, 2, 2);
        holderColumn->addWidget(content);
        holder->setFixedWidth(share);
        // Headings and cells are both recorded, so relayout() gives them the same new width and
        // the columns stay aligned.
        m_dayShares.append(holder);
        return holder;
    };
    auto *headings = new QWidget;
    headings->setObjectName(QStringLiteral("calendar-weekdays"));
    auto *headingFlow = new KFlowLayout(headings, 0, 0);
    headingFlow->setContentsMargins(0, 0, 0, 0);
    for (const QString &weekday : m_data->weekdays) {
        KKitLabel *name = kKitText(weekday, operations_type::kBuildCalendarNameBoldPx, QFont::Bold,
                                   KTheme::kText);
        name->setAlignment(Qt::AlignCenter);
        headingFlow->addWidget(inShare(name));
    }
    column->addWidget(headings);
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("calendar-days"));
    auto *gridFlow = new KFlowLayout(grid, 0, 0);
    gridFlow->setContentsMargins(0, 0, 0, 0);
    // Six weeks of seven days at most; cells beyond the 42nd are not shown.
    for (qsizetype i = 0; i < std::min<qsizetype>(42, cells.size()); ++i)
        gridFlow->addWidget(inShare(dayCell(cells.at(i), true)));
    column->addWidget(grid);
    return host;
}

// The month bar comes before the test for entries, so the user can still move on from a month
// without any.
QWidget *OperationsScreen::buildSchedule()
{
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("operations-schedule-view"));
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceS);
    column->addWidget(buildMonthNav());
    column->addWidget(kKitText(label("schedule_desc"), operations_type::kBuildScheduleNormalPx,
                               QFont::Normal, ops::kCaseMuted));
    const QList<area::operations::OperationsScheduleEntry> &items = m_data->timeline;
    if (items.isEmpty()) {
        KKitLabel *empty = kKitText(label("empty"), operations_type::kBuildScheduleEmptyNormalPx,
                                    QFont::Normal, ops::kCaseMuted);
        empty->setObjectName(QStringLiteral("operations-empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(16, 24, 16, 24);
        column->addWidget(empty);
        return host;
    }
    auto *schedule = new OpsScheduleView;
    // The expanded ids are handed over again, because this view is new after each rebuild and
    // would otherwise start with all rows closed.
    schedule->setItems(items, m_data->month.days, label("demand"), m_expanded);
    m_schedule = schedule;
    connect(schedule, &OpsScheduleView::toggled, this, &OperationsScreen::toggleExpanded);
    // The entry is looked up by index when it is opened and goes to openRoute() directly, as a
    // schedule entry carries its own route.
    connect(schedule, &OpsScheduleView::opened, this,
            [this, schedule](int index) { openRoute(schedule->item(index).route); });
    auto *card = new KPaintedBox(ops::kCaseWhite, KTheme::kCardBorder, 1, 12);
    auto *cardColumn = new QVBoxLayout(card);
    cardColumn->setContentsMargins(1, 1, 1, 1);
    cardColumn->addWidget(schedule);
    auto *sideways = new OpsSideways(card);
    sideways->setObjectName(QStringLiteral("operations-schedule-scroll"));
    // Expanding a row changes the schedule's size, and the scroller has to follow it.
    connect(schedule, &OpsScheduleView::laidOut, sideways, &OpsSideways::fit);
    column->addWidget(sideways);
    return host;
}
