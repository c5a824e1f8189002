#include "json_fixture.h"
#include "test_support.h"

#include "dadi/model/dadi_area_page.h"
#include "dadi/model/dadi_hub_page.h"

#include <QTest>

using namespace area::dadi;

namespace {

template <typename Record>
QString joined(const QList<Record> &entries, QString Record::*text)
{
    QStringList out;
    for (const Record &entry : entries)
        out << entry.*text;
    return out.join(u',');
}

/// An area page in one line: the workspace's label (or "-" for none), the sections, the text
/// "app", the notices with their title, the mural with its title and link text, the tiles.
QString describe(const DadiAreaPage &page)
{
    return QStringList{page.workspace ? page.workspace->label : QStringLiteral("-"),
                       joined(page.sections, &DadiSection::label),
                       page.appText,
                       page.noticesTitle + u':' + joined(page.notices, &DadiNotice::title),
                       page.muralTitle + u'/' + page.muralOpen + u':' +
                           joined(page.mural, &DadiMuralEntry::title),
                       joined(page.me, &DadiShortcut::label)}
        .join(QStringLiteral(" | "));
}

} // namespace

/// A work area's page type reads its answers without a widget: a full page, an empty one and
/// members of another kind (nothing fails the load; what does not read is empty), texts as
/// they come.
class TstDadiAreaPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a full area")
            << QByteArray(R"({"workspace":{"label":"Fabrica"},"sections":[{"label":"Corte"},"x"],
                "copy":{"app":"Dadi"},"notices":[{"title":"Aviso"}],"notices_title":"Mural",
                "mural":[{"title":"Foto"},7],"mural_title":"Fotos","mural_open":"Abrir",
                "me":[{"label":"Ponto"}]})")
            << QStringLiteral("Fabrica | Corte | Dadi | Mural:Aviso | Fotos/Abrir:Foto | Ponto");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("- |  |  | : | /: | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"workspace":"Fabrica","sections":{"label":"Corte"},"copy":["Dadi"],
                "notices":"Aviso","notices_title":["x"],"mural":null,"mural_title":{},
                "me":{"label":"Ponto"}})")
            << QStringLiteral("- |  |  | : | /: | ");
        QTest::newRow("a number title and a hostile text")
            << QByteArray(R"({"notices_title":12,"notices":[{"title":"<b>Aviso</b>"}]})")
            << QStringLiteral("- |  |  | 12:<b>Aviso</b> | /: | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiAreaPage::fromJson(answerOf(json))), expected);
    }

    /// The hub's answer and the records its blocks draw: areas with their second line's
    /// members, sections with shelves and shortcuts; entries that are not maps and members of
    /// another kind read as none.
    void readsTheHubAndItsRecords()
    {
        const DadiHubPage hub = DadiHubPage::fromJson(answerOf(R"({"title":"Dadi",
            "areas_title":"Áreas","areas":[{"id":"stock","label":"Estoque","count":"4"},3,
            {"id":7,"label":"Escritório","mode":true,"description":"Pedidos"}]})"));
        QCOMPARE(hub.title, QStringLiteral("Dadi"));
        QCOMPARE(hub.areasTitle, QStringLiteral("Áreas"));
        QCOMPARE(hub.areas.size(), 2);
        QCOMPARE(hub.areas[0].count, 4);
        QVERIFY(!hub.areas[0].mode);
        QVERIFY(hub.areas[1].mode);
        QCOMPARE(hub.area(QStringLiteral("7"))->description, QStringLiteral("Pedidos"));
        QVERIFY(!hub.area(QStringLiteral("admin")));
        QVERIFY(DadiHubPage::fromJson(answerOf(R"({"areas":{"id":"stock"}})")).areas.isEmpty());

        const DadiSection section = DadiSection::fromJson(answerOf(R"({"label":"Corte",
            "tone":"3","count":2,"shelves":[{"label":"Chapas","items":[{"label":"Cortar",
            "kind":"station","metric":" 2 ","route":"dadi_station","args":{"step":"cut"}},
            {"label":"Site","route":"web","url":"portal.example.test/ajuda","args":[1]},"x"]},
            {"label":"Vazia","items":"none"}]})"));
        QCOMPARE(section.tone, 3);
        QCOMPARE(section.shelves.size(), 2);
        QCOMPARE(section.shelves[0].items.size(), 2);
        QVERIFY(section.shelves[1].items.isEmpty());
        const DadiShortcut &cut = section.shelves[0].items[0];
        QVERIFY(cut.hot);
        QCOMPARE(kjson::str(cut.args, "step"), QStringLiteral("cut"));
        const DadiShortcut &site = section.shelves[0].items[1];
        QVERIFY(!site.hot);
        QVERIFY(site.args.empty());
        QCOMPARE(site.url, QStringLiteral("portal.example.test/ajuda"));
    }
};

QTEST_MAIN(TstDadiAreaPage)
#include "tst_dadi_area_page.moc"
