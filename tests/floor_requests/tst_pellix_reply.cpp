/*
 * Runs assistant replies through DadiPellixReply::read and checks both the text that is left and
 * the action found. Each row pairs a reply with one expected string, and the test flattens the
 * result to match it: the text and six action members joined with bars, or the text and a dash
 * when there is no action.
 */
#include "test_support.h"

#include "screens/floor_requests/model/pellix_reply.h"

#include <QTest>

using namespace area::floor_requests;

/// The assistant's action block read without a widget: a whole action, one in capitals,
/// members of another kind and blocks that hold no map.
class TstPellixReply : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAction_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("expected");
        // Only the block is cut out, so the blanks on both sides of it stay and "Ok  done" has
        // two.
        QTest::newRow("an absence request")
            << QStringLiteral("Ok ```pellix-action {\"type\":\"absence_request\",\"date\":"
                              "\"2026-12-31\",\"attendance_type\":\"paid\"}``` done")
            << QStringLiteral("Ok  done|absence_request|absence_request|||2026-12-31|paid");
        // The type keeps its capitals while the kind is lowered, and the markup in the subject
        // comes through unchanged.
        QTest::newRow("a kind in capitals and a hostile subject")
            << QStringLiteral("```PELLIX-ACTION {\"type\":\"IDEA\",\"subject\":\"<b>S</b>\","
                              "\"description\":\"D\"}```")
            << QStringLiteral("|IDEA|idea|<b>S</b>|D||");
        // A number turns into its text, while null and a list read as empty.
        QTest::newRow("members of another kind")
            << QStringLiteral("```pellix-action {\"type\":7,\"subject\":null,\"date\":[1]}```")
            << QStringLiteral("|7|7||||");
        // The block leaves the text even though it gives no action.
        QTest::newRow("a block that is no map")
            << QStringLiteral("Hi ```pellix-action [1,2]```") << QStringLiteral("Hi|-");
        QTest::newRow("a block that is no JSON")
            << QStringLiteral("```pellix-action {type: bug}``` x") << QStringLiteral("x|-");
        QTest::newRow("no block") << QStringLiteral("  Just text  ")
                                  << QStringLiteral("Just text|-");
    }

    void readsTheAction()
    {
        QFETCH(QString, reply);
        QFETCH(QString, expected);
        const DadiPellixReply read = DadiPellixReply::read(reply);
        QStringList parts{read.text};
        if (read.action)
            parts << read.action->type << read.action->kind << read.action->subject
                  << read.action->description << read.action->date << read.action->attendanceType;
        else
            parts << QStringLiteral("-");
        QCOMPARE(parts.join(u'|'), expected);
    }
};

QTEST_MAIN(TstPellixReply)
#include "tst_pellix_reply.moc"
