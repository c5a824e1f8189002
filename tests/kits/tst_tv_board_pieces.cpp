// The TV boards kit's small pieces: readers, colours, the Japan clock, the pager, icons and
// avatar initials.
#include "../support/test_support.h"

#include "core/json_read.h"
#include "kits/tv_boards/pieces.h"

#include <QTest>
#include <QTimeZone>

// Checks the kit's small helpers, mostly by running one short check over a table of named rows: a
// `_data` slot fills the table and the slot of the same name fetches each row. The rows lean
// towards bad input, because these helpers are expected to answer with a fallback (a default
// colour, zero, a circle, "?") instead of failing. The kit clock is the one piece of shared state
// that the slots change through the kit, and it is put back after each of them.
class TstTvBoardPieces : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this after every test function and every data row, so a fixed clock set by one
    // slot cannot reach the next.
    void cleanup() { tvb::setClock({}); }

    void hexColors_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        QTest::newRow("lower case") << "#0f766e"
                                    << "#0f766e";
        QTest::newRow("blanks, no hash") << " 0F766E "
                                         << "#0f766e";
        // One digit short is enough to get the default blue; the five digits are not padded or
        // read as a shorter form.
        QTest::newRow("five digits") << "#0F766"
                                     << "#2563eb";
        QTest::newRow("empty") << ""
                               << "#2563eb";
        QTest::newRow("not hex") << "#ZZZZZZ"
                                 << "#2563eb";
    }
    void hexColors()
    {
        QFETCH(QString, text);
        QFETCH(QString, colour);
        // QColor::name() gives lower-case "#rrggbb", so the expected colours must be written in
        // lower case even where the input is not.
        QCOMPARE(tvb::hexColor(text).name(), colour);
    }

    void numbers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<double>("value");
        QTest::newRow("empty text") << QByteArray("\"\"") << 0.0;
        QTest::newRow("null") << QByteArray("null") << 0.0;
        QTest::newRow("letters") << QByteArray("\"abc\"") << 0.0;
        QTest::newRow("true") << QByteArray("true") << 0.0;
        QTest::newRow("text 3") << QByteArray("\"3\"") << 3.0;
        QTest::newRow("text 1e3") << QByteArray("\"1e3\"") << 1000.0;
        QTest::newRow("number") << QByteArray("12.5") << 12.5;
        // 1e999 is beyond the range of a double; it has to read as 0 and not as infinity.
        QTest::newRow("huge text") << QByteArray("\"1e999\"") << 0.0;
        QTest::newRow("padded text") << QByteArray("\" 3.5 \"") << 3.5;
        QTest::newRow("whole number") << QByteArray("-7") << -7.0;
        QTest::newRow("a list") << QByteArray("[5]") << 0.0;
        QTest::newRow("a map") << QByteArray("{\"a\":5}") << 0.0;
    }
    void numbers()
    {
        QFETCH(QByteArray, json);
        QFETCH(double, value);
        // The parse result is dereferenced unchecked, so each row must hold valid JSON; that is
        // why the empty text is written as two quote characters and not as no bytes.
        const kjson::Value parsed = *kjson::parse(json);
        QCOMPARE(kjson::real(&parsed), value);
    }

    void readers()
    {
        const kjson::Value list = *kjson::parse("[1,{\"a\":1},\"x\"]");
        // Of the three elements only the map is kept; the number and the text are dropped without
        // an error.
        QCOMPARE(kjson::objects(&list).size(), 1);
        const kjson::Value object = *kjson::parse("{\"a\":1}");
        QVERIFY(kjson::objects(&object).isEmpty());
        QCOMPARE(tvb::two(5), QString("05"));
        // Two digits is a minimum width: 5 is padded, while 123 passes through uncut.
        QCOMPARE(tvb::two(123), QString("123"));
        QCOMPARE(kjson::textOrJson(nullptr), QString());
        const kjson::Value number = *kjson::parse("42");
        QCOMPARE(kjson::textOrJson(&number), QString("42"));
    }

    void pager_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("pages");
        QTest::addColumn<QList<int>>("starts"); // for ticks 0, 1, 2, 3
        // 7 items by 3 need 3 pages. The last page starts at 7 - 3 = 4 and not at 6, so it stays
        // full and shows item 4 again after page two's 3, 4, 5. Tick 3 wraps to the start.
        QTest::newRow("7 by 3") << 7 << 3 << 3 << QList<int>{0, 3, 4, 0};
        QTest::newRow("none") << 0 << 3 << 1 << QList<int>{0, 0, 0, 0};
        QTest::newRow("2 by 5") << 2 << 5 << 1 << QList<int>{0, 0, 0, 0};
        // The page count stops at 999 even though 10000 items would need 10000 pages.
        QTest::newRow("10000 by 1") << 10000 << 1 << 999 << QList<int>{0, 1, 2, 3};
    }
    void pager()
    {
        QFETCH(int, count);
        QFETCH(int, size);
        QFETCH(int, pages);
        QFETCH(QList<int>, starts);
        const tvb::Pager pager{count, size};
        QCOMPARE(pager.pages(), pages);
        for (int tick = 0; tick < starts.size(); ++tick)
            QCOMPARE(int(pager.start(tick)), starts[tick]);
        QCOMPARE(pager.start(pages), pager.start(0));
        // Ticks wrap in both directions. A plain % in C++ would leave -1 negative, so this row
        // guards the step back from the first page to the last.
        QCOMPARE(pager.start(-1), pager.start(pages - 1));
    }

    void icons()
    {
        QCOMPARE(tvb::faIcon("fas fa-truck-fast").glyph->codepoint, char32_t(0xF48B));
        QCOMPARE(tvb::faIcon("fa-nope").circle(), true);
        QCOMPARE(tvb::faIcon("").circle(), true);
        const tvb::BoardIcon shield = tvb::faIcon("fas fa-shield-halved");
        QVERIFY(shield.glyph);
        QCOMPARE(shield.glyph->codepoint, char32_t(0xF3ED));
    }

    void initials_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("initial");
        QTest::newRow("blank") << "  "
                               << "?";
        QTest::newRow("two words") << "blue team"
                                   << "B";
        // "e" followed by U+0301 is two code points but one visible letter; the initial must keep
        // the mark while it is upper-cased.
        QTest::newRow("combining mark")
            << QString::fromUtf8("e\xCC\x81mile") << QString::fromUtf8("E\xCC\x81");
        QTest::newRow("japanese") << QString::fromUtf8("田中") << QString::fromUtf8("田");
    }
    void initials()
    {
        QFETCH(QString, name);
        QFETCH(QString, initial);
        QCOMPARE(tvb::initial(name), initial);
    }

    void japanClock()
    {
        // Puts the process in a zone far from Japan, so that a clock reading local time would show
        // 10:30 on the 7th and fail below.
        qputenv("TZ", "America/New_York");
        tvb::setClock([] {
            return QDateTime(QDate(2025, 3, 7), QTime(15, 30), Qt::UTC).toMSecsSinceEpoch();
        });
        const QDateTime jst = tvb::jstNow();
        // 15:30 UTC plus nine hours is 00:30 on the next day, so the date and the weekday (6,
        // Saturday) must move along with the hour.
        QCOMPARE(jst.date(), QDate(2025, 3, 8));
        QCOMPARE(jst.time(), QTime(0, 30));
        QCOMPARE(jst.date().dayOfWeek(), 6);
    }
};

QTEST_MAIN(TstTvBoardPieces)
#include "tst_tv_board_pieces.moc"
