#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/monthly_report_list_page.h"
#include "ui/runtime/load_cycle.h"

#include <QMap>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <array>
#include <exception>
#include <optional>

/// What the line list of the monthly report stands on: the last page of
/// "monthly_report_list_page.php" (read once as it arrives, `MonthlyReportListPage`), the query
/// every load sends, the pending filter choices and the busy flag.
///
/// The query starts from the route's `month`, `side`, `scope`, `dept`, `cat` and `status`
/// (empty ones left out). Every applied page sets the query's `month`, `side` and `scope` to
/// the page's (also when empty) and resets the choices to what the page reports in force, so
/// a choice picked but not applied is dropped by the next load. The choices turn into the
/// query only through `apply`; `side` switches sides and drops every filter (the clear button
/// passes the current side).
///
/// Loads run under the owning screen's load tickets (`load`): a superseded answer, or one that
/// arrives after the screen closed, changes nothing; so do forecast saves, which load the page
/// after their answer under the same ticket. Owned by its screen; UI thread.
class KMonthlyReportListState final : public QObject {
    Q_OBJECT
public:
    /// The filter choices, in the order `apply` puts them into the query.
    static constexpr std::array<const char *, 4> kChoices = {"month", "dept", "cat", "status"};

    explicit KMonthlyReportListState(const kjson::Object &args, QObject *parent = nullptr);

    /// The page shown; none before the first answer.
    [[nodiscard]] const std::optional<area::monthly_report::MonthlyReportListPage> &page() const
    {
        return m_page;
    }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] std::exception_ptr error() const { return m_error; }
    /// The query of the next load.
    [[nodiscard]] const kjson::Object &query() const { return m_q; }
    /// The pending choice of `key` (empty when none).
    [[nodiscard]] QString selection(const QString &key) const { return m_sel.value(key); }
    /// The side shown: the page's `side`.
    [[nodiscard]] QString side() const;

    /// The page's label `key`; empty when the page, its `labels` or the entry is missing.
    [[nodiscard]] QString t(std::string_view key) const;

    /// Loads the page with the query under `ticket`; an answer whose ticket died is dropped.
    /// Throws the failure after storing it.
    QCoro::Task<void> load(KLoadTicket ticket);
    /// Picks `value` for the choice `key`; nothing loads. Ignored while busy.
    void select(const QString &key, const QString &value);
    /// Puts the choices into the query (an empty one removes its key) and asks for a load.
    void apply();
    /// Shows `side` ("out" or "in") of the month shown, without filters, and asks for a load.
    void switchSide(const QString &side);
    /// Posts a forecast edit of the forecast editor (`action`, `amount`, `brand`, `note`) with
    /// the month shown added and the query, shows the answer's `message` (`snack`), then loads
    /// the page, all under `ticket`. A failure is stored and thrown; the page stays.
    QCoro::Task<void> saveForecast(KLoadTicket ticket, kjson::Object fields);

Q_SIGNALS:
    /// A page was applied.
    void pageChanged();
    /// A choice was picked.
    void selectionChanged();
    void busyChanged(bool busy);
    /// The screen should start a load (the query changed).
    void reloadRequested();
    /// A saved edit's answer to show in a snack bar.
    void snack(const QString &text);

private:
    void setBusy(bool busy);

    std::optional<area::monthly_report::MonthlyReportListPage> m_page;
    std::exception_ptr m_error;
    bool m_busy = false;
    kjson::Object m_q;
    QMap<QString, QString> m_sel;
};
