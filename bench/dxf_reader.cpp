// The viewer's DXF reader on a 25 MiB drawing of many parts (outlines with bulges, old
// polylines, holes, arcs, a centre-mark block with its own base point, texts):
// - read from its bytes into the drawing (decoded, blocks expanded, curves tessellated, records
//   and bounds) at least as fast as dxflib reading the same file into plain records; the heap it
//   needs at its peak and the television kit's reader on the same file are reported beside it;
// - the text cleaner on 1,000,000 "\S" without ";" within 2× of a plain linear copy of the text;
// - the UI thread's longest timer gap while the drawing is read in the worker, within 1.2× of the
//   longest gap of an idle event loop over the same time.
// Run with `make bench BENCH=dxf_reader`.
#include "bench_support.h"
#include "kit_samples.h"

#include "kits/tv_frame/dxf_drawing.h"
#include "viewers/dxf/dxf_drawing.h"
#include "viewers/dxf/dxf_worker.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFutureWatcher>
#include <QTimer>

#include <malloc.h>
#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#if __has_include(<dl_dxf.h>)
#include <dl_creationadapter.h>
#include <dl_dxf.h>
#define DXF_BENCH_DXFLIB 1
#endif

namespace {

/// Parts of a shop drawing side by side until the file holds 25 MiB: each an outline with a
/// rounded corner, a slot of an old-style polyline with bulges, two holes with a centre mark
/// inserted on each (the mark block has its base point away from its origin), two arcs, a few
/// lines and a title in TEXT and MTEXT.
const QByteArray &bigDrawing()
{
    static const QByteArray text = [] {
        ksamples::DxfWriter mark;
        mark.line(96, 100, 104, 100).line(100, 96, 100, 104);
        const QByteArray blocks = ksamples::dxfBlock("MARK", 100, 100, mark.body());
        ksamples::DxfWriter w;
        for (int part = 0; w.body().size() < (25 << 20); ++part) {
            const double ox = (part % 100) * 260.5;
            const double oy = (part / 100) * 140.25;
            w.lwpoly({{ox, oy, 0},
                      {ox + 200, oy, 0},
                      {ox + 200, oy + 80, 0.4142135623730951},
                      {ox + 180, oy + 100, 0},
                      {ox, oy + 100, 0}},
                     true);
            w.polyline({{ox + 93, oy + 40, 0},
                        {ox + 107, oy + 40, 1},
                        {ox + 107, oy + 70, 0},
                        {ox + 93, oy + 70, 1}},
                       true);
            for (const auto &[x, y] : {std::pair{20.0, 20.0}, {160.0, 80.0}}) {
                w.circle(ox + x, oy + y, 6.5 + (part % 7) * 0.25);
                w.insert("MARK", ox + x, oy + y, 1.5, 1.5);
            }
            w.arc(ox + 60, oy + 50, 12, 30, 150).arc(ox + 140, oy + 50, 12, 210, 330);
            w.line(ox + 40, oy + 10, ox + 160, oy + 10)
                .line(ox + 40, oy + 90, ox + 150, oy + 90)
                .line(ox + 10, oy + 35, ox + 10, oy + 65)
                .line(ox + 190, oy + 35, ox + 190, oy + 65)
                .line(ox + 30.25, oy + 12.75, ox + 70.125, oy + 12.75)
                .line(ox + 130.25, oy + 87.5, ox + 170.125, oy + 87.5)
                .line(ox + 12.5, oy + 30.25, ox + 12.5, oy + 70.75)
                .line(ox + 187.5, oy + 30.25, ox + 187.5, oy + 70.75);
            w.text(ox, oy - 12, 6, "PART " + QByteArray::number(part) + "  CH 6,35 %%c13");
            w.mtext(ox + 100, oy - 22, 4, 2, "Furos {\\fArial|b1;4x %%c13} \\PA36 galvanizado");
        }
        return ksamples::dxfFile(blocks, w.body());
    }();
    return text;
}

/// The heap in use (malloc's arenas and its mapped chunks), in bytes.
double heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

/// Samples the heap in use every millisecond while it lives; `peakAbove` is the highest sample
/// above the heap at its start.
class HeapPeak {
public:
    HeapPeak()
        : m_start(heapInUse()), m_thread([this] {
              while (!m_stop.load()) {
                  m_peak = std::max(m_peak, heapInUse());
                  std::this_thread::sleep_for(std::chrono::milliseconds(1));
              }
          })
    {
    }
    ~HeapPeak() { stop(); }
    double stop()
    {
        if (m_thread.joinable()) {
            m_stop = true;
            m_thread.join();
        }
        return std::max(0.0, m_peak - m_start);
    }

private:
    double m_start;
    double m_peak = 0;
    std::atomic<bool> m_stop{false};
    std::thread m_thread;
};

void BM_DxfReaderOurs(benchmark::State &state)
{
    const QByteArray &bytes = bigDrawing();
    double peakMb = 0;
    qsizetype points = 0;
    qsizetype paths = 0;
    bool tooBig = false;
    for (auto _ : state) {
        HeapPeak heap;
        const DxfDrawing drawing = DxfDrawing::parse(QByteArrayView(bytes));
        peakMb = std::max(peakMb, heap.stop() / (1024.0 * 1024.0));
        paths = drawing.paths().size();
        points = 0;
        for (const QPolygonF &path : drawing.paths())
            points += path.size();
        tooBig = drawing.tooBig();
        benchmark::DoNotOptimize(drawing.bounds());
    }
    if (tooBig || paths == 0) {
        state.SkipWithError("the drawing did not read whole");
        return;
    }
    state.counters["file_mib"] = double(bytes.size()) / (1024.0 * 1024.0);
    state.counters["paths"] = double(paths);
    state.counters["points"] = double(points);
    state.counters["heap_peak_mb"] = peakMb;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DxfReaderOurs)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_DxfReaderKit(benchmark::State &state)
{
    const QByteArray &bytes = bigDrawing();
    double peakMb = 0;
    for (auto _ : state) {
        HeapPeak heap;
        const VaduDxfDrawing drawing = VaduDxfDrawing::parse(bytes);
        peakMb = std::max(peakMb, heap.stop() / (1024.0 * 1024.0));
        benchmark::DoNotOptimize(drawing.paths().size());
    }
    state.counters["heap_peak_mb"] = peakMb;
    state.SetBytesProcessed(int64_t(state.iterations()) * bytes.size());
}
BENCHMARK(BM_DxfReaderKit)->Unit(benchmark::kMillisecond)->Iterations(3);

#ifdef DXF_BENCH_DXFLIB
/// Keeps every entity dxflib reports as a plain record, with no geometry built from it.
class RecordKeeper final : public DL_CreationAdapter {
public:
    void addBlock(const DL_BlockData &data) override { blocks.push_back(data); }
    void addLine(const DL_LineData &data) override { lines.push_back(data); }
    void addArc(const DL_ArcData &data) override { arcs.push_back(data); }
    void addCircle(const DL_CircleData &data) override { circles.push_back(data); }
    void addPolyline(const DL_PolylineData &data) override { polylines.push_back(data); }
    void addVertex(const DL_VertexData &data) override { vertices.push_back(data); }
    void addInsert(const DL_InsertData &data) override { inserts.push_back(data); }
    void addText(const DL_TextData &data) override { texts.push_back(data); }
    void addMText(const DL_MTextData &data) override { mtexts.push_back(data); }

    std::vector<DL_BlockData> blocks;
    std::vector<DL_LineData> lines;
    std::vector<DL_ArcData> arcs;
    std::vector<DL_CircleData> circles;
    std::vector<DL_PolylineData> polylines;
    std::vector<DL_VertexData> vertices;
    std::vector<DL_InsertData> inserts;
    std::vector<DL_TextData> texts;
    std::vector<DL_MTextData> mtexts;
};

void BM_DxfReaderDxflib(benchmark::State &state)
{
    const std::string text = bigDrawing().toStdString();
    double peakMb = 0;
    std::size_t records = 0;
    for (auto _ : state) {
        HeapPeak heap;
        std::istringstream stream(text);
        RecordKeeper keeper;
        DL_Dxf reader;
        benchmark::DoNotOptimize(reader.in(stream, &keeper));
        peakMb = std::max(peakMb, heap.stop() / (1024.0 * 1024.0));
        records = keeper.lines.size() + keeper.arcs.size() + keeper.circles.size() +
                  keeper.polylines.size() + keeper.vertices.size() + keeper.inserts.size() +
                  keeper.texts.size() + keeper.mtexts.size();
    }
    state.counters["records"] = double(records);
    state.counters["heap_peak_mb"] = peakMb;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_DxfReaderDxflib)->Unit(benchmark::kMillisecond)->Iterations(3);
#endif

/// 1,000,000 "\S" with no ";" to end any of them.
const QString &stackedWithoutEnd()
{
    static const QString text = QStringLiteral("\\S").repeated(1'000'000);
    return text;
}

void BM_CleanManyStacks(benchmark::State &state)
{
    const QString &text = stackedWithoutEnd();
    for (auto _ : state) {
        const QString clean = dxfCleanText(text);
        benchmark::DoNotOptimize(clean.size());
    }
}
BENCHMARK(BM_CleanManyStacks)->Unit(benchmark::kMillisecond)->Iterations(10);

/// A scanner that drops nothing: every character appended to a new text.
void BM_PlainLinearCopy(benchmark::State &state)
{
    const QString &text = stackedWithoutEnd();
    for (auto _ : state) {
        QString copy;
        copy.reserve(text.size());
        for (const QChar c : text)
            copy.append(c);
        benchmark::DoNotOptimize(copy.size());
    }
}
BENCHMARK(BM_PlainLinearCopy)->Unit(benchmark::kMillisecond)->Iterations(10);

/// The longest gap between ticks of a 5 ms timer on this (UI) thread: while the viewer's worker
/// reads the 25 MiB drawing and hands it over, and in an idle event loop over the same time.
void BM_ReadWhileUiTicks(benchmark::State &state)
{
    const QByteArray &bytes = bigDrawing();
    double busyGap = 0;
    double idleGap = 0;
    for (auto _ : state) {
        const auto probe = [](const std::function<void(QEventLoop &)> &start, qint64 runNs) {
            QElapsedTimer clock;
            clock.start();
            qint64 last = 0;
            qint64 worst = 0;
            QTimer tick;
            tick.setTimerType(Qt::PreciseTimer);
            QObject::connect(&tick, &QTimer::timeout, [&] {
                const qint64 now = clock.nsecsElapsed();
                worst = std::max(worst, now - last);
                last = now;
            });
            tick.start(5);
            QEventLoop loop;
            if (start)
                start(loop);
            else
                QTimer::singleShot(int(runNs / 1'000'000), Qt::PreciseTimer, &loop,
                                   &QEventLoop::quit);
            loop.exec();
            const qint64 gapNs = std::max(worst, clock.nsecsElapsed() - last);
            return std::pair{gapNs / 1e6, clock.nsecsElapsed()};
        };
        KDxfLoaded loaded;
        QFutureWatcher<KDxfLoaded> watcher;
        const auto [busyMs, busyNs] = probe(
            [&](QEventLoop &loop) {
                QObject::connect(&watcher, &QFutureWatcher<KDxfLoaded>::finished, &loop, [&] {
                    loaded = watcher.result();
                    loop.quit();
                });
                watcher.setFuture(dxfLoadAsync(bytes));
            },
            0);
        if (!loaded.drawing || loaded.drawing->isEmpty()) {
            state.SkipWithError("the drawing did not read");
            return;
        }
        const auto [idleMs, idleNs] = probe({}, busyNs);
        benchmark::DoNotOptimize(idleNs);
        busyGap = std::max(busyGap, busyMs);
        idleGap = std::max(idleGap, idleMs);
    }
    state.counters["max_gap_ms"] = busyGap;
    state.counters["idle_max_gap_ms"] = idleGap;
}
BENCHMARK(BM_ReadWhileUiTicks)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    return kRunBenchmarks(argc, argv);
}
