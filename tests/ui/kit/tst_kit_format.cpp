/*
 * Checks the exact text that the kit's formatting functions give for money, decimals, durations,
 * dates, badge counts and button labels. Tables of inputs feed slots that make one call and
 * compare the result, and two date tests stand alone. The functions take plain values and return
 * strings, so no row depends on another. No widget is made, which is why the main without a GUI is
 * enough.
 */
#include "ui/kit/format.h"

#include <QDate>
#include <QTest>

#include <cmath>
#include <limits>

class TstKitFormat : public QObject {
    Q_OBJECT
private slots:
    // Amounts are rounded to whole yen with halves going away from zero: 2.5 gives 3 and -2.5
    // gives -3, while -1500.4 gives -1,500. By default the minus sign stands before the yen sign.
    void yen_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("grouped") << 1234567.0 << QStringLiteral("¥1,234,567");
        QTest::newRow("negative rounds toward the nearer") << -1500.4 << QStringLiteral("-¥1,500");
        QTest::newRow("half away from zero") << 2.5 << QStringLiteral("¥3");
        QTest::newRow("negative half") << -2.5 << QStringLiteral("-¥3");
        QTest::newRow("three digits") << 999.0 << QStringLiteral("¥999");
        QTest::newRow("zero") << 0.0 << QStringLiteral("¥0");
        // The sign is decided after rounding: -0.4 becomes 0 and must not show as "-¥0".
        QTest::newRow("rounds to zero without a sign") << -0.4 << QStringLiteral("¥0");
        QTest::newRow("four digits") << 1000.0 << QStringLiteral("¥1,000");
        // NaN and infinity have no digits to group and show as a dash. kYenCents answers both with
        // "¥0" instead, so swapping one function for the other changes what a screen shows for
        // them.
        QTest::newRow("nan") << std::nan("") << QStringLiteral("—");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QStringLiteral("—");
        // 1e30 does not fit in 64 bits, and converting such a double to an integer unchecked is
        // undefined in C++. The result is held at 2^64 - 1, the number in this row, and the
        // negative row has the same limit with a sign.
        QTest::newRow("beyond 64 bits saturates")
            << 1e30 << QStringLiteral("¥18,446,744,073,709,551,615");
        QTest::newRow("negative beyond 64 bits")
            << -1e30 << QStringLiteral("-¥18,446,744,073,709,551,615");
    }
    void yen()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(kYen(amount), text);
    }

    void yenSignAfter_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << -1234567.0 << QStringLiteral("¥-1,234,567");
        QTest::newRow("half rounds away") << 1234.5 << QStringLiteral("¥1,235");
        QTest::newRow("negative under a half is zero") << -0.4 << QStringLiteral("¥0");
        // Grouping must count digits, not characters. With the sign counted, "-999" would be four
        // long and come out as "-,999".
        QTest::newRow("three digits, no comma after the sign") << -999.0 << QStringLiteral("¥-999");
        QTest::newRow("zero") << 0.0 << QStringLiteral("¥0");
    }
    void yenSignAfter()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(kYen(amount, KYenSign::AfterYen), text);
    }

    // Cents appear when the amount is not whole, and then with two digits: 1500.5 gives
    // "1,500.50", while -20 has no decimals.
    void yenCents_data()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("text");
        QTest::newRow("whole") << 1234567.0 << QStringLiteral("¥1,234,567");
        QTest::newRow("half") << 1500.5 << QStringLiteral("¥1,500.50");
        QTest::newRow("negative") << -20.0 << QStringLiteral("-¥20");
        QTest::newRow("negative cents") << -0.25 << QStringLiteral("-¥0.25");
        // Whether cents are shown depends on the amount before rounding. 1234.999 is not whole, so
        // it rounds to 1235.00 and keeps both zeros, whereas a whole 1000 shows none. Rounding the
        // cents apart from the whole part would leave 1,234 with 100 cents.
        QTest::newRow("cents round with the whole part") << 1234.999 << QStringLiteral("¥1,235.00");
        QTest::newRow("three digits") << 999.0 << QStringLiteral("¥999");
        QTest::newRow("four digits") << 1000.0 << QStringLiteral("¥1,000");
        QTest::newRow("nan") << std::nan("") << QStringLiteral("¥0");
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity()
                                  << QStringLiteral("¥0");
    }
    void yenCents()
    {
        QFETCH(double, amount);
        QFETCH(QString, text);
        QCOMPARE(kYenCents(amount), text);
    }

    // Keeps at most two decimals and drops trailing zeros, so 12.10 gives "12.1". Unlike in
    // kYenCents, the zeros go even when rounding produced them.
    void groupedDecimal_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("one decimal") << 1234.5 << QStringLiteral("1,234.5");
        QTest::newRow("whole") << 1000.0 << QStringLiteral("1,000");
        QTest::newRow("three digits") << 999.0 << QStringLiteral("999");
        QTest::newRow("millions") << 1234567.0 << QStringLiteral("1,234,567");
        QTest::newRow("two decimals at most") << 1234.567 << QStringLiteral("1,234.57");
        // 999.999 rounds to 1000.00 first and is grouped afterwards. Grouping the unrounded whole
        // part, 999, would miss the comma.
        QTest::newRow("rounds up into the whole part") << 999.999 << QStringLiteral("1,000");
        QTest::newRow("trailing zero dropped") << 12.10 << QStringLiteral("12.1");
        QTest::newRow("zero") << 0.0 << QStringLiteral("0");
        QTest::newRow("negative") << -1234.5 << QStringLiteral("-1,234.5");
        QTest::newRow("what rounds to zero has no sign") << -0.001 << QStringLiteral("0");
        QTest::newRow("nan") << std::nan("") << QStringLiteral("0");
    }
    void groupedDecimal()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(kGroupedDecimal(value), text);
    }

    // From 60 on, the text splits into hours and a rest padded to two digits: 61 = 1 x 60 + 1
    // gives "1h 01min". A rest of zero is left out, and hours do not turn into days, so 6000 = 100
    // x 60 gives "100h". Negative input is held at zero.
    void minutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("45") << 45 << QStringLiteral("45 min");
        QTest::newRow("60") << 60 << QStringLiteral("1h");
        QTest::newRow("61") << 61 << QStringLiteral("1h 01min");
        QTest::newRow("135") << 135 << QStringLiteral("2h 15min");
        QTest::newRow("negative as zero") << -5 << QStringLiteral("0 min");
        QTest::newRow("59") << 59 << QStringLiteral("59 min");
        QTest::newRow("many hours") << 6000 << QStringLiteral("100h");
    }
    void minutes()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(kMinutes(minutes), text);
    }

    // The text is cut by position, not parsed as a date: year at characters 0 to 3, month at 5 to
    // 6, day at 8 to 9, and in the first row the time at 11 to 15. The year is left out when it
    // equals the one passed in, 2026 here. Text under ten characters comes back trimmed and
    // otherwise unchanged.
    void shortDateTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("result");
        QTest::newRow("this year with time") << "2026-03-05T14:30:00"
                                             << "03/05 14:30";
        QTest::newRow("other year") << "2025-12-31"
                                    << "2025/12/31";
        // The first ten characters are enough for the date, but what follows is no full hour and
        // minute, so the time is dropped.
        QTest::newRow("12 characters, no time") << "2026-03-05 9"
                                                << "03/05";
        QTest::newRow("too short") << "2026-03"
                                   << "2026-03";
        QTest::newRow("trimmed") << "  2026-01-02 08:09  "
                                 << "01/02 08:09";
        // Length counts after trimming: 11 characters come in and 9 remain, too few for a date.
        QTest::newRow("nine chars trimmed") << " 123456789 "
                                            << "123456789";
        QTest::newRow("empty") << ""
                               << "";
        // Long enough to be cut although it is no such date: characters 0 to 3, 5 to 6 and 8 to 9
        // are joined with slashes. The first four are not "2026", so they stay. Positions count
        // QChars; UTF-8 byte offsets would land inside a character.
        QTest::newRow("non-ascii") << "二〇二六年三月五日の午後"
                                   << "二〇二六/三月/日の";
    }
    void shortDateTime()
    {
        QFETCH(QString, text);
        QFETCH(QString, result);
        QCOMPARE(kShortDateTime(text, 2026), result);
    }

    // An emoji takes two UTF-16 units, so these eight make 16. A cut at units 5 to 6 takes the
    // second half of one pair and the first half of the next. The test asks for some text back,
    // not for a particular one.
    void shortDateTimeCutsSurrogatePairsSafely()
    {
        QVERIFY(!kShortDateTime(QStringLiteral("😀😀😀😀😀😀😀😀"), 2026).isEmpty());
    }

    // Without a year argument the current year applies. The input is built from today's date, so
    // the expected text holds in any year.
    void shortDateTimeUsesTheCurrentYear()
    {
        const QString year = QString::number(QDate::currentDate().year());
        QCOMPARE(kShortDateTime(year + QStringLiteral("-07-08")), QStringLiteral("07/08"));
    }

    // Zero and below give an empty text; 99 is the last count shown as it is, and 100 already
    // gives "99+".
    void countBadge_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << QString();
        QTest::newRow("negative") << -3 << QString();
        QTest::newRow("99") << 99 << QStringLiteral("99");
        QTest::newRow("100") << 100 << QStringLiteral("99+");
    }
    void countBadge()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(kCountBadgeText(count), text);
    }

    // Qt buttons take a single & as the mark of a shortcut key and draw && as one &. Every & is
    // doubled, also one already in a pair: "A && B" holds two and needs four to show as typed.
    void plainButtonText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("label");
        QTest::newRow("none") << QStringLiteral("Save") << QStringLiteral("Save");
        QTest::newRow("inside") << QStringLiteral("P&D") << QStringLiteral("P&&D");
        QTest::newRow("doubled") << QStringLiteral("A && B") << QStringLiteral("A &&&& B");
        QTest::newRow("last") << QStringLiteral("R&") << QStringLiteral("R&&");
        QTest::newRow("empty") << QString() << QString();
    }
    void plainButtonText()
    {
        QFETCH(QString, typed);
        QFETCH(QString, label);
        QCOMPARE(kPlainButtonText(typed), label);
    }
};

QTEST_GUILESS_MAIN(TstKitFormat)
#include "tst_kit_format.moc"
