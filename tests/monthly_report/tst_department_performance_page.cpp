/*
 * Checks how DepartmentPerformancePage::fromJson reads an answer by folding the resulting page
 * into one line of text and comparing it with an expected line. The data function supplies a JSON
 * text and its line for each row, and the test function then runs once per row. The describe
 * overloads build on one another: the one for the page calls those for query parameters and
 * accordions. Changing a separator in them therefore means changing the expected lines as well,
 * kEmpty included.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/monthly_report/model/department_performance_page.h"

#include <QTest>

#include <algorithm>

using namespace area::monthly_report;

namespace {

/// Query parameters in one word: key=value joined by "&", in order.
QString describe(const kjson::Object &params)
{
    QStringList out;
    // Values that are not texts print too: the number 3 under n in the prev target ends up as n=3.
    for (const auto &entry : params)
        out << kjson::qstr(entry.key()) + u'=' + kjson::str(&entry.value());
    return out.join(u'&');
}

QString describe(const DprAccordion &section)
{
    // An empty object reads as a section that is not shown. One with just a title is shown, and
    // the guide then prints as title[,]{}, the comma standing between two blank notes.
    if (!section.shown)
        return QStringLiteral("none");
    QStringList types;
    for (const DprBlock &block : section.blocks)
        types << block.type;
    return section.title + u'[' + section.notes.join(u',') + QStringLiteral("]{") +
           types.join(u',') + u'}';
}

/// The dashboard's page in one line: title, subtitle, snapshot, department and stamp; the
/// period; the modes; the navigation targets and today's date; the tabs; the texts (sorted)
/// and whether any label was read; the blocks' types; the accordions; the print's
/// department and period.
QString describe(const DepartmentPerformancePage &page)
{
    const DprPeriod &p = page.period;
    QStringList modes;
    for (const DprMode &mode : page.modes)
        modes << mode.id + u'=' + mode.label;
    QStringList tabs;
    // The number after # comes from the id: "1" gives 1, while "x2" gives 0 and the tab is still
    // kept.
    for (const DprDepartmentTab &tab : page.departments)
        tabs << tab.id + u'#' + QString::number(tab.number) + u'/' + tab.label + u'/' + tab.tone +
                    u'/' + tab.icon;
    QStringList texts;
    for (auto it = page.texts.begin(); it != page.texts.end(); ++it)
        texts << it.key() + u'=' + it.value();
    // Sorting keeps the expected line independent of the order in which the container hands out
    // its entries.
    std::sort(texts.begin(), texts.end());
    QStringList blocks;
    for (const DprBlock &block : page.blocks)
        blocks << block.type;
    // Ten parts are joined here, and an empty part still keeps its place between two separators,
    // so a missing list cannot be mistaken for the one next to it.
    return QStringList{page.title + u'/' + page.subtitle + u'/' + page.snapshot + u'/' +
                           page.department + u'/' + page.generated,
                       p.mode + u'/' + p.value + u'/' + p.range + u'/' + p.status + u'/' + p.date +
                           u'/' + p.month + u'/' + p.year + u'/' + p.from + u'/' + p.last +
                           (p.isToday ? u'*' : u'-'),
                       modes.join(u','),
                       describe(page.navPrev) + u';' + describe(page.navNext) + u';' +
                           describe(page.navToday) + u';' + page.todayDate,
                       tabs.join(u','),
                       texts.join(u',') + (page.texts.isEmpty() ? u'-' : u'+'),
                       blocks.join(u','),
                       describe(page.unallocated),
                       describe(page.guide),
                       page.print.department + u'/' + page.print.period}
        .join(u" | ");
}

// Four slashes come from the five blank texts of the first part, eight from the nine blank period
// texts, followed by - because the period is not today's. The lone - in the sixth part means that
// no label was read.
const QString kEmpty = QStringLiteral("//// | ////////- |  | ;;; |  | - |  | none | none | /");

} // namespace

/// The department performance page type reads the dashboard's answer: a full page, an empty
/// and a broken one, members of another kind (all read as empty, nothing fails) and hostile
/// texts, without a widget. The blocks stay the server's maps.
class TstDepartmentPerformancePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The plain strings "x" and "skipped" drop out of the modes and blocks, and the accordion
        // drops out of the unallocated section while its rows and table stay. Numbers such as
        // department 2 and year 2025 become texts. The answer has no print member, yet the print
        // reads 2/2025-03, taken from the page's own department and period.
        QTest::newRow("a full page")
            << QByteArray(R"({"title":"Desempenho","subtitle":"Sub","snapshot":"s1",
                "department":2,"generated":"12:00",
                "period":{"mode":"month","value":"2025-03","range":"1–31","status":"aberto",
                  "date":"2025-03-07","month":"2025-03","year":2025,"from":"2025-03-01",
                  "last":"2025-03-31","is_today":true},
                "modes":[{"id":"day","label":"Dia"},"x",{"id":"month","label":"Mês"}],
                "nav":{"prev":{"period":"month","month":"2025-02","n":3},"next":"none",
                  "today":{"date":"2025-03-07"}},
                "departments":[{"id":"1","label":"Produção","tone":"blue","icon":"factory"},
                  {"id":"x2","label":"Outro"}],
                "labels":{"print":"Imprimir","n":5},
                "blocks":[{"type":"header"},{"type":"kpis"},"skipped"],
                "unallocated":{"title":"Sem depto","note":"Nota",
                  "blocks":[{"type":"rows"},{"type":"accordion"},{"type":"table"}]},
                "guide":{"title":"Guia","text":"Texto","method":"Método"}})")
            << QStringLiteral(
                   "Desempenho/Sub/s1/2/12:00 | month/2025-03/1–31/aberto/2025-03-07/2025-03/"
                   "2025/2025-03-01/2025-03-31* | day=Dia,month=Mês | "
                   "period=month&month=2025-02&n=3;;date=2025-03-07;2025-03-07 | "
                   "1#1/Produção/blue/factory,x2#0/Outro// | n=5,print=Imprimir+ | header,kpis | "
                   "Sem depto[Nota]{rows,table} | Guia[Texto,Método]{} | 2/2025-03");
        QTest::newRow("empty answer") << QByteArray("{}") << kEmpty;
        // The closing brace is missing, so the text does not parse and the page must equal the one
        // read from an empty object.
        QTest::newRow("broken answer") << QByteArray(R"({"title":"x")") << kEmpty;
        // A single map under modes or blocks is not taken for a list of one, although its id or
        // type could be read.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"period":"month","modes":{"id":"day"},"nav":["prev"],
                "departments":"1","labels":["x"],"blocks":{"type":"header"},
                "unallocated":[{"title":"x"}],"guide":"Guia"})")
            << kEmpty;
        // Only a real boolean marks the period as today's: the text "true" leaves the - in place.
        QTest::newRow("empty sections are none")
            << QByteArray(R"({"unallocated":{},"guide":{},"period":{"is_today":"true"}})")
            << kEmpty;
        // Markup must arrive character for character in the title, the label and the guide;
        // reading neither strips nor escapes it.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"title":"<b>t</b>","labels":{"close":"<script>x</script>"},
                "guide":{"title":"<i>g</i>"}})")
            << QStringLiteral("<b>t</b>//// | ////////- |  | ;;; |  | "
                              "close=<script>x</script>+ |  | none | <i>g</i>[,]{} | /");
    }

    void readsTheAnswer()
    {
        // The names and types fetched here must match the columns added in the data function, or
        // Qt Test aborts the run.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DepartmentPerformancePage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDepartmentPerformancePage)
#include "tst_department_performance_page.moc"
