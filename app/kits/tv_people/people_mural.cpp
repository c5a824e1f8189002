// The mural board: the featured card beside the list of the week's cards, the card sheet, and
// the wrapped paragraphs of the boards.
#include "kits/tv_people/people_boards.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_people/people_style.h"
#include "kits/tv_people/people_v2_view.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QTextLayout>

#include <cmath>

namespace people_mural {

using namespace people_colors;

using people_style::mural::kAuthorRing;
using people_style::mural::kBodyDark;
using people_style::mural::kBodyLight;
using people_style::mural::kEmptyGlyphDark;
using people_style::mural::kEmptyGlyphLight;
using people_style::mural::kFocusRing;
using people_style::mural::kPictureDark;
using people_style::mural::kPictureLight;
using people_style::mural::kSheetBadge;
using people_style::mural::kSheetBadgeInk;
// Decode width handed to the picture loader for the large pictures, both on the featured card and
// in the card sheet. The list thumbnails pass their own, much smaller width.
constexpr int kFeatureWidth = 900;
// Width that each translation tile must find in a run before another one joins it. A content width
// of 820 gives floor(820 / 268) = 3 tiles, and after two 8 px gaps each is (820 - 16) / 3 = 268
// wide.
constexpr qreal kTileMin = 268;
constexpr qreal kTileGap = 8;

const VaduIcon kPin{0xF08D};
const VaduIcon kLayers{0xF5FD};

// Shared by the list rows, the featured head line and the card sheet, so a card shows the same
// icon in all three places.
VaduIcon cardIcon(const people_v2::MuralCard &card)
{
    return people_v2::faIcon(card.icon, kPin);
}

// Short form of the card's dates for the list row and the foot line. The card sheet doesn't use
// it: there the start and end texts are printed as the card holds them.
QString period(const people_v2::MuralCard &card)
{
    return people_v2::mdText(card.startsOn) + QStringLiteral("–") + people_v2::mdText(card.endsOn);
}

/// The pieces of the featured card's content column, laid out for the height given: the head
/// line, the title, the body (taking what is free, fading where it is cut), the translation
/// tiles and the foot line.
class FeatureColumn final : public V2Item {
public:
    // Takes the pieces as child items and leaves their placing to resize(). Only the body may be
    // null, for a card without body text; resize() uses the head line, title and foot line without
    // a check.
    FeatureColumn(V2Item *headLine, PeopleParagraph *title, PeopleParagraph *body,
                  QList<V2Item *> tiles, V2Item *foot, qreal gap, QMarginsF inset)
        : m_head(headLine), m_title(title), m_body(body), m_tiles(std::move(tiles)), m_foot(foot),
          m_gap(gap), m_inset(inset)
    {
        // The casts give the list a single element type, V2Item *, which the braces need. The null
        // test is there for the missing body.
        for (V2Item *item :
             {m_head, static_cast<V2Item *>(m_title), static_cast<V2Item *>(m_body), m_foot}) {
            if (item)
                item->setParentItem(this);
        }
        for (V2Item *tile : m_tiles)
            tile->setParentItem(this);
    }
    // Places head and title from the top, measures the tiles, and gives the body what is left
    // above them and the foot. Example: height 600, insets 20, gap 10, head 60, title 100, tiles
    // 80, foot 30. The body starts at 200 and gets 580 - 120 - 200 = 260, the tiles sit at 460 and
    // the foot at 550, ending at 580, the lower inset.
    void resize(QSizeF size) override
    {
        setSize(size);
        const qreal width = std::max<qreal>(0, size.width() - m_inset.left() - m_inset.right());
        const qreal x = m_inset.left();
        qreal y = m_inset.top();
        m_head->resize({width, m_head->size().height()});
        m_head->setPos(x, y);
        y += m_head->size().height() + m_gap;
        // With height 0 the paragraph sets its own height from its wrapped lines, which is why y
        // can be advanced by the title's size only after this call.
        m_title->resize({width, 0});
        m_title->setPos(x, y);
        y += m_title->size().height();

        // The tiles: k a run, every block shown, runs wrapping below.
        const int count = int(m_tiles.size());
        // Always 1 or more, even with no tiles or no width, so the loops below that step by k move
        // forward.
        const int k = PeopleMuralBoard::tilesPerRun(count, width);
        const qreal tileWidth = k > 0 ? (width - kTileGap * (k - 1)) / k : width;
        qreal tilesHeight = 0;
        QList<qreal> runTops;
        for (int i = 0; i < count; i += k) {
            qreal run = 0;
            for (int j = i; j < std::min(count, i + k); ++j) {
                // First pass: height 0 lets each tile report the height its text needs at this
                // width, and the tallest one sets the height of the run.
                m_tiles[j]->resize({tileWidth, 0});
                run = std::max(run, m_tiles[j]->size().height());
            }
            runTops.append(tilesHeight);
            // Second pass: the tiles of a run are stretched to the tallest, so their borders line
            // up. This works because Tile::resize() treats the height as a minimum.
            for (int j = i; j < std::min(count, i + k); ++j)
                m_tiles[j]->resize({tileWidth, run});
            // The gap is counted between runs only. Two runs of 80 and 100 make 80 + 8 + 100 =
            // 188, with run tops at 0 and 88.
            tilesHeight += run + (i + k < count ? kTileGap : 0);
        }
        const qreal footHeight = m_foot->size().height();
        const qreal bottom = size.height() - m_inset.bottom();
        // Height kept free under the body: the tiles, one gap and the foot line. It has to be
        // known before the body is sized, so the tiles are measured first although they stand
        // lower.
        const qreal below = (count > 0 ? tilesHeight : 0) + m_gap + footHeight;
        if (m_body) {
            // The gap under the title belongs to the body and is not added when there is none.
            y += m_gap;
            m_body->setPos(x, y);
            m_body->resize({width, std::max<qreal>(0, bottom - below - y)});
        }
        // Tiles and foot normally stand on the lower inset. When the text above reaches further
        // down than that, they follow it instead, so they don't cover the title or the body.
        qreal at = std::max(y + (m_body ? m_body->size().height() : 0), bottom - below);
        // Uses the same k as the measuring loop, so the run number matches the entries of runTops.
        for (int i = 0, run = 0; i < count; i += k, ++run) {
            for (int j = i; j < std::min(count, i + k); ++j)
                m_tiles[j]->setPos(x + (j - i) * (tileWidth + kTileGap), at + runTops[run]);
        }
        at += count > 0 ? tilesHeight : 0;
        m_foot->resize({width, footHeight});
        m_foot->setPos(x, at + m_gap);
    }

private:
    V2Item *m_head;
    PeopleParagraph *m_title;
    // Null when the card has no body text.
    PeopleParagraph *m_body;
    QList<V2Item *> m_tiles;
    V2Item *m_foot;
    qreal m_gap;
    QMarginsF m_inset;
};

/// A box whose children are laid out by a function when it is resized.
class Laid final : public V2Item {
public:
    // Lets a caller supply the layout as a lambda instead of writing a class for it. The function
    // is kept as long as the item, so the items it captures must live as long too; feature()
    // ensures that by making them descendants of this box.
    explicit Laid(std::function<void(V2Item *self, QSizeF size)> lay) : m_lay(std::move(lay)) {}
    void resize(QSizeF size) override
    {
        // The size is set first, so the function already finds the new size on the item it is
        // handed.
        setSize(size);
        if (m_lay)
            m_lay(this, size);
    }

private:
    std::function<void(V2Item *, QSizeF)> m_lay;
};

/// One translation tile of the featured card: the language badge, the title and two lines of
/// the body, wrapped at the tile's width; at least as high as it is given.
class Tile final : public V2Box {
public:
    // Builds the parts once; placing them is left to resize(), which runs here for the first time
    // so that the tile has a real size before the column lays it out.
    Tile(const VaduMetrics &m, const PeoplePalette &c, const people_v2::MuralBlock &block)
    {
        fill = c.cellSoft;
        border = c.line;
        borderWidth = 1;
        radius = 12;
        setObjectName(QStringLiteral("tv-pv2-mu-tile"));
        m_badge = new V2Box(this);
        m_badge->fill = c.chip;
        m_badge->radius = 6;
        m_badge->padding = QMarginsF(7, 0, 7, 0);
        m_badge->setChild(new V2Text(block.lang.toUpper(), people_v2::style(m.fsXs(), c.sub, 900)));
        m_title = people_v2::line(block.title, m.fs(), c.heading, 900);
        m_title->setParentItem(this);
        // Two lines at most and no fade, so a longer translation ends in an ellipsis.
        m_body = new PeopleParagraph(block.body, people_v2::style(m.fsS(), c.muted, 700), 2, false,
                                     this);
        resize({kTileMin, 0});
    }
    // Stacks badge, title and body and grows to fit them. With a badge of 18, a title of 24 and a
    // body of 40 the content needs 8 + 18 + 3 + 24 + 40 + 8 = 101: a given height of 0 yields 101,
    // a given height of 120 stays 120.
    void resize(QSizeF size) override
    {
        // Leaves 12 px free on each side, matching the x of 12 used for the three parts.
        const qreal inner = std::max<qreal>(0, size.width() - 24);
        m_badge->setPos(12, 8);
        qreal at = 8 + m_badge->size().height() + 3;
        m_title->resize({inner, m_title->size().height()});
        m_title->setPos(12, at);
        at += m_title->size().height();
        m_body->resize({inner, 0});
        m_body->setPos(12, at);
        at += m_body->size().height() + 8;
        setSize({size.width(), std::max(at, size.height())});
        update();
    }

private:
    V2Box *m_badge;
    V2Text *m_title;
    PeopleParagraph *m_body;
};

} // namespace people_mural

namespace pmu = people_mural;

// ---- picture

PeoplePicture::PeoplePicture(const QString &link, int decodeWidth, bool cover,
                             std::optional<VaduIcon> icon, QColor iconColor, qreal iconSide)
    : m_cover(cover), m_icon(icon), m_iconColor(iconColor), m_iconSide(iconSide),
      m_decodeWidth(decodeWidth)
{
    setObjectName(QStringLiteral("tv-pv2-picture"));
    // An empty result means there is nothing to load: the picture counts as failed at once and
    // settled() is not emitted, since that signal comes only from load().
    const QString url = vaduPhoto(link);
    // The load runs detached from the constructor, so the item can be laid out and painted before
    // its image arrives.
    if (!url.isEmpty())
        kDetach(load(url, decodeWidth), QStringLiteral("loading a mural picture"));
    else
        m_failed = true;
}

// Draws the background, then the image or, while there is none, the icon. A picture still loading
// and one that failed look the same, because only the missing image is tested.
void PeoplePicture::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF box(QPointF(), size());
    if (background.alpha() > 0)
        painter->fillRect(box, background);
    if (m_image.isNull()) {
        if (m_icon)
            m_icon->paint(*painter, box, m_iconSide, m_iconColor);
        return;
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Cover fills the box and lets the image overhang; otherwise the whole image fits inside. A
    // 400 x 300 image in a 200 x 200 box becomes about 267 x 200 at x = -33 with cover, and 200 x
    // 150 at y = 25 without.
    const QSizeF fitted =
        QSizeF(m_image.size())
            .scaled(box.size(), m_cover ? Qt::KeepAspectRatioByExpanding : Qt::KeepAspectRatio);
    const QRectF target(
        QPointF((box.width() - fitted.width()) / 2, (box.height() - fitted.height()) / 2), fitted);
    // The clip cuts off what overhangs in cover mode. Saving and restoring keeps it from affecting
    // whatever is painted next with the same painter.
    painter->save();
    painter->setClipRect(box);
    painter->drawImage(target, m_image);
    painter->restore();
}

// Fetches and decodes the image, then repaints. The link is taken by value because the coroutine
// outlives the constructor's local string.
QCoro::Task<void> PeoplePicture::load(QString url, int decodeWidth)
{
    // The item can be deleted while the load is suspended. After the wait, both the normal and the
    // error path test this guard before touching a member.
    QPointer<PeoplePicture> guard(this);
    // Card pictures are public links: no credentials go with them.
    const KCachedImage provider(url, {}, decodeWidth);
    // Only an image error is turned into the failed state here; other exceptions leave through the
    // task.
    try {
        QCoro::Task<QImage> loading = provider.load();
        QImage image = co_await std::move(loading);
        if (!guard)
            co_return;
        m_image = std::move(image);
    } catch (const KImageError &) {
        if (!guard)
            co_return;
        m_failed = true;
    }
    // Reached after success and failure alike. The signal goes last, so nothing here touches the
    // item once a connected slot has run.
    update();
    Q_EMIT settled();
}

// ---- paragraph

PeopleParagraph::PeopleParagraph(QString text, V2TextStyle style, int maxLines, bool fade,
                                 QGraphicsItem *parent)
    : V2Item(parent), m_text(std::move(text)), m_style(style), m_maxLines(maxLines), m_fade(fade)
{
    setObjectName(QStringLiteral("tv-pv2-paragraph"));
    // A first layout at the text's one-line width, without a height limit, gives the paragraph a
    // usable size before anyone resizes it.
    layout(naturalWidth(), 0);
}

// Width of the whole text set on a single line, line breaks measured as spaces. Rounding up keeps
// a fraction of a pixel from pushing the last word onto a new line.
qreal PeopleParagraph::naturalWidth() const
{
    QString flat = m_text;
    flat.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return std::ceil(QFontMetricsF(vaduFont(m_style.size, m_style.weight)).horizontalAdvance(flat));
}

// The given height matters only to a fading paragraph. For the others it is ignored and the height
// follows from the wrapped lines, so callers pass 0 and read size() afterwards.
void PeopleParagraph::resize(QSizeF size)
{
    layout(size.width(), size.height());
}

// Wraps the text into m_lines, one string per drawn line, and records in m_cut whether text was
// left over. paint() relies on both and does no wrapping itself, so a change of width has to come
// through here.
void PeopleParagraph::layout(qreal width, qreal height)
{
    const QFont font = vaduFont(m_style.size, m_style.weight);
    const QFontMetricsF metrics(font);
    // Distance between lines comes from the style, not from the font's own metrics; paint() must
    // use the same value or the lines won't match the height set here.
    const qreal step = m_style.size * m_style.lineHeight;
    // A line count of 0 or less means no limit by count.
    int most = m_maxLines > 0 ? m_maxLines : std::numeric_limits<int>::max();
    // A fading paragraph is also limited by its height, to whole lines only: 260 px at a step of
    // 30 holds floor(8.67) = 8. At least one line is kept, even in a box lower than a line. Height
    // 0 means no limit by height.
    if (m_fade && height > 0)
        most = std::min(most, std::max(1, int(std::floor(height / step))));
    m_lines.clear();
    m_cut = false;
    QString text = m_text;
    // Texts with CR LF line ends would otherwise keep a stray character at the end of each
    // paragraph.
    text.remove(QLatin1Char('\r'));
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    // Each paragraph is wrapped on its own, so a line break in the text always starts a new line.
    for (qsizetype p = 0; p < paragraphs.size(); ++p) {
        if (int(m_lines.size()) >= most) {
            m_cut = true;
            break;
        }
        QTextLayout layout(paragraphs[p], font);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            // Keeps the line width positive when the paragraph is squeezed to nothing.
            line.setLineWidth(std::max<qreal>(1, width));
            // This is the last line allowed, so it must be settled here whether text remains, in
            // this paragraph or in a later one.
            if (int(m_lines.size()) + 1 == most) {
                QString rest = paragraphs[p].mid(line.textStart());
                const bool more = line.textStart() + line.textLength() < paragraphs[p].size() ||
                                  p + 1 < paragraphs.size();
                if (more) {
                    m_cut = true;
                    // The later paragraphs are joined on, so that a counted cut shows as much as
                    // fits. With a limit of 2, "A", "B" and "C" on separate lines give "A" and
                    // then "B C" if the width allows, else the joined text with an ellipsis.
                    for (qsizetype q = p + 1; q < paragraphs.size(); ++q)
                        rest += QLatin1Char(' ') + paragraphs[q];
                    // A faded cut keeps the line whole; an ellipsis ends a counted one.
                    m_lines
                        << (m_fade
                                ? paragraphs[p].mid(line.textStart(), line.textLength()).trimmed()
                                : metrics.elidedText(rest.simplified(), Qt::ElideRight, width));
                } else {
                    m_lines << rest.trimmed();
                }
                // Leaves only the line loop; endLayout() below still closes the layout before the
                // outer loop stops.
                break;
            }
            m_lines << paragraphs[p].mid(line.textStart(), line.textLength()).trimmed();
        }
        layout.endLayout();
        if (m_cut || int(m_lines.size()) >= most) {
            m_cut = m_cut || p + 1 < paragraphs.size();
            break;
        }
    }
    const qreal used = step * qreal(m_lines.size());
    // A fading paragraph fills the height it was given even when its text is shorter, which keeps
    // the tiles and the foot line under it in place. Otherwise the height is the number of lines
    // times the step.
    setSize({width, m_fade && height > 0 ? height : used});
    update();
}

// Draws the lines prepared by layout(). The fade is used only when text was really cut; a fading
// paragraph that fits takes the plain path.
void PeopleParagraph::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QFont font = vaduFont(m_style.size, m_style.weight);
    const QFontMetricsF metrics(font);
    const qreal step = m_style.size * m_style.lineHeight;
    // Baseline of the first line, with the font centred in its step. For a step of 30, a font
    // height of 24 and an ascent of 19 it is 3 + 19 = 22, and the next baselines are 52 and 82.
    const qreal lead = (step - metrics.height()) / 2 + metrics.ascent();
    const bool fading = m_fade && m_cut;
    if (!fading) {
        painter->setFont(font);
        painter->setPen(m_style.color);
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            painter->drawText(QPointF(0, i * step + lead), m_lines[i]);
        return;
    }
    // The cut fades out: the text is drawn into a layer whose last line and a half are masked
    // by a gradient to transparent.
    const qreal scale = painter->device() ? painter->device()->devicePixelRatioF() : 1;
    // The layer is sized in device pixels, so the text stays sharp on a scaled screen. The minimum
    // of 1 x 1 matters because an image without pixels can't be painted on.
    const QSize pixels((size() * scale).toSize().expandedTo(QSize(1, 1)));
    QImage layer(pixels, QImage::Format_ARGB32_Premultiplied);
    // From here on the layer is drawn in the item's own units, so the same line positions serve
    // both paths.
    layer.setDevicePixelRatio(scale);
    layer.fill(Qt::transparent);
    {
        // Lives in its own block so that it has finished with the layer before the layer is drawn
        // onto the item.
        QPainter inner(&layer);
        inner.setRenderHint(QPainter::TextAntialiasing);
        inner.setFont(font);
        inner.setPen(m_style.color);
        for (qsizetype i = 0; i < m_lines.size(); ++i)
            inner.drawText(QPointF(0, i * step + lead), m_lines[i]);
        // The fade ends at the last line or at the box's edge, whichever is higher up. With 8
        // lines at a step of 30 in a box of 260, it ends at 240 and starts at 240 - 45 = 195.
        const qreal end = std::min(size().height(), step * qreal(m_lines.size()));
        QLinearGradient mask(0, std::max<qreal>(0, end - 1.5 * step), 0, end);
        mask.setColorAt(0, QColor::fromRgba(people_style::kMaskOpaque));
        mask.setColorAt(1, QColor::fromRgba(people_style::kMaskClear));
        // This mode keeps the drawn text and multiplies its alpha by the mask's, so only the
        // mask's transparency counts. It also needs the separate layer: used directly on the
        // item's painter it would wipe out what lies behind the text.
        inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        inner.fillRect(QRectF(QPointF(), size()), mask);
    }
    painter->drawImage(QPointF(), layer);
}

// ---- board

int PeopleMuralBoard::tilesPerRun(int count, qreal width)
{
    // Whole tiles that fit, no more than there are, so a few tiles share the full width. At 900 px
    // three fit: 5 tiles wrap as 3 and 2, while 2 tiles take half the width each. A width of 200
    // still gives 1.
    const int fit = int(std::floor(std::max<qreal>(0, width) / pmu::kTileMin));
    return std::max(1, std::min(count, fit));
}

// The card at the view's current index, or nothing when there are no cards.
std::optional<people_v2::MuralCard> PeopleMuralBoard::featured() const
{
    const QList<people_v2::MuralCard> &cards = m_view.mural().cards;
    if (cards.isEmpty())
        return std::nullopt;
    // An index outside the list falls back to the nearest end: with 3 cards, 7 shows the last and
    // -1 the first.
    return cards[std::clamp(m_view.card(), 0, int(cards.size()) - 1)];
}

// Builds the board from two halves that share one choice: the featured card is looked up once,
// then drawn large and marked in the list.
V2Item *PeopleMuralBoard::mural(const VaduMetrics &m)
{
    // A copy, because the list's functions keep the cards and can be called after this method has
    // returned.
    const QList<people_v2::MuralCard> cards = m_view.mural().cards;
    const std::optional<people_v2::MuralCard> shown = featured();
    const QString featuredId = shown ? shown->id : QString();
    const QSizeF thumb(VaduMetrics::clamp(46, m.vw(3.6), 70),
                       VaduMetrics::clamp(36, m.vw(2.8), 54));
    // The functions below hold the view weakly and must test it before use, since they can outlive
    // it.
    QPointer<PeopleV2View> view(&m_view);

    PeopleBlocks::BlockArgs list;
    list.id = QStringLiteral("cards");
    list.title = m_view.t(QStringLiteral("mu_all"));
    list.icon = pmu::kLayers;
    list.count = cards.size();
    list.empty = m_view.t(QStringLiteral("mu_empty"));
    list.emptyIcon = pmu::kPin;
    // Makes one line per card. Everything the lines need is captured by value, except the view.
    list.lines = [view, m, cards, thumb, featuredId, hasFeatured = shown.has_value()](qreal) {
        QList<V2Line> lines;
        for (const people_v2::MuralCard &card : cards) {
            V2Line line;
            // Leaves at least 4 px above and below the thumbnail: one 54 high needs a line of 62,
            // unless the usual row is higher.
            line.height = std::max(m.row(), thumb.height() + 8);
            // The line has this single cell, number 0, which the row's selected test below refers
            // to. It does the same as a tap on the row: both open the card's sheet.
            line.cells = {people_v2::opener(view, &PeopleMuralBoard::openCard, card)};
            // Matched by id, not by position, so cards sharing an id would all be marked.
            const bool marked = hasFeatured && card.id == featuredId;
            line.builder = [view, m, card, thumb, marked](std::optional<int> cell, QSizeF,
                                                          QGraphicsItem *) -> QGraphicsItem * {
                // With the view gone, an empty item is returned instead of a null pointer.
                if (!view)
                    return new V2Item;
                PeopleBlocks blocks(*view);
                const PeoplePalette &c = view->c();
                const QColor violet = QColor::fromRgba(people_colors::kViolet);
                auto *frame = new V2Box;
                frame->fill = c.violetSoft;
                frame->radius = 8;
                frame->minSize = thumb;
                const QString &image = card.image;
                V2Item *content = nullptr;
                if (image.isEmpty()) {
                    content = new V2Glyph(pmu::cardIcon(card), thumb.height() / 2, violet);
                } else {
                    // Decoded at twice the drawn width, for instance 140 for a thumbnail 70 wide,
                    // and cropped to fill the frame. The card's icon stands in until the image
                    // arrives, or for good if it fails.
                    auto *picture =
                        new PeoplePicture(image, int(std::lround(2 * thumb.width())), true,
                                          pmu::cardIcon(card), violet, thumb.height() / 2);
                    picture->resize(thumb);
                    content = picture;
                }
                frame->setChild(content);
                frame->fit();
                frame->setClip(true);
                frame->setObjectName(QStringLiteral("tv-pv2-mu-thumb"));
                QStringList subParts;
                const QString &author = card.author;
                // Without an author the joined line is just the period, with no leading separator.
                if (!author.isEmpty())
                    subParts << author;
                subParts << pmu::period(card);
                V2Text *title = people_v2::line(card.title, m.fs(), c.ink, 800);
                title->setObjectName(QStringLiteral("tv-pv2-mu-title"));
                V2Text *sub =
                    people_v2::line(subParts.join(QStringLiteral(" · ")), m.fsS(), c.muted, 600);
                sub->setObjectName(QStringLiteral("tv-pv2-mu-sub"));
                auto *strip = new V2Strip;
                strip->add(frame);
                strip->add(blocks.main(title, sub), 8);
                strip->flex = 1;
                PeopleBlocks::RowArgs row;
                row.cells = strip;
                // The cell is optional; an empty one compares unequal to 0, so a line without
                // focus is not drawn as selected.
                row.selected = cell == 0;
                row.onTap = people_v2::opener(view, &PeopleMuralBoard::openCard, card);
                if (marked) {
                    row.edge = violet;
                    row.bg = c.featuredRow;
                }
                V2Item *item = blocks.row(std::move(row));
                if (marked)
                    item->setObjectName(QStringLiteral("tv-pv2-mu-row-featured"));
                return item;
            };
            lines.append(std::move(line));
        }
        return lines;
    };
    V2Item *featureCard = feature(m, shown);
    V2Item *listBlock = m_blocks.block(m, std::move(list));
    return m_blocks.grid(featureCard, m_blocks.side({{1, listBlock}}), 2.1);
}

// Builds the large card, or an empty notice in the same frame when there is none. The result is a
// slot item that sizes everything inside it; the caller only has to resize that slot.
V2Item *PeopleMuralBoard::feature(const VaduMetrics &m,
                                  const std::optional<people_v2::MuralCard> &card)
{
    const PeoplePalette &c = m_view.c();
    const QColor violet = QColor::fromRgba(people_colors::kViolet);
    QPointer<PeopleV2View> view(&m_view);
    QList<std::function<void()>> cells;
    if (card) {
        const people_v2::MuralCard shown = *card;
        cells.append(people_v2::opener(view, &PeopleMuralBoard::openCard, shown));
    }
    // Registered even without a card, then with no cells. Being on cell 0 means the featured card
    // has the focus, which draws the ring below.
    const bool focused = m_view.staticLine(QStringLiteral("feature"), cells) == 0;

    auto *frame = new V2Box;
    frame->fill = c.surface;
    frame->border = c.line;
    frame->borderWidth = 1;
    frame->radius = 14;
    frame->setClip(true);
    frame->setObjectName(QStringLiteral("tv-pv2-mu-feature"));
    auto *strip = new V2Box(frame);
    strip->fill = violet;

    V2Item *content = nullptr;
    V2Item *picturePane = nullptr;
    if (!card) {
        auto *column = new V2Column;
        column->stretch = false;
        column->alignment = Qt::AlignHCenter;
        column->add(new V2Glyph(
            pmu::kPin, VaduMetrics::clamp(48, m.vw(4.8), 86),
            QColor::fromRgba(m_view.dark() ? pmu::kEmptyGlyphDark : pmu::kEmptyGlyphLight)));
        V2Text *text = people_v2::line(m_view.t(QStringLiteral("mu_empty")),
                                       VaduMetrics::clamp(17.6, m.vw(1.6), 28.8), c.muted, 800,
                                       Qt::AlignHCenter);
        text->setObjectName(QStringLiteral("tv-pv2-mu-feature-empty"));
        column->add(text, 12);
        content = column;
    } else {
        const people_v2::MuralCard &shown = *card;
        // Gaps follow the screen height within limits: at a height of 1000 this is 14, at 1080 it
        // is 15.12, and above about 1143 it stays at 16.
        const qreal g = VaduMetrics::clamp(8, m.h * 1.4 / 100, 16);
        const QMarginsF inset(
            VaduMetrics::clamp(18, m.vw(1.8), 38), VaduMetrics::clamp(16, m.h * 2.6 / 100, 34),
            VaduMetrics::clamp(18, m.vw(1.8), 38), VaduMetrics::clamp(16, m.h * 2.6 / 100, 34));
        // Head line: the icon square and the week.
        const qreal s = VaduMetrics::clamp(44, m.vw(3.6), 68);
        auto *square = new V2Box;
        square->fill = c.violetSoft;
        square->radius = 16;
        // The glyph is only half as wide as the square, so the minimum size is what keeps the
        // square at its full side.
        square->minSize = {s, s};
        square->setChild(new V2Glyph(pmu::cardIcon(shown), s / 2, violet));
        square->fit();
        const people_v2::MuralPage &page = m_view.mural();
        V2Text *weekText =
            people_v2::line(m_view.t(QStringLiteral("mu_k_week")) + QLatin1Char(' ') +
                                page.weekFrom + QStringLiteral("–") + page.weekTo,
                            m.fsS(), violet, 900);
        weekText->flex = 1;
        weekText->setObjectName(QStringLiteral("tv-pv2-mu-week"));
        auto *head = new V2Strip;
        head->add(square);
        head->add(weekText, 14);
        head->flex = 1;

        V2TextStyle titleStyle =
            people_v2::style(VaduMetrics::clamp(27.2, m.vw(3), 54.4), c.heading, 900);
        titleStyle.lineHeight = 1.15;
        auto *title = new PeopleParagraph(shown.title, titleStyle, 3);
        title->setObjectName(QStringLiteral("tv-pv2-mu-feature-title"));
        // Stays null for an empty text, so the column adds neither a body nor the gap before it.
        PeopleParagraph *body = nullptr;
        const QString bodyText = shown.body;
        if (!bodyText.isEmpty()) {
            V2TextStyle bodyStyle = people_v2::style(
                VaduMetrics::clamp(18.4, m.vw(1.75), 33.6),
                QColor::fromRgba(m_view.dark() ? pmu::kBodyDark : pmu::kBodyLight), 700);
            bodyStyle.lineHeight = 1.5;
            // No limit by line count, but fading: the column passes the free height, and the text
            // is cut and faded there.
            body = new PeopleParagraph(bodyText, bodyStyle, 0, true);
            body->setObjectName(QStringLiteral("tv-pv2-mu-feature-body"));
        }
        QList<V2Item *> tiles;
        const QString &contentLang = page.contentLang;
        // Tiles are made only for the other languages; with a content language of "en", blocks for
        // "en" and "de" give one tile. The codes are compared exactly, including case. The card
        // sheet, in contrast, shows every block.
        for (const people_v2::MuralBlock &block : shown.blocks) {
            if (block.lang != contentLang)
                tiles.append(new pmu::Tile(m, c, block));
        }
        // Foot line: author, role, free space, period.
        auto *foot = new V2Strip;
        const QString author = shown.author;
        if (!author.isEmpty()) {
            kjson::Object face;
            face["name"] = kjson::jstr(author);
            face["photo"] = kjson::jstr(shown.photo);
            VaduAvatar::Options options;
            options.ring = QColor::fromRgba(pmu::kAuthorRing);
            foot->add(new V2Wrap(new VaduAvatar(&face, 1.1 * m.av(), options)));
            V2Text *name = people_v2::line(author, m.fsS(), c.sub, 800);
            name->setObjectName(QStringLiteral("tv-pv2-mu-author"));
            foot->add(name, 10);
            foot->space(10);
        }
        // Independent of the author: a card can show a role pill with no name before it.
        if (shown.hasRole) {
            const KToneColors tone = people_v2::toneOf(c, shown.roleTone);
            V2Item *pill = m_blocks.pill(m, shown.roleLabel, tone, {}, m.fsXs());
            pill->setObjectName(QStringLiteral("tv-pv2-mu-role"));
            foot->add(pill);
        }
        // An empty item that takes the spare width and so pushes the period to the right end of
        // the foot line.
        auto *push = new V2Item;
        push->flex = 1;
        foot->add(push);
        auto *periodText = new V2Text(m_view.t(QStringLiteral("mu_period")) + QLatin1Char(' ') +
                                          pmu::period(shown),
                                      people_v2::style(m.fsS(), c.sub, 800, true));
        periodText->setObjectName(QStringLiteral("tv-pv2-mu-period"));
        foot->add(periodText);
        foot->flex = 1;
        content = new pmu::FeatureColumn(head, title, body, tiles, foot, g, inset);
        content->setObjectName(QStringLiteral("tv-pv2-mu-content"));

        const QString image = shown.image;
        if (!image.isEmpty()) {
            // Shown whole rather than cropped; the background set next fills the bands left beside
            // or above and below the image.
            auto *picture = new PeoplePicture(image, pmu::kFeatureWidth, false);
            picture->background =
                QColor::fromRgba(m_view.dark() ? pmu::kPictureDark : pmu::kPictureLight);
            picture->setObjectName(QStringLiteral("tv-pv2-mu-feature-picture"));
            picturePane = picture;
        }
        // Set only with a card, so the empty notice does not react to taps.
        frame->setOnTap(people_v2::opener(view, &PeopleMuralBoard::openCard, shown));
    }
    content->setParentItem(frame);
    if (picturePane)
        picturePane->setParentItem(frame);
    V2Box *ring = nullptr;
    if (focused) {
        // Created after the content and the picture have joined the frame: later siblings are
        // stacked on top, so the ring is not hidden by them.
        ring = new V2Box(frame);
        ring->border = QColor::fromRgba(pmu::kFocusRing);
        ring->borderWidth = 3;
        ring->radius = 14;
        ring->setObjectName(QStringLiteral("tv-pv2-mu-focus"));
    }
    // The captured pointers all belong to the frame, which becomes a child of this slot below, so
    // they live as long as the function that uses them. Picture and ring may be null.
    auto *laid = new pmu::Laid([frame, strip, content, picturePane, ring](V2Item *, QSizeF size) {
        frame->resize(size);
        // The accent strip takes the left 8 px; the remaining width is shared by the picture and
        // the content.
        strip->resize({8, size.height()});
        strip->setPos(0, 0);
        const qreal inner = std::max<qreal>(0, size.width() - 8);
        if (picturePane) {
            // The picture and the content split 95 : 125.
            const qreal left = inner * 95 / 220;
            picturePane->setPos(8, 0);
            picturePane->resize({left, size.height()});
            content->setPos(8 + left, 0);
            content->resize({inner - left, size.height()});
        } else {
            content->setPos(8, 0);
            content->resize({inner, size.height()});
        }
        if (ring) {
            ring->setPos(0, 0);
            ring->resize(size);
        }
    });
    frame->setParentItem(laid);
    laid->setObjectName(QStringLiteral("tv-pv2-mu-feature-slot"));
    return laid;
}

// Shows a card's details in an info sheet: the head repeats icon, title, author and dates, and the
// body has the picture and all text blocks. The list rows and the featured card both open it.
void PeopleMuralBoard::openCard(const people_v2::MuralCard &card)
{
    VaduV2Head head;
    head.icon = pmu::cardIcon(card);
    head.accent = QColor::fromRgba(people_colors::kViolet);
    head.kicker = m_view.t(QStringLiteral("mu_title"));
    head.title = card.title;
    QStringList info;
    const QString &author = card.author;
    if (!author.isEmpty())
        info << author;
    info << m_view.t(QStringLiteral("mu_period")) + QLatin1Char(' ') + card.startsOn +
                QStringLiteral(" – ") + card.endsOn;
    head.lines = {info.join(QStringLiteral(" · "))};
    // Copied out of the card because the function below builds the sheet's parts from them and
    // must not depend on the caller's reference.
    const QString image = card.image;
    const QList<people_v2::MuralBlock> blocks = card.blocks;
    m_blocks.info(std::move(head), [image, blocks](VaduModalKit &) {
        QList<VaduPart> parts;
        if (!image.isEmpty()) {
            // A part creates its items under the given parent and returns the height it takes up,
            // here including 14 px of space below the picture.
            parts.append([image](QGraphicsItem *parent, QSizeF box) -> qreal {
                auto *frame = new V2Box(parent);
                frame->radius = 12;
                frame->setClip(true);
                auto *picture = new PeoplePicture(image, pmu::kFeatureWidth, false);
                picture->setObjectName(QStringLiteral("tv-pv2-mu-sheet-picture"));
                picture->setParentItem(frame);
                // A 16:9 box capped at 300: a width of 480 gives 270, while 640 would give 360 and
                // is held at 300.
                const qreal height = std::min<qreal>(300, box.width() * 9 / 16);
                picture->resize({box.width(), height});
                frame->resize({box.width(), height});
                return height + 14;
            });
        }
        // Without this test an empty list would make the part return -12, because the last gap is
        // subtracted at its end.
        if (!blocks.isEmpty()) {
            parts.append([blocks](QGraphicsItem *parent, QSizeF box) -> qreal {
                // Two columns with 12 px between them: a box of 612 gives tiles of 300 at x = 0
                // and x = 312. An odd last block stays in the left column at the same width.
                const qreal width = std::max<qreal>(0, (box.width() - 12) / 2);
                qreal y = 0;
                for (qsizetype i = 0; i < blocks.size(); i += 2) {
                    QList<V2Box *> run;
                    qreal height = 0;
                    for (qsizetype j = i; j < std::min(blocks.size(), i + 2); ++j) {
                        const people_v2::MuralBlock &block = blocks[j];
                        auto *tile = new V2Box(parent);
                        tile->border = QColor::fromRgba(people_colors::kSheetRule);
                        tile->borderWidth = 1;
                        tile->radius = 12;
                        tile->setObjectName(QStringLiteral("tv-pv2-mu-sheet-tile"));
                        const qreal inner = std::max<qreal>(0, width - 32);
                        auto *badge = new V2Box(tile);
                        badge->fill = QColor::fromRgba(pmu::kSheetBadge);
                        badge->radius = 6;
                        badge->padding = QMarginsF(8, 0, 8, 0);
                        badge->setChild(new V2Text(
                            block.lang.toUpper(),
                            people_v2::style(12.8, QColor::fromRgba(pmu::kSheetBadgeInk), 900)));
                        badge->setPos(16, 12);
                        qreal at = 12 + badge->size().height() + 6;
                        auto *title = new V2Text(
                            block.title,
                            people_v2::style(20, QColor::fromRgba(people_colors::kSheetValue), 800),
                            tile);
                        title->resize({inner, title->size().height()});
                        title->setPos(16, at);
                        at += title->size().height() + 4;
                        V2TextStyle bodyStyle = people_v2::style(
                            16.8, QColor::fromRgba(people_colors::kSheetValue), 400);
                        bodyStyle.lineHeight = 1.6;
                        // Neither shortened nor faded: the sheet is where the whole text can be
                        // read, so the tile grows with it.
                        auto *body = new PeopleParagraph(block.body, bodyStyle, 0, false, tile);
                        body->resize({inner, 0});
                        body->setPos(16, at);
                        at += body->size().height() + 12;
                        tile->resize({width, at});
                        tile->setPos(qreal(j - i) * (width + 12), y);
                        height = std::max(height, at);
                        run.append(tile);
                    }
                    // The row's height is known only after both tiles are filled; then both get
                    // it, so their borders end level.
                    for (V2Box *tile : run)
                        tile->resize({width, height});
                    y += height + 12;
                }
                // Takes back the gap added after the last row. Rows of 100 and 80 make y = 204,
                // and the part reports 192.
                return y - 12;
            });
        }
        return parts;
    });
}
