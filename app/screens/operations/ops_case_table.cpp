/*
 * Paints the operations cases as a table that never scrolls by itself: it fixes its own size to
 * the full height of its rows. New rows, a new available width or a new text scale all end in
 * relayout(), which recomputes one shared geometry, sizes the columns and rows from it and emits
 * laidOut(). The header, the delegate and the hit test read their positions from that geometry, so
 * what is drawn and what is tapped stay together only while they use the same formulas. Taps leave
 * as signals carrying a row and the part that was hit; nothing here opens or sorts anything.
 */
#include "screens/operations/ops_case_table.h"

#include "screens/operations/operations_model.h"
#include "screens/operations/operations_type.h"
#include "screens/operations/ops_palette.h"
#include "screens/operations/ops_widgets.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QFontMetrics>
#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>

namespace ops_case_table {

QFont cellFont(qreal px, QFont::Weight weight = QFont::Normal)
{
    return KKitStyle::font(px, weight);
}

/// The texts of a cell in at most `lines` lines of `width`.
QStringList lines(const QString &text, const QFont &font, int width, int maxLines)
{
    // An empty text gives no lines, so callers that multiply by the line count get height 0 and
    // drawLines() draws nothing. The width is raised to at least 1 because a heading's width less
    // its sort arrow can reach zero or below.
    if (text.isEmpty())
        return {};
    return KRecordRowPaint::elidedLines(text, font, std::max(1, width), maxLines);
}

void drawLines(QPainter &p, const QStringList &shown, const QFont &font, const QColor &color, int x,
               int y, int width)
{
    p.setFont(font);
    p.setPen(color);
    // The step has to come from the same font the caller used to break and centre the lines,
    // otherwise the block no longer fits the height computed for it.
    const int step = QFontMetrics(font).lineSpacing();
    for (const QString &line : shown) {
        p.drawText(QRect(x, y, width, step), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += step;
    }
}

/// Height of the flow block: the tag and, when shown, the status under it.
int flowHeight(const OpsTableRow &row, const OpsTableGeometry &g)
{
    // The pill's height is measured without its label, so this relies on the height being the same
    // for every label. With a pill of 20, a gap of 2 and a status line of 15 the block is 37 high;
    // with the status alone it is 15, since the gap counts only between the two.
    int height = row.hasFlow ? OpsPaint::pillSize(QString()).height() : 0;
    if (!row.status.isEmpty())
        height += (height ? g.scaled(2) : 0) +
                  QFontMetrics(cellFont(operations_type::kCaseStatusPx)).lineSpacing();
    return height;
}

int progressHeight(const OpsTableGeometry &g)
{
    // One bold text line, a scaled gap of 2 and the bar's 4 pixels, which do not scale. The
    // delegate draws column 7 with the same three parts, so a change there belongs here too.
    return QFontMetrics(cellFont(operations_type::kProgressHeightBoldPx, QFont::Bold))
               .lineSpacing() +
           g.scaled(2) + 4;
}

} // namespace ops_case_table

using namespace ops_case_table;

// ---- rows and model

OpsTableRow OpsTableRow::from(const area::operations::OperationsCase &row)
{
    OpsTableRow out;
    out.row = row;
    out.id = row.id;
    out.hasFlow = row.hasFlow;
    out.flowLabel = row.flowLabel;
    out.flowColor = opsmodel::flowTone(row.flowTone);
    // A status that is not to be shown stays empty, and the emptiness is what flowHeight(), data()
    // and the delegate test later; no separate flag is kept.
    if (row.showStatus)
        out.status = row.status;
    out.priority = row.priorityLabel;
    // The colour follows the priority's code while the pill's text is its label, so a changed
    // label does not affect the highlighting.
    out.high = row.priority == u"high";
    out.number = QLatin1Char('#') + row.number;
    out.created = row.created;
    out.title = row.title;
    out.customer = row.clientNo;
    out.due = row.due;
    out.overdue = row.dueState == u"overdue";
    out.delivered = row.delivered;
    out.progress = row.progress;
    out.share = row.share;
    return out;
}

OpsCaseTableModel::OpsCaseTableModel(QObject *parent) : QAbstractTableModel(parent) {}

void OpsCaseTableModel::setRows(QList<OpsTableRow> rows, QStringList headings)
{
    // The whole content is swapped inside a model reset, so attached views drop their old indexes
    // and the headings change together with the rows.
    beginResetModel();
    m_rows = std::move(rows);
    m_headings = std::move(headings);
    endResetModel();
}

int OpsCaseTableModel::rowCount(const QModelIndex &parent) const
{
    // The table is flat: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int OpsCaseTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(opsmodel::kTableColumns.size());
}

QVariant OpsCaseTableModel::data(const QModelIndex &index, int role) const
{
    // The delegate paints straight from the row, so these texts serve whoever asks the model
    // itself, such as accessibility tools. Column 8 holds only the two buttons and gives no text.
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::AccessibleTextRole))
        return {};
    const OpsTableRow &row = m_rows.at(index.row());
    switch (index.column()) {
    case 0:
        return row.status.isEmpty() ? row.flowLabel : row.flowLabel + u' ' + row.status;
    case 1:
        return row.priority;
    case 2:
        return row.number + u' ' + row.created;
    case 3:
        return row.title;
    case 4:
        return row.customer;
    case 5:
        return row.due;
    case 6:
        return row.delivered;
    case 7:
        return row.progress;
    default:
        return {};
    }
}

QVariant OpsCaseTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // A section beyond the given headings yields an empty text instead of failing, so a short or
    // empty list is allowed.
    return m_headings.value(section);
}

// ---- geometry

OpsTableGeometry OpsTableGeometry::at(int available, qreal scale)
{
    OpsTableGeometry g;
    g.scale = scale;
    g.width = opsmodel::tableWidth(available, scale);
    g.widths = opsmodel::tableColumnWidths(available, scale);
    // The x values are where cell content starts: one gap before the first column, then one gap
    // after each column. With a gap of 10 and widths 50 and 60, x is 10 and 70.
    const int gap = g.scaled(opsmodel::kTableGap);
    int x = gap;
    for (std::size_t i = 0; i < g.widths.size(); ++i) {
        g.x[i] = x;
        x += g.widths[i] + gap;
    }
    return g;
}

int OpsTableGeometry::sectionStart(int column) const
{
    // Sections must touch each other, so each boundary lies in the middle of the gap between two
    // columns, and the first section also takes the left margin. With x of 10 and 70 and a gap of
    // 10, section 1 starts at 65 and section 0 is 65 wide.
    return column == 0 ? 0 : x[column] - scaled(opsmodel::kTableGap) / 2;
}

int OpsTableGeometry::sectionWidth(int column) const
{
    const int last = int(x.size()) - 1;
    // The last section runs to the table's full width and so absorbs what rounding or the right
    // margin leaves over.
    const int end = column == last ? width : sectionStart(column + 1);
    return std::max(0, end - sectionStart(column));
}

// ---- header

OpsCaseTableHeader::OpsCaseTableHeader(const OpsTableGeometry &geometry, QWidget *parent)
    : QHeaderView(Qt::Horizontal, parent), m_geometry(geometry)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setSectionResizeMode(QHeaderView::Fixed);
    // Lets a section become as narrow as the geometry asks; the style's own minimum would
    // otherwise widen it and shift the columns after it.
    setMinimumSectionSize(1);
}

void OpsCaseTableHeader::setSort(QString sortBy, QString sortDir)
{
    m_sortBy = std::move(sortBy);
    m_sortDir = std::move(sortDir);
    viewport()->update();
}

void OpsCaseTableHeader::paintSection(QPainter *painter, const QRect &rect, int logicalIndex) const
{
    QPainter &p = *painter;
    p.save();
    p.fillRect(rect, ops::kCaseOutside);
    p.setPen(ops::kCaseLine);
    p.drawLine(rect.bottomLeft(), rect.bottomRight());
    const int column = logicalIndex;
    // Moves from the section's edge to the content's edge: a whole gap in column 0, half a gap in
    // the others. The delegate uses the same offset, which keeps headings above their cells.
    const int left = m_geometry.x[column] - m_geometry.sectionStart(column) + rect.left();
    int width = m_geometry.widths[column];
    const opsmodel::TableColumn &spec = opsmodel::kTableColumns[std::size_t(column)];
    // The key must be non-empty before it is compared, because an empty m_sortBy would otherwise
    // match every column without a sort key and give each an arrow.
    const bool sorted = *spec.sortKey && m_sortBy == QLatin1String(spec.sortKey);
    // The arrow's room is taken off before the heading is broken into lines, so a long heading
    // wraps or elides earlier and leaves the arrow space.
    const int arrow = sorted ? m_geometry.scaled(14) : 0;
    const QFont heading = cellFont(operations_type::kPaintSectionHeadingBoldPx, QFont::Bold);
    const QStringList shown =
        lines(model()->headerData(column, Qt::Horizontal).toString(), heading, width - arrow, 3);
    const int step = QFontMetrics(heading).lineSpacing();
    const int top = rect.top() + (rect.height() - step * int(shown.size())) / 2;
    drawLines(p, shown, heading, *spec.sortKey ? ops::kCaseCode : ops::kCaseMuted, left, top,
              width - arrow);
    if (sorted) {
        int textWidth = 0;
        const QFontMetrics metrics(heading);
        for (const QString &line : shown)
            textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
        // The arrow follows the widest line, not the column's edge. Any direction other than
        // "desc" points up.
        const QRectF mark(left + textWidth + 2, rect.center().y() - arrow / 2.0, arrow, arrow);
        KKitStyle::paintChevron(p, mark, m_sortDir == u"desc" ? Qt::DownArrow : Qt::UpArrow,
                                ops::kCaseCode, 1.6);
    }
    p.restore();
}

// ---- delegate

OpsCaseTableDelegate::OpsCaseTableDelegate(const OpsTableGeometry &geometry, QObject *parent)
    : QStyledItemDelegate(parent), m_geometry(geometry)
{
}

void OpsCaseTableDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                 const QModelIndex &index) const
{
    // The cast is unchecked: the view must hold an OpsCaseTableModel directly, as a proxy model in
    // between would make this undefined behaviour.
    const auto *model = static_cast<const OpsCaseTableModel *>(index.model());
    const OpsTableRow &row = model->at(index.row());
    const OpsTableGeometry &g = m_geometry;
    const int column = index.column();
    QPainter &p = *painter;
    p.save();
    const QRect cell = option.rect;
    p.fillRect(cell, ops::kCaseWhite);
    p.setPen(ops::kCaseLine);
    // The divider is drawn before antialiasing is switched on, so it stays a sharp line.
    p.drawLine(cell.bottomLeft(), cell.bottomRight());
    p.setRenderHint(QPainter::Antialiasing);
    const int left = cell.left() + g.x[column] - g.sectionStart(column);
    const int width = g.widths[column];
    const int middle = cell.center().y();
    const auto centred = [&](int height) { return middle - height / 2; };
    switch (column) {
    case 0: {
        // The tag and the status are centred as one block. hitRect() repeats this placement for
        // Hit::Flow, so both have to change together.
        int y = centred(flowHeight(row, g));
        if (row.hasFlow) {
            const QSize size = OpsPaint::pillSize(row.flowLabel);
            OpsPaint::pill(p, QRect(left, y, std::min(width, size.width()), size.height()),
                           row.flowLabel, row.flowColor);
            y += size.height() + g.scaled(2);
        }
        if (!row.status.isEmpty())
            drawLines(p, lines(row.status, cellFont(operations_type::kCaseStatusPx), width, 1),
                      cellFont(operations_type::kCaseStatusPx), ops::kCaseMuted, left, y, width);
        break;
    }
    case 1: {
        if (row.priority.isEmpty())
            break;
        const QSize size = OpsPaint::pillSize(row.priority);
        OpsPaint::pill(
            p, QRect(left, centred(size.height()), std::min(width, size.width()), size.height()),
            row.priority, row.high ? ops::kCaseOverdue : ops::kCaseFixed);
        break;
    }
    case 2: {
        const QFont number =
            cellFont(operations_type::kOpsCaseTableDelegateNumberBoldPx, QFont::Bold);
        const QFont date = cellFont(operations_type::kCaseDatePx);
        const int height = QFontMetrics(number).lineSpacing() + QFontMetrics(date).lineSpacing();
        const int y = centred(height);
        drawLines(p, lines(row.number, number, width, 1), number, KTheme::kText, left, y, width);
        drawLines(p, lines(row.created, date, width, 1), date, ops::kCaseMuted, left,
                  y + QFontMetrics(number).lineSpacing(), width);
        break;
    }
    case 3: {
        const QFont demand =
            cellFont(operations_type::kOpsCaseTableDelegateDemandDemiBoldPx, QFont::DemiBold);
        const QStringList shown = lines(row.title, demand, width, 3);
        drawLines(p, shown, demand, KTheme::kText, left,
                  centred(QFontMetrics(demand).lineSpacing() * int(shown.size())), width);
        break;
    }
    case 4:
    case 6: {
        const QFont plain = cellFont(operations_type::kCasePlainPx);
        const QStringList shown =
            lines(column == 4 ? row.customer : row.delivered, plain, width, 2);
        drawLines(p, shown, plain, KTheme::kText, left,
                  centred(QFontMetrics(plain).lineSpacing() * int(shown.size())), width);
        break;
    }
    case 5: {
        const QFont due = cellFont(operations_type::kOpsCaseTableDelegateDueBoldPx, QFont::Bold);
        drawLines(p, lines(row.due, due, width, 1), due,
                  row.overdue ? ops::kCaseOverdue : ops::kCaseFixed, left,
                  centred(QFontMetrics(due).lineSpacing()), width);
        break;
    }
    case 7: {
        // The progress block keeps its 104 pixels whatever the text scale.
        const int block = std::min(width, 104);
        const QFont text = cellFont(operations_type::kOpsCaseTableDelegateTextBoldPx, QFont::Bold);
        const int y = centred(progressHeight(g));
        drawLines(p, lines(row.progress, text, block, 1), text, KTheme::kText, left, y, block);
        // The bar lies one text line and the scaled gap below the top of the block, and its 4
        // pixels are the ones progressHeight() counts.
        const QRectF bar(left, y + QFontMetrics(text).lineSpacing() + g.scaled(2), block, 4);
        OpsPaint::progressBar(p, bar, row.share);
        break;
    }
    case 8: {
        // The button areas come from the table's own hit test, so the drawn frames are exactly the
        // tappable ones. Without an OpsCaseTable as the option's widget the cell stays blank.
        const auto *table = qobject_cast<const OpsCaseTable *>(option.widget);
        if (!table)
            break;
        const QRect assistant = table->hitRect(index.row(), OpsCaseTable::Hit::Assistant);
        const QRect details = table->hitRect(index.row(), OpsCaseTable::Hit::Details);
        const int icon = g.scaled(20);
        for (const auto &[area, name] :
             {std::pair{assistant, "smart_toy"}, std::pair{details, "visibility"}}) {
            p.setPen(ops::kCaseLine);
            p.setBrush(ops::kCaseWhite);
            // The half-pixel inset centres the 1-pixel outline on whole pixels, which keeps it
            // crisp and inside the hit area.
            p.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusSmall,
                              KTheme::kRadiusSmall);
            const QRectF mark(area.center().x() - icon / 2.0, area.center().y() - icon / 2.0, icon,
                              icon);
            KKitStyle::paintIcon(p, mark, KIcons::named(QLatin1String(name)), KTheme::kText);
        }
        break;
    }
    default:
        break;
    }
    p.restore();
}

// ---- table

OpsCaseTable::OpsCaseTable(QWidget *parent)
    : QTableView(parent), m_model(new OpsCaseTableModel(this)),
      m_header(new OpsCaseTableHeader(m_geometry, this))
{
    setObjectName(QStringLiteral("operations-table"));
    setHorizontalHeader(m_header);
    setModel(m_model);
    // The header and the delegate are given m_geometry only at construction; relayout() assigns to
    // that same member and hands nothing over again.
    setItemDelegate(new OpsCaseTableDelegate(m_geometry, this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    setShowGrid(false);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    // Both scroll bars stay off because relayout() makes the widget as tall as its content;
    // scrolling is left to whatever contains the table.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    setFrameShape(QFrame::NoFrame);
    // Without tracking, move events arrive only while a button is held, and the cursor would not
    // change on hover.
    setMouseTracking(true);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    // Every heading reports its click, sortable or not; OperationsScreen::sortBy() is documented
    // to ignore columns without a sort key.
    connect(m_header, &QHeaderView::sectionClicked, this, &OpsCaseTable::headingTapped);
    KKitStyle::followTextScale(this, [this] { relayout(); });
}

void OpsCaseTable::setRows(QList<OpsTableRow> rows, QStringList headings, QString sortBy,
                           QString sortDir)
{
    // The rows must be in the model before relayout(), which measures each of them to find its
    // height.
    m_model->setRows(std::move(rows), std::move(headings));
    m_header->setSort(std::move(sortBy), std::move(sortDir));
    relayout();
}

void OpsCaseTable::setAvailable(int available)
{
    m_available = available;
    relayout();
}

int OpsCaseTable::contentHeight(int row) const
{
    const OpsTableRow &r = m_model->at(row);
    const OpsTableGeometry &g = m_geometry;
    // Title height at the column's current width, one to three lines; an empty title still counts
    // as one. The sizes here are constants separate from those the delegate paints with, equal now
    // at 14, and must be changed in pairs.
    const int demand =
        QFontMetrics(cellFont(operations_type::kContentHeightDemandDemiBoldPx, QFont::DemiBold))
            .lineSpacing() *
        int(std::max<qsizetype>(
            1, lines(r.title,
                     cellFont(operations_type::kContentHeightDemandDemiBoldPx, QFont::DemiBold),
                     g.widths[3], 3)
                   .size()));
    const int number =
        QFontMetrics(cellFont(operations_type::kContentHeightNumberBoldPx, QFont::Bold))
            .lineSpacing() +
        QFontMetrics(cellFont(operations_type::kCaseDatePx)).lineSpacing();
    return std::max({demand, number, flowHeight(r, g), progressHeight(g), g.scaled(32)});
}

void OpsCaseTable::relayout()
{
    // Comes first, since the section widths, contentHeight() and the later painting all read it.
    m_geometry = OpsTableGeometry::at(m_available, KKitStyle::textScale());
    const OpsTableGeometry &g = m_geometry;
    for (int column = 0; column < int(g.widths.size()); ++column)
        m_header->resizeSection(column, g.sectionWidth(column));
    const int headingHeight = g.scaled(56);
    m_header->setFixedHeight(headingHeight);
    const int low = g.scaled(64);
    const int high = g.scaled(126);
    const int pad = g.scaled(20);
    int total = headingHeight;
    QHeaderView *rowsHeader = verticalHeader();
    for (int row = 0; row < m_model->rowCount(); ++row) {
        // With a padding of 20 and limits of 64 and 126, content 32 high gives 52 and is raised to
        // 64, while content 110 high gives 130 and is cut to 126.
        const int height = std::clamp(contentHeight(row) + pad, low, high);
        // Only rows whose height differs are resized, which spares the header's resize signals on
        // repeated layouts.
        if (rowsHeader->sectionSize(row) != height)
            rowsHeader->resizeSection(row, height);
        total += height;
    }
    // Inside the 1-pixel border of the card it stands on, which is the table's width.
    setFixedSize(g.width - 2, total);
    viewport()->update();
    Q_EMIT laidOut();
}

QRect OpsCaseTable::hitRect(int row, Hit hit) const
{
    if (row < 0 || row >= m_model->rowCount())
        return {};
    const int top = rowViewportPosition(row);
    const int height = rowHeight(row);
    const OpsTableGeometry &g = m_geometry;
    // Geometry positions count from the table's left edge; taking off the scroll offset turns them
    // into viewport coordinates, which mouse positions and the painter use.
    const int x0 = -horizontalOffset();
    switch (hit) {
    case Hit::Row:
        return {x0, top, g.width, height};
    case Hit::Flow: {
        const OpsTableRow &r = m_model->at(row);
        if (!r.hasFlow)
            return {};
        const QSize size = OpsPaint::pillSize(r.flowLabel);
        const int y = top + height / 2 - flowHeight(r, g) / 2;
        return {x0 + g.x[0], y, std::min(g.widths[0], size.width()), size.height()};
    }
    case Hit::Assistant:
    case Hit::Details: {
        const int side = g.scaled(36);
        // The two buttons stand side by side from the start of column 8. With a side of 36 and a
        // gap of 6, the details button begins 42 pixels after the assistant button.
        const int x = x0 + g.x[8] + (hit == Hit::Details ? side + g.scaled(6) : 0);
        return {x, top + (height - side) / 2, side, side};
    }
    case Hit::None:
        break;
    }
    return {};
}

std::pair<int, OpsCaseTable::Hit> OpsCaseTable::hitAt(const QPoint &pos) const
{
    // rowAt() gives -1 where there is no row, and callers test the row before using the hit.
    const int row = rowAt(pos.y());
    if (row < 0)
        return {-1, Hit::None};
    // The small targets are tried before the row, whose area covers them all. A case without a
    // flow has an empty rectangle here, which contains no point.
    for (Hit hit : {Hit::Flow, Hit::Assistant, Hit::Details})
        if (hitRect(row, hit).contains(pos))
            return {row, hit};
    return {row, Hit::Row};
}

void OpsCaseTable::mouseReleaseEvent(QMouseEvent *event)
{
    QTableView::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton)
        return;
    const auto [row, hit] = hitAt(event->position().toPoint());
    if (row >= 0)
        Q_EMIT tapped(row, hit);
}

void OpsCaseTable::mouseMoveEvent(QMouseEvent *event)
{
    QTableView::mouseMoveEvent(event);
    const auto [row, hit] = hitAt(event->position().toPoint());
    viewport()->setCursor(row >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

bool OpsCaseTable::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const auto [row, hit] = hitAt(help->pos());
        // Only the details button has a tip, the heading of column 8; an empty heading hides the
        // tip. The button's rectangle is passed along so that the tip goes away once the mouse
        // leaves it.
        const QString tip = hit == Hit::Details
                                ? m_model->headerData(8, Qt::Horizontal, Qt::DisplayRole).toString()
                                : QString();
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport(), hitRect(row, hit));
        // The event counts as handled in either case, so the base view never looks for a tip of
        // its own.
        return true;
    }
    return QTableView::viewportEvent(event);
}
