/*
 * Parses small JSON answers with SearchPage::fromJson and compares the result with a table of
 * expected lines. describe() flattens the whole page into one string, so a single comparison
 * covers texts, groups, hits and the total. A row with no expected text takes the other path: its
 * answer must be refused with a KShapeError.
 */
#include "json_fixture.h"

#include "core/json_shape.h"
#include "screens/search/model/search_page.h"

#include <QTest>

namespace {

/// A search page in one line: whether texts came, the title and empty line, then each group
/// with its hits (id, title, scope, subtitle, route, web address, the args' size).
QString describe(const SearchPage &page)
{
    // An answer without labels gives "- //": the dash, then three empty texts held apart by the
    // two slashes.
    QStringList parts{QString(page.texts.sent ? u'T' : u'-') + u' ' + page.texts.title + u'/' +
                      page.texts.empty + u'/' + page.texts.results};
    for (const SearchGroup &group : page.groups) {
        QStringList hits;
        for (const SearchHit &hit : group.items)
            hits << QStringLiteral("%1:%2:%3:%4:%5:%6:%7")
                        .arg(hit.id)
                        .arg(hit.title, hit.scope, hit.subtitle, hit.route, hit.webUrl)
                        .arg(hit.args.size());
        parts << group.key + u'/' + group.label + u'/' + group.icon + QStringLiteral(" [") +
                     hits.join(u',') + u']';
    }
    parts << QString::number(page.total());
    return parts.join(u" | ");
}

} // namespace

class TstSearchPage : public QObject {
    Q_OBJECT
private slots:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected"); // "" when the search fails
        // Three kinds of odd input are traced here. The string "no hit" is left out. The hit with
        // id "x" stays with id 0, its number 7 is read as the title "7", and its list args count
        // as size 0. The group whose items are a map stays without hits, so the total is 2.
        QTest::newRow("whole") << QByteArray(R"({"labels":{"title":"Busca","empty":"nada",
            "results":"resultados"},"groups":[{"key":"tasks","label":"Tarefas","icon":"check",
            "items":[{"id":12,"title":"Pintar","scope":"Obra","subtitle":"hoje","route":"task",
            "args":{"tab":"a"}},"no hit",{"id":"x","title":7,"route":"web","web_url":"w",
            "args":[1]}]},{"key":"odd","items":{"not":"a list"}}]})")
                               << QStringLiteral("T Busca/nada/resultados | tasks/Tarefas/check "
                                                 "[12:Pintar:Obra:hoje:task::1,0:7:::web:w:0] | "
                                                 "odd// [] | 2");
        QTest::newRow("only texts")
            << QByteArray(R"({"labels":{"title":"Busca"}})") << QStringLiteral("T Busca// | 0");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("- // | 0");
        // Null members read like missing ones, whereas the next rows show that a value of another
        // type fails the answer.
        QTest::newRow("null members")
            << QByteArray(R"({"labels":null,"groups":null})") << QStringLiteral("- // | 0");
        QTest::newRow("labels no map") << QByteArray(R"({"labels":["x"]})") << QString();
        QTest::newRow("groups no list") << QByteArray(R"({"groups":{"key":"x"}})") << QString();
        // The good group "a" does not save the answer: one entry that is no map refuses it all,
        // unlike a bad hit, which is only skipped.
        QTest::newRow("a group no map")
            << QByteArray(R"({"groups":[{"key":"a"},"b"]})") << QString();
    }
    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        // An empty string is free to mean failure, because describe() gives at least "- // | 0".
        if (expected.isEmpty()) {
            QVERIFY_THROWS_EXCEPTION(KShapeError, (void)SearchPage::fromJson(answerOf(json)));
            return;
        }
        QCOMPARE(describe(SearchPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstSearchPage)
#include "tst_search_page.moc"
