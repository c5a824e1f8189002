#include "test_support.h"
#include "viewer_fixtures.h"

#include "viewers/viewer_files.h"
#include "viewers/viewer_sheets.h"

#include <QTest>

#include <cmath>
#include <limits>

namespace {

QString cellText(const SheetTab &tab, int row, int col)
{
    const std::optional<SheetCell> *cell = tab.at(row, col);
    return cell && *cell ? (*cell)->text : QString();
}

bool cellNumeric(const SheetTab &tab, int row, int col)
{
    const std::optional<SheetCell> *cell = tab.at(row, col);
    return cell && *cell && (*cell)->numeric;
}

const char *const kMainNs = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A worksheet part whose sheetData is `rows`.
QByteArray worksheet(const QByteArray &rows, const QByteArray &before = {})
{
    return QByteArray("<worksheet xmlns=\"") + kMainNs + "\">" + before + "<sheetData>" + rows +
           "</sheetData></worksheet>";
}

// The fixture workbook with one visible sheet whose data is `rows`.
QByteArray oneSheet(const QByteArray &rows, const QByteArray &workbookPr = {})
{
    const QByteArray book =
        QByteArray("<workbook xmlns=\"") + kMainNs +
        "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
        workbookPr +
        "<sheets><sheet name=\"Only\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
    return vfix::package(
        QStringLiteral("workbook"),
        {{"xl/workbook.xml", book}, {"xl/worksheets/sheet1.xml", worksheet(rows)}});
}

} // namespace

class TstViewerSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workbookSheetsAndCells()
    {
        const SheetRead read = readXlsx(vfix::package(QStringLiteral("workbook")));
        QVERIFY2(read.ok(), qPrintable(read.error));
        // The hidden sheet, the chart sheet and the sheet without its part are left out; the
        // unnamed sheet after one visible sheet is Sheet2.
        QCOMPARE(read.tabs.size(), 2);
        QCOMPARE(read.tabs.at(0).name, QStringLiteral("Values"));
        QCOMPARE(read.tabs.at(1).name, QStringLiteral("Sheet2"));
        QVERIFY(read.tabs.at(1).isEmpty());

        const SheetTab &tab = read.tabs.at(0);
        QCOMPARE(tab.rows.size(), 5); // rows 1 and 3, row 2 empty between, then 4 and 5
        QCOMPARE(tab.cols, 200);      // GR is kept, GS is cut
        QVERIFY(tab.truncatedCols);
        QVERIFY(!tab.truncatedRows);
        for (const auto &row : tab.rows)
            QCOMPARE(row.size(), 200);
        QVERIFY(std::none_of(tab.rows.at(1).cbegin(), tab.rows.at(1).cend(),
                             [](const auto &c) { return c.has_value(); }));

        const struct {
            int row, col;
            const char *text;
            bool numeric;
        } cases[] = {
            {0, 0, "Item", false},
            {0, 1, "Portão lateral", false},
            {0, 2, "", false},
            {0, 3, "two runs", false},
            {0, 4, "FALSE", false},
            {0, 5, "#DIV/0!", false},
            {0, 6, "Item!", false},
            {0, 7, "東京", false},
            {0, 8, "", false},
            {2, 0, "42", true},
            {2, 1, "12.5%", true},
            {2, 2, "2024-01-01 12:00", true},
            {2, 3, "18:00", true},
            {2, 4, "2024-01-01", true},
            {2, 5, "1900-02-28", true},
            {2, 6, "1900-03-01", true},
            {2, 7, "1899-12-31", true},
            {2, 8, "0.3", true},
            {2, 9, "1e+15", true},
            // Cells without references fill the row from A; custom formats.
            {3, 0, "3.5", true},
            {3, 1, "2024-01-01", true},
            {3, 2, "50%", true},
            {3, 3, "7", true},
            {3, 4, "18:00", true},
            {3, 5, "1.5", true},
            // An overflowing row number counts as absent: the row after the previous one.
            {4, 199, "199", true},
        };
        for (const auto &c : cases) {
            QCOMPARE(cellText(tab, c.row, c.col), QString::fromUtf8(c.text));
            QCOMPARE(cellNumeric(tab, c.row, c.col), c.numeric);
        }
        // Stored widths by zero-based column: min 3 to max 5 sets C, D and E.
        QCOMPARE(tab.colWidths.value(0), 2.0);
        QCOMPARE(tab.colWidths.value(1), 100.0);
        for (int col : {2, 3, 4})
            QCOMPARE(tab.colWidths.value(col), 20.0);
        QVERIFY(!tab.colWidths.contains(5));
    }

    void workbookRowsAndSystems()
    {
        const SheetRead gap = readXlsx(oneSheet("<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                                "<row r=\"3\"><c r=\"B3\"><v>3</v></c></row>"));
        QCOMPARE(gap.tabs.value(0).rows.size(), 3);
        QCOMPARE(gap.tabs.value(0).cols, 2);

        const SheetRead far =
            readXlsx(oneSheet("<row r=\"6000\"><c r=\"A6000\"><v>1</v></c></row>"));
        QVERIFY(far.ok());
        QVERIFY(far.tabs.at(0).isEmpty());
        QVERIFY(far.tabs.at(0).truncatedRows);

        // The first row past the cap ends the walk: a later row is not looked at whatever its
        // index, and what follows is not even parsed (the mismatched end tag would fail it).
        const SheetRead stop = readXlsx(oneSheet("<row r=\"1\"><c><v>1</v></c></row>"
                                                 "<row r=\"5001\"><c><v>2</v></c></row>"
                                                 "<row r=\"2\"><c><v>3</v></c></row>"
                                                 "<row r=\"3\"><c><v>4</v></c></rowx>"));
        QVERIFY(stop.ok());
        QCOMPARE(stop.tabs.value(0).rows.size(), 1);
        QVERIFY(stop.tabs.value(0).truncatedRows);

        const SheetRead mac = readXlsx(
            oneSheet("<row><c s=\"4\"><v>0</v></c></row>", "<workbookPr date1904=\"true\"/>"));
        QCOMPARE(cellText(mac.tabs.value(0), 0, 0), QStringLiteral("1904-01-01"));

        // Numbers that overflow or fall below 1 count as absent and never crash the read.
        const SheetRead odd = readXlsx(
            oneSheet("<row r=\"0\"><c r=\"A0\"><v>1</v></c><c r=\"ZZZZ1\"><v>2</v></c></row>"
                     "<row r=\"-5\"><c r=\"$B$99999999\"><v>3</v></c></row>"));
        QVERIFY(odd.ok());
        QCOMPARE(cellText(odd.tabs.at(0), 0, 0), QStringLiteral("1"));
        QCOMPARE(cellText(odd.tabs.at(0), 0, 1), QStringLiteral("2"));
        QCOMPARE(cellText(odd.tabs.at(0), 1, 0), QStringLiteral("3"));
    }

    void sharedTextsFromAHugeTable()
    {
        // 300,000 plain entries with odd ones between them: rich runs with properties and a
        // phonetic run, a prefixed entry, an empty one, comments, CDATA, entities and a '>' in
        // an attribute value. Three rows use entries near the start, the middle and the end.
        QByteArray table = QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<sst xmlns=\"") +
                           kMainNs + "\" xmlns:x=\"" + kMainNs + "\" count=\"300006\">";
        table.reserve(12'000'000);
        auto plain = [&](int from, int to) {
            for (int i = from; i < to; ++i)
                table += "<si><t>entry " + QByteArray::number(i) + "</t></si>";
        };
        plain(0, 150000);
        table += "<si><r><rPr><b/><sz val=\"11\"/></rPr><t>Tubo </t></r><r><t "
                 "xml:space=\"preserve\">50 &amp; 60</t></r><rPh sb=\"0\" eb=\"1\"><t>tsu</t>"
                 "</rPh><phoneticPr fontId=\"1\"/></si>";                                 // 150000
        table += "<!-- <si><t>not an entry</t></si> --><x:si><x:t>prefixed</x:t></x:si>"; // 150001
        table += "<si/>";                                                                 // 150002
        table += "<si><t><![CDATA[</si><b>]]></t></si>";                                  // 150003
        table += "<si><t a=\"x>y\">quoted &lt;gt&gt;</t></si>";                           // 150004
        table += "<?note <si>?><si><t>東京</t></si>";                                     // 150005
        plain(150006, 300006);
        table += "</sst>";
        // A line break written as CR LF reads as one line feed, as the XML reader makes it.
        table.replace("<si><t>entry 8</t></si>", "<si><t>two\r\nlines</t></si>");
        auto c = [](const char *ref, int index) {
            return QByteArray("<c r=\"") + ref + "\" t=\"s\"><v>" + QByteArray::number(index) +
                   "</v></c>";
        };
        const QByteArray rows = "<row r=\"1\">" + c("A1", 299999 + 6) + c("B1", 0) +
                                c("C1", 150000) + "</row>" + "<row r=\"2\">" + c("A2", 150001) +
                                c("B2", 150002) + c("C2", 150003) + c("D2", 8) + "</row>" +
                                "<row r=\"3\">" + c("A3", 150004) + c("B3", 150005) +
                                c("C3", 300006) + c("D3", 7) + c("E3", 7) + "</row>";
        const QByteArray book =
            QByteArray("<workbook xmlns=\"") + kMainNs +
            "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"Only\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        const QByteArray bytes = vfix::package(QStringLiteral("workbook"),
                                               {{"xl/workbook.xml", book},
                                                {"xl/worksheets/sheet1.xml", worksheet(rows)},
                                                {"xl/sharedStrings.xml", table}});
        const SheetRead read = readXlsx(bytes);
        QVERIFY2(read.ok(), qPrintable(read.error));
        const SheetTab &tab = read.tabs.at(0);
        QCOMPARE(tab.rows.size(), 3);
        // The empty entry and the index past the table's end leave their cells empty.
        QCOMPARE(tab.cols, 5);
        const struct {
            int row, col;
            const char *text;
        } cases[] = {
            {0, 0, "entry 300005"},
            {0, 1, "entry 0"},
            {0, 2, "Tubo 50 & 60"},
            {1, 0, "prefixed"},
            {1, 1, ""},
            {1, 2, "</si><b>"},
            {1, 3, "two\nlines"},
            {2, 0, "quoted <gt>"},
            {2, 1, "東京"},
            {2, 2, ""},
            {2, 3, "entry 7"},
            {2, 4, "entry 7"},
        };
        for (const auto &cell : cases) {
            QCOMPARE(cellText(tab, cell.row, cell.col), QString::fromUtf8(cell.text));
            QVERIFY(!cellNumeric(tab, cell.row, cell.col));
        }
        QVERIFY(!tab.at(1, 1)->has_value());
        QVERIFY(!tab.at(2, 2)->has_value());

        // An entry a kept cell uses that is not well formed fails the workbook.
        QByteArray broken = table;
        broken.replace("<si><t>entry 7</t></si>", "<si><t>entry 7</si>");
        const SheetRead bad = readXlsx(vfix::package(QStringLiteral("workbook"),
                                                     {{"xl/workbook.xml", book},
                                                      {"xl/worksheets/sheet1.xml", worksheet(rows)},
                                                      {"xl/sharedStrings.xml", broken}}));
        QCOMPARE(bad.error, QStringLiteral("bad_file"));
    }

    void workbookFailures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("code");
        QByteArray compound = QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(512, '\0');
        QTest::newRow("password-protected") << compound << "encrypted";
        QTest::newRow("seven compound bytes")
            << QByteArray::fromHex("D0CF11E0A1B11A") << "bad_file";
        QTest::newRow("no zip") << QByteArray("PK\x03\x04 damaged") << "bad_file";
        QTest::newRow("no workbook part")
            << vfix::package(QStringLiteral("workbook"), {}, {QStringLiteral("xl/workbook.xml")})
            << "bad_file";
        const QByteArray hiddenOnly =
            QByteArray("<workbook xmlns=\"") + kMainNs +
            "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
            "<sheets><sheet name=\"S\" state=\"veryHidden\" r:id=\"rId1\"/></sheets></workbook>";
        QTest::newRow("only a hidden sheet")
            << vfix::package(QStringLiteral("workbook"), {{"xl/workbook.xml", hiddenOnly}})
            << "bad_file";
        QTest::newRow("malformed worksheet")
            << vfix::package(QStringLiteral("workbook"),
                             {{"xl/worksheets/sheet1.xml", "<worksheet><sheetData>"}})
            << "bad_file";
        const QByteArray entities = "<?xml version=\"1.0\"?><!DOCTYPE lolz [<!ENTITY lol "
                                    "\"lol\"><!ENTITY lol2 \"&lol;&lol;&lol;&lol;\">]>"
                                    "<sst "
                                    "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/"
                                    "main\"><si><t>&lol2;</t></si></sst>";
        QTest::newRow("entity definitions")
            << vfix::package(QStringLiteral("workbook"), {{"xl/sharedStrings.xml", entities}})
            << "bad_file";
        QByteArray deep;
        for (int i = 0; i < 5000; ++i)
            deep += "<a>";
        QTest::newRow("deep nesting")
            << vfix::package(QStringLiteral("workbook"), {{"xl/styles.xml", "<styleSheet>" + deep}})
            << "bad_file";

        // A worksheet that says 1 KB and inflates past 40 MiB.
        const QByteArray bomb = worksheet(QByteArray(), QByteArray(41 * 1024 * 1024, ' '));
        QTest::newRow("inflates past its size")
            << vfix::withDeclaredSize(
                   vfix::package(QStringLiteral("workbook"), {{"xl/worksheets/sheet1.xml", bomb}}),
                   "xl/worksheets/sheet1.xml", 1024)
            << "too_big";
        QTest::newRow("declares more than 40 MiB")
            << vfix::withDeclaredSize(vfix::package(QStringLiteral("workbook")),
                                      "xl/worksheets/sheet1.xml", 41 * 1024 * 1024)
            << "too_big";
        QByteArray sheets;
        for (int i = 0; i < 2000; ++i)
            sheets += "<sheet name=\"S" + QByteArray::number(i) + "\" r:id=\"rId1\"/>";
        const QByteArray many = QByteArray("<workbook xmlns=\"") + kMainNs +
                                "\" "
                                "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "relationships\"><sheets>" +
                                sheets + "</sheets></workbook>";
        QTest::newRow("2,000 sheet parts")
            << vfix::package(QStringLiteral("workbook"), {{"xl/workbook.xml", many}}) << "too_big";
    }
    void workbookFailures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, code);
        const SheetRead read = readXlsx(bytes);
        QCOMPARE(read.error, code);
        QVERIFY(read.tabs.isEmpty());
    }

    void backgroundReadKeepsTheCode()
    {
        QFuture<SheetRead> future =
            readXlsxInBackground(QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(64, '\0'));
        future.waitForFinished();
        QCOMPARE(future.result().error, QStringLiteral("encrypted"));
        QFuture<SheetRead> good = readXlsxInBackground(vfix::package(QStringLiteral("workbook")));
        good.waitForFinished();
        QCOMPARE(good.result().tabs.size(), 2);
    }

    void formatKinds_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("kind");
        QTest::newRow("14") << 14 << ""
                            << "date";
        QTest::newRow("22") << 22 << ""
                            << "date time";
        QTest::newRow("20") << 20 << ""
                            << "time";
        QTest::newRow("46") << 46 << ""
                            << "time";
        QTest::newRow("10") << 10 << ""
                            << "percent";
        QTest::newRow("general") << 0 << ""
                                 << "";
        QTest::newRow("[Red]0.00") << 164 << "[Red]0.00"
                                   << "";
        QTest::newRow("yyyy/mm/dd") << 164 << "yyyy/mm/dd"
                                    << "date";
        QTest::newRow("0%") << 164 << "0%"
                            << "percent";
        QTest::newRow("escaped d") << 164 << "\\d0"
                                   << "";
        QTest::newRow("mm:ss") << 164 << "mm:ss"
                               << "time";
        QTest::newRow("month alone") << 164 << "mm"
                                     << "";
        QTest::newRow("quoted") << 164 << "0\" days\""
                                << "";
        QTest::newRow("General text") << 164 << "General;\"h\""
                                      << "";
    }
    void formatKinds()
    {
        QFETCH(int, id);
        QFETCH(QString, code);
        QFETCH(QString, kind);
        const SheetFormat format = sheetFormatKind(id, code);
        QStringList flags;
        if (format.date)
            flags << "date";
        if (format.time)
            flags << "time";
        if (format.percent)
            flags << "percent";
        QCOMPARE(flags.join(u' '), kind);
    }

    void numberTextSwitchesToAnExponentAtItsBoundaries_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("1.5e-6 fixed") << 1.5e-6 << "0.0000015";
        QTest::newRow("-1.5e-6 fixed") << -1.5e-6 << "-0.0000015";
        QTest::newRow("1e-6 fixed") << 1e-6 << "0.000001";
        QTest::newRow("1.5e-7 exponent") << 1.5e-7 << "1.5e-7";
        QTest::newRow("-1.5e-7 exponent") << -1.5e-7 << "-1.5e-7";
        QTest::newRow("1e-7 exponent") << 1e-7 << "1e-7";
        QTest::newRow("just under 1e-6 rounds up") << 9.9999999999999999e-7 << "0.000001";
        QTest::newRow("e14 fixed") << 123456789012345.6 << "123456789012346";
        QTest::newRow("1.5e15 exponent") << 1.5e15 << "1.5e+15";
        QTest::newRow("rounds into e15") << 999999999999999.9 << "1e+15";
        QTest::newRow("1.23e-10") << 1.23e-10 << "1.23e-10";
    }
    void numberTextSwitchesToAnExponentAtItsBoundaries()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(sheetNumberText(value), text);
    }

    void numbersShowAsTheirValues()
    {
        // However a number is written, it shows as the text of the value it reads as; in a
        // percentage style as the value times 100 to 12 significant digits. Writings that are
        // no number show as written.
        const char *const writings[] = {"12.5",
                                        "-0.5",
                                        "0012.50",
                                        "0.000001",
                                        "0.0000015",
                                        "0.00000015",
                                        "0.1",
                                        "-0.25",
                                        "123456789012345.6",
                                        "12345678901234.5",
                                        "99999999999999.99",
                                        "3.14159265358979",
                                        "3.141592653589793",
                                        "1e5",
                                        "+1.5",
                                        ".5",
                                        "-.25",
                                        "7.",
                                        "5.000",
                                        "-0",
                                        "00000000000000000000000000000000000000001.5",
                                        "1234567890123456789.5",
                                        "0.30000000000000004",
                                        "1.5x",
                                        "--1",
                                        "1.2.3",
                                        "-",
                                        "0.57",
                                        "0.125"};
        QByteArray rows;
        int row = 0;
        for (const char *written : writings) {
            ++row;
            rows += "<row r=\"" + QByteArray::number(row) + "\"><c><v>" + written +
                    "</v></c><c s=\"1\"><v>" + written + "</v></c></row>";
        }
        const SheetRead read = readXlsx(oneSheet(rows));
        QVERIFY2(read.ok(), qPrintable(read.error));
        row = 0;
        for (const char *written : writings) {
            const QString text = QString::fromLatin1(written);
            bool ok = false;
            const double value = text.trimmed().toDouble(&ok);
            const QString plain = ok ? sheetNumberText(value) : text;
            const QString percent =
                ok ? sheetNumberText(QString::number(value * 100, 'g', 12).toDouble()) + u'%'
                   : text;
            QCOMPARE(cellText(read.tabs.at(0), row, 0), plain);
            QCOMPARE(cellNumeric(read.tabs.at(0), row, 0), ok);
            QCOMPARE(cellText(read.tabs.at(0), row, 1), percent);
            ++row;
        }
    }

    void numbersDatesAndReferences()
    {
        QCOMPARE(sheetNumberText(42), QStringLiteral("42"));
        QCOMPARE(sheetNumberText(-7), QStringLiteral("-7"));
        QCOMPARE(sheetNumberText(0.1 + 0.2), QStringLiteral("0.3"));
        QCOMPARE(sheetNumberText(1e15), QStringLiteral("1e+15"));
        QCOMPARE(sheetNumberText(1.5e-9), QStringLiteral("1.5e-9"));
        QCOMPARE(sheetNumberText(-1234.5678), QStringLiteral("-1234.5678"));
        QCOMPARE(sheetNumberText(std::numeric_limits<double>::infinity()),
                 QStringLiteral("Infinity"));
        QCOMPARE(sheetDateText(false, false, true, 45292.5), QStringLiteral("2024-01-01 12:00"));
        QCOMPARE(sheetDateText(false, false, true, 0.75), QStringLiteral("18:00"));
        QCOMPARE(sheetDateText(true, true, false, 0), QStringLiteral("1904-01-01"));
        QCOMPARE(sheetDateText(false, true, false, -1), QStringLiteral("-1"));
        QCOMPARE(sheetDateText(false, true, false, 2958466), QStringLiteral("2958466"));
        QCOMPARE(sheetDateText(false, true, false, 2958465), QStringLiteral("9999-12-31"));
        QCOMPARE(sheetDateText(false, false, true, 45292.99999),
                 QStringLiteral("2024-01-01 23:59"));
        QCOMPARE(sheetDateText(false, false, true, 45292.999999999),
                 QStringLiteral("2024-01-02 00:00"));
        QCOMPARE(sheetDateText(false, false, false, 45292.75), QStringLiteral("2024-01-01"));
        QCOMPARE(sheetDateText(true, false, true, 1.25), QStringLiteral("1904-01-02 06:00"));
        QCOMPARE(sheetCellRef(u"$B$12"), std::optional(std::pair{11, 1}));
        QCOMPARE(sheetCellRef(u" aa1 "), std::optional(std::pair{0, 26}));
        QVERIFY(!sheetCellRef(u"A0"));
        QVERIFY(!sheetCellRef(u"ABCD1"));
        QVERIFY(!sheetCellRef(u"A12345678"));
        QCOMPARE(sheetCellRef(u"zz0009999999"), std::nullopt);
        QCOMPARE(sheetCellRef(u"$ZZZ$9999999"), std::optional(std::pair{9999998, 18277}));
        QCOMPARE(sheetCellRef(u"a$007"), std::optional(std::pair{6, 0}));
        for (const char16_t *bad :
             {u"", u"$", u"1A", u"A", u"A$", u"$$A1", u"A1$", u"A-1", u"\u00c11", u"A\u0661"})
            QVERIFY2(!sheetCellRef(bad), qPrintable(QString::fromUtf16(bad)));
        const std::pair<int, const char *> names[] = {{0, "A"},    {25, "Z"},   {26, "AA"},
                                                      {199, "GR"}, {701, "ZZ"}, {702, "AAA"}};
        for (const auto &[index, name] : names) {
            QCOMPARE(sheetColumnName(index), QString::fromLatin1(name));
            QCOMPARE(sheetCellRef(QString::fromLatin1(name) + u'1')->second, index);
        }
    }

    void csvDelimiters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QString>("delimiter");
        QTest::newRow("semicolons") << "a;b;c\nd;e;f\n"
                                    << "csv"
                                    << ";";
        QTest::newRow("commas in quotes") << "\"1,2,3\";x;y\n"
                                          << "csv"
                                          << ";";
        QTest::newRow("tie goes to comma") << "a,b;c,d;e"
                                           << "csv"
                                           << ",";
        QTest::newRow("none") << "plain"
                              << "csv"
                              << ",";
        QTest::newRow("pipes") << "a|b|c"
                               << "csv"
                               << "|";
        QTest::newRow("tsv with commas") << "a,b,c,d\te"
                                         << "tsv"
                                         << "\t";
    }
    void csvDelimiters()
    {
        QFETCH(QString, text);
        QFETCH(QString, ext);
        QFETCH(QString, delimiter);
        QCOMPARE(QString(sheetGuessDelimiter(text, ext)), delimiter);
    }

    void csvFieldsAndRows()
    {
        const SheetTab tab =
            readCsv(QString(QChar(0xFEFF)) +
                        QStringLiteral("name;qty\r\n\"multi\nline \"\"quoted\"\"\";\"12\"\r\n"
                                       "\"ab\"cd;x\"y\r\n\r\nlast;;;\n\n\n"),
                    QStringLiteral("csv"), QStringLiteral("parts.csv"));
        QCOMPARE(tab.name, QStringLiteral("parts.csv"));
        QCOMPARE(tab.rows.size(), 5);
        QCOMPARE(cellText(tab, 0, 0), QStringLiteral("name"));
        QCOMPARE(cellText(tab, 1, 0), QStringLiteral("multi\nline \"quoted\""));
        QCOMPARE(cellText(tab, 1, 1), QStringLiteral("12"));
        QVERIFY(!cellNumeric(tab, 1, 1)); // quoted
        QCOMPARE(cellText(tab, 2, 0), QStringLiteral("abcd"));
        QCOMPARE(cellText(tab, 2, 1), QStringLiteral("x\"y"));
        QVERIFY(tab.rows.at(3).isEmpty());
        QCOMPARE(tab.rows.at(4).size(), 1); // empty fields at the end dropped
        QCOMPARE(tab.cols, 2);
        QVERIFY(tab.colWidths.isEmpty());

        const SheetTab lf = readCsv(QStringLiteral("a,b\nc,d\n"), QStringLiteral("csv"), {});
        const SheetTab crlf = readCsv(QStringLiteral("a,b\r\nc,d\r\n"), QStringLiteral("csv"), {});
        QCOMPARE(lf.rows.size(), 2);
        for (int r = 0; r < 2; ++r)
            for (int c = 0; c < 2; ++c)
                QCOMPARE(cellText(crlf, r, c), cellText(lf, r, c));
        const SheetTab unbalanced =
            readCsv(QStringLiteral("\"open,\nrest"), QStringLiteral("csv"), {});
        QCOMPARE(cellText(unbalanced, 0, 0), QStringLiteral("open,\nrest"));
        QVERIFY(readCsv(QStringLiteral("\n\r\n\n"), QStringLiteral("csv"), {}).isEmpty());
    }

    void csvNumbers()
    {
        const QStringList numeric = {"12", "-3.5", "1,5", "1,234,567.89", " 7 ", "+0"};
        const QStringList text = {"1.234,5", ".5", "1e3", "12,34,56", "7a"};
        const QString line = (numeric + text).join(u'\t') + u'\t' + QStringLiteral("\"12\"");
        const SheetTab tab = readCsv(line, QStringLiteral("tsv"), {});
        for (int i = 0; i < numeric.size(); ++i)
            QVERIFY2(cellNumeric(tab, 0, i), qPrintable(numeric.at(i)));
        for (int i = 0; i < text.size() + 1; ++i)
            QVERIFY2(!cellNumeric(tab, 0, int(numeric.size()) + i),
                     qPrintable(cellText(tab, 0, int(numeric.size()) + i)));
        QCOMPARE(cellText(tab, 0, 4), QStringLiteral(" 7 "));
    }

    void csvLimits()
    {
        QString exact;
        for (int i = 0; i < ksheet::kMaxRows; ++i)
            exact += QStringLiteral("%1\n").arg(i);
        const SheetTab full = readCsv(exact, QStringLiteral("csv"), {});
        QCOMPARE(full.rows.size(), ksheet::kMaxRows);
        QVERIFY(!full.truncatedRows);
        const SheetTab over =
            readCsv(exact + QStringLiteral("one more\n"), QStringLiteral("csv"), {});
        QCOMPARE(over.rows.size(), ksheet::kMaxRows);
        QVERIFY(over.truncatedRows);

        QStringList fields;
        for (int i = 0; i < 250; ++i)
            fields << QString::number(i);
        const SheetTab wide = readCsv(fields.join(u','), QStringLiteral("csv"), {});
        QCOMPARE(wide.cols, ksheet::kMaxCols);
        QVERIFY(wide.truncatedCols);
        QCOMPARE(cellText(wide, 0, 199), QStringLiteral("199"));
    }
};

QTEST_GUILESS_MAIN(TstViewerSheets)
#include "tst_viewer_sheets.moc"
