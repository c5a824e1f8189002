/*
 * Checks the office audio input with a fake file picker and a fake recorder, so neither a system
 * dialog nor a microphone is needed. init() installs both fakes through static hooks, and make()
 * builds an input whose callback collects the handed paths in m_handed. The tests await pick() or
 * toggleRecord() and then compare m_handed, the error text and the buttons. The hooks lead to
 * members of the test object, so cleanup() removes them after every test.
 */
#include "screen_test_env.h"

#include "core/file_picker.h"
#include "screens/office_workflows/office_audio.h"

#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// Hands back the files the test names.
class FakePicker final : public KFilePicker {
public:
    // An empty list plays the part of a user who cancels.
    QStringList paths;
    QCoro::Task<QStringList> choose(KPickOptions) override
    {
        QStringList chosen = paths;
        co_return chosen;
    }
};

/// A recorder without a microphone: writes a small file on stop.
struct FakeState {
    bool allowed = true;
    QString started;
    int stops = 0;
};

// Keeps only a pointer to the state, because the factory gives the recorder away; the test can set
// and read FakeState without holding the recorder.
class FakeRecorder final : public OfficeRecorder {
public:
    explicit FakeRecorder(FakeState *state) : m_state(state) {}
    bool microphoneAllowed() override { return m_state->allowed; }
    // Only notes the path. The file's content is written in stop(), so the path stays empty if
    // recording was never started.
    void start(const QString &path) override { m_state->started = path; }
    QCoro::Task<QString> stop() override
    {
        ++m_state->stops;
        QFile file(m_state->started);
        if (file.open(QIODevice::WriteOnly))
            file.write(QByteArray(2048, 'a'));
        QString path = m_state->started;
        co_return path;
    }

private:
    FakeState *m_state;
};

// Sets the length with resize() instead of writing content, which keeps files at the size limit
// cheap to make.
QString makeFile(const QTemporaryDir &dir, const QString &name, qint64 size)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.resize(size);
    return path;
}

} // namespace

class TstOfficeAudio : public QObject {
    Q_OBJECT
    std::unique_ptr<KScreenTestEnv> m_env;
    // Not reset by init(), so a test that picks files has to set the paths first.
    FakePicker m_picker;
    FakeState m_state;
    QStringList m_handed;

    OfficeAudioInput *make(QString local = {}, QString url = {}, bool busy = false,
                           bool readOnly = false)
    {
        auto *input = new OfficeAudioInput([this](const QString &path) { m_handed << path; },
                                           std::move(local), std::move(url), busy, readOnly,
                                           QStringLiteral("audio-7"), m_env->top());
        input->show();
        return input;
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        // make() uses the navigator's top page as parent, so a page has to be there first.
        m_env->navigator->push(new QWidget);
        KFilePicker::setInstance(&m_picker);
        m_state = FakeState();
        m_handed.clear();
        OfficeAudioInput::setRecorderFactory(
            [this] { return std::make_unique<FakeRecorder>(&m_state); });
    }
    void cleanup()
    {
        OfficeAudioInput::setRecorderFactory({});
        KFilePicker::setInstance(nullptr);
        m_env.reset();
    }

    // Tests both sides of the limit: a file of exactly kLimit bytes is handed over, and one byte
    // more is refused with a message and no call to the callback.
    void pickedFilesUpToTheLimit()
    {
        QTemporaryDir dir;
        const QString exact = makeFile(dir, QStringLiteral("exact.m4a"), OfficeAudioInput::kLimit);
        const QString over =
            makeFile(dir, QStringLiteral("over.m4a"), OfficeAudioInput::kLimit + 1);
        OfficeAudioInput *input = make();
        QCOMPARE(input->objectName(), QStringLiteral("audio-7"));
        m_picker.paths = {over};
        kAwait(input->pick());
        QVERIFY(m_handed.isEmpty());
        QCOMPARE(input->error(), QStringLiteral("Audio must be 15 MB or smaller."));
        m_picker.paths = {exact};
        kAwait(input->pick());
        QCOMPARE(m_handed, QStringList{exact});
        // A successful pick also clears the error left by the refused one.
        QCOMPARE(input->error(), QString());
        // Cancelling changes nothing.
        m_picker.paths.clear();
        kAwait(input->pick());
        QCOMPARE(m_handed.size(), 1);
    }

    // Three toggles in a row: the first is refused for lack of permission, the second starts the
    // recording, and the third stops it and hands over the file.
    void recordsIntoThePrivateFolder()
    {
        OfficeAudioInput *input = make();
        m_state.allowed = false;
        kAwait(input->toggleRecord());
        QVERIFY(!input->recording());
        QCOMPARE(input->error(), QStringLiteral("Allow microphone access to record the meeting."));
        // Permission is asked before the recorder starts, so a refusal leaves no path behind.
        QVERIFY(m_state.started.isEmpty());
        m_state.allowed = true;
        kAwait(input->toggleRecord());
        QVERIFY(input->recording());
        QCOMPARE(input->error(), QString());
        QCOMPARE(input->recordButton()->text(), QStringLiteral("Stop"));
        QVERIFY(!input->attachButton()->isEnabled());
        kAwait(input->toggleRecord());
        QVERIFY(!input->recording());
        QCOMPARE(m_handed.size(), 1);
        const QFileInfo file(m_handed.first());
        QVERIFY(QRegularExpression(QStringLiteral("^office-meeting-\\d+\\.m4a$"))
                    .match(file.fileName())
                    .hasMatch());
        QCOMPARE(file.absolutePath(),
                 QFileInfo(OfficeAudioInput::recordingsFolder()).absoluteFilePath());
        // Keeps four permission bits of the folder, group read and read, write and execute for
        // others, and expects none of them to be set.
        QCOMPARE(QFileInfo(file.absolutePath()).permissions() &
                     (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteOther |
                      QFileDevice::ExeOther),
                 QFileDevice::Permissions());
        QVERIFY(file.absolutePath().endsWith(QStringLiteral("/office-recordings/7")));
        // Each new file is made exclusively: two in a row never share a name.
        const QString a = OfficeAudioInput::newRecordingPath();
        const QString b = OfficeAudioInput::newRecordingPath();
        QVERIFY(!a.isEmpty() && !b.isEmpty() && a != b);
    }

    void signOutRemovesOnlyUploadedRecordings()
    {
        const QString sent = OfficeAudioInput::newRecordingPath();
        const QString kept = OfficeAudioInput::newRecordingPath();
        // newRecordingPath() creates the file as well as naming it, so both exist before anything
        // is recorded.
        QVERIFY(QFile::exists(sent) && QFile::exists(kept));
        OfficeAudioInput::markUploaded(sent);
        QTemporaryDir dir;
        const QString picked = makeFile(dir, QStringLiteral("mine.mp3"), 10);
        OfficeAudioInput::markUploaded(picked); // the user's own file: never removed
        // Sign-out does the removal, and awaiting it makes sure that is finished before the files
        // are checked. `sent` goes because it was marked; `kept` was not marked and stays.
        kAwait(KSession::instance().signOut());
        QVERIFY(!QFile::exists(sent));
        QVERIFY(QFile::exists(kept));
        QVERIFY(QFile::exists(picked));
    }

    // Read-only hides Record and Attach, and Listen shows only if there is something to play. Busy
    // leaves the three buttons in place but disables them.
    void buttonsFollowReadOnlyAndBusy()
    {
        OfficeAudioInput *bare = make({}, {}, false, true);
        // isHidden() tells whether this button itself was hidden; isVisible() would also depend on
        // its parents being on screen.
        QVERIFY(bare->recordButton()->isHidden());
        QVERIFY(bare->attachButton()->isHidden());
        QVERIFY(bare->listenButton()->isHidden());
        OfficeAudioInput *player =
            make({}, QStringLiteral("https://acme.brisel.test/a.m4a"), false, true);
        QVERIFY(player->recordButton()->isHidden());
        QVERIFY(!player->listenButton()->isHidden());
        QTemporaryDir dir;
        const QString local = makeFile(dir, QStringLiteral("reuniao-cliente.m4a"), 10);
        OfficeAudioInput *busy = make(local, {}, true, false);
        for (QPushButton *button :
             {busy->recordButton(), busy->attachButton(), busy->listenButton()}) {
            QVERIFY(!button->isHidden());
            QVERIFY(!button->isEnabled());
        }
        auto *name = busy->findChild<QLabel *>(QStringLiteral("office-audio-name"));
        QVERIFY(name && !name->isHidden());
        QVERIFY(name->text().startsWith(QStringLiteral("reuniao")));
        // Updates the same widget in place: with busy off, its buttons have to work again without
        // a new input being built.
        busy->setState(local, {}, false, false);
        QVERIFY(busy->recordButton()->isEnabled());
        QVERIFY(busy->listenButton()->isEnabled());
    }
};

QTEST_MAIN(TstOfficeAudio)
#include "tst_office_audio.moc"
