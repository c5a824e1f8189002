/*
 * Drives the file viewer with keys, clicks and dialogs, and checks what it shows, saves, hands to
 * other apps and asks of the server. Items come from fixed(), whose bytes sit in memory, or from
 * served(), whose bytes are fetched from a loopback server; withPlan() attaches a ready plan to
 * either. A test usually passes them to open(), polls with kWaitFor until the viewer has settled
 * or failed, then reads labels with textOf() and views with shownChild(). init() builds a new
 * environment before each test, and cleanup() destroys it and then clears the viewer's static
 * hooks. Loading is asynchronous, so its results are polled for, not checked right after the call
 * that starts it.
 */
#include "../work_orders/wo_test_env.h"
#include "hostile_meter.h"
#include "kit_samples.h"
#include "url_recorder.h"
#include "viewer_fixtures.h"

#include "viewers/dxf/dxf_tools_view.h"
#include "viewers/viewer_body.h"
#include "viewers/viewer_files.h"
#include "viewers/viewer_info.h"
#include "viewers/viewer_views.h"

#include <QDirIterator>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMediaPlayer>
#include <QPlainTextEdit>
#include <QPromise>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <QCoro/QCoroSignal>

#include <cmath>
#include <cstring>

namespace {

// An item whose bytes come from the loopback server at `path`.
KViewerItem served(const QString &path, const QString &name, KViewerItemOptions options = {})
{
    // The fetch starts when the viewer runs this loader, not when the item is made. Tests rely on
    // that when they read the server's request list to prove that a file was not asked for.
    return KViewerItem([path] { return viewerFetchUrl(path); }, name, std::move(options));
}

// An item with fixed bytes; counts its loads.
KViewerItem fixed(QByteArray bytes, const QString &name, std::shared_ptr<int> loads = {},
                  KViewerItemOptions options = {})
{
    // A coroutine lambda reads its captures from the closure object, not from the coroutine frame.
    // The closure must therefore outlive a load in progress, which is why it is handed to the item
    // and never called as a temporary here.
    return KViewerItem(
        [bytes, loads]() -> QCoro::Task<QByteArray> {
            // The counter is optional and null by default. It is raised when the load's body runs,
            // so it counts real loads and not copies of the item.
            if (loads)
                ++*loads;
            co_return bytes;
        },
        name, std::move(options));
}

KViewerItemOptions withPlan(KViewerPlan plan)
{
    KViewerItemOptions options;
    // The plan is copied into the closure, so a second call of prepare, as a retry makes, gives
    // the same plan again.
    options.prepare = [plan]() -> QCoro::Task<KViewerPlan> { co_return plan; };
    return options;
}

// The text of the visible label `name` under `root` ("" when none shows).
QString textOf(const QWidget *root, const char *name)
{
    // Several labels may carry the same name while an earlier item's widgets linger, so hidden
    // ones are skipped and the first showing one wins. A label that shows an empty text and no
    // label at all both give "", so an empty result does not tell them apart.
    for (const QLabel *label : root->findChildren<QLabel *>(QString::fromLatin1(name))) {
        if (label->isVisibleTo(root->window()))
            return label->text();
    }
    return {};
}

// The first child of type T under `root` that shows (views of items left behind may linger
// until deleted).
template <typename T>
T *shownChild(const QWidget *root)
{
    // Gives null when none shows. Callers that use the result at once first wait for the viewer to
    // settle.
    for (T *child : root->findChildren<T *>()) {
        if (child->isVisibleTo(root->window()))
            return child;
    }
    return nullptr;
}

// Sets the auto-repeat flag and the typed text by hand, since a held key and a character such as
// "[" differ from a plain press only in those fields.
void keyDown(QWidget *target, int key, bool repeat = false, const QString &text = {})
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, repeat);
    // sendEvent delivers the event before it returns, so a test may check the index on its very
    // next line.
    QApplication::sendEvent(target, &event);
}

// A gate a test opens when it wants a waiting coroutine to go on.
class Gate final : public QObject {
    Q_OBJECT
Q_SIGNALS:
    // A signal is not remembered: emitted before the coroutine has reached its co_await, it is
    // lost and the coroutine waits on. A test must start the waiting job first and emit
    // afterwards.
    void opened();
};

} // namespace

// Qt Test runs each private slot as a test, with init() before it and cleanup() after it, also
// when a check has failed. A slot whose name ends in _data fills the table for the slot named
// without that ending.
class TstFileViewer : public QObject {
    Q_OBJECT
private:
    // Holds the window, the navigator and the server of the running test. Viewers obtained through
    // it belong to that test and must not be kept past cleanup().
    std::unique_ptr<WorkOrderTestEnv> m_env;

    // Opens the items on the navigator and returns the viewer that the environment then reports,
    // or null if none appears in time. The wait asks for any viewer, not for this one, so it tells
    // nothing new while another viewer is still open.
    KFileViewerScreen *open(QList<KViewerItem> items, int index = 0, QString label = {})
    {
        kOpenViewer(std::move(items), index, QStringLiteral("en"), std::move(label));
        if (!kWaitFor([&] { return m_env->viewer() != nullptr; }))
            return nullptr;
        return m_env->viewer();
    }
    QWidget *bodyView(KFileViewerScreen *viewer) { return viewer->body(); }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<WorkOrderTestEnv>();
        // This width gives the narrow layout, in which a drawing's side column is hidden.
        // drawingsShowTheirMaterials() starts from it and widens the window to 1200 to get the
        // other layout.
        m_env->window->resize(720, 860);
        m_env->navigator->resize(720, 860);
    }
    void cleanup()
    {
        // The environment goes first, so its viewers are destroyed while the hooks they were
        // started with are still in place. The hooks are static and would otherwise carry over
        // into the next test.
        m_env.reset();
        KFileViewerScreen::setSaveFile({});
        KFileViewerScreen::setOpenExternal({});
        KFileViewerScreen::setTempRoot({});
        KFileViewerScreen::setRasterPdf({});
    }

    void emptyListShowsEmpty()
    {
        // The index 3 points at nothing in an empty list, and the screen must still build. It is
        // never shown here, so findChild() looks for whether the widgets exist: the close button
        // does, the download button is not even created.
        KFileViewerScreen viewer({}, 3, QStringLiteral("en"));
        QCOMPARE(viewer.findChild<QLabel *>("viewer-empty")->text(), QStringLiteral("Empty"));
        QVERIFY(viewer.findChild<QWidget *>("viewer-close"));
        QVERIFY(!viewer.findChild<QWidget *>("viewer-download"));
    }

    void positionLine()
    {
        QList<KViewerItem> twelve;
        for (int i = 0; i < 12; ++i)
            twelve << fixed("x", QStringLiteral("f%1.txt").arg(i));
        // Index 2 counts from zero and is shown as 3. The label is put before the position in the
        // top line only; the bottom line reads just "3 / 12".
        KFileViewerScreen labelled(twelve, 2, "en", "docs.zip");
        labelled.resize(600, 800);
        labelled.show();
        QCOMPARE(textOf(&labelled, "viewer-pos"), QStringLiteral("docs.zip · 3 / 12"));
        QCOMPARE(textOf(&labelled, "viewer-name"), QStringLiteral("f2.txt"));
        QCOMPARE(textOf(&labelled, "viewer-bottom-pos"), QStringLiteral("3 / 12"));

        const QList<KViewerItem> three = twelve.mid(0, 3);
        // A start index outside the list is clamped to its nearest end: with three items, 7
        // becomes 2 and -4 becomes 0.
        QCOMPARE(KFileViewerScreen(three, 7, "en").index(), 2);
        QCOMPARE(KFileViewerScreen(three, -4, "en").index(), 0);

        KFileViewerScreen single({twelve.first()}, 0, "en");
        single.resize(600, 800);
        single.show();
        // With one item there is nowhere to move, so the bottom bar exists but stays hidden and
        // the position line is empty. With a label, as below, the line shows the label without "1
        // / 1".
        QVERIFY(!single.findChild<QWidget *>("viewer-bottom")->isVisible());
        QCOMPARE(textOf(&single, "viewer-pos"), QString());
        KFileViewerScreen singleLabelled({twelve.first()}, 0, "en", "docs.zip");
        singleLabelled.resize(600, 800);
        singleLabelled.show();
        QCOMPARE(textOf(&singleLabelled, "viewer-pos"), QStringLiteral("docs.zip"));

        // A rename shows at once.
        twelve.at(2).rename("renamed.txt");
        // The rename was made on the test's own list, not on the viewer's. It reaches the label
        // because copies of an item share their state, and it does so without a wait.
        QCOMPARE(textOf(&labelled, "viewer-name"), QStringLiteral("renamed.txt"));
    }

    void keysMoveAndClose()
    {
        KFileViewerScreen *viewer =
            open({fixed("a", "a.txt"), fixed("b", "b.txt"), fixed("c", "c.txt")}, 2);
        QVERIFY(viewer);
        // Built by hand instead of through keyDown(), because the test reads afterwards whether
        // the event was accepted. At the last item the key is still consumed, though the index
        // stays at 2.
        QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
        QApplication::sendEvent(viewer, &right);
        QVERIFY(right.isAccepted());
        QCOMPARE(viewer->index(), 2);
        // The bracket and PageUp each step back by one: 2 to 1, then 1 to 0.
        keyDown(viewer, Qt::Key_BracketLeft, false, "[");
        QCOMPARE(viewer->index(), 1);
        keyDown(viewer, Qt::Key_PageUp);
        QCOMPARE(viewer->index(), 0);
        // Held down: only the first press moves.
        keyDown(viewer, Qt::Key_Right);
        keyDown(viewer, Qt::Key_Right, true);
        keyDown(viewer, Qt::Key_Right, true);
        QCOMPARE(viewer->index(), 1);

        viewer->findChild<QAbstractButton *>("viewer-full")->click();
        QVERIFY(viewer->fullScreen());
        QVERIFY(!viewer->findChild<QWidget *>("viewer-bar")->isVisible());
        QVERIFY(viewer->findChild<QWidget *>("viewer-full-next")->isVisible());
        // Escape undoes one level at a time. In full screen it only leaves full screen, so the
        // depth is still 2, the viewer above the base screen; the second Escape closes the viewer.
        keyDown(viewer, Qt::Key_Escape);
        QVERIFY(!viewer->fullScreen());
        QCOMPARE(m_env->navigator->depth(), 2);
        keyDown(viewer, Qt::Key_Escape);
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));
    }

    void saveThroughTheDialog()
    {
        QTemporaryDir target;
        // The name holds characters that are not allowed in file names on some systems. Each of
        // them becomes an underscore in the suggestion, so "a:b*c?.pdf" turns into "a_b_c_.pdf".
        KFileViewerScreen *viewer = open({fixed("PDFBYTES", "a:b*c?.pdf")});
        QVERIFY(viewer);
        const auto dialog = [] { return qApp->findChild<QFileDialog *>("viewer-save-dialog"); };
        // Searches the top-level widgets, since a dialog is a window of its own. Hidden dialogs
        // are passed over, so one that is closed but not yet deleted does not count as open.
        const auto anyDialog = [] {
            for (QWidget *w : QApplication::topLevelWidgets())
                if (auto *d = qobject_cast<QFileDialog *>(w); d && d->isVisible())
                    return d;
            return static_cast<QFileDialog *>(nullptr);
        };
        Q_UNUSED(dialog);
        viewer->download();
        QVERIFY(kWaitFor([&] { return anyDialog() != nullptr; }));
        QFileDialog *shown = anyDialog();
        QVERIFY(shown->selectedFiles().value(0).endsWith(QStringLiteral("/a_b_c_.pdf")));
        // The viewer is busy from the moment the dialog is up, not just while the file is written,
        // and the download button is disabled for that whole time.
        QVERIFY(viewer->busy());
        QVERIFY(!viewer->findChild<QWidget *>("viewer-download")->isEnabled());
        // A second save while the first runs is ignored.
        viewer->download();
        shown->selectFile(target.filePath("saved.pdf"));
        // QFileDialog declares accept() as protected while QDialog has it public. The cast makes
        // the call possible, and as accept() is virtual, QFileDialog's own version still runs.
        static_cast<QDialog *>(shown)->accept();
        QVERIFY(kWaitFor([&] { return !viewer->busy(); }));
        QCOMPARE(m_env->snack(), QStringLiteral("File saved"));
        QFile saved(target.filePath("saved.pdf"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), QByteArray("PDFBYTES"));
        // Also proves that the second download() was dropped and not queued: a queued one would
        // have put up its dialog by now or kept the viewer busy.
        QVERIFY(!anyDialog());

        // Clears the message of the first save. Left standing, "File saved" would still be there
        // when the cancelled save is checked for showing no message.
        KSnackBar::hide(m_env->window.get());
        viewer->download();
        QVERIFY(kWaitFor([&] { return anyDialog() != nullptr; }));
        // Cancelling is not a failure: the viewer stops being busy and shows no message.
        anyDialog()->reject();
        QVERIFY(kWaitFor([&] { return !viewer->busy(); }));
        QCOMPARE(m_env->snack(), QString());

        viewer->download();
        QVERIFY(kWaitFor([&] { return anyDialog() != nullptr; }));
        // The folder in this path does not exist, so the file cannot be created and the save ends
        // with an error message.
        anyDialog()->selectFile(target.filePath("missing/folder/x.pdf"));
        static_cast<QDialog *>(anyDialog())->accept();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"Could not save"; }));
    }

    void openInAnotherAppAndCleanUp()
    {
        auto loads = std::make_shared<int>(0);
        // The second name, "..", would mean the parent directory if it were used as a path. It
        // must be replaced as a whole, which the check on "brisel-file" below confirms.
        QList<KViewerItem> items{fixed("PDF", "a:b*c?.pdf", loads), fixed("x", "..")};
        KFileViewerScreen *viewer = open(items);
        QVERIFY(viewer);
        // The headless desktop opens nothing.
        viewer->openOther();
        QVERIFY(kWaitFor([&] { return m_env->snack() == u"No app can open this file"; }));
        // The copy is written before any app is asked to open it, so it exists although the
        // opening failed.
        const QString dir = viewer->tempDir();
        QVERIFY(QFileInfo(dir).fileName().startsWith(QStringLiteral("brisel-viewer-")));
        // Each item gets a folder named after its index, so two items with the same name cannot
        // overwrite each other's copy.
        const QString copy = dir + QStringLiteral("/0/a_b_c_.pdf");
        QVERIFY(QFileInfo::exists(copy));
        // The mask keeps the read, write and execute bits for owner, user, group and others. The
        // file may be read and written by its owner and by nobody else, and is executable for no
        // one.
        QCOMPARE(QFileInfo(copy).permissions() & 0x7777,
                 QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                     QFileDevice::WriteUser);

        // Takes over the opening of file URLs, so from here on an opening succeeds and its URL is
        // kept for the checks.
        KUrlRecorder recorder({QStringLiteral("file")});
        // With the bytes still held, a copy written afresh would not raise the load count.
        // Dropping them makes the count of 1 below proof that the file on disk was used again.
        viewer->items().first().dropBytes();
        viewer->openOther();
        QVERIFY(kWaitFor([&] { return recorder.urls.size() == 1; }));
        QCOMPARE(recorder.urls.first().toLocalFile(), copy);
        QCOMPARE(*loads, 1); // the copy was reused, not fetched and written again

        viewer->next();
        viewer->openOther();
        QVERIFY(kWaitFor([&] { return recorder.urls.size() == 2; }));
        QCOMPARE(recorder.urls.last().toLocalFile(), dir + QStringLiteral("/1/brisel-file"));

        m_env->navigator->pop();
        // Closing the viewer removes the whole directory with both copies. The removal comes some
        // time after the pop, hence the wait.
        QVERIFY(kWaitFor([&] { return !QFileInfo::exists(dir); }));
    }

    void openInAnotherAppWithoutALauncherExtension()
    {
        // A desktop may run files with these endings instead of showing them. The last ending is
        // removed from the copy's name: "report.pdf.desktop" becomes "report.pdf", which keeps its
        // real type, and "tool.sh" becomes "tool".
        KFileViewerScreen *viewer =
            open({fixed("PDF", "report.pdf.desktop"), fixed("echo", "tool.sh")});
        QVERIFY(viewer);
        KUrlRecorder recorder({QStringLiteral("file")});
        viewer->openOther();
        QVERIFY(kWaitFor([&] { return recorder.urls.size() == 1; }));
        const QString dir = viewer->tempDir();
        QCOMPARE(recorder.urls.first().toLocalFile(), dir + QStringLiteral("/0/report.pdf"));
        viewer->next();
        viewer->openOther();
        QVERIFY(kWaitFor([&] { return recorder.urls.size() == 2; }));
        QCOMPARE(recorder.urls.last().toLocalFile(), dir + QStringLiteral("/1/tool"));
        QVERIFY(!QFileInfo(recorder.urls.last().toLocalFile()).isExecutable());
    }

    void phonePhotoOfFortyEightMegapixelsShows()
    {
        // 8064 × 6048, as a phone camera takes it: made here, a few megabytes of JPEG.
        QByteArray jpeg;
        {
            // One byte a pixel makes about 49 MB of raw picture. The inner block frees it before
            // the viewer opens the JPEG, so the two large pictures are not in memory together.
            QImage photo(8064, 6048, QImage::Format_Grayscale8);
            // Bands of 64 rows alternate between 200 and 40: rows 0 to 63 are light, rows 64 to
            // 127 dark. Such flat areas compress well, which keeps the JPEG small.
            for (int y = 0; y < photo.height(); ++y)
                memset(photo.scanLine(y), (y / 64) % 2 ? 40 : 200, size_t(photo.width()));
            QBuffer buffer(&jpeg);
            buffer.open(QIODevice::WriteOnly);
            QVERIFY(photo.save(&buffer, "JPEG", 60));
        }
        KFileViewerScreen *viewer = open({fixed(jpeg, "IMG_0001.jpg")});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }, 30000));
        const QImage shown = viewer->picture();
        QVERIFY(!shown.isNull());
        // The full picture has 48,771,072 pixels and the bound is 16,777,216, so it must be
        // reduced. Half size, 4032 × 3024 or 12,192,768 pixels, would meet this bound, the minimum
        // width and the ratio of 4 to 3.
        QVERIFY(qint64(shown.width()) * shown.height() <= 4096LL * 4096);
        QVERIFY(shown.width() >= 4000);
        QVERIFY(std::abs(double(shown.width()) / shown.height() - 8064.0 / 6048.0) < 0.01);
    }

    void directoryMadeAfterCloseIsRemoved()
    {
        QTemporaryDir root;
        auto gate = std::make_shared<Gate>();
        // The temporary root is given out only after the gate opens, which holds the opening job
        // at the point where it does not yet have a directory.
        KFileViewerScreen::setTempRoot([gate, path = root.path()]() -> QCoro::Task<QString> {
            co_await qCoro(gate.get(), &Gate::opened);
            co_return path;
        });
        KFileViewerScreen *viewer = open({fixed("x", "x.bin")});
        // Starts the job, which waits at the gate; the pop then closes the viewer under it. The
        // order matters: opening the gate first would make the directory while the viewer is still
        // there.
        viewer->openOther();
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));
        // Lets the closed screen's pending events run before the gate opens, so the job resumes
        // after its viewer has gone.
        kDrainEvents();
        emit gate->opened();
        QVERIFY(kWaitFor([&] { return QDir(root.path()).isEmpty(); }));
        // The closed viewer's open job resumes from the "ready" signal through the event queue
        // (queued signal awaits); let it run to its end before the next test.
        QCoreApplication::processEvents();
    }

    void drawingsShowTheirMaterials()
    {
        // The lookup is reached through static calls, so a new environment does not reset it. It
        // is cleared here and again at the end to keep answers from passing between tests.
        KViewerInfoLookup::clear();
        m_env->server->on("GET", "/api/mobile/brisel/v1/file_viewer_info.php",
                          KScript::json(200, "{\"ok\":true,\"materials\":[{\"material_id\":501,"
                                             "\"name\":\"Plate\",\"thickness_mm\":9.5}]}"));
        KViewerItemOptions withAttachment;
        // This id goes out as the query value "aid", which is checked below against the server's
        // record of the request.
        withAttachment.attachmentId = 11;
        KFileViewerScreen *viewer =
            open({fixed(ksamples::dxfEntities("0\nLINE\n10\n0\n20\n0\n11\n300\n21\n0\n"),
                        "B1-base-plate.dxf", {}, withAttachment)});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));

        // Narrow: the side column is hidden and the toolbar's button opens the panel in a sheet.
        auto *button = viewer->findChild<QWidget *>("vw-tool-info");
        QVERIFY(button && button->isVisibleTo(viewer));
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(kWaitFor([&] {
            // The panel can exist twice, in the hidden side column and in the sheet, so there may
            // be several cards with this name. One that shows is enough.
            const auto cards = m_env->window->findChildren<QWidget *>("vw-info-mat-501");
            return std::any_of(cards.cbegin(), cards.cend(), [&](const QWidget *card) {
                return card->isVisibleTo(m_env->window.get());
            });
        }));
        // One request serves both places where the materials can appear.
        QCOMPARE(m_env->server->requestsTo("/api/mobile/brisel/v1/file_viewer_info.php").size(), 1);
        QCOMPARE(m_env->server->requestsTo("/api/mobile/brisel/v1/file_viewer_info.php")
                     .first()
                     .queryValue("aid"),
                 QStringLiteral("11"));
        // The sheet is closed before the window grows, so a card still showing in it cannot be
        // mistaken for the one in the side column.
        m_env->overlays()->dismissAll();

        // Wide: the panel stands beside the drawing and the button goes away.
        m_env->window->resize(1200, 860);
        m_env->navigator->resize(1200, 860);
        auto *side = viewer->findChild<QWidget *>("vw-info-side");
        // The button may be hidden or deleted when the layout changes, and either will do. It is
        // looked up again on each poll because a pointer from before the change could dangle.
        QVERIFY(kWaitFor([&] {
            const QWidget *info = viewer->findChild<QWidget *>("vw-tool-info");
            return side->isVisibleTo(viewer) && (!info || !info->isVisibleTo(viewer));
        }));
        QCOMPARE(side->findChild<QLabel *>("vw-info-file")->text(),
                 QStringLiteral("B1-base-plate.dxf"));
        QVERIFY(kWaitFor([&] { return side->findChild<QWidget *>("vw-info-mat-501") != nullptr; }));
        KViewerInfoLookup::clear();
    }

    void drawingsReadInAWorker()
    {
        m_env->server->on("GET", "/plan-preview.png",
                          KScript::raw(200, "image/png", kPng(Qt::yellow, {40, 20})));
        // The drawing is read from the source tree, so this test needs the sources to be present
        // where it runs.
        QFile sample(kSourceDir() +
                     QStringLiteral("/tools/sample_server/data/drawings/base-pilar.dxf"));
        QVERIFY(sample.open(QIODevice::ReadOnly));
        KViewerPlan withPreview;
        withPreview.imageUrl = QStringLiteral("/plan-preview.png");
        // A well-formed drawing with an empty ENTITIES section: it reads without error but holds
        // nothing to show.
        const QByteArray empty = "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n";
        // Block C holds one line, B inserts C 1,000 times, A inserts B 1,000 times, and the
        // drawing inserts A 1,000 times. A small file thus stands for 1,000 × 1,000 × 1,000, a
        // billion lines, which only counting during the expansion can reveal.
        QByteArray fan = "0\nSECTION\n2\nBLOCKS\n0\nBLOCK\n2\nC\n0\nLINE\n11\n1\n0\nENDBLK\n";
        for (const char *outer : {"B", "A"}) {
            fan += QByteArray("0\nBLOCK\n2\n") + outer + "\n";
            for (int k = 0; k < 1000; ++k)
                fan += QByteArray("0\nINSERT\n2\n") + (outer[0] == 'B' ? "C" : "B") + "\n";
            fan += "0\nENDBLK\n";
        }
        fan += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n";
        for (int k = 0; k < 1000; ++k)
            fan += "0\nINSERT\n2\nA\n";
        fan += "0\nENDSEC\n0\nEOF\n";
        // The order matters, as the steps below walk through it with next(). In the third item the
        // text is split after \xFE because a hex escape takes in all hex digits that follow, and
        // the letter B is one.
        KFileViewerScreen *viewer =
            open({fixed(empty, "blank.dxf", {}, withPlan(withPreview)), fixed(empty, "blank2.dxf"),
                  fixed(ksamples::dxfEntities("0\nTEXT\n10\n0\n20\n0\n1\nA\xFF\xFE"
                                              "B\n"),
                        "latin.dxf"),
                  fixed(sample.readAll(), "base-pilar.dxf"), fixed(fan, "fan.dxf")});
        // An empty drawing shows the plan's preview picture.
        QVERIFY(kWaitFor([&] { return !viewer->picture().isNull(); }));
        // The size is that of the preview the server sends, which shows where the picture came
        // from, as the drawing itself has none.
        QCOMPARE(viewer->picture().size(), QSize(40, 20));
        QVERIFY(!viewer->failed());

        // Without a preview: the unsupported-file pane.
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->failed(); }));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("This format has no in-app preview"));

        // Broken UTF-8 is replaced and the drawing read; a real drawing opens in the tools view.
        for (int k = 0; k < 2; ++k) {
            viewer->next();
            QVERIFY(kWaitFor([&] {
                // Looked up anew on each poll, since the first pass's view may linger for a while
                // and be hidden or deleted when the second drawing opens.
                const auto *tools = viewer->findChild<DxfToolsView *>();
                return viewer->settled() && tools && tools->isVisibleTo(viewer);
            }));
            QVERIFY(!viewer->failed());
        }

        // Blocks multiplied beyond any part: too big, nothing partial (the reader expands two
        // million entities before it gives up, which takes a while in a debug build).
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->failed(); }, 60000));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("File too large to preview on this device"));
    }

    void bodyFollowsThePlan()
    {
        // Neither the name, the ending nor the content type says that this is a picture. Only the
        // kind in the plan does, so a shown picture proves that the plan is followed.
        m_env->server->on("GET", "/pic.bin",
                          KScript::raw(200, "application/octet-stream", kPng(Qt::red, {30, 10})));
        m_env->server->on("GET", "/big.mp4", KScript::raw(200, "video/mp4", "never"));
        // This item carries no size, so the viewer learns that it is too big only while fetching
        // it. The video above has its size in the plan and must not be fetched at all.
        m_env->server->on("GET", "/big.dxf",
                          KScript::raw(200, "application/dxf", QByteArray(30 * 1024 * 1024, ' ')));
        KViewerPlan imagePlan;
        imagePlan.kind = KFileKind::image;
        KViewerPlan bigVideo;
        bigVideo.size = 200LL * 1024 * 1024;
        KViewerItemOptions failing;
        failing.prepare = []() -> QCoro::Task<KViewerPlan> {
            throw KViewerError("HTTP 500");
            // Never reached, but it makes the lambda a coroutine. Without it the lambda would be a
            // plain function whose exception leaves the call itself instead of being carried by
            // the task.
            co_return KViewerPlan();
        };
        KViewerPlan cad;
        cad.size = 2048;
        cad.createdLabel = QStringLiteral("2026-12-01");
        KFileViewerScreen *viewer = open(
            {served("/pic.bin", "report.bin", withPlan(imagePlan)),
             served("/big.mp4", "clip.mp4", withPlan(bigVideo)), served("/big.dxf", "huge.dxf"),
             fixed("x", "part.catpart", {}, withPlan(cad)), fixed("x", "odd.xyz", {}, failing)});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(viewer->picture().size(), QSize(30, 10));

        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("File too large to preview on this device"));
        // Trying again would give the same result for a file that is too large, so no retry is
        // offered. A server error does offer it, as retryLoadsPlanAndBytesAgain() shows.
        QVERIFY(!viewer->findChild<QWidget *>("viewer-fallback-retry"));
        QVERIFY(m_env->server->requestsTo("/big.mp4").isEmpty());

        viewer->next();
        // Given more time than the others, because up to 30 MiB may come through the loopback
        // server first.
        QVERIFY(kWaitFor([&] { return viewer->settled(); }, 20000));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("File too large to preview on this device"));

        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        const auto *pane = shownChild<KViewerFallback>(viewer);
        // The facts come from three places: the type and the application follow from the ending,
        // 2048 bytes are written as "2 KB", and the date is the plan's label unchanged.
        QCOMPARE(pane->facts(), QStringList({"CATPART", "2 KB", "2026-12-01", "CATIA"}));
        QVERIFY(!viewer->findChild<QWidget *>("viewer-fallback-retry"));
        QVERIFY(viewer->findChild<QWidget *>("viewer-fallback-download"));

        // A plan that fails: shown by the name's kind, no browser button anywhere.
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("This format has no in-app preview"));
        QVERIFY(!viewer->findChild<QWidget *>("viewer-fallback-web"));
    }

    void aKnownSizePastTheLimitIsNeverFetched_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<qint64>("size");
        // 2 GiB is 2,147,483,648, one more than a signed 32-bit number can hold, so a size cut to
        // int anywhere on the way would turn negative and pass a limit check. The LL keeps the
        // shift itself in 64 bits.
        QTest::newRow("a 2 GiB drawing") << "site.dxf" << (2LL << 30);
        QTest::newRow("a 2 GiB model") << "plant.glb" << (2LL << 30);
        QTest::newRow("a 2 GiB document") << "scan.pdf" << (2LL << 30);
        // 30 MiB, or 31,457,280 bytes, is far from any integer boundary and is refused because of
        // the limit for drawings.
        QTest::newRow("a drawing past its own limit") << "site.dxf" << (30LL << 20);
    }
    void aKnownSizePastTheLimitIsNeverFetched()
    {
        QFETCH(QString, name);
        QFETCH(qint64, size);
        m_env->server->on("GET", "/file.bin", KScript::raw(200, "application/octet-stream", "x"));
        KViewerItemOptions options;
        // Here the size comes with the item's options and not from a plan, so it is known before
        // anything is loaded.
        options.size = size;
        KFileViewerScreen *viewer = open({served("/file.bin", name, options)});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        // Gives a request that was started late the time to reach the server. Without it an empty
        // list could just mean that the list was read too early.
        QVERIFY(kSettle());
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("File too large to preview on this device"));
        QVERIFY(m_env->server->requestsTo("/file.bin").isEmpty());
    }

    void aServerThatSaysLessThanItSendsIsCut()
    {
        // Says 1,000 bytes, then streams without a length, a chunk each time the client has
        // taken the last one, until the client goes.
        constexpr qint64 kChunk = 1 << 20;
        // Shared by the server's handler, the timer and the test. Holding the exchange keeps the
        // answer open between chunks; resetting it ends the stream.
        struct Stream {
            std::shared_ptr<KLocalHttpExchange> exchange;
            qint64 written = 0;
            std::function<void()> more;
        };
        const auto stream = std::make_shared<Stream>();
        QPointer<QWidget> window = m_env->window.get();
        // The function is stored inside the Stream it works on, so a strong pointer in its capture
        // would form a cycle that is never freed. The weak one lets the Stream go when the test
        // and the handler let go of it.
        stream->more = [weak = std::weak_ptr<Stream>(stream), window] {
            const std::shared_ptr<Stream> s = weak.lock();
            // Stops the stream when the test's objects are gone, when the exchange has been reset,
            // when the client has hung up, or after 400 chunks, so that a client that never stops
            // reading cannot keep it going for ever.
            if (!s || !window || !s->exchange || !s->exchange->connected() ||
                s->written >= 400 * kChunk)
                return;
            // Writes more only when less than one chunk is waiting to be sent. Otherwise the data
            // would pile up on the server's side and the written count would say nothing about how
            // much the client took.
            if (s->exchange->unsentBytes() < kChunk) {
                s->exchange->write(QByteArray(kChunk, '0'));
                s->written += kChunk;
            }
            // Goes back to the event loop so that the sockets can work between chunks. With the
            // window as its context the timer is dropped when the window is destroyed.
            QTimer::singleShot(1, window, s->more);
        };
        m_env->server->onRaw("GET", "/lie.dxf",
                             [stream](std::shared_ptr<KLocalHttpExchange> exchange) {
                                 stream->exchange = exchange;
                                 exchange->startStream(200, {{"Content-Type", "application/dxf"}});
                                 stream->more();
                             });
        KViewerItemOptions options;
        // A small size lets the item pass the check made before fetching, which leaves the count
        // of bytes really received as the thing that must stop it.
        options.size = 1000;
        // Made before the viewer opens, so that what it measures takes in the whole load.
        const KHostileMeter meter;
        KFileViewerScreen *viewer = open({served("/lie.dxf", "lie.dxf", options)});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }, 30000));
        // Read before the exchange is released, and kept in a variable so that later events cannot
        // change the number being judged.
        const qint64 taken = stream->written;
        stream->exchange.reset();
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("File too large to preview on this device"));
        // Cut at the drawing limit, give or take what the sockets' buffers held on the way
        // (uncut, all 400 MiB would have been taken first).
        QVERIFY2(taken <= KViewerBody::kMaxDxfBytes + 32 * kChunk,
                 qPrintable(QString::number(taken)));
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
    }

    void retryLoadsPlanAndBytesAgain()
    {
        int plans = 0;
        int status = 500;
        // The status is captured by reference, so each request is answered by its value at that
        // moment: 500 at first, 200 once the test has changed it.
        m_env->server->on("GET", "/flaky.png", [&status](const KLocalHttpRequest &) {
            return status == 200 ? KScript::raw(200, "image/png", kPng(Qt::blue))
                                 : KScript::json(status, "{}");
        });
        KViewerItemOptions options;
        options.prepare = [&plans]() -> QCoro::Task<KViewerPlan> {
            ++plans;
            KViewerPlan plan;
            // The browser button on the error pane comes from this address. The plan that fails in
            // bodyFollowsThePlan() gives none, and no button is there.
            plan.webUrl = QStringLiteral("https://acme.brisel.test/files/flaky");
            co_return plan;
        };
        KFileViewerScreen *viewer = open({served("/flaky.png", "flaky.png", options)});
        QVERIFY(kWaitFor([&] { return viewer->failed(); }));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"), QStringLiteral("Could not open the file"));
        QVERIFY(viewer->findChild<QWidget *>("viewer-fallback-web"));
        // Must come before the click, as the retry asks the server again and would otherwise get
        // another 500.
        status = 200;
        viewer->findChild<QPushButton *>("viewer-fallback-retry")->click();
        QVERIFY(kWaitFor([&] { return !viewer->picture().isNull(); }));
        QCOMPARE(m_env->server->requestsTo("/flaky.png").size(), 2);
        // The retry runs prepare a second time as well as the download, so a plan that has changed
        // since is picked up.
        QCOMPARE(plans, 2);
    }

    void embeddedPreviewAndPartPicture()
    {
        const QByteArray png = kPng(Qt::green, {50, 50});
        KViewerPlan plan;
        // The item's own bytes, "x", hold no picture, so whatever shows can only have come from
        // this preview. Marking it as embedded brings up the hint checked below.
        plan.hub = [png](KViewerPlan::Current) -> QCoro::Task<std::optional<KHubPreview>> {
            KHubPreview preview;
            preview.format = KHubFormat::png;
            preview.embedded = true;
            preview.load = [png]() -> QCoro::Task<QByteArray> { co_return png; };
            co_return preview;
        };
        // A part file holding two pictures: the larger one shows.
        QImage large(400, 300, QImage::Format_RGB32);
        large.fill(Qt::darkCyan);
        // Changes every seventh pixel in every third row to varying colours. A single flat colour
        // would compress to almost nothing, and the size check after saving needs more than 2,048
        // bytes.
        for (int y = 0; y < 300; y += 3)
            for (int x = 0; x < 400; x += 7)
                large.setPixel(x, y, qRgb(x % 255, y % 255, (x * y) % 255));
        QByteArray largePng;
        QBuffer buffer(&largePng);
        buffer.open(QIODevice::WriteOnly);
        large.save(&buffer, "PNG");
        QVERIFY(largePng.size() > 2048);
        // The smaller picture stands first, so taking the first one found would show the wrong
        // one. The size of 400 × 300 checked below belongs to the second.
        const QByteArray part = "SW" + vfix::fakePng(1500) + "--" + largePng + "--";

        KFileViewerScreen *viewer =
            open({fixed("x", "shaft.ipt", {}, withPlan(plan)), fixed(part, "bracket.sldprt"),
                  fixed("no picture", "assembly.sldasm")});
        QVERIFY(kWaitFor([&] { return !viewer->picture().isNull(); }));
        QCOMPARE(textOf(viewer, "vw-hint-text"),
                 QStringLiteral("Embedded preview. Open the file in its application to edit it."));
        viewer->next();
        QVERIFY(kWaitFor([&] { return !viewer->picture().isNull(); }));
        QCOMPARE(viewer->picture().size(), QSize(400, 300));
        QCOMPARE(textOf(viewer, "vw-hint-text"),
                 QStringLiteral(
                     "Preview image embedded in the SolidWorks file (no rotating or measuring)"));
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->failed(); }));
        // A file without a picture gets advice that names exchange formats instead of the general
        // message, and no retry, since the same bytes would give the same result.
        QVERIFY(textOf(viewer, "viewer-fallback-msg").startsWith(QStringLiteral("STEP/IGES")));
        QVERIFY(!viewer->findChild<QWidget *>("viewer-fallback-retry"));
    }

    void zipArchives()
    {
        const QByteArray archive = vfix::zip({{"B.txt", "bee"},
                                              {"a.txt", "ay"},
                                              {"docs/C.pdf", vfix::pdf(1)},
                                              {"__MACOSX/x", "junk"},
                                              {"sub/.DS_Store", "junk"}});
        KFileViewerScreen *viewer =
            open({fixed(archive, "docs.zip"),
                  fixed(vfix::zip({{"only/", {}}, {"only/deeper/", {}}}), "folders.zip"),
                  fixed("PK\x03\x04 damaged", "broken.zip")});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        // Five entries are in the archive, but the __MACOSX folder and the .DS_Store file are left
        // out of the list and of the count.
        QCOMPARE(textOf(viewer, "vw-hint-text"), QStringLiteral("3 files"));
        auto *list = viewer->findChild<QListWidget *>("viewer-zip");
        QStringList rows;
        for (int i = 0; i < list->count(); ++i)
            rows << list->item(i)->text();
        // Sorted without regard to case: by plain byte order "B.txt" would come before "a.txt".
        // Folders are left off, so "docs/C.pdf" is listed as "C.pdf".
        QCOMPARE(rows, QStringList({"a.txt", "B.txt", "C.pdf"}));

        auto *zipView = viewer->findChild<KZipListView *>();
        // Row 2 is the third row, and the new viewer opens at that place among all listed files,
        // labelled with the archive's name: "docs.zip · 3 / 3".
        zipView->openRow(2);
        QVERIFY(kWaitFor([&] { return m_env->viewer() != viewer; }));
        KFileViewerScreen *nested = m_env->viewer();
        QCOMPARE(nested->positionText(), QStringLiteral("docs.zip · 3 / 3"));
        QCOMPARE(nested->titleText(), QStringLiteral("C.pdf"));
        QVERIFY(kWaitFor([&] { return nested->settled(); }));
        QVERIFY(!nested->failed());
        m_env->navigator->pop();
        QVERIFY(kWaitFor([&] { return m_env->viewer() == viewer; }));

        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        // An archive with nothing but folders is valid and counts as empty, while the next one
        // starts like a zip but cannot be read and gives an error.
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"), QStringLiteral("Empty"));
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"), QStringLiteral("Could not open the file"));
        QVERIFY(!viewer->findChild<QWidget *>("viewer-fallback-retry"));
    }

    void zipEntriesStayInside()
    {
        // The entry unpacks to 8 MiB but declares 1,024 bytes, so the declared size cannot be
        // relied on and the real output has to be held against it.
        const QByteArray bomb = vfix::withDeclaredSize(
            vfix::zip({{"bomb.txt", QByteArray(8 * 1024 * 1024, '\0')}}), 1024);
        KFileViewerScreen *bombs = open({fixed(bomb, "bomb.zip")});
        QVERIFY(kWaitFor([&] {
            return bombs->findChild<KZipListView *>() &&
                   bombs->findChild<KZipListView *>()->ready();
        }));
        bombs->findChild<KZipListView *>()->openRow(0);
        QVERIFY(kWaitFor([&] { return m_env->viewer() != bombs; }));
        // The failure belongs to the entry's own viewer. The list opened normally, because listing
        // uses the declared sizes without unpacking.
        QVERIFY(kWaitFor([&] { return m_env->viewer()->failed(); }));
        QCOMPARE(textOf(m_env->viewer(), "viewer-fallback-msg"),
                 QStringLiteral("Could not open the file"));
        m_env->navigator->pop();
        m_env->navigator->pop();
        // Both screens have to be gone before the next open(), which would otherwise be content
        // with a viewer that is still there.
        QVERIFY(kWaitFor([&] { return m_env->navigator->depth() == 1; }));

        KUrlRecorder recorder({QStringLiteral("file")});
        // The entry's path climbs two folders up. Just its last part is used, both in the list and
        // for the copy on disk, so the copy lands in the viewer's own directory.
        KFileViewerScreen *viewer = open({fixed(vfix::zip({{"../../evil.txt", "evil"}}), "x.zip")});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(viewer->findChild<QListWidget *>("viewer-zip")->item(0)->text(),
                 QStringLiteral("evil.txt"));
        viewer->findChild<KZipListView *>()->openRow(0);
        QVERIFY(kWaitFor([&] { return m_env->viewer() != viewer; }));
        KFileViewerScreen *nested = m_env->viewer();
        nested->openOther();
        QVERIFY(kWaitFor([&] { return recorder.urls.size() == 1; }));
        const QString path = recorder.urls.first().toLocalFile();
        QCOMPARE(path, nested->tempDir() + QStringLiteral("/0/evil.txt"));
        QFile copy(path);
        QVERIFY(copy.open(QIODevice::ReadOnly));
        QCOMPARE(copy.readAll(), QByteArray("evil"));
    }

    void serverPagesLoadWhenShown()
    {
        // The red value depends on the page, 60, 120 and 180 for pages 1 to 3, so each answer is a
        // different picture.
        m_env->server->on("GET", "/page", [](const KLocalHttpRequest &r) {
            return KScript::raw(200, "image/png",
                                kPng(QColor(r.queryValue("page").toInt() * 60, 0, 0)));
        });
        KViewerPlan plan;
        // With pages in the plan they are fetched one by one from the server. The item's own bytes
        // are "x" and not a PDF, so nothing here could come from them.
        plan.pages = 3;
        plan.pageUrl = [](int page) { return QStringLiteral("/page?asset=1&page=%1").arg(page); };
        KFileViewerScreen *viewer = open({fixed("x", "set.pdf", {}, withPlan(plan))});
        QVERIFY(kWaitFor([&] { return viewer->findChild<KPagedView *>() != nullptr; }));
        auto *pager = viewer->findChild<KPagedView *>();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo("/page").size() == 1; }));
        QCOMPARE(pager->label(), QStringLiteral("Page 1 of 3"));
        // Page numbers count from 1 in the label and in the request. At either end the button that
        // would leave the range is disabled.
        QVERIFY(!pager->findChild<QWidget *>("viewer-page-prev")->isEnabled());
        // Each page is asked for when it is shown (one at a time, so the order is the server's).
        pager->findChild<QAbstractButton *>("viewer-page-next")->click();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo("/page").size() == 2; }));
        pager->findChild<QAbstractButton *>("viewer-page-next")->click();
        QVERIFY(kWaitFor([&] { return m_env->server->requestsTo("/page").size() == 3; }));
        QVERIFY(!pager->findChild<QWidget *>("viewer-page-next")->isEnabled());
        QStringList pages;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo("/page"))
            pages << r.queryValue("page");
        QCOMPARE(pages, QStringList({"1", "2", "3"}));
    }

    void localPdfPages()
    {
        // A rasteriser the test feeds by hand shows the "…" while pages may still come.
        auto promise = std::make_shared<QPromise<QByteArray>>();
        // Returns the future before any page exists, and ignores the bytes it is given. The test
        // can then add pages and finish when it likes and look at the states in between.
        KFileViewerScreen::setRasterPdf([promise](QByteArray) {
            promise->start();
            return promise->future();
        });
        KFileViewerScreen *viewer = open({fixed(vfix::pdf(1), "one.pdf")});
        QVERIFY(kWaitFor([&] { return viewer->findChild<KLocalPdfView *>() != nullptr; }));
        // The pager appears with the first page and does not wait for the rest.
        promise->addResult(kPng(Qt::gray, {20, 30}));
        QVERIFY(kWaitFor([&] { return viewer->findChild<KPagedView *>() != nullptr; }));
        auto *pager = viewer->findChild<KPagedView *>();
        QCOMPARE(pager->label(), QStringLiteral("Page 1 of 1…"));
        QVERIFY(pager->barShown());
        promise->finish();
        // While more pages may come, the bar stays even for a single page. Once the promise is
        // finished the count is known to be 1, and the bar goes away.
        QVERIFY(kWaitFor([&] { return !pager->barShown(); }));
        QVERIFY(viewer->settled());
        // Empty again, so the next document is drawn by the viewer's own rasteriser and not by the
        // promise, which is already finished.
        KFileViewerScreen::setRasterPdf({});
        m_env->navigator->pop();

        viewer = open({fixed(vfix::pdf(250), "long.pdf")});
        QVERIFY(kWaitFor(
            [&] {
                auto *pdf = viewer->findChild<KLocalPdfView *>();
                return pdf && pdf->done();
            },
            60000));
        pager = viewer->findChild<KPagedView *>();
        // Pages are counted from 0 here, so 99 is the hundredth. The document has 250 pages, but
        // the label gives 100 as the total and the next button is off: the pages end there.
        pager->setPage(99);
        QCOMPARE(pager->label(), QStringLiteral("Page 100 of 100"));
        QVERIFY(!pager->findChild<QWidget *>("viewer-page-next")->isEnabled());
    }

    void damagedPdf()
    {
        m_env->server->on("GET", "/preview.png",
                          KScript::raw(200, "image/png", kPng(Qt::yellow, {12, 34})));
        KViewerPlan withImage;
        withImage.imageUrl = QStringLiteral("/preview.png");
        KFileViewerScreen *viewer =
            open({fixed("%PDF-1.7 broken", "a.pdf", {}, withPlan(withImage)),
                  fixed("%PDF-1.7 broken", "b.pdf")});
        // The bytes are broken, but the plan names a picture, and that is shown in place of an
        // error. The size of 12 × 34 identifies it. The second file has no such picture and fails.
        QVERIFY(kWaitFor([&] { return !viewer->picture().isNull(); }));
        QCOMPARE(viewer->picture().size(), QSize(12, 34));
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->failed(); }));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"), QStringLiteral("Could not open the file"));
        QVERIFY(!viewer->findChild<QWidget *>("viewer-fallback-retry"));
    }

    void textFiles()
    {
        QByteArray many;
        // Runs from 1 to 12,344, and "last" adds one more line without a line break, which makes
        // 12,345.
        for (int i = 1; i < 12345; ++i)
            many += "line\n";
        many += "last";
        // The second file starts with 0x93, which cannot begin a character in UTF-8, so it is sure
        // to be seen as another encoding. The last one holds a byte order mark and no text.
        KFileViewerScreen *viewer =
            open({fixed(many, "log.txt"), fixed("\x93\xFA\x96\x7B\n", "sjis.txt"),
                  fixed("one\ntwo\r\nthree\r", "three.txt"), fixed("\xEF\xBB\xBF", "bom.txt")});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        auto *text = shownChild<KTextFileView>(viewer);
        QCOMPARE(text->lineCount(), 12345);
        // The gutter grows with the number of digits: five digits take 50 and the one-line file
        // below takes 18, a difference of 8 for each of the four further digits.
        QCOMPARE(text->gutterWidth(), 50);
        QVERIFY(text->editor()->isReadOnly());
        QVERIFY(!viewer->findChild<QWidget *>("vw-hint"));

        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QCOMPARE(textOf(viewer, "vw-hint-text"),
                 QStringLiteral("The file is not UTF-8 and some characters may look wrong. "
                                "Download it to view correctly"));
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        // Each kind of line ending counts once: \n, then \r\n as one, then a lone \r. The text
        // after the last one is empty but is still a line, which makes four.
        QCOMPARE(shownChild<KTextFileView>(viewer)->lineCount(), 4);
        viewer->next();
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        // The mark alone is neither text nor a fault: it leaves one empty line, as in an empty
        // file.
        QCOMPARE(shownChild<KTextFileView>(viewer)->lineCount(), 1);
        QCOMPARE(shownChild<KTextFileView>(viewer)->gutterWidth(), 18);
    }

    void mediaPlays()
    {
        KFileViewerScreen *viewer =
            open({fixed(vfix::wav(1500), "bell.wav"), fixed("not a video", "clip.webm")});
        QVERIFY(kWaitFor([&] { return viewer->settled(); }, 15000));
        auto *media = viewer->findChild<KMediaView *>();
        QVERIFY(media);
        // Whether a clip plays depends on the machine's media back end and not just on the viewer,
        // so the test is skipped here and does not fail. The skip also leaves out the broken video
        // below.
        if (media->failed())
            QSKIP("this machine's media back end cannot play a WAV clip");
        QVERIFY(media->findChild<QWidget *>("viewer-media-note"));
        // The slider counts milliseconds, so the clip of 1,500 must take its maximum above 1,000.
        // The time text rounds down to whole seconds and shows 0:01.
        QVERIFY(kWaitFor([&] { return media->sliderMaximum() > 1000; }, 15000));
        QVERIFY(media->timeText().endsWith(QStringLiteral(" / 0:01")));

        viewer->next();
        QVERIFY(kWaitFor(
            [&] {
                // The view of the first clip may still be found for a moment. It has not failed,
                // so the poll goes on until the second clip's view is found and has failed.
                auto *video = viewer->findChild<KMediaView *>();
                return video && video->failed();
            },
            15000));
        QCOMPARE(textOf(viewer, "viewer-fallback-msg"),
                 QStringLiteral("This format has no in-app preview"));
    }

    void videoDefaultsBeforeFrames()
    {
        auto gate = std::make_shared<Gate>();
        // The view is built alone, with a source that waits at the gate, to look at its state
        // before any media is known: a 16:9 shape and a slider without a range. The gate then
        // yields an empty path, which the view must report as failed.
        KMediaView view(
            [gate]() -> QCoro::Task<QString> {
                co_await qCoro(gate.get(), &Gate::opened);
                co_return QString();
            },
            false, ViewerStrings("en"), [] { return new QLabel("failed"); });
        QCOMPARE(view.aspect(), 16.0 / 9.0);
        QCOMPARE(view.sliderMaximum(), 0);
        emit gate->opened();
        QVERIFY(kWaitFor([&] { return view.failed(); }));
    }

    void zoomBoxDoubleTap()
    {
        KZoomBox box;
        box.resize(300, 200);
        box.setImage(kPng(Qt::red, {100, 100}).isEmpty()
                         ? QImage()
                         : QImage::fromData(kPng(Qt::red, {100, 100})));
        box.doubleTap(QPointF(100, 50));
        // At scale 2.5 the tapped point (100, 50) would move to (250, 125). It stays in place only
        // if the picture is also shifted by (-150, -75), which the next check confirms.
        QCOMPARE(box.scale(), 2.5);
        // The tapped point stays where it was.
        QCOMPARE(box.transform().map(QPointF(100, 50)), QPointF(100, 50));
        // A second tap returns to scale 1 wherever it lands, not just at the point of the first.
        box.doubleTap(QPointF(10, 10));
        QCOMPARE(box.scale(), 1.0);
        // A scale of 1.005, as a pinch may leave behind, still counts as not zoomed. The tap
        // therefore zooms in to 2.5; compared exactly with 1, it would have gone back to 1 with no
        // visible effect.
        box.setTransform(QTransform::fromScale(1.005, 1.005));
        box.doubleTap(QPointF(0, 0));
        QCOMPARE(box.scale(), 2.5);
    }
};

// Creates the application and runs the slots. The include after it is needed because Gate and the
// test class use Q_OBJECT inside a .cpp file, so their generated code has to be compiled here.
QTEST_MAIN(TstFileViewer)
#include "tst_file_viewer.moc"
