/*
 * Shows records either as a grid of equal columns in a sideways scroller or as a stack of cards,
 * and frames a widget in a rounded, titled panel. The window's width picks the layout, while the
 * table's own width only decides how large the grid is drawn. On a change of layout relayout()
 * builds a fresh body, moves the existing cell widgets into it and then drops the old one. The
 * cells must leave the old body before it goes, since a Qt parent deletes its children.
 */
#include "ui/blocks/parity_table.h"
#include "ui/blocks/blocks_type.h"

#include "ui/kit/flow_layout.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/tappable.h"
#include "ui/theme/roles.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace parity_table {

constexpr int kCellMargin = 10;

/// One cell of the table or one card: its content inside `margins`, a press highlight and a
/// tap when the table has a row callback. With `rule`, a 1-px line along its bottom edge.
class Box final : public KTappable {
public:
    Box(QMargins margins, bool tappable, bool rule, QWidget *parent)
        : KTappable(parent), m_rule(rule)
    {
        m_layout = new QVBoxLayout(this);
        m_layout->setContentsMargins(margins);
        m_layout->setSpacing(0);
        setTappable(tappable);
        // The Tab key reaches a box only when it can be tapped, so a table without a row callback
        // adds no idle stops.
        setFocusPolicy(tappable ? Qt::TabFocus : Qt::NoFocus);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }
    // Reparenting hides a widget, and the table also hides its cells explicitly, so the content
    // has to be shown here. Without an alignment it fills the box.
    void add(QWidget *content, Qt::Alignment align = {})
    {
        content->setParent(this);
        m_layout->addWidget(content, 0, align);
        content->show();
    }
    [[nodiscard]] QSize sizeHint() const override { return m_layout->sizeHint(); }
    [[nodiscard]] QSize minimumSizeHint() const override { return m_layout->minimumSize(); }
    [[nodiscard]] bool hasHeightForWidth() const override { return m_layout->hasHeightForWidth(); }
    // Content that does not wrap answers with its hint height, whatever the width.
    [[nodiscard]] int heightForWidth(int width) const override
    {
        return m_layout->hasHeightForWidth() ? m_layout->heightForWidth(width)
                                             : m_layout->sizeHint().height();
    }

protected:
    // The rule is painted after the feedback so that a press highlight does not cover it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        paintFeedback(p);
        if (m_rule)
            p.fillRect(QRect(0, height() - 1, width(), 1), KRole::kDivider);
    }

private:
    QVBoxLayout *m_layout;
    bool m_rule;
};

/// The wide layout: rows of equal columns, an optional header row on a very light grey, a
/// light rule between rows, no outer border and no vertical rules.
class Grid final : public QWidget {
public:
    // The grid places these boxes but does not adopt them: the caller has to make them its
    // children, or their geometry would not be relative to it.
    Grid(QList<QWidget *> header, QList<QList<Box *>> rows, QWidget *parent)
        : QWidget(parent), m_header(std::move(header)), m_rows(std::move(rows))
    {
    }
    [[nodiscard]] int heightAt(int width) const { return place(width, false); }
    [[nodiscard]] QSize sizeHint() const override { return {width(), heightAt(width())}; }

protected:
    void resizeEvent(QResizeEvent *) override { place(width(), true); }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!m_header.isEmpty())
            p.fillRect(QRect(0, 0, width(), m_headerHeight), KTone::kSlate50);
        for (int y : m_rules)
            p.fillRect(QRect(0, y, width(), 1), KRole::kDivider);
    }

private:
    [[nodiscard]] static int heightOf(const QWidget *w, int width)
    {
        return w->hasHeightForWidth() ? w->heightForWidth(width) : w->sizeHint().height();
    }
    // Walks the header and the rows from the top and returns the total height. With `apply` false
    // it only measures; with true it also places the cells and records the band and lines that
    // paintEvent() draws, hence the mutable fields. Sharing one walk keeps the measured height and
    // the placed geometry in step.
    int place(int width, bool apply) const
    {
        // The header sets the number of columns, or the first row when there is none. At least 1,
        // as the edges below divide by it.
        const int columns = int(std::max<qsizetype>(
            1,
            m_header.isEmpty() ? (m_rows.isEmpty() ? 1 : m_rows.front().size()) : m_header.size()));
        // Each edge is worked out from the full width, so rounding does not add up and the columns
        // fill it exactly: 1000 px in 3 columns gives edges 0, 333, 666, 1000 and widths 333, 333,
        // 334.
        const auto left = [&](int c) { return c * width / columns; };
        const auto wide = [&](int c) { return left(c + 1) - left(c); };
        int y = 0;
        if (apply)
            m_rules.clear();
        // A row is as high as its tallest cell at that column's width, so the whole row is
        // measured before a cell is placed.
        const auto row = [&](const QList<QWidget *> &cells) {
            int h = 0;
            for (int c = 0; c < cells.size(); ++c)
                h = std::max(h, heightOf(cells[c], wide(c)));
            if (apply) {
                for (int c = 0; c < cells.size(); ++c)
                    cells[c]->setGeometry(left(c), y, wide(c), h);
            }
            y += h;
        };
        if (!m_header.isEmpty()) {
            row(m_header);
            // Taken before the first rule is added, so the grey band ends right above that line.
            if (apply)
                m_headerHeight = y;
        }
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            // A rule takes a pixel of its own, above each row but a first one without a header. A
            // 30 px header over three 40 px rows makes 30 + 3 × 41 = 153.
            if (r > 0 || !m_header.isEmpty()) {
                if (apply)
                    m_rules.append(y);
                y += 1;
            }
            QList<QWidget *> cells;
            for (Box *box : m_rows[r])
                cells.append(box);
            row(cells);
        }
        return y;
    }

    QList<QWidget *> m_header;
    QList<QList<Box *>> m_rows;
    mutable QList<int> m_rules;
    mutable int m_headerHeight = 0;
};

} // namespace parity_table

ParityTable::ParityTable(QStringList headers, QList<QList<QWidget *>> rows, QString emptyText,
                         int minWidth, bool showHeader, std::function<void(int)> onRowTap,
                         QWidget *parent)
    : QWidget(parent), m_headers(std::move(headers)), m_rows(std::move(rows)),
      m_emptyText(std::move(emptyText)), m_minWidth(minWidth), m_showHeader(showHeader),
      m_onRowTap(std::move(onRowTap))
{
    setObjectName(QStringLiteral("parity-table"));
    // From here on the table owns the cells. They stay hidden until relayout() has put them in a
    // body.
    for (const QList<QWidget *> &row : m_rows) {
        for (QWidget *cell : row) {
            cell->setParent(this);
            cell->hide();
        }
    }
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    relayout();
}

ParityTable::~ParityTable() = default;

bool ParityTable::windowIsWide() const
{
    return window()->width() >= kWideFrom;
}

// Moves the event filter from the former window to the present one. m_window is a QPointer, so a
// window destroyed in the meantime reads as null and is not touched.
void ParityTable::watchWindow()
{
    QWidget *top = window();
    if (top == m_window)
        return;
    if (m_window)
        m_window->removeEventFilter(this);
    m_window = top;
    if (top != this)
        top->installEventFilter(this);
}

bool ParityTable::event(QEvent *event)
{
    const bool handled = QWidget::event(event);
    // Show is needed as well: when an ancestor moves to another window, the table itself gets no
    // ParentChange.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show) {
        watchWindow();
        // Only a change of mode rebuilds. A table without rows looks the same at any width and
        // keeps its first body.
        if (!m_rows.isEmpty() && windowIsWide() != m_wide)
            relayout();
    }
    return handled;
}

// The window already has its new width when this event arrives. From 1000 to 950 px nothing
// happens; from 905 to 890 the table turns into cards.
bool ParityTable::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Resize && !m_rows.isEmpty() &&
        windowIsWide() != m_wide)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void ParityTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeWide();
}

// The scroller has no vertical bar, so it must be as high as the grid plus any sideways bar. With
// a minimum of 700 and 500 px of room the grid is 700 wide and the bar's height is added; with 960
// px of room it is 960 wide and gets no extra height.
void ParityTable::placeWide()
{
    if (!m_scroll || !m_grid)
        return;
    const int room = std::max(1, width());
    const int w = std::max(m_minWidth, room);
    auto *grid = static_cast<parity_table::Grid *>(m_grid);
    const int h = grid->heightAt(w);
    grid->resize(w, h);
    const int bar = w > room ? m_scroll->horizontalScrollBar()->sizeHint().height() : 0;
    m_scroll->setFixedHeight(h + bar);
}

// The order matters: note the focus, build the new body around the cells, swap the bodies, size
// the grid, give the focus back.
void ParityTable::relayout()
{
    // The cell that has the focus keeps it through the move.
    QPointer<QWidget> focused = QApplication::focusWidget();
    // Found out before the cells move, since reparenting takes the focus away. Focus on a widget
    // inside a cell counts too.
    bool focusInCell = false;
    for (const QList<QWidget *> &row : m_rows) {
        for (QWidget *cell : row)
            focusInCell =
                focusInCell || (focused && (focused == cell || cell->isAncestorOf(focused)));
    }
    m_laidOut = true;
    // Both point into the body being replaced. While they are null placeWide() does nothing, and
    // they stay null for cards and for an empty table.
    m_scroll = nullptr;
    m_grid = nullptr;
    QWidget *body = nullptr;
    if (m_rows.isEmpty()) {
        m_wide = false;
        body = new QWidget(this);
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(24, 24, 24, 24);
        if (!m_emptyText.isEmpty()) {
            QLabel *label = kPlainLabel(m_emptyText, body);
            label->setObjectName(QStringLiteral("parity-empty"));
            label->setAlignment(Qt::AlignCenter);
            column->addWidget(label);
        }
    } else if ((m_wide = windowIsWide())) {
        // m_wide now holds the mode of this body, which event() and eventFilter() compare with the
        // window.
        auto *scroll = new QScrollArea(this);
        scroll->setObjectName(QStringLiteral("parity-scroll"));
        scroll->setFrameShape(QFrame::NoFrame);
        // placeWide() sets the grid's size; a resizable scroller would fit the grid to its
        // viewport instead of scrolling it.
        scroll->setWidgetResizable(false);
        scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        QList<QWidget *> header;
        if (m_showHeader) {
            for (const QString &text : m_headers) {
                auto *box = new parity_table::Box(
                    QMargins(parity_table::kCellMargin, parity_table::kCellMargin,
                             parity_table::kCellMargin, parity_table::kCellMargin),
                    false, false, nullptr);
                auto *label = new KKitLabel(text, blocks_type::kParityTableLabelPx, QFont::Bold,
                                            KRole::kText, nullptr);
                label->setObjectName(QStringLiteral("parity-header"));
                label->setWordWrap(true);
                box->add(label);
                header.append(box);
            }
        }
        QList<QList<parity_table::Box *>> boxes;
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            QList<parity_table::Box *> line;
            for (QWidget *cell : m_rows[r]) {
                auto *box = new parity_table::Box(
                    QMargins(parity_table::kCellMargin, parity_table::kCellMargin,
                             parity_table::kCellMargin, parity_table::kCellMargin),
                    bool(m_onRowTap), false, nullptr);
                box->setObjectName(QStringLiteral("parity-cell-%1").arg(r));
                // Centred vertically only: the cell keeps the column's width and sits in the
                // middle of a row that a taller neighbour has stretched.
                box->add(cell, Qt::AlignVCenter);
                const int index = int(r);
                // The boxes of one row share its index, so a tap on any of them reports the same
                // record.
                connect(box, &QAbstractButton::clicked, this, [this, index] {
                    if (m_onRowTap)
                        m_onRowTap(index);
                });
                line.append(box);
            }
            boxes.append(line);
        }
        auto *painted = new parity_table::Grid(header, boxes, nullptr);
        painted->setObjectName(QStringLiteral("parity-grid"));
        // The boxes join the grid before the scroller takes it, so they appear together with it.
        for (QWidget *w : header)
            w->setParent(painted);
        for (const QList<parity_table::Box *> &line : boxes) {
            for (parity_table::Box *box : line)
                box->setParent(painted);
        }
        scroll->setWidget(painted);
        m_scroll = scroll;
        m_grid = painted;
        body = scroll;
    } else {
        body = new QWidget(this);
        body->setObjectName(QStringLiteral("parity-cards"));
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (qsizetype r = 0; r < m_rows.size(); ++r) {
            // A card draws its own bottom line, as there is no Grid here to paint rules between
            // records.
            auto *card =
                new parity_table::Box(QMargins(12, 12, 12, 12), bool(m_onRowTap), true, body);
            card->setObjectName(QStringLiteral("parity-card-%1").arg(r));
            for (qsizetype c = 0; c < m_rows[r].size(); ++c) {
                auto *line = new QWidget;
                auto *flow = new KFlowLayout(line, 8, 4);
                flow->setContentsMargins(0, 3, 0, 3);
                // value() gives an empty string past the end of the list, so a column without a
                // header shows just its cell.
                const QString header = m_headers.value(c);
                if (!header.isEmpty()) {
                    auto *label =
                        new KKitLabel(header + QLatin1Char(':'), blocks_type::kParityTableHeaderPx,
                                      QFont::Normal, KRole::kTextMuted, line);
                    label->setObjectName(QStringLiteral("parity-label"));
                    flow->addWidget(label);
                }
                QWidget *cell = m_rows[r][c];
                cell->setParent(line);
                flow->addWidget(cell);
                cell->show();
                card->add(line);
            }
            const int index = int(r);
            connect(card, &QAbstractButton::clicked, this, [this, index] {
                if (m_onRowTap)
                    m_onRowTap(index);
            });
            column->addWidget(card);
        }
    }
    // replaceWidget() hands back the old body's layout item, which is the caller's to delete. The
    // body itself goes through deleteLater(), because this code can run while an event is still
    // being delivered.
    if (m_body) {
        // Every cell has moved out of the old body already.
        delete m_layout->replaceWidget(m_body, body);
        m_body->hide();
        m_body->deleteLater();
    } else {
        m_layout->addWidget(body);
    }
    m_body = body;
    // Called directly because the table's own size may not have changed, and then no resize event
    // would size the new grid.
    placeWide();
    updateGeometry();
    if (focusInCell && focused)
        focused->setFocus();
}

// `child` must not be null: it is parented here and used again on every resize.
ParityPanel::ParityPanel(const QString &title, QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("parity-panel"));
    auto *column = new QVBoxLayout(this);
    // One pixel for the border, 12 free below the panel.
    column->setContentsMargins(1, 1, 1, 1 + 12);
    column->setSpacing(0);
    auto *heading =
        new KKitLabel(title, blocks_type::kParityTableHeadingPx, QFont::Bold, KRole::kText, this);
    heading->setObjectName(QStringLiteral("parity-panel-title"));
    heading->setWordWrap(true);
    heading->setContentsMargins(12, 12, 12, 12);
    column->addWidget(heading);
    child->setParent(this);
    column->addWidget(child);
}

void ParityPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(KRole::kDivider, 1));
    p.setBrush(KRole::kSurface);
    // The half-pixel offset puts the 1-px pen exactly on whole pixels. In a panel of 300 × 112 the
    // border covers 300 × 100 and leaves the lowest 12 px free.
    p.drawRoundedRect(QRectF(0.5, 0.5, width() - 1, height() - 12 - 1), 8, 8);
}

void ParityPanel::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The child is clipped to the rounded shape.
    QPainterPath shape;
    // One pixel inside the border on each side, with the radius reduced from 8 to 7 to match.
    shape.addRoundedRect(QRectF(1, 1, width() - 2, height() - 12 - 2), 7, 7);
    const QPoint at = m_child->pos();
    // A mask is given in the child's own coordinates, so the panel's shape is shifted back by the
    // child's position.
    m_child->setMask(QRegion(shape.translated(-at).toFillPolygon().toPolygon()));
}
