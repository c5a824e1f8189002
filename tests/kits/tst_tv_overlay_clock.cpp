// The overlay clock: its schedule from the feed's clock block, the displayed zone whatever the
// television's own, the server's offset, the texts of the record, postponement behind a card and
// the preview.
#include "../support/manual_clock.h"
#include "../support/screen_test_env.h"
#include "overlay_test_support.h"

#include "kits/tv_overlays/tv_overlays.h"

#include <QTest>

#include <ctime>

using namespace std::chrono_literals;

namespace {

// Saturday 3 May 2025, 12:34:56 UTC.
const qint64 kNow = QDateTime(QDate(2025, 5, 3), QTime(12, 34, 56), Qt::UTC).toMSecsSinceEpoch();

// Builds a screen answer with the given clock block, written in the single-quoted JSON that kJ
// takes. The punch rule is on in each such answer, so a test can add a punch card without
// replacing the rules.
kjson::Object clockAnswer(const char *clock)
{
    kjson::Object out = kJ("{'rules':{'punch':true}}");
    out["clock"] = kJ(clock);
    return out;
}

QDateTime utc(int y, int m, int d, int h = 10, int min = 0)
{
    return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
}

} // namespace

// Drives a real TvOverlayController against a scripted source and a manual clock, so hours of
// schedule run without waiting. Each test sets up an answer with open(), steps time with advance()
// and reads the controller's clock, punch or material value. Only record() skips the controller
// and builds the clock state directly.
class TstTvOverlayClock : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<KManualClock> m_clock;
    std::unique_ptr<KScreenTestEnv> m_env;
    // Shared with the controller, so a test can replace respond in mid-run and change what later
    // polls receive.
    std::shared_ptr<OverlayTestSource> m_source;
    std::unique_ptr<TvOverlayController> m_c;

    // Loads the screen at t = 0 of the test. A request that has "rt" gets the first answer; others
    // get the poll answer, which is an empty object unless a test passes one. Both are captured by
    // value because the source keeps the lambda after this call returns.
    void open(kjson::Object first, kjson::Object poll = {})
    {
        m_source->respond = [first, poll](const OverlayTestSource::Call &call) {
            return call.has("rt") ? first : poll;
        };
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("jp"));
        kDrainEvents();
    }
    // Moves the manual clock, then drains the event queue so that answers and state changes caused
    // by the step have arrived before the next check.
    void advance(std::chrono::milliseconds by)
    {
        m_clock->advance(by);
        kDrainEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The television's own zone plays no part in what the clock shows.
        qputenv("TZ", "America/New_York");
        // Makes the C library reread TZ. New York is at UTC-4 on the test date, so using the local
        // zone by mistake would give 08:35, which none of the zone rows expects.
        tzset();
    }
    void init()
    {
        m_clock = std::make_unique<KManualClock>();
        m_env = std::make_unique<KScreenTestEnv>(QSize(800, 600));
        // The wall time is kNow plus the manual clock's elapsed milliseconds, so the displayed
        // time and the schedule move together. After advance(30s) it reads 12:35:26 UTC.
        vud::setWallClock([this] { return kNow + m_clock->now().count(); });
        m_source = std::make_shared<OverlayTestSource>();
        m_c = std::make_unique<TvOverlayController>(m_source, TvOverlayAudioFactory());
    }
    void cleanup()
    {
        m_c.reset();
        // The wall clock lambda reads m_clock, so it is removed before that clock is destroyed;
        // the controller, which uses both, goes first.
        vud::setWallClock({});
        m_env.reset();
        m_clock.reset();
    }

    // The rows pin the period's limits: 10 is raised to 30 s, 7200 is lowered to 3600 s even when
    // sent as text, and an unreadable or absent value gives 120 s.
    void every_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("seconds");
        QTest::newRow("10 is 30") << QByteArray("{'every_s':10}") << 30;
        QTest::newRow("7200 as text") << QByteArray("{'every_s':'7200'}") << 3600;
        QTest::newRow("not a number") << QByteArray("{'every_s':'x'}") << 120;
        QTest::newRow("missing") << QByteArray("{'show_s':5}") << 120;
    }
    void every()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, seconds);
        open(clockAnswer(block.constData()));
        // Checks both sides of the due time. For the 30 s row the clock must be absent at 29.999 s
        // and present at 30 s, counted from the first answer.
        advance(std::chrono::seconds(seconds) - 1ms);
        QVERIFY(!m_c->clock().value());
        advance(1ms);
        QVERIFY(m_c->clock().value());
    }

    void show_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<int>("seconds");
        QTest::newRow("1 is 3") << QByteArray("{'every_s':30,'show_s':1}") << 3;
        QTest::newRow("60 is 30") << QByteArray("{'every_s':60,'show_s':60}") << 30;
        QTest::newRow("missing is 5") << QByteArray("{'every_s':30}") << 5;
    }
    void show()
    {
        QFETCH(QByteArray, block);
        QFETCH(int, seconds);
        open(clockAnswer(block.constData()));
        // The wait has to match the row's own every_s, or the showing would be measured from the
        // wrong moment.
        const int every = block.contains("'every_s':60") ? 60 : 30;
        advance(std::chrono::seconds(every));
        const auto shown = m_c->clock().value();
        QVERIFY(shown && !shown->leaving);
        advance(std::chrono::seconds(seconds) - 1ms);
        QCOMPARE(m_c->clock().value(), shown);
        // The end of show_s does not remove the clock at once: the record stays for another 500 ms
        // with leaving set and its time text unchanged, and only then becomes empty.
        advance(1ms);
        QVERIFY(m_c->clock().value() && m_c->clock().value()->leaving);
        QCOMPARE(m_c->clock().value()->time, shown->time);
        advance(499ms);
        QVERIFY(m_c->clock().value());
        advance(1ms);
        QVERIFY(!m_c->clock().value());
    }

    // Times are read 30 s after kNow, at 12:35:26 UTC. Without tz_min the offset is nine hours,
    // giving 21:35. With now_ms three hours ahead, 15:35 UTC becomes 00:35 in Japan, so the day
    // must roll over to 4.
    void zoneAndServerTime_data()
    {
        QTest::addColumn<QByteArray>("block");
        QTest::addColumn<QString>("time");
        QTest::addColumn<int>("day");
        QTest::newRow("no tz_min: Japan") << QByteArray("{'every_s':30}") << "21:35" << 3;
        QTest::newRow("tz_min 0") << QByteArray("{'every_s':30,'tz_min':0}") << "12:35" << 3;
        QTest::newRow("tz_min -180") << QByteArray("{'every_s':30,'tz_min':-180}") << "09:35" << 3;
        QTest::newRow("now_ms an hour ahead")
            << QByteArray("{'every_s':30,'tz_min':0,'now_ms':" +
                          QByteArray::number(kNow + 3'600'000) + "}")
            << "13:35" << 3;
        QTest::newRow("japan after midnight")
            << QByteArray("{'every_s':30,'now_ms':" + QByteArray::number(kNow + 3 * 3'600'000) +
                          "}")
            << "00:35" << 4;
    }
    void zoneAndServerTime()
    {
        QFETCH(QByteArray, block);
        QFETCH(QString, time);
        QFETCH(int, day);
        open(clockAnswer(block.constData()));
        advance(30s);
        QVERIFY(m_c->clock().value());
        QCOMPARE(m_c->clock().value()->time, time);
        QCOMPARE(m_c->clock().value()->day, day);
    }

    void aZeroNowKeepsTheOffset()
    {
        const QByteArray ahead =
            "{'every_s':30,'tz_min':0,'now_ms':" + QByteArray::number(kNow + 3'600'000) + "}";
        // The first answer sets the server an hour ahead and the poll then sends 0. Were 0 taken
        // as a real time or as a reset, the result would not be 13:35.
        open(clockAnswer(ahead.constData()), clockAnswer("{'every_s':30,'tz_min':0,'now_ms':0}"));
        advance(6s); // the poll's block carries now_ms 0
        advance(24s);
        QCOMPARE(m_c->clock().value()->time, QString("13:35"));
    }

    void record_data()
    {
        QTest::addColumn<QDateTime>("wall");
        QTest::addColumn<QByteArray>("copy");
        QTest::addColumn<QString>("month");
        QTest::addColumn<QString>("weekday");
        QTest::addColumn<QString>("date");
        QTest::addColumn<int>("weekdayNumber");
        const QByteArray seven = "'weekdays':['Sun','Mon','Tue','Wed','Thu','Fri','Sat']";
        // Weekdays count from Sunday as 0, so Saturday 3 May is 6. With no names supplied the
        // weekday text is empty, while month and date fall back to the Japanese formats.
        QTest::newRow("defaults") << utc(2025, 5, 3) << QByteArray("{}") << "2025年5月"
                                  << ""
                                  << "2025年5月3日" << 6;
        QTest::newRow("monday") << utc(2025, 5, 5) << QByteArray("{" + seven + "}") << "2025年5月"
                                << "Mon"
                                << "2025年5月5日" << 1;
        // Friday is index 5, just past the end of a five-name list, so the name is empty but the
        // number is still reported.
        QTest::newRow("five weekdays, friday")
            << utc(2025, 5, 2) << QByteArray("{'weekdays':['a','b','c','d','e']}") << "2025年5月"
            << ""
            << "2025年5月2日" << 5;
        QTest::newRow("month names")
            << utc(2025, 5, 3)
            << QByteArray("{'month_fmt':'{M} {y}','months':['Jan','Feb','Mar','Apr','May','Jun',"
                          "'Jul','Aug','Sep','Oct','Nov','Dec']}")
            << "May 2025"
            << ""
            << "2025年5月3日" << 6;
        // May would be the fifth name; with only three, {M} falls back to the month's number.
        QTest::newRow("three months")
            << utc(2025, 5, 3) << QByteArray("{'month_fmt':'{M} {y}','months':['a','b','c']}")
            << "5 2025"
            << ""
            << "2025年5月3日" << 6;
        // {mm} pads to two digits and {d} does not. An unknown placeholder is replaced by nothing,
        // so the space before it remains at the end of the text.
        QTest::newRow("unknown placeholder")
            << utc(2025, 5, 3) << QByteArray("{'date_fmt':'{d}.{mm}.{y} {x}'}") << "2025年5月"
            << ""
            << "3.05.2025 " << 6;
        // 7 December 2025 is a Sunday, index 0, so a two-entry list is enough here, and its number
        // 7 is turned into the text "7".
        QTest::newRow("numbers as names")
            << utc(2025, 12, 7) << QByteArray("{'weekdays':[7,1],'month_fmt':'{mm}/{y}'}")
            << "12/2025"
            << "7"
            << "2025年12月7日" << 0;
    }
    void record()
    {
        QFETCH(QDateTime, wall);
        QFETCH(QByteArray, copy);
        QFETCH(QString, month);
        QFETCH(QString, weekday);
        QFETCH(QString, date);
        QFETCH(int, weekdayNumber);
        const VudClockState state =
            VudClockState::at(wall, TvOverlayClockCopy::fromJson(kJ(copy.constData())));
        QCOMPARE(state.monthLabel, month);
        QCOMPARE(state.weekdayName, weekday);
        QCOMPARE(state.dateLabel, date);
        QCOMPARE(state.weekday, weekdayNumber);
        QCOMPARE(state.time, wall.toString("HH:mm"));
        QVERIFY(!state.leaving);
        // leave() hands back a leaving record; the state it is called on is const and stays as it
        // was.
        QVERIFY(state.leave().leaving);
    }

    void aPunchCardPostponesTheClock()
    {
        kjson::Object first = clockAnswer("{'every_s':30}");
        first["punch"] = kJ("{'copy':{'phrases':{'p':'Hi'}},'events':[{'id':1,'phrase':'p'}]}");
        open(first);
        QVERIFY(m_c->punch().value());
        advance(30s); // due after the card (14 s) has gone
        QVERIFY(m_c->clock().value());
        // A second card over the due time at 90 s: the clock waits 10 s at a time.
        kjson::Object poll;
        poll["punch"] = kJ("{'events':[{'id':2,'phrase':'p'}]}");
        int polls = 0;
        m_source->respond = [poll, &polls](const OverlayTestSource::Call &) {
            // Counting starts afresh at t = 30 s and polls come every 6 s, so the eighth falls at
            // 30 + 8 × 6 = 78 s. The other polls get an empty object, which leaves the clock's
            // schedule running.
            return ++polls == 8 ? poll : kjson::Object(); // the poll at 78 s
        };
        advance(48s); // t = 78: the card of id 2 shows
        QVERIFY(m_c->punch().value());
        QVERIFY(!m_c->clock().value());
        advance(12s); // t = 90: due (60 s showed), postponed to 100
        QVERIFY(!m_c->clock().value());
        advance(2s); // card ends at 92
        QVERIFY(!m_c->punch().value());
        // From 92 s this reaches 99.999 s. The end of the card does not bring the clock forward;
        // it appears only when the 10 s postponement runs out at 100 s.
        advance(7999ms);
        QVERIFY(!m_c->clock().value());
        advance(1ms);
        QVERIFY(m_c->clock().value());
    }

    void previewClock()
    {
        QVERIFY(!m_c->previewClock()); // no screen
        kjson::Object first = clockAnswer("{'every_s':60}");
        first["rules"] = kJ("{'material':true}");
        first["material"] = kJ("{'copy':{'arrived':'Arrived'}}");
        open(first);
        QVERIFY(m_c->previewClock());
        QVERIFY(m_c->clock().value());
        // No show_s was sent, so the preview lasts the default 5 s plus the 500 ms of leaving.
        advance(5s + 500ms);
        QVERIFY(!m_c->clock().value());
        // During a material card nothing shows and the schedule holds.
        QVERIFY(m_c->previewMaterial());
        QVERIFY(m_c->material().value());
        // The call still returns true behind the card, although no clock appears, and the request
        // is not kept for later: the clock is still absent once the card has gone.
        QVERIFY(m_c->previewClock());
        QVERIFY(!m_c->clock().value());
        advance(9s); // t = 14.5 s: the card has gone
        QVERIFY(!m_c->material().value());
        QVERIFY(!m_c->clock().value());
        // Reaches 59.999 s. The regular showing stays at 60 s from the first answer, so neither
        // the preview at 0 s nor the one behind the card has moved it.
        advance(45'499ms);
        QVERIFY(!m_c->clock().value());
        advance(1ms); // t = 60 s: the regular showing
        QVERIFY(m_c->clock().value());
    }

    void aClearedScreenStopsTheClockButKeepsTheSchedule()
    {
        open(clockAnswer("{'every_s':30}"));
        advance(30s);
        QVERIFY(m_c->clock().value());
        m_c->setScreen(std::nullopt, QStringLiteral("jp"));
        QVERIFY(!m_c->clock().value());
        // Passes many 30 s periods, the next due at 60 s, and nothing may show while there is no
        // screen.
        advance(5min);
        QVERIFY(!m_c->clock().value());
        // The next screen's first clock block re-arms: the due time passed, so it shows at once.
        m_c->setScreen(QStringLiteral("sales_design_tv"), QStringLiteral("jp"));
        kDrainEvents();
        // No time passes; the zero step only lets work that is already due run.
        advance(0ms);
        QVERIFY(m_c->clock().value());
    }

    void aRuleSwitchesTheClockBlockOff()
    {
        // The poll both switches the clock rule off and sends a period of 3600 s. Had that block
        // been adopted, nothing would show at 30 s.
        open(clockAnswer("{'every_s':30}"), [] {
            kjson::Object poll = kJ("{'rules':{'punch':true,'clock':false}}");
            poll["clock"] = kJ("{'every_s':3600}");
            return poll;
        }());
        advance(6s);
        advance(24s); // the earlier block still counts: 30 s
        QVERIFY(m_c->clock().value());
    }
};

QTEST_MAIN(TstTvOverlayClock)
#include "tst_tv_overlay_clock.moc"
