/*
 * Checks how JSON answers are read into the operations board, an order's detail, faces and
 * deadlines, by flattening each result to a line of text and comparing it with an expected line.
 * Each slot whose name ends in _data supplies named rows, and Qt Test runs the slot of the same
 * name once per row. A row's JSON goes through answerOf, then through the model's reader, and the
 * outcome is joined with fixed separators. The helpers in the unnamed namespace write the board's
 * blocks for describe, so a change to a separator there changes the expected strings of
 * readsThePage.
 */
#include "json_fixture.h"

#include "kits/tv_factory/model/ops_v2_operations.h"

#include <QTest>

using namespace ops_v2;

namespace {

// Writes faces as name@photo joined by commas, such as "Rui@/r.png,Eva@/e.png". The initial is not
// shown here, and an empty list gives an empty string.
QString facesText(const QList<Face> &faces)
{
    QStringList out;
    for (const Face &face : faces)
        out << face.name + u'@' + face.photo;
    return out.join(u',');
}

// Writes each day as date=label with a trailing exclamation mark for a holiday, so 03/03 with
// label 2h on a holiday becomes "03/03=2h!".
QString daysText(const QList<OvertimeDay> &days)
{
    QStringList out;
    for (const OvertimeDay &day : days)
        out << day.date + u'=' + day.label + (day.holiday ? QStringLiteral("!") : QString());
    return out.join(u',');
}

// Keeps six fields per person even when they are blank, so a value's position tells which field it
// came from. An absent person with only a name and a reason reads "Eva,,,,Férias,", where the
// empty end means not pending.
QString presenceText(const QList<Presence> &people)
{
    QStringList out;
    for (const Presence &p : people)
        out << QStringList{p.name, p.photo,  p.in,
                           p.out,  p.reason, p.pending ? QStringLiteral("pending") : QString()}
                   .join(u',');
    return out.join(u';');
}

// Puts the counts in the fixed order open/today/overdue. A row that gives only an open count still
// shows the other two as zero, as in "Fab@=3/0/0".
QString loadText(const QList<TaskLoad> &rows)
{
    QStringList out;
    for (const TaskLoad &r : rows)
        out << r.name + u'@' + r.photo + u'=' + QString::number(r.open) + u'/' +
                   QString::number(r.today) + u'/' + QString::number(r.overdue);
    return out.join(u',');
}

/// The operations board in one line, block by block: factory orders, new orders, cleaning,
/// people (present, departed, absent), time-task days, overtime, task load by people and by
/// department.
QString describe(const OperationsBoard &board)
{
    // Gets one entry per block, pushed even when the block is empty, so the final text has seven
    // blocks and a shifted or lost one shows up in the comparison.
    QStringList parts;
    QStringList list;
    // Twelve fields per order. The status is followed by the tone stepTone picks for it, such as
    // "in_progress:cyan". The remaining count is printed beside the list of steps because the page
    // sends them separately, and the person is tested before being dereferenced, with a dash for
    // none.
    for (const FactoryOrder &o : board.orders)
        list << QStringList{QString::number(o.id),
                            QString::number(o.exec),
                            o.overdue ? QStringLiteral("late") : QString(),
                            o.status + u':' + stepTone(o.status),
                            o.statusLabel,
                            o.code,
                            o.title,
                            o.client,
                            o.step,
                            QString::number(o.remainingCount) + u'[' + o.remainingSteps.join(u'+') +
                                u']',
                            !o.person ? QStringLiteral("-")
                                      : o.person->name + u'@' + o.person->photo + u'/' +
                                            o.person->initial,
                            o.deadline.line()}
                    .join(u',');
    parts << list.join(u';');
    // The same list is reused for the next block. Without clearing it here, the orders would be
    // repeated among the new orders.
    list.clear();
    for (const NewOrder &o : board.newOrders)
        list << QString::number(o.id) + u',' + o.code + u',' + o.title + u',' + o.dept + u',' +
                    o.time;
    parts << list.join(u';');
    list.clear();
    // The number of people is printed ahead of their faces, since faces are joined by the same
    // comma as the fields around them.
    for (const CleaningRow &r : board.cleaning.rows)
        list << QStringList{r.status,
                            r.detail,
                            r.meta,
                            r.title,
                            r.origin,
                            r.department,
                            r.departmentColor,
                            QString::number(r.people.size()),
                            facesText(r.people)}
                    .join(u',');
    // The done and total counts come from the page, not from the rows: the full page says 1/3
    // while listing a single row.
    parts << QString::number(board.cleaning.done) + u'/' + QString::number(board.cleaning.total) +
                 u' ' + list.join(u';');
    // Present, departed and absent share one block and are told apart by the tilde, so a person
    // read into the wrong list changes the text even though the fields are the same.
    parts << presenceText(board.people.present) + QStringLiteral(" ~ ") +
                 presenceText(board.people.departed) + QStringLiteral(" ~ ") +
                 presenceText(board.people.absent);
    list.clear();
    // The day count and the dates are shown side by side, as in "2[03/03+4]", so the count is
    // checked as its own member rather than as the length of the list.
    for (const TimeTaskRow &r : board.timeTask)
        list << r.name + u'@' + r.photo + u'=' + QString::number(r.daysCount) + u'[' +
                    r.dates.join(u'+') + u']';
    parts << list.join(u';');
    list.clear();
    // The percent appears twice, as text=value, because both forms are kept. They can differ: a
    // text that is no number keeps its wording while its value is 0.
    for (const OvertimeRow &r : board.overtime.rows)
        list << QStringList{r.name,
                            r.photo,
                            r.status,
                            r.overLabel,
                            r.minutesLabel,
                            r.remainingLabel,
                            QString::number(r.pendingCount),
                            QString::number(r.days),
                            r.pct.text + u'=' + QString::number(r.pct.value),
                            daysText(r.daily),
                            daysText(r.pending)}
                    .join(u',');
    parts << board.overtime.monthLabel + u'/' + board.overtime.limitLabel + u' ' + list.join(u';');
    parts << loadText(board.tasksByPeople) + QStringLiteral(" ~ ") +
                 loadText(board.tasksByDepartment);
    return parts.join(u" | ");
}

} // namespace

/// The operations board's blocks read from a page without a widget: a full page, an empty one,
/// blocks and members of another kind (a broken page reads as empty, it never fails) and the
/// percent's text and number forms.
class TstOpsV2Operations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Mixes well-formed members with ones that need converting. The order "x" is no map and is
        // dropped, the step 5 becomes text, and the ids and totals given as "9" and "3" read as
        // numbers. Rui's face falls back to avatar, while Eva's photo wins over hers. A pending of
        // 1 does not count as true, so Eva's last presence field stays blank. The deadline's tone
        // is absent because line() gives only "Hoje (07/03)".
        QTest::newRow("a full page")
            << QByteArray(
                   R"({"factory":{"orders":[{"id":7,"exec":3,"overdue":true,"status":"in_progress",
                "status_label":"Em curso","code":"OS-7","title":"Eixo","client":"ACME","step":"Solda",
                "remaining_count":2,"remaining_steps":["Pintura",5],
                "person":{"name":"Ana","photo":"/a.png","initial":"A"},
                "deadline":{"text":"Hoje","date":"07/03","tone":"late"}},"x"]},
                "os_new":[{"id":"9","code":"S-9","title":"Porta","dept":"Obra","time":"08:10"}],
                "cleaning":{"done":1,"total":"3","rows":[{"status":"danger","detail":"Atrasada",
                "meta":"Sala 2","title":"Piso","origin":"","department":"Fab",
                "department_color":"\u00230f766e","participants":[{"name":"Rui","avatar":"/r.png"},
                {"name":"Eva","photo":"/e.png","avatar":"/x.png"}]}]},
                "people":{"present":[{"name":"Ana","photo":"/a.png","in":"08:00"}],
                "departed":[{"name":"Rui","in":"07:00","out":"12:00"}],
                "absent":[{"name":"Eva","reason":"Férias","pending":1}]},
                "time_task":{"rows":[{"name":"Ana","photo":"/a.png","dates":["03/03",4],
                "days_count":2}]},
                "zangyo":{"month_label":"Março","limit_label":"45h","rows":[{"name":"Ana",
                "photo":"/a.png","status":"over","over_label":"+2h","minutes_label":"47h",
                "remaining_label":"","pending_count":1,"days":4,"pct":104.5,
                "daily":[{"date":"03/03","label":"2h","holiday":true}],
                "pending":[{"date":"04/03","label":"1h"}]}]},
                "tasks":{"by_people":[{"name":"Ana","photo":"/a.png","open":4,"today":1,
                "overdue":2}],"by_department":[{"name":"Fab","open":"3"}]}})")
            << QStringLiteral(
                   "7,3,late,in_progress:cyan,Em curso,OS-7,Eixo,ACME,Solda,2[Pintura+5],"
                   "Ana@/a.png/A,Hoje (07/03) | 9,S-9,Porta,Obra,08:10 | "
                   "1/3 danger,Atrasada,Sala 2,Piso,,Fab,#0f766e,2,Rui@/r.png,Eva@/e.png | "
                   "Ana,/a.png,08:00,,, ~ Rui,,07:00,12:00,, ~ Eva,,,,Férias, | "
                   "Ana@/a.png=2[03/03+4] | "
                   "Março/45h Ana,/a.png,over,+2h,47h,,1,4,104.5=104.5,03/03=2h!,04/03=1h | "
                   "Ana@/a.png=4/1/2 ~ Fab@=3/0/0");
        // What remains is separators and zero counts: "0/0 " for cleaning, two tildes for people,
        // "/ " for overtime and one tilde for the task loads. The double spaces belong to the
        // expected text.
        QTest::newRow("empty page")
            << QByteArray("{}") << QStringLiteral(" |  | 0/0  |  ~  ~  |  | /  |  ~ ");
        // Each block has the wrong shape at some level, including a map where a list of rows
        // belongs, and the result must equal that of the empty page.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"factory":[1],"os_new":{"id":1},"cleaning":"x","people":[],
                "time_task":{"rows":{"name":"Ana"}},"zangyo":7,"tasks":{"by_people":"Ana"}})")
            << QStringLiteral(" |  | 0/0  |  ~  ~  |  | /  |  ~ ");
        // Here the blocks are sound and single members are not. The id "abc" becomes 0, "no" is
        // not overdue, the unknown status 3 gets the tone slate, and a person given as text is no
        // person. A list or map where text belongs is shown as compact JSON. For the percent,
        // "12,5" has value 0 because the comma is not accepted as a decimal sign, while " 7.5 "
        // keeps its spaces as text and still gives 7.5.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"factory":{"orders":[{"id":"abc","overdue":"no","status":3,
                "person":"Ana","deadline":[1],"remaining_steps":"Pintura"}]},
                "zangyo":{"rows":[{"name":["Ana"],"pct":"12,5","daily":{"date":"x"}},
                {"name":"Rui","pct":" 7.5 "},{"name":"Eva","pct":{"v":1}}]}})")
            << QStringLiteral("0,0,,3:slate,,,,,,0[],-, |  | 0/0  |  ~  ~  |  | "
                              "/ [\"Ana\"],,,,,,0,0,12,5=0,,;Rui,,,,,,0,0, 7.5 =7.5,,;"
                              "Eva,,,,,,0,0,{\"v\":1}=0,, |  ~ ");
    }
    void readsThePage()
    {
        // QFETCH finds a column by name and type, so the variable must match the addColumn call in
        // the data slot.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(OperationsBoard::fromJson(answerOf(json))), expected);
    }

    void readsKeyFigures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The board number ends up as 0 or 1 in these rows: 7 is brought down to 1, -2 is raised
        // to 0, and the text "1" reads as 1. An entry with no key is kept with blank fields, but
        // the entry "x", which is no map, is dropped, so five entries give four figures.
        QTest::newRow("figures")
            << QByteArray(R"({"kpis":[{"key":"reports","tone":"red","icon":"bug","label":"DX",
                "value":12,"sub":"1 new","board":1},{"key":"tasks","board":7},
                {"key":"x","board":-2},{"board":"1"},"x"]})")
            << QStringLiteral("reports,red,bug,DX,12,1 new,1;tasks,,,,,,1;x,,,,,,0;,,,,,,1");
        // A map in place of the list gives no figures, and joining nothing yields the empty
        // string.
        QTest::newRow("no list") << QByteArray(R"({"kpis":{"key":"a"}})") << QString();
    }
    void readsKeyFigures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QStringList out;
        // The figures are a member of a temporary board. The range-based for keeps that board
        // alive for the whole loop because it binds directly to the member.
        for (const KeyFigure &f : OperationsBoard::fromJson(answerOf(json)).figures)
            out << QStringList{f.key,
                               f.tone,
                               f.icon,
                               f.label,
                               f.value,
                               f.sub,
                               QString::number(f.board)}
                       .join(u',');
        QCOMPARE(out.join(u';'), expected);
    }

    void readsAnOrderDetail_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The last field counts stages, materials and history. The stage 2 is no map and is left
        // out, so two stages and two materials read as 1/2/0.
        QTest::newRow("a detail")
            << QByteArray(R"({"code":"OS-7","title":"Eixo","client":"ACME","web_url":"/o/7",
                "created":"01/03","person":{"name":"Ana"},"deadline":{"text":"Hoje"},
                "stages":[{"k":1},2],"materials":[{"k":1},{"k":2}],"history":[]})")
            << QStringLiteral("OS-7,Eixo,ACME,/o/7,01/03,Ana,Hoje,1/2/0");
        QTest::newRow("empty detail") << QByteArray("{}") << QStringLiteral(",,,,,,,0/0/0");
        // The number 12 still serves as a code in text form, but a person in a list, a deadline as
        // text and stages as a map each read as empty.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"code":12,"person":["Ana"],"deadline":"Hoje","stages":{"k":1}})")
            << QStringLiteral("12,,,,,,,0/0/0");
    }
    void readsAnOrderDetail()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OrderDetail d = OrderDetail::fromJson(answerOf(json));
        // Only the sizes of the three lists are compared, so this test says nothing about what
        // their entries hold.
        QCOMPARE(
            QStringList(
                {d.code, d.title, d.client, d.webUrl, d.created, d.personName, d.deadline.line(),
                 QString::number(d.stages.size()) + u'/' + QString::number(d.materials.size()) +
                     u'/' + QString::number(d.history.size())})
                .join(u','),
            expected);
    }
    /// A person, a participants list's faces and a deadline read as the TV frame's avatar and due
    /// cell read their maps before: every text in its text form, a person only from a map with
    /// members, a face's photo from `avatar` when `photo` is empty.
    void readsAPersonFacesAndADeadline_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("person");
        QTest::addColumn<QString>("faces");
        QTest::addColumn<QString>("due");
        // Four participants give three faces, as the 3 is no map. Ana has both pictures and keeps
        // photo, while the last one has an empty photo and takes avatar. A participant's initial
        // is not read: Ana sends "A", yet her face ends with a blank, unlike the person above.
        QTest::newRow("all there")
            << QByteArray(R"({"person":{"name":"Ana","photo":"/a.png","initial":"A"},
                "participants":[{"name":"Rui","avatar":"/r.png"},
                {"name":"Ana","photo":"/a.png","avatar":"/b.png","initial":"A"},3,
                {"photo":"","avatar":"/c.png"}],
                "deadline":{"text":"2d","date":"03-14","tone":"late"}})")
            << QStringLiteral("Ana,/a.png,A") << QStringLiteral("Rui,/r.png,+Ana,/a.png,+,/c.png,")
            << QStringLiteral("2d/03-14/late = 2d (03-14)");
        // The due text "// = " is three empty fields joined by two slashes, followed by an empty
        // line().
        QTest::newRow("missing") << QByteArray("{}") << QStringLiteral("none") << QString()
                                 << QStringLiteral("// = ");
        QTest::newRow("null") << QByteArray(
                                     R"({"person":null,"participants":null,"deadline":null})")
                              << QStringLiteral("none") << QString() << QStringLiteral("// = ");
        QTest::newRow("of another kind")
            << QByteArray(R"({"person":"Ana","participants":{"name":"Rui"},"deadline":[1]})")
            << QStringLiteral("none") << QString() << QStringLiteral("// = ");
        // An empty map is treated differently by the two readers: as the person it means nobody,
        // but as a participant it still yields a blank face, shown as two commas.
        QTest::newRow("an empty map is no person")
            << QByteArray(R"({"person":{},"participants":[{}],"deadline":{}})")
            << QStringLiteral("none") << QStringLiteral(",,") << QStringLiteral("// = ");
        // One unrelated member is enough to make the map a person, so the result is a blank person
        // rather than "none".
        QTest::newRow("a map with other members is a blank person")
            << QByteArray(R"({"person":{"id":7}})") << QStringLiteral(",,") << QString()
            << QStringLiteral("// = ");
        // Null becomes empty text, so the null photo lets avatar step in with "7". With no date,
        // line() leaves out the brackets and gives just "5".
        QTest::newRow("odd values in their text form")
            << QByteArray(R"({"person":{"name":12,"photo":null,"initial":["A"]},
                "participants":[{"name":true,"photo":null,"avatar":7}],
                "deadline":{"text":5,"date":null,"tone":{"a":1}}})")
            << QStringLiteral("12,,[\"A\"]") << QStringLiteral("true,7,")
            << QStringLiteral("5//{\"a\":1} = 5");
    }
    void readsAPersonFacesAndADeadline()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, person);
        QFETCH(QString, faces);
        QFETCH(QString, due);
        const kjson::Object answer = answerOf(json);
        const std::optional<Face> given = Face::given(kjson::at(answer, "person"));
        // The face is optional, so it is tested before its fields are read. "none" keeps a missing
        // person distinct from a blank one, which prints as ",,".
        const QString shown =
            given ? QStringList({given->name, given->photo, given->initial}).join(u',')
                  : QStringLiteral("none");
        QCOMPARE(shown, person);
        QStringList read;
        for (const Face &face : Face::facesOf(kjson::at(answer, "participants")))
            read << QStringList({face.name, face.photo, face.initial}).join(u',');
        QCOMPARE(read.join(u'+'), faces);
        const Due d = Due::fromJson(kjson::object(answer, "deadline"));
        // Shows the raw fields and line() together, because line() leaves out the tone and a wrong
        // tone would otherwise go unnoticed.
        QCOMPARE(QStringList({d.text, d.date, d.tone}).join(u'/') + QStringLiteral(" = ") +
                     d.line(),
                 due);
    }
};

// Runs the tests with a core application only, so no display is needed. The moc include below is
// required because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TstOpsV2Operations)
#include "tst_ops_v2_operations.moc"
