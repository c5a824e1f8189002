#pragma once

#include "core/json.h"
#include "screens/monthly_report/model/monthly_report_list_page.h"
#include "ui/kit/painted_rows_accessible.h"

#include <QAbstractListModel>
#include <QColor>
#include <QIcon>
#include <QListView>
#include <QScrollArea>
#include <QSet>
#include <QStyledItemDelegate>

#include <memory>
#include <vector>

/// The line table of the monthly report's line list.
namespace ml {

/// Windows at least this wide show the lines as a table, narrower ones as stacked blocks.
inline constexpr int kTableWideFrom = 900;
/// The partner column takes the rest of the line; it counts as this much for the minimum width.
inline constexpr int kPartnerMinWidth = 220;

/// One column of the table: its heading, alignment, width in the table (the cell's 8 pixels of
/// padding on each side included; 0 for the partner column) and the cell it shows.
struct Column {
    enum class Cell { Date, Partner, Invoice, Dept, Kind, Bank, Route, Amount, Status };
    Cell cell;
    QString label;
    int width = 0;
    bool right = false;
};

/// The columns of `page`: date, partner, invoice number (`columns.invoice_no`), department,
/// expense kind (`columns.kind`), bank and route (`columns.bank_route`), amount and status; an
/// optional column shows only when its flag is exactly true. Headings are the page's labels
/// (the income side's date and client headings on `side` "in").
[[nodiscard]] QList<Column> columns(const area::monthly_report::MonthlyReportListPage &page);
/// The columns a block shows under its first line: all but the partner and the amount (and any
/// headed like them), which stand on the first line.
[[nodiscard]] QList<Column> blockColumns(const QList<Column> &columns,
                                         const area::monthly_report::MonthlyReportListPage &page);
/// The width the table needs: every column's, the partner column counted as 220.
[[nodiscard]] int minimumWidth(const QList<Column> &columns);

} // namespace ml

/// The page's groups and lines, flattened into the rows of the line table: the heading row,
/// per group its head and its lines, the lines of an open card group right under it (nested
/// card groups fold out the same way), and the total row. Lines come from the page as it was
/// read; opening a card group inserts its lines, closing removes them. Heights are measured once
/// per layout and cached. UI thread.
class KMlLineModel final : public QAbstractListModel {
    Q_OBJECT
public:
    enum class Kind { Header, Head, Line, Total };

    struct Group {
        QString label;
        QString meta;
        QColor color;
        QIcon icon; ///< white: tinted when drawn
    };
    using Line = area::monthly_report::MonthlyReportListLine;
    struct Item {
        Kind kind = Kind::Line;
        int group = -1;
        int depth = 0; ///< 0: a line of its group; above: a card group's line
        std::shared_ptr<const Line> line;
        QString key;         ///< a card group's: what remembers it open
        bool open = false;   ///< a card group folded out
        bool closes = false; ///< the last row of a line of its group (its rule below)
        mutable int height[2] = {-1, -1};
    };

    explicit KMlLineModel(QObject *parent = nullptr);

    /// Shows the groups of `page`; the card groups whose keys are in `open` start folded out.
    void setPage(const area::monthly_report::MonthlyReportListPage &page,
                 const QSet<QString> &open = {});
    [[nodiscard]] const Item &item(int row) const { return m_items[size_t(row)]; }
    [[nodiscard]] const Group &group(int index) const { return m_groups.at(index); }
    [[nodiscard]] int groupCount() const { return int(m_groups.size()); }
    /// The keys of the card groups folded out now.
    [[nodiscard]] QSet<QString> openKeys() const;
    /// Folds the card group of `row` out or in.
    void toggle(int row);
    /// Forgets the measured heights (the text scale changed).
    void invalidateHeights();

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;

Q_SIGNALS:
    void openChanged();

private:
    /// The rows of the card group of `line`, each nested card group folded out when its key is
    /// in `open`.
    void appendChildren(std::vector<Item> &out, const Item &parent,
                        const QSet<QString> &open) const;
    void markCloses(std::vector<Item> &items) const;

    std::vector<Group> m_groups;
    std::vector<Item> m_items;
};

/// The painter of the line table's rows, in the table's present layout. It also tells where the
/// parts a user taps lie, from the same measures it paints with. UI thread.
class KMlLineDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    /// A tappable or named part of a row.
    struct Part {
        /// Tappable: "ml-link" (a partner link), "monthly-card-details" (a card group's fold-out);
        /// shown: "mr-fixed-lock", a card line's "ml-summary" and "ml-manual"
        QString name;
        QRect rect;
        QString text; ///< what a screen reader reads
    };

    explicit KMlLineDelegate(class KMlLineView *view);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    [[nodiscard]] QSize sizeHint(const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const override;
    /// The height of `item` in the table (`wide`) or block layout.
    [[nodiscard]] int height(const KMlLineModel::Item &item, bool wide) const;
    /// The parts of `item` drawn in `rect`.
    [[nodiscard]] QList<Part> parts(const KMlLineModel::Item &item, const QRect &rect) const;

private:
    /// Paints `item` into `rect` when `painter` is given; collects its parts into `parts` when
    /// given.
    void draw(QPainter *painter, const KMlLineModel::Item &item, const QRect &rect,
              QList<Part> *parts) const;

    class KMlLineView *m_view;
};

/// The rows of the line table: a list view over `KMlLineModel` whose rows `KMlLineDelegate`
/// paints, every row at once (the page around it scrolls). A tap on an underlined partner opens
/// its link (`mr::go`), one on a card group's details line folds it out or in. A screen reader
/// finds the links and details lines as parts of their rows. Owned by its table; UI thread.
class KMlLineView final : public QListView, public KPaintedRowsAccess {
    Q_OBJECT
public:
    explicit KMlLineView(QWidget *parent = nullptr);

    /// Shows `page` (its groups, columns, labels and total) in the table (`wide`) or block
    /// layout; `open` as for `KMlLineModel::setPage`.
    void setPage(const area::monthly_report::MonthlyReportListPage &page, bool wide,
                 const QSet<QString> &open);
    void setWide(bool wide);
    [[nodiscard]] bool wide() const { return m_wide; }
    [[nodiscard]] KMlLineModel *lineModel() const { return m_model; }
    [[nodiscard]] KMlLineDelegate *lineDelegate() const { return m_delegate; }
    [[nodiscard]] const QList<ml::Column> &columns() const { return m_columns; }
    [[nodiscard]] const QList<ml::Column> &blockColumns() const { return m_blockColumns; }
    /// The table's minimum width (0 in the block layout).
    [[nodiscard]] int minimumTableWidth() const { return m_wide ? ml::minimumWidth(m_columns) : 0; }
    /// The height of every shown row.
    [[nodiscard]] int contentHeight() const;
    /// The page's label `key`, and the texts of the forecast editor's `details` and `manual`.
    [[nodiscard]] QString t(std::string_view key) const;
    [[nodiscard]] const QString &detailsText() const { return m_details; }
    [[nodiscard]] const QString &manualText() const { return m_manual; }
    [[nodiscard]] const QString &totalLabel() const { return m_totalLabel; }
    [[nodiscard]] bool income() const { return m_income; }
    /// The parts of row `row` in viewport coordinates.
    [[nodiscard]] QList<KMlLineDelegate::Part> partsOf(int row) const;

    [[nodiscard]] QAbstractItemView *accessibleView() const override
    {
        return const_cast<KMlLineView *>(this);
    }
    [[nodiscard]] QList<Part> accessibleParts(int row) const override;
    [[nodiscard]] bool accessibleRowPressable(int row) const override;
    void accessiblePress(int row, int part) override;

Q_SIGNALS:
    /// The rows' height changed (a card group folded, the layout or the text scale changed).
    void contentHeightChanged();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    /// The tappable part under `pos` (viewport coordinates): its row and index, or -1.
    [[nodiscard]] std::pair<int, int> tappableAt(const QPoint &pos) const;
    void press(int row, const KMlLineDelegate::Part &part);
    void relayout();

    KMlLineModel *m_model;
    KMlLineDelegate *m_delegate;
    QList<ml::Column> m_columns;
    QList<ml::Column> m_blockColumns;
    QHash<QString, QString> m_labels;
    QString m_details;
    QString m_manual;
    QString m_totalLabel;
    bool m_income = false;
    bool m_wide = true;
    std::pair<int, int> m_pressed{-1, -1};
};

/// The line table of the line list: the rows (`KMlLineView`) at their full height; in the table
/// layout as wide as offered, but never narrower than the columns' minimum width, in which case
/// it scrolls sideways. Owned by its page; UI thread.
class KMlLineTable final : public QScrollArea {
    Q_OBJECT
public:
    KMlLineTable(const area::monthly_report::MonthlyReportListPage &page, bool wide,
                 const QSet<QString> &open, QWidget *parent = nullptr);
    [[nodiscard]] KMlLineView *view() const { return m_view; }
    void setWide(bool wide);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void fit();

    KMlLineView *m_view;
};
