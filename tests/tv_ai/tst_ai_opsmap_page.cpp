/*
 * Feeds small JSON answers to OpsMapPage, OpsLivePage and LocalText and checks what they make of
 * them. For the two pages, a row's JSON goes through answerOf into fromJson, and the describe
 * overload for that page type flattens the result into one line to compare with the expected text.
 * Rows for broken answers stop at fromJson, which must throw. Since the expected lines are written
 * in the format of describe and its helpers, a change to a separator, a field's place or a
 * placeholder there means rewriting those rows too.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "kits/tv_ai/model/opsmap_page.h"

#include <QTest>

using namespace aiopsmap;

namespace {

// JSON written with single quotes (the fixtures hold none of their own).
QByteArray quoted(const char *json)
{
    return QByteArray(json).replace('\'', '"');
}

// Joins eight fields with commas, and an empty field still keeps its place, so a node without a
// description shows two commas in a row. The label is printed in two languages to bring out the
// fallback between them, the description in English alone.
QString nodeText(const OpsNodeRecord &n)
{
    QStringList meta;
    for (const auto &[key, text] : n.meta)
        meta << key + u'=' + text;
    return QStringList{n.id,
                       n.level,
                       QString(n.root ? u"R"_qs : QString()) + (n.inUse ? u"U"_qs : QString()),
                       n.status,
                       n.label.in(u"en"_qs) + u'/' + n.label.in(u"jp"_qs),
                       n.desc.in(u"en"_qs),
                       n.value + u'~' + n.valueShort + u' ' + n.unit,
                       meta.join(u';')}
        .join(u',');
}

/// A map answer in one line: the nodes, the links, the offline count.
QString describe(const OpsMapPage &page)
{
    QStringList nodes;
    for (const OpsNodeRecord &n : page.nodes)
        nodes << nodeText(n);
    QStringList links;
    for (const OpsLinkRecord &l : page.links)
        links << l.source + u'>' + l.target + u':' + l.kind;
    return nodes.join(u" | "_qs) + u" || "_qs + links.join(u' ') + u" || "_qs +
           QString::number(page.offline);
}

QString eventText(const OpsEvent &e)
{
    // The time is printed with format 'f' and no decimals because the default format keeps six
    // significant digits and would turn 1700000000 into 1.7e+09. For n and path, "-" means the
    // optional is unset, which keeps a missing n apart from 0.
    return QStringList{e.key,
                       e.kindKey(),
                       e.kind,
                       e.label,
                       QString::number(e.t, 'f', 0),
                       e.n ? QString::number(*e.n) : u"-"_qs,
                       e.big ? u"big"_qs : QString(),
                       e.path ? e.path->join(u'>') : u"-"_qs,
                       e.playable ? u"plays"_qs : u"still"_qs}
        .join(u',');
}

/// A live answer in one line: events, total and the blocks the cards show.
QString describe(const OpsLivePage &page)
{
    // The helpers print the page's own values unchanged, so a "0" for the queue or a "-" for a
    // run's name in the expected text comes from the page. Only a run's unset start time gets its
    // "-" here.
    QStringList events;
    for (const OpsEvent &e : page.events)
        events << eventText(e);
    QStringList accounts;
    for (const OpsAccount &a : page.accounts)
        accounts << a.label + u'@' + a.engineId + (a.exhausted ? u"!"_qs : QString());
    QStringList runs;
    for (const OpsRun &r : page.running)
        runs << r.name + u'@' + r.model + u'@' +
                    (r.started ? QString::number(*r.started, 'f', 0) : u"-"_qs);
    QStringList hist;
    for (double bar : page.hist)
        hist << QString::number(bar);
    QStringList big;
    for (bool bar : page.histBig)
        big << (bar ? u"1"_qs : u"0"_qs);
    // Blocks are parted by " | ", and the separators inside a block are printed even when its
    // values are empty. That is why an empty page still gives "0/0 0 0" for the resolver and a
    // lone "/" for the two bar lists.
    return QStringList{events.join(u';'),
                       QString::number(page.total),
                       page.thinking.join(u'+'),
                       page.inUse + u' ' + accounts.join(u'+'),
                       QString::number(page.resolverWorking) + u'/' + page.resolverWorkers + u' ' +
                           page.resolverQueue + u' ' + page.resolverToday,
                       runs.join(u'+') + u' ' + page.opsToday,
                       page.vibeRuns + u' ' + QString::number(page.veliaEvents),
                       hist.join(u' ') + u'/' + big.join(u' ')}
        .join(u" | "_qs);
}

} // namespace

/// The AI operations map's answers read once, without a widget: the map's nodes and links (a
/// list that is no list, or holds an entry that is no map, fails), texts in several languages,
/// short figures, the live events and the blocks of the live state (wrong kinds read as empty;
/// events and a total of the wrong kind fail).
class TstAiOpsMapPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheMap_data()
    {
        // The column is a QByteArray, so rows must pass one: a bare string literal would be stored
        // as a QString and stop the test on a type mismatch.
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // In the first node, the plain label 'Out' serves both languages, a missing status reads
        // as ok and 1500 shortens to 1.5k. In the second, a null jp label falls back to pt, while
        // a description held only in jp stays empty in English. Its meta keys keep their order,
        // the space in 'chat 24h' becomes an underscore, and a map or null value turns empty. A
        // missing id, level or link end becomes the text "null", a missing or null link kind
        // becomes tree, and offline counts its entries whatever their type, here 3.
        QTest::newRow("nodes, links and offline")
            << quoted("{'nodes':["
                      " {'id':'root_result','level':'result','kind':'root','label':'Out',"
                      "  'value':1500,'unit':'itens','in_use':true},"
                      " {'id':7,'level':'agents','status':'off','label':{'pt':'Olá','jp':null,"
                      "  'en':'Hi'},'desc':{'jp':'x'},'value':'3.25',"
                      "  'meta':{'chat 24h':12,'fonte':{'a':1},'on':true,'none':null}},"
                      " {'status':null,'value':'','meta':[1]}],"
                      "'links':[{'source':'root_result','target':7},"
                      " {'source':'a','target':'b','kind':null},{'kind':'pin'}],"
                      "'offline':['a','b',3]}")
            << QStringLiteral(
                   "root_result,result,RU,ok,Out/Out,,1500~1.5k itens, | "
                   "7,agents,,off,Hi/Olá,,3.25~3.25 ,chat_24h=12;fonte=;on=true;none= | "
                   "null,null,,ok,/,,~ , || root_result>7:tree a>b:tree null>null:pin || 3");
        QTest::newRow("an empty answer") << QByteArray("{}") << QStringLiteral(" ||  || 0");
        // Null nodes count as no nodes, unlike a map or text in their place, which fails. An
        // offline value that is no list counts as 0.
        QTest::newRow("offline of another kind")
            << quoted("{'nodes':null,'links':[],'offline':{'a':1}}") << QStringLiteral(" ||  || 0");
    }
    void readsTheMap()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(OpsMapPage::fromJson(answerOf(json))), expected);
    }

    // One bad entry is enough to fail the whole answer: the valid node 'a' before the text 'b'
    // does not save it.
    void aMapOfTheWrongShapeFails_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("nodes a map") << quoted("{'nodes':{'a':{}},'links':[]}");
        QTest::newRow("a node no map") << quoted("{'nodes':[{'id':'a'},'b'],'links':[]}");
        QTest::newRow("links a text") << quoted("{'nodes':[],'links':'a>b'}");
        QTest::newRow("a link no map") << quoted("{'nodes':[],'links':[null]}");
    }
    void aMapOfTheWrongShapeFails()
    {
        QFETCH(QByteArray, json);
        // Passes only if a KShapeError, or a type derived from it, is thrown; another exception
        // fails the row. The cast drops the unused result.
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)OpsMapPage::fromJson(answerOf(json)));
    }

    void readsTheLiveState_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // In the events, a text where a number belongs is ignored: n '2' stays unset, t '9' gives
        // 0 and big '1' is not big. Events with a k play and those without stay still. Accounts
        // and runs skip entries that are no map ('x' and 7) instead of failing. The resolver's
        // working figure is the list's length, 2, and the second figure of the velia block comes
        // from counts, not from state. Bars -2 and '3' become 0, and of 0, 3, '1' and true only
        // the number 3 marks a big bar.
        QTest::newRow("a full answer")
            << quoted("{'events':[{'k':5,'kind':'chat','lbl':'x','t':1700000000,'n':3,"
                      "  'path':['a',2,null]},"
                      " {'k':'b','big':1,'path':null},{'kind':null,'big':'1'},{'n':'2'},"
                      " {'path':'a','t':'9'}],"
                      "'total':57,"
                      "'state':{'thinking':['a',1],"
                      "  'cascade':{'in_use':'tam','accounts':[{'label':'Tam','engine_id':'tam',"
                      "   'exhausted':true},'x',{'label':2}]},"
                      "  'resolver':{'working':['a','b'],'workers':4,'queue':'','today':null},"
                      "  'ops':{'running':[{'name':'d','model':'m','started':12},7,"
                      "   {'started':'12'}],'today':9},"
                      "  'velia':{'vibe_runs':2}},"
                      "'counts':{'velia':5,'ocr':'2'},"
                      "'hist':[1,-2,'3',2.5],'hist_big':[0,3,'1',true]}")
            << QStringLiteral("5,chat,chat,x,1700000000,3,,a>2>null,plays;"
                              "b,null,,,0,-,big,-,plays;"
                              "null,null,,,0,-,,-,still;"
                              "null,null,,,0,-,,-,still;"
                              "null,null,,,0,-,,-,still | 57 | a+1 | tam Tam@tam!+2@ | 2/4 0 0 | "
                              "d@m@12+@@-+@@- 9 | 2 5 | 1 0 0 2.5/0 1 0 0");
        QTest::newRow("blocks of another kind read as empty")
            << quoted("{'events':null,'total':null,'state':[1],'counts':'x','hist':{},"
                      "'hist_big':3}")
            << QStringLiteral(" | 0 |  |   | 0/0 0 0 |  0 | 0 0 | /");
        // The resolver's working value 3 gives 0, because the names in a list are counted and a
        // bare number is not taken as the count.
        QTest::newRow("inner blocks of another kind")
            << quoted("{'state':{'thinking':'a','cascade':[],'resolver':{'working':3},"
                      "'ops':{'running':{'a':1}},'velia':null}}")
            << QStringLiteral(" | 0 |  |   | 0/0 0 0 |  0 | 0 0 | /");
    }
    void readsTheLiveState()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        const OpsLivePage page = OpsLivePage::fromJson(answerOf(json));
        QCOMPARE(describe(page), expected);
        // A page fresh from fromJson must not be marked stale.
        QVERIFY(!page.stale);
    }

    // Unlike the state's blocks, events and total are strict: the text '57' is not converted but
    // fails. A null or absent total is still accepted as 0.
    void aLiveAnswerOfTheWrongShapeFails_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("events a map") << quoted("{'events':{'a':{}}}");
        QTest::newRow("an event no map") << quoted("{'events':[{'k':'a'},3]}");
        QTest::newRow("total a text") << quoted("{'events':[],'total':'57'}");
        QTest::newRow("total a list") << quoted("{'events':[],'total':[57]}");
    }
    void aLiveAnswerOfTheWrongShapeFails()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, (void)OpsLivePage::fromJson(answerOf(json)));
    }

    // The lookup order is the asked language, then pt, then en; a null member counts as absent,
    // and a language outside that order, such as de, is not used as a last resort. Values that are
    // no text are written out, maps and lists as compact JSON. A value that is no map gives the
    // same text whatever language is asked for.
    void textsInSeveralLanguages_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own language") << quoted("{'pt':'a','jp':'b'}") << "jp"
                                      << "b";
        QTest::newRow("Portuguese next") << quoted("{'pt':'a','en':'c'}") << "tl"
                                         << "a";
        QTest::newRow("English last") << quoted("{'pt':null,'en':'c'}") << "jp"
                                      << "c";
        QTest::newRow("none") << quoted("{'de':'d'}") << "jp"
                              << "";
        QTest::newRow("a number member") << quoted("{'jp':12}") << "jp"
                                         << "12";
        QTest::newRow("a map member") << quoted("{'jp':{'x':1}}") << "jp"
                                      << "{\"x\":1}";
        QTest::newRow("a scalar") << QByteArray("12.5") << "jp"
                                  << "12.5";
        QTest::newRow("a list") << QByteArray("[1,2]") << "en"
                                << "[1,2]";
        QTest::newRow("null") << QByteArray("null") << "en"
                              << "";
    }
    void textsInSeveralLanguages()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, lang);
        QFETCH(QString, expected);
        // Kept in a named variable because fromJson takes a pointer, and a temporary has no
        // address to pass.
        const kjson::Value value = kjson::parse(json).value();
        QCOMPARE(LocalText::fromJson(&value).in(lang), expected);
        // A null pointer stands for a member that is not there and must give an empty text in each
        // language the rows ask for.
        QCOMPARE(LocalText::fromJson(nullptr).in(lang), QString());
    }
};

// Runs the private slots as tests, pairing each with the slot of the same name plus _data and
// calling it once per row. The moc include has to follow because a class with Q_OBJECT is defined
// in this .cpp, and without it the link would lack the class's meta-object.
QTEST_MAIN(TstAiOpsMapPage)
#include "tst_ai_opsmap_page.moc"
