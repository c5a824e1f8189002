#include "ui/scan/camera_source.h"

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

KCameraSource::Factory &cameraFactory()
{
    static KCameraSource::Factory factory;
    return factory;
}

} // namespace

QImage KCameraFrame::toImage() const
{
    if (!image.isNull())
        return image;
    return video.isValid() ? video.toImage() : QImage();
}

KCameraSource *KCameraSource::make(QObject *parent)
{
    if (const Factory &factory = cameraFactory())
        return factory(parent);
    return new KPlatformCamera(parent);
}

void KCameraSource::setFactory(Factory factory)
{
    cameraFactory() = std::move(factory);
}

KPlatformCamera::KPlatformCamera(QObject *parent) : KCameraSource(parent) {}

KPlatformCamera::~KPlatformCamera()
{
    if (m_sink)
        m_sink->disconnect(this);
    if (m_camera) {
        m_camera->disconnect(this);
        m_camera->stop();
    }
}

void KPlatformCamera::start(KCameraFacing facing)
{
    stop();
    delete m_camera;
    m_camera = nullptr;
    const QCameraDevice::Position wanted =
        facing == KCameraFacing::Front ? QCameraDevice::FrontFace : QCameraDevice::BackFace;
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
    m_initialized = true;
    m_error = KCameraStatus::Error::None;
    m_message.clear();
    if (device.isNull()) {
        // No device at all; one that cannot be opened for its access rights reports an error.
        m_error = KCameraStatus::Error::Unsupported;
        QTimer::singleShot(0, this, &KCameraSource::failed);
        QTimer::singleShot(0, this, &KCameraSource::statusChanged);
        return;
    }
    if (!m_session) {
        m_session = new QMediaCaptureSession(this);
        m_sink = new QVideoSink(this);
        m_session->setVideoSink(m_sink);
        connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &video) {
            Q_EMIT frame(KCameraFrame{video, QImage()});
        });
    }
    m_camera = new QCamera(device, this);
    connect(m_camera, &QCamera::errorOccurred, this, [this](QCamera::Error error) {
        if (error == QCamera::NoError)
            return;
        const QString words = m_camera->errorString();
        m_error = words.contains(QLatin1String("permission"), Qt::CaseInsensitive) ||
                          words.contains(QLatin1String("denied"), Qt::CaseInsensitive)
                      ? KCameraStatus::Error::PermissionDenied
                      : KCameraStatus::Error::Other;
        m_message = words;
        Q_EMIT failed();
        Q_EMIT statusChanged();
    });
    connect(m_camera, &QCamera::activeChanged, this, &KCameraSource::statusChanged);
    m_session->setCamera(m_camera);
    m_camera->start();
}

void KPlatformCamera::stop()
{
    if (m_camera)
        m_camera->stop();
}

void KPlatformCamera::pause()
{
    stop();
}

void KPlatformCamera::setTorch(bool on)
{
    if (m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn)) {
        m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
        Q_EMIT statusChanged();
    }
}

KCameraStatus KPlatformCamera::status() const
{
    KCameraStatus out;
    out.initialized = m_initialized;
    out.running = m_camera && m_camera->isActive();
    if (m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn))
        out.torch = m_camera->torchMode() == QCamera::TorchOn ? KCameraStatus::Torch::On
                                                              : KCameraStatus::Torch::Off;
    out.cameraCount = int(QMediaDevices::videoInputs().size());
    out.error = m_error;
    out.message = m_message;
    return out;
}

QStringList kReadCodes(const QImage &image, KCodeFormats formats)
{
    QStringList codes;
    if (image.isNull())
        return codes;
    const QImage grey = image.format() == QImage::Format_Grayscale8
                            ? image
                            : image.convertToFormat(QImage::Format_Grayscale8);
    const ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(),
                                ZXing::ImageFormat::Lum, int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setTryHarder(true);
    if (formats == KCodeFormats::QrOnly)
        hints.setFormats(ZXing::BarcodeFormat::QRCode);
    const ZXing::Results results = ZXing::ReadBarcodes(view, hints);
    for (const ZXing::Result &result : results) {
        if (result.isValid())
            codes.append(QString::fromStdWString(result.text()));
    }
    return codes;
}

KFrameReader::KFrameReader(QObject *parent) : QObject(parent)
{
    connect(&m_watcher, &QFutureWatcher<Result>::finished, this, [this] {
        m_busy = false;
        const Result result = m_watcher.result();
        Q_EMIT read(result.image, result.codes);
    });
}

KFrameReader::~KFrameReader()
{
    m_watcher.disconnect(this);
    // The read runs on its own copy of the picture; wait so no work outlives the reader.
    m_watcher.waitForFinished();
}

bool KFrameReader::offer(const KCameraFrame &frame)
{
    if (m_busy)
        return false;
    m_busy = true;
    m_watcher.setFuture(QtConcurrent::run([frame, formats = m_formats]() {
        Result result;
        result.image = frame.toImage();
        result.codes = kReadCodes(result.image, formats);
        return result;
    }));
    return true;
}
