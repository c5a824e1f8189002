#pragma once

#include "core/json.h"
#include "screens/sales/model/leads_page.h"
#include "ui/kit/tappable.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KLoading;
class KPageHero;
class KSearchField;
class KTabButton;
class QHBoxLayout;
class LeadList;
class SiteQuotesPane;
class KChipButton;
class QGridLayout;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

/// The summary tab's grid of cards: 4 columns from 1100 pixels of width, 2 from 600, else 1,
/// 10 pixels apart. Owned by its screen; UI thread.
class LeadSummaryGrid final : public QWidget {
    Q_OBJECT
public:
    explicit LeadSummaryGrid(QWidget *parent = nullptr);
    /// Replaces the cards.
    void setCards(QList<QWidget *> cards);
    [[nodiscard]] int columns() const { return m_columns; }
    /// The number of columns for a summary `width` pixels wide.
    [[nodiscard]] static int columnsFor(int width);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QGridLayout *m_grid;
    QList<QWidget *> m_cards;
    int m_columns = 1;
};

/// The sales team's inbox of leads ("leads"; the web page of the leads opens it too). Two pane
/// tabs: the leads pane and the website quote requests pane ("site_quotes", chosen by the
/// screen's argument). The leads pane shows the page head with the key figures and the "new
/// lead" web page, the lead tabs, then the summary (eight cards that open a filtered list, and
/// the most recent leads) or the list of one tab with its search (`LeadList`). Each lead opens
/// `LeadDetailScreen`, and is approved, archived, restored, deleted or converted after a
/// confirmation; every answer reloads the page.
///
/// Every label is the page's own (`t`, the key itself when missing). Nothing is stored on the
/// device. Loads are numbered by `KScreen`, so an older answer never replaces a newer page;
/// a failed first load shows the failed-load pane under the bar, a failed reload nothing.
/// Owned by its navigator page; UI thread.
class LeadsScreen final : public KScreen {
    Q_OBJECT
public:
    /// The width from which lists are tables and the insets 18 pixels.
    static constexpr int kWideFrom = 900;

    explicit LeadsScreen(const QString &pane = {}, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<LeadsPage> &page() const { return m_page; }
    [[nodiscard]] QString pane() const { return m_pane; }
    [[nodiscard]] QString leadTab() const { return m_tab; }
    [[nodiscard]] QString statusFilter() const { return m_status; }
    [[nodiscard]] QString sourceFilter() const { return m_source; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] QString titleText() const;
    /// The page's text for `key` (the key itself when the page has none).
    [[nodiscard]] QString t(const QString &key) const;

    /// The user's actions, as the controls run them.
    void choosePane(const QString &pane);
    void chooseTab(const QString &tab);
    void openSummaryCard(int number);
    void clearFilter();
    QCoro::Task<void> openLead(LeadsLead lead);
    QCoro::Task<void> act(LeadsLead lead, QString verb);
    QCoro::Task<void> convert(LeadsLead lead);
    QCoro::Task<void> openQuote(SiteQuoteItem item);
    QCoro::Task<void> deleteQuote(SiteQuoteItem item);
    /// Asks `message`; on yes posts `body` and reloads (a failure toasts; `what` names it in
    /// the log).
    QCoro::Task<void> confirmThenPost(QString message, bool danger, kjson::Object body,
                                      QString what);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void render();
    void renderPaneTabs();
    void renderHero();
    void renderTabs();
    void renderSummary();
    void renderList();
    void applyFilter();
    void showPane();
    QWidget *convertSheet(const LeadsLead &lead);

    QString m_pane;
    QString m_tab = QStringLiteral("summary");
    QString m_status = QStringLiteral("all");
    QString m_source;
    bool m_wide = false;
    std::optional<LeadsPage> m_page;

    KScreenFrame m_frame;
    QVBoxLayout *m_column = nullptr;
    QHBoxLayout *m_paneRow = nullptr;
    QList<KTabButton *> m_paneTabs;
    QWidget *m_leadsPane = nullptr;
    SiteQuotesPane *m_quotesPane = nullptr;
    QVBoxLayout *m_heroSlot = nullptr;
    QPointer<KPageHero> m_hero;
    QWidget *m_tabsHost = nullptr;
    QList<KChipButton *> m_tabChips;
    QWidget *m_summary = nullptr;
    LeadSummaryGrid *m_summaryGrid = nullptr;
    QVBoxLayout *m_recentSlot = nullptr;
    QPointer<QWidget> m_recent;
    QWidget *m_listHost = nullptr;
    KSearchField *m_search = nullptr;
    LeadList *m_list = nullptr;
};
