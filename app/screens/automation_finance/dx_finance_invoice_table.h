#pragma once

#include "screens/automation_finance/model/dx_finance_page.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

namespace area::automation_finance {

/// One piece of a table cell; a cell stacks its pieces, 2 apart.
struct DxfPiece {
    enum class Kind {
        Text,     ///< plain text, wrapped to the cell unless `oneLine` (then cut with "…")
        IconText, ///< an icon of `px` + 1 before the text, wrapped unless `oneLine`
        Pill,     ///< a status pill of `tone`
        Dossier,  ///< a dossier chip: folder icon and the code
        Button,   ///< a square icon button (`icon`, tool tip `text`)
        Pdf,      ///< the place of the row's PDF button (a real button of the table)
    };
    Kind kind = Kind::Text;
    QString text;
    QString icon;
    /// IconText: the icon's side and colour when they differ from the text's (`px` + 1, `color`).
    int iconPx = 0;
    QColor iconColor;
    qreal px = 12;
    QFont::Weight weight = QFont::Normal;
    QColor color;
    bool oneLine = false;
    qreal letterSpacing = 0;
    QString tone;
    /// A tap on the piece opens it (company, dossier, group).
    std::optional<DxfLink> link;
    /// Taken by the table when it gets the row: the font's index, the width on one line and
    /// the height of one line.
    int font = -1;
    int natural = 0;
    int line = 0;
};

/// A cell: its pieces, stacked and centred on the row's height, and the room kept on its left.
struct DxfTableCell {
    QList<DxfPiece> pieces;
    int indent = 0;
};

/// One row of the table: its view name ("dxf-row-<id>"; empty for the head), its ground, a
/// rule under it, a cell per column, and the id whose PDF button its last column holds.
struct DxfTableRow {
    QString name;
    QColor fill;
    bool rule = false;
    QList<DxfTableCell> cells;
    QString pdfId;
};

/// The invoice table painted as one widget: a long list costs one widget, not one per cell.
/// Columns have fixed widths but one (0) that takes the rest, at least `flexibleMin`; a fixed
/// column widens to its widest piece that cannot wrap (a one-line text, an id, a pill), so
/// heads and ids stand whole in any language and font, taking that room from the flexible
/// column down to 140 before the table grows; a row is
/// as high as its highest cell (8 around each), and only the rows in view are painted. A tap on
/// a piece with a link emits `linkTapped`; the PDF buttons are real buttons (`makePdf`),
/// placed over their cells. The links (company, dossier, group) take the keyboard too: Tab and
/// Shift+Tab step through them in reading order before focus moves on, Enter or Space opens
/// the one with the focus ring; a screen reader finds each as a link child of the table, named
/// by its text, pressed as a tap. Owned by its parent; UI thread.
class DxfInvoiceTable final : public QWidget {
    Q_OBJECT
public:
    static constexpr int kCellPad = 8;
    static constexpr int kPieceGap = 2;

    DxfInvoiceTable(QList<int> columns, int flexibleMin, QWidget *parent = nullptr);

    /// The rows, and the maker of the PDF button of a row's `pdfId` (made with the table as
    /// parent).
    /// The buttons are made when the table is first shown.
    void setRows(QList<DxfTableRow> rows, std::function<QWidget *(const QString &)> makePdf);
    [[nodiscard]] const QList<DxfTableRow> &rows() const { return m_rows; }
    /// Shows only the rows at these places of `rows` (all of them after `setRows`), in this
    /// order; the others keep their measures and buttons for a later choice.
    void showOnly(const QList<qsizetype> &rows);
    /// The shown rows' view names, head left out, in order.
    [[nodiscard]] QStringList rowNames() const;
    /// Where a shown row (by its place among the shown) and one of its pieces lie at the
    /// current width.
    [[nodiscard]] QRect rowRect(int row) const;
    [[nodiscard]] QRect pieceRect(int row, int column, int piece) const;
    /// The narrowest width at which every fixed column holds its pieces that cannot wrap.
    [[nodiscard]] int neededWidth() const;
    /// The link of the piece under `pos`, if it has one.
    [[nodiscard]] std::optional<DxfLink> linkAt(QPoint pos) const;

    /// The pieces with a link in the shown rows, in reading order.
    [[nodiscard]] int linkCount() const { return int(m_links.size()); }
    /// The link that has the keyboard focus ring (-1: none).
    [[nodiscard]] int focusedLink() const { return m_focusedLink; }
    /// What a screen reader reads for link `index`: its text (a button's tool tip).
    [[nodiscard]] QString linkName(int index) const;
    [[nodiscard]] QRect linkRect(int index) const;
    /// Opens link `index`, as a tap on it does.
    void pressLink(int index);

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

Q_SIGNALS:
    void linkTapped(const DxfLink &link);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    bool focusNextPrevChild(bool next) override;

private:
    struct Measured {
        int width = -1;
        QList<int> tops;
        QList<int> heights;
        int total = 0;
    };
    /// The columns' left edges and widths at `width`.
    [[nodiscard]] QList<std::pair<int, int>> columnsAt(int width) const;
    /// The rows' tops and heights at `width` (kept for the last width asked).
    const Measured &measured(int width) const;
    [[nodiscard]] int rowAt(int y) const;
    /// The pieces' rectangles of one row, per cell, at the current width.
    [[nodiscard]] QList<QList<QRect>> layoutRow(int row) const;
    [[nodiscard]] int pieceHeight(const DxfPiece &piece, int width) const;
    [[nodiscard]] int pieceWidth(const DxfPiece &piece, int width) const;
    [[nodiscard]] int textHeight(const DxfPiece &piece, int width) const;
    /// Takes the piece's font and its one-line measures.
    void measurePiece(DxfPiece &piece);
    void makeButtons();
    void placeButtons();
    /// The piece under `pos`: row, column and index.
    [[nodiscard]] std::optional<std::tuple<int, int, int>> pieceAt(QPoint pos) const;
    /// Lists the linked pieces of the shown rows anew; focus goes when there are none.
    void takeLinks();
    /// Puts the focus ring on link `index`, scrolled into view.
    void focusLink(int index);

    /// Takes each fixed column's width: the one asked, or its widest piece that cannot wrap.
    void takeColumnWidths();
    /// The flexible column's least width: `flexibleMin`, less what the fixed ones widened by.
    [[nodiscard]] int flexibleFloor() const;

    QList<int> m_columns;
    /// The fixed columns as wide as their pieces need (`m_columns` where none needs more).
    QList<int> m_widths;
    int m_flexibleMin;
    QList<DxfTableRow> m_rows;
    QList<qsizetype> m_shown;
    QHash<qsizetype, QPointer<QWidget>> m_pdfButtons;
    std::function<QWidget *(const QString &)> m_makePdf;
    bool m_buttonsMade = false;
    /// The last widths measured (layouts ask a few widths in turn).
    mutable QList<Measured> m_measured;
    QList<QFont> m_fonts;
    QHash<quint64, int> m_fontIndex;
    QHash<QString, int> m_advances;
    mutable QHash<QString, int> m_textHeights;
    std::optional<std::tuple<int, int, int>> m_pressed;
    /// The linked pieces of the shown rows (shown row, column, piece).
    QList<std::tuple<int, int, int>> m_links;
    int m_focusedLink = -1;
};

/// The font of a piece.
[[nodiscard]] QFont dxfPieceFont(const DxfPiece &piece);

} // namespace area::automation_finance
