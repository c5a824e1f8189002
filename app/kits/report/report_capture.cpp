/*
 * Renders the wrapped window content into a PNG for a problem report. The constructor registers
 * the newest wrapper, and `capture` draws that wrapper, then the widgets floating above it, into
 * one image. Painting stays on the calling thread because widgets may only be used on the UI
 * thread; the finished image goes to a worker for encoding. Failures end in an empty optional,
 * with exceptions also logged.
 */
#include "kits/report/report_capture.h"

#include "kits/report/report_logging.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoro/QCoroFuture>

#include <cmath>

namespace {

constexpr double kMaxRatio = 1.5;

// The QPointer turns null when its wrapper is destroyed. An older wrapper that still exists
// doesn't become current again.
QPointer<VelmarReportCapture> &currentWrapper()
{
    static QPointer<VelmarReportCapture> wrapper;
    return wrapper;
}

/// Draws the widgets that float over the wrapper inside its window (in-window overlays, snack
/// bars): the window's children stacked above the branch that holds the wrapper.
void renderFloating(QPainter &painter, QWidget *wrapper)
{
    QWidget *window = wrapper->window();
    QWidget *branch = wrapper;
    // Climbs to the direct child of the window that contains the wrapper, since only siblings at
    // that level can be compared by stacking order.
    while (branch->parentWidget() && branch->parentWidget() != window)
        branch = branch->parentWidget();
    // The wrapper is itself the window, so it has no siblings to draw.
    if (branch == window)
        return;
    const QPoint origin = wrapper->mapTo(window, QPoint());
    bool above = false;
    // Qt keeps child widgets in stacking order, lowest first, so those found after the branch lie
    // above it.
    for (QObject *object : window->children()) {
        auto *widget = qobject_cast<QWidget *>(object);
        if (!widget)
            continue;
        if (widget == branch) {
            above = true;
            continue;
        }
        if (!above || widget->isWindow() || !widget->isVisible())
            continue;
        // Position relative to the wrapper, which is the image's origin: with the wrapper at (0,
        // 40), a snack bar at (20, 500) is drawn at (20, 460).
        const QPoint offset = widget->mapTo(window, QPoint()) - origin;
        if (!QRect(offset, widget->size()).intersects(wrapper->rect()))
            continue;
        // A see-through overlay (a scrim painted by itself) must not get a filled background.
        QWidget::RenderFlags flags = QWidget::DrawChildren;
        if (widget->autoFillBackground())
            flags |= QWidget::DrawWindowBackground;
        widget->render(&painter, offset, QRegion(), flags);
    }
}

QByteArray encodePng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return {};
    return bytes;
}

} // namespace

VelmarReportCapture::VelmarReportCapture(QWidget *child, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    setObjectName(QStringLiteral("velmar_report_capture"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
    currentWrapper() = this;
}

VelmarReportCapture::~VelmarReportCapture() = default;

VelmarReportCapture *VelmarReportCapture::current()
{
    return currentWrapper().data();
}

QCoro::Task<std::optional<QByteArray>> VelmarReportCapture::capture(double maxSide)
{
    try {
        VelmarReportCapture *wrapper = current();
        if (!wrapper)
            co_return std::nullopt;
        const QSize logical = wrapper->size();
        const int longer = std::max(logical.width(), logical.height());
        if (longer <= 0 || maxSide <= 0)
            co_return std::nullopt;
        // A 1920×1080 wrapper with maxSide 1280 gets a ratio of about 0.667 and a 1280×720 image.
        // An 800×600 one would get 1.6, is held at 1.5 and gives 1200×900.
        const double ratio = std::min(maxSide / longer, kMaxRatio);
        QImage image(QSize(int(std::lround(logical.width() * ratio)),
                           int(std::lround(logical.height() * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            co_return std::nullopt;
        // Enlarging goes through the pixel ratio so that text is drawn sharp; shrinking goes
        // through the painter, as rendering at offsets into an image whose pixel ratio is
        // below 1 draws nothing.
        if (ratio >= 1)
            image.setDevicePixelRatio(ratio);
        // A new QImage holds uninitialised pixels, so it is filled before anything is drawn on it.
        image.fill(wrapper->palette().color(QPalette::Window));
        {
            // The painter has to be gone before the image is moved to the worker, hence the inner
            // scope.
            QPainter painter(&image);
            if (ratio < 1)
                painter.scale(ratio, ratio);
            wrapper->render(&painter, QPoint(), QRegion(),
                            QWidget::DrawWindowBackground | QWidget::DrawChildren);
            renderFloating(painter, wrapper);
        }
        // The wrapper isn't used after this await, so it may be destroyed while the worker
        // encodes.
        QByteArray png = co_await QtConcurrent::run(encodePng, std::move(image));
        if (png.isEmpty())
            co_return std::nullopt;
        co_return png;
    } catch (const std::exception &e) {
        qCWarning(lcReport).noquote() << "[report] captura falhou:" << e.what();
    } catch (...) {
        qCWarning(lcReport).noquote() << "[report] captura falhou";
    }
    co_return std::nullopt;
}
