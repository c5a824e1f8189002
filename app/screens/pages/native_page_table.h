#pragma once

#include "core/json.h"
#include "screens/pages/model/native_page_blocks.h"

#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QPainter;
class QTextLayout;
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
/// a row with a link the row. Lazy like a list view: each width keeps its row heights, rows start
/// with an estimate from their text lengths (no text shaping) and are measured exactly when they
/// are painted, hit or asked for by a view key; only the measured rows move the ones below them.
/// Owned by its block; UI thread.
class NativePageTable final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 900;

    struct Hooks {
        std::function<void(const kjson::Object &target)> open;
        std::function<void(const kjson::Object &action)> act;
        std::function<void(const area::pages::NativePageColumn &column)> sort;
    };

    /// `marks` holds each column's sort mark (" ▲", " ▼" or "").
    NativePageTable(QList<area::pages::NativePageColumn> columns, QList<kjson::Object> rows,
                    QStringList marks, Hooks hooks, QWidget *parent = nullptr);

    [[nodiscard]] bool wide() const { return width() >= kWideFrom; }
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    /// The rectangle of a painted view key, or an empty one.
    [[nodiscard]] QRect keyRect(const QString &key) const;
    [[nodiscard]] QStringList keys() const;
    /// Opens the row menu of `key` at its button, as a click does (tests and keyboard).
    void openMenu(const QString &key);
    /// The widths of the columns at a table width (`width`, else a share `flex` of the rest).
    [[nodiscard]] static QList<double>
    columnWidths(const QList<area::pages::NativePageColumn> &columns, double width,
                 bool actionsSlot);
    /// The lines `text` wraps into at `width`, at most `maxLines` (0: all), the last cut with
    /// "…". A text that stays one line as it stands, within `width`, and that
    /// `QPainter::drawText` lays out as it stands (no tabs, returns, line feeds or length
    /// variants, no right-to-left start) also leaves its shaped layout in `shaped`.
    [[nodiscard]] static QStringList wrapLines(const QString &text, const QFont &font, double width,
                                               int maxLines,
                                               std::shared_ptr<const QTextLayout> *shaped);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return {160, 40}; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    /// A font of the table with the two figures the estimates need.
    struct Face {
        QFont font;
        double line = 0;  ///< line spacing
        double glyph = 0; ///< average character width
    };
    struct Faces {
        Face text, bold, main, small, label, value, badge;
    };
    void makeFaces();
    /// What a cell's measuring and painting read of its column, read once.
    struct ColumnLook {
        QString kind;
        Qt::Alignment align;
        int maxLines = 2; ///< 0 with `wrap`: every line
        bool bold = false;
    };
    /// The wrapped lines of one text in one font at one width and line limit.
    struct LinesKey {
        QString text;
        int pixelSize = 0;
        int weight = 0;
        double width = 0;
        int maxLines = 0;
        bool operator==(const LinesKey &other) const = default;
        friend size_t qHash(const LinesKey &key, size_t seed = 0)
        {
            return qHashMulti(seed, key.text, key.pixelSize, key.weight, key.width, key.maxLines);
        }
    };
    struct Lines {
        QStringList lines;
        /// The text shaped as its one line, kept for painting it (see `KShapedLine::draw`); only
        /// for a text that `QPainter::drawText` would lay out the same way.
        std::shared_ptr<const QTextLayout> shaped;
    };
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
    /// The rows at one width: each row's height (estimated until measured), the tops they add up
    /// to and the boxes of the measured rows (at a top of 0).
    struct Geometry {
        QList<double> heights;
        QList<double> tops; ///< one more than rows: the last is the end of the rows
        QHash<int, RowBox> measured;
        double start = 0;  ///< the first row's top
        double gap = 0;    ///< between rows
        bool stale = true; ///< `tops` needs adding up again
    };
    /// Lays out row `r` at `width` with its top at 0: exactly, or estimated from text lengths.
    [[nodiscard]] RowBox layRow(int r, int width, bool exact) const;
    [[nodiscard]] RowBox layWide(int r, int width, bool exact) const;
    [[nodiscard]] RowBox layCard(int r, int width, bool exact) const;
    [[nodiscard]] double cellHeight(const kjson::Object &row, int column, double width,
                                    bool exact) const;
    /// The lines `text` wraps into at `width` (at most `maxLines`, 0: all), shaped once.
    [[nodiscard]] const Lines &lines(const QString &text, const QFont &font, double width,
                                     int maxLines) const;
    /// The lines `text` takes at `width`: shaped when `exact`, else guessed from its length.
    [[nodiscard]] double lineCount(const QString &text, const Face &face, double width,
                                   int maxLines, bool exact) const;
    /// The geometry at `width`, made with estimates on first use; a few widths are kept.
    Geometry &geometry(int width) const;
    const QList<double> &tops(Geometry &g) const;
    /// Measures row `r` at `width` (once) and returns its box at its place.
    RowBox box(int r, int width) const;
    /// The first row whose box reaches below `y`.
    [[nodiscard]] int rowAt(Geometry &g, double y) const;
    [[nodiscard]] int rowOfKey(const QString &key, int *column, bool *menu) const;
    void paintCell(QPainter &p, const kjson::Object &row, int column, const QRectF &rect) const;
    void relayout();
    void popMenu(int row);

    // Never changed after construction: read-only access keeps them shared with the caller's
    // lists (a write access would copy every row).
    const QList<area::pages::NativePageColumn> m_columns;
    const QList<kjson::Object> m_rows;
    QStringList m_marks;
    Hooks m_hooks;
    QList<QToolButton *> m_headers;
    QStringList m_columnKeys;
    QList<ColumnLook> m_looks;
    QStringList m_ids;     ///< a row's view key name: its `key`, else its `id`, else its position
    QStringList m_menuIds; ///< a row's menu key name: its `id`, else its position
    QList<bool> m_hasActions;
    bool m_actionsSlot = false;
    mutable QHash<int, Geometry> m_geometry;
    mutable QList<double> m_widths; ///< `columnWidths` at `m_widthsAt`
    mutable int m_widthsAt = -1;
    mutable QHash<LinesKey, Lines> m_lines;
    mutable int m_shapedCount = 0; ///< entries of `m_lines` keeping their shaped line
    Faces m_faces;
    int m_titleColumn = 0;
    int m_badgeColumn = -1;
    QPoint m_pressAt;
    int m_headerHeight = 40;
};
