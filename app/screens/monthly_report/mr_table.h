#pragma once

#include <QColor>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class KKitLabel;
class QScrollBar;

/// One column of a report table.
struct KMrCol {
    QString heading;         ///< may be empty (a column of ratio bars)
    double flex = 1;         ///< the share of the width left by the fitted columns
    bool numeric = false;    ///< heading and cells aligned right
    bool fitContent = false; ///< as wide as its widest cell instead of a share
};

/// What a report table shows. The cells are views built by the section; the table only places
/// them (every figure is the server's text).
struct KMrTableSpec {
    QList<KMrCol> columns;
    QList<QList<QWidget *>> rows; ///< each row's cells in column order
    QList<QWidget *> total;       ///< the total row's cells; none when empty
    QString emptyText;            ///< instead of the table when there are no rows
    int minWidth = 0;             ///< the table is never drawn narrower
    bool striped = false;         ///< roomier rows, every second one tinted
    QList<QColor> accents;        ///< a stripe at each row's left edge (55 % alpha)
    QList<bool> muted;            ///< rows drawn at 55 % opacity
    bool noCards = false;         ///< stays a table on narrow windows
};

/// The table of the monthly report's sections. While the window (not the section) is at
/// least 900 pixels wide, or always with `noCards`, it is a table: a header row, the body rows
/// (rules between them, stripes, accents, muted rows) and the total row; fitted columns are as
/// wide as their widest cell or heading, the others share the rest by flex; narrower than
/// `minWidth` (or than what leaves each shared column 120 pixels beside fitted ones), the table
/// is drawn at that width and scrolls sideways. Below 900 every row is
/// a card: its first cell, then one line per further column with the heading at the left and
/// the cell at the right (only the cells the row has), and the total as a last tinted card.
/// Without rows only `emptyText` shows (no header, no total).
///
/// A window resize lays the same cells out again; nothing is built anew. The table owns its
/// cells. UI thread.
class KMrTable final : public QWidget {
    Q_OBJECT
public:
    explicit KMrTable(KMrTableSpec spec, QWidget *parent = nullptr);

    /// Whether the rows show as cards now.
    [[nodiscard]] bool showsCards() const { return m_cards; }
    /// The width the table is drawn at (at least `minWidth` as a table).
    [[nodiscard]] int sheetWidth() const { return m_sheetWidth; }
    /// The columns' widths of the table layout.
    [[nodiscard]] const QList<int> &columnWidths() const { return m_colWidths; }
    /// The sideways scroll bar, shown while the table is wider than its place.
    [[nodiscard]] QScrollBar *scrollBar() const { return m_bar; }
    /// The view of row `row`, column `column` (null when the row has none).
    [[nodiscard]] QWidget *cell(int row, int column) const;
    /// The empty text's label (null with rows).
    [[nodiscard]] KKitLabel *emptyLabel() const { return m_empty; }
    [[nodiscard]] int rowCount() const { return int(m_spec.rows.size()); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    class Sheet;
    struct Paint {
        QList<QRect> grounds; ///< header, stripes, total row or card
        QList<QRect> rules;
        QList<std::pair<QRect, QColor>> accents;
    };

    [[nodiscard]] bool cardsAt() const;
    int layoutAt(int width, bool apply) const;
    int tableAt(int width, bool apply) const;
    int cardsLayout(int width, bool apply) const;
    [[nodiscard]] QList<int> widthsFor(int sheetWidth) const;
    /// The narrowest the table is drawn: `minWidth`, or more when fitted columns would leave
    /// the shared ones less than their least width.
    [[nodiscard]] int leastWidth() const;
    void relayout();
    void watchWindow();

    KMrTableSpec m_spec;
    QList<KKitLabel *> m_headings;            ///< the table's header cells
    QList<QList<KKitLabel *>> m_cardHeadings; ///< per row, per column from the second
    QList<KKitLabel *> m_totalHeadings;       ///< the total card's
    KKitLabel *m_empty = nullptr;
    QWidget *m_view = nullptr;
    Sheet *m_sheet = nullptr;
    QScrollBar *m_bar = nullptr;
    QPointer<QWidget> m_watched;
    mutable Paint m_paint;
    mutable bool m_cards = false;
    mutable int m_sheetWidth = 0;
    mutable QList<int> m_colWidths;
    bool m_laying = false;
};
