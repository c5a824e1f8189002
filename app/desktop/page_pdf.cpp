/*
 * Turns the JSON model of a page into the bytes of a PDF, in two passes. The first measures the
 * texts against the PDF writer and places them through Flow, which records drawing closures page
 * by page without painting. The second opens the painter and, now that the number of pages is
 * known, paints each page's header with "n / N" and runs its closures. Table closures point at
 * their rows, so the rows are stored in the Flow until painting is over. The writer's resolution
 * must be set before anything is measured, because every coordinate depends on it.
 */
#include "desktop/page_pdf.h"
#include "core/json_read.h"
#include "ui/theme/roles.h"

#include <QBuffer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QTextLayout>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {

// The writer works at 720 dpi: ten device units to the point.
constexpr double kUnit = 10.0;
// Points in a centimetre, 72 / 2.54. The page layout takes points, so this is used without pt().
constexpr double kCm = 28.3465;
// Used when the caller gives no page format: one table with at least this many columns turns the
// whole document to landscape.
constexpr int kLandscapeColumns = 7;

// Lengths go through here, for example 8 points become 80 units. Font sizes do not, since QFont
// takes points and the device's resolution scales them.
double pt(double points)
{
    return points * kUnit;
}

// An absent key and a JSON null count the same; an empty text is not missing.
bool missing(const kjson::Value *value)
{
    return !value || value->is_null();
}

/// One piece of text broken into lines at a width; the lines are drawn one at a time, so a
/// paragraph or a table cell can continue on the next page.
struct Lines {
    // Shared, so the copies of Lines held by drawing closures use one layout and keep it alive
    // until painting.
    std::shared_ptr<QTextLayout> layout;
    std::vector<double> heights;

    [[nodiscard]] int count() const { return int(heights.size()); }
    // A negative `to` means up to the last line. A cell whose lines are used up has `from` equal
    // to the count and gives 0.
    [[nodiscard]] double height(int from = 0, int to = -1) const
    {
        double sum = 0;
        for (int i = from; i < (to < 0 ? count() : to); ++i)
            sum += heights[size_t(i)];
        return sum;
    }
    /// Draws lines [from, to) with the first one's top at `top`.
    void draw(QPainter &painter, double x, double top, int from, int to) const
    {
        double y = top;
        for (int i = from; i < to; ++i) {
            const QTextLine line = layout->lineAt(i);
            line.draw(&painter, QPointF(x, y - line.y()));
            y += heights[size_t(i)];
        }
    }
};

Lines wrap(QPaintDevice *device, const QString &text, const QFont &font, double width,
           Qt::Alignment align = Qt::AlignLeft)
{
    Lines out;
    QString shown = text;
    // QTextLayout breaks at the line separator character, not at a newline.
    shown.replace(QLatin1Char('\n'), QChar::LineSeparator);
    out.layout = std::make_shared<QTextLayout>(shown, font, device);
    QTextOption option(align);
    // Text without spaces, or one long word, is broken inside the word instead of running out of
    // its column.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    out.layout->setTextOption(option);
    out.layout->beginLayout();
    double y = 0;
    for (QTextLine line = out.layout->createLine(); line.isValid();
         line = out.layout->createLine()) {
        // A column narrower than its padding would give a width of zero or less, so at least one
        // unit is used.
        line.setLineWidth(std::max(1.0, width));
        line.setPosition(QPointF(0, y));
        y += line.height();
        out.heights.push_back(line.height());
    }
    out.layout->endLayout();
    if (out.heights.empty()) // an empty text still takes one line
        out.heights.push_back(QFontMetricsF(font, device).height());
    return out;
}

struct Style {
    double size = 8.5;
    bool bold = false;
    QColor color = Qt::black;
};

const Style kBody{8.5, false, Qt::black};
const Style kTableHead{8.5, true, Qt::black};
const Style kTitle{15, true, Qt::black};
const Style kHeading{11, true, Qt::black};
const Style kSubtitle{9, false, KTone::kBlueGrey700};
const Style kHeaderLine{8, false, KTone::kBlueGrey800};
const Style kPageNumber{8, false, KTone::kBlueGrey600};
const Style kPaginationLine{8, false, Qt::black};
const Style kDefault{12, false, Qt::black};
const QColor kGrid = KTone::kGrey300;

/// Text in Latin script is drawn with the font's plain glyphs (no shaping): shaped alternates,
/// such as the proportional digits of the CJK face, carry no character mapping and would not
/// come back when the PDF's text is read or searched.
QFont styledFont(const QString &family, const Style &style)
{
    QFont f(family);
    f.setPointSizeF(style.size);
    f.setBold(style.bold);
    f.setStyleStrategy(QFont::PreferNoShaping);
    return f;
}

using Draw = std::function<void(QPainter &)>;

/// Places content top to bottom on pages of the content area, starting a page where the next
/// piece does not fit. `top` is below the page header; drawing happens once all pages are known.
class Flow {
public:
    Flow(QPaintDevice *device, QString family, double width, double top, double bottom)
        : m_device(device), m_family(std::move(family)), m_width(width), m_top(top),
          m_bottom(bottom), m_y(top), m_pageTop(top)
    {
        // There is always a current page, which add relies on when it takes the last one.
        m_pages.emplace_back();
    }

    [[nodiscard]] QFont font(const Style &style) const { return styledFont(m_family, style); }
    [[nodiscard]] Lines lines(const QString &text, const Style &style, double width,
                              Qt::Alignment align = Qt::AlignLeft) const
    {
        return wrap(m_device, text, font(style), width, align);
    }
    [[nodiscard]] double width() const { return m_width; }
    [[nodiscard]] const std::vector<std::vector<Draw>> &pages() const { return m_pages; }

    // A gap that runs past the bottom ends with the page; its remainder is not carried over to the
    // next one.
    void space(double points)
    {
        m_y += pt(points);
        if (m_y > m_bottom)
            newPage();
    }

    /// Text lines, optionally in a padded box with a background; a box that does not fit
    /// continues on the next page.
    void text(const Lines &lines, const QColor &color, double pad = 0, QColor background = {})
    {
        const double p = pt(pad);
        int i = 0;
        while (i < lines.count()) {
            // The page is changed only if something already stands on it. On a fresh page a line
            // that is too tall is placed all the same, since another page would offer no more room
            // and the loop would not end.
            if (m_y + 2 * p + lines.heights[size_t(i)] > m_bottom && m_y > m_pageTop)
                newPage();
            const double top = m_y;
            const int first = i;
            double y = top + p;
            // The first line is taken without a test, so each round makes progress. With the
            // bottom at 1000, a start at 700, padding 60 and lines of 100, the first line ends at
            // 860; a second would need 960 + 60 = 1020, so this box closes at 920 and the rest
            // goes to the next page.
            while (i < lines.count() &&
                   (i == first || y + lines.heights[size_t(i)] + p <= m_bottom))
                y += lines.heights[size_t(i++)];
            const double bottom = y + p;
            const int last = i;
            const double w = m_width;
            // The capture by value copies the Lines, so unlike a table row this text needs no
            // entry in `keep`.
            add([=](QPainter &painter) {
                painter.save();
                painter.setClipRect(QRectF(0, top, w, std::max(0.0, bottom - top)));
                if (background.isValid())
                    painter.fillRect(QRectF(0, top, w, bottom - top), background);
                painter.setPen(color);
                lines.draw(painter, p, top + p, first, last);
                painter.restore();
            });
            m_y = bottom;
            if (i < lines.count())
                newPage();
        }
    }

    void paragraph(const QString &text, const Style &style, Qt::Alignment align = Qt::AlignLeft)
    {
        this->text(lines(text, style, m_width, align), style.color);
    }

    struct Cell {
        Lines lines;
        Qt::Alignment align;
    };
    struct Row {
        std::vector<Cell> cells;
        QColor background;
        QColor color = Qt::black;
    };

    /// A table: `head` (may be empty of cells) repeats at the top of every page the table
    /// continues onto; a row taller than the room left is broken between its lines.
    void table(const std::vector<double> &widths, const Row &head, const std::vector<Row> &rows,
               double padX, double padY)
    {
        const double px = pt(padX);
        const double py = pt(padY);
        const auto put = [&](const Row &row) { placeRow(widths, row, px, py); };
        // The height is worked out before any row is placed, because placeRow subtracts it when it
        // asks whether a row would fit on a fresh page.
        m_headHeight = 2 * py;
        for (const Cell &cell : head.cells)
            m_headHeight = std::max(m_headHeight, cell.lines.height() + 2 * py);
        // The head is placed before m_repeat is set; if it has to move to a new page itself, it is
        // not drawn there twice.
        put(head);
        // The closure refers to locals of this call, so it has to be cleared before table returns.
        m_repeat = [&] { put(head); };
        for (const Row &row : rows)
            put(row);
        m_repeat = nullptr;
    }

private:
    void add(Draw draw) { m_pages.back().push_back(std::move(draw)); }

    void newPage()
    {
        m_pages.emplace_back();
        m_y = m_top;
        m_pageTop = m_top;
        if (m_repeat) {
            // The closure is moved out while it runs: a head that itself needs a new page would
            // otherwise start its own repetition again without end.
            auto repeat = std::move(m_repeat);
            repeat();
            m_repeat = std::move(repeat);
        }
        // The page now counts as empty just below the repeated head. Tests of m_y against
        // m_pageTop thus see no content until a body row has been placed.
        m_pageTop = m_y;
    }

    void placeRow(const std::vector<double> &widths, const Row &row, double px, double py)
    {
        if (row.cells.empty())
            return;
        // For each cell, the first line not yet drawn. The cells of a row advance separately when
        // it is broken, so a short cell can be finished pages before a long one.
        std::vector<int> from(row.cells.size(), 0);
        bool whole = true;
        for (;;) {
            double need = 0;
            for (size_t c = 0; c < row.cells.size(); ++c)
                need = std::max(need, row.cells[c].lines.height(from[c]));
            need += 2 * py;
            const double room = m_bottom - m_y;
            if (need <= room) {
                // The empty list stands for all remaining lines. A row that was never broken is
                // centred vertically in its cells; the last part of a broken one starts at the
                // top.
                drawRow(widths, row, from, {}, m_y, need, py, whole);
                m_y += need;
                return;
            }
            // The room on a fresh page is reduced by the head that will be repeated there. Without
            // that, a row could be moved, still not fit and be broken anyway.
            if (m_y > m_pageTop && need <= m_bottom - m_top - (m_repeat ? m_headHeight : 0)) {
                newPage(); // fits on a fresh page: move there whole
                continue;
            }
            // Break the row: each cell takes the lines that fit (at least one on a fresh page).
            std::vector<int> to(from);
            bool any = false;
            for (size_t c = 0; c < row.cells.size(); ++c) {
                const Lines &l = row.cells[c].lines;
                double h = 0;
                // With room for 350, padding 20 and lines of 100, three lines fit, as 300 + 40 is
                // 340; a fourth would need 440 and waits for the next page.
                while (to[c] < l.count() && h + l.heights[size_t(to[c])] + 2 * py <= room) {
                    h += l.heights[size_t(to[c])];
                    ++to[c];
                }
                any = any || to[c] > from[c];
            }
            if (!any) {
                if (m_y > m_pageTop) {
                    newPage();
                    continue;
                }
                // Not even one line fits a fresh page: draw one line of each cell, clipped.
                for (size_t c = 0; c < row.cells.size(); ++c)
                    to[c] = std::min(row.cells[c].lines.count(), from[c] + 1);
            }
            // This part of the row gets the full remaining room as its height, so its grid lines
            // reach the bottom of the page.
            drawRow(widths, row, from, to, m_y, room, py, false);
            m_y = m_bottom;
            from = to;
            whole = false;
            // Just the forced single lines can finish a row here. In the other case the tallest
            // cell still has lines left, or the row would have fitted above.
            bool done = true;
            for (size_t c = 0; c < row.cells.size(); ++c)
                done = done && from[c] >= row.cells[c].lines.count();
            if (done)
                return;
            newPage();
        }
    }

    void drawRow(const std::vector<double> &widths, const Row &row, const std::vector<int> &from,
                 const std::vector<int> &to, double top, double height, double py, bool centre)
    {
        // The closure keeps this pointer, not a copy of the row. The row must stay at its address
        // until painting, which is the reason for `keep`; widths and line ranges are copied.
        const Row *r = &row;
        add([=](QPainter &painter) {
            double x = 0;
            painter.save();
            for (size_t c = 0; c < r->cells.size(); ++c) {
                const double w = widths[c];
                const QRectF box(x, top, w, height);
                if (r->background.isValid())
                    painter.fillRect(box, r->background);
                const Lines &lines = r->cells[c].lines;
                const int end = to.empty() ? lines.count() : to[c];
                const double h = lines.height(from[c], end);
                const double y = centre ? top + (height - h) / 2 : top + py;
                painter.save();
                // The clip cuts off a line that was forced into too little room. It is lifted
                // before the border is drawn, so that the border keeps its full width.
                painter.setClipRect(box);
                painter.setPen(r->color);
                lines.draw(painter, x, y, from[c], end);
                painter.restore();
                painter.setPen(QPen(kGrid, pt(0.4)));
                painter.drawRect(box);
                x += w;
            }
            painter.restore();
        });
    }

    QPaintDevice *m_device;
    QString m_family;
    double m_width;
    double m_top;
    double m_bottom;
    double m_y;
    // Where content starts on the current page, below a repeated table head; m_y greater than this
    // means that the page is in use.
    double m_pageTop;
    double m_headHeight = 0;
    // Set while a table places its body rows, and empty otherwise.
    std::function<void()> m_repeat;
    std::vector<std::vector<Draw>> m_pages;

public:
    /// Rows are kept alive by the caller until the pages are drawn.
    std::vector<std::shared_ptr<void>> keep;
};

// A cell is a plain value or an object. In an object a "text" that is not null wins over "value",
// even when it is empty: {"text": "1,200", "value": 1200} gives "1,200". A missing cell gives an
// empty text.
QString cellText(const kjson::Object *cells, const QString &key)
{
    if (!cells)
        return {};
    const kjson::Value *value = kjson::at(*cells, key.toStdString());
    if (missing(value))
        return {};
    if (const kjson::Object *o = kjson::obj(value)) {
        const kjson::Value *text = kjson::at(*o, "text");
        if (!missing(text))
            return KPagePdf::cap(kjson::str(text));
        return KPagePdf::cap(kjson::str(kjson::at(*o, "value")));
    }
    return KPagePdf::cap(kjson::str(value));
}

// Reduces four kinds of block to label and value, so that layPairs can lay them out alike. Any
// type other than the three named ones is read as cards, so the caller has to pass known types.
QList<std::pair<QString, QString>> pairsOf(const kjson::Object &block, const QString &type)
{
    QList<std::pair<QString, QString>> out;
    for (const kjson::Object &item : kjson::objects(kjson::at(block, "items"))) {
        if (type == u"kpis") {
            out.append({kjson::str(item, "label"), kjson::str(item, "value")});
        } else if (type == u"fields") {
            out.append({kjson::str(item, "label"), KPagePdf::cap(kjson::str(item, "value"))});
        } else if (type == u"bars") {
            // The prepared text is preferred, and the bare value stands in when it is absent or
            // null.
            const kjson::Value *display = kjson::at(item, "display");
            out.append({kjson::str(item, "label"),
                        kjson::str(missing(display) ? kjson::at(item, "value") : display)});
        } else { // cards
            QStringList detail;
            const QString subtitle = kjson::str(item, "subtitle");
            if (!subtitle.isEmpty())
                detail << subtitle;
            if (const kjson::Object *badge = kjson::obj(kjson::at(item, "badge")))
                detail << kjson::str(*badge, "text");
            if (const kjson::Array *meta = kjson::arr(kjson::at(item, "meta"))) {
                for (const kjson::Value &entry : *meta) {
                    const kjson::Array *pair = entry.if_array();
                    // Entries with fewer than two elements are skipped. A subtitle "Open", a badge
                    // "New" and a meta entry ["Due", "Mon"] are joined to "Open  ·  New  ·  Due:
                    // Mon".
                    if (pair && pair->size() >= 2)
                        detail << kjson::str(&(*pair)[0]) + QStringLiteral(": ") +
                                      kjson::str(&(*pair)[1]);
                }
            }
            out.append({KPagePdf::cap(kjson::str(item, "title"), 200),
                        KPagePdf::cap(detail.join(QStringLiteral("  \u00B7  ")))});
        }
    }
    return out;
}

int pagesOf(const kjson::Value *pages)
{
    if (missing(pages))
        return 1;
    if (const auto n = kjson::number(pages))
        return int(std::clamp(*n, -1e9, 1e9));
    // A text holding an integer counts; anything else is taken as a single page.
    bool ok = false;
    const int n = kjson::str(pages).trimmed().toInt(&ok);
    return ok ? n : 1;
}

void layTable(Flow &flow, const kjson::Object &block)
{
    const QList<kjson::Object> columns = kjson::objects(kjson::at(block, "columns"));
    const QList<kjson::Object> rows = kjson::objects(kjson::at(block, "rows"));
    // Rows are tested before columns, so a table without rows shows its "empty" text or a dash
    // even if it has no columns. Rows without columns print nothing, which also keeps the division
    // below away from zero.
    if (rows.isEmpty()) {
        const kjson::Value *empty = kjson::at(block, "empty");
        flow.paragraph(missing(empty) ? QStringLiteral("\u2014") : kjson::str(empty), kBody);
        return;
    }
    if (columns.isEmpty())
        return;
    const double w = flow.width() / double(columns.size());
    const std::vector<double> widths(size_t(columns.size()), w);
    const double inner = w - pt(6);
    std::vector<Qt::Alignment> aligns;
    Flow::Row head;
    head.background = KTone::kGrey200;
    for (const kjson::Object &column : columns) {
        const QString kind = kjson::str(column, "kind");
        // Numbers and amounts are aligned right, and the label above them follows the same rule.
        const Qt::Alignment align =
            kind == u"number" || kind == u"money" ? Qt::AlignRight : Qt::AlignLeft;
        aligns.push_back(align);
        head.cells.push_back(
            {flow.lines(kjson::str(column, "label"), kTableHead, inner, align), align});
    }
    auto body = std::make_shared<std::vector<Flow::Row>>();
    body->reserve(size_t(rows.size()));
    for (const kjson::Object &row : rows) {
        const kjson::Object *cells = kjson::obj(kjson::at(row, "cells"));
        Flow::Row r;
        for (qsizetype c = 0; c < columns.size(); ++c) {
            // A row lacking a key still gets an empty cell, so each row has as many cells as there
            // are widths.
            const QString text = cellText(cells, kjson::str(columns.at(c), "key"));
            r.cells.push_back(
                {flow.lines(text, kBody, inner, aligns[size_t(c)]), aligns[size_t(c)]});
        }
        // The rows are complete before table takes their addresses; adding to the vector later
        // could move them away from the closures.
        body->push_back(std::move(r));
    }
    auto headKeep = std::make_shared<Flow::Row>(std::move(head));
    // Both are handed to the flow before the table is placed and stay alive there after this
    // function has returned.
    flow.keep.push_back(headKeep);
    flow.keep.push_back(body);
    flow.table(widths, *headKeep, *body, 3, 2);
}

// The first pair becomes the table's head: larger, centred, and repeated on every page the table
// continues onto. The other pairs are body rows. The label column takes a third of the width.
void layPairs(Flow &flow, const QList<std::pair<QString, QString>> &pairs)
{
    if (pairs.isEmpty())
        return;
    const double left = flow.width() / 3;
    const std::vector<double> widths{left, flow.width() - left};
    const double pad = pt(10);
    auto head = std::make_shared<Flow::Row>();
    head->cells.push_back(
        {flow.lines(pairs.first().first, kDefault, widths[0] - pad, Qt::AlignHCenter),
         Qt::AlignHCenter});
    head->cells.push_back(
        {flow.lines(pairs.first().second, kDefault, widths[1] - pad, Qt::AlignHCenter),
         Qt::AlignHCenter});
    auto body = std::make_shared<std::vector<Flow::Row>>();
    for (qsizetype i = 1; i < pairs.size(); ++i) {
        Flow::Row r;
        r.cells.push_back({flow.lines(pairs.at(i).first, kBody, widths[0] - pad), Qt::AlignLeft});
        r.cells.push_back({flow.lines(pairs.at(i).second, kBody, widths[1] - pad), Qt::AlignLeft});
        body->push_back(std::move(r));
    }
    flow.keep.push_back(head);
    flow.keep.push_back(body);
    flow.table(widths, *head, *body, 5, 5);
}

} // namespace

// The ellipsis comes on top of the limit: "abcdef" with a limit of 4 gives "abcd" and the
// ellipsis, five characters.
QString KPagePdf::cap(const QString &text, int limit)
{
    return text.size() > limit ? text.left(limit) + QChar(0x2026) : text;
}

// Blank lines disappear, because a trimmed length of 0 never enters the inner loop. A line of
// 1,200 characters gives pieces of 500, 500 and 200, each a paragraph of its own.
QStringList KPagePdf::paragraphs(const QString &body)
{
    constexpr int kPiece = 500;
    QStringList out;
    for (const QString &raw : body.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        for (qsizetype at = 0; at < line.size(); at += kPiece)
            out << line.mid(at, kPiece);
    }
    return out;
}

// Containers are replaced by their blocks in document order, at any depth. The container object
// itself is dropped, so a title set on a stack or grid is not printed.
QList<kjson::Object> KPagePdf::flat(const kjson::Value *blocks)
{
    QList<kjson::Object> out;
    for (kjson::Object &block : kjson::objects(blocks)) {
        const QString type = kjson::str(block, "type");
        if (type == u"stack" || type == u"grid")
            out += flat(kjson::at(block, "blocks"));
        else
            out.append(std::move(block));
    }
    return out;
}

QString KPagePdf::fontFamily()
{
    // Looked up once per process; a font installed or registered after the first call is not
    // noticed.
    static const QString family = [] {
        const QString cjk = QStringLiteral("Noto Sans CJK JP");
        return QFontDatabase::families().contains(cjk) ? cjk : QStringLiteral("Helvetica");
    }();
    return family;
}

QByteArray KPagePdf::build(const kjson::Object &model, const QString &header,
                           const std::optional<QPageLayout> &format)
{
    const QList<kjson::Object> blocks = flat(kjson::at(model, "blocks"));

    QPageLayout layout;
    if (format) {
        const QMarginsF m = format->margins(QPageLayout::Point);
        // Each margin is raised on its own: 10 points become 28.3465, while 50 stay 50.
        const QMarginsF raised(std::max(m.left(), kCm), std::max(m.top(), kCm),
                               std::max(m.right(), kCm), std::max(m.bottom(), kCm));
        layout = QPageLayout(format->pageSize(), format->orientation(), raised, QPageLayout::Point);
    } else {
        const bool wide = std::any_of(blocks.cbegin(), blocks.cend(), [](const kjson::Object &b) {
            return kjson::str(b, "type") == u"table" &&
                   kjson::objects(kjson::at(b, "columns")).size() >= kLandscapeColumns;
        });
        layout = QPageLayout(QPageSize(QPageSize::A4),
                             wide ? QPageLayout::Landscape : QPageLayout::Portrait,
                             QMarginsF(kCm, kCm, kCm, kCm), QPageLayout::Point);
    }

    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    // Has to agree with kUnit and precede all measuring: 72 x 10 is the scale on which pt() and
    // the font metrics meet.
    writer.setResolution(int(72 * kUnit));
    writer.setCreator(QStringLiteral("BRISEL"));
    writer.setTitle(kjson::str(model, "title"));
    // The writer can refuse a layout, for example when the margins leave no room, and measuring
    // against another page would place everything wrongly.
    if (!writer.setPageLayout(layout))
        throw std::runtime_error("the page format is not usable");

    // Only the size is used, since painting starts at 0, 0 inside the margins.
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const double width = pt(area.width());
    const double height = pt(area.height());
    const QString family = fontFamily();

    // The page header: the header text and "n / N" in one row, 6 pt, a rule, 8 pt.
    const QFont headerFont = styledFont(family, kHeaderLine);
    const QFont numberFont = styledFont(family, kPageNumber);
    const double rowHeight = std::max(QFontMetricsF(headerFont, &writer).height(),
                                      QFontMetricsF(numberFont, &writer).height());
    // With a row 100 units high the rule lies at 160 and the content starts at 160 + 5 + 80 = 245.
    const double ruleY = rowHeight + pt(6);
    const double contentTop = ruleY + pt(0.5) + pt(8);

    Flow flow(&writer, family, width, contentTop, height);
    flow.paragraph(kjson::str(model, "title"), kTitle);
    const QString subtitle = kjson::str(model, "subtitle");
    if (!subtitle.isEmpty()) {
        flow.space(2);
        flow.paragraph(subtitle, kSubtitle);
    }
    if (const kjson::Object *notice = kjson::obj(kjson::at(model, "notice"))) {
        flow.space(6);
        // The lines are wrapped 12 points narrower than the page because the box pads them by 6 on
        // both sides; the two numbers belong together.
        flow.text(flow.lines(kjson::str(*notice, "text"), kBody, width - pt(12)), kBody.color, 6,
                  KTone::kAmberPale);
    }
    if (const kjson::Object *pagination = kjson::obj(kjson::at(model, "pagination"))) {
        const kjson::Value *pages = kjson::at(*pagination, "pages");
        // These are the pages of the listing in the model, not those of the PDF; a single one is
        // not mentioned.
        if (pagesOf(pages) > 1) {
            flow.space(4);
            flow.paragraph(QStringLiteral("p. ") + kjson::str(*pagination, "page") +
                               QStringLiteral(" / ") +
                               (missing(pages) ? QStringLiteral("1") : kjson::str(pages)),
                           kPaginationLine);
        }
    }
    flow.space(8);
    for (const kjson::Object &block : blocks) {
        const QString title = kjson::str(block, "title");
        if (!title.isEmpty()) {
            flow.space(8);
            flow.paragraph(title, kHeading);
            flow.space(4);
        }
        // A block of another type adds no content of its own, but its title and the gap after it
        // still appear.
        const QString type = kjson::str(block, "type");
        if (type == u"table") {
            layTable(flow, block);
        } else if (type == u"text") {
            for (const QString &p : paragraphs(kjson::str(block, "body"))) {
                flow.paragraph(p, kBody);
                flow.space(3);
            }
        } else if (type == u"kpis" || type == u"fields" || type == u"cards" || type == u"bars") {
            layPairs(flow, pairsOf(block, type));
        }
        flow.space(6);
    }

    QPainter painter;
    if (!painter.begin(&writer))
        throw std::runtime_error("the PDF could not be started");
    const auto &pages = flow.pages();
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        // Beginning the painter already opens the first page, so a new one is asked for from the
        // second on.
        if (i > 0 && !writer.newPage())
            throw std::runtime_error("the PDF could not take another page");
        const QString number =
            QString::number(i + 1) + QStringLiteral(" / ") + QString::number(total);
        const QFontMetricsF numberMetrics(numberFont, &writer);
        // The number is measured first and the header text gets what is left, less 8 points,
        // shortened with an ellipsis if necessary. The two cannot overlap, however long the header
        // is.
        const double numberWidth = numberMetrics.horizontalAdvance(number) + pt(2);
        painter.setFont(numberFont);
        painter.setPen(kPageNumber.color);
        painter.drawText(QRectF(width - numberWidth, 0, numberWidth, rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter, number);
        painter.setFont(headerFont);
        painter.setPen(kHeaderLine.color);
        const double room = std::max(1.0, width - numberWidth - pt(8));
        painter.drawText(
            QRectF(0, 0, room, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
            QFontMetricsF(headerFont, &writer).elidedText(header, Qt::ElideRight, room));
        painter.fillRect(QRectF(0, ruleY, width, pt(0.5)), kGrid);
        for (const Draw &draw : pages[size_t(i)])
            draw(painter);
    }
    // Ending the painter writes the closing part of the PDF into the buffer, so the bytes are
    // complete only after this.
    if (!painter.end())
        throw std::runtime_error("the PDF could not be finished");
    return bytes;
}
