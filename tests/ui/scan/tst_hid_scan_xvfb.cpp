// The reader as a real keyboard: a virtual X server, xdotool typing into the window, the
// program on the xcb platform. Skips when Xvfb or xdotool is missing.
#include "test_support.h"

#include "l10n/s.h"
#include "shell/services.h"
#include "ui/scan/hid_scan_button.h"
#include "ui/scan/hid_scan_feedback.h"
#include "ui/scan/hid_scan_target.h"
#include "ui/scan/hid_scanner.h"
#include "ui/theme/motion.h"
#include "ui/theme/theme.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <csignal>
#include <poll.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Process id of the server that startXvfb() left running, 0 when there is none to stop. It is set
// only once the display number has been read in full.
pid_t s_xvfb = 0;

// Starts Xvfb on a display it picks itself (it writes the number it could take to a pipe, so two
// runs at once never share one) and waits for that line; "" on failure.
QByteArray startXvfb()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty() || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        return {};
    int fds[2];
    if (pipe(fds) != 0)
        return {};
    // Both byte arrays are built before fork(), so the child has only a close() and an execl() to
    // do and needs no allocation in its copied process.
    const QByteArray program = xvfb.toLocal8Bit();
    const QByteArray writeEnd = QByteArray::number(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execl(program.constData(), "Xvfb", "-displayfd", writeEnd.constData(), "-screen", "0",
              "1024x768x24", "-nolisten", "tcp", static_cast<char *>(nullptr));
        // Reached only when execl() failed. _exit() skips the exit handlers and buffered output
        // copied from the parent; the child's end of the pipe closes with it, so the parent's
        // read() gets 0 and the function returns "".
        _exit(127);
    }
    // The parent must drop its own write end, or a dead child would never show up as end of file
    // and the loop would sit out the whole poll() timeout.
    close(fds[1]);
    if (pid < 0) {
        close(fds[0]);
        return {};
    }
    QByteArray number;
    bool ended = false;
    while (!ended) {
        // The 10 seconds count for each byte, not for the whole number.
        pollfd wait{fds[0], POLLIN, 0};
        if (poll(&wait, 1, 10000) <= 0)
            break;
        char c = 0;
        if (read(fds[0], &c, 1) != 1)
            break;
        // Only the newline completes the number: "99" and a newline gives ":99", while "9"
        // followed by end of file counts as a failure, since a cut number could name another
        // display.
        if (c == '\n')
            ended = true;
        else if (c >= '0' && c <= '9')
            number += c;
        else
            break;
    }
    close(fds[0]);
    if (!ended || number.isEmpty()) {
        kill(pid, SIGTERM);
        // Collects the child even if it has already ended by itself, so no zombie stays behind.
        waitpid(pid, nullptr, 0);
        return {};
    }
    s_xvfb = pid;
    return ":" + number;
}

// Does nothing when no server was started; the reset to 0 makes a second call harmless too.
void stopXvfb()
{
    if (s_xvfb > 0) {
        kill(s_xvfb, SIGTERM);
        waitpid(s_xvfb, nullptr, 0);
        s_xvfb = 0;
    }
}

// True only if the tool started, ended within 10 seconds and returned 0.
bool xdotool(const QStringList &arguments)
{
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    if (!process.waitForStarted(5000))
        return false;
    // Keep the event loop running while it types.
    if (!kWaitFor([&process] { return process.state() == QProcess::NotRunning; }, 10000))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

} // namespace

class TestHidScanXvfb : public QObject {
    Q_OBJECT
public:
    explicit TestHidScanXvfb(bool haveDisplay) : m_haveDisplay(haveDisplay) {}

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here also skips the test functions that follow, so they may take the display for
        // granted.
        if (!m_haveDisplay)
            QSKIP("Xvfb and xdotool are needed");
        QCOMPARE(QGuiApplication::platformName(), QStringLiteral("xcb"));
        KMotion::setFactor(0);
        QVERIFY(m_dir.isValid());
        m_services = KServices::forTests(m_dir.path());
        S::setLang(QStringLiteral("en"));
    }
    // Frees the services while m_dir still exists. It runs after a skip as well, when the pointer
    // is still null.
    void cleanupTestCase() { m_services.reset(); }

    void readerTypesIntoTheWindow()
    {
        QWidget window;
        window.resize(480, 320);
        auto *layout = new QVBoxLayout(&window);
        auto *ordinary = new QWidget(&window);
        auto *badge = new QWidget(&window);
        auto *button = new HidScanButton(badge);
        (new QVBoxLayout(badge))->addWidget(button, 0, Qt::AlignRight | Qt::AlignTop);
        layout->addWidget(ordinary);
        layout->addWidget(badge);
        QStringList low;
        QStringList high;
        HidScanTarget::Options lowOptions;
        lowOptions.id = "low";
        new HidScanTarget(ordinary, lowOptions,
                          [&low](const QString &text, const ScanRead &) { low << text; });
        HidScanTarget::Options highOptions;
        highOptions.id = "badge";
        highOptions.priority = 50;
        new HidScanTarget(badge, highOptions, [&high](const QString &text, const ScanRead &read) {
            qInfo().noquote() << "[test] priority 50 got" << text << read.suffix << read.msPerChar;
            high << text;
        });
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString id = QString::number(window.winId());
        // xdotool types into whatever window has the X input focus, so the focus is set first, and
        // the next line waits until Qt has noticed it.
        QVERIFY(xdotool({"windowfocus", "--sync", id}));
        QVERIFY(kWaitFor([&window] { return window.isActiveWindow(); }));

        QVERIFY(xdotool({"type", "--delay", "10", "S-0003"}));
        // Return comes from a second xdotool process, so its gap is longer than the 10 ms between
        // characters. Only the text is compared and the suffix just logged.
        QVERIFY(xdotool({"key", "Return"}));
        QVERIFY(kWaitFor([&high] { return !high.isEmpty(); }));
        QCOMPARE(high, QStringList{"S-0003"});
        QVERIFY(low.isEmpty());

        QVERIFY(button->flashing());
        ScanNotice *notice = ScanNotice::current();
        QVERIFY(notice);
        QCOMPARE(notice->text(), QStringLiteral("Code received"));
        QCOMPARE(notice->mapTo(&window, QPoint(0, 0)).y(), 68);

        const QImage shot = window.grab().toImage();
        // Halfway across and 4 pixels below the top edge, where the button shows its background.
        const QPoint inButton = button->mapTo(&window, QPoint(button->width() / 2, 4));
        QCOMPARE(shot.pixelColor(inButton), KTheme::kSuccessFlash);
        const QString path = QDir(QCoreApplication::applicationDirPath())
                                 .filePath(QStringLiteral("hid-scan-xvfb.png"));
        QVERIFY(shot.save(path));
        qInfo().noquote() << "[test] picture:" << path;
    }

private:
    bool m_haveDisplay;
    QTemporaryDir m_dir;
    std::unique_ptr<KServices> m_services;
};

int main(int argc, char **argv)
{
    const QByteArray display = startXvfb();
    // The platform and display are picked when QApplication is constructed, so both variables must
    // be set before that.
    if (!display.isEmpty()) {
        qputenv("DISPLAY", display);
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    int result = 0;
    {
        // The inner block destroys the application before stopXvfb(); an xcb client cannot outlive
        // its server's connection.
        QApplication app(argc, argv);
        TestHidScanXvfb test(!display.isEmpty());
        QTEST_SET_MAIN_SOURCE_PATH
        result = QTest::qExec(&test, argc, argv);
    }
    stopXvfb();
    return result;
}

#include "tst_hid_scan_xvfb.moc"
