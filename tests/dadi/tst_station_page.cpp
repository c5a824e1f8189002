#include "json_fixture.h"
#include "test_support.h"

#include "screens/dadi_station/model/station_page.h"

#include <QTest>

using namespace area::dadi_station;

namespace {

/// A station page in one line: the station (label, queue and running figures, or "-" for
/// none), the work orders (id or "-", ref, title, client, quantity, due, duration, whether a
/// drawing and a business case came, the step's key, status, label and tone, the people) and
/// the history entries.
QString describe(const StationPage &page)
{
    QStringList parts{page.hasStation
                          ? page.label + u',' + page.queueCount + u',' + page.inProgressCount
                          : QStringLiteral("-")};
    QStringList list;
    for (const StationTicket &t : page.tickets) {
        QStringList people;
        for (const StationPerson &p : t.step.activePeople)
            people << p.name + u'@' + p.photo;
        list << QStringList{t.id ? QString::number(*t.id) : QStringLiteral("-"),
                            t.ref,
                            t.title,
                            t.client,
                            t.pieceQuantityLabel + u'=' + t.pieceQuantity,
                            t.dueDate,
                            t.durationLabel,
                            QString::fromLatin1(t.drawing ? "D" : "") +
                                QString::fromLatin1(t.gyoumu ? "G" : ""),
                            t.step.key + u':' + t.step.status + u':' + t.step.statusLabel + u':' +
                                t.step.tone,
                            people.join(u'+')}
                    .join(u',');
    }
    parts << list.join(u';');
    list.clear();
    for (const StationHistoryEntry &e : page.history)
        list << QStringList{e.actor + u'@' + e.actorPhoto,
                            e.actionLabel,
                            e.step,
                            e.ticket,
                            e.title,
                            e.notes,
                            e.atLabel,
                            e.source}
                    .join(u',');
    parts << list.join(u';');
    return parts.join(u" | ");
}

} // namespace

/// The station page type reads its answers without a widget: a full page, an empty one and
/// members of another kind (an accepted answer never fails the load; what does not read is
/// empty), texts as they come.
class TstStationPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a station with its queue")
            << QByteArray(R"({"ok":true,"station":{"label":"Corte","queue_count":3,
                "in_progress_count":"1"},"tickets":[{"id":41,"ref":"OS-41","title":"Eixo",
                "client":"ACME","piece_quantity":4,"piece_quantity_label":"Pecas",
                "due_date":"2024-03-07","duration_label":"1h","drawing":{"url":"/d.png"},
                "gyoumu":{"code":"G1"},"steps":[{"key":"cut","status":"in_progress",
                "status_label":"Em curso","tone":"blue","active_people":[{"name":"Ana Lima",
                "photo":" /a.png "},"x"]},{"key":"weld"}]},"x",7],
                "history":[{"actor":"Ana","actor_photo":" /a.png ","action_label":"Iniciou",
                "step":"Corte","ticket":"OS-41","title":"Eixo","notes":"ok","at_label":"10:00",
                "source":"tablet"},null]})")
            << QStringLiteral("Corte,3,1 | 41,OS-41,Eixo,ACME,Pecas=4,2024-03-07,1h,DG,"
                              "cut:in_progress:Em curso:blue,Ana Lima@/a.png | "
                              "Ana@/a.png,Iniciou,Corte,OS-41,Eixo,ok,10:00,tablet");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("- |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"station":["Corte"],"tickets":{"id":1},"history":"Ana"})")
            << QStringLiteral("- |  | ");
        QTest::newRow("a work order of odd members")
            << QByteArray(R"({"station":{},"tickets":[{"id":"41","drawing":"/d.png",
                "gyoumu":[1],"steps":{"key":"cut"}},{"id":0,"steps":[7,{"status":"",
                "active_people":"Ana"}]},{"id":-3},{"id":2.9}]})")
            << QStringLiteral(",, | -,,,,=,,,,:not_started::,;-,,,,=,,,,:not_started::,;"
                              "-,,,,=,,,,:not_started::,;2,,,,=,,,,:not_started::, | ");
        QTest::newRow("hostile texts")
            << QByteArray(R"({"tickets":[{"id":1,"ref":"<b>OS</b>","title":"<script>"}]})")
            << QStringLiteral("- | 1,<b>OS</b>,<script>,,=,,,,:not_started::, | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(StationPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstStationPage)
#include "tst_station_page.moc"
