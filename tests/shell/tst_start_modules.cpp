// The program links neither Qt Multimedia, Qt HttpServer nor Qt Pdf (nor the sound and codec
// libraries behind the first): the parts built on them live in modules beside the program,
// loaded the first time one is used. Without a module those parts fail as a broken file, a
// closed port or a computer without a camera would, and nothing crashes.
#include "desktop/desktop_sso_loopback.h"
#include "test_support.h"
#include "ui/modules/media_player.h"
#include "ui/modules/module_loader.h"
#include "ui/modules/pdf_document.h"
#include "ui/scan/camera_source.h"
#include "viewers/pdf_preview_page.h"
#include "viewers/platform_print.h"
#include "viewers/viewer_files.h"
#include "viewers/viewer_item.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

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
        for (const char *library :
             {"libQt6Multimedia", "libQt6MultimediaWidgets", "libQt6HttpServer", "libQt6WebSockets",
              "libpulse", "libQt6Pdf.so", "libQt6PdfWidgets"})
            QVERIFY2(!libraries.contains(library), library);
        for (const char *module : {"libbrisel-media.so", "libbrisel-http.so", "libbrisel-pdf.so"})
            QVERIFY2(QFileInfo::exists(QFileInfo(program).dir().filePath(module)), module);
    }

    void eachModuleLoadsOnItsFirstUse()
    {
        QVERIFY(!kmodules::isLoaded(QStringLiteral("http")));
        QVERIFY(!kmodules::isLoaded(QStringLiteral("media")));
        QVERIFY(!kmodules::isLoaded(QStringLiteral("pdf")));

        const std::shared_ptr<KDesktopSsoLoopback> loopback =
            KDesktopSsoLoopback::open(QStringLiteral("S"));
        QVERIFY(loopback->isListening());
        QVERIFY(kmodules::isLoaded(QStringLiteral("http")));
        QVERIFY(!kmodules::isLoaded(QStringLiteral("media")));

        KMediaPlayer player({.audio = false});
        QVERIFY(kmodules::isLoaded(QStringLiteral("media")));
        QVERIFY(player.object() && player.object()->inherits("QMediaPlayer"));
        QCOMPARE(player.object()->parent(), &player);
        QVERIFY(!kmodules::isLoaded(QStringLiteral("pdf")));

        // The first document may be read on a worker (the file viewer's pages): the module
        // loads there and its face stays with the program's own thread.
        QFuture<bool> onWorker = QtConcurrent::run([] {
            KPdfDocument document;
            return document.object() && document.object()->inherits("QPdfDocument");
        });
        QVERIFY(onWorker.result());
        QVERIFY(kmodules::isLoaded(QStringLiteral("pdf")));
        QCOMPARE(kmodules::load(QStringLiteral("pdf"))->thread(), QThread::currentThread());
        KPdfDocument document;
        QCOMPARE(document.object()->parent(), &document);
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

        // A PDF document: it reads as a damaged file does.
        QVERIFY(!KPdfDocument::available());
        KPdfDocument document;
        QVERIFY(!document.object());
        QCOMPARE(document.load(empty.filePath(QStringLiteral("a.pdf"))), KPdfError::Unknown);
        QList<KPdfStatus> pdfStatuses;
        connect(&document, &KPdfDocument::statusChanged, this,
                [&](KPdfStatus status) { pdfStatuses << status; });
        QBuffer bytes;
        bytes.setData("%PDF-1.4\n");
        bytes.open(QIODevice::ReadOnly);
        document.load(&bytes);
        kDrainEvents();
        QCOMPARE(pdfStatuses, QList<KPdfStatus>{KPdfStatus::Error});
        QCOMPARE(document.status(), KPdfStatus::Error);
        QCOMPARE(document.pageCount(), 0);
        QVERIFY(document.render(0, QSize(10, 10)).isNull());
        std::unique_ptr<QWidget> view(document.makeView(true));
        QVERIFY(view);
        KPdfDocument::setViewDocument(view.get(), nullptr);

        // The file viewer's pages: the worker fails with its reason, before any page.
        QFuture<QByteArray> pages = kpdf::rasterise(QByteArray("%PDF-1.4\n"));
        QString why;
        try {
            pages.waitForFinished();
        } catch (const KViewerError &error) {
            why = QString::fromUtf8(error.what());
        }
        QCOMPARE(why, QStringLiteral("The PDF module is not installed"));
        QCOMPARE(pages.resultCount(), 0);

        // The preview says the file could not be opened.
        KPdfPreviewPage preview(QByteArray("%PDF-1.4\n"), QStringLiteral("a.pdf"));
        kDrainEvents();
        auto *notice = preview.findChild<QLabel *>(QStringLiteral("pdf-preview-notice"));
        QVERIFY(notice && !notice->isHidden());
        QVERIFY(!notice->text().isEmpty());
        QCOMPARE(preview.pageCount(), 0);

        // Printing: the print path's own failure, no page drawn.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(empty.filePath(QStringLiteral("printed.pdf")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error,
                                 DadiPlatformPrint::paint(printer, QByteArray("%PDF-1.4\n")));
        QVERIFY(!QFileInfo::exists(empty.filePath(QStringLiteral("printed.pdf"))));
    }
};

QTEST_MAIN(TstStartModules)
#include "tst_start_modules.moc"
