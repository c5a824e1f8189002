/*
 * Checks how ProjectsPage::fromJson reads a projects answer, with no window or server involved.
 * Each row's JSON goes through answerOf and fromJson, and describe flattens the resulting page
 * into one string, so a single comparison covers header, figures and items together. Rows that
 * must fail go to a second method, which expects a KShapeError instead of a page. The rows show
 * two levels of tolerance: odd figures and ids are dropped or read as defaults, while a malformed
 * item list rejects the whole answer.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "core/json_shape.h"
#include "screens/tasks/model/projects_page.h"

#include <QTest>

using namespace tasks;

namespace {

/// A projects answer in one line: the header (title or ~ for none, subtitle, key=label:value
/// figures; "no header" without one), then each project as id/idText code status(label, + when
/// finished) title client done/total due address.
QString describe(const ProjectsPage &page)
{
    // Stays in place when the page has no header, which keeps that case apart from a header whose
    // texts are all empty.
    QString header = QStringLiteral("no header");
    if (page.header) {
        QStringList stats;
        for (const ProjectsStat &s : page.header->stats)
            stats << s.key + u'=' + s.label + u':' + s.value;
        // The separators are added even around empty parts, so a header with a null title, no
        // subtitle and no figures reads "~" plus two spaces.
        header = page.header->title.value_or(QStringLiteral("~")) + u' ' + page.header->subtitle +
                 u' ' + stats.join(u',');
    }
    QStringList items;
    // Empty fields keep their place in the join, which explains the runs of spaces in the expected
    // texts: an item with nothing but the id "7" reads "0/7", two spaces, "()", three spaces,
    // "0/0" and two more spaces.
    for (const ProjectsItem &p : page.items)
        items << QStringList{QString::number(p.id) + u'/' + p.idText,
                             p.code,
                             p.status + u'(' + p.statusLabel + u')' +
                                 (p.finished() ? QStringLiteral("+") : QString()),
                             p.title,
                             p.client,
                             QString::number(p.stagesDone) + u'/' + QString::number(p.stagesTotal),
                             p.dueDate,
                             p.address}
                     .join(u' ');
    return header + QStringLiteral(" | ") + items.join(QStringLiteral("; "));
}

} // namespace

/// The projects list's page type: a full answer, one without figures, pieces of another kind,
/// and the broken item lists that fail the load, without a widget.
class TstProjectsPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // The figure "x" is no map and is skipped, a null value and a missing label read as empty,
        // and stages_total sent as the text "5" still counts as 5.
        QTest::newRow("a full answer")
            << QByteArray(R"({"title":"Obras","subtitle":"Todas","stats":[{"key":"open",
                "label":"Abertos","value":3},{"key":"done","value":null},"x"],
                "items":[{"id":41,"code":"P-41","status":"done","status_label":"Feito",
                "title":"Casa","client":"Ana","stages_done":2,"stages_total":"5",
                "due_date":"07/03","address":"Rua 1"}]})")
            << QStringLiteral("Obras Todas open=Abertos:3,done=:0 | 41/41 P-41 done(Feito)+ "
                              "Casa Ana 2/5 07/03 Rua 1");
        // A title alone makes no header: stats has to be a list. Null items count as an empty
        // list, not as a broken one.
        QTest::newRow("no figures: no header")
            << QByteArray(R"({"title":"Obras","stats":{"open":1},"items":null})")
            << QStringLiteral("no header | ");
        // An empty stats list is enough for a header. The text "7", 0, 1e16 and "x" all give the
        // numeric id 0, while idText keeps what was sent. The "+" after "resolved" shows that
        // finished() accepts more than "done".
        QTest::newRow("a null title, ids that open nothing")
            << QByteArray(R"({"title":null,"stats":[],"items":[{"id":"7"},{"id":0},{"id":1e16},
                {"id":"x","status":"resolved"}]})")
            << QStringLiteral("~   | 0/7  ()   0/0  ; 0/0  ()   0/0  ; 0/1e+16  ()   0/0  ; "
                              "0/x  resolved()+   0/0  ");
        QTest::newRow("an empty answer") << QByteArray("{}") << QStringLiteral("no header | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(ProjectsPage::fromJson(answerOf(json))), expected);
    }

    void brokenItemsFailTheLoad_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("items a map") << QByteArray(R"({"items":{"id":1}})");
        QTest::newRow("items a text") << QByteArray(R"({"items":"x"})");
        // One bad entry rejects the whole list, even after a good one; compare the stray "x" among
        // the figures above, which is merely skipped.
        QTest::newRow("an entry that is no map") << QByteArray(R"({"items":[{"id":1},2]})");
    }

    void brokenItemsFailTheLoad()
    {
        QFETCH(QByteArray, json);
        QVERIFY_THROWS_EXCEPTION(KShapeError, ProjectsPage::fromJson(answerOf(json)));
    }
};

QTEST_MAIN(TstProjectsPage)
#include "tst_projects_page.moc"
