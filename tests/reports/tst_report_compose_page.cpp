/*
 * Turns answers in JSON into page and action values with fromJson and compares them, flattened
 * into one line of text, with the line expected. For the form, describe() does the flattening and
 * also turns a KShapeError into text, so accepted and refused answers go through the same
 * comparison. The data slots hold the pairs of answer and line; the action test joins its members
 * itself and expects no error.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/reports/model/report_compose_page.h"

#include <QTest>

namespace {

/// The filing form in one line: the default department, the day, two labels, each type (key,
/// icon, title, line, help, description label and placeholder), each department (id:name) and
/// the type chosen for "guide"; or "fails: " and the error's text when it fails the load.
QString describe(const QByteArray &json)
{
    // Just a KShapeError becomes text here; an exception of another type would leave the function
    // and fail the test in its own way.
    try {
        const ReportComposePage page = ReportComposePage::fromJson(answerOf(json));
        QStringList parts{QString::number(page.defaultDepartment) + u'/' + page.today,
                          page.label("modal_title") + u'/' + page.label("back")};
        // Every type adds a segment of its own, so a form without types adds none. The departments
        // below add one segment even when empty, which is the blank between the last bars of "0/ |
        // / |  | none".
        for (const ReportComposeType &type : page.types)
            parts << QStringList{type.key,
                                 type.icon,
                                 type.title,
                                 type.desc,
                                 type.help,
                                 type.descriptionLabel,
                                 type.descriptionPlaceholder}
                         .join(u'/');
        QStringList departments;
        for (const ReportComposeDepartment &entry : page.departments)
            departments << QString::number(entry.id) + u':' + entry.name;
        parts << departments.join(u',');
        // typeFor() may return null, as it does when there are no types, so the pointer is tested
        // before its key is read.
        const ReportComposeType *guide = page.typeFor(QStringLiteral("guide"));
        parts << (guide ? guide->key : QStringLiteral("none"));
        return parts.join(u" | ");
    } catch (const KShapeError &error) {
        return QStringLiteral("fails: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

/// The filing form's page type and the assistant's action block read their answers: a full
/// form, an empty one, members of another kind (read as empty), hostile texts, and the answers
/// that fail the load; without a widget.
class TstReportComposePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheForm_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The text "x" among the types and the number 3 among the departments are skipped, the id
        // "7" in quotes reads as 7, and 4.0 prints as 4.
        QTest::newRow("a full form")
            << QByteArray(R"({"labels":{"modal_title":"Novo relato","back":"Voltar","n":3},
                "today":"2026-12-31","default_department_id":4.0,"types":[
                {"key":"bug","icon":"fa-bug","title":"Erro","desc":"Algo falha","help":"h",
                 "description_label":"O que houve","description_placeholder":"Descreva"},"x",
                {"key":"guide","title":"Guia"}],
                "departments":[{"id":4,"name":"Pintura"},{"id":"7","name":"Solda"},3]})")
            << QStringLiteral("4/2026-12-31 | Novo relato/Voltar | "
                              "bug/fa-bug/Erro/Algo falha/h/O que houve/Descreva | "
                              "guide//Guia//// | 4:Pintura,7:Solda | guide");
        QTest::newRow("empty form") << QByteArray("{}") << QStringLiteral("0/ | / |  | none");
        // Asked for "guide", typeFor() falls back to the first type, "bug". The six slashes after
        // "bug" stand before the six members left empty.
        QTest::newRow("an unknown type reads the first")
            << QByteArray(R"({"types":[{"key":"bug"}]})")
            << QStringLiteral("0/ | / | bug////// |  | bug");
        // A null list reads as an empty one, unlike the object and the text further down, which
        // fail the load.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"labels":["x"],"today":{},"types":null,"departments":null,
                "default_department_id":null})")
            << QStringLiteral("0/ | / |  | none");
        // Markup comes through unchanged. The slashes inside the closing tags are part of the
        // texts, not separators of describe().
        QTest::newRow("hostile texts")
            << QByteArray(R"({"labels":{"back":"<b>x</b>"},"types":[{"key":"guide",
                "title":"<script>alert(1)</script>"}]})")
            << QStringLiteral("0/ | /<b>x</b> | guide//<script>alert(1)</script>//// |  | guide");
        // JSON cut off in the middle gives the same line as the empty form, not a "fails" line.
        QTest::newRow("broken answer")
            << QByteArray(R"({"types":[{"key")") << QStringLiteral("0/ | / |  | none");
        QTest::newRow("types no list") << QByteArray(R"({"types":{"key":"bug"}})")
                                       << QStringLiteral("fails: types is not a list");
        QTest::newRow("departments no list") << QByteArray(R"({"departments":"x"})")
                                             << QStringLiteral("fails: departments is not a list");
        // Stricter than a department's id: "7" in quotes is accepted there, while "4" in quotes is
        // refused here.
        QTest::newRow("default department in text")
            << QByteArray(R"({"default_department_id":"4"})")
            << QStringLiteral("fails: default_department_id is not a number");
    }

    void readsTheForm()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(json), expected);
    }

    void readsAnAction_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The type keeps the case it was sent in, and kind() gives it in lower case, hence the two
        // spellings side by side.
        QTest::newRow("a full action")
            << QByteArray(R"({"type":"Absence_Request","subject":"S","description":"D",
                "date":"2026-12-30","attendance_type":"vacation"})")
            << QStringLiteral("Absence_Request/absence_request/S/D/2026-12-30/vacation");
        // Six empty members joined by slashes leave five slashes.
        QTest::newRow("empty action") << QByteArray("{}") << QStringLiteral("/////");
        // A list and a null read as empty, but the number 3 given as subject becomes the text "3".
        QTest::newRow("members of another kind")
            << QByteArray(R"({"type":["bug"],"subject":3,"date":null})")
            << QStringLiteral("//3///");
    }

    void readsAnAction()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ReportPellixAction action = ReportPellixAction::fromJson(answerOf(json));
        QCOMPARE(QStringList({action.type, action.kind(), action.subject, action.description,
                              action.date, action.attendanceType})
                     .join(u'/'),
                 expected);
    }
};

// The moc file is included below because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TstReportComposePage)
#include "tst_report_compose_page.moc"
