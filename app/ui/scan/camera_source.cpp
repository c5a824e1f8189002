/*
 * Supplies camera pictures and turns them into code texts. KPlatformCamera passes the media port's
 * callbacks on as signals and keeps the last error for status(). KFrameReader takes a frame,
 * converts and decodes it on a pool thread, then emits the picture with its codes from the
 * watcher's finished handler. Frames offered in between are refused rather than queued, so the
 * preview and the codes advance at the pace of decoding.
 */
#include "ui/scan/camera_source.h"

#include "ui/modules/module_loader.h"

#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

#include <ZXing/ReadBarcode.h>

#include <exception>

namespace {

KCameraSource::Factory &cameraFactory()
{
    // Built at the first call, so a factory can be installed at any point of start-up, whatever
    // the order of static initialisation.
    static KCameraSource::Factory factory;
    return factory;
}

} // namespace

QImage KCameraFrame::toImage() const
{
    // A ready image wins over the video. With neither, the result is a null image, for which
    // kReadCodes() returns an empty list.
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

// The port silences the camera before it stops it.
KPlatformCamera::~KPlatformCamera() = default;

void KPlatformCamera::start(KCameraFacing facing)
{
    // The previous port is stopped and destroyed before a new one is requested, so start() also
    // serves to switch the facing. The old error is cleared too, or status() would report it for
    // the new run.
    stop();
    m_camera.reset();
    m_initialized = true;
    m_error = KCameraStatus::Error::None;
    m_message.clear();
    KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media"));
    KCameraPort::Events events;
    events.picture = [this](const KVideoPicture &video) {
        Q_EMIT frame(KCameraFrame{video, QImage()});
    };
    events.error = [this](const QString &words) {
        // The port gives only words, so the kind of error is picked by a case-blind search:
        // "Permission refused" becomes PermissionDenied, "Device busy" becomes Other. Both fields
        // are set before the signals, so a slot that calls status() sees the new error.
        m_error = words.contains(QLatin1String("permission"), Qt::CaseInsensitive) ||
                          words.contains(QLatin1String("denied"), Qt::CaseInsensitive)
                      ? KCameraStatus::Error::PermissionDenied
                      : KCameraStatus::Error::Other;
        m_message = words;
        Q_EMIT failed();
        Q_EMIT statusChanged();
    };
    events.activeChanged = [this] { Q_EMIT statusChanged(); };
    if (media) {
        m_camera = media->camera(this,
                                 facing == KCameraFacing::Front ? KCameraPort::Facing::Front
                                                                : KCameraPort::Facing::Back,
                                 nullptr, false, std::move(events));
    }
    if (!m_camera) {
        // No device at all (or no media module); one that cannot be opened for its access
        // rights reports an error.
        m_error = KCameraStatus::Error::Unsupported;
        // Sent from the event loop, not from inside start(), so a caller that connects right after
        // start() still hears it. With this object as context, nothing is sent if it is destroyed
        // first.
        QTimer::singleShot(0, this, &KCameraSource::failed);
        QTimer::singleShot(0, this, &KCameraSource::statusChanged);
        return;
    }
    m_camera->start();
}

void KPlatformCamera::stop()
{
    // The port is kept after stopping, so status() can still ask it about the light; start()
    // replaces it.
    if (m_camera)
        m_camera->stop();
}

void KPlatformCamera::pause()
{
    stop();
}

void KPlatformCamera::setTorch(bool on)
{
    if (m_camera && m_camera->torchSupported()) {
        m_camera->setTorch(on);
        Q_EMIT statusChanged();
    }
}

KCameraStatus KPlatformCamera::status() const
{
    KCameraStatus out;
    out.initialized = m_initialized;
    out.running = m_camera && m_camera->isActive();
    if (m_camera && m_camera->torchSupported())
        out.torch = m_camera->torchOn() ? KCameraStatus::Torch::On : KCameraStatus::Torch::Off;
    // The count is asked of the module, not of the port, so it is reported even when no camera was
    // opened. Without the module it is 0, not empty.
    if (KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media")))
        out.cameraCount = media->videoInputCount();
    else
        out.cameraCount = 0;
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
    // The view only points into the pixels of grey, so grey has to live until the read ends. The
    // row stride is passed because QImage pads rows to four bytes: a grey picture 638 pixels wide
    // uses 640 bytes a row.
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
        // Cleared before the signal, so a slot may offer the next frame at once. The result is
        // copied out first because that offer replaces the watcher's future.
        m_busy = false;
        const Result result = m_watcher.result();
        Q_EMIT read(result.image, result.codes);
    });
}

KFrameReader::~KFrameReader()
{
    // Cut before the wait, so a reader being destroyed emits no result.
    m_watcher.disconnect(this);
    // The read runs on its own copy of the picture; wait so no work outlives the reader.
    m_watcher.waitForFinished();
}

bool KFrameReader::offer(const KCameraFrame &frame)
{
    if (m_busy)
        return false;
    m_busy = true;
    // The frame and the formats are captured by value, so the worker touches no member. A
    // setFormats() call during a read applies from the next accepted frame.
    m_watcher.setFuture(QtConcurrent::run([frame, formats = m_formats]() {
        Result result;
        result.image = frame.toImage();
        result.codes = kReadCodes(result.image, formats);
        return result;
    }));
    return true;
}
