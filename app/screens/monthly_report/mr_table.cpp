/*
 * Lays out ready-made cell widgets as a sideways-scrolling table or a stack of cards, and paints
 * the grounds, rules and accent stripes beneath them. The constructor moves cells and headings
 * onto one sheet widget; later layouts only move, show or hide them. The same layout code runs in
 * two modes: with `apply` off it only computes a height for Qt's height-for-width queries, with it
 * on it also places the widgets and stores the rectangles the sheet paints. Both modes must keep
 * the same arithmetic, or the reported height no longer fits what is drawn. An event filter on the
 * window starts a new layout when the choice of form flips.
 */
#include "screens/monthly_report/mr_table.h"

#include "screens/monthly_report/monthly_report_type.h"
#include "screens/monthly_report/mr_palette.h"
#include "ui/kit/kit_label.h"

#include <QEvent>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QScrollBar>

namespace {

// Compared with the window's width: 899 gives cards, 900 still gives a table.
constexpr int kCardsBelow = 900;
// Padding at each side of a table cell, so a column 100 pixels wide leaves 80 for its content.
constexpr int kCellSide = 10;
constexpr double kMutedOpacity = 0.55;
/// The least width a shared column keeps when fitted columns take the rest: below it the
/// table widens (and scrolls) rather than squeezing the names away.
constexpr int kLeastShared = 120;

// Wrapped text grows taller as it gets narrower, so a view that supports height-for-width is asked
// for its height at the width it will really get; other views have one height for every width.
int heightAt(const QWidget *view, int width)
{
    if (view->hasHeightForWidth())
        return view->heightForWidth(width);
    return view->sizeHint().height();
}

/// A cell's own width: its size hint's, never below its least width.
int naturalWidth(const QWidget *view)
{
    // The size hint alone may be smaller than a minimum set on the widget, and Qt would then
    // refuse the narrower geometry and break the alignment computed here.
    return std::max(view->sizeHint().width(), view->minimumWidth());
}

/// Whether a cell keeps its own width rather than filling its column.
bool keepsWidth(const QWidget *view)
{
    // Fixed and Maximum are the policies under which a widget should not grow past its size hint;
    // cells with another policy are stretched to the column's inner width.
    const QSizePolicy::Policy policy = view->sizePolicy().horizontalPolicy();
    return policy == QSizePolicy::Fixed || policy == QSizePolicy::Maximum;
}

// Each view needs an effect of its own, because a QGraphicsEffect can be installed on one widget
// only; the widget takes ownership and deletes it.
void fade(QWidget *view)
{
    auto *effect = new QGraphicsOpacityEffect(view);
    effect->setOpacity(kMutedOpacity);
    view->setGraphicsEffect(effect);
}

} // namespace

/// The drawn table: grounds, rules and accents under the cells.
class KMrTable::Sheet final : public QWidget {
public:
    explicit Sheet(const KMrTable *table, QWidget *parent) : QWidget(parent), m_table(table) {}

protected:
    // Paints the rectangles stored by the last applied layout and computes none itself. The order
    // matters: rules lie over grounds and stripes over both, while the cells, being child widgets,
    // are drawn on top afterwards.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const Paint &paint = m_table->m_paint;
        for (const QRect &ground : paint.grounds)
            p.fillRect(ground, mr::kTableGround);
        for (const QRect &rule : paint.rules)
            p.fillRect(rule, mr::kRule);
        for (const auto &[rect, color] : paint.accents) {
            // The colour's own alpha is scaled, not replaced: an opaque stripe ends at 0.55, one
            // of alpha 0.5 at 0.275.
            QColor stripe = color;
            stripe.setAlphaF(stripe.alphaF() * kMutedOpacity);
            p.fillRect(rect, stripe);
        }
    }

private:
    // Borrowed: the sheet is a descendant of the table and is deleted with it.
    const KMrTable *m_table;
};

// Builds every widget that either form needs, once. Without rows only the empty label exists, and
// `m_view`, `m_sheet` and `m_bar` stay null, which the layout code checks for through `m_empty`
// and `m_sheet`.
KMrTable::KMrTable(KMrTableSpec spec, QWidget *parent) : QWidget(parent), m_spec(std::move(spec))
{
    setObjectName(QStringLiteral("mr-table"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (m_spec.rows.isEmpty()) {
        m_empty = new KKitLabel(m_spec.emptyText, monthly_report_type::kKMrTableEmptyNormalPx,
                                QFont::Normal, mr::kSlate, this);
        m_empty->setObjectName(QStringLiteral("mr-table-empty"));
        m_empty->setAlignment(Qt::AlignCenter);
        m_empty->setWordWrap(true);
        // Cells handed over for nothing go with the table.
        for (const QList<QWidget *> &row : std::as_const(m_spec.rows))
            qDeleteAll(row);
        qDeleteAll(m_spec.total);
        // Dropped together with the cells, so that the spec keeps no pointers to deleted widgets.
        m_spec.total.clear();
        return;
    }
    // The view is the window onto the sheet: the sheet may be wider, and Qt clips a child to its
    // parent, so moving the sheet inside the view is all that scrolling takes.
    m_view = new QWidget(this);
    m_sheet = new Sheet(this, m_view);
    m_sheet->setObjectName(QStringLiteral("mr-table-sheet"));
    m_bar = new QScrollBar(Qt::Horizontal, this);
    m_bar->setObjectName(QStringLiteral("mr-table-scroll"));
    m_bar->hide();
    // Scrolling moves the whole sheet to the left by the bar's value; cells, headings and painted
    // grounds travel together without a new layout.
    connect(m_bar, &QScrollBar::valueChanged, this,
            [this](int value) { m_sheet->move(-value, 0); });

    const bool striped = m_spec.striped;
    for (const KMrCol &col : std::as_const(m_spec.columns)) {
        auto *heading =
            new KKitLabel(col.heading, striped ? 12 : 11, QFont::Bold, mr::kSlate, m_sheet);
        heading->setObjectName(QStringLiteral("mr-th"));
        heading->setAlignment((col.numeric ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
        m_headings.append(heading);
    }
    const qsizetype columns = m_spec.columns.size();
    // Takes over a row's cells. Null entries are allowed and skipped, and cells beyond the last
    // column are kept but hidden.
    const auto adopt = [&](QList<QWidget *> &cells, bool muted) {
        for (qsizetype c = 0; c < cells.size(); ++c) {
            QWidget *view = cells[c];
            if (!view)
                continue;
            view->setParent(m_sheet);
            // setParent() hides a widget, so the visibility has to be set again after it.
            view->setVisible(c < columns);
            if (muted)
                fade(view);
        }
    };
    for (qsizetype r = 0; r < m_spec.rows.size(); ++r) {
        // The list of muted flags may be shorter than the rows; a row without a flag is not muted.
        const bool muted = m_spec.muted.value(r, false);
        adopt(m_spec.rows[r], muted);
        QList<KKitLabel *> headings;
        // A card shows its first cell without a heading, so labels start at column 1 and the label
        // of column c sits at index c - 1. Rows shorter than the column list get labels only for
        // the cells they have.
        for (qsizetype c = 1; c < columns && c < m_spec.rows[r].size(); ++c) {
            auto *label = new KKitLabel(m_spec.columns[c].heading,
                                        monthly_report_type::kKMrTableLabelNormalPx, QFont::Normal,
                                        mr::kSlate, m_sheet);
            label->setObjectName(QStringLiteral("mr-card-th"));
            label->setWordWrap(true);
            if (muted)
                fade(label);
            headings.append(label);
        }
        // Appended for every row, even when the list is empty, so that `m_cardHeadings` can be
        // indexed by row number.
        m_cardHeadings.append(headings);
    }
    adopt(m_spec.total, false);
    for (qsizetype c = 1; c < columns && c < m_spec.total.size(); ++c) {
        auto *label =
            new KKitLabel(m_spec.columns[c].heading, monthly_report_type::kKMrTableLabelNormalPx,
                          QFont::Normal, mr::kSlate, m_sheet);
        label->setObjectName(QStringLiteral("mr-card-th"));
        label->setWordWrap(true);
        m_totalHeadings.append(label);
    }
    watchWindow();
}

// The row is checked first because indexing a QList out of range is not allowed; value() covers
// the column and gives null for one that is out of range.
QWidget *KMrTable::cell(int row, int column) const
{
    if (row < 0 || row >= m_spec.rows.size())
        return nullptr;
    return m_spec.rows[row].value(column);
}

// Reads the window's width at the moment of the call, while `m_cards` holds the form last applied;
// eventFilter() compares the two.
bool KMrTable::cardsAt() const
{
    const QWidget *top = window();
    const int windowWidth = top ? top->width() : width();
    return !m_spec.noCards && windowWidth < kCardsBelow;
}

// Splits `sheetWidth` among the columns in two passes: fitted columns are measured first, then the
// others share what is left by flex. Fitted widths do not depend on `sheetWidth`, which
// leastWidth() relies on when it passes 0.
QList<int> KMrTable::widthsFor(int sheetWidth) const
{
    const qsizetype columns = m_spec.columns.size();
    QList<int> widths(columns, 0);
    int fitted = 0;
    double flexes = 0;
    for (qsizetype c = 0; c < columns; ++c) {
        const KMrCol &col = m_spec.columns[c];
        if (!col.fitContent) {
            // A negative flex counts as 0 here and in the second pass, so the shares still add up
            // to the whole.
            flexes += std::max(0.0, col.flex);
            continue;
        }
        // The heading takes part in the measurement, so a column of narrow cells still fits its
        // title, with one pixel to spare.
        int widest = QFontMetrics(m_headings[c]->font()).horizontalAdvance(col.heading) + 1;
        const auto measure = [&](const QList<QWidget *> &cells) {
            // A short row or an empty place yields null here and does not affect the width.
            if (QWidget *view = cells.value(c))
                widest = std::max(widest, naturalWidth(view));
        };
        for (const QList<QWidget *> &row : m_spec.rows)
            measure(row);
        measure(m_spec.total);
        // The padding comes on top of the widest content: 80 pixels of content make a column of
        // 100.
        widths[c] = widest + 2 * kCellSide;
        fitted += widths[c];
    }
    // Fitted columns may already exceed the sheet; the shared ones then get 0 rather than a
    // negative width.
    const int rest = std::max(0, sheetWidth - fitted);
    int used = 0;
    qsizetype lastFlex = -1;
    for (qsizetype c = 0; c < columns; ++c) {
        if (m_spec.columns[c].fitContent)
            continue;
        // Truncation loses pixels: 500 shared by flex 2 and 1 gives 333 and 166, and the step
        // after the loop raises the last to 167. If all flexes are 0, that step hands the last
        // shared column the whole rest.
        widths[c] = flexes > 0 ? int(rest * std::max(0.0, m_spec.columns[c].flex) / flexes) : 0;
        used += widths[c];
        lastFlex = c;
    }
    // Rounding's left-over pixels go to the last shared column.
    if (lastFlex >= 0)
        widths[lastFlex] += rest - used;
    return widths;
}

int KMrTable::leastWidth() const
{
    int fitted = 0;
    int shared = 0;
    const QList<int> natural = widthsFor(0);
    for (qsizetype c = 0; c < m_spec.columns.size(); ++c) {
        if (m_spec.columns[c].fitContent)
            fitted += natural[c];
        else
            ++shared;
    }
    // With fitted columns of 100 and 60 and two shared ones this gives 160 + 240 = 400, which wins
    // over a `minWidth` of 320. Without fitted columns only `minWidth` counts.
    return std::max(m_spec.minWidth, fitted > 0 ? fitted + shared * kLeastShared : 0);
}

// Walks down the table with `y` and returns the height of the sheet, without the scroll bar. When
// `apply` is off no widget is touched and no member is changed, so it may run inside a size query.
int KMrTable::tableAt(int width, bool apply) const
{
    const bool striped = m_spec.striped;
    const int padY = striped ? 12 : 7;
    const int headPadY = striped ? 9 : 7;
    const int sheetWidth = std::max(width, leastWidth());
    const QList<int> widths = widthsFor(sheetWidth);
    const qsizetype columns = widths.size();
    Paint paint;

    // Puts one cell into its column, centred vertically. A numeric cell keeps its natural width
    // and ends at the right padding: in a column at x 200 and 100 wide, a cell of 50 starts at 240
    // and ends at 290.
    const auto place = [&](QWidget *view, int x, int colWidth, int y, int rowHeight, bool numeric) {
        const int inner = std::max(0, colWidth - 2 * kCellSide);
        const int w = numeric || keepsWidth(view) ? std::min(naturalWidth(view), inner) : inner;
        const int h = heightAt(view, w);
        const int left = numeric ? x + colWidth - kCellSide - w : x + kCellSide;
        view->setGeometry(left, y + (rowHeight - h) / 2, w, h);
        view->setVisible(true);
    };
    // Must choose the cell's width exactly as `place` does, since a wrapped cell measured at
    // another width would not fit the row's height.
    const auto rowHeightOf = [&](const QList<QWidget *> &cells, int pad) {
        int height = 0;
        for (qsizetype c = 0; c < columns && c < cells.size(); ++c) {
            if (!cells[c])
                continue;
            const int inner = std::max(0, widths[c] - 2 * kCellSide);
            const int w = m_spec.columns[c].numeric || keepsWidth(cells[c])
                              ? std::min(naturalWidth(cells[c]), inner)
                              : inner;
            height = std::max(height, heightAt(cells[c], w));
        }
        return height + 2 * pad;
    };
    const auto placeRow = [&](const QList<QWidget *> &cells, int y, int height) {
        int x = 0;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            if (!cells[c])
                continue;
            if (c >= columns) {
                cells[c]->setVisible(false);
                continue;
            }
            place(cells[c], x, widths[c], y, height, m_spec.columns[c].numeric);
            x += widths[c];
        }
    };

    // Header.
    int headHeight = 0;
    for (qsizetype c = 0; c < columns; ++c)
        headHeight =
            std::max(headHeight, heightAt(m_headings[c], std::max(0, widths[c] - 2 * kCellSide)));
    headHeight += 2 * headPadY;
    int y = 0;
    if (apply) {
        int x = 0;
        for (qsizetype c = 0; c < columns; ++c) {
            m_headings[c]->setGeometry(x + kCellSide, headPadY,
                                       std::max(0, widths[c] - 2 * kCellSide),
                                       headHeight - 2 * headPadY);
            m_headings[c]->setVisible(true);
            x += widths[c];
        }
        paint.grounds.append(QRect(0, 0, sheetWidth, headHeight));
        paint.rules.append(QRect(0, headHeight, sheetWidth, 1));
    }
    // The extra pixel is the rule under the header.
    y = headHeight + 1;

    // Body.
    const qsizetype rows = m_spec.rows.size();
    for (qsizetype r = 0; r < rows; ++r) {
        const QList<QWidget *> &cells = m_spec.rows[r];
        const int height = rowHeightOf(cells, padY);
        if (apply) {
            if (striped && r % 2 == 1)
                paint.grounds.append(QRect(0, y, sheetWidth, height));
            const QColor accent = m_spec.accents.value(r);
            if (accent.isValid())
                paint.accents.append({QRect(0, y, 3, height), accent});
            placeRow(cells, y, height);
            // The card labels live on the same sheet as the cells, so the table form has to hide
            // them or they would show through at their old places.
            for (KKitLabel *label : m_cardHeadings[r])
                label->setVisible(false);
            for (KKitLabel *label : m_totalHeadings)
                label->setVisible(false);
        }
        y += height;
        // Rules go between rows only; the total brings its own rule above it.
        if (r + 1 < rows) {
            if (apply)
                paint.rules.append(QRect(0, y, sheetWidth, 1));
            y += 1;
        }
    }

    // Total.
    if (!m_spec.total.isEmpty()) {
        const int height = rowHeightOf(m_spec.total, padY);
        if (apply) {
            paint.rules.append(QRect(0, y, sheetWidth, 1));
            paint.grounds.append(QRect(0, y + 1, sheetWidth, height));
            placeRow(m_spec.total, y + 1, height);
        }
        y += 1 + height;
    }
    // Stored only now, as a finished set, for paintEvent() and relayout() to read.
    if (apply) {
        m_paint = std::move(paint);
        m_sheetWidth = sheetWidth;
        m_colWidths = widths;
    }
    return y;
}

// Stacks one card per row and returns the total height. Each card has 10 pixels of padding above
// and below, 12 at the sides, and ends with a one-pixel rule that counts towards the height.
int KMrTable::cardsLayout(int width, bool apply) const
{
    const qsizetype columns = m_spec.columns.size();
    Paint paint;
    int y = 0;
    const int inner = std::max(0, width - 24);
    const auto card = [&](const QList<QWidget *> &cells, const QList<KKitLabel *> *headings,
                          const QColor &accent, bool total) {
        const int top = y;
        int cy = y + 10;
        bool first = true;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            QWidget *view = cells[c];
            if (!view)
                continue;
            if (c >= columns) {
                if (apply)
                    view->setVisible(false);
                continue;
            }
            if (c == 0) {
                const int h =
                    heightAt(view, keepsWidth(view) ? std::min(naturalWidth(view), inner) : inner);
                if (apply) {
                    view->setGeometry(
                        12, cy, keepsWidth(view) ? std::min(naturalWidth(view), inner) : inner, h);
                    view->setVisible(true);
                }
                cy += h;
                first = false;
                continue;
            }
            if (!first)
                cy += 4;
            first = false;
            // At a width of 324 the inner width is 300: a cell of 80 starts at 232 and leaves its
            // heading 212 pixels from 12 to 224, which keeps a gap of 8 between them.
            const int cellWidth = std::min(naturalWidth(view), inner);
            const int headWidth = std::max(0, inner - cellWidth - 8);
            KKitLabel *heading = headings ? headings->value(c - 1) : nullptr;
            // An empty heading takes no height, so the line is then as tall as its cell alone.
            const int hh = heading && !heading->text().isEmpty() ? heightAt(heading, headWidth) : 0;
            const int ch = heightAt(view, cellWidth);
            const int line = std::max(hh, ch);
            if (apply) {
                if (heading) {
                    heading->setGeometry(12, cy + (line - hh) / 2, headWidth, hh);
                    heading->setVisible(true);
                }
                view->setGeometry(12 + inner - cellWidth, cy + (line - ch) / 2, cellWidth, ch);
                view->setVisible(true);
            }
            cy += line;
        }
        cy += 10;
        if (apply) {
            if (total)
                paint.grounds.append(QRect(0, top, width, cy - top));
            if (accent.isValid())
                paint.accents.append({QRect(0, top, 3, cy - top), accent});
            paint.rules.append(QRect(0, cy, width, 1));
        }
        y = cy + 1;
    };
    for (qsizetype r = 0; r < m_spec.rows.size(); ++r)
        card(m_spec.rows[r], &m_cardHeadings[r], m_spec.accents.value(r), false);
    if (!m_spec.total.isEmpty())
        card(m_spec.total, &m_totalHeadings, QColor(), true);
    if (apply) {
        for (KKitLabel *heading : m_headings)
            heading->setVisible(false);
        m_paint = std::move(paint);
        // Cards are exactly as wide as the table widget, which makes relayout() hide the scroll
        // bar. Column widths have no meaning in this form and are cleared.
        m_sheetWidth = width;
        m_colWidths.clear();
    }
    return y;
}

int KMrTable::layoutAt(int width, bool apply) const
{
    if (m_empty) {
        // The empty text keeps 8 pixels at each side and 16 above and below, hence the 16 and 32
        // taken off and added here.
        const int h = heightAt(m_empty, std::max(0, width - 16));
        if (apply)
            m_empty->setGeometry(8, 16, std::max(0, width - 16), h);
        return h + 32;
    }
    const bool cards = cardsAt();
    // Changed only by an applied layout; if a mere size query changed it, eventFilter() would miss
    // the switch between the forms.
    if (apply)
        m_cards = cards;
    const int height = cards ? cardsLayout(width, apply) : tableAt(width, apply);
    // Has to agree with the scroll test in relayout(): the sheet is wider than the table exactly
    // when the least width is.
    const bool scrolls = !cards && leastWidth() > width;
    return height + (scrolls ? m_bar->sizeHint().height() : 0);
}

void KMrTable::relayout()
{
    // Placing children can bring control back here, so a nested call is dropped while a layout is
    // running.
    if (m_laying)
        return;
    m_laying = true;
    const int total = layoutAt(width(), true);
    if (m_sheet) {
        const bool scrolls = m_sheetWidth > width();
        const int barHeight = scrolls ? m_bar->sizeHint().height() : 0;
        const int sheetHeight = total - barHeight;
        m_view->setGeometry(0, 0, width(), sheetHeight);
        m_sheet->resize(m_sheetWidth, sheetHeight);
        m_bar->setVisible(scrolls);
        m_bar->setRange(0, std::max(0, m_sheetWidth - width()));
        m_bar->setPageStep(width());
        m_bar->setSingleStep(24);
        m_bar->setGeometry(0, sheetHeight, width(), barHeight);
        // The range may have pulled the value back; the sheet is moved here in any case, also when
        // no valueChanged was emitted.
        m_sheet->move(-m_bar->value(), 0);
        m_sheet->update();
    }
    m_laying = false;
    // Asks the parent layout for a new height only if the present one is wrong, so that layouts do
    // not keep triggering each other.
    if (height() != total)
        updateGeometry();
}

int KMrTable::heightForWidth(int width) const
{
    return layoutAt(width, false);
}

QSize KMrTable::sizeHint() const
{
    const int width = std::max(m_spec.minWidth, 200);
    return {width, heightForWidth(width)};
}

QSize KMrTable::minimumSizeHint() const
{
    // Lets the parent shrink the table freely; a table too narrow for its columns scrolls instead.
    return {0, 0};
}

void KMrTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

bool KMrTable::event(QEvent *event)
{
    // ParentChange reaches only the widget whose own parent changed; Show also catches the case
    // where an ancestor was moved to another window.
    if (event->type() == QEvent::ParentChange || event->type() == QEvent::Show)
        watchWindow();
    return QWidget::event(event);
}

void KMrTable::watchWindow()
{
    QWidget *top = window();
    // A table that is its own window needs no filter, since its resizeEvent() already lays it out.
    if (top == m_watched || top == this)
        return;
    if (m_watched)
        m_watched->removeEventFilter(this);
    m_watched = top;
    if (m_watched)
        m_watched->installEventFilter(this);
}

bool KMrTable::eventFilter(QObject *watched, QEvent *event)
{
    // The window's width decides between table and cards, whatever this table's own width.
    if (watched == m_watched && event->type() == QEvent::Resize && cardsAt() != m_cards) {
        // The window can cross the limit while this widget keeps its width and so gets no
        // resizeEvent(); the layout has to be started from here. The event itself is passed on.
        updateGeometry();
        relayout();
    }
    return QWidget::eventFilter(watched, event);
}
