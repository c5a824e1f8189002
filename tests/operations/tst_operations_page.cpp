/*
 * Feeds JSON answers to the operations page type and compares what it read with one line of
 * expected text. The describe overloads flatten a page, a case or a schedule entry into that line,
 * so a single comparison covers many members and a failure shows them side by side. The page
 * overload only counts cases and timeline items, and the slots for cases and for the schedule
 * describe those in full. A change to the order or separators in a describe overload therefore
 * means changing the expected texts of its rows too.
 */
#include "core/json_read.h"
#include "json_fixture.h"
#include "test_support.h"

#include "screens/operations/model/operations_page.h"

#include <QTest>

using namespace area::operations;

namespace {

// An empty list gives an empty text, so a page without options leaves a blank part between two
// bars.
QString optionsText(const QList<OperationsOption> &options)
{
    QStringList list;
    for (const OperationsOption &o : options)
        list << o.value + u'=' + o.caption;
    return list.join(u',');
}

/// An operations page in one line: addresses, flags (C create, H hide closed), counters and
/// total, paging (number=text), page sizes, status and client choices, the number of cases,
/// the buckets, the month, the days, the weekdays, the number of timeline items and the
/// labels (keys sorted).
QString describe(const OperationsPage &page)
{
    // The flags are char16_t values, and adding two of those would give a number, so the first is
    // wrapped in a QString. Each paging value is written as number=text because the two can
    // differ: a page of 12.5 gives 0=12.5.
    QStringList parts{page.webUrl + u',' + page.createUrl + u',' + page.graphUrl,
                      QString(page.canCreate ? u'C' : u'-') + (page.hideClosed ? u'H' : u'-'),
                      page.orders + u'/' + page.tasks + u'/' + page.total,
                      QString::number(page.page) + u'=' + page.pageText + u' ' +
                          QString::number(page.totalPages) + u'=' + page.totalPagesText + u' ' +
                          QString::number(page.perPage) + u'=' + page.perPageText};
    QStringList list;
    for (const OperationsPageSize &size : page.perPageOptions)
        list << size.text + u'=' + QString::number(size.size);
    parts << list.join(u',') << optionsText(page.statusOptions) << optionsText(page.clients)
          << QString::number(page.rows.size());
    list.clear();
    // The last field is the number of cases in the bucket, so Novo/2/ff0000/-/1 has a count of 2
    // from the answer but one case in its rows.
    for (const OperationsBucket &b : page.buckets)
        list << b.label + u'/' + b.count + u'/' + b.color + u'/' + b.empty + u'/' +
                    QString::number(b.rows.size());
    parts << list.join(u',');
    parts << page.month.label + u'<' + page.month.prev + u'>' + page.month.next + u'#' +
                 QString::number(page.month.days);
    list.clear();
    // The marks follow the date without a separator: 1/03/01T/1 is day 1, date 03/01, today, with
    // one case.
    for (const OperationsDay &d : page.calendar)
        list << d.day + u'/' + d.date + (d.today ? QStringLiteral("T") : QString()) +
                    (d.outside ? QStringLiteral("O") : QString()) + u'/' +
                    QString::number(d.rows.size());
    parts << list.join(u',') << page.weekdays.join(u',') << QString::number(page.timeline.size());
    // Sorting keeps the text independent of the order in which the container returns its keys.
    QStringList keys = page.labels.entries.keys();
    keys.sort();
    list.clear();
    // The value is fetched through label() rather than from entries, so the lookup is checked
    // along with the reading.
    for (const QString &key : keys)
        list << key + u'=' + page.label(key.toStdString());
    parts << list.join(u',');
    return parts.join(u" | ");
}

/// A case in one line: id text=number, the texts (code, title, secondary, status with S when
/// shown, fixed, priority label and word, number, created and as shown, owner, client, due and
/// its state, delivered), type, flow (F when there is one), stage, status colour, progress and
/// share, the dialog (title, tags, lines, description, objectives, steps) and the route.
QString describe(const OperationsCase &c)
{
    // The pairs keep the order of the list, and each is written as label=value, such as Peças=5.
    QStringList objectives;
    for (const auto &[label, value] : c.detail.objectives)
        objectives << label + u'=' + value;
    const OperationsCaseDetail &d = c.detail;
    // Dates contain the separator too, so expected texts have to be read by counting fields. In
    // 12/01/03/01/03/Ana the number is 12, created and createdShown are both 01/03, and the owner
    // is Ana.
    return QStringList{
        c.idText + u'=' + QString::number(c.id),
        QStringList{c.code, c.title, c.secondary, c.status + (c.showStatus ? u"S"_qs : QString()),
                    c.fixed, c.priorityLabel, c.priority, c.number, c.created, c.createdShown,
                    c.owner, c.clientNo, c.due, c.dueState, c.delivered}
            .join(u'/'),
        c.typeLabel + u':' + c.typeAccent,
        (c.hasFlow ? u"F"_qs : QString()) + c.flowLabel + u':' + c.flowTone + u':' + c.flowKey,
        c.stageLabel + u':' + c.stageShort + u':' + c.stageAccent,
        c.statusColor,
        c.progress + u'~' + QString::number(c.share),
        QStringList{d.title, d.ticketCode, d.stageLabel, d.statusLabel, d.priorityLabel,
                    d.responsible, d.dueDate, d.updatedAt, d.department, d.description,
                    objectives.join(u','), d.steps.join(u',')}
            .join(u'/'),
        c.route.route + u':' + QString::number(c.route.id)}
        .join(u" | ");
}

/// A schedule entry in one line: id, code, secondary, owner, stage, due, priority, percent and
/// colour, the days (start-end), the route (route:id:web:args as JSON) and each step
/// (label/responsible/short/state/start-end/accent).
QString describe(const OperationsScheduleEntry &entry)
{
    // The start and end are columns of the entry itself, and each step appended below carries its
    // own pair. The route arguments are serialised whole, so an entry without any shows {}.
    QStringList parts{QString::number(entry.id),
                      QStringList{entry.code, entry.secondary, entry.owner, entry.stage, entry.due,
                                  entry.priority, entry.percent, entry.statusColor}
                          .join(u'/'),
                      QString::number(entry.start) + u'-' + QString::number(entry.end),
                      entry.route.route + u':' + QString::number(entry.route.id) + u':' +
                          entry.route.webUrl + u':' +
                          QString::fromUtf8(kjson::serialize(kjson::Value(entry.route.args)))};
    for (const OperationsScheduleStep &step : entry.steps)
        parts << QStringList{step.label,
                             step.responsible,
                             step.shortLabel,
                             step.state,
                             QString::number(step.startColumn) + u'-' +
                                 QString::number(step.endColumn),
                             step.accent}
                     .join(u'/');
    return parts.join(u" | ");
}

} // namespace

/// The operations page type reads its answers: a full page, an empty one, members of another
/// kind (a broken answer reads as empty or "as it comes", it never fails the load) and texts as
/// they come, without a widget.
class TstOperationsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers may come as texts, so page "2" reads as 2. Entries that are not objects are
        // dropped: "x" from the status options and 3 from the rows, which leaves two cases. Page
        // sizes are all kept, and those that are no whole number get size 0. The label with an
        // empty text is left out.
        QTest::newRow("a list page")
            << QByteArray(R"({"web_url":"/w","create_url":"/c","graph_url":"/g",
                "can_create":true,"hide_closed":true,"counts":{"orders":12,"tasks":"3"},
                "total":60,"page":"2","total_pages":3,"per_page":20,
                "per_page_options":[20,"50",null,1.5],
                "status_options":[{"value":"all","label":"All"},"x"],
                "clients":[{"id":7,"name":"Seven"}],"rows":[{"id":1},{"id":2},3],
                "labels":{"title":"Operations","n":4,"empty":""}})")
            << QStringLiteral("/w,/c,/g | CH | 12/3/60 | 2=2 3=3 20=20 | 20=20,50=50,=0,1.5=0 | "
                              "all=All | 7=Seven | 2 |  | <>#0 |  |  | 0 | n=4,title=Operations");
        // In the second bucket the null label reads as an empty text, while the missing count
        // reads as the word null. The second day has "outside" as the text "true", which does not
        // set the flag, so no O appears.
        QTest::newRow("board, calendar and schedule")
            << QByteArray(R"({"buckets":[{"label":"Novo","count":2,"color":"ff0000","empty":"-",
                "rows":[{"id":1}]},{"label":null}],"month":{"label":"Março","prev":"2024-02",
                "next":"2024-04","days":"31"},"calendar":[{"day":1,"date":"03/01","today":true,
                "rows":[{"id":1}]},{"outside":"true"}],"weekdays":["Seg",2,null],
                "timeline":[{"ticket":{"id":1}}]})")
            << QStringLiteral(",, | -- | 0/0/0 | 0=null 0=null 0=null |  |  |  | 0 | "
                              "Novo/2/ff0000/-/1,/null///0 | Março<2024-02>2024-04#31 | "
                              "1/03/01T/1,null/null/0 | Seg,2, | 1 | ");
        // Missing counters and a missing total read as 0, but the missing paging texts read as
        // null beside the number 0.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(",, | -- | 0/0/0 | 0=null 0=null 0=null |  |  |  | 0 |  | <>#0 |  "
                              "|  | 0 | ");
        // The flags accept only a JSON true, so 1 and "true" both leave them off. A list or object
        // of the wrong kind reads as empty, the null total becomes an empty text, and 9999 days
        // are capped at 31.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"can_create":1,"hide_closed":"true","counts":[1],"total":null,
                "page":12.5,"total_pages":"x","per_page_options":{"a":20},"rows":{"id":1},
                "buckets":"x","month":{"days":9999},"calendar":{},"weekdays":"Seg",
                "labels":["x"]})")
            << QStringLiteral(",, | -- | 0/0/ | 0=12.5 0=x 0=null |  |  |  | 0 |  | <>#31 |  "
                              "|  | 0 | ");
        // Markup passes through unchanged, because this type neither escapes nor strips its texts.
        // The negative day count becomes 0.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"labels":{"title":"<b>Ops</b>"},"month":{"label":"<script>",
                "days":-4}})")
            << QStringLiteral(",, | -- | 0/0/0 | 0=null 0=null 0=null |  |  |  | 0 |  | "
                              "<script><>#0 |  |  | 0 | title=<b>Ops</b>");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // The argument's type picks the describe overload, here the one for a page.
        QCOMPARE(describe(OperationsPage::fromJson(answerOf(json))), expected);
    }

    // An id, a page number or a day may arrive as a number or as a text, and wholeText reads both.
    // A fraction or a number beyond 64 bits gives 0 rather than a rounded or clipped value.
    void wholeNumbersReadFromTheirText_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QByteArray("7") << qint64(7);
        QTest::newRow("text with blanks") << QByteArray(R"(" -12 ")") << qint64(-12);
        QTest::newRow("fraction") << QByteArray("12.5") << qint64(0);
        QTest::newRow("fraction text") << QByteArray(R"("12.0")") << qint64(0);
        QTest::newRow("null") << QByteArray("null") << qint64(0);
        QTest::newRow("past 64 bits") << QByteArray(R"("99999999999999999999")") << qint64(0);
    }

    void wholeNumbersReadFromTheirText()
    {
        QFETCH(QByteArray, json);
        QFETCH(qint64, expected);
        const std::optional<kjson::Value> value = kjson::parse(json);
        // QVERIFY leaves the slot when the parse fails, so the dereference below is reached only
        // with a value.
        QVERIFY(value);
        QCOMPARE(kjson::wholeText(&*value), expected);
    }

    void readsTheSchedule_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // An entry gathers its fields from several levels of the ticket: the stage from
        // stage.short, the priority from detail.priority_label, the percent from progress.percent
        // and the colour from status_theme.text. The id "42" and start "3" are read from texts,
        // and the child "x" is dropped because it is not an object.
        QTest::newRow("a case with steps")
            << QByteArray(R"({"timeline":[{"ticket":{"id":"42","code":"OP-42","secondary":"Eixo",
                "owner":"Ana","stage":{"short":"Usin."},"due":"03/12","detail":{"priority_label":
                "Alta"},"progress":{"percent":40},"status_theme":{"text":"198754"},"route":{"route":
                "ticket","id":42,"web_url":"/t/42","args":{"tab":"steps"}}},"start":"3","end":9,
                "children":[{"label":"Projeto","responsible_label":"Kenji","short":"P",
                "state_label":"Feito","start_column":3,"end_column":"5","accent":"0d6efd"},"x"]}]})")
            << QStringLiteral("42 | OP-42/Eixo/Ana/Usin./03/12/Alta/40/198754 | 3-9 | "
                              "ticket:42:/t/42:{\u0022tab\u0022:\u0022steps\u0022} | "
                              "Projeto/Kenji/P/Feito/3-5/0d6efd");
        // An empty object still makes an entry. Its missing texts read as null, except the colour,
        // which stays empty.
        QTest::newRow("an empty entry")
            << QByteArray(R"({"timeline":[{}]})")
            << QStringLiteral("0 | null/null/null/null/null/null/null/ | 0-0 | :0::{}");
        // The code is present but null, so it is empty, while the absent secondary reads as null.
        // The fraction in id and the word in start give 0, children that are not a list give no
        // steps, and the 7 makes no entry.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"timeline":[{"ticket":{"id":12.5,"code":null,"stage":"x",
                "route":["ticket"]},"start":"x","children":{"label":"a"}},7]})")
            << QStringLiteral("0 | /null/null/null/null/null/null/ | 0-0 | :0::{}");
    }

    void readsTheSchedule()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList entries;
        // The loop runs over a data member of a temporary page, and binding that member keeps the
        // whole page alive until the loop ends. A getter returning a reference would not do that.
        for (const OperationsScheduleEntry &entry :
             OperationsPage::fromJson(answerOf(json)).timeline)
            entries << describe(entry);
        // Entries are joined by line breaks, so one too many or too few also fails the comparison.
        QCOMPARE(entries.join(u'\n'), expected);
    }

    void readsTheCases_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The S in AbertoS comes from show_status and the F in FNovo from the flow being there.
        // The steps of the detail come from its route list, where the empty object keeps its place
        // as null, while the 3 among the objectives is dropped. The percent "40" gives the share
        // 0.4.
        QTest::newRow("a full case")
            << QByteArray(R"({"rows":[{"id":7,"code":"OP-7","title":"Eixo","secondary":"Prensa",
                "status":"Aberto","show_status":true,"fixed":"Fixo","priority_label":"Alta",
                "priority":"high","number":12,"created":"01/03","owner":"Ana","client_no":"K-1",
                "due":"09/03","due_state":"overdue","delivered":"-","type":{"label":"Usinagem",
                "accent":"0d6efd"},"flow":{"label":"Novo","tone":"info","key":"new"},
                "stage":{"label":"Corte","short":"C","accent":"198754"},"status_theme":{"text":
                "dc3545"},"progress":{"percent":"40","completed_count":2,"total":5},"detail":{
                "title":"OP-7 Eixo","ticket_code":"T-7","stage_label":"Corte","status_label":
                "Aberto","priority_label":"Alta","responsible":"Ana","due_date":"09/03",
                "updated_at":"02/03","department":"Fab","description":"Texto","objectives":[{
                "label":"Peças","value":5},3],"route":[{"label":"Corte"},{}]},"route":{"route":
                "ticket","id":"7"}}]})")
            << QStringLiteral("7=7 | OP-7/Eixo/Prensa/AbertoS/Fixo/Alta/high/12/01/03/01/03/Ana/"
                              "K-1/09/03/overdue/- | Usinagem:0d6efd | FNovo:info:new | "
                              "Corte:C:198754 | dc3545 | 40%  2/5~0.4 | OP-7 Eixo/T-7/Corte/"
                              "Aberto/Alta/Ana/09/03/02/03/Fab/Texto/Peças=5/Corte,null | "
                              "ticket:7");
        // Only number, createdShown and owner read as null when absent. The created field itself
        // stays empty, so the two forms of that date differ here.
        QTest::newRow("an empty case")
            << QByteArray(R"({"rows":[{}]})")
            << QStringLiteral("=0 | ///////null//null/null//// | : | :: | :: |  | 0%  0/0~0 | "
                              "/////////// | :0");
        // An id that is no number keeps its text beside the number 0. An empty flow object counts
        // as no flow, so there is no F. The percent 250 is shown as it came with a share of 1. The
        // case inside the bucket must not appear, since the slot reads only the page's own rows.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"rows":[{"id":"x","show_status":"true","number":null,"owner":null,
                "type":"x","flow":{},"stage":[1],"progress":{"percent":250},"detail":"x",
                "route":7},"x"],"buckets":[{"rows":[{"id":1}]}]})")
            << QStringLiteral("x=0 | /////////null///// | : | :: | :: |  | 250%  0/0~1 | "
                              "/////////// | :0");
    }

    void readsTheCases()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList cases;
        // Only the top-level rows are described here. Cases inside buckets and calendar days are
        // merely counted, by the page overload.
        for (const OperationsCase &c : OperationsPage::fromJson(answerOf(json)).rows)
            cases << describe(c);
        QCOMPARE(cases.join(u'\n'), expected);
    }
};

// Each of the two test files has its own main function from this macro, so they have to be built
// as separate programs.
QTEST_MAIN(TstOperationsPage)
#include "tst_operations_page.moc"
