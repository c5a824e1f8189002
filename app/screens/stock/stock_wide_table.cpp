/*
 * Gives the stock tables one shared look and one way of sizing themselves. The model answers for
 * columns and headings, the delegate draws the ground of a cell before handing the rest to its
 * subclass, and the view takes on the full height of its rows. setUp() has to run before
 * contentHeight() or fitHeight(), which read the model set there, and its gap has to match the
 * delegate's for the column widths to come out right.
 */
#include "screens/stock/stock_wide_table.h"

#include "screens/stock/stock_thumb.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/theme.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

// ---- KStockWideModel

KStockWideModel::KStockWideModel(int columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(columns)
{
}

int KStockWideModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_columns;
}

QVariant KStockWideModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns)
        return {};
    if (role == Qt::DisplayRole)
        return heading(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignLeft | Qt::AlignVCenter);
    return {};
}

void KStockWideModel::setHeadings(const QStringList &headings)
{
    // Stored before the signal, since views answer it by reading headerData() again.
    m_headings = headings;
    emit headerDataChanged(Qt::Horizontal, 0, m_columns - 1);
}

// ---- KStockWideDelegate

KStockWideDelegate::KStockWideDelegate(KRecordPictures *pictures, int gap, int padding, bool hover,
                                       QObject *parent)
    : QStyledItemDelegate(parent), m_pictures(pictures), m_gap(gap), m_padding(padding),
      m_hover(hover)
{
}

void KStockWideDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    QPainter &p = *painter;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRect cell = option.rect;
    p.fillRect(cell, KTheme::kSurface);
    if (m_hover && (option.state & QStyle::State_MouseOver))
        p.fillRect(cell, KKitStyle::withAlpha(KTheme::kInk, 0.03));
    // Drawn after the shade, so that the line keeps its colour. bottom() is the last pixel row
    // inside the cell: 79 for a cell 80 high from 0.
    p.fillRect(QRect(cell.left(), cell.bottom(), cell.width(), 1), KTheme::kCardBorder);
    // Half the gap comes off each side, so a column of 140 + 16 leaves 140 for its content.
    paintCell(p, cell.adjusted(m_gap / 2, m_padding, -m_gap / 2, -m_padding), index);
    p.restore();
}

int KStockWideDelegate::paintThumb(QPainter &p, const QRect &inner, const QString &photo) const
{
    const int side = KStockLook::kSide;
    // QRect::center() gives a whole pixel, so half a one is added back: with a side of 48 and a
    // height of 81 from 0, 40 - 24 + 0.5 leaves 16.5 above and below.
    const QRectF box(inner.left(), inner.center().y() - side / 2.0 + 0.5, side, side);
    const QPixmap tile = m_pictures
                             ? m_pictures->tile(photo, false, side, p.device()->devicePixelRatioF())
                             : QPixmap();
    if (tile.isNull()) {
        KStockLook::paintPlaceholder(p, box);
        return side;
    }
    p.setPen(Qt::NoPen);
    p.setBrush(KStockLook::kGround);
    p.drawRoundedRect(box, KStockLook::kRadius, KStockLook::kRadius);
    p.drawPixmap(box.topLeft(), tile);
    return side;
}

void KStockWideDelegate::drawLines(QPainter &p, const QStringList &lines, const QFont &font,
                                   const QColor &color, int x, int y, int width)
{
    const int lineHeight = QFontMetrics(font).height();
    p.setFont(font);
    p.setPen(color);
    for (const QString &line : lines) {
        p.drawText(QRect(x, y, width, lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

// ---- KStockWideTable

KStockWideTable::KStockWideTable(QWidget *parent)
    : QTableView(parent), m_pictures(new KRecordPictures(viewport()))
{
}

void KStockWideTable::setUp(QAbstractItemModel *model, QAbstractItemDelegate *delegate,
                            std::span<const int> widths, int gap)
{
    // The header has no sections to size until the model is set.
    setModel(model);
    setItemDelegate(delegate);
    setShowGrid(false);
    setFrameShape(QFrame::NoFrame);
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setFocusPolicy(Qt::NoFocus);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    QHeaderView *head = horizontalHeader();
    head->setHighlightSections(false);
    head->setSectionResizeMode(QHeaderView::Fixed);
    head->setMinimumSectionSize(40);
    for (int c = 0; c < int(widths.size()); ++c)
        head->resizeSection(c, widths[c] + gap);
    // The table is at least as wide as the space it is given.
    head->setStretchLastSection(true);
    head->setFixedHeight(44);
    head->setFont(KKitStyle::font(stock_type::kSetUpHeadPx, QFont::DemiBold));
    // This ties just the text scale to the height; after a change of rows fitHeight() needs its
    // own call. currentRowHeight() is pure virtual, so setUp() belongs in the subclass's
    // constructor body or later.
    KKitStyle::followTextScale(this, [this] { fitHeight(); });
}

int KStockWideTable::boundedRow(int content, int minRow, int maxPerScale)
{
    // With 120 per scale at 1.5 the most is 180. Where it falls below minRow, as 100 at 0.5
    // against 80 does, minRow serves as both limits, since qBound() needs them in order.
    const int most = int(maxPerScale * KKitStyle::textScale());
    return qBound(minRow, content, qMax(minRow, most));
}

int KStockWideTable::contentHeight() const
{
    // The bar's size hint is used, as its real height may not be laid out yet. Ten rows of 80
    // under the 44-pixel heading with a bar of 14 and no frame make 858.
    return horizontalHeader()->height() + model()->rowCount() * currentRowHeight() +
           horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
}

void KStockWideTable::fitHeight()
{
    verticalHeader()->setDefaultSectionSize(currentRowHeight());
    setFixedHeight(contentHeight());
}
