/*
 * Parses the business-case and business-time blocks of a ticket from literal JSON and compares the
 * result with one expected line of text. In the two table-driven tests the JSON goes through
 * answerOf, then the type's fromJson, then describeCase or describeTime, which flatten the parsed
 * value with fixed separators. One comparison therefore covers all the printed fields, and a field
 * that moves or disappears shifts the line. The last test parses whole tickets instead and looks
 * at which blocks survive and where the tab's text comes from.
 */
#include "json_fixture.h"

#include "screens/dadi_ticket/model/gyoumu_page.h"
#include "screens/dadi_ticket/model/ticket_page.h"

#include <QTest>

namespace {

// Prints two booleans as two letters, the first argument first. The callers fix the meaning:
// current then done for a stage, in plan then diff for a process, has plan then diff for the whole
// business time.
QString flags(bool first, bool second)
{
    // The first letter is wrapped in a QString so that + appends text; two bare QLatin1Char values
    // give no string to append to.
    return QString(QLatin1Char(first ? 'y' : 'n')) + QLatin1Char(second ? 'y' : 'n');
}

/// A business case in one line: its texts, state, current step, responsible person, dates,
/// identity, pipeline, products, materials and the drawings' count.
QString describeCase(const DadiGyoumuCase &c)
{
    // A label whose value reads as empty still prints its key, so z sent as null shows up as "z="
    // and can be told from a label that was not kept.
    QStringList labels;
    for (auto it = c.labels.constBegin(); it != c.labels.constEnd(); ++it)
        labels << it.key() + u'=' + it.value();
    // Sorting makes the line independent of the order in which the container hands out its
    // entries: tab, flow, n, z in the JSON are expected as flow, n, tab, z.
    labels.sort();
    // The two tildes are printed even without a hint and a tone, so a date with just a label and a
    // value reads "Pedido=02/12~~".
    QStringList dates;
    for (const DadiGyoumuDate &date : c.dates)
        dates << date.label + u'=' + date.value + u'~' + date.hint + u'~' + date.tone;
    // Current comes before done here: a finished stage that is not the current one ends in "~ny",
    // the current unfinished one in "~yn".
    QStringList stages;
    for (const DadiGyoumuStage &stage : c.pipeline)
        stages << stage.label + u'~' + flags(stage.current, stage.done);
    // Each product prints as number/title/state@colour/work-order id, with a star on the current
    // one. A product without title and state gives "P-02//@/1003*".
    QStringList products;
    for (const DadiGyoumuProduct &product : c.products)
        products << product.number + u'/' + product.title + u'/' + product.state.label + u'@' +
                        product.state.color + u'/' + QString::number(product.ticketId) +
                        (product.current ? QStringLiteral("*") : QString());
    // All six fields are joined even when empty, so a material with a label alone keeps its five
    // slashes: "Tubo/////".
    QStringList materials;
    for (const DadiGyoumuMaterial &m : c.materials)
        materials << QStringList{m.label, m.surface, m.qty, m.weight, m.drawing, m.notes}.join(
            u'/');
    const DadiGyoumuStep &s = c.current;
    // Ten parts joined by " | ". For an empty block the parts shrink to their inner separators:
    // five slashes for the six step texts, six for the seven identity texts, and "no face " with
    // its own trailing space, which is why two spaces stand before the next bar.
    return QStringList{
        labels.join(u','),
        c.caseLabel + u'/' + c.state.label + u'@' + c.state.color,
        QStringList{s.kind, s.title, s.label, s.statusLabel, s.tone, s.position}.join(u'/'),
        (c.responsible ? QStringLiteral("face ") : QStringLiteral("no face ")) + c.responsibleName,
        dates.join(u','),
        QStringList{c.orderNo, c.productNo, c.productName, c.qtyLabel, c.client, c.endUser,
                    c.customerPo}
            .join(u'/'),
        stages.join(u','),
        products.join(u','),
        materials.join(u','),
        QString::number(c.drawings.size())}
        .join(u" | ");
}

/// The business time in one line: its texts, figures, flags, processes, extra entries and the
/// process files' count.
QString describeTime(const DadiGyoumuTime &t)
{
    QStringList labels;
    for (auto it = t.labels.constBegin(); it != t.labels.constEnd(); ++it)
        labels << it.key() + u'=' + it.value();
    labels.sort();
    // Twelve fields per process. The parts of the business time are joined by a plus instead of a
    // slash, so their number stays readable inside the row.
    QStringList rows;
    for (const DadiGyoumuProcess &r : t.rows)
        rows << QStringList{r.key,
                            r.label,
                            flags(r.inPlan, r.diff),
                            r.statusLabel,
                            r.tone,
                            r.plannedSource,
                            r.gyoumuLabel,
                            r.gyoumuParts.join(u'+'),
                            r.plannedLabel,
                            r.workedLabel,
                            r.remainingLabel,
                            QString::number(r.files.size())}
                    .join(u'/');
    QStringList extra;
    for (const DadiGyoumuExtra &e : t.extra)
        extra << e.label + u'/' + e.minutesLabel + u'/' + e.unit;
    // Six parts: labels, nine texts, the two flags, processes, extra entries and the file count.
    // Nine empty texts leave eight slashes.
    return QStringList{labels.join(u','),
                       QStringList{t.tab, t.title, t.hint, t.sourceLabel, t.totalLabel, t.planLabel,
                                   t.workedLabel, t.remainingLabel, t.noPlanText}
                           .join(u'/'),
                       flags(t.hasPlan, t.diff),
                       rows.join(u','),
                       extra.join(u','),
                       QString::number(t.processFiles.size())}
        .join(u" | ");
}

} // namespace

/// The business-case blocks of the work-order ticket read without a widget: a full case and
/// business time, empty blocks, members of another kind (a broken block reads as empty, it
/// never fails the load), the products' work-order ids and hostile texts; the ticket's page
/// keeps a block only when it is a map.
class TstGyoumuPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheCase_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Covers the mixed input of a real block: the label 7 reads as text, the "x" among the
        // dates and the drawings is dropped, and the drawing with id 0 still counts, giving 2. The
        // stage Pintura sends 1 and "true" as its flags and is expected as "nn", since just the
        // JSON value true sets a flag. The state colours are kept as sent, with or without a
        // leading #.
        QTest::newRow("a case")
            << QByteArray(R"({"labels":{"tab":"Caso","flow":"Andamento","n":7,"z":null},
                "case_label":"C-131","state":{"label":"Em produção","color":"\u00236D28D9"},
                "current":{"kind":"step","title":"Etapa","label":"Fabricação",
                "status_label":"Em andamento","tone":"primary","position":"3 de 5"},
                "responsible":{"name":"Maria","photo":"/p/5.jpg"},
                "dates":[{"label":"Pedido","value":"02/12"},"x",
                {"label":"Entrega","value":"15/01","hint":"em 28 dias","tone":"warning"}],
                "order_no":"C-131","product_no":"P-02","product_name":"Suporte","qty_label":12,
                "client":"Pioneiro","end_user":"CD","customer_po":"PO-1",
                "pipeline":[{"label":"Orçamento","done":true},{"label":"Fabricação","current":true},
                {"label":"Pintura","current":1,"done":"true"}],
                "products":[{"ticket_id":1002,"product_no":"P-01","title":"Guarda",
                "state_label":"Pausado","state_color":"B45309"},
                {"ticket_id":"1003","product_no":"P-02","is_current":true}],
                "materials":[{"label":"Chapa","surface":"Aço","qty_label":"6","weight_label":"254 kg",
                "drawing":"D-1","notes":"Sem empeno"},{"label":"Tubo"}],
                "drawings":[{"id":12},{"id":0},"x"]})")
            << QStringLiteral("flow=Andamento,n=7,tab=Caso,z= | C-131/Em produção@#6D28D9 | "
                              "step/Etapa/Fabricação/Em andamento/primary/3 de 5 | face Maria | "
                              "Pedido=02/12~~,Entrega=15/01~em 28 dias~warning | "
                              "C-131/P-02/Suporte/12/Pioneiro/CD/PO-1 | "
                              "Orçamento~ny,Fabricação~yn,Pintura~nn | "
                              "P-01/Guarda/Pausado@B45309/1002,P-02//@/1003* | "
                              "Chapa/Aço/6/254 kg/D-1/Sem empeno,Tubo///// | 2");
        QTest::newRow("empty block") << QByteArray("{}")
                                     << QStringLiteral(" | /@ | ///// | no face  |  | ////// "
                                                       "|  |  |  | 0");
        // Cut-off JSON is expected to give the same line as an empty block, so a caller sees no
        // difference between the two.
        QTest::newRow("no JSON") << QByteArray("{")
                                 << QStringLiteral(" | /@ | ///// | no face  |  | ////// "
                                                   "|  |  |  | 0");
        // Here each member has the wrong kind, such as a text for the responsible person or a map
        // for the list of products. A single map is not taken as a list of one, and the text "Ana"
        // yields neither a name nor a face.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"labels":["Caso"],"state":"late","current":[1],"responsible":"Ana",
                "dates":{"label":"x"},"pipeline":"x","products":{"ticket_id":1},"materials":7,
                "drawings":{"id":1},"case_label":{"a":1},"order_no":null})")
            << QStringLiteral(" | /@ | ///// | no face  |  | ////// |  |  |  | 0");
        // An id sent as text counts when it holds a whole number, with a leading space allowed: "
        // 9" gives 9, while "12.5", "x" and null give 0. The negative -4 passes through, and
        // entries with an unreadable id stay in the list.
        QTest::newRow("work-order ids")
            << QByteArray(R"({"products":[{"ticket_id":"12.5"},{"ticket_id":"x"},{"ticket_id":null},
                {"ticket_id":" 9"},{"ticket_id":-4}]})")
            << QStringLiteral(" | /@ | ///// | no face  |  | ////// |  | "
                              "//@/0,//@/0,//@/0,//@/9,//@/-4 |  | 0");
        // Markup comes out of the parser exactly as sent, neither escaped nor stripped, so how it
        // is displayed is up to the code that shows it.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"case_label":"<b>C</b>","client":"<img src=x>",
                "labels":{"tab":"<i>Caso</i>"}})")
            << QStringLiteral("tab=<i>Caso</i> | <b>C</b>/@ | ///// | no face  |  | "
                              "////<img src=x>// |  |  |  | 0");
    }
    // Runs once per row of readsTheCase_data; the names and types fetched here must match the
    // columns added there.
    void readsTheCase()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeCase(DadiGyoumuCase::fromJson(answerOf(json))), expected);
    }

    void readsTheTime_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The parts "1 h", 30 and null become "1 h+30+": the number turns into text and null stays
        // as an empty part. The process paint sends "true", 1 and a bare text for its flags and
        // parts, and is expected with "nn" and no parts. The 3 among the processes and the "x"
        // among the files are dropped, so the first process counts one file.
        QTest::newRow("business time")
            << QByteArray(R"({"labels":{"gyoumu_st":"Tempo","plan":"Plano"},"tab":"Caso",
                "title":"Tempo do caso","hint":"Dica","source_label":"Caso","total_label":"5 h",
                "plan_label":"4 h","worked_label":"1 h","remaining_label":"3 h",
                "no_plan_text":"","has_plan":true,"diff":true,
                "rows":[{"key":"cut","label":"Corte","in_plan":true,"status_label":"Na fila",
                "tone":"secondary","planned_source_label":"Plano da OS","diff":false,
                "gyoumu_label":"1 h 30","gyoumu_parts":["1 h",30,null],"planned_label":"1 h 30",
                "worked_label":"0 h","remaining_label":"1 h 30","files":[{"id":10},"x"]},
                {"key":"paint","in_plan":"true","diff":1,"gyoumu_parts":"1 h"},3],
                "extra":[{"label":"Reunião","minutes_label":"90 min","unit":"h"},{"label":"x"}],
                "process_files":[{"id":1},{"id":2}]})")
            << QStringLiteral("gyoumu_st=Tempo,plan=Plano | "
                              "Caso/Tempo do caso/Dica/Caso/5 h/4 h/1 h/3 h/ | yy | "
                              "cut/Corte/yn/Na fila/secondary/Plano da OS/1 h 30/1 h+30+/"
                              "1 h 30/0 h/1 h 30/1,paint//nn/////////0 | "
                              "Reunião/90 min/h,x// | 2");
        QTest::newRow("empty block")
            << QByteArray("{}") << QStringLiteral(" | //////// | nn |  |  | 0");
        // The number 1 and the text "true" do not set the two flags, and a title sent as a list
        // reads as empty.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"labels":"x","rows":{"key":"cut"},"extra":"x","process_files":{},
                "has_plan":1,"diff":"true","title":["x"]})")
            << QStringLiteral(" | //////// | nn |  |  | 0");
    }
    void readsTheTime()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeTime(DadiGyoumuTime::fromJson(answerOf(json))), expected);
    }

    // The ticket keeps each block only when it is a map; the tab's text comes from the business
    // time, else from the case's labels.
    void theTicketKeepsMapsOnly()
    {
        // The business time is sent with an empty tab, which counts as having none: the text is
        // then taken from the case's labels.
        const DadiTicketPage both = DadiTicketPage::fromJson(answerOf(
            R"({"gyoumu":{"tab":"","rows":[{"key":"cut"}]},"gyoumu_case":{"labels":{"tab":"Caso"},
                "products":[{"ticket_id":7}]}})"));
        // Both blocks are dereferenced below, so this check has to come first; a failing QVERIFY
        // leaves the test function at once.
        QVERIFY(both.gyoumu && both.gyoumuCase);
        QCOMPARE(both.gyoumu->rows.size(), 1);
        // value(0) returns a default product when the list is empty, so a lost product shows as a
        // failed comparison instead of an out-of-range access.
        QCOMPARE(both.gyoumuCase->products.value(0).ticketId, qint64(7));
        QCOMPARE(both.caseTab, QStringLiteral("Caso"));
        // The list does contain a map with a tab, yet the block is dropped as a whole, and its "x"
        // must not reach caseTab.
        const DadiTicketPage broken =
            DadiTicketPage::fromJson(answerOf(R"({"gyoumu":[{"tab":"x"}],"gyoumu_case":"Caso"})"));
        QVERIFY(!broken.gyoumu);
        QVERIFY(!broken.gyoumuCase);
        QCOMPARE(broken.caseTab, QString());
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the generated .moc has to be included
// here, after the class.
QTEST_MAIN(TstGyoumuPage)
#include "tst_gyoumu_page.moc"
