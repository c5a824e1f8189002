/*
 * Supplies camera pictures and reads the barcodes in them. The platform source emits frame for
 * each picture its video sink receives. A DadiFrameReader that is offered such a frame converts
 * and decodes it on a pool thread, then emits read from its own thread. Its m_busy flag admits one
 * picture at a time, so a fast camera cannot build up a queue.
 */
#include "dadi/dadi_camera.h"

#include <QCamera>
#include <QCameraDevice>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QTimer>
#include <QVideoSink>
#include <QtConcurrent/QtConcurrentRun>

#include <ZXing/ReadBarcode.h>

#include <exception>

namespace {

DadiCameraSource::Factory &dadiCameraFactory()
{
    static DadiCameraSource::Factory factory;
    return factory;
}

} // namespace

QImage DadiCameraFrame::toImage() const
{
    // The image wins when both are set; with neither, the result is a null image, for which
    // dadiReadCodes() returns no codes.
    if (!image.isNull())
        return image;
    return video.isValid() ? video.toImage() : QImage();
}

DadiCameraSource *DadiCameraSource::make(QObject *parent)
{
    if (const Factory &factory = dadiCameraFactory())
        return factory(parent);
    return new DadiPlatformCamera(parent);
}

void DadiCameraSource::setFactory(Factory factory)
{
    dadiCameraFactory() = std::move(factory);
}

DadiPlatformCamera::DadiPlatformCamera(QObject *parent) : DadiCameraSource(parent) {}

DadiPlatformCamera::~DadiPlatformCamera()
{
    // Both senders are cut off first, so stopping the camera cannot raise signals from an object
    // that is being destroyed.
    if (m_sink)
        m_sink->disconnect(this);
    if (m_camera) {
        m_camera->disconnect(this);
        m_camera->stop();
    }
}

void DadiPlatformCamera::start(DadiFacing facing)
{
    stop();
    delete m_camera;
    m_camera = nullptr;
    const QCameraDevice::Position wanted =
        facing == DadiFacing::Front ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
    QCameraDevice device;
    const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
    for (const QCameraDevice &input : inputs) {
        if (input.position() == wanted) {
            device = input;
            break;
        }
    }
    if (device.isNull())
        device = QMediaDevices::defaultVideoInput();
    if (device.isNull()) {
        // Emitted from the event loop, so this signal arrives after start() has returned to its
        // caller.
        QTimer::singleShot(0, this, &DadiCameraSource::failed);
        return;
    }
    // Session and sink are built once and kept; a later start() only swaps the camera, so the sink
    // is connected once.
    if (!m_session) {
        m_session = new QMediaCaptureSession(this);
        m_sink = new QVideoSink(this);
        m_session->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &video) {
            Q_EMIT frame(DadiCameraFrame{video, QImage()});
        });
    }
    m_camera = new QCamera(device, this);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error != QCamera::NoError)
            Q_EMIT failed();
    });
    m_session->setCamera(m_camera);
    m_camera->start();
}

void DadiPlatformCamera::stop()
{
    if (m_camera)
        m_camera->stop();
}

QStringList dadiReadCodes(const QImage &image)
{
    QStringList codes;
    if (image.isNull())
        return codes;
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    // The view borrows the memory of grey, so grey must outlive the read. The row stride is passed
    // because QImage pads its rows to four bytes: a width of 641 gives rows of 644.
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    for (const ZXing::Result &result : results) {
        if (result.isValid())
            codes.append(QString::fromStdWString(result.text()));
    }
    return codes;
}

DadiFrameReader::DadiFrameReader(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this] {
        // Cleared before the signal, so a slot connected to read can offer the next frame at once.
        m_busy = false;
        const Result result = m_watcher.result();
        Q_EMIT read(result.image, result.codes);
    });
}

DadiFrameReader::~DadiFrameReader()
{
    m_watcher.disconnect(this);
    // The read runs on its own copy of the picture; wait so no work outlives the reader.
    m_watcher.waitForFinished();
}

bool DadiFrameReader::offer(const DadiCameraFrame &frame)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_watcher.setFuture(QtConcurrent::run([frame]() {
        Result result;
        result.image = frame.toImage();
        result.codes = dadiReadCodes(result.image);
        return result;
    }));
    return true;
}
