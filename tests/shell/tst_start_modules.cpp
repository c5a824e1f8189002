// The program links neither Qt Multimedia nor Qt HttpServer (nor the sound and codec libraries
// behind the first): the parts built on them live in modules beside the program, loaded the
// first time one is used. Without a module those parts fail as a broken file, a closed port or
// a computer without a camera would, and nothing crashes.
#include "desktop/desktop_sso_loopback.h"
#include "test_support.h"
#include "ui/modules/media_player.h"
#include "ui/modules/module_loader.h"
#include "ui/scan/camera_source.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

class TstStartModules : public QObject {
    Q_OBJECT

private slots:
    void theProgramLinksNeitherLibrary()
    {
        const QString program = QCoreApplication::applicationDirPath() + "/../bin/BRISEL";
        QVERIFY2(QFileInfo::exists(program), qPrintable(program));
        QProcess ldd;
        ldd.start(QStringLiteral("ldd"), {program});
        QVERIFY(ldd.waitForFinished(60'000));
        const QByteArray libraries = ldd.readAllStandardOutput();
        QVERIFY2(libraries.contains("libQt6Widgets.so"), libraries.constData()); // the list is read
        for (const char *library : {"libQt6Multimedia", "libQt6MultimediaWidgets",
                                    "libQt6HttpServer", "libQt6WebSockets", "libpulse"})
            QVERIFY2(!libraries.contains(library), library);
        for (const char *module : {"libbrisel-media.so", "libbrisel-http.so"})
            QVERIFY2(QFileInfo::exists(QFileInfo(program).dir().filePath(module)), module);
    }

    void eachModuleLoadsOnItsFirstUse()
    {
        QVERIFY(!kmodules::isLoaded(QStringLiteral("http")));
        QVERIFY(!kmodules::isLoaded(QStringLiteral("media")));

        const std::shared_ptr<KDesktopSsoLoopback> loopback =
            KDesktopSsoLoopback::open(QStringLiteral("S"));
        QVERIFY(loopback->isListening());
        QVERIFY(kmodules::isLoaded(QStringLiteral("http")));
        QVERIFY(!kmodules::isLoaded(QStringLiteral("media")));

        KMediaPlayer player({.audio = false});
        QVERIFY(kmodules::isLoaded(QStringLiteral("media")));
        QVERIFY(player.object() && player.object()->inherits("QMediaPlayer"));
        QCOMPARE(player.object()->parent(), &player);
    }

    void withoutTheModulesTheirPartsFail()
    {
        QTemporaryDir empty;
        kmodules::setFolders(QStringList{empty.path()});
        const auto restore = qScopeGuard([] { kmodules::setFolders(std::nullopt); });

        // The browser sign-in: as when no port can be opened (the screen shows its error).
        QVERIFY_THROWS_EXCEPTION(KSsoSocketError, KDesktopSsoLoopback::open(QStringLiteral("S")));

        // A player: an error and invalid media, as for a broken file.
        KMediaPlayer player({.audio = true});
        QVERIFY(!player.object());
        QStringList errors;
        QList<KMediaStatus> statuses;
        connect(&player, &KMediaPlayer::errorOccurred, this,
                [&](const QString &words) { errors << words; });
        connect(&player, &KMediaPlayer::mediaStatusChanged, this,
                [&](KMediaStatus status) { statuses << status; });
        player.setSource(QUrl::fromLocalFile(empty.filePath(QStringLiteral("clip.wav"))));
        player.play();
        kDrainEvents();
        QCOMPARE(errors.size(), 1);
        QCOMPARE(statuses, QList<KMediaStatus>{KMediaStatus::Invalid});
        QCOMPARE(player.playbackState(), KPlaybackState::Stopped);

        // The scan pages' camera: as on a computer without one.
        KPlatformCamera camera;
        int failed = 0;
        connect(&camera, &KCameraSource::failed, this, [&] { ++failed; });
        camera.start(KCameraFacing::Back);
        kDrainEvents();
        QCOMPARE(failed, 1);
        QCOMPARE(camera.status().error, KCameraStatus::Error::Unsupported);
        QCOMPARE(camera.status().cameraCount, std::optional<int>(0));
    }
};

QTEST_MAIN(TstStartModules)
#include "tst_start_modules.moc"
