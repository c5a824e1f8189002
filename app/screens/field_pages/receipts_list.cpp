/*
 * Paints a list of receipts row by row and turns presses on the painted buttons into signals,
 * without a widget per row. The view gives rows and context to the model; the delegate asks the
 * model for heights and paints through `walkRow`. One class, `RowWalk`, serves measuring, painting
 * and finding the pressable parts, so a change to a row's layout is made in one place. Shaped
 * texts, cut lines, card segments and boxes are kept in tables shared by the whole process and
 * reached through `painted()`. Row data must be set with `setRows`, which also throws away the
 * measured heights.
 */
#include "screens/field_pages/receipts_list.h"

#include "core/media.h"

#include "screens/field_pages/field_pages_type.h"
#include "screens/field_pages/model/receive_model.h"
#include "ui/kit/record_row.h"
#include "ui/kit/shaped_line.h"
#include "ui/theme/icons.h"
#include "ui/theme/mono_font.h"
#include "ui/theme/roles.h"
#include "ui/theme/theme.h"
#include "viewers/viewer_sources.h"

#include <QHash>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace area::field_pages {

namespace receipts_list {

// The gap belongs to the row below it: head and received rows start their card this far down, so
// their heights include it and the view needs no spacing of its own.
constexpr int kGap = 12;     // between two cards
constexpr int kPad = 14;     // inside a card
constexpr int kStripe = 4;   // the coloured edge of a card
// One pixel wider than `kStripe`, so on a matched row the amber bar covers the coloured stripe
// completely.
constexpr int kHitBar = 5;   // the bar of a matched row
constexpr int kRadius = 14;  // the card's corners
constexpr int kSpace = 12;   // between the blocks of a row
constexpr int kBadge = 24;   // code, destination and late badges
constexpr int kPill = 30;    // date and count pills
constexpr int kIconBtn = 40; // details and print buttons
constexpr int kAction = 36;  // receive buttons
constexpr int kLock = 22;
// Window widths from which the layout changes: below 640 is narrow, 640 to 1179 wide, and from
// 1180 an item fits on one line.
constexpr int kNarrow = 640;
constexpr int kOneLine = 1180;
// The most the head's actions may take of the window's width; `head` also holds them to half of
// the card's inner width.
constexpr double kActionsShare = 0.55;
// The share of a late row's width over which the red tint fades to white: 400 pixels of a row 1000
// wide.
constexpr double kWashShare = 0.4;

enum class Mode { Narrow, Wide, OneLine };

// The window's width decides, not the row's, so every row of a list uses the same layout. A window
// of 639 gives Narrow, 640 gives Wide and 1180 gives OneLine.
Mode modeOf(const ReceiptsListContext &context)
{
    if (context.windowWidth < kNarrow)
        return Mode::Narrow;
    return context.windowWidth < kOneLine ? Mode::Wide : Mode::OneLine;
}

/// The application's font at `px` pixels and `weight`. Each size and weight is made once and
/// handed out as a copy: a font made anew finds its glyph engine again on its first
/// measurement, and a page of hundreds of rows measures thousands of texts. The fonts are
/// made again when the application's font changes; they live to the end of the program.
QFont font(qreal px, QFont::Weight weight = QFont::Normal)
{
    struct Made {
        QFont base;
        QHash<quint64, QFont> fonts;
    };
    static auto *made = new Made;
    // A default-constructed font is the application's current one, so comparing it with the kept
    // base shows a change of font or scale without a signal.
    const QFont now;
    if (!(now == made->base)) {
        made->base = now;
        made->fonts.clear();
    }
    // Sizes are rounded to whole pixels before they become part of the key, so 12.6 and 13 share
    // one font. The size fills the upper 32 bits and the weight the lower 32, which keeps
    // different pairs from colliding.
    const int size = qRound(px);
    const quint64 key = (quint64(quint32(size)) << 32) | quint32(weight);
    auto found = made->fonts.constFind(key);
    if (found == made->fonts.constEnd()) {
        QFont f = now;
        f.setPixelSize(size);
        f.setWeight(weight);
        found = made->fonts.insert(key, f);
    }
    return *found;
}

/// The width a text needs, in whole pixels up (a fraction more than its rounded advance would
/// be cut).
int textWidth(const QFont &f, const QString &text)
{
    // Rounded up, since a box of 57 pixels would cut a text that advances 57.2; it gets 58.
    return int(std::ceil(QFontMetricsF(f).horizontalAdvance(text)));
}

int lineHeight(const QFont &f)
{
    return QFontMetrics(f).height();
}

/// What the rows' paints keep: the cut lines of their texts per text, font, width and line
/// count, and their cards' chrome (below) per look and pixel ratio. UI thread.
struct LinesKey {
    QString text;
    QFont font;
    int width;
    int lines;
    bool operator==(const LinesKey &) const = default;
};
// Hashes the same four fields that equality compares. A field added to the key has to be added
// here too if it should spread the entries; it must be in the key if it changes how a text is cut.
struct LinesHash {
    size_t operator()(const LinesKey &k) const
    {
        return qHashMulti(0, k.text, k.font, k.width, k.lines);
    }
};
// Everything that changes the picture of a card segment must be in this key, otherwise one row
// would be given another row's picture. The position is left out on purpose, since the same
// picture is copied to many places.
struct ChromeKey {
    QSize size;
    // One bit each for rounded top, rounded bottom, wash and ground. The ground bit tells a
    // missing ground from a transparent one, both of which have the colour value 0.
    quint8 flags;
    QRgb stripe, ground;
    int ratio;
    bool operator==(const ChromeKey &) const = default;
};
struct ChromeHash {
    size_t operator()(const ChromeKey &k) const
    {
        return qHashMulti(0, k.size.width(), k.size.height(), k.flags, k.stripe, k.ground, k.ratio);
    }
};
// Describes a box picture by everything that shapes it. Whether it is outlined is kept apart from
// the line colour, because a missing line is stored as 0 as well.
struct BoxKey {
    QSize size;
    qreal radius;
    QRgb fill, line;
    bool outlined;
    int ratio;
    // The painter's render hints, as an edge drawn with anti-aliasing differs from one drawn
    // without it.
    int hints;
    bool operator==(const BoxKey &) const = default;
};
struct BoxHash {
    size_t operator()(const BoxKey &k) const
    {
        return qHashMulti(0, k.size.width(), k.size.height(), k.radius, k.fill, k.line, k.outlined,
                          k.ratio, k.hints);
    }
};
// Holds what the layout of a text depends on. The pen's colour is not part of it, so the same text
// in two colours shares one layout.
struct TextKey {
    QString text;
    QFont font;
    QSize size;
    int flags;
    Qt::LayoutDirection direction;
    bool operator==(const TextKey &) const = default;
};
struct TextHash {
    size_t operator()(const TextKey &k) const
    {
        return qHashMulti(0, k.text, k.font, k.size.width(), k.size.height(), k.flags,
                          int(k.direction));
    }
};
struct PaintedParts {
    std::unordered_map<LinesKey, QStringList, LinesHash> lines;
    std::unordered_map<TextKey, KShapedLine::Block, TextHash> texts;
    std::unordered_map<ChromeKey, QImage, ChromeHash> chrome;
    std::unordered_map<BoxKey, QImage, BoxHash> boxes;
    // The bytes of the images in `chrome` and `boxes` together. It must change whenever either
    // table does, or the budget would be judged by images that are no longer there.
    qsizetype chromeBytes = 0;
};
// The text tables are limited by entries and the pictures by bytes, as pictures differ widely in
// size. A table that reaches its limit is emptied as a whole, which needs no record of what was
// used last; the rows on screen fill it again.
constexpr std::size_t kKeptLines = 32768;
constexpr std::size_t kKeptTexts = 16384;
// 24 MiB, shared by card segments and boxes.
constexpr qsizetype kChromeBudget = 24 << 20;

PaintedParts &painted()
{
    // Made on first use and not deleted, so no kept font or image is destroyed after the
    // application object at the end of the program.
    static auto *kept = new PaintedParts;
    return *kept;
}

/// `KRecordRowPaint::elidedLines`, kept per text, font, width and line count: every paint of a
/// row (a scroll step paints the rows on screen again) would cut and measure its texts anew.
/// The kept lines are dropped when there are too many; UI thread.
QStringList elidedLines(const QString &text, const QFont &font, int width, int lines)
{
    auto &kept = painted().lines;
    LinesKey key{text, font, width, lines};
    // The result is returned by value; `QStringList` shares its data, so a hit copies no text.
    if (const auto found = kept.find(key); found != kept.end())
        return found->second;
    // Emptied before the insert, so the new entry survives and the table never holds more than
    // `kKeptLines`.
    if (kept.size() >= kKeptLines)
        kept.clear();
    QStringList cut = KRecordRowPaint::elidedLines(text, font, width, lines);
    return kept.emplace(std::move(key), std::move(cut)).first->second;
}

/// `QPainter::drawText(r, flags, text)` from a layout kept per text, font, box size and flags:
/// a scroll step paints the rows on screen again, and shaping their texts anew would cost it
/// most of its time. Texts a kept layout would not paint alike (`KShapedLine::laidOutAsDrawn`)
/// are drawn directly. The kept layouts are dropped when there are too many; UI thread.
void drawKeptText(QPainter &p, const QRect &r, int flags, const QString &text)
{
    // A painter without a pen draws no text, so nothing is shaped or kept for it.
    if (text.isEmpty() || p.pen().style() == Qt::NoPen)
        return;
    if (!KShapedLine::laidOutAsDrawn(p, flags, text)) {
        p.drawText(r, flags, text);
        return;
    }
    auto &kept = painted().texts;
    // The size alone goes into the key. The position is applied when drawing, which is why a
    // layout still serves after the list has scrolled.
    TextKey key{text, p.font(), r.size(), flags, p.layoutDirection()};
    auto found = kept.find(key);
    if (found == kept.end()) {
        if (kept.size() >= kKeptTexts)
            kept.clear();
        // Laid out while `key` still holds its font and direction; the key is moved into the table
        // right after.
        KShapedLine::Block laid =
            KShapedLine::layOut(text, key.font, QSizeF(r.size()), flags, key.direction);
        found = kept.emplace(std::move(key), std::move(laid)).first;
    }
    KShapedLine::draw(p, found->second, QRectF(r));
}

/// A card segment's look: its size, which corners it rounds, its stripe and its highlight.
struct CardLook {
    // The look is complete without a position, so it can serve as the description of a kept
    // picture. A `ground` takes precedence over `wash` when both are set.
    QSize size;
    bool top = false;
    bool bottom = false;
    QColor stripe;
    std::optional<QColor> ground;
    bool wash = false;
};

/// The white card segment of a row at `r`: the top corners for a head, the bottom ones for the
/// last row, the stripe on the left; with the row's highlight inside.
void paintCard(QPainter &p, const QRect &r, const CardLook &look)
{
    QPainterPath shape;
    const QRectF f(r);
    // A radius of 0 gives square corners, so the segments of one card join without notches.
    const qreal rt = look.top ? kRadius : 0;
    const qreal rb = look.bottom ? kRadius : 0;
    // The path runs clockwise from the left side. Qt measures angles counter-clockwise, so each
    // corner sweeps -90 degrees: the first goes from 180 (left) to 90 (top).
    shape.moveTo(f.left(), f.top() + rt);
    if (rt > 0)
        shape.arcTo(QRectF(f.left(), f.top(), 2 * rt, 2 * rt), 180, -90);
    shape.lineTo(f.right() - rt, f.top());
    if (rt > 0)
        shape.arcTo(QRectF(f.right() - 2 * rt, f.top(), 2 * rt, 2 * rt), 90, -90);
    shape.lineTo(f.right(), f.bottom() - rb);
    if (rb > 0)
        shape.arcTo(QRectF(f.right() - 2 * rb, f.bottom() - 2 * rb, 2 * rb, 2 * rb), 0, -90);
    shape.lineTo(f.left() + rb, f.bottom());
    if (rb > 0)
        shape.arcTo(QRectF(f.left(), f.bottom() - 2 * rb, 2 * rb, 2 * rb), 270, -90);
    shape.closeSubpath();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillPath(shape, Qt::white);
    // The clip keeps the fills below, which are plain rectangles, inside the rounded corners.
    p.setClipPath(shape);
    // A matched row's ground replaces the late tint; the two are not mixed.
    if (look.ground) {
        p.fillRect(r, *look.ground);
    } else if (look.wash) {
        // After its end the gradient goes on with its last colour, so the rest of the row stays
        // white.
        QLinearGradient gradient(r.left(), 0, r.left() + r.width() * kWashShare, 0);
        gradient.setColorAt(0, KTone::kRed50);
        gradient.setColorAt(1, Qt::white);
        p.fillRect(r, gradient);
    }
    // The stripe comes after the ground, which would otherwise cover it, and the wider amber bar
    // of a matched row comes after the stripe.
    p.fillRect(QRect(r.left(), r.top(), kStripe, r.height()), look.stripe);
    if (look.ground)
        p.fillRect(QRect(r.left(), r.top(), kHitBar, r.height()), KTone::kAmber500);
    // The clip ends here because its edge would cut into the anti-aliased outline.
    p.setClipping(false);
    // The outline: the sides, the top (also the divider above a row) and the bottom of the
    // card's last row.
    QPainterPath edge;
    // Half a pixel inwards puts a one-pixel pen on whole pixels. On a row that is not the last,
    // the bottom is not moved in, so the sides reach the next row without a gap.
    const QRectF e = f.adjusted(0.5, 0.5, -0.5, look.bottom ? -0.5 : 0);
    edge.moveTo(e.left(), e.bottom() - (look.bottom ? rb : 0));
    edge.lineTo(e.left(), e.top() + rt);
    if (rt > 0)
        edge.arcTo(QRectF(e.left(), e.top(), 2 * rt, 2 * rt), 180, -90);
    edge.lineTo(e.right() - rt, e.top());
    if (rt > 0)
        edge.arcTo(QRectF(e.right() - 2 * rt, e.top(), 2 * rt, 2 * rt), 90, -90);
    edge.lineTo(e.right(), e.bottom() - rb);
    // Without this part the path stays open at the bottom, and the next row's top line closes it.
    // Drawing both would double the divider.
    if (look.bottom) {
        if (rb > 0)
            edge.arcTo(QRectF(e.right() - 2 * rb, e.bottom() - 2 * rb, 2 * rb, 2 * rb), 0, -90);
        edge.lineTo(e.left() + rb, e.bottom());
        if (rb > 0)
            edge.arcTo(QRectF(e.left(), e.bottom() - 2 * rb, 2 * rb, 2 * rb), 270, -90);
    }
    p.setPen(QPen(KTone::kSlate200, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(edge);
    p.restore();
}

/// The segments' chrome, painted once per look and pixel ratio with a pixel around it (the
/// outline's caps reach half a pixel past the segment), kept by bytes: a scroll step copies
/// the rows' chrome instead of rasterising their anti-aliased outlines again.
constexpr int kChromeMargin = 1;

/// A clear image for a kept picture of `size` with the margin around it at `ratio`, room made
/// for it in the budget (everything kept goes when it is full); null when it is too large to
/// keep.
QImage keptImage(PaintedParts &kept, QSize size, int ratio)
{
    // The margin is added on both sides before scaling: a segment of 1200 by 150 becomes 1202 by
    // 152, and at ratio 2 an image of 2404 by 304 device pixels.
    const QSize side = size + QSize(2 * kChromeMargin, 2 * kChromeMargin);
    QImage image(side * ratio, QImage::Format_ARGB32_Premultiplied);
    // One image may take a quarter of the budget, 6 MiB, so a few huge ones cannot push out
    // everything else. The caller then paints directly.
    if (image.isNull() || image.sizeInBytes() > kChromeBudget / 4)
        return {};
    // Both tables go together because they share one byte count. Pointers and iterators into them
    // end here, so callers look up or insert again afterwards.
    if (kept.chromeBytes + image.sizeInBytes() > kChromeBudget) {
        kept.chrome.clear();
        kept.boxes.clear();
        kept.chromeBytes = 0;
    }
    // With the ratio set, painting into the image uses the same logical coordinates as painting on
    // the screen.
    image.setDevicePixelRatio(ratio);
    // A new `QImage` has undefined contents, and the margin and the corners have to be
    // see-through.
    image.fill(Qt::transparent);
    return image;
}

/// Whether a picture kept at the whole ratio nearest `ratio` may be copied with its top left at
/// `corner`: the ratio is whole, `p` only scales by it, and `corner` lands on a device pixel.
bool copiesWhole(const QPainter &p, QPointF corner, qreal ratio)
{
    const int whole = qRound(ratio);
    const QTransform device = p.deviceTransform();
    // A ratio of 1.25 rounds to 1 and is refused, as a kept picture would be stretched. A
    // transform beyond moving and scaling, such as a rotation, is refused too.
    if (whole < 1 || !qFuzzyCompare(ratio, qreal(whole)) || device.type() > QTransform::TxScale ||
        !qFuzzyCompare(device.m11(), qreal(whole)) || !qFuzzyCompare(device.m22(), qreal(whole)))
        return false;
    // Halves are allowed where they fit the device: at ratio 2 a corner at 10.5 maps to 21 and
    // passes, while at ratio 1 it would be blurred and fails. The small tolerance absorbs rounding
    // in the transform.
    const QPointF mapped = device.map(corner);
    return !(std::abs(mapped.x() - std::round(mapped.x())) > 1e-6 ||
             std::abs(mapped.y() - std::round(mapped.y())) > 1e-6);
}

// Returns the kept picture of a look, painting it on a miss; null when it is too large to keep.
// The pointer is into the table and holds until the next picture is made, which may empty the
// table, so it is to be used at once.
const QImage *cardChrome(const CardLook &look, int ratio)
{
    PaintedParts &kept = painted();
    const ChromeKey key{look.size,
                        quint8((look.top ? 1 : 0) | (look.bottom ? 2 : 0) | (look.wash ? 4 : 0) |
                               (look.ground ? 8 : 0)),
                        look.stripe.rgba(), look.ground ? look.ground->rgba() : 0, ratio};
    if (const auto found = kept.chrome.find(key); found != kept.chrome.end())
        return &found->second;
    // Asked for before the insert, as making room may clear the table.
    QImage image = keptImage(kept, look.size, ratio);
    if (image.isNull())
        return nullptr;
    {
        // The painter has its own block so that it has finished with the image before the image is
        // moved into the table.
        QPainter onto(&image);
        paintCard(onto, QRect(QPoint(kChromeMargin, kChromeMargin), look.size), look);
    }
    // Counted here and not in `keptImage`, so an image enters the total at the point where it is
    // kept.
    kept.chromeBytes += image.sizeInBytes();
    return &kept.chrome.emplace(key, std::move(image)).first->second;
}

/// Copies the chrome of `look` with its top left at `at`; false (nothing drawn) when the copy
/// would not land on whole device pixels at a whole pixel ratio, where it has to be painted.
bool drawCardChrome(QPainter &p, QPoint at, const CardLook &look, qreal ratio)
{
    // The picture carries a margin, so it is placed one pixel up and left for the segment itself
    // to land on `at`.
    const QPointF corner = at - QPointF(kChromeMargin, kChromeMargin);
    if (!copiesWhole(p, corner, ratio))
        return false;
    const QImage *chrome = cardChrome(look, qRound(ratio));
    if (!chrome)
        return false;
    p.drawImage(corner, *chrome);
    return true;
}

/// A rounded box (a pill, a button, a badge), painted once per size, radius, colours and
/// pixel ratio with a pixel around it and kept within the chrome's budget: a scroll step copies
/// the boxes of the rows on screen instead of rasterising their anti-aliased edges again.
/// False (nothing drawn) when the box does not land on whole device pixels at a whole ratio.
bool drawKeptBox(QPainter &p, const QRectF &r, qreal radius, const QColor &fill,
                 std::optional<QColor> line, qreal ratio)
{
    // A box with a fraction in its position or size is refused: comparing it with its whole-number
    // version finds this.
    const QRect aligned = r.toRect();
    if (QRectF(aligned) != r || aligned.isEmpty())
        return false;
    const QPointF corner = r.topLeft() - QPointF(kChromeMargin, kChromeMargin);
    if (!copiesWhole(p, corner, ratio))
        return false;
    const int whole = qRound(ratio);
    PaintedParts &kept = painted();
    const BoxKey key{aligned.size(),   radius, fill.rgba(),         line ? line->rgba() : 0,
                     line.has_value(), whole,  int(p.renderHints())};
    auto found = kept.boxes.find(key);
    if (found == kept.boxes.end()) {
        QImage image = keptImage(kept, aligned.size(), whole);
        if (image.isNull())
            return false;
        {
            QPainter onto(&image);
            // The kept picture is drawn with the hints of the painter it will be copied to; they
            // are part of the key for the same reason.
            onto.setRenderHints(p.renderHints());
            const QRectF at(QPointF(kChromeMargin, kChromeMargin), r.size());
            onto.setPen(line ? QPen(*line, 1) : Qt::NoPen);
            onto.setBrush(fill);
            // An outlined box is moved in by half a pixel so that its line falls on whole pixels.
            // Without a line the fill takes the full box.
            onto.drawRoundedRect(line ? at.adjusted(0.5, 0.5, -0.5, -0.5) : at, radius, radius);
        }
        // The insert gives a new iterator, which is needed because `keptImage` may have cleared
        // the table after the lookup.
        kept.chromeBytes += image.sizeInBytes();
        found = kept.boxes.emplace(key, std::move(image)).first;
    }
    p.drawImage(corner, found->second);
    return true;
}

/// Measures and, with a painter, draws one row. The same walk gives the height, the parts a
/// user can press and the picture, so that what is drawn and what reacts never disagree.
class RowWalk {
public:
    // Without a painter the walk measures and collects parts. The row and context are held by
    // reference and must outlive the walk; `walkRow` sees to that by finishing within one call.
    RowWalk(const ReceiptRow &row, const ReceiptsListContext &context, int width,
            QPainter *painter = nullptr, KRecordPictures *pictures = nullptr, qreal ratio = 1)
        : m_row(row), m_context(context), m_width(width), m_p(painter), m_pictures(pictures),
          m_ratio(ratio), m_mode(modeOf(context))
    {
    }

    // Gives the row's height and fills the list of parts on the way, so `parts` is empty until
    // this has run. It is meant to run once per walk, as a second run would add the parts again.
    int run()
    {
        switch (m_row.kind) {
        case ReceiptRow::Kind::Head:
            return head();
        case ReceiptRow::Kind::Item:
            return item();
        case ReceiptRow::Kind::Done:
            return done();
        }
        return 0;
    }
    [[nodiscard]] const QList<ReceiptRowPart> &parts() const { return m_parts; }

private:
    QString l(const char *key) const { return m_context.label(key); }

    // Records a pressable area in the row's own coordinates. It does not look at the painter, so a
    // measuring walk finds the same areas as a painting one.
    void part(ReceiptRowPart::Action action, const QRect &rect, const QString &name, int count = 0)
    {
        m_parts.append({action, rect, name, count});
    }

    // ---- drawing helpers (each does nothing without a painter)

    void text(const QRect &r, const QFont &f, const QColor &c, const QString &t, int lines = 1,
              Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop)
    {
        if (!m_p || t.isEmpty() || r.width() <= 0)
            return;
        // Font and pen are left set on the painter. Each helper sets what it needs, and the
        // delegate restores the rest after the row.
        m_p->setFont(f);
        m_p->setPen(c);
        // The same cut that `textHeight` counts, so a text fills the height measured for it.
        const QStringList shown = elidedLines(t, f, r.width(), lines);
        const int lh = lineHeight(f);
        int y = r.top();
        // The lines are centred as one block: one line of 17 in a box of 30 starts 6 pixels down.
        if (align & Qt::AlignVCenter)
            y = r.top() + (r.height() - lh * int(shown.size())) / 2;
        for (const QString &line : shown) {
            drawKeptText(*m_p, QRect(r.left(), y, r.width(), lh),
                         int(align & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter |
                             Qt::TextSingleLine,
                         line);
            y += lh;
        }
    }
    int textHeight(const QFont &f, const QString &t, int width, int lines) const
    {
        // An empty text takes no height at all, not one blank line; the layouts rely on this for
        // missing titles and names.
        if (t.isEmpty() || width <= 0)
            return 0;
        return lineHeight(f) * int(elidedLines(t, f, width, lines).size());
    }
    void icon(const QRect &r, const QString &name, const QColor &c)
    {
        if (m_p)
            KIcons::named(name, c).paint(m_p, r);
    }
    void box(const QRectF &r, qreal radius, const QColor &fill, std::optional<QColor> line = {})
    {
        // The kept picture is tried first; the code below draws the same box directly when it
        // could not be copied.
        if (!m_p || drawKeptBox(*m_p, r, radius, fill, line, m_ratio))
            return;
        m_p->setPen(line ? QPen(*line, 1) : Qt::NoPen);
        m_p->setBrush(fill);
        m_p->drawRoundedRect(line ? r.adjusted(0.5, 0.5, -0.5, -0.5) : r, radius, radius);
    }
    void thumb(const QRect &r, const QString &url, const QString &fallbackIcon)
    {
        if (!m_p)
            return;
        // The tile stays null without a picture source or an address, and when the source has none
        // to give. The placeholder below is drawn in those cases.
        QPixmap tile = m_pictures && !url.isEmpty()
                           ? m_pictures->tile(url, false, r.width(), m_ratio)
                           : QPixmap();
        if (!tile.isNull()) {
            QPainterPath clip;
            clip.addRoundedRect(r, 10, 10);
            m_p->save();
            // Intersected with the clip already set, so a picture does not paint outside the area
            // being updated.
            m_p->setClipPath(clip, Qt::IntersectClip);
            m_p->drawPixmap(r, tile);
            m_p->restore();
            return;
        }
        box(r, 10, KTone::kSlate100);
        // The placeholder icon takes 45 percent of the side: 25 pixels in a thumb of 56.
        const int side = qRound(r.width() * 0.45);
        icon(QRect(r.center().x() - side / 2, r.center().y() - side / 2, side, side), fallbackIcon,
             KTone::kSlate400);
    }
    /// A person: avatar circle and name; returns the width used.
    void person(const QRect &r, const QString &name, const QString &photo, int side, bool muted)
    {
        const QFont f = muted ? font(field_pages_type::kReceiptPersonMutedPx)
                              : font(field_pages_type::kReceiptPersonPx, QFont::Bold);
        const QColor ink = muted ? KTone::kSlate500 : KTone::kSlate900;
        // A missing name shows a grey dash and no avatar, so the column does not look broken off.
        if (name.isEmpty()) {
            text(r, f, KTone::kSlate400, QStringLiteral("—"), 1, Qt::AlignLeft | Qt::AlignVCenter);
            return;
        }
        if (!m_p)
            return;
        // The avatar is centred in the given height: a circle of 20 in a box of 24 starts 2 pixels
        // down.
        const QRect circle(r.left(), r.top() + (r.height() - side) / 2, side, side);
        QPixmap tile = m_pictures && !photo.isEmpty() ? m_pictures->tile(photo, true, side, m_ratio)
                                                      : QPixmap();
        if (!tile.isNull()) {
            m_p->drawPixmap(circle, tile);
        } else {
            m_p->setPen(Qt::NoPen);
            m_p->setBrush(KTone::kSlate200);
            m_p->drawEllipse(circle);
            m_p->setFont(font(field_pages_type::kReceiptInitialPx, QFont::Bold));
            m_p->setPen(KTone::kSlate700);
            // Without a photo the first letter of the name stands in the circle; the name is known
            // not to be empty here.
            const QString initial = name.left(1).toUpper();
            m_p->drawText(circle, Qt::AlignCenter, initial);
        }
        // `QRect::right()` is the last pixel inside, so adding 7 leaves a gap of 6: a circle of 24
        // at 0 ends at 23 and the name starts at 30.
        text(QRect(circle.right() + 7, r.top(), r.width() - side - 7, r.height()), f, ink, name, 1,
             Qt::AlignLeft | Qt::AlignVCenter);
    }

    // ---- the card around the rows

    /// The white card segment of this row: the top corners for a head, the bottom ones for the
    /// last row, the stripe on the left; with the row's highlight inside. Copied from the
    /// segment's chrome, painted once per look and size, when it lands on whole device pixels.
    void card(const QRect &r, bool top, bool bottom, const QColor &stripe,
              std::optional<QColor> ground = {}, bool wash = false)
    {
        if (!m_p)
            return;
        const CardLook look{r.size(), top, bottom, stripe, ground, wash};
        // The direct painting gives the same look and is used at fractional pixel ratios and for
        // segments too large to keep.
        if (!drawCardChrome(*m_p, r.topLeft(), look, m_ratio))
            paintCard(*m_p, r, look);
    }

    // ---- pieces of the rows

    struct Chunk {
        int width = 0;
        int height = 0;
        std::function<void(const QRect &)> draw;
    };

    /// Lays chunks out in lines of `width` from (x, y), left- or right-aligned, `gap` apart;
    /// returns the height used.
    int flow(QList<Chunk> chunks, int x, int y, int width, bool right, int gap = 8, bool run = true)
    {
        // The list was taken by value and is used up here, so the caller can lay out the same
        // chunks once to measure and once to draw. An empty list uses a height of 0.
        int top = y;
        int used = 0;
        while (!chunks.isEmpty()) {
            QList<Chunk> line;
            int lineWidth = 0;
            int lineHeight = 0;
            while (!chunks.isEmpty()) {
                const Chunk &next = chunks.first();
                const int wanted = lineWidth + (line.isEmpty() ? 0 : gap) + next.width;
                // The first chunk of a line is always taken, even when it is too wide, or the
                // outer loop would never end. With width 200, gap 8 and chunks of 90, 80 and 60,
                // the first two need 178 and stay together; the third would make 246 and starts a
                // new line.
                if (!line.isEmpty() && wanted > width)
                    break;
                lineWidth = wanted;
                lineHeight = std::max(lineHeight, next.height);
                line.append(chunks.takeFirst());
            }
            // The sum is held to the width so that a too wide chunk in a right-aligned line starts
            // at `x` and not left of it.
            int cx = right ? x + width - std::min(lineWidth, width) : x;
            for (const Chunk &c : line) {
                const int w = std::min(c.width, width);
                // With `run` false nothing is drawn and no part is recorded, so a measuring pass
                // leaves no duplicates in the list.
                if (run && c.draw)
                    c.draw(QRect(cx, top + (lineHeight - c.height) / 2, w, c.height));
                cx += w + gap;
            }
            top += lineHeight + gap;
            // The gap after the last line is not counted: two lines of 30 with a gap of 8 use 68.
            used = top - gap - y;
        }
        return used;
    }

    Chunk pill(const QString &iconName, const QString &t, bool danger, bool muted, bool soft)
    {
        const QFont f = font(field_pages_type::kReceiptPillPx, QFont::Bold);
        const QColor ink = danger ? KTone::kRed700 : muted ? KTone::kSlate500 : KTone::kSlate900;
        const QColor ground = danger ? KTone::kRed50 : soft ? KTone::kSlate100 : KTone::kSlate50;
        Chunk c;
        // Padding, icon, gap, text and padding. The offsets in `draw` repeat this sum: the text
        // starts at 32 and gets the width less 44, so a text of 50 makes a pill of 94 and has its
        // full 50. Change both together.
        c.width = 12 + 14 + 6 + textWidth(f, t) + 12;
        c.height = kPill;
        // The captures are copies, because the chunk is drawn after this method has returned.
        c.draw = [=, this](const QRect &r) {
            box(r, r.height() / 2.0, ground, danger ? std::optional<QColor>() : KTone::kSlate200);
            icon(QRect(r.left() + 12, r.center().y() - 7, 14, 14), iconName, ink);
            text(QRect(r.left() + 32, r.top(), r.width() - 44, r.height()), f, ink, t, 1,
                 Qt::AlignLeft | Qt::AlignVCenter);
        };
        return c;
    }
    Chunk iconButton(const QString &iconName, const QString &tip, int count,
                     ReceiptRowPart::Action action)
    {
        const QFont f = font(field_pages_type::kReceiptButtonPx, QFont::Bold);
        const QString number = count > 0 ? QString::number(count) : QString();
        Chunk c;
        // Without a number the button is a square of `kIconBtn`; with one it grows to hold icon
        // and digits. `done` counts on the square size when it adds up its buttons' width.
        c.width = number.isEmpty() ? kIconBtn : 12 + 19 + 6 + textWidth(f, number) + 12;
        c.height = kIconBtn;
        c.draw = [=, this](const QRect &r) {
            // The part is recorded before the drawing, and also when there is no painter.
            part(action, r, tip, count > 0 ? count : 0);
            box(r, 12, Qt::white, KTone::kSlate200);
            const int left = number.isEmpty() ? r.center().x() - 9 : r.left() + 12;
            icon(QRect(left, r.center().y() - 9, 19, 19), iconName, KTone::kSlate700);
            if (!number.isEmpty())
                text(QRect(r.left() + 37, r.top(), r.width() - 45, r.height()), f, KTone::kSlate900,
                     number, 1, Qt::AlignLeft | Qt::AlignVCenter);
        };
        return c;
    }
    Chunk button(const QString &iconName, const QString &t, const QColor &colour, bool filled,
                 ReceiptRowPart::Action action)
    {
        const QFont f = font(field_pages_type::kReceiptButtonPx, QFont::Bold);
        Chunk c;
        // `item` uses the same sum for the width it reserves for its receive button, so a change
        // here has to be made there as well.
        c.width = 14 + 16 + 6 + textWidth(f, t) + 14;
        c.height = kAction;
        c.draw = [=, this](const QRect &r) {
            part(action, r, t);
            if (filled)
                box(r, 10, colour);
            else
                box(r, 10, Qt::white, colour);
            const QColor ink = filled ? QColor(Qt::white) : colour;
            icon(QRect(r.left() + 14, r.center().y() - 8, 16, 16), iconName, ink);
            text(QRect(r.left() + 36, r.top(), r.width() - 48, r.height()), f, ink, t, 1,
                 Qt::AlignLeft | Qt::AlignVCenter);
        };
        return c;
    }

    // ---- order head

    // ---- a goods line's name over its sub line (the item and done rows)

    /// The name (two lines at most) over the grey sub line (none when empty).
    struct NameLines {
        // A reference to the row's own name, not a copy; the string has to outlive this struct, as
        // the row does during a walk.
        const QString &name;
        QString sub;
        QFont nameFont = font(field_pages_type::kReceiptItemNamePx, QFont::DemiBold);
        QFont subFont = font(field_pages_type::kReceiptItemSubPx);
    };
    int nameHeight(const NameLines &lines, int w) const
    {
        // The sub line counts as one line plus a gap of 2. With name lines of 18 and a sub line of
        // 15, a name of two lines takes 36 + 2 + 15 = 53; without a sub line it takes 36.
        return textHeight(lines.nameFont, lines.name, w, 2) +
               (lines.sub.isEmpty() ? 0 : 2 + lineHeight(lines.subFont));
    }
    void drawName(const NameLines &lines, const QRect &r)
    {
        // The height is measured again so that the sub line sits right under the name, whether
        // that takes one line or two. The rectangle's own height is not used.
        const int h = textHeight(lines.nameFont, lines.name, r.width(), 2);
        text(QRect(r.left(), r.top(), r.width(), h), lines.nameFont, KTone::kSlate900, lines.name,
             2);
        text(QRect(r.left(), r.top() + h + 2, r.width(), lineHeight(lines.subFont)), lines.subFont,
             KTone::kSlate500, lines.sub);
    }

    // Lays out the order's head: badge, title and references on the left, actions on the right, or
    // below them in a narrow window. Everything is measured before anything is drawn, since the
    // card behind must know the full height first.
    int head()
    {
        const bool narrow = m_mode == Mode::Narrow;
        // Its top leaves the gap above the card. The height is not known yet and is worked out
        // below.
        const QRect cardRect(0, kGap, m_width, 0);
        const int x0 = kStripe + kPad;
        const int inner = m_width - x0 - kPad;
        const QString &kind = m_row.head.kind;
        const int lateItems = int(m_row.head.lateItems);
        const QColor stripe = lateItems >= 1 ? KTone::kRed600 : KTone::kSky500;

        // The actions.
        QList<Chunk> actions;
        const qint64 worst = m_row.head.worstDays;
        const QString &firstEta = m_row.head.firstEta;
        // One date pill is always shown: the worst delay in red when it is a day or more, else the
        // first expected date, else a note that there is none.
        if (worst >= 1)
            actions.append(pill(
                QStringLiteral("schedule"),
                receiveFmt(l("financial_buy_items_overdue_days_short"), QString::number(worst)),
                true, false, false));
        else if (!firstEta.isEmpty())
            actions.append(pill(QStringLiteral("calendar_today"), firstEta, false, false, false));
        else
            actions.append(pill(QStringLiteral("event_busy"), l("purchase_receiving_no_eta"), false,
                                true, false));
        actions.append(
            pill(QStringLiteral("inventory_2"),
                 receiveFmt(l("purchase_receipts_items_count"), QString::number(m_row.shownItems)),
                 false, false, true));
        actions.append(iconButton(QStringLiteral("info"), l("view_details"), 0,
                                  ReceiptRowPart::Action::Details));
        // A print button needs an address. With fewer than two labels it has the single-label text
        // and no number; with 5 it names and shows the 5.
        if (!m_row.head.labelUrl.isEmpty()) {
            const qint64 count = m_row.head.labelCount;
            const QString print =
                count < 2 ? l("logistics_print_label")
                          : receiveFmt(l("purchase_receipts_print_all"), QString::number(count));
            actions.append(
                iconButton(QStringLiteral("print"),
                           print + QStringLiteral(" · ") + l("purchase_receipts_print_only_hint"),
                           count >= 2 ? int(count) : 0, ReceiptRowPart::Action::Print));
        }
        // This needs the right to edit and at least two receivable items.
        if (m_context.canEdit && m_row.head.receivable > 1)
            actions.append(button(QStringLiteral("inbox"), l("purchase_receipts_receive_order"),
                                  KTone::kGreen600, false, ReceiptRowPart::Action::ReceiveOrder));
        // The width the actions need on one line: each chunk plus a gap of 8, less the last gap.
        // Widths of 100, 90 and 40 give 246.
        int actionsWidth = 0;
        for (const Chunk &c : actions)
            actionsWidth += c.width + 8;
        actionsWidth = std::max(0, actionsWidth - 8);
        // The smallest of the needed width, 55 percent of the window and half the card. With a
        // window of 1300 and a row of 1200, the inner width is 1168, the limits are 715 and 584,
        // and actions needing 620 get 584 and wrap onto a second line.
        const int side =
            narrow
                ? inner
                : std::min({actionsWidth, int(m_context.windowWidth * kActionsShare), inner / 2});
        const int headWidth = narrow ? inner : inner - side - kSpace;

        // The head: code badge, title, references.
        int y = cardRect.top() + kPad;
        const QFont codeFont = font(field_pages_type::kReceiptCodePx, QFont::Bold);
        const QString &code = m_row.head.code;
        const QString kindIcon = kind == u"ticket"     ? QStringLiteral("folder_open")
                                 : kind == u"supplier" ? QStringLiteral("local_shipping")
                                                       : QStringLiteral("description");
        // A long code is held to the head's width; its text is then cut, as it is drawn into the
        // badge less its icon and padding.
        const QRect badge(x0, y, std::min(headWidth, 8 + 14 + 5 + textWidth(codeFont, code) + 10),
                          kBadge);
        const int titleTop = y + kBadge + 6;
        const QFont titleFont = font(field_pages_type::kReceiptTitlePx, QFont::Bold);
        const QString &title = m_row.head.title;
        const int titleHeight = textHeight(titleFont, title, headWidth, narrow ? 4 : 2);
        QList<Chunk> refs;
        const QFont refFont = KMonoFont::ofPixelSize(field_pages_type::kReceiptRefPx);
        const QStringList shownRefs = m_row.head.refsShown();
        for (int i = 0; i < shownRefs.size(); ++i) {
            const QString t = shownRefs.at(i);
            // The fourth entry is a count and not a reference, so it gets neither the icon nor the
            // fixed-width font. This rests on `refsShown` putting the count at this place.
            if (i == 3) {
                // The count of the references left out.
                const QFont small = font(field_pages_type::kReceiptMetaPx, QFont::DemiBold);
                refs.append({textWidth(small, t), 20, [=, this](const QRect &r) {
                                 text(r, small, KTone::kSlate500, t, 1,
                                      Qt::AlignLeft | Qt::AlignVCenter);
                             }});
                continue;
            }
            Chunk c;
            c.width = 13 + 4 + textWidth(refFont, t);
            c.height = 20;
            c.draw = [=, this](const QRect &r) {
                icon(QRect(r.left(), r.center().y() - 6, 13, 13), QStringLiteral("description"),
                     KTone::kSlate500);
                text(QRect(r.left() + 17, r.top(), r.width() - 17, r.height()), refFont,
                     KTone::kSlate700, t, 1, Qt::AlignLeft | Qt::AlignVCenter);
            };
            refs.append(c);
        }
        const QFont small = font(field_pages_type::kReceiptMetaPx, QFont::DemiBold);
        const QStringList suppliers = m_row.head.suppliersShown();
        if (!suppliers.isEmpty()) {
            const QString joined = suppliers.join(QStringLiteral(" / "));
            refs.append({14 + 4 + textWidth(small, joined), 20, [=, this](const QRect &r) {
                             icon(QRect(r.left(), r.center().y() - 7, 14, 14),
                                  QStringLiteral("local_shipping"), KTone::kSlate500);
                             text(QRect(r.left() + 18, r.top(), r.width() - 18, r.height()), small,
                                  KTone::kSlate500, joined, 1, Qt::AlignLeft | Qt::AlignVCenter);
                         }});
        }
        // The gap below the title is dropped with the title, so an order without one leaves no
        // hole.
        const int refsTop = titleTop + titleHeight + (titleHeight > 0 ? 6 : 0);
        // Measured with the same chunks, width and gap as the drawing further down; if one of them
        // differed, the references could run out of the card.
        const int refsHeight = flow(refs, x0, refsTop, headWidth, false, 10, false);
        const int headBottom = refsTop + refsHeight;
        const int actionsTop = narrow ? headBottom + 10 : cardRect.top() + kPad;
        // Measured at 0, 0, as the height used does not depend on the position.
        const int actionsHeight = flow(actions, 0, 0, side, !narrow, 8, false);
        const int bottom =
            std::max(headBottom, narrow ? actionsTop + actionsHeight : actionsTop + actionsHeight) +
            kPad;
        const int height = bottom;
        if (m_p) {
            // The head rounds its bottom corners when no item row follows; otherwise the last item
            // closes the card.
            card(QRect(0, cardRect.top(), m_width, height - cardRect.top()), true,
                 m_row.shownItems == 0, stripe);
            box(badge, 8, KTone::kSlate100);
            icon(QRect(badge.left() + 8, badge.center().y() - 7, 14, 14), kindIcon,
                 KTone::kSlate700);
            text(QRect(badge.left() + 27, badge.top(), badge.width() - 33, badge.height()),
                 codeFont, KTone::kSlate900, code, 1, Qt::AlignLeft | Qt::AlignVCenter);
            text(QRect(x0, titleTop, headWidth, titleHeight), titleFont, KTone::kSlate900, title,
                 narrow ? 4 : 2);
            flow(refs, x0, refsTop, headWidth, false, 10);
        }
        // The actions at their place; this also records their parts.
        flow(actions, narrow ? x0 : m_width - kPad - side, actionsTop, side, !narrow);
        return height;
    }

    // ---- item row

    int item()
    {
        // Lays out one awaited item in one of three forms. The blocks are prepared first as
        // lambdas with known heights, then the chosen form places them, sets `height`, paints the
        // card and draws on top of it.
        const int x0 = kStripe + kPad;
        const int right = m_width - kPad;
        const QString &name = m_row.line.name;
        QStringList subParts;
        for (const QString *part : {&m_row.line.sku, &m_row.line.supplier}) {
            if (!part->isEmpty())
                subParts.append(*part);
        }
        // Under a ticket's head the ticket code would repeat the head, so it is added for other
        // kinds of order.
        if (m_row.head.kind != u"ticket" && !m_row.line.ticketCode.isEmpty())
            subParts.append(m_row.line.ticketCode);
        const NameLines names{name, subParts.join(QStringLiteral(" · "))};
        const double receivedValue = m_row.line.receivedValue;
        const double pendingValue = m_row.line.pendingValue;
        const QFont qtyFont = font(field_pages_type::kReceiptQuantityPx, QFont::Bold);
        const QFont ofFont = font(field_pages_type::kReceiptQuantityOfPx);
        const QString qty = m_row.line.pending + QStringLiteral(" ") + m_row.line.unit;
        // The ordered amount is shown once something has arrived: 4 still open of 10 ordered gets
        // the second line, an untouched order does not. The small threshold keeps a rounding
        // remnant from counting as received.
        const QString of = receivedValue > 0.00001
                               ? receiveFmt(l("purchase_receipts_of_ordered"), m_row.line.ordered)
                               : QString();
        const int qtyHeight = lineHeight(qtyFont) + (of.isEmpty() ? 0 : lineHeight(ofFont));
        const auto qtyBlock = [&](const QRect &r, bool alignRight) {
            const Qt::Alignment a = alignRight ? Qt::AlignRight : Qt::AlignLeft;
            text(QRect(r.left(), r.top(), r.width(), lineHeight(qtyFont)), qtyFont,
                 KTone::kSlate900, qty, 1, a | Qt::AlignTop);
            text(QRect(r.left(), r.top() + lineHeight(qtyFont), r.width(), lineHeight(ofFont)),
                 ofFont, KTone::kSlate500, of, 1, a | Qt::AlignTop);
        };
        // The date block.
        const QFont etaFont = font(field_pages_type::kReceiptDatePx, QFont::DemiBold);
        const QString &eta = m_row.line.eta;
        const bool late = m_row.line.late;
        const qint64 daysLate = m_row.line.daysLate;
        // A late item with less than one full day gets the plain late text, because a count of 0
        // days would read oddly.
        const QString lateText = !late ? QString()
                                 : daysLate < 1
                                     ? l("purchase_receiving_late")
                                     : receiveFmt(l("financial_buy_items_overdue_days_short"),
                                                  QString::number(daysLate));
        const QFont lateFont = font(field_pages_type::kReceiptLatePx, QFont::Bold);
        // A late item adds its badge of 20 and a gap of 4 to the date's line.
        const int dateHeight = lineHeight(etaFont) + (late ? 4 + 20 : 0);
        const auto dateBlock = [&](const QRect &r, bool alignRight) {
            const Qt::Alignment a = alignRight ? Qt::AlignRight : Qt::AlignLeft;
            text(QRect(r.left(), r.top(), r.width(), lineHeight(etaFont)), etaFont,
                 eta.isEmpty() ? KTone::kSlate400 : KTone::kSlate900,
                 eta.isEmpty() ? l("purchase_receiving_no_eta") : eta, 1, a | Qt::AlignTop);
            if (late) {
                const int w = std::min(r.width(), textWidth(lateFont, lateText) + 16);
                // `right()` is the last pixel inside, hence the added 1: a badge of 60 in a box of
                // 112 starting at 0 begins at 52 and ends flush.
                const QRect b(alignRight ? r.right() - w + 1 : r.left(),
                              r.top() + lineHeight(etaFont) + 4, w, 20);
                box(b, 10, KTone::kRed50);
                text(b.adjusted(8, 0, -8, 0), lateFont, KTone::kRed700, lateText, 1,
                     Qt::AlignCenter);
            }
        };
        // The destination badge.
        const QString &destKind = m_row.line.destKind;
        // Ink, ground and icon are chosen by the same test on the kind. A kind other than the two
        // named gets the blue stock look, so an unknown one is still drawn.
        const QColor destInk = destKind == u"direct"  ? KTone::kGreen700
                               : destKind == u"asset" ? KTone::kAmber700
                                                      : KTone::kBlue700;
        const QColor destGround = destKind == u"direct"  ? KTone::kGreen50
                                  : destKind == u"asset" ? KTone::kOrange50
                                                         : KTone::kBlue50;
        const QString destIcon = destKind == u"direct"  ? QStringLiteral("build")
                                 : destKind == u"asset" ? QStringLiteral("settings")
                                                        : QStringLiteral("inventory_2");
        const QString &destination = m_row.line.destination;
        const QFont destFont = font(field_pages_type::kReceiptDestinationPx, QFont::Bold);
        const auto destBadge = [&](const QRect &r) {
            const int w = std::min(r.width(), 8 + 14 + 5 + textWidth(destFont, destination) + 10);
            const QRect b(r.left(), r.top(), w, kBadge);
            box(b, 8, destGround);
            icon(QRect(b.left() + 8, b.center().y() - 7, 14, 14), destIcon, destInk);
            text(QRect(b.left() + 27, b.top(), b.width() - 33, b.height()), destFont, destInk,
                 destination, 1, Qt::AlignLeft | Qt::AlignVCenter);
        };
        // The action.
        const bool receivable = pendingValue > 0.00001 && m_row.line.canReceive;
        const QFont actionFont = font(field_pages_type::kReceiptButtonPx, QFont::Bold);
        const QString actionText = l("purchase_receiving_btn");
        // The same sum as in `button`, needed here before the button exists because the other
        // columns share what is left.
        const int actionWidth =
            receivable ? 14 + 16 + 6 + textWidth(actionFont, actionText) + 14 : kLock;
        const auto action = [&](const QRect &r) {
            if (receivable) {
                // The chunk is drawn straight into its rectangle without `flow`; that call also
                // records the part.
                button(QStringLiteral("inbox"), actionText, KTone::kBlue600, true,
                       ReceiptRowPart::Action::Receive)
                    .draw(r);
            } else {
                icon(QRect(r.left(), r.top() + (r.height() - kLock) / 2, kLock, kLock),
                     QStringLiteral("lock"), KTone::kSlate400);
            }
        };
        const int actionHeight = receivable ? kAction : kLock;
        const QString &requester = m_row.line.requester;
        const QString &photo = m_row.line.requesterPhoto;

        int height = 0;
        const int top = kPad - 2;
        // Reads `height` by reference when it is called, so each form has to set the height first.
        // It must also run before the contents, as it fills the whole segment.
        const auto background = [&] {
            if (!m_p)
                return;
            const bool hit = m_context.hits.contains(m_row.id);
            // The item in focus gets a stronger amber than the other matches.
            const std::optional<QColor> ground =
                hit ? std::optional<QColor>(m_row.id == m_context.focusId ? KTone::kAmber100
                                                                          : KTone::kAmber50)
                    : std::nullopt;
            const int lateItems = int(m_row.head.lateItems);
            // The segment starts at 0 without a gap, so it joins the row above. The late tint is
            // left out on a matched row.
            card(QRect(0, 0, m_width, height), false, m_row.last,
                 lateItems >= 1 ? KTone::kRed600 : KTone::kSky500, ground, !hit && late);
        };
        QRect actionRect;
        if (m_mode == Mode::OneLine) {
            const int thumbSide = 56;
            // Thumb, quantity, date and action have fixed widths, with six gaps between the seven
            // blocks.
            const int fixed = thumbSide + 92 + 112 + actionWidth + 6 * kSpace;
            const int flex = std::max(0, right - x0 - fixed);
            // The rest is shared 17 to 10 to 11 in whole numbers, and the destination takes the
            // remainder so no pixel is lost. In a row of 1200 with an action of 120 the rest is
            // 716: name 320, person 188, destination 208.
            const int wName = flex * 17 / 38;
            const int wPerson = flex * 10 / 38;
            const int wDest = flex - wName - wPerson;
            const int rowHeight = std::max(
                {thumbSide, nameHeight(names, wName), qtyHeight, dateHeight, actionHeight, kBadge});
            height = top + rowHeight + top;
            background();
            int x = x0;
            // Centres a block of height `h` in the row: 24 in a row of 56 starts 16 below the top
            // padding.
            const auto centred = [&](int h) { return top + (rowHeight - h) / 2; };
            if (m_p) {
                thumb(QRect(x, centred(thumbSide), thumbSide, thumbSide), m_row.line.photo,
                      QStringLiteral("inventory_2"));
                x += thumbSide + kSpace;
                drawName(names, QRect(x, centred(nameHeight(names, wName)), wName, rowHeight));
                x += wName + kSpace;
                qtyBlock(QRect(x, centred(qtyHeight), 92, qtyHeight), false);
                x += 92 + kSpace;
                person(QRect(x, centred(24), wPerson, 24), requester, photo, 24, false);
                x += wPerson + kSpace;
                destBadge(QRect(x, centred(kBadge), wDest, kBadge));
                x += wDest + kSpace;
                dateBlock(QRect(x, centred(dateHeight), 112, dateHeight), false);
            }
            // Set without a painter as well, since `action` records the press area from it.
            actionRect =
                QRect(right - actionWidth, centred(actionHeight), actionWidth, actionHeight);
        } else if (m_mode == Mode::Wide) {
            const int thumbSide = 56;
            const int colLeft = x0 + thumbSide + kSpace;
            const int colWidth = std::max(0, right - actionWidth - kSpace - colLeft);
            // Quantity and date take 84 and 108, with three gaps between the four columns. In a
            // row of 900 with an action of 120 the column is 668 wide and 440 remain: 270 for the
            // name and 170 for the person.
            const int flex = std::max(0, colWidth - 84 - 108 - 3 * kSpace);
            const int wName = flex * 16 / 26;
            const int wPerson = flex - wName;
            const int lineH = std::max({nameHeight(names, wName), qtyHeight, dateHeight, 24});
            // The destination has a line of its own under the four columns, 8 pixels below the
            // tallest of them.
            const int colHeight = lineH + 8 + kBadge;
            const int rowHeight = std::max({thumbSide, colHeight, actionHeight});
            height = top + rowHeight + top;
            background();
            if (m_p) {
                thumb(QRect(x0, top, thumbSide, thumbSide), m_row.line.photo,
                      QStringLiteral("inventory_2"));
                int x = colLeft;
                drawName(names, QRect(x, top, wName, lineH));
                x += wName + kSpace;
                qtyBlock(QRect(x, top, 84, qtyHeight), false);
                x += 84 + kSpace;
                person(QRect(x, top, wPerson, 24), requester, photo, 24, false);
                x += wPerson + kSpace;
                dateBlock(QRect(x, top, 108, dateHeight), false);
                destBadge(QRect(colLeft, top + lineH + 8, colWidth, kBadge));
            }
            actionRect = QRect(right - actionWidth, top + (rowHeight - actionHeight) / 2,
                               actionWidth, actionHeight);
        } else {
            const int thumbSide = 48;
            const QFontMetrics qm(qtyFont);
            // The quantity is as wide as the longer of its two texts but 120 at most, so a long
            // unit cannot squeeze out the name.
            const int wQty = std::min(
                120, std::max(qm.horizontalAdvance(qty), of.isEmpty() ? 0 : textWidth(ofFont, of)));
            const int wName = std::max(0, right - x0 - thumbSide - wQty - 2 * kSpace);
            const int row1 = std::max({thumbSide, nameHeight(names, wName), qtyHeight});
            const int row2 = std::max(24, dateHeight);
            const int row3 = std::max(kBadge, actionHeight);
            // Three lines, 10 pixels apart: thumb, name and quantity; person and date; destination
            // and action. With heights of 48, 24 and 36 they start at 12, 70 and 104, and the row
            // is 152 high.
            const int y2 = top + row1 + 10;
            const int y3 = y2 + row2 + 10;
            height = y3 + row3 + top;
            background();
            if (m_p) {
                thumb(QRect(x0, top, thumbSide, thumbSide), m_row.line.photo,
                      QStringLiteral("inventory_2"));
                drawName(names, QRect(x0 + thumbSide + kSpace, top, wName, row1));
                qtyBlock(QRect(right - wQty, top, wQty, qtyHeight), true);
                // Person and date get equal halves with a gap between: a row of 400 has 368
                // inside, which gives 178 each.
                const int half = (right - x0 - kSpace) / 2;
                person(QRect(x0, y2, half, 24), requester, photo, 24, false);
                dateBlock(QRect(right - half, y2, half, dateHeight), true);
                destBadge(QRect(x0, y3 + (row3 - kBadge) / 2,
                                std::max(0, right - x0 - actionWidth - kSpace), kBadge));
            }
            actionRect = QRect(right - actionWidth, y3 + (row3 - actionHeight) / 2, actionWidth,
                               actionHeight);
        }
        // Comes after the card so that it is not painted over, and runs in every walk so that the
        // receive button is found when measuring.
        action(actionRect);
        return height;
    }

    // ---- received row

    int done()
    {
        // A received item is a card of its own, with the gap above it and all four corners
        // rounded, so it does not depend on the rows around it.
        const bool narrow = m_mode == Mode::Narrow;
        const int x0 = kStripe + kPad;
        const int right = m_width - kPad;
        const int top = kGap + kPad - 2;
        const QString &name = m_row.line.name;
        QStringList subParts;
        for (const QString *part : {&m_row.line.po, &m_row.line.ticketCode, &m_row.line.supplier}) {
            if (!part->isEmpty())
                subParts.append(*part);
        }
        const NameLines names{name, subParts.join(QStringLiteral(" · "))};
        const QFont qtyFont = font(field_pages_type::kReceiptDoneQuantityPx, QFont::Bold);
        const QFont atFont = font(field_pages_type::kReceiptMetaPx, QFont::DemiBold);
        const QString qty = m_row.line.qtyValue + QStringLiteral(" ") + m_row.line.unit;
        const QString at =
            m_row.line.receivedAt.isEmpty() ? QStringLiteral("—") : m_row.line.receivedAt;
        QList<Chunk> buttons;
        buttons.append(iconButton(QStringLiteral("info"), l("view_details"), 0,
                                  ReceiptRowPart::Action::Details));
        if (!m_row.line.labelUrl.isEmpty())
            buttons.append(iconButton(QStringLiteral("print"), l("logistics_print_label"), 0,
                                      ReceiptRowPart::Action::Print));
        // Both buttons carry no number and are therefore squares of 40: two take 2 * 48 - 8 = 88,
        // and `flow` keeps them on one line.
        const int buttonsWidth = int(buttons.size()) * (kIconBtn + 8) - 8;
        const int thumbSide = 44;
        const int wQty = std::min(120, textWidth(qtyFont, qty));
        // The icon's 18 and a gap of 6 come before the text, which `check` starts at 24. The limit
        // of 170 cuts an unusually long time text.
        const int wAt = std::min(170, 18 + 6 + textWidth(atFont, at));
        const auto check = [&](const QRect &r) {
            icon(QRect(r.left(), r.center().y() - 9, 18, 18), QStringLiteral("check_circle"),
                 KTone::kGreen600);
            text(QRect(r.left() + 24, r.top(), r.width() - 24, r.height()), atFont,
                 KTone::kGreen700, at, 1, Qt::AlignLeft | Qt::AlignVCenter);
        };
        int height = 0;
        if (narrow) {
            const int wName = std::max(0, right - x0 - thumbSide - wQty - 2 * kSpace);
            const int row1 = std::max(thumbSide, nameHeight(names, wName));
            const int y2 = top + row1 + 10;
            height = y2 + kIconBtn + kPad - 2;
            if (m_p) {
                card(QRect(0, kGap, m_width, height - kGap), true, true, KTone::kGreen600);
                thumb(QRect(x0, top, thumbSide, thumbSide), m_row.line.photo,
                      QStringLiteral("inventory_2"));
                drawName(names, QRect(x0 + thumbSide + kSpace, top, wName, row1));
                text(QRect(right - wQty, top, wQty, lineHeight(qtyFont)), qtyFont, KTone::kSlate900,
                     qty, 1, Qt::AlignRight | Qt::AlignTop);
                // What the second line has left beside the buttons is given to the person after
                // the time. In a row of 400 with two buttons 268 are free, and a time of 150
                // leaves 106 for the person.
                const int free = right - x0 - buttonsWidth - kSpace;
                const int wPerson = std::max(0, free - wAt - kSpace);
                // The 8 centres these 24 pixels beside the buttons, which are 40 high.
                person(QRect(x0, y2 + 8, wPerson, 24), m_row.line.requester,
                       m_row.line.requesterPhoto, 20, true);
                check(QRect(x0 + wPerson + kSpace, y2 + 8, wAt, 24));
            }
            // Outside the painter's check, so the details and print buttons are recorded when
            // measuring.
            flow(buttons, right - buttonsWidth, y2, buttonsWidth, true);
        } else {
            // Five gaps separate the six blocks, and the name gets what the fixed ones leave, down
            // to nothing in a very tight row.
            const int fixed = thumbSide + 180 + wQty + wAt + buttonsWidth + 5 * kSpace;
            const int wName = std::max(0, right - x0 - fixed);
            const int rowHeight = std::max({thumbSide, nameHeight(names, wName), kIconBtn});
            height = top + rowHeight + kPad - 2;
            const auto centred = [&](int h) { return top + (rowHeight - h) / 2; };
            int x = x0;
            if (m_p) {
                card(QRect(0, kGap, m_width, height - kGap), true, true, KTone::kGreen600);
                thumb(QRect(x, centred(thumbSide), thumbSide, thumbSide), m_row.line.photo,
                      QStringLiteral("inventory_2"));
            }
            // `x` moves on whether or not there is a painter, so the steps stay in one order with
            // the blocks they pass.
            x += thumbSide + kSpace;
            if (m_p)
                drawName(names, QRect(x, centred(nameHeight(names, wName)), wName, rowHeight));
            x += wName + kSpace;
            if (m_p)
                person(QRect(x, centred(24), 180, 24), m_row.line.requester,
                       m_row.line.requesterPhoto, 20, true);
            x += 180 + kSpace;
            if (m_p)
                text(QRect(x, centred(lineHeight(qtyFont)), wQty, lineHeight(qtyFont)), qtyFont,
                     KTone::kSlate900, qty);
            x += wQty + kSpace;
            if (m_p)
                check(QRect(x, centred(24), wAt, 24));
            flow(buttons, right - buttonsWidth, centred(kIconBtn), buttonsWidth, true);
        }
        return height;
    }

    const ReceiptRow &m_row;
    const ReceiptsListContext &m_context;
    int m_width;
    QPainter *m_p;
    KRecordPictures *m_pictures;
    qreal m_ratio;
    Mode m_mode;
    QList<ReceiptRowPart> m_parts;
};

/// Measures a row (and its parts), or also paints it into `painter` at the row's top left.
struct RowResult {
    // Height includes the gap above a head or a received row, and the parts are in coordinates
    // from the row's top left corner.
    int height = 0;
    QList<ReceiptRowPart> parts;
};

RowResult walkRow(const ReceiptRow &row, const ReceiptsListContext &context, int width,
                  QPainter *painter = nullptr, KRecordPictures *pictures = nullptr, qreal ratio = 1)
{
    // A new walk for each call: nothing about a row's layout is carried over from an earlier one,
    // so a changed width or context takes effect at once.
    RowWalk walk(row, context, width, painter, pictures, ratio);
    RowResult result;
    result.height = walk.run();
    result.parts = walk.parts();
    return result;
}

} // namespace receipts_list

namespace rl = receipts_list;

QString ReceiptsListContext::label(const char *key) const
{
    return labels.value(QLatin1String(key));
}

QString receiptRowTitle(const ReceiptRow &row)
{
    // A head joins code and title, as in "A-7 · Pumps", and leaves out the separator when one of
    // them is missing. Other rows go by the item's name.
    if (row.kind == ReceiptRow::Kind::Head) {
        const QString &code = row.head.code;
        const QString &title = row.head.title;
        return code.isEmpty()    ? title
               : title.isEmpty() ? code
                                 : code + QStringLiteral(" · ") + title;
    }
    return row.line.name;
}

void receiptsDrawText(QPainter &p, const QRect &r, int flags, const QString &text)
{
    rl::drawKeptText(p, r, flags, text);
}

void ReceiptsListView::forgetPaintedParts()
{
    rl::PaintedParts &kept = rl::painted();
    kept.lines.clear();
    kept.texts.clear();
    kept.chrome.clear();
    kept.boxes.clear();
    // Reset along with the tables; a left-over count would make the budget look full and empty the
    // tables too early. The kept fonts are not touched here.
    kept.chromeBytes = 0;
}

// ---- model

void ReceiptsListModel::setRows(std::vector<ReceiptRow> rows, ReceiptsListContext context)
{
    beginResetModel();
    m_rows = std::move(rows);
    m_context = std::move(context);
    // Heights belong to the old rows. A width of -1 matches no real width, so the next question
    // starts a new set with as many entries as there are rows now.
    for (Heights &heights : m_heights) {
        heights.width = -1;
        heights.rows.clear();
    }
    endResetModel();
}

int ReceiptsListModel::rowHeight(int index, int width) const
{
    // Two sets of heights are kept for two widths, so a list that goes back and forth, as when a
    // scroll bar comes and goes, does not measure everything again. After 800, a question for 786
    // turns to the other set; asking for 800 again finds the first one still filled.
    if (m_heights[m_heightsLatest].width != width) {
        // The other width's heights, or a fresh set in place of the older one.
        m_heightsLatest = 1 - m_heightsLatest;
        Heights &heights = m_heights[m_heightsLatest];
        // The older set is reused for a new width, and -1 marks each row as not measured yet.
        if (heights.width != width) {
            heights.width = width;
            heights.rows.assign(m_rows.size(), -1);
        }
    }
    // The index is not checked here; it has to be a row of the current model.
    int &height = m_heights[m_heightsLatest].rows[std::size_t(index)];
    // Rows are measured when first asked for, once per width, and without a painter.
    if (height < 0)
        height = rl::walkRow(m_rows[std::size_t(index)], m_context, width).height;
    return height;
}

int ReceiptsListModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ReceiptsListModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    // The painted row has no text widgets, so this title is what accessibility tools get to read
    // for it.
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return receiptRowTitle(row(index.row()));
    return {};
}

// ---- delegate

ReceiptsRowDelegate::ReceiptsRowDelegate(ReceiptsListView *view)
    : QStyledItemDelegate(view), m_view(view)
{
}

void ReceiptsRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const ReceiptsListModel *model = m_view->rows();
    painter->save();
    // The walk draws from 0, 0, and this moves it to the row's place. The recorded parts use the
    // same origin.
    painter->translate(option.rect.topLeft());
    // Set before the walk because the boxes are kept per render hints.
    painter->setRenderHint(QPainter::Antialiasing);
    rl::walkRow(model->row(index.row()), model->context(), option.rect.width(), painter,
                m_view->pictures(), m_view->devicePixelRatioF());
    // Undoes the move and also the fonts, pens and brushes that the drawing helpers leave behind.
    painter->restore();
}

QSize ReceiptsRowDelegate::sizeHint(const QStyleOptionViewItem &option,
                                    const QModelIndex &index) const
{
    Q_UNUSED(option);
    // The viewport's width is used here and in `parts`, so the height given to a row and its press
    // areas come from the same layout.
    const int width = m_view->viewport()->width();
    return {width, m_view->rows()->rowHeight(index.row(), width)};
}

// ---- view

ReceiptsListView::ReceiptsListView(QWidget *parent)
    : FieldListView(QStringLiteral("receipts-list"), Qt::NoFocus, parent),
      m_model(new ReceiptsListModel(this)), m_pictures(new KRecordPictures(viewport()))
{
    setModel(m_model);
    setItemDelegate(new ReceiptsRowDelegate(this));
    // Pictures of the workspace's own origin go with its credentials, others without.
    m_pictures->setHeaders(
        [](const QString &address) { return kview::authFor(KMedia::absolute(address)); });
}

void ReceiptsListView::setRows(std::vector<ReceiptRow> rows, ReceiptsListContext context)
{
    m_model->setRows(std::move(rows), std::move(context));
    fitToRows();
}

int ReceiptsListView::rowHeightAt(int row, int width) const
{
    return m_model->rowHeight(row, width);
}

int ReceiptsListView::rowOfItem(qint64 id) const
{
    // Looks at item rows alone, so a head or received row with the same number is passed over. The
    // answer is -1 when the item is not listed.
    for (int i = 0; i < m_model->rowCount(); ++i) {
        const ReceiptRow &row = m_model->row(i);
        if (row.kind == ReceiptRow::Kind::Item && row.id == id)
            return i;
    }
    return -1;
}

QList<ReceiptRowPart> ReceiptsListView::parts(int row) const
{
    // An index out of range gives no parts, which lets callers pass on a row that may have gone.
    if (row < 0 || row >= m_model->rowCount())
        return {};
    // The row is walked afresh without a painter, so the areas fit the current width even right
    // after a resize.
    return rl::walkRow(m_model->row(row), m_model->context(), viewport()->width()).parts;
}

void ReceiptsListView::press(int row, const ReceiptRowPart &part)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    // A copy, because a slot may set new rows while the signal is still being delivered, and a
    // reference into the model would then be left dangling.
    const ReceiptRow copy = m_model->row(row);
    // A received row has its own detail page; item and head rows use the order's.
    const QString detail =
        copy.kind == ReceiptRow::Kind::Done ? copy.line.detailUrl : copy.head.detailUrl;
    switch (part.action) {
    case ReceiptRowPart::Action::Receive:
        emit receiveItem(copy.data, copy.order);
        break;
    case ReceiptRowPart::Action::ReceiveOrder:
        emit receiveOrder(copy.order);
        break;
    case ReceiptRowPart::Action::Details:
        emit openLink(detail);
        break;
    case ReceiptRowPart::Action::Print:
        // The labels' heading follows the row: the item's name on a received row, the order's code
        // on a head.
        if (copy.kind == ReceiptRow::Kind::Done)
            emit printLabels(copy.line.labelUrl, copy.line.name);
        else
            emit printLabels(copy.head.labelUrl, copy.head.code);
        break;
    case ReceiptRowPart::Action::None:
        break;
    }
}

void ReceiptsListView::clickedAt(int row, const QPoint &inRow)
{
    // The first area that holds the point wins, and a click beside the buttons does nothing.
    for (const ReceiptRowPart &part : parts(row)) {
        if (part.rect.contains(inRow)) {
            press(row, part);
            // Returns right after the press, since its slots may have replaced the rows.
            return;
        }
    }
}

void ReceiptsListView::mouseMoveEvent(QMouseEvent *event)
{
    QListView::mouseMoveEvent(event);
    const QModelIndex index = indexAt(event->position().toPoint());
    bool onPart = false;
    QString tip;
    if (index.isValid()) {
        // From viewport to row coordinates, the ones the parts are recorded in.
        const QPoint inRow = event->position().toPoint() - visualRect(index).topLeft();
        for (const ReceiptRowPart &part : parts(index.row())) {
            if (part.rect.contains(inRow)) {
                onPart = true;
                tip = part.name;
                break;
            }
        }
    }
    // Set on each move, so leaving a button brings back the arrow and, with an empty text, removes
    // the tip.
    viewport()->setCursor(onPart ? Qt::PointingHandCursor : Qt::ArrowCursor);
    viewport()->setToolTip(tip);
}

QList<KPaintedRowsAccess::Part> ReceiptsListView::accessibleParts(int row) const
{
    QList<Part> out;
    const QRect rect = visualRect(m_model->index(row));
    // Moved from row to viewport coordinates. The order is that of `parts`, which
    // `accessiblePress` relies on to find a part by its number.
    for (const ReceiptRowPart &part : parts(row))
        out.append({part.name, part.rect.translated(rect.topLeft())});
    return out;
}

bool ReceiptsListView::accessibleRowPressable(int row) const
{
    Q_UNUSED(row);
    // The row as a whole has no action of its own; its buttons are offered as parts instead.
    return false;
}

void ReceiptsListView::accessiblePress(int row, int part)
{
    // The parts are collected again, and the number is checked, because the rows may have changed
    // since it was handed out.
    const QList<ReceiptRowPart> list = parts(row);
    if (part >= 0 && part < list.size())
        press(row, list.at(part));
}

} // namespace area::field_pages
