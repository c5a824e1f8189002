/*
 * Checks two small parsers the calendar relies on: CalendarItemDetail, for a tapped item, and
 * CalendarStreamTicket, for the token and path of the live stream. Each has a data slot and a slot
 * that joins the parsed members into one string. An item's missing text stays empty, whereas a
 * ticket without a usable path falls back to "/rt/events", so an empty token is what tells the
 * last two ticket rows from a real ticket.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/calendar/model/calendar_item_detail.h"
#include "screens/calendar/model/calendar_stream_ticket.h"

#include <QTest>

/// A tapped calendar item is read into where it leads and what its event sheet shows, and the
/// stamp answer into the live stream's ticket, without a widget: full answers, pieces missing and
/// members of another kind (they read as empty, 0 or no stream).
class TstCalendarItemDetail : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheItem_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Every text member has a different value here, so two members swapped by the parser would
        // change the string.
        QTest::newRow("an event")
            << QByteArray(R"({"route":"event","route_id":0,"web_url":"https:\u002F\u002Fe",
                "accent":"red","type_label":"Evento","icon":"event","status_label":"Aberto",
                "status_text":"green","title":"Visita","time":"09:00","location":"Sala A",
                "subtitle":"Ana","calendar":"Obras","description":"Levar a planta"})")
            << QStringLiteral("event:0:https://e|red:Evento:event|Aberto:green|Visita|09:00:"
                              "Sala A:Ana:Obras|Levar a planta");
        // The id sent as "41" must give the number 41; the members left out leave just their
        // separators.
        QTest::newRow("a task, its id as text")
            << QByteArray(R"({"route":"task","route_id":"41","title":"Medir"})")
            << QStringLiteral("task:41:|::|:|Medir|:::|");
        // A list as route reads as empty and an object as id gives 0, but the number 7 is accepted
        // as the title "7".
        QTest::newRow("members of another kind")
            << QByteArray(R"({"route":["task"],"route_id":{"id":1},"title":7,"time":null})")
            << QStringLiteral(":0:|::|:|7|:::|");
        QTest::newRow("an empty item") << QByteArray("{}") << QStringLiteral(":0:|::|:||:::|");
    }

    void readsTheItem()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const CalendarItemDetail d = CalendarItemDetail::fromJson(answerOf(json));
        // Bars part the groups and colons the members within one. A member added here needs its
        // place in the expected string of each row.
        const QString seen = d.route + u':' + QString::number(d.routeId) + u':' + d.webUrl + u'|' +
                             d.accent + u':' + d.typeLabel + u':' + d.icon + u'|' + d.statusLabel +
                             u':' + d.statusText + u'|' + d.title + u'|' + d.time + u':' +
                             d.location + u':' + d.subtitle + u':' + d.calendar + u'|' +
                             d.description;
        QCOMPARE(seen, expected);
    }

    void readsTheStreamTicket_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a ticket") << QByteArray(R"({"rt":{"token":"t1","url":"\u002Frt\u002Fx"}})")
                                  << QStringLiteral("t1 /rt/x");
        // A path without a leading slash gets one, so "rt/y" becomes "/rt/y".
        QTest::newRow("a relative path")
            << QByteArray(R"({"rt":{"token":"t1","url":"rt/y"}})") << QStringLiteral("t1 /rt/y");
        // An empty url counts as no path and gives the default, while the token is kept, the
        // number 5 becoming "5".
        QTest::newRow("no path") << QByteArray(R"({"rt":{"token":5,"url":""}})")
                                 << QStringLiteral("5 /rt/events");
        QTest::newRow("rt of another kind")
            << QByteArray(R"({"rt":["t1"]})") << QStringLiteral(" /rt/events");
        QTest::newRow("no rt") << QByteArray(R"({"stamp":"s"})") << QStringLiteral(" /rt/events");
    }

    void readsTheStreamTicket()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const CalendarStreamTicket ticket = CalendarStreamTicket::fromJson(answerOf(json));
        // With an empty token the string starts with the space, as in " /rt/events".
        QCOMPARE(ticket.token + u' ' + ticket.path, expected);
    }
};

QTEST_MAIN(TstCalendarItemDetail)
#include "tst_calendar_item_detail.moc"
