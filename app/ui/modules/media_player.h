#pragma once

#include "ui/modules/media_port.h"

#include <QObject>

#include <memory>

/// A media player of the media module (media_port.h), made the first time it is needed. Without
/// the module it plays nothing: asked to load or play, it reports an error and invalid media
/// (as a broken file would), so its user shows its own failure. UI thread.
class KMediaPlayer final : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool audio = false;  ///< plays sound (else mute)
        float volume = 1.0F; ///< 0–1, with `audio`
        bool video = false;  ///< decodes pictures for `videoFrameChanged`
    };
    explicit KMediaPlayer(Options options, QObject *parent = nullptr);
    ~KMediaPlayer() override;

    /// The module's player (a QMediaPlayer, a child of this one); null without the module.
    [[nodiscard]] QObject *object() const;

    void setSource(const QUrl &url);
    void setSourceDevice(QIODevice *device, const QUrl &name);
    void play();
    void pause();
    void stop();
    void setPosition(qint64 ms);
    [[nodiscard]] qint64 position() const;
    [[nodiscard]] qint64 duration() const;
    [[nodiscard]] KPlaybackState playbackState() const;
    /// -1: for ever.
    void setLoops(int loops);
    [[nodiscard]] QSize videoSize() const;

Q_SIGNALS:
    void mediaStatusChanged(KMediaStatus status);
    void playbackStateChanged(KPlaybackState state);
    void errorOccurred(const QString &words);
    /// Position, duration or metadata moved.
    void progressed();
    void videoFrameChanged(const KVideoPicture &picture);

private:
    void reportMissing();

    std::unique_ptr<KMediaPlayerPort> m_port;
    bool m_reported = false;
};
