#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "kits/tv_ai/model/graph_page.h"

#include <QTest>

using namespace ai_graph_data;

namespace {

// JSON written with single quotes (the fixtures hold none of their own).
QByteArray quoted(const char *json)
{
    return QByteArray(json).replace('\'', '"');
}

QString todayText(const GraphToday &today)
{
    QStringList byVault;
    for (auto it = today.byVault.cbegin(); it != today.byVault.cend(); ++it)
        byVault << it.key() + u'=' + QString::number(it.value());
    byVault.sort();
    return (today.total ? QString::number(*today.total) : u"-"_qs) + u' ' + byVault.join(u',');
}

QString eventText(const GraphEvent &e)
{
    return e.key() + u'/' + e.vault.text() + u'/' + e.vault.form() + u'/' + e.title.text();
}

/// The brains' answer in one line: each vault's key and texts, then today.
QString describe(const GraphBootPage &page)
{
    QStringList vaults;
    for (const GraphVault &v : page.vaults) {
        QStringList texts;
        for (auto it = v.texts.cbegin(); it != v.texts.cend(); ++it)
            texts << it.key() + u'=' + it.value();
        texts.sort();
        vaults << v.key + u'(' + texts.join(u',') + u')';
    }
    return vaults.join(u' ') + u" | "_qs + todayText(page.today);
}

/// The graph answer in one line: notes, then links.
QString describe(const GraphData &data)
{
    QStringList notes;
    for (const GraphNote &n : data.notes)
        notes << QStringList{n.id,
                             n.title,
                             QString::number(n.vault),
                             QString::number(n.weight),
                             QString::number(n.level),
                             QString::number(n.time, 'f', 1)}
                     .join(u',');
    QStringList links;
    for (const auto &[a, b] : data.links)
        links << QString::number(a) + u'-' + QString::number(b);
    return notes.join(u' ') + u" | "_qs + links.join(u' ');
}

/// A feed page in one line: now, the events (or "none"), today (or "none").
QString describe(const GraphFeedPage &page)
{
    QString events = u"none"_qs;
    if (page.events) {
        QStringList list;
        for (const GraphEvent &e : *page.events)
            list << eventText(e);
        events = list.join(u';');
    }
    return page.now + u" | "_qs + events + u" | "_qs +
           (page.today ? todayText(*page.today) : u"none"_qs);
}

} // namespace

/// The knowledge graph's answers read once, without a widget: brains (vaults that are no list
/// of maps fail), the graph's note and link rows (a row of another length or kind fails), and
/// feed pages (events that are no list of maps read as none, the cursor time kept); members
/// absent or null read as no text, counts only as JSON numbers.
class TstAiGraphPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheBrains_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("vaults and today")
            << quoted("{'vaults':[{'key':'a','name':'Alpha','icon':'x','color':'#38BDF8',"
                      "  'what':null,'n':12},{'name':'Nameless'}],"
                      "'today':{'total':7,'by_vault':{'a':3,'b':'4','c':2.5}}}")
            << QStringLiteral("a(color=#38BDF8,icon=x,key=a,n=12,name=Alpha) null(name=Nameless) "
                              "| 7 a=3,c=2.5");
        QTest::newRow("no vaults, today of another kind")
            << quoted("{'vaults':null,'today':[1]}") << QStringLiteral(" | - ");
        QTest::newRow("a total that is text")
            << quoted("{'today':{'total':'7','by_vault':[1]}}") << QStringLiteral(" | - ");
    }
    void readsTheBrains()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GraphBootPage::fromJson(answerOf(json))), expected);
    }

    void readsTheGraph_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("notes and links")
            << quoted("{'nodes':[['a',0,'Alpha',300,null,2],[7,1.9,null,-2.5,1700000000.5,0]],"
                      "'links':[[0,1],[1,1],[5,-1],[0,3000000000]]}")
            << QStringLiteral("a,Alpha,0,300,2,0.0 7,,1,-2,0,1700000000.5 | "
                              "0-1 1-1 5--1 0-2000000000");
        QTest::newRow("none and null") << quoted("{'nodes':null}") << QStringLiteral(" | ");
    }
    void readsTheGraph()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GraphData::fromJson(answerOf(json))), expected);
    }

    // 200,000 notes and 600,000 links took half a second a layout tick: past the cap the
    // vaults' root hubs and then the most linked notes are kept, in the order sent, with the
    // links between them.
    void aGraphPastTheCapKeepsTheMostLinked()
    {
        const int n = GraphData::kMaxNotes + 100;
        kjson::Array nodes;
        for (int i = 0; i < n; ++i)
            nodes.push_back(
                kjson::Array{"n" + std::to_string(i), 0, "T", 1, nullptr, i == 5 ? 2 : 0});
        // 0 … 99 (but the root hub 5) unlinked, then a chain: its two ends have one link each.
        kjson::Array links;
        for (int i = 100; i + 1 < n; ++i)
            links.push_back(kjson::Array{i, i + 1});
        links.push_back(kjson::Array{3, 3});
        const GraphData data =
            GraphData::fromJson(kjson::Object{{"nodes", nodes}, {"links", links}});
        QCOMPARE(int(data.notes.size()), GraphData::kMaxNotes);
        QCOMPARE(data.sentNotes, qsizetype(n));
        QVERIFY(data.capped());
        QCOMPARE(data.notes[0].id, QStringLiteral("n5"));
        QCOMPARE(data.notes[1].id, QStringLiteral("n100"));
        // The chain's last note lost the tie to its first, and its one link with it.
        QCOMPARE(data.notes.back().id, "n" + QString::number(n - 2));
        QCOMPARE(int(data.links.size()), n - 102);
        QCOMPARE(data.links.front(), std::make_pair(1, 2));
        for (const auto &[a, b] : data.links)
            QVERIFY(a >= 0 && b >= 0 && a < GraphData::kMaxNotes && b < GraphData::kMaxNotes);

        // Within the notes' cap, links past theirs: the first ones that join two notes.
        kjson::Array few;
        for (int i = 0; i < 1000; ++i)
            few.push_back(kjson::Array{"m" + std::to_string(i), 0, "T", 1, nullptr, 0});
        kjson::Array many;
        many.push_back(kjson::Array{0, 0});
        for (int i = 0; i < GraphData::kMaxLinks + 10; ++i)
            many.push_back(kjson::Array{i % 1000, (i + 1) % 1000});
        const GraphData dense = GraphData::fromJson(kjson::Object{{"nodes", few}, {"links", many}});
        QCOMPARE(int(dense.notes.size()), 1000);
        QCOMPARE(int(dense.links.size()), GraphData::kMaxLinks);
        QCOMPARE(dense.links.front(), std::make_pair(0, 1));
        QVERIFY(dense.capped());
    }

    void aBrokenAnswerFails_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("brains");
        QTest::newRow("vaults a map") << quoted("{'vaults':{'a':{}}}") << true;
        QTest::newRow("a vault no map") << quoted("{'vaults':[{'key':'a'},'b']}") << true;
        QTest::newRow("nodes a map") << quoted("{'nodes':{}}") << false;
        QTest::newRow("a short node") << quoted("{'nodes':[['a',0,'A',1,0]]}") << false;
        QTest::newRow("a node no list") << quoted("{'nodes':[{'id':'a'}]}") << false;
        QTest::newRow("a vault in text") << quoted("{'nodes':[['a','0','A',1,0,0]]}") << false;
        QTest::newRow("a time in text") << quoted("{'nodes':[['a',0,'A',1,'9',0]]}") << false;
        QTest::newRow("links a text") << quoted("{'links':'0-1'}") << false;
        QTest::newRow("a link of three") << quoted("{'links':[[0,1,2]]}") << false;
        QTest::newRow("a link end null") << quoted("{'links':[[0,null]]}") << false;
    }
    void aBrokenAnswerFails()
    {
        QFETCH(QByteArray, json);
        QFETCH(bool, brains);
        if (brains)
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)GraphBootPage::fromJson(answerOf(json)));
        else
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)GraphData::fromJson(answerOf(json)));
    }

    void readsAFeedPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("events and today")
            << quoted("{'now':'2026-12-31 09:00:00','events':[{'at':'t1','note':'n','kind':"
                      "'new','vault':'a','title':'T'},{'at':5,'vault':null,'title':[1]}],"
                      "'today':{'total':2}}")
            << QStringLiteral("2026-12-31 09:00:00 | t1|n|new/a/a/T;5|null|null//null/[1] | 2 ");
        QTest::newRow("events that are no list keep the time")
            << quoted("{'now':12,'events':{'a':1},'today':'x'}")
            << QStringLiteral("12 | none | none");
        QTest::newRow("an event no map")
            << quoted("{'now':null,'events':[{'at':'t'},3]}") << QStringLiteral(" | none | none");
        QTest::newRow("nothing") << QByteArray("{}") << QStringLiteral(" |  | none");
    }
    void readsAFeedPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(GraphFeedPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstAiGraphPage)
#include "tst_ai_graph_page.moc"
