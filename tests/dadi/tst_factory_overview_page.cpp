/*
 * Turns small JSON answers into FactoryOverviewPage and FactoryHistoryEntry values and compares
 * each, flattened to one line of text, with the line expected. The two _data slots list the rows,
 * and Qt Test runs the slot of the same name once for each row. Fields are joined with " | ", so
 * an empty field still shows as a gap and a value that moved to another field fails the
 * comparison.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_factory/model/factory_overview_page.h"

#include <QTest>

using namespace area::dadi_factory;

namespace {

// QHash has no fixed order, so the keys are sorted to make the text repeatable: {"b":"1","a":"2"}
// gives "a=2,b=1", and an empty map gives an empty text.
QString mapText(const QHash<QString, QString> &map)
{
    QStringList keys = map.keys();
    keys.sort();
    QStringList out;
    for (const QString &key : keys)
        out << key + u'=' + map.value(key);
    return out.join(u',');
}

/// An overview page in one line: manager or not, when it was made, the figures, the tabs'
/// counts and the texts (keys sorted), and the history entries' orders.
QString describe(const FactoryOverviewPage &page)
{
    QStringList history;
    // Only the tickets go in; readsAHistoryEntry covers an entry's other fields.
    for (const FactoryHistoryEntry &entry : page.history)
        history << entry.ticket;
    return QStringList{page.canManage ? QStringLiteral("manager") : QStringLiteral("worker"),
                       page.generatedAt,
                       mapText(page.kpis),
                       mapText(page.tabCounts),
                       mapText(page.texts),
                       history.join(u',')}
        .join(QStringLiteral(" | "));
}

} // namespace

/// The factory overview's page type reads its answers without a widget: a full page, an empty
/// one and members of another kind (an accepted answer never fails the load; what does not
/// read is empty), texts as they come; a history entry's search words and the order it opens.
class TstFactoryOverviewPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The number 18 and the text "2" both read as text, null keeps its key with an empty
        // value, and the "x" in the history is dropped.
        QTest::newRow("a manager's overview")
            << QByteArray(R"({"ok":true,"can_manage_panel":true,"generated_at":"10:00",
                "kpis":{"open_queue":18,"no_plan":"2","odd":null},"tab_counts":{"workflow":12},
                "texts":{"history_tab":"Historico"},"history":[{"ticket":"OS-1"},"x",
                {"ticket":"OS-2"}]})")
            << QStringLiteral("manager | 10:00 | no_plan=2,odd=,open_queue=18 | workflow=12 | "
                              "history_tab=Historico | OS-1,OS-2");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("worker |  |  |  |  | ");
        // The number 1 does not count as true, so the page is a worker's.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"can_manage_panel":1,"generated_at":["x"],"kpis":[18],
                "tab_counts":"12","texts":null,"history":{"ticket":"OS-1"}})")
            << QStringLiteral("worker |  |  |  |  | ");
        QTest::newRow("containers inside the maps and a hostile text")
            << QByteArray(R"({"kpis":{"open_queue":[1]},"tab_counts":{"done":{"n":1}},
                "texts":{"history_tab":"<b>H</b>"}})")
            << QStringLiteral("worker |  | open_queue= | done= | history_tab=<b>H</b> | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryOverviewPage::fromJson(answerOf(json))), expected);
    }

    void readsAHistoryEntry_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The search text is ticket, title, actor and step in lower case, joined by spaces.
        QTest::newRow("an entry that opens its order")
            << QByteArray(R"({"ticket":"OS-12","title":"Base FRAME","actor":"Ana","step":"Solda",
                "ticket_id":12,"step_key":"weld"})")
            << QStringLiteral("OS-12 | os-12 base frame ana solda | 12 | weld");
        // Four empty words still leave their three joining spaces, hence the five spaces between
        // the bars.
        QTest::newRow("an empty entry") << QByteArray("{}") << QStringLiteral(" |     | - | ");
        QTest::newRow("an order id as text opens nothing")
            << QByteArray(R"({"ticket":7,"ticket_id":"7"})") << QStringLiteral("7 | 7    | - | ");
        // 0.5 gives no id, whereas 3.9 in the last row is cut to 3.
        QTest::newRow("order ids out of range")
            << QByteArray(R"({"ticket_id":0.5,"step_key":["x"]})")
            << QStringLiteral(" |     | - | ");
        // 9e18 still fits a signed 64-bit integer, so the accepted range ends below what the type
        // can hold.
        QTest::newRow("a huge order id")
            << QByteArray(R"({"ticket_id":9e18})") << QStringLiteral(" |     | - | ");
        QTest::newRow("a fractional order id and a hostile title")
            << QByteArray(R"({"ticket_id":3.9,"title":"<b>X</b>"})")
            << QStringLiteral(" |  <b>x</b>   | 3 | ");
    }

    void readsAHistoryEntry()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const FactoryHistoryEntry entry = FactoryHistoryEntry::fromJson(answerOf(json));
        // The id is optional; "-" marks an absent one, so it can't be mistaken for a number.
        QCOMPARE(
            QStringList({entry.ticket, entry.searchText,
                         entry.ticketId ? QString::number(*entry.ticketId) : QStringLiteral("-"),
                         entry.stepKey})
                .join(QStringLiteral(" | ")),
            expected);
    }
};

QTEST_MAIN(TstFactoryOverviewPage)
#include "tst_factory_overview_page.moc"
