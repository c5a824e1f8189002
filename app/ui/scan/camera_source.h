#pragma once

#include "core/camera_facing.h"
#include "ui/modules/media_port.h"

#include <QFutureWatcher>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

/// One picture from a camera: a video frame as the device gave it, or an image.
struct KCameraFrame {
    KVideoPicture video;
    QImage image;

    /// The picture as an image; may convert, so it is called off the UI thread.
    [[nodiscard]] QImage toImage() const;
};
Q_DECLARE_METATYPE(KCameraFrame)

/// What a camera source reports of itself.
struct KCameraStatus {
    enum class Torch { Off, On, Unavailable };
    enum class Error { None, PermissionDenied, Unsupported, Other };
    bool initialized = false; ///< a start was attempted
    bool running = false;
    Torch torch = Torch::Unavailable;
    std::optional<int> cameraCount; ///< none: not reported
    Error error = Error::None;
    QString message; ///< the platform's words for an `Other` error
};

/// Where the scan pages' pictures come from (the floor's scan page, the QR scanner kit). The
/// program's source is the platform camera; tests install a factory of their own and feed
/// images. UI thread.
class KCameraSource : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<KCameraSource *(QObject *parent)>;

    using QObject::QObject;

    /// Opens the camera facing `facing` (the default one when none faces that way). A source
    /// that cannot open one emits `failed` instead.
    virtual void start(KCameraFacing facing) = 0;
    /// Stops delivering pictures.
    virtual void stop() = 0;
    /// Holds the pictures back for a while (by default: stops).
    virtual void pause() { stop(); }
    /// Turns the light on or off where there is one.
    virtual void setTorch(bool on) { Q_UNUSED(on); }
    /// What the source reports now (by default: nothing known).
    [[nodiscard]] virtual KCameraStatus status() const { return {}; }

    /// A new source: the installed factory's, else the platform camera.
    [[nodiscard]] static KCameraSource *make(QObject *parent);
    /// Replaces the factory (an empty one restores the platform camera).
    static void setFactory(Factory factory);

Q_SIGNALS:
    void frame(const KCameraFrame &frame);
    /// No camera, or the camera failed or was refused.
    void failed();
    /// `status()` changed.
    void statusChanged();
};

/// The platform camera through the media module: the camera whose position matches the
/// facing, else the default video input, into a video sink.
class KPlatformCamera final : public KCameraSource {
    Q_OBJECT
public:
    explicit KPlatformCamera(QObject *parent = nullptr);
    ~KPlatformCamera() override;

    void start(KCameraFacing facing) override;
    void stop() override;
    void pause() override;
    void setTorch(bool on) override;
    [[nodiscard]] KCameraStatus status() const override;

private:
    std::unique_ptr<KCameraPort> m_camera;
    bool m_initialized = false;
    KCameraStatus::Error m_error = KCameraStatus::Error::None;
    QString m_message;
};

/// Which codes a read looks for.
enum class KCodeFormats { Any, QrOnly };

/// The codes of a picture: the raw text of every code of `formats` zxing-cpp reads in it, in
/// its order (blank ones included). Any thread.
[[nodiscard]] QStringList kReadCodes(const QImage &image, KCodeFormats formats = KCodeFormats::Any);

/// Turns camera pictures into codes off the UI thread, one picture at a time: a picture
/// offered while one is being read is dropped. Each finished read gives the picture (for the
/// preview) and its codes. UI thread for the object; the work runs in the global thread pool.
class KFrameReader final : public QObject {
    Q_OBJECT
public:
    explicit KFrameReader(QObject *parent = nullptr);
    ~KFrameReader() override;

    /// Starts reading `frame` unless a read is running; false when the frame was dropped.
    bool offer(const KCameraFrame &frame);
    [[nodiscard]] bool busy() const { return m_busy; }
    /// The codes the reads look for (any at first).
    void setFormats(KCodeFormats formats) { m_formats = formats; }

    struct Result {
        QImage image;
        QStringList codes;
    };

Q_SIGNALS:
    void read(const QImage &image, const QStringList &codes);

private:
    QFutureWatcher<Result> m_watcher;
    bool m_busy = false;
    KCodeFormats m_formats = KCodeFormats::Any;
};
