// Hostile office files for the document viewer's readers: small packages that once grew to
// gigabytes answer within the readers' limits, or "too_big" past them.
#include "hostile_meter.h"
#include "test_support.h"
#include "viewer_fixtures.h"

#include "viewers/viewer_office.h"
#include "viewers/viewer_sheets.h"

#include <QFile>
#include <QTest>

namespace {

/// A file of a fuzz corpus; the office target's files start with the byte that picks the
/// reader, which is dropped.
QByteArray corpusFile(const QString &target, const QString &name)
{
    QFile file(kSourceDir() + QStringLiteral("/fuzz/corpus/") + target + u'/' + name);
    // A missing file ends the whole run, since an empty input would test nothing about the limits.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing corpus file %s", qPrintable(file.fileName()));
    const QByteArray bytes = file.readAll();
    return target == u"viewer_office" ? bytes.mid(1) : bytes;
}

// Wraps the paragraphs in the smallest slide the reader accepts. They go in unescaped, so callers
// can nest one paragraph inside another.
QByteArray slide(const QByteArray &paragraphs)
{
    return "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/"
           "main\"><p:cSld><p:spTree><p:sp><p:txBody>" +
           paragraphs + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

// Builds a workbook whose sheets all point at rId1 and so share one worksheet part. A further
// sheet adds only a short element to the package, yet the reader has to deliver a full tab for it.
QByteArray workbook(int sheets, const QByteArray &cells)
{
    QByteArray list;
    for (int i = 0; i < sheets; ++i)
        list += "<sheet name=\"S" + QByteArray::number(i) + "\" sheetId=\"" +
                QByteArray::number(i + 1) + "\" r:id=\"rId1\"/>";
    return vfix::zip({
        {QStringLiteral("xl/workbook.xml"),
         "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
         "relationships\"><sheets>" +
             list + "</sheets></workbook>"},
        {QStringLiteral("xl/_rels/workbook.xml.rels"),
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
         "<Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/></Relationships>"},
        {QStringLiteral("xl/worksheets/sheet1.xml"),
         "<worksheet "
         "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>" +
             cells + "</sheetData></worksheet>"},
    });
}

} // namespace

// The corpus tests share one pattern: check that the input is small where that matters, start a
// KHostileMeter, read, then ask the meter before looking at the result. The other tests build
// small packages that pin down how text and cells are assigned.
class TstViewerHostile : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void textBelongsToItsInnermostParagraph()
    {
        // The inner paragraph interrupts the outer one. Text after its end returns to the outer
        // block, giving "outer again", and the line break inside it becomes the newline of
        // "inner". Blocks follow the order in which the paragraphs open.
        const QByteArray bytes =
            vfix::zip({{QStringLiteral("ppt/slides/slide1.xml"),
                        slide("<a:p><a:r><a:t>outer</a:t></a:r><a:p><a:r><a:t>inner</a:t></a:r>"
                              "<a:br/></a:p><a:r><a:t> again</a:t></a:r></a:p>")}});
        const OfficeRead read = readPptxText(bytes);
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.pages.size(), 1);
        QCOMPARE(read.pages.at(0).blocks.size(), 2);
        QCOMPARE(read.pages.at(0).blocks.at(0).text, QStringLiteral("outer again"));
        QCOMPARE(read.pages.at(0).blocks.at(1).text, QStringLiteral("inner\n"));
    }

    void nestedParagraphsDoNotMultiplyText()
    {
        const QByteArray file = corpusFile(QStringLiteral("viewer_office"),
                                           QStringLiteral("hostile_nested_paragraphs.pptx"));
        QVERIFY(file.size() < 20000);
        // Built after the file is loaded, so that only the read lies between the meter's start and
        // its check.
        const KHostileMeter meter;
        const OfficeRead read = readPptxText(file);
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.pages.at(0).blocks.size(), 1);
        // 64 × 65536 is 4,194,304 characters from a file under 20,000 bytes: the text is long but
        // must appear once, in a single block, and not again for each enclosing paragraph.
        QCOMPARE(read.pages.at(0).blocks.at(0).text.size(), 64 * 65536);
    }

    void documentTextPastTheLimitIsTooBig()
    {
        const KHostileMeter meter;
        const OfficeRead read = readDocxText(
            corpusFile(QStringLiteral("viewer_office"), QStringLiteral("hostile_long_text.docx")));
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        QCOMPARE(read.error, QStringLiteral("too_big"));
        // Past the limit no partial text is returned, only the error code.
        QVERIFY(read.pages.isEmpty());
    }

    void sheetsSharingAPartAreReadOnce()
    {
        // The only cell is B2, so the grid has two rows, the first without data, and the value
        // sits at the zero-based place (1, 1). The tabs differ only in name.
        const SheetRead read = readXlsx(workbook(3, "<row r=\"2\"><c r=\"B2\"><v>7</v></c></row>"));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.tabs.size(), 3);
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(read.tabs.at(i).name, QStringLiteral("S%1").arg(i));
            QCOMPARE(read.tabs.at(i).rows.size(), 2);
            QCOMPARE(read.tabs.at(i).at(1, 1)->value().text, QStringLiteral("7"));
        }
    }

    void workbookGridsShareOneBudget_data()
    {
        QTest::addColumn<int>("sheets");
        QTest::addColumn<bool>("fits");
        // Every sheet's grid is the full 5,000 × 200: four fit the workbook, five do not.
        QTest::newRow("four full sheets") << 4 << true;
        // A full grid is 1,000,000 cells, so the budget holds 4,000,000 but not 5,000,000. Each
        // tab counts, although all of them come from the same part.
        QTest::newRow("five full sheets") << 5 << false;
    }

    void workbookGridsShareOneBudget()
    {
        QFETCH(int, sheets);
        QFETCH(bool, fits);
        // Two cells are enough to stretch the grid to its full size: row 5000 is the last, and GR
        // is column 7 × 26 + 18 = 200.
        const SheetRead read =
            readXlsx(workbook(sheets, "<row r=\"1\"><c r=\"A1\"><v>1</v></c></row>"
                                      "<row r=\"5000\"><c r=\"GR5000\"><v>2</v></c></row>"));
        QCOMPARE(read.ok(), fits);
        if (fits)
            QCOMPARE(read.tabs.size(), sheets);
        else
            QCOMPARE(read.error, QStringLiteral("too_big"));
    }

    void thousandSheetsOverOnePartAreTooBig()
    {
        const QByteArray file =
            corpusFile(QStringLiteral("viewer_xlsx"), QStringLiteral("hostile_shared_part.xlsx"));
        // Keeps the input honest: the size of the result must come from the sheet count, not from
        // a large file.
        QVERIFY(file.size() < 40000);
        const KHostileMeter meter;
        const SheetRead read = readXlsx(file);
        QString why;
        QVERIFY2(meter.withinBounds(&why), qPrintable(why));
        QCOMPARE(read.error, QStringLiteral("too_big"));
    }
};

QTEST_MAIN(TstViewerHostile)
#include "tst_viewer_hostile.moc"
