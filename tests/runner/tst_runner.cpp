#include "test_support.h"

#include "core/platform_channels.h"
#include "legacy_data_channel.h"
#include "main_app_window.h"

#include <QLabel>

namespace {

// Globals because fakeEntry is a plain function and has no other place to leave what it saw for
// the test cases.
QStringList g_entryArguments;
QRect g_frameBeforeEntry;
std::unique_ptr<KTestRoot> g_root;

// Stands in for App: records what it was given, makes a composition root and has the runner
// register its platform services on it, and installs a small content, as App does.
void fakeEntry(QMainWindow *window, const QStringList &arguments,
               const MainAppWindow::PlatformSetup &platform)
{
    g_entryArguments = arguments;
    // Taken before any content is installed, so a later change of size can be put down to the
    // content.
    g_frameBeforeEntry = window->geometry();
    // Made before the platform callback runs, since the services are registered on this root.
    g_root = std::make_unique<KTestRoot>();
    platform(KPlatformChannels::instance());
    auto *content = new QLabel(QStringLiteral("app"));
    content->setFixedSize(300, 200);
    // The window takes ownership of the label, which therefore goes with it.
    window->setCentralWidget(content);
}

} // namespace

class TestRunner : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Each case's root, and with it every registered channel, goes with the case.
    void cleanup() { g_root.reset(); }

    void windowKeepsItsFrameAndAppGetsTheArguments()
    {
        // The odd route list with empty and blank items has to arrive untouched: start() passes
        // arguments on without parsing or trimming them.
        const QStringList arguments{"BRISEL", "--qa-shot=/tmp/x", "--qa-routes=home,, ,tasks",
                                    "plain"};
        MainAppWindow window;
        window.start(arguments, fakeEntry);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(g_entryArguments, arguments);
        // The content's own size (300 × 200) does not change the window's frame.
        QCOMPARE(g_frameBeforeEntry.size(), QSize(1280, 820));
        QCOMPARE(window.size(), QSize(1280, 820));
        QCOMPARE(window.windowTitle(), QStringLiteral("BRISEL"));
        const QStringList plugins = KPlatformChannels::instance().plugins();
        QCOMPARE(plugins.first(), QStringLiteral("app_links"));
        QCOMPARE(plugins.last(), QStringLiteral("window_to_front"));
        // A set drops duplicates, so equal sizes mean that no plugin name is listed twice.
        QCOMPARE(QSet<QString>(plugins.begin(), plugins.end()).size(), plugins.size());
    }

    // Not implemented covers two situations: another method on the legacy data channel, and the
    // label printer's print.
    void channels_data()
    {
        QTest::addColumn<QString>("channel");
        QTest::addColumn<QString>("method");
        QTest::addColumn<bool>("implemented");
        QTest::newRow("legacy data") << KLegacyDataChannel::kChannel << "readOwnLegacy" << true;
        QTest::newRow("legacy data, other method")
            << KLegacyDataChannel::kChannel << "readOtherLegacy" << false;
        QTest::newRow("label printer") << "com.velmar.brisel/label_printer"
                                       << "print" << false;
    }
    void channels()
    {
        QFETCH(QString, channel);
        QFETCH(QString, method);
        QFETCH(bool, implemented);
        MainAppWindow window;
        window.start({"BRISEL"}, fakeEntry);
        const KChannelReply reply = KPlatformChannels::instance().invoke(channel, method);
        QCOMPARE(reply.implemented(), implemented);
        if (implemented) {
            QCOMPARE(int(reply.kind), int(KChannelReply::Kind::Success));
            // The short answer, with eligibility alone: the call gets through to the handler, but
            // no container content is reported.
            QCOMPARE(reply.value.toMap(), (QVariantMap{{"eligible", false}}));
        }
    }

    void closingTheOnlyWindowEndsTheEventLoop()
    {
        QApplication::setQuitOnLastWindowClosed(true);
        MainAppWindow window;
        window.start({"BRISEL"}, fakeEntry);
        // Fires once exec() is running; closing the window before that would not test how the loop
        // ends.
        QTimer::singleShot(0, &window, &QWidget::close);
        // Keeps a loop that does not end from hanging the test: after five seconds exec() returns
        // 3 and the comparison with 0 fails.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(3); });
        QCOMPARE(QApplication::exec(), 0);
    }
};

QTEST_MAIN(TestRunner)
#include "tst_runner.moc"
