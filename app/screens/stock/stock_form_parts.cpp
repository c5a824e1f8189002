#include "screens/stock/stock_form_parts.h"

#include "screens/stock/stock_type.h"
#include "ui/kit/kit_label.h"
#include "ui/kit/panes.h"
#include "ui/theme/theme.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kStockSectionPadding = 14;
constexpr int kStockSectionRule = 3;
constexpr int kStockSectionRadius = 12;

int stockFormItemHeight(const QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

// ---- grid

StockFormGridLayout::StockFormGridLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
}

StockFormGridLayout::~StockFormGridLayout()
{
    qDeleteAll(m_items);
}

void StockFormGridLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *StockFormGridLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *StockFormGridLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize StockFormGridLayout::sizeHint() const
{
    int widest = 0;
    for (const QLayoutItem *item : m_items)
        widest = std::max(widest, item->sizeHint().width());
    const int width = 2 * widest + kColumnGap;
    return {width, heightForWidth(width)};
}

QSize StockFormGridLayout::minimumSize() const
{
    int widest = 0;
    for (const QLayoutItem *item : m_items)
        widest = std::max(widest, item->minimumSize().width());
    return {widest, 0};
}

int StockFormGridLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void StockFormGridLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int StockFormGridLayout::arrange(const QRect &rect, bool apply) const
{
    const int columns = columnsFor(rect.width());
    const int cell = std::max(0, (rect.width() - (columns * kColumnGap - kColumnGap)) / columns);
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items) {
        if (!item->isEmpty())
            shown.append(item);
    }
    int y = rect.y();
    for (qsizetype first = 0; first < shown.size(); first += columns) {
        if (first > 0)
            y += kLineGap;
        int line = 0;
        for (qsizetype i = first; i < std::min<qsizetype>(first + columns, shown.size()); ++i)
            line = std::max(line, stockFormItemHeight(shown.at(i), cell));
        for (qsizetype i = first; i < std::min<qsizetype>(first + columns, shown.size()); ++i) {
            if (apply) {
                const int column = int(i - first);
                shown.at(i)->setGeometry(QRect(rect.x() + column * (cell + kColumnGap), y, cell,
                                               stockFormItemHeight(shown.at(i), cell)));
            }
        }
        y += line;
    }
    return y - rect.y();
}

// ---- form and side column

StockFormSplitLayout::StockFormSplitLayout(QWidget *form, QWidget *side, QWidget *parent)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    addWidget(form);
    addWidget(side);
}

StockFormSplitLayout::~StockFormSplitLayout()
{
    qDeleteAll(m_items);
}

void StockFormSplitLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *StockFormSplitLayout::itemAt(int index) const
{
    return index >= 0 && index < m_items.size() ? m_items.at(index) : nullptr;
}

QLayoutItem *StockFormSplitLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

QSize StockFormSplitLayout::sizeHint() const
{
    int width = 0;
    for (const QLayoutItem *item : m_items)
        width = std::max(width, item->sizeHint().width());
    return {width, heightForWidth(width)};
}

QSize StockFormSplitLayout::minimumSize() const
{
    int width = 0;
    for (const QLayoutItem *item : m_items)
        width = std::max(width, item->minimumSize().width());
    return {width, 0};
}

int StockFormSplitLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

void StockFormSplitLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int StockFormSplitLayout::arrange(const QRect &rect, bool apply) const
{
    if (m_items.size() != 2)
        return 0;
    QLayoutItem *form = m_items.at(0);
    QLayoutItem *side = m_items.at(1);
    if (rect.width() >= kSideFrom) {
        const int formWidth = rect.width() - kSideWidth - kSideGap;
        const int formHeight = stockFormItemHeight(form, formWidth);
        const int sideHeight = stockFormItemHeight(side, kSideWidth);
        if (apply) {
            form->setGeometry(QRect(rect.x(), rect.y(), formWidth, formHeight));
            side->setGeometry(
                QRect(rect.x() + formWidth + kSideGap, rect.y(), kSideWidth, sideHeight));
        }
        return std::max(formHeight, sideHeight);
    }
    const int formHeight = stockFormItemHeight(form, rect.width());
    const int sideHeight = stockFormItemHeight(side, rect.width());
    if (apply) {
        form->setGeometry(QRect(rect.x(), rect.y(), rect.width(), formHeight));
        side->setGeometry(
            QRect(rect.x(), rect.y() + formHeight + kStackGap, rect.width(), sideHeight));
    }
    return formHeight + kStackGap + sideHeight;
}

// ---- section card

StockFormSection::StockFormSection(const QString &title, const QColor &accent,
                                   const QList<QWidget *> &children, QWidget *parent)
    : QWidget(parent), m_accent(accent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kStockSectionPadding, kStockSectionPadding + kStockSectionRule,
                               kStockSectionPadding, kStockSectionPadding);
    column->setSpacing(10);
    auto *heading = new KKitLabel(title, stock_type::kStockFormSectionHeadingExtraBoldPx,
                                  QFont::ExtraBold, accent);
    heading->setObjectName(QStringLiteral("stock-section-title"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    column->addWidget(heading);
    column->addSpacing(8 - column->spacing());
    for (QWidget *child : children)
        column->addWidget(child);
}

void StockFormSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kStockSectionRadius, kStockSectionRadius);
    painter.fillPath(shape, KTheme::kSurface);
    painter.save();
    painter.setClipPath(shape);
    painter.fillRect(QRectF(0, 0, width(), kStockSectionRule), m_accent);
    painter.restore();
    painter.setPen(QPen(KTheme::kCardBorder, 1));
    painter.drawPath(shape);
}

QWidget *stockFormGrid(const QList<QWidget *> &children)
{
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("stock-form-grid"));
    auto *layout = new StockFormGridLayout(grid);
    for (QWidget *child : children)
        layout->addWidget(child);
    return grid;
}

QWidget *stockFormField(const QString &label, QWidget *control, const QString &hint)
{
    auto *host = new QWidget;
    auto *column = new QVBoxLayout(host);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(KTheme::kSpaceXs);
    column->addWidget(new KFieldLabel(label, false, hint));
    column->addWidget(control);
    control->show();
    return host;
}
