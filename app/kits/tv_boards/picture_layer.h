#pragma once

#include "kits/tv_frame/tv_frame.h"

#include <QImage>
#include <QPointer>
#include <QSet>
#include <QTransform>

/// A layer of a board's canvas that is shown again and again unchanged (a kept page of cards):
/// while it is `kept`, its content (the children of `content()`) is painted once into a
/// picture at device pixels, together with what its top-level item (the canvas) paints under
/// it, and every later
/// paint is one copy of that picture. The content is then hidden from the scene (so showing
/// and hiding the layer costs the same however many items it holds) and not painted item by
/// item: the live items (`addLive`) are painted over the picture by stand-ins of their own,
/// which repaint only their own boxes. The picture is made again when the layer's place or scale on
/// the device, the device pixel ratio or its area change, and after `invalidate()`, which the owner
/// calls whenever something of the content or under it looks different (a picture that loaded, a
/// new build of the canvas). Not kept (the start), the content paints as any items do. Pictures are
/// made within a budget shared by all layers (past it, a layer paints its content straight). UI
/// thread.
namespace tvb {

class PictureLayer final : public V2Item {
    Q_OBJECT
public:
    explicit PictureLayer(QGraphicsItem *parent = nullptr);
    ~PictureLayer() override;

    /// Where the owner puts the layer's items.
    [[nodiscard]] V2Item *content() const { return m_content; }
    /// Whether the content is painted from the picture.
    [[nodiscard]] bool kept() const { return m_kept; }
    void setKept(bool kept);
    /// An item of the content that changes on its own (an elapsed time): left out of the
    /// picture and painted over it, in its place, clip and opacity, by the stand-in this
    /// returns. Calling `update()` on the stand-in repaints the item there. The item stays
    /// where it is in the content.
    QGraphicsObject *addLive(QGraphicsObject *item);
    /// Forgets the picture: the next paint makes it again.
    void invalidate();
    [[nodiscard]] bool hasPicture() const { return !m_picture.isNull(); }
    /// How often a picture has been made (tests, benchmarks).
    [[nodiscard]] int pictures() const { return m_pictures; }

    void resize(QSizeF size) override;
    /// What the layer paints: the content's box inside the clips of the layer's ancestors.
    [[nodiscard]] QRectF boundingRect() const override { return m_bounds; }
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *widget) override;

    /// How far past their boxes items may paint (canvas units).
    static constexpr qreal kBleed = 4;
    /// The bytes all layers' pictures may take together.
    static constexpr qint64 kBudget = qint64(96) << 20;

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override;

private:
    /// Takes the box the picture covers (in the layer's coordinates): the content's painted box
    /// inside the clips of `parent` and its ancestors.
    void fit(const QGraphicsItem *parent);
    void makePicture(QPainter &painter, QWidget *widget, const QRectF &area);
    void drop();

    V2Item *m_content;
    QList<QPointer<QGraphicsObject>> m_stand;
    QSet<const QGraphicsItem *> m_live;
    QRectF m_bounds;
    bool m_kept = false;
    QImage m_picture;
    /// What the picture was made for: the layer's world transform, the ratio, the area.
    QTransform m_world;
    qreal m_ratio = 0;
    QRectF m_area;
    /// The picture's top left in device pixels.
    QPoint m_origin;
    int m_pictures = 0;
};

} // namespace tvb
