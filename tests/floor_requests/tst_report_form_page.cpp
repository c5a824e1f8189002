/*
 * Checks how three JSON answers are turned into `ReportFormPage`, `ReportSubmitAnswer` and
 * `PellixAnswer`, without a window or a server. Each data row holds raw bytes, which go through
 * `answerOf()` and the type's `fromJson()`, and the result is flattened to one line of text. That
 * one comparison covers several fields, so the spaces in the expected strings matter: an empty
 * field still leaves its separators.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/floor_requests/model/report_form_page.h"

#include <QTest>

using namespace area::floor_requests;

namespace {

/// A report form in one line: two labels (one sent, one missing), the default department and
/// today, the departments, then each type ("~" for a description label the answer does not
/// name).
QString describe(const ReportFormPage &page)
{
    // "missing" is asked for although no row sends it, so the second place stays empty and shows
    // that an unknown label reads as an empty string.
    QStringList parts{page.l(QStringLiteral("cancel")), page.l(QStringLiteral("missing")),
                      QString::number(page.defaultDepartmentId), page.today};
    QStringList departments;
    for (const ReportFormDepartment &d : page.departments)
        departments << QString::number(d.id) + u'=' + d.name;
    parts << departments.join(u',');
    for (const ReportFormType &t : page.types)
        parts << QStringLiteral("%1 %2 %3/%4 [%5] (%6) %7")
                     .arg(t.key, t.icon, t.title, t.desc,
                          t.descriptionLabel ? *t.descriptionLabel : QStringLiteral("~"),
                          t.descriptionPlaceholder, t.help);
    return parts.join(u" | ");
}

} // namespace

/// How the floor report's answers read (the form description, a filed report's answer and the
/// assistant's): every field, members of another kind and broken answers, which all read as
/// empty rather than failing.
class TestReportFormPage : public QObject {
    Q_OBJECT
private slots:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers sent as text are read ("4" gives 4, "5" gives 5), and a number where text
        // belongs becomes text (the name 9). The second type sends an empty description label, so
        // it shows "[]" and not "~".
        QTest::newRow("whole")
            << QByteArray(R"({"labels":{"cancel":"Cancelar","n":7},"default_department_id":"4",
                "today":"2025-03-07","departments":[{"id":4,"name":"Corte"},{"id":"5","name":9}],
                "types":[{"key":"bug","icon":"fa-bug","title":"Erro","desc":"Algo falhou",
                "description_label":"O que houve","description_placeholder":"Conte",
                "help":"Ajuda"},{"key":"idea","title":"Ideia","description_label":""}]})")
            << QStringLiteral("Cancelar |  | 4 | 2025-03-07 | 4=Corte,5=9 | bug fa-bug Erro/Algo "
                              "falhou [O que houve] (Conte) Ajuda | idea  Ideia/ [] () ");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | 0 |  | ");
        // Labels in a list and types in a map are ignored. "quatro" is no number and gives 0,
        // while `today` as 12 becomes the text "12".
        QTest::newRow("members of another kind, entries not maps")
            << QByteArray(R"({"labels":["cancel"],"types":{"key":"bug"},"departments":"4",
                "default_department_id":"quatro","today":12})")
            << QStringLiteral(" |  | 0 | 12 | ");
        // Entries that are not maps are skipped, which leaves one type and one department. That
        // department has no id and gets 0. A null description label still counts as sent, hence
        // "[]", and 1e300 does not fit an integer and gives 0.
        QTest::newRow("lists holding other kinds, null label")
            << QByteArray(R"({"labels":{"cancel":null},"types":[1,"bug",null,{"key":5,
                "description_label":null}],"departments":[[4],{"name":"Sem id"}],
                "default_department_id":1e300})")
            << QStringLiteral(" |  | 0 |  | 0=Sem id | 5  / [] () ");
        QTest::newRow("broken answer")
            << QByteArray(R"({"labels":{"cancel")") << QStringLiteral(" |  | 0 |  | ");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ReportFormPage::fromJson(answerOf(json))), expected);
    }

    void findsATypeByKey()
    {
        const ReportFormPage page = ReportFormPage::fromJson(
            answerOf(R"({"types":[{"key":"bug"},{"key":"incident","help":"Ajuda"}]})"));
        // The result is tested before it is used, because an unknown key finds nothing, as does
        // any key on an empty page.
        QVERIFY(page.type(u"incident"));
        QCOMPARE(page.type(u"incident")->help, QStringLiteral("Ajuda"));
        QVERIFY(!page.type(u"idea"));
        QVERIFY(!ReportFormPage().type(u"bug"));
    }

    void readsTheSubmitAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("taken") << QByteArray(R"({"ok":true,"report_id":"31"})")
                               << QStringLiteral("T 31 ");
        // `success` is accepted in place of `ok`. An id of 0 is not taken as an id and reads as
        // -1, the same as a missing one.
        QTest::newRow("taken as success, no id")
            << QByteArray(R"({"success":true,"report_id":0})") << QStringLiteral("T -1 ");
        // Taken needs a real JSON true: neither the text "true" nor the number 1 will do.
        QTest::newRow("refused with a message")
            << QByteArray(R"({"ok":"true","success":1,"message":"Sem setor"})")
            << QStringLiteral("- -1 Sem setor");
        QTest::newRow("broken answer") << QByteArray(R"({"ok":tr)") << QStringLiteral("- -1 ");
    }
    void readsTheSubmitAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReportSubmitAnswer read = ReportSubmitAnswer::fromJson(answerOf(json));
        QCOMPARE(QStringLiteral("%1 %2 %3")
                     .arg(QString(read.taken ? u'T' : u'-'))
                     .arg(read.reportId)
                     .arg(read.message),
                 expected);
    }

    void readsTheAssistantAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The two trailing spaces stand around the empty content and state.
        QTest::newRow("new chat") << QByteArray(R"({"chat_id":"12"})") << QStringLiteral("12  ");
        QTest::newRow("ready peek") << QByteArray(R"({"state":"ready","content":"Feito"})")
                                    << QStringLiteral("0 Feito ready");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"chat_id":[1],"content":{"a":1},"state":null})")
            << QStringLiteral("0  ");
        // This is well-formed JSON, but a list has no members to read, so it ends up the same as
        // an empty answer.
        QTest::newRow("broken answer") << QByteArray("[1,2]") << QStringLiteral("0  ");
    }
    void readsTheAssistantAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const PellixAnswer read = PellixAnswer::fromJson(answerOf(json));
        // Content and state go into one call, so text like "%3" in the content would stay as it
        // is.
        QCOMPARE(QStringLiteral("%1 %2 %3").arg(read.chatId).arg(read.content, read.state),
                 expected);
    }
};

QTEST_MAIN(TestReportFormPage)
#include "tst_report_form_page.moc"
