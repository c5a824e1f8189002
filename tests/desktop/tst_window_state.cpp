/*
 * Checks how a window's place is chosen, first as a plain function over tables of work areas and
 * saved text, then with one real window that is opened, moved and closed. main describes an
 * offscreen screen to Qt before the application exists, and the real-window numbers rest on that
 * screen. Qt Test runs the slots in the order they are declared, so the slot that closes the
 * window and ends the event loop has to stay last.
 */
#include "manual_clock.h"
#include "test_support.h"

#include "core/prefs.h"
#include "desktop/window_state.h"
#include "shell/services.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTimer>

using Areas = QList<QRect>;
// addColumn and QFETCH carry values by their metatype, so the list type needs one under its alias.
Q_DECLARE_METATYPE(Areas)

namespace {

// Work areas as the screens report them: left, top, right, bottom.
QRect area(int left, int top, int right, int bottom)
{
    // QRect takes its second point as the last pixel inside, hence the minus one: area(0, 25,
    // 1440, 900) is 1440 wide and 875 high.
    return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

} // namespace

class TestWindowState : public QObject {
    Q_OBJECT
    // The window state is process-wide: its timer is made on this clock and lives as long.
    KManualClock m_clock;

private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<Areas>("areas");
        QTest::addColumn<QString>("saved"); // "-": nothing saved
        QTest::addColumn<bool>("maximized");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<bool>("maximise");
        const Areas mac = {area(0, 25, 1440, 900)};
        // With nothing usable saved, 92% of the area is taken, at most 1280 × 820, and centred.
        // Here 875 × 0.92 = 805, the width is capped at 1280, and the margins are 160 / 2 = 80 and
        // 25 + 70 / 2 = 60.
        const QRect macDefault(80, 60, 1280, 805);
        QTest::newRow("fits") << mac << "10,20,800,600" << false << QRect(10, 25, 800, 600)
                              << false;
        QTest::newRow("spaces and saved maximised")
            << mac << " 10 , 20 ,800, 600" << true << QRect(10, 25, 800, 600) << true;
        // The size is cut first, to 1440 × 875; a frame that large fits only at the area's own
        // corner, so 300,100 becomes 0,25.
        QTest::newRow("wider than the area is cut and moved in")
            << mac << "300,100,2000,1200" << false << QRect(0, 25, 1440, 875) << false;
        QTest::newRow("second screen keeps its place")
            << Areas{area(0, 0, 1920, 1080), area(1920, 0, 3840, 1080)} << "2000,100,800,600"
            << false << QRect(2000, 100, 800, 600) << false;
        QTest::newRow("screen no longer attached")
            << mac << "5000,20,800,600" << false << macDefault << false;
        // The frame covers x from -760 to 39. Forty columns still overlap the area, yet that is
        // too little to keep it.
        QTest::newRow("only the strip's edge touches")
            << mac << "-760,20,800,600" << false << macDefault << false;
        QTest::newRow("too narrow") << mac << "10,20,199,600" << false << macDefault << false;
        QTest::newRow("three numbers") << mac << "1,2,3" << false << macDefault << false;
        QTest::newRow("five numbers") << mac << "1,2,300,400,5" << false << macDefault << false;
        QTest::newRow("not numbers") << mac << "a,b,c,d" << false << macDefault << false;
        QTest::newRow("nothing saved keeps the flag") << mac << "-" << true << macDefault << true;
        // The flag is false and the answer still true: a small area overrides it. The frame is
        // worked out all the same.
        QTest::newRow("small primary starts maximised")
            << Areas{area(0, 0, 1024, 743)} << "-" << false << QRect(41, 30, 942, 683) << true;
        QTest::newRow("tiny area")
            << Areas{area(0, 0, 600, 500)} << "-" << false << QRect(24, 20, 552, 460) << true;
        QTest::newRow("full hd") << Areas{area(0, 0, 1920, 1055)} << "-" << false
                                 << QRect(320, 118, 1280, 820) << false;
    }
    void placement()
    {
        QFETCH(Areas, areas);
        QFETCH(QString, saved);
        QFETCH(bool, maximized);
        QFETCH(QRect, frame);
        QFETCH(bool, maximise);
        // The table holds plain strings, so "-" is turned into nullopt here.
        const std::optional<QString> text =
            saved == QLatin1String("-") ? std::nullopt : std::optional<QString>(saved);
        const KWindowPlacement placement = KWindowState::windowBoundsFor(areas, text, maximized);
        QCOMPARE(placement.frame, frame);
        QCOMPARE(placement.maximise, maximise);
    }

    void workAreasOfTheOneScreen()
    {
        QCOMPARE(KWindowState::workAreas(), Areas{QRect(0, 0, 1920, 1080)});
    }

    // One window for the rest of the run: open, move, close.
    void opensMovesAndClosesInOrder()
    {
        // Locals are destroyed in reverse order: the window goes first, then the services, and the
        // folder they were given last.
        QTemporaryDir dir;
        auto root = KServices::forTests(dir.path());
        QMainWindow window;
        KWindowState &state = KWindowState::instance();
        state.init(&window);
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The default frame centred on the whole screen: (1920 - 1280) / 2 = 320 and (1080 - 820)
        // / 2 = 130.
        QCOMPARE(window.geometry(), QRect(320, 130, 1280, 820));
        QCOMPARE(window.minimumSize(), QSize(420, 600));
        QCOMPARE(window.windowTitle(), QStringLiteral("BRISEL"));

        // Saves that the showing itself may cause are over before the moves start.
        kDrainEvents();
        m_clock.advance(KWindowState::kSaveDelay);
        int saves = 0;
        connect(&state, &KWindowState::saved, this, [&saves] { ++saves; });
        window.move(100, 100);
        window.move(150, 120);
        window.setGeometry(200, 140, 900, 700);
        kDrainEvents();
        m_clock.advance(KWindowState::kSaveDelay - std::chrono::milliseconds(1));
        QCOMPARE(saves, 0); // the save waits for the moves to stop
        m_clock.advance(std::chrono::milliseconds(1));
        QCOMPARE(saves, 1);
        // Three further delays without a move show that the save does not repeat.
        m_clock.advance(KWindowState::kSaveDelay * 3);
        QCOMPARE(saves, 1);
        QCOMPARE(KPrefs::instance().getString(KWindowState::kBoundsKey).value_or(""),
                 QStringLiteral("200,140,900,700"));

        // The close button's request: the shutdown saves, then the window closes and the
        // program's event loop ends with 0.
        // A full-screen window closes as a maximised one: its frame is kept, not the screen's.
        window.setGeometry(210, 150, 910, 710);
        kDrainEvents();
        // This save makes 210,150,910,710 the last normal frame before full screen, the one
        // expected after closing.
        m_clock.advance(KWindowState::kSaveDelay);
        QCOMPARE(saves, 2);
        window.showFullScreen();
        kDrainEvents();
        QVERIFY(window.isFullScreen());
        // Queued, because close() must run inside exec() for its quit to end that loop.
        QTimer::singleShot(0, &window, [&window] { window.close(); });
        QTimer::singleShot(0, &window, [&window] { window.close(); }); // ignored while closing
        // A real-time limit: if closing hangs, the loop ends with 7 and the comparison with 0
        // fails.
        QTimer::singleShot(5000, [] { QCoreApplication::exit(7); });
        QCOMPARE(QApplication::exec(), 0);
        QVERIFY(!window.isVisible());
        QCOMPARE(KPrefs::instance().getString(KWindowState::kBoundsKey).value_or(""),
                 QStringLiteral("210,150,910,710"));
        QCOMPARE(KPrefs::instance().getBool(KWindowState::kMaximizedKey), std::optional(true));
    }
};

int main(int argc, char **argv)
{
    // One 1920 × 1080 screen, with window frames, so the client frame is what is stored.
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screens.json"));
    QFile file(config);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write(R"({"windowFrameMargins":true,"screens":[{"name":"one","x":0,"y":0,)"
               R"("width":1920,"height":1080,"logicalDpi":96,"logicalBaseDpi":96,"dpr":1}]})");
    // Closing flushes the text to disk before the platform plugin reads it.
    file.close();
    // QApplication loads the platform plugin in its constructor, so the variable has to be set
    // earlier.
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    QApplication app(argc, argv);
    TestWindowState test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_state.moc"
