/*
 * Runs the mail kit's attachment tiles, preview page and picture widgets against a loopback
 * service. AttachEnv scripts the verdicts and files of message 7 by part number; a tile fetches
 * its verdict, and activating or downloading it then leads to a dialog, a preview page or a saved
 * file. Where a file ends up is seen through KUrlRecorder, which notes addresses given to the
 * system, and through `chosen`, which notes save dialogs. The verdict cache and the save chooser
 * outlive a single environment, so AttachEnv clears the one when it starts and resets the other
 * when it ends.
 */
#include "mail_test_env.h"
#include "sample_server.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/media_cache.h"
#include "kits/mail/attachments.h"
#include "kits/mail/auth_image.h"
#include "kits/mail/common_views.h"
#include "kits/mail/kit_palette.h"
#include "kits/mail/strings.h"
#include "kits/mail/util.h"
#include "ui/kit/save_bytes.h"
#include "ui/modules/pdf_document.h"

#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QToolButton>

using namespace mail_test;
using velmail::MailAttachment;

namespace {

// Empty type and kind by default, so the code under test has to go by the file name. The size is
// fixed, and the tile test compares its label with the same number.
MailAttachment attachment(const QString &part, const QString &name, const QString &mime = {},
                          const QString &kind = {})
{
    MailAttachment out;
    out.part = part;
    out.filename = name;
    out.mimeType = mime;
    out.previewKind = kind;
    out.size = 48'213;
    return out;
}

/// The owner, group and others bits of a file's permissions.
constexpr QFileDevice::Permissions kModeBits = QFileDevice::Permissions(0x7077);

// Gives empty bytes when the sample cannot be opened, so a wrong data directory shows up later, as
// a document that does not load.
QByteArray samplePdf()
{
    QFile file(kSampleDataDir() + QStringLiteral("/media/uploads/r/guard-check-notes.pdf"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The part number alone picks the verdict: 4 is a warning, 5 and 6 are dangerous and the others
// are reported as safe. Only the warning and the dangerous verdicts carry reasons.
QByteArray verdict(const QString &part)
{
    if (part == u"4")
        return "{\"scan\":{\"status\":\"warn\",\"engine\":\"clamav+rules\",\"reasons\":"
               "[{\"code\":\"archive_encrypted\",\"where\":\"fotos.zip\"}]}}";
    if (part == u"5" || part == u"6")
        return "{\"scan\":{\"status\":\"danger\",\"reasons\":[{\"code\":\"exec_ext\"}]}}";
    return "{\"scan\":{\"status\":\"safe\",\"engine\":\"clamav+rules\"}}";
}

/// The kit signed in as ana; message 7's verdicts and files answered by part, the office
/// conversion as `preview` says.
struct AttachEnv : MailEnv {
    AttachEnv() : MailEnv(true)
    {
        // A verdict kept from an earlier test would answer for the same message and part without a
        // request, and the tests that count scans would fail.
        velmail::clearScanCache();
        server->on("GET", kApi + "attachment/7/scan", [](const KLocalHttpRequest &request) {
            return KScript::json(200, verdict(request.queryValue("part")));
        });
        // The bytes also depend on the part alone: 6 is a desktop entry, 2 a picture and the rest
        // a PDF, whatever name the tile gives. So part 5, named like a program in one test, still
        // delivers a PDF.
        server->on("GET", kApi + "attachment/7", [this](const KLocalHttpRequest &request) {
            const QString part = request.queryValue("part");
            if (part == u"6")
                return KScript::raw(200, "application/x-desktop",
                                    "[Desktop Entry]\nType=Application\nExec=sh\n")
                    .withDelay(delay);
            if (part == u"2")
                return KScript::raw(200, "image/png", kPng(Qt::blue, QSize(60, 40)))
                    .withDelay(delay);
            return KScript::raw(200, "application/pdf", samplePdf()).withDelay(delay);
        });
        // `preview` is read when the request comes in, so a test can replace it after the
        // environment is built.
        server->on("GET", kApi + "attachment/7/preview",
                   [this](const KLocalHttpRequest &) { return preview; });
        // Takes the place of the real save dialog: it notes the dialog's name and the suggested
        // file name as "name|file" and at once chooses that file name inside `saveDir`.
        kSetSaveTargetChooser(
            [this](QWidget *, QString dialogName, QString suggested) -> QCoro::Task<QString> {
                chosen << dialogName + QLatin1Char('|') + suggested;
                co_return saveDir.filePath(suggested);
            });
    }
    // The chooser holds a pointer to this environment and must not stay installed after it is
    // gone.
    ~AttachEnv() { kSetSaveTargetChooser({}); }
    [[nodiscard]] QString query(const QString &path, int index = 0) const
    {
        // value() gives an empty request when the index does not exist, so a request that never
        // came shows as a failed comparison and not as a crash.
        return QString::fromUtf8(to(path).value(index).rawQuery);
    }
    // Null while no dialog is open, so tests use it as the condition to wait for.
    QWidget *dialog() const { return window->findChild<QWidget *>("velmail-scan-dialog"); }
    /// A tile on the window's first page.
    velmail::AttachmentTile *tile(const MailAttachment &a)
    {
        // The page is already on screen, and Qt keeps a child added to a visible widget hidden
        // until it is shown.
        auto *out = new velmail::AttachmentTile(7, "INBOX", a, navigator->pageAt(0));
        out->show();
        return out;
    }

    KScript preview = KScript::raw(200, "application/pdf", samplePdf());
    // Used for the file answers only, not for verdicts or the office conversion. It is read at
    // each request, so a test can change it between downloads.
    int delay = 0;
    QStringList chosen;
    QTemporaryDir saveDir;
};

// Null unless the top page is a preview, so it serves both to wait for the page and to see it
// close.
velmail::AttachmentPreviewPage *previewPage(AttachEnv &env)
{
    return qobject_cast<velmail::AttachmentPreviewPage *>(env.top());
}

QString failText(QWidget *root)
{
    // isVisibleTo() asks whether the label would show if `root` did, so this also works for a page
    // that is not on screen itself. A missing label and a hidden one both give an empty string.
    auto *label = root->findChild<QLabel *>("velmail-att-fail-text");
    return label && label->isVisibleTo(root) ? label->text() : QString();
}

} // namespace

class TestMailAttachments : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The kind can come from the service, the type or the file name. The rows show that case does
    // not matter, that an unknown kind from the service is ignored, and that an empty result means
    // no preview.
    void previewKinds_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("expected");
        QTest::newRow("service kind upper case") << "x.bin"
                                                 << ""
                                                 << "PDF"
                                                 << "pdf";
        QTest::newRow("unknown kind falls through") << "a.PNG"
                                                    << ""
                                                    << "movie"
                                                    << "image";
        // The leading blank, the capitals and the parameter after the semicolon must all be
        // dropped before the type is compared.
        QTest::newRow("type with parameters") << "a"
                                              << " Application/PDF; name=a"
                                              << ""
                                              << "pdf";
        QTest::newRow("jpeg type") << "noext"
                                   << "image/jpeg"
                                   << ""
                                   << "image";
        // Both the name and the type say SVG, yet it is not treated as a picture, so a plain test
        // for "image/" would be too wide.
        QTest::newRow("svg is no picture here") << "a.svg"
                                                << "image/svg+xml"
                                                << ""
                                                << "";
        QTest::newRow("office") << "planilha.xlsx"
                                << ""
                                << ""
                                << "office";
        QTest::newRow("rtf") << "nota.rtf"
                             << ""
                             << ""
                             << "office";
        QTest::newRow("archive") << "fotos.zip"
                                 << "application/zip"
                                 << ""
                                 << "";
        QTest::newRow("extension too long") << "a.abcdefghi"
                                            << ""
                                            << ""
                                            << "";
    }
    void previewKinds()
    {
        QFETCH(QString, name);
        QFETCH(QString, mime);
        QFETCH(QString, kind);
        QFETCH(QString, expected);
        QCOMPARE(velmail::attachmentPreviewKind(attachment("1", name, mime, kind)), expected);
    }

    // The result is used as part of a file name on disk. Folders are cut off, characters outside
    // the allowed set become underscores, and the length is limited without losing the extension.
    void safeNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("trimmed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "relatorio (1) [v2].pdf" << true << "relatorio (1) [v2].pdf";
        // Both kinds of slash separate folders, and just the part after the last one stays.
        // Letters of other scripts are kept.
        QTest::newRow("paths") << "a/b\\日本語.pdf" << true << "日本語.pdf";
        QTest::newRow("only outside characters") << "%$#@" << true << "____";
        QTest::newRow("accents") << "Relatório.pdf" << true << "Relatório.pdf";
        // Each control character becomes its own underscore: one for the line break after "a", two
        // for the pair after "b".
        QTest::newRow("line breaks and tabs") << "a\nb\r\tc.pdf" << true << "a_b__c.pdf";
        // The mark U+202E turns the display order around, so this program would read as
        // "faturaexe.pdf". Replacing the mark lets the real extension show.
        QTest::newRow("direction mark") << "fatura\u202Efdp.exe" << true << "fatura_fdp.exe";
        // The limit counts UTF-8 bytes, not characters. This character takes 3 bytes, so 65 of
        // them and ".pdf" make 195 + 4 = 199; one more would give 202 and pass the limit of 200.
        QTest::newRow("long in another script")
            << QString(100, QChar(0x65E5)) + ".pdf" << true << QString(65, QChar(0x65E5)) + ".pdf";
        QTest::newRow("trimmed") << "  nota.txt " << true << "nota.txt";
        QTest::newRow("untrimmed") << "  nota.txt " << false << "  nota.txt ";
        // "." and ".." name folders, so they come out empty, and the download then uses a name of
        // its own.
        QTest::newRow("dot") << "." << true << "";
        QTest::newRow("dot dot") << "x/.." << true << "";
        QTest::newRow("empty") << "" << true << "";
        // With one byte per letter the limit is met exactly: 196 + 4 = 200.
        QTest::newRow("long") << QString(300, 'a') + ".pdf" << true << QString(196, 'a') + ".pdf";
    }
    void safeNames()
    {
        QFETCH(QString, name);
        QFETCH(bool, trimmed);
        QFETCH(QString, expected);
        QCOMPARE(velmail::attachmentSafeName(name, trimmed), expected);
    }

    // A file counts as able to run code by its name, its contents or its declared type, and one of
    // the three is enough. The cases vary one at a time against a harmless text file.
    void filesThatRunCodeAreKnown()
    {
        QTemporaryDir dir;
        // The file is closed when the lambda returns, so the bytes are on disk before the path is
        // checked.
        const auto write = [&](const QString &name, const QByteArray &bytes) {
            QFile file(dir.filePath(name));
            file.open(QIODevice::WriteOnly);
            file.write(bytes);
            return file.fileName();
        };
        const QString text = write("notes.txt", "plain words\n");
        QVERIFY(!velmail::attachmentCanRunCode(text, "notes.txt", "text/plain"));
        QVERIFY(!velmail::attachmentCanRunCode(write("r.pdf", samplePdf()), "r.pdf", ""));
        // The file on disk is plain text and no type is given, so each of these must be recognised
        // by its name. The last extension counts, as in "fatura.pdf.exe", and case does not, as in
        // "page.HTM".
        for (const char *name :
             {"convite.desktop", "fatura.pdf.exe", "Tool.AppImage", "a.sh", "x.run", "x.bin",
              "x.jar", "setup.msi", "go.bat", "s.py", "s.pl", "app.jnlp", "pkg.deb",
              "app.flatpakref", "s.ps1", "page.html", "page.HTM"})
            QVERIFY2(velmail::attachmentCanRunCode(text, QString::fromUtf8(name), ""), name);
        // Here the name and the type both say text, and the first bytes give the script away.
        QVERIFY(velmail::attachmentCanRunCode(write("script.txt", "#!/bin/sh\necho\n"),
                                              "script.txt", "text/plain"));
        // The literal is split because "E" is a hexadecimal digit and would otherwise become part
        // of the \x7f escape. The length of 6 covers that byte, "ELF" and the two bytes after it.
        QVERIFY(velmail::attachmentCanRunCode(write("prog.txt", QByteArray("\x7f"
                                                                           "ELF\x02\x01",
                                                                           6)),
                                              "prog.txt", ""));
        QVERIFY(velmail::attachmentCanRunCode(text, "invite.txt", "application/x-desktop"));
        // The type must still be recognised with a parameter behind it.
        QVERIFY(velmail::attachmentCanRunCode(text, "x.txt", "application/x-shellscript; a=b"));
    }

    // Tiles of the same attachment share one request for the verdict, both while it is under way
    // and after it has been answered.
    void tilesShowTheFileAndShareOneScan()
    {
        AttachEnv env;
        // Both tiles are made before the test waits for an answer, so the second has to join the
        // first one's request. Two requests here would mean that sharing works only for finished
        // scans.
        auto *zipA = env.tile(attachment("4", "fotos.zip", "application/zip"));
        auto *zipB = env.tile(attachment("4", "fotos.zip", "application/zip"));
        QVERIFY(kWaitFor([&] { return zipA->scan() && zipB->scan(); }));
        QCOMPARE(env.to("attachment/7/scan").size(), 1);
        QCOMPARE(env.query("attachment/7/scan"),
                 QStringLiteral("folder=INBOX&part=4&filename=fotos.zip"));
        // Later tiles take the kept verdict, as often as they come.
        for (int i = 0; i < 2; ++i) {
            // The verdict is still waited for, because a kept one need not be set by the time the
            // constructor returns.
            auto *later = env.tile(attachment("4", "fotos.zip", "application/zip"));
            QVERIFY(kWaitFor([&] { return later->scan().has_value(); }));
            QCOMPARE(later->scan()->status, zipA->scan()->status);
        }
        QCOMPARE(env.to("attachment/7/scan").size(), 1);
        QVERIFY(!zipA->previewable());
        QCOMPARE(zipA->glyph().first, QStringLiteral("archive"));
        // The eye button opens the preview, so a file without a preview has none.
        QVERIFY(!zipA->findChild<QToolButton *>("velmail-att-eye"));
        QCOMPARE(zipA->findChild<QLabel *>("velmail-att-size")->accessibleName(),
                 velmail::humanBytes(48'213));

        auto *pdf = env.tile(attachment("1", "relatorio.pdf", "application/pdf", "pdf"));
        QCOMPARE(pdf->glyph(), std::make_pair(QStringLiteral("file"), velmail::palette::kGlyphPdf));
        // For a file with a preview the size text also says so; for the archive above it is the
        // size alone.
        QCOMPARE(pdf->findChild<QLabel *>("velmail-att-size")->accessibleName(),
                 velmail::humanBytes(48'213) + QStringLiteral(" · open preview"));
        QVERIFY(pdf->findChild<QToolButton *>("velmail-att-eye"));

        // The box: the count line and a tile each.
        velmail::AttachmentsBox none(7, "INBOX", {});
        QVERIFY(none.tiles().isEmpty());
        velmail::AttachmentsBox box(7, "INBOX",
                                    {attachment("1", "a.pdf"), attachment("2", "b.png")});
        QCOMPARE(box.findChild<QLabel *>("velmail-att-count")->text(),
                 QStringLiteral("2 attachments"));
        QCOMPARE(box.tiles().size(), 2);
    }

    // A dangerous file leads to the dialog from either way in. Even after the user confirms, it is
    // downloaded with `ack=1` and then offered for saving, not opened.
    void dangerousFilesAreNeverPreviewed()
    {
        AttachEnv env;
        KUrlRecorder opened({QStringLiteral("file")});
        // The service's kind says "pdf" for a program, which gives the tile its eye button. The
        // verdict has to win over that kind.
        auto *exe = env.tile(attachment("5", "fatura.pdf.exe", "application/x-msdownload", "pdf"));
        QVERIFY(kWaitFor([&] { return exe->scan().has_value(); }));
        exe->findChild<QToolButton *>("velmail-att-eye")->click();
        QVERIFY(kWaitFor([&] { return env.dialog(); }));
        // Still the first page alone, so the click on the eye did not push a preview.
        QCOMPARE(env.navigator->depth(), 1);
        auto *confirm = env.dialog()->findChild<QPushButton *>("scan-confirm");
        QCOMPARE(confirm->text(), QStringLiteral("Download anyway"));
        // A dangerous file needs the box ticked before the button works.
        QVERIFY(!confirm->isEnabled());
        env.dialog()->findChild<QCheckBox *>("scan-ack")->click();
        confirm->click();
        // Waits for the request as well as for the idle tile, since a tile whose download has not
        // begun is idle too.
        QVERIFY(
            kWaitFor([&] { return !exe->downloading() && env.to("attachment/7").size() == 1; }));
        QVERIFY(kWaitFor([&] { return !env.chosen.isEmpty(); }));
        QCOMPARE(env.query("attachment/7"),
                 QStringLiteral("folder=INBOX&part=5&filename=fatura.pdf.exe&ack=1"));
        // A program is never handed to the system: the notice and "Save a copy…" instead.
        QVERIFY(opened.urls.isEmpty());
        QCOMPARE(env.chosen, QStringList{"velmail-save-copy|fatura.pdf.exe"});
        QCOMPARE(env.navigator->depth(), 1);
    }

    void warnedFilesAskAndSendNoAck()
    {
        AttachEnv env;
        // Message 8 has its own script, because the verdicts for message 7 go by part and give
        // part 2 no warning.
        env.server->on("GET", kApi + "attachment/8/scan",
                       KScript::json(200, "{\"scan\":{\"status\":\"warn\"}}"));
        auto *warned = new velmail::AttachmentTile(8, "INBOX", attachment("2", "foto.png"),
                                                   env.navigator->pageAt(0));
        QVERIFY(kWaitFor([&] { return warned->scan().has_value(); }));
        warned->activate();
        QVERIFY(kWaitFor([&] { return env.dialog(); }));
        auto *confirm = env.dialog()->findChild<QPushButton *>("scan-confirm");
        QCOMPARE(confirm->text(), QStringLiteral("Open anyway"));
        // A warning asks just once: the button can be pressed without ticking a box first.
        confirm->click();
        QVERIFY(kWaitFor([&] { return previewPage(env); }));
        QCOMPARE(previewPage(env)->kind(), QStringLiteral("image"));
        QVERIFY(
            kWaitFor([&] { return env.server->requestsTo(kApi + "attachment/8").size() == 1; }));
        // The request carries `inline=1`, as it is for a preview, and no `ack`, which is sent for
        // dangerous files.
        QCOMPARE(QString::fromUtf8(env.server->requestsTo(kApi + "attachment/8").at(0).rawQuery),
                 QStringLiteral("folder=INBOX&part=2&filename=foto.png&inline=1"));
    }

    void downloadsGoToThePrivateFolder()
    {
        AttachEnv env;
        KUrlRecorder opened({QStringLiteral("file")});
        const QString dir = velmail::attachmentDirectory();
        QVERIFY(!dir.isEmpty());
        // The mask drops the bits for the current user, which Qt reports beside those for the
        // owner. What remains must be exactly rwx for the owner, so a single right for the group
        // or others fails the test.
        QCOMPARE(QFileInfo(dir).permissions() & kModeBits,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        // Both paths are resolved first, so a symbolic link cannot make the shared temporary
        // folder look like a different one.
        QVERIFY(QFileInfo(dir).canonicalFilePath() !=
                QFileInfo(QDir::tempPath()).canonicalFilePath());

        // Slows the answer so that the running download, with its button disabled, can be
        // observed.
        env.delay = 60;
        auto *pdf = env.tile(attachment("1", "relatorio.pdf", "application/pdf", "pdf"));
        auto *button = pdf->findChild<QToolButton *>("velmail-att-download");
        QVERIFY(kWaitFor([&] { return pdf->scan().has_value(); }));
        button->click();
        QVERIFY(kWaitFor([&] { return pdf->downloading(); }));
        QVERIFY(!button->isEnabled());
        // A second call during the download must do nothing; the request count of 1 below proves
        // it.
        pdf->download();
        QVERIFY(kWaitFor([&] { return opened.urls.size() == 1; }));
        QCOMPARE(env.to("attachment/7").size(), 1);
        const QString path = opened.urls.at(0).toLocalFile();
        // The message's uid goes in front of the name, so files of the same name from different
        // messages do not replace each other.
        QCOMPARE(path, dir + QStringLiteral("/7_relatorio.pdf"));
        // Read and write for the owner alone, with no right to execute.
        QCOMPARE(QFileInfo(path).permissions() & kModeBits,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        QCOMPARE(env.snack(), QStringLiteral("Attachment saved."));
        QVERIFY(button->isEnabled());

        // Names the system could misread.
        env.delay = 0;
        // The saved name passes through the cleaning tested in safeNames(): folders are cut off
        // and a line break becomes an underscore. An empty name falls back to "anexo_" and the
        // uid, which gives "7_anexo_7".
        for (const auto &[name, saved] :
             {std::pair<QString, QString>{"a/b\\日本語.pdf", "7_日本語.pdf"},
              {"a\nb.pdf", "7_a_b.pdf"},
              {"", "7_anexo_7"}}) {
            env.tile(attachment("1", name, "application/pdf"))->download();
            // last() needs an entry in the list, and the first download above has already put one
            // there.
            QVERIFY(kWaitFor([&] { return opened.urls.last().fileName() == saved; }));
        }
    }

    // The verdict and the type sent with the bytes raise no objection here, so the file has to be
    // stopped by what it is.
    void desktopEntriesAreNeverOpened()
    {
        AttachEnv env;
        KUrlRecorder opened({QStringLiteral("file")});
        env.server->on("GET", kApi + "attachment/9/scan",
                       KScript::json(200, "{\"scan\":{\"status\":\"safe\"}}"));
        env.server->on("GET", kApi + "attachment/9",
                       KScript::raw(200, "text/plain", "[Desktop Entry]\nExec=sh\n"));
        auto *entry = new velmail::AttachmentTile(9, "INBOX", attachment("1", "convite.desktop"),
                                                  env.navigator->pageAt(0));
        entry->download();
        QVERIFY(kWaitFor([&] { return !env.chosen.isEmpty(); }));
        QVERIFY(opened.urls.isEmpty());
        QCOMPARE(env.chosen, QStringList{"velmail-save-copy|convite.desktop"});
        QFile copy(env.saveDir.filePath("convite.desktop"));
        QVERIFY(copy.open(QIODevice::ReadOnly));
        // The saved copy must not be executable, or the desktop could start it directly from the
        // folder the user chose.
        QVERIFY(!(copy.permissions() & (QFileDevice::ExeOwner | QFileDevice::ExeUser)));
        QCOMPARE(env.snack(), QStringLiteral("No app on this device can open this kind of file."));
    }

    void aFailedDownloadSaysWhy()
    {
        AttachEnv env;
        env.server->on("GET", kApi + "attachment/9/scan",
                       KScript::json(200, "{\"scan\":{\"status\":\"safe\"}}"));
        env.server->on("GET", kApi + "attachment/9",
                       KScript::json(500, "{\"error\":\"x\",\"message\":\"Falhou o disco\"}"));
        auto *tile = new velmail::AttachmentTile(9, "INBOX", attachment("1", "a.pdf"),
                                                 env.navigator->pageAt(0));
        tile->download();
        QVERIFY(kWaitFor([&] { return !env.snack().isEmpty(); }));
        QVERIFY(env.snack().startsWith(QStringLiteral("Failed: ")));
        QCOMPARE(env.snackColour(), velmail::palette::kToastError);
        // The tile is idle again after the failure, so the user can retry.
        QVERIFY(!tile->downloading());
        // Nothing may stay behind under the final name, where it could be taken for the finished
        // file.
        QVERIFY(!QFile::exists(velmail::attachmentDirectory() + "/9_a.pdf"));
    }

    // A PDF is fetched from the attachment itself with `inline=1`, an office file from the
    // conversion path without it. The local copy of the converted file ends in ".xlsx.pdf", since
    // its bytes are a PDF, and "pv_" keeps previews apart from downloads.
    void documentsPreviewAsPdf_data()
    {
        QTest::addColumn<QString>("part");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("copy");
        QTest::newRow("pdf") << "1"
                             << "relatorio.pdf"
                             << "pdf"
                             << "attachment/7"
                             << "folder=INBOX&part=1&filename=relatorio.pdf&inline=1"
                             << "pv_7_relatorio.pdf";
        QTest::newRow("office") << "3"
                                << "planilha.xlsx"
                                << "office"
                                << "attachment/7/preview"
                                << "folder=INBOX&part=3&filename=planilha.xlsx"
                                << "pv_7_planilha.xlsx.pdf";
    }
    void documentsPreviewAsPdf()
    {
        QFETCH(QString, part);
        QFETCH(QString, name);
        QFETCH(QString, kind);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QString, copy);
        AttachEnv env;
        auto *tile = env.tile(attachment(part, name, {}, kind));
        tile->activate();
        QVERIFY(kWaitFor([&] { return previewPage(env); }));
        velmail::AttachmentPreviewPage *page = previewPage(env);
        // The document exists only after the bytes have arrived, and it still has to be parsed,
        // hence the second wait for Ready below.
        QVERIFY(kWaitFor([&] { return page->document(); }));
        QCOMPARE(env.to(path).size(), 1);
        QCOMPARE(env.query(path), query);
        QVERIFY(kWaitFor([&] { return page->document()->status() == KPdfStatus::Ready; }));
        QVERIFY(page->document()->pageCount() > 0);
        QCOMPARE(page->localCopy(), velmail::attachmentDirectory() + QLatin1Char('/') + copy);
        QCOMPARE(QFileInfo(page->localCopy()).permissions() & kModeBits,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Sharing needs the local copy, so the button shows once the document is there.
        QVERIFY(page->findChild<QToolButton *>("velmail-att-preview-share")->isVisibleTo(page));
        // Loaded once.
        kDrainEvents();
        QCOMPARE(env.to(path).size(), 1);
        page->findChild<QToolButton *>("velmail-att-preview-close")->click();
        QVERIFY(kWaitFor([&] { return !previewPage(env); }));
    }

    // Which text wins depends on the status: 502 and 413 have their own, 503 shows the service's
    // message, and 404 falls back to the general text even if a message came. An empty answer with
    // status 200 counts as a failure too.
    void failedPreviewsOfferTheDownload_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("converter down")
            << 502 << QByteArray("{\"message\":\"m\"}")
            << "The document converter did not answer. Try again in a moment or download the "
               "file.";
        QTest::newRow("busy") << 503 << QByteArray("{\"message\":\"m\"}") << "m";
        QTest::newRow("not found ignores the message")
            << 404 << QByteArray("{\"message\":\"m\"}")
            << "The preview could not be generated.\nUse the download button.";
        QTest::newRow("too large") << 413 << QByteArray("{}")
                                   << "The attachment is too large to preview. Download the "
                                      "file to open it.";
        QTest::newRow("empty answer") << 200 << QByteArray()
                                      << "The preview could not be generated.\nUse the download "
                                         "button.";
        // Status 0 stands for a connection that is dropped without an answer.
        QTest::newRow("no answer")
            << 0 << QByteArray() << "No connection. Check your internet and try again.";
    }
    void failedPreviewsOfferTheDownload()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        AttachEnv env;
        env.preview =
            status == 0 ? KScript::dropped() : KScript::raw(status, "application/json", body);
        auto *page = new velmail::AttachmentPreviewPage(
            7, "INBOX", attachment("3", "planilha.xlsx", {}, "office"));
        // Set up before the page is pushed, so that an early end of loading is not missed.
        QSignalSpy ended(page, &velmail::AttachmentPreviewPage::loadEnded);
        kDetach(env.navigator->push(page), QStringLiteral("test"));
        QVERIFY(ended.wait());
        QCOMPARE(page->errorText(), text);
        QCOMPARE(failText(page), text);
        // The download stays on offer after a failure, while sharing is hidden because there is no
        // local copy.
        QVERIFY(page->findChild<QAbstractButton *>("velmail-att-action-button"));
        QVERIFY(!page->findChild<QToolButton *>("velmail-att-preview-share")->isVisibleTo(page));
    }

    void picturesShowTheFallbackUntilTheyArrive()
    {
        AttachEnv env;
        env.delay = 80;
        auto *page = new velmail::AttachmentPreviewPage(7, "INBOX",
                                                        attachment("2", "foto.jpg", {}, "image"));
        kDetach(env.navigator->push(page), QStringLiteral("test"));
        auto *picture = page->findChild<velmail::AuthImage *>("velmail-att-picture");
        QVERIFY(picture);
        // The delay keeps the picture away for now, and the same text that reports a failure is
        // already showing as its placeholder.
        QCOMPARE(failText(page),
                 QStringLiteral("The preview could not be generated.\nUse the download button."));
        QSignalSpy settled(picture, &velmail::AuthImage::settled);
        QVERIFY(settled.wait());
        QVERIFY(picture->hasPicture());
        QVERIFY(!picture->fallback()->isVisible());
        QCOMPARE(env.query("attachment/7"),
                 QStringLiteral("folder=INBOX&part=2&filename=foto.jpg&inline=1"));

        // Bytes that are no picture: the fallback stays.
        env.server->on("GET", kApi + "avatar", KScript::raw(200, "image/png", "not a png"));
        // The answer has status 200 and a picture type, so only decoding the bytes can show that
        // they are no picture.
        velmail::AuthImage broken("avatar", std::nullopt, velmail::AuthImage::Fit::Cover,
                                  new QLabel("fallback"));
        QSignalSpy brokenSettled(&broken, &velmail::AuthImage::settled);
        QVERIFY(brokenSettled.wait());
        QVERIFY(!broken.hasPicture());
        // The widget is never put on screen, so isVisible() would be false in either case.
        QVERIFY(broken.fallback()->isVisibleTo(&broken));
        // The same source again asks nothing; another one asks.
        broken.setSource("avatar", std::nullopt);
        // Gives a wrongly repeated request the chance to show up before the requests are counted.
        kDrainEvents();
        QCOMPARE(env.to("avatar").size(), 1);
        // The path is the same and only the parameters differ, which is enough to make it another
        // source.
        broken.setSource("avatar", kjson::Object{{"v", 2}});
        QVERIFY(brokenSettled.wait());
        QCOMPARE(env.to("avatar").size(), 2);
    }

    void contactPhotos()
    {
        MailEnv env;
        // Sends these host names to the loopback server, so the photo has a host of its own while
        // its requests can still be counted here.
        env.server->mapHosts({"core.brisel.test", "mail.brisel.test", "photos.brisel.test"});
        env.server->on("GET", "/p/rui.png",
                       KScript::raw(200, "image/png", kPng(Qt::green, QSize(40, 40))));
        KCachedImage::resetRun();

        // A phone-only contact: initials of the name, never the service's photo.
        velmail::KContactPhoto tel("tel:+5511999", "Rui Costa", "", 36);
        QVERIFY(tel.isTel());
        QCOMPARE(tel.fallback()->initials(), QStringLiteral("RC"));
        // A phone number is no mail address, so the picture by address must not be asked for.
        QVERIFY(!tel.fallback()->photoRequest());
        // Two broken data URLs: the first lacks the base64 marker, the second has characters that
        // are not base64. Both must be refused by decodeDataUrl() and leave the initials in place.
        velmail::KContactPhoto noMarker("", "Rui Costa", "data:image/png,abc", 36);
        velmail::KContactPhoto badBase64("", "Rui Costa", "data:image/png;base64,@@@", 36);
        QVERIFY(!velmail::KContactPhoto::decodeDataUrl("data:image/png,abc"));
        QVERIFY(!velmail::KContactPhoto::decodeDataUrl("data:image/png;base64,@@@"));
        kDrainEvents();
        QVERIFY(!noMarker.hasPicture() && !badBase64.hasPicture());
        // Checked before the contact with a mail address is built below, so it speaks for the
        // three contacts above alone.
        QVERIFY(env.to("avatar/by-email").isEmpty());

        // A data URL and a web address; no credentials go to the photo's host.
        velmail::KContactPhoto inline_(
            "rui@velmar.test", "",
            QString::fromLatin1("data:image/png;base64," + kPng(Qt::red).toBase64()), 36);
        // Without a name the initials come from the address.
        QCOMPARE(inline_.fallback()->initials(), velmail::initialsOf("rui@velmar.test"));
        velmail::KContactPhoto web("", "Rui", "https://photos.brisel.test/p/rui.png", 36);
        QVERIFY(kWaitFor([&] { return inline_.hasPicture() && web.hasPicture(); }));
        QVERIFY(inline_.fallback()->isHidden());
        const auto asks = env.server->requestsTo("/p/rui.png");
        QCOMPARE(asks.size(), 1);
        QVERIFY(asks.at(0).header("authorization").isEmpty());
    }

    void theSampleMailboxHasPhotosOfTwoSenders()
    {
        MailEnv env(false);
        KSampleServer sample(kSampleDataDir());
        // Port 0 lets the system pick a free one, so the origin on the next line is known only
        // once the server listens.
        sample.listen(0);
        KHttpTransport::instance().setDevHosts("mail.brisel.test=" + sample.origin());
        // The token must be known to the sample service before the kit signs in with it and asks
        // for the account.
        sample.state().insert("mail/token.vm-test", "ana@velmar.test");
        kAwait(env.state().setToken("vm-test"));
        kAwait(env.state().refreshMe());
        velmail::KAvatar ricardo("Ricardo Mendes", "ricardo.mendes@velmar.test", 36, true);
        velmail::KAvatar juliana("Juliana Sato", "juliana.sato@velmar.test", 36, true);
        QVERIFY(kWaitFor([&] { return ricardo.hasPicture() && juliana.hasPicture(); }));
        // A sender without a photo. The test waits for `settled` first, because having no picture
        // is also true before the answer has come.
        velmail::AuthImage none("avatar/by-email",
                                kjson::Object{{"email", "carlos.nakamura@velmar.test"}});
        QSignalSpy settled(&none, &velmail::AuthImage::settled);
        QVERIFY(settled.wait());
        QVERIFY(!none.hasPicture());
    }

    void everyAttachmentTextSpeaksEveryLanguage()
    {
        MailEnv env(false);
        // The texts used around attachments. A new one has to be added here by hand to be checked
        // in the other languages.
        const QStringList keys = {"att_one",
                                  "att_many",
                                  "att_open_preview",
                                  "rd_view_online",
                                  "download",
                                  "act_share",
                                  "close",
                                  "att_preview_error",
                                  "att_preview_loading",
                                  "loading",
                                  "att_preview_none",
                                  "open",
                                  "fail_prefix",
                                  "app_attachment_saved",
                                  "app_att_no_app",
                                  "app_att_too_large",
                                  "app_att_converter_down",
                                  "app_offline",
                                  "kit_save_copy",
                                  "kit_open_with",
                                  "kit_save_failed"};
        for (const QString &code : velmail::Lang::codes()) {
            for (const QString &key : keys) {
                const QString text = velmail::L(code).t(key);
                // A text that equals its key is taken as missing from that language.
                QVERIFY2(text != key, qPrintable(code + " " + key));
                // A text equal to the English one counts as untranslated, so a word spelled the
                // same in both languages would fail here too.
                if (code != u"en")
                    QVERIFY2(text != velmail::L("en").t(key), qPrintable(code + " " + key));
            }
        }
    }
};

QTEST_MAIN(TestMailAttachments)
#include "tst_mail_attachments.moc"
