/*
 * Lets the user record, attach or play one audio file and reports the chosen path to the owner.
 * The owner keeps the state: a new path goes out through `m_onChanged` and shows up only when it
 * comes back through `setState`. `refresh` derives each button and label from the stored flags, of
 * which `m_busy` belongs to the owner, `m_working` covers this control's own waits and
 * `m_recording` marks a running recording. Recordings are written to a per-user cache folder;
 * `markUploaded` puts a marker file beside a sent one, and `clearUploaded` later deletes the
 * marked pairs.
 */
#include "screens/office_workflows/office_audio.h"

#include "core/config.h"
#include "core/detach.h"
#include "core/file_picker.h"
#include "core/http_transport.h"
#include "core/session.h"
#include "screens/office_workflows/office_strings.h"
#include "ui/kit/flow_layout.h"
#include "ui/modules/media_player.h"
#include "ui/modules/module_loader.h"
#include "ui/runtime/completion.h"
#include "ui/theme/icons.h"
#include "ui/theme/roles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QStandardPaths>
#include <QTimer>
#include <QVBoxLayout>

#include <chrono>
#include <optional>
#include <stdexcept>

namespace office_audio {

using namespace std::chrono_literals;

/// The recorder of the program: the default microphone through the media module.
class MicrophoneRecorder final : public OfficeRecorder {
public:
    // Answers from the module's presence and its number of audio inputs. No module and no input
    // device both give false, which `toggleRecord` reports with the permission text.
    bool microphoneAllowed() override
    {
        KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media"));
        return media && media->audioInputCount() > 0;
    }

    // Throws when the module is absent or the recorder reports an error right after starting;
    // `toggleRecord` turns either into a message. Each call replaces the previous recorder.
    void start(const QString &path) override
    {
        KMediaModule *media = kmodules::get<KMediaModule>(QStringLiteral("media"));
        if (!media)
            throw std::runtime_error("the media module is not installed");
        // Made on each recording: Qt Multimedia starts its back end only when needed.
        m_recorder = media->recorder([slot = m_changed] {
            if (*slot)
                (*slot)->complete(true);
        });
        m_path = path;
        // The callback given to this recorder holds the shared slot and not `this`, so a late
        // change still finds valid memory. With an empty slot the change is ignored.
        m_recorder->record(path);
        if (const QString error = m_recorder->error(); !error.isEmpty())
            throw std::runtime_error(error.toStdString());
    }

    // Asks the recorder to stop, then waits until it reports stopped, since the file may not be
    // complete before that. An empty result means there was nothing to stop or the recorder
    // vanished.
    QCoro::Task<QString> stop() override
    {
        // Nothing of `this` is touched after the wait: the control may have gone meanwhile
        // (and its recorder with it, which `alive` tells).
        KRecorderPort *recorder = m_recorder.get();
        // Copied now, along with the slot, because `m_path` may no longer exist after the wait.
        const QString path = m_path;
        const std::shared_ptr<std::optional<KCompletion<bool>>> slot = m_changed;
        if (!recorder)
            co_return QString();
        const QPointer<QObject> alive = recorder->object();
        recorder->stop();
        // A change need not be the final one, so the state is tested again after each. `alive`
        // comes first in the condition because `recorder` dangles once its object is gone.
        while (alive && !recorder->stopped()) {
            const KCompletion<bool> changed;
            *slot = changed;
            QTimer limit;
            limit.setSingleShot(true);
            QObject::connect(&limit, &QTimer::timeout, &limit,
                             [changed] { changed.complete(false); });
            // The limit applies to each change, not to the whole stop: a change after 4 s that is
            // not yet the end starts a fresh 10 s. The timer is local to the turn, so it cannot
            // fire into a later one.
            limit.start(10s);
            const bool moved = co_await changed;
            // On a timeout the wait is given up, but the code below still checks for an error and
            // returns the path.
            if (!moved)
                break;
        }
        if (!alive)
            co_return QString();
        if (const QString error = recorder->error(); !error.isEmpty())
            throw std::runtime_error(error.toStdString());
        // The recorder may name the file it actually wrote; the requested path is used only when
        // it names none.
        const QString written = recorder->writtenFile();
        co_return written.isEmpty() ? path : written;
    }

private:
    std::unique_ptr<KRecorderPort> m_recorder;
    /// The wait for the recorder's next change, when one waits.
    std::shared_ptr<std::optional<KCompletion<bool>>> m_changed =
        std::make_shared<std::optional<KCompletion<bool>>>();
    QString m_path;
};

// Runs in the control's constructor, so a factory set later affects only controls built after it.
std::unique_ptr<OfficeRecorder> makeRecorder(const OfficeAudioInput::Factory &factory)
{
    if (factory)
        return factory();
    return std::make_unique<MicrophoneRecorder>();
}

/// The user's folder name: the signed-in user's id kept to letters, digits, "-" and "_".
QString userFolderName()
{
    // The id becomes a single folder name, so separators and dots must go: "ab/../c1" becomes
    // "abc1". An id with no permitted character, or no id at all, gives "anonymous".
    QString id = KSession::instance().userId();
    id.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9_-]")));
    return id.isEmpty() ? QStringLiteral("anonymous") : id;
}

// Appended to the whole file name, extension included: "office-meeting-5.m4a" is marked by
// "office-meeting-5.m4a.sent".
const QString kSent = QStringLiteral(".sent");

// Gives the whole text when there is no slash and an empty string for an empty path, which
// `refresh` relies on when no file is set.
QString fileNameOf(const QString &path)
{
    return path.section(QLatin1Char('/'), -1);
}

/// The file name cut to two lines of `width` at most.
class NameLabel final : public QLabel {
public:
    // Plain text, so a file name containing something like "<b>" is shown as it is spelled.
    NameLabel() { setTextFormat(Qt::PlainText); }
    void setName(const QString &name)
    {
        m_name = name;
        fit();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QLabel::resizeEvent(event);
        fit();
    }
    // A fixed small minimum lets the layout shrink the label below its text; `fit` then cuts the
    // name again for the new width.
    [[nodiscard]] QSize minimumSizeHint() const override { return {40, fontMetrics().height()}; }

private:
    // Works on the full name each time, so a widened label gets back what it had lost. At width
    // 200 with an average character of 8, the name is cut to 200 * 2 - 16 = 384, the 16 being
    // slack for a first line that does not fill exactly.
    void fit()
    {
        const int room = std::max(40, width()) * 2 - fontMetrics().averageCharWidth() * 2;
        const QString shown = fontMetrics().elidedText(m_name, Qt::ElideRight, room);
        // Two lines: break where the first line is full.
        QString first = shown;
        // The break falls between characters, not words, since file names often have no spaces.
        // The floor of 40 covers a label that has no width yet.
        while (!first.isEmpty() && fontMetrics().horizontalAdvance(first) > std::max(40, width()))
            first.chop(1);
        setText(first.size() < shown.size() ? first + u'\n' + shown.mid(first.size()) : shown);
    }

    QString m_name;
};

} // namespace office_audio

namespace oau = office_audio;

OfficeAudioInput::OfficeAudioInput(std::function<void(const QString &)> onChanged,
                                   QString localFile, QString url, bool busy, bool readOnly,
                                   const QString &viewKey, QWidget *parent)
    : QWidget(parent), m_onChanged(std::move(onChanged)), m_localFile(std::move(localFile)),
      m_url(std::move(url)), m_busy(busy), m_readOnly(readOnly),
      m_recorder(oau::makeRecorder(s_factory))
{
    setObjectName(viewKey.isEmpty() ? QStringLiteral("office-audio") : viewKey);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    auto *name = new oau::NameLabel;
    name->setObjectName(QStringLiteral("office-audio-name"));
    name->setWordWrap(false);
    m_name = name;
    column->addWidget(m_name);
    m_buttons = new QWidget;
    auto *row = new KFlowLayout(m_buttons, 8, 8);
    row->setContentsMargins(0, 0, 0, 0);
    m_record = new QPushButton;
    m_record->setObjectName(QStringLiteral("office-audio-record"));
    connect(m_record, &QPushButton::clicked, this,
            [this] { kDetach(toggleRecord(), QStringLiteral("recording a meeting")); });
    m_attach = new QPushButton(KIcons::of(u"fa-solid fa-paperclip", KRole::kTextSecondary),
                               officeText(QStringLiteral("attach")));
    m_attach->setObjectName(QStringLiteral("office-audio-attach"));
    connect(m_attach, &QPushButton::clicked, this,
            [this] { kDetach(pick(), QStringLiteral("picking an audio file")); });
    m_listen = new QPushButton(KIcons::of(u"fa-solid fa-play", KRole::kTextSecondary),
                               officeText(QStringLiteral("listen")));
    m_listen->setObjectName(QStringLiteral("office-audio-listen"));
    connect(m_listen, &QPushButton::clicked, this,
            [this] { kDetach(listen(), QStringLiteral("playing a recording")); });
    for (QPushButton *button : {m_record, m_attach, m_listen}) {
        button->setProperty("kind", QStringLiteral("outlined"));
        row->addWidget(button);
    }
    column->addWidget(m_buttons);
    m_message = new QLabel;
    m_message->setObjectName(QStringLiteral("office-audio-error"));
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, KRole::kDanger);
    m_message->setPalette(palette);
    column->addWidget(m_message);
    // Must follow the creation of all the widgets, as `refresh` touches each of them.
    refresh();
}

OfficeAudioInput::~OfficeAudioInput() = default;

// Takes over the owner's view without calling `m_onChanged`, so the owner may call it from within
// that callback without a loop. An error message, a running recording and the player are left as
// they are.
void OfficeAudioInput::setState(QString localFile, QString url, bool busy, bool readOnly)
{
    m_localFile = std::move(localFile);
    m_url = std::move(url);
    m_busy = busy;
    m_readOnly = readOnly;
    refresh();
}

void OfficeAudioInput::setOnChanged(std::function<void(const QString &)> onChanged)
{
    m_onChanged = std::move(onChanged);
}

void OfficeAudioInput::refresh()
{
    // The cast holds only because the constructor stores a `NameLabel` in `m_name`.
    static_cast<oau::NameLabel *>(m_name)->setName(oau::fileNameOf(m_localFile));
    m_name->setVisible(!m_localFile.isEmpty());
    m_record->setText(officeText(m_recording ? QStringLiteral("stop") : QStringLiteral("record")));
    m_record->setIcon(KIcons::of(m_recording ? u"fa-solid fa-stop" : u"fa-solid fa-microphone",
                                 KRole::kTextSecondary));
    m_record->setVisible(!m_readOnly);
    m_attach->setVisible(!m_readOnly);
    m_listen->setVisible(!m_localFile.isEmpty() || !m_url.isEmpty());
    const bool blocked = m_busy || m_working;
    // The record button stays enabled while recording because it is then the stop button; the
    // other two are blocked until the recording ends.
    m_record->setEnabled(!blocked);
    m_attach->setEnabled(!blocked && !m_recording);
    m_listen->setEnabled(!blocked && !m_recording);
    // `isHidden` reflects the flags set just above, whereas `isVisible` would be false for every
    // button as long as the window itself is not shown.
    m_buttons->setVisible(!m_record->isHidden() || !m_attach->isHidden() || !m_listen->isHidden());
    m_message->setText(m_error);
    m_message->setVisible(!m_error.isEmpty());
}

void OfficeAudioInput::setError(const QString &error)
{
    m_error = error;
    refresh();
}

// Common exit for recorded and picked files. A file of exactly `kLimit` bytes passes and one byte
// more is refused with a message, without telling the owner.
void OfficeAudioInput::hand(const QString &path)
{
    const QFileInfo info(path);
    if (info.size() > kLimit) {
        setError(officeText(QStringLiteral("audio_limit")));
        return;
    }
    // The old error is cleared and drawn before the callback, which comes last so that the owner
    // may change or replace this control in it.
    m_error.clear();
    refresh();
    if (m_onChanged)
        m_onChanged(path);
}

// One button, two halves: it stops and hands over a running recording, or else starts a new one.
QCoro::Task<void> OfficeAudioInput::toggleRecord()
{
    if (m_busy || m_working)
        co_return;
    QPointer<OfficeAudioInput> guard(this);
    if (m_recording) {
        // `m_recording` stays true during the wait, so the button still reads as stop but is
        // disabled, and a second click returns at the top.
        m_working = true;
        refresh();
        QCoro::Task<QString> stopping = m_recorder->stop();
        std::optional<QString> path;
        QString failure;
        try {
            path = co_await std::move(stopping);
        } catch (const std::exception &error) {
            // Only noted here: showing it touches the control, which must first be known to exist.
            failure = QString::fromUtf8(error.what());
        }
        if (!guard)
            co_return;
        // Both flags are reset before any outcome is handled, so the owner is called by an idle
        // control and a failed stop does not leave it stuck in recording.
        m_working = false;
        m_recording = false;
        if (!failure.isEmpty())
            setError(officeText(QStringLiteral("audio_error")) + QStringLiteral(": ") + failure);
        else if (path && !path->isEmpty())
            hand(*path);
        else
            refresh();
        co_return;
    }
    if (!m_recorder->microphoneAllowed()) {
        setError(officeText(QStringLiteral("audio_permission")));
        co_return;
    }
    // Playback ends first, so that the microphone does not pick it up.
    if (m_player)
        m_player->stop();
    const QString path = newRecordingPath();
    try {
        // Thrown into the handler below, so that a missing folder is reported in the same way as a
        // recorder that fails to start.
        if (path.isEmpty())
            throw std::runtime_error("no private folder for recordings");
        m_recorder->start(path);
    } catch (const std::exception &error) {
        setError(officeText(QStringLiteral("audio_error")) + QStringLiteral(": ") +
                 QString::fromUtf8(error.what()));
        co_return;
    }
    // Reached only when `start` did not throw; until then the control still counts as idle.
    m_recording = true;
    m_error.clear();
    refresh();
}

QCoro::Task<void> OfficeAudioInput::pick()
{
    if (m_busy || m_recording || m_working)
        co_return;
    QPointer<OfficeAudioInput> guard(this);
    KPickOptions options;
    options.title = officeText(QStringLiteral("attach"));
    options.filters = {QStringLiteral("Audio (*.mp3 *.m4a *.wav *.webm *.ogg *.aac)")};
    QCoro::Task<KPickResult> picking = KFilePicker::pick(options);
    const KPickResult picked = co_await std::move(picking);
    // A cancelled picker changes nothing, not even an error already on display.
    if (!guard || picked.files.isEmpty())
        co_return;
    hand(picked.files.first());
}

// Acts as play and pause in one. A source is chosen only when the player is neither playing nor
// paused, and the local file wins over the address.
QCoro::Task<void> OfficeAudioInput::listen()
{
    if (m_busy || m_recording || m_working)
        co_return;
    if (!m_player) {
        // Made on the first listen: Qt Multimedia starts its back end only when needed.
        m_player = new KMediaPlayer({.audio = true}, this);
        connect(m_player, &KMediaPlayer::errorOccurred, this, [this](const QString &text) {
            setError(officeText(QStringLiteral("audio_error")) + QStringLiteral(": ") + text);
        });
    }
    if (m_player->playbackState() == KPlaybackState::Playing) {
        m_player->pause();
        co_return;
    }
    if (m_player->playbackState() == KPlaybackState::Paused) {
        m_player->play();
        co_return;
    }
    if (!m_localFile.isEmpty()) {
        m_player->setSource(QUrl::fromLocalFile(m_localFile));
        m_player->play();
        co_return;
    }
    const QUrl url(m_url);
    if (m_url.isEmpty() || !url.isValid() ||
        (url.scheme() != u"https" && url.scheme() != u"http")) {
        if (!m_url.isEmpty())
            setError(officeText(QStringLiteral("audio_error")) + QStringLiteral(": ") + m_url);
        co_return;
    }
    QPointer<OfficeAudioInput> guard(this);
    KHttpRequest request;
    request.url = url;
    request.headers = KConfig::credentialHeaders(url);
    // The whole body is held in memory for playback, so its size is bounded.
    request.maxBodyBytes = kPlayLimit;
    request.receiveTimeout = std::chrono::milliseconds(100'000);
    // Blocks the three buttons during the download, so a second click cannot start another.
    m_working = true;
    refresh();
    QCoro::Task<KHttpResponse> fetching = KHttpTransport::instance().send(std::move(request));
    const KHttpResponse response = co_await std::move(fetching);
    if (!guard)
        co_return;
    m_working = false;
    // A transport failure shows its own text, an answer outside 200 to 299 its number, such as
    // "HTTP 404".
    if (!response.ok() || response.status < 200 || response.status > 299) {
        setError(
            officeText(QStringLiteral("audio_error")) + QStringLiteral(": ") +
            (response.ok() ? QStringLiteral("HTTP %1").arg(response.status) : response.errorText));
        co_return;
    }
    refresh();
    delete m_buffer;
    // Kept as a member because the player reads from it during playback, long after this coroutine
    // has ended. Only the latest download is held.
    m_buffer = new QBuffer(this);
    m_buffer->setData(response.body);
    m_buffer->open(QIODevice::ReadOnly);
    m_player->setSourceDevice(m_buffer, url);
    m_player->play();
}

OfficeAudioInput::Factory OfficeAudioInput::s_factory;

// An empty factory brings back the microphone recorder.
void OfficeAudioInput::setRecorderFactory(Factory factory)
{
    s_factory = std::move(factory);
}

// Creates the folder on demand and returns an empty string if any step fails, which the callers
// treat as having no folder. A symbolic link in its place is refused, and the owner-only
// permissions are set again on each call.
QString OfficeAudioInput::recordingsFolder()
{
    const QString base = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    if (base.isEmpty())
        return {};
    const QString folder = base + QStringLiteral("/office-recordings/") + oau::userFolderName();
    if (!QDir().mkpath(folder))
        return {};
    const QFileInfo info(folder);
    if (info.isSymLink() || !info.isDir())
        return {};
    if (!QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                           QFileDevice::ExeOwner))
        return {};
    return folder;
}

// Reserves the name by creating the file, so the recorder is given a path that exists, is empty
// and is readable by its owner only.
QString OfficeAudioInput::newRecordingPath()
{
    const QString folder = recordingsFolder();
    if (folder.isEmpty())
        return {};
    qint64 micros = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    for (int attempt = 0; attempt < 100; ++attempt, ++micros) {
        const QString path = folder + QStringLiteral("/office-meeting-%1.m4a").arg(micros);
        QFile file(path);
        // `NewOnly` makes the open fail if the name is taken, so test and creation are one step.
        // If the number ends in 07, the next try uses 08, up to 100 tries; other failures run
        // through the same tries and end in an empty path.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly,
                      QFileDevice::ReadOwner | QFileDevice::WriteOwner))
            return path;
    }
    return {};
}

void OfficeAudioInput::markUploaded(const QString &path)
{
    // Compares the file's own directory with the folder, so files in subfolders do not count
    // either.
    const QString folder = recordingsFolder();
    if (folder.isEmpty() || QFileInfo(path).absolutePath() != QFileInfo(folder).absoluteFilePath())
        return; // a picked file is the user's own: never removed
    // The marker's existence is the whole message; it stays empty. The recording itself remains
    // until `clearUploaded` runs.
    QFile mark(path + oau::kSent);
    if (mark.open(QIODevice::WriteOnly, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        mark.close();
}

// Covers the current user's folder only and starts from the markers, so a recording not yet
// uploaded is never matched.
void OfficeAudioInput::clearUploaded()
{
    const QString folder = recordingsFolder();
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QStringList marks =
        dir.entryList({QStringLiteral("office-meeting-*.m4a") + oau::kSent}, QDir::Files);
    for (const QString &mark : marks) {
        // The recording goes before its marker: if the program ends between the two, the marker is
        // still there for the next run. Cutting the 5 characters of ".sent" from
        // "office-meeting-5.m4a.sent" gives the recording's name.
        QFile::remove(dir.filePath(mark.chopped(oau::kSent.size())));
        QFile::remove(dir.filePath(mark));
    }
}
