// The overlay's sound player against a real server: what plays nothing (a failed or empty
// answer, a stop during the download, a body too large), the format hint of the content type,
// the session's headers only on the workspace's origin, and no file on disk.
#include "../support/screen_test_env.h"

#include "kits/tv_overlays/tv_overlays.h"

#include <QDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

/// The player with its playing recorded: every sound it would play is named here and "ends"
/// at once.
class RecordingAudio final : public area::tv_overlays::FileAudio {
public:
    // Each entry is the sound's name, a colon and the number of bytes, so "VOICE" as Ogg ends in
    // ".ogg:5". An empty list means that the download did not lead to a play.
    QStringList played;

protected:
    // Replaces just the last step. The download, the checks of the answer and the choice of the
    // name still run in FileAudio, and those are what the tests look at.
    QCoro::Task<bool> playBytes(QByteArray bytes, QString name,
                                std::chrono::milliseconds limit) override
    {
        Q_UNUSED(limit);
        played.append(name + u':' + QString::number(bytes.size()));
        co_return true;
    }
};

// The path without the query, since the server's scripts and its list of requests are looked up by
// path. It has to match the path in m_url.
constexpr const char *kVoice = "/api/mobile/brisel/v1/tv_overlays.php";

} // namespace

// Each test scripts the server's answer, lets a player fetch it and compares two things: the
// result of play() and what reached playBytes(). Both matter, because a play can fail before or
// after the bytes are handed over.
class TstTvOverlaySound : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KScreenTestEnv> m_env;
    const QString m_url =
        QStringLiteral("https://acme.brisel.test/api/mobile/brisel/v1/tv_overlays.php"
                       "?screen=sales_design_tv&audio=ontime&tv_lang=en");
    // Passed with every play in these tests, also for the foreign host, so leaving them out there
    // is the player's own decision.
    const KMediaHeaders m_headers{{QStringLiteral("Authorization"), QStringLiteral("Bearer T")},
                                  {QStringLiteral("X-Brisel-Lang"), QStringLiteral("en")}};

    // Waits for the whole play and returns its result. Tests that have to act during the download
    // call audio.play() themselves and keep the task.
    bool play(area::tv_overlays::FileAudio &audio, const QString &url)
    {
        return kAwait(audio.play(url, 5s, m_headers));
    }

private Q_SLOTS:
    void init()
    {
        // The second host is served by the same local server, which lets a test see what is sent
        // to another origin.
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600), QStringList{"elsewhere.example"});
    }
    void cleanup() { m_env.reset(); }

    // Anything but status 200 is a failure, even 201 with a body that looks like a sound. The
    // empty row covers the other case, a good status with nothing to play.
    void failedAnswersPlayNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("404") << 404 << QByteArray("OggS voice");
        QTest::newRow("empty") << 200 << QByteArray();
        QTest::newRow("500") << 500 << QByteArray("OggS voice");
        QTest::newRow("201") << 201 << QByteArray("OggS voice");
    }
    void failedAnswersPlayNothing()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        m_env->server->on("GET", kVoice, KScript::raw(status, "audio/ogg", body));
        RecordingAudio audio;
        QVERIFY(!play(audio, m_url));
        QVERIFY(audio.played.isEmpty());
        // One request shows that the player does not try again after a failure.
        QCOMPARE(m_env->server->requestsTo(kVoice).size(), 1);
    }

    // Both Ogg types give ".ogg", whatever their case and with parameters such as "codecs"
    // ignored. The ending is ".mp3" for MPEG and also when the type is missing.
    void formatHintFollowsTheContentType_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<QString>("ending");
        QTest::newRow("audio/ogg") << QByteArray("audio/ogg") << ".ogg";
        QTest::newRow("application/ogg") << QByteArray("application/ogg") << ".ogg";
        QTest::newRow("upper case") << QByteArray("Audio/OGG; codecs=vorbis") << ".ogg";
        QTest::newRow("mpeg") << QByteArray("audio/mpeg") << ".mp3";
        QTest::newRow("none") << QByteArray() << ".mp3";
    }
    void formatHintFollowsTheContentType()
    {
        QFETCH(QByteArray, type);
        QFETCH(QString, ending);
        KScript script = KScript::raw(200, "audio/ogg", "VOICE");
        // The script already carries a type of its own. It is removed so that the row "none"
        // really sends no Content-Type.
        script.headers.clear();
        if (!type.isEmpty())
            script.headers.append({"Content-Type", type});
        m_env->server->on("GET", kVoice, script);
        RecordingAudio audio;
        QVERIFY(play(audio, m_url));
        QCOMPARE(audio.played.size(), 1);
        const QString name = audio.played.constFirst();
        // The name contains the id of the player, so two players do not share a name.
        QVERIFY2(name.startsWith(QStringLiteral("tv-overlay-voice-") + audio.playerId() + u'-'),
                 qPrintable(name));
        QVERIFY2(name.endsWith(ending + QStringLiteral(":5")), qPrintable(name));
    }

    void stopDuringTheDownloadPlaysNothing()
    {
        // The delay of 300 ms leaves time to call stop() after the request has arrived and before
        // the body does.
        m_env->server->on("GET", kVoice, KScript::raw(200, "audio/ogg", "VOICE").withDelay(300));
        RecordingAudio audio;
        QCoro::Task<bool> playing = audio.play(m_url, 5s, m_headers);
        // Waits for the request to reach the server, so that stop() falls into a running download
        // and not before it.
        QVERIFY(kWaitFor([this] { return !m_env->server->requestsTo(kVoice).isEmpty(); }));
        audio.stop();
        QVERIFY(!kAwait(std::move(playing)));
        QVERIFY(audio.played.isEmpty());
    }

    void aNewerPlayWins()
    {
        m_env->server->on("GET", kVoice, KScript::raw(200, "audio/ogg", "FIRST").withDelay(300));
        // The scripts for one path are used in turn, so the slow answer goes to the first play and
        // the quick one to the second.
        m_env->server->on("GET", kVoice, KScript::raw(200, "audio/ogg", "SECOND"));
        RecordingAudio audio;
        QCoro::Task<bool> first = audio.play(m_url, 5s, m_headers);
        QVERIFY(kWaitFor([this] { return !m_env->server->requestsTo(kVoice).isEmpty(); }));
        QVERIFY(play(audio, m_url));
        // The first play ends with false as soon as its late answer is dropped, so its caller is
        // not left waiting.
        QVERIFY(!kAwait(std::move(first)));
        QCOMPARE(audio.played.size(), 1);
        // The 2 is the number of the play within this player, and 6 is the length of "SECOND".
        // With "FIRST" the entry would end in 5.
        QVERIFY(audio.played.constFirst().endsWith(QStringLiteral("-2.ogg:6")));
    }

    void headersGoOnlyToTheWorkspace()
    {
        m_env->server->on("GET", kVoice, KScript::raw(200, "audio/ogg", "VOICE"));
        m_env->server->on("GET", "/s.ogg", KScript::raw(200, "audio/ogg", "SOUND"));
        RecordingAudio audio;
        QVERIFY(play(audio, m_url));
        QVERIFY(play(audio, QStringLiteral("https://elsewhere.example/s.ogg")));
        // Both plays were given the same headers, so the difference between the two requests can
        // come only from the address.
        const KLocalHttpRequest own = m_env->server->requestsTo(kVoice).constFirst();
        QCOMPARE(own.header("Authorization"), QByteArray("Bearer T"));
        QCOMPARE(own.header("X-Brisel-Lang"), QByteArray("en"));
        const KLocalHttpRequest other = m_env->server->requestsTo("/s.ogg").constFirst();
        QVERIFY(!other.hasHeader("Authorization"));
        QVERIFY(!other.hasHeader("X-Brisel-Lang"));
    }

    void aBodyTooLargeIsAFailedPlay()
    {
        // One byte over the limit is the smallest body that must fail. Status and type are good,
        // so the size is the one reason left.
        QByteArray big(area::tv_overlays::FileAudio::kMaxBytes + 1, 'x');
        m_env->server->on("GET", kVoice, KScript::raw(200, "audio/ogg", big));
        RecordingAudio audio;
        QVERIFY(!play(audio, m_url));
        QVERIFY(audio.played.isEmpty());
    }

    void realPlayerWritesNoFile()
    {
        // Bytes that no decoder takes: the play fails (or runs out of time), and nothing is
        // written to the temporary directory on the way.
        const QDir temp(QDir::tempPath());
        // The names present beforehand are kept, because the directory may already hold files of
        // other programs.
        const QStringList before = temp.entryList(QDir::Files | QDir::NoDotAndDotDot);
        m_env->server->on("GET", kVoice, KScript::raw(200, "audio/ogg", "not a sound at all"));
        // The plain player is used here instead of the recording one, so the bytes go through the
        // real playBytes().
        area::tv_overlays::FileAudio audio;
        QVERIFY(!kAwait(audio.play(m_url, 2s, m_headers)));
        QCOMPARE(temp.entryList(QDir::Files | QDir::NoDotAndDotDot), before);
        audio.dispose();
    }
};

// The include below brings in the meta-object code of the test class. A Q_OBJECT class defined in
// a .cpp file needs it in the same file, or the test does not link.
QTEST_MAIN(TstTvOverlaySound)
#include "tst_tv_overlay_sound.moc"
