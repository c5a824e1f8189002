#pragma once

#include "screens/financial_receipts/model/receipt_dept_totals.h"
#include "screens/financial_receipts/model/receipt_ledger.h"
#include "ui/kit/painted_rows_accessible.h"
#include "ui/kit/tappable.h"

#include <QAbstractTableModel>
#include <QTableView>
#include <QWidget>

#include <functional>

class QLabel;

/// The totals strip under the ledger (and, in the editor, over its drafts): a band with the
/// label "total" and the amount, tax and balance sums, and the proof band "amount − tax = net"
/// with "✓ " and "proof_ok" when the three agree to the cent. Every caption is the page's
/// `labels` text (empty when missing). `setSums` shows other sums in place. Owned by its
/// parent; UI thread.
class ReceiptTotals final : public QWidget {
    Q_OBJECT
public:
    ReceiptTotals(const receipts::Sums &sums, const QHash<QString, QString> &labels,
                  QWidget *parent = nullptr);
    void setSums(const receipts::Sums &sums);
    /// The proof band's text ("11,100 − 900 = 10,200") and its check ("" when it fails).
    [[nodiscard]] QString proofText() const;
    [[nodiscard]] QString checkText() const;

private:
    QString m_captions[3];
    QLabel *m_sums[3] = {};
    QLabel *m_proof = nullptr;
    QLabel *m_check = nullptr;
};

/// A payment group's tile: chevron, kind icon, label, count and total in the group's tone, a
/// 4-pixel bar on the left, the tone at 10 % as ground while open. A press toggles the group
/// (the owner rebuilds). Announced as a checkable button: checked while open. Owned by its
/// parent; UI thread.
class ReceiptGroupTile final : public KTappable {
    Q_OBJECT
public:
    ReceiptGroupTile(const receipts::LedgerGroup &group, const QString &countText, bool open,
                     QWidget *parent = nullptr);
    [[nodiscard]] static QColor toneOf(const receipts::LedgerGroup &group);
    [[nodiscard]] bool isOpen() const { return m_open; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tone;
    bool m_open;
};

/// The rows of one open group in the wide ledger: date (with " ✧" for an OCR receipt),
/// category, store, brand, rate, amount, tax, running balance and the row's actions.
class ReceiptLedgerModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Date, Category, Store, Brand, Rate, Amount, Tax, Balance, Actions, ColumnCount };
    enum Role { BrandRole = Qt::UserRole + 1, ActionsRole };
    /// Which actions a row shows.
    enum Action { File = 1, Edit = 2, Delete = 4 };

    ReceiptLedgerModel(QList<const kjson::Object *> rows, QStringList headers, bool canEdit,
                       bool canDelete, QObject *parent = nullptr);
    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;
    [[nodiscard]] const kjson::Object &row(int index) const { return *m_rows.at(index); }
    /// The actions of row `index`, in the order they show (file, edit, delete).
    [[nodiscard]] QList<Action> actions(int index) const;

private:
    struct Cells {
        QString date, category, store, brand, rate, amount, tax, balance;
        int actions = 0;
        bool ready = false;
    };
    /// Row `index`'s cells, worked out on first use: a long group paints only the rows in view.
    const Cells &cells(int index) const;

    QList<kjson::Object> m_own;
    QList<const kjson::Object *> m_rows;
    QList<double> m_balances;
    mutable QList<Cells> m_cells;
    QStringList m_headers;
    int m_actions = 0; ///< the actions every row shows (edit, delete)
};

/// The wide ledger's body of one group: a painted table as high as its rows (the page scrolls),
/// sideways scrolling when narrower than its columns. The actions column paints a button per
/// action; pressing one calls `onAction` with the row and the action. The actions are shown to a
/// screen reader as parts of their row. Owned by its parent; UI thread.
class ReceiptLedgerTable final : public QTableView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    using ActionFn = std::function<void(const kjson::Object &row, ReceiptLedgerModel::Action)>;

    ReceiptLedgerTable(QList<const kjson::Object *> rows, QStringList headers, bool canEdit,
                       bool canDelete, ActionFn onAction, QWidget *parent = nullptr);
    [[nodiscard]] ReceiptLedgerModel *ledgerModel() const { return m_model; }
    /// Disables the action buttons (while the screen is busy).
    void setActionsEnabled(bool enabled);
    [[nodiscard]] bool actionsEnabled() const { return m_enabled; }
    /// What a screen reader calls the file, edit and delete buttons (their tool tips).
    void setActionNames(QStringList names) { m_actionNames = std::move(names); }
    /// The rectangle of action `slot` of row `row` in viewport coordinates.
    [[nodiscard]] QRect actionRect(int row, int slot) const;
    /// Presses action `action` of row `row` as a click would (nothing when it does not show or
    /// actions are disabled).
    void press(int row, ReceiptLedgerModel::Action action);

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<ReceiptLedgerTable *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    [[nodiscard]] bool accessibleRowPressable(int row) const override
    {
        Q_UNUSED(row);
        return false;
    }
    void accessiblePress(int row, int part) override;

    static constexpr int kRowHeight = 40;
    static constexpr int kActionSize = 28;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fitHeight();
    /// Sets the table's style sheet, once: when the table is put in its page (or first
    /// polished), so that the style is not worked out once alone and again in its page.
    void applyLook();

    ReceiptLedgerModel *m_model;
    ActionFn m_onAction;
    QStringList m_actionNames;
    bool m_enabled = true;
    bool m_looked = false;
};

/// The department-by-month totals under the ledger: one table of months (a row per month with
/// its card windows under it, and the total row), or one table per payment group when the data
/// is split by group. Texts are the page's `dept_labels`, else the application's "rc_dept_"
/// texts. No state, no actions. Owned by its parent; UI thread.
class ReceiptDepartmentTotals final : public QWidget {
    Q_OBJECT
public:
    using Labels = QHash<QString, QString>;

    ReceiptDepartmentTotals(const receipts::DeptTotals &data, const Labels &labels,
                            QWidget *parent = nullptr);
    /// The text of label `key`: the page's when not empty, else the application's
    /// "rc_dept_<key>".
    [[nodiscard]] static QString label(const Labels &labels, const QString &key);
    /// A month or card amount as a cell shows it: "—" for 0.
    [[nodiscard]] static QString cell(double amount);
    /// A card's closing note.
    [[nodiscard]] static QString closeNote(const receipts::CardWindow &card, const Labels &labels);

private:
    QWidget *table(const receipts::DeptTable &data, const Labels &labels);
};
