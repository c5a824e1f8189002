#pragma once

#include "core/json.h"
#include "screens/purchasing/model/my_purchases_model.h"
#include "screens/purchasing/model/my_purchases_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KSearchField;
class KTimer;
class MyPurchaseListView;
class KLoading;
class QScrollArea;
class QToolButton;
class QVBoxLayout;

/// "My purchases": the requests the user asked for (and, where the page offers it, the
/// team's), page by page, narrowed by stage, case, search (350 ms after the last key, at once
/// on Enter), a date range and, on "team", a person. A request opens in the browser through a
/// one-time ticket of the workspace when the user may, else in a bottom sheet with its
/// quantities, dates, withdrawals and timeline; "request again" hands the same purchase to the
/// browser. Opened with a request id, it opens that request once, after its first list answer.
/// Loads run on the screen's ticket: only the newest answer shows; a failed load shows the
/// failed-load pane. Owned by its navigator page; UI thread.
class MyPurchasesScreen final : public KScreen {
    Q_OBJECT
public:
    explicit MyPurchasesScreen(qint64 openId = 0, const QString &tab = {},
                               QWidget *parent = nullptr);

    [[nodiscard]] const mypurchases::Filters &filters() const { return m_filters; }
    [[nodiscard]] const std::optional<MyPurchasesPage> &page() const { return m_page; }
    [[nodiscard]] bool listLoading() const { return m_loading; }
    [[nodiscard]] bool isOpening() const { return m_opening; }
    [[nodiscard]] MyPurchaseListView *list() const { return m_list; }
    /// The browser may take a request: the page does not ask for a badge and the session has a
    /// token.
    [[nodiscard]] bool canOpenInBrowser() const;

    /// Chooses "mine" or "team": stage, person and case are emptied; page 1 loads.
    void setTab(const QString &tab);
    void setStage(const QString &stage);
    void setCase(qint64 caseId);
    /// Goes to `page` with every filter kept.
    void goToPage(int page);
    /// Applies the filter dialog's result: "clear", or "from", "to" and "person".
    void applyFilters(const QVariantMap &result);
    /// Opens a request: in the browser when it may, else in the detail sheet.
    QCoro::Task<void> openRequest(MyPurchaseItem record);
    /// Asks for the same purchase again in the browser (a snack bar when it cannot).
    QCoro::Task<void> repeatRequest(MyPurchaseItem record);
    /// The filter dialog.
    QCoro::Task<void> showFilters();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<bool> openInBrowser(MyPurchaseItem record, bool repeat);
    QCoro::Task<void> preload(QString address);
    void reloadFromFirstPage();
    void setOpening(bool opening);
    void setLoading(bool loading);
    void rebuild();
    QWidget *chipsRow();
    QWidget *pagingRow();
    [[nodiscard]] kjson::Labels labels() const;
    [[nodiscard]] QString l(std::string_view key, const QString &fallback = {}) const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] QList<MyPurchaseItem> items() const;

    qint64 m_openId;
    mypurchases::Filters m_filters;
    std::optional<MyPurchasesPage> m_page;
    bool m_loading = true;
    bool m_opening = false;
    KAppBar *m_bar;
    QToolButton *m_filterAction;
    KSearchField *m_search;
    KTimer *m_debounce;
    QWidget *m_busy;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    KLoading *m_progress = nullptr;
    MyPurchaseListView *m_list = nullptr;
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_paging;
};
