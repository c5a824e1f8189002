/*
 * Exercises the PDF preview page and the print painting with PDFs built in memory. init() gives
 * each test its own window, and cleanup() removes the print override before that window goes. The
 * longest test carries one byte array and one name through show, print, save and open-with,
 * comparing what comes out with what went in. Steps that need a user's answer start a task, act on
 * the widgets, and only then await it.
 */
#include "screen_test_env.h"
#include "url_recorder.h"

#include "viewers/pdf_preview_page.h"
#include "viewers/platform_print.h"

#include <QApplication>
#include <QBuffer>
#include <QFileDialog>
#include <QPainter>
#include <QPdfDocument>
#include <QPdfWriter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

namespace {

QByteArray previewPdf(int pages)
{
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    {
        // The inner scope matters: the painter is destroyed first, then the writer, so the PDF is
        // complete before bytes is returned.
        QPdfWriter writer(&out);
        writer.setPageSize(QPageSize(QSizeF(58, 120), QPageSize::Millimeter));
        QPainter painter(&writer);
        for (int i = 0; i < pages; ++i) {
            // The painter already starts on a first page, so pages = 3 calls newPage() twice.
            if (i > 0)
                writer.newPage();
            painter.drawText(60, 120, QStringLiteral("note %1").arg(i + 1));
        }
    }
    return bytes;
}

// Hidden dialogs are skipped, so one that is closed but not yet deleted is not mistaken for an
// open one. Returns null when none is visible.
QFileDialog *shownFileDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
            return d;
    return nullptr;
}

} // namespace

/// The full-window PDF preview: its pages, Print through the desktop's print dialog, "Save a
/// copy…" through the save dialog and "Open with…" through the desktop's opener; and the
/// printing itself, which paints each page onto a PDF printer.
class TestPdfPreviewPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

private Q_SLOTS:
    void init()
    {
        // Qt's own dialogs are widgets that shownFileDialog() can find and the test can answer; a
        // native one could not be driven this way.
        QCoreApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
        m_env = std::make_unique<KScreenTestEnv>(QSize(1000, 800));
    }
    void cleanup()
    {
        // The override is shared by all tests, and the lambda set below captures a local by
        // reference, so it must not outlive its test.
        DadiPlatformPrint::setPrint({});
        m_env.reset();
    }

    void showsAndHandsOnTheDocument()
    {
        const QByteArray pdf = previewPdf(3);
        const QString name = QStringLiteral("provisional-delivery-notes-812.pdf");
        // Held, not awaited: the page has to be used while this task is pending, and it is awaited
        // only after the close click.
        QCoro::Task<void> shown = KPdfPreviewPage::open(m_env->window.get(), pdf, name);
        auto *page = m_env->window->findChild<KPdfPreviewPage *>();
        QVERIFY(kWaitFor(
            [&] { return (page = m_env->window->findChild<KPdfPreviewPage *>()) != nullptr; }));
        QCOMPARE(page->pageCount(), 3);
        QCOMPARE(page->fileName(), name);
        // 1000 is the window width set in init(), so this checks that the page fills it.
        QVERIFY(kWaitFor([&] { return page->isVisible() && page->width() == 1000; }));

        QList<std::pair<QByteArray, QString>> printed;
        DadiPlatformPrint::setPrint(
            [&printed](QWidget *, QByteArray bytes, QString job) -> QCoro::Task<bool> {
                printed.append({bytes, job});
                co_return true;
            });
        page->findChild<QToolButton *>(QStringLiteral("pdf-preview-print"))->click();
        QVERIFY(kWaitFor([&] { return printed.size() == 1; }));
        QCOMPARE(printed[0], std::make_pair(pdf, name));

        QTemporaryDir target;
        // The save waits for an answer to its dialog, so awaiting it here, before accept() below,
        // would block the test.
        QCoro::Task<bool> saving = page->saveCopy();
        QVERIFY(kWaitFor([] { return shownFileDialog() != nullptr; }));
        QFileDialog *dialog = shownFileDialog();
        // value(0) yields an empty string when nothing is preselected, so the comparison fails
        // cleanly instead of indexing out of range.
        QCOMPARE(QFileInfo(dialog->selectedFiles().value(0)).fileName(), name);
        dialog->selectFile(target.filePath(QStringLiteral("copy.pdf")));
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // still runs the file dialog's version.
        static_cast<QDialog *>(dialog)->accept();
        QVERIFY(kAwait(std::move(saving)));
        QFile saved(target.filePath(QStringLiteral("copy.pdf")));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), pdf);

        KUrlRecorder recorder({QStringLiteral("file")});
        QVERIFY(kAwait(page->openWith()));
        QCOMPARE(recorder.urls.size(), 1);
        const QString handed = recorder.urls[0].toLocalFile();
        QCOMPARE(QFileInfo(handed).fileName(), name);
        QFile copy(handed);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), pdf);

        page->findChild<QToolButton *>(QStringLiteral("pdf-preview-close"))->click();
        kAwait(std::move(shown));
        // The copy handed to the opener lasts only as long as the preview; its removal may come
        // after the close, hence the wait.
        QVERIFY(kWaitFor([&] { return !QFile::exists(handed); }));
    }

    void withoutAWindowForItNothingShows()
    {
        // Asked from a page that has gone (no widget, so no overlays): no preview, no crash.
        const int before = int(QApplication::topLevelWidgets().size());
        kAwait(KPdfPreviewPage::open(nullptr, previewPdf(1), QStringLiteral("a.pdf")));
        kAwait(KPdfPreviewPage::open(nullptr, previewPdf(1), QStringLiteral("a.pdf"),
                                     QStringLiteral("A"), QColor(Qt::black), QColor(Qt::white)));
        // Pending events run before the count, so a window shown late would be noticed too.
        kDrainEvents();
        QCOMPARE(int(QApplication::topLevelWidgets().size()), before);
    }

    // Whatever a caller hands it: only a PDF is shown, printed or saved as one.
    void bytesThatAreNoPdfAreRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("an error page") << QByteArray("<html><body>502</body></html>");
        // The explicit length 6 keeps the trailing zero byte, which the plain string constructor
        // would drop.
        QTest::newRow("an archive") << QByteArray("PK\x03\x04\x14\x00", 6);
        QTest::newRow("a calendar") << QByteArray("BEGIN:VCALENDAR\r\n");
        QTest::newRow("a json answer") << QByteArray("{\"ok\":false}");
        // Four matching bytes at the start are not enough to count as a PDF.
        QTest::newRow("the signature alone") << QByteArray("%PDF");
        QTest::newRow("empty") << QByteArray();
    }
    void bytesThatAreNoPdfAreRefused()
    {
        QFETCH(QByteArray, bytes);
        // Can be awaited directly, as a refusal ends the task without a page to close.
        kAwait(KPdfPreviewPage::open(m_env->window.get(), bytes, QStringLiteral("a.pdf")));
        kAwait(KPdfPreviewPage::open(m_env->window.get(), bytes, QStringLiteral("a.pdf"),
                                     QStringLiteral("A"), QColor(Qt::black), QColor(Qt::white)));
        QVERIFY(!m_env->window->findChild<KPdfPreviewPage *>());
        QCOMPARE(m_env->snack(), QStringLiteral("Could not open the file"));

        // An embedded preview is created even for refused bytes: it has no pages, shows the error
        // as its own notice, and saveCopy() returns false without a dialog.
        auto *embedded =
            KPdfPreviewPage::embedded(bytes, QStringLiteral("a.pdf"), m_env->window.get());
        embedded->show();
        QCOMPARE(embedded->pageCount(), 0);
        QCOMPARE(embedded->notice(), QStringLiteral("Could not open the file"));
        QVERIFY(!kAwait(embedded->saveCopy()));
        QVERIFY(!shownFileDialog());
        for (QToolButton *action : embedded->findChildren<QToolButton *>())
            if (action->objectName() != u"pdf-preview-close")
                QVERIFY(!action->isEnabled());
        delete embedded;
    }

    void unsafeNamesStayInTheFolder()
    {
        KPdfPreviewPage page(previewPdf(1), QStringLiteral("../../etc/notes.pdf"));
        QVERIFY(!page.fileName().contains(QLatin1Char('/')));
        QVERIFY(page.fileName().endsWith(QStringLiteral("notes.pdf")));
    }

    void printingPaintsEveryPage()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("printed.pdf"));
        {
            // The printer is destroyed at the end of this scope, before the file is read back.
            QPrinter printer(QPrinter::ScreenResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(path);
            DadiPlatformPrint::paint(printer, previewPdf(3));
        }
        QPdfDocument printed;
        QCOMPARE(printed.load(path), QPdfDocument::Error::None);
        QCOMPARE(printed.pageCount(), 3);
        QPrinter broken(QPrinter::ScreenResolution);
        broken.setOutputFormat(QPrinter::PdfFormat);
        broken.setOutputFileName(dir.filePath(QStringLiteral("never.pdf")));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, DadiPlatformPrint::paint(broken, "<html>"));
    }
};

QTEST_MAIN(TestPdfPreviewPage)
#include "tst_pdf_preview_page.moc"
