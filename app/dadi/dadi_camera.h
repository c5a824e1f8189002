#pragma once

#include "core/single_instance.h"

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

/// Which camera the scan page's camera mode opens.
enum class DadiFacing { Back, Front };

/// What the floor's scan page remembers for the rest of the run: the camera mode's camera
/// (back at start) and whether pages open in 2D-reader mode (true at start). Changes are
/// written to the preferences ("dadi_qr_front", "dadi_qr_reader_mode") but never read back,
/// so every run starts with the 2D reader and the back camera. Owned by the composition root;
/// UI thread.
class DadiQrCamera final : public QObject, public KSingleInstance<DadiQrCamera> {
    Q_OBJECT
public:
    explicit DadiQrCamera(QObject *parent = nullptr);

    [[nodiscard]] DadiFacing facing() const { return m_facing; }
    [[nodiscard]] bool readerMode() const { return m_readerMode; }

    /// Sets the camera, then stores "dadi_qr_front" (a failing store is ignored).
    void remember(DadiFacing facing);
    /// Sets the mode, then stores "dadi_qr_reader_mode" (a failing store is ignored).
    void rememberMode(bool readerMode);

private:
    DadiFacing m_facing = DadiFacing::Back;
    bool m_readerMode = true;
};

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
