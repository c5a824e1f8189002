#pragma once

#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>
#include <QUrl>
#include <QtPlugin>

#include <functional>
#include <memory>

class QIODevice;
class QWidget;

/// The media module ("media"): sound, video, the microphone and cameras through Qt Multimedia,
/// which the program loads only when one of them is first used (module_loader.h). Every type
/// here is the program's or Qt Core's and Gui's; the module's objects are Qt Multimedia's own
/// (`object()`), children of the parent they are made for. UI thread unless said.

/// A player's media, as Qt's player reports it (same order).
enum class KMediaStatus {
    NoMedia,
    Loading,
    Loaded,
    Stalled,
    Buffering,
    Buffered,
    EndOfMedia,
    Invalid
};
/// A player's playback.
enum class KPlaybackState { Stopped, Playing, Paused };

/// One decoded picture of a video or camera, converted to an image only when asked (the
/// conversion may be dear: the scan pages ask off the UI thread). Any thread.
struct KVideoPicture {
    std::function<QImage()> convert;
    [[nodiscard]] bool isValid() const { return bool(convert); }
    [[nodiscard]] QImage toImage() const { return convert ? convert() : QImage(); }
};

/// One media player.
class KMediaPlayerPort {
public:
    struct Events {
        std::function<void(KMediaStatus)> status;
        std::function<void(KPlaybackState)> state;
        std::function<void(const QString &)> error; ///< the player's words
        std::function<void()> progress;             ///< position, duration or metadata moved
        std::function<void(const KVideoPicture &)> picture; ///< set: video is decoded for it
    };
    virtual ~KMediaPlayerPort() = default;
    /// The module's player object (a QMediaPlayer).
    [[nodiscard]] virtual QObject *object() = 0;
    virtual void setSource(const QUrl &url) = 0;
    /// Plays from `device` (kept open by the caller); `name` tells the format by its ending.
    virtual void setSourceDevice(QIODevice *device, const QUrl &name) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual void stop() = 0;
    virtual void setPosition(qint64 ms) = 0;
    [[nodiscard]] virtual qint64 position() const = 0;
    [[nodiscard]] virtual qint64 duration() const = 0;
    [[nodiscard]] virtual KPlaybackState state() const = 0;
    /// -1: for ever.
    virtual void setLoops(int loops) = 0;
    /// The size of the video's pictures (empty without video).
    [[nodiscard]] virtual QSize videoSize() const = 0;
};

/// A short sound played again and again (a scanner's click).
class KSoundCuePort {
public:
    virtual ~KSoundCuePort() = default;
    /// Plays it; nothing happens without an audio device.
    virtual void play() = 0;
};

/// Records the default microphone into a file.
class KRecorderPort {
public:
    virtual ~KRecorderPort() = default;
    /// The module's recorder object (a QMediaRecorder): `stateChanged` is told its changes.
    [[nodiscard]] virtual QObject *object() = 0;
    /// Starts recording into `path` (AAC in MPEG-4, 64,000 bit/s, 22,050 Hz, two channels).
    virtual void record(const QString &path) = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool stopped() const = 0;
    /// The recorder's words for its last error; empty: none.
    [[nodiscard]] virtual QString error() const = 0;
    /// The file it wrote ("" when it does not say).
    [[nodiscard]] virtual QString writtenFile() const = 0;
};

/// A camera: its pictures to `picture`, a preview widget or still captures.
class KCameraPort {
public:
    enum class Facing { Any, Front, Back };
    struct Events {
        std::function<void(const KVideoPicture &)> picture; ///< set: every picture comes here
        std::function<void(const QString &)> error;         ///< the camera's words
        std::function<void()> activeChanged;
        std::function<void(bool)> readyForCapture;    ///< still captures only
        std::function<void(const QImage &)> captured; ///< a still taken
    };
    virtual ~KCameraPort() = default;
    [[nodiscard]] virtual QObject *object() = 0;
    virtual void start() = 0;
    virtual void stop() = 0;
    [[nodiscard]] virtual bool isActive() const = 0;
    [[nodiscard]] virtual bool torchSupported() const = 0;
    virtual void setTorch(bool on) = 0;
    [[nodiscard]] virtual bool torchOn() const = 0;
    /// Takes a still (cameras made with `stills`).
    virtual void capture() = 0;
};

/// The module's face.
class KMediaModule {
public:
    virtual ~KMediaModule() = default;
    /// A player whose objects are children of `parent`; with `audio` it plays sound at
    /// `volume` (0–1), else it is mute.
    [[nodiscard]] virtual std::unique_ptr<KMediaPlayerPort>
    player(QObject *parent, bool audio, float volume, KMediaPlayerPort::Events events) = 0;
    [[nodiscard]] virtual std::unique_ptr<KSoundCuePort>
    soundCue(QObject *parent, const QUrl &source, float volume) = 0;
    /// A recorder of the default microphone; `stateChanged` hears every change of its state.
    [[nodiscard]] virtual std::unique_ptr<KRecorderPort>
    recorder(std::function<void()> stateChanged) = 0;
    /// The camera facing `facing` (else the default one); null without any. `preview`, when
    /// given, shows its live picture; `stills` lets it take pictures.
    [[nodiscard]] virtual std::unique_ptr<KCameraPort> camera(QObject *parent,
                                                              KCameraPort::Facing facing,
                                                              QWidget *preview, bool stills,
                                                              KCameraPort::Events events) = 0;
    /// A widget that shows a camera's live picture (for `camera`'s `preview`).
    [[nodiscard]] virtual QWidget *cameraPreview() = 0;
    [[nodiscard]] virtual int audioInputCount() = 0;
    [[nodiscard]] virtual int videoInputCount() = 0;
};

#define KMediaModule_iid "com.velmar.brisel.MediaModule/1"
Q_DECLARE_INTERFACE(KMediaModule, KMediaModule_iid)
