#pragma once

#include "core/json.h"
#include "screens/sales/model/leads_page.h"
#include "ui/kit/tappable.h"

#include <QHash>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class KEmpty;
class QHBoxLayout;
class QLabel;
class QVBoxLayout;

/// What a lead list asks its screen to do.
struct LeadListHooks {
    /// Opens the lead's detail.
    std::function<void(const LeadsLead &lead)> open;
    /// Confirms and posts a verb for the lead ("lead_approve", "lead_archive", …).
    std::function<void(const LeadsLead &lead, const QString &verb)> act;
    /// Opens the conversion sheet of the lead.
    std::function<void(const LeadsLead &lead)> convert;
    /// The filter chip was removed: status "all", no source.
    std::function<void()> clearFilter;
};

/// One lead of the list: a card (narrow) or a table row (wide) that opens the lead when
/// tapped ("lead_row_<id>"), ending with the lead's action buttons ("lead_<verb>_<id>"). The
/// row paints its texts and badges itself (a muted line shows its whole text as a tool tip);
/// only the buttons are widgets. A screen reader reads the lead's name, then the row's texts
/// as its description. Its lowered search text is computed once. Owned by its list; UI thread.
class LeadRow final : public KTappable {
    Q_OBJECT
public:
    LeadRow(const LeadsLead &lead, const LeadsPage &page, const QString &tab, bool wide,
            const LeadListHooks &hooks, QWidget *parent = nullptr);
    [[nodiscard]] const LeadsLead &lead() const { return m_lead; }
    [[nodiscard]] bool passes(const QString &status, const QString &source,
                              const QString &search) const;
    /// The painted texts, in reading order.
    [[nodiscard]] QStringList texts() const;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

    /// A painted part: a one-line label, a wrapping label, a badge or a muted line.
    struct Piece {
        enum class Kind { Plain, Wrapped, Badge, Muted };
        Kind kind = Kind::Plain;
        QString text;
        QColor color;
        QIcon icon;
        qreal px = 12;
        QFont::Weight weight = QFont::Normal;
        int maxLines = 1;
        // Measured once per text scale: a plain line's height, a badge's size, a muted line's
        // one-line width (-1 until measured).
        mutable int advance = -1;
        mutable QSize size;
    };
    /// A column of pieces, 2 pixels apart.
    using Cell = QList<Piece>;

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Placed {
        const Piece *piece;
        QRect rect;
        QStringList lines;
    };
    /// Places the pieces and buttons for `width` (kept for the last width); the row's height.
    int place(int width) const;
    int placeCell(const Cell &cell, int x, int y, int width) const;
    int placeButtons(int x, int y, int width) const;

    LeadsLead m_lead;
    QString m_status;
    QString m_source;
    QString m_search;
    bool m_wide;
    QList<Cell> m_cells;
    // Narrow cards: the status badge beside the person.
    Piece m_aside;
    QList<QWidget *> m_buttons;
    mutable int m_placedWidth = -1;
    mutable int m_placedHeight = 0;
    mutable QList<Placed> m_placed;
    mutable QList<QRect> m_buttonRects;
};

/// The list of one lead tab ("site", "leads" or "archived"): the results line with the active
/// filter's chip, then the tab's leads as cards or as a table, or the tab's empty state. The
/// rows are made once per page, tab and layout (`setContent`); the filters only show and hide
/// them (`setFilter`), keeping the server's order. Owned by its screen; UI thread.
class LeadList final : public QWidget {
    Q_OBJECT
public:
    explicit LeadList(LeadListHooks hooks, QWidget *parent = nullptr);

    /// Makes the rows of `tab` from `page` in the wide (table) or narrow (card) form.
    void setContent(const LeadsPage &page, const QString &tab, bool wide);
    /// Shows the rows that pass: `status` "all" or equal, `source` empty or equal, `search`
    /// (trimmed and lowered here) empty or inside the row's search text.
    void setFilter(const QString &status, const QString &source, const QString &search);

    [[nodiscard]] QString tab() const { return m_tab; }
    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] int rowCount() const { return int(m_rows.size()); }
    /// The ids of the rows shown now, in order.
    [[nodiscard]] QStringList shownIds() const;
    /// The filter chip's label ("" when none shows).
    [[nodiscard]] QString chipLabel() const;

private:
    void clearRows();

    LeadListHooks m_hooks;
    LeadsPage m_page;
    QString m_tab;
    bool m_wide = false;
    QList<LeadRow *> m_rows;
    QLabel *m_count = nullptr;
    QHBoxLayout *m_resultsLine = nullptr;
    QPointer<QWidget> m_chip;
    QWidget *m_card = nullptr;
    QVBoxLayout *m_rowsColumn = nullptr;
    QWidget *m_header = nullptr;
    KEmpty *m_empty = nullptr;
};
