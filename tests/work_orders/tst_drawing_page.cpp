#include "json_fixture.h"
#include "test_support.h"

#include "screens/work_orders/model/drawing_page.h"

#include <QTest>

namespace {

/// A drawing file in one line: id, ticket, names, kind, badge, size, the preview's address and
/// whether it is a model and can be opened.
QString describe(const DrawingFile &file)
{
    return QStringList{QString::number(file.id),
                       QString::number(file.ticketId),
                       file.name,
                       file.viewerName(),
                       file.kind,
                       file.badge,
                       QString::number(file.size),
                       file.thumbUrl,
                       file.is3d ? QStringLiteral("3d") : QStringLiteral("flat"),
                       file.openable ? QStringLiteral("opens") : QStringLiteral("shut")}
        .join(u'/');
}

/// A drawing block in one line: the main file (or "-"), the preview's address, the count and
/// the files' ids.
QString describe(const WorkOrderDrawing &drawing)
{
    QStringList ids;
    for (const DrawingFile &file : drawing.files)
        ids << QString::number(file.id);
    return QStringList{drawing.hero ? QString::number(drawing.hero->id) : QStringLiteral("-"),
                       drawing.thumbUrl, QString::number(drawing.count), ids.join(u',')}
        .join(QStringLiteral(" | "));
}

} // namespace

/// A work order's drawing block and its files read without a widget: whole entries, empty ones
/// and members of another kind (nothing fails: what does not read reads as none).
class TstDrawingPage : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsAFile_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a drawing")
            << QByteArray(R"({"id":11,"ticket_id":"42","name":" plate.dxf ","file":"p.dxf",
                "kind":" dxf ","ext":"dxf","size":2048,"thumb_url":" t.png "})")
            << QStringLiteral("11/42/plate.dxf/p.dxf/dxf/DXF/2048/t.png/flat/opens");
        QTest::newRow("a model")
            << QByteArray(R"({"id":3,"ticket_id":0,"name":"frame","kind":"cad3d","ext":"stp"})")
            << QStringLiteral("3/0/frame/frame/cad3d/3D/0//3d/shut");
        QTest::newRow("a kind in capitals is no model")
            << QByteArray(R"({"kind":"GLB","ext":"glb","size":-5})")
            << QStringLiteral("0/0///GLB/GLB/0//flat/shut");
        QTest::newRow("empty entry") << QByteArray("{}") << QStringLiteral("0/0/////0//flat/shut");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"id":[1],"name":{"a":1},"kind":null,"ext":7,"size":"x"})")
            << QStringLiteral("0/0////7/0//flat/shut");
    }

    void readsAFile()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(DrawingFile::fromJson(answerOf(json))), expected);
    }

    void readsTheBlock_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a block with files")
            << QByteArray(R"({"hero":{"id":1},"thumb":{"thumb_url":" a.png "},"count":"3",
                "items":[{"id":2},3,{"id":4}]})")
            << QStringLiteral("1 | a.png | 3 | 2,4");
        QTest::newRow("the main file alone")
            << QByteArray(R"({"hero":{"id":1},"items":"x"})") << QStringLiteral("1 |  | 0 | 1");
        QTest::newRow("no files at all")
            << QByteArray(R"({"items":[]})") << QStringLiteral("- |  | 0 | ");
        QTest::newRow("members of another kind")
            << QByteArray(R"({"hero":[{"id":1}],"thumb":"a.png","count":{"n":2}})")
            << QStringLiteral("- |  | 0 | ");
    }

    void readsTheBlock()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, expected);
        QCOMPARE(describe(WorkOrderDrawing::fromJson(answerOf(json))), expected);
    }
};

QTEST_MAIN(TstDrawingPage)
#include "tst_drawing_page.moc"
