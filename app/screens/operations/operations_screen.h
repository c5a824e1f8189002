#pragma once

#include "core/json.h"
#include "screens/operations/model/operations_page.h"
#include "screens/operations/operations_model.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QSet>

#include <array>
#include <exception>
#include <optional>

class KAppBar;
class OpsCaseTable;
class OpsScheduleView;
class KLoading;
class QLineEdit;
class QScrollArea;
class QStackedLayout;
class QToolButton;
class QVBoxLayout;

/// The company's operations cases: a page header, the action row (create, the four view
/// chips, the chart and print), the counters, the filter panel with its results line, then the
/// chosen view and the web page's button: the list (a painted table from a window 900 wide,
/// full cards below) with its pagination, the board of status columns, the month calendar or
/// the month schedule (any other view). Every text comes from the answer's `labels`. The
/// board, the calendar and the table follow the width of the view without a rebuild.
///
/// The query starts from "view" list, "hide_closed" "0" and page 1 with the route's arguments
/// over them; each answer's `filters`, `view` and `page` are merged back into it. Only the
/// newest load shows; a failed first load shows the failed-load pane, a failed later load
/// keeps the page and shows the error pane with a retry above the view. Owned by its
/// navigator page; UI thread.
class OperationsScreen final : public KScreen {
    Q_OBJECT
public:
    /// The width from which the filter fields share one line.
    static constexpr int kWideFrom = 900;
    /// The text fields of the filter panel, in order.
    static constexpr std::array<const char *, 3> kFields = {"product_no", "title_q", "client_no"};

    explicit OperationsScreen(kjson::Object args = {}, QWidget *parent = nullptr);
    ~OperationsScreen() override;

    [[nodiscard]] const opsmodel::Query &query() const { return m_query; }
    [[nodiscard]] const std::optional<area::operations::OperationsPage> &data() const
    {
        return m_data;
    }
    [[nodiscard]] bool filtersOpen() const { return m_filtersOpen; }
    [[nodiscard]] bool showsError() const { return m_error != nullptr; }
    [[nodiscard]] QString view() const { return m_query.text("view"); }
    /// The label `key` of the last answer; empty before it.
    [[nodiscard]] QString label(std::string_view key) const;

    /// The user's actions, as the controls run them.
    void change(std::string_view key, kjson::Value value, bool resetPage = true);
    void search();
    void resetFilters();
    void toggleFilters();
    void select(std::string_view key, const QString &value);
    void tapFlow(const area::operations::OperationsCase &row);
    void openCase(const area::operations::OperationsCase &row);
    void openRoute(const area::operations::OperationsCaseRoute &route);
    /// The case dialog of `row`; its "open" closes the dialog, then opens the case.
    QCoro::Task<void> showDetail(area::operations::OperationsCase row);
    void openTasks();
    void openChart();
    void goPage(int delta);
    /// A tap on the heading of table column `column`: sorts by its key (another direction when
    /// it already does), page 1; columns without a sort key do nothing.
    void sortBy(int column);
    /// The record assistant for the case `row`.
    void openAssistant(const area::operations::OperationsCase &row);
    /// Opens or closes the steps of case `id` in the schedule.
    void toggleExpanded(qint64 id);
    [[nodiscard]] const QSet<qint64> &expanded() const { return m_expanded; }

    /// The width given to the view (the page's width less its side margins).
    [[nodiscard]] int viewWidth() const;
    /// The list's table, while the list shows one.
    [[nodiscard]] OpsCaseTable *table() const;
    /// The schedule, while it shows.
    [[nodiscard]] OpsScheduleView *schedule() const;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void render();
    /// Fits the shown view to a new view width: a rebuild when the width crosses 900, else the
    /// board's columns, the calendar's shares and the table take the new width.
    void relayout();
    QWidget *buildContent();
    QWidget *buildActions();
    QWidget *buildCounts();
    QWidget *buildFilters();
    QWidget *buildList();
    QWidget *buildBoard();
    QWidget *buildPagination();
    QWidget *buildTable(const QList<area::operations::OperationsCase> &rows);
    QWidget *buildMonthNav();
    QWidget *buildCalendar();
    QWidget *dayCell(const area::operations::OperationsDay &cell, bool wide);
    QWidget *calendarCard(const area::operations::OperationsCase &row);
    QWidget *buildSchedule();
    QWidget *card(const area::operations::OperationsCase &row, bool compact);

    kjson::Object m_args;
    opsmodel::Query m_query;
    std::optional<area::operations::OperationsPage> m_data;
    std::exception_ptr m_error;
    bool m_loading = false;
    bool m_filtersOpen = false;
    std::optional<bool> m_shownWide;
    std::optional<bool> m_shownViewWide;
    QSet<qint64> m_expanded;
    QPointer<OpsCaseTable> m_table;
    QPointer<OpsScheduleView> m_schedule;
    QList<QPointer<QWidget>> m_boardColumns;
    QList<QPointer<QWidget>> m_dayShares;
    std::array<QLineEdit *, 3> m_inputs{};

    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    QPointer<QWidget> m_content;
};
