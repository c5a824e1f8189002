#pragma once

#include "screens/finance/model/ai_usage_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QSet>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

class KLoadCycle;
class KTabStrip;
class QToolButton;
class QVBoxLayout;

namespace area::finance {

class DashboardFailures;

/// The days of the AI report as bars on a band 170 high: one column 32 wide per day, a
/// brand-blue bar 17 wide and `bar` × 1.25 high standing 8 above the day's label (the part
/// before its first "/"); a column's tooltip names the day, its tokens and its calls. Wider
/// than its room it is scrolled sideways by its holder. Owned by its parent; UI thread.
class AiDailyBars final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 170;
    static constexpr int kColumn = 32;
    static constexpr int kBar = 17;
    static constexpr double kUnit = 1.25;

    AiDailyBars(QList<AiDay> days, QString tokens, QString calls, QWidget *parent = nullptr);

    /// The labels under the bars, in order.
    [[nodiscard]] QStringList labels() const;
    /// The tooltip of column `index`.
    [[nodiscard]] QString tipOf(int index) const;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    QList<AiDay> m_days;
    QString m_tokens;
    QString m_calls;
};

/// The company's use of AI models in the report's period: the hero with the month, the five key
/// figures (cost, calls, users, tokens, time), then one tab at a time: the overview (daily bars,
/// executive summary, token mix, subdepartments with their members), the people ranking
/// (search over name and department, by tokens, cost or calls), the departments' report on the
/// system's pages (built here from the raw report rows: backlog, correction rate, declared time
/// and the labour-cost forecast), the models and the sources. A person or a member opens their
/// summary in a dialog. Every label is the server's (`texts`); only loading and retry are the
/// program's.
///
/// Loads ("ai", and "ai_departments" for the departments tab, through a cycle of its own) are
/// dropped, never queued, while one of the same kind runs. The departments answer is asked for
/// when the tab is chosen without one, and again after every reload of the report while the
/// tab is shown; a reload that works forgets it. A failed report load shows the error pane
/// alone before the first report, under the hero afterwards; a failed departments load shows
/// its pane in that tab only. Opened by the route "ai_usage". Owned by its navigator page; UI
/// thread.
class AiUsageScreen final : public KScreen {
    Q_OBJECT
public:
    explicit AiUsageScreen(QWidget *parent = nullptr);
    ~AiUsageScreen() override;

    [[nodiscard]] const std::optional<AiUsagePage> &page() const { return m_page; }
    /// The departments' report built from the last departments answer (none before it came,
    /// and after a reload of the report).
    [[nodiscard]] const std::optional<AiDepartmentsView> &departments() const
    {
        return m_departments;
    }
    [[nodiscard]] KLoadCycle &departmentsCycle() const { return *m_departmentsCycle; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] const QString &query() const { return m_query; }
    [[nodiscard]] AiPeopleSort sort() const { return m_sort; }
    /// Whether the last report load failed (cleared when a load starts).
    [[nodiscard]] bool hasFailure() const;

    /// Loads the report again unless a report load runs.
    void refresh();
    /// Shows the tab `tab`; the departments tab without an answer starts its load.
    void setTab(const QString &tab);
    void setQuery(const QString &query);
    void setSort(AiPeopleSort sort);
    /// The summary dialog of a person of the ranking or a member of a subdepartment; completes
    /// when it is closed.
    QCoro::Task<void> showSummary(AiPerson person);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> loadDepartments(KLoadTicket ticket);
    void startDepartments();
    void render();
    void updateState();
    void renderSection();
    void renderPeople();
    [[nodiscard]] QString t(std::string_view key) const;
    [[nodiscard]] QWidget *buildKpis() const;
    [[nodiscard]] QWidget *buildOverview();
    [[nodiscard]] QWidget *buildPeople();
    [[nodiscard]] QWidget *buildDepartments();
    [[nodiscard]] QWidget *buildBreakdown(bool models);
    /// A row that opens and closes its `body` on a tap; `key` keeps its state across rebuilds.
    [[nodiscard]] QWidget *expandable(const QString &key, const QString &title,
                                      const QString &subtitle, QWidget *body);

    std::optional<AiUsagePage> m_page;
    std::optional<AiDepartmentsView> m_departments;
    KLoadCycle *m_departmentsCycle = nullptr;
    QString m_tab = QStringLiteral("overview");
    QString m_query;
    AiPeopleSort m_sort = AiPeopleSort::Tokens;
    QSet<QString> m_open;
    KScreenFrame m_frame;
    QToolButton *m_refresh = nullptr;
    std::unique_ptr<DashboardFailures> m_failures;
    QPointer<QVBoxLayout> m_errorHolder;
    QPointer<QVBoxLayout> m_sectionHolder;
    QPointer<QWidget> m_section;
    QPointer<KTabStrip> m_tabs;
    QPointer<QVBoxLayout> m_peopleHolder;
    QPointer<QWidget> m_peopleList;
};

} // namespace area::finance
