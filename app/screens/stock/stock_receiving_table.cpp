/*
 * Shows the receiving lines as a table of text cells with a button or a lock at the end of each
 * row. `KStockReceivingTable::setLines` drives it all: it gives the labels and then the lines to
 * the model, which keeps its own cell texts, places the action widgets on the rows just made, and
 * fits the height. The delegate paints the other columns from the model's roles and leaves the
 * action column to those widgets. The table itself receives nothing; it emits the line's id or the
 * order number and leaves the work to its listener.
 */
#include "screens/stock/stock_receiving_table.h"

#include "screens/stock/stock_list.h"
#include "screens/stock/stock_thumb.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QToolButton>

namespace {

constexpr int kRecvMinRow = 64;
constexpr int kRecvMaxRowPerScale = 120;
constexpr int kRecvGap = 20;
constexpr int kRecvPadV = 8;
constexpr int kRecvLockSide = 18;

/// Column widths without the gap between columns.
constexpr int kRecvWidths[KStockReceivingModel::ColumnCount] = {250, 80, 110, 150, 180, 100, 110};

QFont recvCellFont()
{
    return KKitStyle::font(stock_type::kRecvCellFontPx);
}
// Used both for painting the name and in `rowHeightNow`, so the measured height and the drawn text
// agree; a font changed in only one of them could clip the text.
QFont recvNameFont()
{
    return KKitStyle::font(stock_type::kRecvNameFontPx, QFont::DemiBold);
}
QFont recvSupplierFont()
{
    return KKitStyle::font(stock_type::kRecvSupplierFontPx);
}

/// Tool tips are read as rich text when they look like it.
QString recvPlainTip(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

// ---- KStockReceivingModel

KStockReceivingModel::KStockReceivingModel(QObject *parent) : KStockWideModel(ColumnCount, parent)
{
}

void KStockReceivingModel::setLabels(const StockLabels &labels)
{
    // The keys stand in the order of the model's columns, and a heading lands on the column with
    // the same index. A new or moved column needs its key here and its width in `kRecvWidths` at
    // the same place.
    static constexpr const char *keys[ColumnCount] = {
        "col_item", "col_qty", "col_order", "col_requester", "col_dest", "col_eta", "btn"};
    QStringList headings;
    for (int c = 0; c < ColumnCount; ++c)
        headings.append(labels(keys[c]));
    // Kept for `setLines`, which writes it into the arrival cells. Rows already stored do not
    // change with it, so labels have to be set before lines.
    m_late = labels("late");
    setHeadings(headings);
}

void KStockReceivingModel::setLines(const QList<StockReceivingLine> &lines)
{
    // The reset makes the view drop its selection and the widgets set on its cells, which is why
    // the table places the actions again after each call.
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(lines.size());
    for (const StockReceivingLine &line : lines) {
        Row row;
        row.id = line.id;
        row.photo = line.photo;
        row.supplier = line.supplier;
        row.late = line.late;
        row.canReceive = line.canReceive;
        row.cells[Item] = line.name;
        row.cells[Quantity] = line.qtyLabel;
        row.cells[Order] = line.po;
        row.cells[Requester] = line.requester;
        row.cells[Destination] = line.destLabel;
        row.cells[Arrival] = line.etaLabel;
        // The mark becomes part of the cell's text: with "Friday" and the label "Late" the cell
        // reads "Friday · Late". The action column gets no text at all.
        if (row.late)
            row.cells[Arrival] += QStringLiteral(" · ") + m_late;
        m_rows.append(std::move(row));
    }
    endResetModel();
}

int KStockReceivingModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent is a cell, and cells have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KStockReceivingModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return row.cells[index.column()];
    case IdRole:
        // The roles from here on ignore the column, so a cell anywhere in the row can give the
        // line's id, photo, supplier and flags.
        return row.id;
    case PhotoRole:
        return row.photo;
    case SecondRole:
        return row.supplier;
    case LateRole:
        return row.late;
    case CanReceiveRole:
        return row.canReceive;
    default:
        return {};
    }
}

// ---- KStockReceivingDelegate

KStockReceivingDelegate::KStockReceivingDelegate(KRecordPictures *pictures, QObject *parent)
    : KStockWideDelegate(pictures, kRecvGap, kRecvPadV, false, parent)
{
}

void KStockReceivingDelegate::paintCell(QPainter &p, const QRect &inner,
                                        const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case KStockReceivingModel::Item: {
        const int side =
            paintThumb(p, inner, index.data(KStockReceivingModel::PhotoRole).toString());
        // The text starts 8 pixels after the side that `paintThumb` returns.
        const int x = inner.left() + side + 8;
        // At least 1, so a column too narrow for the picture does not pass a zero or negative
        // width to the eliding.
        const int width = qMax(1, inner.right() - x);
        const QStringList name = KRecordRowPaint::elidedLines(text, recvNameFont(), width, 2);
        const QString second = index.data(KStockReceivingModel::SecondRole).toString();
        const QStringList supplier =
            second.isEmpty() ? QStringList()
                             : KRecordRowPaint::elidedLines(second, recvSupplierFont(), width, 1);
        // The height of the lines really present, used to centre name and supplier as one block.
        // With two name lines of 18 and a supplier line of 14 it is 50, so around a centre of 40
        // the name starts at 15 and the supplier at 51. An empty supplier adds nothing.
        const int height = int(name.size()) * QFontMetrics(recvNameFont()).height() +
                           int(supplier.size()) * QFontMetrics(recvSupplierFont()).height();
        const int top = inner.center().y() - height / 2;
        drawLines(p, name, recvNameFont(), KTheme::kInk, x, top, width);
        drawLines(p, supplier, recvSupplierFont(), KTheme::kMuted, x,
                  top + int(name.size()) * QFontMetrics(recvNameFont()).height(), width);
        break;
    }
    // Left unpainted, since the widget from `placeActions` covers this cell.
    case KStockReceivingModel::Action:
        break;
    default: {
        const bool order = index.column() == KStockReceivingModel::Order;
        const bool late = index.column() == KStockReceivingModel::Arrival &&
                          index.data(KStockReceivingModel::LateRole).toBool();
        QFont font = recvCellFont();
        // The underline marks the order number as something to click. An empty one gets none, in
        // step with the click handler, which ignores it.
        font.setUnderline(order && !text.isEmpty());
        const QColor color = late ? KTheme::kError : order ? KTheme::kPrimary : KTheme::kText;
        const QStringList lines = KRecordRowPaint::elidedLines(text, font, inner.width(), 2);
        // Multiplied before halving: two lines of 17 move the top up by 17, and one line by 8, as
        // the division drops the remainder.
        const int top = inner.center().y() - int(lines.size()) * QFontMetrics(font).height() / 2;
        drawLines(p, lines, font, color, inner.left(), top, inner.width());
        break;
    }
    }
}

// ---- KStockReceivingTable

KStockReceivingTable::KStockReceivingTable(QWidget *parent)
    : KStockWideTable(parent), m_model(new KStockReceivingModel(this))
{
    setUp(m_model, new KStockReceivingDelegate(pictures(), this), kRecvWidths, kRecvGap);
    QHeaderView *head = horizontalHeader();
    head->setSectionsClickable(false);
    // The headings are padded by half the gap, 10 pixels, the same margin the action cells have in
    // `placeActions`.
    head->setStyleSheet(QStringLiteral("QHeaderView::section { background: %1; border: none; "
                                       "padding-left: %2px; }")
                            .arg(KTheme::kNeutralSurface.name())
                            .arg(kRecvGap / 2));
    // Only the order column reacts. The action column has its own widgets, and the button there
    // sends its own signal.
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid() && index.column() == KStockReceivingModel::Order) {
            const QString po = index.data(Qt::DisplayRole).toString();
            if (!po.isEmpty())
                emit orderActivated(po);
        }
    });
    fitHeight();
}

void KStockReceivingTable::setLines(const QList<StockReceivingLine> &lines,
                                    const StockLabels &labels)
{
    // The order matters: the lines take up the late label, the reset in the model's `setLines`
    // discards old action widgets, and the new ones need the new rows to sit on.
    m_model->setLabels(labels);
    m_model->setLines(lines);
    placeActions(labels);
    fitHeight();
}

void KStockReceivingTable::placeActions(const StockLabels &labels)
{
    const QString button = labels("btn");
    const QString denied = labels("no_permission");
    for (int r = 0; r < m_model->rowCount(); ++r) {
        const QModelIndex index = m_model->index(r, KStockReceivingModel::Action);
        const QString id = index.data(KStockReceivingModel::IdRole).toString();
        // Made without a parent; `setIndexWidget` hands it to the view, which deletes it when the
        // cell's widget is replaced or the model is reset.
        auto *cell = new QWidget;
        auto *row = new QHBoxLayout(cell);
        row->setContentsMargins(kRecvGap / 2, 0, kRecvGap / 2, 0);
        if (index.data(KStockReceivingModel::CanReceiveRole).toBool()) {
            auto *receive = new QToolButton;
            receive->setObjectName(QStringLiteral("receive-") + id);
            receive->setText(button);
            receive->setToolTip(recvPlainTip(button));
            receive->setIcon(KIcons::named(QStringLiteral("inbox"), KTheme::kPrimary));
            receive->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            receive->setAutoRaise(true);
            receive->setCursor(Qt::PointingHandCursor);
            receive->setStyleSheet(QStringLiteral("QToolButton { color: %1; font-weight: 600; }")
                                       .arg(KTheme::kPrimary.name()));
            // The id is captured by value, so the button does not depend on a model index that a
            // later reset would make invalid.
            connect(receive, &QToolButton::clicked, this,
                    [this, id] { emit receiveRequested(id); });
            row->addWidget(receive);
        } else {
            // A plain label with no click handler, so a locked row offers nothing to press; its
            // tool tip gives the reason.
            auto *lock = new QLabel;
            lock->setObjectName(QStringLiteral("receive-locked-") + id);
            lock->setPixmap(KIcons::named(QStringLiteral("lock"), KTheme::kMuted)
                                .pixmap(kRecvLockSide, kRecvLockSide));
            lock->setToolTip(recvPlainTip(denied));
            row->addWidget(lock);
        }
        // Takes up the spare width and keeps the button or lock at the left, under its heading.
        row->addStretch(1);
        setIndexWidget(index, cell);
    }
}

int KStockReceivingTable::rowHeightNow()
{
    // Room for the fullest item cell, two name lines and one supplier line plus padding above and
    // below, whatever the rows hold. With line heights of 18 and 14 that is 36 + 14 + 16 = 66,
    // which `boundedRow` then gets together with the limits.
    const int lines = 2 * QFontMetrics(recvNameFont()).height() +
                      QFontMetrics(recvSupplierFont()).height() + 2 * kRecvPadV;
    return boundedRow(lines, kRecvMinRow, kRecvMaxRowPerScale);
}
