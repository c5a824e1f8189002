#pragma once

#include "core/json.h"
#include "screens/purchasing/model/purchases_model.h"
#include "screens/purchasing/model/purchases_page.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <optional>

class KAppBar;
class KPullRefresh;
class KSearchField;
class KTimer;
class PurchaseCardView;
class QScrollArea;
class QVBoxLayout;

/// The purchasing board: the company's purchase requests and orders, one tab per stage, with
/// the stage counts and actions (approve, receive, the web page) in the hero, all purchases or
/// the user's own, a search (500 ms after the last key, at once on Enter), the price sections
/// and the cards page by page ("more" appends the next page in scope "all"). A card opens the
/// purchase detail, which shares the card's record; the board reloads page 1 when the detail,
/// the approvals inbox or goods receiving closes. Loads run on the screen's ticket, so an
/// older answer never mixes into a newer list; a failed reload keeps the list without a word.
/// Owned by its navigator page; UI thread.
class PurchasesScreen final : public KScreen {
    Q_OBJECT
public:
    explicit PurchasesScreen(const QString &initialTab = {}, QWidget *parent = nullptr);

    [[nodiscard]] const QString &tab() const { return m_tab; }
    [[nodiscard]] const QString &scope() const { return m_scope; }
    [[nodiscard]] int currentPage() const { return m_currentPage; }
    [[nodiscard]] bool isLoadingMore() const { return m_loadingMore; }
    [[nodiscard]] const std::optional<PurchasesPage> &page() const { return m_page; }
    [[nodiscard]] const QList<purchasing::Purchase> &purchases() const { return m_purchases; }
    [[nodiscard]] PurchaseCardView *cards() const { return m_cards; }
    /// Whether the "more" button is offered now.
    [[nodiscard]] bool offersMore() const;

    /// Selects a tab (the scope stays) and loads page 1.
    void setTab(const QString &key);
    /// Chooses "all" or "mine" (the tab stays) and loads page 1.
    void setScope(const QString &scope);
    /// Loads the next page and appends it.
    void loadMore();
    /// Opens the detail of a purchase and reloads when it closes.
    QCoro::Task<void> openPurchase(int index);
    /// Opens the sent order of a purchase's card.
    QCoro::Task<void> openCardSentOrder(int index);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    QCoro::Task<void> fetch(KLoadTicket ticket, bool next);
    QCoro::Task<void> loadNext(KLoadTicket ticket);
    /// Awaits `opening` and reloads page 1 when it is done and the screen is still open.
    QCoro::Task<void> reloadAfter(QCoro::Task<QVariant> opening);
    void rebuildTop();
    void rebuildFooter();
    void showEntries(bool append, int firstNewPurchase);
    [[nodiscard]] kjson::Object labels() const;
    QWidget *hero();

    QString m_tab;
    QString m_scope = QStringLiteral("all");
    int m_currentPage = 1;
    bool m_loadingMore = false;
    std::optional<PurchasesPage> m_page;
    QList<purchasing::Purchase> m_purchases;
    KAppBar *m_bar;
    KSearchField *m_search;
    KTimer *m_debounce;
    KPullRefresh *m_pull = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_top;
    QPointer<QWidget> m_empty;
    QPointer<QWidget> m_footer;
    PurchaseCardView *m_cards = nullptr;
    QWidget *m_loading;
};
