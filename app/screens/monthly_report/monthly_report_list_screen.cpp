#include "screens/monthly_report/monthly_report_list_screen.h"

#include "screens/monthly_report/mr_kit.h"
#include "screens/monthly_report/mr_list_state.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/sections.h"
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
    QPointer<KMonthlyReportListState> guard(&state);
    return [guard, fn] {
        if (guard)
            fn(*guard);
    };
}

} // namespace monthly_report_list_screen

MonthlyReportListScreen::MonthlyReportListScreen(kjson::Object args, QWidget *parent)
    : KMrFrameScreen(QStringLiteral("monthly-list"), parent),
      m_state(new KMonthlyReportListState(args, this))
{
    setObjectName(QStringLiteral("MonthlyReportListScreen"));
    connect(m_state, &KMonthlyReportListState::pageChanged, this, &MonthlyReportListScreen::render);
    connect(m_state, &KMonthlyReportListState::selectionChanged, this,
            &MonthlyReportListScreen::render);
    connect(m_state, &KMonthlyReportListState::busyChanged, this,
            [this](bool busy) { setBusy(busy); });
    connect(m_state, &KMonthlyReportListState::reloadRequested, this, [this] { reload(); });
}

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

void MonthlyReportListScreen::resizeEvent(QResizeEvent *event)
{
    KMrFrameScreen::resizeEvent(event);
    const bool wide = windowWidth() >= ml::kWideFrom;
    if (m_shownWide && *m_shownWide != wide)
        render();
}

void MonthlyReportListScreen::render()
{
    const std::optional<kjson::Object> &data = m_state->data();
    setTitle(data ? kjson::str(*data, "title") : QString());
    if (!data) {
        showPage(nullptr);
        return;
    }
    const bool wide = windowWidth() >= ml::kWideFrom;
    m_shownWide = wide;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("monthly-list-page"));
    auto *column = new QVBoxLayout(page);
    const int pad = windowWidth() >= 600 ? KTheme::kSpaceL : 10;
    column->setContentsMargins(pad, pad, pad, pad);
    column->setSpacing(KTheme::kSpaceM);
    column->addWidget(buildHeader());
    column->addWidget(buildMain(wide));
    column->addStretch(1);
    showPage(page);
}

QWidget *MonthlyReportListScreen::buildHeader()
{
    KMonthlyReportListState &state = *m_state;
    const kjson::Object &data = *state.data();
    const KSection section = kCardSection(QStringLiteral("ml-head"));
    auto *row = mr::flowRow(10);

    auto *heading = new QWidget;
    auto *headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    headingRow->setSpacing(6);
    headingRow->addWidget(new KIconView(KIcons::named(QStringLiteral("list")), 20, KTheme::kText));
    headingRow->addWidget(mr::text(kjson::str(data, "title"), 20, QFont::ExtraBold, KTheme::kText));
    row->layout()->addWidget(heading);
    const QString monthLabel = kjson::str(data, "month_label");
    if (!monthLabel.isEmpty()) {
        auto *pill = new KMrPill(monthLabel, QStringLiteral("info"));
        pill->setObjectName(QStringLiteral("ml-month"));
        row->layout()->addWidget(pill);
    }
    const QString side = state.side();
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
    section.column->addWidget(row);
    return section.frame;
}

QWidget *MonthlyReportListScreen::buildMain(bool wide)
{
    KMonthlyReportListState &state = *m_state;
    const kjson::Object &data = *state.data();
    const KSection section = kCardSection(QStringLiteral("ml-main"));

    // The count line, underlined in the side's colour.
    auto *count = new QFrame;
    count->setObjectName(QStringLiteral("ml-count"));
    const bool income = state.side() == u"in";
    count->setStyleSheet(QStringLiteral("QFrame#ml-count { border: none; border-bottom: 2px "
                                        "solid %1; }")
                             .arg((income ? mr::kInLine : mr::kOutLine).name()));
    auto *countRow = new QHBoxLayout(count);
    countRow->setContentsMargins(0, 0, 0, 8);
    countRow->setSpacing(KTheme::kSpaceS);
    countRow->addWidget(mr::text(state.t("list_rows_label") + QStringLiteral(": ") +
                                     kjson::str(kjson::at(data, "count")),
                                 14, QFont::Bold, KTheme::kText));
    countRow->addStretch(1);
    countRow->addWidget(mr::text(state.t("total"), 12, QFont::Normal, mr::kHint));
    countRow->addWidget(mr::text(kjson::str(data, "total_label"), 14, QFont::Bold, KTheme::kText));
    section.column->addWidget(count);

    // The filters: on narrow windows each takes the full line.
    auto *filters = new QWidget;
    filters->setObjectName(QStringLiteral("ml-filters"));
    QLayout *filterLayout = nullptr;
    if (wide) {
        filterLayout = new KFlowLayout(filters, 10, 10);
    } else {
        auto *stack = new QVBoxLayout(filters);
        stack->setSpacing(10);
        filterLayout = stack;
    }
    filterLayout->setContentsMargins(0, 4, 0, 0);
    const auto options = [&data](const char *key) { return kjson::objects(kjson::at(data, key)); };
    QWidget *monthChoice =
        ml::select(state, QStringLiteral("month"), kjson::str(data, "month_filter_label"),
                   options("months"), false, wide);
    filterLayout->addWidget(monthChoice);
    filterLayout->addWidget(ml::select(state, QStringLiteral("dept"), state.t("col_dept"),
                                       options("dept_options"), true, wide));
    if (!income)
        filterLayout->addWidget(ml::select(state, QStringLiteral("cat"),
                                           state.t("col_expense_kind"), options("cat_options"),
                                           true, wide));
    filterLayout->addWidget(ml::select(state, QStringLiteral("status"), state.t("col_status"),
                                       options("status_options"), true, wide));
    auto *buttons = new QWidget;
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setContentsMargins(0, 0, 0, 0);
    buttonRow->setSpacing(KTheme::kSpaceS);
    if (state.filtered()) {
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
        buttons->setFixedHeight(monthChoice->sizeHint().height());
    } else {
        buttonRow->addStretch(1);
    }
    filterLayout->addWidget(buttons);
    section.column->addWidget(filters);

    // The groups the server made of the lines, each with its count and total.
    auto *groups = new QWidget;
    groups->setObjectName(QStringLiteral("ml-groups"));
    auto *groupColumn = new QVBoxLayout(groups);
    groupColumn->setContentsMargins(0, KTheme::kSpaceS, 0, 0);
    groupColumn->setSpacing(6);
    const QList<kjson::Object> groupList = kjson::objects(kjson::at(data, "groups"));
    for (const kjson::Object &group : groupList) {
        auto *line = new QWidget;
        auto *row = new QHBoxLayout(line);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(KTheme::kSpaceS);
        row->addWidget(mr::text(kjson::str(group, "label"), 13, QFont::DemiBold, KTheme::kText), 1);
        row->addWidget(mr::text(QString::number(kjson::objects(kjson::at(group, "rows")).size()),
                                12, QFont::Normal, mr::kHint));
        row->addWidget(mr::text(kjson::str(group, "total_label"), 13, QFont::Bold, KTheme::kText));
        groupColumn->addWidget(line);
    }
    if (groupList.isEmpty())
        groupColumn->addWidget(mr::text(state.t("empty"), 13, QFont::Normal, mr::kHint));
    section.column->addWidget(groups);
    return section.frame;
}
