/*
 * Checks how KSseLineReader cuts a byte stream into lines, whatever the line ends and wherever the
 * chunks break. The table cases go through run(), which turns the delivered lines and the broken
 * state into one string to compare; the other tests drive feed(), pending() and reset() directly.
 * A reader breaks on malformed UTF-8 or on a line above 64 KiB, and a broken one refuses further
 * input until reset().
 */
#include "test_support.h"

#include "core/sse_line_reader.h"

namespace {

// Feeds the chunks (separated by "|" in `chunks`) and answers the lines joined by "/", then
// "#broken" when the reader broke.
QString run(const QList<QByteArray> &chunks)
{
    KSseLineReader reader;
    QStringList lines;
    for (const QByteArray &chunk : chunks) {
        // Returning true asks for the next line, so only a broken reader cuts the output short.
        reader.feed(chunk, [&lines](QByteArrayView line) {
            lines << QString::fromUtf8(line);
            return true;
        });
    }
    QString out = lines.join(u'/');
    if (reader.broken())
        out += QStringLiteral("#broken");
    return out;
}

} // namespace

class TestSseLineReader : public QObject {
    Q_OBJECT
private slots:
    void splitsLines_data()
    {
        QTest::addColumn<QList<QByteArray>>("chunks");
        QTest::addColumn<QString>("expected");
        QTest::newRow("lf") << QList<QByteArray>{"a\nb\n"} << "a/b";
        QTest::newRow("cr") << QList<QByteArray>{"a\rb\r"} << "a/b";
        QTest::newRow("crlf") << QList<QByteArray>{"a\r\nb\r\n"} << "a/b";
        // The CR already ends "a"; the LF opening the next chunk belongs to it. Counted as a line
        // end of its own it would give "a//b".
        QTest::newRow("crlf split over chunks") << QList<QByteArray>{"a\r", "\nb\n"} << "a/b";
        QTest::newRow("cr then a new line") << QList<QByteArray>{"a\r", "b\n"} << "a/b";
        // LF, CRLF and CR end three empty lines, and three empty strings joined have two slashes.
        QTest::newRow("blank lines") << QList<QByteArray>{"\n\r\n\r"} << "//";
        QTest::newRow("line over three chunks")
            << QList<QByteArray>{"ev", "ent: x", "\n"} << "event: x";
        QTest::newRow("unfinished line kept") << QList<QByteArray>{"a\nb"} << "a";
        // The two bytes of "é" arrive apart, so a chunk that ends inside a character must not
        // count as malformed.
        QTest::newRow("utf-8 split inside a character")
            << QList<QByteArray>{"caf\xc3", "\xa9\n"} << "café";
        QTest::newRow("malformed utf-8")
            << QList<QByteArray>{"ok\n", "bad\xff\n", "later\n"} << "ok#broken";
        QTest::newRow("overlong form") << QList<QByteArray>{"\xc0\xaf\n"} << "#broken";
        QTest::newRow("surrogate") << QList<QByteArray>{"\xed\xa0\x80\n"} << "#broken";
        QTest::newRow("truncated at the end of a line")
            << QList<QByteArray>{"\xe3\x81\n"} << "#broken";
        QTest::newRow("line at the cap")
            << QList<QByteArray>{QByteArray(64 * 1024, 'x') + "\n"} << QString(64 * 1024, u'x');
        QTest::newRow("line over the cap in one chunk")
            << QList<QByteArray>{QByteArray(64 * 1024 + 1, 'x') + "\nnext\n"} << "#broken";
        // 40 + 30 = 70 KiB with no line end: the cap applies to the unfinished line, before any
        // terminator arrives.
        QTest::newRow("line over the cap across chunks")
            << QList<QByteArray>{QByteArray(40 * 1024, 'x'), QByteArray(30 * 1024, 'x')}
            << "#broken";
    }
    void splitsLines()
    {
        QFETCH(QList<QByteArray>, chunks);
        QFETCH(QString, expected);
        QCOMPARE(run(chunks), expected);
    }

    void oneByteAtATime()
    {
        const QByteArray stream = ": hi\r\nevent: data_translation\r\ndata: {}\r\n\r\nid: 7\rx\n";
        QList<QByteArray> bytes;
        for (const char c : stream)
            bytes << QByteArray(1, c);
        QCOMPARE(run(bytes), QStringLiteral(": hi/event: data_translation/data: {}//id: 7/x"));
    }

    void overflowReleasesTheLine()
    {
        KSseLineReader reader;
        const auto noop = [](QByteArrayView) { return true; };
        QVERIFY(reader.feed(QByteArray(60 * 1024, 'x'), noop));
        QCOMPARE(reader.pending(), 60 * 1024);
        // 60 + 8 = 68 KiB passes the 64 KiB cap; the held bytes are dropped at once, as pending()
        // shows.
        QVERIFY(!reader.feed(QByteArray(8 * 1024, 'x'), noop));
        QCOMPARE(reader.pending(), 0);
        // Even a short valid line is refused while the reader is broken.
        QVERIFY(!reader.feed("more\n", noop));
        reader.reset();
        QVERIFY(reader.feed("fresh\n", noop));
    }

    void stopFromTheCallback()
    {
        KSseLineReader reader;
        QStringList seen;
        QVERIFY(!reader.feed("a\nb\nc\n", [&seen](QByteArrayView line) {
            seen << QString::fromUtf8(line);
            // False on the second line stops the reader before "c"; feed() then answers false as
            // well, so broken() is what tells a stop from an error.
            return seen.size() < 2;
        }));
        QCOMPARE(seen, QStringList({"a", "b"}));
        QVERIFY(!reader.broken());
    }
};

QTEST_GUILESS_MAIN(TestSseLineReader)
#include "tst_sse_line_reader.moc"
