#pragma once

#include "screens/operations/model/operations_page.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QHeaderView>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>
#include <QTableView>

#include <array>

/// One case as the cases table shows it, taken from its case (texts "" when absent).
struct OpsTableRow {
    area::operations::OperationsCase row;
    qint64 id = 0;
    bool hasFlow = false;
    QString flowLabel;
    QColor flowColor;
    /// The status under the flow tag ("" unless `show_status` is the boolean true).
    QString status;
    QString priority;
    bool high = false;
    /// "#" and the number as it comes.
    QString number;
    QString created;
    QString title;
    QString customer;
    QString due;
    bool overdue = false;
    QString delivered;
    QString progress;
    qreal share = 0;

    [[nodiscard]] static OpsTableRow from(const area::operations::OperationsCase &row);
};

/// The cases of the table's page, one row each, and the headings of its nine columns (the
/// display text of a cell is what it shows, for the accessibility tree). UI thread.
class OpsCaseTableModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit OpsCaseTableModel(QObject *parent = nullptr);
    void setRows(QList<OpsTableRow> rows, QStringList headings);
    [[nodiscard]] const OpsTableRow &at(int row) const { return m_rows.at(row); }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] int columnCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                      int role) const override;

private:
    QList<OpsTableRow> m_rows;
    QStringList m_headings;
};

/// Where the table's columns stand at one view width and text scale: the content of column i
/// starts at `x[i]` and is `widths[i]` wide; 12 × scale of space at the sides and between the
/// columns, the table `width` wide. Value type.
struct OpsTableGeometry {
    qreal scale = 1;
    int width = 0;
    std::array<int, 9> widths{};
    std::array<int, 9> x{};

    [[nodiscard]] static OpsTableGeometry at(int available, qreal scale);
    /// The header section of column i: from halfway into the space before it to halfway into
    /// the space after it (the first from 0, the last to the table's end).
    [[nodiscard]] int sectionStart(int column) const;
    [[nodiscard]] int sectionWidth(int column) const;
    [[nodiscard]] int scaled(qreal value) const { return qRound(value * scale); }
};

/// The headings of the cases table: each label in at most three lines with an ellipsis, an
/// arrow beside the column the query sorts by. UI thread.
class OpsCaseTableHeader final : public QHeaderView {
    Q_OBJECT
public:
    explicit OpsCaseTableHeader(const OpsTableGeometry &geometry, QWidget *parent = nullptr);
    void setSort(QString sortBy, QString sortDir);

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const override;

private:
    const OpsTableGeometry &m_geometry;
    QString m_sortBy;
    QString m_sortDir;
};

/// Paints the cells of the cases table: the flow tag and status, the priority tag, number and
/// date, the demand in at most three lines, the customer, due and delivery dates, the progress
/// block and the assistant and details buttons (hit areas of the table). UI thread.
class OpsCaseTableDelegate final : public QStyledItemDelegate {
    Q_OBJECT
public:
    OpsCaseTableDelegate(const OpsTableGeometry &geometry, QObject *parent = nullptr);
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;

private:
    const OpsTableGeometry &m_geometry;
};

/// The operations cases as a table from 900 px: the whole page of cases at once (the page
/// around it scrolls down, the scroll area around it sideways), painted through
/// `OpsCaseTableDelegate`, no grid, selection or editing. Rows are 64 to 126 high and the
/// heading 56, all × the text scale; `setAvailable` lays it out again for a new view width.
/// It stands inside the 1-pixel border of its card, which is the table's width.
/// A tap emits tapped() with what it hit. Owned by its screen; UI thread.
class OpsCaseTable final : public QTableView {
    Q_OBJECT
public:
    /// What a tap on a row hits.
    enum class Hit { None, Row, Flow, Assistant, Details };

    explicit OpsCaseTable(QWidget *parent = nullptr);
    void setRows(QList<OpsTableRow> rows, QStringList headings, QString sortBy, QString sortDir);
    /// Lays the table out for a view `available` wide at the current text scale: column
    /// widths, row heights and its own size.
    void setAvailable(int available);
    [[nodiscard]] const OpsTableGeometry &geometryNow() const { return m_geometry; }
    [[nodiscard]] const OpsTableRow &caseAt(int row) const { return m_model->at(row); }
    [[nodiscard]] int rows() const { return m_model->rowCount(); }

    /// Where `hit` of row `row` stands in the viewport (the whole row for `Row`; empty when the
    /// row shows no such part).
    [[nodiscard]] QRect hitRect(int row, Hit hit) const;
    /// What a tap at `pos` (viewport coordinates) hits, and in which row (-1 for none).
    [[nodiscard]] std::pair<int, Hit> hitAt(const QPoint &pos) const;

    /// The height of row `row`'s content at the current geometry, before the bounds.
    [[nodiscard]] int contentHeight(int row) const;

Q_SIGNALS:
    /// Its size changed (a new layout).
    void laidOut();
    void tapped(int row, OpsCaseTable::Hit hit);
    /// A tap on the heading of column `column`.
    void headingTapped(int column);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void relayout();

    OpsTableGeometry m_geometry;
    OpsCaseTableModel *m_model;
    OpsCaseTableHeader *m_header;
    int m_available = 0;
};
