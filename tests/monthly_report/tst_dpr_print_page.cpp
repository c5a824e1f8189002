/*
 * Checks how DprPrintPage::fromJson reads the department performance answer, without any widget.
 * Each data row pairs a JSON text with the one-line form of the page it should give; the two
 * describe() overloads build that line, the one for options serving formats and languages. Since
 * all fields stand in one fixed order, a value that lands in the wrong field fails the comparison
 * just as a wrong value does.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/monthly_report/model/dpr_print_page.h"

#include <QTest>

using namespace area::monthly_report;

namespace {

// Stands first because the overload below calls it. An empty list gives an empty text, which shows
// as [] there.
QString describe(const QList<DprPrintOption> &options)
{
    QStringList out;
    for (const DprPrintOption &o : options)
        out << o.id + u'=' + o.label;
    return out.join(u',');
}

/// The print page in one line: department, language, snapshot and period, the departments
/// (id=name), then the texts in their order, formats and languages as id=label lists.
QString describe(const DprPrintPage &page)
{
    // The id is a number here, so a text id in the answer appears in its converted form.
    QStringList departments;
    for (const DprPrintDepartment &d : page.departments)
        departments << QString::number(d.id) + u'=' + d.name;
    const DprPrintTexts &t = page.texts;
    // An empty field still keeps its place between two bars, so the expected texts below have to
    // hold all fifteen parts.
    return QStringList{page.department,
                       page.lang,
                       page.snapshot,
                       page.period,
                       departments.join(u','),
                       t.title,
                       t.note,
                       t.formatLabel + u'[' + describe(t.formats) + u']',
                       t.langLabel + u'[' + describe(t.langs) + u']',
                       t.all,
                       t.none,
                       t.includeUnallocated,
                       t.selectDepartment,
                       t.cancel,
                       t.preview}
        .join(u" | ");
}

} // namespace

/// The print options' page type reads the department performance answer: a full one, an empty
/// one, members of another kind (a broken answer reads as empty, it never fails) and texts shown
/// as they come, without a widget.
class TstDprPrintPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The department id "7" is read as the number 7, while the text "x" among the departments
        // and the null among the languages are skipped, not kept as empty entries.
        QTest::newRow("a full page")
            << QByteArray(R"({"department":"12","lang":"pt","snapshot":"s-9",
                "period":{"value":"2024-03","label":"Mar"},
                "departments":[{"id":12,"name":"Usinagem"},{"id":"7","name":"Pintura"},"x"],
                "print":{"title":"Imprimir","note":"Escolha","format_label":"Formato",
                "formats":[{"id":"full","label":"Completo"},{"id":"summary","label":"Resumo"}],
                "lang_label":"Idioma","langs":[{"id":"pt","label":"PT"},null],
                "all":"Todos","none":"Nenhum","include_unallocated":"Sem rateio",
                "select_department":"Escolha um","cancel":"Cancelar","preview":"Ver"}})")
            << QStringLiteral("12 | pt | s-9 | 2024-03 | 12=Usinagem,7=Pintura | Imprimir | "
                              "Escolha | Formato[full=Completo,summary=Resumo] | Idioma[pt=PT] | "
                              "Todos | Nenhum | Sem rateio | Escolha um | Cancelar | Ver");
        // The brackets come from describe(), so they remain even when the label and list are
        // empty.
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral(" |  |  |  |  |  |  | [] | [] |  |  |  |  |  | ");
        // A number where a text belongs is kept as its digits, so 7 becomes "7"; a list or null
        // gives an empty text. A period that is not a map, departments that are not a list and a
        // print member that is not a map all read as missing.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"department":7,"lang":["pt"],"snapshot":null,"period":"2024-03",
                "departments":{"id":1},"print":["Imprimir"]})")
            << QStringLiteral("7 |  |  |  |  |  |  | [] | [] |  |  |  |  |  | ");
        // A map without usable members still counts as a department: the id "x" becomes 0 and 2.5
        // is cut to 2, with an empty name. "formats" and "langs" are no lists here and give no
        // options.
        QTest::newRow("odd departments and lists")
            << QByteArray(R"({"department":"abc","period":{"value":202403},
                "departments":[{"id":"x","name":5},{"id":2.5}],
                "print":{"formats":{"id":"full"},"langs":"pt","title":3}})")
            << QStringLiteral("abc |  |  | 202403 | 0=5,2= | 3 |  | [] | [] |  |  |  |  |  | ");
        // The markup comes out unchanged: reading neither strips nor escapes it, so that is left
        // to whatever displays the text.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"departments":[{"id":1,"name":"<b>Usinagem</b>"}],
                "print":{"title":"<script>x</script>"}})")
            << QStringLiteral(" |  |  |  | 1=<b>Usinagem</b> | <script>x</script> |  | [] | [] |  "
                              "|  |  |  |  | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // QCOMPARE prints both lines on a failure, which shows the differing field by its
        // position.
        QCOMPARE(describe(DprPrintPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDprPrintPage)
#include "tst_dpr_print_page.moc"
