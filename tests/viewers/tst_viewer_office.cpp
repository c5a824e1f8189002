#include "test_support.h"
#include "viewer_fixtures.h"

#include "viewers/viewer_office.h"

#include <QTest>

namespace {

QStringList texts(const OfficePage &page)
{
    QStringList list;
    for (const OfficeBlock &block : page.blocks)
        list << block.text;
    return list;
}

QByteArray slide(const QByteArray &paragraphs)
{
    return "<p:sld xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
           "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/"
           "main\"><p:cSld><p:spTree><p:sp><p:txBody>" +
           paragraphs + "</p:txBody></p:sp></p:spTree></p:cSld></p:sld>";
}

} // namespace

class TstViewerOffice : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void documentBlocks()
    {
        const OfficeRead read =
            readOfficeText(QStringLiteral("docx"), vfix::package(QStringLiteral("document")));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.pages.size(), 1);
        const OfficePage &page = read.pages.at(0);
        QCOMPARE(page.slide, 0);
        QCOMPARE(texts(page), QStringList({
                                  "Scope",
                                  "Sliding gate",
                                  "仕様",
                                  "Revision B",
                                  "Kept added", // deletion hidden, insertion shown
                                  "7",          // the field's result, not its instruction
                                  "漢字",       // ruby base text only
                                  "first line\nsecond\ttabbed",
                                  " | middle | ", // the row's empty cells kept around the text
                                  "a b | c",      // a nested table is not read
                                  "inside control",
                                  "deeper control",
                                  "after control",
                              }));
        const bool headings[] = {true,  true,  true,  false, false, false, false,
                                 false, false, false, false, false, false};
        for (int i = 0; i < page.blocks.size(); ++i) {
            QCOMPARE(page.blocks.at(i).heading, headings[i]);
            QCOMPARE(page.blocks.at(i).tableRow, i == 8 || i == 9);
        }
    }

    void presentationSlides()
    {
        const OfficeRead read =
            readOfficeText(QStringLiteral("pptx"), vfix::package(QStringLiteral("slides")));
        QVERIFY2(read.ok(), qPrintable(read.error));
        QCOMPARE(read.pages.size(), 3);
        // slide1, slide2, slide10 in the order of their numbers, counted 1 to 3.
        QCOMPARE(read.pages.at(0).slide, 1);
        QCOMPARE(texts(read.pages.at(0)), QStringList({"Gate review", "Motor\nRail"}));
        QVERIFY(read.pages.at(0).blocks.at(0).heading);
        QVERIFY(!read.pages.at(0).blocks.at(1).heading);
        QCOMPARE(read.pages.at(1).slide, 2);
        QVERIFY(read.pages.at(1).blocks.isEmpty());
        QCOMPARE(read.pages.at(2).slide, 3);
        QCOMPARE(texts(read.pages.at(2)), QStringList({"Last"}));

        // Slide numbers too long for any integer still sort by value.
        const OfficeRead huge = readPptxText(vfix::zip({
            {"ppt/slides/slide99999999999999999999999.xml",
             slide("<a:p><a:r><a:t>z</a:t></a:r></a:p>")},
            {"ppt/slides/slide007.xml", slide("<a:p><a:r><a:t>y</a:t></a:r></a:p>")},
            {"ppt/slides/slide3.xml", slide("<a:p><a:r><a:t>x</a:t></a:r></a:p>")},
            {"ppt/slides/slideA.xml", slide("<a:p><a:r><a:t>not a slide</a:t></a:r></a:p>")},
        }));
        QCOMPARE(huge.pages.size(), 3);
        QCOMPARE(texts(huge.pages.at(0)) + texts(huge.pages.at(1)) + texts(huge.pages.at(2)),
                 QStringList({"x", "y", "z"}));
    }

    void failures_data()
    {
        QTest::addColumn<QString>("ext");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("code");
        QTest::newRow("password-protected")
            << "docx" << QByteArray::fromHex("D0CF11E0A1B11AE1") + QByteArray(64, '\0')
            << "encrypted";
        QTest::newRow("no zip") << "docx" << QByteArray("not a zip") << "bad_file";
        QTest::newRow("docx without document")
            << "docx"
            << vfix::package(QStringLiteral("document"), {}, {QStringLiteral("word/document.xml")})
            << "bad_file";
        QTest::newRow("no body") << "docm"
                                 << vfix::package(QStringLiteral("document"),
                                                  {{"word/document.xml", "<document/>"}})
                                 << "bad_file";
        QTest::newRow("no slides")
            << "pptx" << vfix::package(QStringLiteral("document")) << "bad_file";
        QTest::newRow("entity definitions")
            << "docx"
            << vfix::package(
                   QStringLiteral("document"),
                   {{"word/document.xml",
                     "<!DOCTYPE d [<!ENTITY x "
                     "\"xx\">]><document><body><p><r><t>&x;</t></r></p></body></document>"}})
            << "bad_file";
        QList<vfix::ZipFile> many;
        for (int i = 1; i <= 1100; ++i)
            many.append({QStringLiteral("ppt/slides/slide%1.xml").arg(i), slide({}), false});
        QTest::newRow("1,100 slides") << "pptm" << vfix::zip(many) << "too_big";
        const QByteArray big =
            "<document><body>" + QByteArray(41 * 1024 * 1024, ' ') + "</body></document>";
        QTest::newRow("inflates past its size")
            << "docx"
            << vfix::withDeclaredSize(
                   vfix::package(QStringLiteral("document"), {{"word/document.xml", big}}),
                   "word/document.xml", 2048)
            << "too_big";
    }
    void failures()
    {
        QFETCH(QString, ext);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, code);
        QCOMPARE(readOfficeText(ext, bytes).error, code);
    }

    void emptyPresentationHasNoBlocks()
    {
        const OfficeRead read =
            readPptxText(vfix::zip({{"ppt/slides/slide1.xml", slide("<a:p/>")}}));
        QVERIFY(read.ok());
        QCOMPARE(read.pages.size(), 1);
        QVERIFY(read.pages.at(0).blocks.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstViewerOffice)
#include "tst_viewer_office.moc"
