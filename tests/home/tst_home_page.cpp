/*
 * Checks how HomePage::fromJson reads the dashboard answer for the narrow layout, and when two
 * pages count as equal. As in the desktop test, describe() turns a page into one line that is
 * compared with the expected text of a data row. It leaves some members out, such as the hero's
 * greeting, so equalAnswersDrawTheSame() compares whole pages with the page's own operator.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/home/model/home_page.h"

#include <QTest>

using namespace area::home;

namespace {

/// The narrow page in one line: banner | approvals | hero line | tiles | attention | notices.
QString describe(const HomePage &page)
{
    // "-" stands for no banner at all, so a banner with an empty title would still look different.
    const QString banner =
        page.banner ? page.banner->title + (page.banner->offday ? u"(off)"_qs : QString())
                    : QStringLiteral("-");
    QStringList approvals;
    for (const DeskWorkRow &row : page.approvals.items)
        approvals << row.title;
    QStringList tiles;
    for (const DeskKpi &tile : page.kpis)
        tiles << tile.key + u'=' + tile.value;
    QStringList urgent;
    for (const DeskWorkRow &row : page.desk.attention.urgent)
        urgent << row.title;
    QStringList notices;
    for (const HomeNotice &notice : page.notices)
        notices << notice.title + u'>' + notice.route + u'#' + QString::number(notice.id) +
                       (notice.url.isEmpty() ? QString() : u'@' + notice.url);
    // Both numbers are printed beside the titles they belong to, because they may differ from the
    // length of the list: the whole page has 5 approvals with two titles, and 4 attention entries
    // with one urgent title.
    return QStringList{banner,
                       QString::number(page.approvals.count) + u' ' + approvals.join(u','),
                       page.hero.line,
                       tiles.join(u','),
                       QString::number(page.attentionEntries) + u' ' + urgent.join(u','),
                       notices.join(u',')}
        .join(QStringLiteral(" | "));
}

} // namespace

class TestHomePage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void readsTheNarrowPage_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << QByteArray("{}") << QStringLiteral("- | 0  |  |  | 0  | ");
        // The attention number counts raw entries: three urgent and two normal make 5, less the
        // approval row, which gives 4. The 7 and the "x" are counted although they never become
        // rows. personal_kpis has no effect on these tiles. For a notice's address web_url wins
        // over url, which is used when web_url is null, as n3 and n4 show.
        QTest::newRow("whole page")
            << QByteArray(R"({"clock_banner":{"title":"Clock in","offday":true},
                "approvals":{"items":[{"title":"Trip"},{"title":"Leave"}],"count":5},
                "hero":{"date":"Mon","role":"Lead","department":"Plant 1"},
                "kpis":[{"key":"tasks","value":3},{"key":"late","value":null}],
                "personal_kpis":[{"key":"mine","value":1}],
                "attention":{"urgent":[{"title":"A","kind":"approval"},{"title":"B"},7],
                             "normal":[{"title":"C"},"x"]},
                "notifications":{"items":[{"title":"n1","route":"tasks","id":4},
                    {"title":"n2","route":null},{"title":"n3","route":"web","web_url":null,
                    "url":"/x"},{"title":"n4","route":"web","web_url":"/y",
                    "url":"/z"},"not a notice"]}})")
            << QStringLiteral("Clock in(off) | 5 Trip,Leave | Mon · Lead / Plant 1 | "
                              "tasks=3,late=0 | 4 B | n1>tasks#4,n2>notification#0,"
                              "n3>web#0@/x,n4>web#0@/y");
        // Without listed approvals, the urgent approval rows stay and every entry counts.
        QTest::newRow("no approvals listed")
            << QByteArray(R"({"approvals":{"items":[],"count":"many"},
                "attention":{"urgent":[{"title":"A","kind":"approval"},{"title":"B"}]}})")
            << QStringLiteral("- | 0  |  |  | 2 A,B | ");
        // An unreadable count falls back to the number of listed items, here 1.
        QTest::newRow("count that is no number")
            << QByteArray(R"({"approvals":{"items":[{"title":"A"}],"count":"many"}})")
            << QStringLiteral("- | 1 A |  |  | 0  | ");
        // Members of another kind read as empty; nothing fails the load.
        QTest::newRow("broken shapes")
            << QByteArray(R"({"clock_banner":"on","approvals":[1],"hero":[1],"kpis":{"a":1},
                "attention":"x","notifications":{"items":{"title":"n"}}})")
            << QStringLiteral("- | 0  |  |  | 0  | ");
    }
    // Runs once for each row above; the QFETCH names and types must match the columns.
    void readsTheNarrowPage()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(HomePage::fromJson(answerOf(json))), expected);
    }

    void equalAnswersDrawTheSame()
    {
        // The empty kpis list matters further down: otherBanner has no kpis member, and both must
        // still compare equal once their banners are gone.
        const HomePage shown = HomePage::fromJson(answerOf(
            R"({"clock_banner":{"title":"Clock in"},"hero":{"greeting":"Hi"},"kpis":[]})"));
        // A member no layout reads changes nothing.
        QVERIFY(shown == HomePage::fromJson(answerOf(
                             R"({"clock_banner":{"title":"Clock in"},"hero":{"greeting":"Hi"},
                                 "kpis":[],"server_time":"12:00"})")));
        const HomePage otherBanner = HomePage::fromJson(
            answerOf(R"({"clock_banner":{"title":"Clock out"},"hero":{"greeting":"Hi"}})"));
        // The banner takes part in equality, so a caller that wants to know whether anything else
        // changed has to compare the withoutBanner() copies.
        QVERIFY(!(shown == otherBanner));
        QVERIFY(shown.withoutBanner() == otherBanner.withoutBanner());
        QVERIFY(!shown.withoutBanner().banner);
        QVERIFY(!(shown.withoutBanner() ==
                  HomePage::fromJson(answerOf(R"({"hero":{"greeting":"Hello"}})"))));
    }
};

QTEST_MAIN(TestHomePage)
#include "tst_home_page.moc"
