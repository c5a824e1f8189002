/*
 * Runs the three answer readers of the report panel (report page, group and list) over JSON
 * literals and compares each result with one expected line of text. A test slot takes its rows
 * from the _data function of the same name and hands the JSON to a describe function, which reads
 * it through answerOf and fromJson and joins the fields with slashes and bars. A KShapeError
 * becomes the line "fails: " plus its text, so good values and failed loads go through the same
 * comparison. The order of fields in a describe function and the expected texts depend on each
 * other and have to change together.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/reports/model/report_panel_page.h"

#include <QTest>

#include <algorithm>

namespace {

/// Each flag as its letter when set, else "-".
QString flags(std::initializer_list<std::pair<bool, char>> marks)
{
    QString out;
    // An unset flag keeps its place as "-", so the position tells which flag is meant: present and
    // awaiting set with completed unset gives "pa-".
    for (const auto &[on, letter] : marks)
        out += on ? QChar::fromLatin1(letter) : u'-';
    return out;
}

/// The panel's report page in one line: the report's texts, its flags and reporter, then each
/// comment (id, author fields, texts, flags, whether it has a card, the attachment names); or
/// "fails: " and the error's text when the answer fails the load.
QString describe(const QByteArray &json)
{
    // Just KShapeError is turned into text; an exception of another type leaves this function and
    // is not taken for an expected failure.
    try {
        const ReportPanelPage page = ReportPanelPage::fromJson(answerOf(json));
        const ReportPanelReport &r = page.report;
        // Thirteen texts joined by twelve slashes, so a report without texts reads as twelve
        // slashes in a row. Texts are not escaped: a date like 07/03 brings a slash of its own.
        QStringList parts{QStringList{r.subject, r.status, r.statusLabel, r.statusColor,
                                      r.typeLabel, r.createdAt, r.openAge, r.resolvedBy,
                                      r.resolvedAt, r.pageTitle, r.contextLabel, r.description,
                                      r.releaseNote}
                              .join(u'/'),
                          flags({{r.present, 'p'}, {r.awaiting, 'a'}, {r.completed, 'c'}}) + u' ' +
                              QString::number(r.reporterId)};
        // The messages are not sorted here, so the expected line also checks the order that the
        // reader gave them.
        for (const ReportPanelMessage &m : page.messages) {
            QStringList files;
            for (const ReportAttachment &attachment : m.attachments)
                files << attachment.name;
            // Nine fields per comment. A comment with nothing but a text shows the defaults:
            // "0/-1/////text id/----/" has id 0, user id -1, four empty fields, the text, no flag
            // and no attachment.
            parts << QStringList{QString::number(m.id),
                                 QString::number(m.userId),
                                 m.userName,
                                 m.userPhoto,
                                 m.authorKind,
                                 m.at,
                                 m.text,
                                 flags({{m.isMine, 'm'},
                                        {m.isPellix, 'p'},
                                        {m.isBot, 'b'},
                                        {bool(m.card), 'c'}}),
                                 files.join(u',')}
                         .join(u'/');
        }
        return parts.join(u" | ");
    } catch (const KShapeError &error) {
        return QStringLiteral("fails: ") + QString::fromUtf8(error.what());
    }
}

/// The group answer in one line: me, then "none" or the group's flags, links, conversation,
/// members (uid:name, "*" for an agent) and agent numbers; or "fails: " and the error's text.
QString describeGroup(const QByteArray &json)
{
    try {
        const ReportPanelGroupAnswer answer = ReportPanelGroupAnswer::fromJson(answerOf(json));
        // me is shown even without a group, so {"me":12} reads as "12 | none".
        if (!answer.group)
            return QString::number(answer.me) + QStringLiteral(" | none");
        const ReportPanelGroup &g = *answer.group;
        QStringList members;
        // uid is a text here, so a member sent without one still appears, with nothing before the
        // colon: ":*" is a nameless agent.
        for (const ReportPanelGroupMember &member : g.members)
            members << member.uid + u':' + member.name +
                           (member.agent ? QStringLiteral("*") : QString());
        QList<qint64> agents = g.agentUids().values();
        // Sorted so that the line does not depend on the order in which values() hands out the
        // numbers.
        std::sort(agents.begin(), agents.end());
        QStringList agentTexts;
        for (qint64 uid : agents)
            agentTexts << QString::number(uid);
        return QStringList{
            QString::number(answer.me),
            flags({{g.exists, 'e'}, {g.canJoin, 'j'}, {g.isMember, 'm'}, {g.archived, 'a'}}),
            g.deepLink + u'/' + g.webUrl + u'/' + QString::number(g.conversationId),
            members.join(u','), agentTexts.join(u',')}
            .join(u" | ");
    } catch (const KShapeError &error) {
        return QStringLiteral("fails: ") + QString::fromUtf8(error.what());
    }
}

/// The panel's list page in one line: me ("-" for none), more, the counts by key, then each row
/// (id, texts, thumb, flags, the latest message); or "fails: " and the error's text.
QString describeList(const QByteArray &json)
{
    try {
        const ReportPanelListPage page = ReportPanelListPage::fromJson(answerOf(json));
        QStringList counts;
        for (auto it = page.counts.cbegin(); it != page.counts.cend(); ++it)
            counts << it.key() + u'=' + QString::number(it.value());
        // Sorted as finished "key=value" texts, which keeps the line the same whatever order the
        // counts are walked in.
        counts.sort();
        // me is optional on this page, so a missing one shows as "-" and differs from a sent 0;
        // the group answer reads a missing me as 0 instead.
        QStringList parts{page.me ? QString::number(*page.me) : QStringLiteral("-"),
                          page.hasMore ? QStringLiteral("more") : QStringLiteral("end"),
                          counts.join(u',')};
        for (const ReportPanelRow &row : page.items)
            parts << QStringList{QString::number(row.id),
                                 row.subject,
                                 row.status,
                                 row.statusLabel,
                                 row.statusColor,
                                 row.createdLabel,
                                 row.thumb,
                                 flags({{row.awaiting, 'a'},
                                        {row.working, 'w'},
                                        {row.confirmRefused, 'r'},
                                        {row.hasLast, 'l'},
                                        {row.lastMine, 'm'}}),
                                 row.lastWho,
                                 row.lastAt,
                                 row.lastPhoto,
                                 row.lastText}
                         .join(u'/');
        return parts.join(u" | ");
    } catch (const KShapeError &error) {
        return QStringLiteral("fails: ") + QString::fromUtf8(error.what());
    }
}

} // namespace

/// The report panel's page types read their answers: a full report with its comments in id
/// order, empty answers, members of another kind (read as empty), numbers in text where the
/// panel takes JSON numbers only, hostile texts, and the answers that fail the load; without a
/// widget.
class TstReportPanelPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheReport_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The comments come out as 0, 3, 7: the id "2" is text and reads as 0, although the
        // user_id "43" in text reads as 43. The "status" entry and the bare "skip" are left out.
        // Comment 3 loses attachment 5, which its card already shows as media, and keeps 6;
        // comment 7 loses the attachment "x", which is no map. "is_completed":"true" is text and
        // leaves the flag unset, hence "pa-". The release note keeps its outer blanks.
        QTest::newRow("a full report")
            << QByteArray(R"({"report":{"subject":"Printer","status":"open","status_label":"Open",
                "status_color":"1E5DC8","type_label":"Fault","created_at":"07/03","open_age":"2d",
                "resolved_by":{"name":"Ana","at":"08/03"},"page_title":"Home",
                "context_label":"ctx","description":"D","release_note":" R ","is_awaiting":true,
                "is_completed":"true","reporter":{"id":42}},"timeline":[
                {"kind":"comment","id":7,"user_id":"43","user_name":"Pellix","text":"Hi",
                 "is_pellix":true,"attachments":[{"name":"a.png"},"x"]},
                {"kind":"status","id":1,"text":"moved"},
                {"kind":"comment","id":3,"user_name":"Ana","user_photo":"/p.png","at":"09:30",
                 "is_mine":true,"author_kind":"BOT","is_bot":true,
                 "card":{"tabs":[{"lang":"en"}],"media":[{"attachment_id":5}]},
                 "attachments":[{"id":5,"name":"shown"},{"id":6,"name":"other"}]},
                "skip",{"kind":"comment","id":"2","text":"text id"}]})")
            << QStringLiteral(
                   "Printer/open/Open/1E5DC8/Fault/07/03/2d/Ana/08/03/Home/ctx/D/ R  | pa- 42 | "
                   "0/-1/////text id/----/ | 3/-1/Ana//p.png/BOT/09:30//m-bc/other | "
                   "7/43/Pellix////Hi/-p--/a.png");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("//////////// | --- 0");
        // The report is a map, so it counts as present, but its members of the wrong kind read as
        // empty: the number 1 does not set a flag, and a plain "Ana" is not a resolver with a
        // name. A timeline that is a map gives no comments.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"report":{"subject":["x"],"is_awaiting":1,"resolved_by":"Ana",
                "reporter":"x"},"timeline":{"kind":"comment"}})")
            << QStringLiteral("//////////// | p-- 0");
        // A report that is no map counts as absent, so even the present flag stays unset.
        QTest::newRow("report no map") << QByteArray(R"({"report":"x","timeline":"x"})")
                                       << QStringLiteral("//////////// | --- 0");
        // null reads like a missing id, 0, whereas an id in text fails the load further down.
        QTest::newRow("reporter id null") << QByteArray(R"({"report":{"reporter":{"id":null}}})")
                                          << QStringLiteral("//////////// | p-- 0");
        // The fraction is cut, not rounded: 42.9 gives 42.
        QTest::newRow("reporter id whole part")
            << QByteArray(R"({"report":{"reporter":{"id":42.9}}})")
            << QStringLiteral("//////////// | p-- 42");
        // Markup passes through character for character; this step neither escapes nor strips it.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"report":{"subject":"<b>x</b>"},"timeline":[{"kind":"comment",
                "text":"<script>alert(1)</script>"}]})")
            << QStringLiteral("<b>x</b>//////////// | p-- 0 | "
                              "0/-1/////<script>alert(1)</script>/----/");
        // Even a text that spells a number fails here, and the error's text is just the key.
        QTest::newRow("reporter id in text")
            << QByteArray(R"({"report":{"reporter":{"id":"42"}}})") << QStringLiteral("fails: id");
        QTest::newRow("reporter id a map")
            << QByteArray(R"({"report":{"reporter":{"id":{}}}})") << QStringLiteral("fails: id");
    }

    void readsTheReport()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(json), expected);
    }

    void readsTheGroup_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full group")
            << QByteArray(R"({"me":900001,"group":{"exists":true,"can_join":"true",
                "is_member":true,"archived":false,"deep_link":" velchat:\u002F\u002Fchat?c=5 ",
                "web_url":" https:\u002F\u002Fx\u002Fc ","conversation_id":"5","members":[
                {"uid":43,"name":"Pellix"},{"uid":"88","name":"Bot","kind":"agent"},
                {"uid":89,"kind":"Agent"},{"kind":"agent"},"x"]}})")
            << QStringLiteral("900001 | e-m- | velchat://chat?c=5/https://x/c/5 | "
                              "43:Pellix,88:Bot*,89:,:* | 88");
        QTest::newRow("no group") << QByteArray(R"({"me":12})") << QStringLiteral("12 | none");
        QTest::newRow("group no map")
            << QByteArray(R"({"me":null,"group":["x"]})") << QStringLiteral("0 | none");
        // An empty map is still a group, unlike the list in the row above: its flags are unset,
        // its links empty and its conversation 0.
        QTest::newRow("empty group")
            << QByteArray(R"({"group":{"members":"x"}})") << QStringLiteral("0 | ---- | //0 |  | ");
        // An answer cut off in the middle counts as empty as a whole: me is 0 and not 12.
        QTest::newRow("broken answer")
            << QByteArray(R"({"me":12,"group":{)") << QStringLiteral("0 | none");
        QTest::newRow("me in text") << QByteArray(R"({"me":"12"})") << QStringLiteral("fails: me");
        QTest::newRow("me a list") << QByteArray(R"({"me":[12]})") << QStringLiteral("fails: me");
    }

    void readsTheGroup()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeGroup(json), expected);
    }

    void readsTheList_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Row 12 has its id in text and is still read, whereas me in text fails. Its thumb is the
        // trimmed photo_url, not the relative thumb_url, yet the latest message keeps its relative
        // photo. "working":"true" is text and stays unset; can_confirm false sets "r", giving
        // "a-rlm". Row 13 has an empty "last", which does not count as a message. The count "3"
        // reads as 3, and "a" as 0.
        QTest::newRow("a full page")
            << QByteArray("{\"me\":42,\"has_more\":true,"
                          "\"counts\":{\"open\":\"3\",\"pending\":2,\"x\":\"a\"},"
                          "\"items\":[{\"id\":\"12\",\"subject\":\"Press\","
                          "\"status\":\"open\",\"status_label\":\"Open\","
                          "\"status_color\":\"1E5DC8\",\"created_label\":\"07/03\","
                          "\"thumb_url\":\"/rel.png\","
                          "\"photo_url\":\" https://a.test/p.png \",\"awaiting\":true,"
                          "\"working\":\"true\",\"can_confirm\":false,"
                          "\"last\":{\"mine\":true,\"who\":\"Ana\",\"at_label\":\"09:30\","
                          "\"photo\":\"/p.png\",\"text\":\"ok\"}},\"x\","
                          "{\"id\":13,\"can_confirm\":true,\"last\":{}}]}")
            << QStringLiteral("42 | more | open=3,pending=2,x=0 | "
                              "12/Press/open/Open/1E5DC8/07/03/https://a.test/p.png/a-rlm/Ana/"
                              "09:30//p.png/ok | 13///////-----////");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("- | end | ");
        // has_more in text does not mean more, and null items read as an empty list; a map in the
        // place of items fails instead, as the last row shows.
        QTest::newRow("members of another kind")
            << QByteArray(R"({"me":null,"has_more":"true","counts":["x"],"items":null})")
            << QStringLiteral("- | end | ");
        QTest::newRow("broken answer")
            << QByteArray(R"({"items":[{"id":1)") << QStringLiteral("- | end | ");
        QTest::newRow("me in text")
            << QByteArray(R"({"me":"42","items":[]})") << QStringLiteral("fails: me");
        QTest::newRow("items no list")
            << QByteArray(R"({"items":{"id":1}})") << QStringLiteral("fails: items is not a list");
    }

    void readsTheList()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describeList(json), expected);
    }
};

QTEST_MAIN(TstReportPanelPage)
#include "tst_report_panel_page.moc"
