#pragma once

#include "core/json.h"
#include "screens/stock/model/stock_item_page.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QString>
#include <QWidget>

class KSegmented;
class QComboBox;
class QLineEdit;
class QPushButton;

/// The sheet that records one stock movement of an item: out (with a reason, when the item
/// offers reasons) or in, a quantity, notes and the confirm button. It posts the movement
/// itself ("action" "adjust" on the stock page) and closes its overlay with true once the
/// server took it; a refusal shows the server's message in a red snack bar over `owner` and
/// leaves the sheet open with what was typed. The quantity is sent as typed (trimmed): the
/// server judges it. Owned by its overlay; UI thread.
class StockMoveSheet final : public QWidget {
    Q_OBJECT
public:
    /// `labels` and `reasons` come from the item's detail page.
    StockMoveSheet(qint64 itemId, const StockLabels &labels, const QList<StockMoveReason> &reasons,
                   QWidget *owner, QWidget *parent = nullptr);

    /// "out" or "in".
    [[nodiscard]] QString movementType() const { return m_type; }
    /// The chosen reason's value; empty when the item has none.
    [[nodiscard]] QString reason() const { return m_reason; }
    [[nodiscard]] bool isBusy() const { return m_busy; }
    /// The body the confirm button posts now.
    [[nodiscard]] kjson::Object body() const;

private:
    void setType(const QString &type);
    void setBusy(bool busy);
    QCoro::Task<void> post();

    qint64 m_itemId;
    QPointer<QWidget> m_owner;
    QString m_type = QStringLiteral("out");
    QString m_reason;
    bool m_busy = false;
    KSegmented *m_segments = nullptr;
    QLineEdit *m_quantity = nullptr;
    QWidget *m_reasonBox = nullptr;
    QComboBox *m_reasons = nullptr;
    QLineEdit *m_notes = nullptr;
    QPushButton *m_confirm = nullptr;
};
