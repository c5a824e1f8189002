#pragma once

#include "core/json.h"
#include "screens/stock/model/dadi_stock_item_detail_page.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class KAreaRegistry;
class KKitLabel;
class QScrollArea;
class QVBoxLayout;

/// The look of the floor stock item sheet. Pure; any thread.
namespace stockSheet {
/// The tone of a stock level: "zero" red, "critical" amber, anything else green.
[[nodiscard]] QColor levelColor(const QString &level);
} // namespace stockSheet

/// The figure tiles of the item sheet: 3 columns from 640 px of width, else 2; tiles of equal
/// width 10 apart both ways, row by row, each row as high as its tallest tile. Its height
/// follows its width. Owned by its parent; UI thread.
class DadiStockFigureGrid final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGap = 10;
    static constexpr int kThreeFrom = 640;

    explicit DadiStockFigureGrid(QWidget *parent = nullptr);

    [[nodiscard]] static int columnsFor(int width);
    [[nodiscard]] static double tileWidthFor(int width);
    /// Adds a tile: the label upper-cased above the value ("—" when it is empty).
    void addTile(const QString &label, const QString &value);
    [[nodiscard]] const QList<QWidget *> &tiles() const { return m_tiles; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    QList<QWidget *> m_tiles;
};

/// The floor stock item sheet: one item of the shop floor with its photo, badges, figures,
/// notes, places, suppliers and recent movements, and the actions the opener and the server
/// allow (edit, purchase request, stock out and in, QR code, stock cards). It shows the item
/// the opener passes at once and completes it with the item's detail from the floor stock
/// page endpoint; the floor stock edit endpoint says whether it may be edited.
///
/// Every detail load takes a new number, and only the answer of the newest one is applied, so
/// a reload after a change never gives way to an older answer. Failed loads leave no trace.
/// The sheet closes its overlay with its changed flag (a bool): from its close icon and
/// button, and in place of every dismissal from outside (back, a scrim click), which it
/// refuses. The flag is also shared with the opener (`changedFlag`), which reads it when the
/// overlay goes away without an answer. Answers that arrive after the sheet is gone are
/// dropped.
///
/// Stock out and in emit `moveAsked` and run `move`, the purchase request button emits
/// `purchaseAsked` and runs `request`; while one of them posts, the sheet is busy and its
/// edit, request and move buttons are disabled.
///
/// Controls: "estock-sheet-photo", "estock-sheet-name", "estock-sheet-code",
/// "estock-sheet-type", "estock-sheet-level", "estock-sheet-figures", "estock-sheet-notes",
/// "estock-sheet-busy", "estock-sheet-message", "estock-sheet-edit", "estock-sheet-requested",
/// "estock-sheet-request", "estock-sheet-out", "estock-sheet-in", "estock-sheet-qr",
/// "estock-sheet-print", "estock-sheet-places", "estock-sheet-suppliers",
/// "estock-sheet-movements", "estock-sheet-movement", "estock-sheet-amount",
/// "estock-sheet-no-movements", "estock-sheet-close", "estock-sheet-close-button".
/// Owned by its overlay; UI thread.
class DadiStockItemSheet final : public QWidget {
    Q_OBJECT
public:
    /// Windows at least this wide show the sheet as a dialog, narrower ones as a bottom sheet.
    static constexpr int kDialogFrom = 700;

    DadiStockItemSheet(kjson::Object item, bool canManage, bool canRequest,
                       QList<kjson::Object> outputReasons, bool wide, QString lang = {},
                       QWidget *parent = nullptr);
    ~DadiStockItemSheet() override;

    [[nodiscard]] const kjson::Object &item() const { return m_item; }
    [[nodiscard]] bool canManage() const { return m_canManage; }
    [[nodiscard]] bool canRequest() const { return m_canRequest; }
    [[nodiscard]] const QList<DadiStockReason> &outputReasons() const { return m_reasons; }
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] const QString &lang() const { return m_lang; }

    [[nodiscard]] const std::optional<DadiStockItemDetailPage> &detail() const { return m_detail; }
    [[nodiscard]] const std::optional<kjson::Object> &editMeta() const { return m_editMeta; }
    [[nodiscard]] bool busy() const { return m_busy; }
    [[nodiscard]] bool changed() const { return *m_changed; }
    [[nodiscard]] std::shared_ptr<const bool> changedFlag() const { return m_changed; }
    [[nodiscard]] const std::optional<QString> &message() const { return m_message; }
    [[nodiscard]] bool messageOk() const { return m_messageOk; }

    /// The item's id as the opener gave it; 0 when absent.
    [[nodiscard]] qint64 id() const;
    /// The shown item: the opener's item with the detail's `item` put over it.
    /// The item as shown: the catalog's record with the detail's over it, read once each time
    /// the detail arrives.
    [[nodiscard]] const DadiStockSheetItem &shownItem() const { return m_shown; }
    /// A server text of the detail's `texts`, else `fallback`.
    [[nodiscard]] QString serverText(std::string_view key, const QString &fallback = {}) const;
    /// Stock out and in are offered: the opener allows them and the detail does not refuse.
    [[nodiscard]] bool movesAllowed() const;
    /// The open purchase request's quantity (0 when there is none or it is no number).
    [[nodiscard]] double requestedQuantity() const;

    /// Loads the detail; its answer is applied only while it is the newest load.
    QCoro::Task<void> loadDetail();
    /// Opens the floor edit dialog; after a save, marks the sheet changed and reloads.
    QCoro::Task<void> edit();
    /// Stock out ("out") or in (any other type): asks for the quantity, the reason of a stock
    /// out and a note, posts the move under the identified floor operator and, after a
    /// success, reloads the detail. The outcome shows in the sheet's message.
    QCoro::Task<void> move(QString movementType);
    /// Asks for a count and posts a purchase request of the item under the identified floor
    /// operator; the outcome shows in the sheet's message. Reloads nothing.
    QCoro::Task<void> request();
    /// The QR code dialog of the shown item (nothing without `qr_url`).
    QCoro::Task<void> showQr();
    /// The photo viewer: `url` with the workspace's tenant, zoomable up to 5×.
    QCoro::Task<void> showPhoto(QString url);
    /// The floor print dialog for the item's stock cards.
    void print();
    /// Closes the overlay with the changed flag.
    void closeSheet();

    void setBusy(bool busy);
    void markChanged();
    /// Shows `text` in the sheet's message box (green when `ok`, else red).
    void snack(const QString &text, bool ok = true);

Q_SIGNALS:
    void moveAsked(const QString &movementType);
    void purchaseAsked();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QCoro::Task<void> loadEditMeta();
    void render();
    void buildHeader(QVBoxLayout *column, const DadiStockSheetItem &it);
    void buildFigures(QVBoxLayout *column, const DadiStockSheetItem &it);
    void buildActions(QVBoxLayout *column, const DadiStockSheetItem &it);
    void buildPlaces(QVBoxLayout *column);
    void buildSuppliers(QVBoxLayout *column);
    void buildMovements(QVBoxLayout *column);

    const kjson::Object m_item;
    const bool m_canManage;
    const bool m_canRequest;
    const QList<DadiStockReason> m_reasons;
    DadiStockSheetItem m_shown;
    const qint64 m_id = m_shown.id;
    /// From the edit meta, read where it arrives: whether this item may be edited, and the
    /// button's caption.
    bool m_canEdit = false;
    QString m_editCaption;
    const bool m_wide;
    const QString m_lang;

    std::optional<DadiStockItemDetailPage> m_detail;
    std::optional<kjson::Object> m_editMeta;
    bool m_busy = false;
    std::shared_ptr<bool> m_changed = std::make_shared<bool>(false);
    std::optional<QString> m_message;
    bool m_messageOk = true;
    quint64 m_detailLoads = 0;

    KKitLabel *m_title = nullptr;
    QScrollArea *m_scroll = nullptr;
    QPointer<QWidget> m_body;
};

/// Registers the sheet as "showDadiStockItem" (values: "item", "canManage", "canRequest",
/// "outputReasons" or "reasons", "wide" (true when absent), "lang").
void registerDadiStockItemSheet(KAreaRegistry &registry);
