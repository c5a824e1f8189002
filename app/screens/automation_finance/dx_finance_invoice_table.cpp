/*
 * Lays out, paints and drives a table of invoice rows inside one widget: texts, pills, icons and
 * links are painted pieces, while the PDF buttons are real child widgets. setRows() measures the
 * pieces, widens the columns, lists the links and has the buttons made once the table is visible;
 * showOnly() then picks the rows to show. Heights for a width come from measured(), layoutRow()
 * turns them into rectangles, and painting, hit testing and button placing read those. Row numbers
 * in m_links and m_pressed are places in m_shown, whereas m_shown itself and the keys of
 * m_pdfButtons hold indexes into m_rows. Keyboard and screen reader share m_links, which the
 * accessible classes list ahead of the real children.
 */
#include "screens/automation_finance/dx_finance_invoice_table.h"

#include "screens/automation_finance/automation_finance_palette.h"
#include "screens/automation_finance/dx_finance_parts.h"
#include "ui/kit/kit_style.h"
#include "ui/kit/painted_part_accessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>

#include <algorithm>

namespace dx_finance_invoice_table {

constexpr int kIconButton = 30;
// Taken off on all four sides when a Button piece is painted: 30 - 2 * 6 leaves an icon of 18.
constexpr int kIconInset = 6;
constexpr int kIconGap = 4;
constexpr int kDossierIcon = 12;
constexpr int kDossierPadX = 8;
constexpr int kDossierPadY = 3;
/// The narrowest the flexible column gets when fixed columns widen for their pieces.
constexpr int kFlexibleFloor = 140;
/// Kept text heights, for the texts that repeat from row to row (companies, periods, labels).
constexpr int kKeptHeights = 8192;

/// The focus ring around the link that has the keyboard.
constexpr int kRingGap = 2;
constexpr qreal kRingWidth = 2;

using area::automation_finance::DxfInvoiceTable;

// ---- what a screen reader finds of the painted links

class LinkAccessible final : public KPaintedPartAccessible {
public:
    LinkAccessible(DxfInvoiceTable *table, int index) : KPaintedPartAccessible(table, index) {}

    // The number of links can fall when rows are replaced or filtered, so an interface still held
    // for a higher index turns invalid here and its name becomes empty.
    [[nodiscard]] bool isValid() const override
    {
        return table() && index() < table()->linkCount();
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        return isValid() && kind == QAccessible::Name ? table()->linkName(index()) : QString();
    }
    [[nodiscard]] QAccessible::Role role() const override { return QAccessible::Link; }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        state.focusable = true;
        if (isValid()) {
            // The widget holds the real keyboard focus and the link is just a number inside it, so
            // both have to match before this link counts as focused.
            state.focused = table()->hasFocus() && table()->focusedLink() == index();
            state.invisible = !table()->isVisible();
        }
        return state;
    }

protected:
    [[nodiscard]] QRect partRect() const override { return table()->linkRect(index()); }
    void pressPart() override { table()->pressLink(index()); }

private:
    [[nodiscard]] DxfInvoiceTable *table() const { return static_cast<DxfInvoiceTable *>(owner()); }
};

// The table: its links first, then its real children (the PDF buttons).
class TableAccessible final : public QAccessibleWidget {
public:
    explicit TableAccessible(QWidget *widget) : QAccessibleWidget(widget, QAccessible::Grouping) {}
    [[nodiscard]] int childCount() const override
    {
        return table()->linkCount() + QAccessibleWidget::childCount();
    }
    // Indexes below the link count are painted links, the rest are shifted down for the base
    // class: with 3 links, child 4 is real child 1. indexOfChild() does the reverse and must stay
    // in step with this.
    [[nodiscard]] QAccessibleInterface *child(int index) const override
    {
        const int links = table()->linkCount();
        if (index < 0)
            return nullptr;
        if (index >= links)
            return QAccessibleWidget::child(index - links);
        return m_links.at(index, [&] { return new LinkAccessible(table(), index); });
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (const int link = m_links.indexOf(child); link >= 0)
            return link < table()->linkCount() ? link : -1;
        const int own = QAccessibleWidget::indexOfChild(child);
        return own < 0 ? -1 : own + table()->linkCount();
    }
    // Screen readers ask in global coordinates, while linkRect() answers in the table's own, hence
    // the mapping. Links are tried first, then the base class looks among the real children.
    [[nodiscard]] QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = table()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < table()->linkCount(); ++i) {
            if (table()->linkRect(i).contains(local))
                return child(i);
        }
        return QAccessibleWidget::childAt(x, y);
    }

private:
    [[nodiscard]] DxfInvoiceTable *table() const
    {
        return static_cast<DxfInvoiceTable *>(widget());
    }
    mutable KChildInterfaces m_links;
};

// Qt offers a class name and takes nullptr as "not mine", going on to other factories. The widget
// check has to come before the cast, since the object arrives as a plain QObject.
QAccessibleInterface *tableFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String(DxfInvoiceTable::staticMetaObject.className()) && object &&
        object->isWidgetType())
        return new TableAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

} // namespace dx_finance_invoice_table

using namespace area::automation_finance;
namespace dft = dx_finance_invoice_table;

// Spacing is set just when it isn't zero, so other pieces keep whatever spacing the kit's font
// brings. measurePiece() keeps the result in m_fonts, and both measuring and painting use that
// kept font.
QFont area::automation_finance::dxfPieceFont(const DxfPiece &piece)
{
    QFont f = KKitStyle::font(piece.px, piece.weight);
    if (piece.letterSpacing != 0)
        f.setLetterSpacing(QFont::AbsoluteSpacing, piece.letterSpacing);
    return f;
}

// A column of zero or less is the flexible one; the others are fixed widths that may grow.
// m_widths is copied from m_columns because the parameter has been moved from by then, which
// requires m_columns to be declared first in the class.
DxfInvoiceTable::DxfInvoiceTable(QList<int> columns, int flexibleMin, QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_widths(m_columns),
      m_flexibleMin(flexibleMin)
{
    // A static initialised by a lambda, so the factory is installed when the first table is
    // constructed and not again for later ones.
    static const bool installed = [] {
        QAccessible::installFactory(dft::tableFactory);
        return true;
    }();
    Q_UNUSED(installed);
    // Without tracking, move events arrive just while a button is held, and the hand cursor over
    // links would not follow the pointer.
    setMouseTracking(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Makes layouts ask heightForWidth(), which is needed because wrapped text makes the table
    // taller as it gets narrower.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Replaces the whole content and shows all rows again, dropping an earlier showOnly(). The order
// matters: column widths need the measured pieces, and takeLinks() needs the new m_shown. Kept
// fonts, advances and text heights survive, since their keys don't depend on the rows.
void DxfInvoiceTable::setRows(QList<DxfTableRow> rows,
                              std::function<QWidget *(const QString &)> makePdf)
{
    // The pointers are QPointers because a button can be destroyed elsewhere in the meantime.
    // deleteLater() leaves the old buttons alive until control is back in the event loop, so this
    // can be called from one of their own signals.
    for (const QPointer<QWidget> &button : std::as_const(m_pdfButtons)) {
        if (button)
            button->deleteLater();
    }
    m_pdfButtons.clear();
    m_rows = std::move(rows);
    for (DxfTableRow &row : m_rows) {
        for (DxfTableCell &cell : row.cells) {
            for (DxfPiece &piece : cell.pieces)
                measurePiece(piece);
        }
    }
    takeColumnWidths();
    m_shown.clear();
    m_shown.reserve(m_rows.size());
    for (qsizetype i = 0; i < m_rows.size(); ++i)
        m_shown.append(i);
    // Both refer to places in the old list of rows: kept heights would be wrong, and a press begun
    // before the change could end on another row's link.
    m_measured.clear();
    m_pressed.reset();
    takeLinks();
    m_makePdf = std::move(makePdf);
    m_buttonsMade = false;
    // Made in place once shown: a long list of buttons moved under a styled parent would be
    // styled again with every move.
    if (isVisible())
        makeButtons();
    updateGeometry();
    update();
}

// Fills in the piece's font index, line height and natural width, meaning the width of its text on
// one line, or of the whole pill or button. Column widths, wrapping and painting rely on these, so
// it has to run before any of them.
void DxfInvoiceTable::measurePiece(DxfPiece &piece)
{
    // Packs size, weight and spacing into one number, with size and spacing in hundredths. Size
    // 12, weight 600 and spacing 0.2 give 1200, 600 and 20 in their own bit fields; a spacing of
    // -0.2 becomes 65516 through the mask, so its sign bits don't spill into the weight.
    const quint64 fontKey = (quint64(qRound(piece.px * 100)) << 32) |
                            (quint64(piece.weight) << 16) |
                            quint64(qRound(piece.letterSpacing * 100) & 0xFFFF);
    auto found = m_fontIndex.constFind(fontKey);
    if (found == m_fontIndex.constEnd()) {
        // Fonts are appended and not removed here, so an index handed to a piece stays good, and
        // so do the cache keys built from it.
        m_fonts.append(dxfPieceFont(piece));
        found = m_fontIndex.insert(fontKey, int(m_fonts.size() - 1));
    }
    piece.font = found.value();
    const QFont &f = m_fonts.at(piece.font);
    piece.line = QFontMetrics(f).height();
    const auto advance = [this, &piece, &f](const QString &text) {
        // The font index is part of the key because the same text has another width in another
        // font. The separator keeps text that ends in digits apart from the index.
        const QString key = text + QChar(0x1f) + QString::number(piece.font);
        if (const auto it = m_advances.constFind(key); it != m_advances.constEnd())
            return it.value();
        const int w = QFontMetrics(f).horizontalAdvance(text);
        m_advances.insert(key, w);
        return w;
    };
    switch (piece.kind) {
    case DxfPiece::Kind::Text:
    case DxfPiece::Kind::IconText:
    case DxfPiece::Kind::Dossier:
        piece.natural = advance(piece.text);
        break;
    case DxfPiece::Kind::Pill: {
        const QString key = QStringLiteral("pill") + QChar(0x1f) + piece.text;
        auto it = m_advances.constFind(key);
        if (it == m_advances.constEnd())
            it = m_advances.insert(key, dxfPill(piece.tone).sizeFor(piece.text).width());
        piece.natural = it.value();
        piece.line = dxfPill(piece.tone).sizeFor(QString()).height();
        break;
    }
    case DxfPiece::Kind::Button:
    case DxfPiece::Kind::Pdf:
        piece.natural = dft::kIconButton;
        break;
    }
}

// Runs once per setRows(), either right there when the table is visible or at the first show.
void DxfInvoiceTable::makeButtons()
{
    if (m_buttonsMade)
        return;
    // Set before the factory is called, so a nested call, for instance through a show event,
    // returns at once instead of making a second set of buttons.
    m_buttonsMade = true;
    if (!m_makePdf)
        return;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        if (m_rows.at(i).pdfId.isEmpty())
            continue;
        if (QWidget *button = m_makePdf(m_rows.at(i).pdfId)) {
            // Placing works in the table's coordinates, so the button must be its child.
            // setParent() also hides a widget; placeButtons() below shows it again where it has a
            // place.
            if (button->parentWidget() != this)
                button->setParent(this);
            // Keyed by the index in m_rows and not by the place on screen, so the button stays
            // with its invoice when showOnly() changes what is shown.
            m_pdfButtons.insert(i, button);
        }
    }
    placeButtons();
}

void DxfInvoiceTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    makeButtons();
}

QStringList DxfInvoiceTable::rowNames() const
{
    QStringList out;
    for (const qsizetype i : m_shown) {
        if (!m_rows.at(i).name.isEmpty())
            out << m_rows.at(i).name;
    }
    return out;
}

// Starts again from the given widths, then widens fixed columns until pieces that can't wrap fit.
// Widths never fall below the given ones, and new rows with shorter texts let a column shrink
// back.
void DxfInvoiceTable::takeColumnWidths()
{
    m_widths = m_columns;
    // Over every row, not only the shown ones: a sub-tab switch keeps the columns where they
    // stand.
    for (const DxfTableRow &row : std::as_const(m_rows)) {
        for (int c = 0; c < row.cells.size() && c < m_widths.size(); ++c) {
            // The flexible column is skipped: it takes what the others leave, as worked out in
            // columnsAt().
            if (m_columns.at(c) <= 0)
                continue;
            const DxfTableCell &cell = row.cells.at(c);
            for (const DxfPiece &piece : cell.pieces) {
                int whole = 0;
                switch (piece.kind) {
                case DxfPiece::Kind::Text:
                    // Wrapping text asks for nothing, as it can fold into more lines; zero means
                    // "no demand" in the check after the switch.
                    whole = piece.oneLine ? piece.natural : 0;
                    break;
                case DxfPiece::Kind::IconText:
                    // The icon size falls back to the text size plus one, so text of 12 gets an
                    // icon of 13. pieceHeight() and paintEvent() repeat this rule and have to
                    // change with it.
                    whole = piece.oneLine ? (piece.iconPx > 0 ? piece.iconPx : int(piece.px) + 1) +
                                                dft::kIconGap + piece.natural
                                          : 0;
                    break;
                case DxfPiece::Kind::Pill:
                case DxfPiece::Kind::Button:
                case DxfPiece::Kind::Pdf:
                    whole = piece.natural;
                    break;
                case DxfPiece::Kind::Dossier:
                    // For a text 50 wide this is 2 * 8 + 12 + 4 + 50 = 82, before the cell padding
                    // and indent are added. pieceWidth() uses the same sum.
                    whole =
                        2 * dft::kDossierPadX + dft::kDossierIcon + dft::kIconGap + piece.natural;
                    break;
                }
                if (whole > 0)
                    m_widths[c] = std::max(m_widths.at(c), whole + 2 * kCellPad + cell.indent);
            }
        }
    }
}

int DxfInvoiceTable::flexibleFloor() const
{
    // The room a widened column takes comes out of the flexible column first (its text is cut
    // with "…" anyway), down to a floor; only past that does the table grow.
    int grown = 0;
    for (int c = 0; c < m_widths.size(); ++c)
        grown += m_widths.at(c) - m_columns.at(c);
    // With a minimum of 200, columns grown by 30 leave 170, and columns grown by 100 leave 140
    // rather than 100. A minimum already under 140, say 120, is itself the floor and gives nothing
    // away.
    return std::max(std::min(m_flexibleMin, dft::kFlexibleFloor), m_flexibleMin - grown);
}

// Width below which the columns no longer fit. The flexible column enters through its floor, so
// its own zero or negative entry is counted as nothing: 200 with columns of 100, 0 and 80 makes
// 380.
int DxfInvoiceTable::neededWidth() const
{
    int w = flexibleFloor();
    for (const int c : m_widths)
        w += std::max(c, 0);
    return w;
}

// Gives left edge and width per column. Fixed 100 and 80 around a flexible one in a width of 500
// give (0, 100), (100, 320) and (420, 80). In a width too small for the floor the columns keep
// their size and run past the right edge.
QList<std::pair<int, int>> DxfInvoiceTable::columnsAt(int width) const
{
    int fixed = 0;
    for (const int c : m_widths)
        fixed += c;
    const int flexible = std::max(flexibleFloor(), width - fixed);
    QList<std::pair<int, int>> out;
    int x = 0;
    for (const int c : m_widths) {
        const int w = c > 0 ? c : flexible;
        out.append({x, w});
        x += w;
    }
    return out;
}

// Text that needs no wrapping answers with the kept line height, without building a key or
// metrics. Otherwise the word-wrapped height is measured with the same font and wrap flag that
// paintEvent() uses for Text pieces; if the two differ, lines get cut or gaps appear.
int DxfInvoiceTable::textHeight(const DxfPiece &piece, int width) const
{
    if (piece.oneLine || piece.text.isEmpty() || piece.natural <= width)
        return piece.line;
    const QString key = piece.text + QChar(0x1f) + QString::number(piece.font) + QChar(0x1f) +
                        QString::number(width);
    if (const auto it = m_textHeights.constFind(key); it != m_textHeights.constEnd())
        return it.value();
    // The rectangle is made far taller than any text needs, so the width alone decides where lines
    // break.
    const int h = QFontMetrics(m_fonts.at(piece.font))
                      .boundingRect(QRect(0, 0, width, 1 << 20), Qt::TextWordWrap, piece.text)
                      .height();
    // The width is part of the key, so resizing adds entries for the same texts. At the limit the
    // whole store is dropped and fills again as heights are asked for.
    if (m_textHeights.size() >= dft::kKeptHeights)
        m_textHeights.clear();
    m_textHeights.insert(key, h);
    return h;
}

int DxfInvoiceTable::pieceHeight(const DxfPiece &piece, int width) const
{
    switch (piece.kind) {
    case DxfPiece::Kind::Text:
        return textHeight(piece, width);
    case DxfPiece::Kind::IconText: {
        const int icon = piece.iconPx > 0 ? piece.iconPx : int(piece.px) + 1;
        // Text gets what the icon and gap leave: in 120 with an icon of 13 it wraps at 103. The
        // lower limit of 1 keeps the width positive in a very narrow column.
        return std::max(icon, textHeight(piece, std::max(1, width - icon - dft::kIconGap)));
    }
    case DxfPiece::Kind::Pill:
        return piece.line;
    case DxfPiece::Kind::Dossier:
        return std::max(dft::kDossierIcon, piece.line) + 2 * dft::kDossierPadY;
    case DxfPiece::Kind::Button:
    case DxfPiece::Kind::Pdf:
        return dft::kIconButton;
    }
    return 0;
}

// Texts take the full width so that wrapping and elision have the whole column, and their
// alignment is left to painting. Pills and dossiers shrink to their content, which also keeps
// their clickable area to what is seen.
int DxfInvoiceTable::pieceWidth(const DxfPiece &piece, int width) const
{
    switch (piece.kind) {
    case DxfPiece::Kind::Text:
    case DxfPiece::Kind::IconText:
        return width;
    case DxfPiece::Kind::Pill:
        return std::min(width, piece.natural);
    case DxfPiece::Kind::Dossier:
        return std::min(width,
                        2 * dft::kDossierPadX + dft::kDossierIcon + dft::kIconGap + piece.natural);
    case DxfPiece::Kind::Button:
    case DxfPiece::Kind::Pdf:
        return dft::kIconButton;
    }
    return width;
}

// Tops, heights and total for a width, computed when first asked for. The reference points into
// m_measured, so it holds until a call with a new width or a clear; callers read from it at once
// and don't keep it. Whatever changes the rows or m_shown has to clear the list.
const DxfInvoiceTable::Measured &DxfInvoiceTable::measured(int width) const
{
    for (const Measured &kept : m_measured) {
        if (kept.width == width)
            return kept;
    }
    Measured m;
    m.width = width;
    const QList<std::pair<int, int>> columns = columnsAt(width);
    m.tops.reserve(m_shown.size());
    m.heights.reserve(m_shown.size());
    for (const qsizetype shown : m_shown) {
        const DxfTableRow &row = m_rows.at(shown);
        int high = 0;
        for (int c = 0; c < row.cells.size() && c < columns.size(); ++c) {
            const DxfTableCell &cell = row.cells.at(c);
            // Must match the inner width in layoutRow(), or rows would be measured for other line
            // breaks than the ones painted.
            const int inner = std::max(1, columns.at(c).second - 2 * kCellPad - cell.indent);
            int h = 0;
            // Gaps go between pieces and not before the first: heights of 16 and 14 add up to 30
            // plus one kPieceGap. The tallest cell then sets the row's height.
            for (const DxfPiece &piece : cell.pieces)
                h += pieceHeight(piece, inner) + (h > 0 ? kPieceGap : 0);
            high = std::max(high, h);
        }
        m.tops.append(m.total);
        m.heights.append(high + 2 * kCellPad);
        m.total += high + 2 * kCellPad;
    }
    // Layouts may ask for the height at one width while painting uses another, so a few are kept
    // side by side. The oldest goes first when a new one comes.
    constexpr qsizetype kWidthsKept = 3;
    if (m_measured.size() >= kWidthsKept)
        m_measured.removeFirst();
    m_measured.append(std::move(m));
    return m_measured.last();
}

int DxfInvoiceTable::heightForWidth(int width) const
{
    return measured(width).total;
}

// Asking for columns at width 0 forces the flexible one to its floor, and the right edge of the
// last column is then the narrowest full width. The height is for the present width if that is
// larger, since that is where the text will wrap.
QSize DxfInvoiceTable::sizeHint() const
{
    int w = 0;
    for (const auto &[x, cw] : columnsAt(0))
        w = x + cw;
    return {w, heightForWidth(std::max(width(), w))};
}

// Lets a layout make the table narrower than its columns need, instead of the table forcing its
// surroundings wider.
QSize DxfInvoiceTable::minimumSizeHint() const
{
    return {0, 0};
}

QRect DxfInvoiceTable::rowRect(int row) const
{
    const Measured &m = measured(width());
    if (row < 0 || row >= m.tops.size())
        return {};
    return {0, m.tops.at(row), width(), m.heights.at(row)};
}

// The last row whose top isn't below y. With tops 0, 40 and 90 and a last height of 30, y = 40
// gives row 1, while y = 125 passes the bottom at 120 and gives -1, as does a negative y.
int DxfInvoiceTable::rowAt(int y) const
{
    const Measured &m = measured(width());
    const auto it = std::upper_bound(m.tops.begin(), m.tops.end(), y);
    const int row = int(it - m.tops.begin()) - 1;
    if (row < 0 || row >= m.tops.size() || y >= m.tops.at(row) + m.heights.at(row))
        return -1;
    return row;
}

// One list of rectangles per cell and one rectangle per piece, in the same order as the row's
// data, so column and piece numbers fit both. A row out of range yields an empty list, which
// pieceRect() and pieceAt() turn into "nothing there".
QList<QList<QRect>> DxfInvoiceTable::layoutRow(int row) const
{
    QList<QList<QRect>> out;
    const QRect box = rowRect(row);
    if (box.isEmpty())
        return out;
    const DxfTableRow &r = m_rows.at(m_shown.at(row));
    const QList<std::pair<int, int>> columns = columnsAt(width());
    for (int c = 0; c < r.cells.size(); ++c) {
        QList<QRect> rects;
        if (c >= columns.size()) {
            out.append(rects);
            continue;
        }
        const DxfTableCell &cell = r.cells.at(c);
        const int left = columns.at(c).first + kCellPad + cell.indent;
        const int inner = std::max(1, columns.at(c).second - 2 * kCellPad - cell.indent);
        QList<int> heights;
        int total = 0;
        for (const DxfPiece &piece : cell.pieces) {
            heights.append(pieceHeight(piece, inner));
            total += heights.last() + (heights.size() > 1 ? kPieceGap : 0);
            rects.append(QRect());
        }
        // The stack stands in the middle of the row's height; the amounts' column on the right.
        int y = box.top() + (box.height() - total) / 2;
        // The last column but one is set to the right. A pill 40 wide in an inner width of 100
        // starts 60 further in; texts fill the width anyway and get their right alignment in
        // paintEvent().
        const bool right = c == columns.size() - 2;
        for (int i = 0; i < cell.pieces.size(); ++i) {
            const int w = pieceWidth(cell.pieces.at(i), inner);
            const int x = right ? left + inner - w : left;
            rects[i] = QRect(x, y, w, heights.at(i));
            y += heights.at(i) + kPieceGap;
        }
        out.append(rects);
    }
    return out;
}

QRect DxfInvoiceTable::pieceRect(int row, int column, int piece) const
{
    const QList<QList<QRect>> rects = layoutRow(row);
    if (column < 0 || column >= rects.size() || piece < 0 || piece >= rects.at(column).size())
        return {};
    return rects.at(column).at(piece);
}

// The row in the answer is a place among the shown rows, so it has to go through m_shown before it
// is used on m_rows. Gaps between pieces and cell padding hit nothing.
std::optional<std::tuple<int, int, int>> DxfInvoiceTable::pieceAt(QPoint pos) const
{
    const int row = rowAt(pos.y());
    if (row < 0)
        return std::nullopt;
    const QList<QList<QRect>> rects = layoutRow(row);
    for (int c = 0; c < rects.size(); ++c) {
        for (int i = 0; i < rects.at(c).size(); ++i) {
            if (rects.at(c).at(i).contains(pos))
                return std::tuple{row, c, i};
        }
    }
    return std::nullopt;
}

std::optional<DxfLink> DxfInvoiceTable::linkAt(QPoint pos) const
{
    const auto at = pieceAt(pos);
    if (!at)
        return std::nullopt;
    const auto [row, column, piece] = *at;
    return m_rows.at(m_shown.at(row)).cells.at(column).pieces.at(piece).link;
}

// Moves the real buttons onto the space the layout keeps for their Pdf pieces. They don't follow
// the painted rows by themselves, so this has to run after a change of size or of shown rows.
void DxfInvoiceTable::placeButtons()
{
    if (m_pdfButtons.isEmpty())
        return;
    // Turns m_shown around, from index in m_rows to place on screen: with rows 2 and 5 shown, row
    // 5 stands at place 1. A button whose row isn't listed finds no place and is hidden below.
    QHash<qsizetype, int> places;
    for (int i = 0; i < m_shown.size(); ++i) {
        if (m_pdfButtons.contains(m_shown.at(i)))
            places.insert(m_shown.at(i), i);
    }
    for (auto it = m_pdfButtons.constBegin(); it != m_pdfButtons.constEnd(); ++it) {
        QWidget *button = it.value();
        if (!button)
            continue;
        QRect place;
        if (const auto at = places.constFind(it.key()); at != places.constEnd()) {
            const int row = at.value();
            const QList<QList<QRect>> rects = layoutRow(row);
            const DxfTableRow &r = m_rows.at(it.key());
            for (int c = 0; c < rects.size() && place.isNull(); ++c) {
                const QList<DxfPiece> &pieces = r.cells.at(c).pieces;
                for (int i = 0; i < pieces.size(); ++i) {
                    if (pieces.at(i).kind == DxfPiece::Kind::Pdf) {
                        place = rects.at(c).at(i);
                        break;
                    }
                }
            }
        }
        button->setGeometry(place);
        button->setVisible(!place.isNull());
    }
}

// Takes indexes into the rows of the last setRows() and shows them in the order given; those out
// of range are dropped. Links are listed again because their row numbers are places among the
// shown rows.
void DxfInvoiceTable::showOnly(const QList<qsizetype> &rows)
{
    m_shown.clear();
    for (const qsizetype i : rows) {
        if (i >= 0 && i < m_rows.size())
            m_shown.append(i);
    }
    m_measured.clear();
    m_pressed.reset();
    takeLinks();
    updateGeometry();
    placeButtons();
    update();
}

// Lists the links row by row, then by column and piece, which is the order Tab follows and a
// screen reader counts in.
void DxfInvoiceTable::takeLinks()
{
    m_links.clear();
    for (int row = 0; row < m_shown.size(); ++row) {
        const DxfTableRow &r = m_rows.at(m_shown.at(row));
        for (int c = 0; c < r.cells.size(); ++c) {
            for (int i = 0; i < r.cells.at(c).pieces.size(); ++i) {
                if (r.cells.at(c).pieces.at(i).link)
                    m_links.append({row, c, i});
            }
        }
    }
    // Keeps the focused number within the new list: link 5 becomes 2 when three links remain, and
    // -1, meaning none yet, stays -1.
    m_focusedLink = m_links.isEmpty() ? -1 : std::min(m_focusedLink, int(m_links.size()) - 1);
    setFocusPolicy(m_links.isEmpty() ? Qt::NoFocus : Qt::StrongFocus);
    // A table without links can't take focus, so one that has it passes it on. The focused link is
    // already -1 here, which makes focusNextPrevChild() skip its own walk and go to the base
    // class.
    if (m_links.isEmpty() && hasFocus())
        focusNextPrevChild(true);
}

QString DxfInvoiceTable::linkName(int index) const
{
    if (index < 0 || index >= m_links.size())
        return {};
    const auto [row, column, piece] = m_links.at(index);
    return m_rows.at(m_shown.at(row)).cells.at(column).pieces.at(piece).text;
}

QRect DxfInvoiceTable::linkRect(int index) const
{
    if (index < 0 || index >= m_links.size())
        return {};
    const auto [row, column, piece] = m_links.at(index);
    return pieceRect(row, column, piece);
}

// The way in for both the keyboard and a screen reader's press; an index that no longer exists
// does nothing.
void DxfInvoiceTable::pressLink(int index)
{
    if (index < 0 || index >= m_links.size())
        return;
    const auto [row, column, piece] = m_links.at(index);
    // A copy, not a reference: a slot on linkTapped may call setRows(), which replaces the very
    // piece the link was read from.
    const std::optional<DxfLink> link =
        m_rows.at(m_shown.at(row)).cells.at(column).pieces.at(piece).link;
    if (link)
        Q_EMIT linkTapped(*link);
}

void DxfInvoiceTable::focusLink(int index)
{
    if (index < 0 || index >= m_links.size())
        return;
    m_focusedLink = index;
    const QRect ring = linkRect(index);
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        auto *scroll = qobject_cast<QScrollArea *>(up);
        // Takes the nearest scroll area whose content has the table somewhere inside. The ancestor
        // check is also what mapTo() needs, as it maps to a parent up the chain.
        if (!scroll || !scroll->widget() || !scroll->widget()->isAncestorOf(this))
            continue;
        const QPoint centre = mapTo(scroll->widget(), ring.center());
        // The margins reach from the link's centre past its edges: half its size plus the padding,
        // so the whole link and its ring come into view and not just the middle.
        scroll->ensureVisible(centre.x(), centre.y(), ring.width() / 2 + kCellPad,
                              ring.height() / 2 + kCellPad);
        break;
    }
    update();
    if (QAccessible::isActive()) {
        QAccessibleEvent focused(this, QAccessible::Focus);
        // The link's number serves directly as the child number because TableAccessible puts links
        // before the real children.
        focused.setChild(index);
        QAccessible::updateAccessibility(&focused);
    }
}

void DxfInvoiceTable::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    if (m_links.isEmpty())
        return;
    // Tab enters at the first link and Shift+Tab at the last, so the walk continues in the
    // direction it came from. Other reasons, such as the window becoming active again, return to
    // the link that had the focus before.
    if (event->reason() == Qt::BacktabFocusReason)
        focusLink(int(m_links.size()) - 1);
    else if (event->reason() == Qt::TabFocusReason || m_focusedLink < 0)
        focusLink(0);
    else
        focusLink(m_focusedLink);
}

void DxfInvoiceTable::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // Repaints without the ring, which is drawn just while the table has the focus. The focused
    // number is kept for the next time.
    update();
}

bool DxfInvoiceTable::focusNextPrevChild(bool next)
{
    // Tab walks the links first; past the last (or before the first) the focus moves on.
    if (hasFocus() && m_focusedLink >= 0) {
        // With three links, Tab on link 2 would lead to 3 and Shift+Tab on link 0 to -1; both fall
        // outside the list and go to the base class, which moves the focus to another widget.
        const int to = m_focusedLink + (next ? 1 : -1);
        if (to >= 0 && to < m_links.size()) {
            focusLink(to);
            return true;
        }
    }
    return QWidget::focusNextPrevChild(next);
}

void DxfInvoiceTable::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if ((key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) &&
        m_focusedLink >= 0) {
        pressLink(m_focusedLink);
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DxfInvoiceTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    placeButtons();
}

bool DxfInvoiceTable::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        if (const auto at = pieceAt(help->pos())) {
            const auto [row, column, index] = *at;
            const DxfPiece &piece = m_rows.at(m_shown.at(row)).cells.at(column).pieces.at(index);
            // An icon button paints no text, so its text is offered as the tooltip. Elsewhere an
            // open tooltip is hidden.
            if (piece.kind == DxfPiece::Kind::Button && !piece.text.isEmpty()) {
                QToolTip::showText(help->globalPos(), piece.text.toHtmlEscaped(), this);
                return true;
            }
        }
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}

// Remembers the pressed link and waits for the release. Presses that don't start on a link go to
// the base class, which ignores them so that a parent widget can handle them.
void DxfInvoiceTable::mousePressEvent(QMouseEvent *event)
{
    m_pressed.reset();
    if (event->button() == Qt::LeftButton) {
        if (const auto at = pieceAt(event->position().toPoint())) {
            const auto [row, column, index] = *at;
            if (m_rows.at(m_shown.at(row)).cells.at(column).pieces.at(index).link)
                m_pressed = at;
        }
    }
    if (!m_pressed)
        QWidget::mousePressEvent(event);
}

void DxfInvoiceTable::mouseReleaseEvent(QMouseEvent *event)
{
    // Taken out and cleared first, so that no way out of this method leaves an old press behind
    // for the next release.
    const auto pressed = m_pressed;
    m_pressed.reset();
    if (!pressed || event->button() != Qt::LeftButton) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // Sliding off the link before letting go cancels the tap, since row, column and piece must all
    // be the same as at the press.
    if (pieceAt(event->position().toPoint()) != pressed)
        return;
    // Moves the keyboard's place to the tapped link, so Tab goes on from there.
    const qsizetype tapped = m_links.indexOf(*pressed);
    if (tapped >= 0)
        m_focusedLink = int(tapped);
    const auto [row, column, index] = *pressed;
    // Copied before the signal for the same reason as in pressLink().
    const std::optional<DxfLink> link =
        m_rows.at(m_shown.at(row)).cells.at(column).pieces.at(index).link;
    if (link)
        Q_EMIT linkTapped(*link);
}

void DxfInvoiceTable::mouseMoveEvent(QMouseEvent *event)
{
    const bool over = linkAt(event->position().toPoint()).has_value();
    if (over)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    QWidget::mouseMoveEvent(event);
}

void DxfInvoiceTable::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRect clip = event->rect();
    // Starts at the row under the top of the area to repaint and stops at the first row below it,
    // so a long table doesn't paint rows that are out of view. Where no row is found, -1 becomes
    // row 0.
    const int first = std::max(0, rowAt(clip.top()));
    for (int row = first; row < m_shown.size(); ++row) {
        const QRect box = rowRect(row);
        if (box.top() > clip.bottom())
            break;
        const DxfTableRow &r = m_rows.at(m_shown.at(row));
        p.fillRect(box, r.fill.isValid() ? r.fill : palette::kWhite);
        if (r.rule)
            p.fillRect(QRect(box.left(), box.bottom(), box.width(), 1), palette::kBorder);
        const QList<QList<QRect>> rects = layoutRow(row);
        for (int c = 0; c < rects.size(); ++c) {
            const QList<DxfPiece> &pieces = r.cells.at(c).pieces;
            const bool right = c == rects.size() - 2;
            for (int i = 0; i < pieces.size(); ++i) {
                const DxfPiece &piece = pieces.at(i);
                const QRect at = rects.at(c).at(i);
                switch (piece.kind) {
                case DxfPiece::Kind::Text: {
                    const QFont &f = m_fonts.at(piece.font);
                    p.setFont(f);
                    p.setPen(piece.color);
                    const Qt::Alignment align = right ? Qt::AlignRight : Qt::AlignLeft;
                    if (piece.oneLine) {
                        // Cut to the column with "…", since one-line text isn't wrapped and the
                        // flexible column may be narrower than its text.
                        const QString shown =
                            QFontMetrics(f).elidedText(piece.text, Qt::ElideRight, at.width());
                        p.drawText(at, int(align | Qt::AlignVCenter), shown);
                    } else {
                        // Drawn in the rectangle whose width textHeight() wrapped for, so the
                        // lines break where they were measured.
                        p.drawText(at, int(align | Qt::AlignTop) | Qt::TextWordWrap, piece.text);
                    }
                    break;
                }
                case DxfPiece::Kind::IconText: {
                    const int icon = piece.iconPx > 0 ? piece.iconPx : int(piece.px) + 1;
                    KKitStyle::paintIcon(
                        p, QRectF(at.left(), at.top() + (at.height() - icon) / 2.0, icon, icon),
                        KKitStyle::icon(piece.icon),
                        piece.iconColor.isValid() ? piece.iconColor : piece.color);
                    p.setFont(m_fonts.at(piece.font));
                    p.setPen(piece.color);
                    p.drawText(at.adjusted(icon + dft::kIconGap, 0, 0, 0),
                               int(Qt::AlignLeft | Qt::AlignVCenter) |
                                   (piece.oneLine ? 0 : int(Qt::TextWordWrap)),
                               piece.text);
                    break;
                }
                case DxfPiece::Kind::Pill:
                    kPaintChip(p, at, dxfPill(piece.tone), piece.text);
                    break;
                case DxfPiece::Kind::Dossier: {
                    p.fillRect(at, palette::kDossier.bg);
                    const QRect inner = at.adjusted(dft::kDossierPadX, dft::kDossierPadY,
                                                    -dft::kDossierPadX, -dft::kDossierPadY);
                    KKitStyle::paintIcon(
                        p,
                        QRectF(inner.left(),
                               inner.top() + (inner.height() - dft::kDossierIcon) / 2.0,
                               dft::kDossierIcon, dft::kDossierIcon),
                        KKitStyle::icon(QStringLiteral("folder_open")), palette::kDossier.fg);
                    p.setFont(m_fonts.at(piece.font));
                    p.setPen(palette::kDossier.fg);
                    p.drawText(inner.adjusted(dft::kDossierIcon + dft::kIconGap, 0, 0, 0),
                               int(Qt::AlignLeft | Qt::AlignVCenter), piece.text);
                    break;
                }
                case DxfPiece::Kind::Button:
                    KKitStyle::paintIcon(p,
                                         QRectF(at).adjusted(dft::kIconInset, dft::kIconInset,
                                                             -dft::kIconInset, -dft::kIconInset),
                                         KKitStyle::icon(piece.icon), piece.color);
                    break;
                // Nothing is painted here: the layout just keeps the space, and the real button
                // stands on it.
                case DxfPiece::Kind::Pdf:
                    break;
                }
            }
        }
    }
    // Drawn after all the rows, because the ring reaches 2 pixels outside the link and the fill of
    // the next row could otherwise cover part of it. A link of 100 by 20 gets a ring of 104 by 24.
    if (hasFocus() && m_focusedLink >= 0) {
        const QRect ring =
            linkRect(m_focusedLink)
                .adjusted(-dft::kRingGap, -dft::kRingGap, dft::kRingGap, dft::kRingGap);
        if (ring.intersects(clip)) {
            p.setPen(QPen(palette::kBrand, dft::kRingWidth));
            p.setBrush(Qt::NoBrush);
            p.drawRoundedRect(QRectF(ring).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        }
    }
}
