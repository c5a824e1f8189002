#pragma once

#include "core/single_instance.h"
#include "kits/tv_overlays/overlay_states.h"
#include "ui/runtime/completion.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class KAppLifecycle;
class QAudioOutput;
class QBuffer;
class KMediaPlayer;
class TvOverlayController;
class TvOverlayLayer;

/// The path of the overlay screen on show ("/<key>.php"), or none: the overlay wrapper holds it
/// while it is shown. Provided by the overlay kit's area, it lives with the composition root.
/// UI thread.
class DadiTvScreenPath final : public QObject, public KSingleInstance<DadiTvScreenPath> {
    Q_OBJECT
public:
    using QObject::QObject;

    [[nodiscard]] const std::optional<QString> &value() const { return m_value; }
    /// Sets the value; `changed` only when it differs.
    void set(std::optional<QString> value);

Q_SIGNALS:
    void changed();

private:
    std::optional<QString> m_value;
};

namespace area::tv_overlays {

/// The overlay feed of the Brisel server: `tv_overlays.php` through `KApi` (so the session's
/// bearer, `ui_lang` and the workspace's tenant go with it), with "screen", "tv_lang" and
/// "clock_lang" (the session language), then the controller's entries, replacing entries of the
/// same name. Paths of the answer resolve against the workspace's base URL; the voice URL
/// carries the workspace key outside the core workspace, as every API call does. UI thread.
class BriselOverlaySource final : public TvOverlaySource {
public:
    [[nodiscard]] QCoro::Task<kjson::Object> feed(QString screen, QString lang,
                                                  TvOverlayQuery extra) override;
    /// "Authorization" with the session's bearer (when there is one) and "X-Brisel-Lang".
    [[nodiscard]] KMediaHeaders headers() const override;
    [[nodiscard]] QString absolute(const QString &pathOrUrl) const override;
    [[nodiscard]] QString punchAudio(const QString &screen, const QString &lang,
                                     const QString &phrase) const override;
};

/// A sound player of the overlay: downloads one sound through `KHttpTransport` (10 s to
/// connect, 20 s to receive, at most 16 MiB; the headers only to the workspace's https origin)
/// and plays it from memory with Qt Multimedia at full volume. Nothing is written to disk: the
/// player is handed the bytes with a name ("tv-overlay-voice-<player>-<n>.ogg" or ".mp3" by the
/// answer's content type) that tells the decoder the format. Every `play` and `stop` moves the
/// play token on; a `play` whose token moved gives false without playing. Owned by the overlay
/// controller; UI thread. `play` never throws.
class FileAudio : public QObject, public TvOverlayAudio {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{10'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{20'000};
    static constexpr qint64 kMaxBytes = 16LL * 1024 * 1024;

    explicit FileAudio(QObject *parent = nullptr);
    ~FileAudio() override;

    [[nodiscard]] QCoro::Task<bool> play(QString url, std::chrono::milliseconds limit,
                                         KMediaHeaders headers) override;
    void stop() override;
    void dispose() override;

    /// "tv-overlay-" followed by the epoch microseconds at construction (and a count that keeps
    /// two players of one moment apart).
    [[nodiscard]] const QString &playerId() const { return m_playerId; }

protected:
    /// Plays `bytes` named `name` to their end within `limit`: true at the end of media in time.
    /// The limit bounds the wait only. A `stop` meanwhile completes it with false.
    [[nodiscard]] virtual QCoro::Task<bool> playBytes(QByteArray bytes, QString name,
                                                      std::chrono::milliseconds limit);
    /// Cuts the sound playing now off (none: nothing).
    virtual void stopPlayer();

private:
    QString m_playerId;
    quint64 m_playToken = 0;
    QPointer<KMediaPlayer> m_player;
    QPointer<QBuffer> m_buffer;
    std::optional<KCompletion<bool>> m_playing;
};

} // namespace area::tv_overlays

/// The realtime overlay over a television screen: the screen below, `TvOverlayLayer` above it
/// (clicks pass through to the screen), and the `TvOverlayController` that feeds the layer,
/// made once with a `BriselOverlaySource` and `FileAudio` players. Shown, it serves its overlay
/// key in the TV language (the session's when "pt", "jp", "en" or "tl", else "en") and holds
/// `DadiTvScreenPath`; paused (window minimised or hidden, application hidden, quitting) the
/// controller has no screen, and a session language change restarts it. Ctrl+Shift+P, M, O and
/// D preview a punch, a material card, process badges and the clock while this page is shown;
/// a key whose preview has nothing to show goes on to the screen. Owned by its navigator; UI
/// thread.
class DadiTvOverlays final : public QWidget {
    Q_OBJECT
public:
    DadiTvOverlays(QString screenKey, QWidget *child, QWidget *parent = nullptr);
    ~DadiTvOverlays() override;

    [[nodiscard]] const QString &screenKey() const { return m_key; }
    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] TvOverlayLayer *layer() const { return m_layer; }
    [[nodiscard]] TvOverlayController *controller() const { return m_controller; }
    /// The TV language of the session language.
    [[nodiscard]] static QString tvLang();
    /// "/<key>.php".
    [[nodiscard]] QString path() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void serve();
    [[nodiscard]] bool preview(int key);
    [[nodiscard]] bool isPreviewKey(const QEvent *event) const;

    QString m_key;
    QPointer<QWidget> m_child;
    TvOverlayController *m_controller = nullptr;
    TvOverlayLayer *m_layer = nullptr;
    KAppLifecycle *m_lifecycle = nullptr;
    bool m_shown = false;
    // One key press reaches the filter several times (shortcut override, press, each parent).
    const QEvent *m_overrideSeen = nullptr;
    bool m_overrideResult = false;
    std::optional<std::pair<int, bool>> m_pendingPress;
    const QEvent *m_pressSeen = nullptr;
    bool m_pressResult = false;
};
