/*
 * Lays out and draws the building blocks of the stock forms. Both layouts do their work in
 * place(), which walks the items and returns the height they use, and moves them only when `apply`
 * is set, so measuring and placing share one piece of arithmetic. The size hints choose a width
 * and ask heightForWidth() for the height that goes with it. The section card paints its own
 * background behind a plain vertical column, and the two free functions return widgets without a
 * parent, to be put in a layout by whoever receives them.
 */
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
// Used twice: paintEvent() draws the rule this high, and the constructor adds it to the top
// margin, 14 + 3 = 17 pixels, so the heading keeps its full padding below the rule.
constexpr int kStockSectionRule = 3;
constexpr int kStockSectionRadius = 12;

// Items such as wrapped labels change height with their width, so they are asked for the width
// they will really get; the others have just their hint.
int stockFormItemHeight(const QLayoutItem *item, int width)
{
    return item->hasHeightForWidth() ? item->heightForWidth(width) : item->sizeHint().height();
}

} // namespace

// ---- grid

StockFormGridLayout::StockFormGridLayout(QWidget *parent) : KPlacingLayout(parent) {}

QSize StockFormGridLayout::sizeHint() const
{
    int widest = 0;
    for (const QLayoutItem *item : items())
        widest = std::max(widest, item->sizeHint().width());
    // Room for two cells of the widest child. This can still fall under the two-column limit: a
    // widest child of 200 gives 412, which columnsFor() answers with one column.
    const int width = 2 * widest + kColumnGap;
    return {width, heightForWidth(width)};
}

QSize StockFormGridLayout::minimumSize() const
{
    int widest = 0;
    for (const QLayoutItem *item : items())
        widest = std::max(widest, item->minimumSize().width());
    // One cell's width, as a narrow grid has a single column. The height stays 0 because it
    // depends on the width.
    return {widest, 0};
}

int StockFormGridLayout::place(const QRect &rect, bool apply) const
{
    const int columns = columnsFor(rect.width());
    // A width of 612 gives two cells of (612 - 12) / 2 = 300. An odd pixel is lost in the integer
    // division, and max() keeps a negative width from reaching the items.
    const int cell = std::max(0, (rect.width() - (columns * kColumnGap - kColumnGap)) / columns);
    // Filtered before cells are dealt out, so the children after a hidden one move up instead of
    // leaving a hole.
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : items()) {
        if (!item->isEmpty())
            shown.append(item);
    }
    int y = rect.y();
    for (qsizetype first = 0; first < shown.size(); first += columns) {
        // Added before a line rather than after it, so no gap trails the last line and an empty
        // grid measures 0.
        if (first > 0)
            y += kLineGap;
        int line = 0;
        for (qsizetype i = first; i < std::min<qsizetype>(first + columns, shown.size()); ++i)
            line = std::max(line, stockFormItemHeight(shown.at(i), cell));
        // A second pass, since the line's height is known only after the first. Items keep their
        // own height at the top of the line and are not stretched to it.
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
    : KPlacingLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    addWidget(form);
    addWidget(side);
}

QSize StockFormSplitLayout::sizeHint() const
{
    int width = 0;
    for (const QLayoutItem *item : items())
        width = std::max(width, item->sizeHint().width());
    return {width, heightForWidth(width)};
}

QSize StockFormSplitLayout::minimumSize() const
{
    int width = 0;
    for (const QLayoutItem *item : items())
        width = std::max(width, item->minimumSize().width());
    return {width, 0};
}

int StockFormSplitLayout::place(const QRect &rect, bool apply) const
{
    // The items are told apart by position alone, so the constructor's order of adding them
    // matters.
    if (items().size() != 2)
        return 0;
    QLayoutItem *form = items().at(0);
    QLayoutItem *side = items().at(1);
    if (rect.width() >= kSideFrom) {
        // At exactly 1100 the form gets 1100 - 300 - 14 = 786 pixels and the side column starts at
        // x + 800.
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
    // The column already puts its spacing of 10 between heading and first child; this spacer of 8
    // - 10 = -2 brings that one gap down to 8. It must follow setSpacing().
    column->addSpacing(8 - column->spacing());
    for (QWidget *child : children)
        column->addWidget(child);
}

void StockFormSection::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moved in by half a pixel so that the 1-pixel frame, which is centred on its path, covers
    // whole pixels and is not cut off at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, kStockSectionRadius, kStockSectionRadius);
    painter.fillPath(shape, KTheme::kSurface);
    painter.save();
    // The clip makes the ends of the rule follow the rounded corners. It is dropped again before
    // the frame is drawn, or the outer half of the frame would be cut away.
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
    // Clears a hidden state the control may have come with. It has to come after addWidget(): a
    // control that still had no parent would open as a window of its own.
    control->show();
    return host;
}
