/*
 * Builds PDFs from page models and pictures and reads them back with poppler's command-line tools,
 * so most checks rest on what a separate reader finds in the finished file. A model reaches the
 * writer in one of two ways: through a sample driver in its own process, or by a direct call to
 * KPagePdf::build whose bytes are then saved to disk. Both ways put their files in one temporary
 * directory shared by the tests. Text limits, file names and header strings are compared without a
 * PDF, and the last test follows the document registry while pages are pushed on navigators. The
 * poppler tools are started by bare name, so they have to be on the PATH.
 */
#include "test_support.h"

#include "core/json.h"
#include "desktop/desk_print.h"
#include "desktop/page_pdf.h"
#include "shell/services.h"
#include "ui/runtime/navigator.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

/// Runs a poppler tool on a file and returns its standard output.
QString poppler(const QString &tool, const QStringList &args)
{
    QProcess process;
    process.start(tool, args);
    // A failure comes back as text instead of stopping the test. The caller's comparison then
    // fails and can show the tool's own error output, and infoField finds no field in it, which
    // turns a page count into 0. The exit code is read after the wait has succeeded, since it
    // means nothing for a process that is still running.
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Picks one value from pdfinfo's "Name:   value" lines; "Pages:          3" gives "3". A missing
// field gives an empty string. The name goes into the pattern unescaped, so pass plain words.
QString infoField(const QString &info, const QString &field)
{
    // Multiline mode lets ^ and $ match at line ends; without it the pattern could match just the
    // first line of the output.
    const QRegularExpression re(QStringLiteral("^%1:\\s*(.*)$").arg(field),
                                QRegularExpression::MultilineOption);
    return re.match(info).captured(1).trimmed();
}

// The parse result is dereferenced unchecked, so pass a literal that holds a JSON object.
kjson::Object model(const char *json)
{
    return kjson::parse(QByteArray(json))->as_object();
}

/// A table block of `columns` columns ("c0"…) with `rows` rows of `cell`.
kjson::Object table(int columns, int rows, const QString &cell = QStringLiteral("x"))
{
    kjson::Array cols;
    // Column 0 is a text column and the others are numeric: three columns give c0 as text, c1 and
    // c2 as numbers, headed "Col 0" to "Col 2".
    for (int c = 0; c < columns; ++c)
        cols.push_back(kjson::Object{{"key", kjson::jstr(QStringLiteral("c%1").arg(c))},
                                     {"label", kjson::jstr(QStringLiteral("Col %1").arg(c))},
                                     {"kind", c == 0 ? "text" : "number"}});
    kjson::Array list;
    for (int r = 0; r < rows; ++r) {
        kjson::Object cells;
        // The cells use the same keys as the columns above, which ties each value to its column.
        for (int c = 0; c < columns; ++c)
            cells[kjson::jstr(QStringLiteral("c%1").arg(c)).c_str()] = kjson::jstr(cell);
        list.push_back(kjson::Object{{"cells", std::move(cells)}});
    }
    return kjson::Object{
        {"type", "table"}, {"columns", std::move(cols)}, {"rows", std::move(list)}};
}

} // namespace

// The temporary directory lives as long as the test object, so paths handed out by drive and
// writeBytes stay readable through all the test functions.
class TstPagePdf : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    /// Writes `model` through the sample driver and returns the PDF's path.
    QString drive(const kjson::Object &m, const QString &title = QStringLiteral("Orders"))
    {
        // Counts the calls across all tests and data rows. It is raised once per call, for the
        // input name, and reused for the output, so the first call pairs model1.json with
        // page1.pdf.
        static int n = 0;
        const QString in = m_dir.filePath(QStringLiteral("model%1.json").arg(++n));
        const QString out = m_dir.filePath(QStringLiteral("page%1.pdf").arg(n));
        QFile file(in);
        file.open(QIODevice::WriteOnly);
        file.write(kjson::serialize(m));
        // Closed before the driver starts: it reads the file from another process and would miss
        // bytes still held in this one's buffer.
        file.close();
        QProcess driver;
        // The driver is expected beside the test executable and takes the model file, the title
        // and the output path, in that order.
        driver.start(QCoreApplication::applicationDirPath() + QStringLiteral("/brisel-pdf-sample"),
                     {in, title, out});
        driver.waitForFinished(60000);
        if (driver.exitCode() != 0)
            qWarning().noquote() << driver.readAllStandardError();
        // An empty path stands for a failed driver run; callers check for it before they hand the
        // path to poppler.
        return driver.exitCode() == 0 ? out : QString();
    }

    // Saves a PDF built in this process so that poppler can open it. The counter is separate from
    // drive's, and the "bytes" prefix keeps the names apart. The file is flushed and closed as the
    // function returns, before the caller can use the path.
    QString writeBytes(const QByteArray &pdf)
    {
        static int n = 0;
        const QString path = m_dir.filePath(QStringLiteral("bytes%1.pdf").arg(++n));
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(pdf);
        return path;
    }

private slots:

    // ---- the page model laid out ---------------------------------------------------------

    void paperFollowsTheWidestTable_data()
    {
        // A row carries its blocks as JSON text, which the test parses back, so the data table
        // needs no types beyond Qt's own.
        QTest::addColumn<QByteArray>("blocks");
        QTest::addColumn<QString>("size");
        const auto blocks = [](const kjson::Value &v) { return kjson::serialize(kjson::Array{v}); };
        // Seven columns are the first count that turns the paper: 842 x 595 points is A4 on its
        // side, 595 x 842 is A4 upright.
        QTest::newRow("7 columns") << blocks(table(7, 2)) << "842 x 595 pts (A4)";
        QTest::newRow("6 columns") << blocks(table(6, 2)) << "595 x 842 pts (A4)";
        // The wide table sits two levels down, so the search for the widest table has to descend
        // through both the stack and the grid.
        QTest::newRow("7 inside a grid inside a stack")
            << blocks(kjson::Object{
                   {"type", "stack"},
                   {"blocks", kjson::Array{kjson::Object{{"type", "grid"},
                                                         {"blocks", kjson::Array{table(7, 1)}}}}}})
            << "842 x 595 pts (A4)";
        // With no table to measure, the paper stays upright.
        QTest::newRow("no blocks") << QByteArray("[]") << "595 x 842 pts (A4)";
    }
    void paperFollowsTheWidestTable()
    {
        QFETCH(QByteArray, blocks);
        QFETCH(QString, size);
        kjson::Object m{{"title", "Orders"}, {"blocks", *kjson::parse(blocks)}};
        const QString pdf = drive(m);
        QVERIFY(!pdf.isEmpty());
        const QString info = poppler(QStringLiteral("pdfinfo"), {pdf});
        // pdfinfo adds "(A4)" itself when the size matches that paper, so one string checks both
        // the paper and its orientation.
        QCOMPARE(infoField(info, QStringLiteral("Page size")), size);
        QCOMPARE(infoField(info, QStringLiteral("Creator")), QStringLiteral("BRISEL"));
        QCOMPARE(infoField(info, QStringLiteral("Title")), QStringLiteral("Orders"));
    }

    // Puts many kinds of block in one model and looks for their words in the extracted text. It
    // compares content, not position, so a change of layout that keeps the words does not break
    // it.
    void contentComesBackAsText()
    {
        // One character more than the limit of 700, the shortest value that gets cut.
        const QString long701 = QString(701, QLatin1Char('f'));
        kjson::Object m = model(R"({
            "title": "Pedidos de março",
            "subtitle": "Linha 2",
            "notice": {"text": "Valores provisórios"},
            "pagination": {"page": 2, "pages": 3},
            "blocks": [
                {"type": "table", "title": "Sem linhas", "columns": [{"key": "a", "label": "A"}], "rows": []},
                {"type": "text", "title": "Notas", "body": "第3ラインの騒音について\n\n  second paragraph  "},
                {"type": "kpis", "items": [{"label": "Total", "value": 12}, {"label": "Abertos", "value": 3}]},
                {"type": "cards", "items": [{"badge": {}, "meta": [["Qty", 3]], "title": "Card"}]},
                {"type": "chart", "title": "Only a heading"}
            ]})");
        kjson::Array fields{kjson::Object{{"label", "Head"}, {"value", "v"}},
                            kjson::Object{{"label", "Long"}, {"value", kjson::jstr(long701)}}};
        // The long field is appended as the sixth block because its value is computed and cannot
        // stand in the literal above.
        m["blocks"].as_array().push_back(
            kjson::Object{{"type", "fields"}, {"items", std::move(fields)}});
        const QString pdf = drive(m);
        QVERIFY(!pdf.isEmpty());
        // Radical-looking CJK glyphs may come back as their Kangxi radicals: compare in NFKC.
        const QString raw = poppler(QStringLiteral("pdftotext"),
                                    {QStringLiteral("-raw"), pdf, QStringLiteral("-")});
        const QString text = raw.normalized(QString::NormalizationForm_KC);
        // "Orders" is drive's default title, not the title in the model. The time is that of the
        // run, so the pattern checks its shape and not its value.
        QVERIFY2(QRegularExpression(
                     QStringLiteral("BRISEL · Orders · \\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d"))
                     .match(text)
                     .hasMatch(),
                 qPrintable(text.left(300)));
        // The page number is fixed but the total is not, since it depends on how the text breaks.
        // The pagination line "p. 2 / 3" cannot satisfy this, as it does not begin with 1.
        QVERIFY(QRegularExpression(QStringLiteral("\\b1 / \\d+")).match(text).hasMatch());
        // Two of these strings are not in the model as they stand: "p. 2 / 3" is put together from
        // page 2 and pages 3, and the long dash is added by the writer.
        for (const char *shown :
             {"Pedidos de março", "Linha 2", "Valores provisórios", "p. 2 / 3", "—",
              "第3ラインの騒音について", "second paragraph", "Abertos", "Only a heading"})
            QVERIFY2(text.contains(QString::fromUtf8(shown)), shown);
        // The 701-character field is cut after 700 with an ellipsis.
        QString joined = raw;
        // The long value wraps over several lines, so the breaks are removed to make it one run
        // again. This starts from the raw text because NFKC would turn the single ellipsis
        // character into three dots.
        joined.remove(QLatin1Char('\n'));
        QVERIFY(joined.contains(QString(700, QLatin1Char('f')) + QChar(0x2026)));
        // The check above would also pass for 701 letters followed by an ellipsis, as they contain
        // 700 followed by one; this one rules that out.
        QVERIFY(!joined.contains(QString(701, QLatin1Char('f'))));
        // A card with an empty badge begins its detail line with the separator.
        QVERIFY(text.contains(QStringLiteral("·  Qty: 3")) ||
                text.contains(QStringLiteral("· Qty: 3")));

        const QString fonts = poppler(QStringLiteral("pdffonts"), {pdf});
        // The first two lines of pdffonts are the column heads and a rule of dashes.
        const QStringList rows = fonts.split(QLatin1Char('\n')).mid(2);
        QVERIFY2(std::any_of(rows.cbegin(), rows.cend(),
                             [](const QString &row) {
                                 // Columns are counted from the end because a font type such as
                                 // "CID TrueType" contains a space. The last five words are emb,
                                 // sub, uni and the two numbers of the object ID, so in "F CID
                                 // TrueType Identity-H yes yes yes 12 0" the word at 9 - 5 = 4
                                 // says that the font is embedded. The size check skips the empty
                                 // last line.
                                 const QStringList cols = row.simplified().split(QLatin1Char(' '));
                                 return cols.size() > 4 && cols.at(cols.size() - 5) == u"yes";
                             }),
                 qPrintable(fonts));
    }

    // minPages is a lower bound, since the exact count depends on the fonts and line heights of
    // the machine.
    void awkwardModelsStillGiveAPdf_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("minPages");
        // This row and the next two put the wrong JSON kind where the writer reads a number, a
        // text, an object or an array. They must still end in a PDF of at least one page.
        QTest::newRow("pages as text")
            << QByteArray(R"({"pagination":{"page":2,"pages":"3"}})") << 1;
        QTest::newRow("pages not a number")
            << QByteArray(R"({"pagination":{"page":2,"pages":"many"}})") << 1;
        QTest::newRow("notice and blocks of the wrong kind")
            << QByteArray(R"({"notice":"x","pagination":[1],"blocks":{"type":"text"}})") << 1;
        QString cell(700, QLatin1Char('w'));
        // Spaces go in at 100, 201, 302, 403, 504 and 605, which leaves six words of 100 letters
        // and a last one of 94. The cell keeps its 700 characters, as many as KPagePdf::cap leaves
        // whole.
        for (int i = 100; i < 700; i += 101)
            cell[i] = QLatin1Char(' ');
        QTest::newRow("20 columns of 700-character cells")
            << kjson::serialize(kjson::Object{{"blocks", kjson::Array{table(20, 4, cell)}}}) << 2;
        // One cell far taller than a page (140 lines): broken across pages.
        QString tall;
        // 140 times the five characters of "line" and its newline is 700, again the longest text
        // that cap leaves uncut.
        for (int i = 0; i < 140; ++i)
            tall += QStringLiteral("line\n");
        QTest::newRow("a row taller than a page")
            << kjson::serialize(kjson::Object{{"blocks", kjson::Array{table(2, 1, tall)}}}) << 3;
        // Twenty pages for 2,000 rows means 100 rows to a page at the most.
        QTest::newRow("2,000 rows")
            << kjson::serialize(kjson::Object{{"blocks", kjson::Array{table(3, 2000)}}}) << 20;
    }
    void awkwardModelsStillGiveAPdf()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, minPages);
        // Called in this process and without a page format, so the writer picks the paper itself.
        const QByteArray pdf =
            KPagePdf::build(kjson::parse(json)->as_object(), QStringLiteral("BRISEL"));
        QVERIFY(pdf.startsWith("%PDF"));
        const QString info = poppler(QStringLiteral("pdfinfo"), {writeBytes(pdf)});
        // If pdfinfo fails, the field is empty and toInt gives 0, which is below every minPages
        // used above.
        QVERIFY2(infoField(info, QStringLiteral("Pages")).toInt() >= minPages, qPrintable(info));
    }

    void repeatedTableHeaderOnEveryPage()
    {
        const QByteArray pdf = KPagePdf::build(
            kjson::Object{{"blocks", kjson::Array{table(2, 300)}}}, QStringLiteral("BRISEL"));
        const QString path = writeBytes(pdf);
        const int pages =
            infoField(poppler(QStringLiteral("pdfinfo"), {path}), QStringLiteral("Pages")).toInt();
        // Needed before the loop: with a count of 0 from a failed pdfinfo the loop would run no
        // checks and the test would pass.
        QVERIFY(pages >= 3);
        for (int p = 1; p <= pages; ++p) {
            // -f and -l with the same number limit the output to page p, and the last dash sends
            // it to standard output.
            const QString text =
                poppler(QStringLiteral("pdftotext"),
                        {QStringLiteral("-raw"), QStringLiteral("-f"), QString::number(p),
                         QStringLiteral("-l"), QString::number(p), path, QStringLiteral("-")});
            // The cells hold "x", so "Col 1" can come from the header row alone.
            QVERIFY2(text.contains(QStringLiteral("Col 1")), qPrintable(QString::number(p)));
            QVERIFY(text.contains(QStringLiteral("%1 / %2").arg(p).arg(pages)));
        }
    }

    void dialogFormatKeepsItsPaperAndRaisesSmallMargins()
    {
        // Letter is 8.5 x 11 inches, or 612 x 792 points. The side margins of 14.17 points are 5
        // mm, those at top and bottom 20 mm.
        const QPageLayout format(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                                 QMarginsF(14.17, 56.69, 14.17, 56.69), QPageLayout::Point);
        // Nine columns would turn the paper on its side if the writer chose it; the format passed
        // in has to win.
        const QByteArray pdf = KPagePdf::build(kjson::Object{{"blocks", kjson::Array{table(9, 1)}}},
                                               QStringLiteral("BRISEL"), format);
        const QString info = poppler(QStringLiteral("pdfinfo"), {writeBytes(pdf)});
        QVERIFY2(
            infoField(info, QStringLiteral("Page size")).startsWith(QStringLiteral("612 x 792")),
            qPrintable(info));
    }

    void textRules()
    {
        // Splits at 500 characters when there is no line break: 1234 gives 500, 500 and the
        // remaining 234.
        const QStringList pieces = KPagePdf::paragraphs(QString(1234, QLatin1Char('a')));
        QCOMPARE(pieces.size(), 3);
        QCOMPARE(pieces.at(0).size(), 500);
        QCOMPARE(pieces.at(1).size(), 500);
        QCOMPARE(pieces.at(2).size(), 234);
        // Lines are trimmed, and one that holds only spaces is dropped instead of giving an empty
        // paragraph.
        QCOMPARE(KPagePdf::paragraphs(QStringLiteral(" one \n   \ntwo")),
                 (QStringList{"one", "two"}));
        QCOMPARE(KPagePdf::cap(QString(700, QLatin1Char('v'))).size(), 700);
        // The ellipsis comes on top of the limit: 701 characters go in, and 700 plus the mark come
        // out.
        QCOMPARE(KPagePdf::cap(QString(701, QLatin1Char('v'))),
                 QString(700, QLatin1Char('v')) + QChar(0x2026));
        QCOMPARE(KPagePdf::cap(QString(201, QLatin1Char('t')), 200).size(), 201);
    }

    // ---- names, header band, picture pages -------------------------------------------------

    void fileNamesAndHeaders_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("header");
        // In the file name the slash becomes a space and the run of spaces shrinks to one; the
        // header keeps the title as typed.
        QTest::newRow("slash") << "Orders / March"
                               << "BRISEL-Orders March-20260303-0905.pdf"
                               << "BRISEL · Orders / March · 2026-03-03 09:05";
        // A title of spaces is left out together with its separator, in both strings.
        QTest::newRow("blank") << "   "
                               << "BRISEL-20260303-0905.pdf"
                               << "BRISEL · 2026-03-03 09:05";
        // The two rules part here: nothing of the title is left for the file name, but the header
        // still shows it, since it is not blank.
        QTest::newRow("only unsafe") << "/:/:"
                                     << "BRISEL-20260303-0905.pdf"
                                     << "BRISEL · /:/: · 2026-03-03 09:05";
        QTest::newRow("control and quotes") << "a\tb\"c|d\x01"
                                            << "BRISEL-a b c d-20260303-0905.pdf"
                                            << "BRISEL · a\tb\"c|d\x01 · 2026-03-03 09:05";
        // 59 letters, a space and 15 letters make 75. The expected file name ends before the
        // space, so no blank is left in front of the date, while the header keeps all 75.
        const QString t75 =
            QString(59, QLatin1Char('x')) + QStringLiteral(" ") + QString(15, QLatin1Char('y'));
        QTest::newRow("75 characters")
            << t75 << "BRISEL-" + QString(59, QLatin1Char('x')) + "-20260303-0905.pdf"
            << "BRISEL · " + t75 + " · 2026-03-03 09:05";
    }
    void fileNamesAndHeaders()
    {
        QFETCH(QString, title);
        QFETCH(QString, file);
        QFETCH(QString, header);
        const QDateTime at(QDate(2026, 3, 3), QTime(9, 5));
        QCOMPARE(KDeskPrint::fileName(title, at), file);
        QCOMPARE(KDeskPrint::header(title, at), header);
    }

    void headerBandAndPicturePages()
    {
        QImage shot(300, 200, QImage::Format_ARGB32);
        shot.fill(Qt::red);
        // 400 wide letters do not fit in 300 pixels; the band must cut the text rather than widen
        // the picture.
        const QImage banded = KDeskPrint::withHeader(shot, QString(400, QLatin1Char('W')));
        // The band adds 68 rows on top: 200 + 68 = 268.
        QCOMPARE(banded.size(), QSize(300, 268));
        // Row 67 is the last row of the band and carries its dividing line; row 150 already lies
        // in the red picture.
        QCOMPARE(banded.pixelColor(150, 67), QColor(0xE2E8F0));
        QCOMPARE(banded.pixelColor(150, 150), QColor(Qt::red));

        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        banded.save(&buffer, "PNG");
        // The same PNG is used twice, so the orientation must follow the size passed in and not
        // the shape of the picture.
        const QString wide =
            writeBytes(KDeskPrint::pdfFromPng(png, QSizeF(1200, 800), QStringLiteral("Wide")));
        const QString tall =
            writeBytes(KDeskPrint::pdfFromPng(png, QSizeF(800, 1200), QStringLiteral("Tall")));
        const QString wideInfo = poppler(QStringLiteral("pdfinfo"), {wide});
        QCOMPARE(infoField(wideInfo, QStringLiteral("Page size")),
                 QStringLiteral("842 x 595 pts (A4)"));
        QCOMPARE(infoField(wideInfo, QStringLiteral("Creator")), QStringLiteral("BRISEL Desktop"));
        QCOMPARE(infoField(wideInfo, QStringLiteral("Pages")), QStringLiteral("1"));
        QCOMPARE(infoField(poppler(QStringLiteral("pdfinfo"), {tall}), QStringLiteral("Page size")),
                 QStringLiteral("595 x 842 pts (A4)"));
    }

    void capturedPageKeepsEveryPixel()
    {
        // The captured page is an opaque PNG (no alpha channel) holding the page drawn at
        // twice its size under the band, pixel for pixel.
        QWidget page;
        page.resize(240, 140);
        auto *label = new QLabel(QStringLiteral("Pedido 1042 · Ordem de produção"), &page);
        label->move(12, 16);
        auto *tinted = new QWidget(&page);
        // The half-transparent colour has to be blended with what lies beneath it, which would
        // show a capture that loses or doubles alpha.
        tinted->setGeometry(20, 60, 120, 40);
        tinted->setStyleSheet(QStringLiteral("background: rgba(30, 90, 200, 90);"));
        page.show();
        // Waits until the window is on the screen, so that styles and sizes are settled before
        // both drawings are made.
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QImage read;
        QVERIFY(read.loadFromData(KDeskPrint::capture(&page, QStringLiteral("Pedidos")), "PNG"));
        QVERIFY(!read.hasAlphaChannel());
        QImage shot(page.size() * 2, QImage::Format_ARGB32_Premultiplied);
        shot.fill(Qt::white);
        {
            QPainter painter(&shot);
            // The painter is scaled, not the finished picture, so text is drawn at double
            // resolution as in the capture. The enclosing block ends the painter before the image
            // is read.
            painter.scale(2, 2);
            page.render(&painter, QPoint(), QRegion(),
                        QWidget::DrawWindowBackground | QWidget::DrawChildren);
        }
        // 240 x 140 doubled is 480 x 280, plus the 68 rows of the band.
        QCOMPARE(read.size(), QSize(480, 280 + 68));
        // Below the band (its clock may have turned a minute).
        QCOMPARE(read.copy(0, 68, 480, 280).convertToFormat(QImage::Format_RGB32),
                 shot.convertToFormat(QImage::Format_RGB32));
    }

    // ---- the document registry -------------------------------------------------------------

    void documentOfTheTopScreenInsideThePage()
    {
        QTemporaryDir home;
        // Declared after home, so the services are destroyed before their data directory is
        // removed.
        auto root = KServices::forTests(home.path());
        QWidget window;
        window.resize(800, 600);
        auto *tabA = new QWidget(&window);
        auto *tabB = new QWidget(&window);
        auto *navA = new KNavigator(tabA);
        auto *navB = new KNavigator(tabB);
        navA->resize(800, 600);
        navB->resize(800, 600);
        auto *first = new QWidget;
        auto *second = new QWidget;
        auto *other = new QWidget;
        navA->push(first);
        navB->push(other);
        window.show();
        kDrainEvents();
        // Both builders return the name they were made with, so the bytes tell which document a
        // lookup found.
        const auto doc = [](const char *name) {
            return std::pair{
                KDeskPrint::Build([name] { return QByteArray(name); }),
                KDeskPrint::Layout([name](const QPageLayout &) { return QByteArray(name); })};
        };
        auto [b1, l1] = doc("first");
        KDeskPrint::registerDocument(first, b1, l1);
        auto [b3, l3] = doc("other");
        KDeskPrint::registerDocument(other, b3, l3);
        QCOMPARE(KDeskPrint::documentFor(tabA)(), QByteArray("first"));
        QCOMPARE(KDeskPrint::documentFor(tabB)(), QByteArray("other"));

        // Two documents under one page: the one registered last.
        auto *inner = new QWidget(first);
        // A child added to a parent that is already visible stays hidden until it is shown itself.
        inner->show();
        auto [b2, l2] = doc("inner");
        KDeskPrint::registerDocument(inner, b2, l2);
        QCOMPARE(KDeskPrint::documentFor(tabA)(), QByteArray("inner"));
        // Registering again keeps the place in the order.
        auto [b4, l4] = doc("first again");
        KDeskPrint::registerDocument(first, b4, l4);
        QCOMPARE(KDeskPrint::documentFor(tabA)(), QByteArray("inner"));
        KDeskPrint::unregisterDocument(inner);
        // The second registration of first kept its place but replaced its builder, so the new
        // bytes come back once inner is gone.
        QCOMPARE(KDeskPrint::documentFor(tabA)(), QByteArray("first again"));

        // A page pushed over the screen hides its document.
        navA->push(second);
        kDrainEvents();
        QVERIFY(!KDeskPrint::documentFor(tabA));
        QVERIFY(!KDeskPrint::documentFor(nullptr));
        // Taken out before the widgets are destroyed, so that no entry for them outlives this
        // test.
        KDeskPrint::unregisterDocument(first);
        KDeskPrint::unregisterDocument(other);
    }
};

// Supplies main with an application object, which widgets and fonts need. The moc include below it
// is required because the test class is declared in a .cpp file.
QTEST_MAIN(TstPagePdf)
#include "tst_page_pdf.moc"
