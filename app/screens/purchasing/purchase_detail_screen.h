#pragma once

#include "core/json.h"
#include "screens/purchasing/model/purchases_model.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <QCoro/QCoroTask>

class KAppBar;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

/// One purchase of the purchasing board: the stage, people and amounts, the case, and the
/// items with their received quantities, pictures, chips, sent orders and store links. It
/// loads nothing: it shows the record the board holds (shared with the board, so a
/// correction made here shows there until the board's next reload) with the board's labels.
/// A buyer with the right corrects an item's received quantity and unit price; the screen
/// shows the correction at once. Owned by its navigator page; UI thread.
class PurchaseDetailScreen final : public QWidget {
    Q_OBJECT
public:
    PurchaseDetailScreen(kjson::Object purchase, kjson::Object labels, QWidget *parent = nullptr);

    /// Shows the board's own record in place of the copy it was made with.
    void share(purchasing::Purchase purchase);
    [[nodiscard]] const purchasing::Purchase &purchase() const { return m_purchase; }
    /// Opens the correction of the item at `itemIndex` of the sent list; after a save the
    /// screen is rebuilt and a snack bar shows the dialog's result.
    QCoro::Task<void> editReceived(int itemIndex);

private:
    void rebuild();
    QWidget *hero();
    QWidget *itemBlock(int index, const purchasing::PurchaseItem &item);

    purchasing::Purchase m_purchase;
    QHash<QString, QString> m_labels;
    KAppBar *m_bar;
    QVBoxLayout *m_column;
    QPointer<QWidget> m_content;
};

/// The correction of one item's received quantity and unit price, shown in an in-window
/// dialog: the fields (the quantity read-only when locked), the amount, a note and the
/// server's refusal. Save posts the correction and, once the server took it, writes it into
/// the item and closes with labels "re_title"; while saving neither button works and a click
/// outside does not close it. Owned by its overlay; UI thread.
class ReceivedEditDialog final : public QWidget {
    Q_OBJECT
public:
    /// `item` is the item record the correction is written into; it must outlive the dialog's
    /// save (the screen keeps the record alive through its shared purchase).
    ReceivedEditDialog(purchasing::Purchase owner, purchasing::PurchaseItem *item,
                       QHash<QString, QString> labels, QWidget *parent = nullptr);

    /// Quantity × unit price as typed.
    [[nodiscard]] double total() const;
    [[nodiscard]] bool isSaving() const { return m_saving; }
    QCoro::Task<void> save();

private:
    void refresh();

    purchasing::Purchase m_owner;
    purchasing::PurchaseItem *m_item;
    QHash<QString, QString> m_labels;
    QLineEdit *m_qty;
    QLineEdit *m_price;
    QLineEdit *m_note;
    QLabel *m_amount;
    QLabel *m_error;
    QPushButton *m_cancel;
    QPushButton *m_save;
    bool m_saving = false;
};
