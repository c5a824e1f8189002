/*
 * Feeds literal JSON answers to the fromJson() readers of the attendance administration models and
 * compares what comes out. For three of the pages an overload of describe() flattens the model
 * into one string, so a single comparison covers the whole page, and the data rows hold an answer
 * next to its expected string. The management meta is checked member by member instead. The cases
 * concentrate on loose input: numbers sent as text, blocks of the wrong kind, missing members and
 * list entries that are not objects. A change to a describe() format has to be carried into the
 * expected strings of its data function.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/attendance_admin/model/attendance_control_page.h"
#include "screens/attendance_admin/model/attendance_manage_meta.h"
#include "screens/attendance_admin/model/edit_record_page.h"
#include "screens/attendance_admin/model/work_schedule_rules_page.h"

#include <QTest>

namespace {

/// An edit form in one line: name, date, web address, the texts (sorted), the hidden members,
/// then each field (R when read-only) with its options.
QString describe(const EditRecordPage &page)
{
    // Sorting makes the line independent of the order in which the container hands out its keys,
    // so the expected strings can be written alphabetically: "n=3,title=Editar".
    QStringList texts;
    for (auto it = page.texts.cbegin(); it != page.texts.cend(); ++it)
        texts << it.key() + u'=' + it.value();
    texts.sort();
    QStringList parts{page.name, page.date, page.web, texts.join(u','),
                      QString::fromUtf8(kjson::serialize(page.hidden))};
    // Fields and their options keep the order of the model, unlike the texts, so a reader that
    // reordered them would fail the comparison.
    for (const EditRecordField &f : page.fields) {
        QStringList options;
        for (const EditRecordOption &o : f.options)
            options << o.label + u'=' + o.value;
        // The strings go in through one arg() call, which substitutes them in a single pass: a
        // label or value that happens to contain "%1" is printed as it is and does not swallow a
        // later argument.
        parts << QStringLiteral("%1:%2 %3=%4 (%5) {%6}%7 [%8]")
                     .arg(f.name, f.kind, f.label, f.value, f.placeholder, f.help,
                          QString(f.readOnly ? u'R' : u'-'), options.join(u','));
    }
    return parts.join(u" | ");
}

/// A value kept as the server sent it, "~" for none.
QString kept(const std::optional<kjson::Value> &value)
{
    // A present JSON null prints "null" while a missing member prints "~", so the two cases stay
    // apart in the expected strings.
    return value ? QString::fromUtf8(kjson::serialize(*value)) : QStringLiteral("~");
}

/// The rules page in one line: title, subtitle, the labels (sorted), the figures, then each rule
/// (A when active) with its kept id and nonce and its profile link.
QString describe(const WorkScheduleRulesPage &page)
{
    QStringList labels;
    for (auto it = page.labels.cbegin(); it != page.labels.cend(); ++it)
        labels << it.key() + u'=' + it.value();
    labels.sort();
    // Chained arg() calls are fine here because the values are numbers, and their digits can't
    // form a new placeholder.
    QStringList parts{page.title, page.subtitle, labels.join(u','),
                      QStringLiteral("%1/%2/%3/%4")
                          .arg(page.total)
                          .arg(page.active)
                          .arg(page.departments)
                          .arg(page.users)};
    // The nine strings fill %1 to %9 in one call, and the chained call then fills the lowest
    // placeholder left, %10, so r.end has to stay last. The second literal starts again at %1
    // because it is completed on its own before being appended.
    for (const WorkScheduleRule &r : page.rules)
        parts << QStringLiteral("%1(%2,%3) %4 %5 %6 %7~%8 %9-%10")
                         .arg(r.idText, kept(r.id), kept(r.deleteNonce), r.name, r.label, r.scope,
                              r.from, r.to, r.start)
                         .arg(r.end) +
                     QStringLiteral(" u%1 b%2 %3 %4@%5 %6")
                         .arg(r.userId)
                         .arg(r.breakMinutes)
                         .arg(QString(r.active ? u'A' : u'-'), r.profileRoute, r.profileUrl,
                              QString::fromUtf8(kjson::serialize(r.profileArgs)));
    return parts.join(u" | ");
}

/// The control page in one line: title, period and status, P when privileged, page of pages and
/// count, the labels (sorted), the quick periods ("~" for none), statuses, figures, who is
/// missing, the absences and the records as sent.
QString describe(const AttendanceControlPage &page)
{
    QStringList labels;
    for (auto it = page.labels.cbegin(); it != page.labels.cend(); ++it)
        labels << it.key() + u'=' + it.value();
    labels.sort();
    QStringList ranges;
    // The loop goes over pointers so that the four optionals are not copied, and the order is
    // fixed: today, yesterday, week, month. A range with only a start prints "2026-03-01~", a
    // missing one just "~".
    for (const std::optional<AttendanceControlRange> *range :
         {&page.today, &page.yesterday, &page.week, &page.month})
        ranges << (*range ? (*range)->from + u'~' + (*range)->to : QStringLiteral("~"));
    QStringList statuses;
    for (const AttendanceControlStatus &status : page.statuses)
        statuses << status.key + u'=' + status.label;
    QStringList missing;
    for (const AttendanceControlMissing &person : page.missingToday)
        missing << person.name + u'@' + person.workStart + u'+' + QString::number(person.late);
    QStringList absences;
    for (const AttendanceControlAbsence &absence : page.absences)
        absences << absence.name + u'/' + absence.date + u'/' + absence.type + u'/' +
                        absence.reason;
    // A record prints as id:name:flags:status:minutes, with "o" for open and "c" for closed. The
    // second row of the whole answer, which has neither flag nor a name, becomes "0::--::0".
    QStringList rows;
    for (const AttendanceRecord &row : page.rows)
        rows << QStringLiteral("%1:%2:%3%4:%5:%6")
                    .arg(row.id)
                    .arg(row.name, row.open ? QStringLiteral("o") : QStringLiteral("-"),
                         row.closed ? QStringLiteral("c") : QStringLiteral("-"), row.statusLabel)
                    .arg(row.worked);
    // Eleven parts are joined even when empty, so an empty answer still shows ten separators and a
    // value that lands in the wrong member shifts visibly. The double space after "~" in the empty
    // case comes from the blank before an empty status.
    return QStringList{page.title,
                       page.from + u'~' + page.to + u' ' + page.status,
                       QString(page.privileged ? u'P' : u'-'),
                       QStringLiteral("%1/%2 %3").arg(page.page).arg(page.pages).arg(page.count),
                       labels.join(u','),
                       ranges.join(u','),
                       statuses.join(u','),
                       QStringLiteral("%1/%2/%3/%4")
                           .arg(page.total)
                           .arg(page.late)
                           .arg(page.absence)
                           .arg(page.open),
                       missing.join(u','),
                       absences.join(u','),
                       rows.join(u',')}
        .join(u" | ");
}

} // namespace

/// How the attendance administration pages read their answers, broken ones included.
class TstAttendanceAdminPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test runs this function first and then calls the test of the same name once per row, with
    // the row's columns fetched by name.
    void editRecordReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Shows what is dropped and what is kept. The empty text "save" disappears and the number
        // 3 becomes "3". The field of kind "file", the field without a name and the bare string
        // "skip" give no field. The option without a label stays as "=b", while the option "x"
        // goes.
        QTest::newRow("whole")
            << QByteArray(R"({"name":"Ana","date":"2024-05-01","web":"/r/7",
            "t":{"title":"Editar","save":"","n":3},"hidden":{"id":7,"token":"x"},
            "fields":[{"name":"in","kind":"time","label":"Entrada","value":"08:00"},
              {"name":"shift","kind":"select","value":"b","readonly":true,
               "options":[{"label":"A","value":"a"},{"value":"b"},"x"]},
              {"name":"note","kind":"textarea","placeholder":"p","help":"h","value":5},
              {"name":"photo","kind":"file"},{"kind":"text"},"skip"]})")
            << QStringLiteral("Ana | 2024-05-01 | /r/7 | n=3,title=Editar | "
                              "{\"id\":7,\"token\":\"x\"} | in:time Entrada=08:00 () {}- [] | "
                              "shift:select =b () {}R [A=a,=b] | note:textarea =5 (p) {h}- []");
        // Five parts: the first four are empty and the hidden members serialize to "{}", not to
        // nothing.
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  |  | {}");
        // A list where a map is expected, or the reverse, counts as absent, so the result equals
        // that of the empty answer.
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"t":[1],"hidden":"x","fields":{"a":{"name":"a"}}})")
            << QStringLiteral(" |  |  |  | {}");
        // Read-only accepts the number 1 and the text "1", but not the text "true". Options that
        // are not a list leave the field in place with no options.
        QTest::newRow("loose flags and options of another kind")
            << QByteArray(R"({"fields":[{"name":"a","readonly":"1","options":"x"},
                {"name":"b","readonly":"true"},{"name":"c","readonly":1}]})")
            << QStringLiteral(" |  |  |  | {} | a: = () {}R [] | b: = () {}- [] | "
                              "c: = () {}R []");
    }
    void editRecordReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(EditRecordPage::fromJson(answerOf(json))), expected);
    }

    void workScheduleRulesReadTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The kept id retains its JSON type, "7" in quotes against a bare 9, while idText is the
        // same plain text for both. Figures are read loosely: "2" gives 2, 1.7 is cut to 1 and "x"
        // gives 0. Here an empty label is kept ("blank="), unlike the texts of the edit form. The
        // active flag is stricter than read-only there: true prints "A", but the number 1 prints
        // "-".
        QTest::newRow("whole")
            << QByteArray(
                   R"({"title":"Regras","subtitle":"Turnos","labels":{"edit":"Editar","blank":"","n":2},
            "stats":{"total":3,"active":"2","department":1.7,"user":"x"},
            "rows":[{"id":"7","delete_nonce":"ab","name":"Produção","label":"Manhã",
                "scope":"department","from":"2025-04-01","to":null,"start":"08:00","end":"17:00",
                "break":"60","active":true,"user_id":0},"x",
                {"id":9,"name":"Ana","user_id":"12","active":1,
                 "user_profile":{"route":"user","url":"/u/12",
                     "args":{"id":12}}}]})")
            << QStringLiteral("Regras | Turnos | blank=,edit=Editar,n=2 | 3/2/1/0 | "
                              "7(\"7\",\"ab\") Produção Manhã department 2025-04-01~ "
                              "08:00-17:00 u0 b60 A @ {} | "
                              "9(9,~) Ana   ~ - u12 b0 - user@/u/12 "
                              "{\"id\":12}");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  | 0/0/0/0");
        // Even the title is covered: an object in its place reads as empty text, not as serialized
        // JSON.
        QTest::newRow("broken: blocks of another kind")
            << QByteArray(R"({"labels":["x"],"stats":[1],"rows":{"id":1},"title":{"a":1}})")
            << QStringLiteral(" |  |  | 0/0/0/0");
        // A null id leaves idText empty yet is kept as null, and the nonce 5 stays a number. A
        // profile that is not an object gives no route, no address and empty arguments.
        QTest::newRow("a null id is kept as sent")
            << QByteArray(R"({"rows":[{"id":null,"delete_nonce":5,"user_profile":"x"}]})")
            << QStringLiteral(" |  |  | 0/0/0/0 | (null,5)    ~ - u0 b0 - @ {}");
    }
    void workScheduleRulesReadTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(WorkScheduleRulesPage::fromJson(answerOf(json))), expected);
    }

    void attendanceControlReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers are cut, not rounded: the count 31.5 gives 31 and the open figure 1.9 gives 1.
        // The chip "week" is not an object, so it counts as missing like the absent "yesterday". A
        // status sent as an object supplies its label, while the plain text "late" leaves the
        // label empty. The row 5 is skipped, but the row whose id is "x" survives with id 0.
        QTest::newRow("whole")
            << QByteArray(
                   R"({"title":"Ponto","from":"2026-03-01","to":"2026-03-31","status":"late",
            "privileged":true,"page":"1","pages":2,"count":31.5,
            "labels":{"records":"Registos","missing":"Sem ponto"},
            "chips":{"today":{"from":"2026-03-31","to":"2026-03-31"},"week":"x",
                "month":{"from":"2026-03-01"}},
            "statuses":[{"key":"all","label":"Todos"},"x"],
            "stats":{"total":31,"late":"2","absence":null,"open":1.9},
            "missing_today":[{"name":"Ana","work_start":"08:00","late":"15"}],
            "absences":[{"name":"Bo","date":"2026-03-31","reason":"Férias"}],
            "rows":[{"id":1,"name":"Ana","open":"1","closed":true,"worked":"480",
                "status":{"label":"Atraso","color":"red"}},5,{"id":"x","status":"late",
                "open":"yes"}]})")
            << QStringLiteral("Ponto | 2026-03-01~2026-03-31 late | P | 1/2 31 | "
                              "missing=Sem ponto,records=Registos | "
                              "2026-03-31~2026-03-31,~,~,2026-03-01~ | all=Todos | "
                              "31/2/0/1 | Ana@08:00+15 | Bo/2026-03-31//Férias | "
                              "1:Ana:oc:Atraso:480,0::--::0");
        // Period and quick periods differ on purpose in this line: the period is plain text and
        // prints its "~" with empty ends, while each quick period is an optional that is not set.
        QTest::newRow("empty answer")
            << QByteArray("{}")
            << QStringLiteral(" | ~  | - | 0/0 0 |  | ~,~,~,~ |  | 0/0/0/0 |  |  | ");
        // Expects exactly the string of the empty answer: the text "true" does not make the page
        // privileged, and "many" pages read as 0.
        QTest::newRow("broken: blocks of another kind")
            << QByteArray(R"({"chips":[1],"stats":"x","labels":5,"rows":{"id":1},
                "missing_today":"Ana","absences":{},"statuses":null,"privileged":"true",
                "pages":"many"})")
            << QStringLiteral(" | ~  | - | 0/0 0 |  | ~,~,~,~ |  | 0/0/0/0 |  |  | ");
    }
    void attendanceControlReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(AttendanceControlPage::fromJson(answerOf(json))), expected);
    }

    /// The management meta: flags read tolerantly, both request-kind lists joined, texts and
    /// web pages as maps; members of another kind read as none and never fail.
    void manageMetaReadsTheAnswer()
    {
        // One answer mixes good members with odd ones: a flag as text, a number among the request
        // kinds, a bare string among the absence types and a staff entry without an id.
        const AttendanceManageMeta meta = AttendanceManageMeta::fromJson(answerOf(R"({
            "can_manage":"1","can_delete_record":true,"zangyo_day":0,"today":"2026-03-31",
            "t":{"save":"Salvar","none":null},"web":{"trip":"portal.example.test/trip"},
            "managed_request_types":["absence",3],"managed_request_extended_types":["trip"],
            "absence_types":[{"label":"Férias","value":"vac","period":"dias"},"x"],
            "bulk_staff":[{"id":"7","name":"Ana"},{"name":"Bo"}]})"));
        QVERIFY(meta.canManage);
        QVERIFY(meta.canDeleteRecord);
        QVERIFY(!meta.zangyoDay);
        QCOMPARE(meta.today, QStringLiteral("2026-03-31"));
        QCOMPARE(meta.texts.value(QStringLiteral("save")), QStringLiteral("Salvar"));
        // value() gives an empty string for a missing key as well, so this holds whether a null
        // text is stored empty or left out.
        QVERIFY(meta.texts.value(QStringLiteral("none")).isEmpty());
        QCOMPARE(meta.web.value(QStringLiteral("trip")),
                 QStringLiteral("portal.example.test/trip"));
        // The order matters: the managed kinds come first and the extended ones follow, with the
        // number 3 turned into text on the way.
        QCOMPARE(
            meta.managedRequestTypes,
            QStringList({QStringLiteral("absence"), QStringLiteral("3"), QStringLiteral("trip")}));
        // The entry "x" is not an object and is skipped, so index 0 is the only absence type.
        QCOMPARE(meta.absenceTypes.size(), 1);
        QCOMPARE(meta.absenceTypes[0].period, QStringLiteral("dias"));
        QCOMPARE(meta.bulkStaff.size(), 2);
        QCOMPARE(meta.bulkStaff[0].id, 7);
        // A person without an id is not dropped but carries id 0, so code using the list can meet
        // 0 as an id.
        QCOMPARE(meta.bulkStaff[1].id, 0);

        const AttendanceManageMeta broken = AttendanceManageMeta::fromJson(answerOf(R"({
            "can_manage":"yes","t":["Salvar"],"web":"x","managed_request_types":{"a":1},
            "absence_types":{"label":"x"},"bulk_staff":"Ana"})"));
        // Text other than "1" grants nothing: "yes" leaves the right to manage off.
        QVERIFY(!broken.canManage);
        QVERIFY(broken.texts.isEmpty() && broken.web.isEmpty());
        QVERIFY(broken.managedRequestTypes.isEmpty());
        QVERIFY(broken.absenceTypes.isEmpty() && broken.bulkStaff.isEmpty());
    }
};

// The test class is declared in a source file, so the moc output has to be included below it;
// without that include the Q_OBJECT parts would not link.
QTEST_MAIN(TstAttendanceAdminPages)
#include "tst_attendance_admin_pages.moc"
