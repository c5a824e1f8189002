#pragma once

#include "core/json.h"
#include "screens/monthly_report/mr_frame.h"

#include <optional>

class KMonthlyReportListState;

/// The lines behind a figure of the monthly report (route "monthly_report_list"; its `month`,
/// `side`, `scope`, `dept`, `cat` and `status` start the query): the list's title and month,
/// the expense and income side buttons, the count and total, and the filters — month,
/// department, expense kind (expense side only) and status — with apply and, while a filter is
/// in force, clear. Every text is the page's `labels`.
///
/// Query, choices and loads are `KMonthlyReportListState`'s: only the newest load shows, a
/// choice waits for apply, and every page resets the choices to the filters in force. A failed
/// first load shows the failed-load pane; a later one keeps the page under the error banner
/// with its retry. Owned by its navigator page; UI thread.
class MonthlyReportListScreen final : public KMrFrameScreen {
    Q_OBJECT
public:
    explicit MonthlyReportListScreen(kjson::Object args = {}, QWidget *parent = nullptr);
    ~MonthlyReportListScreen() override;

    [[nodiscard]] KMonthlyReportListState &state() const { return *m_state; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *buildHeader();
    QWidget *buildMain(bool wide);

    KMonthlyReportListState *m_state;
    std::optional<bool> m_shownWide;
};
