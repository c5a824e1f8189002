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

QPointer<VelmarReportCapture> &currentWrapper()
{
    static QPointer<VelmarReportCapture> wrapper;
    return wrapper;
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
        const double ratio = std::min(maxSide / longer, kMaxRatio);
        QImage image(QSize(int(std::lround(logical.width() * ratio)),
                           int(std::lround(logical.height() * ratio))),
                     QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            co_return std::nullopt;
        image.setDevicePixelRatio(ratio);
        image.fill(wrapper->palette().color(QPalette::Window));
        wrapper->render(&image);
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
