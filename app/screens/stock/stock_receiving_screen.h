#pragma once

#include "screens/stock/model/stock_receiving_page.h"
#include "ui/runtime/screen.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class KKitLabel;
class KLoading;
class KRecordList;
class KSearchField;
class KChipButton;
class KStockReceivingTable;
class QComboBox;
class QLabel;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class StockOperatorStation;

/// What the receiving list narrows the page's lines by: the search text, the destination
/// ("" every destination, else "stock", "direct" or "asset"), own lines only and late lines
/// only. Value type; any thread.
struct KReceivingFilter {
    QString search;
    QString destination;
    bool onlyMine = false;
    bool onlyLate = false;

    /// The lines that pass every filter, in the page's order: the trimmed search typed in
    /// lower case within the line's `search` (only the typed text is lower-cased, as the
    /// server writes "search" in lower case), `destKind` equal to the destination, `mine`
    /// and `late` when asked for.
    [[nodiscard]] QList<StockReceivingLine> apply(const QList<StockReceivingLine> &lines) const;
};

/// The goods receiving list: the purchased lines waiting for receipt, as the server's
/// receiving page lists them, under the floor's operator station. A header with the counts,
/// the filters (search while typing, destination, own lines, late lines; none of them asks the
/// server), then record rows below 900 pixels of width or a table from 900. A line the user
/// may receive opens the receive dialog; after a receive the outcome shows in a snack bar
/// and the page loads again.
///
/// Every load runs through `reload()`, so the newest load wins whatever order the answers come
/// in; each answer still reaches the operator store (`StockOperator::remember`), also when it
/// comes late or after the screen closed. Without a page a failed load shows the failed-load
/// pane; with one it leaves the page as it was and says nothing.
///
/// Owned by its navigator page; UI thread.
class StockReceivingScreen final : public KScreen {
    Q_OBJECT
public:
    /// `search` the first search text; `onlyMine` starts with own lines only.
    explicit StockReceivingScreen(QString search = {}, bool onlyMine = false,
                                  QWidget *parent = nullptr);
    ~StockReceivingScreen() override;

    /// The purchase list's web address for an order number.
    [[nodiscard]] static QString orderUrl(const QString &po);

    [[nodiscard]] const std::optional<StockReceivingPage> &page() const { return m_page; }
    [[nodiscard]] const KReceivingFilter &filter() const { return m_filter; }
    /// The lines shown now.
    [[nodiscard]] const QList<StockReceivingLine> &shown() const { return m_shown; }
    /// True while the table shows the lines (rather than the record rows).
    [[nodiscard]] bool showsTable() const;
    [[nodiscard]] KStockReceivingTable *table() const { return m_table; }
    [[nodiscard]] KRecordList *rows() const { return m_rows; }
    [[nodiscard]] StockOperatorStation *station() const { return m_station; }

    /// The user's actions, as the controls run them.
    void setSearchText(const QString &text);
    void setDestination(const QString &destination);
    void setOnlyMine(bool on);
    void setOnlyLate(bool on);
    /// Opens the receive dialog for the line with `id` (when it may be received), reports the
    /// outcome and loads the page again.
    QCoro::Task<void> receive(QString id);
    void openOrder(const QString &po);

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildFrame();
    void render();
    void renderHero();
    void renderChips();
    void renderLines();
    void placeFilterWidths();
    [[nodiscard]] bool wide() const;
    [[nodiscard]] QString label(std::string_view key) const;
    std::optional<StockReceivingPage> m_page;
    QList<StockReceivingLine> m_shown;
    KReceivingFilter m_filter;
    bool m_wide = false;

    QLabel *m_title = nullptr;
    StockOperatorStation *m_station = nullptr;
    QStackedLayout *m_body = nullptr;
    KLoading *m_loadingView = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_heroSlot = nullptr;
    QPointer<QWidget> m_hero;
    QWidget *m_searchCell = nullptr;
    KKitLabel *m_searchLabel = nullptr;
    KSearchField *m_search = nullptr;
    QWidget *m_destCell = nullptr;
    KKitLabel *m_destLabel = nullptr;
    QComboBox *m_dest = nullptr;
    QWidget *m_chipsHost = nullptr;
    QPointer<KChipButton> m_mineChip;
    QPointer<KChipButton> m_lateChip;
    QWidget *m_empty = nullptr;
    QLabel *m_emptyText = nullptr;
    QWidget *m_tableCard = nullptr;
    KStockReceivingTable *m_table = nullptr;
    KRecordList *m_rows = nullptr;
};
