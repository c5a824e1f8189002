#pragma once

#include "core/json.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QToolButton;

/// The rows of one table block, painted: from 900 pixels of width a table under a header of
/// tappable column labels ("np_sort_<key>", label and sort mark), narrower one card per row
/// (the primary column as title, the first badge column at the top right, the other columns
/// as "label  value" pairs). Cells draw by their column's kind: plain or bold text (two lines
/// and an ellipsis unless `wrap`), coloured numbers, blue links, badges and rich cells (a bold
/// main line with an optional initials avatar, a progress bar and grey lines). Rows with
/// actions get a menu button. Painted cells have view keys that `keyRect` finds:
/// "np_cell_<row>_<col>", "np_rich_<row>_<col>" and "np_row_menu_<id>" (a row is named by its
/// `key`, else its `id`, else its position). A tap on a link cell opens the cell, elsewhere on
/// a row with a link the row. Owned by its block; UI thread.
class NativePageTable final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;

    struct Hooks {
        std::function<void(const kjson::Object &target)> open;
        std::function<void(const kjson::Object &action)> act;
        std::function<void(const kjson::Object &column)> sort;
    };

    /// `marks` holds each column's sort mark (" ▲", " ▼" or "").
    NativePageTable(QList<kjson::Object> columns, QList<kjson::Object> rows, QStringList marks,
                    Hooks hooks, QWidget *parent = nullptr);

    [[nodiscard]] bool wide() const { return width() >= kWideFrom; }
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    /// The rectangle of a painted view key, or an empty one.
    [[nodiscard]] QRect keyRect(const QString &key) const;
    [[nodiscard]] QStringList keys() const { return m_keys.keys(); }
    /// Opens the row menu of `key` at its button, as a click does (tests and keyboard).
    void openMenu(const QString &key);
    /// The widths of the columns at a table width (`width`, else a share `flex` of the rest).
    [[nodiscard]] static QList<double> columnWidths(const QList<kjson::Object> &columns,
                                                    double width, bool actionsSlot);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {160, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct CellBox {
        int column = 0;
        QRectF rect;
        bool pair = false; ///< a card's "label  value" entry
    };
    struct RowBox {
        QRectF rect;
        QList<CellBox> cells;
        QRectF menu;
        QString id;
    };
    /// Lays out at `width`: the row boxes and the view keys; returns the height.
    int arrange(int width, QList<RowBox> *boxes, QHash<QString, QRect> *keys) const;
    int arrangeWide(int width, QList<RowBox> *boxes) const;
    int arrangeCards(int width, QList<RowBox> *boxes) const;
    [[nodiscard]] double cellHeight(const kjson::Object &row, int column, double width) const;
    void paintCell(QPainter &p, const kjson::Object &row, int column, const QRectF &rect) const;
    void relayout();
    void popMenu(int row);
    [[nodiscard]] bool actionsSlot() const;

    QList<kjson::Object> m_columns;
    QList<kjson::Object> m_rows;
    QStringList m_marks;
    Hooks m_hooks;
    QList<QToolButton *> m_headers;
    QList<RowBox> m_boxes;
    QHash<QString, QRect> m_keys;
    int m_titleColumn = 0;
    int m_badgeColumn = -1;
    QPoint m_pressAt;
    int m_headerHeight = 40;
};
