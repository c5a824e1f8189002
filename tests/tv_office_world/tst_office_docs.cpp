/*
 * Feeds small JSON texts to the office document readers and compares what they read with expected
 * values. Most tests flatten the parsed result into one line of text, so a single comparison
 * covers many fields and the separators and spaces are part of the expectation. Qt Test runs each
 * slot ending in _data first, then calls the slot of the same name once per row. The rows share no
 * state, so they can be added or reordered freely.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "kits/tv_office_world/model/office_world/office_docs.h"

#include <QTest>

using namespace office_world;

namespace {

// JSON written with single quotes (the fixtures hold none of their own).
QByteArray quoted(const char *json)
{
    // Every single quote is replaced, so an apostrophe inside a text value would end that string
    // early and break the JSON.
    return QByteArray(json).replace('\'', '"');
}

/// Everything the view reads from one V3 answer or document, in one line: access, manifest,
/// games, the map document.
QString describe(const kjson::Object &answer)
{
    // All the readers get the same answer, so each row also checks that a reader finds nothing in
    // a document meant for another one. A map document, for example, still gives "refused" and "no
    // manifest".
    const OAccessAnswer access = OAccessAnswer::fromJson(answer);
    QStringList copy;
    for (auto it = access.copy.cbegin(); it != access.copy.cend(); ++it)
        copy << it.key() + u'=' + it.value();
    // Sorting keeps the expected text independent of the order in which the container yields its
    // keys.
    copy.sort();
    const std::optional<OV3Manifest> manifest = OV3Manifest::of(answer);
    QStringList games;
    // A game prints as its key, then "!" for fireworks, then "#" and the number of members in its
    // block. The block {key, fireworks, name} of g1 therefore gives "g1!#3".
    for (const OV3Game &game : ov3Games(answer))
        games << game.key + (game.fireworks ? u"!"_qs : QString()) + u'#' +
                     QString::number(game.block.size());
    const OMapDoc map = OMapDoc::fromJson(answer);
    QStringList rooms;
    for (const auto &[key, name] : map.rooms)
        rooms << key + u'=' + name;
    // Empty parts keep their separators, which is why expected texts hold double and trailing
    // spaces. A "-" means the floors or products are absent, while an empty list would print 0.
    return QStringList{
        (access.allowed ? u"allowed "_qs : u"refused "_qs) + copy.join(u','),
        manifest ? manifest->mapRev + u'/' + manifest->artRev : u"no manifest"_qs, games.join(u' '),
        map.rev + u' ' + (map.floors ? QString::number(map.floors->size()) : u"-"_qs) + u' ' +
            (map.products ? QString::number(map.products->size()) : u"-"_qs) + u' ' +
            rooms.join(u',')}
        .join(u" | "_qs);
}

} // namespace

/// The AI office's live-operations answers read without a widget: the access answer, a V3
/// answer's manifest and games, a map document's floors, products and rooms (members of the
/// wrong kind read as absent, nothing fails), document revisions, and the names read from the
/// world's blocks.
class TstOfficeDocs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswers_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("access with its texts")
            << quoted("{'allowed':true,'copy':{'title':'Office','n':3,'x':null}}")
            << QStringLiteral("allowed n=3,title=Office,x= | no manifest |  |  - - ");
        // Only a JSON true allows access: the text 'yes' gives "refused". A copy that is a list
        // yields no texts.
        QTest::newRow("a refusal, allowed in text")
            << quoted("{'allowed':'yes','copy':['a']}")
            << QStringLiteral("refused  | no manifest |  |  - - ");
        // The number 12 is read as the text "12" and the key 2 as "2", but fireworks given as 1
        // does not count as true. The bare 'x' in the list is skipped.
        QTest::newRow("manifest and games")
            << quoted("{'manifest':{'map_rev':'m7','art_rev':12},'games':{'games':[{'key':'g1',"
                      "'fireworks':true,'name':'Go'},'x',{'key':2,'fireworks':1}]}}")
            << QStringLiteral("refused  | m7/12 | g1!#3 2#2 |  - - ");
        QTest::newRow("a manifest of another kind, games a list")
            << quoted("{'manifest':'m7','games':[{'key':'g'}]}")
            << QStringLiteral("refused  | no manifest |  |  - - ");
        // The floor count is 3 because 'y' is counted too, though it has no rooms to give. A room
        // with the key 3 and no name prints as "3=", while 'x' and the rooms given as an object
        // add nothing.
        QTest::newRow("a map document")
            << quoted("{'rev':'r2','floors':[{'rooms':[{'key':'f1a','name':'Lab'},{'key':3},"
                      "'x']},'y',{'rooms':{'key':'no'}}],'products':[{},{}]}")
            << QStringLiteral("refused  | no manifest |  | r2 3 2 f1a=Lab,3=");
        QTest::newRow("floors and products of another kind")
            << quoted("{'rev':5,'floors':{'rooms':[]},'products':'p'}")
            << QStringLiteral("refused  | no manifest |  | 5 - - ");
    }
    void readsTheAnswers()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(answerOf(json)), expected);
    }

    // The comparison is strict about kind: the number 12 does not match the text "12", although
    // the map document reader turns a numeric rev into text. A missing rev and broken JSON simply
    // do not match.
    void revisionsMatchOnlyAsWritten_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("matches");
        QTest::newRow("the same text") << quoted("{'rev':'12'}") << true;
        QTest::newRow("another text") << quoted("{'rev':'13'}") << false;
        QTest::newRow("the number") << quoted("{'rev':12}") << false;
        QTest::newRow("none") << QByteArray("{}") << false;
        QTest::newRow("no JSON") << QByteArray("{rev") << false;
    }
    void revisionsMatchOnlyAsWritten()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, matches);
        QCOMPARE(oDocIsRev(answerOf(json), u"12"_qs), matches);
    }

    void readsTheLiveFigures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The six working entries come to 2 agents: 901 counts once, '902' counts as text, and a
        // missing or null uid or a bare 'x' does not count. Figures given as text, such as the
        // disk's '70' and the second engine's '9', read as 0. Room 15 has no done tasks, hence
        // "5/18/3/0", and room 3 is dropped because it is a list.
        QTest::newRow("every figure")
            << quoted("{'metrics':{'load_percent':91.5,'memory_percent':40,'disk_percent':'70',"
                      "'cron_recent':12,'cron_running':1},"
                      "'working':[{'agent_uid':901},{'agent_uid':901},{'agent_uid':'902'},"
                      "{'job':3},{'agent_uid':null},'x'],'agents':[{},{},3],"
                      "'processing':{'resolver':{'total':4}},"
                      "'ai_usage':{'engines':[{'calls_24h':30,'active':true,'group':'velia'},"
                      "{'calls_24h':'9','active':1},'x'],'groups':{'velia':{'calls_1h':2}}},"
                      "'room_operations':{'rooms':{'15':{'reports':{'open':5,'done':18},"
                      "'tasks':{'open':3}},'3':[1]}}}")
            << QStringLiteral("91.5 40 0 12 1 | 2/3 4 | 30av 0 | 2 | 15=5/18/3/0 | 2 4 -");
        QTest::newRow("blocks of another kind")
            << quoted("{'metrics':[90],'working':{'agent_uid':1},'agents':'a',"
                      "'processing':{'resolver':5},'ai_usage':{'engines':{},'groups':[]},"
                      "'room_operations':{'rooms':'15'}}")
            << QStringLiteral("0 0 0 0 0 | 0/0 0 |  | 0 |  | 0 0 -");
        // The two counts of agents differ here: an empty uid and a list uid both count in
        // agentsWorking, giving 2, but not in agentsBusy, giving 0. Likewise a total of '12' in
        // text leaves resolverTotal at 0 while queueText shows 12.
        QTest::newRow("a queue in text, the engine in use")
            << quoted("{'working':[{'agent_uid':''},{'agent_uid':[1]}],"
                      "'processing':{'resolver':{'total':'12'}},'ai_usage':{'current':"
                      "{'label':'Velia 3.2'}}}")
            << QStringLiteral("0 0 0 0 0 | 2/0 0 |  | 0 |  | 0 12 Velia 3.2");
        QTest::newRow("nothing") << QByteArray("{}")
                                 << QStringLiteral("0 0 0 0 0 | 0/0 0 |  | 0 |  | 0 0 -");
    }
    void readsTheLiveFigures()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OLiveBoard board = OLiveBoard::fromJson(answerOf(json));
        QStringList engines;
        for (const OLiveBoard::Engine &e : board.engines)
            engines << QString::number(e.calls24h) + (e.active ? u"a"_qs : QString()) +
                           (e.velia ? u"v"_qs : QString());
        QStringList rooms;
        // The four numbers are reports open and done, then tasks open and done.
        for (auto it = board.rooms.cbegin(); it != board.rooms.cend(); ++it)
            rooms << it.key() + u'=' + QString::number(it->reportsOpen) + u'/' +
                         QString::number(it->reportsDone) + u'/' + QString::number(it->tasksOpen) +
                         u'/' + QString::number(it->tasksDone);
        rooms.sort();
        // The groups run in this order: machine and cron figures, agents with the resolver total,
        // engines, calls in the last hour, rooms, and finally busy agents, queue text and engine
        // label. A label that is absent prints as "-", which keeps it distinct from an empty one.
        const QString shown =
            QStringList{QString::number(board.loadPercent), QString::number(board.memoryPercent),
                        QString::number(board.diskPercent), QString::number(board.cronRecent),
                        QString::number(board.cronRunning)}
                .join(u' ') +
            u" | "_qs + QString::number(board.agentsWorking) + u'/' +
            QString::number(board.agents) + u' ' + QString::number(board.resolverTotal) +
            u" | "_qs + engines.join(u' ') + u" | "_qs + QString::number(board.veliaCalls1h) +
            u" | "_qs + rooms.join(u',') + u" | "_qs + QString::number(board.agentsBusy) + u' ' +
            board.queueText + u' ' + board.engineLabel.value_or(u"-"_qs);
        QCOMPARE(shown, expected);
    }

    void readsAControlAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a refusal")
            << quoted("{'ok':false,'error':'range','min':1,'max':6,'state':'done'}")
            << QStringLiteral("refused range 1-6 done |  | null");
        // The 2 among the lines is not text and is left out, giving "a+b". Without min and max
        // only their "-" remains.
        QTest::newRow("a log and a confirmation")
            << quoted("{'ok':true,'lines':['a',2,'b'],'dry':true,'code':'ABC123','id':17}")
            << QStringLiteral("ok  - dry ABC123 | a+b | 17");
        QTest::newRow("ok in text, lines of another kind")
            << quoted("{'ok':'true','lines':'a','id':'x','dry':1}")
            << QStringLiteral("refused  -  |  | \"x\"");
    }
    void readsAControlAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OCtlAnswer a = OCtlAnswer::fromJson(answerOf(json));
        // The id is serialized back to JSON so that its kind stays visible: 17 prints bare, "x"
        // keeps its quotes and a missing id prints null.
        QCOMPARE((a.ok ? u"ok "_qs : u"refused "_qs) + a.error + u' ' + a.min + u'-' + a.max +
                     u' ' + a.state + (a.dry ? u"dry "_qs : QString()) + a.code + u" | "_qs +
                     a.lines.join(u'+') + u" | "_qs + QString::fromUtf8(kjson::serialize(a.id)),
                 expected);
    }

    void namesFromTheWorldsBlocks()
    {
        const std::optional<kjson::Object> station =
            answerOf(quoted("{'label':'','name':'Bender','key':'b1'}"));
        // Keys are tried in the order given and an empty text is passed over, so the empty label
        // gives way to the name before the key is reached.
        QCOMPARE(oFirstText(station, {"label", "name", "key"}), QString("Bender"));
        QCOMPARE(oFirstText(station, {"label"}), QString());
        QCOMPARE(oFirstText(std::nullopt, {"name"}), QString());
        const kjson::Object live = answerOf(
            quoted("{'departments':[{'id':4,'name_pt':'Fábrica','name_ja':'工場'},"
                   "{'id':'5','name_en':'Sales'},{'id':6,'name_pt':'Loja','name_en':''},3]}"));
        // The language "jp" reads name_ja. Where the English name is missing (id 4) or empty (id
        // 6), the Portuguese one is used, and an unknown id gives an empty string. This source
        // must stay UTF-8, since QString decodes these literals as such.
        QCOMPARE(oDepartmentName(live, 4, u"jp"_qs), QString("工場"));
        QCOMPARE(oDepartmentName(live, 4, u"en"_qs), QString("Fábrica"));
        QCOMPARE(oDepartmentName(live, 6, u"en"_qs), QString("Loja"));
        QCOMPARE(oDepartmentName(live, 9, u"en"_qs), QString());
        QCOMPARE(oDepartmentName(kjson::Object(), 4, u"pt"_qs), QString());
    }
};

// The class with Q_OBJECT is defined in a .cpp, so its generated moc code has to be included here,
// after the class.
QTEST_MAIN(TstOfficeDocs)
#include "tst_office_docs.moc"
