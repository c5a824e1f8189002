/*
 * Checks the text side of scanning: scanNormalize with its cleaning steps, the helpers for reader
 * configuration codes, late characters, visible controls and trimming, and the reading of the
 * ScanTable that holds the limits and keyboard layouts. Most tests are tables of input and
 * expected output. The main cases come from the built-in table itself, and the edge rows add
 * limits and the order of the cleaning steps.
 */
#include "test_support.h"

#include "core/json.h"
#include "core/scan_normalize.h"
#include "core/scan_table.h"

class TestScanNormalize : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The table ships its own vectors; reading them from the compiled-in document keeps the
    // table and this test from drifting apart.
    void shippedCases_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("layout");
        const std::optional<kjson::Value> doc = kjson::parse(ScanTable::builtInJson());
        QVERIFY(doc);
        const kjson::Array *cases = kjson::arr(kjson::at(*doc, "cases"));
        QVERIFY(cases);
        // The count is fixed so that a shortened or partly read document cannot pass unnoticed;
        // adding a case to the table means raising it here.
        QCOMPARE(cases->size(), size_t(21));
        int i = 0;
        for (const kjson::Value &row : *cases) {
            const QStringList parts = kjson::strings(&row);
            QCOMPARE(parts.size(), 3);
            // The running number keeps row names distinct when two inputs share their first 40
            // characters. The input goes in through %s, so a percent sign in it is not taken as a
            // format, and scanVisible makes control characters printable.
            QTest::addRow("%d %s", ++i, qPrintable(scanVisible(parts[0]).left(40)))
                << parts[0] << parts[1] << parts[2];
        }
    }
    void shippedCases()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QFETCH(QString, layout);
        // Called with the text alone, so the suffix, source and speed checked below are the
        // defaults for a read without burst data.
        const ScanRead read = scanNormalize(input);
        QCOMPARE(read.text, output);
        QCOMPARE(read.layout, layout);
        QCOMPARE(read.raw, input);
        QCOMPARE(read.suffix, QStringLiteral("none"));
        QCOMPARE(read.source, QStringLiteral("hid"));
        QCOMPARE(read.msPerChar, 0.0);
    }

    void edges_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        // 2,048 + 1 characters. Beyond the limit the text comes back untouched, so even the
        // control character stays; the next row is exactly 2,048 long and loses it.
        const QString longInput = QString(2048, u'A') + QChar(0x02);
        QTest::newRow("2,049 characters unchanged, control included") << longInput << longInput;
        QTest::newRow("2,048 characters are normalised")
            << QString(2047, u'A') + QChar(0x02) << QString(2047, u'A');
        // The result of a replacement is not searched again: "&amp;" becomes "&", and the "&lt;"
        // formed by that stays as it is.
        QTest::newRow("entities in one pass") << "&amp;lt;"
                                              << "&lt;";
        QTest::newRow("entity in capitals stays") << "a&AMP;b"
                                                  << "a&AMP;b";
        QTest::newRow("all entities") << "&quot;x&#39;&#039;&apos;&lt;&gt;"
                                      << "\"x'''<>";
        // Two quotes are a pair around nothing and leave an empty text, whereas a single quote
        // further down has no partner and stays.
        QTest::newRow("only quotes") << "\"\""
                                     << "";
        QTest::newRow("only apostrophes") << "''"
                                          << "";
        QTest::newRow("one quote stays") << "\""
                                         << "\"";
        // Trimming has to follow the removal of quotes, since the inner spaces only reach the ends
        // once the quotes are gone.
        QTest::newRow("quotes, then trim") << "\" S-1 \""
                                           << "S-1";
        // Decoding goes two rounds deep: %252F becomes %2F and then a slash. A third level, as in
        // the next row, leaves the whole input as it was rather than half decoded.
        QTest::newRow("slash encoded twice") << "%252F"
                                             << "/";
        QTest::newRow("slash encoded three times") << "%25252F"
                                                   << "%25252F";
        QTest::newRow("incomplete escape") << "%2"
                                           << "%2";
        // An escape that is not hexadecimal stays as text and does not undo the valid one before
        // it.
        QTest::newRow("non-hex after a decoded slash") << "%2F%zz"
                                                       << "/%zz";
        // A plus is kept, unlike in form encoding, where it would stand for a space.
        QTest::newRow("plus stays") << "a+b%3Dc"
                                    << "a+b=c";
        // The three escapes are the UTF-8 bytes of one character, so bytes must be gathered before
        // they are converted.
        QTest::newRow("decoded bytes as UTF-8") << "%E3%83%9D%2F" << QString::fromUtf8("ポ/");
        QTest::newRow("broken UTF-8 becomes U+FFFD") << "%FF%2F" << QString(QChar(0xFFFD)) + "/";
        QTest::newRow("emoji keeps its pair")
            << QString::fromUtf8("😀%2F") << QString::fromUtf8("😀/");
        QTest::newRow("full-width with ideographic space")
            << QString::fromUtf8("ＡＢ\u3000１") << "AB 1";
        // One kana is enough to leave the full-width letters alone, as they may then be real
        // Japanese text.
        QTest::newRow("full-width beside kana stays")
            << QString::fromUtf8("ＡＢポ") << QString::fromUtf8("ＡＢポ");
        QTest::newRow("only other white space stays")
            << QString::fromUtf8("\u00A0x") << QString::fromUtf8("\u00A0x");
        QTest::newRow("AIM only at the start") << "S]Q1"
                                               << "S]Q1";
    }
    void edges()
    {
        QFETCH(QString, input);
        QFETCH(QString, output);
        QCOMPARE(scanNormalize(input).text, output);
    }

    void configCodes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("config");
        // A configuration code is one character repeated at least 16 times; spaces around it do
        // not count.
        QTest::newRow("16 times") << QString(16, u'A') << true;
        QTest::newRow("15 times") << QString(15, u'A') << false;
        QTest::newRow("with spaces around") << "  " + QString(20, u'7') + " " << true;
        QTest::newRow("two characters") << QString(15, u'A') + "B" << false;
        // 16 emoji take 32 UTF-16 units and 8 take 16. The two rows together show that characters
        // are counted, not units.
        QTest::newRow("16 emoji are 16 characters") << QString::fromUtf8("😀").repeated(16) << true;
        QTest::newRow("8 emoji are not") << QString::fromUtf8("😀").repeated(8) << false;
    }
    void configCodes()
    {
        QFETCH(QString, text);
        QFETCH(bool, config);
        QCOMPARE(scanIsReaderConfigCode(text), config);
    }

    // A reader's last characters can reach the field after the burst was taken. The longest ending
    // that field and raw share is cut from the field: "ABC23" and "S-123" share "23", which leaves
    // "ABC".
    void lateTail_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("raw");
        QTest::addColumn<QString>("after"); // "=" unchanged
        QTest::newRow("two late characters go") << "ABC23"
                                                << "S-123"
                                                << "ABC";
        QTest::newRow("one character that is the whole field") << "3"
                                                               << "S-123"
                                                               << "";
        // One shared character may be chance, so it goes only when it is the whole field.
        QTest::newRow("one matching character after others stays") << "AB3"
                                                                   << "S-123"
                                                                   << "=";
        QTest::newRow("whole burst") << "S-123"
                                     << "S-123"
                                     << "";
        QTest::newRow("empty field") << ""
                                     << "S-123"
                                     << "=";
        // The emoji is two UTF-16 units but a single match, and with x before it that is too
        // little for a cut.
        QTest::newRow("emoji count as one")
            << QString::fromUtf8("x😀") << QString::fromUtf8("a😀") << "=";
    }
    void lateTail()
    {
        QFETCH(QString, field);
        QFETCH(QString, raw);
        QFETCH(QString, after);
        const std::optional<QString> cut = scanLateTailCut(field, raw);
        // No cut and a cut down to nothing are different answers, so the missing value is shown as
        // "=" and the empty text stays empty.
        QCOMPARE(cut.value_or(QStringLiteral("=")), after);
    }

    void visibleControls()
    {
        QCOMPARE(scanVisible(QStringLiteral("A\u0002B")), QStringLiteral("A<02>B"));
        QCOMPARE(scanVisible(QStringLiteral("x\r\x7f")), QStringLiteral("x<0D><7F>"));
        // Angle brackets already in the text are not escaped, so the output is for display and
        // cannot be turned back.
        QCOMPARE(scanVisible(QStringLiteral("<b>x</b>")), QStringLiteral("<b>x</b>"));
    }

    void trimOnlyTheSixCharacters()
    {
        // Space, tab, line feed, carriage return, vertical tab and NUL go. The ideographic space
        // is not among them, so it stays and only the space after it is removed.
        QCOMPARE(scanTrim(QString::fromUtf8(" \t\n\r\v") + QChar(0) + "x" + QChar(0x3000) + " "),
                 QString("x") + QChar(0x3000));
    }

    void tableReadsTolerantly()
    {
        // These are the limits that the scripts in tst_scan_burst.cpp are built around, such as 6
        // and 4 characters, 35, 60 and 80 ms; a change to the table affects both tests.
        const ScanTable built = ScanTable::shared();
        QCOMPARE(built.minChars(), 6);
        QCOMPARE(built.minCharsSuffix(), 4);
        QCOMPARE(built.maxAvgGapMs(), 35.0);
        QCOMPARE(built.resetGapMs(), 60.0);
        QCOMPARE(built.silenceEndMs(), 80);
        QCOMPARE(built.maxLen(), 2048);
        QVERIFY(built.aimPrefix());
        QStringList names;
        for (const ScanLayout &layout : built.layouts())
            names << layout.name;
        QCOMPARE(names, QStringList({"us_on_jis", "jis_on_us", "us_on_abnt2"}));

        // A fraction is cut, so 7.9 gives 7. A number written as a string or null falls back to
        // the default, an empty aim_prefix switches that step off, and a map key of two characters
        // is left out, which leaves one entry.
        const ScanTable odd = ScanTable::fromJson(
            R"({"burst": {"min_chars": 7.9, "max_len": "9", "silence_end_ms": null},
                "aim_prefix": "", "layouts": {"z": {"map": {"a": "b", "ab": "c"}}}})");
        QCOMPARE(odd.minChars(), 7);
        QCOMPARE(odd.maxLen(), 2048);
        QCOMPARE(odd.silenceEndMs(), 80);
        QVERIFY(!odd.aimPrefix());
        QCOMPARE(odd.layouts().size(), size_t(1));
        QCOMPARE(odd.layouts()[0].map.size(), 1);
        QVERIFY(odd.layouts()[0].detect.isEmpty());

        // An array at the top level is valid JSON but no table: the limits take their defaults and
        // there are no layouts.
        const ScanTable broken = ScanTable::fromJson("[1, 2]");
        QCOMPARE(broken.minChars(), 6);
        QVERIFY(broken.layouts().empty());
    }
};

QTEST_GUILESS_MAIN(TestScanNormalize)
#include "tst_scan_normalize.moc"
