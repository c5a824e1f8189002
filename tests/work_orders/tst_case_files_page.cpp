/*
 * Checks how a case's JSON answer turns into plain page and file values, with no widget or server
 * involved. Each test parses a JSON row, flattens the result into one line of text and compares it
 * with the expected line, so a single comparison covers every field the line holds. Blank fields
 * keep their separators, which is why the expected texts contain runs of bars, slashes and spaces.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/work_orders/model/case_files_page.h"

#include <QTest>

namespace {

// Writes each file as id=name.ext. The dot is written even when the extension is blank, so file 12
// named "b" reads "12=b.".
QString files(const QList<GyoumuCaseFile> &list)
{
    QStringList out;
    for (const GyoumuCaseFile &file : list)
        out << QString::number(file.id) + u'=' + file.name + u'.' + file.ext;
    return out.join(u',');
}

/// A case's files in one line: shown, may edit, the web page, the files, then per product its
/// id, number and name, its materials (id, title, drawing, linked files) and processes (key,
/// label, minutes, listed, linked files).
QString describe(const GyoumuCaseFilesPage &page)
{
    // Products are described even when the page is hidden, so a row can show that hiding does not
    // empty the lists. Blank number and name leave three spaces after the id, as in "1   {} {}".
    QStringList products;
    for (const GyoumuCaseProduct &product : page.products) {
        QStringList materials;
        for (const GyoumuCaseMaterial &material : product.materials)
            materials << QStringList{QString::number(material.id), material.title(),
                                     material.drawingNo, files(material.files)}
                             .join(u'/');
        QStringList processes;
        for (const GyoumuCaseProcess &process : product.processes)
            processes << QStringList{process.key, process.label, QString::number(process.minutes),
                                     process.listed ? QStringLiteral("in") : QStringLiteral("out"),
                                     files(process.files)}
                             .join(u'/');
        products << QString::number(product.productId) + u' ' + product.productNo + u' ' +
                        product.name + QStringLiteral(" {") + materials.join(u';') +
                        QStringLiteral("} {") + processes.join(u';') + u'}';
    }
    return QStringList{page.shown ? QStringLiteral("shown") : QStringLiteral("hidden"),
                       page.canEdit ? QStringLiteral("edit") : QStringLiteral("view"), page.webUrl,
                       files(page.files), products.join(u';')}
        .join(QStringLiteral(" | "));
}

} // namespace

/// A business case's files read without a widget: a whole case, answers that hide the section
/// and members of another kind (nothing fails: what does not read reads as none), and how the
/// linked files are found.
class TstCaseFilesPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAFile_data()
    {
        // The expected text holds ten fields in the order readsAFile() joins them, starting with
        // the two ids and ending with the size.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a whole file")
            << QByteArray(R"({"id":11,"ticket_id":"42","name":" plate ","file":" p.dxf ",
                "kind":" dxf ","ext":"dxf","open_url":" /o ","created_label":"today",
                "process_label":" Cutting ","size":2048})")
            << QStringLiteral("11|42|plate|p.dxf|dxf|dxf|/o|today|Cutting|2048");
        // A name of only spaces counts as blank and gives way to `file`; a negative size reads as
        // 0.
        QTest::newRow("the file's name for a blank one")
            << QByteArray(R"({"name":" ","file":"b.pdf","size":-1})")
            << QStringLiteral("0|0|b.pdf|b.pdf||||||0");
        // A number is accepted as text, so ext 7 reads "7", while an array, an object or null
        // gives a blank or 0.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":[1],"name":{"a":1},"kind":null,"ext":7,"size":"x"})")
            << QStringLiteral("0|0||||7||||0");
    }

    void readsAFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const GyoumuCaseFile file = GyoumuCaseFile::fromJson(answerOf(json));
        QCOMPARE(QStringList({QString::number(file.id), QString::number(file.ticketId), file.name,
                              file.file, file.kind, file.ext, file.openUrl, file.createdLabel,
                              file.processLabel, QString::number(file.size)})
                     .join(u'|'),
                 expected);
    }

    void readsTheCase_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The second file 11 stays in the list, but links to 11 find the first, "plate". Of
        // material 21's ids, 99, 0 and "x" match nothing and are dropped; "cut" keeps its own
        // order, 12 before 11. A blank `no` leaves the "No." out of the title. Only in_list false
        // takes a process off the list: a missing value and 0 both read as listed.
        QTest::newRow("a whole case")
            << QByteArray(R"({"ok":true,"can_edit":true,"web_url":" https:\u002F\u002Fx.test/c ",
                "files":[{"id":11,"name":" plate ","ext":" dxf "},{"id":"12","name":"","file":"b"},
                {"id":11,"name":"again"},"x"],
                "products":[{"product_id":7,"product_no":" P-01 ","name":"Frame",
                "materials":[{"id":21,"no":"1","label":"Base","drawing_no":"D-1",
                "file_ids":[11,"12","99",0,"x"]},{"id":22,"no":"  ","label":" Column "}],
                "processes":[{"key":"cut","label":"Cutting","minutes":"45","file_ids":[12,11]},
                {"key":"paint","minutes":12.7,"in_list":false},{"key":"bend","in_list":0}]}]})")
            << QStringLiteral("shown | edit | https://x.test/c | 11=plate.dxf,12=b.,11=again. | "
                              "7 P-01 Frame {21/No.1  Base/D-1/11=plate.dxf,12=b.;22/Column//} "
                              "{cut/Cutting/45/in/12=b.,11=plate.dxf;paint//12/out/;bend//0/in/}");
        // The text "true" is not the boolean, so the page is hidden although its product was read.
        QTest::newRow("not ok") << QByteArray(R"({"ok":"true","products":[{"product_id":1}]})")
                                << QStringLiteral("hidden | view |  |  | 1   {} {}");
        // An ok answer without products is hidden too, yet its file is still read.
        QTest::newRow("no products")
            << QByteArray(R"({"ok":true,"files":[{"id":1}],"products":[]})")
            << QStringLiteral("hidden | view |  | 1=. | ");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("hidden | view |  |  | ");
        // The number 1 does not grant editing, and the stray 7 among the products is skipped. The
        // one remaining product, with id 0, is enough to show the page.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"ok":true,"can_edit":1,"files":{"id":1},"web_url":["x"],
                "products":[{"product_id":"x","materials":{"id":1},"processes":"cut"},7]})")
            << QStringLiteral("shown | view |  |  | 0   {} {}");
        // `file_ids` must be an array: neither the text "3" nor an object links file 3, although
        // that file exists.
        QTest::newRow("links of another kind")
            << QByteArray(R"({"ok":true,"files":[{"id":3}],
                "products":[{"materials":[{"id":1,"file_ids":"3"}],"processes":[{"file_ids":{"a":3}}]}]})")
            << QStringLiteral("shown | view |  | 3=. | 0   {1///} {//0/in/}");
    }

    void readsTheCase()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // Goes through describe(), so a change to its separators or field order means changing
        // every expected text above.
        QCOMPARE(describe(GyoumuCaseFilesPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstCaseFilesPage)
#include "tst_case_files_page.moc"
