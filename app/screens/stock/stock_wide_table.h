#pragma once

#include <QAbstractTableModel>
#include <QStringList>
#include <QStyledItemDelegate>
#include <QTableView>

#include <span>

class KRecordPictures;

/// The columns of a wide stock table: a fixed number of them, headed by texts of the page.
/// Subclasses hold the rows. UI thread.
class KStockWideModel : public QAbstractTableModel {
    Q_OBJECT
public:
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

protected:
    KStockWideModel(int columns, QObject *parent);
    /// Sets the headings, one per column (missing ones empty), and tells the views.
    void setHeadings(const QStringList &headings);
    [[nodiscard]] QString heading(int column) const { return m_headings.value(column); }

private:
    int m_columns;
    QStringList m_headings;
};

/// A painter of a wide stock table's cells with what every such table draws: the white cell
/// with its bottom line, an item's thumbnail and lines of text. UI thread.
class KStockWideDelegate : public QStyledItemDelegate {
    Q_OBJECT
protected:
    KStockWideDelegate(KRecordPictures *pictures, QObject *parent);
    /// The cell's ground and bottom line, with the light hover shade when `hover`.
    static void paintGround(QPainter &p, const QRect &cell, bool hover = false);
    /// The 48-pixel thumbnail of `photo` in `box`, or the placeholder while there is none.
    void paintThumb(QPainter &p, const QRectF &box, const QString &photo) const;
    /// `lines` one under the other from (x, y), each as high as a line of `font`.
    static void drawLines(QPainter &p, const QStringList &lines, const QFont &font,
                          const QColor &color, int x, int y, int width);

    KRecordPictures *m_pictures;
};

/// A wide stock table: every row at once (the page around it scrolls down, the table
/// sideways), no grid, selection or editing, the horizontal scroll bar always shown, a
/// 44-pixel heading and fixed columns, the last one stretched to the space given. Its
/// height follows the rows and the text scale. Owned by its screen; UI thread.
class KStockWideTable : public QTableView {
    Q_OBJECT
public:
    [[nodiscard]] KRecordPictures *pictures() const { return m_pictures; }
    /// The height that shows every row, the heading and the scroll bar.
    [[nodiscard]] int contentHeight() const;

protected:
    explicit KStockWideTable(QWidget *parent);
    /// Shows `model` through `delegate` with the columns `widths` wide, `gap` added to each.
    void setUp(QAbstractItemModel *model, QAbstractItemDelegate *delegate,
               std::span<const int> widths, int gap);
    /// The row height now: `content` kept between `minRow` and `maxPerScale` × the text scale.
    [[nodiscard]] static int boundedRow(int content, int minRow, int maxPerScale);
    /// The row height of this table at the current text scale.
    [[nodiscard]] virtual int currentRowHeight() const = 0;
    /// Applies the row height and fixes the table's height to its content.
    void fitHeight();

private:
    KRecordPictures *m_pictures;
};
