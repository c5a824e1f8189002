// brisel-board-shot, the program: paints the sample department fixture at a given moment and
// refuses bad arguments.
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

// Tests the built program from outside, as a child process. Its folder comes from the environment
// variable BRISEL_BIN_DIR at run time, the fixture's path from BRISEL_SOURCE_DIR at compile time.
class TstBoardShot : public QObject {
    Q_OBJECT

private:
    static QString program()
    {
        return qEnvironmentVariable("BRISEL_BIN_DIR") + QStringLiteral("/brisel-board-shot");
    }
    static QString fixture()
    {
        return QStringLiteral(BRISEL_SOURCE_DIR) +
               QStringLiteral("/tools/sample_server/data/tv_boards/department.json");
    }
    // Returns the exit code, or -1 if the program did not start, crashed or ran for more than 60
    // seconds. The tests expect 0 or 2, so none of these can pass for a proper refusal.
    static int run(const QStringList &args)
    {
        QProcess shot;
        shot.setProcessChannelMode(QProcess::MergedChannels);
        shot.start(program(), args);
        if (!shot.waitForFinished(60'000))
            return -1;
        return shot.exitStatus() == QProcess::NormalExit ? shot.exitCode() : -1;
    }

private Q_SLOTS:
    void paintsTheSampleFixture()
    {
        QTemporaryDir dir;
        const QString out = dir.filePath(QStringLiteral("department.png"));
        const QString fixture =
            QStringLiteral(BRISEL_SOURCE_DIR) +
            QStringLiteral("/tools/sample_server/data/tv_boards/department.json");
        QCOMPARE(run({fixture, QStringLiteral("960x540"), out, QStringLiteral("--at"),
                      QStringLiteral("2025-03-07T12:04:09Z"), QStringLiteral("--lang"),
                      QStringLiteral("jp")}),
                 0);
        const QImage image(out);
        QCOMPARE(image.size(), QSize(960, 540));
        // The light screen at a corner, the navy band near the top left.
        QCOMPARE(image.pixelColor(2, 270), QColor(0xEE, 0xF3, 0xF8));
        // Asks only for a clear lead of blue over red, so a slightly different navy still passes,
        // unlike the exact match above.
        const QColor band = image.pixelColor(525, 20);
        QVERIFY2(band.blue() > band.red() + 40, qPrintable(band.name()));
    }

    // Each row ought to be refused with exit code 2. The last one uses the real fixture and a
    // valid size, which leaves the time as the only thing wrong.
    void refusesBadArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("nothing") << QStringList();
        QTest::newRow("bad size") << QStringList{"map.json", "1920*1080", "out.png"};
        QTest::newRow("missing map") << QStringList{"/nonexistent/map.json", "10x10", "out.png"};
        QTest::newRow("bad time") << QStringList{fixture(), "10x10", "out.png", "--at", "soon"};
    }
    void refusesBadArguments()
    {
        QFETCH(QStringList, args);
        QCOMPARE(run(args), 2);
    }
};

QTEST_MAIN(TstBoardShot)
#include "tst_board_shot.moc"
