#pragma once

#include "core/json.h"
#include "core/picked_file.h"
#include "screens/receivables/model/receivables_page.h"
#include "screens/receivables/rv_ledger_view.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QSet>

#include <optional>

class KActionButton;
class KAppBar;
class KFlowLayout;
class KSearchField;
class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QToolButton;
class RvHero;

/// The company's receivable and payable entries. With a record below 1 the ledger
/// ("receivables"): key figures,
/// three filters and a search over the page's rows, paging, a selection for bulk settlement
/// and deletion, and per-row details, assistant, settlement, edit and deletion; the hero opens
/// the finance chart, the page's own destinations and the reset of imported entries. Every
/// text but the title before the first page is the page's own ("labels"). Filtering, search
/// and paging run over the rows of the last answer, in the server's order; nothing is stored
/// on the device.
///
/// With a record above 0 one entry ("receivable_detail"): its key figures, status, the
/// settlement panel with the settle action, and the overview, documents and history tabs; it
/// uploads a document, views or saves an attachment, and views or saves the invoice PDF. The
/// tab changes without a request; every load sends it.
///
/// Loads are numbered by `KScreen`: only the latest answer applies, and it empties the
/// selection and returns to page 1 (the filters and the search stay). A failed first load
/// shows the failed-load pane; a failed reload keeps the page with an error pane above it
/// until the next load starts. Actions post through `send`, one at a time: while one runs the
/// controls that could start another are disabled. Owned by its navigator page; UI thread.
class ReceivablesScreen final : public KScreen {
    Q_OBJECT
public:
    /// The wide layout needs a window and a list of at least this many pixels.
    static constexpr int kWideFrom = 900;

    explicit ReceivablesScreen(qint64 record = 0, QString kind = {}, QString tab = {},
                               QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<ReceivablesPage> &page() const { return m_page; }
    [[nodiscard]] QString tab() const { return m_tab; }
    [[nodiscard]] QString t(std::string_view key) const;
    [[nodiscard]] bool can(std::string_view name) const;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] QString lastActionError() const { return m_lastActionError; }
    [[nodiscard]] const RvFilter &filter() const { return m_filter; }
    [[nodiscard]] const QSet<QString> &selection() const { return m_selection; }
    [[nodiscard]] const QList<RvRow> &rows() const { return m_rows; }
    /// The positions of the rows that pass the filters and the search.
    [[nodiscard]] QList<int> filtered() const;
    [[nodiscard]] RvPaging paging() const;
    /// The keys of the rows shown on the current page, in order.
    [[nodiscard]] QStringList shownKeys() const;
    [[nodiscard]] RvSelectAll selectAllState() const;
    [[nodiscard]] RvLedgerView *ledgerView() const { return m_view; }

    /// How the detail stands for a content width (the page's width less 28) in a window:
    /// key figures four a row from 1000, two from 600, else one; main and side columns side
    /// by side (145 : 75) in a window over 1200 with at least 1000; the items as a table when
    /// the main column less 34 is at least 900.
    struct DetailLayout {
        int kpiColumns = 0;
        bool desktop = false;
        int mainWidth = 0;
        bool itemsTable = false;
        friend bool operator==(const DetailLayout &, const DetailLayout &) = default;
    };
    [[nodiscard]] static DetailLayout detailLayoutFor(int contentWidth, int windowWidth);

    /// Detail mode: one entry (a record above 0).
    [[nodiscard]] bool isDetail() const { return m_record > 0; }
    /// {"id", "kind"}: what every request of the detail starts from.
    [[nodiscard]] kjson::Object detailQuery() const;
    /// Key figures a row of the detail (4, 2 or 1), and whether main and side stand side by
    /// side.
    [[nodiscard]] int detailKpiColumns() const { return m_detailLayout.kpiColumns; }
    [[nodiscard]] bool hasDesktopColumns() const { return m_detailLayout.desktop; }
    /// Chooses a tab of the detail; no request.
    void setDetailTab(const QString &tab);
    /// Fetches an attachment (when given) or the invoice PDF and shows or saves it; busy until
    /// the viewer or the save dialog closed. Ignored while busy.
    QCoro::Task<void> detailFile(std::optional<RvAttachment> attachment, bool download);
    /// The upload dialog and its post; the page loads again after an upload. Ignored while
    /// busy or without the "upload" right.
    QCoro::Task<void> uploadDetail();

    /// The user's changes, as the controls make them.
    void setStatusFilter(const QString &value);
    void setSourceFilter(const QString &value);
    void setKindFilter(const QString &value);
    void setSearch(const QString &text);
    void clearFilters();
    void setPageSize(int size);
    void goToPage(int page);
    void toggleKey(const QString &key);
    void pressSelectAll();
    void deselectAll();

    /// Opens the dialog of `action` (for `row`, or the selection) and reloads after it as the
    /// ledger's rules say; completes when the dialog closed and that reload ended.
    QCoro::Task<void> runAction(QString action, std::optional<RvRow> row = std::nullopt);
    /// Posts one change: JSON, or a multipart form with the part "attachment" when a file goes
    /// with it. The answer map; none when it failed (then `lastActionError` says why) or
    /// another request is running. A refusal whose answer is marked "partial" counts as a
    /// result.
    QCoro::Task<std::optional<kjson::Object>> send(kjson::Object body,
                                                   std::optional<RPickedFile> file);
    /// Opens a destination of the page and reloads after the entry form (and, in the ledger,
    /// after an entry's detail).
    QCoro::Task<void> openDestination(RvDestination destination, QString label);
    /// The row's actions.
    void rowAction(const QString &key, RvRowAction action);
    void openRow(const QString &key);
    void openTicket(const QString &key);
    /// Opens the finance chart of the page.
    void openChart();

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void widthChanged();
    void render();
    void refreshList();
    void updateWidth();
    void setBusy(bool busy);
    [[nodiscard]] const RvRow *rowByKey(const QString &key) const;
    [[nodiscard]] int availableWidth() const;
    QWidget *buildHero();
    QWidget *buildKpis();
    QWidget *buildFilters();
    QWidget *buildList();
    QWidget *filterField(const char *name, const QString &label, const QString &value,
                         QComboBox **box);
    void heroAction(const RvHeroAction &entry);

    // The detail (rv_detail.cpp).
    [[nodiscard]] DetailLayout detailLayoutFor(int available) const;
    void renderDetail();
    QWidget *buildDetailKpis();
    QWidget *buildStatusCell();
    QWidget *buildDetailAside();
    QWidget *buildDetailMain();
    QWidget *buildDetailTabBody();
    QWidget *buildOverview();
    QWidget *buildDocuments();
    QWidget *buildHistory();
    QWidget *buildItems(const QList<RvItem> &items);
    qint64 m_record;
    QString m_kind;
    QString m_tab;
    std::optional<ReceivablesPage> m_page;
    QList<RvRow> m_rows;
    RvFilter m_filter;
    int m_storedPage = 1;
    int m_pageSize = 25;
    QSet<QString> m_selection;
    bool m_busy = false;
    bool m_wide = false;
    int m_width = 0;
    QString m_lastActionError;
    DetailLayout m_detailLayout;
    QList<QWidget *> m_detailButtons;
    QPointer<QWidget> m_detailBody;
    QPointer<QWidget> m_detailTabs;
    int m_itemsScroll = 0;

    /// The page frame; `m_bar` and `m_scroll` are its bar and scroll.
    KScreenFrame m_frame;
    KAppBar *m_bar = nullptr;
    QToolButton *m_refresh = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_content;
    RvHero *m_hero = nullptr;
    QList<QWidget *> m_filterFields;
    QComboBox *m_statusBox = nullptr;
    QComboBox *m_sourceBox = nullptr;
    QComboBox *m_kindBox = nullptr;
    KSearchField *m_search = nullptr;
    KActionButton *m_clear = nullptr;
    QCheckBox *m_selectAll = nullptr;
    QLabel *m_selectedLabel = nullptr;
    QToolButton *m_deselect = nullptr;
    KActionButton *m_bulkSettle = nullptr;
    KActionButton *m_bulkDelete = nullptr;
    QScrollArea *m_tableScroll = nullptr;
    QWidget *m_tableHost = nullptr;
    RvLedgerView *m_view = nullptr;
    QLabel *m_empty = nullptr;
    QLabel *m_range = nullptr;
    QToolButton *m_prev = nullptr;
    QLabel *m_pageLabel = nullptr;
    QToolButton *m_next = nullptr;
    QComboBox *m_pageSizeBox = nullptr;
};
