#pragma once

#include "core/json.h"
#include "screens/monthly_report/dpr_blocks.h"
#include "screens/monthly_report/dpr_model.h"
#include "screens/monthly_report/mr_frame.h"

#include <QHash>
#include <QPointer>

#include <exception>
#include <optional>

class KMrButton;
class QGraphicsOpacityEffect;
class QVBoxLayout;

/// One department's performance over one period (route "department_performance", its
/// `department`, `period`, `date`, `month`, `year`, `from`, `to` the first query), as the
/// server describes it: the period controls, the department tabs, the header and the blocks.
/// Every caption is the page's.
///
/// The query is kept between loads and brought in step with every answer; only the newest
/// load shows, and an answer after the screen closed changes nothing. A department switch
/// sends the shown report's snapshot; a refusal that names the snapshot is answered by one
/// load without it. A failed first load shows the failed-load pane; a failed later load keeps
/// the page with the failure's text in red under the controls. Owned by its navigator page;
/// UI thread.
class DepartmentPerformanceScreen final : public KMrFrameScreen {
    Q_OBJECT
public:
    explicit DepartmentPerformanceScreen(kjson::Object args = {}, QWidget *parent = nullptr);
    ~DepartmentPerformanceScreen() override;

    /// The page shown; none before the first answer.
    [[nodiscard]] const std::optional<area::monthly_report::DepartmentPerformancePage> &page() const
    {
        return m_model;
    }
    [[nodiscard]] bool loading() const { return m_loading; }
    /// True from the PDF request until its preview closes or its failure shows.
    [[nodiscard]] bool printing() const { return m_printing; }
    [[nodiscard]] const dpr::Params &query() const { return m_query.values(); }
    /// The mode shown as chosen: the one just tapped, else the period's.
    [[nodiscard]] QString currentMode() const;
    /// The width the blocks are laid out at.
    [[nodiscard]] int contentWidth() const;

    /// The mode chip's action.
    void setMode(const QString &mode);
    /// Scrolls the group card "group_<group>" near the top; nothing for an unknown group.
    void goGroup(const QString &group);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void start(dpr::LoadInputs inputs);
    QCoro::Task<void> run(KLoadTicket ticket, dpr::LoadInputs inputs);
    void setLoading(bool loading);
    void setPrinting(bool printing);
    /// The print button's flow: the options, the PDF, its preview.
    QCoro::Task<void> printReport();
    /// Lays the page out again (once, after the events in hand) when its width changed.
    void queueRelayout();
    void render();
    /// Follows a new width without building the page anew.
    void relayout();
    /// The page's margins at the current width.
    [[nodiscard]] int margin() const;
    /// Fades the blocks to 45 % while a load runs (back to full when it ends).
    void dim(bool dimmed);
    void pickDate();
    void open(const area::monthly_report::DprLink &link, const QString &label);
    [[nodiscard]] QString label(std::string_view key) const;
    QWidget *buildControls(int width);
    QWidget *buildTabs();

    dpr::Query m_query;
    std::optional<area::monthly_report::DepartmentPerformancePage> m_model;
    std::exception_ptr m_error;
    bool m_loading = false;
    bool m_printing = false;
    QPointer<KMrButton> m_print;
    std::optional<QString> m_pendingMode;
    QHash<QString, QPointer<QWidget>> m_groupKeys;
    QWidget *m_page = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_content;
    QPointer<QVBoxLayout> m_box;
    QPointer<QWidget> m_controls;
    bool m_controlsWide = false;
    QPointer<QWidget> m_blocks;
    QPointer<QGraphicsOpacityEffect> m_dim;
    QList<QPointer<QWidget>> m_inert;
    int m_renderedWidth = -1;
    bool m_renderQueued = false;
};
