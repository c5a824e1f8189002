// Frames of the drawing view at 1920 × 1080, each against a comparison in the same run:
// - the sample guard bracket with its dimension overlay, dragged to and fro by 3 px a frame
//   over 300 px: the overlay laid out at the drag's start moves with the drawing and is laid
//   out again each time the drag has carried it 96 px; within 2× of the same drag of the
//   drawing alone;
// - 150,000 lines without the overlay: a frame zoomed ×8 (most paths out of view, not stroked)
//   within 0.5× of the frame at the fit;
// - a plate of 2,000 hole groups zoomed ×8 into one corner, most groups off the view: the
//   overlay frame within 1.5× of the same plate cut to the holes about the view;
// - a closed contour of 15,000 bulged edges (about 840 KB of DXF) panned at the fit after its
//   first paint, as the program paints it (into a picture off the UI thread): a frame within
//   16 ms;
// - 300,000 texts zoomed ×8: only those in view are laid out, the frame within 1.25× of the
//   same view with the texts cut to those about it (these culling rows paint in place, on the
//   UI thread, whatever the drawing's cost: they measure the painting itself);
// - three hostile drawings at 1440 × 900, each panned a pixel to and fro and zoomed by 2 % to
//   and fro, the event loop run between frames as the program runs it: a closed contour of
//   15,000 edges of bulge 100 (900,001 points), 60,000 circles, 300,000 texts at the fit; a
//   frame within 16 ms (the picture of each is painted off the UI thread: its time is the
//   "picture_ms" counter).
// Run with `make bench BENCH=dxf_view`.
#include "bench_support.h"
#include "kit_samples.h"

#include "viewers/dxf/dxf_transform.h"
#include "viewers/dxf/dxf_view.h"
#include "viewers/dxf/dxf_worker.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>

#include <array>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

constexpr QSize kSize(1920, 1080);
constexpr QSize kHostileSize(1440, 900);

/// Frames painted in place, on the UI thread, whatever the drawing's cost: the painting itself.
void frames(benchmark::State &state, const KDxfLoaded &loaded, bool overlay,
            const QTransform &at = QTransform(), bool pan = true)
{
    KDxfTransform transform;
    transform.setValue(at);
    DxfView view(loaded, overlay, &transform);
    view.setPictureCost(std::numeric_limits<qsizetype>::max());
    view.resize(kSize);
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    int step = 0;
    for (auto _ : state) {
        // A pan of a pixel to and fro: every frame is drawn for a new transform.
        if (pan)
            transform.setValue(at * QTransform::fromTranslate(double(++step % 2), 0));
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    if (const DxfDimScene *scene = view.scene()) {
        state.counters["labels"] = double(scene->labels().size());
        state.counters["hidden"] = double(scene->hidden());
    }
    state.counters["stroked"] = double(view.strokedPaths());
}

void mouse(DxfView &view, QEvent::Type type, QPointF at)
{
    QMouseEvent event(type, at, view.mapToGlobal(at), Qt::LeftButton,
                      type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                      Qt::NoModifier);
    QCoreApplication::sendEvent(&view, &event);
}

/// Frames of a drag with the mouse across the view: 3 px a frame, turning every 100 frames.
void dragFrames(benchmark::State &state, const KDxfLoaded &loaded, bool overlay)
{
    KDxfTransform transform;
    DxfView view(loaded, overlay, &transform);
    view.resize(kSize);
    QImage image(kSize, QImage::Format_ARGB32_Premultiplied);
    view.render(&image);
    QPointF at(960, 540);
    mouse(view, QEvent::MouseButtonPress, at);
    int step = 0;
    for (auto _ : state) {
        at.rx() += (step++ / 100) % 2 ? -3 : 3;
        mouse(view, QEvent::MouseMove, at);
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    mouse(view, QEvent::MouseButtonRelease, at);
    state.counters["layouts"] = double(view.overlayLayouts());
}

const KDxfLoaded &bracket()
{
    static const KDxfLoaded loaded = dxfLoad(ksamples::guardBracketDxf());
    return loaded;
}

void BM_BracketOverlayFrame(benchmark::State &state)
{
    dragFrames(state, bracket(), true);
}
BENCHMARK(BM_BracketOverlayFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_BracketBaseFrame(benchmark::State &state)
{
    dragFrames(state, bracket(), false);
}
BENCHMARK(BM_BracketBaseFrame)->Unit(benchmark::kMillisecond)->MinTime(0.5);

/// 150,000 short lines on a 500 × 300 grid.
const KDxfLoaded &manyLines()
{
    static const KDxfLoaded loaded = [] {
        ksamples::DxfWriter w;
        for (int i = 0; i < 150'000; ++i) {
            const double x = (i % 500) * 4.0;
            const double y = (i / 500) * 4.0;
            w.line(x, y, x + 3, y + 2);
        }
        return dxfLoad(ksamples::dxfFile({}, w.body()));
    }();
    return loaded;
}

QTransform zoomedAbout(QPointF at, double s)
{
    QTransform t;
    t.translate(at.x(), at.y());
    t.scale(s, s);
    t.translate(-at.x(), -at.y());
    return t;
}

void BM_ManyLinesFit(benchmark::State &state)
{
    frames(state, manyLines(), false);
}
BENCHMARK(BM_ManyLinesFit)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ManyLinesZoomed(benchmark::State &state)
{
    frames(state, manyLines(), false, zoomedAbout(QPointF(960, 540), 8));
}
BENCHMARK(BM_ManyLinesZoomed)->Unit(benchmark::kMillisecond)->MinTime(0.5);

/// A 2,000 × 1,000 plate with 2,000 holes of as many diameters; `keep` leaves only the holes
/// whose centre lies in it (the outline stays, so that the fit is the same).
KDxfLoaded holePlate(const QRectF &keep)
{
    ksamples::DxfWriter w;
    w.lwpoly({{0, 0, 0}, {2000, 0, 0}, {2000, 1000, 0}, {0, 1000, 0}}, true);
    for (int i = 0; i < 2000; ++i) {
        const double x = 20 + (i % 50) * 40.0;
        const double y = 20 + (i / 50) * 24.5;
        if (keep.contains(QPointF(x, y)))
            w.circle(x, y, 1 + i * 0.005);
    }
    return dxfLoad(ksamples::dxfFile({}, w.body()));
}

/// ×8 about the top-left corner of the plate's fit.
QTransform plateCorner()
{
    const KDxfFit fit = KDxfFit::of(QRectF(0, 0, 2000, 1000), QSizeF(kSize), 90);
    return zoomedAbout(fit.map(QPointF(0, 1000)), 8);
}

void BM_HolePlateOverlay(benchmark::State &state)
{
    static const KDxfLoaded loaded = holePlate(QRectF(-1, -1, 3000, 3000));
    frames(state, loaded, true, plateCorner());
    state.counters["groups"] = double(loaded.drawing->circles().size());
}
BENCHMARK(BM_HolePlateOverlay)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_HolePlateInView(benchmark::State &state)
{
    // The drawing area the corner view shows, with a margin of a hole pitch and more.
    const KDxfFit fit = KDxfFit::of(QRectF(0, 0, 2000, 1000), QSizeF(kSize), 90);
    const QTransform inverse = plateCorner().inverted();
    const QPointF a = fit.unmap(inverse.map(QPointF(-200, -200)));
    const QPointF b = fit.unmap(inverse.map(QPointF(kSize.width() + 200, kSize.height() + 200)));
    static const KDxfLoaded loaded = holePlate(QRectF(a, b).normalized());
    frames(state, loaded, true, plateCorner());
    state.counters["groups"] = double(loaded.drawing->circles().size());
}
BENCHMARK(BM_HolePlateInView)->Unit(benchmark::kMillisecond)->MinTime(0.5);

/// A closed contour of `vertices` bulged edges about a circle of radius 500.
const KDxfLoaded &bulgedContour()
{
    static const KDxfLoaded loaded = [] {
        ksamples::DxfWriter w;
        QList<std::array<double, 3>> points;
        constexpr int kVertices = 15'000;
        for (int i = 0; i < kVertices; ++i) {
            const double a = 2 * M_PI * i / kVertices;
            const double r = 500 + 20 * std::sin(a * 40);
            points.append({r * std::cos(a), r * std::sin(a), i % 2 ? 0.4 : -0.4});
        }
        w.lwpoly(points, true);
        return dxfLoad(ksamples::dxfFile({}, w.body()));
    }();
    return loaded;
}

void hostileFrames(benchmark::State &state, const KDxfLoaded &loaded, bool zoom, QSize size);

void BM_BulgedContourPan(benchmark::State &state)
{
    // As the program shows it: painted into a picture off the UI thread.
    hostileFrames(state, bulgedContour(), false, kSize);
    qsizetype points = 0;
    for (const QPolygonF &path : bulgedContour().drawing->paths())
        points += path.size();
    state.counters["points"] = double(points);
}
BENCHMARK(BM_BulgedContourPan)->Unit(benchmark::kMillisecond)->MinTime(0.5);

/// 300,000 texts on a grid of 600 columns 10 apart, about 3 px high at the fit; `keep` leaves
/// only those whose anchor lies in it, with two corner lines that keep the fit the same.
KDxfLoaded gridTexts(const QRectF &keep)
{
    ksamples::DxfWriter w;
    w.line(0, 0, 1, 0).line(5990, 4990, 5991, 4990);
    for (int i = 0; i < 300'000; ++i) {
        const QPointF at((i % 600) * 10.0, (i / 600) * 10.0);
        if (keep.contains(at))
            w.text(at.x(), at.y(), 20, "T" + QByteArray::number(i % 1000));
    }
    return dxfLoad(ksamples::dxfFile({}, w.body()));
}

/// All 300,000 texts.
const KDxfLoaded &textsAtTheFit()
{
    static const KDxfLoaded loaded = gridTexts(QRectF(-1, -1, 1e6, 1e6));
    return loaded;
}

void textFrames(benchmark::State &state, const KDxfLoaded &loaded)
{
    frames(state, loaded, false, zoomedAbout(QPointF(960, 540), 8));
    state.counters["texts"] = double(loaded.drawing->texts().size());
}

void BM_ManyTextsZoomed(benchmark::State &state)
{
    textFrames(state, textsAtTheFit());
}
BENCHMARK(BM_ManyTextsZoomed)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ManyTextsInView(benchmark::State &state)
{
    // The drawing area the ×8 view shows, with a margin of a text's reach.
    const KDxfFit fit = KDxfFit::of(QRectF(0, 0, 5991, 4990), QSizeF(kSize), 16);
    const QTransform inverse = zoomedAbout(QPointF(960, 540), 8).inverted();
    const QPointF a = fit.unmap(inverse.map(QPointF(0, 0)));
    const QPointF b = fit.unmap(inverse.map(QPointF(kSize.width(), kSize.height())));
    static const KDxfLoaded loaded =
        gridTexts(QRectF(a, b).normalized().adjusted(-140, -140, 140, 140));
    textFrames(state, loaded);
}
BENCHMARK(BM_ManyTextsInView)->Unit(benchmark::kMillisecond)->MinTime(0.5);

/// Frames of a hostile drawing as the program shows it: the event loop runs between frames, so
/// that the pictures painted off the UI thread arrive as they do in the program. `zoom` zooms
/// by 2 % to and fro about the centre instead of panning.
void hostileFrames(benchmark::State &state, const KDxfLoaded &loaded, bool zoom,
                   QSize size = kHostileSize)
{
    KDxfTransform transform;
    DxfView view(loaded, false, &transform);
    view.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // The first picture, timed: what one paint of the whole view and its margin costs.
    const auto start = std::chrono::steady_clock::now();
    view.render(&image);
    kRunUntil([&view] { return !view.paintingPicture(); }, 60'000);
    const double pictureMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    view.render(&image);
    int step = 0;
    const QPointF centre(size.width() / 2.0, size.height() / 2.0);
    for (auto _ : state) {
        ++step;
        if (zoom) {
            const double s = step % 2 ? 1.02 : 1.0;
            QTransform t;
            t.translate(centre.x(), centre.y());
            t.scale(s, s);
            t.translate(-centre.x(), -centre.y());
            transform.setValue(t);
        } else {
            transform.setValue(QTransform::fromTranslate(double(step % 2), 0));
        }
        QCoreApplication::processEvents();
        view.render(&image);
        benchmark::DoNotOptimize(image.constBits());
    }
    state.counters["picture_ms"] = pictureMs;
    state.counters["pictures"] = double(view.picturesPainted());
    state.counters["in_place"] = view.paintsPicture() ? 0 : 1;
}

/// A closed contour of 15,000 edges of bulge 100 (each nearly a whole circle).
const KDxfLoaded &bulge100Contour()
{
    static const KDxfLoaded loaded = [] {
        ksamples::DxfWriter w;
        QList<std::array<double, 3>> points;
        constexpr int kVertices = 15'000;
        for (int i = 0; i < kVertices; ++i) {
            const double a = 2 * M_PI * i / kVertices;
            points.append({500 * std::cos(a), 500 * std::sin(a), 100});
        }
        w.lwpoly(points, true);
        return dxfLoad(ksamples::dxfFile({}, w.body()));
    }();
    return loaded;
}

const KDxfLoaded &sixtyThousandCircles()
{
    static const KDxfLoaded loaded = [] {
        ksamples::DxfWriter w;
        for (int i = 0; i < 60'000; ++i)
            w.circle((i % 300) * 5.0, (i / 300) * 5.0, 2);
        return dxfLoad(ksamples::dxfFile({}, w.body()));
    }();
    return loaded;
}

void BM_Bulge100ContourPan(benchmark::State &state)
{
    hostileFrames(state, bulge100Contour(), false);
}
BENCHMARK(BM_Bulge100ContourPan)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_Bulge100ContourZoom(benchmark::State &state)
{
    hostileFrames(state, bulge100Contour(), true);
}
BENCHMARK(BM_Bulge100ContourZoom)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ManyCirclesPan(benchmark::State &state)
{
    hostileFrames(state, sixtyThousandCircles(), false);
}
BENCHMARK(BM_ManyCirclesPan)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_ManyCirclesZoom(benchmark::State &state)
{
    hostileFrames(state, sixtyThousandCircles(), true);
}
BENCHMARK(BM_ManyCirclesZoom)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_TextsAtFitPan(benchmark::State &state)
{
    hostileFrames(state, textsAtTheFit(), false);
}
BENCHMARK(BM_TextsAtFitPan)->Unit(benchmark::kMillisecond)->MinTime(0.5);

void BM_TextsAtFitZoom(benchmark::State &state)
{
    hostileFrames(state, textsAtTheFit(), true);
}
BENCHMARK(BM_TextsAtFitZoom)->Unit(benchmark::kMillisecond)->MinTime(0.5);

} // namespace

int main(int argc, char **argv)
{
    return kWidgetBenchMain(argc, argv);
}
