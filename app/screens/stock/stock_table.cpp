#include "screens/stock/stock_table.h"

#include "screens/stock/stock_list.h"
#include "screens/stock/stock_thumb.h"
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
constexpr const char *kKeys[] = {"material", "dimensions", "type", "category", "balance", "status"};

QFont cellFont()
{
    return KKitStyle::font(13);
}

/// The icons of the rows, made once: a page of rows, and every repaint, reuse them.
const QIcon &markIcon()
{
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
    return KKitStyle::font(13, QFont::DemiBold);
}

} // namespace

// ---- record rows of the narrow list

KRecordRowData kStockRecordRow(const kjson::Object &item, const kjson::Object &labels)
{
    const QColor level = KTheme::fromCss(kjson::str(item, "level_color"), KTheme::kSlate);
    KRecordRowData row;
    row.key = QString::number(kjson::integer(kjson::at(item, "id")));
    row.leadingImage = kjson::str(item, "photo").trimmed();
    row.leadingIcon = markIcon();
    row.leadingColor = KStockLook::kMark;
    row.leadingGround = KStockLook::kGround;
    row.leadingSide = KStockLook::kSide;
    row.title = kjson::str(item, "name");
    row.subtitle = stock::joinDistinct(item, {"measurements", "dimensions", "model", "code"});
    row.chips.append({kjson::str(labels, "qty") + QLatin1Char(' ') + kjson::str(item, "qty") +
                          QStringLiteral(" / ") + kjson::str(item, "min"),
                      {},
                      level});
    const QString levelLabel = kjson::str(item, "level_label");
    if (!levelLabel.trimmed().isEmpty())
        row.chips.append({levelLabel, {}, level});
    const QString incoming = kjson::str(item, "incoming");
    if (!incoming.trimmed().isEmpty()) {
        row.chips.append({kjson::str(labels, "incoming") + QLatin1Char(' ') + incoming,
                          incomingIcon(), KStockLook::kViolet});
    }
    const QString location = kjson::str(item, "location");
    if (!location.trimmed().isEmpty())
        row.chips.append({location, placeIcon(), std::nullopt});
    row.stripe = level;
    row.tappable = kjson::integer(kjson::at(item, "id")) >= 1; // a row without an id opens nothing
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

void KStockTableModel::setLabels(const kjson::Object &labels)
{
    QStringList headings;
    for (int c = 0; c < Actions; ++c)
        headings.append(kjson::str(labels, "col_" + std::string(kKeys[c])));
    headings.append(kjson::str(labels, "actions"));
    setHeadings(headings);
}

KStockTableModel::Row KStockTableModel::rowOf(const kjson::Object &item)
{
    Row row;
    row.id = kjson::integer(kjson::at(item, "id"));
    row.photo = kjson::str(item, "photo").trimmed();
    row.cells[Material] = kjson::str(item, "name");
    row.cells[Dimensions] = stock::joinDistinct(item, {"measurements", "dimensions", "model"});
    row.cells[Type] = kjson::str(item, "type_label");
    row.cells[Category] = stock::joinPresent(item, {"category", "subcategory"});
    row.cells[Balance] = kjson::str(item, "qty");
    row.cells[Status] = kjson::str(item, "level_label");
    row.level = KTheme::fromCss(kjson::str(item, "level_color"), KTheme::kSlate);
    return row;
}

void KStockTableModel::setItems(const QList<kjson::Object> &items)
{
    beginResetModel();
    m_rows.clear();
    m_rows.reserve(items.size());
    for (const kjson::Object &item : items)
        m_rows.append(rowOf(item));
    endResetModel();
}

void KStockTableModel::appendItems(const QList<kjson::Object> &items)
{
    if (items.isEmpty())
        return;
    const int first = int(m_rows.size());
    beginInsertRows({}, first, first + int(items.size()) - 1);
    for (const kjson::Object &item : items)
        m_rows.append(rowOf(item));
    endInsertRows();
}

int KStockTableModel::rowCount(const QModelIndex &parent) const
{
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
        const int width = qMax(1, inner.right() - x);
        const QFont font = nameFont();
        const QStringList lines = KRecordRowPaint::elidedLines(text, font, width, 2);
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
        const bool status = index.column() == KStockTableModel::Status;
        const QFont font = status ? KKitStyle::font(13, QFont::DemiBold) : cellFont();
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
    fitHeight();
}

int KStockTable::rowHeightNow()
{
    return boundedRow(2 * QFontMetrics(nameFont()).height() + 2 * kPadV, kMinRow, kMaxRowPerScale);
}

void KStockTable::setSort(const QString &sort, const QString &direction)
{
    m_sort = sort;
    m_direction = direction;
    const int column = KStockTableModel::columnOf(sort);
    QHeaderView *head = horizontalHeader();
    head->setSortIndicatorShown(column >= 0);
    head->setSortIndicator(column, direction == u"asc" ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void KStockTable::headingClicked(int section)
{
    const QString key = KStockTableModel::sortKey(section);
    // The header turns its own mark on a click; the screen's sort decides what it shows.
    setSort(m_sort, m_direction);
    if (key.isEmpty())
        return;
    const QString direction =
        key == m_sort && m_direction == u"asc" ? QStringLiteral("desc") : QStringLiteral("asc");
    emit sortRequested(key, direction);
}
