#pragma once

#include "dadi/model/dadi_qr_camera.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVideoFrame>

#include <functional>

class QCamera;
class QMediaCaptureSession;
class QVideoSink;

/// One picture from a camera: a video frame as the device gave it, or an image.
struct DadiCameraFrame {
    QVideoFrame video;
    QImage image;

    /// The picture as an image; may convert, so it is called off the UI thread.
    [[nodiscard]] QImage toImage() const;
};
Q_DECLARE_METATYPE(DadiCameraFrame)

/// Where the scan page's pictures come from. The program's source is the platform camera;
/// tests install a factory of their own and feed images. UI thread.
class DadiCameraSource : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<DadiCameraSource *(QObject *parent)>;

    using QObject::QObject;

    /// Opens the camera facing `facing` (the default one when none faces that way). A source
    /// that cannot open one emits `failed` instead.
    virtual void start(DadiFacing facing) = 0;
    /// Stops delivering pictures.
    virtual void stop() = 0;

    /// A new source: the installed factory's, else the platform camera.
    [[nodiscard]] static DadiCameraSource *make(QObject *parent);
    /// Replaces the factory (an empty one restores the platform camera).
    static void setFactory(Factory factory);

Q_SIGNALS:
    void frame(const DadiCameraFrame &frame);
    /// No camera, or the camera failed or was refused.
    void failed();
};

/// The platform camera through Qt Multimedia: the camera whose position matches the facing,
/// else the default video input, into a video sink.
class DadiPlatformCamera final : public DadiCameraSource {
    Q_OBJECT
public:
    explicit DadiPlatformCamera(QObject *parent = nullptr);
    ~DadiPlatformCamera() override;

    void start(DadiFacing facing) override;
    void stop() override;

private:
    QCamera *m_camera = nullptr;
    QMediaCaptureSession *m_session = nullptr;
    QVideoSink *m_sink = nullptr;
};

/// The codes of a picture: the raw text of every barcode zxing-cpp reads in it, in its order
/// (blank ones included). Any thread.
[[nodiscard]] QStringList dadiReadCodes(const QImage &image);

/// Turns camera pictures into codes off the UI thread, one picture at a time: a picture
/// offered while one is being read is dropped. Each finished read gives the picture (for the
/// preview) and its codes. UI thread for the object; the work runs in the global thread pool.
class DadiFrameReader final : public QObject {
    Q_OBJECT
public:
    explicit DadiFrameReader(QObject *parent = nullptr);
    ~DadiFrameReader() override;

    /// Starts reading `frame` unless a read is running; false when the frame was dropped.
    bool offer(const DadiCameraFrame &frame);
    [[nodiscard]] bool busy() const { return m_busy; }

    struct Result {
        QImage image;
        QStringList codes;
    };

Q_SIGNALS:
    void read(const QImage &image, const QStringList &codes);

private:
    QFutureWatcher<Result> m_watcher;
    bool m_busy = false;
};
