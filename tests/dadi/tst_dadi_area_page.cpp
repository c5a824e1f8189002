#include "json_fixture.h"
#include "test_support.h"

#include "dadi/model/dadi_area_page.h"

#include <QTest>

using namespace area::dadi;

namespace {

QString labels(const QList<kjson::Object> &entries)
{
    QStringList out;
    for (const kjson::Object &entry : entries)
        out << kjson::str(entry, "label");
    return out.join(u',');
}

/// An area page in one line: the workspace's label (or "-" for none), the sections, the text
/// "app", the notices with their title, the mural with its title and link text, the tiles.
QString describe(const DadiAreaPage &page)
{
    return QStringList{page.workspace ? kjson::str(*page.workspace, "label") : QStringLiteral("-"),
                       labels(page.sections),
                       kjson::str(page.copy, "app"),
                       page.noticesTitle + u':' + labels(page.notices),
                       page.muralTitle + u'/' + page.muralOpen + u':' + labels(page.mural),
                       labels(page.me)}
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
                "copy":{"app":"Dadi"},"notices":[{"label":"Aviso"}],"notices_title":"Mural",
                "mural":[{"label":"Foto"},7],"mural_title":"Fotos","mural_open":"Abrir",
                "me":[{"label":"Ponto"}]})")
            << QStringLiteral("Fabrica | Corte | Dadi | Mural:Aviso | Fotos/Abrir:Foto | Ponto");
        QTest::newRow("empty answer") << QByteArray("{}") << QStringLiteral("- |  |  | : | /: | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"workspace":"Fabrica","sections":{"label":"Corte"},"copy":["Dadi"],
                "notices":"Aviso","notices_title":["x"],"mural":null,"mural_title":{},
                "me":{"label":"Ponto"}})")
            << QStringLiteral("- |  |  | : | /: | ");
        QTest::newRow("a number title and a hostile text")
            << QByteArray(R"({"notices_title":12,"notices":[{"label":"<b>Aviso</b>"}]})")
            << QStringLiteral("- |  |  | 12:<b>Aviso</b> | /: | ");
    }

    void readsTheAnswer()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DadiAreaPage::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDadiAreaPage)
#include "tst_dadi_area_page.moc"
