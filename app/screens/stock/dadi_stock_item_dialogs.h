#pragma once

#include "core/json.h"
#include "screens/stock/model/dadi_stock_item_detail_page.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class KKitLabel;
class QComboBox;
class QLineEdit;
class QPushButton;

/// What the stock move dialog closes with: the note (trimmed), the quantity as typed (trimmed,
/// every "," as "."), and the chosen reason of a stock out ("" for a stock in).
struct DadiStockMoveRecord {
    QString notes;
    QString qty;
    QString reason;
};

/// The quantity text of a move: trimmed, every "," read as "."; with the number it reads as
/// (locale-independent), or none when that is no finite number above 0.
struct DadiStockMoveQuantity {
    QString text;
    std::optional<double> value;
};
[[nodiscard]] DadiStockMoveQuantity dadiStockMoveQuantity(const QString &typed);

/// The floor stock move dialog's content: the item's name and stock, the quantity (focused),
/// for a stock out with reasons the reason drop-down (the first reason chosen), and an
/// optional note. Save closes its overlay with a `DadiStockMoveRecord` (as a QVariant) when the
/// quantity reads as a number above 0, else shows "Enter a quantity greater than zero" under
/// the field and stays; Cancel closes it with no result. Controls: "estock-move-title",
/// "estock-move-qty", "estock-move-error", "estock-move-reason", "estock-move-notes",
/// "estock-move-cancel", "estock-move-save". Owned by its overlay; UI thread.
class DadiStockMoveDialog final : public QWidget {
    Q_OBJECT
public:
    DadiStockMoveDialog(QString movementType, QList<DadiStockReason> reasons,
                        const DadiStockSheetItem &item, QWidget *parent = nullptr);

    [[nodiscard]] const QString &reason() const { return m_reason; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    /// What Save does.
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const QString m_type;
    QString m_reason;
    std::optional<QString> m_error;
    QLineEdit *m_qty = nullptr;
    QLineEdit *m_notes = nullptr;
    QComboBox *m_reasons = nullptr;
    KKitLabel *m_errorLabel = nullptr;
};

/// The purchase request dialog's content: the item's name, a stepper for the count (from 1, no
/// upper limit; minus only above 1) and the hint that the request goes to purchasing. Send
/// closes its overlay with the count (an int), Cancel with false. Controls: "estock-request-minus",
/// "estock-request-count", "estock-request-plus", "estock-request-cancel",
/// "estock-request-send". Owned by its overlay; UI thread.
class DadiStockRequestDialog final : public QWidget {
    Q_OBJECT
public:
    explicit DadiStockRequestDialog(const DadiStockSheetItem &item, QWidget *parent = nullptr);

    [[nodiscard]] int count() const { return m_count; }
    void step(int by);

private:
    int m_count = 1;
    QPushButton *m_minus = nullptr;
    KKitLabel *m_countLabel = nullptr;
};

Q_DECLARE_METATYPE(DadiStockMoveRecord)
