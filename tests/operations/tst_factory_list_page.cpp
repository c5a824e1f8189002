/*
 * Checks how an answer's JSON becomes a factory list page, with no server or screen involved. Each
 * data row pairs a JSON text with the one line that describe() makes of the parsed page, so a
 * single comparison covers every member that line prints. The fallback rules of the lookups by key
 * are tested apart, since that line shows the stored entries only.
 */
#include "json_fixture.h"
#include "test_support.h"

#include "screens/operations/model/factory_list_page.h"

#include <QTest>

using namespace area::operations;

namespace {

/// A factory list page in one line: page/pages, the rows (id text=id, code, title, client,
/// responsible with photo, status and priority tags, parts/media, updated, edit address), the
/// users, the web addresses (modes sorted) and the labels (keys sorted).
QString describe(const FactoryListPage &page)
{
    // The parts are joined with " | " even when they are empty, so an empty page still shows every
    // separator: "0/0 |  |  |  | ".
    QStringList parts{QString::number(page.page) + u'/' + QString::number(page.pages)};
    QStringList list;
    for (const FactoryRow &r : page.rows)
        list << QStringList{r.idText + u'=' + QString::number(r.id),
                            r.code,
                            r.title,
                            r.client,
                            r.responsible + u'@' + r.responsiblePhoto,
                            r.status.label + u':' + r.status.tone,
                            r.priority.label + u':' + r.priority.tone,
                            QString::number(r.parts) + u'/' + QString::number(r.media),
                            r.updatedAt,
                            r.editUrl}
                    .join(u',');
    parts << list.join(u';');
    list.clear();
    for (const FactoryUser &u : page.users)
        list << QString::number(u.id) + u'=' + u.name;
    parts << list.join(u',');
    // Sorting the keys makes the line independent of the order in which the container returns
    // them; the labels below are treated alike.
    QStringList keys = page.web.keys();
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.web.value(key);
    parts << list.join(u',');
    keys = page.texts.entries.keys();
    keys.sort();
    list.clear();
    for (const QString &key : keys)
        list << key + u'=' + page.texts.entries.value(key);
    parts << list.join(u',');
    return parts.join(u" | ");
}

} // namespace

/// The factory list's page type reads its answers: a full page, an empty one, members of
/// another kind (a broken answer reads as empty, it never fails the load) and texts shown as
/// they come, without a widget.
class TstFactoryListPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        // Numbers may come as text: pages "3" and user id "5" are read as 3 and 5. Entries that
        // are not objects ("x", 7, null) are dropped, while a user without an id stays with id 0.
        // A number among the addresses or labels becomes text, and the empty label "clear" is not
        // stored.
        QTest::newRow("a page of projects")
            << QByteArray(R"({"page":2,"pages":"3","rows":[{"id":41,"code":"P-41","title":"Eixo",
                "client":"ACME","responsible":"Ana Lima","responsible_photo":"/a.png",
                "status":{"label":"Aberto","tone":"open"},"priority":{"label":"Alta","tone":"high"},
                "parts":4,"media":"2","updated_at":"2024-03-07","edit_url":"/e/41"},"x",7],
                "users":[{"id":"5","name":"Ana"},{"name":"Sem id"},null],
                "web":{"list":"/l","kanban":"/k","n":3},
                "t":{"search":"Buscar","clear":"","n":2}})")
            << QStringLiteral("2/3 | 41=41,P-41,Eixo,ACME,Ana Lima@/a.png,Aberto:open,Alta:high,"
                              "4/2,2024-03-07,/e/41 | 5=Ana,0=Sem id | kanban=/k,list=/l,n=3 | "
                              "n=2,search=Buscar");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("0/0 |  |  |  | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"page":"x","pages":[2],"rows":{"id":1},"users":"Ana","web":["/l"],
                "t":"Buscar"})")
            << QStringLiteral("0/0 |  |  |  | ");
        // The id keeps its text "abc" beside the number 0. A numeric code becomes "12", a status
        // or priority that is not an object gives an empty label and tone, 2.9 parts are cut to 2,
        // and 1e300, far beyond any integer type, reads as 0.
        QTest::newRow("a row of odd members")
            << QByteArray(R"({"rows":[{"id":"abc","code":12,"title":null,"status":"open",
                "priority":[1],"parts":2.9,"media":1e300}]})")
            << QStringLiteral("0/0 | abc=0,12,,,@,:,:,2/0,, |  |  | ");
        // Markup in a title or client passes through unchanged, so the code that displays it has
        // to treat it as plain text.
        QTest::newRow("hostile texts")
            << QByteArray(R"({"rows":[{"id":1,"title":"<b>Eixo</b>","client":"<script>"}]})")
            << QStringLiteral("0/0 | 1=1,,<b>Eixo</b>,<script>,@,:,:,0/0,, |  |  | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(FactoryListPage::fromJson(answerOf(json))), expected);
    }

    void labelsFallBackToTheirKey()
    {
        const FactoryListPage page =
            FactoryListPage::fromJson(answerOf(R"({"t":{"search":"Buscar","clear":""}})"));
        QCOMPARE(page.texts.label(u"search"), QStringLiteral("Buscar"));
        // An empty label counts as missing, just like "none", which is not in the answer at all;
        // both return the key.
        QCOMPARE(page.texts.label(u"clear"), QStringLiteral("clear"));
        QCOMPARE(page.texts.label(u"none"), QStringLiteral("none"));
        // Addresses have no such fallback: a mode without one gives an empty string.
        QCOMPARE(page.webUrl(QStringLiteral("table")), QString());
    }
};

QTEST_MAIN(TstFactoryListPage)
#include "tst_factory_list_page.moc"
