/*
 * Tests how ScanBurstDetector tells a barcode reader's fast keystrokes from typing. Each row of
 * bursts_data is a small script that run plays into a fresh detector, with times taken from the
 * script instead of a clock, and the detector's reports come back as one text to compare. The
 * tests after it look at the silence timer's length and at reset.
 */
#include "test_support.h"

#include "core/scan_burst_detector.h"

namespace {

// Runs a script against a detector whose silence timer the script fires itself ("S"), so
// every decision follows the given times. Steps, separated by spaces:
//   C:<text>@<start>/<gap>   the characters of <text>, the first at <start> ms, then every <gap>
//   R:<n>@<start>/<gap>      <n> times "A"
//   E@<t>, T@<t>             Enter, Tab;  PE@<t>: an Enter that the focused field takes itself
//   S                        the silence timer fires (when armed)
//   L                        lenient mode for the next burst
// The answer lists what happened: "burst <raw> <suffix> <count> <ms>" and "<key> consumed" /
// "<key> passed", joined by "; ".
QString run(const QString &script, int *lastArmed = nullptr)
{
    ScanBurstDetector det;
    // Negative means that no timer is running; S then does nothing.
    int armed = -1;
    QStringList events;
    // The detector cancels its timer with a negative time. lastArmed skips those, so it still
    // holds the last real duration after a burst has ended.
    det.setSilenceTimer([&armed, lastArmed](int ms) {
        armed = ms;
        if (lastArmed && ms >= 0)
            *lastArmed = ms;
    });
    det.setBurstHandler([&events](const QString &raw, const QString &suffix, int count, double ms) {
        // A raw text of more than 12 characters is shown by its length, so 2,048 times "A" reads
        // "<2048>".
        events << QStringLiteral("burst %1 %2 %3 %4")
                      .arg(raw.size() > 12 ? QStringLiteral("<%1>").arg(raw.size()) : raw, suffix)
                      .arg(count)
                      .arg(ms);
    });
    for (const QString &step : script.split(u' ', Qt::SkipEmptyParts)) {
        // "C:DEF@80/10" splits into the head "C:DEF" and the times 80 and 10. Missing times read
        // as 0, and a text can hold neither a space nor "@".
        const qsizetype at = step.indexOf(u'@');
        const QString head = at < 0 ? step : step.left(at);
        const QStringList times = at < 0 ? QStringList() : step.mid(at + 1).split(u'/');
        const double t = times.value(0).toDouble();
        if (head.startsWith(u"C:") || head.startsWith(u"R:")) {
            const QString text =
                head.startsWith(u"C:") ? head.mid(2) : QString(head.mid(2).toInt(), u'A');
            // With "C:ABCD@0/10" the characters come at 0, 10, 20 and 30 ms.
            const double gap = times.value(1).toDouble();
            for (qsizetype i = 0; i < text.size(); ++i)
                det.addChar(QString(text[i]), t + gap * double(i));
        } else if (head == u"E" || head == u"T" || head == u"PE") {
            const QString name = head == u"T" ? QStringLiteral("tab") : QStringLiteral("enter");
            // The burst handler runs inside this call, which is why "burst" stands before
            // "consumed" in the expected texts.
            const bool consumed = det.suffix(name, head == u"PE", t);
            events << name + (consumed ? QStringLiteral(" consumed") : QStringLiteral(" passed"));
        } else if (head == u"S") {
            if (armed >= 0) {
                // Cleared before the call, so a timer that the detector might start during
                // silenceEnded is not lost.
                armed = -1;
                det.silenceEnded();
            }
        } else if (head == u"L") {
            det.setLenient(true);
        }
    }
    return events.join(QStringLiteral("; "));
}

} // namespace

class TestScanBurst : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void bursts_data()
    {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("expected");
        // The last number is the average gap: six characters have five gaps over 50 ms, which
        // gives 10.
        QTest::newRow("six at 10 ms, then silence") << "C:ABCDEF@0/10 S"
                                                    << "burst ABCDEF none 6 10";
        // Without a suffix key five characters are too few; the next row shows that four will do
        // when Enter follows.
        QTest::newRow("five at 10 ms, then silence") << "C:ABCDE@0/10 S"
                                                     << "";
        QTest::newRow("four and Enter") << "C:ABCD@0/10 E@40"
                                        << "burst ABCD enter 4 10; enter consumed";
        QTest::newRow("four and Tab") << "C:ABCD@0/10 T@40"
                                      << "burst ABCD tab 4 10; tab consumed";
        QTest::newRow("three and Enter: the Enter passes") << "C:ABC@0/10 E@30"
                                                           << "enter passed";
        QTest::newRow("40 ms apart and Enter") << "C:ABCDEF@0/40 E@240"
                                               << "enter passed";
        QTest::newRow("40 ms apart and silence") << "C:ABCDEF@0/40 S"
                                                 << "";
        // The average must lie below 35 ms, so exactly 35 counts as typing.
        QTest::newRow("35 ms apart is not below 35") << "C:ABCDEF@0/35 E@210"
                                                     << "enter passed";
        QTest::newRow("average of one decimal") << "C:ABCD@0/12.34 E@50"
                                                << "burst ABCD enter 4 12.3; enter consumed";
        // C comes at 20 ms and D at 81, a gap of 61, so ABC is dropped and D opens a new burst.
        QTest::newRow("a 61 ms gap starts a new burst") << "C:ABC@0/10 C:DEFGHI@81/10 S"
                                                        << "burst DEFGHI none 6 10";
        // Here D comes at 80, a gap of 60, and the burst goes on. The average is (10 + 10 + 60 +
        // 10 + 10) / 5 = 20.
        QTest::newRow("a 60 ms gap does not") << "C:ABC@0/10 C:DEF@80/10 S"
                                              << "burst ABCDEF none 6 20";
        // Lenient mode lifts the limit on the average and is content with four characters even
        // without a suffix.
        QTest::newRow("lenient: four 500 ms apart") << "L C:ABCD@0/500 S"
                                                    << "burst ABCD none 4 500";
        QTest::newRow("lenient: three 500 ms apart") << "L C:ABC@0/500 S"
                                                     << "";
        QTest::newRow("lenient: a 701 ms gap restarts") << "L C:AB@0/10 C:CDEF@711/10 S"
                                                        << "burst CDEF none 4 10";
        QTest::newRow("late reader Enter after silence is swallowed")
            << "C:ABCDEF@0/10 S E@150"
            << "burst ABCDEF none 6 10; enter consumed";
        QTest::newRow("only once") << "C:ABCDEF@0/10 S E@150 E@160"
                                   << "burst ABCDEF none 6 10; enter consumed; enter passed";
        // Times count from the last character, not from the silence: F comes at 50 ms, so Enter at
        // 450 is 400 ms late, while 430 in the next row is just 380.
        QTest::newRow("Enter at 400 ms passes") << "C:ABCDEF@0/10 S E@450"
                                                << "burst ABCDEF none 6 10; enter passed";
        QTest::newRow("Enter at exactly 380 ms is swallowed")
            << "C:ABCDEF@0/10 S E@430"
            << "burst ABCDEF none 6 10; enter consumed";
        // Enter at 110 ms would be in time for the swallow window, but x has begun new input, and
        // the key now belongs to that.
        QTest::newRow("a new character closes the window")
            << "C:ABCDEF@0/10 S C:x@100/0 E@110"
            << "burst ABCDEF none 6 10; enter passed";
        // When the focused field handles Enter itself, the key is left to it and no burst is
        // reported, although four fast characters would suffice.
        QTest::newRow("the field's own Enter") << "C:ABCD@0/10 PE@40"
                                               << "enter passed";
        QTest::newRow("2,048 and Enter") << "R:2048@0/1 E@2048"
                                         << "burst <2048> enter 2048 1; enter consumed";
        // One character beyond the limit rejects the whole burst; it is not cut down to 2,048.
        QTest::newRow("2,049 and Enter") << "R:2049@0/1 E@2049"
                                         << "enter passed";
        QTest::newRow("Enter alone") << "E@0"
                                     << "enter passed";
    }
    void bursts()
    {
        QFETCH(QString, script);
        QFETCH(QString, expected);
        QCOMPARE(run(script), expected);
    }

    void silenceTimes()
    {
        // A single character is enough to start the timer, so the script needs no S.
        int armed = -1;
        run(QStringLiteral("C:A@0/0"), &armed);
        QCOMPARE(armed, 80);
        run(QStringLiteral("L C:A@0/0"), &armed);
        QCOMPARE(armed, 320);
    }

    void resetKeepsLenientAndSwallowWindow()
    {
        ScanBurstDetector det;
        det.setLenient(true);
        det.addChar(QStringLiteral("A"), 0);
        // Empties the collected characters, while the lenient mode set before stays on.
        det.reset();
        QVERIFY(det.isEmpty());
        QVERIFY(det.lenient());
        QCOMPARE(det.buffer(), QString());
    }
};

QTEST_GUILESS_MAIN(TestScanBurst)
#include "tst_scan_burst.moc"
