/*
 * Checks how JSON answers turn into the typed meetings page and schedule poll page, with no screen
 * or server involved. Each data row pairs an answer with one expected line of text; fromJson reads
 * the answer and the matching describe() overload flattens the result for comparison. A field that
 * describe() leaves out is therefore not covered by the rows. One further test sends a meeting and
 * its labels to JSON and back.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/meetings/model/meetings_page.h"
#include "screens/meetings/model/schedule_poll_page.h"

#include <QTest>

namespace {

/// The page in one line: title, subtitle, creation, labels (sorted), scopes, then each
/// meeting's id, title, room, people and needs.
QString describe(const MeetingsPage &page)
{
    // Empty values keep their place between the separators, so a missing title and a missing
    // subtitle give different lines. A page with nothing in it is five empty parts, thus four
    // separators.
    QStringList parts;
    parts << page.title << page.subtitle << (page.canCreate ? QStringLiteral("create") : QString());
    QStringList labels;
    for (auto it = page.labels.cbegin(); it != page.labels.cend(); ++it)
        labels << it.key() + u'=' + it.value();
    // Sorting makes the expected text independent of the order in which the labels are stored.
    // Scopes and meetings are not sorted, so their order is part of the check.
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
        // The five texts are filled in together, so a percent marker in an answer's text is not
        // taken for a placeholder.
        parts << QStringLiteral("#%1 %2 @%3 (%4) [%5]")
                     .arg(m.id, m.title, m.room, people.join(u' '), m.needs.join(u' '));
    }
    return parts.join(u" | ");
}

/// A poll in one line: the poll's texts and figures (with its decision), the member's own
/// answer ("no me" when none), the choices, the results, the members, the message and two
/// labels (one sent, one missing).
QString describe(const SchedulePollPage &page)
{
    const SchedulePollInfo &p = page.poll;
    // Twelve texts joined by slashes, so an empty poll starts with eleven of them. After the
    // member count, X stands for the expired help and O for the organiser tools, with a dash when
    // the flag is off.
    QStringList parts{
        QStringList{p.title, p.status, p.statusLabel, p.organizer, p.time, p.pause, p.deadline,
                    p.answered, p.location, p.purpose, p.resources.join(u','), p.webUrl}
            .join(u'/') +
        QStringLiteral(" n%1%2")
            .arg(p.membersCount)
            .arg(QString(p.showExpiredHelp ? u'X' : u'-') + (p.organizerTools ? u'O' : u'-'))};
    // "open" here means that the poll has no decision; the status sent by the server is printed
    // separately among the poll's texts.
    parts << (p.decision ? QStringLiteral("decided %1/%2/%3/%4")
                               .arg(p.decision->when, p.decision->how, p.decision->notes.join(u','),
                                    p.decision->eventUrl)
                         : QStringLiteral("open"));
    // The member's own answer is optional, and its absence is printed differently from an answer
    // with no choices. R marks responded, V voting open, A any time.
    if (page.me)
        parts << QStringLiteral("me %1%2 %3,%4,%5 %6 '%7'")
                     .arg(QString(page.me->responded ? u'R' : u'-'),
                          QString(page.me->votingOpen ? u'V' : u'-'))
                     .arg(page.me->choice1)
                     .arg(page.me->choice2)
                     .arg(page.me->choice3)
                     .arg(QString(page.me->anytime ? u'A' : u'-'), page.me->comment);
    else
        parts << QStringLiteral("no me");
    QStringList choices;
    // A trailing exclamation mark shows that the member is busy then. A choice without a time
    // still prints its id, as in "12=".
    for (const SchedulePollChoice &c : page.choiceOptions)
        choices << QString::number(c.id) + u'=' + c.when +
                       (c.busyForMe ? QStringLiteral("!") : QString());
    parts << choices.join(u',');
    // The "any time" figure is printed twice, as the text received and as a number in parentheses:
    // the text "x" gives anyx(0). The first flag is wrapped in a QString because adding two bare
    // character literals would add their codes.
    for (const SchedulePollResult &r : page.options)
        parts << QStringLiteral("#%1 %2 ok%3 s%4 any%5(%6) %7 [%8][%9][%10] busy[%11] res[%12]")
                     .arg(r.id, r.when, r.ok, r.score, r.any)
                     .arg(r.anyCount)
                     .arg(QString(r.leader ? u'L' : u'-') + (r.decided ? u'D' : u'-'),
                          r.first.join(u','), r.second.join(u','), r.third.join(u','),
                          r.busy.join(u','), r.resourcesTaken.join(u','));
    // Prints each chosen time as label:when@rank, so a choice that loses its rank or changes place
    // alters the line.
    for (const SchedulePollMember &m : page.members) {
        QStringList chosen;
        for (const SchedulePollMemberChoice &c : m.choices)
            chosen << QStringLiteral("%1:%2@%3").arg(c.label, c.when).arg(c.rank);
        parts << QStringLiteral("%1 %2 {%3} '%4'")
                     .arg(m.name, QString(m.responded ? u'R' : u'-') + (m.anytime ? u'A' : u'-'),
                          chosen.join(u','), m.comment);
    }
    parts << page.message << page.label(u"title") << page.label(u"missing");
    return parts.join(u" | ");
}

QByteArray quoted(const char *json)
{
    // Lets the long poll answers be written with single quotes. Each one is replaced, so a fixture
    // text cannot contain an apostrophe.
    return QByteArray(json).replace('\'', '"');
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
        // Mixed kinds inside valid lists: the number 3 becomes text, a label that is a map reads
        // as empty, and the scope and the person that are bare strings are dropped. A map among
        // the needs is kept as its JSON text, and a person without a response stays in the list.
        QTest::newRow("page") << QByteArray(R"({"title":"Reuniões","subtitle":"S","can_create":true,
                "labels":{"online":"Online","n":3,"m":{"x":1}},
                "scopes":[{"value":"upcoming","label":"Próximas"},"x"],
                "items":[{"id":42,"title":"Revisão","room":"Sala A","needs":[2,"Café",{"a":1}],
                "people":[{"name":"Ana","response":"accepted"},"skipped",{"name":"Ed"}]}]})")
                              << "Reuniões | S | create | m=,n=3,online=Online | "
                                 "upcoming=Próximas | #42 Revisão @Sala A (Ana/accepted Ed/) "
                                 "[2 Café {\"a\":1}]";
        QTest::newRow("empty answer") << QByteArray("{}") << " |  |  |  | ";
        // Wrong containers read as empty instead of failing the load, and the text "true" does not
        // count as permission to create. The title is all that survives.
        QTest::newRow("broken: lists and maps of the wrong kind")
            << QByteArray(R"({"title":"T","can_create":"true","labels":["a"],"scopes":{"value":1},
                "items":{"id":1}})")
            << "T |  |  |  | ";
        // Ids stay text, so "7x" is kept as it is. 12.5 becomes text and null becomes empty; a
        // string where a list belongs gives no entries, and the bare 7 is no meeting.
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
        // The two ids are sent as a number and as a text, and both are then found by text.
        const MeetingsPage page = MeetingsPage::fromJson(answerOf(
            R"({"labels":{"online":"Online"},"items":[{"id":42,"title":"Revisão","date":"1/2",
            "time":"9h","status_color":"teal","online_url":"u","needs":[2],
            "people":[{"name":"Ana","photo":"p"}]},{"id":"43"}]})"));
        // An unknown id gives a null pointer, so callers have to test the result before using it.
        QVERIFY(!page.find(QStringLiteral("44")));
        const MeetingRecord *found = page.find(QStringLiteral("42"));
        QVERIFY(found);
        const MeetingRecord back = MeetingRecord::fromJson(found->toJson());
        // Comparing the two JSON texts cannot notice a field that toJson() leaves out, as it would
        // be absent from both. The needs and the photo are therefore checked on the record itself.
        QCOMPARE(kjson::serialize(back.toJson()), kjson::serialize(found->toJson()));
        QCOMPARE(back.needs, QStringList{"2"});
        QCOMPARE(back.people.first().photo, QStringLiteral("p"));
        // The labels make the same journey in a map of their own, because the detail receives them
        // next to the meeting.
        QCOMPARE(meetingLabelsFromJson(meetingLabelsToJson(page.labels)), page.labels);
        QCOMPARE(page.find(QStringLiteral("43"))->id, QStringLiteral("43"));
    }

    void pollReadsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers may arrive as text: '3' members and choice '12' read as 3 and 12, while 1.9 is
        // cut to 1. The blank resource and the blank note are dropped, and a resource that is a
        // map is kept as JSON text. The slashes in 5/3 and 2/3 belong to the values, not to the
        // joining.
        QTest::newRow("whole")
            << quoted("{'poll':{'title':'Reunião','status':'open','status_label':'Aberta',"
                      "'organizer':'Ana','time':'60 min','break':'10','deadline':'5/3',"
                      "'answered':'2/3','location':'Sala 1','purpose':'Plano',"
                      "'resources':['Projetor',' ',{'a':1}],'web_url':'https://x/p?poll=5',"
                      "'members_count':'3','show_expired_help':true,'organizer_tools':true,"
                      "'decided':{'when':'5/3 10:00','how':'Online','notes':['',"
                      "'Link'],'event_url':'https://x/e'}},"
                      "'me':{'responded':true,'voting_open':true,'choice1':11,'choice2':'12',"
                      "'choice3':1.9,'anytime':false,'comment':'ok'},"
                      "'choice_options':[{'id':11,'when':'5/3','busy_me':true},{'id':12}],"
                      "'options':[{'id':11,'when':'5/3','ok':2,'score':7,'any':1,"
                      "'leader':true,'c1':['Ana'],'c2':[],'c3':[3],'busy':['Rui'],"
                      "'res_taken':['Sala']}],"
                      "'members':[{'name':'Ana','responded':true,'choices':[{'label':'1º',"
                      "'when':'5/3','rank':1}],'comment':'oi'}],"
                      "'message':'Salvo','labels':{'title':'Enquete'}}")
            << QStringLiteral("Reunião/open/Aberta/Ana/60 min/10/5/3/2/3/Sala 1/Plano/"
                              "Projetor,{\"a\":1}/https://x/p?poll=5 n3XO | decided 5/3 "
                              "10:00/Online/Link/https://x/e | me RV 11,12,1 - 'ok' | 11=5/3!,12= "
                              "| #11 5/3 ok2 s7 any1(1) L- [Ana][][3] busy[Rui] res[Sala] | Ana "
                              "R- {1º:5/3@1} 'oi' | Salvo | Enquete | ");
        // No poll, no member answer and no lists still read as a page: eleven slashes, zero
        // members and both flags off.
        QTest::newRow("empty answer")
            << quoted("{}") << QStringLiteral("/////////// n0-- | open | no me |  |  |  | ");
        // The null option and the member 5 are dropped, while maps with unreadable contents remain
        // as nearly empty entries. Flags have to be real booleans: a leader of 1 and a responded
        // of "true" both read as false.
        QTest::newRow("kinds that do not read")
            << quoted("{'poll':[1],'me':'x','choice_options':{'id':1},'options':[null,"
                      "{'c1':'Ana','any':'x','leader':1}],'members':[5,{'choices':{'a':1},"
                      "'responded':'true'}],'labels':['title'],'message':{'a':1}}")
            << QStringLiteral("/////////// n0-- | open | no me |  | #  ok s anyx(0) -- [][][] "
                              "busy[] res[] |  -- {} '' |  |  | ");
        // A decision that is not a map counts as no decision, and a negative member count passes
        // through unchanged.
        QTest::newRow("a decision that is no map")
            << quoted("{'poll':{'decided':'yes','members_count':-2}}")
            << QStringLiteral("/////////// n-2-- | open | no me |  |  |  | ");
    }
    void pollReadsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(SchedulePollPage::fromJson(answerOf(json))), expected);
    }
};

// The page types need no widgets, so a QCoreApplication is enough and the tests run without a
// display.
QTEST_GUILESS_MAIN(TstMeetingsPage)
#include "tst_meetings_page.moc"
