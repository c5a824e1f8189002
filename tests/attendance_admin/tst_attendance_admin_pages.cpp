#include "json_fixture.h"
#include "test_support.h"

#include "screens/attendance_admin/model/edit_record_page.h"

#include <QTest>

namespace {

/// An edit form in one line: name, date, web address, the texts (sorted), the hidden members,
/// then each field (R when read-only) with its options.
QString describe(const EditRecordPage &page)
{
    QStringList texts;
    for (auto it = page.texts.cbegin(); it != page.texts.cend(); ++it)
        texts << it.key() + u'=' + it.value();
    texts.sort();
    QStringList parts{page.name, page.date, page.web, texts.join(u','),
                      QString::fromUtf8(kjson::serialize(page.hidden))};
    for (const EditRecordField &f : page.fields) {
        QStringList options;
        for (const EditRecordOption &o : f.options)
            options << o.label + u'=' + o.value;
        parts << QStringLiteral("%1:%2 %3=%4 (%5) {%6}%7 [%8]")
                     .arg(f.name, f.kind, f.label, f.value, f.placeholder, f.help,
                          QString(f.readOnly ? u'R' : u'-'), options.join(u','));
    }
    return parts.join(u" | ");
}

} // namespace

/// How the attendance administration pages read their answers, broken ones included.
class TstAttendanceAdminPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void editRecordReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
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
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  |  | {}");
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"t":[1],"hidden":"x","fields":{"a":{"name":"a"}}})")
            << QStringLiteral(" |  |  |  | {}");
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
};

QTEST_MAIN(TstAttendanceAdminPages)
#include "tst_attendance_admin_pages.moc"
