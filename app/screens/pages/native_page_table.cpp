/*
 * Lays out, paints and hit-tests a table as one widget: columns with header buttons when wide, a
 * card per row when narrow. Row heights are first guessed from text lengths and cached per width;
 * `box` measures a row exactly once it is painted, clicked or looked up, and corrects the tops of
 * the rows after it. Painting and mouse handling read the same boxes, so what is drawn and what is
 * hit agree. Layout and painting share spacing and line wrapping, and a change to one side needs
 * the matching change in the other. Links, row actions and sorting leave through the hooks.
 */
#include "screens/pages/native_page_table.h"
#include "core/json_read.h"

#include "screens/pages/native_page_table_model.h"
#include "screens/pages/pages_type.h"
#include "ui/kit/shaped_line.h"
#include "ui/theme/icons.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QToolButton>

#include <algorithm>
#include <cmath>

namespace native_page_table {

constexpr int kPad = 8;
constexpr int kRowPad = 10;
// Width kept free at the right of every wide row when at least one row has actions, so the columns
// line up across rows.
constexpr int kSlot = 40;
constexpr int kCardPad = 12;
constexpr int kCardGap = 8;
// The widest a rich text pair gets on a card; a narrower card gives it the whole inner width.
constexpr int kRichBlock = 230;
constexpr int kBadgeHeight = 22;
constexpr int kProgress = 4;
constexpr int kMenuSide = 32;

QFont sized(QFont font, qreal px, QFont::Weight weight)
{
    font.setPixelSize(qRound(px));
    font.setWeight(weight);
    return font;
}

// Takes the first letter of at most two words: "north east depot" gives "NE", and a blank name
// gives an empty text.
QString initials(const QString &name)
{
    QString out;
    for (const QString &part : name.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        out += part.at(0).toUpper();
        if (out.size() == 2)
            break;
    }
    return out;
}

} // namespace native_page_table

using namespace native_page_table;

// Breaks `text` into trimmed lines of at most `width`; a `maxLines` of 0 means no limit. `shaped`
// is filled only when the layout can be drawn in place of the strings, and is otherwise left as
// the caller passed it.
QStringList NativePageTable::wrapLines(const QString &text, const QFont &font, double width,
                                       int maxLines, std::shared_ptr<const QTextLayout> *shaped)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    auto layout = std::make_shared<QTextLayout>(text, font);
    layout->setCacheEnabled(true);
    layout->beginLayout();
    bool fits = true;
    for (;;) {
        QTextLine line = layout->createLine();
        // An invalid line means the whole text has been consumed.
        if (!line.isValid())
            break;
        line.setLineWidth(std::max(1.0, width));
        // A word too long to break can stick out of its line; such a layout must not be reused, as
        // the text would run over its cell.
        fits = fits && line.naturalTextWidth() <= width;
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    layout->endLayout();
    if (maxLines > 0 && lines.size() > maxLines) {
        // The overflow is joined before eliding, so the last line is filled up to its ellipsis:
        // with four lines and a limit of two, lines two to four become one elided line.
        QString last = lines.mid(maxLines - 1).join(QString());
        lines = lines.mid(0, maxLines - 1);
        lines.append(QFontMetricsF(font).elidedText(last.simplified(), Qt::ElideRight, width));
    }
    for (QString &line : lines)
        line = line.trimmed();
    // Reuse needs a single line that fits and that neither trimming nor eliding has changed;
    // otherwise the layout would show something other than `lines`.
    if (lines.size() == 1 && fits && lines.first() == text && KShapedLine::drawnAsItStands(text))
        *shaped = std::move(layout);
    return lines;
}

// Builds per-column and per-row lists that run parallel to `m_columns` and `m_rows` and are read
// by index everywhere else, so none of them may be filled with gaps. Layout waits until a width is
// known.
NativePageTable::NativePageTable(QList<area::pages::NativePageColumn> columns,
                                 QList<kjson::Object> rows, QStringList marks, Hooks hooks,
                                 QWidget *parent)
    : QWidget(parent), m_columns(std::move(columns)), m_rows(std::move(rows)),
      m_marks(std::move(marks)), m_hooks(std::move(hooks))
{
    setObjectName(QStringLiteral("np-table"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // The card title is the first primary column, or column 0 when none is marked.
    m_titleColumn = 0;
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].primary) {
            m_titleColumn = i;
            break;
        }
    }
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].kind == u"badge") {
            m_badgeColumn = i;
            break;
        }
    }
    makeFaces();
    for (const area::pages::NativePageColumn &column : m_columns) {
        m_columnKeys.append(column.key);
        // A wrapping column gets 0, no line limit; the others stop at two lines.
        m_looks.append({column.kind, npt::alignment(column), column.wrap ? 0 : 2, column.bold});
    }
    for (int r = 0; r < m_rows.size(); ++r) {
        const kjson::Object &row = m_rows[r];
        // Menus and cells are named by different ids. A row in position 3 with the key "a7" and no
        // "id" has the menu id "3" and the cell id "a7"; without a "key" both are the same.
        QString menuId = kjson::plainStr(kjson::at(row, "id"));
        if (menuId.isEmpty())
            menuId = QString::number(r);
        QString id = kjson::plainStr(kjson::at(row, "key"));
        m_ids.append(id.isEmpty() ? menuId : id);
        m_menuIds.append(menuId);
        // A row has actions when its list holds a map (`kjson::objects` would copy them all).
        const kjson::Array *actions = kjson::arr(kjson::at(row, "actions"));
        m_hasActions.append(
            actions && std::any_of(actions->begin(), actions->end(),
                                   [](const kjson::Value &action) { return action.is_object(); }));
        // One row with actions is enough to reserve the slot for the whole table.
        m_actionsSlot = m_actionsSlot || m_hasActions.last();
    }
    const QFont bold = sized(font(), pages_type::kNativePageTableBoldPx, QFont::Bold);
    for (int i = 0; i < m_columns.size(); ++i) {
        const area::pages::NativePageColumn &column = m_columns[i];
        auto *header = new QToolButton(this);
        header->setObjectName(QStringLiteral("np_sort_") + column.key);
        header->setAutoRaise(true);
        header->setFont(bold);
        header->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // A header that does not sort lets the mouse through, so it never emits `clicked` yet
        // keeps the look of an enabled button.
        if (!column.sortable)
            header->setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(header, &QToolButton::clicked, this, [this, i] {
            if (m_hooks.sort)
                m_hooks.sort(m_columns.at(i));
        });
        // Headers stay hidden until `relayout` knows whether the table is wide.
        header->hide();
        m_headers.append(header);
    }
}

// Given widths are taken first, negative ones as 0, and the flexible columns share the rest by
// weight. At 800 with the slot of 40, a given 160 and flexes 1 and 2, the rest is 600 and the
// shares are 200 and 400.
QList<double> NativePageTable::columnWidths(const QList<area::pages::NativePageColumn> &columns,
                                            double width, bool actionsSlot)
{
    double fixed = actionsSlot ? kSlot : 0;
    qint64 flexTotal = 0;
    QList<std::optional<double>> given;
    QList<qint64> flexes;
    for (const area::pages::NativePageColumn &column : columns) {
        const std::optional<double> &w = column.width;
        given.append(w);
        const qint64 flex = column.flex;
        flexes.append(flex);
        if (w)
            fixed += std::max(0.0, *w);
        else
            flexTotal += flex;
    }
    // When the given widths already use up the table, the flexible columns get 0 rather than a
    // negative width.
    const double rest = std::max(0.0, width - fixed);
    QList<double> out;
    for (int i = 0; i < columns.size(); ++i) {
        if (given[i])
            out.append(std::max(0.0, *given[i]));
        else
            out.append(flexTotal > 0 ? rest * double(flexes[i]) / double(flexTotal) : 0.0);
    }
    return out;
}

// Works out each font with its line height and average glyph width once, because the height
// guesses need them for every row. The glyph width is at least 1, so a guess never counts a text
// as having no width.
void NativePageTable::makeFaces()
{
    auto face = [this](qreal px, QFont::Weight weight) {
        Face out;
        out.font = sized(font(), px, weight);
        const QFontMetricsF metrics(out.font);
        out.line = metrics.lineSpacing();
        out.glyph = std::max(1.0, metrics.averageCharWidth());
        return out;
    };
    m_faces.text = face(pages_type::kNativePageTableTextPx, QFont::Normal);
    m_faces.bold = face(pages_type::kNativePageTableBoldPx, QFont::Bold);
    m_faces.main = face(pages_type::kNativePageTableMainPx, QFont::Bold);
    m_faces.small = face(pages_type::kNativePageTableSmallPx, QFont::Normal);
    m_faces.label = face(pages_type::kNativePageTableLabelPx, QFont::Normal);
    m_faces.value = face(pages_type::kNativePageTableValuePx, QFont::DemiBold);
    m_faces.badge = face(pages_type::kNativePageTableBadgePx, QFont::Bold);
}

void NativePageTable::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Cached heights, wrapped lines and shaped layouts all depend on the font, so they are dropped
    // together; the counter must go back to 0 with the layouts it counts.
    if (event->type() == QEvent::FontChange) {
        makeFaces();
        m_geometry.clear();
        m_lines.clear();
        m_shapedCount = 0;
        updateGeometry();
        update();
    }
}

namespace native_page_table {

/// The lines a text of `length` characters takes at `width`, guessed.
double lineCount(qsizetype length, double glyph, double width, int maxLines)
{
    if (length == 0)
        return 0;
    // For example, 50 characters of 7 at a width of 100 make 350 / 100, rounded up to 4 lines, and
    // a `maxLines` of 2 cuts that to 2.
    double lines = std::max(1.0, std::ceil(double(length) * glyph / std::max(1.0, width)));
    if (maxLines > 0)
        lines = std::min(lines, double(maxLines));
    return lines;
}

} // namespace native_page_table

// The result is a reference into the cache: use it at once, since a later call may drop its shaped
// layout.
const NativePageTable::Lines &NativePageTable::lines(const QString &text, const QFont &font,
                                                     double width, int maxLines) const
{
    // Measuring a row shapes its texts; painting it draws the same lines, a one-line text from
    // the same shaping. The shaped layouts of a few screens are kept (1–2 KB each).
    constexpr int kShapedKept = 512;
    LinesKey key{text, font.pixelSize(), int(font.weight()), width, maxLines};
    auto found = m_lines.find(key);
    if (found != m_lines.end())
        return *found;
    // At the limit all layouts go at once, but the wrapped strings stay. An entry without its
    // layout is still a hit, and `paintCell` then draws its strings instead.
    if (m_shapedCount >= kShapedKept) {
        for (Lines &entry : m_lines)
            entry.shaped.reset();
        m_shapedCount = 0;
    }
    Lines made;
    made.lines = wrapLines(text, font, width, maxLines, &made.shaped);
    m_shapedCount += made.shaped ? 1 : 0;
    return *m_lines.insert(std::move(key), std::move(made));
}

// Exact counting wraps the text through the cache that painting reads later; the guess only
// divides lengths and shapes nothing.
double NativePageTable::lineCount(const QString &text, const Face &face, double width, int maxLines,
                                  bool exact) const
{
    if (text.isEmpty())
        return 0;
    if (exact)
        return double(lines(text, face.font, width, maxLines).lines.size());
    return native_page_table::lineCount(text.size(), face.glyph, width, maxLines);
}

// The branches follow those of `paintCell` in the same order and under the same conditions. A new
// kind of cell or a changed spacing has to be entered in both, or the drawing leaves its row.
double NativePageTable::cellHeight(const kjson::Object &row, int column, double width,
                                   bool exact) const
{
    const ColumnLook &look = m_looks.at(column);
    const QString &key = m_columnKeys.at(column);
    const kjson::Value *cell = npt::cell(row, key);
    const kjson::Object *map = kjson::obj(cell);
    const int maxLines = look.maxLines;
    const QString &kind = look.kind;
    if (kind == u"rich_text" && map) {
        const Face &main = m_faces.main;
        const Face &small = m_faces.small;
        QString mainText = kjson::plainStr(kjson::at(*map, "main_text"));
        if (mainText.isEmpty())
            mainText = kjson::plainStr(kjson::at(*map, "text"));
        // An empty main text still takes one line, so a row never collapses.
        double h = std::max(1.0, lineCount(mainText, main, width, maxLines, exact)) * main.line;
        // The bar's 4 plus 6 around it: `paintCell` moves down by the same 10.
        if (kjson::number(kjson::at(*map, "progress")))
            h += kProgress + 6;
        for (const kjson::Object &line : kjson::objects(kjson::at(*map, "lines")))
            h +=
                lineCount(kjson::plainStr(kjson::at(line, "text")), small, width, maxLines, exact) *
                small.line;
        return h;
    }
    // A map with a "color" is drawn as a badge even in a column of another kind, unless that kind
    // is numeric. Badges stay on one line, hence the fixed height.
    if (map && (kind == u"badge" || (!npt::numericKind(kind) && kjson::at(*map, "color"))))
        return kBadgeHeight;
    const Face &f = look.bold ? m_faces.bold : m_faces.text;
    if (!exact) {
        // A guess needs only the text's length: a plain ASCII text is not converted for it.
        qsizetype length = -1;
        // Bytes equal characters only in ASCII; a text with "é", two bytes in UTF-8, goes through
        // `cellText` instead.
        if (const boost::json::string *plain = cell ? cell->if_string() : nullptr)
            if (std::all_of(plain->begin(), plain->end(), [](char c) { return uchar(c) < 0x80; }))
                length = qsizetype(plain->size());
        if (length < 0)
            length = npt::cellText(row, key).size();
        return std::max(1.0, native_page_table::lineCount(length, f.glyph, width, maxLines)) *
               f.line;
    }
    return std::max(1.0, lineCount(npt::cellText(row, key), f, width, maxLines, exact)) * f.line;
}

// Lays the cells out side by side with the row's top at 0; `box` moves the result to its place. An
// exact call shapes the texts, a guess does not.
NativePageTable::RowBox NativePageTable::layWide(int r, int width, bool exact) const
{
    // All rows share the column widths, so they are worked out once per width and not once per
    // row.
    if (m_widthsAt != width) {
        m_widths = columnWidths(m_columns, width, m_actionsSlot);
        m_widthsAt = width;
    }
    const QList<double> &widths = m_widths;
    const kjson::Object &row = m_rows[r];
    RowBox box;
    box.cells.reserve(m_columns.size());
    double x = 0;
    double h = 0;
    for (int c = 0; c < m_columns.size(); ++c) {
        // The padding comes off both sides: a column of 120 leaves 104 for its text, and a very
        // narrow one still gets 1.
        const double inner = std::max(1.0, widths[c] - 2 * kPad);
        const double ch = cellHeight(row, c, inner, exact);
        box.cells.append({c, QRectF(x + kPad, kRowPad, inner, ch)});
        h = std::max(h, ch);
        x += widths[c];
    }
    h += 2 * kRowPad;
    // Every cell is stretched to the tallest one, so a click beneath a short text still lands on
    // its cell.
    for (CellBox &cell : box.cells)
        cell.rect.setHeight(h - 2 * kRowPad);
    // The button of 32 is centred in the slot of 40, which leaves 4 on either side, and is centred
    // in the row's height as well.
    if (m_hasActions[r])
        box.menu = QRectF(width - kSlot + (kSlot - kMenuSide) / 2.0, (h - kMenuSide) / 2.0,
                          kMenuSide, kMenuSide);
    box.rect = QRectF(0, 0, width, h);
    return box;
}

// Puts title, badge and menu button on the top line, then flows the remaining columns as label and
// value pairs, starting a new line when one is full. Like `layWide`, it works from a top of 0.
NativePageTable::RowBox NativePageTable::layCard(int r, int width, bool exact) const
{
    const Face &label = m_faces.label;
    const Face &value = m_faces.value;
    // Guesses use the average glyph width, so pairs may break differently once the row is
    // measured; the card's height is then corrected in `box`.
    auto advance = [exact](const QString &text, const Face &face) {
        return exact ? QFontMetricsF(face.font).horizontalAdvance(text)
                     : double(text.size()) * face.glyph;
    };
    const double inner = std::max(1.0, double(width) - 2 * kCardPad);
    const kjson::Object &row = m_rows[r];
    RowBox box;
    const bool menu = m_hasActions[r];
    // A badge column that is already the title is not placed a second time.
    const bool badge = m_badgeColumn >= 0 && m_badgeColumn != m_titleColumn;
    double badgeWidth = 0;
    if (badge) {
        const QString t = npt::cellText(row, m_columnKeys[m_badgeColumn]);
        badgeWidth = t.isEmpty() ? 0 : advance(t, m_faces.badge) + 20;
    }
    // The title gets what badge and button leave. On a card of 320 the inside is 296; a badge of
    // 60, the button with its gap of 36 and a further 8 leave 192. It never drops below 40.
    const double titleWidth =
        std::max(40.0, inner - badgeWidth - (menu ? kMenuSide + 4 : 0) - (badgeWidth ? 8 : 0));
    const double top = kCardPad;
    double lineH = kBadgeHeight;
    if (!m_columns.isEmpty()) {
        lineH = std::max<double>(kBadgeHeight, cellHeight(row, m_titleColumn, titleWidth, exact));
        box.cells.append({m_titleColumn, QRectF(kCardPad, top, titleWidth, lineH)});
    }
    if (badge && badgeWidth > 0)
        box.cells.append(
            {m_badgeColumn, QRectF(kCardPad + inner - badgeWidth - (menu ? kMenuSide + 4 : 0), top,
                                   badgeWidth, kBadgeHeight)});
    if (menu)
        box.menu = QRectF(kCardPad + inner - kMenuSide, top - 4, kMenuSide, kMenuSide);
    double cy = top + lineH + 8;
    double cx = 0;
    double rowH = 0;
    bool any = false;
    for (int c = 0; c < m_columns.size(); ++c) {
        if (c == m_titleColumn || c == m_badgeColumn)
            continue;
        const QString &key = m_columnKeys[c];
        const QString t = npt::cellText(row, key);
        const bool rich = m_columns[c].kind == u"rich_text" && kjson::obj(npt::cell(row, key));
        // Empty values take no space and get no box, so `keyRect` finds nothing for them.
        if (t.isEmpty() && !rich)
            continue;
        double w;
        double h;
        if (rich) {
            w = std::min<double>(kRichBlock, inner);
            h = label.line + cellHeight(row, c, w, exact);
        } else {
            const QString &l = m_columns[c].label;
            // The two spaces are the same lead that `paintEvent` draws after the label. The extra
            // 2 leaves the value slightly more room than it measures, so it is elided only when
            // the card itself is too narrow.
            w = std::min(inner, advance(l + QStringLiteral("  "), label) + advance(t, value) + 2);
            h = value.line;
        }
        // The first pair of a line is always accepted, as its width is capped at `inner`. Inside
        // 296, a pair of 150 moves `cx` to 162, so a following one of 140 would end at 302 and
        // starts a new line.
        if (cx > 0 && cx + w > inner) {
            cy += rowH + 6;
            cx = 0;
            rowH = 0;
        }
        box.cells.append({c, QRectF(kCardPad + cx, cy, w, h), true});
        cx += w + 12;
        rowH = std::max(rowH, h);
        any = true;
    }
    // Without pairs the card ends below its top line, and the gap of 8 added for them is not
    // counted.
    const double bottom = (any ? cy + rowH : top + lineH) + kCardPad;
    box.rect = QRectF(0, 0, width, bottom);
    return box;
}

NativePageTable::RowBox NativePageTable::layRow(int r, int width, bool exact) const
{
    RowBox out = width >= kWideFrom ? layWide(r, width, exact) : layCard(r, width, exact);
    out.id = m_ids[r];
    return out;
}

// Gives every row a guessed height, so a long table gets its size without shaping its texts. The
// reference leads into the cache, and asking for a further width may remove the entry.
NativePageTable::Geometry &NativePageTable::geometry(int width) const
{
    auto found = m_geometry.find(width);
    if (found != m_geometry.end())
        return *found;
    // A resize asks for a few widths in turn; the current one is kept, older ones go.
    if (m_geometry.size() >= 4) {
        for (auto it = m_geometry.begin(); it != m_geometry.end();) {
            if (it.key() != this->width())
                it = m_geometry.erase(it);
            else
                ++it;
        }
    }
    Geometry g;
    // Only the wide form has a header above the rows; only cards have gaps between them.
    g.start = width >= kWideFrom ? m_headerHeight : 0;
    g.gap = width >= kWideFrom ? 0 : kCardGap;
    g.heights.reserve(m_rows.size());
    for (int r = 0; r < m_rows.size(); ++r)
        g.heights.append(layRow(r, width, false).rect.height());
    return *m_geometry.insert(width, std::move(g));
}

namespace native_page_table {

/// Adds up the tops of rows with `heights` from `start`, each `gap` apart; the last entry is
/// where the rows end.
void addUp(QList<double> &tops, const QList<double> &heights, double start, double gap)
{
    tops.resize(heights.size() + 1);
    double y = start;
    for (qsizetype r = 0; r < heights.size(); ++r) {
        tops[r] = y;
        y += heights[r] + gap;
    }
    // The gap after the last row is taken off again: heights 30 and 50 from 40 with a gap of 8
    // give tops 40 and 78 and an end of 128.
    tops[heights.size()] = heights.isEmpty() ? start : y - gap;
}

} // namespace native_page_table

// The sums are redone only when read after a height has changed, so measuring several rows does
// not in itself cost a pass each. The list has one entry more than there are rows.
const QList<double> &NativePageTable::tops(Geometry &g) const
{
    if (g.stale) {
        addUp(g.tops, g.heights, g.start, g.gap);
        g.stale = false;
    }
    return g.tops;
}

// Returns the exact box of a row in widget coordinates, measuring it on first use. If the guess
// was 40 and the row measures 56, all later rows move down by 16.
NativePageTable::RowBox NativePageTable::box(int r, int width) const
{
    Geometry &g = geometry(width);
    auto found = g.measured.find(r);
    if (found == g.measured.end()) {
        found = g.measured.insert(r, layRow(r, width, true));
        if (found->rect.height() != g.heights[r]) {
            g.heights[r] = found->rect.height();
            g.stale = true;
        }
    }
    // The cached box keeps its top at 0 and only the copy is moved, so corrected heights further
    // up never make it outdated.
    RowBox out = *found;
    const double top = tops(g)[r];
    out.rect.translate(0, top);
    // The rectangle of a row without actions has no size and stays empty when moved, which is what
    // painting and clicking test.
    out.menu.translate(0, top);
    for (CellBox &cell : out.cells)
        cell.rect.translate(0, top);
    return out;
}

// With tops 40 and 78 and the end at 128, a `y` of 80 gives row 1. A point in the header gives row
// 0, one in a gap the row above it, and one past the end the number of rows, so callers check the
// range and the rectangle.
int NativePageTable::rowAt(Geometry &g, double y) const
{
    const QList<double> &t = tops(g);
    // The first row whose bottom (the next row's top, or the end) lies below `y`.
    const auto it = std::upper_bound(t.begin() + 1, t.end(), y);
    return int(it - t.begin()) - 1;
}

// The answer can change for the same width as guesses give way to measured heights; `paintEvent`
// asks for a new layout when that happens.
int NativePageTable::heightForWidth(int width) const
{
    Geometry &g = geometry(width);
    return int(std::ceil(tops(g).last()));
}

QSize NativePageTable::sizeHint() const
{
    // Before the widget has a width, the hint is worked out for 600.
    const int w = width() > 0 ? width() : 600;
    return {w, heightForWidth(w)};
}

// Shows, labels and places the header buttons for the current width. It uses the same
// `columnWidths` as the rows, slot included, so headers stay above their cells.
void NativePageTable::relayout()
{
    const bool isWide = wide();
    const QList<double> widths = columnWidths(m_columns, width(), m_actionsSlot);
    double x = 0;
    for (int c = 0; c < m_headers.size(); ++c) {
        QToolButton *header = m_headers[c];
        header->setVisible(isWide);
        const int w = std::max(0, int(widths[c]));
        // The mark stays whole; only the label gives way.
        const QString mark = m_marks.value(c);
        const QFontMetrics fm(header->font());
        QString shown = fm.elidedText(m_columns[c].label, Qt::ElideRight,
                                      std::max(0, w - 2 * kPad - fm.horizontalAdvance(mark)));
        // Ampersands are doubled after eliding, since the button would take a single one as a
        // shortcut mark and the doubled text would measure too wide. The accessible name keeps the
        // full label.
        header->setText(shown.replace(QLatin1Char('&'), QStringLiteral("&&")) + mark);
        header->setAccessibleName(m_columns[c].label);
        if (!isWide)
            continue;
        header->setGeometry(int(x), 0, w, m_headerHeight);
        // Setting even the same style sheet polishes the button again: it is set once.
        const QString sheet =
            QStringLiteral("QToolButton { text-align: %1; padding: 0 %2px; }")
                .arg(m_looks[c].align & Qt::AlignRight     ? QStringLiteral("right")
                     : m_looks[c].align & Qt::AlignHCenter ? QStringLiteral("center")
                                                           : QStringLiteral("left"))
                .arg(kPad);
        if (header->styleSheet() != sheet)
            header->setStyleSheet(sheet);
        // The running sum keeps its fractions, so rounding down single headers does not add up to
        // a drift across the table.
        x += widths[c];
    }
}

void NativePageTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Headers depend on the width alone; a change in height needs no new layout of them.
    if (event->oldSize().width() != width())
        relayout();
    updateGeometry();
}

// Turns a key made by `keys` back into a row, and a column or the menu; -1 means no match. Where
// rows share an id, the first one is found.
int NativePageTable::rowOfKey(const QString &key, int *column, bool *menu) const
{
    static const QString kMenu = QStringLiteral("np_row_menu_");
    if (key.startsWith(kMenu)) {
        *menu = true;
        *column = -1;
        const int r = int(m_menuIds.indexOf(key.mid(kMenu.size())));
        return r >= 0 && m_hasActions[r] ? r : -1;
    }
    *menu = false;
    QString rest;
    bool rich = false;
    if (key.startsWith(QStringLiteral("np_cell_")))
        rest = key.mid(8);
    else if (key.startsWith(QStringLiteral("np_rich_")))
        rest = key.mid(8), rich = true;
    else
        return -1;
    // Row ids and column keys may both contain "_", so the text cannot simply be split. For
    // "a_b_c" the column "c" asks for row "a_b"; if there is none, the search goes on and column
    // "b_c" finds row "a".
    for (int c = 0; c < m_columnKeys.size(); ++c) {
        const QString tail = QLatin1Char('_') + m_columnKeys[c];
        if (!rest.endsWith(tail) || (rich && m_columns[c].kind != u"rich_text"))
            continue;
        const int r = int(m_ids.indexOf(rest.left(rest.size() - tail.size())));
        if (r >= 0) {
            *column = c;
            return r;
        }
    }
    return -1;
}

// Measures the row exactly if that has not happened yet. The "np_rich_" key of a cell gives the
// same rectangle as its "np_cell_" key, and anything not laid out gives an empty one.
QRect NativePageTable::keyRect(const QString &key) const
{
    int column = -1;
    bool menu = false;
    const int r = rowOfKey(key, &column, &menu);
    if (r < 0 || width() <= 0)
        return {};
    const RowBox found = box(r, width());
    if (menu)
        return found.menu.toRect();
    for (const CellBox &cell : found.cells)
        if (cell.column == column)
            return cell.rect.toRect();
    return {};
}

QStringList NativePageTable::keys() const
{
    QStringList out;
    if (width() <= 0)
        return out;
    for (int r = 0; r < m_rows.size(); ++r) {
        for (int c = 0; c < m_columns.size(); ++c) {
            out.append(QStringLiteral("np_cell_%1_%2").arg(m_ids[r], m_columnKeys[c]));
            if (m_columns[c].kind == u"rich_text")
                out.append(QStringLiteral("np_rich_%1_%2").arg(m_ids[r], m_columnKeys[c]));
        }
        if (m_hasActions[r])
            out.append(QStringLiteral("np_row_menu_") + m_menuIds[r]);
    }
    // Card pairs without a value are not drawn and have no key.
    out.removeIf([this](const QString &key) { return keyRect(key).isEmpty(); });
    return out;
}

// Draws one cell inside `rect` as rich text, as a badge or as plain text. It wraps with the same
// cached `lines` that `cellHeight` counts, so `rect` must have the width the cell was laid out
// with wherever the two are to agree.
void NativePageTable::paintCell(QPainter &p, const kjson::Object &row, int column,
                                const QRectF &rect) const
{
    const ColumnLook &look = m_looks.at(column);
    const QString &key = m_columnKeys.at(column);
    const QString &kind = look.kind;
    const kjson::Object *map = kjson::obj(npt::cell(row, key));
    const Qt::Alignment align = look.align;
    const int maxLines = look.maxLines;
    auto drawLines = [&](const Lines &shown, const Face &f, const QColor &color, double top,
                         double left, double width) {
        p.setPen(color);
        const double ls = f.line;
        // A shaped layout holds exactly one line, so one line height is added. In a right-to-left
        // painter, or without a layout, the strings are drawn one by one.
        if (shown.shaped && p.layoutDirection() != Qt::RightToLeft) {
            KShapedLine::draw(p, *shown.shaped, QRectF(left, top, width, ls), align);
            return top + ls;
        }
        p.setFont(f.font);
        for (const QString &line : shown.lines) {
            p.drawText(QRectF(left, top, width, ls), int(align | Qt::AlignVCenter), line);
            top += ls;
        }
        return top;
    };
    if (kind == u"rich_text" && map) {
        const QColor toneColor = kjson::at(*map, "tone")
                                     ? npt::tone(kjson::plainStr(kjson::at(*map, "tone")))
                                     : QColor(KTone::kSlate900);
        QString mainText = kjson::plainStr(kjson::at(*map, "main_text"));
        // "text" stands in for an empty "main_text", as it does in `cellHeight`.
        if (mainText.isEmpty())
            mainText = kjson::plainStr(kjson::at(*map, "text"));
        const Face &main = m_faces.main;
        double left = rect.left();
        double width = rect.width();
        const double ls = main.line;
        // The circle of 22 and a gap of 6 shift the main text by 28; the bar and the small lines
        // below keep the cell's left edge and full width.
        if (kjson::isTrue(*map, "avatar")) {
            const QRectF circle(left, rect.top() + (ls - 22) / 2, 22, 22);
            p.setPen(Qt::NoPen);
            p.setBrush(KTheme::kNeutralFill);
            p.drawEllipse(circle);
            p.setPen(KTheme::kSlate);
            p.setFont(sized(font(), pages_type::kNativePageTableInitialsPx, QFont::Bold));
            p.drawText(circle, Qt::AlignCenter, initials(mainText));
            left += 28;
            width -= 28;
        }
        double top = drawLines(lines(mainText, main.font, width, maxLines), main, toneColor,
                               rect.top(), left, width);
        if (const std::optional<double> progress = kjson::number(kjson::at(*map, "progress"))) {
            // Progress is a fraction: 0.25 fills a quarter of the track, and values outside 0 to 1
            // are drawn as empty or full.
            const double value = std::clamp(*progress, 0.0, 1.0);
            const QRectF track(rect.left(), top + 3, rect.width(), kProgress);
            p.setPen(Qt::NoPen);
            p.setBrush(KTheme::kNeutralFill);
            p.drawRoundedRect(track, 2, 2);
            p.setBrush(kjson::at(*map, "tone") ? toneColor : QColor(KTone::kChosen));
            p.drawRoundedRect(QRectF(track.left(), track.top(), track.width() * value, kProgress),
                              2, 2);
            top += kProgress + 6;
        }
        const Face &small = m_faces.small;
        for (const kjson::Object &line : kjson::objects(kjson::at(*map, "lines"))) {
            const QString t = kjson::plainStr(kjson::at(line, "text"));
            if (!t.isEmpty())
                top = drawLines(lines(t, small.font, rect.width(), maxLines), small, KTheme::kMuted,
                                top, rect.left(), rect.width());
        }
        return;
    }
    // This must remain the condition of `cellHeight`, which reserves only the badge height for
    // these cells.
    if (map && (kind == u"badge" || (!npt::numericKind(kind) && kjson::at(*map, "color")))) {
        const QString t = npt::cellText(row, key);
        const kjson::Value *c = kjson::at(*map, "color");
        // "color" wins over "tone"; a null "color" counts as not given.
        const QColor color = npt::tone(
            c && !c->is_null() ? kjson::plainStr(c) : kjson::plainStr(kjson::at(*map, "tone")));
        const QFont f = sized(font(), pages_type::kNativePageTableBadgePx, QFont::Bold);
        // The 20 is 10 of padding at each end, the same as `layCard` adds. A pill never gets wider
        // than its cell; its text is elided instead.
        const double w = std::min(rect.width(), QFontMetricsF(f).horizontalAdvance(t) + 20);
        double left = rect.left();
        if (align & Qt::AlignRight)
            left = rect.right() - w;
        else if (align & Qt::AlignHCenter)
            left = rect.center().x() - w / 2;
        const QRectF pill(left, rect.top(), w, kBadgeHeight);
        QColor fill = color;
        fill.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
        p.drawRoundedRect(pill, kBadgeHeight / 2.0, kBadgeHeight / 2.0);
        p.setPen(color);
        p.setFont(f);
        p.drawText(pill.adjusted(10, 0, -10, 0), Qt::AlignCenter,
                   QFontMetricsF(f).elidedText(t, Qt::ElideRight, pill.width() - 20));
        return;
    }
    QColor color = KTone::kSlate900;
    // A link keeps the link colour even when the cell names a colour of its own.
    if (map && npt::hasLink(*map))
        color = KTone::kChosen;
    else if (const std::optional<QColor> c = npt::cellColor(row, key))
        color = *c;
    const Face &f = look.bold ? m_faces.bold : m_faces.text;
    drawLines(lines(npt::cellText(row, key), f.font, rect.width(), maxLines), f, color, rect.top(),
              rect.left(), rect.width());
}

void NativePageTable::paintEvent(QPaintEvent *event)
{
    if (m_rows.isEmpty() || width() <= 0)
        return;
    const int w = width();
    // Measure the rows the event reaches first: exact heights move the rows below them, so a
    // newly measured row can pull more rows into the event's rectangle.
    Geometry &g = geometry(w);
    const QRect area = event->rect();
    const double before = tops(g).last();
    QList<RowBox> boxes;
    const int first = rowAt(g, area.top());
    // Measuring a row moves only the rows after it, so the boxes already collected stay right.
    // When the event lies below the last row, `first` equals the row count and nothing is
    // collected.
    for (int r = first; r < m_rows.size(); ++r) {
        RowBox found = box(r, w);
        if (found.rect.top() > area.bottom())
            break;
        boxes.append(std::move(found));
    }
    // The total height has changed through measuring, so the parent layout is asked to read the
    // size hint again.
    if (tops(g).last() != before)
        updateGeometry();

    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QIcon more = KIcons::named(QStringLiteral("more_vert"), KTheme::kSlate);
    const bool isWide = wide();
    if (isWide) {
        // The rules between rows are filled pixel rows: an antialiased line of the table's
        // width costs more than the row's text.
        for (const RowBox &box : boxes)
            p.fillRect(QRectF(0, box.rect.top(), w, 1), KTheme::kCardBorder);
    }
    const QFont &label = m_faces.label.font;
    const QFont &value = m_faces.value.font;
    for (int i = 0; i < boxes.size(); ++i) {
        const RowBox &box = boxes[i];
        // The boxes are consecutive rows from `first` on, which is how a box finds its row.
        const kjson::Object &row = m_rows[first + i];
        if (!isWide) {
            p.setPen(QPen(KTheme::kCardBorder, 1));
            p.setBrush(KTheme::kSurface);
            // Moving the outline in by half a pixel centres the pen of 1 on whole pixels, which
            // keeps the border sharp and inside the card.
            p.drawRoundedRect(box.rect.adjusted(0.5, 0.5, -0.5, -0.5), KTheme::kRadiusSmall,
                              KTheme::kRadiusSmall);
        }
        for (const CellBox &cell : box.cells) {
            const area::pages::NativePageColumn &col = m_columns[cell.column];
            if (!cell.pair) {
                if (!isWide && cell.column == m_titleColumn && col.kind != u"rich_text") {
                    p.setFont(m_faces.main.font);
                    p.setPen(KTone::kSlate900);
                    p.drawText(cell.rect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                               npt::cellText(row, m_columnKeys[cell.column]));
                    continue;
                }
                paintCell(p, row, cell.column, cell.rect);
                continue;
            }
            const QString &l = col.label;
            // The label takes a line of its own and the cell starts below it; `layCard` has added
            // that label line to the pair's height.
            if (col.kind == u"rich_text") {
                p.setFont(label);
                p.setPen(KTheme::kMuted);
                const double ls = m_faces.label.line;
                p.drawText(QRectF(cell.rect.left(), cell.rect.top(), cell.rect.width(), ls),
                           Qt::AlignLeft | Qt::AlignVCenter, l);
                paintCell(p, row, cell.column, cell.rect.adjusted(0, ls, 0, 0));
                continue;
            }
            p.setFont(label);
            p.setPen(KTheme::kMuted);
            const QString lead = l + QStringLiteral("  ");
            p.drawText(cell.rect, Qt::AlignLeft | Qt::AlignVCenter, lead);
            // The value starts where the label with its two spaces ends, and is elided to the rest
            // of the pair.
            const double lw = QFontMetricsF(label).horizontalAdvance(lead);
            p.setFont(value);
            const std::optional<QColor> c = npt::cellColor(row, m_columnKeys[cell.column]);
            p.setPen(c ? *c : QColor(KTone::kSlate900));
            const QRectF rest = cell.rect.adjusted(lw, 0, 0, 0);
            p.drawText(
                rest, Qt::AlignLeft | Qt::AlignVCenter,
                QFontMetricsF(value).elidedText(npt::cellText(row, m_columnKeys[cell.column]),
                                                Qt::ElideRight, rest.width()));
        }
        // The icon is inset by 6 on each side, so a button of 32 shows an icon of 20 while the
        // whole square takes clicks.
        if (!box.menu.isEmpty())
            more.paint(&p, box.menu.toRect().adjusted(6, 6, -6, -6));
    }
}

void NativePageTable::mousePressEvent(QMouseEvent *event)
{
    // The position is kept to tell a click from a drag; accepting the press makes this widget
    // receive the release.
    m_pressAt = event->position().toPoint();
    event->accept();
}

// A click goes to the most specific target: the row's menu, then a link in the cell, then the link
// of the row.
void NativePageTable::mouseReleaseEvent(QMouseEvent *event)
{
    const QPointF at = event->position();
    if (event->button() != Qt::LeftButton ||
        (at.toPoint() - m_pressAt).manhattanLength() > QApplication::startDragDistance() ||
        m_rows.isEmpty() || width() <= 0)
        return;
    Geometry &g = geometry(width());
    const int r = rowAt(g, at.y());
    // A point below the last row comes back from `rowAt` as the row count.
    if (r < 0 || r >= m_rows.size())
        return;
    const RowBox found = box(r, width());
    // `rowAt` also answers for the header and the gaps between cards, which belong to no row, so
    // the rectangle decides.
    if (!found.rect.contains(at))
        return;
    if (found.menu.contains(at)) {
        popMenu(r);
        return;
    }
    const kjson::Object &row = m_rows[r];
    for (const CellBox &cell : found.cells) {
        if (!cell.rect.contains(at))
            continue;
        // A cell without a link does not end the search, so a click on it can still open the row.
        const kjson::Object *map = kjson::obj(npt::cell(row, m_columnKeys[cell.column]));
        if (map && npt::hasLink(*map)) {
            if (m_hooks.open)
                m_hooks.open(*map);
            return;
        }
    }
    if (npt::hasLink(row) && m_hooks.open)
        m_hooks.open(row);
}

// Opens a row's menu by its "np_row_menu_" key, without the mouse; other keys, and rows without
// actions, do nothing.
void NativePageTable::openMenu(const QString &key)
{
    int column = -1;
    bool menu = false;
    const int r = rowOfKey(key, &column, &menu);
    if (menu && r >= 0 && width() > 0)
        popMenu(r);
}

void NativePageTable::popMenu(int row)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("np-row-menu"));
    // `popup` returns at once, so the menu cannot be deleted here; it deletes itself when closed.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // Entries that are not maps are left out, so the number in an entry's object name counts the
    // maps only.
    const QList<kjson::Object> actions = kjson::objects(kjson::at(m_rows[row], "actions"));
    for (int i = 0; i < actions.size(); ++i) {
        QString label = kjson::plainStr(kjson::at(actions[i], "label"));
        QAction *entry = menu->addAction(label.replace(QLatin1Char('&'), QStringLiteral("&&")));
        entry->setObjectName(QStringLiteral("np_row_action_%1").arg(i));
        // A danger entry carries a red mark (a menu entry has no text colour of its own).
        if (kjson::plainStr(kjson::at(actions[i], "tone")) == u"red")
            entry->setIcon(KIcons::named(KIcons::kWarning, KTone::kRed700));
        // The handler runs after this method has returned, so it holds its own copy of the action.
        const kjson::Object action = actions[i];
        connect(entry, &QAction::triggered, this, [this, action] {
            if (m_hooks.act)
                m_hooks.act(action);
        });
    }
    // The menu opens at the lower left corner of the button's exact box, given in screen
    // coordinates.
    menu->popup(mapToGlobal(box(row, width()).menu.bottomLeft().toPoint()));
}
