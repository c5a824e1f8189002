#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

class KMediaPlayer;
class QBuffer;
class QLabel;
class QPushButton;

/// What records a meeting for `OfficeAudioInput`: the microphone through the media module in the
/// program, a stand-in in tests (the test machines have no microphone). Owned by its control;
/// UI thread.
class OfficeRecorder {
public:
    virtual ~OfficeRecorder() = default;
    /// Whether a microphone may be used (Qt 6.4 has no permission call: whether any audio
    /// input exists).
    [[nodiscard]] virtual bool microphoneAllowed() = 0;
    /// Starts recording into `path` (AAC in MPEG-4, 64,000 bit/s, 22,050 Hz, two channels, no
    /// gain, echo or noise processing). Throws `std::runtime_error` with the recorder's words.
    virtual void start(const QString &path) = 0;
    /// Stops and completes with the finished file's path, or "" when nothing was written.
    /// Throws `std::runtime_error` with the recorder's words.
    virtual QCoro::Task<QString> stop() = 0;
};

/// Records a meeting with the microphone or takes an audio file, lets the user listen to it and
/// hands the chosen file to its owner (`onChanged`), which uploads it later by path. Also the
/// player of a recording already stored on the server (`url`).
///
/// From top to bottom: the chosen file's name (two lines at most), the buttons "record"/"stop",
/// "attach" (not when read-only) and "listen" (when there is a file or a URL), and the error in
/// red. Every button is disabled while the owner is busy; "attach" and "listen" also while
/// recording. A recorded or picked file over 15 MiB is refused ("audio_limit"). Recordings go
/// to the signed-in user's private folder (`recordingsFolder`), each file created exclusively;
/// the control never deletes one. A stored recording is fetched through the transport (the
/// session's credentials only to the workspace's origin, at most 16 MiB) and played from memory.
/// Owned by its parent; UI thread.
class OfficeAudioInput final : public QWidget {
    Q_OBJECT
public:
    /// The largest recorded or picked file accepted, in bytes (15 MiB).
    static constexpr qint64 kLimit = 15'728'640;
    /// The largest stored recording fetched for listening, in bytes.
    static constexpr qint64 kPlayLimit = 16 * 1024 * 1024;
    using Factory = std::function<std::unique_ptr<OfficeRecorder>()>;

    /// `viewKey` names the control ("audio-<visit id>" for a visit) so its owner finds it again.
    OfficeAudioInput(std::function<void(const QString &)> onChanged, QString localFile, QString url,
                     bool busy, bool readOnly, const QString &viewKey = {},
                     QWidget *parent = nullptr);
    ~OfficeAudioInput() override;

    /// Takes the owner's state again (after an action or a new page), keeping the recorder.
    void setState(QString localFile, QString url, bool busy, bool readOnly);
    void setOnChanged(std::function<void(const QString &)> onChanged);

    [[nodiscard]] bool recording() const { return m_recording; }
    [[nodiscard]] const QString &error() const { return m_error; }
    [[nodiscard]] const QString &localFile() const { return m_localFile; }
    [[nodiscard]] QPushButton *recordButton() const { return m_record; }
    [[nodiscard]] QPushButton *attachButton() const { return m_attach; }
    [[nodiscard]] QPushButton *listenButton() const { return m_listen; }

    /// Record and stop: what the "record"/"stop" button runs.
    QCoro::Task<void> toggleRecord();
    /// The file picker for one audio file: what "attach" runs.
    QCoro::Task<void> pick();
    /// Pause, or play the local file, else the URL: what "listen" runs.
    QCoro::Task<void> listen();

    /// Makes the recorders of controls created from now on (null: the microphone's). Tests.
    static void setRecorderFactory(Factory factory);
    /// The signed-in user's private folder of recordings (0700, in the application's cache
    /// location), created when missing; "" when it cannot be made private.
    [[nodiscard]] static QString recordingsFolder();
    /// A new, empty recording file "office-meeting-<µs>.m4a" in that folder, created
    /// exclusively (never an existing file); "" when none could be made.
    [[nodiscard]] static QString newRecordingPath();
    /// Notes that the recording at `path` was uploaded: the next sign-out removes it.
    static void markUploaded(const QString &path);
    /// Removes the signed-in user's uploaded recordings and keeps those not sent yet (the
    /// sign-out step).
    static void clearUploaded();

private:
    void refresh();
    void setError(const QString &error);
    void hand(const QString &path);

    /// The seam tests set (empty in the program: the microphone).
    static Factory s_factory;

    std::function<void(const QString &)> m_onChanged;
    QString m_localFile;
    QString m_url;
    bool m_busy = false;
    bool m_readOnly = false;
    bool m_recording = false;
    bool m_working = false;
    QString m_error;
    std::unique_ptr<OfficeRecorder> m_recorder;
    KMediaPlayer *m_player = nullptr;
    QPointer<QBuffer> m_buffer;
    QLabel *m_name;
    QWidget *m_buttons;
    QPushButton *m_record;
    QPushButton *m_attach;
    QPushButton *m_listen;
    QLabel *m_message;
};
