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

/// A painter of a wide stock table's cells: the white cell with its bottom line (and a light
/// shade under the mouse when `hover` is on), then the cell's content inside the column gap
/// and the vertical padding, which subclasses paint with the thumbnail and text helpers.
/// UI thread.
class KStockWideDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const final;

protected:
    KStockWideDelegate(KRecordPictures *pictures, int gap, int padding, bool hover,
                       QObject *parent);
    /// Paints the content of the cell of `index` into `inner`; the painter is saved around it.
    virtual void paintCell(QPainter &p, const QRect &inner, const QModelIndex &index) const = 0;
    /// The 48-pixel thumbnail of `photo` at the left of `inner`, centred in its height, or the
    /// placeholder while there is none. Gives the thumbnail's side.
    int paintThumb(QPainter &p, const QRect &inner, const QString &photo) const;
    /// `lines` one under the other from (x, y), each as high as a line of `font`.
    static void drawLines(QPainter &p, const QStringList &lines, const QFont &font,
                          const QColor &color, int x, int y, int width);

private:
    KRecordPictures *m_pictures;
    int m_gap;
    int m_padding;
    bool m_hover;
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
