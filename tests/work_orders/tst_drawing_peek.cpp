/*
 * Clicks through the drawing tile and the peek it opens, in a real window with a scripted local
 * server behind it. Drawings are written as JSON by file(), turned into objects by obj(), and
 * handed to a tile or straight to showDrawingPeek(). The peek appears as an overlay surface, which
 * the tests wait for and search by object name. From there a click closes it or leads to the file
 * viewer. The environment is rebuilt around each test, so request and overlay counts start from
 * zero.
 */
#include "wo_test_env.h"

#include "screens/work_orders/drawing_thumb.h"
#include "screens/work_orders/thumb_source.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

namespace {

const QString kProjectFile = QStringLiteral("/api/mobile/brisel/v1/project_file.php");

kjson::Object obj(const QByteArray &json)
{
    return kjson::parse(json)->as_object();
}

// The three texts go in through one arg() call, so a `%1` inside a name would stay as it is
// instead of being filled in. Quotes and backslashes are not escaped, so names have to do without
// them.
QByteArray file(int id, int ticket, const char *name, const char *kind, const char *ext)
{
    return QStringLiteral(R"({"id":%1,"ticket_id":%2,"name":"%3","kind":"%4","ext":"%5"})")
        .arg(id)
        .arg(ticket)
        .arg(QLatin1String(name), QLatin1String(kind), QLatin1String(ext))
        .toUtf8();
}

} // namespace

class TstDrawingPeek : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<WorkOrderTestEnv> m_env;

    // The navigator's page becomes the parent and so the owner: a tile needs no delete and goes
    // with the page.
    DrawingThumb *tile(const std::optional<kjson::Object> &drawing, const QString &label = "WO-42")
    {
        auto *thumb = new DrawingThumb(drawing, 52, {}, QStringLiteral("en"), label);
        thumb->setParent(m_env->navigator->pageAt(0));
        thumb->show();
        return thumb;
    }
    // Null while nothing is open, which lets the tests poll it in kWaitFor() after a click.
    QWidget *peek() const
    {
        return m_env->overlays()->count() ? m_env->overlays()->surfaceAt(0) : nullptr;
    }

private Q_SLOTS:
    void init() { m_env = std::make_unique<WorkOrderTestEnv>(QSize(1440, 900)); }
    void cleanup() { m_env.reset(); }

    // The hero alone decides whether there is a drawing: a preview address and a count of 3 do not
    // make the tile clickable, and the address is not even fetched.
    void tileWithoutHeroIsInert()
    {
        DrawingThumb *empty = tile(obj(R"({"thumb":{"thumb_url":"/x.png"},"count":3})"));
        QVERIFY(!empty->hasDrawing());
        QCOMPARE(empty->toolTip(), QStringLiteral("No drawing attached"));
        QCOMPARE(empty->size(), QSize(58, 58));
        QTest::mouseClick(empty, Qt::LeftButton, {}, QPoint(20, 30));
        QCoreApplication::processEvents();
        QCOMPARE(m_env->overlays()->count(), 0);
        QVERIFY(m_env->server->requests().isEmpty());

        DrawingThumb *none = tile(std::nullopt);
        QCOMPARE(none->toolTip(), QStringLiteral("No drawing attached"));
    }

    // The count may exceed the listed items: 5 counted less 2 listed gives the "+3 more files"
    // line.
    void peekListsFilesAndCountsTheRest()
    {
        m_env->server->on("GET", "/t/1.png",
                          KScript::raw(200, "image/png", kPng(Qt::red, {300, 200})));
        const kjson::Object drawing =
            obj(R"({"hero":)" + file(11, 42, "plate.pdf", "pdf", "pdf") +
                R"(,"thumb":{"thumb_url":"/t/1.png"},"count":5,"items":[)" +
                file(11, 42, "plate.pdf", "pdf", "pdf") + "," +
                file(12, 42, "frame.glb", "GLB", "glb") + "]}");
        DrawingThumb *thumb = tile(drawing);
        QVERIFY(thumb->toolTip().startsWith("plate.pdf — Tap to enlarge"));
        QVERIFY(kWaitFor([&] { return !thumb->source()->image().isNull(); }));
        QCOMPARE(thumb->source()->image().width(), 156); // three times the edge
        QCOMPARE(m_env->server->lastTo("/t/1.png")->header("Authorization"), "Bearer T");

        QTest::mouseClick(thumb, Qt::LeftButton, {}, QPoint(20, 30));
        QVERIFY(kWaitFor([&] { return peek() != nullptr; }));
        QWidget *surface = peek();
        QVERIFY(surface->width() <= 720);
        QCOMPARE(surface->findChild<QLabel *>("drawing-peek-title")->text(),
                 QStringLiteral("WO-42"));
        QCOMPARE(surface->findChild<QLabel *>("drawing-peek-more")->text(),
                 QStringLiteral("+3 more files (see all in the order)"));
        const QList<DrawingFileTile *> chips = surface->findChildren<DrawingFileTile *>();
        QCOMPARE(chips.size(), 2);
        QCOMPARE(chips.at(0)->file().badge, QStringLiteral("PDF"));
        // The kind is `GLB` in capitals, which does not match as a model kind, so the badge comes
        // from the extension.
        QCOMPARE(chips.at(1)->file().badge, QStringLiteral("GLB")); // not 3D

        QTest::mouseClick(surface->findChild<QAbstractButton *>("drawing-peek-close"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
    }

    // One listed item out of a count of 1 leaves nothing to choose from and a rest of 0, so both
    // the chips and the "more" line are left out.
    void oneFileShowsNoChips()
    {
        const kjson::Object one =
            obj(R"({"hero":)" + file(11, 42, "a.dxf", "dxf", "dxf") + R"(,"count":1,"items":[)" +
                file(11, 42, "a.dxf", "dxf", "dxf") + "]}");
        showDrawingPeek(m_env->navigator->pageAt(0), one, "en", {}, {});
        QVERIFY(kWaitFor([&] { return peek() != nullptr; }));
        QVERIFY(peek()->findChildren<DrawingFileTile *>().isEmpty());
        QVERIFY(!peek()->findChild<QLabel *>("drawing-peek-more"));
        // Without a label the hero's name is the title.
        QCOMPARE(peek()->findChild<QLabel *>("drawing-peek-title")->text(),
                 QStringLiteral("a.dxf"));
    }

    void openInViewerFetchesTheFirstFile()
    {
        // Two kinds of request reach this one path: without `raw=1` it answers with the file's
        // name and kind, with it the bytes themselves.
        m_env->server->on("GET", kProjectFile, [](const KLocalHttpRequest &r) {
            if (r.queryValue("raw") == u"1")
                return KScript::raw(
                    200, "application/octet-stream",
                    "0\nSECTION\n2\nENTITIES\n0\nLINE\n11\n10\n0\nENDSEC\n0\nEOF\n");
            return KScript::json(200, R"({"name":"plate.dxf","kind":"dxf","size":6})");
        });
        const kjson::Object drawing =
            obj(R"({"hero":)" + file(11, 42, "plate.dxf", "dxf", "dxf") +
                R"(,"count":2,"items":[)" + file(11, 42, "plate.dxf", "dxf", "dxf") + "," +
                file(12, 42, "b.pdf", "pdf", "pdf") + "]}");
        showDrawingPeek(m_env->navigator->pageAt(0), drawing, "en", {}, "WO-42");
        QVERIFY(kWaitFor([&] { return peek() != nullptr; }));
        auto *open = peek()->findChild<QAbstractButton *>("drawing-peek-open");
        QCOMPARE(open->text(), QStringLiteral("Open in viewer"));
        QTest::mouseClick(open, Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        QCOMPARE(m_env->overlays()->count(), 0);
        KFileViewerScreen *viewer = m_env->viewer();
        QCOMPARE(viewer->index(), 0);
        QCOMPARE(viewer->items().first().name(), QStringLiteral("plate.dxf"));
        QVERIFY(kWaitFor([&] { return viewer->settled(); }));
        QVERIFY(!viewer->failed());
        // Holds a copy, so the request outlives the list walked by the loop. QVERIFY leaves the
        // test before an empty one is dereferenced.
        std::optional<KLocalHttpRequest> raw;
        for (const KLocalHttpRequest &r : m_env->server->requestsTo(kProjectFile)) {
            if (r.queryValue("raw") == u"1")
                raw = r;
        }
        QVERIFY(raw);
        QCOMPARE(raw->method, QByteArray("GET"));
        // The `id` is the ticket's, 42, while the file's own id, 11, travels as `attachment_id`.
        QCOMPARE(raw->queryValue("id"), QStringLiteral("42"));
        QCOMPARE(raw->queryValue("attachment_id"), QStringLiteral("11"));
        QCOMPARE(raw->queryValue("tenant"), QStringLiteral("acme"));
        QCOMPARE(raw->header("Authorization"), "Bearer T");
    }

    // The entry with ticket 0 cannot be opened but still has a chip, so positions differ: b.pdf is
    // chip 2 but viewer item 1. Passing the chip's position on unchanged would point past the
    // viewer's two items.
    void chipOpensItsOwnFile()
    {
        m_env->server->on("GET", kProjectFile, KScript::json(200, R"({"name":"x"})"));
        const kjson::Object drawing =
            obj(R"({"hero":)" + file(11, 42, "a.dxf", "dxf", "dxf") + R"(,"count":3,"items":[)" +
                file(10, 0, "lost.dxf", "dxf", "dxf") + "," + file(11, 42, "a.dxf", "dxf", "dxf") +
                "," + file(12, 42, "b.pdf", "pdf", "pdf") + "]}");
        showDrawingPeek(m_env->navigator->pageAt(0), drawing, "en", {}, {});
        QVERIFY(kWaitFor([&] { return peek() != nullptr; }));
        QTest::mouseClick(peek()->findChildren<DrawingFileTile *>().at(2), Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->viewer() != nullptr; }));
        // The unopenable entry is left out; the tapped file is shown, not its neighbour.
        QCOMPARE(m_env->viewer()->count(), 2);
        QCOMPARE(m_env->viewer()->items().at(m_env->viewer()->index()).name(),
                 QStringLiteral("b.pdf"));
    }

    // A file needs both ids to open: the first has ticket 0, the second id 0. With none left the
    // button closes the peek, opens no viewer and sends nothing.
    void unopenableFilesOnlyCloseThePeek()
    {
        const kjson::Object drawing = obj(
            R"({"hero":)" + file(11, 0, "a.dxf", "dxf", "dxf") + R"(,"count":2,"items":[)" +
            file(11, 0, "a.dxf", "dxf", "dxf") + "," + file(0, 42, "b.dxf", "dxf", "dxf") + "]}");
        showDrawingPeek(m_env->navigator->pageAt(0), drawing, "en", {}, {});
        QVERIFY(kWaitFor([&] { return peek() != nullptr; }));
        QTest::mouseClick(peek()->findChild<QAbstractButton *>("drawing-peek-open"),
                          Qt::LeftButton);
        QVERIFY(kWaitFor([&] { return m_env->overlays()->count() == 0; }));
        // Gives a viewer pushed through the event queue time to show up; depth 1 is the starting
        // page alone.
        QCoreApplication::processEvents();
        QCOMPARE(m_env->navigator->depth(), 1);
        QVERIFY(m_env->server->requests().isEmpty());
    }
};

QTEST_MAIN(TstDrawingPeek)
#include "tst_drawing_peek.moc"
