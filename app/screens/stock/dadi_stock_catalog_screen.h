#pragma once

#include "core/json.h"
#include "screens/stock/model/dadi_stock_catalog_page.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class BackToTop;
class KActionButton;
class KKitLabel;
class KLoading;
class KSearchField;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class StockCard;

/// The grid of the floor catalog's cards: 4 columns from 700 px of width, 3 from 520, else 2;
/// cards of equal width with gaps of 12 both ways, every card of a row as high as the row's
/// tallest. Its height follows its width. Adding a page creates only the new cards.
/// Owned by its parent; UI thread.
class StockCatalogGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 12;

    explicit StockCatalogGrid(QWidget *parent = nullptr);

    [[nodiscard]] static int columnsFor(int width);
    /// Replaces the cards; `onTap` gets the item of a tapped card.
    void setItems(const QList<kjson::Object> &items,
                  const std::function<void(const kjson::Object &)> &onTap);
    void appendItems(const QList<kjson::Object> &items,
                     const std::function<void(const kjson::Object &)> &onTap);
    [[nodiscard]] const QList<StockCard *> &cards() const { return m_cards; }
    [[nodiscard]] int columns() const { return columnsFor(width()); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    /// Places the cards for the current width.
    void relayout();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void add(const QList<kjson::Object> &items,
             const std::function<void(const kjson::Object &)> &onTap);

    QList<StockCard *> m_cards;
};

/// The shop floor's picture catalog of stock: the items of one location (`zone`, 0 for all) and
/// stock type (`type`, "" for none, "all" for every type chosen on purpose), or the location's
/// fixed assets, from the floor stock page endpoint. Filters (location menu, type and category
/// chips with their counts, clear filters), the stock/assets view chips, search, the count, a
/// grid of picture cards, "load more" and back-to-top. The server filters, searches and pages;
/// the screen keeps the chosen values and adds pages up.
///
/// Every load takes the screen's one ticket sequence, first pages and "load more" alike, so the
/// newest wins. A first load and any load in the assets view show the loading view and, when
/// they fail, the failed-load pane with retry; a failed reload or "load more" of a shown list
/// changes nothing and says nothing. A card opens the item sheet (`showDadiStockItem`); when the
/// sheet reports a change, page 1 loads again.
///
/// Starting state, written once: no page, no items, loading, page 1, no category, the stock
/// view, the route's type and zone. Closing kills the ticket before anything is released, so no
/// answer still on its way touches the screen. Controls: "estock-filterbox",
/// "estock-clear-filters", "estock-zone-menu", "estock-chips-type|category",
/// "estock-chip-<kind>-<key>", "estock-stock-tab", "estock-assets-tab", "estock-search",
/// "estock-search-button", "estock-count", "estock-grid", "estock-empty", "estock-more",
/// "estock-scan", "estock-wedge", "estock-pick-jis", "estock-new-item".
///
/// Owned by its navigator page; UI thread.
class DadiStockCatalogScreen final : public KScreen {
    Q_OBJECT
public:
    DadiStockCatalogScreen(QString label, QString type, qint64 zone, QWidget *parent = nullptr);
    ~DadiStockCatalogScreen() override;

    [[nodiscard]] const std::optional<DadiStockCatalogPage> &page() const { return m_page; }
    [[nodiscard]] const QList<kjson::Object> &items() const { return m_items; }
    [[nodiscard]] int loadedPage() const { return m_loadedPage; }
    [[nodiscard]] bool loadingFirst() const { return m_loading; }
    [[nodiscard]] bool loadingMore() const { return m_loadingMore; }
    [[nodiscard]] const QString &category() const { return m_category; }
    [[nodiscard]] bool assetsMode() const { return m_assets; }
    [[nodiscard]] const QString &type() const { return m_type; }
    [[nodiscard]] qint64 zone() const { return m_zone; }
    [[nodiscard]] QString title() const;
    /// True while the chosen filters differ from the route's (category, type, location).
    [[nodiscard]] bool filtered() const;
    /// The query of the current filters, in the server's order: "type", "map_zone_id",
    /// "category", "q" (each only when it applies).
    [[nodiscard]] kjson::Object query() const;
    [[nodiscard]] StockCatalogGrid *grid() const { return m_grid; }
    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }
    /// The bar's trailing row, for the scan controls.
    [[nodiscard]] QHBoxLayout *barActions() const { return m_barActions; }

    /// The user's choices, as the controls make them; each reloads page 1.
    void loadMore();
    void switchAssets(bool on);
    void clearFilters();
    void chooseZone(qint64 zone);
    void chooseType(const QString &key);
    void chooseCategory(const QString &key);
    /// Opens the item sheet for `item`; loads page 1 again when the sheet reports a change.
    QCoro::Task<void> openItem(kjson::Object item);

    // Finding an item by scan or steel profile, and creating one (dadi_stock_catalog_scan.cpp).
    /// Scans a QR code with the camera or a 2D reader and looks it up.
    QCoro::Task<void> scan();
    /// Looks `code` up (sent as it came): one item opens its sheet, several a choice list,
    /// none or a failure a red snack bar. Touches none of the list's state.
    QCoro::Task<void> scanLookup(QString code);
    /// The steel-shape profile picker in a full-window dialog: a picked item opens its sheet,
    /// a register-new choice opens the create dialog with it.
    QCoro::Task<void> pickJis();
    /// The floor create dialog; after a creation the list shows every location and type.
    QCoro::Task<void> createJis(std::optional<kjson::Object> prefill = std::nullopt);
    /// The floating "Scan QR" button (hidden in assets mode).
    [[nodiscard]] QWidget *scanButton() const { return m_scanFab; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QCoro::Task<void> runLoadMore(KLoadTicket ticket);
    /// Fetches `page` of the current filters and shows it (`next`: appended).
    QCoro::Task<void> fetchPage(KLoadTicket ticket, int page, bool next);
    void apply(kjson::Object answer, int page, bool next);
    /// Runs `action` from the event loop (chips rebuild with the choice they make).
    void later(std::function<void()> action);

    void buildFrame();
    void render();
    /// The scan button, the wedge target and the profile row, as the view asks.
    void renderScanControls();
    void placeScanButton();
    void renderBody();
    void renderMore();
    QWidget *buildFilterBox();
    QWidget *buildFilterRow(const QString &label, QWidget *control);
    QWidget *buildChipStrip(const QString &kind, const QList<DadiStockGroup> &entries,
                            const QString &selected);
    QWidget *buildZoneMenu();
    QWidget *buildViewChips();
    void openZoneMenu(QWidget *anchor);
    [[nodiscard]] QString local(const char *pt, const char *jp, const char *en) const;
    [[nodiscard]] QString assetCopy(std::string_view key, const char *pt, const char *jp,
                                    const char *en) const;
    [[nodiscard]] QList<DadiStockZone> zones() const;
    [[nodiscard]] bool wideFilters() const;

    // Route arguments, fixed for the screen's life.
    const QString m_label;
    const QString m_typeArg;
    const qint64 m_zoneArg;

    std::optional<DadiStockCatalogPage> m_page;
    QList<kjson::Object> m_items;
    bool m_loading = true;
    bool m_loadingMore = false;
    int m_loadedPage = 1;
    QString m_category;
    bool m_assets = false;
    QString m_type;
    qint64 m_zone = 0;
    bool m_filterWide = false;

    QLabel *m_title = nullptr;
    QHBoxLayout *m_barActions = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    BackToTop *m_backToTop = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QPointer<QWidget> m_filterBox;
    QPointer<QWidget> m_viewChips;
    QWidget *m_searchRow = nullptr;
    KSearchField *m_search = nullptr;
    KKitLabel *m_count = nullptr;
    QPointer<QWidget> m_assetsView;
    QPointer<QWidget> m_empty;
    StockCatalogGrid *m_grid = nullptr;
    QWidget *m_more = nullptr;
    KActionButton *m_moreButton = nullptr;
    KLoading *m_moreSpinner = nullptr;
    QWidget *m_scanFab = nullptr;
    QPointer<QWidget> m_wedge;
    QPointer<QWidget> m_profileRow;
};
