#pragma once

#include "core/json.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_factory/model/factory_overview_page.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QString>

#include <optional>

class DadiApi;
class DadiFactoryPanel;
class KAreaRegistry;
class KScreenTimer;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

/// The landing screen of the factory: six key figures and a card with tabs. Everyone has the
/// searchable recent history, whose entries open the work-order ticket; users who may manage
/// the production panel also get its tabs ("live", "workflow", "transit", "rudazo",
/// "completed", each a `DadiFactoryPanel`) and the batch delivery ("done"). The first reply
/// picks "workflow" for them and "history" for everyone else; afterwards only a tap changes
/// the tab.
///
/// Owns one request, the overview, which runs through `KScreen`'s load sequence so only the
/// newest reply applies. A refused reply drops the shown data; a failed one keeps it; both show
/// the floor's load-error view until the next load starts. While the history tab is selected
/// and the screen is on top it reloads every 30 seconds. A hosted panel is rebuilt when the
/// tab or the reply's `generated_at` changes. Owned by its navigator page; UI thread.
class FactoryOverviewScreen final : public KScreen {
    Q_OBJECT
public:
    static constexpr char kPath[] = "/api/mobile/v1/station.php";

    FactoryOverviewScreen(DadiApi &api, DadiS texts, QString label, QWidget *parent = nullptr);
    ~FactoryOverviewScreen() override;

    /// The last reply whose `ok` was true, until a refused one.
    [[nodiscard]] const std::optional<area::dadi_factory::FactoryOverviewPage> &data() const
    {
        return m_page;
    }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] std::optional<qint64> liveTotal() const { return m_liveTotal; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] DadiFactoryPanel *panel() const;
    [[nodiscard]] KScreenTimer *refreshTimer() const { return m_timer; }
    /// The key-figure columns drawn now.
    [[nodiscard]] int figureColumns() const { return m_figureColumns; }
    /// Key-figure columns for a window `width` logical pixels wide.
    [[nodiscard]] static int figureColumnsFor(int width);
    /// The tab keys shown, in order.
    [[nodiscard]] QStringList tabs() const;
    /// The history entries that match the search text.
    [[nodiscard]] QList<area::dadi_factory::FactoryHistoryEntry> shownHistory() const;

    /// Selects a tab and redraws; sends nothing itself.
    void selectTab(const QString &key);
    /// Where to start once the first answer is in: `tab` when the user may see it (else the
    /// usual first tab), and there, when `action` is given, that action of the production panel
    /// on the work order `order` (see `DadiFactoryPanel::startWhenLoaded`). For routes such as
    /// "dadi_factory:rudazo:site:50"; does nothing once a tab is shown.
    void startOn(const QString &tab, const QString &action = {}, qint64 order = 0);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    [[nodiscard]] QString serverText(std::string_view key, const QString &fallback) const;
    [[nodiscard]] bool canManage() const;
    void render();
    void renderFigures();
    void renderTabs();
    void renderContent();
    void renderHistory();
    void liveTotalReported(qint64 total);
    /// Scrolls the tab strip, once the current pass of events is done, so the chosen tab shows.
    void revealChosenTab();
    void openHistory(qint64 ticketId, const QString &stepKey);
    QCoro::Task<void> runTicket(qint64 ticketId, QString stepKey);

    DadiApi &m_api;
    DadiS m_texts;
    QString m_label;

    std::optional<area::dadi_factory::FactoryOverviewPage> m_page;
    bool m_failed = false;
    std::optional<qint64> m_liveTotal;
    QString m_tab;
    QString m_startTab;
    QString m_startAction;
    qint64 m_startOrder = 0;
    int m_figureColumns = 0;

    QWidget *m_eyebrow = nullptr;
    KScreenFrame m_frame;
    QPointer<QWidget> m_errorView;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_figures = nullptr;
    QScrollArea *m_tabScroll = nullptr;
    QWidget *m_tabStrip = nullptr;
    QPointer<QWidget> m_chosenTab;
    bool m_revealQueued = false;
    QVBoxLayout *m_tabContent = nullptr;
    QWidget *m_historyBox = nullptr;
    QLineEdit *m_search = nullptr;
    QPointer<QWidget> m_historyList;
    QPointer<DadiFactoryPanel> m_panel;
    QString m_panelIdentity;
    QPointer<QWidget> m_delivery;
    KScreenTimer *m_timer = nullptr;
};

/// Registers "FactoryOverviewScreen" {label} with the floor's screens, and the stand-ins of
/// the manufacturing plan and the batch delivery until theirs are built.
void registerFactoryOverviewScreen(KAreaRegistry &registry);
