// The factory board's answer as the board reads it: complete, partial, wrongly typed and broken
// answers, each described in one line, without widgets.
#include "json_fixture.h"
#include "test_support.h"

#include "screens/tv_hosts/model/factory_board_page.h"

#include <QTest>

namespace {

/// The page in one line: texts and key figures sorted, logo, periods, grid, data time, the
/// notices, then each card's code and its stages' keys.
QString describe(const FactoryBoardPage &page)
{
    // Sorted so that the line depends on the page alone and not on the order in which the
    // container hands out its keys.
    QStringList keys = page.copy.keys();
    keys.sort();
    QStringList texts;
    for (const QString &key : keys)
        texts << key + u'=' + page.copy.value(key);
    keys = page.kpi.keys();
    keys.sort();
    QStringList kpi;
    for (const QString &key : keys)
        kpi << key + u'=' + QString::number(page.kpi.value(key));
    // An empty logo still takes its place, so a page without one shows two spaces between the
    // bars, as in "{} | {} |  | 5000/5000ms".
    QStringList parts{u'{' + texts.join(u',') + u'}', u'{' + kpi.join(u',') + u'}', page.logo};
    parts << QStringLiteral("%1/%2ms %3x%4 %5")
                 .arg(page.idleMs)
                 .arg(page.rotateMs)
                 .arg(page.columns)
                 .arg(page.rows)
                 .arg(page.updated);
    for (const FactoryBoardNotice &n : page.notices)
        parts << QStringLiteral("n %1:%2").arg(n.type, n.message);
    for (const factory_board::Card &c : page.cards) {
        QStringList stages;
        for (const factory_board::Stage &s : c.stages)
            stages << s.key;
        parts << QStringLiteral("c %1 [%2]").arg(c.code, stages.join(u','));
    }
    return parts.join(u" | ");
}

} // namespace

// The reading rows compare the whole page through describe(), so a field that changes unexpectedly
// shows up in each row's line; the fallback of text() is checked apart, because describe() prints
// the raw copy.
class TstFactoryBoardPage : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void reading_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Both periods read 5000 when the answer gives none, the grid 0x0, and the line ends in a
        // space because the data time is empty.
        const QString empty = QStringLiteral("{} | {} |  | 5000/5000ms 0x0 ");
        // Broken JSON gives the same page as an empty object.
        QTest::newRow("no json") << QByteArray("{\"") << empty;
        QTest::newRow("empty") << QByteArray("{}") << empty;
        // A block or number of the wrong kind counts as absent, and the rest of the page is still
        // read.
        QTest::newRow("blocks of the wrong kind")
            << QByteArray("{\"copy\": \"x\", \"notices\": {\"a\": 1}, \"payload\": [1], "
                          "\"columns\": \"many\", \"idle_ms\": \"soon\"}")
            << empty;
        // Numbers are read leniently: "3" gives 3 columns, 2.8 gives 2 rows, and the key figure
        // "x" stays in the list as 0. A rotation of 2000 is raised to 5000 while 30000 is kept.
        // The notice 4 and the card "x" are no objects and are left out.
        QTest::newRow("complete")
            << QByteArray("{\"copy\": {\"all\": \"Todas\", \"blank\": \"\", \"n\": 2}, "
                          "\"logo\": \"/logo.png\", \"idle_ms\": 30000, \"rotate_ms\": 2000, "
                          "\"columns\": \"3\", \"rows\": 2.8, \"notices\": [{\"type\": "
                          "\"urgent\", \"message\": \"Parada\"}, 4], \"payload\": {\"ok\": true, "
                          "\"updated\": \"21:04\", \"kpi\": {\"all\": 7, \"overdue\": \"2\", "
                          "\"paused\": \"x\"}, \"cards\": [{\"code\": \"OS 1\", \"stages\": "
                          "[{\"key\": \"cut\"}, {\"key\": \"weld\"}]}, \"x\"]}}")
            << QStringLiteral("{all=Todas,blank=,n=2} | {all=7,overdue=2,paused=0} | /logo.png | "
                              "30000/5000ms 3x2 21:04 | n urgent:Parada | c OS 1 [cut,weld]");
        // 1e300 and 1e30 fit no int: the period falls back to 5000 and the key figure to 0. The
        // rotation of -7 also gives 5000, but -2 columns pass through unchanged, so whoever uses
        // the grid has to cope with a negative count.
        QTest::newRow("hostile numbers")
            << QByteArray("{\"idle_ms\": 1e300, \"rotate_ms\": -7, \"columns\": -2, "
                          "\"payload\": {\"kpi\": {\"all\": 1e30}}}")
            << QStringLiteral("{} | {all=0} |  | 5000/5000ms -2x0 ");
    }
    void reading()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryBoardPage::fromJson(answerOf(json))), expected);
    }

    void textsFallBackToTheirKey()
    {
        const FactoryBoardPage page = FactoryBoardPage::fromJson(
            answerOf("{\"copy\": {\"all\": \"Todas\", \"blank\": \"\", \"none\": null}}"));
        // text() treats an empty, a null and a missing entry alike and answers with the key,
        // although the empty one is present in copy, as the "complete" row shows.
        QCOMPARE(page.text("all"), QString("Todas"));
        QCOMPARE(page.text("blank"), QString("blank"));
        QCOMPARE(page.text("none"), QString("none"));
        QCOMPARE(page.text("missing"), QString("missing"));
    }
};

// The guiless main creates no widget application, which is enough for a model that is read and
// described as text.
QTEST_GUILESS_MAIN(TstFactoryBoardPage)
#include "tst_factory_board_page.moc"
