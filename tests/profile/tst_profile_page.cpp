/*
 * Checks how the profile screen's two models, ProfilePage and ProfileAccount, read a JSON answer.
 * Each row's bytes go through answerOf into fromJson, and the result is flattened into one string,
 * by describe for the page and by a plain join for the account. The marks in those strings keep a
 * missing block apart from an empty one, so the separators in the expected texts matter as much as
 * the words.
 */
#include "test_support.h"

#include "screens/profile/model/profile_page.h"

#include <QTest>

namespace {

/// The answer of a fixture written with ' for " (so the fixtures read as they are sent).
kjson::Object answerOf(const char *json)
{
    // Every apostrophe is replaced, so a fixture text cannot contain one. Fixtures already written
    // with double quotes pass through unchanged.
    const std::optional<kjson::Value> value = kjson::parse(QByteArray(json).replace('\'', '"'));
    // A fixture that does not parse, or is not an object at the top, gives an empty object and
    // then reads just like "{}".
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

/// The blocks in one line: the clock's nine texts (or "no clock"), the QR code (or "no qr"),
/// the information panel with its fields, the links and the attendance report.
QString describe(const ProfilePage &page)
{
    QStringList parts;
    // Nine texts always give eight slashes, so a value's place shows which field it came from:
    // seven slashes before "0" mean that it is the worked text.
    if (page.clock) {
        const ProfileClock &c = *page.clock;
        parts << QStringList{c.statusTitle, c.status,      c.statusSub, c.nextTitle, c.next,
                             c.nextSub,     c.workedTitle, c.worked,    c.workedSub}
                     .join(u'/');
    } else {
        parts << QStringLiteral("no clock");
    }
    parts << (page.qr ? QStringList{page.qr->payload, page.qr->title, page.qr->code}.join(u'/')
                      : QStringLiteral("no qr"));
    QStringList fields;
    for (const ProfileInfoField &field : page.infoFields)
        fields << field.label + u'=' + field.value + u'@' + field.tone;
    // The panel and the links have no "missing" mark: without an info block this part is "()", and
    // without links the next one is empty, which leaves two spaces between its bars.
    parts << page.infoTitle + u'(' + page.infoHint + u')' + fields.join(u',');
    QStringList links;
    for (const ProfileLink &link : page.links)
        links << link.label + u'>' + link.webUrl + u'#' + link.icon;
    parts << links.join(u',') << page.reportTarget + u'~' + page.reportLabel;
    return parts.join(u" | ");
}

} // namespace

/// How the profile tab reads the server's blocks, from a whole page to broken ones.
class TstProfilePage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The worked time is sent as the number 95 and expected as the text "95".
        QTest::newRow("whole")
            << QByteArray("{'clock':{'status_title':'Hoje','status':'Entrada','status_sub':'8:00',"
                          "'next_title':'Depois','next':'Saída','next_sub':'17:00',"
                          "'worked_title':'Trabalhado','worked':95,'worked_sub':'hoje'},"
                          "'qr':{'payload':'EMP-1','title':'Meu código','code':'0001'},"
                          "'info':{'title':'Dados','hint':'Veja','fields':[{'label':'Cargo',"
                          "'value':'Chefe','tone':'rose'}]},"
                          "'links':[{'label':'Portal','web_url':'https://a/b','icon':'home'}],"
                          "'attendance_report':{'target':'staff:12','label':'Ponto'}}")
            << QStringLiteral("Hoje/Entrada/8:00/Depois/Saída/17:00/Trabalhado/95/hoje | "
                              "EMP-1/Meu código/0001 | Dados(Veja)Cargo=Chefe@rose | "
                              "Portal>https://a/b#home | staff:12~Ponto");
        QTest::newRow("empty answer")
            << QByteArray("{}") << QStringLiteral("no clock | no qr | () |  | ~");
        // An empty map still makes a block, unlike a missing one: the clock appears with "0" for
        // the null worked time, and the QR code appears as three empty texts, "//".
        QTest::newRow("empty blocks: no minutes worked read 0")
            << QByteArray("{'clock':{'worked':null},'qr':{}}")
            << QStringLiteral("///////0/ | // | () |  | ~");
        // A clock or QR code that is not a map counts as missing, and fields that are not a list
        // give no fields. Among the links, null and 'x' are skipped, but the map stays, with 7 as
        // its label and nothing else: "7>#".
        QTest::newRow("kinds that do not read")
            << QByteArray("{'clock':[1],'qr':'EMP','info':{'fields':{'label':'x'}},"
                          "'links':[null,'x',{'label':7}],'attendance_report':['staff:1']}")
            << QStringLiteral("no clock | no qr | () | 7># | ~");
        // Where a text is expected, a list or map is kept as compact JSON instead of being
        // dropped, so the target reads {"id":1} and the missing label leaves nothing after "~".
        QTest::newRow("lists and maps as their JSON")
            << QByteArray("{'clock':{'worked':[1,2]},'attendance_report':{'target':{'id':1}}}")
            << QStringLiteral("///////[1,2]/ | no qr | () |  | {\"id\":1}~");
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // answerOf takes a C string, hence constData().
        QCOMPARE(describe(ProfilePage::fromJson(answerOf(json.constData()))), expected);
    }

    void readsTheAccount_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("whole")
            << QByteArray(R"({"profile":{"name":"Ana Lima","email":"ana@acme.jp",
                "role_label":"Gerente","department":"Solda","photo_url":"p.jpg"},
                "delete_request":{"created_at":"2025-03-14 09:12:00"},
                "privacy_url":"privacy","web_url":"conta"})")
            << QStringLiteral("Ana Lima/ana@acme.jp/Gerente/Solda/p.jpg/2025-03-14 09:12:00/"
                              "privacy/conta");
        // Five empty profile texts come first, then "~" for no delete request, then the two empty
        // addresses.
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("/////~//");
        // A delete request that is not a map counts as none, so "yes" still gives "~". The number
        // 7 is read as text, and null as an empty one.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"profile":["x"],"delete_request":"yes","web_url":7,
                "privacy_url":null})")
            << QStringLiteral("/////~//7");
        // The request exists but its date is empty, so the sixth place holds an empty text instead
        // of "~": 12 followed by seven bare slashes.
        QTest::newRow("a request without its date")
            << QByteArray(R"({"profile":{"name":12},"delete_request":{}})")
            << QStringLiteral("12///////");
    }
    void readsTheAccount()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const ProfileAccount a = ProfileAccount::fromJson(answerOf(json.constData()));
        // value_or puts "~" only where there is no request at all, which keeps that case apart
        // from a request with an empty date.
        QCOMPARE(
            QStringList({a.name, a.email, a.roleLabel, a.department, a.photoUrl,
                         a.deleteRequestedAt.value_or(QStringLiteral("~")), a.privacyUrl, a.webUrl})
                .join(u'/'),
            expected);
    }
};

QTEST_MAIN(TstProfilePage)
#include "tst_profile_page.moc"
