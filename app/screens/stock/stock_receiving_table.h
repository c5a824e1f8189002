#pragma once

#include "screens/stock/model/stock_receiving_page.h"
#include "screens/stock/stock_wide_table.h"

/// The lines of the wide receiving table: item (picture, name, supplier), quantity, order,
/// requester, destination, arrival and the action column, read tolerantly from the line maps.
/// A late line's arrival reads "<eta> · <late>" in red. UI thread.
class KStockReceivingModel final : public KStockWideModel {
    Q_OBJECT
public:
    enum Column { Item, Quantity, Order, Requester, Destination, Arrival, Action, ColumnCount };
    enum Role { IdRole = Qt::UserRole + 1, PhotoRole, SecondRole, LateRole, CanReceiveRole };

    explicit KStockReceivingModel(QObject *parent = nullptr);

    /// Headings and the "late" mark from the page's labels.
    void setLabels(const StockLabels &labels);
    void setLines(const QList<StockReceivingLine> &lines);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row {
        QString id;
        QString photo;
        QString supplier;
        bool late = false;
        bool canReceive = false;
        QString cells[ColumnCount];
    };

    QList<Row> m_rows;
    QString m_late;
};

/// Paints the receiving table's cells: the thumbnail with two lines of the name over the
/// supplier, plain texts, the order number as a link and the late arrival in red. The action
/// column is left to the table's buttons. UI thread.
class KStockReceivingDelegate final : public KStockWideDelegate {
    Q_OBJECT
public:
    KStockReceivingDelegate(KRecordPictures *pictures, QObject *parent);

protected:
    void paintCell(QPainter &p, const QRect &inner, const QModelIndex &index) const override;
};

/// The wide receiving table: every shown line at once (the page around it scrolls sideways
/// and down), a light grey heading row, rows of at least 64 pixels (at most 120 × the text
/// scale). The action cell holds a "receive-<id>" button for a line that may be received,
/// else a lock whose tool tip says why; a click on the order cell emits `orderActivated`.
/// Owned by its screen; UI thread.
class KStockReceivingTable final : public KStockWideTable {
    Q_OBJECT
public:
    explicit KStockReceivingTable(QWidget *parent = nullptr);

    [[nodiscard]] KStockReceivingModel *receivingModel() const { return m_model; }
    /// Shows `lines` with the page's `labels`.
    void setLines(const QList<StockReceivingLine> &lines, const StockLabels &labels);
    /// The row height at the current text scale.
    [[nodiscard]] static int rowHeightNow();

Q_SIGNALS:
    void receiveRequested(const QString &id);
    void orderActivated(const QString &po);

protected:
    [[nodiscard]] int currentRowHeight() const override { return rowHeightNow(); }

private:
    void placeActions(const StockLabels &labels);

    KStockReceivingModel *m_model;
};
