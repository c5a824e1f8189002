#pragma once

#include "core/json.h"
#include "dadi/dadi.h"
#include "dadi/model/dadi_model.h"
#include "screens/dadi_stock/dadi_stock.h"
#include "screens/dadi_stock/model/dadi_stock_meta.h"
#include "screens/dadi_stock/model/dadi_stock_qr_page.h"
#include "ui/runtime/screen.h"

#include <QColor>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

class BackToTop;
class DadiApi;
class KAreaRegistry;
class QLineEdit;
class KLoading;
class QScrollArea;
class QToolButton;
class QVBoxLayout;
class StockOperatorStation;

// ---- Quantities and dates as the stock screens write them.

/// Opens a floor stock dialog the registry makes under `className` (the edit dialog's helper
/// uses it) in a dialog over `context`'s window that a click outside does not close. True only when
/// the dialog closed with the value true (or, for the create dialog, with the created item's JSON
/// text).
QCoro::Task<bool> dadiOpenStockDialog(QPointer<QWidget> context, QString className,
                                      kjson::Object values, int maxWidth = 800);
/// A typed movement quantity: trimmed, every "," read as ".", a finite number above 0; none
/// otherwise ("0", "-1", "abc", "").
[[nodiscard]] std::optional<double> dadiStockQuantity(const QString &typed);
/// The shortest plain decimal text that reads back as `value` (never an exponent), with ".0"
/// after a whole number: 1 → "1.0", 2.5 → "2.5", 1e3 → "1000.0".
[[nodiscard]] QString dadiStockQuantityText(double value);
/// The stepper: the field's text as it stands (unreadable counts as 1) plus one, or minus one
/// while above 1 ("1" otherwise), written as `dadiStockQuantityText`.
[[nodiscard]] QString dadiStockStep(const QString &field, bool up);
/// The first 16 characters (code points) of a date text with every "-" as "/":
/// "2025-03-07 14:05:09" → "2025/03/07 14:05".
[[nodiscard]] QString dadiStockShortDate(const QString &text);

/// A floor icon (Font Awesome class name) drawn in `color` as a button icon of `size` pixels.
[[nodiscard]] QIcon dadiStockIcon(const QString &name, const QColor &color, int size = 16);

/// The floor's stock by QR: a worker scans or types a material code, name or QR link and
/// sees the item the server finds (photo, stock, level, dimensions, location, history) or its
/// candidates, with the recent withdrawals below; under the identified floor operator the
/// item's stock moves in and out, its stock card prints, its sheet and a purchase request
/// open, and its master data is edited. Codes typed or read by a 2D reader go through the
/// operator station, which tells badges from material codes.
///
/// The four loads (stock meta, edit meta, forms meta, recent withdrawals) each keep their own
/// sequence, so a late older answer never overwrites a newer one; resolve and details
/// requests share one sequence, so only the newest answer shows and ends the busy state.
/// Owned by its navigator page; UI thread.
class DadiStockQrScreen final : public KScreen {
    Q_OBJECT
public:
    /// `code` resolves once the screen is shown; `open` "edit" then opens the item's edit
    /// dialog as soon as the item and the edit meta are there.
    DadiStockQrScreen(DadiApi &api, DadiS texts, QString label, QString code,
                      QString open = QString(), QWidget *parent = nullptr);
    ~DadiStockQrScreen() override;

    /// Resolves a scanned or typed code (nothing for a blank text).
    QCoro::Task<void> resolve(QString text);
    /// Loads one item by id.
    QCoro::Task<void> details(qint64 id);
    /// Books stock of the shown item in ("in") or out ("out").
    QCoro::Task<void> moveStock(DadiStockQrItem item, QString movementType);
    /// Return or reuse: the shown item's dialog, else a scan for the item first.
    QCoro::Task<void> startReturn();
    QCoro::Task<void> editItem(qint64 id);
    QCoro::Task<void> createItem();
    void loadMetas();
    QCoro::Task<void> loadRecent();

    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool failed() const { return m_error; }
    [[nodiscard]] bool pendingReturn() const { return m_pendingReturn; }
    [[nodiscard]] const std::optional<DadiStockQrPage> &page() const { return m_page; }
    [[nodiscard]] const QList<DadiStockMove> &recent() const { return m_recent; }
    [[nodiscard]] const QList<DadiStockChoice> &reasons() const { return m_stockMeta.reasons; }
    [[nodiscard]] std::optional<QString> reasonKey() const { return m_reasonKey; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] QLineEdit *quantityField() const { return m_qty; }
    [[nodiscard]] StockOperatorStation *station() const { return m_station; }
    [[nodiscard]] KLoading *progress() const { return m_progress; }

protected:
    QCoro::Task<void> load(KLoadTicket ticket) override;

private:
    enum class Meta { Stock, Forms, Edit };

    QCoro::Task<void> loadMeta(Meta which);
    /// Runs an item request on the side lane "item" (a newer resolve or details drops it).
    QCoro::Task<void> runItemRequest(KLoadTicket ticket, DadiPairs query);
    /// After a change: the item (when `id` is above 0), then the recent list.
    QCoro::Task<void> refreshItem(qint64 id);
    QCoro::Task<void> returnItem(DadiStockQrItem item);
    QCoro::Task<void> itemSheet(DadiStockQrItem item);
    void requestPurchase(const DadiStockQrItem &item);
    void printCard(const DadiStockQrItem &item);
    void openPendingReturn();
    void openRequestedEdit();
    void submitSearch();
    void retryItem();
    void chooseReason(const QString &key);
    void step(bool up);
    void setQuantity(const QString &text);
    void snack(const QString &text, bool ok);
    /// Puts the list together again from the state.
    void render();
    void renderActionRow(QVBoxLayout *column, QWidget *parent);
    void renderItem(QVBoxLayout *column, QWidget *parent, const DadiStockQrPage &page);
    void renderMovement(QVBoxLayout *column, QWidget *parent, const DadiStockQrItem &item);
    void renderHistory(QVBoxLayout *column, QWidget *parent, const DadiStockQrPage &page);
    void renderRecent(QVBoxLayout *column, QWidget *parent);
    [[nodiscard]] QString editCaption() const;
    [[nodiscard]] bool canEdit() const;

    DadiApi &m_api;
    DadiS m_texts;
    QString m_label;
    QString m_code;

    // State.
    std::optional<QString> m_reasonKey;
    std::optional<DadiStockQrPage> m_page;
    DadiStockMeta m_stockMeta;
    bool m_busy = false;
    bool m_error = false;
    std::optional<qint64> m_detailId;
    std::optional<QString> m_lastQuery;
    bool m_metaFailed = false;
    std::optional<DadiStockEditMeta> m_editMeta;
    bool m_editMetaFailed = false;
    QList<DadiStockMove> m_recent;
    bool m_recentFailed = false;
    std::optional<DadiStockFormsMeta> m_formsMeta;
    bool m_formsMetaFailed = false;
    bool m_pendingReturn = false;
    bool m_started = false;
    bool m_openEdit = false;

    // Views.
    StockOperatorStation *m_station = nullptr;
    KLoading *m_progress = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_column = nullptr;
    QWidget *m_actions = nullptr;
    QLineEdit *m_search = nullptr;
    QToolButton *m_go = nullptr;
    QWidget *m_body = nullptr;
    QLineEdit *m_qty = nullptr;
};

/// Registers `DadiStockQrScreen`, `showDadiStockEdit` and the stand-ins of the stock dialogs
/// and sheets not built yet.
void registerDadiStockQr(KAreaRegistry &registry);
