/*
 * Shows the lines behind a report figure by rebuilding one widget tree from the state's page. The
 * state holds the query, the choices and the page. Its signals lead to `render()`, which builds
 * the header and the main card anew, so no widget is patched for a new page. Buttons act on the
 * state or on the screen through guarded pointers, and their results come back as signals. Loads
 * and forecast saves run under a ticket of the frame, so a newer one outdates the one before.
 * Resizing rebuilds the page at one width limit and merely switches the table's layout at another.
 */
#include "screens/monthly_report/monthly_report_list_screen.h"

#include "core/detach.h"
#include "nav/nav.h"
#include "screens/monthly_report/ml_table.h"
#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_list_state.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/blocks/monthly_forecast_editor.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/sections.h"
#include "ui/runtime/navigator.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QPointer>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace monthly_report_list_screen {

/// Runs `fn` on the state while it exists.
template <typename Fn>
std::function<void()> onState(KMonthlyReportListState &state, Fn fn)
{
    // The returned callback is kept by a button and may be called later than the state lives; the
    // weak pointer turns such a call into nothing.
    QPointer<KMonthlyReportListState> guard(&state);
    return [guard, fn] {
        if (guard)
            fn(*guard);
    };
}

/// The editor's save: hands the edit to the screen, which runs it as its newest load.
QCoro::Task<void> startSave(QPointer<MonthlyReportListScreen> screen, kjson::Object fields)
{
    // The task ends as soon as the edit is handed over, not when the save is done. The editor
    // learns of the running save through `setSaving`, driven by `busyChanged`, so awaiting this
    // task says nothing about the outcome. With the screen gone the edit is dropped.
    if (screen)
        screen->saveForecast(std::move(fields));
    co_return;
}

} // namespace monthly_report_list_screen

// The state is a child of the screen and goes with it. The connections are made here once, while
// the widgets they reach come and go with each `render()`.
MonthlyReportListScreen::MonthlyReportListScreen(kjson::Object args, QWidget *parent)
    : KMrFrameScreen(QStringLiteral("monthly-list"), parent),
      m_state(new KMonthlyReportListState(args, this))
{
    setObjectName(QStringLiteral("MonthlyReportListScreen"));
    // A new page and a changed choice both rebuild everything, so the widgets need no update code
    // of their own: what they show is read from the state again.
    connect(m_state, &KMonthlyReportListState::pageChanged, this, &MonthlyReportListScreen::render);
    connect(m_state, &KMonthlyReportListState::selectionChanged, this,
            &MonthlyReportListScreen::render);
    // Busy does not rebuild the page, so the editor on show has to be told directly. It is null
    // before the first page.
    connect(m_state, &KMonthlyReportListState::busyChanged, this, [this](bool busy) {
        setBusy(busy);
        if (m_editor)
            m_editor->setSaving(busy);
    });
    connect(m_state, &KMonthlyReportListState::snack, this,
            [this](const QString &text) { mr::snack(this, text); });
    connect(m_state, &KMonthlyReportListState::reloadRequested, this, [this] { reload(); });
}

// The ticket is taken in this body because the frame's ticket source and the state, a child
// deleted later by the base destructors, are both still there at this point.
MonthlyReportListScreen::~MonthlyReportListScreen()
{
    // An answer still on its way is dropped.
    [[maybe_unused]] const KLoadTicket closing = nextTicket();
}

QCoro::Task<void> MonthlyReportListScreen::load(KLoadTicket ticket)
{
    QCoro::Task<void> loading = m_state->load(ticket);
    co_await std::move(loading);
}

// The busy test comes first because `reloadWith` issues a new ticket, which would outdate a load
// or save still running.
void MonthlyReportListScreen::saveForecast(kjson::Object fields)
{
    if (m_state->busy())
        return;
    QPointer<KMonthlyReportListState> state(m_state);
    // The lambda is no coroutine itself: it returns the state's task, which does the posting and
    // loading under the new ticket.
    reloadWith([state, fields](KLoadTicket ticket) -> QCoro::Task<void> {
        // The state goes with the screen, whose closing kills the ticket first.
        return state->saveForecast(std::move(ticket), fields);
    });
}

// Popping needs a page underneath and this screen on top; otherwise another page would be closed
// in its place. At depth 2 with this screen on top it pops; at depth 1 it opens the report route
// instead. Nothing of the screen is touched after `pop()`, which may end its life.
void MonthlyReportListScreen::goBack()
{
    KNavigator *navigator = KNavigator::of(this);
    if (navigator && navigator->depth() > 1 && navigator->top() == this) {
        navigator->pop();
        return;
    }
    // The route comes with the page, so before the first page has loaded this does nothing.
    if (m_state->page())
        mr::go(m_state->page()->reportRoute);
}

// Two limits are at work. Crossing `ml::kWideFrom` changes how the filters are laid out and needs
// a rebuild, which also makes a table for the new width; hence the early return. Otherwise the
// table alone is told its layout, and the rest of the page stays as it is.
void MonthlyReportListScreen::resizeEvent(QResizeEvent *event)
{
    KMrFrameScreen::resizeEvent(event);
    const bool wide = windowWidth() >= ml::kWideFrom;
    // `m_shownWide` is empty until a page has been built, so resizes before that build nothing.
    if (m_shownWide && *m_shownWide != wide) {
        render();
        return;
    }
    if (m_table)
        m_table->setWide(windowWidth() >= ml::kTableWideFrom);
}

// Replaces the shown page with one built from the state. Both build methods dereference the
// state's page without a test and rely on the return below for a missing one.
void MonthlyReportListScreen::render()
{
    const std::optional<area::monthly_report::MonthlyReportListPage> &data = m_state->page();
    setTitle(data ? data->title : QString());
    // The folded-out groups are read before the old table is replaced, since the new one starts
    // from them. When the last page had no table the stored keys stay, so the groups open again
    // after an empty list.
    if (m_table)
        m_openCards = m_table->view()->lineModel()->openKeys();
    if (!data) {
        showPage(nullptr);
        return;
    }
    const bool wide = windowWidth() >= ml::kWideFrom;
    // Kept for `resizeEvent`, which compares the next width with the layout built here.
    m_shownWide = wide;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("monthly-list-page"));
    auto *column = new QVBoxLayout(page);
    // A width of 600 already gets the larger margin; 599 gets 10.
    const int pad = windowWidth() >= 600 ? KTheme::kSpaceL : 10;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(buildHeader());
    column->addWidget(buildMain(wide));
    // Takes up spare height, so the cards stay at the top of a tall window.
    column->addStretch(1);
    showPage(page);
}

QWidget *MonthlyReportListScreen::buildHeader()
{
    KMonthlyReportListState &state = *m_state;
    const area::monthly_report::MonthlyReportListPage &data = *state.page();
    const KSection section = kCardSection(QStringLiteral("ml-head"));
    auto *row = mr::flowRow(10);

    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(6);
    headingRow->addWidget(new KIconView(KIcons::named(QStringLiteral("list")), 20, KTheme::kText));
    headingRow->addWidget(mr::text(data.title, monthly_report_type::kBuildHeaderExtraBoldPx,
                                   QFont::ExtraBold, KTheme::kText));
    row->layout()->addWidget(heading);
    const QString &monthLabel = data.monthLabel;
    // A page without a month label gets no pill rather than an empty one.
    if (!monthLabel.isEmpty()) {
        auto *pill = mr::pill(monthLabel, KToneKind::Info);
        pill->setObjectName(QStringLiteral("ml-month"));
        row->layout()->addWidget(pill);
    }
    const QString side = state.side();
    // A side button calls the state at once and does not wait for apply. The last argument is true
    // just for the side in force, the same flag the apply button gets.
    for (const char *key : {"out", "in"}) {
        const QString value = QString::fromLatin1(key);
        row->layout()->addWidget(ml::button(
            state, QStringLiteral("side-") + value,
            state.t(value == u"out" ? "block_out" : "block_in"),
            value == u"out" ? QStringLiteral("receipt_long") : QStringLiteral("request_quote"),
            monthly_report_list_screen::onState(
                state, [value](KMonthlyReportListState &s) { s.switchSide(value); }),
            side == value));
    }
    // Back needs the screen and its navigator, not the state, so it guards the screen instead of
    // using `onState`.
    QPointer<MonthlyReportListScreen> guard(this);
    row->layout()->addWidget(ml::button(
        state, QStringLiteral("back"), state.t("back"), QStringLiteral("chevron_left"),
        [guard] {
            if (guard)
                guard->goBack();
        },
        false));
    section.column->addWidget(row);
    return section.frame;
}

QWidget *MonthlyReportListScreen::buildMain(bool wide)
{
    KMonthlyReportListState &state = *m_state;
    const area::monthly_report::MonthlyReportListPage &data = *state.page();
    const KSection section = kCardSection(QStringLiteral("ml-main"));

    // The count line, underlined in the side's colour.
    auto *count = new QFrame;
    // The style selector names this object, so the bottom line does not spread to other frames
    // inside it.
    count->setObjectName(QStringLiteral("ml-count"));
    // Decides both the line's colour and whether the expense kind filter is built. Any side other
    // than exactly "in" counts as expense.
    const bool income = state.side() == u"in";
    count->setStyleSheet(QStringLiteral("QFrame#ml-count { border: none; border-bottom: 2px "
                                        "solid %1; }")
                             .arg((income ? mr::kInLine : mr::kOutLine).name()));
    auto *countRow = new QHBoxLayout(count);
    countRow->setContentsMargins(0, 0, 0, 8);
    countRow->setSpacing(KTheme::kSpaceS);
    countRow->addWidget(mr::text(state.t("list_rows_label") + QStringLiteral(": ") + data.count,
                                 monthly_report_type::kBuildMainBoldPx, QFont::Bold,
                                 KTheme::kText));
    countRow->addStretch(1);
    countRow->addWidget(mr::text(state.t("total"), monthly_report_type::kBuildMainNormalPx,
                                 QFont::Normal, mr::kHint));
    countRow->addWidget(mr::text(data.totalLabel, monthly_report_type::kBuildMainBoldPx,
                                 QFont::Bold, KTheme::kText));
    section.column->addWidget(count);

    // The filters: on narrow windows each takes the full line.
    auto *filters = new QWidget;
    filters->setObjectName(QStringLiteral("ml-filters"));
    // Held as the base class so that the calls below fill either layout alike.
    QLayout *filterLayout = nullptr;
    if (wide) {
        filterLayout = new KFlowLayout(filters, 10, 10);
    } else {
        auto *stack = new QVBoxLayout(filters);
        stack->setSpacing(10);
        filterLayout = stack;
    }
    filterLayout->setContentsMargins(0, 4, 0, 0);
    // Kept in a variable because its height sizes the button group further down.
    QWidget *monthChoice =
        ml::select(state, QStringLiteral("month"), data.monthFilterLabel, data.months, false, wide);
    filterLayout->addWidget(monthChoice);
    filterLayout->addWidget(ml::select(state, QStringLiteral("dept"), state.t("col_dept"),
                                       data.deptOptions, true, wide));
    if (!income)
        filterLayout->addWidget(ml::select(state, QStringLiteral("cat"),
                                           state.t("col_expense_kind"), data.catOptions, true,
                                           wide));
    filterLayout->addWidget(ml::select(state, QStringLiteral("status"), state.t("col_status"),
                                       data.statusOptions, true, wide));
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(KTheme::kSpaceS);
    // `filtered()` belongs to the loaded page, so a choice not yet applied does not bring up the
    // clear button. Clearing goes through `switchSide` with the side already shown.
    if (data.filtered()) {
        const QString side = state.side();
        buttonRow->addWidget(
            ml::button(state, QStringLiteral("clear"), state.t("filter_clear"),
                       QStringLiteral("filter_alt_off"),
                       monthly_report_list_screen::onState(
                           state, [side](KMonthlyReportListState &s) { s.switchSide(side); }),
                       false));
    }
    buttonRow->addWidget(ml::button(
        state, QStringLiteral("apply"), state.t("filter_apply"), QStringLiteral("filter_alt"),
        monthly_report_list_screen::onState(state, [](KMonthlyReportListState &s) { s.apply(); }),
        true));
    if (wide) {
        // The buttons stand at the foot of the choices.
        buttonRow->setAlignment(Qt::AlignBottom);
        // Without the fixed height the group would be just as tall as its buttons, and the bottom
        // alignment would have no room to work in.
        buttons->setFixedHeight(monthChoice->sizeHint().height());
    } else {
        // In the stacked layout the group spans the line; the stretch keeps the buttons at their
        // own width at its start.
        buttonRow->addStretch(1);
    }
    filterLayout->addWidget(buttons);
    section.column->addWidget(filters);

    // The pending work the server points to.
    if (!data.action.isEmpty() && data.actionCount > 0) {
        // Copied because `data` refers to the state's page, which a later load may replace before
        // the click.
        const QString url = data.actionWebUrl;
        KMrButton *action = ml::button(
            state, QStringLiteral("action"),
            data.actionLabel + QStringLiteral(" (") + data.actionCountText + QStringLiteral(") ↗"),
            QStringLiteral("check_circle"),
            [url] {
                KOpenParams params;
                params.webUrl = url;
                // A click handler cannot await, so the opening runs detached, with a text naming
                // the job.
                kDetach(KNav::instance().open(QStringLiteral("web"), std::move(params)),
                        QStringLiteral("opening the pending work"));
            },
            false);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 0, 0, 0);
        line->addStretch(1);
        line->addWidget(action);
        section.column->addLayout(line);
    }

    // The lines, as the server grouped them, with their total.
    if (!data.groups.empty()) {
        // The table has its own width limit, separate from `wide`. It is given the keys `render()`
        // took from the table before it, so groups stay open across the rebuild.
        m_table = new KMlLineTable(data, windowWidth() >= ml::kTableWideFrom, m_openCards);
        section.column->addWidget(m_table);
    } else {
        KKitLabel *empty = mr::text(state.t("empty"), monthly_report_type::kBuildMainEmptyNormalPx,
                                    QFont::Normal, mr::kGrey);
        empty->setObjectName(QStringLiteral("ml-empty"));
        empty->setAlignment(Qt::AlignCenter);
        section.column->addWidget(empty);
    }

    // The month's forecasts.
    QPointer<MonthlyReportListScreen> guard(this);
    // The current busy state is passed in because `busyChanged` reports later changes only; an
    // editor built during a load would otherwise start out as idle.
    m_editor =
        new MonthlyForecastEditor(data.forecastEditor, state.busy(), [guard](kjson::Object fields) {
            return monthly_report_list_screen::startSave(guard, std::move(fields));
        });
    section.column->addWidget(m_editor);

    // The server's notes.
    for (const QString &note : data.notes) {
        QFrame *box = kFramedBox(QStringLiteral("ml-note"), mr::kNote.bg, mr::kNote.line, 10);
        auto *line = new QHBoxLayout(box);
        line->setContentsMargins(12, 10, 12, 10);
        line->setSpacing(KTheme::kSpaceS);
        // Aligned to the top so that the icon stays beside the start of a note that takes several
        // lines.
        line->addWidget(new KIconView(KIcons::named(QStringLiteral("info")), 16, mr::kNote.fg), 0,
                        Qt::AlignTop);
        line->addWidget(
            mr::text(note, monthly_report_type::kBuildMainNormalPx2, QFont::Normal, mr::kCellInk),
            1);
        section.column->addWidget(box);
    }
    return section.frame;
}
