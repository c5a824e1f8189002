/*
 * Checks how JSON becomes a CalendarPeopleFilter and CalendarTool objects, again by comparing
 * flattened text. The filter is driven by data rows, while the tools are parsed in one list and
 * compared together. Ids are read as numbers here, so text holding digits is converted and
 * unusable values end as 0.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/calendar/model/calendar_filter_blocks.h"

#include <QTest>

/// The calendar's people filter and its tools are read without a widget: full blocks, entries
/// with pieces missing or of another kind, and lists or maps that are none (they read as empty).
class TstCalendarFilterBlocks : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsThePeopleFilter_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The last field is the search text: name, department and alias in lower case, joined by
        // spaces. Bo lacks the last two but their separators remain, hence the two trailing spaces
        // after "bo". The id "8" is read as 8, and the bare "x" is dropped.
        QTest::newRow("a full filter")
            << QByteArray(R"({"me":7,"labels":{"all":"Todos","me":"Eu"},"options":[
                {"id":7,"name":"Ana","department":"Vendas","alias":"AN"},
                {"id":"8","name":"Bo"},"x"]})")
            << QStringLiteral("7 | Todos/Eu/ | 7:Ana:Vendas:ana vendas an,8:Bo::bo  ");
        QTest::newRow("pieces of another kind")
            << QByteArray(R"({"me":"x","labels":["all"],"options":{"id":1}})")
            << QStringLiteral("0 | // | ");
        // The fraction is cut, so 2.9 gives 2. An option that is an object is kept even when its
        // id is unusable: [1] becomes 0 and the name 5 becomes "5".
        QTest::newRow("entries of another kind")
            << QByteArray(R"({"me":2.9,"labels":{"all":3},"options":[{"id":[1],"name":5}]})")
            << QStringLiteral("2 | 3// | 0:5::5  ");
        QTest::newRow("an empty block") << QByteArray("{}") << QStringLiteral("0 | // | ");
    }

    void readsThePeopleFilter()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const CalendarPeopleFilter filter = CalendarPeopleFilter::fromJson(answerOf(json));
        QStringList people;
        for (const CalendarFilterPerson &p : filter.people)
            people << QString::number(p.id) + u':' + p.name + u':' + p.department + u':' +
                          p.haystack;
        const QString seen =
            QString::number(filter.me) + QStringLiteral(" | ") +
            filter.label(QStringLiteral("all")) + u'/' + filter.label(QStringLiteral("me")) + u'/' +
            filter.label(QStringLiteral("none")) + QStringLiteral(" | ") + people.join(u',');
        QCOMPARE(seen, expected);
    }

    void readsTheTools()
    {
        const QList<CalendarTool> tools{
            CalendarTool::fromJson(answerOf(R"({"key":"guide","label":"Guia","route":"wiki_topic",
                "route_id":"12","web_url":"https:\u002F\u002Fw"})")),
            CalendarTool::fromJson(answerOf(R"({"key":3,"route_id":[1]})")),
            CalendarTool::fromJson(answerOf("{}"))};
        QStringList seen;
        for (const CalendarTool &t : tools)
            seen << t.key + u':' + t.label + u':' + t.route + u':' + QString::number(t.routeId) +
                        u':' + t.webUrl;
        // The parentheses around the list keep the macro from splitting its arguments at the
        // commas inside the braces.
        QCOMPARE(seen, (QStringList{QStringLiteral("guide:Guia:wiki_topic:12:https://w"),
                                    QStringLiteral("3:::0:"), QStringLiteral(":::0:")}));
    }
};

QTEST_MAIN(TstCalendarFilterBlocks)
#include "tst_calendar_filter_blocks.moc"
