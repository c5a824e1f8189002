#include "test_support.h"

#include "screens/meetings/model/meetings_page.h"

#include <QTest>

namespace {

kjson::Object answerOf(const QByteArray &json)
{
    const std::optional<kjson::Value> value = kjson::parse(json);
    return value && value->is_object() ? value->get_object() : kjson::Object();
}

/// The page in one line: title, subtitle, creation, labels (sorted), scopes, then each
/// meeting's id, title, room, people and needs.
QString describe(const MeetingsPage &page)
{
    QStringList parts;
    parts << page.title << page.subtitle << (page.canCreate ? QStringLiteral("create") : QString());
    QStringList labels;
    for (auto it = page.labels.cbegin(); it != page.labels.cend(); ++it)
        labels << it.key() + u'=' + it.value();
    labels.sort();
    parts << labels.join(u',');
    QStringList scopes;
    for (const auto &[value, label] : page.scopes)
        scopes << value + u'=' + label;
    parts << scopes.join(u',');
    for (const MeetingRecord &m : page.items) {
        QStringList people;
        for (const MeetingPerson &p : m.people)
            people << p.name + u'/' + p.response;
        parts << QStringLiteral("#%1 %2 @%3 (%4) [%5]")
                     .arg(m.id, m.title, m.room, people.join(u' '), m.needs.join(u' '));
    }
    return parts.join(u" | ");
}

} // namespace

/// The meetings page answer read into its type: what reads, what reads as empty, and that no
/// answer fails the load; a meeting goes to its detail and back unchanged.
class TstMeetingsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::newRow("page") << QByteArray(R"({"title":"Reuniões","subtitle":"S","can_create":true,
                "labels":{"online":"Online","n":3,"m":{"x":1}},
                "scopes":[{"value":"upcoming","label":"Próximas"},"x"],
                "items":[{"id":42,"title":"Revisão","room":"Sala A","needs":[2,"Café",{"a":1}],
                "people":[{"name":"Ana","response":"accepted"},"skipped",{"name":"Ed"}]}]})")
                              << "Reuniões | S | create | m=,n=3,online=Online | "
                                 "upcoming=Próximas | #42 Revisão @Sala A (Ana/accepted Ed/) "
                                 "[2 Café {\"a\":1}]";
        QTest::newRow("empty answer") << QByteArray("{}") << " |  |  |  | ";
        QTest::newRow("broken: lists and maps of the wrong kind")
            << QByteArray(R"({"title":"T","can_create":"true","labels":["a"],"scopes":{"value":1},
                "items":{"id":1}})")
            << "T |  |  |  | ";
        QTest::newRow("hostile kinds")
            << QByteArray(R"({"items":[{"id":"7x","title":12.5,"room":null,"people":"Ana",
                "needs":"Café"},7]})")
            << " |  |  |  |  | #7x 12.5 @ () []";
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QCOMPARE(describe(MeetingsPage::fromJson(answerOf(answer))), shown);
    }

    void aMeetingTravelsToItsDetailUnchanged()
    {
        const MeetingsPage page = MeetingsPage::fromJson(answerOf(
            R"({"labels":{"online":"Online"},"items":[{"id":42,"title":"Revisão","date":"1/2",
            "time":"9h","status_color":"teal","online_url":"u","needs":[2],
            "people":[{"name":"Ana","photo":"p"}]},{"id":"43"}]})"));
        QVERIFY(!page.find(QStringLiteral("44")));
        const MeetingRecord *found = page.find(QStringLiteral("42"));
        QVERIFY(found);
        const MeetingRecord back = MeetingRecord::fromJson(found->toJson());
        QCOMPARE(kjson::serialize(back.toJson()), kjson::serialize(found->toJson()));
        QCOMPARE(back.needs, QStringList{"2"});
        QCOMPARE(back.people.first().photo, QStringLiteral("p"));
        QCOMPARE(meetingLabelsFromJson(meetingLabelsToJson(page.labels)), page.labels);
        QCOMPARE(page.find(QStringLiteral("43"))->id, QStringLiteral("43"));
    }
};

QTEST_GUILESS_MAIN(TstMeetingsPage)
#include "tst_meetings_page.moc"
