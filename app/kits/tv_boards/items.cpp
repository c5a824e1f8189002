/*
 * Holds the drawing pieces that the boards share: measured and wrapped text, framed boxes,
 * avatars, icons, pills and items redrawn each second. Measuring and painting of text go through
 * the same helpers, so a width found by `textAdvance` is the width that `Txt` and `drawTabular`
 * fill. An item gets its natural size in its constructor, may be resized by its parent, and then
 * paints from the stored result. Widths, shaped glyphs, digit cells and failed picture addresses
 * sit in static tables without locks, shared by all boards, so the code belongs on the UI thread.
 */
#include "kits/tv_boards/items.h"

#include "core/media_cache.h"
#include "core/timers.h"
#include "kits/tv_boards/boards_style.h"
#include "kits/tv_boards/pieces.h"
#include "kits/tv_frame/tv_frame.h"
#include "ui/kit/wrapped_layout.h"

#include <QGlyphRun>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QSet>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace tvb_items {

/// A text in a font (every attribute of the font counts, its fallback families too).
struct FontText {
    QFont font;
    QString text;
    // Part of the key because shaping depends on the direction. Plain widths are looked up with it
    // left at false.
    bool rightToLeft = false;
    bool operator==(const FontText &other) const
    {
        return rightToLeft == other.rightToLeft && text == other.text && font == other.font;
    }
};

// Hashes the same three members that `operator==` compares. A new member has to go into both, or
// equal keys could land in different buckets.
size_t qHash(const FontText &key, size_t seed = 0)
{
    return qHashMulti(seed, key.font, key.text, key.rightToLeft);
}

/// The widest digit of a font, cached per font (a handful of styles per board).
qreal digitCell(const QFont &font)
{
    // Grows by one entry per distinct font and is not cleared.
    static QHash<QFont, qreal> cells;
    const auto found = cells.constFind(font);
    if (found != cells.constEnd())
        return *found;
    const QFontMetricsF metrics(font);
    qreal widest = 0;
    for (char c = '0'; c <= '9'; ++c)
        widest = std::max(widest, metrics.horizontalAdvance(QLatin1Char(c)));
    cells.insert(font, widest);
    return widest;
}

// Only ASCII digits count. Full-width digits, common in Japanese text, are treated as other
// characters and keep their own width.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

bool hasDigit(QStringView text)
{
    return std::any_of(text.begin(), text.end(), isDigit);
}

// One set for all avatars, keyed by the address alone. The constructor of `Avatar` reads it,
// `load` adds to it and `forgetFailures` empties it.
QSet<QString> &failedPictures()
{
    static QSet<QString> failed;
    return failed;
}

/// The band of an edge box, over its content and under the box's clip.
class Band final : public QGraphicsItem {
public:
    explicit Band(QGraphicsItem *parent) : QGraphicsItem(parent)
    {
        // Lifts the band above the box's content, which is a sibling item.
        setZValue(100);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    void set(const QRectF &rect, const QColor &color)
    {
        // The scene has to hear of the change before the rectangle differs, or its index would
        // keep the old bounds.
        prepareGeometryChange();
        m_rect = rect;
        m_color = color;
    }
    [[nodiscard]] QRectF boundingRect() const override { return m_rect; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->fillRect(m_rect, m_color);
    }

private:
    QRectF m_rect;
    QColor m_color;
};

const QColor kPlaceholder{boards_style::kItemsPlaceholder};
const QColor kPlaceholderIcon{boards_style::kItemsPlaceholderIcon};
const QColor kPlaceholderText{boards_style::kItemsPlaceholderText};

} // namespace tvb_items

namespace tvi = tvb_items;

const QStringList *tvb::appFamilies()
{
    // Read at the first call. A later change of the application font does not reach this list, and
    // the returned pointer stays valid.
    static const QStringList families{QGuiApplication::font().family()};
    return &families;
}

QFont tvb::font(const Style &style)
{
    QFont result = vaduFont(style.size, style.weight);
    // Without a list of its own the style keeps the families that `vaduFont` chose.
    if (style.families)
        result.setFamilies(*style.families);
    // Absolute spacing adds a length to each character instead of scaling its advance.
    if (style.letterSpacing != 0)
        result.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    return result;
}

qreal tvb::lineHeight(const Style &style)
{
    // The height is a factor of the size: 20 with 1.1 gives 22. Zero or less means the font's
    // natural height.
    if (style.lineHeight > 0)
        return style.size * style.lineHeight;
    return QFontMetricsF(font(style)).height();
}

namespace tvb_items {

// Wrapped in a function so that `advance` and `advanceCacheCount` see the same table.
QHash<FontText, qreal> &advances()
{
    static QHash<FontText, qreal> kept;
    return kept;
}

} // namespace tvb_items

qreal tvb::advance(const QFont &font, const QString &text)
{
    QHash<tvi::FontText, qreal> &kept = tvi::advances();
    tvi::FontText key{font, text};
    const auto found = kept.constFind(key);
    if (found != kept.constEnd())
        return *found;
    const qreal width = QFontMetricsF(font).horizontalAdvance(text);
    // Emptied as a whole when full, and before the insert, so the table never holds more than
    // `kAdvanceCacheSize` widths. The next texts are simply measured again.
    if (kept.size() >= kAdvanceCacheSize)
        kept.clear();
    kept.insert(std::move(key), width);
    return width;
}

int tvb::advanceCacheCount()
{
    return int(tvi::advances().size());
}

// Splits the text into runs of digits and runs of anything else. With a cell of 10 and a colon 4
// wide, "12:05" is 20 + 4 + 20 = 44, and so is any other time in that form. The steps in
// `tabularPieces` and `drawTabular` must add up to this same sum, or right-aligned text misses its
// edge.
qreal tvb::tabularWidth(const QFont &font, QStringView text)
{
    // Most texts have no digit: they need neither the digit cell nor the runs.
    if (!tvi::hasDigit(text))
        return advance(font, text.toString());
    const qreal cell = tvi::digitCell(font);
    qreal width = 0;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        if (tvi::isDigit(text[start])) {
            while (end < n && tvi::isDigit(text[end]))
                ++end;
            width += cell * qreal(end - start);
        } else {
            while (end < n && !tvi::isDigit(text[end]))
                ++end;
            // The run is measured as one piece, so kerning inside it counts, and its width comes
            // from the shared table.
            width += advance(font, text.mid(start, end - start).toString());
        }
        start = end;
    }
    return width;
}

namespace tvb_items {

/// Where a text's glyphs go on one line, from the left end of its baseline.
using Glyphs = QList<QGlyphRun>;

/// The glyph runs of `text` in `font` shaped once (what `drawText` at a point would place),
/// their positions from the left end of the baseline. Empty for a text `drawText` would take
/// apart otherwise (line breaks, control characters).
Glyphs shaped(const QFont &font, const QString &text, Qt::LayoutDirection direction)
{
    // Tabs and line feeds lie below 0x20 and are refused here too. The empty result sends the
    // caller to the `drawText` path.
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (!plain)
        return {};
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(direction);
    layout.setTextOption(option);
    layout.beginLayout();
    // The line gets no width, so the text is not wrapped. The glyphs are read only after
    // `endLayout()`.
    const QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return {};
    Glyphs runs = layout.glyphRuns();
    // The layout places its glyphs from the top of its line; a text is drawn from its baseline.
    const QPointF up(0, line.y() + line.ascent());
    // `positions()` hands out a copy, so the moved points have to be written back.
    for (QGlyphRun &run : runs) {
        QList<QPointF> positions = run.positions();
        for (QPointF &at : positions)
            at -= up;
        run.setPositions(positions);
    }
    return runs;
}

/// One digit or run of other characters of a text in tabular figures: where its glyphs sit
/// from its own origin, how far its origin lies right of where the piece starts (a digit is
/// centred in its cell), and how far the next piece starts from this one.
struct Piece {
    Glyphs runs;
    qreal shift = 0;
    qreal step = 0;
};
using Pieces = QList<Piece>;

/// A text laid out in tabular figures: every digit centred in the font's digit cell, the runs
/// of other characters as the font sets them, one after the other. Empty when a piece is not
/// plain text, or takes a glyph from a fallback font: `drawText` may land such a glyph in
/// another sub-pixel position than its glyph run does.
Pieces tabularPieces(const QFont &font, QStringView text, Qt::LayoutDirection direction)
{
    const QFontMetricsF metrics(font);
    const qreal cell = digitCell(font);
    const QRawFont primary = QRawFont::fromFont(font);
    const auto ownFont = [&primary](const Glyphs &runs) {
        // Exactly one run in the font itself is accepted. Text that could not be shaped has no
        // run, and text that mixes fonts has several.
        return runs.size() == 1 && runs.first().rawFont() == primary;
    };
    Pieces pieces;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        if (isDigit(text[start])) {
            while (end < n && isDigit(text[end])) {
                const QChar digit = text[end];
                // Each digit is shaped alone, so no kerning between neighbours can move it. A
                // digit 6 wide in a cell of 10 is shifted by 2 and the next piece still starts 10
                // further on.
                Piece piece{shaped(font, QString(digit), direction),
                            (cell - metrics.horizontalAdvance(digit)) / 2, cell};
                // One unsuitable piece gives up the whole text, so a text is never drawn half one
                // way and half the other.
                if (!ownFont(piece.runs))
                    return {};
                pieces.append(std::move(piece));
                ++end;
            }
        } else {
            while (end < n && !isDigit(text[end]))
                ++end;
            const QString run = text.mid(start, end - start).toString();
            // The step is the width that `tabularWidth` counts for the same run, which keeps
            // drawing and measuring equal.
            Piece piece{shaped(font, run, direction), 0, tvb::advance(font, run)};
            if (!ownFont(piece.runs))
                return {};
            pieces.append(std::move(piece));
        }
        start = end;
    }
    return pieces;
}

/// The glyphs of the texts drawn in tabular figures, by font and text: a board paints the same
/// names, counts and dates on every rebuild, and shaping them is most of a text's paint. The
/// kept texts start afresh once `kAdvanceCacheSize` are held. UI thread.
const Pieces &tabularRuns(const QFont &font, QStringView text, Qt::LayoutDirection direction)
{
    static QHash<FontText, Pieces> kept;
    FontText key{font, text.toString(), direction == Qt::RightToLeft};
    auto found = kept.constFind(key);
    if (found == kept.constEnd()) {
        if (kept.size() >= tvb::kAdvanceCacheSize)
            kept.clear();
        // An empty result is kept as well, so a text that cannot be drawn from glyph runs is not
        // shaped again on each paint.
        Pieces pieces = tabularPieces(font, text, direction);
        found = kept.insert(std::move(key), std::move(pieces));
    }
    // The reference points into the table, so use it up before the next call, which may insert or
    // clear.
    return *found;
}

} // namespace tvb_items

void tvb::drawTabular(QPainter &painter, const QFont &font, QPointF origin, QStringView text)
{
    // Set before the early return: the painter carries this font afterwards even when nothing is
    // drawn.
    painter.setFont(font);
    if (text.isEmpty() || painter.pen().style() == Qt::NoPen)
        return;
    const tvi::Pieces &pieces = tvi::tabularRuns(font, text, painter.layoutDirection());
    if (!pieces.isEmpty()) {
        // Each piece starts where drawing it alone would: `drawText` cuts its point's x down
        // to 64ths of a pixel before the painter's scale, and a text scaled onto the wall
        // would take other sub-pixel positions of its glyphs if this one did otherwise.
        qreal x = origin.x();
        for (const tvi::Piece &piece : pieces) {
            // The cast cuts toward zero: 10.03 * 64 = 641.92 becomes 641, which is 10.015625.
            const QPointF at(qreal(int((x + piece.shift) * 64)) / 64, origin.y());
            for (const QGlyphRun &run : piece.runs)
                painter.drawGlyphRun(at, run);
            // The step is added to the uncut position, so the rounding of one piece is not passed
            // on to the next.
            x += piece.step;
        }
        return;
    }
    // A text with a line break, a control character or a glyph of a fallback font: each digit
    // and each run of other characters as `drawText` takes it.
    const QFontMetricsF metrics(font);
    const qreal cell = tvi::digitCell(font);
    qreal x = origin.x();
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        if (tvi::isDigit(text[start])) {
            while (end < n && tvi::isDigit(text[end])) {
                const QChar digit = text[end];
                // The same cell and centring as in `tabularPieces`, so both paths take the same
                // width.
                const qreal advance = metrics.horizontalAdvance(digit);
                painter.drawText(QPointF(x + (cell - advance) / 2, origin.y()), QString(digit));
                x += cell;
                ++end;
            }
        } else {
            while (end < n && !tvi::isDigit(text[end]))
                ++end;
            const QString run = text.mid(start, end - start).toString();
            painter.drawText(QPointF(x, origin.y()), run);
            x += advance(font, run);
        }
        start = end;
    }
}

// `right` is the edge where the text ends, `top` and `line` the box it is centred in. Two-digit
// parts in tabular figures keep the width constant, so the clock does not shift from second to
// second.
void tvb::drawClockTime(QPainter &painter, const QFont &font, QColor color, const QDateTime &jst,
                        qreal right, qreal top, qreal line)
{
    const QString time = two(jst.time().hour()) + QLatin1Char(':') + two(jst.time().minute()) +
                         QLatin1Char(':') + two(jst.time().second());
    const QFontMetricsF fm(font);
    painter.setPen(color);
    // The baseline centres ascent plus descent in the line. With a line of 30, ascent 18 and
    // descent 6 it lies at 3 + 18 = 21 below `top`.
    drawTabular(painter, font,
                QPointF(right - tabularWidth(font, time),
                        top + (line - fm.ascent() - fm.descent()) / 2 + fm.ascent()),
                time);
}

qreal tvb::textAdvance(const QFont &font, QStringView text, bool tabular)
{
    return tabular ? tabularWidth(font, text) : advance(font, text.toString());
}

QString tvb::elided(const QFont &font, const QString &text, qreal width, bool tabular)
{
    // The 0.01 absorbs rounding in summed widths, so a text given exactly its own measured width
    // is not shortened.
    if (textAdvance(font, text, tabular) <= width + 0.01)
        return text;
    const QString dots = QStringLiteral("…");
    // Cuts fall only between whole characters as a reader sees them, never inside a surrogate pair
    // or between a letter and its combining mark.
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    QList<qsizetype> ends;
    // `toNextBoundary()` answers -1 after the end of the text, which stops the loop.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        ends.append(at);
    // The longest start that fits with the ellipsis (binary search over character ends).
    qsizetype lo = 0;
    qsizetype hi = ends.size() - 1;
    // The ellipsis alone is the answer when not even one character fits beside it, however narrow
    // the width is.
    QString best = dots;
    // Eight characters and an ellipsis, each 10 wide, at width 50: four characters fit, six and
    // then five do not, so the first four remain. Spaces before the ellipsis are trimmed away.
    while (lo <= hi) {
        const qsizetype mid = (lo + hi) / 2;
        const QString candidate = text.left(ends[mid]).trimmed() + dots;
        if (textAdvance(font, candidate, tabular) <= width + 0.01) {
            best = candidate;
            lo = mid + 1;
        } else {
            hi = mid - 1;
        }
    }
    return best;
}

// ---- texts

tvb::Txt::Txt(QString text, Style style, int maxLines, Qt::Alignment align, QGraphicsItem *parent)
    : V2Item(parent), m_text(std::move(text)), m_style(style), m_maxLines(std::max(1, maxLines)),
      m_align(align), m_font(font(style)), m_line(lineHeight(style)),
      m_natural(textAdvance(m_font, m_text, style.tabular))
{
    setAcceptedMouseButtons(Qt::NoButton);
    // Until it is resized, the text stands on one line at its natural width, whatever number of
    // lines it may take.
    m_lines = {m_text};
    setSize({m_natural, m_line});
}

void tvb::Txt::resize(QSizeF size)
{
    // Only the width of `size` matters. The height follows from the lines found by `layout`, which
    // therefore runs before `setSize`: two lines of 22 make 44.
    prepareGeometryChange();
    layout(size.width());
    setSize({size.width(), m_line * qreal(m_lines.size())});
    update();
}

void tvb::Txt::layout(qreal width)
{
    // Compares with the width measured once in the constructor, so a text that fits is not
    // measured again on a resize.
    if (m_natural <= width + 0.01 || m_text.isEmpty())
        m_lines = QStringList{m_text};
    else
        m_lines = wrap(m_font, m_text, width, m_maxLines, m_style.tabular);
}

void tvb::paintKeptPicture(QPainter &painter, const QRectF &box, QImage &cache, quint64 &cacheKey,
                           quint64 key, QImage::Format format,
                           const std::function<void(QPainter &, const QRectF &)> &draw)
{
    // The device's own pixels, without where it lies on the surface it is redirected to (the
    // picture is placed after `resetTransform()`, which keeps that offset and the ratio).
    const QTransform device = vaduDevicePixels(painter);
    // A kept picture can only be placed straight, so a rotated or sheared painter gets the drawing
    // directly, as does an empty box. The cache is left as it was.
    if (box.isEmpty() || device.type() > QTransform::TxScale) {
        draw(painter, box);
        return;
    }
    const QRectF area = device.mapRect(box);
    const QSize pixels(qRound(area.width()), qRound(area.height()));
    // The caller owns the cache and its key. Size and format are noticed here, but any other
    // change in what `draw` paints has to come with a new `key`, or the old picture stays.
    if (cache.size() != pixels || cache.format() != format || cacheKey != key) {
        cache = QImage(pixels, format);
        // A new `QImage` starts with undefined pixels. A format without alpha is not cleared, so
        // `draw` then has to cover the whole box.
        if (cache.hasAlphaChannel())
            cache.fill(Qt::transparent);
        QPainter onto(&cache);
        // Stretches the box onto whole pixels: a box 100.3 wide at a scale of 1.5 covers 150.45,
        // gets 150 pixels and is drawn at 150 / 100.3.
        onto.scale(qreal(pixels.width()) / box.width(), qreal(pixels.height()) / box.height());
        draw(onto, box);
        onto.end();
        cacheKey = key;
    }
    painter.save();
    painter.resetTransform();
    // The ratio of the device painted into, which a widget painted into a picture of another
    // ratio does not share.
    const qreal ratio = painter.combinedTransform().m11();
    cache.setDevicePixelRatio(ratio);
    // The corner is rounded to a device pixel, then divided by the ratio because the painter still
    // applies it. A left edge at 33.4 with ratio 2 is passed as 16.5 and lands on pixel 33. Placed
    // between pixels, the picture would be blurred.
    painter.drawImage(QPointF(qRound(area.left()), qRound(area.top())) / ratio, cache);
    painter.restore();
}

// Returns one to `maxLines` lines, even for an empty text, so a caller can multiply the count by a
// line height.
QStringList tvb::wrap(const QFont &font, const QString &text, qreal width, int maxLines,
                      bool tabular)
{
    QStringList lines;
    if (text.isEmpty() || textAdvance(font, text, tabular) <= width + 0.01) {
        lines.append(text);
        return lines;
    }
    if (maxLines <= 1) {
        lines.append(elided(font, text, width, tabular));
        return lines;
    }
    QTextLayout layout(text, font);
    kBeginWrappedLayout(layout);
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        // Keeps the layout's width positive when the caller has no room to give.
        line.setLineWidth(std::max<qreal>(width, 1));
        if (lines.size() == maxLines - 1) {
            // The last allowed line takes all the text that is left, not just what the layout put
            // on it. `elided` leaves it alone if it fits and otherwise marks the cut with an
            // ellipsis.
            lines.append(elided(font, text.mid(line.textStart()).trimmed(), width, tabular));
            break;
        }
        // Drops the space at the break, which would push right-aligned or centred lines aside.
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    if (lines.isEmpty())
        lines.append(QString());
    return lines;
}

void tvb::Txt::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_text.isEmpty())
        return;
    const QFontMetricsF metrics(m_font);
    // A forced line height: every line box is exactly m_line high, the glyphs centred in it.
    const qreal baseline = (m_line - (metrics.ascent() + metrics.descent())) / 2 + metrics.ascent();
    painter->setPen(m_style.color);
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString &line = m_lines[i];
        qreal x = 0;
        if (m_align & (Qt::AlignRight | Qt::AlignHCenter)) {
            // Measured with the same tabular flag that chooses the drawing below; a mismatch would
            // move the right edge.
            const qreal free = m_size.width() - textAdvance(m_font, line, m_style.tabular);
            x = m_align & Qt::AlignRight ? free : free / 2;
        }
        const QPointF origin(x, m_line * qreal(i) + baseline);
        if (m_style.tabular) {
            drawTabular(*painter, m_font, origin, line);
        } else {
            painter->setFont(m_font);
            painter->drawText(origin, line);
        }
    }
}

// ---- edge box

tvb::EdgeBox::EdgeBox(Config config, V2Item *child, QGraphicsItem *parent)
    : V2Item(parent), m_config(std::move(config)), m_child(child), m_band(new tvi::Band(this))
{
    setFlag(ItemClipsChildrenToShape, true);
    setAcceptedMouseButtons(Qt::NoButton);
    // The box becomes the parent of its content, so Qt deletes the content with it. A box without
    // content is allowed.
    if (m_child)
        m_child->setParentItem(this);
    QSizeF natural(m_config.inset.left() + m_config.inset.right(),
                   m_config.inset.top() + m_config.inset.bottom());
    // One unit of the edge is counted as part of the inset and only the rest is added. Edge 4 at
    // the left, insets of 10 on both sides and content 100 wide give 20 + 3 + 100 = 123.
    const qreal extra = std::max<qreal>(0, m_config.edgeWidth - 1);
    if (m_config.edge == Edge::Left)
        natural.rwidth() += extra;
    else
        natural.rheight() += extra;
    if (m_child)
        natural += m_child->size();
    // A fixed height replaces the computed one, here and in `resize`.
    if (m_config.height)
        natural.setHeight(*m_config.height);
    setSize(natural);
    place();
}

QRectF tvb::EdgeBox::contentRect() const
{
    QMarginsF inset = m_config.inset;
    // The same extra as in the constructor; the two have to agree, or the content no longer fits
    // the natural size.
    const qreal extra = std::max<qreal>(0, m_config.edgeWidth - 1);
    if (m_config.edge == Edge::Left)
        inset.setLeft(inset.left() + extra);
    else if (m_config.edge == Edge::Top)
        inset.setTop(inset.top() + extra);
    else
        inset.setBottom(inset.bottom() + extra);
    return QRectF(QPointF(), m_size).marginsRemoved(inset);
}

QRectF tvb::EdgeBox::edgeRect() const
{
    // The band reaches 1 past the box on its outer sides and shows `edgeWidth` inside it. A left
    // edge of 4 runs from -1 to 4.
    const qreal w = m_config.edgeWidth;
    switch (m_config.edge) {
    case Edge::Left:
        return {-1, -1, w + 1, m_size.height() + 2};
    case Edge::Top:
        return {-1, -1, m_size.width() + 2, w + 1};
    case Edge::Bottom:
        return {-1, m_size.height() - w, m_size.width() + 2, w + 1};
    }
    return {};
}

void tvb::EdgeBox::resize(QSizeF size)
{
    if (m_config.height)
        size.setHeight(*m_config.height);
    prepareGeometryChange();
    // Set before `contentRect()` is asked below, since that works from `m_size`.
    setSize(size);
    // Only flexible content is stretched, and only in width. Other content keeps its size and is
    // merely aligned by `place`.
    if (m_child && m_child->flex > 0)
        m_child->resize({contentRect().width(), m_child->size().height()});
    place();
}

void tvb::EdgeBox::place()
{
    // The constructor creates `m_band` as a `Band`, which is what makes this cast valid.
    static_cast<tvi::Band *>(m_band)->set(edgeRect(), m_config.edgeColor);
    if (!m_child)
        return;
    const QRectF inner = contentRect();
    QPointF at = inner.topLeft();
    // Without an alignment the content stays at the top left. Centred content 60 wide in a space
    // of 100 moves right by 20.
    if (m_config.alignment) {
        const Qt::Alignment a = *m_config.alignment;
        const QSizeF c = m_child->size();
        if (a & Qt::AlignHCenter)
            at.rx() += (inner.width() - c.width()) / 2;
        else if (a & Qt::AlignRight)
            at.rx() += inner.width() - c.width();
        if (a & Qt::AlignVCenter)
            at.ry() += (inner.height() - c.height()) / 2;
        else if (a & Qt::AlignBottom)
            at.ry() += inner.height() - c.height();
    }
    m_child->setPos(at);
}

QRectF tvb::EdgeBox::boundingRect() const
{
    QRectF bounds(QPointF(), m_size);
    // Shadows paint outside the box, so the bounds must include them or the scene leaves traces
    // when the item moves. A 100 by 50 box with blur 8 and offset 0, 2 reaches from -4, -2 to 104,
    // 56.
    for (const Shadow &shadow : m_config.shadows) {
        const qreal grow = shadow.blur / 2;
        bounds |=
            QRectF(QPointF(), m_size).translated(shadow.offset).adjusted(-grow, -grow, grow, grow);
    }
    return bounds;
}

void tvb::EdgeBox::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(), m_size);
    // An opaque fill hides the shadows' middle (the border lies along the edge only).
    const bool covered = m_config.fill.alpha() == 255;
    // Painted first, so that the box lies on top of its shadows.
    for (const Shadow &shadow : m_config.shadows)
        vaduPaintShadow(*painter, box, m_config.radius,
                        V2Box::Shadow{shadow.color, shadow.offset, shadow.blur}, covered);
    // True means that the box has been painted. The code below is the other way to draw the same
    // fill and border.
    if (vaduPaintBox(*painter, box, m_config.radius, m_config.fill, m_config.borderColor,
                     m_config.borderColor.alpha() > 0 ? 1 : 0))
        return;
    painter->setBrush(m_config.fill);
    if (m_config.borderColor.alpha() > 0) {
        painter->setPen(QPen(m_config.borderColor, 1));
        // A pen of 1 lies half on each side of its path. Moving the path in by 0.5 and cutting the
        // radius by as much keeps the border inside the box.
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), m_config.radius - 0.5,
                                 m_config.radius - 0.5);
    } else {
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(box, m_config.radius, m_config.radius);
    }
}

// ---- avatar

tvb::Avatar::Avatar(Config config, const BoardHost &host, QGraphicsItem *parent)
    : V2Item(parent), m_config(std::move(config))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setSize({m_config.size, m_config.height.value_or(m_config.size)});
    if (!m_config.photo.isEmpty())
        m_url = host.abs(m_config.photo);
    // With no address, or one that failed before, no load starts and the avatar keeps its initial
    // state.
    if (m_url.isEmpty() || tvi::failedPictures().contains(m_url))
        return;
    m_state = State::Loading;
    // The coroutine outlives this local task, which is why `load` watches whether the avatar still
    // exists.
    QCoro::Task<void> run = load();
}

QCoro::Task<void> tvb::Avatar::load()
{
    // The board may delete the avatar while the picture loads. After the `co_await` this pointer
    // has to be checked before any member is touched.
    QPointer<Avatar> guard(this);
    // Board pictures are public links: no credentials go with them.
    const int width =
        m_config.decodeWidth > 0 ? m_config.decodeWidth : int(std::lround(m_config.size * 2));
    const KCachedImage provider(m_url, {}, width);
    // A copy, because the handler below needs the address even when the avatar is gone.
    const QString url = m_url;
    try {
        QCoro::Task<QImage> loading = provider.load();
        QImage image = co_await std::move(loading);
        if (!guard)
            co_return;
        // An empty picture is turned into an exception so that it takes the same path as a failed
        // load.
        if (image.isNull())
            throw KImageError("empty");
        m_image = std::move(image);
        m_state = State::Photo;
    } catch (...) {
        // Recorded before the guard is checked, so a failure counts for later avatars even if this
        // one was deleted meanwhile.
        tvi::failedPictures().insert(url);
        if (!guard)
            co_return;
        m_state = State::Placeholder;
    }
    update();
    // Sent after success and after failure alike, but not when the avatar is gone.
    Q_EMIT settled();
}

void tvb::Avatar::forgetFailures()
{
    // Only avatars built from now on try again; one that already shows its placeholder does not
    // reload.
    tvi::failedPictures().clear();
}

QString tvb::Avatar::placeholderText() const
{
    if (m_config.icon)
        return {};
    return initial(m_config.name);
}

void tvb::Avatar::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal side = m_config.size;
    const qreal tall = m_size.height();
    // Half the side makes a circle when height and side are equal.
    const qreal radius = m_config.radius.value_or(side / 2);
    const QRectF box(0, 0, side, tall);
    QPainterPath outline;
    outline.addRoundedRect(box, radius, radius);
    // While the picture loads neither branch applies, and only the border, if there is one, is
    // painted.
    if (m_state == State::Placeholder && m_config.placeholder) {
        painter->fillPath(outline, tvi::kPlaceholder);
        if (m_config.icon) {
            m_config.icon->paint(*painter, box, side * 0.45, tvi::kPlaceholderIcon);
        } else {
            Style style;
            style.size = side * 0.42;
            style.weight = 900;
            const QFont f = font(style);
            painter->setFont(f);
            painter->setPen(tvi::kPlaceholderText);
            painter->drawText(box, Qt::AlignCenter, placeholderText());
        }
    } else if (m_state == State::Photo) {
        painter->save();
        painter->setClipPath(outline);
        const QSizeF image = m_image.size();
        // The smaller factor shows the whole picture, the larger one fills the box. A picture of
        // 200 by 100 in a 50 by 50 box becomes 50 by 25 with `contain`; without it 100 by 50, with
        // 25 clipped at each side.
        const qreal scale = m_config.contain
                                ? std::min(side / image.width(), tall / image.height())
                                : std::max(side / image.width(), tall / image.height());
        const QSizeF drawn = image * scale;
        painter->drawImage(
            QRectF(QPointF((side - drawn.width()) / 2, (tall - drawn.height()) / 2), drawn),
            m_image);
        painter->restore();
    }
    if (m_config.border) {
        painter->setPen(QPen(*m_config.border, 1));
        painter->setBrush(Qt::NoBrush);
        painter->drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    }
}

// ---- one-second redraws

tvb::Seconds::Seconds(QObject *parent) : QObject(parent), m_timer(KTimers::make(this))
{
    m_timer->setInterval(std::chrono::milliseconds(1000));
    // The timeout is passed on as the signal `second`, so one timer can drive many items.
    connect(m_timer, &KTimer::timeout, this, &Seconds::second);
}

void tvb::Seconds::setRunning(bool running)
{
    // A call that changes nothing ends here, so a running timer is not started a second time.
    if (running == m_timer->isActive())
        return;
    if (running)
        m_timer->start();
    else
        m_timer->stop();
}

bool tvb::Seconds::running() const
{
    return m_timer->isActive();
}

tvb::Ticker1s::Ticker1s(QSizeF size, Painter painter, Seconds *seconds, QGraphicsItem *parent)
    : V2Item(parent), m_painter(std::move(painter))
{
    setAcceptedMouseButtons(Qt::NoButton);
    setSize(size);
    // The item is the context of the connection, so Qt drops it when the item is deleted. Without
    // a `Seconds` the item is redrawn only when the scene asks for it.
    if (seconds)
        connect(seconds, &Seconds::second, this, [this] { update(); });
}

void tvb::Ticker1s::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    ++m_draws;
    // The time is read at the moment of painting, so a late redraw still shows the current second.
    if (m_painter)
        m_painter(*painter, QRectF(QPointF(), m_size), jstNow());
}

// ---- canvas

std::optional<QSizeF> tvb::canvasSize(const QSizeF &space)
{
    const qreal w = space.width();
    const qreal h = space.height();
    // Written as negations so that a width or height that is not a number is refused too.
    if (!(w > 0) || !(h > 0) || !std::isfinite(w) || !std::isfinite(h))
        return std::nullopt;
    // Scales the space to a width of 1280 and keeps its proportions: 1920 by 1080 becomes 1280 by
    // 720. `boardScale` lays out at the same width, so the two numbers have to change together.
    return QSizeF(1280, h * 1280 / w);
}

VaduFrame *tvb::boardScale(QWidget *parent, const QColor &color)
{
    auto *frame = new VaduFrame(parent);
    frame->setLayoutWidth(1280);
    frame->setBackground(color);
    frame->setFocusPolicy(Qt::NoFocus);
    return frame;
}

std::pair<QColor, QColor> tvb::tone(const QString &name)
{
    static const QHash<QString, std::pair<QColor, QColor>> tones{
        {"red",
         {QColor(boards_style::kItemsToneRedMistyRose),
          QColor(boards_style::kItemsToneRedFirebrick)}},
        {"amber",
         {QColor(boards_style::kItemsToneAmberLemonChiffon),
          QColor(boards_style::kItemsToneAmberChocolate)}},
        {"green",
         {QColor(boards_style::kItemsToneGreenHoneydew),
          QColor(boards_style::kItemsToneGreenSeaGreen)}},
        {"cyan",
         {QColor(boards_style::kItemsToneCyanLightCyan),
          QColor(boards_style::kItemsToneCyanSteelBlue)}},
        {"violet",
         {QColor(boards_style::kItemsToneVioletLavender),
          QColor(boards_style::kItemsToneVioletBlueViolet)}},
        {"teal",
         {QColor(boards_style::kItemsToneTealLightCyan), QColor(boards_style::kItemsToneTealTeal)}},
        {"slate",
         {QColor(boards_style::kItemsToneSlateAliceBlue),
          QColor(boards_style::kItemsToneSlateDarkSlateGray)}},
    };
    // Names are matched exactly, capitals included. An empty or unknown name gets this default
    // pair.
    return tones.value(name, {QColor(boards_style::kItemsToneAliceBlue),
                              QColor(boards_style::kItemsToneRoyalBlue)});
}

void tvb::paintIcon(QPainter &painter, const BoardIcon &icon, const QRectF &box, qreal side,
                    const QColor &color)
{
    // A glyph takes precedence over `people`, and with neither of them a plain ring is drawn.
    if (icon.glyph) {
        icon.glyph->paint(painter, box, side, color);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF square(box.center() - QPointF(side, side) / 2, QSizeF(side, side));
    if (icon.people) {
        // Two heads and shoulders with a two-way arrow between them.
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        // The figure is laid out on a grid of 12 units. At side 24 a unit is 2, so the heads have
        // a radius of 3.6 and lie 5 from the sides.
        const qreal u = side / 12;
        for (const qreal cx : {square.left() + 2.5 * u, square.right() - 2.5 * u}) {
            painter.drawEllipse(QPointF(cx, square.top() + 3 * u), 1.8 * u, 1.8 * u);
            painter.drawRoundedRect(QRectF(cx - 2.3 * u, square.top() + 5.5 * u, 4.6 * u, 5 * u),
                                    1.6 * u, 1.6 * u);
        }
        QPen pen(color, 1.1 * u);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        const qreal y = square.top() + 7.5 * u;
        painter.drawLine(QPointF(square.center().x() - 1.6 * u, y),
                         QPointF(square.center().x() + 1.6 * u, y));
        painter.drawLine(QPointF(square.center().x() + 1.6 * u, y),
                         QPointF(square.center().x() + 0.6 * u, y - u));
        painter.drawLine(QPointF(square.center().x() - 1.6 * u, y),
                         QPointF(square.center().x() - 0.6 * u, y + u));
    } else {
        // The ring is a tenth of the side thick, 2.4 at side 24, but never below 1, so small icons
        // stay visible.
        painter.setPen(QPen(color, std::max<qreal>(1, side / 10)));
        painter.setBrush(Qt::NoBrush);
        const qreal inset = side * 0.12;
        painter.drawEllipse(square.adjusted(inset, inset, -inset, -inset));
    }
    painter.restore();
}

tvb::IconItem::IconItem(BoardIcon icon, qreal side, QColor color, QGraphicsItem *parent)
    : V2Item(parent), m_icon(icon), m_color(color)
{
    setAcceptedMouseButtons(Qt::NoButton);
    setSize({side, side});
}

void tvb::IconItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintIcon(*painter, m_icon, QRectF(QPointF(), m_size), m_size.width(), m_color);
}

V2Box *tvb::box(V2Item *child, QColor fill, qreal radius, QMarginsF padding, QColor border)
{
    auto *result = new V2Box;
    result->fill = fill;
    result->radius = radius;
    result->padding = padding;
    // A fully transparent colour means no border, and the box then keeps its own default width for
    // it.
    if (border.alpha() > 0) {
        result->border = border;
        result->borderWidth = 1;
    }
    result->setChild(child);
    return result;
}

V2Box *tvb::pill(V2Item *child, QColor fill, QMarginsF padding)
{
    V2Box *result = box(child, fill, 0, padding);
    // Half the height gives round ends. The height is known only once the child is in the box,
    // hence the 0 passed above. The radius does not follow if the pill is resized later.
    result->radius = result->size().height() / 2;
    return result;
}
