#pragma once

#include "core/json.h"
#include "screens/field_pages/model/receipts_model.h"
#include "screens/field_pages/model/receipts_page.h"
#include "screens/field_pages/receive_flow.h"
#include "ui/runtime/screen.h"
#include "ui/runtime/screen_frame.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <optional>

class HidScanTarget;
class KChipLabel;
class KScreenTimer;
class KSearchField;
class KTimer;
class QGridLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class StockOperatorStation;

namespace area::field_pages {

class ReceiptsListView;

/// The goods receiving page: what is expected (orders with their items, four key figures,
/// search, scope, date and own-items filters) and what was received, from receipts_page.php.
/// A scanned label, order or work-order code (camera, the page's 2D-reader target, or any
/// code the operator station does not take as a badge) is looked up (`qr`) and its goods
/// receipt opens; items and whole orders are received through the receive dialog, delivery
/// notes read through the reader. While shown and no dialog of its own is open the page
/// reloads silently on the server's period; a newer load supersedes the one in flight.
/// Owned by its navigator page; UI thread.
class ReceiptsScreen final : public KScreen, public ReceiveHost {
    Q_OBJECT
public:
    static constexpr int kSearchDelayMs = 120;
    static constexpr int kScrollMs = 350;
    static constexpr double kScrollAlign = 0.4;
    static constexpr int kNarrow = 640;
    static constexpr int kExtraWide = 980;

    explicit ReceiptsScreen(QString initialCode = {}, QString initialQuery = {},
                            QWidget *parent = nullptr);
    ~ReceiptsScreen() override;

    /// Opens a goods-receipt link of the workspace natively (its receipt page pushed, not
    /// awaited); false for any other link.
    static bool openReceiptDetail(const QString &url);

    [[nodiscard]] const ReceiptFilter &filter() const { return m_filter; }
    [[nodiscard]] const KScreenFrame &frame() const { return m_frame; }
    [[nodiscard]] ReceiptsListView *list() const { return m_list; }
    [[nodiscard]] KSearchField *searchField() const { return m_search; }
    [[nodiscard]] KScreenTimer *pollTimer() const { return m_poll; }
    [[nodiscard]] int modalDepth() const { return m_modalDepth; }
    [[nodiscard]] StockOperatorStation *station() const { return m_station; }
    [[nodiscard]] HidScanTarget *scanTarget() const { return m_target; }
    /// The count badge of the list's head.
    [[nodiscard]] int shownCount() const { return m_shownCount; }
    [[nodiscard]] QSet<qint64> hits() const { return m_hits; }
    /// The page shown (none before the first answer).
    [[nodiscard]] const std::optional<ReceiptsPage> &page() const { return m_page; }

    /// Filter actions (the key figures and chips call them).
    void tapKpi(const QString &key);
    void chooseScope(const QString &key);
    void chooseEta(const QString &key);
    void toggleOnlyMine();

    /// Looks a scanned code up and opens what it points to; a code of blanks does nothing.
    QCoro::Task<void> openPayload(QString code);

    // What the receive and delivery-note flows use.
    [[nodiscard]] std::optional<kjson::Object> receivePayload() const override;
    void modalOpened() override;
    void modalClosed() override;
    void reloadSilently() override { reload(); }
    QCoro::Task<void> showParts(QList<qint64> hits, qint64 focusId) override;
    [[nodiscard]] std::optional<kjson::Object> itemById(qint64 id) const override;

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QString l(const char *key, const QString &fallback = {}) const;
    void buildContent();
    void buildBarActions();
    void render();
    void renderKpis();
    void renderChips();
    void renderList();
    void pollTick();
    void openWeb(const QString &url);
    QCoro::Task<void> scan();
    void scrollToRow(qint64 id);
    [[nodiscard]] int layoutClass() const;

    QString m_initialCode;
    KScreenFrame m_frame;
    StockOperatorStation *m_station = nullptr;
    HidScanTarget *m_target = nullptr;
    std::optional<ReceiptsPage> m_page;
    ReceiptFilter m_filter;
    QString m_pendingQuery;
    int m_modalDepth = 0;
    QSet<qint64> m_hits;
    qint64 m_focusId = 0;
    int m_shownCount = 0;
    int m_layoutClass = -1;

    KTimer *m_searchTimer = nullptr;
    KScreenTimer *m_poll = nullptr;

    QWidget *m_content = nullptr;
    QPushButton *m_requestWide = nullptr;
    QWidget *m_kpis = nullptr;
    QGridLayout *m_kpiGrid = nullptr;
    KSearchField *m_search = nullptr;
    QWidget *m_toolRow = nullptr;
    QWidget *m_chips = nullptr;
    QWidget *m_dates = nullptr;
    QWidget *m_head = nullptr;
    QLabel *m_hint = nullptr;
    QWidget *m_empty = nullptr;
    ReceiptsListView *m_list = nullptr;
    QPushButton *m_requestBar = nullptr;
    QWidget *m_scanButton = nullptr;
    KChipLabel *m_livePill = nullptr;
    QString m_liveText;
    bool m_barBuilt = false;
};

} // namespace area::field_pages
