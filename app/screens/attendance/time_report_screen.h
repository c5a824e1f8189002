#pragma once

#include "core/json.h"
#include "screens/attendance/model/time_report_page.h"
#include "ui/runtime/screen.h"

#include <QColor>
#include <QPointer>
#include <QString>

#include <optional>

class KAppBar;
class QScrollArea;
class QToolButton;

/// The signed-in user's time report for one month, a view of `time_report_page.php`: punched
/// time against time booked on tasks, day by day, with the gap the server asks to explain.
/// Days the server marks as justifiable open the day justification, whose save reloads the
/// report; the month can be exported as a CSV file; the arrows move between months.
///
/// Loads are numbered by the screen's tickets, so a superseded load (two quick month changes)
/// drops its answer. The page, once loaded, stays while later loads fail. Owned by its
/// navigator; UI thread.
class TimeReportScreen final : public KScreen {
    Q_OBJECT
public:
    /// `month` "YYYY-MM"; anything else lets the server choose (its current month).
    explicit TimeReportScreen(QString month, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<TimeReportPage> &reportPage() const { return m_page; }
    [[nodiscard]] const QString &month() const { return m_month; }
    [[nodiscard]] bool pendingOnly() const { return m_pendingOnly; }
    [[nodiscard]] bool exporting() const { return m_exporting; }
    /// Shows only the days still to justify (justifiable and not awaiting review), or all.
    void setPendingOnly(bool on);
    /// Opens another month; an empty month does nothing.
    void go(const QString &month);
    /// Downloads the month's CSV and offers it for saving; refused while one runs and for a
    /// month that is not "YYYY-MM".
    QCoro::Task<void> exportCsv(QString month);

    /// Whether a day shows with the pending-only filter in force.
    [[nodiscard]] static bool passes(const TimeReportDay &day, bool pendingOnly);
    /// The colour of a day's gap: amber above the page's threshold (60 by default), else slate.
    [[nodiscard]] static QColor gapColour(const TimeReportDay &day, const TimeReportPage &page);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    void redraw();
    QWidget *body();
    QWidget *dayCard(const TimeReportDay &day, const TimeReportLabels &labels);
    QCoro::Task<void> openDay(kjson::Object day);

    QString m_month;
    std::optional<TimeReportPage> m_page;
    bool m_pendingOnly = false;
    bool m_exporting = false;
    KAppBar *m_bar = nullptr;
    QToolButton *m_web = nullptr;
    QScrollArea *m_scroll = nullptr;
};
