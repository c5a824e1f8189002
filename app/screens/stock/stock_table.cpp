/*
 * Turns stock items into the rows of the wide table and into the record rows of the narrow list.
 * Items become stored rows in the model, the delegate reads them back through item roles while
 * painting, and the table turns clicks into signals carrying an id or a sort request. Nothing here
 * reorders rows: a heading click only asks, and the sort mark shows what `setSort` was last told.
 * Both ways of filling the model end in `fitHeight`, through the model's own reset and insert
 * signals.
 */
#include "screens/stock/stock_table.h"

#include "screens/stock/stock_thumb.h"
#include "screens/stock/stock_type.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/record_row.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QHeaderView>
#include <QPainter>

namespace {

constexpr int kMinRow = 64;
constexpr int kMaxRowPerScale = 100;
constexpr int kGap = 18;
constexpr int kPadV = 8;
constexpr int kInfoIcon = 20;

/// Column widths without the gap between columns.
constexpr int kWidths[KStockTableModel::ColumnCount] = {250, 170, 130, 170, 90, 130, 64};
// Indexed by `Column`, so the order must match the enum from Material to Status. Actions has no
// entry, which is why every index or loop over the keys stops before it. The same words name the
// sort and, with "col_" in front, the heading labels.
constexpr const char *kKeys[] = {"material", "dimensions", "type", "category", "balance", "status"};

QFont cellFont()
{
    return KKitStyle::font(stock_type::kCellFontPx);
}

/// The icons of the rows, made once: a page of rows, and every repaint, reuse them.
const QIcon &markIcon()
{
    // Static inside the function, so the icon is built on first use and not during program start,
    // before the application object exists.
    static const QIcon icon =
        KIcons::named(QString::fromLatin1(KStockLook::kMarkIcon), KStockLook::kMark);
    return icon;
}
const QIcon &incomingIcon()
{
    static const QIcon icon = KIcons::named(QStringLiteral("local_shipping"), KStockLook::kViolet);
    return icon;
}
const QIcon &placeIcon()
{
    static const QIcon icon = KIcons::named(QStringLiteral("place"));
    return icon;
}
const QIcon &infoIcon()
{
    static const QIcon icon = KIcons::named(QStringLiteral("info"), KTheme::kPrimary);
    return icon;
}
QFont nameFont()
{
    return KKitStyle::font(stock_type::kNameFontPx, QFont::DemiBold);
}

} // namespace

// ---- record rows of the narrow list

KRecordRowData kStockRecordRow(const StockListItem &item, const StockLabels &labels)
{
    const QColor level = KTheme::fromCss(item.levelColor, KTheme::kSlate);
    KRecordRowData row;
    row.key = QString::number(item.id);
    row.leadingImage = item.photo;
    row.leadingIcon = markIcon();
    row.leadingColor = KStockLook::kMark;
    row.leadingGround = KStockLook::kGround;
    row.leadingSide = KStockLook::kSide;
    row.title = item.name;
    row.subtitle = item.sizesAndCode;
    // The quantity chip is added even when the other chips are left out: with the label "Qty", a
    // quantity of 5 and a minimum of 10 it reads "Qty 5 / 10".
    row.chips.append(
        {labels("qty") + QLatin1Char(' ') + item.qty + QStringLiteral(" / ") + item.min,
         {},
         level});
    // A text of spaces alone counts as missing here and for the chips below, so no blank chip
    // appears.
    if (!item.levelLabel.trimmed().isEmpty())
        row.chips.append({item.levelLabel, {}, level});
    if (!item.incoming.trimmed().isEmpty()) {
        row.chips.append({labels("incoming") + QLatin1Char(' ') + item.incoming, incomingIcon(),
                          KStockLook::kViolet});
    }
    if (!item.location.trimmed().isEmpty())
        row.chips.append({item.location, placeIcon(), std::nullopt});
    row.stripe = level;
    row.tappable = item.id >= 1; // a row without an id opens nothing
    return row;
}

// ---- KStockTableModel

KStockTableModel::KStockTableModel(QObject *parent) : KStockWideModel(ColumnCount, parent) {}

QString KStockTableModel::sortKey(int column)
{
    return column >= 0 && column < Actions ? QString::fromLatin1(kKeys[column]) : QString();
}

int KStockTableModel::columnOf(const QString &key)
{
    for (int c = 0; c < Actions; ++c) {
        if (key == QLatin1String(kKeys[c]))
            return c;
    }
    return -1;
}

void KStockTableModel::setLabels(const StockLabels &labels)
{
    QStringList headings;
    for (int c = 0; c < Actions; ++c)
        headings.append(labels("col_" + std::string(kKeys[c])));
    // Appended last so that it lands at index Actions, where `data` looks up the text for the
    // actions cell.
    headings.append(labels("actions"));
    setHeadings(headings);
}

KStockTableModel::Row KStockTableModel::rowOf(const StockListItem &item)
{
    // The cell of the Actions column stays empty; `data` answers for it from the heading instead.
    Row row;
    row.id = item.id;
    row.photo = item.photo;
    row.cells[Material] = item.name;
    row.cells[Dimensions] = item.sizes;
    row.cells[Type] = item.typeLabel;
    row.cells[Category] = item.category;
    row.cells[Balance] = item.qty;
    row.cells[Status] = item.levelLabel;
    // The colour is parsed once per item here, so repaints only read the finished value.
    row.level = KTheme::fromCss(item.levelColor, KTheme::kSlate);
    return row;
}

void KStockTableModel::setItems(const QList<StockListItem> &items)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(items.size());
    for (const StockListItem &item : items)
        m_rows.append(rowOf(item));
    endResetModel();
}

void KStockTableModel::appendItems(const QList<StockListItem> &items)
{
    // An empty list must stop here: with 20 rows held, the range below would run from 20 to 19,
    // which is no valid insertion.
    if (items.isEmpty())
        return;
    const int first = int(m_rows.size());
    // The last index is inclusive: 20 rows held and 5 added announce rows 20 to 24. The
    // announcement has to come before the rows change.
    beginInsertRows({}, first, first + int(items.size()) - 1);
    for (const StockListItem &item : items)
        m_rows.append(rowOf(item));
    endInsertRows();
}

int KStockTableModel::rowCount(const QModelIndex &parent) const
{
    // Rows have no children, so a valid parent reports none, as Qt expects of a flat table.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant KStockTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return {};
    const Row &row = m_rows.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == Actions ? heading(Actions) : row.cells[index.column()];
    case Qt::AccessibleTextRole: {
        // Every cell opens its item: a blank one, and the actions cell, read as the item.
        const QString shown =
            index.column() == Actions ? QString() : row.cells[index.column()].trimmed();
        if (!shown.isEmpty())
            return shown;
        // For an item "Oak board" with the heading "Actions", the actions cell reads "Actions: Oak
        // board"; a blank cell, or an actions cell without a heading, reads "Oak board".
        const QString action = index.column() == Actions ? heading(Actions) : QString();
        return action.isEmpty() ? row.cells[Material]
                                : action + QStringLiteral(": ") + row.cells[Material];
    }
    case Qt::ToolTipRole:
        // Tool tips are read as rich text when they look like it.
        return index.column() == Actions && !heading(Actions).isEmpty()
                   ? QVariant(heading(Actions).toHtmlEscaped())
                   : QVariant();
    case IdRole:
        return row.id;
    case PhotoRole:
        return row.photo;
    case LevelColorRole:
        return row.level;
    default:
        return {};
    }
}

// ---- KStockTableDelegate

KStockTableDelegate::KStockTableDelegate(KRecordPictures *pictures, QObject *parent)
    : KStockWideDelegate(pictures, kGap, kPadV, true, parent)
{
}

void KStockTableDelegate::paintCell(QPainter &p, const QRect &inner, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    switch (index.column()) {
    case KStockTableModel::Material: {
        const int side = paintThumb(p, inner, index.data(KStockTableModel::PhotoRole).toString());
        const int x = inner.left() + side + 10;
        // Stays at least 1 when the thumbnail and its gap use up the column, so the eliding never
        // gets a zero or negative width.
        const int width = qMax(1, inner.right() - x);
        const QFont font = nameFont();
        const QStringList lines = KRecordRowPaint::elidedLines(text, font, width, 2);
        // Centres the block of lines actually produced: at a line height of 17, one line starts 8
        // pixels above the middle and two lines start 17 above it.
        const int y = inner.center().y() - int(lines.size()) * QFontMetrics(font).height() / 2;
        drawLines(p, lines, font, KTheme::kInk, x, y, width);
        break;
    }
    case KStockTableModel::Actions: {
        const QRectF mark(inner.left(), inner.center().y() - kInfoIcon / 2.0, kInfoIcon, kInfoIcon);
        KKitStyle::paintIcon(p, mark, infoIcon(), KTheme::kPrimary);
        break;
    }
    default: {
        // Status alone takes the semi-bold font and the row's level colour; the other plain cells
        // share one font and the text colour.
        const bool status = index.column() == KStockTableModel::Status;
        const QFont font =
            status ? KKitStyle::font(stock_type::kPaintCellPx, QFont::DemiBold) : cellFont();
        const QColor color =
            status ? index.data(KStockTableModel::LevelColorRole).value<QColor>() : KTheme::kText;
        const QStringList lines = KRecordRowPaint::elidedLines(text, font, inner.width(), 2);
        const int y = inner.center().y() - int(lines.size()) * QFontMetrics(font).height() / 2;
        drawLines(p, lines, font, color, inner.left(), y, inner.width());
        break;
    }
    }
}

// ---- KStockTable

KStockTable::KStockTable(QWidget *parent)
    : KStockWideTable(parent), m_model(new KStockTableModel(this))
{
    setUp(m_model, new KStockTableDelegate(pictures(), this), kWidths, kGap);
    // Without tracking, Qt sends mouse moves only while a button is held down.
    setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
    QHeaderView *head = horizontalHeader();
    head->setSectionsClickable(true);
    head->setSortIndicatorShown(false);
    connect(head, &QHeaderView::sectionClicked, this, &KStockTable::headingClicked);
    connect(this, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (index.isValid())
            emit activated(index.data(KStockTableModel::IdRole).toLongLong());
    });
    connect(m_model, &QAbstractItemModel::modelReset, this, &KStockTable::fitHeight);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, &KStockTable::fitHeight);
    // The model was filled with nothing yet and has sent no signal, so the first height is set by
    // hand.
    fitHeight();
}

int KStockTable::rowHeightNow()
{
    // Room for two lines of the name plus the padding above and below: at a line height of 17 that
    // is 34 + 16 = 50, under the minimum of 64.
    return boundedRow(2 * QFontMetrics(nameFont()).height() + 2 * kPadV, kMinRow, kMaxRowPerScale);
}

void KStockTable::setSort(const QString &sort, const QString &direction)
{
    m_sort = sort;
    m_direction = direction;
    const int column = KStockTableModel::columnOf(sort);
    QHeaderView *head = horizontalHeader();
    // A key of no column gives -1, which hides the mark. Any direction other than "asc" shows as
    // descending.
    head->setSortIndicatorShown(column >= 0);
    head->setSortIndicator(column, direction == u"asc" ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void KStockTable::headingClicked(int section)
{
    const QString key = KStockTableModel::sortKey(section);
    // The header turns its own mark on a click; the screen's sort decides what it shows.
    setSort(m_sort, m_direction);
    // Checked after the mark is put back, so a click on the actions heading leaves the mark
    // unchanged too.
    if (key.isEmpty())
        return;
    // Sorted by "material" ascending, a click on that heading asks for "desc", and a click on
    // "type" asks for "asc". The stored sort changes only through `setSort`, so until that is
    // called a repeated click asks for the same thing again.
    const QString direction =
        key == m_sort && m_direction == u"asc" ? QStringLiteral("desc") : QStringLiteral("asc");
    emit sortRequested(key, direction);
}
