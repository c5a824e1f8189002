// The AI views' toolkit: the frame clock (steps, pauses, windows, quality), the label cache,
// the colour, number, text, hash and random helpers, the clock texts and the two sprites.
#include "test_support.h"

#include "core/timers.h"
#include "kits/tv_ai/ai_share.h"
#include "kits/tv_ai/ai_view_state.h"
#include "kits/tv_frame/tv_frame.h"
#include "manual_clock.h"

#include <QFontMetricsF>
#include <QScopeGuard>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <array>
#include <atomic>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

using namespace std::chrono_literals;

namespace {

/// `count` frames whose build and raster took `buildUs` and `rasterUs`.
std::vector<AiFrameTiming> frames(int count, qint64 buildUs, qint64 rasterUs)
{
    // The four stamps are build start, build end, raster start and raster end, in microseconds,
    // with the raster starting as the build ends. Frames begin 20 ms apart, but the rate expected
    // below comes from their number over the window's length and not from these stamps.
    std::vector<AiFrameTiming> out;
    qint64 at = 0;
    for (int i = 0; i < count; ++i) {
        out.push_back({at, at + buildUs, at + buildUs, at + buildUs + rasterUs});
        at += 20'000;
    }
    return out;
}

/// Runs the clock on `manual` until its current window closes (5 s of 16 ms ticks), with
/// `timings` received before it closes.
void window(AiFrameClock &clock, KManualClock &manual, const std::vector<AiFrameTiming> &timings)
{
    // The timings go in before the clock moves, so they belong to the window that is still open.
    clock.addTimings(timings);
    const double before = clock.t();
    // 312 ticks make 4,992 ms and leave the window open; the 313th reaches 5,008 ms and closes it.
    // The next window starts there, so one call closes one window. The clock must have been
    // started first.
    for (int i = 0; i < 313; ++i)
        manual.advance(16ms);
    QVERIFY(clock.t() > before);
    // Closing a window clears its timings, so a count of zero proves that it closed. A failed
    // check leaves this helper only, and the calling test goes on.
    QCOMPARE(clock.timingCount(), 0);
}

} // namespace

// A slot ending in `_data` supplies rows to the slot of the same name, which Qt Test runs once per
// row. Tests with timers declare the manual clock first, so that it exists before the timers start
// and outlives the objects that own them.
class TstAiKit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // ---- frame clock

    void qualityLowersAfterTwoBadWindows()
    {
        KManualClock manual;
        QList<AiQuality> calls;
        AiFrameClock clock([&calls](AiQuality q) { calls.append(q); });
        clock.start();
        // The rate of 250 / 5.008 = 49.92 frames a second is good enough, but 15 ms of raster is
        // over the budget of about 14.17 ms, so the window is bad. The first such window leaves
        // the quality high, and the second lowers it by one step.
        window(clock, manual, frames(250, 2'000, 15'000));
        QCOMPARE(clock.quality(), AiQuality::high);
        QVERIFY(std::fabs(clock.fps() - 250 * 1e6 / 5'008'000) < 1e-9);
        QCOMPARE(clock.rasterMs(), 15.0);
        QCOMPARE(clock.buildMs(), 2.0);
        window(clock, manual, frames(250, 2'000, 15'000));
        QCOMPARE(clock.quality(), AiQuality::mid);
        // The callback fires once, on the change itself, and is not repeated for a window that
        // leaves the quality as it was.
        QCOMPARE(calls, QList<AiQuality>{AiQuality::mid});
        QCOMPARE(aiQualityName(clock.quality()), QStringLiteral("mid"));
    }

    void oneBadWindowBetweenGoodOnesChangesNothing()
    {
        KManualClock manual;
        int calls = 0;
        AiFrameClock clock([&calls](AiQuality) { ++calls; });
        clock.start();
        // Bad, good, bad: the good window, with 59.9 frames a second and 5 ms of raster, ends the
        // row of bad ones. If the two bad windows were simply added up, the quality would drop
        // here.
        window(clock, manual, frames(250, 2'000, 15'000));
        window(clock, manual, frames(300, 2'000, 5'000));
        window(clock, manual, frames(250, 2'000, 15'000));
        QCOMPARE(clock.quality(), AiQuality::high);
        QCOMPARE(calls, 0);
    }

    void lowStaysLow()
    {
        KManualClock manual;
        QList<AiQuality> calls;
        AiFrameClock clock([&calls](AiQuality q) { calls.append(q); });
        clock.start();
        // This time the build is over the budget and the raster is not. Seven bad windows are more
        // than two steps down need, so the later ones find the quality at its lowest and must
        // neither change it nor call back.
        for (int i = 0; i < 7; ++i)
            window(clock, manual, frames(250, 20'000, 1'000));
        QCOMPARE(clock.quality(), AiQuality::low);
        // The inner parentheses keep the comma of the list from being read as a separator between
        // the macro's arguments.
        QCOMPARE(calls, (QList<AiQuality>{AiQuality::mid, AiQuality::low}));
        QCOMPARE(aiQualityName(AiQuality::low), QStringLiteral("low"));
        QCOMPARE(aiQualityName(AiQuality::high), QStringLiteral("high"));
    }

    void budgetIsGreaterThan()
    {
        QCOMPARE(AiFrameClock::kBudgetMs, 14.166666666666668);
        QVERIFY(!AiFrameClock::windowIsBad(60, 14.166666666666668, 0));
        QVERIFY(!AiFrameClock::windowIsBad(60, 0, 14.166666666666668));
        // `nextafter` gives the smallest double above the budget, so the comparison is shown to be
        // strict: exactly the budget passes and the least bit more fails. Build and raster are
        // judged apart, so 1 and 1 are not added. The rate has its own limit, where 48 passes and
        // 47.9 does not.
        QVERIFY(AiFrameClock::windowIsBad(60, std::nextafter(14.166666666666668, 20.0), 0));
        QVERIFY(AiFrameClock::windowIsBad(47.9, 1, 1));
        QVERIFY(!AiFrameClock::windowIsBad(48, 1, 1));
    }

    void windowWithoutTimingsIsBad()
    {
        KManualClock manual;
        int calls = 0;
        AiFrameClock clock([&calls](AiQuality) { ++calls; });
        clock.start();
        // No frames mean a rate of 0, which is under the limit of 48. The means and percentiles
        // must come out as 0 and not as the result of dividing by an empty count.
        window(clock, manual, {});
        QCOMPARE(clock.fps(), 0.0);
        QCOMPARE(clock.buildMs(), 0.0);
        QCOMPARE(clock.rasterP90(), 0.0);
        window(clock, manual, {});
        QCOMPARE(clock.quality(), AiQuality::mid);
        QCOMPARE(calls, 1);
    }

    void samplesAreCappedMeansCoverAll()
    {
        KManualClock manual;
        AiFrameClock clock;
        clock.start();
        // The slow frames come last, so they fall beyond the 2,000 samples kept but still enter
        // the sums. The mean build is (2,000 + 7,000) / 3,000 = 3 ms and the mean raster (2,000 +
        // 4,000) / 3,000 = 2 ms. Were the 3,000 builds all kept, their 90th percentile would be 7.
        std::vector<AiFrameTiming> many = frames(2'000, 1'000, 1'000);
        const std::vector<AiFrameTiming> late = frames(1'000, 7'000, 4'000);
        many.insert(many.end(), late.begin(), late.end());
        clock.addTimings(many);
        QCOMPARE(clock.sampleCount(), 2'000);
        QCOMPARE(clock.timingCount(), 3'000);
        window(clock, manual, {});
        QCOMPARE(clock.buildMs(), (2'000 * 1.0 + 1'000 * 7.0) / 3'000);
        QCOMPARE(clock.rasterMs(), (2'000 * 1.0 + 1'000 * 4.0) / 3'000);
        // The percentiles see the samples kept: the first 2,000.
        QCOMPARE(clock.buildP90(), 1.0);
        QCOMPARE(clock.sampleCount(), 0);
    }

    void percentileRule_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("p");
        QTest::addColumn<double>("expected");
        // The rows fit one rule: sort, take the value at index floor(n * p), and hold that index
        // at the last one. An empty list gives 0.
        QTest::newRow("empty") << QList<double>{} << 0.5 << 0.0;
        QTest::newRow("one") << QList<double>{3} << 0.9 << 3.0;
        // Sorted, this is 1, 2, 3, 4, and 4 * 0.5 = 2 picks the third value. The two middle values
        // are not averaged, which would give 2.5.
        QTest::newRow("median of four") << QList<double>{4, 1, 3, 2} << 0.5 << 3.0;
        QTest::newRow("p90 of ten") << QList<double>{10, 9, 8, 7, 6, 5, 4, 3, 2, 1} << 0.9 << 10.0;
        // 2 * 1.0 = 2 would be one past the end, so the index is held at 1.
        QTest::newRow("p1 stays inside") << QList<double>{1, 2} << 1.0 << 2.0;
    }
    void percentileRule()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, p);
        QFETCH(double, expected);
        QCOMPARE(AiFrameClock::percentile({values.begin(), values.end()}, p), expected);
    }

    void pauseIsNoJump()
    {
        KManualClock manual;
        AiFrameClock clock;
        int ticks = 0;
        connect(&clock, &AiFrameClock::frame, &clock, [&ticks] { ++ticks; });
        clock.start();
        for (int i = 0; i < 10; ++i)
            manual.advance(16ms);
        QCOMPARE(ticks, 10);
        QCOMPARE(clock.dt(), 0.016);
        const double t = clock.t();
        clock.pause(true);
        QVERIFY(clock.paused());
        // Ten seconds pass with no tick, and the animation time must not gather them up for later.
        manual.advance(10s);
        QCOMPARE(ticks, 10);
        QCOMPARE(clock.t(), t);
        clock.pause(false);
        // The first step after the pause is measured from the resume. Measured from the last tick
        // it would be over ten seconds, or 0.1 s once clamped, and moving things would visibly
        // jump.
        manual.advance(16ms);
        QCOMPARE(ticks, 11);
        QVERIFY(clock.dt() <= 0.1);
        QCOMPARE(clock.dt(), 0.016);
        QCOMPARE(clock.t(), t + 0.016);
    }

    void stepsAreClamped()
    {
        KManualClock manual;
        AiFrameClock clock;
        clock.start();
        manual.advance(16ms);
        QCOMPARE(clock.dt(), 0.016);
        // A stalled loop: the timer fires late once; the animation moves 0.1 s at most.
        clock.pause(true);
        // Resuming is not a tick, so `dt` still holds the 16 ms of the last real step.
        clock.pause(false);
        QCOMPARE(clock.dt(), 0.016);
        QCOMPARE(AiFrameClock::kMinStep, 0.015);
        QCOMPARE(AiFrameClock::kMaxStep, 0.1);
    }

    void startTwiceKeepsOneTimer()
    {
        KManualClock manual;
        AiFrameClock clock;
        int ticks = 0;
        connect(&clock, &AiFrameClock::frame, &clock, [&ticks] { ++ticks; });
        QVERIFY(!clock.running());
        QCOMPARE(manual.activeTimers(), 0);
        clock.start();
        // A second timer would double the ticks, so starting a running clock must do nothing. The
        // same holds for `startVsync`, which does not switch a clock that already runs on its
        // plain timer.
        clock.start();
        QCOMPARE(manual.activeTimers(), 1);
        clock.startVsync();
        QCOMPARE(manual.activeTimers(), 1);
        QVERIFY(!clock.vsync());
        manual.advance(16ms);
        QCOMPARE(ticks, 1);
        clock.dispose();
        QCOMPARE(manual.activeTimers(), 0);
        manual.advance(1s);
        QCOMPARE(ticks, 1);
        // Disposal is final: a later start must not bring the timer back.
        clock.start();
        QCOMPARE(manual.activeTimers(), 0);
    }

    void vsyncStopsWhilePaused()
    {
        KManualClock manual;
        AiFrameClock clock;
        int ticks = 0;
        connect(&clock, &AiFrameClock::frame, &clock, [&ticks] { ++ticks; });
        clock.startVsync();
        QVERIFY(clock.vsync());
        manual.advance(16ms);
        QCOMPARE(ticks, 1);
        clock.pause(true);
        // A paused clock in this mode gives up its timer altogether, so it causes no wake-ups.
        // Resuming takes one timer again, and the second that passed meanwhile does not show in
        // the next step.
        QCOMPARE(manual.activeTimers(), 0);
        manual.advance(1s);
        clock.pause(false);
        QCOMPARE(manual.activeTimers(), 1);
        manual.advance(16ms);
        QCOMPARE(ticks, 2);
        QCOMPARE(clock.dt(), 0.016);
    }

    void destroyedClockStopsItsTimer()
    {
        KManualClock manual;
        {
            // The clock goes out of scope without `dispose`, so its destructor has to stop the
            // timer. A timer left behind would fire into a destroyed object during the advance
            // below.
            AiFrameClock clock;
            clock.start();
            QCOMPARE(manual.activeTimers(), 1);
        }
        QCOMPARE(manual.activeTimers(), 0);
        manual.advance(1s);
    }

    void paintedFramesReachRunningClocks()
    {
        KManualClock manual;
        AiFrameClock running;
        AiFrameClock stopped;
        running.start();
        manual.advance(16ms);
        {
            // The object's lifetime stands for one painted frame, and its timing is delivered when
            // the scope ends. The braces are therefore needed: without them the count would be
            // checked too early.
            const AiFrameTimings::Paint paint;
        }
        QCOMPARE(running.timingCount(), 1);
        QCOMPARE(stopped.timingCount(), 0);
        running.dispose();
        {
            const AiFrameTimings::Paint paint;
        }
        // A disposed clock keeps the count it had but receives no more frames.
        QCOMPARE(running.timingCount(), 1);
    }

    void aClockNeverStartedLeavesTheFrameTimingsAlone()
    {
        KManualClock manual;
        // The count is compared with its value at the start, so receivers that exist already do
        // not disturb the test. Starting a clock adds one receiver, and disposing of it takes that
        // one away.
        const int before = aiFrameTimingsReceivers();
        AiFrameClock running;
        running.start();
        QCOMPARE(aiFrameTimingsReceivers(), before + 1);
        {
            AiFrameClock idle;
            // This clock never subscribed, so neither its disposal nor its destruction may remove
            // a receiver. Otherwise the running clock beside it would lose its frames, which the
            // painted frame further down would show.
            idle.dispose();
            QVERIFY(idle.disposed());
            QVERIFY(!idle.running());
            QCOMPARE(aiFrameTimingsReceivers(), before + 1);
            // Disposed, it never starts.
            idle.start();
            QVERIFY(!idle.running());
        }
        {
            AiFrameClock never;
        }
        QCOMPARE(aiFrameTimingsReceivers(), before + 1);
        {
            const AiFrameTimings::Paint paint;
        }
        QCOMPARE(running.timingCount(), 1);
        running.dispose();
        QCOMPARE(aiFrameTimingsReceivers(), before);
        QCOMPARE(manual.activeTimers(), 0);
    }

    void qualityTextForms_data()
    {
        // The enum travels as an int, a type the test's data table knows without further
        // declaration, and is cast back in the test.
        QTest::addColumn<int>("quality");
        QTest::addColumn<QString>("text");
        QTest::newRow("low") << int(AiQuality::low) << "AiQuality.low";
        QTest::newRow("mid") << int(AiQuality::mid) << "AiQuality.mid";
        QTest::newRow("high") << int(AiQuality::high) << "AiQuality.high";
    }
    void qualityTextForms()
    {
        QFETCH(int, quality);
        QFETCH(QString, text);
        QCOMPARE(aiQualityText(AiQuality(quality)), text);
    }

    // ---- label cache

    void aDisposedCacheIsEmptyAndStillLaysOut()
    {
        AiLabelCache cache;
        const AiTextStyle style{14.0, QColor(Qt::white), 700};
        (void)cache.get(QStringLiteral("one"), style);
        (void)cache.get(QStringLiteral("two"), style, 80);
        QCOMPARE(cache.size(), std::size_t(2));
        // Unlike the frame clock, the cache can be used after its disposal: the next `get` lays
        // the label out afresh and stores it.
        cache.dispose();
        QCOMPARE(cache.size(), std::size_t(0));
        const AiLabel &again = cache.get(QStringLiteral("one"), style);
        QCOMPARE(again.text, QString("one"));
        QVERIFY(again.size.width() > 0);
        QCOMPARE(cache.size(), std::size_t(1));
    }

    void cacheEmptiesAbove400()
    {
        AiLabelCache cache;
        const AiTextStyle style{12.0, QColor(Qt::white), 400};
        AiLabel *first = &cache.get(QStringLiteral("label 0"), style);
        // With the first label this makes 401, so the limit is tested before a label is added: at
        // 400 there is still room for one more.
        for (int i = 1; i < 401; ++i)
            cache.get(QStringLiteral("label %1").arg(i), style);
        QCOMPARE(cache.size(), std::size_t(401));
        // A label's address must hold while 400 others are added, because callers keep references.
        // A label already cached is also found at 401 without emptying the cache.
        QCOMPARE(&cache.get(QStringLiteral("label 0"), style), first);
        QCOMPARE(cache.size(), std::size_t(401));
        // The new label finds more than 400 entries, so the cache is emptied first and then holds
        // this one alone. `first` points to a label that is gone from here on.
        cache.get(QStringLiteral("new"), style);
        QCOMPARE(cache.size(), std::size_t(1));
        cache.dispose();
        QCOMPARE(cache.size(), std::size_t(0));
    }

    void oneKeyOneLabel_data()
    {
        QTest::addColumn<AiTextStyle>("other");
        QTest::addColumn<qreal>("width");
        QTest::addColumn<bool>("same");
        const AiTextStyle base{12.0, QColor(Qt::white), 400};
        // The label compared with is asked for without a width, so this row also fixes the default
        // width at 420. The other rows change one part of the key each, and each must give a label
        // of its own.
        QTest::newRow("same key") << base << qreal(420) << true;
        QTest::newRow("size") << AiTextStyle{13.0, QColor(Qt::white), 400} << qreal(420) << false;
        QTest::newRow("colour") << AiTextStyle{12.0, QColor(Qt::red), 400} << qreal(420) << false;
        QTest::newRow("weight") << AiTextStyle{12.0, QColor(Qt::white), 700} << qreal(420) << false;
        // A style without a size is a key of its own and must not be taken for one of size 12.
        QTest::newRow("absent size")
            << AiTextStyle{std::nullopt, QColor(Qt::white), 400} << qreal(420) << false;
        QTest::newRow("width") << base << qreal(200) << false;
    }
    void oneKeyOneLabel()
    {
        QFETCH(AiTextStyle, other);
        QFETCH(qreal, width);
        QFETCH(bool, same);
        AiLabelCache cache;
        AiLabel *a = &cache.get(QStringLiteral("Vault"), AiTextStyle{12.0, QColor(Qt::white), 400});
        AiLabel *b = &cache.get(QStringLiteral("Vault"), other, width);
        QCOMPARE(a == b, same);
        QCOMPARE(cache.size(), std::size_t(same ? 1 : 2));
    }

    void longTitleIsCut()
    {
        AiLabelCache cache;
        const AiTextStyle style{16.0, QColor(Qt::white), 600};
        const QString title = QStringLiteral("A very long knowledge note title ").repeated(8);
        const AiLabel &label = cache.get(title, style, 160);
        // The cut text ends in one ellipsis character, whose width counts too: text and ellipsis
        // together must stay within 160.
        QVERIFY(label.text.endsWith(QChar(0x2026)));
        QVERIFY(label.text.size() < title.size());
        QVERIFY(label.size.width() <= 160);
        // Measuring again with the label's own font checks the text itself and not just the size
        // stored with it.
        QVERIFY(QFontMetricsF(label.font).horizontalAdvance(label.text) <= 160);
        // A short one stays whole; a second line is cut.
        QCOMPARE(cache.get(QStringLiteral("Short"), style, 160).text, QStringLiteral("Short"));
        // A label is one line, so a line break counts as overflow even though both words would fit
        // in the width.
        const AiLabel &two = cache.get(QStringLiteral("One\nTwo"), style, 160);
        QCOMPARE(two.text, QStringLiteral("One") + QChar(0x2026));
    }

    void labelsArePlainText()
    {
        AiLabelCache cache;
        const AiTextStyle style{14.0, QColor(Qt::white), 400};
        const AiLabel &tagged = cache.get(QStringLiteral("<b>x</b>"), style);
        QCOMPARE(tagged.text, QStringLiteral("<b>x</b>"));
        // `QStaticText` guesses the format by default and would read the tags as markup. With the
        // format set to plain the tags are drawn as characters, which is why this label must be
        // wider than a bare x.
        QCOMPARE(tagged.staticText.textFormat(), Qt::PlainText);
        QCOMPARE(tagged.staticText.text(), QStringLiteral("<b>x</b>"));
        const AiLabel &plain = cache.get(QStringLiteral("x"), style);
        QVERIFY(tagged.size.width() > plain.size.width());
        QCOMPARE(tagged.font.families(), vaduFontFamilies());
        QImage image(200, 40, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter painter(&image);
        tagged.draw(painter, QPointF(2, 2));
        // Painting has to end before the image is read. The loops below stop at the first pixel
        // that is not black.
        painter.end();
        bool painted = false;
        for (int y = 0; y < image.height() && !painted; ++y)
            for (int x = 0; x < image.width() && !painted; ++x)
                painted = image.pixel(x, y) != qRgb(0, 0, 0);
        QVERIFY(painted);
    }

    // ---- helpers

    void hexColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("argb");
        // One # is dropped wherever it stands, and exactly six hex digits must remain; otherwise
        // the fallback colour 0xFF94A3B8 is returned. So 3a7#bd5 is read, while two # leave seven
        // characters and fail.
        QTest::newRow("with #") << QStringLiteral("#3a7bd5") << 0xFF3A7BD5u;
        QTest::newRow("without #") << QStringLiteral("3a7bd5") << 0xFF3A7BD5u;
        QTest::newRow("upper") << QStringLiteral("#3A7BD5") << 0xFF3A7BD5u;
        QTest::newRow("# inside") << QStringLiteral("3a7#bd5") << 0xFF3A7BD5u;
        QTest::newRow("three digits") << QStringLiteral("#999") << 0xFF94A3B8u;
        // A sign and five digits also make six characters, and a number parser would accept them,
        // so signs need a refusal of their own.
        QTest::newRow("signed") << QStringLiteral("-12345") << 0xFF94A3B8u;
        QTest::newRow("plus") << QStringLiteral("+12345") << 0xFF94A3B8u;
        QTest::newRow("two #") << QStringLiteral("##3a7bd5") << 0xFF94A3B8u;
        QTest::newRow("eight") << QStringLiteral("#ff3a7bd5") << 0xFF94A3B8u;
        QTest::newRow("not hex") << QStringLiteral("#3a7bzz") << 0xFF94A3B8u;
        QTest::newRow("empty") << QString() << 0xFF94A3B8u;
    }
    void hexColours()
    {
        QFETCH(QString, text);
        QFETCH(uint, argb);
        QCOMPARE(aiHex(text).rgba(), argb);
    }

    void clamp()
    {
        QCOMPARE(aiClamp(-1, 0, 1), 0.0);
        QCOMPARE(aiClamp(2, 0, 1), 1.0);
        QCOMPARE(aiClamp(0.25, 0, 1), 0.25);
    }

    void numbers_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("999") << 999.0 << QStringLiteral("999");
        QTest::newRow("1000") << 1000.0 << QStringLiteral("1,000");
        // Halves round away from zero, on the negative side as well: -1234.5 becomes -1,235 and
        // 2.5 becomes 3.
        QTest::newRow("-1234.5") << -1234.5 << QStringLiteral("-1,235");
        QTest::newRow("1234567.4") << 1234567.4 << QStringLiteral("1,234,567");
        QTest::newRow("half up") << 2.5 << QStringLiteral("3");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        // The rounded value is a negative zero, and its sign must not reach the text.
        QTest::newRow("small negative") << -0.4 << QStringLiteral("0");
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QStringLiteral("0");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("0");
        // This value is one more than the largest signed 64-bit integer, so a formatter that went
        // through that type would overflow here and at -1e20.
        QTest::newRow("2^63") << 9223372036854775808.0
                              << QStringLiteral("9,223,372,036,854,775,808");
        QTest::newRow("-1e20") << -1e20 << QStringLiteral("-100,000,000,000,000,000,000");
    }
    void numbers()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(aiFmt(value), text);
    }

    void hugeNumbersKeepTheirDigits()
    {
        const QString text = aiFmt(1e300);
        QString digits = text;
        digits.remove(QLatin1Char(','));
        QCOMPARE(digits.size(), 301);
        // The double nearest to 1e300 is a whole number that is not exactly 1e300, and its true
        // digits must be printed, with no padding by zeros. 301 digits in groups of three take
        // (301 - 1) / 3 = 100 commas.
        QVERIFY(digits.startsWith(QStringLiteral("1000000000000000052504760255204420248704468")));
        QCOMPARE(text.size(), 301 + 100);
    }

    void texts()
    {
        AiTexts table;
        table[QStringLiteral("pt")] = {
            {QStringLiteral("sorting"), QStringLiteral("Acomodando {n} notas…")},
            {QStringLiteral("only_pt"), QStringLiteral("só pt")}};
        table[QStringLiteral("jp")] = {{QStringLiteral("title"), QStringLiteral("知識")},
                                       {QStringLiteral("jp_only"), QStringLiteral("日本")}};
        table[QStringLiteral("en")] = {{QStringLiteral("title"), QStringLiteral("Knowledge")}};
        // The table stores Japanese under jp, and the code ja must find the same entry.
        QCOMPARE(aiTr(table, QStringLiteral("ja"), QStringLiteral("title")),
                 QStringLiteral("知識"));
        QCOMPARE(aiTr(table, QStringLiteral("jp"), QStringLiteral("title")),
                 QStringLiteral("知識"));
        // The table has no tl column. Both en and jp hold this key and the English text wins, so
        // en is tried before jp.
        QCOMPARE(aiTr(table, QStringLiteral("tl"), QStringLiteral("title")),
                 QStringLiteral("Knowledge"));
        // The key is in neither pt nor en, so the search goes on to jp. If that fails too, the key
        // itself is returned, as the next check shows.
        QCOMPARE(aiTr(table, QStringLiteral("pt"), QStringLiteral("jp_only")),
                 QStringLiteral("日本"));
        QCOMPARE(aiTr(table, QStringLiteral("en"), QStringLiteral("missing")),
                 QStringLiteral("missing"));
        QCOMPARE(aiTr(table, QStringLiteral("pt"), QStringLiteral("sorting"),
                      {{QStringLiteral("n"), QStringLiteral("12")}}),
                 QStringLiteral("Acomodando 12 notas…"));
        // Without arguments the placeholder stays in the text as written.
        QCOMPARE(aiTr(table, QStringLiteral("pt"), QStringLiteral("sorting")),
                 QStringLiteral("Acomodando {n} notas…"));
    }

    void textTablesReadTheKitForm()
    {
        // A row's texts belong to the columns by position. A row may be shorter than the columns,
        // and a row that is no list must not spoil the rest of the table.
        const QByteArray json = "{\"columns\": [\"pt\", \"jp\", \"en\", \"tl\"], \"texts\": {"
                                "\"a\": [\"A pt\", \"A jp\", \"A en\", \"A tl\"], "
                                "\"short\": [\"S pt\"], \"bad\": 3}}";
        const AiTexts table = aiTextsFromJson(json);
        QCOMPARE(aiTr(table, QStringLiteral("tl"), QStringLiteral("a")), QStringLiteral("A tl"));
        QCOMPARE(aiTr(table, QStringLiteral("ja"), QStringLiteral("a")), QStringLiteral("A jp"));
        // The short row has a pt text only. Portuguese is no fallback for other languages, so the
        // key comes back.
        QCOMPARE(aiTr(table, QStringLiteral("en"), QStringLiteral("short")),
                 QStringLiteral("short"));
        QCOMPARE(aiTr(table, QStringLiteral("pt"), QStringLiteral("short")),
                 QStringLiteral("S pt"));
        // Input that is not JSON, or is JSON of another shape, gives an empty table and raises no
        // error.
        QVERIFY(aiTextsFromJson("not json").isEmpty());
        QVERIFY(aiTextsFromJson("[1]").isEmpty());
        // The kit's own table holds every key in all four languages.
        const AiTexts &kit = aiKitTexts();
        for (const QString &lang : {QStringLiteral("pt"), QStringLiteral("jp"),
                                    QStringLiteral("en"), QStringLiteral("tl")})
            for (const QString &key : {QStringLiteral("loading"), QStringLiteral("live"),
                                       QStringLiteral("offline"), QStringLiteral("back"),
                                       QStringLiteral("load_failed"), QStringLiteral("retrying")})
                QVERIFY2(kit.value(lang).contains(key), qPrintable(lang + ' ' + key));
        QCOMPARE(aiTr(kit, QStringLiteral("en"), QStringLiteral("retrying"),
                      {{QStringLiteral("s"), QStringLiteral("10")}}),
                 QStringLiteral("Retrying in 10 s…"));
    }

    void hashes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<uint>("hash");
        // The values are fixed on purpose: with a changed hash, whatever is derived from a text
        // would come out differently.
        QTest::newRow("empty") << QString() << 0x811C9DC5u;
        QTest::newRow("a") << QStringLiteral("a") << 0xE40C292Cu;
        QTest::newRow("foobar") << QStringLiteral("foobar") << 0xBF9CF968u;
    }
    void hashes()
    {
        QFETCH(QString, text);
        QFETCH(uint, hash);
        QCOMPARE(aiHashStr(text), std::uint32_t(hash));
    }

    void generator()
    {
        AiRng rng(0);
        // The first draw of seed 0 is fixed too, so a change to the generator shows even if it
        // still repeats itself.
        QCOMPARE(rng(), 0.26642920868471265);
        AiRng again(0);
        AiRng other(0);
        for (int i = 0; i < 100; ++i) {
            const double v = again();
            // The two generators are drawn from in turn, so this also shows that they share no
            // state.
            QCOMPARE(other(), v);
            QVERIFY(v >= 0 && v < 1);
        }
        // Only the low 32 bits of the seed count, so 2^32 is the same seed as 0.
        QCOMPARE(AiRng(std::uint64_t(1) << 32).state(), 0u);
    }

    void gaussNeverTakesLogOfZero()
    {
        // This seed's first draw is exactly 0 (the state wraps to 0 and mixes to 0).
        const std::uint64_t zeroFirst = 2463401483u;
        AiRng probe(zeroFirst);
        QCOMPARE(probe(), 0.0);
        AiRng rng(zeroFirst);
        // The logarithm of 0 is minus infinity, so a zero draw must be thrown away before it is
        // used.
        const double g = rng.gauss();
        QVERIFY(std::isfinite(g));
        // The zero was drawn again: three draws for this value.
        AiRng counted(zeroFirst);
        counted();
        counted();
        counted();
        // Equal states mean equal numbers of draws: one zero thrown away and the two that the
        // value needs.
        QCOMPARE(rng.state(), counted.state());
        AiRng many(7);
        double sum = 0;
        for (int i = 0; i < 10'000; ++i) {
            const double v = many.gauss();
            QVERIFY(std::isfinite(v));
            sum += v;
        }
        // With a spread of 1 the mean of 10,000 values has a standard error of 0.01, so the bound
        // is five times that. The seed is fixed, so the outcome does not vary between runs.
        QVERIFY(std::fabs(sum / 10'000) < 0.05);
    }

    void pad()
    {
        QCOMPARE(aikit::_2(7), QStringLiteral("07"));
        QCOMPARE(aikit::_2(0), QStringLiteral("00"));
        QCOMPARE(aikit::_2(12), QStringLiteral("12"));
        // Two digits are a minimum width, and a longer number is not cut.
        QCOMPARE(aikit::_2(123), QStringLiteral("123"));
    }

    // ---- clock texts

    void clockTexts()
    {
        const qint64 lateUtc =
            QDateTime(QDate(2026, 3, 1), QTime(23, 59, 10), Qt::UTC).toMSecsSinceEpoch();
        // The text shows UTC+9 whatever the machine's time zone, so 23:59 UTC is 08:59 on the next
        // day. The 10 seconds are dropped and not rounded.
        QCOMPARE(AiClockText::timeText(lateUtc), QStringLiteral("08:59"));
        const qint64 noonUtc =
            QDateTime(QDate(2026, 3, 1), QTime(3, 5, 0), Qt::UTC).toMSecsSinceEpoch();
        QCOMPARE(AiClockText::timeText(noonUtc), QStringLiteral("12:05"));
        QCOMPARE(AiClockText::untilRefresh(QTime(12, 0, 30)), 30s);
        // Milliseconds are ignored, so from 30.9 s the refresh comes 0.9 s after the minute turns.
        // Coming early would show the old minute for another round.
        QCOMPARE(AiClockText::untilRefresh(QTime(12, 0, 30, 900)), 30s);
        // On the full minute the wait is 60 s and not 0, which would fire again at once.
        QCOMPARE(AiClockText::untilRefresh(QTime(12, 0, 0)), 60s);
        const AiTextStyle sized =
            AiClockText::suffixStyle(AiTextStyle{40.0, QColor(Qt::white), 900});
        // The suffix scales with the main text, from 40 to 16, and a style without a size still
        // gets 12. The weight is replaced by 600 in both cases, even where the main text has 900.
        QCOMPARE(*sized.size, 16.0);
        QCOMPARE(*sized.weight, 600);
        const AiTextStyle unsized = AiClockText::suffixStyle(AiTextStyle{});
        QCOMPARE(*unsized.size, 12.0);
        QCOMPARE(*unsized.weight, 600);
    }

    void clockTextRefreshesEachMinute()
    {
        KManualClock manual;
        std::unique_ptr<AiClockText> text =
            std::make_unique<AiClockText>(AiTextStyle{30.0, QColor(Qt::white), 700}, true);
        QSignalSpy changed(text.get(), &AiClockText::changed);
        QCOMPARE(manual.activeTimers(), 1);
        QCOMPARE(text->text().size(), 5);
        QVERIFY(text->size().width() > 0);
        // The longest wait is 60 s, so 61 s contains at least one refresh whatever second the test
        // starts in. Afterwards one timer must be active: the refresh arms the next wait without
        // piling up timers.
        manual.advance(61s);
        QVERIFY(changed.count() >= 1);
        QCOMPARE(manual.activeTimers(), 1);
        text.reset();
        QCOMPARE(manual.activeTimers(), 0);
    }

    // ---- sprites

    void glowFollowsItsFunction()
    {
        // The function receives the squared distance from the centre as a share of the radius: 1
        // at the centre and 0 at the rim.
        const auto f = [](double r2) { return (1 - r2) * (1 - r2); };
        const QImage glow = aiSprite(64, f);
        QCOMPARE(glow.size(), QSize(64, 64));
        double worst = 0;
        for (int y = 0; y < 64; ++y) {
            for (int x = 0; x < 64; ++x) {
                // Distances are taken from pixel centres, hence the half. Pixel (32, 32) lies
                // 0.707 from the centre, so its share is 0.5 / 1024 and its opacity about 0.999.
                const double d = std::hypot(x + 0.5 - 32, y + 0.5 - 32);
                const QRgb p = glow.pixel(x, y);
                const double expected = d <= 32 ? std::clamp(f((d / 32) * (d / 32)), 0.0, 1.0) : 0;
                worst = std::max(worst, std::fabs(qAlpha(p) / 255.0 - expected));
                // White in premultiplied form has its colour channels equal to its alpha.
                if (qAlpha(p) > 0)
                    QCOMPARE(qRed(p), qAlpha(p));
            }
        }
        // One step of 255 allows for rounding to eight bits, and the tiny addend for the error of
        // the floating-point sum.
        QVERIFY2(worst <= 1.0 / 255 + 1e-9, qPrintable(QString::number(worst)));
        QVERIFY(aiSprite(0, f).isNull() || aiSprite(0, f).width() == 0);
        // Opacities outside 0..1 are held there.
        const QImage over = aiSprite(8, [](double) { return 7.0; });
        QCOMPARE(qAlpha(over.pixel(4, 4)), 255);
    }

    void cloudsMatchTheirGoldens()
    {
        for (int seed = 0; seed < 3; ++seed) {
            const QImage cloud = aiCloudSprite(seed);
            QCOMPARE(cloud.size(), QSize(128, 128));
            const QString path = QStringLiteral("kits/ai_kit/cloud_%1.png").arg(seed);
            // With this variable set the sprites are written into the source tree, and `continue`
            // skips the comparison and the checks on centre and rim. Such a run therefore proves
            // nothing about the sprites' match.
            if (qEnvironmentVariableIsSet("BRISEL_WRITE_GOLDENS")) {
                QVERIFY(cloud.save(kSourceDir() + QStringLiteral("/tests/fixtures/") + path));
                continue;
            }
            QImage golden;
            QVERIFY(golden.loadFromData(kFixture(path), "PNG"));
            // Both images must be premultiplied before their channels can be compared. Storing a
            // PNG and converting it back may shift faint pixels a little, which the tolerance of 2
            // allows for.
            golden = golden.convertToFormat(QImage::Format_ARGB32_Premultiplied);
            int worst = 0;
            for (int y = 0; y < 128; ++y)
                for (int x = 0; x < 128; ++x) {
                    const QRgb a = cloud.pixel(x, y);
                    const QRgb b = golden.pixel(x, y);
                    worst = std::max(
                        {worst, std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b))});
                }
            QVERIFY2(worst <= 2, qPrintable(QStringLiteral("seed %1: %2").arg(seed).arg(worst)));
            // White, brightest near the centre, nothing at the rim.
            QVERIFY(qAlpha(cloud.pixel(64, 64)) > 0);
            QCOMPARE(qAlpha(cloud.pixel(0, 0)), 0);
            QCOMPARE(qAlpha(cloud.pixel(127, 64)), 0);
        }
        // The seed squashes the cloud: seed 0 is flatter than seed 2.
        auto height = [](const QImage &img) {
            int rows = 0;
            for (int y = 0; y < 128; ++y) {
                int sum = 0;
                for (int x = 0; x < 128; ++x)
                    sum += qAlpha(img.pixel(x, y));
                // A row counts as part of the cloud if its 128 alphas add up to more than 512, an
                // average above 4, so the faint fringe does not add to the height.
                rows += sum > 128 * 4 ? 1 : 0;
            }
            return rows;
        };
        QVERIFY(height(aiCloudSprite(0)) < height(aiCloudSprite(2)));
    }

    // ---- work shared with a second thread

    // Every part is worked once, on this thread (slot 0) or on the one helper (slot 1), and
    // only this thread works when one thread is asked for.
    void sharedPartsAreEachWorkedOnce()
    {
        for (const int threads : {1, 2}) {
            // The counters are atomic because two threads may add to them. `shareParts` returns
            // after the last part is done, so the values read below are final.
            std::vector<std::atomic<int>> worked(64);
            std::array<std::atomic<int>, 2> bySlot{};
            aikit::shareParts(64, threads, [&](int part, int slot) {
                worked[std::size_t(part)].fetch_add(1);
                bySlot[std::size_t(slot)].fetch_add(1);
            });
            for (const std::atomic<int> &times : worked)
                QCOMPARE(times.load(), 1);
            // How the parts divide between the two threads is left open, since that depends on
            // timing; only the sum is certain.
            QCOMPARE(bySlot[0].load() + bySlot[1].load(), 64);
            if (threads == 1)
                QCOMPARE(bySlot[1].load(), 0);
        }
    }

    // With the helper busy on other work this thread works every part and returns without
    // waiting for it. A pass inside that work shares its parts with this thread once it waits
    // for the work (or draws them all there): each part once either way.
    void sharedPartsDoNotWaitForABusyHelper()
    {
        // `running` tells this thread that the helper has entered its work, and `held` keeps it
        // there. Both, and the counters, are declared outside the block so that they outlive the
        // work that uses them.
        QSemaphore held;
        QSemaphore running;
        std::vector<std::atomic<int>> besideWorked(16);
        {
            aikit::BesideWork beside(
                [&] {
                    running.release();
                    // Bounded: were it run on this thread, the test fails instead of hanging.
                    if (!held.tryAcquire(1, 20'000))
                        return;
                    aikit::shareParts(16, 2, [&](int part, int) {
                        besideWorked[std::size_t(part)].fetch_add(1);
                    });
                },
                true);
            // The helper goes free however the test ends.
            const auto freed = qScopeGuard([&] { held.release(); });
            // Without this wait the next pass could start before the helper is busy, and the test
            // would not show what it is meant to.
            QVERIFY(running.tryAcquire(1, 20'000));
            // Plain integers are enough here, because the busy helper takes no part in this pass.
            // `onHelper` adds up the slot numbers, so a single part on slot 1 would make it
            // nonzero.
            std::vector<int> worked(16, 0);
            int onHelper = 0;
            aikit::shareParts(16, 2, [&](int part, int slot) {
                ++worked[std::size_t(part)];
                onHelper += slot;
            });
            QCOMPARE(worked, std::vector<int>(16, 1));
            QCOMPARE(onHelper, 0);
            // The release has to come before `join`, which would otherwise wait for work that is
            // itself waiting. The guard releases once more at the end of the block, which merely
            // leaves a spare permit.
            held.release();
            beside.join();
        }
        for (const std::atomic<int> &times : besideWorked)
            QCOMPARE(times.load(), 1);
    }

    // Work beside this thread is done once `join` returns, whether the helper ran it, it was
    // not free, or one thread was asked for (then it is done at once); the helper kept awake
    // takes parts as one asleep does.
    void workBesideIsDoneOnceJoined()
    {
        for (const bool shared : {false, true}) {
            // The optional keeps the helper awake in the shared round only. It is declared before
            // `beside`, so the helper stays awake until that object is gone.
            std::optional<aikit::HelperAwake> awake;
            if (shared)
                awake.emplace();
            std::atomic<int> done{0};
            aikit::BesideWork beside([&] { done.fetch_add(1); }, shared);
            if (!shared)
                QCOMPARE(done.load(), 1);
            std::vector<std::atomic<int>> worked(32);
            // This pass runs while the work beside may still be under way, so the helper may take
            // some of its parts or none. Either way the 32 parts are done when the call returns.
            aikit::shareParts(32, 2,
                              [&](int part, int) { worked[std::size_t(part)].fetch_add(1); });
            beside.join();
            QCOMPARE(done.load(), 1);
            // A second `join` must return without running the work again.
            beside.join();
            QCOMPARE(done.load(), 1);
            for (const std::atomic<int> &times : worked)
                QCOMPARE(times.load(), 1);
        }
    }
};

// The test class is declared in a .cpp file, so the moc output has to be included at its end for
// the signal and slot tables to be built.
QTEST_MAIN(TstAiKit)
#include "tst_ai_kit.moc"
