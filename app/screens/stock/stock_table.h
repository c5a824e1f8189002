#pragma once

#include "screens/stock/model/stock_page.h"
#include "screens/stock/stock_wide_table.h"
#include "ui/kit/record_row.h"

/// The stock items of the wide table: one row per item, the six sortable columns (material,
/// dimensions, type, category, balance, status) and the actions column. Texts of the cells are
/// read tolerantly from the item maps. UI thread.
class KStockTableModel final : public KStockWideModel {
    Q_OBJECT
public:
    enum Column { Material, Dimensions, Type, Category, Balance, Status, Actions, ColumnCount };
    enum Role { IdRole = Qt::UserRole + 1, PhotoRole, LevelColorRole };

    explicit KStockTableModel(QObject *parent = nullptr);

    /// The sort key of a sortable column ("material" …), empty for the actions column.
    [[nodiscard]] static QString sortKey(int column);
    /// The column sorted by `key`, or -1 ("updated_at" and unknown keys).
    [[nodiscard]] static int columnOf(const QString &key);

    /// Headings from the page's labels ("col_<key>", "actions").
    void setLabels(const StockLabels &labels);
    void setItems(const QList<StockListItem> &items);
    void appendItems(const QList<StockListItem> &items);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

private:
    struct Row {
        qint64 id = 0;
        QString photo;
        QString cells[ColumnCount];
        QColor level;
    };
    [[nodiscard]] static Row rowOf(const StockListItem &item);

    QList<Row> m_rows;
};

/// Paints the cells of the stock table: the thumbnail and two lines of the name, plain texts,
/// the status in its level colour and the information mark. UI thread.
class KStockTableDelegate final : public KStockWideDelegate {
    Q_OBJECT
public:
    KStockTableDelegate(KRecordPictures *pictures, QObject *parent);

protected:
    void paintCell(QPainter &p, const QRect &inner, const QModelIndex &index) const override;
};

/// The wide stock table: every loaded item at once (the page around it scrolls), a sort mark
/// on the sorted column, the horizontal scroll bar always shown, rows of at least 64 pixels
/// (at most 100 × the text scale). A click on a sortable heading asks for that sort (ascending
/// first, then the other way); a click on any cell emits `activated` with the item's id.
/// Owned by its screen; UI thread.
class KStockTable final : public KStockWideTable {
    Q_OBJECT
public:
    explicit KStockTable(QWidget *parent = nullptr);

    [[nodiscard]] KStockTableModel *stockModel() const { return m_model; }
    /// Shows the mark of `sort` in `direction` ("asc" or "desc"); none for a key of no column.
    void setSort(const QString &sort, const QString &direction);
    /// The row height at the current text scale.
    [[nodiscard]] static int rowHeightNow();

Q_SIGNALS:
    void sortRequested(const QString &sort, const QString &direction);
    void activated(qint64 id);

protected:
    [[nodiscard]] int currentRowHeight() const override { return rowHeightNow(); }

private:
    void headingClicked(int section);

    KStockTableModel *m_model;
    QString m_sort;
    QString m_direction;
};

/// The record row of a stock item for the narrow list: the thumbnail, the name, the sizes and
/// code, the quantity against the minimum and the level in the level colour, incoming goods
/// and the location. `labels` are the page's labels. UI thread (icons).
[[nodiscard]] KRecordRowData kStockRecordRow(const StockListItem &item, const StockLabels &labels);
