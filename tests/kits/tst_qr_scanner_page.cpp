/*
 * Runs the scanner page in a real window with replaceable cameras, a replaceable file picker and a
 * clock moved by hand. Factories installed before the page opens decide which camera it gets; the
 * tests then feed codes or whole pictures and watch for the result sheet, the snack or the end of
 * the scan. Opening the scanner is a coroutine, so its outcome is written to a shared record that
 * the tests poll. The last test goes through the attendance scan button and the loopback server to
 * the screen that follows.
 */
#include "manual_clock.h"
#include "multipart.h"
#include "screen_test_env.h"
#include "url_recorder.h"

#include "core/detach.h"
#include "core/file_picker.h"
#include "kits/qr_scanner/qr_result_sheet.h"
#include "kits/qr_scanner/qr_scanner_page.h"
#include "screens/attendance/qr_scan_button.h"
#include "ui/kit/kit_label.h"
#include "ui/scan/camera_source.h"
#include "ui/theme/mono_font.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

/// A camera the test drives: its state is set by hand, its starts are counted.
class FakeCamera final : public VelmarQrCamera {
public:
    using VelmarQrCamera::VelmarQrCamera;
    // The state start() switches to. It has to be set before the page starts the camera, which the
    // factory in init() takes care of.
    VelmarCameraState next;
    int starts = 0;
    void start() override
    {
        ++starts;
        m_state = next;
        Q_EMIT changed();
    }
    // Changes the state without emitting a signal, unlike start().
    void stop() override { m_state.running = false; }
    void pause() override {}
    void switchCamera() override {}
    void toggleTorch() override
    {
        m_state.torch = m_state.torch == VelmarCameraState::Torch::On
                            ? VelmarCameraState::Torch::Off
                            : VelmarCameraState::Torch::On;
        Q_EMIT changed();
    }
    [[nodiscard]] VelmarCameraState state() const override { return m_state; }
    // The parameter has the same name as the signal, so `this->` is needed to reach the signal.
    void feed(const QStringList &codes) { Q_EMIT this->codes(codes); }

private:
    VelmarCameraState m_state;
};

// State of a working camera. An empty count means that the number of cameras is unknown, which the
// page treats differently from a count of one.
VelmarCameraState running(std::optional<int> count = 2,
                          VelmarCameraState::Torch torch = VelmarCameraState::Torch::Off)
{
    VelmarCameraState s;
    s.initialized = true;
    s.running = true;
    s.cameraCount = count;
    s.torch = torch;
    return s;
}

/// A platform camera's source the test feeds pictures through, as a device would.
class PictureSource final : public KCameraSource {
public:
    using KCameraSource::KCameraSource;
    // Public so that a test can set the camera count and the light before the first start and read
    // back what the page asked for.
    KCameraStatus now;
    // Facings in the order they were requested; the length tells how often the device was started.
    QList<KCameraFacing> starts;
    void start(KCameraFacing facing) override
    {
        starts.append(facing);
        now.initialized = true;
        now.running = true;
        Q_EMIT statusChanged();
    }
    void stop() override
    {
        now.running = false;
        Q_EMIT statusChanged();
    }
    void setTorch(bool on) override
    {
        now.torch = on ? KCameraStatus::Torch::On : KCameraStatus::Torch::Off;
        Q_EMIT statusChanged();
    }
    [[nodiscard]] KCameraStatus status() const override { return now; }
    // Sends a frame whether or not the source is running, so the receiver has to cope with
    // pictures at any time.
    void show(const QImage &image)
    {
        KCameraFrame picture;
        picture.image = image;
        Q_EMIT frame(picture);
    }
};

/// A picture holding `text` as a QR code (none: a picture without one).
QImage qrImage(const QString &text)
{
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    // Empty text skips the encoder and leaves a white picture, the case of a photo without a code.
    if (!text.isEmpty()) {
        // The code is drawn 200 pixels wide into a picture of 240, so an offset of 20 on each side
        // centres it. The white border adds to the margin of two modules that a reader needs
        // around the code.
        const ZXing::BitMatrix matrix = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode)
                                            .setMargin(2)
                                            .encode(text.toStdWString(), 200, 200);
        for (int y = 0; y < matrix.height(); ++y) {
            for (int x = 0; x < matrix.width(); ++x) {
                if (matrix.get(x, y))
                    image.setPixel(x + 20, y + 20, qRgb(0, 0, 0));
            }
        }
    }
    return image;
}

/// A PNG holding `text` as a QR code (none: a picture without one).
QString picture(const QString &dir, const QString &name, const QString &text)
{
    const QString path = dir + u'/' + name;
    qrImage(text).save(path);
    return path;
}

/// Hands back a fixed file for the photo library.
class Files final : public KFilePicker {
public:
    QStringList answer;
    // Ignores the options and returns a copy, so the same answer stays in place for another pick.
    QCoro::Task<QStringList> choose(KPickOptions) override { co_return QStringList(answer); }
};

// `done` tells a scan that is still open from one that ended with nothing; `action` is empty in
// both cases.
struct Opened {
    bool done = false;
    std::optional<VelmarQrAction> action;
};

// The record is held by a shared pointer taken by value, so the coroutine can still write to it if
// the test has already returned.
QCoro::Task<void> openScanner(QWidget *context, QList<VelmarQrScanner::Recognizer> recognizers,
                              std::shared_ptr<Opened> out)
{
    QCoro::Task<std::optional<VelmarQrAction>> scanning =
        VelmarQrScanner::open(context, QStringLiteral("en"), std::move(recognizers));
    // The action is stored before `done` is set, so whoever sees `done` can read the result.
    out->action = co_await std::move(scanning);
    out->done = true;
}

} // namespace

/// The scanner page with a camera the test drives and pictures from the library: which values
/// it takes, the result sheet's answers, the reticle, the controls, the lifecycle and the
/// camera's errors.
class TstQrScannerPage : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<KScreenTestEnv> m_env;
    // Becomes null by itself when the page destroys its camera, so open() can use it to tell
    // whether a camera exists.
    QPointer<FakeCamera> m_camera;
    // Copied into a camera when the factory makes it. A test that wants another state has to
    // assign it before calling open().
    VelmarCameraState m_initial;
    Files m_files;
    QTemporaryDir m_dir;

    // Looked up on each call and not stored, so a null result also tells that the page has gone.
    // The same holds for sheet().
    VelmarQrScannerPage *page() const { return m_env->window->findChild<VelmarQrScannerPage *>(); }
    VelmarQrResultSheet *sheet() const { return m_env->window->findChild<VelmarQrResultSheet *>(); }
    // Opens the scanner and waits until the page is visible and the factory has made the fake
    // camera. With the factory removed that camera does not appear, so the tests that do so open
    // the page themselves.
    std::shared_ptr<Opened> open()
    {
        auto out = std::make_shared<Opened>();
        kDetach(openScanner(m_env->window.get(), {}, out), QStringLiteral("test"));
        kWaitFor([this] { return page() && page()->isVisible() && m_camera; });
        kDrainEvents();
        return out;
    }
    // Lists the buttons in the order of the object tree, so the comparisons below cover their
    // order as well as their presence.
    QStringList buttons() const
    {
        QStringList out;
        for (QPushButton *b : sheet()->findChildren<QPushButton *>())
            out.append(b->objectName());
        return out;
    }
    // Presses a button of the sheet and waits until the page is idle again. It suits answers that
    // keep the page open, as the wait uses page() after the sheet is gone.
    void answer(const char *button)
    {
        sheet()->findChild<QPushButton *>(QString::fromLatin1(button))->click();
        kWaitFor([this] { return !sheet() && !page()->busy(); });
        kDrainEvents();
    }

private Q_SLOTS:
    void init()
    {
        m_env = std::make_unique<KScreenTestEnv>(QSize(1280, 800));
        m_initial = running();
        // The lambda reads m_initial when a camera is made, not when the factory is installed, so
        // later changes take effect at the next open().
        VelmarQrCamera::setFactory([this](QObject *parent) {
            auto *camera = new FakeCamera(parent);
            camera->next = m_initial;
            m_camera = camera;
            return camera;
        });
        m_files.answer.clear();
        KFilePicker::setInstance(&m_files);
    }
    // The picker and the factory refer to this object's members, so both are withdrawn before the
    // window is destroyed.
    void cleanup()
    {
        KFilePicker::setInstance(nullptr);
        VelmarQrCamera::setFactory({});
        m_env.reset();
    }

    void reticle()
    {
        // The side is 300 at most: 70 % of a width of 1000 would be 700. A width of 300 gives 210.
        // The centre lies at 46 % of the height in both cases: 770 + 150 = 920 of 2000, and 171 +
        // 105 = 276 of 600.
        QCOMPARE(velmarReticleRect(QSizeF(1000, 2000)), QRectF(350, 770, 300, 300));
        QCOMPARE(velmarReticleRect(QSizeF(300, 600)), QRectF(45, 171, 210, 210));
    }

    // One long session on a single page, because the rules under test concern what was scanned
    // before. The order of the steps matters: each one relies on the value handled by the step
    // ahead of it.
    void cameraValuesAndTheSheet()
    {
        // Moves the page's time by hand, so the two-second limit can be hit to the millisecond
        // without waiting.
        KManualClock clock;
        const std::shared_ptr<Opened> opened = open();
        // The first code with text is taken.
        m_camera->feed({QStringLiteral("  "), QStringLiteral("https://example.org/a")});
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        QCOMPARE(sheet()->findChild<KKitLabel *>("qr-host")->text(), QStringLiteral("example.org"));
        // A web link gets one note, plain text further down gets none.
        QCOMPARE(sheet()->notes().size(), 1);
        QCOMPARE(buttons(), (QStringList{"qr-copy", "qr-open", "qr-close", "qr-scan-again"}));
        answer("qr-scan-again");

        // Scanned past: ignored however late, until another value is handled.
        clock.advance(std::chrono::seconds(10));
        m_camera->feed({QStringLiteral("https://example.org/a")});
        kDrainEvents();
        QVERIFY(!sheet());

        // A picture with the same value is handled.
        m_files.answer = {picture(m_dir.path(), "a.png", "https://example.org/a")};
        kDetach(page()->pickFromGallery(), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        answer("qr-scan-again");

        // A camera value within 2 s of the same camera value is ignored, at 2 s taken.
        m_camera->feed({QStringLiteral("word")});
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        // Plain text has nothing to open, so there is no open button and no host line.
        QCOMPARE(buttons(), (QStringList{"qr-copy", "qr-close", "qr-scan-again"}));
        QVERIFY(!sheet()->findChild<QWidget *>("qr-host"));
        QVERIFY(sheet()->notes().isEmpty());
        answer("qr-scan-again");
        // Handling "other" lifts the lasting block on "word" as a value scanned past. What is left
        // to test is the time limit alone.
        m_files.answer = {picture(m_dir.path(), "b.png", "other")};
        kDetach(page()->pickFromGallery(), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        answer("qr-scan-again");
        // The clock has stood still since "word" was taken, so this is 1999 ms after it: one short
        // of the limit. The extra millisecond below makes it 2000, and the value is accepted.
        clock.advance(std::chrono::milliseconds(1999));
        m_camera->feed({QStringLiteral("word")});
        kDrainEvents();
        QVERIFY(!sheet());
        clock.advance(std::chrono::milliseconds(1));
        m_camera->feed({QStringLiteral("word")});
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));

        // Dragged away: scan another; closing the sheet closes the page with nothing.
        QVERIFY(KOverlayHost::close(sheet(), std::nullopt));
        QVERIFY(kWaitFor([this] { return !sheet() && !page()->busy(); }));
        QVERIFY(!opened->done);
        m_camera->feed({QStringLiteral("mailto:x@y.test")});
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        QCOMPARE(sheet()->notes(),
                 QStringList{VelmarQrStrings::forLanguage(QStringLiteral("en")).unsafeNote()});
        // The raw text in the program's fixed-pitch font, whatever the machine has.
        QCOMPARE(sheet()->findChild<QPlainTextEdit *>("qr-raw")->font().family(),
                 KMonoFont::ofPixelSize(13).family());
        QVERIFY(!sheet()->findChild<QPushButton *>("qr-open"));
        // Copying leaves the sheet open, which is why its close button can be pressed afterwards.
        sheet()->findChild<QPushButton *>("qr-copy")->click();
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("mailto:x@y.test"));
        QCOMPARE(m_env->snack(), QStringLiteral("Copied"));
        sheet()->findChild<QPushButton *>("qr-close")->click();
        QVERIFY(kWaitFor([opened] { return opened->done; }));
        // The scan has ended but without an action: a text that was shown and closed is not handed
        // to the caller.
        QVERIFY(!opened->action);
    }

    void productCodesCloseAtOnce()
    {
        const std::shared_ptr<Opened> opened = open();
        // A product code needs no decision from the user, so the page closes with the action and
        // the sheet is skipped.
        m_camera->feed({QStringLiteral("velchat://add?c=abcdefgh")});
        QVERIFY(kWaitFor([opened] { return opened->done; }));
        QVERIFY(opened->action);
        QCOMPARE(opened->action->kind, VelmarQrKind::velchatAddFriend);
        QVERIFY(!sheet());

        // The close button gives nothing; so does opening a link from the sheet.
        const std::shared_ptr<Opened> closed = open();
        page()->findChild<QToolButton *>("qr-close-page")->click();
        QVERIFY(kWaitFor([closed] { return closed->done; }));
        QVERIFY(!closed->action);

        // Catches the address that would be opened, so the test starts no browser. It has to exist
        // before the button is pressed.
        KUrlRecorder browser;
        const std::shared_ptr<Opened> linked = open();
        m_camera->feed({QStringLiteral("https://example.org/x")});
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        sheet()->findChild<QPushButton *>("qr-open")->click();
        QVERIFY(kWaitFor([linked] { return linked->done; }));
        // The link has already been opened from the sheet, so the caller gets nothing it might
        // open a second time.
        QVERIFY(!linked->action);
        QCOMPARE(browser.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/x"))});
    }

    // Three outcomes of a pick: a code, a picture without a code, and a file that cannot be read
    // as a picture. The last two differ in their message.
    void picturesFromTheLibrary()
    {
        open();
        m_files.answer = {picture(m_dir.path(), "hello.png", "hello")};
        kDetach(page()->pickFromGallery(), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        QCOMPARE(buttons(), (QStringList{"qr-copy", "qr-close", "qr-scan-again"}));
        answer("qr-scan-again");

        m_files.answer = {picture(m_dir.path(), "blank.png", QString())};
        kDetach(page()->pickFromGallery(), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] {
            return m_env->snack() == QStringLiteral("No QR code was found in this image.");
        }));
        QVERIFY(!sheet());

        // A file that is no picture: the picker fails.
        QFile broken(m_dir.path() + QStringLiteral("/broken.png"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        m_files.answer = {broken.fileName()};
        kDetach(page()->pickFromGallery(), QStringLiteral("test"));
        QVERIFY(kWaitFor([this] {
            return m_env->snack() ==
                   QStringLiteral("Reading from an image is not available on this device.");
        }));
    }

    void controlsLifecycleAndErrors()
    {
        // A single camera leaves nothing to switch to and the light is unavailable, so both
        // buttons are off. The picture library does not depend on the camera and stays usable.
        m_initial = running(1, VelmarCameraState::Torch::Unavailable);
        open();
        QVERIFY(!page()->findChild<VelmarRoundButton *>("qr-switch")->isEnabled());
        QVERIFY(!page()->findChild<VelmarRoundButton *>("qr-torch")->isEnabled());
        QVERIFY(page()->findChild<VelmarRoundButton *>("qr-gallery")->isEnabled());
        page()->findChild<QToolButton *>("qr-close-page")->click();
        // The old page has to be gone before the next one opens, as page() would otherwise find
        // the old one.
        kWaitFor([this] { return !page(); });

        // With an unknown number of cameras the switch stays enabled; a known count of one
        // disabled it above.
        m_initial = running(std::nullopt);
        open();
        QVERIFY(page()->findChild<VelmarRoundButton *>("qr-switch")->isEnabled());
        // The light lit: its circle turns white over 200 ms, the same button all along.
        auto *torch = page()->findChild<VelmarRoundButton *>("qr-torch");
        QVERIFY(torch->isEnabled());
        QVERIFY(!torch->highlighted());
        // Remembered as the resting colour, so the test can check that switching the light off
        // leads back to exactly this value.
        const QColor dim = torch->circleColor();
        torch->click();
        // The highlighted flag changes at once, the colour follows gradually and has to be waited
        // for.
        QVERIFY(torch->highlighted());
        QCOMPARE(page()->findChild<VelmarRoundButton *>("qr-torch"), torch);
        QVERIFY(dim.alpha() < 255);
        QVERIFY(
            kWaitFor([torch] { return torch->circleColor().rgba() == QColor(Qt::white).rgba(); }));
        torch->click();
        QVERIFY(kWaitFor([torch, dim] { return torch->circleColor().rgba() == dim.rgba(); }));
        QCOMPARE(torch->accessibleName(),
                 VelmarQrStrings::forLanguage(QStringLiteral("en")).torch());
        page()->findChild<QToolButton *>("qr-close-page")->click();
        kWaitFor([this] { return !page(); });

        // Denied: a system dialog's inactive → active starts nothing; back from hidden starts.
        m_initial = VelmarCameraState{};
        m_initial.initialized = true;
        m_initial.error = VelmarCameraState::Error::PermissionDenied;
        open();
        // Even with permission denied the camera was started once on opening. The counts below are
        // measured against this start.
        QCOMPARE(m_camera->starts, 1);
        QVERIFY(page()->findChild<QWidget *>("qr-retry"));
        page()->lifecycleChanged(Qt::ApplicationInactive);
        page()->lifecycleChanged(Qt::ApplicationActive);
        QCOMPARE(m_camera->starts, 1);
        page()->lifecycleChanged(Qt::ApplicationHidden);
        page()->lifecycleChanged(Qt::ApplicationActive);
        QCOMPARE(m_camera->starts, 2);
        // The window minimised and restored: the same as the application hidden and back.
        m_env->window->showMinimized();
        kDrainEvents();
        QCOMPARE(m_camera->starts, 2);
        m_env->window->showNormal();
        QVERIFY(kWaitFor([this] { return m_camera->starts == 3; }));
        page()->findChild<QToolButton *>("qr-close-page")->click();
        kWaitFor([this] { return !page(); });

        // No camera at all: the page says so, offers no retry and no reticle.
        VelmarQrCamera::setFactory({});
        auto out = std::make_shared<Opened>();
        // open() cannot be used here: it waits for the fake camera, which the removed factory no
        // longer makes.
        kDetach(openScanner(m_env->window.get(), {}, out), QStringLiteral("test"));
        QVERIFY(
            kWaitFor([this] { return page() && page()->findChild<QLabel *>("qr-error-body"); }));
        QCOMPARE(page()->findChild<QLabel *>("qr-error-body")->text(),
                 QStringLiteral("No camera is available on this device. Read the QR code from "
                                "an image instead."));
        QVERIFY(!page()->findChild<QWidget *>("qr-retry"));
        // The overlay widget still exists without a camera, it is merely hidden.
        QVERIFY(!page()->findChild<VelmarReticleOverlay *>()->isVisible());
    }

    void platformCameraFrames()
    {
        // The program's camera: pictures from the device are read for codes off the UI thread.
        VelmarQrCamera::setFactory({});
        QPointer<PictureSource> source;
        // With the scanner's own factory removed above, its regular camera is used and takes its
        // device from this factory.
        KCameraSource::setFactory([&source](QObject *parent) {
            auto *made = new PictureSource(parent);
            // Set before the page sees the device: a light that is available and two cameras, so
            // that both controls can be pressed later.
            made->now.torch = KCameraStatus::Torch::Off;
            made->now.cameraCount = 2;
            source = made;
            return made;
        });
        auto opened = std::make_shared<Opened>();
        kDetach(openScanner(m_env->window.get(), {}, opened), QStringLiteral("test"));
        QVERIFY(kWaitFor([this, &source] { return page() && page()->isVisible() && source; }));
        QCOMPARE(source->starts, QList<KCameraFacing>{KCameraFacing::Back});

        source->show(qrImage(QStringLiteral("https://example.org/frame")));
        QVERIFY(kWaitFor([this] { return sheet() != nullptr; }));
        QCOMPARE(sheet()->findChild<KKitLabel *>("qr-host")->text(), QStringLiteral("example.org"));
        answer("qr-scan-again");
        // The device was started again after the sheet closed, so answering the sheet resumes the
        // scan.
        QCOMPARE(source->starts.size(), 2);

        // A picture without a code gives nothing; the light and the switch reach the device.
        source->show(qrImage(QString()));
        kDrainEvents();
        QVERIFY(!sheet());
        page()->findChild<VelmarRoundButton *>("qr-torch")->click();
        // Checked without waiting: the press reaches the device directly, and the button already
        // shows the new state.
        QCOMPARE(source->now.torch, KCameraStatus::Torch::On);
        QVERIFY(page()->findChild<VelmarRoundButton *>("qr-torch")->highlighted());
        page()->findChild<VelmarRoundButton *>("qr-switch")->click();
        QCOMPARE(source->starts.last(), KCameraFacing::Front);

        // The device goes on sending pictures; one arriving while another is read is dropped.
        const QImage product = qrImage(QStringLiteral("velchat://add?c=abcdefgh"));
        // A single picture could be lost while the previous one is still being read, so a new one
        // is sent on every try. The page may close and destroy the source between tries, hence the
        // check of the pointer.
        QVERIFY(kWaitFor([&source, &product, opened] {
            if (source)
                source->show(product);
            return opened->done;
        }));
        QVERIFY(opened->action);
        QCOMPARE(opened->action->kind, VelmarQrKind::velchatAddFriend);
        // The device either went away with the page or was at least stopped; both are accepted.
        QVERIFY(!source || !source->now.running);
        // The factory refers to the local variable `source`, so it is removed before that variable
        // goes out of scope.
        KCameraSource::setFactory({});
    }

    // Follows a code from the attendance button through the scanner and the server to the
    // resulting screen.
    void throughTheScanButton()
    {
        const QString path = QStringLiteral("/api/mobile/v1/qr_identify.php");
        // Answers by the content of the uploaded code: one that contains "tickets" is identified
        // as a ticket, another one is refused with status 403.
        m_env->server->on("POST", path, [](const KLocalHttpRequest &request) {
            const QByteArray code =
                kSamplePart(*kSampleMultipart(request), QStringLiteral("code"))->value;
            if (code.contains("tickets"))
                return KScript::json(200, "{\"type\":\"ticket\",\"ticket_id\":\"42\"}");
            return KScript::json(403, "{\"message\":\"Sem permiss\u00e3o\"}");
        });
        m_env->recordScreens();
        auto *button = new KQrScanButton;
        m_env->place(button);
        // The first code leads to the ticket's screen, the second to the failure screen. The
        // second is plain text, which would bring up the result sheet on a page opened without
        // recognizers; here no sheet has to be answered.
        const QList<std::pair<QString, QString>> cases{
            {"https://app.brisel.test/modules/tickets/v2/view.php?id=7", "TicketDetailScreen"},
            {"9f2c4e7a1b3d5f60718293a4b5c6d7e8", "QrFailureScreen"},
        };
        for (const auto &[code, screen] : cases) {
            // Cleared for each code, so the wait below cannot be satisfied by the screen of the
            // previous round.
            m_env->made.clear();
            button->click();
            QVERIFY(kWaitFor([this] { return page() && m_camera; }));
            m_camera->feed({code});
            QVERIFY(kWaitFor([this] { return !m_env->made.isEmpty(); }));
            QVERIFY(!page());
            QCOMPARE(m_env->made.last().className, screen);
            // The server must receive the code exactly as it was scanned, byte for byte.
            QCOMPARE(
                kSamplePart(*kSampleMultipart(*m_env->server->lastTo(path)), QStringLiteral("code"))
                    ->value,
                code.toUtf8());
            // Leaves the resulting screen so that the button is back for the next code.
            m_env->navigator->pop();
            kDrainEvents();
        }
        // Two codes, two requests: no code was sent twice.
        QCOMPARE(m_env->server->requestsTo(path).size(), 2);
    }
};

QTEST_MAIN(TstQrScannerPage)
#include "tst_qr_scanner_page.moc"
