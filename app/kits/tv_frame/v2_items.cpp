#include "kits/tv_frame/tv_frame.h"

#include "core/timers.h"
#include "kits/tv_frame/tv_frame_style.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QGraphicsEffect>
#include <QGraphicsSceneMouseEvent>
#include <QHash>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QTextLayout>
#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <typeinfo>
#include <unordered_map>

// ---- base

V2Item::V2Item(QGraphicsItem *parent) : QGraphicsObject(parent) {}

bool V2Item::holdsSelfRepainting(const QGraphicsItem *item)
{
    if (const auto *element = dynamic_cast<const V2Item *>(item);
        element && element->repaintsItself())
        return true;
    const QList<QGraphicsItem *> children = item->childItems();
    return std::any_of(children.begin(), children.end(),
                       [](const QGraphicsItem *child) { return holdsSelfRepainting(child); });
}

bool V2Item::paintKey(V2PaintKey &key) const
{
    key.add(m_size);
    return typeid(*this) == typeid(V2Item);
}

bool v2PaintKeyOf(const QGraphicsItem *item, V2PaintKey &key)
{
    key.add(item->isVisible());
    if (!item->isVisible())
        return true;
    const auto *keyed = dynamic_cast<const VaduPaintKeyed *>(item);
    if (!keyed)
        return false;
    key.add(typeid(*item).hash_code());
    key.add(item->pos());
    key.add(item->zValue());
    key.add(item->opacity());
    key.add(int(item->flags()));
    const QTransform transform = item->transform();
    key.add(transform.isIdentity());
    if (!transform.isIdentity()) {
        for (const qreal value :
             {transform.m11(), transform.m12(), transform.m13(), transform.m21(), transform.m22(),
              transform.m23(), transform.m31(), transform.m32(), transform.m33()})
            key.add(value);
    }
    if (!keyed->paintKey(key))
        return false;
    const QList<QGraphicsItem *> children = item->childItems();
    key.add(children.size());
    return std::all_of(children.begin(), children.end(), [&key](const QGraphicsItem *child) {
        // A picture effect inside paints what it kept, not what its items say.
        const QGraphicsEffect *effect = child->graphicsEffect();
        return !(effect && effect->isEnabled()) && v2PaintKeyOf(child, key);
    });
}

void V2Item::resize(QSizeF size)
{
    setSize(size);
}

void V2Item::setSize(QSizeF size)
{
    if (size == m_size)
        return;
    prepareGeometryChange();
    m_size = size;
}

// ---- text

namespace {

/// What makes a text element's font besides the kit's family: its pixel size, its weight and
/// its letter spacing.
struct FontKey {
    qreal size;
    int weight;
    qreal spacing;
    bool operator==(const FontKey &) const = default;
};

size_t qHash(const FontKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.size, key.weight, key.spacing);
}

/// A text in a font (with fixed-width figures or not).
struct TextKey {
    QString text;
    FontKey font;
    bool tabular;
    bool operator==(const TextKey &) const = default;
};

size_t qHash(const TextKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.tabular);
}

FontKey fontKeyOf(const V2Span &span, const V2TextStyle &style)
{
    return {span.size.value_or(style.size), span.weight.value_or(style.weight),
            style.letterSpacing};
}

/// The advances of a font's ten digits and the widest of them, the cell of every digit in
/// fixed-width figures: taken once per font, since a ticking figure is a new text every second
/// made of the same digits. Bounded; UI thread only.
struct Digits {
    qreal advance[10] = {};
    qreal cell = 0;
};

/// The value `cache` keeps for `key`, made by `make` the first time; past `bound` entries the
/// cache starts again.
template <typename Key, typename Value, typename Make>
const Value &keptValue(QHash<Key, Value> &cache, const Key &key, qsizetype bound, Make &&make)
{
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > bound)
        cache.clear();
    return *cache.insert(key, make());
}

const Digits &digitsOf(const QFontMetricsF &metrics, FontKey fontKey)
{
    static QHash<FontKey, Digits> cache;
    return keptValue(cache, fontKey, 512, [&] {
        Digits digits;
        for (int d = 0; d < 10; ++d) {
            digits.advance[d] = metrics.horizontalAdvance(QChar(char16_t(u'0' + d)));
            digits.cell = std::max(digits.cell, digits.advance[d]);
        }
        return digits;
    });
}

/// The advance of a run of characters other than digits, shaped once per text and font (the
/// runs between a clock's figures are the same every second). Bounded; UI thread only.
qreal runAdvance(const QFontMetricsF &metrics, FontKey fontKey, const QString &run)
{
    static QHash<TextKey, qreal> cache;
    return keptValue(cache, TextKey{run, fontKey, false}, 8000,
                     [&] { return metrics.horizontalAdvance(run); });
}

bool isFigure(QChar c)
{
    return c.isDigit() && c.unicode() < 0x80;
}

/// The width of a text in fixed-width figures: runs of other characters as shaped, each digit
/// one cell.
qreal tabularAdvance(const QFontMetricsF &metrics, FontKey fontKey, const QString &text)
{
    const qreal cell = digitsOf(metrics, fontKey).cell;
    qreal width = 0;
    qsizetype runStart = 0;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool digit = i < text.size() && isFigure(text[i]);
        if (i == text.size() || digit) {
            if (i > runStart)
                width += runAdvance(metrics, fontKey, text.mid(runStart, i - runStart));
            if (digit)
                width += cell;
            runStart = i + 1;
        }
    }
    return width;
}

/// A line of text shaped once: its glyph runs from the line's left end at its top, the line's
/// ascent and its advance.
struct Shaped {
    QList<QGlyphRun> runs;
    qreal ascent = 0;
    qreal advance = 0;
};

/// One line of text as `QTextLayout` shapes it.
Shaped shapeLine(const QFont &font, const QString &text)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    return Shaped{layout.glyphRuns(), line.isValid() ? line.ascent() : 0,
                  line.isValid() ? line.horizontalAdvance() : 0};
}

/// Whether two lines draw the same glyphs of the same faces at the same places.
bool sameLine(const Shaped &one, const Shaped &other)
{
    if (one.ascent != other.ascent || one.advance != other.advance)
        return false;
    struct Glyph {
        QRawFont face;
        quint32 index;
        QPointF place;
        QGlyphRun::GlyphRunFlags flags;
        bool operator==(const Glyph &) const = default;
    };
    const auto glyphs = [](const Shaped &line) {
        QList<Glyph> out;
        for (const QGlyphRun &run : line.runs) {
            const QList<quint32> indexes = run.glyphIndexes();
            const QList<QPointF> places = run.positions();
            for (qsizetype i = 0; i < indexes.size() && i < places.size(); ++i)
                out.append({run.rawFont(), indexes[i], places[i], run.flags()});
        }
        return out;
    };
    return glyphs(one) == glyphs(other);
}

bool isAsciiFigure(QChar c)
{
    return c.unicode() >= u'0' && c.unicode() <= u'9';
}

/// How a font shapes the ASCII figures: one glyph each, on the line's baseline, each moving the
/// next one on by an advance that depends on the pair it stands in (the font's kerning). Taken
/// from the font's own shaping of every pair of figures in one line; `plain` only when every
/// figure and every pair agrees with itself everywhere in it. Bounded; UI thread only.
struct Figures {
    bool plain = false;
    QRawFont face;
    std::array<quint32, 10> glyphs{};
    std::array<std::array<qreal, 10>, 10> pairs{};
    qreal ascent = 0;
};

/// A font's figures as one run shapes them (see `Figures`).
Figures measuredFigures(const QFont &font)
{
    // "00" "01" … "99" one after another: every figure before every other one.
    QString text;
    for (int n = 0; n < 100; ++n) {
        text += QChar(char16_t(u'0' + n / 10));
        text += QChar(char16_t(u'0' + n % 10));
    }
    const Shaped line = shapeLine(font, text);
    Figures figures;
    const auto check = [&] {
        if (line.runs.size() != 1 || line.runs[0].flags() != QGlyphRun::GlyphRunFlags())
            return false;
        const QList<quint32> glyphs = line.runs[0].glyphIndexes();
        const QList<QPointF> places = line.runs[0].positions();
        if (glyphs.size() != text.size() || places.size() != text.size() || places[0].x() != 0)
            return false;
        figures.face = line.runs[0].rawFont();
        figures.ascent = line.ascent;
        std::array<bool, 10> glyphSeen{};
        std::array<std::array<bool, 10>, 10> pairSeen{};
        for (qsizetype i = 0; i < text.size(); ++i) {
            const auto d = std::size_t(text[i].unicode() - u'0');
            if (places[i].y() != line.ascent)
                return false;
            if (!glyphSeen[d]) {
                glyphSeen[d] = true;
                figures.glyphs[d] = glyphs[i];
            } else if (figures.glyphs[d] != glyphs[i]) {
                return false;
            }
            if (i + 1 == text.size())
                break;
            const auto next = std::size_t(text[i + 1].unicode() - u'0');
            const qreal advance = places[i + 1].x() - places[i].x();
            if (!pairSeen[d][next]) {
                pairSeen[d][next] = true;
                figures.pairs[d][next] = advance;
            } else if (figures.pairs[d][next] != advance) {
                return false;
            }
        }
        return true;
    };
    figures.plain = check();
    return figures;
}

const Figures &figuresOf(const QFont &font, FontKey fontKey)
{
    static QHash<FontKey, Figures> cache;
    return keptValue(cache, fontKey, 512, [&] { return measuredFigures(font); });
}

/// How the figures stand beside a character `c`: whether `c` is one glyph of one advance
/// whatever figure follows it, each figure its own glyph, and how far each figure followed by
/// `c` moves it on. Taken from "c0c1…c9c" shaped as one run of the figures' face. Bounded; UI
/// thread only.
struct Beside {
    bool plain = false;
    std::array<qreal, 10> before{};
};

const Beside &besideOf(const QFont &font, FontKey fontKey, const Figures &figures, QChar c)
{
    static QHash<std::pair<FontKey, char16_t>, Beside> cache;
    const std::pair<FontKey, char16_t> key{fontKey, c.unicode()};
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > 4096)
        cache.clear();
    QString text(c);
    for (int d = 0; d < 10; ++d) {
        text += QChar(char16_t(u'0' + d));
        text += c;
    }
    const Shaped line = shapeLine(font, text);
    Beside beside;
    const auto check = [&] {
        if (line.runs.size() != 1 || line.runs[0].flags() != QGlyphRun::GlyphRunFlags() ||
            line.runs[0].rawFont() != figures.face || line.ascent != figures.ascent)
            return false;
        const QList<quint32> glyphs = line.runs[0].glyphIndexes();
        const QList<QPointF> places = line.runs[0].positions();
        if (glyphs.size() != text.size() || places.size() != text.size())
            return false;
        const qreal own = places[1].x() - places[0].x();
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qreal advance =
                (i + 1 < text.size() ? places[i + 1].x() : line.advance) - places[i].x();
            if (places[i].y() != line.ascent)
                return false;
            if (i % 2 == 0) {
                if (glyphs[i] != glyphs[0] || advance != own)
                    return false;
                continue;
            }
            const auto d = std::size_t(text[i].unicode() - u'0');
            if (glyphs[i] != figures.glyphs[d])
                return false;
            beside.before[d] = advance;
        }
        return true;
    };
    beside.plain = check();
    return *cache.insert(key, beside);
}

/// A line put together from the line of the text before a run of figures, the figures' own
/// glyphs (each moving the next on by its pair's advance, the last by its advance before the
/// text after) and the line of the text after it, each on the common baseline.
Shaped putTogether(const Shaped &before, const QString &digits, const Figures &figures,
                   const Beside &next, const Shaped &after)
{
    Shaped out;
    out.ascent = std::max({before.ascent, figures.ascent, after.ascent});
    const auto place = [&out](const Shaped &line, qreal x) {
        const qreal down = out.ascent - line.ascent;
        for (const QGlyphRun &run : line.runs) {
            QGlyphRun moved = run;
            QList<QPointF> places = run.positions();
            for (QPointF &p : places)
                p += QPointF(x, down);
            moved.setPositions(places);
            out.runs.append(moved);
        }
    };
    place(before, 0);
    qreal x = before.advance;
    QList<quint32> glyphs;
    QList<QPointF> places;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const auto d = std::size_t(digits[i].unicode() - u'0');
        glyphs.append(figures.glyphs[d]);
        places.append(QPointF(x, out.ascent));
        x += i + 1 < digits.size() ? figures.pairs[d][std::size_t(digits[i + 1].unicode() - u'0')]
                                   : next.before[d];
    }
    QGlyphRun run;
    run.setRawFont(figures.face);
    run.setGlyphIndexes(glyphs);
    run.setPositions(places);
    out.runs.append(run);
    place(after, x);
    out.advance = x + after.advance;
    return out;
}

const Shaped *shapedOf(const QFont &font, FontKey fontKey, const QString &text,
                       bool compose = false);

/// A live text whose last run of ASCII figures changes every second (a countdown): its line
/// put together from the text before the run and after it, each shaped once, and the figures'
/// own glyphs, instead of shaped anew. Only where that is what shaping the whole text gives:
/// the font's figures agree with themselves (`figuresOf`) and with the characters around the
/// run (`besideOf`; some text follows the run), and the first text of that pattern (the same
/// text around its run), shaped whole, matched what is put together; none otherwise. Bounded;
/// UI thread only.
std::optional<Shaped> composedOf(const QFont &font, FontKey fontKey, const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && !isAsciiFigure(text[end - 1]))
        --end;
    qsizetype begin = end;
    while (begin > 0 && isAsciiFigure(text[begin - 1]))
        --begin;
    if (begin == end || end == text.size())
        return std::nullopt;
    const QString before = text.left(begin);
    const QString after = text.mid(end);
    static QHash<TextKey, bool> patterns;
    const TextKey pattern{before + QChar(u'\uFFFF') + after, fontKey, false};
    const auto known = patterns.constFind(pattern);
    if (known != patterns.constEnd() && !*known)
        return std::nullopt;
    const Figures &figures = figuresOf(font, fontKey);
    const Beside &next = besideOf(font, fontKey, figures, after.front());
    const auto put = [&]() -> std::optional<Shaped> {
        // Copies: the cache may move its lines when it takes the next one.
        const Shaped *first = before.isEmpty() ? nullptr : shapedOf(font, fontKey, before);
        const Shaped head = first ? *first : Shaped{};
        const Shaped *second = shapedOf(font, fontKey, after);
        const Shaped tail = second ? *second : Shaped{};
        if ((!before.isEmpty() && !first) || !second)
            return std::nullopt;
        return putTogether(head, text.mid(begin, end - begin), figures, next, tail);
    };
    if (known != patterns.constEnd())
        return put();
    if (patterns.size() > 2000)
        patterns.clear();
    const bool plain = figures.plain && next.plain &&
                       (before.isEmpty() || besideOf(font, fontKey, figures, before.back()).plain);
    const std::optional<Shaped> together = plain ? put() : std::nullopt;
    Shaped whole = shapeLine(font, text);
    patterns.insert(pattern, together && sameLine(*together, whole));
    return whole;
}

/// The glyphs of one line of text in a font, shaped once per text and font: a board paints the
/// same texts after every rebuild, and shaping them again is most of what drawing them costs.
/// With `compose`, a live text's new line is put together from kept parts where that gives the
/// same line (`composedOf`). None for a text with line or control characters (which `drawText`
/// takes as it is). Bounded; UI thread only.
const Shaped *shapedOf(const QFont &font, FontKey fontKey, const QString &text, bool compose)
{
    static QHash<TextKey, Shaped> cache;
    const bool plain = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c.unicode() < 0x20 || c == QChar::LineSeparator || c == QChar::ParagraphSeparator;
    });
    if (!plain)
        return nullptr;
    const TextKey key{text, fontKey, false};
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        std::optional<Shaped> line = compose ? composedOf(font, fontKey, text) : std::nullopt;
        if (!line)
            line = shapeLine(font, text);
        if (cache.size() > 8000)
            cache.clear();
        found = cache.insert(key, std::move(*line));
    }
    return &*found;
}

/// Where the first glyph that differs between two lines starts, the glyphs of each line read
/// from left to right (a glyph differs in its face, its index or its place; the line's end when
/// one ends first). `QTextLayout` gathers the glyphs of one face from all over the line into one
/// run and hands the runs over in an order of its own (which can change between two starts of
/// the program), so a line of two scripts is not read run after run: a figure of the second run
/// would be passed over for a glyph of the first that stands after it. Runs the lines share at
/// the same place in their lists are passed over whole.
qreal firstChange(const Shaped &before, const Shaped &after)
{
    struct Glyph {
        QPointF place;
        quint32 index;
        qsizetype run;
    };
    /// The glyphs of `line`'s runs that `other` does not hold the same at the same place in its
    /// list, from left to right.
    const auto glyphs = [](const Shaped &line, const Shaped &other) {
        QVarLengthArray<Glyph, 64> out;
        for (qsizetype r = 0; r < line.runs.size(); ++r) {
            if (r < other.runs.size() && line.runs[r] == other.runs[r])
                continue;
            const QList<quint32> indexes = line.runs[r].glyphIndexes();
            const QList<QPointF> places = line.runs[r].positions();
            for (qsizetype i = 0; i < indexes.size() && i < places.size(); ++i)
                out.append({places[i], indexes[i], r});
        }
        std::stable_sort(out.begin(), out.end(),
                         [](const Glyph &a, const Glyph &b) { return a.place.x() < b.place.x(); });
        return out;
    };
    const QVarLengthArray<Glyph, 64> was = glyphs(before, after);
    const QVarLengthArray<Glyph, 64> now = glyphs(after, before);
    qsizetype i = 0;
    while (i < was.size() && i < now.size() && was[i].index == now[i].index &&
           was[i].place == now[i].place &&
           before.runs[was[i].run].rawFont() == after.runs[now[i].run].rawFont())
        ++i;
    // Every glyph either line draws left of what is answered is the other's too.
    const qreal wasAt = i < was.size() ? was[i].place.x() : before.advance;
    const qreal nowAt = i < now.size() ? now[i].place.x() : after.advance;
    return std::min(wasAt, nowAt);
}

/// What a paint reaches about one line of glyphs: none when it does not tell (a picture being
/// made, a turned painter), which draws every glyph.
struct Reach {
    QRegion pixels;           ///< the reached device pixels about the line
    QTransform toPixels;      ///< item coordinates to device pixels
    qreal fromX = 0, toX = 0; ///< item x beyond which no glyph origin reaches them
};

/// What this paint reaches about a line whose glyph origins stand within `line` (item
/// coordinates) in a face of `em` pixels. A glyph's ink stands within a few ems of its origin:
/// the region is cut to that much about the line, and glyphs whose origins stand further beside
/// what is left are passed over without looking up their ink.
std::optional<Reach> reachOf(const QPainter &painter, const QRectF &line, qreal em)
{
    const std::optional<QRegion> exposed = vaduExposedPixels(painter);
    const QTransform pixels = vaduDevicePixels(painter);
    if (!exposed || pixels.type() > QTransform::TxScale || !pixels.isInvertible())
        return std::nullopt;
    const qreal beside = 4 * std::max<qreal>(1, em);
    const QRect about =
        pixels.mapRect(line.adjusted(-beside, -beside, beside, beside)).toAlignedRect();
    // The few parts of a second's repaint beside the line, taken part by part: cutting the
    // whole repaint's region costs more than the glyphs it leaves out.
    QRegion near;
    for (const QRect &part : *exposed) {
        if (part.intersects(about))
            near += part & about;
    }
    Reach reach{near, pixels};
    const QRectF reached = pixels.inverted().mapRect(QRectF(reach.pixels.boundingRect()));
    reach.fromX = reached.left() - beside;
    reach.toX = reached.right() + beside;
    return reach;
}

/// How this paint meets the device pixels about `ink` (item coordinates) that a glyph standing
/// there could change: its ink and two pixels about it, as `drawReached` takes them.
enum class InkMet {
    Untold, ///< the paint does not tell
    None,   ///< it reaches none of them
    Part,   ///< it reaches some
    Whole,  ///< one rectangle of it holds them all
};
InkMet inkMet(const QPainter &painter, const QRectF &ink)
{
    const std::optional<QRegion> exposed = vaduExposedPixels(painter);
    const QTransform pixels = vaduDevicePixels(painter);
    if (!exposed || pixels.type() > QTransform::TxScale)
        return InkMet::Untold;
    const QRect about = pixels.mapRect(ink.adjusted(-2, -2, 2, 2)).toAlignedRect();
    if (!exposed->intersects(about))
        return InkMet::None;
    for (const QRect &part : *exposed) {
        if (part.contains(about))
            return InkMet::Whole;
    }
    return InkMet::Part;
}

/// Draws `run` from `origin`, leaving out the glyphs whose ink (and a pixel more about it for the
/// hinting and the anti-aliased edge, and one for rounding) this paint does not reach: a
/// second's repaint of the end of a line blits only the glyphs there.
void drawReached(QPainter *painter, QPointF origin, const QGlyphRun &run,
                 const std::optional<Reach> &reach)
{
    if (!reach) {
        painter->drawGlyphRun(origin, run);
        return;
    }
    if (reach->pixels.isEmpty())
        return;
    const QRawFont face = run.rawFont();
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> places = run.positions();
    QList<quint32> reachedIndexes;
    QList<QPointF> reachedPlaces;
    reachedIndexes.reserve(indexes.size());
    reachedPlaces.reserve(indexes.size());
    for (qsizetype i = 0; i < indexes.size() && i < places.size(); ++i) {
        const QPointF at = origin + places[i];
        if (at.x() < reach->fromX || at.x() > reach->toX)
            continue;
        const QRectF ink = face.boundingRect(indexes[i]).translated(at).adjusted(-2, -2, 2, 2);
        if (reach->pixels.intersects(reach->toPixels.mapRect(ink).toAlignedRect())) {
            reachedIndexes.append(indexes[i]);
            reachedPlaces.append(places[i]);
        }
    }
    if (reachedIndexes.size() == indexes.size()) {
        painter->drawGlyphRun(origin, run);
    } else if (!reachedIndexes.isEmpty()) {
        QGlyphRun reached = run;
        reached.setGlyphIndexes(reachedIndexes);
        reached.setPositions(reachedPlaces);
        painter->drawGlyphRun(origin, reached);
    }
}

/// The box of a line's glyph origins from `origin`, and the largest face's size in pixels.
std::pair<QRectF, qreal> originsOf(QPointF origin, const QList<QGlyphRun> &runs)
{
    qreal left = 0, top = 0, right = 0, bottom = 0, em = 0;
    bool first = true;
    for (const QGlyphRun &run : runs) {
        em = std::max(em, run.rawFont().pixelSize());
        for (const QPointF &p : run.positions()) {
            left = first ? p.x() : std::min(left, p.x());
            right = first ? p.x() : std::max(right, p.x());
            top = first ? p.y() : std::min(top, p.y());
            bottom = first ? p.y() : std::max(bottom, p.y());
            first = false;
        }
    }
    return {QRectF(origin.x() + left, origin.y() + top, right - left, bottom - top), em};
}

/// Draws one line of text from `at` on the baseline as `QPainter::drawText` does, from the
/// glyphs `shapedOf` keeps.
void drawShaped(QPainter *painter, const QFont &font, FontKey fontKey, const QString &text,
                QPointF at, bool everyGlyph = false)
{
    if (text.isEmpty())
        return;
    const Shaped *shaped = shapedOf(font, fontKey, text);
    if (!shaped) {
        painter->drawText(at, text);
        return;
    }
    const QPointF origin(at.x(), at.y() - shaped->ascent);
    std::optional<Reach> reach;
    if (!everyGlyph) {
        const auto [line, em] = originsOf(origin, shaped->runs);
        reach = reachOf(*painter, line, em);
    }
    for (const QGlyphRun &run : shaped->runs)
        drawReached(painter, origin, run, reach);
}

/// Draws a text in fixed-width figures from `x` on the baseline; answers the advance. Where
/// each run of other characters and each digit goes is taken once per text and font (a board
/// paints the same figures again and again). Bounded; UI thread only. `everyGlyph` as for
/// `drawShaped`.
qreal drawTabular(QPainter *painter, const QFont &font, FontKey fontKey, const QString &text,
                  qreal x, qreal baseline, bool everyGlyph = false)
{
    /// A run of other characters (its advance) or a digit (its own advance in its cell).
    struct Piece {
        QString text;
        qreal advance;
        bool digit;
    };
    struct Placed {
        QList<Piece> pieces;
        qreal cell = 0;
    };
    static QHash<TextKey, Placed> cache;
    const TextKey key{text, fontKey, true};
    // The pieces' glyphs go out as one run, each glyph where drawing its piece alone puts it
    // (the same sums in the same order): one call instead of one per figure, the same pixels.
    // Pieces in more than one face, or with runs of their own kind, are drawn one by one.
    // The run is kept per text, font and place: a board draws the same figures at the same
    // places of its rows again and again, and the same sums give the same positions.
    struct Joined {
        bool oneRun = true;
        std::optional<QGlyphRun> run; ///< none when the text has no glyphs
        QRectF line;                  ///< the box of the glyph origins
        qreal em = 0;
        qreal end = 0; ///< the advance's end
    };
    struct PlacedKey {
        TextKey text;
        qreal x;
        qreal baseline;
        bool operator==(const PlacedKey &) const = default;
    };
    struct PlacedHash {
        size_t operator()(const PlacedKey &key, size_t seed = 0) const
        {
            return qHashMulti(seed, key.text, key.x, key.baseline);
        }
    };
    static std::unordered_map<PlacedKey, Joined, PlacedHash> joinedRuns;
    const auto drawJoined = [&](const Joined &joined) {
        if (const std::optional<QGlyphRun> &run = joined.run) {
            std::optional<Reach> reach;
            if (!everyGlyph)
                reach = reachOf(*painter, joined.line, joined.em);
            drawReached(painter, QPointF(), *run, reach);
        }
        return joined.end;
    };
    const PlacedKey placedKey{key, x, baseline};
    auto joined = joinedRuns.find(placedKey);
    if (joined != joinedRuns.end() && joined->second.oneRun)
        return drawJoined(joined->second);
    auto found = cache.constFind(key);
    if (found == cache.constEnd()) {
        if (cache.size() > 8000)
            cache.clear();
        // From the advances kept per run and digit: a new figure shapes nothing.
        const QFontMetricsF metrics(font);
        const Digits &digits = digitsOf(metrics, fontKey);
        Placed placed;
        placed.cell = digits.cell;
        qsizetype runStart = 0;
        for (qsizetype i = 0; i <= text.size(); ++i) {
            const bool digit = i < text.size() && isFigure(text[i]);
            if (i == text.size() || digit) {
                if (i > runStart) {
                    const QString run = text.mid(runStart, i - runStart);
                    placed.pieces.append({run, runAdvance(metrics, fontKey, run), false});
                }
                if (digit)
                    placed.pieces.append(
                        {QString(text[i]), digits.advance[text[i].unicode() - u'0'], true});
                runStart = i + 1;
            }
        }
        found = cache.insert(key, std::move(placed));
    }
    const qreal cell = found->cell;
    const qreal start = x;
    if (joined == joinedRuns.end()) {
        if (joinedRuns.size() > 8000)
            joinedRuns.clear();
        Joined made;
        QRawFont face;
        QList<quint32> glyphs;
        QList<QPointF> places;
        glyphs.reserve(text.size());
        places.reserve(text.size());
        for (const Piece &piece : found->pieces) {
            const QPointF at = piece.digit ? QPointF(x + (cell - piece.advance) / 2, baseline)
                                           : QPointF(x, baseline);
            x += piece.digit ? cell : piece.advance;
            const Shaped *shaped =
                piece.text.isEmpty() ? nullptr : shapedOf(painter->font(), fontKey, piece.text);
            if (!shaped) {
                made.oneRun = piece.text.isEmpty();
                if (!made.oneRun)
                    break;
                continue;
            }
            const QPointF origin(at.x(), at.y() - shaped->ascent);
            for (const QGlyphRun &run : shaped->runs) {
                if (run.flags() != QGlyphRun::GlyphRunFlags() ||
                    (!glyphs.isEmpty() && run.rawFont() != face)) {
                    made.oneRun = false;
                    break;
                }
                face = run.rawFont();
                glyphs += run.glyphIndexes();
                for (const QPointF &place : run.positions())
                    places.append(origin + place);
            }
            if (!made.oneRun)
                break;
        }
        made.end = x;
        if (made.oneRun && !glyphs.isEmpty()) {
            QGlyphRun run;
            run.setRawFont(face);
            run.setGlyphIndexes(glyphs);
            run.setPositions(places);
            std::tie(made.line, made.em) = originsOf(QPointF(), {run});
            made.run = std::move(run);
        }
        joined = joinedRuns.emplace(placedKey, std::move(made)).first;
    }
    if (joined->second.oneRun)
        return drawJoined(joined->second);
    x = start;
    for (const Piece &piece : found->pieces) {
        if (piece.digit) {
            drawShaped(painter, painter->font(), fontKey, piece.text,
                       QPointF(x + (cell - piece.advance) / 2, baseline), everyGlyph);
            x += cell;
        } else {
            drawShaped(painter, painter->font(), fontKey, piece.text, QPointF(x, baseline),
                       everyGlyph);
            x += piece.advance;
        }
    }
    return x;
}

/// A font's ascent and descent, taken once per font (every paint of a text places its
/// baseline by them). Bounded; UI thread only.
std::pair<qreal, qreal> extentOf(const QFont &font, FontKey fontKey)
{
    static QHash<FontKey, std::pair<qreal, qreal>> cache;
    const auto found = cache.constFind(fontKey);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > 512)
        cache.clear();
    const QFontMetricsF metrics(font);
    return *cache.insert(fontKey, {metrics.ascent(), metrics.descent()});
}

/// The ink of one character about its pen on the baseline, and how far it stands past the
/// character's advance, taken once per font and character (a ticking line is made of the same
/// few). Bounded; UI thread only.
struct CharInk {
    QRectF ink;
    qreal beyond = 0;
};

const CharInk &charInkOf(const QFont &font, FontKey fontKey, QChar c)
{
    const auto measured = [&] {
        const QFontMetricsF metrics(font);
        const QRectF ink = metrics.boundingRect(c);
        return CharInk{ink, std::max<qreal>(0, ink.right() - metrics.horizontalAdvance(c))};
    };
    if (c.unicode() < 128) {
        // The ASCII characters of the last few fonts asked stand in tables: a live line asks
        // for every character of it at each change.
        struct AsciiInks {
            FontKey key;
            std::array<std::optional<CharInk>, 128> inks;
        };
        static std::array<std::optional<AsciiInks>, 4> recent;
        static std::size_t next = 0;
        AsciiInks *row = nullptr;
        for (std::optional<AsciiInks> &kept : recent) {
            if (kept && kept->key == fontKey) {
                row = &*kept;
                break;
            }
        }
        if (!row) {
            std::optional<AsciiInks> &slot = recent[next++ % recent.size()];
            slot.emplace(AsciiInks{fontKey, {}});
            row = &*slot;
        }
        std::optional<CharInk> &ink = row->inks[c.unicode()];
        if (!ink)
            ink = measured();
        return *ink;
    }
    static QHash<std::pair<FontKey, char16_t>, CharInk> cache;
    return keptValue(cache, std::pair<FontKey, char16_t>{fontKey, c.unicode()}, 4096, measured);
}

/// Whether the glyph drawn for `c` is its own: marks, other scripts and formatting join or move
/// glyphs, so their ink is not each character's own.
bool inkOfItsOwn(QChar c)
{
    return c.unicode() < 0x0300 && c.category() != QChar::Other_Control &&
           c.category() != QChar::Other_Format;
}

/// Where the characters of a line may put ink about their pens on the baseline: the furthest
/// before the pen, above and below the baseline, and past the advance.
struct TailInk {
    qreal left = 0;
    qreal top = 0;
    qreal bottom = 0;
    qreal beyond = 0;
};

/// The ink of the characters of `was` and of `now` (the same spans in the same styles, drawn
/// by `text`) from character `from` of span `first` on; none for a letter-spaced line or where
/// a character's ink is not its own (marks, other scripts, formatting).
std::optional<TailInk> tailInkOf(const V2Text &text, const QList<V2Span> &was,
                                 const QList<V2Span> &now, int first, qsizetype from)
{
    if (text.style().letterSpacing != 0 || first < 0)
        return std::nullopt;
    TailInk out;
    bool any = false;
    for (const QList<V2Span> *line : {&was, &now}) {
        for (int i = first; i < line->size(); ++i) {
            const QFont font = text.fontOf(i);
            const FontKey key = fontKeyOf((*line)[i], text.style());
            const QString &chars = (*line)[i].text;
            for (qsizetype c = i == first ? from : 0; c < chars.size(); ++c) {
                if (!inkOfItsOwn(chars[c]))
                    return std::nullopt;
                const CharInk &ink = charInkOf(font, key, chars[c]);
                out.left = any ? std::min(out.left, ink.ink.left()) : ink.ink.left();
                out.top = any ? std::min(out.top, ink.ink.top()) : ink.ink.top();
                out.bottom = any ? std::max(out.bottom, ink.ink.bottom()) : ink.ink.bottom();
                out.beyond = any ? std::max(out.beyond, ink.beyond) : ink.beyond;
                any = true;
            }
        }
    }
    if (!any)
        return std::nullopt;
    return out;
}

/// What a line whose changed characters' ink is `tail` repaints: that ink from `changedAt` (the
/// pen of the first glyph that may change) to `end` (the wider line's end), for a line drawn
/// from `x` on `baseline`, and a pixel more at each end for the hinting and the anti-aliased
/// edge (above and below, the view's own margin about every update covers them).
QRectF tailRepaintOf(qreal x, qreal baseline, qreal changedAt, qreal end, const TailInk &tail)
{
    return {QPointF(x + changedAt + std::min<qreal>(0, tail.left) - 1, baseline + tail.top),
            QPointF(x + end + std::max<qreal>(0, tail.beyond) + 1, baseline + tail.bottom)};
}

/// Where the run of ASCII figures starts that alone tells two texts apart (the text before it
/// the same, ending in no figure, and the text after it the same, starting with none; each
/// text has figures there): a countdown's seconds. -1 when they differ anywhere else.
qsizetype changedFiguresFrom(const QString &was, const QString &now)
{
    qsizetype head = 0;
    while (head < was.size() && head < now.size() && was[head] == now[head])
        ++head;
    while (head > 0 && isAsciiFigure(was[head - 1]))
        --head;
    qsizetype tail = 0;
    while (tail < was.size() - head && tail < now.size() - head &&
           was[was.size() - 1 - tail] == now[now.size() - 1 - tail])
        ++tail;
    while (tail > 0 && isAsciiFigure(was[was.size() - tail]))
        --tail;
    const auto figures = [](QStringView middle) {
        return !middle.isEmpty() && std::all_of(middle.begin(), middle.end(), isAsciiFigure);
    };
    if (!figures(QStringView(was).sliced(head, was.size() - head - tail)) ||
        !figures(QStringView(now).sliced(head, now.size() - head - tail)))
        return -1;
    return head;
}

/// The advance of a span, kept per text and font. With `drawn` (a live text, drawn as soon as
/// it is measured) a text of other characters than fixed-width figures is shaped once for both:
/// its advance is the kept line's, which `drawShaped` then draws.
qreal advanceOf(const QFont &font, const V2Span &span, const V2TextStyle &style, bool drawn = false)
{
    static QHash<TextKey, qreal> cache;
    const TextKey key{span.text, fontKeyOf(span, style), style.tabular};
    const auto found = cache.constFind(key);
    if (found != cache.constEnd())
        return *found;
    if (cache.size() > 20000)
        cache.clear();
    const Shaped *shaped = drawn && !style.tabular && !span.text.isEmpty()
                               ? shapedOf(font, key.font, span.text, true)
                               : nullptr;
    qreal width = 0;
    if (shaped) {
        width = shaped->advance;
    } else {
        const QFontMetricsF metrics(font);
        width = style.tabular ? tabularAdvance(metrics, key.font, span.text)
                              : metrics.horizontalAdvance(span.text);
    }
    cache.insert(key, width);
    return width;
}

} // namespace

V2TextStyle v2Style(qreal size, int weight, QColor color, bool tabular)
{
    V2TextStyle out;
    out.size = size;
    out.weight = weight;
    out.color = color;
    out.tabular = tabular;
    return out;
}

V2Text::V2Text(QList<V2Span> spans, V2TextStyle style, QGraphicsItem *parent)
    : V2Item(parent), m_spans(std::move(spans)), m_style(style)
{
    const qreal height = measure();
    setSize({m_natural, height});
}

V2Text::V2Text(const QString &text, V2TextStyle style, QGraphicsItem *parent)
    : V2Text(QList<V2Span>{V2Span{text, {}, {}, {}}}, style, parent)
{
}

V2LiveText::V2LiveText(const QString &text, V2TextStyle style, QGraphicsItem *parent)
    : V2Item(parent), m_text(new V2Text(text, style, this))
{
    setFlag(ItemHasNoContents);
    setSize(m_text->size());
}

void V2LiveText::setText(const QString &text)
{
    m_text->setSpans({V2Span{text, {}, {}, {}}});
}

void V2LiveText::resize(QSizeF size)
{
    m_text->resize(size);
    setSize({size.width(), m_text->size().height()});
}

QString V2Text::text() const
{
    QString out;
    for (const V2Span &span : m_spans)
        out += span.text;
    return out;
}

namespace {

/// The font `span` is drawn in under `style`.
QFont fontFor(const V2Span &span, const V2TextStyle &style)
{
    // A handful of sizes and weights serve every text of a frame: made once each.
    static QHash<FontKey, QFont> fonts;
    const FontKey key = fontKeyOf(span, style);
    const auto found = fonts.constFind(key);
    if (found != fonts.constEnd())
        return *found;
    QFont font = vaduFont(key.size, key.weight);
    if (style.letterSpacing != 0)
        font.setLetterSpacing(QFont::AbsoluteSpacing, style.letterSpacing);
    if (fonts.size() > 512)
        fonts.clear();
    fonts.insert(key, font);
    return font;
}

} // namespace

QFont V2Text::fontOf(int i) const
{
    return fontFor(m_spans[i], m_style);
}

qreal V2Text::naturalWidthOf(const QString &text, const V2TextStyle &style)
{
    // As `measure` sums a text of one span.
    const V2Span span{text, {}, {}, {}};
    return qreal(0) + advanceOf(fontFor(span, style), span, style);
}

QColor V2Text::colorOf(int i) const
{
    return m_spans[i].color.value_or(m_style.color);
}

qreal V2Text::measure()
{
    qreal width = 0;
    qreal size = m_style.size;
    for (int i = 0; i < m_spans.size(); ++i) {
        width += advanceOf(fontOf(i), m_spans[i], m_style);
        size = std::max(size, m_spans[i].size.value_or(m_style.size));
    }
    m_natural = width;
    return size * m_style.lineHeight;
}

void V2Text::resize(QSizeF size)
{
    setSize({std::max<qreal>(0, size.width()), m_size.height()});
    update();
}

void V2Text::setStyle(V2TextStyle style)
{
    forgetLineInk();
    const bool natural = qFuzzyCompare(m_size.width() + 1, m_natural + 1);
    prepareGeometryChange();
    m_style = style;
    const qreal height = measure();
    setSize({natural ? m_natural : m_size.width(), height});
    update();
}

void V2Text::setSpans(QList<V2Span> spans)
{
    if (spans == m_spans)
        return;
    forgetLineInk();
    // Outside a scene (an element a painted group holds) a change repaints nothing here: what
    // it would repaint is not worked out.
    const bool repaints = scene() != nullptr;
    // A line in fixed-width figures whose spans keep their styles and whose width stays (a
    // running clock, a live figure) repaints from the first figure that changed to its end.
    if (m_style.tabular && spans.size() == m_spans.size() && scale() == 1 &&
        m_natural <= m_size.width()) {
        qreal natural = 0;
        qreal changedAt = -1;
        int changedSpan = -1;
        qsizetype changedFrom = 0;
        bool same = true;
        for (int i = 0; i < spans.size() && same; ++i) {
            const V2Span &was = m_spans[i];
            const V2Span &now = spans[i];
            same = was.color == now.color && was.weight == now.weight && was.size == now.size;
            const QFont font = fontOf(i);
            if (same && changedAt < 0 && was.text != now.text) {
                qsizetype common = 0;
                while (common < was.text.size() && common < now.text.size() &&
                       was.text[common] == now.text[common])
                    ++common;
                // Back to just after a figure: the runs before it are drawn as measured.
                while (common > 0 &&
                       !(was.text[common - 1].isDigit() && was.text[common - 1].unicode() < 0x80))
                    --common;
                changedAt =
                    natural + (common > 0 && repaints
                                   ? tabularAdvance(QFontMetricsF(font), fontKeyOf(now, m_style),
                                                    was.text.left(common))
                                   : 0);
                changedSpan = i;
                changedFrom = common;
            }
            natural += advanceOf(font, now, m_style);
        }
        if (same && changedAt >= 0 && natural == m_natural) {
            if (!repaints) {
                m_spans = std::move(spans);
                return;
            }
            const QRectF ink = inkRect();
            const std::optional<TailInk> tail =
                tailInkOf(*this, m_spans, spans, changedSpan, changedFrom);
            // Nothing to measure again: every span keeps its style and the line its width.
            m_spans = std::move(spans);
            if (!tail) {
                repaintFrom(changedAt, ink);
                return;
            }
            // Every glyph that may change has its pen at or past `changedAt` (a figure stands
            // inside its cell) and its ink where its character's stands about that pen: the
            // repaint takes those characters' ink, not the line's whole height. A glyph before
            // the change whose ink reaches in is drawn again by the paint as it was.
            update(
                tailRepaintOf(alignedX(m_size.width()), baselineOf(), changedAt, m_natural, *tail) &
                ink);
            return;
        }
    }
    // A line of one span whose width and style stay (a countdown in a status line) repaints
    // from the first glyph that changed to its end: the glyphs before it are drawn as they were.
    if (!m_style.tabular && spans.size() == 1 && m_spans.size() == 1 && scale() == 1 &&
        m_natural <= m_size.width() && spans[0].color == m_spans[0].color &&
        spans[0].weight == m_spans[0].weight && spans[0].size == m_spans[0].size &&
        !spans[0].text.isEmpty() && !m_spans[0].text.isEmpty()) {
        const QFont font = fontOf(0);
        const FontKey fontKey = fontKeyOf(spans[0], m_style);
        const Shaped *was = shapedOf(font, fontKey, m_spans[0].text);
        // Copies: the cache may move its lines when it takes the next one.
        const Shaped old = was ? *was : Shaped{};
        const qreal natural = advanceOf(font, spans[0], m_style, true);
        const Shaped *now = shapedOf(font, fontKey, spans[0].text, true);
        // Left-aligned, a line that grows no wider than the box's ink reaches keeps the box; a
        // line placed by its width moves as a whole unless the width stays.
        const bool left = !(m_alignment & (Qt::AlignHCenter | Qt::AlignRight));
        const qreal reach = std::max(m_natural, m_reach);
        if (was && now && now->ascent == old.ascent &&
            (natural == m_natural || (left && natural <= reach))) {
            const qreal changedAt = firstChange(old, *now);
            // The box keeps the widest line's ink, which covers the old line's and the new.
            m_reach = reach;
            const QRectF ink = inkRect();
            const qsizetype from = changedFiguresFrom(m_spans[0].text, spans[0].text);
            const std::optional<TailInk> tail =
                from < 0 ? std::nullopt : tailInkOf(*this, m_spans, spans, 0, from);
            const qreal was = m_natural;
            m_spans = std::move(spans);
            m_natural = natural;
            if (!tail) {
                repaintFrom(changedAt, ink);
                return;
            }
            // As a line of fixed-width figures does: the characters from the run of figures
            // on, in the old line and the new, stand at or past `changedAt` (the glyphs before
            // it are the same at the same places) and put their ink where their characters'
            // stands about their pens; the repaint takes that ink to the end of the wider line.
            update(tailRepaintOf(alignedX(m_size.width()), baselineOf(), changedAt,
                                 std::max(was, natural), *tail) &
                   ink);
            return;
        }
    }
    // The old text's part of the box repaints, then the new one's.
    prepareGeometryChange();
    m_reach = 0;
    m_spans = std::move(spans);
    // A live text is drawn as soon as it is measured: each new span is shaped once for both.
    for (int i = 0; i < m_spans.size(); ++i)
        advanceOf(fontOf(i), m_spans[i], m_style, true);
    const qreal height = measure();
    setSize({m_size.width(), std::max(height, m_size.height())});
    update();
}

QRectF V2Text::inkRect() const
{
    if (m_spans.isEmpty() || m_size.width() <= 0)
        return {};
    // As `paint` places the text: scaled about the left edge, aligned inside the box.
    const qreal s = scale();
    const qreal width = m_size.width() / s;
    const qreal used = std::min(std::max(m_natural, m_reach), width);
    const qreal x = alignedX(width);
    const qreal room = 2 + m_size.height() * 0.25;
    return QRectF(x * s - room, 0, used * s + 2 * room, m_size.height()) &
           QRectF(QPointF(), m_size);
}

qreal V2Text::alignedX(qreal width) const
{
    if (m_natural >= width)
        return 0;
    if (m_alignment & Qt::AlignHCenter)
        return (width - m_natural) / 2;
    if (m_alignment & Qt::AlignRight)
        return width - m_natural;
    return 0;
}

void V2Text::repaintFrom(qreal changedAt, const QRectF &ink)
{
    const qreal from = alignedX(m_size.width()) + changedAt - (2 + m_size.height() * 0.25);
    update(QRectF(from, ink.top(), ink.right() - from, ink.height()) & ink);
}

void V2Text::setShrink(bool shrink)
{
    forgetLineInk();
    prepareGeometryChange();
    m_shrink = shrink;
    update();
}

void V2Text::setCut(std::optional<QRectF> box, qreal overhang)
{
    m_cut = box;
    m_overhang = overhang;
    update();
}

void V2Text::setAlignment(Qt::Alignment alignment)
{
    forgetLineInk();
    prepareGeometryChange();
    m_alignment = alignment;
    update();
}

qreal V2Text::scale() const
{
    if (!m_shrink || m_natural <= m_size.width() || m_natural <= 0)
        return 1;
    return m_size.width() / m_natural;
}

std::optional<QRectF> V2Text::lineInk() const
{
    if (m_lineInkFor != m_size) {
        m_lineInk = measureLineInk();
        m_lineInkFor = m_size;
    }
    return m_lineInk;
}

std::optional<QRectF> V2Text::measureLineInk() const
{
    if (m_spans.isEmpty() || m_size.width() <= 0 || scale() < 1 || m_natural > m_size.width() ||
        m_style.letterSpacing < 0)
        return std::nullopt;
    const qreal x = alignedX(m_size.width());
    const qreal baseline = baselineOf();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    bool first = true;
    for (int i = 0; i < m_spans.size(); ++i) {
        const QFont font = fontOf(i);
        const FontKey key = fontKeyOf(m_spans[i], m_style);
        for (const QChar c : m_spans[i].text) {
            if (!inkOfItsOwn(c))
                return std::nullopt;
            const CharInk &ink = charInkOf(font, key, c);
            left = first ? ink.ink.left() : std::min(left, ink.ink.left());
            top = first ? ink.ink.top() : std::min(top, ink.ink.top());
            bottom = first ? ink.ink.bottom() : std::max(bottom, ink.ink.bottom());
            right = first ? ink.beyond : std::max(right, ink.beyond);
            first = false;
        }
    }
    if (first)
        return std::nullopt;
    // Each glyph stands between the line's start and its end: its ink reaches no further
    // before the start than its own does before its pen, nor past the end than past its
    // advance.
    return QRectF(QPointF(x + std::min<qreal>(0, left), baseline + top),
                  QPointF(x + m_natural + right, baseline + bottom));
}

qreal V2Text::baselineOf() const
{
    // One baseline for every span: the largest font's, centred in the line box.
    qreal ascent = 0;
    qreal descent = 0;
    for (int i = 0; i < m_spans.size(); ++i) {
        const auto [a, d] = extentOf(fontOf(i), fontKeyOf(m_spans[i], m_style));
        ascent = std::max(ascent, a);
        descent = std::max(descent, d);
    }
    return (m_size.height() - ascent - descent) / 2 + ascent;
}

void V2Text::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_spans.isEmpty() || m_size.width() <= 0)
        return;
    // A repaint of a few small places beside the line (a neighbour's ticking figure) that
    // reaches none of its glyphs leaves every pixel of it as it is. A paint of one rectangle
    // (a whole frame, above all) is not asked: the question would cost each of its texts more
    // than it saves.
    const bool several =
        painter->paintEngine() && painter->paintEngine()->systemClip().rectCount() > 1;
    const std::optional<QRectF> ink = several || m_cut ? lineInk() : std::nullopt;
    const InkMet met = ink ? inkMet(*painter, *ink) : InkMet::Untold;
    if (several && met == InkMet::None)
        return;
    // A repaint that holds the line's ink whole (a column of rows repainted after a new page)
    // draws every glyph without asking which it reaches: all of them are.
    const bool everyGlyph = met == InkMet::Whole;
    const qreal s = scale();
    const qreal width = m_size.width() / s;
    qreal x = alignedX(width);
    painter->save();
    if (m_cut) {
        // Every device pixel the box touches, as a whole repaint cuts at the box: a clip of a
        // fractional box over a repaint of a few places would cover its edge pixels in part.
        // The device's pixels (the pixel ratio in them) without where the device lies on the
        // surface it is redirected to (a view inside its window): `resetTransform` keeps that
        // offset and the ratio, so the clip set after it is those pixels back through the ratio.
        const QTransform device = painter->combinedTransform();
        if (device.type() <= QTransform::TxScale) {
            const QRectF mapped = device.mapRect(*m_cut);
            const QRect pixels = mapped.toAlignedRect();
            // A line whose ink (and a pixel about it for the glyphs' anti-aliased edges and
            // their placing) stands inside those pixels, or past the box's sides no further
            // than the overhang it may take, is drawn without a cut: a clip inside one that is
            // not a plain rectangle (a rounded card's) makes Qt build a mask of spans the
            // frame's height for the line.
            const QRect allowed =
                m_overhang > 0
                    ? device.mapRect(m_cut->adjusted(-m_overhang, 0, m_overhang, 0)).toAlignedRect()
                    : pixels;
            if (!ink ||
                !allowed.contains(device.mapRect(*ink).adjusted(-1, -1, 1, 1).toAlignedRect())) {
                const QTransform world = painter->worldTransform();
                painter->resetTransform();
                painter->setClipRect(
                    painter->combinedTransform().inverted().mapRect(QRectF(pixels)),
                    Qt::IntersectClip);
                painter->setWorldTransform(world);
            }
        } else {
            painter->setClipRect(*m_cut, Qt::IntersectClip);
        }
    }
    painter->setRenderHint(QPainter::TextAntialiasing);
    if (s < 1) {
        painter->translate(0, m_size.height() / 2);
        painter->scale(s, s);
        painter->translate(0, -m_size.height() / 2);
    }
    const qreal baseline = baselineOf();
    for (int i = 0; i < m_spans.size(); ++i) {
        const QFont font = fontOf(i);
        QString text = m_spans[i].text;
        // The advance measured with the span (kept across frames and rebuilds): shaping the
        // text once more only to know whether it fits would cost as much as drawing it.
        const qreal advance = advanceOf(font, m_spans[i], m_style);
        const bool last = x + advance > width + 0.01;
        if (last) {
            text =
                QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, width - x));
        }
        painter->setFont(font);
        painter->setPen(colorOf(i));
        if (m_style.tabular && !last)
            drawTabular(painter, font, fontKeyOf(m_spans[i], m_style), text, x, baseline,
                        everyGlyph);
        else
            drawShaped(painter, font, fontKeyOf(m_spans[i], m_style), text, QPointF(x, baseline),
                       everyGlyph);
        if (last)
            break;
        x += advance;
    }
    painter->restore();
}

bool V2Text::paintKey(V2PaintKey &key) const
{
    key.add(m_size);
    key.add(m_spans.size());
    for (const V2Span &span : m_spans) {
        key.add(span.text);
        key.add(span.color);
        key.add(span.weight.value_or(-1));
        key.add(span.size.value_or(-1));
    }
    key.add(m_style.color);
    for (const qreal value : {m_style.size, m_style.lineHeight, m_style.letterSpacing, m_natural})
        key.add(value);
    key.add(m_style.weight);
    key.add(m_style.tabular);
    key.add(m_shrink);
    key.add(int(m_alignment));
    return true;
}

// ---- glyph

V2Glyph::V2Glyph(VaduIcon icon, qreal side, QColor color, QGraphicsItem *parent)
    : V2Item(parent), m_icon(icon), m_color(color)
{
    setSize({side, side});
}

void V2Glyph::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box = boundingRect();
    m_icon.paint(*painter, box, box.width(), m_color);
    if (m_struck) {
        painter->setRenderHint(QPainter::Antialiasing);
        const qreal w = box.width();
        painter->setPen(QPen(m_color, w / 11, Qt::SolidLine, Qt::RoundCap));
        painter->drawLine(QPointF(w * 0.1, w * 0.1), QPointF(w * 0.9, w * 0.9));
    }
}

bool V2Glyph::paintKey(V2PaintKey &key) const
{
    key.add(m_size);
    key.add(m_icon.codepoint);
    key.add(m_color);
    key.add(m_struck);
    return true;
}

// ---- kept pictures

bool vaduPaintKept(QPainter &painter, const QRectF &box, V2PaintKey look,
                   const std::function<void(QPainter &)> &draw)
{
    constexpr int kLooks = 512;
    constexpr int kMaxPixels = 120'000;
    // 16 MB of pictures at most.
    constexpr qint64 kAllPixels = 4'000'000;
    const QTransform world = painter.worldTransform();
    if (world.type() > QTransform::TxScale || !painter.device() ||
        painter.device()->devicePixelRatioF() != 1 || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // A pixel more around for the anti-aliased edges.
    const QRectF device = world.mapRect(box).adjusted(-1, -1, 1, 1);
    const QPoint origin(int(std::floor(device.left())), int(std::floor(device.top())));
    const QSize size(int(std::ceil(device.right())) - origin.x(),
                     int(std::ceil(device.bottom())) - origin.y());
    if (size.isEmpty() || qint64(size.width()) * size.height() > kMaxPixels)
        return false;
    for (const qreal value : {box.x(), box.y(), box.width(), box.height(), world.m11(), world.m22(),
                              world.dx() - origin.x(), world.dy() - origin.y()})
        look.add(value);
    look.add(int(painter.renderHints()));
    static QHash<QByteArray, QImage> kept;
    static qint64 keptPixels = 0;
    auto found = kept.find(look.bytes());
    if (found == kept.end()) {
        const qint64 pixels = qint64(size.width()) * size.height();
        if (kept.size() >= kLooks || keptPixels + pixels > kAllPixels) {
            kept.clear();
            keptPixels = 0;
        }
        keptPixels += pixels;
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter into(&image);
        into.setRenderHints(painter.renderHints());
        into.setTransform(world * QTransform::fromTranslate(-origin.x(), -origin.y()));
        draw(into);
        into.end();
        found = kept.insert(look.bytes(), std::move(image));
    }
    painter.save();
    painter.resetTransform();
    painter.drawImage(origin, *found);
    painter.restore();
    return true;
}

// ---- box

V2Box::V2Box(QGraphicsItem *parent) : V2Item(parent) {}

void V2Box::setChild(V2Item *child)
{
    m_child = child;
    if (child)
        child->setParentItem(this);
    fit();
}

void V2Box::fit()
{
    QSizeF natural(padding.left() + padding.right(), padding.top() + padding.bottom());
    if (m_child)
        natural += m_child->size();
    setSize(natural.expandedTo(minSize));
    placeChild();
}

void V2Box::resize(QSizeF size)
{
    setSize(size);
    if (m_child && m_child->flex > 0) {
        m_child->resize({std::max<qreal>(0, size.width() - padding.left() - padding.right()),
                         m_child->size().height()});
    }
    placeChild();
    update();
}

void V2Box::placeChild()
{
    if (!m_child)
        return;
    const QRectF inner = QRectF(QPointF(), m_size).marginsRemoved(padding);
    if (centre)
        m_child->setPos(inner.center() -
                        QPointF(m_child->size().width(), m_child->size().height()) / 2);
    else
        m_child->setPos(inner.left(),
                        inner.top() + (inner.height() - m_child->size().height()) / 2);
}

void V2Box::setOnTap(std::function<void()> onTap)
{
    m_onTap = std::move(onTap);
    setAcceptedMouseButtons(m_onTap ? Qt::LeftButton : Qt::NoButton);
    if (m_onTap)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void V2Box::setRing(std::optional<QColor> color)
{
    if (ring == color)
        return;
    prepareGeometryChange();
    ring = color;
    update();
}

void V2Box::tap()
{
    if (m_onTap)
        m_onTap();
}

QRectF V2Box::boundingRect() const
{
    QRectF box(QPointF(), m_size);
    qreal out = ring ? ringSpread : 0;
    if (shadow)
        box |= QRectF(QPointF(), m_size)
                   .translated(shadow->offset)
                   .adjusted(-shadow->blur, -shadow->blur, shadow->blur, shadow->blur);
    return box.adjusted(-out, -out, out, out);
}

QPainterPath V2Box::shape() const
{
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(), m_size), radius, radius);
    return path;
}

namespace v2_items {

constexpr int kShadowLayers = 6;

/// How many cells of device pixels an edge of a rounded rectangle crosses in the device row
/// from `y` to `y + 1`: `side` is the edge's x, `inward` +1 for the left edge and −1 for the
/// right, `top` and `bottom` the shape's rows and `rx`, `ry` its corner radii in device pixels.
int edgeCells(qreal side, qreal inward, qreal top, qreal bottom, qreal rx, qreal ry, int y)
{
    const qreal from = std::max<qreal>(y, top);
    const qreal to = std::min<qreal>(y + 1, bottom);
    const auto at = [&](qreal t) {
        // Inside a corner the edge follows its quarter ellipse, else it runs straight down.
        qreal off = 0;
        if (t < top + ry)
            off = top + ry - t;
        else if (t > bottom - ry)
            off = t - (bottom - ry);
        const qreal share = ry > 0 ? std::min<qreal>(1, off / ry) : 0;
        return side + inward * rx * (1 - std::sqrt(1 - share * share));
    };
    qreal low = std::min(at(from), at(to));
    qreal high = std::max(at(from), at(to));
    for (const qreal turn : {top + ry, bottom - ry}) {
        if (turn > from && turn < to) {
            low = std::min(low, at(turn));
            high = std::max(high, at(turn));
        }
    }
    return int(std::floor(high) - std::floor(low)) + 1;
}

/// Fills a rounded rectangle with the painter's brush as one `drawRoundedRect` does, in bands
/// of whole device rows each clipped apart: Qt's raster engine hands a fill of 96 spans or
/// more to its thread pool and waits there, and an antialiased shape makes a span for every
/// partly covered pixel of its edges. Each band holds fewer spans than that (counted from the
/// cells its edges cross in each row); every pixel is covered as by the one fill, since a clip
/// only drops the spans outside it.
void drawRoundedInBands(QPainter &painter, const QRectF &r, qreal radius)
{
    constexpr int kMostSpans = 92;
    const QTransform device = painter.deviceTransform();
    if (device.type() > QTransform::TxScale || !device.isInvertible() || !(radius > 0)) {
        painter.drawRoundedRect(r, radius, radius);
        return;
    }
    const QRectF mapped = device.mapRect(r);
    const qreal rx = std::min(radius * std::abs(device.m11()), mapped.width() / 2);
    const qreal ry = std::min(radius * std::abs(device.m22()), mapped.height() / 2);
    const int first = int(std::floor(mapped.top()));
    const int end = int(std::ceil(mapped.bottom()));
    const int widest = int(std::ceil(mapped.right()) - std::floor(mapped.left())) + 1;
    QList<int> cuts;
    int held = 0;
    for (int y = first; y < end; ++y) {
        // The cells of both edges and the inside between them; a row through a corner also
        // keeps a cell a side for the curve's flattening.
        const bool corner = y < mapped.top() + ry || y + 1 > mapped.bottom() - ry;
        const int spans = std::min(
            widest, edgeCells(mapped.left(), 1, mapped.top(), mapped.bottom(), rx, ry, y) +
                        edgeCells(mapped.right(), -1, mapped.top(), mapped.bottom(), rx, ry, y) +
                        (corner ? 3 : 1));
        if (held > 0 && held + spans > kMostSpans) {
            cuts.append(y);
            held = 0;
        }
        held += spans;
    }
    if (cuts.isEmpty()) {
        painter.drawRoundedRect(r, radius, radius);
        return;
    }
    cuts.append(end);
    const QTransform back = device.inverted();
    const qreal left = std::floor(mapped.left()) - 1;
    const qreal width = std::ceil(mapped.right()) + 1 - left;
    int from = first;
    for (const int cut : cuts) {
        painter.save();
        painter.setClipRect(back.mapRect(QRectF(left, from, width, cut - from)), Qt::IntersectClip);
        painter.drawRoundedRect(r, radius, radius);
        painter.restore();
        from = cut;
    }
}

/// A soft shadow from a few widening, fading layers of the box's rounded shape; with `keep`
/// each layer comes from a kept picture (not for a patch, painted once anyway).
void paintShadowLayers(QPainter &painter, const QRectF &box, qreal radius,
                       const V2Box::Shadow &shadow, bool keep = true)
{
    QColor layer = shadow.color;
    layer.setAlphaF(shadow.color.alphaF() / kShadowLayers * 1.6f);
    painter.setPen(Qt::NoPen);
    painter.setBrush(layer);
    for (int i = 0; i < kShadowLayers; ++i) {
        const qreal grow = shadow.blur * (i + 1) / kShadowLayers / 2;
        const QRectF r = box.translated(shadow.offset).adjusted(-grow, -grow, grow, grow);
        const qreal corner = radius + grow;
        // Each layer is one translucent fill: its picture over a clear ground, composed over
        // the board, gives the fill's own pixels, so one picture serves every box of its look.
        V2PaintKey look;
        look.add(QStringLiteral("v2-shadow-layer"));
        look.add(layer);
        look.add(corner);
        const auto fill = [&](QPainter &onto) {
            onto.setPen(Qt::NoPen);
            onto.setBrush(layer);
            drawRoundedInBands(onto, r, corner);
        };
        if (!keep || !vaduPaintKept(painter, r, std::move(look), fill))
            drawRoundedInBands(painter, r, corner);
    }
}

/// The shadow layers of a box in device pixels, painted once into a small square: its corners
/// are the shadow's corners, its middle row and column the cross-section of its edges.
struct ShadowPatch {
    QImage image;
    int corner = 0; ///< side of a corner piece; the middle row and column come after it
    int margin = 0; ///< from the patch's edge to the box's
};

const ShadowPatch &shadowPatch(qreal radius, qreal blur, QColor color)
{
    struct Key {
        qint64 radius, blur;
        QRgb color;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const { return qHashMulti(0, k.radius, k.blur, k.color); }
    };
    static std::unordered_map<Key, ShadowPatch, KeyHash> patches;
    const Key key{qRound64(radius * 64), qRound64(blur * 64), color.rgba()};
    if (const auto found = patches.find(key); found != patches.end())
        return found->second;
    if (patches.size() > 128)
        patches.clear();
    ShadowPatch patch;
    patch.margin = int(std::ceil(blur / 2)) + 1;
    patch.corner = int(std::ceil(blur / 2 + radius)) + 2;
    const int side = 2 * patch.corner + 1;
    patch.image = QImage(side, side, QImage::Format_ARGB32_Premultiplied);
    patch.image.fill(Qt::transparent);
    QPainter onto(&patch.image);
    onto.setRenderHint(QPainter::Antialiasing);
    const QRectF inner(patch.margin, patch.margin, side - 2 * patch.margin,
                       side - 2 * patch.margin);
    paintShadowLayers(onto, inner, radius, V2Box::Shadow{color, {}, blur}, false);
    onto.end();
    return patches.emplace(key, std::move(patch)).first->second;
}

/// Fills `box` as one `fillRect` does, in bands of at most 24 device rows cut on whole device
/// rows, so every pixel gets what the one fill gives it: Qt's raster engine hands a fill of 96
/// spans or more to its thread pool and waits there, which on a busy or one-core machine costs
/// more than the fill, and an antialiased rectangle makes up to three spans a row (its partly
/// covered edges and the inside).
void fillBanded(QPainter &painter, const QRectF &box, const QBrush &brush)
{
    constexpr int kBand = 24;
    const QTransform device = vaduDevicePixels(painter);
    const qreal top = device.m22() * box.top() + device.dy();
    const qreal bottom = device.m22() * box.bottom() + device.dy();
    if (device.type() > QTransform::TxScale || !(device.m22() > 0) || bottom - top <= kBand) {
        painter.fillRect(box, brush);
        return;
    }
    qreal from = box.top();
    for (int cut = int(std::floor(top)) + kBand; cut < bottom; cut += kBand) {
        const qreal at = (cut - device.dy()) / device.m22();
        // A cut the painter would not map onto the row's edge exactly would shade that row a
        // little apart from the one fill: the rest goes in one piece then.
        if (device.m22() * at + device.dy() != qreal(cut))
            break;
        painter.fillRect(QRectF(box.left(), from, box.width(), at - from), brush);
        from = at;
    }
    painter.fillRect(QRectF(box.left(), from, box.width(), box.bottom() - from), brush);
}

/// How far from a clip's top and bottom (logical units) a rounded panel's corners may cut the
/// rows: rows nearer than that (and two device rows more) may be covered in part by the clip.
constexpr qreal kCornerGuard = 16;

/// The logical place of the edge before device column (or row) `pixel` under `device`, a scale
/// and a shift; clears `onEdge` when the place does not map back onto that edge exactly.
qreal logicalEdge(const QTransform &device, int pixel, Qt::Orientation along, bool &onEdge)
{
    const bool across = along == Qt::Horizontal;
    const qreal scale = across ? device.m11() : device.m22();
    const qreal shift = across ? device.dx() : device.dy();
    const qreal at = (pixel - shift) / scale;
    onEdge = onEdge && scale * at + shift == qreal(pixel);
    return at;
}

/// What one paint reaches, in device pixels (`vaduExposedPixels`), read once for the several
/// fills of one element.
class PaintReach {
public:
    explicit PaintReach(const QPainter &painter)
        : m_exposed(vaduExposedPixels(painter)), m_device(vaduDevicePixels(painter))
    {
        if (m_device.type() > QTransform::TxScale || !(m_device.m11() > 0) || !(m_device.m22() > 0))
            m_exposed.reset();
    }

    /// Whether the paint may change a pixel `rect` (item coordinates) touches.
    [[nodiscard]] bool reaches(const QRectF &rect) const
    {
        return !m_exposed || m_exposed->intersects(m_device.mapRect(rect).toAlignedRect());
    }

    /// `box` cut to the device rows the paint reaches, cut on whole device rows, so a fill of
    /// it gives every pixel there what a fill of the whole box gives it (each row is a span of
    /// its own); the box whole when the paint does not tell or a cut would not map onto a row's
    /// edge exactly, and an empty box when the paint reaches none of it.
    [[nodiscard]] QRectF rows(const QRectF &box) const
    {
        if (!m_exposed)
            return box;
        const QRect pixels = m_device.mapRect(box).toAlignedRect();
        QRect reached;
        for (const QRect &part : *m_exposed)
            reached |= part & pixels;
        if (reached.isEmpty())
            return {};
        qreal top = box.top();
        qreal bottom = box.bottom();
        const auto logical = [this](int row) { return (row - m_device.dy()) / m_device.m22(); };
        if (const qreal at = logical(reached.top());
            reached.top() > pixels.top() && m_device.m22() * at + m_device.dy() == reached.top())
            top = at;
        if (const qreal at = logical(reached.bottom() + 1);
            reached.bottom() < pixels.bottom() &&
            m_device.m22() * at + m_device.dy() == reached.bottom() + 1)
            bottom = at;
        return QRectF(box.left(), top, box.width(), bottom - top);
    }

    /// Whether every pixel the paint reaches of `box` lies wholly inside it (a fill of the box
    /// covers it in full); false when the paint does not tell.
    [[nodiscard]] bool inside(const QRectF &box) const
    {
        if (!m_exposed)
            return false;
        const QRect pixels = m_device.mapRect(box).toAlignedRect();
        const QRect whole = vaduWholePixels(m_device, box);
        return std::all_of(m_exposed->begin(), m_exposed->end(), [&](const QRect &part) {
            const QRect reached = part & pixels;
            return reached.isEmpty() || whole.contains(reached);
        });
    }

    /// Boxes cut on whole device rows and columns, around the pixels of `box` that a fill of it
    /// covers in full with no clip of `painter` over them, that hold every other pixel of it
    /// the paint reaches: the rows above and below, then the columns left and right between
    /// them (empty where there are none). The pixels held are those the box covers in part,
    /// two more rows and columns in (a strip a pixel wide or less shades its pixels a little
    /// apart from the one fill), and those that a clip of the painter may cover in part: its
    /// sides, and the rows near its top and its bottom, where a rounded panel's corners cut
    /// the rows (as `fillRowsFromOne` keeps them). None when the paint does not tell, nothing
    /// is left between them or a cut would not map onto a pixel's edge exactly.
    [[nodiscard]] std::optional<std::array<QRectF, 4>> partPixels(const QRectF &box,
                                                                  const QPainter &painter) const
    {
        constexpr int kInto = 2;
        if (!m_exposed)
            return std::nullopt;
        const QRectF mapped = m_device.mapRect(box);
        int firstRow = int(std::ceil(mapped.top())) + kInto;
        int lastRow = int(std::floor(mapped.bottom())) - kInto;
        int firstColumn = int(std::ceil(mapped.left())) + kInto;
        int lastColumn = int(std::floor(mapped.right())) - kInto;
        if (painter.hasClipping()) {
            const QRectF clip = m_device.mapRect(painter.clipBoundingRect());
            const qreal guard = kCornerGuard * m_device.m22() + 2;
            firstRow = std::max(firstRow, int(std::ceil(clip.top() + guard)));
            lastRow = std::min(lastRow, int(std::floor(clip.bottom() - guard)));
            firstColumn = std::max(firstColumn, int(std::ceil(clip.left())) + kInto);
            lastColumn = std::min(lastColumn, int(std::floor(clip.right())) - kInto);
        }
        if (lastRow <= firstRow || lastColumn <= firstColumn)
            return std::nullopt;
        bool onEdges = true;
        const qreal top = logicalEdge(m_device, firstRow, Qt::Vertical, onEdges);
        const qreal bottom = logicalEdge(m_device, lastRow, Qt::Vertical, onEdges);
        const qreal left = logicalEdge(m_device, firstColumn, Qt::Horizontal, onEdges);
        const qreal right = logicalEdge(m_device, lastColumn, Qt::Horizontal, onEdges);
        if (!onEdges)
            return std::nullopt;
        return std::array{QRectF(box.left(), box.top(), box.width(), top - box.top()),
                          QRectF(box.left(), bottom, box.width(), box.bottom() - bottom),
                          QRectF(box.left(), top, left - box.left(), bottom - top),
                          QRectF(right, top, box.right() - right, bottom - top)};
    }

private:
    std::optional<QRegion> m_exposed;
    QTransform m_device;
};

/// Fills the whole device rows `firstRow` to `lastRow` (past the end) of `middle`, between the
/// columns the box covers in full and the right end of `before`, with an opaque horizontal
/// `gradient` as a fill of `middle` clipped to `before` gives them, from one device row worked
/// out once and kept: along a row such a gradient depends on the column alone, and a fully
/// covered pixel takes the gradient's colour whatever lay beneath. The kept rows have no alpha,
/// so the engine copies them as it lays down the opaque gradient, through the same clip. The row is
/// worked out in the device's own columns (the raster engine steps through a span's gradient from
/// where the span starts, in fixed point), with the span starting where the fill's does; rows the
/// paint's clip may start elsewhere (near the clip's top and bottom, where a rounded panel's
/// corners cut the rows) are left out. Answers the rows it filled (an empty range when it filled
/// none).
std::pair<int, int> fillRowsFromOne(QPainter &painter, const QRectF &middle,
                                    const QLinearGradient &gradient, const QRect &before,
                                    int firstRow, int lastRow,
                                    const std::optional<QRegion> &exposed)
{
    constexpr int kBand = 24;
    constexpr int kKept = 16;
    const QGradientStops stops = gradient.stops();
    if (!exposed || std::any_of(stops.begin(), stops.end(), [](const QGradientStop &stop) {
            return stop.second.alpha() != 255;
        }))
        return {0, 0};
    const QTransform pixels = vaduDevicePixels(painter);
    const QTransform engine = painter.deviceTransform();
    if (engine.type() > QTransform::TxScale)
        return {0, 0};
    // Where the painter's device lies on the surface it paints (whole pixels).
    const QPointF shift = engine.map(QPointF()) - pixels.map(QPointF());
    const QPoint offset(qRound(shift.x()), qRound(shift.y()));
    if (QPointF(offset) != shift)
        return {0, 0};
    const QRectF mapped = pixels.mapRect(middle);
    int top = firstRow;
    int bottom = lastRow;
    const int from = int(std::ceil(mapped.left())) + 1;
    const int to = before.right() + 1;
    if (painter.hasClipping()) {
        const QRectF clip = pixels.mapRect(painter.clipBoundingRect());
        const qreal guard = kCornerGuard * pixels.m22() + 2;
        top = std::max(top, int(std::ceil(clip.top() + guard)));
        bottom = std::min(bottom, int(std::floor(clip.bottom() - guard)));
        // A clip's edge column covers its pixels in part, and an image blends a part differently
        // from a gradient's span: rows that reach the clip's sides paint as before.
        if (from < std::ceil(clip.left()) + 1 || to > std::floor(clip.right()) - 1)
            return {0, 0};
    }
    if (to - from < 16 || bottom - top < 2)
        return {0, 0};
    // A clip of the paint that cut these rows' spans would start their gradient elsewhere.
    const QRect spans(before.left(), top, before.width(), bottom - top);
    if (std::none_of(exposed->begin(), exposed->end(),
                     [&spans](const QRect &part) { return part.contains(spans); }))
        return {0, 0};
    // What the kept row depends on, compared bit for bit; made on the stack, as each tinted
    // line's paint asks for it.
    struct RowKey {
        std::array<qreal, 6> places;
        std::array<int, 6> columns;
        QVarLengthArray<std::pair<qreal, QRgb>, 4> stops;
        bool operator==(const RowKey &other) const
        {
            return std::memcmp(places.data(), other.places.data(), sizeof(places)) == 0 &&
                   columns == other.columns && stops.size() == other.stops.size() &&
                   std::equal(stops.begin(), stops.end(), other.stops.begin(),
                              [](const auto &a, const auto &b) {
                                  return std::memcmp(&a.first, &b.first, sizeof(a.first)) == 0 &&
                                         a.second == b.second;
                              });
        }
    };
    RowKey key{{engine.m11(), engine.dx(), middle.left(), middle.width(), gradient.start().x(),
                gradient.finalStop().x()},
               {before.left(), to, from, bottom - top, offset.x(), int(painter.renderHints())},
               {}};
    for (const QGradientStop &stop : stops)
        key.stops.append({stop.first, stop.second.rgba()});
    static QList<std::pair<RowKey, QImage>> kept;
    auto found = std::find_if(kept.begin(), kept.end(),
                              [&key](const auto &entry) { return entry.first == key; });
    if (found == kept.end()) {
        // The one row, in the surface's columns from its left edge.
        QImage line(offset.x() + to, 1, QImage::Format_RGB32);
        line.fill(Qt::black);
        {
            QPainter onto(&line);
            onto.setRenderHints(painter.renderHints());
            onto.setClipRect(QRect(before.left() + offset.x(), 0, before.width(), 1));
            onto.setTransform(engine * QTransform::fromTranslate(0, -qreal(firstRow + offset.y())));
            onto.fillRect(middle, gradient);
        }
        // One band of rows, painted again down the rows: small enough to stay in the cache.
        QImage rows(to - from, std::min(kBand, bottom - top), QImage::Format_RGB32);
        const uchar *source = line.constScanLine(0) + (offset.x() + from) * 4;
        for (int y = 0; y < rows.height(); ++y)
            std::memcpy(rows.scanLine(y), source, size_t(rows.width()) * 4);
        if (kept.size() >= kKept)
            kept.removeFirst();
        kept.append({key, std::move(rows)});
        found = std::prev(kept.end());
    }
    const QImage &image = found->second;
    painter.save();
    painter.resetTransform();
    // In bands, as the fill would go (see `fillBanded`).
    for (int y = top; y < bottom; y += kBand) {
        const QRect band(0, 0, image.width(), std::min(kBand, bottom - y));
        painter.drawImage(QPoint(from, y), image, band);
    }
    painter.restore();
    return {top, bottom};
}

/// Fills `box` with a left-to-right `gradient` whose last colour is opaque, as `fillBanded`
/// does, working the gradient out only left of where it has run out: from there on every pixel
/// takes the last colour, which a plain fill of that colour gives with the same coverage. Qt's
/// raster engine steps through a span's gradient in fixed point, truncating, so a span's pixels
/// may read up to one 256th of a colour step per pixel short of the exact place: the cut lies
/// past the end by that much and more. False, and nothing drawn, when the gradient or the
/// painter is of another kind (the caller fills it whole).
bool fillPadded(QPainter &painter, const QRectF &box, const QLinearGradient &gradient)
{
    // The colour table's steps (Qt's gradient table has 1024 entries).
    constexpr qreal kSteps = 1023;
    const QGradientStops stops = gradient.stops();
    if (stops.isEmpty() || stops.last().second.alpha() != 255 || stops.last().first != 1 ||
        gradient.spread() != QGradient::PadSpread ||
        gradient.coordinateMode() != QGradient::LogicalMode ||
        gradient.start().y() != gradient.finalStop().y() || !painter.device() ||
        painter.device()->devicePixelRatio() != 1 || painter.opacity() != 1 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const QTransform device = vaduDevicePixels(painter);
    if (device.type() > QTransform::TxScale || !(device.m11() > 0) || !(device.m22() > 0))
        return false;
    const qreal start = device.map(gradient.start()).x();
    const qreal end = device.map(gradient.finalStop()).x();
    const QRectF mapped = device.mapRect(box);
    if (!(end - start >= 1) || mapped.isEmpty())
        return false;
    const qreal span = std::ceil(mapped.right()) - std::floor(mapped.left()) + 2;
    // The first column whose centre lies past the last step, the truncation of a whole span and
    // a step more for the rounding to the nearest entry.
    const qreal reach = (kSteps + 0.5 + (span + 2) / 256 + 1) / kSteps;
    const int cut = int(std::ceil(start + (end - start) * reach - 0.5)) + 1;
    const int left = int(std::floor(mapped.left())) - 2;
    const int right = int(std::ceil(mapped.right())) + 2;
    if (cut >= right - 2)
        return false;
    const int top = int(std::floor(mapped.top())) - 2;
    const int height = int(std::ceil(mapped.bottom())) + 2 - top;
    const QRect before(left, top, cut - left, height);
    const QRect after(std::max(cut, left), top, right - std::max(cut, left), height);
    // A repaint of a few small places (a second's ticking figures) that reaches one side only
    // fills that side alone: the repaint's own clip keeps the other one out, and a clip of the
    // painter's own over it would cost more than the fill.
    const std::optional<QRegion> exposed = vaduExposedPixels(painter);
    const bool reachesBefore = before.width() > 0 && (!exposed || exposed->intersects(before));
    const bool reachesAfter = after.width() > 0 && (!exposed || exposed->intersects(after));
    if (!reachesAfter) {
        if (reachesBefore)
            fillBanded(painter, box, gradient);
        return true;
    }
    if (!reachesBefore) {
        fillBanded(painter, box, stops.last().second);
        return true;
    }
    // The clip cuts the fill's rows across, which shades a row the fill covers only in part a
    // little apart: the device rows at the top and the bottom that the box covers in part are
    // filled whole, as bands of the one fill (cut on whole device rows), and the clip takes the
    // rows between.
    const int firstRow = int(std::ceil(mapped.top()));
    const int lastRow = int(std::floor(mapped.bottom()));
    const qreal inTop = (firstRow - device.dy()) / device.m22();
    const qreal inBottom = (lastRow - device.dy()) / device.m22();
    if (lastRow <= firstRow || device.m22() * inTop + device.dy() != qreal(firstRow) ||
        device.m22() * inBottom + device.dy() != qreal(lastRow))
        return false;
    if (inTop > box.top())
        fillBanded(painter, QRectF(box.left(), box.top(), box.width(), inTop - box.top()),
                   gradient);
    if (inBottom < box.bottom())
        fillBanded(painter, QRectF(box.left(), inBottom, box.width(), box.bottom() - inBottom),
                   gradient);
    const QRectF middle(box.left(), inTop, box.width(), inBottom - inTop);
    const QTransform world = painter.worldTransform();
    const QRectF inPixels = device.mapRect(middle);
    const auto clipped = [&painter, &world, &middle, &device, &inPixels](const QRect &part,
                                                                         const QBrush &brush) {
        // Where each side of `part` that cuts the fill lies on a pixel's edge, the fill of the
        // box cut there covers those pixels as the one fill does (its spans start where the
        // box's do), without a clip of the painter's own: a clip over the panel's rounded one
        // is made anew as a mask each time.
        QRectF cut = middle;
        bool onEdges = true;
        if (part.left() > inPixels.left())
            cut.setLeft(logicalEdge(device, part.left(), Qt::Horizontal, onEdges));
        if (part.right() + 1 < inPixels.right())
            cut.setRight(logicalEdge(device, part.right() + 1, Qt::Horizontal, onEdges));
        if (part.top() > inPixels.top())
            cut.setTop(logicalEdge(device, part.top(), Qt::Vertical, onEdges));
        if (part.bottom() + 1 < inPixels.bottom())
            cut.setBottom(logicalEdge(device, part.bottom() + 1, Qt::Vertical, onEdges));
        if (onEdges) {
            if (cut.width() > 0 && cut.height() > 0)
                fillBanded(painter, cut, brush);
            return;
        }
        painter.save();
        painter.resetTransform();
        painter.setClipRect(part, Qt::IntersectClip);
        painter.setWorldTransform(world);
        fillBanded(painter, middle, brush);
        painter.restore();
    };
    const auto [keptTop, keptBottom] =
        fillRowsFromOne(painter, middle, gradient, before, firstRow, lastRow, exposed);
    if (keptTop >= keptBottom) {
        clipped(before, gradient);
    } else {
        // The rest of the gradient's part as the one fill gives it: the rows above and below
        // the kept ones, and the columns left of them.
        const int cutAt = int(std::ceil(device.mapRect(middle).left())) + 1;
        if (keptTop > firstRow)
            clipped(QRect(before.left(), firstRow, before.width(), keptTop - firstRow), gradient);
        if (keptBottom < lastRow)
            clipped(QRect(before.left(), keptBottom, before.width(), lastRow - keptBottom),
                    gradient);
        clipped(QRect(before.left(), keptTop, cutAt - before.left(), keptBottom - keptTop),
                gradient);
    }
    clipped(after, stops.last().second);
    return true;
}

/// A piece of `image` one pixel across (or down) stretched to `size` along that side alone, as
/// a stretch by the nearest pixel paints it: every column (or row) the piece's. Kept per
/// image, piece and size, within a budget (past it, the kept ones are dropped).
const QImage &stretchedPiece(const QImage &image, const QRect &from, QSize size)
{
    struct Key {
        qint64 image;
        int x, y, width, height, toWidth, toHeight;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const
        {
            return qHashMulti(0, k.image, k.x, k.y, k.width, k.height, k.toWidth, k.toHeight);
        }
    };
    static std::unordered_map<Key, QImage, KeyHash> pieces;
    static qint64 bytes = 0;
    constexpr qint64 kBudget = qint64(32) << 20;
    const Key key{image.cacheKey(), from.x(),     from.y(),     from.width(),
                  from.height(),    size.width(), size.height()};
    if (const auto found = pieces.find(key); found != pieces.end())
        return found->second;
    QImage piece(size, image.format());
    if (from.width() == 1 && size.height() == from.height()) {
        for (int y = 0; y < size.height(); ++y) {
            const QRgb colour =
                reinterpret_cast<const QRgb *>(image.constScanLine(from.y() + y))[from.x()];
            std::fill_n(reinterpret_cast<QRgb *>(piece.scanLine(y)), size.width(), colour);
        }
    } else {
        const auto *row = reinterpret_cast<const QRgb *>(image.constScanLine(from.y())) + from.x();
        for (int y = 0; y < size.height(); ++y)
            std::copy_n(row, size.width(), reinterpret_cast<QRgb *>(piece.scanLine(y)));
    }
    if (bytes + piece.sizeInBytes() > kBudget) {
        pieces.clear();
        bytes = 0;
    }
    bytes += piece.sizeInBytes();
    return pieces.emplace(key, std::move(piece)).first->second;
}

/// Copies `from` of `image` stretched over the device rectangle `to` (the painter reset to device
/// pixels). A narrow, tall piece (an edge's cross-section) goes in bands: the raster engine hands
/// every fill taller than about a hundred rows to its thread pool, whose round trip costs more
/// than such a strip.
void drawPiece(QPainter &painter, qreal ratio, const QRect &to, const QImage &image,
               const QRect &from, const QRegion *exposed = nullptr)
{
    const auto logical = [ratio](const QRect &rect) {
        return QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio);
    };
    // A piece stretched along one side only, onto whole pixels of a plain grid, paints the
    // copy of its pixels stretched beforehand: the same pixels, without sampling the piece for
    // each of them.
    const bool across = from.width() == 1 && to.width() > 1 && to.height() == from.height();
    const bool down = from.height() == 1 && to.height() > 1 && to.width() == from.width();
    const QImage *stretched = ratio == 1 && (across || down) && image.depth() == 32 &&
                                      qint64(to.width()) * to.height() <= 4'000'000 &&
                                      !painter.testRenderHint(QPainter::SmoothPixmapTransform) &&
                                      painter.opacity() >= 1 &&
                                      painter.worldTransform().type() == QTransform::TxNone
                                  ? &stretchedPiece(image, from, to.size())
                                  : nullptr;
    constexpr int kBand = 64;
    if (stretched && to.height() <= kBand) {
        painter.drawImage(to.topLeft(), *stretched);
        return;
    }
    if (!stretched && (to.width() > kBand || to.height() <= kBand || from.height() != 1)) {
        painter.drawImage(logical(to), image, from);
        return;
    }
    // Every row of the piece is the same row stretched (or, stretched beforehand, its rows are
    // copied): only the rows the paint reaches are copied (each once, as a band of whole rows,
    // few enough that the fill is not handed to Qt's thread pool), the others would be
    // clipped away.
    QList<std::pair<int, int>> rows;
    if (exposed) {
        const QRegion reached = *exposed & to;
        for (const QRect &part : reached)
            rows.append({part.top(), part.bottom()});
        std::sort(rows.begin(), rows.end());
        QList<std::pair<int, int>> merged;
        for (const auto &[top, bottom] : std::as_const(rows)) {
            if (!merged.isEmpty() && top <= merged.back().second + 1)
                merged.back().second = std::max(merged.back().second, bottom);
            else
                merged.append({top, bottom});
        }
        rows = std::move(merged);
    } else {
        rows.append({to.top(), to.bottom()});
    }
    for (const auto &[top, bottom] : std::as_const(rows)) {
        for (int y = top; y <= bottom; y += kBand) {
            const QRect band(to.left(), y, to.width(), std::min(kBand, bottom + 1 - y));
            if (stretched)
                painter.drawImage(band.topLeft(), *stretched, band.translated(-to.topLeft()));
            else
                painter.drawImage(logical(band), image, from);
        }
    }
}

/// Paints the shadow from its cached patch at whole device pixels: eight copies instead of six
/// antialiased shapes the size of the box (and the middle too unless the box hides it). False
/// when the painter is rotated or sheared, or the box is too small for the patch.
bool paintShadowPatches(QPainter &painter, const QRectF &box, qreal radius,
                        const V2Box::Shadow &shadow, bool covered)
{
    const QTransform device = vaduDevicePixels(painter);
    if (device.type() > QTransform::TxScale || device.m11() <= 0 ||
        !qFuzzyCompare(device.m11(), device.m22()))
        return false;
    const qreal scale = device.m11();
    const QRectF mapped = device.mapRect(box);
    const QRect target(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                       QPoint(qRound(mapped.right()), qRound(mapped.bottom())) - QPoint(1, 1));
    const QPoint offset = (shadow.offset * scale).toPoint();
    const ShadowPatch &patch = shadowPatch(radius * scale, shadow.blur * scale, shadow.color);
    const int k = patch.corner;
    const int e = patch.margin;
    const QRect all = target.translated(offset).adjusted(-e, -e, e, e);
    const int midW = all.width() - 2 * k;
    const int midH = all.height() - 2 * k;
    if (midW < 1 || midH < 1)
        return false;
    const int l = all.left(), t = all.top(), r = all.left() + k + midW, b = all.top() + k + midH;
    const QRect pieces[][2] = {
        {QRect(l, t, k, k), QRect(0, 0, k, k)},
        {QRect(r, t, k, k), QRect(k + 1, 0, k, k)},
        {QRect(l, b, k, k), QRect(0, k + 1, k, k)},
        {QRect(r, b, k, k), QRect(k + 1, k + 1, k, k)},
        {QRect(l + k, t, midW, k), QRect(k, 0, 1, k)},
        {QRect(l + k, b, midW, k), QRect(k, k + 1, 1, k)},
        {QRect(l, t + k, k, midH), QRect(0, k, k, 1)},
        {QRect(r, t + k, k, midH), QRect(k + 1, k, k, 1)},
    };
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // What is left is the pixel ratio of the device painted into, which a widget's own need not
    // share when it is painted into a picture of another ratio.
    const qreal ratio = painter.combinedTransform().m11();
    const auto logical = [ratio](const QRect &rect) {
        return QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio);
    };
    for (const auto &[to, from] : pieces)
        drawPiece(painter, ratio, to, patch.image, from);
    const QRect middle(l + k, t + k, midW, midH);
    // The middle of a translucent box's shadow is as tall as the box: in bands, as its fill.
    if (!covered || !target.contains(middle))
        fillBanded(painter, logical(middle), patch.image.pixelColor(k, k));
    painter.restore();
    return true;
}

/// A rounded box (fill and border) in device pixels, painted once per scale, radius, colours
/// and border, its corners copied and its edges' cross-sections stretched: small boxes are
/// kept whole, and a box too low or too narrow for the corners is kept at that height or width.
struct BoxPatch {
    QImage image;
    int cornerX = 0; ///< 0: the patch is as wide as the box
    int cornerY = 0; ///< 0: the patch is as tall as the box
};

void paintRoundedBox(QPainter &painter, const QRectF &box, qreal radius, const QColor &fill,
                     const QColor &border, qreal borderWidth)
{
    painter.setBrush(fill);
    if (borderWidth > 0 && border.alpha() > 0) {
        painter.setPen(QPen(border, borderWidth));
        const qreal half = borderWidth / 2;
        painter.drawRoundedRect(box.adjusted(half, half, -half, -half),
                                std::max<qreal>(0, radius - half),
                                std::max<qreal>(0, radius - half));
    } else {
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(box, radius, radius);
    }
}

const BoxPatch &boxPatch(qreal scale, qreal radius, const QColor &fill, const QColor &border,
                         qreal borderWidth, QSize target)
{
    const int k = int(std::ceil((radius + borderWidth) * scale)) + 2;
    const bool wide = target.width() >= 2 * k + 1;
    const bool tall = target.height() >= 2 * k + 1;
    const QSize size(wide ? 2 * k + 1 : target.width(), tall ? 2 * k + 1 : target.height());
    struct Key {
        qint64 scale, radius, borderWidth;
        QRgb fill, border;
        int width, height;
        bool operator==(const Key &) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key &k) const
        {
            return qHashMulti(0, k.scale, k.radius, k.borderWidth, k.fill, k.border, k.width,
                              k.height);
        }
    };
    static std::unordered_map<Key, BoxPatch, KeyHash> patches;
    const Key key{qRound64(scale * 1024),
                  qRound64(radius * 64),
                  qRound64(borderWidth * 64),
                  fill.rgba(),
                  border.rgba(),
                  size.width(),
                  size.height()};
    if (const auto found = patches.find(key); found != patches.end())
        return found->second;
    if (patches.size() > 512)
        patches.clear();
    BoxPatch patch;
    patch.cornerX = wide ? k : 0;
    patch.cornerY = tall ? k : 0;
    patch.image = QImage(size, QImage::Format_ARGB32_Premultiplied);
    patch.image.fill(Qt::transparent);
    QPainter onto(&patch.image);
    onto.setRenderHint(QPainter::Antialiasing);
    onto.scale(scale, scale);
    paintRoundedBox(onto, QRectF(0, 0, size.width() / scale, size.height() / scale), radius, fill,
                    border, borderWidth);
    onto.end();
    return patches.emplace(key, std::move(patch)).first->second;
}

} // namespace v2_items

bool vaduPaintBox(QPainter &painter, const QRectF &box, qreal radius, const QColor &fill,
                  const QColor &border, qreal borderWidth, const QRegion *within)
{
    const QTransform device = vaduDevicePixels(painter);
    if (device.type() > QTransform::TxScale || device.m11() <= 0 ||
        !qFuzzyCompare(device.m11(), device.m22()) ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    const qreal scale = device.m11();
    const QRectF mapped = device.mapRect(box);
    const QRect target(QPoint(qRound(mapped.left()), qRound(mapped.top())),
                       QPoint(qRound(mapped.right()), qRound(mapped.bottom())) - QPoint(1, 1));
    if (target.width() < 1 || target.height() < 1 || target.width() * target.height() > 4'000'000)
        return false;
    const v2_items::BoxPatch &patch =
        v2_items::boxPatch(scale, radius, fill, border, borderWidth, target.size());
    // Columns and rows as (target start, target length, patch start, patch length).
    struct Span {
        int to, toLength, from, fromLength;
    };
    const auto spans = [](int start, int length, int corner, int patchLength) {
        QList<Span> list;
        if (corner == 0) {
            list.append({start, length, 0, patchLength});
            return list;
        }
        list.append({start, corner, 0, corner});
        list.append({start + corner, length - 2 * corner, corner, 1});
        list.append({start + length - corner, corner, corner + 1, corner});
        return list;
    };
    const QList<Span> columns =
        spans(target.left(), target.width(), patch.cornerX, patch.image.width());
    const QList<Span> rows =
        spans(target.top(), target.height(), patch.cornerY, patch.image.height());
    // A box under a few small changed places (a ticking figure over a card) copies only the
    // pieces those places reach, and fills its middle there alone: every piece lies on whole
    // device pixels, so what shows is what the whole box paints.
    const std::optional<QRegion> exposed =
        within ? std::optional<QRegion>(*within) : vaduExposedPixels(painter);
    const QRegion *reached = exposed ? &*exposed : nullptr;
    painter.save();
    painter.resetTransform();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // What is left is the pixel ratio of the device painted into, which a widget's own need not
    // share when it is painted into a picture of another ratio.
    const qreal ratio = painter.combinedTransform().m11();
    const auto logical = [ratio](const QRect &rect) {
        return QRectF(QPointF(rect.topLeft()) / ratio, QSizeF(rect.size()) / ratio);
    };
    for (qsizetype y = 0; y < rows.size(); ++y) {
        for (qsizetype x = 0; x < columns.size(); ++x) {
            const Span &c = columns[x];
            const Span &r = rows[y];
            const QRect to(c.to, r.to, c.toLength, r.toLength);
            if (reached && !reached->intersects(to))
                continue;
            if (x == 1 && y == 1) {
                // The middle is the fill alone.
                if (reached && ratio == 1) {
                    // A whole repaint reaches the whole middle: its parts go in bands too.
                    const QRegion parts = *reached & to;
                    for (const QRect &part : parts)
                        v2_items::fillBanded(painter, QRectF(part), fill);
                } else {
                    v2_items::fillBanded(painter, logical(to), fill);
                }
                continue;
            }
            v2_items::drawPiece(painter, ratio, to, patch.image,
                                QRect(c.from, r.from, c.fromLength, r.fromLength), reached);
        }
    }
    painter.restore();
    return true;
}

namespace {
const VaduPaintRatio *g_paintRatio = nullptr;
} // namespace

VaduPaintRatio::VaduPaintRatio(const QPainter &painter)
    : m_painter(&painter), m_device(painter.device()),
      m_ratio(m_device ? m_device->devicePixelRatio() : 1.0), m_outer(g_paintRatio)
{
    g_paintRatio = this;
}

VaduPaintRatio::~VaduPaintRatio()
{
    g_paintRatio = m_outer;
}

qreal vaduDeviceRatio(const QPainter &painter)
{
    for (const VaduPaintRatio *scope = g_paintRatio; scope; scope = scope->m_outer) {
        if (scope->m_painter == &painter && scope->m_device == painter.device())
            return scope->m_ratio;
    }
    return painter.device() ? painter.device()->devicePixelRatio() : 1.0;
}

QRect vaduWholePixels(const QTransform &pixels, const QRectF &box)
{
    const QRectF mapped = pixels.mapRect(box);
    return QRect(QPoint(int(std::ceil(mapped.left())), int(std::ceil(mapped.top()))),
                 QPoint(int(std::floor(mapped.right())) - 1, int(std::floor(mapped.bottom())) - 1));
}

QTransform vaduDevicePixels(const QPainter &painter)
{
    return painter.combinedTransform();
}

std::optional<QRegion> vaduExposedPixels(const QPainter &painter)
{
    const QPaintEngine *engine = painter.paintEngine();
    if (!engine || !painter.isActive())
        return std::nullopt;
    const QRegion clip = engine->systemClip();
    if (clip.isEmpty())
        return std::nullopt;
    // A widget painted into its window's picture lies off it by its place there.
    const QTransform shift = vaduDevicePixels(painter).inverted() * painter.deviceTransform();
    const qreal dx = shift.dx();
    const qreal dy = shift.dy();
    if (shift.type() > QTransform::TxTranslate || dx != std::round(dx) || dy != std::round(dy))
        return std::nullopt;
    return clip.translated(-int(dx), -int(dy));
}

void vaduPaintShadow(QPainter &painter, const QRectF &box, qreal radius,
                     const V2Box::Shadow &shadow, bool covered)
{
    if (shadow.color.alpha() == 0)
        return;
    if (!v2_items::paintShadowPatches(painter, box, radius, shadow, covered))
        v2_items::paintShadowLayers(painter, box, radius, shadow);
    painter.setPen(Qt::NoPen);
}

bool V2Box::coversItself() const
{
    // The whole shape is painted opaque: its fill (or both gradient ends) and any border.
    const bool opaqueFill = gradient ? gradient->from.alpha() == 255 && gradient->to.alpha() == 255
                                     : fill.alpha() == 255;
    const bool opaqueBorder = !(borderWidth > 0) || border.alpha() == 255 || border.alpha() == 0;
    return opaqueFill && opaqueBorder;
}

QLinearGradient V2Box::Gradient::over(const QRectF &box) const
{
    const QPointF c = box.center();
    const QPointF h(box.width() / 2, box.height() / 2);
    QLinearGradient laid(c + QPointF(begin.x() * h.x(), begin.y() * h.y()),
                         c + QPointF(end.x() * h.x(), end.y() * h.y()));
    laid.setColorAt(0, from);
    laid.setColorAt(1, to);
    return laid;
}

void V2Box::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const QRectF box(QPointF(), m_size);
    painter->setPen(Qt::NoPen);
    if (shadow)
        vaduPaintShadow(*painter, box, radius, *shadow, coversItself());
    if (ring) {
        const QColor ringColor = *ring;
        const qreal spread = ringSpread;
        const qreal corner = radius;
        const auto draw = [&box, ringColor, spread, corner](QPainter &onto) {
            onto.setBrush(Qt::NoBrush);
            onto.setPen(QPen(ringColor, spread));
            const qreal half = spread / 2;
            onto.drawRoundedRect(box.adjusted(-half, -half, half, half), corner + half,
                                 corner + half);
        };
        // Rings around faces come in a few looks: each is stroked once and copied from then
        // on (a stroke over a clear picture composed over the board gives the stroke's pixels),
        // unscaled only, as icons are (`VaduIcon::paint`).
        V2PaintKey look;
        look.add(QStringLiteral("v2-box-ring"));
        look.add(m_size);
        look.add(ringColor);
        look.add(spread);
        look.add(corner);
        if (painter->worldTransform().type() > QTransform::TxTranslate ||
            !vaduPaintKept(*painter, box.adjusted(-spread, -spread, spread, spread),
                           std::move(look), draw))
            draw(*painter);
        painter->setPen(Qt::NoPen);
    }
    if (gradient) {
        painter->setBrush(gradient->over(box));
    } else {
        painter->setBrush(fill);
    }
    if (!gradient && !bottomRule && (fill.alpha() > 0 || (borderWidth > 0 && border.alpha() > 0)) &&
        vaduPaintBox(*painter, box, radius, fill,
                     borderWidth > 0 ? border : QColor(Qt::transparent), borderWidth))
        return;
    if (bottomRule) {
        const QBrush keep = painter->brush();
        painter->drawRect(box);
        painter->fillRect(QRectF(0, box.height() - 1, box.width(), 1), *bottomRule);
        painter->setBrush(keep);
        return;
    }
    if (borderWidth > 0 && border.alpha() > 0) {
        painter->setPen(QPen(border, borderWidth));
        const qreal half = borderWidth / 2;
        painter->drawRoundedRect(box.adjusted(half, half, -half, -half),
                                 std::max<qreal>(0, radius - half),
                                 std::max<qreal>(0, radius - half));
    } else if (fill.alpha() > 0 || gradient) {
        painter->drawRoundedRect(box, radius, radius);
    }
}

bool V2Box::paintKey(V2PaintKey &key) const
{
    boxKey(key);
    return typeid(*this) == typeid(V2Box);
}

void V2Box::boxKey(V2PaintKey &key) const
{
    key.add(m_size);
    key.add(fill);
    key.add(gradient.has_value());
    if (gradient) {
        key.add(gradient->from);
        key.add(gradient->to);
        key.add(gradient->begin);
        key.add(gradient->end);
    }
    key.add(radius);
    key.add(border);
    key.add(borderWidth);
    key.add(shadow.has_value());
    if (shadow) {
        key.add(shadow->color);
        key.add(shadow->offset);
        key.add(shadow->blur);
    }
    key.add(bottomRule);
    key.add(ring);
    key.add(ringSpread);
}

void V2Box::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_onTap && event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void V2Box::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_onTap && boundingRect().contains(event->pos()))
        m_onTap();
}

// ---- strip

V2Strip::V2Strip(QGraphicsItem *parent) : V2Item(parent)
{
    setFlag(ItemHasNoContents);
}

void V2Strip::add(V2Item *item, qreal before)
{
    before += m_pending;
    m_pending = 0;
    if (!item)
        return;
    item->setParentItem(this);
    m_items.append(item);
    m_before.append(before);
    setSize({m_size.width() + before + item->size().width(),
             std::max(m_size.height(), item->size().height())});
    layout();
}

void V2Strip::addAll(const QList<V2Item *> &items, qreal gap)
{
    bool first = true;
    for (V2Item *item : items) {
        if (!item)
            continue;
        add(item, first ? 0 : gap);
        first = false;
    }
}

void V2Strip::resize(QSizeF size)
{
    setSize(size);
    qreal fixed = 0;
    qreal flexTotal = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        fixed += m_before[i];
        if (m_items[i]->flex > 0)
            flexTotal += m_items[i]->flex;
        else
            fixed += m_items[i]->size().width();
    }
    const qreal free = std::max<qreal>(0, size.width() - fixed);
    for (V2Item *item : m_items) {
        if (item->flex <= 0)
            continue;
        qreal share = free * item->flex / flexTotal;
        if (item->loose)
            share = std::min(share, item->naturalWidth());
        item->resize({share, item->size().height()});
    }
    layout();
}

void V2Strip::layout()
{
    qreal x = 0;
    for (int i = 0; i < m_items.size(); ++i) {
        x += m_before[i];
        V2Item *item = m_items[i];
        item->setPos(x, (m_size.height() - item->size().height()) / 2);
        x += item->size().width();
    }
}

// ---- column

V2Column::V2Column(QGraphicsItem *parent) : V2Item(parent)
{
    setFlag(ItemHasNoContents);
}

void V2Column::add(V2Item *item, qreal before)
{
    if (!item)
        return;
    item->setParentItem(this);
    m_items.append(item);
    m_before.append(before);
    setSize({std::max(m_size.width(), item->size().width()),
             m_size.height() + before + item->size().height()});
    layout();
}

void V2Column::resize(QSizeF size)
{
    setSize(size);
    for (V2Item *item : m_items) {
        if (stretch || item->size().width() > size.width())
            item->resize({size.width(), item->size().height()});
    }
    layout();
}

void V2Column::layout()
{
    qreal total = 0;
    for (int i = 0; i < m_items.size(); ++i)
        total += m_before[i] + m_items[i]->size().height();
    qreal y = (m_size.height() - total) / 2;
    for (int i = 0; i < m_items.size(); ++i) {
        y += m_before[i];
        V2Item *item = m_items[i];
        qreal x = 0;
        if (alignment & Qt::AlignHCenter)
            x = (m_size.width() - item->size().width()) / 2;
        else if (alignment & Qt::AlignRight)
            x = m_size.width() - item->size().width();
        item->setPos(x, y);
        y += item->size().height();
    }
}

// ---- row

namespace {

/// The frame drawn over a row's content.
class V2RowFrame final : public QGraphicsItem, public VaduPaintKeyed {
public:
    V2RowFrame(QSizeF size, QColor color, qreal width, QGraphicsItem *parent)
        : QGraphicsItem(parent), m_size(size), m_color(color), m_width(width)
    {
        setZValue(10);
        setAcceptedMouseButtons(Qt::NoButton);
    }
    [[nodiscard]] QRectF boundingRect() const override { return {QPointF(), m_size}; }
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        key.add(m_color);
        key.add(m_width);
        return true;
    }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override
    {
        painter->setPen(QPen(m_color, m_width));
        painter->setBrush(Qt::NoBrush);
        const qreal half = m_width / 2;
        painter->drawRect(boundingRect().adjusted(half, half, -half, -half));
    }

private:
    QSizeF m_size;
    QColor m_color;
    qreal m_width;
};

using tv_frame_style::v2_items::kCursorBlue;
using tv_frame_style::v2_items::kRowHover;
using tv_frame_style::v2_items::kRowRule;
using tv_frame_style::v2_items::kRowSelected;

} // namespace

V2Row::V2Row(Config config, QGraphicsItem *parent) : V2Item(parent), m_config(std::move(config))
{
    if (m_config.child)
        m_config.child->setParentItem(this);
    if (m_config.onTap) {
        setAcceptHoverEvents(true);
        setAcceptedMouseButtons(Qt::LeftButton);
        setCursor(Qt::PointingHandCursor);
    } else {
        setAcceptedMouseButtons(Qt::NoButton);
    }
}

QColor V2Row::currentFill() const
{
    if (m_config.selected)
        return m_config.selectedFill.value_or(QColor::fromRgba(kRowSelected));
    if (m_hover && m_config.onTap)
        return m_config.hoverFill.value_or(QColor::fromRgba(kRowHover));
    return m_config.background;
}

void V2Row::resize(QSizeF size)
{
    setSize(size);
    for (QGraphicsItem *child : childItems()) {
        if (child != m_config.child)
            delete child;
    }
    const QMarginsF inset = m_config.padding + QMarginsF(4, 0, m_config.divider ? 1 : 0, 1);
    if (m_config.child) {
        m_config.child->setPos(inset.left(), inset.top());
        m_config.child->resize({std::max<qreal>(0, size.width() - inset.left() - inset.right()),
                                std::max<qreal>(0, size.height() - inset.top() - inset.bottom())});
    }
    if (m_config.selected)
        new V2RowFrame(size, QColor::fromRgba(kCursorBlue), 3, this);
    else if (m_config.outline)
        new V2RowFrame(size, *m_config.outline, 2, this);
}

void V2Row::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box(QPointF(), m_size);
    // A paint of a few small places on the line (a second's ticking figure) fills only the
    // rows it reaches, and leaves out the strips it does not reach.
    const v2_items::PaintReach reach(*painter);
    const QRectF rows = reach.rows(box);
    if (rows.isEmpty())
        return;
    const bool gradientShown =
        m_config.gradient && !m_config.selected && !(m_hover && m_config.onTap);
    // An opaque gradient over pixels it covers in full hides the fill under it: such a paint
    // fills the gradient alone there, and the fill goes only about the pixels the gradient may
    // cover in part (the box's edges, a clip's sides and corners), as the one fill gives them.
    const bool opaqueOver = gradientShown && m_config.gradient->from.alpha() == 255 &&
                            m_config.gradient->to.alpha() == 255 && painter->opacity() == 1 &&
                            painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    if (!opaqueOver || !reach.inside(box)) {
        const auto edges = opaqueOver ? reach.partPixels(rows, *painter) : std::nullopt;
        if (!edges) {
            v2_items::fillBanded(*painter, rows, currentFill());
        } else {
            for (const QRectF &edge : *edges) {
                if (edge.width() > 0 && edge.height() > 0)
                    v2_items::fillBanded(*painter, edge, currentFill());
            }
        }
    }
    if (gradientShown) {
        // Alignments as the box's: (-1, 0) is the left edge, (1, 0) the right one; past the
        // end the last colour goes on.
        const QPointF c = box.center();
        const QPointF h(box.width() / 2, box.height() / 2);
        const V2Box::Gradient &g = *m_config.gradient;
        QLinearGradient gradient(c + QPointF(g.begin.x() * h.x(), g.begin.y() * h.y()),
                                 c + QPointF(g.end.x() * h.x(), g.end.y() * h.y()));
        gradient.setColorAt(0, m_config.gradient->from);
        gradient.setColorAt(1, m_config.gradient->to);
        if (!v2_items::fillPadded(*painter, rows, gradient))
            v2_items::fillBanded(*painter, rows, gradient);
    }
    // The accent's narrow strip stays one fill: cut into bands, its edge column would be
    // covered a shade apart now and then.
    const QRectF accent(0, 0, 4, m_size.height());
    if (reach.reaches(accent))
        painter->fillRect(accent, m_config.accent);
    const QColor rule = m_config.rule.value_or(QColor::fromRgba(kRowRule));
    const QRectF bottom(0, m_size.height() - 1, m_size.width(), 1);
    if (reach.reaches(bottom))
        painter->fillRect(bottom, rule);
    const QRectF side(m_size.width() - 1, 0, 1, m_size.height());
    if (m_config.divider && reach.reaches(side))
        painter->fillRect(side, rule);
}

bool V2Row::paintKey(V2PaintKey &key) const
{
    key.add(m_size);
    key.add(currentFill());
    const bool gradientShown =
        m_config.gradient && !m_config.selected && !(m_hover && m_config.onTap);
    key.add(gradientShown);
    if (gradientShown) {
        key.add(m_config.gradient->from);
        key.add(m_config.gradient->to);
        key.add(m_config.gradient->begin);
        key.add(m_config.gradient->end);
    }
    key.add(m_config.accent);
    key.add(m_config.rule);
    key.add(m_config.divider);
    return true;
}

void V2Row::tap()
{
    if (m_config.onTap)
        m_config.onTap();
}

void V2Row::hoverEnterEvent(QGraphicsSceneHoverEvent *)
{
    m_hover = true;
    update();
}

void V2Row::hoverLeaveEvent(QGraphicsSceneHoverEvent *)
{
    m_hover = false;
    update();
}

void V2Row::mousePressEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_config.onTap && event->button() == Qt::LeftButton)
        event->accept();
    else
        event->ignore();
}

void V2Row::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    if (m_config.onTap && boundingRect().contains(event->pos()))
        m_config.onTap();
}

// ---- wrap

V2Wrap::V2Wrap(QGraphicsItem *item, QGraphicsItem *parent) : V2Item(parent), m_item(item)
{
    setFlag(ItemHasNoContents);
    if (!item)
        return;
    item->setParentItem(this);
    const QRectF box = item->boundingRect();
    item->setPos(-box.topLeft());
    setSize(box.size());
}

V2Item *v2Gap(qreal width)
{
    auto *gap = new V2Item;
    gap->setFlag(QGraphicsItem::ItemHasNoContents);
    gap->resize({width, 0});
    return gap;
}

// ---- spinner

V2Spinner::V2Spinner(qreal side, QColor color, QGraphicsItem *parent)
    : V2Item(parent), m_color(color)
{
    setSize({side, side});
    setRepaintsItself();
    KTimer *timer = KTimers::make(this);
    timer->setInterval(std::chrono::milliseconds(80));
    connect(timer, &KTimer::timeout, this, [this] {
        m_step = (m_step + 1) % 24;
        update();
    });
    timer->start();
}

void V2Spinner::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->setRenderHint(QPainter::Antialiasing);
    const qreal w = m_size.width();
    painter->setPen(QPen(m_color, w / 10, Qt::SolidLine, Qt::RoundCap));
    const QRectF arc = boundingRect().adjusted(w / 10, w / 10, -w / 10, -w / 10);
    painter->drawArc(arc, -m_step * 15 * 16, 270 * 16);
}
