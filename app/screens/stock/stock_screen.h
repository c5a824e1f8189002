#pragma once

#include "screens/stock/model/stock_page.h"
#include "screens/stock/stock_list.h"
#include "ui/runtime/screen.h"

#include <QPointer>

#include <optional>

class KActionButton;
class KAlert;
class KLoading;
class KPageHero;
class KRecordListView;
class KSearchField;
class KStatChips;
class KStockTable;
class QLabel;
class QScrollArea;
class QStackedLayout;
class KTimer;
class QVBoxLayout;

/// The stock list: the items of one stock type (or of every type) as the server's stock page
/// describes them, narrowed by filter, search and sort, one page at a time. A hero with the
/// counters and "open in the browser", a search panel with the type chips, the filter
/// counters, then a sortable table from 900 pixels of window width or record rows below it,
/// "load more" and the create button.
///
/// Every load shares the screen's one sequence: the first page runs through `reload()` (search,
/// type, filter and sort changes too), "load more" and the reload that keeps the loaded pages
/// take a new ticket of their own, so the newest of them wins whatever order the answers
/// arrive in. A failed first page shows the failed-load pane; with a page shown a failed load
/// changes nothing; a failed reload of the loaded pages shows the red snack bar.
///
/// Owned by its navigator page (or the page that embeds it); UI thread. Closing it drops every
/// answer still on its way.
class StockScreen final : public KScreen {
    Q_OBJECT
public:
    /// `stockType` empty lists every type. `lockType` hides the type chips; `embedded` hides
    /// the app bar (the screen sits inside another page).
    explicit StockScreen(QString stockType, bool lockType = false, bool embedded = false,
                         QWidget *parent = nullptr);
    ~StockScreen() override;

    [[nodiscard]] const std::optional<StockPage> &page() const { return m_page; }
    /// Every loaded page's items, in order.
    [[nodiscard]] const QList<StockListItem> &items() const { return m_items; }
    [[nodiscard]] int loadedPage() const { return m_loadedPage; }
    [[nodiscard]] const KStockQuery &query() const { return m_query; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    /// True while the table shows the items (rather than the record rows).
    [[nodiscard]] bool showsTable() const;
    [[nodiscard]] KStockTable *table() const { return m_table; }
    [[nodiscard]] KRecordListView *rows() const { return m_rows; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    /// The user's actions, as the controls run them.
    void setSearchText(const QString &text);
    void submitSearch(const QString &text);
    void chooseType(const QString &key);
    void chooseFilter(const QString &value);
    void sortBy(const QString &sort, const QString &direction);
    void loadMore();
    /// Reloads pages 1 to the loaded page and keeps the list where it was.
    void reloadKeepingPages();
    QCoro::Task<void> openItem(qint64 id);
    QCoro::Task<void> create();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> runLoadMore(KLoadTicket ticket);
    QCoro::Task<void> runReloadKeepingPages(KLoadTicket ticket);
    void restoreOffset(KLoadTicket ticket, int offset);

    void buildFrame();
    /// Rebuilds the views from the page model; `appended` the items a "load more" added (the
    /// lists then grow instead of being refilled).
    void render(std::optional<QList<StockListItem>> appended = std::nullopt);
    void renderHero();
    void renderTypeChips();
    void renderListPart(const std::optional<QList<StockListItem>> &appended);
    void renderMore();
    void placeCreateButton();
    void fitRows();
    [[nodiscard]] bool wide() const;
    [[nodiscard]] QString label(std::string_view key) const;

    QString m_initialType;
    bool m_lockType;
    bool m_embedded;

    /// The last page read; its `items` are those of that page alone.
    std::optional<StockPage> m_page;
    QList<StockListItem> m_items;
    bool m_loading = true;
    bool m_loadingMore = false;
    int m_loadedPage = 1;
    KStockQuery m_query;

    KTimer *m_searchDelay = nullptr;
    QLabel *m_title = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_heroSlot = nullptr;
    QPointer<KPageHero> m_hero;
    KSearchField *m_search = nullptr;
    QWidget *m_typeChipsHost = nullptr;
    QPointer<KStatChips> m_typeChips;
    KAlert *m_pickType = nullptr;
    QWidget *m_listPart = nullptr;
    QWidget *m_filtersHost = nullptr;
    QPointer<KStatChips> m_filters;
    QWidget *m_tableCard = nullptr;
    KStockTable *m_table = nullptr;
    KRecordListView *m_rows = nullptr;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QWidget *m_more = nullptr;
    KActionButton *m_moreButton = nullptr;
    QWidget *m_moreSpinner = nullptr;
    KActionButton *m_create = nullptr;
    bool m_wide = false;
};
