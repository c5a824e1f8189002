// The televisions' wall clock: the system clock, or in a development run against the sample
// server stood at a time, that time running on with the timers' clock; the header clocks of
// the V2 frame and of the boards read it.
#include "manual_clock.h"
#include "test_support.h"

#include "core/wall_clock.h"
#include "kits/tv_boards/tv_boards.h"
#include "kits/tv_frame/chrome.h"

#include <QDateTime>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString kLoopback =
    QStringLiteral("core.brisel.test=http://127.0.0.1:5811,acme.brisel.test=http://127.0.0.1:5811");

} // namespace

class TstTvWallClock : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { KWallClock::standAt(0); }

    void aSampleRunStandsTheHeaderClocks()
    {
        KManualClock clock;
        QVERIFY(KWallClock::standForDevelopment(kLoopback, "2027-01-01T18:35:00+09:00"));
        QCOMPARE(VaduClock::timeText(KWallClock::nowMs(), 0), QString("18:35:00"));
        QCOMPARE(VaduClock::dateText(KWallClock::nowMs(), 0, "en"),
                 QString("2027/01/01 (Fri) JST"));
        QCOMPARE(tvb::nowMs(), KWallClock::nowMs());
        // It runs on with the timers' clock.
        clock.advance(65s);
        QCOMPARE(VaduClock::timeText(KWallClock::nowMs(), 0), QString("18:36:05"));
        QCOMPARE(QDateTime::fromMSecsSinceEpoch(tvb::nowMs(), Qt::UTC).toString(Qt::ISODate),
                 QString("2027-01-01T09:36:05Z"));
        // A page whose server clock is the same stood time leaves the header on it: the offset
        // is taken against this clock.
        const qint64 serverNow =
            QDateTime::fromString("2027-01-01T18:36:05+09:00", Qt::ISODate).toMSecsSinceEpoch();
        QCOMPARE(VaduClock::timeText(KWallClock::nowMs(), serverNow - KWallClock::nowMs()),
                 QString("18:36:05"));
    }

    void aRealWorkspaceKeepsTheSystemClock_data()
    {
        QTest::addColumn<QString>("devHosts");
        QTest::addColumn<QString>("sampleNow");
        QTest::newRow("no development hosts") << ""
                                              << "2027-01-01T18:35:00+09:00";
        QTest::newRow("a host elsewhere")
            << "core.brisel.test=http://127.0.0.1:5811,acme.brisel.test=https://acme.example.com"
            << "2027-01-01T18:35:00+09:00";
        QTest::newRow("no stood time") << kLoopback << "";
        QTest::newRow("no time at all") << kLoopback << "soon";
    }
    void aRealWorkspaceKeepsTheSystemClock()
    {
        QFETCH(QString, devHosts);
        QFETCH(QString, sampleNow);
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(!KWallClock::standForDevelopment(devHosts, sampleNow));
        const qint64 now = KWallClock::nowMs();
        QVERIFY(now >= before);
        QVERIFY(now <= QDateTime::currentMSecsSinceEpoch());
    }
};

QTEST_MAIN(TstTvWallClock)
#include "tst_tv_wall_clock.moc"
