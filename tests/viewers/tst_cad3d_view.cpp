// The 3D viewer page: loading and its failures, the tools by tab, model and width, the camera's
// gestures, animations, limits and spin, face picking with the measure panel, the section bar
// and its tags, the reduced-model rule, the parts tree, the information rows and the
// dimension card.
#include "kit_samples.h"
#include "manual_clock.h"
#include "test_support.h"

#include "core/timers.h"
#include "ui/theme/motion.h"
#include "viewers/cad3d/cad3d_view.h"
#include "viewers/cad3d/mesh_to_glb.h"
#include "viewers/viewer_controls.h"

#include <QAbstractItemModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QSlider>
#include <QTest>

#include <QCoro/QCoroSignal>

#include <cmath>

namespace {

using ksamples::Mesh;

// Input of model(): one part's geometry and the name it reports. An empty name is allowed; the
// view then makes one from the part's index, "Part 1" for index 0, which partsTreeHidesAndFocuses
// checks.
struct Piece {
    Mesh mesh;
    QString name;
};

// An analysed model of `pieces`, one part each.
std::shared_ptr<const CadModel> model(const QList<Piece> &pieces)
{
    // Pieces are joined into one mesh, and each range records how many vertices its piece added
    // (three floats to a vertex). The ranges have to stay in the order of the appends, since a
    // range holds a count and no start.
    Mesh all;
    std::vector<CadPartRange> ranges;
    for (const Piece &piece : pieces) {
        all.append(piece.mesh);
        ranges.push_back({piece.name, int(piece.mesh.positions.size() / 3)});
    }
    // The second list is all zeros, one float for each float of the positions. The analysis runs
    // here, at once, so a model from this helper reaches the view with its faces and parts already
    // found.
    return std::make_shared<const CadModel>(
        analyzeCadMesh(kUnsetListOf(all.positions), KUnsetList<float>(all.positions.size(), 0.0f),
                       kUnsetListOf(all.indices), int(all.positions.size() / 3), ranges));
}

// The box most tests use: 120 along X, 45.5 along Y and 80 along Z, with one corner at the origin.
// The unequal sides let a test tell the axes apart in lengths and labels, and the missing name
// leaves the part unnamed.
std::shared_ptr<const CadModel> boxModel()
{
    return model({{ksamples::boxMesh(0, 0, 0, 120, 45.5, 80), QString()}});
}

// A flat grid of exactly `triangles` triangles (an odd count gets one more above the grid).
std::shared_ptr<const CadModel> gridModel(int triangles)
{
    // 300 cells by `triangles / 600` rows, two triangles to a cell, so a row holds 600. The
    // division drops the remainder, so the count is exact just for multiples of 600 and for one
    // more than an even one: 120001 gives 200 rows, 120000 triangles, and the odd one is added
    // below.
    Mesh mesh = ksamples::gridMesh(300, triangles / 600);
    if (triangles % 2) {
        const quint32 a = mesh.vertex(0, 0, 1);
        mesh.triangle(a, mesh.vertex(1, 0, 1), mesh.vertex(0, 1, 1));
    }
    return model({{mesh, QStringLiteral("Grid")}});
}

} // namespace

// Drives Cad3dView through its public calls, its child widgets' object names and real mouse
// events. The byte reader comes with each view's Inputs, but the model loader and the analysis
// hold are static members shared by all views, so a test that swaps one has to put it back for the
// tests after it. Counters such as m_downloads run on through the whole suite, so tests compare
// them with a value taken just before.
class TestCad3dView : public QObject {
    Q_OBJECT

Q_SIGNALS:
    /// Lets a held byte loader go on.
    void gateOpened();

private:
    std::shared_ptr<const CadModel> m_next;
    // The loader found at start-up, kept so that tests about real files can put it back for their
    // own run.
    Cad3dView::Loader m_realLoader;
    int m_downloads = 0;
    int m_fulls = 0;

    // A shown view of the model the loader is to hand out, loaded.
    Cad3dView *make(std::shared_ptr<const CadModel> next, int width = 800,
                    const QString &lang = QStringLiteral("en"))
    {
        // Set before the view is constructed, because loading may start and even finish inside the
        // constructor.
        m_next = std::move(next);
        Cad3dView::Inputs in;
        in.name = QStringLiteral("part.glb");
        in.load = []() -> QCoro::Task<QByteArray> { co_return QByteArray("bytes"); };
        in.strings = ViewerStrings(lang);
        in.onDownload = [this] { ++m_downloads; };
        in.onFullscreen = [this] { ++m_fulls; };
        auto *view = new Cad3dView(std::move(in));
        view->resize(width, 700);
        view->show();
        // Waiting is for the case where the load is still running. If it ended inside the
        // constructor, `loaded` was emitted before the spy existed and the wait would use up its
        // full five seconds.
        if (!view->model() && !view->failed()) {
            QSignalSpy loaded(view, &Cad3dView::loaded);
            loaded.wait(5000);
        }
        kDrainEvents();
        return view;
    }

    // The visible tool buttons in reading order, without their "vw-tool-" prefix, so one list
    // comparison checks both which tools are there and how they are arranged.
    static QStringList toolNames(const Cad3dView *view)
    {
        QList<VwToolButton *> buttons = view->findChildren<VwToolButton *>();
        // Sorts by row, then by column, with y * 10000 + x as the key: a button at (700, 10) gives
        // 100700 and comes before one at (5, 50) with 500005. This holds while x stays below 10000
        // and buttons of one row share the same y.
        std::sort(buttons.begin(), buttons.end(), [](QWidget *a, QWidget *b) {
            return a->mapTo(a->window(), QPoint(0, 0)).y() * 10000 +
                       a->mapTo(a->window(), QPoint(0, 0)).x() <
                   b->mapTo(b->window(), QPoint(0, 0)).y() * 10000 +
                       b->mapTo(b->window(), QPoint(0, 0)).x();
        });
        QStringList out;
        for (VwToolButton *b : buttons) {
            // isVisibleTo asks whether the button would show with its window, so hidden parents
            // count as well as the button itself. The prefix is eight characters long, hence
            // mid(8).
            if (b->isVisibleTo(view->window()) && b->objectName().startsWith("vw-tool-"))
                out << b->objectName().mid(8);
        }
        return out;
    }

    static QWidget *scene(const Cad3dView *view)
    {
        return view->findChild<QWidget *>(QStringLiteral("vw-scene"));
    }

    // The scene point of a model point under the view's camera, after a frame at its size.
    static QPointF screenOf(Cad3dView *view, const CadVec3 &point)
    {
        // project() answers for the frame built last, so the renderer is first built with the
        // present size, camera and style. The result is dereferenced unchecked: the point has to
        // be one that projects under this camera.
        view->renderer()->build(view->viewSize(), view->camera(), view->style(false));
        return *view->renderer()->project(point);
    }

    // The faces of the box whose centre picks them, by the box's sides.
    static int faceFacing(const Cad3dView *view, int axis, double sign)
    {
        // Takes the first plane whose normal lies nearly along the axis (0 is X, 1 is Y, 2 is Z)
        // and points the way of `sign`: axis 2 with sign 1 accepts (0, 0, 1) and rejects (0, 0,
        // -1). In a model of several boxes this is the first match in the face list. Callers use
        // the returned id as an index into `faces`, so -1 has to be ruled out before that.
        for (const CadFace &face : view->model()->faces) {
            if (face.kind == CadFaceKind::plane && std::abs(face.normal[std::size_t(axis)]) > 0.9 &&
                face.normal[std::size_t(axis)] * sign > 0)
                return face.id;
        }
        return -1;
    }

private slots:
    void initTestCase()
    {
        // With a factor of 0 animations are at their end at once. Later tests depend on it: they
        // read the camera straight after view() and explodeT() straight after toggleExplode(),
        // with no waiting between.
        KMotion::setFactor(0);
        m_realLoader = Cad3dView::loader;
        Cad3dView::loader = [this](QString, QByteArray,
                                   CadReadShown) -> QCoro::Task<std::shared_ptr<const CadModel>> {
            // The model is copied out of the member before anything else, so the result belongs to
            // this load even if m_next is set again for another view.
            std::shared_ptr<const CadModel> next = m_next;
            if (!next)
                throw std::runtime_error("no model");
            co_return next;
        };
    }

    void cleanup()
    {
        // Runs after each test and each data row. Views are created with `new` and no parent, so
        // this is what frees them, and no view of one test can take events or timers into the
        // next.
        for (QWidget *w : QApplication::topLevelWidgets())
            delete w;
        kDrainEvents();
    }

    void loadingShowsTheModelOrTheError_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("throws");
        QTest::addColumn<bool>("ok");
        QTest::newRow("stl") << "suporte.stl" << ksamples::stlBinary(ksamples::motorBracket())
                             << false << true;
        QTest::newRow("throwing loader") << "a.stl" << QByteArray() << true << false;
        QTest::newRow("random bytes")
            << "x.stl" << QByteArray("\x13\x99\xfe\x01 not a mesh", 16) << false << false;
        // A binary STL is an 80-byte header, a four-byte triangle count and 50 bytes per triangle,
        // here 75,000,134 bytes. The count written at offset 80 agrees with the file's size, so
        // the row fails for the number of triangles and not for a truncated file.
        QByteArray huge(84 + 50 * 1500001, '\0');
        const quint32 count = 1500001;
        std::memcpy(huge.data() + 80, &count, 4);
        QTest::newRow("1,500,001 triangles") << "big.stl" << huge << false << false;
    }
    void loadingShowsTheModelOrTheError()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, throws);
        QFETCH(bool, ok);
        // The rows need real parsing, so the start-up loader replaces the suite's own while the
        // view loads, and goes back once the load has ended.
        const Cad3dView::Loader mine = Cad3dView::loader;
        Cad3dView::loader = m_realLoader;
        Cad3dView::Inputs in;
        in.name = name;
        in.load = [bytes, throws]() -> QCoro::Task<QByteArray> {
            if (throws)
                throw std::runtime_error("offline");
            co_return bytes;
        };
        in.strings = ViewerStrings(QStringLiteral("en"));
        in.onDownload = [this] { ++m_downloads; };
        auto *view = new Cad3dView(std::move(in));
        view->resize(800, 600);
        view->show();
        // A load that fails or finishes inside the constructor skips this block. Otherwise the
        // loading widget has to be there while the view has neither a model nor an error.
        if (!view->model() && !view->failed()) {
            QVERIFY(view->findChild<QWidget *>(QStringLiteral("vw-3d-loading")));
            QSignalSpy loaded(view, &Cad3dView::loaded);
            QVERIFY(loaded.wait(20000));
        }
        kDrainEvents();
        Cad3dView::loader = mine;
        QCOMPARE(bool(view->model()), ok);
        QCOMPARE(view->failed(), !ok);
        if (ok) {
            QVERIFY(scene(view)->isVisible());
            QVERIFY(view->findChild<CadViewCube *>()->isVisible());
            QVERIFY(view->axesShown());
            QCOMPARE(view->findChild<QLabel *>(QStringLiteral("vw-3d-hint"))->text(),
                     view->t("longPressHint"));
            QCOMPARE(view->mode(), CadRenderMode::shaded);
            // The first frame is the model on the scene's ground.
            const QImage frame = scene(view)->grab().toImage();
            // Samples every fourth pixel both ways and counts those that differ from the ground
            // colour. More than 100 samples stand for roughly 1600 pixels, enough to tell a drawn
            // model from a blank scene without fixing its exact picture.
            int drawn = 0;
            for (int y = 0; y < frame.height(); y += 4) {
                for (int x = 0; x < frame.width(); x += 4)
                    drawn += frame.pixel(x, y) != 0xFFF4F6F9u;
            }
            QVERIFY(drawn > 100);
        } else {
            QCOMPARE(view->findChild<QLabel *>(QStringLiteral("vw-3d-error-text"))->text(),
                     QStringLiteral("Could not open the 3D model"));
            // A file that can't be shown can still be fetched: the error page has its own download
            // button, wired to the same onDownload callback, and the scene widget doesn't exist at
            // all.
            auto *download = view->findChild<QAbstractButton *>(QStringLiteral("vw-3d-download"));
            QVERIFY(download);
            const int before = m_downloads;
            download->click();
            QCOMPARE(m_downloads, before + 1);
            QVERIFY(!scene(view));
        }
    }

    void theFileShowsShadedWhileItsAnalysisIsHeld()
    {
        // Two boxes apart in one STL: the analysis finds two parts and twelve faces.
        Mesh two = ksamples::boxMesh(0, 0, 0, 120, 45.5, 80);
        two.append(ksamples::boxMesh(200, 0, 0, 40, 40, 40));
        const QByteArray file = ksamples::stlBinary(two);
        const Cad3dView::Loader mine = Cad3dView::loader;
        Cad3dView::loader = m_realLoader;
        int holds = 0;
        // The hold suspends the analysis until gateOpened is emitted, which lets the test look at
        // the state between reading and analysing for as long as it needs. `holds` proves that the
        // analysis came to this point, and did so once.
        Cad3dView::analysisHold = [this, &holds]() -> QCoro::Task<void> {
            ++holds;
            co_await qCoro(this, &TestCad3dView::gateOpened);
        };
        // QVERIFY and QCOMPARE leave the function when they fail, so the statics are restored by a
        // guard. The hold also refers to the local `holds`, which must not be used after the
        // function returns.
        const auto restore = qScopeGuard([mine] {
            Cad3dView::loader = mine;
            Cad3dView::analysisHold = {};
        });
        const auto open = [file] {
            Cad3dView::Inputs in;
            in.name = QStringLiteral("two.stl");
            in.load = [file]() -> QCoro::Task<QByteArray> { co_return file; };
            in.strings = ViewerStrings(QStringLiteral("en"));
            auto *view = new Cad3dView(std::move(in));
            view->resize(1000, 700);
            view->show();
            return view;
        };
        // The spies can miss signals sent from the constructor, so the state is asked first:
        // analysing() already true means that `shown` is past and must not be waited for.
        Cad3dView *view = open();
        QSignalSpy shown(view, &Cad3dView::shown);
        QSignalSpy loaded(view, &Cad3dView::loaded);
        // (A small file may be read before the view's constructor returns.)
        if (!view->analysing())
            QVERIFY(shown.wait(20000));
        kDrainEvents();
        // The file as read is on show, shaded, and nothing of the analysis has run.
        QCOMPARE(holds, 1);
        QVERIFY(view->analysing());
        QCOMPARE(loaded.count(), 0);
        QVERIFY(view->model());
        // 24 triangles are the two boxes' twelve each. Until the analysis splits them they count
        // as one part, which is why the explode tool is still missing further down.
        QCOMPARE(view->model()->triangleCount(), 24);
        QVERIFY(view->model()->faces.empty());
        QCOMPARE(view->model()->parts->size(), std::size_t(1));
        QVERIFY(!view->findChild<QWidget *>(QStringLiteral("vw-3d-loading")));
        QVERIFY(scene(view)->isVisible());
        QCOMPARE(view->mode(), CadRenderMode::shaded);
        QVERIFY(!toolNames(view).contains(QStringLiteral("explode")));
        // Kept for the last check, which needs a picture from before the analysis.
        const QImage before = scene(view)->grab().toImage();
        int drawn = 0;
        for (int y = 0; y < before.height(); y += 4) {
            for (int x = 0; x < before.width(); x += 4)
                drawn += before.pixel(x, y) != 0xFFF4F6F9u;
        }
        QVERIFY(drawn > 100);
        // A tap meanwhile selects nothing: there are no faces yet.
        view->pick(QPointF(view->viewSize().width() / 2, view->viewSize().height() / 2), false);
        QVERIFY(view->selection().isEmpty());
        // Held, the analysis stays away whatever runs meanwhile.
        kDrainEvents();
        QVERIFY(view->analysing());
        QCOMPARE(loaded.count(), 0);

        // The revision has to rise when the analysed model replaces the first one. It is read
        // before the gate opens, since the swap can follow from then on.
        const int revision = view->revision();
        Q_EMIT gateOpened();
        QVERIFY(loaded.wait(20000));
        kDrainEvents();
        QVERIFY(!view->analysing());
        QVERIFY(!view->failed());
        // Six flat faces to a box and two separate bodies: twelve faces and two parts, and with a
        // second part the explode tool appears.
        QCOMPARE(view->model()->faces.size(), std::size_t(12));
        QCOMPARE(view->model()->parts->size(), std::size_t(2));
        QVERIFY(view->revision() > revision);
        QVERIFY(toolNames(view).contains(QStringLiteral("explode")));
        // The view then shows what a view of the analysed model shows from the start.
        const QImage after = scene(view)->grab().toImage();
        // The same bytes are loaded and analysed in one direct call, as the reference. Comparing
        // the arrays one by one shows that the staged load ends with the same geometry, faces and
        // edges as the direct one.
        const CadModel analysed = loadCadModelNow(QStringLiteral("two.stl"), file);
        QCOMPARE(view->model()->positions, analysed.positions);
        QCOMPARE(view->model()->normals, analysed.normals);
        QCOMPARE(view->model()->indices, analysed.indices);
        QCOMPARE(view->model()->faces, analysed.faces);
        QCOMPARE(view->model()->edges, analysed.edges);
        Cad3dView::analysisHold = {};
        // The second view gets the finished model straight away, with no hold and no intermediate
        // stage, so its picture is what a view looks like when it starts from analysed data.
        Cad3dView::loader = [analysed = std::make_shared<const CadModel>(analysed)](
                                QString, QByteArray,
                                CadReadShown) -> QCoro::Task<std::shared_ptr<const CadModel>> {
            co_return analysed;
        };
        Cad3dView *fresh = open();
        if (!fresh->model()) {
            QSignalSpy freshLoaded(fresh, &Cad3dView::loaded);
            QVERIFY(freshLoaded.wait(20000));
        }
        kDrainEvents();
        QCOMPARE(scene(fresh)->grab().toImage(), after);
        // The picture from before differs, so the match above can't come from a scene that kept
        // its first frame.
        QVERIFY(after != before);
    }

    void aViewClosedDuringItsLoadChangesNothing()
    {
        bool resumed = false;
        Cad3dView::Inputs in;
        in.name = QStringLiteral("late.glb");
        // The reader stops at the gate, so the view can be deleted while its load is still waiting
        // for bytes.
        in.load = [this, &resumed]() -> QCoro::Task<QByteArray> {
            co_await qCoro(this, &TestCad3dView::gateOpened);
            resumed = true;
            co_return QByteArray("late");
        };
        int models = 0;
        const Cad3dView::Loader mine = Cad3dView::loader;
        Cad3dView::loader =
            [&models](QString, QByteArray,
                      CadReadShown) -> QCoro::Task<std::shared_ptr<const CadModel>> {
            ++models;
            co_return boxModel();
        };
        auto *view = new Cad3dView(std::move(in));
        QSignalSpy loaded(view, &Cad3dView::loaded);
        // The order matters: the view goes first, then the gate opens. `resumed` shows that the
        // reader did run on to its end after that, and `models` staying 0 shows that its bytes
        // were not passed on to the loader of a view that is gone.
        delete view;
        Q_EMIT gateOpened();
        kDrainEvents();
        // Put back before the checks, because the replacement refers to the local `models` and a
        // failing check would return at once.
        Cad3dView::loader = mine;
        QVERIFY(resumed);
        QCOMPARE(models, 0);
        QCOMPARE(loaded.count(), 0);
    }

    void toolsFollowTabPartsAndWidth()
    {
        // 899 is the last width of the narrow layout: the information is behind an "info" tool and
        // the side panel is hidden. At 900 it is the other way round. A single part also means no
        // "explode".
        Cad3dView *one = make(boxModel(), 899);
        QCOMPARE(toolNames(one), (QStringList{"tree", "spin", "section", "shaded", "wire", "xray",
                                              "axes", "measure", "fit", "full", "info"}));
        QVERIFY(!one->findChild<QWidget *>(QStringLiteral("vw-info-side"))->isVisible());
        delete one;

        Cad3dView *two = make(model({{ksamples::boxMesh(0, 0, 0, 10, 10, 10), "A"},
                                     {ksamples::boxMesh(20, 0, 0, 10, 10, 10), "B"}}),
                              900);
        QCOMPARE(toolNames(two), (QStringList{"tree", "spin", "section", "shaded", "wire", "xray",
                                              "axes", "measure", "explode", "fit", "full"}));
        QVERIFY(two->findChild<QWidget *>(QStringLiteral("vw-info-side"))->isVisible());
        two->selectTab(QStringLiteral("dim"));
        kDrainEvents();
        QCOMPARE(toolNames(two), (QStringList{"fit", "full"}));
        QVERIFY(two->findChild<QWidget *>(QStringLiteral("vw-dim-card")));
        two->selectTab(QStringLiteral("2d"));
        kDrainEvents();
        // The 2D tab keeps just the full-screen tool, and the 3D scene widget is gone, not merely
        // hidden.
        QCOMPARE(toolNames(two), (QStringList{"full"}));
        QVERIFY(two->findChild<CadOrtho2D *>());
        QVERIFY(!scene(two));
        // Narrower than 900 the info tool comes back.
        two->resize(899, 700);
        kDrainEvents();
        QCOMPARE(toolNames(two), (QStringList{"full", "info"}));

        // The corner button: 72 above the bottom with the section bar, 8 without.
        two->resize(900, 700);
        two->selectTab(QStringLiteral("3d"));
        kDrainEvents();
        QWidget *area = two->findChild<QWidget *>(QStringLiteral("vw-3d-area"));
        // QRect::bottom() is the last row inside the rectangle, so one more is taken off: in an
        // area 600 high, a button whose last row is 591 leaves 600 - 591 - 1 = 8. The button is
        // looked up on each call, so a rebuilt one is found too.
        const auto cornerGap = [&] {
            QWidget *corner = two->findChild<QWidget *>(QStringLiteral("vw-corner-full"));
            return area->height() - corner->geometry().bottom() - 1;
        };
        QCOMPARE(cornerGap(), 8);
        two->toggleSection();
        kDrainEvents();
        QCOMPARE(cornerGap(), 72);
        QVERIFY(!two->findChild<QWidget *>(QStringLiteral("vw-3d-hint")));
        const int fulls = m_fulls;
        QTest::mouseClick(two->findChild<QWidget *>(QStringLiteral("vw-corner-full")),
                          Qt::LeftButton);
        QCOMPARE(m_fulls, fulls + 1);
    }

    void otherTabsStopTheSpin_data()
    {
        QTest::addColumn<QString>("tab");
        QTest::newRow("dim") << "dim";
        QTest::newRow("2d") << "2d";
    }
    // Leaving the 3D tab ends the spin for good: coming back doesn't start it again, and the user
    // has to switch it on anew.
    void otherTabsStopTheSpin()
    {
        QFETCH(QString, tab);
        Cad3dView *view = make(boxModel());
        view->toggleSpin();
        QVERIFY(view->spinning());
        view->selectTab(tab);
        QVERIFY(!view->spinning());
        view->selectTab(QStringLiteral("3d"));
        QVERIFY(!view->spinning());
    }

    void cameraTurnsTheShortWayAndKeepsItsLimits()
    {
        Cad3dView *view = make(boxModel());
        // The starting camera. Other tests count from these angles, so a change here moves their
        // expected values and the points they pick.
        QCOMPARE(view->camera().theta, -35.0);
        QCOMPARE(view->camera().phi, 62.0);
        // Dragged round to theta 350, the front view turns by +10, to 360.
        view->scaleStart(QPointF(0, 0), 1);
        view->scaleUpdate(QPointF(-385 / 0.45, 0), 1, 1);
        view->scaleEnd();
        QVERIFY(std::abs(view->camera().theta - 350) < 1e-9);
        view->view(QStringLiteral("front"));
        QCOMPARE(view->camera().theta, 360.0);
        QCOMPARE(view->camera().phi, 90.0);
        // "side" isn't a view the camera knows. Such a name is ignored, and the unchanged revision
        // shows that it doesn't even cause a redraw.
        const int rev = view->revision();
        view->view(QStringLiteral("side"));
        QCOMPARE(view->revision(), rev);

        // The wheel: 0 keeps the zoom, one notch towards the user divides it by about 1.162.
        view->wheel(0);
        QCOMPARE(view->camera().zoom, 1.0);
        view->wheel(100);
        QVERIFY(std::abs(view->camera().zoom - 1 / 1.1618) < 1e-3);
        // A real wheel event with an angle delta of -120, one notch towards the user, has to
        // divide the zoom by the same 1.1618 as wheel(100) did, so the factor is now squared.
        QWheelEvent notch(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(scene(view), &notch);
        QVERIFY(std::abs(view->camera().zoom - 1 / (1.1618 * 1.1618)) < 1e-3);
        // Forty large steps each way go far past the ends, so the zoom must stop at exactly 0.2
        // and 40.
        for (int i = 0; i < 40; ++i)
            view->wheel(1000);
        QCOMPARE(view->camera().zoom, 0.2);
        for (int i = 0; i < 40; ++i)
            view->wheel(-1000);
        QCOMPARE(view->camera().zoom, 40.0);

        // Orbiting stops at phi 0 and 180.
        view->scaleStart(QPointF(0, 0), 1);
        // Dragging down lowers phi and dragging up raises it. Both moves are long enough to
        // overshoot, and the second starts from the limit reached by the first without leaving the
        // gesture.
        view->scaleUpdate(QPointF(0, 1000), 1, 1);
        QCOMPARE(view->camera().phi, 0.0);
        view->scaleUpdate(QPointF(0, -1000), 1, 1);
        QCOMPARE(view->camera().phi, 180.0);
        view->scaleEnd();
    }

    void aSecondFingerMovesNothingThenPinches()
    {
        Cad3dView *view = make(boxModel());
        view->pointerDown(false, false, false);
        view->scaleStart(QPointF(100, 100), 1);
        // One finger orbits: ten pixels to the right take 10 * 0.45 from theta, giving -39.5.
        view->scaleUpdate(QPointF(110, 100), 1, 1);
        const CadCamera orbit = view->camera();
        QCOMPARE(orbit.theta, -35 - 10 * 0.45);
        // When the second finger lands, the reported point jumps from (110, 100) to (160, 130)
        // though nobody dragged that far. This update must leave the camera alone; the next one,
        // with scale 2, doubles the zoom and keeps theta.
        view->scaleUpdate(QPointF(160, 130), 2, 1);
        QVERIFY(view->camera() == orbit);
        view->scaleUpdate(QPointF(160, 130), 2, 2);
        QCOMPARE(view->camera().zoom, 2.0);
        QCOMPARE(view->camera().theta, orbit.theta);
        // The gesture is still going on here, but a box has far too few triangles for reduced
        // drawing.
        QVERIFY(view->style(false).fast == false);
        view->scaleEnd();
        QVERIFY(!view->gesture());
    }

    void spinAddsNothingOnItsFirstFrame()
    {
        Cad3dView *view = make(boxModel());
        view->toggleSpin();
        // The first frame has no earlier time to measure from, so it just sets the start: 500 adds
        // nothing, and 1500 then adds 24 degrees for the 1000 between them. Without this rule the
        // model would jump by 12 at the start.
        view->spinFrame(500);
        QCOMPARE(view->camera().theta, -35.0);
        view->spinFrame(1500);
        QVERIFY(std::abs(view->camera().theta - (-35 + 24)) < 1e-9);
        // Even a small zoom by hand ends the spin, and a frame that arrives afterwards changes
        // nothing.
        view->wheel(10);
        QVERIFY(!view->spinning());
        view->spinFrame(2500);
        QVERIFY(std::abs(view->camera().theta - (-35 + 24)) < 1e-9);
    }

    // The drawings of the 2D tab are made by the same renderer: a pick back on the 3D tab
    // before its scene is painted again still finds the face under the point.
    void pickAfterTheDrawingsDrew()
    {
        Cad3dView *view = make(boxModel());
        const int front = faceFacing(view, 2, 1);
        // The point is taken before the tab changes, while the renderer still holds the 3D frame.
        // The 2D drawings then overwrite that frame with their own.
        const QPointF at = screenOf(view, view->model()->faces[std::size_t(front)].centroid);
        view->selectTab(QStringLiteral("2d"));
        kDrainEvents();
        view->selectTab(QStringLiteral("3d"));
        // No events are drained between the tab change and this pick, so the scene hasn't painted
        // again. The pick can't count on the renderer's last frame being its own.
        view->pick(at, false);
        QCOMPARE(view->selection(), QList<int>{front});
        // And on the frame on show.
        kDrainEvents();
        // Clears the selection first. Picking the front face again while it is selected would drop
        // it, and the last check would see an empty list.
        view->pick(QPointF(5, view->viewSize().height() / 2), false);
        QVERIFY(view->selection().isEmpty());
        view->pick(at, false);
        QCOMPARE(view->selection(), QList<int>{front});
    }

    void pickingTapsAndLongPresses()
    {
        // Made before the view and the presses, so that the long-press delay runs on the clock the
        // test moves and no real time has to pass.
        KManualClock clock;
        Cad3dView *view = make(boxModel());
        const CadModel &m = *view->model();
        QWidget *canvas = scene(view);
        // The three sides the starting camera can see, so their centres can be tapped. The right
        // side is turned away at these angles.
        const int front = faceFacing(view, 2, 1);
        const int top = faceFacing(view, 1, 1);
        const int left = faceFacing(view, 0, -1);
        QVERIFY(front >= 0 && top >= 0 && left >= 0);
        const auto at = [&](int face) {
            return screenOf(view, m.faces[std::size_t(face)].centroid).toPoint();
        };
        // A tap on A, then a long press (held still) on B.
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at(front));
        QCOMPARE(view->selection(), QList<int>{front});
        QVERIFY(!view->measuring());
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, at(top));
        // The pointer stays down and still for the platform's press-and-hold interval. That makes
        // it a long press, which turns on measuring and adds the face to the one already selected.
        clock.advance(
            std::chrono::milliseconds(QGuiApplication::styleHints()->mousePressAndHoldInterval()));
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, at(top));
        QVERIFY(view->measuring());
        QCOMPARE(view->selection(), (QList<int>{front, top}));
        const QList<VwMeasureCard> cards = view->cards();
        // One card for each face in the order picked, and a third for the two together. The first
        // two cards' colours return as the faces' tints, which is how a reader matches a card to
        // its face.
        QCOMPARE(cards.size(), 3);
        QCOMPARE(cards[0].color.rgba(), 0xFF7DD3FCu);
        QCOMPARE(cards[1].color.rgba(), 0xFFFCD34Du);
        QCOMPARE(cards[2].color.rgba(), 0xFFE2E8F0u);
        QCOMPARE(cards[0].lines.first(), (std::pair<QString, QString>{"Selection", "Plane"}));
        QCOMPARE(cards[2].icon, QStringLiteral("architecture"));
        QVERIFY(view->findChild<QWidget *>(QStringLiteral("vw-measure-panel")));
        const CadStyle style = view->style(false);
        QCOMPARE(style.faceTint.value(front), 0xFF7DD3FCu);
        QCOMPARE(style.faceTint.value(top), 0xFFFCD34Du);

        // A third face (a secondary click is the desktop's long press) drops the oldest; a
        // picked face picked again leaves.
        QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, at(left));
        QCOMPARE(view->selection(), (QList<int>{top, left}));
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, at(top));
        QCOMPARE(view->selection(), QList<int>{left});

        // Empty space: kept in measure mode, and by a long press anywhere.
        const QPoint empty(5, canvas->height() / 2);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, empty);
        QCOMPARE(view->selection(), QList<int>{left});
        view->closeMeasure();
        QVERIFY(view->selection().isEmpty());
        // Outside measure mode now, so the two kinds of press on empty space differ: the long one
        // keeps the selection yet still raises the revision, while the plain tap clears it.
        view->pick(at(front), false);
        QCOMPARE(view->selection(), QList<int>{front});
        const int rev = view->revision();
        QTest::mouseClick(canvas, Qt::RightButton, Qt::NoModifier, empty);
        QCOMPARE(view->selection(), QList<int>{front});
        QVERIFY(!view->measuring());
        QVERIFY(view->revision() > rev);
        QTest::mouseClick(canvas, Qt::LeftButton, Qt::NoModifier, empty);
        QVERIFY(view->selection().isEmpty());

        // A drag orbits and picks nothing.
        const double theta = view->camera().theta;
        QTest::mousePress(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(200, 200));
        // Built by hand so that the move carries the held left button. Forty pixels are enough for
        // it to count as a drag, and the release that follows must not be taken for a tap.
        QMouseEvent move(QEvent::MouseMove, QPointF(240, 200),
                         canvas->mapToGlobal(QPointF(240, 200)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QApplication::sendEvent(canvas, &move);
        QVERIFY(view->gesture());
        QTest::mouseRelease(canvas, Qt::LeftButton, Qt::NoModifier, QPoint(240, 200));
        QVERIFY(view->camera().theta < theta);
        QVERIFY(view->selection().isEmpty());
    }

    void sectionBarAndTags()
    {
        Cad3dView *view = make(boxModel());
        // Position and flip are set while the section is still off, and switching it on must keep
        // them. On the X axis 0.25 of the 120 mm width is the 30.0 mm in the label.
        view->setSectionT(0.25);
        view->toggleFlip();
        view->toggleSection();
        kDrainEvents();
        QCOMPARE(view->sectionAxis(), 0);
        QCOMPARE(view->sectionT(), 0.25);
        QVERIFY(view->sectionFlip());
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("vw-section-at"))->text(),
                 QStringLiteral("30.0 mm"));
        view->findChild<QPushButton *>(QStringLiteral("vw-section-Y"))->click();
        QCOMPARE(view->sectionAxis(), 1);
        // The slider runs in thousandths, so 500 is 0.5. On Y that puts the cut at 45.5 / 2 =
        // 22.75.
        view->findChild<QSlider *>(QStringLiteral("vw-section-slider"))->setValue(500);
        QCOMPARE(view->sectionT(), 0.5);
        QCOMPARE(view->style(false).sectionAt, 45.5 / 2);
        // Switching off and on returns the axis to X but keeps the position, so the cut is now at
        // half of 120, the X 60 used below.
        view->toggleSection();
        view->toggleSection();
        QCOMPARE(view->sectionAxis(), 0);
        QCOMPARE(view->sectionT(), 0.5);
        view->toggleFlip();
        QVERIFY(!view->sectionFlip());

        // With the cut at X 60, the right side's tag lies beyond the plane: hidden, shown
        // after flip (and then the left side's is hidden).
        const int right = faceFacing(view, 0, 1);
        const int left = faceFacing(view, 0, -1);
        view->pick(screenOf(view, view->model()->faces[std::size_t(left)].centroid), false);
        QCOMPARE(view->selection(), QList<int>{left});
        QCOMPARE(view->selectionTags(*view->renderer()).size(), 1);
        // The right side faces the camera from the right.
        view->view(QStringLiteral("right"));
        // The unflipped cut takes away the half with the right side, so the section goes off for
        // the pick and on again after it. The pick's `true` makes it a long press, which adds the
        // right side to the left one and starts measuring.
        view->toggleSection();
        view->pick(screenOf(view, view->model()->faces[std::size_t(right)].centroid), true);
        view->toggleSection();
        QVERIFY(view->measuring());
        QCOMPARE(view->selection().size(), 2);
        // Two faces are selected but one tag is left, in the first face's colour: the left side's.
        // After the flip it is the second colour, the right side's, with the first value of that
        // face's own measurement as its text.
        QList<Cad3dTag> tags = view->selectionTags(*view->renderer());
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags[0].fill, 0xFF7DD3FCu);
        view->toggleFlip();
        tags = view->selectionTags(*view->renderer());
        QCOMPARE(tags.size(), 1);
        QCOMPARE(tags[0].fill, 0xFFFCD34Du);
        QCOMPARE(tags[0].text,
                 cadMeasureOne(view->model()->faces[std::size_t(right)], "en").lines.first().value);
    }

    void manyTrianglesDrawReducedWhileMoving_data()
    {
        QTest::addColumn<int>("triangles");
        QTest::addColumn<bool>("fast");
        // The two rows sit on either side of the limit: 120,000 triangles are still drawn in full
        // during a gesture, and one more switches to the reduced drawing.
        QTest::newRow("120,000") << 120000 << false;
        QTest::newRow("120,001") << 120001 << true;
    }
    void manyTrianglesDrawReducedWhileMoving()
    {
        QFETCH(int, triangles);
        QFETCH(bool, fast);
        Cad3dView *view = make(gridModel(triangles));
        QCOMPARE(view->model()->triangleCount(), triangles);
        QVERIFY(!view->style(false).fast);
        // Starting the gesture is enough, without any movement. The scene, the dimension tab and
        // the painter have to agree on the rule, and the full drawing returns as soon as the
        // gesture ends.
        view->scaleStart(QPointF(10, 10), 1);
        QCOMPARE(view->style(false).fast, fast);
        QCOMPARE(view->dimStyle().fast, fast);
        QCOMPARE(view->scenePainter().style.fast, fast);
        view->scaleEnd();
        QVERIFY(!view->style(false).fast);
    }

    void partsTreeHidesAndFocuses()
    {
        QList<Piece> pieces;
        // Twelve boxes, 10 wide and 20 apart, so that they stay separate parts. Just index 1 has a
        // name, to show that given names and made-up ones stand side by side.
        for (int i = 0; i < 12; ++i)
            pieces.append({ksamples::boxMesh(20 * i, 0, 0, 10, 10, 10),
                           i == 1 ? QStringLiteral("Flange") : QString()});
        Cad3dView *view = make(model(pieces));
        QCOMPARE(view->partName(0), QStringLiteral("Part 1"));
        QCOMPARE(view->partName(1), QStringLiteral("Flange"));
        view->toggleTree();
        kDrainEvents();
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("vw-tree-title"))->text(),
                 QStringLiteral("Parts tree (12)"));
        auto *list = view->findChild<QListView *>(QStringLiteral("vw-tree-list"));
        QAbstractItemModel *rows = list->model();
        QCOMPARE(rows->rowCount(), 12);
        QCOMPARE(rows->index(3, 0).data(Qt::AccessibleTextRole).toString(),
                 QStringLiteral("vw-tree-3"));

        view->pick(
            screenOf(view, view->model()->faces[std::size_t(faceFacing(view, 2, 1))].centroid),
            false);
        QCOMPARE(view->selection().size(), 1);
        const QRect row2 = list->visualRect(rows->index(2, 0));
        // A click in the middle of a row focuses its part, which clears the face selection and
        // tints the part; UserRole + 2 tells the row that it has the focus. The same click again
        // takes the focus away, back to -1.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row2.center());
        QCOMPARE(view->focusPart(), 2);
        QVERIFY(view->selection().isEmpty());
        QCOMPARE(view->style(false).partTint.value(2), 0xFFBFDBFEu);
        QVERIFY(rows->index(2, 0).data(Qt::UserRole + 2).toBool());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, row2.center());
        QCOMPARE(view->focusPart(), -1);

        // The eye hides and shows a part; its row stays, greyed.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(12, row2.center().y()));
        QCOMPARE(int(view->hidden()[2]), 1);
        QCOMPARE(rows->rowCount(), 12);
        QVERIFY(rows->index(2, 0).data(Qt::UserRole + 1).toBool());
        view->togglePartHidden(2);
        QCOMPARE(int(view->hidden()[2]), 0);
    }

    void infoRowsPreferTheTreeFocus()
    {
        Cad3dView *view = make(model({{ksamples::boxMesh(0, 0, 0, 120, 45.5, 80), "Base"},
                                      {ksamples::boxMesh(200, 0, 0, 10, 20, 30), QString()}}));
        QVERIFY(view->selectionInfo().isEmpty());
        const int front = faceFacing(view, 2, 1);
        view->pick(screenOf(view, view->model()->faces[std::size_t(front)].centroid), false);
        QCOMPARE(view->selection(), QList<int>{front});
        const QList<std::pair<QString, QString>> rows = view->selectionInfo();
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows[0], (std::pair<QString, QString>{"Part", "Base"}));
        // The order is width, depth, height, which is X, Z, Y: a box of 120 by 45.5 by 80 reads
        // 120 × 80 × 45.5.
        QCOMPARE(rows[1].second, QStringLiteral("120.0 mm × 80.0 mm × 45.5 mm"));
        QCOMPARE(rows[2], (std::pair<QString, QString>{"Selection", "Plane"}));
        // A focused part takes over from the selected face: two rows remain, the part and its box,
        // and the second part goes by its made-up name because it has none.
        view->tapTreeRow(1);
        QCOMPARE(
            view->selectionInfo(),
            (QList<std::pair<QString, QString>>{
                {"Part", "Part 2"}, {"Bounding box (W × D × H)", "10.0 mm × 30.0 mm × 20.0 mm"}}));
        // A pick clears the focus again.
        view->pick(screenOf(view, view->model()->faces[std::size_t(front)].centroid), false);
        QCOMPARE(view->focusPart(), -1);
        QCOMPARE(view->selectionInfo().first().second, QStringLiteral("Base"));
    }

    void dimensionCardAndLines_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("firstHole");
        QTest::newRow("en") << "en"
                            << "120.0 mm × 80.0 mm × 45.5 mm"
                            << "Ø8.5 × 4";
        QTest::newRow("pt") << "pt"
                            << "120,0 mm × 80,0 mm × 45,5 mm"
                            << "Ø8,5 × 4";
    }
    void dimensionCardAndLines()
    {
        QFETCH(QString, lang);
        QFETCH(QString, size);
        QFETCH(QString, firstHole);
        // Fifteen hole sizes, Ø8.5 four times: bored blocks beside the box.
        Mesh holes;
        // boredPlate is scaled by diameter / 6, as its bore is 6 wide at its own size: 8.5 / 6
        // makes one of 8.5. Positions lie flat as x, y, z, so stepping by three moves x alone and
        // sets the blocks side by side.
        const auto block = [&holes](double diameter, double x) {
            Mesh cell = ksamples::scaledMesh(ksamples::boredPlate(1, 1), diameter / 6);
            for (std::size_t v = 0; v < cell.positions.size(); v += 3)
                cell.positions[v] += float(x);
            holes.append(cell);
        };
        for (int i = 0; i < 4; ++i)
            block(8.5, 200 + 30 * i);
        // Whole diameters from 2 to 15, fourteen of them, which with 8.5 make fifteen sizes.
        for (int i = 0; i < 14; ++i)
            block(2.0 + i, 400 + 30 * i);
        Cad3dView *view =
            make(model({{ksamples::boxMesh(0, 0, 0, 120, 45.5, 80), "Box"}, {holes, "Holes"}}), 800,
                 lang);
        view->selectTab(QStringLiteral("dim"));
        kDrainEvents();
        const QStringList lines = view->dimCardLines();
        // Three lines of heading, size and hole heading, then the sizes, then the number of parts.
        // Twelve of the fifteen sizes are listed and the rest are left out.
        QCOMPARE(lines.size(), 3 + 12 + 1);
        QCOMPARE(lines[2], view->t("holes"));
        QCOMPARE(lines[3], firstHole);
        QCOMPARE(lines.last(),
                 lang == u"en" ? QStringLiteral("2 parts") : QStringLiteral("2 peças"));
        QCOMPARE(view->findChild<QLabel *>(QStringLiteral("vw-dim-box"))->text(),
                 view->dimCardLines()[1]);

        // With one part and no bores the card has four lines: the line with the number of parts is
        // dropped, and a text takes the place of the hole list.
        Cad3dView *plain = make(boxModel(), 800, lang);
        QCOMPARE(plain->dimCardLines(),
                 (QStringList{plain->t("box"), size, plain->t("holes"), plain->t("noHoles")}));
        plain->selectTab(QStringLiteral("dim"));
        kDrainEvents();
        // dimLines() reads its screen points from the renderer, so the frame has to be built first
        // with the dimension tab's own style. Both ends of all three lines must have a point on
        // the screen.
        plain->renderer()->build(plain->viewSize(), plain->camera(), plain->dimStyle());
        const QList<Cad3dDimLine> dims = plain->dimLines(*plain->renderer());
        QCOMPARE(dims.size(), 3);
        if (lang == u"en") {
            QCOMPARE(dims[0].label, QStringLiteral("Width 120.0 mm"));
            QCOMPARE(dims[1].label, QStringLiteral("Height 45.5 mm"));
            QCOMPARE(dims[2].label, QStringLiteral("Depth 80.0 mm"));
        }
        for (const Cad3dDimLine &line : dims)
            QVERIFY(line.a && line.b);
    }

    void explodeAnimatesToTheEnd()
    {
        Cad3dView *view = make(model({{ksamples::boxMesh(0, 0, 0, 10, 10, 10), "A"},
                                      {ksamples::boxMesh(20, 0, 0, 10, 10, 10), "B"}}));
        view->toggleExplode();
        QVERIFY(view->exploded());
        // The end value is there at once because initTestCase set the motion factor to 0.
        // style(true) still reports 0 while the parts are apart, so that variant of the style
        // leaves the model assembled.
        QCOMPARE(view->explodeT(), 1.0);
        QCOMPARE(view->style(false).explode, 1.0);
        QCOMPARE(view->style(true).explode, 0.0);
        view->toggleExplode();
        QCOMPARE(view->explodeT(), 0.0);
    }
};

QTEST_MAIN(TestCad3dView)
#include "tst_cad3d_view.moc"
