#include "kits/tv_boards/picture_layer.h"

#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPainter>
#include <QPainterPath>
#include <QStyleOptionGraphicsItem>

#include <cmath>

namespace tvb_picture_layer {

/// The bytes of all layers' pictures.
qint64 &usedBytes()
{
    static qint64 used = 0;
    return used;
}

/// A path that is exactly an upright rectangle (as a rectangle's shape is built): clipped to
/// as a rectangle, as the scene does.
bool pathRect(const QPainterPath &path, QRectF &rect)
{
    if (path.elementCount() != 5 || !path.elementAt(0).isMoveTo())
        return false;
    for (int i = 1; i < 5; ++i) {
        if (!path.elementAt(i).isLineTo())
            return false;
    }
    const qreal x1 = path.elementAt(0).x;
    const qreal y1 = path.elementAt(0).y;
    const qreal x2 = path.elementAt(1).x;
    const qreal y2 = path.elementAt(2).y;
    if (path.elementAt(1).y != y1 || path.elementAt(2).x != x2 || path.elementAt(3).x != x1 ||
        path.elementAt(3).y != y2 || path.elementAt(4).x != x1 || path.elementAt(4).y != y1)
        return false;
    rect.setCoords(x1, y1, x2, y2);
    return true;
}

/// Clips the painter (in the item's coordinates) to the item's shape.
void clipTo(QPainter &painter, const QGraphicsItem *item)
{
    const QPainterPath shape = item->shape();
    QRectF rect;
    if (pathRect(shape, rect))
        painter.setClipRect(rect, Qt::IntersectClip);
    else
        painter.setClipPath(shape, Qt::IntersectClip);
}

/// Scene to the painter's world as the view paints `item`: the view's transform when the
/// painter paints the view, else what the painter's transform says.
QTransform viewBase(const QPainter &painter, const QGraphicsItem *item, const QWidget *widget)
{
    if (widget) {
        if (const auto *view = qobject_cast<const QGraphicsView *>(widget->parentWidget());
            view && view->scene() == item->scene())
            return view->viewportTransform();
    }
    return item->sceneTransform().inverted() * painter.worldTransform();
}

/// One painting of a tree of items, as the scene paints them: stacking order, opacity, the
/// clips of items that clip their children, each item's paint between a save and a restore.
struct Pass {
    QPainter &painter;
    /// Scene to the painter's world.
    QTransform base;
    QWidget *widget = nullptr;
    /// Items left out with their children (the live ones).
    const QSet<const QGraphicsItem *> *skip = nullptr;
    /// Items wholly outside it are left out (scene coordinates; null: none).
    QRectF scene{};
    /// Where the painting ends: the layer, whose content is painted in its place.
    const QGraphicsItem *stop = nullptr;
    /// The layer's content, painted though it is hidden while the layer is kept.
    QGraphicsItem *content = nullptr;
    bool stopped = false;
};

void paintTree(Pass &pass, QGraphicsItem *item, qreal parentOpacity);

void paintItem(Pass &pass, QGraphicsItem *item, qreal opacity)
{
    if ((item->flags() & QGraphicsItem::ItemHasNoContents) ||
        (!pass.scene.isNull() && !item->sceneBoundingRect().intersects(pass.scene)))
        return;
    QPainter &painter = pass.painter;
    painter.save();
    painter.setWorldTransform(item->sceneTransform() * pass.base);
    if (item->flags() & QGraphicsItem::ItemClipsToShape)
        clipTo(painter, item);
    painter.setOpacity(opacity);
    QStyleOptionGraphicsItem option;
    option.exposedRect = item->boundingRect();
    option.rect = option.exposedRect.toAlignedRect();
    item->paint(&painter, &option, pass.widget);
    painter.restore();
}

void paintTree(Pass &pass, QGraphicsItem *item, qreal parentOpacity)
{
    // Painted from the top down, an item shows unless it is hidden itself.
    if (pass.stopped || (item != pass.content && !item->isVisibleTo(item->parentItem())) ||
        (pass.skip && pass.skip->contains(item)))
        return;
    const QGraphicsItem::GraphicsItemFlags flags = item->flags();
    const qreal opacity = (flags & QGraphicsItem::ItemIgnoresParentOpacity)
                              ? item->opacity()
                              : parentOpacity * item->opacity();
    if (item == pass.stop) {
        if (pass.content)
            paintTree(pass, pass.content, opacity);
        pass.stopped = true;
        return;
    }
    if (opacity < 0.001)
        return;
    if (!pass.scene.isNull() && !item->isAncestorOf(pass.stop ? pass.stop : item)) {
        const QRectF box =
            item->sceneBoundingRect() | item->mapRectToScene(item->childrenBoundingRect());
        if (!box.intersects(pass.scene))
            return;
    }
    const QList<QGraphicsItem *> children = item->childItems();
    const qreal childOpacity =
        (flags & QGraphicsItem::ItemDoesntPropagateOpacityToChildren) ? parentOpacity : opacity;
    const bool clips = (flags & QGraphicsItem::ItemClipsChildrenToShape) && !children.isEmpty();
    qsizetype i = 0;
    const auto paintChildren = [&](bool behind) {
        QPainter &painter = pass.painter;
        if (clips) {
            painter.save();
            painter.setWorldTransform(item->sceneTransform() * pass.base);
            clipTo(painter, item);
        }
        for (; i < children.size() && !pass.stopped; ++i) {
            if (behind && !(children[i]->flags() & QGraphicsItem::ItemStacksBehindParent))
                break;
            paintTree(pass, children[i], childOpacity);
        }
        if (clips)
            painter.restore();
    };
    if (!children.isEmpty() && (children.first()->flags() & QGraphicsItem::ItemStacksBehindParent))
        paintChildren(true);
    if (!pass.stopped)
        paintItem(pass, item, opacity);
    if (i < children.size() && !pass.stopped)
        paintChildren(false);
}

/// What paints a live item of the content over the picture, in the item's place, with the
/// clips of its ancestors in the content and their opacity.
class Stand final : public QGraphicsObject {
public:
    Stand(QGraphicsObject *source, tvb::PictureLayer *layer)
        : QGraphicsObject(layer), m_source(source), m_content(layer->content()),
          m_box(source->boundingRect())
    {
        setAcceptedMouseButtons(Qt::NoButton);
        setTransform(source->itemTransform(layer));
        setZValue(1);
        qreal opacity = 1;
        for (QGraphicsItem *at = source; at && at != layer->content(); at = at->parentItem()) {
            opacity *= at->opacity();
            if (at != source && (at->flags() & QGraphicsItem::ItemClipsChildrenToShape))
                m_clips.prepend(at);
        }
        setOpacity(opacity);
    }
    [[nodiscard]] QRectF boundingRect() const override { return m_box; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override
    {
        if (!m_source || !m_source->isVisibleTo(m_content))
            return;
        const QTransform base = viewBase(*painter, this, widget);
        for (const QGraphicsItem *clip : std::as_const(m_clips)) {
            painter->setWorldTransform(clip->sceneTransform() * base);
            clipTo(*painter, clip);
        }
        painter->setWorldTransform(m_source->sceneTransform() * base);
        if (m_source->flags() & QGraphicsItem::ItemClipsToShape)
            clipTo(*painter, m_source);
        m_source->paint(painter, option, widget);
    }

private:
    QPointer<QGraphicsObject> m_source;
    const QGraphicsItem *m_content;
    QRectF m_box;
    /// The source's ancestors in the content that clip their children, outermost first.
    QList<const QGraphicsItem *> m_clips;
};

} // namespace tvb_picture_layer

namespace tpl = tvb_picture_layer;

tvb::PictureLayer::PictureLayer(QGraphicsItem *parent) : V2Item(parent), m_content(new V2Item(this))
{
    setAcceptedMouseButtons(Qt::NoButton);
    m_content->setAcceptedMouseButtons(Qt::NoButton);
}

tvb::PictureLayer::~PictureLayer()
{
    drop();
}

void tvb::PictureLayer::setKept(bool kept)
{
    if (kept == m_kept)
        return;
    m_kept = kept;
    if (!kept)
        drop();
    // Kept, the content is hidden from the scene (showing and hiding the layer then touches
    // the layer and the stand-ins alone), the stand-ins paint the live items and the layer's
    // own paint the rest.
    m_content->setVisible(!kept);
    for (const QPointer<QGraphicsObject> &stand : std::as_const(m_stand)) {
        if (stand)
            stand->setVisible(kept);
    }
    update();
}

QGraphicsObject *tvb::PictureLayer::addLive(QGraphicsObject *item)
{
    auto *stand = new tpl::Stand(item, this);
    stand->setVisible(m_kept);
    m_stand.append(stand);
    m_live.insert(item);
    invalidate();
    return stand;
}

void tvb::PictureLayer::invalidate()
{
    if (m_picture.isNull())
        return;
    drop();
    update();
}

void tvb::PictureLayer::drop()
{
    tpl::usedBytes() -= m_picture.sizeInBytes();
    m_picture = QImage();
}

void tvb::PictureLayer::resize(QSizeF size)
{
    setSize(size);
    fit(parentItem());
}

QVariant tvb::PictureLayer::itemChange(GraphicsItemChange change, const QVariant &value)
{
    // Fitted to the new parent before the layer joins its scene (no repaint of a wider box).
    if (change == ItemParentChange)
        fit(value.value<QGraphicsItem *>());
    return V2Item::itemChange(change, value);
}

void tvb::PictureLayer::fit(const QGraphicsItem *parent)
{
    prepareGeometryChange();
    // The content's shadows reach past the layer's box, and their soft ends a little past
    // their items' boxes; what the ancestors clip away is never painted.
    m_bounds = (QRectF(QPointF(), m_size) | m_content->childrenBoundingRect())
                   .adjusted(-kBleed, -kBleed, kBleed, kBleed);
    for (const QGraphicsItem *at = parent; at; at = at->parentItem()) {
        if (at->flags() & ItemClipsChildrenToShape)
            m_bounds &= at->mapRectToItem(parent, at->shape().boundingRect()).translated(-pos());
    }
    invalidate();
}

void tvb::PictureLayer::makePicture(QPainter &painter, QWidget *widget, const QRectF &box)
{
    drop();
    const QTransform world = painter.worldTransform();
    const qreal ratio = painter.device()->devicePixelRatio();
    const QRectF shown = world.mapRect(box);
    const QPoint from(int(std::floor(shown.left() * ratio)), int(std::floor(shown.top() * ratio)));
    const QPoint to(int(std::ceil(shown.right() * ratio)), int(std::ceil(shown.bottom() * ratio)));
    const QSize pixels(to.x() - from.x(), to.y() - from.y());
    const qint64 bytes = qint64(pixels.width()) * pixels.height() * 4;
    if (pixels.isEmpty() || tpl::usedBytes() + bytes > kBudget)
        return;
    QImage picture(pixels, QImage::Format_ARGB32_Premultiplied);
    picture.setDevicePixelRatio(ratio);
    const auto *view =
        widget ? qobject_cast<const QGraphicsView *>(widget->parentWidget()) : nullptr;
    const QBrush background = view ? view->backgroundBrush() : QBrush();
    picture.fill(background.style() == Qt::SolidPattern ? background.color()
                                                        : QColor(Qt::transparent));
    {
        QPainter onto(&picture);
        onto.setRenderHints(painter.renderHints());
        // The view's own transform moved to the picture's corner: every item lands on the
        // picture's pixels as it lands on the device's.
        tpl::Pass pass{onto, tpl::viewBase(painter, this, widget) *
                                 QTransform::fromTranslate(-from.x() / ratio, -from.y() / ratio)};
        pass.widget = widget;
        pass.skip = &m_live;
        // A little more: what paints the picture's edge pixels.
        pass.scene = mapRectToScene(box.adjusted(-kBleed, -kBleed, kBleed, kBleed));
        pass.stop = this;
        pass.content = m_content;
        tpl::paintTree(pass, topLevelItem(), 1.0);
    }
    m_picture = std::move(picture);
    tpl::usedBytes() += m_picture.sizeInBytes();
    m_world = world;
    m_ratio = ratio;
    m_area = box;
    m_origin = from;
    ++m_pictures;
}

void tvb::PictureLayer::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget)
{
    if (!m_kept)
        return;
    const QRectF box = m_bounds;
    if (box.isEmpty())
        return;
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 0;
    const bool copied = painter->worldTransform().type() <= QTransform::TxScale && ratio > 0 &&
                        painter->opacity() >= 1 &&
                        painter->compositionMode() == QPainter::CompositionMode_SourceOver;
    if (copied && (m_picture.isNull() || painter->worldTransform() != m_world || ratio != m_ratio ||
                   box != m_area))
        makePicture(*painter, widget, box);
    if (!copied || m_picture.isNull()) {
        // Straight: the content as the scene would paint it (the live items by their stand-ins).
        tpl::Pass pass{*painter, tpl::viewBase(*painter, this, widget)};
        pass.widget = widget;
        pass.skip = &m_live;
        pass.content = m_content;
        painter->save();
        tpl::paintTree(pass, m_content, painter->opacity());
        painter->restore();
        return;
    }
    painter->save();
    painter->resetTransform();
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPointF(m_origin) / ratio, m_picture);
    painter->restore();
}
