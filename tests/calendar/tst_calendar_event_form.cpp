/*
 * Checks how JSON becomes a CalendarEventForm and a CalendarEventAnswer by flattening each parsed
 * object into text and comparing it with an expected string. The data slots supply JSON and the
 * expected result; the slots of the same name without the suffix run once per row, parse through
 * answerOf and compare. For the form, describe() does the flattening with the help of choicesOf(),
 * so a change to either one's separators changes the expected strings of the form rows.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/calendar/model/calendar_event_form.h"

#include <QTest>

namespace {

// An empty list still gives "[]", so four lists written side by side stay countable: "[][1=][][]"
// shows that only the second one has an entry.
QString choicesOf(const CalendarEventForm::Choices &choices)
{
    QStringList out;
    for (const auto &[value, label] : choices)
        out << value + u'=' + label;
    return u'[' + out.join(u',') + u']';
}

/// A form in one line: calendars (id:name:colour), T when the type may be set, the four choice
/// lists, the words "title" and "save", and the defaults.
QString describe(const CalendarEventForm &form)
{
    QStringList calendars;
    for (const CalendarEventFormCalendar &c : form.calendars)
        calendars << c.id + u':' + c.name + u':' + c.color;
    // The five parts are joined even when empty, so a form without content still reads " | - |
    // [][][][] | / | //" and a value landing in the wrong member shows up.
    return QStringList{
        calendars.join(u','), form.canSetType ? QStringLiteral("T") : QStringLiteral("-"),
        choicesOf(form.eventTypes) + choicesOf(form.audiences) + choicesOf(form.reminders) +
            choicesOf(form.reminderUnits),
        form.label(QStringLiteral("title")) + u'/' + form.label(QStringLiteral("save")),
        form.defaultStart + u'/' + form.defaultEnd + u'/' + form.defaultCalendar}
        .join(u" | ");
}

} // namespace

/// The new-event form and the answer to a save are read without a widget: a full form, members
/// of another kind (they read as empty, the form still opens) and the answers that refuse.
class TstCalendarEventForm : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheForm_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The bare "x" among the calendars is dropped, while the numeric ids 3 come out as the
        // text "3".
        QTest::newRow("a full form")
            << QByteArray(R"({"calendars":[{"id":3,"name":"Obras","color":"red"},"x"],
                "can_set_type":true,"event_types":[{"value":"event","label":"Evento"}],
                "audiences":[{"value":"internal","label":"Interno"}],
                "reminders":[{"value":"15","label":"15 min"}],
                "reminder_units":[{"value":"hours","label":"horas"}],
                "labels":{"title":"Novo evento","save":"Salvar"},
                "defaults":{"start_at":"2024-05-06T09:00","end_at":"2024-05-06T10:00",
                "calendar_id":3}})")
            << QStringLiteral("3:Obras:red | T | [event=Evento][internal=Interno][15=15 min]"
                              "[hours=horas] | Novo evento/Salvar | "
                              "2024-05-06T09:00/2024-05-06T10:00/3");
        // The text "true" does not count as a flag, so the type stays locked. In the audiences,
        // null is skipped but the object is kept: its value 1 becomes "1" and its missing label
        // stays empty, giving "[1=]".
        QTest::newRow("members of another kind")
            << QByteArray(R"({"calendars":{"id":3},"can_set_type":"true","event_types":"x",
                "audiences":[{"value":1},null],"labels":["title"],"defaults":"x"})")
            << QStringLiteral(" | - | [][1=][][] | / | //");
        QTest::newRow("a number as a word") << QByteArray(R"({"labels":{"title":7,"save":null}})")
                                            << QStringLiteral(" | - | [][][][] | 7/ | //");
        QTest::newRow("an empty form")
            << QByteArray("{}") << QStringLiteral(" | - | [][][][] | / | //");
    }

    void readsTheForm()
    {
        // QFETCH looks a column up by the variable's name and type, so both must match the
        // addColumn calls.
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(CalendarEventForm::fromJson(answerOf(json))), expected);
    }

    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("text");
        QTest::newRow("saved") << QByteArray(R"({"ok":true,"message":"Salvo"})") << false
                               << QStringLiteral("Salvo/");
        QTest::newRow("refused") << QByteArray(R"({"ok":false,"message":"Não","field":"title"})")
                                 << true << QStringLiteral("Não/title");
        // A 0 is not the boolean false, so it does not refuse; neither does a missing ok in the
        // next row.
        QTest::newRow("ok not a flag")
            << QByteArray(R"({"ok":0,"field":5})") << false << QStringLiteral("/5");
        QTest::newRow("no ok") << QByteArray("{}") << false << QStringLiteral("/");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, refused);
        QFETCH(QString, text);
        const CalendarEventAnswer answer = CalendarEventAnswer::fromJson(answerOf(json));
        // QCOMPARE leaves the slot on a mismatch, so the text is compared only once the flag is
        // right.
        QCOMPARE(answer.refused, refused);
        QCOMPARE(answer.message + u'/' + answer.field, text);
    }
};

// The moc include after this is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TstCalendarEventForm)
#include "tst_calendar_event_form.moc"
