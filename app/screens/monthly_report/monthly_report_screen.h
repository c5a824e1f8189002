#pragma once

#include "core/json.h"
#include "screens/monthly_report/mr_frame.h"

class KMonthlyReportState;

/// One month's management report (route "monthly_report", its `month` the month to show; none:
/// the server's choice). Shows the report's header (title, month, confirmation, last update),
/// its key figures and the override section, where an editor replaces the month's sales and
/// outgoings until the month is confirmed. Every text is the page's `labels`.
///
/// Loads, actions and the edit fields are `KMonthlyReportState`'s: only the newest load shows,
/// every applied page rebuilds the fields from its values, an action shows the server's
/// message and reloads, a failed one keeps what was typed. A failed first load shows the
/// failed-load pane; a later one keeps the page under the error banner with its retry.
/// Owned by its navigator page; UI thread.
class MonthlyReportScreen final : public KMrFrameScreen {
    Q_OBJECT
public:
    explicit MonthlyReportScreen(kjson::Object args = {}, QWidget *parent = nullptr);
    ~MonthlyReportScreen() override;

    [[nodiscard]] KMonthlyReportState &state() const { return *m_state; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void render();
    QWidget *buildHeader();
    QWidget *buildCards();
    QWidget *buildOverride();

    KMonthlyReportState *m_state;
};
