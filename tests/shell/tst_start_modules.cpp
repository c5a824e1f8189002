// The program links neither Qt Multimedia, Qt HttpServer nor Qt Pdf (nor the sound and codec
// libraries behind the first): the parts built on them live in modules beside the program,
// loaded the first time one is used. Without a module those parts fail as a broken file, a
// closed port or a computer without a camera would, and nothing crashes. The program's own
// start-up code lies together, so that starting it maps little of its code.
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
#include <QByteArrayView>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPrinter>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QtConcurrent/QtConcurrentRun>

#include <elf.h>

#include <algorithm>
#include <cstring>
#include <vector>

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

    void theProgramsStartUpCodeLiesTogether()
    {
        // Every start runs the static initialisers of every object: side by side they map a
        // few pages of code, not the code around each of them across the whole program.
        QFile file(QCoreApplication::applicationDirPath() + "/../bin/BRISEL");
        QVERIFY(file.open(QIODevice::ReadOnly));
        const uchar *image = file.map(0, file.size());
        QVERIFY(image);
        const auto size = quint64(file.size());
        const auto within = [size](quint64 offset, quint64 length) {
            return offset <= size && length <= size - offset;
        };
        Elf64_Ehdr header;
        QVERIFY(within(0, sizeof header));
        std::memcpy(&header, image, sizeof header);
        QVERIFY(std::memcmp(header.e_ident, ELFMAG, SELFMAG) == 0 &&
                header.e_ident[EI_CLASS] == ELFCLASS64);
        QVERIFY(header.e_shentsize == sizeof(Elf64_Shdr) &&
                within(header.e_shoff, quint64(header.e_shnum) * sizeof(Elf64_Shdr)));
        std::vector<Elf64_Shdr> sections(header.e_shnum);
        std::memcpy(sections.data(), image + header.e_shoff, sections.size() * sizeof(Elf64_Shdr));

        quint64 code = 0;
        quint64 lowest = ~quint64(0);
        quint64 highest = 0;
        int initialisers = 0;
        bool packed = false;
        for (const Elf64_Shdr &section : sections) {
            if (section.sh_flags & SHF_EXECINSTR)
                code += section.sh_size;
            if (section.sh_type == SHT_DYNAMIC && within(section.sh_offset, section.sh_size)) {
                for (quint64 at = 0; at + sizeof(Elf64_Dyn) <= section.sh_size;
                     at += sizeof(Elf64_Dyn)) {
                    Elf64_Dyn entry;
                    std::memcpy(&entry, image + section.sh_offset + at, sizeof entry);
                    packed = packed || entry.d_tag == DT_RELR;
                }
            }
            if (section.sh_type != SHT_SYMTAB || section.sh_link >= sections.size())
                continue;
            const Elf64_Shdr &names = sections[section.sh_link];
            QVERIFY(within(section.sh_offset, section.sh_size) &&
                    within(names.sh_offset, names.sh_size));
            const auto *text = reinterpret_cast<const char *>(image + names.sh_offset);
            for (quint64 at = 0; at + sizeof(Elf64_Sym) <= section.sh_size;
                 at += sizeof(Elf64_Sym)) {
                Elf64_Sym symbol;
                std::memcpy(&symbol, image + section.sh_offset + at, sizeof symbol);
                if (ELF64_ST_TYPE(symbol.st_info) != STT_FUNC || symbol.st_name >= names.sh_size)
                    continue;
                const QByteArrayView name(
                    text + symbol.st_name,
                    qstrnlen(text + symbol.st_name, uint(names.sh_size - symbol.st_name)));
                if (!name.startsWith("_GLOBAL__sub_I_"))
                    continue;
                ++initialisers;
                lowest = std::min(lowest, quint64(symbol.st_value));
                highest = std::max(highest, quint64(symbol.st_value));
            }
        }
        QVERIFY2(initialisers > 10, "the program's symbols are read");
        QVERIFY2(highest - lowest < code / 64,
                 qPrintable(QStringLiteral("initialisers over %1 of %2 bytes of code")
                                .arg(highest - lowest)
                                .arg(code)));
#ifdef BRISEL_PROGRAM_PACKS_RELOCATIONS
        QVERIFY2(packed, "relative relocations packed");
#else
        Q_UNUSED(packed)
#endif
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
