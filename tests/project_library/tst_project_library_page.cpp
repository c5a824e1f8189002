/*
 * Parses JSON answers into the list and detail pages and compares each result with one expected
 * line of text. The two describe overloads flatten a page, field by field, into that line, so a
 * changed default, order or conversion shows up as a plain string difference. The data slots
 * supply pairs of answer and line, and the slots named like them do the parsing and comparing. The
 * last slot checks the lookup of a file by id directly. The slots share no state, so any of them
 * can run alone.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/project_library/model/project_library_page.h"

#include <QTest>

namespace {

// Keeps a missing number apart from zero: an empty value gives "~", while 0 gives "0".
// QString::number writes six significant digits by default, so 2880.5 and 812000 come out whole,
// but 1000000 would read "1e+06".
QString numberText(std::optional<double> value)
{
    return value ? QString::number(*value) : QStringLiteral("~");
}

/// The list page in one line: texts asked for, new address, total, chips, then each card's
/// id (number and text), name, description, badges (2, 3, P, M), tags and counts.
QString describe(const ProjectLibraryPage &page)
{
    QStringList parts;
    // The first two texts are asked for without a fallback, the third with one. When the answer
    // has no texts, the keys themselves come back for the first two and "all" for the third.
    parts << page.texts.text("pl_page_title") + u',' + page.texts.text("pl_btn_new") + u',' +
                 page.texts.text("pl_filter_all", QStringLiteral("all"));
    parts << page.newUrl << QString::number(page.total);
    QStringList chips;
    for (const ProjectLibraryType &type : page.types)
        chips << type.key + u'=' + type.label;
    parts << chips.join(u' ');
    for (const ProjectLibraryCard &card : page.items) {
        // Each arg call fills the lowest markers still open, so the calls must stay in the order
        // of %1 to %12. The counts go in as text, and a missing one leaves its place empty.
        parts << QStringLiteral("#%1/%2 %3 [%4] %5%6%7%8 (%9) %10/%11 %12")
                     .arg(card.id)
                     .arg(card.idText, card.name, card.description)
                     .arg(QChar(card.has2d ? u'2' : u'-'))
                     .arg(QChar(card.has3d ? u'3' : u'-'))
                     .arg(QChar(card.hasPdf ? u'P' : u'-'))
                     .arg(QChar(card.hasMaterialList ? u'M' : u'-'))
                     .arg(card.tags.join(u','), card.fileCount, card.partsCount, card.updatedAt);
    }
    return parts.join(u" | ");
}

/// The detail page in one line: a text asked for, the item's facts, each file, each part; the
/// fields of each joined by ";" ("~" for no number).
QString describe(const ProjectLibraryDetailPage &page)
{
    QStringList parts;
    parts << page.texts.text("pl_catalog_minutes", QStringLiteral("min"));
    const ProjectLibraryItem &item = page.item;
    // Empty fields keep their separator: nine fields always give eight ";", so an empty item reads
    // ";;;~;~;~;;;" and a shifted field can't go unnoticed.
    parts << QStringList{item.name,
                         item.description,
                         item.tags.join(u','),
                         numberText(item.budgetCost),
                         numberText(item.budgetService),
                         numberText(item.expectedMinutes),
                         item.createdAt,
                         item.updatedAt,
                         item.editUrl}
                 .join(u';');
    for (const ProjectLibraryFile &f : page.files) {
        parts << QStringList{QString::number(f.id),
                             f.idText,
                             f.name,
                             f.type,
                             f.typeLabel,
                             f.sizeLabel,
                             numberText(f.size),
                             f.nativeFile ? QStringLiteral("N") : QStringLiteral("-"),
                             f.url,
                             f.downloadUrl,
                             f.browserUrl,
                             f.createdLabel}
                     .join(u';');
    }
    for (const ProjectLibraryPart &p : page.parts) {
        parts << QStringList{p.name,
                             p.sku,
                             numberText(p.quantity),
                             p.unit,
                             numberText(p.unitPrice),
                             p.sizeSpec,
                             p.cutSpec,
                             p.notes}
                     .join(u';');
    }
    return parts.join(u" | ");
}

} // namespace

/// The project library's answers read into their types: what reads, what reads as empty, and
/// that no answer fails the load.
class TstProjectLibraryPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheList_data()
    {
        // Columns are looked up by name and type at run time, so they must match the QFETCH lines
        // of readsTheList.
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fixture")
            << kFixture(QStringLiteral("project_library/list.json"))
            << "Biblioteca,pl_btn_new,all | https://acme.brisel.test/project_library/new | 2 | "
               "=Todos 3d=3D | #1001/1001 Mezanino [Perfis W] 2-P- (mezanino,12) 3/2 2026-12-01 | "
               "#1002/1002 Guarda-corpo [] ---- () / ";
        QTest::newRow("empty answer")
            << QByteArray("{}") << "pl_page_title,pl_btn_new,all |  | 0 | ";
        QTest::newRow("broken: lists and maps of the wrong kind")
            << QByteArray(R"({"t":["x"],"types":{"key":"a"},"items":{"id":1},"total":"many"})")
            << "pl_page_title,pl_btn_new,all |  | 0 | ";
        // Numbers become text where text is wanted (5, 3) and 2.9 is cut to 2. "0x10" is no
        // decimal number, so the id is 0 while its text survives. The string "true" doesn't count
        // as a set flag, only the real boolean does. Lists and objects in place of text read as
        // empty, and the object among the tags is dropped.
        QTest::newRow("hostile kinds")
            << QByteArray(R"({"t":{"pl_page_title":{"x":1}},"total":2.9,"new_url":5,
                "types":[{"key":3,"label":null}],
                "items":[{"id":"0x10","name":["n"],"description":{"a":1},"has":{"2d":"true",
                "material_list":true},"tags":[{"t":1},true],"file_count":null}]})")
            << "pl_page_title,pl_btn_new,all | 5 | 2 | 3= | "
               "#0/0x10  [] ---M (true) / ";
    }
    void readsTheList()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QCOMPARE(describe(ProjectLibraryPage::fromJson(answerOf(answer))), shown);
    }

    void readsTheDetail_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fixture")
            << kFixture(QStringLiteral("project_library/detail.json"))
            << "minutos | Mezanino;Perfis W;a,b;84500;~;2880.5;2026-03-02;2026-12-01;"
               "https://acme.brisel.test/e/1001 | "
               "201;201;geral.pdf;pdf;PDF;793 KB;812000;N;;;;2026-03-02 | "
               "203;203;base.dxf;2d;;;~;-;https://acme.brisel.test/f/203;"
               "https://acme.brisel.test/d/203;; | "
               "Perfil;W200;2;pc;1250.5;6000 mm;Esquadro;n | Chapa;;~;;~;;;";
        QTest::newRow("empty answer") << QByteArray("{}") << "min | ;;;~;~;~;;;";
        QTest::newRow("broken: item, files and parts of the wrong kind")
            << QByteArray(R"({"t":"x","item":[1],"files":{"id":1},"parts":"p"})")
            << "min | ;;;~;~;~;;;";
        // Text and booleans aren't taken for numbers: "84500", true and false all give "~". The id
        // 1.9 is cut to 1 but keeps "1.9" as its text, -3 passes unchanged, and 1 doesn't count as
        // true for native_file.
        QTest::newRow("hostile numbers")
            << QByteArray(R"({"item":{"name":7,"budget_cost":"84500","expected_time_minutes":
                true,"tags":"a"},"files":[{"id":1.9,"size":-3,"native_file":1}],
                "parts":[{"quantity":false,"unit_price":[1]}]})")
            << "min | 7;;;~;~;~;;; | 1;1.9;;;;;-3;-;;;; | ;;~;;~;;;";
    }
    void readsTheDetail()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QCOMPARE(describe(ProjectLibraryDetailPage::fromJson(answerOf(answer))), shown);
    }

    void findsAFileById()
    {
        const ProjectLibraryDetailPage page =
            ProjectLibraryDetailPage::fromJson(answerOf(kFixture("project_library/detail.json")));
        // QVERIFY leaves the slot on failure, so the next line never dereferences a null pointer.
        QVERIFY(page.file(203));
        QCOMPARE(page.file(203)->name, QStringLiteral("base.dxf"));
        QCOMPARE(page.file(999), nullptr);
        QCOMPARE(page.file(0), nullptr);
    }
};

// The class with Q_OBJECT is defined in a .cpp, so the moc output has to be included after it.
QTEST_MAIN(TstProjectLibraryPage)
#include "tst_project_library_page.moc"
