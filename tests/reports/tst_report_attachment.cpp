/*
 * Reads small JSON answers through ReportAttachment::fromJson and compares the result with one
 * expected line of text. The function ending in _data fills a table, and Qt Test runs the test
 * function of the same name once per row. That function flattens the fields it read into the same
 * one-line form, so a single string comparison covers them. The rows share no state.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/reports/model/report_attachment.h"

#include <QTest>

/// A report's file as its row and the viewer read it, from small answers: the addresses, the
/// size as a number or as text, the kind flags, and members of the wrong kind, which read as
/// empty; without a widget.
class TstReportAttachment : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The expected line holds the name, the four addresses, the viewer, the size, the kinds
        // and whether the file opens. An empty address still leaves its separating space, so the
        // position shows which one is missing.
        QTest::newRow("every member")
            << QByteArray(R"({"name":"plan.pdf","native_url":"/api/f?att=1","url":"/u/plan.pdf",
                "native_pdf_url":"/api/p","pdf_url":"/u/p.pdf","viewer":"pdf","size":2048,
                "is_image":false,"is_pdf":true})")
            << QStringLiteral("plan.pdf | /api/f?att=1 /u/plan.pdf /api/p /u/p.pdf | pdf | "
                              "2048/ 2048 | pdf | opens");
        QTest::newRow("size as text, only a web address")
            << QByteArray(R"({"name":"a","size":"3 MB","url":"/u/a","is_image":true})")
            << QStringLiteral("a |  /u/a   |  | -/3 MB 0 | image | opens");
        // A native PDF address alone does not make the file available; the next row shows that
        // pdf_url alone does.
        QTest::newRow("only a native rendition")
            << QByteArray(R"({"name":"a.docx","native_pdf_url":"/p","size":0})")
            << QStringLiteral("a.docx |   /p  |  | 0/ 0 |  | -");
        // The size as read stays -5.5 in sizeNumber, while bytes() turns a negative value into 0.
        QTest::newRow("sizes the viewer is not told")
            << QByteArray(R"({"pdf_url":"/p.pdf","size":-5.5})")
            << QStringLiteral(" |    /p.pdf |  | -5.5/ 0 |  | opens");
        // 1e19 lies above the signed 64-bit maximum of about 9.22e18, so bytes() gives 0 and
        // sizeNumber keeps the number.
        QTest::newRow("a size too large to count")
            << QByteArray(R"({"size":1e19})") << QStringLiteral(" |     |  | 1e+19/ 0 |  | -");
        // The number 3 still becomes the viewer text "3". The flags need a real JSON true, so
        // "true" and 1 both read as false.
        QTest::newRow("members of the wrong kind")
            << QByteArray(R"({"name":["a"],"url":{"x":1},"size":null,"viewer":3,
                "is_image":"true","is_pdf":1})")
            << QStringLiteral(" |     | 3 | -/ 0 |  | -");
        QTest::newRow("no map") << QByteArray("7") << QStringLiteral(" |     |  | -/ 0 |  | -");
    }

    void readsAFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReportAttachment file = ReportAttachment::fromJson(answerOf(json));
        // A dash stands for no number at all, which keeps it apart from a real size of 0.
        const QString size =
            (file.sizeNumber ? QString::number(*file.sizeNumber) : QStringLiteral("-")) + u'/' +
            file.sizeText + u' ' + QString::number(file.bytes());
        const QString kinds = QString(file.isImage ? QStringLiteral("image") : QString()) +
                              (file.isPdf ? QStringLiteral("pdf") : QString());
        QCOMPARE(
            QStringList(
                {file.name,
                 QStringList{file.nativeUrl, file.url, file.nativePdfUrl, file.pdfUrl}.join(u' '),
                 file.viewer, size, kinds,
                 file.available() ? QStringLiteral("opens") : QStringLiteral("-")})
                .join(u" | "),
            expected);
    }

    void readsAListedFilesPlace_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a whole number")
            << QByteArray(R"({"index":2,"group":"comment"})") << QStringLiteral("comment 2/2");
        QTest::newRow("a number as text")
            << QByteArray(R"({"index":"3"})") << QStringLiteral(" 3/3");
        // The text keeps the fraction while the number is cut to 2. A text that is no number, as
        // in the next row, keeps its characters and gives index 0.
        QTest::newRow("a fraction")
            << QByteArray(R"({"index":2.5,"group":1})") << QStringLiteral("1 2.5/2");
        QTest::newRow("no number")
            << QByteArray(R"({"index":"x","group":null})") << QStringLiteral(" x/0");
        QTest::newRow("none") << QByteArray("{}") << QStringLiteral(" /0");
    }

    void readsAListedFilesPlace()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReportAttachment file = ReportAttachment::fromJson(answerOf(json));
        QCOMPARE(file.group + u' ' + file.indexText + u'/' + QString::number(file.index), expected);
    }
};

QTEST_MAIN(TstReportAttachment)
#include "tst_report_attachment.moc"
