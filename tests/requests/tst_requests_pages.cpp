#include "test_support.h"

#include "screens/requests/model/attendance_requests_page.h"
#include "screens/requests/model/request_hub_page.h"

#include <QTest>

namespace {

kjson::Object answerOf(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

QString describe(const RequestHubDestination &go)
{
    return go.route + u'@' + go.webUrl + u' ' + QString::fromUtf8(kjson::serialize(go.go));
}

/// The hub in one line: title, sub, the approvals button ("~" for none), then each section
/// with its cards (key, title, hint, icon, tone, destination).
QString describe(const RequestHubPage &page)
{
    QStringList parts{page.title, page.sub,
                      page.approval ? page.approval->label + u' ' + describe(page.approval->go)
                                    : QStringLiteral("~")};
    for (const RequestHubSection &s : page.sections) {
        QStringList cards;
        for (const RequestHubCard &c : s.cards)
            cards << QStringLiteral("%1/%2/%3/%4/%5 %6")
                         .arg(c.key, c.title, c.hint, c.icon, c.tone, describe(c.go));
        parts << s.icon + u'/' + s.title + QStringLiteral(" [") + cards.join(u',') + u']';
    }
    return parts.join(u" | ");
}

/// The requests list in one line: each request (the absence type "~" when none, N for a null
/// date).
QString describe(const AttendanceRequestsPage &page)
{
    QStringList parts;
    for (const AttendanceRequestItem &i : page.items)
        parts << QStringLiteral("%1 %2 %3 %4 %5 %6-%7 %8 %9 %10")
                     .arg(i.kind, i.date.isNull() ? QStringLiteral("N") : i.date)
                     .arg(i.minutes)
                     .arg(i.attendanceType.value_or(QStringLiteral("~")), i.period,
                          i.requestedInTime, i.requestedOutTime, i.personName, i.reason, i.status);
    return parts.join(u" | ");
}

} // namespace

/// How the request pages read their answers, from whole pages to broken and hostile ones.
class TstRequestsPages : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void hubReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"title":"Pedidos","sub":"Tudo","approval":{"label":"Aprovar",
            "go":{"route":"approvals"}},"sections":[{"icon":"event","title":"Ponto","cards":[
            {"key":"overtime","title":"Hora extra","hint":"h","icon":"more_time","tone":"amber",
             "go":{"route":"new_request","kind":"overtime"}},
            {"key":"web","title":"Web","go":{"route":"web","web_url":"/w"}},"skip"]}]})")
            << QStringLiteral("Pedidos | Tudo | Aprovar approvals@ {\"route\":\"approvals\"} | "
                              "event/Ponto [overtime/Hora extra/h/more_time/amber new_request@ "
                              "{\"route\":\"new_request\",\"kind\":\"overtime\"},"
                              "web/Web/// web@/w {\"route\":\"web\",\"web_url\":\"/w\"}]");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  | ~");
        QTest::newRow("blocks of another kind")
            << QByteArray(R"({"title":3,"approval":{},"sections":{"a":1}})")
            << QStringLiteral("3 |  | ~");
        QTest::newRow("a destination that is no map")
            << QByteArray(R"({"approval":{"label":"A","go":"approvals"},
                "sections":[{"cards":[{"key":"k","go":[1]}]},1]})")
            << QStringLiteral(" |  | A @ {} | / [k//// @ {}]");
    }
    void hubReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(RequestHubPage::fromJson(answerOf(json))), expected);
    }

    void requestsListReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"items":[{"kind":"overtime","date":"2024-05-01","minutes":"90",
            "person_name":"Ana","reason":"r","status":"pending"},
            {"kind":"absence","date":20240502,"attendance_type":"Folga","period":"dia"},
            {"kind":"absence","attendance_type":null,"period":"manhã"},
            {"kind":"correction","requested_in_time":"08:00","requested_out_time":"17:00"},"x"]})")
            << QStringLiteral("overtime 2024-05-01 90 ~  - Ana r pending | "
                              "absence 20240502 0 Folga dia -    | "
                              "absence N 0 ~ manhã -    | "
                              "correction N 0 ~  08:00-17:00   ");
        QTest::newRow("empty answer") << QByteArray("{}") << QString();
        QTest::newRow("items of another kind")
            << QByteArray(R"({"items":{"kind":"overtime"}})") << QString();
        QTest::newRow("hostile minutes")
            << QByteArray(R"({"items":[{"kind":"overtime","minutes":1e300},
                {"kind":"overtime","minutes":"x"},{"kind":"overtime","minutes":-2.5}]})")
            << QStringLiteral("overtime N 0 ~  -    | overtime N 0 ~  -    | "
                              "overtime N -2 ~  -   ");
    }
    void requestsListReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(AttendanceRequestsPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstRequestsPages)
#include "tst_requests_pages.moc"
