#pragma once

#include "core/json.h"
#include "screens/monthly_report/ml_table.h"
#include "screens/monthly_report/mr_frame.h"

#include <QPointer>
#include <QSet>

#include <optional>

class KMonthlyReportListState;
class MonthlyForecastEditor;

/// The lines behind a figure of the monthly report (route "monthly_report_list"; its `month`,
/// `side`, `scope`, `dept`, `cat` and `status` start the query): the list's title and month,
/// the expense and income side buttons, the count and total, and the filters — month,
/// department, expense kind (expense side only) and status — with apply and, while a filter is
/// in force, clear; the pending-work shortcut; the line table (`KMlLineTable`: a table of fixed
/// columns on windows of at least 900 pixels, stacked blocks below, card groups folding out
/// into their lines, which stay folded out across loads and resizes); the forecast editor
/// (`MonthlyForecastEditor`) and the server's notes. "Back" closes the screen when there is a
/// page under it, else opens the page's `report_route`. Every text is the page's `labels`.
///
/// A forecast save runs as the screen's newest load: refused while a load or save runs, it posts
/// the edit, shows the answer's `message` and loads the page; a refused save shows the error
/// banner over the unchanged page.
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
    /// The line table shown, or null (no page, or no groups).
    [[nodiscard]] KMlLineTable *table() const { return m_table; }
    /// Saves one forecast edit of the editor (see the class comment); nothing while busy.
    void saveForecast(kjson::Object fields);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    QWidget *buildHeader();
    QWidget *buildMain(bool wide);
    void goBack();

    KMonthlyReportListState *m_state;
    std::optional<bool> m_shownWide;
    QPointer<KMlLineTable> m_table;
    QPointer<MonthlyForecastEditor> m_editor;
    /// The card groups folded out, kept across loads and layouts.
    QSet<QString> m_openCards;
};
