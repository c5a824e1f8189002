// The V2 frame's block card, header, footer and table strips.
#include "kits/tv_frame/v2_view.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "core/timers.h"
#include "kits/tv_frame/chrome.h"
#include "kits/tv_frame/model_view.h"
#include "kits/tv_frame/page_loop.h"
#include "kits/tv_frame/tv_frame_style.h"
#include "ui/theme/motion.h"

#include <QGraphicsEffect>
#include <QPainter>
#include <QPainterPath>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

using tv_frame_style::v2_chrome::kAmber;
using tv_frame_style::v2_chrome::kBlue;
using tv_frame_style::v2_chrome::kGrey;
using tv_frame_style::v2_chrome::kNavy;
using tv_frame_style::v2_chrome::kOutline;
using tv_frame_style::v2_chrome::kRule;
using tv_frame_style::v2_chrome::kStrong;
constexpr int kSlideMs = 550;
constexpr int kBlinkMs = 400;

V2Text *text(const QString &line, qreal size, int weight, QColor color)
{
    V2TextStyle style;
    style.size = size;
    style.weight = weight;
    style.color = color;
    return new V2Text(line, style);
}

/// Paints a sliding lines column from one picture of its lines, taken when first drawn and
/// kept while only the column moves, so a page turn does not lay out and paint every line of
/// the page again on each frame. A change inside the column (a line repainting itself) takes a
/// new picture. Set for the slide only: the lines paint themselves again once it ends.
class V2SlideShot final : public QGraphicsEffect {
public:
    using QGraphicsEffect::QGraphicsEffect;

protected:
    void draw(QPainter *painter) override
    {
        // The frame is drawn at scene scale (1 from 1280 wide), so the item's own coordinates
        // at the painter's pixel ratio give the same pixels as painting the lines.
        QPoint offset;
        const QPixmap shot = sourcePixmap(Qt::LogicalCoordinates, &offset, NoPad);
        painter->drawPixmap(offset, shot);
    }
};

/// The title of a block card with its page number right behind it: the title takes what it
/// needs of the width, at most what the number leaves free, and ends in an ellipsis beyond.
class V2TitleGroup final : public V2Item {
public:
    V2TitleGroup(V2Text *title, V2Item *pageNo) : m_title(title), m_pageNo(pageNo)
    {
        m_title->setParentItem(this);
        m_pageNo->setParentItem(this);
        setSize({naturalWidth(), std::max(title->size().height(), pageNo->size().height())});
        resize(size());
    }
    [[nodiscard]] qreal naturalWidth() const override
    {
        return m_title->naturalWidth() + m_pageNo->size().width();
    }
    bool paintKey(V2PaintKey &key) const override
    {
        key.add(m_size);
        return true;
    }
    void resize(QSizeF size) override
    {
        setSize(size);
        const qreal number = m_pageNo->size().width();
        const qreal title = std::clamp<qreal>(size.width() - number, 0, m_title->naturalWidth());
        m_title->resize({title, m_title->size().height()});
        m_title->setPos(0, (size.height() - m_title->size().height()) / 2);
        m_pageNo->setPos(title, (size.height() - m_pageNo->size().height()) / 2);
    }

private:
    V2Text *m_title;
    V2Item *m_pageNo;
};

} // namespace

// ---- block card

/// Paints a block card from one picture of it at the device's pixels, taken when first drawn
/// and kept until something inside the card changes, so frames that change other parts of
/// the screen do not paint every element of the card again. A picture is reused only at the
/// scale, sub-pixel offset and painter hints it was taken at (else a new one is taken). Any
/// repaint inside the card repaints the whole card, so a card holding an element that repaints
/// itself (a ticking text) turns its picture off and paints directly.
///
/// The view keeps the last picture of each block: a card built again (a rebuild, a board
/// switch, a new answer) whose elements paint the same as the pictured card's, on the same
/// device at the same place and hints, shows that picture without painting anything.
class V2View::CardShot final : public QGraphicsEffect {
public:
    CardShot(V2View *view, QString id, const QGraphicsItem *card)
        : m_view(view), m_id(std::move(id)), m_card(card)
    {
    }

protected:
    void draw(QPainter *painter) override
    {
        const QTransform world = painter->worldTransform();
        const QPaintDevice *device = painter->device();
        const QSize deviceSize(device->width(), device->height());
        const qreal ratio = device->devicePixelRatioF();
        V2PaintKey key;
        const bool keyed = m_view && v2PaintKeyOf(m_card, key);
        if (keyed) {
            const auto found = m_view->m_cardPictures.find(m_id);
            if (found != m_view->m_cardPictures.end() && found->key == key.bytes() &&
                found->world == world && found->hints == painter->renderHints() &&
                found->device == deviceSize && found->ratio == ratio &&
                found->opacity == painter->opacity()) {
                found->build = m_view->m_frame->buildCount();
                drawShot(painter, found->shot, found->offset);
                return;
            }
        }
        const Phase phase{QTransform(world.m11(), world.m12(), world.m21(), world.m22(),
                                     world.dx() - std::floor(world.dx()),
                                     world.dy() - std::floor(world.dy())),
                          painter->renderHints()};
        QPoint offset;
        QPixmap shot = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
        if (shot.cacheKey() != m_shot) {
            m_shot = shot.cacheKey();
            m_phase = phase;
        } else if (!(phase == m_phase)) {
            // The source keeps its picture across moves of whole pixels only and knows nothing
            // of the painter's hints: drop it and take a new one.
            const QSignalBlocker quiet(this);
            setEnabled(false);
            setEnabled(true);
            shot = sourcePixmap(Qt::DeviceCoordinates, &offset, NoPad);
            m_shot = shot.cacheKey();
            m_phase = phase;
        }
        if (m_view) {
            if (keyed) {
                m_view->m_cardPictures.insert(
                    m_id,
                    CardPicture{key.bytes(), world, painter->renderHints(), deviceSize, ratio,
                                painter->opacity(), shot, offset, m_view->m_frame->buildCount()});
            } else {
                m_view->m_cardPictures.remove(m_id);
            }
        }
        drawShot(painter, shot, offset);
    }

private:
    static void drawShot(QPainter *painter, const QPixmap &shot, QPoint offset)
    {
        const QTransform world = painter->worldTransform();
        painter->setWorldTransform(QTransform());
        // In bands of whole rows, as one copy would paint them: Qt's raster engine hands a copy
        // of 96 rows or more to its thread pool and waits there, which costs more than the copy
        // on a busy machine.
        constexpr int kBand = 32;
        const qreal ratio = shot.devicePixelRatio();
        const int rows = shot.height();
        for (int top = 0; top < rows; top += kBand) {
            const QRect band(0, top, shot.width(), std::min(kBand, rows - top));
            painter->drawPixmap(QPointF(offset) + QPointF(0, top / ratio), shot, band);
        }
        painter->setWorldTransform(world);
    }

    struct Phase {
        QTransform transform;
        QPainter::RenderHints hints;
        bool operator==(const Phase &) const = default;
    };
    QPointer<V2View> m_view;
    QString m_id;
    const QGraphicsItem *m_card;
    qint64 m_shot = 0;
    Phase m_phase;
};

class V2View::BlockCard final : public V2Box {
public:
    BlockCard(V2View *view, const VaduMetrics &m, QString count, QString empty, VaduIcon icon,
              QString id, std::function<QList<V2Line>(qreal)> lines, QString title, QColor accent,
              V2BlockOptions options)
        : m_view(view), m_m(m), m_count(std::move(count)), m_empty(std::move(empty)), m_icon(icon),
          m_id(std::move(id)), m_lines(std::move(lines)), m_title(std::move(title)),
          m_accent(accent), m_options(std::move(options))
    {
        takeLook();
        borderWidth = 1;
        radius = 12;
        setClip(true);
        setObjectName(QStringLiteral("tv-v2-block-") + m_id);
        setGraphicsEffect(new CardShot(view, m_id, this));
        for (V2Item *item : kept())
            item->setParentItem(this);
    }

    [[nodiscard]] const QString &id() const { return m_id; }

    /// Takes new parts and lays the card out again at its size (see `V2View::relayBlock`): the
    /// former optional parts go, and lines on show with a content key are handed to the view,
    /// which gives them back to the new lines of the same key, cell and box.
    void relay(V2BlockParts parts)
    {
        const QList<V2Item *> former = kept();
        for (V2Item *item : former)
            item->setParentItem(this);
        m_count = std::move(parts.count);
        m_lines = std::move(parts.lines);
        m_options = std::move(parts.options);
        const QList<V2Item *> now = kept();
        for (V2Item *item : former) {
            if (!now.contains(item))
                delete item;
        }
        for (V2Item *item : now)
            item->setParentItem(this);
        takeLook();
        handOver(true);
        m_relaying = true;
        const auto done = qScopeGuard([this] { m_relaying = false; });
        resize(size());
    }

    /// Puts a view's own header in place of the standard one.
    void placeOwnHeader(V2Item *own, qreal width, qreal top, qreal inset)
    {
        own->setParentItem(this);
        own->resize({width, own->size().height()});
        own->setPos(inset, top);
        m_made.append(own);
    }

    /// Gives the lines on show to the view, which may place them again in the next build: by
    /// their place, or with `keyed` (after a new page) those with a content key by their key,
    /// the others going with the card.
    void handOver(bool keyed = false)
    {
        if (m_view) {
            for (const Shown &line : std::as_const(m_shown)) {
                if (!keyed)
                    m_view->keepLine(m_id, line.line, line.cell, line.size, line.item);
                else if (!line.key.isEmpty())
                    m_view->keepKeyedLine(m_id, line.key, line.cell, line.size, line.item);
            }
        }
        m_shown.clear();
    }

    void resize(QSizeF size) override
    {
        setSize(size);
        for (V2Item *item : kept())
            item->setParentItem(this);
        if (m_view && m_view->m_building)
            handOver();
        m_shown.clear();
        qDeleteAll(m_made);
        m_made.clear();
        m_column = nullptr;
        // Once laid out, the card paints from its picture unless its lines slide (a slide cut
        // short by this layout no longer holds the picture back) or it holds an element that
        // repaints itself: that repaint would take the whole card's picture again.
        bool sliding = false;
        const auto pictureOrNot = qScopeGuard([this, &sliding] {
            if (QGraphicsEffect *shot = graphicsEffect())
                shot->setEnabled(!sliding && wantsPicture());
        });
        if (!m_view || size.width() <= 0 || size.height() <= 0)
            return;
        const VaduMetrics &m = m_m;
        const qreal w = size.width();
        const qreal s = m.h3();
        const std::optional<V2BlockLook> &look = m_options.look;
        const qreal padH = m.tall() ? 12 : 10;
        const qreal padV = look ? (m.tall() ? 7 : 5) : (m.tall() ? 6 : 4);

        auto *bar = new V2Box(this);
        bar->fill = m_accent;
        bar->resize({w, m_options.topWidth});
        m_made.append(bar);
        qreal y = m_options.topWidth;

        // A view's own header: inside the frame, then the lines.
        const qreal inset = m_options.frame ? 1.5 : 0;
        V2Item *own = m_options.header ? m_options.header(w - 2 * inset) : nullptr;
        const qreal pill = m.count() * 1.2 + 4;
        const qreal headerHeight =
            own ? own->size().height() : padV * 2 + std::max({1 + s, s * 1.2, pill});
        const qreal headerTop = y;
        y += headerHeight;
        for (V2Item *item : m_options.above) {
            item->resize({w - 2 * inset, item->size().height()});
            item->setPos(inset, y);
            y += item->size().height();
        }

        // The lines first: the page number follows their layout.
        V2Block &block = m_view->block(m_id);
        const qreal areaHeight = std::max<qreal>(0, size.height() - y - inset);
        QList<V2Line> lines = m_lines ? m_lines(w - 2 * inset) : QList<V2Line>{};
        // A view's own header was made before this layout: a new page count needs a build. So
        // does any part of a build that shows it, except where the card alone is laid out again.
        if (block.layout(std::move(lines), areaHeight) && (!m_relaying || own))
            m_view->rebuild();
        if (own)
            placeOwnHeader(own, w - 2 * inset, headerTop, inset);

        auto *header = own ? nullptr : new V2Box(this);
        if (own) {
            // No standard header.
        } else {
            header->fill = look ? look->headBg : QColor(tv_frame_style::kResizeFillWhiteSmoke);
            header->resize({w, headerHeight});
            header->setPos(0, headerTop);
            m_made.append(header);
            header->bottomRule = look ? look->line : QColor::fromRgba(kRule);
            auto *strip = new V2Strip(header);
            strip->add(new V2Glyph(m_icon, 1 + s, look ? look->icon : QColor::fromRgba(kBlue)));
            auto *title = text(m_title, s, 900,
                               look ? look->heading : QColor(tv_frame_style::kResizeTitleBlack));
            title->setObjectName(QStringLiteral("tv-v2-block-title"));
            if (look) {
                // The page number, or an empty element while the block has one page.
                V2Item *pageNo = nullptr;
                if (block.pageCount() > 1) {
                    auto *label = text(QString::number(block.page + 1) + QStringLiteral(" / ") +
                                           QString::number(block.pageCount()),
                                       m.fsXs(), 800, look->muted);
                    label->setObjectName(QStringLiteral("tv-v2-page-no"));
                    auto *box = new V2Box;
                    box->padding = QMarginsF(10, 0, 0, 0);
                    box->setChild(label);
                    pageNo = box;
                } else {
                    pageNo = new V2Item;
                }
                auto *group = new V2TitleGroup(title, pageNo);
                group->flex = 1;
                strip->add(group, 7);
                bool first = true;
                for (V2Item *item : m_options.headExtra) {
                    strip->add(item, first ? 8 : 0);
                    first = false;
                }
                V2TextStyle countStyle;
                countStyle.size = m.count();
                countStyle.weight = 900;
                countStyle.color = Qt::white;
                countStyle.tabular = true;
                auto *pill = new V2Box;
                pill->fill = m_options.countColor;
                pill->padding = QMarginsF(11, 2, 11, 2);
                pill->setChild(new V2Text(m_count, countStyle));
                pill->radius = pill->size().height() / 2;
                pill->setObjectName(QStringLiteral("tv-v2-count"));
                strip->add(pill, 8);
            } else if (m_options.tail) {
                title->flex = 1;
                strip->add(title, 7);
                for (V2Item *item : *m_options.tail)
                    strip->add(item);
            } else {
                if (m_options.head.isEmpty()) {
                    title->flex = 1;
                    strip->add(title, 7);
                } else {
                    title->resize(
                        {std::min(title->naturalWidth(), m.w * 0.14), title->size().height()});
                    strip->add(title, 7);
                    for (V2Item *item : m_options.head)
                        strip->add(item);
                    auto *push = new V2Item;
                    push->flex = 1;
                    strip->add(push);
                }
                strip->add(v2Count(m, m_count, m_options.countColor));
                if (m_options.pageNo)
                    strip->add(v2PageNo(m, block));
            }
            strip->resize({w - 2 * padH, headerHeight - 2 * padV});
            strip->setPos(padH, padV);
        }

        // The lines area.
        auto *area = new V2Item(this);
        area->setFlag(ItemClipsChildrenToShape);
        area->resize({w - 2 * inset, areaHeight});
        area->setPos(inset, y);
        m_made.append(area);
        if (block.lines.isEmpty()) {
            V2Item *empty = m_options.emptyView ? m_options.emptyView({w - 2 * inset, areaHeight})
                                                : v2Empty(m, m_empty, m_options.emptyIcon);
            empty->setParentItem(area);
            empty->resize({w - 2 * inset, areaHeight});
            block.shownTop = 0;
            return;
        }
        auto *column = new V2Item(area);
        column->setObjectName(QStringLiteral("tv-v2-lines"));
        m_column = column;
        const auto [start, end] = block.range(block.page);
        for (int i = start; i < end; ++i) {
            const V2Line &line = block.lines[i];
            if (!line.builder)
                continue;
            const QSizeF box(w - 2 * inset, line.height);
            const std::optional<int> cell = m_view->cursorCell(m_id, i);
            QGraphicsItem *item =
                m_view->m_building ? m_view->takeLine(m_id, i, cell, box, line.key) : nullptr;
            if (!item)
                item = line.builder(cell, box, column);
            if (!item)
                continue;
            item->setParentItem(column);
            if (auto *element = dynamic_cast<V2Item *>(item); element && element->size() != box)
                element->resize(box);
            item->setPos(0, block.topOf(i));
            m_shown.append(Shown{i, cell, box, line.key, item});
        }
        const qreal target = block.topOf(start);
        const int slide = KMotion::ms(kSlideMs);
        if (slide > 0 && !qFuzzyCompare(block.shownTop + 1, target + 1)) {
            auto *animation = new QVariantAnimation(column);
            animation->setStartValue(-block.shownTop);
            animation->setEndValue(-target);
            animation->setDuration(slide);
            animation->setEasingCurve(QEasingCurve::InOutCubic);
            QObject::connect(animation, &QVariantAnimation::valueChanged, column,
                             [column](const QVariant &value) { column->setY(value.toDouble()); });
            // While the column slides the card changes on every frame: the card paints itself
            // directly and only the column comes from a picture.
            column->setGraphicsEffect(new V2SlideShot);
            sliding = true;
            QObject::connect(animation, &QAbstractAnimation::finished, column, [this, column] {
                column->setGraphicsEffect(nullptr);
                if (graphicsEffect())
                    graphicsEffect()->setEnabled(wantsPicture());
            });
            column->setY(-block.shownTop);
            animation->start(QAbstractAnimation::DeleteWhenStopped);
        } else {
            column->setY(-target);
        }
        block.shownTop = target;
    }

    /// The card draws what a box draws; its elements are its children.
    bool paintKey(V2PaintKey &key) const override
    {
        boxKey(key);
        return true;
    }

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        // The children are clipped to the rounded shape next, which the raster engine works out
        // over the card's whole height on every paint. A paint that reaches neither the rounded
        // corners nor the edges (a ticking figure on a line) clips the same pixels with the
        // card's rectangle, which costs next to nothing.
        m_squareClip = false;
        const std::optional<QRegion> exposed = vaduExposedPixels(*painter);
        const QTransform pixels = vaduDevicePixels(*painter);
        if (!exposed || pixels.type() > QTransform::TxScale) {
            V2Box::paint(painter, option, widget);
            return;
        }
        const QRect card = pixels.mapRect(QRectF(QPointF(), size())).toAlignedRect();
        const int corner = int(std::ceil(radius * std::max(pixels.m11(), pixels.m22()))) + 2;
        const QRect inner = card.adjusted(2, 2, -2, -2);
        const QRect corners[] = {
            QRect(card.left(), card.top(), corner, corner),
            QRect(card.right() + 1 - corner, card.top(), corner, corner),
            QRect(card.left(), card.bottom() + 1 - corner, corner, corner),
            QRect(card.right() + 1 - corner, card.bottom() + 1 - corner, corner, corner)};
        const QRegion reached = *exposed & card;
        m_squareClip = std::all_of(reached.begin(), reached.end(), [&](const QRect &part) {
            return inner.contains(part) &&
                   std::none_of(std::begin(corners), std::end(corners),
                                [&part](const QRect &c) { return c.intersects(part); });
        });
        if (!m_squareClip) {
            V2Box::paint(painter, option, widget);
            return;
        }
        // Under that clip the lines paint every pixel of theirs: where they cover a place with
        // an opaque fill, the card's own drawing would not show, and the card paints the other
        // places alone.
        const QRegion shows = uncovered(*exposed, pixels);
        if (shows == *exposed || gradient || bottomRule || shadow || ring) {
            V2Box::paint(painter, option, widget);
            return;
        }
        // As the box paints itself, over those places alone.
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(fill);
        if (!vaduPaintBox(*painter, QRectF(QPointF(), size()), radius, fill,
                          borderWidth > 0 ? border : QColor(Qt::transparent), borderWidth, &shows))
            V2Box::paint(painter, option, widget);
    }

    /// The places of a paint (`exposed`, in the device pixels `pixels` maps the card onto)
    /// less those that lie inside one line on show which paints over them in full with an
    /// opaque fill (a second's ticking figure on a line): the card's own drawing shows only
    /// in what is left.
    [[nodiscard]] QRegion uncovered(const QRegion &exposed, const QTransform &pixels) const
    {
        if (!m_column || m_column->graphicsEffect() || !m_column->parentItem())
            return exposed;
        // The lines show inside the lines area, which clips them.
        const QGraphicsItem *area = m_column->parentItem();
        const QRect inside =
            vaduWholePixels(pixels, area->mapRectToItem(this, area->boundingRect()));
        QList<QRect> covered;
        for (QGraphicsItem *child : m_column->childItems()) {
            const auto *row = dynamic_cast<const V2Row *>(child);
            if (row && row->isVisible() && row->effectiveOpacity() == 1 && !row->graphicsEffect() &&
                row->currentFill().alpha() == 255) {
                const QRect line =
                    vaduWholePixels(pixels,
                                    row->mapRectToItem(this, QRectF(QPointF(), row->size()))) &
                    inside;
                if (!line.isEmpty())
                    covered.append(line);
            }
        }
        if (covered.isEmpty())
            return exposed;
        QRegion out;
        for (const QRect &part : exposed) {
            if (std::none_of(covered.begin(), covered.end(),
                             [&part](const QRect &line) { return line.contains(part); }))
                out += part;
        }
        return out;
    }

    /// The rounded shape, or the card's rectangle for the clip of the children right after a
    /// paint that reaches only the card's inside (see `paint`).
    [[nodiscard]] QPainterPath shape() const override
    {
        if (std::exchange(m_squareClip, false)) {
            QPainterPath path;
            path.addRect(QRectF(QPointF(), size()));
            return path;
        }
        return V2Box::shape();
    }

    /// Whether `lines` can take the place of the block's lines without a layout: the card is
    /// laid out and still, and the lines keep their number, heights and cells (so every page
    /// starts where it did).
    [[nodiscard]] bool fitsInPlace(const QList<V2Line> &lines) const
    {
        const V2Block *block = m_view ? m_view->findBlock(m_id) : nullptr;
        if (!block || size().isEmpty() || block->lines.size() != lines.size())
            return false;
        // A sliding column paints from its own picture until the slide ends.
        if (m_column && m_column->graphicsEffect())
            return false;
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].height != block->lines[i].height ||
                lines[i].cells.size() != block->lines[i].cells.size())
                return false;
        }
        return true;
    }

    /// Gives the block `lines` (which fit, see `fitsInPlace`): each shown line whose content key
    /// is the same keeps its item, any other is built anew where the old one stood.
    void replaceInPlace(QList<V2Line> lines)
    {
        V2Block &block = m_view->block(m_id);
        bool changed = false;
        for (auto shown = m_shown.begin(); shown != m_shown.end();) {
            const V2Line &line = std::as_const(lines)[shown->line];
            if (!line.key.isEmpty() && line.key == shown->key) {
                ++shown;
                continue;
            }
            changed = true;
            QGraphicsItem *item =
                line.builder ? line.builder(shown->cell, shown->size, m_column) : nullptr;
            if (item) {
                // Painted where the old one was among its neighbours: lines at fractional
                // places share a row of pixels, which the later line paints last.
                item->setParentItem(m_column);
                item->stackBefore(shown->item);
            }
            delete shown->item;
            if (!item) {
                shown = m_shown.erase(shown);
                continue;
            }
            if (auto *element = dynamic_cast<V2Item *>(item);
                element && element->size() != shown->size)
                element->resize(shown->size);
            item->setPos(0, block.topOf(shown->line));
            shown->item = item;
            shown->key = line.key;
            ++shown;
        }
        block.lines = std::move(lines);
        if (!changed)
            return;
        // The card's picture is of the lines it had; a new line may repaint itself. A card that
        // paints directly repaints the new lines' boxes alone; a picture is taken again whole.
        if (QGraphicsEffect *shot = graphicsEffect()) {
            const bool picture = wantsPicture();
            shot->setEnabled(picture);
            if (picture)
                shot->update();
        }
    }

private:
    [[nodiscard]] bool wantsPicture() const { return !holdsSelfRepainting(this); }

    void takeLook()
    {
        fill = m_options.bodyFill ? *m_options.bodyFill
               : m_options.look   ? m_options.look->surface
                                  : QColor(Qt::white);
        border = m_options.frame  ? *m_options.frame
                 : m_options.look ? m_options.look->line
                                  : QColor::fromRgba(kRule);
    }

    [[nodiscard]] QList<V2Item *> kept() const
    {
        QList<V2Item *> out = m_options.above + m_options.head + m_options.headExtra;
        if (m_options.tail)
            out += *m_options.tail;
        return out;
    }

    QPointer<V2View> m_view;
    VaduMetrics m_m;
    QString m_count;
    QString m_empty;
    VaduIcon m_icon;
    QString m_id;
    std::function<QList<V2Line>(qreal)> m_lines;
    QString m_title;
    QColor m_accent;
    V2BlockOptions m_options;
    QList<QGraphicsItem *> m_made;
    struct Shown {
        int line = 0;
        std::optional<int> cell;
        QSizeF size;
        QByteArray key;
        QGraphicsItem *item = nullptr;
    };
    // The lines placed by the last layout (children of the lines column).
    QList<Shown> m_shown;
    // The lines column of the last layout (none while the block shows its empty view).
    V2Item *m_column = nullptr;
    // While `relay` lays the card out again.
    bool m_relaying = false;
    // Set by a paint that reached only the card's inside, for the clip that follows it.
    mutable bool m_squareClip = false;
};

bool V2View::replaceLines(QList<std::pair<QString, QList<V2Line>>> blocks)
{
    QList<BlockCard *> cards;
    cards.reserve(blocks.size());
    for (const auto &[id, lines] : std::as_const(blocks)) {
        BlockCard *found = nullptr;
        for (const QPointer<BlockCard> &card : std::as_const(m_cards)) {
            if (!card || card->id() != id)
                continue;
            // Two cards of one block on show: neither is the block's alone.
            if (found)
                return false;
            found = card;
        }
        if (!found || !found->scene() || !found->fitsInPlace(lines))
            return false;
        cards.append(found);
    }
    for (qsizetype i = 0; i < cards.size(); ++i)
        cards[i]->replaceInPlace(std::move(blocks[i].second));
    return true;
}

void V2View::handOverCards(const QList<QPointer<BlockCard>> &cards, bool keyed)
{
    for (const QPointer<BlockCard> &card : cards) {
        if (card)
            card->handOver(keyed);
    }
}

V2Item *V2View::v2Block(const VaduMetrics &m, const QString &count, const QString &empty,
                        VaduIcon icon, const QString &id,
                        std::function<QList<V2Line>(qreal width)> lines, const QString &title,
                        QColor accent, V2BlockOptions options)
{
    block(id);
    const int flash = options.flash;
    auto *card = new BlockCard(this, m, count, empty, icon, id, std::move(lines), title, accent,
                               std::move(options));
    m_cards.append(card);
    flashBlock(id, flash, card);
    return card;
}

bool V2View::relayBlock(const QString &id,
                        const std::function<V2BlockParts(const VaduMetrics &m)> &make)
{
    const VaduMetrics m = m_frame->metrics();
    // Only over what the last build showed: a build that is due (another size, what lines show
    // changed since) would lay every card out anyway.
    if (!m_loop->hasPage() || QSizeF(m.w, m.h) != m_builtSize || m_builtAge != m_linesAge ||
        m_builtAllAge != m_allLinesAge)
        return false;
    for (const QPointer<BlockCard> &card : std::as_const(m_cards)) {
        if (!card || card->id() != id)
            continue;
        V2BlockParts parts = make(m);
        const int flash = parts.options.flash;
        // The lines handed over wait under the keeper while the card takes them back.
        m_building = true;
        card->relay(std::move(parts));
        dropKeptLines();
        flashBlock(id, flash, card);
        return true;
    }
    return false;
}

void V2View::flashBlock(const QString &id, int flash, V2Box *card)
{
    // One blink per value above 0, also on the card's first build; the values blinked for are
    // remembered per block while the view lives, so a rebuild or a return to the board with
    // the same value stays still.
    auto it = m_flash.find(id);
    if (it == m_flash.end()) {
        if (flash < 1)
            return;
        it = m_flash.insert(id, Flash{});
    }
    Flash &state = *it;
    state.card = card;
    if (flash > 0 && flash != state.last) {
        state.last = flash;
        state.count = 8;
        if (!state.timer) {
            state.timer = KTimers::make(this);
            state.timer->setInterval(std::chrono::milliseconds(kBlinkMs));
            connect(state.timer, &KTimer::timeout, this, [this, id] {
                const auto found = m_flash.find(id);
                if (found == m_flash.end())
                    return;
                Flash &blink = *found;
                --blink.count;
                if (blink.count < 1)
                    blink.timer->stop();
                if (blink.card) {
                    blink.card->setRing(blink.count > 0 && blink.count % 2 == 1
                                            ? std::optional<QColor>(QColor::fromRgba(kAmber))
                                            : std::nullopt);
                }
            });
        }
        state.timer->start();
    }
    card->ringSpread = 5;
    card->setRing(state.count > 0 && state.count % 2 == 1
                      ? std::optional<QColor>(QColor::fromRgba(kAmber))
                      : std::nullopt);
}

V2Item *V2View::v2PageNo(const VaduMetrics &m, const V2Block &block)
{
    if (block.pageCount() < 2)
        return new V2Item;
    auto *label = text(QString::number(block.page + 1) + QStringLiteral(" / ") +
                           QString::number(block.pageCount()),
                       m.fsXs(), 800, QColor::fromRgba(kGrey));
    label->setObjectName(QStringLiteral("tv-v2-page-no"));
    auto *box = new V2Box;
    box->padding = QMarginsF(8, 0, 0, 0);
    box->setChild(label);
    return box;
}

V2Item *V2View::v2Count(const VaduMetrics &m, const QString &label, QColor color)
{
    auto *pill = new V2Box;
    pill->fill = color;
    pill->radius = 999;
    pill->padding = QMarginsF(11, 2, 11, 2);
    pill->setChild(text(label, m.count(), 900, Qt::white));
    pill->radius = pill->size().height() / 2;
    pill->setObjectName(QStringLiteral("tv-v2-count"));
    return pill;
}

V2Item *V2View::v2Empty(const VaduMetrics &m, const QString &label, VaduIcon icon)
{
    const qreal e = m.fsS();
    auto *column = new V2Column;
    column->stretch = false;
    column->alignment = Qt::AlignHCenter;
    column->add(new V2Glyph(icon, e + 2, QColor::fromRgba(kGrey)));
    auto *line = text(label, e, 700, QColor::fromRgba(kGrey));
    line->setAlignment(Qt::AlignHCenter);
    line->setObjectName(QStringLiteral("tv-v2-empty"));
    column->add(line, 8);
    auto *box = new V2Box;
    box->padding = QMarginsF(8, 8, 8, 8);
    box->setChild(column);
    return box;
}

// ---- header

namespace {

/// The header's box. The clock inside it repaints its time every second over the box's
/// gradient, which a gradient fill clipped to that part would step through from the part's own
/// edge (off by a shade from the whole box's): the rounded gradient is drawn once into a
/// picture kept per size, colours and place within the device pixel, and every paint, whole or
/// a part, copies from it; a part wholly inside the box leaves the shadow under it out.
class HeroBox final : public V2Box {
public:
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        if (!paintKept(*painter))
            V2Box::paint(painter, option, widget);
    }

private:
    [[nodiscard]] bool paintKept(QPainter &painter) const
    {
        const QTransform world = painter.combinedTransform();
        if (!gradient || ring || (borderWidth > 0 && border.alpha() > 0) || bottomRule ||
            world.type() > QTransform::TxScale || !painter.device() ||
            painter.device()->devicePixelRatioF() != 1 || painter.opacity() != 1 ||
            painter.compositionMode() != QPainter::CompositionMode_SourceOver)
            return false;
        const QRectF box(QPointF(), m_size);
        // A pixel more around for the anti-aliased edge.
        const QRectF device = world.mapRect(box).adjusted(-1, -1, 1, 1);
        const QPoint origin(int(std::floor(device.left())), int(std::floor(device.top())));
        const QSize size(int(std::ceil(device.right())) - origin.x(),
                         int(std::ceil(device.bottom())) - origin.y());
        // At most a 4K screen's width by a header's height.
        if (size.isEmpty() || qint64(size.width()) * size.height() > 4096LL * 256)
            return false;
        V2PaintKey key;
        for (const qreal value :
             {box.width(), box.height(), radius, gradient->begin.x(), gradient->begin.y(),
              gradient->end.x(), gradient->end.y(), world.m11(), world.m22(),
              world.dx() - origin.x(), world.dy() - origin.y()})
            key.add(value);
        key.add(gradient->from);
        key.add(gradient->to);
        // The headers of the views open at once.
        static auto *kept = new std::vector<std::pair<QByteArray, QImage>>;
        auto found = std::find_if(kept->begin(), kept->end(),
                                  [&key](const auto &entry) { return entry.first == key.bytes(); });
        if (found == kept->end()) {
            if (kept->size() >= 4)
                kept->erase(kept->begin());
            QImage image(size, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter into(&image);
            into.setRenderHint(QPainter::Antialiasing);
            into.setTransform(world * QTransform::fromTranslate(-origin.x(), -origin.y()));
            into.setPen(Qt::NoPen);
            into.setBrush(gradient->over(box));
            into.drawRoundedRect(box, radius, radius);
            into.end();
            kept->emplace_back(key.bytes(), std::move(image));
            found = kept->end() - 1;
        }
        painter.setRenderHint(QPainter::Antialiasing);
        const QPaintEngine *engine = painter.paintEngine();
        const QRegion region = engine ? engine->systemClip() : QRegion();
        if (shadow && !opaqueOver(painter, region))
            vaduPaintShadow(painter, box, radius, *shadow, coversItself());
        painter.save();
        painter.resetTransform();
        // Only the parts repainted (a second's clock): a copy of the whole picture would go
        // through the picture's every pixel. The repainted region lies on the device the
        // painter is redirected to; what is left of the transform is that shift.
        const QTransform shift = painter.deviceTransform();
        const QRect picture(origin, size);
        if (region.isEmpty() || shift.type() > QTransform::TxTranslate) {
            painter.drawImage(origin, found->second);
        } else {
            for (const QRect &rect : region) {
                const QRect part = shift.inverted().mapRect(rect) & picture;
                if (!part.isEmpty())
                    painter.drawImage(part.topLeft(), found->second, part.translated(-origin));
            }
        }
        painter.restore();
        return true;
    }

    /// Whether every part of `region` (device pixels) that this item paints lies at least a
    /// pixel inside the rounded box, where the opaque gradient hides the shadow under it.
    [[nodiscard]] bool opaqueOver(const QPainter &painter, const QRegion &region) const
    {
        const QTransform device = painter.deviceTransform();
        if (region.isEmpty() || device.type() > QTransform::TxScale || !device.isInvertible())
            return false;
        const QRectF box(QPointF(), m_size);
        const qreal r = std::min({radius, box.width() / 2, box.height() / 2});
        const auto inside = [&](QPointF p) {
            if (!box.adjusted(1, 1, -1, -1).contains(p))
                return false;
            const QPointF centre(std::clamp(p.x(), r, box.width() - r),
                                 std::clamp(p.y(), r, box.height() - r));
            const QPointF d = p - centre;
            return std::hypot(d.x(), d.y()) <= r - 1;
        };
        const QTransform back = device.inverted();
        const QRegion mine = region & device.mapRect(boundingRect()).toAlignedRect();
        for (const QRect &rect : mine) {
            const QRectF part = back.mapRect(QRectF(rect));
            if (!inside(part.topLeft()) || !inside(part.topRight()) || !inside(part.bottomLeft()) ||
                !inside(part.bottomRight()))
                return false;
        }
        return true;
    }
};

} // namespace

V2Item *V2View::heroBox(const VaduMetrics &m, QList<V2Item *> children)
{
    auto *box = new HeroBox;
    box->gradient = V2Box::Gradient{QColor::fromRgba(kNavy), QColor::fromRgba(kBlue),
                                    QPointF(-1, -0.4), QPointF(1, 0.4)};
    box->radius = m.tall() ? 14 : 12;
    box->shadow = V2Box::Shadow{
        QColor::fromRgba(tv_frame_style::kHeroBoxShadowDarkSlateBlueAlpha14), QPointF(0, 10), 26};
    const qreal v = m.tall() ? 7 : 5;
    box->padding = QMarginsF(14, v, 14, v);
    auto *strip = new V2Strip;
    for (V2Item *child : children)
        strip->add(child);
    strip->flex = 1;
    box->setChild(strip);
    box->setObjectName(QStringLiteral("tv-v2-hero"));
    return box;
}

QList<V2Item *> V2View::heroLead()
{
    QList<V2Item *> out;
    if (m_host.close) {
        QPointer<V2View> self(this);
        V2Item *back = heroBtn(*Fa::icon(u"arrow-left"), t(QStringLiteral("back")), [self] {
            if (self && self->m_host.close)
                self->m_host.close();
        });
        back->setObjectName(QStringLiteral("tv-v2-back"));
        out << back << v2Gap(12);
    }
    const QString &logo = m_pageHead.logo;
    if (!logo.isEmpty()) {
        auto *box = new V2Box;
        box->fill = Qt::white;
        box->radius = 9;
        box->padding = QMarginsF(4, 4, 4, 4);
        box->setChild(new V2Picture(vaduPhoto(logo), QSizeF(46, 28)));
        box->setObjectName(QStringLiteral("tv-v2-logo"));
        out << box << v2Gap(12);
    }
    return out;
}

V2Item *V2View::heroTitle(const VaduMetrics &m, const QString &kicker, const QString &title)
{
    auto *column = new V2Column;
    V2TextStyle kickerStyle;
    kickerStyle.color = QColor(tv_frame_style::kHeroTitleKickerStyleLightSteelBlue);
    kickerStyle.size = 9.6;
    kickerStyle.weight = 800;
    kickerStyle.letterSpacing = 1.2;
    column->add(new V2Text(kicker, kickerStyle));
    V2TextStyle titleStyle;
    titleStyle.color = Qt::white;
    titleStyle.size = m.h1();
    titleStyle.weight = 800;
    titleStyle.lineHeight = 1.1;
    auto *line = new V2Text(title, titleStyle);
    line->setObjectName(QStringLiteral("tv-v2-title"));
    column->add(line);
    column->flex = 1;
    return column;
}

QList<V2Item *> V2View::heroSide(const VaduMetrics &m, QList<V2Item *> extras)
{
    QList<V2Item *> out;
    auto *face = new VaduClock(m_loop->clockOffsetMs(), m_lang, m.clock(), 10.5);
    // The clock's second is the view's: one timer moves it, the rotation and the live texts.
    face->tickWith(m_ticker);
    m_heroClock = face;
    auto *clock = new V2Wrap(face);
    clock->setObjectName(QStringLiteral("tv-v2-clock"));
    out << clock;
    if (m_host.onLang) {
        out << v2Gap(6);
        static const std::pair<const char *, const char *> kLangs[] = {
            {"jp", "JP"}, {"pt", "PT"}, {"en", "EN"}, {"tl", "TL"}};
        for (const auto &[code, label] : kLangs)
            out << v2Gap(4) << langBtn(QLatin1String(code), QLatin1String(label));
    }
    for (V2Item *extra : extras)
        out << v2Gap(8) << extra;
    return out;
}

V2Item *V2View::heroBtn(VaduIcon icon, const QString &tooltip, std::function<void()> onTap,
                        qreal size)
{
    auto *button = new V2Box;
    button->border = QColor::fromRgba(kOutline);
    button->borderWidth = 1;
    button->radius = 10;
    button->minSize = {size, size};
    button->setChild(new V2Glyph(icon, 17, Qt::white));
    button->setToolTip(tooltip.toHtmlEscaped());
    button->setOnTap(std::move(onTap));
    return button;
}

V2Item *V2View::langBtn(const QString &code, const QString &label)
{
    const bool current = code == m_lang;
    auto *button = new V2Box;
    button->fill = current ? QColor(Qt::white) : QColor(Qt::transparent);
    button->border = QColor::fromRgba(kOutline);
    button->borderWidth = 1;
    button->radius = 8;
    button->padding = QMarginsF(6, 0, 6, 0);
    button->minSize = {30, 26};
    button->setChild(text(label, 10.9, 800, current ? QColor::fromRgba(kNavy) : QColor(Qt::white)));
    button->setObjectName(QStringLiteral("tv-v2-lang-") + code);
    if (!current) {
        QPointer<V2View> self(this);
        button->setOnTap([self, code] {
            if (self && self->m_host.onLang)
                self->m_host.onLang(code);
        });
    }
    return button;
}

// ---- footer

V2TextStyle V2View::footStyle(const VaduMetrics &m)
{
    V2TextStyle style;
    style.color = QColor::fromRgba(kGrey);
    style.weight = 700;
    style.size = m.fsXs();
    return style;
}

QList<V2Item *> V2View::footLead(const VaduMetrics &m)
{
    const bool live = !m_loop->offline();
    const V2TextStyle style = footStyle(m);
    QList<V2Item *> out;
    auto *dot = new V2Wrap(new VaduPulse(live, 9, true));
    dot->setObjectName(QStringLiteral("tv-v2-live-dot"));
    out << dot << v2Gap(6);
    V2TextStyle liveStyle = style;
    liveStyle.weight = 900;
    liveStyle.color = live ? QColor(tv_frame_style::kFootLeadLiveStyleSeaGreen)
                           : QColor(tv_frame_style::kFootLeadLiveStyleLightSlateGray);
    auto *label = new V2Text(t(QStringLiteral("live")), liveStyle);
    label->setObjectName(QStringLiteral("tv-v2-live"));
    out << label << v2Gap(14);
    V2Text *lead = nullptr;
    if (!live) {
        lead = new V2Text(t(QStringLiteral("offline")), style);
    } else {
        lead = new V2Text(
            QList<V2Span>{
                V2Span{t(QStringLiteral("updated")) + QLatin1Char(' '), {}, {}, {}},
                V2Span{m_pageHead.updated, QColor::fromRgba(kStrong), 900, {}},
            },
            style);
    }
    lead->setObjectName(QStringLiteral("tv-v2-updated"));
    out << lead;
    return out;
}

QList<V2Item *> V2View::footHint(const VaduMetrics &m)
{
    const V2TextStyle style = footStyle(m);
    auto *hint = new V2Text(t(QStringLiteral("click_hint")), style);
    hint->setObjectName(QStringLiteral("tv-v2-hint"));
    return {new V2Glyph(*Fa::icon(u"computer-mouse"), style.size + 2, QColor::fromRgba(kGrey)),
            v2Gap(6), hint};
}

V2Strip *V2View::footRow(const VaduMetrics &m, const QString &name)
{
    auto *row = new V2Strip;
    row->setObjectName(name);
    for (V2Item *item : footLead(m))
        row->add(item);
    return row;
}

void V2View::footLegendEnd(V2Strip *legend, const VaduMetrics &m, const QString &text,
                           const V2TextStyle &style, const QString &name, const QString &path)
{
    if (m.tall()) {
        legend->space(4);
        for (V2Item *item : footHint(m))
            legend->add(item);
    }
    if (!host().openUrl)
        return;
    auto *link = new V2Box;
    link->setObjectName(name);
    link->setChild(new V2Text(text, style));
    const QPointer<V2View> self(this);
    link->setOnTap([self, path] {
        if (self && self->host().openUrl)
            self->host().openUrl(path + self->lang());
    });
    legend->add(link, 14);
}

V2Item *V2View::scaledDown(V2Item *item, qreal most)
{
    const qreal natural = item->size().width();
    auto *holder = new V2Item;
    item->setParentItem(holder);
    const qreal scale = natural > most ? most / natural : 1;
    item->setScale(scale);
    holder->resize({natural * scale, item->size().height() * scale});
    return holder;
}

QList<V2Item *> V2View::legendBar(const VaduMetrics &m, QColor color, const QString &label,
                                  std::optional<QColor> ring)
{
    auto *bar = new V2Box;
    bar->fill = color;
    bar->radius = 2;
    bar->minSize = {4, 14};
    bar->fit();
    if (ring) {
        bar->ringSpread = 2;
        bar->setRing(ring);
    }
    auto *box = new V2Box;
    box->padding = QMarginsF(2, 2, 2, 2);
    box->setChild(bar);
    return {box, v2Gap(5), new V2Text(label, footStyle(m)), v2Gap(10)};
}

// ---- tables

V2Item *V2View::v2Cells(QList<V2Item *> cells)
{
    auto *strip = new V2Strip;
    strip->addAll(cells, 8);
    return strip;
}

V2Item *V2View::v2Cols(const VaduMetrics &m, QList<V2Item *> cols)
{
    V2TextStyle style;
    style.color = QColor::fromRgba(kGrey);
    style.weight = 800;
    style.letterSpacing = 0.4;
    style.size = m.fsXs();
    auto *strip = new V2Strip;
    for (V2Item *col : cols) {
        // The strip's text style, as inherited by its column labels.
        if (auto *label = dynamic_cast<V2Text *>(col))
            label->setStyle(style);
    }
    strip->addAll(cols, 8);
    strip->flex = 1;
    auto *box = new V2Box;
    box->centre = false;
    box->padding = m.tall() ? QMarginsF(m.padX() + 4, 3, m.padX(), 3) : QMarginsF(14, 2, 10, 2);
    box->setChild(strip);
    box->bottomRule = QColor::fromRgba(kRule);
    box->setObjectName(QStringLiteral("tv-v2-cols"));
    box->flex = 1;
    return box;
}

// ---- pictures

V2Picture::V2Picture(const QString &url, QSizeF size) : m_url(url)
{
    setSize(size);
    if (!url.isEmpty())
        kDetach(load(), QStringLiteral("loading a TV logo"));
}

void V2Picture::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    if (m_image.isNull())
        return;
    const QSizeF fitted = QSizeF(m_image.size()).scaled(m_size, Qt::KeepAspectRatio);
    const QRectF target(
        QPointF((m_size.width() - fitted.width()) / 2, (m_size.height() - fitted.height()) / 2),
        fitted);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    painter->drawImage(target, m_image);
}

QCoro::Task<void> V2Picture::load()
{
    QPointer<V2Picture> guard(this);
    // Logo links are public: no credentials go with them.
    const KCachedImage provider(m_url, {}, int(m_size.width() * 2));
    try {
        QCoro::Task<QImage> loading = provider.load();
        QImage image = co_await std::move(loading);
        if (!guard)
            co_return;
        m_image = std::move(image);
        update();
    } catch (const KImageError &) {
    }
}
