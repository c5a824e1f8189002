#include "json_fixture.h"
#include "test_support.h"

#include "core/api_error.h"
#include "core/json_read.h"
#include "screens/organisation/model/fleet_enroll_page.h"

#include <QTest>

namespace {

QString shown(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("none");
}

/// A request in one line: id (as sent, its number and text), status, check, addresses, fleet
/// host, dates, decision fields, flags (D dup, L live, I installed), ttl, then the device.
QString describe(const FleetRequest &r)
{
    const FleetDevice &d = r.info;
    const QString flags =
        QString(r.dupUuid ? u'D' : u'-') + (r.live ? u'L' : u'-') + (r.installed ? u'I' : u'-');
    return QStringLiteral("%1/%2/%3 %4 %5 ip=%6 fleet=%7 at=%8/%9 by=%10 want=%11/%12 note=%13 "
                          "%14 ttl=%15 dev=[%16]")
        .arg(QString::fromUtf8(kjson::serialize(r.id)), QString::number(r.number), r.idText,
             r.status, r.check, r.ip, r.fleetHostname, r.decidedAt, r.createdAt)
        .arg(r.decidedBy, r.wantHostname, r.wantMode, r.note, flags, QString::number(r.ttl),
             QStringList{d.vendor, d.model, d.hostname, d.serial, d.iso, d.ip, d.cpu,
                         shown(d.cores),
                         d.ramMb ? QString::number(*d.ramMb) : QStringLiteral("none"), d.diskModel,
                         shown(d.diskGb), d.diskKind}
                 .join(u','));
}

/// A page in one line: title, sub, D when it may decide, the labels (keys sorted), the web
/// link, the modes, then each request.
QString describe(const FleetEnrollPage &page)
{
    QStringList keys = page.labels.keys();
    keys.sort();
    QStringList list;
    for (const QString &key : keys)
        list << key + u'=' + page.labels.value(key);
    QStringList parts{page.title, page.sub, page.canDecide ? QStringLiteral("D") : QString(),
                      list.join(u','), page.webUrl + u'@' + page.webLabel};
    list.clear();
    for (const FleetMode &mode : page.modes)
        list << mode.value + u'=' + mode.label;
    parts << list.join(u',');
    for (const FleetRequest &r : page.requests)
        parts << describe(r);
    return parts.join(u" | ");
}

} // namespace

/// The enrolment approvals' page type reads its answers: a full page, an empty one, members of
/// another kind (a broken answer reads as empty, it never fails the load), the request's id
/// kept as sent, and the formats of the requests' warnings, addresses, hardware and failures,
/// without a widget.
class TstFleetEnrollPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a page of requests")
            << QByteArray(R"({"title":"Devices","sub":"Approve PCs","can_decide":true,
                "labels":{"dup":"Duplicate","n":3,"empty":""},
                "web":{"url":"https:/w","label":"Web"},
                "modes":[{"label":"Commercial","value":"comercial"},{"label":2,"value":2.0},"x"],
                "rows":[{"id":42,"status":"pending","check":"ABC123","ip":"10.0.0.9",
                  "fleet_hostname":"PC-01","dup_uuid":true,"live":true,"ttl":"3600",
                  "info":{"vendor":"Lenovo","model":"M70q","hostname":"desk","serial":"S1",
                    "iso":"v2","ip":"10.0.0.5","cpu":"i5","cores":6.0,"ram_mb":16384,
                    "disk_model":"PM9A1","disk_gb":256,"disk_kind":"NVMe"}},
                  {"id":"43","status":"approved","installed":1,"decided_at":"2024-03-01",
                   "created_at":"2024-02-29","decided_by":"Ana","want_hostname":"PC-02",
                   "want_mode":"comercial","note":"ok","info":{"cores":null,"ram_mb":"8192",
                   "disk_gb":1.5}},7]})")
            << QStringLiteral(
                   "Devices | Approve PCs | D | dup=Duplicate,empty=,n=3 | https:/w@Web | "
                   "comercial=Commercial,2=2 | 42/42/42 pending ABC123 ip=10.0.0.9 fleet=PC-01 "
                   "at=/ by= want=/ note= DL- ttl=3600 dev=[Lenovo,M70q,desk,S1,v2,10.0.0.5,i5,6,"
                   "16384,PM9A1,256,NVMe] | \"43\"/43/43 approved  ip= fleet= at=2024-03-01/"
                   "2024-02-29 by=Ana want=PC-02/comercial note=ok --- ttl=0 dev=[,,,,,,,none,"
                   "none,,1.5,]");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral(" |  |  |  | @ | ");
        QTest::newRow("no JSON map") << QByteArray("[1]") << QStringLiteral(" |  |  |  | @ | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"title":["x"],"can_decide":"true","labels":"dup","web":"https:/w",
                "modes":{"label":"a"},"rows":{"id":1}})")
            << QStringLiteral(" |  |  |  | @ | ");
        QTest::newRow("a request of odd members")
            << QByteArray(R"({"rows":[{"id":null,"status":5,"live":"true","ttl":"soon",
                "info":"box"},{"id":"abc"}]})")
            << QStringLiteral(" |  |  |  | @ |  | null/0/ 5  ip= fleet= at=/ by= want=/ note= --- "
                              "ttl=0 dev=[,,,,,,,none,none,,none,] | \"abc\"/0/abc   ip= fleet= "
                              "at=/ by= want=/ note= --- ttl=0 dev=[,,,,,,,none,none,,none,]");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FleetEnrollPage::fromJson(answerOf(json))), expected);
    }

    /// A decided request has no warnings; a pending one warns of a duplicate device and of a
    /// host already in the fleet, in the page's words.
    void warnsAndAddresses()
    {
        const FleetEnrollPage page = FleetEnrollPage::fromJson(answerOf(R"({"labels":{
            "dup":"Duplicate","already":"Already","reinstall":"reinstall?"},"rows":[
            {"status":"pending","dup_uuid":true,"fleet_hostname":"PC-01","ip":"1.1.1.1"},
            {"status":"approved","dup_uuid":true,"ip":"1.1.1.1","info":{"ip":"2.2.2.2"}}]})"));
        QCOMPARE(page.requests.size(), 2);
        QCOMPARE(fleet::warnings(page.requests.at(0), page),
                 QStringList({"Duplicate", "Already PC-01 reinstall?"}));
        QVERIFY(fleet::warnings(page.requests.at(1), page).isEmpty());
        QCOMPARE(fleet::address(page.requests.at(0)), QStringLiteral("1.1.1.1"));
        QCOMPARE(fleet::address(page.requests.at(1)), QStringLiteral("2.2.2.2"));
        QCOMPARE(fleet::shownStatus(page.requests.at(1)), QStringLiteral("approved"));
    }

    /// A failure's words: the page's "net" for no answer (else the failure's own), its
    /// "e_<code>" for a code it names, else "err" with the code.
    void errorTexts_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QByteArray>("labels");
        QTest::addColumn<QString>("expected");
        QTest::newRow("no answer")
            << 0 << QString() << QByteArray(R"({"net":"Offline"})") << QStringLiteral("Offline");
        QTest::newRow("no answer, no label")
            << 0 << QString() << QByteArray("{}") << QString::fromUtf8("Algo deu errado.");
        QTest::newRow("named code") << 409 << QStringLiteral("taken")
                                    << QByteArray(R"({"e_taken":"Host taken","err":"Error"})")
                                    << QStringLiteral("Host taken");
        QTest::newRow("other code")
            << 409 << QStringLiteral("gone") << QByteArray(R"({"err":"Error"})")
            << QStringLiteral("Error: gone");
        QTest::newRow("no code") << 500 << QString() << QByteArray(R"({"err":"Error"})")
                                 << QStringLiteral("Error");
    }
    void errorTexts()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(QByteArray, labels);
        QFETCH(QString, expected);
        const kjson::Value map(answerOf(labels));
        const QHash<QString, QString> texts = kjson::textMap(&map);
        const std::exception_ptr failure =
            std::make_exception_ptr(KApiError(QStringLiteral("boom"), status, code));
        QCOMPARE(fleet::errorText(failure, texts), expected);
    }
};

QTEST_MAIN(TstFleetEnrollPage)
#include "tst_fleet_enroll_page.moc"
