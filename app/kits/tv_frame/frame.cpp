#include "kits/tv_frame/tv_frame.h"
#include "kits/tv_frame/tv_frame_style.h"

#include <QGraphicsScene>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>

void vaduWholeRepaint(QGraphicsScene &scene)
{
    // The pass is the scene's queued `_q_processDirtyItems`, the slot its items' asks queue (Qt
    // has no public call for it). Queued before the full update, it runs before the view takes
    // that update in and paints: with the whole repaint pending it clears the items' marks and
    // asks nothing of the views. Without that slot nothing runs and the first update repaints
    // as before.
    static const bool hasPass =
        QGraphicsScene::staticMetaObject.indexOfMethod("_q_processDirtyItems()") >= 0;
    if (hasPass)
        QMetaObject::invokeMethod(&scene, "_q_processDirtyItems", Qt::QueuedConnection);
    scene.update();
}

VaduFrame::VaduFrame(QWidget *parent)
    : QGraphicsView(parent), m_scene(new QGraphicsScene(this)), m_root(new QGraphicsWidget)
{
    setScene(m_scene);
    m_scene->addItem(m_root);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                   QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setViewportUpdateMode(QGraphicsView::MinimalViewportUpdate);
    setFocusPolicy(Qt::StrongFocus);
    setBackground(QColor(tv_frame_style::kVaduFrameGhostWhite));
}

VaduFrame::~VaduFrame() = default;

void VaduFrame::setBuilder(Builder builder)
{
    m_builder = std::move(builder);
    rebuild();
}

void VaduFrame::setBeforeClear(std::function<void()> beforeClear)
{
    m_beforeClear = std::move(beforeClear);
}

void VaduFrame::setRemoteKey(std::function<bool(VaduKey)> remoteKey)
{
    m_remoteKey = std::move(remoteKey);
}

void VaduFrame::setBackground(const QColor &color)
{
    setBackgroundBrush(color);
    // An opaque colour covers every pixel the frame paints: the viewport's own fill of its
    // palette beneath it would be painted over at once.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
}

void VaduFrame::drawBackground(QPainter *painter, const QRectF &rect)
{
    const QBrush brush = backgroundBrush();
    if (brush.style() != Qt::SolidPattern) {
        QGraphicsView::drawBackground(painter, rect);
        return;
    }
    // The colour is laid down in bands of whole device pixels: Qt's raster engine hands a fill
    // of 96 rows or more to its thread pool and waits for it there, which on a busy machine
    // costs more than the fill. Each pixel is painted once, as one fill would.
    constexpr int kBand = 64;
    const QRect device = painter->worldTransform().mapRect(rect).toAlignedRect();
    // `rect` bounds what the paint changes: a second's few small places spread over the frame
    // (a clock, a progress bar, a status line) fill only themselves.
    QRegion parts(device);
    const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
    if (const std::optional<QRegion> exposed = vaduExposedPixels(*painter);
        exposed && ratio == 1 && painter->worldTransform().type() <= QTransform::TxScale)
        parts &= *exposed;
    painter->save();
    painter->setWorldTransform(QTransform());
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const QRect &part : parts) {
        for (int top = part.top(); top <= part.bottom(); top += kBand) {
            painter->fillRect(
                QRect(part.left(), top, part.width(), std::min(kBand, part.bottom() + 1 - top)),
                brush);
        }
    }
    painter->restore();
}

void VaduFrame::setLayoutWidth(qreal width)
{
    m_layoutWidth = std::max<qreal>(0, width);
    fitRoot();
}

VaduMetrics VaduFrame::metrics() const
{
    const QSizeF size = m_root->size();
    return {size.width(), size.height()};
}

qreal VaduFrame::scale() const
{
    const qreal w = m_root->size().width();
    return w > 0 ? viewport()->width() / w : 1.0;
}

void VaduFrame::rebuild()
{
    if (m_pending)
        return;
    m_pending = true;
    QTimer::singleShot(0, this, &VaduFrame::flush);
}

void VaduFrame::flush()
{
    if (!m_pending)
        return;
    m_pending = false;
    // The whole frame is painted again.
    vaduWholeRepaint(*m_scene);
    if (m_beforeClear)
        m_beforeClear();
    // The content is the root's children: all of them go, the builder makes them anew.
    const QList<QGraphicsItem *> children = m_root->childItems();
    for (QGraphicsItem *child : children)
        delete child;
    if (m_builder)
        m_builder(m_root, metrics());
    ++m_builds;
    Q_EMIT built();
}

void VaduFrame::fitRoot()
{
    const QSizeF available = viewport()->size();
    QSizeF layout = VaduMetrics::layoutSize(available);
    if (m_layoutWidth > 0) {
        const bool usable = available.width() > 0 && available.height() > 0;
        layout = usable
                     ? QSizeF(m_layoutWidth, available.height() * m_layoutWidth / available.width())
                     : QSizeF();
    }
    if (layout.width() <= 0 || layout.height() <= 0)
        return;
    const bool changed = m_root->size() != layout;
    m_root->resize(layout);
    m_scene->setSceneRect(QRectF(QPointF(0, 0), layout));
    const qreal s = available.width() / layout.width();
    setTransform(QTransform::fromScale(s, s));
    if (changed)
        rebuild();
}

void VaduFrame::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    fitRoot();
}

void VaduFrame::keyPressEvent(QKeyEvent *event)
{
    if (vaduRemoteKeyPress(*event, m_scene, m_remoteKey)) {
        event->accept();
        return;
    }
    QGraphicsView::keyPressEvent(event);
}
