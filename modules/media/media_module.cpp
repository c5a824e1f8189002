// The media module: Qt Multimedia behind KMediaModule, loaded on first use.
#include "ui/modules/media_port.h"

#include <QAudioDevice>
#include <QAudioInput>
#include <QAudioOutput>
#include <QCamera>
#include <QCameraDevice>
#include <QImageCapture>
#include <QMediaCaptureSession>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMediaRecorder>
#include <QPointer>
#include <QSoundEffect>
#include <QVideoFrame>
#include <QVideoSink>
#include <QVideoWidget>

#include <utility>

namespace {

// Wraps Qt Multimedia objects in small port objects that forward calls one way and turn Qt signals
// into the caller's callbacks the other way. MediaModule is the factory: it picks a camera where
// one is needed and hands out each port as a unique_ptr. The player, sound and camera ports hold
// their Qt objects through QPointer, because those belong to the caller's parent and may be
// deleted before the port; the recorder owns its objects outright. Ports whose signal handlers
// point back at them disconnect those signals first when destroyed.
KVideoPicture pictureOf(const QVideoFrame &frame)
{
    KVideoPicture picture;
    // The frame is captured by value, which shares its data instead of copying pixels, and the
    // costly conversion to an image runs only if convert is called. An invalid frame leaves
    // convert unset.
    if (frame.isValid())
        picture.convert = [frame] { return frame.toImage(); };
    return picture;
}

// The QMediaPlayer is a child of the given parent, and the audio output and sink are children of
// the player. If the parent deletes the player first, m_player turns null: commands then do
// nothing, and the getters answer 0, Stopped or null.
class PlayerPort final : public KMediaPlayerPort {
public:
    PlayerPort(QObject *parent, bool audio, float volume, Events events)
        : m_events(std::move(events))
    {
        auto *player = new QMediaPlayer(parent);
        m_player = player;
        if (audio) {
            auto *output = new QAudioOutput(player);
            output->setVolume(volume);
            player->setAudioOutput(output);
        }
        // The sink exists only when pictures are wanted. The test is made once here, so the frame
        // handler calls m_events.picture without checking it again.
        if (m_events.picture) {
            m_sink = new QVideoSink(player);
            player->setVideoSink(m_sink);
            QObject::connect(
                m_sink, &QVideoSink::videoFrameChanged, player,
                [this](const QVideoFrame &frame) { m_events.picture(pictureOf(frame)); });
        }
        QObject::connect(player, &QMediaPlayer::mediaStatusChanged, player,
                         [this](QMediaPlayer::MediaStatus status) {
                             // Converted by number, so KMediaStatus must keep the same values as
                             // QMediaPlayer::MediaStatus. The playback state below relies on the
                             // same match.
                             if (m_events.status)
                                 m_events.status(KMediaStatus(int(status)));
                         });
        QObject::connect(player, &QMediaPlayer::playbackStateChanged, player,
                         [this](QMediaPlayer::PlaybackState state) {
                             if (m_events.state)
                                 m_events.state(KPlaybackState(int(state)));
                         });
        QObject::connect(player, &QMediaPlayer::errorOccurred, player,
                         [this](QMediaPlayer::Error, const QString &words) {
                             if (m_events.error)
                                 m_events.error(words);
                         });
        // One handler serves position, duration and metadata changes. It passes no values, so the
        // receiver reads position() and duration() itself.
        const auto progress = [this] {
            if (m_events.progress)
                m_events.progress();
        };
        QObject::connect(player, &QMediaPlayer::positionChanged, player, progress);
        QObject::connect(player, &QMediaPlayer::durationChanged, player, progress);
        QObject::connect(player, &QMediaPlayer::metaDataChanged, player, progress);
    }

    ~PlayerPort() override
    {
        if (QMediaPlayer *player = m_player.data()) {
            // The handlers capture this port, and stop() and setSource() below emit signals, so
            // the connections must go first. This drops every connection from the player's
            // signals, including those made by others through object().
            player->disconnect();
            // The sink sends its own signal, which disconnecting the player does not cover.
            if (m_sink)
                m_sink->disconnect();
            player->stop();
            // An empty source makes the player let go of its media now, not when the deferred
            // deletion runs.
            player->setSource(QUrl());
            // Deferred, so that a port dropped inside one of the player's own signals does not
            // free the object that is still emitting.
            player->deleteLater();
        }
    }

    QObject *object() override { return m_player; }
    void setSource(const QUrl &url) override
    {
        if (m_player)
            m_player->setSource(url);
    }
    // The player does not take ownership of the device: the caller keeps it open and alive for as
    // long as it is the source.
    void setSourceDevice(QIODevice *device, const QUrl &name) override
    {
        if (m_player)
            m_player->setSourceDevice(device, name);
    }
    void play() override
    {
        if (m_player)
            m_player->play();
    }
    void pause() override
    {
        if (m_player)
            m_player->pause();
    }
    void stop() override
    {
        if (m_player)
            m_player->stop();
    }
    void setPosition(qint64 ms) override
    {
        if (m_player)
            m_player->setPosition(ms);
    }
    qint64 position() const override { return m_player ? m_player->position() : 0; }
    qint64 duration() const override { return m_player ? m_player->duration() : 0; }
    KPlaybackState state() const override
    {
        return m_player ? KPlaybackState(int(m_player->playbackState())) : KPlaybackState::Stopped;
    }
    void setLoops(int loops) override
    {
        // Any negative count means endless: -5 becomes Infinite, while 3 stays 3.
        if (m_player)
            m_player->setLoops(loops < 0 ? int(QMediaPlayer::Infinite) : loops);
    }
    QSize videoSize() const override { return m_sink ? m_sink->videoSize() : QSize(); }

private:
    Events m_events;
    QPointer<QMediaPlayer> m_player;
    QPointer<QVideoSink> m_sink;
};

// The effect has two possible owners, the parent and this port. Whichever goes first deletes it;
// if that was the parent, the pointer is null and the destructor's delete does nothing.
class SoundCuePort final : public KSoundCuePort {
public:
    SoundCuePort(QObject *parent, const QUrl &source, float volume)
        : m_effect(new QSoundEffect(parent))
    {
        m_effect->setSource(source);
        m_effect->setVolume(volume);
    }
    ~SoundCuePort() override { delete m_effect.data(); }
    void play() override
    {
        if (m_effect)
            m_effect->play();
    }

private:
    QPointer<QSoundEffect> m_effect;
};

// Unlike the other ports it takes no parent: the Qt objects are members and live exactly as long
// as the port, so the pointer from object() must not be deleted or kept beyond it.
class RecorderPort final : public KRecorderPort {
public:
    explicit RecorderPort(std::function<void()> stateChanged)
    {
        m_session.setAudioInput(&m_input);
        m_session.setRecorder(&m_recorder);
        QObject::connect(&m_recorder, &QMediaRecorder::recorderStateChanged, &m_recorder,
                         [changed = std::move(stateChanged)] {
                             if (changed)
                                 changed();
                         });
    }
    ~RecorderPort() override
    {
        // Disconnected before stopping, since stop() changes the state and would call back into an
        // owner that is letting the port go.
        m_recorder.disconnect();
        if (m_recorder.recorderState() != QMediaRecorder::StoppedState)
            m_recorder.stop();
    }
    QObject *object() override { return &m_recorder; }
    void record(const QString &path) override
    {
        // Looked up at each recording, so a default microphone changed since the last one is
        // picked up.
        m_input.setDevice(QMediaDevices::defaultAudioInput());
        QMediaFormat format(QMediaFormat::MPEG4);
        format.setAudioCodec(QMediaFormat::AudioCodec::AAC);
        m_recorder.setMediaFormat(format);
        m_recorder.setEncodingMode(QMediaRecorder::ConstantBitRateEncoding);
        // Bits per second: 64,000 is 8,000 bytes a second, or about 480 kB for a minute of sound.
        m_recorder.setAudioBitRate(64'000);
        m_recorder.setAudioSampleRate(22'050);
        m_recorder.setAudioChannelCount(2);
        m_recorder.setOutputLocation(QUrl::fromLocalFile(path));
        m_recorder.record();
    }
    void stop() override { m_recorder.stop(); }
    bool stopped() const override
    {
        return m_recorder.recorderState() == QMediaRecorder::StoppedState;
    }
    QString error() const override
    {
        if (m_recorder.error() == QMediaRecorder::NoError)
            return {};
        // An error without words still gets a text, so an empty answer means that there was no
        // error.
        const QString words = m_recorder.errorString();
        return words.isEmpty() ? QStringLiteral("recorder error") : words;
    }
    // Asks the recorder for the place it really used, which can differ from the path given to
    // record(), for example by an added extension.
    QString writtenFile() const override { return m_recorder.actualLocation().toLocalFile(); }

private:
    // Members are destroyed in reverse order, so the recorder and the input go before the session
    // they are attached to. Keep the session first.
    QMediaCaptureSession m_session;
    QAudioInput m_input;
    QMediaRecorder m_recorder;
};

// The camera is a child of the given parent, and the session, sink and capture are children of the
// camera, so deleting the camera removes them all. After that the pointers are null, commands do
// nothing and the state questions answer false.
class CameraPort final : public KCameraPort {
public:
    CameraPort(QObject *parent, const QCameraDevice &device, QWidget *preview, bool stills,
               Events events)
        : m_events(std::move(events))
    {
        auto *camera = new QCamera(device, parent);
        m_camera = camera;
        m_session = new QMediaCaptureSession(camera);
        m_session->setCamera(camera);
        if (m_events.picture) {
            m_sink = new QVideoSink(camera);
            m_session->setVideoSink(m_sink);
            QObject::connect(
                m_sink, &QVideoSink::videoFrameChanged, camera,
                [this](const QVideoFrame &frame) { m_events.picture(pictureOf(frame)); });
        }
        // A session drives one video output at a time, so a QVideoWidget set here takes over from
        // the sink above. Null or any other kind of widget fails the cast and leaves the sink in
        // place.
        if (auto *widget = qobject_cast<QVideoWidget *>(preview))
            m_session->setVideoOutput(widget);
        // Without stills there is no capture object: capture() does nothing and the ready and
        // captured events never come.
        if (stills) {
            m_capture = new QImageCapture(static_cast<QObject *>(camera));
            m_session->setImageCapture(m_capture);
            QObject::connect(m_capture, &QImageCapture::readyForCaptureChanged, camera,
                             [this](bool ready) {
                                 if (m_events.readyForCapture)
                                     m_events.readyForCapture(ready);
                             });
            QObject::connect(m_capture, &QImageCapture::imageCaptured, camera,
                             [this](int, const QImage &image) {
                                 if (m_events.captured)
                                     m_events.captured(image);
                             });
            // Failed captures reach the same error event as failures of the camera itself.
            QObject::connect(m_capture, &QImageCapture::errorOccurred, camera,
                             [this](int, QImageCapture::Error, const QString &words) {
                                 if (m_events.error)
                                     m_events.error(words);
                             });
        }
        QObject::connect(camera, &QCamera::errorOccurred, camera,
                         [this](QCamera::Error error, const QString &words) {
                             if (error != QCamera::NoError && m_events.error)
                                 m_events.error(words);
                         });
        QObject::connect(camera, &QCamera::activeChanged, camera, [this] {
            if (m_events.activeChanged)
                m_events.activeChanged();
        });
    }
    ~CameraPort() override
    {
        if (QCamera *camera = m_camera.data()) {
            // Silenced before it stops: a stop may report through these signals.
            if (m_capture)
                m_capture->disconnect();
            if (m_sink)
                m_sink->disconnect();
            camera->disconnect();
            camera->stop();
            // Deleted at once, unlike the player, so the camera and its children are gone when the
            // destructor returns.
            delete camera;
        }
    }
    QObject *object() override { return m_camera; }
    void start() override
    {
        if (m_camera)
            m_camera->start();
    }
    void stop() override
    {
        if (m_camera)
            m_camera->stop();
    }
    bool isActive() const override { return m_camera && m_camera->isActive(); }
    bool torchSupported() const override
    {
        return m_camera && m_camera->isTorchModeSupported(QCamera::TorchOn);
    }
    void setTorch(bool on) override
    {
        // torchSupported() also tests the pointer, which is why m_camera can be used here without
        // a check of its own.
        if (torchSupported())
            m_camera->setTorchMode(on ? QCamera::TorchOn : QCamera::TorchOff);
    }
    bool torchOn() const override { return m_camera && m_camera->torchMode() == QCamera::TorchOn; }
    void capture() override
    {
        if (m_capture)
            m_capture->capture();
    }

private:
    Events m_events;
    QPointer<QCamera> m_camera;
    QPointer<QMediaCaptureSession> m_session;
    QPointer<QVideoSink> m_sink;
    QPointer<QImageCapture> m_capture;
};

class MediaModule final : public QObject, public KMediaModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID KMediaModule_iid)
    Q_INTERFACES(KMediaModule)
public:
    std::unique_ptr<KMediaPlayerPort> player(QObject *parent, bool audio, float volume,
                                             KMediaPlayerPort::Events events) override
    {
        return std::make_unique<PlayerPort>(parent, audio, volume, std::move(events));
    }
    std::unique_ptr<KSoundCuePort> soundCue(QObject *parent, const QUrl &source,
                                            float volume) override
    {
        return std::make_unique<SoundCuePort>(parent, source, volume);
    }
    std::unique_ptr<KRecorderPort> recorder(std::function<void()> stateChanged) override
    {
        return std::make_unique<RecorderPort>(std::move(stateChanged));
    }
    std::unique_ptr<KCameraPort> camera(QObject *parent, KCameraPort::Facing facing,
                                        QWidget *preview, bool stills,
                                        KCameraPort::Events events) override
    {
        // A default-made device is null, and that stands for "not found yet" in the steps below.
        QCameraDevice device;
        if (facing != KCameraPort::Facing::Any) {
            const QCameraDevice::Position wanted = facing == KCameraPort::Facing::Front
                                                       ? QCameraDevice::FrontFace
                                                       : QCameraDevice::BackFace;
            const QList<QCameraDevice> inputs = QMediaDevices::videoInputs();
            for (const QCameraDevice &input : inputs) {
                if (input.position() == wanted) {
                    device = input;
                    break;
                }
            }
        }
        // The wanted side is a preference, not a demand. Asking for Front on a machine with only a
        // back camera finds no match and opens the default camera instead.
        if (device.isNull())
            device = QMediaDevices::defaultVideoInput();
        // No camera at all: the caller gets a null port and none of its events are called.
        if (device.isNull())
            return nullptr;
        return std::make_unique<CameraPort>(parent, device, preview, stills, std::move(events));
    }
    // Has no parent, so the caller must place it in a layout or delete it. It is the widget type
    // that camera() accepts as a preview.
    QWidget *cameraPreview() override { return new QVideoWidget; }
    int audioInputCount() override { return int(QMediaDevices::audioInputs().size()); }
    int videoInputCount() override { return int(QMediaDevices::videoInputs().size()); }
};

} // namespace

#include "media_module.moc"
