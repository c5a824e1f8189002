/*
 * Tests the QR scan page and the badge reader panel without hardware: `TestCamera` replaces the
 * camera through the source factory, and scans from a hand-held reader are injected into
 * `HidScanner`. A test calls `start`, which runs `scanQr` detached, gets the open page from
 * `page`, then ends it with a code or by dismissing the overlay, and waits for `ScanRun::done`
 * before reading the result. Reader or camera mode and the camera side live in
 * `DadiQrCamera::instance()`, outside the page, so one page's choice affects the next. The camera
 * factory, the keyboard inset and the `TestCamera` switches are static, which is why `init` sets
 * them before each test.
 */
#include "screen_test_env.h"

#include "core/detach.h"
#include "core/prefs.h"
#include "core/scan_normalize.h"
#include "dadi/dadi_badge_reader.h"
#include "dadi/dadi_scan_page.h"
#include "ui/kit/panes.h"
#include "ui/runtime/overlay_host.h"
#include "ui/scan/camera_source.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/scan/hid_scanner.h"

#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

#include <stdexcept>

// Lets `std::optional<bool>` be a QTest data column, which `requestedModeWins_data` needs. The
// macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::optional<bool>)

namespace {

/// A camera the test feeds by hand; it records which camera each start asked for.
class TestCamera final : public KCameraSource {
public:
    using KCameraSource::KCameraSource;
    // The page creates its camera through the factory and the test never holds it, so state is
    // shared through statics. Each start is appended in order, which shows both how often and with
    // which side the camera was started.
    static inline QList<DadiFacing> starts;
    // Set in `start`, so it is the camera started last, not the one created last. As a QPointer it
    // turns null when that camera is deleted.
    static inline QPointer<TestCamera> last;
    static inline bool refuse = false;

    void start(DadiFacing facing) override
    {
        starts.append(facing);
        last = this;
        // Queued, so `failed` arrives after `start` has returned, from the event loop. Tests must
        // therefore wait for the denied state.
        if (refuse)
            QMetaObject::invokeMethod(this, &KCameraSource::failed, Qt::QueuedConnection);
    }
    void stop() override {}
    // Emits at once on the calling thread; whatever the page does with the picture after that may
    // take further event loop turns.
    void feed(const QImage &image) { Q_EMIT frame(KCameraFrame{{}, image}); }
};

/// A 1280×720 picture holding one QR code per text, side by side.
QImage qrPicture(const QStringList &texts)
{
    // Codes are 300 pixels wide and start every 420 pixels from x = 80: the first covers 80 to
    // 380, the second 500 to 800, the third 920 to 1220. A fourth would start at 1340, outside the
    // picture. The white gap between them keeps the codes separable for the decoder.
    QImage image(1280, 720, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int x = 80;
    for (const QString &text : texts) {
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                            .setMargin(2)
                                            .encode(text.toStdWString(), 300, 300);
        for (int y = 0; y < matrix.height(); ++y) {
            for (int mx = 0; mx < matrix.width(); ++mx) {
                if (matrix.get(mx, y))
                    painter.fillRect(x + mx, 200 + y, 1, 1, Qt::black);
            }
        }
        x += 420;
    }
    return image;
}

/// A running `scanQr` whose result the test reads later.
struct ScanRun {
    // Needed beside `code`, because a dismissed page leaves `code` empty, just like a page that is
    // still open.
    bool done = false;
    std::optional<QString> code;
};

// The arguments are taken by value because a coroutine keeps its own copies while suspended;
// references to the caller's locals would dangle once `start` returns. The shared pointer keeps
// the result alive for whichever of test and coroutine ends last.
QCoro::Task<void> runScan(std::shared_ptr<ScanRun> run, QPointer<QWidget> context, QString lang,
                          DadiScanOptions options)
{
    QCoro::Task<std::optional<QString>> asking =
        scanQr(context, DadiS(lang), QStringLiteral("Scan the order"), options);
    // The code is stored before `done` is set, so a test that has seen `done` can read `code`.
    run->code = co_await std::move(asking);
    run->done = true;
}

} // namespace

/// The QR scan page (modes, camera reads, typed and wedge codes, the compact layout) and the
/// badge reader panel, in a window with the floor's overlays.
class TestDadiScan : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;

    // Returns while the page is still opening or open; the caller gets the page from `page` and
    // the outcome from the returned run. Without a `context` the scan is asked from the window
    // itself.
    std::shared_ptr<ScanRun> start(DadiScanOptions options = {}, const QString &lang = "en",
                                   QWidget *context = nullptr)
    {
        auto run = std::make_shared<ScanRun>();
        kDetach(runScan(run, context ? context : m_env->window.get(), lang, options), "scan");
        return run;
    }
    /// The open scan page (waits for it).
    DadiQrScanPage *page()
    {
        // Pages that already have their result, or are not visible, are skipped, so a second call
        // in a test does not return the previous page while it is being torn down. The result is
        // nullptr if no page opens in time.
        DadiQrScanPage *found = nullptr;
        kWaitFor([&] {
            const QList<DadiQrScanPage *> pages = m_env->window->findChildren<DadiQrScanPage *>();
            for (DadiQrScanPage *candidate : pages) {
                if (!candidate->done() && candidate->isVisible())
                    found = candidate;
            }
            return found != nullptr;
        });
        return found;
    }
    // Hands the text over as one finished burst ended by Enter, skipping key events and their
    // timing. Which target receives it is left to the scanner, as the tests on stacked pages and
    // panels need.
    static void wedge(const QString &text)
    {
        HidScanner::instance().handleBurst(text, QStringLiteral("enter"), int(text.size()), 8.0);
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>();
        TestCamera::starts.clear();
        TestCamera::refuse = false;
        // Must be in place before a page opens, or the page would ask for a real camera. The given
        // parent owns the camera.
        KCameraSource::setFactory([](QObject *parent) { return new TestCamera(parent); });
        DadiQrScanPage::setKeyboardInset(0);
    }
    void cleanup()
    {
        // The factory is static and would outlive this test, so it is taken out here.
        KCameraSource::setFactory({});
        m_env.reset();
    }

    void modeIsRememberedForTheRunOnly()
    {
        // The first page of a run waits for the 2D reader.
        auto first = start();
        DadiQrScanPage *shown = page();
        QVERIFY(shown);
        QVERIFY(shown->readerMode());
        // The active mode button is recognised by its colours, so the camera button must lack the
        // highlight.
        QVERIFY(shown->readerButton()->styleSheet().contains("#0F766E"));
        QVERIFY(shown->readerButton()->styleSheet().contains("#5EEAD4"));
        QVERIFY(!shown->cameraButton()->styleSheet().contains("#0F766E"));
        QLabel *waiting = shown->findChild<QLabel *>("dadi-scan-waiting");
        QVERIFY(waiting);
        QCOMPARE(waiting->text(), QString("Waiting for the 2D reader… point it at the QR code."));
        QCOMPARE(waiting->textFormat(), Qt::PlainText);

        // Choosing the camera is stored and remembered; closing gives nothing.
        QTest::mouseClick(shown->cameraButton(), Qt::LeftButton);
        QVERIFY(!shown->readerMode());
        QVERIFY(shown->cameraView());
        QCOMPARE(KPrefs::instance().getBool("dadi_qr_reader_mode"), std::optional<bool>(false));
        // Dismissing the overlay ends `scanQr` normally but without a code, so `done` turns true
        // and `code` stays empty.
        QVERIFY(KOverlayHost::of(m_env->window.get())->dismissTop());
        QVERIFY(kWaitFor([&] { return first->done; }));
        QVERIFY(!first->code);

        // The next page opens in camera mode; a wedge scan ends it and brings the reader back.
        auto second = start();
        shown = page();
        QVERIFY(!shown->readerMode());
        // Wedge scans are accepted in camera mode too, and such a scan switches the remembered
        // mode to the reader, in memory and in the preferences.
        wedge("OS-1001");
        QVERIFY(kWaitFor([&] { return second->done; }));
        QCOMPARE(second->code, std::optional<QString>("OS-1001"));
        QVERIFY(DadiQrCamera::instance().readerMode());
        QCOMPARE(KPrefs::instance().getBool("dadi_qr_reader_mode"), std::optional<bool>(true));
        auto third = start();
        QVERIFY(page()->readerMode());
        QVERIFY(KOverlayHost::of(m_env->window.get())->dismissTop());
        QVERIFY(kWaitFor([&] { return third->done; }));

        // A new run starts with the reader and the back camera, whatever the store says.
        KPrefs::instance().setBool("dadi_qr_reader_mode", false);
        KPrefs::instance().setBool("dadi_qr_front", true);
        // A separate object stands in for a new run. Both stored values are the opposite of what
        // is expected, so reading them at construction would make the checks fail.
        DadiQrCamera fresh;
        QVERIFY(fresh.readerMode());
        QCOMPARE(fresh.facing(), DadiFacing::Back);
    }

    void requestedModeWins_data()
    {
        QTest::addColumn<bool>("cameraFirst");
        QTest::addColumn<std::optional<bool>>("readerMode");
        QTest::addColumn<bool>("opensReader");
        // With both options set, `cameraFirst` wins over a request for the reader.
        QTest::newRow("camera first beats reader") << true << std::optional<bool>(true) << false;
        QTest::newRow("camera asked") << false << std::optional<bool>(false) << false;
        QTest::newRow("reader asked") << false << std::optional<bool>(true) << true;
    }
    void requestedModeWins()
    {
        QFETCH(bool, cameraFirst);
        QFETCH(std::optional<bool>, readerMode);
        QFETCH(bool, opensReader);
        // Remembers the opposite of the expected mode, so the right result can only come from the
        // options. In the first row `opensReader` is false, so the reader is remembered and the
        // camera must still open.
        DadiQrCamera::instance().rememberMode(!opensReader);
        DadiScanOptions options;
        options.cameraFirst = cameraFirst;
        options.readerMode = readerMode;
        auto run = start(options);
        DadiQrScanPage *shown = page();
        QCOMPARE(shown->readerMode(), opensReader);
        QCOMPARE(shown->switchButton()->isVisibleTo(shown), !opensReader);
        // Asking for a mode does not change the remembered one.
        QCOMPARE(DadiQrCamera::instance().readerMode(), !opensReader);
        KOverlayHost::of(m_env->window.get())->dismissTop();
        QVERIFY(kWaitFor([&] { return run->done; }));
    }

    void cameraPicturesAreRead()
    {
        DadiScanOptions options;
        options.cameraFirst = true;
        auto run = start(options);
        DadiQrScanPage *shown = page();
        QVERIFY(TestCamera::last);

        // A picture without codes changes nothing but the preview.
        QImage blank(1280, 720, QImage::Format_RGB32);
        blank.fill(Qt::white);
        TestCamera::last->feed(blank);
        // The preview appearing shows that the picture got through to the page; only then does a
        // page that is still open mean anything.
        QVERIFY(kWaitFor([&] { return !shown->cameraView()->picture().isNull(); }));
        QVERIFY(!shown->done());

        // A blank code and a readable one in one picture: the readable one.
        TestCamera::last->feed(qrPicture({" ", "MAT-7"}));
        QVERIFY(kWaitFor([&] { return run->done; }));
        QCOMPARE(run->code, std::optional<QString>("MAT-7"));
    }

    void oneResultPerPage()
    {
        DadiScanOptions options;
        options.cameraFirst = true;
        auto run = start(options);
        DadiQrScanPage *shown = page();
        QSignalSpy finished(shown, &DadiQrScanPage::finished);
        // A valid typed code is ready before the detection, so Confirm has something to submit and
        // a second result would be possible.
        shown->field()->setText("OS-2");
        // A detection and Confirm in the same turn.
        Q_EMIT shown->cameraView()->detected("MAT-7");
        // No event loop runs between the detection and this click, so the page still exists and
        // receives it. The first result must win: `MAT-7` is returned, `OS-2` is dropped and
        // `finished` fires once.
        QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return run->done; }));
        QCOMPARE(finished.count(), 1);
        QCOMPARE(run->code, std::optional<QString>("MAT-7"));
    }

    void typedCodesAreCleaned()
    {
        auto run = start();
        DadiQrScanPage *shown = page();
        // Blank input must leave the page open and must not return an empty code.
        shown->field()->setText("   ");
        QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
        QVERIFY(!shown->done());
        QVERIFY(shown->isVisible());
        // Full-width characters from a Japanese input method.
        shown->field()->setText(QStringLiteral("ＯＳ－１"));
        // Return confirms like the button does. The full-width letters, hyphen and digit come back
        // as plain `OS-1`, so typed codes match scanned ones.
        QTest::keyClick(shown->field(), Qt::Key_Return);
        QVERIFY(kWaitFor([&] { return run->done; }));
        QCOMPARE(run->code, std::optional<QString>("OS-1"));
    }

    void cameraSwitchFollowsTheRememberedCamera()
    {
        DadiScanOptions options;
        options.cameraFirst = true;
        auto run = start(options, "jp");
        DadiQrScanPage *shown = page();
        QCOMPARE(shown->switchButton()->toolTip(), QStringLiteral("カメラ切替"));
        // Exactly one entry: opening the page starts the camera once, with the back side.
        QVERIFY(TestCamera::starts == QList<DadiFacing>{DadiFacing::Back});
        QTest::mouseClick(shown->switchButton(), Qt::LeftButton);
        QCOMPARE(TestCamera::starts.last(), DadiFacing::Front);
        QCOMPARE(DadiQrCamera::instance().facing(), DadiFacing::Front);
        QCOMPARE(KPrefs::instance().getBool("dadi_qr_front"), std::optional<bool>(true));
        QTest::mouseClick(shown->switchButton(), Qt::LeftButton);
        QCOMPARE(TestCamera::starts.last(), DadiFacing::Back);
        QCOMPARE(DadiQrCamera::instance().facing(), DadiFacing::Back);
        // Back to the reader: no switch.
        QTest::mouseClick(shown->readerButton(), Qt::LeftButton);
        QVERIFY(!shown->switchButton()->isVisibleTo(shown));
        KOverlayHost::of(m_env->window.get())->dismissTop();
        QVERIFY(kWaitFor([&] { return run->done; }));
    }

    void refusedCameraShowsTheDeniedText()
    {
        TestCamera::refuse = true;
        DadiScanOptions options;
        options.cameraFirst = true;
        auto run = start(options);
        DadiQrScanPage *shown = page();
        // The refusal comes through the event loop, so it is not there yet when the page is first
        // found.
        QVERIFY(kWaitFor([&] { return shown->cameraView()->denied(); }));
        // The typed code still works.
        shown->field()->setText("OS-9");
        QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return run->done; }));
        QCOMPARE(run->code, std::optional<QString>("OS-9"));
    }

    void pageCoversAnOpenDialog()
    {
        KOverlayHost *host = KOverlayHost::of(m_env->window.get());
        auto *dialogContent = new QLabel("Deadline");
        // Detached because the dialog stays open for the whole test; awaiting it here would block.
        kDetach(host->showDialog(dialogContent), "dialog");
        QVERIFY(kWaitFor([&] { return host->count() == 1; }));
        DadiScanOptions options;
        options.error = "Crachá obrigatório";
        auto run = start(options, "en", dialogContent);
        DadiQrScanPage *shown = page();
        // The dialog is surface 0 and the scan page surface 1. Although the scan is asked from
        // inside the dialog, its surface fills the whole window and not just the dialog.
        QCOMPARE(host->count(), 2);
        QVERIFY(host->surfaceAt(1)->isAncestorOf(shown));
        QCOMPARE(host->surfaceAt(1)->geometry(), m_env->window->rect());
        QVERIFY(shown->errorBanner()->isVisible());
        wedge("OS-5");
        QVERIFY(kWaitFor([&] { return run->done; }));
        QCOMPARE(run->code, std::optional<QString>("OS-5"));
        // Finishing the scan removes its own surface alone; the dialog below stays open.
        QCOMPARE(host->count(), 1);
    }

    void keyboardMakesThePageCompact()
    {
        m_env->window->resize(420, 500);
        m_env->navigator->resize(420, 500);
        DadiScanOptions options;
        options.error = "Crachá inativo";
        auto run = start(options);
        DadiQrScanPage *shown = page();
        // Below 560 pixels the page still keeps its full layout as long as no keyboard is shown,
        // so low height alone does not make it compact.
        QVERIFY(kWaitFor([&] { return shown->height() < 560 && shown->height() > 0; }));
        QVERIFY(!shown->compact());
        QVERIFY(shown->modeBar()->isVisible());
        // The inset is static yet acts on the open page at once, as the checks follow without
        // waiting. With 280 of 500 pixels taken, 220 remain, and the error banner and mode bar
        // give way to the input.
        DadiQrScanPage::setKeyboardInset(280);
        QVERIFY(shown->compact());
        QVERIFY(!shown->errorBanner()->isVisible());
        QVERIFY(!shown->modeBar()->isVisible());
        DadiQrScanPage::setKeyboardInset(0);
        QVERIFY(shown->errorBanner()->isVisible());
        QVERIFY(shown->modeBar()->isVisible());
        KOverlayHost::of(m_env->window.get())->dismissTop();
        QVERIFY(kWaitFor([&] { return run->done; }));
    }

    void badgeReaderTakesOneBadgeAtATime()
    {
        QStringList read;
        KCompletion<bool> release;
        auto *reader = new DadiBadgeReader(DadiS("en"), "field-request-badge",
                                           [&](QString code) -> QCoro::Task<void> {
                                               read.append(code);
                                               // Holds the handler suspended until `release`
                                               // completes, which keeps the panel busy long enough
                                               // to inspect it.
                                               co_await release;
                                           });
        m_env->place(reader);
        // The panel takes scans only once its target is ready, so delivering earlier could fail.
        QVERIFY(kWaitFor([&] { return reader->target()->acceptsNow(); }));
        // `deliver` tells whether a target took the scan: true here, false below while the panel
        // is busy.
        QVERIFY(HidScanner::instance().deliver(scanNormalize("EMP-0042")));
        QVERIFY(kWaitFor([&] { return reader->busy(); }));
        QVERIFY(reader->progress()->isVisible());
        // Busy: the panel takes no second badge.
        QVERIFY(!HidScanner::instance().deliver(scanNormalize("EMP-0043")));
        release.complete(true);
        QVERIFY(kWaitFor([&] { return !reader->busy(); }));
        // The second badge was dropped, not queued: it does not turn up after the handler has
        // finished.
        QCOMPARE(read, QStringList{"EMP-0042"});
        QVERIFY(reader->cameraButton()->isVisible());

        // A scan page open over the panel takes the scan.
        auto run = start();
        page();
        // Both the panel and the page could take this scan; the page on top gets it and the
        // panel's list stays as it was.
        wedge("OS-77");
        QVERIFY(kWaitFor([&] { return run->done; }));
        QCOMPARE(run->code, std::optional<QString>("OS-77"));
        QCOMPARE(read, QStringList{"EMP-0042"});
    }

    void badgeReaderCameraAndFailures()
    {
        QStringList read;
        auto *reader = new DadiBadgeReader(DadiS("en"), "purchase-requester",
                                           [&](QString code) -> QCoro::Task<void> {
                                               read.append(code);
                                               if (code == QLatin1String("BAD"))
                                                   throw std::runtime_error("refused");
                                               // Makes the lambda a coroutine, which its Task
                                               // return type requires. The exception thrown above
                                               // is thereby kept in the task and rethrown to
                                               // whoever awaits it.
                                               co_return;
                                           });
        m_env->place(reader);
        // "Use camera" opens the camera even though the reader is remembered.
        QVERIFY(DadiQrCamera::instance().readerMode());
        QTest::mouseClick(reader->cameraButton(), Qt::LeftButton);
        DadiQrScanPage *shown = page();
        QVERIFY(!shown->readerMode());
        QCOMPARE(shown->title(), QString("Identification"));
        // The code typed in the page opened by the panel ends up in the panel's handler, as a
        // badge scan would.
        shown->field()->setText("EMP-0042");
        QTest::mouseClick(shown->confirmButton(), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return read == QStringList{"EMP-0042"}; }));

        // A failing handler ends the busy state and reaches the caller.
        const std::exception_ptr error = kAwaitError(reader->read("  BAD "));
        QVERIFY(error);
        QVERIFY(!reader->busy());
        QCOMPARE(read.last(), QString("BAD"));
        // Blank codes are not read.
        kAwait(reader->read("   "));
        // Still two entries, `EMP-0042` and `BAD`: the blank code ended without an error and
        // without calling the handler.
        QCOMPARE(read.size(), 2);
    }
};

QTEST_MAIN(TestDadiScan)
#include "tst_dadi_scan.moc"
